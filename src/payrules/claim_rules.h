#pragma once
// The rules of taking approved claims into pay that need no database: which
// runs transfer claims, the quarter-hour rounding of claim overtime and the
// map from an overtime type to the type it replaced.

#include "platform/money.h"

#include <QHash>
#include <QString>

#include <vector>

namespace velto::payrules {

// Rounds hours up to the next quarter: a fraction above .75 makes the next
// whole hour, above .5 makes .75, above .25 makes .5, below .01 is dropped
// and anything else makes .25. A negative amount keeps its whole part.
Money RoundUpToQuarter(Money hours);

// Whether the claims transfer runs in a run of this code. defaultCycle is
// the company's ECLAIM/DEFAULT_CYCLE, eClaimCycle its ECLAIM/CYCLE. A
// default cycle other than empty, "M", "S" or "1" raises
// "Employee: <code> Invalid ECLAIM Default cycle : <cycle>".
bool ClaimsTransferInRun(const QString& empCode, const QString& runCode, const QString& defaultCycle,
                         const QString& eClaimCycle);

// One PPARA_OT row as the claim overtime map reads it.
struct OtSetupRow {
    int otType = 0;
    QString otRate;   // the rate as stored, compared as text
    QString otStatus; // "C" current, "L" an earlier type
};

// Current types by number with their rate, and for types 1 to 4 the
// earlier type of the same rate (claims dated before the salary change go
// to it).
struct ClaimOtTypeMap {
    QHash<int, QString> rate;
    QHash<int, int> earlier;
    // The type a claim's hours go to: its own when it is dated on or after
    // the salary change, else the earlier type of that rate (0: none).
    int targetType(int otType, bool onOrAfterSalaryChange) const;
};
ClaimOtTypeMap BuildClaimOtTypeMap(const std::vector<OtSetupRow>& rows);

} // namespace velto::payrules
