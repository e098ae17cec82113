// The GLFILE journals' lines: account pairs of numbered entries and the
// lines of company and currency, for each GL ID's own rules.

#include "journal/customer_variants.h"
#include "journal/gl_setup.h"
#include "journal/glfile_lines.h"
#include "journal/line_services.h"
#include "journal/line_store.h"

#include "journal_company.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

GlSetup glFileSetup()
{
    GlSetup s;
    auto account = [&](const char* code, const char* desc, const char* type, const char* control = "", int seq = 0, const char* ais = "") {
        GlAccount a{QLatin1String(code), QLatin1String(desc), QLatin1String(type), QLatin1String(control), {}, {}, {}, {}, seq, QLatin1String(ais)};
        s.accounts.insert(a.glCode, a);
    };
    account("6000", "Salaries", "P", "", 1, "A1");
    account("6100", "Claims", "P", "Y", 2);
    account("2000", "Nett payable", "B", "", 99, "B1");
    account("2100", "Fund payable", "B", "", 10);
    account("1010", "Bank SGD", "B");
    account("1020", "Bank USD", "B");
    s.payItems.insert(QStringLiteral("TRANS"), PayItemDef{QStringLiteral("TRANS"), QStringLiteral("Transport"), {}, {}, {}, QStringLiteral("+")});
    s.addCode(QStringLiteral("CST"), QStringLiteral("CC1"), {{"DESC", "Centre one"}, {"MAPCODE", "M01"}});
    s.addCode(QStringLiteral("DEP"), QStringLiteral("D1"), {{"DESC", "Dept one"}});
    s.addCode(QStringLiteral("COM"), QStringLiteral("C01"), {{"DESC", "Company one"}});
    return s;
}

GlFileRow fileRow(const char* item, const char* dr, const char* cr, const char* descr = "Item text")
{
    return {QLatin1String(item), QStringLiteral("G1"), QLatin1String(dr), QLatin1String(cr), QLatin1String(descr)};
}

GlFileEmployee fileEmployee(const char* code, const char* currency = "SGD")
{
    return {QLatin1String(code), QStringLiteral("X9"), QStringLiteral("S7"), QStringLiteral("C01"), QLatin1String(currency),
            QStringLiteral("K1")};
}

// side|cc|account|char1|char2|line|dept|emp|JDTNUM|LINE|GLDESC|DESCR|CST_DESC|amount|debit|credit
std::string pairLines(const LineStore& s)
{
    std::string out;
    for (const JournalLine& l : s.lines()) {
        const QStringList f{l.side(), l.costCentre(), l.account(), l.key.char1, l.key.char2, l.glLine(), l.key.department, l.empCode,
                            QString::number(l.journalNo), QString::number(l.journalLineNo), l.description, l.detail,
                            l.costCentreDesc, l.amount.toString(), l.debit.toString(), l.credit.toString()};
        out += f.join(QLatin1Char('|')).toStdString() + "\n";
    }
    return out;
}

// side|cc|account|char1|char2|dept|emp|rate|GLDESC|COST_CENTRE_DESC|COMPANY_DESC|CST_DESC|amount|second
std::string currencyLines(const LineStore& s)
{
    std::string out;
    for (const JournalLine& l : s.lines()) {
        const QStringList f{l.side(), l.costCentre(), l.account(), l.key.char1, l.key.char2, l.key.department, l.empCode,
                            QString::number(l.exRate), l.description, l.costCentreDescription, l.companyDesc, l.costCentreDesc,
                            l.amount.toString(), l.secondAmount.toString()};
        out += f.join(QLatin1Char('|')).toStdString() + "\n";
    }
    return out;
}

struct Pair {
    GlFileRow row;
    GlFileEmployee e;
    const char* cc;
    const char* dept;
    const char* amount;
};

GlFileRules rulesOf(const char* glId, int employeeDetail = 0)
{
    JournalRunContext ctx;
    ctx.glId = QLatin1String(glId);
    ctx.variants = Variants::of(ctx.glId, QString());
    ctx.period = QStringLiteral("202604");
    ctx.choices.employeeDetail = employeeDetail;
    return GlFileRulesOf(ctx);
}

TEST(AccountPairLines, EachGlIdsEntries)
{
    struct Case {
        const char* name;
        const char* glId;
        std::vector<Pair> postings;
        std::string lines;
        QStringList errors;
    };
    const std::vector<Case> cases{
        {"two employees' postings of one item and cost centre make one entry",
         "FENDU2",
         {{fileRow("BASIC", "6000", "2000"), fileEmployee("E1"), "CC1", "D1", "100"},
          {fileRow("BASIC", "6000", "2000"), fileEmployee("E2"), "CC1", "D1", "50.25"}},
         "D|CC1|6000||||D1||1|0|Salaries|Item text|DBASIC6000CC1D1|150.25|150.25|0.00\n"
         "C|0000|2000||||||1|1|Nett payable|Item text|DBASIC6000CC1D1|150.25|0.00|150.25\n",
         {}},
        {"a negative amount of a '+' item swaps both sides",
         "FENDU2",
         {{fileRow("TRANS", "6000", "2000"), fileEmployee("E1"), "CC1", "", "-50"}},
         "C|CC1|6000||||||1|0|Salaries|Item text|DTRANS6000CC1|50.00|0.00|50.00\n"
         "D|0000|2000||||||1|1|Nett payable|Item text|DTRANS6000CC1|50.00|50.00|0.00\n",
         {}},
        {"a balance-sheet debit account: no cost centre nor department; entries numbered on",
         "FENDU2",
         {{fileRow("ADV", "2100", "2000"), fileEmployee("E1"), "CC1", "D1", "10"}, {fileRow("BASIC", "6000", "2000"), fileEmployee("E1"), "CC1", "D1", "5"}},
         "D|0000|2100||||||1|0|Fund payable|Item text|DADV2000CC1D1|10.00|10.00|0.00\n"
         "C|0000|2000||||||1|1|Nett payable|Item text|DADV2000CC1D1|10.00|0.00|10.00\n"
         "D|CC1|6000||||D1||2|0|Salaries|Item text|DBASIC6000CC1D1|5.00|5.00|0.00\n"
         "C|0000|2000||||||2|1|Nett payable|Item text|DBASIC6000CC1D1|5.00|0.00|5.00\n",
         {}},
        {"an account of control Y keeps the employee's analysis code",
         "FENDU2",
         {{fileRow("CLAIM", "6100", "2000"), fileEmployee("E1"), "CC1", "", "20"}},
         "D|CC1|6100|X9|||||1|0|Claims|Item text|DCLAIM6100CC1X9|20.00|20.00|0.00\n"
         "C|0000|2000||||||1|1|Nett payable|Item text|DCLAIM6100CC1X9|20.00|0.00|20.00\n",
         {}},
        {"the employer's items write nothing; the item's text describes the lines",
         "ZN",
         {{fileRow("CPFEMPER", "6000", "2000"), fileEmployee("E1"), "CC1", "", "170"},
          {fileRow("FWL", "6000", "2000"), fileEmployee("E1"), "CC1", "", "300"},
          {fileRow("SDF", "6000", "2000"), fileEmployee("E1"), "CC1", "", "11.25"},
          {fileRow("BASIC", "6000", "2000", "Basic pay"), fileEmployee("E1"), "CC1", "", "1000"}},
         "D|CC1|6000||||||1|0|Basic pay|Basic pay|DBASIC6000CC1|1000.00|1000.00|0.00\n"
         "C|0000|2000||||||1|1|Basic pay|Basic pay|DBASIC6000CC1|1000.00|0.00|1000.00\n",
         {}},
        {"the cost centre's map code in CHAR1",
         "U5R",
         {{fileRow("BASIC", "6000", "2000"), fileEmployee("E1"), "CC1", "", "100"}},
         "D|CC1|6000|M01|||||1|0|Salaries|Item text|DBASIC6000CC1M01|100.00|100.00|0.00\n"
         "C|0000|2000|M01|||||1|1|Nett payable|Item text|DBASIC6000CC1M01|100.00|0.00|100.00\n",
         {}},
        {"the section as the department of profit-and-loss lines",
         "FENDU",
         {{fileRow("BASIC", "6000", "2000"), fileEmployee("E1"), "CC1", "D1", "100"}},
         "D|CC1|6000||||S7||1|0|Salaries|Item text|DBASIC6000CC1S7|100.00|100.00|0.00\n"
         "C|0000|2000||||0000||1|1|Nett payable|Item text|DBASIC6000CC1S7|100.00|0.00|100.00\n",
         {}},
        {"an undefined account is said and the line still written",
         "FENDU2",
         {{fileRow("MEAL", "", "2000"), fileEmployee("E1"), "CC1", "", "7"}},
         "D|CC1|||||||1|0||Item text|DMEAL2000CC1|7.00|7.00|0.00\n"
         "C|0000|2000||||||1|1|Nett payable|Item text|DMEAL2000CC1|7.00|0.00|7.00\n",
         {"CATEGORY: G1 Undefined GL account for payitem MEAL", "Unable to locate GLcode : "}},
    };
    const GlSetup setup = glFileSetup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineStore store;
        GlFileState state;
        GlFileLines w(setup, rulesOf(c.glId), store, state);
        for (const Pair& p : c.postings)
            w.PostAccountPairLines(p.row, p.e, QLatin1String(p.cc), QLatin1String(p.dept), m(p.amount));
        EXPECT_EQ(pairLines(store), c.lines);
        EXPECT_EQ(store.errors(), c.errors);
        Money d, cr;
        for (const JournalLine& l : store.lines())
            (l.side() == QLatin1String("D") ? d : cr) += l.amount;
        EXPECT_EQ(d, cr);
    }
}

TEST(AccountPairLines, TheFirstSdfPostingGivesUpThePeriodsCents)
{
    const GlSetup setup = glFileSetup();
    LineStore store;
    GlFileState state;
    state.sdfRemainder = m("0.45");
    GlFileLines w(setup, rulesOf("FENDU2"), store, state);
    w.PostAccountPairLines(fileRow("SDF", "6000", "2000"), fileEmployee("E1"), QStringLiteral("CC1"), {}, m("0.90"));   // not above 1.00
    w.PostAccountPairLines(fileRow("SDF", "6000", "2000"), fileEmployee("E1"), QStringLiteral("CC1"), {}, m("120.45"));
    w.PostAccountPairLines(fileRow("SDF", "6000", "2000"), fileEmployee("E2"), QStringLiteral("CC1"), {}, m("10.45"));
    // 0.90 + (120.45 - 0.45) + 10.45
    EXPECT_EQ(pairLines(store), "D|CC1|6000|||SDF|||1|0|Salaries|Item text|DSDF6000CC1|131.35|131.35|0.00\n"
                                "C|0000|2000|||SDF|||1|1|Nett payable|Item text|DSDF6000CC1|131.35|0.00|131.35\n");
    EXPECT_TRUE(state.sdfAdjusted);
    EXPECT_EQ(state.appendedLines, 2);
}

TEST(AccountPairLines, TheCostStatisticsOfAFundItem)
{
    const GlSetup setup = glFileSetup();
    LineStore store;
    GlFileState state;
    SummaryJournal stats(setup);
    GlFileLines w(setup, rulesOf("FENDU"), store, state, &stats);
    w.PostAccountPairLines(fileRow("CDAC", "6000", "2100"), fileEmployee("E1"), QStringLiteral("CC1"), {}, m("3"));
    std::string got;
    for (const SummaryLine& l : stats.lines())
        got += (l.group + QLatin1Char('|') + l.costCentre + QLatin1Char('|') + l.glLine + QLatin1Char('|') + l.sequence
                + QLatin1Char('|') + l.glCode + QLatin1Char('|') + l.amount.toString() + QLatin1Char('\n'))
                   .toStdString();
    // The credit account's SEQ is 10: its side counts against.
    EXPECT_EQ(got, "P|CC1|CST|1|6000|3.00\n"
                   "P|CC1|CDAC|4004|6000|3.00\n"
                   "B|CC1|CST|10|2100|-3.00\n"
                   "B|CC1|CDAC|7004|6000|-3.00\n");
}

TEST(CurrencyPairLines, EachGlIdsLines)
{
    struct Posting {
        GlFileRow row;
        GlFileEmployee e;
        const char* cc;
        const char* dept;
        const char* amount;
        const char* currency;
    };
    struct Case {
        const char* name;
        const char* glId;
        int detail;
        bool rates;
        std::vector<Posting> postings;
        std::string lines;
        QStringList errors;
    };
    const std::vector<Case> cases{
        {"into the bank's currency at the period's rate", "CALVERD", 0, true,
         {{fileRow("BASIC", "6000", "BANK"), fileEmployee("E1", "USD"), "CC1", "D1", "100", "USD"}},
         "D|CC1|6000|D1|USD|D1|E1|1.35|Salaries|C01||Centre one|135.00|0.00\n"
         "C||1010||USD|||1.35|Salaries|C01|||135.00|0.00\n",
         {}},
        {"without the rate: said, and unconverted", "CALVERD", 0, false,
         {{fileRow("BASIC", "6000", "2000"), fileEmployee("E1", "USD"), "CC1", "D1", "100", "USD"}},
         "D|CC1|6000|D1|USD|D1|E1|1|Salaries|C01||Centre one|100.00|0.00\n"
         "C||2000||USD|||1|Salaries|C01|||100.00|0.00\n",
         {"C01 Unable to locate exchange rate table!. Currency code : USD BANK Currency SGD Employee#E1"}},
        {"home and second currency on every line", "FARNEB", 0, true,
         {{fileRow("BASIC", "6000", "2000"), fileEmployee("E1"), "CC1", "D1", "100", "SGD"},
          {fileRow("BASIC", "6000", "2000"), fileEmployee("E2"), "CC1", "D1", "50", "SGD"}},
         "D|CC1|6000|K1|A1|SGD||0|Salaries|||Centre one|150.00|111.00\n"
         "C||2000||B1|SGD||0|Salaries||||150.00|111.00\n",
         {}},
        {"a third currency converted both ways, a missing rate said", "FARNEB", 0, true,
         {{fileRow("BASIC", "6000", "2000"), fileEmployee("E1", "MYR"), "CC1", "D1", "100", "MYR"}},
         "D|CC1|6000|K1|A1|MYR||0|Salaries|||Centre one|30.00|100.00\n"
         "C||2000||B1|MYR||0|Salaries||||30.00|100.00\n",
         {"C01 Unable to locate exchange rate table!. Currency code : MYR BANK Currency SGD Employee#E1",
          "C01 Unable to locate exchange rate table!. Currency code : MYR BANK Currency SGD Employee#E1"}},
        {"no employee on the lines, balance-sheet credits on 10000, the company's name", "BRIL", 0, true,
         {{fileRow("BASIC", "6000", "2000"), fileEmployee("E1"), "CC1", "D1", "-80", "SGD"}},
         "D|CC1|6000||SGD|||1|Salaries|C01|Company one|Centre one|80.00|0.00\n"
         "C|10000|2000||SGD|||1|Salaries|C01|Company one||80.00|0.00\n",
         {}},
        {"the summary report: by company and item, whoever the employee", "CURX", 2, true,
         {{fileRow("BASIC", "6000", "2000"), fileEmployee("E1"), "CC1", "D1", "100", "SGD"},
          {fileRow("BASIC", "6000", "2000"), fileEmployee("E2"), "CC9", "D2", "25", "SGD"}},
         "D|C01|6000|BASIC|SGD|BASIC||1|Salaries|C01|||125.00|0.00\n"
         "C|C01|2000|BASIC|SGD|BASIC||1|Salaries|C01|||125.00|0.00\n",
         {}},
        {"the pay item in CHAR2 with its own text; an item without one is said", "QAR-P", 0, true,
         {{fileRow("BASIC", "6000", "2000", "Basic pay"), fileEmployee("E1"), "CC1", "D1", "100", "SGD"},
          {fileRow("MEAL", "6000", "2000", ""), fileEmployee("E1"), "CC1", "D1", "5", "SGD"}},
         "D|CC1|6000||BASIC||E1|1|Basic pay|||Centre one|100.00|0.00\n"
         "C||2000||BASIC||E1|1|Basic pay||||100.00|0.00\n"
         "D|CC1|6000||MEAL||E1|1||||Centre one|5.00|0.00\n"
         "C||2000||MEAL||E1|1|||||5.00|0.00\n",
         {"Unable to locate DESCRIPTION. Code : MEAL", "Unable to locate DESCRIPTION. Code : MEAL"}},
    };
    const GlSetup setup = glFileSetup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineStore store;
        GlFileState state;
        GlFileLines w(setup, rulesOf(c.glId, c.detail), store, state);
        w.setBankSources({{QStringLiteral("C01"), QStringLiteral("SGD"), QStringLiteral("SGD"), QStringLiteral("1010")},
                          {QStringLiteral("C01"), QStringLiteral("USD"), QStringLiteral("SGD"), QStringLiteral("1010")}});
        if (c.rates) {
            w.setRate(QStringLiteral("USD"), QStringLiteral("SGD"), QStringLiteral("202604"), 1.35);
            w.setRate(QStringLiteral("SGD"), QStringLiteral("USD"), QStringLiteral("202604"), 0.74);
            w.setRate(QStringLiteral("MYR"), QStringLiteral("SGD"), QStringLiteral("202604"), 0.30);
        }
        for (const Posting& p : c.postings)
            w.PostCurrencyPairLines(p.row, p.e, QLatin1String(p.cc), QLatin1String(p.dept), m(p.amount), QLatin1String(p.currency));
        EXPECT_EQ(currencyLines(store), c.lines);
        EXPECT_EQ(store.errors(), c.errors);
    }
}

} // namespace

// The GLFILE drivers inside a run over hand-made pay records.
#include "journal/journal_run.h"
#include "support/db_fixture.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

namespace {

class GlFileRunTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        if (!db().tableExists(QStringLiteral("EMPMISC")))
            db().createTable(db::Catalogue::instance().get(QStringLiteral("EMPMISC")));
        test::addStandardGlSetup(db(), {QStringLiteral("TRANS")});
        sql("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, GL_IDENTIFIER) VALUES ('2026', 'TRANS', 'Transport', 'O', '')");
        sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('1010', 'Bank', 'B')");
        test::addJournalEmployee(db(), QStringLiteral("E1"), user, QStringLiteral("CC1"));
        test::addJournalEmployee(db(), QStringLiteral("E2"), user, QStringLiteral("CC2"));
        test::addPayRecord(db(), QStringLiteral("E1"), {{"BASIC", m("1000")}, {"NETT_WAGE", m("1100")}, {"BANKAMT", m("1100")}});
        test::addPayRecord(db(), QStringLiteral("E2"), {{"BASIC", m("500")}, {"NETT_WAGE", m("500")}, {"BANKAMT", m("500")}});
        test::addPayItem(db(), QStringLiteral("E1"), QStringLiteral("TRANS"), m("100"));
    }
    void sql(const char* text) { db::Query::run(db(), QString::fromLatin1(text)); }
    JournalResult run(const char* glId) { return test::runJournalAs(db(), QLatin1String(glId), user, prompt); }
    std::string stored(const char* columns, int moneyFrom)
    {
        std::string out;
        db::Query q(db(), QStringLiteral("SELECT %1 FROM GLCOST WHERE USERID = :U ORDER BY ID").arg(QLatin1String(columns)));
        q.bind(QStringLiteral("U"), user);
        for (q.open(); !q.eof(); q.next()) {
            QStringList f;
            for (int i = 0; i < q.columnCount(); ++i)
                f << (i >= moneyFrom ? q.value(i).asMoney().toString() : q.value(i).asString());
            out += f.join(QLatin1Char('|')).toStdString() + "\n";
        }
        return out;
    }
    const QString user = QStringLiteral("GLUSER");
    ui::ScriptedPrompt prompt;
};

TEST_P(GlFileRunTest, AccountPairsByClassificationOverTheCostCentres)
{
    sql("UPDATE COSTCTR SET PERCENT = 60 WHERE EMPCODE = 'E1'");
    sql("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES ('E1', '202604', 'CC2', 40)");
    sql("INSERT INTO GLFILE (ALLOW_DED_CODE, GROUP_CODE, DR_ACCOUNT, CR_ACCOUNT, DESCR) VALUES "
        "('BASIC', 'NONE', '6000', '2000', 'Basic'), ('TRANS', 'NONE', '6000', '2000', 'Transport')");
    const JournalResult r = run("U5R");
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored("DEBIT_CREDIT, COST_CENTRE, GLCODE, JDTNUM, LINE, DESCR, DEBIT, CREDIT", 6),
              "D|CC1|6000|1|0|Basic|600.00|0.00\n"
              "C|0000|2000|1|1|Basic|0.00|600.00\n"
              "D|CC2|6000|2|0|Basic|900.00|0.00\n"
              "C|0000|2000|2|1|Basic|0.00|900.00\n"
              "D|CC1|6000|3|0|Transport|60.00|0.00\n"
              "C|0000|2000|3|1|Transport|0.00|60.00\n"
              "D|CC2|6000|4|0|Transport|40.00|0.00\n"
              "C|0000|2000|4|1|Transport|0.00|40.00\n");
    EXPECT_TRUE(r.balanced());
    EXPECT_EQ(r.debit, m("1600.00"));
}

TEST_P(GlFileRunTest, CurrencyLinesInTheBanksCurrency)
{
    sql("UPDATE EMPLOYEE SET FCURR_CODE = 'USD' WHERE EMP_NO = 'E1'");
    sql("UPDATE EMPLOYEE SET FCURR_CODE = 'SGD' WHERE EMP_NO = 'E2'");
    sql("INSERT INTO GL_BANKSOURCE (COMPANY, BANKID, CURRENCY_CODE, GLCODE) VALUES ('C01', 'USD', 'SGD', '1010'), "
        "('C01', 'SGD', 'SGD', '1010')");
    sql("INSERT INTO EXRATE (CURR, EXCODE, PERIOD, EX_RATE) VALUES ('USD', 'SGD', '202604', 1.35)");
    sql("INSERT INTO GLFILE (ALLOW_DED_CODE, GROUP_CODE, DR_ACCOUNT, CR_ACCOUNT, DESCR) VALUES "
        "('BASIC', 'NONE', '6000', 'BANK', 'Basic'), ('TRANS', 'NONE', '6000', 'BANK', 'Transport')");
    const JournalResult r = run("CALVERD");
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored("DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR2, EMPCODE, COST_CENTRE_DESC, EX_RATE, AMOUNT", 7),
              "D|CC1|6000|USD|E1|C01|1.35|1485.00\n"
              "C||1010|USD||C01|1.35|1485.00\n"
              "D|CC2|6000|SGD|E2|C01|1|500.00\n"
              "C||1010|SGD||C01|1|500.00\n");
    EXPECT_TRUE(r.balanced());
}

// A GL ID of neither account pairs nor currency lines, with a CATEGORY
// option, posts each share on a placeholder line of its cost centre, item
// and category, which the account expansion turns into the item's GLFILE
// accounts; ZN's claims post their net and GST as account pairs.
TEST_P(GlFileRunTest, PlaceholderLinesOfTheOtherGlIdsAndZnsClaims)
{
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('1500', 'GST input', 'B')");
    sql("INSERT INTO GLFILE (ALLOW_DED_CODE, GROUP_CODE, DR_ACCOUNT, CR_ACCOUNT, DESCR) VALUES "
        "('BASIC', 'NONE', '6000', '2000', 'Basic'), ('TRANS', 'NONE', '6000', '2000', 'Transport'), "
        "('GST$', 'NONE', '1500', '2000', 'GST')");
    // E1's transport is a claim of 107.00 holding 7.00 GST.
    sql("UPDATE P_DTRXAW SET AMOUNT = 107 WHERE ALLW_DED_CODE = 'TRANS'");
    db::Query::run(db(), QStringLiteral("INSERT INTO MEDICAL (EMPCODE, ALLW_DED_CODE, COST_CENTRE, EMPLOYER_AMOUNT, GST_AMOUNT, "
                                        "PERIOD_TO_TRANSFER, CYCLE, CLAIM_APPROVED) VALUES ('E1', 'TRANS', 'P9', 107, 7, '202604', 'E', :A)"),
                   {{"A", true}});
    test::setGlOption(db(), "GL1", "CATEGORY", "CLS");
    const JournalResult placeholders = run("GCAT");
    EXPECT_TRUE(placeholders.errors.isEmpty()) << placeholders.errors.join(QLatin1Char('|')).toStdString();
    // Without a claim option the transport is an item like the others.
    EXPECT_EQ(stored("DEBIT_CREDIT, COST_CENTRE, GLCODE, DEBIT, CREDIT", 3),
              "D|CC1|6000|1000.00|0.00\n"
              "C||2000|0.00|1000.00\n"
              "D|CC1|6000|107.00|0.00\n"
              "C||2000|0.00|107.00\n"
              "D|CC2|6000|500.00|0.00\n"
              "C||2000|0.00|500.00\n");
    EXPECT_TRUE(placeholders.balanced());

    sql("UPDATE GLPARA SET CODE = 'GL1' WHERE CODE = 'GCAT'");
    const JournalResult zn = run("ZN");
    EXPECT_TRUE(zn.errors.isEmpty()) << zn.errors.join(QLatin1Char('|')).toStdString();
    // The claim's 100.00 on its own cost centre through the item's pair,
    // its 7.00 through the GST$ pair; the basic pay as placeholders.
    EXPECT_EQ(stored("DEBIT_CREDIT, COST_CENTRE, GLCODE, DEBIT, CREDIT", 3),
              "D|P9|6000|100.00|0.00\n"
              "C|0000|2000|0.00|100.00\n"
              "D|0000|1500|7.00|0.00\n"
              "C|0000|2000|0.00|7.00\n"
              "D|CC1|6000|1000.00|0.00\n"
              "C||2000|0.00|1000.00\n"
              "D|CC2|6000|500.00|0.00\n"
              "C||2000|0.00|500.00\n");
    EXPECT_TRUE(zn.balanced());
    EXPECT_EQ(zn.debit, m("1607"));
}

// A journal of DETAIL "YES" without a CATEGORY option books each employee's
// pay items by their GLFILE rows (the pay record's items, then his own) over
// his cost centres, every share a debit and a credit of the item's
// accounts; without DETAIL the same GL ID keeps its GL lines.
TEST_P(GlFileRunTest, DetailJournalBooksEveryItemOnItsGlFileAccounts)
{
    sql("UPDATE COSTCTR SET PERCENT = 60 WHERE EMPCODE = 'E1'");
    sql("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES ('E1', '202604', 'CC2', 40)");
    sql("INSERT INTO GLFILE (ALLOW_DED_CODE, GROUP_CODE, DR_ACCOUNT, CR_ACCOUNT, DESCR) VALUES "
        "('BASIC', 'NONE', '6000', '2000', 'Basic'), ('TRANS', 'NONE', '6100', '2000', 'Transport')");
    test::setGlOption(db(), "GL1", "DETAIL", "YES");
    const JournalResult detail = run("GDET");
    EXPECT_TRUE(detail.errors.isEmpty()) << detail.errors.join(QLatin1Char('|')).toStdString();
    // E1's 60/40 shares and E2's whole basic pay on CC2, each share a pair.
    EXPECT_EQ(stored("DEBIT_CREDIT, COST_CENTRE, GLCODE, DEBIT, CREDIT", 3),
              "D|CC1|6000|600.00|0.00\n"
              "C||2000|0.00|600.00\n"
              "D|CC1|6100|60.00|0.00\n"
              "C||2000|0.00|60.00\n"
              "D|CC2|6000|900.00|0.00\n"
              "C||2000|0.00|900.00\n"
              "D|CC2|6100|40.00|0.00\n"
              "C||2000|0.00|40.00\n");
    EXPECT_TRUE(detail.balanced());
    EXPECT_EQ(detail.debit, m("1600.00"));

    sql("DELETE FROM GLPARA WHERE [KEY] = 'DETAIL'");
    const JournalResult lines = run("GDET");
    EXPECT_EQ(stored("DEBIT_CREDIT, COST_CENTRE, GLCODE, GLLINE, DEBIT, CREDIT", 4),
              "C||2000|NETT|0.00|1600.00\n"
              "D|CC1|6000|SAL|660.00|0.00\n"
              "D|CC2|6000|SAL|940.00|0.00\n");
    EXPECT_TRUE(lines.balanced());
}

// After each employee the run names the driver that posted him.
TEST_P(GlFileRunTest, ProgressNamesTheDriverOfEachEmployee)
{
    sql("INSERT INTO GLFILE (ALLOW_DED_CODE, GROUP_CODE, DR_ACCOUNT, CR_ACCOUNT, DESCR) VALUES "
        "('BASIC', 'NONE', '6000', '2000', 'Basic')");
    for (const auto& [glId, text] : {std::pair{"U5R", "Process GLFile1 Employee #E2"}, std::pair{"BRIL", "Process GLFile Employee #E2"},
                                     std::pair{"GT", "Process Employee: E2"}}) {
        test::setGlOption(db(), glId, "ID", glId);
        test::setGlOption(db(), glId, "NSDF", "YES");
        JournalDialogChoices c;
        c.glId = QLatin1String(glId);
        c.period = QStringLiteral("202604");
        common::UserContext u;
        u.userId = user;
        ui::CountingProgress progress;
        RunPayPeriodJournal(MakeJournalRunContext(db(), c, u), prompt, progress);
        EXPECT_EQ(progress.text(), QLatin1String(text)) << glId;
    }
}

VELTO_DB_TEST_SUITE(GlFileRunTest);

} // namespace
