/*
 * Checks the settings that live in the database: CUSTOM rows read by module and parameter, the
 * admin password chosen by the version marker in PAYPARA, and the company setup read by year from
 * PAYPARA1. Each test inserts the rows it needs and calls the getters or a Session on the same
 * connection. The Session tests also show the order of sources: the ini file is applied first, and
 * the CUSTOM rows are loaded over it.
 */
#include "support/qt_print.h"
#include "common/session/cipher.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "common/tables.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "setup/tables.h"
#include "support/db_fixture.h"
#include "support/settings_guard.h"

using namespace velto::common;
using velto::db::Query;
using velto::db::Value;

namespace {

class StoredSettings : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The tables are registered by two modules, and both calls come before createTables, which
        // looks for them by name.
        registerTables();
        velto::setup::registerTables();
        createTables({"CUSTOM", "PAYPARA", "PAYPARA1"});
    }
    void addCustom(const QString& program, const QString& module, const QString& parameter, const Value& value,
                   const QString& desc = QString())
    {
        // DESC is an SQL keyword, so the column name stands in brackets. The values are bound as
        // parameters, which lets an empty Value() go in as NULL.
        Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (PROGRAM, MODULE, PARAMETER, PARAMETER_VALUE, [DESC]) "
                                        "VALUES (:P, :M, :N, :V, :D)"),
                   {{QStringLiteral("P"), program}, {QStringLiteral("M"), module}, {QStringLiteral("N"), parameter},
                    {QStringLiteral("V"), value}, {QStringLiteral("D"), desc}});
    }
};

TEST_P(StoredSettings, GetCustomSettingEmptyMeansNotSet)
{
    addCustom(QString(), QStringLiteral("PAYROLL"), QStringLiteral("CPFACC"), QStringLiteral("Y"));
    addCustom(QString(), QStringLiteral("LEAVE"), QStringLiteral("PRORATE"), Value());   // NULL value
    addCustom(QString(), QStringLiteral("LEAVE"), QStringLiteral("WOW"), QString());
    addCustom(QString(), QStringLiteral("AUDIT"), QStringLiteral("AUDIT"), QStringLiteral("FIRST"));
    addCustom(QString(), QStringLiteral("AUDIT"), QStringLiteral("AUDIT"), QStringLiteral("SECOND"));

    EXPECT_EQ(GetCustomSetting(db(), QStringLiteral("PAYROLL"), QStringLiteral("CPFACC")), QStringLiteral("Y"));
    EXPECT_EQ(GetCustomSetting(db(), QStringLiteral("PAYROLL"), QStringLiteral("MISSING")), QString());
    EXPECT_EQ(GetCustomSetting(db(), QStringLiteral("LEAVE"), QStringLiteral("PRORATE")), QString());
    EXPECT_EQ(GetCustomSetting(db(), QStringLiteral("LEAVE"), QStringLiteral("WOW")), QString());
    // The module and parameter must both match.
    EXPECT_EQ(GetCustomSetting(db(), QStringLiteral("LEAVE"), QStringLiteral("CPFACC")), QString());
    // Two rows match and nothing fixes their order, so either value is accepted; callers cannot
    // rely on which duplicate they get.
    const QString dup = GetCustomSetting(db(), QStringLiteral("AUDIT"), QStringLiteral("AUDIT"));
    EXPECT_TRUE(dup == QLatin1String("FIRST") || dup == QLatin1String("SECOND"));
}

TEST_P(StoredSettings, SharedQueryKeepsWorkingAfterTheGetter)
{
    addCustom(QString(), QStringLiteral("PDF"), QStringLiteral("PDF"), QStringLiteral("YES"));
    // The form owns this query and passes it in again and again; the getter finds its parameters
    // by the names MODULE and PARAMETER used in the text.
    Query form(db(), QStringLiteral("select PARAMETER_VALUE from  CUSTOM where MODULE=:MODULE AND parameter=:PARAMETER"));
    EXPECT_EQ(GetCustomSetting(form, QStringLiteral("PDF"), QStringLiteral("PDF")), QStringLiteral("YES"));
    // The getter closes the query when it is done, so the next call can bind new values and open
    // it afresh.
    EXPECT_FALSE(form.isOpen());
    EXPECT_EQ(GetCustomSetting(form, QStringLiteral("PDF"), QStringLiteral("PDF")), QStringLiteral("YES"));
    // No row matches this time, and the YES of the call before must not show through.
    EXPECT_EQ(GetCustomSetting(form, QStringLiteral("PDF"), QStringLiteral("NONE")), QString());
}

TEST_P(StoredSettings, ParamValueInAnyModule)
{
    addCustom(QString(), QStringLiteral("SECURITY"), QStringLiteral("Cryptograph"), QStringLiteral("Cryptograph"));
    // No module is given, so the row is found by its parameter alone, whichever module it belongs
    // to.
    EXPECT_EQ(GetCustomParamValue(db(), QStringLiteral("Cryptograph")), QStringLiteral("Cryptograph"));
    EXPECT_EQ(GetCustomParamValue(db(), QStringLiteral("Other")), QString());
}

TEST_P(StoredSettings, AdminPasswordByDatabaseMarker)
{
    SettingsFile s;
    s.cipherKey = QStringLiteral("Inst7ky");
    s.tablePasswordHex = DesEncipherHex(QStringLiteral("freetable"), s.cipherKey);
    s.sysPasswordNewHex = DesEncipherHex(QStringLiteral("sys2019"), s.cipherKey);
    const velto::test::SettingsGuard guard(s);

    // The marker @2019 in the database decides which stored password belongs to the admin user.
    Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (DBVERSION) VALUES ('@2019')"));
    // With the flag F the table password comes back without a user name, even though the marker is
    // @2019.
    AdminCredentials c = GetAdminPassword(db(), QStringLiteral("F"), s);
    EXPECT_EQ(c.password, QStringLiteral("freetable"));
    EXPECT_TRUE(c.user.isEmpty());
    c = GetAdminPassword(db(), QStringLiteral("t"), s);   // only "T" switches
    EXPECT_TRUE(c.user.isEmpty());
    // This call takes no flag and goes by the marker: @2019 gives the named user together with the
    // newer password.
    c = ConnectAsAdminUser(db(), s);
    EXPECT_EQ(c.user, QStringLiteral("ADSSYS"));
    EXPECT_EQ(c.password, QStringLiteral("sys2019"));

    // The earlier marker @2018 leads back to the table password, so the choice depends on the
    // marker's value and not merely on its presence.
    Query::run(db(), QStringLiteral("UPDATE PAYPARA SET DBVERSION = '@2018'"));
    EXPECT_EQ(ConnectAsAdminUser(db(), s).password, QStringLiteral("freetable"));
}

TEST_P(StoredSettings, NoVersionMarkerColumnGivesTheFreeTablePassword)
{
    SettingsFile s;
    s.cipherKey = QStringLiteral("Inst7ky");
    s.tablePasswordHex = DesEncipherHex(QStringLiteral("freetable"), s.cipherKey);
    s.sysPasswordNewHex = DesEncipherHex(QStringLiteral("sys2019"), s.cipherKey);
    const velto::test::SettingsGuard guard(s);
    db().dropTable(QStringLiteral("PAYPARA"));
    // PAYPARA is made again without DBVERSION. The missing column has to count as no marker,
    // because a failed query at this point would keep the admin from connecting at all.
    db().execScript(QStringLiteral("CREATE TABLE PAYPARA (VERSION NUMERIC(19,4))"));
    EXPECT_EQ(ConnectAsAdminUser(db(), s).password, QStringLiteral("freetable"));
}

TEST_P(StoredSettings, SessionCustomerCodesFromCustomRows)
{
    SettingsFile file;
    file.customerId = QStringLiteral("X");
    Session session;
    session.Db = &db();
    // The code X from the file comes first so that the later load has something to replace; in the
    // end the CUSTOM row's Y must win.
    session.applySettingsFile(file);
    EXPECT_EQ(session.customer, CustomerProfile({.customerId = QStringLiteral("X")}));

    // For the CUSTOMID rows the code stands in PARAMETER, with PARAMETER_VALUE kept beside it.
    addCustom(QStringLiteral("CUSTOMID"), QString(), QStringLiteral("Y"), QStringLiteral("yv"));
    addCustom(QStringLiteral("CUSTOMID3"), QString(), QStringLiteral("ORIGINAL_HIRED_DATE"), QString());
    // For GLID the code is in PARAMETER_VALUE instead, and the parameter text must not turn up in
    // the profile.
    addCustom(QStringLiteral("GLID"), QString(), QStringLiteral("ignored"), QStringLiteral("TURBES2"));
    // This row has nothing but its program name; its mere presence sets FundsOption.
    addCustom(QStringLiteral("CFUNDS"), QString(), QString(), QString());
    // Here presence is not enough: the F in the DESC column keeps the switch off.
    addCustom(QStringLiteral("HIDEBGROUP"), QString(), QString(), QString(), QStringLiteral("F"));
    // This row and the next leave PROGRAM empty and are found by module and parameter.
    addCustom(QString(), QStringLiteral("LEAVE"), QStringLiteral("ENTITLEMENT"), QStringLiteral("ANNIVERSARY"));
    addCustom(QString(), QStringLiteral("VERSIONID"), QStringLiteral("VERSIONID"), QStringLiteral("CHINA"));
    session.loadCustomSettings(db());

    EXPECT_EQ(session.customer, CustomerProfile({.customerId = QStringLiteral("Y"), .customerIdValue = QStringLiteral("yv"),
                                                 .customId3 = QStringLiteral("ORIGINAL_HIRED_DATE"), .glId = QStringLiteral("TURBES2")}));
    // The mode follows from the CUSTOMID3 code loaded above, so the derived switches have to be
    // worked out after the rows are read.
    EXPECT_TRUE(session.OriginalHireDateMode);
    EXPECT_EQ(session.FundsOption, QStringLiteral("CFUNDS"));
    EXPECT_FALSE(session.HideBankGroup);   // DESC "F"
    EXPECT_TRUE(session.AnniversaryLeave);
    EXPECT_EQ(session.VersionId, QStringLiteral("CHINA"));
}

TEST_P(StoredSettings, CompanySetupFollowsThePeriodYear)
{
    // LOCK is a reserved word in some SQL dialects, hence the brackets. The table holds one row
    // for 2024 and one for 2025, and none for 2026.
    Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY, [LOCK], LOCKPERIOD) VALUES ('2024', 'Acme 2024', 'T', '202403')"));
    Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY) VALUES ('2025', 'Acme 2025')"));
    Session session;
    session.Db = &db();
    session.setPeriod(QStringLiteral("202405"));
    // Period 202405 selects the row for 2024; the month plays no part in the choice.
    EXPECT_EQ(session.TableCoSetup().text(QStringLiteral("COMPANY")), QStringLiteral("Acme 2024"));
    EXPECT_TRUE(session.TableCoSetup().flag(QStringLiteral("LOCK")));
    session.setPeriod(QStringLiteral("202501"));
    // The setup is asked for again after each change of period, and the same session now gives the
    // row for 2025.
    EXPECT_EQ(session.TableCoSetup().text(QStringLiteral("COMPANY")), QStringLiteral("Acme 2025"));
    session.setPeriod(QStringLiteral("202601"));
    // A year without a row raises no error but leaves the table at its end, so callers should test
    // eof() before they read a field.
    EXPECT_TRUE(session.TableCoSetup().eof());
}

VELTO_DB_TEST_SUITE(StoredSettings);

} // namespace
