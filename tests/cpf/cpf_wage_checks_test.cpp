// The CPF consistency checks and the CPF wage check of the employees at the
// yearly ceiling.

#include "cpf/cpf_wage_checks.h"
#include "cpf_edi_test_support.h"

#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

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
        for (const char* t : {"USERAUDIT", "AUDITDTL"})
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

VELTO_DB_TEST_SUITE(CpfWageChecksTest);

} // namespace cpf_wage_checks_test
