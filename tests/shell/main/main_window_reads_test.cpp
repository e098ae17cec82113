// What the main window reads from the company without showing anything:
// the session modes of the `CUSTOM` rows, the rows of the company, section
// and CPF account selection lists, and the codes of a category that the
// code listing's range boxes offer.
#include "main_fixture.h"

#include "shell/main/code_listing.h"
#include "shell/main/forms/menu_rules.h"
#include "shell/logon/forms/period_selection.h"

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

    common::Session& s = session();
    const std::vector<shell::SelectionRow> companies = shell::SelectionRows(db(), shell::SelectionKind::Company, s);
    EXPECT_EQ(codesOf(companies), (QStringList{"C10", "C20"}));
    EXPECT_EQ(companies[0].company, QStringLiteral("First Co"));
    EXPECT_EQ(codesOf(shell::SelectionRows(db(), shell::SelectionKind::Section, s)), QStringList{"S10"});
    EXPECT_EQ(codesOf(shell::SelectionRows(db(), shell::SelectionKind::CpfAccount, s)), QStringList{"S10"});

    // With the CPF account setting the account list is the CPF rows.
    custom("PAYROLL", "CPFACC", "Y");
    const std::vector<shell::SelectionRow> accounts = shell::SelectionRows(db(), shell::SelectionKind::CpfAccount, s);
    ASSERT_EQ(codesOf(accounts), QStringList{"P10"});
    EXPECT_EQ(accounts[0].cfundNo, QStringLiteral("201234567A-PTE-01"));
    EXPECT_EQ(accounts[0].bankAccountNo, QStringLiteral("001-234567-8"));
    EXPECT_EQ(codesOf(shell::SelectionRows(db(), shell::SelectionKind::Company, s)), (QStringList{"C10", "C20"}));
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
