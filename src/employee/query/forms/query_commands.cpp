/*
 * Connects the main window's commands to the query forms. A command's factory opens its form,
 * waits until it closes, and then copies the outcome into the session and into the command's
 * arguments. The editor changes the session only when the form left an activation, and the ad-hoc
 * form only when its pick is not empty. Profile editing runs the same editor but takes the session
 * as const.
 */
#include "employee/query/forms/query_commands.h"

#include "common/session/session.h"
#include "employee/query/forms/TFormACQuery.h"
#include "employee/query/forms/TFormQuery.h"
#include "employee/query/forms/query_session.h"

#include <QDir>

namespace velto::employee {

bool EditSessionQueries(common::Session& session, db::Database& db, ui::Prompt& prompt,
                        const QueryCommandSettings& settings, QWidget* parent, QString* statusText)
{
    QueryFormOptions o;
    o.companyName = session.CompanyName;
    // The empty test comes first because an unset maintenance user id would otherwise equal an
    // empty session user id. Without a copy path the form writes no SQL.
    if (!settings.maintenanceUserId.isEmpty() && session.UserId == settings.maintenanceUserId && !settings.tempFolder.isEmpty())
        o.sqlCopyPath = QDir(settings.tempFolder).filePath(QStringLiteral("QUERY.SQL"));
    TFormQuery form(db, QueryEditorContextOf(session, settings.maintenanceUserId), prompt, o, parent);
    form.exec();
    // This refers into the form, so it has to be used before the function returns.
    const auto& a = form.activation();
    if (!a)
        return false;
    ApplyQueryActivation(session, *a);
    if (statusText)
        *statusText = a->statusText;
    return true;
}

void EditQueryProfile(db::Database& db, const common::Session& session, ui::Prompt& prompt, const QString& userId,
                      bool hideWage, const QueryCommandSettings& settings, QWidget* parent)
{
    QueryFormOptions o;
    o.tables = hideWage ? QueryTables::HideWage : QueryTables::Profile;
    o.profileUserId = userId;
    o.companyName = session.CompanyName;
    // A copy of the session's values, so clearing the filter below leaves the session alone.
    QueryEditorContext ctx = QueryEditorContextOf(session, settings.maintenanceUserId);
    // The profile's own rows decide; the administrator's filter does not.
    ctx.loginEmployeeFilter.clear();
    TFormQuery form(db, ctx, prompt, o, parent);
    form.exec();
}

void RegisterQueryCommands(shell::CommandTable& commands, const QueryCommandSettings& settings)
{
    shell::CommandSpec editor;
    editor.menuKey = QStringLiteral("TFormQuery");
    editor.right = common::MenuRight::access(QStringLiteral("QueryExpert1"));
    // The settings are captured by value, since the factory runs long after the caller's reference
    // may be gone.
    editor.factory = [settings](shell::CommandContext& cc) {
        QString status;
        if (EditSessionQueries(cc.session, cc.db, cc.prompt, settings, cc.window, &status)) {
            cc.args.insert(QStringLiteral("statusText"), status);
            cc.args.insert(QStringLiteral("queryCode"), cc.session.QueryCode);
        }
    };
    commands.add(editor);

    shell::CommandSpec adhoc;
    adhoc.menuKey = QStringLiteral("TFormACQuery");
    adhoc.right = common::MenuRight::access(QStringLiteral("mniAdhocQuery1"));
    adhoc.factory = [](shell::CommandContext& cc) {
        common::Session& s = cc.session;
        const QString purpose = cc.args.value(QStringLiteral("purpose")).toString();
        TFormACQuery form(cc.db, AdhocListContext{s.UserId, s.PeriodYear, s.QueryProfileFilter}, cc.prompt, purpose, cc.window);
        form.exec();
        if (!form.pick().isEmpty())
            // The main window adds the company selection after a kept list.
            ApplyAdhocSelection(s, form.pick(), purpose == QLatin1String("CFG"));
        // Both arguments are set even when nothing was picked.
        cc.args.insert(QStringLiteral("tag"), form.tag());
        cc.args.insert(QStringLiteral("condition"), form.pick().condition);
    };
    commands.add(adhoc);
}

} // namespace velto::employee
