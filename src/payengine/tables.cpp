#include "payengine/tables.h"
#include "common/records/owned_tables.h"

#include "common/records/pay_record_tables.h"
#include "platform/db/schema.h"

namespace velto::payengine {

namespace {

// Rows typed in or imported before the run, whose figures (in no index) the
// run then fills in once each: half of each page left free on PostgreSQL
// keeps every row's new version on its own page, an update that writes no
// index entry.
constexpr int kTypedInRowsFillFactor = 50;

// PERIOD, CYCLE, EMPCODE head every pay table.
QList<db::ColumnDef> runKey()
{
    return {db::ColumnDef("PERIOD", 'C', 6), db::ColumnDef("CYCLE", 'C', 1), db::ColumnDef("EMPCODE", 'C', 12)};
}

// The no-pay day, no-pay hour and absence tables share one layout: a type
// column, a rate, a positive frequency and the negative amount.
db::TableDef deductionTable(const char* table, const char* typeColumn, const char* secondIndex)
{
    QList<db::ColumnDef> cols = runKey();
    cols.append(db::ColumnDef(typeColumn, 'C', 10));
    cols.append(db::ColumnDef("RATE", '$'));
    cols.append(db::ColumnDef("FREQUENCY", 'Z'));
    cols.append(db::ColumnDef("AMOUNT", '$'));
    const QString type = QString::fromLatin1(typeColumn);
    return db::TableDef(QString::fromLatin1(table), cols,
        {db::IndexDef(QStringLiteral("PRIMARY"), {"PERIOD", "CYCLE", "EMPCODE", type}, true),
         db::IndexDef(QString::fromLatin1(secondIndex), {"EMPCODE", "PERIOD", "CYCLE", type}),
         db::IndexDef("EMPCODE", "EMPCODE"),
         db::IndexDef("PERIOD", "PERIOD"),
         db::IndexDef("CYCLE", "CYCLE")});
}

} // namespace

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("P_HTRX")))
        return;
    registerTimeClockAndTaxTables(cat);

    // Pay header, one per period, run code and employee. Amounts the
    // engine writes are taken to cents; ISLOCK marks a record closed to
    // reruns.
    {
        QList<db::ColumnDef> cols = runKey();
        cols.append(db::ColumnDef("PAYDAY", 'Z'));
        for (const char* c : {"DAILY_RATE", "HOURLY_RATE", "BASIC", "NPL_AMT", "ABSENT_AMT", "LATENESS_AMT",
                              "TOTAL_NPL", "CPFEMPEE", "CPFEMPER", "FWL", "SDF", "GROSS_WAGE", "CPF_WAGE",
                              "NETT_WAGE", "OTAMT", "SHIFTAMT", "RESTAMT", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION"})
            cols.append(db::ColumnDef(c, '$'));
        for (const char* c : {"ANLV_CUR", "ANLV_YTD", "ANLV_BAL", "SICKLV_CUR", "SICKLV_YTD", "SICKLV_BAL"})
            cols.append(db::ColumnDef(c, 'Z'));
        for (const char* c : {"TOTAL_CPF", "NVC", "BASICNVC"})
            cols.append(db::ColumnDef(c, '$'));
        cols.append(db::ColumnDef("USERID", 'C', 8));
        for (const char* c : {"DEPARTMENT", "COSTCENTE", "CATEGORY", "COMPANY"})
            cols.append(db::ColumnDef(c, 'C', 12));
        for (const char* c : {"VOLCPFEE", "VOLCPFER", "CHEQAMT", "BANKAMT", "CASHAMT", "CHEQNO", "NETT_IDR",
                              "NETT_SGD", "S_FWL", "S_SDF", "S_CPFWAGE", "S_CPFEMPEE", "S_CPFEMPER", "CPFEMPER2", "PI"})
            cols.append(db::ColumnDef(c, '$'));
        cols.append(db::ColumnDef("ISLOCK", 'L'));
        cols.append(db::ColumnDef("CPF_REF", 'C', 8));
        // Cycle "C" is both the first claim run and the CPF adjustment run:
        // the adjustment run's records carry this mark so that neither run
        // clears or overwrites the other's.
        cols.append(db::ColumnDef("CPFADJ", 'L'));
        // The business type of the employee's work in the period, the
        // department of the journals that book by project.
        cols.append(db::ColumnDef("BUZ_TYPE_NEW", 'C', 12));
        // The mark ('1' to '6') by which the project journal's "Select
        // Period" choice takes the record, set by the employer's own pay
        // process.
        cols.append(db::ColumnDef("TRELVO_CYCLE", 'C', 1));
        cat.add(db::TableDef(QStringLiteral("P_HTRX"), cols,
            {db::IndexDef("PRIMARY", "PERIOD;CYCLE;EMPCODE", true),
             db::IndexDef("HTRX1", "EMPCODE;PERIOD;CYCLE;PAYDAY"),
             db::IndexDef("EMPCODE", "EMPCODE"),
             db::IndexDef("PERIOD", "PERIOD"),
             db::IndexDef("CYCLE", "CYCLE"),
             db::IndexDef("EMPCODE1", "EMPCODE;CYCLE")}).withRole(common::kRecordHeaderKind, {}, 0));
    }

    // Pay items. Two rows may share code and NO, so the primary key is not
    // unique; NO tells where a row came from.
    {
        QList<db::ColumnDef> cols = runKey();
        cols.append(db::ColumnDef("ALLW_DED_CODE", 'C', 8));
        cols.append(db::ColumnDef("NO", 'I'));
        cols.append(db::ColumnDef("AMOUNT", '$'));
        cols.append(db::ColumnDef("RATE", '$'));
        cols.append(db::ColumnDef("FREQUENCY", '$'));
        cols.append(db::ColumnDef("CURR_CODE", 'C', 8));
        cols.append(db::ColumnDef("FAMOUNT", '$'));
        cols.append(db::ColumnDef("PMODE", 'C', 1));
        cols.append(db::ColumnDef("AMOUNT2", '$'));
        cols.append(db::ColumnDef("EX_RATE", '$'));
        cols.append(db::ColumnDef("CPF_REF", 'C', 8));
        cols.append(db::ColumnDef("BASE_WAGE", '$'));
        // A per-diem item's country code (a DIEM code) and its tax-free
        // diem amount; the amount above it is taxable.
        cols.append(db::ColumnDef("DIEM_CODE", 'C', 8));
        cols.append(db::ColumnDef("DIEM_AMT", '$'));
        // The journal's analysis texts of the item: its GL text, project,
        // country and business division.
        cols.append(db::ColumnDef("GL_DESC", 'C', 60));
        cols.append(db::ColumnDef("PROJECT_CODE", 'C', 20));
        cols.append(db::ColumnDef("COUNTRY_CODE", 'C', 8));
        cols.append(db::ColumnDef("BIZ_DIVISION", 'C', 20));
        cat.add(db::TableDef(QStringLiteral("P_DTRXAW"), cols,
            {db::IndexDef("PRIMARY", "PERIOD;CYCLE;EMPCODE;ALLW_DED_CODE;NO"),
             db::IndexDef("MODINDEX2", "EMPCODE;PERIOD;CYCLE;ALLW_DED_CODE"),
             db::IndexDef("ALLW1", "ALLW_DED_CODE"),
             db::IndexDef("ALLW2", "EMPCODE;PERIOD;ALLW_DED_CODE"),
             db::IndexDef("EMPLOYEE", "EMPCODE"),
             db::IndexDef("MODINDEX3", "PERIOD;CYCLE;EMPCODE;ALLW_DED_CODE;RATE"),
             db::IndexDef("PERIOD", "PERIOD"),
             db::IndexDef("CYCLE", "CYCLE")}).withRole(common::kRecordDetailKind, {}, 1));
    }

    {
        QList<db::ColumnDef> cols = runKey();
        cols.append(db::ColumnDef("OTTYPE", 'I'));
        cols.append(db::ColumnDef("OT_DESC", 'C', 10));
        cols.append(db::ColumnDef("OTFACTOR", 'Z'));
        cols.append(db::ColumnDef("OT_TYPE", 'C', 1));
        cols.append(db::ColumnDef("OTHRS", 'Z'));
        cols.append(db::ColumnDef("OTRATE", '$'));
        cols.append(db::ColumnDef("OTAMT", '$'));
        cat.add(db::TableDef(QStringLiteral("P_DTRXOT"), cols,
            {db::IndexDef("PRIMARY", "PERIOD;CYCLE;EMPCODE;OTTYPE", true),
             db::IndexDef("DTRXOT1", "EMPCODE;PERIOD"),
             db::IndexDef("OTINDEX3", "EMPCODE;PERIOD;CYCLE;OTTYPE"),
             db::IndexDef("OTINDEX4", "PERIOD;CYCLE;EMPCODE;OTFACTOR;OT_TYPE"),
             db::IndexDef("PERIOD", "PERIOD"),
             db::IndexDef("CYCLE", "CYCLE"),
             db::IndexDef("EMPLOYEE", "EMPCODE")}).withRole(common::kRecordDetailKind, QStringLiteral("OTTYPE"), 6));
    }

    {
        QList<db::ColumnDef> cols = runKey();
        cols.append(db::ColumnDef("SHIFT_STATUS", 'I'));
        cols.append(db::ColumnDef("SHIFT_DESC", 'C', 10));
        cols.append(db::ColumnDef("SHIFT_RATE", 'Z'));
        cols.append(db::ColumnDef("SHIFT_NO", 'Z'));
        cols.append(db::ColumnDef("SHIFTAMT", '$'));
        cat.add(db::TableDef(QStringLiteral("P_DTRXSF"), cols,
            {db::IndexDef("PRIMARY", "PERIOD;CYCLE;EMPCODE;SHIFT_STATUS", true),
             db::IndexDef("SHFINDEX2", "EMPCODE;PERIOD"),
             db::IndexDef("SHFINDEX", "EMPCODE;PERIOD;CYCLE;SHIFT_STATUS"),
             db::IndexDef("EMPLOYEE", "EMPCODE"),
             db::IndexDef("PERIOD", "PERIOD"),
             db::IndexDef("CYCLE", "CYCLE")}).withFillFactor(kTypedInRowsFillFactor)
                    .withRole(common::kRecordDetailKind, QStringLiteral("SHIFT_STATUS"), 5));
    }

    {
        QList<db::ColumnDef> cols = runKey();
        cols.append(db::ColumnDef("RESTDAY_TYPE", 'C', 10));
        cols.append(db::ColumnDef("RATE", '$'));
        cols.append(db::ColumnDef("FREQUENCY", 'Z'));
        cols.append(db::ColumnDef("AMOUNT", '$'));
        cat.add(db::TableDef(QStringLiteral("P_DTRXRD"), cols,
            {db::IndexDef("PRIMARY", "PERIOD;CYCLE;EMPCODE;RESTDAY_TYPE", true),
             db::IndexDef("RDINDEX2", "EMPCODE;PERIOD;CYCLE;RESTDAY_TYPE"),
             db::IndexDef("RDINDEX1", "EMPCODE"),
             db::IndexDef("PERIOD", "PERIOD"),
             db::IndexDef("CYCLE", "CYCLE")}).withFillFactor(kTypedInRowsFillFactor)
                    .withRole(common::kRecordDetailKind, QStringLiteral("RESTDAY_TYPE"), 7));
    }

    cat.add(deductionTable("P_DTRXND", "NPL_DAY_TYPE", "INDEXNPL2").withRole(common::kRecordDetailKind, QStringLiteral("NPL_DAY_TYPE"), 3));
    cat.add(deductionTable("P_DTRXNH", "NPL_HOUR_TYPE", "NPLHOUR2").withRole(common::kRecordDetailKind, QStringLiteral("NPL_HOUR_TYPE"), 2));
    cat.add(deductionTable("P_DTRXAS", "ABSENT_TYPE", "ABSINDEX3").withRole(common::kRecordDetailKind, QStringLiteral("ABSENT_TYPE"), 4));

    {
        QList<db::ColumnDef> cols = runKey();
        cols.append(db::ColumnDef("ALLW_DED_CODE", 'C', 8));
        cols.append(db::ColumnDef("ID", '+'));
        cols.append(db::ColumnDef("DAY", 'Z'));
        cols.append(db::ColumnDef("HOUR", 'Z'));
        for (const char* c : {"HOURLYRATE", "DAILYRATE", "AMOUNT", "DAILYAMT", "HOURLYAMT"})
            cols.append(db::ColumnDef(c, '$'));
        cols.append(db::ColumnDef("TYPE", 'C', 1));
        cat.add(db::TableDef(QStringLiteral("P_DTRXLV"), cols,
            {db::IndexDef("PRIMARY", "PERIOD;CYCLE;EMPCODE;ALLW_DED_CODE;ID", true),
             db::IndexDef("P_DTRXLVL", "EMPCODE;PERIOD;CYCLE;ALLW_DED_CODE"),
             db::IndexDef("EMPLOYEE", "EMPCODE"),
             db::IndexDef("PERIOD", "PERIOD"),
             db::IndexDef("CYCLE", "CYCLE")}).withRole(common::kRecordPartKind, {}, 9));
    }

    // Year-to-date row of each record. GRP_C_SHIFT holds the payment mode
    // as a number and stays NULL until the mode is decided (0 means all to
    // the bank), so it has no default.
    {
        QList<db::ColumnDef> cols = {db::ColumnDef("EMPCODE", 'C', 12), db::ColumnDef("PERIOD", 'C', 6),
                                     db::ColumnDef("CYCLE", 'C', 1)};
        for (const char* c : {"CPFOWWAGE", "CPFAWWAGE", "EMPLOYEECPF", "EMPLOYERCPF", "OTWAGE", "NPLWAGE"})
            cols.append(db::ColumnDef(c, '$'));
        for (const char* c : {"NPLDAY", "ABSENTDAY", "WORKDAY", "GROSSWAGE"})
            cols.append(db::ColumnDef(c, 'Z'));
        for (const char* c : {"GRP_BASIC", "GRP_ALLOWANCE", "GRP_TOTAL", "GRP_C_SHIFT", "GRP_1_SHIFT",
                              "GRP_2_SHIFT", "GRP_3_SHIFT", "GRP_4_SHIFT", "GRP_5_SHIFT", "GRP_6_SHIFT",
                              "GRP_AVG_SHIFT", "GRP_D_RATE", "GRP_H_RATE", "ACTUAL_AW_PAID", "OWCPFEMPEE",
                              "OWCPFEMPER", "AWCPFEMPEE", "AWCPFEMPER", "NSPOT", "NSPSHIFT", "NSPALLW",
                              "NSPDAILY", "NSPRATE", "MSOWAGE", "MSO", "BONUSP", "BONUSPEE", "BONUSPER",
                              "ADJCPFWAGE", "CPFMAXBAL", "MSOADDWAGE", "MSOADD", "UNIONWAGE", "ORI_OWWAGE",
                              "ORI_AWWAGE", "EXCESS_EE", "EXCESS_ER", "MSO_EXCESS", "CPF_PERCENT"})
            cols.append(db::ColumnDef(c, '$'));
        cols.append(db::ColumnDef("CPFADJ", 'L')); // a CPF adjustment run's row
        cat.add(db::TableDef(QStringLiteral("YTDEMPL"), cols,
            {db::IndexDef("PRIMARY", "EMPCODE;PERIOD;CYCLE", true),
             db::IndexDef("EMPLOYEE", "EMPCODE"),
             db::IndexDef("PERIOD", "PERIOD"),
             db::IndexDef("CYCLE", "CYCLE")}).withRole(common::kRecordCompanionKind, {}, 8));
    }

    // One row per started run. The advance run form's own text column
    // would share the name CYCLE with the run code once names ignore case,
    // so it is stored as CYCLE_TEXT.
    cat.add(db::TableDef(QStringLiteral("CYCLE"),
        {{"PERIOD", 'C', 6},
         {"CYCLE", 'C', 1},
         {"DEDUCT_FUND", 'C', 1},
         {"FLAG", 'C', 1},
         {"CYCLE_TEXT", 'C', 20},
         // Bank files produced for the run and whether it takes no more.
         {"RUN_CYCLE", 'I'},
         {"CYCLE_LOCKED", 'C', 1}},
        {db::IndexDef("PERIOD_CYCLE", "PERIOD;CYCLE")}));

    // CPF trail: PPERIOD is the run that wrote the row, PERIOD the month it
    // is about.
    cat.add(db::TableDef(QStringLiteral("CPFTRX"),
        {{"PPERIOD", 'C', 6},
         {"EMPCODE", 'C', 12},
         {"PERIOD", 'C', 6},
         {"ACTUAL_AW_PAID", '$'},
         {"CPFOWWAGE", '$'},
         {"CPFAWWAGE", '$'},
         {"CPFWAGE", '$'},
         {"CPFGROUP", 'C', 30},
         {"FUND_LEVY", 'C', 10},
         {"AGE", 'Z'},
         {"CPF_RATE_EE", 'Z'},
         {"CPF_RATE_ER", 'Z'},
         {"FORMULA", 'M'},
         {"CPFEE", '$'},
         {"CPFER", '$'}},
        {db::IndexDef("PRIMARY", "PPERIOD;EMPCODE;PERIOD")}));

    cat.add(db::TableDef(QStringLiteral("CPFMAX"),
        {{"EMPCODE", 'C', 12},
         {"YEAR", 'C', 4},
         {"OWWAGE", '$'},
         {"AWWAGE", '$'},
         {"CPFMAX", '$'},
         {"BASIC", '$'},
         {"EMP_NAME", 'C', 40}},
        {db::IndexDef("PRIMARY", "EMPCODE;YEAR", true),
         db::IndexDef("CPFMAX1", "EMP_NAME;YEAR"),
         db::IndexDef("EMPLOYEE", "EMPCODE")}));

    cat.add(db::TableDef(QStringLiteral("BANKTRX"),
        {{"EMPCODE", 'C', 12},
         {"PERIOD", 'C', 6},
         {"CYCLE", 'C', 1},
         {"TRXID", 'I'},
         {"BANK_AC_NO", 'C', 30},
         {"CURR_CODE", 'C', 8},
         {"TRAN_AMT", 'Z'},
         {"BANK_AMT", 'Z'},
         {"EX_RATE", 'Z'},
         {"MODIFIED_BY", 'C', 8},
         {"MODIFIED_DATE", 'D'},
         {"BANK_ID", 'C', 4},
         {"FIXED_AMT_INDICATOR", 'C', 1},
         {"BANK_NAME", 'C', 30},
         {"SPLIT_AMT", '$'},
         {"DEF_CURR_CODE", 'C', 8}},
        {db::IndexDef("EMPCODE", "EMPCODE;PERIOD;CYCLE;TRXID", true)}).withRole(common::kRecordPartKind, {}, 10));

    cat.add(db::TableDef(QStringLiteral("ERRORLOG"),
        {{"USERID", 'C', 8}, {"MSG", 'M'}},
        {db::IndexDef("USERID", "USERID")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // The pay run going on for a period and run code, and who started it:
    // the name a second run is refused with. The lock itself is the
    // connection's (see payrun/run_lock.h); a row left by a run whose
    // connection is gone is replaced by the next run.
    cat.add(db::TableDef(QStringLiteral("RUNLOCK"),
        {{"PERIOD", 'C', 6}, {"CYCLE", 'C', 1}, {"USERID", 'C', 8}, {"STARTED", 'Y'}},
        {db::IndexDef("PERIOD", "PERIOD;CYCLE", true)}));

    // Bonus work rows: one per user and employee of the user's last bonus
    // run, so that two users' runs keep their own rows.
    cat.add(db::TableDef(QStringLiteral("BONUS"),
        {{"EMPCODE", 'C', 12},
         {"NAME", 'C', 40},
         {"PAY_TYPE", 'C', 1},
         {"WAGE", '$'},
         {"FACTOR", 'Z'},
         {"HIRE_DATE", 'D'},
         {"MTH_DAY", 'Z'},
         {"BONUS", '$'},
         {"TERM_DATE", 'D'},
         {"VAR_BONUS1", '$'},
         {"VAR_BONUS2", '$'},
         {"HOURLY_FACTOR", '$'},
         {"PAYDAY", '$'},
         {"USERID", 'C', 8},
         {"REPTYPE", 'C', 2},
         {"CPFER", '$'},
         {"DEPARTMENT", 'C', 8},
         {"COMPANY", 'C', 8},
         {"PAYTYPE", 'C', 4},
         {"TOTAL", '$'},
         {"COSTCENTRE", 'C', 8},
         {"CPFEE", '$'},
         {"DEDUCT", '$'}},
        {db::IndexDef("PRIMARY", "USERID;EMPCODE", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // The per-user report work rows: the payroll history rows (one per
    // user, employee, line ID "1"/"2", row code and group code in DESC01,
    // a money column per month slot in YTD01 .. YTD12 (to YTD19 for other
    // runs' rows), month labels and markers in DESCnn, the line's total in
    // DEC, the item's pay code and
    // fund class), and the rows other runs keep in the same table under
    // their own meanings of the month and DESCnn columns (the special runs'
    // run report, the CPF adjustment, the claim summaries, the payslip
    // proration lines). Every run deletes and writes its own user's rows.
    {
        QList<db::ColumnDef> cols = {db::ColumnDef("USERID", 'C', 8), db::ColumnDef("EMPCODE", 'C', 12),
                                     db::ColumnDef("ID", 'I'), db::ColumnDef("ALW_CODE", 'C', 12),
                                     db::ColumnDef("RECORDID", 'I')};
        for (const char* c : {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"})
            cols.append(db::ColumnDef(c, '$'));
        for (int i = 1; i <= 12; ++i)
            cols.append(db::ColumnDef(QStringLiteral("YTD%1").arg(i, 2, 10, QLatin1Char('0')), '$'));
        // The payroll summary spreadsheet's rows carry nineteen figures.
        for (int i = 13; i <= 19; ++i)
            cols.append(db::ColumnDef(QStringLiteral("YTD%1").arg(i), '$'));
        for (int i = 1; i <= 12; ++i)
            cols.append(db::ColumnDef(QStringLiteral("DESC%1").arg(i, 2, 10, QLatin1Char('0')), 'C', 10));
        cols.append(db::ColumnDef("ALW_DESC", 'C', 30));
        // A history row's pay code ("BASIC$", an allowance code, a detail
        // row's type text of up to 30 characters) and CPF fund class.
        cols.append(db::ColumnDef("PAY_CODE", 'C', 30));
        cols.append(db::ColumnDef("IS_FUND", 'C', 12));
        cat.add(db::TableDef(QStringLiteral("P_HIST1"), cols,
            {db::IndexDef("PRIMARY", "USERID;EMPCODE;ID;ALW_CODE"),
             db::IndexDef("DESC", "USERID;EMPCODE;ID;ALW_CODE;DESC01"),
             db::IndexDef("PHIST1", "USERID;ID")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    }

    cat.add(db::TableDef(QStringLiteral("MVPTRX"),
        {{"EMPCODE", 'C', 12},
         {"PERIOD", 'C', 6},
         {"ALLW_DED_CODE", 'C', 8},
         {"AMOUNT", 'Z'},
         {"CYCLE", 'C', 1},
         // The remark of a pay record (its first row) and its amount.
         {"CMSG", 'C', 60},
         {"NMSG", '$'}},
        {db::IndexDef("PRIMARY", "EMPCODE;PERIOD;CYCLE;ALLW_DED_CODE")}));

    // The NPVP and MVP amounts of an employee category: rows of the scheme
    // years "1990" to "1999" (MVP) and "2000" to "2200" (MVP2000), several
    // allowance items to a category and year.
    cat.add(db::TableDef(QStringLiteral("NPVP"),
        {{"CLASS_CODE", 'C', 8},
         {"YEAR", 'C', 4},
         {"ALLOW_CODE", 'C', 8},
         {"FIXAMOUNT", 'Z'},
         {"PERCENT", 'Z'},
         {"MIN_AMT", 'Z'},
         {"MTH", 'Z'},
         {"EFF_DATE", 'D'}},
        {db::IndexDef("PRIMARY", "CLASS_CODE;YEAR")}));

    // The variable service percentage of a company's period.
    cat.add(db::TableDef(QStringLiteral("SVSPERIOD"),
        {{"COMPANY_CODE", 'C', 8},
         {"PERIOD", 'C', 6},
         {"PERCENTS", 'Z'}},
        {db::IndexDef("SVSPERIOD", "COMPANY_CODE;PERIOD")}));

    cat.add(db::TableDef(QStringLiteral("P_HTRX_RETRO"),
        {{"EMPCODE", 'C', 12},
         {"RETROPERIOD", 'C', 6},
         {"PAYPERIOD", 'C', 6},
         {"PAYCYCLE", 'C', 1},
         {"PAYCODE", 'C', 8},
         {"ACTUALAMT", '$'},
         {"RETROAMOUNT", '$'},
         {"VARIANCE", '$'},
         {"FORMULA", 'C', 60},
         {"RETRORATE", '$'},
         {"RETROFREQUENCY", '$'}},
        {db::IndexDef("PRIMARY", "EMPCODE;RETROPERIOD;PAYCYCLE;PAYCODE")}));

    // The leave days of the applications a run took, as it took them: the
    // leave transactions' columns and the period and run code (always "E")
    // of that run. Days taken back (DAY <= 0) stay when the copy is made
    // again.
    cat.add(db::TableDef(QStringLiteral("LEAV_TRX_RETRO"),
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
         {"PAYCYCLE", 'C', 1}},
        {db::IndexDef("ID", "ID"),
         db::IndexDef("EMPCODE", "EMPCODE;PAYPERIOD;PAYCYCLE")}));

    // Employee loans and their monthly redemption rows. No Part lays these
    // tables out in full; they carry what the pay run's loan query, the
    // loan report and the employee maintenance read: a loan (ID, the
    // employee, the pay code its instalments post to, whether they go
    // through pay) and its rows per period and pay cycle ("MID", "END",
    // "SPE") with the instalment and its adjustments.
    cat.add(db::TableDef(QStringLiteral("LOANS"),
        {{"ID", '+'},
         {"EMP_NO", 'C', 12},
         {"ALLOW_CODE", 'C', 8},
         {"START_DATE", 'D'},
         {"TRANSFER_TO_PAY", 'C', 3}},
        {db::IndexDef("PRIMARY", "ID", true),
         db::IndexDef("EMP_NO", "EMP_NO")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMP_NO"), common::kEmployeeHistoryOrder));

    cat.add(db::TableDef(QStringLiteral("LOANS_RED"),
        {{"LINKID", 'I'},
         {"EMP_NO", 'C', 12},
         {"PERIOD", 'C', 6},
         {"PAY_PERIOD", 'C', 3},
         {"NO_OF_INSTALLMENT", 'I'},
         {"TOTAL_PRINCIPAL_AMT", '$'},
         {"BALANCE", '$'},
         {"TOTAL_MONTHLY_PAY", '$'},
         {"INTEREST_AMT", '$'},
         {"ADJUST_AMT1", '$'},
         {"ADJUST_AMT2", '$'},
         {"ADJUST_AMT3", '$'},
         {"ADJUST_MID", '$'},
         {"ADJUST_END", '$'}},
        {db::IndexDef("PRIMARY", "LINKID;PERIOD;PAY_PERIOD"),
         db::IndexDef("EMP_NO", "EMP_NO;PERIOD"),
         db::IndexDef("PERIOD", "PERIOD;PAY_PERIOD")}));

    // The employee's Medisave of a year (PERIOD holds the year), which one
    // customer's MSO scheme counts against the year's ceiling. Laid out as
    // the payslip and the MSO scheme read it.
    cat.add(db::TableDef(QStringLiteral("MEDISAVE"),
        {{"PERIOD", 'C', 6},
         {"EMPCODE", 'C', 12},
         {"MEDISAVE", '$'}},
        {db::IndexDef("PRIMARY", "PERIOD;EMPCODE", true)}));
}

} // namespace velto::payengine
