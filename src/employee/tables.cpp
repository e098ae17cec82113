#include "employee/tables.h"
#include "common/records/owned_tables.h"

#include "employee/query/query_tables.h"
#include "platform/db/schema.h"

namespace velto::employee {

void registerTables()
{
    // The stored employee queries select among these employees.
    registerQueryTables();
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("EMPLOYEE")))
        return;

    // One row per employee; the trailing group are the columns older
    // databases may lack.
    cat.add(db::TableDef(
        "EMPLOYEE",
        {
         {"EMP_NO", 'C', 12}, {"EMP_NAME", 'C', 40}, {"SURNAME", 'C', 20}, {"EMP_ALIAS", 'C', 30}, {"BATCH_NO", 'C', 12}, {"CORPID", 'C', 15}, {"APSCODE", 'C', 12}, {"USERID", 'C', 12}, {"PHOTO_ID", 'B'}, {"BLOOD_TYPE", 'C', 4}, {"SEX", 'C', 1}, {"SEX_TITLE", 'C', 8}, {"MARITAL_STATUS", 'C', 1}, {"DOB", 'D'}, {"AGE", 'Z'}, {"DOBCTRY", 'C', 8}, {"DEPENDENT_CHILD", 'I'}, {"RACE_CODE", 'C', 8}, {"NATIONAL_CODE", 'C', 8}, {"RELIGION_CODE", 'C', 8}, {"EDUCATION_C0DE", 'C', 8},
         {"OLD_IC", 'C', 18}, {"NEW_IC", 'C', 18}, {"PASSPORT_NO", 'C', 18}, {"PASSPORT_ISSUE_DATE", 'D'}, {"PASSPORT_EXPIRE_DATE", 'D'}, {"IC_EXPIRED_DATE", 'D'}, {"IC_COLOR", 'C', 1}, {"IC_CHECK_NO", 'C', 2}, {"EMP_PASS_AC_NO", 'C', 18}, {"EMP_PASS_ISSUE_DATE", 'D'}, {"EMP_PASS_EXPIRY", 'D'}, {"EMP_PASS_CANCEL", 'D'}, {"WP_TYPE", 'C', 2}, {"EP_TYPE", 'C', 2}, {"WORKPERMIT_DURATION", 'I'}, {"PASSPORT_DURATION", 'I'}, {"RENEWAL", 'C', 1}, {"PR_APPROVE_DATE", 'D'}, {"NTL_DATE", 'D'},
         {"FUND_LEVY", 'C', 8}, {"FUND_CLASS", 'C', 1}, {"IS_CHG_FUND", 'C', 1}, {"IS_CHG_SOCSO", 'C', 1}, {"FUND_AC_NO", 'C', 18}, {"SOCSO_AC_NO", 'C', 18}, {"INCOME_TAX_AC_NO", 'C', 18}, {"INCOME_TAX_BRCH", 'C', 18}, {"FUND_INITIAL", 'C', 3}, {"RFUND_CODE1", 'C', 8}, {"RFUND_CODE2", 'C', 8}, {"EE_VOLNTRY_FUND", 'Z'}, {"ER_VOLNTRY_FUND", 'Z'}, {"VOLNTRY_DESC", 'C', 10}, {"SOCSO_CLASS", 'Z'}, {"CPF_MAX", '$'}, {"IS_EPF_OLD", 'C', 1}, {"IS_SOCSO_OLD", 'C', 1}, {"IS_BNK_OLD", 'C', 1}, {"IS_CP22A_OLD", 'C', 1}, {"IS_EA_OLD", 'C', 1}, {"PCB_CODE", 'C', 4}, {"PCB_STATUS", 'C', 1}, {"WIFE_WORK_STATUS", 'C', 1}, {"TABONG_HAJI_AC_NO", 'C', 12}, {"ASB_AC_NO", 'C', 12}, {"FWL_TO_PR_DATE", 'D'}, {"FWL1TOFWL2", 'C', 8}, {"FWL1TOFLW2", 'C', 8}, {"FWLCHGDATE", 'D'}, {"APPLYSTP", 'C', 1}, {"NS_SERVICE", 'C', 1}, {"VIZ_SCHEME", 'C', 1},
         {"PAY_TYPE", 'C', 8}, {"PAY_GROUP", 'C', 8}, {"BASE_WAGE", '$'}, {"INCREMENT", '$'}, {"TOT_WAGES", '$'}, {"NTL_VAR_PAY", '$'}, {"NTL_VAR_PERCENT", 'Z'}, {"INC_PERCENT", 'Z'}, {"INC_DATE", 'D'}, {"INC_EFF_DATE", 'D'}, {"IS_SEMI_MTH", 'C', 1}, {"MID_MTH_PERCENT", 'Z'}, {"MID_MTH_AMT", '$'}, {"BONUS_FACTOR", 'Z'}, {"HIDE_WAGE", 'C', 1}, {"DAYRATE_FMLR_CODE", 'C', 8}, {"NPLRATE_FMLR_CODE", 'C', 8}, {"DAY_WORK_PERWEEK", 'Z'}, {"HRS_WORK_PERYEAR", 'Z'}, {"LOCAL_CURR_CODE", 'C', 8}, {"FCURR_CODE", 'C', 8}, {"STOP_PAYMENT_FROM", 'C', 6}, {"STOP_PAYMENT_TO", 'C', 6}, {"STOP_IND", 'C', 1}, {"STOP_STDATE", 'D'}, {"STOP_ENDDATE", 'D'}, {"ADV_ON", 'C', 1}, {"SERVICE_POINT", '$'}, {"POINT_AMT", '$'}, {"TOTAL_SERVAMT", '$'}, {"SVS_PERCENT", '$'}, {"SERVICE_CODE", 'C', 8}, {"SVS_PERIOD", 'C', 1}, {"ANNL_LVE_ENTITLE", 'Z'}, {"SICK_LVE_ENTITLE", 'Z'}, {"LEAVE_SCHEME", 'C', 8}, {"BENEFIT_SCHEME", 'C', 8}, {"CATEGORY", 'C', 8}, {"RELIEFGRP", 'C', 1},
         {"BANK_ID", 'C', 4}, {"BANK_BRANCH_CODE", 'C', 6}, {"BANK_AC_NO", 'C', 18}, {"IS_BANK_PERCENT", 'C', 1}, {"PARTICULARS", 'C', 20}, {"REFERENCE_NO", 'C', 20},
         {"COMPANY_CODE", 'C', 8}, {"LOCATION_CODE", 'C', 8}, {"BRANCH_CODE", 'C', 8}, {"DIVISION_CODE", 'C', 8}, {"DEPARTMENT_CODE", 'C', 8}, {"CATEGORY_CODE", 'C', 8}, {"COST_CENTRE_CODE", 'C', 8}, {"SECTION_CODE", 'C', 8}, {"CLASSIFICATION_CODE", 'C', 8}, {"OCCUPATION_CODE", 'C', 8}, {"JOB_GRADE_CODE", 'C', 8}, {"SUPERVISOR_CODE", 'C', 12}, {"SUPERVISOR_CODE2", 'C', 12}, {"SUPERVISOR_CODE3", 'C', 12}, {"STIN", 'C', 12}, {"STIN2", 'C', 12}, {"STIN3", 'C', 12}, {"SUPERVISOR2", 'C', 12}, {"HRLEVEL", 'C', 12}, {"WORKGROUP", 'C', 8}, {"PATTERN_CODE", 'C', 8},
         {"HIRED_DATE", 'D'}, {"CHANGE_DATE", 'D'}, {"LAST_PAYMENT_DATE", 'D'}, {"TERMINATION_DATE", 'D'}, {"TERMINATION_STATUS", 'C', 1}, {"REASON_TERMINATE_CODE", 'C', 8}, {"PROBATION_PRD", 'Z'}, {"NOTICE_PRD", 'Z'}, {"CONFIRM_DUE_DATE", 'D'}, {"CONFIRM_ON_DATE", 'D'}, {"RETIRE_AGE", 'Z'}, {"RETIRE_AGE_DATE", 'D'}, {"IS_SVS_DISPY_YR", 'C', 1}, {"LEN_OF_SVS_MTH", 'Z'}, {"LEN_OF_SVS_YRS", 'Z'},
         {"ADDR1", 'C', 40}, {"ADDR2", 'C', 40}, {"ADDR3", 'C', 40}, {"POSTAL_CODE", 'C', 8}, {"ADDRO1", 'C', 40}, {"ADDRO2", 'C', 40}, {"ADDRO3", 'C', 40}, {"OPOSTAL_CODE", 'C', 8}, {"CTY_ADDR", 'C', 4}, {"POSTAL_ZONE", 'C', 10}, {"TEL_NO", 'C', 18}, {"PAGER_NO", 'C', 18}, {"MOBILE_PHONE", 'C', 18}, {"CTY_MOBILE_NUMBER", 'C', 4}, {"CTY_PHONE_NUMBER", 'C', 4}, {"EMAIL_AC_NO", 'C', 50},
         {"SPOUSE_NAME", 'C', 40}, {"SPOUSE_JOB_CODE", 'C', 8}, {"SPOUSE_OLD_IC", 'C', 18}, {"SPOUSE_NEW_IC", 'C', 18}, {"SPOUSE_DOB", 'D'}, {"SPOUSE_MARRIED_DATE", 'D'}, {"SPOUSE_PHONE", 'C', 18}, {"SPOUSE_MPHONE", 'C', 18}, {"SPOUSE_FAX", 'C', 18}, {"SPOUSE_PGR", 'C', 18}, {"SPOUSE_INCOME_TAX", 'C', 18}, {"SPOUSE_EMAIL", 'C', 40}, {"SPOUSE_ADDRESS1", 'C', 40}, {"SPOUSE_ADDRESS2", 'C', 40}, {"SPOUSE_ADDRESS3", 'C', 40}, {"SPOUSE_POSTAL", 'C', 8},
         {"EMERGENCY_CONTACT", 'C', 40}, {"EMG_CONTACT_RELATION", 'C', 15}, {"EMG_TEL", 'C', 20}, {"EMG_TEL2", 'C', 20}, {"EMG_ADDRESS1", 'C', 40}, {"EMG_ADDRESS2", 'C', 40}, {"EMG_ADDRESS3", 'C', 40}, {"EMG_ADDR21", 'C', 40}, {"EMG_ADDR22", 'C', 40}, {"EMG_ADDR23", 'C', 40}, {"EMG_POSTAL", 'C', 8}, {"EMG_POSTAL2", 'C', 8}, {"EMG_ID", 'C', 12}, {"EMG_ALIAS", 'C', 30}, {"EMG_SAME_ADDR_IND", 'C', 1},
         {"REMARK1", 'C', 30}, {"REMARK2", 'C', 30}, {"MESSAGE1", 'C', 50}, {"MESSAGE2", 'C', 50}, {"NK_NO", 'C', 2}, {"E_PASS", 'C', 128}, {"CHKLVREP", 'C', 1}, {"QUERYRP", 'C', 8}, {"QUERYRP2", 'C', 8}, {"TEL_EXT", 'I'},
         {"ORIGINAL_HIRED_DATE", 'D'}, {"CITIZEN_CODE", 'C', 8}, {"WIN_ID", 'C', 50}, {"PERSONAL_EMAIL_AC_NO", 'C', 60}, {"LANG_SPOKEN_1", 'C', 8}, {"LANG_SPOKEN_2", 'C', 8}, {"LANG_SPOKEN_3", 'C', 8}, {"LANG_WRITTEN_1", 'C', 8}, {"LANG_WRITTEN_2", 'C', 8}, {"LANG_WRITTEN_3", 'C', 8}, {"OLD_LVSCHEME", 'C', 8}, {"JOBLEVEL", 'C', 8}, {"FAX_NO", 'C', 16}, {"DAY_WORK_PERWEEK_2", '$'}, {"HRS_WORK_PERYEAR_2", '$'}, {"UPDATED_DATE", 'D'}, {"MODIFY_DATE", 'D'}, {"EXPORT_DATE", 'D'}, {"ISNEWEMPLOYEE", 'I'}
        },
        {db::IndexDef("EMPLOYEE", "EMP_NO", true), db::IndexDef("EMPNAME", "EMP_NAME"),
         db::IndexDef("FUNDNO", "FUND_AC_NO")}));

    // One row per employee and user: the employees a user may see, with that
    // user's copy of the service data. START_DATE and END_DATE carry the
    // service dates for the customer whose employee selection reads them.
    cat.add(db::TableDef(
        "EMPSERV",
        {
         {"EMP_NO", 'C', 12}, {"USERID", 'C', 12}, {"AGE", 'Z'}, {"LEN_OF_SVS_YRS", 'Z'}, {"LEN_OF_SVS_MTH", 'Z'}, {"EMP_STATUS", 'C', 1}, {"OLD_SALARY", '$'}, {"INCREMENT_SALARY", '$'}, {"NEW_SALARY", '$'}, {"EFFECTIVE_DATE", 'D'}, {"PAYMENT_DATE", 'D'}, {"COST_CENTRE", 'C', 20}, {"SECTION", 'C', 20}, {"CATEGORY", 'C', 8}, {"DEPARTMENT", 'C', 8}, {"OCCUPATION", 'C', 8}, {"NVCAMT", '$'}, {"ANNUALINC", '$'}, {"AIPERCENT", '$'}, {"NVCPERCENT", '$'}, {"NVCACCUM", '$'}, {"NVCMAX", '$'}, {"COMPANY", 'C', 8}, {"GROSS_WAGE", '$'}, {"EMPSTATUS", 'C', 8}, {"SVC", '$'}, {"SVCTOTAL", '$'}, {"GRADE", 'C', 8},
         {"JOB_GRADE", 'C', 8}, {"COMPANY_CD", 'C', 8}, {"CLASSIFICATION_CODE", 'C', 8}, {"SUPVR_CODE", 'C', 12}, {"SUPVR_CODE2", 'C', 12}, {"SUPVR_CODE3", 'C', 12}, {"SUPVR_STIN", 'C', 12}, {"SUPVR_STIN2", 'C', 12}, {"SUPVR_STIN3", 'C', 12},
         {"JOBLEVEL", 'C', 8}, {"UNIT", 'C', 8}, {"SERVICE_GRADE", 'C', 8}, {"TENURE_SERV", 'C', 8}, {"EXPIRY_DATE", 'D'}, {"SHIFT_WORKER", 'C', 1}, {"FESTIVAL_ADVANCE", 'C', 1},
         {"START_DATE", 'D'}, {"END_DATE", 'D'}
        },
        {db::IndexDef("PRIMARY", "EMP_NO;USERID", true), db::IndexDef("EMPSERV1", "EMP_NO")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeCompanionOrder));
    // Employment details, one row per employee.
    cat.add(db::TableDef(
        "EMPLOYMT",
        {
         {"EMP_NO", 'C', 12}, {"SUBTOCCP", 'C', 8}, {"JOBLEVEL", 'C', 8}, {"SERVICE_GRADE", 'C', 8}, {"REAPPOINT_DATE", 'D'}, {"REEMPLOY_DATE", 'D'}, {"UNIT", 'C', 8}, {"SHIFT_WORKER", 'C', 1}, {"FESTIVAL_ADVANCE", 'C', 1}, {"RESTRAINT", 'C', 1}, {"EXPIRY_DATE", 'D'}, {"OWNERSHIP", 'C', 1}, {"RETIRE_BENEFIT", 'C', 8}, {"FROZEN_DATE", 'D'}, {"PAYABLE_AMOUNT", 'Z'},
         {"QUA_LEVEL1", 'C', 8}, {"QUA_LEVEL2", 'C', 8}, {"QUA_LEVEL3", 'C', 8}, {"QUA_LEVEL4", 'C', 8}, {"DATE_LEFT_SERVICE", 'D'}, {"DATE_OF_NOTICE", 'D'}, {"GOLDEN_HAND_SHAKE", 'Z'}, {"SRS_AMOUNT", 'Z'}, {"UNION_JOIN", 'D'}, {"UNION_LEFT", 'D'}, {"TENURE_SERV", 'C', 8}, {"WRITTEN", 'C', 40}, {"SPOKEN", 'C', 40}, {"RE_HIRED", 'C', 1},
         {"REASON_HIRE1", 'C', 80}, {"REASON_HIRE2", 'C', 80}, {"REASON_HIRE3", 'C', 80}, {"REASON_HIRE4", 'C', 80}, {"TERM_REASON", 'C', 50}, {"STATE", 'C', 8}
        },
        {db::IndexDef("EMP_NO", "EMP_NO", true)}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeCompanionOrder));

    // Free and miscellaneous fields, one row per employee.
    {
        QList<db::ColumnDef> misc{{"EMP_NO", 'C', 12}};
        for (int i = 1; i <= 15; ++i) misc.append(db::ColumnDef(QStringLiteral("CHAR%1").arg(i), 'C', 30));
        for (int i = 1; i <= 10; ++i) misc.append(db::ColumnDef(QStringLiteral("DATE%1").arg(i), 'D'));
        for (int i = 1; i <= 10; ++i) misc.append(db::ColumnDef(QStringLiteral("BOOLEAN%1").arg(i), 'C', 1));
        for (int i = 1; i <= 10; ++i) misc.append(db::ColumnDef(QStringLiteral("NUMERIC%1").arg(i), 'Z'));
        for (int i = 1; i <= 5; ++i) misc.append(db::ColumnDef(QStringLiteral("S_CHAR%1").arg(i), 'C', 40));
        for (int i = 1; i <= 10; ++i) misc.append(db::ColumnDef(QStringLiteral("CHECKFLAG%1").arg(i), 'L'));
        misc.append({"CONFIRM", 'L'});
        for (const char* c : {"EXCLUDE60", "AWS_IND", "DEMERIT_INDICATOR", "IR21", "NO_SDF"}) misc.append({c, 'C', 1});
        for (const char* c : {"N1CLAIM", "N2CLAIM", "N3CLAIM"}) misc.append({c, 'C', 12});
        misc.append({"LOCKED", 'I'});
        misc.append({"ACCESSNUM", 'I'});
        misc.append({"ACCESSDATE", 'D'});
        for (const char* c : {"HOBBY_1", "HOBBY_2", "HOBBY_3"}) misc.append({c, 'C', 8});
        cat.add(db::TableDef("EMPMISC", misc, {db::IndexDef("EMPLOYEE", "EMP_NO", true)}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeCompanionOrder));
    }

    // The employee's appraisals: one row per appraisal, with its overall
    // grade and the date the next one is due. The bonus run of the customer
    // who pays by appraisal grade takes the grade of the year's first one.
    cat.add(db::TableDef("APPR",
                         {{"EMP_CODE", 'C', 12}, {"APPRAISAL_DATE", 'D'}, {"DATE_SERIALNUM", '+'}, {"NEXT_APPR_DATE", 'D'},
                          {"OVERALL_GRADE", 'C', 8}},
                         {db::IndexDef("PRIMARY", "EMP_CODE;APPRAISAL_DATE;DATE_SERIALNUM;NEXT_APPR_DATE", true),
                          db::IndexDef("EMPLOYEE", "EMP_CODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_CODE"), common::kEmployeeHistoryOrder));

    cat.add(db::TableDef("EMPMISC3", {{"EMP_NO", 'C', 12}, {"APP8A_INDICATOR", 'L'}, {"APP8B_INDICATOR", 'L'}},
                         {db::IndexDef("EMPLOYEE", "EMP_NO", true)}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeCompanionOrder));

    // The employee's weekly pattern of a year, copied from the pay group.
    {
        QList<db::ColumnDef> oth{{"EMP_NO", 'C', 12}, {"YEAR", 'C', 4}};
        for (const char* week : {"1", "2", "3", "4"})
            for (const char* day : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"})
                oth.append(db::ColumnDef(QStringLiteral("%1_%2").arg(QLatin1String(day), QLatin1String(week)), 'C', 1));
        oth.append({"IS_ALT_WEEK_SAME", 'C', 1});
        oth.append({"ADV_SETTING", 'C', 1});
        oth.append({"DAY_WORKPERWEEK", 'Z'});
        oth.append({"HOUR_WORKPERYEAR", 'Z'});
        cat.add(db::TableDef("EMP_OTH", oth, {db::IndexDef("PRIMARY", "EMP_NO;YEAR", true)}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeCompanionOrder));
    }

    // Career and salary history.
    cat.add(db::TableDef(
        "EMP_PROS",
        {
         {"EMP_CODE", 'C', 12}, {"PAY_EFFECTIVE_DATE", 'D'}, {"ID", '+'}, {"CODE", 'C', 20}, {"PROGRESSION_DATE", 'D'}, {"COST_CENTRE", 'C', 12}, {"DEPARTMENT", 'C', 12}, {"CATEGORY", 'C', 8}, {"OCCUPATION", 'C', 8}, {"SECTION", 'C', 8}, {"LEAVE_TYPE", 'C', 4},
         {"OLD_SALARY", '$'}, {"INCREMENT_AMT", '$'}, {"NEW_SALARY", '$'}, {"REASONS", 'C', 50}, {"REMARKS", 'C', 50}, {"NVC", '$'}, {"ANNUALINC", '$'}, {"AIPERCENT", '$'}, {"NVCPERCENT", '$'}, {"NVCACCUM", '$'}, {"NVCMAX", '$'}, {"NEXT_INCR_DATE", 'D'}, {"GROSS_PAY", '$'}, {"GROSS_WAGE", '$'},
         {"SALARY_SCALE", 'C', 8}, {"INCRE_REVIEW_DATE", 'D'}, {"COMPANY", 'C', 8}, {"SALTYPE", 'C', 1}, {"PERCENT", '$'}, {"STEP", 'I'}, {"REV_NEW_SALARY", '$'}, {"JOBGRADE", 'C', 8}, {"SVC", '$'}, {"SVCTOTAL", '$'}, {"GRADE", 'C', 8}, {"DIVISION", 'C', 8},
         {"OLD_DIVISION", 'C', 8}, {"OLD_CATEGORY", 'C', 8}, {"OLD_DEPARTMENT", 'C', 8}, {"OLD_COMPANY", 'C', 8}, {"OLD_SECTION", 'C', 8}, {"OLD_COST_CENTRE", 'C', 8}, {"OLD_PROGRESSION", 'C', 8}, {"OLD_SCALE", 'C', 8}, {"OLD_OCCUPATION", 'C', 8}, {"OLD_GRADE", 'C', 8}, {"OLD_JOBGRADE", 'C', 8},
         {"END_DATE", 'D'}, {"START_DATE", 'D'}, {"JOBLEVEL", 'C', 8}, {"FCURR_CODE", 'C', 8}
        },
        {db::IndexDef("PRIMARY", "EMP_CODE;PAY_EFFECTIVE_DATE;ID", true), db::IndexDef("PROINDE2", "EMP_CODE;CODE"),
         db::IndexDef("PROINDE3", "EMP_CODE;ID"), db::IndexDef("PROSINDEX", "EMP_CODE;PROGRESSION_DATE"),
         db::IndexDef("EMPLOYEE", "EMP_CODE"), db::IndexDef("EMPCODE1", "EMP_CODE;PROGRESSION_DATE;CODE"),
         db::IndexDef("PAY_EFFECTIVE_DATE", "EMP_CODE;PAY_EFFECTIVE_DATE;CODE"), db::IndexDef("ID", "ID", true)}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_CODE"), common::kEmployeeCompanionOrder));

    // Recurring allowances and deductions.
    cat.add(db::TableDef(
        "EMP_ALW",
        {
         {"EMP_NO", 'C', 12}, {"ALLOW_CODE", 'C', 8}, {"ID", '+'}, {"AMT", '$'}, {"IS_PCB", 'C', 1}, {"IS_PAY_MONTHLY", 'C', 1}, {"START_MTH", 'I'}, {"START_YEAR", 'I'}, {"END_MTH", 'I'}, {"END_YEAR", 'I'}, {"REPAYMENT_TIMES", 'I'}, {"TAMT", '$'},
         {"STARTDATE", 'D'}, {"EFFDATE", 'D'}, {"ENDDATE", 'D'}, {"IS_NSP", 'C', 1}, {"FREQ", '$'}, {"RATE", '$'}, {"REF_NO", 'C', 10}, {"OLD_AMT", '$'}, {"INCREMENT_AMT", '$'}, {"MANUAL_ENTRY", 'C', 1}, {"CURR_CODE", 'C', 8},
         {"EA_IRA", 'I'}, {"IS_FUND", 'C', 1}, {"IS_VOL", 'C', 1}, {"IS_SOCSO", 'C', 1}, {"IS_OT", 'C', 1}, {"IS_TAX", 'C', 1}, {"IS_RECURRING", 'C', 1}, {"IS_PCB_FREQ", 'C', 1}, {"IS_GRP", 'C', 1}, {"IS_NPL", 'C', 1}, {"IS_ANL", 'C', 1}, {"IS_SICK", 'C', 1}, {"IS_ABSENT", 'Z'}
        },
        {db::IndexDef("PRIMARY", "EMP_NO;ALLOW_CODE;ID", true), db::IndexDef("EMPALW2", "EMP_NO;ALLOW_CODE;START_MTH;START_YEAR"),
         db::IndexDef("EMPALW3", "EMP_NO;ID"), db::IndexDef("EMP_NO", "EMP_NO")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeHistoryOrder));

    // Bank accounts of the net-pay split; the SRS accounts share the layout.
    const QList<db::ColumnDef> bankColumns{
        {"EMP_CODE", 'C', 12}, {"BANK_ID", 'C', 4}, {"BANK_AC_NO", 'C', 18}, {"CYCLE", 'C', 1}, {"BANK_CODE", 'C', 12}, {"BANK_BRANCH", 'C', 6}, {"AMOUNT", 'Z'}, {"PERCENT", 'Z'}, {"ALLOT_AMOUNT", 'Z'}, {"BENEFICIARY", 'C', 50},
        {"RECEIVER_BANK_NAME", 'C', 40}, {"B_BANK_ADDR1", 'C', 40}, {"B_BANK_ADDR2", 'C', 40}, {"B_BANK_ADDR3", 'C', 40}, {"B_BANK_COUNTRY", 'C', 8}, {"B_COUNTRY", 'C', 3}, {"B_ADDR1", 'C', 50}, {"B_ADDR2", 'C', 50}, {"B_ADDR3", 'C', 50}, {"B_PARTY_IDENTIFIER", 'C', 35}, {"BEN_BANK_AC_NAME", 'C', 40}, {"BANK_SORT_CODE", 'C', 40}, {"IBAN_BIC", 'C', 40}, {"ROUTE_MTD", 'C', 2}, {"ROUTE_NO", 'C', 20},
        {"INTER_BANK_SWIFTCODE", 'C', 11}, {"INTER_BANK_NAME", 'C', 35}, {"INTER_BANK_ADDR1", 'C', 35}, {"INTER_BANK_ADDR2", 'C', 35}, {"INTER_BANK_ADDR3", 'C', 35}, {"INTER_BANK_CTRY", 'C', 3}, {"INTER_BANK_PARTY_ID", 'C', 35}, {"INTER_BANK_ROUTE_MTD", 'C', 2},
        {"DESCR1", 'C', 40}, {"DESCR2", 'C', 40}, {"DESCR3", 'C', 40}, {"DESCR4", 'C', 200}, {"CODE_TYPE1", 'C', 30}, {"CODE_TYPE2", 'C', 30}, {"BANK_CLEAR_CODE", 'C', 30}, {"BANK_CLEAR_CODE2", 'C', 30},
        {"BANK_TO_BANK1", 'C', 35}, {"BANK_TO_BANK2", 'C', 35}, {"BANK_TO_BANK3", 'C', 35}, {"BANK_TO_BANK4", 'C', 35}, {"BANK_TO_BANK5", 'C', 35}, {"BANK_TO_BANK6", 'C', 35}, {"HOMEHOST", 'C', 4},
        {"CURR_CODE", 'C', 12}, {"FPARTY_CURR_CODE", 'C', 12}, {"REFERENCE_NO", 'C', 20}, {"PARTICULAR", 'C', 20},
        {"E_STATUS", 'C', 2}, {"E_ACTION", 'C', 12}, {"APPROVED_BY", 'C', 12}, {"MODIFY_DATE", 'D'}, {"REC_ID", 'C', 36}, {"M_REC_ID", 'I'}, {"TRXID", '+'}, {"ACTIVE_FLAG", 'C', 1}, {"EMP_NO", 'C', 12}};
    cat.add(db::TableDef("EMP_BNK", bankColumns,
                         {db::IndexDef("PRIMARY", "EMP_CODE;BANK_ID;BANK_AC_NO;CYCLE", true),
                          db::IndexDef("PAY_BANK1", "EMP_CODE;BANK_CODE;CYCLE"), db::IndexDef("EMP_CODE", "EMP_CODE"),
                          db::IndexDef("CURR_CODE", "EMP_CODE;CURR_CODE"), db::IndexDef("REC_ID", "EMP_CODE;REC_ID")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_CODE"), common::kEmployeeCompanionOrder));
    cat.add(db::TableDef("OTH_EMP_BNK", bankColumns,
                         {db::IndexDef("PRIMARY", "EMP_CODE;BANK_ID;BANK_AC_NO;CYCLE", true),
                          db::IndexDef("EMP_CODE", "EMP_CODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_CODE"), common::kEmployeeCompanionOrder));

    // Working calendar: one row per employee and day.
    // GROUP_CODE and SHIFT: the work group and shift a shift pattern filled
    // the day from.
    cat.add(db::TableDef("EMP_CLD", {{"EMP_NO", 'C', 12}, {"DATE", 'D'}, {"WORKCODE", 'C', 1}, {"GROUP_CODE", 'C', 8}, {"SHIFT", 'C', 8}},
                         {db::IndexDef("PRIMARY", "EMP_NO;DATE", true)}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeHistoryOrder));

    // Approvers of the applications an employee makes outside the payroll,
    // per module, flow and level; STANDIN_LEVEL is left empty (NULL) on a
    // level's main approver and is 1 on its alternate.
    cat.add(db::TableDef("CFG_APPROVAL",
                         {{"ID", '+'}, {"EMP_NO", 'C', 12}, {"SUP_NO", 'C', 12}, {"LEVEL", 'I'}, {"STANDIN_LEVEL", 'I'}, {"MODULE", 'C', 20}, {"FLOW", 'C', 20}, {"CATEGORY", 'C', 8}, {"SORT_NO", 'C', 10}},
                         {db::IndexDef("ID", "ID", true), db::IndexDef("EMP_MODULE", "EMP_NO;MODULE;FLOW;LEVEL;STANDIN_LEVEL")}));

    // Cost-centre allocation per employee and period; GLCODE and DESCR an
    // account and text some journals book the allocated share on.
    cat.add(db::TableDef("COSTCTR",
                         {{"EMPCODE", 'C', 12}, {"PERIOD", 'C', 6}, {"COST_CENTRE", 'C', 8}, {"PERCENT", 'Z'}, {"DEPARTMENT", 'C', 8}, {"MAN_DAYS", '$'},
                          {"GLCODE", 'C', 30}, {"DESCR", 'C', 60}},
                         {db::IndexDef("PRIMARY", "EMPCODE;PERIOD;COST_CENTRE", true), db::IndexDef("EMPLOYEE", "EMPCODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));
    // Each user's work rows of the allocation being edited; the back pay
    // keeps one row per back-paid month here too, the month in COST_CENTRE,
    // the increment in PERCENT and the salaries before and after it.
    cat.add(db::TableDef("WKCOST",
                         {{"USER", 'C', 8}, {"COST_CENTRE", 'C', 8}, {"PERCENT", 'Z'}, {"DEPARTMENT", 'C', 8},
                          {"OLD_SALARY", '$'}, {"NEW_SALARY", '$'}},
                         {db::IndexDef("PRIMARY", "USER;COST_CENTRE", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USER")));

    // Internal transfers: dated moves to other organisation codes, applied
    // once in the period they take effect (TRF_PERIOD; "NONE" when a later
    // one of the same run superseded them).
    cat.add(db::TableDef("TRANSFER",
                         {{"EMP_NO", 'C', 12}, {"EFFECTIVE_DATE", 'D'}, {"LOCATION", 'C', 8}, {"DIVISION", 'C', 8},
                          {"DEPARTMENT", 'C', 8}, {"COST_CENTRE", 'C', 8}, {"BRANCH", 'C', 8}, {"SECTION", 'C', 8},
                          {"PAY_GROUP", 'C', 8}, {"REMARKS", 'M'}, {"SUPERVISOR_CODE", 'C', 12}, {"SUPERVISOR_CODE2", 'C', 12},
                          {"SUPERVISOR_CODE3", 'C', 12}, {"STIN", 'C', 12}, {"STIN2", 'C', 12}, {"STIN3", 'C', 12},
                          {"CHECKOUT_DATE", 'D'}, {"REGISTER_DATE", 'D'}, {"ACC", 'C', 8}, {"TRF_PERIOD", 'C', 6},
                          {"TRANSFER_STATUS", 'C', 12}, {"WORKGROUP", 'C', 8}, {"CODE", 'C', 8}, {"SORT_NO", 'C', 8},
                          {"END_DATE", 'D'}, {"JOBLEVEL", 'C', 8}},
                         {db::IndexDef("EMP_NO", "EMP_NO;EFFECTIVE_DATE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeHistoryOrder));

    // Self-service rows read by the outside modules.
    cat.add(db::TableDef("INTPASS", {{"ID", 'C', 12}, {"PASSWORD", 'C', 128}, {"CHANGE_DATE", 'Y'}},
                         {db::IndexDef("ID", "ID", true)}).withRole(common::kEmployeeOwnedKind, QStringLiteral("ID"), common::kEmployeeCompanionOrder));
    // The e-payslip password history: PASSWORD holds a one-way hash (the
    // listing finds a password's date by checking it against the hashes).
    cat.add(db::TableDef("PASSSAVE",
                         {{"ID", 'C', 12}, {"COMPANY", 'C', 8}, {"NUMTIME", '+'}, {"PASSWORD", 'C', 128}, {"CHANGE_DATE", 'Y'}},
                         {db::IndexDef("ID", "ID;COMPANY;CHANGE_DATE;NUMTIME")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("ID"), common::kEmployeeCompanionOrder));
    cat.add(db::TableDef("SETUP",
                         {{"EMPID", 'C', 12}, {"EMPNAME", 'C', 40}, {"REPEMAIL", 'C', 50}, {"ALIAS", 'C', 30}, {"EMPCOM", 'C', 8}, {"SUBCOM", 'C', 8}, {"CAT", 'C', 8}, {"SUBCODE", 'C', 12}, {"REPCODE", 'C', 12}, {"MODE", 'C', 10}, {"APPFLAG", 'C', 1}, {"CLAIM_HOD", 'C', 1}, {"CLAIM_GRP", 'C', 8}, {"CLAIM_GRP_FLOW", 'I'}},
                         {db::IndexDef("PRIMARY", "EMPID;EMPCOM", true), db::IndexDef("EMPID", "EMPID"),
                          db::IndexDef("SUBCODE", "SUBCODE")}));
    cat.add(db::TableDef("EMAIL_PASS",
                         {{"EMP_NO", 'C', 12}, {"PERIOD", 'C', 6}, {"E_PASS", 'C', 128}, {"STATUS", 'C', 8}, {"SENDDATE", 'D'}, {"EMP_NAME", 'C', 40}},
                         {db::IndexDef("PRIMARY", "EMP_NO;PERIOD")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeCompanionOrder));
    // The employee's family: spouse, children and other dependants. The
    // spouse row (RELATIONSHIP "SPOUSE") follows the employee record's spouse
    // fields; children ("SON"/"DAUGHTER") are what the family-leave rules
    // read. PATERNITY_EXPIRY_DATE true lets paternity leave run 12 months
    // from the birth instead of 16 weeks. SHARED_PL true with SPL_WEEKS: the
    // parents' own split of the shared parental leave, as the company
    // recorded it (otherwise each parent takes half). DEP_AGE: the age as
    // text ("5 Years 3 Months "), written by a user-defined report that shows it.
    cat.add(db::TableDef("FAMILY",
                         {{"EMP_CODE", 'C', 12}, {"SERIAL_NUM", '+'}, {"IC_PASSPORT_NUM", 'C', 20}, {"NAME", 'C', 40},
                          {"RELATIONSHIP", 'C', 10}, {"OCCUPATION_CODE", 'C', 8}, {"BIRTH_DATE", 'D'},
                          {"PHONE_NUM", 'C', 18}, {"MOBILE_PHONE", 'C', 18}, {"E-MAIL_ADDRESS", 'C', 40},
                          {"PAGER_NO", 'C', 18}, {"SPOUSE_MARRIED_DATE", 'D'}, {"SEX", 'C', 1}, {"PR_IND", 'C', 1},
                          {"DEP_INDICATOR", 'C', 1}, {"RACE", 'C', 8}, {"INSTITUTE", 'C', 8}, {"CITIZENSHIP", 'C', 8},
                          {"BIRTH_COUNTRY", 'C', 8}, {"RELIGION", 'C', 8}, {"ADOPTION_DATE", 'D'}, {"ADOPTED", 'L'},
                          {"SHARED_PL", 'L'}, {"EXTENDED_PATERNITY", 'L'}, {"PRE_CCL_TAKEN", '$'},
                          {"APPLY_ECHILD_FYA", 'L'}, {"PATERNITY_EXPIRY_DATE", 'L'}, {"Effective_Date_DOB", 'D'},
                          {"ESTIMATED_DELIVERY_DATE", 'D'}, {"SPL_WEEKS", 'I'}, {"DEP_AGE", 'C', 20}},
                         {db::IndexDef("PRIMARY", "EMP_CODE;NAME;BIRTH_DATE;SERIAL_NUM", true),
                          db::IndexDef("EMP_CODE", "EMP_CODE;IC_PASSPORT_NUM"), db::IndexDef("EMPLOYEE", "EMP_CODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_CODE"), common::kEmployeeHistoryOrder));
    // Global change: the catalogue of changeable fields (FIELD may instead
    // name an action: CAREER_RECORD, INCREMENT_AMT, INCREMENT_PERCENT), the
    // menu that shows it three entries a line, and each user's change
    // definition, allowance lines and increment work list.
    cat.add(db::TableDef("GTABLE", {{"NO", 'I'}, {"DATABASE1", 'C', 15}, {"DESC", 'C', 25}, {"FIELD", 'C', 25}},
                         {db::IndexDef("PRIMARY", "NO;DATABASE1", true), db::IndexDef("DESC1", "DESC")}));
    cat.add(db::TableDef("GLOCHG",
                         {{"NO1", 'I'}, {"DESC1", 'C', 25}, {"NO2", 'I'}, {"DESC2", 'C', 25}, {"NO3", 'I'}, {"DESC3", 'C', 25}},
                         {db::IndexDef("NO1", "NO1")}));
    cat.add(db::TableDef("GDTL",
                         {{"USERID", 'C', 8}, {"OPERATION", 'C', 10}, {"FIELD", 'I'}, {"DESC", 'C', 25}, {"VALUE", 'C', 30},
                          {"MVC", '$'}, {"QUANTUM", '$'}},
                         {db::IndexDef("PRIMARY", "USERID", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    cat.add(db::TableDef("CHGALW",
                         {{"USERID", 'C', 8}, {"ALLOW_CODE", 'C', 8}, {"AMT", '$'}, {"IS_PCB", 'C', 1}, {"STARTDATE", 'D'},
                          {"EFFDATE", 'D'}, {"ENDDATE", 'D'}, {"START_MTH", 'I'}, {"START_YEAR", 'I'}, {"END_MTH", 'I'},
                          {"END_YEAR", 'I'}, {"REPAYMENT_TIMES", 'I'}, {"IS_PAY_MONTHLY", 'C', 1}, {"TAMT", '$'}},
                         {db::IndexDef("PRIMARY", "USERID;ALLOW_CODE", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    cat.add(db::TableDef("WKEMPL",
                         {{"USERID", 'C', 8}, {"EMP_NO", 'C', 12}, {"EMP_NAME", 'C', 40}, {"INCREMENT_AMT", '$'},
                          {"AMT1", '$'}, {"QUANTUM", '$'}},
                         {db::IndexDef("WKEMP1", "USERID;EMP_NO", true), db::IndexDef("WKEMP2", "USERID;EMP_NAME")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    cat.add(db::TableDef("FIELDSETUP", {{"FIELD_NAME", 'C', 30}, {"DATATYPE", 'C', 1}, {"DESCRIPTION", 'C', 40}, {"CHECKED", 'C', 1}},
                         {db::IndexDef("FIELD_NAME", "FIELD_NAME")}));
}

} // namespace velto::employee
