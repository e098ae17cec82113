#include "common/tables.h"

#include "platform/db/schema.h"

namespace velto::common {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("CUSTOM")))
        return;

    // Company-level settings, addressed by MODULE/PARAMETER or walked by
    // PROGRAM. Nothing enforces uniqueness of the key.
    cat.add(db::TableDef(QStringLiteral("CUSTOM"),
        {{"ID", 'I'},
         {"MODULE", 'C', 30},
         {"PARAMETER", 'C', 50},
         {"PARAMETER_VALUE", 'C', 250},
         {"PROGRAM", 'C', 25},
         {"DESC", 'C', 30}},
        {db::IndexDef("MODULE", "MODULE;PARAMETER"),
         db::IndexDef("PROGRAM", "PROGRAM")}));

    // Action log: one row per action of a user.
    cat.add(db::TableDef(QStringLiteral("AUDITDET"),
        {{"USERID", 'C', 8},
         {"DATE", 'D'},
         {"TIME", 'T'},
         {"TRNNO", '+'},
         {"EMPCODE", 'C', 12},
         {"OPERATION", 'C', 60},
         {"PERIOD", 'C', 6},
         {"CYCLE", 'C', 1},
         {"TABLENAME", 'C', 30}},
        {db::IndexDef("USERID", "USERID;DATE;TIME;TRNNO"),
         db::IndexDef("TRNNO", "TRNNO")}));

    // Field rows of an action, tied to it by TRNNO.
    cat.add(db::TableDef(QStringLiteral("AUDITDTL"),
        {{"TRNNO", 'I'},
         {"ID", '+'},
         {"FIELD", 'C', 30},
         {"OLD_VALUE", 'C', 50},
         {"NEW_VALUE", 'C', 50},
         {"HIDEWAGE", 'C', 1}},
        {db::IndexDef("TRNNO", "TRNNO"),
         db::IndexDef("TRNNO_ID", "TRNNO;ID")}));

    // Field-change log.
    cat.add(db::TableDef(QStringLiteral("USERAUDIT"),
        {{"EMP_NO", 'C', 12},
         {"ID", '+'},
         {"FIELD_NAME", 'C', 30},
         {"OLD_VALUE", 'C', 30},
         {"NEW_VALUE", 'C', 30},
         {"SECTION_CODE", 'C', 8},
         {"COMPANY_CODE", 'C', 8},
         {"DEPARTMENT_CODE", 'C', 8},
         {"CREATION_DATE", 'D'},
         {"VERIFICATION_DATE", 'D'},
         {"CHECKED", 'C', 1},
         {"USERID", 'C', 8},
         {"CREATION_TIMES", 'T'},
         {"OPERATION", 'C', 20},
         {"HR_CHECKED", 'C', 1},
         {"HIDEWAGE", 'C', 1},
         {"SALARY_FIELD", 'C', 1},
         {"TABLE_NAME", 'C', 30},
         {"EMP_NAME", 'C', 40}},
        {db::IndexDef("EMP_NO", "EMP_NO;ID")}));

    // Last value of every employee field (one customer only).
    cat.add(db::TableDef(QStringLiteral("LASTUPDREC"),
        {{"EMP_NO", 'C', 12},
         {"TABLE_NAME", 'C', 20},
         {"FIELD_NAME", 'C', 40},
         {"LASTVALUE", 'C', 250},
         {"MODIFIED_DATE", 'D'},
         {"FGACT", 'C', 10},
         {"IDALW", 'I'},
         {"EFF_DATE", 'D'},
         {"FIRST_REC_DATE", 'D'}},
        {db::IndexDef("EMP_TABLE_FIELD", "EMP_NO;TABLE_NAME;FIELD_NAME;IDALW")}));

    // The time-management module's shifts of a work group and its weekly
    // shift patterns (one row per week of a pattern, a shift per weekday);
    // the payroll only reads them to fill employees' calendars.
    cat.add(db::TableDef(QStringLiteral("TMS_SHIFT"),
        {{"WORKGROUP", 'C', 8},
         {"SHIFT", 'C', 8},
         {"WORK_CODE", 'C', 1}},
        {db::IndexDef("WORKGROUP_SHIFT", "WORKGROUP;SHIFT")}));
    cat.add(db::TableDef(QStringLiteral("TMS_SHIFT_PATTERN"),
        {{"ID", '+'},
         {"WORKGROUP", 'C', 8},
         {"CODE", 'C', 8},
         {"SORT_NO", 'I'},
         {"MON", 'C', 8},
         {"TUE", 'C', 8},
         {"WED", 'C', 8},
         {"THU", 'C', 8},
         {"FRI", 'C', 8},
         {"SAT", 'C', 8},
         {"SUN", 'C', 8}},
        {db::IndexDef("PATTERN", "WORKGROUP;CODE;SORT_NO"), db::IndexDef("ID", "ID", true)}));
}

} // namespace velto::common
