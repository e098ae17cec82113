/*
 * Turns passwords into libsodium text hashes and checks typed passwords against stored values,
 * hashed or older. verify() looks at the stored text first: a hash prefix leads to verifyHash(),
 * anything else to a comparison with the typed text after CryptEncode. A hasher takes its cost at
 * construction, and limits() lays the process-wide test override over it at each call. hash() and
 * verifyHash() run psInit() before they use libsodium. verifyDummy() caches one hash per hasher
 * under a mutex.
 */
#include "shell/password_store.h"

#include "common/cipher.h"
#include "common/scrambler.h"
#include "common/settings_file.h"
#include "platform/error.h"

#include <sodium.h>

#include <mutex>

namespace velto::shell {

namespace {

// A zero field means no override for that field alone, so {1, 0} changes the operations cost and
// leaves the memory cost as it was.
PasswordHashLimits& psTestOverride()
{
    static PasswordHashLimits l;
    return l;
}

void psInit()
{
    static std::once_flag once;
    // sodium_init() gives 1 when the library is already initialised, so only a negative result is
    // a failure. A throw leaves the flag unset, and the next caller tries again.
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw velto::Error(QStringLiteral("Unable to initialise the password library"));
    });
}

// Compares without an early exit on the first differing byte.
bool psEqual(const QByteArray& a, const QByteArray& b)
{
    // sodium_memcmp takes one length for both buffers, so unequal sizes must be settled first.
    if (a.size() != b.size())
        return false;
    return sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString psTrimRight(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

PasswordHashLimits minimumPasswordHashLimits()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashLimits passwordHashLimits(const common::SettingsFile& s)
{
    PasswordHashLimits l = minimumPasswordHashLimits();
    // Settings can only make a hash dearer: a cost below the floor would let
    // a stolen table be searched quickly and make hashing take no time.
    if (s.pwhashOpsLimit > l.opsLimit && s.pwhashOpsLimit <= crypto_pwhash_OPSLIMIT_MAX)
        l.opsLimit = s.pwhashOpsLimit;
    // An out-of-range value is ignored, not cut to the nearest bound: 1000 bytes leaves the floor,
    // and so does a value above the maximum. The range test precedes the cast, so size_t can hold
    // the result.
    if (s.pwhashMemLimit > l.memLimit && s.pwhashMemLimit <= crypto_pwhash_MEMLIMIT_MAX)
        l.memLimit = size_t(s.pwhashMemLimit);
    return l;
}

void setPasswordHashLimitsForTests(const PasswordHashLimits& limits)
{
    psTestOverride() = limits;
}

PasswordHasher::PasswordHasher() : limits_(minimumPasswordHashLimits()) {}

PasswordHasher::PasswordHasher(const PasswordHashLimits& limits) : limits_(limits) {}

PasswordHasher::PasswordHasher(const common::SettingsFile& settings) : limits_(passwordHashLimits(settings)) {}

PasswordHashLimits PasswordHasher::limits() const
{
    PasswordHashLimits l = limits_;
    const PasswordHashLimits& o = psTestOverride();
    if (o.opsLimit)
        l.opsLimit = o.opsLimit;
    if (o.memLimit)
        l.memLimit = o.memLimit;
    return l;
}

QString PasswordHasher::hash(const QString& plain) const
{
    psInit();
    const PasswordHashLimits l = limits();
    QByteArray utf8 = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, utf8.constData(), size_t(utf8.size()), l.opsLimit, l.memLimit);
    // Wiped before rc is examined, so the UTF-8 copy is also cleared when the call failed and the
    // throw follows.
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (rc != 0)
        throw velto::Error(QStringLiteral("Unable to store the password (out of memory)"));
    return QString::fromLatin1(out);
}

bool PasswordHasher::verifyHash(const QString& hash, const QString& typed) const
{
    psInit();
    const QByteArray h = hash.toLatin1();
    QByteArray utf8 = typed.toUtf8();
    bool ok = false;
    // crypto_pwhash_str_verify() does not accept the scrypt form, which needs its own function.
    // Both size constants count the terminating zero, so of argon2's 128 bytes at most 127 are
    // text.
    if (h.startsWith(crypto_pwhash_scryptsalsa208sha256_STRPREFIX)) {
        if (h.size() < crypto_pwhash_scryptsalsa208sha256_STRBYTES)
            ok = crypto_pwhash_scryptsalsa208sha256_str_verify(h.constData(), utf8.constData(),
                                                               size_t(utf8.size())) == 0;
    } else if (h.size() < crypto_pwhash_STRBYTES) {
        // argon2id and argon2i; any other form fails here.
        ok = crypto_pwhash_str_verify(h.constData(), utf8.constData(), size_t(utf8.size())) == 0;
    }
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return ok;
}

bool PasswordHasher::verify(const QString& stored, const QString& typed, const QString& passwordMethod) const
{
    // Comes before the hash branch because hash() accepts an empty text, and such a hash would
    // otherwise verify.
    if (typed.isEmpty())
        return false;
    if (IsHashedPassword(stored))
        return verifyHash(stored, typed);
    // An older value. Fixed-width columns may have kept trailing blanks; a
    // value of blanks alone is no password.
    const QString have = psTrimRight(stored);
    if (have.isEmpty())
        return false;
    // The typed text is encoded to meet the stored one; the stored value is never decoded here.
    return psEqual(have.toUtf8(), common::CryptEncode(passwordMethod, typed).toUtf8());
}

void PasswordHasher::verifyDummy(const QString& typed) const
{
    // One hash per cost, made at first use from random bytes nobody knows.
    QString h;
    {
        const PasswordHashLimits l = limits();
        std::lock_guard<std::mutex> guard(dummyLock_);
        // A hash made at opsLimit 2 is remade once limits() reports 3, since verification runs at
        // the cost written in the hash.
        if (dummy_.isEmpty() || dummyLimits_.opsLimit != l.opsLimit || dummyLimits_.memLimit != l.memLimit) {
            psInit();
            unsigned char secret[32];
            randombytes_buf(secret, sizeof secret);
            const QByteArray hex = QByteArray(reinterpret_cast<const char*>(secret), int(sizeof secret)).toHex();
            sodium_memzero(secret, sizeof secret);
            // The qualified call bypasses an override of hash() in a derived class, while
            // verifyHash() below is still dispatched virtually. If hashing throws, the cached pair
            // stays unchanged.
            dummy_ = PasswordHasher::hash(QString::fromLatin1(hex));
            dummyLimits_ = l;
        }
        // Copied out so that the slow verification runs after the lock is released.
        h = dummy_;
    }
    (void)verifyHash(h, typed);
}

QString HashPassword(const QString& plain)
{
    return PasswordHasher().hash(plain);
}

bool IsHashedPassword(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2")) ||
           stored.startsWith(QLatin1String(crypto_pwhash_scryptsalsa208sha256_STRPREFIX));
}

bool VerifyStoredPassword(const QString& stored, const QString& typed, const QString& passwordMethod)
{
    // A verification reads its cost from the stored hash.
    return PasswordHasher().verify(stored, typed, passwordMethod);
}

QString MaintenancePassword(const common::SettingsFile& settings)
{
    return common::StoredMasterUserPassword(settings);
}

QString MasterPasswordAlternative(const common::SettingsFile& settings)
{
    return common::StoredMasterPasswordAlternative(settings);
}

QString MaintenanceUserId(const common::SettingsFile& settings)
{
    return common::StoredMaintenanceUserId(settings);
}

bool MatchesSecret(const QString& typed, const QString& secret)
{
    // Two empty texts would compare equal in psEqual(), so an unset secret would match an empty
    // entry without this test.
    if (secret.isEmpty() || typed.isEmpty())
        return false;
    return psEqual(typed.toUtf8(), secret.toUtf8());
}

} // namespace velto::shell
