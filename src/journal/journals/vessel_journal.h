#pragma once
// The vessel cost journal: one customer keeps the crews' pay and expenses
// per vessel (VESSEL_COST); each amount of a row is a pay item posted as a
// debit and a credit on the accounts GLFILE gives it (group "NONE"), with
// the vessel's department and cost centre, in US dollars.

#include "journal/journal_context.h"
#include "journal/journal_run.h"

namespace velto::ui {
class Progress;
}

namespace velto::journal {

// The period's VESSEL_COST rows of the user's employees of the dialog's
// category. A GLPARA row FWLOPT other than "Y" or "N" stops it before
// anything is posted.
JournalResult PostVesselCostJournal(const JournalRunContext& ctx, ui::Progress& progress);

} // namespace velto::journal
