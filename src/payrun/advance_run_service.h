#pragma once
// The advance runs. The advance run of a weekly (or other non-regular)
// cycle pays each selected employee the company's advance amount under the
// advance code; a later regular run recovers it. The mid-month advance
// sets every semi-monthly employee up with a standing pair of recurring
// items: an advance of a percentage of the salary paid mid-month and the
// same amount deducted at the end of the month.

#include "payrun/run_form_support.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QString>
#include <QStringList>

namespace velto::payrun {

// The advance setup of PAYPARA.
struct AdvanceSetup {
    QString advanceCode;       // ADVCODE
    Money amount;              // ADVANCE_AMOUNT
    QStringList deductionCodes = QStringList(5); // DEDCODE1..DEDCODE5
};
AdvanceSetup ReadAdvanceSetup(db::Database& db);
void SaveAdvanceSetup(db::Database& db, const AdvanceSetup& a);

// The form's choices of employees.
struct AdvanceSelection {
    QStringList departments;   // selected DEP codes; none: no condition
    QStringList costCentres;   // selected CST codes
    QStringList excluded;      // EMP_NO left out of the run
};

// The codes of a CODE category with their descriptions ("CODE", "DESC").
QList<QPair<QString, QString>> AdvanceCodeList(db::Database& db, const QString& category);
// "&Query" of the exclusion page: (EMP_NO, EMP_NAME) of the selected
// departments and cost centres, by name.
QList<QPair<QString, QString>> AdvanceExclusionCandidates(db::Database& db, const AdvanceSelection& sel);

// Refuses the regular cycles: "Advance payment is not applicable for
// Mid/end Cycle processing!".
void CheckAdvanceCycle(const QString& runCode);

// "&Process": stores the setup, audits, selects, marks the cycle row,
// moves the period lock and runs "SADVANCE".
PayRunResult RunAdvance(RunStart& r, const AdvanceSetup& setup, const AdvanceSelection& sel);
// "&Clear Record" after the user confirmed: the login cycle's records of
// the session's selection. Refused in a regular cycle as Process is: there
// it would clear the month's regular records.
void ClearAdvance(RunStart& r);

// The mid-month advance.
struct MidMonthAdvanceChoices {
    int fwlPercent = 50;
    int cpfPercent = 40;
    int employmentPassPercent = 50;
    QString allowanceCode = QStringLiteral("ADVS");
    QString deductionCode;
};
// The advance of a salary at a percentage, rounded half away from zero to
// whole dollars.
Money MidMonthAdvanceAmount(Money salary, int percent);
// The percentage of an employee's levy class: "NONE" the Employment Pass
// one; a FW_LEVY class of category "FWL" the FWL one; any other the CPF one.
int MidMonthAdvancePercent(db::Database& db, const QString& year, const QString& fundLevy,
                           const MidMonthAdvanceChoices& c);
// Processes every semi-monthly employee of the user's selection, one
// transaction each. Raises InputError "Invalid Blank Code!" before any
// change. Returns the number of employees processed.
int ProcessMidMonthAdvance(const RunLogon& s, const MidMonthAdvanceChoices& c, ui::Progress& progress);
// "Mid Month Advance Report" of the allowance code's rows.
report::PreparedReport MidMonthAdvanceReport(const RunLogon& s, const MidMonthAdvanceChoices& c);

} // namespace velto::payrun
