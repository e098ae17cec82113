/*
 * Sorts the login period's pay into payment methods, per department or cost centre and for the
 * company. A first pass takes cheque, cash, negative and zero pay from the pay headers; a second
 * takes the bank listing rows. Both add to one map of groups, and two sets of employee codes
 * carried from the first pass keep the second from counting the same head twice. The map then
 * replaces the user's P_HIST3 rows, from which ReadGroupPayment() fetches a single group back.
 */
#include "reports/payment_method_summary.h"

#include "bankfile/bank_listing_query.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QMap>
#include <QSet>

namespace velto::reports {

// A week item wins over the index and returns before the bonus and special flags are looked at:
// "Week2" gives the one cycle "2". Elsewhere the flags add to the index's cycles, so index 5 with
// a bonus gives E, M, B.
QStringList PaymentCycles(const RegisterSelection& s)
{
    if (s.cycleItem.startsWith(QLatin1String("Week")))
        return {s.cycleItem.mid(4, 1)};
    QStringList out;
    switch (s.cycleIndex) {
    case 0: out = {QStringLiteral("M")}; break;
    case 1: out = {QStringLiteral("E")}; break;
    case 2: out = {QStringLiteral("S")}; break;
    case 3: out = {QStringLiteral("B")}; break;
    // Returns at once, since an empty list means no cycle condition and a bonus or special cycle
    // added to it would narrow the query to that cycle.
    case 4: return {};
    case 5: out = {QStringLiteral("E"), QStringLiteral("M")}; break;
    case 6: out = {QStringLiteral("C")}; break;
    case 7: out = {QStringLiteral("D")}; break;
    // One blank entry, not an empty list: an index not named above must not turn into every cycle.
    default: out = {QString()}; break;
    }
    // With index 3 this lists B twice, which changes nothing in an SQL IN list.
    if (s.includeBonus)
        out << QStringLiteral("B");
    if (s.includeSpecial)
        out << QStringLiteral("S");
    return out;
}

namespace {

// A counted payment: the group's amount and count, and the company's.
void add(Money& amount, Money value, int& count, Money& total, int& totalCount)
{
    amount += value;
    ++count;
    total += value;
    ++totalCount;
}

} // namespace

// Stopping either pass does not skip the writing: the groups seen so far still replace the user's
// rows, and the cancelled flag tells the caller that they are partial. An error raised in a pass
// comes before the delete.
PaymentTotals BuildPaymentSummary(db::Database& db, const RegisterSelection& selection, ui::Prompt& prompt,
                                  ui::Progress& progress)
{
    PaymentTotals t;
    QMap<QString, GroupPayment> groups;   // by group code, written in code order
    // The rows are keyed, and the employees ranged, by the group the
    // register breaks on: a register printed by department and cost centre
    // looks its departments up here.
    RegisterSelection s = selection;
    s.byDepartment = selection.groupsByDepartment();
    const bool byDept = s.byDepartment;

    // Cash and cheque pass.
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT H.EMPCODE, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, "
        "SUM(H.DAILY_RATE) AS DAILY_RATE, SUM(H.CHEQAMT) AS CHEQAMT, SUM(H.CASHAMT) AS CASHAMT, "
        "SUM(H.NETT_WAGE) AS NETT_WAGE FROM EMPLOYEE EMPLOYEE JOIN P_HTRX H ON H.EMPCODE = EMPLOYEE.EMP_NO "
        "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(s.userId));
    f.appendText(QStringLiteral(" AND H.PERIOD = ") + f.addParam(s.loginPeriod));
    const QStringList cycles = PaymentCycles(s);
    // Without cycles the condition is left out altogether, because IN () with nothing between the
    // brackets is not valid SQL.
    if (!cycles.isEmpty()) {
        f.appendText(QStringLiteral(" AND H.CYCLE IN ("));
        for (int i = 0; i < cycles.size(); ++i)
            f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(cycles[i]));
        f.appendText(QStringLiteral(")"));
    }
    // A copy, because the cycles are already in the query text and s.cycleCodes must reach the
    // bank listing below unchanged.
    RegisterSelection ranges = s;
    ranges.cycleCodes = {QStringLiteral("F")};
    f.append(PayRecordConditions(ranges, QStringLiteral("H"), GroupColumn(s), false));
    // The sums run over the employee's chosen cycles, so the tests below see the net result: a
    // cheque of 300 in one cycle and -300 in another counts as no cheque.
    f.appendText(QStringLiteral(" GROUP BY H.EMPCODE, EMPSERV.DEPARTMENT, EMPSERV.COST_CENTRE ORDER BY H.EMPCODE"));

    QSet<QString> paidByCheque, paidInCash;
    db::Query q(db);
    f.applyTo(q);
    q.open();
    // Counts the period's pay headers before the conditions and the grouping, so the loop can
    // finish in fewer steps than announced.
    progress.start(int(db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD = :P"),
                                         {{"P", s.loginPeriod}}).asInt()),
                   QStringLiteral("Process Trx Record : "));
    for (; !q.eof(); q.next()) {
        const QString emp = q.text(QStringLiteral("EMPCODE"));
        progress.setText(QStringLiteral("Process Trx Record : ") + emp);
        if (!progress.step()) {
            t.cancelled = true;
            break;
        }
        const Money nett = q.money(QStringLiteral("NETT_WAGE"));
        const Money cheq = q.money(QStringLiteral("CHEQAMT"));
        const Money cash = q.money(QStringLiteral("CASHAMT"));
        const Money daily = q.money(QStringLiteral("DAILY_RATE"));
        // Nett pay with neither cheque nor cash is left to the bank pass. Zero nett pay goes on,
        // to reach the zero count below.
        if (!nett.isZero() && cheq.isZero() && cash.isZero())
            continue;
        // Looking the group up also creates it, so a group whose employees add nothing still gets
        // a row of zeros.
        GroupPayment& g = groups[q.text(byDept ? QStringLiteral("DEPARTMENT_CODE") : QStringLiteral("COST_CENTRE_CODE"))];
        if (!cheq.isZero())
            paidByCheque.insert(emp);
        if (!cash.isZero())
            paidInCash.insert(emp);
        // The chain takes one branch per employee, while the cash test after it stands apart.
        // Someone with 200 by cheque and 50 in cash therefore counts once under each method.
        if (cash.isNegative())
            add(g.negative, cash, g.negativeN, t.negativeAmount, t.negativeCount);
        else if (cheq.isNegative())
            add(g.negative, cheq, g.negativeN, t.negativeAmount, t.negativeCount);
        else if (nett.isZero()) {
            // Zero pay adds to the counts and to no amount. It needs a daily rate as well as the
            // user's choice to include zero pay.
            if (!daily.isZero() && s.includeZero) {
                ++t.zeroCount;
                ++g.zeroN;
            }
        } else if (cheq > Money())
            add(g.cheque, cheq, g.chequeN, t.chequeAmount, t.chequeCount);
        if (cash > Money())
            add(g.cash, cash, g.cashN, t.cashAmount, t.cashCount);
    }
    q.close();
    progress.end();

    // Bank pass over the bank listing of the login period.
    if (!t.cancelled) {
        // Uses the ranges and the break of s, as the first pass does, so that both passes cover
        // the same employees and key their groups alike.
        bankfile::BankListingSelection b;
        b.userId = s.userId;
        b.period = s.loginPeriod;
        b.cycleCodes = s.cycleCodes;
        b.empFrom = s.empFrom;
        b.empTo = s.empTo;
        b.byDepartment = s.byDepartment;
        b.deptFrom = s.deptFrom;
        b.deptTo = s.deptTo;
        b.costFrom = s.costFrom;
        b.costTo = s.costTo;
        b.logonFilter = s.employeeConditions;
        const bankfile::BankListingRows rows = bankfile::OpenBankListingQuery(db, b, prompt);
        // The listing hands back its failure as text. Raising it here, ahead of the delete, leaves
        // the earlier rows in place.
        if (!rows.error.isEmpty())
            throw Error(rows.error + QStringLiteral("\n\rSQL : ") + rows.sql);
        const PayGroupDates periods(db, s.loginPeriod);
        progress.start(int(rows.rows.size()), QStringLiteral("Process Trx Record : "));
        for (const bankfile::BankListingRow& r : rows.rows) {
            const bankfile::PaymentRow& p = r.payment;
            progress.setText(QStringLiteral("Process Trx Record : ") + p.empCode);
            if (!progress.step()) {
                t.cancelled = true;
                break;
            }
            // Comes before the warning and the group lookup, so such a row neither prompts nor
            // creates a group.
            if (p.empStatus == QLatin1String("S") && r.actualNettWage.isZero())
                continue;
            const PeriodDates pd = periods.of(p.payGroup);
            // Warns of pay after the last payment date, judged by the start of the employee's own
            // pay group. The row is still counted.
            if (pd.valid() && p.lastPaymentDate.isValid() && p.lastPaymentDate < pd.start && !p.nettWage.isZero())
                prompt.warning(QStringLiteral("Warning !,System found Employee : ") + p.empCode + QStringLiteral(" Terminated ")
                               + DateText(p.lastPaymentDate));
            GroupPayment& g = groups[byDept ? p.departmentCode : p.costCentreCode];
            const Money actual = r.actualNettWage;
            if (!actual.isNegative()) {
                if (actual.isZero() || p.nettWage.isZero())
                    continue;
                if (p.bankId == QLatin1String("CHEQ")) {
                    g.cheque += actual;
                    t.chequeAmount += actual;
                    // The amount is added whatever happened before, the head only if the first
                    // pass saw no cheque for the employee. With 100 there and 400 here, the cheque
                    // amount is 500 and the count 1.
                    if (!paidByCheque.contains(p.empCode)) {
                        ++g.chequeN;
                        ++t.chequeCount;
                    }
                } else if (p.bankId == QLatin1String("CASH")) {
                    g.cash += actual;
                    t.cashAmount += actual;
                    if (!paidInCash.contains(p.empCode)) {
                        ++g.cashN;
                        ++t.cashCount;
                    }
                } else if (p.bankId == QLatin1String("HOLD") || p.bankId == QLatin1String("NONE")
                           || p.bankId == QLatin1String("TT") || p.bankId == QLatin1String("RESIGN")) {
                    add(g.other, actual, g.otherN, t.otherAmount, t.otherCount);
                } else {
                    // Whatever is not one of the codes tested above is taken as a real bank.
                    add(g.bank, actual, g.bankN, t.bankAmount, t.bankCount);
                }
            } else if (!p.nettWage.isZero()) {
                add(g.negative, actual, g.negativeN, t.negativeAmount, t.negativeCount);
            }
        }
        progress.end();
    }

    // Opened after both passes, so that the long reading and the user's prompts do not hold a
    // transaction open.
    db::Transaction tx(db);
    db::Query::run(db, QStringLiteral("DELETE FROM P_HIST3 WHERE USERID = :U"), {{"U", s.userId}});
    db::Query ins(db, QStringLiteral(
        "INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, COL_VAL1, COL_VAL2, COL_VAL3, COL_VAL4, "
        "COL_VAL5, COL_VAL6, COL_VAL7, COL_VAL8, COL_VAL9, COL_VAL10, COL_VAL11, COL_VAL12) VALUES (:U, :D, '', '', '', "
        ":V1, :V2, :V3, :V4, :V5, :V6, :V7, :V8, :V9, :V10, :V11, :V12)"));
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const GroupPayment& g = *it;
        ins.bind(QStringLiteral("U"), s.userId).bind(QStringLiteral("D"), it.key());
        ins.bind(QStringLiteral("V1"), g.cheque).bind(QStringLiteral("V2"), g.cash).bind(QStringLiteral("V3"), g.other);
        ins.bind(QStringLiteral("V4"), g.bank).bind(QStringLiteral("V5"), g.negative);
        // Head counts share the table's amount columns as whole units, and ReadGroupPayment()
        // turns them back with units().
        ins.bind(QStringLiteral("V6"), Money::fromUnits(g.chequeN)).bind(QStringLiteral("V7"), Money::fromUnits(g.cashN));
        ins.bind(QStringLiteral("V8"), Money::fromUnits(g.otherN)).bind(QStringLiteral("V9"), Money::fromUnits(g.bankN));
        ins.bind(QStringLiteral("V10"), Money::fromUnits(g.negativeN)).bind(QStringLiteral("V11"), g.zero);
        ins.bind(QStringLiteral("V12"), Money::fromUnits(g.zeroN));
        ins.exec();
    }
    tx.commit();
    return t;
}

// The group code must be the one written as DEPT_CODE, even when it is a cost centre. Should
// several rows match, the lowest ID is used.
GroupPayment ReadGroupPayment(db::Database& db, const QString& userId, const QString& groupCode)
{
    GroupPayment g;
    db::Query q(db, QStringLiteral("SELECT * FROM P_HIST3 WHERE USERID = :U AND DEPT_CODE = :D ORDER BY ID"));
    q.bind(QStringLiteral("U"), userId).bind(QStringLiteral("D"), groupCode);
    q.open();
    if (q.eof())
        return g;
    auto n = [&](const char* c) { return int(q.money(QString::fromLatin1(c)).units()); };
    g.cheque = q.money(QStringLiteral("COL_VAL1"));
    g.cash = q.money(QStringLiteral("COL_VAL2"));
    g.other = q.money(QStringLiteral("COL_VAL3"));
    g.bank = q.money(QStringLiteral("COL_VAL4"));
    g.negative = q.money(QStringLiteral("COL_VAL5"));
    // The zero amount sits after the first five counts, at COL_VAL11. These numbers must stay in
    // step with the insert in BuildPaymentSummary().
    g.zero = q.money(QStringLiteral("COL_VAL11"));
    g.chequeN = n("COL_VAL6");
    g.cashN = n("COL_VAL7");
    g.otherN = n("COL_VAL8");
    g.bankN = n("COL_VAL9");
    g.negativeN = n("COL_VAL10");
    g.zeroN = n("COL_VAL12");
    return g;
}

} // namespace velto::reports
