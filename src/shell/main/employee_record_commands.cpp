/*
 * Turns a menu item name into the page mode, the audit text and the page lists for opening the
 * employee form. An item in kPages maps straight to its row, while Employee1 reads the user's
 * rights and sorts the pages of the same table into shown and hidden.
 */
#include "shell/main/employee_record_commands.h"

#include "platform/db/query.h"

#include <QHash>

namespace velto::shell {

namespace {

struct PageCommand {
    const char* item;
    const char* page;      // page of the employee form
    int mode;
    const char* audit;
};

// The item names double as the MENU keys looked up in PASSTBL, so renaming an item here also
// changes which rights row decides its page.
const PageCommand kPages[] = {
    {"EmployeeOtherDetail1", "TabSheet2", 2, "Update Other Detail Log in"},
    {"EmployeeBankDetails1", "TabSheet3", 3, "Update Employee Bank Log in"},
    {"EmployeeConfirmTerm1", "TabSheet4", 4, "Update Employee Confirm & Termination Log in"},
    {"CareerProgress2", "TabSheet5", 5, "Update Career Prgression Log in"},
    {"EmpsCalender1", "TabSheet6", 6, "Update Calendar Log in"},
    {"EmpsAllwDeduct1", "TabSheet7", 7, "Update Allowance Log in"},
    {"EmpsContact1", "TabSheet8", 8, "Update Contact Log in"},
    {"SpouseInfor1", "TabSheet9", 9, "Update Spouse Log in"},
    {"EmpsMisc", "TabSheet10", 10, "Update Misc Log in"},
    {"EmployeeEmpl", "Employment", 11, "Update Employement Detail Log in"},
    {"EmployeesFreeField1", "TabSheetFREE", 12, "Update Employee Freefield Detail Log in"},
    {"EmpTransfer", "TabSheetTRF", 13, "Update Employee Transfer Log in"},
    {"EmployeeEWD", "", 14, "Update EWD Log in"},
};

} // namespace

std::optional<EmployeeRecordRequest> EmployeeRecordCommand(db::Database& db, const QString& item,
                                                           const QString& userId)
{
    EmployeeRecordRequest r;
    if (item == QLatin1String("Employee1")) {
        r.pageMode = 1;
        r.auditText = QStringLiteral("Update employee Log in");
        QHash<QString, bool> rights;
        db::Query q(db, QStringLiteral("SELECT MENU, [ACCESS] FROM PASSTBL WHERE ID = :ID"));
        q.bind(QStringLiteral("ID"), userId);
        // The keys are trimmed so that padded MENU values still match the item names. If two rows
        // give the same key, the later one read wins, because insert() replaces the value.
        for (q.open(); !q.eof(); q.next())
            rights.insert(q.text(QStringLiteral("MENU")).trimmed(), q.boolean(QStringLiteral("ACCESS")));
        for (const PageCommand& p : kPages) {
            // EmployeeEWD has an empty page name, so there is nothing to show or hide for it in
            // the whole record.
            if (!*p.page)
                continue;
            const auto it = rights.constFind(QLatin1String(p.item));
            if (it == rights.constEnd())
                continue;
            (it.value() ? r.shownPages : r.hiddenPages) << QLatin1String(p.page);
        }
        return r;
    }
    for (const PageCommand& p : kPages)
        if (item == QLatin1String(p.item)) {
            r.pageMode = p.mode;
            r.auditText = QLatin1String(p.audit);
            return r;
        }
    return std::nullopt;
}

} // namespace velto::shell
