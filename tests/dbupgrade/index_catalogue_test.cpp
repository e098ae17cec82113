// The index catalogue data against rows of the catalogue as written, and
// every catalogued tag built on both engines.

#include "upgrade_fixture.h"

#include "dbupgrade/index_catalogue.h"
#include "dbupgrade/reindex.h"

#include <QSet>

namespace velto::test {
namespace {

using dbupgrade::IndexCatalogue;
using dbupgrade::IndexTag;
using dbupgrade::ReindexRoutine;
using dbupgrade::TagFailure;

QString describe(const IndexTag& t)
{
    QString s = t.name + QLatin1Char('=') + t.key;
    if (t.unique) s += QStringLiteral(" U");
    if (t.descending) s += QStringLiteral(" D");
    for (const auto& c : t.when) s += (c.present ? QStringLiteral(" +") : QStringLiteral(" -")) + c.column;
    return s;
}

QStringList describe(const QList<IndexTag>& tags)
{
    QStringList r;
    for (const IndexTag& t : tags) r << describe(t);
    return r;
}

const ReindexRoutine& routine(const char* key)
{
    const ReindexRoutine* r = IndexCatalogue::builtIn().routine(QLatin1String(key));
    if (!r) throw Error(QStringLiteral("missing routine ") + QLatin1String(key));
    return *r;
}

TEST(IndexCatalogueTest, SampleRowsAsCatalogued)
{
    struct Case { const char* routine; QStringList tags; };
    const Case cases[] = {
        {"CPFNEW2", {QStringLiteral("PRIMARY=YEAR;CPF_CAT;CPF_AGE_TYPE;AGE_FROM U")}},
        {"Cpf", {QStringLiteral("PRIMARY=YEAR;CPF_CAT;CPF_AGE_TYPE U")}},
        {"TRANSFER", {QStringLiteral("EMP_NO=EMP_NO;EFFECTIVE_DATE"), QStringLiteral("EMP_NO2=EMP_NO;EFFECTIVE_DATE D")}},
        {"Code.ADT", {QStringLiteral("PRIMARY=CODE;CATEGORY"), QStringLiteral("DESC1=UPPER(DESC)"),
                      QStringLiteral("BY CATEGORY=UPPER(CATEGORY);UPPER(CODE)"), QStringLiteral("CATEDESC=CATEGORY;DESC"),
                      QStringLiteral("MAPCODE=CATEGORY;MAPCODE"), QStringLiteral("MCODE=MCODE +MCODE"), QStringLiteral("ID=ID +ID")}},
        {"empleave", {QStringLiteral("EMPCODE=EMPCODE;START_DATE;LEAVE_CODE;ID U D"),
                      QStringLiteral("LEAVE_CODE=EMPCODE;LEAVE_CODE;START_DATE;ID"), QStringLiteral("EMPDATE=EMPCODE;ID"),
                      QStringLiteral("EMPLOYEE=EMPCODE"), QStringLiteral("STDATE=START_DATE"), QStringLiteral("END_DATE=END_DATE"),
                      QStringLiteral("ROWID=ROW_ID +ROW_ID"), QStringLiteral("ID=ID +ID"), QStringLiteral("TRANS_ID=TRANS_ID +TRANS_ID"),
                      QStringLiteral("START_DATE_AMPM=EMPCODE;LEAVE_CODE;START_DATE;END_DATE;AMPM;APRROVED")}},
        {"Fw_levy", {QStringLiteral("PRIMARY=YEAR;CLASS;CATEGORY;PERIOD_PART U +PERIOD_PART"),
                     QStringLiteral("PRIMARY=YEAR;CLASS;CATEGORY U -PERIOD_PART"), QStringLiteral("CLASS1=UPPER(CLASS)")}},
        {"IRDX8A", {QStringLiteral("PRIMARY=EMPCODE;YEAR;REC_ID;DOCUMENT;REVISION;COMPANY_CODE;REC_COUNT_ID U +COMPANY_CODE"),
                    QStringLiteral("PRIMARY=EMPCODE;YEAR;REC_ID;DOCUMENT;REVISION U +REVISION -COMPANY_CODE"),
                    QStringLiteral("PRIMARY=EMPCODE;YEAR;REC_ID;DOCUMENT U -COMPANY_CODE -REVISION")}},
        {"UPDATETBL", {}},   // by name only
        {"Wkcost", {QStringLiteral("PRIMARY=USER;COST_CENTRE")}},
        {"mapfield", {QStringLiteral("PRIMARY=Order;Incnum U"), QStringLiteral("FIELD2=INDICATOR;TABLE_NAME;Field2"),
                      QStringLiteral("FIELD1=FIELD1"), QStringLiteral("INDICATOR=INDICATOR;Order")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        const ReindexRoutine* r = IndexCatalogue::builtIn().routine(QLatin1String(c.routine));
        if (c.tags.isEmpty()) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(describe(r->tags), c.tags);
    }
    // The P_HIST4 key with a leading blank is kept as written.
    const auto& p4 = routine("P_HIST4").tags;
    EXPECT_EQ(p4.at(5).name, QStringLiteral("ID"));
    EXPECT_EQ(p4.at(5).key, QStringLiteral(" USERID;DEPT_CODE;CST_CODE;CAT_CODE;PAYCODE2;ID"));
}

TEST(IndexCatalogueTest, ByNameEntriesAsCatalogued)
{
    const IndexCatalogue& c = IndexCatalogue::builtIn();
    EXPECT_EQ(c.byNameOrder().size(), 52);
    EXPECT_EQ(c.byNameOrder().first(), QStringLiteral("CPFRET"));
    EXPECT_EQ(c.byNameOrder().last(), QStringLiteral("SVSPERIOD"));
    struct Case { const char* name; QStringList tags; };
    const Case cases[] = {
        {"UPDATETBL", {QStringLiteral("Module=Module"), QStringLiteral("TBL=Table;Field Name")}},
        {"HOUSEEE", {QStringLiteral("HOUSEEE=EMP_NO;RECNO U"), QStringLiteral("EMP_NOYEAR=EMP_NO; IRYEAR U")}},
        {"USEPS", {QStringLiteral("DATE=USERID;DATE"), QStringLiteral("DATE1=USERID;DATE;SEQNO"),
                   QStringLiteral("USERID=USERID;PASSWORD;DATE D")}},
        {"E_IRAS", {QStringLiteral("EMPNO=EMPNO;YEAR;TYPE"), QStringLiteral("EMPNO2=EMPNO;YEAR;TYPE;COMPANY_CODE;DOCUMENT;REVISION +DOCUMENT"),
                    QStringLiteral("EMPNO2=EMPNO;YEAR;TYPE;COMPANY_CODE -DOCUMENT"), QStringLiteral("COMPANY=EMPNO;YEAR;COMPANY_CODE")}},
        {"EXRATE", {QStringLiteral("CURR=CURR;PERIOD"), QStringLiteral("CURR2=CURR;EXCODE;PERIOD +EXCODE"),
                    QStringLiteral("CURR2=CURR;EXCODE;PERIOD;CYCLE +CYCLE"), QStringLiteral("CURR3=CURR;EXCODE;PERIOD;CYCLE;EMP_NO +EMP_NO")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ReindexRoutine* r = c.byNameEntry(QLatin1String(k.name));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(describe(r->tags), k.tags);
    }
    EXPECT_EQ(c.byNameEntry(QStringLiteral("USEPS"))->reportMissing,
              (QStringList{QStringLiteral("USERID"), QStringLiteral("DATE"), QStringLiteral("PASSWORD")}));
    // Names are compared exactly; CFUND_NEW has no entry.
    EXPECT_EQ(c.byNameEntry(QStringLiteral("useps")), nullptr);
    EXPECT_EQ(c.byNameEntry(QStringLiteral("CFUND_NEW")), nullptr);
}

TEST(IndexCatalogueTest, FailureHandlingAndVariantsAsCatalogued)
{
    EXPECT_EQ(routine("Rtable").tags.first().onFail, TagFailure::RetryPlain);
    EXPECT_EQ(routine("Rtable").tags.first().retryMessage, QStringLiteral("after"));
    EXPECT_EQ(routine("Rtable").tags.first().retrySuffix, QStringLiteral(" Please run the ZR8MTN.EXE with rearrange report writer!"));
    EXPECT_EQ(routine("Tpayslip").tags.first().retryMessage, QStringLiteral("before"));
    EXPECT_EQ(routine("CTRSETUP").tags.first().retryMessage, QString());
    EXPECT_EQ(routine("Emp_pros").secondPassMessage, QStringLiteral("Key Violation "));
    ASSERT_TRUE(routine("Emp_pros").secondPass.has_value());
    for (const IndexTag& t : *routine("Emp_pros").secondPass) EXPECT_FALSE(t.unique) << t.name.toStdString();
    ASSERT_TRUE(routine("Empserv").secondPass.has_value());
    EXPECT_EQ(routine("Empserv").secondPass->size(), 5);
    EXPECT_EQ(routine("Empserv").secondPassMessage, QString());
    EXPECT_EQ(routine("Pay_bank").guardSuffix, QStringLiteral(" Table Name : Pay_bank.ADT"));
    EXPECT_EQ(routine("EMPBONUS").guardSuffix, QStringLiteral(" EMPBONUS.ADT"));
    EXPECT_EQ(routine("GLTYPE").guard, dbupgrade::Guard::Ignore);
    EXPECT_EQ(routine("APPD8B").guard, dbupgrade::Guard::Show);
    EXPECT_EQ(routine("RP_HTRX").followers, (QStringList{QStringLiteral("EMAIL"), QStringLiteral("WKJOBTBL")}));
    EXPECT_EQ(routine("RP_HTRX").followersWhen, QStringLiteral("SUPERVISOR_CODE"));
    EXPECT_EQ(routine("Cpf").followers, (QStringList{QStringLiteral("CPFNEW"), QStringLiteral("CPFNEW2")}));
    EXPECT_TRUE(routine("RPTRX").variants.contains(QStringLiteral("pageSize2048")));
    // Progress labels of the two kinds.
    EXPECT_EQ(routine("Achieve").label + routine("Achieve").shown, QStringLiteral("Reindex file : Achieve.ADT"));
    EXPECT_EQ(routine("P_dtrxlv").label, QStringLiteral("Reindex file : "));
    EXPECT_EQ(routine("P_dtrxnd").label, QStringLiteral("Table Name : "));
    EXPECT_EQ(routine("Accident").label, QStringLiteral("Table Name : "));
    EXPECT_EQ(routine("ABSTEACHER").label, QStringLiteral("Reindex file : "));
    EXPECT_EQ(routine("BONUSTRX").shown, QStringLiteral("BONUSTRX.ADT"));
    // The Optimize order: nine groups, their guards, ends of the list.
    const auto& groups = IndexCatalogue::builtIn().reindexAll();
    ASSERT_EQ(groups.size(), 9);
    using dbupgrade::Guard;
    const Guard guards[] = {Guard::Show, Guard::None, Guard::Ignore, Guard::None, Guard::Ignore,
                            Guard::Ignore, Guard::Ignore, Guard::Ignore, Guard::None};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(groups[i].guard, guards[i]) << i;
    EXPECT_EQ(groups[1].items.first().key, QStringLiteral("RTABLE"));
    EXPECT_EQ(groups[1].items.last().key, QStringLiteral("LEAVECDO"));
    EXPECT_EQ(groups[8].items.last().key, QStringLiteral("CPFTRX"));
    EXPECT_FALSE(groups[8].items.last().byName);
    EXPECT_TRUE(groups[8].items.first().byName);
}

TEST(IndexCatalogueTest, MalformedDocumentRefused)
{
    EXPECT_THROW(IndexCatalogue::parse("{"), Error);
    EXPECT_THROW(IndexCatalogue::parse(R"({"routines":{"X":{"table":"X","tags":[{"name":"A","key":"A","onFail":"maybe"}]}}})"),
                 Error);
    EXPECT_THROW(IndexCatalogue::parse(R"({"routines":{},"reindexAll":[{"items":[{"routine":"NOPE"}]}]})"), Error);
}

// Every catalogued routine and by-name entry, on a table that has every
// column its tags name (and the columns its conditions ask for): the tags
// whose conditions hold are built, with their unique option, and nothing
// else is left on the table.
class IndexCatalogueDbTest : public UpgradeDbTest {
protected:
    struct Expected {
        QHash<QString, bool> uniqueByIndex;
    };

    static QStringList keyColumns(const QString& key)
    {
        QStringList cols;
        for (QString p : key.split(QLatin1Char(';'))) {
            p = p.trimmed();
            if (p.startsWith(QLatin1String("UPPER("), Qt::CaseInsensitive)) p = p.mid(6, p.size() - 7);
            if (!p.isEmpty()) cols << p.toUpper();
        }
        return cols;
    }

    void fixtureFor(const ReindexRoutine& r, QStringList& extra)
    {
        QStringList cols;
        auto add = [&](const QString& c) { if (!cols.contains(c.toUpper())) cols << c.toUpper(); };
        for (const IndexTag& t : r.tags) {
            bool wanted = true;
            for (const auto& c : t.when) wanted = wanted && c.present;
            if (!wanted) continue;
            for (const QString& c : keyColumns(t.key)) add(c);
            for (const auto& c : t.when) add(c.column);
        }
        for (const QString& c : extra) add(c);
        QString table = r.table.toUpper();
        if (db().tableExists(table)) db().dropTable(table);
        textTable(table, cols);
        extra = cols;
    }

    Expected expectedFor(const ReindexRoutine& r, const QStringList& cols)
    {
        Expected e;
        auto holds = [&](const QList<dbupgrade::ColumnCondition>& cs) {
            for (const auto& c : cs) if (cols.contains(c.column.toUpper()) != c.present) return false;
            return true;
        };
        for (const IndexTag& t : r.tags) {
            if (!holds(t.when)) continue;
            const bool unique = t.unique || (!t.uniqueWhen.isEmpty() && holds(t.uniqueWhen));
            e.uniqueByIndex.insert(dbupgrade::tagIndexName(r.table, t.name), unique);
        }
        return e;
    }

    void check(const ReindexRoutine& r, const Expected& e)
    {
        const auto infos = dbupgrade::tableIndexes(db(), r.table.toUpper());
        QStringList got, want = e.uniqueByIndex.keys();
        for (const auto& i : infos) {
            got << i.name;
            if (e.uniqueByIndex.contains(i.name)) {
                EXPECT_EQ(i.unique, e.uniqueByIndex.value(i.name)) << i.name.toStdString();
            }
        }
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << r.key.toStdString();
    }
};

TEST_P(IndexCatalogueDbTest, EveryRoutineBuildsItsTags)
{
    const IndexCatalogue& c = IndexCatalogue::builtIn();
    dbupgrade::Reindexer rx(db(), prompt_);
    int tags = 0;
    for (const QString& key : c.routineKeys()) {
        const ReindexRoutine& r = *c.routine(key);
        SCOPED_TRACE(key.toStdString());
        QStringList cols;
        if (!r.followersWhen.isEmpty()) cols << r.followersWhen;
        fixtureFor(r, cols);
        // An index the catalogue does not list goes.
        db().execScript(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                            .arg(db().dialect().quote(r.table.toUpper() + QStringLiteral("_STRAY")),
                                 db().dialect().quote(r.table.toUpper()), db().dialect().quote(cols.first())));
        rx.runRoutine(key);
        const Expected e = expectedFor(r, cols);
        tags += int(e.uniqueByIndex.size());
        check(r, e);
    }
    EXPECT_GT(tags, 600);
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(IndexCatalogueDbTest, EveryByNameEntryBuildsItsTags)
{
    const IndexCatalogue& c = IndexCatalogue::builtIn();
    dbupgrade::Reindexer rx(db(), prompt_);
    for (const QString& name : c.byNameOrder()) {
        const ReindexRoutine& r = *c.byNameEntry(name);
        SCOPED_TRACE(name.toStdString());
        QStringList cols;
        fixtureFor(r, cols);
        rx.ReindexTableByName(name);
        check(r, expectedFor(r, cols));
    }
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(IndexCatalogueDbTest, OptimizeRunsOverTheDeclaredTables)
{
    // The tables the program declares today; those of subsystems not built
    // yet are passed over.
    db::createMissingTables(db());
    QStringList lines;
    dbupgrade::Reindexer rx(db(), prompt_, [&](const QString& l) { lines << l; });
    rx.ReindexAll();
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Table Name : PASS.ADT"))) << lines.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(db().tableExists(QStringLiteral("ACHIEVE")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Reindex file : Achieve.ADT")));
    EXPECT_TRUE(index(QStringLiteral("PASS"), QStringLiteral("PRIMARY")).unique);
    EXPECT_TRUE(index(QStringLiteral("LEAVESET"), QStringLiteral("PRIMARY")).unique);
}

TEST_P(IndexCatalogueDbTest, OptimizeBuildsTheCpfRateIndexOnAFixtureTable)
{
    textTable(QStringLiteral("CPFNEW2"), {QStringLiteral("YEAR"), QStringLiteral("CPF_CAT"), QStringLiteral("CPF_AGE_TYPE"),
                                          QStringLiteral("AGE_FROM"), QStringLiteral("RATE")});
    textTable(QStringLiteral("CPF"), {QStringLiteral("YEAR"), QStringLiteral("CPF_CAT"), QStringLiteral("CPF_AGE_TYPE")});
    dbupgrade::Reindexer(db(), prompt_).ReindexAll();
    const dbupgrade::IndexInfo i = index(QStringLiteral("CPFNEW2"), QStringLiteral("PRIMARY"));
    EXPECT_TRUE(i.unique);
    EXPECT_TRUE(i.definition.contains(QStringLiteral("AGE_FROM"), Qt::CaseInsensitive)) << i.definition.toStdString();
    db::Query::run(db(), QStringLiteral("INSERT INTO CPFNEW2 (YEAR, CPF_CAT, CPF_AGE_TYPE, AGE_FROM) VALUES ('2025', 'A', '1', '55')"));
    EXPECT_THROW(db::Query::run(db(), QStringLiteral("INSERT INTO CPFNEW2 (YEAR, CPF_CAT, CPF_AGE_TYPE, AGE_FROM) VALUES ('2025', 'A', '1', '55')")),
                 db::DbError);
}

VELTO_DB_TEST_SUITE(IndexCatalogueDbTest);

} // namespace
} // namespace velto::test
