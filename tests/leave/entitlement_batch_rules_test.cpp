#include "leave/leave_entitlement_run_rules.h"
#include "leave/leave_year_end.h"

#include "support/money_literal.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::leave;
using velto::test::money;

TEST(AnniversaryMonthDue, MonthAfterTheLoginMonth)
{
    const struct {
        int loginMonth;
        QDate change, hired;
        bool due;
    } cases[] = {
        {11, {}, QDate(2015, 12, 3), true},                 // a December hire at login 202411
        {11, QDate(2022, 12, 1), QDate(2015, 3, 3), true},  // December scheme change
        {11, {}, QDate(2015, 3, 3), false},                 // March hire, no change date
        {12, {}, QDate(2019, 1, 31), true},                 // 202412: January
        {12, {}, QDate(2019, 12, 31), false},
        {11, {}, {}, false},                                // neither date set
        {3, QDate(2020, 5, 1), QDate(2018, 4, 9), true},    // the hire month still counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnniversaryMonthDue(c.loginMonth, c.change, c.hired), c.due)
            << c.loginMonth << " " << c.change.toString().toStdString() << " " << c.hired.toString().toStdString();
}

TEST(NextAnniversaryYear, TwelveMonthsFromTheStartMonth)
{
    const struct {
        const char* leaveYear;
        int startMonth;
        int endYear, endMonth;
    } cases[] = {
        {"2024", 2, 2026, 1},   // starts February 2025, ends January 2026
        {"2024", 1, 2025, 12},  // starts January 2025, ends December 2025
        {"2023", 12, 2025, 11},
        {"2023", 3, 2025, 2},   // a February end in a leap year
    };
    for (const auto& c : cases) {
        const NextLeaveYear y = NextAnniversaryYear(c.leaveYear, c.startMonth);
        EXPECT_EQ(y.period, QString::number(QString(c.leaveYear).toInt() + 1));
        EXPECT_EQ(y.startYear, QString(c.leaveYear).toInt() + 1);
        EXPECT_EQ(y.startMonth, c.startMonth);
        EXPECT_EQ(y.endYear, c.endYear) << c.startMonth;
        EXPECT_EQ(y.endMonth, c.endMonth) << c.startMonth;
        EXPECT_EQ(y.endSerial() - y.startSerial(), 11);
    }
}

TEST(AnniversaryBroughtForward, ByLeaveEntitlementRule)
{
    const struct {
        const char* rule;
        bool month12;
        const char *balance, *take, *entitle, *closingBf, *limit, *bandEnt;
        const char* expected;
    } cases[] = {
        {"A", true, "12.5", "3", "15.5", "0", "0", "0", "12.5"},
        {"C", true, "16", "3", "19", "5", "0", "0", "14"},      // BF 5 covers 3 taken: 19 - 5
        {"C", true, "12", "7", "19", "5", "0", "0", "12"},      // 7 taken: the balance
        {"C", true, "0", "3", "3", "5", "0", "0", "0"},         // 3 - 5 = -2 becomes 0
        {"C", true, "4", "0", "4", "0", "0", "0", "4"},         // no closing row: BF 0 covers 0 taken
        {"M", true, "8", "2", "10", "0", "0", "0", "8"},        // no limit
        {"M", true, "8", "2", "10", "0", "5", "0", "5"},
        {"M", true, "8", "2", "10", "0", "10", "0", "8"},
        {"P", true, "9.5", "2", "10", "0", "50", "14", "7"},    // 50 % of 14
        {"P", true, "6.25", "2", "10", "0", "50", "14", "6.25"},
        {"P", true, "9", "0", "9", "0", "33", "14.5", "4.79"},  // 4.785 to the cent
        {"X", true, "8", "2", "10", "0", "0", "0", "0"},
        {"", true, "8", "2", "10", "0", "0", "0", "0"},
        {"A", false, "8", "2", "10", "0", "0", "0", "0"},       // no month "12": nothing
        {"C", false, "8", "2", "10", "5", "0", "0", "0"},
    };
    for (const auto& c : cases) {
        AnniversaryCarryInput in;
        in.rule = QString::fromLatin1(c.rule);
        in.month12 = {c.month12, money(c.balance), money(c.take), money(c.entitle)};
        in.closingBf = money(c.closingBf);
        in.bandLimit = money(c.limit);
        in.bandEntitlement = money(c.bandEnt);
        EXPECT_EQ(AnniversaryBroughtForward(in), money(c.expected)) << c.rule << " " << c.balance << " " << c.take;
    }
}

TEST(CutOffAdjustment, FromThisYearBf)
{
    const struct {
        const char *bf, *taken, *limit;
        std::optional<const char*> current;
    } cases[] = {
        {"10", "3", "0", "-7"}, {"10", "3", "5", "-2"}, {"10", "3", "8", "0"},
        {"10", "3", "7", "0"},                    // the limit equals the open B/F
        {"10", "10", "0", std::nullopt},          // used up
        {"0", "0", "0", std::nullopt},            // nothing brought forward
        {"-2", "0", "0", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto r = CutOffFromThisYearBf(money(c.bf), money(c.taken), money(c.limit));
        ASSERT_EQ(r.has_value(), c.current.has_value()) << c.bf << " " << c.taken << " " << c.limit;
        if (r) {
            EXPECT_EQ(*r, money(*c.current)) << c.bf << " " << c.taken << " " << c.limit;
        }
    }
}

TEST(CutOffAdjustment, FromLastYearBf)
{
    // Last year's BF 10, 2 taken last year, 3 this year: 5 still open.
    const Money open = money("10") - money("2") - money("3");
    const struct {
        Money open;
        const char* limit;
        std::optional<const char*> current;
    } cases[] = {
        {open, "0", "-5"}, {open, "3", "-3"}, {open, "6", std::nullopt}, {open, "5", std::nullopt},
        {money("0"), "0", std::nullopt}, {money("-1"), "0", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto r = CutOffFromLastYearBf(c.open, money(c.limit));
        ASSERT_EQ(r.has_value(), c.current.has_value()) << c.limit;
        if (r) {
            EXPECT_EQ(*r, money(*c.current));
        }
    }
}

TEST(RewriteLedgerMonth, BroughtForwardAdjustmentAndBalance)
{
    const LedgerRewriteFigures f = RewriteLedgerMonth(money("2"), money("-1"), money("0.5"), money("14"), money("3"));
    EXPECT_EQ(f.txbf, money("1.5"));
    EXPECT_EQ(f.txentitle, money("15.5"));
    EXPECT_EQ(f.txtake, money("3"));
    EXPECT_EQ(f.txbalance, money("12.5"));

    const LedgerRewriteFigures g = RewriteLedgerMonth(money("0"), money("0"), money("0"), money("1.17"), money("2.5"));
    EXPECT_EQ(g.txentitle, money("1.17"));
    EXPECT_EQ(g.txbalance, money("-1.33"));
}

namespace {

struct CarryCase {
    const char* name;
    int method;
    ClosingPosition closing;
    CarryBand band;
    CarryChoice choice;
    const char *carry, *forfeit;
    const char* excess = "0";
    const char* negativeBf = "0";
};

ClosingPosition closingOf(const char* bf, const char* current, const char* avail, const char* txbf,
                          const char* txtotal, const char* txtake, const char* txbalance)
{
    ClosingPosition c;
    c.hasEntitlement = true;
    c.bf = money(bf);
    c.current = money(current);
    c.avail = money(avail);
    c.hasLedger = true;
    c.txbf = money(txbf);
    c.txtotal = money(txtotal);
    c.txtake = money(txtake);
    c.txbalance = money(txbalance);
    return c;
}

CarryBand bandOf(const char* max, const char* ent = "0", const char* cap = "0")
{
    return {money(max), money(ent), money(cap)};
}

} // namespace

TEST(AnnualLeaveCarry, ByMethod)
{
    CarryChoice plain;
    CarryChoice exclude;
    exclude.excludeAdjustment = true;
    CarryChoice manual5;
    manual5.manualMaximum = money("5");
    CarryChoice korea;
    korea.korea = true;
    CarryChoice hkNew;
    hkNew.hk = true;
    hkNew.newlyJoined = true;
    CarryChoice hkOld;
    hkOld.hk = true;

    const CarryCase cases[] = {
        {"all", 0, closingOf("0", "0", "0", "0", "14", "1.5", "12.5"), {}, plain, "12.5", "0"},
        {"all excluding adjustment", 0, closingOf("4", "0", "1", "4", "14", "2", "12.5"), {}, exclude, "9.5", "0"},
        {"all excluding, B/F used up", 0, closingOf("2", "0", "1", "2", "14", "3", "12.5"), {}, exclude, "12.5", "0"},
        {"one year", 1, closingOf("3", "14", "0", "17", "0", "10", "7"), {}, plain, "0", "7"},
        {"one year overdrawn", 1, closingOf("3", "14", "0", "17", "0", "18", "-1"), {}, plain, "-1", "0"},
        {"manual maximum over", 2, closingOf("0", "0", "0", "0", "14", "6", "8"), {}, manual5, "5", "3"},
        {"manual maximum under", 2, closingOf("0", "0", "0", "0", "14", "10", "4"), {}, manual5, "4", "0"},
        {"allocation", 3, closingOf("0", "0", "0", "0", "14", "4", "10"), bandOf("6"), plain, "6", "4"},
        {"by service year", 6, closingOf("0", "0", "0", "0", "14", "4", "10"), bandOf("12"), plain, "10", "0"},
        {"none", 4, closingOf("0", "0", "0", "0", "14", "4", "10"), bandOf("6"), plain, "0", "0"},
        {"unknown method", 11, closingOf("0", "0", "0", "0", "14", "4", "10"), bandOf("6"), plain, "0", "0"},
        {"percentage cap", 5, closingOf("0", "0", "0", "0", "14", "4", "10"), bandOf("25", "14"), plain, "3.5", "6.5"},
        {"percentage cap KOREA", 5, closingOf("0", "0", "0", "0", "14", "4", "10"), bandOf("30", "14"), korea, "4.5",
         "5.5"},
        {"balance percentage", 8, closingOf("0", "0", "0", "0", "14", "6.7", "7.3"), bandOf("50"), plain, "3.65",
         "3.65"},
        {"balance percentage odd cent", 8, closingOf("0", "0", "0", "0", "14", "6.75", "7.25"), bandOf("50"), plain,
         "3.63", "3.62"},
        {"current with accumulated", 7, closingOf("2", "0", "0", "2", "14", "6", "10"), bandOf("10", "14", "5"), plain,
         "7", "3"},
        {"current with accumulated, BF 0", 7, closingOf("0", "0", "0", "0", "14", "6", "10"), bandOf("10", "14", "5"),
         plain, "5", "3"},
        {"HK newly joined", 7, closingOf("0", "0", "0", "0", "14", "6", "10"), bandOf("10", "14", "5"), hkNew, "5", "0",
         "3"},
        {"HK joined earlier", 7, closingOf("0", "0", "0", "0", "14", "6", "10"), bandOf("10", "14", "5"), hkOld, "5",
         "3"},
        {"cap covers balance", 7, closingOf("0", "0", "0", "0", "14", "10", "4"), bandOf("10", "14", "5"), plain, "4",
         "0"},
        {"nothing earned left", 7, closingOf("9", "0", "0", "9", "3", "3", "9"), bandOf("6", "14", "5"), plain, "6",
         "3"},
        {"rest within cap over maximum", 7, closingOf("6", "0", "0", "6", "4", "0", "10"), bandOf("8", "14", "5"),
         plain, "8", "2"},
        {"negative closing BF", 7, closingOf("-2", "0", "0", "-2", "14", "6", "6"), bandOf("10", "14", "5"), plain, "5",
         "1", "0", "-2"},
    };
    for (const auto& c : cases) {
        CarryChoice choice = c.choice;
        choice.method = c.method;
        const CarryOutcome out = AnnualLeaveCarry(c.closing, c.band, choice);
        EXPECT_EQ(out.carry, money(c.carry)) << c.name;
        EXPECT_EQ(out.forfeit, money(c.forfeit)) << c.name;
        EXPECT_EQ(out.newJoinerExcess, money(c.excess)) << c.name;
        EXPECT_EQ(out.negativeBf, money(c.negativeBf)) << c.name;
    }
}

TEST(AnnualLeaveCarry, PreviousTotalAndMissingRows)
{
    ClosingPosition c = closingOf("3", "14", "2", "17", "0", "10", "7");
    CarryChoice choice;
    choice.method = 1;
    EXPECT_EQ(AnnualLeaveCarry(c, {}, choice).previousTotal, money("17"));
    choice.excludeAdjustment = true;
    EXPECT_EQ(AnnualLeaveCarry(c, {}, choice).previousTotal, money("19"));

    // Without the closing month row nothing is carried or forfeited.
    c.hasLedger = false;
    choice.method = 0;
    const CarryOutcome out = AnnualLeaveCarry(c, {}, choice);
    EXPECT_EQ(out.carry, Money());
    EXPECT_EQ(out.forfeit, Money());
    EXPECT_EQ(out.previousTotal, money("19"));
}

TEST(PercentageCarryCap, KoreaRaisesFractions)
{
    const struct {
        const char *ent, *pct;
        bool korea;
        const char* cap;
    } cases[] = {
        {"14", "25", false, "3.5"}, {"14", "25", true, "3.5"}, {"14", "30", false, "4.2"},
        {"14", "30", true, "4.5"},  {"14", "40", true, "6"},   {"15", "40", true, "6"},
        {"13", "45", true, "6"},    // 5.85
        {"10.01", "50", false, "5.01"},   // 5.005 half away from zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentageCarryCap(money(c.ent), money(c.pct), c.korea), money(c.cap)) << c.ent << " " << c.pct;
    EXPECT_EQ(PercentOfDays(money("-10.01"), money("50")), money("-5.01"));
}

TEST(OtherCodeCarry, ByLeaveIndicator)
{
    const struct {
        const char* code;
        const char* ind;
        const char* maxBf;
        bool hasRow, hasLedger;
        const char *bf, *take, *balance;
        const char* carry;
    } cases[] = {
        {"STUDY", "2", "0", true, true, "6", "2", "9", "4"},
        {"STUDY", "2", "3", true, true, "6", "2", "9", "3"},
        {"STUDY", "2", "0", false, true, "0", "2", "9", "-2"},
        {"STUDY", "1", "0", true, true, "6", "2", "9", "9"},
        {"STUDY", "1", "5", true, true, "6", "2", "9", "5"},
        {"STUDY", "1", "0", true, false, "6", "2", "9", "0"},
        {"STUDY", "", "0", true, true, "6", "2", "9", "0"},
        {"MARRIED", "1", "0", true, true, "1", "0", "4", "0"},   // B/F already given once
        {"MARRIED", "1", "0", true, true, "0", "0", "4", "4"},
        {"MATE", "1", "0", true, true, "0", "40", "-40", "-40"},
        {"MATE", "1", "0", true, true, "-40", "0", "-40", "0"},
        {"PATE", "", "0", true, true, "0", "0", "14", "0"},
        {"ACHILD", "", "0", false, true, "0", "-1", "0", "-1"},   // a non-positive take carries as it is
    };
    for (const auto& c : cases) {
        OtherCodeCarryInput in;
        in.code = QString::fromLatin1(c.code);
        in.leaveInd = QString::fromLatin1(c.ind);
        in.maxBf = money(c.maxBf);
        in.closing.hasEntitlement = c.hasRow;
        in.closing.bf = money(c.bf);
        in.closing.hasLedger = c.hasLedger;
        in.closing.txtake = money(c.take);
        in.closing.txbalance = money(c.balance);
        EXPECT_EQ(OtherCodeCarry(in), money(c.carry)) << c.code << " " << c.ind << " " << c.bf << " " << c.take;
    }
}

TEST(CarryMethodUsesBand, OnlyTheBandMethods)
{
    for (int m = 0; m <= 9; ++m)
        EXPECT_EQ(CarryMethodUsesBand(m), m == 3 || m == 5 || m == 6 || m == 7 || m == 8) << m;
}

TEST(RunFailureText, CountsAndListsTheEmployees)
{
    common::RunLogList log;
    EXPECT_EQ(RunFailureText(log), QString());
    log.add("E1", "Unable to Locate Leave Entitlement Setup! Period : 202411");
    log.add("E7", "Leave Allocation not found !");
    EXPECT_EQ(RunFailureText(log), "Leave entitlement was not updated for 2 employee(s):\n"
                                   "E1 : Unable to Locate Leave Entitlement Setup! Period : 202411\n"
                                   "E7 : Leave Allocation not found !");
}
