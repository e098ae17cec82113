#pragma once
// The employee's status for the run window and the small run rules the
// driver, the recalculation and the pay-record editor share.

#include "payengine/employee_pay.h"

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

// The weekly pay types "D1W", "HRW" and "SNW".
inline bool isWeeklyPayType(const QString& payType)
{
    return payType == QLatin1String("D1W") || payType == QLatin1String("HRW") || payType == QLatin1String("SNW");
}
// The weekly run codes "1" to "5".
inline bool isWeeklyRunCode(const QString& runCode)
{
    return runCode.size() == 1 && runCode[0] >= QLatin1Char('1') && runCode[0] <= QLatin1Char('5');
}

// "N" no event in the window, "M" terminated in its first half, "T" left
// before it and paid up to before it, "NT" left but paid into it, "NA" not
// yet hired for this run, "C" hired within it. From the employee row and
// the run window of pay.
QString GetTerminationCode(const RecordKey& key, const RunDates& window, const SetupRow& employeeRow, const Variants& variants);
// Left within the run's half (semi-monthly) or the whole window.
bool TerminatedInRunPeriod(const RecordKey& key, const RunDates& window, const SetupRow& employeeRow);
bool IsNotSemiMonthly(const SetupRow& employeeRow);
// STOP_IND "E".
bool IsPaymentStopped(const SetupRow& employeeRow);
// "Y" when the company has locked the period (LOCK "T" and LOCKPERIOD not
// before it) or the employee's pay header of the run is locked; else "N".
QString GetRecordLockStatus(db::Database& db, const RunSetup& setup, const RecordKey& key);
// A fund class "NONE" (or a levy class) turns into "PR" from the month
// after the PR approval (or levy-to-PR) date; the employee row is updated.
void ConvertFundClassToPr(db::Database& db, const RecordKey& key, SetupRow& employeeRow, CpfState& cpf);
// SdfWageCeiling, SdfRate and SdfMinimum of the run period.
void LoadSdfParameters(const EmployeeServices& env, const EmployeeInputs& in, FundState& funds, ui::Prompt& prompt);

} // namespace velto::payrun
