#pragma once
// The customer codes of an installation and a company, in one typed value.
//
// Customer-specific behaviour is switched by comparing these codes with fixed
// codes: the private named tests below, or a subsystem's variants asking the
// tests by code (`is("KU")`, `id1Is("GL")`), instead of comparing setting
// texts of its own. All comparisons are exact and case-sensitive;
// an empty code matches nothing.
//
// The codes and their tests are private: only each subsystem's
// customer_variants.h (a friend) reads them, turning them into a struct of
// named flags built once where a run, form or service starts, and the
// subsystem's code reads the flags. Elsewhere a profile is built from
// `CustomerCodes` or the company's rows, copied, compared whole and handed
// on. The layer check (tests/layers/customer_codes_check.cmake) also refuses
// outside the variant files a code compare on a copied code.

#include <QString>

namespace velto::db {
class Database;
}
namespace velto::bankfile { struct Variants; }
namespace velto::claims { struct Variants; }
namespace velto::common { struct Variants; }
namespace velto::cpf { struct Variants; }
namespace velto::employee { struct Variants; }
namespace velto::leave { struct Variants; }
namespace velto::newyear { struct Variants; }
namespace velto::payrules { struct Variants; }
namespace velto::payrun { struct Variants; }
namespace velto::payslip { struct Variants; }
namespace velto::reports { struct Variants; }
namespace velto::setup { struct Variants; }
namespace velto::shell { struct Variants; }

namespace velto::common {

// The codes of a profile as the `CUSTOM` rows give them, each row's
// PARAMETER and PARAMETER_VALUE: a profile is built from them where the
// codes come from elsewhere than the company's rows (tests, fixtures).
struct CustomerCodes {
    QString customerId, customerIdValue;
    QString customId1, customId1Value;
    QString customId2, customId2Value;
    QString customId3, customId3Value;
    QString customId4, customId4Value;
    QString customId6, customId6Value;
    QString glId;
};

class CustomerProfile {
public:
    CustomerProfile() = default;
    explicit CustomerProfile(const CustomerCodes& codes);
    // The same codes: the same customer.
    bool operator==(const CustomerProfile&) const = default;

    // The settings file's customer code (SETTING/CUSTOMID), before the
    // company's CUSTOM rows are applied.
    void takeSettingsCode(const QString& code) { CustomerId = code; }
    // The logon's refresh of the code: PARAMETER of the first `CUSTOM` row
    // of program "CUSTOMID", when the company has one, replaces it.
    void takeFirstCustomerCode(db::Database& db);

    // The run's own code while the company switch of CPF on allowance items
    // is on: the customer-code tests of that run see it instead of the
    // customer's code.
    void takeCpfOnAllowanceItems() { CustomerId = cpfOnAllowanceCode(); }

    // Takes the codes of one `CUSTOM` row by its `PROGRAM`; rows of other
    // kinds are ignored. Later rows of the same kind replace earlier ones.
    void applyCustomRow(const QString& program, const QString& parameter, const QString& value);
    // Walks every `CUSTOM` row in table order through applyCustomRow().
    void loadCustomRows(db::Database& db);

private:
    // The customer code: first the settings file's SETTING/CUSTOMID, then
    // replaced by `PARAMETER` of the `CUSTOM` row "CUSTOMID" when that row
    // exists.
    QString CustomerId;
    QString CustomerIdValue;   // `PARAMETER_VALUE` of the "CUSTOMID" row
    // `PARAMETER` / `PARAMETER_VALUE` of the `CUSTOM` rows "CUSTOMID1" to
    // "CUSTOMID6" (there is no fifth).
    QString CustomId1, CustomId1Value;
    QString CustomId2, CustomId2Value;
    QString CustomId3, CustomId3Value;
    QString CustomId4, CustomId4Value;
    QString CustomId6, CustomId6Value;
    // `PARAMETER_VALUE` of the `CUSTOM` row "GLID": the general-ledger variant.
    QString GlId;

    // --- named tests: only the subsystems' variants ask them ------------
    // --- used in several places ------------------------------------------
    // The bonus run takes the factor and fixed amount of the grade of the
    // year's appraisal (the increment set-up's TEMPINCREMENT rows).
    bool bonusByAppraisalGrade() const { return id1Is(QStringLiteral("ZOLBRAK")); }
    // Approved claim instalments (INSTALLMENT) are paid with the claims.
    bool paysClaimInstalments() const { return is(QStringLiteral("BRUMVEX")); }

    // --- pay run ---------------------------------------------------------
    // CPF is computed on allowance items ($CPFALLO / $CPFALWO / $CPFALLA).
    bool cpfOnAllowanceItems() const { return is(cpfOnAllowanceCode()); }

    // Basic is the working-day share of each half month; a hire after
    // mid-month counts as hired in the period, and runs other than the
    // period runs compute basic instead of taking the header's.
    bool basicByHalfMonthWorkingDays() const { return is(QStringLiteral("$WKDAY")); }
    // A sick-leave balance on a salaried record pays basic for those days.
    bool paysBasicForSickLeaveBalance() const { return is(QStringLiteral("KVELU")); }
    // Pay days are the month's working days: both halves at the end of the
    // month, none mid-month; the formula no-pay divisor is those days too.
    bool payDaysAreMonthWorkingDays() const { return is(QStringLiteral("MARQUELDON")); }
    // Salary of the career row is the pension scheme's amount, and every
    // employee needs an `EMPMISC` row.
    bool salaryByPensionScheme() const { return is(QStringLiteral("BRELLOXAN")); }
    // No-pay rates of the previous period do not carry into this one.
    bool dropsCarriedNoPayRates() const { return is(QStringLiteral("L_NPL")); }
    // Engineers' grades (PE/PF) add the group-shift average to their base.
    bool groupShiftAverageInBase() const { return is(QStringLiteral("QZT")); }
    // The calendar leaves days out on purpose: no notice for a missing day,
    // and a window without calendar rows counts half a month.
    bool calendarWithoutNotices() const { return id1Is(QStringLiteral("TRENVO")); }
    // Foreign-currency employees are paid at the exchange rate of the run.
    bool paysInForeignCurrency() const { return id2Is(QStringLiteral("MULTICURRENCY")); }
    // The employee category's N1CLAIM value is read for the run.
    bool readsCategoryClaimValue() const { return id4Is(QStringLiteral("OXVU")); }
    // The termination code of a skipped career row (CUSTOMID6's value);
    // empty when the company has none.
    QString skippedTerminationCode() const
    {
        return id6Is(QStringLiteral("SKIPPED_TERMCODE")) ? CustomId6Value : QString();
    }

    // Weekly runs pay advances: the period run deducts them, and the weekly
    // runs compute no statutory amounts.
    bool paysWeeklyAdvances() const { return is(QStringLiteral("ADVANCE")) || is(QStringLiteral("ZQJ")); }
    // Advances paid in the period's earlier runs are taken back ("@$ADVS").
    bool takesBackEarlierAdvances() const { return is(QStringLiteral("$ADVANCE")); }
    // The mid-month advance item (CUSTOMID1's value) is taken back at the end
    // of the month.
    bool takesBackMidMonthAdvance() const { return id1Is(QStringLiteral("MIDADVANCE")); }
    QString midMonthAdvanceItem() const { return CustomId1Value; }

    // --- overtime, shift and rest day -------------------------------------
    // OT capping: the monthly ceiling (72 hours on a 1,976-hour year) cuts
    // from the first OT row and the cut hours are not paid; a recalculated
    // record deducts "5018" and the overtime above 7,500.00 ("OTDED").
    bool otCapping() const { return id1Is(QStringLiteral("OTCAPPING")); }
    // The monthly OT-hours ceiling is 36 hours, with no other cycle counted.
    bool otHoursCeiling36() const { return id1Is(QStringLiteral("OTCAPPING36")); }
    // Only current-rate OT at 1.5 counts against the OT-hours ceiling.
    bool otCeilingCountsOnlyCurrent15() const { return CustomId1Value == QLatin1String("OT15C"); }
    // Types 13 (1.5) and 15 (2.0) are rated on the salary less the NVC, and
    // a type takes its own previous rate of the same cycle.
    bool otCompensationRates() const { return id1Is(QStringLiteral("OTCOMP")); }
    // With a fixed rate of the classification only the first OT type is paid.
    bool otOnlyFirstTypeAtClassFixedRate() const { return id1Is(QStringLiteral("FIXRATE1")); }
    // Current-rate types 2 and 3 take EMPMISC NUMERIC1 and NUMERIC2 as rates.
    bool otFixedRatesFromMisc() const { return id1Is(QStringLiteral("OTFIXEDRATE")); }
    // Daily-rated staff's OT rate: factor x salary x 12 / 182.
    bool otDailyRatedOverHalfYearDays() const { return id1Is(QStringLiteral("OTRATE1")); }
    // OT at factor 1 of salaried staff of division "OTFLAT" is paid at most
    // the flat rate of CUSTOMID1's value.
    bool otFlatRate() const { return id1Is(QStringLiteral("OT_FLAT")); }
    QString otFlatRateValue() const { return CustomId1Value; }
    // The customer's variable pay component ("VPC") of special runs.
    bool paysVariablePayComponent() const { return is(QStringLiteral("TELMORI")); }
    // OT types without a factor keep their rows' rates and amounts.
    bool showsOtWithoutFactor() const { return id3Is(QStringLiteral("SHOWOT")); }
    // OT rates are kept to the rate decimals, not rounded to cents.
    bool otRatesUnroundedToCents() const { return id3Is(QStringLiteral("FIXRATE_OT")); }
    // OT amounts are paid in whole dollars.
    bool otAmountsInWholeDollars() const { return id6Is(QStringLiteral("KESTRAN")); }
    // The rest-day rate of a previous-salary type is on last month's salary
    // as the employee context holds it.
    bool restDayRateOnLastMonthSalary() const { return id1Is(QStringLiteral("MIRKOLANE")); }
    // The rest-day rate is capped at CUSTOMID6's value.
    bool capsRestDayRate() const { return id6Is(QStringLiteral("RDCAPPING")); }
    QString restDayRateCap() const { return CustomId6Value; }
    // Shift types 4 and 5 take the employee's job-grade rate.
    bool shiftRatesByJobGrade() const { return is(QStringLiteral("CUSTOMQV")); }
    // Shift rates follow the employee's service amount.
    bool shiftRatesByService() const { return is(QStringLiteral("SERVICEOT")); }
    // Back overtime is not paid to employees on a fixed OT rate (EMPMISC
    // NUMERIC1 not 0).
    bool backPaySkipsFixedRateOvertime() const { return otFixedRatesFromMisc(); }
    // Back overtime comes with the customer's overtime import, whose
    // effective date is CUSTOMID1's value.
    bool backOvertimeByImport() const { return id1Is(QStringLiteral("DEKAVOOT")); }
    QString backOvertimeImportDate() const { return CustomId1Value; }
    // The end-of-month run also pays the mid-month half's increments and
    // overtime.
    bool backPayMidMonthOvertime() const { return id4Is(QStringLiteral("MIDOT")) && CustomId4Value == QLatin1String("YES"); }
    // Leave linkage posts no no-pay hours.
    bool skipsNoPayHourLeave() const { return is(QStringLiteral("NONPLHOUR")); }
    // Mid-month runs do not link leave.
    bool midMonthRunsSkipLeave() const
    {
        return id3Is(QStringLiteral("LEAVE")) && CustomId3Value == QLatin1String("MID_CYCLE_OFF");
    }
    // Leave linkage posts no-pay deductions of the leave records as they are.
    bool leaveAsNoPayDeductions() const
    {
        return id1Is(QStringLiteral("PALDRIX_VESOM")) || id2Is(QStringLiteral("JQ")) || id2Is(QStringLiteral("AUTONPL"))
            || id4Is(QStringLiteral("AUTONPL"));
    }
    // Leave linkage also deducts the leave taken.
    bool deductsLeaveTaken() const { return id4Is(QStringLiteral("DEDUCTLV")) || id4Is(QStringLiteral("LORMEP")); }
    // National-service make-up pay is computed in every run.
    bool alwaysComputesNsMakeUpPay() const { return is(QStringLiteral("PROCESSNSP")); }
    // Recurring items with a zero amount are left out.
    bool skipsZeroRecurringItems() const { return is(QStringLiteral("EXL_RATE")); }
    // The nett of last period is carried forward and a negative nett is made
    // up to 0.
    bool carriesNettForward() const { return id6Is(QStringLiteral("KESTRAN")); }
    // Service points are variable: the allowance pass increments them and
    // CPF is computed on the variable part.
    bool variableServicePoints() const { return id1Is(QStringLiteral("VAR_SVSPOINT")); }
    // Mid-month runs clear SDF and post the community funds.
    bool midMonthPostsCommunityFunds() const { return is(QStringLiteral("HOLVANE_DRIMSEK")); }
    // Mid-month runs compute SDF and the community funds.
    bool midMonthComputesSdf() const { return id2Is(QStringLiteral("SDF")) || id2Is(QStringLiteral("PLOVENT")); }
    // Weekly runs post the community funds.
    bool weeklyRunsPostCommunityFunds() const { return id2Is(QStringLiteral("FUNDS")) || is(QStringLiteral("FUNDS")); }
    // The CPF deduction item ($CPFDED) is dropped from the record.
    bool dropsCpfDeductionItem() const { return is(QStringLiteral("$CPFDED")); }
    // Overtime is capped by the employee category (the customer code's
    // value is the limit).
    bool capsOvertimeByCategory() const { return is(QStringLiteral("OTLIMIT")); }
    // The CPF reference of the items is set, without and with the company.
    bool setsCpfReference() const { return id2Is(QStringLiteral("CPFREF")); }
    bool setsCpfReferenceByCompany() const { return id2Is(QStringLiteral("CO_VERSION")); }
    // The employer's CPF is recomputed after no-pay.
    bool employerCpfAfterNoPay() const { return id1Is(QStringLiteral("NARVOLD")); }
    // The top CPF band applies in mid-month runs.
    bool topCpfBandInMidMonth() const { return is(QStringLiteral("VOSKAREN")); }
    // The fund deductions are refunded through the item named by CUSTOMID6's
    // value; empty when the company does not.
    QString fundRefundItem() const { return id6Is(QStringLiteral("REFUND")) ? CustomId6Value : QString(); }

    // The MSO (ANLV_BAL) of the customers' own schemes.
    // From `EMPMISC` NUMERIC1 in end-of-month runs.
    bool msoFromMiscValue() const { return id3Is(QStringLiteral("CUSTOM_MSO")) && !msoPartTimeCapped(); }
    // From the MSO utility.
    bool msoByUtility() const { return !msoPartTimeCapped() && id6Is(QStringLiteral("DOVEVUV")); }
    // With the year's Medisave, capped by CUSTOMID6's value.
    bool msoWithMedisave() const { return !msoPartTimeCapped() && id6Is(QStringLiteral("DEVU")); }
    QString msoMedisaveCeiling() const { return CustomId6Value; }
    // Part-timers capped.
    bool msoPartTimeCapped() const { return id3Is(QStringLiteral("CUSTOM_MSO17")); }
    // Any of the schemes above.
    bool ownMsoScheme() const
    {
        return id3Is(QStringLiteral("CUSTOM_MSO17")) || id3Is(QStringLiteral("CUSTOM_MSO")) || id6Is(QStringLiteral("DOVEVUV"))
            || id6Is(QStringLiteral("DEVU"));
    }
    // No MSO at all.
    bool computesNoMso() const { return id1Is(QStringLiteral("HOLWERST")); }

    // Allowance proration counts the leave of the month before, on the pay
    // group's working days unless the employee was hired within the run.
    bool proratesByPreviousMonthsLeave() const { return is(QStringLiteral("WIBLO")); }
    // The allowance leave-day threshold (PPARA_PR LVDAYS) counts the
    // absence deduction's days, and leave reduces an allowance only from it.
    bool prorationThresholdWithAbsenceDeduction() const { return id4Is(QStringLiteral("OXVU")); }
    // Allowance proration also counts the leave the run took, by kind.
    bool prorationCountsLeaveByKind() const { return id1Is(QStringLiteral("PALDRIX_VESOM")); }

    // Random employee passwords need no special character.
    bool standardPasswordRules() const { return id2Is(QStringLiteral("STDPWD")) || is(QStringLiteral("STDPWD")) || is(QStringLiteral("DRUVAK")); }
    // Employee selection and leave allocation use `ORIGINAL_HIRED_DATE`.
    bool originalHireDate() const { return id1Is(QStringLiteral("ZOLBRAK")) || id3Is(QStringLiteral("ORIGINAL_HIRED_DATE")); }
    // The last value of every employee field is kept in `LASTUPDREC`.
    bool keepsLastUpdateRecord() const { return id1Is(QStringLiteral("ZUNWELOR")); }
    // The calendar-month daily rate leaves out four rest days.
    bool dailyRateLessFourRestDays() const { return is(QStringLiteral("SECURITY")); }
    // A day missing from the calendar counts no working day.
    bool missingCalendarDayCountsNothing() const { return is(QStringLiteral("HOLVANE_DRIMSEK")); }
    // Saturdays count a twelfth of a day.
    bool saturdayCountsTwelfthDay() const { return is(QStringLiteral("SATURDAY012")); }
    // Weekly runs pay every pay type, not only the weekly ones.
    bool weeklyRunsPayEveryPayType() const
    {
        return id4Is(QStringLiteral("ADVANCE")) || is(QStringLiteral("ADVANCE")) || is(QStringLiteral("ZQJ"))
            || is(QStringLiteral("$ADVANCE"));
    }
    // The ESPP formula items are capped at the customer code's value a year.
    bool capsEsppContributions() const { return is(QStringLiteral("ESPP")); }
    // Special runs take the loan instalment itself.
    bool specialRunsTakeLoanInstalment() const { return id2Is(QStringLiteral("LOAN")); }
    // Loans are repaid through the adjustment form's rows.
    bool loanRepaymentsByAdjustmentForm() const { return is(QStringLiteral("VOMPREL")); }
    // Nett pay goes to the bank whole.
    bool paysAllToBank() const { return is(QStringLiteral("HOLVANE_DRIMSEK")); }
    // The MSO utility's wage split: PCB items count by their fund flag only.
    bool msoWageByFundFlag() const { return id6Is(QStringLiteral("DOVEVUV")); }
    // Rate bases: fixed allowances of the period sum every matching
    // recurring row, and the other cycles' no-pay and group bases are not
    // added.
    bool rateBaseSumsAllRecurringRows() const { return id1Is(QStringLiteral("FALLW")); }
    // The overtime base takes this item's recurring amount instead of the
    // run's.
    bool overtimeBaseTakesRecurringAmount(const QString& itemCode) const
    {
        return (itemCode == QLatin1String("SVSPOINT") && id1Is(QStringLiteral("PALDRIX_VESOM")))
            || (itemCode == QLatin1String("NWC") && id1Is(QStringLiteral("NWC")));
    }

    // The tests by code: only the named tests above and each subsystem's
    // variants ask them.
    friend struct velto::bankfile::Variants;
    friend struct velto::claims::Variants;
    friend struct velto::common::Variants;
    friend struct velto::cpf::Variants;
    friend struct velto::employee::Variants;
    friend struct velto::leave::Variants;
    friend struct velto::newyear::Variants;
    friend struct velto::payrules::Variants;
    friend struct velto::payrun::Variants;
    friend struct velto::payslip::Variants;
    friend struct velto::reports::Variants;
    friend struct velto::setup::Variants;
    friend struct velto::shell::Variants;
    bool is(const QString& code) const { return matches(CustomerId, code); }
    bool id1Is(const QString& code) const { return matches(CustomId1, code); }
    bool id2Is(const QString& code) const { return matches(CustomId2, code); }
    bool id3Is(const QString& code) const { return matches(CustomId3, code); }
    bool id4Is(const QString& code) const { return matches(CustomId4, code); }
    bool id6Is(const QString& code) const { return matches(CustomId6, code); }
    bool glIs(const QString& code) const { return matches(GlId, code); }

    static QString cpfOnAllowanceCode() { return QStringLiteral("$CPFALLO"); }
    static bool matches(const QString& have, const QString& code) { return !code.isEmpty() && have == code; }
};

} // namespace velto::common
