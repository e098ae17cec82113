#pragma once
// Batch leave entry: the same leave taken (one code, start date, quantity
// or end date, half-day marker and reason) added to every employee of a
// selection, or removed from each of them. An added application goes
// through the machinery of one entered by hand (day rows, ledger, status,
// no-pay conversion, company-leave adjustment); each employee's change is
// one transaction.

#include "leave/leave_adjustments.h"
#include "leave/leave_context.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::leave {

struct LeaveEmployee;

struct LeaveBatchOptions {
    bool remove = false;   // false: add the leave; true: delete it
    QString leaveCode;
    Money quantity;        // days, or hours for an hour code; unused with an end date
    QString reason;        // REMARKS of each new application
    QDate start;
    QDate end;             // invalid: not given (the quantity decides)
    QString halfDay;       // AMPM: "AM", "PM" or empty
};

struct LeaveBatchResult {
    // The lines of the user's error log: employees skipped for leave
    // already taken, and removals refused.
    QStringList errorLog;
    QList<qint64> added;   // AUTOINC of each application added
    int removed = 0;
    bool cancelled = false;
};

class LeaveBatchRun {
public:
    LeaveBatchRun(const LeaveContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                  LeaveEntitlementHook* engine = nullptr);

    // Runs over the employees in the order given. Errors of the start
    // (date range, leave code) are raised before anything is written; a
    // missing leave year of an end date or a failing step rolls the
    // employee back and ends the run with its message; employees done
    // before stay committed.
    LeaveBatchResult run(const LeaveBatchOptions& options, const QStringList& empNos);

private:
    struct Setup;   // the leave years, steps and service of one run, read once
    // held*: the employee's rows the run read ahead; null: read here.
    void add(Setup& setup, const LeaveBatchOptions& o, const QString& empNo, const LeaveEmployee* heldEmployee,
             const QHash<QDate, QString>* heldDays, const QList<QPair<QDate, Money>>* heldCareer,
             LeaveBatchResult& result);
    void remove(Setup& setup, const LeaveBatchOptions& o, const QString& empNo, LeaveBatchResult& result);

    const LeaveContext& ctx_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    LeaveEntitlementHook* engine_;
};

} // namespace velto::leave
