#include "admin_fixture.h"
#include "common/session/menu_access.h"
#include "support/qt_print.h"
#include "platform/report/output.h"
#include "shell/audit/action_audit_trail.h"
#include "platform/sheet/workbook.h"

#include <QTemporaryDir>

using namespace velto;
using namespace velto::shell;

namespace {

class ActionAuditTrailTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        session().UserId = "U1";
        session().CompanyName = "ACME PTE LTD";
        addEmployee({"E1", "Tan Ah Kow", "D1", "T"}, {"U1"});
        addEmployee({"E2", "Lim Bee Hoon", "D1", "F"}, {"U1"});
    }

    // The trail on the session's contexts as they stand now.
    ActionAuditTrail trailOfSession()
    {
        return ActionAuditTrail(db(), session().userContext(), session().periodContext(), session().filterContext(),
                                prompt());
    }

    qint64 action(const char* user, const char* emp, const char* operation, QDate date, QTime time,
                  QList<std::tuple<const char*, const char*, const char*>> fields = {})
    {
        db::Query::run(db(), "INSERT INTO AUDITDET (USERID, [DATE], [TIME], EMPCODE, OPERATION, PERIOD, CYCLE) "
                             "VALUES (:U, :D, :T, :E, :O, '202405', 'M')",
                       {{"U", user}, {"D", date}, {"T", time}, {"E", emp}, {"O", operation}});
        const qint64 trn = count("SELECT MAX(TRNNO) FROM AUDITDET");
        // Field rows of an employee carry the employee's wage mark, as the
        // writers leave them.
        const QString mark = db::Query::scalar(db(), "SELECT HIDE_WAGE FROM EMPLOYEE WHERE EMP_NO = :E", {{"E", emp}}).asString();
        for (const auto& [f, o, n] : fields)
            db::Query::run(db(), "INSERT INTO AUDITDTL (TRNNO, FIELD, OLD_VALUE, NEW_VALUE, HIDEWAGE) VALUES (:T, :F, :O, :N, :H)",
                           {{"T", trn}, {"F", f}, {"O", o}, {"N", n}, {"H", mark}});
        return trn;
    }

    ActionAuditParams params()
    {
        ActionAuditParams p;
        p.from = QDate(2024, 5, 1);
        p.to = QDate(2024, 5, 31);
        p.userFrom = "A";
        p.userTo = "ZZZZZZZZ";
        p.empFrom = "E1";
        p.empTo = "E9";
        p.printedAt = QDateTime(QDate(2024, 6, 1), QTime(8, 0));
        return p;
    }

    // A typical trail: employee changes, a company change, logins, an
    // administrator line and a line outside the dates.
    void fill()
    {
        action("U1", "E1", "Modify Employee", QDate(2024, 5, 2), QTime(9, 0),
               {{"BASIC", "1000", "1200"}, {"NAME", "same", "same"}, {"", "x", "y"}});
        action("U1", "E2", "Modify Employee", QDate(2024, 5, 3), QTime(9, 0), {{"BASIC", "3000", "3100"}});
        action("U1", "", "Company Setup", QDate(2024, 5, 3), QTime(10, 0), {{"COMPANY", "A", "B"}});
        action("U1", "", "Login", QDate(2024, 5, 3), QTime(8, 0));
        action("U1", "", "Logout", QDate(2024, 5, 3), QTime(18, 0));
        action("Admin", "", "Maintenance", QDate(2024, 5, 4), QTime(8, 0), {{"X", "1", "2"}});
        action("U1", "E1", "Old change", QDate(2024, 4, 30), QTime(9, 0), {{"BASIC", "900", "1000"}});
    }

    qint64 orphans()
    {
        return count("SELECT COUNT(*) FROM AUDITDTL WHERE TRNNO NOT IN (SELECT TRNNO FROM AUDITDET)");
    }
};

TEST_P(ActionAuditTrailTest, ListingAndDetailRows)
{
    fill();
    ActionAuditTrail trail = trailOfSession();
    ActionAuditParams p = params();
    QStringList ops;
    for (const ActionLine& l : trail.list(p))
        ops << l.operation;
    EXPECT_EQ(ops, (QStringList{"Maintenance", "Modify Employee", "Login", "Modify Employee", "Company Setup", "Logout"}));

    p.excludeLogin = true;
    ops.clear();
    for (const ActionLine& l : trail.list(p))
        ops << l.operation;
    EXPECT_EQ(ops, (QStringList{"Maintenance", "Modify Employee", "Modify Employee", "Company Setup"}));

    p.byEmployee = true;     // lines without an employee are not listed
    const QList<ActionLine> lines = trail.list(p);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].empCode, QStringLiteral("E1"));

    // Without the employee tick only changed values; with it every named field.
    ActionAuditTrail* shown = &trail;
    auto fields = [&](bool byEmployee) {
        QStringList out;
        for (const ActionDetail& d : shown->details(lines[0], byEmployee))
            out << d.field + "=" + d.oldValue + ">" + d.newValue;
        return out;
    };
    EXPECT_EQ(fields(false), (QStringList{"BASIC=1000>1200", "=x>y"}));
    EXPECT_EQ(fields(true), (QStringList{"BASIC=1000>1200", "NAME=same>same"}));
    session().HideWage = "T";
    ActionAuditTrail masked = trailOfSession();
    shown = &masked;
    EXPECT_EQ(fields(true), (QStringList{"BASIC=*****>*****", "NAME=*****>*****"}));
    EXPECT_EQ(masked.details(lines[1], true).first().oldValue, QStringLiteral("3000"));

    p.to = QDate(2024, 4, 1);
    try {
        trail.list(p);
        FAIL();
    } catch (const velto::InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid Date Range "));
    }
}

TEST_P(ActionAuditTrailTest, ReportLeavesOutAdminAndMasksHiddenWages)
{
    fill();
    session().HideWage = "T";
    ActionAuditTrail trail = trailOfSession();
    ActionAuditParams p = params();
    const report::Document doc = report::layout(trail.preview(p));
    EXPECT_EQ(doc.name, QStringLiteral("AUDIT TRAIL REPORT"));
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_FALSE(doc.textsOf("USERID").contains("Admin"));
    EXPECT_TRUE(doc.textsOf("OPERATION").contains("Login"));
    p.excludeLogin = true;
    const report::Document noLogin = report::layout(trail.preview(p));
    EXPECT_FALSE(noLogin.textsOf("OPERATION").contains("Logout"));
    EXPECT_FALSE(noLogin.textsOf("OPERATION").contains("Login"));
    const QStringList olds = doc.textsOf("OLD_VALUE");
    const QStringList emps = doc.textsOf("EMPCODE");
    ASSERT_EQ(olds.size(), emps.size());
    for (int i = 0; i < olds.size(); ++i)
        if (emps[i] == "E1") {
            EXPECT_EQ(olds[i], QStringLiteral("*******"));
        }
    EXPECT_TRUE(olds.contains("3000"));
    EXPECT_EQ(doc.textsOf("page").first(), QStringLiteral("Page 1 of 1"));

    // The workbook holds the rows the report prints, masked alike.
    QTemporaryDir dir;
    const QString path = dir.filePath("AUDIT.xlsx");
    trail.exportWorkbook(params(), path);
    const sheet::Sheet s = sheet::read(path).sheets()[0];
    EXPECT_EQ(s.value("A1").text, QStringLiteral("USERID"));
    EXPECT_EQ(s.lastRow(), olds.size());
    QStringList exported;
    for (int r = 1; r <= s.lastRow(); ++r)
        exported << s.value(r, 8).text;
    EXPECT_EQ(exported, olds);
}

TEST_P(ActionAuditTrailTest, PurgeCodeChangesEveryDay)
{
    const QString today = ActionAuditTrail::purgeCode(QDate(2024, 5, 31), "harbour");
    EXPECT_EQ(today.size(), 8);
    EXPECT_EQ(ActionAuditTrail::purgeCode(QDate(2024, 5, 31), "harbour"), today);
    EXPECT_NE(ActionAuditTrail::purgeCode(QDate(2024, 5, 30), "harbour"), today);
    EXPECT_NE(ActionAuditTrail::purgeCode(QDate(2024, 5, 31), "other"), today);
    EXPECT_TRUE(ActionAuditTrail::authorised(today.toLower(), QDate(2024, 5, 31), "harbour"));
    EXPECT_FALSE(ActionAuditTrail::authorised(ActionAuditTrail::purgeCode(QDate(2024, 5, 30), "harbour"), QDate(2024, 5, 31), "harbour"));
    EXPECT_FALSE(ActionAuditTrail::authorised(ActionAuditTrail::purgeCode(QDate(2024, 5, 31), ""), QDate(2024, 5, 31), ""));
}

TEST_P(ActionAuditTrailTest, PurgeDeletesTheListedLinesWithAllTheirFieldRows)
{
    fill();
    ActionAuditTrail trail = trailOfSession();
    ActionAuditParams p = params();
    p.byEmployee = true;        // a narrower listing than the ranges
    const QList<ActionLine> listed = trail.list(p);
    ASSERT_EQ(listed.size(), 2);
    const qint64 before = count("SELECT COUNT(*) FROM AUDITDET");

    prompt().answerYes("Clear Audit record ?");
    prompt().answerNo("Warning");
    EXPECT_EQ(trail.purge(p, "AUDITTRAIL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET"), before);

    prompt().answerYes("Clear Audit record ?");
    prompt().answerYes("Warning, Clear Audit record will delete permanently ?");
    EXPECT_EQ(trail.purge(p, "AUDITTRAIL"), 2);
    for (const ActionLine& l : listed) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE TRNNO = :T", {{"T", l.trnNo}}), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDTL WHERE TRNNO = :T", {{"T", l.trnNo}}), 0);
    }
    EXPECT_EQ(orphans(), 0);
    // Lines the listing did not show stay, with their field rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION IN ('Company Setup', 'Login', 'Old change')"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDTL"), 3);
    // The purge leaves its own line.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE USERID = 'U1' AND OPERATION = 'Clear Audit record : 2 lines 01/05/2024 - 31/05/2024'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET"), before - 2 + 1);
}

TEST_P(ActionAuditTrailTest, PurgeNeedsTheDeleteRightOfTheScreen)
{
    fill();
    addRight("U1", "AUDITTRAIL", true, "Y", "N");
    ActionAuditTrail trail = trailOfSession();
    const qint64 before = count("SELECT COUNT(*) FROM AUDITDET");
    prompt().answerYes();
    prompt().answerYes();
    EXPECT_THROW(trail.purge(params(), "AUDITTRAIL"), common::AccessDenied);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET"), before);
    EXPECT_EQ(orphans(), 0);
}

VELTO_DB_TEST_SUITE(ActionAuditTrailTest);

} // namespace
