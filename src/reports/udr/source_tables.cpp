#include "reports/udr/source_tables.h"
#include "common/records/owned_tables.h"

#include "platform/db/schema.h"

namespace velto::reports::udr {

void registerSourceTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("LIST")))
        return;

    // The forms' lookup lists by TYPE: "REP" names the day-rate and
    // no-pay-rate formula codes (VALUE the code, DESC its description),
    // "PAYTYPE" the pay types, "FES" the festive advances, and so on.
    cat.add(db::TableDef(QStringLiteral("LIST"),
        {{"TYPE", 'C', 10},
         {"ID", 'C', 10},
         {"DESC", 'C', 40},
         {"VALUE", 'C', 10}},
        {db::IndexDef("PRIMARY", "TYPE;ID", true)}));

    // The HR module's record tables, one row per record of an employee.
    // No part of this program keeps them yet: each is declared with the
    // columns its readers name (the employee's key, the date that orders his
    // records, the columns of its index tags, the few read by name); the HR
    // module's own screens will add the rest of theirs. The rows are the
    // employee's: they go with him when he is removed or renumbered.
    const auto hrTable = [&](const char* name, QList<db::ColumnDef> columns) {
        const QString key = columns.first().name;
        cat.add(db::TableDef(QString::fromLatin1(name), columns, {db::IndexDef(QStringLiteral("EMPLOYEE"), QStringList{key})})
                    .withRole(common::kEmployeeOwnedKind, key, common::kEmployeeHistoryOrder));
    };
    hrTable("ACTIVITY", {{"EMP_CODE", 'C', 12}, {"START_DATE", 'D'}, {"ORGANISATION_CODE", 'C', 8}, {"SERIAL_NUM", 'I'}});
    hrTable("ACCIDENT", {{"EMP_CODE", 'C', 12}, {"ACC_DATE", 'D'}, {"DATE_SERIALNO", 'I'}});
    hrTable("APPRDTL", {{"EMPCODE", 'C', 12}, {"APPRAISAL_DATE", 'D'}, {"DATE_SERIALNUM", 'I'}, {"ID", 'I'}, {"SECTION", 'C', 8}});
    hrTable("ASSETS", {{"EMP_CODE", 'C', 12}, {"DATE_SERIALNUM", 'I'}, {"ASSET_CODE", 'C', 8}, {"DATE_ISSUED", 'D'}});
    hrTable("ACHIEVE", {{"EMP_CODE", 'C', 12}, {"ACHIEVE_CODE", 'C', 8}, {"SERIAL_NUM", 'I'}, {"START_DATE", 'D'}});
    // RETURN_DATE: the reminders' benefit-return rule; PATHNAME a document.
    hrTable("BENEFIT", {{"EMP_CODE", 'C', 12}, {"BENEFIT_CODE", 'C', 8}, {"ISSUED_DATE", 'D'}, {"DATE_SERIALNUM", 'I'},
                        {"RETURN_DATE", 'D'}, {"PATHNAME", 'C', 300}});
    // DEMERIT_POINT: summed over a year by the reminders' demerit rule.
    hrTable("DISC", {{"EMP_CODE", 'C', 12}, {"DATE_S", 'I'}, {"OFFENCE_DATE", 'D'}, {"DEMERIT_POINT", 'Z'}});
    hrTable("EDUCATE", {{"EMP_CODE", 'C', 12}, {"SERIALNUM", 'I'}, {"START_DATE", 'D'}, {"EDUCATION", 'C', 8}});
    hrTable("EDUDETL", {{"EMP_CODE", 'C', 12}, {"ID", 'I'}, {"LINENO", 'I'}});
    hrTable("INSURAN", {{"EMP_CODE", 'C', 12}, {"DATE_SERIALNUM", 'I'}, {"INSURANCE_CODE", 'C', 8}, {"START_DATE", 'D'}});
    hrTable("JOB_EVAL", {{"EMP_CODE", 'C', 12}, {"START_DATE", 'D'}, {"SDATE_SERIALNUM", 'I'}});
    // A job's years are counted from START_DATE to END_DATE.
    hrTable("JOB_HIS", {{"EMP_CODE", 'C', 12}, {"START_DATE", 'D'}, {"DATE_SERIALNUM", 'I'}, {"COMPANY_CODE", 'C', 8},
                        {"END_DATE", 'D'}});
    hrTable("MEMBER", {{"EMP_NO", 'C', 12}, {"MEM_YEAR", 'C', 4}, {"ID", 'I'}});
    hrTable("NSMAN", {{"EMP_CODE", 'C', 12}, {"ID", 'I'}});
    hrTable("PROJECT", {{"EMP_CODE", 'C', 12}, {"PROJECT_CODE", 'C', 8}, {"START_DATE", 'D'}, {"DATE_SERIALNUM", 'I'},
                        {"PATHNAME", 'C', 300}});
    hrTable("SHARE", {{"EMP_CODE", 'C', 12}, {"SERIAL_NO", 'I'}, {"OFFER_DATE", 'D'}, {"INCNUM", 'I'}});
    hrTable("SKILLS", {{"EMP_CODE", 'C', 12}, {"SKILL_CODE", 'C', 8}, {"DATE_FROM", 'D'}, {"DATE_SERIALNUM", 'I'}});
    // COURSE_CODE is a code of category "ED"; EXPIRY_DATE the reminders'
    // training-expiry rule; the milestone columns are the report items
    // 9131 to 9138.
    hrTable("TRAINING", {{"EMP_CODE", 'C', 12}, {"COURSE_CODE", 'C', 8}, {"START_DATE", 'D'}, {"DATE_SERIALNUM", 'I'},
                         {"TRNNO", 'I'}, {"YEAR", 'C', 4}, {"EXPIRY_DATE", 'D'}, {"MILESTONE_TRAINING", 'C', 8},
                         {"PLANNED_TRAINING", 'C', 8}, {"SCHOLAR_FEE", '$'}, {"REIMBURSED_PERCENT", 'Z'},
                         {"REIMBURSED_DATE", 'D'}, {"TRAINING_VOTE", 'C', 8}, {"TRAINING_COST", 'C', 30},
                         {"PAYMENT_MODE", 'C', 8}});
    // The medical claims read an employee's and his dependants' illnesses
    // and scheme information.
    hrTable("ILLNESS", {{"EMP_NO", 'C', 12}, {"TRNNO", 'I'}, {"DEP_ID", 'C', 20}, {"ILLNESS_CODE", 'C', 8}, {"PREILLNESS", 'C', 1}});
    cat.add(db::TableDef(QStringLiteral("MEDINFO"),
        {{"EMP_NO", 'C', 12},
         {"DEPENDANT_ID", 'C', 20},
         {"MEDICAL_SCHEME", 'C', 8},
         {"HIC_ELIG", 'C', 1},
         {"OPD_ELIG", 'C', 1},
         {"WARD_CLASS", 'C', 8},
         {"FROZEN_WARD_IND", 'C', 1},
         {"HIC_EXPIRED_DATE", 'D'},
         {"HIC_RETURN_DATE", 'D'},
         {"NO_HIC_ISSUED", 'I'},
         {"REMARKS", 'C', 60},
         {"RETURN_CODE", 'C', 8},
         {"S_HIC_OVERIDE_REA", 'C', 60},
         {"SURCHAGE_COLLECTED", 'C', 1}},
        {db::IndexDef("EMP_NO", "EMP_NO;DEPENDANT_ID")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeHistoryOrder));
    // The reminders' vaccination list.
    cat.add(db::TableDef(QStringLiteral("VACCINATION"), {{"EMP_NO", 'C', 12}, {"VAC_DATE_EXP", 'D'}},
                         {db::IndexDef("EMP_NO", "EMP_NO;VAC_DATE_EXP")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeHistoryOrder));
}

QStringList SourceTableNames()
{
    return {QStringLiteral("LIST"),     QStringLiteral("ACTIVITY"), QStringLiteral("ACCIDENT"), QStringLiteral("APPRDTL"),
            QStringLiteral("ASSETS"),   QStringLiteral("ACHIEVE"),  QStringLiteral("BENEFIT"),  QStringLiteral("DISC"),
            QStringLiteral("EDUCATE"),  QStringLiteral("EDUDETL"),  QStringLiteral("INSURAN"),  QStringLiteral("JOB_EVAL"),
            QStringLiteral("JOB_HIS"),  QStringLiteral("MEMBER"),   QStringLiteral("NSMAN"),    QStringLiteral("PROJECT"),
            QStringLiteral("SHARE"),    QStringLiteral("SKILLS"),   QStringLiteral("TRAINING"), QStringLiteral("ILLNESS"),
            QStringLiteral("MEDINFO"),  QStringLiteral("VACCINATION")};
}

} // namespace velto::reports::udr
