#include "reports/export/forms/export_services.h"

#include "reports/export/forms/TFormExportDialog.h"
#include "reports/history_table.h"
#include "reports/report_log.h"

#include "common/session/menu_access.h"
#include "common/session/settings_file.h"
#include "common/sql/employee_sql.h"
#include "platform/db/database.h"
#include "platform/ui/prompt.h"
#include "shell/users/password_store.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace velto::reports {

bool ExportSetupRight(db::Database& db, const common::UserContext& user, const QString& maintenanceUserId)
{
    if (common::IsBuiltInAllRightsUser(user.userId, maintenanceUserId))
        return true;
    return common::CheckTableReadRight(db, QStringLiteral("EXPORT1"), user.userId, QStringLiteral("N"), QString(),
                                       maintenanceUserId)
        && common::CheckMenuAccess(db, user, false, QString(), QStringLiteral("EXPORT1"), QStringLiteral("W"));
}

ExportContext ExportContextFor(db::Database& db, const ReportSession& session, const QString& maintenanceUserId)
{
    ExportContext c;
    c.userId = session.user.userId;
    c.companyHeading = session.companyHeading.isEmpty() ? session.period.companyName : session.companyHeading;
    c.loginPeriod = session.period.editPeriod;
    c.companySelectionFilter = session.filters.queryProfileFilter;
    c.employeeQueryFilter = session.filters.employeeFilter;
    c.visibleEmployees = session.filters.queryProfileFilter;
    c.visibleEmployees.append(session.filters.employeeFilter);
    c.visibleEmployees.append(common::HideWageFilter(session.user.hideWage, session.filters.hideWageCondition));
    c.storedSqlAllowed = ExportSetupRight(db, session.user, maintenanceUserId);
    c.templateFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("RPT"));
    const ReportSession copy = session;
    c.logFailedSql = [copy](const QString& message, const QString& sql) { LogFailedSql(copy, message, sql); };
    return c;
}

void RunPayHistoryExport(const ReportParams& params, ReportRunContext& ctx)
{
    const HistoryResult prepared = PrepareHistoryTable(ctx.db, params, ctx.session, ctx.progress);
    if (prepared.cancelled)
        return;
    ExportDialogOptions o;
    o.templateId = QStringLiteral("PAYHISRPT");
    o.firstPeriod = params.periodFrom;
    o.lastPeriod = params.periodTo;
    o.context = ExportContextFor(ctx.db, ctx.session, shell::MaintenanceUserId(common::settings()));
    o.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    TFormExportDialog dialog(ctx.db, ctx.prompt, ctx.progress, o, ctx.parent);
    dialog.exec();
}

void AddExportReports(ReportRegistry& registry)
{
    const QString key = QStringLiteral("Pay-History-ByEmp");
    const ReportService* before = registry.find(key);
    ReportService report = before ? *before : ReportService();
    registry.add({key}, [report](const ReportParams& params, ReportRunContext& ctx) {
        if (params.exportExcel) {
            RunPayHistoryExport(params, ctx);
        } else if (report) {
            report(params, ctx);
        } else {
            ctx.prompt.info(ReportNotAvailableMessage(params.reportKey));
        }
    });
}

} // namespace velto::reports
