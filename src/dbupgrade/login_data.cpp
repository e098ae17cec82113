#include "dbupgrade/login_data.h"

#include "common/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <cmath>

namespace velto::dbupgrade {

namespace {

// Writes the row of (EMP_NO, USERID): the values given, the others kept.
class EmpServWriter {
public:
    explicit EmpServWriter(db::Database& db) : db_(db), find_(db, QStringLiteral("SELECT RID, COST_CENTRE, DEPARTMENT FROM EMPSERV WHERE EMP_NO = :E AND USERID = :U")) {}

    // The stored cost centre and department, when the row exists.
    qint64 find(const QString& emp, const QString& user, EmpServValues& row)
    {
        find_.bind(QStringLiteral("E"), emp);
        find_.bind(QStringLiteral("U"), user);
        find_.open();
        qint64 rid = 0;
        if (!find_.eof()) {
            rid = find_.value(0).asInt();
            row.insert(QStringLiteral("COST_CENTRE"), find_.value(1));
            row.insert(QStringLiteral("DEPARTMENT"), find_.value(2));
        }
        find_.close();
        return rid;
    }

    void post(qint64 rid, const EmpServValues& row)
    {
        QStringList cols = row.keys();
        cols.sort();
        for (const QString& c : cols)
            if (!db::isSafeIdentifier(c)) throw Error(QStringLiteral("Invalid column name: ") + c);
        const QString key = (rid ? QStringLiteral("U:") : QStringLiteral("I:")) + cols.join(QLatin1Char(','));
        auto it = statements_.find(key);
        if (it == statements_.end()) {
            QStringList sets, params;
            for (int i = 0; i < cols.size(); ++i) {
                sets << QStringLiteral("[%1] = :P%2").arg(cols[i]).arg(i);
                params << QStringLiteral(":P%1").arg(i);
            }
            const QString sql = rid ? QStringLiteral("UPDATE EMPSERV SET %1 WHERE RID = :RID").arg(sets.join(QStringLiteral(", ")))
                                    : QStringLiteral("INSERT INTO EMPSERV ([%1]) VALUES (%2)")
                                          .arg(cols.join(QStringLiteral("], [")), params.join(QStringLiteral(", ")));
            it = statements_.emplace(key, std::make_unique<db::Query>(db_, sql)).first;
        }
        db::Query& q = *it->second;
        for (int i = 0; i < cols.size(); ++i) q.bind(QStringLiteral("P%1").arg(i), row.value(cols[i]));
        if (rid) q.bind(QStringLiteral("RID"), rid);
        q.exec();
    }

private:
    db::Database& db_;
    db::Query find_;
    std::map<QString, std::unique_ptr<db::Query>> statements_;
};

} // namespace

QString InitializeLoginData(db::Database& db, db::Query& employees, const LoginDataParams& params,
                            LoginDataRules& rules, ui::Prompt& prompt, ui::Progress& progress)
{
    QString customerId = params.customerId;
    const db::Value custom = db::Query::scalar(db, QStringLiteral("SELECT PARAMETER FROM CUSTOM WHERE PROGRAM = 'CUSTOMID' ORDER BY RID")
                                                       + db.dialect().limit(1));
    if (!custom.isNull()) customerId = custom.asString();

    const int year = params.period.left(4).toInt();
    const bool splash = bool(params.splashGauge);
    QString current;
    // Rows are written in batches of one transaction; each employee is a
    // savepoint of its own, so a failure undoes that employee only.
    constexpr int kBatch = 500;
    int inBatch = 0;
    bool open = false;
    try {
        EmpServWriter writer(db);
        int count = 0;
        if (!splash) {
            int n = 0;
            for (employees.open(); !employees.eof(); employees.next()) ++n;
            progress.start(n, QStringLiteral("Initialize Login."));
        }
        db.begin();
        open = true;
        for (employees.open(); !employees.eof(); employees.next()) {
            QCoreApplication::processEvents();
            ++count;
            if (splash) params.splashGauge(params.splashRowCount > 0 ? count * 100 / params.splashRowCount : 100);
            else progress.step();
            current = employees.text(QStringLiteral("EMP_NO"));
            try {
                const QDate lastPaid = employees.date(QStringLiteral("LAST_PAYMENT_DATE"));
                // Left more than a calendar year before the period's year.
                if (lastPaid.isValid() && year - lastPaid.year() > 1) continue;
                db::Transaction one(db);
                EmpServValues row;
                const qint64 rid = writer.find(current, params.userId, row);
                row.insert(QStringLiteral("USERID"), params.userId);
                row.insert(QStringLiteral("EMP_NO"), current);
                row.insert(QStringLiteral("AGE"), rules.ServiceYearsAtPeriod(params.period, employees.date(QStringLiteral("DOB"))));
                const double service = rules.LeaveServiceYears(employees, params.period);
                row.insert(QStringLiteral("LEN_OF_SVS_MTH"), qint64(common::RoundHalfAway(service * 12)));
                row.insert(QStringLiteral("LEN_OF_SVS_YRS"), common::RoundDec(2, service));
                auto status = [&] { row.insert(QStringLiteral("EMP_STATUS"), rules.CpfEmployeeStatus(employees, params.period)); };
                auto career = [&] { rules.CareerSnapshot(employees, params.period, row); };
                if (lastPaid.isValid()) {
                    if (lastPaid.year() == year) status();
                    else if (lastPaid.year() > year) row.insert(QStringLiteral("EMP_STATUS"), QStringLiteral("E"));
                    career();
                } else {
                    career();
                    if (customerId != QLatin1String("HOLVANE_DRIMSEK")) status();
                }
                if (row.value(QStringLiteral("COST_CENTRE")).asString().isEmpty()
                    || row.value(QStringLiteral("DEPARTMENT")).asString().isEmpty())
                    rules.LatestCareer(employees, row);
                writer.post(rid, row);
                one.commit();
            } catch (const Error& e) {
                prompt.error(e.message());
            }
            if (++inBatch == kBatch) {
                db.commit();
                db.begin();
                inBatch = 0;
            }
        }
        open = false;
        db.commit();
        if (!splash) progress.end();
    } catch (const Error& e) {
        // What the finished employees wrote stays.
        if (open) {
            try { db.commit(); } catch (const Error&) {}
        }
        prompt.error(e.message() + QStringLiteral(" Employee# ") + current);
    }
    return customerId;
}

} // namespace velto::dbupgrade
