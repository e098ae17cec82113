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

// The verdict on a password of an id counted in the audit rows: true when
// it matches and the day's tries are not used up; false for a failure,
// which is counted; the lock-out text (InputError) when the day's failures
// reach the tries with the right password, or exceed them with a wrong
// one. A failure's row is committed before the failures are counted, so
// that of failures at the same moment each counts at least those before
// it and no more of them than the tries are answered other than with the
// lock-out. A good logon (goodLogon) is written with the count it passed.
bool judgeAudited(db::Database& db, const QString& userId, bool matches, int tries, const QDate& today, bool goodLogon)
{
    if (matches) {
        db::Transaction tx(db);
        if (FailuresToday(db, userId, today) >= tries)
            lockedOut();
        if (goodLogon)
            auditLogon(db, userId, kLogon, today);
        tx.commit();
        return true;
    }
    auditLogon(db, userId, kFailed, today);
    if (FailuresToday(db, userId, today) > tries)
        lockedOut();
    return false;
}

// The same on the user's PASS row (CountFailedLogon): a failure is counted
// by one statement that reads and raises the count under the row's lock,
// and the count it gave is read in the same transaction, so failures at
// the same moment each count. A locked row refuses every password.
bool judgePassRow(db::Database& db, qint64 rid, bool matches, int tries, const QDate& today)
{
    db::Transaction tx(db);
    if (!matches)
        // A user who never logged on keeps no day: the failures add up
        // until a good logon or a password reset.
        db::Query::run(db,
                       QStringLiteral("UPDATE PASS SET "
                                      "ACCESSNUM = CASE WHEN ACCESS_DATE IS NULL OR ACCESS_DATE = :D "
                                      "THEN COALESCE(ACCESSNUM, 0) + 1 ELSE 1 END, "
                                      "LOCKED = CASE WHEN (ACCESS_DATE IS NULL OR ACCESS_DATE = :D) "
                                      "AND COALESCE(ACCESSNUM, 0) + 1 > :L THEN :T ELSE LOCKED END, "
                                      "ACCESS_DATE = CASE WHEN ACCESS_DATE IS NULL THEN ACCESS_DATE ELSE :D END "
                                      "WHERE RID = :RID"),
                       {{QStringLiteral("D"), today},
                        {QStringLiteral("L"), tries},
                        {QStringLiteral("T"), true},
                        {QStringLiteral("RID"), rid}});
    db::Query q(db, QStringLiteral("SELECT ACCESSNUM, LOCKED FROM PASS WHERE RID = :RID") + db.dialect().forUpdate());
    q.bind(QStringLiteral("RID"), rid);
    q.open();
    if (q.eof())
        return false;
    const qint64 count = q.integer(QStringLiteral("ACCESSNUM"));
    const bool locked = q.value(QStringLiteral("LOCKED")).asBool();
    q.close();
    tx.commit();
    if (locked || (matches ? count >= tries : count > tries))
        lockedOut();
    return matches;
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
    case LogonCredential::Kind::User:
        if (judgePassRow(ctx.db, c.rid, c.matches, tries, day))
            return c;
        throw LogonRefused(QLatin1String(InvalidUserPasswordMessage));
    case LogonCredential::Kind::SystemControl:
    case LogonCredential::Kind::Master:
    case LogonCredential::Kind::Maintenance:
        if (judgeAudited(ctx.db, c.userId, c.matches, tries, day, true))
            return c;
        // As the main program: a wrong master password says so, a wrong
        // maintenance password says nothing.
        throw LogonRefused(c.kind == LogonCredential::Kind::Master ? QStringLiteral("Invalid Password !") : QString());
    case LogonCredential::Kind::None:
        // An administrator's id with a wrong password is found nowhere.
        if (isSystemControlId(ctx.db, c.userId))
            judgeAudited(ctx.db, c.userId, false, tries, day, false);
        throw LogonRefused(QStringLiteral("Invalid ID !"));
    }
    return c;
}

std::optional<LogonCredential> StrictLogonPolicy::judgeAtClose(shell::LogonPolicyContext& ctx,
                                                               const shell::UserLogon& logon,
                                                               const QString& userId, const QString& typed,
                                                               int tries) const
{
    admitUser(ctx, userId);
    return judgeCredential(ctx, logon.identify(userId, typed), tries);
}

bool StrictLogonPolicy::checkPassword(shell::LogonPolicyContext& ctx, const shell::PasswordCheck& check) const
{
    const int tries = LogonTries(ctx.db);
    const QDate day = today();
    const shell::PasswordTarget& target = check.target;
    switch (target.kind) {
    case shell::PasswordTarget::Kind::User:
        return judgePassRow(ctx.db, target.rid, check.change.matchesTarget(target, check.typed), tries, day);
    case shell::PasswordTarget::Kind::SystemControl: {
        const QString id = db::Query::scalar(ctx.db, QStringLiteral("SELECT USERID FROM SYSCONT WHERE RID = :RID"),
                                             {{QStringLiteral("RID"), target.rid}})
                               .asString();
        return judgeAudited(ctx.db, id, check.change.matchesTarget(target, check.typed), tries, day, false);
    }
    case shell::PasswordTarget::Kind::Master:
        // The master password, or the maintenance id's own credential; never
        // the alternative the other programs take.
        return judgeAudited(ctx.db, QStringLiteral("MASTER"),
                            check.change.matchesTarget(target, check.typed) ||
                                (!check.masterOnly && maintenancePasswordMatches(ctx.settings, check.typed)),
                            tries, day, false);
    }
    return false;
}

QList<shell::CreationAdministrator> StrictLogonPolicy::creationAdministrators() const
{
    return {{QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), QStringLiteral("Company Administrator Password"),
             QStringLiteral("The password of the administrator ADMIN of the new company (ADMIN logs on with it "
                            "and keeps the users and their rights):")}};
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
    const Variants variants = ReadVariants(db, r.customer);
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

    // The old password is checked before the new one is held against the
    // stored ones: the history and the current password would otherwise
    // answer guesses that nobody counts.
    shell::LogonPolicyContext ctx{db, r.prompt, r.settings, QString()};
    if (!checkPassword(ctx, {r.change, r.target, r.oldPassword})) {
        r.prompt.info(QStringLiteral("Invalid Password !"));
        r.refused = true;
        return;
    }

    // The current password is never its own successor, whether or not the
    // history kept it (a first master password, a user made by the main
    // program, a value stored before the history).
    const QDate day = today();
    const QString message = r.change.matchesTarget(r.target, r.newPassword)
                                ? CurrentPasswordMessage(parameters)
                                : PasswordRulesMessage(parameters, history,
                                                       {historyUser, r.newPassword, day, variants.specialCharWaived});
    if (!message.isEmpty()) {
        r.prompt.info(message);
        r.refused = true;
        return;
    }

    if (r.userPassword) {
        db::Transaction tx(db);
        r.change.storeUserPassword(r.target, r.newPassword, r.logonPassword);
        RecordPasswordHistory(db, historyUser, storedPasswordOf(db, r.target), day);
        tx.commit();
        r.stored = true;
        r.prompt.info(QStringLiteral("User password has been changed "));
        return;
    }
    db::Transaction tx(db);
    r.change.storeMasterPassword(r.newPassword, r.logonPassword);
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
