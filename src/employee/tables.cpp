#include "employee/tables.h"

#include "platform/db/schema.h"

namespace velto::employee {

void registerTables()
{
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
         {"PAY_TYPE", 'C', 8}, {"PAY_GROUP", 'C', 8}, {"BASE_WAGE", '$'}, {"INCREMENT", '$'}, {"TOT_WAGES", '$'}, {"NTL_VAR_PAY", '$'}, {"NTL_VAR_PERCENT", 'Z'}, {"INC_PERCENT", 'Z'}, {"INC_DATE", 'D'}, {"INC_EFF_DATE", 'D'}, {"IS_SEMI_MTH", 'C', 1}, {"MID_MTH_PERCENT", 'Z'}, {"MID_MTH_AMT", '$'}, {"BONUS_FACTOR", 'Z'}, {"HIDE_WAGE", 'C', 1}, {"DAYRATE_FMLR_CODE", 'C', 1}, {"NPLRATE_FMLR_CODE", 'C', 1}, {"DAY_WORK_PERWEEK", 'Z'}, {"HRS_WORK_PERYEAR", 'Z'}, {"LOCAL_CURR_CODE", 'C', 8}, {"FCURR_CODE", 'C', 8}, {"STOP_PAYMENT_FROM", 'C', 6}, {"STOP_PAYMENT_TO", 'C', 6}, {"STOP_IND", 'C', 1}, {"STOP_STDATE", 'D'}, {"STOP_ENDDATE", 'D'}, {"ADV_ON", 'C', 1}, {"SERVICE_POINT", '$'}, {"POINT_AMT", '$'}, {"TOTAL_SERVAMT", '$'}, {"SVS_PERCENT", '$'}, {"SERVICE_CODE", 'C', 8}, {"SVS_PERIOD", 'C', 1}, {"ANNL_LVE_ENTITLE", 'Z'}, {"SICK_LVE_ENTITLE", 'Z'}, {"LEAVE_SCHEME", 'C', 8}, {"BENEFIT_SCHEME", 'C', 8}, {"CATEGORY", 'C', 8}, {"RELIEFGRP", 'C', 1},
         {"BANK_ID", 'C', 4}, {"BANK_BRANCH_CODE", 'C', 6}, {"BANK_AC_NO", 'C', 18}, {"IS_BANK_PERCENT", 'C', 1}, {"PARTICULARS", 'C', 20}, {"REFERENCE_NO", 'C', 20},
         {"COMPANY_CODE", 'C', 8}, {"LOCATION_CODE", 'C', 8}, {"BRANCH_CODE", 'C', 8}, {"DIVISION_CODE", 'C', 8}, {"DEPARTMENT_CODE", 'C', 8}, {"CATEGORY_CODE", 'C', 8}, {"COST_CENTRE_CODE", 'C', 8}, {"SECTION_CODE", 'C', 8}, {"CLASSIFICATION_CODE", 'C', 8}, {"OCCUPATION_CODE", 'C', 8}, {"JOB_GRADE_CODE", 'C', 8}, {"SUPERVISOR_CODE", 'C', 12}, {"SUPERVISOR_CODE2", 'C', 12}, {"SUPERVISOR_CODE3", 'C', 12}, {"STIN", 'C', 12}, {"STIN2", 'C', 12}, {"STIN3", 'C', 12}, {"SUPERVISOR2", 'C', 12}, {"HRLEVEL", 'C', 12},
         {"HIRED_DATE", 'D'}, {"CHANGE_DATE", 'D'}, {"LAST_PAYMENT_DATE", 'D'}, {"TERMINATION_DATE", 'D'}, {"TERMINATION_STATUS", 'C', 1}, {"REASON_TERMINATE_CODE", 'C', 8}, {"PROBATION_PRD", 'Z'}, {"NOTICE_PRD", 'Z'}, {"CONFIRM_DUE_DATE", 'D'}, {"CONFIRM_ON_DATE", 'D'}, {"RETIRE_AGE", 'Z'}, {"RETIRE_AGE_DATE", 'D'}, {"IS_SVS_DISPY_YR", 'C', 1}, {"LEN_OF_SVS_MTH", 'Z'}, {"LEN_OF_SVS_YRS", 'Z'},
         {"ADDR1", 'C', 40}, {"ADDR2", 'C', 40}, {"ADDR3", 'C', 40}, {"POSTAL_CODE", 'C', 8}, {"ADDRO1", 'C', 40}, {"ADDRO2", 'C', 40}, {"ADDRO3", 'C', 40}, {"OPOSTAL_CODE", 'C', 8}, {"CTY_ADDR", 'C', 4}, {"POSTAL_ZONE", 'C', 10}, {"TEL_NO", 'C', 18}, {"PAGER_NO", 'C', 18}, {"MOBILE_PHONE", 'C', 18}, {"CTY_MOBILE_NUMBER", 'C', 4}, {"CTY_PHONE_NUMBER", 'C', 4}, {"EMAIL_AC_NO", 'C', 50},
         {"SPOUSE_NAME", 'C', 40}, {"SPOUSE_JOB_CODE", 'C', 8}, {"SPOUSE_OLD_IC", 'C', 18}, {"SPOUSE_NEW_IC", 'C', 18}, {"SPOUSE_DOB", 'D'}, {"SPOUSE_MARRIED_DATE", 'D'}, {"SPOUSE_PHONE", 'C', 18}, {"SPOUSE_MPHONE", 'C', 18}, {"SPOUSE_FAX", 'C', 18}, {"SPOUSE_PGR", 'C', 18}, {"SPOUSE_INCOME_TAX", 'C', 18}, {"SPOUSE_EMAIL", 'C', 40}, {"SPOUSE_ADDRESS1", 'C', 40}, {"SPOUSE_ADDRESS2", 'C', 40}, {"SPOUSE_ADDRESS3", 'C', 40}, {"SPOUSE_POSTAL", 'C', 8},
         {"EMERGENCY_CONTACT", 'C', 40}, {"EMG_CONTACT_RELATION", 'C', 15}, {"EMG_TEL", 'C', 20}, {"EMG_TEL2", 'C', 20}, {"EMG_ADDRESS1", 'C', 40}, {"EMG_ADDRESS2", 'C', 40}, {"EMG_ADDRESS3", 'C', 40}, {"EMG_ADDR21", 'C', 40}, {"EMG_ADDR22", 'C', 40}, {"EMG_ADDR23", 'C', 40}, {"EMG_POSTAL", 'C', 8}, {"EMG_POSTAL2", 'C', 8}, {"EMG_ID", 'C', 12}, {"EMG_ALIAS", 'C', 30}, {"EMG_SAME_ADDR_IND", 'C', 1},
         {"REMARK1", 'C', 30}, {"REMARK2", 'C', 30}, {"MESSAGE1", 'C', 50}, {"MESSAGE2", 'C', 50}, {"NK_NO", 'C', 2}, {"E_PASS", 'C', 16}, {"CHKLVREP", 'C', 1}, {"QUERYRP", 'C', 8}, {"QUERYRP2", 'C', 8}, {"TEL_EXT", 'I'},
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
        {db::IndexDef("PRIMARY", "EMP_NO;USERID", true), db::IndexDef("EMPSERV1", "EMP_NO")}));
}

} // namespace velto::employee
