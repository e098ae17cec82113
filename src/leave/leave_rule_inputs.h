#pragma once
// What the statutory, balance and child-care rules of a leave save read
// besides the application itself: the leave code's row, the employee's
// children, the leave year the application falls in and the service start.

#include "leave/leave_context.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::leave {

// The leave code's `CODE` row of category "LEA".
struct LeaveCodeRow {
    bool found = false;
    QString code;
    QString method;       // "C", "W", "H" or empty (no day rows)
    Money day;            // a maximum in days
    QString n1claim;      // parent code
    int periodApply = 0;  // calendar days of service required
    int confirmApply = 0; // months of service required
    QString varBudget;    // "C": counted by calendar year
};
LeaveCodeRow ReadLeaveCodeRow(db::Database& db, const QString& code);
// The same from the run's held set-up when the context has one.
LeaveCodeRow ReadLeaveCodeRow(const LeaveContext& ctx, const QString& code);

// A son or daughter of the employee (`FAMILY`).
struct FamilyChild {
    QString icNo;
    QString name;
    QString citizenship;
    QDate birth;
    QDate adoptionDate;
    bool adopted = false;
    bool sharedParental = false;
    bool paternityTwelveMonths = false;   // FAMILY.PATERNITY_EXPIRY_DATE
    QDate estimatedDelivery;              // FAMILY.ESTIMATED_DELIVERY_DATE
};
// In birth order, the youngest last (children without a birth date first).
QList<FamilyChild> ReadChildren(db::Database& db, const QString& empNo);

// The leave year the application is checked against.
struct LeaveYearPlace {
    QString leaveYear;     // LEAVESET.PERIOD: the ledger's FIN_PERIOD
    QDate start;           // the leave-year row's START_DATE
    QDate end;             // and END_DATE
    QString ledgerYear;    // EMP_LVTX.YEAR of the ledger row shown
    QString ledgerMonth;   // EMP_LVTX.MONTH ("01".."12") of the ledger row shown
    QString paternityExpiry;   // the row's PATERNITY_EXPIRY_DATE: "G", "I" or other
};

struct LeaveRuleInputs {
    const LeaveContext* ctx = nullptr;
    LeaveApplication app;
    LeaveCodeRow code;
    LeaveYearPlace year;
    QDate serviceStart;           // the employee's service start (hire date)
    Money hoursPerDay = Money::fromUnits(8);
    Money editStartDays;          // DAY + hours in days when the edit began; 0 for a new one
    QString fundLevy;             // EMPLOYEE.FUND_LEVY
    QDate hiredDate;              // EMPLOYEE.HIRED_DATE

    db::Database& db() const { return ctx->database(); }
    // Hours as days by the pay group's hours per working day.
    Money hoursToDays(Money hours) const;
    // DAY plus HOUR in days.
    Money daysApplied() const { return app.day + hoursToDays(app.hour); }
};

// The ledger row (FIN_PERIOD, EMPCODE, LEAVE_CODE, YEAR, MONTH), when there is one.
struct LedgerFigures {
    Money txEntitle;
    Money txBalance;
};
std::optional<LedgerFigures> ReadLedgerRow(db::Database& db, const QString& leaveYear, const QString& empNo,
                                           const QString& leaveCode, const QString& year, const QString& month);
bool HasEntitlementRow(db::Database& db, const QString& empNo, const QString& leaveYear, const QString& leaveCode);

// "%w.2f" as the messages print amounts.
QString FormatLeaveAmount(Money m, int width);

} // namespace velto::leave
