// The openers of the bank listing, the access rights report and the export
// templates.

#include "module/forms/library_form_tools.h"
#include "module/maintenance/forms/TFormAcess.h"
#include "module/maintenance/forms/TFormExport.h"
#include "module/maintenance/forms/TRBBanklist.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/module_context.h"
#include "platform/ui/prompt.h"

namespace velto::module {

// The form is a local of the opener and is destroyed on return, so show must be finished with it
// by then.
void OpenLibraryBankListing(ModuleContext& ctx, const ShowForm& show)
{
    TRBBanklist form(ctx);
    const int printer = int(ctx.request.printerIndex);
    // The printer and paper are set before show, because the form reads the paper name when its
    // button is clicked.
    form.setPrinter(PrinterNameByIndex(printer), DefaultPaperName(printer));
    show(form);
}

void OpenAccessRightsReport(ModuleContext& ctx, const ShowForm& show)
{
    // The two messages for a maintenance user bracket the form's construction and printer set-up:
    // seeing the first without the second places a failure between them.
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
