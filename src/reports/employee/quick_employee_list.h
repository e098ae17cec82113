#pragma once
// The quick employee list: one line per employee of a range by number,
// name, department or identity number, with the employee count (and, in a
// multi-company database, a group and a count per company).

#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::report {
struct PreparedReport;
}

namespace velto::reports {

struct ReportSession;

// What each of the four menu items lists.
struct QuickListKind {
    QString reportKey;      // "LIST-BYEMPNO", "LIST-BYEMPNAME", "LIST-BYDEP", "LIST-BYNRIC"
    QString caption;        // the dialog's caption
    QString rangeColumn;    // EMPLOYEE column of the range
    QString order;          // ORDER BY columns of EMPLOYEE
    QString title;
    QString fromLabel, toLabel;
};
// The kind of a report key; nullptr for any other key.
const QuickListKind* QuickListKindOf(const QString& reportKey);
// The menu items of the quick list with their report keys.
struct QuickListCommand {
    const char* menuKey;
    const char* reportKey;
};
const QList<QuickListCommand>& QuickListCommands();

// One entry of the range boxes: the value taken and the texts shown.
struct QuickListChoice {
    QString value;
    QString label;
};
// The range boxes' list for the report key: the user's own employees (by
// number, name or identity number) or the department codes.
QList<QuickListChoice> QuickListChoices(db::Database& db, const ReportSession& session, const QString& reportKey);

struct QuickListParams {
    QString reportKey;
    QString from, to;
    bool maskNric = true;   // "Mask NRIC?"
    QDateTime printedAt;    // invalid: now
};

// The identity number printed: NEW_IC, masked but for its last 4
// characters when asked; the passport number, as it stands, when there is
// no NEW_IC.
QString QuickListIdentity(const QString& newIc, const QString& passportNo, bool mask);

// The list of the user's employees in the range, left out those paid last
// before the login year's first pay period or hired after its last.
// An unknown report key raises InputError.
report::PreparedReport QuickEmployeeListReport(db::Database& db, const ReportSession& session,
                                               const QuickListParams& params);

} // namespace velto::reports
