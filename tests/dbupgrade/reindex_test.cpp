// The reindexing engine's handling of the catalogue's conditions, failures
// and variants, on small fixture tables.

#include "upgrade_fixture.h"

#include "dbupgrade/reindex.h"

namespace velto::test {
namespace {

using dbupgrade::Reindexer;

// Every helper here builds its own Reindexer over the same database and prompt, so nothing carries
// over between two calls but the tables, the messages in prompt_ and the progress lines in lines_.
// The tests judge a rebuild by three outcomes: which indexes exist afterwards, which messages were
// shown, and whether an exception came out.
class ReindexTest : public UpgradeDbTest {
protected:
    // Goes in by routine name. A failure the routine neither ignores nor shows comes out of here
    // as an exception, so a test that merely calls run() also proves that nothing was thrown.
    void run(const char* routine) { Reindexer(db(), prompt_, [&](const QString& l) { lines_ << l; }).runRoutine(QLatin1String(routine)); }
    // Goes in by table name, which is a different path from run(): a missing column is reported by
    // name, and a table without an entry loses its indexes and gets none back.
    void byName(const char* name) { Reindexer(db(), prompt_, [&](const QString& l) { lines_ << l; }).ReindexTableByName(QLatin1String(name)); }
    // Column names are quoted because fixtures use words such as DESC and DATE. Values are matched
    // to columns by position, and columns beyond the end of the values list are bound to a null
    // QString: seven columns with four values leave the last three null.
    void insert(const QString& table, const QStringList& cols, const QStringList& values)
    {
        QStringList q, p;
        db::Query ins(db());
        for (int i = 0; i < cols.size(); ++i) {
            q << db().dialect().quote(cols[i]);
            p << QStringLiteral(":P%1").arg(i);
        }
        ins.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, q.join(QLatin1Char(',')), p.join(QLatin1Char(','))));
        for (int i = 0; i < cols.size(); ++i) ins.bind(QStringLiteral("P%1").arg(i), i < values.size() ? values[i] : QString());
        ins.exec();
    }
    // Cuts the table name and the one separator after it, so GLCOST_DEPT1 loses 6 + 1 characters
    // and gives DEPT1. The tests compare whole lists, so the expected tags must be complete and in
    // the order indexNames returns, which is alphabetical in all of them.
    QStringList tags(const QString& table)
    {
        QStringList r;
        for (const QString& n : indexNames(table)) r << n.mid(table.size() + 1);
        return r;
    }
    // Lines add up over all calls within one test. A test that compares them after earlier runs
    // has to clear them first; a new test starts with an empty list, as the framework builds a new
    // fixture object for it.
    QStringList lines_;
};

TEST_P(ReindexTest, MissingTablesArePassedOver)
{
    // One engine is used for all three entry points, with none of their tables created. The empty
    // lines_ below shows that a missing table is passed over before its progress line is written.
    Reindexer rx(db(), prompt_, [&](const QString& l) { lines_ << l; });
    EXPECT_NO_THROW(rx.ReindexAll());
    EXPECT_NO_THROW(rx.runRoutine(QStringLiteral("Employee")));
    EXPECT_NO_THROW(rx.ReindexTableByName(QStringLiteral("USEPS")));
    EXPECT_TRUE(lines_.isEmpty());
    EXPECT_TRUE(prompt_.shown().isEmpty());
    // An unknown routine name is a caller's mistake and not a missing table, so it is raised where
    // the calls above stay silent.
    EXPECT_THROW(rx.runRoutine(QStringLiteral("NO_SUCH_ROUTINE")), Error);
}

// The numbering index of a self-numbering column is not one of the table's
// declared tags: a rebuild keeps it, and rows go on being numbered.
TEST_P(ReindexTest, RebuildKeepsRowNumbering)
{
    // The '+' column is the one the database numbers itself; the inserts below leave ID out for
    // that reason.
    db().createTable(db::TableDef(QStringLiteral("AUDITDTL"), {{"TRNNO", 'I'}, {"ID", '+'}, {"FIELD", 'C', 30}}));
    insert(QStringLiteral("AUDITDTL"), {QStringLiteral("TRNNO"), QStringLiteral("FIELD")}, {QStringLiteral("1"), QStringLiteral("A")});
    run("Auditdtl");
    EXPECT_EQ(tags(QStringLiteral("AUDITDTL")), QStringList{QStringLiteral("PRIMARY")});
    insert(QStringLiteral("AUDITDTL"), {QStringLiteral("TRNNO"), QStringLiteral("FIELD")}, {QStringLiteral("1"), QStringLiteral("B")});
    // The first row took 1 before the rebuild, so 2 shows that the counter went on and did not
    // start again or stop.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT ID FROM AUDITDTL WHERE FIELD = 'B'")).asInt(), 2);
    // The list of tags above does not contain the numbering index, so on SQLite the catalogue is
    // asked for it directly.
    if (db().engine() == db::Engine::SQLite) {
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'AUDITDTL_AIX_ID'")).asInt(), 1);
    }
}

TEST_P(ReindexTest, ConditionalTagsFollowTheColumns)
{
    // extra holds the columns added to the base set, dept1 the column that the DEPT1 key must then
    // end with.
    struct Case { QStringList extra; QString dept1; };
    const QStringList base{QStringLiteral("DEBIT_CREDIT"), QStringLiteral("COST_CENTRE"), QStringLiteral("GLCODE"), QStringLiteral("EMPCODE"),
                           QStringLiteral("CHAR1"), QStringLiteral("CHAR2"), QStringLiteral("LINE"), QStringLiteral("DEPARTMENT"),
                           QStringLiteral("GLLINE"), QStringLiteral("PROJECT")};
    // CHAR5 counts only together with CHAR3: both give a key ending in CHAR5, CHAR3 alone one
    // ending in CHAR3, and CHAR5 alone falls back to DEPARTMENT just as if neither were there.
    const Case cases[] = {
        {{QStringLiteral("CHAR3"), QStringLiteral("CHAR5")}, QStringLiteral("CHAR5")},
        {{QStringLiteral("CHAR3")}, QStringLiteral("CHAR3")},
        {{QStringLiteral("CHAR5")}, QStringLiteral("DEPARTMENT")},
        {{}, QStringLiteral("DEPARTMENT")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.join(QLatin1Char(',')).toStdString());
        // The cases differ in their columns, so each needs a newly created table; on the first
        // pass there is none to drop.
        if (db().tableExists(QStringLiteral("GLCOST"))) db().dropTable(QStringLiteral("GLCOST"));
        textTable(QStringLiteral("GLCOST"), base + c.extra);
        run("Glcost");
        // The text is put in upper case because engines may report names in different case and
        // with or without quotes; the check below accepts both spellings.
        const QString def = index(QStringLiteral("GLCOST"), QStringLiteral("DEPT1")).definition.toUpper();
        // The key ends with the last column its variant names.
        EXPECT_TRUE(def.contains(QStringLiteral("\"%1\"").arg(c.dept1).toUpper()) || def.contains(c.dept1)) << def.toStdString();
        // Needed for the third case, where the table has CHAR5 but the key must not use it.
        // Finding DEPARTMENT in the text would not rule that out.
        EXPECT_EQ(def.contains(QStringLiteral("CHAR5")), c.dept1 == QStringLiteral("CHAR5")) << def.toStdString();
        // None of the cases has an ID column, so the ID tag is left out, and the check after the
        // loop shows that this happens without a message.
        EXPECT_FALSE(tags(QStringLiteral("GLCOST")).contains(QStringLiteral("ID")));
    }
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(ReindexTest, TagFailuresIgnoredOrShownOneByOne)
{
    // Without DEPARTMENT: DEPT, CTR and DEPT1 go silently, DEPT2 with its
    // message; the other tags are built.
    textTable(QStringLiteral("GLCOST"), {QStringLiteral("DEBIT_CREDIT"), QStringLiteral("COST_CENTRE"), QStringLiteral("GLCODE"),
                                         QStringLiteral("EMPCODE"), QStringLiteral("CHAR1"), QStringLiteral("CHAR2"),
                                         QStringLiteral("LINE"), QStringLiteral("GLLINE"), QStringLiteral("PROJECT")});
    run("Glcost");
    // Stops the test here if the count is wrong, since the next line reads the last message.
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_TRUE(prompt_.last().contains(QStringLiteral("DEPARTMENT"))) << prompt_.last().toStdString();
    // The full list is compared, so it proves both sides: the four tags that need DEPARTMENT are
    // absent, and a failed tag did not keep the ones after it from being built.
    EXPECT_EQ(tags(QStringLiteral("GLCOST")), (QStringList{QStringLiteral("EMPCODE"), QStringLiteral("EMPCODE3"),
                                                          QStringLiteral("GLLINE"), QStringLiteral("LINE"),
                                                          QStringLiteral("PRIMARY"), QStringLiteral("PROJECT")}));
}

TEST_P(ReindexTest, UniqueTagsRetriedPlainOverDuplicates)
{
    // tag is the index expected to fall back from unique to plain, and message tells whether that
    // is shown. Of suffix only its being empty or not is used; the words themselves are spelt out
    // in the check below.
    struct Case { const char* routine; const char* table; QStringList cols; const char* tag; bool message; QString suffix; };
    const Case cases[] = {
        {"Rtable", "RTABLE", {QStringLiteral("NO"), QStringLiteral("NO2"), QStringLiteral("HEADING"), QStringLiteral("DATABASE1"),
                              QStringLiteral("FIELD"), QStringLiteral("CODE")}, "PRIMARY", true,
         QStringLiteral(" Please run the ZR8MTN.EXE with rearrange report writer!")},
        {"Tpayslip", "TPAYSLIP", {QStringLiteral("EMPCODE"), QStringLiteral("PERIOD"), QStringLiteral("CYCLE")}, "PRIMARY", true, QString()},
        {"CTRSETUP", "CTRSETUP", {QStringLiteral("CODE")}, "CODE", false, QString()},
        {"intpass", "INTPASS", {QStringLiteral("ID")}, "PRIMARY", false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        // The prompt keeps its messages from case to case, and the count below is meant for one
        // routine alone.
        prompt_.clear();
        const QString t = QLatin1String(c.table);
        textTable(t, c.cols);
        QStringList row;
        // Two rows with "1" in every column break a unique key whatever columns it is made of, so
        // the cases need not know the key.
        for (int i = 0; i < c.cols.size(); ++i) row << QStringLiteral("1");
        insert(t, c.cols, row);
        insert(t, c.cols, row);
        run(c.routine);
        // The index is looked up under its usual tag: the retry drops only the uniqueness and
        // keeps the name.
        const dbupgrade::IndexInfo i = index(t, QLatin1String(c.tag));
        EXPECT_FALSE(i.name.isEmpty());
        EXPECT_FALSE(i.unique);
        // Two of the routines show the refusal before they retry, the other two retry without a
        // word.
        ASSERT_EQ(prompt_.shown().size(), c.message ? 1 : 0);
        if (c.message) {
            // The engine's refusal of the duplicate keys, then the routine's own words.
            EXPECT_TRUE(prompt_.last().contains(QStringLiteral("unique"), Qt::CaseInsensitive)) << prompt_.last().toStdString();
            // Compared as two booleans so that it works in both directions: Rtable's message must
            // end with these words, and Tpayslip's must not.
            EXPECT_EQ(prompt_.last().endsWith(QStringLiteral(" Please run the ZR8MTN.EXE with rearrange report writer!")),
                      !c.suffix.isEmpty());
        }
    }
    // The rest of Rtable's tags are there.
    EXPECT_EQ(tags(QStringLiteral("RTABLE")), (QStringList{QStringLiteral("PRIMARY"), QStringLiteral("RTABLE2"), QStringLiteral("RTABLE3"),
                                                          QStringLiteral("RTABLE4"), QStringLiteral("RTABLE5")}));
    // Duplicate keys cost TPAYSLIP only the uniqueness of PRIMARY; its three other tags are built
    // as usual.
    EXPECT_EQ(tags(QStringLiteral("TPAYSLIP")), (QStringList{QStringLiteral("CYCLE"), QStringLiteral("EMPLOYEE"), QStringLiteral("PERIOD"),
                                                            QStringLiteral("PRIMARY")}));
}

TEST_P(ReindexTest, SecondPasses)
{
    // Career rows with a duplicate key: one "Key Violation " message, all
    // eight tags plain.
    const QStringList pros{QStringLiteral("EMP_CODE"), QStringLiteral("PAY_EFFECTIVE_DATE"), QStringLiteral("ID"), QStringLiteral("CODE"),
                           QStringLiteral("PROGRESSION_DATE")};
    // The two rows differ in CODE alone, so a unique key that leaves CODE out is refused.
    textTable(QStringLiteral("EMP_PROS"), pros);
    insert(QStringLiteral("EMP_PROS"), pros, {QStringLiteral("E1"), QStringLiteral("2024-01-01"), QStringLiteral("1"), QStringLiteral("A"), QString()});
    insert(QStringLiteral("EMP_PROS"), pros, {QStringLiteral("E1"), QStringLiteral("2024-01-01"), QStringLiteral("1"), QStringLiteral("B"), QString()});
    run("Emp_pros");
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_TRUE(prompt_.last().startsWith(QStringLiteral("Key Violation ")));
    const auto infos = dbupgrade::tableIndexes(db(), QStringLiteral("EMP_PROS"));
    EXPECT_EQ(infos.size(), 8);
    // The second pass covers the whole table: after one refused key no tag stays unique, not even
    // one that the rows would have allowed.
    for (const auto& i : infos) EXPECT_FALSE(i.unique) << i.name.toStdString();

    // Service rows without COMPANY: the five other tags, nothing shown, rows kept.
    prompt_.clear();
    textTable(QStringLiteral("EMPSERV"), {QStringLiteral("EMP_NO"), QStringLiteral("USERID"), QStringLiteral("DEPARTMENT"),
                                          QStringLiteral("COST_CENTRE")});
    // One row is enough to show below that building the indexes a second time does not touch the
    // data.
    insert(QStringLiteral("EMPSERV"), {QStringLiteral("EMP_NO"), QStringLiteral("USERID")}, {QStringLiteral("E1"), QStringLiteral("U1")});
    run("Empserv");
    EXPECT_TRUE(prompt_.shown().isEmpty());
    EXPECT_EQ(tags(QStringLiteral("EMPSERV")), (QStringList{QStringLiteral("COST_CENTRE"), QStringLiteral("DEPARTMENT"),
                                                           QStringLiteral("EMPSERV1"), QStringLiteral("PRIMARY"), QStringLiteral("USERID")}));
    // Unlike the career table above, a second pass caused by a missing column keeps PRIMARY
    // unique.
    EXPECT_TRUE(index(QStringLiteral("EMPSERV"), QStringLiteral("PRIMARY")).unique);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM EMPSERV")), QStringLiteral("1"));
}

TEST_P(ReindexTest, ShownFailureEndsOnlyThatTable)
{
    // Leave set-up rows with a duplicate key: one message, no tag; Optimize
    // goes on with the next table.
    textTable(QStringLiteral("LEAVESET"), {QStringLiteral("PERIOD"), QStringLiteral("SCHEME")});
    // Two identical rows, so that the unique key is refused while both of its columns exist.
    insert(QStringLiteral("LEAVESET"), {QStringLiteral("PERIOD"), QStringLiteral("SCHEME")}, {QStringLiteral("2025"), QStringLiteral("A")});
    insert(QStringLiteral("LEAVESET"), {QStringLiteral("PERIOD"), QStringLiteral("SCHEME")}, {QStringLiteral("2025"), QStringLiteral("A")});
    textTable(QStringLiteral("LEAV_TRX"), {QStringLiteral("LEAVE_CODE"), QStringLiteral("EMPCODE"), QStringLiteral("DATE"), QStringLiteral("ID"),
                                           QStringLiteral("PERIOD"), QStringLiteral("CYCLE"), QStringLiteral("YEAR"), QStringLiteral("MONTH")});
    // LEAVESET and LEAV_TRX are the only tables created here, so messages and lines can come from
    // these two alone.
    Reindexer(db(), prompt_, [&](const QString& l) { lines_ << l; }).ReindexAll();
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_TRUE(tags(QStringLiteral("LEAVESET")).isEmpty());
    EXPECT_EQ(tags(QStringLiteral("LEAV_TRX")).size(), 7);
    // The failed table has its line as well, so a line tells that a table was started and not that
    // it succeeded. The order also shows that Leaveset comes first, which the test needs in order
    // to prove that the run goes on.
    EXPECT_EQ(lines_, (QStringList{QStringLiteral("Reindex file : Leaveset.ADT"), QStringLiteral("Reindex file : Leav_trx.ADT")}));

    // Bank accounts lacking a key column: the message names the key.
    prompt_.clear();
    // BANK_ID is the column left out. The message still lists the whole key, so it names the
    // missing column without pointing it out.
    textTable(QStringLiteral("EMP_BNK"), {QStringLiteral("EMP_CODE"), QStringLiteral("BANK_AC_NO"), QStringLiteral("CYCLE")});
    run("Emp_bnk");
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_TRUE(prompt_.last().endsWith(QStringLiteral(" index : EMP_CODE;BANK_ID;BANK_AC_NO;CYCLE"))) << prompt_.last().toStdString();
}

TEST_P(ReindexTest, UnguardedFailureEndsOptimize)
{
    textTable(QStringLiteral("RTABLE"), {QStringLiteral("NO"), QStringLiteral("NO2"), QStringLiteral("HEADING"), QStringLiteral("DATABASE1"),
                                         QStringLiteral("FIELD"), QStringLiteral("CODE")});
    // EMPLOYEE lacks the columns its tags need, and its routine lets that failure out. It stands
    // between RTABLE, which is rebuilt before it, and EMPLOYMT, which comes after it.
    textTable(QStringLiteral("EMPLOYEE"), {QStringLiteral("EMP_NAME")});
    textTable(QStringLiteral("EMPLOYMT"), {QStringLiteral("EMP_NO")});
    EXPECT_THROW(Reindexer(db(), prompt_).ReindexAll(), Error);
    // Tables before it keep their new tags, later ones are untouched.
    EXPECT_EQ(tags(QStringLiteral("RTABLE")).size(), 5);
    // EMPLOYMT has no index to begin with, so an empty list means that the run never got to it.
    EXPECT_TRUE(tags(QStringLiteral("EMPLOYMT")).isEmpty());
}

TEST_P(ReindexTest, TableHeldByAnotherConnectionEndsOptimize)
{
    if (!isPg()) GTEST_SKIP() << "an embedded database has one connection";
    textTable(QStringLiteral("RTABLE"), {QStringLiteral("NO"), QStringLiteral("NO2"), QStringLiteral("HEADING"), QStringLiteral("DATABASE1"),
                                         QStringLiteral("FIELD"), QStringLiteral("CODE")});
    // An index from before the run, to show below whether a failed rebuild takes it away.
    db().execScript(QStringLiteral("CREATE INDEX RTABLE_OLD ON RTABLE (NO)"));
    db::Database other(db().settings());
    // The insert stays uncommitted, so PostgreSQL keeps its lock on RTABLE, and that lock
    // conflicts with creating or dropping an index there. The call under test has to come back
    // with an error while the lock is still held; an endless wait would hang the test.
    other.begin();
    db::Query::run(other, QStringLiteral("INSERT INTO RTABLE (NO) VALUES ('1')"));
    EXPECT_THROW(Reindexer(db(), prompt_).ReindexAll(), db::DbError);
    other.rollback();
    // The old index is still there and no new one has joined it, so a table that could not be
    // locked stays as it was.
    EXPECT_EQ(tags(QStringLiteral("RTABLE")), QStringList{QStringLiteral("OLD")});
}

TEST_P(ReindexTest, ByNameReportsMissingColumnsAndIgnoresFailures)
{
    // PASSWORD is left out; by name this gives one message with the column and the table, and the
    // two tags that do without it are still built.
    textTable(QStringLiteral("USEPS"), {QStringLiteral("USERID"), QStringLiteral("DATE"), QStringLiteral("SEQNO")});
    byName("USEPS");
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("FIELD NOT FOUND PASSWORD USEPS")});
    EXPECT_EQ(tags(QStringLiteral("USEPS")), (QStringList{QStringLiteral("DATE"), QStringLiteral("DATE1")}));
    // By name the line carries the bare table name, without the ".ADT" that the routines' lines
    // end with.
    EXPECT_EQ(lines_, QStringList{QStringLiteral("Reindex file : USEPS")});

    // A name without an entry only loses its indexes; its own routine
    // builds them.
    textTable(QStringLiteral("CFUND_NEW"), {QStringLiteral("CAT"), QStringLiteral("CODE")});
    db().execScript(QStringLiteral("CREATE INDEX CFUND_NEW_OLD ON CFUND_NEW (CODE)"));
    byName("CFUND_NEW");
    EXPECT_TRUE(tags(QStringLiteral("CFUND_NEW")).isEmpty());
    run("CFUND_NEW");
    EXPECT_EQ(tags(QStringLiteral("CFUND_NEW")), QStringList{QStringLiteral("PRIMARY")});
}

TEST_P(ReindexTest, FollowersOfOneRoutine)
{
    const QStringList htrx{QStringLiteral("EMPCODE"), QStringLiteral("PERIOD"), QStringLiteral("CYCLE"), QStringLiteral("DEPARTMENT"),
                           QStringLiteral("COSTCENTE"), QStringLiteral("CATEGORY")};
    textTable(QStringLiteral("RP_HTRX"), htrx);
    textTable(QStringLiteral("EMAIL"), {QStringLiteral("MAIL_TO"), QStringLiteral("MAIL_ID")});   // lacks GROUP_ID...
    // A marker for the checks below: as long as OLD exists, EMAIL was passed over, and once it is
    // gone, EMAIL was taken up.
    db().execScript(QStringLiteral("CREATE INDEX EMAIL_OLD ON EMAIL (MAIL_TO)"));
    textTable(QStringLiteral("WKJOBTBL"), {QStringLiteral("USERID"), QStringLiteral("CST_CODE"), QStringLiteral("MGR"),
                                           QStringLiteral("DEP_CODE"), QStringLiteral("SEC_CODE"), QStringLiteral("CAT_CODE")});
    // Without SUPERVISOR_CODE the other two are left alone.
    run("RP_HTRX");
    // Six tags with the base columns; the three columns added below bring it to eight.
    EXPECT_EQ(tags(QStringLiteral("RP_HTRX")).size(), 6);
    EXPECT_EQ(tags(QStringLiteral("EMAIL")), QStringList{QStringLiteral("OLD")});
    EXPECT_TRUE(tags(QStringLiteral("WKJOBTBL")).isEmpty());
    // With it, EMAIL's failure is ignored and ends the followers.
    db().addColumn(QStringLiteral("RP_HTRX"), db::ColumnDef("SUPERVISOR_CODE", 'C', 12));
    db().addColumn(QStringLiteral("RP_HTRX"), db::ColumnDef("SECTION", 'C', 12));
    db().addColumn(QStringLiteral("RP_HTRX"), db::ColumnDef("USERID", 'C', 8));
    run("RP_HTRX");
    EXPECT_EQ(tags(QStringLiteral("RP_HTRX")).size(), 8);
    // OLD is gone and MAIL_TO is built, but MAIL_ID is missing although its column exists: the
    // failure ended the table at that point and kept what was done before. WKJOBTBL comes after
    // EMAIL and is not reached.
    EXPECT_EQ(tags(QStringLiteral("EMAIL")), QStringList{QStringLiteral("MAIL_TO")});
    EXPECT_TRUE(tags(QStringLiteral("WKJOBTBL")).isEmpty());
    db().addColumn(QStringLiteral("EMAIL"), db::ColumnDef("GROUP_ID", 'C', 8));
    // With these EMAIL has the columns for all its tags, so the third run gets past it to
    // WKJOBTBL.
    for (const char* c : {"CO_ID", "CATEGORY", "TYPE"}) db().addColumn(QStringLiteral("EMAIL"), db::ColumnDef(c, 'C', 8));
    run("RP_HTRX");
    EXPECT_EQ(tags(QStringLiteral("EMAIL")), (QStringList{QStringLiteral("GROUP_ID"), QStringLiteral("MAIL_ID"), QStringLiteral("MAIL_TO")}));
    EXPECT_EQ(tags(QStringLiteral("WKJOBTBL")), QStringList{QStringLiteral("USERID")});
    EXPECT_TRUE(prompt_.shown().isEmpty());

    // CPF rates: the three tables one after the other, each with its line.
    lines_.clear();
    textTable(QStringLiteral("CPF"), {QStringLiteral("YEAR"), QStringLiteral("CPF_CAT"), QStringLiteral("CPF_AGE_TYPE")});
    textTable(QStringLiteral("CPFNEW2"), {QStringLiteral("YEAR"), QStringLiteral("CPF_CAT"), QStringLiteral("CPF_AGE_TYPE"), QStringLiteral("AGE_FROM")});
    run("Cpf");
    // Only these two of the tables were created, so there are two lines, in the order of the
    // routine.
    EXPECT_EQ(lines_, (QStringList{QStringLiteral("Reindex file : Cpf.ADT"), QStringLiteral("Reindex file : CPFNEW2.ADT")}));
    EXPECT_TRUE(index(QStringLiteral("CPFNEW2"), QStringLiteral("PRIMARY")).unique);
}

TEST_P(ReindexTest, UpperCaseAndDescendingKeys)
{
    // Declared with SQL types because YEAR has to be a number next to text columns; the check on
    // UPPER below depends on that.
    rawTable(QStringLiteral("ALLOWNCE"), {{QStringLiteral("ALLOW_CODE"), QStringLiteral("VARCHAR(8)")}, {QStringLiteral("YEAR"), QStringLiteral("INTEGER")},
                                          {QStringLiteral("DESC"), QStringLiteral("VARCHAR(40)")}, {QStringLiteral("IS_FUND"), QStringLiteral("VARCHAR(1)")},
                                          {QStringLiteral("RPTCODE"), QStringLiteral("VARCHAR(8)")}});
    run("Allownce");
    // UPPER applies to text only: the year stays a number.
    const QString allw2 = index(QStringLiteral("ALLOWNCE"), QStringLiteral("ALLW2")).definition.toUpper();
    EXPECT_TRUE(allw2.contains(QStringLiteral("UPPER("))) << allw2.toStdString();
    // Both the quoted and the bare spelling are ruled out, as the engines differ in how they print
    // a name.
    EXPECT_FALSE(allw2.contains(QStringLiteral("UPPER(\"YEAR\")")) || allw2.contains(QStringLiteral("UPPER(YEAR)"))) << allw2.toStdString();

    const QStringList lv{QStringLiteral("EMPCODE"), QStringLiteral("START_DATE"), QStringLiteral("LEAVE_CODE"), QStringLiteral("ID"),
                         QStringLiteral("END_DATE"), QStringLiteral("AMPM"), QStringLiteral("APRROVED")};
    textTable(QStringLiteral("EMPLEAVE"), lv);
    run("empleave");
    const dbupgrade::IndexInfo e = index(QStringLiteral("EMPLEAVE"), QStringLiteral("EMPCODE"));
    EXPECT_TRUE(e.unique);
    // The table has no column called DESC, so the word with a blank before it can only be the sort
    // order.
    EXPECT_TRUE(e.definition.toUpper().contains(QStringLiteral(" DESC"))) << e.definition.toStdString();
    insert(QStringLiteral("EMPLEAVE"), lv, {QStringLiteral("E1"), QStringLiteral("2025-01-02"), QStringLiteral("AL"), QStringLiteral("1")});
    // The same row again has to be refused: a descending part in the key must not cost the index
    // its uniqueness.
    EXPECT_THROW(insert(QStringLiteral("EMPLEAVE"), lv, {QStringLiteral("E1"), QStringLiteral("2025-01-02"), QStringLiteral("AL"), QStringLiteral("1")}),
                 db::DbError);
    // The code table's "BY CATEGORY" tag, named with a blank.
    textTable(QStringLiteral("CODE"), {QStringLiteral("CODE"), QStringLiteral("CATEGORY"), QStringLiteral("DESC"), QStringLiteral("MAPCODE")});
    run("Code");
    // The blank in the tag turns into an underscore in the index name.
    EXPECT_TRUE(tags(QStringLiteral("CODE")).contains(QStringLiteral("BY_CATEGORY")));
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

// TEST_P only defines a pattern. Without this line for the suite none of the tests above would run
// against a database.
VELTO_DB_TEST_SUITE(ReindexTest);

} // namespace
} // namespace velto::test
