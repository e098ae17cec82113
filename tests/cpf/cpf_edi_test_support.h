/*
 * Sets up a 2026 company in a test database and writes its employees, pay and fund rows straight
 * into the tables, without running a payroll. Constructing CpfEdiCompany builds a PayCompany
 * first, then adds the tables still missing, the levy classes and the employer accounts. Tests
 * then describe a person in CpfEdiEmployee and one cycle's amounts in CpfEdiPay and hand them to
 * addEmployee, addPay and addFund. Nothing but employee number, period and cycle ties these rows
 * together, so the caller has to keep them the same from call to call.
 */
#pragma once
// A company with employees and pay records of March 2026 for the CPF file
// tests: rows are written directly so that every amount is the test's own.

#include "cpf/tables.h"
#include "dbupgrade/tables.h"
#include "pay_company.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <QDate>
#include <QString>

namespace velto::test {

// Number, name and account have no defaults. The levy has to be CLASS1, NONCLS or FWLCLS to find a
// row among the levy classes that CpfEdiCompany inserts. The two leaving dates stay null unless a
// test sets them.
struct CpfEdiEmployee {
    const char* no;
    const char* name;
    const char* account;
    const char* levy = "CLASS1";
    QDate hired = QDate(2020, 1, 6);
    QDate terminated = {};
    QDate lastPayment = {};
    const char* empStatus = "E";
    const char* fundClass = "";
};

// Amounts are text because m() turns them into Money, so a decimal such as 12.75 is not rounded
// through a double on its way to the table. Only mso is bound as a double.
struct CpfEdiPay {
    const char* total = "0";
    const char* employee = "0";    // employee CPF, kept negative
    const char* employer = "0";
    const char* ow = "0";
    const char* aw = "0";
    const char* fwl = "0";
    const char* sdf = "0";
    const char* volEr = "0";
    const char* volEe = "0";
    double mso = 0;
    const char* cycle = "E";
};

class CpfEdiCompany {
public:
    explicit CpfEdiCompany(db::Database& db)
        : db_(db), co_(db, 2026)
    {
        // The catalogue is asked for the tables by name just below, so their definitions have to
        // be registered first.
        cpf::registerTables();
        dbupgrade::registerTables();
        // A table that PayCompany has already made is left as it is. EMPLOYEE, P_HTRX, YTDEMPL and
        // P_DTRXAW are written by the methods below but are not in this list, so they must exist
        // by then.
        for (const char* t : {"EMPSERV", "EMPMISC", "FW_LEVY", "CPFRET", "EMPVOL"})
            if (!db.tableExists(QString::fromLatin1(t)))
                db.createTable(db::Catalogue::instance().get(QString::fromLatin1(t)));
        for (const auto& [cls, cat] : {std::pair{"CLASS1", "CIT"}, std::pair{"NONCLS", "NON"}, std::pair{"FWLCLS", "FWL"}})
            db::Query::run(db, QStringLiteral("INSERT INTO FW_LEVY (YEAR, CLASS, CATEGORY, [DESC]) VALUES ('2026', :C, :K, :C)"),
                           {{QStringLiteral("C"), QString::fromLatin1(cls)}, {QStringLiteral("K"), QString::fromLatin1(cat)}});
        co_.setCompanyParameter(QStringLiteral("COMPANY"), QStringLiteral("VELTO TRADING PTE LTD"));
        // Three different numbers, because the account taken depends on the kind of file: CFUND_NO
        // for the usual one, CSOCSO_NO for MSO and OTH_ACCT_NO2 for VOL.
        co_.setCompanyParameter(QStringLiteral("CFUND_NO"), QStringLiteral("200012345MAB001"));
        co_.setCompanyParameter(QStringLiteral("CSOCSO_NO"), QStringLiteral("200012345MSO001"));
        co_.setCompanyParameter(QStringLiteral("OTH_ACCT_NO2"), QStringLiteral("1234567X"));
    }

    PayCompany& company() { return co_; }

    void addEmployee(const CpfEdiEmployee& e)
    {
        db::Query::run(db_, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, FUND_AC_NO, FUND_LEVY, FUND_CLASS, PAY_GROUP, "
                                           "PAY_TYPE, HIRED_DATE, TERMINATION_DATE, LAST_PAYMENT_DATE) "
                                           "VALUES (:E, :N, :A, :L, :F, 'MTH', 'S', :H, :T, :P)"),
                       {{QStringLiteral("E"), QString::fromLatin1(e.no)}, {QStringLiteral("N"), QString::fromLatin1(e.name)},
                        {QStringLiteral("A"), QString::fromLatin1(e.account)}, {QStringLiteral("L"), QString::fromLatin1(e.levy)},
                        {QStringLiteral("F"), QString::fromLatin1(e.fundClass)}, {QStringLiteral("H"), e.hired},
                        {QStringLiteral("T"), e.terminated}, {QStringLiteral("P"), e.lastPayment}});
        db::Query::run(db_, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, EMP_STATUS) VALUES (:E, 'MASTER', :S)"),
                       {{QStringLiteral("E"), QString::fromLatin1(e.no)}, {QStringLiteral("S"), QString::fromLatin1(e.empStatus)}});
    }

    void addPay(const char* emp, const CpfEdiPay& p, const char* period = "202603")
    {
        db::Query::run(db_, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, TOTAL_CPF, CPFEMPEE, CPFEMPER, FWL, SDF, "
                                           "VOLCPFER, VOLCPFEE, ANLV_BAL) VALUES (:P, :C, :E, :T, :EE, :ER, :F, :S, :VR, :VE, :M)"),
                       {{QStringLiteral("P"), QString::fromLatin1(period)}, {QStringLiteral("C"), QString::fromLatin1(p.cycle)},
                        {QStringLiteral("E"), QString::fromLatin1(emp)}, {QStringLiteral("T"), m(p.total)},
                        {QStringLiteral("EE"), m(p.employee)}, {QStringLiteral("ER"), m(p.employer)},
                        {QStringLiteral("F"), m(p.fwl)}, {QStringLiteral("S"), m(p.sdf)}, {QStringLiteral("VR"), m(p.volEr)},
                        {QStringLiteral("VE"), m(p.volEe)}, {QStringLiteral("M"), p.mso}});
        // The employee and employer amounts repeat those of the P_HTRX row, under the same period
        // and cycle, so the two tables tally. The wages are stored only here.
        db::Query::run(db_, QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, EMPLOYEECPF, EMPLOYERCPF) "
                                           "VALUES (:E, :P, :C, :OW, :AW, :EE, :ER)"),
                       {{QStringLiteral("P"), QString::fromLatin1(period)}, {QStringLiteral("C"), QString::fromLatin1(p.cycle)},
                        {QStringLiteral("E"), QString::fromLatin1(emp)}, {QStringLiteral("OW"), m(p.ow)},
                        {QStringLiteral("AW"), m(p.aw)}, {QStringLiteral("EE"), m(p.employee)}, {QStringLiteral("ER"), m(p.employer)}});
    }

    void addFund(const char* emp, const char* code, const char* amount, const char* cycle = "E")
    {
        // The period is fixed at March 2026, unlike in addPay. The amount keeps the sign it is
        // given, and deductions are negative.
        db::Query::run(db_, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                           "VALUES ('202603', :C, :E, :K, 1, :A)"),
                       {{QStringLiteral("C"), QString::fromLatin1(cycle)}, {QStringLiteral("E"), QString::fromLatin1(emp)},
                        {QStringLiteral("K"), QString::fromLatin1(code)}, {QStringLiteral("A"), m(amount)}});
    }

private:
    db::Database& db_;
    PayCompany co_;
};

} // namespace velto::test
