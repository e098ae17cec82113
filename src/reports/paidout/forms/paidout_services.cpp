/*
 * Registers the paid-out report services and runs them. Each run turns the request into a register
 * selection, has a report object gather its rows, then prepares, lays out and delivers the result,
 * all inside one wrapper that logs failed SQL.
 */
#include "reports/paidout/forms/paidout_services.h"
#include "reports/forms/report_delivery.h"

#include "reports/paidout/dept_allowance_report.h"
#include "reports/paidout/paid_out_report.h"
#include "reports/register_selection.h"
#include "reports/report_log.h"
#include "reports/report_titles.h"

#include "platform/db/database.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"

namespace velto::reports {

namespace {

// A database error is logged with its driver message and statement, then rethrown unchanged so the
// caller still sees the failure. Other exception types pass through unlogged.
template <class Fn> void logged(ReportRunContext& ctx, Fn&& fn)
{
    try {
        fn();
    } catch (const db::DbError& e) {
        LogFailedSql(ctx.session, e.driverMessage(), e.sql());
        throw;
    }
}

RegisterSelection selectionOf(const ReportParams& params, const ReportSession& session)
{
    RegisterSelection s = RegisterSelectionFrom(params, session);
    s.subtitle = BuildReportSubtitle(session, &params);
    return s;
}

} // namespace

void RunDeptAllowanceReport(const ReportParams& params, ReportRunContext& ctx)
{
    logged(ctx, [&] {
        DeptAllowanceTable table(ctx.db, selectionOf(params, ctx.session),
                                 params.reportKey == QLatin1String("Allw-Ded-Detail"), ctx.progress);
        // Has to run before prepare(), which reports over the rows placed here. cancelled() is not
        // consulted, so a stopped run is still delivered.
        table.BuildAllowanceTable();
        // Neither report names a copy for the report folder.
        DeliverReport(params, ctx, report::layout(table.prepare()));
    });
}

void RunTotalPaidOutReport(const ReportParams& params, ReportRunContext& ctx)
{
    logged(ctx, [&] {
        TotalPaidOutReport paidOut(ctx.db, selectionOf(params, ctx.session), PaidOutViewOf(params.reportKey));
        paidOut.OpenPaidOutQuery();
        DeliverReport(params, ctx, report::layout(paidOut.prepare()));
    });
}

void AddPaidOutReports(ReportRegistry& registry)
{
    registry.add({QStringLiteral("Allw-Ded-Detail"), QStringLiteral("Allw-Ded-Summary")}, RunDeptAllowanceReport);
    // A key added to this list also needs a branch in PaidOutViewOf, or it prints by employee.
    registry.add({QStringLiteral("Paid-Out-ByEmp"), QStringLiteral("Paid-Out-ByDept"), QStringLiteral("Paid-Out-ByCostCentre")},
                 RunTotalPaidOutReport);
}

} // namespace velto::reports
