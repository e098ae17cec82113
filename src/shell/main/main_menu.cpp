#include "shell/main/main_menu.h"

#include "shell/main/code_tables.h"

#include <stdexcept>

namespace velto::shell {

MenuEntry& MenuModel::add(MenuEntry e)
{
    entries_.push_back(std::move(e));
    return entries_.back();
}

MenuEntry* MenuModel::find(const QString& name)
{
    for (auto& e : entries_)
        if (e.name == name)
            return &e;
    return nullptr;
}

const MenuEntry* MenuModel::find(const QString& name) const
{
    return const_cast<MenuModel*>(this)->find(name);
}

MenuEntry& MenuModel::operator[](const QString& name)
{
    if (auto* e = find(name))
        return *e;
    throw std::out_of_range("no main-window command " + name.toStdString());
}

const MenuEntry& MenuModel::operator[](const QString& name) const
{
    return (*const_cast<MenuModel*>(this))[name];
}

std::vector<MenuEntry*> MenuModel::itemsCaptioned(const QString& caption)
{
    std::vector<MenuEntry*> out;
    for (auto& e : entries_)
        if (!e.button && e.caption == caption)
            out.push_back(&e);
    return out;
}

MenuEntry* MenuModel::buttonCaptioned(const QString& caption)
{
    for (auto& e : entries_)
        if (e.button && e.caption == caption)
            return &e;
    return nullptr;
}

void MenuModel::showItem(const QString& caption, bool visible)
{
    for (auto* e : itemsCaptioned(caption))
        e->visible = visible;
}

void MenuModel::enableItem(const QString& caption, bool enabled)
{
    for (auto* e : itemsCaptioned(caption))
        e->enabled = enabled;
}

bool MenuModel::itemVisible(const QString& caption) const
{
    auto items = const_cast<MenuModel*>(this)->itemsCaptioned(caption);
    return !items.empty() && items.front()->visible;
}

bool MenuModel::itemEnabled(const QString& caption) const
{
    auto items = const_cast<MenuModel*>(this)->itemsCaptioned(caption);
    return !items.empty() && items.front()->enabled;
}

std::vector<const MenuEntry*> MenuModel::menuItems(const QString& menu) const
{
    std::vector<const MenuEntry*> out;
    for (const auto& e : entries_)
        if (!e.button && e.menu == menu)
            out.push_back(&e);
    return out;
}

const std::vector<ButtonMenu>& MainButtonMenus()
{
    // In the window's component order: column by column, top to bottom.
    static const std::vector<ButtonMenu> list = {
        {"Updateitem", "PopupMenu1"},   {"Processitem", "PopupMenu3"},      {"Modifyitem", "PopupMenu2"},
        {"Reportitem", "PopupMenu5"},   {"LeaveAppl", "PopupMenu8"},        {"ReportWriter", "PopupMenu7"},
        {"QueryGntor", "PopupMenu4"},   {"ChangePeriod", ""},               {"HumanRes", "PopupMenuFamily"},
        {"ClaimRecord", "pmClaimMenu"}, {"Customize", "MyPopUpMenu"},       {"Utitlity", "PopupMenu6"},
        {"Profiles", ""},               {"PayrollSetup", "PopupMenuPaySetup"}, {"LeaveSetup", "PopupMenuLeaveSetup"},
        {"HRSetup", "PopupMenuHRSetup"},
    };
    return list;
}

QString PlainCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            // "&&" is one ampersand; a single one marks the accelerator.
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    return out.trimmed();
}

namespace {

struct Item {
    const char* name;
    const char* caption;
    const char* flags = "";   // 'h' hidden, 'd' disabled
};

void addMenu(MenuModel& m, const char* menu, std::initializer_list<Item> items)
{
    for (const auto& it : items) {
        MenuEntry e;
        e.name = QString::fromUtf8(it.name);
        e.caption = QString::fromUtf8(it.caption);
        e.menu = QString::fromUtf8(menu);
        const QByteArray f(it.flags);
        e.visible = !f.contains('h');
        e.enabled = !f.contains('d');
        m.add(std::move(e));
    }
}

// The buttons of the main window.
void addMainButtons(MenuModel& m)
{
    const std::pair<const char*, const char*> buttons[] = {
        {"Updateitem", "Update Employee"}, {"Processitem", "Process Payroll"}, {"Modifyitem", "Modify Record"},
        {"Reportitem", "Payroll reports"}, {"LeaveAppl", "Leave Application"}, {"ReportWriter", "Report Writer"},
        {"QueryGntor", "Query"},           {"ChangePeriod", "Change Period"},  {"HumanRes", "Human Resource"},
        {"ClaimRecord", "Claim Record"},   {"Customize", "Custom Add-on"},     {"Utitlity", "Utility"},
        {"Profiles", "Company Setup"},     {"PayrollSetup", "Payroll Setup"},  {"LeaveSetup", "Leave Setup"},
        {"HRSetup", "HR Setup"},
    };
    for (const auto& [name, caption] : buttons) {
        MenuEntry e;
        e.name = QString::fromUtf8(name);
        e.caption = QString::fromUtf8(caption);
        e.button = true;
        m.add(std::move(e));
    }
}

// The employee, record, process and claim menus.
void addRecordMenus(MenuModel& m)
{
    addMenu(m, "PopupMenu1", {
        {"Employee1", "Employee Record"}, {"EmployeeOtherDetail1", "Employee Other Details"},
        {"EmployeeBankDetails1", "Employee Bank Details"}, {"EmployeeConfirmTerm1", "Employee Confirm && Termination"},
        {"CareerProgress2", "Employee's Career Progress"}, {"EmpsCalender1", "Employee's Calendar"},
        {"EmpsAllwDeduct1", "Employee's Allowance/Deduction"}, {"EmpsContact1", "Employee's Contact"},
        {"SpouseInfor1", "Employee's Spouse Details"}, {"EmpsMisc", "Employee's Misc"},
        {"EmployeeEmpl", "Employee Employment"}, {"EmployeesFreeField1", "Employee's Free Field"},
        {"EmpTransfer", "Employee's Transfer"}, {"EmployeeEWD", "Employee's EWD", "hd"},
        {"EmployeeDocument1", "Employee Document"},
    });
    addMenu(m, "PopupMenu3", {
        {"Payrecord1", "Pay Record"}, {"BonusRecord1", "Bonus Record"}, {"SpecialRecord1", "Special Record"},
        {"LeaveTransfer1", "Leave Transfer"}, {"ClaimTransfer1", "Claim Transfer"},
        {"LeaveEncashment1", "Leave Encashment"}, {"FestivalAdvance1", "Festival Advance"}, {"VIZ", "VIZ Processing"},
        {"ClaimProcessing", "Claim Processing"}, {"ProcessVoluntaryCPF1", "Process Voluntary CPF"},
        {"OvertimeProcessing1", "Overtime Processing", "h"}, {"LongServiceAward1", "Long Service Award "},
        {"AdvanceProcessing1", "Advance Processing", "h"}, {"ProcessHalvoris", "Process Retro Payment", "h"},
        {"HalvorisTransfer", "Retro Payment Transfer", "h"},
    });
    addMenu(m, "PopupMenu2", {
        {"EmployeeModifyRecord1", "Modify Pay Record"}, {"EmployeeModifybonus1", "Modify Bonus  Record"},
        {"EmployeeModifySpecial", "Modify Special Record"}, {"ModifyClaimRecord1", "Modify 1st Claim Record"},
        {"ModifyClaimRecord2", "Modify 2nd Claim Record"},
    });
    addMenu(m, "PopupMenu5", {
        {"PayrollDepartmentReport", "Payroll Department Report"},
        {"PayrollCostCentreReport1", "Payroll Cost Centre Report"},
        {"YTDDepartmentalReport1", "YTD Departmental Report"}, {"YTDCostCentreReport2", "YTD Cost Centre Report"},
        {"PayrollSummaryReportLandscape1", "Payroll Summary Report (Landscape)"},
        {"FENWOLD", "Payroll Registry  Report", "h"}, {"PayrollChecking1", "Payroll Checking Report"},
        {"PaySlip1", "Pay-Slip"},
        {"PayHistory1", "Pay History Report"}, {"MenuItem69", "Pay History-Variance Report"},
        {"SELVARIN", "Pay History - Pivot Table", "h"}, {"HISTORYEXCEL", "Pay History - Excel Format", "h"},
        {"MenuItem70", "Total Paid Out Report"}, {"Detail1", "Details/Summary"}, {"CheckingReport1", "Checking Report"},
        {"GrossRate1", "Gross Rate Pay Report"}, {"NSPReport1", "NSP Report"},
        {"CodeTable", "Code Table"}, {"BankList", "Bank Listing"}, {"BankListByDeduction1", "Bank Listing By Deduction", "h"},
        {"PRINTCHEQ", "Print Cheque - OCBC", "h"}, {"BankDiskette1", "Bank Diskette Export"},
        {"DBSBankListing1", "DBS Bank Listing"},
        {"BankCashCheq1", "Bank/Cash/Cheq"}, {"SDFFWL1", "SDF/FWL"}, {"MenuItem53", "CPF"},
        {"MenuItem54", "CPF-RETURN"}, {"CPFRETURNMSO", "CPF-RETURN - (MSO)"},
        {"CPFRETURNVOL", "CPF-RETURN - (VOLUNTARY)"}, {"CPFRETURNLANDSCAPE1", "CPF-RETURN-(LANDSCAPE)"},
        {"CPFLINE1", "CPF LINE"}, {"CPFLINEMSO", "CPF LINE - (MSO)"}, {"CPFLINEVOL", "CPF LINE - (VOLUNTARY)"},
        {"CPFPAL", "CPF PAL - Internet"}, {"CPFPALInternetMSO", "CPF PAL - Internet- (MSO)"},
        {"CPFPALInternetVOL", "CPF PAL - Internet- (VOLUNTARY)"}, {"CPFReturnDiskette1", "CPF Return (Diskette)"},
        {"CPFPaymentAdvice1", "CPF-Payment Advice"}, {"CPFMAXReport1", "CPF MAX Report"},
        {"CPFExcessShortfall1", "CPF Excess/Shortfall Report"}, {"CPFVariance1", "CPF Variance Reports"},
        {"MSOReport", "MSO Checking Report ", "h"}, {"MSOReport1", "MSO Excess Report", "h"},
        {"Reconcile", "Salary Reconciliation Report"}, {"JournalReport2", "Journal Report"},
        {"GeneralLedger2", "General Ledger"}, {"AuditTrailReport1", "Audit Trail Report "},
        {"AuditTrailReport2", "Audit Trail Report [Bank/Career/CPF Act/Misc]"},
        {"AuditTrailReport3", "Audit Trail [ User Access Right Setup ]"},
        {"ConfirmationFWLexpiredListing1", "Auto Prompting Report"}, {"LabourMarketSurvey1", "Labour Market Survey "},
        {"LabourMarketSurveyNEW", "Labour Market Survey (New)", "h"}, {"ManagementReports1", "Management Reports"},
        {"ExternalReports1", "External Reports"}, {"MainInformation", "Main Information"},
        {"AllowancendOtherDetail", "Update Allowance && Deduction"}, {"Listing1", "Listing"},
        {"Graphical", "Graphical Analysis "}, {"QuickEmployeeList1", "Quick Employee List"},
        {"ByEmployeesNo1", "By Employee No"}, {"ByEmployeesName1", "By Employee's Name"},
        {"ByDepartment1", "By Department"}, {"ByNRICNo1", "By NRIC No"}, {"ReferenceNo1", "Reference No#"},
        {"ReferenceList1", "Reference List", "h"}, {"CLMLVRPT", "Claimable Leave Report", "h"},
        {"RMBTax1", "RMB Tax Report", "h"}, {"RemittanceByLocation1", "Remittance Report - By Location", "h"},
        {"DUPLICATELISTING", "Duplicated Name/NRIC/Bank Account Report", "h"},
        {"TTDIALOG", "TT Payment Report - Agency", "h"}, {"SRSChecking1", "SRS Checking Report", "h"},
        {"SRSBankExport1", "Bank Export (SRS Account)", "h"}, {"MailMerge1", "Mail Merge"},
        {"Label2", "Label Wizard"},
        {"HOURCOST", "Hourly Costing Report"}, {"AttnReport1", "Leave Attendance Report"},
        {"LVCOSTSC", "Leave Costing Report  [Landscape]"}, {"FULLATTN", "Full Attendance Report"},
        {"MCRPT", "Departmental Medical Leave Report "}, {"FamilyReport2", "Family Report"},
        {"AdvanceManagement1", "Advance Management Reports"}, {"NPLShiftOT1", "NPL/Shift/OT/Rest-day"},
        {"ClaimCosting1", "Claim Costing Report "},
    });
    addMenu(m, "PopupMenu8", {
        {"LeaveEntitlement1", "Leave Entitlement"}, {"LeaveRecord2", "Leave Record"},
        {"LeaveAdjust", "Leave Adjustment Record"}, {"leaveRec", "Batch Leave Record", "h"},
        {"LeaveReports1", "Leave Reports"}, {"LvCostReport1", "Leave Costing Report"},
    });
    addMenu(m, "PopupMenu7", {
        {"CustomReport1", "&Custom Report"}, {"ReportGenerator1", "Report Generator"},
        {"ReportWriter1", "Advance Report Writer", "h"}, {"Maxtric", "Matrix Report"},
    });
    addMenu(m, "PopupMenu4", {
        {"QuerySelection1", "Query Selection"}, {"mniAdhocQuery1", "Adhoc Query"}, {"QueryExpert1", "Query Expert"},
        {"RefreshQueries1", "Refresh Queries"}, {"SelectCompany1", "Select Company"},
        {"SelectSection1", "Select Section", "h"}, {"SelectCPF1", "Select CPF/Bank Account", "h"},
    });
    addMenu(m, "PopupMenuFamily", {
        {"FamilyRecord1", "Family Record"}, {"FamilyReport1", "Family Report"},
        {"Vaccination1", "Employee's Vaccination", "h"},
    });
    addMenu(m, "pmClaimMenu", {
        {"MedicalRecord1", "Claim Record"}, {"MedicalReport1", "Claim Report "},
        {"YTDClaimSummaryReport1", "YTD Claim Summary Report"}, {"CLAIM", "Batch Claim Record", "h"},
        {"ClaimReport1", "Claim Report - Landscape"}, {"ClaimReport2", "Claim Costing Report "},
        {"IMPORTCLAIM", "Import Claim"}, {"GLCLSETUP", "Claim - GL Setup"}, {"CLAIMINTERFACE", "Claim - GL interface"},
        {"ClaimTransactionReport1", "Claim Transaction Report", "h"},
    });
}

// The add-on, utility, set-up and report menus.
void addReportMenus(MenuModel& m)
{
    addMenu(m, "MyPopUpMenu", {
        {"ProcessCPFShortfallsaged50above1", "Process CPF Shortfalls aged 50 above", "h"},
        {"CUSTOMPROGRAM", "CUSTOM PROGRAM", "h"}, {"CUSTOMPROGRAM1", "CUSTOMPROGRAM", "h"},
        {"CUSTOMPROGRAM2", "CUSTOMPROGRAM2", "h"}, {"CUSTOMPROGRAM3", "Custom2005", "h"},
        {"CUSTOMPROGRAM5", "Dot Net", "h"}, {"CUSTOMPROGRAM6", "CUSTOMPROGRAM6", "h"},
        {"CUSTOMPROGRAM7", "CUSTOMPROGRAM7", "h"}, {"NETAPP1", "NETAPP1", "h"}, {"CUSTOMPAYSLIP", "CUSTOMPAYSLIP", "h"},
        {"TimeClkSetup1", "TimeClk Setup", "h"}, {"TimeClkInterface1", "TimeClk Interface", "h"},
        {"BonusDataImport1", "Bonus/Allowance Data Import  "}, {"BatchEntry1", "Batch Data Entry", "h"},
        {"BatchTransfer1", "Batch Data Transfer", "h"}, {"SalaryWithheld", "Salary Withheld and Refund ", "h"},
        {"COSTCTR", "Cost Centre Report", "h"}, {"JOBCOST", "Hourly Job Cost Entry", "h"},
        {"EXPORT1", "Export File - Employee/Leave", "h"}, {"IMPORTFWL", "Import FWL Data", "h"},
        {"EmployeeDocument11", "Employee Document", "h"}, {"MailMerge", "Mail Merge", "h"},
        {"MsgFooter", "Message Footer"}, {"AccessRight1", "Access Right Report"},
        {"Thrift", "Thrift&&Loan Record"}, {"INCREMENT", "Increment Run"}, {"BUDGET", "Budget Run"},
        {"STATUSREP", "Employment Status Report"},
    });
    addMenu(m, "PopupMenu6", {
        {"Password1", "User Password Setup"}, {"ChangePassword1", "Change Master Password"},
        {"SuperUserPassword1", "Super User Password"}, {"LockUnLockPeriod1", "Lock/UnLock Period", "d"}, {"LockUnLockPeriod2", "Lock/Unlock Pay Record ", "dh"},
        {"LOCKBANK", "Lock/Unlock Bank File", "d"}, {"LeaveUtility1", "Leave Utility"},
        {"GlobalChange1", "Global Change"}, {"InitializeNewYear1", "Initialize New Year"},
        {"InitPrd", "Initialize Anniversary Period"}, {"TransferRecord1", "Transfer Employee Record"},
        {"MidMonthAdvance1", "Mid Month Advance "}, {"ProcessClaimEntitlement1", "Process Claim Entitlement", "h"},
        {"FreeTextReminder1", "Free Text Reminder"}, {"mniUpdateHSBCACCOUNT1", "Update Citibank/SCB Account"},
        {"EMAILSETUP", "Email Setup", "d"}, {"CopyTablesUtility1", "Copy Tables Utility", "h"},
        {"UpdateRetiredAge1", "Update Retired Age "}, {"CPFWagesDialog", "CPF Wages && Contributions Dialog", "h"},
        {"YearToDateUpdate1", "Year To Date Update"}, {"YTDCPFmaxTable1", "YTD CPFMAX Table"},
        {"FreeField1", "Free Field Description"}, {"IMPORT", "Import Utility"},
    });
    addMenu(m, "PopupMenuPaySetup", {
        {"PayPeriodPayGroup1", "Pay Period (Pay Group)"}, {"BankCodes1", "Bank Codes"},
        {"IBGCodeSetup1", "Bank BIC Code Setup", "h"}, {"AllowanceDeductionTable1", "Allowance/Deduction Table   "},
        {"OthersCodeTable1", "Others Code Table"}, {"CostCentreTable1", "Cost Centre Table"},
        {"Schedule", "&Salary Schedule "}, {"SupervisorSetup1", "Supervisor Setup"},
        {"CommunityFund1", "Community Funds/SDF"}, {"CPF1", "CPF Tables"},
        {"ForeignLevyWorkerTable1", "Foreign Worker Levy Table"}, {"CLAIMSETUP", "Claim Allocation Setup", "h"},
        {"FormulaSetup2", "Formula Setup"}, {"NPVPSetup", "NPVP && MVP Setup"}, {"CompanySetup1", "&Company Setup"},
        {"SectionSetup1", "&Section Setup", "h"}, {"WAGECODE", "Wage Code Setup"},
        {"EXRATE", "Exchange Rate Setup", "h"}, {"EXRATE_EMP", "Exchange Rate Setup  - Employee", "h"},
        {"VARPOINT", "Variable Service Point Setup", "h"}, {"DIEM", "Diem Allowances Setup"},
        {"FIELDSETUP", "Mandatory Field Setup", "h"}, {"CPFCode1", "CPF Code", "h"},
        {"GeneralLedger1", "General Ledger", "d"},
        {"DetailedGenaralLedgerDrSetup1", "Detailed General Ledger(Dr) Setup", "h"},
        {"SummaryGeneralLedgerCrSetup1", "Summary General Ledger(Cr) Setup", "h"}, {"LineSetup1", "Line Setup", "h"},
        {"InternalOrderSetup1", "Internal Order Setup", "h"}, {"GLTable1", "GL Table"},
        {"GLTYPE", "Allowance/Cost Centre Mapping Setup", "h"},
        {"CSTGLTABLE", "Cost Centre Allocation Mapping Setup", "h"}, {"GLCOST", "Cost Centre Mapping Table"},
        {"GLPAYITEM", "General Setup for Pay items", "h"}, {"GLSUPP", "GL Account Mapping Table Setup", "h"},
        {"CPFBONUS", "GL Account for BONUS's CPF", "h"}, {"CPFACCRUAL", "CPF Accrual Setup", "h"},
    });
    // "Pay-Slip": the pay advice and the payslip checking report (its
    // caption is also the allowance checking report's, so it needs its own
    // submenu).
    m["PaySlip1"].submenu = QStringLiteral("PaySlip");
    addMenu(m, "PaySlip", {
        {"PayAdvice", "Pay Advice"}, {"CheckingReport", "Checking Report"}, {"EPAYSLIP", "E- Pay Advice", "h"},
    });
    // "Bank/Cash/Cheq": the payment listings of the period by channel and
    // the net pay summary by payment channel.
    m["BankCashCheq1"].submenu = QStringLiteral("MenuItem48");
    addMenu(m, "MenuItem48", {
        {"BankListing1", "Bank Listing"}, {"CashList", "Cash Listing"}, {"MenuItem51", "Cheque Listing"},
        {"MenuItemTT", "TT Listing"}, {"ForeignCurrencyBankListing1", "Foreign Currency Bank Listing", "h"},
        {"BankChequeCashListing1", "Bank/Cheque/Cash Listing"},
    });
    // "Others Code Table" opens the code-table menu as its submenu.
    m["OthersCodeTable1"].submenu = QStringLiteral("PopupMenuOthCode");
    // The listings of the same tables, under "Code Table" of the report menu.
    m["CodeTable"].submenu = QStringLiteral("CodeTable2");
    // The costing reports: the project costing and the breakdowns of the
    // month and of the year to date.
    m["AdvanceManagement1"].submenu = QStringLiteral("AdvanceManagementReport1");
    addMenu(m, "AdvanceManagementReport1", {
        {"CostingReport1", "Project Costing Report"}, {"MonthlyDepartmentReport1", "Department Report"},
        {"MonthCostCentreReport1", "Cost Centre Report"}, {"YTDDepartmentReport1", "YTD Department Report"},
        {"YTDCostCentreReport1", "YTD Cost Centre Report"},
    });
    // The overtime, shift, no-pay and rest-day check: quantities or amounts.
    m["NPLShiftOT1"].submenu = QStringLiteral("NPLShfOTRestday1");
    addMenu(m, "NPLShfOTRestday1", {{"CheckDataEntry1", "Check Data Entry"}, {"RateList1", "Rate List"}});
    // "Leave Reports": the HR report criteria window in each leave report's
    // mode (its own "Leave Entitlement" beside the entitlement screen's).
    m["LeaveReports1"].submenu = QStringLiteral("LeavesReports");
    addMenu(m, "LeavesReports", {
        {"MenuItem76", "Leave Entitlement"}, {"LeaveBalanceReport1", "Leave Balance Report"},
        {"mniLVDEDRPT", "Leave Deduction Report", "h"}, {"LeaveTakenReport1", "Leave Taken Report"},
        {"LeaveAdjustmentReport1", "Leave Adjustment Report"},
    });
    // The career progression report (the HR report criteria dialog).
    addMenu(m, "PopupMenu5", {{"CareerProgression1", "Career Progression"}});
    // "Management Reports": the staff turnover by either method.
    m["ManagementReports1"].submenu = QStringLiteral("ManagementReports");
    addMenu(m, "ManagementReports", {
        {"StaffMovementReport1", "Staff Movement Report - Straight method"},
        {"MovingAverage1", "Staff Movement Report - Moving Average"},
    });
    // The module library's listings of the report menu.
    addMenu(m, "PopupMenu5", {
        {"HireConfirmListing", "Hire Confirm Listing"}, {"DiaryListing", "Quick Search by Dates Report"},
    });
    // The module library's career import, and its set-ups and report that
    // no other menu holds.
    addMenu(m, "MyPopUpMenu", {
        {"CAREERIMP", "Import Career Data"}, {"COMPENSATION", "Compensation && Benefit Table"},
        {"NSPFORMULA", "NSP Setup"}, {"LVREPORT", "Annual/Sick/NPL/Absent Leave Report"},
    });
    // The diem variant of the allowance checking report, not shown.
    addMenu(m, "PopupMenu5", {{"DiemAllowanceReport1", "Diem Allowance Report", "h"}});
    addMenu(m, "PopupMenuOthCode", {{"WorkCode1", "Work Code"}});
}

// The code listings of the report menu and the leave and HR set-up menus.
void addSetupMenus(MenuModel& m)
{
    for (const auto& c : CodeListingItems()) {
        MenuEntry e;
        e.name = QLatin1String(c.item);
        e.caption = QLatin1String(c.caption);
        e.menu = QStringLiteral("CodeTable2");
        e.visible = !c.hidden;
        m.add(std::move(e));
    }
    addMenu(m, "PopupMenuLeaveSetup", {
        {"LeaveSetup1", "Leave Administration"}, {"LeaveAllocation1", "Leave Allocation"},
        {"LeaveAllocation2", "Extended Sick Leave Allocation"}, {"SickLeaveAllocation1", "Sick Leave Allocation", "h"},
        {"HospitalLeaveAllocation1", "Hospital Leave Allocation", "h"},
        {"CSSICKLeaveAllocation1", "Casual Sick Leave Allocation", "h"},
        {"MarriageLeaveAllocation1", "Marriage Leave Allocation", "h"}, {"LeaveCode1", "Leave Code"},
        {"LVMATRIX", "Enhanced Leave Table  Setup", "h"}, {"STATE", "Working Day Setting - Holiday State"},
        {"LeaveEntitlement2", "Leave Entitlement"},
    });
    addMenu(m, "PopupMenuHRSetup", {
        {"TrainingCourse1", "Training Course Claim Table"}, {"CourseFeeTable1", "Course Fee Table"},
        {"CodeSetup1", "HR Code Setup"}, {"MedicalClaimTable2", "Claim Table"},
        {"PanelDoctor1", "Employee's Panel Doctor", "h"},
    });
}

void addCodeTableItems(MenuModel& m)
{
    // The code tables last: an item that another menu holds already (leave
    // codes, HR codes, bank BIC and internal-order codes) stays that one.
    for (const auto& c : CodeMaintenanceItems())
        if (!m.find(QLatin1String(c.item))) {
            MenuEntry e;
            e.name = QLatin1String(c.item);
            e.caption = QLatin1String(c.caption);
            e.menu = QLatin1String(c.menu);
            e.visible = !c.hidden;
            m.add(std::move(e));
        }
}

} // namespace

MenuModel BuildMainMenuModel()
{
    MenuModel m;
    addMainButtons(m);
    addRecordMenus(m);
    addReportMenus(m);
    addSetupMenus(m);
    addCodeTableItems(m);
    return m;
}

} // namespace velto::shell
