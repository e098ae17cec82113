/*
 * Runs the primitives that change columns, keep version markers and register global-change fields
 * against a real database, and reads the outcome back from the catalogue and the rows.
 * AlterTableField reports in two ways, by its result and by a message in prompt_, so its tests
 * look at both: true goes with an empty prompt, false with one message. The version functions have
 * no prompt and raise Error instead. Column tests start from table T1 and its single row, while
 * the marker and registration tests create the tables they need. Tests about refused conversions
 * and locks are skipped unless the engine is PostgreSQL.
 */
#include "upgrade_fixture.h"

#include "dbupgrade/minor_version.h"
#include "dbupgrade/schema_primitives.h"

namespace velto::test {
namespace {

using dbupgrade::AlterTableField;

class SchemaPrimitivesTest : public UpgradeDbTest {
protected:
    // The base class has to be set up first, because rawTable and the insert already use the
    // database it opens.
    void SetUp() override
    {
        UpgradeDbTest::SetUp();
        // The four columns cover the types the tests compare: text of width 8 and 12, money and
        // integer. The CODE value fills its 12 characters exactly, and AMT uses all four decimals,
        // so a cut or rounded value would show.
        rawTable(QStringLiteral("T1"), {{QStringLiteral("NAME"), QStringLiteral("VARCHAR(8)")},
                                        {QStringLiteral("CODE"), QStringLiteral("VARCHAR(12)")},
                                        {QStringLiteral("AMT"), QStringLiteral("NUMERIC(19,4)")},
                                        {QStringLiteral("QTY"), QStringLiteral("INTEGER")}});
        db::Query::run(db(), QStringLiteral("INSERT INTO T1 (NAME, CODE, AMT, QTY) VALUES ('ANN', 'ABCDEFGHIJKL', 12.3456, 7)"));
    }
};

TEST_P(SchemaPrimitivesTest, ColumnsAlreadyRightAreLeftAlone)
{
    // letter and size are the declaration asked for, type and width what the column must have
    // afterwards. They differ for NAME, which is asked for 12 and stays at 8.
    struct Case { const char* column; const char* letter; const char* size; char type; int width; };
    const Case cases[] = {
        {"NAME", "C", "12", 'C', 8},     // only "AS" resizes
        {"CODE", "AS", "12", 'C', 12},
        {"AMT", "$", "0", '$', 0},
        {"QTY", "I", "0", 'I', 0},       // the same declaration again changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_TRUE(AlterTableField(db(), prompt_, QStringLiteral("T1"), QLatin1String(c.column), QLatin1String(c.letter),
                                    QLatin1String(c.size)));
        // Looked up again after the call, so the check sees the column as the database has it now
        // and not as it was before.
        const db::ColumnInfo* ci = column(QStringLiteral("T1"), QLatin1String(c.column));
        ASSERT_NE(ci, nullptr);
        EXPECT_EQ(ci->type, c.type);
        // Width has a meaning for text columns only, so the 0 given for the other types is not
        // compared.
        if (c.type == 'C') {
            EXPECT_EQ(ci->width, c.width);
        }
    }
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(SchemaPrimitivesTest, EachLetterAddsItsType)
{
    struct Case { const char* letter; const char* size; char type; int width; };
    // Some types come with a size that says nothing about them, or with an empty one; neither may
    // make the call fail.
    const Case cases[] = {{"C", "12", 'C', 12}, {"$", "20", '$', 0}, {"Z", "0", 'Z', 0}, {"I", "1", 'I', 0},
                          {"L", "1", 'L', 0},   {"D", "10", 'D', 0}, {"T", "", 'T', 0},  {"B", "", 'B', 0},
                          {"M", "", 'M', 0}};
    int n = 0;
    for (const Case& c : cases) {
        // Columns are numbered in the order of the cases, so NEW2 is the "$" column. The query
        // after the loop reads it as money and depends on that order.
        const QString col = QStringLiteral("NEW%1").arg(++n);
        SCOPED_TRACE(c.letter);
        EXPECT_TRUE(AlterTableField(db(), prompt_, QStringLiteral("T1"), col, QLatin1String(c.letter), QLatin1String(c.size)));
        const db::ColumnInfo* ci = column(QStringLiteral("T1"), col);
        ASSERT_NE(ci, nullptr);
        EXPECT_EQ(ci->type, c.type);
        if (c.type == 'C') {
            EXPECT_EQ(ci->width, c.width);
        }
    }
    // The existing row reads the new columns as empty.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT NEW2 FROM T1")).asMoney(), Money());
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(SchemaPrimitivesTest, WidensTextColumnKeepingRowsAndIndexes)
{
    // The index lies on the very column that is widened. It has to be there afterwards and still
    // be unique, however the engine carries out the change.
    db().execScript(QStringLiteral("CREATE UNIQUE INDEX T1_CODE ON T1 (CODE)"));
    ASSERT_TRUE(AlterTableField(db(), prompt_, QStringLiteral("T1"), QStringLiteral("CODE"), QStringLiteral("AS"),
                                QStringLiteral("20")));
    EXPECT_EQ(column(QStringLiteral("T1"), QStringLiteral("CODE"))->width, 20);
    EXPECT_EQ(text(QStringLiteral("SELECT CODE FROM T1")), QStringLiteral("ABCDEFGHIJKL"));
    // Raw 123456 is 12.3456 with four decimals: the columns next to the widened one keep their
    // exact values too.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT AMT FROM T1")).asMoney(), Money::fromRaw(123456));
    EXPECT_TRUE(index(QStringLiteral("T1"), QStringLiteral("CODE")).unique);
    // A value of the new width goes in.
    db::Query::run(db(), QStringLiteral("INSERT INTO T1 (CODE) VALUES ('ABCDEFGHIJKLMNOPQRST')"));
    // The old 12-letter value is the beginning of the new 20-letter one and sorts before it, so
    // MAX returns the new row, and at full length.
    EXPECT_EQ(text(QStringLiteral("SELECT MAX(CODE) FROM T1")), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
}

TEST_P(SchemaPrimitivesTest, MissingTableIsNoFailure)
{
    // A table that does not exist counts as nothing to do, so the result is true. Only a failure
    // on an existing table gives false.
    EXPECT_TRUE(AlterTableField(db(), prompt_, QStringLiteral("NOPE"), QStringLiteral("X"), QStringLiteral("C"),
                                QStringLiteral("1")));
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(SchemaPrimitivesTest, FailureShowsProblemMessage)
{
    // "AS" cannot add a column: reported, not raised.
    EXPECT_FALSE(AlterTableField(db(), prompt_, QStringLiteral("T1"), QStringLiteral("GONE"), QStringLiteral("AS"),
                                 QStringLiteral("20"), false, QStringLiteral("<s>"), QStringLiteral("<n>"),
                                 QStringLiteral("LV8_LOGON_1000")));
    ASSERT_EQ(prompt_.shown().size(), 1);
    // The text is compared whole, including its mixture of "\n\r" and "\r\n". The two context
    // texts follow the field name directly, and the error id comes last.
    EXPECT_EQ(prompt_.last(), QStringLiteral("Problem \n\rColumn not found: GONE\n\rTable Name T1\r\nField : GONE<s><n>"
                                             "\n\r\n\rApplication Error ID #LV8_LOGON_1000"));
    prompt_.clear();
    // Without an error id and without a statement the text ends after the
    // second context text.
    EXPECT_FALSE(AlterTableField(db(), prompt_, QStringLiteral("T1"), QStringLiteral("GONE"), QStringLiteral("AS"),
                                 QStringLiteral("20"), false, QStringLiteral("<s>"), QStringLiteral("<n>")));
    EXPECT_TRUE(prompt_.last().endsWith(QStringLiteral("Field : GONE<s><n>")));
}

TEST_P(SchemaPrimitivesTest, RefusedConversionReportsItsStatement)
{
    if (!isPg()) GTEST_SKIP() << "SQLite keeps any value in any column";
    // 'ANN' cannot be read as a number, so PostgreSQL refuses the change of type.
    EXPECT_FALSE(AlterTableField(db(), prompt_, QStringLiteral("T1"), QStringLiteral("NAME"), QStringLiteral("I"),
                                 QStringLiteral("0")));
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_TRUE(prompt_.last().startsWith(QStringLiteral("Problem \n\r")));
    // Here a statement had been sent, so the message quotes it. The missing column in the test
    // before failed without one, and its message has no such part.
    EXPECT_TRUE(prompt_.last().contains(QStringLiteral("\n\rSQL : ALTER TABLE"))) << prompt_.last().toStdString();
    // The column and its value are as before.
    EXPECT_EQ(column(QStringLiteral("T1"), QStringLiteral("NAME"))->type, 'C');
    EXPECT_EQ(text(QStringLiteral("SELECT NAME FROM T1")), QStringLiteral("ANN"));
}

TEST_P(SchemaPrimitivesTest, TableHeldByAnotherConnectionIsReported)
{
    if (!isPg()) GTEST_SKIP() << "an embedded database has one connection";
    db::Database other(db().settings());
    other.begin();
    // Even a plain read keeps a lock on the table until its transaction ends, and in PostgreSQL
    // ALTER TABLE needs the table for itself.
    db::Query::run(other, QStringLiteral("SELECT COUNT(*) FROM T1"));   // holds the table until commit
    EXPECT_FALSE(AlterTableField(db(), prompt_, QStringLiteral("T1"), QStringLiteral("NEWCOL"), QStringLiteral("C"),
                                 QStringLiteral("4")));
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_TRUE(prompt_.last().contains(QStringLiteral("lock timeout"))) << prompt_.last().toStdString();
    // The lock has to be released before the second attempt, which is the same call and now
    // succeeds.
    other.commit();
    // Once it is free the change goes through, and no timeout is left set.
    EXPECT_TRUE(AlterTableField(db(), prompt_, QStringLiteral("T1"), QStringLiteral("NEWCOL"), QStringLiteral("C"),
                                QStringLiteral("4")));
    // 0 is PostgreSQL's value for no limit. A timeout left behind would go on to cut short later,
    // unrelated statements on this connection.
    EXPECT_EQ(text(QStringLiteral("SHOW lock_timeout")), QStringLiteral("0"));
}

TEST_P(SchemaPrimitivesTest, VersionMarkersAsMoney)
{
    rawTable(QStringLiteral("PAYPARA"), {{QStringLiteral("VERSION"), QStringLiteral("NUMERIC(19,4)")},
                                         {QStringLiteral("MINOR_VERSION"), QStringLiteral("NUMERIC(19,4)")}});
    // No row yet: reads 0, the writer adds the row.
    EXPECT_EQ(dbupgrade::ReadDatabaseVersion(db(), QStringLiteral("VERSION")), Money());
    // Raw amounts have four decimals, so 92200 stands for 9.22 and 97800 below for 9.78.
    dbupgrade::WriteDatabaseVersion(db(), QStringLiteral("VERSION"), Money::fromRaw(92200));
    EXPECT_EQ(dbupgrade::ReadDatabaseVersion(db(), QStringLiteral("VERSION")), Money::fromRaw(92200));
    // An empty marker of an existing row reads 0.
    EXPECT_EQ(dbupgrade::ReadDatabaseVersion(db(), QStringLiteral("MINOR_VERSION")), Money());
    dbupgrade::WriteDatabaseVersion(db(), QStringLiteral("VERSION"), Money::fromRaw(97800));
    // The second write changed the row that the first one had added, so there is still one row.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM PAYPARA")), QStringLiteral("1"));
    EXPECT_EQ(dbupgrade::ReadDatabaseVersion(db(), QStringLiteral("VERSION")), Money::fromRaw(97800));
    // A marker the table lacks, or a name that is no identifier, is refused.
    EXPECT_THROW(dbupgrade::WriteDatabaseVersion(db(), QStringLiteral("NOPE"), Money()), Error);
    // The name becomes part of the statement and cannot be bound like a value, so anything but a
    // plain identifier is refused.
    EXPECT_THROW(dbupgrade::ReadDatabaseVersion(db(), QStringLiteral("VERSION FROM X;--")), Error);
}

TEST_P(SchemaPrimitivesTest, MinorVersionRaisedOnce)
{
    rawTable(QStringLiteral("PAYPARA"), {{QStringLiteral("MINOR_VERSION"), QStringLiteral("NUMERIC(19,4)")}});
    // Starts at 13, so the raw values below read as 13.6, 13 and 5.
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (MINOR_VERSION) VALUES (13)"));
    dbupgrade::TUPDATE up(db());
    EXPECT_TRUE(up.MinorVersionBelow(Money::fromRaw(136000)));
    // The comparison is strict: a marker of 13 is not below 13.
    EXPECT_FALSE(up.MinorVersionBelow(Money::fromRaw(130000)));
    // The result tells whether the marker had been reached before the call. It is false here,
    // where the call itself lifts 13 to 13.6, and true when repeated, so a caller can do a step's
    // work just once.
    EXPECT_FALSE(up.RaiseMinorVersion(Money::fromRaw(136000)));
    EXPECT_EQ(dbupgrade::ReadDatabaseVersion(db(), QStringLiteral("MINOR_VERSION")), Money::fromRaw(136000));
    EXPECT_TRUE(up.RaiseMinorVersion(Money::fromRaw(136000)));
    // A lower marker never lowers it.
    EXPECT_TRUE(up.RaiseMinorVersion(Money::fromRaw(50000)));
    // Asked for 5 while at 13.6, the call returned true and wrote nothing.
    EXPECT_EQ(dbupgrade::ReadDatabaseVersion(db(), QStringLiteral("MINOR_VERSION")), Money::fromRaw(136000));
}

TEST_P(SchemaPrimitivesTest, GlobalChangeFieldRegistration)
{
    textTable(QStringLiteral("GTABLE"), {QStringLiteral("NO"), QStringLiteral("DATABASE1"), QStringLiteral("DESC"),
                                         QStringLiteral("FIELD")});
    textTable(QStringLiteral("GLOCHG"), {QStringLiteral("NO1"), QStringLiteral("DESC1"), QStringLiteral("NO2"),
                                         QStringLiteral("DESC2")});
    // Both rows have number 61 and differ in their table name, so the lookup has to use both
    // columns; going by the number alone would change the second row as well.
    db::Query::run(db(), QStringLiteral("INSERT INTO GTABLE ([NO], DATABASE1, [DESC], FIELD) VALUES ('61', 'EMPLOYMT', 'Old', 'OLDCOL')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO GTABLE ([NO], DATABASE1, [DESC], FIELD) VALUES ('61', 'EMPLOYEE', 'Other', 'X')"));
    dbupgrade::RegisterGlobalChangeField(db(), QStringLiteral("61"), QStringLiteral("EMPLOYMT"), QStringLiteral("FESTIVAL_ADVANCE"),
                                         QStringLiteral("Festive Advance"));
    // The existing row is changed in place, both its description and its field, so OLDCOL is gone.
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] || '|' || FIELD FROM GTABLE WHERE DATABASE1 = 'EMPLOYMT'")),
              QStringLiteral("Festive Advance|FESTIVAL_ADVANCE"));
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM GTABLE WHERE DATABASE1 = 'EMPLOYEE'")), QStringLiteral("Other"));
    EXPECT_EQ(text(QStringLiteral("SELECT NO1 || '|' || DESC1 FROM GLOCHG")), QStringLiteral("61|Festive Advance"));
    // Again, under a new number of another table: GTABLE gains a row, an
    // existing GLOCHG row is not repeated.
    dbupgrade::RegisterGlobalChangeField(db(), QStringLiteral("61"), QStringLiteral("EMPLOYMT"), QStringLiteral("FESTIVAL_ADVANCE"),
                                         QStringLiteral("Festive Advance"));
    dbupgrade::RegisterGlobalChangeField(db(), QStringLiteral("62"), QStringLiteral("EMPMISC"), QStringLiteral("IR8A"),
                                         QStringLiteral("Exclude from IRAS"));
    // Two rows from the start plus the one for number 62; registering 61 twice added none.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM GTABLE")), QStringLiteral("3"));
    // One row each for 61 and 62, although 61 was registered twice.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM GLOCHG")), QStringLiteral("2"));
}

VELTO_DB_TEST_SUITE(SchemaPrimitivesTest);

} // namespace
} // namespace velto::test
