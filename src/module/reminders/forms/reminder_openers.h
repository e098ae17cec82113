#pragma once
// The openers of the reminders, the date listings and the labour market
// survey.

#include "module/forms/module_openers.h"

namespace velto::module {

void OpenReminders(ModuleContext& ctx, const ShowForm& show);            // "CONFIRM": option 1 "Q" shows only the report
void OpenDateListing(ModuleContext& ctx, const ShowForm& show);          // "DAIRY"
void OpenHireListing(ModuleContext& ctx, const ShowForm& show);          // "LIST"
void OpenLabourSurvey(ModuleContext& ctx, const ShowForm& show);         // "SURVEY"

} // namespace velto::module
