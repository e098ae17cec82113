#include "bankfile/bank_secret.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <sodium.h>

#include <optional>

namespace velto::bankfile {

namespace {

QByteArray derivedSealKey(const QString& keyText)
{
    if (sodium_init() < 0)
        throw Error(QStringLiteral("Password sealing is not available"));
    const QByteArray text = keyText.toUtf8();
    QByteArray key(common::SecretSeal::KeyBytes, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()),
                       reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()), nullptr, 0);
    return key;
}

} // namespace

SecretSeal::SecretSeal(const QString& keyText) : seal_(derivedSealKey(keyText)) {}

namespace {

// The value sealed under the current key, when the legacy key opened it.
std::optional<QString> resealed(const QString& stored, const SecretSeal& legacy, const SecretSeal& current)
{
    if (!SecretSeal::isSealed(stored))
        return std::nullopt;
    try {
        current.open(stored);
        return std::nullopt;
    } catch (const velto::Error&) {
    }
    try {
        return current.seal(legacy.open(stored));
    } catch (const velto::Error&) {
        // Sealed under some other key: nothing here can open it.
        return std::nullopt;
    }
}

} // namespace

int ResealBankSecrets(db::Database& db, const SecretSeal& legacy, const SecretSeal& current)
{
    int changed = 0;
    // Fixed table and column names of our own, never outside input.
    const std::pair<const char*, const char*> columns[] = {{"EMAILPROFILE", "PWD"}, {"PAYPARA", "PASSWORD"}};
    db::Transaction tx(db);
    for (const auto& [table, column] : columns) {
        const QString t = QString::fromLatin1(table), c = QString::fromLatin1(column);
        if (!db.tableExists(t) || !db.columnExists(t, c))
            continue;
        QList<std::pair<db::Value, QString>> rows;
        db::Query q(db, QStringLiteral("SELECT RID, %1 FROM %2").arg(c, t));
        for (q.open(); !q.eof(); q.next())
            if (const std::optional<QString> v = resealed(q.text(c), legacy, current))
                rows.append({q.value(QStringLiteral("RID")), *v});
        q.close();
        for (const auto& [rid, value] : rows)
            changed += db::Query::run(db, QStringLiteral("UPDATE %1 SET %2 = :V WHERE RID = :R").arg(t, c),
                                      {{QStringLiteral("V"), value}, {QStringLiteral("R"), rid}});
    }
    tx.commit();
    return changed;
}

} // namespace velto::bankfile
