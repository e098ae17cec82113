#include "payrun/pay_run_clear.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/prompt.h"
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

void PayRunClearing::ClearRun(common::Session& s, const QString& period, const QString& runCode,
                              const QStringList& employees, RunWindow& window)
{
    db::Database& db = s.database();
    window.setCaption(ClearRunCaption(runCode));
    window.clear();

    const QString key = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");
    const bool recordLocks = db.columnExists(QStringLiteral("P_HTRX"), QStringLiteral("ISLOCK"));
    const bool leavePeriods = db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("PAYPERIOD"));
    db::Query header(db, QStringLiteral("SELECT ") + (recordLocks ? QStringLiteral("ISLOCK") : QStringLiteral("RID"))
                             + QStringLiteral(" FROM P_HTRX") + key);
    // Detail deletions in the order of their step numbers.
    const QList<std::pair<int, QString>> details = {
        {3016, QStringLiteral("P_DTRXAW")}, {3017, QStringLiteral("P_DTRXOT")}, {3018, QStringLiteral("P_DTRXSF")},
        {3019, QStringLiteral("P_DTRXRD")}, {3020, QStringLiteral("P_DTRXND")}, {3021, QStringLiteral("P_DTRXNH")},
        {3022, QStringLiteral("P_DTRXAS")}};

    db::Table& coSetup = s.TableCoSetup();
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
        const std::initializer_list<std::pair<QString, db::Value>> params = {
            {QStringLiteral("PERIOD"), period}, {QStringLiteral("CYCLE"), runCode}, {QStringLiteral("EMPCODE"), emp}};
        header.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), runCode).bind(QStringLiteral("EMPCODE"), emp);
        header.open();
        const bool exists = !header.eof();
        const bool recordLocked = exists && recordLocks && header.boolean(QStringLiteral("ISLOCK"));
        header.close();
        if (periodLocked || recordLocked) {
            add(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] - Record locked. "));
            continue;
        }
        if (!exists)
            continue;
        add(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] - Clear record "));

        int step = 3016;
        try {
            db::Transaction tx(db);
            for (const auto& [number, table] : details) {
                step = number;
                db::Query::run(db, QStringLiteral("DELETE FROM ") + table + key, params);
            }
            step = 3023;
            db::Query::run(db, QStringLiteral("DELETE FROM YTDEMPL") + key, params);
            db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXLV") + key, params);
            step = 3024;
            db::Query::run(db, QStringLiteral("DELETE FROM CPFTRX WHERE PPERIOD=:PERIOD AND EMPCODE=:EMPCODE"),
                           {{QStringLiteral("PERIOD"), period}, {QStringLiteral("EMPCODE"), emp}});
            step = 3025;
            if (leavePeriods)
                db::Query::run(db, QStringLiteral("UPDATE LEAV_TRX SET PAYPERIOD=NULL, PAYCYCLE=NULL "
                                                  "WHERE EMPCODE=:EMPCODE AND PAYPERIOD=:PERIOD AND PAYCYCLE=:CYCLE"),
                               params);
            db::Query::run(db, QStringLiteral("DELETE FROM P_HTRX") + key, params);
            step = 3026;
            auto& audit = s.auditTables();
            common::AppendAuditDet(audit.TableAuditHD, s, QStringLiteral("Pay record deleted"), emp, period, runCode,
                                   s.UserId);
            tx.commit();
        } catch (const Error& e) {
            prompt_.error(e.message() + QStringLiteral(" Line :") + QString::number(step));
        }
    }

    add(QStringLiteral("- COMPLETED - "));
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                          {{QStringLiteral("PERIOD"), period}, {QStringLiteral("CYCLE"), runCode}})
            .asInt()
        == 0)
        db::Query::run(db, QStringLiteral("DELETE FROM CYCLE WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                       {{QStringLiteral("PERIOD"), period}, {QStringLiteral("CYCLE"), runCode}});
}

} // namespace velto::payrun
