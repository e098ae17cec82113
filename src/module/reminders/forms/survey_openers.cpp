// The opener of the labour market survey: the dialog gets the command's
// user and period from the context.

#include "module/module_context.h"
#include "module/reminders/forms/TFormSurvey.h"
#include "module/reminders/forms/reminder_openers.h"

namespace velto::module {

void OpenLabourSurvey(ModuleContext& ctx, const ShowForm& show)
{
    TFormSurvey form(ctx);
    show(form);
}

} // namespace velto::module
