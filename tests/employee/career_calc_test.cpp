#include "employee/career_calc.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

MvcSettings scheme(const char* s, const char* rounding = "2")
{
    MvcSettings r;
    r.scheme = s;
    r.rounding = rounding;
    return r;
}

} // namespace

TEST(CareerIncrement, SchemeNotApplicableOnlyAddsTheIncrement)
{
    for (const char* s : {"0", ""}) {
        CareerFigures r;
        r.oldSalary = m("2000");
        r.incrementAmt = m("100");
        r.aiPercent = m("3");
        r.nvcPercent = m("2");
        r.annualInc = m("60");
        applyIncrementAmount(r, scheme(s));
        EXPECT_EQ(r.newSalary, m("2100"));
        EXPECT_TRUE(r.aiPercent.isZero());
        EXPECT_TRUE(r.nvcPercent.isZero());
        EXPECT_TRUE(r.annualInc.isZero());
    }
}

TEST(CareerIncrement, SchemeOneGivesPercentAndMvcOnTheOldSalary)
{
    CareerFigures r;
    r.oldSalary = m("2000");
    r.nvcPercent = m("2");
    r.incrementAmt = m("100");
    applyIncrementAmount(r, scheme("1"));
    EXPECT_EQ(r.aiPercent, m("5.00"));
    EXPECT_EQ(r.annualInc, m("100.00"));
    EXPECT_EQ(r.nvc, m("40.0000"));
    EXPECT_EQ(r.newSalary, m("2100.00"));
}

TEST(CareerIncrement, SchemeTwoTakesMvcOnTheNewSalaryAndNegativeClearsMvc)
{
    CareerFigures r;
    r.oldSalary = m("2000");
    r.nvcPercent = m("2");
    r.incrementAmt = m("100");
    applyIncrementAmount(r, scheme("2"));
    EXPECT_EQ(r.nvc, m("42.0000"));

    CareerFigures cut;
    cut.oldSalary = m("2000");
    cut.nvcPercent = m("2");
    cut.incrementAmt = m("-100");
    applyIncrementAmount(cut, scheme("1"));
    EXPECT_EQ(cut.aiPercent, m("-5.00"));
    EXPECT_TRUE(cut.nvcPercent.isZero());
    EXPECT_TRUE(cut.nvc.isZero());
}

TEST(CareerIncrement, ZeroOldSalaryGivesNoPercentageInsteadOfAFault)
{
    CareerFigures r;
    r.incrementAmt = m("1500");
    applyIncrementAmount(r, scheme("1"));
    EXPECT_EQ(r.newSalary, m("1500"));
    EXPECT_TRUE(r.aiPercent.isZero());

    CareerFigures amount;
    amount.nvc = m("40");
    applyMvcAmount(amount, scheme("2"));
    EXPECT_TRUE(amount.nvcPercent.isZero());

    CareerFigures six;
    six.newSalary = m("2100");
    six.nvcPercent = m("-100");
    computeMvcAmount(six, scheme("6"));
    EXPECT_TRUE(six.nvc.isZero());
}

TEST(CareerIncrement, SchemeSixTakesMvcOutOfTheNewSalary)
{
    CareerFigures r;
    r.newSalary = m("2100");
    r.nvcPercent = m("5");
    computeMvcAmount(r, scheme("6", "2"));
    EXPECT_EQ(r.nvc, m("100.00"));
}

TEST(CareerIncrement, NewSalaryEnteredGivesIncrement)
{
    CareerFigures r;
    r.oldSalary = m("2000");
    r.newSalary = m("2150");
    r.nvcPercent = m("2");
    applyNewSalary(r, scheme("1"));
    EXPECT_EQ(r.incrementAmt, m("150"));
    EXPECT_EQ(r.aiPercent, m("7.50"));
    EXPECT_EQ(r.nvc, m("43.0000"));
}

TEST(CareerIncrement, AnnualPercentGivesRoundedIncrement)
{
    CareerFigures r;
    r.oldSalary = m("2013");
    r.aiPercent = m("3");
    r.nvcPercent = m("1");
    applyAnnualPercent(r, scheme("1", "4"));
    // 60.39 rounded up to the next whole dollar.
    EXPECT_EQ(r.incrementAmt, m("61"));
    EXPECT_EQ(r.newSalary, m("2074"));
    EXPECT_EQ(r.annualInc, m("61"));
    // MVC 1% of the new salary 2074 = 20.74, rounded up to 21.
    EXPECT_EQ(r.nvc, m("21"));
}

TEST(MvcRounding, ByCode)
{
    struct Case {
        const char* code;
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"4", "12.01", "13"}, Case{"1", "12.30", "12.50"}, Case{"5", "12.30", "12.50"},
                          Case{"5", "12.20", "12.00"}, Case{"3", "0.30", "1"}, Case{"2", "12.345", "12.35"},
                          Case{"", "12.344", "12.34"}})
        EXPECT_EQ(MvcRoundByCode(c.code, m(c.in)), m(c.out)) << c.code << " " << c.in;
}

TEST(MvcFlat, RecalcFromBothPercentages)
{
    CareerFigures r;
    r.oldSalary = m("2000");
    r.aiPercent = m("3");
    r.nvcPercent = m("1.5");
    recalcFlatIncrement(r, scheme("1", "2"));
    EXPECT_EQ(r.incrementAmt, m("90.00"));
    EXPECT_EQ(r.annualInc, m("60.00"));
    EXPECT_EQ(r.nvc, m("30.00"));
    EXPECT_EQ(r.newSalary, m("2090.00"));
}

TEST(MvcWarnings, PercentagesComparedWithCapAndEachOther)
{
    auto warn = [](const char* nvc, const char* ai, const char* cap) {
        CareerFigures r;
        r.nvcPercent = m(nvc);
        r.aiPercent = m(ai);
        MvcSettings s = scheme("1");
        s.cap = m(cap);
        return mvcPercentWarnings(r, s);
    };
    EXPECT_EQ(warn("3", "2", "0"), QStringList{"MVC increment percentage exceed annual increment percentage !"});
    EXPECT_EQ(warn("3", "-2", "0"),
              (QStringList{"MVC increment percentage exceed annual increment percentage !",
                           "Both MVC and annual increment percentage must be either positive value or negative value ! "}));
    EXPECT_TRUE(warn("-1", "-2", "0").isEmpty());
    EXPECT_TRUE(warn("0", "5", "1").isEmpty());
    EXPECT_EQ(warn("2.5", "5", "2"), QStringList{"2.50 Accumulated MVC percentage exceed MVC capping !"});
}

TEST(CareerRowCheck, SalaryMustTally)
{
    CareerFigures r;
    r.oldSalary = m("1000");
    r.incrementAmt = m("100");
    r.newSalary = m("1100.01");
    CareerRowCheck c;
    c.salType = "M";
    try {
        checkCareerRow(r, c);
        FAIL();
    } catch (const EmployeeError& e) {
        EXPECT_EQ(e.message(), "Old Salary$ + Increment$ must equal to Total Salary$!\n\r[Old Salary$]     1000.00\r\n"
                               "[Increment$]       100.00\r\n[Total Salary$]   1100.01\r\n");
    }
    c.wagesHidden = true;
    try {
        checkCareerRow(r, c);
        FAIL();
    } catch (const EmployeeError& e) {
        EXPECT_EQ(e.message(), "Old Salary$ + Increment$ must equal to Total Salary$!");
    }
    r.newSalary = m("1100");
    EXPECT_NO_THROW(checkCareerRow(r, c));
    c.salType = "";
    EXPECT_THROW(checkCareerRow(r, c), EmployeeError);
    c.salType = "M";
    c.hasPayEffectiveDate = false;
    EXPECT_THROW(checkCareerRow(r, c), EmployeeError);
    c.employeeBeingCreated = true;
    EXPECT_NO_THROW(checkCareerRow(r, c));
}

namespace {

QList<MvcRow> mvcRows(std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>> rows)
{
    // new salary, increment, NVC, NVCPERCENT
    QList<MvcRow> out;
    for (const auto& [ns, inc, nvc, pct] : rows) {
        MvcRow r;
        r.f.newSalary = m(ns);
        r.f.incrementAmt = m(inc);
        r.f.oldSalary = r.f.newSalary - r.f.incrementAmt;
        r.f.nvc = m(nvc);
        r.f.nvcPercent = m(pct);
        out << r;
    }
    return out;
}

} // namespace

TEST(MvcAccumulation, SchemesAndBases)
{
    bool cap = false;
    auto rows = mvcRows({{"2000", "100", "50", "2.5"}, {"2100", "100", "30", "1.5"}, {"2200", "100", "20", "1"}});
    EXPECT_TRUE(RecalculateMvcAccumulation(rows, scheme("2"), "E1", cap).isEmpty());
    EXPECT_EQ(rows[0].nvcAccum, m("50"));
    EXPECT_EQ(rows[1].nvcAccum, m("80"));
    EXPECT_EQ(rows[2].nvcAccum, m("100"));
    EXPECT_EQ(rows[2].nvcMax, m("5"));

    auto one = mvcRows({{"2000", "0", "0", "2"}, {"2100", "100", "0", "3"}});
    RecalculateMvcAccumulation(one, scheme("1", "2"), "E1", cap);
    EXPECT_EQ(one[0].nvcAccum, m("40.00"));
    EXPECT_EQ(one[1].nvcAccum, m("105.00"));

    auto none = mvcRows({{"2000", "0", "10", "2"}});
    RecalculateMvcAccumulation(none, scheme("0"), "E1", cap);
    EXPECT_TRUE(none[0].nvcAccum.isZero());

    auto skipped = mvcRows({{"0", "0", "10", "2"}, {"2000", "0", "10", "2"}});
    RecalculateMvcAccumulation(skipped, scheme("2"), "E1", cap);
    EXPECT_TRUE(skipped[0].nvcAccum.isZero());
    EXPECT_EQ(skipped[1].nvcAccum, m("10"));
}

TEST(MvcAccumulation, FlatBasisWarnsOncePerRun)
{
    MvcSettings s = scheme("1", "2");
    s.basis = "T";
    s.defaultPercent = m("10");
    bool cap = false;
    auto first = mvcRows({{"1000", "0", "120", "0"}});
    EXPECT_EQ(RecalculateMvcAccumulation(first, s, "E1", cap),
              QStringList{"Employee# E1 Accumulated MVC exceed the Maximum capping!"});
    EXPECT_EQ(first[0].nvcMax, m("10"));
    EXPECT_EQ(first[0].nvcAccum, m("120"));
    auto second = mvcRows({{"1000", "0", "150", "0"}});
    EXPECT_TRUE(RecalculateMvcAccumulation(second, s, "E2", cap).isEmpty());
}

TEST(MvcAccumulation, FixedBasisTakesTheDefaultPercent)
{
    MvcSettings s = scheme("2", "4");
    s.basis = "F";
    s.defaultPercent = m("5");
    bool cap = false;
    auto rows = mvcRows({{"2001", "0", "0", "0"}});
    RecalculateMvcAccumulation(rows, s, "E1", cap);
    EXPECT_EQ(rows[0].f.nvcPercent, m("5"));
    EXPECT_EQ(rows[0].nvcMax, m("5"));
    EXPECT_EQ(rows[0].nvcAccum, m("101"));
}
