/*
 * Covers the reading of the ini file and what a Session makes of it. Small files are written to a
 * temporary folder, loaded into a SettingsFile and compared field by field; some are then applied
 * to a Session, whose period, customer codes and context copies are checked too. The tests fix how
 * section names, switch values, quotes, backslashes and repeated keys are treated. The last ones
 * show that SettingsGuard restores the installed settings and how customer codes select variants.
 */
#include "support/qt_print.h"
#include "common/customer_variants.h"
#include "cpf/customer_variants.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/error.h"
#include "support/settings_guard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using velto::common::Session;
using velto::common::SettingsFile;
using velto::common::FilterContext;
using velto::common::PeriodContext;
using velto::common::SqlFilter;
using velto::common::UserContext;
using velto::common::settings;

namespace {

// Writes an ini file into the folder and reads it as the program would.
SettingsFile loadIni(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("VELTO.ini"));
    QFile f(path);
    // An EXPECT is used because ASSERT can only return from a void function, and this one returns
    // the settings.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // Closing the file flushes the buffered text; without it the loader could find the file still
    // empty.
    f.close();
    return SettingsFile::loadFile(path, dir.path());
}

} // namespace

TEST(SettingsFile, MissingFileMeansEverySwitchOff)
{
    QTemporaryDir dir;
    // No file of this name was written. That is not an error: the folder passed second becomes the
    // data folder, with a closing slash, and the switches stay off.
    const SettingsFile s = SettingsFile::loadFile(dir.filePath(QStringLiteral("none.ini")), dir.path());
    EXPECT_EQ(s.dataFolder, dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(s.dictionary);
    EXPECT_FALSE(s.coVersion);
    EXPECT_FALSE(s.hrModule);
    EXPECT_FALSE(s.payrollModule);
    EXPECT_FALSE(s.glFormVariant2);
    EXPECT_TRUE(s.customerId.isEmpty());
    EXPECT_TRUE(s.value(QStringLiteral("SETTING"), QStringLiteral("CUSTOMID")).isEmpty());
}

TEST(SettingsFile, NamesIgnoreCaseValuesDoNot)
{
    QTemporaryDir dir;
    // Section and key names are written in mixed case on purpose, while the values must match to
    // the letter.
    const SettingsFile s = loadIni(dir,
        "[path]\n"
        "dictionary=yes\n"
        "[Setting]\n"
        "customid=KU\n"
        "Co_Version=Y\n"
        "DISABLEWEEKLY=y\n"
        "cryptograph=T\n"
        "debug=Y\n");
    EXPECT_FALSE(s.dictionary);          // "yes" is not "YES"
    EXPECT_EQ(s.customerId, QStringLiteral("KU"));
    EXPECT_TRUE(s.coVersion);
    EXPECT_FALSE(s.disableWeekly);       // "y" is not "Y"
    // The value that turns a switch on differs from key to key: this one takes T, while CO_VERSION
    // and DEBUG take Y.
    EXPECT_TRUE(s.cryptograph);
    EXPECT_TRUE(s.debug);
    // Lookup by name ignores case on the asking side as well.
    EXPECT_EQ(s.value(QStringLiteral("setting"), QStringLiteral("CUSTOMID")), QStringLiteral("KU"));
}

TEST(SettingsFile, SwitchesByExactValue)
{
    // Each line of the ini is compared with all four switches, so a value that turns on one too
    // many is caught.
    struct Case {
        QByteArray line;
        bool glForm, hrModule, hrOnly, payroll;
    };
    // HRMODULE01 turns on two switches, the module and the HR-only mode; HRMODULE turns on just
    // the module, so the longer value is not treated as a mere prefix match.
    const Case cases[] = {
        {"GLTYPE=JOBGRADE", true, false, false, false},
        {"GLTYPE=EMPLOYEE", false, false, false, false},
        {"GLTYPE=jobgrade", false, false, false, false},
        {"CUSTOM=HRMODULE01", false, true, true, false},
        {"CUSTOM=HRMODULE", false, true, false, false},
        {"CUSTOM=PAYMODULE", false, false, false, true},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one ini file from leaking into the next.
        QTemporaryDir dir;
        const SettingsFile s = loadIni(dir, "[SETTING]\n" + c.line + "\n");
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(s.glFormVariant2, c.glForm);
        EXPECT_EQ(s.hrModule, c.hrModule);
        EXPECT_EQ(s.hrOnly, c.hrOnly);
        EXPECT_EQ(s.payrollModule, c.payroll);
    }
}

TEST(SettingsFile, DataFolderAndRemoteServer)
{
    QTemporaryDir dir;
    const SettingsFile s = loadIni(dir,
        "[PATH]\nDIR=/srv/velto/data\nVELTOTMP=/srv/work/\n"
        "[SETTING]\nSERVERTYPE=REMOTE\nCUSTOM_PROGRAM3=prog3.exe\nREPORTPATH=/r\n"
        "[SERVER]\nHOST=db.local\nPORT=6543\nUSER=velto\n");
    // The names appended to the data folder stay inside it.
    EXPECT_EQ(s.dataFolder, QStringLiteral("/srv/velto/data/"));
    // A closing slash that is already there is not doubled, whereas DIR above was written without
    // one and gained it.
    EXPECT_EQ(s.tempRootSetting, QStringLiteral("/srv/work/"));
    // REPORTPATH does not move this folder, which stays below the data folder; that key has a
    // field of its own, reportPath.
    EXPECT_EQ(s.reportFolder, QStringLiteral("/srv/velto/data/REPORTS/"));
    // REMOTE sets its own switch and leaves tcpip off.
    EXPECT_TRUE(s.remoteServerOnly);
    EXPECT_FALSE(s.tcpip);
    // The keys count from 1 and the array from 0, so CUSTOM_PROGRAM3 lands at index 2.
    EXPECT_EQ(s.customProgram[2], QStringLiteral("prog3.exe"));
    EXPECT_EQ(s.serverHost, QStringLiteral("db.local"));
    EXPECT_EQ(s.serverPort, 6543);
    EXPECT_EQ(s.serverUser, QStringLiteral("velto"));
}

TEST(SettingsFile, DumpFolderIsTheUsersOwnUnderTheDataFolder)
{
    // Not the system temp folder, where another local user could make the
    // folder first and read or replace what is written into it.
    QTemporaryDir dir;
    const SettingsFile s = loadIni(dir, "[PATH]\nDIR=/srv/velto/data\n");
    // The expected name is that of the account the process runs under, taken from the system's
    // user database and not from an environment variable such as USER, which can be set to
    // anything.
    const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    // An empty name would leave nothing in the path to keep one user's folder apart from
    // another's.
    ASSERT_FALSE(user.isEmpty());
    EXPECT_EQ(s.tempFolder, QStringLiteral("/srv/velto/data/VELTOTMP/") + user + QLatin1Char('/'));
    // The folder passed in already ends in a slash; the function adds the rest of the path and a
    // closing slash.
    EXPECT_EQ(SettingsFile::userWorkFolder(QStringLiteral("/d/")), QStringLiteral("/d/VELTOTMP/") + user + QLatin1Char('/'));
    // PATH/TEMP still names the folder outright.
    EXPECT_EQ(loadIni(dir, "[PATH]\nDIR=/srv/velto/data\nTEMP=/var/velto\n").tempFolder, QStringLiteral("/var/velto/"));
}

TEST(SettingsFile, ValueWithCommasIsKeptWhole)
{
    QTemporaryDir dir;
    // QSettings would take an unquoted comma as a list separator and split this value in two, so
    // the test guards against reading the file that way.
    const SettingsFile s = loadIni(dir, "[SETTING]\nNETAPP1NAME=Leave, Claims\n");
    EXPECT_EQ(s.netApp1Name, QStringLiteral("Leave, Claims"));
}

TEST(SettingsFile, ValuesAreKeptAsWritten)
{
    // Folders are written with a closing backslash; semicolons, percent
    // signs and backslashes inside a value belong to it, and the next line
    // is a key of its own.
    QTemporaryDir dir;
    // The C++ text doubles each backslash: the folder lines really end in one backslash before the
    // line break, and AD_DOMAIN starts with two. A reader that treats a backslash as an escape
    // would swallow the line end and join the next key to the value. The first CUSTOMID stands
    // before any section and must not count as SETTING/CUSTOMID.
    const SettingsFile s = loadIni(dir,
        "; installation settings\r\n"
        "CUSTOMID=OUTSIDE\r\n"
        "[Path]\r\n"
        "BACKUP_TEMP_FOLDER=C:\\TEMP\\VELTO\\\r\n"
        "[SETTING]\r\n"
        "BACKUP_TEMP_FOLDER=D:\\BACKUP\\WORK\\\r\n"
        "AD_DOMAIN=\\\\server\\share\r\n"
        "NETAPP1NAME = Leave; Claims 50% \r\n"
        "CUSTOMID=\"KU\"\r\n"
        "customid=SECOND\r\n"
        "REPORTPATH='R:\\OUT'\r\n");
    // Two sections hold this key. The field takes the one from SETTING, and the one from PATH can
    // still be reached through value().
    EXPECT_EQ(s.backupTempFolder, QStringLiteral("D:\\BACKUP\\WORK\\"));
    EXPECT_EQ(s.value(QStringLiteral("PATH"), QStringLiteral("BACKUP_TEMP_FOLDER")), QStringLiteral("C:\\TEMP\\VELTO\\"));
    EXPECT_EQ(s.adDomain, QStringLiteral("\\\\server\\share"));
    // Blanks around the equals sign and at the end of the line are dropped, while those inside the
    // value stay.
    EXPECT_EQ(s.netApp1Name, QStringLiteral("Leave; Claims 50%"));
    EXPECT_EQ(s.customerId, QStringLiteral("KU"));   // the first one, without its quotes
    // Single quotes around a value are removed just as double ones are.
    EXPECT_EQ(s.reportPath, QStringLiteral("R:\\OUT"));
}

TEST(SettingsFile, EnvironmentNamesTheFile)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("demo.ini"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SETTING]\nCUSTOMID=DEMO\n");
    f.close();
    qputenv("VELTO_INI", other.toLocal8Bit());
    // The folder passed in holds no VELTO.ini, so the code DEMO can only come from the file the
    // variable names.
    const SettingsFile s = SettingsFile::load(dir.path());
    // The environment belongs to the whole process, so the variable goes at once, before a failing
    // check or a later test could meet it. The last check depends on this too: without the
    // variable the path is VELTO.ini in the given folder.
    qunsetenv("VELTO_INI");
    EXPECT_EQ(s.customerId, QStringLiteral("DEMO"));
    EXPECT_EQ(SettingsFile::filePath(dir.path()), QDir(dir.path()).filePath(QStringLiteral("VELTO.ini")));
}

TEST(Session, SettingsFileFieldsAndCustomerCode)
{
    QTemporaryDir dir;
    const SettingsFile s = loadIni(dir,
        "[SETTING]\nCUSTOMID=ZUNDERO\nCLAIM=CLAIM\nPAYSLIP=DORVEK\nDISABLEWEEKLY=Y\nCUSTOM=HRMODULE01\nCO_VERSION=Y\n");
    Session session;
    session.applySettingsFile(s);
    // Comparing the whole profile also proves that the other customer codes stayed empty.
    EXPECT_EQ(session.customer, velto::common::CustomerProfile({.customerId = QStringLiteral("ZUNDERO")}));
    // The mode follows from the customer code; the ini has no switch of its own for it.
    EXPECT_TRUE(session.ZunderoMode);
    EXPECT_TRUE(session.ClaimLinkEnabled);
    EXPECT_TRUE(session.DorvekPayslip);
    // The PAYSLIP value DORVEK turns on its own option and leaves this one off.
    EXPECT_FALSE(session.PayslipPasswordOption);
    EXPECT_TRUE(session.WeeklyDisabled);
    EXPECT_TRUE(session.HrOnlyMode);
    EXPECT_TRUE(session.MultiCompanyMode);
    // The ini text contains none of the next four values; the session supplies them itself.
    EXPECT_EQ(session.HrModuleFile, QStringLiteral("ZEM8DLL1.DLL"));
    EXPECT_EQ(session.AccessLock, QStringLiteral("@!$"));
    EXPECT_EQ(session.QueryDescription, QStringLiteral("ALL"));
    EXPECT_EQ(session.DatabaseVersion.toString(2), QStringLiteral("9.78"));
}

TEST(Session, PayRunWorkersSetting)
{
    // The connections of a pay run on a server; anything but a positive
    // number leaves the run its default.
    const struct {
        const char* ini;
        int workers;
    } workerCases[] = {{"[SETTING]\nPAYRUN_WORKERS=3\n", 3},
                       {"[SETTING]\npayrun_workers=1\n", 1},
                       {"[SETTING]\nCUSTOMID=DEMO\n", 0},
                       {"[SETTING]\nPAYRUN_WORKERS=-2\n", 0},
                       {"[SETTING]\nPAYRUN_WORKERS=many\n", 0}};
    for (const auto& c : workerCases) {
        SCOPED_TRACE(c.ini);
        QTemporaryDir dir;
        const SettingsFile s = loadIni(dir, c.ini);
        // Zero stands for not set: a missing key, a negative number and a word all end there
        // without an error, and the session passes the zero on unchanged.
        EXPECT_EQ(s.payRunWorkers, c.workers);
        Session session;
        session.applySettingsFile(s);
        EXPECT_EQ(session.PayRunWorkers, c.workers);
    }
}

TEST(Session, PeriodFieldsMoveTogether)
{
    Session s;
    // One call fills all the period fields: 202402 gives the year 2024 as text, the month 2 as a
    // number, and the first and last day of that year.
    s.setPeriod(QStringLiteral("202402"));
    EXPECT_EQ(s.EditPeriod, QStringLiteral("202402"));
    EXPECT_EQ(s.PeriodYear, QStringLiteral("2024"));
    EXPECT_EQ(s.PeriodMonth, 2);
    EXPECT_EQ(s.YearStart, QDate(2024, 1, 1));
    EXPECT_EQ(s.YearEnd, QDate(2024, 12, 31));
    // A month past 12, a missing month, a letter among the digits and empty text are each refused.
    for (const char* bad : {"202413", "2024", "20240A", ""}) {
        EXPECT_THROW(s.setPeriod(QString::fromLatin1(bad)), velto::InputError) << bad;
        // A refused period leaves the earlier one in place, so the text must be checked before any
        // field is changed.
        EXPECT_EQ(s.EditPeriod, QStringLiteral("202402"));
    }
}

TEST(Session, ContextsAreCopiesOfTheLogon)
{
    Session s;
    s.UserId = QStringLiteral("ANNA");
    s.UserRole = QStringLiteral("SUSER");
    s.AuditFlag = QStringLiteral("T");
    s.ViewOnly = QStringLiteral("F");
    s.HideWage = QStringLiteral("Q");
    s.LockBasic = true;
    s.CompanyCode = QStringLiteral("ACME");
    s.EditCycle = QStringLiteral("M");
    s.setPeriod(QStringLiteral("202411"));
    // Each part starts with its own AND, so the two can be joined end to end and hung behind an
    // existing condition.
    s.QuerySelectionFilter = SqlFilter::constant(QStringLiteral(" AND EMPLOYEE.DEPT = 'A'"));
    s.CompanySelectionFilter = SqlFilter::constant(QStringLiteral(" AND EMPLOYEE.CO = 'B'"));
    // The joined filter is built by this call, after both parts are set. The context below then
    // holds the selection part first and the company part second.
    s.rebuildEmployeeFilter();

    const UserContext u = s.userContext();
    const PeriodContext p = s.periodContext();
    const FilterContext f = s.filterContext();
    EXPECT_EQ(u.userId, QStringLiteral("ANNA"));
    EXPECT_EQ(u.userRole, QStringLiteral("SUSER"));
    EXPECT_TRUE(u.writesAudit());
    EXPECT_FALSE(u.viewsOnly());
    EXPECT_EQ(u.hideWage, QStringLiteral("Q"));
    EXPECT_TRUE(u.lockBasic);
    // Nothing in this test sets AccessLock; this is the value a new Session starts with.
    EXPECT_EQ(u.accessLock, QStringLiteral("@!$"));
    EXPECT_EQ(p.companyCode, QStringLiteral("ACME"));
    EXPECT_EQ(p.editPeriod, QStringLiteral("202411"));
    EXPECT_EQ(p.editCycle, QStringLiteral("M"));
    EXPECT_EQ(p.periodYear, QStringLiteral("2024"));
    EXPECT_EQ(p.periodMonth, 11);
    EXPECT_EQ(p.yearStart, QDate(2024, 1, 1));
    EXPECT_EQ(p.yearEnd, QDate(2024, 12, 31));
    EXPECT_EQ(f.employeeFilter.sql, QStringLiteral(" AND EMPLOYEE.DEPT = 'A' AND EMPLOYEE.CO = 'B'"));

    // A service holding a context does not see later changes of the session.
    s.UserId = QStringLiteral("BOB");
    // The new period lies in another year, yet the context taken earlier keeps 202411.
    s.setPeriod(QStringLiteral("202501"));
    EXPECT_EQ(u.userId, QStringLiteral("ANNA"));
    EXPECT_EQ(p.editPeriod, QStringLiteral("202411"));
    // "T" exactly: any other text leaves the switch off.
    for (const char* flag : {"t", "Y", "", "TT"}) {
        UserContext other;
        other.auditFlag = QString::fromLatin1(flag);
        other.viewOnly = QString::fromLatin1(flag);
        EXPECT_FALSE(other.writesAudit()) << flag;
        EXPECT_FALSE(other.viewsOnly()) << flag;
    }
}

TEST(SettingsGuard, PutsThePreviousSettingsBackHoweverTheScopeEnds)
{
    SettingsFile outer;
    outer.tempFolder = QStringLiteral("/outer/");
    // Guards nest like the scopes that hold them: the inner one goes first and puts back what was
    // installed when it was made, which here is the outer settings.
    const velto::test::SettingsGuard outerGuard(outer);
    {
        SettingsFile inner;
        inner.tempFolder = QStringLiteral("/inner/");
        const velto::test::SettingsGuard innerGuard(inner);
        EXPECT_EQ(settings().tempFolder, QStringLiteral("/inner/"));
    }
    EXPECT_EQ(settings().tempFolder, QStringLiteral("/outer/"));
    // The throw unwinds the stack and destroys the guard before the handler is entered.
    try {
        SettingsFile thrown;
        thrown.tempFolder = QStringLiteral("/thrown/");
        const velto::test::SettingsGuard g(thrown);
        throw velto::Error(QStringLiteral("stop"));
    } catch (const velto::Error&) {
    }
    EXPECT_EQ(settings().tempFolder, QStringLiteral("/outer/"));
    // An early return, as a failed ASSERT makes.
    [] {
        // The lambda gives the return a function of its own to leave, so the test can go on and
        // look at the settings afterwards.
        SettingsFile early;
        early.tempFolder = QStringLiteral("/early/");
        const velto::test::SettingsGuard g(early);
        return;
    }();
    EXPECT_EQ(settings().tempFolder, QStringLiteral("/outer/"));
}

TEST(CustomerProfile, EmptyCodesMatchNothing)
{
    velto::common::CustomerProfile c;
    // A default profile has empty codes, and an empty code must not switch on a customer's
    // variant.
    EXPECT_FALSE(velto::common::Variants::of(c).standardPasswordRules);
    EXPECT_FALSE(velto::cpf::Variants::of(c).cpfOnAllowanceItems);
    // Codes compare exactly.
    const velto::common::CustomerProfile lower({.customerId = QStringLiteral("stdpwd")});
    EXPECT_FALSE(velto::common::Variants::of(lower).standardPasswordRules);
    // The three arguments are the row's program, parameter and value. For CUSTOMID2 the code is
    // the parameter, and the value is kept beside it.
    c.applyCustomRow(QStringLiteral("CUSTOMID2"), QStringLiteral("STDPWD"), QStringLiteral("x"));
    // GLID works the other way round: the code is the value, and the parameter is dropped.
    c.applyCustomRow(QStringLiteral("GLID"), QStringLiteral("ignored"), QStringLiteral("TURBES2"));
    c.applyCustomRow(QStringLiteral("CUSTOMID1"), QStringLiteral("ZOLBRAK"), QString());
    EXPECT_TRUE(velto::common::Variants::of(c).standardPasswordRules);
    EXPECT_TRUE(velto::common::Variants::of(c).originalHireDate);
    EXPECT_EQ(c, velto::common::CustomerProfile({.customId1 = QStringLiteral("ZOLBRAK"), .customId2 = QStringLiteral("STDPWD"),
                                                 .customId2Value = QStringLiteral("x"), .glId = QStringLiteral("TURBES2")}));
}
