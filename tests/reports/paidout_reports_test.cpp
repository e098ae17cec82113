// The allowance and deduction report by department and the total paid-out
// report over the fixture month, on both engines: the pairing of the two
// lists in the user's work rows, the summary sums, the paid-out lines and
// grand total against the pay records, and both reports laid out.
#include "register_fixture.h"

#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/progress.h"
#include "reports/paidout/dept_allowance_report.h"
#include "reports/paidout/paid_out_report.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports;

namespace velto::test {
namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// A work row as text: "CODE1=V1|CODE2=V2" with "-" for an empty side.
QString pairText(db::Query& q)
{
    // The null test looks at the value column and not at the code, so a side with a code but no
    // amount still prints as "-". A filled side reads like "BONUS=100.00".
    auto side = [&](const char* code, const char* value) {
        if (q.isNull(QString::fromLatin1(value)))
            return QStringLiteral("-");
        return q.text(QString::fromLatin1(code)) + QLatin1Char('=') + q.money(QString::fromLatin1(value)).toString();
    };
    return side("COL_DESC1", "COL_VAL1") + QLatin1Char('|') + side("COL_DESC2", "COL_VAL2");
}

class DeptAllowanceTest : public RegisterDbTest {
protected:
    ui::CountingProgress progress_;

    // Detail rows in P_HIST2 are looked up by employee, but the department sums in P_HIST2A carry
    // the user id in EMP_NO, so the summary checks pass "ADMIN" in that place. Comparing the whole
    // returned list also catches extra rows and a wrong order.
    QStringList rowsOf(const char* table, const QString& dept, const QString& emp, const QString& user = L("ADMIN"))
    {
        // A table name cannot be a bound parameter, so it goes in through arg(); the three key
        // values are bound. ORDER BY ID fixes the order of the rows, without which the list
        // comparisons would depend on the engine.
        db::Query q(db(), QStringLiteral("SELECT * FROM %1 WHERE USERID = :U AND DEPT_CODE = :D AND EMP_NO = :E ORDER BY ID")
                              .arg(QLatin1String(table)));
        q.bind(L("U"), user).bind(L("D"), dept).bind(L("E"), emp);
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << pairText(q);
        return out;
    }
    RegisterSelection allowanceSelection(const char* from = "202003")
    {
        // The end of the range stays as selection() sets it, March 2020, so the default argument
        // gives a single month and "202002" gives February to March.
        RegisterSelection s = selection(L("Allw-Ded-Detail"));
        s.periodFrom = L(from);
        return s;
    }
};

// Place() is called on the class with plain containers, so this case needs no database and is a
// plain TEST instead of one per engine.
TEST(DeptAllowancePlacement, BothListsStartAtTheTopAndRunInParallel)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> lines;
        QStringList rows;
    };
    // Negative amounts are expected on the right and positive ones on the left, each side filling
    // from the first row down. In the second case D1 and D2 open rows one and two, and A1 then
    // takes the empty left side of row one, which gives "A1=7.00|D1=-1.00" and "-|D2=-2.00".
    const Case cases[] = {
        {"three allowances and one deduction",
         {{"A1", "10"}, {"A2", "20"}, {"A3", "30"}, {"D1", "-5"}},
         {L("A1=10.00|D1=-5.00"), L("A2=20.00|-"), L("A3=30.00|-")}},
        {"deductions first",
         {{"D1", "-1"}, {"D2", "-2"}, {"A1", "7"}},
         {L("A1=7.00|D1=-1.00"), L("-|D2=-2.00")}},
        {"one side only", {{"D1", "-1.25"}}, {L("-|D1=-1.25")}},
    };
    for (const Case& c : cases) {
        // The three containers live for one case, because Place() adds a single line per call and
        // builds on what earlier calls left in them. Sharing them would carry rows over between
        // cases, which use the same department and employee.
        QList<AllowancePairRow> rows;
        QHash<QString, std::pair<int, int>> filled;
        QHash<QString, QList<int>> rowsOf;
        for (const auto& [code, amount] : c.lines)
            DeptAllowanceTable::Place(rows, filled, rowsOf, L("D1"), L("E1"), L(code), mm(amount));
        QStringList got;
        for (const AllowancePairRow& r : rows)
            got << (r.value1 ? r.code1 + QLatin1Char('=') + r.value1->toString() : L("-")) + QLatin1Char('|')
                       + (r.value2 ? r.code2 + QLatin1Char('=') + r.value2->toString() : L("-"));
        EXPECT_EQ(got, c.rows) << c.name;
    }
}

TEST_P(DeptAllowanceTest, DetailAndSummaryRowsOfTheRange)
{
    addMonth();
    addAllowanceCode(L("MEAL2"), L("Meal Two"));
    // E001: three allowances and one deduction in March.
    addItem(L("E001"), L("MEAL2"), "25.00");
    // TRANS paid again in February: twice in the detail, summed once.
    addItem(L("E001"), L("TRANS"), "150.00", L("202002"));
    // Lines that cancel out, and a line of 0, in D2.
    addItem(L("E004"), L("MEAL"), "40.00");
    addItem(L("E004"), L("MEAL"), "-40.00");
    addItem(L("E004"), L("TRANS"), "0.00");
    // A row of another user stays.
    db::Query::run(db(), L("INSERT INTO P_HIST2A (USERID, DEPT_CODE, EMP_NO, COL_DESC1, COL_VAL1, COL_VAL2) VALUES ('OTHER', 'D1', 'OTHER', 'X', 1, NULL)"));

    // February is in the range so that its TRANS line counts; the flag true asks for the detail
    // rows next to the summary rows.
    DeptAllowanceTable table(db(), allowanceSelection("202002"), true, progress_);
    table.BuildAllowanceTable();

    // Rows come in code order, with February's 150 before March's 200. UNION is the one deduction,
    // so it shares the first row with BONUS and the other right sides stay empty.
    EXPECT_EQ(rowsOf("P_HIST2", L("D1"), L("E001")),
              (QStringList{L("BONUS=100.00|UNION=-10.00"), L("MEAL2=25.00|-"), L("TRANS=150.00|-"), L("TRANS=200.00|-")}));
    // The line of 0 is left out; the two MEAL lines stay in the detail.
    EXPECT_EQ(rowsOf("P_HIST2", L("D2"), L("E004")), (QStringList{L("MEAL=40.00|MEAL=-40.00")}));
    EXPECT_EQ(rowsOf("P_HIST2", L("D2"), L("E003")), (QStringList{L("MEAL=50.00|-")}));
    // The hidden employee's lines never reach the rows.
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM P_HIST2 WHERE EMP_NO = 'E005'")).asInt(), 0);

    EXPECT_EQ(rowsOf("P_HIST2A", L("D1"), L("ADMIN")),
              (QStringList{L("BONUS=100.00|UNION=-10.00"), L("MEAL2=25.00|-"), L("TRANS=350.00|-")}));
    // MEAL of D2 sums to 50 (E003) + 40 - 40; nothing cancels to a line.
    EXPECT_EQ(rowsOf("P_HIST2A", L("D2"), L("ADMIN")), (QStringList{L("MEAL=50.00|-")}));
    EXPECT_EQ(rowsOf("P_HIST2A", L("D1"), L("OTHER"), L("OTHER")), (QStringList{L("X=1.00|-")}));

    const report::Document doc = report::layout(table.prepare());
    EXPECT_EQ(doc.caption, L("Allowance/Ded Report"));
    EXPECT_EQ(doc.textsOf(L("title")).value(0), L("DEPARTMENT ALLOWANCE / DEDUCTION AS AT MARCH 2020"));
    EXPECT_EQ(doc.textsOf(L("employee")).value(0), L("Employee#E001 (ALICE TAN)"));
    EXPECT_EQ(doc.textsOf(L("department")).value(0), L("Department : D1 (FINANCE)"));
    // 100 + 25 + 150 + 200 from the four detail rows of E001.
    EXPECT_EQ(doc.textsOf(L("empSubTotalAllowance")).value(0), L("475.00"));
    EXPECT_EQ(doc.textsOf(L("empSubTotalDeduction")).value(0), L("-10.00"));
    EXPECT_EQ(doc.textsOf(L("Allowance")).mid(0, 4), (QStringList{L("Bonus"), L("Meal Two"), L("Transport"), L("Transport")}));
    // The department figures follow the summed rows, where the 40 and -40 of E004 cancel out, so
    // D2 shows the 50 of E003. The grand totals below add up the detail lines instead, which is
    // why they are not the sum of these two.
    EXPECT_EQ(doc.textsOf(L("deptSubTotalAllowance")), (QStringList{L("475.00"), L("50.00")}));
    // 475 + 50 (E003) + 40 (E004).
    EXPECT_EQ(doc.textsOf(L("grandTotalAllowance")), QStringList{L("565.00")});
    // -10 for UNION of E001 and -40 for MEAL of E004.
    EXPECT_EQ(doc.textsOf(L("grandTotalDeduction")), QStringList{L("-50.00")});
    // Each department on its own page.
    EXPECT_GE(doc.pageCount(), 2);
}

TEST_P(DeptAllowanceTest, SummaryFormAndTheCycleChoice)
{
    addMonth();
    // The item is made in cycle M, apart from the month's other items, so the two cycle choices
    // below give different sums.
    addItem(L("E001"), L("MEAL"), "33.00", L("202003"), L("M"));
    // Mid-month only.
    RegisterSelection s = allowanceSelection();
    s.reportKey = L("Allw-Ded-Summary");
    s.cycleCodes = {L("M"), L("M"), L("M"), L("M")};
    {
        // The block ends this table before the next one is built. The second build for the same
        // user replaces the rows of the first: MEAL=33.00 appears once afterwards.
        DeptAllowanceTable table(db(), s, false, progress_);
        table.BuildAllowanceTable();
        EXPECT_EQ(rowsOf("P_HIST2A", L("D1"), L("ADMIN")), QStringList{L("MEAL=33.00|-")});
        EXPECT_TRUE(table.detailRows().isEmpty());
    }
    // Full month: every cycle.
    s.cycleCodes = {L("F"), L("F"), L("F"), L("F")};
    DeptAllowanceTable table(db(), s, false, progress_);
    table.BuildAllowanceTable();
    EXPECT_EQ(rowsOf("P_HIST2A", L("D1"), L("ADMIN")),
              (QStringList{L("BONUS=100.00|UNION=-10.00"), L("MEAL=33.00|-"), L("TRANS=200.00|-")}));
    const report::Document doc = report::layout(table.prepare());
    EXPECT_EQ(doc.textsOf(L("title")).value(0), L("DEPARTMENT ALLOWANCE / DEDUCTION SUMMARY AS AT MARCH 2020"));
    EXPECT_EQ(doc.textsOf(L("deptTotalAllowance")), (QStringList{L("333.00"), L("50.00")}));
    EXPECT_EQ(doc.textsOf(L("AllowanceCpf")).value(0), L("N"));
    EXPECT_EQ(doc.textsOf(L("grandTotalAllowance")), QStringList{L("383.00")});
}

TEST_P(DeptAllowanceTest, AStoppedRunKeepsWhatWasPlacedAndBuildsTheSummary)
{
    addMonth();
    // The limit of 2 stops the run after two lines. E001's UNION deduction is not reached, so both
    // right sides stay empty.
    ui::CountingProgress stopAfterTwo(2);
    DeptAllowanceTable table(db(), allowanceSelection(), true, stopAfterTwo);
    table.BuildAllowanceTable();
    EXPECT_TRUE(table.cancelled());
    // E001's BONUS and TRANS were placed, both on the allowance side.
    EXPECT_EQ(rowsOf("P_HIST2", L("D1"), L("E001")), (QStringList{L("BONUS=100.00|-"), L("TRANS=200.00|-")}));
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM P_HIST2 WHERE USERID = 'ADMIN'")).asInt(), 2);
}

// Supplies the engines as parameters to the TEST_P cases; googletest runs no TEST_P body without
// an instantiation.
VELTO_DB_TEST_SUITE(DeptAllowanceTest);

class PaidOutTest : public RegisterDbTest {
protected:
    // The base SetUp comes first because addMonth() needs the database, and the updates need the
    // pay records that addMonth() makes: an UPDATE that matches no row changes nothing and raises
    // no error.
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        addMonth();
        // E005, whose wage is hidden, is put in D1 and C1 as well, so a leak of that pay would
        // change their totals.
        db::Query::run(db(), L("UPDATE P_HTRX SET DEPARTMENT = 'D1', COSTCENTE = 'C1' WHERE EMPCODE IN ('E001', 'E002', 'E005')"));
        db::Query::run(db(), L("UPDATE P_HTRX SET DEPARTMENT = 'D2', COSTCENTE = 'C9' WHERE EMPCODE IN ('E003', 'E004')"));
        db::Query::run(db(), L("UPDATE P_HTRX SET FWL = 300, ANLV_BAL = 12.34 WHERE EMPCODE = 'E003'"));
    }
    RegisterSelection paidOutSelection(const char* key)
    {
        RegisterSelection s = selection(L(key));
        s.costFrom = L("C1");
        s.costTo = L("C9");
        return s;
    }
    // A second way to the total, straight from the pay records, to hold the report against. The
    // text in `where` is put behind the existing condition, so it has to begin with AND. Without
    // it, all periods in the table count.
    Money plainPaidOut(const QString& where = QString())
    {
        return db::Query::scalar(db(), L("SELECT SUM(H.GROSS_WAGE + H.CPFEMPER + H.FWL + H.SDF + H.ANLV_BAL) FROM P_HTRX H "
                                         "JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE WHERE E.HIDE_WAGE <> 'T' ")
                                           + where)
            .asMoney();
    }
};

TEST_P(PaidOutTest, ByEmployeeLinesAndGrandTotal)
{
    TotalPaidOutReport r(db(), paidOutSelection("Paid-Out-ByEmp"), PaidOutView::ByEmployee);
    r.OpenPaidOutQuery();
    QStringList got;
    Money sumOfLines;
    for (const PaidOutLine& l : r.lines()) {
        got << l.code + QLatin1Char(' ') + l.name + QLatin1Char(' ') + l.total().toString();
        sumOfLines += l.total();
    }
    // 3927.00 + 1766.84 + 874.84 + 250.00 = 6818.68, the total expected below; the hidden E005 has
    // no line.
    EXPECT_EQ(got, (QStringList{L("E001 ALICE TAN 3927.00"), L("E002 BOB LIM 1766.84"), L("E003 CAROL ONG 874.84"),
                                L("E004 DAVID NG 250.00")}));
    EXPECT_EQ(r.totals().total(), mm("6818.68"));
    // The report's total is compared with its own lines and then with the separate SQL sum, so an
    // error in either the lines or the total shows.
    EXPECT_EQ(r.totals().total(), sumOfLines);
    EXPECT_EQ(r.totals().total(), plainPaidOut());
    EXPECT_EQ(r.totals().lines, 4);
    EXPECT_EQ(r.title(), L("Total Paid Out Report - By Employee From Period 202003 To 202003"));

    const report::Document doc = report::layout(r.prepare());
    EXPECT_EQ(doc.caption, L("Total Cost Report"));
    EXPECT_EQ(doc.textsOf(L("codeHeading")), QStringList{L("Employee#")});
    EXPECT_EQ(doc.textsOf(L("total")), (QStringList{L("3,927.00"), L("1,766.84"), L("874.84"), L("250.00")}));
    EXPECT_EQ(doc.textsOf(L("grandtotal")), QStringList{L("6,818.68")});
    EXPECT_EQ(doc.textsOf(L("grandfwl")), QStringList{L("300.00")});
    EXPECT_EQ(doc.textsOf(L("grandmso")), QStringList{L("12.34")});
    EXPECT_EQ(doc.textsOf(L("lineCount")), QStringList{L("4")});

    QTemporaryDir dir;
    const QString pdf = dir.filePath(L("paidout.pdf"));
    report::savePdf(doc, pdf);
    QProcess p;
    p.start(L("pdftotext"), {L("-layout"), pdf, L("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(L("Total Paid Out Report - By Employee From Period 202003 To 202003"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("6,818.68"))) << text.toStdString();
}

TEST_P(PaidOutTest, ByDepartmentAndCostCentreFollowThePayRecord)
{
    // E001 paid in February under D2: he counts under both departments.
    RegisterPay feb;
    feb.emp = L("E001");
    feb.basic = "1000.00"; feb.cpfEr = "170.00"; feb.nett = "800.00";
    addPay(feb, L("202002"));
    // Run after addPay(), since the updates in SetUp() ran before this record existed. The period
    // picks out the February row and leaves E001's March row in D1.
    db::Query::run(db(), L("UPDATE P_HTRX SET DEPARTMENT = 'D2', COSTCENTE = 'C5' WHERE PERIOD = '202002'"));
    db::Query::run(db(), L("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CST', 'C1', 'HEAD OFFICE')"));

    RegisterSelection s = paidOutSelection("Paid-Out-ByDept");
    s.periodFrom = L("202002");
    TotalPaidOutReport byDept(db(), s, PaidOutView::ByDepartment);
    byDept.OpenPaidOutQuery();
    ASSERT_EQ(byDept.lines().size(), 2);
    EXPECT_EQ(byDept.lines()[0].code, L("D1"));
    EXPECT_EQ(byDept.lines()[0].name, L("FINANCE"));
    EXPECT_EQ(byDept.lines()[0].total(), mm("5693.84"));
    EXPECT_EQ(byDept.lines()[1].code, L("D2"));
    // 874.84 + 250.00 for E003 and E004 in March, and 1000.00 + 170.00 for E001 in February.
    EXPECT_EQ(byDept.lines()[1].total(), mm("2294.84"));
    EXPECT_EQ(byDept.totals().total(), plainPaidOut(L("AND H.PERIOD >= '202002'")));

    s.reportKey = L("Paid-Out-ByCostCentre");
    TotalPaidOutReport byCst(db(), s, PaidOutView::ByCostCentre);
    byCst.OpenPaidOutQuery();
    QStringList got;
    for (const PaidOutLine& l : byCst.lines())
        got << l.code + QLatin1Char('/') + l.name + QLatin1Char('/') + l.total().toString();
    // A cost centre without a code row has no description.
    EXPECT_EQ(got, (QStringList{L("C1/HEAD OFFICE/5693.84"), L("C5//1170.00"), L("C9//1124.84")}));
    EXPECT_EQ(byCst.title(), L("Total Paid Out Report - By Cost Centre From Period 202002 To 202003"));

    // February's pay made a special run: left out with the end-of-month
    // choice, taken with every cycle.
    db::Query::run(db(), L("UPDATE P_HTRX SET CYCLE = 'S' WHERE PERIOD = '202002'"));
    TotalPaidOutReport endOnly(db(), s, PaidOutView::ByCostCentre);
    endOnly.OpenPaidOutQuery();
    // Without February the C5 line disappears, and C1 and C9 remain.
    EXPECT_EQ(endOnly.lines().size(), 2);
    s.cycleCodes = {L("F"), L("F"), L("F"), L("F")};
    TotalPaidOutReport all(db(), s, PaidOutView::ByCostCentre);
    all.OpenPaidOutQuery();
    EXPECT_EQ(all.lines().size(), 3);
}

VELTO_DB_TEST_SUITE(PaidOutTest);

} // namespace
} // namespace velto::test
