#pragma once
// The casual labour's journals: the pay of each pay record charged to the
// departments of its casual work with the paid hours beside it, and the
// period's casual hours of each department shared out among the group
// companies that use it (GLCSTCODE).

#include "journal/journal_context.h"
#include "journal/journal_run.h"

namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

// The pay records of the period: basic pay by the departments of their
// CASUAL rows, the paid hours on GL line "HOUR", the nett wage by bank and
// cheque, the employer's CPF, SDL and levy debits on the department with
// their credits. The employee's cost-centre allocation of the period
// becomes his casual hours by department only on an export.
JournalResult PostCasualPayJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress);

// The period's casual hours by department (employees of SOCSO class 0 or
// 1), each department's shared by percent among its companies: a debit on
// the company's account for the department, a credit on the company's
// total-hours account, and a last credit of all the hours. The amounts are
// hours.
JournalResult PostCasualHoursAllocation(const JournalRunContext& ctx, ui::Progress& progress);

} // namespace velto::journal
