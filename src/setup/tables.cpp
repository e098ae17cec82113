#include "setup/tables.h"
#include "common/records/owned_tables.h"

#include "platform/db/schema.h"

namespace velto::setup {

namespace {

void addPayPara1(db::Catalogue& cat)
{
    // Company parameters, one row per calendar year.
    cat.add(db::TableDef(QStringLiteral("PAYPARA1"),
        {// identity
         {"YEAR", 'C', 4},
         {"COMPANY", 'C', 60},
         {"CADDR1", 'C', 40}, {"CADDR2", 'C', 40}, {"CADDR3", 'C', 40},
         {"CO_REG", 'C', 20},
         {"CPOSTAL_CODE", 'C', 8},
         {"CTEL_NO", 'C', 20},
         {"CFAX_NO", 'C', 20},
         {"CEMAIL_NO", 'C', 40},
         {"CHOMEPAGE_URL", 'C', 50},
         {"CFUND_NO", 'C', 18},
         {"CSOCSO_NO", 'C', 18},
         {"CINCOME_TAX_NO", 'C', 18},
         {"OTH_ACCT_NO2", 'C', 18},
         {"CFUND_NO_VOL", 'C', 18},
         {"RETIRE_AGE", 'I'},
         {"CBANK_CODE", 'C', 8},
         {"CBANK_BRANCH", 'C', 8},
         {"CBANK_ACCOUNT_NO", 'C', 25},
         {"SWIFT_CODE", 'C', 20},
         {"CP38_CODE", 'C', 8},
         {"CCONTACT", 'C', 30},
         {"CCONTACT_JOB_TITLE", 'C', 30},
         {"CTABUNG_HAJI_AC", 'C', 25},
         // schemes
         {"OEA_IRA", 'C', 8},
         {"MSOMAX", '$'},
         {"MSOADDMAX", '$'},
         {"MVC", 'C', 1},
         {"NVCCAP", '$'},
         {"NVCROUND", 'C', 1},
         {"DEF_MVCP", '$'},
         {"CODE9", 'C', 1},
         {"IS_MALAYSIA_PAYROLL", 'C', 1},
         {"AUTO_CONFIRMATION", 'C', 1},
         {"AUTO_BAOT", 'C', 1},
         // system setting
         {"G_DATEFORMAT", 'C', 10},
         {"LINK_LEAVE", 'C', 1},
         {"LINK_CLAIM", 'C', 1},
         {"PROBATION_PRD", 'Z'},
         {"PAY_MESSAGE1", 'C', 50},
         {"PAY_MESSAGE2", 'C', 50},
         {"DEDUCT_MID_CPF", 'C', 1},
         {"ISINCPREFIXS", 'C', 1},
         {"IS_HIRE_TRMT_PRORATE", 'C', 1},
         {"HIRE_TERMINATE_PRORATE", 'C', 1},
         {"HIRE_TRMT_FLATDAY", 'I'},
         {"CODE7", 'C', 1},
         {"CODE4", 'C', 1},
         {"ADDFUND", 'C', 1},
         {"CODE10", 'C', 1},
         // misc parameter
         {"HRS_WRK_PERYR", 'Z'},
         {"DAYRATE_FMLR_CODE", 'C', 1},
         {"NPLRATE_FMLR_CODE", 'C', 1},
         {"PREMIUM", 'Z'},
         {"OTRATE_FMLR_CODE", 'C', 1},
         {"ON_NPL", 'C', 1},
         {"ON_NPLHOUR", 'C', 1},
         {"ON_ABSENT", 'C', 1},
         {"CODE6", 'C', 1},
         {"OT_CEILING_MIN", 'Z'},
         {"OT_CEILING_MAX", 'Z'},
         {"OT_CEILING_BASIC", 'C', 1},
         {"ON_OT", 'C', 1},
         {"CODE5", 'C', 1},
         {"CODE1", 'C', 1},
         {"OT_HRS_CEILING", 'Z'},
         {"SHF_AVG_MTH", 'I'},
         {"ON_SHF", 'C', 1},
         {"ON_RESTDAY", 'C', 1},
         {"CODE12", 'C', 1},
         // prorate allowance, advance setting
         {"PRORATE_ALLW_FMLR", 'C', 1},
         {"PRORATE_ALLW_DAY", 'S'},
         {"IS_FIX_NPL", 'C', 1},
         {"IS_FIX_GRP", 'C', 1},
         {"IS_FIX_OT", 'C', 1},
         {"AUTO_ALLW", 'C', 1},
         // fields other forms read or write
         {"DAYS_WORK_PERWEEK", 'Z'},
         {"FLAG_SHIFT", 'C', 1},
         {"FLAG_OT", 'C', 1},
         {"FUND_EMPY_PERCENT", 'Z'},
         {"OT_CEILING_ALLW", 'C', 1},
         {"OT_ROUND", 'C', 1},
         {"PREV_MTH_OT", 'C', 1},
         {"IS_DAY_MTH", 'C', 1},
         {"CURR_YEAR", 'C', 4},
         {"FROM_DATE", 'D'},
         {"TO_DATE", 'D'},
         {"LOCAL_CURR_CODE", 'C', 8},
         {"BONUS_CODE", 'C', 8},
         {"TAX_OPTION", 'C', 1},
         {"NO_MTH_SALARY", 'Z'},
         {"IS_PREMIUM_GRP", 'C', 1},
         {"SUBJECT_NPL", 'C', 1},
         {"SDF", '$'},
         {"SDF_MIN", '$'},
         {"SDF_MAX", '$'},
         {"USE_COUNTRY", 'C', 8},
         {"RESTDAY_OT", 'C', 1},
         {"RESTDAY_FUND", 'C', 1},
         {"RESTDAY_TAX", 'C', 1},
         {"RESTDAY_NPL", 'C', 1},
         {"DEDUCT_MID_LEVY", 'C', 1},
         {"OT_NSP", 'C', 1},
         {"SHF_NSP", 'C', 1},
         {"NSP_FORMULA", 'C', 1},
         {"AUDIT", 'C', 1},
         // The payslip sort runs "0" to "11": one character would lose
         // the last two.
         {"PAYSLIP_SORT", 'C', 2},
         {"PAYSLIP_MSG", 'C', 1},
         {"PAYSLIP_ANLV_FLAG", 'C', 1},
         {"PAYSLIP_SKLV_FLAG", 'C', 1},
         {"PAYSLIP_LAST_LINE", 'C', 1},
         {"PAYSLIP_PRN_YTD", 'C', 1},
         {"PAYSLIP_PRN_BNKCODE", 'C', 1},
         {"PAYSLIP_PRN_OTRATE", 'C', 1},
         {"PAYSLIP_CTRL_SIZE", 'I'},
         {"PAYSLIP_GAP", 'I'},        // blank lines between text payslips
         // The company master password: a salted one-way hash, so wider
         // than the older 12-character enciphered form.
         {"MASTER", 'C', 200},
         {"MASTEREL", 'C', 12},
         {"CPFLATEINTEREST", '$'},
         {"FWLLATEINTEREST", '$'},
         {"CPFLN_ADVICECODE", 'C', 2},
         {"MN_MAIL_BOXID", 'C', 8},
         {"MN_DOC_ID", 'C', 28},
         {"MN_VIA_NJE", 'C', 1},
         {"MN_SERIAL_ID", 'I'},
         {"LOCKPERIOD", 'C', 6},
         {"LOCK", 'C', 1},
         {"CPFPERIOD", 'C', 6},
         {"CPFTABLE", 'C', 20},
         {"SATURDAY_FULL", 'C', 1},
         {"PRORATE_MEDICAL", 'C', 1},
         {"REST_GRP", 'C', 1},
         {"CODE2", 'C', 1}, {"CODE3", 'C', 1}, {"CODE8", 'C', 1}, {"CODE11", 'C', 1},
         {"CODE13", 'C', 1}, {"CODE14", 'C', 1}, {"CODE15", 'C', 1}, {"CODE16", 'C', 1},
         {"CODE17", 'C', 1}, {"CODE18", 'C', 1}, {"CODE19", 'C', 1}, {"CODE20", 'C', 1},
         {"CHRIS_F1", 'C', 5},
         {"CHRIS_F2", 'C', 35},
         {"REST_NSP", 'C', 1}},
        {db::IndexDef("YEAR", "YEAR", true)}));
}

void addPayPara(db::Catalogue& cat)
{
    // The company's one parameter row: version markers, system-wide
    // settings, password policy, run set-ups and payslip options.
    cat.add(db::TableDef(QStringLiteral("PAYPARA"),
        {// version markers
         {"VERSION", '$'},
         {"MINOR_VERSION", '$'},
         {"DBVERSION", 'C', 12},
         // the set of built-in starting rows the company was given
         {"SEED_ROWS", '$'},
         {"IS_CRYPTO", 'L'},
         {"UPDATEFUNCTION", 'C', 100},
         // company parameter form
         {"ANNUALCODE", 'C', 8},
         {"TRANS_CODE1", 'C', 8},
         {"TRANS_CODE2", 'C', 8},
         {"DOC_FOLDER", 'C', 150},
         {"BACKUP_RESTORE", 'C', 1},
         {"TEMPLATE_FILE3", 'C', 150},
         {"CHILDCARE_MTH", 'C', 1},
         {"VAR_SERVICE", 'C', 8},
         // password policy
         {"ATTEMPT", 'I'},
         {"MIN_PASSWORD", 'I'},
         {"ISMASTER", 'I'},
         {"MASTER_EXPIRED_DATE", 'D'},
         {"NO_OF_USES", 'I'},
         {"NO_OF_DAYS", 'I'},
         {"IS_UPPER_CASE", 'L'},
         {"IS_LOWER_CASE", 'L'},
         {"IS_SPECIAL_CHAR", 'L'},
         {"IS_NUMERIC", 'L'},
         {"VALID_CHARS", 'C', 40},
         {"IS_SEQ_PWD", 'L'},
         {"IS_CHK_PWD", 'L'},
         // run set-ups: advance, encashment, festival advance, VIZ, service award
         {"ADVCODE", 'C', 8},
         {"ADVANCE_AMOUNT", '$'},
         {"DEDCODE", 'C', 8},
         {"DEDCODE1", 'C', 8}, {"DEDCODE2", 'C', 8}, {"DEDCODE3", 'C', 8},
         {"DEDCODE4", 'C', 8}, {"DEDCODE5", 'C', 8},
         {"DAYENCASH", 'C', 3},
         {"ENCASH_MTD", 'C', 1},
         {"CYCLE", 'C', 1},
         {"ALWCODE1", 'C', 8},
         {"ALWCODE2", 'C', 8},
         {"FESTIVAL", 'C', 1},
         {"PAYMODE", 'C', 1},
         {"PAYAMT", '$'},
         {"REPAYMTH", 'C', 1},
         {"STYPE", 'C', 1},
         {"CVPCODE", 'C', 8},
         {"VIZ_MONTH", 'C', 1},
         {"SVSCODE", 'C', 8},
         {"CFCODE", 'C', 8},
         {"CFAMOUNT", '$'},
         // interfaces
         {"TIMECLKFILE", 'C', 150},
         {"BANK_ERROR_LOG", 'C', 1},
         {"OCBC_INBOUND", 'C', 150},
         {"OCBC_OUTBOUND", 'C', 150},
         // Sealed by the bank tools: the stored form is longer than the password.
         {"PASSWORD", 'C', 200},
         // payslip options
         {"NUMERIC1", 'N', 10, 0},
         {"NUMERIC2", 'N', 10, 0},
         {"NUMERIC4", 'N', 10, 0},
         {"NUMERIC5", 'N', 10, 0},
         {"LEAVE_STATUS", 'C', 1},
         {"CHAR1", 'C', 1},
         {"CHAR2", 'C', 1},
         {"CHAR4", 'C', 1},
         {"CHAR5", 'C', 1},
         {"BOOLEAN1", 'L'},
         {"BOOLEAN3", 'L'},
         {"BOOLEAN4", 'L'},
         {"BOOLEAN5", 'L'},
         {"BASIC", 'C', 20},
         {"GROSS_WAGE", 'C', 20},
         {"NETT_WAGE", 'C', 20},
         {"CPF_WAGE", 'C', 20},
         {"TOTAL_NPL", 'C', 20},
         {"TOTAL_OT", 'C', 20},
         {"TOTAL_SHIFT", 'C', 20},
         {"TOTAL_RESTDAY", 'C', 20},
         {"CPF_FWL", 'C', 20},
         {"FIELD2", 'C', 15},
         {"IS_PRN_ZEROAMT", 'C', 1},
         {"IS_PRN_CATEGORY", 'C', 1},
         {"IS_PRN_BANKDETAIL", 'C', 1},
         {"IS_PRN_MSO", 'C', 1},
         {"IS_PRN_BENEFIT", 'C', 1},
         {"IS_PRN_NETTWAGE", 'C', 1},
         {"IS_PRN_CPF", 'C', 1},
         {"IS_PRN_CPF_ER", 'C', 1},
         {"IS_PRN_PWD", 'C', 1},
         {"IS_PRN_WORKING_DAY", 'C', 1},
         {"IS_PRN_NRIC", 'C', 1},
         {"IS_PRN_FWL", 'C', 1},
         {"IS_PRN_ADDRESS", 'C', 1},
         {"IS_PRN_EMP_NO", 'C', 1},
         {"IS_PRN_DEPT", 'C', 1},
         {"IS_PRN_PERIOD", 'C', 1},
         {"IS_PRN_OCCP", 'L'},
         {"IS_PRN_PAYAMT", 'L'},
         {"IS_PRN_YTD", 'L'},
         {"IS_PRN_SDF", 'L'},
         {"IS_OVERTIME", 'L'},
         {"IS_PRN_BASIC", 'L'},
         // report footer (formatted text)
         {"RPTEMPFOOTER", 'M'}},
        {}));
}

void addCode(db::Catalogue& cat)
{
    // The short code lists of every category ("LEA" leave codes, "LSC"
    // leave schemes, "DEP" departments ...), keyed by category and code.
    cat.add(db::TableDef(QStringLiteral("CODE"),
        {{"CODE", 'C', 20},
         {"CATEGORY", 'C', 3},
         {"DESC", 'C', 60},
         {"METHOD", 'C', 1},
         {"DAY", '$'},
         {"SELECTED", 'C', 1},
         {"N1CLAIM", 'C', 8},
         {"N2CLAIM", 'C', 8},
         {"N3CLAIM", 'C', 8},
         {"LEAVE_IND", 'C', 1},
         {"SATNUM", 'I'},
         {"MAXBF", '$'},
         {"PERIOD_APPLY", 'I'},
         {"CONFIRM_APPLY", 'I'},
         {"FIL", 'C', 2},
         {"MAPFIELD", 'C', 8},
         {"MAPCODE", 'C', 16},
         {"ALLOW_CODE", 'C', 8},
         {"APY_MSG", 'C', 40},
         {"LONG_DESC", 'C', 80},
         {"URGENTDY", 'I'},
         {"VAR_BUDGET", 'C', 1},
         {"ISENTITLED", 'C', 1},
         {"LEVEL", 'I'},
         {"PERCENTS", '$'},
         {"BFIELD", 'C', 30},
         // leave application and approval
         {"ELVFLAG", 'C', 1},
         {"REFFLAG", 'C', 1},
         {"LEVEL_1ST", 'C', 1},
         {"HR_ALERT", 'C', 1},
         {"HR_FIRST", 'C', 1},
         {"HR_APPR", 'C', 1},
         {"PREVENT_APPLY", 'C', 1},
         {"NEXT_YR_ENTTL", 'C', 1},
         {"ADV_ON", 'C', 1},
         {"MAPCLAIM", 'C', 8},
         {"AUTOAPPR", 'C', 1},
         {"PH", 'C', 1},
         {"CH", 'C', 1},
         {"SARS", 'C', 1},
         {"CC_GROUP", 'C', 8},
         {"MAX_MONTH", 'I'},
         {"MAP_REL", 'C', 8},
         {"APPRFILE", 'C', 1},
         {"CDOON", 'C', 1},
         {"CCEMP", 'C', 1},
         {"APPRBYHR", 'C', 1},
         {"SUPPDOC_SENDDAY", 'I'},
         {"SUPPDOC_SENDHR", 'I'},
         {"SUPPDOC", 'C', 1},
         {"HALFNUM", 'I'},
         {"BLOCKLVL", 'C', 1},
         {"ENABLELEAVEINFO", 'C', 1},
         {"ENABLENOTIFYOTHER", 'C', 1},
         {"DEPARTMENT", 'C', 8},
         {"LOCK", 'C', 1}},
        {db::IndexDef("CATEGORY", "CATEGORY;CODE"),
         db::IndexDef("DESC", "DESC"),
         db::IndexDef("CATEGORY_DESC", "CATEGORY;DESC"),
         db::IndexDef("CATEGORY_MAPCODE", "CATEGORY;MAPCODE")}));
}

void addPayBank(db::Catalogue& cat)
{
    // Banks and branches salaries are paid to and from; "CASH" and "CHEQ"
    // (without a branch) stand for payment without a transfer.
    cat.add(db::TableDef(QStringLiteral("PAY_BANK"),
        {{"BANK_ID", 'C', 4},
         {"BANK_BRANCH", 'C', 6},
         {"BANK_NAME", 'C', 70},
         {"BK_ADDR1", 'C', 40},
         {"BK_ADDR2", 'C', 40},
         {"BK_ADDR3", 'C', 40},
         {"BK_ADDR4", 'C', 40},
         {"BK_POSTCODE", 'C', 15},
         {"BK_OFFICER", 'C', 25},
         {"BK_EMAIL", 'C', 30},
         {"BK_TEL", 'C', 15},
         {"BK_FAX", 'C', 15},
         {"IBG_BANKCODE", 'C', 20}},
        {db::IndexDef("BANK_ID", "BANK_ID;BANK_BRANCH", true),
         db::IndexDef("BANK_NAME", "BANK_NAME")}));
}

void addSupvrTbl(db::Catalogue& cat)
{
    // The supervisors and approvers of every company; kept in the shared
    // folder's database, not in a company's.
    cat.add(db::TableDef(QStringLiteral("SUPVRTBL"),
        {{"EMP_NO", 'C', 12},
         {"EMP_NAME", 'C', 40},
         {"TYPE", 'C', 2},
         {"DATABASE", 'C', 8}},
        {db::IndexDef("EMP_NO", "EMP_NO", true),
         db::IndexDef("EMP_NAME", "EMP_NAME")}));
}


void addPayGroups(db::Catalogue& cat)
{
    // One row per pay group and year: rate formulas and the weekly
    // working pattern of up to four weeks ("F" full, "O" off, "H" half,
    // "N" not applicable).
    QList<db::ColumnDef> hdr{{"PAY_GROUP", 'C', 8},
                             {"YEAR", 'I'},
                             {"START_DATE", 'D'},
                             {"END_DATE", 'D'},
                             {"DAILR_RATE_FORMULA", 'C', 8},
                             {"NPL_FORMULA", 'C', 8},
                             {"OT_FORMULA", 'C', 1}};
    for (const char* week : {"1", "2", "3", "4"})
        for (const char* day : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"})
            hdr.append(db::ColumnDef(QStringLiteral("%1_%2").arg(QLatin1String(day), QLatin1String(week)), 'C', 1));
    hdr.append({"IS_ALT_WEEK_SAME", 'C', 1});
    hdr.append({"ADV_SETTING", 'C', 1});
    hdr.append({"DAY_WORKPERWEEK", 'Z'});
    hdr.append({"HOUR_WORKPERYEAR", 'I'});
    hdr.append({"HOURWORK", '$'});
    cat.add(db::TableDef(QStringLiteral("PGRP_HDR"), hdr, {db::IndexDef("PAY_GROUP", "PAY_GROUP;YEAR", true)}));

    // The twelve periods of a pay group's year ("WEEKLY": five weeks a
    // month, TOTAL the week number).
    cat.add(db::TableDef(QStringLiteral("PGRP_TRX"),
                         {{"PAY_GROUP", 'C', 8},
                          {"YEAR", 'I'},
                          {"PERIOD", 'C', 6},
                          {"TOTAL", 'Z'},
                          {"START_DATE", 'D'},
                          {"MID_DATE", 'D'},
                          {"END_DATE", 'D'},
                          {"WORK_DAY1", 'Z'},
                          {"WORK_DAY2", 'Z'},
                          {"OT_START_DATE", 'D'},
                          {"OT_MID_DATE", 'D'},
                          {"OT_END_DATE", 'D'}},
                         {db::IndexDef("PAY_GROUP", "PAY_GROUP;YEAR;PERIOD;TOTAL")}));
}

void addGroupCalendars(db::Catalogue& cat)
{
    // The working code of every day of a pay group's year.
    cat.add(db::TableDef(QStringLiteral("GRPDAY"),
        {{"YEAR", 'C', 4},
         {"PAYGROUP", 'C', 8},
         {"DATE", 'D'},
         {"WORKCODE", 'C', 1}},
        {db::IndexDef("YEAR", "YEAR;PAYGROUP;DATE", true)}));

    // The hand-edited month grid of a pay group: one row per month, the
    // day columns "1".."31".
    QList<db::ColumnDef> grid{{"PAYGROUP", 'C', 12}, {"YEAR", 'C', 4}, {"MONTH", 'I'}, {"TYPE", 'C', 1}};
    for (int d = 1; d <= 31; ++d)
        grid.append(db::ColumnDef(QString::number(d), 'C', 8));
    cat.add(db::TableDef(QStringLiteral("TEMPPAYGROUP"), grid,
                         {db::IndexDef("PAYGROUP", "PAYGROUP;YEAR;MONTH;TYPE")}));

    // Public holidays of a year, kept by the new-year holiday set-up.
    cat.add(db::TableDef(QStringLiteral("PUBLIC"),
        {{"FINPERIOD", 'C', 4},
         {"DATE", 'D'},
         {"DESC", 'C', 25},
         {"STATE", 'C', 8}},
        {db::IndexDef("FINPERIOD", "FINPERIOD;DATE;STATE", true),
         db::IndexDef("FINPERIOD_DATE", "FINPERIOD;DATE")}));
}

void addRateTables(db::Catalogue& cat)
{
    // Overtime types of a year.
    cat.add(db::TableDef(QStringLiteral("PPARA_OT"),
        {{"YEAR", 'C', 4},
         {"OTTYPE", 'I'},
         {"OT_DESC", 'C', 10},
         {"OT_RATE", 'Z'},
         {"IS_TAX", 'I'},
         {"OT_STATUS", 'C', 1},
         {"IS_FUND", 'C', 1},
         {"IS_SOCSO", 'C', 1},
         {"IS_NPL", 'C', 1},
         {"IS_GRP", 'C', 1},
         {"SDF_MIN", '$'},
         {"DESCRIPTION", 'C', 50},
         {"IS_OT_CURR", 'C', 1},
         {"IS_VOLUNTARY", 'C', 1},
         {"IS_SAL", 'C', 1},
         {"SHF_AVG_MTH", 'I'},
         {"OT_ORD_ADD_WAGE", 'C', 1},
         {"IS_PRORATE_HIRE_TERMINATE", 'C', 1},
         {"SDF_PERCENT", '$'},
         {"SDF_MAX", '$'},
         {"OTGROUP", 'C', 10}},
        {db::IndexDef("YEAR", "YEAR;OTTYPE;OT_DESC", true),
         db::IndexDef("OTTYPE", "OTTYPE"),
         db::IndexDef("OT_DESC", "OT_DESC")}));

    // Shift types of a year.
    cat.add(db::TableDef(QStringLiteral("PPARA_SF"),
        {{"YEAR", 'C', 4},
         {"SHIFT_STATUS", 'I'},
         {"SHIFT_DESC", 'C', 10},
         {"RATE", 'Z'},
         {"IS_FUND", 'C', 1},
         {"IS_TAX", 'I'},
         {"IS_OT", 'C', 1},
         {"IS_GRP", 'C', 1},
         {"IS_NPL", 'C', 1},
         {"IS_SOCSO", 'C', 1},
         {"IS_VOLUNTARY", 'C', 1}},
        {db::IndexDef("YEAR", "YEAR;SHIFT_STATUS;SHIFT_DESC", true)}));

    // Rest-day and public-holiday types of a year.
    cat.add(db::TableDef(QStringLiteral("PPARA_RD"),
        {{"YEAR", 'C', 4},
         {"RD_STATUS", 'I'},
         {"RESTDAY_TYPE", 'C', 10},
         {"RESTDAY_DESC", 'C', 30},
         {"RD_DESC", 'C', 30},
         {"RESTDAY_FUND", 'C', 1},
         {"RESTDAY_TAX", 'I'},
         {"RESTDAY_NPL", 'C', 1},
         {"RESTDAY_OT", 'C', 1},
         {"RESTDAY_MSO", 'C', 1},
         {"RESTDAY_SALARY_TYPE", 'C', 1},
         {"FORMULA", 'C', 8},
         {"RESTDAY_RATE_TYPE", 'C', 1},
         {"FACTOR", 'Z'},
         {"RESTDAY_VOLUNTARY", 'C', 1},
         {"RESTDAY_GRP", 'C', 1}},
        {db::IndexDef("YEAR", "YEAR;RD_STATUS"),
         db::IndexDef("YEAR_TYPE", "YEAR;RESTDAY_TYPE", true)}));

    // Daily working hours of a year.
    cat.add(db::TableDef(QStringLiteral("PPARA_DR"),
        {{"YEAR", 'C', 4},
         {"DAY_DESC", 'C', 10},
         {"DAILY_HOUR", 'Z'}},
        {db::IndexDef("YEAR", "YEAR;DAY_DESC", true)}));

    // Allowance proration rules (not per year).
    QList<db::ColumnDef> pr{{"PRORATE_CODE", 'C', 8},
                            {"PRORATE_AMT", 'Z'},
                            {"IS_NPL", 'C', 1},
                            {"IS_ABSENT", 'C', 1},
                            {"IS_ANL", 'C', 1},
                            {"IS_SIC", 'C', 1},
                            {"IS_NSP", 'C', 1}};
    for (int i = 1; i <= 15; ++i)
        pr.append(db::ColumnDef(QStringLiteral("OTH%1").arg(i), 'C', 8));
    pr.append({"LVDAYS", '$'});
    cat.add(db::TableDef(QStringLiteral("PPARA_PR"), pr, {db::IndexDef("PRORATE_CODE", "PRORATE_CODE", true)}));

    // Overtime capping by classification code.
    cat.add(db::TableDef(QStringLiteral("OTCEILING"),
        {{"CODE", 'C', 8},
         {"OTTYPE", 'C', 8},
         {"OT_CEILING_BASIC", 'C', 1},
         {"OT_CEILING_MIN", 'N', 10, 2},
         {"OT_CEILING_MAX", 'N', 10, 2},
         {"FIXRATE", 'N', 10, 2},
         {"SALARY", 'N', 10, 2},
         {"MAX_HRS", 'Z'},
         {"FROM", 'Z'},
         {"TO", 'Z'}},
        {db::IndexDef("CODE", "CODE")}));

    // Allowance formulas evaluated by the pay rules.
    cat.add(db::TableDef(QStringLiteral("ADVANCE"),
        {{"ALLW_DED_CODE", 'C', 8},
         {"STRING", 'C', 30},
         {"MEMO", 'M'}},
        {db::IndexDef("ALLW_DED_CODE", "ALLW_DED_CODE", true)}));
}

void addAllowanceCodes(db::Catalogue& cat)
{
    // Pay items of a year.
    cat.add(db::TableDef(QStringLiteral("ALLOWNCE"),
        {{"YEAR", 'C', 4},
         {"ALLOW_CODE", 'C', 8},
         {"DESC", 'C', 30},
         {"IS_FUND", 'C', 1},
         {"IS_TAX", 'I'},
         {"IS_VOL", 'C', 1},
         {"IS_SICK_LV", 'C', 1},
         {"IS_SOCSO", 'C', 1},
         {"IS_ESPP", 'C', 1},
         {"BFIELD", 'C', 30},
         {"IS_OT", 'C', 1},
         {"IS_NSP", 'C', 1},
         {"IS_SHIFT", 'C', 1},
         {"IS_GRP", 'C', 1},
         {"IS_NPL", 'C', 1},
         {"IS_GROSS_RATEPAY", 'C', 1},
         {"IS_GROSS", 'C', 1},
         {"IS_PCB", 'C', 1},
         {"IS_PRORATE", 'C', 1},
         {"GLCODE", 'C', 30},
         {"IS_RECURRING", 'C', 1},
         {"GL_IDENTIFIER", 'C', 1},
         {"GROUPCODE", 'C', 8},
         {"RPTCODE", 'C', 8},
         {"BACK_ALLOW", 'C', 8},
         {"DEDUCTION_CODE", 'C', 8},
         {"RETRO_DEDUCTION_CODE", 'C', 8},
         {"RETRO_REFUND_CODE", 'C', 8},
         {"IS_ABSENT", 'C', 1},
         {"IS_ANL", 'C', 1},
         {"IS_ACTIVE", 'C', 1},
         {"IS_GST", 'L'},
         {"IS_AVE_SHIFT", 'C', 1},
         {"ALLOWANCE_TYPE", 'C', 1},
         {"OT_FACTOR", 'Z'},
         {"TRNNO", 'I'},
         {"EA_IRA", 'C', 1},
         {"IS_PCB_FREQ", 'C', 1},
         {"IS_FORMULA", 'C', 1},
         {"FORMULA_CODE", 'C', 100},
         {"ACTUAL_FORMULA", 'C', 150},
         {"AMOUNT", '$'},
         {"PAYCODE", 'C', 1}},
        {db::IndexDef("YEAR", "YEAR;ALLOW_CODE", true),
         db::IndexDef("ALLOW_CODE", "ALLOW_CODE"),
         db::IndexDef("DESC", "YEAR;DESC")}));

    // The field catalogue of the user-defined reports; every allowance
    // code owns one row.
    cat.add(db::TableDef(QStringLiteral("RTABLE"),
        {{"NO", 'I'},
         {"NO2", 'I'},
         {"HEADING", 'C', 30},
         {"DATABASE1", 'C', 15},
         {"FIELD", 'C', 25},
         {"CODE", 'C', 30},
         {"WIDTH", 'I'},
         {"TYPE1", 'C', 1},
         {"HIDE_WAGE", 'C', 1},
         {"QUERYNO", 'I'},
         {"CAT", 'C', 3},
         {"FORMULA", 'M'}},
        {db::IndexDef("PRIMARY", "NO;NO2;HEADING;DATABASE1"),
         db::IndexDef("RTABLE5", "NO2;NO"),
         db::IndexDef("RTABLE4", "DATABASE1;FIELD;CODE"),
         db::IndexDef("RTABLE3", "HEADING"),
         db::IndexDef("RTABLE2", "NO")}));

    // The company's one row of running numbers.
    cat.add(db::TableDef(QStringLiteral("TRNNO"),
        {{"TRNNO", 'I'},
         {"AUTO2", 'I'},
         {"AUTO6", 'Z'},
         {"AUTO17", 'I'},
         {"BANK_PATH", 'C', 150},
         // The message printed in report footers.
         {"MEMO_CAREER", 'M'}},
        {}));
}

void addCodeCompanions(db::Catalogue& cat)
{
    // Categories offered by the HR code set-up.
    cat.add(db::TableDef(QStringLiteral("SETCODE"),
        {{"CODE", 'C', 3},
         {"DESCRIPTION", 'C', 40},
         {"FIELD_NAME", 'C', 30}},
        {db::IndexDef("CODE", "CODE", true),
         db::IndexDef("DESCRIPTION", "DESCRIPTION")}));
    // Where the codes of a category are used.
    cat.add(db::TableDef(QStringLiteral("CHECKCODE"),
        {{"CODE", 'C', 3},
         {"TABLENAME", 'C', 30},
         {"FIELDNAME", 'C', 30}},
        {db::IndexDef("CODE", "CODE")}));
    // The tax authority's nationality codes.
    cat.add(db::TableDef(QStringLiteral("IRAS_NAT_2007"),
        {{"IRAS_NAT_CODE", 'C', 3},
         {"NATIONALITY", 'C', 30},
         {"COUNTRY", 'C', 40}},
        {db::IndexDef("IRAS_NAT_CODE", "IRAS_NAT_CODE"),
         db::IndexDef("COUNTRY", "COUNTRY")}));
}

void addPayGroupShiftHours(db::Catalogue& cat)
{
    // Working hours of each work code of a pay group, for the customers
    // whose pay groups work in shifts.
    cat.add(db::TableDef(QStringLiteral("lv_paygrp_shift"),
        {{"PAY_GROUP", 'C', 8},
         {"SHIFT", 'C', 8},
         {"SHIFT_DESCR", 'C', 40},
         {"HOUR", 'Z'},
         {"AM_PM", 'C', 4}},
        {db::IndexDef("PRIMARY", "PAY_GROUP;SHIFT")}));
}

void addScaleTable(db::Catalogue& cat)
{
    // The amount of each step of a salary scale, per year. The scales are
    // the codes of category "SAL". Amounts are salaries: kept exact.
    cat.add(db::TableDef(QStringLiteral("SCALETBL"),
        {{"NYEAR", 'C', 4},
         {"CODE", 'C', 8},
         {"STEP", 'I'},
         {"VALUE", '$'}},
        {db::IndexDef("PRIMARY", "NYEAR;CODE;STEP", true)}));
}

void addCostingWorkTables(db::Catalogue& cat)
{
    // The cost breakdown's results per user: pay fields shared by cost
    // centre (or department) and sub-key, summed over the run's periods.
    QList<db::ColumnDef> brk = {{"USERID", 'C', 8}, {"COST_CENTRE", 'C', 8}, {"SECTION_CODE", 'C', 8}, {"EMPCODE", 'C', 12}};
    brk.append(db::ColumnDef("PAYDAY", 'Z'));
    for (const char* c : {"DAILY_RATE", "HOURLY_RATE", "NPL_AMT", "ABSENT_AMT", "LATENESS_AMT", "TOTAL_CPF",
                          "BASIC", "TOTAL_NPL", "GROSS_WAGE", "CPFEMPER", "CPFEMPEE", "CPF_WAGE", "NETT_WAGE", "OTAMT",
                          "SHIFTAMT", "RESTAMT", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "SDF", "FWL", "NSP", "CDAC",
                          "SINDA", "MOSQ", "EUCF", "BONUS", "ANLV_BAL", "NONCPFWAGE", "PERCENT"})
        brk.append(db::ColumnDef(c, '$'));
    // The payroll register's custom group columns: the VDQ employee,
    // employer and total amounts, or the employer CPF on ordinary and
    // additional wages and the two provisions.
    for (const char* c : {"FIELD1", "FIELD2", "FIELD3", "OWCPFEMPER", "AWCPFEMPER", "FIELDAMT1", "FIELDAMT2"})
        brk.append(db::ColumnDef(c, '$'));
    cat.add(db::TableDef(QStringLiteral("PHTRXCST"), brk,
                         {db::IndexDef("PRIMARY", "USERID;COST_CENTRE;SECTION_CODE;EMPCODE", true),
                          db::IndexDef("EMPCODE", "EMPCODE")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    // Allowances (PAWCST) and deductions (PAWCST2) shared the same way.
    for (const char* t : {"PAWCST", "PAWCST2"})
        cat.add(db::TableDef(QString::fromLatin1(t),
                             {{"USERID", 'C', 8}, {"COST_CENTRE", 'C', 8}, {"ALLW_DED_CODE", 'C', 8},
                              {"ALLW_DESC", 'C', 25}, {"AMOUNT", '$'}, {"TYPE", 'C', 1}},
                             {db::IndexDef("PRIMARY", "USERID;COST_CENTRE;ALLW_DED_CODE", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    // Day ranges of one employee's period (department or cost centre from a
    // date on, with its share of the working days), per user.
    cat.add(db::TableDef(QStringLiteral("WKWORK"),
                         {{"USERID", 'C', 8}, {"DATE", 'D'}, {"CODE", 'C', 8}, {"PERCENT", 'Z'}},
                         {db::IndexDef("PRIMARY", "USERID;DATE;CODE", true), db::IndexDef("WKWORK1", "USERID;CODE")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    // The cost distribution ("Total Paid Out") per user, cost centre and
    // employee over the report's periods.
    cat.add(db::TableDef(QStringLiteral("WKCSTREC"),
                         {{"USERID", 'C', 8}, {"COST_CENTRE", 'C', 8}, {"SECTION_CODE", 'C', 8}, {"EMPCODE", 'C', 12},
                          {"PERCENT", 'Z'}, {"MAN_DAYS", 'Z'}, {"GROSS_WAGE", '$'}, {"CPFEMPER", '$'}, {"SDF", '$'},
                          {"FWL", '$'}, {"MSO", '$'}},
                         {db::IndexDef("PRIMARY", "USERID;COST_CENTRE;EMPCODE", true),
                          db::IndexDef("USERID", "USERID;COST_CENTRE;SECTION_CODE;EMPCODE", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
}

} // namespace

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("PAYPARA1")))
        return;
    addPayPara1(cat);
    addPayPara(cat);
    addCode(cat);
    addPayBank(cat);
    addSupvrTbl(cat);
    addPayGroups(cat);
    addGroupCalendars(cat);
    addRateTables(cat);
    addAllowanceCodes(cat);
    addCodeCompanions(cat);
    addScaleTable(cat);
    addPayGroupShiftHours(cat);
    addCostingWorkTables(cat);
}

} // namespace velto::setup
