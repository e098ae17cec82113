#include "common/commands/forms/command_table.h"

#include "common/audit/audit.h"
#include "common/session/session.h"

namespace velto::shell {

void CommandTable::add(CommandSpec spec)
{
    if (spec.right.key.isEmpty())
        spec.right.key = spec.menuKey;
    const QString key = spec.menuKey;
    specs_.insert(key, std::move(spec));
}

void CommandTable::registerCommand(const QString& name, CommandHandler handler)
{
    CommandSpec spec;
    spec.menuKey = name;
    spec.factory = std::move(handler);
    add(std::move(spec));
}

QStringList CommandTable::names() const
{
    QStringList out = specs_.keys();
    out.sort();
    return out;
}

const CommandSpec* CommandTable::find(const QString& name) const
{
    auto it = specs_.constFind(name);
    return it == specs_.constEnd() ? nullptr : &it.value();
}

std::vector<CommandRights> CommandTable::rights() const
{
    std::vector<CommandRights> out;
    for (const QString& name : names()) {
        const CommandSpec& spec = *find(name);
        out.push_back({spec.menuKey, spec.right, spec.rightOfItem, spec.caption});
    }
    return out;
}

void CommandTable::check(const CommandSpec& spec, const CommandContext& ctx) const
{
    const common::Actor actor = common::Actor::of(ctx.session.userContext(), maintenanceUserId_);
    if (spec.maintenanceOnly && (maintenanceUserId_.isEmpty() || actor.userId != maintenanceUserId_))
        throw common::AccessDenied(QString::fromLatin1(common::AccessRefusedMessage));
    common::MenuRight right = spec.right;
    if (spec.rightOfItem && !ctx.commandName.isEmpty())
        right.key = ctx.commandName;
    common::RequireRight(ctx.db, actor, right);
}

void CommandTable::require(const QString& name, const CommandContext& ctx) const
{
    if (const CommandSpec* spec = find(name))
        check(*spec, ctx);
}

bool CommandTable::mayRun(const QString& name, const CommandContext& ctx) const
{
    const CommandSpec* spec = find(name);
    if (!spec)
        return false;
    try {
        check(*spec, ctx);
        return true;
    } catch (const common::AccessDenied&) {
        return false;
    }
}

bool CommandTable::run(const QString& name, CommandContext& ctx) const
{
    const CommandSpec* found = find(name);
    if (!found)
        return false;
    // A command may replace the table's entries while it runs: it works on
    // its own copy.
    const CommandSpec spec = *found;
    check(spec, ctx);
    auto audit = [&] {
        common::AppendAuditDet(ctx.session.auditTables().TableAuditHD, ctx.session.userContext(), ctx.session.periodContext(), spec.auditText, QString());
    };
    if (!spec.auditText.isEmpty() && spec.auditBefore)
        audit();
    spec.factory(ctx);
    if (!spec.auditText.isEmpty() && !spec.auditBefore)
        audit();
    return true;
}

void RegisterCommands(CommandTable& table, const std::vector<CommandSpec>& specs)
{
    for (const CommandSpec& spec : specs)
        table.add(spec);
}

} // namespace velto::shell
