// The leave and payslip commands their forms libraries register, run
// through the program's command table: a user without the item's right is
// refused before any window opens, one with it gets the command's window.

#include "program_start.h"

#include "common/session/command_right.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "shell/main/command_table.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace velto;

namespace subsystem_commands_test {

QString q(const char* text) { return QString::fromLatin1(text); }

const char* kRefused = "CLERK";
const char* kGranted = "OFFICER";

class SubsystemCommandsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("RIGHTS PTE LTD"), 2026);
    }

    void storeRight(const QString& user, const QString& key, bool access, const char* write)
    {
        db::Query::run(db(),
                       q("INSERT INTO PASSTBL (ID, CATEGORY, ITEMNO, ACCESS, MENU, WRITE_MODE, DELETE_MODE) "
                         "VALUES (:ID, 'PAYROLL', :ITEM, :ACCESS, :MENU, :W, :W)"),
                       {{q("ID"), user}, {q("ITEM"), ++item_}, {q("ACCESS"), access}, {q("MENU"), key},
                        {q("W"), q(write)}});
    }

    std::unique_ptr<common::Session> sessionOf(const QString& user)
    {
        auto s = std::make_unique<common::Session>();
        s->Db = &db();
        s->UserId = user;
        s->EditCycle = q("E");
        s->QueryCode = q("ALL");
        s->CompanyName = q("RIGHTS PTE LTD");
        s->DatabaseVersion = shell::ProgramDatabaseVersion();
        s->setPeriod(q("202603"));
        return s;
    }

    int item_ = 0;
};

QString RefusalOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const common::AccessDenied& e) {
        return e.message();
    } catch (const std::exception&) {
    }
    return {};
}

// Closes every modal dialog as it opens; the class or object names of those
// shown.
QStringList CloseDialogsOf(const std::function<void()>& run)
{
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen << (d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className()) : d->objectName());
            d->reject();
        }
    });
    poll.start(10);
    run();
    return seen;
}

TEST_P(SubsystemCommandsTest, EachCommandChecksItsRightAndOpensItsWindow)
{
    struct Case {
        const char* command;  // also the PASSTBL key whose right it asks
        const char* window;   // the window it opens
    };
    const Case cases[] = {
        {"LeaveRecord2", "FormLVrecord"},
        {"LeaveAdjust", "FormLieu"},
        {"LeaveAllocation1", "FormAllocate"},
        {"LeaveAllocation2", "FormAllocate"},
        {"SickLeaveAllocation1", "FormAllocate"},
        {"HospitalLeaveAllocation1", "FormAllocate"},
        {"CSSICKLeaveAllocation1", "FormAllocate"},
        {"MarriageLeaveAllocation1", "FormAllocate"},
        {"PayAdvice", "RptParamPaySlip"},
        {"CheckingReport", "RptParamPaySlip"},
        {"MenuItem76", "FormCarDia"},
        {"MailMerge1", "frm0026"},
    };
    for (const Case& c : cases) {
        storeRight(q(kRefused), q(c.command), false, "N");
        storeRight(q(kGranted), q(c.command), true, "Y");
    }
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(commands.has(q(c.command)));
        for (const char* user : {kRefused, kGranted}) {
            SCOPED_TRACE(user);
            const bool refused = QLatin1String(user) == QLatin1String(kRefused);
            auto session = sessionOf(q(user));
            ui::ScriptedPrompt prompt;
            shell::CommandContext cc{*session, db(), prompt, nullptr, q(c.command), {}};
            EXPECT_EQ(commands.mayRun(q(c.command), cc), !refused);
            QString refusal;
            const QStringList shown = CloseDialogsOf([&] { refusal = RefusalOf([&] { commands.run(q(c.command), cc); }); });
            EXPECT_EQ(refusal, refused ? q("Sorry, Access Denied!") : QString());
            if (refused)
                EXPECT_TRUE(shown.isEmpty() && prompt.texts().isEmpty()) << qPrintable(shown.join(q("|")));
            else
                EXPECT_EQ(shown.value(0), q(c.window)) << qPrintable(prompt.texts().join(q("|")));
        }
    }
}

VELTO_DB_TEST_SUITE(SubsystemCommandsTest);

} // namespace subsystem_commands_test
