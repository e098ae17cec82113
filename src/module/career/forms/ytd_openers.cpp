// The opener of the year-to-date editor.

#include "module/career/forms/TFormYTD.h"
#include "module/career/forms/career_openers.h"
#include "module/module_context.h"

namespace velto::module {

void OpenYearToDateEditor(ModuleContext& ctx, const ShowForm& show)
{
    // The block carries the host's employee filter only as SQL text, which
    // is never appended to a query here: the editor lists the user's own
    // employees of the year.
    TFormYTD form(ctx, common::SqlFilter(), ctx.mayWrite(QStringLiteral("YearToDateUpdate1")));
    show(form);
}

} // namespace velto::module
