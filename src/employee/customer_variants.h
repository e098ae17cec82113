#pragma once
// What the customer codes change in the employee records (the employee
// form and its pages, the approval and cost-centre rows kept beside an
// employee, the salary scales), asked of the customer profile in one place
// (Variants::of) where a form, page or service starts; the rest reads these
// flags, never the codes.

#include "common/session/customer_profile.h"

namespace velto::employee {

struct Variants {
    // Claim approval flows follow the customer's own level settings.
    bool ownClaimApprovalLevels = false;
    // The e-claim approver user is kept with the employee.
    bool keepsClaimApproverUser = false;
    // The overtime group rows (OT_GRP_EMP) follow the employee.
    bool syncsOtGroupRows = false;
    // ... with the processing row (PROCESS 1) and the supervisor as well.
    bool otGroupProcessRow = false;
    // The payslip password is copied for the mail program (EMAIL_PASS).
    bool copiesPayslipPasswordForMail = false;
    // Cost allocation is by cost centre and company, not department.
    bool costAllocationByCompany = false;
    // A saved cost allocation updates the employee's program codes.
    bool costAllocationUpdatesProgramCodes = false;
    // MVC is on the new salary whatever the company's basis.
    bool mvcOnNewSalary = false;
    // The company's mandatory fields are checked on every save.
    bool checksMandatoryFields = false;
    // A division "P" employee's leave is recalculated when saved.
    bool recalculatesDivisionPLeave = false;
    // The optional progression codes take no salary scale.
    bool optionalProgressionWithoutScale = false;
    // The allowance page has a reference number.
    bool allowanceReferenceNo = false;
    // The allowance page has a rate and a frequency.
    bool allowanceRateAndFrequency = false;
    // The bank page is the offshore (brought-forward payment) one.
    bool offshoreBankPage = false;
    // A changed career row is saved or cancelled on leaving the page
    // instead of holding the page.
    bool careerSettledOnLeave = false;
    // A new employee's BOOLEAN11 free field starts ticked.
    bool freeFieldBoolean11Ticked = false;
    // F5 on the employee form opens the customer's own module.
    bool f5OpensOwnModule = false;
    // Pay set-up changes are written to the audit trail.
    bool auditsPaySetup = false;

    // A new employee starts with service points (and the customer's service
    // code where CUSTOMID2 gives one).
    bool servicePointDefaults = false;
    bool serviceCodeDefault = false;
    // A new employee starts daily-paid in US dollars.
    bool usdDailyPaidDefaults = false;
    // Saving an employee does not recalculate his leave entitlement.
    bool leaveNotRecalculatedOnSave = false;
    // The new employee's service point amount and service code, as the
    // customer keeps them.
    QString servicePointAmount;
    QString defaultServiceCode;
    // Cost allocations are imported by batch number.
    bool importsCostByBatchNo = false;
    // The last value of every employee field is kept in LASTUPDREC.
    bool keepsLastUpdateRecord = false;
    // An empty e-payslip password is generated when the employee is saved.
    bool generatesPortalPassword = false;

    static Variants of(const common::CustomerProfile& c)
    {
        const QString eclaim = QStringLiteral("ECLAIM");
        Variants v;
        v.servicePointDefaults = c.id1Is(QStringLiteral("SERVICEPOINT"));
        v.serviceCodeDefault = c.id2Is(QStringLiteral("SRV_CODE"));
        v.usdDailyPaidDefaults = c.id1Is(QStringLiteral("NOLTRIX"));
        v.leaveNotRecalculatedOnSave = c.id1Is(QStringLiteral("HOLVANE_DRIMSEK"));
        v.servicePointAmount = c.CustomId1Value;
        v.defaultServiceCode = c.CustomId2Value;
        v.importsCostByBatchNo = c.CustomId1Value.trimmed() == QLatin1String("BATCH_NO");
        v.keepsLastUpdateRecord = c.id1Is(QStringLiteral("ZUNWELOR"));
        v.generatesPortalPassword = c.id2Is(QStringLiteral("GENERATE_EPWD"));
        v.ownClaimApprovalLevels = c.id1Is(QStringLiteral("KU"));
        v.keepsClaimApproverUser = (c.is(eclaim) || c.id2Is(eclaim)) && !c.is(QStringLiteral("GANTROVELMUSKIRE"))
                                   && !c.id1Is(QStringLiteral("KYV")) && !c.id1Is(QStringLiteral("ECLAIMGIRO"));
        v.syncsOtGroupRows = c.id1Is(QStringLiteral("KU")) || c.is(QStringLiteral("SYN_GRP_EMP")) || c.is(QStringLiteral("FARLUDE"));
        v.otGroupProcessRow = c.id1Is(QStringLiteral("KU"));
        v.copiesPayslipPasswordForMail = c.id1Is(QStringLiteral("EMAIL_PASS"));
        v.costAllocationByCompany = c.id1Is(QStringLiteral("DUZUDEZOV"));
        v.costAllocationUpdatesProgramCodes = c.is(QStringLiteral("KU"));
        v.mvcOnNewSalary = c.is(QStringLiteral("MVC"));
        v.checksMandatoryFields = c.id1Is(QStringLiteral("ZOLBRAK"));
        v.recalculatesDivisionPLeave = c.is(QStringLiteral("FARLUDE"));
        v.optionalProgressionWithoutScale = c.id1Is(QStringLiteral("PALDRIX_VESOM"));
        v.allowanceReferenceNo = c.id2Is(QStringLiteral("MOXU"));
        v.allowanceRateAndFrequency = c.id1Is(QStringLiteral("PALDRIX_VESOM"));
        v.offshoreBankPage = c.id6Is(QStringLiteral("DAVUVEVI"));
        v.careerSettledOnLeave = c.is(QStringLiteral("ZUNDERO"));
        v.freeFieldBoolean11Ticked = c.id3Is(QStringLiteral("QUENTAL_BORSIWEKA"));
        v.f5OpensOwnModule = c.is(QStringLiteral("TESQUILO"));
        v.auditsPaySetup = c.id6Is(QStringLiteral("AUDIT"));
        return v;
    }
};

} // namespace velto::employee
