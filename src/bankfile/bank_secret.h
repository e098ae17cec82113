#pragma once
// Passwords the bank export keeps in its tables (the mail profile's, the
// bank tools'): sealed like the e-payslip passwords, under the
// installation's random key ([SECURITY] EPAYSLIP_KEY, common::
// InstallationSeal). A stored value that is not sealed was written before
// sealing and is read unchanged.

#include "common/session/secret_seal.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

class SecretSeal {
public:
    explicit SecretSeal(common::SecretSeal seal) : seal_(std::move(seal)) {}
    // A seal under a key derived from a text: how older versions sealed
    // (from a setting of the program), kept to open what they sealed.
    explicit SecretSeal(const QString& keyText);
    QString seal(const QString& plain) const { return seal_.seal(plain); }
    // Raises velto::Error when a sealed value does not open under this key.
    QString open(const QString& stored) const { return seal_.open(stored); }
    static bool isSealed(const QString& stored) { return common::SecretSeal::isSealed(stored); }

private:
    common::SecretSeal seal_;
};

// Seals again, under the current key, the mail profiles' and the OCBC
// tool's passwords that an older version sealed under its derived key;
// values that open under the current key, clear values and values that
// open under neither are left as they are. Returns the values changed.
int ResealBankSecrets(db::Database& db, const SecretSeal& legacy, const SecretSeal& current);

} // namespace velto::bankfile
