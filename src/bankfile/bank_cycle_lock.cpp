#include "bankfile/bank_cycle_lock.h"
#include "bankfile/bank_format.h"

#include "common/audit/audit.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace velto::bankfile {

bool CycleLockInForce(db::Database& db)
{
    return common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("CHECK_NRIC")) == QLatin1String("YES");
}

QString RunLetters(const BankExportParams& p)
{
    const QString& c = p.periodChoice;
    QString letters;
    if (c == QLatin1String("Mid Month"))
        letters = QStringLiteral("M");
    else if (c == QLatin1String("End Month"))
        letters = QStringLiteral("E");
    else if (c == QLatin1String("Mid and End Month"))
        letters = QStringLiteral("ME");
    else if (c == QLatin1String("Special Period"))
        letters = QStringLiteral("S");
    else if (c == QLatin1String("Bonus Period"))
        letters = QStringLiteral("B");
    else if (c.startsWith(QLatin1String("Week")) && c.size() == 5 && c.at(4) >= QLatin1Char('1') && c.at(4) <= QLatin1Char('5'))
        letters = c.mid(4, 1);
    if (p.specialPeriod)
        letters += QLatin1Char('S');
    if (p.bonusPeriod)
        letters += QLatin1Char('B');
    for (int w = 1; w <= 5; ++w)
        if (p.weeks.contains(w))
            letters += QString::number(w);
    return letters;
}

BankCycleLock::BankCycleLock(db::Database& db, const QString& period, const QString& userId)
    : db_(db), period_(period), userId_(userId)
{
}

bool BankCycleLock::lockedRow(const QString& cycle, int count) const
{
    return cycle == QLatin1String("E") ? count == 2 : count == 1;
}

int BankCycleLock::checkNotLocked(const QString& letters)
{
    db::Query q(db_, QStringLiteral("SELECT RUN_CYCLE FROM CYCLE WHERE PERIOD = :P AND CYCLE = :C")
                         + db_.dialect().forUpdate());
    auto find = [&](const QString& letter, int& count) {
        q.bind(QStringLiteral("P"), period_).bind(QStringLiteral("C"), letter);
        q.open();
        const bool found = !q.eof();
        count = found ? int(q.integer(QStringLiteral("RUN_CYCLE"))) : 0;
        q.close();
        return found;
    };
    int count = 0;
    if (letters.isEmpty() || !find(letters.left(1), count))
        throw Error(QStringLiteral("Payroll cycle not processed!"));
    if (lockedRow(letters.left(1), count))
        throw Error(QStringLiteral("Bank File is locked!"));
    for (const QChar letter : letters) {
        int n = 0;
        if (find(QString(letter), n) && lockedRow(QString(letter), n))
            throw Error(QStringLiteral("Bank File is locked!. Cycle : ") + letter);
    }
    return count;
}

void BankCycleLock::markBankFileRun(const QString& letters, int count, bool lock)
{
    db::Transaction tx(db_);
    for (const QChar letter : letters) {
        if (lock)
            db::Query::run(db_, QStringLiteral("UPDATE CYCLE SET RUN_CYCLE = :N, CYCLE_LOCKED = 'Y' WHERE PERIOD = :P AND CYCLE = :C"),
                           {{"N", count}, {"P", period_}, {"C", QString(letter)}});
        else
            db::Query::run(db_, QStringLiteral("UPDATE CYCLE SET RUN_CYCLE = :N WHERE PERIOD = :P AND CYCLE = :C"),
                           {{"N", count}, {"P", period_}, {"C", QString(letter)}});
    }
    tx.commit();
}

namespace {

QString claimLockName(const QString& key)
{
    return QStringLiteral("BANKCLAIM ") + key;
}

QString oldLockedText(const QHash<QString, QString>& oldLocked)
{
    QStringList parts;
    for (auto it = oldLocked.cbegin(); it != oldLocked.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value();
    parts.sort();
    return parts.join(QLatin1Char(';'));
}

QHash<QString, QString> oldLockedOf(const QString& text)
{
    QHash<QString, QString> out;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq > 0)
            out.insert(part.left(eq), part.mid(eq + 1));
    }
    return out;
}

QDateTime toSecond(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

} // namespace

BankCycleLock::Claim BankCycleLock::claimBankFile(const QString& letters, const QString& fileName)
{
    Claim claim;
    claim.letters = letters;
    // The check and the raise are one transaction: reading the count and
    // raising it later would let two users both read "no file yet".
    db::Transaction tx(db_);
    claim.count = checkNotLocked(letters);
    if (claim.count == 0 || claim.count == 1) {
        db::Query old(db_, QStringLiteral("SELECT CYCLE_LOCKED FROM CYCLE WHERE PERIOD = :P AND CYCLE = :C"));
        for (const QChar letter : letters) {
            old.bind(QStringLiteral("P"), period_).bind(QStringLiteral("C"), QString(letter));
            old.open();
            if (!old.eof())
                claim.oldLocked.insert(QString(letter), old.text(QStringLiteral("CYCLE_LOCKED")));
            old.close();
        }
        const bool endAlone = letters == QLatin1String("E");
        markBankFileRun(letters, claim.count + 1, claim.count == 1 || !endAlone);
        claim.marked = true;
        // The claim is on record, with a lock that this connection holds
        // while the export runs and that ends with it, however it ends.
        claim.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!db_.tryLock(claimLockName(claim.key)))
            throw Error(QStringLiteral("The bank file claim could not be locked."));
        try {
            db::Query::run(db_, QStringLiteral("INSERT INTO BANKCLAIM (CLAIM_KEY, PERIOD, LETTERS, RUN_COUNT, OLD_LOCKED, "
                                               "FILE_NAME, USERID, CLAIMED_AT) VALUES (:K, :P, :L, :N, :O, :F, :U, :T)"),
                           {{"K", claim.key}, {"P", period_}, {"L", letters}, {"N", claim.count},
                            {"O", oldLockedText(claim.oldLocked)}, {"F", fileName}, {"U", userId_},
                            {"T", toSecond(QDateTime::currentDateTime())}});
            tx.commit();
        } catch (...) {
            db_.unlock(claimLockName(claim.key));
            throw;
        }
        return claim;
    }
    tx.commit();
    return claim;
}

void BankCycleLock::giveBack(const QString& letters, int count, const QHash<QString, QString>& oldLocked)
{
    Q_UNUSED(letters);
    for (auto it = oldLocked.cbegin(); it != oldLocked.cend(); ++it)
        db::Query::run(db_, QStringLiteral("UPDATE CYCLE SET RUN_CYCLE = RUN_CYCLE - 1, CYCLE_LOCKED = CASE WHEN RUN_CYCLE = :N "
                                           "THEN :L ELSE CYCLE_LOCKED END WHERE PERIOD = :P AND CYCLE = :C AND RUN_CYCLE > 0"),
                       {{"N", count + 1}, {"L", it.value()}, {"P", period_}, {"C", it.key()}});
}

void BankCycleLock::forgetClaim(const QString& key)
{
    db::Query::run(db_, QStringLiteral("DELETE FROM BANKCLAIM WHERE CLAIM_KEY = :K"), {{"K", key}});
}

void BankCycleLock::releaseClaim(const Claim& claim)
{
    // A claim kept (its file in place) is not given back.
    if (!claim.marked || claim.key.isEmpty())
        return;
    db::Transaction tx(db_);
    giveBack(claim.letters, claim.count, claim.oldLocked);
    forgetClaim(claim.key);
    tx.commit();
    db_.unlock(claimLockName(claim.key));
}

void BankCycleLock::keepClaim(Claim& claim)
{
    if (claim.key.isEmpty())
        return;
    forgetClaim(claim.key);
    db_.unlock(claimLockName(claim.key));
    claim.key.clear();
}

void BankCycleLock::settleAbandonedClaims(ui::Prompt& prompt)
{
    struct Abandoned {
        QString key, letters, oldLocked, file, user;
        int count = 0;
        QDateTime claimedAt;
    };
    QList<Abandoned> rows;
    {
        db::Query q(db_, QStringLiteral("SELECT CLAIM_KEY, LETTERS, RUN_COUNT, OLD_LOCKED, FILE_NAME, USERID, CLAIMED_AT "
                                        "FROM BANKCLAIM WHERE PERIOD = :P ORDER BY CLAIM_KEY"));
        q.bind(QStringLiteral("P"), period_);
        for (q.open(); !q.eof(); q.next())
            rows.append({q.text(QStringLiteral("CLAIM_KEY")), q.text(QStringLiteral("LETTERS")),
                         q.text(QStringLiteral("OLD_LOCKED")), q.text(QStringLiteral("FILE_NAME")),
                         q.text(QStringLiteral("USERID")), int(q.integer(QStringLiteral("RUN_COUNT"))),
                         q.value(QStringLiteral("CLAIMED_AT")).asDateTime()});
    }
    for (const Abandoned& a : rows) {
        // Held: its export is still running (here or elsewhere).
        if (!db_.tryLock(claimLockName(a.key)))
            continue;
        QString message;
        try {
            const QFileInfo file(a.file);
            const bool written = !a.file.isEmpty() && file.isFile() && a.claimedAt.isValid()
                && toSecond(file.lastModified()) >= a.claimedAt;
            db::Transaction tx(db_);
            // Another export may have settled it between the read and the lock.
            if (db::Query::run(db_, QStringLiteral("DELETE FROM BANKCLAIM WHERE CLAIM_KEY = :K"), {{"K", a.key}}) > 0) {
                const QString who = QStringLiteral("The bank export started by ") + (a.user.isEmpty() ? QStringLiteral("a user") : a.user)
                    + QStringLiteral(" on ") + a.claimedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
                const QString name = a.file.isEmpty() ? QString() : QStringLiteral(" ") + QDir::toNativeSeparators(a.file);
                if (written) {
                    message = who + QStringLiteral(" ended after its file") + name
                        + QStringLiteral(" was written: the file stays counted for cycle ") + a.letters + QStringLiteral(".");
                } else {
                    giveBack(a.letters, a.count, oldLockedOf(a.oldLocked));
                    message = who + QStringLiteral(" ended before its file") + name
                        + QStringLiteral(" was written: the file it claimed for cycle ") + a.letters
                        + QStringLiteral(" is given back.");
                }
            }
            tx.commit();
        } catch (...) {
            db_.unlock(claimLockName(a.key));
            throw;
        }
        db_.unlock(claimLockName(a.key));
        if (!message.isEmpty())
            prompt.info(message);
    }
}

BankRunResult BankCycleLock::processWithCycleLock(const QString& letters, const std::function<BankRunResult()>& runExport,
                                                  ui::Prompt& prompt, const NoticeFn& notice, const QString& fileName)
{
    settleAbandonedClaims(prompt);
    Claim claim = claimBankFile(letters, fileName);
    BankRunResult result;
    running_ = &claim;
    try {
        result = runExport();
    } catch (...) {
        running_ = nullptr;
        releaseClaim(claim);
        throw;
    }
    running_ = nullptr;
    // An export that ended before writing a file (no drive, no format
    // chosen, cancelled, a failed write) is not a bank file of the cycle.
    if (!result.written) {
        releaseClaim(claim);
        return result;
    }
    keepClaim(claim);
    const bool endAlone = letters == QLatin1String("E");
    if (claim.count == 0) {
        prompt.info(QStringLiteral("1st Bank File is generated!"));
        if (notice)
            notice();
    } else if (claim.count == 1) {
        prompt.info(QStringLiteral("2nd Bank File is generated!"));
        if (!endAlone && notice)
            notice();
    }
    return result;
}

void BankCycleLock::filesPlaced()
{
    if (running_)
        keepClaim(*running_);
}

BankRunResult RunGuardedBankExport(db::Database& db, const BankExportParams& params,
                                   const std::function<BankRunResult(const BankExportParams&)>& run, ui::Prompt& prompt,
                                   const BankCycleLock::NoticeFn& notice)
{
    BankCycleLock lock(db, params.period, params.userId);
    BankExportParams guarded = params;
    guarded.filesPlaced = [&lock](const QStringList&) { lock.filesPlaced(); };
    // A format of three files writes them into the drive's folder; the first stands for them.
    const QString expected = FormatOf(params).writer == BankWriterKind::ThreeFiles
        ? QDir(params.outputFolder).filePath(QStringLiteral("girohr.txt"))
        : params.fileName;
    return lock.processWithCycleLock(RunLetters(params), [&] { return run(guarded); }, prompt, notice, expected);
}

QList<CycleLockRow> BankCycleLock::rows()
{
    db::Query q(db_, QStringLiteral("SELECT PERIOD, CYCLE, FLAG, DEDUCT_FUND, RUN_CYCLE, CYCLE_LOCKED FROM CYCLE "
                                    "WHERE PERIOD = :P ORDER BY PERIOD, CYCLE"));
    q.bind(QStringLiteral("P"), period_);
    q.open();
    QList<CycleLockRow> out;
    for (; !q.eof(); q.next())
        out.append({q.text(QStringLiteral("PERIOD")), q.text(QStringLiteral("CYCLE")), q.text(QStringLiteral("FLAG")),
                    q.text(QStringLiteral("DEDUCT_FUND")), int(q.integer(QStringLiteral("RUN_CYCLE"))),
                    q.text(QStringLiteral("CYCLE_LOCKED"))});
    return out;
}

void BankCycleLock::setLocked(const QString& cycle, const QString& locked, const common::AuditContext& audit)
{
    const db::Value old = db::Query::scalar(
        db_, QStringLiteral("SELECT CYCLE_LOCKED FROM CYCLE WHERE PERIOD = :P AND CYCLE = :C"), {{"P", period_}, {"C", cycle}});
    db::Transaction tx(db_);
    if (locked == QLatin1String("N"))
        db::Query::run(db_, QStringLiteral("UPDATE CYCLE SET CYCLE_LOCKED = 'N', RUN_CYCLE = 0 WHERE PERIOD = :P AND CYCLE = :C"),
                       {{"P", period_}, {"C", cycle}});
    else
        db::Query::run(db_, QStringLiteral("UPDATE CYCLE SET CYCLE_LOCKED = :L WHERE PERIOD = :P AND CYCLE = :C"),
                       {{"L", locked}, {"P", period_}, {"C", cycle}});
    common::AuditTables tables(db_);
    common::AppendAuditDet(tables.TableAuditHD, audit.user, audit.period, QStringLiteral("Lock/Unlock Bank File"), QString());
    common::AppendAuditDtl(tables.TableAuditDet, tables.TableAuditHD, QStringLiteral("LOCK/UNLOCK BANK FILE"), old.asString(),
                           locked);
    tx.commit();
}

} // namespace velto::bankfile
