#pragma once
// The employee record commands of the "Update Employee" menu: which page
// mode the employee form opens in, which of its pages the user's rights
// show, and the audit line of each command. The employee form itself is
// reached through the command table under "TFormEmployee" and reads the
// request from the arguments "pageMode", "hiddenPages" and "shownPages"
// (page names) and the session's query profile.

#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::shell {

struct EmployeeRecordRequest {
    int pageMode = 1;          // 1 whole record, 2..13 one page, 14 no page of its own
    QString auditText;
    QStringList shownPages;    // pages a rights row shows (whole record only)
    QStringList hiddenPages;   // pages a rights row hides (whole record only)
};

// The request of an item of the menu; nothing for other names. For the
// whole record the user's `PASSTBL` rows of the page keys decide the pages;
// a page without a row keeps the form's design.
std::optional<EmployeeRecordRequest> EmployeeRecordCommand(db::Database& db, const QString& item,
                                                           const QString& userId);

} // namespace velto::shell
