#include "journal/forms/journal_openers.h"

#include "journal/forms/TQRJNDia.h"
#include "journal/forms/gl_setup_forms.h"
#include "module/customer_variants.h"
#include "module/module_context.h"

namespace velto::journal {

namespace {

bool glSetupWritable(module::ModuleContext& ctx)
{
    return ctx.mayWrite(QString::fromLatin1(kGlSetupRight));
}

} // namespace

void OpenJournalDialog(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TQRJNDia form(ctx);
    show(form);
}

void OpenGlAccounts(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TFormGLTABLE form(ctx.db, ctx.prompt, glSetupWritable(ctx), module::Variants::of(ctx.data).glId);
    form.setShowForm(show);
    form.setSecretSealer(ctx.secretSealer());
    show(form);
}

void OpenGlLines(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TformGLine form(ctx.db, ctx.prompt, glSetupWritable(ctx), QString::number(ctx.year()));
    show(form);
}

void OpenGlLineAccounts(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TFormGL form(ctx.db, ctx.prompt, glSetupWritable(ctx), ctx.request.option1);
    show(form);
}

void OpenGlItemCostCentres(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TFormGLTYPE form(ctx.db, ctx.prompt, glSetupWritable(ctx));
    show(form);
}

void OpenGlPayItemAccounts(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TFormGLDTL form(ctx.db, ctx.prompt, ctx.mayWrite(QStringLiteral("GLPAYITEM")));
    show(form);
}

void OpenGlSupplementary(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TFormGLSUPP form(ctx.db, ctx.prompt, ctx.mayWrite(QStringLiteral("GLSUPP")));
    show(form);
}

void OpenCostCentreCodes(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TFormCtrSetup form(ctx.db, ctx.prompt, glSetupWritable(ctx));
    show(form);
}

void OpenExchangeRates(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TFormExchange form(ctx.db, ctx.prompt, ctx.mayWrite(QStringLiteral("EXRATE")));
    show(form);
}

} // namespace velto::journal
