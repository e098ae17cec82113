#include "upgrade_fixture.h"

#include "dbupgrade/schema_primitives.h"
#include "dbupgrade/upgrade_chain.h"
#include "platform/db/schema.h"
#include "shell/users/password_store.h"

namespace velto::test {
namespace {

using dbupgrade::LogonUpgradeOptions;
using dbupgrade::RunLogonUpgrade;
using dbupgrade::UpgradeChain;

const Money V9_5 = Money::fromRaw(95000);
const Money V9_78 = Money::fromRaw(97800);

class UpgradeChainTest : public UpgradeDbTest {
protected:
    void SetUp() override
    {
        UpgradeDbTest::SetUp();
        shell::setPasswordHashLimitsForTests({1, 8192});
    }
    void TearDown() override
    {
        shell::setPasswordHashLimitsForTests({});
        UpgradeDbTest::TearDown();
    }

    // A company database as a 9.5 program left it: none of the markers and
    // columns that the chain's own steps add.
    void oldCompany()
    {
        rawTable(QStringLiteral("PAYPARA"), {{QStringLiteral("VERSION"), QStringLiteral("NUMERIC(19,4)")},
                                             {QStringLiteral("ANNUALCODE"), QStringLiteral("VARCHAR(8)")}});
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (VERSION, ANNUALCODE) VALUES (9.5, 'AL')"));
        textTable(QStringLiteral("LEAVESET"), {QStringLiteral("PERIOD"), QStringLiteral("SCHEME")});
        db::Query::run(db(), QStringLiteral("INSERT INTO LEAVESET (PERIOD, SCHEME) VALUES ('2024', 'A')"));
        db::Query::run(db(), QStringLiteral("INSERT INTO LEAVESET (PERIOD, SCHEME) VALUES ('2025', 'A')"));
        textTable(QStringLiteral("EMP_BKDS"), {QStringLiteral("EMPCODE"), QStringLiteral("BANK_ID")});
        textTable(QStringLiteral("EMP_PROS"), {QStringLiteral("EMP_CODE"), QStringLiteral("CLASSIFICATION_CODE")});
        textTable(QStringLiteral("EMPSERV"), {QStringLiteral("EMP_NO"), QStringLiteral("USERID"), QStringLiteral("SUPVR_CODE")});
        rawTable(QStringLiteral("PASS"), {{QStringLiteral("ID"), QStringLiteral("VARCHAR(8)")},
                                          {QStringLiteral("PASSWORD"), QStringLiteral("VARCHAR(10)")}});
        db::Query::run(db(), QStringLiteral("INSERT INTO PASS (ID, PASSWORD) VALUES ('ANN', 'secret1')"));
        db::Query::run(db(), QStringLiteral("INSERT INTO PASS (ID, PASSWORD) VALUES ('BOB', '')"));
        rawTable(QStringLiteral("PAYPARA1"), {{QStringLiteral("YEAR"), QStringLiteral("VARCHAR(4)")},
                                              {QStringLiteral("MASTER"), QStringLiteral("VARCHAR(200)")}});
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, MASTER) VALUES ('2025', 'master9')"));
    }

    // A company made at the newest schema, as company creation makes it.
    void newCompany()
    {
        db::createMissingTables(db());
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (VERSION, MINOR_VERSION, DBVERSION, IS_CRYPTO) "
                                            "VALUES (:V, 15, '@2019', :T)"),
                       {{QStringLiteral("V"), V9_78}, {QStringLiteral("T"), true}});
    }

    dbupgrade::UpgradeReport logon(const LogonUpgradeOptions& o = {}, const UpgradeChain& c = UpgradeChain::standard())
    {
        return RunLogonUpgrade(db(), o, prompt_, progress_, c);
    }
    Money version() { return dbupgrade::ReadDatabaseVersion(db(), QStringLiteral("VERSION")); }

    // Every table with its columns and types, and the PAYPARA row.
    QString snapshot()
    {
        QStringList s;
        QList<const db::TableDef*> defs = db::Catalogue::instance().all();
        for (const db::TableDef* d : defs) {
            QStringList cols;
            for (const db::ColumnInfo& c : db().columnInfo(d->name()))
                cols << c.name + QLatin1Char(c.type) + QString::number(c.width);
            s << d->name() + QLatin1Char(':') + cols.join(QLatin1Char(','));
            s << indexNames(d->name()).join(QLatin1Char(','));
        }
        db::Query q(db(), QStringLiteral("SELECT * FROM PAYPARA"));
        for (q.open(); !q.eof(); q.next())
            for (int i = 0; i < q.columnCount(); ++i) s << q.value(i).asString();
        return s.join(QLatin1Char('\n'));
    }
};

TEST_P(UpgradeChainTest, BringsAnOldCompanyForward)
{
    oldCompany();
    const dbupgrade::UpgradeReport r = logon();
    EXPECT_EQ(r.ran, UpgradeChain::standard().stepNames());
    EXPECT_EQ(r.changed, (QStringList{QStringLiteral("UpgradeDbVersion"), QStringLiteral("DoMINOR_VERSION"),
                                      QStringLiteral("UPDATE_201707"), QStringLiteral("UPDATE_201709"),
                                      QStringLiteral("YearEndCR2018Update"), QStringLiteral("VERSION")}));
    EXPECT_EQ(text(QStringLiteral("SELECT DBVERSION FROM PAYPARA")), QStringLiteral("@2019"));
    EXPECT_EQ(column(QStringLiteral("PAYPARA"), QStringLiteral("MINOR_VERSION"))->type, '$');
    EXPECT_EQ(dbupgrade::ReadDatabaseVersion(db(), QStringLiteral("MINOR_VERSION")), Money());
    EXPECT_EQ(version(), V9_78);
    EXPECT_EQ(text(QStringLiteral("SELECT MIN(LEAVE_ADJUSTMENT) || MAX(LEAVE_ADJUSTMENT) FROM LEAVESET")), QStringLiteral("FF"));
    EXPECT_EQ(text(QStringLiteral("SELECT MIN(PATERNITY_EXPIRY_DATE) || MAX(PATERNITY_EXPIRY_DATE) FROM LEAVESET")),
              QStringLiteral("II"));
    EXPECT_TRUE(db().tableExists(QStringLiteral("LEAVESET_FIN")));
    EXPECT_EQ(column(QStringLiteral("EMP_BKDS"), QStringLiteral("USERID"))->width, 8);
    for (const char* c : {"SUPVR_CODE2", "SUPVR_CODE3", "SUPVR_STIN", "SUPVR_STIN2", "SUPVR_STIN3"})
        EXPECT_EQ(column(QStringLiteral("EMPSERV"), QLatin1String(c))->width, 12) << c;
    EXPECT_EQ(column(QStringLiteral("EMPSERV"), QStringLiteral("CLASSIFICATION_CODE"))->width, 8);
    // Without the password method the passwords stay as they were.
    EXPECT_FALSE(db().columnExists(QStringLiteral("PAYPARA"), QStringLiteral("IS_CRYPTO")));
    EXPECT_EQ(text(QStringLiteral("SELECT PASSWORD FROM PASS WHERE ID = 'ANN'")), QStringLiteral("secret1"));
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();

    // The next logon only reads the markers.
    const QString before = snapshot();
    const dbupgrade::UpgradeReport again = logon();
    EXPECT_TRUE(again.changed.isEmpty()) << again.changed.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(snapshot(), before);
}

TEST_P(UpgradeChainTest, NewCompanyHasNothingToDo)
{
    newCompany();
    const QString before = snapshot();
    const dbupgrade::UpgradeReport r = logon({false, QStringLiteral("Cryptograph"), {}});
    EXPECT_EQ(r.ran.size(), 7);
    EXPECT_TRUE(r.changed.isEmpty()) << r.changed.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(UpgradeChainTest, NewerDatabaseIsRefusedUntouched)
{
    oldCompany();
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET VERSION = 9.9"));
    const QString before = snapshot();
    try {
        logon();
        FAIL() << "a newer database was accepted";
    } catch (const dbupgrade::UpgradeRefused& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Current database Version is 9.90.\r\nYour program is 9.8.0 that is outdated. "
                                              "Latest version is required to runs the application.\r\nThank you."));
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(db().columnExists(QStringLiteral("PAYPARA"), QStringLiteral("DBVERSION")));
    EXPECT_EQ(version(), Money::fromRaw(99000));
}

TEST_P(UpgradeChainTest, FailedStepKeepsItsMarkerAndIsTriedAgain)
{
    oldCompany();
    bool fail = true;
    int runs = 0;
    UpgradeChain chain = UpgradeChain::standard();
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("UPDATE_IBG"), [&](dbupgrade::UpgradeContext& ctx) {
                            ++runs;
                            if (fail) throw Error(QStringLiteral("Bank template refresh failed"));
                            return dbupgrade::ReadDatabaseVersion(ctx.db, QStringLiteral("VERSION")) < V9_78;
                        }, {}, {QStringLiteral("UPDATE_IBG-END")}});
    try {
        logon({true, QString(), {}}, chain);
        FAIL() << "the failure did not stop the logon";
    } catch (const dbupgrade::UpgradeStepFailed& e) {
        EXPECT_EQ(e.step(), QStringLiteral("UPDATE_IBG"));
        EXPECT_EQ(e.message(), QStringLiteral("Bank template refresh failed"));
    }
    // The steps before it did their work; it and the ones after kept their
    // markers, and neither its end marker nor VERSION-END was shown.
    EXPECT_EQ(text(QStringLiteral("SELECT DBVERSION FROM PAYPARA")), QStringLiteral("@2019"));
    EXPECT_EQ(version(), V9_5);
    EXPECT_EQ(prompt_.texts(), (QStringList{QStringLiteral("DBVERSION-INT"), QStringLiteral("DBVERSION-END"),
                                            QStringLiteral("DBVERSION-END"), QStringLiteral("DoMINOR_VERSION-END"),
                                            QStringLiteral("UPDATE_201707-END"), QStringLiteral("UPDATE_201709-END"),
                                            QStringLiteral("UPDATE_CRYTOGRAPH-END"), QStringLiteral("YearEndCR2018Update-END")}));

    // Next logon: the step runs again and the chain completes.
    fail = false;
    prompt_.clear();
    const dbupgrade::UpgradeReport r = logon({}, chain);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(r.changed, (QStringList{QStringLiteral("UPDATE_IBG"), QStringLiteral("VERSION")}));
    EXPECT_EQ(version(), V9_78);
}

TEST_P(UpgradeChainTest, StepsAreInsertedByName)
{
    UpgradeChain chain = UpgradeChain::standard();
    const auto none = [](dbupgrade::UpgradeContext&) { return false; };
    chain.insertBefore(QStringLiteral("YearEndCR2018Update"), {QStringLiteral("CreateAllTables_2016"), none, {}, {}});
    chain.insertBefore(QStringLiteral("YearEndCR2018Update"), {QStringLiteral("YearEndCR2017Update"), none, {}, {}});
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("UPDATE_IBG"), none, {}, {}});
    EXPECT_EQ(chain.stepNames(),
              (QStringList{QStringLiteral("UpgradeDbVersion"), QStringLiteral("DoMINOR_VERSION"), QStringLiteral("UPDATE_201707"),
                           QStringLiteral("UPDATE_201709"), QStringLiteral("UPDATE_CRYTOGRAPH"),
                           QStringLiteral("CreateAllTables_2016"), QStringLiteral("YearEndCR2017Update"),
                           QStringLiteral("YearEndCR2018Update"), QStringLiteral("UPDATE_IBG"), QStringLiteral("VERSION")}));
    EXPECT_THROW(chain.insertBefore(QStringLiteral("NOPE"), {QStringLiteral("X"), none, {}, {}}), Error);
}

TEST_P(UpgradeChainTest, LeaveStepsSkippedWhenTheirColumnsExist)
{
    oldCompany();
    db::Query::run(db(), QStringLiteral("ALTER TABLE LEAVESET ADD LEAVE_ADJUSTMENT VARCHAR(1)"));
    db().clearStatementCache();
    dbupgrade::UpgradeContext ctx{db(), prompt_, progress_, false, QString(), {}};
    EXPECT_FALSE(dbupgrade::UPDATE_201707(ctx));
    EXPECT_FALSE(db().tableExists(QStringLiteral("LEAVESET_FIN")));
    EXPECT_FALSE(db().columnExists(QStringLiteral("EMP_BKDS"), QStringLiteral("USERID")));
    // 201709 adds its column to LEAVESET; LEAVESET_FIN is missing, which is
    // no failure.
    EXPECT_TRUE(dbupgrade::UPDATE_201709(ctx));
    EXPECT_TRUE(db().columnExists(QStringLiteral("LEAVESET"), QStringLiteral("PATERNITY_EXPIRY_DATE")));
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(UpgradeChainTest, StoredPasswordsMovedToTheirStoredForm)
{
    oldCompany();
    const QString hashed = shell::HashPassword(QStringLiteral("already"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, MASTER) VALUES ('2024', :M)"), {{QStringLiteral("M"), hashed}});
    dbupgrade::UpgradeContext ctx{db(), prompt_, progress_, false, QStringLiteral("Cryptograph"), {}};
    ASSERT_TRUE(dbupgrade::UPDATE_CRYTOGRAPH(ctx));
    EXPECT_TRUE(db::Query::scalar(db(), QStringLiteral("SELECT IS_CRYPTO FROM PAYPARA")).asBool());
    EXPECT_GE(column(QStringLiteral("PASS"), QStringLiteral("PASSWORD"))->width, shell::StoredPasswordWidth);
    const QString ann = text(QStringLiteral("SELECT PASSWORD FROM PASS WHERE ID = 'ANN'"));
    EXPECT_TRUE(shell::IsHashedPassword(ann));
    // The users log on with the passwords they had.
    EXPECT_TRUE(shell::VerifyStoredPassword(ann, QStringLiteral("secret1"), QStringLiteral("Cryptograph")));
    EXPECT_FALSE(shell::VerifyStoredPassword(ann, QStringLiteral("secret2"), QStringLiteral("Cryptograph")));
    EXPECT_TRUE(shell::VerifyStoredPassword(text(QStringLiteral("SELECT MASTER FROM PAYPARA1 WHERE YEAR = '2025'")),
                                            QStringLiteral("master9"), QStringLiteral("Cryptograph")));
    // An empty password stays empty, a stored form is not hashed again.
    EXPECT_EQ(text(QStringLiteral("SELECT PASSWORD FROM PASS WHERE ID = 'BOB'")), QString());
    EXPECT_EQ(text(QStringLiteral("SELECT MASTER FROM PAYPARA1 WHERE YEAR = '2024'")), hashed);
    // Once done, the step does nothing.
    EXPECT_FALSE(dbupgrade::UPDATE_CRYTOGRAPH(ctx));
}

TEST_P(UpgradeChainTest, PasswordStepNeedsTheCryptographMethod)
{
    oldCompany();
    for (const QString& method : {QString(), QStringLiteral("Plain")}) {
        dbupgrade::UpgradeContext ctx{db(), prompt_, progress_, false, method, {}};
        EXPECT_FALSE(dbupgrade::UPDATE_CRYTOGRAPH(ctx));
    }
    EXPECT_FALSE(db().columnExists(QStringLiteral("PAYPARA"), QStringLiteral("IS_CRYPTO")));
    EXPECT_EQ(text(QStringLiteral("SELECT PASSWORD FROM PASS WHERE ID = 'ANN'")), QStringLiteral("secret1"));
}

TEST_P(UpgradeChainTest, YearEnd2018NeedsTheClassificationColumn)
{
    textTable(QStringLiteral("EMP_PROS"), {QStringLiteral("EMP_CODE")});
    textTable(QStringLiteral("EMPSERV"), {QStringLiteral("EMP_NO")});
    dbupgrade::UpgradeContext ctx{db(), prompt_, progress_, false, QString(), {}};
    EXPECT_FALSE(dbupgrade::YearEndCR2018Update(ctx));
    EXPECT_FALSE(db().columnExists(QStringLiteral("EMPSERV"), QStringLiteral("SUPVR_CODE")));
}

VELTO_DB_TEST_SUITE(UpgradeChainTest);

} // namespace
} // namespace velto::test
