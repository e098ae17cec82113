#include "shell/main/menu_rules.h"
#include "shell/customer_variants.h"

#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "shell/modules/module_host.h"

#include <QHash>

namespace velto::shell {

namespace {
const QString T = QStringLiteral("T");
bool eq(const QString& a, const char* b) { return a == QLatin1String(b); }
} // namespace

CreationOutcome ApplyCreationRules(MenuModel& m, const common::SettingsFile& st, const Variants& cu, bool claimLink,
                                   const CreationFacts& facts)
{
    CreationOutcome out;

    // GLID
    const QString glId = st.glId;
    m.showItem("CPF Accrual Setup", eq(glId, "BRAXOLT"));
    m.showItem("General Setup for Pay items", eq(glId, "WIBLO") || eq(glId, "CALVERD"));
    if (!m.itemVisible("General Setup for Pay items") && eq(st.glItem, "YES"))
        m.showItem("General Setup for Pay items", true);
    m.showItem("GL Account Mapping Table Setup", eq(glId, "WIBLO"));
    m.showItem("GL Account for BONUS's CPF", eq(glId, "PLOV") || eq(glId, "JOC") || eq(glId, "FJX"));
    // CLAIM
    if (!claimLink) {
        m["ModifyClaimRecord1"].visible = false;
        m["ModifyClaimRecord2"].visible = false;
        m["ClaimProcessing"].visible = false;
    }
    // CUSTOM
    m.showItem("Batch Leave Record", eq(st.custom, "PENKAV"));
    m.showItem("Batch Claim Record", eq(st.custom, "PENKAV"));
    // CUSTOM_PROGRAM..7
    const char* names[7] = {"CUSTOMPROGRAM", "CUSTOMPROGRAM1", "CUSTOMPROGRAM2", "CUSTOMPROGRAM3",
                            "CUSTOMPROGRAM5", "CUSTOMPROGRAM6", "CUSTOMPROGRAM7"};
    const char* captions[7] = {"CUSTOM PROGRAM1 [", "CUSTOM PROGRAM2 [", "CUSTOM PROGRAM3 [", "CUSTOM PROGRAM4 [",
                               "DOT NET program [", "CUSTOM PROGRAM6 [", "CUSTOM PROGRAM7 ["};
    for (int i = 0; i < 7; ++i) {
        const QString value = st.customProgram[i];
        MenuEntry& e = m[QLatin1String(names[i])];
        if (!value.isEmpty()) {
            e.visible = true;
            e.caption = QLatin1String(captions[i]) + value + QLatin1Char(']');
        }
    }
    if (st.customProgram[6].isEmpty()) {
        QString base = QString::fromLatin1(RoleLibrary::RestDayCheck);
        base.chop(4);
        out.customProgram7 = base;
        MenuEntry& e = m["CUSTOMPROGRAM7"];
        e.visible = facts.libraryPresent(QString::fromLatin1(RoleLibrary::RestDayCheck));
        e.caption = QStringLiteral("RD Checking Report");
    }
    // NETAPP1
    if (!st.netApp1.isEmpty()) {
        m["NETAPP1"].visible = true;
        m["NETAPP1"].caption = st.netApp1Name;
    }

    // Files beside the program.
    if (facts.programFilePresent(QStringLiteral("Brevanix.Quillmoor/Quillmoor.exe")))
        m["LabourMarketSurveyNEW"].visible = true;
    if (facts.libraryPresent(RoleLibrary::InternalReport2)) {
        m["FENWOLD"].visible = true;
        m["FENWOLD"].tag = 1;
    } else {
        m["FENWOLD"].tag = 0;
        m["FENWOLD"].visible = facts.libraryPresent(RoleLibrary::InternalReport1);
    }
    m["ReportWriter1"].visible = facts.libraryPresent(RoleLibrary::ReportWriter);
    const bool retro = facts.libraryPresent(RoleLibrary::RetroPayment);
    m["ProcessHalvoris"].visible = retro;
    m["HalvorisTransfer"].visible = retro;
    m["EPAYSLIP"].visible = facts.libraryPresent(RoleLibrary::EPayslip);
    m["SELVARIN"].visible = facts.libraryPresent(RoleLibrary::PivotTable);
    m["CLMLVRPT"].visible = facts.libraryPresent(RoleLibrary::LeaveReport);
    m["HISTORYEXCEL"].visible = facts.libraryPresent(RoleLibrary::PayHistorySheet);
    m["PRINTCHEQ"].visible = facts.libraryPresent(RoleLibrary::ChequePrinting);
    if (!m["HISTORYEXCEL"].visible && eq(st.showMenu, "PAY_HIST_XLS"))
        m["HISTORYEXCEL"].visible = true;
    if (!m["SELVARIN"].visible && eq(st.showPivot, "YES"))
        m["SELVARIN"].visible = true;
    if (!m["EPAYSLIP"].visible && eq(st.showEpayslip, "YES"))
        m["EPAYSLIP"].visible = true;

    // Customer code and columns.
    if (cu.programAndRoleCodes) {
        m["ProgramCode"].visible = true;
        m["RoleCode"].visible = true;
    }
    // The NPVP and MVP set-up stays reachable for every company: the pay
    // run reads its rows wherever they are kept.
    if (cu.pensionSchemeMenus)
        m["HOURCOST"].visible = false;
    if (!facts.payHistoryHasIsLock) {
        m["LockUnLockPeriod2"].visible = false;
        m["LockUnLockPeriod2"].tag = 1;   // unavailable: show keeps it hidden
    }
    if (!facts.leaveTxHasEntitle1)
        m["LVCOSTSC"].visible = false;
    // Weekly cycles live on the status-bar popup (the window builds it).
    return out;
}

void ApplyCompanyParameterRules(MenuModel& m, const QString& mvc, const QString& oeaIra)
{
    m["VIZ"].visible = eq(mvc, "5");
    const bool mso = eq(oeaIra, "1") || eq(oeaIra, "2") || eq(oeaIra, "3");
    m["CPFRETURNMSO"].visible = mso;
    m["CPFPALInternetMSO"].visible = mso;
    m["CPFLINEMSO"].visible = mso;
    if (eq(oeaIra, "3")) {
        m["CPFRETURNMSO"].caption = QStringLiteral("CPF RETURN - (PMBS)");
        m["CPFPALInternetMSO"].caption = QStringLiteral("CPF PAL - Internet- (PMBS)");
        m["CPFLINEMSO"].caption = QStringLiteral("CPF Line - Internet- (PMBS)");
    }
}

bool IsUnrestrictedUser(const common::UserContext& user, const QString& maintenanceUserId)
{
    return eq(user.userRole, "SYSCON") || eq(user.userRole, "SUSER") || eq(user.userRole, "AUDIT")
           || (!maintenanceUserId.isEmpty() && user.userId == maintenanceUserId) || eq(user.userId, "MASTER");
}

namespace {

void enableFollow(MenuModel& m, const QString& item, const QString& master)
{
    m.enableItem(item, m.itemEnabled(master));
}

} // namespace

RightsOutcome ApplyRights(MenuModel& m, db::Database& db, const common::UserContext& user, RightsContext ctx)
{
    RightsOutcome out;
    out.auditOn = eq(user.userId, "MASTER");

    const bool unrestricted = IsUnrestrictedUser(user, ctx.maintenanceUserId);
    QHash<QString, bool> rights;
    if (!unrestricted) {
        db::Query q(db, QStringLiteral("SELECT MENU, [ACCESS] FROM PASSTBL WHERE ID = :ID"));
        q.bind(QStringLiteral("ID"), user.userId);
        for (q.open(); !q.eof(); q.next())
            rights.insert(q.text(QStringLiteral("MENU")).trimmed(), q.boolean(QStringLiteral("ACCESS")));
    }
    for (auto& e : m.entries()) {
        if (unrestricted) {
            (e.button ? e.visible : e.enabled) = true;
        } else if (auto it = rights.constFind(e.name); it != rights.constEnd()) {
            (e.button ? e.visible : e.enabled) = it.value();
        }
        if (ctx.hrOnlyMode)
            e.enabled = false;
    }

    if (ctx.hrOnlyMode) {
        for (const char* b : {"Processitem", "Modifyitem", "Customize"})
            m[QLatin1String(b)].visible = false;
        for (const char* c : {"Full Attendance Report", "Departmental Medical Leave Report ", "Family Report"})
            m.showItem(QLatin1String(c), false);
        ctx.payrollModule = false;
        for (const char* b : {"Updateitem", "Reportitem", "LeaveAppl", "ReportWriter", "QueryGntor", "ChangePeriod",
                              "Utitlity", "Profiles", "PayrollSetup", "LeaveSetup", "HumanRes"})
            m[QLatin1String(b)].enabled = true;
        for (const char* b : {"Processitem", "HRSetup", "ClaimRecord"})
            m[QLatin1String(b)].enabled = false;
        for (const char* c :
             {"Extended Sick Leave Allocation", "Others Code Table", "Supervisor Setup", "Leave Adjustment Record",
              "Leave Costing Report", "Leave Adjustment Report", "Employee Employment", "Employee's Free Field",
              "Leave Reports", "Leave Allocation", "Leave Administration", "Working Day Setting - Holiday State",
              "Leave Code", "Global Change", "Leave Utility", "Initialize New Year", "Change Master Password",
              "User Password Setup", "Query Selection", "Query Expert", "Leave Record", "&Custom Report",
              "Report Generator", "Leave Entitlement", "Leave Balance Report", "Leave Attendance Report",
              "Leave Taken Report", "Employee Record", "Employee Other Details", "Employee Bank Details",
              "Employee Confirm && Termination", "Employee's Contact", "Employee's Spouse Details",
              "Employee's Allowance/Deduction", "Employee's Career Progress", "Employee's Calendar", "Employee's Misc",
              "Pay Period (Pay Group)", "Family Record", "Audit Trail Report ", "Audit Trail [ User Access Right Setup ]",
              "Management Reports", "External Reports", "By Employee No", "By Employee's Name", "By Department",
              "By NRIC No", "Leave Costing Report  [Landscape]"})
            m.enableItem(QLatin1String(c), true);
        for (auto& e : m.entries())
            if (e.menu == QLatin1String("PopupMenuOthCode"))
                e.enabled = true;
        for (const char* c : {"Audit Trail Report [Bank/Career/CPF Act/Misc]", "Auto Prompting Report",
                              "Labour Market Survey ", "Quick Employee List"}) {
            m.enableItem(QLatin1String(c), true);
            m.showItem(QLatin1String(c), true);
        }
        for (const char* c : {"Community Funds/SDF", "CPF Tables", "Bank Codes", "Foreign Worker Levy Table",
                              "Allowance/Deduction Table   ", "Formula Setup", "NPVP && MVP Setup"})
            m.enableItem(QLatin1String(c), false);
    }

    if (eq(user.userRole, "SYSCON") || eq(user.userRole, "SUSER")) {
        m["Utitlity"].visible = m["Utitlity"].enabled = true;
        m["Password1"].visible = m["Password1"].enabled = true;
    }

    if (ctx.payrollModule) {
        m["HumanRes"].caption = QStringLiteral("Family");
        for (const char* c : {"Training Course Claim Table", "Course Fee Table", "HR Code Setup"})
            m.showItem(QLatin1String(c), false);
        m.showItem(QStringLiteral("Employee's Vaccination"), true);
        if (!unrestricted) {
            db::Query q(db, QStringLiteral("SELECT [ACCESS] FROM PASSTBL WHERE ID = :ID AND MENU = 'FamilyDetails1'"));
            q.bind(QStringLiteral("ID"), user.userId);
            q.open();
            if (!q.eof()) {
                const bool access = q.boolean(QStringLiteral("ACCESS"));
                m.enableItem(QStringLiteral("Family Record"), access);
                m.enableItem(QStringLiteral("Family Report"), access);
            }
        }
    }

    if (ctx.hrModule) {
        m["HumanRes"].caption = QStringLiteral("Human Resource");
        for (const char* c : {"Claim Table", "Training Course Claim Table", "Course Fee Table", "HR Code Setup",
                              "Employee's Panel Doctor"})
            m.enableItem(QLatin1String(c), true);
        for (const char* c : {"Training Course Claim Table", "Course Fee Table", "HR Code Setup"})
            m.showItem(QLatin1String(c), true);
        m["HRSetup"].enabled = true;
        m["ClaimRecord"].enabled = true;
        m.showItem(QStringLiteral("Employee's Vaccination"), true);
        m.showItem(QStringLiteral("External Reports"), true);
        m["Processitem"].visible = false;
        m["Modifyitem"].visible = false;
        for (const char* c :
             {"Payroll Department Report", "Payroll Cost Centre Report", "YTD Departmental Report",
              "YTD Cost Centre Report", "Pay-Slip", "Pay History Report", "Checking Report", "Details/Summary",
              "Gross Rate Pay Report", "NSP Report", "Community Funds/SDF", "CPF Tables", "Foreign Worker Levy Table",
              "Formula Setup", "Cost Centre Table", "Pay History-Variance Report", "Total Paid Out Report",
              "Salary Reconciliation Report", "CPF MAX Report", "CPF Excess/Shortfall Report", "CPF Variance Reports",
              "Advance Management Reports", "NPL/Shift/OT/Rest-day", "Bank/Cash/Cheq", "Bank Diskette Export",
              "SDF/FWL", "CPF", "YTD CPFMAX Table", "Year To Date Update", "Lock/UnLock Period",
              "Lock/Unlock Pay Record ", "Bonus/Allowance Data Import  "})
            m.showItem(QLatin1String(c), false);
    }

    // "YTD CPFMAX Table" is the module library's one form of the table the
    // pay run's CPF ceiling reads: it stays where the rights put it.
    enableFollow(m, "Lock/Unlock Pay Record ", "Lock/UnLock Period");
    enableFollow(m, "Audit Trail Report [Bank/Career/CPF Act/Misc]", "Audit Trail Report ");
    enableFollow(m, "Audit Trail [ User Access Right Setup ]", "Audit Trail Report ");
    enableFollow(m, "Payroll Summary Report (Landscape)", "Payroll Department Report");
    enableFollow(m, "Payroll Registry  Report", "Payroll Department Report");
    enableFollow(m, "CPF-RETURN-(LANDSCAPE)", "CPF-RETURN");
    enableFollow(m, "Pay History - Pivot Table", "Pay History Report");
    enableFollow(m, "Pay History - Excel Format", "Pay History Report");
    const bool payRecordVisible = m["Payrecord1"].visible;
    for (const char* n : {"VIZ", "LongServiceAward1"})
        if (m[QLatin1String(n)].visible)
            m[QLatin1String(n)].visible = payRecordVisible;
    return out;
}

CompanyModes ReadCompanyModes(db::Database& db)
{
    CompanyModes modes;
    modes.chinaVersion =
        common::GetCustomSetting(db, QStringLiteral("VERSIONID"), QStringLiteral("VERSIONID")) == QLatin1String("CHINA");
    modes.multiCompany = common::GetCustomSetting(db, QStringLiteral("CO_VERSION"), QStringLiteral("CO_VERSION"))
                         == QLatin1String("CO_VERSION");
    return modes;
}

CustomRowOutcome ApplyCustomRowRules(MenuModel& m, db::Database& db, common::CustomerProfile customer)
{
    CustomRowOutcome out;
    m["BonusDataImport1"].visible = true;
    db::Table t(db, QStringLiteral("CUSTOM"));
    t.open();
    for (; !t.eof(); t.next()) {
        const QString program = t.text(QStringLiteral("PROGRAM"));
        const QString parameter = t.text(QStringLiteral("PARAMETER"));
        const QString value = t.text(QStringLiteral("PARAMETER_VALUE"));
        const bool descT = t.text(QStringLiteral("DESC")) == T;
        customer.applyCustomRow(program, parameter, value);
        if (eq(program, "CFUNDS"))
            out.fundsOption = true;
        else if (eq(program, "GORP2014"))
            m["OvertimeProcessing1"].tag = 100;
        else if (eq(program, "CUSTOMID2") && eq(value, "MOXU")) {
            m["ReferenceNo1"].visible = true;
            m["ReferenceList1"].visible = true;
        } else if (eq(program, "WITHHELD") && descT)
            m["SalaryWithheld"].visible = true;
        else if (eq(program, "HIDEBGROUP") && descT)
            out.hideBankGroup = true;
        else if (eq(program, "JOURNAL") && descT) {
            m["JournalReport2"].visible = true;
            m["GeneralLedger2"].visible = true;
        } else if (eq(program, "EXPORTFILE") && descT)
            m["EXPORT1"].visible = true;
        else if (eq(program, "JOBCOST") && descT)
            m["JOBCOST"].visible = true;
        else if (eq(program, "COSTCTR") && descT)
            m["COSTCTR"].visible = true;
        else if (eq(program, "NPVP") && descT)
            m["NPVPSetup"].visible = true;
        else if (eq(program, "CUSTOMID1") && eq(value, "VAR_SVSPOINT"))
            m["VARPOINT"].visible = true;
    }
    const Variants cu = Variants::of(customer);
    m["RMBTax1"].visible = cu.rmbTaxMenu;
    m["FIELDSETUP"].visible = false;
    if (cu.fieldSetupAndAppraisalIncrement)
        m["FIELDSETUP"].visible = true;
    out.originalHireDateMode = cu.originalHireDateMode;
    out.customer = std::move(customer);
    return out;
}

ShowOutcome ApplyShowRules(MenuModel& m, db::Database& db, const Variants& cu, const common::UserContext& user,
                           const common::CompanyContext& company, const ShowFacts& facts,
                           const QString& maintenanceUserId)
{
    ShowOutcome out;
    out.multiCompanyMode = company.multiCompanyMode;
    auto setting = [&](const char* module, const char* parameter) {
        return common::GetCustomSetting(db, QLatin1String(module), QLatin1String(parameter));
    };
    m["TimeClkSetup1"].visible = true;
    // Every company database keeps the panel clinics' table.
    m["PanelDoctor1"].visible = true;
    m["TimeClkInterface1"].visible = true;
    m["LVMATRIX"].visible = cu.leaveMatrixMenu;
    if (setting("LEAVE", "LVMTATRX") == QLatin1String("YES"))
        m["LVMATRIX"].visible = true;
    m["leaveRec"].enabled = m["LeaveRecord2"].enabled;
    m["CLAIM"].enabled = m["MedicalRecord1"].enabled;
    m["MarriageLeaveAllocation1"].visible = cu.marriageLeaveMenu;
    m["LockUnLockPeriod2"].visible = m["LockUnLockPeriod2"].tag == 1 || facts.lockPayRecordUnavailable
                                         ? false : m["LockUnLockPeriod1"].visible;
    const QString prorate = facts.leaveProrateMethod;
    m["InitPrd"].visible = eq(prorate, "A") || eq(prorate, "B") || eq(prorate, "Z");
    if (cu.pensionSchemeMenus)
        m["ClaimReport2"].visible = true;
    m["ClaimReport2"].enabled = m["MedicalRecord1"].enabled;
    for (const char* n : {"SelectCompany1", "CompanySetup1", "SelectSection1"}) {
        m[QLatin1String(n)].visible = company.multiCompanyMode;
        m[QLatin1String(n)].enabled = company.multiCompanyMode;
    }
    m["SelectCPF1"].caption = QStringLiteral("Select CPF");
    m["RemittanceByLocation1"].visible = cu.remittanceByLocationMenu;

    // CPF account mode.
    const bool cpfAcc = cu.cpfAccounts || setting("PAYROLL", "CPFACC") == QLatin1String("Y");
    if (cpfAcc) {
        m["SelectSection1"].visible = false;
        m["SelectCPF1"].visible = true;
        m["SectionSetup1"].visible = true;
        m["SectionSetup1"].caption = QStringLiteral("CPF Setup");
        m["SectionSetup1"].enabled = true;
        out.multiCompanyMode = true;
    } else if (cu.cpfBySection) {
        m["SelectSection1"].visible = m["SelectSection1"].enabled = true;
        m["SelectCPF1"].visible = true;
        m["SectionSetup1"].visible = m["SectionSetup1"].enabled = true;
    }
    if (cu.bankSetupBySection) {
        m["SectionSetup1"].caption = QStringLiteral("Bank Setup By Section");
        m["SelectCPF1"].visible = true;
        m["SelectCPF1"].caption = QStringLiteral("Select CPF");
    }

    m["BatchTransfer1"].visible = true;
    m["BatchEntry1"].visible = true;
    if (cu.vizMenu)
        m["VIZ"].visible = true;
    if (cu.exchangeRateMenu)
        m["EXRATE"].visible = true;
    m["EXRATE_EMP"].visible = cu.employeeExchangeRateMenu;
    if (cu.overtimeTransfer || m["OvertimeProcessing1"].tag == 100)
        m["OvertimeProcessing1"].visible = true;
    const char* glItems[] = {"DetailedGenaralLedgerDrSetup1", "SummaryGeneralLedgerCrSetup1", "LineSetup1",
                             "InternalOrderSetup1", "GLTYPE"};
    if (cu.glSetupMenus) {
        for (const char* n : glItems)
            m[QLatin1String(n)].visible = true;
        m["GLPAYITEM"].visible = false;
    }
    if (cu.glPayItemMenu) {
        for (const char* n : glItems)
            m[QLatin1String(n)].visible = false;
        m["GLPAYITEM"].visible = true;
    }
    m["AdvanceProcessing1"].visible = cu.advanceMenu;
    m["BankListByDeduction1"].visible = cu.bankListByDeductionMenu;
    if (cu.variablePointsMenu)
        m["VARPOINT"].visible = true;
    if (cu.claimGlMenus || setting("CLAIM", "JOURNAL") == QLatin1String("ECLAIMGL")) {
        m["GLCLSETUP"].visible = true;
        m["CLAIMINTERFACE"].visible = true;
    }
    m["CPFExcessShortfall1"].enabled = m["CPFMAXReport1"].enabled;
    m["CPFVariance1"].enabled = m["CPFMAXReport1"].enabled;
    if (setting("CLAIM", "ENTITLEMENT") == QLatin1String("Y"))
        m["ProcessClaimEntitlement1"].visible = true;
    out.anniversaryLeave = setting("LEAVE", "ENTITLEMENT") == QLatin1String("ANNIVERSARY");
    m["CPFCode1"].visible = cpfAcc;
    const bool maintenance = !maintenanceUserId.isEmpty() && user.userId == maintenanceUserId;
    m["ProcessCPFShortfallsaged50above1"].visible = maintenance;
    m["CopyTablesUtility1"].visible = maintenance;
    m["IBGCodeSetup1"].visible = true;
    m["IBGCodeSetup1"].enabled = m["BankCodes1"].enabled;
    const bool checkNric = setting("PAYROLL", "CHECK_NRIC") == QLatin1String("YES");
    m["DUPLICATELISTING"].visible = cu.auditTrail || checkNric;
    m["TTDIALOG"].visible = cu.ttDialogMenu;
    m["LOCKBANK"].visible = checkNric;
    m["EMAILSETUP"].visible = checkNric;
    m["CLAIMSETUP"].visible = setting("PAYROLL", "CLMALLOCATION") == QLatin1String("YES");
    m["IMPORTFWL"].visible = setting("PAYROLL", "IMPORTFWL") == QLatin1String("YES");
    m["CSTGLTABLE"].visible = setting("PAYROLL", "GL") == QLatin1String("QZW");
    m["ClaimTransactionReport1"].visible = cu.claimTransactionReportMenu;
    m["ClaimTransactionReport1"].enabled = m["MedicalReport1"].enabled;
    m["MSOReport1"].visible = cu.msoReportMenu;
    m["MSOReport"].visible = cu.msoCheckingMenu;
    m["MSOReport1"].enabled = m["PayrollDepartmentReport"].enabled;
    m["PayrollChecking1"].enabled = m["PayrollDepartmentReport"].enabled;
    const bool srs = setting("VORKEN", "SRS") == QLatin1String("VORKEN");
    m["SRSChecking1"].visible = srs;
    m["SRSBankExport1"].visible = srs;
    if (!m["GLPAYITEM"].visible && setting("JN", "GLITEM") == QLatin1String("YES"))
        m["GLPAYITEM"].visible = true;
    return out;
}

} // namespace velto::shell
