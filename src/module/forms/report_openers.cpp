// The openers of the claim, leave, bank and access reports: each makes its
// form from the command's context with the host's printer and paper.

#include "module/forms/TFormAcess.h"
#include "module/forms/TFormExport.h"
#include "module/forms/TFormMedRpt.h"
#include "module/forms/TRBBanklist.h"
#include "module/forms/TRBFormLvrpt.h"
#include "module/forms/library_form_tools.h"
#include "module/forms/module_openers.h"
#include "module/module_context.h"
#include "platform/report/output.h"
#include "platform/ui/prompt.h"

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

void OpenLibraryBankListing(ModuleContext& ctx, const ShowForm& show)
{
    TRBBanklist form(ctx);
    const int printer = int(ctx.request.printerIndex);
    form.setPrinter(PrinterNameByIndex(printer), DefaultPaperName(printer));
    show(form);
}

void OpenAccessRightsReport(ModuleContext& ctx, const ShowForm& show)
{
    if (ctx.isMaintenanceUser())
        ctx.prompt.info(QStringLiteral("CREATE FormAcess !"));
    TFormAcess form(ctx);
    const int printer = int(ctx.request.printerIndex);
    form.setPrinter(PrinterNameByIndex(printer), DefaultPaperName(printer));
    if (ctx.isMaintenanceUser())
        ctx.prompt.info(QStringLiteral("CREATE FormAcess showmodal!"));
    show(form);
}

void OpenExportTemplates(ModuleContext& ctx, const ShowForm& show)
{
    TFormExport form(ctx, ctx.mayWrite(QStringLiteral("EXPORT1")));
    show(form);
}

} // namespace velto::module
