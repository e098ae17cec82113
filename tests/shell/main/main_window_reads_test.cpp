// What the main window reads from the company without showing anything:
// the session modes of the `CUSTOM` rows, the rows of the company, section
// and CPF account selection lists, and the codes of a category that the
// code listing's range boxes offer.
#include "main_fixture.h"

#include "shell/customer_variants.h"
#include "shell/main/code_listing.h"
#include "shell/main/forms/menu_session.h"
#include "shell/logon/forms/period_session.h"

using namespace velto;

namespace {

class MainWindowReadsDb : public test::MainDbTest {
protected:
    void custom(const char* module, const char* parameter, const char* value)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES (:M, :P, :V)"),
                       {{QStringLiteral("M"), QLatin1String(module)},
                        {QStringLiteral("P"), QLatin1String(parameter)},
                        {QStringLiteral("V"), QLatin1String(value)}});
    }
    void paypara2(const char* type, const char* code, const char* company, const char* cpf = "", const char* account = "")
    {
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO PAYPARA2 (TYPE, CODE, COMPANY, CFUND_NO, CBANK_ACCOUNT_NO) "
                                      "VALUES (:T, :C, :N, :F, :A)"),
                       {{QStringLiteral("T"), QLatin1String(type)},
                        {QStringLiteral("C"), QLatin1String(code)},
                        {QStringLiteral("N"), QLatin1String(company)},
                        {QStringLiteral("F"), QLatin1String(cpf)},
                        {QStringLiteral("A"), QLatin1String(account)}});
    }
    static QStringList codesOf(const std::vector<shell::SelectionRow>& rows)
    {
        QStringList out;
        for (const shell::SelectionRow& r : rows)
            out << r.code;
        return out;
    }
};

} // namespace

TEST_P(MainWindowReadsDb, CompanyModesComeFromTheCustomRows)
{
    common::Session& s = session();
    s.VersionId = QStringLiteral("STD");
    s.MultiCompanyMode = false;
    shell::ApplyCompanyModes(db(), s);
    EXPECT_EQ(s.VersionId, QStringLiteral("STD"));
    EXPECT_FALSE(s.MultiCompanyMode);

    // A value other than the one that sets the mode leaves it.
    custom("VERSIONID", "VERSIONID", "CHINESE");
    custom("CO_VERSION", "CO_VERSION", "YES");
    shell::ApplyCompanyModes(db(), s);
    EXPECT_EQ(s.VersionId, QStringLiteral("STD"));
    EXPECT_FALSE(s.MultiCompanyMode);

    db::Query::run(db(), QStringLiteral("DELETE FROM CUSTOM"));
    custom("VERSIONID", "VERSIONID", "CHINA");
    custom("CO_VERSION", "CO_VERSION", "CO_VERSION");
    shell::ApplyCompanyModes(db(), s);
    EXPECT_EQ(s.VersionId, QStringLiteral("CHINA"));
    EXPECT_TRUE(s.MultiCompanyMode);
}

TEST_P(MainWindowReadsDb, SelectionListsListTheRowsOfTheirType)
{
    paypara2("COM", "C20", "Second Co");
    paypara2("COM", "C10", "First Co");
    paypara2("SEC", "S10", "Section", "", "");
    paypara2("CPF", "P10", "Payer", "201234567A-PTE-01", "001-234567-8");

    const shell::Variants v = shell::Variants::of(session().customer);
    const std::vector<shell::SelectionRow> companies = shell::SelectionRows(db(), shell::SelectionKind::Company, v);
    EXPECT_EQ(codesOf(companies), (QStringList{"C10", "C20"}));
    EXPECT_EQ(companies[0].company, QStringLiteral("First Co"));
    EXPECT_EQ(codesOf(shell::SelectionRows(db(), shell::SelectionKind::Section, v)), QStringList{"S10"});
    EXPECT_EQ(codesOf(shell::SelectionRows(db(), shell::SelectionKind::CpfAccount, v)), QStringList{"S10"});

    // With the CPF account setting the account list is the CPF rows.
    custom("PAYROLL", "CPFACC", "Y");
    const std::vector<shell::SelectionRow> accounts = shell::SelectionRows(db(), shell::SelectionKind::CpfAccount, v);
    ASSERT_EQ(codesOf(accounts), QStringList{"P10"});
    EXPECT_EQ(accounts[0].cfundNo, QStringLiteral("201234567A-PTE-01"));
    EXPECT_EQ(accounts[0].bankAccountNo, QStringLiteral("001-234567-8"));
    EXPECT_EQ(codesOf(shell::SelectionRows(db(), shell::SelectionKind::Company, v)), (QStringList{"C10", "C20"}));
}

TEST_P(MainWindowReadsDb, EmployeeCountByYearUserFiltersAndStopIndicator)
{
    using Emp = test::UsersDbTest::Emp;
    Emp lastDayHire{QStringLiteral("E1"), QStringLiteral("Ann")};
    lastDayHire.hired = QDate(2024, 12, 31);
    Emp nextYearHire{QStringLiteral("E2"), QStringLiteral("Bob")};
    nextYearHire.hired = QDate(2025, 1, 1);
    Emp paidOffFirstDay{QStringLiteral("E3"), QStringLiteral("Cy")};
    paidOffFirstDay.lastPay = QDate(2024, 1, 1);
    paidOffFirstDay.company = QStringLiteral("C2");
    Emp paidOffLastYear{QStringLiteral("E4"), QStringLiteral("Di")};
    paidOffLastYear.lastPay = QDate(2023, 12, 31);
    Emp stopped{QStringLiteral("E5"), QStringLiteral("Ed")};
    Emp otherUsers{QStringLiteral("E6"), QStringLiteral("Flo")};
    for (const Emp& e : {lastDayHire, nextYearHire, paidOffFirstDay, paidOffLastYear, stopped})
        addEmployee(e, {QStringLiteral("U1")});
    addEmployee(otherUsers, {QStringLiteral("U2")});
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET STOP_IND = 'E' WHERE EMP_NO = 'E5'"));

    common::UserContext user;
    user.userId = QStringLiteral("U1");
    common::PeriodContext period;
    period.editPeriod = QStringLiteral("202412");
    const auto equals = [](const char* column, const char* value) {
        common::SqlFilter f;
        f.sql = QStringLiteral(" and ") + QLatin1String(column) + QStringLiteral(" = ");
        f.sql += f.addParam(QLatin1String(value));
        return f;
    };
    common::FilterContext filters;
    filters.queryProfileFilter = equals("EMPSERV.COMPANY", "C1");
    const auto count = [&](bool withUserFilters) {
        return shell::CountEmployees(db(), user, period, filters, withUserFilters);
    };

    // E1, E3 and E5 fall in 2024; the filters are left out unless asked.
    EXPECT_EQ(count(false), 3);
    EXPECT_EQ(count(true), 2);   // the profile leaves out E3 of company C2
    // Both filters hold their own first parameter: each keeps its value.
    filters.employeeFilter = equals("EMPLOYEE.EMP_NO", "E1");
    EXPECT_EQ(count(true), 1);
    filters.employeeFilter = equals("EMPLOYEE.EMP_NO", "E3");
    EXPECT_EQ(count(true), 0);
    filters.employeeFilter.clear();

    custom("PAYROLL", "STOP_IND", "Y");
    EXPECT_EQ(count(false), 2);
    EXPECT_EQ(count(true), 1);
    period.editPeriod = QStringLiteral("202501");
    EXPECT_EQ(count(false), 2);   // E1 and E2; E3 and E4 were paid off
}

TEST_P(MainWindowReadsDb, FamilyItemsFollowTheFamilyRightUnderThePayrollModule)
{
    addRight(QStringLiteral("U1"), QStringLiteral("FamilyDetails1"), false, QStringLiteral("Y"), QStringLiteral("Y"));
    addRight(QStringLiteral("U2"), QStringLiteral("FamilyDetails1"), true, QStringLiteral("Y"), QStringLiteral("Y"));
    struct Case {
        const char* user;
        const char* role;
        bool payrollModule;
        bool familyEnabled;
        bool auditOn;
    };
    const Case cases[] = {
        {"U1", "", true, false, false},        // the row refuses
        {"U2", "", true, true, false},         // the row allows
        {"U1", "", false, true, false},        // without the module the row is not asked
        {"U1", "SUSER", true, true, false},    // unrestricted: the row is not read
        {"MASTER", "", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.role + (c.payrollModule ? " payroll" : ""));
        shell::MenuModel m = shell::BuildMainMenuModel();
        // Designed enabled: a refusing row is the only thing that disables.
        m.enableItem(QStringLiteral("Family Record"), true);
        m.enableItem(QStringLiteral("Family Report"), true);
        common::UserContext user;
        user.userId = QLatin1String(c.user);
        user.userRole = QLatin1String(c.role);
        shell::RightsContext rc;
        rc.payrollModule = c.payrollModule;
        const shell::RightsOutcome out = shell::ApplyRights(m, db(), user, rc);
        EXPECT_EQ(m.itemEnabled(QStringLiteral("Family Record")), c.familyEnabled);
        EXPECT_EQ(m.itemEnabled(QStringLiteral("Family Report")), c.familyEnabled);
        EXPECT_EQ(out.auditOn, c.auditOn);
    }
}

TEST_P(MainWindowReadsDb, CategoryCodesInCodeOrder)
{
    for (const auto& [category, code, desc] : {std::tuple{"DEP", "D30", "Accounts"}, std::tuple{"DEP", "D10", "Sales"},
                                              std::tuple{"BRH", "B10", "Branch"}})
        db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, :K, :D)"),
                       {{QStringLiteral("C"), QLatin1String(category)},
                        {QStringLiteral("K"), QLatin1String(code)},
                        {QStringLiteral("D"), QLatin1String(desc)}});
    const QList<shell::CategoryCode> codes = shell::CategoryCodes(db(), QStringLiteral("DEP"));
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0].code + QLatin1Char('/') + codes[0].description, QStringLiteral("D10/Sales"));
    EXPECT_EQ(codes[1].code + QLatin1Char('/') + codes[1].description, QStringLiteral("D30/Accounts"));
    EXPECT_TRUE(shell::CategoryCodes(db(), QStringLiteral("NONE")).isEmpty());
}

VELTO_DB_TEST_SUITE(MainWindowReadsDb);
