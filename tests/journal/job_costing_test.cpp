// Job costing: an employee's pay shared over the jobs he booked approved
// time-sheet hours to (RPTRX2) and the journal posting those rows in place
// of his pay record, falling back to the standard posting when they post
// nothing; over hand-made pay records (to the cent) and a company paid by
// the pay run.

#include "journal/costing_rows.h"
#include "journal/gl_setup.h"
#include "journal/journal_run.h"
#include "journal/line_store.h"
#include "journal/timesheet_costing.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "\n  " << l.join(QStringLiteral("\n  ")).toStdString(); }

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

TEST(ShareByHours, PartsAddUpToTheAmountAndTheLastTakesTheRest)
{
    struct Case {
        const char* name;
        const char* amount;
        std::vector<double> hours;
        std::vector<const char*> parts;
    };
    const Case cases[] = {
        {"30 h and 10 h: three quarters and one", "3000.00", {30, 10}, {"2250.00", "750.00"}},
        {"thirds to the cent", "1000.00", {1, 1, 1}, {"333.33", "333.33", "333.34"}},
        {"a deduction keeps its sign", "-600.01", {30, 10}, {"-450.01", "-150.00"}},
        {"a cent over three jobs", "0.01", {1, 1, 1}, {"0.00", "0.00", "0.01"}},
        {"half a cent rounds away from zero", "0.10", {1, 3}, {"0.03", "0.07"}},
        {"one job takes it all", "123.45", {7.5}, {"123.45"}},
        {"no hours, no parts", "100.00", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Money> expected;
        for (const char* p : c.parts)
            expected.push_back(m(p));
        EXPECT_EQ(ShareByHours(m(c.amount), c.hours), expected) << c.name;
    }
}

// A journal line as the tests compare them.
struct Line {
    std::string side, costCentre, account, char1, glLine;
    std::string amount;
    bool operator==(const Line&) const = default;
};
void PrintTo(const Line& l, std::ostream* os)
{
    *os << l.side << "/" << l.costCentre << "/" << l.account << "/" << l.char1 << "/" << l.glLine << " " << l.amount;
}

std::vector<Line> linesOf(const JournalResult& r)
{
    std::vector<Line> out;
    for (const JournalLine& l : r.lines)
        out.push_back({l.side().toStdString(), l.costCentre().toStdString(), l.account().toStdString(),
                       l.key.char1.toStdString(), l.glLine().toStdString(), l.amount.toString(2).toStdString()});
    return out;
}

class JobCostingTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        db::createMissingTables(db());
        if (!db().tableExists(QStringLiteral("EMPMISC")))
            db().createTable(db::Catalogue::instance().get(QStringLiteral("EMPMISC")));
        db::Query::run(db(), QStringLiteral("INSERT INTO TMS_TRANS (ID, APPROVED_DATE, STATUS) VALUES (1, :D, 'Approved (A)')"),
                       {{"D", QDate(2026, 5, 2)}});
        db::Query::run(db(), QStringLiteral("INSERT INTO TMS_TRANS (ID, APPROVED_DATE, STATUS) VALUES (2, NULL, 'Pending')"));
    }

    // Hours on a job on a day of April 2026 (sheet 1 approved, 2 not).
    void addHours(const char* emp, int day, const char* job, double hours, int sheet = 1, const char* activity = "A1")
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO TMS_TRANS_JOB (LINK_ID, EMP_NO, DATE, JOB_NO, ACTIVITY_NO, WK_HRS) "
                                            "VALUES (:L, :E, :D, :J, :A, :H)"),
                       {{"L", sheet}, {"E", QString::fromLatin1(emp)}, {"D", QDate(2026, 4, day)},
                        {"J", QString::fromLatin1(job)}, {"A", QString::fromLatin1(activity)}, {"H", hours}});
    }
    void addMisc(const QString& emp, const char* char1)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO EMPMISC (EMP_NO, CHAR1, CHAR2) VALUES (:E, :C, '')"),
                       {{"E", emp}, {"C", QString::fromLatin1(char1)}});
    }

    JournalResult runJournal(const QString& glId = QStringLiteral("GL1"), bool trial = false, int itemChoice = 0)
    {
        JournalDialogChoices c;
        c.glId = glId;
        c.period = QStringLiteral("202604");
        c.trialBalance = trial;
        c.itemChoice = itemChoice;
        common::UserContext u;
        u.userId = QStringLiteral("GLUSER");
        ui::CountingProgress progress(-1);
        return RunPayPeriodJournal(MakeJournalRunContext(db(), c, u), prompt, progress);
    }

    QStringList costRows(const char* emp)
    {
        return test::rowsWithoutRid(db(), QStringLiteral("SELECT ALLW_DED_CODE, COST_CENTRE, DEPARTMENT, AMOUNT FROM RPTRX2 "
                                                         "WHERE EMPCODE = '%1' AND PERIOD = '202604' "
                                                         "ORDER BY ALLW_DED_CODE, COST_CENTRE").arg(QLatin1String(emp)));
    }

    ui::ScriptedPrompt prompt;
};

// Three employees paid by hand: E1 books 30 h on J1 and 10 h on J2, E2 one
// hour on each of J1, J2 and J3, E3 no approved hours (his cost centre CC1).
class HandPaidJobCostingTest : public JobCostingTest {
protected:
    void SetUp() override
    {
        JobCostingTest::SetUp();
        for (const char* e : {"E1", "E2", "E3"}) {
            test::addJournalEmployee(db(), QString::fromLatin1(e), QStringLiteral("GLUSER"), QStringLiteral("CC1"));
            addMisc(QString::fromLatin1(e), "M");
        }
        // Gross 3100.00 = 3000.00 + TRANS 100.00; nett 2480.00 after 620.00 CPF.
        test::addPayRecord(db(), "E1", {{"BASIC", m("3000.00")}, {"CPFEMPER", m("527.00")}, {"CPFEMPEE", m("-620.00")},
                                        {"TOTAL_CPF", m("1147.00")}, {"SDF", m("7.75")}, {"FWL", m("300.00")},
                                        {"GROSS_WAGE", m("3100.00")}, {"NETT_WAGE", m("2480.00")}, {"BANKAMT", m("2480.00")}});
        test::addPayItem(db(), "E1", "TRANS", m("100.00"));
        test::addPayRecord(db(), "E2", {{"BASIC", m("1000.00")}, {"CPFEMPER", m("170.00")}, {"CPFEMPEE", m("-200.00")},
                                        {"TOTAL_CPF", m("370.00")}, {"SDF", m("2.50")}, {"GROSS_WAGE", m("1000.00")},
                                        {"NETT_WAGE", m("800.00")}, {"CASHAMT", m("100.00")}, {"BANKAMT", m("700.00")}});
        test::addPayRecord(db(), "E3", {{"BASIC", m("2000.00")}, {"CPFEMPER", m("340.00")}, {"CPFEMPEE", m("-400.00")},
                                        {"TOTAL_CPF", m("740.00")}, {"SDF", m("5.00")}, {"GROSS_WAGE", m("2000.00")},
                                        {"NETT_WAGE", m("1600.00")}, {"BANKAMT", m("1600.00")}});
        // The month's first and last days count, another month's and an
        // unapproved sheet's hours do not.
        addHours("E1", 1, "J1", 20);
        addHours("E1", 30, "J1", 10);
        addHours("E1", 8, "J2", 10);
        addHours("E1", 9, "J3", 40, 2);
        db::Query::run(db(), QStringLiteral("INSERT INTO TMS_TRANS_JOB (LINK_ID, EMP_NO, DATE, JOB_NO, ACTIVITY_NO, WK_HRS) "
                                            "VALUES (1, 'E1', :D, 'J5', 'A1', 8)"),
                       {{"D", QDate(2026, 5, 1)}});
        addHours("E2", 6, "J1", 1);
        addHours("E2", 7, "J2", 1, 1, "A2");
        addHours("E2", 8, "J3", 1);
        addHours("E3", 6, "J9", 5, 2);    // not approved: no hours
        test::addStandardGlSetup(db(), {QStringLiteral("TRANS")});
        test::setGlOption(db(), "GL1", "NSDF", "YES");
        test::setGlOption(db(), "GL1", "JOBCOST", "YES");
        // The levy on a line of its own.
        db::Query::run(db(), QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6300', 'Levy', 'P'), "
                                            "('2300', 'Levy payable', 'B')"));
        for (const char* side : {"D", "C"}) {
            const QString s = QString::fromLatin1(side);
            const QString account = s == QLatin1String("D") ? QStringLiteral("6300") : QStringLiteral("2300");
            db::Query::run(db(), QStringLiteral("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES (:S, 'FWL', 'Levy')"), {{"S", s}});
            db::Query::run(db(), QStringLiteral("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES (:S, 'NONE', 'FWL', :G)"),
                           {{"S", s}, {"G", account}});
            db::Query::run(db(), QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES (:S, 'FWL', 'FWL')"), {{"S", s}});
        }
        db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CST', 'J1', 'Job one')"));
    }
};

TEST_P(HandPaidJobCostingTest, PayIsSharedOverTheApprovedHoursOfTheMonthToTheCent)
{
    TimesheetCosting costing(db(), QStringLiteral("202604"), 2026, 4, {QStringLiteral("E")});
    EXPECT_TRUE(costing.costEmployee(QStringLiteral("E1")));
    EXPECT_EQ(costRows("E1"), (QStringList{
        "ALLW_DED_CODE=BASIC;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=2250",
        "ALLW_DED_CODE=BASIC;COST_CENTRE=J2;DEPARTMENT=A1;AMOUNT=750",
        "ALLW_DED_CODE=CPFEMPEE;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=-465",
        "ALLW_DED_CODE=CPFEMPEE;COST_CENTRE=J2;DEPARTMENT=A1;AMOUNT=-155",
        "ALLW_DED_CODE=CPFEMPER;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=395.25",
        "ALLW_DED_CODE=CPFEMPER;COST_CENTRE=J2;DEPARTMENT=A1;AMOUNT=131.75",
        "ALLW_DED_CODE=FWL;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=225",
        "ALLW_DED_CODE=FWL;COST_CENTRE=J2;DEPARTMENT=A1;AMOUNT=75",
        "ALLW_DED_CODE=GROSS_WAGE;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=2325",
        "ALLW_DED_CODE=GROSS_WAGE;COST_CENTRE=J2;DEPARTMENT=A1;AMOUNT=775",
        "ALLW_DED_CODE=NETT_WAGE;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=1860",
        "ALLW_DED_CODE=NETT_WAGE;COST_CENTRE=J2;DEPARTMENT=A1;AMOUNT=620",
        "ALLW_DED_CODE=SDF;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=5.81",
        "ALLW_DED_CODE=SDF;COST_CENTRE=J2;DEPARTMENT=A1;AMOUNT=1.94",
        "ALLW_DED_CODE=TRANS;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=75",
        "ALLW_DED_CODE=TRANS;COST_CENTRE=J2;DEPARTMENT=A1;AMOUNT=25"}));
    EXPECT_TRUE(costing.costEmployee(QStringLiteral("E2")));
    EXPECT_TRUE(costing.hasHours());
    EXPECT_EQ(costRows("E2"), (QStringList{
        "ALLW_DED_CODE=BASIC;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=333.33",
        "ALLW_DED_CODE=BASIC;COST_CENTRE=J2;DEPARTMENT=A2;AMOUNT=333.33",
        "ALLW_DED_CODE=BASIC;COST_CENTRE=J3;DEPARTMENT=A1;AMOUNT=333.34",
        "ALLW_DED_CODE=CPFEMPEE;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=-66.67",
        "ALLW_DED_CODE=CPFEMPEE;COST_CENTRE=J2;DEPARTMENT=A2;AMOUNT=-66.67",
        "ALLW_DED_CODE=CPFEMPEE;COST_CENTRE=J3;DEPARTMENT=A1;AMOUNT=-66.66",
        "ALLW_DED_CODE=CPFEMPER;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=56.67",
        "ALLW_DED_CODE=CPFEMPER;COST_CENTRE=J2;DEPARTMENT=A2;AMOUNT=56.67",
        "ALLW_DED_CODE=CPFEMPER;COST_CENTRE=J3;DEPARTMENT=A1;AMOUNT=56.66",
        "ALLW_DED_CODE=GROSS_WAGE;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=333.33",
        "ALLW_DED_CODE=GROSS_WAGE;COST_CENTRE=J2;DEPARTMENT=A2;AMOUNT=333.33",
        "ALLW_DED_CODE=GROSS_WAGE;COST_CENTRE=J3;DEPARTMENT=A1;AMOUNT=333.34",
        "ALLW_DED_CODE=NETT_CASH;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=33.33",
        "ALLW_DED_CODE=NETT_CASH;COST_CENTRE=J2;DEPARTMENT=A2;AMOUNT=33.33",
        "ALLW_DED_CODE=NETT_CASH;COST_CENTRE=J3;DEPARTMENT=A1;AMOUNT=33.34",
        "ALLW_DED_CODE=NETT_WAGE;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=233.33",
        "ALLW_DED_CODE=NETT_WAGE;COST_CENTRE=J2;DEPARTMENT=A2;AMOUNT=233.33",
        "ALLW_DED_CODE=NETT_WAGE;COST_CENTRE=J3;DEPARTMENT=A1;AMOUNT=233.34",
        "ALLW_DED_CODE=SDF;COST_CENTRE=J1;DEPARTMENT=A1;AMOUNT=0.83",
        "ALLW_DED_CODE=SDF;COST_CENTRE=J2;DEPARTMENT=A2;AMOUNT=0.83",
        "ALLW_DED_CODE=SDF;COST_CENTRE=J3;DEPARTMENT=A1;AMOUNT=0.84"}));
    // Unapproved hours are none; an employee without hours keeps no rows,
    // and costing him again replaces the rows he had.
    db::Query::run(db(), QStringLiteral("INSERT INTO RPTRX2 (EMPCODE, PERIOD, ALLW_DED_CODE, AMOUNT, COST_CENTRE) "
                                        "VALUES ('E3', '202604', 'BASIC', 1, 'OLD')"));
    EXPECT_FALSE(costing.costEmployee(QStringLiteral("E3")));
    EXPECT_FALSE(costing.hasHours());
    EXPECT_TRUE(costRows("E3").isEmpty());
    EXPECT_TRUE(costing.costEmployee(QStringLiteral("E2")));
    EXPECT_EQ(costRows("E2").size(), 21);
    // Another period's rows stay; the period's are prepared anew.
    db::Query::run(db(), QStringLiteral("INSERT INTO RPTRX2 (EMPCODE, PERIOD, ALLW_DED_CODE, AMOUNT, COST_CENTRE) "
                                        "VALUES ('E1', '202603', 'BASIC', 1, 'J1')"));
    TimesheetCosting again(db(), QStringLiteral("202604"), 2026, 4, {QStringLiteral("E")});
    EXPECT_TRUE(costRows("E1").isEmpty());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM RPTRX2 WHERE PERIOD = '202603'")).asInt(), 1);
    // The costed items: the pay record's fields, the nett wage and the year's pay items.
    db::Query::run(db(), QStringLiteral("INSERT INTO ALLOWNCE (ALLOW_CODE, [YEAR], [DESC]) VALUES ('TRANS', 2026, 'Transport')"));
    TimesheetCosting items(db(), QStringLiteral("202604"), 2026, 4, {QStringLiteral("E")});
    for (const char* item : {"BASIC", "CPFEMPER", "NETT_WAGE", "NETT_CASH", "TRANS"})
        EXPECT_TRUE(items.isCostedPayItem(QString::fromLatin1(item))) << item;
    for (const char* item : {"TOTAL_CPF", "HEADCOUNT", "MEAL"})
        EXPECT_FALSE(items.isCostedPayItem(QString::fromLatin1(item))) << item;
}

TEST_P(HandPaidJobCostingTest, TheJournalPostsTheCostedRowsByJobAndTheOthersTheStandardWay)
{
    const JournalResult r = runJournal();
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    // Profit-and-loss lines by job (E1 75/25, E2 thirds), E3 on his own
    // cost centre; balance-sheet lines without a cost centre; CHAR1 the
    // employees' EMPMISC code on the costed lines.
    EXPECT_EQ(linesOf(r), (std::vector<Line>{
        {"C", "", "2000", "", "NETT", "1600.00"},
        {"C", "", "2000", "M", "NETT", "3280.00"},    // 2480.00 + 700.00 by bank, 100.00 in cash
        {"C", "", "2100", "", "CPF", "740.00"},
        {"C", "", "2100", "M", "CPF", "1517.00"},     // 527.00 + 620.00 + 170.00 + 200.00
        {"C", "", "2200", "", "SDF", "5.00"},
        {"C", "", "2200", "M", "SDF", "10.25"},
        {"C", "", "2300", "M", "FWL", "300.00"},
        {"D", "CC1", "6000", "", "SAL", "2000.00"},
        {"D", "CC1", "6100", "", "CPFER", "340.00"},
        {"D", "CC1", "6200", "", "SDF", "5.00"},
        {"D", "J1", "6000", "M", "SAL", "2658.33"},   // 2250.00 + 75.00 + 333.33
        {"D", "J1", "6100", "M", "CPFER", "451.92"},
        {"D", "J1", "6200", "M", "SDF", "6.64"},
        {"D", "J1", "6300", "M", "FWL", "225.00"},
        {"D", "J2", "6000", "M", "SAL", "1108.33"},
        {"D", "J2", "6100", "M", "CPFER", "188.42"},
        {"D", "J2", "6200", "M", "SDF", "2.77"},
        {"D", "J2", "6300", "M", "FWL", "75.00"},
        {"D", "J3", "6000", "M", "SAL", "333.34"},
        {"D", "J3", "6100", "M", "CPFER", "56.66"},
        {"D", "J3", "6200", "M", "SDF", "0.84"},
    }));
    EXPECT_TRUE(r.balanced()) << r.difference().toString().toStdString();
    EXPECT_EQ(r.debit, m("7452.25"));
    for (const JournalLine& l : r.lines)
        EXPECT_EQ(l.costCentreDesc, l.costCentre() == QLatin1String("J1") ? QStringLiteral("Job one") : QString())
            << l.account().toStdString();
}

TEST_P(HandPaidJobCostingTest, TheLevyOptionChoosesTheCostedRowsPosted)
{
    test::setGlOption(db(), "GL1", "FWLOPT", "");
    struct Case {
        const char* name;
        int itemChoice;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"everything but the levy", 0, {}},
        {"the levy alone", 1,
         {{"C", "", "2300", "M", "FWL", "300.00"}, {"D", "J1", "6300", "M", "FWL", "225.00"}, {"D", "J2", "6300", "M", "FWL", "75.00"}}},
    };
    for (const Case& c : cases) {
        const JournalResult r = runJournal(QStringLiteral("GL1"), false, c.itemChoice);
        EXPECT_TRUE(r.errors.isEmpty()) << c.name << ": " << r.errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.balanced()) << c.name;
        if (c.itemChoice == 1) {
            EXPECT_EQ(linesOf(r), c.lines) << c.name;
            continue;
        }
        EXPECT_EQ(r.debit, m("7152.25")) << c.name;
        for (const JournalLine& l : r.lines)
            EXPECT_NE(l.glLine(), QStringLiteral("FWL")) << c.name;
    }
}

// GL ID TAK posts the RPTRX2 rows it finds, job costing on or not.
class CostingRowsTest : public HandPaidJobCostingTest {
protected:
    void SetUp() override
    {
        HandPaidJobCostingTest::SetUp();
        db::Query::run(db(), QStringLiteral("DELETE FROM GLPARA WHERE [KEY] = 'JOBCOST'"));
        db::Query::run(db(), QStringLiteral("UPDATE GLPARA SET CODE = 'TAK' WHERE CODE = 'GL1'"));
        // E1: 1000.00 basic, 80.00 overtime, 200.00 CPF and 880.00 nett
        // on two jobs; E2 only his gross wage; E3 no rows.
        struct Row { const char* emp; const char* code; const char* cc; const char* amount; };
        for (const Row& r : {Row{"E1", "BASIC", "J1", "1000.00"}, Row{"E1", "OT15", "J1", "50.00"},
                             Row{"E1", "OT20L", "J2", "30.00"}, Row{"E1", "CPFEMPEE", "J1", "-200.00"},
                             Row{"E1", "NETT_WAGE", "J1", "440.00"}, Row{"E1", "NETT_WAGE", "J2", "440.00"},
                             Row{"E1", "HEADCOUNT", "J1", "1.00"}, Row{"E1", "GROSS_WAGE", "J1", "1080.00"},
                             Row{"E2", "GROSS_WAGE", "J1", "1000.00"}})
            db::Query::run(db(), QStringLiteral("INSERT INTO RPTRX2 (EMPCODE, PERIOD, ALLW_DED_CODE, AMOUNT, COST_CENTRE, DEPARTMENT) "
                                                "VALUES (:E, '202604', :C, :A, :CC, 'X')"),
                           {{"E", QString::fromLatin1(r.emp)}, {"C", QString::fromLatin1(r.code)}, {"A", m(r.amount)},
                            {"CC", QString::fromLatin1(r.cc)}});
    }
};

TEST_P(CostingRowsTest, RowsPostOnBothSidesAndTheOthersFallBackToThePayRecord)
{
    const JournalResult r = runJournal(QStringLiteral("TAK"));
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    // E1's rows: overtime codes on the OTAMT line, the employee's CPF
    // credited as a positive amount, the nett of two jobs on one line
    // without a cost centre. E2 and E3 by their pay records.
    EXPECT_EQ(linesOf(r), (std::vector<Line>{
        {"C", "", "2000", "", "NETT", "2400.00"},     // E2 700.00 + 100.00 cash, E3 1600.00
        {"C", "", "2000", "M", "NETT", "880.00"},
        {"C", "", "2100", "", "CPF", "1110.00"},
        {"C", "", "2100", "M", "CPF", "200.00"},
        {"C", "", "2200", "", "SDF", "7.50"},
        {"D", "CC1", "6000", "", "SAL", "3000.00"},
        {"D", "CC1", "6100", "", "CPFER", "510.00"},
        {"D", "CC1", "6200", "", "SDF", "7.50"},
        {"D", "J1", "6000", "M", "SAL", "1050.00"},
        {"D", "J2", "6000", "M", "SAL", "30.00"},
    }));
    EXPECT_TRUE(r.balanced()) << r.difference().toString().toStdString();

    // The trial listing: a line per row and side with the employee's code
    // and name.
    const JournalResult trial = runJournal(QStringLiteral("TAK"), true);
    std::vector<Line> e1;
    for (const JournalLine& l : trial.lines)
        if (l.empCode == QLatin1String("E1")) {
            EXPECT_EQ(l.key.char2, QStringLiteral("Name of E1"));
            e1.push_back({l.side().toStdString(), l.costCentre().toStdString(), l.account().toStdString(),
                          l.key.char1.toStdString(), l.glLine().toStdString(), l.amount.toString(2).toStdString()});
        }
    EXPECT_EQ(e1, (std::vector<Line>{{"C", "", "2000", "E1", "NETT", "440.00"},
                                      {"C", "", "2000", "E1", "NETT", "440.00"},
                                      {"C", "", "2100", "E1", "CPF", "200.00"},
                                      {"D", "J1", "6000", "E1", "SAL", "1000.00"},
                                      {"D", "J1", "6000", "E1", "SAL", "50.00"},
                                      {"D", "J2", "6000", "E1", "SAL", "30.00"}}));
    EXPECT_EQ(trial.debit, r.debit);
}

TEST_P(CostingRowsTest, SetUpFaultsOfTheRowsAreErrorLines)
{
    db::Query::run(db(), QStringLiteral("DELETE FROM EMPMISC WHERE EMP_NO = 'E1'"));
    db::Query::run(db(), QStringLiteral("INSERT INTO RPTRX2 (EMPCODE, PERIOD, ALLW_DED_CODE, AMOUNT, COST_CENTRE) "
                                        "VALUES ('E1', '202604', 'XYZ', 5, 'J1'), ('E1', '202604', 'RESTAMT', 7, ''), "
                                        "('E1', '202604', 'MEAL', 9, 'J1')"));
    // A pay code on a line that is not set up.
    db::Query::run(db(), QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', 'NOLINE', 'MEAL')"));
    const JournalResult r = runJournal(QStringLiteral("TAK"));
    QStringList e1;
    for (const QString& e : r.errors)
        if (e.contains(QLatin1String("E1")) || e.contains(QLatin1String("PAYCODE")) || e.contains(QLatin1String("GLLine")))
            e1 << e;
    // In the rows' order: BASIC, CPFEMPEE, MEAL, NETT_WAGE twice, OT15,
    // OT20L, RESTAMT, XYZ.
    const QString misc = QStringLiteral("Unable to locate Employee# E1 in EMPMISC");
    EXPECT_EQ(e1, (QStringList{
        misc, misc,
        "Error code : 3000. GLLine undefined : NOLINE pay item : MEAL",
        misc, misc, misc, misc, misc,
        " Invalid blank Cost Centre Employee# E1 GLline : SAL GLcode 6000 Field RESTAMT",
        "ERROR 1200. Unable to locate PAYCODE : XYZ"}));
    EXPECT_FALSE(r.exportable());
    EXPECT_EQ(test::accountNet(r, "6000"), m("3000.00") + m("1080.00") + m("7.00"));
}

TEST_P(CostingRowsTest, TheSimbelotLayoutTakesTheLinesControlAndNoEmployeeCodes)
{
    db::Query::run(db(), QStringLiteral("UPDATE GLPARA SET PARAMETER = 'SIMBELOT' WHERE CODE = 'TAK' AND [KEY] = 'ID'"));
    db::Query::run(db(), QStringLiteral("UPDATE GLLINE SET CONTROL = 'Y' WHERE LINE = 'SAL'"));
    const JournalResult r = runJournal(QStringLiteral("TAK"));
    std::vector<Line> costed;
    for (const JournalLine& l : r.lines)
        if (l.costCentre().startsWith(QLatin1Char('J')) || l.key.char1 == QLatin1String("M"))
            costed.push_back({l.side().toStdString(), l.costCentre().toStdString(), l.account().toStdString(),
                              l.key.char1.toStdString(), l.glLine().toStdString(), l.amount.toString(2).toStdString()});
    // No CHAR1 from EMPMISC, and the SAL line's control keeps each row apart.
    EXPECT_EQ(costed, (std::vector<Line>{{"D", "J1", "6000", "", "SAL", "1000.00"},
                                         {"D", "J1", "6000", "", "SAL", "50.00"},
                                         {"D", "J2", "6000", "", "SAL", "30.00"}}));
    EXPECT_TRUE(r.balanced());
}

TEST_P(CostingRowsTest, AnItemsCostedRowsGoOnTheLineByJobAndDepartment)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO RPTRX2 (EMPCODE, PERIOD, ALLW_DED_CODE, AMOUNT, COST_CENTRE, DEPARTMENT) "
                                        "VALUES ('E3', '202604', 'OT10', 4, 'J2', 'A9'), ('E3', '202604', 'OT30', 6, 'J2', 'A9'), "
                                        "('E3', '202604', 'OT15L', 99, 'J2', 'A9'), ('E3', '202604', 'RD10', 8, 'J1', ''), "
                                        "('E3', '202603', 'OT10', 99, 'J2', 'A9')"));
    GlSetup setup;
    LineStore store;
    CostingRowPoster poster(db(), QStringLiteral("202604"), {}, setup, store);
    struct Case {
        const char* item;
        std::vector<std::string> lines;   // cost centre/department amount, in posting order
    };
    const Case cases[] = {
        {"OTAMT", {"J2/A9 10.00"}},
        {"RESTAMT", {"J2/A9 10.00", "J1/ 8.00"}},
        {"BASIC", {"J2/A9 10.00", "J1/ 8.00"}},   // E3's rows have no BASIC
    };
    for (const Case& c : cases) {
        poster.postCostedLines(QStringLiteral("E3"), QString::fromLatin1(c.item), QStringLiteral("D"), QStringLiteral("6000"),
                               QStringLiteral("SAL"), QStringLiteral("Salaries"), QString());
        std::vector<std::string> got;
        for (const JournalLine& l : store.lines())
            got.push_back((l.costCentre() + QLatin1Char('/') + l.key.department + QLatin1Char(' ') + l.amount.toString(2)).toStdString());
        EXPECT_EQ(got, c.lines) << c.item;
    }
    for (const JournalLine& l : store.lines())
        EXPECT_EQ(l.empCode, QStringLiteral("E3"));
}

VELTO_DB_TEST_SUITE(CostingRowsTest);

VELTO_DB_TEST_SUITE(HandPaidJobCostingTest);

// A company paid by the pay run: E1 books 30 h and 10 h on J1 and J2, E2
// an hour on each of J3, J4 and J5, the others none (cost centre CC1).
class PaidJobCostingTest : public JobCostingTest {
protected:
    void SetUp() override
    {
        JobCostingTest::SetUp();
        co = std::make_unique<test::PayCompany>(db(), 2026);
        co->addStandardEmployees(4);
        db::createMissingTables(db());
        test::payAprilByThePayRun(db(), prompt);
        test::showEmployeesTo(db(), QStringLiteral("GLUSER"));
        db::Query q(db(), QStringLiteral("SELECT DISTINCT EMPCODE FROM P_HTRX WHERE PERIOD = '202604' ORDER BY EMPCODE"));
        for (q.open(); !q.eof(); q.next())
            paid << q.value(0).asString();
        for (const QString& e : paid) {
            db::Query::run(db(), QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES (:E, '202604', 'CC1', 100)"),
                           {{"E", e}});
            addMisc(e, "M");
        }
        QStringList items;
        db::Query i(db(), QStringLiteral("SELECT DISTINCT ALLW_DED_CODE FROM P_DTRXAW WHERE PERIOD = '202604' ORDER BY 1"));
        for (i.open(); !i.eof(); i.next())
            items << i.value(0).asString();
        test::addStandardGlSetup(db(), items);
        test::setGlOption(db(), "GL1", "NSDF", "YES");
        test::setGlOption(db(), "GL1", "JOBCOST", "YES");
        addHours("E1", 6, "J1", 30);
        addHours("E1", 7, "J2", 10);
        for (int d = 0; d < 3; ++d)
            addHours("E2", 6 + d, QByteArray("J" + QByteArray::number(3 + d)).constData(), 1);
        prompt.clear();
    }

    Money payTotal(const char* fields, const QString& emp = {})
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT SUM(%1) FROM P_HTRX WHERE PERIOD = '202604' AND CYCLE = 'E'%2")
                                           .arg(QLatin1String(fields), emp.isEmpty() ? QString() : " AND EMPCODE = '" + emp + "'"))
            .asMoney();
    }
    // The employee's earnings the salary line takes: the pay record's and
    // each pay item's.
    std::vector<Money> earnings(const QString& emp)
    {
        std::vector<Money> out;
        db::Query h(db(), QStringLiteral("SELECT SUM(BASIC), SUM(OTAMT), SUM(SHIFTAMT), SUM(RESTAMT), SUM(TOTAL_NPL) FROM P_HTRX "
                                         "WHERE PERIOD = '202604' AND EMPCODE = :E"));
        h.bind(QStringLiteral("E"), emp);
        h.open();
        for (int c = 0; c < 5; ++c)
            out.push_back(h.value(c).asMoney());
        db::Query i(db(), QStringLiteral("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD = '202604' AND EMPCODE = :E GROUP BY ALLW_DED_CODE"));
        i.bind(QStringLiteral("E"), emp);
        for (i.open(); !i.eof(); i.next())
            out.push_back(i.value(0).asMoney());
        return out;
    }
    static Money on(const JournalResult& r, const char* account, const char* cc = nullptr)
    {
        return test::accountNet(r, account, cc);
    }

    std::unique_ptr<test::PayCompany> co;
    QStringList paid;
};

TEST_P(PaidJobCostingTest, TheJournalOfTheCostedEmployeesEqualsThePayRecordsAndBalances)
{
    ASSERT_TRUE(paid.contains(QStringLiteral("E1")) && paid.contains(QStringLiteral("E2")));
    const JournalResult r = runJournal();
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.balanced()) << r.difference().toString().toStdString();
    EXPECT_TRUE(r.exportable());
    EXPECT_EQ(on(r, "6000"), payTotal("BASIC + OTAMT + SHIFTAMT + RESTAMT + TOTAL_NPL")
                                 + db::Query::scalar(db(), QStringLiteral("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD = '202604'")).asMoney());
    EXPECT_EQ(on(r, "6100"), payTotal("CPFEMPER"));
    EXPECT_EQ(on(r, "6200"), payTotal("SDF"));
    EXPECT_EQ(-on(r, "2000"), payTotal("NETT_WAGE"));
    EXPECT_EQ(-on(r, "2100"), payTotal("TOTAL_CPF"));
    EXPECT_EQ(-on(r, "2200"), payTotal("SDF"));
    // Each earning to the cent by its hours: three quarters and a quarter,
    // thirds with the last job taking the rest.
    Money quarters, thirds, e1, e2;
    for (const Money a : earnings(QStringLiteral("E1"))) {
        quarters += a.mul(0.75, 2);
        e1 += a;
    }
    for (const Money a : earnings(QStringLiteral("E2"))) {
        thirds += a.mul(1.0 / 3.0, 2);
        e2 += a;
    }
    ASSERT_GT(e1, Money());
    ASSERT_GT(e2, Money());
    EXPECT_EQ(on(r, "6000", "J1"), quarters);
    EXPECT_EQ(on(r, "6000", "J2"), e1 - quarters);
    EXPECT_EQ(on(r, "6000", "J3"), thirds);
    EXPECT_EQ(on(r, "6000", "J4"), thirds);
    EXPECT_EQ(on(r, "6000", "J5"), e2 - thirds - thirds);
    EXPECT_EQ(on(r, "6100", "J1") + on(r, "6100", "J2"), payTotal("CPFEMPER", QStringLiteral("E1")));
    EXPECT_EQ(on(r, "6000", "CC1"), on(r, "6000") - e1 - e2);
}

VELTO_DB_TEST_SUITE(PaidJobCostingTest);

} // namespace
