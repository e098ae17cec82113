// The openers of the reminders and the date listings.

#include "module/reminders/forms/reminder_openers.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "module/reminders/forms/TFormAuto.h"
#include "module/reminders/forms/TFormDairyDialog.h"
#include "module/reminders/forms/TFormDate.h"
#include "platform/report/output.h"

#include <QPrintPreviewDialog>

namespace velto::module {

void OpenReminders(ModuleContext& ctx, const ShowForm& show)
{
    // "Q" (the session's start): the form stays hidden; the report shows
    // when there is something to remind of.
    if (ctx.request.option1 == QLatin1String("Q")) {
        ShowRemindersQuietly(ctx, [&](const report::Document& doc) {
            const std::unique_ptr<QPrintPreviewDialog> preview = report::makePreview(doc);
            show(*preview);
        });
        return;
    }
    TFormAuto form(ctx);
    show(form);
}

void OpenDateListing(ModuleContext& ctx, const ShowForm& show)
{
    TFormDairyDialog form(ctx);
    show(form);
}

void OpenHireListing(ModuleContext& ctx, const ShowForm& show)
{
    TFormDate form(ctx);
    show(form);
}

} // namespace velto::module
