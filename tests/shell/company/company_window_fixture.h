#pragma once
// The program as its user has it, for the end-to-end tests of a menu
// command: a company made by the program's own creation and paid by its
// demo months, the company window with the program's services and command
// table, the logon of MASTER and the main window it opens.

#include "demo_company.h"
#include "shell/company/company_fixture.h"
#include "support/ui_wait.h"

#include "shell/company/forms/TFormCompany.h"
#include "shell/main/forms/TFormMain.h"

#include <QPushButton>
#include <QTest>

#include <functional>

namespace velto::test {

class CompanyWindowTest : public CompanyDbTest {
protected:
    using Seed = std::function<void(db::Database& company, const app::DemoMonths& months)>;

    // The company "ACME PTE LTD" (code ACME), paid by the demo months of
    // today; `seed` then adds what the test needs to it.
    app::DemoMonths createPaidCompany(ui::Prompt& prompt, const Seed& seed = {})
    {
        createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
        const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
        auto company = openCompany(QStringLiteral("ACME"));
        app::AddDemoPayroll(*company, months, QStringLiteral("MASTER"));
        if (seed)
            seed(*company, months);
        return months;
    }

    // Logs MASTER on to the created company for `period` through the company
    // window's "Logon", with the program's command table (which must hold
    // every one of `commands`); `inMain` runs once the main window is up,
    // and the main window is closed after it. Returns whether the main
    // window was reached. No company can be created after it.
    bool logOnAndRun(ui::Prompt& prompt, const QString& period, const QStringList& commands,
                     const std::function<void(shell::TFormMain&)>& inMain)
    {
        shell::CommandTable table;
        app::registerCommands(table, common::settings());
        for (const QString& command : commands)
            if (!table.has(command)) {
                ADD_FAILURE() << "no command " << command.toStdString();
                return false;
            }
        app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, table);
        shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
        services.host = &host;
        // The company window keeps its own list of the data folder.
        list_.reset();
        shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
        host.setCompanyWindow(&window);
        window.show();
        ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), period);
        window.setLoginRunner(&login);
        bool reached = false;
        whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; }, [&] {
            auto* main = shownTopLevel<shell::TFormMain>();
            reached = true;
            inMain(*main);
            main->close();
        });
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);
        return reached;
    }
};

} // namespace velto::test
