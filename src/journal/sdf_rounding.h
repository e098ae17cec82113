#pragma once
// The SDF levy is paid in whole dollars: the part of the period's SDF below
// one dollar comes off the journal's SDF lines, so that the journal's SDF
// is whole dollars on both sides.

#include "platform/money.h"

#include <QString>

#include <vector>

namespace velto::ui {
class Prompt;
}

namespace velto::journal {

class GlSetup;
class LineStore;
struct SummaryLine;

// The part of an amount below one unit (truncated toward zero: -0.40 stays
// -0.40).
Money SdfRemainder(Money total);

// RoundSdfLines: the remainder comes off the first SDF debit line and the
// first SDF credit line (GL line "SDF", amount not zero). When the
// remainder is not zero and one side has no such line, the prompt shows
// "ERROR :100 SDF Round Function fails!" (neither side) or "ERROR :101 SDF
// Round Function fails!" (one side). Returns the remainder.
// adjusted: how many sides took the remainder.
Money RoundSdfLines(LineStore& store, Money sdfTotal, ui::Prompt& prompt, int* adjusted = nullptr);

// AdjustSdfLinesOfGlCost2: the remainder also comes off the summary
// journal's SDF lines of the section of the run's first SDF posting: the
// first of the group "1.Payroll - P&L" and the first of the group
// "2.Payroll - Balance Sheet", once each.
void AdjustSummarySdfLines(std::vector<SummaryLine>& lines, Money remainder);

// RoundSdfGroups: every (side, CHAR2) group of SDF lines ends on a whole
// amount, the group's first line taking the correction; lines with an
// empty CHAR2 are left as they are.
void RoundSdfGroups(LineStore& store);

// AdjustSdfLines: the remainder comes off one debit and one credit line of
// the SDF accounts (the accounts of the lines that take the item "SDF"):
// on the debit side a line of GL line "SDF" or above 1.00, on the credit
// side a line above 1.00; with DETAIL "PAYITEM" the lines of the item
// "SDF"; with DETAIL "YES" the first line of account "SDF". Returns the
// remainder.
Money AdjustSdfLines(LineStore& store, const GlSetup& setup, Money sdfTotal, const QString& detail);

} // namespace velto::journal
