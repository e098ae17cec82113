#include "newyear/forms/new_year_commands.h"

#include "common/report/report_output.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "newyear/forms/TFormNewYear.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/dialog_progress.h"
#include "shell/users/password_store.h"

#include <memory>

namespace velto::newyear {

NewYearReportViewer::NewYearReportViewer(QString reportRoot, QString company, QString period, QWidget* parent, Show show)
    : root_(std::move(reportRoot)), company_(std::move(company)), period_(std::move(period)), parent_(parent),
      show_(std::move(show))
{
}

void NewYearReportViewer::show(const report::PreparedReport& prepared, const QString& archiveName)
{
    const report::Document doc = report::layout(prepared);
    if (show_)
        show_(doc);
    else
        report::preview(doc, parent_);
    if (archiveName.isEmpty())
        return;
    const QString path = common::PrintReportToPdfFile([&doc] { return doc; }, root_, company_, period_, archiveName);
    if (!path.isEmpty())
        archived_ << path;
}

NewYearContext NewYearContextOf(common::Session& s)
{
    NewYearContext ctx;
    ctx.db = &s.database();
    ctx.user = s.userContext();
    ctx.period = s.periodContext();
    ctx.customer = s.customer;
    ctx.employeeConditions = s.QueryProfileFilter + s.EmployeeFilter;
    ctx.anniversaryMode = s.AnniversaryLeave;
    ctx.leaveSetupWrite = common::CheckMenuAccess(s.database(), s.userContext(), false, QStringLiteral("Code"), QStringLiteral("LeaveSetup1"),
                                                  QStringLiteral("W"));
    ctx.maintenanceUserId = shell::MaintenanceUserId(common::settings());
    return ctx;
}

namespace {

void openNewYear(shell::CommandContext& cc)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    // Rolling the company over writes every year-bound table: the command's
    // own write right is asked whenever it runs.
    common::CheckMenuAccess(s.database(), s.userContext(), true, QStringLiteral("Initialize New Year"), QStringLiteral("InitializeNewYear1"),
                            QStringLiteral("W"));
    const NewYearContext ctx = NewYearContextOf(s);
    // The form goes last: the progress window may have been made its child
    // (the active window when the run starts) and goes before it.
    std::unique_ptr<TFormNewYear> form;
    ui::DialogProgress progress(cc.window);
    NewYearReportViewer viewer(common::settings().reportFolder, s.CompanyName, s.EditPeriod, cc.window);
    NewYearRollover rollover(ctx, cc.prompt, progress, &viewer);
    if (rollover.currentLeavePeriod().isEmpty())
        throw InputError(QStringLiteral("No leave year covers the period ") + s.EditPeriod
                         + QStringLiteral(". Please set up the leave year in Leave Administration first."));
    form = std::make_unique<TFormNewYear>(rollover, cc.prompt, cc.window);
    form->exec();
}

} // namespace

void RegisterNewYearCommands(shell::CommandTable& commands)
{
    commands.registerCommand(QStringLiteral("InitializeNewYear1"), [](shell::CommandContext& cc) { openNewYear(cc); });
}

} // namespace velto::newyear
