/*
 * Checks a month's levy in the order in which it is built up. LevyLiableDays turns the employee's
 * dates into days and flags, LevyPartFor picks the half-year of the rate row, LevyForClass
 * multiplies and caps with rates asked of a LevyRateSource, and ComputeFwLevy splits the month
 * between a former and a present class and says what becomes of the CPF. FakeRates supplies the
 * rows, so a test decides which rates exist. Several tests change one employee or input step by
 * step, so an expected amount can depend on dates set further up.
 */
#include "statutory/fw_levy.h"

#include <QMap>
#include "money_text.h"

#include <gtest/gtest.h>

namespace velto::statutory {
namespace {

using testing::m;

// Rate rows in memory; counts the look-ups.
class FakeRates : public LevyRateSource {
public:
    // Year, class and part together form the key, so adding the same three again replaces the
    // earlier rate.
    void add(int year, const char* cls, char part, const char* daily, const char* max)
    {
        rows[key(year, QString::fromLatin1(cls), QChar::fromLatin1(part))] = {m(daily), m(max)};
    }
    std::optional<LevyRate> rate(int year, const QString& cls, QChar part) override
    {
        // Noted before the search, so a look-up that finds no row counts as well.
        lookups << key(year, cls, part);
        const auto it = rows.find(key(year, cls, part));
        if (it == rows.end()) return std::nullopt;
        return *it;
    }
    bool hasClass(int year, const QString& cls) override
    {
        // The closing bar in the prefix keeps classes apart: "2026|WP|" does not match a row of
        // "WPB", which "2026|WP" would. Nothing is added to lookups here, so that list tells of
        // rate() calls alone.
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (it.key().startsWith(QStringLiteral("%1|%2|").arg(year).arg(cls))) return true;
        return false;
    }
    static QString key(int year, const QString& cls, QChar part) { return QStringLiteral("%1|%2|%3").arg(year).arg(cls).arg(part); }
    QMap<QString, LevyRate> rows;
    QStringList lookups;
};

// None of these dates falls in a month of 2026, so a case shows the effect of just the dates it
// sets itself.
LevyEmployee longServing()
{
    LevyEmployee e;
    e.hiredDate = QDate(2019, 3, 4);
    e.passIssueDate = QDate(2019, 3, 1);
    e.passExpiry = QDate(2028, 2, 28);
    return e;
}

// A month without a deciding date is expected as 4 days with daily and midMonth off. LevyForClass
// then takes the monthly amount, so that 4 is not a count to multiply. A date that still leaves
// all 30 days liable sets midMonth but not daily.
struct DayCase {
    const char* name;
    LevyEmployee e;
    int year, month;
    int days;
    bool daily;
    bool midMonth;
    bool pr;
};

TEST(LevyDays, DayRuleCases)
{
    const LevyEmployee base = longServing();
    // Changes a copy of the base employee, so no date leaks from one case into the next.
    auto with = [&](auto change) { LevyEmployee e = base; change(e); return e; };
    // The first and last day count, the day of cancellation and of PR approval do not: issued on
    // the 5th and expiring on the 14th gives 14 - 5 + 1 = 10, issued on the 3rd and cancelled on
    // the 10th gives 10 - 3 = 7. Hired on the 8th, issued on the 10th and left on the 21st counts
    // from the later start, 21 - 10 + 1 = 12. A cancellation in July sets aside the leaving date
    // in June, and a renewal sets aside its issue date.
    const DayCase cases[] = {
        {"full month", base, 2026, 6, 4, false, false, false},
        {"cancelled 10th", with([](LevyEmployee& e) { e.passCancel = QDate(2026, 6, 10); }), 2026, 6, 9, true, true, false},
        {"issued and cancelled", with([](LevyEmployee& e) { e.passIssueDate = QDate(2026, 6, 3); e.passCancel = QDate(2026, 6, 10); }),
         2026, 6, 7, true, true, false},
        {"hired, issued later, cancelled",
         with([](LevyEmployee& e) { e.hiredDate = QDate(2026, 6, 5); e.passIssueDate = QDate(2026, 7, 1); e.passCancel = QDate(2026, 6, 20); }),
         2026, 6, 15, true, true, false},
        {"expires and leaves", with([](LevyEmployee& e) { e.passExpiry = QDate(2026, 6, 18); e.terminationDate = QDate(2026, 6, 18); }),
         2026, 6, 18, true, true, false},
        {"expires and leaves last day", with([](LevyEmployee& e) { e.passExpiry = QDate(2026, 6, 30); e.terminationDate = QDate(2026, 6, 30); }),
         2026, 6, 30, false, true, false},
        {"leaves 20th", with([](LevyEmployee& e) { e.terminationDate = QDate(2026, 6, 20); }), 2026, 6, 20, true, true, false},
        {"leaves with a cancelled pass", with([](LevyEmployee& e) { e.terminationDate = QDate(2026, 6, 20); e.passCancel = QDate(2026, 7, 2); }),
         2026, 6, 4, false, false, false},
        {"expires 30 of 30", with([](LevyEmployee& e) { e.passExpiry = QDate(2026, 6, 30); }), 2026, 6, 30, false, true, false},
        {"expires 14th", with([](LevyEmployee& e) { e.passExpiry = QDate(2026, 6, 14); }), 2026, 6, 14, true, true, false},
        {"issued and expires", with([](LevyEmployee& e) { e.passIssueDate = QDate(2026, 6, 5); e.passExpiry = QDate(2026, 6, 14); }),
         2026, 6, 10, true, true, false},
        {"hired and expires", with([](LevyEmployee& e) { e.hiredDate = QDate(2026, 6, 8); e.passExpiry = QDate(2026, 6, 14); }),
         2026, 6, 7, true, true, false},
        {"hired and left", with([](LevyEmployee& e) { e.hiredDate = QDate(2026, 6, 8); e.passIssueDate = QDate(2026, 5, 20); e.terminationDate = QDate(2026, 6, 21); }),
         2026, 6, 14, true, true, false},
        {"hired, issued and left", with([](LevyEmployee& e) { e.hiredDate = QDate(2026, 6, 8); e.passIssueDate = QDate(2026, 6, 10); e.terminationDate = QDate(2026, 6, 21); }),
         2026, 6, 12, true, true, false},
        {"issued 12th", with([](LevyEmployee& e) { e.passIssueDate = QDate(2026, 6, 12); }), 2026, 6, 19, true, true, false},
        {"issued 1st", with([](LevyEmployee& e) { e.passIssueDate = QDate(2026, 6, 1); }), 2026, 6, 30, false, true, false},
        {"renewed 12th", with([](LevyEmployee& e) { e.passIssueDate = QDate(2026, 6, 12); e.renewal = true; }), 2026, 6, 4, false, false, false},
        {"PR on the 16th", with([](LevyEmployee& e) { e.prApprovalDate = QDate(2026, 6, 16); }), 2026, 6, 15, true, true, true},
        {"PR with expiry", with([](LevyEmployee& e) { e.passExpiry = QDate(2026, 6, 30); e.prApprovalDate = QDate(2026, 6, 16); }),
         2026, 6, 15, true, true, true},
        {"February", with([](LevyEmployee& e) { e.passIssueDate = QDate(2026, 2, 15); }), 2026, 2, 14, true, true, false},
    };
    for (const DayCase& c : cases) {
        const LevyDays d = LevyLiableDays(c.e, c.year, c.month);
        EXPECT_EQ(d.days, c.days) << c.name;
        EXPECT_EQ(d.dailyRate, c.daily) << c.name;
        EXPECT_EQ(d.midMonth, c.midMonth) << c.name;
        EXPECT_EQ(d.treatAsPr, c.pr) << c.name;
    }
}

// The cases sit on the edges of the rule. June and July part the year in 2010, 2011, 2014 and
// 2026, both ends of 2013 give part 2, and in 2015 the class matters: August is part 2 for WP but
// still part 1 for SPASS, which changes in September.
TEST(LevyParts, HalfYearPartByPeriodAndClass)
{
    struct Case { const char* period; const char* cls; char part; } cases[] = {
        {"201006", "WP", '1'}, {"201007", "WP", '2'}, {"201106", "WP", '1'}, {"201107", "WP", '2'},
        {"201301", "WP", '2'}, {"201312", "WP", '2'}, {"201401", "WP", '1'}, {"201406", "WP", '1'}, {"201407", "WP", '2'},
        {"201508", "SPASS", '1'}, {"201508", "WP", '2'}, {"201509", "SPASS", '2'}, {"202606", "WP", '1'},
        {"202607", "WP", '2'}, {"202612", "SPASS", '2'},
    };
    for (const auto& c : cases) {
        const std::optional<QChar> p = LevyPartFor(QString::fromLatin1(c.period), QString::fromLatin1(c.cls));
        // ASSERT, not EXPECT, because the next line dereferences the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(p) << c.period << " " << c.cls;
        EXPECT_EQ(*p, QChar::fromLatin1(c.part)) << c.period << " " << c.cls;
    }
    // 2012 and the years before 2010 have no part rule.
    for (const char* period : {"200912", "201201", "201212"})
        EXPECT_FALSE(LevyPartFor(QString::fromLatin1(period), QStringLiteral("WP"))) << period;
    // June 2026 has a part for WP in the table above, so here it is the class that leaves the
    // result empty.
    for (const char* cls : {"NONE", "CLASS1", "PR", "PR_ER"})
        EXPECT_FALSE(LevyPartFor(QStringLiteral("202606"), QString::fromLatin1(cls))) << cls;
}

TEST(LevyForClass, MonthlyDailyAndCapped)
{
    FakeRates rates;
    // At 14.80 the cap of 265 binds from the 18th day (266.40). At 10.85 even 30 days (325.50)
    // stay below 330, so the daily amounts of September below are plain products.
    rates.add(2026, "WPB", '1', "14.80", "265");
    rates.add(2026, "WPB", '2', "10.85", "330");
    LevyEmployee e = longServing();
    // With "NA" and two empty dates the days come from the employee's own dates; the calls with
    // "OLD" at the end pass the days of a class change instead.
    const QString na = QStringLiteral("NA"), cls = QStringLiteral("WPB"), end = QStringLiteral("E");

    // Full month: the monthly amount.
    EXPECT_EQ(LevyForClass(na, cls, {}, {}, e, QStringLiteral("202603"), end, rates).levy, m("265"));
    // 20 days at 14.80 = 296, capped at 265.
    e.terminationDate = QDate(2026, 4, 20);
    EXPECT_EQ(LevyForClass(na, cls, {}, {}, e, QStringLiteral("202604"), end, rates).levy, m("265"));
    // 20 days at 10.85 = 217 in the second half-year.
    e.terminationDate = QDate(2026, 9, 20);
    EXPECT_EQ(LevyForClass(na, cls, {}, {}, e, QStringLiteral("202609"), end, rates).levy, m("217"));
    // PR on the 16th: 15 days, and the CPF takes over.
    e = longServing();
    e.prApprovalDate = QDate(2026, 9, 16);
    LevyResult r = LevyForClass(na, cls, {}, {}, e, QStringLiteral("202609"), end, rates);
    // 15 x 10.85; the day of approval itself is no longer charged.
    EXPECT_EQ(r.levy, m("162.75"));
    EXPECT_TRUE(r.treatAsPr);
    // Pass expired or cancelled before the month: nothing.
    e = longServing();
    // The last day of the month before is the nearest date that must give nothing. Without this
    // check the day rule would find no date in September and charge the full 330.
    e.passExpiry = QDate(2026, 8, 31);
    EXPECT_EQ(LevyForClass(na, cls, {}, {}, e, QStringLiteral("202609"), end, rates).levy, Money());
    e = longServing();
    e.passCancel = QDate(2026, 8, 31);
    EXPECT_EQ(LevyForClass(na, cls, {}, {}, e, QStringLiteral("202609"), end, rates).levy, Money());
    // A mid-month run charges only a month with a date in it.
    e = longServing();
    EXPECT_EQ(LevyForClass(na, cls, {}, {}, e, QStringLiteral("202609"), QStringLiteral("M"), rates).levy, Money());
    // Cancelled on the 11th leaves 10 days, 10 x 10.85 = 108.50.
    e.passCancel = QDate(2026, 9, 11);
    EXPECT_EQ(LevyForClass(na, cls, {}, {}, e, QStringLiteral("202609"), QStringLiteral("M"), rates).levy, m("108.50"));
    // Days of a class change: from start to end; never in a mid-month run.
    e = longServing();
    // The later date is passed first, then the earlier one. Both ends count: the 1st to the 15th
    // is 15 days at 10.85.
    EXPECT_EQ(LevyForClass(QStringLiteral("OLD"), cls, QDate(2026, 9, 15), QDate(2026, 9, 1), e, QStringLiteral("202609"), end, rates).levy,
              m("162.75"));
    EXPECT_EQ(LevyForClass(QStringLiteral("OLD"), cls, QDate(2026, 9, 15), QDate(2026, 9, 1), e, QStringLiteral("202609"), QStringLiteral("M"), rates).levy,
              Money());
}

TEST(LevyForClass, MissingRowsAreReportedAndChargeNothing)
{
    FakeRates rates;
    // WP has a row for part 1 alone, so July 2010, which is part 2, finds the class but not the
    // rate. The message then names the part. WQ has no row at all in 2026, and its message stops
    // at the year.
    rates.add(2010, "WP", '1', "10", "300");
    const LevyEmployee e = longServing();
    LevyResult r = LevyForClass(QStringLiteral("NA"), QStringLiteral("WP"), {}, {}, e, QStringLiteral("201007"), QStringLiteral("E"), rates);
    EXPECT_EQ(r.levy, Money());
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("WP Levy code not found Year 2010 Part 2")});
    r = LevyForClass(QStringLiteral("NA"), QStringLiteral("WQ"), {}, {}, e, QStringLiteral("202607"), QStringLiteral("E"), rates);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("WQ Levy code not found Year 2026")});
    // No part rule: no levy and no look-up of a rate.
    rates.lookups.clear();
    r = LevyForClass(QStringLiteral("NA"), QStringLiteral("WP"), {}, {}, e, QStringLiteral("201206"), QStringLiteral("E"), rates);
    EXPECT_EQ(r.levy, Money());
    EXPECT_TRUE(rates.lookups.isEmpty());
}

TEST(FwLevyStep, ClassesChangesAndPrMonths)
{
    FakeRates rates;
    // The period is September, so part 2 is the one that is asked for. The monthly amounts are 30
    // times the daily ones, so no split of this month reaches a cap.
    rates.add(2026, "WPA", '2', "10", "300");
    rates.add(2026, "WPB", '2', "20", "600");
    FwLevyInput in;
    in.empCode = QStringLiteral("E9");
    in.fundClass = QStringLiteral("WPB");
    in.employee = longServing();
    in.period = QStringLiteral("202609");
    in.runCode = QStringLiteral("E");
    in.runStartDate = QDate(2026, 9, 1);
    in.runEndDate = QDate(2026, 9, 30);

    FwLevyStepResult r = ComputeFwLevy(in, rates);
    EXPECT_EQ(r.levy, m("600"));
    // A levy class for the whole month leaves no wage for CPF; compare the PR month at the end,
    // where the flag stays off.
    EXPECT_TRUE(r.clearCpfWage);

    // A change of class on the 15th: 15 days of each class.
    in.formerClass = QStringLiteral("WPA");
    in.classChangeDate = QDate(2026, 9, 15);
    r = ComputeFwLevy(in, rates);
    // The day of the change still belongs to the former class: the 1st to the 15th at 10, the 16th
    // to the 30th at 20. The result reports the present class.
    EXPECT_EQ(r.levy, m("150") + m("300"));
    EXPECT_EQ(r.fundClass, QStringLiteral("WPB"));
    // Leaving on the 20th after the change: old class to the 15th, new from
    // the 16th to the 20th.
    in.employee.terminationDate = QDate(2026, 9, 20);
    EXPECT_EQ(ComputeFwLevy(in, rates).levy, m("150") + m("100"));
    // Leaving on or before the change: the former class by the day rule.
    in.employee.terminationDate = QDate(2026, 9, 12);
    // Left on the 12th, before the change took effect: 12 days at 10 and nothing at the rate of
    // WPB.
    EXPECT_EQ(ComputeFwLevy(in, rates).levy, m("120"));
    // A change dated after the month: the former class all month.
    in.employee.terminationDate = QDate();
    in.classChangeDate = QDate(2026, 10, 3);
    r = ComputeFwLevy(in, rates);
    EXPECT_EQ(r.levy, m("300"));
    // The class handed back is the one in force in the month, not the one in the input.
    EXPECT_EQ(r.fundClass, QStringLiteral("WPA"));

    // CPF classes pay no levy.
    in.formerClass.clear();
    in.classChangeDate = QDate();
    for (const char* cls : {"CLASS1", "PR", "PR_ER", "VOL2", "FIX", "MPF", "COW", "CSM", "NPE", "PEN"}) {
        in.fundClass = QString::fromLatin1(cls);
        // An approval years before the month keeps PR and PR_ER from being logged for a blank
        // date, and from counting as approved in this month.
        in.employee.prApprovalDate = QDate(2015, 1, 1);
        r = ComputeFwLevy(in, rates);
        EXPECT_EQ(r.levy, Money()) << cls;
        EXPECT_FALSE(r.clearCpfWage) << cls;
    }
    // A PR without an approval date is logged.
    in.fundClass = QStringLiteral("PR");
    in.employee.prApprovalDate = QDate();
    EXPECT_EQ(ComputeFwLevy(in, rates).log, QStringList{QStringLiteral("PR Approval date is blank. Employee# E9")});
    // NONE: nothing, unless the PR approval falls in the month.
    in.fundClass = QStringLiteral("NONE");
    // The approval date is still blank from the step above, so NONE has nothing to turn it into a
    // PR.
    r = ComputeFwLevy(in, rates);
    EXPECT_EQ(r.levy, Money());
    EXPECT_FALSE(r.treatAsPr);
    in.employee.prApprovalDate = QDate(2026, 9, 16);
    r = ComputeFwLevy(in, rates);
    EXPECT_TRUE(r.treatAsPr);
    EXPECT_TRUE(r.prMonth);
    EXPECT_TRUE(r.prorateOwFromPrApproval);
    // A levy-class worker approved as PR on the 16th: 15 days of levy,
    // then CPF.
    in.fundClass = QStringLiteral("WPB");
    // The approval on the 16th carries over from the NONE case: 15 days at 20 make 300. The CPF
    // wage is kept this time, because the rest of the month is subject to CPF.
    r = ComputeFwLevy(in, rates);
    EXPECT_EQ(r.levy, m("300"));
    EXPECT_TRUE(r.treatAsPr);
    EXPECT_FALSE(r.clearCpfWage);
    EXPECT_TRUE(r.prorateOwFromPrApproval);
}

} // namespace
} // namespace velto::statutory
