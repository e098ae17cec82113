/*
 * Checks the salary range rule at its edges, with amounts in cents. input() builds one scale with
 * a separate band for each levy category, and each test changes the career code, salary, category
 * or user to reach another outcome: a zero result, a proposed increment, an InputError, or just a
 * message in the prompt.
 */
#include "common/records/salary_scale_check.h"

#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::common;

namespace {

Money cents(qint64 c) { return Money::fromCents(c); }

SalaryRangeInput input(const char* code, qint64 salaryCents, const char* category = "CPF")
{
    SalaryRangeInput in;
    in.careerCode = code;
    in.scaleCode = "S1";
    in.sex = "M";
    in.salary = cents(salaryCents);
    WageScaleLimits l;
    l.cpfMin = cents(80000);
    l.cpfMax = cents(105000);
    l.cpfIncre = cents(10000);
    l.levyMin = cents(50000);
    l.levyMax = cents(60000);
    l.levyIncre = cents(2000);
    l.nMin = cents(10000);
    l.nMax = cents(20000);
    l.nIncre = cents(500);
    in.scale = l;
    // Picks the band: CPF runs from 800.00 to 1050.00, FWL from 500.00 to 600.00, NON from 100.00
    // to 200.00.
    in.levyCategory = QString::fromLatin1(category);
    return in;
}

} // namespace

TEST(SalaryRange, RangeModeByClass)
{
    ui::ScriptedPrompt prompt;
    // Both limits belong to the range: 1050.00 and 800.00 pass, while one cent beyond either
    // throws.
    EXPECT_EQ(CheckSalaryRange(input("INCR", 105000), prompt), Money());
    EXPECT_EQ(CheckSalaryRange(input("INCR", 80000), prompt), Money());
    try {
        CheckSalaryRange(input("INCR", 105001), prompt);
        FAIL();
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), "Max Salary exceed!");
    }
    try {
        CheckSalaryRange(input("INCR", 79999), prompt);
        FAIL();
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), "799.99 is Below Min Salary 800.00");
    }
    EXPECT_THROW(CheckSalaryRange(input("INCR", 60001, "FWL"), prompt), InputError);
    // 200.00 lies far below the CPF minimum, so it passes only if the category has chosen the
    // band.
    EXPECT_NO_THROW(CheckSalaryRange(input("INCR", 20000, "NON"), prompt));
    EXPECT_THROW(CheckSalaryRange(input("INCR", 20001, "NON"), prompt), InputError);
    // Refusals so far came as exceptions alone; nothing was shown to the user.
    EXPECT_TRUE(prompt.texts().isEmpty());

    SalaryRangeInput master = input("INCR", 200000);
    // For a master user the same excess is only a message, and the call returns normally.
    master.masterUser = true;
    EXPECT_EQ(CheckSalaryRange(master, prompt), Money());
    EXPECT_EQ(prompt.last(), "Max Salary exceed!,press any key to continue.");
}

TEST(SalaryRange, PromotionProposesTheIncrement)
{
    ui::ScriptedPrompt prompt;
    // 900.00 plus the step of 100.00 stays under 1050.00, so the full step is proposed.
    EXPECT_EQ(CheckSalaryRange(input("PROMO", 90000), prompt), cents(10000));
    SalaryRangeInput near = input("PROMO", 100000);
    // 1000.00 plus 100.00 would pass 1050.00, so the proposal is cut to the 50.00 that is left.
    EXPECT_EQ(CheckSalaryRange(near, prompt), cents(5000));
    SalaryRangeInput over = input("PROMO", 100000);
    // The salary of 1000.00 is now above the maximum itself, so there is no increment left to
    // propose.
    over.scale->cpfMax = cents(95000);
    EXPECT_THROW(CheckSalaryRange(over, prompt), InputError);
    over.masterUser = true;
    EXPECT_EQ(CheckSalaryRange(over, prompt), Money());
    EXPECT_EQ(prompt.last(), "Max Salary exceed!,press any key to continue.");
}

TEST(SalaryRange, MissingScaleOrClassPasses)
{
    ui::ScriptedPrompt prompt;
    SalaryRangeInput noScale = input("INCR", 999999);
    // With no scale there is nothing to check against, so even 9999.99 passes, with a message
    // naming the scale code and sex.
    noScale.scale.reset();
    EXPECT_EQ(CheckSalaryRange(noScale, prompt), Money());
    EXPECT_EQ(prompt.last(), "S1 Code not found! M");
    SalaryRangeInput noClass = input("INCR", 999999);
    noClass.levyCategory.reset();
    EXPECT_EQ(CheckSalaryRange(noClass, prompt), Money());
}
