#include "bankfile/bank_cycle_lock.h"

#include "common/audit/audit.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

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

BankCycleLock::BankCycleLock(db::Database& db, const QString& period) : db_(db), period_(period)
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

BankCycleLock::Claim BankCycleLock::claimBankFile(const QString& letters)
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
    }
    tx.commit();
    return claim;
}

void BankCycleLock::releaseClaim(const Claim& claim)
{
    if (!claim.marked)
        return;
    db::Transaction tx(db_);
    for (auto it = claim.oldLocked.cbegin(); it != claim.oldLocked.cend(); ++it)
        db::Query::run(db_, QStringLiteral("UPDATE CYCLE SET RUN_CYCLE = RUN_CYCLE - 1, CYCLE_LOCKED = CASE WHEN RUN_CYCLE = :N "
                                           "THEN :L ELSE CYCLE_LOCKED END WHERE PERIOD = :P AND CYCLE = :C AND RUN_CYCLE > 0"),
                       {{"N", claim.count + 1}, {"L", it.value()}, {"P", period_}, {"C", it.key()}});
    tx.commit();
}

BankRunResult BankCycleLock::processWithCycleLock(const QString& letters, const std::function<BankRunResult()>& runExport,
                                                  ui::Prompt& prompt, const NoticeFn& notice)
{
    const Claim claim = claimBankFile(letters);
    BankRunResult result;
    try {
        result = runExport();
    } catch (...) {
        releaseClaim(claim);
        throw;
    }
    // An export that ended before writing a file (no drive, no format
    // chosen, cancelled, a failed write) is not a bank file of the cycle.
    if (!result.written) {
        releaseClaim(claim);
        return result;
    }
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
