#pragma once
// The openers of the library's set-up tables and listings.

#include "module/forms/module_openers.h"

namespace velto::module {

// Claim and employee set-up.
void OpenClaimSchemeSetup(ModuleContext& ctx, const ShowForm& show);     // "CLAIMSETUP"
void OpenPanelDoctors(ModuleContext& ctx, const ShowForm& show);         // "PANEL"
void OpenFreeFields(ModuleContext& ctx, const ShowForm& show);           // "FREE"
void OpenReportFooter(ModuleContext& ctx, const ShowForm& show);         // "FOOTER"
void OpenWorkingDays(ModuleContext& ctx, const ShowForm& show);          // "STATE"

// Set-up tables of pay, time and accounts.
void OpenDiemTable(ModuleContext& ctx, const ShowForm& show);            // "DIEM"
void OpenCompensationTable(ModuleContext& ctx, const ShowForm& show);    // "COMPENSATION"
void OpenNpvpSetup(ModuleContext& ctx, const ShowForm& show);            // "NPVP"
void OpenFormulaSetup(ModuleContext& ctx, const ShowForm& show);         // "FORMULA"
void OpenNspSetup(ModuleContext& ctx, const ShowForm& show);             // "NSPFORMULA"
void OpenTimeClockLayout(ModuleContext& ctx, const ShowForm& show);
void OpenCompanyCodes(ModuleContext& ctx, const ShowForm& show);

// Listings and the spreadsheet export templates.
void OpenLibraryBankListing(ModuleContext& ctx, const ShowForm& show);   // "BANKLIST"
void OpenAccessRightsReport(ModuleContext& ctx, const ShowForm& show);   // "ACCESS"
void OpenExportTemplates(ModuleContext& ctx, const ShowForm& show);       // "EXPORT"

} // namespace velto::module
