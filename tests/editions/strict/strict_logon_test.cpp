// The strict logon: the tries of a showing, the day's count of failures
// with lock-out, the refusal of a user pending approval, the expiry of the
// master password, the missing administrator, and the ids without a PASS
// row (administrators, MASTER, the maintenance id) counted in the audit;
// the password checks outside "&Login" (the change-password dialog, the
// master-password dialog, the window closed without "&Login") counted
// alike; logons at the same moment on separate connections.

#include "editions/strict/strict_logon.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "shell/logon/forms/TFormLogin.h"
#include "shell/logon/login_fixture.h"
#include "shell/users/user_profile_transfer.h"
#include "platform/ui/progress.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <latch>
#include <thread>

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
        shell::UserLogon logon(db(), prompt, common::settings(), session().PasswordMethod);
        logon.setPolicy(&policy_);
        shell::LogonPolicyContext ctx{db(), prompt, common::settings(), QString()};
        policy_.admitUser(ctx, id);
        return policy_.judgeCredential(ctx, logon.identify(id, typed), LogonTries(db()));
    }

    // "Change Password" for the id, the old password and a new one typed
    // twice in the dialog, OK pressed; a dialog an error keeps open is
    // closed.
    void changeThroughWindow(TFormLogin& dlg, const QString& id, const QString& oldPassword)
    {
        if (!dlg.isVisible())
            dlg.show();
        type(dlg.editUser(), id);
        QTimer script;
        script.setInterval(5);
        QObject::connect(&script, &QTimer::timeout, &dlg, [&] {
            auto* d = dlg.findChild<shell::TFormPassword*>();
            if (!d || !d->isVisible())
                return;
            script.stop();
            d->oldPasswordEdit()->setText(oldPassword);
            d->newPasswordEdit()->setText(QStringLiteral("Fresh#Pass9x"));
            d->confirmPasswordEdit()->setText(QStringLiteral("Fresh#Pass9x"));
            click(d, "BtnOK");
            if (d->isVisible())
                d->reject();
        });
        script.start();
        click(&dlg, "BtnChangePassword");
    }

    // The failures counted today for the id: on its PASS row, else in the audit.
    qint64 failuresOf(const QString& id)
    {
        if (id == QLatin1String("BOB"))
            return passInt("ACCESSNUM");
        return FailuresToday(db(), id, today_);
    }

    QString storedPasswordOf(const QString& id)
    {
        if (id == QLatin1String("BOB"))
            return passValue(id, "PASSWORD");
        if (id == QLatin1String("MASTER"))
            return shell::StoredMasterPassword(db());
        return db::Query::scalar(db(), QStringLiteral("SELECT PASSWORD FROM SYSCONT WHERE USERID = :U"),
                                 {{QStringLiteral("U"), id}})
            .asString();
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

TEST_P(StrictLogon, ChangePasswordCountsWrongOldPasswordsAndHonoursTheLockOut)
{
    addBob(today_.addDays(-1), 0);
    const struct {
        const char* id;
        const char* right;
    } cases[] = {{"BOB", "Bob#pass12"}, {"ADMIN", "admin-pw1"}, {"MASTER", "master-pw"}};
    for (const auto& c : cases) {
        const QString id = QLatin1String(c.id);
        const QString before = storedPasswordOf(id);
        ScriptedPrompt prompt;
        auto dlg = dialog();
        for (int i = 1; i <= 3; ++i) {
            prompt.clear();
            changeThroughWindow(*dlg, id, QStringLiteral("wrong-old%1").arg(i));
            EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Invalid Password !")}) << c.id << " try " << i;
            EXPECT_EQ(failuresOf(id), i) << c.id;
            // The logon window takes no password that was not stored.
            EXPECT_EQ(dlg->editPwd()->text(), QString()) << c.id;
        }
        // The day's tries are used up: another guess, then the right old
        // password, are both refused and change nothing.
        for (const QString& old : QStringList{QStringLiteral("wrong-old4"), QLatin1String(c.right)}) {
            prompt.clear();
            changeThroughWindow(*dlg, id, old);
            EXPECT_EQ(prompt.texts(), QStringList{kLocked}) << c.id << " " << old.toStdString();
        }
        EXPECT_EQ(storedPasswordOf(id), before) << c.id;
    }
    EXPECT_TRUE(bobLocked());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USEPS")).asInt(), 0);
}

TEST_P(StrictLogon, TheMasterPasswordDialogCountsItsGuessesAndTakesNoAlternative)
{
    // One showing of the dialog in verification mode with the typed
    // passwords in turn, OK after each; whether it let the operation go on.
    auto verify = [this](const shell::LogonPolicy& policy, QStringList typed, ScriptedPrompt& prompt) {
        shell::TFormPassword pw(db(), prompt);
        pw.setChangeMode(false);
        pw.setUserFlag(false);
        pw.setPolicy(&policy);
        QTimer script;
        script.setInterval(5);
        QObject::connect(&script, &QTimer::timeout, &pw, [&] {
            if (!pw.isVisible())
                return;
            if (typed.isEmpty()) {
                pw.reject();
                return;
            }
            pw.oldPasswordEdit()->setText(typed.takeFirst());
            click(&pw, "BtnOK");
        });
        script.start();
        return pw.exec() == QDialog::Accepted;
    };
    {
        // The other programs take the installation's alternative.
        ScriptedPrompt prompt;
        EXPECT_TRUE(verify(shell::MainLogonPolicy(), {QStringLiteral("alt-pw1")}, prompt));
    }
    ScriptedPrompt prompt;
    EXPECT_FALSE(verify(policy_, {QStringLiteral("alt-pw1"), QStringLiteral("maint-pw"), QStringLiteral("guess")},
                        prompt));
    EXPECT_EQ(prompt.texts(), QStringList(3, QStringLiteral("Invalid Password !")));
    EXPECT_EQ(FailuresToday(db(), QStringLiteral("MASTER"), today_), 3);
    // A new showing: the master password's tries of the day are used up.
    prompt.clear();
    EXPECT_FALSE(verify(policy_, {QStringLiteral("master-pw")}, prompt));
    EXPECT_EQ(prompt.texts(), QStringList{kLocked});
    // The logon window refuses MASTER too.
    EXPECT_THROW(judge(QStringLiteral("MASTER"), QStringLiteral("master-pw"), prompt), InputError);
}

TEST_P(StrictLogon, AWindowClosedWithoutLoginIsJudgedAsALogin)
{
    ScriptedPrompt prompt;
    addBob(today_.addDays(-1), 0);
    auto dlg = dialog();
    dlg->show();
    type(dlg->editUser(), QStringLiteral("BOB"));
    for (int i = 1; i <= 3; ++i) {
        prompt.clear();
        type(dlg->editPwd(), QStringLiteral("wrong-%1").arg(i));
        QTest::keyClick(dlg->editPwd(), Qt::Key_Escape);
        EXPECT_EQ(prompt.texts(), QStringList{kInvalid}) << i;
        EXPECT_EQ(passInt("ACCESSNUM"), i);
    }
    prompt.clear();
    type(dlg->editPwd(), QStringLiteral("Bob#pass12"));
    QTest::keyClick(dlg->editPwd(), Qt::Key_Escape);
    EXPECT_EQ(prompt.texts(), QStringList{kLocked});
    EXPECT_FALSE(dlg->loggedOn());
    EXPECT_EQ(passInt("ACCESSNUM"), 3);
}

TEST_P(StrictLogon, LeavingTheOldPasswordBoxAnswersNoGuess)
{
    // The other programs say at once that the old password is wrong; here
    // only OK judges it, and counts it.
    const qint64 rid = db::Query::scalar(db(), QStringLiteral("SELECT RID FROM SYSCONT WHERE USERID = 'ADMIN'")).asInt();
    ScriptedPrompt prompt;
    shell::TFormPassword dlg(db(), prompt);
    dlg.setChangeMode(true);
    dlg.setTarget(shell::PasswordTarget::systemControl(rid));
    dlg.setPolicy(&policy_);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    for (const char* typed : {"admin-xx", "admin-yy", "admin-zz", "admin-pw1"}) {
        dlg.oldPasswordEdit()->setFocus();
        type(dlg.oldPasswordEdit(), QLatin1String(typed));
        QTest::keyClick(dlg.oldPasswordEdit(), Qt::Key_Tab);
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(FailuresToday(db(), QStringLiteral("ADMIN"), today_), 0);
    dlg.reject();
}

TEST_P(StrictLogon, TheMasterPasswordOfAGuardedOperationIsCountedLikeALogon)
{
    // The global change and the transfers into another company ask for the
    // master password itself: no maintenance secret of either kind, no
    // alternative.
    ScriptedPrompt prompt;
    const auto check = [&](const shell::LogonPolicy& policy, const char* typed) {
        return shell::CheckCompanyMasterPassword(policy, db(), QLatin1String(typed), QString(), prompt,
                                                 common::settings());
    };
    for (const char* typed : {"maint-pw", "Maint#hash1", "alt-pw1"}) {
        EXPECT_FALSE(check(shell::MainLogonPolicy(), typed)) << typed;
        EXPECT_FALSE(check(policy_, typed)) << typed;
    }
    // Only the strict program counted them; its day's tries are used up.
    EXPECT_EQ(FailuresToday(db(), QStringLiteral("MASTER"), today_), 3);
    try {
        check(policy_, "master-pw");
        ADD_FAILURE() << "not locked";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), kLocked);
    }
    EXPECT_TRUE(check(shell::MainLogonPolicy(), "master-pw"));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// Logons at the same moment, each on a connection and session of its own
// as separate workstations have. An in-memory SQLite database has no
// second connection; SQLite serialises its writers anyway.
class StrictLogonAtOnce : public StrictLogon {
protected:
    struct Workstation {
        std::unique_ptr<db::Database> db;
        common::Session session;
        shell::LogonPolicyContext context(ScriptedPrompt& prompt)
        {
            return {*db, prompt, common::settings(), QString()};
        }
    };

    std::vector<std::unique_ptr<Workstation>> workstations(int n)
    {
        std::vector<std::unique_ptr<Workstation>> w;
        for (int i = 0; i < n; ++i) {
            auto s = std::make_unique<Workstation>();
            s->db = std::make_unique<db::Database>(db().settings());
            s->session.Db = s->db.get();
            w.push_back(std::move(s));
        }
        return w;
    }

    // LockedOutBefore: refused before the password was looked at.
    enum class Verdict { Accepted, Refused, LockedOut, LockedOutBefore, Other };

    // One press of "&Login" as the window runs it: the refusals before the
    // password, then the verdict on it. wait runs between the two.
    Verdict logOnAt(Workstation& w, ScriptedPrompt& prompt, const QString& id, const QString& typed,
                    const std::function<void()>& wait = {})
    {
        try {
            shell::UserLogon logon(w.session.database(), prompt, common::settings(), w.session.PasswordMethod);
            logon.setPolicy(&policy_);
            shell::LogonPolicyContext ctx = w.context(prompt);
            try {
                policy_.admitUser(ctx, id);
            } catch (const InputError& e) {
                return e.message() == kLocked ? Verdict::LockedOutBefore : Verdict::Other;
            }
            if (wait)
                wait();
            policy_.judgeCredential(ctx, logon.identify(id, typed), LogonTries(*w.db));
            return Verdict::Accepted;
        } catch (const shell::LogonRefused&) {
            return Verdict::Refused;
        } catch (const InputError& e) {
            return e.message() == kLocked ? Verdict::LockedOut : Verdict::Other;
        } catch (...) {
            return Verdict::Other;
        }
    }
};

TEST_P(StrictLogonAtOnce, TwelveWrongPasswordsAtOnceAreEachCountedAndOnlyTheTriesJudged)
{
    if (!isPg())
        GTEST_SKIP() << "needs a second connection to the same database";
    addBob(today_.addDays(-1), 0);
    const int n = 12;
    auto stations = workstations(n);
    std::vector<ScriptedPrompt> prompts(n);
    std::vector<Verdict> verdicts(n, Verdict::Other);
    std::barrier start(n);
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            verdicts[i] = logOnAt(*stations[i], prompts[i], QStringLiteral("BOB"), QStringLiteral("wrong-%1").arg(i));
        });
    for (auto& t : threads)
        t.join();
    const auto count = [&](Verdict v) { return int(std::count(verdicts.begin(), verdicts.end(), v)); };
    // The row hands out the counts one by one: exactly the tries are
    // answered as wrong passwords, every later one with the lock-out.
    EXPECT_EQ(count(Verdict::Refused), 3);
    EXPECT_EQ(count(Verdict::LockedOut) + count(Verdict::LockedOutBefore), n - 3);
    // Every failure that reached the password is on the row; those refused
    // before it (the row was locked by then) are not.
    EXPECT_EQ(passInt("ACCESSNUM"), count(Verdict::Refused) + count(Verdict::LockedOut));
    EXPECT_TRUE(bobLocked());
    ScriptedPrompt prompt;
    // Locked: the right password is refused before it is looked at.
    EXPECT_EQ(logOnAt(*stations[0], prompt, QStringLiteral("BOB"), QStringLiteral("Bob#pass12")),
              Verdict::LockedOutBefore);
}

TEST_P(StrictLogonAtOnce, TheRightMasterPasswordAfterElevenFailuresAtOnceIsRefused)
{
    if (!isPg())
        GTEST_SKIP() << "needs a second connection to the same database";
    const int n = 12;
    auto stations = workstations(n);
    std::vector<ScriptedPrompt> prompts(n);
    std::vector<Verdict> verdicts(n, Verdict::Other);
    std::barrier start(n);
    // The right password is past the refusals before the password when the
    // eleven wrong ones start, and reaches its verdict after them.
    std::latch failed(n - 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            if (i == 0) {
                verdicts[i] = logOnAt(*stations[i], prompts[i], QStringLiteral("MASTER"), QStringLiteral("master-pw"),
                                      [&] {
                                          start.arrive_and_wait();
                                          failed.wait();
                                      });
                return;
            }
            start.arrive_and_wait();
            verdicts[i] = logOnAt(*stations[i], prompts[i], QStringLiteral("MASTER"), QStringLiteral("guess-%1").arg(i));
            failed.count_down();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(verdicts[0], Verdict::LockedOut);
    const auto count = [&](Verdict v) { return int(std::count(verdicts.begin() + 1, verdicts.end(), v)); };
    // No more wrong passwords than the tries are answered as such (fewer
    // when later failures were counted before an earlier one looked).
    EXPECT_LE(count(Verdict::Refused), 3);
    EXPECT_EQ(count(Verdict::Refused) + count(Verdict::LockedOut) + count(Verdict::LockedOutBefore), n - 1);
    EXPECT_EQ(FailuresToday(db(), QStringLiteral("MASTER"), today_), count(Verdict::Refused) + count(Verdict::LockedOut));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM AUDITDET WHERE USERID = 'MASTER' "
                                                     "AND OPERATION = 'Logon'"))
                  .asInt(),
              0);
}

// The transfer of a user profile into another company judges that
// company's master password there (here the same database on a second
// connection).
TEST_P(StrictLogonAtOnce, AProfileTransferCountsTheTargetsMasterPasswordGuesses)
{
    if (!isPg())
        GTEST_SKIP() << "needs a second connection to the same database";
    ScriptedPrompt prompt;
    ui::CountingProgress progress;
    shell::UserProfileTransfer transfer(db(), prompt, progress, [this](const QString&, bool) {
        return std::make_unique<db::Database>(db().settings());
    });
    // As the main window sets it up.
    transfer.setMasterCheck([&](db::Database& target, const QString& typed) {
        return shell::CheckCompanyMasterPassword(policy_, target, typed, QString(), prompt, common::settings());
    });
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(transfer.start({QStringLiteral("ACME"), false, QStringLiteral("ADMIN"), QStringLiteral("guess")}));
        EXPECT_EQ(prompt.last(), QStringLiteral("Invalid Master Password!"));
        EXPECT_EQ(FailuresToday(db(), QStringLiteral("MASTER"), today_), i);
    }
    prompt.clear();
    EXPECT_FALSE(transfer.start({QStringLiteral("ACME"), false, QStringLiteral("ADMIN"), QStringLiteral("master-pw")}));
    EXPECT_EQ(prompt.texts(), QStringList{kLocked});
}

VELTO_DB_TEST_SUITE(StrictLogon);
VELTO_DB_TEST_SUITE(StrictLogonAtOnce);

} // namespace
