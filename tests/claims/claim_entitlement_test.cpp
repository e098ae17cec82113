// The yearly claim entitlements: the standard mode with its proration and
// overrides, the birthday-year split, the flexible-benefit months, and the
// amounts carried into next year.

#include "claims/claim_entitlement_run.h"
#include "claims_fixture.h"
#include "platform/ui/progress.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::claims;

namespace velto::test {
namespace {

class ClaimEntitlementTest : public ClaimsTest {
protected:
    void SetUp() override
    {
        ClaimsTest::SetUp();
        setPeriod(QStringLiteral("202406"));
        code(QStringLiteral("MED"), QStringLiteral("GP"));
    }
    ClaimEntitlementResult run(const QString& empNo = QString())
    {
        ui::CountingProgress progress;
        ClaimEntitlementRun r(context(), prompt_, progress);
        return r.run({empNo});
    }
    // "BF/CURRENT/BALANCE" of a MEDENT row, or "none".
    QString row(const QString& empNo, const QString& year, const QString& code, const QString& sub = QString())
    {
        db::Query q(db(), QStringLiteral("SELECT BF, [CURRENT], BALANCE FROM MEDENT WHERE EMP_NO = :E AND [YEAR] = :Y "
                                         "AND CLAIM_CODE = :C AND SUBCLAIM = :S"));
        q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("Y"), year).bind(QStringLiteral("C"), code).bind(QStringLiteral("S"), sub);
        q.open();
        if (q.eof())
            return QStringLiteral("none");
        return q.money(QStringLiteral("BF")).toString(2) + QLatin1Char('/') + q.money(QStringLiteral("CURRENT")).toString(2)
               + QLatin1Char('/') + q.money(QStringLiteral("BALANCE")).toString(2);
    }
    void prorationOn(const QString& code, const QString& scheme)
    {
        exec(QStringLiteral("INSERT INTO ADDSETTING (SETTINGKEY, CODE, BENEFIT_SCHEME, SETTINGVALUE) VALUES (5, :C, :S, 'T')"),
             {{QStringLiteral("C"), code}, {QStringLiteral("S"), scheme}});
    }
};

TEST_P(ClaimEntitlementTest, StandardModeDeductsApprovedClaims)
{
    scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 1, {{0, 99, 1000}});
    employee(QStringLiteral("E1"), QDate(2015, 1, 1));
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 2, 1), 200);
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 5, 1), 100);
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 5, 2), 55, false);
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2023, 5, 2), 66);
    const ClaimEntitlementResult r = run();
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(r.employees, 1);
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("GP")), QStringLiteral("0.00/1000.00/700.00"));

    // A second run finds the row and writes the same figures again.
    run();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MEDENT")).asInt(), 1);
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("GP")), QStringLiteral("0.00/1000.00/700.00"));
}

TEST_P(ClaimEntitlementTest, ProrationOnlyWhereSwitchedOn)
{
    // Hired on 2 July 2024: 183 of 366 days, a fraction of 0.5.
    scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 1, {{0, 99, 1001}});
    scheme(QStringLiteral("GOLD"), QStringLiteral("DEN"), 2, {{0, 99, 1001}});
    code(QStringLiteral("MED"), QStringLiteral("DEN"));
    employee(QStringLiteral("E1"), QDate(2024, 7, 2));
    prorateMedical(QStringLiteral("C"));
    prorationOn(QStringLiteral("GP"), QStringLiteral("GOLD"));
    run();
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("GP")), QStringLiteral("0.00/501.00/501.00"));
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("DEN")), QStringLiteral("0.00/1001.00/1001.00"));

    // "S" keeps the cents.
    prorateMedical(QStringLiteral("D"));
    run();
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("GP")), QStringLiteral("0.00/500.50/500.50"));
}

TEST_P(ClaimEntitlementTest, OverridesAdjustedRowsAndMissingSchemeRows)
{
    scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 1, {{0, 99, 1000}});
    code(QStringLiteral("MED"), QStringLiteral("DEN"));   // no scheme row
    code(QStringLiteral("MED"), QStringLiteral("OPT"));   // no scheme row, no MEDENT row
    employee(QStringLiteral("E1"), QDate(2015, 1, 1));
    employee(QStringLiteral("E2"), QDate(2015, 1, 1));
    employee(QStringLiteral("LATE"), QDate(2025, 1, 1));
    exec(QStringLiteral("INSERT INTO EMPCLAIM (EMPCODE, [YEAR], MEDICAL_CODE, ENTITLE) VALUES ('E1', '2024', 'GP', 650)"), {});
    exec(QStringLiteral("INSERT INTO MEDENT (EMP_NO, [YEAR], CLAIM_CODE, SUBCLAIM, BF, [CURRENT], BALANCE, ADJUSTED) "
                        "VALUES ('E2', '2024', 'GP', '', 50, 333, 0, :T)"),
         {{QStringLiteral("T"), true}});
    exec(QStringLiteral("INSERT INTO MEDENT (EMP_NO, [YEAR], CLAIM_CODE, SUBCLAIM, BF, [CURRENT], BALANCE, ADJUSTED) "
                        "VALUES ('E2', '2024', 'DEN', '', 20, 400, 420, :F)"),
         {{QStringLiteral("F"), false}});
    claimRow(QStringLiteral("E2"), QStringLiteral("GP"), QDate(2024, 3, 1), 83);
    claimRow(QStringLiteral("E2"), QStringLiteral("DEN"), QDate(2024, 3, 1), 5);
    run();
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("GP")), QStringLiteral("0.00/650.00/650.00"));
    EXPECT_EQ(row(QStringLiteral("E2"), QStringLiteral("2024"), QStringLiteral("GP")), QStringLiteral("50.00/333.00/300.00"));
    EXPECT_EQ(row(QStringLiteral("E2"), QStringLiteral("2024"), QStringLiteral("DEN")), QStringLiteral("20.00/0.00/15.00"));
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("OPT")), QStringLiteral("none"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MEDENT WHERE EMP_NO = 'LATE'")).asInt(), 0);
}

TEST_P(ClaimEntitlementTest, BirthdayYearSplitsAtTheBirthMonth)
{
    customer_ = common::CustomerProfile({.customId4 = QStringLiteral("DOB")});
    prorateMedical(QStringLiteral("S"));
    // Age 44 takes the first band, 45 the open one.
    scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 1, {{0, 44.5, 1200}, {44.5, 0, 2400}});
    employee(QStringLiteral("E1"), QDate(2010, 1, 1), QStringLiteral("GOLD"), QDate(1980, 3, 10));
    // Born after the 15th: the year splits a month later.
    employee(QStringLiteral("E2"), QDate(2010, 1, 1), QStringLiteral("GOLD"), QDate(1980, 3, 20));
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 4, 1), 100);
    run();
    // 1200 x 2/12 + 2400 x 10/12; approved claims are not deducted here.
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("GP")), QStringLiteral("0.00/2200.00/2200.00"));
    // 1200 x 3/12 + 2400 x 9/12.
    EXPECT_EQ(row(QStringLiteral("E2"), QStringLiteral("2024"), QStringLiteral("GP")), QStringLiteral("0.00/2100.00/2100.00"));
}

TEST_P(ClaimEntitlementTest, FlexibleBenefitByMonthsOfTheYear)
{
    customer_ = common::CustomerProfile({.customId4 = QStringLiteral("FLEXI")});
    code(QStringLiteral("MED"), QStringLiteral("FLX"), 0, QStringLiteral("FLEXI"));
    code(QStringLiteral("SUB"), QStringLiteral("SPEC"), 0, QStringLiteral("FLEXI"));
    scheme(QStringLiteral("GOLD"), QStringLiteral("FLX"), 1, {{0, 1, 300}, {1, 0, 1200}});
    scheme(QStringLiteral("GOLD"), QStringLiteral("FLX"), 2, {{0, 0, 77}}, 0, QStringLiteral("F"), QStringLiteral("SPEC"));
    employee(QStringLiteral("NEW"), QDate(2024, 6, 20));
    employee(QStringLiteral("OLD"), QDate(2010, 6, 20));
    run();
    // Hired in June: 7 months, 0.58 years: the first band, unprorated.
    EXPECT_EQ(row(QStringLiteral("NEW"), QStringLiteral("2024"), QStringLiteral("FLX")), QStringLiteral("0.00/300.00/300.00"));
    EXPECT_EQ(row(QStringLiteral("OLD"), QStringLiteral("2024"), QStringLiteral("FLX")), QStringLiteral("0.00/1200.00/1200.00"));
    EXPECT_EQ(row(QStringLiteral("OLD"), QStringLiteral("2024"), QStringLiteral("FLX"), QStringLiteral("SPEC")),
              QStringLiteral("0.00/77.00/77.00"));
}

TEST_P(ClaimEntitlementTest, FlexiCarriesAFifthOfTheFirstBand)
{
    customer_ = common::CustomerProfile({.customId1 = QStringLiteral("FLEXI"), .customId1Value = QStringLiteral("GP")});
    code(QStringLiteral("MED"), QStringLiteral("DEN"));
    scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 1, {{0, 99, 1000}});
    scheme(QStringLiteral("GOLD"), QStringLiteral("DEN"), 2, {{0, 99, 400}});
    employee(QStringLiteral("E1"), QDate(2015, 1, 1));
    employee(QStringLiteral("E2"), QDate(2015, 1, 1));
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 2, 1), 650);   // balance 350
    claimRow(QStringLiteral("E2"), QStringLiteral("GP"), QDate(2024, 2, 1), 850);   // balance 150
    run();
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("GP")), QStringLiteral("0.00/1000.00/350.00"));
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2025"), QStringLiteral("GP")), QStringLiteral("200.00/1000.00/1200.00"));
    EXPECT_EQ(row(QStringLiteral("E2"), QStringLiteral("2025"), QStringLiteral("GP")), QStringLiteral("150.00/1000.00/1150.00"));
    // Other claim codes carry nothing.
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2025"), QStringLiteral("DEN")), QStringLiteral("0.00/400.00/400.00"));
}

TEST_P(ClaimEntitlementTest, KzvWritesNextYearOnlyInARunForAll)
{
    customer_ = common::CustomerProfile({.customId1 = QStringLiteral("KZV"), .customId1Value = QStringLiteral("GP")});
    code(QStringLiteral("MED"), QStringLiteral("FLX"));
    exec(QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('TOJ_FLEX', 'FLEX1', 'FLX')"), {});
    scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 1, {{0, 99, 1000}});
    scheme(QStringLiteral("GOLD"), QStringLiteral("FLX"), 2, {{0, 99, 300}});
    employee(QStringLiteral("E1"), QDate(2015, 1, 1));
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 2, 1), 400);
    run(QStringLiteral("E1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MEDENT WHERE [YEAR] = '2025'")).asInt(), 0);
    run();
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2025"), QStringLiteral("GP")), QStringLiteral("0.00/1000.00/1000.00"));
    // What is left of this year's 1000 goes to the flexible code.
    EXPECT_EQ(row(QStringLiteral("E1"), QStringLiteral("2025"), QStringLiteral("FLX")), QStringLiteral("600.00/300.00/900.00"));
}

VELTO_DB_TEST_SUITE(ClaimEntitlementTest);

} // namespace
} // namespace velto::test
