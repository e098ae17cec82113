#pragma once
// The March 2026 CPF return of five employees: two in part A (accounts
// 1000001 and 2000002), a leaver in part B (100), a new employee who also
// left in the month in part C (50) and a foreign worker without CPF wages;
// community fund items, SDF and FWL.

#include "cpfret_fixture.h"

#include "shell/main/forms/cpf_return_session.h"

namespace cpfret_test {

class CpfReturnDbTest : public CpfRetDbTest {
protected:
    void SetUp() override
    {
        CpfRetDbTest::SetUp();
        session.setPeriod(qs("202603"));
        company->setCompanyParameter(qs("COMPANY"), qs("ACME PTE LTD"));
        company->setCompanyParameter(qs("CTEL_NO"), qs("61234567"));
        company->setCompanyParameter(qs("CFUND_NO"), qs("199912345K-PTE-01"));
        velto::db::Query::run(db(), qs("INSERT INTO FW_LEVY (YEAR, CLASS, CATEGORY, PERIOD_PART) VALUES "
                                "('2026', 'FWL1', 'FWL', '1'), ('2026', 'CLASS1', 'CPF', '1')"));
        // code, name, account, levy, status, hired, terminated, last paid,
        // CPF wage, OW, total CPF, voluntary employer CPF, FWL, SDF
        pay("RA1", "ALAN", "S1000001A", "CLASS1", "E", QDate(2020, 1, 1), {}, {}, "5000", "5000", "1850", "0", "0", "12.50");
        pay("RA2", "BETH", "S2000002B", "CLASS1", "E", QDate(2021, 1, 1), {}, {}, "0", "5100", "1950", "100", "0", "12.75");
        pay("RB", "CHAD", "S0000100X", "CLASS1", "L", QDate(2019, 1, 1), QDate(2026, 3, 15), QDate(2026, 3, 31), "2000",
            "2000", "370", "0", "0", "0");
        pay("RC", "DORA", "T0000050Z", "CLASS1", "O", QDate(2026, 3, 2), QDate(2026, 3, 20), QDate(2026, 3, 31), "1000",
            "1000", "185", "0", "0", "0");
        pay("RF", "EDDY", "G1234567X", "FWL1", "E", QDate(2022, 1, 1), {}, {}, "0", "0", "0", "0", "300", "0");
        velto::db::Query::run(db(), qs("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES "
                                "('202603', 'E', 'RA1', 'CDAC', 1, -3), ('202603', 'E', 'RA2', 'MOSQ', 1, -5), "
                                "('202603', 'E', 'RB', 'SINDA', 1, -2), ('202603', 'E', 'RC', 'COMC', 1, 0), "
                                "('202603', 'E', 'RA1', 'TRANS', 1, 100), ('202602', 'E', 'RA1', 'CDAC', 1, -9)"));
    }

    void pay(const char* code, const char* name, const char* account, const char* levy, const char* status, QDate hired,
             QDate terminated, QDate lastPaid, const char* cpfWage, const char* ow, const char* total, const char* volEr,
             const char* fwl, const char* sdf)
    {
        auto date = [](QDate d) { return d.isValid() ? velto::db::Value(d) : velto::db::Value(); };
        velto::db::Query::run(db(),
            qs("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, FUND_AC_NO, FUND_LEVY, HIRED_DATE, TERMINATION_DATE, "
               "LAST_PAYMENT_DATE) VALUES (:E, :N, :A, :F, :H, :T, :L)"),
            {{qs("E"), qs(code)}, {qs("N"), qs(name)}, {qs("A"), qs(account)}, {qs("F"), qs(levy)}, {qs("H"), hired},
             {qs("T"), date(terminated)}, {qs("L"), date(lastPaid)}});
        velto::db::Query::run(db(), qs("INSERT INTO EMPSERV (EMP_NO, USERID, EMP_STATUS) VALUES (:E, 'U1', :S)"),
                       {{qs("E"), qs(code)}, {qs("S"), qs(status)}});
        velto::db::Query::run(db(),
            qs("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, CPF_WAGE, TOTAL_CPF, VOLCPFER, VOLCPFEE, FWL, SDF) "
               "VALUES ('202603', 'E', :E, :W, :T, :V, 0, :FWL, :SDF)"),
            {{qs("E"), qs(code)}, {qs("W"), m(cpfWage)}, {qs("T"), m(total)}, {qs("V"), m(volEr)}, {qs("FWL"), m(fwl)},
             {qs("SDF"), m(sdf)}});
        ytd(code, qs("202603"), "E", ow, "0", "0", "0", "0");
    }

    velto::shell::CpfReturnDialogResult dialog(bool excludeFwl = false)
    {
        velto::shell::CpfReturnDialogResult r;
        r.sort = 0;
        r.cpfInterest = qs("-10.5");
        r.fwlInterest = qs("2");
        r.fwl = qs("50");
        r.excludeFwl = excludeFwl;
        r.outputLetter = qs("S");
        return r;
    }
};

} // namespace cpfret_test
