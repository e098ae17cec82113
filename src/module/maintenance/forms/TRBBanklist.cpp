/*
 * Fills the range dialog with the bank codes and turns the two chosen bank ids into the bank
 * listing. The base class runs the list reader once while it constructs itself, and calls build on
 * each click of the preview button.
 */
#include "module/maintenance/forms/TRBBanklist.h"

#include "module/maintenance/library_bank_listing.h"
#include "module/module_context.h"

namespace velto::module {

TRBBanklist::TRBBanklist(ModuleContext& ctx, QWidget* parent)
    : RangeReportForm(ctx, {"TRBBanklist", "Bank Listing", "From Bank code", "To Bank code", "&Preview"},
                      [&ctx] {
                          QList<Entry> entries;
                          // The bank id is the entry's code and so what build receives later;
                          // branch and name are display text only.
                          for (const BankCodeRow& b : BankCodeRows(ctx.db))
                              entries.append({b.bankId, b.branch + QStringLiteral("  ") + b.name});
                          return entries;
                      },
                      parent)
{
}

report::PreparedReport TRBBanklist::build(const QString& from, const QString& to, const QString& companyHeading)
{
    BankListingParams p;
    p.fromBank = from;
    p.toBank = to;
    p.companyHeading = companyHeading;
    return LibraryBankListing(ctx_.db, p);
}

} // namespace velto::module
