#include "editions/strict/strict_logon.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "editions/strict/customer_variants.h"
#include "editions/strict/password_policy.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/users/password_parameters.h"
#include "shell/users/password_store.h"

#include <QTime>

namespace velto::editions::strict {

namespace {

using shell::LogonCredential;
using shell::LogonRefused;

const QString kFailed = QStringLiteral("Logon failed");
const QString kLogon = QStringLiteral("Logon");

[[noreturn]] void lockedOut()
{
    throw InputError(QLatin1String(LockedOutMessage));
}

void auditLogon(db::Database& db, const QString& userId, const QString& operation, const QDate& today)
{
    db::Query::run(db, QStringLiteral("INSERT INTO AUDITDET (USERID, [DATE], [TIME], OPERATION) VALUES (:U, :D, :T, :O)"),
                   {{QStringLiteral("U"), userId},
                    {QStringLiteral("D"), today},
                    {QStringLiteral("T"), QTime::currentTime()},
                    {QStringLiteral("O"), operation}});
}

bool isSystemControlId(db::Database& db, const QString& userId)
{
    return !db::Query::scalar(db, QStringLiteral("SELECT RID FROM SYSCONT WHERE USERID = :U"), {{QStringLiteral("U"), userId}})
                .isNull();
}

bool isPassId(db::Database& db, const QString& userId)
{
    return !db::Query::scalar(db, QStringLiteral("SELECT RID FROM PASS WHERE ID = :ID"), {{QStringLiteral("ID"), userId}})
                .isNull();
}

// Ids whose failures the audit rows count: those without a PASS row that
// the logon knows (administrators, MASTER, the maintenance id).
bool countedInAudit(db::Database& db, const common::SettingsFile& settings, const QString& userId)
{
    if (userId.isEmpty() || isPassId(db, userId))
        return false;
    if (userId == QLatin1String("MASTER") || isSystemControlId(db, userId))
        return true;
    const QString maintenance = shell::MaintenanceUserId(settings);
    return !maintenance.isEmpty() && userId == maintenance;
}

// One more failure of an id counted in the audit rows; fails with the
// lock-out text when the day's failures now exceed the tries.
void countAuditedFailure(db::Database& db, const QString& userId, int tries, const QDate& today)
{
    auditLogon(db, userId, kFailed, today);
    if (FailuresToday(db, userId, today) > tries)
        lockedOut();
}

// CountFailedLogon on the user's PASS row.
void countFailedLogon(db::Database& db, qint64 rid, int tries, const QDate& today)
{
    db::Query q(db, QStringLiteral("SELECT ACCESS_DATE, ACCESSNUM FROM PASS WHERE RID = :RID"));
    q.bind(QStringLiteral("RID"), rid);
    q.open();
    if (q.eof())
        return;
    const QDate access = q.date(QStringLiteral("ACCESS_DATE"));
    const qint64 count = q.integer(QStringLiteral("ACCESSNUM"));
    q.close();
    if (access == today || !access.isValid()) {
        // A user who never logged on keeps no day: the failures add up
        // until a good logon or a password reset.
        const qint64 now = count + 1;
        const bool lock = now > tries;
        db::Query::run(db, QStringLiteral("UPDATE PASS SET ACCESSNUM = :N, LOCKED = :L WHERE RID = :RID"),
                       {{QStringLiteral("N"), now}, {QStringLiteral("L"), lock}, {QStringLiteral("RID"), rid}});
        if (lock)
            lockedOut();
        return;
    }
    db::Query::run(db, QStringLiteral("UPDATE PASS SET ACCESS_DATE = :D, ACCESSNUM = 1 WHERE RID = :RID"),
                   {{QStringLiteral("D"), today}, {QStringLiteral("RID"), rid}});
}

QString storedPasswordOf(db::Database& db, const shell::PasswordTarget& target)
{
    const QString sql = target.kind == shell::PasswordTarget::Kind::User
                            ? QStringLiteral("SELECT PASSWORD FROM PASS WHERE RID = :RID")
                            : QStringLiteral("SELECT PASSWORD FROM SYSCONT WHERE RID = :RID");
    return db::Query::scalar(db, sql, {{QStringLiteral("RID"), target.rid}}).asString();
}

} // namespace

int LogonTries(db::Database& db)
{
    const qint64 attempt = db::Query::scalar(db, QStringLiteral("SELECT ATTEMPT FROM PAYPARA ORDER BY RID") + db.dialect().limit(1))
                               .asInt();
    return attempt > 3 ? int(attempt) : 3;
}

int FailuresToday(db::Database& db, const QString& userId, const QDate& today)
{
    const qint64 lastGood =
        db::Query::scalar(db, QStringLiteral("SELECT MAX(TRNNO) FROM AUDITDET WHERE USERID = :U AND [DATE] = :D AND OPERATION = :O"),
                          {{QStringLiteral("U"), userId}, {QStringLiteral("D"), today}, {QStringLiteral("O"), kLogon}})
            .asInt();
    return int(db::Query::scalar(db,
                                 QStringLiteral("SELECT COUNT(*) FROM AUDITDET WHERE USERID = :U AND [DATE] = :D "
                                                "AND OPERATION = :O AND TRNNO > :T"),
                                 {{QStringLiteral("U"), userId},
                                  {QStringLiteral("D"), today},
                                  {QStringLiteral("O"), kFailed},
                                  {QStringLiteral("T"), lastGood}})
                   .asInt());
}

int StrictLogonPolicy::prepareLogonWindow(shell::LogonPolicyContext& ctx) const
{
    // The administrator is never made again with a built-in password: a
    // company that lost it is told so, and is mended by its installer.
    if (db::Query::scalar(ctx.db, QStringLiteral("SELECT RID FROM SYSCONT WHERE USERID = 'ADMIN'")).isNull())
        ctx.prompt.warning(QStringLiteral("The administrator ADMIN of this company is missing. Please contact the "
                                          "system administrator to restore it."),
                           QString());
    return LogonTries(ctx.db);
}

bool StrictLogonPolicy::passwordChangeFirst(shell::LogonPolicyContext& ctx, const QString& userId) const
{
    if (userId != QLatin1String("MASTER"))
        return false;
    db::Query q(ctx.db, QStringLiteral("SELECT ISMASTER, MASTER_EXPIRED_DATE FROM PAYPARA ORDER BY RID") + ctx.db.dialect().limit(1));
    q.open();
    if (q.eof())
        return false;
    const QDate expires = q.date(QStringLiteral("MASTER_EXPIRED_DATE"));
    return q.integer(QStringLiteral("ISMASTER")) > 0 && expires.isValid() && today() > expires;
}

void StrictLogonPolicy::admitUser(shell::LogonPolicyContext& ctx, const QString& userId) const
{
    db::Query q(ctx.db, QStringLiteral("SELECT * FROM PASS WHERE ID = :ID"));
    q.bind(QStringLiteral("ID"), userId);
    q.open();
    if (q.eof()) {
        if (countedInAudit(ctx.db, ctx.settings, userId) && FailuresToday(ctx.db, userId, today()) >= LogonTries(ctx.db))
            lockedOut();
        return;
    }
    if (q.hasColumn(QStringLiteral("APPROVED")) && q.text(QStringLiteral("APPROVED")) == QLatin1String("P"))
        throw InputError(QLatin1String(NotApprovedMessage));
    if (q.value(QStringLiteral("LOCKED")).asBool())
        lockedOut();
}

LogonCredential StrictLogonPolicy::judgeCredential(shell::LogonPolicyContext& ctx, const LogonCredential& c,
                                                   int tries) const
{
    const QDate day = today();
    switch (c.kind) {
    case LogonCredential::Kind::User: {
        if (c.matches) {
            const qint64 failures =
                db::Query::scalar(ctx.db, QStringLiteral("SELECT ACCESSNUM FROM PASS WHERE RID = :RID"),
                                  {{QStringLiteral("RID"), c.rid}})
                    .asInt();
            if (failures >= tries)
                lockedOut();
            return c;
        }
        countFailedLogon(ctx.db, c.rid, tries, day);
        throw LogonRefused(QLatin1String(InvalidUserPasswordMessage));
    }
    case LogonCredential::Kind::SystemControl:
    case LogonCredential::Kind::Master:
    case LogonCredential::Kind::Maintenance:
        if (c.matches) {
            auditLogon(ctx.db, c.userId, kLogon, day);
            return c;
        }
        countAuditedFailure(ctx.db, c.userId, tries, day);
        // As the main program: a wrong master password says so, a wrong
        // maintenance password says nothing.
        throw LogonRefused(c.kind == LogonCredential::Kind::Master ? QStringLiteral("Invalid Password !") : QString());
    case LogonCredential::Kind::None:
        // An administrator's id with a wrong password is found nowhere.
        if (isSystemControlId(ctx.db, c.userId))
            countAuditedFailure(ctx.db, c.userId, tries, day);
        throw LogonRefused(QStringLiteral("Invalid ID !"));
    }
    return c;
}

bool StrictLogonPolicy::maintenancePasswordMatches(const common::SettingsFile& settings, const QString& typed) const
{
    const QString hash = settings.value(QStringLiteral("SECURITY"), QStringLiteral("MAINTENANCE_PASSWORD_HASH")).trimmed();
    if (typed.isEmpty() || !shell::IsHashedPassword(hash))
        return false;
    return shell::PasswordHasher(settings).verifyHash(hash, typed);
}

void StrictLogonPolicy::changePassword(shell::PasswordChangeRequest& r) const
{
    db::Database& db = r.db;
    const shell::PasswordParameters parameters = shell::ReadPasswordParameters(db);
    const Variants variants = ReadVariants(db, r.session ? &r.session->customer : nullptr);
    const shell::PasswordHasher hasher(r.settings);
    const PasswordHistory history(db, hasher);
    const QString historyUser = r.userPassword ? r.loginId : QStringLiteral("MASTER");

    if (r.newPassword != r.confirmPassword)
        throw InputError(r.userPassword ? QStringLiteral("Password mismatch, please re-enter ")
                                        : QStringLiteral("Password mismatch, please enter the password again."));
    if (r.userPassword) {
        if (variants.loginIdRefused && !r.loginId.isEmpty() && r.newPassword.toUpper().contains(r.loginId.toUpper()))
            throw InputError(QStringLiteral("Password should not contain Login ID, please re-enter "));
        if (db.columnExists(QStringLiteral("PAYPARA"), QStringLiteral("IS_SEQ_PWD"))) {
            if (parameters.notSequential)
                CheckSequentialPassword(r.oldPassword, r.newPassword);
            if (db.columnExists(QStringLiteral("PAYPARA"), QStringLiteral("IS_CHK_PWD")) && parameters.notPersonalInfo) {
                const QString empNo = db::Query::scalar(db, QStringLiteral("SELECT EMPID FROM PASS WHERE ID = :ID"),
                                                        {{QStringLiteral("ID"), r.loginId}})
                                          .asString()
                                          .trimmed();
                if (!empNo.isEmpty())
                    CheckPersonalInfoPassword(db, r.newPassword, empNo);
            }
        }
    }

    const QDate day = today();
    const QString message = PasswordRulesMessage(parameters, history, {historyUser, r.newPassword, day,
                                                                       variants.specialCharWaived});
    if (!message.isEmpty()) {
        r.prompt.info(message);
        r.refused = true;
        return;
    }

    // The history keeps only a password that was stored, after the old
    // one was verified.
    if (r.userPassword) {
        if (!r.change.matchesTarget(r.target, r.oldPassword))
            return;
        db::Transaction tx(db);
        r.change.storeUserPassword(r.target, r.newPassword, r.session);
        RecordPasswordHistory(db, historyUser, storedPasswordOf(db, r.target), day);
        tx.commit();
        r.stored = true;
        r.prompt.info(QStringLiteral("User password has been changed "));
        return;
    }
    if (!r.change.matchesTarget(r.target, r.oldPassword) && !maintenancePasswordMatches(r.settings, r.oldPassword))
        return;
    db::Transaction tx(db);
    r.change.storeMasterPassword(r.newPassword, r.session);
    RecordPasswordHistory(db, historyUser, shell::StoredMasterPassword(db), day);
    if (parameters.renewMonths != 0)
        db::Query::run(db, QStringLiteral("UPDATE PAYPARA SET MASTER_EXPIRED_DATE = :D"),
                       {{QStringLiteral("D"), shell::MasterPasswordExpiry(day, parameters.renewMonths,
                                                                          parameters.masterExpires)}});
    tx.commit();
    r.stored = true;
    r.prompt.info(QStringLiteral("Master password has been changed "));
}

void StrictLogonPolicy::administratorSetPassword(db::Database& db, const QString& userId,
                                                 const QString& storedPassword) const
{
    RecordPasswordHistory(db, userId, storedPassword, today());
}

} // namespace velto::editions::strict
