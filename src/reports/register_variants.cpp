#include "reports/register_variants.h"

#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::reports {

RegisterVariants LoadRegisterVariants(db::Database& db, const QString& year, const Variants& customer)
{
    RegisterVariants v;
    // Both set: the provision columns take the place of the VDQ ones.
    if (common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("STAV")) == QLatin1String("STAV")) {
        v.customColumns = RegisterVariants::CustomColumns::Stav;
        v.customCode1 = common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("PROV_AWS"));
        v.customCode2 = common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("PROV_BONU"));
    } else if (common::GetCustomSetting(db, QStringLiteral("VDQ"), QStringLiteral("VDQ")) == QLatin1String("VDQ")) {
        v.customColumns = RegisterVariants::CustomColumns::Vdq;
        v.customCode1 = common::GetCustomSetting(db, QStringLiteral("VDQ"), QStringLiteral("VDQEE"));
        v.customCode2 = common::GetCustomSetting(db, QStringLiteral("VDQ"), QStringLiteral("VDQER"));
    }
    v.hideOvertimeShiftRest =
        common::GetCustomSetting(db, QStringLiteral("INTREP"), QStringLiteral("INTREP")) == QLatin1String("HELDRAVIN");
    db::Query p(db, QStringLiteral("SELECT MVC, CODE2, OEA_IRA FROM PAYPARA1 WHERE [YEAR] = :Y"));
    p.bind(QStringLiteral("Y"), year);
    p.open();
    if (!p.eof()) {
        const QString mvc = p.text(QStringLiteral("MVC"));
        v.variableComponent = mvc >= QLatin1String("1") && mvc <= QLatin1String("4") && customer.variableComponent;
        v.summaryTexts = p.text(QStringLiteral("CODE2")) == QLatin1String("1");
        const QString ira = p.text(QStringLiteral("OEA_IRA"));
        v.msoColumn = ira == QLatin1String("1") || ira == QLatin1String("2") || ira == QLatin1String("3");
    }
    v.allowanceRate = customer.allowanceRateInSalary;
    v.workingDaysAlways = customer.workingDaysAlways;
    v.employeeMiscInName = customer.employeeMiscInName;
    if (db.tableExists(QStringLiteral("TRNNO"))) {
        db::Query t(db, QStringLiteral("SELECT MEMO_CAREER FROM TRNNO ORDER BY RID"));
        t.open();
        if (!t.eof())
            v.footerMessage = t.text(QStringLiteral("MEMO_CAREER"));
    }
    return v;
}

} // namespace velto::reports
