#pragma once
// A 2026 company with the CPF rate rows of the year, the user "U1" and
// helpers that write employees and their year-to-date CPF records directly,
// for the CPF return, ceiling and variance tests.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "common/session/session.h"
#include "dbupgrade/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <memory>

namespace cpfret_test {

using velto::Money;
using velto::test::m;

inline QString qs(const char* s) { return QString::fromLatin1(s); }

class CpfRetDbTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        company = std::make_unique<velto::test::PayCompany>(db(), 2026);
        velto::dbupgrade::registerTables();
        for (const char* t : {"EMPSERV", "CPFMAX", "WK_YTDEMPL", "FW_LEVY", "CPFTRX"})
            if (!db().tableExists(qs(t)))
                db().createTable(velto::db::Catalogue::instance().get(qs(t)));
        // Voluntary rates per employee and period; declared with the CPF
        // file tables, made here when the catalogue does not hold it.
        if (!db().tableExists(qs("EMPVOL"))) {
            if (velto::db::Catalogue::instance().find(qs("EMPVOL")))
                db().createTable(velto::db::Catalogue::instance().get(qs("EMPVOL")));
            else
                db().execScript(qs("CREATE TABLE EMPVOL (EMP_NO VARCHAR(12), PERIOD VARCHAR(6), EE_VOL NUMERIC(19,4), "
                                   "ER_VOL NUMERIC(19,4))"));
        }
        session.Db = &db();
        session.UserId = qs("U1");
        session.setPeriod(qs("202612"));
    }

    struct Emp {
        const char* code;
        const char* name = "NAME";
        QDate dob = QDate(1996, 6, 15);       // 30 in 2026
        const char* fundLevy = "CLASS1";
        const char* account = "";
        QDate terminated = {};
        QDate lastPayment = {};
        QDate prApproved = {};
        const char* newSalary = "0";
    };

    void employee(const Emp& e, const char* user = "U1")
    {
        velto::db::Query::run(db(),
            qs("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, DOB, FUND_LEVY, FUND_AC_NO, TERMINATION_DATE, LAST_PAYMENT_DATE, "
               "PR_APPROVE_DATE, HIRED_DATE) VALUES (:E, :N, :D, :F, :A, :T, :L, :P, :H)"),
            {{qs("E"), qs(e.code)}, {qs("N"), qs(e.name)}, {qs("D"), e.dob}, {qs("F"), qs(e.fundLevy)},
             {qs("A"), qs(e.account)}, {qs("T"), e.terminated.isValid() ? velto::db::Value(e.terminated) : velto::db::Value()},
             {qs("L"), e.lastPayment.isValid() ? velto::db::Value(e.lastPayment) : velto::db::Value()},
             {qs("P"), e.prApproved.isValid() ? velto::db::Value(e.prApproved) : velto::db::Value()},
             {qs("H"), QDate(2020, 1, 1)}});
        if (user)
            velto::db::Query::run(db(), qs("INSERT INTO EMPSERV (EMP_NO, USERID, NEW_SALARY) VALUES (:E, :U, :S)"),
                                  {{qs("E"), qs(e.code)}, {qs("U"), qs(user)}, {qs("S"), m(e.newSalary)}});
    }

    // One YTDEMPL record (employee CPF given positive, stored negative).
    void ytd(const char* emp, const QString& period, const char* cycle, const char* ow, const char* aw, const char* paid,
             const char* ee, const char* er, const char* adj = "0")
    {
        velto::db::Query::run(db(),
            qs("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, EMPLOYEECPF, "
               "EMPLOYERCPF, ADJCPFWAGE) VALUES (:E, :P, :C, :OW, :AW, :PAID, :EE, :ER, :ADJ)"),
            {{qs("E"), qs(emp)}, {qs("P"), period}, {qs("C"), qs(cycle)}, {qs("OW"), m(ow)}, {qs("AW"), m(aw)},
             {qs("PAID"), m(paid)}, {qs("EE"), -m(ee)}, {qs("ER"), m(er)}, {qs("ADJ"), m(adj)}});
    }

    static QString period(int month) { return qs("2026") + QString::number(month).rightJustified(2, QLatin1Char('0')); }

    std::unique_ptr<velto::test::PayCompany> company;
    velto::common::Session session;
};

} // namespace cpfret_test
