/*
 * Fills a test database with parameters, employees and pay records, then runs the history
 * preparation over them, so that report tests work on rows derived from stored pay data. SetUp has
 * to run first because the other helpers use its tables and session. Employees come next, then
 * their pay and allowance rows, and after those params and prepare. A report built from the
 * prepared rows can go through laid, which pins the print time so that output can be compared.
 */
#include "history_report_fixture.h"

#include "reports/history_table.h"
#include "reports/tables.h"
#include "claims/tables.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "setup/tables.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"

namespace velto::test {

void HistoryReportTest::SetUp()
{
    DbTest::SetUp();
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    leave::registerTables();
    claims::registerTables();
    payengine::registerTables();
    reports::registerTables();
    // The tables are requested by name only, so the modules above have to register their
    // definitions before this call.
    createTables({"CUSTOM", "PAYPARA", "PAYPARA1", "PGRP_TRX", "PPARA_OT", "PPARA_SF", "PPARA_RD", "ALLOWNCE",
                  "EMPLOYEE", "EMPSERV", "EMPMISC", "EMP_PROS", "EMP_ALW", "P_HTRX", "P_DTRXAW", "P_DTRXOT",
                  "P_DTRXSF", "P_DTRXRD", "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "YTDEMPL", "LEAV_TRX", "MEDICAL",
                  "P_HIST1", "P_HIST2", "CODE", "E_IRAS"});
    run(L("INSERT INTO PAYPARA1 ([YEAR], MVC) VALUES ('2024', '0')"));
    run(L("INSERT INTO PAYPARA (TEMPLATE_FILE3) VALUES ('')"));
    run(L("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_TAX) VALUES ('2024', 'TRANS', 'Transport', 'O', 1)"));
    run(L("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_TAX) VALUES ('2024', 'MEAL', 'Meal', 'O', 1)"));
    // Matches the default user of employee(), so employees added without an explicit user belong
    // to this session's user.
    session.user.userId = L("PAY1");
    session.user.hideWage = L("N");
    session.period.companyCode = L("ACME");
    session.period.editPeriod = L("202412");
    session.period.periodYear = L("2024");
    session.companyHeading = L("ACME PTE LTD");
}

void HistoryReportTest::run(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p)
{
    db::Query::run(db(), sql, p);
}

// Writes the department to EMPLOYEE, EMPSERV and EMP_PROS alike, and in EMPSERV also as the cost
// centre, so grouping by any of these sources gives the same answer.
void HistoryReportTest::employee(const char* code, const char* name, const char* dept, const char* hideWage,
                                 const char* user)
{
    run(L("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIDE_WAGE, DEPARTMENT_CODE, OCCUPATION_CODE, FUND_LEVY,"
          " FCURR_CODE, HIRED_DATE, DOB) VALUES (:E, :N, 'MTH', :H, :D, 'CLERK', 'SC', 'SGD', '2015-01-05', '1980-02-03')"),
        {{L("E"), L(code)}, {L("N"), L(name)}, {L("H"), L(hideWage)}, {L("D"), L(dept)}});
    run(L("INSERT INTO EMPSERV (EMP_NO, USERID, DEPARTMENT, COST_CENTRE, OCCUPATION) VALUES (:E, :U, :D, :D, 'CLERK')"),
        {{L("E"), L(code)}, {L("U"), L(user)}, {L("D"), L(dept)}});
    // The career row the variance by department groups on.
    run(L("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, DEPARTMENT) VALUES (:E, '2015-01-05', :D)"),
        {{L("E"), L(code)}, {L("D"), L(dept)}});
}

void HistoryReportTest::pay(const char* emp, const char* period, const char* basic, const char* gross, const char* nett,
                            const char* cycle, const char* dept)
{
    // Without a department the pay record takes the employee's current one from EMPSERV, so
    // employee() must have been called for this code first. Passing dept puts a record under a
    // different department than the employee's own.
    QString department = dept ? L(dept) : db::Query::scalar(db(), L("SELECT DEPARTMENT FROM EMPSERV WHERE EMP_NO = :E"),
                                                            {{L("E"), L(emp)}}).asString();
    // Contributions, levies and totals are stored as zero rather than left null. The department
    // doubles as the cost centre, and a malformed amount throws while the values are being built,
    // before anything is inserted.
    run(L("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, PAYDAY, BASIC, GROSS_WAGE, NETT_WAGE, CPF_WAGE, CPFEMPEE,"
          " CPFEMPER, TOTAL_CPF, FWL, SDF, TOTAL_NPL, TOTAL_ALLOWANCE, TOTAL_DEDUCTION, DEPARTMENT, COSTCENTE, COMPANY)"
          " VALUES (:P, :C, :E, 1, :B, :G, :N, 0, 0, 0, 0, 0, 0, 0, 0, 0, :D, :D, 'CO')"),
        {{L("P"), L(period)}, {L("C"), L(cycle)}, {L("E"), L(emp)}, {L("B"), Money::parseOrThrow(L(basic))},
         {L("G"), Money::parseOrThrow(L(gross))}, {L("N"), Money::parseOrThrow(L(nett))}, {L("D"), department}});
}

void HistoryReportTest::allowance(const char* emp, const char* period, const char* code, const char* amount,
                                  const char* cycle)
{
    // NO is fixed at 1, so this helper suits one row per employee, period, cycle and code.
    run(L("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES (:P, :C, :E, :A, 1, :V)"),
        {{L("P"), L(period)}, {L("C"), L(cycle)}, {L("E"), L(emp)}, {L("A"), L(code)},
         {L("V"), Money::parseOrThrow(L(amount))}});
}

void HistoryReportTest::code(const char* category, const char* c, const char* desc)
{
    run(L("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, :K, :D)"),
        {{L("C"), L(category)}, {L("K"), L(c)}, {L("D"), L(desc)}});
}

reports::ReportParams HistoryReportTest::params(const char* key, const char* from, const char* to, int format)
{
    reports::ReportParams p;
    p.reportKey = L(key);
    // A key such as VAR-BYDEPT selects the variance family, and any key without the VAR prefix
    // falls to HISTORY.
    p.familyKey = p.reportKey.startsWith(L("VAR")) ? L("VAR-REPORT") : L("HISTORY");
    // Read from the session at the time of the call, so a test that changes the edit period must
    // do so before calling params.
    p.loginPeriod = session.period.editPeriod;
    p.periodFrom = L(from);
    p.periodTo = L(to);
    p.employees = {L("E1"), L("E9"), true};
    p.departments = {L("ADM"), L("SAL"), false};
    p.costCentres = {L("ADM"), L("SAL"), false};
    p.formatIndex = format;
    p.printBy = 0;
    p.cycle = reports::CycleChoice{4, L("Full Month"), false, false};
    p.cycleCodes = {L("F"), L("F"), L("F"), L("F")};
    p.combinedCycleCode = L("F");
    p.includeZero = false;
    p.sortByName = false;
    p.pageBreakGroup = false;
    p.printAllowanceList = false;
    p.sectionList = false;
    return p;
}

void HistoryReportTest::prepare(const reports::ReportParams& p)
{
    // With -1 the progress object does not stop the run, so the preparation goes through to its
    // end.
    ui::CountingProgress progress(-1);
    reports::PrepareHistoryTable(db(), p, session, progress);
}

report::Document HistoryReportTest::laid(const report::PreparedReport& r)
{
    // The time is set on a copy, so the caller's prepared report keeps its own print time.
    report::PreparedReport copy = r;
    copy.report.printedAt = QDateTime(QDate(2024, 12, 31), QTime(9, 30));
    return report::layout(copy);
}

} // namespace velto::test
