#pragma once
// What the customer codes change in the shell (the menus, the module
// commands, the logon's company selection, the main window, the audit
// listing), asked of the customer profile in one place (Variants::of) where
// the menus or a command are built; the rest reads these flags, never the
// codes.

#include "common/session/customer_profile.h"

namespace velto::shell {

struct Variants {
    // --- menus ----------------------------------------------------------
    bool programAndRoleCodes = false;     // the program and role code menus
    // The pension-scheme customer: no hour-cost menu, the NPVP set-up and
    // the second claim report instead.
    bool pensionSchemeMenus = false;
    bool rmbTaxMenu = false;              // the RMB tax menu
    // Service and selections take the original hire date.
    bool originalHireDateMode = false;
    // The field set-up menu, and the increment module's appraisal form.
    bool fieldSetupAndAppraisalIncrement = false;
    bool leaveMatrixMenu = false;         // the leave matrix menu
    bool leaveMatrixWithoutMethod = false; // the leave matrix opens with no method
    bool marriageLeaveMenu = false;       // the marriage leave allocation menu
    bool casualSickLeaveMenu = false;     // the casual sick leave allocation menu
    bool remittanceByLocationMenu = false; // the remittance-by-location report
    // CPF accounts stand in for sections: CPF set-up and selection menus,
    // the section set-up and the logon's selection by CPF account.
    bool cpfAccounts = false;
    // Sections select the CPF and the bank: their set-up and selection menus.
    bool cpfBySection = false;
    bool bankSetupBySection = false;      // the section set-up is the bank set-up
    // The logon's company selection keeps the CPF reference filter.
    bool cpfReferenceByCompany = false;
    // The logon's company selection clears the CPF reference filter (this
    // code is compared in its own spelling here, unlike cpfBySection's).
    bool clearsCpfReferenceOnSelection = false;
    bool vizMenu = false;                 // the customer's VIZ menu
    bool exchangeRateMenu = false;        // the exchange-rate menu
    bool employeeExchangeRateMenu = false; // the employees' exchange-rate menu
    // Overtime processing is shown and opens the transfer form.
    bool overtimeTransfer = false;
    bool glSetupMenus = false;            // the GL set-up menus, not the GL pay items
    bool glPayItemMenu = false;           // the GL pay items, not the GL set-up menus
    bool advanceMenu = false;             // the advance processing menu
    bool bankListByDeductionMenu = false; // the bank listing by deduction
    bool variablePointsMenu = false;      // the variable service-points menu
    bool claimGlMenus = false;            // the claim GL set-up and interface menus
    // Field changes are audited: the duplicate listing menu, the company
    // window's name on the audit listing.
    bool auditTrail = false;
    bool ttDialogMenu = false;            // the TT dialog menu
    bool claimTransactionReportMenu = false; // the claim transaction report
    bool msoReportMenu = false;           // the MSO report
    bool msoCheckingMenu = false;         // the MSO checking workbook

    // --- module commands ----------------------------------------------
    bool ownGlForms = false;              // the GL set-up, table and cost forms are the customer's
    bool ownGlTable = false;              // the GL table form of the customer's option

    // --- main window and commands --------------------------------------
    bool dailyLeaveUtilityReminder = false; // logon reminds to run the leave utility
    bool refreshesEmployeeCount = false;  // the count is refreshed when the employee form closes
    bool queryOverridesCompany = false;   // an ad hoc query replaces the company selection
    bool cpfReturnLeavesOutZeroCpf = false; // the CPF return leaves out employees without CPF

    // The field-change audit offers salary and allowance, bank and payroll.
    bool auditsSalaryBankAndPay = false;
    // The field-change audit offers the consolidated report.
    bool consolidatedAuditReport = false;
    // The export module is handed the customer's first code.
    QString exportModuleCode;

    static Variants of(const common::CustomerProfile& c)
    {
        Variants v;
        v.auditsSalaryBankAndPay = c.id6Is(QStringLiteral("AUDIT"));
        v.consolidatedAuditReport = c.id6Is(QStringLiteral("CONSOLEREPORT"));
        v.exportModuleCode = c.CustomId1;
        v.programAndRoleCodes = c.is(QStringLiteral("KU"));
        v.pensionSchemeMenus = c.is(QStringLiteral("BRELLOXAN"));
        v.rmbTaxMenu = c.is(QStringLiteral("RMBTAX"));
        v.originalHireDateMode = c.originalHireDate();
        v.fieldSetupAndAppraisalIncrement = c.id1Is(QStringLiteral("ZOLBRAK"));
        v.leaveMatrixMenu = c.id1Is(QStringLiteral("KZV")) || c.id1Is(QStringLiteral("XQV"));
        v.leaveMatrixWithoutMethod = c.id1Is(QStringLiteral("XQV"));
        v.marriageLeaveMenu = c.is(QStringLiteral("LISKOVA"));
        v.casualSickLeaveMenu = c.id2Is(QStringLiteral("INDIA"));
        v.remittanceByLocationMenu = c.id2Is(QStringLiteral("PRUMELANDOVI"));
        v.cpfAccounts = c.id2Is(QStringLiteral("CPFACC"));
        v.cpfReferenceByCompany = c.id2Is(QStringLiteral("CPFREF")) || c.id2Is(QStringLiteral("CO_VERSION"));
        v.cpfBySection = v.cpfReferenceByCompany || c.is(QStringLiteral("MULTICOMPANY WITH CPF&BANK"));
        v.bankSetupBySection = c.id2Is(QStringLiteral("CO_VERSION"));
        v.clearsCpfReferenceOnSelection = c.is(QStringLiteral("MULTICOMPANY with CPF&BANK"));
        v.vizMenu = c.is(QStringLiteral("VIZ"));
        v.exchangeRateMenu = c.is(QStringLiteral("VINRU")) || c.is(QStringLiteral("HELDORMAXIN")) || c.is(QStringLiteral("ZOB"))
                             || c.id2Is(QStringLiteral("JQ"));
        v.employeeExchangeRateMenu = c.id4Is(QStringLiteral("EXRATE_EMP"));
        v.overtimeTransfer = c.is(QStringLiteral("GORP"));
        v.glSetupMenus = c.id1Is(QStringLiteral("GL"));
        v.glPayItemMenu = c.glIs(QStringLiteral("TURBES2"));
        v.advanceMenu = c.paysWeeklyAdvances();
        v.bankListByDeductionMenu = c.id1Is(QStringLiteral("BANK"));
        v.variablePointsMenu = c.id1Is(QStringLiteral("VAR_SVSPOINT"));
        v.claimGlMenus = c.id1Is(QStringLiteral("ECLAIMGL"));
        v.auditTrail = c.id6Is(QStringLiteral("AUDIT"));
        v.ttDialogMenu = c.id6Is(QStringLiteral("DAVUVEVI"));
        v.claimTransactionReportMenu = c.id1Is(QStringLiteral("MIRKOLANE"));
        v.msoReportMenu = c.id6Is(QStringLiteral("VELQ"));
        v.msoCheckingMenu = c.id6Is(QStringLiteral("VELQORIN"));
        v.ownGlForms = c.is(QStringLiteral("TESQUILO"));
        v.ownGlTable = c.is(QStringLiteral("OSKE"));
        v.dailyLeaveUtilityReminder = c.is(QStringLiteral("GANTROVELMUSKIRE"));
        v.refreshesEmployeeCount = c.is(QStringLiteral("HOLVANEDRIMSEK"));
        v.queryOverridesCompany = c.id1Is(QStringLiteral("OVERRIDECO"));
        v.cpfReturnLeavesOutZeroCpf = c.is(QStringLiteral("HOLVANE_DRIMSEK"));
        return v;
    }
};

} // namespace velto::shell
