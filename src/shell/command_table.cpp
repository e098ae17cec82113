#include "shell/command_table.h"

#include "common/audit.h"
#include "common/menu_access.h"
#include "common/session.h"

#include <QDialog>

namespace velto::shell {

void CommandTable::registerCommand(const QString& name, CommandHandler handler)
{
    handlers_.insert(name, std::move(handler));
}

bool CommandTable::run(const QString& name, CommandContext& ctx) const
{
    auto it = handlers_.constFind(name);
    if (it == handlers_.constEnd())
        return false;
    it.value()(ctx);
    return true;
}

CommandHandler MakeFormCommand(FormCommand command)
{
    return [cmd = std::move(command)](CommandContext& ctx) {
        std::unique_ptr<QDialog> form = cmd.create(ctx);
        if (!cmd.rightsKey.isEmpty() && cmd.applyRights) {
            const bool write = common::CheckMenuAccess(ctx.session, false, QString(), cmd.rightsKey, QStringLiteral("W"));
            const bool del = !cmd.checkDelete
                             || common::CheckMenuAccess(ctx.session, false, QString(), cmd.rightsKey, QStringLiteral("D"));
            cmd.applyRights(*form, write, del);
        }
        auto audit = [&] {
            common::AppendAuditDet(ctx.session.auditTables().TableAuditHD, ctx.session, cmd.auditText, QString());
        };
        if (!cmd.auditText.isEmpty() && cmd.auditBefore)
            audit();
        form->exec();
        if (!cmd.auditText.isEmpty() && !cmd.auditBefore)
            audit();
        // unique_ptr releases the form here, and on the way out of an exception.
    };
}

QString ButtonGateMessage(const QString& buttonName, const common::Session& s)
{
    if (s.ViewOnly != QLatin1String("T"))
        return {};
    const bool gated = buttonName == QLatin1String("LeaveSetup") || buttonName == QLatin1String("HRSetup")
                       || (buttonName == QLatin1String("Utitlity") && s.UserRole != QLatin1String("SYSCON")
                           && s.UserRole != QLatin1String("SUSER"));
    return gated ? QStringLiteral("You have View Data right only !") : QString();
}

} // namespace velto::shell
