/*
 * Shows why the basic pay of a month differs from that of the month before, by sorting the
 * employees whose pay changed into numbered groups. BuildReconciliation sums P_HTRX per employee
 * and per period, has ClassifyReconcile judge each of the two periods, stores the resulting rows
 * in P_HIST2 under the user and reads them back in print order. reconcileReport supplies the
 * layout, where kGroups turns the group number held in DEPT_CODE into headings. Amounts of the
 * earlier period are stored negative, so that plain sums give the change. The period totals must
 * be complete before the layout is made, as its title prints them as fixed text.
 */
#include "module/reports/payroll_reconcile.h"

#include "common/records/pay_group_period.h"
#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "module/library_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

#include <QHash>
#include <memory>

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Both ends count. A date that is not set is invalid and lies outside the window, so hire,
// termination and change dates can be passed in without a test.
bool within(QDate d, QDate from, QDate to) { return d.isValid() && d >= from && d <= to; }

Money absMoney(Money m) { return m < Money() ? -m : m; }

// first, second and third are the captions over COL_VAL1, COL_VAL2 and COL_VAL3.
struct GroupHeading {
    const char* code;
    const char* heading;
    bool previous;   // the heading's month is the last period's
    const char* dateCaption;
    const char* first;
    const char* second;
    const char* third;
};

// The codes are the ones ClassifyReconcile makes: 1 to 5 for the current period and the same plus
// 6, so 7 to 11, for the last one. That leaves no group 6. A new group needs its entry here, or
// its heading and captions stay blank.
const GroupHeading kGroups[] = {
    {"1", "Add : New Employee For  ", false, "Joined", "Prorated", "Monthly", "Balance"},
    {"2", "Add : Resignation For ", false, "Resigned", "Prorated", "Current", "Balance"},
    {"3", "Add : Salary Adjustment For  ", false, "Pay Effective", "Current", "Monthly", "Amount"},
    {"4", "Add : Salary Adjustment For  ", false, "Pay Effective", "Current", "Monthly", "Amount"},
    {"5", "Add : Existing For  ", false, "Pay Effective", "Current", "Monthly", "Amount"},
    {"7", "Less : New Employee For  ", true, "Joined", "Prorated", "Monthly", "Balance"},
    {"8", "Less : Resignation For ", true, "Resigned", "Prorated", "Monthly", "Balance"},
    {"9", "Less : Salary Adjustment For ", true, "Effective", "Prorated", "Monthly", "Balance"},
    {"10", "Less : Existing For ", true, "", "Current", "Monthly", "Balance"},
    {"11", "Less : Existing For ", true, "", "Current", "Monthly", "Balance"},
};

// Null for a code without an entry, such as the 9999 of the placeholder row; the callers print an
// empty text then.
const GroupHeading* headingOf(const QString& code)
{
    for (const GroupHeading& g : kGroups)
        if (code == QLatin1String(g.code))
            return &g;
    return nullptr;
}

QString monthYear(const QString& period)
{
    // "202403" splits into month 3 and year 2024.
    return common::MonthName(period.mid(4, 2).toInt()) + QLatin1Char(' ') + period.left(4);
}

// One employee as read from EMPLOYEE and EMPSERV, held in memory while the career query runs for
// each of them. payType is stored trimmed, since it is compared with two-letter codes.
struct EmployeeRow {
    QString empNo, name, payGroup, payType;
    QDate hired, terminated;
    Money newSalary;
};

} // namespace

// Finds group, date and side figures for one employee in one period. An empty group means that
// nothing was paid and no row is to be written. The order of the tests ranks the reasons: leaving
// goes before joining, and joining before a salary change, so someone who joined and left within
// the same window appears under resignation only.
ReconcileClass ClassifyReconcile(const ReconcileCase& c, bool less)
{
    ReconcileClass out;
    if (c.amount.isZero())
        return out;
    // A salary of 3,000.00 against 2,500.00 paid gives a balance of 500.00. Other employees keep a
    // zero balance, so without a date in the window they end in group 5, never in 4.
    if (c.monthlyRated) {
        out.monthly = c.monthlySalary;
        out.balance = absMoney(c.monthlySalary - c.amount);
    }
    int n = 5;
    if (within(c.terminated, c.windowStart, c.windowEnd)) {
        n = 2;
        out.date = c.terminated;
    } else if (within(c.hired, c.windowStart, c.windowEnd)) {
        n = 1;
        out.date = c.hired;
    } else if (within(c.salaryChange, c.windowStart, c.windowEnd)) {
        n = 3;
        out.date = c.salaryChange;
    } else if (!out.balance.isZero()) {
        // No date explains the figure, yet the pay is not the full monthly salary. Pay equal to
        // the salary stays in group 5.
        n = 4;
    }
    // A leaver of the last period gets 2 + 6 = 8, which kGroups heads "Less : Resignation For ".
    out.group = QString::number(n + (less ? 6 : 0));
    return out;
}

namespace {

// The report over the user's work rows: the two periods' regular pay and
// their difference, then the rows by group with their headings.
report::Report reconcileReport(const ReconcileOptions& o, const QString& current, const QString& previous,
                               const bool (&periodPaid)[2], const ReconcileRun& totals)
{
    const QString number = o.option2 == QLatin1String("0") ? L("##,##0") : L("#,##0.00");
    const QString curMonth = monthYear(current), prevMonth = monthYear(previous);
    // The rule lines: 10 inches, or the portrait page's width within its
    // margins (7.6771 inches would run over them on A4).
    const double width = o.landscape ? 254 : 190;
    report::Report r;
    r.name = L("Salary Reconcilation Report");
    r.caption = r.name;
    r.page.orientation = o.landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
    r.formatter = [](const db::Value& v, const QString& format) {
        // Only numbers go through the money format; a text in a formatted element is printed as it
        // is.
        if (!format.isEmpty() && (v.kind() == db::Value::Kind::Money || v.kind() == db::Value::Kind::Double ||
                                  v.kind() == db::Value::Kind::Int))
            return common::formatMoney(format, v.asMoney());
        return report::plainText(v, format);
    };
    // A period without a single pay row shows 0.00 whatever option2 says, while one whose rows add
    // up to zero goes through the chosen format.
    const auto figure = [&](bool any, Money m) { return any ? common::formatMoney(number, m) : L("0.00"); };
    r.title.height = 34;
    r.title.text(o.companyHeading, {0, 0, width, 6}).name = L("titleCompany");
    r.title.text(L("Salary Reconciliation For ") + curMonth, {0, 6, width, 6}).name = L("titleHeading");
    r.title.text(L("Regular Pay For ") + curMonth, {0, 13, 100, 5}).name = L("currentLabel");
    r.title.text(figure(periodPaid[0], totals.currentTotal), {100, 13, 40, 5}, report::Align::Right).name = L("currentTotal");
    r.title.text(L("Less :"), {0, 18, 15, 5});
    r.title.text(L("Regular Pay For ") + prevMonth, {15, 18, 85, 5}).name = L("previousLabel");
    r.title.text(figure(periodPaid[1], totals.previousTotal), {100, 18, 40, 5}, report::Align::Right).name = L("previousTotal");
    r.title.text(L("Regular Pay Adjustment"), {0, 24, 100, 5});
    r.title.text(common::formatMoney(number, totals.currentTotal - totals.previousTotal), {100, 24, 40, 5}, report::Align::Right)
        .name = L("adjustment");
    r.title.add(report::ElementKind::Line, {0, 31, width, 0});

    r.pageHeader.height = 14;
    r.pageHeader.text(o.companyHeading, {0, 0, width, 5});
    r.pageHeader.text(L("Salary Reconciliation For ") + curMonth, {0, 5, 120, 5});
    r.pageHeader.text(L("Date : "), {width - 70, 5, 12, 5});
    r.pageHeader.add(report::ElementKind::PrintDate, {width - 58, 5, 25, 5}).name = L("printDate");
    r.pageHeader.text(L("Page : "), {width - 30, 5, 14, 5});
    r.pageHeader.add(report::ElementKind::PageNumber, {width - 16, 5, 16, 5}).name = L("page");
    r.pageHeader.add(report::ElementKind::Line, {0, 12, width, 0});

    // Number, name, date, the three amounts; landscape adds department and
    // occupation.
    const double x[] = {0, 22, 80, 103, 132, 161, 190, 226};
    // One function serves all four captions: the pointer to member says which text to take from
    // the entry of the row's group.
    const auto caption = [](const char* GroupHeading::*part, const report::Row& row) {
        const GroupHeading* g = headingOf(row.value(L("DEPT_CODE")).asString());
        return g ? QString::fromLatin1(g->*part) : QString();
    };
    report::Group group;
    group.field = L("DEPT_CODE");
    group.header.height = 12;
    // The month names are copied into the function, because it runs after reconcileReport has
    // returned and its locals are gone.
    group.header.add(report::ElementKind::Computed, {0, 0, width, 5}).compute = [=](const report::Row& row) {
        const GroupHeading* g = headingOf(row.value(L("DEPT_CODE")).asString());
        return g ? QString::fromLatin1(g->heading) + (g->previous ? prevMonth : curMonth) : QString();
    };
    group.header.elements.last().name = L("groupHeading");
    const struct {
        const char* GroupHeading::*part;
        int column;
    } captions[] = {{&GroupHeading::dateCaption, 2}, {&GroupHeading::first, 3}, {&GroupHeading::second, 4},
                    {&GroupHeading::third, 5}};
    for (const auto& c : captions) {
        // A column reaches from its own edge in x to the next one, so column 3 runs from 103 to
        // 132. The detail fields use the same edges, which keeps captions and figures in line.
        report::Element& e = group.header.add(report::ElementKind::Computed, {x[c.column], 6, x[c.column + 1] - x[c.column], 5});
        const auto part = c.part;
        e.compute = [=](const report::Row& row) { return caption(part, row); };
        e.align = c.column >= 3 ? report::Align::Right : report::Align::Left;
        // Columns 2 to 5 become caption1 to caption4.
        e.name = QStringLiteral("caption%1").arg(c.column - 1);
    }
    // x[6] is 190, the whole width of the portrait page, so these two columns fit in landscape
    // only.
    if (o.landscape) {
        group.header.text(L("Department"), {x[6], 6, 36, 5});
        group.header.text(L("Occupation"), {226, 6, 28, 5});
    }
    group.footer.height = 7;
    report::Element& gsum = group.footer.add(report::ElementKind::Sum, {x[3], 1, x[4] - x[3], 5});
    gsum.field = L("COL_VAL1");
    gsum.format = number;
    gsum.align = report::Align::Right;
    // A group of the last period may sum to -2,800.00 and is printed as 2,800.00, since its
    // heading already says Less. The sign is cut from the finished text, so this relies on a
    // format that puts the minus first.
    gsum.getText = [](const report::Row&, const QString& text) { return text.startsWith(QLatin1Char('-')) ? text.mid(1) : text; };
    gsum.name = L("groupTotal");
    r.groups.append(group);

    // The placeholder row carries a real employee number; blanking these cells keeps it from
    // looking like a result for that person.
    const auto blankForPlaceholder = [](const report::Row& row, const QString& text) {
        return row.value(L("DEPT_CODE")).asString() == QLatin1String("9999") ? QString() : text;
    };
    r.detail.height = 5;
    r.detail.field(L("EMP_NO"), {x[0], 0, x[1] - x[0], 5}).getText = blankForPlaceholder;
    r.detail.elements.last().name = L("EMP_NO");
    r.detail.field(L("COL_DESC1"), {x[1], 0, x[2] - x[1], 5}).name = L("COL_DESC1");
    r.detail.field(L("COL_DESC2"), {x[2], 0, x[3] - x[2], 5}).name = L("COL_DESC2");
    // Shows the amount without its sign, while the sums in footer and summary work on the signed
    // column of the same name as this element.
    r.detail.field(L("ABS_VAL1"), {x[3], 0, x[4] - x[3], 5}, report::Align::Right, number).name = L("COL_VAL1");
    r.detail.field(L("COL_VAL2"), {x[4], 0, x[5] - x[4], 5}, report::Align::Right, number).name = L("COL_VAL2");
    r.detail.field(L("COL_VAL3"), {x[5], 0, x[6] - x[5], 5}, report::Align::Right, number).name = L("COL_VAL3");
    if (o.landscape) {
        r.detail.field(L("DEPT_TEXT"), {x[6], 0, 36, 5}).getText = blankForPlaceholder;
        r.detail.elements.last().name = L("department");
        r.detail.field(L("OCU_TEXT"), {226, 0, 28, 5}).getText = blankForPlaceholder;
        r.detail.elements.last().name = L("occupation");
    }
    r.summary.height = 8;
    // Keeps its sign, unlike the group totals: 3,000.00 of this period and -2,800.00 of the last
    // leave 200.00, and a fall in pay comes out negative.
    report::Element& total = r.summary.add(report::ElementKind::Sum, {x[3], 2, x[4] - x[3], 5});
    total.field = L("COL_VAL1");
    total.format = number;
    total.align = report::Align::Right;
    total.scope = -1;
    total.name = L("reportTotal");
    return r;
}

} // namespace

// Cancelling returns before the transaction is opened, so the work rows of the user's former run
// stay as they were. The result then holds the period totals but no filled report, so `cancelled`
// has to be looked at first.
ReconcileRun BuildReconciliation(db::Database& db, const ReconcileOptions& o, ui::Progress& progress)
{
    const QString current = PeriodText(o.year, o.month);
    const QString previous = PrevPeriodText(o.year, o.month);
    // Only the program's own condition of flag "T": the host's clause of
    // flag "Q" is text this library does not paste into SQL.
    const QString hideWage = o.hideWageFlag == QLatin1String("T") ? L(" ") + HideWageClause(o.hideWageFlag, {}) : QString();

    ReconcileRun out;
    // Each employee's basic pay of both periods, over every cycle.
    QHash<QString, Money> paid[2];
    {
        ui::ProgressScope scope(progress, 1, L("Opening table Query6"));
        // Not limited to the user's employees; the limit comes later, as only the employees of the
        // user's own list are looked up in these sums.
        db::Query q(db, L("SELECT EMPCODE, PERIOD, BASIC FROM P_HTRX WHERE PERIOD = :C OR PERIOD = :P"));
        q.bind(L("C"), current).bind(L("P"), previous);
        // The query returns just these two periods, so whatever is not the current one is the
        // previous one. Several pay rows of one employee add up.
        for (q.open(); !q.eof(); q.next())
            paid[q.text(L("PERIOD")) == current ? 0 : 1][q.text(L("EMPCODE"))] += q.money(L("BASIC"));
    }
    // The period totals over the user's employees.
    bool periodPaid[2] = {false, false};
    {
        // Uses the same joins and conditions as the employee list below, so that the title's
        // totals and the rows cover the same people.
        db::Query q(db, L("SELECT P_HTRX.PERIOD, P_HTRX.BASIC FROM P_HTRX JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = "
                          "P_HTRX.EMPCODE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :U "
                          "AND (P_HTRX.PERIOD = :C OR P_HTRX.PERIOD = :P)") +
                            hideWage);
        q.bind(L("U"), o.userId).bind(L("C"), current).bind(L("P"), previous);
        for (q.open(); !q.eof(); q.next()) {
            const int i = q.text(L("PERIOD")) == current ? 0 : 1;
            // Set even when BASIC is zero, as it records that pay rows exist and not what they add
            // up to.
            periodPaid[i] = true;
            (i == 0 ? out.currentTotal : out.previousTotal) += q.money(L("BASIC"));
        }
    }

    QList<EmployeeRow> employees;
    {
        ui::ProgressScope scope(progress, 2, L("Opening table Query1"));
        db::Query q(db, L("SELECT EMPSERV.NEW_SALARY, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, "
                          "EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, EMPLOYEE.PAY_TYPE FROM EMPLOYEE JOIN EMPSERV ON "
                          "EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :U") +
                            hideWage + L(" ORDER BY EMPLOYEE.EMP_NO"));
        q.bind(L("U"), o.userId);
        for (q.open(); !q.eof(); q.next())
            employees.append({q.text(L("EMP_NO")), q.text(L("EMP_NAME")), q.text(L("PAY_GROUP")),
                              q.text(L("PAY_TYPE")).trimmed(), q.date(L("HIRED_DATE")), q.date(L("TERMINATION_DATE")),
                              q.money(L("NEW_SALARY"))});
    }

    std::unique_ptr<common::PayGroupPeriods> periods;
    // Without this table the pointer stays empty, and calendar months serve as windows for every
    // pay group.
    if (db.tableExists(L("PGRP_TRX")))
        periods = std::make_unique<common::PayGroupPeriods>(db);
    // First and last day in which a hire, termination or salary change counts for the period. The
    // pay group's own dates go first; a group without a row for the period gets the calendar
    // month.
    const auto window = [&](const QString& group, const QString& period) {
        if (periods)
            if (const auto* r = periods->rowOf(group, period))
                return std::pair<QDate, QDate>(r->start, r->end);
        const QDate first = PeriodStartDate(period);
        return std::pair<QDate, QDate>(first, common::MonthEndDate(first));
    };
    // Set up once and bound anew for each employee and period. MIN over no rows still gives one
    // row, holding null, so the value is read without a test for the end. With several changes in
    // the window, the earliest one counts.
    db::Query career(db, L("SELECT MIN(PAY_EFFECTIVE_DATE) AS D FROM EMP_PROS WHERE EMP_CODE = :E AND "
                           "PAY_EFFECTIVE_DATE >= :S AND PAY_EFFECTIVE_DATE <= :T"));

    QList<ReconcileRow> rows;
    {
        ui::ProgressScope scope(progress, int(employees.size()), L("Process Transaction"));
        for (const EmployeeRow& e : employees) {
            if (!progress.step()) {
                out.cancelled = true;
                return out;
            }
            // An employee without pay rows in a period gets zero from the lookup: a new one has
            // nothing before, one who has left has nothing now.
            const Money now = paid[0].value(e.empNo), before = paid[1].value(e.empNo);
            // Equal pay would put the same amount in twice with opposite signs, so leaving it out
            // does not alter the report's total.
            if (now == before)
                continue;
            for (int pass = 0; pass < 2; ++pass) {
                // Each pass tests the dates against its own period. Someone who joined on 10 March
                // with 1,500.00 in March and nothing in February gets a group 1 row from the first
                // pass, and none from the second, where the amount is zero.
                const auto [start, end] = window(e.payGroup, pass == 0 ? current : previous);
                ReconcileCase c;
                c.windowStart = start;
                c.windowEnd = end;
                c.hired = e.hired;
                c.terminated = e.terminated;
                career.bind(L("E"), e.empNo).bind(L("S"), start).bind(L("T"), end);
                career.open();
                c.salaryChange = career.value(L("D")).asDate();
                career.close();
                c.monthlyRated = e.payType == QLatin1String("SE") || e.payType == QLatin1String("SN");
                // The same salary serves both passes. With NEW_SALARY at 3,000.00 and 2,800.00
                // paid in the last period, the second pass gives a balance of 200.00.
                c.monthlySalary = e.newSalary;
                c.amount = pass == 0 ? now : before;
                const ReconcileClass k = ClassifyReconcile(c, pass == 1);
                if (k.group.isEmpty())
                    continue;
                rows.append({k.group, e.empNo, e.name, k.date.isValid() ? common::formatDate(L("dd/mm/yyyy"), k.date) : QString(),
                             pass == 0 ? c.amount : -c.amount, k.monthly, k.balance});
            }
        }
    }
    // Gives the report one row to print when no difference was found. Its number is that of the
    // last employee in the list, or empty when the user has none.
    if (rows.isEmpty())
        rows.append({L("9999"), employees.isEmpty() ? QString() : employees.last().empNo, {}, {}, {}, {}, {}});

    // Clearing the old rows, writing the new ones and reading them back belong together: if an
    // insert fails, the commit is not reached.
    db::Transaction t(db);
    db::Query::run(db, L("DELETE FROM P_HIST2 WHERE USERID = :U"), {{L("U"), o.userId}});
    {
        db::Query ins(db, L("INSERT INTO P_HIST2 (USERID, DEPT_CODE, EMP_NO, COL_DESC1, COL_DESC2, COL_VAL1, COL_VAL2, "
                            "COL_VAL3) VALUES (:U, :G, :E, :N, :D, :V1, :V2, :V3)"));
        for (const ReconcileRow& r : rows) {
            ins.bind(L("U"), o.userId).bind(L("G"), r.group).bind(L("E"), r.empNo).bind(L("N"), r.name.left(30));
            ins.bind(L("D"), r.dateText).bind(L("V1"), r.amount).bind(L("V2"), r.monthly).bind(L("V3"), r.balance);
            ins.exec();
        }
    }

    const report::Report r = reconcileReport(o, current, previous, periodPaid, out);
    // The order of these names has to match the order of the values in add() below. ABS_VAL1,
    // DEPT_TEXT and OCU_TEXT are worked out there while the rows are read.
    out.report = report::PreparedReport(r, {L("DEPT_CODE"), L("EMP_NO"), L("COL_DESC1"), L("COL_DESC2"), L("COL_VAL1"),
                                            L("ABS_VAL1"), L("COL_VAL2"), L("COL_VAL3"), L("DEPT_TEXT"), L("OCU_TEXT")});
    {
        // Only landscape prints department and occupation, so only it needs the joins. They are
        // left joins, so a row without a match is still printed. Sorting begins with DEPT_CODE to
        // keep each group in one block under a single heading, and ID settles the order of equal
        // names.
        db::Query q(db, o.landscape
                            ? L("SELECT H.*, S.DEPARTMENT, S.OCCUPATION, D.[DESC] AS DEPT_DESC, C.[DESC] AS OCU_DESC "
                                "FROM P_HIST2 H LEFT JOIN EMPSERV S ON S.EMP_NO = H.EMP_NO AND S.USERID = H.USERID "
                                "LEFT JOIN CODE D ON D.CATEGORY = 'DEP' AND D.CODE = S.DEPARTMENT "
                                "LEFT JOIN CODE C ON C.CATEGORY = 'OCU' AND C.CODE = S.OCCUPATION "
                                "WHERE H.USERID = :U ORDER BY H.DEPT_CODE, S.DEPARTMENT, H.COL_DESC1, H.ID")
                            : L("SELECT H.* FROM P_HIST2 H WHERE H.USERID = :U ORDER BY H.DEPT_CODE, H.COL_DESC1, H.ID"));
        q.bind(L("U"), o.userId);
        for (q.open(); !q.eof(); q.next()) {
            QString dept, ocu;
            if (o.landscape) {
                // Where CODE has no description, the employee's code itself is printed.
                dept = q.isNull(L("DEPT_DESC")) ? q.text(L("DEPARTMENT")) : q.text(L("DEPT_DESC"));
                ocu = q.isNull(L("OCU_DESC")) ? q.text(L("OCCUPATION")) : q.text(L("OCU_DESC"));
            }
            const Money v1 = q.money(L("COL_VAL1"));
            out.report.add({q.value(L("DEPT_CODE")), q.value(L("EMP_NO")), q.value(L("COL_DESC1")),
                            q.value(L("COL_DESC2")), db::Value(v1), db::Value(absMoney(v1)),
                            db::Value(q.money(L("COL_VAL2"))), db::Value(q.money(L("COL_VAL3"))), db::Value(dept),
                            db::Value(ocu)});
        }
    }
    t.commit();
    return out;
}

} // namespace velto::module
