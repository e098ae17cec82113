#pragma once
// The payroll charts: payroll figures per department or per period, leave
// taken, and the head count, new hires and resignations of the month per
// department, as labelled values the chart window draws. Everything here
// only reads.

#include "platform/money.h"
#include "reports/report_params.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace velto::db {
class Database;
}

namespace velto::reports {

enum class ChartPresentation {
    PieDeptPeriod,      // "Pie Chart -Dept. by Period"
    PieDeptYear,        // "Pie Chart -Dept. by Summary (12 Mth.)"
    PieSummaryYear,     // "Pie Chart -Summary Detail ( 12 Mth.)"
    BarDeptPeriod,      // "Bar Chart -Dept. by Period"
    BarSummaryYear,     // "Bar Chart -Summary Detail (12 Mth.)"
    LineSummaryYear,    // "Line Chart -Summry Detail (12 Mth.)"
};
enum class ChartKind { Pie, Bar, Line };

struct ChartPresentationInfo {
    ChartPresentation id;
    const char* caption;
    ChartKind kind;
    bool byDepartment;  // labels are departments (else periods)
    bool rangePeriods;  // the range dialog's periods (else the whole year)
};
const QList<ChartPresentationInfo>& ChartPresentations();
const ChartPresentationInfo& PresentationInfo(ChartPresentation p);

enum class ChartAnalysis {
    GrossWages, BaseSalary, CpfWages, OvertimeHours, OvertimeAmount, ShiftAmount, SickLeave, AnnualLeave,
    Absent, AbsentAmount, NplDay, NplDayAmount, NplHour, NplHourAmount,
};
struct ChartAnalysisInfo {
    ChartAnalysis id;
    const char* caption;    // the menu item
    const char* title;      // the chart's analysis title
};
const QList<ChartAnalysisInfo>& ChartAnalyses();
const ChartAnalysisInfo& AnalysisInfo(ChartAnalysis a);

enum class HeadCountKind { HeadCount, NewHire, Resigned };
// "COMPANY HEAD COUNT ", "COMPANY NEW HIRE FOR THE MONTH", "COMPANY RESIGNED STAFF FOR THE MONTH".
QString HeadCountTitle(HeadCountKind k);

// The company name that heads the charts: PAYPARA1's COMPANY of the login
// year, empty when the year has no row.
QString ChartCompanyName(db::Database& db, const QString& loginPeriod);

// The range dialog's choices.
struct ChartRange {
    QString periodFrom, periodTo;       // "YYYYMM"
    CycleChoice cycle;                  // "Mid Month" .. "Full Month" and the two boxes
    std::array<QString, 4> cycleCodes;  // from the cycle choice; a first "F" is every run
    QString deptFrom, deptTo;           // empty from: no department condition
};

// The range's four run codes (as the report dialogs make them).
std::array<QString, 4> ChartCycleCodes(const CycleChoice& cycle);

// The period line: "For the Period of " from [" to " to] for the two
// by-period presentations, else "For Whole year(YYYY01-YYYY12)"; then "/"
// and the cycle's word.
QString BuildPeriodCaption(ChartPresentation p, const ChartRange& range);

struct ChartPoint {
    QString label;
    Money value;
};
struct ChartData {
    QStringList titleLines;     // company, analysis title, period line, query description
    QList<ChartPoint> points;
};

// A pie's small slices gathered into one slice "Other": the slices under
// `percent` per cent of the total of the positive values, when there are
// at least two of them (one small slice keeps its own label). "Other"
// comes last with their exact sum; the other slices keep their order.
constexpr int kOtherSlicePercent = 5;
QList<ChartPoint> GatherSmallSlices(const QList<ChartPoint>& points, int percent = kOtherSlicePercent);

// The bars (or line points) a page shows under "Max Bar per page": pages
// of `perPage` points in order, the last one shorter; 0 shows every point
// on one page. Pages count from 0; a page past the last is empty.
int ChartPageCount(int points, int perPage);
QList<ChartPoint> ChartPage(const QList<ChartPoint>& points, int perPage, int page);

// The figures of one analysis in one presentation, per department or per
// period, of the user's employees (leaving out those whose wages the user
// may not see).
ChartData AnalysisChart(db::Database& db, const ReportSession& session, ChartPresentation p, ChartAnalysis a,
                        const ChartRange& range);

// The head count, new hires or resignations of the login month per
// department (labels: the department's description, else its code).
ChartData HeadCountChart(db::Database& db, const ReportSession& session, HeadCountKind k, const ChartRange& range);

} // namespace velto::reports
