#pragma once
// The login initialisation: at every logon (and re-login) the user's own
// `EMPSERV` row of each employee is refreshed with age, length of service,
// status for the period and the career snapshot, and the session's customer
// code is read.

#include "common/session/customer_profile.h"
#include "platform/db/value.h"
#include "platform/money.h"

#include <QHash>
#include <QString>
#include <functional>

namespace velto::db {
class Database;
class Query;
class Record;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::dbupgrade {

// Column values of one `EMPSERV` row, by upper-case column name.
using EmpServValues = QHash<QString, db::Value>;

// The per-employee rules of the shared routines that the refresh applies;
// the subsystems that own them supply the implementation.
class LoginDataRules {
public:
    virtual ~LoginDataRules() = default;
    // Years from the start date's month to the period's month, both counted,
    // to two decimals (the age when the start is the birth date).
    virtual Money ServiceYearsAtPeriod(const QString& period, const QDate& start) = 0;
    // Length of service at the period in years, with the leave set-up.
    virtual double LeaveServiceYears(const db::Record& employee, const QString& period) = 0;
    // The employee's status letter for the period.
    virtual QString CpfEmployeeStatus(const db::Record& employee, const QString& period) = 0;
    // The career snapshot: the organisation and career columns of the row
    // (copiesLatestCareer: the customer's variant of the code the refresh read).
    virtual void CareerSnapshot(const db::Record& employee, const QString& period, bool copiesLatestCareer,
                                EmpServValues& row) = 0;
    // The employee's latest career record into an empty cost centre or
    // department of the row.
    virtual void LatestCareer(const db::Record& employee, EmpServValues& row) = 0;
};

struct LoginDataParams {
    QString userId;
    QString period;         // "YYYYMM"
    common::CustomerProfile customer;   // the session's customer codes so far
    // The splash window's gauge (0..100) and row count; without it the
    // progress window counts the rows.
    std::function<void(int)> splashGauge;
    int splashRowCount = 0;
};

// Refreshes the rows for every employee of the open query (EMP_NO, DOB,
// LAST_PAYMENT_DATE and the columns the rules read). An error on one
// employee is shown and the next one follows. Returns the session's
// customer codes, the code that of the first CUSTOMID row when there is one.
common::CustomerProfile InitializeLoginData(db::Database& db, db::Query& employees, const LoginDataParams& params,
                            LoginDataRules& rules, ui::Prompt& prompt, ui::Progress& progress);

} // namespace velto::dbupgrade
