#pragma once
// "Access Rights Report": the users' rights of a range of user ids
// (module/access_rights_report.h).

#include "module/maintenance/forms/range_report_form.h"

namespace velto::module {

class TFormAcess : public RangeReportForm {
    Q_OBJECT
public:
    explicit TFormAcess(ModuleContext& ctx, QWidget* parent = nullptr);

protected:
    report::PreparedReport build(const QString& from, const QString& to, const QString& companyHeading) override;
};

} // namespace velto::module
