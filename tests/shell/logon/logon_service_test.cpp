/*
 * Drives the logon service against a test database and compares the exceptions, session fields and
 * stored rows it leaves behind. The service shows no refusals of its own: it throws them with a
 * message and a focus for the caller to show, and uses the prompt it was given just for the
 * question it must ask. The first check and the full logon are tested apart because they word and
 * order their refusals differently. Later tests cover the work around a logon: remembered periods,
 * releasing the user, change-password targets, converting stored passwords to hashes and setting a
 * first master password. Expected texts are compared exactly, so a changed space or punctuation
 * mark in the service fails here.
 */
#include "common/sql/query_condition.h"
#include "common/values/scrambler.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/logon/forms/TFormLogin.h"
#include "shell/logon/forms/logon_service.h"
#include "shell/logon/login_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using shell::LogonCredential;
using shell::LogonRefused;
using shell::LogonRequest;
using shell::LogonService;
using velto::ui::ScriptedPrompt;

namespace {

// Counts every hash verification the service asks for.
struct CountingHasher : shell::PasswordHasher {
    // Counts before handing over to the real check, so results stay those of the base class. A
    // comparison that does not go through verifyHash leaves the count alone.
    bool verifyHash(const QString& hash, const QString& typed) const override
    {
        ++verifications;
        return PasswordHasher::verifyHash(hash, typed);
    }
    // Mutable because verifyHash is const and still has to count.
    mutable int verifications = 0;
};

// Fixture with the accounts and helpers the tests share. Accounts are not added automatically: a
// test calls addUsers or adds its own, and one that needs a different BOB must not do both, or the
// id would be added twice.
class Logon : public velto::test::LoginDbTest {
protected:
    // Gives one account of each stored kind: a hashed user, a user whose password is kept
    // unhashed, and a system control entry. MASTER and ZMAINT, which the cases also use, are not
    // added here.
    void addUsers()
    {
        addUser({QStringLiteral("BOB"), QStringLiteral("bob-pw12")});
        User legacy{QStringLiteral("LEGACY"), QStringLiteral("legacy7")};
        legacy.hashed = false;
        addUser(legacy);
        // The second argument is the id typed at logon and the third its password, as the cases
        // with SYSCON and admin-pw show.
        addSysCont(QStringLiteral("ADMIN"), QStringLiteral("SYSCON"), QStringLiteral("admin-pw"));
    }

    // Fills a complete request so that tests vary just id and password. The bookkeeping test
    // relies on 202405 and E, which it expects to find stored with the user after the logon.
    LogonRequest request(const QString& id, const QString& password)
    {
        LogonRequest r;
        r.userId = id;
        r.password = password;
        r.period = QStringLiteral("202405");
        r.cycle = QStringLiteral("E");
        r.rememberedUser = QStringLiteral("MASTER");
        return r;
    }

    // The refusal a logon raises; fails the test when it logs on.
    LogonRefused refusal(LogonService& service, const LogonRequest& r)
    {
        // Catches LogonRefused alone. Another exception, such as the query condition error of a
        // broken profile, leaves this helper and ends the test, which is why that test has a try
        // block of its own.
        try {
            service.logOn(r);
        } catch (const LogonRefused& e) {
            return e;
        }
        // ADD_FAILURE records the failure and carries on. The fatal googletest macros return
        // without a value, so they cannot be used in a function that returns something; the
        // placeholder refusal below gives the caller an object whose text matches no expected
        // message.
        ADD_FAILURE() << "logged on: " << r.userId.toStdString();
        return LogonRefused(QStringLiteral("<none>"));
    }
};

// Whatever the id and password, identify must ask for exactly one hash verification. Paths with no
// hash to compare, such as an unknown id, an empty password or a password stored as text, make up
// for it with a dummy, so the number of verifications does not tell these cases apart. A new early
// return in identify would show up here as a count of 0, a doubled check as 2.
TEST_P(Logon, EveryIdentificationVerifiesOneHash)
{
    addUsers();
    ScriptedPrompt prompt;
    CountingHasher hasher;
    LogonService service(session(), prompt, common::settings(), hasher);
    using K = LogonCredential::Kind;
    struct Case {
        const char* id;
        const char* password;
        K kind;
        bool matches;
    };
    // A wrong password keeps the kind for BOB and ZMAINT, with matches false. For SYSCON it gives
    // None, the same answer as for an unknown id, so callers cannot tell from the kind that such
    // an entry exists.
    const Case cases[] = {
        {"NOBODY", "x", K::None, false},          // unknown id: a dummy hash
        {"NOBODY", "", K::None, false},
        {"ZMAINT", "maint-pw", K::Maintenance, true},
        {"ZMAINT", "guess", K::Maintenance, false},
        {"BOB", "bob-pw12", K::User, true},
        {"BOB", "wrong", K::User, false},
        {"BOB", "", K::User, false},              // nothing to verify: a dummy hash
        {"LEGACY", "legacy7", K::User, true},     // compared as text: a dummy hash
        {"MASTER", "master-pw", K::Master, true},
        {"SYSCON", "admin-pw", K::SystemControl, true},
        {"SYSCON", "wrong", K::None, false},
    };
    for (const Case& c : cases) {
        // Ids recur with different passwords, so the trace needs both to name the failing case.
        SCOPED_TRACE(std::string(c.id) + "/" + c.password);
        // Start from zero for each case; otherwise the second one would already read 2.
        hasher.verifications = 0;
        // identify reports a mismatch in its result and does not throw; turning it into a refusal
        // is left to checkCredential.
        const LogonCredential cred = service.logon().identify(QLatin1String(c.id), QLatin1String(c.password));
        EXPECT_EQ(cred.kind, c.kind);
        EXPECT_EQ(cred.matches, c.matches);
        EXPECT_EQ(hasher.verifications, 1);
    }
}

// checkCredential either returns a matching credential or throws LogonRefused. The table has three
// outcomes: a null message means accepted, an empty one means refused with no text, and anything
// else is the exact text.
TEST_P(Logon, FirstCheckRefusals)
{
    addUsers();
    ScriptedPrompt prompt;
    LogonService service(session(), prompt, common::settings());
    struct Case {
        const char* id;
        const char* password;
        const char* message;   // nullptr: accepted
    };
    const Case cases[] = {
        {"NOBODY", "x", "Invalid ID !"},
        {"BOB", "wrong", "Invalid Password !"},
        {"BOB", "", "Invalid Password !"},
        {"MASTER", "", "Invalid Password !"},
        {"MASTER", "wrong", "Invalid Password !"},
        {"ZMAINT", "guess", ""},   // refused without a word
        {"BOB", "bob-pw12", nullptr},
        {"ZMAINT", "maint-pw", nullptr},
        {"SYSCON", "admin-pw", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.password);
        try {
            const LogonCredential cred = service.logon().checkCredential(QLatin1String(c.id), QLatin1String(c.password));
            // Reached when nothing was thrown, so a case that names a message, even an empty one,
            // fails here.
            EXPECT_EQ(c.message, nullptr);
            EXPECT_TRUE(cred.matches);
        } catch (const LogonRefused& e) {
            // Must be fatal: going on with a null message would compare against a text that does
            // not exist. The output carries the unexpected refusal's own message.
            ASSERT_NE(c.message, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.message(), QLatin1String(c.message));
        }
    }
    EXPECT_TRUE(prompt.texts().isEmpty());   // the service shows nothing itself
}

// logOn has its own wording: "Invalid Password!" without the blank that checkCredential puts
// before the mark. It also treats a wrong MASTER password as an unauthorized user and points at
// the user id, where the first check calls it an invalid password. Both forms are expected, so
// they cannot simply be merged.
TEST_P(Logon, CloseCheckRefusalsCarryTheirMessageAndFocus)
{
    addUsers();
    User stale{QStringLiteral("STALE"), QStringLiteral("stale-pw1")};
    // The last access lies a month after the expiry date, and the password itself is right, so the
    // refusal comes from the expiry and not from the credential.
    stale.expiredDate = QDate(2024, 1, 1);
    stale.accessDate = QDate(2024, 2, 1);
    addUser(stale);
    // Here too the typed password matches the stored one; the logon is refused because the
    // password is DUMMY.
    addSysCont(QStringLiteral("SUSER"), QStringLiteral("DUMMY1"), QStringLiteral("DUMMY"));
    ScriptedPrompt prompt;
    LogonService service(session(), prompt, common::settings());
    using F = LogonRefused::Focus;
    struct Case {
        const char* id;
        const char* password;
        const char* message;
        F focus;
    };
    // Wrong credentials send the focus to a field. The last two cases have correct credentials and
    // are refused by a later rule, so there is no field to return to.
    const Case cases[] = {
        {"MASTER", "wrong", "Unauthorized user", F::UserId},
        {"NOBODY", "x", "Unauthorized user", F::UserId},
        {"BOB", "wrong", "Invalid Password!", F::Password},
        {"BOB", "", "Invalid Password!", F::Password},
        {"STALE", "stale-pw1", "Password already expired !", F::None},
        {"DUMMY1", "DUMMY", "DUMMY Password not allowed!", F::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A refused logon still ends the printer, role and career rights
        // the session held.
        session().PrinterIndex = 4;
        // Filled again for each case because the refusal before it emptied them. Without old
        // values the checks for empty fields below would pass even if logOn cleared nothing.
        session().PrinterName = QStringLiteral("Old printer");
        session().UserRole = QStringLiteral("SYSCON");
        session().CareerRights = QStringLiteral("T");
        const LogonRefused e = refusal(service, request(QLatin1String(c.id), QLatin1String(c.password)));
        EXPECT_EQ(e.message(), QLatin1String(c.message));
        EXPECT_EQ(e.focus(), c.focus);
        EXPECT_FALSE(e.restoreUserId());
        EXPECT_TRUE(session().UserId.isEmpty());
        EXPECT_EQ(session().PrinterIndex, -1);
        EXPECT_TRUE(session().PrinterName.isEmpty());
        EXPECT_TRUE(session().UserRole.isEmpty());
        EXPECT_TRUE(session().CareerRights.isEmpty());
    }
    // BOB was refused twice above. A refused logon must not mark the user as logged on, or the
    // next proper logon would be met by the "never logout" question.
    EXPECT_NE(passValue(QStringLiteral("BOB"), "[LOCK]"), QStringLiteral("T"));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// Two prompts exist at once, so a call that goes to the program-wide one instead of the one handed
// to the service is noticed: its text would turn up in the global prompt.
TEST_P(Logon, TheQuestionGoesThroughTheGivenPrompt)
{
    User u{QStringLiteral("CAROL"), QStringLiteral("carol-pw")};
    // T marks CAROL as still logged on, which is what makes logOn ask its question.
    u.lock = QStringLiteral("T");
    addUser(u);
    ScriptedPrompt given;
    ScriptedPrompt global;   // installed last: the program's prompt, which must stay silent
    LogonService service(session(), given, common::settings());

    // A fragment of the question is enough for the script to match it; the full text is checked by
    // the count further down.
    given.answerNo(QStringLiteral("never logout"));
    const LogonRefused no = refusal(service, request(QStringLiteral("CAROL"), QStringLiteral("carol-pw")));
    // Answering no is a refusal without a message, since the user made the choice. It asks the
    // caller to put the user id back, unlike the refusals in the close check, where restoreUserId
    // is false.
    EXPECT_TRUE(no.message().isEmpty());
    EXPECT_TRUE(no.restoreUserId());
    EXPECT_TRUE(session().UserId.isEmpty());

    given.answerYes(QStringLiteral("System found the userid never logout, Please Yes to continue."));
    service.logOn(request(QStringLiteral("CAROL"), QStringLiteral("carol-pw")));
    EXPECT_EQ(session().UserId, QStringLiteral("CAROL"));
    // One showing for the no and one for the yes: the first answer is not remembered, and the
    // prompt keeps its texts until clear is called.
    EXPECT_EQ(given.texts().count(QStringLiteral("System found the userid never logout, Please Yes to continue.")), 2);
    EXPECT_TRUE(global.texts().isEmpty());

    // The dialogs show through the prompt they are given as well.
    given.clear();
    {
        // The dialog turns the thrown refusal into a shown message. The expected spelling, with
        // the blank before the mark, is the one checkCredential raises.
        shell::TFormLogin dlg(session(), given);
        dlg.show();
        type(dlg.editUser(), QStringLiteral("CAROL"));
        type(dlg.editPwd(), QStringLiteral("not-hers"));
        click(&dlg, "BtnLogin");
        EXPECT_TRUE(given.wasShown(QStringLiteral("Invalid Password !")));
    }
    EXPECT_TRUE(global.texts().isEmpty());
}

// A user whose stored query condition is rejected cannot log on even with the right password. The
// error is not a LogonRefused and logOn lets it through unchanged, so callers have to handle both
// types.
TEST_P(Logon, AProfileThatCannotBeUsedPassesThroughAndLeavesTheSession)
{
    User u{QStringLiteral("EVE"), QStringLiteral("eve-pw12")};
    u.query = QStringLiteral("T");
    addUser(u);
    // The semicolon in the condition's value is what gets the profile rejected, as the expected
    // message shows.
    addQueryLine("PQUERY", QStringLiteral("EVE"), QStringLiteral("DEPARTMENT"), QStringLiteral("="),
                 QStringLiteral("FIN'; DELETE FROM EMPLOYEE; --"));
    ScriptedPrompt prompt;
    LogonService service(session(), prompt, common::settings());
    // A known value set beforehand, so that a profile applied halfway would be seen as a change.
    session().HideWage = QStringLiteral("N");
    try {
        service.logOn(request(QStringLiteral("EVE"), QStringLiteral("eve-pw12")));
        ADD_FAILURE() << "logged on";
    } catch (const common::QueryConditionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid delimiter [;] found!"));
    }
    EXPECT_TRUE(session().UserId.isEmpty());
    EXPECT_EQ(session().HideWage, QStringLiteral("N"));
    // The lock must not be left at T either, or the failed attempt would count as a session that
    // never logged out.
    EXPECT_NE(passValue(QStringLiteral("EVE"), "[LOCK]"), QStringLiteral("T"));
}

// The company window and the re-login use the service without the dialog.
TEST_P(Logon, LogonBookkeepingWithoutTheDialog)
{
    // The stored period and cycle differ from the 202405 and E of the request, so the test can
    // tell whether logOn wrote the new ones.
    User u{QStringLiteral("BOB"), QStringLiteral("bob-pw12")};
    u.period = QStringLiteral("202402");
    u.cycle = QStringLiteral("M");
    addUser(u);
    addUser({QStringLiteral("NOPERIOD"), QStringLiteral("nop-pw12")});
    ScriptedPrompt prompt;
    LogonService service(session(), prompt, common::settings());

    // Read before logOn, which overwrites the values: 202402 and M now, 202405 and E afterwards.
    const auto last = service.logon().lastPeriodOf(QStringLiteral("BOB"));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->period, QStringLiteral("202402"));
    EXPECT_EQ(last->cycle, QStringLiteral("M"));
    // A known user without a stored period gets January of the current year and cycle E, for
    // example 202501 during 2025. An unknown id gets no value at all, so callers must test the
    // optional before using it.
    const auto none = service.logon().lastPeriodOf(QStringLiteral("NOPERIOD"));
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->period, QString::number(QDate::currentDate().year()) + QStringLiteral("01"));
    EXPECT_EQ(none->cycle, QStringLiteral("E"));
    EXPECT_FALSE(service.logon().lastPeriodOf(QStringLiteral("NOBODY")).has_value());

    const shell::LogonResult result = service.logOn(request(QStringLiteral("BOB"), QStringLiteral("bob-pw12")));
    EXPECT_EQ(result.credential.kind, LogonCredential::Kind::User);
    EXPECT_TRUE(result.printerFound);
    EXPECT_EQ(session().UserId, QStringLiteral("BOB"));
    // A completed logon sets the lock, and it stays set until releaseUser is called for the same
    // id.
    EXPECT_EQ(passValue(QStringLiteral("BOB"), "[LOCK]"), QStringLiteral("T"));
    EXPECT_EQ(passValue(QStringLiteral("BOB"), "PERIOD"), QStringLiteral("202405"));
    EXPECT_EQ(passValue(QStringLiteral("BOB"), "CYCLE"), QStringLiteral("E"));

    // Stands in for the window that takes over after a logon. It records the user id and the
    // employee filter it is handed, and ignores the filter given to the initialisation.
    struct Host : shell::ReloginHost {
        void runLoginInitialisation(const QString& userId, const common::SqlFilter&) override { initUser = userId; }
        void setEmployeeQuery(const common::SqlFilter& sql) override { employees = sql; }
        QString initUser;
        common::SqlFilter employees;
    } host;
    // Has to follow logOn: the call names no user, yet the host is expected to receive BOB, the
    // user logged on above. The year limits come from the period's first four digits, so 202405
    // gives 1 January to 31 December 2024.
    service.applyLoginEmployeeFilter(QStringLiteral("202405"), QStringLiteral("bob-pw12"), &host);
    EXPECT_EQ(session().EditPeriod, QStringLiteral("202405"));
    EXPECT_EQ(session().YearStart, QDate(2024, 1, 1));
    EXPECT_EQ(session().YearEnd, QDate(2024, 12, 31));
    EXPECT_EQ(session().LogonPassword, QStringLiteral("bob-pw12"));
    EXPECT_EQ(host.initUser, QStringLiteral("BOB"));
    EXPECT_FALSE(host.employees.isEmpty());

    // The main window's close releases the user.
    service.logon().releaseUser(QStringLiteral("BOB"));
    EXPECT_EQ(passValue(QStringLiteral("BOB"), "[LOCK]"), QStringLiteral("F"));

    // A missing default printer is no logon notice; the user's own printer is.
    EXPECT_TRUE(service.logon().printerNotices(true).isEmpty());
    // The comparison is exact and includes the line break, written as \n\r in that order.
    EXPECT_EQ(service.logon().printerNotices(false),
              QStringList{QStringLiteral("System is unable to locate your application printer\n\rplease logon to the "
                                         "user password profile to configure the printer setting!")});
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// changePasswordTarget takes an id and no password. It answers with the kind of record to change
// and, for users and system control entries, the RID of the row; ids that may not change their
// password now are refused with LogonRefused.
TEST_P(Logon, ChangePasswordTargets)
{
    addUsers();
    addUser({QStringLiteral("TODAY"), QStringLiteral("today-pw1")});
    // Dates the last change today. The refusal depends on the current date, so a fixed date would
    // not trigger it.
    velto::db::Query::run(db(), QStringLiteral("UPDATE PASS SET CHG_PWD_DATE = :D WHERE ID = 'TODAY'"),
                          {{QStringLiteral("D"), QDate::currentDate()}});
    ScriptedPrompt prompt;
    LogonService service(session(), prompt, common::settings());
    using K = shell::PasswordTarget::Kind;
    // Row ids are read back from the database, so the test does not depend on how they are handed
    // out. The SYSCONT query has no condition and relies on that table holding a single row here.
    const qint64 bobRid = velto::db::Query::scalar(db(), QStringLiteral("SELECT RID FROM PASS WHERE ID = 'BOB'")).asInt();
    const qint64 sysRid = velto::db::Query::scalar(db(), QStringLiteral("SELECT RID FROM SYSCONT")).asInt();
    EXPECT_EQ(service.logon().changePasswordTarget(QStringLiteral("MASTER")).kind, K::Master);
    EXPECT_EQ(service.logon().changePasswordTarget(QStringLiteral("BOB")).kind, K::User);
    EXPECT_EQ(service.logon().changePasswordTarget(QStringLiteral("BOB")).rid, bobRid);
    EXPECT_EQ(service.logon().changePasswordTarget(QStringLiteral("SYSCON")).kind, K::SystemControl);
    EXPECT_EQ(service.logon().changePasswordTarget(QStringLiteral("SYSCON")).rid, sysRid);
    // std::pair deduces plain character pointers from the literals, so pairs with texts of
    // different lengths share one type and can stand in the same list.
    for (const auto& [id, message] :
         {std::pair{"NOBODY", "Please enter correct Userid !"},
          std::pair{"TODAY", "You have changed the password today,please change the password on the next working day"}}) {
        try {
            service.logon().changePasswordTarget(QLatin1String(id));
            ADD_FAILURE() << id;
        } catch (const LogonRefused& e) {
            EXPECT_EQ(e.message(), QLatin1String(message));
        }
    }
}

// UpgradeStoredPasswords replaces older forms by hashes, and the old passwords must go on working
// afterwards. It is run once for passwords kept as plain text and once for encoded ones, the
// method name telling it how to read them.
TEST_P(Logon, OlderStoredPasswordsAreRestoredAsHashes)
{
    struct Case {
        const char* method;
        // The way a password was stored under that method. The lambdas capture nothing, so they
        // convert to a plain function pointer.
        QString (*store)(const QString&);
    };
    const Case cases[] = {
        {"", [](const QString& p) { return p; }},
        {"Cryptograph", [](const QString& p) { return common::CryptEncode(QStringLiteral("Cryptograph"), p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const QString method = QLatin1String(c.method);
        // The same ids are added on each pass, so the users of the previous one have to go first;
        // leftovers would also disturb the expected count.
        db().execScript(QStringLiteral("DELETE FROM PASS"));
        // BEN's password has letters outside ASCII and a euro sign, which Latin-1 does not
        // contain. It is therefore read with fromUtf8, while the ids can use QLatin1String.
        for (const auto& [id, pw] : {std::pair{"ANN", "ann-pw12"}, std::pair{"BEN", "pässwörd€"}}) {
            User u{QLatin1String(id), c.store(QString::fromUtf8(pw))};
            u.hashed = false;
            addUser(u);
        }
        // An empty password stays empty and is not counted. Hashing it would turn an account
        // without a password into one with a stored hash.
        User empty{QStringLiteral("NEWBIE"), QString()};
        empty.hashed = false;
        addUser(empty);
        addUser({QStringLiteral("HASHED"), QStringLiteral("hashed-1")});
        // Kept to compare the stored text itself: hashing a hash again would make the user's real
        // password fail.
        const QString alreadyHashed = passValue(QStringLiteral("HASHED"), "PASSWORD");
        // Puts the older form back into every year's row, as the previous pass has left hashes
        // there.
        velto::db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET MASTER = :M"),
                              {{QStringLiteral("M"), c.store(QStringLiteral("old-master"))}});

        EXPECT_EQ(shell::UpgradeStoredPasswords(db(), method, shell::PasswordHasher()), 4);   // ANN, BEN and two years' master
        for (const auto& [id, pw] : {std::pair{"ANN", "ann-pw12"}, std::pair{"BEN", "pässwörd€"}}) {
            const QString now = passValue(QLatin1String(id), "PASSWORD");
            EXPECT_TRUE(shell::IsHashedPassword(now)) << id;
            EXPECT_TRUE(shell::VerifyStoredPassword(now, QString::fromUtf8(pw), method)) << id;
        }
        EXPECT_EQ(passValue(QStringLiteral("NEWBIE"), "PASSWORD"), QString());
        EXPECT_EQ(passValue(QStringLiteral("HASHED"), "PASSWORD"), alreadyHashed);
        velto::db::Query q(db(), QStringLiteral("SELECT MASTER FROM PAYPARA1"));
        for (q.open(); !q.eof(); q.next())
            EXPECT_TRUE(shell::VerifyStoredPassword(q.text(QStringLiteral("MASTER")), QStringLiteral("old-master"), method));
        q.close();
        // Run again: nothing left to do.
        EXPECT_EQ(shell::UpgradeStoredPasswords(db(), method, shell::PasswordHasher()), 0);
    }
}

// Googletest matches parameterised tests with their parameters at start-up, so a TEST_P written
// further down still belongs to the suite.
VELTO_DB_TEST_SUITE(Logon);

TEST_P(Logon, ACompanyWithoutMasterPasswordHasItsFirstOneSetOnce)
{
    ScriptedPrompt prompt;
    LogonService service(session(), prompt, common::settings());
    // The fixture's company has one: nothing to set.
    EXPECT_FALSE(service.logon().masterPasswordToSet(QStringLiteral("MASTER")));
    // The same state without an id: MasterPasswordMissing looks at the database alone, while
    // masterPasswordToSet also depends on who is logging on.
    EXPECT_FALSE(shell::MasterPasswordMissing(db()));

    // Blank (or blanks only) in every year's row: MASTER is asked for one,
    // no other id is.
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET MASTER = :M WHERE YEAR = '2024'"),
                   {{QStringLiteral("M"), QStringLiteral("   ")}});
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET MASTER = '' WHERE YEAR = '2025'"));
    EXPECT_TRUE(service.logon().masterPasswordToSet(QStringLiteral("MASTER")));
    // The id is compared with its case, so "master" does not count as MASTER.
    for (const char* id : {"BOB", "master", ""})
        EXPECT_FALSE(service.logon().masterPasswordToSet(QLatin1String(id))) << id;
    // An empty password still opens nothing.
    EXPECT_THROW(service.logon().checkCredential(QStringLiteral("MASTER"), QString()), LogonRefused);

    struct Case {
        const char* password;
        const char* confirm;
        const char* message;
    };
    // Length is checked on both entries before they are compared. "abcdef" with "abcde" differs,
    // but it gets the length message because the second has five characters; the mismatch text
    // appears once both have six.
    const Case refused[] = {
        {"", "", "Please input Password with Minimum 6 digits!"},
        {"abcde", "abcde", "Please input Password with Minimum 6 digits!"},
        {"abcdef", "abcde", "Please input Password with Minimum 6 digits!"},
        {"abcdef", "abcdeg", "Password mismatch, please re-enter "},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.password);
        try {
            shell::SetFirstMasterPassword(db(), QLatin1String(c.password), QLatin1String(c.confirm), shell::PasswordHasher());
            ADD_FAILURE() << "stored";
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.message));
        }
        // A refused entry must store nothing, so the next case still starts without a master
        // password.
        EXPECT_TRUE(shell::MasterPasswordMissing(db()));
    }
    // Six characters are the shortest accepted entry.
    shell::SetFirstMasterPassword(db(), QStringLiteral("abcdef"), QStringLiteral("abcdef"), shell::PasswordHasher());
    EXPECT_FALSE(service.logon().masterPasswordToSet(QStringLiteral("MASTER")));
    // Every year's row holds the hash; MASTER logs on with it.
    db::Query q(db(), QStringLiteral("SELECT MASTER FROM PAYPARA1"));
    for (q.open(); !q.eof(); q.next())
        EXPECT_TRUE(shell::IsHashedPassword(q.text(QStringLiteral("MASTER"))));
    EXPECT_EQ(service.logon().checkCredential(QStringLiteral("MASTER"), QStringLiteral("abcdef")).kind,
              LogonCredential::Kind::Master);
    // Never a second time without the old password.
    EXPECT_THROW(shell::SetFirstMasterPassword(db(), QStringLiteral("other-pw"), QStringLiteral("other-pw"), shell::PasswordHasher()),
                 InputError);
    // The rejected second attempt has left the first password in force.
    EXPECT_TRUE(shell::MatchesMasterPassword(db(), QStringLiteral("abcdef"), {}));
}

// Pure text functions, so a plain TEST without the database is enough.
TEST(LogonPeriods, ShiftAndCheck)
{
    struct Case {
        const char* period;
        int months;
        const char* shifted;
    };
    // Months carry across years: 202403 less 27 months is two years and three months back, 202112.
    // A period whose month is not 01 to 12 comes back unchanged, so 202413 plus 1 stays 202413,
    // and callers get no error from it.
    const Case cases[] = {
        {"202512", 1, "202601"},  {"202601", -1, "202512"}, {"202403", -27, "202112"},
        {"202401", 1200, "212401"}, {"202406", 0, "202406"},  {"202413", 1, "202413"},
        {"202400", -1, "202400"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::ShiftPeriod(QLatin1String(c.period), c.months), QLatin1String(c.shifted))
            << c.period << " " << c.months;
    // The year has no lower limit beyond its four digits: 000101 is accepted.
    for (const char* good : {"202401", "199912", "000101"})
        EXPECT_TRUE(shell::IsLoginPeriod(QLatin1String(good))) << good;
    // Exactly six ASCII digits with a month from 01 to 12 are required. The last entry uses
    // full-width digits, which Qt's QChar::isDigit accepts, so a check built on that would let it
    // through. These texts are read as UTF-8 for the same entry.
    for (const char* bad : {"", "20241", "202413", "202400", "2024ab", "2024 1", "2024011", "２０２４０１"})
        EXPECT_FALSE(shell::IsLoginPeriod(QString::fromUtf8(bad))) << bad;
}

} // namespace
