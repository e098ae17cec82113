#include "module/tables.h"
#include "common/records/owned_tables.h"

#include "bankfile/tables.h"
#include "bankfile/tables_notice.h"
#include "bankfile/tables_run.h"
#include "claims/tables.h"
#include "common/tables.h"
#include "cpf/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "payrules/tables.h"
#include "payrun/tables.h"
#include "payslip/tables.h"
#include "reports/tables.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "statutory/tables.h"

namespace velto::module {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("GLPARA")))
        return;

    // General-ledger options by GL ID (CODE) and option KEY: a flag option
    // is on when PARAMETER is "YES"; ID is the journal format of the GL ID.
    cat.add(db::TableDef(QStringLiteral("GLPARA"),
        {{"CODE", 'C', 10},
         {"ID", 'C', 20},
         {"KEY", 'C', 30},
         {"DESC", 'C', 60},
         {"PARAMETER", 'C', 250},
         {"FLAG", 'C', 1}},
        {db::IndexDef("CODE", "CODE;KEY")}));

    // The GST codes and their rates by effective date, kept by the claim
    // set-up of the companies that record GST on claims.
    cat.add(db::TableDef(QStringLiteral("GSTCODE"),
        {{"GSTCODE", 'C', 2},
         {"PERCENT", 'Z'},
         {"EFFECTIVE_DATE", 'D'},
         {"EXPIRY_DATE", 'D'},
         {"GST_TITLE", 'C', 20}},
        {db::IndexDef("GSTCODE", "GSTCODE;EFFECTIVE_DATE")}));

    // The captions of the free fields of a screen (MODULE "UPD": the
    // employee form); CTLFIELD names the field ("FIELD3", "NUM10", "BOOL1").
    cat.add(db::TableDef(QStringLiteral("FREEFIELD"),
        {{"MODULE", 'C', 10},
         {"LINE", 'I'},
         {"CTLFIELD", 'C', 10},
         {"DESCRIPTION", 'C', 40},
         {"CAPTION", 'C', 30}},
        {db::IndexDef("MODULE", "MODULE;LINE;CTLFIELD")}));

    // The salary bands of a wage code (a "SAL" code) by sex and months of
    // service (FROM, TO): minimum, maximum and increment for employees with
    // CPF, with levy and with neither. The employee form checks career
    // salaries against them while the table has rows.
    cat.add(db::TableDef(QStringLiteral("WAGECODE"),
        {{"WAGE_CODE", 'C', 12},
         {"SEX", 'C', 3},
         {"FROM", 'I'},
         {"TO", 'I'},
         {"CPF_MIN", 'Z'},
         {"CPF_MAX", 'Z'},
         {"CPF_INCRE", 'Z'},
         {"LEVY_MIN", 'Z'},
         {"LEVY_MAX", 'Z'},
         {"LEVY_INCRE", 'Z'},
         {"N_MIN", 'Z'},
         {"N_MAX", 'Z'},
         {"N_INCRE", 'Z'}},
        {db::IndexDef("WAGE_CODE", "WAGE_CODE")}));

    // An employee's pay totals of a year keyed in by hand (PERIOD holds the
    // four-digit year), which the year-to-date editor spreads over the
    // months as end-of-month pay records.
    {
        QList<db::ColumnDef> cols = {db::ColumnDef("PERIOD", 'C', 4), db::ColumnDef("EMPCODE", 'C', 12),
                                     db::ColumnDef("PAYDAY", 'Z')};
        for (const char* c : {"DAILY_RATE", "HOURLY_RATE", "BASIC", "NPL_AMT", "ABSENT_AMT", "LATENESS_AMT", "TOTAL_NPL",
                              "CPFEMPEE", "CPFEMPER", "FWL", "SDF", "GROSS_WAGE", "CPF_WAGE", "NETT_WAGE", "OTAMT",
                              "SHIFTAMT", "RESTAMT", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "TOTAL_CPF", "ANLV_CUR",
                              "SICKLV_CUR"})
            cols.append(db::ColumnDef(c, '$'));
        cat.add(db::TableDef(QStringLiteral("YTDPHTX"), cols,
            {db::IndexDef("PRIMARY", "PERIOD;EMPCODE", true),
             db::IndexDef("YTDPHTX1", "EMPCODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));
    }
    cat.add(db::TableDef(QStringLiteral("YTDAW"),
        {{"PERIOD", 'C', 4},
         {"EMPCODE", 'C', 12},
         {"ALLW_DED_CODE", 'C', 8},
         {"ALLW_DESC", 'C', 17},
         {"AMOUNT", '$'},
         {"DAY", 'Z'},
         {"HOUR", 'Z'}},
        {db::IndexDef("PRIMARY", "PERIOD;EMPCODE;ALLW_DED_CODE", true),
         db::IndexDef("MODINDEX1", "EMPCODE;ALLW_DED_CODE"),
         db::IndexDef("EMPLOYEE", "EMPCODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));
    // The year's frequencies (hours or days) by category: overtime and
    // shift types by their number, rest days, no-pay days and hours.
    cat.add(db::TableDef(QStringLiteral("YTDDTL"),
        {{"PERIOD", 'C', 4},
         {"EMPCODE", 'C', 12},
         {"CATEGORY", 'C', 15},
         {"ID", 'I'},
         {"FREQUENCY", 'Z'},
         {"DESC", 'C', 20}},
        {db::IndexDef("PRIMARY", "PERIOD;EMPCODE;CATEGORY;ID", true),
         db::IndexDef("YTDDTL1", "EMPCODE"),
         db::IndexDef("EMPLOYEE", "EMPCODE")}).withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));

    // The company, CPF, section and branch code rows the account-code
    // form keeps are declared with the bank files, whose payments they make.
    bankfile::registerCompanyCodeTables();

    // The column templates of the workbook imports: per template
    // (TABLENAME, "CAREER" for the career import) the spreadsheet column
    // (COLUMN_NO, letters) that fills a column of the table (FIELD_CODE),
    // optionally with a column of descriptions for a code (MAP_COLUMN_NO).
    cat.add(db::TableDef(QStringLiteral("EXCELTEMPLATE"),
        {{"TABLENAME", 'C', 20},
         {"SEQ_NO", 'I'},
         {"FIELD_CODE", 'C', 30},
         {"COLUMN_NO", 'C', 3},
         {"MAP_COLUMN_NO", 'C', 3},
         {"MAPDESC", 'C', 60}},
        {db::IndexDef("TABLENAME", "TABLENAME;SEQ_NO")}));

    // The library's summary reports (the labour market survey: figures by
    // section in DEPT_CODE, class or category in CAT_CODE, sub-key in
    // CST_CODE) and the salary reconciliation (groups in DEPT_CODE) keep
    // their per-user rows in the payroll reports' work tables P_HIST3 and
    // P_HIST2.
    reports::registerTables();

    // The survey status of an employee who left through redundancy (1
    // retrenched, 2 released early) and the education code of the survey's
    // classification given to him.
    cat.add(db::TableDef(QStringLiteral("EMPMISC2"),
        {{"EMP_NO", 'C', 12},
         {"EMP_NAME", 'C', 60},
         {"SURVEY_FORM_STATUS", 'I'},
         {"EDU_MAP_CODE", 'I'}},
        {db::IndexDef("EMPLOYEE", "EMP_NO", true)}));

    // The auto-prompting reminders of each user's last build (per-user work
    // rows: a build replaces only its own user's rows). DESCR1 is the
    // reminder heading the report groups on; DESCR2 and DESCR3 the
    // company's and department's descriptions.
    cat.add(db::TableDef(QStringLiteral("PROMPT"),
        {{"USERID", 'C', 8},
         {"REPCODE", 'C', 8},
         {"RPTTYPE", 'C', 8},
         {"EMP_NO", 'C', 12},
         {"EMP_NAME", 'C', 40},
         {"DESCR1", 'C', 100},
         {"DESCR2", 'C', 40},
         {"DESCR3", 'C', 40},
         {"DATE1", 'D'},
         {"DATE2", 'D'},
         {"DATE3", 'D'},
         {"DESCRIPTION", 'C', 40}},
        {db::IndexDef("PROMPT", "USERID;DESCR1;DATE1"),
         db::IndexDef("USERID", "USERID;REPCODE")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // The hire, confirmation and termination listing's rows of each user's
    // last run (PRINTTYPE "1" hire, "2" confirmation, "3" termination).
    cat.add(db::TableDef(QStringLiteral("EMPLST"),
        {{"USERID", 'C', 10},
         {"PRINTTYPE", 'C', 1},
         {"DEPARTMENT_CODE", 'C', 8},
         {"EMPCODE", 'C', 12},
         {"NAME", 'C', 40},
         {"DATE", 'D'}},
        {db::IndexDef("PRIMARY", "USERID;PRINTTYPE;DEPARTMENT_CODE;EMPCODE", true),
         db::IndexDef("EMPLS1", "USERID;DEPARTMENT_CODE;EMPCODE")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // Per-diem codes and their rates.
    cat.add(db::TableDef(QStringLiteral("DIEM"),
        {{"CODE", 'C', 8},
         {"DESCR", 'C', 30},
         {"RATE", '$'}},
        {db::IndexDef("CODE", "CODE")}));

    // The employee matrix definitions: the employee columns of the X and Y
    // axes and of the two row splits (COLUMN1..COLUMN4), the Y axis's type
    // ("R" ranges, "A" actual values).
    cat.add(db::TableDef(QStringLiteral("MAXTH"),
        {{"CODE", 'C', 8},
         {"DESC", 'C', 30},
         {"COLUMN1", 'C', 25},
         {"COLUMN2", 'C', 25},
         {"COLUMN3", 'C', 25},
         {"COLUMN4", 'C', 25},
         {"TYPE", 'C', 1}},
        {db::IndexDef("PRIMARY", "CODE", true)}));
    // The values of a definition's axes (CAT "1" X, "2" Y, "3" row 1, "4"
    // row 2), six to a row, read in the order the rows were entered.
    {
        QList<db::ColumnDef> cols = {db::ColumnDef("CODE", 'C', 8), db::ColumnDef("CAT", 'C', 3),
                                     db::ColumnDef("ID", '+')};
        for (int i = 1; i <= 6; ++i)
            cols.append(db::ColumnDef(QStringLiteral("VALUE%1").arg(i), 'C', 12));
        cat.add(db::TableDef(QStringLiteral("MAXTD"), cols, {db::IndexDef("PRIMARY", "CODE;CAT;ID", true)}));
    }
    // The matrix report's per-user work rows: a block of up to nine column
    // headings (CODE "1", "2", ...) and the block's rows.
    {
        QList<db::ColumnDef> cols = {db::ColumnDef("USERID", 'C', 8), db::ColumnDef("CODE", 'C', 3),
                                     db::ColumnDef("DESC", 'C', 15)};
        for (int i = 1; i <= 11; ++i)
            cols.append(db::ColumnDef(QStringLiteral("DESC%1").arg(i), 'C', 15));
        cat.add(db::TableDef(QStringLiteral("MAXRP1"), cols, {db::IndexDef("PRIMARY", "USERID;CODE", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    }
    {
        QList<db::ColumnDef> cols = {db::ColumnDef("USERID", 'C', 8), db::ColumnDef("CODE", 'C', 3),
                                     db::ColumnDef("ROW1", 'C', 8), db::ColumnDef("ROW2", 'C', 8),
                                     db::ColumnDef("ID", '+'), db::ColumnDef("DESC", 'C', 25)};
        for (int i = 1; i <= 11; ++i)
            cols.append(db::ColumnDef(QStringLiteral("VALUE%1").arg(i), '$'));
        cat.add(db::TableDef(QStringLiteral("MAXRP02"), cols,
            {db::IndexDef("PRIMARY", "USERID;CODE;ROW1;ROW2;ID", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
    }

    // Social-contribution rates per location and benefit code, each row
    // valid from STPERIOD to ENDPERIOD ("YYYYMM"). DESCRIPPTION is spelt as
    // the companies' databases spell it.
    cat.add(db::TableDef(QStringLiteral("CHINATBL"),
        {{"LOCATION", 'C', 8},
         {"BENEFIT_CODE", 'C', 8},
         {"DESCRIPPTION", 'C', 40},
         {"STPERIOD", 'C', 6},
         {"ENDPERIOD", 'C', 6},
         {"CEILING", '$'},
         {"MIN_CEILING", '$'},
         {"DEDUCTION_CODE", 'C', 8},
         {"EE_PERCENT", '$'},
         {"ER_PERCENT", '$'},
         {"ER_PERCENT_2", '$'},
         {"NON_RES_EEPERCENT", '$'},
         {"FIXED_AMT", '$'},
         {"FIXED_ER_AMT", '$'},
         {"NON_RES_ER", '$'},
         {"NON_RES_EE", '$'},
         {"FREQ", 'I'}},
        {db::IndexDef("PRIMARY", "LOCATION;STPERIOD;BENEFIT_CODE")}));

    // Each user's ticks of the claim codes for the claim report: a code
    // without a row of the user takes the company's tick (CODE SELECTED).
    cat.add(db::TableDef(QStringLiteral("MEDRPTSEL"),
        {{"USERID", 'C', 8},
         {"CODE", 'C', 20},
         {"SELECTED", 'C', 1}},
        {db::IndexDef("PRIMARY", "USERID;CODE", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // The help list of the formula set-up: three columns of a number and
    // what it stands for.
    cat.add(db::TableDef(QStringLiteral("FORMULA1"),
        {{"NO1", 'C', 4},
         {"DESC1", 'C', 40},
         {"NO2", 'C', 4},
         {"DESC2", 'C', 40},
         {"NO3", 'C', 4},
         {"DESC3", 'C', 40}},
        {}));
}

void registerProgramTables()
{
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payrules::registerTables();
    leave::registerTables();
    claims::registerTables();
    payengine::registerTables();
    statutory::registerTables();
    shell::registerTables();
    newyear::registerTables();
    payrun::registerTables();
    bankfile::registerTables();
    bankfile::registerBankRunTables();
    bankfile::registerBankNoticeTables();
    cpf::registerTables();
    payslip::registerPayslipTables();
    reports::registerTables();
    dbupgrade::registerTables();
    registerTables();
}

} // namespace velto::module
