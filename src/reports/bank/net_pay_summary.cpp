/*
 * Gathers what employees are paid by bank, cash, cheque and TT into one line per employee and
 * group, stores the lines in P_HIST3 and makes the report from there. build() must run first: it
 * clears the user's old rows, collects the bank shares in one pass and the cheque and cash amounts
 * in a second, adds the remarks and inserts the lines. lines() then reads them back in print
 * order, and prepare() turns them into report rows, bands and totals. Because P_HIST3 links the
 * steps, a prepare() after clear() finds no lines.
 */
#include "reports/bank/net_pay_summary.h"

#include "bankfile/payment_source.h"
#include "common/values/format.h"
#include "common/values/date_routines.h"
#include "reports/bank/bank_split.h"
#include "reports/register_selection.h"
#include "reports/run_codes.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

#include <QMap>

namespace velto::reports {

namespace {

const QString kProgressText = QStringLiteral("Process Transaction in progress !");
const report::Font kText{QStringLiteral("Arial"), 8};
const report::Font kHead{QStringLiteral("Arial"), 8, true};
// P_HIST3's CMSG.
constexpr int kRemarkWidth = 100;

// The report's formatter. Null prints as blank, money and doubles take the element's format or two
// decimals when it has none, and integers ignore the format and print as plain digits.
QString summaryText(const db::Value& v, const QString& format)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return QString();
    case db::Value::Kind::Money:
    case db::Value::Kind::Double: return common::formatMoney(format.isEmpty() ? QStringLiteral("0.00") : format, v.asMoney());
    case db::Value::Kind::Int: return QString::number(v.asInt());
    default: return v.asString();
    }
}

// The period and run condition for the table behind the alias. It begins with a space and no AND,
// so the caller must end its own text with AND. When the selection covers every run, the period
// alone decides.
common::SqlFilter runCondition(const NetPaySummaryOptions& o, const QString& alias)
{
    common::SqlFilter f;
    f.appendText(QStringLiteral(" %1.PERIOD = ").arg(alias) + f.addParam(o.period));
    const RunSelection runs = RunsFor(RunCodeRule::NetPaySummary, o.cycle);
    if (runs.everyRun)
        return f;
    // No run at all must match no row. An empty IN list is not valid SQL, so a condition that is
    // false for any row takes its place.
    if (runs.runs.isEmpty())
        return f.appendText(QStringLiteral(" AND 1 = 0")), f;
    f.appendText(QStringLiteral(" AND %1.CYCLE IN (").arg(alias));
    for (int i = 0; i < runs.runs.size(); ++i)
        f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(runs.runs.at(i)));
    f.appendText(QStringLiteral(")"));
    return f;
}

// The identity of a summary line. Its order, first group, second group, then employee, is also the
// order in which build() inserts the lines.
struct Key {
    QString g1, g2, emp;
    bool operator<(const Key& o) const { return std::tie(g1, g2, emp) < std::tie(o.g1, o.g2, o.emp); }
};

} // namespace

// Gives the EMPSERV column of a grouping, or an empty text for "NA" and any unknown grouping.
// build() joins the result into SQL text, as a column name cannot be a bound value, so the names
// have to come from this table and not from the caller's text.
QString NetPayGroupColumn(const QString& grouping)
{
    static const QHash<QString, QString> columns = {{QStringLiteral("COMPANY"), QStringLiteral("COMPANY")},
                                                    {QStringLiteral("DEPARTMENT"), QStringLiteral("DEPARTMENT")},
                                                    {QStringLiteral("COST CENTRE"), QStringLiteral("COST_CENTRE")},
                                                    {QStringLiteral("SECTION"), QStringLiteral("SECTION")},
                                                    {QStringLiteral("CATEGORY"), QStringLiteral("CATEGORY")},
                                                    {QStringLiteral("DIVISION"), QStringLiteral("DIVISION")}};
    return columns.value(grouping);
}

// Finds the run code whose remark is printed. The caption is trimmed because the dialog's "Bonus
// Period " ends in a blank. The combined mid and end run takes the end-month remark, and a caption
// without a code here, such as "Week2", returns the previous code unchanged.
QString NetPayRemarkCycle(const QString& itemText, const QString& previous)
{
    static const QHash<QString, QString> codes = {{QStringLiteral("Mid Month"), QStringLiteral("M")},
                                                  {QStringLiteral("End Month"), QStringLiteral("E")},
                                                  {QStringLiteral("Mid and End Month"), QStringLiteral("E")},
                                                  {QStringLiteral("Special Period"), QStringLiteral("S")},
                                                  {QStringLiteral("Bonus Period"), QStringLiteral("B")}};
    return codes.value(itemText.trimmed(), previous);
}

// Joins the choice into the heading's second line: End Month with the special box and the second
// week box gives "End Month & Special & Week2".
QString NetPayCycleLine(const CycleChoice& c)
{
    QString line = c.itemText;
    if (c.special)
        line += QStringLiteral(" & Special");
    if (c.bonus)
        line += QStringLiteral(" & Bonus");
    for (int i = 0; i < 5; ++i)
        if (c.weeks[i])
            line += QStringLiteral(" & Week%1").arg(i + 1);
    return line;
}

NetPaySummary::NetPaySummary(db::Database& db, const ReportSession& session, NetPaySummaryOptions options,
                             ui::Progress& progress)
    : db_(db), session_(session), o_(std::move(options)), progress_(progress)
{
}

// Asked both when the rows are written and when they are read, so a P_HIST3 without CMSG still
// works and the remark stays empty.
bool NetPaySummary::hasRemarkColumn() const
{
    return db_.columnExists(QStringLiteral("P_HIST3"), QStringLiteral("CMSG"));
}

// Removes the rows of this user alone, so summaries of other users in the same table are left as
// they are.
void NetPaySummary::clear()
{
    db::Query::run(db_, QStringLiteral("DELETE FROM P_HIST3 WHERE USERID = :U"), {{QStringLiteral("U"), session_.user.userId}});
}

// Fills P_HIST3 and returns false if the user stopped. The lines gathered up to the stop are still
// written, so the result tells whether the summary is complete, not whether there are rows.
bool NetPaySummary::build()
{
    clear();
    // A grouping whose column the service table lacks groups nothing.
    auto column = [&](const QString& grouping) {
        // An empty name is tested first, so the database is not asked about a column without a
        // name.
        const QString c = NetPayGroupColumn(grouping);
        return !c.isEmpty() && db_.columnExists(QStringLiteral("EMPSERV"), c) ? c : QString();
    };
    // A grouping without a column is selected as a constant and left out of GROUP BY. With
    // DEPARTMENT and NA, g1 is EMPSERV.DEPARTMENT, g2 the constant, and groupBy holds the
    // department column alone.
    const QString c1 = column(o_.group1), c2 = column(o_.group2);
    const QString g1 = c1.isEmpty() ? QStringLiteral("''") : QStringLiteral("EMPSERV.") + c1;
    const QString g2 = c2.isEmpty() ? QStringLiteral("''") : QStringLiteral("EMPSERV.") + c2;
    const QString groupBy = (c1.isEmpty() ? QString() : QStringLiteral(", ") + g1) + (c2.isEmpty() ? QString() : QStringLiteral(", ") + g2);
    const common::SqlFilter employees = ListingEmployeeConditions(session_);
    QMap<Key, NetPayLine> lines;
    // Per line, the cheque number of the last amount added (empty unless
    // that amount was a numbered cheque): the remark ends with it.
    QMap<Key, QString> lastCheque;
    struct Target {
        NetPayLine& line;
        QString& cheque;
    };
    // Finds the line of an employee within the groups, or creates it. The mere call puts a line on
    // the report, so callers must first decide that the employee is to be listed. Both passes use
    // the same key, and their amounts meet on one line.
    auto line = [&](const QString& a, const QString& b, const QString& emp, const QString& name) -> Target {
        const Key k{a, b, emp};
        NetPayLine& l = lines[k];
        l.group1 = a;
        l.group2 = b;
        l.empCode = emp;
        l.empName = name;
        return Target{l, lastCheque[k]};
    };
    // Adds an amount to one column. The sign is tested before the kind, so -50.00 in cash goes to
    // the negative column and not to cash. A kind other than TT, CASH or CHEQ is taken as a bank
    // id and goes to the bank column.
    auto dump = [](Target t, const QString& kind, Money amount, const QString& chequeNo = QString()) {
        NetPayLine& l = t.line;
        t.cheque = chequeNo;
        if (amount.isNegative())
            l.negative += amount;
        else if (kind == QLatin1String("TT"))
            l.tt += amount;
        else if (kind == QLatin1String("CASH"))
            l.cash += amount;
        else if (kind == QLatin1String("CHEQ"))
            l.cheque += amount;
        else
            l.bank += amount;
    };

    // The bank file's share rule over the employee's accounts.
    bankfile::BankExportParams share;
    // The share calculation gets the same period, run and boxes as runCondition(), so that the
    // shares are worked out over the runs that are summed here.
    share.period = o_.period;
    share.userId = session_.user.userId;
    share.variants = bankfile::Variants::of(session_.customer);
    share.periodChoice = o_.cycle.itemText.trimmed();
    share.specialPeriod = o_.cycle.special;
    share.bonusPeriod = o_.cycle.bonus;
    // Weeks are passed by number, counted from 1: a tick at index 1 becomes week 2.
    for (int i = 0; i < 5; ++i)
        if (o_.cycle.weeks[i])
            share.weeks << i + 1;
    bankfile::PaymentSource shares(db_, share);
    // The fixed amounts are not checked against the bank amount here.
    shares.setFixedAmountCheck(false);

    bool stopped = false;
    {
        // Pass 1: the bank shares, by account. A pay record without its
        // year-to-date row still pays: its payment mode is then taken as
        // none (not TT).
        common::SqlFilter f = common::SqlFilter::constant(
            QStringLiteral("SELECT H.EMPCODE, EMPLOYEE.EMP_NAME, Y.GRP_C_SHIFT, %1 AS G1, %2 AS G2, SUM(H.BANKAMT) AS BANKAMT, "
                           "SUM(H.NETT_WAGE) AS NETT_WAGE, SUM(H.DAILY_RATE) AS DAILY_RATE, B.BANK_ID, B.BANK_BRANCH, "
                           "B.BANK_AC_NO, B.CYCLE, B.BANK_CODE FROM P_HTRX H "
                           "LEFT JOIN YTDEMPL Y ON Y.EMPCODE = H.EMPCODE AND Y.PERIOD = H.PERIOD AND Y.CYCLE = H.CYCLE "
                           "JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMPCODE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                           "JOIN EMP_BNK B ON B.EMP_CODE = H.EMPCODE WHERE EMPSERV.USERID = ")
                .arg(g1, g2));
        // The text ends in AND because the run condition starts without one; the employee
        // conditions bring their own " and".
        f.appendText(f.addParam(session_.user.userId) + QStringLiteral(" AND"));
        f.append(runCondition(o_, QStringLiteral("H")));
        f.append(employees);
        // The payment mode is part of the grouping, so runs paid in different modes come as
        // separate rows and can go to different columns. line() brings them together again on one
        // line.
        f.appendText(QStringLiteral(" GROUP BY Y.GRP_C_SHIFT, H.EMPCODE, EMPLOYEE.EMP_NAME, B.BANK_ID, B.BANK_BRANCH, "
                                    "B.BANK_AC_NO, B.CYCLE, B.BANK_CODE")
                     + groupBy + QStringLiteral(" ORDER BY H.EMPCODE, B.BANK_ID, B.BANK_AC_NO, B.CYCLE"));
        db::Query q(db_);
        f.applyTo(q);
        q.open();
        progress_.start(0, kProgressText);
        for (; !q.eof(); q.next()) {
            if (!progress_.step()) {
                stopped = true;
                break;
            }
            // The join with EMP_BNK repeats the employee's bank amount for each account. An amount
            // of 1000.00 with two accounts arrives as two rows of 1000.00, so b must not be added
            // up as it stands; a is the part that belongs to this row's account.
            const QString emp = q.text(QStringLiteral("EMPCODE"));
            const Money b = q.money(QStringLiteral("BANKAMT"));
            Money a = b;
            if (b.isNegative()) {
                // Not shared out, and counted once: on the main (or only)
                // account's row, not on every account's.
                const bool main = q.text(QStringLiteral("BANK_CODE")) == emp || shares.accounts(emp).size() == 1;
                // With two accounts, -80.00 stays on the row whose BANK_CODE is the employee code
                // and becomes zero on the other.
                if (!main)
                    a = Money();
            } else if (b > Money()) {
                // The row carries the whole bank amount as its net wage together with the details
                // of one account; the share rule then returns what goes to that account.
                bankfile::PaymentRow row;
                row.empCode = row.empNo = emp;
                row.nettWage = b;
                row.bankId = q.text(QStringLiteral("BANK_ID"));
                row.bankAcNo = q.text(QStringLiteral("BANK_AC_NO"));
                row.bankBranch = q.text(QStringLiteral("BANK_BRANCH"));
                row.cycle = q.text(QStringLiteral("CYCLE"));
                row.bankCode = q.text(QStringLiteral("BANK_CODE"));
                a = shares.accountPaymentAmount(row);
            }
            // Payment mode 5 makes the amount a TT whatever the bank. Otherwise the bank id itself
            // is the kind, so an account with the id CASH or CHEQ counts in that column.
            const QString kind = q.money(QStringLiteral("GRP_C_SHIFT")) == Money::fromUnits(5) ? QStringLiteral("TT")
                                                                                             : q.text(QStringLiteral("BANK_ID"));
            // A zero line needs the dialog's box, a net wage of zero and a daily rate that is not
            // zero. An account whose share is zero while the employee has a net wage of 1200.00 is
            // therefore not listed as a zero line.
            const bool zeroListed = a.isZero() && o_.includeZeroNett && q.money(QStringLiteral("NETT_WAGE")).isZero()
                                    && !q.money(QStringLiteral("DAILY_RATE")).isZero();
            // For a listed zero the amount changes nothing; the call to line() is what makes the
            // employee appear.
            if (!a.isZero() || zeroListed)
                dump(line(q.text(QStringLiteral("G1")), q.text(QStringLiteral("G2")), emp, q.text(QStringLiteral("EMP_NAME"))), kind, a);
        }
    }
    // This pass does not join EMP_BNK, so employees without an account are reached and the amounts
    // are not repeated per account.
    if (!stopped) {
        // Pass 2: the cheque and cash amounts.
        common::SqlFilter f = common::SqlFilter::constant(
            QStringLiteral("SELECT H.EMPCODE, EMPLOYEE.EMP_NAME, H.CHEQNO, %1 AS G1, %2 AS G2, SUM(H.CHEQAMT) AS CHEQAMT, "
                           "SUM(H.CASHAMT) AS CASHAMT FROM P_HTRX H JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMPCODE "
                           "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = ")
                .arg(g1, g2));
        f.appendText(f.addParam(session_.user.userId) + QStringLiteral(" AND"));
        f.append(runCondition(o_, QStringLiteral("H")));
        f.append(employees);
        // One row comes per cheque number, in rising order. The remark keeps the last number
        // added, so an employee with cheques 101 and 102 and no cash gets 102.
        f.appendText(QStringLiteral(" GROUP BY H.EMPCODE, EMPLOYEE.EMP_NAME, H.CHEQNO") + groupBy
                     + QStringLiteral(" ORDER BY H.EMPCODE, H.CHEQNO"));
        db::Query q(db_);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next()) {
            if (!progress_.step()) {
                stopped = true;
                break;
            }
            const Money cheque = q.money(QStringLiteral("CHEQAMT")), cash = q.money(QStringLiteral("CASHAMT"));
            // Skipped before line() is called, since that call would create a line without any
            // amount.
            if (cheque.isZero() && cash.isZero())
                continue;
            const Target l = line(q.text(QStringLiteral("G1")), q.text(QStringLiteral("G2")), q.text(QStringLiteral("EMPCODE")),
                                  q.text(QStringLiteral("EMP_NAME")));
            // A cheque number of 0 is no number.
            const Money number = q.money(QStringLiteral("CHEQNO"));
            // The cheque goes before the cash. A row that has both amounts thus ends with the
            // cash, which clears the number kept for the remark.
            if (!cheque.isZero())
                dump(l, QStringLiteral("CHEQ"), cheque, number.isZero() ? QString() : QString::number(number.units()));
            if (!cash.isZero())
                dump(l, QStringLiteral("CASH"), cash);
        }
    }
    // Reached after a complete run and after a stop alike, as both loops leave by break.
    progress_.end();

    // The remark is the first MVPTRX row of the employee's pay record in
    // the remark run.
    const bool remarks = hasRemarkColumn() && db_.columnExists(QStringLiteral("MVPTRX"), QStringLiteral("CMSG"));
    // Both tables need the column: MVPTRX to read the remark from and P_HIST3 to store it. If
    // either lacks it, the insert below is built without CMSG.
    if (remarks) {
        db::Query mvp(db_, QStringLiteral("SELECT CMSG FROM MVPTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C ORDER BY RID"));
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            mvp.bind(QStringLiteral("E"), it->empCode)
                .bind(QStringLiteral("P"), o_.period)
                .bind(QStringLiteral("C"), o_.remarkCycle);
            mvp.open();
            // Without a pay record in the remark run the line has no remark at all, and its cheque
            // number is not printed either.
            if (mvp.eof())
                continue;
            const QString cheque = lastCheque.value(it.key());
            // The cut to 100 characters comes last, so the comment has priority over the number.
            // The text " CHEQUE: " takes 9, so a comment of up to 85 leaves room for a six-digit
            // number.
            it->remark = (mvp.text(QStringLiteral("CMSG")).trimmed()
                          + (cheque.isEmpty() ? QString() : QStringLiteral(" CHEQUE: ") + cheque))
                             .left(kRemarkWidth);
        }
    }

    // The inserts are committed together after the last line. The delete at the start of build()
    // is not part of this transaction.
    db::Transaction tx(db_);
    // The amounts have fixed places: COL_VAL1 bank, 2 cash, 3 cheque, 4 negative, 5 TT. lines()
    // reads them by the same numbers, so both must change together. DEPT_CODE and CAT_CODE hold
    // the first and second group whatever groupings were chosen.
    db::Query ins(db_, QStringLiteral("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, EMP_NAME, COL_VAL1, "
                                      "COL_VAL2, COL_VAL3, COL_VAL4, COL_VAL5%1) VALUES (:U, :D, :C, '', :E, :N, :V1, :V2, :V3, "
                                      ":V4, :V5%2)")
                           .arg(remarks ? QStringLiteral(", CMSG") : QString(), remarks ? QStringLiteral(", :M") : QString()));
    for (const NetPayLine& l : std::as_const(lines)) {
        // The parameter M is in the statement only when remarks are stored, so it may be bound
        // only then.
        if (remarks)
            ins.bind(QStringLiteral("M"), l.remark);
        ins.bind(QStringLiteral("U"), session_.user.userId)
            .bind(QStringLiteral("D"), l.group1)
            .bind(QStringLiteral("C"), l.group2)
            .bind(QStringLiteral("E"), l.empCode)
            .bind(QStringLiteral("N"), l.empName)
            .bind(QStringLiteral("V1"), l.bank)
            .bind(QStringLiteral("V2"), l.cash)
            .bind(QStringLiteral("V3"), l.cheque)
            .bind(QStringLiteral("V4"), l.negative)
            .bind(QStringLiteral("V5"), l.tt);
        ins.exec();
    }
    tx.commit();
    return !stopped;
}

// Reads the user's lines back in print order: the groups in use, then employee name or code, then
// ID to settle equal names. The group order must match the order in which prepare() adds its
// groups, or one group would be printed in several pieces.
QList<NetPayLine> NetPaySummary::lines() const
{
    QStringList order;
    if (o_.group1 != QLatin1String("NA"))
        order << QStringLiteral("DEPT_CODE");
    if (o_.group2 != QLatin1String("NA"))
        order << QStringLiteral("CAT_CODE");
    order << (o_.byName ? QStringLiteral("EMP_NAME") : QStringLiteral("EMP_CODE")) << QStringLiteral("ID");
    const bool remarks = hasRemarkColumn();
    db::Query q(db_, QStringLiteral("SELECT DEPT_CODE, CAT_CODE, EMP_CODE, EMP_NAME, COL_VAL1, COL_VAL2, COL_VAL3, COL_VAL4, "
                                    "COL_VAL5%1 FROM P_HIST3 WHERE USERID = :U ORDER BY ")
                             .arg(remarks ? QStringLiteral(", CMSG") : QString())
                         + order.join(QStringLiteral(", ")));
    q.bind(QStringLiteral("U"), session_.user.userId);
    QList<NetPayLine> out;
    for (q.open(); !q.eof(); q.next()) {
        NetPayLine l;
        l.group1 = q.text(QStringLiteral("DEPT_CODE"));
        l.group2 = q.text(QStringLiteral("CAT_CODE"));
        l.empCode = q.text(QStringLiteral("EMP_CODE"));
        l.empName = q.text(QStringLiteral("EMP_NAME"));
        l.bank = q.money(QStringLiteral("COL_VAL1"));
        l.cash = q.money(QStringLiteral("COL_VAL2"));
        l.cheque = q.money(QStringLiteral("COL_VAL3"));
        l.negative = q.money(QStringLiteral("COL_VAL4"));
        l.tt = q.money(QStringLiteral("COL_VAL5"));
        if (remarks)
            l.remark = q.text(QStringLiteral("CMSG"));
        out.append(l);
    }
    return out;
}

// Makes the report from the stored lines: first the data rows, then page header, detail, groups
// and summary. It does not build anything itself.
report::PreparedReport NetPaySummary::prepare() const
{
    report::PreparedReport prepared;
    prepared.fields = {QStringLiteral("LINE"),  QStringLiteral("DEPT_CODE"), QStringLiteral("CAT_CODE"), QStringLiteral("EMP_CODE"),
                       QStringLiteral("EMP_NAME"), QStringLiteral("BANK"),   QStringLiteral("CASH"),     QStringLiteral("CHEQUE"),
                       QStringLiteral("TT"),    QStringLiteral("NEGATIVE"),  QStringLiteral("TOTAL"),    QStringLiteral("REMARK"),
                       QStringLiteral("N_BANK"), QStringLiteral("N_CASH"),   QStringLiteral("N_CHEQUE"), QStringLiteral("N_TT"),
                       QStringLiteral("N_NEGATIVE")};
    // The line number runs on through the whole report and does not restart with a group.
    int n = 0;
    for (const NetPayLine& l : lines()) {
        // Gives 1 for an amount that is not zero. Summed over the N_ fields, these flags count the
        // employees in a column. The values added here must keep the order of prepared.fields.
        auto nz = [](Money m) { return db::Value(qint64(m.isZero() ? 0 : 1)); };
        prepared.add({db::Value(qint64(++n)), db::Value(l.group1), db::Value(l.group2), db::Value(l.empCode), db::Value(l.empName),
                      db::Value(l.bank), db::Value(l.cash), db::Value(l.cheque), db::Value(l.tt), db::Value(l.negative),
                      db::Value(l.total()), db::Value(l.remark), nz(l.bank), nz(l.cash), nz(l.cheque), nz(l.tt), nz(l.negative)});
    }

    report::Report& r = prepared.report;
    r.name = QStringLiteral("BANKSUMMARY");
    r.detailLinesPerPage = 28;
    r.caption = QStringLiteral("Report");
    r.page.orientation = report::Orientation::Landscape;
    r.formatter = summaryText;
    const double W = 297 - 20;
    auto text = [](report::Band& b, const QString& t, QRectF rect, report::Align a = report::Align::Left,
                   const report::Font& f = kText, const QString& name = QString()) -> report::Element& {
        report::Element& e = b.text(t, rect, a);
        e.font = f;
        e.name = name;
        return e;
    };
    report::Band& h = r.pageHeader;
    h.height = 28;
    // The session's heading takes precedence; the company name of the period stands in when there
    // is none.
    text(h, session_.companyHeading.isEmpty() ? session_.period.companyName : session_.companyHeading, {0, 0, 180, 6},
         report::Align::Left, {QStringLiteral("Arial"), 11, true}, QStringLiteral("company"));
    // The period is year and month in six digits: "202403" gives month 3 from position 4 and the
    // year from the first four characters.
    text(h, QStringLiteral("Net Pay Summary For ") + common::MonthName(o_.period.mid(4, 2).toInt()) + QLatin1Char(' ')
                + o_.period.left(4),
         {0, 6, 180, 5}, report::Align::Left, kHead, QStringLiteral("title"));
    text(h, NetPayCycleLine(o_.cycle), {0, 11, 180, 4}, report::Align::Left, kText, QStringLiteral("cycle"));
    report::Element& d = h.add(report::ElementKind::PrintDate, {W - 60, 0, 30, 4});
    d.font = kText;
    d.getText = [](const report::Row&, const QString& t) { return QStringLiteral("Date: ") + t; };
    report::Element& tm = h.add(report::ElementKind::PrintTime, {W - 28, 0, 28, 4});
    tm.font = kText;
    tm.format = QStringLiteral("hh:nn:ss");
    report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 60, 4, 60, 4});
    pg.text = QStringLiteral("Page %1 of %2");
    pg.font = kText;
    pg.align = report::Align::Right;
    const QStringList amountFields = {"BANK", "CASH", "CHEQUE", "TT", "NEGATIVE", "TOTAL"};
    const QStringList heads = {"Bank", "Cash", "Cheque", "TT", "Negative", "Total"};
    // Amount column i starts at 110 + 24 * i, so the six columns end at 254. The remarks start 4
    // further on, at 258, and get the remaining 19 of the width of 277. Header, detail and totals
    // use the same sums, which keeps the columns in line.
    const double ax = 110, aw = 24;
    const double y = 20;
    text(h, QStringLiteral("Line No"), {0, y, 14, 4}, report::Align::Left, kHead);
    text(h, QStringLiteral("Employee"), {14, y, 90, 4}, report::Align::Left, kHead);
    for (int i = 0; i < heads.size(); ++i)
        text(h, heads[i], {ax + i * aw, y, aw, 4}, report::Align::Right, kHead);
    text(h, QStringLiteral("Remarks"), {ax + 6 * aw + 4, y, W - ax - 6 * aw - 4, 4}, report::Align::Left, kHead);
    h.add(report::ElementKind::Line, {0, y + 5, W, 0});

    r.detail.height = 4.6;
    // Elements are named after their field, so a detail element can be found by the field name.
    auto field = [&](report::Band& b, const QString& f, QRectF rect, report::Align a) -> report::Element& {
        report::Element& e = b.field(f, rect, a);
        e.font = kText;
        e.name = f;
        return e;
    };
    field(r.detail, QStringLiteral("LINE"), {0, 0, 12, 4.4}, report::Align::Right);
    field(r.detail, QStringLiteral("EMP_CODE"), {14, 0, 22, 4.4}, report::Align::Left);
    field(r.detail, QStringLiteral("EMP_NAME"), {36, 0, 72, 4.4}, report::Align::Left);
    for (int i = 0; i < amountFields.size(); ++i)
        field(r.detail, amountFields[i], {ax + i * aw, 0, aw, 4.4}, report::Align::Right);
    field(r.detail, QStringLiteral("REMARK"), {ax + 6 * aw + 4, 0, W - ax - 6 * aw - 4, 4.4}, report::Align::Left);

    // Adds a rule, an employee count and six sums to a band. The scope decides what is totalled,
    // the group itself for a group footer or -1 for the summary, and the prefix keeps the element
    // names apart, as in group1BANK and summaryBANK.
    auto totals = [&](report::Band& b, int scope, const QString& prefix, double top) {
        b.add(report::ElementKind::Line, {ax, top, 6 * aw, 0});
        text(b, QStringLiteral("Total Employee:"), {14, top + 1, 30, 4}, report::Align::Left, kHead);
        report::Element& c = b.add(report::ElementKind::Count, {44, top + 1, 14, 4});
        c.scope = scope;
        c.font = kHead;
        c.name = prefix + QStringLiteral("Count");
        for (int i = 0; i < amountFields.size(); ++i) {
            report::Element& s = b.add(report::ElementKind::Sum, {ax + i * aw, top + 1, aw, 4});
            s.field = amountFields[i];
            s.scope = scope;
            s.align = report::Align::Right;
            s.font = kHead;
            s.name = prefix + amountFields[i];
        }
    };
    // The organisation groups: a header with the code's description, an
    // optional subtotal footer and page break.
    const CodeDescriptions codes(db_);
    // The header functions are stored in the report and run after prepare() has returned, so they
    // share ownership of the descriptions instead of pointing at a local object.
    auto descriptions = std::make_shared<CodeDescriptions>(codes);
    auto group = [&](const QString& grouping, const QString& fieldName, bool newPage, bool subtotal, const QString& name) {
        report::Group g;
        g.field = fieldName;
        g.newPage = newPage;
        g.header.height = 5.5;
        report::Element& e = g.header.add(report::ElementKind::Computed, {0, 0.5, 200, 4.5});
        e.font = kHead;
        e.name = name + QStringLiteral("Header");
        // Code D01 with the description Sales prints as "D01  DEPARTMENT: Sales". A code without a
        // description prints alone.
        e.compute = [descriptions, grouping, fieldName](const report::Row& row) {
            const QString code = row.value(fieldName).asString();
            const QString* d = descriptions->find(grouping, code);
            return d ? code + QStringLiteral("  ") + grouping + QStringLiteral(": ") + *d : code;
        };
        g.footer.visible = subtotal;
        g.footer.height = 7;
        // The totals are added just when the footer is shown; a hidden footer stays empty.
        if (subtotal)
            totals(g.footer, report::Element::kOwnGroup, name, 0.5);
        r.groups.append(g);
    };
    // The first group is appended before the second and so becomes the outer one. "NA" adds no
    // group, just as lines() then leaves its column out of the sorting.
    if (o_.group1 != QLatin1String("NA"))
        group(o_.group1, QStringLiteral("DEPT_CODE"), o_.newPage1, o_.subtotal1, QStringLiteral("group1"));
    if (o_.group2 != QLatin1String("NA"))
        group(o_.group2, QStringLiteral("CAT_CODE"), o_.newPage2, o_.subtotal2, QStringLiteral("group2"));

    report::Band& s = r.summary;
    s.height = 14;
    totals(s, -1, QStringLiteral("summary"), 0.5);
    text(s, QStringLiteral("Total Employee Count :"), {14, 7, 40, 4}, report::Align::Left, kHead);
    // The counters follow the first five amount fields in the same order, so each count stands
    // below the sum of its column and can borrow that field's name.
    const QStringList counters = {"N_BANK", "N_CASH", "N_CHEQUE", "N_TT", "N_NEGATIVE"};
    for (int i = 0; i < counters.size(); ++i) {
        report::Element& c = s.add(report::ElementKind::Sum, {ax + i * aw, 7, aw, 4});
        c.field = counters[i];
        c.scope = -1;
        c.format = QStringLiteral("0");
        c.align = report::Align::Right;
        c.font = kHead;
        c.name = QStringLiteral("count") + amountFields[i];
    }
    // There is no flag field for the total column, so its count is worked out here and the
    // finished number is captured by value.
    report::Element& all = s.add(report::ElementKind::Computed, {ax + 5 * aw, 7, aw, 4});
    all.align = report::Align::Right;
    all.font = kHead;
    all.name = QStringLiteral("countTOTAL");
    int counted = 0;
    // Positions 12 to 16 are the five N_ fields of the row. An employee paid by both bank and cash
    // adds 2, so this figure counts payments and can exceed the number of employees.
    for (const QList<db::Value>& row : std::as_const(prepared.rows))
        for (int i = 12; i <= 16; ++i)
            counted += int(row.at(i).asInt());
    all.compute = [counted](const report::Row&) { return QString::number(counted); };
    return prepared;
}

} // namespace velto::reports
