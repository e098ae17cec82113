// The openers of the claim, leave and national-service make-up pay reports:
// each makes its form from the command's context, with the host's printer
// and paper where it prints.

#include "module/reports/forms/report_openers.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "module/reports/forms/TFormMedRpt.h"
#include "module/reports/forms/TFormNSPNEW.h"
#include "module/reports/forms/TRBFormLvrpt.h"
#include "platform/report/output.h"

#include <QPrintPreviewDialog>

namespace velto::module {

void OpenClaimReport(ModuleContext& ctx, const ShowForm& show)
{
    TFormMedRpt form(ctx);
    const int printer = int(ctx.request.printerIndex);
    form.setPrinter(PrinterNameByIndex(printer), DefaultPaperName(printer));
    show(form);
}

void OpenLeaveSummaryReport(ModuleContext& ctx, const ShowForm& show)
{
    // The form is never shown: its report previews at once.
    TRBFormLvrpt form(ctx);
    const int printer = int(ctx.request.printerIndex);
    form.setPrinter(PrinterNameByIndex(printer), DefaultPaperName(printer));
    form.PrintLeaveReport([&](const report::Document& doc) {
        const std::unique_ptr<QPrintPreviewDialog> preview = report::makePreview(doc);
        show(*preview);
    });
}

void OpenNsMakeUpPayReport(ModuleContext& ctx, const ShowForm& show)
{
    TFormNSPNEW form(ctx);
    show(form);
}

} // namespace velto::module
