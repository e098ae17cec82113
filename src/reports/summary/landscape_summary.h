#pragma once
// The landscape payroll summary: for the login period and the chosen runs,
// one block per employee with eighteen pay columns (basic pay through SDF),
// grouped on up to two organisation levels, with group and grand totals,
// in the detail layout (FORMAT1, two lines an employee) or the summary
// layout (FORMAT2, one line). The pay-record sums are the registers' own
// PayAmounts; the allowance split (CPF and non-CPF allowances and
// deductions, bonus, statutory funds) is computed per employee from the
// pay items.

#include "reports/register_totals.h"
#include "reports/report_params.h"
#include "reports/run_codes.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <array>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::reports {

class AllowanceCodes;

struct LandscapeSummaryOptions {
    QString period;                         // the login period "YYYYMM"
    CycleChoice cycle;                      // "Select Pay Cycle" with "Included Special" and "Included Bonus"
    // EMPSERV columns of the two levels ("CATEGORY", "DEPARTMENT",
    // "COST_CENTRE", "COMPANY", "SECTION", "DIVISION", "OCCUPATION",
    // "JOB_GRADE") or "NA"; the order within: "EMP_NAME" or "EMP_NO".
    QString group1 = QStringLiteral("CATEGORY"), group2 = QStringLiteral("DEPARTMENT"), order = QStringLiteral("EMP_NAME");
    QString caption1 = QStringLiteral("Category"), caption2 = QStringLiteral("Department");
    bool newPage1 = false, newPage2 = false;
    QString format = QStringLiteral("F1");  // "F1" detail, "F2" summary
    bool calculatedGross = true;            // "Print Calculated Gross Wage?"
    bool newPageCompanyTotal = false;       // "New Page for Company Total?"
    bool excludeZero = false;               // "Exclude Zero payment?"
    bool includeNonPayroll = false;         // "Include Non Payroll items?"
    // The spreadsheet's own: "Print By" (0 "By Employee" .. 5 "By Job
    // Grade Code") and "Print Grand Total?".
    int printBy = 0;
    bool grandTotal = false;
};

// The four run codes of the choice: the summary's own table, then a ticked
// special box puts "S" in the third place and a ticked bonus box "B".
RunCodes LandscapeSummaryRunCodes(const CycleChoice& cycle);

// "Mid Month(include Special Run)" and the like, for the "Month:" line.
QString LandscapeMonthCaption(const CycleChoice& cycle);

struct SummaryItem {
    QString code;
    Money amount;
};

// One employee of the summary.
struct LandscapeSummaryRow {
    QString empNo, empName;
    // DEPARTMENT, COST_CENTRE, COMPANY, SECTION, DIVISION, CATEGORY,
    // OCCUPATION, JOB_GRADE codes of the employee's service row.
    QHash<QString, QString> codes;
    PayAmounts pay;                         // sums of the pay records
    Money cpfOwWage, actualAwPaid;          // YTDEMPL
    // Calculated.
    Money bonus, allowanceCpf, deductionCpf, allowanceNcpf, deductionNcpf, statDed, totalCpf, cpfWage, calcGross;
};

// The calculated columns of a row from its pay items: the CPF and non-CPF
// allowance and deduction sums (codes with an allowance row of the year,
// non-payroll items only when asked, never "BONU..." codes), BONUS, the
// statutory funds, total CPF, the capped CPF wage and the gross.
void ComputeSummaryColumns(LandscapeSummaryRow& row, const QList<SummaryItem>& items, const AllowanceCodes& codes,
                           bool includeNonPayroll, bool calculatedGross, const QString& period);

class LandscapeSummary {
public:
    LandscapeSummary(db::Database& db, const ReportSession& session, LandscapeSummaryOptions options, ui::Progress& progress);
    // Reads the employees and their items of the period and runs.
    void build();
    const QList<LandscapeSummaryRow>& rows() const { return rows_; }
    // The layout of the options' format, or the detail one.
    report::PreparedReport prepare(bool detail) const;
    bool detailFormat() const { return o_.format != QLatin1String("F2"); }

private:
    db::Database& db_;
    const ReportSession& session_;
    LandscapeSummaryOptions o_;
    ui::Progress& progress_;
    QList<LandscapeSummaryRow> rows_;
};

} // namespace velto::reports
