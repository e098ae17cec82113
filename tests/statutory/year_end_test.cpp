#include "statutory/cpf_year_end.h"

#include "money_text.h"

#include <gtest/gtest.h>

namespace velto::statutory {
namespace {

using testing::m;

YearEndCheckInput check(const char* cpfMax, const char* paid, const char* charged, const char* actual)
{
    YearEndCheckInput in;
    in.cpfMax = m(cpfMax);
    in.ytdAwPaid = m(paid);
    in.ytdCpfAw = m(charged);
    in.actualAwPaid = m(actual);
    in.monthAw = m(actual);
    return in;
}

TEST(YearEndAwCheck, ShortfallExcessAndNothing)
{
    struct Case {
        const char* name;
        YearEndCheckInput in;
        bool excess;
        const char* uncharged;
        const char* balance;
        const char* actual;
        const char* plus;
        QString notice;
    } cases[] = {
        {"shortfall within the ceiling", check("10000", "8000", "5000", "1000"), false, "3000", "4000", "1000", "4000", CpfShortfallNotice()},
        {"ceiling below the shortfall", check("7000", "8000", "5000", "1000"), false, "2000", "2000", "0", "2000", CpfShortfallNotice()},
        {"ceiling equal to the shortfall", check("8000", "8000", "5000", "1000"), false, "2000", "2000", "1000", "3000", CpfShortfallNotice()},
        {"month's AW takes the rest", check("8500", "8000", "5000", "4000"), false, "3000", "0", "3500", "0", QString()},
        {"excess", check("4000", "5000", "5000", "0"), true, "0", "-1000", "0", "0", CpfExcessNotice()},
        {"nothing uncharged", check("50000", "5000", "5000", "1000"), false, "0", "45000", "1000", "0", QString()},
    };
    for (const auto& c : cases) {
        const YearEndCheckResult r = YearEndAwCheck(c.in);
        EXPECT_EQ(r.excess, c.excess) << c.name;
        EXPECT_EQ(r.awEarnedUncharged, m(c.uncharged)) << c.name;
        EXPECT_EQ(r.awCeilingBalance, m(c.balance)) << c.name;
        EXPECT_EQ(r.actualAwPaid, m(c.actual)) << c.name;
        EXPECT_EQ(r.awEarnedPlusCharged, m(c.plus)) << c.name;
        EXPECT_EQ(r.notice, c.notice) << c.name;
    }
    // The adjustment run settles the same way but leaves no notice.
    YearEndCheckInput in = check("10000", "8000", "5000", "1000");
    in.adjustmentMode = true;
    EXPECT_TRUE(YearEndAwCheck(in).notice.isEmpty());
}

class TopBandRates : public PeriodRateSource {
public:
    std::optional<CpfBandRates> ratesAt(const QString& period) override
    {
        asked << period;
        CpfBandRates b;
        b.band = 5;
        b.employer = CpfRate::fromStored(m("17"));
        b.employee = CpfRate::fromStored(m("20"));
        return b;
    }
    QStringList asked;
};

QList<YearPeriodAw> year()
{
    return {{QStringLiteral("202603"), m("3000"), m("5000"), m("0")},
            {QStringLiteral("202606"), m("2000"), m("5000"), m("2000")},
            {QStringLiteral("202609"), m("1000"), m("5000"), m("500")},
            {QStringLiteral("202612"), m("9000"), m("5000"), m("0")}};
}

TEST(RecomputeYearAw, ShortfallIsChargedPeriodByPeriod)
{
    TopBandRates rates;
    YearRecomputeInput in;
    in.period = QStringLiteral("202612");
    in.rows = year();
    in.awEarnedUncharged = m("3000");
    YearRecomputeResult r = RecomputeYearAw(in, rates);
    // March's 3,000 uses it all up: 20 % and 37 % of it.
    EXPECT_EQ(r.charged, m("3000"));
    EXPECT_EQ(r.excessEmployee, m("-600"));
    EXPECT_EQ(r.excessEmployer, m("510"));
    EXPECT_EQ(rates.asked, QStringList{QStringLiteral("202603")});
    ASSERT_EQ(r.trail.size(), 1);
    EXPECT_EQ(r.trail[0].cpfWage, m("3000"));

    // 3,500: March's 3,000 and September's uncharged 500; June is settled.
    in.awEarnedUncharged = m("3500");
    r = RecomputeYearAw(in, rates);
    EXPECT_EQ(r.charged, m("3500"));
    EXPECT_EQ(r.excessEmployee, m("-700"));
    EXPECT_EQ(r.excessEmployer, m("595"));
    EXPECT_EQ(r.awEarnedUncharged, Money());
    // The run's own period is never recomputed.
    in.awEarnedUncharged = m("20000");
    EXPECT_EQ(RecomputeYearAw(in, rates).charged, m("3500"));
}

TEST(RecomputeYearAw, ExcessIsGivenBack)
{
    TopBandRates rates;
    YearRecomputeInput in;
    in.period = QStringLiteral("202612");
    in.excess = true;
    in.cpfMax = m("1500");
    in.awCeilingBalance = m("-1000");
    in.rows = year();
    const YearRecomputeResult r = RecomputeYearAw(in, rates);
    // June takes the charged AW to 2,000, 500 over the ceiling; September
    // the other 500.
    EXPECT_EQ(r.charged, m("-1000"));
    EXPECT_EQ(r.excessEmployee, m("200"));
    EXPECT_EQ(r.excessEmployer, m("-170"));
    EXPECT_EQ(r.awCeilingBalance, m("0"));
}

// A month of the oldest rate table takes its shares from that table and,
// as then, is not counted as charged; later months are.
class MixedRates : public TopBandRates {
public:
    std::optional<OldShares> oldTableSharesAt(const QString& period, Money aw, bool) override
    {
        asked << QStringLiteral("old ") + period;
        return OldShares{-aw.div(qint64(5)), aw.div(qint64(10))};
    }
};

TEST(RecomputeYearAw, MonthsOfTheOldestTable)
{
    MixedRates rates;
    YearRecomputeInput in;
    in.period = QStringLiteral("200712");
    in.awEarnedUncharged = m("3000");
    in.rows = {{QStringLiteral("200703"), m("2000"), m("3000"), m("0")},
               {QStringLiteral("200709"), m("1000"), m("3000"), m("0")}};
    const YearRecomputeResult r = RecomputeYearAw(in, rates);
    EXPECT_EQ(rates.asked, (QStringList{QStringLiteral("old 200703"), QStringLiteral("200709")}));
    // March: -400.00 / 200.00 from the old table; September 20 % and 37 %
    // of 1,000.00.
    EXPECT_EQ(r.excessEmployee, m("-600"));
    EXPECT_EQ(r.excessEmployer, m("370"));
    EXPECT_EQ(r.charged, m("1000"));
    ASSERT_EQ(r.trail.size(), 1);
    EXPECT_EQ(r.trail[0].period, QStringLiteral("200709"));
}

} // namespace
} // namespace velto::statutory
