// Removing an employee: every table that holds the employee's number, one
// transaction, the deletion audited; and the maintenance user's purge.
#include "employee/employee_deletion.h"

#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using employee::EmployeeDeletion;
using employee::EmployeeKeyedTable;

class EmployeeDeletionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        setup::registerTables();
        dbupgrade::registerTables();
        payengine::registerTables();
        shell::registerTables();
        createTables({"EMPLOYEE", "AUDITDET", "AUDITDTL"});
        // Every listed table the catalogue knows; the others stand for the
        // optional tables a company may lack.
        auto& catalogue = db::Catalogue::instance();
        for (const EmployeeKeyedTable& t : employee::EmployeeDependentTables() + employee::EmployeeCompanionTables()) {
            const QString table = t.table;
            if (!catalogue.hasColumn(table, t.column) || db().tableExists(table))
                continue;
            db().createTable(catalogue.get(table));
            keyed_.append(t);
        }
        for (const char* no : {"E1", "E2", "E3"})
            addEmployee(no);
    }

    common::AuditContext audit()
    {
        common::AuditContext a{db(), {}, {}, {}};
        a.user.userId = QStringLiteral("ADMIN");
        a.period.editPeriod = QStringLiteral("202406");
        a.period.editCycle = QStringLiteral("E");
        return a;
    }

    void addEmployee(const char* no)
    {
        const QString names[] = {QStringLiteral("Cheng"), QStringLiteral("Alice"), QStringLiteral("Bala")};
        const int i = QString::fromLatin1(no).mid(1).toInt() - 1;
        db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES (:E, :N)"),
                       {{QStringLiteral("E"), QLatin1String(no)}, {QStringLiteral("N"), names[i]}});
        for (const EmployeeKeyedTable& t : keyed_)
            db::Query::run(db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (:E)").arg(t.table, t.column),
                           {{QStringLiteral("E"), QLatin1String(no)}});
    }

    // "TABLE=n" for every table that holds rows of the employee.
    QStringList rowsOf(const char* no)
    {
        QStringList out;
        for (const EmployeeKeyedTable& t : keyed_ + QList<EmployeeKeyedTable>{{"EMPLOYEE", "EMP_NO"}}) {
            const qint64 n = db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :E")
                                                         .arg(t.table, t.column),
                                               {{QStringLiteral("E"), QLatin1String(no)}})
                                 .asInt();
            if (n)
                out << QStringLiteral("%1=%2").arg(t.table).arg(n);
        }
        return out;
    }

    QList<EmployeeKeyedTable> keyed_;   // each table once
};

TEST_P(EmployeeDeletionTest, EveryTableLosesTheEmployeesRowsAndOnlyThose)
{
    // The pay, leave, calendar and companion tables are all there to check.
    QStringList names;
    for (const EmployeeKeyedTable& t : keyed_)
        names << t.table;
    for (const char* t : {"P_HTRX", "YTDEMPL", "EMP_CLD", "EMP_ALW", "EMP_PROS", "EMP_BNK", "EMPSERV", "EMPMISC", "EMPLOYMT",
                          "EMP_OTH", "SETUP"})
        EXPECT_TRUE(names.contains(QLatin1String(t))) << t;
    // The purge used to leave these behind, which the employee form's own
    // removal took: the second miscellaneous row, the SRS accounts, the
    // self-service log-on and the e-payslip passwords, so that a new
    // employee given the number later found the old one's accounts and
    // passwords.
    for (const char* t : {"EMPMISC3", "OTH_EMP_BNK", "INTPASS", "PASSSAVE", "EMAIL_PASS"})
        EXPECT_TRUE(names.contains(QLatin1String(t))) << t;
    const QStringList before = rowsOf("E2");
    ASSERT_EQ(before.size(), names.size() + 1);   // and EMPLOYEE

    ui::CountingProgress progress;
    EmployeeDeletion(audit()).remove(QStringLiteral("E2"), &progress);
    EXPECT_EQ(rowsOf("E2"), QStringList());
    EXPECT_EQ(rowsOf("E1"), before);
    EXPECT_EQ(rowsOf("E3"), before);
    EXPECT_EQ(progress.steps(),
              int(employee::EmployeeDependentTables().size() + employee::EmployeeCompanionTables().size()));
    // The companions of the record go last, in the order the employee's
    // tables are declared.
    EXPECT_EQ(progress.text(), QStringLiteral("Delete Employee Record in progress ! File Name : EMAIL_PASS"));

    // The record as it was is in the audit trail.
    db::Query det(db(), QStringLiteral("SELECT TRNNO, OPERATION, EMPCODE FROM AUDITDET"));
    det.open();
    ASSERT_FALSE(det.eof());
    EXPECT_EQ(det.text(QStringLiteral("OPERATION")), QStringLiteral("Delete Employee Record"));
    EXPECT_EQ(det.text(QStringLiteral("EMPCODE")), QStringLiteral("E2"));
    const qint64 trn = det.integer(QStringLiteral("TRNNO"));
    det.next();
    EXPECT_TRUE(det.eof());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM AUDITDTL WHERE TRNNO = :T AND NEW_VALUE = 'Alice'"),
                                {{QStringLiteral("T"), trn}})
                  .asInt(),
              1);
}

TEST_P(EmployeeDeletionTest, AFailureLeavesTheEmployeeWhole)
{
    const QStringList before = rowsOf("E1");
    // The audit cannot be written: the deletion fails after every other
    // table was emptied, and none of it stays.
    db().execScript(QStringLiteral("DROP TABLE AUDITDTL"));
    db().clearStatementCache();
    EXPECT_THROW(EmployeeDeletion(audit()).remove(QStringLiteral("E1")), Error);
    EXPECT_EQ(rowsOf("E1"), before);
    EXPECT_EQ(db().transactionDepth(), 0);

    try {
        EmployeeDeletion(audit()).remove(QStringLiteral("NOBODY"));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Employee not found : NOBODY"));
    }
}

TEST_P(EmployeeDeletionTest, PurgeRemovesTheUsersEmployeesByName)
{
    db::Query::run(db(), QStringLiteral("DELETE FROM EMPSERV"));
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'MAINT'), ('E2', 'MAINT'), "
                                        "('E3', 'MAINT'), ('E3', 'OTHER')"));
    common::SqlFilter notE1 = common::SqlFilter::constant(QStringLiteral(" AND EMPLOYEE.EMP_NO <> "));
    notE1.appendText(notE1.addParam(QStringLiteral("E1")));
    EmployeeDeletion deletion(audit());
    // Alice (E2), Bala (E3), Cheng (E1).
    EXPECT_EQ(deletion.purgeList(QStringLiteral("MAINT"), {}), (QStringList{"E2", "E3", "E1"}));
    EXPECT_TRUE(EmployeeDeletion::purgeListSql(notE1).endsWith(
        QStringLiteral("AND EMPSERV.USERID = :USERID AND EMPLOYEE.EMP_NO <> :SF_1 ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO")))
        << EmployeeDeletion::purgeListSql(notE1).toStdString();

    // Esc after the first employee stops the purge there.
    ui::CountingProgress stopped(0);
    EXPECT_EQ(deletion.purge(QStringLiteral("MAINT"), notE1, stopped), QStringList{"E2"});
    EXPECT_TRUE(stopped.ended());
    EXPECT_EQ(rowsOf("E2"), QStringList());
    EXPECT_FALSE(rowsOf("E3").isEmpty());

    ui::CountingProgress progress;
    EXPECT_EQ(deletion.purge(QStringLiteral("MAINT"), notE1, progress), QStringList{"E3"});
    EXPECT_EQ(rowsOf("E3"), QStringList());   // the other user's service row went with it
    EXPECT_FALSE(rowsOf("E1").isEmpty());
    EXPECT_EQ(deletion.purgeList(QStringLiteral("OTHER"), {}), QStringList());
}

VELTO_DB_TEST_SUITE(EmployeeDeletionTest);

} // namespace
} // namespace velto::test
