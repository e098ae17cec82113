#include "shell/main/forms/form_command.h"

#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"

#include <QDialog>

namespace velto::shell {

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

} // namespace velto::shell
