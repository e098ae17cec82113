#include "employee/employee_rules.h"

#include "common/session/customer_profile.h"

#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velto;
using namespace velto::employee;

namespace {

NewEmployeeContext context()
{
    NewEmployeeContext c;
    c.userId = "ADMIN";
    c.today = QDate(2024, 5, 6);
    c.retireAge = 63;
    c.probationPrd = 3;
    return c;
}

EmployeeFields storable()
{
    NewEmployeeContext c = context();
    c.stdPayGroup = PayGroupDefaults{"D1", "N1", "3", 5.5, 0};
    return newEmployeeDefaults(c);
}

} // namespace

TEST(NewEmployeeDefaults, TakeTheSystemDefaults)
{
    const EmployeeFields f = newEmployeeDefaults(context());
    EXPECT_EQ(f.value("BANK_ID").asString(), "CASH");
    EXPECT_EQ(f.value("PAY_TYPE").asString(), "SN");
    EXPECT_EQ(f.value("FUND_LEVY").asString(), "CLASS1");
    // No "STD" pay group in the year: no pay group that does not exist.
    EXPECT_EQ(f.value("PAY_GROUP").asString(), "");
    EXPECT_EQ(f.value("NATIONAL_CODE").asString(), "SING");
    EXPECT_EQ(f.value("DEPARTMENT_CODE").asString(), "NONE");
    EXPECT_EQ(f.value("HIRED_DATE").asDate(), QDate(2024, 5, 6));
    EXPECT_EQ(f.value("USERID").asString(), "ADMIN");
    EXPECT_DOUBLE_EQ(f.value("DAY_WORK_PERWEEK").asDouble(), 5.5);
    EXPECT_DOUBLE_EQ(f.value("RETIRE_AGE").asDouble(), 63);
    // Without the "STD" pay group both formulas stay blank, so the first
    // save is refused until they are filled.
    EXPECT_EQ(f.value("DAYRATE_FMLR_CODE").asString(), "");
    EXPECT_FALSE(f.contains("HRS_WORK_PERYEAR"));
    try {
        checkBeforePost(f);
        FAIL() << "blank daily-rate formula accepted";
    } catch (const EmployeeError& e) {
        EXPECT_EQ(e.message(), "Invalid DaIly Rate formula!");
    }
}

TEST(NewEmployeeDefaults, StdPayGroupGivesFormulasAndHours)
{
    struct Case {
        const char* ot;
        double groupHours;
        std::optional<double> hours;
    };
    for (const Case& c : {Case{"1", 2100, 2100.0}, Case{"2", 2100, 2288.0}, Case{"3", 2100, 2496.0},
                          Case{"4", 2100, 2080.0}, Case{"9", 2100, std::nullopt}}) {
        NewEmployeeContext ctx = context();
        ctx.stdPayGroup = PayGroupDefaults{"D2", "N2", c.ot, 6, c.groupHours};
        const EmployeeFields f = newEmployeeDefaults(ctx);
        EXPECT_EQ(f.value("PAY_GROUP").asString(), "STD");
        EXPECT_EQ(f.value("DAYRATE_FMLR_CODE").asString(), "D2");
        EXPECT_EQ(f.value("NPLRATE_FMLR_CODE").asString(), "N2");
        EXPECT_DOUBLE_EQ(f.value("DAY_WORK_PERWEEK").asDouble(), 6);
        if (c.hours)
            EXPECT_DOUBLE_EQ(f.value("HRS_WORK_PERYEAR").asDouble(), *c.hours) << c.ot;
        else
            EXPECT_FALSE(f.contains("HRS_WORK_PERYEAR")) << c.ot;
    }
}

TEST(NewEmployeeDefaults, CompanyWithoutCommunityFundsAndCustomers)
{
    NewEmployeeContext c = context();
    c.companyFundNone = true;
    common::CustomerProfile usd({.customId1 = "NOLTRIX"});
    c.takeCustomer(usd);
    const EmployeeFields f = newEmployeeDefaults(c);
    EXPECT_EQ(f.value("FUND_LEVY").asString(), "NONE");
    EXPECT_EQ(f.value("RFUND_CODE1").asString(), "");
    EXPECT_EQ(f.value("PAY_TYPE").asString(), "D1");
    EXPECT_EQ(f.value("FCURR_CODE").asString(), "USD");

    NewEmployeeContext s = context();
    common::CustomerProfile points({.customId1 = "SERVICEPOINT", .customId1Value = "12.50", .customId2 = "SRV_CODE", .customId2Value = "SV1"});
    s.takeCustomer(points);
    const EmployeeFields g = newEmployeeDefaults(s);
    EXPECT_EQ(g.value("SVS_PERIOD").asString(), "E");
    EXPECT_EQ(g.value("POINT_AMT").asMoney(), Money::fromCents(1250));
    EXPECT_EQ(g.value("SERVICE_CODE").asString(), "SV1");
}

TEST(CheckBeforePost, RefusalsInOrder)
{
    struct Case {
        const char* column;
        db::Value value;
        const char* column2;
        db::Value value2;
        const char* message;   // nullptr: accepted
    };
    const QDate jan31(2024, 1, 31), feb15(2024, 2, 15);
    const Case cases[] = {
        {"BANK_ID", "", nullptr, {}, "Invalid Blank Bank ID#!"},
        {"NPLRATE_FMLR_CODE", " ", nullptr, {}, "Invalid NPL Rate formula!"},
        {"LAST_PAYMENT_DATE", jan31, "TERMINATION_DATE", feb15,
         "Last payment date must be equal with or greater than Termination Date!"},
        {"LAST_PAYMENT_DATE", jan31, "TERMINATION_DATE", jan31, nullptr},
        {"TERMINATION_DATE", jan31, nullptr, {}, "Last payment date must be equal with or greater than Termination Date!"},
        {"LAST_PAYMENT_DATE", jan31, nullptr, {}, "Termination Date must not be blank or clear last payment date !"},
        {"LAST_PAYMENT_DATE", feb15, "TERMINATION_DATE", jan31, nullptr},
        {"PAY_TYPE", "", nullptr, {}, "Employee pay Type cannot be blank !"},
    };
    for (const Case& c : cases) {
        EmployeeFields f = storable();
        f[c.column] = c.value;
        if (c.column2)
            f[c.column2] = c.value2;
        if (!c.message) {
            EXPECT_NO_THROW(checkBeforePost(f)) << c.column;
            continue;
        }
        try {
            checkBeforePost(f);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const EmployeeError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
}

TEST(RetireAgeDate, DayBeforeTheBirthdayClampedToTheMonth)
{
    EXPECT_EQ(retireAgeDate(QDate(1960, 2, 29), 63), QDate(2023, 2, 27));
    EXPECT_EQ(retireAgeDate(QDate(1960, 3, 15), 62), QDate(2022, 3, 14));
    EXPECT_EQ(retireAgeDate(QDate(1964, 2, 29), 60), QDate(2024, 2, 28));
    EXPECT_FALSE(retireAgeDate(QDate(), 62).isValid());
}

TEST(CommunityFund, FirstMatchingRuleWins)
{
    struct Case {
        const char* race;
        const char* nationality;
        const char* religion;
        const char* cls;
        const char* current;
        bool adding;
        bool levyTier;
        const char* expected;
    };
    const Case cases[] = {
        {"CHIN", "MALAYSIAN", "", "PR", "", false, false, "CDAC"},
        {"MALA", "", "", "PR", "", false, false, "MOSQ"},
        {"INDI", "", "", "CLASS1", "", false, false, "SINDA"},
        {"INDI", "", "", "PR_ER", "", false, false, "SINDA"},
        {"INDI", "", "", "WP1", "X", false, false, "X"},
        {"EURA", "", "", "PR", "", false, false, "EUCF"},
        {"CHIN", "SING", "", "CLASS1", "", false, false, "CDAC"},
        {"MALA", "SING", "", "CLASS1", "", false, false, "MOSQ"},
        {"OTHR", "", "MUSLIM", "WP1", "", false, false, "MOSQ"},
        {"CHIN", "SING", "", "PR", "NONE", false, false, "NONE"},
        {"OTHR", "", "", "WP1", "SINDA", true, true, ""},
        {"OTHR", "", "", "WP1", "SINDA", false, true, "SINDA"},
    };
    for (const Case& c : cases) {
        CommunityFundInput in{c.race, c.nationality, c.religion, c.cls, c.current, c.adding, c.levyTier};
        EXPECT_EQ(assignCommunityFund(in), QString::fromLatin1(c.expected)) << c.race << " " << c.cls;
    }
}

TEST(TaxReference, SingaporeanGetsCheckLetterAndCpfAccount)
{
    ui::ScriptedPrompt prompt;
    // S1234567: weights 2,7,6,5,4,3,2 give 106; remainder 7 of 11 gives "D".
    const TaxReferences t = fillTaxReferenceFromIc("S1234567", "SING", "CLASS1", {}, prompt);
    EXPECT_EQ(t.newIc, "S1234567D");
    EXPECT_EQ(t.incomeTaxAcNo, "S1234567D");
    EXPECT_EQ(t.fundAcNo, "S1234567.4");
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST(TaxReference, ForeignerOnlyFillsBlankTaxReference)
{
    ui::ScriptedPrompt prompt;
    const TaxReferences a = fillTaxReferenceFromIc("G7654321N", "MALAYSIAN", "WP1", {"", "", ""}, prompt);
    EXPECT_EQ(a.incomeTaxAcNo, "G7654321N");
    EXPECT_EQ(a.fundAcNo, "");
    const TaxReferences b = fillTaxReferenceFromIc("G7654321N", "MALAYSIAN", "WP1", {"", "", "OLDREF"}, prompt);
    EXPECT_EQ(b.incomeTaxAcNo, "OLDREF");
}

TEST(MidMonth, PercentLimitsAndSwitch)
{
    EXPECT_NO_THROW(checkMidMonthPercent(100));
    EXPECT_NO_THROW(checkMidMonthPercent(0));
    try {
        checkMidMonthPercent(100.01);
        FAIL();
    } catch (const EmployeeError& e) {
        EXPECT_EQ(e.message(), "Invalid Mid Month Percent%");
    }
    try {
        checkMidMonthPercent(-0.01);
        FAIL();
    } catch (const EmployeeError& e) {
        EXPECT_EQ(e.message(), "Invalid negative Mid Month Percent%");
    }
    EXPECT_DOUBLE_EQ(midMonthAfterSemiMonthChange("T", {}, false).percent, 50);
    const MidMonth withAmount = midMonthAfterSemiMonthChange("T", {0, Money::fromUnits(300)}, false);
    EXPECT_DOUBLE_EQ(withAmount.percent, 0);
    EXPECT_EQ(withAmount.amount, Money::fromUnits(300));
    const MidMonth off = midMonthAfterSemiMonthChange("F", {40, Money::fromUnits(300)}, false);
    EXPECT_DOUBLE_EQ(off.percent, 0);
    EXPECT_TRUE(off.amount.isZero());
    EXPECT_DOUBLE_EQ(midMonthAfterSemiMonthChange("F", {40, Money()}, true).percent, 40);
}

TEST(LevyDailyRate, UpToTheNextCentWhenDigitsRemain)
{
    struct Case {
        const char* monthly;
        const char* daily;
    };
    for (const Case& c : {Case{"300", "9.87"}, Case{"365", "12.00"}, Case{"36.5", "1.20"}, Case{"91.25", "3.00"},
                          Case{"0", "0.00"}, Case{"450", "14.80"}, Case{"60.8333", "2.00"}}) {
        EXPECT_EQ(dailyLevyRate(Money::parseOrThrow(QString::fromLatin1(c.monthly))).toString(2),
                  QString::fromLatin1(c.daily))
            << c.monthly;
    }
}

TEST(FieldRules, EmployeeNumberDobAndIdentity)
{
    auto refusal = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EmployeeError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refusal([] { checkNewEmployeeNo(" E1", false); }), "1st digits is blank not accepted!");
    EXPECT_EQ(refusal([] { checkNewEmployeeNo("E1", true); }), "Employee Code already existed !");
    EXPECT_EQ(refusal([] { checkNewEmployeeNo("", false); }), "Invalid Blank Employee No#");
    EXPECT_EQ(refusal([] { checkNewEmployeeNo("E1", false); }), "");
    EXPECT_EQ(refusal([] { checkDob(QDate(1990, 1, 1), QDate(2020, 1, 1)); }), "");
    EXPECT_EQ(refusal([] { checkDob(QDate(2021, 1, 1), QDate(2020, 1, 1)); }), "DOB cannot greater than Hire Date !");
    EXPECT_EQ(refusal([] { checkDob(QDate(1990, 1, 1), QDate()); }), "DOB cannot greater than Hire Date !");
    EXPECT_EQ(fundAccountAfterIcChange("S1234567D", "S1234567.4"), "S1234567.4");
    EXPECT_EQ(fundAccountAfterIcChange("G1234567X", "S1234567.4"), "");
    EXPECT_EQ(fundAccountAfterIcChange("", "S1234567.4"), "");
}

TEST(FieldRules, TerminationAndLastPayment)
{
    const TerminationFields set = afterTerminationDate(QDate(2024, 2, 15), QDate());
    EXPECT_EQ(set.status, "R");
    EXPECT_EQ(set.lastPaymentDate, QDate(2024, 2, 15));
    EXPECT_EQ(afterTerminationDate(QDate(2024, 2, 15), QDate(2024, 2, 29)).lastPaymentDate, QDate(2024, 2, 29));
    const TerminationFields cleared = afterTerminationDate(QDate(), QDate(2024, 2, 29));
    EXPECT_EQ(cleared.status, "F");
    EXPECT_FALSE(cleared.lastPaymentDate.isValid());
    EXPECT_NO_THROW(checkLastPaymentDate(QDate(2024, 2, 15), QDate(2024, 2, 15)));
    EXPECT_NO_THROW(checkLastPaymentDate(QDate(), QDate()));
    try {
        checkLastPaymentDate(QDate(2024, 1, 31), QDate());
        FAIL();
    } catch (const EmployeeError& e) {
        EXPECT_EQ(e.message(), "Termination date must not be blank !");
    }
    try {
        checkLastPaymentDate(QDate(2024, 1, 31), QDate(2024, 2, 15));
        FAIL();
    } catch (const EmployeeError& e) {
        EXPECT_EQ(e.message(), "Last Payment date less than termination date not allowed !");
    }
}

TEST(FieldRules, ExpiryAndServiceAmount)
{
    EXPECT_EQ(expiryFromIssue(QDate(2024, 2, 29), 2), QDate(2026, 2, 27));
    EXPECT_EQ(expiryFromIssue(QDate(2024, 3, 15), 1), QDate(2025, 3, 14));
    EXPECT_EQ(expiryFromIssue(QDate(2024, 3, 15), 0), QDate(2024, 3, 14));
    EXPECT_FALSE(expiryFromIssue(QDate(), 2).isValid());
    EXPECT_EQ(totalServiceAmount(Money::parseOrThrow(u"12.345"), Money::parseOrThrow(u"3")).toString(2), "37.04");
}
