#include "payslip/tables.h"
#include "common/records/owned_tables.h"

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/error.h"

namespace velto::payslip {

void registerPayslipTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("PAYSLIP")))
        return;

    // One row per two-column payslip line of the user's last payslip run.
    // PRTLINE (group letter and two digits) is the print order within an
    // employee; the left side is what is earned, the right what is deducted.
    // An empty DESC2 marks a right side still free for a deduction.
    cat.add(db::TableDef(QStringLiteral("PAYSLIP"),
        {{"USERID", 'C', 8},
         {"PERIOD", 'C', 6},
         {"CYCLE", 'C', 1},
         {"EMP_NO", 'C', 12},
         {"ID", '+'},
         {"PRTLINE", 'C', 3},
         {"DESC1", 'C', 30},
         {"DAYS", '$'},
         {"HOURS", '$'},
         {"RATE1", 'C', 12},
         {"AMT1", '$'},
         {"TYPE1", 'C', 1},
         {"IS_OT", 'C', 1},
         {"DESC2", 'C', 30},
         {"RATE2", 'C', 12},
         {"AMT2", '$'},
         {"TYPE2", 'C', 1}},
        {db::IndexDef("PRIMARY", "USERID;PERIOD;CYCLE;EMP_NO;ID", true),
         db::IndexDef("PERIOD", "PERIOD;EMP_NO;DESC1"),
         db::IndexDef("EMP_NO", "EMP_NO;PRTLINE"),
         db::IndexDef("USERLINE", "USERID;EMP_NO;PRTLINE")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // One employee's payslip text of a period and e-payslip cycle, without
    // the password footer; the e-payslip documents are made from it.
    const QList<db::ColumnDef> epayslip{
        {"EMPCODE", 'C', 12}, {"PERIOD", 'C', 6}, {"CYCLE", 'C', 1}, {"USERID", 'C', 8}, {"PAYSLIP", 'M'}};
    cat.add(db::TableDef(QStringLiteral("TPAYSLIP"), epayslip,
        {db::IndexDef("PRIMARY", "EMPCODE;PERIOD;CYCLE", true)}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));
    cat.add(db::TableDef(QStringLiteral("TPAYSLIP_BRIMOL"), epayslip,
        {db::IndexDef("PRIMARY", "EMPCODE;PERIOD;CYCLE", true)}));

    // The pay date a period's payslips were printed with, offered again
    // when the payslip form is opened for that period.
    cat.add(db::TableDef(QStringLiteral("PAYSLIP_PAYDATE"), {{"PERIOD", 'C', 6}, {"PAY_DATE", 'D'}},
        {db::IndexDef("PRIMARY", "PERIOD", true)}));

    // One row per e-payslip the mail server accepted, committed right after
    // the send: a mailing cut off part-way and started again skips them.
    cat.add(db::TableDef(QStringLiteral("EPAYSLIP_SENT"),
        {{"EMPCODE", 'C', 12}, {"PERIOD", 'C', 6}, {"CYCLE", 'C', 1}, {"SENT_AT", 'Y'}, {"EMAIL", 'C', 80}},
        {db::IndexDef("PRIMARY", "EMPCODE;PERIOD;CYCLE", true)}));

    // The printed lines of an employee's payslip for an outside custom
    // payslip library, in the order written (ID). CYCLE is "1" for a
    // mid-month run and "2" for any other.
    cat.add(db::TableDef(QStringLiteral("CUSTOM_PAYSLIP"),
        {{"EMPCODE", 'C', 12}, {"PERIOD", 'C', 6}, {"CYCLE", 'C', 1}, {"ID", '+'}, {"TEXT", 'C', 255}},
        {db::IndexDef("PRIMARY", "EMPCODE;PERIOD;CYCLE;ID", true)}));

    // Report work rows per user and employee, one per printed line of the
    // landscape payroll register (ID the write order); the payslip lines
    // keep the salary with benefits of an employee in COL_VAL1 for one
    // customer.
    if (!cat.find(QStringLiteral("P_HIST4")))
        cat.add(db::TableDef(QStringLiteral("P_HIST4"),
            {{"USERID", 'C', 12}, {"EMP_CODE", 'C', 12}, {"DEPT_CODE", 'C', 8}, {"CAT_CODE", 'C', 8},
             {"CST_CODE", 'C', 8}, {"ID", '+'}, {"EMP_NAME", 'C', 40}, {"PAYDESC", 'C', 20},
             {"NEW_SALARY", '$'}, {"COL_VAL1", '$'}, {"COL_VAL2", '$'}, {"COL_VAL3", '$'}, {"COL_VAL4", '$'},
             {"COL_VAL5", '$'}, {"COL_VAL6", '$'}, {"COL_VAL7", '$'}, {"COL_VAL8", '$'}, {"COL_VAL9", '$'},
             {"DESCR1", 'C', 30}, {"DESCR2", 'C', 30},
             {"HIRE", 'Z'}, {"ACTIVE", 'Z'}, {"TERM", 'Z'}, {"HIRETERM", 'Z'}, {"LAST", 'Z'},
             {"HIRED_DATE", 'D'}, {"TERMINATION_DATE", 'D'}, {"BANK_ID", 'C', 6}, {"BANK_AC_NO", 'C', 30},
             {"SEC_CODE", 'C', 8}, {"DIV_CODE", 'C', 8}, {"COMPANY_CODE", 'C', 8},
             {"SDF", '$'}, {"FWL", '$'}, {"CPFEMPER", '$'},
             {"PAYCODE1", 'C', 12}, {"PAYCODE2", 'C', 12}},
            {db::IndexDef("PRIMARY", "EMP_CODE;DEPT_CODE;CAT_CODE;CST_CODE;ID"),
             db::IndexDef("USERID", "USERID;EMP_CODE"),
             db::IndexDef("USERID1", "USERID;DEPT_CODE;CST_CODE;CAT_CODE;PAYCODE1"),
             db::IndexDef("USERID2", "USERID;DEPT_CODE;CST_CODE;CAT_CODE;PAYCODE2"),
             db::IndexDef("USERID3", "USERID;DEPT_CODE;CST_CODE;ID"),
             db::IndexDef("ID", "USERID;DEPT_CODE;CST_CODE;CAT_CODE;PAYCODE2;ID")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
}

void EnsurePayslipTable(db::Database& db, const QString& name)
{
    if (db.tableExists(name))
        return;
    registerPayslipTables();
    const db::TableDef* def = db::Catalogue::instance().find(name);
    if (!def)
        throw velto::Error(QStringLiteral("The table %1 is not known.").arg(name));
    db.createTable(*def);
}

} // namespace velto::payslip
