#include "common/sql/sql_filter.h"
#include "common/sql/users_fixture.h"

#include <gtest/gtest.h>

using namespace velto::common;
using velto::db::Value;

namespace {

// A filter "COL = :SF_n" per value, joined by joiner, built the way the
// condition builders build theirs.
SqlFilter equalities(const QString& column, const QList<Value>& values, const QString& joiner = QStringLiteral(" OR "))
{
    SqlFilter f;
    QStringList parts;
    for (const Value& v : values)
        parts << column + QStringLiteral(" = ") + f.addParam(v);
    f.sql = parts.join(joiner);
    return f;
}

TEST(SqlFilterNames, NumberedWithinTheFilter)
{
    SqlFilter f;
    EXPECT_EQ(f.addParam(QStringLiteral("a")), QStringLiteral(":SF_1"));
    EXPECT_EQ(f.addParam(QStringLiteral("b")), QStringLiteral(":SF_2"));
    // Rebuilding the same filter gives the same text, however many filters
    // were built in between.
    for (int i = 0; i < 3; ++i)
        equalities(QStringLiteral("X"), {1, 2, 3});
    EXPECT_EQ(equalities(QStringLiteral("X"), {1, 2}), equalities(QStringLiteral("X"), {1, 2}));
    EXPECT_EQ(equalities(QStringLiteral("X"), {1, 2}).sql, QStringLiteral("X = :SF_1 OR X = :SF_2"));
    // A name the program chose itself does not take a number.
    SqlFilter g = SqlFilter::constant(QStringLiteral("U = :USERID AND "));
    g.params.append({QStringLiteral("USERID"), QStringLiteral("U1")});
    EXPECT_EQ(g.addParam(5), QStringLiteral(":SF_1"));
}

TEST(SqlFilterNames, AppendNumbersOnAndRewritesTheText)
{
    const SqlFilter a = equalities(QStringLiteral("A"), {QStringLiteral("a1")});
    QList<Value> many;
    for (int i = 1; i <= 12; ++i)
        many << Value(qint64(i));
    SqlFilter b = equalities(QStringLiteral("B"), many, QStringLiteral(","));
    // References in another order, and a name that only starts like one.
    b.sql = QStringLiteral(" (:SF_12,:SF_1,:SF_10) :SF_1x SF_1 'x:SF_1' ");

    SqlFilter c = a;
    c.append(b);
    EXPECT_EQ(c.sql, QStringLiteral("A = :SF_1 (:SF_13,:SF_2,:SF_11) :SF_1x SF_1 'x:SF_1' "));
    ASSERT_EQ(c.params.size(), 13);
    EXPECT_EQ(c.params[0], (std::pair<QString, Value>{QStringLiteral("SF_1"), QStringLiteral("a1")}));
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(c.params[i], (std::pair<QString, Value>{QStringLiteral("SF_%1").arg(i + 1), Value(qint64(i))})) << i;
    // The same combination again gives the same text; the parts are unchanged.
    EXPECT_EQ(a + b, c);
    EXPECT_EQ(b.params.first().first, QStringLiteral("SF_1"));

    // A filter appended to itself doubles, with the copy numbered on.
    SqlFilter self = equalities(QStringLiteral("S"), {QStringLiteral("s1"), QStringLiteral("s2")}, QStringLiteral(" AND "));
    self.append(self);
    EXPECT_EQ(self.sql, QStringLiteral("S = :SF_1 AND S = :SF_2S = :SF_3 AND S = :SF_4"));
    ASSERT_EQ(self.params.size(), 4);
    EXPECT_EQ(self.params[2].second, Value(QStringLiteral("s1")));
    EXPECT_EQ(self.params[3].second, Value(QStringLiteral("s2")));

    // Appending a filter to an empty one keeps its names.
    SqlFilter empty;
    empty.append(b);
    EXPECT_EQ(empty, b);

    // A shared program-chosen name stays one parameter.
    SqlFilter u1 = SqlFilter::constant(QStringLiteral("U = :USERID"));
    u1.params.append({QStringLiteral("USERID"), QStringLiteral("U1")});
    SqlFilter twice = u1 + u1;
    EXPECT_EQ(twice.sql, QStringLiteral("U = :USERIDU = :USERID"));
    EXPECT_EQ(twice.params.size(), 1);
}

class SqlFilterDb : public velto::test::UsersDbTest {
protected:
    void SetUp() override
    {
        UsersDbTest::SetUp();
        Emp e1{QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("FIN")};
        e1.sex = QStringLiteral("F");
        Emp e2{QStringLiteral("E2"), QStringLiteral("Bob"), QStringLiteral("FIN")};
        Emp e3{QStringLiteral("E3"), QStringLiteral("Cai"), QStringLiteral("HR")};
        e3.sex = QStringLiteral("F");
        for (const Emp& e : {e1, e2, e3})
            addEmployee(e, {QStringLiteral("U1")});
    }
};

TEST_P(SqlFilterDb, CombinedFiltersBindEachValueToItsOwnReference)
{
    // Each part is built on its own and so starts at SF_1.
    const SqlFilter base = SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    SqlFilter user;
    user.sql = user.addParam(QStringLiteral("U1"));
    const SqlFilter fin = SqlFilter::constant(QStringLiteral(" AND (")) +
                          equalities(QStringLiteral("EMPLOYEE.DEPARTMENT_CODE"), {QStringLiteral("FIN"), QStringLiteral("IT")}) +
                          SqlFilter::constant(QStringLiteral(")"));
    const SqlFilter women = SqlFilter::constant(QStringLiteral(" AND ")) +
                            equalities(QStringLiteral("EMPLOYEE.SEX"), {QStringLiteral("F")});
    const SqlFilter order = SqlFilter::constant(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));

    EXPECT_EQ(employeesOf(base + user + fin + order), (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(employeesOf(base + user + women + order), (QStringList{QStringLiteral("E1"), QStringLiteral("E3")}));
    const SqlFilter both = base + user + fin + women + order;
    EXPECT_EQ(employeesOf(both), QStringList{QStringLiteral("E1")});
    EXPECT_EQ(both.params.size(), 4);
    // Built again, the statement text is the same, so a statement cache hits.
    EXPECT_EQ((base + user + fin + women + order).sql, both.sql);
}

VELTO_DB_TEST_SUITE(SqlFilterDb);

} // namespace
