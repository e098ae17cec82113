// The openers of the CPF rate editors: "CPF" by the login period, "MPF"
// the provident-scheme editor in any period.

#include "module/module_context.h"
#include "module/statutory/forms/TFormSCPF.h"
#include "module/statutory/forms/TFormSCPF2007.h"
#include "module/statutory/forms/TFormSCPF2016.h"
#include "module/statutory/forms/statutory_openers.h"

namespace velto::module {

namespace {

void showEditor(CpfRateFormBase& form, const ShowForm& show)
{
    if (!form.opened())
        return;
    form.FormShow();
    show(form);
}

} // namespace

void OpenCpfRateEditor(ModuleContext& ctx, const ShowForm& show)
{
    const qint64 period = ctx.period();
    if (period >= 201601) {
        TFormSCPF2016 form(ctx);
        if (ctx.request.option2 == QLatin1String("P&ension Fund Table"))
            form.setPensionFundVariant();
        showEditor(form, show);
    } else if (period < 200707) {
        TFormSCPF form(ctx);
        showEditor(form, show);
    } else {
        TFormSCPF2007 form(ctx);
        showEditor(form, show);
    }
}

void OpenProvidentRateEditor(ModuleContext& ctx, const ShowForm& show)
{
    TFormSCPF form(ctx);
    showEditor(form, show);
}

} // namespace velto::module
