#pragma once
// "Payslip Checking Report": per employee the pay totals of the period
// beside the payslip lines the line-table builder wrote for the user, so
// that the payslips can be checked before they go out.

#include "common/sql/sql_filter.h"
#include "payslip/text_payslip.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payslip {

struct PayslipContext;
struct PayslipRunOptions;

struct PayslipCheckParams {
    TextSlipChoices choices;         // run code, boxes, sort, range
    QString userId;
    QString period;
    QString sessionCycle;
    QString companyName;
    QString hideWage;                // "T", "Q" or other
    QString queryCode, queryDescription;
    common::SqlFilter employeeFilter;    // " AND (...)" over EMPLOYEE and EMPSERV
    QDateTime printedAt;
};

struct PayslipCheckLine {
    QString prtLine, type1, desc1, rate1, type2, desc2;
    std::optional<Money> hours, days, amt1, amt2;
};

struct PayslipCheckEmployee {
    QString empNo, name, departmentCode, sectionCode, costCentreCode, categoryCode, companyCode, occupationCode;
    QString branchCode, supervisorCode;
    Money payDay, cpfAwWage, cpfOwWage, basic, totalNpl, cpfEmployee, mso, cpfEmployer, fwl, sdf, grossWage, cpfWage,
        nettWage, otAmount, shiftAmount, restAmount, totalAllowance, totalDeduction;
    QList<PayslipCheckLine> lines;
    Money nonCpfWage;                // AMT1 of "N" lines outside the totals and count lines
    Money linesDeduction;            // absolute AMT2 of the lines not marked "X"
};

// " NOVEMBER 2026 /End": the month in capitals, the year and the first
// four letters of the cycle's name.
QString PeriodCycleTitle(const QString& period, const QString& cycle);

// The cycles of the report: the run code's, plus the boxes' "B", "S",
// "C", "D"; "All Run" gives only the boxes' cycles.
QStringList CheckingCycles(const TextSlipChoices& c);

// The employees with their lines and sums, in the sort's order. Employees
// without a year-to-date row for the period and cycle are not listed.
QList<PayslipCheckEmployee> LoadPayslipChecking(db::Database& db, const PayslipCheckParams& p);

// The report definition with its rows.
report::PreparedReport PayslipCheckingReport(db::Database& db, const PayslipCheckParams& p);

// What a payslip run in checking mode reports: the form's options and the
// company's stored payslip options, over the logon's user, period and
// employee filters, printed now.
PayslipCheckParams PayslipCheckParamsOf(const PayslipContext& ctx, const PayslipRunOptions& options);

} // namespace velto::payslip
