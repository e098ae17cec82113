#include "dbupgrade/login_data.h"
#include "common/customer_variants.h"

#include "common/audit/career_snapshot.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <cmath>

namespace velto::dbupgrade {

common::CustomerProfile InitializeLoginData(db::Database& db, db::Query& employees, const LoginDataParams& params,
                                            LoginDataRules& rules, ui::Prompt& prompt, ui::Progress& progress)
{
    common::CustomerProfile customer = params.customer;
    customer.takeFirstCustomerCode(db);
    const bool latestCareer = common::Variants::of(customer).careerFromLatestRecord;

    const int year = params.period.left(4).toInt();
    const bool splash = bool(params.splashGauge);
    QString current;
    // Rows are written in batches of one transaction; each employee is a
    // savepoint of its own, so a failure undoes that employee only.
    constexpr int kBatch = 500;
    int inBatch = 0;
    bool open = false;
    try {
        common::ServiceRowWriter writer(db);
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
                auto career = [&] { rules.CareerSnapshot(employees, params.period, latestCareer, row); };
                if (lastPaid.isValid()) {
                    if (lastPaid.year() == year) status();
                    else if (lastPaid.year() > year) row.insert(QStringLiteral("EMP_STATUS"), QStringLiteral("E"));
                    career();
                } else {
                    career();
                    if (!latestCareer) status();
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
    return customer;
}

} // namespace velto::dbupgrade
