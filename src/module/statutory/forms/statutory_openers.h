#pragma once
// The openers of the statutory table editors, by the form code that opens
// each: the CPF and provident-scheme rates, the community fund and foreign
// worker levy tables, the CPF maximum and the wage codes.

#include "module/forms/module_openers.h"

namespace velto::module {

void OpenCpfRateEditor(ModuleContext& ctx, const ShowForm& show);        // "CPF": by period, 2016 / 2007 / oldest
void OpenProvidentRateEditor(ModuleContext& ctx, const ShowForm& show);  // "MPF"
void OpenFundTableEditor(ModuleContext& ctx, const ShowForm& show);      // "FUND"
void OpenLevyTableEditor(ModuleContext& ctx, const ShowForm& show);      // "FWL"
void OpenCpfMaxEntry(ModuleContext& ctx, const ShowForm& show);          // "CPFMAX"
void OpenWageCodeSetup(ModuleContext& ctx, const ShowForm& show);        // "WAGECODE"

} // namespace velto::module
