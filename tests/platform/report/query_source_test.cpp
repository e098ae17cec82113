#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::report;

namespace {

class QuerySourceTest : public test::DbTest {};

// A report over a query: values keep their types (money to the cent, dates)
// and group totals add up exactly on both engines.
TEST_P(QuerySourceTest, GroupedReportOverAQuery)
{
    db().execScript("CREATE TABLE PAYLINE (DEPT VARCHAR(8), EMP_NO VARCHAR(12), AMOUNT NUMERIC(19,4), PAID DATE)");
    struct Line { const char* dept; const char* emp; qint64 cents; };
    for (const Line& l : {Line{"D1", "E1", 10001}, Line{"D1", "E2", 20002}, Line{"D2", "E3", -5}, Line{"D2", "E4", 333333}})
        db::Query::run(db(), "INSERT INTO PAYLINE VALUES (:D, :E, :A, :P)",
                       {{"D", l.dept}, {"E", l.emp}, {"A", Money::fromCents(l.cents)}, {"P", QDate(2024, 5, 31)}});
    Report r;
    Group g;
    g.field = "DEPT";
    g.footer.height = 5;
    Element& s = g.footer.add(ElementKind::Sum, {0, 0, 30, 5});
    s.field = "AMOUNT";
    s.name = "sum";
    r.groups.append(g);
    r.detail.height = 5;
    r.detail.field("AMOUNT", {0, 0, 30, 5}).name = "amount";
    r.detail.field("PAID", {40, 0, 30, 5}).name = "paid";
    r.formatter = [](const db::Value& v, const QString& format) {
        return v.kind() == db::Value::Kind::Money ? QStringLiteral("$") + v.asMoney().toString(2) : plainText(v, format);
    };
    db::Query q(db(), "SELECT DEPT, EMP_NO, AMOUNT, PAID FROM PAYLINE ORDER BY DEPT, EMP_NO");
    QuerySource src(q);
    const Document doc = layout(r, src);
    EXPECT_EQ(doc.textsOf("amount"), (QStringList{"$100.01", "$200.02", "$-0.05", "$3333.33"}));
    EXPECT_EQ(doc.textsOf("sum"), (QStringList{"$300.03", "$3333.28"}));
    EXPECT_EQ(doc.textsOf("paid").first(), QStringLiteral("31/05/2024"));

    // An empty result gives one page without detail lines.
    db::Query none(db(), "SELECT DEPT, EMP_NO, AMOUNT, PAID FROM PAYLINE WHERE 1 = 0");
    QuerySource empty(none);
    const Document blank = layout(r, empty);
    EXPECT_EQ(blank.pageCount(), 1);
    EXPECT_TRUE(blank.textsOf("amount").isEmpty());
}

VELTO_DB_TEST_SUITE(QuerySourceTest);

} // namespace
