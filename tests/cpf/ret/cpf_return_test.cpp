// The CPF return's parts, hash totals and amounts due from the CPF-RETURN
// command's own queries, on both engines.

#include "cpfret_return_fixture.h"

#include "cpf/cpf_return.h"
#include "cpf/forms/cpf_session_contexts.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::cpf;

namespace cpfret_test {

// Keeps what the return is built from while the command's queries are open.
class ContentPrinter : public shell::CpfReturnPrinter {
public:
    // Holds references only, so the database and the session must outlive the printer.
    ContentPrinter(db::Database& db, const common::Session& s) : db_(db), s_(s) {}
    void print(const shell::CpfReturnData& d) override { content = BuildCpfReturn(db_, CpfSubmissionContextOf(s_), d); }
    // Stays at its default when the command never reaches print, and remains readable after the
    // command has finished.
    CpfReturnContent content;

private:
    db::Database& db_;
    const common::Session& s_;
};

class CpfReturnTest : public CpfReturnDbTest {
protected:
    // Each call uses a fresh printer and command, so a test can change tables or company
    // parameters first and have them take effect. The flag reaches the command through the
    // dialog's answers.
    CpfReturnContent run(shell::CpfReturnVariant v, bool excludeFwl = false)
    {
        ContentPrinter printer(db(), session);
        shell::CpfReturnCommand command(db(), shell::CpfReturnContextOf(session), printer, {});
        EXPECT_TRUE(command.run(v, [&](bool) { return dialog(excludeFwl); }));
        return printer.content;
    }

    // Returns a reference into the given content, so the caller has to keep that content in a
    // variable for as long as it uses the employee.
    static const CpfReturnEmployee& emp(const CpfReturnContent& c, const char* code)
    {
        for (const CpfReturnEmployee& e : c.employees)
            if (e.empCode == QLatin1String(code))
                return e;
        // There is no employee to refer to, so the lookup throws; the test then fails with the
        // missing code as the message.
        throw std::runtime_error(code);
    }
};

TEST_P(CpfReturnTest, PartsHashTotalsAndReconciliation)
{
    const CpfReturnContent c = run(shell::CpfReturnVariant::Ordinary);
    EXPECT_EQ(c.partA.count, 2);
    EXPECT_EQ(c.partA.hash, 3000003);
    EXPECT_EQ(c.partA.contribution.toString(2), "3700.00");
    EXPECT_EQ(c.partB.count, 1);
    EXPECT_EQ(c.partB.hash, 100);
    EXPECT_EQ(c.partB.contribution.toString(2), "370.00");
    EXPECT_EQ(c.partC.count, 1);
    EXPECT_EQ(c.partC.hash, 50);
    EXPECT_EQ(c.partC.contribution.toString(2), "185.00");
    // Brought forward is part A plus part B, 3000003 + 100, and carried forward is part A plus
    // part C, 3000003 + 50. Leavers thus drop out of the hash and new employees enter it.
    EXPECT_EQ(c.hashBroughtForward(), 3000103);
    EXPECT_EQ(c.hashCarriedForward(), 3000053);
    // Hired and gone within the month: a new employee, not a leaver.
    EXPECT_EQ(emp(c, "RC").part, CpfReturnPart::C);
    // A foreign worker without CPF wages is in no part.
    EXPECT_EQ(emp(c, "RF").part, CpfReturnPart::None);
    // The voluntary part is not ordinary CPF.
    EXPECT_EQ(emp(c, "RA2").contribution.toString(2), "1850.00");
    EXPECT_EQ(c.employerRef, "199912345K-PTE-01 (ACME PTE LTD )");
    // Two in part A and one each in B and C; the foreign worker in no part is not counted. Their
    // contributions are 3,700.00 + 370.00 + 185.00.
    EXPECT_EQ(c.employeeCount(), 4);
    EXPECT_EQ(c.totalContribution().toString(2), "4255.00");
}

TEST_P(CpfReturnTest, FundsLeviesInterestAndTotalDue)
{
    const CpfReturnContent c = run(shell::CpfReturnVariant::Ordinary);
    EXPECT_EQ(c.fund(qs("CDAC")).total.toString(2), "3.00");
    EXPECT_EQ(c.fund(qs("CDAC")).count, 1);
    EXPECT_EQ(c.fund(qs("MOSQ")).total.toString(2), "5.00");
    EXPECT_EQ(c.fund(qs("SINDA")).total.toString(2), "2.00");
    // A community chest item of nothing is counted and adds nothing.
    EXPECT_EQ(c.fund(qs("COMC")).count, 1);
    EXPECT_EQ(c.fund(qs("COMC")).total.toString(2), "0.00");
    // Asking for a fund without items gives a count of zero and no error.
    EXPECT_EQ(c.fund(qs("EUCF")).count, 0);
    EXPECT_EQ(c.fundRows.size(), 4);
    EXPECT_EQ(c.sdfTotal.toString(2), "25.25");
    // The cents are dropped for the amount due, while sdfTotal keeps them.
    EXPECT_EQ(c.sdfWholeDollars().toString(2), "25.00");
    EXPECT_EQ(c.sdfCount, 2);
    // Made up of 300.00 for the one worker and 50.00 of additional levy; the additional part does
    // not raise the count.
    EXPECT_EQ(c.fwlTotal.toString(2), "350.00");
    EXPECT_EQ(c.fwlCount, 1);
    EXPECT_EQ(c.cpfInterest.toString(2), "10.50");
    EXPECT_EQ(c.fwlInterest.toString(2), "2.00");
    // 4,255.00 CPF + 350.00 FWL + 25.00 SDF + 10.00 funds + 12.50 interest.
    EXPECT_EQ(c.totalDue().toString(2), "4652.50");
}

TEST_P(CpfReturnTest, ExcludedFwlLeavesOnlyTheAdditionalFwl)
{
    const CpfReturnContent c = run(shell::CpfReturnVariant::Ordinary, true);
    EXPECT_EQ(c.fwlTotal.toString(2), "50.00");
    EXPECT_EQ(c.fwlCount, 0);
    // Lower than the full return by exactly the 300.00 of excluded levy: 4,652.50 - 300.00.
    EXPECT_EQ(c.totalDue().toString(2), "4352.50");
}

TEST_P(CpfReturnTest, TheMsoReturnKeepsTheForeignWorker)
{
    // The MSO contribution is read from this column, so the two employees given 7.50 make the
    // 15.00 of part A and are the only ones in the return.
    db::Query::run(db(), qs("UPDATE P_HTRX SET ANLV_BAL = 7.5 WHERE EMPCODE IN ('RA1', 'RF')"));
    company->setCompanyParameter(qs("CSOCSO_NO"), qs("MSO-1"));
    const CpfReturnContent c = run(shell::CpfReturnVariant::Mso);
    ASSERT_EQ(c.employees.size(), 2);
    EXPECT_EQ(emp(c, "RF").part, CpfReturnPart::A);
    EXPECT_EQ(c.partA.contribution.toString(2), "15.00");
    // For this kind of return the reference number comes from CSOCSO_NO and not from the CPF
    // number.
    EXPECT_EQ(c.employerRef, "MSO-1 (ACME PTE LTD )");
    EXPECT_FALSE(c.fundPagesShown());
}

TEST_P(CpfReturnTest, AMissingYearRowIsSaidAndTheReturnStillBuilt)
{
    db::Query::run(db(), qs("DELETE FROM PAYPARA1"));
    const CpfReturnContent c = run(shell::CpfReturnVariant::Ordinary);
    // The message is carried in the content and no prompt is needed to build the return; showing
    // it is left to the form.
    EXPECT_EQ(c.missingYearMessage, "DATABASE YEAR NOT DEFINED !");
    EXPECT_EQ(c.companyName, "");
    EXPECT_EQ(c.partA.hash, 3000003);
}

VELTO_DB_TEST_SUITE(CpfReturnTest);

// ---- without a database ---------------------------------------------------

TEST(CpfReturnRules, AccountHash)
{
    // Digits are joined across letters, dashes and spaces until a dot ends the number: "12-34 56"
    // gives 123456 but "S12.345" gives 12. Leading zeros carry no weight, and an account without
    // digits before the dot counts as 0.
    const struct {
        const char* account;
        qint64 hash;
    } cases[] = {{"S1234567D", 1234567}, {"1000001", 1000001}, {"T0000050Z", 50},  {"S12.345", 12},
                 {"ABC", 0},            {"", 0},              {"12-34 56", 123456}, {".999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CpfAccountHash(qs(c.account)), c.hash) << c.account;
}

TEST(CpfReturnRules, PartOfAnEmployee)
{
    const Money none, some = m("1");
    // Category, kind and wages first decide whether the employee belongs in the return: FWL
    // without wages is in no part of an ordinary return, but a wage of 1 or the MSO kind brings it
    // in. Only then does the status choose the part, so NON with status "N" is still in none.
    const struct {
        const char* category;
        CpfReturnKind kind;
        Money ow;
        const char* status;
        CpfReturnPart part;
    } cases[] = {
        {"CPF", CpfReturnKind::Ordinary, none, "E", CpfReturnPart::A},
        {"FWL", CpfReturnKind::Ordinary, none, "E", CpfReturnPart::None},
        {"NON", CpfReturnKind::Voluntary, none, "N", CpfReturnPart::None},
        {"FWL", CpfReturnKind::Ordinary, some, "E", CpfReturnPart::A},
        {"FWL", CpfReturnKind::Mso, none, "E", CpfReturnPart::A},
        {"CPF", CpfReturnKind::Ordinary, none, "N", CpfReturnPart::C},
        {"CPF", CpfReturnKind::Ordinary, none, "O", CpfReturnPart::C},
        {"CPF", CpfReturnKind::Ordinary, none, "L", CpfReturnPart::B},
        {"CPF", CpfReturnKind::Ordinary, none, "S", CpfReturnPart::B},
        {"CPF", CpfReturnKind::Ordinary, none, "Z", CpfReturnPart::B},
        {"CPF", CpfReturnKind::Ordinary, none, "F", CpfReturnPart::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CpfReturnPartOf(qs(c.category), c.kind, c.ow, Money(), qs(c.status)), c.part)
            << c.category << " " << c.status;
}

TEST(CpfReturnRules, LeaverCode)
{
    const QString login = qs("202603");
    // The fourth and fifth rows have the same dates, so it is the status "Z" that yields LSP
    // there. Missing dates are allowed: they give no code with "E" and LSP with "F".
    const struct {
        QDate hired, terminated, lastPaid;
        const char* status;
        const char* code;
    } cases[] = {
        {QDate(2026, 3, 2), QDate(2026, 3, 20), QDate(2026, 3, 31), "O", ""},     // hired and gone, paid that month
        {QDate(2020, 1, 1), QDate(2026, 3, 15), QDate(2026, 4, 30), "L", ""},     // leaves now, paid later
        {QDate(2020, 1, 1), QDate(2026, 2, 10), QDate(2026, 3, 31), "S", "LSP"},  // left before, paid now
        {QDate(2020, 1, 1), QDate(2026, 2, 10), QDate(2026, 2, 28), "Z", "LSP"},  // status alone
        {QDate(2020, 1, 1), QDate(2026, 2, 10), QDate(2026, 2, 28), "E", ""},
        {QDate(2020, 1, 1), {}, {}, "E", ""},
        {QDate(2020, 1, 1), {}, {}, "F", "LSP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CpfReturnLeaverCode(c.hired, c.terminated, c.lastPaid, qs(c.status), login), qs(c.code))
            << c.status << " " << c.terminated.toString().toStdString();
}

TEST(CpfReturnRules, InterestTextIsReadAsADecimalNumber)
{
    // The raw value counts ten-thousandths, so 1.5 is 15000. Halves round up and not to the even
    // digit: 0.00145 is 14.5 units and becomes 15. Reading the text as a binary fraction could
    // lose that half.
    const struct {
        const char* text;
        qint64 raw;
    } cases[] = {{"1.5", 15000}, {" 2 ", 20000}, {"-10.5", -105000}, {"0.00015", 2}, {"0.00145", 15}, {"12.34565", 123457}};
    for (const auto& c : cases)
        EXPECT_EQ(shell::interestFromText(qs(c.text)).raw(), c.raw) << c.text;
    // Empty text is an error and not zero, and a thousands separator is refused.
    for (const char* bad : {"", "abc", "1.2.3", "1,234.56"})
        EXPECT_THROW(shell::interestFromText(qs(bad)), InputError) << bad;
}

} // namespace cpfret_test
