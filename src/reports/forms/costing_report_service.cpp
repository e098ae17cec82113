#include "reports/forms/costing_report_service.h"

#include "common/sql/employee_sql.h"
#include "platform/db/database.h"
#include "platform/report/layout.h"
#include "platform/ui/prompt.h"
#include "reports/forms/report_delivery.h"
#include "reports/report_log.h"
#include "setup/cost_report_params.h"
#include "setup/cost_report_run.h"
#include "setup/cost_reports.h"

namespace velto::reports {

QStringList CostingReportKeys()
{
    return {QStringLiteral("COSTPAID"), QStringLiteral("COSTALLOCATE")};
}

setup::CostReportParams CostingParamsFrom(const ReportParams& params, const ReportSession& session)
{
    setup::CostReportParams p;
    p.firstPeriod = params.periodFrom;
    p.lastPeriod = params.periodTo;
    p.firstEmpNo = params.employees.shown ? params.employees.from : QString();
    p.lastEmpNo = params.employees.shown ? params.employees.to : QString();
    // The form's own run codes decide the runs taken.
    p.reportRunCodes = QStringList(params.cycleCodes.begin(), params.cycleCodes.end());
    p.includeSpecial = params.cycle.special;
    p.includeBonus = params.cycle.bonus;
    const bool costPaid = params.reportKey == QLatin1String("COSTPAID");
    p.landscape = costPaid && params.formatIndex == 1;
    const int printBy = params.printBy < 0 ? 0 : params.printBy;
    p.printBy = p.landscape ? printBy + 2 : printBy;
    p.sortByName = params.sortByName;
    p.reportKey = params.reportKey;
    if (params.tmsRangeShown) {
        p.sheetStart = params.tmsFrom;
        p.sheetEnd = params.tmsTo;
    }
    p.employeeFilter = session.filters.queryProfileFilter;
    p.employeeFilter.append(session.filters.employeeFilter);
    p.hideWageFilter = common::HideWageFilter(session.user.hideWage, session.filters.hideWageCondition);
    return p;
}

void RunCostingReport(const ReportParams& params, ReportRunContext& ctx)
{
    const bool costPaid = params.reportKey == QLatin1String("COSTPAID");
    const setup::CostReportParams p = CostingParamsFrom(params, ctx.session);
    setup::CostReportHeader header;
    header.companyName = ctx.session.companyHeading.isEmpty() ? ctx.session.period.companyName : ctx.session.companyHeading;
    header.queryName = ctx.session.filters.queryCode;
    header.userId = ctx.session.user.userId;
    header.loginPeriod = params.loginPeriod.isEmpty() ? ctx.session.period.editPeriod : params.loginPeriod;
    setup::CostReportResult result;
    try {
        result = setup::RunCostReport(ctx.db, costPaid ? setup::CostReportFamily::Distribution : setup::CostReportFamily::Allocation,
                                      p, header, ctx.session.customer, ctx.progress, params.tmsRangeShown);
    } catch (const db::DbError& e) {
        LogFailedSql(ctx.session, e.driverMessage(), e.sql());
        throw;
    }
    for (const QString& n : std::as_const(result.notices))
        ctx.prompt.info(n);
    // Neither listing names a copy for the report folder.
    DeliverReport(params, ctx, report::layout(result.report));
}

void AddCostingReports(ReportRegistry& registry)
{
    registry.add(CostingReportKeys(), RunCostingReport);
}

} // namespace velto::reports
