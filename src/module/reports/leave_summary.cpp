/*
 * Produces the leave report in two stages: one line of figures per employee, then a banded report
 * over those lines. Four grouped queries collect leave, NPL, hours and absence per employee and
 * period from the first month of the year to the current one. The employee query then drives the
 * loop, and each employee's figures are folded into a current and a year-to-date amount. The
 * report stage relies on the lines arriving sorted by department and category, and on one fixed
 * order of the fourteen number columns.
 */
#include "module/reports/leave_summary.h"

#include "common/values/format.h"
#include "module/library_employees.h"
#include "module/library_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>

namespace velto::module {

namespace {

// Unlike QStringLiteral this also takes a char pointer held in a variable, as the field and
// heading tables need.
QString L(const char* s) { return QString::fromLatin1(s); }

// Per employee, per period, the figures of one source.
using PeriodSums = QHash<QString, QHash<QString, QList<Money>>>;

// Each query must select EMPCODE and PERIOD first and then exactly the given number of sums, and
// must use both parameters P1 and P2.
PeriodSums readSums(db::Database& db, const QString& sql, int columns, const QString& first, const QString& current)
{
    PeriodSums out;
    db::Query q(db, sql);
    q.bind(L("P1"), first).bind(L("P2"), current);
    for (q.open(); !q.eof(); q.next()) {
        QList<Money>& v = out[q.text(L("EMPCODE"))][q.text(L("PERIOD"))];
        v.resize(columns);
        // The sums start at result column 2, after EMPCODE and PERIOD, so figure 0 is read from
        // column 2 and figure 1 from column 3.
        for (int i = 0; i < columns; ++i)
            v[i] += q.value(i + 2).asMoney();
    }
    return out;
}

// The year so far and the current period of one figure of a source.
void walk(const PeriodSums& sums, const QString& emp, const QString& current, int column, Money& ytd, Money& cur)
{
    // Both results are reset first, so an employee without rows in this source gets zero for each.
    // With January 1.00, February 0.50 and February current, ytd becomes 1.50 and cur 0.50. No
    // period is filtered out here; the limits of the query keep later months out of the total.
    ytd = cur = Money();
    const auto it = sums.constFind(emp);
    if (it == sums.constEnd())
        return;
    for (auto p = it->constBegin(); p != it->constEnd(); ++p) {
        ytd += p.value().value(column);
        if (p.key() == current)
            cur = p.value().value(column);
    }
}

// Code "A1" described as "Stores" becomes "A1 ( Stores )"; a code without an entry is shown bare.
QString describe(const QHash<QString, QString>& codes, const QString& code)
{
    const auto it = codes.constFind(code);
    return it == codes.constEnd() ? code : code + L(" ( ") + *it + L(" )");
}

// Maps the codes of one category to their descriptions. If a code occurs twice, the row read last
// wins.
QHash<QString, QString> codes(db::Database& db, const char* category)
{
    QHash<QString, QString> out;
    db::Query q(db, L("SELECT CODE, [DESC] AS DESCR FROM CODE WHERE CATEGORY = :C"));
    q.bind(L("C"), L(category));
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(L("CODE")), q.text(L("DESCR")));
    return out;
}

// This order is shared by the values added to each report row, the column headings and the printed
// positions. A change here has to be made in all of them, or figures appear under the wrong
// heading.
const char* const kNumberFields[14] = {"CURANLV", "YTDANLV", "ANNL_LVE_ENTITLE", "ANLVBAL", "CURSICK",
                                       "YTDSICK", "SICK_LVE_ENTITLE", "SICKBAL", "CURNPL", "YTDNPL",
                                       "CURHR", "YTDHR", "CURABS", "YTDABS"};

} // namespace

QList<LeaveSummaryLine> LeaveSummaryLines(db::Database& db, const LeaveSummaryParams& p)
{
    const QString current = PeriodText(p.year, p.month);
    // The queries compare periods with >= and <=, so the period text has to sort in date order
    // within the year.
    const QString first = PeriodText(p.year, 1);
    // Figure 0 is sick leave and figure 1 annual leave; the walk calls below pick them by these
    // positions.
    const PeriodSums pay = readSums(db, L("SELECT EMPCODE, PERIOD, SUM(SICKLV_CUR), SUM(ANLV_CUR) FROM P_HTRX "
                                          "WHERE PERIOD >= :P1 AND PERIOD <= :P2 GROUP BY EMPCODE, PERIOD"),
                                    2, first, current);
    // The table name is pasted into the SQL, since a table cannot be a bound parameter; the
    // callers pass literals only. The periods are bound.
    auto frequency = [&](const char* table) {
        return readSums(db, L("SELECT EMPCODE, PERIOD, SUM(FREQUENCY) FROM ") + L(table)
                                + L(" WHERE PERIOD >= :P1 AND PERIOD <= :P2 GROUP BY EMPCODE, PERIOD"),
                        1, first, current);
    };
    const PeriodSums npl = frequency("P_DTRXND");
    const PeriodSums hours = frequency("P_DTRXNH");
    const PeriodSums absence = frequency("P_DTRXAS");
    const QHash<QString, QString> departments = codes(db, "DEP");
    const QHash<QString, QString> categories = codes(db, "CAT");

    // The join limits the list to employees with an EMPSERV row for this user. PAY_GROUP,
    // HIRED_DATE and LAST_PAYMENT_DATE are not read in this function, but the whole row goes to
    // isInYear.
    QString sql = L("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.CATEGORY_CODE, "
                    "EMPLOYEE.ANNL_LVE_ENTITLE, EMPLOYEE.SICK_LVE_ENTITLE, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, "
                    "EMPLOYEE.LAST_PAYMENT_DATE FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                    "WHERE EMPSERV.USERID = :USERID");
    // The flag "T" as the program writes it; the host's condition texts are
    // not SQL this library may paste.
    const QString hide = HideWageClause(p.hideWageFlag, QString());
    // The clause lands between the WHERE condition and ORDER BY, so it has to be a continuation of
    // that condition.
    if (!hide.isEmpty())
        sql += QLatin1Char(' ') + hide;
    // The report's groups follow this order: department outside, category inside. Unsorted rows
    // would split a group into several.
    sql += L(" ORDER BY EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.CATEGORY_CODE, EMPLOYEE.EMP_NO");
    db::Query q(db, sql);
    q.bind(L("USERID"), p.userId);
    const LibraryEmployees year(db, QString::number(p.year));
    QList<LeaveSummaryLine> out;
    for (q.open(); !q.eof(); q.next()) {
        if (!year.isInYear(q))
            continue;
        LeaveSummaryLine l;
        l.empNo = q.text(L("EMP_NO"));
        l.name = q.text(L("EMP_NAME"));
        l.department = describe(departments, q.text(L("DEPARTMENT_CODE")));
        l.category = describe(categories, q.text(L("CATEGORY_CODE")));
        l.annualEntitlement = Money::fromDouble(q.dbl(L("ANNL_LVE_ENTITLE")));
        l.sickEntitlement = Money::fromDouble(q.dbl(L("SICK_LVE_ENTITLE")));
        walk(pay, l.empNo, current, 0, l.ytdSick, l.curSick);
        walk(pay, l.empNo, current, 1, l.ytdAnnual, l.curAnnual);
        // Entitlement less the year so far: 14.00 with 5.50 taken leaves 8.50. Nothing stops at
        // zero, so leave taken beyond the entitlement gives a negative balance.
        l.annualBalance = l.annualEntitlement - l.ytdAnnual;
        l.sickBalance = l.sickEntitlement - l.ytdSick;
        walk(npl, l.empNo, current, 0, l.ytdNpl, l.curNpl);
        walk(hours, l.empNo, current, 0, l.ytdHours, l.curHours);
        walk(absence, l.empNo, current, 0, l.ytdAbsence, l.curAbsence);
        out.append(l);
    }
    return out;
}

report::PreparedReport LeaveSummaryReport(db::Database& db, const LeaveSummaryParams& p)
{
    using namespace report;
    QStringList fields{L("DEPT"), L("CAT"), L("EMP_NO"), L("EMP_NAME")};
    for (const char* f : kNumberFields)
        fields << L(f);
    PreparedReport out(Report(), fields);
    // Values are matched to fields by position: four texts, then fourteen numbers in the order of
    // kNumberFields.
    for (const LeaveSummaryLine& l : LeaveSummaryLines(db, p))
        out.add({l.department, l.category, l.empNo, l.name, l.curAnnual, l.ytdAnnual, l.annualEntitlement,
                 l.annualBalance, l.curSick, l.ytdSick, l.sickEntitlement, l.sickBalance, l.curNpl, l.ytdNpl,
                 l.curHours, l.ytdHours, l.curAbsence, l.ytdAbsence});

    Report& r = out.report;
    r.name = L("Leave Report");
    r.caption = L("Leave Report");
    r.page.orientation = Orientation::Portrait;
    r.printedAt = p.printedAt;
    // Texts and values without a format are printed plainly; the rest are formatted as money. The
    // function captures nothing, so it can outlive this call along with the report.
    r.formatter = [](const db::Value& v, const QString& format) {
        if (format.isEmpty() || v.kind() == db::Value::Kind::Text)
            return plainText(v, format);
        return common::formatMoney(format, v.asMoney());
    };
    const QString numbers = L("0.00;-0.00");
    Band& h = r.pageHeader;
    h.text(L("ANNUAL/SICK/NPL/ABSENT LEAVE REPORT "), {0, 0, 190, 6}, Align::Centre).name = L("title");
    h.text(p.companyHeading, {0, 6, 190, 6}, Align::Centre).name = L("company");
    h.text(L("QUERY ") + p.queryTitle, {0, 12, 120, 5}).name = L("query");
    h.text(L("Page"), {150, 12, 15, 5});
    h.add(ElementKind::PageNumber, {165, 12, 25, 5}).name = L("page");
    h.text(L("Date"), {150, 17, 15, 5});
    h.add(ElementKind::PrintDate, {165, 17, 25, 5}).format = L("dd/MM/yyyy");
    h.text(L("Userid"), {150, 22, 15, 5});
    h.text(p.userId, {165, 22, 25, 5}).name = L("userId");
    h.text(L("Department"), {0, 17, 25, 5});
    h.add(ElementKind::Computed, {25, 17, 120, 5}).name = L("currentDept");
    // Has to follow the add directly, as last() is the element just added. A row without DEPT
    // gives an empty text.
    h.elements.last().compute = [](const Row& row) {
        return row.has(L("DEPT")) ? row.value(L("DEPT")).asString() : QString();
    };
    // The employee number takes the first 22 units and fourteen columns of 12 follow, ending at 22
    // + 14 * 12 = 190, the full width of the band. Column 4, the first of sick leave, starts at
    // 70. The group headings span 4, 4 and 6 columns.
    const double x0 = 22, w = 12;
    auto xOf = [&](int i) { return x0 + i * w; };
    h.text(L("--------------ANNUAL LEAVE---------------"), {xOf(0), 28, 4 * w, 4}, Align::Centre);
    h.text(L("--------------SICK LEAVE----------------"), {xOf(4), 28, 4 * w, 4}, Align::Centre);
    h.text(L("------------------------NPL/ABS LEAVE-----------------------"), {xOf(8), 28, 6 * w, 4}, Align::Centre);
    const char* const heads[14] = {"CUR ", "Y.T.D", "ENTITL", "BAL", "CUR ", "Y.T.D", "ENTITL",
                                   "BAL", "(M) NPL", "(Y) NPL", "(M) HR", "(Y) HR  ", "(M) ABS", "(Y) ABS"};
    for (int i = 0; i < 14; ++i)
        h.text(L(heads[i]), {xOf(i), 32, w, 4}, Align::Right);
    h.height = 38;
    h.add(ElementKind::Line, {0, 37, 190, 0});

    r.detail.height = 10;
    r.detail.field(L("EMP_NAME"), {0, 0, 120, 5}).name = L("EMP_NAME");
    r.detail.field(L("EMP_NO"), {0, 5, x0, 5}).name = L("EMP_NO");
    // Adds the fourteen figures to a band at height y. Scope 99 is a marker of this function
    // alone: it prints the row's own value and is not stored. Any other scope makes each element a
    // sum over that scope. The prefix keeps element names distinct between bands.
    auto numberRow = [&](Band& b, int scope, const QString& prefix, double y) {
        for (int i = 0; i < 14; ++i) {
            Element& e = b.add(scope == 99 ? ElementKind::Field : ElementKind::Sum, {xOf(i), y, w, 5});
            e.field = L(kNumberFields[i]);
            e.format = numbers;
            e.align = Align::Right;
            if (scope != 99)
                e.scope = scope;
            e.name = prefix + L(kNumberFields[i]);
        }
    };
    numberRow(r.detail, 99, QString(), 5);

    Group dept;
    dept.field = L("DEPT");
    dept.header.height = 6;
    dept.header.text(L("Department"), {0, 0, 25, 5});
    dept.header.field(L("DEPT"), {25, 0, 120, 5}).name = L("deptHead");
    dept.footer.height = 7;
    // Set n up completely before numberRow adds to the same footer, since a growing element list
    // may move what n refers to.
    Element& n = dept.footer.add(ElementKind::Count, {0, 0, x0, 5});
    // A count of 12 prints as "(12 Empl)".
    n.getText = [](const Row&, const QString& t) { return L("(") + t + L(" Empl)"); };
    n.name = L("deptCount");
    numberRow(dept.footer, Element::kOwnGroup, L("dept_"), 0);
    Group cat;
    cat.field = L("CAT");
    cat.header.height = 6;
    cat.header.text(L("Category"), {5, 0, 25, 5});
    cat.header.field(L("CAT"), {30, 0, 120, 5}).name = L("catHead");
    cat.footer.height = 7;
    numberRow(cat.footer, Element::kOwnGroup, L("cat_"), 0);
    // Both groups are appended once complete, the department first as the outer one, to match the
    // sort order of the lines.
    r.groups << dept << cat;

    r.summary.height = 12;
    r.summary.text(L("Grand Total"), {0, 0, x0, 5});
    // Scope -1 is used for the sums here and the employee count below, the report's grand totals.
    numberRow(r.summary, -1, L("grand_"), 0);
    Element& total = r.summary.add(ElementKind::Count, {0, 6, 60, 5});
    total.scope = -1;
    total.getText = [](const Row&, const QString& t) { return L("(Total Emp ") + t + L(")"); };
    total.name = L("totalCount");
    return out;
}

} // namespace velto::module
