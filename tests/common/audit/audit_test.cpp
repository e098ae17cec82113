#include "support/qt_print.h"
#include "common/audit/audit.h"
#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/boundary.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QHash>
#include <QSet>

using namespace velto::common;
using velto::db::Query;
using velto::db::Table;
using velto::db::TableDef;
using velto::db::Value;

namespace {

struct DetailRow {
    qint64 trnNo;
    QString field, oldValue, newValue, hideWage;
};

class Audit : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerTables();
        velto::employee::registerTables();
        createTables({"AUDITDET", "AUDITDTL", "USERAUDIT", "LASTUPDREC", "EMPLOYEE"});
        session.Db = &db();
        session.UserId = QStringLiteral("ANNA");
        session.setPeriod(QStringLiteral("202405"));
        session.EditCycle = QStringLiteral("E");
    }
    void TearDown() override
    {
        session.closeDataSets();
        DbTest::TearDown();
    }

    QList<DetailRow> details()
    {
        QList<DetailRow> rows;
        Query q(db(), QStringLiteral("SELECT TRNNO, FIELD, OLD_VALUE, NEW_VALUE, HIDEWAGE FROM AUDITDTL ORDER BY ID"));
        for (q.open(); !q.eof(); q.next())
            rows.append({q.integer(QStringLiteral("TRNNO")), q.text(QStringLiteral("FIELD")), q.text(QStringLiteral("OLD_VALUE")),
                         q.text(QStringLiteral("NEW_VALUE")), q.text(QStringLiteral("HIDEWAGE"))});
        return rows;
    }
    QStringList operations()
    {
        QStringList ops;
        Query q(db(), QStringLiteral("SELECT OPERATION FROM AUDITDET ORDER BY TRNNO"));
        for (q.open(); !q.eof(); q.next())
            ops << q.text(QStringLiteral("OPERATION"));
        return ops;
    }
    QStringList detailFields()
    {
        QStringList f;
        for (const DetailRow& r : details())
            f << r.field;
        return f;
    }
    // A career table as the employee forms keep it.
    void createCareerTables()
    {
        db().createTable(TableDef(QStringLiteral("EMP_PROS"),
            {{"EMP_CODE", 'C', 12}, {"ID", '+'}, {"CODE", 'C', 8}, {"PAY_EFFECTIVE_DATE", 'D'}, {"NEW_SALARY", '$'}, {"REMARK", 'C', 30}},
            {velto::db::IndexDef("EMP_CODE", "EMP_CODE;ID")}));
        db().createTable(TableDef(QStringLiteral("EMPLOYMT"),
            {{"EMP_NO", 'C', 12}, {"JOB_TITLE", 'C', 30}, {"GRADE", 'C', 8}},
            {velto::db::IndexDef("EMP_NO", "EMP_NO")}));
    }

    Session session;
};

TEST_P(Audit, FieldRowsCarryTheirActionRowsTrnNo)
{
    velto::ui::ScriptedPrompt sp;
    AuditTables& a = session.auditTables();
    AppendAuditDet(a.TableAuditHD, session.userContext(), session.periodContext(), QStringLiteral("Bank Log in"), QString());
    const qint64 first = a.TableAuditHD.currentTrnNo();
    EXPECT_GT(first, 0);
    EXPECT_FALSE(a.TableAuditHD.detailWritten());
    AppendAuditDtl(a.TableAuditDet, a.TableAuditHD, QStringLiteral("NAME"), QStringLiteral("ABC "), QStringLiteral(" ABC"));
    // Trimming takes control characters too, but a no-break space is text.
    AppendAuditDtl(a.TableAuditDet, a.TableAuditHD, QStringLiteral("NAME"), QStringLiteral("ABC\t\x01"), QStringLiteral("ABC"));
    EXPECT_FALSE(a.TableAuditHD.detailWritten());
    EXPECT_TRUE(details().isEmpty());
    AppendAuditDtl(a.TableAuditDet, a.TableAuditHD, QStringLiteral("NBSP"), QStringLiteral("ABC") + QChar(0xA0),
                   QStringLiteral("ABC"));
    ASSERT_EQ(details().size(), 1);
    Query::run(db(), QStringLiteral("DELETE FROM AUDITDTL"));
    a.TableAuditHD.setDetailWritten(false);
    AppendAuditDtl(a.TableAuditDet, a.TableAuditHD, QStringLiteral("AMT"), QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_TRUE(a.TableAuditHD.detailWritten());

    AppendAuditDet(a.TableAuditHD, session.userContext(), session.periodContext(), QStringLiteral("UPDATE EMPLOYEE"), QStringLiteral("E001"),
                   QStringLiteral("202312"), QStringLiteral("M"), QStringLiteral("BOB"));
    const qint64 second = a.TableAuditHD.currentTrnNo();
    EXPECT_NE(second, first);
    EXPECT_FALSE(a.TableAuditHD.detailWritten());
    AppendAuditDtl(a.TableAuditDet, a.TableAuditHD, QStringLiteral("ADDR1"), QStringLiteral(" old "), QStringLiteral("new "));

    const QList<DetailRow> rows = details();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].trnNo, first);
    EXPECT_EQ(rows[0].field, QStringLiteral("AMT"));
    EXPECT_EQ(rows[1].trnNo, second);
    // Compared trimmed, stored as given.
    EXPECT_EQ(rows[1].oldValue, QStringLiteral(" old"));
    EXPECT_EQ(rows[1].newValue, QStringLiteral("new"));

    Query q(db(), QStringLiteral("SELECT USERID, PERIOD, CYCLE, EMPCODE, [DATE] FROM AUDITDET ORDER BY TRNNO"));
    q.open();
    EXPECT_EQ(q.text(QStringLiteral("USERID")), QStringLiteral("ANNA"));   // empty: the session's
    EXPECT_EQ(q.text(QStringLiteral("PERIOD")), QStringLiteral("202405"));
    EXPECT_EQ(q.text(QStringLiteral("CYCLE")), QStringLiteral("E"));
    EXPECT_EQ(q.date(QStringLiteral("DATE")), QDate::currentDate());
    q.next();
    EXPECT_EQ(q.text(QStringLiteral("USERID")), QStringLiteral("BOB"));
    EXPECT_EQ(q.text(QStringLiteral("PERIOD")), QStringLiteral("202312"));
    EXPECT_EQ(q.text(QStringLiteral("CYCLE")), QStringLiteral("M"));
    EXPECT_EQ(q.text(QStringLiteral("EMPCODE")), QStringLiteral("E001"));
    EXPECT_TRUE(sp.shown().isEmpty());
}

// Action rows from the contexts a service is given: an empty period,
// cycle or user id takes the context's; a given one is written as given.
TEST_P(Audit, ActionRowsFromContexts)
{
    UserContext user;
    user.userId = QStringLiteral("CARL");
    PeriodContext period;
    period.editPeriod = QStringLiteral("202501");
    period.editCycle = QStringLiteral("2");
    AuditActionTable action(db());
    struct Case { const char *period, *cycle, *user, *wantPeriod, *wantCycle, *wantUser; };
    const Case cases[] = {{"", "", "", "202501", "2", "CARL"},
                          {"202312", "", "", "202312", "2", "CARL"},
                          {"", "M", "DORA", "202501", "M", "DORA"}};
    for (const Case& c : cases)
        AppendAuditDet(action, user, period, QStringLiteral("Bank Log in"), QStringLiteral("E7"), QString::fromLatin1(c.period),
                       QString::fromLatin1(c.cycle), QString::fromLatin1(c.user));
    Query q(db(), QStringLiteral("SELECT USERID, PERIOD, CYCLE, EMPCODE, OPERATION FROM AUDITDET ORDER BY TRNNO"));
    q.open();
    for (const Case& c : cases) {
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.text(QStringLiteral("PERIOD")), QString::fromLatin1(c.wantPeriod));
        EXPECT_EQ(q.text(QStringLiteral("CYCLE")), QString::fromLatin1(c.wantCycle));
        EXPECT_EQ(q.text(QStringLiteral("USERID")), QString::fromLatin1(c.wantUser));
        EXPECT_EQ(q.text(QStringLiteral("EMPCODE")), QStringLiteral("E7"));
        EXPECT_EQ(q.text(QStringLiteral("OPERATION")), QStringLiteral("Bank Log in"));
        q.next();
    }
    EXPECT_TRUE(q.eof());
}

TEST_P(Audit, LongTextsAreCutAndWageRowsMarked)
{
    AuditTables& a = session.auditTables();
    AppendAuditDet(a.TableAuditHD, session.userContext(), session.periodContext(), QString(70, QLatin1Char('O')), QString());
    AppendAuditDtlWithHide(a.TableAuditDet, a.TableAuditHD, QStringLiteral("NEW_SALARY"), QStringLiteral("1000.00"),
                           QString(60, QLatin1Char('9')), QStringLiteral("T"));
    EXPECT_FALSE(a.TableAuditHD.detailWritten());   // the wage writer leaves the mark alone
    AppendAuditDetForUser(a.TableAuditHD, session.userContext(), QStringLiteral("Modify Transaction record"), QStringLiteral("E1"),
                          QString(), QStringLiteral("M"));
    const QList<DetailRow> rows = details();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].newValue, QString(50, QLatin1Char('9')));
    EXPECT_EQ(rows[0].hideWage, QStringLiteral("T"));
    EXPECT_EQ(operations().first(), QString(60, QLatin1Char('O')));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT PERIOD FROM AUDITDET WHERE EMPCODE = 'E1'")).asString(), QString());
}

TEST_P(Audit, WageFlagWithoutTheColumnIsNoError)
{
    velto::ui::ScriptedPrompt sp;
    db().dropTable(QStringLiteral("AUDITDTL"));
    db().createTable(TableDef(QStringLiteral("AUDITDTL"),
        {{"TRNNO", 'I'}, {"ID", '+'}, {"FIELD", 'C', 30}, {"OLD_VALUE", 'C', 50}, {"NEW_VALUE", 'C', 50}},
        {velto::db::IndexDef("TRNNO_ID", "TRNNO;ID")}));
    AuditActionTable action(db());
    Table detail(db(), QStringLiteral("AUDITDTL"));
    detail.open();
    AppendAuditDet(action, session.userContext(), session.periodContext(), QStringLiteral("Modified Pay record Log in"), QStringLiteral("E1"));
    AppendAuditDtlWithHide(detail, action, QStringLiteral("CPFEMPEE"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("T"));
    EXPECT_TRUE(sp.shown().isEmpty());
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT NEW_VALUE FROM AUDITDTL")).asString(), QStringLiteral("20"));
}

TEST_P(Audit, FieldChangeOnTheSessionTables)
{
    AuditFieldChange(session.database(), session.auditTablesSource(), session.userContext(), session.periodContext(), QStringLiteral("Change Retired Age"), QStringLiteral("RETIRE_AGE_DATE"), QStringLiteral("E9"),
                     Value(QDate(2030, 1, 31)), Value(QDate(2030, 1, 31)), true);
    EXPECT_TRUE(operations().isEmpty());
    AuditFieldChange(session.database(), session.auditTablesSource(), session.userContext(), session.periodContext(), QStringLiteral("Change Retired Age"), QStringLiteral("RETIRE_AGE_DATE"), QStringLiteral("E9"),
                     Value(), Value(QDate(2031, 2, 28)), true);
    EXPECT_EQ(operations(), QStringList{QStringLiteral("Change Retired Age")});
    const QList<DetailRow> rows = details();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].oldValue, QString());
    EXPECT_EQ(rows[0].newValue, QStringLiteral("28/02/2031"));
}

TEST_P(Audit, UserAuditKindsAndSkips)
{
    struct Case { const char* table; const char* op; const char* kind; };
    const Case cases[] = {
        {"LEAVESET", "CHANGE", "L"}, {"EMPLEAVE", "EDIT", "L"}, {"EMPENT", "SAVE", "L"}, {"EMPADJU", "NEW", "L"},
        {"CPFWAGES", "CHANGE", "W"}, {"EMPCLD", "CHANGE", "D"}, {"PAY", "CHANGE", "Y"}, {"ALLOWNCE", "CHANGE", "A"},
        {"EMPLOYEE", "RENAME", "R"}, {"PAYPARA1", "CHANGE", "P"}, {"PAYPARA1", "RENAME", "R"},
        {"ALLOWNCE", "RENAME", "A"}, {"EMPLOYEE", "CHANGE", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(UserAuditKind(QString::fromLatin1(c.table), QString::fromLatin1(c.op)), QString::fromLatin1(c.kind))
            << c.table << " " << c.op;

    Table audit(db(), QStringLiteral("USERAUDIT"));
    WriteUserAudit(QStringLiteral("ANNA"), QStringLiteral("CHANGE"), QStringLiteral("ALLOWNCE"), QStringLiteral("DESC"),
                   Value(QStringLiteral(" Transport")), Value(QStringLiteral("Transport ")), audit);
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")).asInt(), 0);
    WriteUserAudit(QStringLiteral("ANNA"), QStringLiteral("RENAME"), QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"),
                   Value(QStringLiteral("E1")), Value(QStringLiteral("E1")), audit);
    WriteUserAudit(QStringLiteral("ANNA"), QStringLiteral("NEW"), QStringLiteral("ALLOWNCE"), QStringLiteral("CODE"),
                   Value(), Value(), audit);
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")).asInt(), 2);

    Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E7', 'Tan Ah Kow')"));
    Table emp(db(), QStringLiteral("EMPLOYEE"));
    emp.open();
    WriteUserAudit(QStringLiteral("ANNA"), QStringLiteral("EDIT"), QStringLiteral("TRANSFER"), QStringLiteral("NEW_SALARY"),
                   Value(velto::Money::fromCents(250000)), Value(velto::Money::fromCents(260050)), audit, &emp);
    WriteUserAudit(QStringLiteral("ANNA"), QStringLiteral("CHANGE"), QStringLiteral("LEAVESET"), QStringLiteral("END_DATE"),
                   Value(QDate(2024, 12, 31)), Value(QDate(2025, 3, 31)), audit, &emp);
    Query q(db(), QStringLiteral("SELECT * FROM USERAUDIT WHERE FIELD_NAME IN ('NEW_SALARY', 'END_DATE') ORDER BY ID"));
    q.open();
    EXPECT_EQ(q.text(QStringLiteral("HIDEWAGE")), QStringLiteral("T"));
    EXPECT_EQ(q.text(QStringLiteral("EMP_NO")), QStringLiteral("E7"));
    EXPECT_EQ(q.text(QStringLiteral("EMP_NAME")), QStringLiteral("Tan Ah Kow"));
    EXPECT_EQ(q.text(QStringLiteral("OLD_VALUE")), QStringLiteral("2500"));
    EXPECT_EQ(q.text(QStringLiteral("NEW_VALUE")), QStringLiteral("2600.5"));
    EXPECT_EQ(q.text(QStringLiteral("SALARY_FIELD")), QString());
    q.next();
    EXPECT_EQ(q.text(QStringLiteral("EMP_NO")), QStringLiteral("NONE"));
    EXPECT_EQ(q.text(QStringLiteral("EMP_NAME")), QStringLiteral("NONE"));
    EXPECT_EQ(q.text(QStringLiteral("SALARY_FIELD")), QStringLiteral("L"));
    EXPECT_EQ(q.text(QStringLiteral("NEW_VALUE")), QStringLiteral("31/03/2025"));
    EXPECT_EQ(q.date(QStringLiteral("CREATION_DATE")), QDate::currentDate());
}

TEST_P(Audit, GatheredUserAuditRowsEqualTheCursorsRows)
{
    // The same calls through the cursor writer and the gathered writer give
    // the same stored columns, skipped unchanged values included.
    Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E7', 'Tan Ah Kow')"));
    Table emp(db(), QStringLiteral("EMPLOYEE"));
    emp.open();
    struct Call {
        const char* op;
        const char* table;
        const char* field;
        Value before, after;
        bool employee;
    };
    const QString longText = QStringLiteral("A remark much longer than the thirty characters kept   ");
    const Call calls[] = {
        {"New", "EMPLEAVE", "LEAVE_CODE", Value(), Value(QStringLiteral("ANNU")), true},
        {"New", "EMPLEAVE", "HOUR", Value(), Value(), true},
        {"CHANGE", "EMPLEAVE", "REMARKS", Value(QStringLiteral("x")), Value(longText), true},
        {"CHANGE", "LEAVESET", "END_DATE", Value(QDate(2024, 12, 31)), Value(QDate(2025, 3, 31)), true},
        {"EDIT", "TRANSFER", "NEW_SALARY", Value(velto::Money::fromCents(250000)), Value(velto::Money::fromCents(260050)), false},
    };
    Table audit(db(), QStringLiteral("USERAUDIT"));
    UserAuditWriter gathered(db());
    const QString empNo = QStringLiteral("E7"), empName = QStringLiteral("Tan Ah Kow");
    for (const Call& c : calls) {
        WriteUserAudit(QStringLiteral("ANNA"), QLatin1String(c.op), QLatin1String(c.table), QLatin1String(c.field), c.before,
                       c.after, audit, c.employee ? &emp : nullptr);
        gathered.write(QStringLiteral("ANNA"), QLatin1String(c.op), QLatin1String(c.table), QLatin1String(c.field), c.before,
                       c.after, c.employee ? &empNo : nullptr, &empName);
    }
    const qint64 cursorRows = Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")).asInt();
    gathered.flush();
    ASSERT_EQ(cursorRows, 4);
    QStringList rows;
    Query q(db(), QStringLiteral("SELECT * FROM USERAUDIT ORDER BY ID"));
    for (q.open(); !q.eof(); q.next()) {
        QStringList cols;
        for (const char* c : {"EMP_NO", "EMP_NAME", "OPERATION", "USERID", "TABLE_NAME", "FIELD_NAME", "OLD_VALUE",
                              "NEW_VALUE", "HIDEWAGE", "SALARY_FIELD", "CHECKED", "CREATION_DATE"})
            cols << QLatin1String(c) + QLatin1Char('=') + q.text(QLatin1String(c));
        rows << cols.join(u'|');
    }
    ASSERT_EQ(rows.size(), 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i + 4], rows[i]) << i;
    EXPECT_TRUE(rows[1].contains(QStringLiteral("NEW_VALUE=A remark much longer than the|"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].contains(QStringLiteral("EMP_NO=NONE|EMP_NAME=NONE"))) << rows[2].toStdString();
}

TEST_P(Audit, GatheredChangesAreWrittenTogetherInTheirOrderAndAFailedOneIsDropped)
{
    // 300 changes of two lines each, past one statement's rows; the change
    // at 150 fails after its first line and is dropped.
    UserAuditWriter gathered(db());
    const QString empName = QStringLiteral("Name");
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        const QString emp = QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
        const qsizetype first = gathered.gathered();
        for (const char* field : {"LEAVE_CODE", "REMARKS"}) {
            gathered.write(QStringLiteral("ANNA"), QStringLiteral("New"), QStringLiteral("EMPLEAVE"), QLatin1String(field),
                           Value(), Value(emp + u'-' + QLatin1String(field)), &emp, &empName);
            if (i == 150)
                break;
            expected << emp + u'|' + QLatin1String(field) + u'|' + emp + u'-' + QLatin1String(field);
        }
        if (i == 150) {
            gathered.discardFrom(first);
            continue;
        }
        gathered.endChange();
    }
    EXPECT_EQ(gathered.gathered(), 598);
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")).asInt(), 0);
    gathered.flush();
    EXPECT_EQ(gathered.gathered(), 0);
    QStringList rows;
    Query q(db(), QStringLiteral("SELECT EMP_NO, FIELD_NAME, NEW_VALUE, CREATION_TIMES FROM USERAUDIT ORDER BY RID"));
    QHash<QString, QSet<QString>> times;
    for (q.open(); !q.eof(); q.next()) {
        rows << q.text(QStringLiteral("EMP_NO")) + u'|' + q.text(QStringLiteral("FIELD_NAME")) + u'|'
                    + q.text(QStringLiteral("NEW_VALUE"));
        times[q.text(QStringLiteral("EMP_NO"))].insert(q.text(QStringLiteral("CREATION_TIMES")));
    }
    EXPECT_EQ(rows, expected);
    // The lines of one change carry one time.
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        EXPECT_EQ(it->size(), 1) << it.key().toStdString();
}

TEST_P(Audit, UserProfileRowsHidePasswords)
{
    EditedRecord pass;
    pass.state = EditedRecord::State::Edit;
    auto add = [&](const char* name, const Value& before, const Value& after) {
        AuditField f;
        f.name = QString::fromLatin1(name);
        f.oldValue = before;
        f.newValue = after;
        pass.fields.append(f);
    };
    add("ID", QStringLiteral("CLERK1"), QStringLiteral("CLERK1"));
    add("PASSWORD", QStringLiteral("abc"), QStringLiteral("secret"));
    add("PASS_NAME", QStringLiteral("Clerk"), QStringLiteral("Clerk One"));
    add("VIEWDATA", QStringLiteral("F"), QStringLiteral("F"));
    Table audit(db(), QStringLiteral("USERAUDIT"));
    AuditChangedFields(session.database(), session.userContext(), QStringLiteral("MODIFY"), QStringLiteral("PASSWORD"), audit, pass);

    Query q(db(), QStringLiteral("SELECT * FROM USERAUDIT ORDER BY ID"));
    q.open();
    EXPECT_EQ(q.text(QStringLiteral("FIELD_NAME")), QStringLiteral("PASSWORD"));
    EXPECT_EQ(q.text(QStringLiteral("OLD_VALUE")), QStringLiteral("***"));
    EXPECT_EQ(q.text(QStringLiteral("NEW_VALUE")), QStringLiteral("******"));
    EXPECT_EQ(q.text(QStringLiteral("EMP_NO")), QStringLiteral("CLERK1"));
    EXPECT_EQ(q.text(QStringLiteral("USERID")), QStringLiteral("ANNA"));
    EXPECT_EQ(q.text(QStringLiteral("HR_CHECKED")), QStringLiteral("F"));
    EXPECT_EQ(q.text(QStringLiteral("SALARY_FIELD")), QStringLiteral("X"));
    EXPECT_EQ(q.text(QStringLiteral("OPERATION")), QStringLiteral("MODIFY"));
    q.next();
    EXPECT_EQ(q.text(QStringLiteral("FIELD_NAME")), QStringLiteral("USER NAME"));
    EXPECT_EQ(q.text(QStringLiteral("NEW_VALUE")), QStringLiteral("Clerk One"));
    q.next();
    EXPECT_TRUE(q.eof());
    // The clear password appears nowhere in the log.
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE OLD_VALUE LIKE '%abc%' "
                                                 "OR NEW_VALUE LIKE '%secret%'")).asInt(), 0);
}

TEST_P(Audit, CareerRecordWithoutChangeLeavesNoActionRow)
{
    velto::ui::ScriptedPrompt sp;
    createCareerTables();
    Query::run(db(), QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, CODE, NEW_SALARY, REMARK) VALUES ('E1', 'PROM', 3000, 'x')"));
    Table pros(db(), QStringLiteral("EMP_PROS"));
    pros.setIndex(QStringLiteral("EMP_CODE;ID"));
    pros.open();
    EditedRecord edited = EditedRecord::capture(db(), pros);

    AuditTransactionRecord(session.auditContext(), QStringLiteral("E1"), edited, QStringLiteral("EMP_PROS"), QStringLiteral("E"));
    EXPECT_TRUE(operations().isEmpty());

    edited.set(QStringLiteral("NEW_SALARY"), velto::Money::fromUnits(3200));
    edited.field(QStringLiteral("NEW_SALARY"))->label = QStringLiteral("New Salary");
    AuditTransactionRecord(session.auditContext(), QStringLiteral("E1"), edited, QStringLiteral("EMP_PROS"), QStringLiteral("E"));
    EXPECT_EQ(operations(), QStringList{QStringLiteral("Update Career record")});
    const QList<DetailRow> rows = details();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].field, QStringLiteral("New Salary"));
    EXPECT_EQ(rows[0].oldValue, QStringLiteral("3000.00"));
    EXPECT_EQ(rows[0].newValue, QStringLiteral("3200.00"));
    EXPECT_TRUE(sp.shown().isEmpty());

    edited.set(QStringLiteral("ID"), 999);
    // The writer raises; the form's boundary shows the text.
    EXPECT_THROW(AuditTransactionRecord(session.auditContext(), QStringLiteral("E1"), edited, QStringLiteral("EMP_PROS"), QStringLiteral("E")),
                 AuditError);
    EXPECT_TRUE(sp.shown().isEmpty());
    EXPECT_FALSE(velto::ui::runAction(sp, [&] {
        AuditTransactionRecord(session.auditContext(), QStringLiteral("E1"), edited, QStringLiteral("EMP_PROS"), QStringLiteral("E"));
    }));
    EXPECT_EQ(sp.texts(), QStringList{QStringLiteral("System is unable to locate career record!. Employee#E1ID 999 Table Name : EMP_PROS")});
    EXPECT_EQ(operations().size(), 1);
}

TEST_P(Audit, EmploymentPageWithoutChange)
{
    createCareerTables();
    Query::run(db(), QStringLiteral("INSERT INTO EMPLOYMT (EMP_NO, JOB_TITLE, GRADE) VALUES ('E2', 'Clerk', 'G1')"));
    Table t(db(), QStringLiteral("EMPLOYMT"));
    t.setIndex(QStringLiteral("EMP_NO"));
    t.open();
    EditedRecord edited = EditedRecord::capture(db(), t);
    AuditTransactionRecord(session.auditContext(), QStringLiteral("E2"), edited, QStringLiteral("EMPLOYMT"), QStringLiteral("E"));
    EXPECT_EQ(operations(), QStringList{QStringLiteral("Update Employment")});

    edited.set(QStringLiteral("GRADE"), QStringLiteral("G2"));
    AuditTransactionRecord(session.auditContext(), QStringLiteral("E2"), edited, QStringLiteral("EMPLOYMT"), QStringLiteral("E"));
    EXPECT_EQ(operations(), (QStringList{QStringLiteral("Update Employment"), QStringLiteral("Update Employment"),
                                         QStringLiteral("Update Employee Record")}));
    EXPECT_EQ(detailFields(), QStringList{QStringLiteral("GRADE")});
}

TEST_P(Audit, AllowanceRows)
{
    db().createTable(TableDef(QStringLiteral("EMP_ALW"),
        {{"EMP_NO", 'C', 12}, {"ID", '+'}, {"ALLOW_CODE", 'C', 8}, {"START_MTH", 'I'}, {"START_YEAR", 'C', 4},
         {"END_MTH", 'I'}, {"END_YEAR", 'C', 4}, {"STARTDATE", 'D'}, {"EFFDATE", 'D'}, {"ENDDATE", 'D'},
         {"REPAYMENT_TIMES", 'I'}, {"AMT", '$'}, {"IS_PAY_MONTHLY", 'C', 1}},
        {velto::db::IndexDef("EMP_NO", "EMP_NO;ID")}));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, START_MTH, START_YEAR, END_MTH, END_YEAR, AMT, IS_PAY_MONTHLY) "
                                    "VALUES ('E3', 'TRANS', 3, '2024', 12, '2024', 150, 'T')"));
    Table alw(db(), QStringLiteral("EMP_ALW"));
    alw.setIndex(QStringLiteral("EMP_NO;ID"));
    alw.open();
    EditedRecord edited = EditedRecord::capture(db(), alw);
    edited.set(QStringLiteral("START_MTH"), 11);
    edited.set(QStringLiteral("AMT"), velto::Money::fromCents(17550));
    edited.set(QStringLiteral("IS_PAY_MONTHLY"), QString());
    AuditTransactionRecord(session.auditContext(), QStringLiteral("E3"), edited, QStringLiteral("EMP_ALW"), QStringLiteral("C"));
    EXPECT_EQ(operations(), QStringList{QStringLiteral("Update Allowance")});
    QList<DetailRow> rows = details();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].field, QStringLiteral("TRANS : START PERIOD"));
    EXPECT_EQ(rows[0].oldValue, QStringLiteral("032024"));
    EXPECT_EQ(rows[0].newValue, QStringLiteral("112024"));
    EXPECT_EQ(rows[1].field, QStringLiteral("TRANS : AMT"));
    EXPECT_EQ(rows[1].oldValue, QStringLiteral("150.00"));
    EXPECT_EQ(rows[1].newValue, QStringLiteral("175.50"));
    EXPECT_EQ(rows[1].hideWage, QStringLiteral("T"));
    EXPECT_EQ(rows[2].field, QStringLiteral("TRANS : CYCLE"));
    EXPECT_EQ(rows[2].oldValue, QStringLiteral("MONTHLY"));
    EXPECT_EQ(rows[2].newValue, QStringLiteral("SEMI MONTHLY"));

    Query::run(db(), QStringLiteral("DELETE FROM AUDITDTL"));
    EditedRecord gone = EditedRecord::capture(db(), alw);
    AuditTransactionRecord(session.auditContext(), QStringLiteral("E3"), gone, QStringLiteral("EMP_ALW"), QStringLiteral("D"));
    rows = details();
    QStringList labels;
    for (const DetailRow& r : rows) {
        labels << r.field;
        EXPECT_TRUE(r.newValue.isEmpty()) << r.field.toStdString();
        EXPECT_FALSE(r.oldValue.isEmpty()) << r.field.toStdString();
    }
    // (Text columns keep no trailing blanks.)
    EXPECT_EQ(labels, (QStringList{QStringLiteral("DELETE CHANGE CODE"), QStringLiteral("DELETE TRANS : START PERIOD"),
                                   QStringLiteral("DELETE TRANS : END PERIOD"), QStringLiteral("DELETE TRANS : FREQ"),
                                   QStringLiteral("DELETE TRANS : AMT"), QStringLiteral("DELETE TRANS : CYCLE")}));
    EXPECT_EQ(rows[2].oldValue, QStringLiteral("122024"));
}

TEST_P(Audit, ClaimRecordListedFields)
{
    EditedRecord claim;
    claim.state = EditedRecord::State::Edit;
    const QStringList names{QStringLiteral("MEDICAL_CODE"), QStringLiteral("PERIOD_TO_TRANSFER"), QStringLiteral("SECTOR_CODE"),
                            QStringLiteral("CLAIM_AMOUNT"), QStringLiteral("NOT_LISTED")};
    for (const QString& n : names) {
        AuditField f;
        f.name = n;
        f.oldValue = QStringLiteral("A");
        f.newValue = QStringLiteral("A");
        claim.fields.append(f);
    }
    claim.set(QStringLiteral("PERIOD_TO_TRANSFER"), QStringLiteral("202406"));
    claim.set(QStringLiteral("SECTOR_CODE"), QStringLiteral("S2"));
    claim.set(QStringLiteral("NOT_LISTED"), QStringLiteral("changed"));
    AuditTransactionRecord(session.auditContext(), QStringLiteral("E4"), claim, QStringLiteral("MEDICAL"), QStringLiteral("C"));
    EXPECT_EQ(operations(), QStringList{QStringLiteral("Update Claim Record")});
    EXPECT_EQ(detailFields(), (QStringList{QStringLiteral("PERIOD_TO_TRANSFER"), QStringLiteral("SECTOR_CODE")}));

    Query::run(db(), QStringLiteral("DELETE FROM AUDITDTL"));
    AuditTransactionRecord(session.auditContext(), QStringLiteral("E4"), claim, QStringLiteral("MEDICAL"), QStringLiteral("D"));
    EXPECT_EQ(operations().last(), QStringLiteral("Delete Claim Record"));
    EXPECT_EQ(details().size(), 4);   // every listed field's value as old value
}

TEST_P(Audit, WholeEmployeeRecord)
{
    Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, BASE_WAGE, SEX) VALUES ('E5', 'Lim', 2500, 'F')"));
    Table emp(db(), QStringLiteral("EMPLOYEE"));
    emp.setIndex(QStringLiteral("EMPLOYEE"));
    emp.open();
    EditedRecord edited = EditedRecord::capture(db(), emp);
    edited.set(QStringLiteral("EMP_NAME"), QStringLiteral("Lim Mei"));
    edited.field(QStringLiteral("SEX"))->hiddenFromAudit = true;
    AuditEmployeeRecord(session.auditContext(), QStringLiteral("E5"), edited, QStringLiteral("EMPLOYEE"), QStringLiteral("E"));
    EXPECT_EQ(operations(), QStringList{QStringLiteral("Update EMPLOYEE")});
    const QList<DetailRow> rows = details();
    // Every field with a value, changed or not; keys and hidden fields skipped.
    QStringList fields;
    for (const DetailRow& r : rows)
        fields << r.field;
    EXPECT_EQ(fields, (QStringList{QStringLiteral("EMP_NAME"), QStringLiteral("BASE_WAGE")}));
    EXPECT_EQ(rows[0].oldValue, QStringLiteral("Lim"));
    EXPECT_EQ(rows[0].newValue, QStringLiteral("Lim Mei"));
    EXPECT_EQ(rows[1].oldValue, QStringLiteral("2500.00"));
    EXPECT_EQ(rows[1].newValue, QStringLiteral("2500.00"));
}

TEST_P(Audit, WholeRecordOfAllowancesAndLastCareerRow)
{
    velto::ui::ScriptedPrompt sp;
    createCareerTables();
    db().createTable(TableDef(QStringLiteral("EMP_ALW"),
        {{"EMP_NO", 'C', 12}, {"ID", '+'}, {"ALLOW_CODE", 'C', 8}, {"AMT", '$'}},
        {velto::db::IndexDef("EMP_NO", "EMP_NO;ID")}));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT) VALUES ('E3', 'TRANS', 150)"));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT) VALUES ('E4', 'OTHER', 1)"));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT) VALUES ('E3', 'MEAL', 80.5)"));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, CODE, NEW_SALARY) VALUES ('E3', 'HIRE', 2000)"));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, CODE, NEW_SALARY) VALUES ('E3', 'PROM', 2400)"));

    // Every allowance row of the employee, old and new both the stored value.
    AuditEmployeeRecord(session.auditContext(), QStringLiteral("E3"), EditedRecord(), QStringLiteral("EMP_ALW"), QStringLiteral("D"));
    EXPECT_EQ(operations(), QStringList{QStringLiteral("Delete EMP_ALW")});
    QList<DetailRow> rows = details();
    QStringList got;
    for (const DetailRow& r : rows) {
        got << r.field + QLatin1Char('=') + r.oldValue;
        EXPECT_EQ(r.oldValue, r.newValue);
    }
    EXPECT_EQ(got, (QStringList{QStringLiteral("ALLOW_CODE=TRANS"), QStringLiteral("AMT=150.00"),
                                QStringLiteral("ALLOW_CODE=MEAL"), QStringLiteral("AMT=80.50")}));

    // The last career row only.
    Query::run(db(), QStringLiteral("DELETE FROM AUDITDTL"));
    AuditEmployeeRecord(session.auditContext(), QStringLiteral("E3"), EditedRecord(), QStringLiteral("EMP_PROS"), QStringLiteral("N"));
    EXPECT_EQ(operations().last(), QStringLiteral("Create EMP_PROS"));
    got.clear();
    for (const DetailRow& r : details())
        got << r.field + QLatin1Char('=') + r.oldValue;
    EXPECT_EQ(got, (QStringList{QStringLiteral("CODE=PROM"), QStringLiteral("NEW_SALARY=2400.00")}));
    EXPECT_TRUE(sp.shown().isEmpty());
}

TEST_P(Audit, LastUpdateRecordOnlyForItsCustomer)
{
    EditedRecord fresh = EditedRecord::blank(db(), QStringLiteral("EMPLOYEE"));
    fresh.set(QStringLiteral("EMP_NO"), QStringLiteral("E6"));
    fresh.set(QStringLiteral("EMP_NAME"), QStringLiteral("Goh"));
    fresh.set(QStringLiteral("DOB"), QDate(1990, 7, 4));
    RecordLastUpdate(session.auditContext(), fresh, QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM LASTUPDREC")).asInt(), 0);

    session.customer = CustomerProfile({.customId1 = QStringLiteral("ZUNWELOR")});
    RecordLastUpdate(session.auditContext(), fresh, QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"));
    Query q(db(), QStringLiteral("SELECT * FROM LASTUPDREC ORDER BY FIELD_NAME"));
    QStringList fields;
    for (q.open(); !q.eof(); q.next()) {
        fields << q.text(QStringLiteral("FIELD_NAME"));
        EXPECT_EQ(q.text(QStringLiteral("FGACT")), QStringLiteral("NEW"));
        EXPECT_EQ(q.text(QStringLiteral("EMP_NO")), QStringLiteral("E6"));
        EXPECT_EQ(q.date(QStringLiteral("MODIFIED_DATE")), QDate::currentDate());
        if (q.text(QStringLiteral("FIELD_NAME")) == QLatin1String("EMP_NO"))
            EXPECT_EQ(q.date(QStringLiteral("FIRST_REC_DATE")), QDate::currentDate());
        else
            EXPECT_TRUE(q.isNull(QStringLiteral("FIRST_REC_DATE")));
        if (q.text(QStringLiteral("FIELD_NAME")) == QLatin1String("DOB")) {
            EXPECT_EQ(q.text(QStringLiteral("LASTVALUE")), QStringLiteral("04/07/1990"));
        }
    }
    EXPECT_EQ(fields, (QStringList{QStringLiteral("DOB"), QStringLiteral("EMP_NAME"), QStringLiteral("EMP_NO")}));

    // An edit updates the row of the field instead of adding one.
    EditedRecord edit = fresh;
    edit.state = EditedRecord::State::Edit;
    for (AuditField& f : edit.fields)
        f.oldValue = f.newValue;
    edit.set(QStringLiteral("EMP_NAME"), QStringLiteral("Goh Kim"));
    RecordLastUpdate(session.auditContext(), edit, QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM LASTUPDREC")).asInt(), 3);
    Query e(db(), QStringLiteral("SELECT LASTVALUE, FGACT FROM LASTUPDREC WHERE FIELD_NAME = 'EMP_NAME'"));
    e.open();
    EXPECT_EQ(e.text(QStringLiteral("LASTVALUE")), QStringLiteral("Goh Kim"));
    EXPECT_EQ(e.text(QStringLiteral("FGACT")), QStringLiteral("EDIT"));
}

TEST_P(Audit, LastUpdateRecordOfAllowancesByRowId)
{
    session.customer = CustomerProfile({.customId1 = QStringLiteral("ZUNWELOR")});
    db().createTable(TableDef(QStringLiteral("EMP_ALW"),
        {{"EMP_NO", 'C', 12}, {"ID", 'I'}, {"ALLOW_CODE", 'C', 8}, {"AMT", '$'}},
        {velto::db::IndexDef("EMP_NO", "EMP_NO;ID")}));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ID, ALLOW_CODE, AMT) VALUES ('E6', 41, 'TRANS', 100)"));

    // A new allowance takes the next row id; an edited one its own.
    EditedRecord fresh = EditedRecord::blank(db(), QStringLiteral("EMP_ALW"));
    fresh.set(QStringLiteral("EMP_NO"), QStringLiteral("E6"));
    fresh.set(QStringLiteral("ALLOW_CODE"), QStringLiteral("MEAL"));
    RecordLastUpdate(session.auditContext(), fresh, QStringLiteral("EMP_ALW"), QStringLiteral("EMP_NO"));
    Table alw(db(), QStringLiteral("EMP_ALW"));
    alw.setIndex(QStringLiteral("EMP_NO"));
    alw.open();
    EditedRecord edit = EditedRecord::capture(db(), alw);
    edit.set(QStringLiteral("ALLOW_CODE"), QStringLiteral("TRANS2"));
    RecordLastUpdate(session.auditContext(), edit, QStringLiteral("EMP_ALW"), QStringLiteral("EMP_NO"));

    Query q(db(), QStringLiteral("SELECT * FROM LASTUPDREC WHERE FIELD_NAME = 'ALLOW_CODE' ORDER BY IDALW"));
    q.open();
    EXPECT_EQ(q.integer(QStringLiteral("IDALW")), 41);
    EXPECT_EQ(q.text(QStringLiteral("LASTVALUE")), QStringLiteral("TRANS2"));
    EXPECT_EQ(q.text(QStringLiteral("TABLE_NAME")), QStringLiteral("EMP_ALW"));
    EXPECT_EQ(q.text(QStringLiteral("FGACT")), QString());   // kept for employee rows only
    q.next();
    EXPECT_EQ(q.integer(QStringLiteral("IDALW")), 42);
    EXPECT_EQ(q.text(QStringLiteral("LASTVALUE")), QStringLiteral("MEAL"));
    EXPECT_EQ(q.text(QStringLiteral("FGACT")), QString());
    q.next();
    EXPECT_TRUE(q.eof());
}

// An audit write that fails inside the caller's transaction: the writers
// that pass over their errors take back only their own rows, and the
// caller's transaction goes on (on PostgreSQL the failed statement would
// otherwise abort it); the writers that report raise with the field.
TEST_P(Audit, FailedWritesLeaveTheCallersTransactionUsable)
{
    velto::ui::ScriptedPrompt sp;
    db().dropTable(QStringLiteral("AUDITDTL"));
    db().begin();
    Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'Before')"));
    AuditFieldChange(session.database(), session.auditTablesSource(), session.userContext(), session.periodContext(), QStringLiteral("Change Name"), QStringLiteral("EMP_NAME"), QStringLiteral("E1"),
                     Value(QStringLiteral("Before")), Value(QStringLiteral("After")));
    Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET EMP_NAME = 'After' WHERE EMP_NO = 'E1'"));

    Table userAudit(db(), QStringLiteral("USERAUDIT"));
    userAudit.open();
    EditedRecord pass;
    pass.state = EditedRecord::State::Edit;
    pass.set(QStringLiteral("PASS_NAME"), Value(QStringLiteral("Anna")));
    pass.field(QStringLiteral("PASS_NAME"))->oldValue = Value(QStringLiteral("Ann"));
    db().dropTable(QStringLiteral("USERAUDIT"));
    AuditChangedFields(session.database(), session.userContext(), QStringLiteral("MODIFY"), QStringLiteral("PASSWORD"), userAudit, pass);
    EXPECT_NO_THROW(Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E2', 'Second')")));
    db().commit();

    EXPECT_TRUE(sp.shown().isEmpty());
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMPLOYEE")).asInt(), 2);
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = 'E1'")).asString(),
              QStringLiteral("After"));
    // The action row written before its field row failed went back with it.
    EXPECT_TRUE(operations().isEmpty());

    // A writer that reports: the text names the field; nothing is shown.
    Table missing(db(), QStringLiteral("USERAUDIT"));
    try {
        WriteUserAudit(QStringLiteral("ANNA"), QStringLiteral("CHANGE"), QStringLiteral("ALLOWNCE"), QStringLiteral("DESC"),
                       Value(QStringLiteral("a")), Value(QStringLiteral("b")), missing);
        ADD_FAILURE() << "no error raised";
    } catch (const AuditError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" Field : DESC"))) << e.message().toStdString();
    }
    EXPECT_TRUE(sp.shown().isEmpty());
}

VELTO_DB_TEST_SUITE(Audit);

} // namespace
