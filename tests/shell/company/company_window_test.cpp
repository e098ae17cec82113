// The company window offscreen, through its widgets.
#include "company_fixture.h"

#include "shell/company/forms/TFormCompany.h"
#include "shell/logon/forms/TFormLogin.h"
#include "shell/users/forms/TFormNewPassword.h"
#include "shell/users/password_store.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Works each dialog of type T that shows while it lives: act is called
// with the visible dialog (once per check, so an act that leaves it open
// is called again) and the number of calls so far.
template <class T>
class DialogScript {
public:
    explicit DialogScript(std::function<void(T*, int)> act) : act_(std::move(act))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (busy_)
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                    busy_ = true;
                    act_(d, calls++);
                    busy_ = false;
                    return;
                }
        });
        timer_.start(10);
    }
    int calls = 0;

private:
    QTimer timer_;
    std::function<void(T*, int)> act_;
    bool busy_ = false;
};

// Types the two boxes of the new-password dialog and presses a button.
void typeNewPassword(shell::TFormNewPassword* d, const QString& password, const QString& confirm,
                     const char* button = "BtnOK")
{
    d->newPasswordEdit()->setText(password);
    d->confirmPasswordEdit()->setText(confirm);
    QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

// Types user and password into the login dialog and presses "&Login".
void typeLogin(shell::TFormLogin* d, const QString& password, const QString& period)
{
    d->editUser()->setText(QStringLiteral("MASTER"));
    d->editPwd()->setText(password);
    d->editPeriod()->setText(period);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnLogin")), Qt::LeftButton);
}

class CompanyWindowTest : public CompanyDbTest {
protected:
    std::unique_ptr<shell::TFormCompany> makeWindow(ui::Prompt& prompt)
    {
        shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
        auto w = std::make_unique<shell::TFormCompany>(common::settings(), dir_.path(), services, prompt);
        list_.reset();   // the window keeps its own list
        return w;
    }

    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        auto* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }

    // Creates a company through New, the code box, the name cell, Save and
    // the master password typed twice (when the window asks for it).
    void createThroughWindow(shell::TFormCompany& w, const QString& code, const QString& name,
                             const QString& masterPassword = QStringLiteral("master-pw"))
    {
        DialogScript<shell::TFormNewPassword> password(
            [&](shell::TFormNewPassword* d, int) { typeNewPassword(d, masterPassword, masterPassword); });
        click(&w, "BtnNew");
        auto* grid = child<QTableWidget>(&w, "GridCompany");
        auto* edit = child<QLineEdit>(&w, "EditCode");
        EXPECT_FALSE(edit->isReadOnly());
        QTest::keyClicks(edit, code);
        grid->item(grid->rowCount() - 1, 1)->setText(name);
        click(&w, "BtnSave");
        usedCodes_ << code.toUpper();
    }

    // The "Staff No" cell of a listed company.
    static QString staffCell(shell::TFormCompany& w, const QString& code)
    {
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("GridCompany"));
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == code)
                return grid->item(r, 2)->text();
        return QStringLiteral("(not listed)");
    }
};

TEST_P(CompanyWindowTest, NewSaveLogonThroughTheLoginDialogAndExit)
{
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    w->show();
    ASSERT_TRUE(w->listConnected());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("VELTO Payroll/Human Resource Ver 9.9 ")));
    EXPECT_FALSE(child<QPushButton>(w.get(), "BtnSave")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(w.get(), "EditCode")->isReadOnly());
    EXPECT_EQ(child<QLabel>(w.get(), "TotalCompany")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(w.get(), "ServerInfo")->text(),
              isPg() ? QStringLiteral("Remote Server  PostgreSQL Free Table Port [UDP]")
                     : QStringLiteral("Local Server  SQLite Free Table Port [UDP]"));

    // Lower-case typing gives an upper-case code; New, Delete and
    // Diagnostic wait while the row is new.
    click(w.get(), "BtnNew");
    EXPECT_TRUE(child<QPushButton>(w.get(), "BtnSave")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w.get(), "BtnNew")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w.get(), "BtnDelete")->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->inserting());
    EXPECT_EQ(child<QTableWidget>(w.get(), "GridCompany")->rowCount(), 0);

    createThroughWindow(*w, QStringLiteral("acme"), QStringLiteral("ACME PTE LTD"));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Create Company completed ! ")});
    EXPECT_EQ(w->selectedCode(), QStringLiteral("ACME"));
    EXPECT_EQ(child<QLabel>(w.get(), "TotalCompany")->text(), QStringLiteral("1"));
    EXPECT_FALSE(child<QPushButton>(w.get(), "BtnSave")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(w.get(), "EditCode")->isReadOnly());
    {
        auto company = shell::OpenCompanyDatabase(w->location(), QStringLiteral("ACME"));
        shell::StoreMasterPassword(*company, QStringLiteral("master-pw"), shell::PasswordHasher());
    }

    prompt.clear();
    createThroughWindow(*w, QStringLiteral("ACME"), QStringLiteral("AGAIN"));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Company already exist !")});
    // Any refusal but a blank entry ends the insert.
    EXPECT_FALSE(w->inserting());
    EXPECT_EQ(child<QTableWidget>(w.get(), "GridCompany")->rowCount(), 1);

    // The login dialog, typed into once it shows: MASTER for the month.
    const QString year = QString::number(QDate::currentDate().year());
    bool typed = false;
    const auto typeLogin = [&](const QString& month) {
        typed = false;
        QTimer::singleShot(0, [&, month] {
            std::function<void()> poll;
            poll = [&, poll, month]() mutable {
                auto* d = w->findChild<shell::TFormLogin*>();
                if (!d || !d->isVisible()) {
                    QTimer::singleShot(10, poll);
                    return;
                }
                typed = true;
                d->editUser()->setText(QStringLiteral("MASTER"));
                d->editPwd()->setText(QStringLiteral("master-pw"));
                d->editPeriod()->setText(year + month);
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnLogin")), Qt::LeftButton);
            };
            poll();
        });
    };
    typeLogin(QStringLiteral("02"));
    prompt.clear();
    click(w.get(), "BtnLogon");
    EXPECT_TRUE(typed);
    ASSERT_NE(w->lastLogon(), nullptr);
    ASSERT_NE(w->lastLogon()->session(), nullptr);
    EXPECT_EQ(w->lastLogon()->session()->UserId, QStringLiteral("MASTER"));
    EXPECT_EQ(w->lastLogon()->session()->EditPeriod, year + QLatin1String("02"));
    EXPECT_EQ(w->companyList()->find(QStringLiteral("ACME"))->accessNo, 0);
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("Error")) || prompt.anyContains(QStringLiteral("SQL")))
        << prompt.texts().join(QLatin1Char('|')).toStdString();

    // Enter on the chosen company logs on as the button does.
    typeLogin(QStringLiteral("03"));
    QTest::keyClick(child<QTableWidget>(w.get(), "GridCompany"), Qt::Key_Return);
    EXPECT_TRUE(typed);
    ASSERT_NE(w->lastLogon(), nullptr);
    EXPECT_EQ(w->lastLogon()->session()->EditPeriod, year + QLatin1String("03"));

    // After a logon Exit reminds of the backup; No closes.
    prompt.clear();
    prompt.answerNo(QStringLiteral("Do you wish backup your database now !"));
    click(w.get(), "BtnExit");
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    EXPECT_FALSE(w->isVisible());
}

TEST_P(CompanyWindowTest, ExitRemindsOfABackupFrom28Days)
{
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    w->show();
    // Without a logon nothing is asked.
    click(w.get(), "BtnExit");
    EXPECT_TRUE(prompt.texts().isEmpty());

    createThroughWindow(*w, QStringLiteral("ACME"), QStringLiteral("ACME"));
    {
        auto company = shell::OpenCompanyDatabase(w->location(), QStringLiteral("ACME"));
        shell::StoreMasterPassword(*company, QStringLiteral("master-pw"), shell::PasswordHasher());
    }
    const QString year = QString::number(QDate::currentDate().year());
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), year + QLatin1String("01"));
    w->setLoginRunner(&login);

    struct Case {
        int daysAgo;
        bool asks;
    };
    for (const Case c : {Case{27, false}, Case{28, true}, Case{400, true}}) {
        SCOPED_TRACE(c.daysAgo);
        w->show();
        click(w.get(), "BtnLogon");
        ASSERT_EQ(login.runs > 0, true);
        const QDate backup = QDate::currentDate().addDays(-c.daysAgo);
        w->companyList()->setBackupDate(QStringLiteral("ACME"), backup);
        prompt.clear();
        if (c.asks)
            prompt.answerNo(QStringLiteral("You have not backup your database since ") +
                            backup.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(", Do you wish to backup now !"));
        click(w.get(), "BtnExit");
        EXPECT_EQ(prompt.texts().size(), c.asks ? 1 : 0);
        EXPECT_EQ(prompt.pendingAnswers(), 0);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_P(CompanyWindowTest, PageKeysMoveAndSearchFindsByCode)
{
    ui::ScriptedPrompt prompt;
    {
        shell::CompanyList list(location_);
        for (const char* c : {"AAA", "BBB", "CCC"})
            list.insert(QLatin1String(c), QLatin1String(c));
    }
    auto w = makeWindow(prompt);
    w->show();
    EXPECT_EQ(w->selectedCode(), QStringLiteral("AAA"));
    auto* grid = child<QTableWidget>(w.get(), "GridCompany");
    QTest::keyClick(grid, Qt::Key_PageDown);
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(w->selectedCode(), QStringLiteral("CCC"));
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(w->selectedCode(), QStringLiteral("CCC"));
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(w->selectedCode(), QStringLiteral("BBB"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "EditCode")->text(), QStringLiteral("BBB"));
    QTest::keyClicks(child<QLineEdit>(w.get(), "EditSearch"), QStringLiteral("a"));
    EXPECT_EQ(w->selectedCode(), QStringLiteral("AAA"));
    EXPECT_FALSE(child<QLineEdit>(w.get(), "DiagnosticLine")->isVisible());
    QTest::keyClick(grid, Qt::Key_F10);
    EXPECT_TRUE(child<QLineEdit>(w.get(), "DiagnosticLine")->isVisible());
}

TEST_P(CompanyWindowTest, F10OnTheListSetsTheMinorVersionBackTo14)
{
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    w->show();
    createThroughWindow(*w, QStringLiteral("ACME"), QStringLiteral("ACME"));
    const auto minorVersion = [&] {
        auto company = shell::OpenCompanyDatabase(w->location(), QStringLiteral("ACME"));
        return db::Query::scalar(*company, QStringLiteral("SELECT MINOR_VERSION FROM PAYPARA")).asMoney();
    };
    EXPECT_NE(minorVersion(), Money::fromUnits(14));

    prompt.clear();
    QTest::keyClick(child<QTableWidget>(w.get(), "GridCompany"), Qt::Key_F10);
    EXPECT_TRUE(child<QLineEdit>(w.get(), "DiagnosticLine")->isVisible());
    ASSERT_GE(prompt.texts().size(), 2);
    EXPECT_EQ(prompt.texts().first(), QStringLiteral("Tablename PAYPARA ok "));
    EXPECT_EQ(prompt.last(), QStringLiteral("Update database activated. Press any key to continue."));
    EXPECT_EQ(minorVersion(), Money::fromUnits(14));

    // F10 on the window alone only shows the status line.
    prompt.clear();
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(CompanyWindowTest, MaintenanceScreenLeftWithoutBackupChangesNothing)
{
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    w->show();
    createThroughWindow(*w, QStringLiteral("ACME"), QStringLiteral("ACME"));
    ASSERT_TRUE(child<QPushButton>(w.get(), "BtnDiagnostic")->isEnabled());
    prompt.clear();
    bool shown = false;
    std::function<void()> poll = [&] {
        QDialog* d = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits("velto::dbupgrade::TFormDataMaintenance"))
                d = qobject_cast<QDialog*>(top);
        if (!d) {
            QTimer::singleShot(10, poll);
            return;
        }
        shown = true;
        d->reject();
    };
    QTimer::singleShot(0, poll);
    click(w.get(), "BtnDiagnostic");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->companyList()->find(QStringLiteral("ACME"))->backupDate.isValid());
    EXPECT_EQ(w->selectedCode(), QStringLiteral("ACME"));
}

TEST_P(CompanyWindowTest, CreatedWithATypedMasterPasswordLogsOnWithItAndRefusesAnEmptyOne)
{
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    w->show();
    auto* grid = child<QTableWidget>(w.get(), "GridCompany");
    click(w.get(), "BtnNew");
    QTest::keyClicks(child<QLineEdit>(w.get(), "EditCode"), QStringLiteral("ACME"));
    grid->item(0, 1)->setText(QStringLiteral("ACME PTE LTD"));
    usedCodes_ << QStringLiteral("ACME");

    // Closing the password dialog makes nothing; the new row stays.
    {
        DialogScript<shell::TFormNewPassword> close(
            [](shell::TFormNewPassword* d, int) { typeNewPassword(d, QString(), QString(), "BtnClose"); });
        click(w.get(), "BtnSave");
        EXPECT_EQ(close.calls, 1);
    }
    EXPECT_TRUE(w->inserting());
    EXPECT_FALSE(w->companyList()->find(QStringLiteral("ACME")));
    EXPECT_FALSE(shell::CompanyDatabaseExists(w->location(), QStringLiteral("ACME")));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();

    // The password rules of the logon, then the password typed twice alike.
    {
        DialogScript<shell::TFormNewPassword> typed([](shell::TFormNewPassword* d, int call) {
            if (call == 0)
                typeNewPassword(d, QStringLiteral("short"), QStringLiteral("short"));
            else if (call == 1)
                typeNewPassword(d, QStringLiteral("acme-pw-1"), QStringLiteral("acme-pw-2"));
            else
                typeNewPassword(d, QStringLiteral("acme-pw-1"), QStringLiteral("acme-pw-1"));
        });
        click(w.get(), "BtnSave");
        EXPECT_EQ(typed.calls, 3);
    }
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("Please input Password with Minimum 6 digits!"),
                                           QStringLiteral("Password mismatch, please re-enter "),
                                           QStringLiteral("Create Company completed ! ")}));
    EXPECT_FALSE(w->inserting());
    {
        // Kept as a hash in every year's row, never as typed.
        auto company = shell::OpenCompanyDatabase(w->location(), QStringLiteral("ACME"));
        db::Query q(*company, QStringLiteral("SELECT MASTER FROM PAYPARA1"));
        int rows = 0;
        for (q.open(); !q.eof(); q.next(), ++rows) {
            EXPECT_TRUE(shell::IsHashedPassword(q.text(QStringLiteral("MASTER"))));
            EXPECT_TRUE(shell::VerifyStoredPassword(q.text(QStringLiteral("MASTER")), QStringLiteral("acme-pw-1"), {}));
        }
        EXPECT_GE(rows, 1);
    }

    // An empty password is refused at each of the three tries; the typed
    // one logs on, and no printer notice comes with the logon.
    const QString period = QString::number(QDate::currentDate().year()) + QLatin1String("02");
    {
        prompt.clear();
        DialogScript<shell::TFormLogin> empty(
            [&](shell::TFormLogin* d, int) { typeLogin(d, QString(), period); });
        click(w.get(), "BtnLogon");
        EXPECT_EQ(empty.calls, 3);
    }
    ASSERT_NE(w->lastLogon(), nullptr);
    ASSERT_NE(w->lastLogon()->session(), nullptr);
    EXPECT_TRUE(w->lastLogon()->session()->UserId.isEmpty());
    EXPECT_EQ(prompt.texts().count(QStringLiteral("Invalid Password !")), 3)
        << prompt.texts().join(QLatin1Char('|')).toStdString();
    {
        prompt.clear();
        DialogScript<shell::TFormLogin> good(
            [&](shell::TFormLogin* d, int) { typeLogin(d, QStringLiteral("acme-pw-1"), period); });
        click(w.get(), "BtnLogon");
        EXPECT_EQ(good.calls, 1);
    }
    ASSERT_NE(w->lastLogon()->session(), nullptr);
    EXPECT_EQ(w->lastLogon()->session()->UserId, QStringLiteral("MASTER"));
    EXPECT_EQ(w->lastLogon()->session()->EditPeriod, period);
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("printer"))) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("LOGOHR"))) << prompt.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(CompanyWindowTest, ACompanyWithoutMasterPasswordHasItSetAtTheFirstLogonOfMaster)
{
    // Made before creation asked for a master password.
    {
        ui::ScriptedPrompt quiet;
        auto ctx = creation(quiet);
        shell::CreateCompany(ctx, QStringLiteral("OLDCO"), QStringLiteral("OLD CO"));
        usedCodes_ << QStringLiteral("OLDCO");
    }
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    w->show();
    ASSERT_TRUE(w->selectCode(QStringLiteral("OLDCO")));
    const QString period = QString::number(QDate::currentDate().year()) + QLatin1String("03");
    {
        DialogScript<shell::TFormNewPassword> set([](shell::TFormNewPassword* d, int call) {
            if (call == 0)
                typeNewPassword(d, QStringLiteral("first-pw1"), QStringLiteral("first-pw2"));
            else
                typeNewPassword(d, QStringLiteral("first-pw1"), QStringLiteral("first-pw1"));
        });
        DialogScript<shell::TFormLogin> login([&](shell::TFormLogin* d, int) { typeLogin(d, QString(), period); });
        click(w.get(), "BtnLogon");
        EXPECT_EQ(set.calls, 2);
        EXPECT_EQ(login.calls, 1);
    }
    ASSERT_NE(w->lastLogon()->session(), nullptr);
    EXPECT_EQ(w->lastLogon()->session()->UserId, QStringLiteral("MASTER"));
    EXPECT_TRUE(prompt.anyContains(QStringLiteral("Password mismatch, please re-enter ")));
    {
        auto company = shell::OpenCompanyDatabase(w->location(), QStringLiteral("OLDCO"));
        EXPECT_TRUE(shell::MatchesMasterPassword(*company, QStringLiteral("first-pw1"), {}));
        // Once set, it is never set again without the old one.
        EXPECT_THROW(shell::SetFirstMasterPassword(*company, QStringLiteral("other-pw1"), QStringLiteral("other-pw1"), shell::PasswordHasher()),
                     InputError);
        EXPECT_TRUE(shell::MatchesMasterPassword(*company, QStringLiteral("first-pw1"), {}));
    }

    // The next logon with an empty password is refused.
    prompt.clear();
    {
        DialogScript<shell::TFormNewPassword> never([](shell::TFormNewPassword* d, int) { d->reject(); });
        DialogScript<shell::TFormLogin> empty([&](shell::TFormLogin* d, int) { typeLogin(d, QString(), period); });
        click(w.get(), "BtnLogon");
        EXPECT_EQ(never.calls, 0);
        EXPECT_EQ(empty.calls, 3);
    }
    EXPECT_TRUE(w->lastLogon()->session()->UserId.isEmpty());
    EXPECT_TRUE(prompt.anyContains(QStringLiteral("Invalid Password !")));
}

TEST_P(CompanyWindowTest, EditingTheNewRowsNameCellNeitherLogsOnNorCreates)
{
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    w->show();
    // Any dialog that shows is a fault here: it is recorded and closed.
    DialogScript<shell::TFormNewPassword> password([](shell::TFormNewPassword* d, int) { d->reject(); });
    DialogScript<shell::TFormLogin> login([](shell::TFormLogin* d, int) { d->reject(); });
    click(w.get(), "BtnNew");
    QTest::keyClicks(child<QLineEdit>(w.get(), "EditCode"), QStringLiteral("BLANK"));
    auto* grid = child<QTableWidget>(w.get(), "GridCompany");
    const QRect cell = grid->visualItemRect(grid->item(0, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(password.calls, 0);
    EXPECT_EQ(login.calls, 0);
    EXPECT_TRUE(w->inserting());

    // Saved with the name left blank: refused, the row stays for the name.
    click(w.get(), "BtnSave");
    EXPECT_EQ(password.calls, 0);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Invalid Blank Company Name !")});
    EXPECT_TRUE(w->inserting());
    EXPECT_FALSE(w->companyList()->find(QStringLiteral("BLANK")));
    EXPECT_FALSE(QFileInfo::exists(w->location().companyFolder(QStringLiteral("BLANK"))));
}

TEST_P(CompanyWindowTest, StaffNoShowsTheCompanysEmployeeCount)
{
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    w->show();
    createThroughWindow(*w, QStringLiteral("ACME"), QStringLiteral("ACME"));
    EXPECT_EQ(staffCell(*w, QStringLiteral("ACME")), QStringLiteral("0"));
    const int year = QDate::currentDate().year();
    {
        // Three employees of this year; one paid off last year and one
        // hired next year are not counted.
        auto company = shell::OpenCompanyDatabase(w->location(), QStringLiteral("ACME"));
        struct Emp {
            const char* no;
            QDate hired;
            QDate lastPaid;
        };
        const Emp emps[] = {{"E1", QDate(year - 3, 5, 1), {}},
                            {"E2", QDate(year, 1, 1), {}},
                            {"E3", QDate(year - 1, 2, 1), QDate(year, 1, 31)},
                            {"E4", QDate(year - 2, 2, 1), QDate(year - 1, 12, 31)},
                            {"E5", QDate(year + 1, 1, 1), {}}};
        for (const Emp& e : emps)
            db::Query::run(*company,
                           QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, HIRED_DATE, LAST_PAYMENT_DATE) VALUES (:E, :H, :L)"),
                           {{QStringLiteral("E"), QLatin1String(e.no)},
                            {QStringLiteral("H"), e.hired},
                            {QStringLiteral("L"), e.lastPaid.isValid() ? db::Value(e.lastPaid) : db::Value()}});
    }
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"),
                       QString::number(year) + QLatin1String("01"));
    w->setLoginRunner(&login);
    click(w.get(), "BtnLogon");
    EXPECT_EQ(login.runs, 1);
    EXPECT_EQ(staffCell(*w, QStringLiteral("ACME")), QStringLiteral("3"));
    EXPECT_EQ(child<QLabel>(w.get(), "TotalStaff")->text(), QStringLiteral("3"));
    EXPECT_EQ(w->companyList()->find(QStringLiteral("ACME"))->totalStaff, 3);
}

TEST_P(CompanyWindowTest, FailedBackupLeavesTheBackupDateAndSaysItFailed)
{
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    w->show();
    createThroughWindow(*w, QStringLiteral("ACME"), QStringLiteral("ACME"));
    const QDate earlier(2020, 1, 31);
    w->companyList()->setBackupDate(QStringLiteral("ACME"), earlier);
    prompt.clear();
    bool shown = false;
    std::function<void()> poll = [&] {
        QDialog* d = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits("velto::dbupgrade::TFormDataMaintenance"))
                d = qobject_cast<QDialog*>(top);
        if (!d) {
            QTimer::singleShot(10, poll);
            return;
        }
        shown = true;
        // The program has no backup library: the backup fails.
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BitBtnBackup")), Qt::LeftButton);
        d->reject();
    };
    QTimer::singleShot(0, poll);
    click(w.get(), "BtnDiagnostic");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(prompt.anyContains(QStringLiteral("Backup failed: ")))
        << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("backup date updated!")))
        << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("completed")));
    EXPECT_EQ(w->companyList()->find(QStringLiteral("ACME"))->backupDate, earlier);
}

VELTO_DB_TEST_SUITE(CompanyWindowTest);

} // namespace
} // namespace velto::test
