// The company window offscreen, through its widgets.
#include "company_fixture.h"

#include "shell/TFormCompany.h"
#include "shell/TFormLogin.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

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

    // Creates a company through New, the code box, the name cell and Save.
    void createThroughWindow(shell::TFormCompany& w, const QString& code, const QString& name)
    {
        click(&w, "BtnNew");
        auto* grid = child<QTableWidget>(&w, "GridCompany");
        auto* edit = child<QLineEdit>(&w, "EditCode");
        EXPECT_FALSE(edit->isReadOnly());
        QTest::keyClicks(edit, code);
        grid->item(grid->rowCount() - 1, 1)->setText(name);
        click(&w, "BtnSave");
        usedCodes_ << code.toUpper();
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
        shell::StoreMasterPassword(*company, QStringLiteral("master-pw"));
    }

    prompt.clear();
    createThroughWindow(*w, QStringLiteral("ACME"), QStringLiteral("AGAIN"));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Company already exist !")});
    EXPECT_EQ(child<QTableWidget>(w.get(), "GridCompany")->rowCount(), 1);

    // The login dialog, typed into.
    const QString year = QString::number(QDate::currentDate().year());
    bool typed = false;
    QTimer::singleShot(0, [&] {
        std::function<void()> poll;
        poll = [&, poll]() mutable {
            auto* d = w->findChild<shell::TFormLogin*>();
            if (!d || !d->isVisible()) {
                QTimer::singleShot(10, poll);
                return;
            }
            typed = true;
            d->editUser()->setText(QStringLiteral("MASTER"));
            d->editPwd()->setText(QStringLiteral("master-pw"));
            d->editPeriod()->setText(year + QLatin1String("02"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnLogin")), Qt::LeftButton);
        };
        poll();
    });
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
        shell::StoreMasterPassword(*company, QStringLiteral("master-pw"));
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

VELTO_DB_TEST_SUITE(CompanyWindowTest);

} // namespace
} // namespace velto::test
