/*
 * Checks the pay helper functions with fixed inputs against literal expected results, using
 * neither a database nor a window. The employer maximum gets its figures through two stub sources,
 * one answering by period and one answering nothing, so the looked-up path and the fallback are
 * both exercised. The other tests call one function per line or run a table of cases, and a
 * failing case prints its period or levy.
 */
#include "common/records/pay_helpers.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::common;

namespace {

class TableCap : public CpfCapSource {
public:
    std::optional<Money> ordinaryWageCeiling(const QString& period) override
    {
        // Periods are six-digit year-month text, so string order is date order. The tests must
        // stay ascending because the first match wins.
        if (period < "201601")
            return Money::fromUnits(5000);
        if (period < "202309")
            return Money::fromUnits(6000);
        if (period < "202401")
            return Money::fromUnits(6300);
        return Money::fromUnits(6800);
    }
    std::optional<double> employerRate(const QString& period) override
    {
        return period < "201209" ? 16.0 : 17.0;
    }
};

class EmptyCap : public CpfCapSource {
public:
    std::optional<Money> ordinaryWageCeiling(const QString&) override { return std::nullopt; }
    std::optional<double> employerRate(const QString&) override { return std::nullopt; }
};

} // namespace

TEST(MaxEmployerCpf, FollowsTheCeilingAndRateOfThePeriod)
{
    TableCap tables;
    struct Case {
        const char* period;
        const char* cap;
    };
    // From 201109 the result is ceiling times rate: 5000 x 16% = 800.00, 6300 x 17% = 1071.00. The
    // earlier 675.00 and 698.00 differ from the 800.00 this table would give.
    for (const Case& c : {Case{"201012", "675.00"}, Case{"201102", "675.00"}, Case{"201103", "698.00"},
                          Case{"201108", "698.00"}, Case{"201109", "800.00"}, Case{"201301", "850.00"},
                          Case{"201601", "1020.00"}, Case{"202309", "1071.00"}, Case{"202405", "1156.00"}})
        EXPECT_EQ(MaxEmployerCpfByPeriod(c.period, &tables).toString(2), QString::fromLatin1(c.cap)) << c.period;
    EmptyCap none;
    // A source without figures and a null source must give the same fallback.
    EXPECT_EQ(MaxEmployerCpfByPeriod("202405", &none), Money::fromUnits(800));
    EXPECT_EQ(MaxEmployerCpfByPeriod("202405", nullptr), Money::fromUnits(800));
    EXPECT_EQ(MaxEmployerCpfByPeriod("201007", nullptr), Money::fromUnits(675));
}

TEST(PayHelpers, CodesNamesAndLabels)
{
    EXPECT_EQ(CodeLetterToDigit("A"), "1");
    EXPECT_EQ(CodeLetterToDigit("I"), "9");
    EXPECT_EQ(CodeLetterToDigit("J"), "0");
    EXPECT_EQ(CodeLetterToDigit("Z"), "-");
    EXPECT_EQ(CodeLetterToDigit("K"), "");
    // The cut falls at the first @ or bracket, and the blank before it stays.
    EXPECT_EQ(StripAfterAtOrParen("ABC @ DEF (G)"), "ABC ");
    EXPECT_EQ(StripAfterAtOrParen("XYZ (Q)"), "XYZ ");
    EXPECT_EQ(StripAfterAtOrParen("PLAIN"), "PLAIN");
    // A leading digit gains a T; a lone # survives although # inside a longer name is dropped.
    EXPECT_EQ(SanitizeCodeName("1A-B C"), "T1ABC");
    EXPECT_EQ(SanitizeCodeName("#"), "#");
    EXPECT_EQ(SanitizeCodeName("CO#1_ADMIN"), "CO1ADMIN");
    EXPECT_EQ(MonthPeriodLabel("3", "202405"), "Mar/2024");
    EXPECT_EQ(MonthPeriodLabel("202403", "202405"), "/2024");
    EXPECT_EQ(BuildMonthDescFilter("1", "2", "202405"), "and  EMP_LVTX.[DESC] IN ('Jan/2024','Feb/2024')");
    EXPECT_EQ(NplAbsenceGroup("Absent-N#"), "O");
    EXPECT_EQ(NplAbsenceGroup("Basic"), "A");
    EXPECT_EQ(CycleCodeName("M"), "Mid");
    EXPECT_EQ(CycleCodeName("3"), "Week3");
    EXPECT_EQ(CycleCodeName("7"), "End");
    EXPECT_EQ(CycleCodeName("E"), "End");
}

TEST(PayHelpers, PermanentResidentClassByYears)
{
    struct Case {
        const char* levy;
        QDate approved;
        const char* period;
        const char* cls;
    };
    // Years are whole months over twelve: April 2023 to May 2024 is 13 months, 1.08, already PR2.
    const Case cases[] = {
        {"PR", QDate(2023, 5, 10), "202405", "PR1"},      // 1.00 year
        {"PR", QDate(2023, 4, 10), "202405", "PR2"},      // 1.08
        {"PR", QDate(2022, 5, 1), "202405", "PR2"},       // 2.00
        {"PR_ER", QDate(2021, 11, 1), "202405", "PR3"},   // 2.50
        {"PR_ER", QDate(2024, 1, 1), "202405", "PR1_ER"},
        {"NONE", QDate(2024, 5, 3), "202405", "PR1"},
        {"NONE", QDate(2024, 4, 3), "202405", "NONE"},
        {"CLASS1", QDate(2010, 1, 1), "202405", "CLASS1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePrFundClass(c.levy, c.approved, c.period, "202405"), QString::fromLatin1(c.cls)) << c.levy;
    EXPECT_DOUBLE_EQ(YearsSinceDate(QDate(2021, 11, 1), "202405"), 2.5);
    // January to May is 4/12, rounded to 0.33; the day is ignored.
    EXPECT_DOUBLE_EQ(YearsSinceDate(QDate(2024, 1, 20), "202405"), 0.33);
}
