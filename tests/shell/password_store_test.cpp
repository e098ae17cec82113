#include "common/cipher.h"
#include "common/settings_file.h"
#include "shell/password_store.h"

#include <gtest/gtest.h>
#include <sodium.h>

using namespace velto;
using shell::PasswordHashLimits;

namespace {

// Settings and the test-only cost put back whatever a case does.
class PasswordStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        saved_ = common::settings();
        shell::setPasswordHashLimitsForTests({1, crypto_pwhash_MEMLIMIT_MIN});
    }
    void TearDown() override
    {
        shell::setPasswordHashLimitsForTests({});
        common::setSettings(saved_);
    }
    static common::SettingsFile withCost(qulonglong ops, qulonglong mem)
    {
        common::SettingsFile s;
        s.pwhashOpsLimit = ops;
        s.pwhashMemLimit = mem;
        return s;
    }
    common::SettingsFile saved_;
};

TEST_F(PasswordStore, SettingsRaiseTheCostButNeverLowerIt)
{
    shell::setPasswordHashLimitsForTests({});
    const PasswordHashLimits floor = shell::minimumPasswordHashLimits();
    EXPECT_EQ(floor.opsLimit, 2u);
    EXPECT_EQ(floor.memLimit, 64u * 1024 * 1024);
    struct Case {
        qulonglong ops, mem;
        unsigned long long wantOps;
        size_t wantMem;
    };
    const Case cases[] = {
        {0, 0, 2, 64u << 20},                  // not set
        {1, 8192, 2, 64u << 20},               // libsodium's minimum: refused
        {1, (64u << 20) - 1, 2, 64u << 20},
        {3, 128u << 20, 3, 128u << 20},        // dearer: taken
        {2, 64u << 20, 2, 64u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ops << "/" << c.mem);
        const PasswordHashLimits l = shell::passwordHashLimits(withCost(c.ops, c.mem));
        EXPECT_EQ(l.opsLimit, c.wantOps);
        EXPECT_EQ(l.memLimit, c.wantMem);
        const shell::PasswordHasher hasher(withCost(c.ops, c.mem));
        EXPECT_EQ(hasher.limits().opsLimit, c.wantOps);
        EXPECT_EQ(hasher.limits().memLimit, c.wantMem);
    }
    // A hash stored under settings that ask for the minimum carries the
    // interactive cost in its text.
    const QString h = shell::PasswordHasher(withCost(1, 8192)).hash(QStringLiteral("cost-check"));
    EXPECT_TRUE(h.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << h.toStdString();
    // The hasher takes the cost of the settings it is given, not of the
    // installed ones.
    common::setSettings(withCost(3, 128u << 20));
    EXPECT_EQ(shell::PasswordHasher(withCost(0, 0)).limits().opsLimit, 2u);

    // The test-only path is the one way below the floor.
    shell::setPasswordHashLimitsForTests({1, crypto_pwhash_MEMLIMIT_MIN});
    const shell::PasswordHasher dear(withCost(3, 128u << 20));
    EXPECT_EQ(dear.limits().opsLimit, 1u);
    EXPECT_EQ(dear.limits().memLimit, size_t(crypto_pwhash_MEMLIMIT_MIN));
    EXPECT_TRUE(dear.hash(QStringLiteral("x")).startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$")));
}

TEST_F(PasswordStore, SecretsComeFromTheGivenSettings)
{
    common::SettingsFile s;
    s.cipherKey = QStringLiteral("Inst7ky");
    s.masterUserPasswordHex = common::DesEncipherHex(QStringLiteral("maint-pw"), s.cipherKey);
    s.masterPasswordAltHex = common::DesEncipherHex(QStringLiteral("alt-pw"), s.cipherKey);
    s.maintenanceUserIdHex = common::DesEncipherHex(QStringLiteral("ZMAINT"), s.cipherKey);
    // The installed settings hold none of them and play no part.
    common::setSettings(common::SettingsFile());
    EXPECT_EQ(shell::MaintenanceUserId(s), QStringLiteral("ZMAINT"));
    EXPECT_TRUE(shell::MatchesSecret(QStringLiteral("maint-pw"), shell::MaintenancePassword(s)));
    EXPECT_TRUE(shell::MatchesSecret(QStringLiteral("alt-pw"), shell::MasterPasswordAlternative(s)));
    EXPECT_FALSE(shell::MatchesSecret(QStringLiteral("alt-pw"), shell::MaintenancePassword(s)));
    // Nothing configured: every secret is empty and matches nothing.
    const common::SettingsFile none;
    EXPECT_TRUE(shell::MaintenanceUserId(none).isEmpty());
    EXPECT_FALSE(shell::MatchesSecret(QStringLiteral("maint-pw"), shell::MaintenancePassword(none)));
    EXPECT_FALSE(shell::MatchesSecret(QString(), shell::MasterPasswordAlternative(none)));
}

TEST_F(PasswordStore, EmptyAndBlankPasswordsNeverMatch)
{
    const QString hashed = shell::HashPassword(QStringLiteral("secret-1"));
    struct Case {
        const char* name;
        QString stored, typed, method;
        bool matches;
    };
    const Case cases[] = {
        {"blank stored, empty typed", QStringLiteral("        "), QString(), QString(), false},
        {"blank stored, blanks typed", QStringLiteral("    "), QStringLiteral("    "), QString(), false},
        {"empty stored, empty typed", QString(), QString(), QString(), false},
        {"blank stored under Cryptograph", QStringLiteral("   "), QString(), QStringLiteral("Cryptograph"), false},
        {"hash, empty typed", hashed, QString(), QString(), false},
        {"plain, empty typed", QStringLiteral("abc123"), QString(), QString(), false},
        {"plain padded by the column", QStringLiteral("abc123      "), QStringLiteral("abc123"), QString(), true},
        {"plain, other case", QStringLiteral("abc123"), QStringLiteral("ABC123"), QString(), false},
        {"hash, right password", hashed, QStringLiteral("secret-1"), QString(), true},
        {"hash, wrong password", hashed, QStringLiteral("secret-2"), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::VerifyStoredPassword(c.stored, c.typed, c.method), c.matches);
    }
}

TEST_F(PasswordStore, EveryLibsodiumFormIsVerifiedAsAHash)
{
    const QByteArray pw = "right-pw";
    char argon2i[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str_alg(argon2i, pw.constData(), size_t(pw.size()), crypto_pwhash_argon2i_OPSLIMIT_MIN,
                                    crypto_pwhash_argon2i_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2I13),
              0);
    char scrypt[crypto_pwhash_scryptsalsa208sha256_STRBYTES];
    ASSERT_EQ(crypto_pwhash_scryptsalsa208sha256_str(scrypt, pw.constData(), size_t(pw.size()),
                                                     crypto_pwhash_scryptsalsa208sha256_OPSLIMIT_MIN,
                                                     crypto_pwhash_scryptsalsa208sha256_MEMLIMIT_MIN),
              0);
    const QString forms[] = {QString::fromLatin1(argon2i), QString::fromLatin1(scrypt),
                             shell::HashPassword(QString::fromLatin1(pw))};
    for (const QString& stored : forms) {
        SCOPED_TRACE(stored.left(10).toStdString());
        EXPECT_TRUE(shell::IsHashedPassword(stored));
        EXPECT_TRUE(shell::VerifyStoredPassword(stored, QString::fromLatin1(pw), QString()));
        EXPECT_FALSE(shell::VerifyStoredPassword(stored, QStringLiteral("wrong-pw"), QString()));
        // Typing the stored text itself opens nothing: it is never compared as text.
        EXPECT_FALSE(shell::VerifyStoredPassword(stored, stored, QString()));
    }
    // A hash form this program cannot verify matches nothing, itself included.
    const QString argon2d = QStringLiteral("$argon2d$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$abcdefghijklmnop");
    EXPECT_TRUE(shell::IsHashedPassword(argon2d));
    EXPECT_FALSE(shell::VerifyStoredPassword(argon2d, argon2d, QString()));
    // Older stored values are not hashes.
    for (const char* old : {"abc123", "$abc", "argon2id"})
        EXPECT_FALSE(shell::IsHashedPassword(QLatin1String(old))) << old;
}

TEST_F(PasswordStore, NonAsciiPasswordsHashAndVerify)
{
    const QString pw = QStringLiteral("pässwörd€");
    const QString h = shell::HashPassword(pw);
    EXPECT_TRUE(shell::VerifyStoredPassword(h, pw, QString()));
    EXPECT_FALSE(shell::VerifyStoredPassword(h, QStringLiteral("pässwörd?"), QString()));
    EXPECT_FALSE(shell::VerifyStoredPassword(h, QStringLiteral("passwordE"), QString()));
}

} // namespace
