// The employee form as the program opens it from the main window: the
// registered command shows the form on the logged-on company, and an
// employee entered there is stored.
#include "company_fixture.h"

#include "employee/forms/TFormEmployee.h"
#include "shell/TFormCompany.h"
#include "shell/TFormMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

void whenFormReady(std::function<bool()> ready, std::function<void()> action, int triesLeft = 1000)
{
    QTimer::singleShot(10, [ready, action, triesLeft] {
        if (ready())
            action();
        else if (triesLeft > 0)
            whenFormReady(ready, action, triesLeft - 1);
    });
}

template <class T> T* shownTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

class EmployeeFormWiringTest : public CompanyDbTest {};

TEST_P(EmployeeFormWiringTest, EmployeeRecordCommandOpensTheFormAndSavesAnEmployee)
{
    ui::ScriptedPrompt prompt;
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    ASSERT_TRUE(commands.has(QStringLiteral("TFormEmployee")));
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
    services.host = &host;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    list_.reset();

    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();
    const QString year = QString::number(QDate::currentDate().year());
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), year + QLatin1String("03"));
    window.setLoginRunner(&login);

    bool formShown = false, saved = false;
    QString caption, shownNumber;
    whenFormReady([] { return shownTopLevel<shell::TFormMain>() != nullptr; },
              [&] {
                  auto* main = shownTopLevel<shell::TFormMain>();
                  whenFormReady([] { return shownTopLevel<employee::TFormEmployee>() != nullptr; },
                            [&] {
                                auto* form = shownTopLevel<employee::TFormEmployee>();
                                formShown = true;
                                caption = form->windowTitle();
                                form->newRecord();
                                QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("DBEditEmpNo")), "D001");
                                QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("DBEditName")), "Demo Person");
                                form->setEmployeeValue(QStringLiteral("DAYRATE_FMLR_CODE"), QStringLiteral("1"));
                                form->setEmployeeValue(QStringLiteral("NPLRATE_FMLR_CODE"), QStringLiteral("1"));
                                saved = form->saveRecord();
                                shownNumber = form->currentEmployeeNo();
                                form->close();
                            });
                  main->runCommand(QStringLiteral("Employee1"));
                  main->close();
              });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);

    ASSERT_TRUE(formShown) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caption, QStringLiteral("Update Employee record - Period :") + year + QLatin1String("03"));
    EXPECT_TRUE(saved) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shownNumber, QStringLiteral("D001"));
    auto company = openCompany(QStringLiteral("ACME"));
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = 'D001'")).asString(),
              QStringLiteral("Demo Person"));
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE = 'D001'")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM EMPLOYMT WHERE EMP_NO = 'D001'")).asInt(), 1);
}

VELTO_DB_TEST_SUITE(EmployeeFormWiringTest);

} // namespace
} // namespace velto::test
