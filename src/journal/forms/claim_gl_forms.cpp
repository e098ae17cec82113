#include "journal/forms/claim_gl_forms.h"

#include "journal/customer_variants.h"
#include "journal/forms/TQRJNDia.h"
#include "module/customer_variants.h"
#include "module/module_context.h"

namespace velto::journal {

namespace {
QString cg(const char* s) { return QString::fromLatin1(s); }
} // namespace

TFormGL_CLAIM::TFormGL_CLAIM(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent)
    : GlSetupForm(db, prompt, writable, cg("TFormGL_CLAIM"), cg("Claim - GL Setup"), parent)
{
    GlGridSpec s;
    s.table = cg("GLHEADER_CLM");
    s.columns = {CodeColumn("ALLOW_CODE", "Claim Code", 10), TextColumn("DESC", "Description", 30),
                 CodeColumn("DR_GL", "Debit GL", 16), CodeColumn("DR_KEY", "Debit Key", 4),
                 CodeColumn("CR_GL", "Credit GL", 16), CodeColumn("CR_KEY", "Credit Key", 4)};
    s.required = {cg("ALLOW_CODE")};
    addGrid(s);
}

void OpenClaimGlSetup(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    TFormGL_CLAIM form(ctx.db, ctx.prompt, ctx.mayWrite(cg("GLCLSETUP")));
    show(form);
}

void OpenClaimJournalDialog(module::ModuleContext& ctx, const ShowJournalForm& show)
{
    // The claim journal's GL ID is the library's for the rest of the command.
    const QString libraryGlId = module::Variants::of(ctx.data).glId;
    ctx.data.takeGlId(Variants::of(libraryGlId, QString()).claimDialogGlId);
    TQRJNDia form(ctx);
    form.setWindowTitle(cg("Claim GL interface Dialog"));
    show(form);
}

} // namespace velto::journal
