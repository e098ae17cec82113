#include "setup/cost_distribution.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/progress.h"
#include "setup/cost_split.h"

#include <QMap>

#include <algorithm>

namespace velto::setup {

namespace {

// The five employer-cost amounts, in the order they are shared.
constexpr int kDistributionAmounts = 5;
const char* const kDistributionColumns[kDistributionAmounts] = {"GROSS_WAGE", "CPFEMPER", "SDF", "FWL", "MSO"};

struct DistributionShare {
    double percent = 0;
    double manDays = 0;
    Money amounts[kDistributionAmounts];
};

} // namespace

CostDistributionRun::CostDistributionRun(db::Database& db, QString userId, QString loginPeriod, common::CustomerProfile customer)
    : db_(db), userId_(std::move(userId)), loginPeriod_(std::move(loginPeriod)), variants_(Variants::of(customer))
{
}

ApprovedJobHours::ApprovedJobHours(db::Database& db)
    : available_(db.tableExists(QStringLiteral("TMS_TRANS_JOB")) && db.tableExists(QStringLiteral("TMS_TRANS")))
{
    if (available_)
        query_ = std::make_unique<db::Query>(db, QStringLiteral(
            "SELECT J.JOB_NO, J.ACTIVITY_NO, SUM(J.WK_HRS) AS HOURS FROM TMS_TRANS_JOB J "
            "INNER JOIN TMS_TRANS T ON T.ID = J.LINK_ID "
            "WHERE J.EMP_NO = :E AND J.DATE >= :F AND J.DATE <= :T AND T.APPROVED_DATE IS NOT NULL "
            "AND T.STATUS IN ('Approved (A)', 'Approved (1)', 'Approved (2)', 'Approved (3)', 'Approved (4)') "
            "GROUP BY J.JOB_NO, J.ACTIVITY_NO ORDER BY J.JOB_NO, J.ACTIVITY_NO"));
}

ApprovedJobHours::~ApprovedJobHours() = default;

QList<JobHours> ApprovedJobHours::of(const QString& empNo, QDate from, QDate to)
{
    QList<JobHours> jobs;
    if (!available_)
        return jobs;
    db::Query& q = *query_;
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("F"), from);
    q.bind(QStringLiteral("T"), to);
    // One row per job: a job booked under several activities keeps its
    // first activity and all its hours.
    for (q.open(); !q.eof(); q.next()) {
        const double h = q.dbl(QStringLiteral("HOURS"));
        if (!(h > 0))
            continue;
        const QString job = q.text(QStringLiteral("JOB_NO")).trimmed();
        const auto at = std::find_if(jobs.begin(), jobs.end(), [&](const JobHours& j) { return j.job == job; });
        if (at != jobs.end()) {
            at->hours += h;
            continue;
        }
        jobs.append({job, q.text(QStringLiteral("ACTIVITY_NO")), h});
    }
    q.close();
    return jobs;
}

bool CostDistributionRun::allocateEmployeeHours(const QString& empNo, QDate from, QDate to)
{
    QList<QString> jobs, activities;
    QList<double> hours;
    for (const JobHours& j : ApprovedJobHours(db_).of(empNo, from, to)) {
        jobs.append(j.job);
        activities.append(j.activity);
        hours.append(j.hours);
    }
    const QList<double> percents = weightPercentages(hours);
    if (percents.isEmpty())
        return false;
    db::Transaction tx(db_);
    db::Query::run(db_, QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P"),
                   {{"E", empNo}, {"P", loginPeriod_}});
    db::Query ins(db_, QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, DEPARTMENT, PERCENT) "
                                      "VALUES (:E, :P, :C, :D, :PCT)"));
    for (int i = 0; i < jobs.size(); ++i) {
        ins.bind(QStringLiteral("E"), empNo);
        ins.bind(QStringLiteral("P"), loginPeriod_);
        ins.bind(QStringLiteral("C"), jobs[i]);
        ins.bind(QStringLiteral("D"), activities[i]);
        ins.bind(QStringLiteral("PCT"), percents[i]);
        ins.exec();
    }
    tx.commit();
    return true;
}

int CostDistributionRun::build(const CostReportParams& p, ui::Progress& progress)
{
    const QStringList periods = p.periods();
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT H.EMPCODE, H.PERIOD, H.GROSS_WAGE, H.CPFEMPER, H.SDF, H.FWL, H.ANLV_BAL FROM P_HTRX H "
        "INNER JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMPCODE "
        "INNER JOIN EMPSERV ON EMPSERV.EMP_NO = H.EMPCODE AND EMPSERV.USERID = :USERID "
        "WHERE H.PERIOD >= :P1 AND H.PERIOD <= :P2"));
    f.params.append({QStringLiteral("USERID"), userId_});
    f.params.append({QStringLiteral("P1"), periods.first()});
    f.params.append({QStringLiteral("P2"), periods.last()});
    if (p.cycle == CostCycleChoice::MidAndEnd) {
        if (!p.includeSpecial)
            f.appendText(QStringLiteral(" AND H.CYCLE <> 'S'"));
        if (!p.includeBonus)
            f.appendText(QStringLiteral(" AND H.CYCLE <> 'B'"));
    } else if (p.cycle != CostCycleChoice::FullMonth) {
        QStringList refs;
        for (const QString& c : p.cycleCodes())
            refs << f.addParam(c);
        f.appendText(QStringLiteral(" AND H.CYCLE IN (") + refs.join(QStringLiteral(", ")) + QStringLiteral(")"));
    }
    f.appendText(QStringLiteral(" "));
    f.append(p.employeeFilter);
    f.appendText(QStringLiteral(" "));
    f.append(p.hideWageFilter);
    f.appendText(QStringLiteral(" ORDER BY H.EMPCODE, H.PERIOD"));

    // The period sums, per employee and period.
    struct PeriodSum {
        QString empNo, period;
        Money amounts[kDistributionAmounts];
    };
    QList<PeriodSum> sums;
    {
        db::Query q(db_);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next()) {
            const QString emp = q.text(QStringLiteral("EMPCODE"));
            const QString period = q.text(QStringLiteral("PERIOD"));
            if (sums.isEmpty() || sums.last().empNo != emp || sums.last().period != period)
                sums.append({emp, period, {}});
            PeriodSum& s = sums.last();
            for (int i = 0; i < 4; ++i)
                s.amounts[i] += q.value(QString::fromLatin1(kDistributionColumns[i])).asMoney();
            s.amounts[4] += Money::fromDouble(q.dbl(QStringLiteral("ANLV_BAL")));
        }
    }

    db::Query::run(db_, QStringLiteral("DELETE FROM WKCSTREC WHERE USERID = :U"), {{"U", userId_}});

    if (p.sheetStart.isValid() && p.sheetEnd.isValid()) {
        progress.start(int(sums.size()), QStringLiteral("Allocate CTR Employee : "));
        QString done;
        for (const PeriodSum& s : sums) {
            progress.setText(QStringLiteral("Allocate CTR Employee : ") + s.empNo);
            if (!progress.step())
                break;
            if (s.empNo == done)
                continue;   // once per employee: the login period's rows are the same for each of his periods
            allocateEmployeeHours(s.empNo, p.sheetStart, p.sheetEnd);
            done = s.empNo;
        }
        progress.end();
    }

    const bool keepsManDays = variants_.costsByManDays;
    db::Query alloc(db_, QStringLiteral("SELECT COST_CENTRE, PERCENT, MAN_DAYS FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P "
                                        "ORDER BY COST_CENTRE, RID"));
    db::Query ins(db_, QStringLiteral("INSERT INTO WKCSTREC (USERID, COST_CENTRE, EMPCODE, PERCENT, MAN_DAYS, GROSS_WAGE, "
                                      "CPFEMPER, SDF, FWL, MSO) VALUES (:U, :C, :E, :PCT, :MD, :GROSS_WAGE, :CPFEMPER, :SDF, "
                                      ":FWL, :MSO)"));
    QMap<QString, DistributionShare> employeeRows;   // by cost centre
    QString current;
    auto flush = [&] {
        for (auto it = employeeRows.cbegin(); it != employeeRows.cend(); ++it) {
            ins.bind(QStringLiteral("U"), userId_);
            ins.bind(QStringLiteral("C"), it.key());
            ins.bind(QStringLiteral("E"), current);
            ins.bind(QStringLiteral("PCT"), it->percent);
            ins.bind(QStringLiteral("MD"), it->manDays);
            for (int i = 0; i < kDistributionAmounts; ++i)
                ins.bind(QString::fromLatin1(kDistributionColumns[i]), it->amounts[i]);
            ins.exec();
        }
        employeeRows.clear();
    };

    int shared = 0;
    progress.start(int(sums.size()), QStringLiteral("Process Records : "));
    db_.begin();
    try {
        int inBatch = 0;
        for (const PeriodSum& s : sums) {
            progress.setText(QStringLiteral("Process Records : ") + s.empNo);
            if (!progress.step())
                break;
            if (s.empNo != current) {
                flush();
                current = s.empNo;
                if (++inBatch == 200) {
                    db_.commit();
                    db_.begin();
                    inBatch = 0;
                }
            }
            struct Row {
                QString costCentre;
                double percent, manDays;
            };
            QList<Row> rows;
            QList<double> percents;
            alloc.bind(QStringLiteral("E"), s.empNo);
            alloc.bind(QStringLiteral("P"), s.period);
            for (alloc.open(); !alloc.eof(); alloc.next()) {
                rows.append({alloc.text(QStringLiteral("COST_CENTRE")), alloc.dbl(QStringLiteral("PERCENT")),
                             alloc.value(QStringLiteral("MAN_DAYS")).asMoney().toDouble()});
                percents.append(rows.last().percent);
            }
            alloc.close();
            for (int a = 0; a < kDistributionAmounts; ++a) {
                const Money amount = s.amounts[a];
                if (amount.raw() == 0)
                    continue;
                const QList<Money> shares = splitCostAmount(amount, percents);
                for (int i = 0; i < rows.size(); ++i) {
                    DistributionShare& d = employeeRows[rows[i].costCentre];
                    d.percent = rows[i].percent;
                    if (keepsManDays)
                        d.manDays = rows[i].manDays;
                    d.amounts[a] += shares[i];
                }
                if (!costPercentsComplete(percents))
                    throw InputError(QStringLiteral("Cost Centre Allocation must be allocated 100% for Employee : ") + s.empNo);
            }
            ++shared;
        }
        flush();
        db_.commit();
    } catch (...) {
        KeepRowsSharedBeforeFailure(db_, flush);
        progress.end();
        throw;
    }
    progress.end();
    return shared;
}

} // namespace velto::setup
