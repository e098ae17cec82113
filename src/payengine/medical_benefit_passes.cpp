#include "payengine/medical_benefit_passes.h"

#include "common/records/medical_entitlement.h"
#include "common/session/stored_settings.h"
#include "common/values/rounding.h"
#include "payengine/claims_passes.h"
#include "payengine/employee_pay.h"
#include "platform/db/query.h"

namespace velto::payrun {

MedicalBalance HasSickLeaveAndMedicalBalance(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, int benefitYear)
{
    MedicalBalance b;
    const QString empCode = key.EmpCode;
    if (db.tableExists(QStringLiteral("LEAV_TRX"))) {
        db::Query q(db, QStringLiteral("SELECT LEAVE_CODE, SUM([DAY]) AS [DAY] FROM LEAV_TRX WHERE APPROVED = 'Y' "
                                       "AND (LEAVE_CODE = 'SICK' OR LEAVE_CODE = 'HOSP') AND EMPCODE = :EMPCODE "
                                       "AND [DATE] >= :DATE1 AND [DATE] <= :DATE2 GROUP BY LEAVE_CODE"));
        q.bind(QStringLiteral("EMPCODE"), empCode)
            .bind(QStringLiteral("DATE1"), QDate(benefitYear, 1, 1))
            .bind(QStringLiteral("DATE2"), QDate(benefitYear, 12, 31));
        for (q.open(); !q.eof(); q.next())
            if (q.money(QStringLiteral("DAY")) != Money())
                b.tookSickLeave = true;
    }
    const QString year = QString::number(benefitYear);
    if (db.tableExists(QStringLiteral("MEDICAL"))) {
        db::Query q(db, QStringLiteral("SELECT SUM(EMPLOYER_AMOUNT) AS AMOUNT FROM MEDICAL WHERE MEDICAL_CODE = 'MEDICAL' "
                                       "AND EMPCODE = :EMPCODE AND CLAIM_APPROVED = :YES "
                                       "AND PERIOD_TO_TRANSFER >= :PERIOD1 AND PERIOD_TO_TRANSFER <= :PERIOD2"));
        q.bind(QStringLiteral("EMPCODE"), empCode)
            .bind(QStringLiteral("YES"), true)
            .bind(QStringLiteral("PERIOD1"), year + QStringLiteral("01"))
            .bind(QStringLiteral("PERIOD2"), year + QStringLiteral("12"));
        q.open();
        if (!q.eof())
            b.claimed = q.money(QStringLiteral("AMOUNT"));
    }
    const SetupRow& e = employeeRow;
    common::MedicalEntitlementRequest r;
    r.empNo = empCode;
    r.benefitScheme = e.text(QStringLiteral("BENEFIT_SCHEME"));
    r.hired = e.date(QStringLiteral("HIRED_DATE"));
    r.termination = e.date(QStringLiteral("TERMINATION_DATE"));
    r.claimCode = QStringLiteral("MEDICAL");
    r.period = year + QStringLiteral("12");
    // The yearly entitlement rows count where the company keeps them, as on
    // the claim forms.
    r.yearlyRows = common::GetCustomSetting(db, QStringLiteral("CLAIM"), QStringLiteral("ENTITLEMENT")) == QLatin1String("Y");
    b.entitlement = common::RoundDec(2, common::LoadProratedMedicalEntitlement(db, r));
    return b;
}

Money PostRemainingMedicalBenefit(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const SetupRow& employeeRow, const Variants& variants)
{
    const QString& item = variants.remainingMedicalBenefitItem;
    if (item.isEmpty() || choices.RunItemCode.isEmpty() || item != choices.RunItemCode)
        return Money();
    const MedicalBalance b = HasSickLeaveAndMedicalBalance(db, key, employeeRow, choices.RunYear - 1);
    const Money amount = b.answer() ? Money() : common::RoundDec(2, b.entitlement - b.claimed);
    SetAllowanceRowAmount(db, *&notices, key, choices, choices.RunItemCode, amount);
    return amount;
}

} // namespace velto::payrun
