#pragma once
// The employee's CPF position for the calendar year: the ordinary wages
// counted (each month capped at its own ceiling), the additional wages paid
// and charged, and the year's additional-wage ceiling (the yearly ceiling
// of ordinary and additional wages less the year's ordinary wages), kept
// in the employee's CPFMAX row of the year.

#include "platform/db/followed_writes.h"
#include "platform/db/query.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::statutory {

// One YTDEMPL row (one cycle of one period).
struct YtdCpfRow {
    QString period;
    QString cycle;
    Money ordinaryWage;   // CPFOWWAGE
    Money additionalWage; // CPFAWWAGE
    Money actualAwPaid;   // ACTUAL_AW_PAID: the additional wage charged
    Money msoAdd;         // MSOADD
};

// The employee's rows from fromPeriod to toPeriod (both included) in
// (PERIOD, CYCLE) order.
QList<YtdCpfRow> LoadYtdCpfRows(db::Database& db, const QString& empCode, const QString& fromPeriod,
                                const QString& toPeriod);

// Writes the employee's CPFMAX row of the year (edited when present).
void StoreCpfMax(db::Database& db, const QString& empCode, const QString& year, Money cpfMax, Money owWage,
                 std::optional<Money> awWage);

// StoreCpfMax for a run, whose two passes write an employee's row twice:
// the row this store found or appended for an employee and year is edited
// by its key (unique) without looking for it again, while no other write to
// CPFMAX came through the connection in the same transaction.
class CpfMaxStore {
public:
    explicit CpfMaxStore(db::Database& db);
    // LoadYtdCpfRows, with the RID of the employee's CPFMAX row of the year
    // read by the same statement for the store() that follows.
    QList<YtdCpfRow> loadYtdRows(const QString& empCode, const QString& fromPeriod, const QString& toPeriod,
                                 const QString& year);
    void store(const QString& empCode, const QString& year, Money cpfMax, Money owWage, std::optional<Money> awWage);
    // The same rows read elsewhere (with other employees' in one statement)
    // in this transaction, with the RID of the employee's CPFMAX row of the
    // year (null: none) as it stood when CPFMAX was last written.
    void tookYtdRows(const QString& empCode, const QString& year, const db::Value& cpfMaxRid);
    // The updates store() makes in place of an employee's rows (followed by
    // the employee's code), each as the columns YEAR, CPFMAX, OWWAGE and,
    // when written, AWWAGE, for a caller that knows the rows.
    db::FollowedRowWrites& followed() { return followed_; }

private:
    db::Database& db_;
    db::FollowedRowWrites followed_;
    db::Query rows_;
    QString aheadEmpCode_, aheadYear_;
    db::Value aheadRid_;
    quint64 aheadSeq_ = 0;
    quint64 aheadTransaction_ = 0;
    bool ahead_ = false;
    QString empCode_, year_;
    quint64 seq_ = 0;
    quint64 transaction_ = 0;
    bool known_ = false;
};

// The year-to-date ceiling of a run, from the ordinary wages actually
// paid: the run's own period is left out of the sums. Before December,
// last year's ordinary wages stand in for this year's; an employee hired
// this year, or without ordinary wages last year, has this year's estimated
// from this month's, capped, for each month he is employed in the year.
struct AwCeilingInput {
    QString period;   // "YYYYMM"
    QString runCode;
    Money ordinaryWage, otherCyclesOw;
    bool terminatedByRunEnd = false;
    QDate hiredDate, terminationDate;
    // The employee's rows from January of the previous year to the period.
    QList<YtdCpfRow> rows;
};
struct AwCeilingResult {
    Money ytdOwCapped;        // OW counted for the ceiling
    Money ytdAwPaid;          // AW paid in the months counted
    Money ytdCpfAw;           // AW already charged this year before the period
    Money actualAwPaidTotal;  // AW charged by the period's other cycles
    Money cpfMax;             // the year's AW ceiling (may be negative)
    Money awCeilingForRun;    // what is left for the run, never below 0
    Money owWage, awWage;     // stored beside the ceiling
    bool annualAwCheck = true;
    char annualAwCheckDone = 'F'; // 'Y': the ceiling came from the previous year
    bool awWageWritten = true;
    // Projected variant only.
    Money awEarnedUncharged;  // AW paid but not charged before the period
    Money ytdMsoAdd;
    Money adjustedCpfWage;
    bool bonusYearEndFlag = false;
    QStringList log;
};
AwCeilingResult ComputeAwCeilingActual(const AwCeilingInput& in);
// The months of the year from the month of hiring (January when hired
// earlier) to the month of leaving (December when not leaving in the year);
// at least one.
int MonthsEmployedInYear(int year, const QDate& hired, const QDate& termination);

// What the projected ceiling and the ceilings before 2004 both start
// from: the record's run, its wages beside the other cycles' of the period,
// the employee's leaving and the run's window, and his rows of the year to
// the period, included.
struct AwCeilingRunInput {
    QString period;
    QString runCode;
    Money ordinaryWage, otherCyclesOw, additionalWage, otherCyclesAw;
    QDate terminationDate;
    QDate runStartDate, runEndDate;
    QList<YtdCpfRow> rows;
};

// The ceiling projected to December from the monthly salary (companies
// whose IS_MALAYSIA_PAYROLL is "T" or "S").
struct AwCeilingProjectedInput : AwCeilingRunInput {
    QString empCode;
    Money monthSalary;
    Money recurringOwAllowances;
    QString terminationCode;
    // Other employment records of the same CPF account (GETCPFMAX "YES").
    Money otherEmploymentOw, otherEmploymentAw, otherEmploymentActualAwPaid;
};
AwCeilingResult ComputeAwCeilingProjected(const AwCeilingProjectedInput& in);

// The same position projected to December from the monthly salary (the
// ceiling reports and the companies that project).
struct YtdCeilingInput {
    QString period;
    Money monthlySalary;            // latest career salary by the period end
    Money recurringOwAllowances;    // one month of the ordinary recurring allowances
    bool noProjection = false;      // December, or left by the period end
    QDate terminationDate, lastPaymentDate;
    QList<YtdCpfRow> rows;          // the year's rows to the period, included
    QList<YtdCpfRow> otherEmployments; // the same CPF account's other records
};
struct YtdCeilingResult {
    Money ytdOrdinaryWage, ytdOrdinaryWageUncapped, ytdAdditionalWage, ytdActualAwPaid;
    Money projectedOrdinaryWage;
    Money cpfMax;
    Money cpfMaxBalance;            // ceiling less the AW already charged
};
YtdCeilingResult ComputeYtdCpfCeiling(const YtdCeilingInput& in);

// The ceilings before 2004: the year's cap was a share of the ordinary
// wages above the yearly OW ceiling, and the previous year's row set the
// AW ceiling of the months to come.
struct AwCeilingPre2004Input : AwCeilingRunInput {
    // Projected variant ("T"/"S").
    Money monthSalary;
    Money recurringOwAllowances;
    QString terminationCode;
    std::optional<Money> currentYearBasic;   // BASIC of this year's CPFMAX row
    // Other values: CPFMAX of last year's row, when there is one.
    std::optional<Money> previousYearCpfMax;
};
struct AwCeilingPre2004Result {
    bool annualAwCheck = false;
    bool stored = false;       // the CPFMAX row of the year is written
    Money cpfMax, owWage, awWage;
    Money awCeilingForRun;     // may be negative
    Money ytdOwCapped, ytdAwPaid, ytdCpfAw, actualAwPaidTotal, adjustedCpfWage;
};
AwCeilingPre2004Result ComputeAwCeilingPre2004(const AwCeilingPre2004Input& in);
AwCeilingPre2004Result ComputeAwCeilingProjectedPre2004(const AwCeilingPre2004Input& in);

// The ceiling position of one employee for the ceiling reports, read from
// the employee's rows (pay group period, latest salary, recurring
// allowances, the year's YTDEMPL rows, and with overAccount (the company
// switch PAYROLL/GETCPFMAX "YES", read once by the caller) the same CPF
// account's other records) and stored in CPFMAX. Raises "Invalid PayGroup
// found!" + the pay group when the period has no pay-group row.
YtdCeilingResult ComputeYtdCpfCeilingFor(db::Database& db, const QString& empCode, const QString& period, bool overAccount);

// One recurring allowance row for the month's ordinary wage.
struct RecurringAllowance {
    bool ordinaryFund = false; // its code's is_fund is "O"
    Money amount;
    QDate startDate, endDate;
    int startMonth = 0, endMonth = 0, endYear = 0;
};
// The month's ordinary recurring allowances (negative rows count 0).
Money SumRecurringOwAllowances(const QList<RecurringAllowance>& rows, const QString& period);

} // namespace velto::statutory
