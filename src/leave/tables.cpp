#include "leave/tables.h"
#include "common/records/owned_tables.h"

#include "platform/db/database.h"
#include "platform/db/schema.h"

namespace velto::leave {

db::TableDef LeaveTrxTempTable()
{
    // The day rows of the application being edited, kept so that their
    // export dates can be put back on the rows a save writes again.
    return db::TableDef(QString::fromLatin1(LeaveTrxTempName),
        {{"LEAVE_CODE", 'C', 8},
         {"EMPCODE", 'C', 12},
         {"DATE", 'D'},
         {"EXPORTDATE", 'D'},
         {"AMPM", 'C', 2},
         {"DURATION_HOURS", 'Z'},
         {"DURATION", 'Z'},
         {"LEAVE_UNIT", 'C', 1},
         {"TRANS_ID", 'I'}});
}

const QStringList& LeaveRecordTables()
{
    static const QStringList names{QStringLiteral("EMPLEAVE"), QStringLiteral("LEAV_TRX"),
                                   QStringLiteral("TEMPLEAVE"), QStringLiteral("EMPLIEU"),
                                   QStringLiteral("LIEUTRX1"), QStringLiteral("LEAVE_LOG"),
                                   QStringLiteral("MAP_LEAVE_CODE"), QStringLiteral("ALLOCATE"),
                                   QStringLiteral("STDATE")};
    return names;
}

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("LEAVESET")))
        return;

    // Leave-year set-up: one row per leave year (and scheme group when
    // leave years run from each employee's anniversary).
    cat.add(db::TableDef(QStringLiteral("LEAVESET"),
        {{"PERIOD", 'C', 4},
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
         {"PATERNITY_EFFECTIVE_DATE", 'D'},
         // "G": paternity leave within 12 months of the birth; "I": within
         // 16 weeks unless the child's FAMILY row allows 12 months.
         {"PATERNITY_EXPIRY_DATE", 'C', 1}},
        {db::IndexDef("PERIOD_SCHEME", "PERIOD;SCHEME"),
         db::IndexDef("PERIOD", "PERIOD")}));

    // Leave applications. ID links the day rows; it starts provisional and
    // becomes AUTOINC after the first save. The approval column is spelt
    // APRROVED here and APPROVED on the day rows.
    cat.add(db::TableDef(QStringLiteral("EMPLEAVE"),
        {{"ID", 'I'},
         {"AUTOINC", '+'},
         {"EMPCODE", 'C', 12},
         {"LEAVE_CODE", 'C', 8},
         {"START_DATE", 'D'},
         {"END_DATE", 'D'},
         {"DAY", 'Z'},
         {"HOUR", 'Z'},
         {"AMPM", 'C', 2},
         {"APRROVED", 'C', 1},
         {"STATUS", 'C', 1},
         {"CANCEL_FLAG", 'C', 1},
         {"TYPE", 'C', 1},
         {"HR_RECOMMEND", 'C', 10},
         {"STAGE", 'I'},
         {"ZAX_MOBILE_APPROVED", 'C', 2},
         {"REMARKS", 'C', 40},
         {"REFERENCE", 'C', 40},
         {"CONFIRM", 'C', 1},
         {"MATE", 'C', 20},
         {"PERIOD", 'C', 4},
         {"YEAR", 'C', 4},
         {"MONTH", 'C', 2},
         {"SEND_WHO", 'C', 12},
         {"APPLIER", 'C', 12},
         {"USERID", 'C', 8},
         {"MODIFIED_DATE", 'D'},
         {"TIMEIN", 'T'},
         {"TIMEOUT", 'T'},
         {"EXPORTED", 'L'},
         {"ROW_ID", 'C', 40},
         {"TRANS_ID", 'I'}},
        {db::IndexDef("EMPCODE", "EMPCODE;START_DATE;LEAVE_CODE;ID", true),
         db::IndexDef("LEAVE_CODE", "EMPCODE;LEAVE_CODE;START_DATE;ID"),
         db::IndexDef("EMPDATE", "EMPCODE;ID"),
         db::IndexDef("EMPLOYEE", "EMPCODE"),
         db::IndexDef("STDATE", "START_DATE"),
         db::IndexDef("END_DATE", "END_DATE"),
         db::IndexDef("ROWID", "ROW_ID"),
         db::IndexDef("ID", "ID"),
         // An application is updated and read again by its AUTOINC alone.
         db::IdentityIndexDef(QStringLiteral("AUTOINC")),
         db::IndexDef("TRANS_ID", "TRANS_ID"),
         db::IndexDef("START_DATE_AMPM", "EMPCODE;LEAVE_CODE;START_DATE;END_DATE;AMPM;APRROVED")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));

    // One row per leave day of an application. PAYPERIOD and PAYCYCLE stay
    // empty until a pay run deducts or pays the day; only the pay run
    // writes and clears them.
    cat.add(db::TableDef(QStringLiteral("LEAV_TRX"),
        {{"LEAVE_CODE", 'C', 8},
         {"EMPCODE", 'C', 12},
         {"DATE", 'D'},
         {"ID", 'I'},
         {"DAY", 'Z'},
         {"HOUR", 'Z'},
         {"APPROVED", 'C', 1},
         {"STATUS", 'C', 1},
         {"AM_PM", 'C', 2},
         {"C_L_TYPE", 'C', 1},
         {"YEAR", 'I'},
         {"MONTH", 'I'},
         {"PERIOD", 'C', 6},
         {"CYCLE", 'C', 1},
         {"PAYPERIOD", 'C', 6},
         {"PAYCYCLE", 'C', 1},
         {"EXPORTDATE", 'D'},
         {"LOG_MSG", 'M'}},
        {db::IndexDef("PRIMARY", "LEAVE_CODE;EMPCODE;DATE;ID"),
         db::IndexDef("ID", "ID"),
         db::IndexDef("LEAV_TRX4", "EMPCODE;LEAVE_CODE;PERIOD;CYCLE"),
         db::IndexDef("LEAV_TRX1", "EMPCODE;LEAVE_CODE;YEAR;MONTH;PERIOD"),
         db::IndexDef("LEAV_TRX3", "EMPCODE;LEAVE_CODE;YEAR;MONTH"),
         db::IndexDef("LEAV_TRX2", "EMPCODE;DATE"),
         db::IndexDef("EMPCODE", "EMPCODE"),
         db::IndexDef("PAYPERIOD", "PAYPERIOD"),
         db::IndexDef("PAYCYCLE", "PAYCYCLE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));

    // Entitlement bands by length of service (years FROM..TO); the
    // entitlement column is spelt ENTILEMENT.
    cat.add(db::TableDef(QStringLiteral("ALLOCATE"),
        {{"CODE", 'C', 8},
         {"ID", '+'},
         {"FROM", 'Z'},
         {"TO", 'Z'},
         {"ENTILEMENT", 'Z'},
         {"BF", 'Z'},
         {"LEAVE_CODE", 'C', 8},
         {"CURYR_BF", '$'}},
        {db::IndexDef("PRIMARY", "CODE;ID", true)}));

    // Monthly leave ledger: twelve rows per employee, leave year and code,
    // day amounts as money columns.
    const QList<db::ColumnDef> ledgerColumns
        {{"FIN_PERIOD", 'C', 4},
         {"EMPCODE", 'C', 12},
         {"LEAVE_CODE", 'C', 8},
         {"YEAR", 'C', 4},
         {"MONTH", 'C', 2},
         {"ENTITLE_DAY", '$'},
         {"TXTOTAL", '$'},
         {"TXBF", '$'},
         {"TXENTITLE", '$'},
         {"TXTAKE", '$'},
         {"TXBALANCE", '$'},
         {"DESC", 'C', 15},
         {"TXADJU", '$'},
         {"TXENTITLE_1", '$'},
         {"START_DATE", 'D'},
         {"END_DATE", 'D'},
         {"TXALLOCATE", '$'}};
    cat.add(db::TableDef(QStringLiteral("EMP_LVTX"), ledgerColumns,
        {db::IndexDef("PRIMARY", "FIN_PERIOD;EMPCODE;LEAVE_CODE;YEAR;MONTH", true),
         db::IndexDef("EMPCODE", "EMPCODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));

    // Entitlement of an employee for a leave year and code. AENTITLE 999
    // marks an entitlement set by hand.
    cat.add(db::TableDef(QStringLiteral("EMPENT"),
        {{"EMPCODE", 'C', 12},
         {"FIN_PERIOD", 'C', 4},
         {"LEAVE_CODE", 'C', 8},
         {"ID", '+'},
         {"FULL", '$'},
         {"BF", '$'},
         {"CURRENT", '$'},
         {"AENTITLE", '$'},
         {"AVAIL", '$'},
         {"NPL", '$'},
         {"FORFEIT", '$'},
         // Earned-leave banks: this year's and the three years before.
         {"EARNED_LV", '$'},
         {"EARNED_LV1", '$'},
         {"EARNED_LV2", '$'},
         {"EARNED_LV3", '$'}},
        {db::IndexDef("PRIMARY", "EMPCODE;FIN_PERIOD;LEAVE_CODE", true),
         db::IndexDef("EMPCODE", "EMPCODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));

    // The entitlement screen's work copy of the ledger rows it shows, keyed
    // by user as well, so that two users on one employee never meet.
    QList<db::ColumnDef> workColumns{{"USERID", 'C', 8}};
    workColumns += ledgerColumns;
    cat.add(db::TableDef(QStringLiteral("WKEMPTX"), workColumns,
        {db::IndexDef("PRIMARY", "USERID;FIN_PERIOD;EMPCODE;LEAVE_CODE;YEAR;MONTH", true),
         db::IndexDef("EMPCODE", "USERID;EMPCODE")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // The bands of the superseded scheme: the larger of the two tables'
    // entitlements applies where the installation keeps both.
    cat.add(db::TableDef(QStringLiteral("ALLOCATE_OLD"),
        {{"CODE", 'C', 8},
         {"ID", '+'},
         {"FROM", 'Z'},
         {"TO", 'Z'},
         {"ENTILEMENT", 'Z'},
         {"BF", 'Z'},
         {"LEAVE_CODE", 'C', 8},
         {"CURYR_BF", '$'}},
        {db::IndexDef("PRIMARY", "CODE;ID", true)}));

    // The periods of an employee's year around one scheme change, each with
    // the band that applies in it; rebuilt on every computation.
    cat.add(db::TableDef(QStringLiteral("LV_HIST"),
        {{"EMPCODE", 'C', 12},
         {"EFFDATE", 'D'},
         {"FROMSTATUS", 'C', 12},
         {"TOSTATUS", 'C', 12},
         {"FROMDATE", 'D'},
         {"TODATE", 'D'},
         {"DAYS", 'I'},
         {"SERVICELENGTH", 'I'},
         {"ENTITLEMENT", 'Z'},
         {"LV_SCHEME", 'C', 8}},
        {db::IndexDef("EMPCODE", "EMPCODE;EFFDATE;FROMDATE")}));

    // Yearly days of the child-care codes by category, nationality, number
    // and age of the children, and month of service; filled by another
    // program of the installation.
    cat.add(db::TableDef(QStringLiteral("LVMATRIX"),
        {{"LEAVE_CODE", 'C', 8},
         {"CATEGORY", 'C', 8},
         {"NATIONALITY", 'C', 1},
         {"CHILDNO", 'I'},
         {"FROM_AGE", 'Z'},
         {"TO_AGE", 'Z'},
         {"FROM_MTH", 'I'},
         {"TO_MTH", 'I'},
         {"DAYS", 'Z'}},
        {db::IndexDef("CATEGORY", "CATEGORY;NATIONALITY;CHILDNO"),
         db::IndexDef("LEAVE_CODE", "LEAVE_CODE;NATIONALITY")}));
    // Off-in-lieu grants and entitlement adjustments. A code beginning
    // with "LIEU" is a grant that expires and is consumed day by day; any
    // other code adjusts the entitlement. APPROVAL "Y" and "A" count, "N"
    // and "Z" do not. BALANCE is LVDAY + LVHOUR - TAKEN.
    cat.add(db::TableDef(QStringLiteral("EMPLIEU"),
        {{"ID", '+'},
         {"EMP_NO", 'C', 12},
         {"LEAVE_CODE", 'C', 8},
         {"LEAVE_DATE", 'D'},
         {"LVDAY", 'Z'},
         {"LVHOUR", 'Z'},
         {"APPROVAL", 'C', 1},
         {"EXPIRED_DATE", 'D'},
         {"APPLY_ID", 'I'},
         {"TAKEN", 'Z'},
         {"BALANCE", 'Z'},
         {"REMARKS", 'C', 40}},
        {db::IndexDef("EMP_NO", "EMP_NO;LEAVE_CODE;LEAVE_DATE"),
         db::IndexDef("ID", "ID"),
         db::IndexDef("EMPLOYEE", "EMP_NO")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeHistoryOrder));

    // Off-in-lieu days a leave application consumed: one row per lieu
    // record and leave day. TRXID is the consuming application's ID, ID the
    // EMPLIEU record's.
    cat.add(db::TableDef(QStringLiteral("LIEUTRX1"),
        {{"EMP_NO", 'C', 12},
         {"LEAVE_CODE", 'C', 8},
         {"TRX_DATE", 'D'},
         {"TRXID", 'I'},
         {"ID", 'I'},
         {"TRXDAY", 'Z'}},
        {db::IndexDef("EMP_NO", "EMP_NO;LEAVE_CODE;TRXID"),
         db::IndexDef("EMP_NO1", "EMP_NO;LEAVE_CODE;TRX_DATE;ID"),
         db::IndexDef("EMP_NO2", "EMP_NO;LEAVE_CODE;TRX_DATE;TRXID")}));

    // Candidate day rows of the application being saved, split between the
    // balance that covers them and no-pay leave; emptied after every save.
    // MONTH is text here ("01".."12"); CYCLE first holds the pay cycle, then
    // the number of the run of consecutive days with one OTHERCODE.
    cat.add(db::TableDef(QStringLiteral("TEMPLEAVE"),
        {{"LEAVE_CODE", 'C', 8},
         {"EMPCODE", 'C', 12},
         {"DATE", 'D'},
         {"ID", 'I'},
         {"DAY", 'Z'},
         {"HOUR", 'Z'},
         {"APPROVED", 'C', 1},
         {"STATUS", 'C', 1},
         {"AM_PM", 'C', 2},
         {"C_L_TYPE", 'C', 1},
         {"YEAR", 'I'},
         {"PERIOD", 'C', 6},
         {"MONTH", 'C', 2},
         {"FINPERIOD", 'C', 4},
         {"OTHERCODE", 'C', 8},
         {"APPLY", 'C', 1},
         {"AVAIL", 'Z'},
         {"CYCLE", 'C', 4}},
        {db::IndexDef("LEAVE_CODE", "LEAVE_CODE;EMPCODE;DATE;ID")}));

    // Leave days sent to an outside time-and-leave system: one row per day
    // row, negative durations for days taken back.
    cat.add(db::TableDef(QStringLiteral("LEAVE_LOG"),
        {{"EMPCODE", 'C', 12},
         {"LEAVE_CODE", 'C', 8},
         {"LEAVE_DATE", 'D'},
         {"AMPM", 'C', 2},
         {"DURATION", 'Z'},
         {"LEAVE_UNIT", 'C', 1},
         {"TRANS_ID", 'I'},
         {"CREATED_DATE", 'Y'},
         {"IP_ADD", 'C', 20},
         {"LOGIN_ID", 'C', 12}}));

    // Working days by state: a row overrides an employee calendar's work
    // code ("F", "H", "O") of that date for the employees of the state.
    // Kept by the working-day setting form of the module library.
    cat.add(db::TableDef(QStringLiteral("STDATE"),
        {{"STATE_CODE", 'C', 8},
         {"DATE", 'D'},
         {"WORKCODE", 'C', 1}},
        {db::IndexDef("STATE_CODE", "STATE_CODE;DATE")}));

    // The outside system's codes for our leave codes; maintained outside.
    cat.add(db::TableDef(QStringLiteral("MAP_LEAVE_CODE"),
        {{"LEAVE_CODE", 'C', 8},
         {"MAP_CODE", 'C', 8}},
        {db::IndexDef("LEAVE_CODE", "LEAVE_CODE")}));
}

} // namespace velto::leave
