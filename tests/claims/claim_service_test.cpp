// Claim records: the checks before a save, the figures of a claim, the
// dependant rule, deleting, the list of claims without approval, and the
// balance read again at each save.

#include "claims/claim_service.h"
#include "claims_fixture.h"
#include "platform/error.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::claims;

namespace velto::test {
namespace {

Money m(const char* s) { return Money::parseOrThrow(QString::fromLatin1(s)); }

class ClaimServiceTest : public ClaimsTest {
protected:
    void SetUp() override
    {
        ClaimsTest::SetUp();
        code(QStringLiteral("MED"), QStringLiteral("GP"));
        scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 1, {{0, 99, 1000}});
        employee(QStringLiteral("E1"), QDate(2015, 1, 1));
    }
    Claim claim(ClaimService& s, const ClaimSheet& sheet, const char* amount, QDate date = QDate(2024, 3, 5))
    {
        Claim c = s.newClaim(sheet);
        c.medicalCode = QStringLiteral("GP");
        c.medicalDate = date;
        c.visitDate = date;
        c.shares.claimAmount = m(amount);
        c.patientType = QStringLiteral("O");
        c.sectorCode = QStringLiteral("Pub");
        return c;
    }
    QString refusal(ClaimService& s, const ClaimSheet& sheet, Claim c)
    {
        try {
            s.save(sheet, c, Money());
        } catch (const InputError& e) {
            return e.message();
        }
        return QString();
    }
};

TEST_P(ClaimServiceTest, ApprovalDateAndAmountChecks)
{
    ClaimService s(context(), prompt_);
    const ClaimSheet sheet = s.load(QStringLiteral("E1"));
    struct Case {
        const char* name;
        int approvalOffset;
        const char* employer;
        const char* expected;
    } cases[] = {
        {"approved on the claim date", 0, "100", ""},
        {"approved a day before", -1, "100", "Approval date must be greater than or equal to Claim Date!"},
        {"employer amount equal to the claim", 0, "100", ""},
        {"employer amount a cent above", 0, "100.01", "Employer Amount exceed the claim amount ! "},
    };
    for (const Case& c : cases) {
        Claim cl = claim(s, sheet, "100");
        cl.approvedDate = cl.medicalDate.addDays(c.approvalOffset);
        cl.shares.employerAmount = m(c.employer);
        cl.shares.employerPercent = 100;
        EXPECT_EQ(refusal(s, sheet, cl), QString::fromLatin1(c.expected)) << c.name;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MEDICAL")).asInt(), 2);
}

TEST_P(ClaimServiceTest, CheckOrderAndBlanks)
{
    code(QStringLiteral("MED"), QStringLiteral("TRAIN"), 1);
    employee(QStringLiteral("E2"), QDate(2023, 3, 16));
    ClaimService s(context(), prompt_);
    const ClaimSheet sheet = s.load(QStringLiteral("E2"));
    struct Case {
        const char* name;
        const char* code;
        QDate date;
        const char* expected;
    } cases[] = {
        {"a year's service needed, no date: service first", "TRAIN", QDate(), "Employee's service Year less than 1 year!"},
        // Hired on the 16th: service counts from 1 April 2023.
        {"a day short of the year", "TRAIN", QDate(2024, 3, 31), "Employee's service Year less than 1 year!"},
        {"exactly a year", "TRAIN", QDate(2024, 4, 1), ""},
        {"blank code", "", QDate(2024, 4, 1), "Blank medical code is not allowed!"},
        {"blank date", "GP", QDate(), "Blank claim date is not allowed!"},
    };
    for (const Case& c : cases) {
        Claim cl = claim(s, sheet, "0", c.date);
        cl.medicalCode = QString::fromLatin1(c.code);
        EXPECT_EQ(refusal(s, sheet, cl), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST_P(ClaimServiceTest, LockedEmployeeAndUnknownSubClaim)
{
    user_.accessLock = QStringLiteral("E1");
    ClaimService s(context(), prompt_);
    const ClaimSheet sheet = s.load(QStringLiteral("E1"));
    EXPECT_EQ(refusal(s, sheet, claim(s, sheet, "10")), QStringLiteral("Update Record is denied by access control !"));
    user_.accessLock = QStringLiteral("@!$");
    ClaimService open(context(), prompt_);
    Claim c = claim(open, sheet, "10");
    c.subCode = QStringLiteral("NOSUCH");
    EXPECT_EQ(refusal(open, sheet, c), QStringLiteral("Invalid subClaim code!"));
}

TEST_P(ClaimServiceTest, DependantAgeLimit)
{
    const QDate visit(2024, 5, 10);
    struct Case {
        const char* name;
        const char* relationship;
        QDate birth;
        const char* indicator;
        bool eligible;
    } cases[] = {
        {"son aged exactly 18", "SON", QDate(2006, 5, 9), "T", false},
        {"son aged 17", "SON", QDate(2007, 5, 9), "T", true},
        {"spouse of 60", "SPOUSE", QDate(1964, 1, 1), "T", true},
        {"mother of 80", "MOTHER", QDate(1944, 1, 1), "T", true},
        {"son not flagged as a dependant", "SON", QDate(2015, 1, 1), "F", false},
    };
    int n = 0;
    ClaimService s(context(), prompt_);
    for (const Case& c : cases) {
        const QString id = QStringLiteral("S%1").arg(++n);
        exec(QStringLiteral("INSERT INTO FAMILY (EMP_CODE, IC_PASSPORT_NUM, NAME, RELATIONSHIP, BIRTH_DATE, DEP_INDICATOR) "
                            "VALUES ('E1', :I, :I, :R, :B, :D)"),
             {{QStringLiteral("I"), id}, {QStringLiteral("R"), QString::fromLatin1(c.relationship)},
              {QStringLiteral("B"), c.birth}, {QStringLiteral("D"), QString::fromLatin1(c.indicator)}});
        Claim cl;
        cl.empCode = QStringLiteral("E1");
        cl.eeDep = id;
        cl.visitDate = visit;
        EXPECT_EQ(s.isEligibleDependant(cl), c.eligible) << c.name;
    }
    // Without an age limit a child of 30 is covered.
    customer_ = common::CustomerProfile({.customId2 = QStringLiteral("NOAGELIMIT")});
    ClaimService noLimit(context(), prompt_);
    exec(QStringLiteral("INSERT INTO FAMILY (EMP_CODE, IC_PASSPORT_NUM, NAME, RELATIONSHIP, BIRTH_DATE, DEP_INDICATOR) "
                        "VALUES ('E1', 'OLD', 'OLD', 'SON', :B, 'T')"),
         {{QStringLiteral("B"), QDate(1994, 1, 1)}});
    Claim old;
    old.empCode = QStringLiteral("E1");
    old.eeDep = QStringLiteral("OLD");
    old.visitDate = visit;
    EXPECT_TRUE(noLimit.isEligibleDependant(old));
}

TEST_P(ClaimServiceTest, FiguresFromBandsProrationAndOverrides)
{
    // Joined in June of the year: 7 of 12 months.
    employee(QStringLiteral("NEW"), QDate(2024, 6, 1));
    scheme(QStringLiteral("SILVER"), QStringLiteral("GP"), 2, {{0, 99, 500}});
    exec(QStringLiteral("UPDATE EMPLOYEE SET BENEFIT_SCHEME = 'SILVER' WHERE EMP_NO = 'NEW'"), {});
    struct Case {
        const char* code;
        const char* expected;
    } cases[] = {{"T", "292.00"}, {"S", "291.67"}, {"", "500.00"}};
    for (const Case& c : cases) {
        prorateMedical(QString::fromLatin1(c.code));
        ClaimService s(context(), prompt_);
        const ClaimSheet sheet = s.load(QStringLiteral("NEW"));
        const ClaimFigures f = s.figures(sheet, claim(s, sheet, "10"));
        ASSERT_TRUE(f.computed);
        EXPECT_EQ(f.maxClaim.toString(2), QString::fromLatin1(c.expected)) << c.code;
    }
    prorateMedical(QString());

    // Approved claims of the year count; unapproved and last year's do not.
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 1, 10), 250);
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 2, 10), 50);
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 2, 11), 70, false);
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2023, 12, 31), 90);
    ClaimService s(context(), prompt_);
    const ClaimSheet sheet = s.load(QStringLiteral("E1"));
    ClaimFigures f = s.figures(sheet, claim(s, sheet, "10"));
    EXPECT_EQ(f.maxClaim.toString(2), QStringLiteral("1000.00"));
    EXPECT_EQ(f.ytdClaim.toString(2), QStringLiteral("300.00"));
    EXPECT_EQ(f.balance.toString(2), QStringLiteral("700.00"));

    // The yearly entitlement wins over the bands only when the company uses
    // it; a per-employee entitlement wins over both.
    exec(QStringLiteral("INSERT INTO MEDENT (EMP_NO, [YEAR], CLAIM_CODE, SUBCLAIM, BF, [CURRENT], BALANCE) "
                        "VALUES ('E1', '2024', 'GP', '', 100, 600, 0)"),
         {});
    EXPECT_EQ(s.figures(sheet, claim(s, sheet, "10")).maxClaim.toString(2), QStringLiteral("1000.00"));
    exec(QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('CLAIM', 'ENTITLEMENT', 'Y')"), {});
    ClaimService yearly(context(), prompt_);
    EXPECT_EQ(yearly.figures(sheet, claim(yearly, sheet, "10")).maxClaim.toString(2), QStringLiteral("700.00"));
    exec(QStringLiteral("INSERT INTO EMPCLAIM (EMPCODE, [YEAR], MEDICAL_CODE, ENTITLE) VALUES ('E1', '2024', 'GP', 450)"), {});
    f = yearly.figures(sheet, claim(yearly, sheet, "10"));
    EXPECT_EQ(f.maxClaim.toString(2), QStringLiteral("450.00"));
    EXPECT_EQ(f.balance.toString(2), QStringLiteral("150.00"));

    // A code with neither a scheme row nor a code row has no figures.
    Claim unknown = claim(s, sheet, "10");
    unknown.medicalCode = QStringLiteral("NONE");
    EXPECT_FALSE(s.figures(sheet, unknown).computed);
}

TEST_P(ClaimServiceTest, SecondClaimOfTheSittingGetsOnlyWhatIsLeft)
{
    ClaimService s(context(), prompt_);
    const ClaimSheet sheet = s.load(QStringLiteral("E1"));
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 1, 2), 500);
    const ClaimSheet stale = s.load(QStringLiteral("E1"));   // balance 500

    Claim first = claim(s, stale, "400");
    s.applySchemeShares(stale, first, Money());
    EXPECT_EQ(first.shares.employerAmount.toString(2), QStringLiteral("400.00"));
    ASSERT_TRUE(s.save(stale, first, Money()).saved);

    // Entered on the same sheet, the second claim is offered the old
    // balance; the save takes what is really left.
    Claim second = claim(s, stale, "400", QDate(2024, 3, 6));
    s.applySchemeShares(stale, second, Money());
    EXPECT_EQ(second.shares.employerAmount.toString(2), QStringLiteral("400.00"));
    ASSERT_TRUE(s.save(stale, second, Money()).saved);
    EXPECT_EQ(second.shares.employerAmount.toString(2), QStringLiteral("100.00"));
    EXPECT_EQ(second.shares.employeeAmount.toString(2), QStringLiteral("300.00"));
    db::Query q(db(), QStringLiteral("SELECT EMPLOYER_AMOUNT, EMPLOYEE_AMOUNT, EMPLOYER_PERCENT FROM MEDICAL WHERE RID = :R"));
    q.bind(QStringLiteral("R"), second.rid);
    q.open();
    EXPECT_EQ(q.money(QStringLiteral("EMPLOYER_AMOUNT")).toString(2), QStringLiteral("100.00"));
    EXPECT_EQ(q.money(QStringLiteral("EMPLOYEE_AMOUNT")).toString(2), QStringLiteral("300.00"));
    EXPECT_NEAR(q.dbl(QStringLiteral("EMPLOYER_PERCENT")), 25, 1e-9);

    // Editing the first claim does not count it against itself.
    const ClaimSheet fresh = s.load(QStringLiteral("E1"));
    first.shares.claimAmount = m("420");
    s.applySchemeShares(fresh, first, m("400"));
    EXPECT_EQ(first.shares.employerAmount.toString(2), QStringLiteral("400.00"));
    ASSERT_TRUE(s.save(fresh, first, m("400")).saved);
    EXPECT_EQ(first.shares.employerAmount.toString(2), QStringLiteral("400.00"));
    (void)sheet;
}

TEST_P(ClaimServiceTest, SaveNumbersTheClaimAndWarnsOfDuplicates)
{
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 3, 5), 10);
    ClaimService s(context(), prompt_);
    const ClaimSheet sheet = s.load(QStringLiteral("E1"));
    Claim c = claim(s, sheet, "10", QDate(2024, 3, 5));
    const ClaimSaveResult r = s.save(sheet, c, Money());
    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(r.duplicate);
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Duplicate Claim Record found !")});
    db::Query q(db(), QStringLiteral("SELECT TRANS_NO, STATUS, ENTERED_BY, CYEAR, CLAIM_APPROVED FROM MEDICAL WHERE RID = :R"));
    q.bind(QStringLiteral("R"), c.rid);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_TRUE(q.text(QStringLiteral("TRANS_NO")).startsWith(QLatin1Char('B')));
    EXPECT_GE(q.text(QStringLiteral("TRANS_NO")).size(), 15);
    EXPECT_EQ(q.text(QStringLiteral("STATUS")), QStringLiteral("1"));
    EXPECT_EQ(q.text(QStringLiteral("ENTERED_BY")), QStringLiteral("ADMIN"));
    EXPECT_EQ(q.text(QStringLiteral("CYEAR")), QStringLiteral("2024"));
    EXPECT_TRUE(q.boolean(QStringLiteral("CLAIM_APPROVED")));

    // Two claims of one date both entered since the employee was chosen
    // give no notice.
    prompt_.clear();
    Claim other = claim(s, sheet, "10", QDate(2024, 3, 20));
    Claim again = claim(s, sheet, "10", QDate(2024, 3, 20));
    EXPECT_FALSE(s.save(sheet, other, Money()).duplicate);
    EXPECT_FALSE(s.save(sheet, again, Money()).duplicate);
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

TEST_P(ClaimServiceTest, TransferredClaimAsksBeforeSaveAndIsNeverDeleted)
{
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 2, 1), 80, true, true);
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 2, 2), 20);
    ClaimService s(context(), prompt_);
    const ClaimSheet sheet = s.load(QStringLiteral("E1"));
    ASSERT_EQ(sheet.claims.size(), 2);
    Claim paid = sheet.claims.at(0).transferred ? sheet.claims.at(0) : sheet.claims.at(1);
    Claim open = sheet.claims.at(0).transferred ? sheet.claims.at(1) : sheet.claims.at(0);

    paid.remark = QStringLiteral("changed");
    prompt_.answerNo(QStringLiteral("Claim is being transferred to payroll"));
    EXPECT_FALSE(s.save(sheet, paid, paid.shares.employerAmount).saved);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MEDICAL WHERE REMARK = 'changed'")).asInt(), 0);
    prompt_.answerYes(QStringLiteral("Claim is being transferred to payroll"));
    EXPECT_TRUE(s.save(sheet, paid, paid.shares.employerAmount).saved);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT TRANSFER_TO_PAYROLL FROM MEDICAL WHERE REMARK = 'changed'")).asBool());

    try {
        s.remove(paid);
        FAIL() << "a transferred claim was deleted";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Claim is transferred to payroll and cannot be deleted!"));
    }
    s.remove(open);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MEDICAL")).asInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT EMPLOYER_AMOUNT FROM MEDICAL")).asMoney().toString(2), QStringLiteral("80.00"));
}

TEST_P(ClaimServiceTest, ClaimsWithoutApprovalFollowVisibilityAndHiddenWages)
{
    employee(QStringLiteral("HID"), QDate(2015, 1, 1), QStringLiteral("GOLD"), QDate(1980, 1, 1), QDate(),
             QStringLiteral("T"));
    exec(QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('OTHER', 'Not visible')"), {});
    for (const char* e : {"E1", "HID", "OTHER"}) {
        claimRow(QString::fromLatin1(e), QStringLiteral("GP"), QDate(2024, 2, 1), 15, false);
        exec(QStringLiteral("UPDATE MEDICAL SET APPROVED_DATE = :D WHERE EMPCODE = :E"),
             {{QStringLiteral("D"), QDate(2024, 2, 3)}, {QStringLiteral("E"), QString::fromLatin1(e)}});
    }
    // Approved, or approval dated before 2007: not listed.
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 2, 5), 15, true);
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2006, 2, 5), 15, false);
    exec(QStringLiteral("UPDATE MEDICAL SET APPROVED_DATE = :D WHERE MEDICAL_DATE = :M"),
         {{QStringLiteral("D"), QDate(2006, 12, 31)}, {QStringLiteral("M"), QDate(2006, 2, 5)}});

    ClaimService all(context(), prompt_);
    QStringList seen;
    for (const UnapprovedClaim& c : all.claimsWithoutApproval())
        seen << c.empCode + QLatin1Char(' ') + c.claimAmount.toString(2);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("E1 15.00"), QStringLiteral("HID 15.00")}));

    user_.hideWage = QStringLiteral("T");
    ClaimService hidden(context(), prompt_);
    seen.clear();
    for (const UnapprovedClaim& c : hidden.claimsWithoutApproval())
        seen << c.empCode;
    EXPECT_EQ(seen, QStringList{QStringLiteral("E1")});
}

TEST_P(ClaimServiceTest, ClaimYearFromTheClaimPayGroup)
{
    for (int i = 1; i <= 12; ++i) {
        const QDate start = QDate(2023, 7, 1).addMonths(i - 1);
        exec(QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('CLAIM', 2024, :P, :S, :E)"),
             {{QStringLiteral("P"), QStringLiteral("2024%1").arg(i, 2, 10, QLatin1Char('0'))},
              {QStringLiteral("S"), start}, {QStringLiteral("E"), start.addMonths(1).addDays(-1)}});
        const QDate next = QDate(2024, 7, 1).addMonths(i - 1);
        exec(QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('CLAIM', 2025, :P, :S, :E)"),
             {{QStringLiteral("P"), QStringLiteral("2025%1").arg(i, 2, 10, QLatin1Char('0'))},
              {QStringLiteral("S"), next}, {QStringLiteral("E"), next.addMonths(1).addDays(-1)}});
    }
    setPeriod(QStringLiteral("202407"));
    const ClaimContext ctx = context();
    EXPECT_TRUE(ctx.year.fromPayGroup);
    EXPECT_EQ(ctx.year.start, QDate(2024, 7, 1));
    EXPECT_EQ(ctx.year.end, QDate(2025, 6, 30));
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 6, 30), 5);
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 7, 1), 6);
    ClaimService s(ctx, prompt_);
    const ClaimSheet sheet = s.load(QStringLiteral("E1"));
    ASSERT_EQ(sheet.claims.size(), 1);
    EXPECT_EQ(sheet.claims.first().medicalDate, QDate(2024, 7, 1));

    setPeriod(QStringLiteral("202403"));
    EXPECT_EQ(context().year.start, QDate(2023, 7, 1));
}

TEST_P(ClaimServiceTest, NewClaimDefaults)
{
    exec(QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('ECLAIM', 'CLAIM_CUT_OFF', 'T')"), {});
    exec(QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('ECLAIM', 'DEFAULT_CYCLE', 'M')"), {});
    ClaimService s(context(), prompt_);
    const Claim c = s.newClaim(s.load(QStringLiteral("E1")));
    EXPECT_EQ(c.periodToTransfer, QStringLiteral("202403"));
    EXPECT_EQ(c.cycle, QStringLiteral("M"));
    EXPECT_TRUE(c.approved);
    EXPECT_TRUE(c.isAllowance);
    EXPECT_FALSE(c.transferred);
    EXPECT_EQ(c.shares.employerPercent, 100);
    EXPECT_EQ(c.cyear, QStringLiteral("2024"));
    EXPECT_EQ(c.preIllness, QStringLiteral("F"));
}

VELTO_DB_TEST_SUITE(ClaimServiceTest);

} // namespace
} // namespace velto::test
