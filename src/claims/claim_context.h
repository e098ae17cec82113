#pragma once
// What every claim service works with: the company connection, who is
// logged on and what they may change and see, the period, the customer
// codes, and the settings and company parameters the claims read.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"

#include <QDate>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::claims {

// The `CUSTOM` settings and `PAYPARA1` switches of the claims, read once
// when the context is made.
struct ClaimSettings {
    QString entitlement;    // CLAIM/ENTITLEMENT "Y": MEDENT gives the entitlement shown
    QString prorateEnt;     // LEAVE/PRORATE_ENT "YES": unpaid leave lowers the day proration
    QString claimCutOff;    // ECLAIM/CLAIM_CUT_OFF "T": new claims get the transfer defaults
    QString defaultCycle;   // ECLAIM/DEFAULT_CYCLE
    QString flex1, flex2;   // TOJ_FLEX/FLEX1 and FLEX2: the flexible-benefit claim codes
    QString prorateMedical; // PAYPARA1.PRORATE_MEDICAL of the period's year
    QString code8;          // PAYPARA1.CODE8 "T": ask before a claim goes over the balance

    bool usesYearlyEntitlements() const { return entitlement == QLatin1String("Y"); }
    bool unpaidLeaveProration() const { return prorateEnt == QLatin1String("YES"); }

    static ClaimSettings read(db::Database& db, const QString& year);
};

// The user's rights on the claim menu entries.
struct ClaimRights {
    bool write = true;    // claims may be added and changed
    bool remove = true;   // claims may be deleted
};

// The claim year: the pay group "CLAIM" periods 01..12 of the session year
// when the company has that pay group, else the calendar year.
struct ClaimYear {
    QDate start, end;
    bool fromPayGroup = false;
    static ClaimYear of(db::Database& db, const QString& period);
};

// What the maintenance user is left of the claim processing. The main
// program shows him each code's stored balance; an earlier edition keeps
// copies of SQL texts instead (an empty path: none).
struct ClaimDiagnostics {
    bool balanceNotice = true;
    QString claimQueryCopy;           // an employee's claim query, before it is opened
    QString failedEmployeeQueryCopy;  // the entitlement run's employee query that failed to open (any user)
};

struct ClaimContext {
    db::Database* db = nullptr;     // the company connection (not owned)
    common::UserContext user;
    common::PeriodContext period;
    common::FilterContext filter;
    common::CustomerProfile customer;
    ClaimRights rights;
    ClaimSettings settings;
    ClaimYear year;
    QString maintenanceUserId;      // the installation's maintenance user id
    ClaimDiagnostics diagnostics;
    bool isMaintenanceUser() const { return !maintenanceUserId.isEmpty() && user.userId == maintenanceUserId; }
    // The leave year holding the period's first day: its cut-off day and
    // end date, which the service lengths read.
    int cutOffDay = 0;
    QDate leaveYearEnd;

    // Reads the settings and the claim year of the period.
    static ClaimContext make(db::Database& db, const common::UserContext& user, const common::PeriodContext& period,
                             const common::FilterContext& filter, const common::CustomerProfile& customer,
                             const ClaimRights& rights = {});

    db::Database& database() const;
    bool isLocked(const QString& empNo) const { return user.accessLock == empNo; }
    // The column the service is measured from.
    QString serviceStartField() const;
    // The age from which a child dependant is no longer covered.
    int dependantAgeLimit() const;
};

} // namespace velto::claims
