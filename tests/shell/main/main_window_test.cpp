#include "main_fixture.h"

#include "shell/audit/forms/TFormAudit2.h"
#include "shell/logon/forms/TFormLogin.h"
#include "common/session/menu_access.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/users/forms/TFormPass.h"
#include "shell/main/button_gate.h"
#include "shell/main/code_tables.h"
#include "shell/main/employee_record_commands.h"
#include "shell/customer_variants.h"
#include "shell/logon/forms/period_session.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QPointer>
#include <QApplication>
#include <QTimer>
#include <QDialog>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTest>
#include <QTableWidget>

using namespace velto;

namespace {

class MainWindowDb : public test::MainDbTest {
protected:
    std::unique_ptr<shell::TFormMain> openWindow(const common::SettingsFile* settings = nullptr)
    {
        shell::MainWindowContext ctx{session(), db(), prompt_, settings ? *settings : common::settings(), commands_};
        ctx.programFolder = folder_.path();
        ctx.maintenanceUserId = QStringLiteral("ZMAINT");
        auto w = std::make_unique<shell::TFormMain>(ctx);
        w->showSequence();
        return w;
    }
    void setCoParam(const char* column, const QString& value)
    {
        db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET %1 = :V").arg(QLatin1String(column)),
                       {{QStringLiteral("V"), value}});
    }

    shell::CommandTable commands_;
    QTemporaryDir folder_;
};

} // namespace

TEST_P(MainWindowDb, RightsRowHidesProcessPayrollForAnOrdinaryUserOnly)
{
    addRight(QStringLiteral("U1"), QStringLiteral("Processitem"), false, QStringLiteral("Y"), QStringLiteral("Y"));
    addRight(QStringLiteral("MASTER"), QStringLiteral("Processitem"), false, QStringLiteral("Y"), QStringLiteral("Y"));
    addRight(QStringLiteral("U1"), QStringLiteral("LockUnLockPeriod1"), false, QStringLiteral("Y"), QStringLiteral("Y"));
    const std::pair<const char*, bool> cases[] = {{"U1", true}, {"MASTER", false}, {"U2", false}};
    for (const auto& [user, hidden] : cases) {
        session().UserId = QLatin1String(user);
        auto w = openWindow();
        SCOPED_TRACE(user);
        EXPECT_EQ(w->button(QStringLiteral("Processitem"))->isHidden(), hidden);
        EXPECT_EQ(w->menus()[QStringLiteral("Processitem")].visible, !hidden);
        EXPECT_FALSE(w->button(QStringLiteral("Updateitem"))->isHidden());
        // The pay-record lock follows the period lock item.
        EXPECT_EQ(w->menus()[QStringLiteral("LockUnLockPeriod2")].enabled,
                  w->menus()[QStringLiteral("LockUnLockPeriod1")].enabled);
    }
    session().UserId = QStringLiteral("MASTER");
    EXPECT_EQ(session().AuditFlag, QStringLiteral("T"));
}

TEST_P(MainWindowDb, HrOnlyEditionHidesPayrollWhateverTheRights)
{
    session().UserId = QStringLiteral("MASTER");
    QFile ini(folder_.filePath(QStringLiteral("VELTO.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SETTING]\nCUSTOM=HRMODULE01\n");
    ini.close();
    const auto settings = common::SettingsFile::loadFile(ini.fileName(), folder_.path());
    ASSERT_TRUE(settings.hrOnly);
    auto w = openWindow(&settings);
    EXPECT_TRUE(session().HrOnlyMode);
    EXPECT_TRUE(w->button(QStringLiteral("Processitem"))->isHidden());
    for (const char* item : {"CPF1", "BankCodes1", "FormulaSetup2", "CommunityFund1"})
        EXPECT_FALSE(w->menus()[QLatin1String(item)].enabled) << item;
    EXPECT_TRUE(w->button(QStringLiteral("Updateitem"))->isEnabled());
}

TEST_P(MainWindowDb, CompanyParameterShowsOrHidesTheMsoItems)
{
    struct Case {
        const char* oeaIra;
        bool visible;
        const char* returnCaption;
    };
    const Case cases[] = {{"4", false, "CPF-RETURN - (MSO)"},
                          {"", false, "CPF-RETURN - (MSO)"},
                          {"1", true, "CPF-RETURN - (MSO)"},
                          {"3", true, "CPF RETURN - (PMBS)"}};
    for (const Case& c : cases) {
        setCoParam("OEA_IRA", QLatin1String(c.oeaIra));
        auto w = openWindow();
        SCOPED_TRACE(c.oeaIra);
        for (const char* item : {"CPFRETURNMSO", "CPFPALInternetMSO", "CPFLINEMSO"})
            EXPECT_EQ(w->action(QLatin1String(item))->isVisible(), c.visible) << item;
        EXPECT_EQ(w->action(QStringLiteral("CPFRETURNMSO"))->text(), QLatin1String(c.returnCaption));
    }
}

// The MSO checking workbook is one customer's item; the SRS one follows the
// scheme's setting.
TEST_P(MainWindowDb, MsoCheckingItemForItsCustomerOnly)
{
    for (const char* id6 : {"VELQORIN", "VELQ", ""}) {
        SCOPED_TRACE(id6);
        session().customer = common::CustomerProfile({.customId6 = QLatin1String(id6)});
        auto w = openWindow();
        EXPECT_EQ(w->action(QStringLiteral("MSOReport"))->isVisible(), QLatin1String(id6) == QLatin1String("VELQORIN"));
        EXPECT_EQ(w->action(QStringLiteral("MSOReport1"))->isVisible(), QLatin1String(id6) == QLatin1String("VELQ"));
    }
}

TEST_P(MainWindowDb, UnregisteredCommandsAreDisabledWithTheirCaption)
{
    session().UserId = QStringLiteral("MASTER");
    {
        auto w = openWindow();
        QAction* bank = w->action(QStringLiteral("BankCodes1"));
        EXPECT_FALSE(bank->isEnabled());
        EXPECT_EQ(bank->text(), QStringLiteral("Bank Codes"));
        // Module commands have the module host.
        EXPECT_TRUE(w->action(QStringLiteral("DIEM"))->isEnabled());
    }
    int opened = 0;
    commands_.registerCommand(QStringLiteral("BankCodes1"), [&](shell::CommandContext& c) {
        ++opened;
        EXPECT_EQ(c.commandName, QStringLiteral("BankCodes1"));
    });
    auto w = openWindow();
    EXPECT_TRUE(w->action(QStringLiteral("BankCodes1"))->isEnabled());
    w->action(QStringLiteral("BankCodes1"))->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_P(MainWindowDb, ModuleCommandOfAMissingLibraryReportsTheLoadFailure)
{
    auto w = openWindow();
    prompt_.clear();
    w->runCommand(QStringLiteral("DIEM"));
    // The user is told which module is missing by the command's name, never
    // by a library file.
    EXPECT_EQ(prompt_.last(), QStringLiteral("The Diem Allowances Setup module is not installed."));
    w->runCommand(QStringLiteral("HalvorisTransfer"));
    EXPECT_EQ(prompt_.last(), QStringLiteral("The Retro Payment Transfer module is not installed."));
    w->runCommand(QStringLiteral("MailMerge"));
    EXPECT_EQ(prompt_.last(), QStringLiteral("The Mail Merge module is not installed."));
    w->runCommand(QStringLiteral("Thrift"));
    EXPECT_EQ(prompt_.last(), QStringLiteral("The Thrift&Loan Record module is not installed."));
}

// Records the main window's hide and show events, and whether the test
// library had written its block when each came.
class ModuleCallWatch : public QObject {
public:
    explicit ModuleCallWatch(QString out) : out_(std::move(out)) {}
    QStringList events;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        const QString called = QFile::exists(out_) ? QStringLiteral("after") : QStringLiteral("before");
        if (e->type() == QEvent::Hide)
            events << QStringLiteral("hide ") + called;
        else if (e->type() == QEvent::Show)
            events << QStringLiteral("show ") + called;
        return false;
    }

private:
    QString out_;
};

TEST_P(MainWindowDb, ModuleCallHidesTheMainWindowAndShowsItAgain)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("block.txt"));
    qputenv("VELTO_TEST_MODULE_OUT", out.toUtf8());
    session().UserId = QStringLiteral("MASTER");
    shell::MainWindowContext ctx{session(), db(), prompt_, common::settings(), commands_};
    // The test library lies beside the test program.
    ctx.programFolder = QCoreApplication::applicationDirPath();
    shell::TFormMain w(ctx);
    w.showSequence();
    // After the start of the session, which sets them from the settings.
    session().CustomProgram1 = QStringLiteral("KIV8TEST");
    session().HrModuleFile = QStringLiteral("KIV8TEST.DLL");
    w.show();
    ModuleCallWatch watch(out);
    w.installEventFilter(&watch);

    // A dispatched command: called, then the window hidden and shown again.
    w.runCommand(QStringLiteral("CUSTOMPAYSLIP"));
    EXPECT_TRUE(QFile::exists(out)) << prompt_.texts().join('|').toStdString();
    EXPECT_EQ(watch.events, (QStringList{"hide after", "show after"}));
    EXPECT_TRUE(w.isVisible());

    // The HR library: the window is away while the library runs (this one
    // lacks the HR entry, which changes nothing of that).
    QFile::remove(out);
    watch.events.clear();
    QTest::mouseClick(w.button(QStringLiteral("HumanRes")), Qt::LeftButton);
    EXPECT_EQ(watch.events, (QStringList{"hide before", "show before"}))
        << prompt_.texts().join('|').toStdString() << w.button(QStringLiteral("HumanRes"))->isEnabled();
    EXPECT_TRUE(w.isVisible());

    // A library that is not there leaves the window where it is.
    session().HrModuleFile = QStringLiteral("NOSUCHHR.DLL");
    watch.events.clear();
    prompt_.clear();
    QTest::mouseClick(w.button(QStringLiteral("HumanRes")), Qt::LeftButton);
    EXPECT_TRUE(watch.events.isEmpty()) << watch.events.join('|').toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(prompt_.texts().isEmpty());
    w.removeEventFilter(&watch);
    w.close();
    qunsetenv("VELTO_TEST_MODULE_OUT");
}

TEST_P(MainWindowDb, PayRunsPassTheLockGate)
{
    setLock(QStringLiteral("2024"), QStringLiteral("T"), QStringLiteral("202405"));
    int runs = 0;
    commands_.registerCommand(QStringLiteral("Payrecord1"), [&](shell::CommandContext&) { ++runs; });
    commands_.registerCommand(QStringLiteral("ClaimTransfer1"), [&](shell::CommandContext&) { ++runs; });
    auto w = openWindow();
    EXPECT_EQ(w->statusText(5), QStringLiteral("Status: Locked"));
    prompt_.clear();
    w->runCommand(QStringLiteral("Payrecord1"));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(prompt_.texts(), QStringList({"Pay Period is Locked !"}));

    // Claim transfer asks for the link first.
    prompt_.clear();
    w->runCommand(QStringLiteral("ClaimTransfer1"));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(prompt_.last().startsWith(QStringLiteral("Link claims to payroll option is not enabled!")));

    w->chooseMonth(QStringLiteral("period12"));
    EXPECT_EQ(session().EditPeriod, QStringLiteral("202412"));
    EXPECT_EQ(w->statusText(1), QStringLiteral("Period: 202412"));
    EXPECT_EQ(w->statusText(5), QStringLiteral("Status: Unlock"));
    prompt_.clear();
    w->runCommand(QStringLiteral("Payrecord1"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(prompt_.texts(),
              QStringList({"Please check CPF Variance Report before proceeding with GIRO/CPF payment."}));

    session().EditCycle.clear();
    prompt_.clear();
    w->runCommand(QStringLiteral("Payrecord1"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(prompt_.last(), QStringLiteral("Invalid blank payroll cycle!"));
}

TEST_P(MainWindowDb, CyclePopupAndStatusTexts)
{
    auto w = openWindow();
    EXPECT_EQ(w->statusText(0), QStringLiteral("User ID :U1"));
    EXPECT_EQ(w->statusText(2), QStringLiteral("Cycle: End"));
    EXPECT_EQ(w->statusText(4), QStringLiteral("Query: ALL"));
    EXPECT_EQ(w->statusText(6), QStringLiteral("Company:ACME"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ACME"));
    w->chooseCycle(QStringLiteral("MidMth"));
    EXPECT_EQ(session().EditCycle, QStringLiteral("M"));
    EXPECT_EQ(w->statusText(2), QStringLiteral("Cycle: Mid"));
    w->chooseCycle(QStringLiteral("period01"));
    EXPECT_EQ(prompt_.last(), QStringLiteral("Invalid cycle range."));
    EXPECT_EQ(session().EditCycle, QStringLiteral("E"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("EditCycle"))->text(), QStringLiteral("E"));
}

TEST_P(MainWindowDb, ShowWritesTheLoginAuditAndCountsTheUsersEmployees)
{
    addEmployee({QStringLiteral("E1"), QStringLiteral("Ann")}, {QStringLiteral("U1")});
    addEmployee({QStringLiteral("E2"), QStringLiteral("Bob")}, {QStringLiteral("U1")});
    test::UsersDbTest::Emp gone{QStringLiteral("E3"), QStringLiteral("Cy")};
    gone.lastPay = QDate(2023, 12, 31);
    addEmployee(gone, {QStringLiteral("U1")});
    addEmployee({QStringLiteral("E4"), QStringLiteral("Di")}, {QStringLiteral("U2")});
    auto w = openWindow();
    EXPECT_EQ(w->statusText(3), QStringLiteral("Emp Size : 2"));
    EXPECT_EQ(auditOperations(), QStringList({"Login"}));
}

TEST_P(MainWindowDb, SectionSelectionWithAnApostropheAndCancel)
{
    test::UsersDbTest::Emp a{QStringLiteral("E1"), QStringLiteral("Ann")};
    test::UsersDbTest::Emp b{QStringLiteral("E2"), QStringLiteral("Bob")};
    addEmployee(a, {QStringLiteral("U1")});
    addEmployee(b, {QStringLiteral("U1")});
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET SECTION_CODE = CASE WHEN EMP_NO = 'E1' THEN 'S''1' ELSE 'S1' END"));

    common::Session& s = session();
    const QString caption = shell::ApplyCompanySelection(
        s, shell::SelectionKind::Section, shell::SelectionRow{QStringLiteral("S'1"), QStringLiteral("Sect O'Hara")},
        QStringLiteral("ACME"));
    EXPECT_EQ(caption, QStringLiteral("Sect O'Hara [Section Query : On ]"));
    EXPECT_EQ(s.SelectedCompanyCode, QStringLiteral("S'1"));
    EXPECT_EQ(shell::CountEmployees(s, true), 1);

    const QString back = shell::ApplyCompanySelection(s, shell::SelectionKind::Company, std::nullopt, QStringLiteral("ACME"));
    EXPECT_EQ(back, QStringLiteral("ACME"));
    EXPECT_EQ(s.CompanyName, QStringLiteral("ACME"));
    EXPECT_TRUE(s.CompanySelectionFilter.isEmpty());
    EXPECT_TRUE(s.CpfRefFilter.isEmpty());
    EXPECT_TRUE(s.SelectedCompanyCode.isEmpty());
    EXPECT_EQ(shell::CountEmployees(s, true), 2);
}

TEST_P(MainWindowDb, CpfAccountSelectionByCustomerCode)
{
    common::Session& s = session();
    const shell::SelectionRow row{QStringLiteral("AC1"), QStringLiteral("Acme CPF"), QStringLiteral("CF9")};
    s.customer = common::CustomerProfile({.customerId = QStringLiteral("MULTICOMPANY with CPF&BANK")});
    shell::ApplyCompanySelection(s, shell::SelectionKind::CpfAccount, row, QStringLiteral("ACME"));
    EXPECT_TRUE(s.CompanySelectionFilter.isEmpty());
    EXPECT_EQ(s.SelectedCpfNo, QStringLiteral("CF9"));

    s.customer = common::CustomerProfile({.customerId = QStringLiteral("OTHER"), .customId2 = QStringLiteral("CPFREF")});
    shell::ApplyCompanySelection(s, shell::SelectionKind::CpfAccount, row, QStringLiteral("ACME"));
    EXPECT_EQ(s.CompanySelectionFilter.sql, QStringLiteral(" and ASB_AC_NO = :SF_1"));
    EXPECT_EQ(s.CpfRefFilter.sql, QStringLiteral(" and CPF_REF = :SF_1"));
    EXPECT_EQ(s.EmployeeFilter, s.CompanySelectionFilter);
    const shell::Variants v = shell::Variants::of(s.customer);
    EXPECT_EQ(shell::SelectionListType(shell::SelectionKind::Section, v, QStringLiteral("Y")), QStringLiteral("CPF"));
    EXPECT_EQ(shell::SelectionListType(shell::SelectionKind::Section, v, QString()), QStringLiteral("SEC"));
}

TEST(MainWindowGates, ViewOnlyUsersAtTheGatedButtons)
{
    common::Session s;
    s.ViewOnly = QStringLiteral("T");
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"Utitlity", "SUSER", false}, {"Utitlity", "SYSCON", false}, {"Utitlity", "AUDIT", true},
        {"Utitlity", "", true},       {"LeaveSetup", "SUSER", true},  {"HRSetup", "", true},
        {"PayrollSetup", "", false}};
    for (const auto& [button, role, refused] : cases) {
        s.UserRole = QLatin1String(role);
        EXPECT_EQ(shell::ButtonGateMessage(QLatin1String(button), s.userContext()),
                  refused ? QStringLiteral("You have View Data right only !") : QString())
            << button << " " << role;
    }
    s.ViewOnly = QStringLiteral("F");
    EXPECT_TRUE(shell::ButtonGateMessage(QStringLiteral("Utitlity"), s.userContext()).isEmpty());
}

TEST_P(MainWindowDb, ChangePeriodRunsTheProgramsLoginInitialisation)
{
    User u{QStringLiteral("U1"), QStringLiteral("u1-pass12")};
    u.period = QStringLiteral("202405");
    u.cycle = QStringLiteral("E");
    addUser(u);
    session().LogonPassword = QStringLiteral("u1-pass12");
    QStringList calls;
    common::SqlFilter seen;
    shell::MainWindowContext ctx{session(), db(), prompt_, common::settings(), commands_};
    ctx.programFolder = folder_.path();
    ctx.loginInitialisation = [&](common::Session& s, const common::SqlFilter& sql) {
        calls << s.UserId + QLatin1Char('|') + s.EditPeriod;
        seen = sql;
    };
    shell::TFormMain w(ctx);
    w.showSequence();
    QTimer poll;
    // One click per dialog: the logon may turn the event loop while it
    // works, and a second click then would log on again inside the first.
    QPointer<shell::TFormLogin> clicked;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* login = qobject_cast<shell::TFormLogin*>(QApplication::activeModalWidget());
        if (login && login != clicked) {
            clicked = login;
            login->editPeriod()->setText(QStringLiteral("202405"));
            if (auto* ok = login->findChild<QPushButton*>(QStringLiteral("BtnLogin")))
                ok->click();
        }
    });
    poll.start(10);
    w.runCommand(QStringLiteral("ChangePeriod"));
    poll.stop();
    EXPECT_EQ(calls, QStringList{QStringLiteral("U1|202405")}) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.sql.contains(QStringLiteral("FROM EMPLOYEE")));
    EXPECT_TRUE(w.employeeQuerySql().sql.contains(QStringLiteral("FROM EMPLOYEE")));

    // Without a provider the re-login still works and refreshes nothing.
    ctx.loginInitialisation = nullptr;
    shell::TFormMain plain(ctx);
    plain.showSequence();
    poll.start(10);
    plain.runCommand(QStringLiteral("ChangePeriod"));
    EXPECT_EQ(calls.size(), 1);
    EXPECT_TRUE(plain.employeeQuerySql().sql.contains(QStringLiteral("FROM EMPLOYEE")));
}

// The window's own run of a command checks the command's right too: a
// command whose item the rights take away is refused however it is reached
// (here as the employee form's hooks and the pay-record editor's quick menu
// reach it), and nothing of it runs.
TEST_P(MainWindowDb, ACommandRunDirectlyIsRefusedWithoutItsRight)
{
    addRight(QStringLiteral("U1"), QStringLiteral("BankDiskette1"), false, QStringLiteral("Y"), QStringLiteral("Y"));
    int ran = 0;
    commands_.registerCommand(QStringLiteral("BankDiskette1"), [&ran](shell::CommandContext&) { ++ran; });
    const std::pair<const char*, bool> cases[] = {{"U1", true}, {"U2", false}, {"MASTER", false}};
    for (const auto& [user, refused] : cases) {
        SCOPED_TRACE(user);
        session().UserId = QLatin1String(user);
        auto w = openWindow();
        EXPECT_EQ(w->action(QStringLiteral("BankDiskette1"))->isEnabled(), !refused);
        prompt_.clear();
        ran = 0;
        w->runCommand(QStringLiteral("BankDiskette1"));
        EXPECT_EQ(ran, refused ? 0 : 1);
        EXPECT_EQ(prompt_.wasShown(QStringLiteral("Sorry, Access Denied!")), refused) << prompt_.texts().join('|').toStdString();
    }
}

VELTO_DB_TEST_SUITE(MainWindowDb);

namespace {
class CodeTableDb : public MainWindowDb {};
} // namespace

TEST_P(CodeTableDb, MaintenanceByCategoryTitleAndRightsKey)
{
    addRight(QStringLiteral("U1"), QStringLiteral("OthersCodeTable1"), true, QStringLiteral("N"), QStringLiteral("Y"));
    addRight(QStringLiteral("U1"), QStringLiteral("LeaveCode1"), true, QStringLiteral("Y"), QStringLiteral("Y"));
    struct Case {
        const char* item;
        const char* category;
        const char* caption;
        bool live;
        bool reopen;
    };
    const Case cases[] = {
        {"Branch1", "BRH", "Branch Code Maintenance", false, true},
        {"GenderTitle1", "SEX", "Gender Title Code Maintenance", false, true},
        {"SexTitle", "SEX", "Sex Title Table Code Maintenance", false, true},
        {"LeaveCode1", "LEA", "Leave Code Maintenance", true, false},
        {"IBGCodeSetup1", "BIC", "Bank BIC Code Setup Code Maintenance", true, false},   // no BankCodes1 row
        {"CodeSetup1", "HR", "HR Code Setup Code Maintenance", false, false},
        {"InternalOrderSetup1", "IOC", "Internal Order Setup Code Maintenance", false, false},
    };
    for (const Case& c : cases) {
        const auto r = shell::CodeMaintenanceFor(QLatin1String(c.item), session().database(), session().userContext(), QString());
        ASSERT_TRUE(r) << c.item;
        EXPECT_EQ(r->category, QLatin1String(c.category)) << c.item;
        EXPECT_EQ(r->caption, QLatin1String(c.caption)) << c.item;
        EXPECT_EQ(r->live, c.live) << c.item;
        EXPECT_EQ(r->reopenMenu, c.reopen) << c.item;
    }
    const std::tuple<const char*, const char*, const char*> maps[] = {
        {"QH", "CA2", "CA8"}, {"DERVO", "MAP", "DP1"}, {"", "CA2", "CA8"}};
    for (const auto& [mapping, one, two] : maps) {
        EXPECT_EQ(shell::CodeMaintenanceFor(QStringLiteral("MapCode1"), session().database(), session().userContext(), QLatin1String(mapping))->category,
                  QLatin1String(one));
        EXPECT_EQ(shell::CodeMaintenanceFor(QStringLiteral("MapCode2"), session().database(), session().userContext(), QLatin1String(mapping))->category,
                  QLatin1String(two));
    }
    EXPECT_TRUE(shell::MapCodesShown(QStringLiteral("QH")));
    EXPECT_FALSE(shell::MapCodesShown(QStringLiteral("XX")));
    EXPECT_FALSE(shell::CodeMaintenanceFor(QStringLiteral("WorkCode1"), session().database(), session().userContext(), QString()));
    EXPECT_EQ(shell::CodeListingCategory(QStringLiteral("salutation1")), QStringLiteral("SEX"));
    EXPECT_EQ(shell::CodeListingCategory(QStringLiteral("HolidayList1")), QStringLiteral("PRV"));
    EXPECT_EQ(shell::CodeListingCategory(QStringLiteral("Branch1")), QString());
}

TEST_P(CodeTableDb, WindowHandsTheRequestToTheRegisteredCodeForm)
{
    QVariantMap seen;
    QString reportKey;
    commands_.registerCommand(QStringLiteral("TFormCode"), [&](shell::CommandContext& c) { seen = c.args; });
    commands_.registerCommand(QStringLiteral("TRptParamCode"), [&](shell::CommandContext& c) {
        seen = c.args;
        reportKey = c.session.ReportKey;
    });
    auto w = openWindow();
    ASSERT_TRUE(w->action(QStringLiteral("Department1"))->isEnabled());
    w->action(QStringLiteral("Department1"))->trigger();
    EXPECT_EQ(seen.value("category").toString(), QStringLiteral("DEP"));
    EXPECT_EQ(seen.value("title").toString(), QStringLiteral("Department Code Maintenance"));
    EXPECT_TRUE(seen.value("live").toBool());
    w->runCommand(QStringLiteral("DepartmentalList"));
    EXPECT_EQ(seen.value("category").toString(), QStringLiteral("DEP"));
    EXPECT_EQ(reportKey, QStringLiteral("PrintCodeTable"));
}

TEST_P(CodeTableDb, CodeItemsWaitForTheCodeForm)
{
    auto w = openWindow();
    EXPECT_FALSE(w->action(QStringLiteral("Department1"))->isEnabled());
    EXPECT_EQ(w->action(QStringLiteral("Department1"))->text(), QStringLiteral("Department"));
    EXPECT_FALSE(w->action(QStringLiteral("BranchList"))->isEnabled());
}

VELTO_DB_TEST_SUITE(CodeTableDb);

namespace {
class UserPasswordCommandDb : public MainWindowDb {
protected:
    void SetUp() override
    {
        MainWindowDb::SetUp();
        createTables({"PASSDEF", "PASSDEF2", "PASSWORK", "PQUERYHD", "E_SETUP0", "USERAUDIT_RPT"});
    }

    // Closes every modal dialog as it opens and records its object name.
    QStringList closeDialogsOf(const std::function<void()>& run)
    {
        QStringList seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen << d->objectName();
                d->reject();
            }
        });
        poll.start(10);
        run();
        return seen;
    }
};
} // namespace

TEST_P(UserPasswordCommandDb, OrdinaryUsersPassTheMasterPasswordFirst)
{
    auto w = openWindow();
    EXPECT_EQ(closeDialogsOf([&] { w->runCommand(QStringLiteral("Password1")); }), QStringList({"TFormPassword"}))
        << prompt_.texts().join(" / ").toStdString();
    EXPECT_FALSE(auditOperations().contains(QStringLiteral("Access Password")));

    session().UserRole = QStringLiteral("SUSER");
    const QStringList seen = closeDialogsOf([&] { w->runCommand(QStringLiteral("Password1")); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_NE(seen.front(), QStringLiteral("TFormPassword"));
}

TEST_P(UserPasswordCommandDb, TransferButtonOpensTheTransferScreenOverTheInstallation)
{
    session().UserRole = QStringLiteral("SUSER");
    QTemporaryDir data;
    QFile ini(folder_.filePath(QStringLiteral("VELTO.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[PATH]\nDIR=%1/\n").arg(data.path()).toUtf8());
    ini.close();
    const auto settings = common::SettingsFile::loadFile(ini.fileName(), folder_.path());
    auto w = openWindow(&settings);
    bool transferred = false;
    QStringList targets, seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto* pass = qobject_cast<shell::TFormPass*>(d);
        if (pass && !transferred && pass->openTransfer) {
            transferred = true;
            // A timer does not fire again while its own handler runs: the
            // transfer screen is closed by a second one.
            QTimer inner;
            QObject::connect(&inner, &QTimer::timeout, [&] {
                auto* t = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!t || t == pass)
                    return;
                seen << t->objectName();
                if (auto* box = t->findChild<QComboBox*>(QStringLiteral("ComboTargetCompany")))
                    for (int i = 0; i < box->count(); ++i)
                        targets << box->itemText(i);
                t->reject();
            });
            inner.start(10);
            pass->openTransfer(QStringLiteral("U1"));
            return;
        }
        seen << d->objectName();
        if (auto* box = d->findChild<QComboBox*>(QStringLiteral("ComboTargetCompany")))
            for (int i = 0; i < box->count(); ++i)
                targets << box->itemText(i);
        d->reject();
    });
    poll.start(10);
    w->runCommand(QStringLiteral("Password1"));
    poll.stop();
    EXPECT_TRUE(transferred);
    EXPECT_TRUE(seen.contains(QStringLiteral("frmTransferPass"))) << seen.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(targets.isEmpty());   // no company in the data folder yet
    // The company list was read from the settings' data folder.
    EXPECT_TRUE(QFileInfo::exists(data.filePath(QStringLiteral("MCOMPANY.db"))));
}

VELTO_DB_TEST_SUITE(UserPasswordCommandDb);

namespace {
// The audit trail screen opened from its menu item, with the installation's
// purge word enciphered in the settings file.
class AuditTrailCommandDb : public MainWindowDb {};

struct AuditPurgeCodeCase {
    const char* purgeWord;   // empty: the settings file has none
    bool typeTodaysCode;     // else yesterday's
    bool clearShown;
};
} // namespace

TEST_P(AuditTrailCommandDb, MenuItemOpensTheScreenWhosePurgeTakesTheDaysCode)
{
    const AuditPurgeCodeCase cases[] = {{"harbour", true, true}, {"harbour", false, false}, {"", true, false}};
    const QDate today = QDate::currentDate();
    // By a user that the screen's preset user range (the users' first and
    // last id) takes in.
    const QString user = db::Query::scalar(db(), "SELECT MIN(ID) FROM PASS").asString();
    db::Query::run(db(), "INSERT INTO AUDITDET (USERID, [DATE], [TIME], EMPCODE, OPERATION) VALUES (:U, :D, :T, 'E1', 'Modify Employee')",
                   {{"U", user}, {"D", today}, {"T", QTime(9, 0)}});
    for (const AuditPurgeCodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.purgeWord) + (c.typeTodaysCode ? " today" : " yesterday"));
        QFile ini(folder_.filePath(QStringLiteral("VELTO.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString key = QStringLiteral("K7Q2XZP");
        QString text = QStringLiteral("[SECURITY]\nCIPHERKEY=%1\n").arg(key);
        if (*c.purgeWord)
            text += QStringLiteral("AUDIT_PURGE_WORD=%1\n").arg(common::DesEncipherHex(QLatin1String(c.purgeWord), key));
        ini.write(text.toUtf8());
        ini.close();
        const auto settings = common::SettingsFile::loadFile(ini.fileName(), folder_.path());
        auto w = openWindow(&settings);
        prompt_.answerText(shell::ActionAuditTrail::purgeCode(c.typeTodaysCode ? today : today.addDays(-1), "harbour"));

        QStringList operations;
        bool clearShown = false;
        bool opened = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<shell::TFormAudit2*>(QApplication::activeModalWidget());
            if (!d)
                return;
            opened = true;
            auto* grid = d->findChild<QTableWidget*>(QStringLiteral("GridAudit"));
            for (int r = 0; grid && r < grid->rowCount(); ++r)
                operations << grid->item(r, 4)->text();
            QTest::keyClick(d, Qt::Key_F10);
            clearShown = !d->findChild<QPushButton*>(QStringLiteral("BtnClearAudit"))->isHidden();
            d->reject();
        });
        poll.start(10);
        w->runCommand(QStringLiteral("AuditTrailReport1"));
        poll.stop();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(operations.contains(QStringLiteral("Modify Employee"))) << operations.join(" / ").toStdString();
        EXPECT_EQ(clearShown, c.clearShown);
        EXPECT_EQ(prompt_.pendingAnswers(), 0);
        while (prompt_.pendingAnswers() > 0)   // the code was never asked for: drop it for the next case
            prompt_.askText({}, {}, {}, true);
    }
}

VELTO_DB_TEST_SUITE(AuditTrailCommandDb);

// A form command from its spec: the read right of its key, the audit line
// before the form is made, the form released when the command returns.
TEST_P(UserPasswordCommandDb, FormCommandChecksItsRightAuditsAndReleasesTheForm)
{
    addRight(QStringLiteral("U1"), QStringLiteral("BankCodes1"), true, QStringLiteral("N"), QStringLiteral("Y"));
    QPointer<QDialog> made;
    std::pair<bool, bool> rights{true, true};
    shell::CommandSpec spec;
    spec.menuKey = QStringLiteral("BankCodes1");
    spec.auditText = QStringLiteral("Bank Log in");
    spec.auditBefore = true;
    spec.factory = [&](shell::CommandContext& c) {
        auto d = std::make_unique<QDialog>(c.window);
        d->setObjectName(QStringLiteral("TFormPayBank"));
        made = d.get();
        rights = {common::CheckMenuAccess(c.session.database(), c.session.userContext(), false, QString(), spec.menuKey, QStringLiteral("W")),
                  common::CheckMenuAccess(c.session.database(), c.session.userContext(), false, QString(), spec.menuKey, QStringLiteral("D"))};
        d->exec();
    };
    commands_.add(spec);
    auto w = openWindow();
    const QStringList shown = closeDialogsOf([&] { w->runCommand(QStringLiteral("BankCodes1")); });
    EXPECT_EQ(shown, QStringList({"TFormPayBank"}));
    EXPECT_EQ(rights, std::make_pair(false, true));
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(auditOperations(), QStringList({"Login", "Bank Log in"}));
}

TEST_P(MainWindowDb, EmployeeRecordCommandsHandPagesAndModes)
{
    addRight(QStringLiteral("U1"), QStringLiteral("EmployeeBankDetails1"), false, QStringLiteral("Y"), QStringLiteral("Y"));
    addRight(QStringLiteral("U1"), QStringLiteral("EmpsMisc"), true, QStringLiteral("Y"), QStringLiteral("Y"));
    QList<QVariantMap> calls;
    shell::TFormMain* window = nullptr;
    commands_.registerCommand(QStringLiteral("TFormEmployee"), [&](shell::CommandContext& c) {
        calls << c.args;
        // A second Employee Record while the form is open does nothing.
        if (c.args.value("pageMode").toInt() == 1)
            window->runCommand(QStringLiteral("Employee1"));
    });
    auto w = openWindow();
    window = w.get();
    ASSERT_TRUE(w->action(QStringLiteral("Employee1"))->isEnabled());
    w->runCommand(QStringLiteral("Employee1"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].value("hiddenPages").toStringList(), QStringList({"TabSheet3"}));
    EXPECT_EQ(calls[0].value("shownPages").toStringList(), QStringList({"TabSheet10"}));

    w->runCommand(QStringLiteral("EmployeeBankDetails1"));
    w->runCommand(QStringLiteral("EmpTransfer"));
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1].value("pageMode").toInt(), 3);
    EXPECT_EQ(calls[2].value("pageMode").toInt(), 13);
    EXPECT_EQ(auditOperations(), QStringList({"Login", "Update employee Log in", "Update Employee Bank Log in",
                                              "Update Employee Transfer Log in"}));
    // The whole record can be opened again once closed.
    w->runCommand(QStringLiteral("Employee1"));
    EXPECT_EQ(calls.size(), 4);
}

TEST_P(MainWindowDb, EmployeeRecordWithoutRightsRowsKeepsTheDesign)
{
    const auto r = shell::EmployeeRecordCommand(db(), QStringLiteral("Employee1"), QStringLiteral("U9"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->pageMode, 1);
    EXPECT_TRUE(r->hiddenPages.isEmpty());
    EXPECT_TRUE(r->shownPages.isEmpty());
    EXPECT_EQ(shell::EmployeeRecordCommand(db(), QStringLiteral("EmployeeEWD"), QStringLiteral("U9"))->pageMode, 14);
    EXPECT_FALSE(shell::EmployeeRecordCommand(db(), QStringLiteral("EmployeeDocument1"), QStringLiteral("U9")));
}

TEST(MainMenuModel, EveryCommandIsOneItemAndTheCodeTablesAreSubmenus)
{
    const shell::MenuModel m = shell::BuildMainMenuModel();
    QStringList names;
    for (const shell::MenuEntry& e : m.entries()) {
        EXPECT_FALSE(names.contains(e.name)) << e.name.toStdString();
        names << e.name;
    }
    // Items that both a setup menu and the code tables know stay in the
    // setup menu, once.
    EXPECT_EQ(m[QStringLiteral("LeaveCode1")].menu, QStringLiteral("PopupMenuLeaveSetup"));
    EXPECT_EQ(m[QStringLiteral("CodeSetup1")].menu, QStringLiteral("PopupMenuHRSetup"));
    EXPECT_EQ(m[QStringLiteral("OthersCodeTable1")].submenu, QStringLiteral("PopupMenuOthCode"));
    EXPECT_EQ(m[QStringLiteral("CodeTable")].menu, QStringLiteral("PopupMenu5"));
    EXPECT_EQ(m[QStringLiteral("CodeTable")].submenu, QStringLiteral("CodeTable2"));
    EXPECT_GE(m.menuItems(QStringLiteral("PopupMenuOthCode")).size(), 50u);
    EXPECT_EQ(m[QStringLiteral("Department1")].menu, QStringLiteral("PopupMenuOthCode"));
    EXPECT_EQ(m[QStringLiteral("DepartmentalList")].menu, QStringLiteral("CodeTable2"));

    const std::pair<const char*, const char*> captions[] = {
        {"&Custom Report", "Custom Report"}, {"Thrift&&Loan Record", "Thrift&Loan Record"},
        {"Long Service Award ", "Long Service Award"}, {"Employee Confirm && Termination", "Employee Confirm & Termination"},
        {"", ""}, {"&", ""}};
    for (const auto& [caption, plain] : captions)
        EXPECT_EQ(shell::PlainCaption(QString::fromUtf8(caption)), QString::fromUtf8(plain)) << caption;
}
