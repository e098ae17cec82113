// The strict logon: the tries of a showing, the day's count of failures
// with lock-out, the refusal of a user pending approval, the expiry of the
// master password, the missing administrator, and the ids without a PASS
// row (administrators, MASTER, the maintenance id) counted in the audit.

#include "editions/strict/strict_logon.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "shell/logon/forms/TFormLogin.h"
#include "shell/logon/login_fixture.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::editions::strict;
using velto::shell::TFormLogin;
using velto::ui::ScriptedPrompt;

namespace {

const QString kLocked = QLatin1String(LockedOutMessage);
const QString kInvalid = QLatin1String(InvalidUserPasswordMessage);

class StrictLogon : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        test::LoginDbTest::SetUp();
        createTables({"AUDITDET", "USEPS"});
        // The maintenance id's own credential: a hash in the settings.
        QFile ini(dir_.filePath(QStringLiteral("VELTO.ini")));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("MAINTENANCE_PASSWORD_HASH=%1\n").arg(shell::HashPassword(QStringLiteral("Maint#hash1"))).toUtf8());
        ini.close();
        common::setSettings(common::SettingsFile::loadFile(ini.fileName(), dir_.path()));
        addSysCont(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), QStringLiteral("admin-pw1"));
    }

    void logOn(TFormLogin& dlg, const QString& id, const QString& password)
    {
        if (!dlg.isVisible())
            dlg.show();
        type(dlg.editUser(), id);
        type(dlg.editPwd(), password);
        click(&dlg, "BtnLogin");
    }

    std::unique_ptr<TFormLogin> dialog()
    {
        auto d = std::make_unique<TFormLogin>(session());
        d->setPolicy(&policy_);
        return d;
    }

    void addBob(const QDate& access, int failures, bool locked = false)
    {
        User u{QStringLiteral("BOB"), QStringLiteral("Bob#pass12")};
        u.accessDate = access;
        addUser(u);
        db::Query::run(db(), QStringLiteral("UPDATE PASS SET ACCESSNUM = :N, LOCKED = :L WHERE ID = 'BOB'"),
                       {{QStringLiteral("N"), failures}, {QStringLiteral("L"), locked}});
    }

    qint64 passInt(const char* column) { return passValue(QStringLiteral("BOB"), column).toLongLong(); }
    bool bobLocked()
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT LOCKED FROM PASS WHERE ID = 'BOB'")).asBool();
    }

    // The first check of "&Login" on the policy, as the window runs it.
    shell::LogonCredential judge(const QString& id, const QString& typed, ScriptedPrompt& prompt)
    {
        shell::LogonService service(session(), prompt, common::settings());
        service.setPolicy(&policy_);
        shell::LogonPolicyContext ctx{db(), prompt, common::settings(), QString()};
        policy_.admitUser(ctx, id);
        return policy_.judgeCredential(ctx, service.identify(id, typed), LogonTries(db()));
    }

    // Closes every change-password dialog the window opens, noting it.
    static void closeChangeDialogs(QTimer& guard, TFormLogin& dlg, bool& shown)
    {
        guard.setInterval(5);
        QObject::connect(&guard, &QTimer::timeout, &dlg, [&dlg, &shown] {
            auto* d = dlg.findChild<shell::TFormPassword*>();
            if (d && d->isVisible()) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("Change Password"));
                shown = true;
                d->reject();
            }
        });
        guard.start();
    }

    StrictLogonPolicy policy_;
    const QDate today_ = QDate::currentDate();
};

TEST_P(StrictLogon, TriesOfAShowingAreAtLeastThree)
{
    const struct {
        int attempt;
        int tries;
    } cases[] = {{0, 3}, {2, 3}, {3, 3}, {5, 5}};
    for (const auto& c : cases) {
        db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET ATTEMPT = :A"), {{QStringLiteral("A"), c.attempt}});
        EXPECT_EQ(LogonTries(db()), c.tries) << c.attempt;
        ScriptedPrompt prompt;
        auto dlg = dialog();
        dlg->show();
        EXPECT_EQ(dlg->attemptLimit(), c.tries) << c.attempt;
    }
}

TEST_P(StrictLogon, ThreeFailuresEndTheShowingAndTheFourthOfTheDayLocks)
{
    ScriptedPrompt prompt;
    addBob(today_.addDays(-3), 2);
    {
        auto dlg = dialog();
        for (int i = 1; i <= 3; ++i) {
            logOn(*dlg, QStringLiteral("BOB"), QStringLiteral("wrong-%1").arg(i));
            EXPECT_EQ(int(prompt.texts().count(kInvalid)), i);
            EXPECT_EQ(passInt("ACCESSNUM"), i);
            EXPECT_EQ(dlg->isVisible(), i < 3);
        }
        EXPECT_FALSE(dlg->loggedOn());
    }
    EXPECT_EQ(passDate(QStringLiteral("BOB"), "ACCESS_DATE"), today_);
    EXPECT_FALSE(bobLocked());

    prompt.clear();
    auto dlg = dialog();
    logOn(*dlg, QStringLiteral("BOB"), QStringLiteral("wrong-4"));
    EXPECT_TRUE(prompt.wasShown(kLocked));
    EXPECT_FALSE(prompt.wasShown(kInvalid));
    EXPECT_TRUE(bobLocked());
    EXPECT_TRUE(dlg->isVisible());
    // Locked: the right password is refused too, before any check.
    prompt.clear();
    logOn(*dlg, QStringLiteral("BOB"), QStringLiteral("Bob#pass12"));
    EXPECT_EQ(prompt.texts(), QStringList{kLocked});
    EXPECT_FALSE(dlg->loggedOn());
    EXPECT_EQ(passInt("ACCESSNUM"), 4);
}

TEST_P(StrictLogon, TheDaysTriesReachedRefuseTheRightPassword)
{
    ScriptedPrompt prompt;
    addBob(today_, 3);
    auto dlg = dialog();
    logOn(*dlg, QStringLiteral("BOB"), QStringLiteral("Bob#pass12"));
    EXPECT_EQ(prompt.texts(), QStringList{kLocked});
    EXPECT_FALSE(dlg->loggedOn());
    EXPECT_TRUE(dlg->isVisible());
    // Below the tries the right password logs on and clears the count.
    db::Query::run(db(), QStringLiteral("UPDATE PASS SET ACCESSNUM = 2 WHERE ID = 'BOB'"));
    logOn(*dlg, QStringLiteral("BOB"), QStringLiteral("Bob#pass12"));
    EXPECT_TRUE(dlg->loggedOn());
    EXPECT_EQ(passInt("ACCESSNUM"), 0);
}

TEST_P(StrictLogon, AFailureOnALaterDayStartsTheCountAgain)
{
    ScriptedPrompt prompt;
    addBob(today_.addDays(-1), 3);
    auto dlg = dialog();
    logOn(*dlg, QStringLiteral("BOB"), QStringLiteral("wrong"));
    EXPECT_TRUE(prompt.wasShown(kInvalid));
    EXPECT_EQ(passInt("ACCESSNUM"), 1);
    EXPECT_EQ(passDate(QStringLiteral("BOB"), "ACCESS_DATE"), today_);
    EXPECT_FALSE(bobLocked());
}

TEST_P(StrictLogon, FailuresOfAUserWhoNeverLoggedOnAreCounted)
{
    ScriptedPrompt prompt;
    addBob(QDate(), 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_THROW(judge(QStringLiteral("BOB"), QStringLiteral("wrong"), prompt), shell::LogonRefused);
        EXPECT_EQ(passInt("ACCESSNUM"), i);
    }
    // The first logon's change is still due: no day was written.
    EXPECT_FALSE(passDate(QStringLiteral("BOB"), "ACCESS_DATE").isValid());
    try {
        judge(QStringLiteral("BOB"), QStringLiteral("wrong"), prompt);
        ADD_FAILURE() << "not locked";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), kLocked);
    }
    EXPECT_TRUE(bobLocked());
}

TEST_P(StrictLogon, AUserPendingApprovalIsRefusedBeforeAnyCheck)
{
    ScriptedPrompt prompt;
    db().addColumn(QStringLiteral("PASS"), db::ColumnDef("APPROVED", 'C', 1));
    addBob(QDate(), 0);
    db::Query::run(db(), QStringLiteral("UPDATE PASS SET APPROVED = 'P' WHERE ID = 'BOB'"));
    auto dlg = dialog();
    bool changeShown = false;
    QTimer guard;
    closeChangeDialogs(guard, *dlg, changeShown);
    logOn(*dlg, QStringLiteral("BOB"), QStringLiteral("Bob#pass12"));
    EXPECT_EQ(prompt.texts(), QStringList{QLatin1String(NotApprovedMessage)});
    EXPECT_FALSE(changeShown);
    EXPECT_FALSE(dlg->loggedOn());
    EXPECT_EQ(passInt("ACCESSNUM"), 0);
}

TEST_P(StrictLogon, AnExpiredMasterPasswordIsChangedBeforeTheLogonGoesOn)
{
    ScriptedPrompt prompt;
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET ISMASTER = 3, MASTER_EXPIRED_DATE = :D"),
                   {{QStringLiteral("D"), today_.addDays(-1)}});
    auto dlg = dialog();
    bool changeShown = false;
    QTimer guard;
    closeChangeDialogs(guard, *dlg, changeShown);
    logOn(*dlg, QStringLiteral("MASTER"), QStringLiteral("master-pw"));
    EXPECT_TRUE(changeShown);
    // Closed without a change: the logon goes on with the dialog's empty entry.
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Invalid Password !")));
    EXPECT_FALSE(dlg->loggedOn());

    // A master password that does not expire logs on at once.
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET ISMASTER = 0"));
    changeShown = false;
    logOn(*dlg, QStringLiteral("MASTER"), QStringLiteral("master-pw"));
    EXPECT_FALSE(changeShown);
    EXPECT_TRUE(dlg->loggedOn());
}

TEST_P(StrictLogon, AMissingAdministratorIsReportedAndNeverMade)
{
    ScriptedPrompt prompt;
    {
        auto dlg = dialog();
        dlg->show();
        EXPECT_FALSE(prompt.anyContains(QStringLiteral("ADMIN")));
    }
    db::Query::run(db(), QStringLiteral("DELETE FROM SYSCONT"));
    for (int showing = 0; showing < 2; ++showing) {
        prompt.clear();
        auto dlg = dialog();
        dlg->show();
        EXPECT_TRUE(prompt.anyContains(QStringLiteral("administrator ADMIN of this company is missing")));
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM SYSCONT")).asInt(), 0);
    }
}

TEST_P(StrictLogon, TheMaintenanceIdLogsOnOnlyWithItsHashedCredential)
{
    ScriptedPrompt prompt;
    // The enciphered maintenance password of the other programs opens nothing here.
    EXPECT_THROW(judge(QStringLiteral("ZMAINT"), QStringLiteral("maint-pw"), prompt), shell::LogonRefused);
    const shell::LogonCredential c = judge(QStringLiteral("ZMAINT"), QStringLiteral("Maint#hash1"), prompt);
    EXPECT_EQ(c.kind, shell::LogonCredential::Kind::Maintenance);
    EXPECT_TRUE(c.matches);
    // Both are audited: the failure and the logon.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM AUDITDET WHERE USERID = 'ZMAINT' AND OPERATION = 'Logon failed'")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM AUDITDET WHERE USERID = 'ZMAINT' AND OPERATION = 'Logon'")).asInt(), 1);
    // The good logon clears the day's count.
    EXPECT_EQ(FailuresToday(db(), QStringLiteral("ZMAINT"), today_), 0);
}

TEST_P(StrictLogon, IdsWithoutAPassRowAreLockedOutLikeAnyUser)
{
    const struct {
        const char* id;
        const char* right;
        const char* refusal;
    } cases[] = {
        {"ZMAINT", "Maint#hash1", ""},
        {"MASTER", "master-pw", "Invalid Password !"},
        {"ADMIN", "admin-pw1", "Invalid ID !"},
    };
    for (const auto& c : cases) {
        ScriptedPrompt prompt;
        const QString id = QLatin1String(c.id);
        for (int i = 1; i <= 3; ++i) {
            try {
                judge(id, QStringLiteral("wrong"), prompt);
                ADD_FAILURE() << c.id << " accepted";
            } catch (const shell::LogonRefused& e) {
                EXPECT_EQ(e.message(), QLatin1String(c.refusal)) << c.id;
            }
            EXPECT_EQ(FailuresToday(db(), id, today_), i) << c.id;
        }
        // The day's tries are used up: even the right password is refused.
        try {
            judge(id, QLatin1String(c.right), prompt);
            ADD_FAILURE() << c.id << " not locked";
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), kLocked) << c.id;
        }
    }
}

VELTO_DB_TEST_SUITE(StrictLogon);

} // namespace
