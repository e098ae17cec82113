/*
 * A print run prepares the report from the stored context and lays it out before showing it, so
 * setPeriod must come before PrintReport.
 */
#include "reports/hr/forms/TFormGrprpt.h"

#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "reports/hr/gross_rate_report.h"

namespace velto::reports {

TFormGrprpt::TFormGrprpt(db::Database& db, HrReportContext ctx, QWidget* parent)
    : QWidget(parent), db_(db), ctx_(std::move(ctx))
{
    setObjectName(QStringLiteral("FormGrprpt"));
    setWindowFlag(Qt::Window, false);
    hide();
}

void TFormGrprpt::setPeriod(const QString& period, const QString& cycle)
{
    ctx_.loginPeriod = period;
    ctx_.loginCycle = cycle;
}

void TFormGrprpt::PrintReport()
{
    last_ = report::layout(PrepareGrossRateReport(db_, ctx_));
    // The parent window is passed on, as this form itself stays hidden.
    report::show(*last_, viewer_, parentWidget());
}

} // namespace velto::reports
