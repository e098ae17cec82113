// The CPF payment advice's lines over a company database, on both engines:
// what each line sums and counts, the dialog's values, the kinds and the
// customer variant that leaves flagged employees out of the contribution.

#include "support/db_fixture.h"

#include "common/session/session.h"
#include "common/tables.h"
#include "cpf/forms/cpf_session_contexts.h"
#include "cpf/cpf_payment_advice.h"
#include "cpf/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"

namespace velto::test {
namespace {

Money adv(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString advq(const char* text) { return QString::fromLatin1(text); }

class CpfPaymentAdviceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        dbupgrade::registerTables();
        cpf::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "EMPMISC", "P_HTRX", "P_DTRXAW", "PAYPARA1"});
        session_.Db = &db();
        session_.UserId = advq("U1");
        session_.EditPeriod = advq("202603");
        db::Query::run(db(), advq("INSERT INTO PAYPARA1 ([YEAR], COMPANY, CADDR1, CADDR2, CADDR3, CPOSTAL_CODE, CFUND_NO, "
                                  "CSOCSO_NO, OTH_ACCT_NO2) VALUES ('2026', 'VELTO TRADING PTE LTD', '1 Harbour Road', "
                                  "'#02-01', 'Singapore', '098765', '200012345MAB001', '200012345MSO001', '1234567X')"));
    }

    void employee(const char* code, const char* levy = "CLASS1", const char* user = "U1")
    {
        db::Query::run(db(), advq("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, FUND_LEVY, PAY_GROUP) VALUES (:E, :E, :L, 'G1')"),
                       {{advq("E"), advq(code)}, {advq("L"), advq(levy)}});
        db::Query::run(db(), advq("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, :U)"),
                       {{advq("E"), advq(code)}, {advq("U"), advq(user)}});
    }

    struct Pay {
        const char* total = "0";
        const char* ee = "0";
        const char* er = "0";
        const char* fwl = "0";
        const char* sdf = "0";
        const char* volEr = "0";
        const char* volEe = "0";
        const char* mso = "0";
        const char* cycle = "E";
    };
    void pay(const char* emp, const Pay& p)
    {
        db::Query::run(db(), advq("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, TOTAL_CPF, CPFEMPEE, CPFEMPER, FWL, SDF, VOLCPFER, "
                                  "VOLCPFEE, ANLV_BAL) VALUES ('202603', :C, :E, :T, :EE, :ER, :F, :S, :VR, :VE, :M)"),
                       {{advq("C"), advq(p.cycle)}, {advq("E"), advq(emp)}, {advq("T"), adv(p.total)},
                        {advq("EE"), adv(p.ee)}, {advq("ER"), adv(p.er)}, {advq("F"), adv(p.fwl)}, {advq("S"), adv(p.sdf)},
                        {advq("VR"), adv(p.volEr)}, {advq("VE"), adv(p.volEe)}, {advq("M"), adv(p.mso)}});
    }
    void fund(const char* emp, const char* code, const char* amount)
    {
        db::Query::run(db(), advq("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202603', 'E', :E, :A, :M)"),
                       {{advq("E"), advq(emp)}, {advq("A"), advq(code)}, {advq("M"), adv(amount)}});
    }
    // A month of three employees: contributions, levies, every fund.
    void month()
    {
        employee("A1");
        employee("A2");
        employee("W1", "WP");
        employee("O1", "CLASS1", "U2");   // another user's: never counted
        pay("A1", {.total = "300", .ee = "-100", .er = "200", .sdf = "1000"});
        pay("A1", {.total = "200", .ee = "-80", .er = "120", .cycle = "B"});
        pay("A2", {.total = "550", .ee = "-220", .er = "280", .sdf = "234.56", .volEr = "30", .volEe = "20"});
        pay("W1", {.fwl = "300", .sdf = "0"});
        pay("O1", {.total = "999", .ee = "-1", .er = "1", .fwl = "99", .sdf = "99"});
        fund("A1", "CDAC", "-1");
        fund("A1", "COMC", "-4");
        fund("A2", "MOSQ", "-2");
        fund("A2", "SINDA", "-3");
        fund("A2", "EUCF", "-4.5");
        fund("A2", "COMC", "-6");
        fund("O1", "CDAC", "-50");
    }
    cpf::CpfPalParams dialog(const char* factor = "2", bool excludeFwl = false)
    {
        cpf::CpfPalParams p;
        p.communityChestFactor = adv(factor);
        p.cpfInterest = adv("2.25");
        p.fwlInterest = adv("1.5");
        p.additionalFwl = adv("5");
        p.excludeFwl = excludeFwl;
        return p;
    }

    common::Session session_;
    ui::ScriptedPrompt prompt_;
};

TEST_P(CpfPaymentAdviceTest, OrdinaryLinesAndTotalDue)
{
    month();
    const cpf::CpfPaymentAdviceTotals t = cpf::ComputeCpfPaymentAdvice(db(), cpf::CpfSubmissionContextOf(session_), prompt_, QString(), advq("DISK"), dialog());
    EXPECT_EQ(t.reference, advq("200012345MAB001"));
    EXPECT_EQ(t.contributionTitle, advq("CPF CONTRIBUTION"));
    EXPECT_EQ(t.submissionMode, advq("DISKETTE"));
    EXPECT_EQ(t.periodTitle, advq(" MARCH 2026"));
    EXPECT_EQ(t.company, advq("VELTO TRADING PTE LTD"));
    EXPECT_EQ(t.postalCode, advq("098765"));
    // Both runs of A1 and A2's ordinary share (its voluntary 50.00 stays out).
    EXPECT_EQ(t.cpf.amount, adv("1000"));
    EXPECT_EQ(t.cpf.count, 2);
    EXPECT_EQ(t.sdl.amount, adv("1234.56"));
    EXPECT_EQ(t.sdlPaid(), adv("1234"));
    EXPECT_EQ(t.sdl.count, 2);
    EXPECT_EQ(t.fwl.amount, adv("305"));
    EXPECT_EQ(t.fwl.count, 1);
    EXPECT_EQ(t.comc.amount, adv("20"));
    EXPECT_EQ(t.comc.count, 2);
    EXPECT_EQ(t.mosq.amount, adv("-2"));
    EXPECT_EQ(t.sinda.amount, adv("-3"));
    EXPECT_EQ(t.cdac.amount, adv("-1"));
    EXPECT_EQ(t.cdac.count, 1);
    EXPECT_EQ(t.eucf.amount, adv("-4.5"));
    EXPECT_EQ(t.mso.count, 0);
    // 1,234 + 1,000 + 305 + 1.50 + 2.25 + 20 + 2 + 1 + 4.50 + 3
    EXPECT_EQ(t.totalDue(), adv("2573.25"));
}

TEST_P(CpfPaymentAdviceTest, DialogValuesDecideTheLevyAndCommunityChestLines)
{
    month();
    struct Case {
        const char* name;
        std::optional<cpf::CpfPalParams> dialog;
        const char* fwl;
        int fwlCount;
        const char* comc;
        int comcCount;
        const char* cpfInterest;
    };
    const Case cases[] = {
        {"factor 2", dialog("2"), "305", 1, "20", 2, "2.25"},
        {"factor 1.5", dialog("1.5"), "305", 1, "15", 2, "2.25"},
        {"factor 0", dialog("0"), "305", 1, "0", 0, "2.25"},
        {"levy excluded", dialog("1", true), "5", 0, "10", 2, "2.25"},
        {"no dialog", std::nullopt, "300", 1, "0", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cpf::CpfPaymentAdviceTotals t = cpf::ComputeCpfPaymentAdvice(db(), cpf::CpfSubmissionContextOf(session_), prompt_, QString(), advq("EFILE"), c.dialog);
        EXPECT_EQ(t.submissionMode, advq("CPFPAL"));
        EXPECT_EQ(t.fwl.amount, adv(c.fwl));
        EXPECT_EQ(t.fwl.count, c.fwlCount);
        EXPECT_EQ(t.comc.amount, adv(c.comc));
        EXPECT_EQ(t.comc.count, c.comcCount);
        EXPECT_EQ(t.cpfInterest, adv(c.cpfInterest));
    }
}

TEST_P(CpfPaymentAdviceTest, VoluntaryAndMedisaveKinds)
{
    month();
    employee("V1", "PR");
    pay("V1", {.volEr = "15", .volEe = "-5", .mso = "12.5"});
    const cpf::CpfPaymentAdviceTotals vol = cpf::ComputeCpfPaymentAdvice(db(), cpf::CpfSubmissionContextOf(session_), prompt_, advq("VOL"), advq("EFILE"), dialog());
    EXPECT_EQ(vol.reference, advq("1234567X"));
    EXPECT_EQ(vol.contributionTitle, advq("Voluntary CPF CONTRIBUTION"));
    // A2's voluntary 50.00; V1 without total CPF is counted, not added.
    EXPECT_EQ(vol.cpf.amount, adv("50"));
    EXPECT_EQ(vol.cpf.count, 2);
    EXPECT_EQ(vol.sdl.count, 0);
    EXPECT_EQ(vol.fwl.amount, adv("5"));
    EXPECT_EQ(vol.cdac.amount, adv("0"));
    EXPECT_EQ(vol.mso.amount, adv("12.5"));
    EXPECT_EQ(vol.mso.count, 1);
    EXPECT_EQ(vol.totalDue(), adv("58.75"));

    const cpf::CpfPaymentAdviceTotals mso = cpf::ComputeCpfPaymentAdvice(db(), cpf::CpfSubmissionContextOf(session_), prompt_, advq("MSO"), advq("D"), dialog());
    EXPECT_EQ(mso.reference, advq("200012345MSO001"));
    EXPECT_EQ(mso.contributionTitle, advq("CPF CONTRIBUTION"));
    EXPECT_EQ(mso.submissionMode, advq("DISKETTE"));
}

TEST_P(CpfPaymentAdviceTest, ExcludedEmployeesAddNoContributionButStillPayTheirLevies)
{
    month();
    db::Query::run(db(), advq("INSERT INTO EMPMISC (EMP_NO, BOOLEAN10) VALUES ('A2', 'T')"));
    session_.customer = common::CustomerProfile({.customerId = advq("CPF_EXCLUSION")});
    const cpf::CpfPaymentAdviceTotals t = cpf::ComputeCpfPaymentAdvice(db(), cpf::CpfSubmissionContextOf(session_), prompt_, QString(), advq("DISK"), dialog());
    EXPECT_EQ(t.cpf.amount, adv("500"));
    EXPECT_EQ(t.cpf.count, 1);
    EXPECT_EQ(t.sdl.amount, adv("1234.56"));
    EXPECT_EQ(t.sdl.count, 2);
}

TEST_P(CpfPaymentAdviceTest, SpecialRunOnlyTakesTheClaimRun)
{
    month();
    pay("A1", {.total = "40", .ee = "-10", .er = "30", .sdf = "2", .cycle = "C"});
    session_.RestrictedCycleCode = advq("C");
    const cpf::CpfPaymentAdviceTotals t = cpf::ComputeCpfPaymentAdvice(db(), cpf::CpfSubmissionContextOf(session_), prompt_, QString(), advq("DISK"), dialog());
    EXPECT_EQ(t.cpf.amount, adv("40"));
    EXPECT_EQ(t.cpf.count, 1);
    EXPECT_EQ(t.sdl.amount, adv("2"));
    EXPECT_EQ(t.cdac.count, 0);
}

TEST_P(CpfPaymentAdviceTest, EmptyPeriodAndMissingYear)
{
    const cpf::CpfPaymentAdviceTotals t = cpf::ComputeCpfPaymentAdvice(db(), cpf::CpfSubmissionContextOf(session_), prompt_, QString(), advq("DISK"), std::nullopt);
    EXPECT_EQ(t.totalDue(), Money());
    EXPECT_EQ(t.cpf.count + t.fwl.count + t.sdl.count + t.mso.count, 0);
    EXPECT_TRUE(prompt_.texts().isEmpty());
    session_.EditPeriod = advq("202703");
    const cpf::CpfPaymentAdviceTotals none = cpf::ComputeCpfPaymentAdvice(db(), cpf::CpfSubmissionContextOf(session_), prompt_, QString(), advq("DISK"), std::nullopt);
    EXPECT_EQ(none.company, QString());
    EXPECT_EQ(prompt_.texts(), QStringList{advq("DATABASE YEAR NOT DEFINED !")});
}

VELTO_DB_TEST_SUITE(CpfPaymentAdviceTest);

} // namespace
} // namespace velto::test
