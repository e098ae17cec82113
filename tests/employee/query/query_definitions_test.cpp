// Named employee queries and ad-hoc lists over a small company, on both
// engines: the condition each stored query stands for (rendered text and
// bound values), the refusals of rows that would change the statement, the
// owner's rights, Save As, and what "Use Query" leaves for the session.

#include "employee/query/adhoc_selection.h"
#include "employee/query/query_definitions.h"
#include "employee/query/query_tables.h"

#include "common/sql/adhoc_condition.h"
#include "platform/ui/scripted_prompt.h"
#include "query_fixture.h"

#include <QHash>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using employee::QueryDefinitions;
using employee::QueryEditorContext;
using employee::QueryError;
using employee::QueryRow;

class QueryDefinitionsTest : public QueryCompanyTest {};

// Each case goes the whole way: rows stored, query tested, condition rendered, then run against
// the company. The text alone would not show that the engine accepts it, and the employees alone
// would not show that the values are bound.
TEST_P(QueryDefinitionsTest, StoredRowsRenderTheConditionPerEngineWithBoundValues)
{
    QueryDefinitions s(db(), context());
    // The cast matters on SQLite, where strftime returns text: without it '2024' would never equal
    // the bound integer 2024. PostgreSQL's EXTRACT is cast to the same type, so one bound value
    // serves both engines.
    const QString year = isPg() ? q("CAST(EXTRACT(YEAR FROM EMPLOYEE.HIRED_DATE) AS INTEGER)")
                                : q("CAST(strftime('%Y', EMPLOYEE.HIRED_DATE) AS INTEGER)");
    struct Case {
        const char* code;
        QList<QueryRow> rows;
        QString sql;
        QList<db::Value> params;
        QStringList employees;
    };
    // In Y2024 the value "YEAR=2024" is taken apart: the column is wrapped in the year expression
    // and only 2024 is bound, as a number. In BRACKET, AND binds tighter than OR, so the condition
    // reads (FIN and F) or E3: E1 comes in through the first part and E3 through the second.
    const QList<Case> cases = {
        {"SEXF", {row(1, "=", q("F"))}, q(" and ( EMPLOYEE.SEX = :SF_1 )"), {q("F")}, {q("E1")}},
        {"Y2024", {row(2, "=", q("YEAR=2024"))}, q(" and ( ") + year + q(" = :SF_1 )"), {qint64(2024)}, {q("E2"), q("E3")}},
        {"NOCO", {row(3, "=", QString())}, q(" and ( COALESCE(EMPSERV.COMPANY, '') = '' )"), {}, {q("E2"), q("E3")}},
        {"NOCO2", {row(3, "<>", QString())}, q(" and ( COALESCE(EMPSERV.COMPANY, '') = '' )"), {}, {q("E2"), q("E3")}},
        {"BRACKET",
         {row(4, "=", q("FIN"), "AND", "("), row(1, "=", q("F"), "OR"), row(5, "=", q("E3"), "", "", ")")},
         q(" and ( ( EMPSERV.DEPARTMENT = :SF_1 AND EMPLOYEE.SEX = :SF_2 OR EMPLOYEE.EMP_NO = :SF_3 ) )"),
         {q("FIN"), q("F"), q("E3")},
         {q("E1"), q("E3")}},
        {"LIKE", {row(5, "Like", q("E%"))}, q(" and ( EMPLOYEE.EMP_NO LIKE :SF_1 )"), {q("E%")}, {q("E1"), q("E2"), q("E3"), q("E4")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        makeQuery(s, QLatin1String(c.code), c.rows);
        ASSERT_TRUE(s.testQuery(QLatin1String(c.code)));
        const common::SqlFilter f = s.condition(QLatin1String(c.code));
        EXPECT_EQ(f.sql, c.sql);
        QList<db::Value> bound;
        // Only the values are collected, in order. Their names are already fixed by the :SF_1,
        // :SF_2 placeholders in the expected text.
        for (const auto& p : f.params)
            bound << p.second;
        EXPECT_EQ(bound, c.params);
        EXPECT_EQ(selected(f), c.employees);
    }
}

TEST_P(QueryDefinitionsTest, FixedCodesAndAnEmptyQuery)
{
    QueryDefinitions s(db(), context());
    // A fixed code brings its own clause: the list of query lines passed here is empty, and still
    // the filter is not.
    EXPECT_EQ(common::BuildUserQueryFilter(db(), QList<common::QueryLine>(), q("#PAYROLL"), q("F"), {}).sql,
              q("AND EMPSERV.EMPSTATUS='A' "));
    // A query without rows passes its test and selects every employee of the user.
    s.createQuery(q("EMPTY"));
    EXPECT_TRUE(s.testQuery(q("EMPTY")));
    // The condition of a query without rows is a single blank, not an empty text, so code that
    // looks for "no condition" cannot go by the length alone.
    EXPECT_EQ(s.condition(q("EMPTY")).sql, q(" "));
    EXPECT_EQ(selected(s.condition(q("EMPTY"))), (QStringList{q("E1"), q("E2"), q("E3"), q("E4")}));
    // A row left without field number or value is removed by the test.
    s.postRow(q("EMPTY"), row(0, "", QString()));
    // testQuery is not a read-only check, since it deletes unfinished rows from the stored query.
    // Rows read before the call may be gone after it.
    s.testQuery(q("EMPTY"));
    EXPECT_TRUE(s.rows(q("EMPTY")).isEmpty());
}

TEST_P(QueryDefinitionsTest, RowsThatWouldChangeTheStatementAreRefusedOrBound)
{
    QueryDefinitions s(db(), context());
    s.createQuery(q("BAD"));
    // Refused when stored.
    EXPECT_THROW(s.postRow(q("BAD"), row(1, "=", q("F;DROP TABLE EMPLOYEE"))), QueryError);
    // The operator, the relation and the bracket go into the statement as text and cannot be
    // bound, so each has to be refused unless it is one of the known forms. These three lines try
    // one of them each.
    EXPECT_THROW(s.postRow(q("BAD"), row(1, "= 1 OR 1", q("F"))), QueryError);
    EXPECT_THROW(s.postRow(q("BAD"), row(1, "=", q("F"), "OR 1=1")), QueryError);
    EXPECT_THROW(s.postRow(q("BAD"), row(1, "=", q("F"), "", "(1=1) OR (")), QueryError);
    EXPECT_TRUE(s.rows(q("BAD")).isEmpty());

    // A quote in the value is a value: bound, it matches nobody.
    s.postRow(q("BAD"), row(1, "=", q("x' OR '1'='1")));
    // The test passes because the quotes are ordinary characters of a bound value; the query is
    // valid and simply finds no one.
    EXPECT_TRUE(s.testQuery(q("BAD")));
    EXPECT_TRUE(selected(s.condition(q("BAD"))).isEmpty());

    // Rows written around the editor: a column outside the catalogue, a
    // bracket closed before it was opened, brackets left open.
    const auto tampered = [&](const char* code, const char* field, const char* open, const char* close) {
        // createQuery writes a proper header, then the row is inserted directly so that postRow
        // never sees it. FIELDNO, operator and value are the same in each case; only the column
        // and the two brackets vary.
        s.createQuery(QLatin1String(code));
        db::Query::run(db(), q("INSERT INTO QUERY (CODE, STATUS, FIELDNO, FIELD, TYPE, OP, VALUE, STATUS2, RELATION) "
                               "VALUES (:C, :S, 1, :F, '', '=', 'F', :S2, '')"),
                       {{q("C"), QLatin1String(code)}, {q("F"), QLatin1String(field)}, {q("S"), QLatin1String(open)},
                        {q("S2"), QLatin1String(close)}});
    };
    tampered("FIELD", "SEX = 'F' OR 1=1 OR SEX", "", "");
    tampered("NOCOL", "PASSWORD", "", "");
    tampered("EARLY", "SEX", "", ")");
    tampered("OPEN", "SEX", "((", ")");
    // Brackets are counted from left to right. EARLY closes one with none open, and OPEN opens two
    // and closes one, which leaves one over. condition() must refuse as well as testQuery(),
    // because it can be called without a test before it.
    for (const char* code : {"FIELD", "NOCOL", "EARLY", "OPEN"}) {
        SCOPED_TRACE(code);
        EXPECT_THROW(s.condition(QLatin1String(code)), velto::Error);
        EXPECT_THROW(s.testQuery(QLatin1String(code)), QueryError);
    }

    // Whatever a query says, it never reaches past the user's own EMPSERV rows.
    const int own = db::Query::scalar(db(), q("SELECT COUNT(*) FROM EMPSERV WHERE USERID = 'U1'")).asInt();
    // These OR rows would match nearly anyone. Without brackets, "USERID = 'U1' AND a OR b" means
    // "(USERID = 'U1' AND a) OR b", and b would bring in other users' employees; the " and ( ...
    // )" around the rendered rows prevents that.
    makeQuery(s, q("WIDE"), {row(1, "=", q("F"), "OR"), row(1, "<>", q("F"), "OR"), row(1, "=", QString())});
    EXPECT_LE(selected(s.condition(q("WIDE"))).size(), own);
    EXPECT_FALSE(selected(s.condition(q("WIDE"))).contains(q("E9")));
}

TEST_P(QueryDefinitionsTest, ALastRowThatKeepsAndOrIsRefusedUntilCleared)
{
    QueryDefinitions s(db(), context());
    makeQuery(s, q("TAIL"), {row(1, "=", q("F"), "AND")});
    // The message is checked as well as the type, hence try and catch instead of EXPECT_THROW.
    // FAIL marks the path on which nothing was thrown.
    try {
        s.testQuery(q("TAIL"));
        FAIL() << "a trailing AND ran";
    } catch (const QueryError& e) {
        EXPECT_TRUE(e.message().contains(q("Invalid Query String Found !"))) << e.message().toStdString();
    }
    // A refused test leaves the row stored, so the repair starts from what rows() returns: the
    // trailing AND is cleared, the row posted again, and the same query passes.
    QueryRow last = s.rows(q("TAIL")).first();
    last.relation.clear();
    s.postRow(q("TAIL"), last);
    EXPECT_TRUE(s.testQuery(q("TAIL")));
}

TEST_P(QueryDefinitionsTest, NewCodesSaveAsAndTheReservedCodes)
{
    QueryDefinitions s(db(), context());
    EXPECT_THROW(s.createQuery(q("AD-HOC")), QueryError);
    EXPECT_THROW(s.createQuery(q("  ")), QueryError);
    makeQuery(s, q("FIN"), {row(4, "=", q("FIN"), "AND"), row(1, "=", q("F"))});
    // Codes are compared without regard to case: FIN exists, so "fin" is a duplicate.
    EXPECT_THROW(s.createQuery(q("fin")), QueryError);
    // The last argument false takes off the exclusive mark a new query starts with, so U2 copies a
    // shared query below.
    s.saveQuery(q("FIN"), q("Finance ladies"), false);

    QueryDefinitions other(db(), context(q("U2")));
    // The new code is put in upper case and cut to eight characters: "abcdefghij" has ten and
    // becomes ABCDEFGH. Callers must go on with the returned code, not with the one they passed
    // in.
    EXPECT_EQ(other.saveQueryAs(q("FIN"), q("abcdefghij")), q("ABCDEFGH"));
    const auto copy = s.header(q("ABCDEFGH"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->description, q("Finance ladies"));
    EXPECT_EQ(copy->userId, q("U1"));   // the copy keeps the creator
    EXPECT_EQ(s.rows(q("ABCDEFGH")).size(), 2);
    EXPECT_EQ(s.condition(q("ABCDEFGH")).sql, s.condition(q("FIN")).sql);
    try {
        other.saveQueryAs(q("FIN"), q("abcdefghij"));
        FAIL();
    } catch (const QueryError& e) {
        EXPECT_EQ(e.message(), q("Duplicated Query Code!"));
    }
    // Rows under the fixed codes are refused.
    db::Query::run(db(), q("INSERT INTO QUERYHD (CODE, DESCRIPTION) VALUES ('TERM', '')"));
    // TERM has a header by now, inserted directly, so the refusal comes from the code being
    // reserved and not from a missing query.
    try {
        s.postRow(q("TERM"), row(1, "=", q("F")));
        FAIL();
    } catch (const QueryError& e) {
        EXPECT_EQ(e.message(), q("Reserved Code!"));
    }
}

TEST_P(QueryDefinitionsTest, OnlyTheOwnerOrAQueryAdministratorChangesAQuery)
{
    QueryDefinitions owner(db(), context());
    makeQuery(owner, q("MINE"), {row(1, "=", q("F"))});
    owner.saveQuery(q("MINE"), q("shared"), false);
    makeQuery(owner, q("SECRET"), {row(1, "=", q("M"))});   // exclusive by default

    QueryDefinitions other(db(), context(q("U2")));
    QStringList listed;
    for (const auto& h : other.headers())
        listed << h.code;
    // SECRET is absent because it is still exclusive to U1. Leaving it out of the list is not
    // enough, so deleting it by its code is tried below as well.
    EXPECT_EQ(listed, QStringList{q("MINE")});
    EXPECT_THROW(other.saveQuery(q("MINE"), q("taken over"), false), QueryError);
    EXPECT_THROW(other.postRow(q("MINE"), row(1, "=", q("M"))), QueryError);
    EXPECT_THROW(other.deleteQuery(q("MINE")), QueryError);
    EXPECT_THROW(other.deleteQuery(q("SECRET")), QueryError);
    // The refused save must not have written anything before it threw.
    EXPECT_EQ(owner.header(q("MINE"))->description, q("shared"));

    QueryEditorContext adminCtx = context(q("U2"));
    // The context is still that of U2; the flag alone makes the difference between the refusals
    // above and the changes below.
    adminCtx.queryAdmin = true;
    QueryDefinitions admin(db(), adminCtx);
    admin.saveQuery(q("MINE"), q("checked"), true);
    // The option stays the creator's to change.
    EXPECT_FALSE(owner.header(q("MINE"))->exclusive());
    admin.deleteQuery(q("MINE"));
    EXPECT_FALSE(owner.header(q("MINE")));
    // The rows have to go with the header. Rows left under the code would turn up again in a later
    // query of the same name.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM QUERY WHERE CODE = 'MINE'")).asInt(), 0);
}

TEST_P(QueryDefinitionsTest, UseQueryMarksALoginFilterAndProfilesKeepTheirOwnRows)
{
    QueryDefinitions s(db(), context());
    makeQuery(s, q("FIN"), {row(4, "=", q("FIN"))});
    const employee::QueryActivation plain = s.useQuery(q("FIN"), q("Finance"));
    EXPECT_EQ(plain.activeCode, q("FIN"));
    EXPECT_EQ(plain.statusText, q("Query: FIN"));
    EXPECT_EQ(plain.description, q("Finance"));
    EXPECT_EQ(selected(plain.condition), (QStringList{q("E1"), q("E3")}));

    QueryEditorContext limited = context();
    limited.loginEmployeeFilter = common::SqlFilter::constant(q(" AND EMPLOYEE.SEX = 'M'"));
    // With a login filter set, the active code is "FIN (AR)" and no longer the plain query code,
    // so it cannot be used as it stands to look the query up.
    EXPECT_EQ(QueryDefinitions(db(), limited).useQuery(q("FIN"), QString()).activeCode, q("FIN (AR)"));

    // Here the code, U2, is given once to the constructor, and the row calls pass an empty code.
    // The header is ensured before the first row is posted.
    QueryDefinitions profile(db(), context(), employee::QueryTables::Profile, q("U2"));
    profile.ensureProfileHeader();
    profile.postRow(QString(), row(4, "=", q("HR")));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT DESCRIPTION FROM PQUERYHD WHERE CODE = 'U2'")).asString(), q("QUERY"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM PQUERY WHERE CODE = 'U2'")).asInt(), 1);
    EXPECT_EQ(selected(profile.condition(QString()), q("U2")), QStringList{q("E2")});
    // The check for reserved codes also covers a code that came in through the constructor.
    QueryDefinitions reserved(db(), context(), employee::QueryTables::HideWage, q("HIRE"));
    EXPECT_THROW(reserved.postRow(QString(), row(4, "=", q("HR"))), QueryError);
}

TEST_P(QueryDefinitionsTest, TheListingLeavesOutEmployeesOutsideTheLoginYear)
{
    // All employees share pay group M, whose periods run from 2024-01-01 to 2024-12-31. E4 was
    // last paid on 2023-12-31, one day before the start, and E3 is hired on 2025-01-02, after the
    // end, so both drop out.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET PAY_GROUP = 'M'"));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = :D WHERE EMP_NO = 'E4'"), {{q("D"), QDate(2023, 12, 31)}});
    db::Query::run(db(), q("UPDATE EMPLOYEE SET HIRED_DATE = :D WHERE EMP_NO = 'E3'"), {{q("D"), QDate(2025, 1, 2)}});
    db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, START_DATE, END_DATE) VALUES "
                           "('M', 2024, '202401', '2024-01-01', '2024-01-31'), ('M', 2024, '202412', '2024-12-01', '2024-12-31')"));
    QueryDefinitions s(db(), context());
    s.createQuery(q("ALLOF"));
    ui::ScriptedPrompt prompt;
    QStringList listed;
    for (const auto& e : s.listing(q("ALLOF"), true, prompt))
        listed << e.empNo;
    EXPECT_EQ(listed, (QStringList{q("E1"), q("E2")}));   // by name: Ann, Bob
    EXPECT_TRUE(prompt.texts().isEmpty());
    // Group W has no periods in PGRP_TRX, so there are no dates to judge E2 by, and the listing
    // reports it through the prompt. The first listing, with groups complete, had to stay silent.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET PAY_GROUP = 'W' WHERE EMP_NO = 'E2'"));
    s.listing(q("ALLOF"), false, prompt);
    EXPECT_TRUE(prompt.wasShown(q("Employee#E2 undefined PAY GROUP : W")));
}

TEST_P(QueryDefinitionsTest, AnAdhocPickIsAnInListOfBoundValues)
{
    const QList<employee::AdhocListRow> two = {{q("E1"), q("Ann")}, {q("E3"), q("O'Neil")}};
    const employee::AdhocPick out = employee::BuildAdhocPick(q("EMP_NO"), two, true);
    // A pick yields two forms of one selection: this text with the values written in, which is
    // what gets stored, and a filter to run at once. The text is compared to the blank because it
    // is read back later.
    EXPECT_EQ(out.condition, q("and not  EMPLOYEE.EMP_NO in ('E1','E3')"));
    EXPECT_EQ(selected(out.filter), (QStringList{q("E2"), q("E4")}));
    const employee::AdhocPick in = employee::BuildAdhocPick(q("EMP_NO"), two, false);
    EXPECT_EQ(in.condition, q("and  EMPLOYEE.EMP_NO in ('E1','E3')"));
    EXPECT_EQ(selected(in.filter), (QStringList{q("E1"), q("E3")}));
    // Picked by name, the condition names the numbers; a quote is doubled.
    const employee::AdhocPick byName = employee::BuildAdhocPick(q("EMP_NAME"), {{q("O'Neil"), q("E3")}}, false);
    // For a pick by name the first code of a row is the name and the second the number; the
    // condition is built from the second, so O'Neil becomes 'E3'.
    EXPECT_EQ(byName.condition, q("and  EMPLOYEE.emp_no in ('E3')"));
    EXPECT_EQ(employee::BuildAdhocPick(q("DEP"), {{q("R&D'S"), q("x")}}, false).condition,
              q("and  EMPSERV.DEPARTMENT in ('R&D''S')"));
    // An empty pick must give no condition at all: PostgreSQL rejects "in ()".
    EXPECT_TRUE(employee::BuildAdhocPick(q("EMP_NO"), {}, false).isEmpty());

    // The stored text reads back, checked, into the same selection.
    employee::StoreAdhocCondition(db(), q("U1"), out.condition);
    employee::StoreAdhocCondition(db(), q("U1"), in.condition);
    // Two conditions were stored for U1, yet one row remains and it holds the second: storing
    // replaces the user's earlier list.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM ADHOC WHERE USERID = 'U1'")).asInt(), 1);
    const QString memo = db::Query::scalar(db(), q("SELECT MEMO FROM ADHOC WHERE USERID = 'U1'")).asString();
    EXPECT_EQ(memo, in.condition);
    EXPECT_EQ(selected(common::AdhocConditionFilter(db(), memo)), (QStringList{q("E1"), q("E3")}));
    // The "and not" form has to survive the reading as well; if the "not" were lost, the selection
    // would turn into its opposite, E1 and E3.
    EXPECT_EQ(selected(common::AdhocConditionFilter(db(), out.condition)), (QStringList{q("E2"), q("E4")}));
}

TEST_P(QueryDefinitionsTest, TheAdhocListShowsTheUsersCurrentEmployees)
{
    // The two dates lie on either side of the start of 2024: last paid on 2023-12-31, E4 is left
    // out, while E2, paid on 2024-01-01, still belongs to the year.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = :D WHERE EMP_NO = 'E4'"), {{q("D"), QDate(2023, 12, 31)}});
    db::Query::run(db(), q("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = :D WHERE EMP_NO = 'E2'"), {{q("D"), QDate(2024, 1, 1)}});
    employee::AdhocListContext ctx{q("U1"), q("2024"), {}};
    QStringList codes;
    for (const auto& r : employee::AdhocListRows(db(), ctx, q("EMP_NAME")))
        codes << r.code1 + q("/") + r.code2;
    EXPECT_EQ(codes, (QStringList{q("Ann/E1"), q("Bob/E2"), q("O'Neil/E3")}));
    // The login filter starts with its own AND, as it is added to conditions already there. With
    // it only E1 is left of the three.
    ctx.loginEmployeeFilter = common::SqlFilter::constant(q(" AND EMPLOYEE.SEX = 'F'"));
    codes.clear();
    for (const auto& r : employee::AdhocListRows(db(), ctx, q("EMP_NO")))
        codes << r.code1;
    EXPECT_EQ(codes, QStringList{q("E1")});
}

TEST_P(QueryDefinitionsTest, ColumnsTheDictionaryDoesNotNameAreOfferedByTheirNames)
{
    // With the dictionary empty, the fields can only come from the tables' own columns, and their
    // type letters from the column types.
    db::Query::run(db(), q("DELETE FROM RTABLE"));
    QueryDefinitions s(db(), context());
    const QList<employee::DictionaryField> fields = s.fields();
    QHash<QString, employee::DictionaryField> byName;
    for (const auto& f : fields)
        byName.insert(f.field.toUpper(), f);
    ASSERT_TRUE(byName.contains(q("EMP_NO")));
    EXPECT_EQ(byName.value(q("HIRED_DATE")).type, q("D"));
    EXPECT_EQ(byName.value(q("BONUS_FACTOR")).type, q("N"));
    EXPECT_EQ(byName.value(q("SEX")).type, q("A"));
    EXPECT_TRUE(byName.contains(q("DEPARTMENT")));   // the user's service row
    EXPECT_FALSE(byName.contains(q("RID")));
    for (const auto& f : fields)
        EXPECT_FALSE(f.field.contains(q("PASS"), Qt::CaseInsensitive)) << f.field.toStdString();

    s.createQuery(q("CAT"));
    // The number is taken from the list just read, because columns without a dictionary entry have
    // no number of their own to rely on. The row is stored with the field name found for it. 01/01
    // reads the same with day or month first.
    s.postRow(q("CAT"), row(byName.value(q("HIRED_DATE")).no, ">=", q("01/01/2024")));
    const QList<QueryRow> rows = s.rows(q("CAT"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().field, q("HIRED_DATE"));
    EXPECT_EQ(selected(s.condition(q("CAT"))), (QStringList{q("E2"), q("E3")}));
    // A company dictionary entry takes the column's place.
    db::Query::run(db(), q("INSERT INTO RTABLE (NO, NO2, HEADING, DATABASE1, FIELD, TYPE1) VALUES (0, 7, 'Hired', 'EMPLOYEE', 'HIRED_DATE', 'D')"));
    int hired = 0;
    for (const auto& f : s.fields())
        hired += f.field == QLatin1String("HIRED_DATE") ? 1 : 0;
    // Two would mean the dictionary entry was added next to the table's column; none would mean
    // that the entry hid the column without replacing it.
    EXPECT_EQ(hired, 1);
}

VELTO_DB_TEST_SUITE(QueryDefinitionsTest);

} // namespace
} // namespace velto::test
