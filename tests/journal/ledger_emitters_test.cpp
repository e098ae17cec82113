// The customers' ledger emitters over a chart, lines and codes of the
// company database, on both engines.

#include "journal/gl_setup.h"
#include "journal/journal_run.h"
#include "journal/ledger_emitters.h"
#include "journal/line_store.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace velto::journal {
namespace {

using velto::test::m;

class LedgerEmittersTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        for (const char* s : {
                 "INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC], HEADER, CONTROL, ITEMTEXT, WAGETYPE, TAXCODE, TAX_CODE) VALUES "
                 "('D', 'SAL', 'Salaries', 'Staff cost', '', '', 'W100', 'ZR', 'T1'), "
                 "('D', 'OT', 'Overtime', '', 'Y', 'OT pay ', '', '', ''), "
                 "('C', 'EGIRO', 'End giro', '', '', '', '', '', ''), ('C', 'MGIRO', 'Mid giro', '', '', '', '', '', ''), "
                 "('C', 'BANK', 'Bank', '', '', '', '', '', ''), ('C', 'CASH', 'Cash', '', '', '', '', '', ''), "
                 "('C', 'CHEQ', 'Cheques', '', '', '', '', '', ''), ('C', 'NETT', 'Nett pay', '', 'Z', '', '', '', '')",
                 "INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE, PROFIT_CENTER, COST_CENTRE) VALUES "
                 "('D', 'NONE', 'SAL', '6000', '', ''), ('D', 'NA', 'SAL', '6000', 'NA', ''), ('D', 'HC', 'SAL', '6000', '', 'HQ9')",
                 "INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE, CONTROL, TAX_CODE, PROFIT_CENTER, SEQ) VALUES "
                 "('6000', 'Salaries', 'P', '', 'SR', 'PC1', 7), ('2000', 'Nett payable', 'B', '', '', '', 3), "
                 "('2100', 'Employee payable', 'B', 'Y', '', 'PB', 4)",
                 "INSERT INTO CODE (CATEGORY, CODE, [DESC], MAPCODE) VALUES ('CST', 'CC1', 'Head office', 'HO'), "
                 "('COM', 'C01', 'Company', 'SGP'), ('DEP', 'D9', 'Finance', 'F9')",
                 "INSERT INTO CTRSETUP (CODE, COSTCTR) VALUES ('CC2', 'K200')"})
            db::Query::run(db(), QString::fromLatin1(s));
        setup = GlSetup(db(), 2026);
    }
    LedgerEmitters emitters(LedgerEmitterVariants::Emitter emitter,
                            LedgerEmitterVariants::MonthLedger kind = LedgerEmitterVariants::MonthLedger::Other,
                            bool trial = false, const QString& para2 = {})
    {
        LedgerEmitters::Rules r;
        r.trialBalance = trial;
        r.para2 = para2;
        r.period = QStringLiteral("202604");
        r.variants.emitter = emitter;
        r.variants.monthLedger = kind;
        return LedgerEmitters(r, setup, store);
    }
    LedgerPosting posting(const char* side, const char* line, const char* account, const char* cc, const char* amount,
                          const char* category = "NONE") const
    {
        LedgerPosting p;
        p.side = QLatin1String(side);
        p.line = setup.line(p.side, QLatin1String(line));
        p.header = setup.header(p.side, QLatin1String(category), QLatin1String(line));
        p.account = QLatin1String(account);
        p.costCentre = QLatin1String(cc);
        p.allocCostCentre = QLatin1String(cc);
        p.department = QStringLiteral("D9");
        p.amount = m(amount);
        p.payItem = QStringLiteral("BASIC");
        return p;
    }
    static LedgerEmployee employee(const char* code)
    {
        LedgerEmployee e;
        e.empCode = QLatin1String(code);
        e.name = QStringLiteral("Name of ") + e.empCode;
        e.companyCode = QStringLiteral("C01");
        e.departmentCode = QStringLiteral("D9");
        e.categoryCode = QStringLiteral("K1");
        return e;
    }
    // side|cost centre|account|CHAR1|CHAR2|GLLINE|DEPARTMENT|AMOUNT|GLDESC|DESCR|CST_DESC|EMPCODE|HEADER|ITEMTEXT|COMPANY|TAXCODE
    QStringList lines() const
    {
        QStringList out;
        for (const JournalLine& l : store.lines())
            out << QStringList{l.side(), l.costCentre(), l.account(), l.key.char1, l.key.char2, l.glLine(), l.key.department,
                               l.amount.toString(4), l.description, l.detail, l.costCentreDesc, l.empCode, l.header,
                               l.itemText, l.company, l.taxCode}
                       .join(QLatin1Char('|'));
        return out;
    }
    // side|account|cost centre|DEPARTMENT|GLLINE|CHAR1|CHAR2|COMPANY|TAXCODE|GLDESC|CST_DESC|EMPCODE|AMOUNT
    static QStringList secondRows(const LedgerEmitters& le)
    {
        QStringList out;
        for (const SecondJournalRow& r : le.secondJournal())
            out << QStringList{r.side, r.account, r.costCentre, r.department, r.glLine, r.char1, r.char2, r.company, r.taxCode,
                               r.description, r.costCentreDesc, r.empCode, r.amount.toString(4)}
                       .join(QLatin1Char('|'));
        return out;
    }

    GlSetup setup;
    LineStore store;
};

// The month ledger of the cost-report customer: bank, cheque and cash lines
// are posted elsewhere, giro lines never merge, the others merge by key
// with the month before the header and the centre's name.
TEST_P(LedgerEmittersTest, MonthLedgerMergesByKeyAndKeepsGiroLinesApart)
{
    using ML = LedgerEmitterVariants::MonthLedger;
    LedgerEmitters le = emitters(LedgerEmitterVariants::Emitter::MonthLedger, ML::CostReport);
    le.postMonthLedgerLine(employee("E1"), posting("D", "SAL", "6000", "CC1", "1000.00"));
    le.postMonthLedgerLine(employee("E2"), posting("D", "SAL", "6000", "CC1", "500.25"));
    le.postMonthLedgerLine(employee("E1"), posting("D", "SAL", "6000", "CC2", "0.00"));
    le.postMonthLedgerLine(employee("E1"), posting("C", "CASH", "2000", "CC1", "800.00"));
    le.postMonthLedgerLine(employee("E1"), posting("C", "CHEQ", "2000", "CC1", "800.00"));
    le.postMonthLedgerLine(employee("E1"), posting("C", "EGIRO", "2000", "CC1", "1000.00"));
    le.postMonthLedgerLine(employee("E2"), posting("C", "EGIRO", "2000", "CC1", "500.25"));
    le.postMonthLedgerLine(employee("E2"), posting("C", "MGIRO", "2000", "CC2", "20.00"));
    EXPECT_EQ(lines(), (QStringList{
                           "D|CC1|6000|||SAL||1500.2500|Apr 26 Staff cost - Head office|Apr 26 Salary|Head office||Staff cost|Salaries||",
                           "C||2000|||EGIRO||1000.0000|Apr 26 Giro _ End mth|Apr 26 Salary||||End giro||",
                           "C||2000|||EGIRO||500.2500|Apr 26 Giro _ End mth|Apr 26 Salary||||End giro||",
                           "C||2000|||MGIRO||20.0000|Apr 26 Giro _ Mid mth|Apr 26 Salary||||Mid giro||"}));
    EXPECT_TRUE(le.secondJournal().empty());
    EXPECT_TRUE(store.errors().isEmpty()) << store.errors().join(QLatin1Char('|')).toStdString();
}

// The category customer keeps every posting apart; the category cost rows
// of the second journal merge by side, centre, category, account and line;
// the end-of-month giro is no cost row, the bank line only one.
TEST_P(LedgerEmittersTest, CategoryLedgerKeepsPostingsApartWithCategoryCostRows)
{
    using ML = LedgerEmitterVariants::MonthLedger;
    LedgerEmitters le = emitters(LedgerEmitterVariants::Emitter::MonthLedger, ML::CategoryCost);
    le.postMonthLedgerLine(employee("E1"), posting("D", "SAL", "6000", "CC1", "1000.00"));
    le.postMonthLedgerLine(employee("E2"), posting("D", "SAL", "6000", "CC1", "500.00"));
    le.postMonthLedgerLine(employee("E1"), posting("C", "EGIRO", "2000", "CC1", "1000.00"));
    le.postMonthLedgerLine(employee("E2"), posting("C", "BANK", "2000", "CC1", "500.00"));
    EXPECT_EQ(lines(), (QStringList{
                           "D|CC1|6000||Head office|SAL|D9|1000.0000|Apr 26 Staff cost - Head office|Apr 26 Salary|Head office|E1|Staff cost|Salaries||",
                           "D|CC1|6000||Head office|SAL|D9|500.0000|Apr 26 Staff cost - Head office|Apr 26 Salary|Head office|E2|Staff cost|Salaries||",
                           "C||2000|||EGIRO||1000.0000|Apr 26 Giro _ End mth|Apr 26 Salary||||End giro||"}));
    EXPECT_EQ(secondRows(le), (QStringList{"D|6000|CC1|K1|SAL|||||Salaries|Head office||1500.0000",
                                           "C|2000|CC1|K1|BANK|||||Bank|Head office||500.0000"}));
}

// Cheque payments: one ledger line for the employee's cheques (the text is
// not part of the key, the later cheque's stays), apart on a control
// account or in the trial listing; a zero amount reads no cheque at all.
TEST_P(LedgerEmittersTest, ChequePaymentsShareTheirLedgerLineUnlessKeptApart)
{
    using ML = LedgerEmitterVariants::MonthLedger;
    const std::vector<ChequePayment> cheques{{QStringLiteral("004512"), QString(), m("1200.00")},
                                             {QStringLiteral("004513"), QStringLiteral("Arrears"), m("800.00")}};
    int reads = 0;
    auto read = [&] {
        ++reads;
        return cheques;
    };
    const struct {
        const char* account;
        bool trial;
        bool terminated;
        QStringList lines;
    } cases[] = {
        {"2000", false, false, {"C||2000|||CHEQ||2000.0000|Apr 26 Arrears_004513|Apr 26 Salary||||Cheques||"}},
        {"2000", false, true, {"C||2000|||CHEQ||2000.0000|Apr 26 Resignee_Paid out - UOB 004513|Apr 26 Salary||||Cheques||"}},
        {"2100", false, false,
         {"C||2100|||CHEQ||1200.0000|Apr 26 Paid out - UOB 004512|Apr 26 Salary||||Cheques||",
          "C||2100|||CHEQ||800.0000|Apr 26 Arrears_004513|Apr 26 Salary||||Cheques||"}},
        {"2000", true, false,
         {"C||2000|||CHEQ||1200.0000|Apr 26 Paid out - UOB 004512|Apr 26 Salary||E1||Cheques||",
          "C||2000|||CHEQ||800.0000|Apr 26 Arrears_004513|Apr 26 Salary||E1||Cheques||"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + (c.trial ? " trial" : ""));
        store = LineStore();
        LedgerEmitters le = emitters(LedgerEmitterVariants::Emitter::MonthLedger, ML::Other, c.trial);
        LedgerEmployee e = employee("E1");
        e.terminated = c.terminated;
        le.postMonthLedgerLine(e, posting("C", "CHEQ", c.account, "", "2000.00"), read);
        EXPECT_EQ(lines(), c.lines);
    }
    reads = 0;
    store = LineStore();
    LedgerEmitters le = emitters(LedgerEmitterVariants::Emitter::MonthLedger);
    le.postMonthLedgerLine(employee("E1"), posting("C", "CHEQ", "2000", "", "0.00"), read);
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(store.lines().empty());
}

// Company and tax-code lines: each posting rounded before it is added, the
// GL line's tax code before the account's, the account's sequence as
// EMPCODE; every posting copied unrounded into the second journal with the
// line's wage type.
TEST_P(LedgerEmittersTest, CompanyTaxLinesMergeRoundedAndCopyEveryPosting)
{
    LedgerEmitters le = emitters(LedgerEmitterVariants::Emitter::CompanyTax);
    LedgerPosting cpf = posting("D", "SAL", "6000", "CC1", "-15.50");
    cpf.payItem = QStringLiteral("CPFEMPEE");
    for (const LedgerPosting& p : {posting("D", "SAL", "6000", "CC1", "100.005"), posting("D", "SAL", "6000", "CC1", "200.004"), cpf}) {
        le.postCompanyTaxLine(employee("E1"), p);
        le.copyCompanyTaxLine(employee("E1"), p);
    }
    LedgerEmployee stranger = employee("E3");
    stranger.companyCode = QStringLiteral("C99");
    le.postCompanyTaxLine(stranger, posting("C", "NETT", "2000", "", "50.00"));
    EXPECT_EQ(lines(), (QStringList{"D|CC1|6000||PC1|SAL||315.5100|202604 Salaries||CC1-Head office|7|||SGP|ZR",
                                    "C||2000|||NETT||50.0000|202604 Nett pay|||3||||"}));
    EXPECT_EQ(secondRows(le), (QStringList{"D|6000|CC1||SAL|W100|PC1|SGP|ZR|Salaries|CC1-Head office|E1|100.0050",
                                           "D|6000|CC1||SAL|W100|PC1|SGP|ZR|Salaries|CC1-Head office|E1|200.0040",
                                           "D|6000|CC1||SAL|W100|PC1|SGP|ZR|Salaries|CC1-Head office|E1|15.5000"}));
    EXPECT_EQ(store.errors(), QStringList{QStringLiteral("Unable to locate CompanyID# employee#E3")});

    // The trial listing: every posting its own line, the employee's name in CHAR2.
    store = LineStore();
    LedgerEmitters trial = emitters(LedgerEmitterVariants::Emitter::CompanyTax, {}, true);
    trial.postCompanyTaxLine(employee("E1"), posting("D", "SAL", "6000", "CC1", "10.00"));
    trial.postCompanyTaxLine(employee("E1"), posting("D", "SAL", "6000", "CC1", "10.00"));
    EXPECT_EQ(lines(), (QStringList(2, QStringLiteral("D|CC1|6000||Name of E1|SAL||10.0000|202604 Salaries||"
                                                      "CC1-Head office|E1|||SGP|ZR"))));
}

// Profit-centre lines: the department's map code as CHAR1, a balance-sheet
// line takes its account's profit centre (and is logged without one), the
// header's "NA" leaves the codes out, its cost centre replaces the
// posting's; the texts carry the first of the month.
TEST_P(LedgerEmittersTest, ProfitCentreLinesByAccountTypeAndHeader)
{
    db::Query::run(db(), QStringLiteral("UPDATE GLCODE SET PROFIT_CENTER = '' WHERE GLCODE = '2000'"));
    setup = GlSetup(db(), 2026);
    LedgerEmitters le = emitters(LedgerEmitterVariants::Emitter::ProfitCentre);
    LedgerEmployee e = employee("E1");
    e.alias = QStringLiteral("Ali");
    le.postProfitCentreLine(e, posting("D", "SAL", "6000", "CC1", "100.004"));
    le.postProfitCentreLine(e, posting("D", "SAL", "6000", "CC1", "0.004"));
    le.postProfitCentreLine(e, posting("D", "SAL", "6000", "CC1", "40.00", "NA"));
    le.postProfitCentreLine(e, posting("D", "SAL", "6000", "CC1", "10.00", "HC"));
    LedgerEmployee noMap = employee("E2");
    noMap.departmentCode = QStringLiteral("D7");
    le.postProfitCentreLine(noMap, posting("D", "SAL", "6000", "CC2", "5.00"));
    le.postProfitCentreLine(e, posting("C", "EGIRO", "2000", "CC1", "155.00"));
    e.miscChar10 = QStringLiteral("IO77");
    le.postProfitCentreLine(e, posting("C", "NETT", "2100", "", "20.00"));
    le.postProfitCentreLine(e, posting("D", "OT", "6000", "CC1", "30.00"));
    EXPECT_EQ(lines(), (QStringList{
                           "D|CC1|6000|F9||SAL||100.0000|CC1- D9 - Salaries-Apr 2026|Payroll Apr 26|CC1-Head office|7|26.04.2026||SGP|T1",
                           "D|CC1|6000|||SAL||40.0000|Salaries-Apr 2026|Payroll Apr 26|CC1-Head office|7|26.04.2026||SGP|T1",
                           "D|HQ9|6000|F9||SAL||10.0000|HQ9- D9 - Salaries-Apr 2026|Payroll Apr 26||7|26.04.2026||SGP|T1",
                           "D|K200|6000|||SAL||5.0000|K200- D7 - Salaries-Apr 2026|Payroll Apr 26||7|26.04.2026||SGP|T1",
                           "C||2000|F9||EGIRO||155.0000|End giro-Ali-Apr 2026|Payroll Apr 26||3|26.04.2026||SGP|",
                           "C||2100|F9|PB|NETT||20.0000|Nett pay-Ali-Apr 2026|Payroll Apr 26||4|26.04.2026||SGP|",
                           "D|CC1|6000|IO77||OT||30.0000|Overtime-Ali-Apr 2026|Payroll Apr 26|CC1-Head office|7|26.04.2026||SGP|SR"}));
    EXPECT_EQ(store.errors(), (QStringList{QStringLiteral("Invalid I/O code. Blank Department Mapcode. Employee# E2"),
                                           QStringLiteral("Blank Profit Center Code. GLcode# 2000")}));
}

// The entity ledger: merged by its six-column key unless PARA2 is
// "DETAILED" (then every posting with its line, employee and header); the
// account's number before its name; a balance-sheet account without
// control loses its cost centre; the employee's CPF is positive.
TEST_P(LedgerEmittersTest, EntityLedgerMergesUnlessDetailed)
{
    for (const char* para2 : {"", "DETAILED"}) {
        SCOPED_TRACE(para2);
        store = LineStore();
        LedgerEmitters le = emitters(LedgerEmitterVariants::Emitter::None, {}, false, QLatin1String(para2));
        LedgerPosting cpf = posting("C", "NETT", "2000", "CC1", "-12.00");
        cpf.payItem = QStringLiteral("CPFEMPEE");
        le.postEntityAccountLine(employee("E1"), posting("D", "SAL", "6000", "CC2", "100.00"));
        le.postEntityAccountLine(employee("E2"), posting("D", "SAL", "6000", "CC2", "50.00"));
        le.postEntityAccountLine(employee("E1"), cpf);
        if (QLatin1String(para2).isEmpty())
            EXPECT_EQ(lines(), (QStringList{"D|K200|6000|||||150.0000|6000-Salaries|Salaries||||||",
                                            "C||2000|||||12.0000|2000-Nett payable|Nett pay||||||"}));
        else
            EXPECT_EQ(lines(), (QStringList{"D|K200|6000|||SAL||100.0000|6000-Salaries|Salaries||E1|Staff cost|||",
                                            "D|K200|6000|||SAL||50.0000|6000-Salaries|Salaries||E2|Staff cost|||",
                                            "C||2000|||NETT||12.0000|2000-Nett payable|Nett pay||E1||||"}));
    }
}

// The cost report's column of the pay item gets the amount, under the
// report cost centre's account-side code and its name.
TEST_P(LedgerEmittersTest, CostReportAmountGoesToThePayItemsColumn)
{
    struct Recorder : CostReportColumns {
        QStringList added;
        void add(const QString& costCentre, const QString& description, const QString& column, Money amount) override
        {
            added << QStringList{costCentre, description, column, amount.toString()}.join(QLatin1Char('|'));
        }
    } report;
    db::Query::run(db(), QStringLiteral("INSERT INTO CTRSETUP (CODE, COSTCTR) VALUES ('CC1', '')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CST', 'CC2', 'Branch')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO EXCELMAP (PAYITEM, FIELDNAME) VALUES ('BASIC', 'FIELD_NO3')"));
    setup = GlSetup(db(), 2026);
    LedgerEmitterVariants v;
    v.emitter = LedgerEmitterVariants::Emitter::MonthLedger;
    v.monthLedger = LedgerEmitterVariants::MonthLedger::CostReport;
    LedgerEmitters le(LedgerEmitters::RulesOf(db(), false, {}, QStringLiteral("202604"), v), setup, store);
    le.postCostReportAmount(posting("D", "SAL", "6000", "CC1", "100.00"), &report);
    le.postCostReportAmount(posting("D", "SAL", "6000", "CC2", "40.00"), &report);
    LedgerPosting unmapped = posting("D", "SAL", "6000", "CC1", "7.00");
    unmapped.payItem = QStringLiteral("MEAL");
    le.postCostReportAmount(unmapped, &report);
    le.postCostReportAmount(posting("D", "SAL", "6000", "CC1", "9.00"), nullptr);
    EXPECT_EQ(report.added, (QStringList{"CC1|Head office|FIELD_NO3|100.00", "K200|Branch|FIELD_NO3|40.00"}));
}

VELTO_DB_TEST_SUITE(LedgerEmittersTest);

} // namespace
} // namespace velto::journal
