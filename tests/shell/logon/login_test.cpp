/*
 * Drives the logon dialog as a user would and checks three things after each attempt: the messages
 * shown, the session it filled and the PASS row it wrote. Most cases follow one path: insert a
 * user and profile lines, create a ScriptedPrompt, open the dialog on the shared session, log on,
 * then run the employee SQL built from that session to see which employees remain. A successful
 * logon leaves LOCK at T, so a later ordinary logon of the same user needs either a scripted yes
 * or a reset of that column. Tests that run the dialog modally queue their input first, since the
 * call blocks until it closes.
 */
#include "common/sql/employee_sql.h"
#include "common/sql/query_condition.h"
#include "common/values/scrambler.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/logon/forms/TFormLogin.h"
#include "shell/main/printer_catalog.h"
#include "shell/logon/login_fixture.h"

#include <QComboBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velto;
using velto::shell::TFormLogin;
using velto::ui::ScriptedPrompt;

namespace {

// The logged-on user's standard employee selection.
common::SqlFilter employeeSqlOf(const common::Session& s)
{
    // The user id, period year and customer are read from the session, so this gives a meaningful
    // selection only after a logon has filled them.
    return common::BuildEmployeeSql(common::EmployeeSqlContext::of(s.UserId, s.PeriodYear, s.customer), false);
}

class Login : public velto::test::LoginDbTest {
protected:
    // Fills the dialog and presses "&Login".
    void logOn(TFormLogin& dlg, const QString& id, const QString& password)
    {
        // An open dialog is left as it is, so repeated calls count as further attempts in the same
        // run; the tests of the three-failure limit depend on that. The click is handled before
        // this returns, including a password change dialog opened on the way.
        if (!dlg.isVisible())
            dlg.show();
        type(dlg.editUser(), id);
        type(dlg.editPwd(), password);
        click(&dlg, "BtnLogin");
    }

    // Counts whole messages that equal the text, not messages that merely contain it.
    int count(const ScriptedPrompt& p, const QString& text)
    {
        return int(p.texts().count(text));
    }
};

TEST_P(Login, OrdinaryUserFillsTheSession)
{
    ScriptedPrompt prompt;
    User u;
    u.id = QStringLiteral("ALICE");
    u.password = QStringLiteral("alice-pw1");
    u.query = QStringLiteral("T");
    u.hideWage = QStringLiteral("T");
    u.period = QStringLiteral("202403");
    u.cycle = QStringLiteral("M");
    addUser(u);
    // With QUERY at T, the PQUERY lines narrow the user to matching employees. Here only
    // department FIN passes, which drops E3.
    addQueryLine("PQUERY", QStringLiteral("ALICE"), QStringLiteral("DEPARTMENT"), QStringLiteral("="), QStringLiteral("FIN"));
    Emp fin{QStringLiteral("E1"), QStringLiteral("Fin"), QStringLiteral("FIN")};
    Emp hidden{QStringLiteral("E2"), QStringLiteral("Fin hidden"), QStringLiteral("FIN")};
    // With HIDEWAGE at T for the user, employees who carry this flag themselves are filtered out,
    // so E2 goes although its department matches.
    hidden.hideWage = QStringLiteral("T");
    Emp hr{QStringLiteral("E3"), QStringLiteral("Hr"), QStringLiteral("HR")};
    Emp notMine{QStringLiteral("E4"), QStringLiteral("Fin other"), QStringLiteral("FIN")};
    for (const Emp& e : {fin, hidden, hr})
        addEmployee(e, {QStringLiteral("ALICE")});
    // E4 matches the department too but is linked to BOB, so its absence from the result proves
    // the restriction to the user's own employees.
    addEmployee(notMine, {QStringLiteral("BOB")});

    TFormLogin dlg(session());
    dlg.show();
    EXPECT_EQ(dlg.editUser()->text(), QStringLiteral("MASTER"));
    // Typing a known id (in any case) brings that user's last period and cycle.
    type(dlg.editUser(), QStringLiteral("alice"));
    EXPECT_EQ(dlg.editUser()->text(), QStringLiteral("ALICE"));
    EXPECT_EQ(dlg.period(), QStringLiteral("202403"));
    EXPECT_EQ(dlg.cycle(), QStringLiteral("M"));
    type(dlg.editPwd(), QStringLiteral("alice-pw1"));
    click(&dlg, "BtnLogin");

    ASSERT_TRUE(dlg.loggedOn()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    common::Session& s = session();
    EXPECT_EQ(s.UserId, QStringLiteral("ALICE"));
    EXPECT_EQ(s.UserRole, QString());
    EXPECT_EQ(s.HideWage, QStringLiteral("T"));
    EXPECT_EQ(s.ViewOnly, QStringLiteral("N"));
    EXPECT_EQ(s.AuditFlag, QStringLiteral("T"));
    EXPECT_TRUE(s.LockBasic);
    EXPECT_EQ(s.AccessLock, QStringLiteral("E9"));
    EXPECT_EQ(s.AllowView, QStringLiteral("T"));
    EXPECT_EQ(s.CareerRights, QStringLiteral("T"));
    EXPECT_EQ(s.EditPeriod, QStringLiteral("202403"));
    // No pay group periods exist in this test, so the year starts on 1 January of the year in
    // 202403.
    EXPECT_EQ(s.YearStart, QDate(2024, 1, 1));
    EXPECT_EQ(s.LogonPassword, QStringLiteral("alice-pw1"));
    EXPECT_TRUE(s.AutoPromptReport);
    EXPECT_EQ(s.ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_FALSE(s.QueryProfileFilter.isEmpty());
    EXPECT_FALSE(s.HideWageCondition.isEmpty());
    // The T marks the user as logged on. It stays until a logout, and a further logon then asks
    // whether to continue.
    EXPECT_EQ(passValue(QStringLiteral("ALICE"), "[LOCK]"), QStringLiteral("T"));
    EXPECT_EQ(passValue(QStringLiteral("ALICE"), "APPLYPWD"), QStringLiteral("T"));
    EXPECT_EQ(passValue(QStringLiteral("ALICE"), "PERIOD"), QStringLiteral("202403"));
    EXPECT_EQ(passValue(QStringLiteral("ALICE"), "CYCLE"), QStringLiteral("M"));
    EXPECT_EQ(passValue(QStringLiteral("ALICE"), "ACCESSNUM"), QStringLiteral("0"));
    EXPECT_EQ(passDate(QStringLiteral("ALICE"), "ACCESS_DATE"), QDate::currentDate());
    // The typed password must not turn up in a message.
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("alice-pw1")));

    // Every later form: the user's employees, narrowed by the profile and the hide-wage filter.
    common::SqlFilter sql = employeeSqlOf(s) + s.QueryProfileFilter + common::HideWageFilter(s.HideWage, s.HideWageCondition);
    // Of four employees one is left: E2 falls to the hide-wage filter, E3 to the profile and E4 to
    // the user restriction.
    EXPECT_EQ(employeesOf(sql), QStringList{QStringLiteral("E1")});
    // Without the two filters the user's own three remain, the hidden one among them.
    EXPECT_EQ(employeesOf(s.UserEmployeeSql).size(), 3);
}

TEST_P(Login, ThreeWrongPasswordsEndTheDialog)
{
    ScriptedPrompt prompt;
    addUser({QStringLiteral("BOB"), QStringLiteral("bob-pw12")});
    TFormLogin dlg(session());
    for (int i = 1; i <= 3; ++i) {
        // On the first pass the dialog has not been shown yet; logOn does that. On the later
        // passes it must still be open from the attempt before.
        EXPECT_TRUE(dlg.isVisible() || i == 1);
        logOn(dlg, QStringLiteral("BOB"), QStringLiteral("wrong-%1").arg(i));
        EXPECT_EQ(count(prompt, QStringLiteral("Invalid Password !")), i);
        // The third failure closes the dialog: it is visible after attempts 1 and 2 and gone after
        // 3.
        EXPECT_EQ(dlg.isVisible(), i < 3);
    }
    EXPECT_FALSE(dlg.loggedOn());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.editUser()->text().isEmpty());
    // A failed logon leaves the row alone: the user is not marked as logged on and the last access
    // date stays at the fixture's 2 January 2024.
    EXPECT_EQ(passValue(QStringLiteral("BOB"), "[LOCK]"), QStringLiteral("F"));
    EXPECT_FALSE(passDate(QStringLiteral("BOB"), "ACCESS_DATE") == QDate::currentDate());
}

TEST_P(Login, UnknownIdsAndWrongBuiltInPasswordsCountAsAttempts)
{
    ScriptedPrompt prompt;
    TFormLogin dlg(session());
    // The first of three failures. An unknown id, a wrong maintenance password and an empty master
    // password add up in one count, although they show different messages or none.
    logOn(dlg, QStringLiteral("NOBODY"), QStringLiteral("x"));
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Invalid ID !")));
    // The maintenance id with a wrong password: nothing is shown.
    prompt.clear();
    logOn(dlg, QStringLiteral("ZMAINT"), QStringLiteral("guess"));
    EXPECT_FALSE(prompt.wasShown(QStringLiteral("Invalid ID !")));
    EXPECT_FALSE(prompt.wasShown(QStringLiteral("Invalid Password !")));
    // The master id with an empty password opens nothing; the third failure closes.
    logOn(dlg, QStringLiteral("MASTER"), QString());
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Invalid Password !")));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.loggedOn());
}

TEST_P(Login, BuiltInAndSystemControlUsers)
{
    // The first argument selects the role: ADMIN gives SYSCON, SUSER gives SUSER and AUDITOR gives
    // AUDIT.
    addSysCont(QStringLiteral("ADMIN"), QStringLiteral("SYSCON"), QStringLiteral("admin-pw"));
    addSysCont(QStringLiteral("SUSER"), QStringLiteral("SUPER1"), QStringLiteral("super-pw"));
    addSysCont(QStringLiteral("AUDITOR"), QStringLiteral("AUD1"), QStringLiteral("audit-pw"));
    addSysCont(QStringLiteral("SUSER"), QStringLiteral("DUMMY1"), QStringLiteral("DUMMY"));

    // One logon and what it must leave in the session. An empty role belongs to the two users that
    // do not come from SYSCONT, and they may also change data, hence N for view only.
    struct Case {
        const char* id;
        const char* password;
        const char* role;
        const char* viewOnly;
    };
    for (const Case& c : {Case{"SYSCON", "admin-pw", "SYSCON", "T"}, Case{"SUPER1", "super-pw", "SUSER", "T"},
                          Case{"AUD1", "audit-pw", "AUDIT", "T"}, Case{"MASTER", "master-pw", "", "N"},
                          Case{"ZMAINT", "maint-pw", "", "N"}}) {
        SCOPED_TRACE(c.id);
        ScriptedPrompt prompt;
        // Set to T on purpose: these users must end with N, which shows that the logon overwrites
        // a value left by an earlier session.
        session().HideWage = QStringLiteral("T");
        TFormLogin dlg(session());
        logOn(dlg, QLatin1String(c.id), QLatin1String(c.password));
        ASSERT_TRUE(dlg.loggedOn()) << prompt.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(session().UserId, QLatin1String(c.id));
        EXPECT_EQ(session().UserRole, QLatin1String(c.role));
        EXPECT_EQ(session().ViewOnly, QLatin1String(c.viewOnly));
        EXPECT_EQ(session().HideWage, QStringLiteral("N"));
        EXPECT_TRUE(session().QueryProfileFilter.isEmpty());
    }

    ScriptedPrompt prompt;
    TFormLogin dlg(session());
    // The password is the stored one, so the refusal comes from its value and not from a mismatch.
    // The dialog stays open for another try.
    logOn(dlg, QStringLiteral("DUMMY1"), QStringLiteral("DUMMY"));
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("DUMMY Password not allowed!")));
    EXPECT_FALSE(dlg.loggedOn());
    EXPECT_TRUE(dlg.isVisible());
}

TEST_P(Login, FirstLogonForcesAPasswordChange)
{
    ScriptedPrompt prompt;
    User u{QStringLiteral("NEWBIE"), QStringLiteral("initial1")};
    // A null access date marks a user who has not logged on before. That alone forces the change
    // here, since no expiry date is set.
    u.accessDate = QDate();
    u.renewPeriod = 6;
    addUser(u);

    TFormLogin dlg(session());
    bool changed = false;
    // Must be armed before logOn, because the click on the login button does not return until the
    // password dialog has closed.
    whenPasswordDialogShows(&dlg, [&](shell::TFormPassword* pw) {
        EXPECT_EQ(pw->windowTitle(), QStringLiteral("Change Password"));
        type(pw->oldPasswordEdit(), QStringLiteral("initial1"));
        type(pw->newPasswordEdit(), QStringLiteral("fresh-pw9"));
        type(pw->confirmPasswordEdit(), QStringLiteral("fresh-pw9"));
        click(pw, "BtnOK");
        changed = true;
    });
    logOn(dlg, QStringLiteral("NEWBIE"), QStringLiteral("initial1"));
    // Guards against a logon that passes without opening the password dialog, in which case the
    // callback would not have run.
    EXPECT_TRUE(changed);
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("User password has been changed ")));
    ASSERT_TRUE(dlg.loggedOn()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // The session carries the new password, not the one typed into the logon dialog; a later
    // re-login fills its password box from here.
    EXPECT_EQ(session().LogonPassword, QStringLiteral("fresh-pw9"));
    const QString stored = passValue(QStringLiteral("NEWBIE"), "PASSWORD");
    EXPECT_TRUE(shell::VerifyStoredPassword(stored, QStringLiteral("fresh-pw9"), QString()));
    EXPECT_FALSE(shell::VerifyStoredPassword(stored, QStringLiteral("initial1"), QString()));
    EXPECT_EQ(passDate(QStringLiteral("NEWBIE"), "EFF_DATE"), QDate::currentDate());
    // The new expiry date is today plus the six months of renewPeriod.
    EXPECT_EQ(passDate(QStringLiteral("NEWBIE"), "EXPIRED_DATE"), QDate::currentDate().addMonths(6));
    EXPECT_EQ(passDate(QStringLiteral("NEWBIE"), "ACCESS_DATE"), QDate::currentDate());
}

TEST_P(Login, ExpiredPasswordMustBeChangedToLogOn)
{
    ScriptedPrompt prompt;
    User u{QStringLiteral("OLDIE"), QStringLiteral("expired1")};
    u.accessDate = QDate::currentDate().addMonths(-4);
    // Expired since yesterday, with a renewal period of 3. The period matters: with 0 the logon is
    // refused outright, as the STALE user in the last test shows.
    u.expiredDate = QDate::currentDate().addDays(-1);
    u.renewPeriod = 3;
    addUser(u);

    // Closing the change without a new password: no logon.
    TFormLogin dlg(session());
    // Each call serves one password dialog, so the second attempt below arms its own.
    whenPasswordDialogShows(&dlg, [&](shell::TFormPassword* pw) { click(pw, "BtnClose"); });
    logOn(dlg, QStringLiteral("OLDIE"), QStringLiteral("expired1"));
    EXPECT_FALSE(dlg.loggedOn());
    // The abandoned change counts as a wrong password: the box is emptied and the message shown,
    // yet the dialog stays open for the retry.
    EXPECT_TRUE(dlg.editPwd()->text().isEmpty());
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Invalid Password !")));

    whenPasswordDialogShows(&dlg, [&](shell::TFormPassword* pw) {
        type(pw->oldPasswordEdit(), QStringLiteral("expired1"));
        type(pw->newPasswordEdit(), QStringLiteral("renewed1"));
        type(pw->confirmPasswordEdit(), QStringLiteral("renewed1"));
        click(pw, "BtnOK");
    });
    logOn(dlg, QStringLiteral("OLDIE"), QStringLiteral("expired1"));
    ASSERT_TRUE(dlg.loggedOn()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // The three months are counted from the day of the change, not from the old expiry date.
    EXPECT_EQ(passDate(QStringLiteral("OLDIE"), "EXPIRED_DATE"), QDate::currentDate().addMonths(3));
}

TEST_P(Login, LegacyPasswordLogsOnOnceThenIsAHash)
{
    struct Case {
        const char* method;
        QString stored;
    };
    const QString typed = QStringLiteral("legacy7");
    // The stored form is plain text when the method is empty, and the encoded form for
    // Cryptograph. Both must accept the same typed password.
    for (const Case& c : {Case{"", typed}, Case{"Cryptograph", common::CryptEncode(QStringLiteral("Cryptograph"), typed)}}) {
        SCOPED_TRACE(c.method);
        // Both cases use the same id, so the row of the case before has to go first.
        db().execScript(QStringLiteral("DELETE FROM PASS"));
        User u{QStringLiteral("LEGACY"), c.stored};
        // Stores the text as it stands; otherwise addUser would hash it and the legacy path would
        // not be reached.
        u.hashed = false;
        addUser(u);
        // The method tells the check how to read a stored value that is not a hash, so it must be
        // set before the logon.
        session().PasswordMethod = QLatin1String(c.method);
        ScriptedPrompt prompt;
        TFormLogin dlg(session());
        logOn(dlg, QStringLiteral("LEGACY"), typed);
        ASSERT_TRUE(dlg.loggedOn()) << prompt.texts().join(QLatin1Char('|')).toStdString();
        const QString now = passValue(QStringLiteral("LEGACY"), "PASSWORD");
        EXPECT_TRUE(shell::IsHashedPassword(now));
        // The method is still passed along, but a hashed value must verify under either method.
        EXPECT_TRUE(shell::VerifyStoredPassword(now, typed, session().PasswordMethod));
        EXPECT_FALSE(now.contains(typed));

        // The next logon goes through the hash (the first session was not logged out).
        prompt.answerYes(QStringLiteral("never logout"));
        TFormLogin again(session());
        logOn(again, QStringLiteral("LEGACY"), typed);
        EXPECT_TRUE(again.loggedOn());
        // An unchanged value shows that the conversion happens once and that a logon through the
        // hash does not write the password again.
        EXPECT_EQ(passValue(QStringLiteral("LEGACY"), "PASSWORD"), now);
    }
    // A legacy master password is replaced in every year's row.
    session().PasswordMethod.clear();
    db().execScript(QStringLiteral("UPDATE PAYPARA1 SET MASTER = 'old-master'"));
    ScriptedPrompt prompt;
    TFormLogin dlg(session());
    logOn(dlg, QStringLiteral("MASTER"), QStringLiteral("old-master"));
    ASSERT_TRUE(dlg.loggedOn());
    velto::db::Query q(db(), QStringLiteral("SELECT MASTER FROM PAYPARA1"));
    // The fixture has rows for 2024 and 2025, so converting just the row of the current period
    // would leave one that fails here.
    for (q.open(); !q.eof(); q.next())
        EXPECT_TRUE(shell::VerifyStoredPassword(q.text(QStringLiteral("MASTER")), QStringLiteral("old-master"), QString()));
}

TEST_P(Login, HideWageProfiles)
{
    User q{QStringLiteral("HIDEQ"), QStringLiteral("hide-pw1")};
    // Q hides wages by the user's CQUERY lines, whereas T goes by the flag on each employee.
    q.hideWage = QStringLiteral("Q");
    addUser(q);
    {
        ScriptedPrompt prompt;
        TFormLogin dlg(session());
        logOn(dlg, QStringLiteral("HIDEQ"), QStringLiteral("hide-pw1"));
        // A Q user without lines has no rule for what to hide, so the logon is refused instead of
        // showing everyone, and the session's user stays empty.
        EXPECT_TRUE(prompt.wasShown(QStringLiteral("Invalid blank Query profile!")));
        EXPECT_FALSE(dlg.loggedOn());
        EXPECT_TRUE(session().UserId.isEmpty());
    }
    // CQUERY works the opposite way to PQUERY: employees that match are taken out. BOARD therefore
    // removes H1 and leaves H2.
    addQueryLine("CQUERY", QStringLiteral("HIDEQ"), QStringLiteral("DEPARTMENT"), QStringLiteral("="), QStringLiteral("BOARD"));
    addEmployee({QStringLiteral("H1"), QStringLiteral("Director"), QStringLiteral("BOARD")}, {QStringLiteral("HIDEQ")});
    addEmployee({QStringLiteral("H2"), QStringLiteral("Clerk"), QStringLiteral("ADM")}, {QStringLiteral("HIDEQ")});
    ScriptedPrompt prompt;
    TFormLogin dlg(session());
    logOn(dlg, QStringLiteral("HIDEQ"), QStringLiteral("hide-pw1"));
    ASSERT_TRUE(dlg.loggedOn()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(session().HideWage, QStringLiteral("Q"));
    EXPECT_EQ(employeesOf(employeeSqlOf(session()) + common::HideWageFilter(session().HideWage, session().HideWageCondition)),
              QStringList{QStringLiteral("H2")});
    // Forms that show one employee ask the same profile whose wage is masked.
    common::HiddenWageCheck check(db(), session().HideWageQueryCondition);
    // The same profile asked for single employees: H1 in BOARD is masked, H2 in ADM is not.
    EXPECT_TRUE(check.WageHiddenFromUser(QStringLiteral("H1"), session().UserId, session().HideWage, QString()));
    EXPECT_FALSE(check.WageHiddenFromUser(QStringLiteral("H2"), session().UserId, session().HideWage, QString()));
}

TEST_P(Login, HostileProfileNeitherWidensNorPassesUnchecked)
{
    User u{QStringLiteral("EVE"), QStringLiteral("eve-pw12")};
    // Makes the PQUERY lines take effect. EVE has two employees, so a filter that was widened or
    // dropped would return V1, V2 or both.
    u.query = QStringLiteral("T");
    addUser(u);
    addEmployee({QStringLiteral("V1"), QStringLiteral("Fin"), QStringLiteral("FIN")}, {QStringLiteral("EVE")});
    addEmployee({QStringLiteral("V2"), QStringLiteral("Hr"), QStringLiteral("HR")}, {QStringLiteral("EVE")});
    // Quotes and "or 1=1" in a value are only a value: nobody matches it.
    for (const QString& hostile : {QStringLiteral("X' OR '1'='1"), QStringLiteral("FIN' or 1=1 --")}) {
        SCOPED_TRACE(hostile.toStdString());
        db().execScript(QStringLiteral("DELETE FROM PQUERY"));
        // The logon of the pass before left LOCK at T, which would bring up the question about a
        // missing logout.
        db().execScript(QStringLiteral("UPDATE PASS SET [LOCK] = 'F'"));
        addQueryLine("PQUERY", QStringLiteral("EVE"), QStringLiteral("DEPARTMENT"), QStringLiteral("="), hostile);
        ScriptedPrompt prompt;
        TFormLogin dlg(session());
        logOn(dlg, QStringLiteral("EVE"), QStringLiteral("eve-pw12"));
        ASSERT_TRUE(dlg.loggedOn());
        // The whole text is compared with the department, quotes included. No department has that
        // name, so the list is empty; had the "or 1=1" worked as SQL, employees would come back.
        EXPECT_EQ(employeesOf(employeeSqlOf(session()) + session().QueryProfileFilter), QStringList());
    }
    // A semicolon is refused at logon and breaks nothing.
    {
        db().execScript(QStringLiteral("DELETE FROM PQUERY"));
        db().execScript(QStringLiteral("UPDATE PASS SET [LOCK] = 'F'"));
        // The loop's logons left EVE in the session. Clearing her makes the empty id checked below
        // a statement about this refused logon.
        session().UserId.clear();
        addQueryLine("PQUERY", QStringLiteral("EVE"), QStringLiteral("DEPARTMENT"), QStringLiteral("="),
                     QStringLiteral("FIN'; DELETE FROM EMPLOYEE; --"));
        ScriptedPrompt prompt;
        TFormLogin dlg(session());
        logOn(dlg, QStringLiteral("EVE"), QStringLiteral("eve-pw12"));
        EXPECT_FALSE(dlg.loggedOn());
        EXPECT_TRUE(prompt.wasShown(QStringLiteral("Invalid delimiter [;] found!")));
        EXPECT_TRUE(session().UserId.isEmpty());
        // Both employees are still there, so the DELETE inside the value was not executed.
        EXPECT_EQ(velto::db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMPLOYEE")).asInt(), 2);
    }
    // A bracket left open is refused at logon.
    db().execScript(QStringLiteral("DELETE FROM PQUERY"));
    // The last argument is an opening bracket that no later line closes. The value itself is
    // harmless, so the refusal can only come from the bracket check.
    addQueryLine("PQUERY", QStringLiteral("EVE"), QStringLiteral("DEPARTMENT"), QStringLiteral("="),
                 QStringLiteral("FIN"), QString(), QStringLiteral("("));
    ScriptedPrompt prompt;
    TFormLogin dlg(session());
    logOn(dlg, QStringLiteral("EVE"), QStringLiteral("eve-pw12"));
    EXPECT_FALSE(dlg.loggedOn());
    EXPECT_TRUE(prompt.anyContains(QStringLiteral("brackets"))) << prompt.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(Login, UserNotLoggedOutIsAsked)
{
    User u{QStringLiteral("CAROL"), QStringLiteral("carol-pw")};
    // As left behind by a session that ended without a logout; the password is right, so only the
    // question stands between the user and the logon.
    u.lock = QStringLiteral("T");
    addUser(u);
    ScriptedPrompt prompt;
    // A part of the message is enough to match; further down the full text is given, which also
    // fixes its wording.
    prompt.answerNo(QStringLiteral("never logout"));
    TFormLogin dlg(session());
    logOn(dlg, QStringLiteral("CAROL"), QStringLiteral("carol-pw"));
    EXPECT_FALSE(dlg.loggedOn());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.editUser()->text(), QStringLiteral("MASTER"));   // the remembered id is put back
    prompt.answerYes(QStringLiteral("System found the userid never logout, Please Yes to continue."));
    logOn(dlg, QStringLiteral("CAROL"), QStringLiteral("carol-pw"));
    EXPECT_TRUE(dlg.loggedOn());
    // Both scripted answers were used, so the question came up on each of the two attempts.
    EXPECT_EQ(prompt.pendingAnswers(), 0);
}

TEST_P(Login, CycleAndPeriodControls)
{
    ScriptedPrompt prompt;
    addUser({QStringLiteral("DAVE"), QStringLiteral("dave-pw1")});
    // Must be set before the dialog is created. It cuts the cycle list to two entries and makes
    // week cycles such as 3 invalid.
    session().WeeklyDisabled = true;
    TFormLogin dlg(session());
    dlg.show();
    EXPECT_EQ(dlg.editCycle()->count(), 2);
    EXPECT_EQ(dlg.cycle(), QStringLiteral("E"));
    type(dlg.editUser(), QStringLiteral("DAVE"));
    type(dlg.editPwd(), QStringLiteral("dave-pw1"));
    // Puts the text in directly, since 3 is not offered by the list. The check has to happen at
    // the login click.
    dlg.editCycle()->setEditText(QStringLiteral("3"));
    click(&dlg, "BtnLogin");
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("3 cycle is not a valid value.")));
    EXPECT_FALSE(dlg.loggedOn());

    type(dlg.editPeriod(), QStringLiteral("202512"));
    // A period is a year and a month, so stepping is not plain arithmetic: 202512 goes up to
    // 202601, not 202513, and back down to 202512.
    QTest::keyClick(dlg.editPeriod(), Qt::Key_PageUp);
    EXPECT_EQ(dlg.period(), QStringLiteral("202601"));
    QTest::keyClick(dlg.editPeriod(), Qt::Key_PageDown);
    EXPECT_EQ(dlg.period(), QStringLiteral("202512"));
    QTest::mouseClick(dlg.findChild<QToolButton*>(QStringLiteral("SpinPeriodDown")), Qt::LeftButton);
    EXPECT_EQ(dlg.period(), QStringLiteral("202511"));
    EXPECT_EQ(shell::ShiftPeriod(QStringLiteral("202601"), -1), QStringLiteral("202512"));
    EXPECT_EQ(shell::CycleCaption(QStringLiteral("M")), QStringLiteral("Mid"));
    EXPECT_EQ(shell::CycleCaption(QStringLiteral("3")), QStringLiteral("Week3"));
    EXPECT_EQ(shell::CycleCaption(QStringLiteral("E")), QStringLiteral("End"));

    // Enter moves through the boxes in their order; the spin buttons are no stop.
    QApplication::setActiveWindow(&dlg);
    dlg.editUser()->setFocus();
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        // The name is taken before Enter is pressed, so four presses give four names; the fifth is
        // read after the loop without pressing Enter on the login button.
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    order << QApplication::focusWidget()->objectName();
    EXPECT_EQ(order.join(QLatin1Char(',')), QStringLiteral("EditUser,EditPwd,EditPeriod,EditCycle,BtnLogin"));

    // Logout leaves without a logon; the run copies the period into the session.
    click(&dlg, "BtnLogout");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.loggedOn());
}

TEST_P(Login, PrinterOfTheUser)
{
    // Stands in for the installed printers and records the index the logon selects; -1 means
    // nothing was chosen.
    struct Printers : shell::PrinterCatalog {
        QStringList printerNames() const override { return {QStringLiteral("Draft"), QStringLiteral("Office")}; }
        void setCurrentPrinter(int index) override { current = index; }
        int current = -1;
    } printers;
    // The catalog is shared and now points at a local object, so the old one has to be put back
    // before the test ends.
    shell::PrinterCatalog* old = shell::setPrinterCatalog(&printers);
    User u{QStringLiteral("PAT"), QStringLiteral("pat-pw12")};
    // The number is a zero-based index and fits the name: entry 1 of Draft, Office is Office.
    u.printer = QStringLiteral("1");
    u.printerName = QStringLiteral("Office");
    addUser(u);
    {
        ScriptedPrompt prompt;
        TFormLogin dlg(session());
        logOn(dlg, QStringLiteral("PAT"), QStringLiteral("pat-pw12"));
        ASSERT_TRUE(dlg.loggedOn());
        EXPECT_EQ(session().PrinterIndex, 1);
        EXPECT_EQ(printers.current, 1);
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    }
    // The stored index 1 still exists, but its name no longer agrees. The logon succeeds with a
    // warning and index -1 instead of taking whichever printer stands at that place.
    velto::db::Query::run(db(), QStringLiteral("UPDATE PASS SET PRINTERNAME = 'Gone'"));
    ScriptedPrompt prompt;
    // PAT is still marked as logged on from the block above.
    prompt.answerYes(QStringLiteral("never logout"));
    TFormLogin dlg(session());
    logOn(dlg, QStringLiteral("PAT"), QStringLiteral("pat-pw12"));
    EXPECT_TRUE(dlg.loggedOn());
    EXPECT_EQ(session().PrinterIndex, -1);
    EXPECT_TRUE(prompt.anyContains(QStringLiteral("System is unable to locate your application printer")));
    shell::setPrinterCatalog(old);
}

TEST_P(Login, ReloginKeepsTheUserAndCancelPutsThePeriodBack)
{
    ScriptedPrompt prompt;
    User u{QStringLiteral("RITA"), QStringLiteral("rita-pw12")};
    u.period = QStringLiteral("202402");
    u.cycle = QStringLiteral("E");
    addUser(u);
    {
        TFormLogin first(session());
        // Queued before the blocking call; it fires once the dialog's event loop runs.
        QTimer::singleShot(0, [&] {
            type(first.editUser(), QStringLiteral("RITA"));
            type(first.editPwd(), QStringLiteral("rita-pw12"));
            click(&first, "BtnLogin");
        });
        ASSERT_TRUE(shell::RunLoginDialog(first));
    }
    // Nobody typed a period: entering the id brought 202402 from the PASS row, and running the
    // dialog copied it into the session.
    EXPECT_EQ(session().EditPeriod, QStringLiteral("202402"));
    EXPECT_EQ(session().EditCycle, QStringLiteral("E"));

    // Change Period: the user id is fixed and the password comes from the session.
    TFormLogin dlg(session());
    dlg.editPeriod()->setText(session().EditPeriod);
    dlg.setReloginMode(true);
    // The checks sit inside the callback because the re-login state can only be seen while the
    // dialog is running.
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(dlg.editUser()->isEnabled());
        EXPECT_EQ(dlg.editUser()->text(), QStringLiteral("RITA"));
        EXPECT_EQ(dlg.editPwd()->text(), QStringLiteral("rita-pw12"));
        EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("BtnCancel"))->isVisible());
        QTest::keyClick(dlg.editPeriod(), Qt::Key_PageUp);
        click(&dlg, "BtnCancel");
    });
    EXPECT_FALSE(dlg.run());
    // Page Up had moved the box to 202403, but cancelling leaves the session's period as it was.
    EXPECT_EQ(session().EditPeriod, QStringLiteral("202402"));
    EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("BtnCancel"))->isVisible());

    dlg.setReloginMode(true);
    QTimer::singleShot(0, [&] {
        QTest::keyClick(dlg.editPeriod(), Qt::Key_PageUp);
        click(&dlg, "BtnLogin");
    });
    EXPECT_TRUE(dlg.run()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // One Page Up gives 202403, so the dialog started again from 202402; had the cancelled step
    // stayed in the box, this would be 202404.
    EXPECT_EQ(session().EditPeriod, QStringLiteral("202403"));
    EXPECT_EQ(passValue(QStringLiteral("RITA"), "PERIOD"), QStringLiteral("202403"));
}

TEST_P(Login, ReloginRebuildsTheMainEmployeeQuery)
{
    ScriptedPrompt prompt;
    User u{QStringLiteral("RENE"), QStringLiteral("rene-pw12")};
    u.query = QStringLiteral("T");
    u.period = QStringLiteral("202404");
    u.cycle = QStringLiteral("E");
    addUser(u);
    addQueryLine("PQUERY", QStringLiteral("RENE"), QStringLiteral("DEPARTMENT"), QStringLiteral("="), QStringLiteral("FIN"));
    addEmployee({QStringLiteral("R1"), QStringLiteral("Fin"), QStringLiteral("FIN")}, {QStringLiteral("RENE")});
    addEmployee({QStringLiteral("R2"), QStringLiteral("Hr"), QStringLiteral("HR")}, {QStringLiteral("RENE")});
    addEmployee({QStringLiteral("R3"), QStringLiteral("Fin, other user"), QStringLiteral("FIN")}, {QStringLiteral("ZED")});

    // Takes the place of the main window and keeps what the dialog hands over, so that both
    // selections can be run against the database afterwards.
    struct Host : shell::ReloginHost {
        void runLoginInitialisation(const QString& userId, const common::SqlFilter& sql) override
        {
            initUser = userId;
            init = sql;
            ++calls;
        }
        void setEmployeeQuery(const common::SqlFilter& sql) override { employees = sql; }
        QString initUser;
        common::SqlFilter init, employees;
        int calls = 0;
    } host;

    {
        TFormLogin first(session());
        // The host is attached for the ordinary logon too; otherwise the zero calls checked below
        // would prove nothing.
        first.setReloginHost(&host);
        QTimer::singleShot(0, [&] {
            type(first.editUser(), QStringLiteral("RENE"));
            type(first.editPwd(), QStringLiteral("rene-pw12"));
            click(&first, "BtnLogin");
            // If the logon is refused, the dialog would stay open and the blocking call would not
            // return, so the failure is recorded and the dialog is left through Logout.
            if (first.isVisible()) {
                ADD_FAILURE() << prompt.texts().join(QLatin1Char('|')).toStdString();
                click(&first, "BtnLogout");
            }
        });
        ASSERT_TRUE(shell::RunLoginDialog(first)) << prompt.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(host.calls, 0);   // only a re-login rebuilds the main window's query

    TFormLogin dlg(session());
    dlg.editPeriod()->setText(session().EditPeriod);
    dlg.setReloginMode(true);
    dlg.setReloginHost(&host);
    QTimer::singleShot(0, [&] {
        click(&dlg, "BtnLogin");
        // Same precaution for the re-login: cancelling makes run return false, which the assertion
        // reports.
        if (dlg.isVisible())
            click(&dlg, "BtnCancel");
    });
    ASSERT_TRUE(dlg.run()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(host.initUser, QStringLiteral("RENE"));
    // The initialisation query is not narrowed: it finds all three employees, including R3, who is
    // linked to ZED.
    EXPECT_EQ(employeesOf(host.init).size(), 3);
    // The profile tests a column of EMPSERV: the user's own rows, narrowed.
    EXPECT_EQ(employeesOf(host.employees), QStringList{QStringLiteral("R1")});
    // An empty profile filter leaves the selection at all three as well; the narrowing to one came
    // with the profile.
    EXPECT_EQ(employeesOf(shell::ReloginEmployeeSql(QStringLiteral("RENE"), common::SqlFilter())).size(), 3);
}

TEST_P(Login, YearRangeAndBranchFilterAfterLogon)
{
    ScriptedPrompt prompt;
    User u{QStringLiteral("YVES"), QStringLiteral("yves-pw12")};
    u.period = QStringLiteral("202406");
    u.cycle = QStringLiteral("E");
    addUser(u);
    // For 2024 the STD rows run from 26 December 2023 to 25 December 2024. The LEAVE row would
    // stretch that from January 2023 to December 2025, and the 2025 row belongs to another year.
    velto::db::Query::run(db(), QStringLiteral(
        "INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, START_DATE, END_DATE) VALUES "
        "('STD', 2024, '202401', '2023-12-26', '2024-01-25'), ('STD', 2024, '202412', '2024-11-26', '2024-12-25'), "
        "('LEAVE', 2024, '202401', '2023-01-01', '2025-12-31'), ('STD', 2025, '202501', '2024-12-26', '2025-01-25')"));
    // This row identifies the customer whose second branch is to be left out; it must be there
    // before the logon.
    velto::db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) "
                                               "VALUES ('CUSTOMID1', 'NARVOLD', 'NARVOLD')"));
    addEmployee({QStringLiteral("Y1"), QStringLiteral("Main"), QStringLiteral("FIN")}, {QStringLiteral("YVES")});
    addEmployee({QStringLiteral("Y2"), QStringLiteral("Second"), QStringLiteral("FIN")}, {QStringLiteral("YVES")});
    addEmployee({QStringLiteral("Y3"), QStringLiteral("No branch"), QStringLiteral("FIN")}, {QStringLiteral("YVES")});
    velto::db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET BRANCH_CODE = 'MAIN' WHERE EMP_NO = 'Y1'"));
    velto::db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET BRANCH_CODE = 'SECOND' WHERE EMP_NO = 'Y2'"));
    // In SQL a null is neither equal nor unequal to SECOND, so a plain "not equal" test would lose
    // Y3. The employee must stay in the selection.
    velto::db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET BRANCH_CODE = NULL WHERE EMP_NO = 'Y3'"));

    TFormLogin dlg(session());
    logOn(dlg, QStringLiteral("YVES"), QStringLiteral("yves-pw12"));
    ASSERT_TRUE(dlg.loggedOn()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // The year runs over the pay groups' periods, the LEAVE group left out.
    EXPECT_EQ(session().YearStart, QDate(2023, 12, 26));
    EXPECT_EQ(session().YearEnd, QDate(2024, 12, 25));
    // The customer's second branch is left out of every employee selection.
    EXPECT_EQ(employeesOf(employeeSqlOf(session()) + session().QueryProfileFilter +
                          common::SqlFilter::constant(QStringLiteral(" order by employee.emp_no"))),
              (QStringList{QStringLiteral("Y1"), QStringLiteral("Y3")}));
}

TEST_P(Login, ProfileDatesAreReadInTheCompanyDateFormat)
{
    // In Qt, mm stands for minutes, so the month has to become MM, while an upper-case YYYY or DD
    // has to become lower case.
    EXPECT_EQ(common::QtDateFormatOf(QStringLiteral("dd/mm/yyyy")), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(common::QtDateFormatOf(QStringLiteral("YYYY-MM-DD")), QStringLiteral("yyyy-MM-dd"));

    // Changes the format in both year rows before the logon, which reads it into the session.
    velto::db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET G_DATEFORMAT = 'mm/dd/yyyy'"));
    ScriptedPrompt prompt;
    User u{QStringLiteral("MONA"), QStringLiteral("mona-pw12")};
    u.query = QStringLiteral("T");
    u.period = QStringLiteral("202405");
    u.cycle = QStringLiteral("E");
    addUser(u);
    // 1 July 2010 in the company's month-first format.
    addQueryLine("PQUERY", QStringLiteral("MONA"), QStringLiteral("HIRED_DATE"), QStringLiteral(">="),
                 QStringLiteral("07/01/2010"), QStringLiteral("D"));
    Emp march{QStringLiteral("M1"), QStringLiteral("March"), QStringLiteral("FIN")};
    march.hired = QDate(2010, 3, 1);
    Emp august{QStringLiteral("M2"), QStringLiteral("August"), QStringLiteral("FIN")};
    august.hired = QDate(2010, 8, 1);
    addEmployee(march, {QStringLiteral("MONA")});
    addEmployee(august, {QStringLiteral("MONA")});

    TFormLogin dlg(session());
    logOn(dlg, QStringLiteral("MONA"), QStringLiteral("mona-pw12"));
    ASSERT_TRUE(dlg.loggedOn()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(employeesOf(employeeSqlOf(session()) + session().QueryProfileFilter),
              QStringList{QStringLiteral("M2")});
    EXPECT_EQ(session().ShortDateFormat, QStringLiteral("mm/dd/yyyy"));
}

TEST_P(Login, RefusalsOfTheCloseCheckAndThePasswordCommand)
{
    // Expired before the last logon and no renewal to force a change.
    User stale{QStringLiteral("STALE"), QStringLiteral("stale-pw1")};
    // The expiry of 1 January lies before the last access of 1 February, and renewPeriod keeps its
    // default 0, so the user is refused rather than sent to the password dialog.
    stale.expiredDate = QDate(2024, 1, 1);
    stale.accessDate = QDate(2024, 2, 1);
    addUser(stale);
    User today{QStringLiteral("TODAY"), QStringLiteral("today-pw1")};
    addUser(today);
    // Puts today's date in as the last password change, which is what blocks a second change on
    // the same day.
    velto::db::Query::run(db(), QStringLiteral("UPDATE PASS SET CHG_PWD_DATE = :D WHERE ID = 'TODAY'"),
                          {{QStringLiteral("D"), QDate::currentDate()}});

    ScriptedPrompt prompt;
    TFormLogin dlg(session());
    logOn(dlg, QStringLiteral("STALE"), QStringLiteral("stale-pw1"));
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Password already expired !")));
    EXPECT_FALSE(dlg.loggedOn());
    EXPECT_TRUE(dlg.isVisible());
    // The refusal must not mark the user as logged on, or the next attempt would also ask about a
    // missing logout.
    EXPECT_NE(passValue(QStringLiteral("STALE"), "[LOCK]"), QStringLiteral("T"));

    // "Change Password" for an unknown id and for a second change on one day:
    // no password dialog opens (an unexpected one would wait for input).
    type(dlg.editUser(), QStringLiteral("NOBODY"));
    click(&dlg, "BtnChangePassword");
    EXPECT_EQ(prompt.last(), QStringLiteral("Please enter correct Userid !"));
    type(dlg.editUser(), QStringLiteral("TODAY"));
    click(&dlg, "BtnChangePassword");
    EXPECT_EQ(prompt.last(),
              QStringLiteral("You have changed the password today,please change the password on the next working day"));
    // Looks for a password dialog among the logon dialog's children, hidden ones included, so it
    // also shows that neither refusal created one.
    EXPECT_EQ(dlg.findChild<shell::TFormPassword*>(), nullptr);
}

VELTO_DB_TEST_SUITE(Login);

} // namespace
