#include "journal/allocation.h"

#include "journal/journal_context.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::journal {

namespace {
const Money kHundred = Money::fromUnits(100);

// amount x percent / 100 (both on the money scale) rounded once, half away
// from zero, to cents.
Money PercentOf(Money amount, Money percent)
{
    const __int128 num = __int128(amount.raw()) * percent.raw();
    const __int128 den = __int128(10000) * 100 * 100;   // percent scale, per cent, raw units of a cent
    __int128 cents = num / den;
    const __int128 rest = num % den;
    if (rest * 2 >= den)
        ++cents;
    else if (rest * 2 <= -den)
        --cents;
    return Money::fromRaw(qint64(cents * 100));
}
} // namespace

std::vector<Money> SplitByPercent(Money amount, const std::vector<Money>& percents)
{
    std::vector<Money> parts;
    parts.reserve(percents.size());
    Money given;
    for (size_t i = 0; i < percents.size(); ++i) {
        if (i + 1 == percents.size()) {
            parts.push_back(amount - given);
            break;
        }
        const Money part = PercentOf(amount, percents[i]);
        parts.push_back(part);
        given += part;
    }
    return parts;
}

std::vector<Money> PercentsOfManDays(const std::vector<Money>& manDays)
{
    Money total;
    for (Money d : manDays)
        total += d;
    std::vector<Money> out;
    Money given;
    for (size_t i = 0; i < manDays.size(); ++i) {
        if (i + 1 == manDays.size()) {
            out.push_back(kHundred - given);
            break;
        }
        Money p;
        if (total != Money())
            p = Money::fromRaw(roundedDivide(manDays[i].raw() * 100 * 100, total.raw(), Rounding::HalfAwayFromZero) * 100);
        out.push_back(p);
        given += p;
    }
    return out;
}

std::vector<CostCentreRow> ReadCostCentreRows(db::Database& db, const QString& empCode, const QString& period)
{
    std::vector<CostCentreRow> rows;
    db::Query q(db, QStringLiteral("SELECT COST_CENTRE, DEPARTMENT, PERCENT, MAN_DAYS, GLCODE, DESCR FROM COSTCTR "
                                   "WHERE EMPCODE = :E AND PERIOD = :P ORDER BY COST_CENTRE"));
    q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), period);
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.value(0).asString(), q.value(1).asString(), q.value(2).asMoney(), q.value(3).asMoney(),
                        q.value(4).asString(), q.value(5).asString()});
    return rows;
}

namespace {

// The employee's COSTCTR rows of the period: each row's percent of the
// man-days (hours), then the rows written.
void WriteCostCentreRows(db::Database& db, const QString& empCode, const QString& period, std::vector<CostCentreRow>& rows)
{
    std::vector<Money> days;
    for (const CostCentreRow& r : rows)
        days.push_back(r.manDays);
    const std::vector<Money> percents = PercentsOfManDays(days);
    db::Query ins(db, QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, DEPARTMENT, MAN_DAYS, PERCENT) "
                                     "VALUES (:E, :P, :CC, :DEPT, :DAYS, :PCT)"));
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].percent = percents[i];
        ins.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), period)
            .bind(QStringLiteral("CC"), rows[i].costCentre).bind(QStringLiteral("DEPT"), rows[i].department)
            .bind(QStringLiteral("DAYS"), rows[i].manDays).bind(QStringLiteral("PCT"), percents[i].toDouble());
        ins.exec();
    }
}

} // namespace

void ReplaceCostCentreRows(db::Database& db, const QString& empCode, const QString& period, std::vector<CostCentreRow>& rows)
{
    db::Query::run(db, QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P"),
                   {{QStringLiteral("E"), empCode}, {QStringLiteral("P"), period}});
    WriteCostCentreRows(db, empCode, period, rows);
}

CostCentreHistory::CostCentreHistory(db::Database& db) : db_(db) {}

Money CostCentreHistory::WorkDays(const QString& empCode, QDate first, QDate last)
{
    Money days;
    if (!first.isValid() || !last.isValid() || first > last)
        return days;
    db::Query q(db_, QStringLiteral("SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= :D1 AND [DATE] <= :D2"));
    q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("D1"), first).bind(QStringLiteral("D2"), last);
    for (q.open(); !q.eof(); q.next()) {
        const QString code = q.value(0).asString();
        if (code == QLatin1String("F"))
            days += Money::fromUnits(1);
        else if (code == QLatin1String("H"))
            days += Money::fromCents(50);
    }
    return days;
}

void CostCentreHistory::addManDays(const QString& costCentre, const QString& department, Money manDays)
{
    // COSTCTR holds one row per cost centre of an employee and period: a
    // cost centre met again under another department adds to the row it
    // has, with that row's department.
    for (CostCentreRow& r : rows_)
        if (r.costCentre == costCentre) {
            r.manDays += manDays;
            return;
        }
    rows_.push_back({costCentre, department, Money(), manDays});
}

void CostCentreHistory::DoAllocation(const QString& empCode, const QString& period, const QString& payGroup,
                                     const QString& defaultCostCentre, const QString& defaultDepartment, LineStore& log)
{
    empCode_ = empCode;
    period_ = period;
    rows_.clear();
    const bool fromTransfer = !db::Query::scalar(db_, QStringLiteral("SELECT 1 FROM TRANSFER WHERE EMP_NO = :E"),
                                                 {{QStringLiteral("E"), empCode}}).isNull();
    db::Query::run(db_, QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P"),
                   {{QStringLiteral("E"), empCode}, {QStringLiteral("P"), period}});
    {
        db::Query g(db_, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
        g.bind(QStringLiteral("G"), payGroup).bind(QStringLiteral("P"), period);
        g.open();
        if (g.eof()) {
            log.log(QStringLiteral("Unable to locate Paygroup : ") + payGroup + QStringLiteral(" Period : ") + period);
        } else {
            start_ = g.value(0).asDate();
            end_ = g.value(1).asDate();
        }
    }
    // The history rows under the names of the transfers.
    const QString history = fromTransfer
        ? QStringLiteral("SELECT EFFECTIVE_DATE, JOBLEVEL, DEPARTMENT FROM TRANSFER WHERE EMP_NO = :E ")
        : QStringLiteral("SELECT PAY_EFFECTIVE_DATE, JOBLEVEL, DEPARTMENT FROM EMP_PROS WHERE EMP_CODE = :E ");
    const QString dateColumn = fromTransfer ? QStringLiteral("EFFECTIVE_DATE") : QStringLiteral("PAY_EFFECTIVE_DATE");
    try {
        db::Query inside(db_, history + QStringLiteral("AND ") + dateColumn + QStringLiteral(" >= :D1 AND ") + dateColumn
                                  + QStringLiteral(" <= :D2 ORDER BY ") + dateColumn);
        inside.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("D1"), start_).bind(QStringLiteral("D2"), end_);
        inside.open();
        if (inside.eof() || !start_.isValid()) {
            addManDays(defaultCostCentre, defaultDepartment, Money::fromUnits(100));
        } else {
            QString curCostCentre, curDepartment;
            db::Query before(db_, history + QStringLiteral("AND ") + dateColumn + QStringLiteral(" <= :D2 ORDER BY ")
                                      + dateColumn);
            before.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("D2"), start_.addDays(-1));
            for (before.open(); !before.eof(); before.next()) {
                curCostCentre = before.value(1).asString();
                curDepartment = before.value(2).asString();
            }
            QDate segmentStart = start_;
            for (; !inside.eof(); inside.next()) {
                const QDate effective = inside.value(0).asDate();
                if (!curCostCentre.isEmpty())
                    addManDays(curCostCentre, curDepartment, WorkDays(empCode, segmentStart, effective.addDays(-1)));
                segmentStart = effective;
                curCostCentre = inside.value(1).asString();
                curDepartment = inside.value(2).asString();
            }
            addManDays(curCostCentre, curDepartment, WorkDays(empCode, segmentStart, end_));
        }
        std::sort(rows_.begin(), rows_.end(), [](const CostCentreRow& a, const CostCentreRow& b) {
            return a.costCentre != b.costCentre ? a.costCentre < b.costCentre : a.department < b.department;
        });
        WriteCostCentreRows(db_, empCode, period, rows_);
    } catch (const std::exception& e) {
        throw velto::Error(QString::fromUtf8(e.what()) + QStringLiteral("Function : DoAllocation\n\r"));
    }
}

CasualAllocation::CasualAllocation(db::Database& db, QString userId) : db_(db), userId_(std::move(userId)) {}

void CasualAllocation::clear()
{
    db::Query::run(db_, QStringLiteral("DELETE FROM P_HIST3 WHERE USERID = :U"), {{QStringLiteral("U"), userId_}});
}

std::vector<CasualAmount> CasualAllocation::DoCasualAllocation(const QString& empCode, const QString& period,
                                                               const QStringList& cycles)
{
    const common::SqlFilter cyc = CycleFilter(QStringLiteral("CYCLE"), cycles);
    const QString where = QStringLiteral(" FROM CASUAL WHERE EMPCODE = :E AND PERIOD = :P") + cyc.sql;
    auto bindAll = [&](db::Query& q) {
        q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), period);
        cyc.bindTo(q);
    };
    std::vector<CasualAmount> amounts;
    auto addAmount = [&](const QString& dept, const QString& code, Money amount) {
        if (amount == Money())
            return;
        for (CasualAmount& a : amounts)
            if (a.department == dept && a.payCode == code) {
                a.amount += amount;
                return;
            }
        amounts.push_back({dept, code, amount});
    };
    std::vector<CostCentreRow> rows;
    {
        db::Query q(db_, QStringLiteral("SELECT DEPARTMENT_CODE, SUM([HOUR]), SUM(AMOUNT)") + where
                             + QStringLiteral(" GROUP BY DEPARTMENT_CODE ORDER BY DEPARTMENT_CODE"));
        bindAll(q);
        for (q.open(); !q.eof(); q.next()) {
            rows.push_back({q.value(0).asString(), QString(), Money(), q.value(1).asMoney()});
            addAmount(q.value(0).asString(), QStringLiteral("BASIC"), q.value(2).asMoney());
        }
    }
    // An employee without casual labour in the period keeps his own
    // cost-centre rows.
    if (rows.empty())
        return amounts;
    db::Query::run(db_, QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P"),
                   {{QStringLiteral("E"), empCode}, {QStringLiteral("P"), period}});
    WriteCostCentreRows(db_, empCode, period, rows);
    for (int n = 1; n <= 5; ++n) {
        db::Query q(db_, QStringLiteral("SELECT DEPARTMENT_CODE, ALLOW_CODE%1, SUM(AMOUNT%1)").arg(n) + where
                             + QStringLiteral(" GROUP BY DEPARTMENT_CODE, ALLOW_CODE%1").arg(n));
        bindAll(q);
        for (q.open(); !q.eof(); q.next())
            addAmount(q.value(0).asString(), q.value(1).asString(), q.value(2).asMoney());
    }
    db::Query hist(db_, QStringLiteral("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, COL_VAL1) "
                                       "VALUES (:U, :D, '', :C, :E, :A)"));
    for (const CasualAmount& a : amounts) {
        hist.bind(QStringLiteral("U"), userId_).bind(QStringLiteral("D"), a.department).bind(QStringLiteral("C"), a.payCode)
            .bind(QStringLiteral("E"), empCode).bind(QStringLiteral("A"), a.amount);
        hist.exec();
    }
    return amounts;
}

Money BankShare(const QString& empCode, Money bankAmount, const std::vector<BankAccount>& accounts,
                const BankAccount& account, LineStore& log)
{
    if (accounts.size() == 1)
        return bankAmount.rounded(2);
    Money fixedTotal;
    for (const BankAccount& a : accounts)
        fixedTotal += a.amount;
    if (fixedTotal != Money()) {
        const bool tooMuch = bankAmount > Money() && bankAmount < fixedTotal;
        if (tooMuch)
            log.log(QStringLiteral("Employee #") + empCode + QStringLiteral(" Fixed Amount cannot greater than nettwage !"));
        for (const BankAccount& a : accounts)
            if (a.accountNo == account.accountNo && a.bankId == account.bankId) {
                if (a.amount != Money())
                    return a.amount;
                return tooMuch ? Money() : bankAmount - fixedTotal;
            }
        return Money();
    }
    for (const BankAccount& a : accounts)
        if (a.accountNo == account.accountNo && a.bankId == account.bankId)
            return bankAmount.mul(a.percent.toDouble() / 100.0, 2);
    return Money();
}

NettSplit SplitNettWage(const QString& empCode, Money nettWage, Money bankAmount, Money cashAmount, Money chequeAmount,
                        const std::vector<BankAccount>& accounts, bool wholeToBank, LineStore& log)
{
    NettSplit s;
    if (wholeToBank || nettWage < Money()) {
        s.bank = nettWage;
        return s;
    }
    // Without an account on file the bank amount is still paid by bank: it
    // is not lost from the journal.
    if (accounts.empty())
        s.bank = bankAmount;
    for (const BankAccount& a : accounts) {
        const Money share = BankShare(empCode, bankAmount, accounts, a, log);
        if (a.bankId == QLatin1String("CASH"))
            s.cash += share;
        else if (a.bankId == QLatin1String("CHEQ") || a.bankId == QLatin1String("HOLD") || a.bankId == QLatin1String("RESIGN"))
            s.cheque += share;
        else
            s.bank += share;
    }
    s.cash += cashAmount;
    s.cheque += chequeAmount;
    return s;
}

QString ColumnLetters(int column)
{
    QString s;
    while (column > 0) {
        const int r = (column - 1) % 26;
        s.prepend(QChar('A' + r));
        column = (column - 1) / 26;
    }
    return s;
}

QString ExcelMapColumn(int n)
{
    return ColumnLetters(n + 3);
}

} // namespace velto::journal
