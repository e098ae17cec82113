#pragma once
// The rules of the employee form that need no widgets: the employee list of
// the form, the rights of its pages, the hide-wage display, the service and
// age texts. The form (forms/TFormEmployee) is a view over them.

#include "employee/forms/employee_page.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::employee {

class EmployeeFormService {
public:
    EmployeeFormService(db::Database& db, const EmployeeFormContext& ctx) : db_(db), ctx_(ctx) {}

private:
    db::Database& db_;
    const EmployeeFormContext& ctx_;
};

} // namespace velto::employee
