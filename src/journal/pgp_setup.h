#pragma once
// The encryptor's parameters the journal and bank files read: table
// PGPSETUP, or PGPBANKSETUP (one row per export mode) when the company's
// setting PGP/SETUP is not empty. The sender's pass phrase of PGPSETUP is a
// secret: it is stored only sealed and never read back for display.

#include <QString>
#include <functional>

namespace velto::db {
class Database;
}

namespace velto::journal {

// "PGPBANKSETUP" when the setting PGP/SETUP is not empty, else "PGPSETUP".
QString PgpSetupTable(db::Database& db);
// Whether the table keeps the sender's pass phrase (PGPSETUP only).
bool PgpTableKeepsPassPhrase(const QString& table);

// The stored form of a pass phrase the user typed: sealed by `seal`.
// Raises velto::InputError without a sealer (nothing is then kept in clear)
// or when the sealed text does not fit its column.
QString SealedPgpPassPhrase(const QString& typed, const std::function<QString(const QString&)>& seal);

// Width of PGPSETUP.SENDERPASSPHRASE.
inline constexpr int kPgpPassPhraseWidth = 250;

} // namespace velto::journal
