/*
 * Gives a test a database with the employee, rights and query tables in place, and helpers that
 * insert rows with bound values and read a selection back. SetUp() registers the table definitions
 * and then creates the tables, so the add methods can be used only after it. A filter to be
 * checked against the stored rows goes to employeesOf(), which runs it as a complete statement.
 * The pay-group tables are separate and exist only after createPayGroupTables() is called.
 */
#pragma once
// Small builders for the user, rights and employee rows the access tests
// need. Registers the tables they use.

#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"

#include <QDate>
#include <QString>

namespace velto::test {

class UsersDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The definitions have to be registered before createTables() below, which is given
        // nothing but table names.
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        shell::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "PASS", "SYSCONT", "PASSTBL", "PQUERY", "CQUERY", "USERAUDIT"});
    }

    // Pay-group period tables as the period conditions and the login read
    // them (their full declaration belongs to the pay-group set-up).
    void createPayGroupTables()
    {
        db().execScript(QStringLiteral(
            "CREATE TABLE PGRP_HDR (PAY_GROUP VARCHAR(8), YEAR INTEGER);"
            "CREATE TABLE PGRP_TRX (PAY_GROUP VARCHAR(8), YEAR INTEGER, PERIOD VARCHAR(6), START_DATE DATE, "
            "END_DATE DATE)"));
    }

    // Tests start an Emp as {no, name, dept} and set the rest by name, so the first three fields
    // must keep their order.
    struct Emp {
        QString no;
        QString name;
        QString dept;                 // EMPLOYEE.DEPARTMENT_CODE and EMPSERV.DEPARTMENT
        QString hideWage = QStringLiteral("F");
        QDate hired = QDate(2015, 1, 1);
        QDate lastPay;                // empty: still paid
        QString sex = QStringLiteral("M");
        double bonusFactor = 1.0;
        QString company = QStringLiteral("C1");   // EMPSERV.COMPANY
        QDate originalHired;
        QDate serviceStart;           // EMPSERV.START_DATE
    };

    // Writes one EMPLOYEE row, and one EMPSERV row per user. With an empty list of users the
    // employee exists, but a join with EMPSERV does not find it. A null hideWage or company is
    // bound as an empty Value, so a test can store NULL and '' as different things.
    void addEmployee(const Emp& e, const QStringList& users)
    {
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, DEPARTMENT_CODE, HIDE_WAGE, HIRED_DATE, "
                                      "LAST_PAYMENT_DATE, SEX, BONUS_FACTOR, ORIGINAL_HIRED_DATE) "
                                      "VALUES (:N, :NM, :D, :H, :HD, :LP, :S, :B, :OH)"),
                       {{QStringLiteral("N"), e.no},
                        {QStringLiteral("NM"), e.name},
                        {QStringLiteral("D"), e.dept},
                        {QStringLiteral("H"), e.hideWage.isNull() ? db::Value() : db::Value(e.hideWage)},
                        {QStringLiteral("HD"), e.hired},
                        {QStringLiteral("LP"), e.lastPay},
                        {QStringLiteral("S"), e.sex},
                        {QStringLiteral("B"), e.bonusFactor},
                        {QStringLiteral("OH"), e.originalHired}});
        for (const QString& u : users)
            db::Query::run(db(),
                           QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, DEPARTMENT, COMPANY, START_DATE, "
                                          "EMPSTATUS) VALUES (:N, :U, :D, :C, :SD, 'A')"),
                           {{QStringLiteral("N"), e.no},
                            {QStringLiteral("U"), u},
                            {QStringLiteral("D"), e.dept.isNull() ? db::Value() : db::Value(e.dept)},
                            {QStringLiteral("C"), e.company.isNull() ? db::Value() : db::Value(e.company)},
                            {QStringLiteral("SD"), e.serviceStart}});
    }

    void addQueryLine(const char* table, const QString& code, const QString& field, const QString& op,
                      const QString& value, const QString& type = QString(), const QString& status = QString(),
                      const QString& status2 = QString(), const QString& relation = QString())
    {
        // A table name cannot be a bound parameter, so it is put into the text with arg(); the
        // column values are bound.
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO %1 (CODE, FIELD, OP, [VALUE], [TYPE], STATUS, STATUS2, RELATION) "
                                      "VALUES (:C, :F, :O, :V, :T, :S, :S2, :R)")
                           .arg(QLatin1String(table)),
                       {{QStringLiteral("C"), code},
                        {QStringLiteral("F"), field},
                        {QStringLiteral("O"), op},
                        {QStringLiteral("V"), value},
                        {QStringLiteral("T"), type},
                        {QStringLiteral("S"), status},
                        {QStringLiteral("S2"), status2},
                        {QStringLiteral("R"), relation}});
    }

    void addRight(const QString& user, const QString& menu, bool access, const QString& writeMode,
                  const QString& deleteMode, int item = 0)
    {
        // One counter for the whole test program, not reset between tests, so automatic item
        // numbers depend on which tests ran before. The first two calls without an item get 1 and
        // 2; a call with item 7 uses 7 and leaves the counter alone. A test that relies on an item
        // number has to pass it.
        static int seq = 0;
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO PASSTBL (ID, CATEGORY, ITEMNO, [ACCESS], MENU, WRITE_MODE, DELETE_MODE) "
                                      "VALUES (:I, '001', :N, :A, :M, :W, :D)"),
                       {{QStringLiteral("I"), user},
                        {QStringLiteral("N"), item ? item : ++seq},
                        {QStringLiteral("A"), access},
                        {QStringLiteral("M"), menu},
                        {QStringLiteral("W"), writeMode},
                        {QStringLiteral("D"), deleteMode}});
    }

    // The employee numbers a filter selects, in order.
    QStringList employeesOf(const common::SqlFilter& f)
    {
        db::Query q(db());
        // The filter must be a whole SELECT that returns EMP_NO, and its parameters are handed
        // over before open(). Without an ORDER BY in it, the order of the list is up to the
        // database.
        f.applyTo(q);
        QStringList r;
        for (q.open(); !q.eof(); q.next())
            r << q.text(QStringLiteral("EMP_NO"));
        return r;
    }
};

} // namespace velto::test
