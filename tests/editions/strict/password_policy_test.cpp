// The strict logon's password rules: the sequence and personal-information
// rules, the history's reuse limits over kept hashes, and the change of a
// password through the policy (what is stored and what enters the history).

#include "editions/strict/password_policy.h"
#include "editions/strict/strict_logon.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "shell/logon/login_fixture.h"
#include "shell/users/password_change.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::editions::strict;
using velto::ui::ScriptedPrompt;

namespace {

TEST(SequentialPassword, CaseTable)
{
    struct Case {
        const char* oldPassword;
        const char* newPassword;
        bool refused;
    };
    const Case cases[] = {
        {"letters123", "letters124", true},     // the number counted on by one
        {"letters9", "letters10", true},        // the candidate is letters9, as long as the old one
        {"letters01", "letters02", false},      // the number loses its leading zero
        {"123letters", "124letters", true},     // digits first
        {"ab12cd34", "ab13cd35", true},         // refused at the first run
        {"ab12cd34", "ab12cd35", true},         // the second run continues the first's rest
        {"others123", "letters124", false},     // other letters
        {"letters123", "12345678", false},      // digits only: never both runs
        {"letters123", "lettersxyz", false},    // no digits at all
        {"LETTERS123", "letters124", true},     // case does not count
        {"letters123", "letters125", false},    // counted on by two
    };
    for (const Case& c : cases) {
        const QString o = QLatin1String(c.oldPassword);
        const QString n = QLatin1String(c.newPassword);
        if (c.refused) {
            try {
                CheckSequentialPassword(o, n);
                ADD_FAILURE() << c.oldPassword << " -> " << c.newPassword << " was accepted";
            } catch (const InputError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Password should not be numeric sequential to previous password!"));
            }
        } else {
            EXPECT_FALSE(CheckSequentialPassword(o, n)) << c.oldPassword << " -> " << c.newPassword;
        }
    }
}

TEST(SequentialPassword, ADigitRunBeyondAnIntegerStopsTheRule)
{
    try {
        CheckSequentialPassword(QStringLiteral("ab1"), QStringLiteral("ab99999999999"));
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'99999999999' is not a valid integer value"));
    }
}

TEST(SplitWords, Table)
{
    EXPECT_EQ(SplitWords(QStringLiteral("  JOHN  TAN "), QLatin1Char(' ')), (QStringList{"JOHN", "TAN"}));
    EXPECT_EQ(SplitWords(QStringLiteral("   "), QLatin1Char(' ')), QStringList());
    EXPECT_EQ(SplitWords(QStringLiteral("A-B--C"), QLatin1Char('-')), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(SplitWords(QStringLiteral("E100"), QLatin1Char(' ')), QStringList{"E100"});
}

class StrictPasswordRules : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        test::LoginDbTest::SetUp();
        shell::registerTables();
        createTables({"USEPS", "AUDITDET"});
        db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET MIN_PASSWORD = 8, IS_UPPER_CASE = :T, IS_LOWER_CASE = :T, "
                                            "IS_NUMERIC = :T, IS_SPECIAL_CHAR = :T, VALID_CHARS = '!#', "
                                            "IS_SEQ_PWD = :T, IS_CHK_PWD = :T, NO_OF_USES = 0, NO_OF_DAYS = 0"),
                       {{QStringLiteral("T"), true}});
    }

    shell::PasswordParameters parameters() { return shell::ReadPasswordParameters(db()); }

    void keep(const QString& user, const QString& password, const QDate& day)
    {
        RecordPasswordHistory(db(), user, shell::HashPassword(password), day);
    }

    int historyRows(const QString& user)
    {
        return int(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USEPS WHERE USERID = :U"),
                                     {{QStringLiteral("U"), user}})
                       .asInt());
    }

    QString message(const QString& user, const QString& password, bool waived = false)
    {
        const shell::PasswordHasher hasher;
        const PasswordHistory history(db(), hasher);
        return PasswordRulesMessage(parameters(), history, {user, password, today_, waived});
    }

    QDate today_ = QDate(2026, 6, 30);
};

TEST_P(StrictPasswordRules, PersonalInformationOfTheUsersEmployee)
{
    addEmployee({QStringLiteral("E100"), QStringLiteral("JOHN TAN"), QStringLiteral("FIN")}, {});
    struct Case {
        const char* password;
        bool refused;
    };
    const Case cases[] = {
        {"xjohnx1!", true},    // a name word in any case
        {"jo hn99!", true},    // blanks inside are removed first
        {"Tank12!x", true},    // the surname inside a longer word
        {"e100abc!", true},    // the employee number counts too
        {"Qwerty12!", false},
    };
    for (const Case& c : cases) {
        if (c.refused) {
            try {
                CheckPersonalInfoPassword(db(), QLatin1String(c.password), QStringLiteral("E100"));
                ADD_FAILURE() << c.password << " was accepted";
            } catch (const InputError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Password should not based on Personal info."));
            }
        } else {
            EXPECT_FALSE(CheckPersonalInfoPassword(db(), QLatin1String(c.password), QStringLiteral("E100")));
        }
    }
    // A number without an employee row gives no words.
    EXPECT_FALSE(CheckPersonalInfoPassword(db(), QStringLiteral("john1234!"), QStringLiteral("E999")));
}

TEST_P(StrictPasswordRules, ReuseByLaterPasswords)
{
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET NO_OF_USES = 3"));
    const QString reused = QStringLiteral("Reused#123");
    keep(QStringLiteral("ALICE"), reused, today_.addDays(-10));
    keep(QStringLiteral("ALICE"), QStringLiteral("Later#0001"), today_.addDays(-9));
    keep(QStringLiteral("ALICE"), QStringLiteral("Later#0002"), today_.addDays(-8));
    // Another user's rows do not count.
    keep(QStringLiteral("BOB"), QStringLiteral("Later#0003"), today_.addDays(-7));
    EXPECT_EQ(message(QStringLiteral("ALICE"), reused), QStringLiteral("The Password cannot be reused within 3 cycle."));
    keep(QStringLiteral("ALICE"), QStringLiteral("Later#0003"), today_.addDays(-7));
    EXPECT_EQ(message(QStringLiteral("ALICE"), reused), QString());
    // The most recent use counts: used again, it is refused again.
    keep(QStringLiteral("ALICE"), reused, today_.addDays(-1));
    EXPECT_EQ(message(QStringLiteral("ALICE"), reused), QStringLiteral("The Password cannot be reused within 3 cycle."));
}

TEST_P(StrictPasswordRules, ReuseByDays)
{
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET NO_OF_DAYS = 90"));
    keep(QStringLiteral("ALICE"), QStringLiteral("Today#1234"), today_);
    keep(QStringLiteral("ALICE"), QStringLiteral("Older#1234"), today_.addDays(-95));
    keep(QStringLiteral("ALICE"), QStringLiteral("Edge#12345"), today_.addDays(-89));
    EXPECT_EQ(message(QStringLiteral("ALICE"), QStringLiteral("Today#1234")),
              QStringLiteral("The Password cannot be reused within 90 days."));
    EXPECT_EQ(message(QStringLiteral("ALICE"), QStringLiteral("Older#1234")), QString());
    // 89 days ago plus one is 90: not above it.
    EXPECT_EQ(message(QStringLiteral("ALICE"), QStringLiteral("Edge#12345")), QString());
}

TEST_P(StrictPasswordRules, LengthAndClassesApplyAlsoWhenTheHistoryAllows)
{
    // Kept long ago, allowed by both reuse rules, but too short now.
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET MIN_PASSWORD = 10"));
    keep(QStringLiteral("ALICE"), QStringLiteral("Short#12"), today_.addYears(-2));
    EXPECT_EQ(message(QStringLiteral("ALICE"), QStringLiteral("Short#12")),
              QStringLiteral("Please enter mimimum 10 digits password characters"));
    struct Case {
        const char* password;
        const char* expected;
    };
    const Case cases[] = {
        {"Abcdefgh#x", "Please enter at least 1 digit numeric characters"},
        {"abcdefg#12", "Please enter at least 1 digit uppercase characters"},
        {"ABCDEFG#12", "Please enter at least 1 digit lowercase characters"},
        {"Abcdefg$12", "Please enter at least 1 digit special characters eg !#"},
        {"Abcdefg!12", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message(QStringLiteral("ALICE"), QLatin1String(c.password)), QLatin1String(c.expected)) << c.password;
    // The standard password rules waive the special character.
    EXPECT_EQ(message(QStringLiteral("ALICE"), QStringLiteral("Abcdefg$12"), true), QString());
}

TEST_P(StrictPasswordRules, WithoutTheClassColumnsEveryClassIsRequired)
{
    shell::PasswordParameters p = parameters();
    p.hasCharacterRules = false;
    p.upperCase = p.lowerCase = p.numeric = p.specialChar = false;
    const shell::PasswordHasher hasher;
    const PasswordHistory history(db(), hasher);
    EXPECT_EQ(PasswordRulesMessage(p, history, {QStringLiteral("ALICE"), QStringLiteral("lower$case12"), today_}),
              QStringLiteral("Please enter at least 1 digit uppercase characters"));
    // The built-in set: the backslash is one of them.
    EXPECT_EQ(PasswordRulesMessage(p, history, {QStringLiteral("ALICE"), QStringLiteral("Lower\\case12"), today_}),
              QString());
    EXPECT_EQ(BuiltInSpecialCharacters().size(), 31);
}

// The OK of the change-password dialog through the strict policy.
class StrictPasswordChange : public StrictPasswordRules {
protected:
    struct Result {
        bool stored;
        bool refused;
        QString error;
    };
    Result change(const QString& loginId, const QString& oldPw, const QString& newPw, const QString& confirm)
    {
        const qint64 rid = db::Query::scalar(db(), QStringLiteral("SELECT RID FROM PASS WHERE ID = :I"),
                                             {{QStringLiteral("I"), loginId}})
                               .asInt();
        const bool master = loginId == QLatin1String("MASTER");
        shell::PasswordChange service(db(), QString(), common::settings());
        shell::PasswordChangeRequest r{db(), prompt_, common::settings(), service,
                                       master ? shell::PasswordTarget::master() : shell::PasswordTarget::user(rid),
                                       !master, loginId, oldPw, newPw, confirm};
        try {
            StrictLogonPolicy().changePassword(r);
        } catch (const InputError& e) {
            return {r.stored, r.refused, e.message()};
        }
        return {r.stored, r.refused, QString()};
    }
    ScriptedPrompt prompt_;
};

TEST_P(StrictPasswordChange, AWrongOldPasswordWritesNoHistoryRow)
{
    addUser({QStringLiteral("ALICE"), QStringLiteral("Alice#001")});
    const QString before = passValue(QStringLiteral("ALICE"), "PASSWORD");
    Result r = change(QStringLiteral("ALICE"), QStringLiteral("wrong-old"), QStringLiteral("Fresh#2026x"),
                      QStringLiteral("Fresh#2026x"));
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(historyRows(QStringLiteral("ALICE")), 0);
    EXPECT_EQ(passValue(QStringLiteral("ALICE"), "PASSWORD"), before);

    r = change(QStringLiteral("ALICE"), QStringLiteral("Alice#001"), QStringLiteral("Fresh#2026x"),
               QStringLiteral("Fresh#2026x"));
    EXPECT_TRUE(r.stored);
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("User password has been changed ")));
    ASSERT_EQ(historyRows(QStringLiteral("ALICE")), 1);
    // The history holds the stored hash, never the password as typed.
    const QString kept = db::Query::scalar(db(), QStringLiteral("SELECT PASSWORD FROM USEPS WHERE USERID = 'ALICE'")).asString();
    EXPECT_EQ(kept, passValue(QStringLiteral("ALICE"), "PASSWORD"));
    EXPECT_TRUE(shell::IsHashedPassword(kept));
    EXPECT_TRUE(shell::VerifyStoredPassword(kept, QStringLiteral("Fresh#2026x"), QString()));

    // The same password again is refused by the history.
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET NO_OF_USES = 3"));
    prompt_.clear();
    r = change(QStringLiteral("ALICE"), QStringLiteral("Fresh#2026x"), QStringLiteral("Fresh#2026x"),
               QStringLiteral("Fresh#2026x"));
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.stored);
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("The Password cannot be reused within 3 cycle.")));
    EXPECT_EQ(historyRows(QStringLiteral("ALICE")), 1);
}

TEST_P(StrictPasswordChange, RulesThatStopTheChange)
{
    addUser({QStringLiteral("JOHN"), QStringLiteral("Pass#word123")});
    addEmployee({QStringLiteral("E100"), QStringLiteral("JOHN TAN"), QStringLiteral("FIN")}, {});
    db::Query::run(db(), QStringLiteral("UPDATE PASS SET EMPID = 'E100' WHERE ID = 'JOHN'"));
    db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (PROGRAM, PARAMETER, PARAMETER_VALUE) VALUES ('ADVPASS', '', 'Y')"));
    struct Case {
        const char* newPassword;
        const char* confirm;
        const char* error;
    };
    const Case cases[] = {
        {"Other#word1", "Other#word2", "Password mismatch, please re-enter "},
        {"xjohn#Word1", "xjohn#Word1", "Password should not contain Login ID, please re-enter "},
        {"Pass#word124", "Pass#word124", "Password should not be numeric sequential to previous password!"},
        {"Tan#Secret1", "Tan#Secret1", "Password should not based on Personal info."},
    };
    const QString before = passValue(QStringLiteral("JOHN"), "PASSWORD");
    for (const Case& c : cases) {
        const Result r = change(QStringLiteral("JOHN"), QStringLiteral("Pass#word123"), QLatin1String(c.newPassword),
                                QLatin1String(c.confirm));
        EXPECT_EQ(r.error, QLatin1String(c.error)) << c.newPassword;
        EXPECT_FALSE(r.stored);
    }
    EXPECT_EQ(passValue(QStringLiteral("JOHN"), "PASSWORD"), before);
    EXPECT_EQ(historyRows(QStringLiteral("JOHN")), 0);
}

TEST_P(StrictPasswordChange, MasterPasswordRenewsItsExpiry)
{
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET ISMASTER = 3, MASTER_EXPIRED_DATE = :D"),
                   {{QStringLiteral("D"), QDate(2020, 1, 1)}});
    Result r = change(QStringLiteral("MASTER"), QStringLiteral("master-pw"), QStringLiteral("Master#2026"),
                      QStringLiteral("Master#2027"));
    EXPECT_EQ(r.error, QStringLiteral("Password mismatch, please enter the password again."));
    r = change(QStringLiteral("MASTER"), QStringLiteral("master-pw"), QStringLiteral("Master#2026"),
               QStringLiteral("Master#2026"));
    EXPECT_TRUE(r.stored);
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("Master password has been changed ")));
    EXPECT_TRUE(shell::MatchesMasterPassword(db(), QStringLiteral("Master#2026"), QString()));
    EXPECT_EQ(historyRows(QStringLiteral("MASTER")), 1);
    const QDate expires = db::Query::scalar(db(), QStringLiteral("SELECT MASTER_EXPIRED_DATE FROM PAYPARA")).asDate();
    EXPECT_EQ(expires, shell::MasterPasswordExpiry(QDate::currentDate(), 3, QDate(2020, 1, 1)));
    EXPECT_GT(expires, QDate::currentDate());
}

TEST_P(StrictPasswordChange, TheCurrentPasswordIsNeverItsOwnSuccessor)
{
    // Passwords the history never kept: a user the main program made, a
    // value stored in the older, unhashed form, the first master password.
    addUser({QStringLiteral("ALICE"), QStringLiteral("Alice#2026")});
    addUser({QStringLiteral("OLDER"), QStringLiteral("Older#2026"), false});
    struct Case {
        const char* reuse;   // the company's reuse limits
        const char* message;
    };
    const Case cases[] = {
        {"NO_OF_USES = 0, NO_OF_DAYS = 0", "The Password cannot be reused within 1 cycle."},
        {"NO_OF_USES = 3, NO_OF_DAYS = 0", "The Password cannot be reused within 3 cycle."},
        {"NO_OF_USES = 0, NO_OF_DAYS = 90", "The Password cannot be reused within 90 days."},
    };
    const struct {
        const char* id;
        const char* password;
    } owners[] = {{"ALICE", "Alice#2026"}, {"OLDER", "Older#2026"}, {"MASTER", "master-pw"}};
    for (const Case& c : cases) {
        db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET ") + QLatin1String(c.reuse));
        for (const auto& o : owners) {
            const QString id = QLatin1String(o.id);
            const QString pw = QLatin1String(o.password);
            const QString before = id == QLatin1String("MASTER") ? shell::StoredMasterPassword(db())
                                                                 : passValue(id, "PASSWORD");
            prompt_.clear();
            const Result r = change(id, pw, pw, pw);
            EXPECT_TRUE(r.refused) << o.id << " " << c.reuse;
            EXPECT_FALSE(r.stored) << o.id;
            EXPECT_EQ(prompt_.texts(), QStringList{QLatin1String(c.message)}) << o.id << " " << c.reuse;
            EXPECT_EQ(id == QLatin1String("MASTER") ? shell::StoredMasterPassword(db()) : passValue(id, "PASSWORD"),
                      before)
                << o.id;
            EXPECT_EQ(historyRows(id), 0) << o.id;
        }
    }
    // A guess at the old password never learns whether its "new" password
    // is the current one: the old one is checked first, and counted.
    prompt_.clear();
    const Result guess = change(QStringLiteral("ALICE"), QStringLiteral("guess"), QStringLiteral("Alice#2026"),
                                QStringLiteral("Alice#2026"));
    EXPECT_FALSE(guess.stored);
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Invalid Password !")});
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT ACCESSNUM FROM PASS WHERE ID = 'ALICE'")).asInt(), 1);
    // Another password is taken.
    prompt_.clear();
    EXPECT_TRUE(change(QStringLiteral("ALICE"), QStringLiteral("Alice#2026"), QStringLiteral("Brand#new99"),
                       QStringLiteral("Brand#new99"))
                    .stored);
}

VELTO_DB_TEST_SUITE(StrictPasswordRules);
VELTO_DB_TEST_SUITE(StrictPasswordChange);

} // namespace
