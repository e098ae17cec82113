/*
 * Checks how rows of customer codes turn into the behaviours of the pay run and the pay rules. A
 * row goes into a CustomerProfile through applyCustomRow(), and the two Variants::of() functions
 * derive flags and item codes from that profile. predicates() gives each tested question a name,
 * and a large table lists, for a set of rows, the names that must answer yes; the rest must answer
 * no. The later tests cover the texts that come along with a code and the switch that replaces the
 * customer code. The rows are written as literals, so no database is needed.
 */
#include "common/session/customer_profile.h"
#include "payengine/customer_variants.h"
#include "payrules/customer_variants.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using velto::common::CustomerProfile;
namespace payrules = velto::payrules;
namespace payrun = velto::payrun;

namespace {

// The name ties a question to the cases: a case lists names, and the loops look them up as text.
// Two entries with the same name would share one expectation.
struct Predicate {
    const char* name;
    std::function<bool(const CustomerProfile&)> test;
};

// Takes a pointer to a bool member and returns a question about it. The pointer is captured by
// value, so the result can outlive this call. The variants are derived anew each time the question
// is asked, so the answer follows the profile as it is at that moment.
std::function<bool(const CustomerProfile&)> run(bool payrun::Variants::*flag)
{
    return [flag](const CustomerProfile& c) { return payrun::Variants::of(c).*flag; };
}

// The counterpart of run() for flags read from payrules::Variants. Both return the same type of
// function, so the two kinds can stand in one list.
std::function<bool(const CustomerProfile&)> rules(bool payrules::Variants::*flag)
{
    return [flag](const CustomerProfile& c) { return payrules::Variants::of(c).*flag; };
}

// Every yes/no question the pay engine asks of the customer codes, as the
// run's variants, or the pay rules' where only those ask, answer it.
const std::vector<Predicate>& predicates()
{
    // Each name is typed by hand, and the compiler does not check that it agrees with the flag
    // beside it. A flag that is not listed here is not tested by the large table, and a listed one
    // needs at least one case that turns it on. The last two entries ask about a list of item
    // codes and not a bool, so they have a lambda each and name the item in brackets: NWC and
    // SVSPOINT can be on independently.
    static const std::vector<Predicate> all = {
        {"cpfOnAllowanceItems", run(&payrun::Variants::cpfOnAllowanceItems)},
        {"basicByHalfMonthWorkingDays", run(&payrun::Variants::basicByHalfMonthWorkingDays)},
        {"paysBasicForSickLeaveBalance", rules(&payrules::Variants::paysBasicForSickLeaveBalance)},
        {"dailyRateLessFourRestDays", rules(&payrules::Variants::dailyRateLessFourRestDays)},
        {"payDaysAreMonthWorkingDays", run(&payrun::Variants::payDaysAreMonthWorkingDays)},
        {"salaryByPensionScheme", run(&payrun::Variants::salaryByPensionScheme)},
        {"dropsCarriedNoPayRates", run(&payrun::Variants::dropsCarriedNoPayRates)},
        {"groupShiftAverageInBase", run(&payrun::Variants::groupShiftAverageInBase)},
        {"missingCalendarDayCountsNothing", rules(&payrules::Variants::missingCalendarDayCountsNothing)},
        {"saturdayCountsTwelfthDay", rules(&payrules::Variants::saturdayCountsTwelfthDay)},
        {"calendarWithoutNotices", run(&payrun::Variants::calendarWithoutNotices)},
        {"paysInForeignCurrency", run(&payrun::Variants::paysInForeignCurrency)},
        {"readsCategoryClaimValue", run(&payrun::Variants::readsCategoryClaimValue)},
        {"weeklyRunsPayEveryPayType", run(&payrun::Variants::weeklyRunsPayEveryPayType)},
        {"weeklyRunsPayAdvances", run(&payrun::Variants::weeklyRunsPayAdvances)},
        {"takesBackEarlierAdvances", run(&payrun::Variants::takesBackEarlierAdvances)},
        {"takesBackMidMonthAdvance", run(&payrun::Variants::takesBackMidMonthAdvance)},
        {"specialRunProration", run(&payrun::Variants::specialRunProration)},
        {"otCapping", run(&payrun::Variants::otCapping)},
        {"midMonthRunsSkipLeave", run(&payrun::Variants::midMonthRunsSkipLeave)},
        {"leaveAsNoPayDeductions", run(&payrun::Variants::leaveAsNoPayDeductions)},
        {"deductsLeaveTaken", run(&payrun::Variants::deductsLeaveTaken)},
        {"alwaysComputesNsMakeUpPay", run(&payrun::Variants::alwaysComputesNsMakeUpPay)},
        {"skipsZeroRecurringItems", run(&payrun::Variants::skipsZeroRecurringItems)},
        {"carriesNettForward", run(&payrun::Variants::carriesNettForward)},
        {"variableServicePoints", run(&payrun::Variants::variableServicePoints)},
        {"capsEsppContributions", run(&payrun::Variants::capsEsppContributions)},
        {"specialRunsTakeLoanInstalment", run(&payrun::Variants::specialRunsTakeLoanInstalment)},
        {"loanRepaymentsByAdjustmentForm", run(&payrun::Variants::loanRepaymentsByAdjustmentForm)},
        {"paysAllToBank", run(&payrun::Variants::paysAllToBank)},
        {"midMonthPostsCommunityFunds", run(&payrun::Variants::midMonthPostsCommunityFunds)},
        {"midMonthComputesSdf", run(&payrun::Variants::midMonthComputesSdf)},
        {"weeklyRunsPostCommunityFunds", run(&payrun::Variants::weeklyRunsPostCommunityFunds)},
        {"dropsCpfDeductionItem", run(&payrun::Variants::dropsCpfDeductionItem)},
        {"capsOvertimeByCategory", run(&payrun::Variants::capsOvertimeByCategory)},
        {"setsCpfReference", run(&payrun::Variants::setsCpfReference)},
        {"setsCpfReferenceByCompany", run(&payrun::Variants::setsCpfReferenceByCompany)},
        {"employerCpfAfterNoPay", run(&payrun::Variants::employerCpfAfterNoPay)},
        {"topCpfBandInMidMonth", run(&payrun::Variants::topCpfBandInMidMonth)},
        {"msoFromMiscValue", run(&payrun::Variants::msoFromMiscValue)},
        {"msoByUtility", run(&payrun::Variants::msoByUtility)},
        {"msoWithMedisave", run(&payrun::Variants::msoWithMedisave)},
        {"msoPartTimeCapped", run(&payrun::Variants::msoPartTimeCapped)},
        {"ownMsoScheme", run(&payrun::Variants::ownMsoScheme)},
        {"msoWageByFundFlag", run(&payrun::Variants::msoWageByFundFlag)},
        {"noMso", run(&payrun::Variants::noMso)},
        {"rateBaseSumsAllRecurringRows", run(&payrun::Variants::rateBaseSumsAllRecurringRows)},
        {"overtimeBaseTakesRecurringAmount(SVSPOINT)",
         [](const CustomerProfile& c) { return payrun::Variants::of(c).overtimeBaseRecurringItems.contains(QStringLiteral("SVSPOINT")); }},
        {"overtimeBaseTakesRecurringAmount(NWC)",
         [](const CustomerProfile& c) { return payrun::Variants::of(c).overtimeBaseRecurringItems.contains(QStringLiteral("NWC")); }},
    };
    return all;
}

// The order is that of applyCustomRow(): program, parameter, value. A case may leave out the
// value, which is then passed as an empty text, not a null one.
struct Row {
    const char* program;
    const char* parameter;
    const char* value = "";
};

// An empty set of names is a full check too: it says that the rows switch nothing on.
struct PredicateCase {
    std::vector<Row> rows;
    std::set<std::string> yes; // every other predicate answers no
};

// Gives the trace text for a case, such as "CUSTOMID=ESPP/500 ", or "CUSTOMID=$WKDAY/ " for a row
// without a value. The case without rows gives an empty text.
std::string describe(const std::vector<Row>& rows)
{
    std::string s;
    for (const Row& r : rows)
        s += std::string(r.program) + "=" + r.parameter + "/" + r.value + " ";
    return s;
}

} // namespace

// Each code switches exactly its own behaviours, from its own CUSTOM row
// only, and nothing else.
TEST(CustomerProfilePredicates, EachCodeSwitchesItsOwnBehaviours)
{
    // The row counts as much as the code: ADVANCE under CUSTOMID turns on two behaviours, under
    // CUSTOMID4 only one, and $ADVANCE under CUSTOMID a different pair. LEAVE also depends on its
    // value, on with MID_CYCLE_OFF and off with MID_CYCLE_ON. When CUSTOM_MSO17 meets DOVEVUV, the
    // cap suppresses msoByUtility but msoWageByFundFlag stays on, so these two flags must not be
    // tied together.
    const std::vector<PredicateCase> cases = {
        {{}, {}},
        {{{"CUSTOMID", "$CPFALLO"}}, {"cpfOnAllowanceItems"}},
        {{{"CUSTOMID", "$WKDAY"}}, {"basicByHalfMonthWorkingDays"}},
        {{{"CUSTOMID", "KVELU"}}, {"paysBasicForSickLeaveBalance"}},
        {{{"CUSTOMID", "SECURITY"}}, {"dailyRateLessFourRestDays"}},
        {{{"CUSTOMID", "MARQUELDON"}}, {"payDaysAreMonthWorkingDays"}},
        {{{"CUSTOMID", "BRELLOXAN"}}, {"salaryByPensionScheme"}},
        {{{"CUSTOMID", "L_NPL"}}, {"dropsCarriedNoPayRates"}},
        {{{"CUSTOMID", "QZT"}}, {"groupShiftAverageInBase"}},
        {{{"CUSTOMID", "HOLVANE_DRIMSEK"}}, {"missingCalendarDayCountsNothing", "paysAllToBank", "midMonthPostsCommunityFunds"}},
        {{{"CUSTOMID", "SATURDAY012"}}, {"saturdayCountsTwelfthDay"}},
        {{{"CUSTOMID1", "TRENVO"}}, {"calendarWithoutNotices"}},
        {{{"CUSTOMID2", "MULTICURRENCY"}}, {"paysInForeignCurrency"}},
        {{{"CUSTOMID4", "OXVU"}}, {"readsCategoryClaimValue"}},
        {{{"CUSTOMID", "ADVANCE"}}, {"weeklyRunsPayEveryPayType", "weeklyRunsPayAdvances"}},
        {{{"CUSTOMID", "ZQJ"}}, {"weeklyRunsPayEveryPayType", "weeklyRunsPayAdvances"}},
        {{{"CUSTOMID", "$ADVANCE"}}, {"weeklyRunsPayEveryPayType", "takesBackEarlierAdvances"}},
        {{{"CUSTOMID4", "ADVANCE"}}, {"weeklyRunsPayEveryPayType"}},
        {{{"CUSTOMID1", "MIDADVANCE", "ADV1"}}, {"takesBackMidMonthAdvance"}},
        {{{"CUSTOMID", "PRORATE_SP_RUN"}}, {"specialRunProration"}},
        {{{"CUSTOMID1", "OTCAPPING"}}, {"otCapping"}},
        {{{"CUSTOMID3", "LEAVE", "MID_CYCLE_OFF"}}, {"midMonthRunsSkipLeave"}},
        {{{"CUSTOMID3", "LEAVE", "MID_CYCLE_ON"}}, {}},
        {{{"CUSTOMID1", "PALDRIX_VESOM"}}, {"leaveAsNoPayDeductions", "overtimeBaseTakesRecurringAmount(SVSPOINT)"}},
        {{{"CUSTOMID2", "JQ"}}, {"leaveAsNoPayDeductions"}},
        {{{"CUSTOMID2", "AUTONPL"}}, {"leaveAsNoPayDeductions"}},
        {{{"CUSTOMID4", "AUTONPL"}}, {"leaveAsNoPayDeductions"}},
        {{{"CUSTOMID4", "DEDUCTLV"}}, {"deductsLeaveTaken"}},
        {{{"CUSTOMID4", "LORMEP"}}, {"deductsLeaveTaken"}},
        {{{"CUSTOMID", "PROCESSNSP"}}, {"alwaysComputesNsMakeUpPay"}},
        {{{"CUSTOMID", "EXL_RATE"}}, {"skipsZeroRecurringItems"}},
        {{{"CUSTOMID6", "KESTRAN"}}, {"carriesNettForward"}},
        {{{"CUSTOMID1", "VAR_SVSPOINT"}}, {"variableServicePoints"}},
        {{{"CUSTOMID", "ESPP", "500"}}, {"capsEsppContributions"}},
        {{{"CUSTOMID2", "LOAN"}}, {"specialRunsTakeLoanInstalment"}},
        {{{"CUSTOMID", "VOMPREL"}}, {"loanRepaymentsByAdjustmentForm"}},
        {{{"CUSTOMID2", "SDF"}}, {"midMonthComputesSdf"}},
        {{{"CUSTOMID2", "PLOVENT"}}, {"midMonthComputesSdf"}},
        {{{"CUSTOMID2", "FUNDS"}}, {"weeklyRunsPostCommunityFunds"}},
        {{{"CUSTOMID", "FUNDS"}}, {"weeklyRunsPostCommunityFunds"}},
        {{{"CUSTOMID", "$CPFDED"}}, {"dropsCpfDeductionItem"}},
        {{{"CUSTOMID", "OTLIMIT", "40"}}, {"capsOvertimeByCategory"}},
        {{{"CUSTOMID2", "CPFREF"}}, {"setsCpfReference"}},
        {{{"CUSTOMID2", "CO_VERSION"}}, {"setsCpfReferenceByCompany"}},
        {{{"CUSTOMID1", "NARVOLD"}}, {"employerCpfAfterNoPay"}},
        {{{"CUSTOMID", "VOSKAREN"}}, {"topCpfBandInMidMonth"}},
        {{{"CUSTOMID3", "CUSTOM_MSO"}}, {"msoFromMiscValue", "ownMsoScheme"}},
        {{{"CUSTOMID6", "DOVEVUV"}}, {"msoByUtility", "ownMsoScheme", "msoWageByFundFlag"}},
        {{{"CUSTOMID6", "DEVU", "1500"}}, {"msoWithMedisave", "ownMsoScheme"}},
        {{{"CUSTOMID3", "CUSTOM_MSO17"}}, {"msoPartTimeCapped", "ownMsoScheme"}},
        // The part-timers' cap wins over the other schemes.
        {{{"CUSTOMID3", "CUSTOM_MSO17"}, {"CUSTOMID6", "DEVU"}}, {"msoPartTimeCapped", "ownMsoScheme"}},
        {{{"CUSTOMID3", "CUSTOM_MSO17"}, {"CUSTOMID6", "DOVEVUV"}}, {"msoPartTimeCapped", "ownMsoScheme", "msoWageByFundFlag"}},
        {{{"CUSTOMID1", "HOLWERST"}}, {"noMso"}},
        {{{"CUSTOMID1", "FALLW"}}, {"rateBaseSumsAllRecurringRows"}},
        {{{"CUSTOMID1", "NWC"}}, {"overtimeBaseTakesRecurringAmount(NWC)"}},
        // Value-only codes switch no behaviour by themselves.
        {{{"CUSTOMID6", "REFUND", "RFD"}}, {}},
        {{{"CUSTOMID6", "SKIPPED_TERMCODE", "TC"}}, {}},
        // A code in another row, or in other case, is not the code.
        {{{"CUSTOMID2", "KESTRAN"}}, {}},
        {{{"CUSTOMID1", "$WKDAY"}}, {}},
        {{{"CUSTOMID", "OXVU"}}, {}},
        {{{"CUSTOMID", "$wkday"}}, {}},
        {{{"CUSTOMID", "Espp"}}, {}},
        {{{"GLID", "ignored", "ESPP"}}, {}},
    };
    // Guards the table against misspelled names. A name that no predicate has would never be
    // looked at in the comparison below, so an expectation could be dropped without notice.
    std::set<std::string> known;
    for (const Predicate& p : predicates())
        known.insert(p.name);
    std::set<std::string> seen;
    for (const PredicateCase& c : cases) {
        SCOPED_TRACE(describe(c.rows));
        // A new profile per case, so codes from one case cannot answer for the next.
        CustomerProfile profile;
        for (const Row& r : c.rows)
            profile.applyCustomRow(QString::fromLatin1(r.program), QString::fromLatin1(r.parameter), QString::fromLatin1(r.value));
        for (const std::string& name : c.yes)
            EXPECT_TRUE(known.count(name)) << "unknown predicate " << name;
        // Asks in both directions: a missing yes fails, and so does an extra one. With KESTRAN
        // under CUSTOMID6, carriesNettForward must be true and each other predicate false.
        for (const Predicate& p : predicates())
            EXPECT_EQ(p.test(profile), c.yes.count(p.name) == 1) << p.name;
        // Collects the expected names, not the answers; the comparison above has already held the
        // two against each other.
        seen.insert(c.yes.begin(), c.yes.end());
    }
    // Every predicate has a code that switches it on.
    for (const Predicate& p : predicates())
        EXPECT_TRUE(seen.count(p.name)) << p.name << " is never on";
}

// The values that come with a code are given only with that code.
TEST(CustomerProfilePredicates, ValuesComeWithTheirCode)
{
    CustomerProfile none;
    // Qt treats a null and an empty QString as equal, so this accepts either.
    EXPECT_EQ(payrun::Variants::of(none).skippedTerminationCode, QString());
    EXPECT_EQ(payrun::Variants::of(none).fundRefundItem, QString());

    CustomerProfile refund;
    refund.applyCustomRow(QStringLiteral("CUSTOMID6"), QStringLiteral("REFUND"), QStringLiteral("RFD"));
    EXPECT_EQ(payrun::Variants::of(refund).fundRefundItem, QStringLiteral("RFD"));
    // Both codes sit under CUSTOMID6, so this shows that the value is picked by its code and not
    // just by its row.
    EXPECT_EQ(payrun::Variants::of(refund).skippedTerminationCode, QString());

    CustomerProfile skipped;
    skipped.applyCustomRow(QStringLiteral("CUSTOMID6"), QStringLiteral("SKIPPED_TERMCODE"), QStringLiteral("TC"));
    EXPECT_EQ(payrun::Variants::of(skipped).skippedTerminationCode, QStringLiteral("TC"));
    EXPECT_EQ(payrun::Variants::of(skipped).fundRefundItem, QString());

    // Another row's value is not taken for the code's.
    CustomerProfile otherRow;
    otherRow.applyCustomRow(QStringLiteral("CUSTOMID2"), QStringLiteral("REFUND"), QStringLiteral("RFD"));
    EXPECT_EQ(payrun::Variants::of(otherRow).fundRefundItem, QString());

    CustomerProfile advance;
    advance.applyCustomRow(QStringLiteral("CUSTOMID1"), QStringLiteral("MIDADVANCE"), QStringLiteral("ADV1"));
    // ADV1 is the row's value, carried through as the item code; the same row turns on
    // takesBackMidMonthAdvance in the table above.
    EXPECT_EQ(payrun::Variants::of(advance).midMonthAdvanceItem, QStringLiteral("ADV1"));

    CustomerProfile medisave;
    medisave.applyCustomRow(QStringLiteral("CUSTOMID6"), QStringLiteral("DEVU"), QStringLiteral("1500"));
    // The ceiling is still text here, just as the row gave it; it has not been converted to a
    // number.
    EXPECT_EQ(payrun::Variants::of(medisave).msoMedisaveCeiling, QStringLiteral("1500"));
}

// Under the company's CPF-on-allowance switch the run's customer code is
// that mode's own: the customer's code tests answer no, the other rows'
// tests keep their answers.
TEST(CustomerProfilePredicates, CpfOnAllowanceItemsReplacesTheCustomerCode)
{
    CustomerProfile c;
    // ESPP is the code that will be replaced; KESTRAN stands under another row to show what is
    // kept.
    c.applyCustomRow(QStringLiteral("CUSTOMID"), QStringLiteral("ESPP"), QStringLiteral("500"));
    c.applyCustomRow(QStringLiteral("CUSTOMID6"), QStringLiteral("KESTRAN"), QString());
    // Fixes the starting point: if ESPP were not on beforehand, finding it off after the switch
    // would prove nothing.
    ASSERT_TRUE(payrun::Variants::of(c).capsEsppContributions);
    ASSERT_FALSE(payrun::Variants::of(c).cpfOnAllowanceItems);
    c.takeCpfOnAllowanceItems();
    EXPECT_TRUE(payrun::Variants::of(c).cpfOnAllowanceItems);
    EXPECT_FALSE(payrun::Variants::of(c).capsEsppContributions);
    EXPECT_TRUE(payrun::Variants::of(c).carriesNettForward);
    // Compares the whole profile: the customer code becomes $CPFALLO, KESTRAN stays, and so does
    // the value 500, although it came with ESPP. Code that reads customerIdValue after the switch
    // therefore has to look at the code first. Designated initializers must follow the order in
    // which the fields are declared.
    EXPECT_EQ(c, CustomerProfile({.customerId = QStringLiteral("$CPFALLO"), .customerIdValue = QStringLiteral("500"),
                                  .customId6 = QStringLiteral("KESTRAN")}));
}
