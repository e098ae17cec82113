#include "journal/pgp_setup.h"

#include "common/session/secret_seal.h"
#include "common/session/stored_settings.h"
#include "platform/error.h"

namespace velto::journal {

QString PgpSetupTable(db::Database& db)
{
    return common::GetCustomSetting(db, QStringLiteral("PGP"), QStringLiteral("SETUP")).trimmed().isEmpty()
               ? QStringLiteral("PGPSETUP")
               : QStringLiteral("PGPBANKSETUP");
}

bool PgpTableKeepsPassPhrase(const QString& table) { return table == QLatin1String("PGPSETUP"); }

QString SealedPgpPassPhrase(const QString& typed, const std::function<QString(const QString&)>& seal)
{
    if (!seal)
        throw InputError(QStringLiteral("The pass phrase cannot be kept sealed here."));
    const QString sealed = seal(typed);
    // A sealer hands back a value it was given sealed already or empty;
    // only a freshly sealed text is kept.
    if (!common::SecretSeal::isSealed(sealed))
        throw InputError(QStringLiteral("The pass phrase cannot be kept sealed here."));
    if (sealed.size() > kPgpPassPhraseWidth)
        throw InputError(QStringLiteral("The pass phrase is too long to be kept."));
    return sealed;
}

} // namespace velto::journal
