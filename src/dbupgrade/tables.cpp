#include "dbupgrade/tables.h"
#include "common/records/owned_tables.h"

#include "employee/query/query_tables.h"
#include "platform/db/schema.h"

namespace velto::dbupgrade {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("LEAVESET_FIN")))
        return;

    // Per-user copy of the leave year set-up, with the columns later
    // versions added (paternity weeks, effective and expiry dates).
    cat.add(db::TableDef(QStringLiteral("LEAVESET_FIN"),
        {{"USERID", 'C', 8},
         {"PERIOD", 'C', 4},
         {"START_DATE", 'D'},
         {"END_DATE", 'D'},
         {"METHOD_C_A", 'C', 1},
         {"CUT_OFF_DATE", 'S'},
         {"LEAVE_ENTITLEMENT", 'C', 1},
         {"PRORATE_METHOD", 'C', 1},
         {"CURRENT_METHOD", 'C', 1},
         {"CATEGORY", 'C', 1},
         {"ALTERNATE", 'C', 1},
         {"SCHEME", 'C', 8},
         {"INIT_CF", 'I'},
         {"INIT_ADJU", 'I'},
         {"INIT_DAY", 'I'},
         {"INIT_ROUND", 'I'},
         {"LEAVE_ADJUSTMENT", 'C', 1},
         {"PATERNITY_WEEKS", 'I'},
         {"PATERNITY_EXPIRY_DATE", 'C', 1},
         {"PATERNITY_EFFECTIVE_DATE", 'D'}},
        {db::IndexDef("USERID", "USERID")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // Pay codes of the claim allocation report.
    cat.add(db::TableDef(QStringLiteral("RPPAYCODE"),
        {{"CATEGORY", 'C', 3},
         {"CODE", 'C', 20},
         {"DESC", 'C', 50},
         {"ROWS", 'I'},
         {"ACTIVE", 'L'}},
        {db::IndexDef("CODE", "CATEGORY;CODE")}));

    // Claim allocation of allowance codes to cost centres per period.
    cat.add(db::TableDef(QStringLiteral("COSTCTR_ALW"),
        {{"ALLW_DED_CODE", 'C', 8},
         {"PERIOD", 'C', 6},
         {"COST_CENTRE", 'C', 12},
         {"PERCENT", 'Z'},
         {"DEPARTMENT", 'C', 8}},
        {db::IndexDef("ALLW", "ALLW_DED_CODE;PERIOD;COST_CENTRE"),
         db::IndexDef("PERIOD", "PERIOD"),
         db::IndexDef("COST_CENTRE", "COST_CENTRE")}));

    // Per-user work rows of year-to-date CPF wages. Indexes as the
    // maintenance reindex leaves them.
    cat.add(db::TableDef(QStringLiteral("WK_YTDEMPL"),
        {{"USERID", 'C', 8},
         {"EMPCODE", 'C', 12},
         {"PERIOD", 'C', 6},
         {"CPFOWWAGE", 'Z'},
         {"CPFAWWAGE", 'Z'},
         {"EMPLOYEECPF", 'Z'},
         {"EMPLOYERCPF", 'Z'},
         {"ACTUAL_AW_PAID", 'Z'}},
        {db::IndexDef("PRIMARY", "USERID;EMPCODE;PERIOD"),
         db::IndexDef("USERID", "USERID"),
         db::IndexDef("EMPCODE", "EMPCODE"),
         db::IndexDef("PERIOD", "PERIOD")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // Per-user work rows of the duplicate-employee audit.
    cat.add(db::TableDef(QStringLiteral("AUDIT1"),
        {{"USERID", 'C', 8},
         {"EMP_NO", 'C', 12},
         {"EMP_NAME", 'C', 50},
         {"HIRED_DATE", 'D'},
         {"TERMINATION_DATE", 'D'},
         {"DUP_EMP_NO", 'C', 12},
         {"DUP_EMP_NAME", 'C', 50},
         {"ID", 'C', 2},
         {"PERIOD", 'C', 6},
         {"NEW_IC", 'C', 20},
         {"BANK_AC_NO", 'C', 30},
         {"STATUS", 'C', 20}}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // Foreign-worker levy rates per year, class, category and part of the
    // year: a monthly amount and the daily amount derived from it.
    cat.add(db::TableDef(QStringLiteral("FW_LEVY"),
        {{"ID", '+'},
         {"YEAR", 'C', 4},
         {"CLASS", 'C', 8},
         {"CATEGORY", 'C', 3},
         {"PERIOD_PART", 'C', 1},
         {"DESC", 'C', 35},
         {"MAX_PER_MTH", '$'},
         {"DAILY_RATE", '$'}},
        {db::IndexDef("PRIMARY", "YEAR;CLASS;CATEGORY;PERIOD_PART", true)}));

    // The users' ad-hoc lists, which the upgrade adds to older companies.
    employee::registerQueryTables();
}

} // namespace velto::dbupgrade
