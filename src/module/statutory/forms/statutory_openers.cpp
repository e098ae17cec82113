// The openers of the statutory table editors: each form prepared as its
// form code asks (rights, year) and handed to the host's show.

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "module/statutory/forms/TFormCFTable.h"
#include "module/statutory/forms/TFormCPFMAX.h"
#include "module/statutory/forms/TFormFWLevy.h"
#include "module/statutory/forms/TFormWageCode.h"
#include "module/statutory/forms/statutory_openers.h"

namespace velto::module {

void OpenFundTableEditor(ModuleContext& ctx, const ShowForm& show)
{
    TFormCFTable form(ctx);
    // Without the write right (or view-only) the levy fields and the grids
    // take no typing; the rows themselves refuse changes as well.
    if (!form.editor().writable())
        SetFormReadOnly(form, false);
    show(form);
}

void OpenLevyTableEditor(ModuleContext& ctx, const ShowForm& show)
{
    TFormFWLevy form(ctx);
    if (!form.editor().writable())
        SetFormReadOnly(form, false);
    show(form);
}

void OpenCpfMaxEntry(ModuleContext& ctx, const ShowForm& show)
{
    // The table itself is read-only without the right: the sort and the
    // search stay usable.
    TFormCPFMAX form(ctx, QString::number(ctx.year()));
    show(form);
}

void OpenWageCodeSetup(ModuleContext& ctx, const ShowForm& show)
{
    TFormWageCode form(ctx);
    show(form);
}

} // namespace velto::module
