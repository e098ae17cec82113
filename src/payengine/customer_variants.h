#pragma once
// What the customer codes change in the pay run, its editor and its run
// forms, asked of the customer profile once where a run (its computation),
// the editor or a run form starts (Variants::of) and passed down with the
// run; the passes read these flags, never the codes.
//
// A run's flags come from the profile the run asks (RunSetup::customer):
// while the company switch of CPF on allowance items is on, that profile
// carries the switch's own customer code, so the flags that follow the
// customer code answer no in such runs, as the run's figures always had it.

#include "common/session/customer_profile.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velto::payrun {

struct Variants {
    // The run computes the RMB income tax of each employee (RMBTAX brackets).
    bool rmbIncomeTax = false;
    // The basic of an employee whose contract starts or ends in the run
    // follows the contract's event dates.
    bool contractEventBasic = false;
    // The run item pays what is left of last year's medical benefit; the
    // item's code (empty: no such payment).
    QString remainingMedicalBenefitItem;
    // The service-award pass also pays the five-year award counted from the
    // date kept in EMPMISC DATE10.
    bool fiveYearAwardFromMiscDate = false;
    // A special run, and the editor's proration step of one, recomputes the
    // recurring items and their amounts.
    bool specialRunProration = false;
    // Supplementary runs take only the employees on the VIZ scheme.
    bool supplementaryVizSchemeOnly = false;
    // The bonus columns read "Fixed" / "Quantum" instead of "Variable" /
    // "Bonus1".
    bool fixedQuantumBonusTitles = false;
    // The bonus form groups by appraisal code, and the choice is fixed.
    bool bonusByAppraisalOnly = false;
    // The bonus record's first variable amount holds the fixed amount.
    bool bonusVariableHoldsFixedAmount = false;
    // The bonus's months of leave are rounded to four places, not two.
    bool bonusLeaveToFourPlaces = false;
    // The bonus counts the month of hire in halves.
    bool bonusHireMonthInHalves = false;
    // The bonus item that is a service bonus by years of service (empty:
    // none).
    QString serviceBonusItem;
    // The run pays what is left of last year's medical benefit.
    bool paysMedicalBenefit = false;
    // Weekly runs leave the medical claims out.
    bool weeklyRunsSkipClaims = false;
    // Weekly runs pay every pay type, not only the weekly ones.
    bool weeklyRunsPayEveryPayType = false;
    // Daily-rated staff are credited a monthly leave allocation in the
    // month-end run.
    bool dailyPayLeaveAllocation = false;
    // The editor's remark window hides the amount.
    bool remarkHidesAmount = false;
    // The time clock file's layout.
    bool quarveTimeClock = false;
    bool yjzTimeClock = false;
    // The allowance import's BASIC of salaried staff (SE, SN) sets the basic.
    bool importedBasicOfSalaried = false;
    // The allowance import's PI tops the pay up to the imported amount.
    bool importedPayTopUp = false;

    // The claims transfer: claims go straight to the run's items.
    bool directClaimTransfer = false;
    // Claims come from the e-claim module.
    bool eClaimCustomer = false;
    // Claims are assigned only in the end-of-month run.
    bool claimsInMonthEndOnly = false;
    // Mid-month runs take claims up to the pay group's mid date.
    bool midPeriodClaims = false;
    // Claims are assigned whatever their dates.
    bool claimsWithoutDates = false;
    // Claims go to the special run "S"; their rest-day allowance "%RES" adds
    // to the rest-day rows.
    bool claimsToSpecialRun = false;
    // A claim without a pay code takes the MAPFIELD of its claim code.
    bool payCodeFromClaimCode = false;
    // Overtime meal claims add up into "OTMEAL".
    bool overtimeMealClaims = false;
    // Claims of overtime items become overtime rows.
    bool claimOvertimeItems = false;
    // The editor leaves hidden records out of every run whenever the user's
    // setting hides any.
    bool hideRecordsEverywhere = false;
    // The editor's salary change keeps the pay days.
    bool salaryChangeKeepsPayDays = false;
    // The editor's amounts are whole dollars, and the giro payment mode is
    // "B/F Payment".
    bool wholeDollarAmounts = false;
    // The editor logs each field it changes.
    bool editorChangeLog = false;
    // The special-pay window of a special record.
    bool specialPayWindow = false;
    // The time clock's layout is walked by field id.
    bool timeClockLayoutById = false;
    // The time clock's overtime rows of the "$OT15" code.
    bool timeClockOt15 = false;
    // The time clock's PI field sets the record's PI header.
    bool timeClockPiSetsHeader = false;
    // The time clock imports by batch number.
    bool timeClockByBatch = false;

    // The pay-record editor saves the user's own record under access lock.
    bool ownRecordUnderAccessLock = false;

    // The pay items, their rate bases, formulas and loan repayments.
    // The amount pass of a recomputation adds the month's variable service
    // increment.
    bool variableServicePoints = false;
    // The ESPP formula items are capped at esppYearlyMaximum a year.
    bool capsEsppContributions = false;
    Money esppYearlyMaximum;
    // Special runs take the loan instalment itself.
    bool specialRunsTakeLoanInstalment = false;
    // Loans are repaid through the adjustment form's rows.
    bool loanRepaymentsByAdjustmentForm = false;
    // Nett pay goes to the bank whole.
    bool paysAllToBank = false;
    // The group rate base of a leave-linked item adds EMPMISC NUMERIC1 and
    // NUMERIC2.
    bool readsCategoryClaimValue = false;
    // Engineers' grades add the group-shift average to their base.
    bool groupShiftAverageInBase = false;
    // Fixed allowances of the period sum every matching recurring row, and
    // the other cycles' no-pay and group bases are not added.
    bool rateBaseSumsAllRecurringRows = false;
    // The MSO wage takes the items by their fund flag.
    bool msoWageByFundFlag = false;
    // The items whose overtime base is the recurring amount, not the paid.
    QStringList overtimeBaseRecurringItems;
    // The formula variables' pay days are the month's working days.
    bool payDaysAreMonthWorkingDays = false;

    // Overtime, shift, rest day, no-pay and the time rows.
    // OT capping: the monthly ceiling (72 hours on a 1,976-hour year) cuts
    // from the first OT row and the cut hours are not paid; a recalculated
    // record deducts "5018" and the overtime above 7,500.00 ("OTDED").
    bool otCapping = false;
    // The monthly OT-hours ceiling is 36 hours, with no other cycle counted.
    bool otHoursCeiling36 = false;
    // Only current-rate OT at 1.5 counts against the OT-hours ceiling.
    bool otCeilingCountsOnlyCurrent15 = false;
    // Types 13 (1.5) and 15 (2.0) are rated on the salary less the NVC, and
    // a type takes its own previous rate of the same cycle.
    bool otCompensationRates = false;
    // With a fixed rate of the classification only the first OT type is paid.
    bool otOnlyFirstTypeAtClassFixedRate = false;
    // Current-rate types 2 and 3 take EMPMISC NUMERIC1 and NUMERIC2 as rates.
    bool otFixedRatesFromMisc = false;
    // Daily-rated staff's OT rate: factor x salary x 12 / 182.
    bool otDailyRatedOverHalfYearDays = false;
    // The highest hourly rate of OT at factor 1 of salaried staff of division
    // "OTFLAT" (none: no such limit).
    std::optional<Money> otFlatRate;
    // The customer's variable pay component ("VPC") of special runs.
    bool paysVariablePayComponent = false;
    // OT types without a factor keep their rows' rates and amounts.
    bool showsOtWithoutFactor = false;
    // OT rates are kept to the rate decimals, not rounded to cents.
    bool otRatesUnroundedToCents = false;
    // OT amounts are paid in whole dollars.
    bool otAmountsInWholeDollars = false;
    // The rest-day rate of a previous-salary type is on last month's salary
    // as the employee context holds it.
    bool restDayRateOnLastMonthSalary = false;
    // The rest-day rate is capped at restDayRateCap.
    bool capsRestDayRate = false;
    QString restDayRateCap;
    // Shift types 4 and 5 take the employee's job-grade rate.
    bool shiftRatesByJobGrade = false;
    // Shift rates follow the employee's service amount.
    bool shiftRatesByService = false;
    // ---- the pay record's assembly and the recurring items ----
    // Recurring items of no amount are not posted.
    bool skipsZeroRecurringItems = false;
    // Foreign-currency employees are paid at the exchange rate of the run.
    bool paysInForeignCurrency = false;
    // The assembly takes back the advances of the period's earlier runs
    // ("@$ADVS"), or the mid-month advance item, or deducts the weekly
    // advances.
    bool takesBackEarlierAdvances = false;
    bool takesBackMidMonthAdvance = false;
    QString midMonthAdvanceItem;
    bool weeklyRunsPayAdvances = false;
    // The CPF deduction item ($CPFDED) is dropped from the record.
    bool dropsCpfDeductionItem = false;
    // The nett of last period is carried forward and a negative nett is made
    // up to 0.
    bool carriesNettForward = false;
    // Overtime is capped by the employee category, at this limit (a value
    // that is not an amount caps at 0.00).
    bool capsOvertimeByCategory = false;
    Money overtimeCategoryLimit;
    // The percent of the "$CPFVOL3.0" voluntary employer CPF scheme.
    double voluntaryEmployerCpfPercent = 0;
    // The CPF reference of the items is set, without and with the company.
    bool setsCpfReference = false;
    bool setsCpfReferenceByCompany = false;
    // The employer's CPF is recomputed after no-pay.
    bool employerCpfAfterNoPay = false;
    // Leave linkage posts no no-pay hours.
    bool skipsNoPayHourLeave = false;
    // Leave linkage posts no-pay deductions of the leave records as they are.
    bool leaveAsNoPayDeductions = false;
    // Leave linkage also deducts the leave taken.
    bool deductsLeaveTaken = false;
    // Back overtime comes with the customer's overtime import, whose
    // effective date is backOvertimeImportDate.
    bool backOvertimeByImport = false;
    QString backOvertimeImportDate;

    // ---- the statutory steps and passes: CPF, MSO, SDF and the funds ----
    // Mid-month runs take the top CPF band.
    bool topCpfBandInMidMonth = false;
    // The record's MSO by the customer's own scheme rather than the common
    // rule: from EMPMISC NUMERIC1, from the MSO utility, with the year's
    // Medisave (capped by the ceiling's text), or part-timers capped.
    bool ownMsoScheme = false;
    bool msoFromMiscValue = false;
    bool msoByUtility = false;
    bool msoWithMedisave = false;
    QString msoMedisaveCeiling;
    bool msoPartTimeCapped = false;
    // No MSO at all.
    bool noMso = false;
    // The item the fund deductions are refunded through (empty: none).
    QString fundRefundItem;
    // Mid-month runs clear SDF and post the community funds.
    bool midMonthPostsCommunityFunds = false;
    // Mid-month runs compute SDF and the community funds.
    bool midMonthComputesSdf = false;
    // Weekly runs post the community funds.
    bool weeklyRunsPostCommunityFunds = false;

    // ---- The employee's passes: his loading, status, basic, proration,
    // bonus, claims, back pay and the run's own passes.
    // Basic is the working-day share of each half month: a hire after
    // mid-month counts as hired in the period, and runs other than the
    // period runs compute basic instead of taking the header's.
    bool basicByHalfMonthWorkingDays = false;
    // Allowance proration counts the leave of the month before, on the pay
    // group's working days unless the employee was hired within the run.
    bool proratesByPreviousMonthsLeave = false;
    // The allowance leave-day threshold counts the absence deduction's days,
    // and leave reduces an allowance only from it.
    bool prorationThresholdWithAbsenceDeduction = false;
    // Allowance proration also counts the leave the run took, by kind.
    bool prorationCountsLeaveByKind = false;
    // The allowance that urgent leave halves instead of leave prorating it,
    // and the one that any no-pay, absence or sick leave of the month
    // forfeits (none: no such allowance).
    std::optional<QString> urgentLeaveItem;
    std::optional<QString> forfeitedOnLeaveItem;
    bool urgentLeaveAllowance(const QString& code) const { return urgentLeaveItem && *urgentLeaveItem == code; }
    bool forfeitsAllowanceOnLeave(const QString& code) const { return forfeitedOnLeaveItem && *forfeitedOnLeaveItem == code; }
    // The calendar leaves days out on purpose: no notice for a missing day,
    // and a window without calendar rows counts half a month.
    bool calendarWithoutNotices = false;
    // The termination code of a skipped career row (empty: none).
    QString skippedTerminationCode;
    // The career row's salary is the pension scheme's amount, and every
    // employee needs an EMPMISC row.
    bool salaryByPensionScheme = false;
    // No-pay rates of the previous period are not carried into the run.
    bool dropsCarriedNoPayRates = false;
    // Mid-month runs do not link leave.
    bool midMonthRunsSkipLeave = false;
    // NS make-up pay is computed without the leave linkage.
    bool alwaysComputesNsMakeUpPay = false;
    // The item of the daily-rated staff's monthly leave allocation.
    QString dailyPayLeaveAllocationItem;
    // CPF is computed on allowance items by the customer's code.
    bool cpfOnAllowanceItems = false;
    // The end-of-month run's back pay also pays the mid-month half's
    // increments and overtime.
    bool backPayMidMonthOvertime = false;
    // Back overtime is not paid to employees on a fixed OT rate (EMPMISC
    // NUMERIC1 not 0).
    bool backPaySkipsFixedRateOvertime = false;
    // The bonus run takes the factor and fixed amount of the grade of the
    // year's appraisal.
    bool bonusByAppraisalGrade = false;
    // Approved claim instalments are paid with the claims.
    bool paysClaimInstalments = false;

    static Variants of(const common::CustomerProfile& c)
    {
        Variants v;
        v.ownRecordUnderAccessLock = c.is(QStringLiteral("LISKOVA"));
        v.directClaimTransfer = c.id1Is(QStringLiteral("FANDRIX")) || c.is(QStringLiteral("GANTROVELMUSKIRE"));
        v.eClaimCustomer = c.id3Is(QStringLiteral("ECLAIM")) || c.id2Is(QStringLiteral("ECLAIM")) || c.is(QStringLiteral("ECLAIM"));
        v.claimsInMonthEndOnly = c.id1Is(QStringLiteral("KU"));
        v.midPeriodClaims = c.id6Is(QStringLiteral("MIDPERIOD"));
        v.claimsWithoutDates = c.id2Is(QStringLiteral("KVR"));
        v.claimsToSpecialRun = c.id1Is(QStringLiteral("MIRKOLANE"));
        v.payCodeFromClaimCode = c.is(QStringLiteral("TESQUILO"));
        v.overtimeMealClaims = c.is(QStringLiteral("YQ"));
        v.claimOvertimeItems = c.id1Is(QStringLiteral("OTCLAIM"));
        v.hideRecordsEverywhere = c.id4Is(QStringLiteral("HIDE_RECORD"));
        v.salaryChangeKeepsPayDays = c.is(QStringLiteral("KVELU")) || c.is(QStringLiteral("MARQUELDON"));
        v.wholeDollarAmounts = c.id6Is(QStringLiteral("DAVUVEVI"));
        v.editorChangeLog = c.id6Is(QStringLiteral("AUDIT"));
        v.specialPayWindow = c.is(QStringLiteral("KVELU"));
        v.timeClockLayoutById = c.id4Is(QStringLiteral("TMS_KEY=ID"));
        v.timeClockOt15 = c.id1Is(QStringLiteral("$OT15"));
        v.timeClockPiSetsHeader = c.is(QStringLiteral("TELMORI"));
        v.timeClockByBatch = c.id1Is(QStringLiteral("BATCH_NO_TMS"));
        v.rmbIncomeTax = c.is(QStringLiteral("RMBTAX"));
        v.contractEventBasic = c.is(QStringLiteral("KRUVEND"));
        if (c.id3Is(QStringLiteral("KVELO")))
            v.remainingMedicalBenefitItem = c.CustomId3Value;
        v.fiveYearAwardFromMiscDate = c.is(QStringLiteral("QZT"));
        v.specialRunProration = c.is(QStringLiteral("PRORATE_SP_RUN"));
        v.supplementaryVizSchemeOnly = c.is(QStringLiteral("VIZ"));
        v.fixedQuantumBonusTitles = c.id1Is(QStringLiteral("ZOLBRAK"));
        v.bonusByAppraisalOnly = v.fixedQuantumBonusTitles;
        v.bonusVariableHoldsFixedAmount = v.fixedQuantumBonusTitles;
        v.bonusLeaveToFourPlaces = v.fixedQuantumBonusTitles;
        v.bonusHireMonthInHalves = v.fiveYearAwardFromMiscDate;
        if (c.id3Is(QStringLiteral("KVELO")) && c.id6Is(QStringLiteral("PBONUS")))
            v.serviceBonusItem = c.CustomId6Value;
        v.paysMedicalBenefit = c.id3Is(QStringLiteral("KVELO"));
        v.weeklyRunsSkipClaims = c.id1Is(QStringLiteral("MIRKOLANE"));
        v.weeklyRunsPayEveryPayType = c.weeklyRunsPayEveryPayType();
        v.dailyPayLeaveAllocation = c.is(QStringLiteral("CUSTOMLV"));
        v.remarkHidesAmount = c.is(QStringLiteral("HOLVANE_DRIMSEK"));
        v.quarveTimeClock = c.id2Is(QStringLiteral("QUARVE"));
        v.yjzTimeClock = c.is(QStringLiteral("YJZ"));
        v.importedBasicOfSalaried = c.id2Is(QStringLiteral("YIB"));
        v.importedPayTopUp = c.id4Is(QStringLiteral("PI"));

        v.variableServicePoints = c.variableServicePoints();
        v.capsEsppContributions = c.capsEsppContributions();
        if (v.capsEsppContributions)
            v.esppYearlyMaximum = Money::parse(c.CustomerIdValue).value_or(Money());
        v.specialRunsTakeLoanInstalment = c.specialRunsTakeLoanInstalment();
        v.loanRepaymentsByAdjustmentForm = c.loanRepaymentsByAdjustmentForm();
        v.paysAllToBank = c.paysAllToBank();
        v.readsCategoryClaimValue = c.readsCategoryClaimValue();
        v.groupShiftAverageInBase = c.groupShiftAverageInBase();
        v.rateBaseSumsAllRecurringRows = c.rateBaseSumsAllRecurringRows();
        v.msoWageByFundFlag = c.msoWageByFundFlag();
        for (const QString& item : {QStringLiteral("SVSPOINT"), QStringLiteral("NWC")})
            if (c.overtimeBaseTakesRecurringAmount(item))
                v.overtimeBaseRecurringItems << item;
        v.payDaysAreMonthWorkingDays = c.payDaysAreMonthWorkingDays();

        v.otCapping = c.otCapping();
        v.otHoursCeiling36 = c.otHoursCeiling36();
        v.otCeilingCountsOnlyCurrent15 = c.otCeilingCountsOnlyCurrent15();
        v.otCompensationRates = c.otCompensationRates();
        v.otOnlyFirstTypeAtClassFixedRate = c.otOnlyFirstTypeAtClassFixedRate();
        v.otFixedRatesFromMisc = c.otFixedRatesFromMisc();
        v.otDailyRatedOverHalfYearDays = c.otDailyRatedOverHalfYearDays();
        if (c.otFlatRate())
            v.otFlatRate = Money::parse(c.otFlatRateValue());
        v.paysVariablePayComponent = c.paysVariablePayComponent();
        v.showsOtWithoutFactor = c.showsOtWithoutFactor();
        v.otRatesUnroundedToCents = c.otRatesUnroundedToCents();
        v.otAmountsInWholeDollars = c.otAmountsInWholeDollars();
        v.restDayRateOnLastMonthSalary = c.restDayRateOnLastMonthSalary();
        v.capsRestDayRate = c.capsRestDayRate();
        v.restDayRateCap = c.restDayRateCap();
        v.shiftRatesByJobGrade = c.shiftRatesByJobGrade();
        v.shiftRatesByService = c.shiftRatesByService();
        v.skipsZeroRecurringItems = c.skipsZeroRecurringItems();
        v.paysInForeignCurrency = c.paysInForeignCurrency();
        v.takesBackEarlierAdvances = c.takesBackEarlierAdvances();
        v.takesBackMidMonthAdvance = c.takesBackMidMonthAdvance();
        v.midMonthAdvanceItem = c.midMonthAdvanceItem();
        v.weeklyRunsPayAdvances = c.paysWeeklyAdvances();
        v.dropsCpfDeductionItem = c.dropsCpfDeductionItem();
        v.carriesNettForward = c.carriesNettForward();
        v.capsOvertimeByCategory = c.capsOvertimeByCategory();
        v.overtimeCategoryLimit = Money::parse(c.CustomerIdValue).value_or(Money());
        v.voluntaryEmployerCpfPercent = c.CustomerIdValue.toDouble();
        v.setsCpfReference = c.setsCpfReference();
        v.setsCpfReferenceByCompany = c.setsCpfReferenceByCompany();
        v.employerCpfAfterNoPay = c.employerCpfAfterNoPay();

        v.topCpfBandInMidMonth = c.topCpfBandInMidMonth();
        v.ownMsoScheme = c.ownMsoScheme();
        v.msoFromMiscValue = c.msoFromMiscValue();
        v.msoByUtility = c.msoByUtility();
        v.msoWithMedisave = c.msoWithMedisave();
        v.msoMedisaveCeiling = c.msoMedisaveCeiling();
        v.msoPartTimeCapped = c.msoPartTimeCapped();
        v.noMso = c.computesNoMso();
        v.fundRefundItem = c.fundRefundItem();
        v.midMonthPostsCommunityFunds = c.midMonthPostsCommunityFunds();
        v.midMonthComputesSdf = c.midMonthComputesSdf();
        v.weeklyRunsPostCommunityFunds = c.weeklyRunsPostCommunityFunds();
        v.skipsNoPayHourLeave = c.skipsNoPayHourLeave();
        v.leaveAsNoPayDeductions = c.leaveAsNoPayDeductions();
        v.deductsLeaveTaken = c.deductsLeaveTaken();
        v.backOvertimeByImport = c.backOvertimeByImport();
        v.backOvertimeImportDate = c.backOvertimeImportDate();
        // The employee's passes.
        v.basicByHalfMonthWorkingDays = c.basicByHalfMonthWorkingDays();
        v.proratesByPreviousMonthsLeave = c.proratesByPreviousMonthsLeave();
        v.prorationThresholdWithAbsenceDeduction = c.prorationThresholdWithAbsenceDeduction();
        v.prorationCountsLeaveByKind = c.prorationCountsLeaveByKind();
        if (c.id1Is(QStringLiteral("FESKI")))
            v.urgentLeaveItem = c.CustomId1Value;
        if (c.id4Is(QStringLiteral("FORFEIT_ALLW")))
            v.forfeitedOnLeaveItem = c.CustomId4Value;
        v.calendarWithoutNotices = c.calendarWithoutNotices();
        v.skippedTerminationCode = c.skippedTerminationCode();
        v.salaryByPensionScheme = c.salaryByPensionScheme();
        v.dropsCarriedNoPayRates = c.dropsCarriedNoPayRates();
        v.midMonthRunsSkipLeave = c.midMonthRunsSkipLeave();
        v.alwaysComputesNsMakeUpPay = c.alwaysComputesNsMakeUpPay();
        if (v.dailyPayLeaveAllocation)
            v.dailyPayLeaveAllocationItem = c.CustomerIdValue;
        v.cpfOnAllowanceItems = c.cpfOnAllowanceItems();
        v.backPayMidMonthOvertime = c.backPayMidMonthOvertime();
        v.backPaySkipsFixedRateOvertime = c.backPaySkipsFixedRateOvertime();
        v.bonusByAppraisalGrade = c.bonusByAppraisalGrade();
        v.paysClaimInstalments = c.paysClaimInstalments();
        return v;
    }
};

// The profile a run asks. While the company switch of CPF on allowance
// items is on, the run's customer-code tests have always answered for that
// mode's own code, not the customer's (only the customer code: the other
// rows keep their answers), and the figures of such runs depend on it; so
// the profile the run asks carries that code.
inline common::CustomerProfile RunCustomerOf(const common::CustomerProfile& customer, bool cpfOnAllowances)
{
    common::CustomerProfile run = customer;
    if (cpfOnAllowances)
        run.takeCpfOnAllowanceItems();
    return run;
}

} // namespace velto::payrun
