#pragma once
// The save's and the removal's steps over the leave years, the calendar,
// the day-row writer, the ledger update and the tally.

#include "leave/leave_service.h"
#include "leave/leave_year.h"

#include <QHash>

namespace velto::leave {

class HeldEntitlements;
struct WrittenDayRow;

class LeaveCoreSteps : public LeaveRecordSteps {
public:
    LeaveCoreSteps(const LeaveContext& ctx, ui::Prompt& prompt);

    void beginChange() override;
    void endChange() override;
    // Within a change: the employee's row that the caller read already.
    void holdEmployee(const LeaveEmployee& employee);
    const LeaveEmployee* heldEmployee(const QString& empNo) override;

    LeaveYearPlace leaveYearOf(const LeaveApplication& app) override;
    QDate serviceStart(const QString& empNo) override;
    bool anniversaryLeave(const LeaveApplication& app) override;
    Money hoursPerDay(const QString& empNo) override;
    std::function<bool(QDate)> holidayTest(const LeaveApplication& app) override;
    bool writeDayRows(LeaveApplication& app, bool scratch, bool rebuild) override;
    void recomputeLedgerOfRows(const LeaveApplication& app) override;
    void recomputeLedger(const QString& empNo, const QString& leaveCode, const QString& leaveYear) override;
    void syncStatus(const LeaveApplication& app) override;
    void checkDayRowTally(const LeaveApplication& app) override;

    // Batch entry, after it inserted an application and wrote its day rows
    // in the same transaction: the ledger of the leave years of those rows
    // and the status of the application and its rows, from what was
    // written instead of read back. held: entitlement rows the run read
    // already (may be null).
    void recomputeLedgerOfWritten(const LeaveApplication& app, const QList<WrittenDayRow>& rows, HeldEntitlements* held);
    void syncStatusOfInserted(const LeaveApplication& app);

private:
    // Within a change each employee and code is read once; outside one,
    // every call reads afresh.
    LeaveEmployee employeeRow(const QString& empNo);
    LeaveCode codeRow(const QString& leaveCode);

    const LeaveContext& ctx_;
    ui::Prompt& prompt_;
    LeaveYears years_;
    bool inChange_ = false;
    QHash<QString, LeaveEmployee> employees_;
    QHash<QString, LeaveCode> codes_;
};

} // namespace velto::leave
