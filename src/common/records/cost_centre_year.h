#pragma once
// An employee's cost-centre allocation for the year (`COSTCTR`, one row per
// employee and month), made when the employee has none yet.
#include <QString>

namespace velto::db {
class Database;
class Record;
}
namespace velto::ui {
class Progress;
}

namespace velto::common {

class CustomerProfile;

// When the employee (EMP_NO, COST_CENTRE_CODE, COMPANY_CODE and the column
// the setting COSTCTR/FIELDDESC names) has no COSTCTR row at all, adds the
// twelve months of the year at 100 percent of the employee's cost centre.
// DEPARTMENT: the company code for the customer "DUZUDEZOV"; with the
// setting COSTCTR/FIELD set, the employee column COSTCTR/FIELDDESC names
// instead (which must be a column of EMPLOYEE). Returns the rows added.
// Rows added before a failure stay.
int InitEmployeeCostCentreYear(db::Database& company, const db::Record& employee, const QString& year,
                               const CustomerProfile& customer, ui::Progress& progress);

} // namespace velto::common
