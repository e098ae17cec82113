/*
 * Gives the shared range form its texts, its list of users to choose from and the report built for
 * the chosen range.
 */
#include "module/maintenance/forms/TFormAcess.h"

#include "module/maintenance/access_rights_report.h"
#include "module/module_context.h"

namespace velto::module {

TFormAcess::TFormAcess(ModuleContext& ctx, QWidget* parent)
    : RangeReportForm(ctx, {"TFormAcess", "Access Rights Report", "From ID ", "To", "&Print"},
                      [&ctx] {
                          // The list is read when the base form calls this function; ctx is held
                          // by reference, so the context must stay alive as long as that can
                          // happen.
                          QList<Entry> entries;
                          for (const AccessUser& u : AccessReportUsers(ctx.db))
                              entries.append({u.id, u.name});
                          return entries;
                      },
                      parent)
{
}

report::PreparedReport TFormAcess::build(const QString& from, const QString& to, const QString& companyHeading)
{
    AccessReportParams p;
    p.fromId = from;
    p.toId = to;
    p.companyHeading = companyHeading;
    return AccessRightsReport(ctx_.db, p);
}

} // namespace velto::module
