/*
 * Fills the test database with the company and gives the query tests helpers to build query rows,
 * post them and see whom a condition selects. SetUp creates the tables, then the employees with
 * the users who may see them, then the numbered fields that query rows refer to. A condition built
 * under context() can be handed to selected(), which runs it against those same rows.
 */
#pragma once
// A small company for the query tests: five employees (E9 seen by U2
// only), a field dictionary of six fields, the query tables.

#include "employee/query/query_definitions.h"
#include "employee/query/query_tables.h"

#include "common/sql/users_fixture.h"
#include "platform/db/query.h"

namespace velto::test {

inline QString q(const char* s) { return QString::fromLatin1(s); }

class QueryCompanyTest : public UsersDbTest {
protected:
    void SetUp() override
    {
        UsersDbTest::SetUp();
        employee::registerQueryTables();
        createTables({"QUERYHD", "QUERY", "PQUERYHD", "ADHOC", "RTABLE", "CODE"});
        createPayGroupTables();
        Emp e1{q("E1"), q("Ann"), q("FIN")};
        e1.sex = q("F");
        e1.hired = QDate(2004, 3, 15);
        Emp e2{q("E2"), q("Bob"), q("HR")};
        e2.hired = QDate(2024, 7, 1);
        // Empty but not null, while E3 gets a null QString: the two compare equal in Qt and only
        // isNull() tells them apart.
        e2.company = QString(QLatin1String(""));
        Emp e3{q("E3"), q("O'Neil"), q("FIN")};
        e3.hired = QDate(2024, 11, 30);
        e3.company = QString();
        Emp e4{q("E4"), q("Dee"), q("IT")};
        e4.hired = QDate(2012, 3, 15);
        for (const Emp& e : {e1, e2, e3, e4})
            addEmployee(e, {q("U1"), q("U2")});
        // Seen by U2 only: no condition of U1 may reach him.
        addEmployee(Emp{q("E9"), q("Zed"), q("FIN")}, {q("U2")});
        // Numbers follow the order of the list: SEX is 1, HIRED_DATE 2, and so on to BONUS_FACTOR
        // at 6. Tests use these numbers in row() and in the grid, so a field inserted in the
        // middle would change what their rows mean.
        int no = 1;
        for (const auto& [field, type] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"SEX", "A"}, {"HIRED_DATE", "D"}, {"COMPANY", "C"}, {"DEPARTMENT", "C"}, {"EMP_NO", "C"}, {"BONUS_FACTOR", "N"}})
            db::Query::run(db(), q("INSERT INTO RTABLE (NO, NO2, HEADING, DATABASE1, FIELD, TYPE1) VALUES (0, :N, :H, 'EMPLOYEE', :F, :T)"),
                           {{q("N"), no++}, {q("H"), QString::fromLatin1(field)}, {q("F"), QString::fromLatin1(field)},
                            {q("T"), QString::fromLatin1(type)}});
    }

    employee::QueryEditorContext context(const QString& user = q("U1")) const
    {
        employee::QueryEditorContext c;
        c.userId = user;
        c.condition.period = q("202406");
        return c;
    }

    // The employees of U1 that a condition selects.
    QStringList selected(const common::SqlFilter& condition, const QString& user = q("U1"))
    {
        // The text stops at the equals sign so that the user's parameter completes it. The
        // condition lands behind a finished WHERE clause, so its text has to bring its own leading
        // AND.
        common::SqlFilter f = common::SqlFilter::constant(
            q("SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
        f.appendText(f.addParam(user));
        f.append(condition);
        f.appendText(q(" ORDER BY EMPLOYEE.EMP_NO"));
        return employeesOf(f);
    }

    static employee::QueryRow row(int fieldNo, const char* op, const QString& value, const char* rel = "", const char* open = "",
                        const char* close = "")
    {
        employee::QueryRow r;
        r.fieldNo = fieldNo;
        r.op = QLatin1String(op);
        r.value = value;
        r.relation = QLatin1String(rel);
        r.status = QLatin1String(open);
        r.status2 = QLatin1String(close);
        return r;
    }

    // A query of U1 with the rows.
    void makeQuery(employee::QueryDefinitions& s, const QString& code, const QList<employee::QueryRow>& rows)
    {
        // Rows are posted in list order. saveQuery is left to the test, which calls it when the
        // query needs a description.
        s.createQuery(code);
        for (const employee::QueryRow& r : rows)
            s.postRow(code, r);
    }
};

} // namespace velto::test
