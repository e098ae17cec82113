#pragma once
// An employee's leave adjustment and off-in-lieu records (EMPLIEU): the
// rows listed, their display values, the defaults and field rules of a new
// or edited row, and the save and removal, which make the entitlement
// engine recalculate an approved adjustment's code in the same transaction.

#include "common/sql/sql_filter.h"
#include "leave/leave_context.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::leave {

// One EMPLIEU row.
struct LieuRecord {
    qint64 rid = 0;               // 0: not stored yet
    qint64 id = 0;
    QString empNo;
    QString leaveCode = QStringLiteral("ANNU");
    QDate leaveDate;              // "Effective Date"
    Money lvDay, lvHour;
    QString approval = QStringLiteral("Y");
    QDate expiredDate;
    qint64 applyId = 0;
    Money taken, balance;
    QString remarks;

    Money amount() const { return lvDay + lvHour; }
    bool lieu() const { return IsLieuCode(leaveCode); }
    bool approved() const { return approval == QLatin1String("Y") || approval == QLatin1String("A"); }
    bool cutOffRow() const { return remarks == QLatin1String("LEAVE CUTOFF ADJUSTMENT"); }
};

// The grid's display values of a row at a moment.
struct LieuDisplay {
    QString approvalDesc;         // "Yes", "No", "Cancel" or empty
    Money forfeit, actualBalance;
};
LieuDisplay LieuDisplayOf(const LieuRecord& row, const QDateTime& now);

// The employee of the list.
struct LieuEmployee {
    QString empNo, empName;
};

// What "&Edit" remembered.
struct LieuEditStart {
    bool isNew = true;
    LieuRecord before;
    Money amount;                 // 0 when the approval was "Z"
    QString approval;
};

class LeaveAdjustmentRecords {
public:
    // Where an approved adjustment's change goes (signed days or hours; the
    // cut-off flag of a removed cut-off row). Empty: the entitlement
    // engine's recalculation of the row's code for the employee.
    using HandOver = std::function<void(const LieuRecord& row, Money amount, bool cutOff)>;

    // employeeConditions: the user's visibility and query conditions.
    LeaveAdjustmentRecords(const LeaveContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                           common::SqlFilter employeeConditions, HandOver handOver = nullptr);

    // The user's employees by number (by name, then number, for the name
    // lookup), less those whose pay group of the
    // logon year they left before it started or joined after it ended.
    QList<LieuEmployee> employees(bool byName = false) const;
    // 1 January of the year before the logon year to 31 December of the
    // logon year (of the year after it for anniversary leave years).
    std::pair<QDate, QDate> dateWindow() const;
    // The employee's rows of the window and every lieu row, less old
    // expired lieu rows, by code and date.
    QList<LieuRecord> rows(const QString& empNo, const QDateTime& now = QDateTime::currentDateTime()) const;
    // The leave codes offered (CODE "LEA" but "LIEU_APY"), with their method.
    QList<std::pair<QString, QString>> leaveCodes() const;

    // "&New" and "&Edit": refused for the user's access-locked employee.
    LieuRecord newRecord(const QString& empNo) const;
    LieuEditStart startNew() const { return {}; }
    LieuEditStart startEdit(const LieuRecord& stored) const;
    // Three months after the effective date, the day cut back to the month's end.
    static QDate expiryAfter(QDate effective);
    // "Invalid approval status!" for anything but Y, A, N and Z.
    static void checkApproval(const QString& approval);

    // "&Save": checks, stores the row (BALANCE = days + hours - taken) and
    // its audit lines, and hands an approved adjustment's change to the
    // entitlement engine; one transaction. row gets its RID and ID.
    void save(LieuRecord& row, const LieuEditStart& edit);
    // "&Remove": false when the user answered No or the row is not the
    // shown employee's.
    bool remove(const LieuRecord& row, const QString& shownEmpNo);

    // The date before which an adjustment changes no entitlement.
    QDate AdjustmentReferenceDate(const QString& empNo) const;

private:
    void requireEntitlement(const LieuRecord& row) const;
    void checkRow(const LieuRecord& row) const;
    void store(LieuRecord& row);
    void ApplyEntitlementAdjustment(const LieuRecord& row, Money amount, bool cutOff);
    void WriteAdjustmentAudit(const QString& operation, const LieuRecord& before, const LieuRecord& now);

    const LeaveContext& ctx_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    common::SqlFilter conditions_;
    HandOver handOver_;
};

} // namespace velto::leave
