// The older build's claim-entitlement processing: no balance notice for
// the maintenance user, the text of an employee query that cannot be
// opened kept in "MEDICAL.SQL", the maintenance user's copy of the claim
// query in "SQL.txt", and, as in the main program, no entitlement for an
// employee hired after the year.

#include "claims_fixture.h"

#include "claims/claim_entitlement_run.h"
#include "claims/claim_service.h"
#include "common/session/settings_file.h"
#include "editions/older/older_edition.h"
#include "platform/ui/progress.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::claims;

namespace velto::test {
namespace {

// Runs the entitlement computation and the claim load against a small seeded company and checks
// what reaches the prompt, the MEDENT table and a temporary folder. SetUp gives one employee a
// scheme for June 2024, and each test then picks a context, runs it and reads the outcome through
// row() and file(). The settings point their temp folder at temp_, so the text files written by
// the older diagnostics land where file() looks.
class OlderClaimEntitlementTest : public ClaimsTest {
protected:
    void SetUp() override
    {
        ClaimsTest::SetUp();
        setPeriod(QStringLiteral("202406"));
        code(QStringLiteral("MED"), QStringLiteral("GP"));
        scheme(QStringLiteral("GOLD"), QStringLiteral("GP"), 1, {{0, 99, 1000}});
        employee(QStringLiteral("E1"), QDate(2015, 1, 1));
        settings_.tempFolder = temp_.path();
    }
    // Makes the current user the maintenance user, so a missing balance notice comes from the
    // older diagnostics and not from running as an ordinary user.
    ClaimContext olderContext()
    {
        ClaimContext c = context();
        c.maintenanceUserId = user_.userId;
        c.diagnostics = editions::older::OlderClaimDiagnostics(settings_);
        return c;
    }
    ClaimEntitlementResult run(const ClaimContext& c, const QString& empNo = QString())
    {
        ui::CountingProgress progress;
        ClaimEntitlementRun r(c, prompt_, progress);
        return r.run({empNo});
    }
    // An absent file gives "missing" and an empty one gives an empty string, so the two cannot be
    // confused.
    QString file(const char* name)
    {
        QFile f(temp_.filePath(QLatin1String(name)));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("missing");
        return QString::fromUtf8(f.readAll());
    }
    // "none" means no stored row, which differs from a row holding zeros ("0.00/0.00").
    QString row(const QString& empNo)
    {
        db::Query q(db(), QStringLiteral("SELECT [CURRENT], BALANCE FROM MEDENT WHERE EMP_NO = :E AND [YEAR] = '2024' "
                                         "AND CLAIM_CODE = 'GP'"));
        q.bind(QStringLiteral("E"), empNo);
        q.open();
        return q.eof() ? QStringLiteral("none")
                       : q.money(QStringLiteral("CURRENT")).toString(2) + QLatin1Char('/') + q.money(QStringLiteral("BALANCE")).toString(2);
    }
    QTemporaryDir temp_;
    common::SettingsFile settings_;
};

TEST_P(OlderClaimEntitlementTest, NoBalanceNoticeAndNoEntitlementBeforeHire)
{
    employee(QStringLiteral("E2"), QDate(2025, 3, 1));
    // The claim falls in 2024, so the balance is 1000 - 200 = 800.00, while CURRENT stays at
    // 1000.00.
    claimRow(QStringLiteral("E1"), QStringLiteral("GP"), QDate(2024, 2, 1), 200);

    // The main program tells its maintenance user each stored balance.
    ClaimContext main = context();
    main.maintenanceUserId = user_.userId;
    run(main);
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("EMPLOYEE:E1 YEAR : 2024 MEDICAL CODE : GP BALANCE : 800.00")});

    // Both runs share prompt_, so the main program's notice must go before the check for silence.
    prompt_.clear();
    const ClaimEntitlementResult r = run(olderContext());
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.employees, 1);
    EXPECT_EQ(row(QStringLiteral("E1")), QStringLiteral("1000.00/800.00"));
    // Hired in the next year: nothing for 2024.
    EXPECT_EQ(row(QStringLiteral("E2")), QStringLiteral("none"));
    EXPECT_EQ(file("MEDICAL.SQL"), QStringLiteral("missing"));
}

TEST_P(OlderClaimEntitlementTest, FailingEmployeeQueryLeavesItsText)
{
    // The filter names a column that does not exist, so the database refuses the employee query.
    filter_.queryProfileFilter = common::SqlFilter::constant(QStringLiteral(" and EMPLOYEE.NO_SUCH_COLUMN = 'X'"));
    const ClaimEntitlementResult r = run(olderContext());
    EXPECT_EQ(r.employees, 0);
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_EQ(row(QStringLiteral("E1")), QStringLiteral("none"));
    const QString sql = file("MEDICAL.SQL");
    EXPECT_TRUE(sql.contains(QStringLiteral("EMPLOYEE.NO_SUCH_COLUMN = 'X'"))) << sql.toStdString();
    // Finding the ordering as well as the filter shows that the file holds the query past its
    // conditions.
    EXPECT_TRUE(sql.contains(QStringLiteral("order by employee.emp_no"))) << sql.toStdString();
}

TEST_P(OlderClaimEntitlementTest, MaintenanceUserGetsACopyOfTheClaimQuery)
{
    // This load comes first because the maintenance user's load below leaves SQL.txt behind in the
    // same folder.
    ClaimContext other = olderContext();
    other.maintenanceUserId = QStringLiteral("ZMAINT");
    ClaimService(other, prompt_).load(QStringLiteral("E1"));
    EXPECT_EQ(file("SQL.txt"), QStringLiteral("missing"));

    ClaimService(olderContext(), prompt_).load(QStringLiteral("E1"));
    // The copy keeps the parameter name :E, not the employee number bound to it.
    EXPECT_TRUE(file("SQL.txt").startsWith(QStringLiteral("SELECT * FROM MEDICAL WHERE EMPCODE = :E"))) << file("SQL.txt").toStdString();
}

} // namespace

VELTO_DB_TEST_SUITE(OlderClaimEntitlementTest);

} // namespace velto::test
