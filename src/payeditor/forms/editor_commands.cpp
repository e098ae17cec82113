#include "payeditor/forms/editor_commands.h"

#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "payeditor/forms/TFormPayTrx.h"
#include "payeditor/pay_record_editor.h"
#include "payrun/forms/payrun_commands.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "setup/TFormAllowCode.h"
#include "shell/logon/period_lock.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/main/forms/TFormSearch.h"
#include "shell/users/password_store.h"

#include <QAction>
#include <QToolButton>
#include <optional>

namespace velto::payrun {

namespace {

// The pay-record editor's quick menu over the main window's commands.
class PayTrxMainWindowHost : public payrun::PayTrxMainWindow {
public:
    PayTrxMainWindowHost(common::Session& session, shell::TFormMain* main) : session_(session), main_(main) {}
    bool available(const QString& name) override
    {
        if (QAction* a = main_->action(name))
            return a->isVisible() && a->isEnabled() && main_->hasCommand(name);
        QToolButton* b = main_->button(name);
        return b && b->isVisible() && b->isEnabled();
    }
    void runCommand(const QString& name, const QString& empNo) override
    {
        session_.LastEmployeeCode = empNo;
        main_->runCommand(name);
    }
    void clickButton(const QString& name) override
    {
        if (QToolButton* b = main_->button(name))
            b->click();
    }

private:
    common::Session& session_;
    shell::TFormMain* main_;
};

// "Modify Pay Record" and its bonus, special and claim variants: the
// pay-record editor on a connection of its own over the session's period.
// A period without a run goes on to the pay-run form for a user who may
// process payroll.
void openPayRecordEditor(shell::CommandContext& cc, const payrun::EditorCommand& command,
                         const payrun::PayRunCommandHooks& hooks)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    const payrun::RunLogon logon = payrun::RunLogonOf(s);
    const payrun::EditorOptions options = payrun::EditorOptionsOf(logon, command);
    if (shell::IsSessionPeriodLocked(s.TableCoSetup(), s.EditPeriod))
        cc.prompt.warning(QStringLiteral("Pay Period is Locked !"));
    const std::unique_ptr<db::Database> own = payrun::OpenEditorConnection(*s.Db);
    std::unique_ptr<payrun::PayRecordEditor> editor;
    try {
        editor = std::make_unique<payrun::PayRecordEditor>(own ? *own : *s.Db, logon.run, options,
                                                           cc.prompt);
    } catch (const payrun::EditorRefused& e) {
        cc.prompt.info(e.message());
        const QString maintenance = shell::MaintenanceUserId(common::settings());
        if (command.runCode.isEmpty()
            && common::CheckTableReadRight(*s.Db, QStringLiteral("Payrecord1"), s.UserId, QStringLiteral("N"), QString(),
                                           maintenance)
            && common::CheckMenuAccess(s.database(), s.userContext(), false, QStringLiteral("Process payroll"), QStringLiteral("Payrecord1"),
                                       QStringLiteral("W")))
            OpenPayRunForm(cc, false);
        return;
    }
    if (hooks.prepareEditor)
        hooks.prepareEditor(*editor, cc);
    payrun::TFormPayTrx form(*editor, cc.prompt, cc.window);
    form.setEmployeePicker([&s, &form] {
        shell::TFormSearch dialog(s.database(), s, QString(), &form);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenEmpNo() : QString();
    });
    form.setAllowanceCodeSetup([&s, &cc, &form](const QString& code) { setup::ShowAllowanceCodeSetup(s, cc.prompt, code, &form); });
    std::optional<PayTrxMainWindowHost> host;
    if (auto* main = qobject_cast<shell::TFormMain*>(cc.window)) {
        host.emplace(s, main);
        form.setMainWindow(&*host);
    }
    form.exec();
    common::AuditTables audit(*s.Db);
    common::AppendAuditDet(audit.TableAuditHD, s.userContext(), s.periodContext(), command.logOperation, QString());
}

} // namespace

void RegisterPayRecordEditorCommands(shell::CommandTable& commands, PayRunCommandHooks hooks)
{
    std::vector<shell::CommandSpec> specs;
    // The pay-record commands write their line only when the editor opened.
    for (const EditorCommand& command : EditorCommands()) {
        shell::CommandSpec s;
        s.menuKey = command.menuKey;
        s.factory = [command, hooks](shell::CommandContext& cc) { openPayRecordEditor(cc, command, hooks); };
        specs.push_back(std::move(s));
    }
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::payrun
