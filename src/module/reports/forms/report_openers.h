#pragma once
// The openers of the analysis and claim reports.

#include "module/forms/module_openers.h"

namespace velto::module {

void OpenClaimReport(ModuleContext& ctx, const ShowForm& show);          // "CLAIMRPT"
void OpenLeaveSummaryReport(ModuleContext& ctx, const ShowForm& show);   // "LVREPORT": prints at once
void OpenEmployeeMatrix(ModuleContext& ctx, const ShowForm& show);       // "Maxtric"
void OpenPayrollReconcile(ModuleContext& ctx, const ShowForm& show);     // "RECONCILE"
void OpenNsMakeUpPayReport(ModuleContext& ctx, const ShowForm& show);    // "NSPRPT"

} // namespace velto::module
