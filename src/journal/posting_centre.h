#pragma once
// The cost centre and department a pay item's posting goes to: a GL ID's
// own choice (the allocation's, the pay record's, the employee's free
// field or project codes), else the standard one by the line's side and
// the account's type.

#include "journal/allocation.h"
#include "journal/customer_variants.h"

#include <QHash>
#include <QString>

#include <optional>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;

// What the choice reads of one posting.
struct CentreFacts {
    QString side;                       // the GL line's DEBIT_CREDIT
    QString accountType;                // the account's GLTYPE
    QString accountControl;             // the account's CONTROL
    const CostCentreRow* alloc = nullptr;   // the allocation row posted (none: posted whole)
    QString payCostCentre;              // the pay record's COST_CENTRE_CODE
    QString payDepartment;              // the pay record's DEPARTMENT_CODE
    std::optional<QString> miscChar7;   // EMPMISC CHAR7, when the employee has the row
    QString currency;                   // the employee's FCURR_CODE
    QString projectCentre;              // the pay record's COSTCENTE
    QString businessType;               // the pay record's BUZ_TYPE_NEW
    QString workingDepartment;          // the department a direct debit starts with
    bool direct = false;                // COSTCTR: the cost centre of the pay record
    bool allowanceDetail = false;       // ALWDTL
    bool itemRecurring = false;         // the item's allowance is recurring
    const QString* casualDept = nullptr;   // a casual-labour row's department
};

struct PostingCentre {
    QString costCentre, department;
    // The cost centre of the cost report's column (empty but for the
    // allocation rule).
    QString reportCostCentre;
    // Chosen by the standard rows, where the grouping "CLASS" maps the
    // cost centre first.
    bool standard = false;
};

// The cost centre and department before the CTRSETUP mapping.
PostingCentre ChoosePostingCentre(const GlSetup& setup, PostingVariants::Centre rule, const CentreFacts& f);

// The department a debit of the GL ID starts with, from the allocation row.
QString WorkingDepartment(PostingVariants::WorkingDepartment rule, const CostCentreRow* alloc);

// EMPMISC CHAR7 of every employee that has the row.
QHash<QString, QString> ReadEmpMiscChar7(db::Database& db);

} // namespace velto::journal
