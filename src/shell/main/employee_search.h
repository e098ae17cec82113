#pragma once
// Finding an employee by name or alias among the employees the user may
// see, for the search dialog.

#include "common/session/session_context.h"

#include <QDate>
#include <QString>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::shell {

struct FoundEmployee {
    QString empNo, name, alias;
    QDate hiredDate, terminationDate;
};

enum class SearchBy { Name, Alias };

// Employees of the user's rows (and the user's filters) whose name or
// alias contains the text in any letter case ("%" and "_" keep their
// wildcard meaning); mode "TERM": employees with a last payment date, any
// other mode: current employees of the period's year. Ordered by the
// searched column.
std::vector<FoundEmployee> SearchEmployees(db::Database& db, const common::UserContext& user,
                                           const common::PeriodContext& period, const common::FilterContext& filters,
                                           const QString& text, SearchBy by, const QString& mode);

} // namespace velto::shell
