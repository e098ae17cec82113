#include "claims/tables.h"
#include "common/records/owned_tables.h"

namespace velto::claims {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("MEDICAL")))
        return;

    // Claims: one row per medical, dental, training or other claim. The
    // pay run takes approved claims into the pay record of
    // PERIOD_TO_TRANSFER and CYCLE and sets TRANSFER_TO_PAYROLL; a claim may
    // instead carry overtime hours (OTTYPE/HRFREQ, OTTYPE1/HRFREQ1) or a
    // day allowance (DAYALLOW/DAYFREQ) for the run to move into its rows.
    cat.add(db::TableDef(QStringLiteral("MEDICAL"),
        {{"EMPCODE", 'C', 12},
         {"MEDICAL_CODE", 'C', 8},
         {"MEDICAL_DATE", 'D'},
         {"DATE_SERIALNUM", '+'},
         {"VISIT_DATE", 'D'},
         {"CLAIM_AMOUNT", '$'},
         {"EMPLOYER_AMOUNT", '$'},
         {"EMPLOYER_PERCENT", 'Z'},
         {"EMPLOYEE_AMOUNT", '$'},
         {"EMPLOYEE_PERCENT", 'Z'},
         {"CO_PAYMENT", 'L'},
         {"CLAIM_APPROVED", 'L'},
         {"APPROVED_DATE", 'D'},
         {"SUBCODE", 'C', 8},
         {"PATIENT_TYPE", 'C', 1},
         {"SECTOR_CODE", 'C', 8},
         {"EE_DEP", 'C', 16},
         {"HOSP_CLINIC", 'C', 8},
         {"DOCTOR_NAME", 'C', 30},
         {"DIAGNOSIS", 'C', 8},
         {"INSURANCE_NO", 'C', 15},
         {"PREILLNESS", 'C', 1},
         {"FROM_DATE", 'D'},
         {"TO_DATE", 'D'},
         {"BILL_NO", 'C', 20},
         {"REASON", 'C', 50},
         {"C1", '$'},
         {"REMARK", 'C', 60},
         {"COST_CENTRE", 'C', 8},
         {"IS_ALLOWANCE", 'L'},
         {"ALLW_DED_CODE", 'C', 8},
         {"PERIOD_TO_TRANSFER", 'C', 6},
         {"CYCLE", 'C', 1},
         {"TRANSFER_TO_PAYROLL", 'L'},
         {"CYEAR", 'C', 4},
         {"MEDICAL_NO", 'C', 12},
         {"TRANS_NO", 'C', 15},
         {"STATUS", 'C', 3},
         {"APPLY_DATE", 'D'},
         {"ENTERED_BY", 'C', 8},
         {"REC_ID", 'C', 15},
         {"GST_AMOUNT", '$'},
         {"GL_INTERFACE", 'C', 1},
         {"GLCODE", 'C', 30},
         {"C2", '$'},
         {"AC_CODE", 'C', 30},
         {"OTTYPE", 'I'},
         {"HRFREQ", 'Z'},
         {"OTTYPE1", 'I'},
         {"HRFREQ1", 'Z'},
         {"DAYALLOW", 'C', 8},
         {"DAYFREQ", 'Z'},
         {"STRING2", 'C', 30},
         {"CURRENCY4", '$'},
         {"BNO", 'C', 15},
         {"PERIOD", 'C', 6},
         {"CO_ID", 'C', 15},
         {"PROCESS_STATE", 'C', 10},
         {"APPROVED_PERSON", 'C', 12},
         {"CURR_SUPERVISOR_CODE", 'C', 12},
         {"CURR_SUPERVISOR_CODE_S1", 'C', 12},
         // Overtime hours at 1, 1.5 and 2 that the overtime-claim customers
         // key on a claim; the pay run turns them into overtime items.
         {"OT_1", 'Z'},
         {"OT_2", 'Z'},
         {"OT_3", 'Z'},
         // What the claim journals of the ledger read: the project, the GST
         // rate code, the rate and foreign amount with its currency, the
         // tax code and a note.
         {"PRJ_CODE", 'C', 20},
         {"GSTRATE", 'C', 10},
         {"EXG_RATE", 'Z'},
         {"CURRENCY1", '$'},
         {"STRING1", 'C', 30},
         {"STRING10", 'C', 30},
         {"NOTE", 'C', 60},
         // The pay-period journal's claim lines: the expense system a claim
         // came from ("SAP", its reference in STRING1), and a car claim's
         // mileage and parking beside its ERP in CURRENCY4.
         {"STRING11", 'C', 30},
         {"CURRENCY3", '$'},
         {"CURRENCY5", '$'}},
        {db::IndexDef("PRIMARY", "EMPCODE;MEDICAL_CODE;MEDICAL_DATE;DATE_SERIALNUM"),
         db::IndexDef("MEDI1", "EMPCODE;PERIOD_TO_TRANSFER;CYCLE;ALLW_DED_CODE"),
         db::IndexDef("EMPLOYEE", "EMPCODE"),
         db::IndexDef("BNO", "EMPCODE;BNO"),
         db::IndexDef("MEDICAL_NO", "EMPCODE;MEDICAL_NO"),
         db::IndexDef("MEDICAL_NO1", "MEDICAL_NO"),
         db::IndexDef("CURR_SUPERVISOR_CODE", "CURR_SUPERVISOR_CODE"),
         db::IndexDef("CURR_SUPERVISOR_CODE_S1", "CURR_SUPERVISOR_CODE_S1"),
         db::IndexDef("PROCESS_STATE", "PROCESS_STATE"),
         db::IndexDef("APPROVED_PERSON", "APPROVED_PERSON"),
         db::IndexDef("CO_ID", "CO_ID"),
         db::IndexDef("TRANS_NO", "TRANS_NO"),
         db::IndexDef("APPROVED_DATE", "APPROVED_DATE"),
         db::IndexDef("PERIOD", "PERIOD")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));

    // Fixed claim limits by a grouping value and a code: "TRAIN" rows hold
    // the yearly training limit of an employee category, "COUR" rows the fee
    // of a course, and rows under a job grade or category code the service
    // bands of a claim code (FROM..TO years, TO 0 open).
    cat.add(db::TableDef(QStringLiteral("MEDTABLE"),
        {{"CATEGORY", 'C', 8},
         {"MEDICAL_CODE", 'C', 8},
         {"ID", '+'},
         {"MAX_CLAIM", '$'},
         {"FROM", 'Z'},
         {"TO", 'Z'}},
        {db::IndexDef("PRIMARY", "CATEGORY;MEDICAL_CODE;ID", true)}));

    // Each employee's training-claim limit per year (and course).
    cat.add(db::TableDef(QStringLiteral("EMP_MAXC"),
        {{"EMPCODE", 'C', 12},
         {"YEAR", 'C', 4},
         {"COURSE_CODE", 'C', 8},
         {"MAXCLAIM", '$'}},
        {db::IndexDef("PRIMARY", "EMPCODE;YEAR;COURSE_CODE", true),
         db::IndexDef("EMPLOYEE", "EMPCODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));

    // The yearly claim entitlement per employee, year, claim code and
    // sub-claim. ADJUSTED rows keep their CURRENT through the yearly run.
    cat.add(db::TableDef(QStringLiteral("MEDENT"),
        {{"EMP_NO", 'C', 12},
         {"YEAR", 'C', 4},
         {"CLAIM_CODE", 'C', 8},
         {"SUBCLAIM", 'C', 8},
         {"BF", '$'},
         {"CURRENT", '$'},
         {"BALANCE", '$'},
         {"ADJUSTED", 'L'},
         {"BONUSAMT", '$'}},
        {db::IndexDef("PRIMARY", "EMP_NO;YEAR;CLAIM_CODE"),
         db::IndexDef("PRIMARY1", "EMP_NO;YEAR;CLAIM_CODE;SUBCLAIM")}));

    // Switches per key, claim code and benefit scheme; key 5 turns the
    // proration of a scheme's claim entitlement on.
    cat.add(db::TableDef(QStringLiteral("ADDSETTING"),
        {{"SETTINGKEY", 'I'},
         {"CODE", 'C', 8},
         {"BENEFIT_SCHEME", 'C', 8},
         {"SETTINGVALUE", 'C', 10}},
        {db::IndexDef("PRIMARY", "SETTINGKEY;CODE;BENEFIT_SCHEME")}));

    // Claim rules per benefit scheme, claim code and sub-claim: co-payment
    // percentages, caps, and (claim rows, CLAIMTYPE "0") the band rows in
    // MEDTBL under TRNNO. Kept by the module library's claim set-up.
    cat.add(db::TableDef(QStringLiteral("MEDSCH"),
        {{"SCHEME_CODE", 'C', 8},
         {"CLAIM_CODE", 'C', 8},
         {"ANNUAL_LIMIT", '$'},
         {"LIMIT_PTE", '$'},
         {"LIMIT_GOV", '$'},
         {"GOV_PERCENT", 'Z'},
         {"OUT_EE", 'Z'},
         {"OUT_DEP", 'Z'},
         {"IN_EE", 'Z'},
         {"IN_DEP", 'Z'},
         {"TRNNO", 'I'},
         {"APPLY_PREILLNESS", 'C', 1},
         {"ITEMTYPE", 'C', 1},
         {"CLAIMTYPE", 'C', 1},
         {"SUBCLAIM", 'C', 8},
         {"SUBLIMIT", '$'},
         {"PROBATION_IND", 'C', 5},
         {"TO_BILL", 'C', 5},
         {"TO_PAY", 'C', 5},
         {"CLAIM_TYPE", 'C', 3},
         {"CLAIM_TYPE2", 'C', 3},
         {"ANNUAL_LIMIT2", '$'}},
        {db::IndexDef("SCHEME_CODE", "CLAIMTYPE;SCHEME_CODE;CLAIM_CODE;SUBCLAIM", true),
         db::IndexDef("SCHEME_CODE2", "SCHEME_CODE;CLAIM_CODE;SUBCLAIM;CLAIMTYPE", true)}));

    // The maximum claim of a scheme row by years of service (or age).
    cat.add(db::TableDef(QStringLiteral("MEDTBL"),
        {{"TRNNO", 'I'},
         {"ID", '+'},
         {"MAX_CLAIM", '$'},
         {"FROM", 'Z'},
         {"TO", 'Z'},
         {"MAX_CLAIM2", '$'}},
        {db::IndexDef("TRNNO", "TRNNO;ID")}));

    // A per-employee override of the yearly entitlement of a claim code.
    cat.add(db::TableDef(QStringLiteral("EMPCLAIM"),
        {{"EMPCODE", 'C', 12},
         {"YEAR", 'C', 4},
         {"MEDICAL_CODE", 'C', 8},
         {"ENTITLE", '$'},
         {"ENTITLE2", '$'}},
        {db::IndexDef("EMPCODE", "EMPCODE;YEAR;MEDICAL_CODE", true)}));

    // Approved claims paid in instalments: each row is one instalment, paid
    // by the pay run of its period (or the first run after its dates) into
    // the pay item of ALLW_DED_CODE, and then marked transferred.
    cat.add(db::TableDef(QStringLiteral("INSTALLMENT"),
        {{"EMPCODE", 'C', 12},
         {"MEDICAL_CODE", 'C', 8},
         {"MEDICAL_DATE", 'D'},
         {"DATE_SERIALNUM", '+'},
         {"EMPLOYER_AMOUNT", '$'},
         {"EMPLOYEE_AMOUNT", '$'},
         {"IS_ALLOWANCE", 'L'},
         {"ALLW_DED_CODE", 'C', 8},
         {"CLAIM_APPROVED", 'L'},
         {"APPROVED_DATE", 'D'},
         {"PERIOD_TO_TRANSFER", 'C', 6},
         {"CYCLE", 'C', 1},
         {"TRANSFER_TO_PAYROLL", 'L'}},
        {db::IndexDef("PRIMARY", "EMPCODE;MEDICAL_CODE;MEDICAL_DATE;DATE_SERIALNUM"),
         db::IndexDef("TRANSFER", "EMPCODE;PERIOD_TO_TRANSFER;CYCLE")}));

    // The panel clinics ("HOS" codes) at which an employee may be treated.
    cat.add(db::TableDef(QStringLiteral("PANEL"),
        {{"CODE", 'C', 8},
         {"EMPCODE", 'C', 12},
         {"ID", '+'}},
        {db::IndexDef("PRIMARY", "EMPCODE;ID", true)}));
}

} // namespace velto::claims
