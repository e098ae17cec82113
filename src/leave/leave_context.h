#pragma once
// What every leave-record service works with: the company connection, who
// is logged on and what they may change, the period, the customer codes and
// the LEAVE settings; and one leave application as a plain value.
//
// The services never open, commit or roll back a transaction on the
// context's database: the caller's change owns it.

#include "common/session/command_right.h"
#include "common/session/customer_profile.h"
#include "leave/customer_variants.h"
#include "common/session/session_context.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace velto::db {
class Database;
class Query;
}

namespace velto::leave {

class LeaveRunSetup;

// The `CUSTOM` rows of module "LEAVE", read once when the context is made.
struct LeaveSettings {
    QString entitlement;      // "ANNIVERSARY": leave years follow each service anniversary
    QString storeProc;        // "TIMECLOCK": the time-clock procedure is called per leave day
    QString processCancel;    // "YES": cancelled day rows count negative in the ledger
    QString forfeit;          // company-leave code whose applications consume annual leave
    QString childLvDay;       // child-care days
    QString echildLvDay;      // extended child-care days
    QString noOfYears;        // child age limit
    QString method;           // child-care counting method
    QString childLvMtd;       // child-care citizen rule
    QString wow;              // "WOW": the overall child-care cap covers the code "WOW"
    QString lvmtatrx;         // "YES": the leave utility offers the enhanced child-care run
    QString chkLapsedDate;    // "N": lieu days earned after a leave day may pay for it
    QString chkExpiryDate;    // "N": lieu expiry dates are ignored

    bool anniversary() const { return entitlement == QLatin1String("ANNIVERSARY"); }
    bool timeClock() const { return storeProc == QLatin1String("TIMECLOCK"); }
    bool cancelCountsNegative() const { return processCancel == QLatin1String("YES"); }

    static LeaveSettings read(db::Database& db);
};

// The user's rights on the leave record menu.
struct LeaveRights {
    bool write = true;    // "W": applications may be added and changed
    bool remove = true;   // "D": applications may be removed
    bool viewOnly = false;
};

struct LeaveContext {
    db::Database* db = nullptr;     // the company connection (not owned)
    common::UserContext user;       // user id, audit switch, access lock
    common::PeriodContext period;   // logon period "YYYYMM" and cycle
    LeaveRights rights;
    // The write right of the command the applications are saved under,
    // asked of the user by the save itself (the delete right of the same
    // key by a removal): the leave record's unless the caller names its
    // own command.
    common::MenuRight saveRight = common::MenuRight::write(QStringLiteral("LeaveRecord2"), QStringLiteral("Leave Record"));
    common::CustomerProfile customer;
    LeaveSettings settings;
    // The built-in maintenance user id of the installation.
    QString maintenanceUserId;
    // National-service leave code: PAYPARA1.CP38_CODE of the logon year, "NSP" when empty.
    QString nsLeaveCode = QStringLiteral("NSP");
    // The set-up held by a run over many employees (not owned); none: the
    // readers read the set-up rows each time.
    LeaveRunSetup* runSetup = nullptr;

    // Reads the LEAVE settings and the national-service code of the
    // period's year; rights stay as given.
    static LeaveContext make(db::Database& db, const common::UserContext& user,
                             const common::PeriodContext& period, const common::CustomerProfile& customer,
                             const LeaveRights& rights = {});

    db::Database& database() const;   // throws when no connection was given
    // The employee locked to the user may not be changed.
    bool isLocked(const QString& empNo) const { return user.accessLock == empNo; }
    // The logged-on user is the installation's maintenance user: the leave
    // windows show it their diagnostic messages.
    bool isMaintenanceUser() const { return !maintenanceUserId.isEmpty() && user.userId == maintenanceUserId; }
    // The customer location (CUSTOMID3) "ZJK" keeps the outside leave log.
    bool keepsOutsideLeaveLog() const { return variants().keepsOutsideLeaveLog; }
    // What the customer codes change in leave.
    Variants variants() const { return Variants::of(customer); }
};

// One leave application: the columns of its `EMPLEAVE` row. Days and hours
// are four-decimal fixed point.
struct LeaveApplication {
    qint64 id = 0;               // ID: the day rows' link; AUTOINC after the first save
    qint64 autoInc = 0;          // AUTOINC; 0 before the row exists
    QString empCode;
    QString leaveCode;
    QDate startDate;
    QDate endDate;
    Money day;
    Money hour;
    QString ampm;                // "AM", "PM" or empty
    QString approved;            // APRROVED: "Y", "N", "Z", "R", "W", "A" or empty (pending)
    QString status;
    QString cancelFlag;
    QString type;
    QString hrRecommend;
    qint64 stage = 0;
    QString mobileApproved;      // ZAX_MOBILE_APPROVED
    QString remarks;
    QString reference;
    QString confirm;
    QString mate;                // dependant's NRIC
    QString period;              // logon year "YYYY"
    QString year;                // "YYYY" of the first day row
    QString month;               // "MM" of the first day row
    QString sendWho;
    QString applier;
    QString userId;
    QDate modifiedDate;
    QTime timeIn;
    QTime timeOut;
    bool exported = false;
    QString rowId;
    qint64 transId = 0;

    bool pending() const { return approved.isEmpty(); }
    // The approval code the day rows carry: "c" for a pending application.
    QString dayRowApproval() const { return approved.isEmpty() ? QStringLiteral("c") : approved; }

    // From the current row of a query over EMPLEAVE; columns the query
    // lacks (the optional ones of older companies) stay empty.
    static LeaveApplication fromQuery(const db::Query& row);
};

// The leave code's counting method letter is "H": counted in hours.
inline bool IsHourMethod(const QString& method) { return method == QLatin1String("H"); }
// A lieu code: its first four characters are "LIEU".
inline bool IsLieuCode(const QString& leaveCode) { return leaveCode.left(4) == QLatin1String("LIEU"); }

} // namespace velto::leave
