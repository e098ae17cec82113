#include "shell/password_store.h"

#include "common/cipher.h"
#include "common/scrambler.h"
#include "common/settings_file.h"
#include "platform/error.h"

#include <sodium.h>

#include <mutex>

namespace velto::shell {

namespace {

PasswordHashLimits& psOverride()
{
    static PasswordHashLimits l;
    return l;
}

void psInit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw velto::Error(QStringLiteral("Unable to initialise the password library"));
    });
}

// Compares without an early exit on the first differing byte.
bool psEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    return sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

PasswordHashLimits passwordHashLimits()
{
    PasswordHashLimits l;
    l.opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    l.memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    const auto& s = common::settings();
    if (s.pwhashOpsLimit >= crypto_pwhash_OPSLIMIT_MIN)
        l.opsLimit = s.pwhashOpsLimit;
    if (s.pwhashMemLimit >= crypto_pwhash_MEMLIMIT_MIN)
        l.memLimit = size_t(s.pwhashMemLimit);
    const PasswordHashLimits& o = psOverride();
    if (o.opsLimit)
        l.opsLimit = o.opsLimit;
    if (o.memLimit)
        l.memLimit = o.memLimit;
    return l;
}

void setPasswordHashLimits(const PasswordHashLimits& limits)
{
    psOverride() = limits;
}

QString HashPassword(const QString& plain)
{
    psInit();
    const PasswordHashLimits l = passwordHashLimits();
    QByteArray utf8 = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, utf8.constData(), size_t(utf8.size()), l.opsLimit, l.memLimit);
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (rc != 0)
        throw velto::Error(QStringLiteral("Unable to store the password (out of memory)"));
    return QString::fromLatin1(out);
}

bool IsHashedPassword(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool VerifyStoredPassword(const QString& stored, const QString& typed, const QString& passwordMethod)
{
    if (stored.isEmpty())
        return false;
    if (IsHashedPassword(stored)) {
        psInit();
        const QByteArray hash = stored.toLatin1();
        QByteArray utf8 = typed.toUtf8();
        const bool ok = crypto_pwhash_str_verify(hash.constData(), utf8.constData(), size_t(utf8.size())) == 0;
        sodium_memzero(utf8.data(), size_t(utf8.size()));
        return ok;
    }
    // An older value. Fixed-width columns may have kept trailing blanks.
    const QString expected = common::CryptEncode(passwordMethod, typed);
    QString have = stored;
    while (have.endsWith(QLatin1Char(' ')))
        have.chop(1);
    return psEqual(have.toUtf8(), expected.toUtf8());
}

QString MaintenancePassword()
{
    return common::StoredMasterUserPassword();
}

QString MasterPasswordAlternative()
{
    return common::StoredMasterPasswordAlternative();
}

QString MaintenanceUserId()
{
    return common::StoredMaintenanceUserId();
}

bool MatchesSecret(const QString& typed, const QString& secret)
{
    if (secret.isEmpty() || typed.isEmpty())
        return false;
    return psEqual(typed.toUtf8(), secret.toUtf8());
}

} // namespace velto::shell
