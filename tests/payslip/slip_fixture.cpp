#include "slip_fixture.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "claims/tables.h"
#include "leave/tables.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "payslip/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "setup/tables.h"
#include "shell/company/tables.h"

namespace velto::test {

void SlipDbTest::SetUp()
{
    DbTest::SetUp();
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    leave::registerTables();
    claims::registerTables();
    payengine::registerTables();
    newyear::registerTables();
    shell::registerTables();
    payslip::registerPayslipTables();
    for (const char* t : {"CUSTOM", "PAYPARA", "PAYPARA1", "EMPLOYEE", "EMPSERV", "EMPMISC", "EMP_ALW", "ALLOWNCE",
                          "PPARA_OT", "PPARA_SF", "PPARA_RD", "PPARA_PR", "P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF",
                          "P_DTRXRD", "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "P_DTRXLV", "P_HIST1", "P_HIST4", "PAYSLIP",
                          "MEDICAL", "TPAYSLIP", "PGRP_TRX", "PASSSAVE", "EMAIL_PASS", "INTPASS", "PASSTBL", "CODE", "CPFNEW2"})
        if (db::Catalogue::instance().find(QString::fromLatin1(t)) && !db().tableExists(QString::fromLatin1(t)))
            db().createTable(db::Catalogue::instance().get(QString::fromLatin1(t)));
    run(QStringLiteral("INSERT INTO PAYPARA (CHAR1, NUMERIC2, BOOLEAN4, BOOLEAN5, BASIC, TOTAL_NPL, TOTAL_OT, "
                       "TOTAL_SHIFT, TOTAL_RESTDAY, NETT_WAGE, GROSS_WAGE, CPF_WAGE, CPF_FWL, VALID_CHARS) VALUES ('4', 1, :T, :F, "
                       "'BASIC PAY', 'TOTAL NPL', 'TOTAL OT', 'TOTAL SHIFT', 'TOTAL REST', 'NETT', 'GROSS', 'CPF WAGE', "
                       "'CPF+FWL', '#$%&*')"),
        {{QStringLiteral("T"), true}, {QStringLiteral("F"), false}});
}

payslip::PayslipContext SlipDbTest::context() const
{
    payslip::PayslipContext c;
    c.db = db_.get();
    c.user.userId = user;
    c.period.editPeriod = period;
    c.period.editCycle = QStringLiteral("E");
    c.period.periodYear = period.left(4);
    c.period.periodMonth = period.mid(4).toInt();
    c.customer = customer;
    c.dorvekPayslip = dorvek;
    return c;
}

void SlipDbTest::run(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params)
{
    db::Query::run(db(), sql, params);
}

void SlipDbTest::addEmployee(const QString& code, const QString& name, const QString& payType, const QString& department)
{
    run(QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_TYPE, DEPARTMENT_CODE, NEW_IC, DOB, EMAIL_AC_NO) "
                       "VALUES (:E, :N, :T, :D, :IC, :DOB, :M)"),
        {{QStringLiteral("E"), code}, {QStringLiteral("N"), name}, {QStringLiteral("T"), payType},
         {QStringLiteral("D"), department}, {QStringLiteral("IC"), QStringLiteral("S1234567D")},
         {QStringLiteral("DOB"), QDate(1990, 3, 5)}, {QStringLiteral("M"), code.toLower() + QStringLiteral("@example.test")}});
    run(QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, DEPARTMENT) VALUES (:E, :U, :D)"),
        {{QStringLiteral("E"), code}, {QStringLiteral("U"), user}, {QStringLiteral("D"), department}});
}

void SlipDbTest::addPayRecord(const QString& code, const QString& cycle, Money basic, Money cpfEmpee,
                              std::initializer_list<std::pair<QString, db::Value>> more)
{
    run(QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, CPFEMPEE, TOTAL_CPF, PAYDAY, NETT_WAGE) "
                       "VALUES (:P, :C, :E, :B, :CPF, :T, 22, :N)"),
        {{QStringLiteral("P"), period}, {QStringLiteral("C"), cycle}, {QStringLiteral("E"), code},
         {QStringLiteral("B"), basic}, {QStringLiteral("CPF"), cpfEmpee}, {QStringLiteral("T"), cpfEmpee},
         {QStringLiteral("N"), basic - cpfEmpee}});
    for (const auto& [column, value] : more)
        db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET %1 = :V WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E")
                                 .arg(column),
                       {{QStringLiteral("V"), value}, {QStringLiteral("P"), period}, {QStringLiteral("C"), cycle},
                        {QStringLiteral("E"), code}});
}

void SlipDbTest::addItem(const QString& code, const QString& cycle, const QString& item, Money amount, int no,
                         Money rate, Money frequency)
{
    run(QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT, RATE, FREQUENCY) "
                       "VALUES (:P, :C, :E, :A, :N, :M, :R, :F)"),
        {{QStringLiteral("P"), period}, {QStringLiteral("C"), cycle}, {QStringLiteral("E"), code},
         {QStringLiteral("A"), item}, {QStringLiteral("N"), no}, {QStringLiteral("M"), amount},
         {QStringLiteral("R"), rate}, {QStringLiteral("F"), frequency}});
}

void SlipDbTest::addAllowanceCode(const QString& code, const QString& desc, const QString& isFund,
                                  const QString& groupCode, const QString& isAbsent)
{
    run(QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, GROUPCODE, IS_ABSENT) "
                       "VALUES (:Y, :A, :D, :F, :G, :X)"),
        {{QStringLiteral("Y"), period.left(4)}, {QStringLiteral("A"), code}, {QStringLiteral("D"), desc},
         {QStringLiteral("F"), isFund}, {QStringLiteral("G"), groupCode}, {QStringLiteral("X"), isAbsent}});
}

void SlipDbTest::setPayPara(const QString& column, const db::Value& value)
{
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET %1 = :V").arg(column), {{QStringLiteral("V"), value}});
}

QStringList SlipDbTest::lines(const QString& emp, const QString& forUser)
{
    db::Query q(db(), QStringLiteral("SELECT * FROM PAYSLIP WHERE USERID = :U AND EMP_NO = :E ORDER BY PRTLINE, ID"));
    q.bind(QStringLiteral("U"), forUser).bind(QStringLiteral("E"), emp);
    QStringList out;
    const auto amount = [&](const char* c) {
        return q.isNull(QString::fromLatin1(c)) ? QString() : q.money(QString::fromLatin1(c)).toString(2);
    };
    for (q.open(); !q.eof(); q.next())
        out << QStringList{q.text(QStringLiteral("PRTLINE")), q.text(QStringLiteral("DESC1")), amount("AMT1"),
                           q.text(QStringLiteral("DESC2")), amount("AMT2"), q.text(QStringLiteral("TYPE2"))}
                   .join(QLatin1Char('|'));
    return out;
}

} // namespace velto::test
