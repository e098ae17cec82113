#pragma once
// The payslip line table: the current user's `PAYSLIP` rows, two columns per
// line (left: what is earned, right: what is deducted), placed by a
// three-character line code that fixes the print order within an employee.
// BuildPayslipLines rebuilds them from the pay records of the login period
// before every payslip run, text or report, normal or checking.

#include "payslip/payslip_context.h"
#include "payslip/payslip_options.h"
#include "platform/money.h"

#include <QList>
#include <QString>
#include <optional>

namespace velto::ui {
class Progress;
}

namespace velto::payslip {

// One line as the builder keeps it until the employee's lines are stored.
// An empty optional is a column left empty (NULL).
struct PayslipLine {
    QString period, cycle, empNo;
    QString prtLine;
    QString desc1, rate1, type1, isOt;
    std::optional<Money> days, hours, amt1;
    QString desc2, rate2, type2;
    std::optional<Money> amt2;
    Money amt7, amt8;        // stored only where the table has those columns
    int seq = 0;             // creation order: lines of equal code keep it
};

// The payslip labels, each from its `PAYPARA` caption column, padded with
// blanks on the right or cut to its width; a blank column (or no row) gives
// the standard caption.
struct PayslipLabels {
    QString basic;        // BASIC, 18
    QString nplTotal;     // TOTAL_NPL, 15
    QString otTotal;      // TOTAL_OT, 15
    QString shiftTotal;   // TOTAL_SHIFT, 15
    QString restTotal;    // TOTAL_RESTDAY, 15
    QString nettWage;     // NETT_WAGE, 9
    QString grossWage;    // GROSS_WAGE, 10
    QString cpfWage;      // CPF_WAGE, 9
    QString cpfFwl;       // CPF_FWL, 10
};
PayslipLabels ReadPayslipLabels(db::Database& db);

// What a build leaves for the rest of the run.
struct PayslipLineBuild {
    PayslipLabels labels;
    QString columnSeparator;   // " " with "Remove Payslip Lines ?" checked, else "|"
    QString salaryColumn;      // "BASIC" for the offshore-split customer, else "NEW_SALARY"
    int payRecords = 0;        // pay records walked
    int lines = 0;             // lines stored
    bool cancelled = false;    // the user stopped the walk (the lines made so far stay)
};

// The cycle codes of the pay records a run selects; empty: every cycle of
// the period ("All Run").
QStringList PayslipRunCycles(const PayslipRunOptions& options);

// Deletes the user's `PAYSLIP` rows and writes new ones from the selected
// pay records (the run's cycles, the sort choice's range, the session's
// employee filters). Raises velto::Error when a query cannot run; the rows
// already deleted then stay deleted.
PayslipLineBuild BuildPayslipLines(const PayslipContext& ctx, const PayslipRunOptions& options,
                                   ui::Progress& progress);

} // namespace velto::payslip
