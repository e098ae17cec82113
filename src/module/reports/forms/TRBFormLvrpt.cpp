/*
 * Builds the leave report of the login month from the context and passes the laid-out pages to the
 * caller's viewer. The paper name given to setPrinter is read during the print call, so it has to
 * be set first.
 */
#include "module/reports/forms/TRBFormLvrpt.h"

#include "module/module_context.h"
#include "module/reports/leave_summary.h"
#include "platform/report/layout.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

namespace velto::module {

TRBFormLvrpt::TRBFormLvrpt(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TRBFormLvrpt"));
    setWindowTitle(QStringLiteral("Leave Report"));
}

void TRBFormLvrpt::setPrinter(const QString& printerName, const QString& paperName)
{
    printerName_ = printerName;
    paperName_ = paperName;
}

void TRBFormLvrpt::PrintLeaveReport(const Viewer& view)
{
    ui::runAction(ctx_.prompt, [&] {
        LeaveSummaryParams p;
        p.userId = ctx_.userId();
        p.year = ctx_.year();
        p.month = ctx_.month();
        p.hideWageFlag = ctx_.request.hideWage;
        p.companyHeading = ctx_.request.companyName;
        p.queryTitle = ctx_.request.queryTitle;
        report::PreparedReport rep = LeaveSummaryReport(ctx_.db, p);
        // With no lines the user gets a message and the viewer is not called.
        if (rep.rows.isEmpty()) {
            ctx_.prompt.info(QStringLiteral("No record found"));
            return;
        }
        // Only the exact name "A4" selects A4, which is also the name before setPrinter is called;
        // any other name gives Letter.
        rep.report.page.paper = paperName_ == QLatin1String("A4") ? report::Paper::A4 : report::Paper::Letter;
        view(report::layout(rep));
    });
}

} // namespace velto::module
