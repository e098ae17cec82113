#include "shell/main/forms/menu_session.h"
#include "shell/customer_variants.h"

#include "common/session/session.h"

namespace velto::shell {

void ApplyCreationRules(MenuModel& m, common::Session& s, const common::SettingsFile& settings,
                        const CreationFacts& facts)
{
    s.applySettingsFile(settings);
    const CreationOutcome out = ApplyCreationRules(m, settings, Variants::of(s.customer), s.ClaimLinkEnabled, facts);
    if (out.customProgram7)
        s.CustomProgram7 = *out.customProgram7;
}

void ApplyRights(MenuModel& m, db::Database& db, common::Session& s, RightsContext ctx)
{
    ctx.hrOnlyMode = s.HrOnlyMode;
    if (ApplyRights(m, db, s.userContext(), std::move(ctx)).auditOn)
        s.AuditFlag = QStringLiteral("T");
}

void ApplyCompanyModes(db::Database& db, common::Session& s)
{
    const CompanyModes modes = ReadCompanyModes(db);
    if (modes.chinaVersion)
        s.VersionId = QStringLiteral("CHINA");
    if (modes.multiCompany)
        s.MultiCompanyMode = true;
}

void ApplyCustomRowRules(MenuModel& m, db::Database& db, common::Session& s)
{
    CustomRowOutcome out = ApplyCustomRowRules(m, db, s.customer);
    s.customer = std::move(out.customer);
    if (out.fundsOption)
        s.FundsOption = QStringLiteral("CFUNDS");
    if (out.hideBankGroup)
        s.HideBankGroup = true;
    s.OriginalHireDateMode = out.originalHireDateMode;
}

void ApplyShowRules(MenuModel& m, db::Database& db, common::Session& s, const ShowFacts& facts,
                    const QString& maintenanceUserId)
{
    const ShowOutcome out = ApplyShowRules(m, db, Variants::of(s.customer), s.userContext(), s.companyContext(), facts,
                                           maintenanceUserId);
    s.MultiCompanyMode = out.multiCompanyMode;
    s.AnniversaryLeave = out.anniversaryLeave;
}

} // namespace velto::shell
