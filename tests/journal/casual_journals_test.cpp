// The casual labour's journals and the vessel cost journal over hand-made
// pay records, casual rows and vessel rows: every line of the journal to
// the cent, its texts, its totals, and what a preview leaves alone.

#include "journal/journals/dialog_journals.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

QString cjt(const char* t) { return QString::fromLatin1(t); }

class CasualJournalFixture : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        for (const char* name : {"GLCSTCODE", "VESSEL_COST"})
            if (!db().tableExists(cjt(name)))
                db().createTable(db::Catalogue::instance().get(cjt(name)));
    }

    void run(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), sql, params);
    }

    void code(const char* category, const char* code, const char* desc, const char* map = "", const char* claim = "")
    {
        run(cjt("INSERT INTO CODE (CATEGORY, CODE, [DESC], MAPCODE, N1CLAIM) VALUES (:CAT, :C, :D, :M, :N)"),
            {{"CAT", cjt(category)}, {"C", cjt(code)}, {"D", cjt(desc)}, {"M", cjt(map)}, {"N", cjt(claim)}});
    }

    void account(const char* gl, const char* desc, const char* type)
    {
        run(cjt("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, :D, :T)"),
            {{"G", cjt(gl)}, {"D", cjt(desc)}, {"T", cjt(type)}});
    }

    // A pay code's GL line on a side, with its accounts by category.
    void payCodeLine(const char* side, const char* payCode, const char* line, const char* text,
                     std::initializer_list<std::pair<const char*, const char*>> accounts)
    {
        if (payCode[0])
            run(cjt("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES (:S, :L, :I)"),
                {{"S", cjt(side)}, {"L", cjt(line)}, {"I", cjt(payCode)}});
        run(cjt("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES (:S, :L, :D)"),
            {{"S", cjt(side)}, {"L", cjt(line)}, {"D", cjt(text)}});
        for (const auto& [category, gl] : accounts)
            run(cjt("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES (:S, :C, :L, :G)"),
                {{"S", cjt(side)}, {"C", cjt(category)}, {"L", cjt(line)}, {"G", cjt(gl)}});
    }

    JournalResult journal(const char* glId, int reportType, bool preview = true, int selectPeriod = kEndMonth,
                          const char* category = "")
    {
        JournalDialogChoices c;
        c.glId = cjt(glId);
        c.period = cjt("202604");
        c.reportType = reportType;
        c.selectPeriod = selectPeriod;
        c.startedByPreview = preview;
        c.category = cjt(category);
        common::UserContext u;
        u.userId = cjt("GLUSER");
        ui::CountingProgress progress;
        return RunDialogJournal(MakeJournalRunContext(db(), c, u), prompt, progress);
    }

    // The user's lines as "side|cost centre|account|CHAR1|GL line|department|amount".
    static QStringList listing(const JournalResult& r)
    {
        QStringList out;
        for (const JournalLine& l : r.lines)
            out << QStringList{l.side(), l.costCentre(), l.account(), l.key.char1, l.glLine(), l.key.department,
                               l.amount.toString(2)}.join(QLatin1Char('|'));
        return out;
    }

    // GLDESC, DESCR and CST_DESC of the user's line of a side, account and GL line.
    QStringList texts(const char* side, const char* account, const char* glLine, const char* costCentre)
    {
        db::Query q(db(), cjt("SELECT GLDESC, DESCR, CST_DESC FROM GLCOST WHERE USERID = 'GLUSER' AND DEBIT_CREDIT = :S "
                             "AND GLCODE = :G AND GLLINE = :L AND COST_CENTRE = :C"));
        q.bind(cjt("S"), cjt(side)).bind(cjt("G"), cjt(account)).bind(cjt("L"), cjt(glLine)).bind(cjt("C"), cjt(costCentre));
        q.open();
        if (q.eof())
            return {};
        return {q.value(0).asString(), q.value(1).asString(), q.value(2).asString()};
    }

    QStringList costCentres(const char* emp)
    {
        QStringList out;
        db::Query q(db(), cjt("SELECT COST_CENTRE, PERCENT, MAN_DAYS FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = '202604' "
                             "ORDER BY COST_CENTRE"));
        q.bind(cjt("E"), cjt(emp));
        for (q.open(); !q.eof(); q.next())
            out << q.value(0).asString() + QLatin1Char(' ') + q.value(1).asMoney().toString(2) + QLatin1Char(' ')
                       + q.value(2).asMoney().toString(2);
        return out;
    }

    ui::ScriptedPrompt prompt;
};

// The casual pay journal of GL ID GEL (its second report type).
class CasualPayJournalTest : public CasualJournalFixture {
protected:
    void SetUp() override
    {
        CasualJournalFixture::SetUp();
        test::setGlOption(db(), cjt("GEL"), cjt("ID"), cjt("STD"));
        test::addJournalEmployee(db(), cjt("E1"), cjt("GLUSER"), cjt("CC1"));
        code("DEP", "D1", "Kitchen");
        code("DEP", "D2", "Hall");
        for (const auto& [gl, desc, type] : {std::tuple{"6001", "Wages kitchen", "P"}, std::tuple{"6002", "Wages hall", "P"},
                                             std::tuple{"6100", "Employer CPF", "P"}, std::tuple{"6200", "SDL", "P"},
                                             std::tuple{"2000", "Nett payable", "B"}, std::tuple{"2010", "Cheques payable", "B"},
                                             std::tuple{"2100", "CPF payable", "B"}, std::tuple{"2200", "SDL payable", "B"},
                                             std::tuple{"9000", "Paid hours", "P"}, std::tuple{"9010", "Hours control", "B"}})
            account(gl, desc, type);
        payCodeLine("D", "BASIC", "BAS", "Basic", {{"D1", "6001"}, {"D2", "6002"}});
        // The other pay codes on one account whatever the department (and
        // on category CST, which an empty department looks up).
        for (const auto& [side, payCode, line, text, gl] :
             {std::tuple{"C", "NETT_WAGE", "NET", "Nett wages", "2000"}, std::tuple{"C", "NETT_CHEQ", "CHQ", "Cheques", "2010"},
              std::tuple{"D", "CPFEMPER", "CPFD", "CPF expense", "6100"}, std::tuple{"D", "SDF", "SDFD", "SDL expense", "6200"},
              std::tuple{"C", "TOTAL_CPF", "CPFC", "CPF due", "2100"}, std::tuple{"C", "SDF", "SDFC", "SDL due", "2200"}})
            payCodeLine(side, payCode, line, text, {{"D1", gl}, {"D2", gl}, {"CST", gl}});
        // The paid hours' GL line, on the accounts of category NONE.
        payCodeLine("D", "", "HOUR", "hours", {{"NONE", "9000"}});
        payCodeLine("C", "", "HOUR", "hours", {{"NONE", "9010"}});
        // 25 + 5 hours in the kitchen, 10 in the hall; the kitchen's rows add
        // up, the hall, read last, is the department of the employer lines.
        casual("E1", "D1", "25", "250.00");
        casual("E1", "D1", "5", "50.00");
        casual("E1", "D2", "10", "100.00");
        test::addPayRecord(db(), cjt("E1"), {{cjt("BASIC"), m("400.00")}, {cjt("CPFEMPER"), m("68.00")},
                                            {cjt("TOTAL_CPF"), m("148.00")}, {cjt("SDF"), m("2.00")}, {cjt("BANKAMT"), m("320.00")}});
    }

    void casual(const char* emp, const char* dept, const char* hours, const char* amount)
    {
        run(cjt("INSERT INTO CASUAL (EMPCODE, PERIOD, CYCLE, DEPARTMENT_CODE, [HOUR], AMOUNT) VALUES (:E, '202604', 'E', :D, :H, :A)"),
            {{"E", cjt(emp)}, {"D", cjt(dept)}, {"H", m(hours).toDouble()}, {"A", m(amount)}});
    }
};

TEST_P(CasualPayJournalTest, BasicPayByTheDepartmentsOfTheCasualRowsAndTheEmployerCostsOnTheLastOne)
{
    const JournalResult r = journal("GEL", 1);
    EXPECT_EQ(listing(r), (QStringList{cjt("C||2000|1000|NETT||320.00"), cjt("C||2100|1000|CPF||148.00"),
                                       cjt("C||2200|1000|SDF||2.00"), cjt("C||9010|7000|HOUR||40.00"),
                                       cjt("D|D1|6001|1000|BASIC||300.00"), cjt("D|D1|9000|7000|HOUR||30.00"),
                                       cjt("D|D2|6002|1000|BASIC||100.00"), cjt("D|D2|6100|1000|CPFEMPER||68.00"),
                                       cjt("D|D2|6200|1000|SDF||2.00"), cjt("D|D2|9000|7000|HOUR||10.00")}));
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1String(" | ")).toStdString();
    // The pay of 470.00 and the 40 hours on both sides.
    EXPECT_EQ(r.debit, m("510.00"));
    EXPECT_TRUE(r.balanced());
    // The department's texts; a balance-sheet credit its short one.
    EXPECT_EQ(texts("D", "6001", "BASIC", "D1"), (QStringList{QString(), cjt("BASIC SALARIES D1 Kitchen Pay Run"), QString()}));
    EXPECT_EQ(texts("D", "6100", "CPFEMPER", "D2"),
              (QStringList{cjt("CPF expense_E_1000"), cjt("EMPLOYER CPF D2 Hall Pay Run"), QString()}));
    EXPECT_EQ(texts("C", "2000", "NETT", ""), (QStringList{cjt("Nett wages_E_1000"), cjt("NETT WAGES Pay Run"), QString()}));
    EXPECT_EQ(texts("C", "2200", "SDF", ""), (QStringList{cjt("SDL due_E_1000"), cjt("SDL  Pay Run"), QString()}));
    // A preview leaves the employee's cost centres; an export makes them his
    // casual hours by department, 30 and 10 hours at 75 and 25 %.
    EXPECT_EQ(costCentres("E1"), QStringList{cjt("CC1 100.00 0.00")});
    const JournalResult exported = journal("GEL", 1, false);
    EXPECT_EQ(listing(exported), listing(r));
    EXPECT_EQ(costCentres("E1"), (QStringList{cjt("D1 75.00 30.00"), cjt("D2 25.00 10.00")}));
}

TEST_P(CasualPayJournalTest, ARecordWithoutCasualRowsAndTheSdfCentsOfAllPayRuns)
{
    test::addJournalEmployee(db(), cjt("E2"), cjt("GLUSER"), cjt("CC1"));
    test::addPayRecord(db(), cjt("E2"), {{cjt("BASIC"), m("200.00")}, {cjt("CPFEMPER"), m("34.00")}, {cjt("TOTAL_CPF"), m("74.00")},
                                        {cjt("SDF"), m("3.45")}, {cjt("CHEQAMT"), m("100.00")}, {cjt("CASHAMT"), m("60.00")}});
    struct Case {
        const char* what;
        int selectPeriod;
        QStringList sdf;   // the SDF lines
    };
    const Case cases[] = {
        {"the end of month keeps the cents", kEndMonth,
         {cjt("C||2200|1000|SDF||5.45"), cjt("D||6200|1000|SDF||3.45"), cjt("D|D2|6200|1000|SDF||2.00")}},
        // 2.00 + 3.45: the 0.45 comes off the first SDF line of each side.
        {"all pay runs give them up", kAllPayRuns,
         {cjt("C||2200|1000|SDF||5.00"), cjt("D||6200|1000|SDF||3.45"), cjt("D|D2|6200|1000|SDF||1.55")}},
    };
    for (const Case& c : cases) {
        const JournalResult r = journal("GEL", 1, true, c.selectPeriod);
        QStringList sdf;
        for (const QString& l : listing(r))
            if (l.contains(QLatin1String("|SDF|")))
                sdf << l;
        EXPECT_EQ(sdf, c.sdf) << c.what;
        // E2's basic pay, which no casual row makes, is missing from the debits.
        EXPECT_EQ(r.difference(), m("-200.00")) << c.what;
        // The employee without casual rows: his cheque payment and employer
        // CPF without department, no basic pay, and the messages that say so.
        const QStringList lines = listing(r);
        EXPECT_TRUE(lines.contains(cjt("C||2010|1000|CHEQ||160.00"))) << c.what;
        EXPECT_TRUE(lines.contains(cjt("D||6100|1000|CPFEMPER||34.00"))) << c.what;
        EXPECT_EQ(r.errors, (QStringList{cjt("ERROR 1009. Employee# : E2 CYCLE : E Basic Salaries not tally!"),
                                         cjt("No record available on the E_CASUAL. EMPLOYEE : E2"),
                                         cjt("Unable to locate CODE. CODE :  CATEGORY : DEP"),
                                         cjt("Unable to locate CODE. CODE :  CATEGORY : DEP")}))
            << c.what;
    }
    EXPECT_EQ(texts("D", "6100", "CPFEMPER", ""),
              (QStringList{cjt("CPF expense_E_1000"), cjt("EMPLOYER CPF   Pay Run"), QString()}));
}

TEST_P(CasualPayJournalTest, CreditsOnAccountsTheChartLacksAreNotPosted)
{
    run(cjt("DELETE FROM GLCODE WHERE GLCODE = '2100'"));
    run(cjt("DELETE FROM GLBODY WHERE ALLOW_DED_CODE = 'CPFEMPER'"));
    run(cjt("UPDATE P_HTRX SET BASIC = 410"));
    const JournalResult r = journal("GEL", 1);
    QStringList employer;
    for (const QString& l : listing(r))
        if (l.contains(QLatin1String("|CPF")))
            employer << l;
    // The employer CPF on the pay code's "ERR" account; its credit not at all.
    EXPECT_EQ(employer, QStringList{cjt("D|D2|CPFEMPER ERR|1000|CPFEMPER||68.00")});
    EXPECT_EQ(r.errors, (QStringList{cjt("ERROR 1009. Employee# : E1 CYCLE : E Basic Salaries not tally!"),
                                     cjt("Unable to locate GLBODY. PAYCODE : CPFEMPER DR/CR D"),
                                     cjt("Unable to locate GLBODY. PAYCODE : CPFEMPER DR/CR D"),
                                     cjt("Unable to locate GLcode :2100 Lines TOTAL_CPF Field TOTAL_CPF")}));
    EXPECT_EQ(r.difference(), m("148.00"));
}

VELTO_DB_TEST_SUITE(CasualPayJournalTest);

// The casual hours journal of GL ID BLUCA (its second report type).
class CasualHoursJournalTest : public CasualJournalFixture {
protected:
    void SetUp() override
    {
        CasualJournalFixture::SetUp();
        test::setGlOption(db(), cjt("BLUCA"), cjt("ID"), cjt("STD"));
        for (const char* e : {"E1", "E2", "E3"})
            test::addJournalEmployee(db(), cjt(e), cjt("GLUSER"), cjt("CC1"));
        run(cjt("UPDATE EMPLOYEE SET SOCSO_CLASS = 0 WHERE EMP_NO = 'E1'"));
        run(cjt("UPDATE EMPLOYEE SET SOCSO_CLASS = 1 WHERE EMP_NO = 'E2'"));
        run(cjt("UPDATE EMPLOYEE SET SOCSO_CLASS = 2 WHERE EMP_NO = 'E3'"));
        code("CST", "D1", "Kitchen");
        code("COM", "C01", "North Co", "8001");
        code("COM", "C02", "South Co", "8002");
        account("7001", "North kitchen hours", "P");
        for (const auto& [dept, company, gl, percent] :
             {std::tuple{"D1", "C01", "7001", 60.0}, std::tuple{"D1", "C02", "7002", 40.0}, std::tuple{"D2", "C01", "7003", 100.0}})
            run(cjt("INSERT INTO GLCSTCODE (CODE, COMPANY_CODE, GLCODE, PERCENTS) VALUES (:D, :C, :G, :P)"),
                {{"D", cjt(dept)}, {"C", cjt(company)}, {"G", cjt(gl)}, {"P", percent}});
        for (const auto& [emp, dept, hours] : {std::tuple{"E1", "D1", 10.01}, std::tuple{"E2", "D2", 4.0}, std::tuple{"E2", "D3", 2.0},
                                               std::tuple{"E3", "D1", 5.0}})
            run(cjt("INSERT INTO CASUAL (EMPCODE, PERIOD, CYCLE, DEPARTMENT_CODE, [HOUR]) VALUES (:E, '202604', 'E', :D, :H)"),
                {{"E", cjt(emp)}, {"D", cjt(dept)}, {"H", hours}});
    }
};

TEST_P(CasualHoursJournalTest, DepartmentsHoursSharedAmongTheirCompanies)
{
    EXPECT_EQ(ReportTypesOf(Variants::of(cjt("BLUCA"), QString())), (QStringList{cjt("JN - Amt$"), cjt("JN - Hours ")}));
    const JournalResult r = journal("BLUCA", 1);
    // 10.01 hours at 60/40: 6.01 and the rest 4.00; the hall's 4 hours to
    // its one company, adding to its total-hours credit; a department
    // without companies only in the grand total; class 2 staff left out.
    EXPECT_EQ(listing(r), (QStringList{cjt("C||||@999||16.01"), cjt("C||8001|C01|2|C01|10.01"), cjt("C||8002|C02|2|C02|4.00"),
                                       cjt("D|D1|7001|C01|1|C01|6.01"), cjt("D|D1|7002|C02|1|C02|4.00"),
                                       cjt("D|D2|7003|C01|1|C01|4.00")}));
    EXPECT_EQ(r.debit, m("14.01"));
    EXPECT_EQ(r.credit, m("30.02"));
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(texts("D", "7001", "1", "D1"),
              (QStringList{cjt("North kitchen hours"), cjt("Casual Labour for APR 2026 D1"), cjt("Kitchen")}));
    EXPECT_EQ(texts("C", "8001", "2", ""),
              (QStringList{cjt("Total Hour for North Co"), cjt("Casual Labour for APR 2026 Total Hours for C01"), QString()}));
    EXPECT_EQ(texts("C", "", "@999", ""),
              (QStringList{cjt("Grand Total - Hours"), cjt("Casual Labour for APR 2026 Total Hours"), QString()}));
    // Another user's lines stay.
    run(cjt("INSERT INTO GLCOST (USERID, DEBIT_CREDIT, GLCODE, AMOUNT) VALUES ('OTHER', 'D', '1', 5)"));
    journal("BLUCA", 1);
    EXPECT_EQ(db::Query::scalar(db(), cjt("SELECT COUNT(*) FROM GLCOST WHERE USERID = 'OTHER'")).asInt(), 1);
}

VELTO_DB_TEST_SUITE(CasualHoursJournalTest);

// The vessel cost journal of GL ID TURBES2, whatever the report type.
class VesselJournalTest : public CasualJournalFixture {
protected:
    void SetUp() override
    {
        CasualJournalFixture::SetUp();
        test::setGlOption(db(), cjt("TURBES2"), cjt("ID"), cjt("STD"));
        for (const auto& [e, cat] : {std::pair{"E1", "CREW"}, std::pair{"E2", "CREW"}, std::pair{"E3", "CREW"}, std::pair{"E4", "OFF"}}) {
            test::addJournalEmployee(db(), cjt(e), cjt("GLUSER"), cjt("CC1"));
            run(cjt("UPDATE EMPLOYEE SET CATEGORY_CODE = :C WHERE EMP_NO = :E"), {{"C", cjt(cat)}, {"E", cjt(e)}});
        }
        code("DEP", "V1", "Vessel one", "MARINE", "CC-V1");
        for (const auto& [gl, desc, type] : {std::tuple{"5000", "Crew wages", "P"}, std::tuple{"5100", "Petty cash", "P"},
                                             std::tuple{"4000", "Provisions recovered", "P"}, std::tuple{"2000", "Crew payable", "B"},
                                             std::tuple{"2300", "Allotments", "B"}, std::tuple{"1000", "Bank", "B"}})
            account(gl, desc, type);
        for (const auto& [item, dr, cr, text] : {std::tuple{"BASIC", "5000", "2000", "Crew wages"},
                                                 std::tuple{"D01", "2000", "4000", "Provisions"},
                                                 std::tuple{"ALLOT$", "2300", "1000", "Allotment"},
                                                 std::tuple{"PETTY$", "5100", "SUSPENSE", "Petty cash"}})
            run(cjt("INSERT INTO GLFILE (ALLOW_DED_CODE, GROUP_CODE, DR_ACCOUNT, CR_ACCOUNT, DESCR) VALUES (:I, 'NONE', :D, :C, :T)"),
                {{"I", cjt(item)}, {"D", cjt(dr)}, {"C", cjt(cr)}, {"T", cjt(text)}});
        // A deduction taken back: the sides the pay item's identifier gives.
        run(cjt("INSERT INTO ALLOWNCE (ALLOW_CODE, YEAR, [DESC], GL_IDENTIFIER) VALUES ('D01', 2026, 'Provisions', '+')"));
        vessel("E1", "V1", {{"BASIC_PAY", "1000.00"}, {"DED_AMT1", "-50.00"}, {"PETTY_AMOUNT", "20.00"},
                            {"ALLOTMENT_AMOUNT", "300.00"}, {"ALLOTMENT_AMOUNT2", "-300.00"}, {"UNDRAWN", "15.00"}},
               "D01");
        vessel("E2", "V1", {{"BASIC_PAY", "800.00"}});
        vessel("E3", "V2", {{"BASIC_PAY", "500.00"}});
        vessel("E4", "V1", {{"BASIC_PAY", "900.00"}});
    }

    void vessel(const char* emp, const char* code, std::initializer_list<std::pair<const char*, const char*>> amounts,
                const char* deduction = "")
    {
        QStringList cols{cjt("EMP_NO"), cjt("PERIOD"), cjt("VESSEL_CODE"), cjt("DED_CODE1")};
        QStringList vals{cjt(":E"), cjt("'202604'"), cjt(":V"), cjt(":DC")};
        for (const auto& a : amounts) {
            cols << cjt(a.first);
            vals << QLatin1Char(':') + cjt(a.first);
        }
        db::Query q(db(), cjt("INSERT INTO VESSEL_COST (") + cols.join(QLatin1Char(',')) + cjt(") VALUES (")
                              + vals.join(QLatin1Char(',')) + QLatin1Char(')'));
        q.bind(cjt("E"), cjt(emp)).bind(cjt("V"), cjt(code)).bind(cjt("DC"), cjt(deduction));
        for (const auto& a : amounts)
            q.bind(cjt(a.first), m(a.second));
        q.exec();
    }
};

TEST_P(VesselJournalTest, EachAmountOnTheAccountsOfItsPayItemWithTheVesselsCodes)
{
    const JournalResult r = journal("TURBES2", 0, true, kEndMonth, "CREW ");
    // Two crews of vessel V1 add up; V2 has no codes; a balance-sheet
    // account no cost centre; the deduction taken back on the other sides;
    // the allotment paid and taken back nothing; petty cash against
    // "SUSPENSE" a debit alone; the undrawn balance has no GLFILE row.
    EXPECT_EQ(listing(r), (QStringList{cjt("C||2000||BASIC||500.00"), cjt("C||2000||BASIC|MARINE|1800.00"),
                                       cjt("C||2000||D01|MARINE|50.00"), cjt("D||5000||BASIC||500.00"),
                                       cjt("D|CC-V1|4000||D01|MARINE|50.00"), cjt("D|CC-V1|5000||BASIC|MARINE|1800.00"),
                                       cjt("D|CC-V1|5100||PETTY$|MARINE|20.00")}));
    EXPECT_EQ(r.debit, m("2370.00"));
    EXPECT_EQ(r.credit, m("2350.00"));
    EXPECT_EQ(r.errors, QStringList{cjt("#101 Unable to locate GL Header record. Paycode : CF$ Employee# E1")});
    EXPECT_EQ(texts("D", "5000", "BASIC", "CC-V1"), (QStringList{cjt("Crew wages"), cjt("Crew wages for 202604"), QString()}));
    EXPECT_EQ(db::Query::scalar(db(), cjt("SELECT COUNT(*) FROM GLCOST WHERE USERID = 'GLUSER' AND CHAR2 = 'USD'")).asInt(), 7);
    // A second preview gives the same journal; without a category every
    // crew is in it.
    EXPECT_EQ(listing(journal("TURBES2", 0, true, kEndMonth, "CREW")), listing(r));
    const JournalResult all = journal("TURBES2", 0);
    EXPECT_EQ(all.debit, m("3270.00"));
}

TEST_P(VesselJournalTest, LevyOptionOtherThanYesOrNoStopsBeforePosting)
{
    journal("TURBES2", 0, true, kEndMonth, "CREW");
    test::setGlOption(db(), cjt("TURBES2"), cjt("FWLOPT"), cjt("X"));
    try {
        journal("TURBES2", 0, true, kEndMonth, "CREW");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), cjt("FWL indicator must be either 'Y' or 'N' "));
    }
    test::setGlOption(db(), cjt("TURBES2"), cjt("FWLOPT"), cjt("Y"));
    EXPECT_EQ(journal("TURBES2", 0, true, kEndMonth, "CREW").debit, m("2370.00"));
}

VELTO_DB_TEST_SUITE(VesselJournalTest);

} // namespace

namespace {

// The pay-period journal of GL ID BLUCA: casual labour by department and
// company over a standard GL set-up whose CPF and SDF credits are the
// run's totals.
class CasualCostCodesTest : public CasualJournalFixture {
protected:
    void SetUp() override
    {
        CasualJournalFixture::SetUp();
        test::addStandardGlSetup(db(), {});
        run(cjt("DELETE FROM GLBODY WHERE DEBIT_CREDIT = 'C' AND ALLOW_DED_CODE IN ('TOTAL_CPF', 'SDF')"));
        for (const char* e : {"E1", "E2"})
            test::addJournalEmployee(db(), cjt(e), cjt("GLUSER"), cjt("CC1"));
        code("CST", "D1", "Kitchen");
        for (const auto& [dept, company, percent] : {std::tuple{"D1", "C01", 60.0}, std::tuple{"D1", "C02", 40.0},
                                                     std::tuple{"D2", "C01", 100.0}, std::tuple{"D3", "C02", 100.0}})
            run(cjt("INSERT INTO GLCSTCODE (CODE, COMPANY_CODE, PERCENTS) VALUES (:D, :C, :P)"),
                {{"D", cjt(dept)}, {"C", cjt(company)}, {"P", percent}});
        // 30 and 10 hours: 75 and 25 %; three single hours 33.33, 33.33, 33.34.
        for (const auto& [emp, dept, hours] : {std::tuple{"E1", "D1", 30.0}, std::tuple{"E1", "D2", 10.0}, std::tuple{"E2", "D1", 1.0},
                                               std::tuple{"E2", "D2", 1.0}, std::tuple{"E2", "D3", 1.0}})
            run(cjt("INSERT INTO CASUAL (EMPCODE, PERIOD, CYCLE, DEPARTMENT_CODE, [HOUR]) VALUES (:E, '202604', 'E', :D, :H)"),
                {{"E", cjt(emp)}, {"D", cjt(dept)}, {"H", hours}});
        test::addPayRecord(db(), cjt("E1"), {{cjt("BASIC"), m("1000.00")}, {cjt("CPFEMPER"), m("170.00")},
                                             {cjt("TOTAL_CPF"), m("370.00")}, {cjt("SDF"), m("2.50")},
                                             {cjt("NETT_WAGE"), m("800.00")}, {cjt("BANKAMT"), m("800.00")}});
        test::addPayRecord(db(), cjt("E2"), {{cjt("BASIC"), m("100.00")}, {cjt("SDF"), m("2.00")},
                                             {cjt("NETT_WAGE"), m("100.00")}, {cjt("BANKAMT"), m("100.00")}});
    }

    JournalResult payPeriod(bool preview)
    {
        run(cjt("UPDATE GLPARA SET CODE = 'BLUCA' WHERE CODE = 'GL1'"));
        test::setGlOption(db(), cjt("BLUCA"), cjt("NSDF"), cjt("YES"));
        return journal("BLUCA", 0, preview);
    }

    QStringList numbered()
    {
        QStringList out;
        db::Query q(db(), cjt("SELECT LINE, GLLINE, CREDIT, DESCR FROM GLCOST WHERE USERID = 'GLUSER' AND GLLINE = '@999' ORDER BY LINE"));
        for (q.open(); !q.eof(); q.next())
            out << q.value(0).asString() + QLatin1Char('|') + q.value(2).asMoney().toString(2) + QLatin1Char('|') + q.value(3).asString();
        return out;
    }
};

TEST_P(CasualCostCodesTest, PayItemsSplitByTheCasualHoursAndTheCompaniesOfEachDepartment)
{
    EXPECT_EQ(ReportTypesOf(Variants::of(cjt("BLUCA"), QString())).front(), cjt("JN - Amt$"));
    const JournalResult r = payPeriod(true);
    // E1 1,000.00 of basic pay: 750.00 in D1 at 60/40 (450.00, 300.00) and
    // 250.00 in D2; E2's 100.00 at 33.33 % each but the last; the SDF of
    // 2.50 is 1.88 and 0.62, 1.88 being 1.13 and 0.75.
    EXPECT_EQ(listing(r), (QStringList{cjt("C||||@999||370.00"), cjt("C||||@999||4.00"), cjt("C||2000||NETT||900.00"),
                                       cjt("D|D1|6000||SAL|C01|470.00"), cjt("D|D1|6000||SAL|C02|313.33"),
                                       cjt("D|D1|6100||CPFER|C01|76.50"), cjt("D|D1|6100||CPFER|C02|51.00"),
                                       cjt("D|D1|6200||SDF|C01|1.53"), cjt("D|D1|6200||SDF|C02|1.02"),
                                       cjt("D|D2|6000||SAL|C01|283.33"), cjt("D|D2|6100||CPFER|C01|42.50"),
                                       cjt("D|D2|6200||SDF|C01|1.29"), cjt("D|D3|6000||SAL|C02|33.34"),
                                       cjt("D|D3|6200||SDF|C02|0.66")}))
        << r.errors.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1String(" | ")).toStdString();
    // The SDF of 4.50 is credited as 4.00: the journal is short by its cents.
    EXPECT_EQ(r.debit, m("1274.50"));
    EXPECT_EQ(r.credit, m("1274.00"));
    // Twelve lines numbered first, k = 13; the totals after them.
    EXPECT_EQ(numbered(), (QStringList{cjt("113|370.00|Casual Labour for APR 2026 Total CPF"),
                                       cjt("114|4.00|Casual Labour for APR 2026 Total SDF")}));
    EXPECT_EQ(texts("D", "6000", "SAL", "D1").value(2), cjt("Kitchen"));
    EXPECT_EQ(texts("C", "2000", "NETT", ""), (QStringList{cjt("Nett wages payable"), cjt("Casual Labour for APR 2026 Nett wages"), QString()}));
    // A preview leaves the cost centres; an export makes them the hours.
    EXPECT_EQ(costCentres("E2"), QStringList{cjt("CC1 100.00 0.00")});
    payPeriod(false);
    EXPECT_EQ(costCentres("E1"), (QStringList{cjt("D1 75.00 30.00"), cjt("D2 25.00 10.00")}));
    EXPECT_EQ(costCentres("E2"), (QStringList{cjt("D1 33.33 1.00"), cjt("D2 33.33 1.00"), cjt("D3 33.34 1.00")}));
}

TEST_P(CasualCostCodesTest, ADepartmentWithoutCompaniesIsAnErrorLine)
{
    run(cjt("DELETE FROM GLCSTCODE WHERE CODE = 'D3'"));
    const JournalResult r = payPeriod(true);
    EXPECT_EQ(r.errors.count(cjt("ERROR 9001 [GLCSTCODE] Unable to locate Code : D3")), 3) << r.errors.join(QLatin1String(" | ")).toStdString();
    // Its third of E2's basic pay, SDF and nett wage is not posted.
    EXPECT_EQ(r.debit, m("1274.50") - m("33.34") - m("0.66"));
}

VELTO_DB_TEST_SUITE(CasualCostCodesTest);

} // namespace
