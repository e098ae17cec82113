#pragma once
// The pay run: the run parameters a pay-run form sets, the step
// implementations it uses, and runPayroll(), which checks the database and
// the CPF rate table, records the run in CYCLE, walks the selected
// employees and computes each in a transaction of its own. A failure rolls
// that employee back, is logged and counted, and the run goes on.

#include "common/session/customer_profile.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_passes.h"
#include "payengine/pay_run_steps.h"
#include "payengine/run_kind_options.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::payrun {

// The logon values a run reads.
struct PayRunSession {
    QString userId;
    common::CustomerProfile customer;
    QString sessionYear;       // the database year of the logon, "YYYY"
    QString leaveYear;         // for the notices of the employee context
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy"); // PAYPARA1 G_DATEFORMAT of the logon year
    Money programVersion = Money::fromCents(978); // the database version this program expects
    QString employeeQueryProfile; // code of the session's employee query profile ("TERM": leavers of the period)
    // The installation's maintenance user: the run's log also shows how
    // some amounts were formed.
    bool maintenanceUser = false;
};

// Leave encashment ("ENC") and leave deduction ("DEDLV") runs.
struct EncashmentOptions {
    QString period;             // EncashPeriod; empty: the run period
    Money days;                 // EncashDays (days x 10000, or the percentage); negative in a deduction run
    Money byPercentage;         // 0 by day, 10000 by percentage
    QString itemCode;           // EncashmentItemCode; empty: PAYPARA ANNUALCODE
    // The encashment method (PAYPARA ENCASH_MTD: "C", "L", "B"), or in a
    // deduction run the service-point choice ("ServicePoint" adds the
    // employee's service amount to the day rate's salary).
    QString terminationMarker;
};

// The time-clock run ("TIMECLK"): the file is loaded into the user's MEMO
// rows before the run (TimeClockTransfer::LoadTimeClockFile), and the run
// walks the employee codes of those rows instead of the selection; the
// selection still decides who is found.
struct TimeClockOptions {
    QStringList employees;
};

// On SQLite a run's computing workers read a database file through
// overlays that hold only the pages they change. A database in memory, or
// a file whose log cannot be copied into it first, is copied whole, once a
// worker: the copies together take at most this much by default, fewer
// workers when the database is larger, none (the run's own connection
// computes) when not even one copy fits.
constexpr qint64 kSqliteCopiesBytes = qint64(160) << 20;

struct PayRunOptions {
    QString runCode;            // "M", "E", "B", "S", "C", "D", "1".."5"
    QString period;             // "YYYYMM"
    int runYear = 0;            // the database year
    QString kind;               // "", "WEEKLY", "TIMECLK", "BONUS", "SPECIAL", ...
    QString processOption = QStringLiteral("0"); // "3", "2" or "0"
    QString processDescription; // " - [Process : <kind> ]"
    // The selected employees (EMP_NO); the run walks them in EMP_NO order.
    QStringList employeeCodes;
    QString specialRunPaymentMode; // "CHEQ" or "CASH"
    bool recomputeRecurringRows = false;
    bool bonusWithPeriodRun = false;
    BonusRunOptions bonus;      // "BONUS", "BONUSTRIAL"
    SpecialRunOptions special;  // "SPECIAL"
    AdvanceRunOptions advance;  // "ADV", "VIZ", "SVS", "SADVANCE"
    EncashmentOptions encashment;
    // A run started before asks "Reprocess Transaction, Do you want to
    // Proceed?" first; No leaves everything as it is.
    bool askBeforeRerun = true;
    // Employees whose payment is stopped (STOP_IND "E") are not in a pay
    // run; a clearing run takes them too.
    bool skipStoppedEmployees = true;
    TimeClockOptions timeClock;
    // Connections a run computes its employees on at once
    // (DefaultRunWorkers() is the program's setting when none is set). On
    // PostgreSQL each writes its own employees; SQLite has one writer, so
    // there each computes apart (reading the file through an overlay of its
    // own, or on a copy of a database in memory) and the run's connection
    // writes the rows they computed. The time-clock and
    // voluntary CPF runs compute on the run's own connection.
    int workers = 1;
    qint64 sqliteCopiesBytes = kSqliteCopiesBytes;
};

struct PayRunFailure {
    QString empCode;
    QString message;
};

struct PayRunResult {
    int processed = 0;          // computed and committed
    int skipped = 0;            // left out by a skip rule (with a window line)
    int failed = 0;             // rolled back
    QList<PayRunFailure> failures;
    // Computed and committed (counted in processed) with an error logged:
    // a formula that failed is paid 0.00. The first error's line.
    QList<PayRunFailure> withErrors;
    bool aborted = false;       // the user stopped the run
    bool cycleRowExisted = false; // the run had been started before
    bool declined = false;      // the rerun question was answered No: nothing done
    Money logCount;             // messages written to the error log
    QStringList windowLines;    // every line of the run window, in order
    QString caption;            // the run window's caption
    int copies = 0;             // SQLite: copies of the database its workers computed on
    int overlays = 0;           // SQLite: workers that read the file through overlays of their own
    bool succeeded() const { return failed == 0 && withErrors.isEmpty(); }
};

// The run window: a caption and one line per employee.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void addLine(const QString& line) = 0;
    virtual void clear() = 0;
};

// The database or the CPF rate table is not fit for the run; nothing was
// written.
class PayRunRefused : public Error {
public:
    using Error::Error;
};

// The employees' transactions are savepoints inside a batch that is
// committed every so many employees or so much time, whichever comes first
// (the pay-run benchmark's baseline commits its rows by the same measure).
constexpr int kRunBatchEmployees = 200;
constexpr qint64 kRunBatchMilliseconds = 2000;
// The employees of a batch of the SQLite run's one writer of its workers'
// rows. It writes an employee in about 0.2 ms, so a batch holds the write
// lock for a few tenths of a second (kRunBatchMilliseconds still ends a
// slow one): another user's save waits no longer than that, and the writer
// commits and pauses five times less often than every kRunBatchEmployees,
// each commit writing again the pages it shares with the last one (the
// right-most pages of every index): 1.15 pages of log an employee instead
// of 1.9.
constexpr int kSqliteWriterBatchEmployees = 1000;


// Runs the pay run. Raises PayRunRefused before writing anything when the
// database version or the CPF rate rows of the period's year are outdated,
// or when a run of the same period and run code is going on (RunLock).
// An employee whose work met another connection's lock past the wait is
// tried again a few times before it counts as failed.
PayRunResult runPayroll(db::Database& db, const PayRunSession& session, const PayRunOptions& options,
                        const PayRunSteps& steps, ui::Prompt& prompt, ui::Progress& progress,
                        RunWindow* window = nullptr);

// The recalculation of single records of a run (the pay-record editor,
// and the clear of one item from the period's records): the run's pass
// table for one employee. An existing record keeps its basic and pay days
// and what it holds from the employee's master rows (recurring items,
// service points, back pay, leave, loans) and is computed again over it; an
// unchanged record comes out as the run left it. Without a record only a
// hire of the run's window gets one, as the run would make it. No
// transaction of its own; exceptions reach the caller. Notices go to the
// user's error log, after the lines already there.
// The single steps the pay-record editor starts on one record, besides
// its recalculation: the record gets what the step posts, the rest of the
// record stays as the user left it. Each names an entry of the editor's
// step table (editor_steps.h), run by that name.
enum class EditorStep {
    RecurringAndBasic,  // recurring allowances, service points; the basic the rules give
    MedicalClaims,      // approved claims of the period (unless the company does not link them)
    ClaimsAndLoans,     // claims, then the loan repayments of the period
    Proration,          // recurring allowances prorated, service points, formulas, NS make-up, back pay
    LeaveEncashment,    // the leaver's annual leave encashed
    LeavePayRates,      // the leave-pay row of an item code priced by the leave rate rules
};

struct EditorStepResult {
    bool ran = false;           // the employee had the record and the step applied to him
    Money basic;                // the basic pay the salary rules give for the run
    Money payDays;              // and the pay days (or hours) they give
    QString terminationCode;    // N, M, T, NT, NA or C for the run's window
    bool specialRunOnly = false; // the special run's proration: items only, basic and days stay
    // The lines the step wrote to the user's error log, which its undone
    // writes take away again: the editor shows them.
    QStringList notices;
};

// What the last recalculation of a record left, as the pay-record editor's
// windows read it: the services (the employee's row, variants, rules and
// the record's no-pay rows), his inputs, and the CPF figures it shows.
struct RecalculatedPay {
    const EmployeeServices& services;
    const EmployeeInputs& in;
    const CpfState& cpf;
    const OtherCycleTotals& otherCycles;
    const StepFlags& flags;
};

class PayRecordRecalculation {
public:
    // options: the run's period, run code, year and kind (usually none).
    // Raises PayRunRefused ("The DB version : ... is outdated. ...") when
    // the database's version is not the program's.
    PayRecordRecalculation(db::Database& db, const PayRunSession& session, const PayRunOptions& options,
                           const PayRunSteps& steps, ui::Prompt& prompt);
    ~PayRecordRecalculation();
    PayRecordRecalculation(const PayRecordRecalculation&) = delete;
    PayRecordRecalculation& operator=(const PayRecordRecalculation&) = delete;

    // Recomputes the employee's record of the run; false when there was none
    // to compute (nothing written). editor: what the pay-record editor asks
    // (typed CPF, SDF and levy kept).
    bool RecalculateEmployee(const QString& empCode, const std::optional<PayRecordEditorInput>& editor = std::nullopt);
    // The same, for one of a list of records recalculated in turn inside
    // one transaction (an import's rows): the employee's rows are read with
    // those of the employees ahead of him in the window. The window's
    // startWrites must be taken before the caller's own writes for him.
    bool RecalculateEmployee(const QString& empCode, const EmployeeWindow& window);
    // Makes the employee's header of the run when he has none: the day and
    // hour rates of his context, no pay yet (an import then fills it and
    // recalculates). False when the employee is not in the run's
    // selection or already has the header.
    bool WritePayHeaderRates(const QString& empCode);
    // One single step on the employee's existing record, in the caller's
    // transaction.
    // itemCode: the "%" or "&" code whose leave-pay row LeavePayRates prices.
    EditorStepResult RunEditorStep(const QString& empCode, EditorStep step, const QString& itemCode = QString());
    // The computation as the last recalculation left it (the AW ceiling the
    // editor shows).
    RecalculatedPay computation() const;
    // The lines the last RecalculateEmployee wrote to the user's error log,
    // in order (none when it failed).
    const QStringList& loggedLines() const;

private:
    bool recalculate(const QString& empCode, const std::optional<PayRecordEditorInput>& editor,
                     const EmployeeWindow* window);
    struct Impl;
    db::Database& db_;
    Money programVersion_;
    std::unique_ptr<Impl> d_;
};

// The bonus run's choices of the options, as the run's context holds them.
BonusChoices BonusChoicesOf(const PayRunOptions& options);

// What the run forms and the session chose for the run: the one place a
// run's choices are made. recalculation: the run recalculates one record at
// a time.
RunChoices RunChoicesOf(const RunSetup& setup, const PayRunSession& session, const PayRunOptions& options,
                        bool recalculation);

// The run's context of the options: the set-up read once, the run's
// kind and choices.
RunContext RunContextOf(const RunSetup& setup, const PayRunSession& session, const PayRunOptions& options,
                        bool recalculation);

// True when the run (period, run code) has its CYCLE row; with mode
// "APPEND" a missing row is added (and false returned).
bool EnsureCycleRow(db::Database& db, const QString& period, const QString& runCode, const QString& mode);

} // namespace velto::payrun
