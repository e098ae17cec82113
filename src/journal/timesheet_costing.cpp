#include "journal/timesheet_costing.h"

#include "journal/journal_context.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "setup/cost_distribution.h"

namespace velto::journal {

namespace {

// The pay record's fields the costing shares, as the rows name them.
const QStringList kCostedRecordFields{"BASIC",   "OTAMT",    "SHIFTAMT", "RESTAMT", "TOTAL_NPL", "CPFEMPER",
                                      "CPFEMPEE", "FWL",     "SDF",      "GROSS_WAGE"};
// The nett wage by its means of payment: the bank's part is what is not
// paid in cash or by cheque.
const QStringList kCostedNettRows{"NETT_WAGE", "NETT_CASH", "NETT_CHEQ"};

} // namespace

std::vector<Money> ShareByHours(Money amount, const std::vector<double>& hours)
{
    std::vector<Money> parts;
    double total = 0;
    for (double h : hours)
        total += h;
    if (hours.empty() || !(total > 0))
        return parts;
    Money given;
    for (size_t i = 0; i + 1 < hours.size(); ++i) {
        parts.push_back(amount.mul(hours[i] / total, 2));
        given += parts.back();
    }
    parts.push_back(amount - given);
    return parts;
}

TimesheetCosting::TimesheetCosting(db::Database& db, const QString& period, int year, int month, const QStringList& cycles)
    : db_(db), period_(period), from_(year, month, 1), to_(QDate(year, month, 1).addMonths(1).addDays(-1)),
      hours_(std::make_unique<setup::ApprovedJobHours>(db))
{
    {
        db::Query q(db_, QStringLiteral("SELECT ALLOW_CODE FROM ALLOWNCE WHERE [YEAR] = :Y"));
        q.bind(QStringLiteral("Y"), year);
        for (q.open(); !q.eof(); q.next())
            payItems_.insert(q.value(0).asString().trimmed());
    }
    db::Query::run(db_, QStringLiteral("DELETE FROM RPTRX2 WHERE PERIOD = :P"), {{"P", period_}});

    QStringList sums;
    for (const QString& f : kCostedRecordFields)
        sums << QStringLiteral("SUM(") + f + QLatin1Char(')');
    sums << QStringLiteral("SUM(NETT_WAGE)") << QStringLiteral("SUM(CASHAMT)") << QStringLiteral("SUM(CHEQAMT)");
    const common::SqlFilter cyc = CycleFilter(QStringLiteral("CYCLE"), cycles);
    payRecord_ = std::make_unique<db::Query>(
        db_, QStringLiteral("SELECT ") + sums.join(QStringLiteral(", "))
                 + QStringLiteral(" FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P") + cyc.sql);
    payItemRows_ = std::make_unique<db::Query>(
        db_, QStringLiteral("SELECT ALLW_DED_CODE, SUM(AMOUNT) FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = :P") + cyc.sql
                 + QStringLiteral(" GROUP BY ALLW_DED_CODE ORDER BY ALLW_DED_CODE"));
    for (db::Query* q : {payRecord_.get(), payItemRows_.get()}) {
        q->bind(QStringLiteral("P"), period_);
        cyc.bindTo(*q);
    }
    deleteRows_ = std::make_unique<db::Query>(db_, QStringLiteral("DELETE FROM RPTRX2 WHERE EMPCODE = :E AND PERIOD = :P"));
    insertRow_ = std::make_unique<db::Query>(
        db_, QStringLiteral("INSERT INTO RPTRX2 (EMPCODE, PERIOD, ALLW_DED_CODE, AMOUNT, COST_CENTRE, DEPARTMENT) "
                            "VALUES (:E, :P, :C, :A, :CC, :D)"));
}

TimesheetCosting::~TimesheetCosting() = default;

bool TimesheetCosting::isCostedPayItem(const QString& item) const
{
    return kCostedRecordFields.contains(item) || kCostedNettRows.contains(item) || payItems_.contains(item);
}

bool TimesheetCosting::costEmployee(const QString& empCode)
{
    const QList<setup::JobHours> jobs = hours_->of(empCode, from_, to_);
    hasHours_ = !jobs.isEmpty();
    std::vector<double> hours;
    for (const setup::JobHours& j : jobs)
        hours.push_back(j.hours);

    // The amounts to share, in the order the rows are written.
    std::vector<std::pair<QString, Money>> amounts;
    if (hasHours_) {
        payRecord_->bind(QStringLiteral("E"), empCode);
        payRecord_->open();
        if (!payRecord_->eof()) {
            const int n = int(kCostedRecordFields.size());
            for (int i = 0; i < n; ++i)
                amounts.emplace_back(kCostedRecordFields[i], payRecord_->value(i).asMoney());
            const Money cash = payRecord_->value(n + 1).asMoney(), cheque = payRecord_->value(n + 2).asMoney();
            amounts.emplace_back(kCostedNettRows[0], payRecord_->value(n).asMoney() - cash - cheque);
            amounts.emplace_back(kCostedNettRows[1], cash);
            amounts.emplace_back(kCostedNettRows[2], cheque);
        }
        payRecord_->close();
        payItemRows_->bind(QStringLiteral("E"), empCode);
        for (payItemRows_->open(); !payItemRows_->eof(); payItemRows_->next())
            amounts.emplace_back(payItemRows_->value(0).asString(), payItemRows_->value(1).asMoney());
        payItemRows_->close();
    }

    db::Transaction tx(db_);
    deleteRows_->bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), period_);
    deleteRows_->exec();
    for (const auto& [code, amount] : amounts) {
        if (amount == Money())
            continue;
        const std::vector<Money> parts = ShareByHours(amount, hours);
        for (size_t i = 0; i < parts.size(); ++i) {
            insertRow_->bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), period_);
            insertRow_->bind(QStringLiteral("C"), code).bind(QStringLiteral("A"), parts[i]);
            insertRow_->bind(QStringLiteral("CC"), jobs[qsizetype(i)].job).bind(QStringLiteral("D"), jobs[qsizetype(i)].activity);
            insertRow_->exec();
        }
    }
    tx.commit();
    return hasHours_;
}

} // namespace velto::journal
