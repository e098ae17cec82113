// The openers of the employee matrix and the payroll reconciliation.

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "module/reports/forms/TFormMaxtric.h"
#include "module/reports/forms/TFormReconcile.h"
#include "module/reports/forms/report_openers.h"

namespace velto::module {

// The form lives on the stack, so show has to finish with it before returning. Year, period,
// company and printer are all set before it is shown.
void OpenEmployeeMatrix(ModuleContext& ctx, const ShowForm& show)
{
    TFormMaxtric form(ctx);
    form.setYearText(QString::number(ctx.year()));
    form.setPeriodText(ctx.periodText());
    form.setCompany(ctx.request.companyName);
    // The request carries the printer as an index; the form wants its name and the name of its
    // default paper, both looked up from that index.
    const int printer = int(ctx.request.printerIndex);
    form.setPrinter(PrinterNameByIndex(printer), DefaultPaperName(printer));
    show(form);
}

void OpenPayrollReconcile(ModuleContext& ctx, const ShowForm& show)
{
    TFormReconcile form(ctx);
    const int printer = int(ctx.request.printerIndex);
    form.setPrinter(PrinterNameByIndex(printer), DefaultPaperName(printer));
    show(form);
}

} // namespace velto::module
