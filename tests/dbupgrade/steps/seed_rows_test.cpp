/*
 * Runs the steps that write built-in rows, namely levy rates, the rates of 2017 and bank codes,
 * and compares the tables with expected values. The steps may be run again on a database that
 * already has such rows, so most tests plant rows beforehand or call a step twice and then check
 * what was replaced, added or left alone. Counts show that no row is doubled, and snapshots that a
 * repeated run ends in the same contents. The daily levy rate is a plain calculation and is tested
 * without a database.
 */
#include "steps_fixture.h"

#include "dbupgrade/levy_rates.h"
#include "newyear/cpf_rate_table.h"
#include "platform/error.h"

namespace velto::test {
namespace {

using dbupgrade::ComputeFwLevyDailyRate;

TEST(LevyDailyRate, UpToTheNextCentBeyondTheThirdDecimal)
{
    // The results fit monthly x 12 / 365. 300 gives 9.8630..., which has digits after the third
    // decimal and goes up to 9.87. 0.73 gives exactly 0.024, has none and stays at 0.02. 0.0365
    // gives 0.0012 and becomes 0.01, while 365 comes out even at 12.00.
    const std::pair<const char*, const char*> cases[] = {{"300", "9.87"},  {"365", "12.00"}, {"36.5", "1.20"},  {"91.25", "3.00"},
                                                         {"450", "14.80"}, {"550", "18.09"}, {"330", "10.85"},  {"650", "21.37"},
                                                         {"0.73", "0.02"}, {"18.25", "0.60"}, {"0.0365", "0.01"}};
    for (const auto& [monthly, daily] : cases) EXPECT_EQ(ComputeFwLevyDailyRate(m(monthly)), m(daily)) << monthly;
}

// Adds nothing to its base; TEST_P needs a class of its own so that these tests form a separate
// suite.
class SeedRowsTest : public StepsDbTest {};

TEST_P(SeedRowsTest, LevyRowsByKey)
{
    createTables({"FW_LEVY"});
    // The last argument tells whether the daily rate passed in is kept. With false it is worked
    // out from the monthly amount, so the 1 given here does not reach the table.
    dbupgrade::PostFwLevyRate(db(), QStringLiteral("2025"), QStringLiteral("SPASS"), QStringLiteral("FWL"), QStringLiteral("S PASS"), m("1"),
                              m("550"), QStringLiteral("1"), false);
    // Same year, class and type as the call before, so it overwrites that row with a new
    // description and amount.
    dbupgrade::PostFwLevyRate(db(), QStringLiteral("2025"), QStringLiteral("SPASS"), QStringLiteral("FWL"), QStringLiteral("S PASS Up to 10%"),
                              m("1"), m("650"), QStringLiteral("1"), false);
    // A kept daily rate, and a monthly amount of 0 that derives nothing.
    dbupgrade::PostFwLevyRate(db(), QStringLiteral("2025"), QStringLiteral("CW1"), QStringLiteral("FWL"), QStringLiteral("CW"), m("7.5"),
                              m("300"), QStringLiteral("2"), true);
    dbupgrade::PostFwLevyRate(db(), QStringLiteral("2025"), QStringLiteral("PR"), QStringLiteral("PR"), QStringLiteral("PR"), m("2.5"),
                              Money(), QStringLiteral("1"), false);
    // Four calls and three rows, because the two for SPASS share a key.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FW_LEVY")), 3);
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM FW_LEVY WHERE [CLASS] = 'SPASS'")), QStringLiteral("S PASS Up to 10%"));
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [CLASS] = 'SPASS'")), m("650"));
    // 650 x 12 / 365 is 21.3698..., which goes up to 21.37.
    EXPECT_EQ(money(QStringLiteral("SELECT DAILY_RATE FROM FW_LEVY WHERE [CLASS] = 'SPASS'")), m("21.37"));
    EXPECT_EQ(money(QStringLiteral("SELECT DAILY_RATE FROM FW_LEVY WHERE [CLASS] = 'CW1'")), m("7.5"));
    // The flag is false here as well, but a monthly amount of 0 gives nothing to work from, so the
    // 2.5 passed in stays.
    EXPECT_EQ(money(QStringLiteral("SELECT DAILY_RATE FROM FW_LEVY WHERE [CLASS] = 'PR'")), m("2.5"));
}

TEST_P(SeedRowsTest, CpfRowsOf2017)
{
    createTables({"CPFNEW2"});
    // Fills another year, whose 106 rows are counted below to show that loading 2017 does not
    // reach them.
    newyear::LoadCpfRateTable(db(), 2024);
    // Three planted rows: one with a key the load writes itself and a wrong rate of 99, one in a
    // category the load does not know, and one in the year before.
    run(QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, S5_EE_OW) VALUES ('2017', 'S', '1', 0, 99)"));
    run(QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM) VALUES ('2017', 'ZZZ', '1', 0)"));
    run(QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM) VALUES ('2016', 'S', '1', 0)"));
    dbupgrade::LoadCpfRates2017(db());
    // The year is deleted and written again: the same rows, new surrogate keys.
    const QString first = snapshot({QStringLiteral("CPFNEW2")}, false);
    dbupgrade::LoadCpfRates2017(db());
    // Compared without the surrogate keys, which are new after each load and would make equal
    // contents look different.
    EXPECT_EQ(snapshot({QStringLiteral("CPFNEW2")}, false), first);
    // 98 fits sixteen categories with six bands each, plus the two single rows of FIX and MPF that
    // are read at the end.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2017'")), 98);
    // The load replaces the whole year, so a row it has no counterpart for disappears too.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2017' AND CPF_CAT = 'ZZZ'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2016'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2024'")), 106);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT CPF_CAT) FROM CPFNEW2 WHERE [YEAR] = '2017'")), 18);

    // from234 packs SALARY_FROM2 to SALARY_FROM4 into one text. er12, er5 and ee5 are each
    // expected in two columns. The numbers hang together in every row: er12 is er5 / 100, ee2 is
    // three times ee5 / 100, and the two maxima are 6000 times the percentages, as in 17% of 6000
    // = 1020.
    struct Row {
        const char* cat;
        const char* band;
        const char* ageCode;
        const char* desc;
        double from, to;
        const char* from234;
        const char* er12;
        const char* ee2;
        const char* er5;
        const char* ee5;
        const char* maxEr;
        const char* maxEe;
    };
    // Descriptions are compared letter by letter, double blanks included. The two ending in
    // "To:99" have an AGE_TO of 999: written out in full they would be 51 characters long, and the
    // expected text is the first 50.
    const Row rows[] = {
        {"S", "1", "F", "Singaporean : (1) Age from :0 To:35", 0, 35, "50/200.01/750", "0.17", "0.6", "17", "20", "1020", "1200"},
        {"PR1", "6", "F", "PR 1ST YEAR : (6) Age from :65 To:999", 65, 999, "0/0/0", "0.035", "0.15", "3.5", "5", "210", "300"},
        {"PR2_ER", "4", "F", "PR 2RD YEAR FULL EMPLOYER : (4) Age from :55 To:60", 55, 60, "0/0/0", "0.13", "0.375", "13", "12.5", "780", "750"},
        {"PR2_ER", "6", "A", "PR 2RD YEAR FULL EMPLOYER : (6) Age from :65 To:99", 65, 999, "0/0/0", "0.075", "0.15", "7.5", "5", "450", "300"},
        {"PR1_ER", "6", "F", "PR 1ST YEAR FULL EMPLOYER : (6) Age from :65 To:99", 65, 999, "0/0/0", "0.075", "0.15", "7.5", "5", "450", "300"},
        {"NPE", "5", "F", "NON PENSION  : (5) Age from :60 To:65", 60, 65, "50/0/750", "0.09", "0.225", "9", "7.5", "540", "450"},
        {"CSM", "6", "A", "CONTRACT SERVICE MAN   : (6) Age from :65 To:999", 65, 999, "0/0/0", "0.075", "0.15", "7.5", "5", "450", "300"},
        {"COW", "2", "F", "COWEC  : (2) Age from :35 To:50", 35, 50, "50/201/750", "0.17", "0.6", "17", "20", "1020", "1200"},
        {"PR2", "3", "F", "PR 2RD YEAR : (3) Age from :50 To:55", 50, 55, "0/0/750", "0.09", "0.45", "9", "15", "540", "900"},
        {"PR3", "4", "F", "PR 3TH YEAR : (4) Age from :55 To:60", 55, 60, "50/201/750", "0.13", "0.39", "13", "13", "780", "780"},
        {"VOL6", "6", "A", "Voluntary Scheme 6 : (6) Age from :65 To:999", 65, 999, "0/0/0", "0.075", "0.15", "7.5", "5", "450", "300"},
    };
    for (const Row& r : rows) {
        db::Query q(db(), QStringLiteral("SELECT * FROM CPFNEW2 WHERE [YEAR] = '2017' AND CPF_CAT = :C AND CPF_AGE_TYPE = :B"));
        q.bind(QStringLiteral("C"), r.cat).bind(QStringLiteral("B"), r.band);
        q.open();
        // Ends the test if the row is missing, as there would be nothing to read the fields below
        // from.
        ASSERT_FALSE(q.eof()) << r.cat << r.band;
        const std::string where = std::string(r.cat) + " " + r.band;
        EXPECT_EQ(q.text(QStringLiteral("AGE_CODE")), QLatin1String(r.ageCode)) << where;
        EXPECT_EQ(q.text(QStringLiteral("DESC")), QLatin1String(r.desc)) << where;
        EXPECT_EQ(q.dbl(QStringLiteral("AGE_FROM")), r.from) << where;
        EXPECT_EQ(q.dbl(QStringLiteral("AGE_TO")), r.to) << where;
        // "50/200.01/750" splits into SALARY_FROM2 = 50, SALARY_FROM3 = 200.01 and SALARY_FROM4 =
        // 750, which is why the index is shifted by 2.
        const QStringList from = QString::fromLatin1(r.from234).split(QLatin1Char('/'));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(q.money(QStringLiteral("SALARY_FROM%1").arg(i + 2)), Money::parseOrThrow(from[i])) << where << " from" << i + 2;
        for (const char* c : {"S1_ER%", "S2_ER%"}) EXPECT_EQ(q.money(QLatin1String(c)), m(r.er12)) << where << c;
        EXPECT_EQ(q.money(QStringLiteral("S2_EE%")), m(r.ee2)) << where;
        EXPECT_EQ(q.money(QStringLiteral("S1_EE%")), Money()) << where;
        EXPECT_EQ(q.money(QStringLiteral("S2_MINUS_EE")), m("500")) << where;
        for (const char* c : {"S5_ER_OW", "S5_AW_ER"}) EXPECT_EQ(q.money(QLatin1String(c)), m(r.er5)) << where << c;
        for (const char* c : {"S5_EE_OW", "S5_AW_EE"}) EXPECT_EQ(q.money(QLatin1String(c)), m(r.ee5)) << where << c;
        EXPECT_EQ(q.money(QStringLiteral("S5_MAXWAGE_ER")), m(r.maxEr)) << where;
        EXPECT_EQ(q.money(QStringLiteral("S5_MAXWAGE_EE")), m(r.maxEe)) << where;
        // c[9] is the digit after the nine characters of "SALARY_TO". It selects 50 for the first,
        // 500 for the second, 0 for the fourth, and 750 for the third and fifth.
        for (const char* c : {"SALARY_TO1", "SALARY_TO2", "SALARY_TO3", "SALARY_TO4", "SALARY_TO5"})
            EXPECT_EQ(q.money(QLatin1String(c)), m(c[9] == '1' ? "50" : c[9] == '2' ? "500" : c[9] == '4' ? "0" : "750")) << where << c;
        // These columns are zero in all the listed rows, whatever the category or band.
        for (const char* c : {"S3_ER%", "S4_ER%", "S3_EE%", "S4_EE%", "S4_MINUS_EE", "S1_MINUS_EE", "EMP_R%1", "EMP_E%1"})
            EXPECT_EQ(q.money(QLatin1String(c)), Money()) << where << c;
    }
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] || '/' || AGE_CODE || '/' || CPF_AGE_TYPE FROM CPFNEW2 WHERE [YEAR] = '2017' AND CPF_CAT = 'FIX'")),
              QStringLiteral("F//"));
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] || '/' || AGE_CODE || '/' || CPF_AGE_TYPE FROM CPFNEW2 WHERE [YEAR] = '2017' AND CPF_CAT = 'MPF'")),
              QStringLiteral("MPF : () Age from :0 To:0/F/"));
    EXPECT_EQ(money(QStringLiteral("SELECT SALARY_TO5 + S2_MINUS_EE + S5_MAXWAGE_ER FROM CPFNEW2 WHERE [YEAR] = '2017' AND CPF_CAT = 'MPF'")), Money());
    // Band 6 is "A" except in the two first-year categories.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2017' AND CPF_AGE_TYPE = '6' AND AGE_CODE = 'F'")), 2);
}

TEST_P(SeedRowsTest, FailedLoadOf2017KeepsTheYear)
{
    createTables({"CPFNEW2"});
    // A row of the user's own in the year to be loaded. It must still be there after the load has
    // deleted the year and then failed.
    run(QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, [DESC]) VALUES ('2017', 'OWN', '1', 0, 'own')"));
    // Descriptions made unique across years: the first "Singaporean" row
    // of 2017 collides with its copy in 2016, after the year was deleted.
    run(QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, [DESC]) "
                       "VALUES ('2016', 'S', '6', 65, 'Singaporean : (6) Age from :65 To:999')"));
    db().execScript(QStringLiteral("CREATE UNIQUE INDEX CPFNEW2_ONE_DESC ON CPFNEW2 (%1)").arg(db().dialect().quote(QStringLiteral("DESC"))));
    db().clearStatementCache();
    // The error comes in the middle of the load, with the year already deleted and possibly some
    // rows written, so both have to be undone together.
    EXPECT_THROW(dbupgrade::LoadCpfRates2017(db()), Error);
    // Exactly one row: the deleted one is back and no row of the broken load has stayed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2017'")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT CPF_CAT FROM CPFNEW2 WHERE [YEAR] = '2017'")), QStringLiteral("OWN"));
}

TEST_P(SeedRowsTest, BankCodesAndBranches)
{
    bankTables();
    EXPECT_EQ(dbupgrade::BuiltInBicCodes().size(), 52);
    EXPECT_EQ(dbupgrade::BuiltInBankBranches().size(), 28);
    // The refresh is replaced by a counter, so the test can tell how often the step asks for it
    // without any templates being there.
    int refreshed = 0;
    const dbupgrade::BankTemplateRefresh refresh = [&](dbupgrade::UpgradeContext&) { ++refreshed; };
    auto ctx = context();
    // True means that rows were written; the second run below returns false.
    EXPECT_TRUE(dbupgrade::UPDATE_IBG(ctx, refresh));
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral(" Update New Bank template!")});
    // 52 rows written; "7214" and "7302" come twice and keep group 4's values.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'BIC'")), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAY_BANK")), 28);
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'BIC' AND [CODE] = '7214'")), QStringLiteral("CITIBANK NA"));
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] || '/' || APY_MSG FROM CODE WHERE CATEGORY = 'BIC' AND [CODE] = '7302'")),
              QStringLiteral("MALAYAN BANKING BERHAD/MBBESGSGXXX"));
    // The trailing blank belongs to the stored description. The bank name for the same code,
    // checked further down, has none.
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'BIC' AND [CODE] = 'TRBU'")), QStringLiteral("Trust Bank Singapore Limited "));
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'BIC' AND [CODE] = '7135'")),
              QStringLiteral("CRÉDIT AGRICOLE CORPORATE AND INVESTMENT BANK "));
    EXPECT_EQ(text(QStringLiteral("SELECT APY_MSG FROM CODE WHERE CATEGORY = 'BIC' AND [CODE] = '-'")), QStringLiteral("SACHSGS1XXX"));
    EXPECT_EQ(text(QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = 'TRBU' AND BANK_BRANCH = ''")), QStringLiteral("Trust Bank Singapore Limited"));
    EXPECT_EQ(text(QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = '9636' AND BANK_BRANCH = ''")),
              QStringLiteral("MALAYAN BANKING BERHAD, SINGAPORE BRANCH"));
    EXPECT_EQ(text(QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = '7214' AND BANK_BRANCH = '033'")), QStringLiteral("Citibank NA Woodlands"));
    EXPECT_EQ(text(QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = '9201' AND BANK_BRANCH = '025'")),
              QStringLiteral("Citibank Singapore Limited Holland Village"));
    EXPECT_EQ(refreshed, 1);

    // A second run adds nothing and says nothing; the templates are
    // refreshed again.
    const QStringList tables{QStringLiteral("CODE"), QStringLiteral("PAY_BANK")};
    // Taken without the false that the CPF test passes to leave out surrogate keys.
    const QString before = snapshot(tables);
    prompt_.clear();
    EXPECT_FALSE(dbupgrade::UPDATE_IBG(ctx, refresh));
    EXPECT_EQ(snapshot(tables), before);
    EXPECT_TRUE(prompt_.shown().isEmpty());
    // The refresh is called in each run, whether or not codes were added.
    EXPECT_EQ(refreshed, 2);
}

TEST_P(SeedRowsTest, OnlyTheGroupWhoseMarkerIsMissing)
{
    bankTables();
    auto ctx = context();
    // The refresh argument may be left out. This first run fills the tables completely, so that
    // what follows starts from a full set.
    dbupgrade::UPDATE_IBG(ctx);
    // This code marks its group as present. With the row gone, the next run writes that group
    // again and leaves the others alone.
    run(QStringLiteral("DELETE FROM CODE WHERE CATEGORY = 'BIC' AND [CODE] = '9636'"));
    // The renamed rows show which groups were written: 9636 is in the group that lost its marker
    // and gets its name back, 9201 is in another one and stays renamed.
    run(QStringLiteral("UPDATE PAY_BANK SET BANK_NAME = 'renamed' WHERE BANK_ID = '9636'"));
    run(QStringLiteral("UPDATE PAY_BANK SET BANK_NAME = 'renamed too' WHERE BANK_ID = '9201' AND BANK_BRANCH = '001'"));
    prompt_.clear();
    EXPECT_TRUE(dbupgrade::UPDATE_IBG(ctx));
    // Rows were written, yet nothing is shown, in contrast to the first full run, which has one
    // message.
    EXPECT_TRUE(prompt_.shown().isEmpty());
    // 7302 is in two groups. In a full run the later group's values win; here only the earlier
    // group is written, so its own values remain.
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] || '/' || APY_MSG FROM CODE WHERE CATEGORY = 'BIC' AND [CODE] = '7302'")),
              QStringLiteral("MAYBANK SINGAPORE LIMITED/MBBESGS2XXX"));
    EXPECT_EQ(text(QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = '9636'")), QStringLiteral("MALAYAN BANKING BERHAD, SINGAPORE BRANCH"));
    EXPECT_EQ(text(QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = '9201' AND BANK_BRANCH = '001'")), QStringLiteral("renamed too"));
    // 49 were left after the delete, and the marker's return makes 50; the group's other codes
    // were overwritten and not added again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'BIC'")), 50);
}

// As in any parameterised suite, the tests above run only once the suite is instantiated.
VELTO_DB_TEST_SUITE(SeedRowsTest);

} // namespace
} // namespace velto::test
