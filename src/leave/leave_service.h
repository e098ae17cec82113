#pragma once
// Saving, entering and removing leave applications. One change is one
// transaction on the company connection: the application row, its day
// rows, the ledger, the lieu links, the company-leave adjustment, the ID
// alignment and the status columns commit together or not at all. A new
// application is inserted first and takes its AUTOINC as its ID.

#include "leave/leave_adjustments.h"
#include "leave/leave_context.h"
#include "leave/leave_rule_inputs.h"

#include <functional>
#include <memory>

namespace velto::ui {
class Prompt;
}

namespace velto::common {
class UserAuditWriter;
}

namespace velto::leave {

struct LeaveEmployee;
struct DayRowResult;

// The steps of the day-row writer, the calendar, the leave-year helpers,
// the ledger and the status synchronisation that a save and a removal run.
class LeaveRecordSteps {
public:
    virtual ~LeaveRecordSteps() = default;
    // One save or removal runs between these two: the employee's and the
    // codes' set-up rows do not change meanwhile and may be read once.
    virtual void beginChange() {}
    virtual void endChange() {}
    // The employee's row when the change holds it already; null otherwise.
    virtual const LeaveEmployee* heldEmployee(const QString& empNo) { (void)empNo; return nullptr; }
    // The leave year the application's start date falls in, with the
    // ledger year and month shown for it.
    virtual LeaveYearPlace leaveYearOf(const LeaveApplication& app) = 0;
    virtual QDate serviceStart(const QString& empNo) = 0;
    // The application's code follows the employee's anniversary year.
    virtual bool anniversaryLeave(const LeaveApplication& app) = 0;
    virtual Money hoursPerDay(const QString& empNo) = 0;
    // The public-holiday test of the application's calendar.
    virtual std::function<bool(QDate)> holidayTest(const LeaveApplication& app) = 0;
    // Writes the application's day rows (into TEMPLEAVE when scratch),
    // consuming lieu balances where due; false when none was written.
    virtual bool writeDayRows(LeaveApplication& app, bool scratch, bool rebuild) = 0;
    // Recomputes the ledger of the leave years the application's current
    // day rows lie in.
    virtual void recomputeLedgerOfRows(const LeaveApplication& app) = 0;
    // Recomputes the taken and balance columns of a code's leave year.
    virtual void recomputeLedger(const QString& empNo, const QString& leaveCode, const QString& leaveYear) = 0;
    // The application's and its day rows' status columns from its approval.
    virtual void syncStatus(const LeaveApplication& app) = 0;
    // Reports when the day rows do not add up to the application.
    virtual void checkDayRowTally(const LeaveApplication& app) = 0;
};

// What "&Edit" (or "&New") remembered of the application.
struct LeaveEditStart {
    bool isNew = true;
    QString leaveCode;        // edit-start leave code
    QString approval;         // approval code at the start
    Money days;               // DAY + HOUR in days; 0 for a new one
    QDate oldStart;           // invalid for a new one
    QDate oldEnd;
    // The stored application as it was (for the audit and the old rows).
    LeaveApplication stored;
};

enum class LeaveSaveResult {
    Saved,      // committed
    Stopped     // a question was answered No or a check stopped; nothing written
};

class LeaveService {
public:
    LeaveService(const LeaveContext& ctx, LeaveRecordSteps& steps, ui::Prompt& prompt,
                 LeaveEntitlementHook* engine = nullptr);

    // "&New": the defaults of a new application of the employee (code from
    // the quick filter, else "ANNU"; the first working day of his calendar
    // from today on; approved; no days). Refused for the user's
    // access-locked employee. today: the current date when invalid.
    LeaveApplication newApplication(const QString& empNo, const QString& quickFilterCode = QString(),
                                    QDate today = QDate()) const;
    LeaveEditStart startNew() const;
    // "&Edit": remembers the stored application; the code must be a leave
    // code. At the "ZJK" location the day rows' export dates are kept.
    LeaveEditStart startEdit(const LeaveApplication& stored);

    // "&Save". Errors are thrown with their message after everything was
    // rolled back; app gets its ID, END_DATE, YEAR and MONTH as stored.
    LeaveSaveResult save(LeaveApplication& app, const LeaveEditStart& edit);

    // "&Remove". False when the user answered No. shownEmpNo is the employee
    // the window shows (the question is asked for that employee's rows).
    bool remove(const LeaveApplication& app, const QString& shownEmpNo);

    // The stored application with that AUTOINC.
    LeaveApplication load(qint64 autoInc) const;

    // Batch leave entry's own steps, in the caller's transaction: a new
    // application completed, audited and stored, its AUTOINC its ID in
    // memory (in the row at the latest when closed); the excess days turned
    // into no-pay leave (true when the split applications replaced it);
    // closing stores the ID, YEAR, MONTH and END_DATE from the day rows the
    // writer reports it wrote in this transaction, and HOUR, REMARKS and
    // REFERENCE as the writer left them.
    void insertNew(LeaveApplication& app);
    // The field lines of the applications insertNew made are gathered for
    // one write: where the next change's lines begin, the write of those
    // gathered, and a failed change's lines dropped from where it began.
    qsizetype gatheredAuditLines() const;
    void writeGatheredAudit();
    void dropGatheredAuditFrom(qsizetype first);
    bool convertExcessToNoPay(LeaveApplication& app);
    void closeFromDayRows(LeaveApplication& app, const DayRowResult& written);

private:
    LeaveRuleInputs ruleInputs(const LeaveApplication& app, const LeaveEditStart& edit);
    bool approveUnchanged(LeaveApplication& app, const LeaveEditStart& edit);
    bool convertToNoPay(LeaveApplication& app, const LeaveEditStart& edit, const LeaveRuleInputs& in);
    void takeBackOldRows(const LeaveApplication& old, const LeaveApplication& now);
    // Removes the application's day rows dated from..to (lieu consumption of
    // a lieu code given back); keepWhenPossible re-flags instead the rows
    // of an unapproved application of the same code that keepFrom..keepTo
    // still covers.
    void deleteDayRows(const LeaveApplication& app, const QString& codeAtStart, QDate from, QDate to,
                       const QString& keepApproval, bool keepWhenPossible, QStringList* years, QDate keepFrom = QDate(),
                       QDate keepTo = QDate());
    void recomputeYearsOfRows(const LeaveApplication& app);
    // idLater: a new row's ID is left to the caller's next write of the row
    // (where the engine numbers the row as it inserts it).
    void writeApplication(LeaveApplication& app, bool insert, bool idLater = false);
    void postApplication(LeaveApplication& app, const LeaveEditStart& edit, bool insert);
    void closeApplication(LeaveApplication& app);
    void balanceWarnings(const LeaveApplication& app, const LeaveYearPlace& year);

    const LeaveContext& ctx_;
    LeaveRecordSteps& steps_;
    ui::Prompt& prompt_;
    LeaveEntitlementHook* engine_;
    // The field-line writer of batch entry's insertions, kept over the run.
    std::shared_ptr<common::UserAuditWriter> batchAudit_;
};

} // namespace velto::leave
