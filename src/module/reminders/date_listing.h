#pragma once
// The employee date listings: the quick search listing of one chosen date
// column within a range (parts of the range may be left blank), and the
// hire, confirmation and termination listing, whose rows are the user's own
// work rows in `EMPLST`.

#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::module {

// ---- quick search ----------------------------------------------------

struct QuickSearchSelection {
    const char* entry;    // the selection list's text
    const char* title;    // the listing's title line
    const char* table;    // EMPLOYEE, EMPSERV or EMP_PROS
    const char* column;
};
// The fifteen selections, in the list's order.
const QList<QuickSearchSelection>& QuickSearchSelections();

// One end of the range as typed "dd/mm/yyyy": each part may be blank.
struct DateParts {
    std::optional<int> day, month, year;
    bool isEmpty() const { return !day && !month && !year; }
};
// Splits the text (day 1-2, month 4-5, year 7-10); a part of blanks is
// empty. Raises "'<text>' is not a valid date" for a part that is not a
// number, or a whole date that does not exist.
DateParts ParseDateParts(const QString& text);

struct QuickSearchParams {
    QString userId;
    int selection = 0;
    QString fromText, toText;     // "dd/mm/yyyy", parts may be blank
    bool newPagePerDepartment = true;
    QString companyHeading;
    QString queryDescription;     // shown when the host sent an employee query
    bool withQuery = false;
};

report::PreparedReport QuickSearchListing(db::Database& db, const QuickSearchParams& params);

// ---- hire, confirmation and termination --------------------------------

struct HireListingParams {
    QString userId;
    QDate from, to;
    int year = 0;                 // the pay year whose pay-group periods bound the employees
    bool newPagePerTitle = false;
    QString companyHeading;
    QString queryDescription;
    QString fromText, toText;     // as shown on the range line
};

struct HireListingResult {
    int rows = 0;
    bool cancelled = false;       // stopped on the progress: nothing was kept
};

// Replaces the user's `EMPLST` rows with the employees hired, confirmed
// (without a termination date) and terminated within the range. Raises
// "Invalid Date Range" when To is before From.
HireListingResult BuildDateList(db::Database& db, const HireListingParams& params, ui::Progress& progress);

// "EMPLOYEE CONFIRMATION,HIRE AND TERMINATION LISTING" over the user's
// `EMPLST` rows.
report::PreparedReport HireListing(db::Database& db, const HireListingParams& params);

} // namespace velto::module
