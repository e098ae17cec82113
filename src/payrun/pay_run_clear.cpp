/*
 * Deletes whole pay records of one run, or takes one pay item out of them and has each record
 * recomputed. Both paths test for a period lock once, then walk the selected employees, read each
 * one's P_HTRX header and decide from it whether he is skipped, reported as locked or worked on in
 * a transaction of his own. They differ on failure: ClearRun reports the employee through the
 * prompt and goes on, while ClearAllowanceCodeAndRecalculate throws and ends there. ClearRun also
 * removes the run's CYCLE row once no header is left.
 */
#include "payrun/pay_run_clear.h"

#include "common/audit/audit.h"
#include "payengine/run_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/prompt.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/logon/period_lock.h"

namespace velto::payrun {

QString ClearRunCaption(const QString& runCode)
{
    if (runCode == QLatin1String("M"))
        return QStringLiteral("Process Mid Month ");
    if (runCode == QLatin1String("E"))
        return QStringLiteral("Process End Month");
    if (runCode == QLatin1String("B"))
        return QStringLiteral("Process Bonus");
    if (runCode == QLatin1String("S"))
        return QStringLiteral("Process Special Run ");
    if (runCode == QLatin1String("C") || runCode == QLatin1String("D"))
        return QStringLiteral("Process Claim Run ");
    // Any code not matched above counts as a weekly run and is shown as it stands: "W2" gives
    // "Process Weekly Run W2".
    return QStringLiteral("Process Weekly Run ") + runCode;
}

namespace {

// A failure inside one step of an employee's clearing: the step's number
// goes with the message.
struct StepFailure {
    int step;
    QString message;
};

} // namespace

void PayRunClearing::ClearRun(const RunLogon& s, const QString& period, const QString& runCode,
                              const QStringList& employees, RunWindow& window)
{
    db::Database& db = s.db;
    window.setCaption(ClearRunCaption(runCode));
    window.clear();

    const QString key = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");
    // Optional columns and tables are looked up once, before the loop. The flags shape the SQL
    // below, so a database without them never gets a statement that names them.
    const bool recordLocks = db.columnExists(QStringLiteral("P_HTRX"), QStringLiteral("ISLOCK"));
    const bool leavePeriods = db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("PAYPERIOD"));
    // Cycle "C" holds the claim runs' records and the CPF adjustment run's,
    // which carry a mark: clearing the claim run leaves those alone.
    const bool adjustmentMarks = runCode == QLatin1String("C") && db.columnExists(QStringLiteral("P_HTRX"), QStringLiteral("CPFADJ"))
        && db.columnExists(QStringLiteral("YTDEMPL"), QStringLiteral("CPFADJ"));
    const bool allotments = !db.columnInfo(QStringLiteral("BANKTRX")).isEmpty();
    // ISLOCK and CPFADJ are selected only when present. The reads in the loop test the same flags
    // first, so they never ask for a column that was not selected.
    db::Query header(db, QStringLiteral("SELECT RID") + (recordLocks ? QStringLiteral(", ISLOCK") : QString())
                             + (adjustmentMarks ? QStringLiteral(", CPFADJ") : QString()) + QStringLiteral(" FROM P_HTRX") + key);
    // Detail deletions in the order of their step numbers.
    const QList<std::pair<int, QString>> details = {
        {3016, QStringLiteral("P_DTRXAW")}, {3017, QStringLiteral("P_DTRXOT")}, {3018, QStringLiteral("P_DTRXSF")},
        {3019, QStringLiteral("P_DTRXRD")}, {3020, QStringLiteral("P_DTRXND")}, {3021, QStringLiteral("P_DTRXNH")},
        {3022, QStringLiteral("P_DTRXAS")}};

    // Without a row of year parameters no period lock applies; the records' own locks still do.
    db::Table& coSetup = s.yearParameters();
    const bool periodLocked = !coSetup.eof()
        && shell::IsPeriodLocked(coSetup.text(QStringLiteral("LOCK")), coSetup.text(QStringLiteral("LOCKPERIOD")), period);

    int lines = 0;
    const auto add = [&](const QString& line) {
        if (++lines > 1000) {
            window.clear();
            lines = 1;
        }
        window.addLine(line);
    };

    for (const QString& emp : employees) {
        // The list's values live as long as params does, which is one pass of the loop, so the
        // statements below can share it.
        const std::initializer_list<std::pair<QString, db::Value>> params = {
            {QStringLiteral("PERIOD"), period}, {QStringLiteral("CYCLE"), runCode}, {QStringLiteral("EMPCODE"), emp}};
        header.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), runCode).bind(QStringLiteral("EMPCODE"), emp);
        header.open();
        const bool exists = !header.eof();
        const bool recordLocked = exists && recordLocks && header.boolean(QStringLiteral("ISLOCK"));
        const bool adjustmentRecord = exists && adjustmentMarks && header.boolean(QStringLiteral("CPFADJ"));
        header.close();
        // The period lock is tested before the record's existence, so in a locked period every
        // selected employee gets this line, even one without a record.
        if (periodLocked || recordLocked) {
            add(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] - Record locked. "));
            continue;
        }
        if (!exists || adjustmentRecord)
            continue;
        add(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] - Clear record "));

        // Declared outside the try so that the handler can still read it. It is set before each
        // group of statements; a failure to begin the transaction is reported as 3016.
        int step = 3016;
        try {
            db::Transaction tx(db);
            for (const auto& [number, table] : details) {
                step = number;
                db::Query::run(db, QStringLiteral("DELETE FROM ") + table + key, params);
            }
            // One number covers the year-to-date row, the leave detail and the bank allotments, so
            // a failure in any of the three is reported as 3023.
            step = 3023;
            // Rows whose mark was never set hold NULL, which no comparison with false matches,
            // hence the separate IS NULL test.
            if (adjustmentMarks)
                db::Query::run(db, QStringLiteral("DELETE FROM YTDEMPL") + key + QStringLiteral(" AND (CPFADJ IS NULL OR CPFADJ=:NO)"),
                               {{QStringLiteral("PERIOD"), period}, {QStringLiteral("CYCLE"), runCode},
                                {QStringLiteral("EMPCODE"), emp}, {QStringLiteral("NO"), false}});
            else
                db::Query::run(db, QStringLiteral("DELETE FROM YTDEMPL") + key, params);
            db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXLV") + key, params);
            // The record's bank allotment rows go with it: a bank file must
            // not pay a split of a record that is gone.
            if (allotments)
                db::Query::run(db, QStringLiteral("DELETE FROM BANKTRX") + key, params);
            step = 3024;
            // This statement names no cycle: it takes the employee's rows of the whole period, and
            // so has a parameter list of its own.
            db::Query::run(db, QStringLiteral("DELETE FROM CPFTRX WHERE PPERIOD=:PERIOD AND EMPCODE=:EMPCODE"),
                           {{QStringLiteral("PERIOD"), period}, {QStringLiteral("EMPCODE"), emp}});
            step = 3025;
            // Leave transactions outlive the pay record. Only their link to this period and cycle
            // is emptied.
            if (leavePeriods)
                db::Query::run(db, QStringLiteral("UPDATE LEAV_TRX SET PAYPERIOD=NULL, PAYCYCLE=NULL "
                                                  "WHERE EMPCODE=:EMPCODE AND PAYPERIOD=:PERIOD AND PAYCYCLE=:CYCLE"),
                               params);
            db::Query::run(db, QStringLiteral("DELETE FROM P_HTRX") + key, params);
            step = 3026;
            // The audit line is written before the commit, so an Error raised here undoes the
            // employee's deletions too.
            auto& audit = s.audit();
            common::AppendAuditDet(audit.TableAuditHD, s.user, s.period, QStringLiteral("Pay record deleted"), emp, period, runCode,
                                   s.user.userId);
            tx.commit();
        } catch (const Error& e) {
            // The loop goes on with the next employee. A failure while deleting from P_DTRXSF, for
            // example, ends in " Line :3018".
            prompt_.error(e.message() + QStringLiteral(" Line :") + QString::number(step));
        }
    }

    add(QStringLiteral("- COMPLETED - "));
    // The count covers every employee's header, not just the selection. With three records, two
    // cleared and one locked, it gives 1 and the CYCLE row stays.
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                          {{QStringLiteral("PERIOD"), period}, {QStringLiteral("CYCLE"), runCode}})
            .asInt()
        == 0)
        db::Query::run(db, QStringLiteral("DELETE FROM CYCLE WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                       {{QStringLiteral("PERIOD"), period}, {QStringLiteral("CYCLE"), runCode}});
}

void ClearAllowanceCodeAndRecalculate(db::Database& db, const PayRunSession& session, const PayRunOptions& options,
                                      const PayRunSteps& steps, ui::Prompt& prompt, const QString& code, RunWindow& window)
{
    const QString& period = options.period;
    const QString& runCode = options.runCode;
    // For other run codes the window keeps the caption it already had.
    if (runCode == QLatin1String("M") || runCode == QLatin1String("E") || runCode == QLatin1String("B")
        || runCode == QLatin1String("S"))
        window.setCaption(ClearRunCaption(runCode));
    window.clear();
    PayRecordRecalculation recalculation(db, session, options, steps, prompt);

    // Without a session year, the period's first four characters serve: "202403" gives "2024".
    const QString year = session.sessionYear.isEmpty() ? period.left(4) : session.sessionYear;
    db::Query company(db, QStringLiteral("SELECT [LOCK], LOCKPERIOD FROM PAYPARA1 WHERE [YEAR]=:Y"));
    company.bind(QStringLiteral("Y"), year);
    company.open();
    const bool periodLocked = !company.eof()
        && shell::IsPeriodLocked(company.text(QStringLiteral("LOCK")), company.text(QStringLiteral("LOCKPERIOD")), period);
    company.close();
    const bool recordLocks = db.columnExists(QStringLiteral("P_HTRX"), QStringLiteral("ISLOCK"));
    db::Query header(db, QStringLiteral("SELECT RID") + (recordLocks ? QStringLiteral(", ISLOCK") : QString())
                             + QStringLiteral(" FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"));
    // The order decides which row is taken when the code occurs more than once: the lowest NO,
    // then the lowest RID. Only that row is deleted.
    db::Query item(db, QStringLiteral("SELECT RID FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                      "AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"));
    db::Query remove(db, QStringLiteral("DELETE FROM P_DTRXAW WHERE RID=:RID"));

    for (const QString& emp : options.employeeCodes) {
        header.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), runCode).bind(QStringLiteral("EMPCODE"), emp);
        header.open();
        const bool exists = !header.eof();
        const bool recordLocked = exists && recordLocks && header.boolean(QStringLiteral("ISLOCK"));
        header.close();
        // Here existence is tested before the locks, so an employee without the record, or without
        // the item, gets no line even in a locked period.
        if (!exists)
            continue;
        item.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), runCode).bind(QStringLiteral("EMPCODE"), emp);
        item.bind(QStringLiteral("CODE"), code);
        item.open();
        const std::optional<qint64> rid = item.eof() ? std::nullopt : std::optional<qint64>(item.integer(QStringLiteral("RID")));
        item.close();
        if (!rid)
            continue;
        // A locked record is not changed, neither its item nor its amounts.
        if (periodLocked || recordLocked) {
            window.addLine(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] - Record locked. "));
            continue;
        }
        try {
            // The commit waits for the recalculation, so the item's removal is never kept beside
            // amounts that still include it.
            db::Transaction t(db);
            remove.bind(QStringLiteral("RID"), *rid);
            remove.exec();
            recalculation.RecalculateEmployee(emp);
            t.commit();
        } catch (const ui::UnexpectedPrompt&) {
            // Passed on unchanged, ahead of the general handler, which would replace it with an
            // Error.
            throw;
        } catch (const std::exception& e) {
            const auto* error = dynamic_cast<const velto::Error*>(&e);
            const QString message = error ? error->message() : QString::fromUtf8(e.what());
            // This leaves the loop: later employees are not touched and the completed line is not
            // written.
            throw Error(message + QStringLiteral(" Employee# ") + emp + QStringLiteral(" system is unable to clear the payroll!"));
        }
        // Added after the commit, so the line stands only for a change that was kept.
        window.addLine(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] - Clear record "));
    }
    window.addLine(QStringLiteral("- COMPLETED - "));
}

} // namespace velto::payrun
