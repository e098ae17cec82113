// A supervisor's successor takes his place: the notification lists, the
// global update over the company's tables and the query update over one
// employee's rows.

#include "employee/approval_flows.h"

#include "common/audit/audit.h"
#include "employee/forms/TFormSupervisor.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

TEST(SupervisorList, OnlyTheCompanysItemOfTheOldNumberChanges)
{
    struct Case {
        const char *list, *expected;
    } cases[] = {
        {"1001aC1az", "2002aC1az"},
        {"3003aC1az1001aC1az", "3003aC1az2002aC1az"},
        // Another company's item of the same number stays.
        {"1001aC2az", "1001aC2az"},
        {"1001aC2az1001aC1az", "1001aC2az2002aC1az"},
        // A longer number ending in the old one is not its item.
        {"11001aC1az", "11001aC1az"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceSupervisorInList(QString::fromLatin1(c.list), "1001", "2002", "C1"), QString::fromLatin1(c.expected))
            << c.list;
}

namespace {

class ApprovalFlowsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        setup::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "SETUP", "AUDITDET", "AUDITDTL", "SUPVRTBL", "CFG_APPROVAL"});
        session.Db = &db();
        session.UserId = QStringLiteral("ADMIN");
        session.setPeriod(QStringLiteral("202612"));
        session.CompanyCode = QStringLiteral("C1");
        for (const char* no : {"1001", "2002"})
            db::Query::run(db(), "INSERT INTO SUPVRTBL (EMP_NO, EMP_NAME) VALUES (:E, :N)",
                           {{"E", QString::fromLatin1(no)}, {"N", QStringLiteral("Boss ") + QString::fromLatin1(no)}});
        addEmployee("A1", "1001", "", "1001");
        addEmployee("A2", "9999", "1001", "");
        addEmployee("A3", "1001", "", "");
        db().execScript("CREATE TABLE OT_GRP_EMP (DEPT VARCHAR(12), EMP_NO VARCHAR(12), SUP1 VARCHAR(12), SUP2 VARCHAR(12), "
                        "SUP3 VARCHAR(12))");
        db::Query::run(db(), "INSERT INTO OT_GRP_EMP (DEPT, EMP_NO, SUP1, SUP2, SUP3) VALUES ('D', 'A1', '1001', '', '1001')");
        db::Query::run(db(), "INSERT INTO OT_GRP_EMP (DEPT, EMP_NO, SUP1, SUP2, SUP3) VALUES ('D', 'A3', '1001', '', '')");
    }

    void addEmployee(const char* no, const char* sup1, const char* sup2, const char* stin3)
    {
        db::Query::run(db(),
                       "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SUPERVISOR_CODE, SUPERVISOR_CODE2, STIN3) "
                       "VALUES (:E, :E, :S1, :S2, :T3)",
                       {{"E", QString::fromLatin1(no)}, {"S1", QString::fromLatin1(sup1)}, {"S2", QString::fromLatin1(sup2)},
                        {"T3", QString::fromLatin1(stin3)}});
        db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'ADMIN')", {{"E", QString::fromLatin1(no)}});
    }

    QString text(const QString& sql) { return db::Query::scalar(db(), sql).asString().trimmed(); }

    // Supervisor fields of an employee: "sup1/sup2/stin3".
    QString supervisorsOf(const char* no)
    {
        db::Query q(db(), "SELECT SUPERVISOR_CODE, SUPERVISOR_CODE2, STIN3 FROM EMPLOYEE WHERE EMP_NO = :E");
        q.bind("E", QString::fromLatin1(no));
        q.open();
        return q.text("SUPERVISOR_CODE").trimmed() + "/" + q.text("SUPERVISOR_CODE2").trimmed() + "/"
               + q.text("STIN3").trimmed();
    }

    // The service on the session's contexts; the supervisor list is in the
    // company database.
    ApprovalFlows flowsOfSession()
    {
        return ApprovalFlows(db(), session.auditTablesSource(), session.userContext(), session.periodContext(), db());
    }

    // The session's audit cursors go before the database they read.
    void TearDown() override
    {
        session.closeDataSets();
        DbTest::TearDown();
    }

    common::Session session;
};

} // namespace

TEST_P(ApprovalFlowsTest, GlobalUpdateMovesEveryReferenceOfTheCompany)
{
    db::Query::run(db(), "INSERT INTO SETUP (EMPID, EMPCOM, SUBCOM, SUBCODE) VALUES ('A1', 'C1', 'C1', '1001')");
    db::Query::run(db(), "INSERT INTO SETUP (EMPID, EMPCOM, SUBCOM, SUBCODE) VALUES ('A2', 'C2', 'C2', '1001')");
    ApprovalFlows flows = flowsOfSession();
    ui::CountingProgress progress;
    EXPECT_TRUE(flows.replaceSupervisorGlobally("1001", "2002", progress));

    // Level 1 and stand-in 3 of one employee both move.
    EXPECT_EQ(supervisorsOf("A1"), "2002//2002");
    EXPECT_EQ(supervisorsOf("A2"), "9999/2002/");
    EXPECT_EQ(supervisorsOf("A3"), "2002//");
    EXPECT_EQ(text("SELECT SUBCODE FROM SETUP WHERE EMPID = 'A1'"), "2002");
    // Another company's self-service row keeps its supervisor.
    EXPECT_EQ(text("SELECT SUBCODE FROM SETUP WHERE EMPID = 'A2'"), "1001");
    EXPECT_EQ(text("SELECT SUP1 FROM OT_GRP_EMP WHERE EMP_NO = 'A1'"), "2002");
    EXPECT_EQ(text("SELECT SUP3 FROM OT_GRP_EMP WHERE EMP_NO = 'A1'"), "2002");
    EXPECT_EQ(text("SELECT OPERATION FROM AUDITDET"), "APPROVAL FLOW");
    EXPECT_EQ(text("SELECT FIELD FROM AUDITDTL") + "|" + text("SELECT OLD_VALUE FROM AUDITDTL") + "|"
                  + text("SELECT NEW_VALUE FROM AUDITDTL"),
              "APPROVAL UPDATE ON SUPVR|1001|2002");

    // The same number twice does nothing.
    EXPECT_FALSE(flows.replaceSupervisorGlobally("2002", "2002", progress));
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM AUDITDET").asInt(), 1);
}

TEST_P(ApprovalFlowsTest, UnknownSupervisorsStopBeforeAnythingIsWritten)
{
    ApprovalFlows flows = flowsOfSession();
    ui::CountingProgress progress;
    for (const auto& [oldNo, newNo] : {std::pair{"1001", "7777"}, std::pair{"7777", "2002"}, std::pair{"", "2002"}}) {
        try {
            flows.replaceSupervisorGlobally(oldNo, newNo, progress);
            ADD_FAILURE() << oldNo << " " << newNo;
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), "System unable to locate supervisor!");
        }
    }
    EXPECT_EQ(supervisorsOf("A1"), "1001//1001");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM AUDITDET").asInt(), 0);
}

TEST_P(ApprovalFlowsTest, QueryUpdateReachesOnlyTheQuerysEmployees)
{
    ApprovalFlows flows = flowsOfSession();
    ui::CountingProgress progress;
    try {
        flows.replaceSupervisorForQuery(session.filterContext(), "1001", "2002", progress);
        ADD_FAILURE() << "no query chosen";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), "No Query found!,system is unable to perform the operation!");
    }

    session.QueryCode = QStringLiteral("AD-HOC");
    session.QuerySelectionFilter = common::SqlFilter::constant(QStringLiteral(" AND EMPLOYEE.EMP_NO <> 'A3' "));
    session.rebuildEmployeeFilter();
    common::AppendAuditDet(session.auditTables().TableAuditHD, session.userContext(), session.periodContext(),
                           QStringLiteral("APPROVAL FLOW"), "1001");
    const ApprovalFlows::QueryUpdate r = flows.replaceSupervisorForQuery(session.filterContext(), "1001", "2002", progress);
    EXPECT_EQ(r.employees, 3 - 1);
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(supervisorsOf("A1"), "2002//2002");
    EXPECT_EQ(supervisorsOf("A2"), "9999/2002/");
    EXPECT_EQ(supervisorsOf("A3"), "1001//");
    EXPECT_EQ(text("SELECT SUP1 FROM OT_GRP_EMP WHERE EMP_NO = 'A3'"), "1001");
    EXPECT_EQ(text("SELECT NEW_VALUE FROM AUDITDTL WHERE NEW_VALUE LIKE '%A1'"), "2002 on Employee:A1");
}

TEST_P(ApprovalFlowsTest, FormAsksThenReportsTheOutcome)
{
    ui::ScriptedPrompt prompt;
    TFormSupervisor form(session, db(), prompt);
    ASSERT_EQ(form.CurrentSupervisor->count(), 3); // the blank row and the two supervisors
    form.CurrentSupervisor->setCurrentIndex(form.CurrentSupervisor->findData(QStringLiteral("1001")));
    form.ReplaceBy->setCurrentIndex(form.ReplaceBy->findData(QStringLiteral("2002")));

    prompt.answerNo("Confirm to proceed the Global update?");
    EXPECT_FALSE(form.globalUpdate());
    EXPECT_EQ(supervisorsOf("A1"), "1001//1001");

    prompt.answerYes("Confirm to proceed the Global update?");
    EXPECT_TRUE(form.globalUpdate());
    EXPECT_EQ(supervisorsOf("A1"), "2002//2002");
    EXPECT_TRUE(prompt.wasShown("Update completed"));

    // A number the list does not hold is refused with the list's message.
    form.ReplaceBy->setEditText(QStringLiteral("7777"));
    prompt.answerYes("Confirm to proceed the Global update?");
    EXPECT_FALSE(form.globalUpdate());
    EXPECT_TRUE(prompt.wasShown("System unable to locate supervisor!"));
}

TEST_P(ApprovalFlowsTest, TransferSupervisorsKeepTheLeaveApprovers)
{
    // "leave" rows: "level/standin:sup" of A1.
    const auto rows = [&] {
        QStringList out;
        db::Query q(db(), "SELECT [LEVEL], STANDIN_LEVEL, SUP_NO FROM CFG_APPROVAL WHERE EMP_NO = 'A1' ORDER BY [LEVEL], COALESCE(STANDIN_LEVEL, 0)");
        for (q.open(); !q.eof(); q.next())
            out << QString::number(q.integer("LEVEL")) + "/" + (q.isNull("STANDIN_LEVEL") ? QString("-") : QString::number(q.integer("STANDIN_LEVEL")))
                       + ":" + q.text("SUP_NO").trimmed();
        return out;
    };
    SetApprover(db(), "A1", "1001", "2002", 1, "Leave", "leave");
    SetApprover(db(), "A1", "2002", "", 2, "Leave", "leave");
    EXPECT_EQ(rows(), (QStringList{"1/-:1001", "1/1:2002", "2/-:2002"}));
    // Clearing the alternate removes only the alternate row; a new number
    // replaces the main one in place.
    SetApprover(db(), "A1", "3003", "", 1, "Leave", "leave");
    EXPECT_EQ(rows(), (QStringList{"1/-:3003", "2/-:2002"}));
    SetApprover(db(), "A1", "", "", 2, "Leave", "leave");
    EXPECT_EQ(rows(), QStringList{"1/-:3003"});
}

TEST_P(ApprovalFlowsTest, DialogRowsAreCheckedAndCopiedToTheQuery)
{
    ApprovalFlows flows = flowsOfSession();
    EXPECT_EQ(ApprovalFlows::nextLevel({ApprovalRow{"1001", 1}, ApprovalRow{"2002", 3}}), 4);
    EXPECT_EQ(ApprovalFlows::nextLevel({}), 1);
    try {
        flows.saveApprovalRows("A1", "Leave", {ApprovalRow{"9999", 1}});
        ADD_FAILURE();
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), "Invalid Employee# 9999 found!");
    }
    const QList<ApprovalRow> flow{ApprovalRow{"1001", 1}, ApprovalRow{"2002", 1, 1}, ApprovalRow{"2002", 2}};
    flows.saveApprovalRows("A1", "Leave", flow);
    EXPECT_EQ(flows.approvalRows("A1", "Leave").size(), 3);
    // The main approver is stored without a stand-in level.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM CFG_APPROVAL WHERE STANDIN_LEVEL IS NULL").asInt(), 2);

    // A2 had more levels: the copy replaces them.
    SetApprover(db(), "A2", "1001", "", 5, "Leave", "leave");
    session.QueryCode = QStringLiteral("AD-HOC");
    session.QuerySelectionFilter = common::SqlFilter::constant(QStringLiteral(" AND EMPLOYEE.EMP_NO = 'A2' "));
    session.rebuildEmployeeFilter();
    const auto listed = flows.queryEmployees(session.filterContext());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(flows.copyApprovalFlow(flow, {listed.first().first}), (QStringList{"Employee#A2", "-completed-"}));
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM CFG_APPROVAL WHERE EMP_NO = 'A2'").asInt(), 3);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT MAX([LEVEL]) FROM CFG_APPROVAL WHERE EMP_NO = 'A2'").asInt(), 2);
}

VELTO_DB_TEST_SUITE(ApprovalFlowsTest);
