#pragma once
// The record's bank allotment rows (BANKTRX), written after its items are
// final: one row per bank account of the employee when the record's
// "$ALLOT" item equals the accounts' allotments. A record without the item
// has no rows; one whose item and accounts disagree keeps none either, so
// that a bank file never pays out a split the record no longer carries,
// and the disagreement goes to the run's log.

namespace velto::payrun {

class EmployeeServices;
class ItemSteps;
struct EmployeeInputs;

// items: the run's item steps, whose rows of the employee spare the read of
// the item when they are current (none: the item is read).
void PostBankAllotmentRows(EmployeeServices& env, const EmployeeInputs& in, const ItemSteps* items = nullptr);

} // namespace velto::payrun
