// The openers of the set-up tables: the claim and employee set-up forms,
// the diem, compensation and NPVP tables, the time-clock layout and the
// company account codes. Each makes its form from the command's context,
// with the rights of the command's menu item.

#include "module/forms/library_form_tools.h"
#include "module/maintenance/forms/TFormCo.h"
#include "module/maintenance/forms/TFormCompensation.h"
#include "module/maintenance/forms/TFormDiem.h"
#include "module/maintenance/forms/TFormFooter.h"
#include "module/maintenance/forms/TFormFree.h"
#include "module/maintenance/forms/TFormNPVP.h"
#include "module/maintenance/forms/TFormPanel.h"
#include "module/maintenance/forms/TFormState.h"
#include "module/maintenance/forms/TFormTime.h"
#include "module/maintenance/forms/THClaimSetup.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/module_context.h"
#include "platform/ui/prompt.h"

namespace velto::module {

// No write right is passed here, unlike the other openers of this file that hand the form a
// mayWrite result.
void OpenClaimSchemeSetup(ModuleContext& ctx, const ShowForm& show)
{
    THClaimSetup form(ctx);
    show(form);
}

// The right is asked once, when the form is made, so the form works with that answer for as long
// as it is open.
void OpenPanelDoctors(ModuleContext& ctx, const ShowForm& show)
{
    TFormPanel form(ctx, ctx.mayWrite(QStringLiteral("Panel1")));
    // The window state is set before show, so the form comes up maximised.
    form.setWindowState(Qt::WindowMaximized);
    show(form);
}

void OpenFreeFields(ModuleContext& ctx, const ShowForm& show)
{
    TFormFree form(ctx, ctx.mayWrite(QStringLiteral("FreeField1")));
    show(form);
}

void OpenReportFooter(ModuleContext& ctx, const ShowForm& show)
{
    TFormFooter form(ctx, ctx.mayWrite(QStringLiteral("MsgFooter")));
    show(form);
}

void OpenWorkingDays(ModuleContext& ctx, const ShowForm& show)
{
    TFormState form(ctx, ctx.mayWrite(QStringLiteral("STATE")));
    show(form);
}

// The answer on the right is kept in a variable because it is used twice: by the form itself and
// for the read-only setting of its controls.
void OpenDiemTable(ModuleContext& ctx, const ShowForm& show)
{
    const bool mayWrite = ctx.mayWrite(QStringLiteral("DIEM"));
    TFormDiem form(ctx, mayWrite);
    // This has to follow the construction, when the form's controls exist, and precede show, so
    // that the user doesn't meet editable fields first.
    if (!mayWrite)
        SetFormReadOnly(form, false);
    show(form);
}

// Works as the diem table does: one look-up of the right serves both the form and the read-only
// setting.
void OpenCompensationTable(ModuleContext& ctx, const ShowForm& show)
{
    const bool mayWrite = ctx.mayWrite(QStringLiteral("Compensation"));
    TFormCompensation form(ctx, mayWrite);
    if (!mayWrite)
        SetFormReadOnly(form, false);
    show(form);
}

void OpenNpvpSetup(ModuleContext& ctx, const ShowForm& show)
{
    TFormNPVP form(ctx, ctx.mayWrite(QStringLiteral("NPVPSetup")));
    show(form);
}

// The form takes the year as text, so the context's number is converted, for example 2024 to
// "2024".
void OpenTimeClockLayout(ModuleContext& ctx, const ShowForm& show)
{
    TFormTime form(ctx, QString::number(ctx.year()), ctx.mayWrite(QStringLiteral("TimeClkSetup1")));
    show(form);
}

// The messages for a maintenance user mark the stages of opening, so the last one seen tells how
// far the form got. The user kind is read once to keep them consistent.
void OpenCompanyCodes(ModuleContext& ctx, const ShowForm& show)
{
    const bool diagnostics = ctx.isMaintenanceUser();
    if (diagnostics)
        ctx.prompt.info(QStringLiteral("DataModule1.FORMGL :") + ctx.request.formCode + QStringLiteral(" FormCo "));
    TFormCo form(ctx, ctx.mayWrite(QStringLiteral("CompanySetup1")));
    if (diagnostics)
        ctx.prompt.info(QStringLiteral(" FormCo 1"));
    // The option columns and then the type are set from the command's request before FormShow is
    // called, so FormShow runs with both in place.
    form.ApplyOptionColumns(ctx.request.option2);
    if (diagnostics)
        ctx.prompt.info(QStringLiteral(" FormCo 2"));
    form.setType(ctx.request.option1);
    // FormShow is called by hand here, ahead of the host's show, so its work is done before the
    // form is displayed.
    form.FormShow();
    if (diagnostics)
        ctx.prompt.info(QStringLiteral(" FormCo 4"));
    show(form);
}

} // namespace velto::module
