#pragma once
// What the period, cycle and company selection of the main window leave in
// the session: the year bounds of the employee count, the changed period's
// parameters and leave set-up, and the company filters and names.

#include "shell/logon/period_selection.h"

#include <QString>
#include <optional>

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

// The employee count of the session's user and period (period_selection.h);
// the session's year bounds become those of its period's year first.
qint64 CountEmployees(common::Session& s, bool withUserFilters);

// Change Period, after the login dialog accepted the new period (already
// in the session): re-positions the company parameters on the new year.
// When the year has no `PAYPARA1` row the message is shown and the
// previous period is put back. Returns the period in force afterwards.
struct PeriodChangeResult {
    bool restored = false;
    QString period;
    QString lockStatus;        // panel 5
    QString queryText;         // panel 4: "Query : " + description
};
PeriodChangeResult ApplyChangedPeriod(common::Session& s, const QString& previousPeriod, ui::Prompt& prompt);

// Applies a chosen row (or the cancelled dialog: no row) to the session's
// filters and names (ChooseCompanySelection); returns the window caption.
QString ApplyCompanySelection(common::Session& s, SelectionKind kind, const std::optional<SelectionRow>& row,
                              const QString& coSetupCompany);

} // namespace velto::shell
