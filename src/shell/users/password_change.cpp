#include "shell/users/password_change.h"

#include "common/values/scrambler.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "shell/users/password_store.h"

#include <QDate>

namespace velto::shell {

QString StoredMasterPassword(db::Database& db, qint64 payPara1Rid)
{
    if (payPara1Rid > 0)
        return db::Query::scalar(db, QStringLiteral("SELECT MASTER FROM PAYPARA1 WHERE RID = :RID"),
                                 {{QStringLiteral("RID"), payPara1Rid}})
            .asString();
    db::Query q(db, QStringLiteral("SELECT MASTER FROM PAYPARA1 ORDER BY YEAR DESC"));
    for (q.open(); !q.eof(); q.next()) {
        const QString m = q.text(QStringLiteral("MASTER"));
        if (!m.trimmed().isEmpty())
            return m;
    }
    return QString();
}

bool MatchesMasterPassword(db::Database& db, const QString& typed, const QString& passwordMethod, qint64 payPara1Rid)
{
    // An empty master password opens nothing.
    if (typed.isEmpty())
        return false;
    return VerifyStoredPassword(StoredMasterPassword(db, payPara1Rid), typed, passwordMethod);
}

void StoreMasterPassword(db::Database& db, const QString& plain, const PasswordHasher& hasher)
{
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET MASTER = :M"), {{QStringLiteral("M"), hasher.hash(plain)}});
}

void CheckNewPassword(const QString& password, const QString& confirm)
{
    if (password.size() < NewPasswordMinimum || confirm.size() < NewPasswordMinimum)
        throw InputError(QStringLiteral("Please input Password with Minimum 6 digits!"));
    if (password != confirm)
        throw InputError(QStringLiteral("Password mismatch, please re-enter "));
}

bool MasterPasswordMissing(db::Database& db)
{
    return StoredMasterPassword(db).trimmed().isEmpty();
}

void SetFirstMasterPassword(db::Database& db, const QString& password, const QString& confirm,
                            const PasswordHasher& hasher)
{
    CheckNewPassword(password, confirm);
    db::Transaction tx(db);
    if (!MasterPasswordMissing(db))
        throw InputError(QStringLiteral("The master password is set already."));
    StoreMasterPassword(db, password, hasher);
    tx.commit();
}

int UpgradeStoredPasswords(db::Database& db, const QString& passwordMethod, const PasswordHasher& hasher)
{
    struct Column {
        const char* select;
        const char* update;
    };
    const Column columns[] = {
        {"SELECT RID, PASSWORD AS V FROM PASS", "UPDATE PASS SET PASSWORD = :V WHERE RID = :RID"},
        {"SELECT RID, MASTER AS V FROM PAYPARA1", "UPDATE PAYPARA1 SET MASTER = :V WHERE RID = :RID"},
    };
    int restored = 0;
    db::Transaction tx(db);
    for (const Column& c : columns) {
        QList<QPair<qint64, QString>> rows;
        db::Query q(db, QLatin1String(c.select));
        for (q.open(); !q.eof(); q.next()) {
            QString v = q.text(QStringLiteral("V"));
            while (v.endsWith(QLatin1Char(' ')))
                v.chop(1);
            if (v.isEmpty() || IsHashedPassword(v))
                continue;
            rows.append({q.integer(QStringLiteral("RID")), common::CryptDecode(passwordMethod, v)});
        }
        q.close();
        for (const auto& [rid, plain] : rows) {
            db::Query::run(db, QLatin1String(c.update),
                           {{QStringLiteral("V"), hasher.hash(plain)}, {QStringLiteral("RID"), rid}});
            ++restored;
        }
    }
    tx.commit();
    return restored;
}

PasswordChange::PasswordChange(db::Database& db, const QString& passwordMethod, const common::SettingsFile& settings)
    : db_(db), method_(passwordMethod), settings_(settings), hasher_(std::make_unique<PasswordHasher>(settings))
{
}

PasswordChange::~PasswordChange() = default;

std::optional<qint64> PasswordChange::raiseMinimumLength()
{
    const db::Value minimum = db::Query::scalar(db_, QStringLiteral("SELECT MIN_PASSWORD FROM PAYPARA"));
    if (minimum.isNull())
        return std::nullopt;
    qint64 n = minimum.asInt();
    if (n < 8) {
        n = 8;
        db::Query::run(db_, QStringLiteral("UPDATE PAYPARA SET MIN_PASSWORD = :N"), {{QStringLiteral("N"), n}});
    }
    return n;
}

bool PasswordChange::matchesTarget(const PasswordTarget& target, const QString& typed) const
{
    QString stored;
    switch (target.kind) {
    case PasswordTarget::Kind::Master:
        stored = StoredMasterPassword(db_, target.rid);
        break;
    case PasswordTarget::Kind::User:
        stored = db::Query::scalar(db_, QStringLiteral("SELECT PASSWORD FROM PASS WHERE RID = :RID"),
                                   {{QStringLiteral("RID"), target.rid}})
                     .asString();
        break;
    case PasswordTarget::Kind::SystemControl:
        stored = db::Query::scalar(db_, QStringLiteral("SELECT PASSWORD FROM SYSCONT WHERE RID = :RID"),
                                   {{QStringLiteral("RID"), target.rid}})
                     .asString();
        break;
    }
    return hasher_->verify(stored, typed, method_);
}

bool PasswordChange::matchesMaster(const PasswordTarget& target, const QString& typed, bool withAlternative) const
{
    const qint64 rid = target.kind == PasswordTarget::Kind::Master ? target.rid : 0;
    return hasher_->verify(StoredMasterPassword(db_, rid), typed, method_) ||
           MatchesSecret(typed, MaintenancePassword(settings_)) ||
           (withAlternative && MatchesSecret(typed, MasterPasswordAlternative(settings_)));
}

void PasswordChange::storeUserPassword(const PasswordTarget& target, const QString& plain, QString* logonPassword)
{
    const bool isPass = target.kind == PasswordTarget::Kind::User;
    db::Transaction tx(db_);
    db::Query::run(db_,
                   isPass ? QStringLiteral("UPDATE PASS SET PASSWORD = :P, APPLYPWD = 'T' WHERE RID = :RID")
                          : QStringLiteral("UPDATE SYSCONT SET PASSWORD = :P WHERE RID = :RID"),
                   {{QStringLiteral("P"), hasher_->hash(plain)}, {QStringLiteral("RID"), target.rid}});
    if (isPass) {
        const qint64 renew = db::Query::scalar(db_, QStringLiteral("SELECT RENEW_PERIOD FROM PASS WHERE RID = :RID"),
                                               {{QStringLiteral("RID"), target.rid}})
                                 .asInt();
        if (renew > 0) {
            const QDate today = QDate::currentDate();
            db::Query::run(db_,
                           QStringLiteral("UPDATE PASS SET EFF_DATE = :E, EXPIRED_DATE = :X, [LOCK] = 'F' "
                                          "WHERE RID = :RID"),
                           {{QStringLiteral("E"), today},
                            {QStringLiteral("X"), today.addMonths(int(renew))},
                            {QStringLiteral("RID"), target.rid}});
        }
    }
    tx.commit();
    if (isPass && logonPassword)
        *logonPassword = plain;
}

void PasswordChange::storeMasterPassword(const QString& plain, QString* logonPassword)
{
    db::Transaction tx(db_);
    db::Query::run(db_, QStringLiteral("UPDATE PAYPARA1 SET MASTER = :M"), {{QStringLiteral("M"), hasher_->hash(plain)}});
    tx.commit();
    if (logonPassword)
        *logonPassword = plain;
}

} // namespace velto::shell
