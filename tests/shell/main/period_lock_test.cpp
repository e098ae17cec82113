#include "main_fixture.h"

#include "shell/logon/forms/TFormLogin.h"
#include "shell/logon/period_lock.h"
#include "shell/customer_variants.h"
#include "shell/logon/forms/period_session.h"

#include <QKeyEvent>

using namespace velto;

TEST(PeriodLock, LockedExactlyWhenLockIsTAndLockPeriodReachesThePeriod)
{
    struct Case {
        const char* lock;
        const char* lockPeriod;
        const char* period;
        bool locked;
    };
    const Case cases[] = {
        {"T", "202405", "202405", true},  {"T", "202405", "202406", false}, {"T", "202405", "202312", true},
        {"F", "202405", "202405", false}, {"", "202405", "202401", false},  {"T", "", "202405", false},
        {"T", " ", "000000", true},       {"t", "202405", "202405", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::IsPeriodLocked(QLatin1String(c.lock), QLatin1String(c.lockPeriod), QLatin1String(c.period)),
                  c.locked)
            << c.lock << "/" << c.lockPeriod << "/" << c.period;
        EXPECT_EQ(shell::LockStatusText(QLatin1String(c.lock), QLatin1String(c.lockPeriod), QLatin1String(c.period)),
                  c.locked ? QStringLiteral("Status: Locked") : QStringLiteral("Status: Unlock"));
    }
}

TEST(PeriodLock, PriorPeriod)
{
    const std::pair<const char*, const char*> cases[] = {
        {"202401", "202312"}, {"202410", "202409"}, {"202411", "202410"}, {"202412", "202411"}, {"200001", "199912"}};
    for (const auto& [p, prior] : cases)
        EXPECT_EQ(shell::PriorPeriod(QLatin1String(p)), QLatin1String(prior)) << p;
}

TEST(PeriodSelection, MonthAndCyclePopups)
{
    EXPECT_EQ(shell::MonthPopupPeriod(QStringLiteral("202405"), QStringLiteral("period11")), QStringLiteral("202411"));
    EXPECT_EQ(shell::MonthPopupPeriod(QStringLiteral("202405"), QStringLiteral("period01")), QStringLiteral("202401"));
    const std::tuple<const char*, const char*, const char*> cycles[] = {
        {"Week1", "1", "Week1"}, {"Week5", "5", "Week5"}, {"MidMth", "M", "Mid"}, {"EndMth", "E", "End"}};
    for (const auto& [item, code, caption] : cycles) {
        auto c = shell::CycleFromItem(QLatin1String(item));
        ASSERT_TRUE(c) << item;
        EXPECT_EQ(c->code, QLatin1String(code));
        EXPECT_EQ(c->caption, QLatin1String(caption));
    }
    EXPECT_FALSE(shell::CycleFromItem(QStringLiteral("period01")));
    EXPECT_FALSE(shell::CycleFromItem(QStringLiteral("Week7")));
}

TEST(PeriodSelection, CompanyChoiceFiltersByKindAndCustomer)
{
    using K = shell::SelectionKind;
    const shell::SelectionRow row{QStringLiteral("C'1"), QStringLiteral("Acme O'Co"), QStringLiteral("CF1")};
    struct Case {
        const char* name;
        K kind;
        common::CustomerCodes codes;
        const char* companySql;
        std::optional<const char*> cpfRefSql;   // none: left as it was
        std::optional<const char*> cpfNo;       // none: left as it was
        const char* caption;
    };
    const Case cases[] = {
        {"company", K::Company, {}, " and EMPSERV.COMPANY = :SF_1", std::nullopt, std::nullopt,
         "Acme O'Co [Company Query : On ]"},
        {"company, CPF reference", K::Company, {.customId2 = QStringLiteral("CPFREF")}, " and EMPSERV.COMPANY = :SF_1",
         " and CPF_REF = :SF_1", "CF1", "Acme O'Co [Company Query : On ]"},
        {"section", K::Section, {.customId2 = QStringLiteral("CO_VERSION")}, " and EMPLOYEE.SECTION_CODE = :SF_1", "",
         std::nullopt, "Acme O'Co [Section Query : On ]"},
        {"account", K::CpfAccount, {}, " and ASB_AC_NO = :SF_1", " and ASB_AC_NO = :SF_1", "CF1",
         "Acme O'Co [CPF Ref# Query : On ]"},
        {"account, CPF&BANK", K::CpfAccount, {.customerId = QStringLiteral("MULTICOMPANY with CPF&BANK")}, "", "", "CF1",
         "Acme O'Co [CPF Ref# Query : On ]"},
        {"account, CPF reference", K::CpfAccount, {.customId2 = QStringLiteral("CO_VERSION")}, " and ASB_AC_NO = :SF_1",
         " and CPF_REF = :SF_1", "CF1", "Acme O'Co [CPF Ref# Query : On ]"},
    };
    const auto expectFilter = [&](const common::SqlFilter& f, const char* sql) {
        EXPECT_EQ(f.sql, QLatin1String(sql));
        if (f.sql.isEmpty())
            EXPECT_TRUE(f.params.isEmpty());
        else
            EXPECT_EQ(f.params, (QList<std::pair<QString, db::Value>>{{QStringLiteral("SF_1"), row.code}}));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::CompanySelection got = shell::ChooseCompanySelection(
            c.kind, row, shell::Variants::of(common::CustomerProfile(c.codes)), QStringLiteral("ACME"));
        EXPECT_TRUE(got.chosen);
        EXPECT_EQ(got.selectedCompanyCode, row.code);
        EXPECT_EQ(got.companyName, row.company);
        EXPECT_EQ(got.caption, QLatin1String(c.caption));
        expectFilter(got.companySelectionFilter, c.companySql);
        ASSERT_EQ(got.cpfRefFilter.has_value(), c.cpfRefSql.has_value());
        if (c.cpfRefSql)
            expectFilter(*got.cpfRefFilter, *c.cpfRefSql);
        ASSERT_EQ(got.selectedCpfNo.has_value(), c.cpfNo.has_value());
        if (c.cpfNo)
            EXPECT_EQ(*got.selectedCpfNo, QLatin1String(*c.cpfNo));
    }

    // The cancelled dialog clears every company filter and names the
    // company of the parameter row, whatever the command.
    for (const K kind : {K::Company, K::Section, K::CpfAccount}) {
        const shell::CompanySelection none = shell::ChooseCompanySelection(
            kind, std::nullopt, shell::Variants::of(common::CustomerProfile({.customId2 = QStringLiteral("CPFREF")})),
            QStringLiteral("ACME"));
        EXPECT_FALSE(none.chosen);
        EXPECT_TRUE(none.selectedCompanyCode.isEmpty());
        EXPECT_TRUE(none.companySelectionFilter.isEmpty());
        ASSERT_TRUE(none.cpfRefFilter);
        EXPECT_TRUE(none.cpfRefFilter->isEmpty());
        EXPECT_FALSE(none.selectedCpfNo);
        EXPECT_EQ(none.caption, QStringLiteral("ACME"));
        EXPECT_EQ(none.companyName, QStringLiteral("ACME"));
    }
}

class PeriodLockDb : public test::MainDbTest {};

TEST_P(PeriodLockDb, RunInJanuaryLocksDecemberInEveryYearRow)
{
    setLock(QStringLiteral("2024"), QStringLiteral("T"), QStringLiteral("202310"));
    setLock(QStringLiteral("2025"), QStringLiteral("F"), QString());
    session().setPeriod(QStringLiteral("202401"));
    EXPECT_TRUE(shell::LockPriorPeriod(session().database(), session().TableCoSetup(), session().auditTablesSource(), session().userContext(), session().periodContext()));
    EXPECT_EQ(paypara1(QStringLiteral("2024"), "LOCKPERIOD"), QStringLiteral("202312"));
    EXPECT_EQ(paypara1(QStringLiteral("2025"), "LOCKPERIOD"), QStringLiteral("202312"));
    EXPECT_EQ(auditOperations(), QStringList({"Lock Period Log in"}));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT EMPCODE FROM AUDITDET")).asString(), QStringLiteral("SYSTEM"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT OLD_VALUE || '>' || NEW_VALUE FROM AUDITDTL WHERE FIELD = 'LOCK_PERIOD'"))
                  .asString(),
              QStringLiteral("202310>202312"));
    // The session's own row is read again: January is open, December closed.
    EXPECT_FALSE(shell::IsSessionPeriodLocked(session().TableCoSetup(), session().EditPeriod));
    session().setPeriod(QStringLiteral("202312"));
    EXPECT_EQ(shell::LockStatusText(session().TableCoSetup(), session().EditPeriod), QStringLiteral("Status: Unlock"));   // 2023 has no row
}

TEST_P(PeriodLockDb, NoLockNoChange)
{
    setLock(QStringLiteral("2024"), QStringLiteral("F"), QStringLiteral("202301"));
    session().setPeriod(QStringLiteral("202410"));
    EXPECT_FALSE(shell::LockPriorPeriod(session().database(), session().TableCoSetup(), session().auditTablesSource(), session().userContext(), session().periodContext()));
    EXPECT_EQ(paypara1(QStringLiteral("2024"), "LOCKPERIOD"), QStringLiteral("202301"));
    EXPECT_TRUE(auditOperations().isEmpty());
}

TEST_P(PeriodLockDb, ChangeToAYearWithoutParametersRestoresThePeriod)
{
    setLock(QStringLiteral("2025"), QStringLiteral("T"), QStringLiteral("202511"));
    session().setPeriod(QStringLiteral("202512"));
    session().setPeriod(QStringLiteral("202601"));   // as the login dialog copies it
    const auto r = shell::ApplyChangedPeriod(session(), QStringLiteral("202512"), prompt_);
    EXPECT_TRUE(r.restored);
    EXPECT_EQ(session().EditPeriod, QStringLiteral("202512"));
    EXPECT_EQ(session().PeriodYear, QStringLiteral("2025"));
    EXPECT_EQ(r.period, QStringLiteral("202512"));
    EXPECT_TRUE(prompt_.wasShown(shell::MissingYearAfterChangeMessage()));
    EXPECT_EQ(r.lockStatus, QStringLiteral("Status: Unlock"));
    EXPECT_EQ(r.queryText, QStringLiteral("Query : ALL"));

    // A year with parameters is kept; an empty LOCKPERIOD reads as unlocked.
    setLock(QStringLiteral("2024"), QStringLiteral("T"), QString());
    prompt_.clear();
    session().setPeriod(QStringLiteral("202403"));
    const auto kept = shell::ApplyChangedPeriod(session(), QStringLiteral("202512"), prompt_);
    EXPECT_FALSE(kept.restored);
    EXPECT_EQ(session().EditPeriod, QStringLiteral("202403"));
    EXPECT_EQ(kept.lockStatus, QStringLiteral("Status: Unlock"));
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

TEST_P(PeriodLockDb, PageUpInTheLoginPeriodCrossesTheYear)
{
    shell::TFormLogin login(session(), prompt_);
    QLineEdit* period = login.editPeriod();
    const std::tuple<const char*, Qt::Key, const char*> cases[] = {
        {"202512", Qt::Key_PageUp, "202601"}, {"202601", Qt::Key_PageDown, "202512"}, {"202405", Qt::Key_PageUp, "202406"}};
    for (const auto& [from, key, to] : cases) {
        period->setText(QLatin1String(from));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(period, &press);
        EXPECT_EQ(period->text(), QLatin1String(to)) << from;
    }
}

VELTO_DB_TEST_SUITE(PeriodLockDb);
