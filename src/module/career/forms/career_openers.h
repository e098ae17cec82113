#pragma once
// The openers of the career import and the year-to-date editor.

#include "module/forms/module_openers.h"

namespace velto::module {

void OpenCareerImport(ModuleContext& ctx, const ShowForm& show);          // "CAREERIMP"
void OpenYearToDateEditor(ModuleContext& ctx, const ShowForm& show);

} // namespace velto::module
