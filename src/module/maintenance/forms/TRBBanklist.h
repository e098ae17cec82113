#pragma once
// "Bank Listing": the bank codes of a range of bank ids
// (module/library_bank_listing.h).

#include "module/maintenance/forms/range_report_form.h"

namespace velto::module {

class TRBBanklist : public RangeReportForm {
    Q_OBJECT
public:
    explicit TRBBanklist(ModuleContext& ctx, QWidget* parent = nullptr);

protected:
    report::PreparedReport build(const QString& from, const QString& to, const QString& companyHeading) override;
};

} // namespace velto::module
