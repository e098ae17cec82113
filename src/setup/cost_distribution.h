#pragma once
// Cost distribution ("Total Paid Out"): each employee's gross wage,
// employer CPF, SDF, FWL and MSO of each paid period shared over his
// cost-centre allocation of that period (COSTCTR) and summed per user,
// cost centre and employee into WKCSTREC, which the report prints.
// Optionally the allocation of the login period is first rebuilt from the
// approved hours the employee booked on jobs in the time sheets.

#include "setup/customer_variants.h"
#include "setup/cost_report_params.h"

#include <QDate>
#include <QString>

#include <QList>

#include <memory>

namespace velto::db {
class Database;
class Query;
}
namespace velto::ui {
class Progress;
}

namespace velto::setup {

// The hours an employee booked on a job (a cost centre) in the time sheets.
struct JobHours {
    QString job, activity;
    double hours = 0;
};

// The approved time-sheet hours of employees, by job: one row per job with
// its first activity, in job order, jobs without positive hours left out.
// Without the time-sheet tables (a company without the time module) no one
// has hours.
class ApprovedJobHours {
public:
    explicit ApprovedJobHours(db::Database& db);
    ~ApprovedJobHours();
    bool available() const { return available_; }
    QList<JobHours> of(const QString& empNo, QDate from, QDate to);

private:
    bool available_;
    std::unique_ptr<db::Query> query_;
};

class CostDistributionRun {
public:
    CostDistributionRun(db::Database& db, QString userId, QString loginPeriod, common::CustomerProfile customer = {});

    // Replaces the user's WKCSTREC rows. With both time-sheet dates set,
    // first rebuilds the login period's allocation of every listed
    // employee who has approved hours. An employee whose allocation of a
    // paid period does not total 100 % stops the run with InputError
    // "Cost Centre Allocation must be allocated 100% for Employee : E1";
    // the rows before stay. Returns the number of employee periods shared.
    int build(const CostReportParams& p, ui::Progress& progress);

    // The login period's allocation of the employee from his approved job
    // hours of the range: one row per job (with its first activity), each
    // job's share of the hours. Without approved hours (or without the
    // time-sheet tables) his allocation stays as it is and false returns.
    bool allocateEmployeeHours(const QString& empNo, QDate from, QDate to);

private:
    db::Database& db_;
    QString userId_;
    QString loginPeriod_;
    Variants variants_;   // what the customer codes change in the run
};

} // namespace velto::setup
