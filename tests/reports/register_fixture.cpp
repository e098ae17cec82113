#include "register_fixture.h"

#include "bankfile/tables.h"
#include "bankfile/tables_run.h"
#include "claims/tables.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/money.h"
#include "reports/tables.h"
#include "setup/tables.h"

namespace velto::test {


void RegisterDbTest::SetUp()
{
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payengine::registerTables();
    leave::registerTables();
    claims::registerTables();
    bankfile::registerBankRunTables();
    bankfile::registerTables();
    reports::registerTables();
    DbTest::SetUp();
    createTables({"TRNNO", "PAYPARA1", "PAYPARA", "CODE", "CUSTOM", "ALLOWNCE", "PPARA_OT", "PPARA_SF", "PPARA_RD",
                  "PAY_BANK", "PGRP_TRX", "EMPLOYEE", "EMPSERV", "EMPMISC", "EMP_BNK", "OTH_EMP_BNK", "P_HTRX",
                  "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "P_DTRXRD", "YTDEMPL",
                  "BANKTRX", "MEDICAL", "P_HIST2", "P_HIST2A", "P_HIST3", "P_HIST4", "PHTRXCST"});
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 ([YEAR], COMPANY) VALUES ('2020', 'VELTO DEMO PTE LTD')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) "
                                        "VALUES ('MTH', 2020, '202003', :S, :E)"),
                   {{"S", QDate(2020, 3, 1)}, {"E", QDate(2020, 3, 31)}});
    for (const auto& [code, desc] : {std::pair{"D1", "FINANCE"}, std::pair{"D2", "OPERATIONS"}})
        db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', :C, :D)"),
                       {{"C", QString::fromLatin1(code)}, {"D", QString::fromLatin1(desc)}});
}

void RegisterDbTest::addEmployee(const QString& emp, const QString& name, const QString& dept, const QString& bankId,
                                 const QString& bankAc, QDate hired, QDate terminated, const QString& hideWage,
                                 const QString& category)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_TYPE, PAY_GROUP, BANK_ID, BANK_AC_NO, "
                                        "HIRED_DATE, TERMINATION_DATE, HIDE_WAGE, DEPARTMENT_CODE) "
                                        "VALUES (:E, :N, 'S', 'MTH', :B, :A, :H, :T, :W, :D)"),
                   {{"E", emp}, {"N", name}, {"B", bankId}, {"A", bankAc}, {"H", hired}, {"T", terminated}, {"W", hideWage},
                    {"D", dept}});
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, EMP_STATUS, DEPARTMENT, CATEGORY, COST_CENTRE, "
                                        "NEW_SALARY) VALUES (:E, 'ADMIN', 'E', :D, :C, :D, 1000)"),
                   {{"E", emp}, {"D", dept}, {"C", category}});
    db::Query::run(db(), QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, BANK_CODE, PERCENT, "
                                        "AMOUNT, CYCLE) VALUES (:E, :B, '081', :A, :E, 0, 0, '')"),
                   {{"E", emp}, {"B", bankId}, {"A", bankAc}});
}

void RegisterDbTest::addPay(const RegisterPay& p, const QString& period)
{
    const Money gross = mm(p.basic) + mm(p.allowance) + mm(p.ot) - mm(p.npl);
    db::Query::run(db(), QStringLiteral(
        "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, TOTAL_ALLOWANCE, TOTAL_DEDUCTION, CPFEMPEE, CPFEMPER, SDF, FWL, "
        "GROSS_WAGE, NETT_WAGE, CASHAMT, CHEQAMT, BANKAMT, OTAMT, TOTAL_NPL, CPF_WAGE, DAILY_RATE) VALUES (:P, :Y, :E, :B, "
        ":AL, :DE, :EE, :ER, :S, :F, :G, :N, :CA, :CH, :BA, :OT, :NPL, :CW, 100)"),
        {{"P", period}, {"Y", p.cycle}, {"E", p.emp}, {"B", mm(p.basic)}, {"AL", mm(p.allowance)}, {"DE", mm(p.deduction)},
         {"EE", mm(p.cpfEe)}, {"ER", mm(p.cpfEr)}, {"S", mm(p.sdf)}, {"F", mm(p.fwl)}, {"G", gross}, {"N", mm(p.nett)},
         {"CA", mm(p.cash)}, {"CH", mm(p.cheque)}, {"BA", mm(p.bank)}, {"OT", mm(p.ot)}, {"NPL", mm(p.npl)},
         {"CW", mm(p.cpfWage)}});
}

void RegisterDbTest::addItem(const QString& emp, const QString& code, const char* amount, const QString& period,
                             const QString& cycle)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT, RATE, FREQUENCY) "
                                        "VALUES (:P, :Y, :E, :C, 1, :A, 0, 0)"),
                   {{"P", period}, {"Y", cycle}, {"E", emp}, {"C", code}, {"A", mm(amount)}});
}

void RegisterDbTest::addAllowanceCode(const QString& code, const QString& desc, const QString& isFund, const QString& isAbsent)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_ABSENT) "
                                        "VALUES ('2020', :C, :D, :F, :A)"),
                   {{"C", code}, {"D", desc}, {"F", isFund}, {"A", isAbsent}});
}

void RegisterDbTest::setCostCentre(const QString& emp, const QString& costCentre)
{
    db::Query::run(db(), QStringLiteral("UPDATE EMPSERV SET COST_CENTRE = :C WHERE EMP_NO = :E"),
                   {{"C", costCentre}, {"E", emp}});
}

void RegisterDbTest::setCustom(const QString& module, const QString& parameter, const QString& value)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES (:M, :P, :V)"),
                   {{"M", module}, {"P", parameter}, {"V", value}});
}

void RegisterDbTest::addMonth()
{
    addAllowanceCode(QStringLiteral("TRANS"), QStringLiteral("Transport"));
    addAllowanceCode(QStringLiteral("BONUS"), QStringLiteral("Bonus"), QStringLiteral("N"));
    addAllowanceCode(QStringLiteral("MEAL"), QStringLiteral("Meal"));
    addAllowanceCode(QStringLiteral("UNION"), QStringLiteral("Union Fee"), QStringLiteral("N"));
    addEmployee(QStringLiteral("E001"), QStringLiteral("ALICE TAN"), QStringLiteral("D1"), QStringLiteral("7171"),
                QStringLiteral("0811234567"));
    addEmployee(QStringLiteral("E002"), QStringLiteral("BOB LIM"), QStringLiteral("D1"), QStringLiteral("7339"),
                QStringLiteral("0929876543"), QDate(2020, 3, 10));
    addEmployee(QStringLiteral("E003"), QStringLiteral("CAROL ONG"), QStringLiteral("D2"), QStringLiteral("CASH"), QString(),
                QDate(2018, 6, 1), QDate(2020, 3, 5));
    addEmployee(QStringLiteral("E004"), QStringLiteral("DAVID NG"), QStringLiteral("D2"), QStringLiteral("CHEQ"), QString());
    addEmployee(QStringLiteral("E005"), QStringLiteral("ERIC HIDDEN"), QStringLiteral("D1"), QStringLiteral("7171"),
                QStringLiteral("0815550000"), QDate(2015, 1, 5), QDate(), QStringLiteral("T"));
    RegisterPay a;
    a.emp = QStringLiteral("E001");
    a.basic = "3000.00"; a.allowance = "300.00"; a.deduction = "10.00"; a.cpfEe = "640.00"; a.cpfEr = "527.00";
    a.sdf = "100.00"; a.nett = "2650.00"; a.bank = "2650.00"; a.cpfWage = "3300.00";
    addPay(a);
    addItem(QStringLiteral("E001"), QStringLiteral("TRANS"), "200.00");
    addItem(QStringLiteral("E001"), QStringLiteral("BONUS"), "100.00");
    addItem(QStringLiteral("E001"), QStringLiteral("UNION"), "-10.00");
    RegisterPay b;
    b.emp = QStringLiteral("E002");
    b.basic = "1500.50"; b.cpfEe = "300.10"; b.cpfEr = "255.09"; b.sdf = "11.25"; b.nett = "1200.40"; b.bank = "1200.40";
    b.cpfWage = "1500.50";
    addPay(b);
    RegisterPay c;
    c.emp = QStringLiteral("E003");
    c.basic = "500.00"; c.allowance = "50.00"; c.sdf = "12.50"; c.nett = "550.00"; c.cash = "550.00";
    addPay(c);
    addItem(QStringLiteral("E003"), QStringLiteral("MEAL"), "50.00");
    RegisterPay d;
    d.emp = QStringLiteral("E004");
    d.basic = "250.00"; d.nett = "250.00"; d.cash = "-50.00"; d.cheque = "300.00";
    addPay(d);
    RegisterPay e;
    e.emp = QStringLiteral("E005");
    e.basic = "9999.99"; e.nett = "9999.99"; e.bank = "9999.99"; e.sdf = "25.00";
    addPay(e);
}

reports::RegisterSelection RegisterDbTest::selection(const QString& key)
{
    reports::RegisterSelection s;
    s.reportKey = key;
    s.userId = QStringLiteral("ADMIN");
    s.companyName = QStringLiteral("VELTO DEMO PTE LTD");
    s.loginPeriod = QStringLiteral("202003");
    s.periodFrom = s.periodTo = QStringLiteral("202003");
    s.cycleCodes = {QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E")};
    s.cycleIndex = 1;
    s.cycleItem = QStringLiteral("End Month");
    s.cycleCaption = QStringLiteral("Month : End Month");
    s.empFrom = QStringLiteral("E001");
    s.empTo = QStringLiteral("E999");
    s.deptFrom = QStringLiteral("D1");
    s.deptTo = QStringLiteral("D9");
    s.costFrom = QStringLiteral("D1");
    s.costTo = QStringLiteral("D9");
    s.byDepartment = !key.contains(QLatin1String("Cost"));
    s.employeeConditions = common::SqlFilter::constant(QStringLiteral("and (EMPLOYEE.HIDE_WAGE <> 'T' ) "));
    s.sortByName = false;
    return s;
}

} // namespace velto::test
