/*
 * Turns a chart choice and a range into one grouped SQL query and returns its rows as labelled
 * points under four title lines. Analyses take their table and sum, or a leave code, from a fixed
 * mapping, while head counts read the employee table directly. Both paths share the department
 * filter and the row reader, which relies on each query naming its columns LABEL and VALUE.
 * Gathering small slices and cutting pages are separate steps on finished points, so neither
 * touches the database. Apart from two constant lists, nothing is kept between calls.
 */
#include "reports/charts/payroll_charts.h"

#include "common/sql/employee_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "reports/employee/employee_report_common.h"
#include "reports/report_titles.h"

#include <algorithm>

namespace velto::reports {

namespace {
// Reads the literal as Latin-1, so the SQL and titles passed here must stay within that character
// set.
QString q(const char* s) { return QString::fromLatin1(s); }

// Where an analysis reads its figure: the table and the summed expression,
// or the leave code whose days and hours it counts.
struct Source {
    // Either table and sum are set or leaveCode is, never both; AnalysisChart picks its query by
    // testing leaveCode. A table named here is queried under the alias T, which the sum must use
    // too, and needs the columns EMPCODE, PERIOD and CYCLE.
    const char* table;
    const char* sum;
    const char* leaveCode;
};
Source SourceOf(ChartAnalysis a)
{
    switch (a) {
    case ChartAnalysis::GrossWages: return {"P_HTRX", "SUM(T.GROSS_WAGE)", nullptr};
    case ChartAnalysis::BaseSalary: return {"P_HTRX", "SUM(T.BASIC)", nullptr};
    case ChartAnalysis::CpfWages: return {"P_HTRX", "SUM(T.CPF_WAGE)", nullptr};
    case ChartAnalysis::OvertimeHours: return {"P_DTRXOT", "SUM(T.OTHRS)", nullptr};
    case ChartAnalysis::OvertimeAmount: return {"P_HTRX", "SUM(T.OTAMT)", nullptr};
    case ChartAnalysis::ShiftAmount: return {"P_HTRX", "SUM(T.SHIFTAMT)", nullptr};
    case ChartAnalysis::SickLeave: return {nullptr, nullptr, "SICK"};
    case ChartAnalysis::AnnualLeave: return {nullptr, nullptr, "ANNU"};
    case ChartAnalysis::Absent: return {nullptr, nullptr, "ABSENT"};
    // The absence and no-pay rows hold their amounts as deductions (negative).
    case ChartAnalysis::AbsentAmount: return {"P_DTRXAS", "SUM(T.AMOUNT) * -1", nullptr};
    case ChartAnalysis::NplDay: return {nullptr, nullptr, "NPL"};
    case ChartAnalysis::NplDayAmount: return {"P_DTRXND", "SUM(T.AMOUNT) * -1", nullptr};
    case ChartAnalysis::NplHour: return {nullptr, nullptr, "NPLHOUR"};
    case ChartAnalysis::NplHourAmount: return {"P_DTRXNH", "SUM(T.AMOUNT) * -1", nullptr};
    }
    // Reached only by a value outside the enumerators listed above; it then reads gross wages, in
    // line with the fallback of AnalysisInfo.
    return {"P_HTRX", "SUM(T.GROSS_WAGE)", nullptr};
}

// Adds nothing when deptFrom is empty, which means all departments. The text starts with AND and
// names EMPLOYEE in full, so the filter must already have a WHERE clause and use that table
// without an alias. Both ends are inclusive: the same code in both selects one department.
void appendDepartmentRange(common::SqlFilter& f, const ChartRange& range)
{
    if (range.deptFrom.isEmpty())
        return;
    f.appendText(q(" AND EMPLOYEE.DEPARTMENT_CODE >= "));
    f.sql += f.addParam(range.deptFrom);
    f.appendText(q(" AND EMPLOYEE.DEPARTMENT_CODE <= "));
    f.sql += f.addParam(range.deptTo);
}

// Keeps the order of the query's ORDER BY, one point per row. Values are read as money even when
// they are hours, days or counts, so all charts share one point type. No rows give an empty list.
QList<ChartPoint> readPoints(db::Database& db, const common::SqlFilter& f)
{
    db::Query rows(db);
    f.applyTo(rows);
    QList<ChartPoint> out;
    for (rows.open(); !rows.eof(); rows.next())
        out.append({rows.text(q("LABEL")), rows.money(q("VALUE"))});
    return out;
}
} // namespace

// Built on the first call and kept for the life of the program, so references to its entries stay
// valid.
const QList<ChartPresentationInfo>& ChartPresentations()
{
    static const QList<ChartPresentationInfo> list = {
        {ChartPresentation::PieDeptPeriod, "Pie Chart -Dept. by Period", ChartKind::Pie, true, true},
        {ChartPresentation::PieDeptYear, "Pie Chart -Dept. by Summary (12 Mth.)", ChartKind::Pie, true, false},
        {ChartPresentation::PieSummaryYear, "Pie Chart -Summary Detail ( 12 Mth.)", ChartKind::Pie, false, false},
        {ChartPresentation::BarDeptPeriod, "Bar Chart -Dept. by Period", ChartKind::Bar, true, true},
        {ChartPresentation::BarSummaryYear, "Bar Chart -Summary Detail (12 Mth.)", ChartKind::Bar, false, false},
        {ChartPresentation::LineSummaryYear, "Line Chart -Summry Detail (12 Mth.)", ChartKind::Line, false, false},
    };
    return list;
}

// byDepartment of the entry selects the grouping column, and rangePeriods selects between the
// chosen periods and a whole year. An unlisted value gets the first entry.
const ChartPresentationInfo& PresentationInfo(ChartPresentation p)
{
    for (const auto& i : ChartPresentations())
        if (i.id == p)
            return i;
    return ChartPresentations().first();
}

const QList<ChartAnalysisInfo>& ChartAnalyses()
{
    static const QList<ChartAnalysisInfo> list = {
        {ChartAnalysis::GrossWages, "Gross Wages Analysis", "Gross Wages Analysis"},
        {ChartAnalysis::BaseSalary, "Base Salary analysis", "Base Salary Analysis"},
        {ChartAnalysis::CpfWages, "CPF Wages analysis", "CPF Wages Analysis"},
        {ChartAnalysis::OvertimeHours, "Overtimes Hours Analysis", "Overtimes Hours Analysis"},
        {ChartAnalysis::OvertimeAmount, "OT in Amounts Analysis", "OT in Amounts Analysis"},
        {ChartAnalysis::ShiftAmount, "Shift Amounts Analysis", "Shift Amounts Analysis"},
        {ChartAnalysis::SickLeave, "Sick Leaves Taken Analysis", "Sick Leaves Taken Analysis"},
        {ChartAnalysis::AnnualLeave, "Annual Leaves Taken Analysis", "Annual Leaves Taken Analysis"},
        {ChartAnalysis::Absent, "Absent Analysis", "Absent Analysis"},
        {ChartAnalysis::AbsentAmount, "Absent Amount Analysis", "Absent Amount Analysis"},
        {ChartAnalysis::NplDay, "NPL-Day Analysis", "NPL-Day Analysis"},
        {ChartAnalysis::NplDayAmount, "NPL-Day Amount Analysis", "NPL-Day Amount Analysis"},
        {ChartAnalysis::NplHour, "NPL-Hour Analysis", "NPL-Hour Analysis"},
        {ChartAnalysis::NplHourAmount, "NPL-Hour Amount Analysis", "NPL-Hour Amount Analysis"},
    };
    return list;
}

// A new analysis needs an entry here as well as a case in SourceOf; without the entry its figures
// would appear under the gross wages title.
const ChartAnalysisInfo& AnalysisInfo(ChartAnalysis a)
{
    for (const auto& i : ChartAnalyses())
        if (i.id == a)
            return i;
    return ChartAnalyses().first();
}

QString HeadCountTitle(HeadCountKind k)
{
    switch (k) {
    case HeadCountKind::HeadCount: return q("COMPANY HEAD COUNT ");
    case HeadCountKind::NewHire: return q("COMPANY NEW HIRE FOR THE MONTH");
    case HeadCountKind::Resigned: return q("COMPANY RESIGNED STAFF FOR THE MONTH");
    }
    return {};
}

// Splits the code string into one character per element. A string shorter than four leaves the
// remaining elements empty, since mid() past the end gives an empty string.
std::array<QString, 4> ChartCycleCodes(const CycleChoice& cycle)
{
    const QString codes = CycleCodesFromSelection(cycle);
    std::array<QString, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = codes.mid(i, 1);
    return out;
}

QList<ChartPoint> GatherSmallSlices(const QList<ChartPoint>& points, int percent)
{
    // Only positive values make up the total, so a negative amount cannot shrink it and distort
    // the shares.
    Money total;
    for (const ChartPoint& p : points)
        if (p.value > Money())
            total += p.value;
    if (total <= Money())
        return points;
    // value / total < percent / 100, in whole units of the amounts.
    const auto small = [&](const ChartPoint& p) {
        // Zero and negative points are never small and pass through unchanged. With percent 5 and
        // a total of 100, a value of 3 is small (300 < 500), while exactly 5 is not (500 < 500
        // fails).
        return p.value > Money() && p.value.raw() * 100 < total.raw() * percent;
    };
    const qsizetype smallCount = std::count_if(points.cbegin(), points.cend(), small);
    // A single small slice keeps its own label, as replacing it with "Other" would hide the name
    // without saving a slice.
    if (smallCount < 2)
        return points;
    QList<ChartPoint> out;
    ChartPoint other{QStringLiteral("Other"), Money()};
    for (const ChartPoint& p : points) {
        if (small(p))
            other.value += p.value;
        else
            out.append(p);
    }
    // The gathered slice goes last and the others keep their order: 50, 30, 15, 3, 2 at 5 percent
    // becomes 50, 30, 15 and Other 5.
    out.append(other);
    return out;
}

// Rounds up, so 25 points at 10 per page give (25 + 9) / 10 = 3 pages. No points, or no page
// limit, still counts as one page.
int ChartPageCount(int points, int perPage)
{
    if (perPage <= 0 || points <= 0)
        return 1;
    return (points + perPage - 1) / perPage;
}

QList<ChartPoint> ChartPage(const QList<ChartPoint>& points, int perPage, int page)
{
    if (perPage <= 0)
        return page == 0 ? points : QList<ChartPoint>();
    // The product is formed in qsizetype so that a large page number cannot overflow int. With 25
    // points at 10 per page, page 2 starts at 20 and holds the last five, while page 3 starts at
    // 30 and is empty.
    if (page < 0 || qsizetype(page) * perPage >= points.size())
        return {};
    return points.mid(qsizetype(page) * perPage, perPage);
}

// Periods are text of the form YYYYMM. A range of 202403 to 202405 with index 1 and special set
// gives "For the Period of 202403 to 202405/END include Special"; a whole-year chart gives "For
// Whole year(202401-202412)/" before the cycle words.
QString BuildPeriodCaption(ChartPresentation p, const ChartRange& range)
{
    QString line;
    if (PresentationInfo(p).rangePeriods) {
        line = q("For the Period of ") + range.periodFrom;
        if (range.periodTo != range.periodFrom)
            line += q(" to ") + range.periodTo;
    } else {
        const QString year = range.periodFrom.left(4);
        line = q("For Whole year(") + year + q("01-") + year + q("12)");
    }
    line += q("/");
    // The special and bonus flags only show for index 0 and 1, the other choices being complete in
    // one word.
    switch (range.cycle.index) {
    case 0:
    case 1:
        line += range.cycle.index == 0 ? q("MID ") : q("END ");
        if (range.cycle.special)
            line += q("include Special");
        if (range.cycle.bonus)
            line += q("/Bonus");
        break;
    case 2: line += q("SPECIAL "); break;
    case 3: line += q("BONUS "); break;
    case 4: line += q("FULL "); break;
    default: break;
    }
    return line;
}

ChartData AnalysisChart(db::Database& db, const ReportSession& session, ChartPresentation p, ChartAnalysis a,
                        const ChartRange& range)
{
    const ChartPresentationInfo& info = PresentationInfo(p);
    QString from = range.periodFrom, to = range.periodTo;
    // Whole-year charts take the year from periodFrom alone and ignore periodTo: 202403 becomes
    // 202401 to 202412. Comparing such periods as text also puts them in date order.
    if (!info.rangePeriods) {
        from = range.periodFrom.left(4) + q("01");
        to = range.periodFrom.left(4) + q("12");
    }
    const Source src = SourceOf(a);
    common::SqlFilter f;
    if (src.leaveCode) {
        // An empty HOUR counts as none: summed as 0, never written back.
        const QString label = info.byDepartment ? q("EMPLOYEE.DEPARTMENT_CODE") : q("L.PERIOD");
        // Without COALESCE, a group whose HOUR is null in every row would have a null hour sum,
        // and adding that would lose its days too. The label is one of two fixed column names, so
        // it can be joined into the text; the chosen values go in as parameters.
        f = common::SqlFilter::constant(q("SELECT ") + label + q(" AS LABEL, SUM(L.DAY) + SUM(COALESCE(L.HOUR, 0)) AS VALUE "
                                                                  "FROM EMPLOYEE, LEAV_TRX L, EMPSERV WHERE L.EMPCODE = EMPLOYEE.EMP_NO "
                                                                  "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND L.LEAVE_CODE = "));
        f.sql += f.addParam(QString::fromLatin1(src.leaveCode));
        f.appendText(q(" AND L.PERIOD >= "));
        f.sql += f.addParam(from);
        f.appendText(q(" AND L.PERIOD <= "));
        f.sql += f.addParam(to);
        appendDepartmentRange(f, range);
        // Limits the figures to employees tied to this user through EMPSERV. The sums count on one
        // such row per user and employee, as a second would double the amounts.
        f.appendText(q(" AND EMPSERV.USERID = "));
        f.sql += f.addParam(session.user.userId);
        f.appendText(q(" "));
        f.append(EmployeeReportConditions(session));
        f.append(common::HideWageFilter(session.user.hideWage, session.filters.hideWageCondition));
        f.appendText(q(" GROUP BY ") + label + q(" ORDER BY ") + label);
    } else {
        const QString label = info.byDepartment ? q("EMPLOYEE.DEPARTMENT_CODE") : q("T.PERIOD");
        f = common::SqlFilter::constant(q("SELECT ") + label + q(" AS LABEL, ") + QString::fromLatin1(src.sum)
                                        + q(" AS VALUE FROM ") + QString::fromLatin1(src.table)
                                        + q(" T, EMPLOYEE, EMPSERV WHERE T.EMPCODE = EMPLOYEE.EMP_NO "
                                            "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND T.PERIOD >= "));
        f.sql += f.addParam(from);
        f.appendText(q(" AND T.PERIOD <= "));
        f.sql += f.addParam(to);
        // A first code of "F" means every cycle, so no condition is written. Otherwise all four
        // codes go into the list, where a repeated code changes nothing.
        if (range.cycleCodes[0] != QLatin1String("F")) {
            f.appendText(q(" AND T.CYCLE IN ("));
            for (int i = 0; i < 4; ++i)
                f.appendText((i ? q(", ") : QString()) + f.addParam(range.cycleCodes[i]));
            f.appendText(q(")"));
        }
        appendDepartmentRange(f, range);
        f.appendText(q(" AND EMPSERV.USERID = "));
        f.sql += f.addParam(session.user.userId);
        f.appendText(q(" "));
        f.append(EmployeeReportConditions(session));
        f.append(common::HideWageFilter(session.user.hideWage, session.filters.hideWageCondition));
        f.appendText(q(" GROUP BY ") + label + q(" ORDER BY ") + label);
    }
    ChartData data;
    // The caption is built from a copy holding the periods really queried, leaving the caller's
    // range as it was.
    ChartRange shown = range;
    shown.periodFrom = from;
    shown.periodTo = to;
    data.titleLines = {session.companyHeading, q(AnalysisInfo(a).title), BuildPeriodCaption(p, shown),
                       session.queryDescription};
    data.points = readPoints(db, f);
    return data;
}

ChartData HeadCountChart(db::Database& db, const ReportSession& session, HeadCountKind k, const ChartRange& range)
{
    const QString period = session.period.editPeriod;
    const QDate date1(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    // Going one month on and one day back finds the last day whatever the month length: 202402
    // gives 1 February and 29 February 2024.
    const QDate date2 = date1.addMonths(1).addDays(-1);
    common::SqlFilter f = common::SqlFilter::constant(q(
        "SELECT EMPLOYEE.DEPARTMENT_CODE AS LABEL, COUNT(*) AS VALUE FROM EMPLOYEE, EMPSERV "
        "WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = "));
    f.sql += f.addParam(session.user.userId);
    switch (k) {
    // Counts staff with no termination date or one on or after the first of the month, so someone
    // leaving on the 10th is in both this count and the resigned one.
    case HeadCountKind::HeadCount:
        f.appendText(q(" AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= "));
        f.sql += f.addParam(date1);
        f.appendText(q(")"));
        break;
    case HeadCountKind::NewHire:
        f.appendText(q(" AND EMPLOYEE.HIRED_DATE >= "));
        f.sql += f.addParam(date1);
        f.appendText(q(" AND EMPLOYEE.HIRED_DATE <= "));
        f.sql += f.addParam(date2);
        break;
    case HeadCountKind::Resigned:
        f.appendText(q(" AND EMPLOYEE.TERMINATION_DATE >= "));
        f.sql += f.addParam(date1);
        f.appendText(q(" AND EMPLOYEE.TERMINATION_DATE <= "));
        f.sql += f.addParam(date2);
        break;
    }
    appendDepartmentRange(f, range);
    f.appendText(q(" GROUP BY EMPLOYEE.DEPARTMENT_CODE ORDER BY EMPLOYEE.DEPARTMENT_CODE"));
    const CodeTexts codes(db);
    ChartData data;
    data.titleLines = {session.companyHeading, HeadCountTitle(k), BuildPeriodCaption(ChartPresentation::BarDeptPeriod, range),
                       session.queryDescription};
    data.points = readPoints(db, f);
    // Labels are replaced after the read, so the points stay in department code order rather than
    // in order of the shown text.
    for (ChartPoint& pt : data.points)
        pt.label = codes.descOrCode(q("DEP"), pt.label);
    return data;
}

// Only the year part of the period is matched, 202403 looking up 2024. The brackets make the
// database read YEAR as a column name and not as the function.
QString ChartCompanyName(db::Database& db, const QString& loginPeriod)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COMPANY FROM PAYPARA1 WHERE [YEAR] = :Y"),
                             {{QStringLiteral("Y"), loginPeriod.left(4)}})
        .asString();
}

} // namespace velto::reports
