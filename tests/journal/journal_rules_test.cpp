// The journal engine's rules, each on the smallest set-up that shows it.

#include "journal/allocation.h"
#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/line_store.h"
#include "journal/project_lines.h"
#include "journal/sdf_rounding.h"
#include "journal/text_tags.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

JournalLine posting(const char* side, const char* cc, const char* account, const char* glLine, const char* emp,
                    const char* desc)
{
    JournalLine l;
    l.key.side = QString::fromLatin1(side);
    l.key.costCentre = QString::fromLatin1(cc);
    l.key.account = QString::fromLatin1(account);
    l.key.glLine = QString::fromLatin1(glLine);
    l.empCode = QString::fromLatin1(emp);
    l.description = QString::fromLatin1(desc);
    return l;
}

// The GL ID that books each project on its own line number: the projects
// in ascending order, a line without a project first; only that GL ID.
TEST(JournalProjectLines, EachProjectGetsItsNumberInProjectOrder)
{
    const struct {
        std::vector<const char*> projects;
        std::vector<int> lines;
    } cases[] = {
        {{"P2", "P1", "P2"}, {2, 1, 2}},
        {{"P9", "", "A1", "P9"}, {3, 1, 2, 3}},
        {{"X"}, {1}},
    };
    for (const auto& c : cases) {
        LineStore store;
        for (const char* p : c.projects) {
            JournalLine l = posting("D", "CC1", "6000", "SAL", "E1", "pay");
            l.project = QString::fromLatin1(p);
            l.key.account = QString::fromLatin1(p) + QStringLiteral("-6000");   // lines kept apart
            store.append(l);
        }
        NumberProjectLines(store);
        std::vector<int> got;
        for (const JournalLine& l : store.lines())
            got.push_back(l.journalLineNo);
        EXPECT_EQ(got, c.lines) << c.projects.size();
    }
    for (const char* glId : {"TRELVO", "GRTK", "KOLP", "GL1"})
        EXPECT_EQ(Variants::of(QString::fromLatin1(glId), QString()).numberProjectLines, QByteArray(glId) == "TRELVO") << glId;
}

TEST(JournalLineStore, SameKeyMergesIntoOneLineAndTrialBalanceKeepsEachPosting)
{
    LineStore store;
    EXPECT_FALSE(store.postMerged({}, posting("D", "CC1", "6000", "SAL", "E1", "first"), Money()));
    EXPECT_TRUE(store.lines().empty());
    store.postMerged({}, posting("D", "CC1", "6000", "SAL", "E1", "first"), m("100.10"));
    store.postMerged({}, posting("D", "CC1", "6000", "SAL", "E2", "second"), m("50.05"));
    ASSERT_EQ(store.lines().size(), 1u);
    EXPECT_EQ(store.lines()[0].amount, m("150.15"));
    EXPECT_EQ(store.lines()[0].empCode, QStringLiteral("E1"));         // the first posting's employee
    EXPECT_EQ(store.lines()[0].description, QStringLiteral("second"));  // the last posting's text

    LineStore trial;
    const MergeRules t{true, {}, {}};
    trial.postMerged(t, posting("D", "CC1", "6000", "SAL", "E1", "first"), m("100.10"));
    trial.postMerged(t, posting("D", "CC1", "6000", "SAL", "E2", "second"), m("50.05"));
    ASSERT_EQ(trial.lines().size(), 2u);
    EXPECT_EQ(trial.lines()[0].empCode, QStringLiteral("E1"));
    EXPECT_EQ(trial.lines()[1].empCode, QStringLiteral("E2"));
}

TEST(JournalLineStore, LinesKeptApart)
{
    struct Case { const char* line; MergeRules rules; size_t lines; };
    for (const Case& c : {Case{"LN", {}, 2}, Case{"CX", {}, 2}, Case{"CH", {}, 2}, Case{"SAL", {false, "Y", ""}, 2},
                          Case{"SAL", {false, "", "Y"}, 2}, Case{"SAL", {false, "N", "N"}, 1}}) {
        LineStore store;
        store.postMerged(c.rules, posting("C", "", "2000", c.line, "E1", ""), m("1"));
        store.postMerged(c.rules, posting("C", "", "2000", c.line, "E2", ""), m("2"));
        EXPECT_EQ(store.lines().size(), c.lines) << c.line;
    }
    // Under GL IDs NEH and CALDRIAN CHAR3 takes part in the key.
    LineStore neh(Variants::of(QStringLiteral("NEH"), QString()).mergeKeyWithChar3Char5);
    JournalLine a = posting("D", "", "6000", "SAL", "", ""), b = a;
    a.char3 = QStringLiteral("X1");
    b.char3 = QStringLiteral("X2");
    neh.postMerged({}, a, m("1"));
    neh.postMerged({}, b, m("1"));
    EXPECT_EQ(neh.lines().size(), 2u);
}

TEST(JournalLineStore, ForeignCurrencyAmountIsRecomputedFromTheForeignTotal)
{
    LineStore store;
    const JournalLine l = posting("D", "CC1", "6000", "SAL", "E1", "");
    store.postForeign(-1, l, m("100"), 1.35);
    store.postForeign(store.findMergeLine({}, l), l, m("50"), 1.35);
    ASSERT_EQ(store.lines().size(), 1u);
    EXPECT_EQ(store.lines()[0].foreignAmount, m("150"));
    EXPECT_EQ(store.lines()[0].amount, m("202.50"));
}

TEST(JournalSplits, PercentSplitsGiveTheLastPartTheRemainder)
{
    EXPECT_EQ(SplitByPercent(m("100"), {m("33.33"), m("33.33"), m("33.34")}),
              (std::vector<Money>{m("33.33"), m("33.33"), m("33.34")}));
    EXPECT_EQ(SplitByPercent(m("100"), {m("50"), m("40")}), (std::vector<Money>{m("50"), m("50")}));
    EXPECT_EQ(SplitByPercent(m("0.05"), {m("50"), m("50")}), (std::vector<Money>{m("0.03"), m("0.02")}));
    EXPECT_EQ(SplitByPercent(m("-0.05"), {m("50"), m("50")}), (std::vector<Money>{m("-0.03"), m("-0.02")}));
    // Man-days 10, 10 and 1 of a cost-centre history.
    EXPECT_EQ(PercentsOfManDays({m("10"), m("10"), m("1")}), (std::vector<Money>{m("47.62"), m("47.62"), m("4.76")}));
    EXPECT_EQ(PercentsOfManDays({m("0"), m("0")}), (std::vector<Money>{m("0"), m("100")}));
}

TEST(JournalSplits, NettWageOverBankAccounts)
{
    const BankAccount a{"DBS", "111", "7171", m("0"), m("60")}, b{"UOB", "222", "7375", m("0"), m("40")};
    LineStore log;
    EXPECT_EQ(BankShare("E1", m("1000.01"), {a, b}, a, log), m("600.01"));
    EXPECT_EQ(BankShare("E1", m("1000.01"), {a, b}, b, log), m("400.00"));
    EXPECT_EQ(BankShare("E1", m("1234.565"), {a}, a, log), m("1234.57"));
    const BankAccount fixed{"DBS", "111", "7171", m("500"), m("0")}, rest{"UOB", "222", "7375", m("0"), m("0")};
    EXPECT_EQ(BankShare("E1", m("2000"), {fixed, rest}, fixed, log), m("500"));
    EXPECT_EQ(BankShare("E1", m("2000"), {fixed, rest}, rest, log), m("1500"));
    EXPECT_TRUE(log.errors().isEmpty());

    // A fixed amount above the nett wage is an error line, never a negative share.
    const BankAccount big{"DBS", "111", "7171", m("1500"), m("0")};
    EXPECT_EQ(BankShare("E1", m("1000"), {big, rest}, rest, log), Money());
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("Employee #E1 Fixed Amount cannot greater than nettwage !")});

    LineStore log2;
    const BankAccount hold{"HOLD", "333", "7171", m("0"), m("100")};
    const NettSplit s = SplitNettWage("E1", m("800"), m("800"), m("50"), Money(), {hold}, false, log2);
    EXPECT_EQ(s.cheque, m("800"));
    EXPECT_EQ(s.cash, m("50"));
    EXPECT_EQ(s.bank, Money());
    EXPECT_EQ(SplitNettWage("E1", m("-20"), m("0"), m("0"), Money(), {hold}, false, log2).bank, m("-20"));
    // No account on file: the bank amount is not lost.
    const NettSplit none = SplitNettWage("E1", m("900"), m("850"), m("50"), Money(), {}, false, log2);
    EXPECT_EQ(none.bank, m("850"));
    EXPECT_EQ(none.cash, m("50"));
}

TEST(JournalCycles, DialogChoicesSelectThePayRuns)
{
    JournalDialogChoices c;
    c.selectPeriod = -1;
    EXPECT_EQ(BuildCycleFilter(c), (QStringList{"E", "M", "S", "B", "C", "D", "1", "2", "3", "4", "5"}));
    c.selectPeriod = kMidAndEndMonth;
    c.bonusRun = true;
    EXPECT_EQ(BuildCycleFilter(c), (QStringList{"M", "E", "B"}));
    c = JournalDialogChoices();
    c.selectPeriod = kAllPayRuns;
    c.weeks[1] = true;
    EXPECT_EQ(BuildCycleFilter(c), QStringList{"2"});
}

TEST(JournalColumns, MappedPayItemColumnsRunFromD)
{
    EXPECT_EQ(ExcelMapColumn(1), QStringLiteral("D"));
    EXPECT_EQ(ExcelMapColumn(23), QStringLiteral("Z"));
    EXPECT_EQ(ExcelMapColumn(24), QStringLiteral("AA"));
    EXPECT_EQ(ExcelMapColumn(50), QStringLiteral("BA"));
}

TEST(JournalTextTags, TagsOfTheLineAndTheRun)
{
    GlSetup setup;
    setup.accounts.insert(QStringLiteral("6000"), GlAccount{"6000", "Salaries", "P", "", "", ""});
    setup.accounts.insert(QStringLiteral("2000"), GlAccount{"2000", "Payable", "B", "", "", ""});
    setup.addCode(QStringLiteral("CST"), QStringLiteral("CC1"), {{QStringLiteral("DESC"), QStringLiteral("Kitchen")}});
    LineTagContext t;
    t.glCode = QStringLiteral("6000");
    t.costCentre = QStringLiteral("CC1");
    t.sectionCode = QStringLiteral("SECT01");
    t.year = 2024;
    t.month = 2;
    t.selectPeriod = kEndMonth;
    t.today = QDate(2026, 12, 28);
    t.glOptions.insert(QStringLiteral("REFD"), QStringLiteral("JN01"));
    struct Case { const char* tag; const char* value; };
    for (const Case& c : {Case{"YYYYMMDD", "20240229"}, Case{"yyyymmdd", "20261228"}, Case{"YYYYMMDDPAY", "20261228"},
                          Case{"DD MMM YYYY", "29 Feb 2024"}, Case{"MMM", "Feb"}, Case{"mmm", "FEBRUARY"},
                          Case{"yyyy", "2024"}, Case{"GLDESC", "Salaries"}, Case{"COST_CENTRE", ".CC1"},
                          Case{"CST_DESC", "Kitchen"}, Case{"CYCLE", "E"}, Case{"JNDATE", "JN01"},
                          Case{"SEC_CODE", "SECT01"}, Case{"NOSUCHTAG", ""}})
        EXPECT_EQ(LineTagValue(QString::fromLatin1(c.tag), t, setup), QString::fromLatin1(c.value)) << c.tag;
    t.costCentre = QStringLiteral("  ");
    EXPECT_EQ(LineTagValue(QStringLiteral("COST_CENTRE"), t, setup), QString());
    t.glCode = QStringLiteral("2000");
    EXPECT_EQ(LineTagValue(QStringLiteral("SEC_CODE"), t, setup), QStringLiteral("SEC"));
    EXPECT_EQ(ExpandLineTags(QStringLiteral("Pay <#MMM> <#yyyy x=1> <#GLCODE>"), t, setup),
              QStringLiteral("Pay Feb 2024 2000"));
}

TEST(JournalSdf, RemainderComesOffTheFirstSdfLineOfEachSide)
{
    ui::ScriptedPrompt prompt;
    LineStore store;
    store.post(-1, posting("D", "", "6200", "SDF", "", ""), m("100"));
    store.post(-1, posting("D", "", "6201", "SDF", "", ""), m("23.45"));
    store.post(-1, posting("C", "", "2200", "SDF", "", ""), m("123.45"));
    EXPECT_EQ(RoundSdfLines(store, m("123.45"), prompt), m("0.45"));
    EXPECT_EQ(store.lines()[0].amount, m("99.55"));
    EXPECT_EQ(store.lines()[1].amount, m("23.45"));
    EXPECT_EQ(store.lines()[2].amount, m("123"));
    EXPECT_TRUE(prompt.texts().isEmpty());

    LineStore one;
    one.post(-1, posting("D", "", "6200", "SDF", "", ""), m("10.60"));
    RoundSdfLines(one, m("10.60"), prompt);
    EXPECT_EQ(one.lines()[0].amount, m("10"));
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts()[0].contains(QStringLiteral("ERROR :101 SDF Round Function fails!")));
    EXPECT_EQ(SdfRemainder(m("-0.40")), m("-0.40"));
    EXPECT_EQ(SdfRemainder(m("120")), Money());
}

TEST(JournalSdf, GroupsOfSdfLinesEndOnWholeAmounts)
{
    LineStore store;
    JournalLine a = posting("D", "", "6200", "SDF", "", ""), b = a, c = a, d = a;
    a.key.char2 = QStringLiteral("G1");
    b.key.char2 = QStringLiteral("G1");
    b.key.costCentre = QStringLiteral("CC2");
    c.key.char2 = QStringLiteral("G2");
    d.key.char2.clear();
    store.post(-1, a, m("3.00"));
    store.post(-1, b, m("2.25"));
    store.post(-1, c, m("3.75"));
    store.post(-1, d, m("1.10"));
    RoundSdfGroups(store);
    EXPECT_EQ(store.lines()[0].amount + store.lines()[1].amount, m("5.00"));
    EXPECT_EQ(store.lines()[0].amount, m("2.75"));
    EXPECT_EQ(store.lines()[2].amount, m("3.00"));
    EXPECT_EQ(store.lines()[3].amount, m("1.10"));
}

class JournalSetupTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
    }
};

TEST_P(JournalSetupTest, OptionsOfAGlIdWithoutRowsAreOffButTheCostCentreCheck)
{
    const JournalOptions o = ReadJournalOptions(db(), QStringLiteral("NOSUCH"));
    EXPECT_TRUE(o.checkCostCentre);
    EXPECT_FALSE(o.bankChargeOn || o.multiCurrency || o.groupByDr || o.groupByCr || o.costCentreHistory || o.casual
                 || o.jobCost || o.deptOn || o.char1On || o.char2On || o.costReport || o.detailOn());
    EXPECT_EQ(o.bankCharge, Money());
    EXPECT_EQ(o.bankTransferCharge, Money());
    EXPECT_TRUE(o.ioField.isEmpty() && o.lineDescOption.isEmpty() && o.sdfOption.isEmpty());

    test::setGlOption(db(), "GL1", "FIELD1", "DEPARTMENT_CODE");
    test::setGlOption(db(), "GL1", "FIELD2", "JOB");
    test::setGlOption(db(), "GL1", "ISBANKCH", "YES");
    test::setGlOption(db(), "GL1", "BANKCHG", "0.50");
    test::setGlOption(db(), "GL1", "IS_CHAR1", "Y");
    test::setGlOption(db(), "GL1", "CHECKCTR", "NO");
    const JournalOptions g = ReadJournalOptions(db(), QStringLiteral("GL1"));
    EXPECT_EQ(g.drFields, (QStringList{"JOB_GRADE_CODE", "", ""}));
    EXPECT_EQ(g.mapCategory, QStringLiteral("JOB"));
    EXPECT_EQ(g.bankCharge, m("0.50"));
    EXPECT_TRUE(g.char1On);
    EXPECT_FALSE(g.checkCostCentre);

    EXPECT_EQ(CpfRateTableForPeriod(QStringLiteral("201009")), QStringLiteral("CPFNEW2"));
    EXPECT_EQ(CpfRateTableForPeriod(QStringLiteral("200707")), QStringLiteral("CPFNEW"));
    EXPECT_EQ(CpfRateTableForPeriod(QStringLiteral("200706")), QStringLiteral("CPF"));
}

// The chosen cycles and the employee conditions after them are one list of
// bound values: their names never clash, and a query takes the rows of
// those cycles and those employees only.
TEST_P(JournalSetupTest, CyclesAndEmployeeConditionsAreBoundAsOneList)
{
    common::SqlFilter others;
    others.appendText(QStringLiteral(" AND P_HTRX.EMPCODE <> ") + others.addParam(db::Value(QStringLiteral("A3"))));
    const common::SqlFilter f = CycleFilter(QStringLiteral("P_HTRX.CYCLE"), {"E", "M"}, others);
    EXPECT_EQ(f.sql, QStringLiteral(" and P_HTRX.CYCLE in (:SF_1,:SF_2)  AND P_HTRX.EMPCODE <> :SF_3"));
    ASSERT_EQ(f.params.size(), 3);
    EXPECT_EQ(f.params[2].second.asString(), QStringLiteral("A3"));
    // No cycle chosen: no condition on them; the others stay.
    EXPECT_TRUE(CycleFilter(QStringLiteral("CYCLE"), {}).isEmpty());
    EXPECT_EQ(CycleFilter(QStringLiteral("CYCLE"), {}, others).sql, QStringLiteral(" ") + others.sql);

    for (const char* row : {"'E', 'A1'", "'M', 'A1'", "'B', 'A2'", "'E', 'A3'", "'M', 'A4'"})
        db::Query::run(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE) VALUES ('202604', %1)").arg(QLatin1String(row)));
    db::Query q(db(), QStringLiteral("SELECT EMPCODE, CYCLE FROM P_HTRX WHERE PERIOD = :P") + f.sql
                          + QStringLiteral(" ORDER BY EMPCODE, CYCLE"));
    q.bind(QStringLiteral("P"), QStringLiteral("202604"));
    f.bindTo(q);
    QStringList rows;
    for (q.open(); !q.eof(); q.next())
        rows << q.value(0).asString() + QLatin1Char('/') + q.value(1).asString();
    EXPECT_EQ(rows, (QStringList{"A1/E", "A1/M", "A4/M"}));
}

TEST_P(JournalSetupTest, HeaderLineFallsBackToNoneAndMissingRowsAreErrorLines)
{
    auto run = [&](const char* sql) { db::Query::run(db(), QString::fromLatin1(sql)); };
    run("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', 'SAL', 'Salaries')");
    run("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'NONE', 'SAL', '6000')");
    run("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'MGT', 'SAL', '6999')");
    run("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE, DR_KEY) VALUES ('6000', 'Salaries', 'P', '')");
    const GlSetup setup(db(), 2026);
    const GlLineRow* line = setup.line(QStringLiteral("D"), QStringLiteral("SAL"));
    ASSERT_TRUE(line);
    LineStore log;
    LookupContext staff{QStringLiteral("E1"), QStringLiteral("STAFF"), QStringLiteral("BASIC")};
    const GlHeaderRow* h = LocateGlHeaderLine(setup, *line, staff, log);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->glCode, QStringLiteral("6000"));
    EXPECT_TRUE(log.errors().isEmpty());

    LookupContext mgt{QStringLiteral("E2"), QStringLiteral("MGT"), QStringLiteral("BASIC")};
    ASSERT_TRUE(LocateGlHeaderLine(setup, *line, mgt, log));
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("Unable to Locate GL : 6999")});

    const GlLineRow credit{QStringLiteral("C"), QStringLiteral("NETT"), {}, {}, {}, 0, {}};
    LookupContext e3{QStringLiteral("E3"), QStringLiteral("STAFF"), QStringLiteral("NETT_WAGE")};
    EXPECT_FALSE(LocateGlHeaderLine(setup, credit, e3, log));
    EXPECT_EQ(log.errors().last(), QStringLiteral("Employee: E3 Unable to locate Line : NETT for Category : STAFF DR/CR : C "
                                                  "Field : NETT_WAGE"));
    EXPECT_EQ(AccountPostingKey(setup, QStringLiteral("6000"), QStringLiteral("D"), log), QStringLiteral("40"));
    EXPECT_EQ(AccountPostingKey(setup, QStringLiteral("6000"), QStringLiteral("C"), log), QStringLiteral("50"));
}

TEST_P(JournalSetupTest, CostCentreHistorySplitsThePeriodByWorkingDays)
{
    auto run = [&](const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {}) {
        db::Query::run(db(), sql, p);
    };
    run(QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, END_DATE) VALUES ('MTH', '202604', :S, :E)"),
        {{"S", QDate(2026, 4, 1)}, {"E", QDate(2026, 4, 30)}});
    // 10 working days in A, 10 in B, a half day and a half day in C.
    for (QDate d(2026, 4, 1); d <= QDate(2026, 4, 22); d = d.addDays(1))
        run(QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES ('E1', :D, :W)"),
            {{"D", d}, {"W", d.day() <= 10 ? QStringLiteral("F") : d.day() <= 20 ? QStringLiteral("F") : QStringLiteral("H")}});
    run(QStringLiteral("INSERT INTO TRANSFER (EMP_NO, EFFECTIVE_DATE, JOBLEVEL, DEPARTMENT) VALUES ('E1', :D, 'A', 'D1')"),
        {{"D", QDate(2025, 1, 1)}});
    run(QStringLiteral("INSERT INTO TRANSFER (EMP_NO, EFFECTIVE_DATE, JOBLEVEL, DEPARTMENT) VALUES ('E1', :D, 'B', 'D1')"),
        {{"D", QDate(2026, 4, 11)}});
    run(QStringLiteral("INSERT INTO TRANSFER (EMP_NO, EFFECTIVE_DATE, JOBLEVEL, DEPARTMENT) VALUES ('E1', :D, 'C', 'D2')"),
        {{"D", QDate(2026, 4, 21)}});
    CostCentreHistory history(db());
    LineStore log;
    history.DoAllocation(QStringLiteral("E1"), QStringLiteral("202604"), QStringLiteral("MTH"), QStringLiteral("Z"),
                         QStringLiteral("DZ"), log);
    const std::vector<CostCentreRow> rows = ReadCostCentreRows(db(), QStringLiteral("E1"), QStringLiteral("202604"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].costCentre, QStringLiteral("A"));
    EXPECT_EQ(rows[0].manDays, m("10"));
    EXPECT_EQ(rows[0].percent, m("47.62"));
    EXPECT_EQ(rows[1].percent, m("47.62"));
    EXPECT_EQ(rows[2].costCentre, QStringLiteral("C"));
    EXPECT_EQ(rows[2].department, QStringLiteral("D2"));
    EXPECT_EQ(rows[2].manDays, m("1"));
    EXPECT_EQ(rows[2].percent, m("4.76"));

    // A cost centre met again under another department is one row.
    run(QStringLiteral("INSERT INTO TRANSFER (EMP_NO, EFFECTIVE_DATE, JOBLEVEL, DEPARTMENT) VALUES ('E1', :D, 'A', 'D3')"),
        {{"D", QDate(2026, 4, 22)}});
    history.DoAllocation(QStringLiteral("E1"), QStringLiteral("202604"), QStringLiteral("MTH"), QStringLiteral("Z"),
                         QStringLiteral("DZ"), log);
    const std::vector<CostCentreRow> again = ReadCostCentreRows(db(), QStringLiteral("E1"), QStringLiteral("202604"));
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].costCentre, QStringLiteral("A"));
    EXPECT_EQ(again[0].department, QStringLiteral("D1"));
    EXPECT_EQ(again[0].manDays, m("10.5"));
    EXPECT_EQ(again[2].manDays, m("0.5"));

    // Without history in the period: the pay record's cost centre, 100 %.
    history.DoAllocation(QStringLiteral("E2"), QStringLiteral("202604"), QStringLiteral("MTH"), QStringLiteral("Z"),
                         QStringLiteral("DZ"), log);
    const std::vector<CostCentreRow> e2 = ReadCostCentreRows(db(), QStringLiteral("E2"), QStringLiteral("202604"));
    ASSERT_EQ(e2.size(), 1u);
    EXPECT_EQ(e2[0].costCentre, QStringLiteral("Z"));
    EXPECT_EQ(e2[0].percent, m("100"));
    history.DoAllocation(QStringLiteral("E3"), QStringLiteral("202605"), QStringLiteral("MTH"), QStringLiteral("Z"),
                         QStringLiteral("DZ"), log);
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("Unable to locate Paygroup : MTH Period : 202605")});
}

VELTO_DB_TEST_SUITE(JournalSetupTest);

} // namespace
