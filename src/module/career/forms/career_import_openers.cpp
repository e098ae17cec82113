// The opener of the career data import.

#include "module/career/forms/TFormImport.h"
#include "module/career/forms/career_openers.h"
#include "module/module_context.h"

namespace velto::module {

void OpenCareerImport(ModuleContext& ctx, const ShowForm& show)
{
    CareerImportOptions options;
    options.userId = ctx.userId();
    options.year = ctx.year();
    options.period = ctx.period();
    options.mayDelete = ctx.hasMenuRight(QStringLiteral("CAREERIMP"), QStringLiteral("D"));
    // The host's condition comes as text; only a typed filter may reach the
    // import's SQL, so the user's EMPSERV rows alone decide what he sees.
    TFormImport form(ctx, show, std::move(options));
    show(form);
}

} // namespace velto::module
