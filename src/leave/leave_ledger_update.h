#pragma once
// The taken and balance columns of the monthly leave ledger (`EMP_LVTX`),
// recomputed from the approved day rows of an employee, leave code and
// leave year: the code's own ledger, its group code's ledger, and sick
// leave that hospitalisation days consume past the first 46.
//
// Works inside the caller's transaction and never commits.

#include "leave/leave_context.h"
#include "leave/leave_year.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::ui {
class Prompt;
}

namespace velto::leave {

// Which employees have an entitlement row (`EMPENT`) of one leave code for
// the leave years fromYear..toYear. A run over many employees reads them
// all with its first question instead of asking once an employee; another
// code or year, and an employee whose entitlements the run recalculated,
// get no answer (the ledger reads the row itself).
class HeldEntitlements {
public:
    HeldEntitlements(db::Database& db, const QString& leaveCode, int fromYear, int toYear);
    std::optional<bool> has(const QString& empNo, const QString& leaveCode, const QString& leaveYear);
    // The run changed the employee's entitlements: ask the table again.
    void forget(const QString& empNo) { changed_.insert(empNo); }

private:
    db::Database& db_;
    QString leaveCode_;
    int fromYear_, toYear_;
    bool loaded_ = false;
    QSet<QString> keys_;   // EMPCODE + '\n' + FIN_PERIOD
    QSet<QString> changed_;
};

class LeaveLedgerUpdate {
public:
    // ledgerYear: the leave year the window shows, whose year-end row the
    // negative-balance warning reads.
    LeaveLedgerUpdate(const LeaveContext& ctx, ui::Prompt& prompt, const LeaveEmployee& employee,
                      const QString& ledgerYear = QString());

    // Recomputes the ledgers the application's day rows fall in: the leave
    // year of its first day row, and of its last when that differs.
    void UpdateLVTX(const LeaveApplication& app);
    // The same for day rows of one code that the caller's transaction has
    // just written, from the leave years of its first and last row.
    void UpdateLVTXOfYears(const QString& leaveCode, qint64 firstYear, qint64 lastYear);
    // Recomputes the ledger of one code (with its group or linked code) for
    // one leave year.
    void Calc_LVTX(const QString& leaveCode, const QString& leaveYear);
    // The group code of a leave code ("SICK" never joins a group).
    QString Get_ParentCode(const QString& leaveCode);

    void setLedgerYear(const QString& year) { ledgerYear_ = year; }
    // Entitlement rows the run read already; null: each is read.
    void holdEntitlements(HeldEntitlements* held) { heldEntitlements_ = held; }

private:
    using Months = std::array<Money, 12>;
    void Sum_Taken(const QString& leaveCode, const QString& leaveYear, Months& months);
    void Add_HospOverflow(const QString& leaveYear, Money remaining, Months& months);
    void Post_LVTX(const QString& leaveCode, const QString& leaveYear, const Months& months);
    bool hasEntitlement(const QString& leaveCode, const QString& leaveYear);
    Money remainingSick(const QString& leaveYear, const Months& months);
    const LeaveCode& codeRow(const QString& leaveCode);
    Money rowDays(const QString& leaveCode, Money day, Money hour);

    const LeaveContext& ctx_;
    ui::Prompt& prompt_;
    const LeaveEmployee& employee_;
    QString ledgerYear_;
    QDate serviceStart_;
    bool sickWithinHosp_ = false;
    QHash<QString, LeaveCode> codes_;
    HeldEntitlements* heldEntitlements_ = nullptr;
};

} // namespace velto::leave
