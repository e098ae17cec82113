// The CPF consistency checks and the CPF wage check of the employees at the
// yearly ceiling.

#include "cpf/cpf_wage_checks.h"
#include "cpf_edi_test_support.h"

#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;
using velto::test::CpfEdiPay;
using velto::test::m;

namespace cpf_wage_checks_test {

QString q(const char* s) { return QString::fromLatin1(s); }

class CpfWageChecksTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        company = std::make_unique<test::CpfEdiCompany>(db());
        for (const char* t : {"USERAUDIT", "AUDITDTL", "P_HIST1", "CPFMAX"})
            if (!db().tableExists(q(t)))
                db().createTable(db::Catalogue::instance().get(q(t)));
        ctx.user.userId = q("MASTER");
        ctx.period = q("202603");
    }

    void wage(const char* emp, const char* period, const char* amount)
    {
        db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, CPF_WAGE) VALUES (:P, 'E', :E, :W)"),
                       {{q("P"), q(period)}, {q("E"), q(emp)}, {q("W"), m(amount)}});
    }
    void ytd(const char* emp, const char* period, const char* aw, const char* earned)
    {
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFAWWAGE, ACTUAL_AW_PAID) VALUES (:E, :P, 'B', :A, :R)"),
                       {{q("P"), q(period)}, {q("E"), q(emp)}, {q("A"), m(aw)}, {q("R"), m(earned)}});
    }
    qint64 count(const char* sql) { return db::Query::scalar(db(), q(sql)).asInt(); }
    // A full YTDEMPL row of a period and cycle.
    void ytdRow(const char* emp, const char* period, const char* cycle, const char* ow, const char* aw, const char* earned,
                const char* ee = "0", const char* er = "0")
    {
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, EMPLOYEECPF, "
                               "EMPLOYERCPF) VALUES (:E, :P, :C, :O, :A, :R, :EE, :ER)"),
                       {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("O"), m(ow)}, {q("A"), m(aw)},
                        {q("R"), m(earned)}, {q("EE"), m(ee)}, {q("ER"), m(er)}});
    }
    void salary(const char* emp, const char* amount)
    {
        db::Query::run(db(), q("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, NEW_SALARY) "
                               "VALUES (:E, :D, :D, 'NEW', :S)"),
                       {{q("E"), q(emp)}, {q("D"), QDate(2020, 1, 6)}, {q("S"), m(amount)}});
    }
    // An employee at the ceiling: 9,000.00 a month from January to March
    // (8,000.00 counted a month), a March bonus of 10,000.00 charged in full.
    void ceilingEmployee(const char* emp, const char* name)
    {
        company->addEmployee({emp, name, "S7"});
        salary(emp, "9000");
        wage(emp, "202601", "9000");
        wage(emp, "202602", "9000");
        wage(emp, "202603", "84000");
        ytdRow(emp, "202601", "E", "9000", "0", "0", "-1600", "1360");
        ytdRow(emp, "202602", "E", "9000", "0", "0", "-1600", "1360");
        ytdRow(emp, "202603", "E", "9000", "0", "0", "-1600", "1360");
        ytdRow(emp, "202603", "B", "0", "10000", "10000", "-2000", "1700");
    }

    std::unique_ptr<test::CpfEdiCompany> company;
    cpf::CpfCheckContext ctx;
    ui::ScriptedPrompt prompt;
};

TEST_P(CpfWageChecksTest, OnlyEmployeesAtTheYearlyCeilingAreListed)
{
    company->addEmployee({"C001", "Below By A Cent", "S1"});
    company->addEmployee({"C002", "At The Ceiling", "S2"});
    company->addEmployee({"C003", "Last Year Counts Not", "S3"});
    company->addEmployee({"C004", "After The Period", "S4"});
    wage("C001", "202601", "50000");
    wage("C001", "202603", "51999.99");
    wage("C002", "202602", "50000");
    wage("C002", "202603", "52000");
    wage("C003", "202512", "90000");
    wage("C003", "202601", "12000");
    wage("C004", "202603", "100000");
    wage("C004", "202604", "2000");
    const QList<cpf::CpfWageEmployee> list = cpf::CpfWageCheck(db(), ctx).employees();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].empNo, q("C002"));
    EXPECT_EQ(list[0].cpfWages, m("102000"));
}

TEST_P(CpfWageChecksTest, EarnedAdditionalWagesAreCheckedAndAudited)
{
    company->addEmployee({"C010", "Bonus Earner", "S10"});
    ytd("C010", "202603", "5000", "0");
    cpf::CpfWageCheck check(db(), ctx);
    const auto earned = [&] { return db::Query::scalar(db(), q("SELECT ACTUAL_AW_PAID FROM YTDEMPL WHERE EMPCODE='C010'")).asMoney(); };

    struct Refused {
        const char* current;
        const char* amount;
        const char* message;
    };
    const Refused refused[] = {
        {"C011", "100", "Invalid Employee#!"},
        {"C010", "5000.01", "Earned AW Wages must be equal to less than CPF Additional Wages!"},
    };
    for (const Refused& r : refused) {
        try {
            check.setEarnedAdditionalWage(q(r.current), q("C010"), q("202603"), q("B"), m(r.amount));
            ADD_FAILURE() << r.message;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), q(r.message));
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT"), 0);

    check.setEarnedAdditionalWage(q("C010"), q("C010"), q("202603"), q("B"), m("5000"));
    EXPECT_EQ(earned(), m("5000"));
    db::Query a(db(), q("SELECT OPERATION, TABLE_NAME, FIELD_NAME, OLD_VALUE, NEW_VALUE, EMP_NO, USERID FROM USERAUDIT ORDER BY ID"));
    a.open();
    ASSERT_FALSE(a.eof());
    EXPECT_EQ(a.text(q("OPERATION")), q("EDIT"));
    EXPECT_EQ(a.text(q("TABLE_NAME")), q("CPFWAGES"));
    EXPECT_EQ(a.text(q("FIELD_NAME")), q("PERIOD"));
    EXPECT_EQ(a.text(q("OLD_VALUE")), q("202603"));
    EXPECT_EQ(a.text(q("NEW_VALUE")), QString());
    EXPECT_EQ(a.text(q("EMP_NO")), q("C010"));
    EXPECT_EQ(a.text(q("USERID")), q("MASTER"));
    a.next();
    ASSERT_FALSE(a.eof());
    EXPECT_EQ(a.text(q("FIELD_NAME")), q("Earned CPF Wages"));
    EXPECT_EQ(a.text(q("OLD_VALUE")), q("0.00"));
    EXPECT_EQ(a.text(q("NEW_VALUE")), q("5000.00"));
    a.next();
    EXPECT_TRUE(a.eof());

    // The same amount again: no change, no audit.
    check.setEarnedAdditionalWage(q("C010"), q("C010"), q("202603"), q("B"), m("5000"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT"), 2);

    // A locked period is refused and keeps its amount.
    company->company().setCompanyParameter(q("LOCK"), q("T"));
    company->company().setCompanyParameter(q("LOCKPERIOD"), q("202603"));
    try {
        check.setEarnedAdditionalWage(q("C010"), q("C010"), q("202603"), q("B"), m("10"));
        ADD_FAILURE() << "locked period edited";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Pay Period is Locked !"));
    }
    EXPECT_EQ(earned(), m("5000"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT"), 2);
}

TEST_P(CpfWageChecksTest, CheckTablesTellsMissingAndDifferingRows)
{
    company->addPay("K001", {.employee = "-100", .employer = "150"});
    company->addPay("K002", {.employee = "-100", .employer = "150"});
    db::Query::run(db(), q("UPDATE YTDEMPL SET EMPLOYEECPF = -100.01, EMPLOYERCPF = 150.004 WHERE EMPCODE = 'K002'"));
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, CPFEMPEE, CPFEMPER) VALUES ('202603', 'E', 'K003', -1, 1)"));
    cpf::CpfConsistencyChecks(db(), ctx, prompt).checkTables();
    // 150.004 reads 150.00: the same at two decimals.
    EXPECT_EQ(prompt.texts(), (QStringList{q("Employee# K002 CPFEMPEE! cycle : E"),
                                           q("Employee# K003 unable to locate on the YTDEMPL table."), q("-COMPLETE-")}));
}

TEST_P(CpfWageChecksTest, RepairAddsMissingRowsOnceAndRefusesLockedPeriods)
{
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, CPFEMPEE, CPFEMPER) VALUES ('202603', 'E', 'R001', -220, 340)"));
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, CPFEMPEE, CPFEMPER) VALUES ('202603', 'B', 'R001', -20, 30)"));
    company->addPay("R002", {.employee = "-1", .employer = "2"});
    cpf::CpfConsistencyChecks checks(db(), ctx, prompt);
    EXPECT_EQ(checks.repairYtdempl(), 2);
    EXPECT_EQ(checks.repairYtdempl(), 0);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT EMPLOYEECPF FROM YTDEMPL WHERE EMPCODE='R001' AND CYCLE='E'")).asMoney(), m("-220"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT EMPLOYERCPF FROM YTDEMPL WHERE EMPCODE='R001' AND CYCLE='B'")).asMoney(), m("30"));
    EXPECT_EQ(prompt.texts(), (QStringList{q("-YTDEMPL CHECKING COMPLETE-"), q("-YTDEMPL CHECKING COMPLETE-")}));

    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE) VALUES ('202603', 'E', 'R003')"));
    company->company().setCompanyParameter(q("LOCK"), q("T"));
    company->company().setCompanyParameter(q("LOCKPERIOD"), q("202604"));
    EXPECT_THROW(checks.repairYtdempl(), Error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE='R003'"), 0);
}

TEST_P(CpfWageChecksTest, SplitCheckListsPeriodsWhoseOrdinaryAndAdditionalPartsDoNotAddUp)
{
    const auto row = [&](const char* emp, const char* period, const char* cycle, const char* owEe, const char* awEe,
                         const char* ee, const char* owEr, const char* awEr, const char* er) {
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, OWCPFEMPEE, AWCPFEMPEE, EMPLOYEECPF, OWCPFEMPER, "
                               "AWCPFEMPER, EMPLOYERCPF) VALUES (:E, :P, :C, :A, :B, :T, :D, :F, :R)"),
                       {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("A"), m(owEe)}, {q("B"), m(awEe)},
                        {q("T"), m(ee)}, {q("D"), m(owEr)}, {q("F"), m(awEr)}, {q("R"), m(er)}});
    };
    row("D001", "202602", "E", "-100", "0", "-100", "170", "0", "170");        // adds up
    row("D001", "202603", "E", "-100", "0", "-100", "170", "0", "170");
    row("D001", "202603", "B", "0", "-50", "-50", "0", "85", "85");            // adds up over the two runs
    row("D002", "202603", "E", "-100", "-10", "-100", "170", "17", "187");     // employee share differs
    row("D003", "202602", "E", "-100", "0", "-100", "170", "0", "170.01");     // employer share differs
    row("D004", "202512", "E", "-1", "0", "-9", "1", "0", "9");                // last year: not looked at
    const auto diffs = cpf::CpfConsistencyChecks(db(), ctx, prompt).owAwDistribution();
    ASSERT_EQ(diffs.size(), 2);
    EXPECT_EQ(diffs[0].empCode + diffs[0].period, q("D002202603"));
    EXPECT_EQ(diffs[0].employeeCpf, m("-100"));
    EXPECT_EQ(diffs[1].empCode + diffs[1].period, q("D003202602"));
    EXPECT_EQ(diffs[1].employerCpf, m("170.01"));
}

TEST_P(CpfWageChecksTest, ConsoleStatementsAreAuditedWhole)
{
    company->addEmployee({"Q001", "Console Target", "S9"});
    const QString sql = q("UPDATE EMPLOYEE SET EMP_NAME = 'Renamed By The Maintenance Console' WHERE EMP_NO = 'Q001'");
    cpf::CpfConsistencyChecks checks(db(), ctx, prompt);
    checks.runStatement(sql);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO='Q001'")).asString(),
              q("Renamed By The Maintenance Console"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT OPERATION FROM AUDITDET")).asString(), q("SQL CONSOLE"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT USERID FROM AUDITDET")).asString(), q("MASTER"));
    db::Query d(db(), q("SELECT NEW_VALUE FROM AUDITDTL ORDER BY ID"));
    QString kept;
    for (d.open(); !d.eof(); d.next())
        kept += d.text(q("NEW_VALUE"));
    EXPECT_EQ(kept, sql);

    // A statement the database rejects changes nothing, its audit included.
    const qint64 actions = count("SELECT COUNT(*) FROM AUDITDET");
    EXPECT_THROW(checks.runStatement(q("UPDATE NO_SUCH_TABLE SET X = 1")), Error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET"), actions);
}

TEST_P(CpfWageChecksTest, CeilingFiguresOfAnEmployeeAndItsCpfMaxRow)
{
    ceilingEmployee("W001", "Ceiling Reacher");
    const cpf::CpfWageFigures f = cpf::CpfWageCheck(db(), ctx).figures(q("W001"));
    // Three months capped at 8,000.00 and nine more projected: 96,000.00;
    // the 102,000.00 line leaves 6,000.00 for additional wages, 10,000.00
    // of which are charged already.
    EXPECT_EQ(f.cpfMax, m("6000"));
    EXPECT_EQ(f.lessAdditionalWages, m("10000"));
    EXPECT_EQ(f.cpfMaxBalance, m("-4000"));
    EXPECT_EQ(f.effectiveOrdinaryWages, m("96000"));
    EXPECT_EQ(f.effectiveAdditionalWages, m("10000"));
    EXPECT_EQ(f.ytdOrdinaryWages, m("27000"));
    EXPECT_EQ(f.ytdAdditionalWages, m("10000"));
    db::Query row(db(), q("SELECT CPFMAX, OWWAGE, AWWAGE FROM CPFMAX WHERE EMPCODE = 'W001' AND YEAR = '2026'"));
    row.open();
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.money(q("CPFMAX")), m("6000"));
    EXPECT_EQ(row.money(q("OWWAGE")), m("96000"));
    EXPECT_EQ(row.money(q("AWWAGE")), m("10000"));
}

TEST_P(CpfWageChecksTest, ReportKeepsTheFiguresAsTheUsersWorkRowsAndListsTheYearsRows)
{
    ceilingEmployee("W002", "Second Listed");
    ceilingEmployee("W001", "First Listed");
    company->addEmployee({"W003", "Below The Line", "S8"});
    wage("W003", "202603", "101999.99");
    ytdRow("W003", "202603", "E", "8000", "0", "0");
    // Last run's rows of the user go; another user's stay.
    db::Query::run(db(), q("INSERT INTO P_HIST1 (USERID, EMPCODE, YTD01) VALUES ('MASTER', 'OLD', 1)"));
    db::Query::run(db(), q("INSERT INTO P_HIST1 (USERID, EMPCODE, YTD01) VALUES ('OTHER', 'W001', 1)"));
    ytdRow("W001", "202512", "E", "9000", "0", "0");   // last year: not in the report

    const QList<cpf::CpfWageReportEmployee> report = cpf::CpfWageCheck(db(), ctx).report();
    ASSERT_EQ(report.size(), 2);
    EXPECT_EQ(report[0].empNo, q("W001"));
    EXPECT_EQ(report[0].name, q("First Listed"));
    EXPECT_EQ(report[1].empNo, q("W002"));
    EXPECT_EQ(report[0].figures.inReportOrder(),
              (QList<Money>{m("6000"), m("10000"), m("-4000"), m("96000"), m("10000"), m("27000"), m("10000")}));
    QStringList keys;
    for (const cpf::CpfWageRow& r : report[0].rows)
        keys << r.period + r.cycle;
    EXPECT_EQ(keys, (QStringList{q("202601E"), q("202602E"), q("202603B"), q("202603E")}));
    EXPECT_EQ(report[0].rows[2].earnedAdditionalWage, m("10000"));
    EXPECT_EQ(report[0].rows[2].employeeCpf, m("-2000"));

    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'MASTER'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'OTHER'"), 1);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT YTD03 FROM P_HIST1 WHERE USERID = 'MASTER' AND EMPCODE = 'W002'")).asMoney(),
              m("-4000"));
}

TEST_P(CpfWageChecksTest, ConsoleQueryShowsItsRowsAndGoesToAWorkbook)
{
    company->addEmployee({"Q010", "First Row", "S11"});
    company->addEmployee({"Q011", "Second Row", "S12"});
    ytdRow("Q010", "202603", "E", "1234.56", "0", "0");
    cpf::CpfConsistencyChecks checks(db(), ctx, prompt);
    const QString sql = q("SELECT EMPCODE, CPFOWWAGE FROM YTDEMPL ORDER BY EMPCODE");
    std::unique_ptr<db::Query> rows = checks.openStatement(sql);
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->text(q("EMPCODE")), q("Q010"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'SQL CONSOLE'"), 1);
    EXPECT_THROW(checks.openStatement(q("SELECT NOTHING FROM NO_SUCH_TABLE")), Error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'SQL CONSOLE'"), 1);

    QTemporaryDir dir;
    for (const char* name : {"EXPORT.XLS", "EXPORT.xlsx"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(q(name));
        EXPECT_EQ(checks.exportStatement(q("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO LIKE 'Q01%' ORDER BY EMP_NO"), path), 2);
        const sheet::Workbook book = sheet::read(path);
        ASSERT_EQ(book.sheets().size(), 1);
        const sheet::Sheet& s = book.sheets().first();
        EXPECT_EQ(s.name(), q("Export file"));
        EXPECT_EQ(s.value(0, 0).toText().toUpper(), q("EMP_NO"));
        EXPECT_EQ(s.value(1, 0).toText(), q("Q010"));
        EXPECT_EQ(s.value(2, 1).toText(), q("Second Row"));
        EXPECT_EQ(s.lastRow(), 2);
    }
    const QString path = dir.filePath(q("MONEY.XLS"));
    checks.exportStatement(q("SELECT CPFOWWAGE FROM YTDEMPL WHERE EMPCODE = 'Q010'"), path);
    EXPECT_EQ(sheet::read(path).sheets().first().value(1, 0).toText(), q("1234.56"));
    EXPECT_EQ(prompt.texts().count(q("-Export completed-")), 3);
}

TEST_P(CpfWageChecksTest, ConsoleStatementsAreRefusedInALockedPeriod)
{
    company->addEmployee({"Q020", "Kept Name", "S13"});
    company->company().setCompanyParameter(q("LOCK"), q("T"));
    company->company().setCompanyParameter(q("LOCKPERIOD"), q("202603"));
    cpf::CpfConsistencyChecks checks(db(), ctx, prompt);
    try {
        checks.runStatement(q("UPDATE EMPLOYEE SET EMP_NAME = 'Changed' WHERE EMP_NO = 'Q020'"));
        ADD_FAILURE() << "statement ran in a locked period";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Pay Period is Locked !"));
    }
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO='Q020'")).asString(), q("Kept Name"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET"), 0);
}

VELTO_DB_TEST_SUITE(CpfWageChecksTest);

} // namespace cpf_wage_checks_test
