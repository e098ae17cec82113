#include "journal/tables.h"

#include "common/records/owned_tables.h"
#include "platform/db/schema.h"

namespace velto::journal {

namespace {

// The analysis and description columns a journal line carries in both work
// tables.
QList<db::ColumnDef> lineColumns()
{
    return {{"USERID", 'C', 8},
            {"DEBIT_CREDIT", 'C', 1},
            {"COST_CENTRE", 'C', 20},
            {"GLCODE", 'C', 60},
            {"CHAR1", 'C', 40},
            {"CHAR2", 'C', 40},
            {"CHAR3", 'C', 40},
            {"CHAR4", 'C', 40},
            {"CHAR5", 'C', 40},
            {"CHAR6", 'C', 40},
            {"CHAR7", 'C', 40},
            {"CHAR8", 'C', 40},
            {"GLLINE", 'C', 10},
            {"DEPARTMENT", 'C', 20},
            {"EMPCODE", 'C', 12},
            {"EMP_NAME", 'C', 60},
            {"DESCR", 'C', 120},
            {"GLDESC", 'C', 120},
            {"GL_DESC", 'C', 60},
            {"CST_DESC", 'C', 60},
            {"COST_CENTRE_DESC", 'C', 60},
            {"AMOUNT", '$'},
            {"DEBIT", '$'},
            {"CREDIT", '$'},
            {"GL_AMOUNT", '$'},
            {"POSTINGKEY", 'C', 4},
            {"FORMAT_AMOUNT", 'C', 20},
            {"HEADER", 'C', 60},
            {"DIVISION", 'C', 20},
            {"LOCATION", 'C', 20}};
}

// The references of the document-numbered journal, on its lines and on
// their detail rows: the counterparty (a header's assignment or "S" and the
// employee), the loan or pay-item reference, and the record type ("D" on a
// detail row).
QList<db::ColumnDef> referenceColumns()
{
    return {{"CPTID", 'C', 30}, {"DOC_DESC", 'C', 100}, {"REC_TYPE", 'C', 1}};
}

} // namespace

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("GLCODE")))
        return;

    // The chart of accounts: GLTYPE "P" profit and loss (cost-centred
    // lines), "B" balance sheet; CONTROL "Y" keeps every posting to the
    // account a line of its own; DR_KEY and CR_KEY are the posting keys
    // ("40" and "50" when blank); SEQ orders the accounts in listings.
    // SEGMENT1..SEGMENT6 are the account's own parts of a segmented ledger
    // account; FORMULA gives a line's cost centre from the employee's codes.
    cat.add(db::TableDef(QStringLiteral("GLCODE"),
        {{"GLCODE", 'C', 30},
         {"DESC", 'C', 60},
         {"SEQ", 'I'},
         {"GLTYPE", 'C', 1},
         {"CONTROL", 'C', 10},
         {"DR_KEY", 'C', 4},
         {"CR_KEY", 'C', 4},
         {"TAX_CODE", 'C', 10},
         {"PROFIT_CENTER", 'C', 20},
         {"DOCUMENT_TYPE", 'C', 10},
         {"DESC_OPTION", 'C', 10},
         {"AIS", 'C', 10},
         {"CELL", 'I'},
         {"SEGMENT1", 'C', 30},
         {"SEGMENT2", 'C', 30},
         {"SEGMENT3", 'C', 30},
         {"SEGMENT4", 'C', 30},
         {"SEGMENT5", 'C', 30},
         {"SEGMENT6", 'C', 30},
         {"FORMULA", 'C', 250}},
        {db::IndexDef("PRIMARY", "GLCODE", true)}));

    // The journal lines of the set-up, by side ("D", "C") and line code:
    // SEQNO orders them, HEADER groups them in the summary journal and
    // names their spreadsheet column, CONTROL marks lines posted their own
    // way ("BASIC" counts heads, "LOAN" takes the employee's loan account).
    cat.add(db::TableDef(QStringLiteral("GLLINE"),
        {{"DEBIT_CREDIT", 'C', 1},
         {"LINE", 'C', 10},
         {"DESC", 'C', 60},
         {"HEADER", 'C', 60},
         {"SEQNO", 'I'},
         {"CONTROL", 'C', 10},
         {"ITEMTEXT", 'C', 60},
         {"WAGETYPE", 'C', 10},
         {"TAXCODE", 'C', 10},
         {"TAX_CODE", 'C', 10},
         {"ACTIVITY_CODE", 'C', 10}},
        {db::IndexDef("PRIMARY", "DEBIT_CREDIT;LINE", true)}));

    // The account of a line for a GL category (CATEGORY "NONE": every
    // category without a row of its own).
    cat.add(db::TableDef(QStringLiteral("GLHEADER"),
        {{"DEBIT_CREDIT", 'C', 1},
         {"CATEGORY", 'C', 30},
         {"LINE", 'C', 10},
         {"GLCODE", 'C', 30},
         {"CR_GLCODE", 'C', 30},
         {"DESC", 'C', 60},
         {"CHAR1", 'C', 40},
         {"CHAR2", 'C', 40},
         {"ASSIGNMENT", 'C', 30},
         {"PROFIT_CENTER", 'C', 20},
         {"IOCODE", 'C', 20},
         {"ITEMTEXT", 'C', 60},
         {"COST_CENTRE", 'C', 20},
         {"CHAR3", 'C', 40},
         {"CHAR4", 'C', 40}},
        {db::IndexDef("PRIMARY", "DEBIT_CREDIT;CATEGORY;LINE", true)}));

    // The pay items (or pay-record fields) a line takes, by side.
    cat.add(db::TableDef(QStringLiteral("GLBODY"),
        {{"DEBIT_CREDIT", 'C', 1},
         {"LINE", 'C', 10},
         {"ALLOW_DED_CODE", 'C', 10}},
        {db::IndexDef("PRIMARY", "DEBIT_CREDIT;LINE;ALLOW_DED_CODE", true),
         db::IndexDef("ITEM", "ALLOW_DED_CODE;DEBIT_CREDIT")}));

    // The account of a pay item (for one cost centre), posted in place of
    // its GL line's: USE_COSTCENTRE is the cost centre posted to ("DEFAULT":
    // the employee's own); BREAKITEM "T" keeps each employee's line apart.
    cat.add(db::TableDef(QStringLiteral("GLTYPE"),
        {{"COST_CENTRE_CODE", 'C', 20},
         {"ALLOW_DED_CODE", 'C', 10},
         {"USE_COSTCENTRE", 'C', 20},
         {"GLCODE", 'C', 30},
         {"BREAKITEM", 'C', 1}},
        {db::IndexDef("PRIMARY", "COST_CENTRE_CODE;ALLOW_DED_CODE", true),
         db::IndexDef("ITEM", "ALLOW_DED_CODE;GLCODE")}));

    // The accounts of a pay item in the detailed journal, by group
    // (classification; "NONE" for all): CR_ACCOUNT "BANK" is the company's
    // bank account.
    cat.add(db::TableDef(QStringLiteral("GLFILE"),
        {{"ALLOW_DED_CODE", 'C', 10},
         {"GROUP_CODE", 'C', 10},
         {"DESCR", 'C', 60},
         {"DR_ACCOUNT", 'C', 30},
         {"CR_ACCOUNT", 'C', 30},
         {"TYPE", 'C', 10},
         {"DEFAULT", 'C', 1}},
        {db::IndexDef("PRIMARY", "ALLOW_DED_CODE;GROUP_CODE", true),
         db::IndexDef("ITEM", "ALLOW_DED_CODE")}));

    // Supplementary accounts: the account SUPP_GL takes the place of
    // STD_GL on the lines of a cost centre.
    cat.add(db::TableDef(QStringLiteral("GLSUPP"),
        {{"COST_CENTRE", 'C', 20},
         {"STD_GL", 'C', 30},
         {"SUPP_GL", 'C', 30},
         {"DESC", 'C', 60}},
        {db::IndexDef("PRIMARY", "COST_CENTRE;STD_GL", true)}));

    // The template lines of the journal made from the run's cost
    // distribution: LINE "1" to "5" says which rows of the distribution a
    // line takes (all, one department's, ...), the rest what it carries.
    cat.add(db::TableDef(QStringLiteral("GLHEADER2"),
        {{"LINE", 'C', 2},
         {"DEBIT_CREDIT", 'C', 1},
         {"GLCODE", 'C', 30},
         {"COST_CENTRE", 'C', 20},
         {"DEPT", 'C', 8},
         {"SOURCE_DEPT", 'C', 8},
         {"HEADER", 'C', 30},
         {"ITEMTEXT", 'C', 60},
         {"POSTING_KEY", 'C', 4},
         {"PROFIT_CENTER", 'C', 20},
         {"ID", '+'}},
        {db::IndexDef("LINE", "LINE;ID")}));

    // The accounts of the employer CPF that a pay item attracts, by pay
    // item; TYPE groups the lines of the summary journal ("1" P&L, "2"
    // balance sheet, else deductions) or names a pay cycle.
    cat.add(db::TableDef(QStringLiteral("GLBONUCPFER"),
        {{"TYPE", 'C', 4},
         {"ALLW_DED_CODE", 'C', 10},
         {"GLCODE", 'C', 30}},
        {db::IndexDef("PRIMARY", "ALLW_DED_CODE;TYPE", true)}));

    // The bank account of a company's paying bank, by currency.
    cat.add(db::TableDef(QStringLiteral("GL_BANKSOURCE"),
        {{"COMPANY", 'C', 8},
         {"BANKID", 'C', 4},
         {"CURRENCY_CODE", 'C', 8},
         {"GLCODE", 'C', 30},
         {"DESC", 'C', 60}},
        {db::IndexDef("PRIMARY", "COMPANY;BANKID", true)}));

    // A cost centre's codes in the accounting package.
    cat.add(db::TableDef(QStringLiteral("CTRSETUP"),
        {{"CODE", 'C', 20},
         {"COSTCTR", 'C', 20},
         {"PROFIT_CENTER", 'C', 20},
         {"IOCODE", 'C', 20},
         {"PLATFORM", 'C', 20},
         {"GEOGRAPHY", 'C', 20},
         {"PROFIT_CENTER1", 'C', 20},
         {"DESC", 'C', 60}},
        {db::IndexDef("PRIMARY", "CODE", true)}));

    // Tables kept by modules outside the program and only read by the
    // statistical journals, with the columns they read: one customer's hour
    // transactions, and the time clock's rows and summarised rows (overtime
    // hours at 1.0, 1.5 and 2.0, units of the two shift allowances).
    cat.add(db::TableDef(QStringLiteral("QZWTRANS"),
        {{"EMPCODE", 'C', 12}, {"PERIOD", 'C', 6}, {"TRANS_CODE", 'C', 10}, {"AMOUNT", 'Z'}},
        {db::IndexDef("EMPCODE", "EMPCODE;PERIOD;TRANS_CODE")}));
    // A time-clock day (tms_trans) also carries its sheet's number and
    // approval, and its hours booked on jobs (TMS_TRANS_JOB, by LINK_ID)
    // are what the timesheet costing shares an employee's pay by.
    for (const char* name : {"tms_trans", "tms_trans_SUM"}) {
        QList<db::ColumnDef> cols{{"EMP_NO", 'C', 12}, {"DATE", 'D'}, {"_ALW1", 'Z'}, {"_ALW2", 'Z'}};
        if (QLatin1String(name) == QLatin1String("tms_trans"))
            cols << db::ColumnDef("_OT1", 'Z') << db::ColumnDef("_OT2", 'Z') << db::ColumnDef("_OT3", 'Z')
                 << db::ColumnDef("ID", 'I') << db::ColumnDef("APPROVED_DATE", 'D') << db::ColumnDef("STATUS", 'C', 20);
        cat.add(db::TableDef(QString::fromLatin1(name), cols, {db::IndexDef("EMP_NO", "EMP_NO;DATE")}));
    }
    cat.add(db::TableDef(QStringLiteral("TMS_TRANS_JOB"),
        {{"LINK_ID", 'I'}, {"EMP_NO", 'C', 12}, {"DATE", 'D'}, {"JOB_NO", 'C', 20}, {"ACTIVITY_NO", 'C', 20},
         {"WK_HRS", 'Z'}},
        {db::IndexDef("EMP_DATE", "EMP_NO;DATE")}));

    // The events of one customer's event transactions (OT_TRANS) and the
    // other's transactions and events, kept by a module outside the program,
    // with the columns the event journal reads.
    cat.add(db::TableDef(QStringLiteral("OT_EVENT"), {{"E_ID", 'C', 10}, {"E_TITLE", 'C', 60}},
                         {db::IndexDef("E_ID", "E_ID")}));
    cat.add(db::TableDef(QStringLiteral("CL_EVENT"), {{"ID", 'I'}, {"E_ID", 'C', 10}, {"E_TITLE", 'C', 60}},
                         {db::IndexDef("E_ID", "E_ID")}));
    cat.add(db::TableDef(QStringLiteral("CL_TRANS"),
        {{"EMP_NO", 'C', 12}, {"CDATE", 'D'}, {"COST_CENTRE_CODE", 'C', 8}, {"TOTAL_AMT", '$'}, {"PAYPERIOD", 'C', 6},
         {"PAYCYCLE", 'C', 1}, {"E_ID", 'C', 10}},
        {db::IndexDef("EMP_DATE", "EMP_NO;CDATE")}));

    // The group companies sharing a casual-labour department (CODE): each
    // company's account for the department and its share in percent.
    cat.add(db::TableDef(QStringLiteral("GLCSTCODE"),
        {{"CODE", 'C', 8}, {"COMPANY_CODE", 'C', 10}, {"GLCODE", 'C', 30}, {"PERCENTS", 'Z'}},
        {db::IndexDef("CODE", "CODE;COMPANY_CODE")}));

    // The business types of the project journal and the department
    // (GL_CODE) each books to.
    cat.add(db::TableDef(QStringLiteral("INVOICE_TYPE_NEW"), {{"INVOICE_TYPE_NEW_ID", 'C', 12}, {"GL_CODE", 'C', 30}},
        {db::IndexDef("INVOICE_TYPE_NEW_ID", "INVOICE_TYPE_NEW_ID", true)}));

    // One customer's journal lines kept by hand for some employees: a pay
    // code and its amount on a debit or a credit account.
    cat.add(db::TableDef(QStringLiteral("MANUAL_GL"),
        {{"EMP_NO", 'C', 12}, {"PAYCODE", 'C', 12}, {"D_GL_CODE", 'C', 30}, {"C_GL_CODE", 'C', 30}, {"AMOUNT", '$'}},
        {db::IndexDef("EMP_NO", "EMP_NO")}));

    // One customer's crew pay and expenses per employee, period and vessel,
    // kept by a module outside the program, with the columns the vessel
    // cost journal reads.
    {
        QList<db::ColumnDef> cols{{"EMP_NO", 'C', 12}, {"PERIOD", 'C', 6}, {"VESSEL_CODE", 'C', 8}, {"BASIC_PAY", '$'}};
        for (int n = 1; n <= 5; ++n)
            cols << db::ColumnDef(QStringLiteral("DED_CODE%1").arg(n), 'C', 10) << db::ColumnDef(QStringLiteral("DED_AMT%1").arg(n), '$');
        cols << db::ColumnDef("OTH_EXP_CODE", 'C', 10) << db::ColumnDef("OTH_EXP_AMOUNT", '$');
        for (int n = 2; n <= 5; ++n)
            cols << db::ColumnDef(QStringLiteral("OTH_EXP_CODE%1").arg(n), 'C', 10)
                 << db::ColumnDef(QStringLiteral("OTH_EXP_AMOUNT%1").arg(n), '$');
        for (const char* c : {"BF", "PETTY_AMOUNT", "ALLOTMENT_AMOUNT", "ALLOTMENT_AMOUNT2", "UNDRAWN", "SDIF"})
            cols << db::ColumnDef(c, '$');
        cat.add(db::TableDef(QStringLiteral("VESSEL_COST"), cols, {db::IndexDef("EMP_PERIOD", "EMP_NO;PERIOD")}));
    }

    // The accounts of a claim (or sub-claim) code in the claim journals,
    // with the posting keys of the accounting package.
    cat.add(db::TableDef(QStringLiteral("GLHEADER_CLM"),
        {{"ALLOW_CODE", 'C', 10},
         {"DESC", 'C', 60},
         {"DR_GL", 'C', 30},
         {"CR_GL", 'C', 30},
         {"DR_KEY", 'C', 4},
         {"CR_KEY", 'C', 4}},
        {db::IndexDef("PRIMARY", "ALLOW_CODE", true)}));

    // The period's pay items with their line, account, side and spreadsheet
    // column, one row per pay item (not per user); rows with RESV set are
    // kept from run to run.
    cat.add(db::TableDef(QStringLiteral("EXCELMAP"),
        {{"PAYITEM", 'C', 12},
         {"ITEM", 'C', 12},
         {"ITEMTYPE", 'C', 1},
         {"ISVALUE", 'C', 1},
         {"LINE", 'C', 10},
         {"GLCODE", 'C', 30},
         {"DEBIT_CREDIT", 'C', 1},
         {"FIELDNAME", 'C', 20},
         {"EXCEL_COL", 'C', 4},
         {"RESV", 'C', 10}},
        {db::IndexDef("PRIMARY", "PAYITEM", true)}));

    // The further map codes of codes by category (a cost centre's "E" for
    // expatriate or "J" staff); only the journal reads them.
    cat.add(db::TableDef(QStringLiteral("NEWCODE"),
        {{"CATEGORY", 'C', 3},
         {"CODE", 'C', 20},
         {"MAPCODE", 'C', 20}},
        {db::IndexDef("PRIMARY", "CATEGORY;CODE", true)}));

    // The layout rows of the export formats: CODE is the export layout ID,
    // FIELDTYPE a section letter and the order digits 10 to 99 ("H10"
    // header, "D10" detail columns, "F10" footer); CELL a column (the row
    // is appended) or a whole address, FORMULA_CODE what the cell
    // receives and VALUE its parameter, DESC a caption, COL_FROM and COL_TO
    // the positions of a fixed-width field, FORMAT "R"/"L" or a date or
    // number format.
    cat.add(db::TableDef(QStringLiteral("OUTGL_D"),
        {{"CODE", 'C', 10},
         {"FIELDTYPE", 'C', 3},
         {"CELL", 'C', 10},
         {"DESC", 'C', 60},
         {"FORMULA_CODE", 'C', 10},
         {"VALUE", 'C', 100},
         {"COL_FROM", 'I'},
         {"COL_TO", 'I'},
         {"FORMAT", 'C', 30}},
        {db::IndexDef("PRIMARY", "CODE;FIELDTYPE", true)}));

    // The casual labour's hours and pay of a period by department, with up
    // to five further pay codes and their amounts, which the casual-labour
    // allocation of the journal reads.
    {
        QList<db::ColumnDef> cols{{"EMPCODE", 'C', 12}, {"PERIOD", 'C', 6}, {"CYCLE", 'C', 1}, {"DEPARTMENT_CODE", 'C', 8},
                                  {"HOUR", 'Z'}, {"AMOUNT", '$'}};
        for (int n = 1; n <= 5; ++n)
            cols << db::ColumnDef(QStringLiteral("ALLOW_CODE%1").arg(n), 'C', 8) << db::ColumnDef(QStringLiteral("AMOUNT%1").arg(n), '$');
        cat.add(db::TableDef(QStringLiteral("CASUAL"), cols, {db::IndexDef("EMPCODE", "EMPCODE;PERIOD;CYCLE;DEPARTMENT_CODE")})
                    .withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));
    }

    // An employee's pay of a period shared over the cost centres he booked
    // hours to in the time sheets, one row per pay item (or pay-record
    // field) and cost centre: written by the timesheet costing of the
    // journal run and posted by it in place of the pay record.
    cat.add(db::TableDef(QStringLiteral("RPTRX2"),
        {{"EMPCODE", 'C', 12},
         {"PERIOD", 'C', 6},
         {"ALLW_DED_CODE", 'C', 12},
         {"AMOUNT", '$'},
         {"COST_CENTRE", 'C', 20},
         {"DEPARTMENT", 'C', 20}},
        {db::IndexDef("EMPCODE", "EMPCODE;PERIOD;ALLW_DED_CODE;COST_CENTRE")}));

    // The column mappings of the mapped table report: for a mapping group,
    // a table and the columns to take from it, each with its caption and
    // place. Only the report's reads are declared here.
    cat.add(db::TableDef(QStringLiteral("COLUMN_TO_XLS_MAP_SETUP"),
        {{"GROUP_CODE", 'C', 20},
         {"TABLE_NAME", 'C', 60},
         {"COLUMN_NAME", 'C', 60},
         {"EXCEL_COLUMN_NAME", 'C', 60},
         {"COLUMN_ORDER", 'I'},
         {"ID", '+'}},
        {db::IndexDef("GROUP_CODE", "GROUP_CODE;TABLE_NAME;COLUMN_ORDER")}));

    // The journal work table: one row per journal line of a user's last
    // run, merged by side, cost centre, account, CHAR1, CHAR2, line and
    // department. AMOUNT is signed while the run posts; the finishing pass
    // leaves it positive on its side with DEBIT or CREDIT filled.
    {
        QList<db::ColumnDef> cols = lineColumns();
        cols << db::ColumnDef("TAXCODE", 'C', 10) << db::ColumnDef("GST_TYPE", 'C', 8)
             << db::ColumnDef("FAMOUNT", '$') << db::ColumnDef("EX_RATE", 'Z') << db::ColumnDef("NUMBER", 'I')
             << db::ColumnDef("LINE", 'I') << db::ColumnDef("JDTNUM", 'I') << db::ColumnDef("PROJECT", 'C', 20)
             << db::ColumnDef("PAYCODE", 'C', 12) << db::ColumnDef("COMPANY", 'C', 10)
             << db::ColumnDef("TRANS_NO", 'C', 30) << db::ColumnDef("CONVERT_AMOUNT", '$')
             << db::ColumnDef("CLAIM_DATE", 'D') << db::ColumnDef("GL_TYPE", 'C', 20) << db::ColumnDef("GST", '$')
             << db::ColumnDef("PROFIT_CENTER", 'C', 20)
             << db::ColumnDef("COMPANY_DESC", 'C', 60) << db::ColumnDef("AMOUNT_FOREIGN", '$')
             << db::ColumnDef("ITEMTEXT", 'C', 120) << db::ColumnDef("ASSIGNMENT", 'C', 30) << db::ColumnDef("ISSUE", 'C', 4)
             << referenceColumns() << db::ColumnDef("ID", '+');
        cat.add(db::TableDef(QStringLiteral("GLCOST"), cols,
            {db::IndexDef("USERID", "USERID;DEBIT_CREDIT;COST_CENTRE;GLCODE;CHAR1;CHAR2;GLLINE;DEPARTMENT"),
             db::IndexDef("USERID2", "USERID;ID")})
                    .withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    }

    // The second journal work table: summary lines of a user's run (group
    // in CHAR1, sequence in LINE).
    {
        QList<db::ColumnDef> cols = lineColumns();
        cols << db::ColumnDef("LINE", 'C', 10) << db::ColumnDef("ASSIGNMENT", 'C', 30)
             << db::ColumnDef("ITEMTEXT", 'C', 80) << referenceColumns() << db::ColumnDef("COMPANY", 'C', 10)
             << db::ColumnDef("TAXCODE", 'C', 10) << db::ColumnDef("ID", '+');
        cat.add(db::TableDef(QStringLiteral("GLCOST2"), cols,
            {db::IndexDef("USERID", "USERID;CHAR1;COST_CENTRE;GLLINE;LINE"),
             db::IndexDef("USERID2", "USERID;ID")})
                    .withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    }
}

} // namespace velto::journal
