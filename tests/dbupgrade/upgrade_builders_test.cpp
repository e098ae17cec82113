#include "upgrade_fixture.h"

#include "dbupgrade/upgrade_builders.h"

namespace velto::test {
namespace {

class UpgradeBuildersTest : public UpgradeDbTest {};

TEST_P(UpgradeBuildersTest, ClaimAllocationTablesOnlyWithTheSetting)
{
    createTables({"CUSTOM", "CODE"});
    // No setting, then another value: nothing.
    for (const char* value : {"", "NO"}) {
        if (*value)
            db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (PARAMETER, PARAMETER_VALUE) VALUES ('CLMALLOCATION', :V)"),
                           {{QStringLiteral("V"), QLatin1String(value)}});
        dbupgrade::CreateClaimAllocationTables(db());
        EXPECT_FALSE(db().tableExists(QStringLiteral("RPPAYCODE"))) << value;
        EXPECT_FALSE(db().columnExists(QStringLiteral("CODE"), QStringLiteral("MAP_COLUMN"))) << value;
    }
    db::Query::run(db(), QStringLiteral("UPDATE CUSTOM SET PARAMETER_VALUE = 'YES'"));
    dbupgrade::CreateClaimAllocationTables(db());
    EXPECT_EQ(column(QStringLiteral("CODE"), QStringLiteral("MAP_COLUMN"))->width, 4);
    EXPECT_EQ(indexNames(QStringLiteral("RPPAYCODE")), QStringList{QStringLiteral("RPPAYCODE_CODE")});
    EXPECT_EQ(indexNames(QStringLiteral("COSTCTR_ALW")),
              (QStringList{QStringLiteral("COSTCTR_ALW_ALLW"), QStringLiteral("COSTCTR_ALW_COST_CENTRE"),
                           QStringLiteral("COSTCTR_ALW_PERIOD")}));
    // With the column present nothing more is made, even without the tables.
    db().dropTable(QStringLiteral("RPPAYCODE"));
    dbupgrade::CreateClaimAllocationTables(db());
    EXPECT_FALSE(db().tableExists(QStringLiteral("RPPAYCODE")));
}

TEST_P(UpgradeBuildersTest, WorkTablesKeptOrRebuilt)
{
    dbupgrade::CreateYtdEmplTable(db(), false);
    db::Query::run(db(), QStringLiteral("INSERT INTO WK_YTDEMPL (USERID, EMPCODE, CPFOWWAGE) VALUES ('U1', 'E1', 1234.5)"));
    dbupgrade::CreateYtdEmplTable(db(), false);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM WK_YTDEMPL")), QStringLiteral("1"));
    dbupgrade::CreateYtdEmplTable(db(), true);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM WK_YTDEMPL")), QStringLiteral("0"));
    EXPECT_EQ(indexNames(QStringLiteral("WK_YTDEMPL")).size(), 4);

    dbupgrade::CreateAudit1Table(db(), prompt_, false);
    db::Query::run(db(), QStringLiteral("INSERT INTO AUDIT1 (USERID, EMP_NO) VALUES ('U1', 'E1')"));
    dbupgrade::CreateAudit1Table(db(), prompt_, false);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM AUDIT1")), QStringLiteral("1"));
    dbupgrade::CreateAudit1Table(db(), prompt_, true);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM AUDIT1")), QStringLiteral("0"));
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(UpgradeBuildersTest, AdhocKeepsRowsAndGetsItsIndex)
{
    textTable(QStringLiteral("ADHOC"), {QStringLiteral("USERID"), QStringLiteral("MEMO")});
    db::Query::run(db(), QStringLiteral("INSERT INTO ADHOC (USERID, MEMO) VALUES ('U1', 'note')"));
    QStringList lines;
    dbupgrade::CreateAdhocTable(db(), prompt_, false, [&](const QString& l) { lines << l; });
    EXPECT_EQ(lines, QStringList{QStringLiteral("Reindex file : ADHOC")});
    EXPECT_EQ(text(QStringLiteral("SELECT MEMO FROM ADHOC")), QStringLiteral("note"));
    EXPECT_TRUE(index(QStringLiteral("ADHOC"), QStringLiteral("PRIMARY")).unique);
    dbupgrade::CreateAdhocTable(db(), prompt_, true);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM ADHOC")), QStringLiteral("0"));
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(UpgradeBuildersTest, ListRowAddedOnlyWhenMissing)
{
    textTable(QStringLiteral("LIST"), {QStringLiteral("TYPE"), QStringLiteral("ID"), QStringLiteral("DESC"), QStringLiteral("VALUE")}, 40);
    dbupgrade::AddListRow(db(), QStringLiteral("PAYTYPE"), QStringLiteral("34"), QStringLiteral("Hourly Rated Paid Weekly"),
                          QStringLiteral("HRW"));
    dbupgrade::AddListRow(db(), QStringLiteral("PAYTYPE"), QStringLiteral("34"), QStringLiteral("Changed"), QStringLiteral("X"));
    dbupgrade::AddListRow(db(), QStringLiteral("PAYTYPE"), QStringLiteral("35"), QStringLiteral("Daily Rated Paid Weekly"),
                          QStringLiteral("D1W"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM LIST")), QStringLiteral("2"));
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] || '|' || [VALUE] FROM LIST WHERE [ID] = '34'")),
              QStringLiteral("Hourly Rated Paid Weekly|HRW"));
}

TEST_P(UpgradeBuildersTest, ReportFieldRowOverwrittenOrAdded)
{
    rawTable(QStringLiteral("RTABLE"), {{QStringLiteral("NO"), QStringLiteral("INTEGER")}, {QStringLiteral("NO2"), QStringLiteral("INTEGER")},
                                        {QStringLiteral("HEADING"), QStringLiteral("VARCHAR(30)")},
                                        {QStringLiteral("DATABASE1"), QStringLiteral("VARCHAR(15)")},
                                        {QStringLiteral("FIELD"), QStringLiteral("VARCHAR(25)")},
                                        {QStringLiteral("CODE"), QStringLiteral("VARCHAR(30)")},
                                        {QStringLiteral("WIDTH"), QStringLiteral("INTEGER")},
                                        {QStringLiteral("TYPE1"), QStringLiteral("VARCHAR(1)")},
                                        {QStringLiteral("HIDE_WAGE"), QStringLiteral("VARCHAR(1)")}});
    db::Query::run(db(), QStringLiteral("INSERT INTO RTABLE ([NO], NO2, HEADING, DATABASE1, FIELD, [CODE], WIDTH, TYPE1, HIDE_WAGE) "
                                        "VALUES (794, 1, 'Old', 'FAMILY', 'OLD', 'C', 10, 'A', 'T')"));
    dbupgrade::PostReportFieldRow(db(), prompt_, QStringLiteral("794"), QStringLiteral("794"), QStringLiteral("F"),
                                  QStringLiteral("A"), QStringLiteral("20"), QString(), QStringLiteral("IC_PASSPORT_NUM"),
                                  QStringLiteral("FAMILY"), QString());
    dbupgrade::PostReportFieldRow(db(), prompt_, QStringLiteral("1250"), QStringLiteral("1250"), QStringLiteral("T"),
                                  QStringLiteral("N"), QStringLiteral("12"), QStringLiteral("AMOUNT"), QStringLiteral("PAY1"),
                                  QStringLiteral("P_DTRXAW"), QStringLiteral("Pay One"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM RTABLE")), QStringLiteral("2"));
    EXPECT_EQ(text(QStringLiteral("SELECT NO2 || '|' || HEADING || '|' || DATABASE1 || '|' || FIELD || '|' || [CODE] || '|' || WIDTH "
                                  "|| '|' || TYPE1 || '|' || HIDE_WAGE FROM RTABLE WHERE [NO] = 794")),
              QStringLiteral("794||FAMILY|IC_PASSPORT_NUM||20|A|F"));
    EXPECT_EQ(text(QStringLiteral("SELECT HEADING || '|' || [CODE] FROM RTABLE WHERE [NO] = 1250")), QStringLiteral("Pay One|AMOUNT"));
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(UpgradeBuildersTest, ReportFieldRowFailureIsShownAndSwallowed)
{
    // No RTABLE at all.
    EXPECT_NO_THROW(dbupgrade::PostReportFieldRow(db(), prompt_, QStringLiteral("9087"), QStringLiteral("9087"),
                                                  QStringLiteral("F"), QStringLiteral("A"), QStringLiteral("8"), QString(),
                                                  QStringLiteral("RACE"), QStringLiteral("EMPLOYEE"), QStringLiteral("Race")));
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_TRUE(prompt_.last().endsWith(QStringLiteral(" Field RACE No : 9087"))) << prompt_.last().toStdString();
}

VELTO_DB_TEST_SUITE(UpgradeBuildersTest);

} // namespace
} // namespace velto::test
