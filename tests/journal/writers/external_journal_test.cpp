// The journal sent to the accounting package's staging table: the external
// database is a second SQLite file, or a table of the PostgreSQL test
// cluster when the company runs on PostgreSQL, reached through Qt SQL.

#include "journal/writers/external_journal.h"
#include "platform/error.h"

#include "export_fixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace velto::test {
namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

class ExternalJournalTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        table_ = qs("F0911Z1_") + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
        if (isPg()) {
            // host=... port=... user=... dbname=...
            for (const QString& part : qEnvironmentVariable("VELTO_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString key = part.section(QLatin1Char('='), 0, 0), value = part.section(QLatin1Char('='), 1);
                settings_[key] = value;
            }
            for (const char* glId : {"KOSHREL", "OTHER"}) {
                glpara(glId, "EXT_DRIVER", "QPSQL");
                glpara(glId, "EXT_HOST", settings_.value(qs("host")).toUtf8().constData());
                glpara(glId, "EXT_PORT", settings_.value(qs("port")).toUtf8().constData());
                glpara(glId, "EXT_USER", settings_.value(qs("user")).toUtf8().constData());
            }
            glpara("GLORA", "DATASOURCE", settings_.value(qs("dbname")).toUtf8().constData());
        } else {
            glpara("KOSHREL", "EXT_DRIVER", "QSQLITE");
            glpara("OTHER", "EXT_DRIVER", "QSQLITE");
            glpara("GLORA", "DATASOURCE", file("external.db").toUtf8().constData());
        }
        glpara("GLORA", "DBPASSWORD", "$SB1$sealed");
        glpara("KOSHREL", "JN_TABLE", table_.toLower().toUtf8().constData());
        // The test's own connection to the external database.
        QSqlDatabase ext = QSqlDatabase::addDatabase(isPg() ? qs("QPSQL") : qs("QSQLITE"), qs("test-external"));
        if (isPg()) {
            ext.setHostName(settings_.value(qs("host")));
            ext.setPort(settings_.value(qs("port")).toInt());
            ext.setUserName(settings_.value(qs("user")));
            ext.setDatabaseName(settings_.value(qs("dbname")));
        } else {
            ext.setDatabaseName(file("external.db"));
        }
        ASSERT_TRUE(ext.open()) << ext.lastError().text().toStdString();
        exec(qs("CREATE TABLE %1 (VNEDBT VARCHAR(10), VNEDSP VARCHAR(1), VNEDLN VARCHAR(10), VNGLC VARCHAR(10) "
                "CHECK (VNGLC <> '6666'), VNAA VARCHAR(15), VNEXA VARCHAR(30), VNDGJ INTEGER, VNEDTN VARCHAR(10))")
                 .arg(table_));
        for (const char* row : {"'B1', '0', 'old1'", "'B1', '0', 'old2'", "'B1', '1', 'done'", "'B2', '0', 'other'"})
            exec(qs("INSERT INTO %1 (VNEDBT, VNEDSP, VNEDLN) VALUES (%2)").arg(table_, qs(row)));

        postedLine("U1", "C", "2100", "NET PAY", "", "1234.56");
        postedLine("U1", "D", "5000", "O'BRIEN'S PAY", "", "1234.56");
        postedLine("U1", "D", "6000", "BONUS", "", "10.00");
        postedLine("U2", "D", "7000", "OTHER USER", "", "99.00");
        const char* columns[][6] = {
            {"D10", "vnedbt", "TXTFD", "GLEDIT2", "1", "10"}, {"D11", "VNEDSP", "FIX", "0", "1", "1"},
            {"D12", "VNEDLN", "LNNO", "10", "1", "10"},       {"D13", "VNGLC", "ACT#", "", "1", "10"},
            {"D14", "VNAA", "AMT-", "", "1", "15"},           {"D15", "VNEXA", "GLDES", "", "1", "30"},
            {"D16", "VNDGJ", "YMD", "YYYYMMDD", "0", "0"},     {"D17", "VNEDTN", "FIX", "LONGTEXT", "1", "4"},
        };
        for (const auto& c : columns)
            layout("KOSH", c[0], "", c[2], c[3], "", c[1], QString::fromLatin1(c[4]).toInt(), QString::fromLatin1(c[5]).toInt());
    }
    void TearDown() override
    {
        {
            QSqlDatabase ext = QSqlDatabase::database(qs("test-external"), false);
            if (ext.isOpen())
                QSqlQuery(ext).exec(qs("DROP TABLE ") + table_);
            ext.close();
        }
        QSqlDatabase::removeDatabase(qs("test-external"));
        ExportFixture::TearDown();
    }
    void exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(qs("test-external")));
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }
    // Every row of the staging table, in a fixed order.
    QStringList rows()
    {
        QSqlQuery q(QSqlDatabase::database(qs("test-external")));
        EXPECT_TRUE(q.exec(qs("SELECT VNEDBT, VNEDSP, VNEDLN, VNGLC, VNAA, VNEXA, VNDGJ, VNEDTN FROM %1 "
                              "ORDER BY VNEDBT, VNEDSP, VNEDLN").arg(table_)));
        QStringList out;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 8; ++i)
                f << q.value(i).toString();
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
    journal::JournalExportRequest request(const char* glId = "KOSHREL")
    {
        journal::JournalExportRequest r;
        r.glId = qs(glId);
        r.layoutId = qs("KOSH");
        r.companyId = qs("CO1");
        r.userId = qs("U1");
        r.year = 2024;
        r.month = 1;
        r.edit1Text = qs("PAYROLL");
        r.edit2Text = qs("B1");
        r.openSecret = [](const QString& stored) { return stored == QLatin1String("$SB1$sealed") ? QString() : qs("?"); };
        return r;
    }
    journal::ExternalEntryControls controls()
    {
        journal::ExternalEntryControls c;
        c.label1Text = qs("Journal");
        c.label2Text = qs("Batch No");
        return c;
    }

    QString table_;
    QHash<QString, QString> settings_;
};

TEST_P(ExternalJournalTest, BatchRowsReplacedInOneTransaction)
{
    // Answered No: nothing changes.
    prompt_.answerNo(qs("count : 2"));
    journal::ExternalInsertResult res = journal::RunExternalJournal(db(), request(), controls(), prompt_);
    EXPECT_TRUE(res.connected);
    EXPECT_FALSE(res.confirmed);
    const QStringList initial = rows();
    ASSERT_EQ(initial.size(), 4);

    prompt_.answerYes(qs("count : 2"));
    res = journal::RunExternalJournal(db(), request(), controls(), prompt_);
    EXPECT_EQ(res.deleted, 2);
    EXPECT_EQ(res.inserted, 3);
    // Only batch B1's unprocessed rows went; the apostrophes are kept; LNNO
    // counts 10, 20, 30; YMD is a number, not cut; the others cut to width.
    const QStringList after = rows();
    EXPECT_EQ(after, (QStringList{qs("B1|0|10|2100|-1234.56|NET PAY|20240131|LONG"),
                                  qs("B1|0|20|5000|1234.56|O'BRIEN'S PAY|20240131|LONG"),
                                  qs("B1|0|30|6000|10|BONUS|20240131|LONG"), initial[2], initial[3]}));
    EXPECT_TRUE(prompt_.wasShown(qs("Delete GL records success!")));
    EXPECT_EQ(prompt_.last(), qs("Completed!"));

    // A line the staging table refuses: the whole batch is left as it was.
    db::Query::run(db(), qs("UPDATE GLCOST SET GLCODE = '6666' WHERE GLCODE = '6000'"));
    prompt_.answerYes(qs("count : 3"));
    EXPECT_THROW(journal::RunExternalJournal(db(), request(), controls(), prompt_), Error);
    EXPECT_EQ(rows(), after);
}

TEST_P(ExternalJournalTest, ChecksBeforeAnythingIsWritten)
{
    const QStringList initial = rows();
    // Empty entry boxes are asked for.
    journal::JournalExportRequest r = request();
    r.edit1Text.clear();
    EXPECT_FALSE(journal::RunExternalJournal(db(), r, controls(), prompt_).connected);
    EXPECT_EQ(prompt_.last(), qs("Please enter value to Journal"));
    r = request();
    r.edit2Text.clear();
    journal::RunExternalJournal(db(), r, controls(), prompt_);
    EXPECT_EQ(prompt_.last(), qs("Please enter value to Batch No"));

    // Another GL ID only connects.
    prompt_.clear();
    const journal::ExternalInsertResult other = journal::RunExternalJournal(db(), request("OTHER"), controls(), prompt_);
    EXPECT_TRUE(other.connected);
    EXPECT_TRUE(prompt_.shown().isEmpty());

    // A layout naming no column of the table, or a table that is not there.
    layout("KOSH", "D18", "", "FIX", "X", "", "VNEDBT); DROP TABLE X; --", 1, 1);
    try {
        journal::RunExternalJournal(db(), request(), controls(), prompt_);
        ADD_FAILURE() << "an unknown column was taken";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(qs("has no column VNEDBT); DROP TABLE X; --"))) << e.message().toStdString();
    }
    db::Query::run(db(), qs("UPDATE GLPARA SET PARAMETER = 'NO_SUCH_TABLE' WHERE CODE = 'KOSHREL' AND [KEY] = 'JN_TABLE'"));
    EXPECT_THROW(journal::RunExternalJournal(db(), request(), controls(), prompt_), Error);
    EXPECT_EQ(rows(), initial);
    EXPECT_EQ(prompt_.pendingAnswers(), 0);

    // A connection that fails is said so, without the password.
    if (isPg()) {
        db::Query::run(db(), qs("UPDATE GLPARA SET PARAMETER = '1' WHERE CODE = 'KOSHREL' AND [KEY] = 'EXT_PORT'"));
    } else {
        db::Query::run(db(), qs("UPDATE GLPARA SET PARAMETER = '/no/such/folder/x.db' WHERE CODE = 'GLORA' AND [KEY] = 'DATASOURCE'"));
    }
    r = request();
    r.openSecret = [](const QString&) { return qs("s3cret-pass"); };
    EXPECT_FALSE(journal::RunExternalJournal(db(), r, controls(), prompt_).connected);
    EXPECT_TRUE(prompt_.last().startsWith(qs("There was an error connecting to the database. Error:\n"))) << prompt_.last().toStdString();
    EXPECT_FALSE(prompt_.anyContains(qs("s3cret-pass")));
}

// A GL ID that only connects shows the maintenance user the batch's rows
// the package has not processed, from its own table F0911Z1; anyone else
// sees nothing, and nothing is changed.
TEST_P(ExternalJournalTest, MaintenanceUserSeesTheBatchsUnprocessedRows)
{
    exec(qs("CREATE TABLE F0911Z1 (VNEDBT VARCHAR(10), VNEDSP VARCHAR(1), VNEDLN VARCHAR(10))"));
    for (const char* row : {"'B1', '0', '10'", "'B1', '1', '20'", "'B2', '0', '30'", "'B1', '0', '40'"})
        exec(qs("INSERT INTO F0911Z1 (VNEDBT, VNEDSP, VNEDLN) VALUES (%1)").arg(qs(row)));
    journal::JournalExportRequest r = request("OTHER");
    journal::ExternalInsertResult result = journal::RunExternalJournal(db(), r, controls(), prompt_);
    EXPECT_TRUE(result.connected);
    EXPECT_FALSE(result.unprocessed.has_value());
    r.maintenanceUser = true;
    result = journal::RunExternalJournal(db(), r, controls(), prompt_);
    exec(qs("DROP TABLE F0911Z1"));
    ASSERT_TRUE(result.unprocessed.has_value());
    QStringList columns;
    for (const QString& c : result.unprocessed->columns)
        columns << c.toUpper();
    EXPECT_EQ(columns, (QStringList{qs("VNEDBT"), qs("VNEDSP"), qs("VNEDLN")}));
    QStringList rows;
    for (const QStringList& row : result.unprocessed->rows)
        rows << row.join(QLatin1Char('|'));
    rows.sort();
    EXPECT_EQ(rows, (QStringList{qs("B1|0|10"), qs("B1|0|40")}));
    EXPECT_EQ(result.inserted, 0);
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(ExternalJournalTest, EntryControlsOfTheGlSetUp)
{
    EXPECT_FALSE(journal::ReadExternalEntryControls(db()).any);
    glpara("GLSETUP", "GLLABEL1_SHOW", "true");
    glpara("GLSETUP", "GLEDIT1_SHOW", "YES");
    glpara("GLSETUP", "GLLABEL1_VALUE", "Journal");
    glpara("GLSETUP", "GLBUTTON1_SHOW", "TRUE");
    glpara("GLSETUP", "GLBUTTON1_VALUE", "Send");
    const journal::ExternalEntryControls c = journal::ReadExternalEntryControls(db());
    EXPECT_TRUE(c.any);
    EXPECT_TRUE(c.label1);
    EXPECT_FALSE(c.edit1);
    EXPECT_FALSE(c.label2);
    EXPECT_TRUE(c.button);
    EXPECT_EQ(c.label1Text, qs("Journal"));
    EXPECT_EQ(c.buttonText, qs("Send"));
}

VELTO_DB_TEST_SUITE(ExternalJournalTest);

} // namespace
} // namespace velto::test
