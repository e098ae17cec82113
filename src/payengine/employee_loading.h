#pragma once
// The employee's context of a run, as the pay computation object holds
// it: the employee's own rows are read through statements prepared once
// per run, the set-up comes from the run's RunSetup, and the result lands
// in the EmployeePay members the steps read. Also the small lookups
// other steps share: the daily hours of a pay type, the year-to-date
// overtime wage, leave days of a code and year-to-date sums of a column.

#include "payengine/exchange_rates.h"
#include "payengine/employee_pay.h"
#include "platform/db/query.h"

#include <QHash>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

// The calendar days of the window's employees (:WINDOW) from :FROM to :TO,
// by employee and date.
QString CalendarDaysSql(const db::Database& db);

// The per-employee reads of a run, prepared once.
class EmployeeRows {
public:
    explicit EmployeeRows(db::Database& db);
    ~EmployeeRows();
    // The employee's own rows, read with the next employees of the run's
    // loop (alone outside the loop or its window).
    std::vector<payrules::CareerRow> careerRows(const EmployeeWindow& window, const QString& empCode);
    std::vector<payrules::CalendarDay> calendar(const EmployeeWindow& window, const QString& empCode, QDate from, QDate to);
    // RATE of the employee's row of a no-pay table ("P_DTRXND" with
    // "NPL_DAY_TYPE", ...) of the period, cycle and type, when there is one.
    std::optional<Money> carriedRate(int table, const QString& empCode, const QString& period, const QString& cycle);
    // The three at once: [0] "NPL Day-C", [1] "NPL Hr-C", [2] "Absent-C".
    std::array<std::optional<Money>, 3> carriedRates(const EmployeeWindow& window, const QString& empCode,
                                                     const QString& period, const QString& cycle);

    // The run's exchange rates (EXRATE).
    ExchangeRates& exchangeRates() { return rates_; }
    // The customers' reads, prepared at their first use.
    // N1CLAIM of the category's CODE row ("CAT"); empty without one.
    QString categoryClaim(const QString& category);
    // Whether the employee has an EMPMISC row.
    bool hasMiscRow(const EmployeeWindow& window, const QString& empNo);
    // GRP_AVG_SHIFT of the employee's YTDEMPL rows of the periods from
    // `from` up to, not including, `before`.
    Money groupShiftTotal(const QString& empCode, const QString& from, const QString& before);
    // AMOUNT of the employee's pay items of the same periods, by code.
    QHash<QString, Money> itemTotals(const QString& empCode, const QString& from, const QString& before);

private:
    db::Query& lazy(std::unique_ptr<db::Query>& q, const QString& sql);

    // A carried no-pay rate: [0] day, [1] hour, [2] absent.
    struct CarriedRate {
        qint64 type = -1;
        Money rate;
    };

    db::Database& db_;
    // The columns of the career statement's rows by position, found when
    // its rows are read (older databases may lack some).
    QList<int> careerAt_;
    std::unique_ptr<WindowedReader<payrules::CareerRow>> career_;
    // One reader per date range: employees of different pay groups walk
    // different ranges, and a reader keeps its window while its range
    // stays the same.
    QHash<QPair<QDate, QDate>, std::shared_ptr<WindowedReader<payrules::CalendarDay>>> calendars_;
    db::Query npDay_;
    db::Query npHour_;
    db::Query absent_;
    WindowedReader<CarriedRate> carried_;
    ExchangeRates rates_;
    std::unique_ptr<db::Query> categoryClaim_;
    std::unique_ptr<WindowedReader<bool>> misc_;
    std::unique_ptr<db::Query> groupShift_;
    std::unique_ptr<db::Query> itemTotals_;
};

// The EMPLOYEE values the context loader needs, from a whole row.
payengine::EmployeeRecord employeeRecordOf(const SetupRow& row);

// Loads the context of the employee of pay.employeeRow for pay.key.Period and
// pay.key.RunCode into pay. Raises the context's errors (hours or days worked not
// positive, blank period or cycle, exchange rate missing); logs its
// notices through pay.LogMessage. The customers' steps, as the customer
// profile answers: the category's claim value, no calendar notices, the
// EMPMISC check and the group-shift rate bases of grades "PE" and "PF".
void LoadEmployeeContext(EmployeePay& pay, EmployeeRows& rows);

// Whether the employee is under the SRS scheme for the record (the company
// runs the scheme, EMPMISC CHECKFLAG2 marks him and DATE2, the date of the
// marking, is not after the run's start): SrsActive, SrsPrDate, and the
// fund class "PR" ("NONE" before the month of the marking).
void LoadSrsStatus(db::Database& db, const RecordKey& key, const RunDates& window, const RunSwitches& switches, CpfState& cpf);

// DAILY_HOUR of PPARA_DR for the session year and the employee's own
// PAY_TYPE; 0 with the message when the row is missing.
Money DailyHoursForPayType(db::Database& db, const QString& sessionYear, const SetupRow& employeeRow, ui::Prompt& prompt);

// The overtime wage of the employee's YTDEMPL rows of a period: every cycle
// for a cycle other than "M"; the "M" row only in "E" and "S" runs; 0 for
// "M" when the rate-base rule is "R".
Money SumYtdOtWage(EmployeeServices& env, const QString& cycle, const QString& period);

// The average group and shift amount of the months of service before the
// run month, at most six (a negative count also takes six): GRP_AVG_SHIFT
// of the year-to-date rows plus the pay items whose code has IS_GRP "T",
// over the months, to the cent; 0 for an employee hired in the run month.
Money GroupShiftAverage(const RunSetup& setup, const RecordKey& key, const SetupRow& employeeRow, EmployeeRows& rows);

// Leave days of a code for the bonus rules: LEAV_TRX rows of the range when
// leave is linked to pay (or for "HOSP"); else the year-to-date total of
// the period's year from the pay records ("SICK", "ANNU", "NPL",
// "ABSENT"); 0 for any other code.
Money LeaveDaysForCode(db::Database& db, const RunSetup& setup, const RecordKey& key, const QString& leaveCode, QDate startDate, QDate endDate);

// The sum of a column over the employee's rows of the period's year
// (periods YYYY01 to YYYY12) of a pay table keyed by EMPCODE and PERIOD
// ("P_HTRX", "P_DTRXND", "P_DTRXAS", "YTDEMPL").
Money YearToDateFieldSum(db::Database& db, const RecordKey& key, const QString& table, const QString& column);

} // namespace velto::payrun
