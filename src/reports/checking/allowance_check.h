#pragma once
// The allowance and deduction checking report: the pay items (P_DTRXAW)
// of a period range, the runs of a cycle choice and a code range, listed by
// code (four layouts by the dialog's grouping choices), or the diem
// allowance report with each item's diem (country) code, diem amount and
// taxable excess. Reads only.

#include "platform/report/report.h"
#include "reports/report_params.h"
#include "reports/run_codes.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::reports {

// The items of the dialog's cycle group, in order.
QStringList AllowanceCheckCycleItems(bool claimCycles);

enum class AllowanceCheckLayout { ByCode = 1, Detailed = 2, CodeFirst = 3, Landscape = 4, Diem = 5 };

struct AllowanceCheckParams {
    // The dialog's cycle item (its position in AllowanceCheckCycleItems
    // and its text) and the two include boxes.
    CycleChoice cycle;
    QString periodFrom, periodTo;       // "YYYYMM", both included
    QString codeFrom, codeTo;           // both included
    // The employee columns of the levels: "DEPARTMENT_CODE",
    // "COST_CENTRE_CODE", "COMPANY_CODE" (and "SECTION_CODE" for the
    // third) or "NA". A level whose list is hidden is "NA".
    QString group2 = QStringLiteral("NA");
    QString group3 = QStringLiteral("NA");
    bool orderByName = true;            // "Employee Name", else "Employee No"
    bool detailed = false;              // "Print Detailed format" (shown and ticked)
    bool newPagePerCode = false;
    bool newPagePerGroup = false;
    bool codeFirst = false;             // "1st Group by Allowance/Deduction ?"
    bool excludeFund = false;           // "Excludes Community Fund?"
    bool diem = false;                  // the diem allowance report
    QString loginYear;                  // the year of the code descriptions

    AllowanceCheckLayout layout() const;
};

// The four run codes of the choice ("2st Claim" is the second claim run).
RunCodes AllowanceCheckRunCodes(const CycleChoice& cycle);
// "Period : 202401 To 202403 Month : end Month(include Special Run)"; the
// plain list and the code-first list leave out " To " when both periods
// are equal.
QString AllowanceCheckPeriodLine(const AllowanceCheckParams& p);

struct AllowanceCheckCode {
    QString code, description;
};

class AllowanceCheckReport {
public:
    AllowanceCheckReport(db::Database& db, const ReportSession& session);

    // The year's codes in code order: the dialog's code lists.
    QList<AllowanceCheckCode> codes(const QString& year) const;
    // The selected rows laid out in the chosen layout. A failed query is
    // told as "SQL ERROR " + the database's text; its SQL goes to the
    // user's log.
    report::PreparedReport build(const AllowanceCheckParams& p) const;

private:
    db::Database& db_;
    const ReportSession& session_;
};

} // namespace velto::reports
