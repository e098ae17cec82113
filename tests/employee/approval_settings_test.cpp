// The claim approval flows written after an employee is saved, and the
// guard against overwriting his changes that wait in self-service.

#include "employee/approval_settings.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

class ApprovalSettingsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        setup::registerTables();
        createTables({"EMPLOYEE", "EMPMISC", "CUSTOM"});
        db().execScript(QStringLiteral(
            "CREATE TABLE EMP_APPROVAL_FLOW (EMP_NO VARCHAR(12), FLOW_GROUP VARCHAR(10), LEVEL VARCHAR(10), "
            "SUPERVISOR_CODE VARCHAR(12), STANDIN VARCHAR(12), QUERY VARCHAR(10), CO_ID VARCHAR(8))"));
        db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SUPERVISOR_CODE, HRLEVEL) VALUES ('E1', 'ALICE', 'S1', 'S2')"));
        db::Query::run(db(), QStringLiteral("INSERT INTO EMPMISC (EMP_NO, BOOLEAN9, CHAR1, CHAR2) VALUES ('E1', 'T', 'C1', 'C2')"));
        customer = common::CustomerProfile({.customId1 = QStringLiteral("KU")});
    }
    void setting(const char* module, const char* parameter, const char* value)
    {
        db::Query::run(db(), QStringLiteral("DELETE FROM CUSTOM WHERE MODULE = :M AND PARAMETER = :P"),
                       {{"M", QLatin1String(module)}, {"P", QLatin1String(parameter)}});
        db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (ID, MODULE, PARAMETER, PARAMETER_VALUE) VALUES (:I, :M, :P, :V)"),
                       {{"I", ++customId}, {"M", QLatin1String(module)}, {"P", QLatin1String(parameter)}, {"V", QLatin1String(value)}});
    }
    QStringList flows()
    {
        db::Query q(db(), QStringLiteral("SELECT FLOW_GROUP, LEVEL, SUPERVISOR_CODE, STANDIN, QUERY, CO_ID FROM EMP_APPROVAL_FLOW "
                                         "WHERE EMP_NO = 'E1' ORDER BY FLOW_GROUP, LEVEL"));
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                               q.value(4).asString(), q.value(5).asString()}
                       .join(QLatin1Char('|'));
        return out;
    }
    common::CustomerProfile customer;
    int customId = 0;
};

TEST_P(ApprovalSettingsTest, DefaultClaimApproversAndAClearedSettingRemovesItsRow)
{
    setting("APPR_ID1", "APPR_ID1", "A1");
    setting("APPR_ID2", "APPR_ID2", "A2");
    setting("APPR_ID3", "APPR_ID3", "A3");
    setting("APPR_ID4", "APPR_ID4", "A4");
    SyncClaimApprovalFlows(db(), "E1", customer, "#ACME");
    EXPECT_EQ(flows(), (QStringList{"DEFAULT2|1.00|A3||DEFAULT2|ACME", "DEFAULT2|2.00|A4||DEFAULT2|ACME",
                                    "DEFAULTA|1.00|A1|A2|DEFAULTA|ACME"}));

    setting("APPR_ID3", "APPR_ID3", "");
    SyncClaimApprovalFlows(db(), "E1", customer, "#ACME");
    EXPECT_EQ(flows(), (QStringList{"DEFAULT2|2.00|A4||DEFAULT2|ACME", "DEFAULTA|1.00|A1|A2|DEFAULTA|ACME"}));
}

TEST_P(ApprovalSettingsTest, OwnSupervisorsWithoutTheDefaultsAndTheClaimSetUpApprover)
{
    db::Query::run(db(), QStringLiteral("UPDATE EMPMISC SET BOOLEAN9 = 'F' WHERE EMP_NO = 'E1'"));
    setting("APPR_ID4", "APPR_ID4", "A4");
    setting("ECLAIM", "METHOD", "CLMSETUP");
    SyncClaimApprovalFlows(db(), "E1", customer, "ACME");
    EXPECT_EQ(flows(), (QStringList{"DEFAULT|1.00|C1|C2|DEFAULT|ACME", "DEFAULT2|2.00|A4||DEFAULT2|ACME",
                                    "DEFAULTA|1.00|S1||DEFAULTA|ACME", "DEFAULTA|2.00|S2||DEFAULTA|ACME"}));

    // Another customer keeps only the claim set-up row.
    db::Query::run(db(), QStringLiteral("DELETE FROM EMP_APPROVAL_FLOW"));
    SyncClaimApprovalFlows(db(), "E1", common::CustomerProfile(), "ACME");
    EXPECT_EQ(flows(), QStringList{"DEFAULT|1.00|C1|C2|DEFAULT|ACME"});
}

TEST_P(ApprovalSettingsTest, PendingSelfServiceChangesAreFoundAndOverwritten)
{
    // Without the status columns nothing is pending.
    EXPECT_FALSE(HasPendingSelfServiceChanges(db(), "E1"));
    db().execScript(QStringLiteral("ALTER TABLE EMPLOYEE ADD COLUMN E_TAB1STATUS VARCHAR(1);"
                                   "ALTER TABLE EMPLOYEE ADD COLUMN E_TAB3STATUS VARCHAR(1);"
                                   "CREATE TABLE E_EMPLOYEE (EMP_NO VARCHAR(12), EMP_NAME VARCHAR(40));"
                                   "CREATE TABLE E_EMP_BNK (EMP_CODE VARCHAR(12), BANK_CODE VARCHAR(8))"));
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET E_TAB1STATUS = 'A', E_TAB3STATUS = 'P' WHERE EMP_NO = 'E1'"));
    db::Query::run(db(), QStringLiteral("INSERT INTO E_EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'ALICE T'), ('E2', 'BOB')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO E_EMP_BNK (EMP_CODE, BANK_CODE) VALUES ('E1', '7171')"));
    EXPECT_TRUE(HasPendingSelfServiceChanges(db(), "E1"));
    EXPECT_FALSE(HasPendingSelfServiceChanges(db(), "E9"));

    OverwritePendingSelfServiceChanges(db(), "E1");
    EXPECT_FALSE(HasPendingSelfServiceChanges(db(), "E1"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT E_TAB3STATUS FROM EMPLOYEE WHERE EMP_NO = 'E1'")).asString(), "A");
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM E_EMPLOYEE")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM E_EMP_BNK")).asInt(), 0);
}

// The time module's overtime-group row: the customers that keep it, the
// layout's choice of department, and the KU path's own rule for leavers;
// the mailed copy of a payslip password is the sealed one.
TEST_P(ApprovalSettingsTest, OvertimeGroupRowAndMailedPasswordCopy)
{
    createTables({"EMAIL_PASS"});
    db().execScript(QStringLiteral(
        "CREATE TABLE OT_GRP_EMP (DEPT VARCHAR(12), EMP_NO VARCHAR(12), EMP_NAME VARCHAR(50), GROUP_CODE VARCHAR(15), "
        "PROCESS INTEGER, SUP1 VARCHAR(12), GRPID VARCHAR(8), TERMINATED VARCHAR(4), SECTION_CODE VARCHAR(8));"
        "CREATE TABLE OT_LAYOUT (GRID_CODE VARCHAR(20), FIELD_NAME VARCHAR(30), CTRL_VALUE VARCHAR(30), SELECTED VARCHAR(1))"));
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET DEPARTMENT_CODE = 'FIN', SECTION_CODE = 'S1', PAY_GROUP = 'MTH', "
                                        "TERMINATION_DATE = '2026-04-15', E_PASS = 'sealed:abc' WHERE EMP_NO = 'E1'"));
    const auto row = [&] {
        db::Query q(db(), QStringLiteral("SELECT GROUP_CODE, GRPID, PROCESS, TERMINATED, DEPT, SECTION_CODE, SUP1, EMP_NAME "
                                         "FROM OT_GRP_EMP WHERE EMP_NO = 'E1'"));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << QStringList{q.text("GROUP_CODE"), q.text("GRPID"), QString::number(q.integer("PROCESS")), q.text("TERMINATED"),
                               q.text("DEPT"), q.text("SECTION_CODE"), q.text("SUP1"), q.text("EMP_NAME")}
                       .join(QLatin1Char('|'));
        return out;
    };
    common::CustomerProfile none;
    SyncOtGroupRows(db(), "E1", none, "202604");
    EXPECT_TRUE(row().isEmpty());

    common::CustomerProfile farlude({.customerId = QStringLiteral("FARLUDE")});
    SyncOtGroupRows(db(), "E1", farlude, "202604");   // leaves after the period's first day: not yet left
    EXPECT_EQ(row(), QStringList{"DEFAULT|01|0|N|FIN|S1||ALICE"});
    SyncOtGroupRows(db(), "E1", farlude, "202605");
    EXPECT_EQ(row(), QStringList{"DEFAULT|01|0|Y|FIN|S1||ALICE"});
    db::Query::run(db(), QStringLiteral("INSERT INTO OT_LAYOUT (GRID_CODE, FIELD_NAME, SELECTED) VALUES ('GLOBAL', 'dept_as_paygroup', '1')"));
    SyncOtGroupRows(db(), "E1", farlude, "202604");
    EXPECT_EQ(row(), QStringList{"DEFAULT|01|0|N|MTH|S1||ALICE"});

    db::Query::run(db(), QStringLiteral("DELETE FROM OT_GRP_EMP"));
    SyncOtGroupRows(db(), "E1", customer, "202604");   // KU: any termination date has him left
    EXPECT_EQ(row(), QStringList{"DEFAULT|01|0|Y|FIN|S1|S1|ALICE"});

    CopyPayslipPasswordForMail(db(), "E1", customer, "202604");
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMAIL_PASS")).asInt(), 0);
    common::CustomerProfile mail({.customId1 = QStringLiteral("EMAIL_PASS")});
    CopyPayslipPasswordForMail(db(), "E1", mail, "202604");
    CopyPayslipPasswordForMail(db(), "E1", mail, "202605");   // the one row is brought up to date
    db::Query q(db(), QStringLiteral("SELECT PERIOD, E_PASS, EMP_NAME FROM EMAIL_PASS WHERE EMP_NO = 'E1'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text("PERIOD"), "202604");
    EXPECT_EQ(q.text("E_PASS"), "sealed:abc");
    EXPECT_EQ(q.text("EMP_NAME"), "ALICE");
    q.next();
    EXPECT_TRUE(q.eof());
}

} // namespace

VELTO_DB_TEST_SUITE(ApprovalSettingsTest);
