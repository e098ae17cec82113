/*
 * Looks up a currency's exchange rate for an item code and period in a table whose key columns
 * differ between companies. The first lookup inspects the table's columns, settles how it is keyed
 * and builds one query for that keying; later lookups only bind and reopen it, so a column added
 * afterwards is not noticed by the same object. LocateExchangeRate runs the same search and passes
 * a missing-rate notice to the log.
 */
#include "payengine/exchange_rates.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

namespace {

const QString kTable = QStringLiteral("EXRATE");

// Tests the narrowest key first. A table with EMP_NO is taken to have CYCLE as well, since the
// employee query filters on both.
ExchangeRateKeying keyingOf(db::Database& db)
{
    if (!db.tableExists(kTable))
        return ExchangeRateKeying::None;
    if (db.columnExists(kTable, QStringLiteral("EMP_NO")))
        return ExchangeRateKeying::Employee;
    if (db.columnExists(kTable, QStringLiteral("CYCLE")))
        return ExchangeRateKeying::Cycle;
    return ExchangeRateKeying::Period;
}

QString findSql(ExchangeRateKeying keying)
{
    const QString head = QStringLiteral("SELECT EX_RATE FROM EXRATE WHERE CURR=:CURR AND EXCODE=:EXCODE AND PERIOD=:PERIOD");
    switch (keying) {
    case ExchangeRateKeying::Employee:
        // The employee's own row first; the company's "NONE" row of the
        // same cycle stands in for it.
        return head + QStringLiteral(" AND CYCLE=:CYCLE AND (EMP_NO=:EMP OR EMP_NO='NONE') "
                                     "ORDER BY CASE WHEN EMP_NO=:EMP THEN 0 ELSE 1 END, RID");
    case ExchangeRateKeying::Cycle:
        return head + QStringLiteral(" AND CYCLE=:CYCLE ORDER BY RID");
    case ExchangeRateKeying::Period:
        return head + QStringLiteral(" ORDER BY RID");
    case ExchangeRateKeying::None:
        break;
    }
    return QString();
}

} // namespace

ExchangeRates::ExchangeRates(db::Database& db)
    : db_(db)
{
}

// Defined here because the header only forward-declares db::Query, and the unique_ptr needs the
// complete type to delete it.
ExchangeRates::~ExchangeRates() = default;

void ExchangeRates::prepare()
{
    if (prepared_)
        return;
    keying_ = keyingOf(db_);
    if (keying_ != ExchangeRateKeying::None)
        find_ = std::make_unique<db::Query>(db_, findSql(keying_));
    // Set also when the table is absent, so that its absence is not checked again on each lookup.
    prepared_ = true;
}

ExchangeRateKeying ExchangeRates::keying()
{
    prepare();
    return keying_;
}

ExchangeRateLookup ExchangeRates::Find(const QString& currency, const QString& code, const QString& period,
                                       const QString& runCode, const QString& empCode)
{
    ExchangeRateLookup r;
    prepare();
    // Without the table the result has neither a rate nor a notice.
    if (!find_)
        return r;
    find_->bind(QStringLiteral("CURR"), currency).bind(QStringLiteral("EXCODE"), code).bind(QStringLiteral("PERIOD"), period);
    // The binds follow the placeholders findSql wrote for this keying. EMP is bound once though
    // the statement names it twice.
    if (keying_ != ExchangeRateKeying::Period)
        find_->bind(QStringLiteral("CYCLE"), runCode);
    if (keying_ == ExchangeRateKeying::Employee)
        find_->bind(QStringLiteral("EMP"), empCode);
    find_->open();
    // A rate left at zero would pay nothing at all: it counts as no rate,
    // and the company row does not stand in for it.
    if (!find_->eof() && find_->dbl(QStringLiteral("EX_RATE")) > 0)
        r.rate = find_->dbl(QStringLiteral("EX_RATE"));
    find_->close();
    if (!r.rate && keying_ != ExchangeRateKeying::Period)
        r.notice = QStringLiteral("ERR 9000. Unable to locate exchange rate. Employee# ") + empCode
            + QStringLiteral(" Curr Code ") + currency + QStringLiteral(" Trx Code ") + code + QStringLiteral(" cycle : ")
            + runCode;
    return r;
}

std::optional<double> ExchangeRates::LocateExchangeRate(const QString& currency, const QString& transactionCode,
                                                        const PayItemScope& scope, payrules::PayLog* log)
{
    const ExchangeRateLookup r = Find(currency, transactionCode, scope.period, scope.runCode, scope.empCode);
    if (!r.notice.isEmpty() && log)
        log->logMessage(r.notice);
    return r.rate;
}

} // namespace velto::payrun
