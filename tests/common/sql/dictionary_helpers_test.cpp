#include "support/qt_print.h"
#include "common/sql/dictionary_helpers.h"
#include "common/tables.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/progress.h"
#include "platform/ui/boundary.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

using namespace velto::common;
using velto::db::Query;
using velto::db::Table;
using velto::db::TableDef;
using velto::db::Value;

namespace {

class DictionaryHelpers : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerTables();
        createTables({"CUSTOM"});
    }
    int count(velto::db::Database& d, const char* table)
    {
        return int(Query::scalar(d, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).asInt());
    }
};

TEST_P(DictionaryHelpers, TableAndFieldTests)
{
    EXPECT_TRUE(TableExists(db(), QStringLiteral("CUSTOM")));
    EXPECT_FALSE(TableExists(db(), QStringLiteral("custom")));   // names compare exactly
    EXPECT_FALSE(TableExists(db(), QStringLiteral("NOSUCH")));
    EXPECT_TRUE(FieldExists(db(), QStringLiteral("CUSTOM"), QStringLiteral("PARAMETER_VALUE")));
    EXPECT_TRUE(FieldExists(db(), QStringLiteral("CUSTOM"), QStringLiteral("parameter_value")));
    EXPECT_FALSE(FieldExists(db(), QStringLiteral("CUSTOM"), QStringLiteral("NOPE")));
    EXPECT_THROW(FieldExists(db(), QStringLiteral("NOSUCH"), QStringLiteral("X")), velto::db::DbError);
    GrantTableRights(db(), QStringLiteral("CUSTOM"));   // nothing to grant; must not fail
    GrantTableRights(db(), QStringLiteral("#TEMP1"));
}

TEST_P(DictionaryHelpers, CopyReplacesTheTargetRows)
{
    auto target = velto::test::openTestDatabase(GetParam());
    db().createTable(TableDef(QStringLiteral("SETUPX"),
        {{"CODE", 'C', 8}, {"AMT", '$'}, {"ONLY_SRC", 'C', 5}, {"WHEN", 'D'}}, {}));
    target->createTable(TableDef(QStringLiteral("SETUPX"),
        {{"CODE", 'C', 8}, {"AMT", '$'}, {"ONLY_DST", 'C', 5}, {"WHEN", 'D'}}, {}));
    for (int i = 1; i <= 5; ++i)
        Query::run(db(), QStringLiteral("INSERT INTO SETUPX (CODE, AMT, ONLY_SRC, [WHEN]) VALUES (:C, :A, 'src', :W)"),
                   {{QStringLiteral("C"), QStringLiteral("C%1").arg(i)}, {QStringLiteral("A"), velto::Money::fromCents(i * 1001)},
                    {QStringLiteral("W"), QDate(2024, i, 1)}});
    Query::run(*target, QStringLiteral("INSERT INTO SETUPX (CODE, ONLY_DST) VALUES ('OLD', 'keep?')"));

    velto::ui::CountingProgress progress;
    CopyTableBetween(db(), *target, QStringLiteral("SETUPX"), progress);
    EXPECT_EQ(progress.maximum(), 5);
    EXPECT_EQ(progress.text(), QStringLiteral("Copy Data in progress!"));
    EXPECT_TRUE(progress.ended());
    {
        Query q(*target, QStringLiteral("SELECT CODE, AMT, ONLY_DST, [WHEN] FROM SETUPX ORDER BY CODE"));
        int n = 0;
        for (q.open(); !q.eof(); q.next()) {
            ++n;
            EXPECT_EQ(q.text(QStringLiteral("CODE")), QStringLiteral("C%1").arg(n));
            EXPECT_EQ(q.money(QStringLiteral("AMT")), velto::Money::fromCents(n * 1001));
            EXPECT_TRUE(q.text(QStringLiteral("ONLY_DST")).isEmpty());
            EXPECT_EQ(q.date(QStringLiteral("WHEN")), QDate(2024, n, 1));
        }
        EXPECT_EQ(n, 5);
    }

    // Esc after the third row: three rows stay, the old ones are gone.
    velto::ui::CountingProgress stopAfterThree(3);
    CopyTableBetween(db(), *target, QStringLiteral("SETUPX"), stopAfterThree);
    EXPECT_EQ(count(*target, "SETUPX"), 3);
    EXPECT_TRUE(stopAfterThree.ended());
    velto::test::closeTestDatabase(target);
}

TEST_P(DictionaryHelpers, ScalarValueRaisesAndTheBoundaryShows)
{
    // Nothing is shown by the routine itself; a form's boundary shows the
    // error it raises, with the SQL text.
    velto::ui::ScriptedPrompt sp;
    Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('A', 'B', 'C')"));
    Value v(QStringLiteral("before"));
    SqlScalarValue(db(), QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM WHERE MODULE = 'A'"),
                   QStringLiteral("PARAMETER_VALUE"), v);
    EXPECT_EQ(v.asString(), QStringLiteral("C"));
    EXPECT_THROW(SqlScalarValue(db(), QStringLiteral("SELECT NOPE FROM CUSTOM"), QStringLiteral("NOPE"), v),
                 velto::db::DbError);
    EXPECT_TRUE(sp.shown().isEmpty());
    EXPECT_EQ(v.asString(), QStringLiteral("C"));
    EXPECT_FALSE(velto::ui::runAction(sp, [&] {
        SqlScalarValue(db(), QStringLiteral("SELECT NOPE FROM CUSTOM"), QStringLiteral("NOPE"), v);
    }));
    ASSERT_EQ(sp.shown().size(), 1);
    EXPECT_EQ(sp.shown().first().kind, velto::ui::ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(sp.last().endsWith(QStringLiteral(" SQL : SELECT NOPE FROM CUSTOM"))) << sp.last().toStdString();
    EXPECT_FALSE(sp.last().startsWith(QStringLiteral(" SQL : ")));
    // A column missing from the result is an error too; the result stays.
    EXPECT_THROW(SqlScalarValue(db(), QStringLiteral("SELECT MODULE FROM CUSTOM"), QStringLiteral("NOPE"), v),
                 velto::db::DbError);
    EXPECT_EQ(v.asString(), QStringLiteral("C"));
    // No row: the value read is null, not the value from before.
    SqlScalarValue(db(), QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM WHERE MODULE = 'Z'"),
                   QStringLiteral("PARAMETER_VALUE"), v);
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(sp.shown().size(), 1);
}

VELTO_DB_TEST_SUITE(DictionaryHelpers);

} // namespace
