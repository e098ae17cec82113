// The openers of the formula and NS pay set-ups: each form made from the
// command's context and handed to the host's show.

#include "module/maintenance/forms/TFormNSPsetup.h"
#include "module/maintenance/forms/TFormulaSetup1.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/module_context.h"

namespace velto::module {

void OpenFormulaSetup(ModuleContext& ctx, const ShowForm& show)
{
    // The rights (FormulaSetup2) and the view-only flag are the form's:
    // its look-ups and report stay usable without them.
    TFormulaSetup1 form(ctx);
    show(form);
}

void OpenNspSetup(ModuleContext& ctx, const ShowForm& show)
{
    TFormNSPsetup form(ctx);
    show(form);
}

} // namespace velto::module
