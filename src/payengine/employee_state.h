#pragma once
// The per-employee state of the pay engine, in the groups the rules work in.
// Each group is plain data; the rules read and write the members by the
// names they are written against. Amounts, CPF shares and ceilings are
// exact (Money, four decimals); only the pure multipliers (the CPF wage
// factor, the exchange rate) are double.

#include "payengine/run_kind_options.h"
#include "payrules/overtime_rules.h"
#include "platform/money.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace velto::payrun {

class EmployeeRecord;
class ItemSteps;
class RecurringItemSteps;
class StatutorySteps;
struct RecordAssembly;

// The statutory amounts the user typed into the pay record in the editor.
struct TypedStatutoryAmounts {
    Money cpfEmployee; // CPFEMPEE
    Money cpfEmployer; // CPFEMPER
    std::vector<Money> levies; // by their row of levies()
};

// What the pay-record editor asks of the recalculation of its record.
struct PayRecordEditorInput {
    // Set when the CPF boxes are open for typing: the record keeps these
    // amounts instead of the computed CPF, SDF and levy.
    std::optional<TypedStatutoryAmounts> typed;
    // The annual leave balance box is open for typing: the recalculation
    // hands the recomputed balance back in EditorAnnualLeaveBalance.
    bool annualLeaveEditable = false;
    // The caller undoes the level it computes in whenever the computation
    // fails: the record needs no savepoint of its own.
    bool undoneByCaller = false;
    // Tables (real names, upper case) in which the caller knows the
    // record holds no rows as the computation starts: they are not read.
    QStringList emptyTables;
};

// The record being computed: employee, run code and period, and the periods around it.
struct RecordKey {
    // period of the first employee loaded by this pay object; a later employee with another period is
    // reset to it ("ERR code 5000. Period is reset to : "); employee-context loader
    QString FirstEmployeePeriod;
    // code (EMP_NO) of the employee being computed
    QString EmpCode;
    // run code of the run: "M" mid-month, "E" end of month, "B" bonus, "S" special, "C" and "D" claim
    // runs, "1" to "5" weekly runs
    QString RunCode;
    // period of the run, text "YYYYMM"
    QString Period;
    // year of the run period (first four digits of Period), set by the employee-context loader
    int PeriodYear = 0;
    // month of the run period (digits 5-6 of Period), set by the employee-context loader
    int PeriodMonth = 0;
    // period before the run period, "YYYYMM" (employee-context loader)
    QString PreviousPeriod;
};

// The run's window of dates and the employee's working days in it.
struct RunDates {
    // number of weekly runs in the period for weekly pay types: 5 when PGRP_TRX has a WEEKLY row with
    // TOTAL "5" for the period, else 4 when it has one with "4", else 0
    int WeeksInPeriod = 0;
    // working days of the year for the employee's work code (YRCODE value by year and EMPLOYEE
    // IS_CP22A_OLD) x10000 (employee-context loader); divisor of rate code "A"
    Money YearWorkingDays;
    // when set, CountCalendarWorkDays logs "Working Calendar is not defined!" for a missing calendar day
    // instead of assuming 15 days; cleared and set by the employee-context loader around the pay-group
    // days count
    bool CalendarWarnings = false;
    // working days from RunStartDate to RunMidDate (0 when the run window has no mid-month split); set by
    // the employee-context loader
    Money FirstHalfWorkDays;
    // working days from RunMidDate+1 to RunEndDate, or from RunStartDate to RunEndDate when the window has
    // no mid-month split; set by the employee-context loader
    Money SecondHalfWorkDays;
    // working days of the employee between the pay group START_DATE and END_DATE of the previous period
    // (employee-context loader)
    Money PayGroupWorkDays;
    // start date of the run window (pay group period)
    QDate RunStartDate;
    // end date of the run window
    QDate RunEndDate;
    // mid-month date of the run window
    QDate RunMidDate;
};

// What the run forms and the session chose for the whole run (the run's
// kind is the run context's own).
struct RunChoices {
    // text " - [Process : " + kind + " ]" set by the run forms; appended to the audit line "Pay record
    // Processed "
    QString ProcessDescription;
    // the logged-on user id, copied when the object is created
    QString UserId;
    // the maintenance user runs: diagnostics of some steps go to the log
    bool MaintenanceUser = false;
    // period "YYYYMM" whose leave year the encashment run uses; set by the encashment run form; defaults
    // to Period when empty
    QString EncashPeriod;
    // "CHEQ" or "CASH" chosen for a special run; sets the payment-mode code of the run
    QString SpecialRunPaymentMode;
    // encashment run: maximum days to encash, or the percentage of the balance when EncashByPercentage; in
    // a deduction run the days to deduct as a negative number (set by the run form;)
    Money EncashDays;
    // encashment run: 0 = by day, 10000 = by percentage (item index of the run form x10000)
    Money EncashByPercentage;
    // pay code of the run's leave-encashment item; its P_DTRXAW amount is copied to the bonus work table
    // column MAR. An employee may have his own (EncashmentItemCodeOf).
    QString EncashmentItemCode;
    // the encashment method the run form chose (PAYPARA ENCASH_MTD, or the service-point choice of a
    // deduction run); a leaver's encashment is by the method "TERM" whatever this holds
    QString TerminationEncashmentMarker;
    // allowance/deduction code of the bonus or special run item, chosen in the bonus or special run form
    // (short text up to 255)
    QString RunItemCode;
    // special run form "Remove Zero Value?": a zero special amount writes no pay item
    bool RemoveZeroValues = false;
    // advance run rounding chosen on the run form: 0 normal, 1 round to dollar, 2 round to ten
    int AdvanceRounding = 0;
    // set to 0 by the pay-run form before the run (meaning to be settled by whoever meets it; rename only
    // with the lead)
    quint32 RunFlag = 0;
    // set by the pay-run form: "3" do not reprocess employees that already have a record, "2" reprocess
    // them after clearing their records, "0" reprocess them keeping their variable entries
    QString ProcessOption;
    // the bonus run's definition and choices, and the parameters of the
    // advance, VIZ, service-award and special-advance runs
    BonusRunOptions BonusRun;
    AdvanceRunOptions AdvanceRun;
    // the pay code of the union item "UNI" (the bonus definition's UNIONCODE)
    QString UnionItemCode;
    // set by the pay-run form: the database year (main window) as an integer
    int RunYear = 0;
};

// How the record being computed is computed: in a batch run or as the
// recalculation of one record, and what the pay-record editor asks of it.
// Set for each record by whoever computes it.
struct RecordMode {
    // the pay-record editor's request when it recalculates its record; absent in a batch run, which alone
    // ends with the log-count notice
    std::optional<PayRecordEditorInput> EditorInput;
    // the recomputed annual leave (MSO) balance for the editor's box; set only when the editor asked for it
    std::optional<Money> EditorAnnualLeaveBalance;
    // the editor's recalculation keeps the CPF, SDF and levy the user typed
    bool KeepsTypedStatutory() const { return EditorInput && EditorInput->typed; }
    // when set, the allowance amount pass first deletes the rows numbered -998 and re-prorates each plain
    // allowance row (a batch run: as its kind says; a recalculation: a new record of a period run)
    bool RecomputeRecurringRows = false;
    // false in a batch run (ProcessRun), true in RecalculateEmployee
    bool SingleRecordMode = false;
    // true while RecalculateEmployee computes its record, a new one as well
    // as an existing one (SingleRecordMode is false for a new one)
    bool Recalculating = false;
    // when set, the rating steps write 0 into the frequencies (days, hours, shifts) of the rest-day, OT,
    // shift and no-pay rows; set by the pay-record editor when `GetTerminationCode` is not "N", cleared
    // there otherwise and before each employee of a batch run
    bool ZeroDetailCounts = false;
};

// The bonus run's choices and the bonus definition's rules.
struct BonusChoices {
    // bonus run: display text of BOTABLE CLDR_PRD_MTH ("By Calendar ", "By Pay Period", "By Calendar -
    // Periodical")
    QString BonusPeriodMode;
    // bonus run: value of BOTABLE BONUS_PAYMENT as text "1" to "15" (base of the bonus)
    QString BonusPaymentCode;
    // bonus run: minimum no-pay leave days before they are deducted
    int ExcludeNplDays = 0;
    // bonus run: minimum sick leave days before they are deducted
    int ExcludeSickDays = 0;
    // bonus run: minimum annual leave days before they are deducted
    int ExcludeAnnualDays = 0;
    // bonus run: minimum absence days before they are deducted
    int ExcludeAbsentDays = 0;
    // bonus run: minimum hospitalisation days before they are deducted
    int ExcludeHospDays = 0;
    // set by the bonus run form when the bonus is paid with the mid- or end-of-month period; the computed
    // CPF is then always written
    bool BonusWithPeriodRun = false;
    // bonus run: deduct no-pay leave days from the service (with ExcludeNplDays threshold)
    bool ExcludeNpl = false;
    // bonus run: deduct sick leave days (threshold ExcludeSickDays)
    bool ExcludeSick = false;
    // bonus run: deduct annual leave days (threshold ExcludeAnnualDays)
    bool ExcludeAnnual = false;
    // bonus run: deduct absence days (threshold ExcludeAbsentDays)
    bool ExcludeAbsent = false;
    // bonus run: deduct hospitalisation leave days (threshold ExcludeHospDays)
    bool ExcludeHosp = false;
    // bonus run: display text of BOTABLE BONUS_CALC_MTH ("Service Month", "Calendar Days", "Working Days",
    // "Working Days[Formula]", "None")
    QString BonusCalcMethod;
    // bonus run: pay period (YYYYMM) picked for the "By Pay Period" window
    QString BonusPayPeriod;
    // bonus run: display text of BOTABLE NPUP ("NPVP", "ServicePoint", "NOT APPLICABLE")
    QString BonusAddOn;
    // bonus run: cut-off value of the service-month rule (0-31 day cut-off, 50, 90, 99, 100)
    int BonusCutOff = 0;
    // bonus run: index of the report order choice (7 = appraisal grade, 8 = section), decides what goes
    // into the work table's COSTCENTRE column
    int BonusOrderIndex = 0;
    // bonus run: EMPLOYEE column that keys the per-category factors: "CATEGORY_CODE", "GRADE",
    // "JOB_GRADE_CODE" or "CLASSIFICATION_CODE"
    QString BonusMapField;
    // bonus run "Exclude unconfirmed staff ? ": no bonus when CONFIRM_ON_DATE is after the qualifying end
    bool ExcludeUnconfirmed = false;
    // bonus run: pay-effective date whose career row gives the grade
    QDate BonusPayEffectiveDate;
};

// The employee's pay type, age, status and working time, as the employee-context loader sets them.
struct EmployeeFacts {
    // employee status code for the run window from GetTerminationCode (N, M, T, NT, NA, C)
    QString TerminationCode;
    // true when the first letter of EMPLOYEE.PAY_TYPE is neither H nor D (monthly-rated employee); set per
    // employee by the employee-context loader
    bool IsMonthlyRated = false;
    // EMPLOYEE.IS_SEMI_MTH = "T" (employee paid half-monthly: mid-month and end-of-month runs each cover
    // half the month); set per employee by the employee-context loader
    bool IsSemiMonthly = false;
    // first letter of EMPLOYEE.PAY_TYPE is H; set per employee by the employee-context loader
    bool IsHourlyRated = false;
    // first letter of EMPLOYEE.PAY_TYPE is D; set per employee by the employee-context loader
    bool IsDailyRated = false;
    // EMPLOYEE HRS_WORK_PERYEAR x10000 (employee-context loader)
    Money HoursPerYear;
    // working hours per day (x10000) from PPARA_DR.daily_hour for the year and the pay-type key (HRW->HR1,
    // D1W->D1, SNW->SN, else PAY_TYPE); set by the employee-context loader
    Money DailyHours;
    // EMPLOYEE DAY_WORK_PERWEEK x10000 (employee-context loader; " Invalid Days Worked Per Week" when not
    // positive); divisor of rate code "2"
    Money DaysPerWeek;
    // always 12 (set by the employee-context loader); used in hourly rates
    int MonthsPerYear = 12;
    // exchange rate applied to career salaries in multicurrency mode (employee's foreign currency; set
    // outside the career lookup)
    double ExchangeRate = 0;
    // EMPLOYEE FUND_INITIAL as an integer, 12 when empty, zero or not a number (employee-context loader);
    // multiplier of rate code "A"
    int PaidMonthsPerYear = 12;
    // N1CLAIM column of the employee category (CODE category "CAT"), loaded by the employee-context
    // loader when the customer profile says readsCategoryClaimValue()
    QString CategoryN1Claim;
};

// What the career-salary lookup found: the salaries and the career row that gave them.
struct CareerState {
    // set when the employee has no salary progression (EMP_PROS) effective between two months before the
    // run start and the run end; OT rates then use MonthSalary
    bool NoRecentSalaryChange = false;
    // INCREMENT_AMT x10000 of the latest applied career row that is the first row or has a non-zero
    // increment (kind NEW; cleared at the start of a NEW lookup)
    Money LastIncrementAmount;
    // New_salary x10000 of the career row with CODE STARTCON or STARTPRM (kind NEW)
    Money StartEventSalary;
    // EMP_PROS OLD_SALARY of the progression found by the career lookup (x10000)
    Money OldSalary;
    // pay_effective_date of the employee's career row with CODE ENDCON or ENDPRM (end of contract or
    // probation), set by the career-salary lookup
    QDate EndEventDate;
    // pay_effective_date of the career row with CODE STARTCON or STARTPRM (start of contract or
    // probation), set by the career-salary lookup
    QDate StartEventDate;
    // progression_date of the career (EMP_PROS) row that gave the current salary
    QDate SalaryProgressionDate;
    // pay_effective_date of the career (EMP_PROS) row that gave the current salary
    QDate SalaryEffectiveDate;
    // CODE of the latest applied career row (kind NEW)
    QString CareerCode;
    // DEPARTMENT of the latest applied career row (kind NEW)
    QString CareerDepartment;
    // COST_CENTRE of the latest applied career row (kind NEW)
    QString CareerCostCentre;
    // COMPANY of the latest applied career row (kind NEW)
    QString CareerCompany;
    // CATEGORY of the latest applied career row (kind NEW)
    QString CareerCategory;
    // GRADE of the latest applied career row when the table has that column (kind NEW)
    QString CareerGrade;
    // set by GetCareerSalaryAsAt: true unless the latest applied career row has SALTYPE "Y" (yearly
    // salary, divided by 12)
    bool SalaryIsMonthly = false;
    // career row MVP_INDICATOR = "T" (latest applied row, kind NEW)
    bool MvpIndicator = false;
    // career row MVP2000_INDICATOR = "T" (latest applied row, kind NEW)
    bool Mvp2000Indicator = false;
    // sum of the adjusted INCREMENT_AMT of career rows effective from RunStartDate up to the as-at date;
    // reset by every GetCareerSalaryAsAt call
    Money PeriodIncrementTotal;
    // the employee's full monthly basic salary as at the run (career salary "NEW"); base of rates and of
    // proration
    Money MonthSalary;
    // career salary of the previous month (career lookup "LMTH")
    Money LastMonthSalary;
    // career salary used as OT rate base by PAYPARA1.CODE1: "R" last month (LMTH), "F" old salary (OLD),
    // otherwise 0
    Money RateBaseSalary;
    // NVCACCUM x10000 of the latest career row effective by RunEndDate when PAYPARA1 MVC >= "1" (kind NEW)
    Money NvcAccumulated;
};

// What is fixed for the employee while his record is computed: the record's
// key, the run's dates, his facts and his career state. Filled once by the
// loader (the drivers set the record's key and status); every pass reads it
// const.
struct EmployeeInputs {
    RecordKey key;
    RunDates window;
    EmployeeFacts employee;
    CareerState career;
};

// The employee's unit rates and the rate bases of the item being computed.
struct RateState {
    // sum of the prorated amounts of ordinary-wage items that the ordinary-item proration replaces; zeroed
    // per rate-base pass
    Money ProratedOwItems;
    // number format matching RateDecimals: "0.00" or "0.000000"
    QString RateFormat = QStringLiteral("0.00");
    // effective date (EMP_ALW effdate) of the recurring-allowance row being prorated; 0 when none; cleared
    // at the start of each allowance proration; leave dated before it is not counted
    QDate AllowanceEffectiveDate;
    // decimals for unit rates: 2, or 6; set from PAYPARA1 CODE5 by the rate-precision step and from
    // PAYPARA1 CODE6 by the no-pay-day and absence rating
    int RateDecimals = 2;
    // average group/shift amount of up to six previous months plus LastMonthSalary; only when the
    // customer profile says groupShiftAverageInBase()
    Money GroupAverageShiftLastBase;
    // group rate base with the average of YTDEMPL GRP_AVG_SHIFT, set by the employee-context loader
    Money GroupAverageShiftBase;
    // sum of allowances flagged IS_NPL for the NPL rate base
    Money NplRateBase;
    // sum of allowances flagged IS_GRP for the group rate base
    Money GroupRateBase;
    // day rate of the item being computed (no-pay leave, absence, rest-day pay), set by the NPL and rest-
    // day rate steps
    Money ItemDayRate;
    // rate base computed by RateBaseByCode for the current code
    Money RateBaseAmount;
    // daily rate of the employee written to P_HTRX.DAILY_RATE
    Money DailyRate;
    // hourly rate written to P_HTRX.HOURLY_RATE
    Money HourlyRate;
};

// Overtime, shift and rest-day pay and the overtime rate bases.
struct OtState {
    // sum of YTDEMPL.otwage of the previous period (all cycles), loaded when PAYPARA1.CODE1 = "R"
    Money PrevPeriodOtWage;
    // sum of the three OT rate-base allowance totals; written to YTDEMPL.otwage; during the OT rate step
    // replaced by PrevPeriodOtWage when PAYPARA1.CODE1 = "R"
    Money OtWage;
    // 0 none; 1 = "@$OTADJU" absent or without formula; 2 = "@$OTADJU" has a formula
    int OtAdjustMode = 0;
    // OT rate base from pay items flagged IS_OT plus the "@$OTADJU" adjustment (rate-base pass)
    Money OtItemsRateBase;
    // OT rate base from shift pay whose shift status is flagged IS_OT in PPARA_SF
    Money OtShiftRateBase;
    // OT rate base from rest-day pay whose rest-day type is flagged RESTDAY_OT in PPARA_RD
    Money OtRestDayRateBase;
    // monthly amount on which the OT rate of a monthly-rated employee is based after the OT ceiling
    Money OtRateBasis;
    // hourly add-on of the OT rate for daily- and hourly-rated employees: (career basis + OtWage) x 12 /
    // HoursPerYear
    Money OtHourlyAddOn;
    // six monthly totals of group shift allowance written by AverageShiftAllowance and read nowhere
    std::array<Money, 6> ShiftMonthTotals;
    // (OT type code, hours) of OT hours cut above the OT hours ceiling, in the order cut, filled by the OT
    // ceiling step and paid as the "OTALLW" item; cleared before each ceiling pass
    std::vector<payrules::OtExcessEntry> OtExcessTable;
    // to P_HTRX.RESTAMT
    Money RestDayAmount;
    // to P_HTRX.OTAMT
    Money OvertimeAmount;
    // to P_HTRX.SHIFTAMT
    Money ShiftAmount;
    // OT hours ceiling of the run: PAYPARA1.OT_HRS_CEILING; 72 for the OTCAPPING setting when HoursPerYear
    // is 1976; 36 for OTCAPPING36
    Money OtHoursCeiling;
    // work text in which the claims transfer keeps the current OT type code
    QString AuxRunText;
};

// No-pay leave, absence and lateness: days, amounts and the rates of the previous period.
struct NplState {
    // no-pay wage of the employee in the run; written to YTDEMPL.NPLWAGE by the year-to-date record writer
    Money NplWage;
    // from period 201708: sum of the AMOUNT of the employee's NPL-day, NPL-hour and absence rows of the
    // run whose type is not a current-month type (current-month types: NPL Day-C, NPL Day-N, NPL Day-C#,
    // NPL Day-N#, NPL Hr-C, Absent-C, Absent-N, Absent-C#, Absent-N#); moved into NplOwAmount and zeroed
    // when the switch PAYROLL/IS_NPL_OW is "YES"
    Money NplOtherAmount;
    // from period 201708: sum of the AMOUNT of the current-month NPL-day, NPL-hour and absence rows of the
    // run
    Money NplCurrentAmount;
    // from period 201708: the no-pay amount that reduces the ordinary wage: NplCurrentAmount, plus
    // NplOtherAmount when the switch PAYROLL/IS_NPL_OW is "YES"; read by the SDF/MSO wage step
    Money NplOwAmount;
    // rate of the previous period's "NPL Day-C" row (P_DTRXND) of the same cycle; mid-month and end-of-
    // month runs only
    Money PrevNplDayRate;
    // rate of the previous period's "Absent-C" row (P_DTRXAS) of the same cycle
    Money PrevAbsentRate;
    // rate of the previous period's "NPL Hr-C" row (P_DTRXNH) of the same cycle
    Money PrevNplHourRate;
    // leave days of the month counted against PPARA_PR LVDAYS (NPL + absence frequencies + listed other
    // leave codes [+ $DABS frequency])
    Money LeaveDaysForThreshold;
    // NPL, absence and sick-leave days of the month counted for the forfeit rule (FORFEIT_ALLW); annual
    // leave not counted
    Money ForfeitLeaveDays;
    // sum of the frequency (days) of the run's NPL-day and absence rows
    Money NplAbsentDays;
    // sum of the frequency of current-month NPL-day rows (NPL Day-C; from 201708 also N, C#, N#); written
    // to YTDEMPL.NPLday
    Money NplDays;
    // sum of the frequency of current-month absence rows (Absent-C; from 201708 also N, C#, N#); written
    // to YTDEMPL.Absentday
    Money AbsentDays;
    // to P_HTRX.TOTAL_NPL
    Money TotalNpl;
    // to P_HTRX.NPL_AMT
    Money NplAmount;
    // to P_HTRX.LATENESS_AMT
    Money LatenessAmount;
    // to P_HTRX.ABSENT_AMT
    Money AbsentAmount;
};

// The record's basic, item totals and gross wage.
struct PayTotals {
    // sum of pay items counted into gross under gross rule "G" (PAYPARA1.CODE2 = "G"): items whose code
    // has IS_GROSS "A", plus positive items whose IS_GROSS is blank; reset and summed by the pay totals
    Money GrossItemsTotalG;
    // sum of pay items whose code has IS_GROSS "A" (gross rules other than "G"); pay totals
    Money GrossAddItemsTotal;
    // sum of pay items whose code has IS_GROSS "D" (gross rules other than "G"); pay totals
    Money GrossDeductItemsTotal;
    // bonus amount of the employee from the bonus step; cleared by ComputeEmployee in the bonus, special
    // and claim branch
    Money BonusAmount;
    // sum of positive pay items whose code begins "BONU" (any case); pay totals
    Money BonusItemsTotal;
    // pay days of the run (x10000); written to P_HTRX.PAYDAY by the basic-salary step; for hourly-rated
    // employees hours (days x DailyHours) after the mid-month increment case
    Money PayDays;
    // correction of gross when no gross rule is set: minus positive non-taxable "@$" items, plus negative
    // items whose code is an NPL, ABS or "$" code; pay totals
    Money GrossAdjustment;
    // value returned by the allowance amount pass with formulas, stored by the recompute step
    Money AllowancePassResult;
    // wage on which the NPVP amounts are computed; NPVP runs only when it is not 0; reset to 0 per
    // employee by the employee-context loader; what fills it is left to the implementer
    Money NpvpBaseWage;
    // basic pay of the run written to P_HTRX.basic
    Money RunBasic;
    // sum of the employee's amounts outside the CPF wage classes, once `FormulaPassDone` is set: positive
    // AMOUNTs of pay items whose IS_FUND is neither "O" nor "A", SHIFTAMT of shift rows and AMOUNT of
    // rest-day rows whose class is neither "O" nor "A"; written to P_HTRX.SICKLV_YTD
    Money NonCpfPositiveItems;
    // sum of all positive pay items (P_DTRXAW) of the employee; pay totals
    Money PositiveItemsTotal;
    // sum of all negative pay items (P_DTRXAW) of the employee; pay totals
    Money NegativeItemsTotal;
    // amount added to the employee MVPTRX row of cycle E of the period after the NPVP rows; what fills it
    // is left to the implementer
    Money MvpExtraAmount;
    // gross wage of the employee as computed by the gross-wage function
    Money GrossWage;
};

// CPF: the wages of the record, the rate row and band chosen, the ceilings, the shares and the year's AW.
struct CpfState {
    // ActualAwPaid kept by the year recomputation when it starts; restored by the CPF computation when the
    // recomputation ends in a refund
    Money ActualAwPaidBeforeRecompute;
    // year-end AW check: the year's AW ceiling (CPFMAX) less the AW already charged to CPF (YtdCpfAw);
    // negative = excess
    Money AwCeilingBalance;
    // year's CPF OW (each period capped at OWLIMIT) of the employee's other employee records with the same
    // FUND_AC_NO
    Money OtherEmploymentOw;
    // year's CPFAWWAGE of the other employee records with the same FUND_AC_NO
    Money OtherEmploymentAw;
    // year's ACTUAL_AW_PAID of the other employee records with the same FUND_AC_NO
    Money OtherEmploymentActualAwPaid;
    // CPF adjustment mode: running total of the AW charged, written to YTDEMPL.GRP_TOTAL of cycle C
    Money GroupAwTotal;
    // set by the year-end AW check when the AW already charged exceeds the year's ceiling
    bool CpfExcessFlag = false;
    // set by the AW-ceiling step; with run code B in December it drops the CPF notice
    bool BonusYearEndFlag = false;
    // AW ceiling left for the period (CPF adjustment run and adjustment mode)
    Money AwCeilingRemaining;
    // AW ceiling left before this run (CPFMAX less YTD CPF AW), set by the ceiling step; caps ActualAwPaid
    Money AwCeilingForRun;
    // monthly OW ceiling: OWLIMIT of the period x WageFactor
    Money OwCeilingForRun;
    // employer-side copy of OwCeilingForRun: whole dollars of OWLIMIT x WageFactor
    Money EmployerOwCeilingForRun;
    // S5_ER_OW of the rate row as read
    Money TopBandEmployerRate;
    // multiplier (1.0 = none) applied to the ordinary wage before it is stored as CPF OW wage
    double CpfWageFactor = 1.0;
    // set by the 2011 transition test: periods 201109-201112 with AW paid but not yet charged and AW in
    // the run
    bool AwTransition2011 = false;
    // set by the pay assembly when a "$CPFALWO"/"$CPFALLA"/"$CPFALLO" item exists or was created for the
    // employee
    bool CpfAllowItemFound = false;
    // set when a CPF wage under 1500 takes the uncapped AW
    bool LowWageAwRule = false;
    // when set the rate selection does not reload the other cycles' totals (CPF adjustment run)
    bool SkipOtherCycleLoad = false;
    // CPF wage kept when LowWageAwRule applies
    Money CpfWageBeforeLowWageRule;
    // EmployeeCpf x 10000 kept before the year recomputation
    Money SavedEmployeeCpf;
    // EmployerCpf x 10000 kept before the year recomputation
    Money SavedEmployerCpf;
    // Sn_MINUS_EE of the selected band
    Money BandMinusEmployee;
    // Sn_MINUS_ER of the selected band
    Money BandMinusEmployer;
    // Sn_ADD_EE of the selected band
    Money BandAddEmployee;
    // Sn_ADD_ER of the selected band
    Money BandAddEmployer;
    // excess employee CPF of the run; written to YTDEMPL.EXCESS_EE
    Money ExcessEmployeeCpf;
    // excess employer CPF of the run; written to YTDEMPL.EXCESS_ER
    Money ExcessEmployerCpf;
    // with CpfWageFactor other than 1: the factored OW plus the other cycles' CPF OW and AW plus AW;
    // compared with CpfBandWage
    Money CpfPeriodWage;
    // ActualAwPaid as left by the year-end AW check
    Money AwChargedInCheck;
    // wage on which the CPF band is chosen again after the AW is known
    Money CpfBandWage;
    // AwEarnedUncharged + ActualAwPaid after the year-end AW check, when a notice was set
    Money AwEarnedPlusCharged;
    // years since PR approval at the period
    Money PrYears;
    // employee's age in years at the period (x10000), from DOB; set by the CPF fund-class step
    Money AgeYears;
    // salary band of the CPF rate row (0-5), shown as "CPFgroup"
    int CpfBand = 0;
    // set before the year-to-date recomputation
    bool CpfYearRecompute = false;
    // CpfTotalWage kept for the year-to-date recomputation
    Money CpfWageForRecompute;
    // EMPLOYEE.ER_VOLNTRY_FUND x 10000 (percent), 0 when VOLNTRY_DESC is FIXCPF
    Money EmployerVoluntaryRate;
    // EMPLOYEE.EE_VOLNTRY_FUND x 10000 (percent)
    Money EmployeeVoluntaryRate;
    // employee CPF rate of the selected band (fraction x 10000 for CPFNEW/CPFNEW2, percent x 10000 for
    // CPF)
    Money EmployeeCpfRate;
    // S5_MAXWAGE_ER (CPFNEW/CPFNEW2) or MAX_CPF1_4 (CPF) of the rate row
    Money CpfMaxLimit1;
    // S5_MAXWAGE_EE or MAX_CPF2_4 of the rate row
    Money CpfMaxLimit2;
    // Fractor1_3 of the CPF rate row, band 3
    Money Fractor1;
    // Fractor2_3
    Money Fractor2;
    // Fractor1A_3
    Money Fractor1A;
    // Fractor2A_3
    Money Fractor2A;
    // amt1_3
    Money BandAmount1;
    // amt2_3
    Money BandAmount2;
    // voluntary-CPF run: employer amount to move, then the difference written to VOLCPFER
    Money VolCpfEmployer;
    // voluntary-CPF run: employee amount to move, then the difference written to VOLCPFEE
    Money VolCpfEmployee;
    // employee CPF on additional wages; to YTDEMPL.AWCPFEMPEE
    Money AwCpfEmployee;
    // employer CPF on additional wages; to YTDEMPL.AWCPFEMPER
    Money AwCpfEmployer;
    // employee CPF on ordinary wages; to YTDEMPL.OWCPFEMPEE
    Money OwCpfEmployee;
    // employer CPF on ordinary wages; to YTDEMPL.OWCPFEMPER
    Money OwCpfEmployer;
    // factor on contributions (1.0; 0.5 for a doubled mid-month wage)
    Money ContributionFactor = Money::fromUnits(1);
    // factor on wages for band and ceilings (1.0; 2.0 for a doubled mid-month wage)
    Money WageFactor = Money::fromUnits(1);
    // "Y" while the voluntary-CPF run has not yet found the employee's category, "N" after
    QString VolCpfPending;
    // The employee is under the SRS scheme for this record (set with the
    // employee's context): a permanent resident from SrsPrDate on, whose
    // CPF is booked as the scheme's items.
    bool SrsActive = false;
    QDate SrsPrDate;
    // CPF_CAT key of the rate row ("S" for CLASS1, PR1, PR2, PR1_ER ...)
    QString CpfCategory;
    // CPF fund class of the current employee (CLASS1, PR, PR_ER, VOL1..VOL5, PENSION, NONE ...)
    QString FundClass;
    // CYCLE.flag of the period's cycle B row ("L" = the bonus run's CPF is kept apart from the other
    // cycles of the period and takes the top-band rates)
    QString BonusCycleFlag;
    // to YTDEMPL.ADJCPFWAGE
    Money AdjustedCpfWage;
    // CPF percentage as a fraction (money value); written x100 to YTDEMPL.CPF_PERCENT
    Money CpfPercentFraction;
    // set by the fund-class and levy steps when the employee is treated as a permanent resident; read by
    // the CPF category rules
    bool TreatAsPr = false;
    // employee CPF of the run; written to P_HTRX.CPFEMPEE and YTDEMPL.EmployeeCPF
    Money EmployeeCpf;
    // employer CPF of the run; written to P_HTRX.CPFEMPER and YTDEMPL.EmployerCPF
    Money EmployerCpf;
    // total CPF wage of the run (OW + AW, after factor and ceilings); written to P_HTRX.CPF_WAGE
    Money CpfTotalWage;
    // CPF ordinary wage (OW) of the run; YTDEMPL.ORI_OWwage and, with the factor, CPFOWwage
    Money CpfOrdinaryWage;
    // CPF additional wage (AW) of the run; YTDEMPL.CPFAWWAGE and ORI_AWwage
    Money CpfAdditionalWage;
    // CpfOrdinaryWage as it stands when the pay assembly has posted the amounts (before the SDF, levy and
    // CPF steps); written to YTDEMPL.NSPOT; with AwSnapshot to P_HTRX.ANLV_YTD when no CPF wage applies
    Money OwSnapshot;
    // CpfAdditionalWage at the same moment; written to YTDEMPL.NSPSHIFT
    Money AwSnapshot;
    // additional wage actually paid in the run; to YTDEMPL.ACTUAL_AW_PAID
    Money ActualAwPaid;
    // ACTUAL_AW_PAID of the current employee's rows of the run period: zeroed and filled from the other
    // cycles per employee, then the YTD writer adds the row that it writes
    Money ActualAwPaidTotal;
    // year's CPF OW to date, each month capped at OWLIMIT, set
    Money YtdOwCapped;
    // year's actual AW paid to date, set
    Money YtdAwPaid;
    // CpfTotalWage kept before the contributions are computed
    Money CpfWageBeforeContribution;
    // second sum of CPFAWWAGE - ACTUAL_AW_PAID of the year before the period; zeroed by the ceiling step
    Money YtdAwUnchargedCopy;
    // year's AW already charged to CPF to date, set
    Money YtdCpfAw;
    // AW paid in the year not yet charged to CPF (year-end AW check)
    Money AwEarnedUncharged;
    // CPFMAX of the employee's CPFMAX row (year's AW ceiling), set
    Money AwCeiling;
    // when set the year-end AW check runs
    bool AnnualAwCheck = false;
    // "F" at the start of the CPF computation; "Y" skips the year-end AW check
    QChar AnnualAwCheckDone = QLatin1Char('F');
};

// The SDF levy, the community funds, MSO and union wages.
struct FundState {
    // MSO excess amount; written to YTDEMPL.MSO_EXCESS when the column exists
    Money MsoExcess;
    // added to the SINDA wage base when FundWageAddition is 0
    Money SindaWageAddition;
    // added to every community-fund wage base when not 0
    Money FundWageAddition;
    // the other runs' voluntary items that the last SDF computation added to
    // SindaWageAddition (a recomputation takes them out first)
    Money SdfVoluntaryOtherCycles;
    // wage on which the SDF levy is computed, capped at SdfWageCeiling from period 200810
    Money SdfWage;
    // sum of YTDEMPL.MSOADD of the year before the run period; caps the additional MSO in the MSO step
    Money YtdMsoAdd;
    // wage base of the second union item "UNI"
    Money UniWageBase;
    // to YTDEMPL.MSOADDWAGE
    Money MsoAddWage;
    // to YTDEMPL.MSOADD
    Money MsoAdd;
    // SDF wage ceiling (PAYPARA1.SDF_MAX or 4500.00)
    Money SdfWageCeiling;
    // SDF rate in percent (PAYPARA1.SDF or 0.25)
    Money SdfRate;
    // SDF minimum levy (PAYPARA1.SDF_MIN or 2.00)
    Money SdfMinimum;
    // wage base of the community fund or union item being computed
    Money FundWageBase;
    // sum of YTDEMPL.MSOADDwage of the year before the run period; the MSO steps replace it by YtdAwPaid
    Money YtdMsoAddWage;
    // MSO wage; starts as the run basic; to YTDEMPL.MSOWAGE
    Money MsoWage;
    // union wage; starts at 0; to YTDEMPL.UNIONWAGE
    Money UnionWage;
};

// The employee's other cycles of the period (YTDEMPL), summed once per employee.
struct OtherCycleTotals {
    // sum of YTDEMPL.AWCPFEMPEE of the employee's other cycles of the period
    Money OtherCyclesAwCpfEmployee;
    // sum of YTDEMPL.AWCPFEMPER of the other cycles of the period
    Money OtherCyclesAwCpfEmployer;
    // sum of YTDEMPL.OWCPFEMPEE of the other cycles of the period
    Money OtherCyclesOwCpfEmployee;
    // sum of YTDEMPL.OWCPFEMPER of the other cycles of the period
    Money OtherCyclesOwCpfEmployer;
    // first non-zero YTDEMPL.EXCESS_EE met among the other cycles of the period
    Money OtherCyclesExcessEmployee;
    // first non-zero YTDEMPL.EXCESS_ER met among the other cycles of the period
    Money OtherCyclesExcessEmployer;
    // sum of YTDEMPL.MSO_EXCESS of the other cycles (when the column exists)
    Money OtherCyclesMsoExcess;
    // second sum of YTDEMPL.NSPSHIFT of the other cycles
    Money OtherCyclesNspShiftB;
    // second sum of YTDEMPL.NSPOT of the other cycles
    Money OtherCyclesNspOtB;
    // sum of YTDEMPL.CPFOWWAGE of the other cycles
    Money OtherCyclesCpfOwWage;
    // sum of YTDEMPL.CPFAWWAGE of the other cycles; in the CPF adjustment run the period's ACTUAL_AW_PAID
    Money OtherCyclesCpfAwWage;
    // sum of YTDEMPL.EMPLOYEECPF of the other cycles
    Money OtherCyclesEmployeeCpf;
    // sum of YTDEMPL.EMPLOYERCPF of the other cycles
    Money OtherCyclesEmployerCpf;
    // sum of CPFOWWAGE + CPFAWWAGE of the other cycles
    Money OtherCyclesCpfWage;
    // sum of YTDEMPL.MSOADDWAGE of the other cycles
    Money OtherCyclesMsoAddWage;
    // sum of YTDEMPL.MSO of the other cycles
    Money OtherCyclesMso;
    // sum of YTDEMPL.MSOWAGE of the other cycles
    Money OtherCyclesMsoWage;
    // sum of YTDEMPL.ACTUAL_AW_PAID of the other cycles; in the CPF adjustment run the period's AW
    Money OtherCyclesActualAwPaid;
    // sum of YTDEMPL.UNIONWAGE of the other cycles
    Money OtherCyclesUnionWage;
    // sum of YTDEMPL.GrossWage of the other cycles
    Money OtherCyclesGrossWage;
    // sum of YTDEMPL.NPLWAGE of the other cycles
    Money OtherCyclesNplWage;
    // sum of YTDEMPL.ORI_OWWAGE of the other cycles ("nCurrentOWwage")
    Money OtherCyclesOwWage;
    // sum of YTDEMPL.ORI_AWWAGE of the other cycles ("nCurrentAWWAGE")
    Money OtherCyclesAwWage;
    // sum of YTDEMPL.MSOADD of the other cycles
    Money OtherCyclesMsoAdd;
    // sum of YTDEMPL.NSPOT of the other cycles
    Money OtherCyclesNspOt;
    // sum of YTDEMPL.NSPSHIFT of the other cycles
    Money OtherCyclesNspShift;
};

// The run log's count and the message kept for the employee.
struct RunLogState {
    // number of messages logged by LogMessage in this object, as a money value (1 = 10000)
    Money LogCount;
    // message collected during one employee's computation; logged as "Employee# " + code + " " + message
    // after the employee
    QString PendingEmployeeMessage;
};

// Where the employee's steps stand: what later steps must redo or refresh.
struct StepFlags {
    // result of the reset of computed allowance rows taken in the per-employee body; when true (or
    // OtAdjustMode = 2) the pay record is refreshed after assembly
    bool AllowanceRowsReset = false;
    // set once the record's allowance amount pass is done (cleared for each employee and when the computed
    // rows are reset); while set, the overtime and no-pay passes also add to the fund wage totals. The
    // item steps are handed the value as an argument
    bool FormulaPassDone = false;
    // set when the assembly wrote the computed CPF into the header in editor mode; with AllowanceRowsReset
    // makes RecalculateEmployee refresh
    bool CpfWrittenFromComputation = false;
    // set by the basic-pay step when it posted the previous scheme's annual leave of a contract that ends
    // in the run: the employee's leave encashment is then on that leave's item, not on the run's
    bool PreviousSchemeLeavePosted = false;
};

// The record's facts the statutory passes decide by, as the pay assembly
// finds them before it runs them.
struct StatutoryFacts {
    // PR approval date inside the run's window.
    bool prApprovedInWindow = false;
    // Left before the run's window but paid into it.
    bool paidIntoWindow = false;
    // False for a bonus run's record without items: it computes no CPF but
    // takes the other cycles' totals of the period.
    bool hasBonusRunItems = true;
};

// The services the passes of a table compute with, given to each pass: the
// item and recurring-item steps and the driver's record of the employee for
// the per-employee sequence, the statutory steps and the record's facts for
// the statutory passes of the record, the record being assembled for the
// assembly's passes.
struct PassServices {
    StatutorySteps* statutory = nullptr;
    ItemSteps* items = nullptr;
    RecurringItemSteps* recurring = nullptr;
    EmployeeRecord* record = nullptr;
    // The header and wage parts of the record as the assembly's passes build
    // them, each pass handing them to the next; none outside the assembly.
    RecordAssembly* assembly = nullptr;
    // The other cycles' totals of the period, for a record without CPF.
    std::function<void()> loadOtherCycleTotals;
    StatutoryFacts statutoryFacts;
};

// The statutory amounts of the record's header as the statutory passes
// compute them: the levies by their row of levies() and the CPF shares.
struct HeaderShares {
    // False in the pay-record editor when the user typed the statutory
    // amounts: they are computed for their side values but not taken.
    bool takesComputedAmounts = true;
    // A levy cleared is written empty when its row says so.
    std::vector<Money> levies;
    std::vector<char> levyCleared;
    // Which levies (and whether the funds) the passes computed for this
    // record, so that a later change of the voluntary or sick-leave items
    // recomputes only those.
    std::vector<char> levyComputed;
    bool fundsPosted = false;
    Money cpfEmployee, cpfEmployer;

    // Empty shares for a record with this many levies.
    void reset(std::size_t levyCount);
    Money& levy(std::size_t row) { return levies[row]; }
    // The computed amount of a levy, unless the user typed the amounts.
    void takeLevy(std::size_t row, Money amount);
};

} // namespace velto::payrun
