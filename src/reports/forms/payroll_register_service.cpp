#include "reports/forms/payroll_register_service.h"
#include "reports/forms/report_delivery.h"

#include "common/report/report_output.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/prompt.h"
#include "reports/customer_variants.h"
#include "reports/payment_method_summary.h"
#include "reports/payroll_register.h"
#include "reports/payroll_summary_report.h"
#include "reports/register_selection.h"
#include "reports/register_variants.h"
#include "reports/report_log.h"
#include "reports/report_titles.h"
#include "platform/db/database.h"
#include "platform/ui/progress.h"
#include "setup/cost_breakdown.h"

namespace velto::reports {

QStringList PayrollRegisterKeys()
{
    return {QStringLiteral("Pay-Detail"),      QStringLiteral("Pay-Summary"),      QStringLiteral("YTD-Detail"),
            QStringLiteral("YTD-Summary"),     QStringLiteral("MTH-Cost-Detail"),  QStringLiteral("MTH-Cost-Summary"),
            QStringLiteral("YTD-Cost-Detail"), QStringLiteral("YTD-Cost-Summary")};
}

QStringList CostBreakdownRegisterKeys()
{
    return {QStringLiteral("MTH-DeptBrk-Detail"), QStringLiteral("MTH-DeptBrk-Summary"), QStringLiteral("YTD-DeptBrk-Detail"),
            QStringLiteral("YTD-DeptBrk-Summary"), QStringLiteral("MTH-CostBrk-Detail"), QStringLiteral("MTH-CostBrk-Summary"),
            QStringLiteral("YTD-CostBrk-Detail"), QStringLiteral("YTD-CostBrk-Summary")};
}

QString RegisterEmptyMessage()
{
    return QStringLiteral("No record found");
}

QString RegisterStoppedMessage()
{
    return QStringLiteral("The payroll register was stopped before it was complete: nothing was printed or filed.");
}


namespace {

void runRegister(const ReportParams& params, ReportRunContext& ctx);

} // namespace

void RunPayrollRegister(const ReportParams& params, ReportRunContext& ctx)
{
    try {
        runRegister(params, ctx);
    } catch (const db::DbError& e) {
        // The statement goes to the user's own log; the message to the form.
        LogFailedSql(ctx.session, e.driverMessage(), e.sql());
        throw;
    }
}

namespace {

void runRegister(const ReportParams& params, ReportRunContext& ctx)
{
    RegisterSelection s = RegisterSelectionFrom(params, ctx.session);
    s.subtitle = BuildReportSubtitle(ctx.session, &params);
    const RegisterVariants v = LoadRegisterVariants(ctx.db, s.loginPeriod.left(4), Variants::from(ctx.session.customer));
    PaymentTotals payments;
    const bool withPayments = s.monthKey();
    if (withPayments) {
        payments = BuildPaymentSummary(ctx.db, s, ctx.prompt, ctx.progress);
        if (payments.cancelled) {
            ctx.prompt.info(RegisterStoppedMessage());
            return;
        }
    }
    if (s.format == 2) {
        LandscapeRegister reg(ctx.db, s, v, ctx.prompt, ctx.progress);
        if (!reg.build()) {
            ctx.prompt.info(RegisterStoppedMessage());
            return;
        }
        if (reg.lines().isEmpty()) {
            reg.clearLines();
            ctx.prompt.info(RegisterEmptyMessage());
            return;
        }
        const report::Document doc = report::layout(reg.prepare(withPayments ? &payments : nullptr));
        reg.clearLines();
        DeliverReport(params, ctx, doc, QStringLiteral("PAYROLL REGISTER REPORT - LANDSCAPE"));
        return;
    }
    PortraitRegister reg(ctx.db, s, v, ctx.prompt, ctx.progress);
    if (!reg.build()) {
        ctx.prompt.info(RegisterStoppedMessage());
        return;
    }
    // A register of no employee would print its totals as zeros, as if the
    // month had been paid nothing.
    if (reg.rows().isEmpty()) {
        ctx.prompt.info(RegisterEmptyMessage());
        return;
    }
    const report::Document doc = report::layout(reg.prepare(withPayments ? &payments : nullptr));
    DeliverReport(params, ctx, doc,
            reg.twoLines() ? QStringLiteral("PAYROLL REGISTER REPORT - FORMAT2") : QStringLiteral("PAYROLL REGISTER REPORT - FORMAT1 "));
}

} // namespace

namespace {

// Remembers whether the user stopped the breakdown, which keeps the
// employees it had shared before he did.
class StopAwareProgress : public ui::Progress {
public:
    explicit StopAwareProgress(ui::Progress& inner) : inner_(inner) {}
    void start(int maximum, const QString& text) override { inner_.start(maximum, text); }
    bool step() override
    {
        if (!inner_.step())
            stopped_ = true;
        return !stopped_;
    }
    void setText(const QString& text) override { inner_.setText(text); }
    void end() override { inner_.end(); }
    bool stopped() const { return stopped_; }

private:
    ui::Progress& inner_;
    bool stopped_ = false;
};

} // namespace

void RunCostBreakdownRegister(const ReportParams& params, ReportRunContext& ctx)
{
    const RegisterSelection s = RegisterSelectionFrom(params, ctx.session);
    setup::CostReportParams p;
    p.reportKey = s.reportKey;
    p.firstPeriod = s.periodFrom;
    p.lastPeriod = s.periodTo;
    p.firstEmpNo = s.empFrom;
    p.lastEmpNo = s.empTo;
    p.reportRunCodes = s.cycleCodes;
    p.printBy = s.printBy;
    p.sortByName = s.sortByName;
    p.byDeptAndCostCentre = s.byDeptCostCentre;
    // The query profile, the company selection and the hide-wage condition
    // choose the employees shared, as they choose the register's rows.
    p.employeeFilter = s.employeeConditions;
    setup::CostBreakdownRun run(ctx.db, s.userId, s.loginPeriod.left(4), ctx.session.customer);
    StopAwareProgress progress(ctx.progress);
    QStringList notices;
    try {
        notices = run.build(p, progress);
    } catch (const db::DbError& e) {
        LogFailedSql(ctx.session, e.driverMessage(), e.sql());
        throw;
    }
    for (const QString& n : std::as_const(notices))
        ctx.prompt.info(n);
    if (progress.stopped()) {
        ctx.prompt.info(RegisterStoppedMessage());
        return;
    }
    RunPayrollRegister(params, ctx);
}

void AddPayrollRegisterReports(ReportRegistry& registry)
{
    registry.add(PayrollRegisterKeys(), RunPayrollRegister);
    registry.add(CostBreakdownRegisterKeys(), RunCostBreakdownRegister);
}

} // namespace velto::reports
