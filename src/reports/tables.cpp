#include "reports/tables.h"
#include "common/records/owned_tables.h"

#include "reports/bank/bank_split.h"

#include "reports/history/pay_history_portal.h"
#include "reports/udr/tables.h"
#include "reports/leave/tables.h"
#include "reports/hr/tables.h"
#include "reports/export/export_template.h"

#include "payengine/tables.h"
#include "payslip/tables.h"
#include "setup/tables.h"
#include "platform/db/schema.h"

namespace velto::reports {

namespace {

// P_HIST2 and P_HIST2A share one layout: an allowance side and a deduction
// side per row, a third pair unused by the registers.
db::TableDef listTable(const char* name)
{
    return db::TableDef(QString::fromLatin1(name),
        {{"USERID", 'C', 8},
         {"DEPT_CODE", 'C', 8},
         {"EMP_NO", 'C', 12},
         {"ID", '+'},
         {"COL_DESC1", 'C', 30},
         {"COL_VAL1", '$'},
         {"COL_DESC2", 'C', 30},
         {"COL_VAL2", '$'},
         {"COL_DESC3", 'C', 30},
         {"COL_VAL3", '$'}},
        {db::IndexDef("PRIMARY", "USERID;DEPT_CODE;EMP_NO;ID")});
}

} // namespace

void registerTables()
{
    payengine::registerTables();
    payslip::registerPayslipTables();
    setup::registerTables();
    udr::registerTables();
    registerLeaveReportTables();
    registerHrReportTables();
    registerBankSplitTable();
    registerExportTables();
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("P_HIST2A")))
        return;

    // The company allowance/deduction list of the registers (DEPT_CODE
    // empty), or the employee list of a pay-history run by company (EMP_NO).
    cat.add(listTable("P_HIST2").withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    // The per-group allowance/deduction lists (DEPT_CODE the group code).
    cat.add(listTable("P_HIST2A").withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // Per group code in DEPT_CODE: the payment-method summary of the
    // registers (cheque, cash, other, bank, negative amounts in COL_VAL1 to
    // COL_VAL5, their counts in COL_VAL6 to COL_VAL10, zero pay in COL_VAL11
    // and its count in COL_VAL12); other reports keep their own check and
    // summary rows here, by employee.
    {
        QList<db::ColumnDef> cols = {db::ColumnDef("USERID", 'C', 8),  db::ColumnDef("DEPT_CODE", 'C', 8),
                                     db::ColumnDef("CAT_CODE", 'C', 8), db::ColumnDef("CST_CODE", 'C', 8),
                                     db::ColumnDef("EMP_CODE", 'C', 12), db::ColumnDef("ID", '+')};
        for (int i = 1; i <= 12; ++i) {
            cols.append(db::ColumnDef(QStringLiteral("COL_DESC%1").arg(i), 'C', 10));
            cols.append(db::ColumnDef(QStringLiteral("COL_VAL%1").arg(i), '$'));
        }
        for (int i = 13; i <= 21; ++i)
            cols.append(db::ColumnDef(QStringLiteral("COL_VAL%1").arg(i), '$'));
        cols.append(db::ColumnDef("EMP_NAME", 'C', 40));
        // The net pay summary's remark: the pay record's remark and the
        // cheque number.
        cols.append(db::ColumnDef("CMSG", 'C', 100));
        cat.add(db::TableDef(QStringLiteral("P_HIST3"), cols,
            {db::IndexDef("USERID", "USERID;DEPT_CODE;CAT_CODE;CST_CODE;EMP_CODE;ID")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    }

    // The portrait register's allowance/deduction lists of each sub-group
    // (category, cost centre or section within a department), absence codes
    // kept: FIELD1 the group, FIELD2 the sub-group, TYPE the list's side.
    cat.add(db::TableDef(QStringLiteral("P_HIST7"),
        {{"USERID", 'C', 8}, {"FIELD1", 'C', 20}, {"FIELD2", 'C', 20}, {"TYPE", 'C', 8}, {"FLDID1", 'C', 8}, {"ID", '+'},
         {"COL_DESC1", 'C', 30}, {"COL_VAL1", '$'}, {"COL_DESC2", 'C', 30}, {"COL_VAL2", '$'}},
        {db::IndexDef("USERID1", "USERID;FIELD1;FIELD2;TYPE;FLDID1;ID"), db::IndexDef("USERID2", "USERID;FIELD1;FIELD2;TYPE;ID"),
         db::IndexDef("USERID", "USERID")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // The employee-portal documents (the pay histories of a year), kept
    // here when the company names no portal database of its own.
    cat.add(EIrasTableDef());
}

QStringList WorkTableNames()
{
    return QStringList{QStringLiteral("P_HIST1"), QStringLiteral("P_HIST2"), QStringLiteral("P_HIST2A"),
            QStringLiteral("P_HIST3"), QStringLiteral("P_HIST4"), QStringLiteral("P_HIST7"),
            QStringLiteral("PHTRXCST"), QStringLiteral("EMP_BKDS")} + udr::DefinitionTableNames();
}

} // namespace velto::reports
