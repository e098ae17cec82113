#pragma once
// The overtime, shift, no-pay and rest-day checking report of one pay run:
// per employee one work row of the user's P_HIST3 for each kind that holds
// a value (OT types 1-8, OT types 9-16, shift statuses, no-pay days, hours
// and absences, rest days by status 1-8 and public holidays by status 9-16),
// then grand totals per kind and column and the count of employees.
//
// Two modes over the same rows: the quantities entered (hours, shifts,
// frequencies, leave-pay days) for "Check Data Entry", the amounts for the
// rate list. Rows with a zero amount are left out in both modes.

#include "platform/money.h"
#include "platform/report/report.h"
#include "reports/report_params.h"

#include <QString>
#include <QStringList>
#include <array>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::reports {

// The report key that shows quantities; any other key shows amounts.
inline constexpr char kCheckDataEntryKey[] = "Check Data Entry";
inline constexpr char kCheckRateKey[] = "Check Rate";

struct OtShiftCheckParams {
    QString reportKey = QString::fromLatin1(kCheckDataEntryKey);
    QString period;                 // "YYYYMM": the main window's period
    QString cycleCode = QStringLiteral("E");
    QString cycleText = QStringLiteral("END Month");   // the dialog's item as shown
    bool ot = true, shift = true, npl = true, restDay = true;
    // Grouping code categories: "COM", "DEP", "CST", "SEC", "CAT", "DIV" or "NA".
    QString group1 = QStringLiteral("DEP");
    QString group2 = QStringLiteral("CST");
    bool newPage1 = false, newPage2 = false;
    bool orderByName = false;       // "NAME" instead of "EMPLOYEE#"

    bool quantityMode() const { return reportKey == QLatin1String(kCheckDataEntryKey); }
};

// The kinds of work row, in their order within an employee.
enum class CheckKind { Ot = 0, Aot, Shift, Npl, RestDay, Holiday };
inline constexpr int kCheckKinds = 6;

struct OtShiftCheckTotals {
    // Per kind, columns 1 to 11 (index 0 unused).
    std::array<std::array<Money, 12>, kCheckKinds> columns{};
    // The rest-day allowance columns 9 and 10.
    Money allowance1, allowance2;
    int employees = 0;
    const std::array<Money, 12>& of(CheckKind k) const { return columns[size_t(k)]; }
};

struct OtShiftCheckResult {
    bool otFound = false, shiftFound = false, nplRun = false, restDayRun = false;
    bool stopped = false;           // the user stopped: the rows so far stand
    OtShiftCheckTotals totals;
    std::array<QString, 17> otHeadings;     // 1..16
    std::array<QString, 11> shiftHeadings;  // 1..10
    QString allowanceCode1, allowanceCode2; // PAYPARA TRANS_CODE1 and 2
};

// "OT/SHIFT/NPL/RD&PH/ABSENT " and the other prefixes by the kinds found.
QString OtShiftTitlePrefix(bool ot, bool shift, bool npl, bool restDay);
// The prefix and the mode's title text with the period and the cycle item.
QString OtShiftTitle(const OtShiftCheckParams& p, const OtShiftCheckResult& r);

class OtShiftCheckReport {
public:
    OtShiftCheckReport(db::Database& db, const ReportSession& session, OtShiftCheckParams params,
                       ui::Progress& progress);

    // Rebuilds the user's rows from the pay run's detail tables (one
    // transaction), then reads them back for the totals.
    OtShiftCheckResult build();
    // The laid-out rows of the last build, with its headings and totals.
    report::PreparedReport prepare(const OtShiftCheckResult& result) const;

private:
    db::Database& db_;
    const ReportSession& session_;
    OtShiftCheckParams p_;
    ui::Progress& progress_;
};

} // namespace velto::reports
