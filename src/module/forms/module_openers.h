#pragma once
// The forms and routines the module library opens by form code. Each
// opener creates its form from the command's context, prepares it as the
// form-code table says (rights, options, block values), hands it to `show`
// and lets it go when `show` returns.

#include <functional>

class QDialog;

namespace velto::module {

struct ModuleContext;

// Shows a prepared form: modally in the program; a test works the form's
// widgets and closes it.
using ShowForm = std::function<void(QDialog&)>;
using FormOpener = void (*)(ModuleContext&, const ShowForm&);

// Statutory tables.
void OpenCpfRateEditor(ModuleContext& ctx, const ShowForm& show);        // "CPF": by period, 2016 / 2007 / oldest
void OpenProvidentRateEditor(ModuleContext& ctx, const ShowForm& show);  // "MPF"
void OpenFundTableEditor(ModuleContext& ctx, const ShowForm& show);      // "FUND"
void OpenLevyTableEditor(ModuleContext& ctx, const ShowForm& show);      // "FWL"
void OpenCpfMaxEntry(ModuleContext& ctx, const ShowForm& show);          // "CPFMAX"
void OpenWageCodeSetup(ModuleContext& ctx, const ShowForm& show);        // "WAGECODE"

// Claim and employee set-up.
void OpenClaimSchemeSetup(ModuleContext& ctx, const ShowForm& show);     // "CLAIMSETUP"
void OpenPanelDoctors(ModuleContext& ctx, const ShowForm& show);         // "PANEL"
void OpenFreeFields(ModuleContext& ctx, const ShowForm& show);           // "FREE"
void OpenReportFooter(ModuleContext& ctx, const ShowForm& show);         // "FOOTER"
void OpenWorkingDays(ModuleContext& ctx, const ShowForm& show);          // "STATE"

// Career data.
void OpenCareerImport(ModuleContext& ctx, const ShowForm& show);          // "CAREERIMP"

// The spreadsheet export templates.
void OpenExportTemplates(ModuleContext& ctx, const ShowForm& show);       // "EXPORT"

// Year-to-date, time-clock and account codes.
void OpenYearToDateEditor(ModuleContext& ctx, const ShowForm& show);
void OpenTimeClockLayout(ModuleContext& ctx, const ShowForm& show);
void OpenCompanyCodes(ModuleContext& ctx, const ShowForm& show);

// Reminders, listings and the diem table.
void OpenReminders(ModuleContext& ctx, const ShowForm& show);            // "CONFIRM": option 1 "Q" shows only the report
void OpenDateListing(ModuleContext& ctx, const ShowForm& show);          // "DAIRY"
void OpenHireListing(ModuleContext& ctx, const ShowForm& show);          // "LIST"
void OpenDiemTable(ModuleContext& ctx, const ShowForm& show);            // "DIEM"

// The labour market survey.
void OpenLabourSurvey(ModuleContext& ctx, const ShowForm& show);         // "SURVEY"

// Claim, leave, bank and access reports.
void OpenClaimReport(ModuleContext& ctx, const ShowForm& show);          // "CLAIMRPT"
void OpenLeaveSummaryReport(ModuleContext& ctx, const ShowForm& show);   // "LVREPORT": prints at once
void OpenLibraryBankListing(ModuleContext& ctx, const ShowForm& show);   // "BANKLIST"
void OpenAccessRightsReport(ModuleContext& ctx, const ShowForm& show);   // "ACCESS"

// Matrix, reconciliation, compensation and NPVP.
void OpenEmployeeMatrix(ModuleContext& ctx, const ShowForm& show);       // "Maxtric"
void OpenPayrollReconcile(ModuleContext& ctx, const ShowForm& show);     // "RECONCILE"
void OpenCompensationTable(ModuleContext& ctx, const ShowForm& show);    // "COMPENSATION"
void OpenNpvpSetup(ModuleContext& ctx, const ShowForm& show);            // "NPVP"

// NS make-up pay and the formula set-up.
void OpenNsMakeUpPayReport(ModuleContext& ctx, const ShowForm& show);    // "NSPRPT"
void OpenFormulaSetup(ModuleContext& ctx, const ShowForm& show);         // "FORMULA"
void OpenNspSetup(ModuleContext& ctx, const ShowForm& show);             // "NSPFORMULA"

} // namespace velto::module
