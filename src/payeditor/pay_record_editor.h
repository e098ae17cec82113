#pragma once
// The pay-record editor: one employee's pay record of a processed run,
// held as a working copy in TEMP tables of the editor's own connection
// ("#P_HTRX", "#P_DTRXAW", ...), edited there, recalculated by the run's
// own pass table and written back to the stored tables only by Save, in
// one transaction that first checks that nobody changed the stored record
// since it was loaded.
//
// The recalculation runs the run's computation over the stored tables of
// the editor's connection inside a transaction (on PostgreSQL a savepoint
// of the transaction that then takes the result into the working copy)
// that is always rolled back: the working copy is written over the record
// there, computed, read back, and the writes undone. The record's own rows are therefore
// the working copy's, while everything the computation reads of other
// periods, cycles and employees is the stored data; nothing of it is ever
// visible to another connection. Save does the same inside its own
// transaction and commits.

#include "common/session/command_right.h"
#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"
#include "payrun/pay_run.h"
#include "payrun/run_form_support.h"
#include "platform/db/value.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace velto::common {
struct AuditTables;
}
namespace velto::db {
class Database;
class Query;
class Transaction;
}
namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class ProgramPayRunSteps;
class EditorStatements;

// What the opener decides about the editor; a form fills it from the
// session and the command, a test builds it.
struct EditorOptions {
    QString period;      // "YYYYMM"
    QString runCode;     // "M", "E", "B", "S", "C", "D", "1".."5"
    QString userId;
    // The user holds the write right of the command that opened the editor.
    bool mayWrite = true;
    // The main window's view-only flag: every employee stays view-only.
    bool viewOnly = false;
    // The user's own employee number under access lock ("@!$": none).
    QString accessLock = QStringLiteral("@!$");
    // The user may save his own record under access lock (a customer's
    // variant).
    bool ownRecordUnderAccessLock = false;
    // Conditions the employee list appends (" AND ..."): the session's
    // employee selection and hide-wage conditions.
    common::SqlFilter employeeFilter;
    // The user's hide-wage setting ("T", "Q" or other) and, for "Q", the
    // condition of the employees whose wages stay hidden.
    QString hideWageMode;
    common::SqlFilter hideWageCondition;
    // Audit rows are written with these.
    common::UserContext user;
    common::PeriodContext periodContext;
};

// A refusal the user is told about; nothing was changed.
class EditorRefused : public Error {
public:
    using Error::Error;
};

// The six quantity tables of a record, and what their rows show.
enum class DetailKind { NplDay, NplHour, Absent, Overtime, Shift, RestDay };

// One row of a working-copy table: its columns (upper case) and the
// working copy's row id.
struct EditorRow {
    qint64 rid = 0;
    QMap<QString, db::Value> values;
    db::Value value(const QString& column) const { return values.value(column.toUpper()); }
    Money money(const QString& column) const { return value(column).asMoney(); }
    QString text(const QString& column) const { return value(column).asString().trimmed(); }
};

// An employee of the editor's list.
struct EditorEmployee {
    QString empNo;
    QString name;
    QString payType;     // PAY_TYPE
    QString semiMonthly; // IS_SEMI_MTH
    // "Mthly" or "Semi", or "Newly" hired within the period's pay-group
    // dates, or "Term" when terminated before them.
    QString status;
    Money age;           // years at the editor's period, two decimals
    QString departmentCode;
    QString costCentreCode;
};

// The four panel totals while rows are being edited (the header's stored
// totals change only with a recalculation).
struct EditorPanelTotals {
    Money npl;       // no-pay days, hours and absence (negative)
    Money overtime;
    Money shift;
    Money restDay;
    // Days taken out and put back by edits of the no-pay-day and absence
    // rows since the last load or recalculation.
    Money nplDays;
    Money absentDays;
};

// What the CPF information window shows: the CPF ceiling figures of the
// record as the last computation left them.
struct EditorCpfFigures {
    Money recordAw;          // additional wage of this record
    Money otherRecordsAw;    // additional wages of the employee's other records of the period
    Money paidAwThisMonth;   // additional wages already paid in this month
    Money paidAwBeforeMonth; // additional wages paid in the year before this month
    Money actualCpfWage;     // this month's actual CPF wages
    Money owUpToPeriod12;    // ordinary wages of the year up to period 12, this record's excluded
    Money recordOw;          // ordinary wage of this record
    Money otherRecordsOw;    // ordinary wages of the other records of the period
    Money awUpToMonth;       // additional wages of the year up to this month, this month's excluded
    Money cpfMax;            // the employee's CPF ceiling of the year
};

// A leave-pay row (days and hours behind a "%" or "&" allowance code).
struct EditorLeavePay {
    QString code;
    double day = 0;
    double hour = 0;
    Money dailyRate;
    Money hourlyRate;
    Money dailyAmount;
    Money hourlyAmount;
    Money amount;
    QString type = QStringLiteral("C"); // "C" current month, "L" last month, "P" two months back
};

// The marks of an allowance row in the grids: the code cell on aqua for a
// formula or advance code, on yellow for a prorate code; the "T" cell red
// for a recurring allowance of the employee without start and end month.
struct EditorAllowanceMarks {
    bool formulaOrAdvance = false;
    bool prorate = false;
    bool openRecurring = false;
};

// The status line and the type panels of the loaded employee.
struct EditorRecordPanels {
    QString status;        // hire and termination dates within the pay group's window
    bool statusRed = false;
    QString period;        // "MM/" + run code + " "
    QString otherCycles;   // the cycles of the employee's other records of the period
    QString workDayLabel;  // "Days Worked" or "Hour Worked"
    QString payType;       // "1-SE ", "DR-3 ", ... (empty for other pay types)
    QString payGroup;
    QString frequency;     // "Semi Month" or "Monthly"
    QString fundClass;     // "CLASS1 ", "NONE ", "PR1 ".."PR3 " (empty for other classes)
};

// What loading an employee's existing record tells the user: a message,
// or a question whether to clear the record.
struct EditorLoadStatus {
    QString text;
    bool askClear = false;
    // A new hire of the end-of-month run: the question offers to compute
    // the record at once.
    bool askRecalculate = false;
};

// A row of the allowance code lookup.
struct EditorAllowanceCode {
    QString code;
    QString desc;
    QMap<QString, QString> flags; // IS_TAX, IS_FUND, IS_OT, ... by column
};

// The main window's "Modify ... Record" commands: menu key, run code (empty:
// the session's cycle) and the operation of the audit line written after
// the editor closes.
struct EditorCommand {
    QString menuKey;
    QString runCode;
    QString logOperation;
};
const QList<EditorCommand>& EditorCommands();
// The write right a save of the records of the run code needs: the bonus
// records "EmployeeModifybonus1", the special and claim records
// "EmployeeModifySpecial", the others "EmployeeModifyRecord1". The editor
// asks it of its user itself, whoever opened it.
common::MenuRight EditorWriteRight(const QString& runCode);

// The editor's options for a command from the logon (as the command
// opens the editor): its period, the user's write right of the command, the
// period lock and (for "Modify Pay Record") the main window's view-only
// flag, the user's employee selection and hide-wage conditions. The logon's
// run values are what the recalculation reads.
EditorOptions EditorOptionsOf(const RunLogon& logon, const EditorCommand& command);

// The CPF information window's text: eight lines of a label and a value
// "#,##0.00" fitted to 12 characters.
QString CpfInformationText(const EditorCpfFigures& figures);
// The payment modes as the list shows them (text, code).
QList<std::pair<QString, QString>> PaymentModeList(const common::CustomerProfile& customer);

// The editor's own connection to the company database, so that its working
// copies are its alone; none for a database in memory, which has no second
// connection (the editor then works on the company's).
std::unique_ptr<db::Database> OpenEditorConnection(db::Database& company);

class PayRecordEditor {
public:
    // db: the editor's own connection to the company database (its TEMP
    // tables are the working copies). Raises EditorRefused "Pay period not
    // processed yet !" when the run has no CYCLE row.
    PayRecordEditor(db::Database& db, const PayRunSession& session, const EditorOptions& options, ui::Prompt& prompt);
    ~PayRecordEditor();
    PayRecordEditor(const PayRecordEditor&) = delete;
    PayRecordEditor& operator=(const PayRecordEditor&) = delete;

    // Creates the working-copy TEMP tables on a connection (once per
    // connection; existing ones are kept).
    static void CreateSessionTempTables(db::Database& db);

    const EditorOptions& options() const { return options_; }
    const QString& period() const { return period_; }
    // The national-service make-up pay of the proration button, where the
    // program's edition has its own; none: the pay run's step.
    void setNsMakeUpPayStep(NsMakeUpPayStep step);
    // Where the program's edition shows the editor otherwise.
    struct EditionVariants {
        // IS_MALAYSIA_PAYROLL values with which the CPF information
        // (CPFMAX) button shows.
        QString cpfInformationModes = QStringLiteral("SFT");
        // Told after a record is cleared (none: nothing).
        QString clearedNotice;
    };
    void setEditionVariants(const EditionVariants& variants) { editionVariants_ = variants; }
    const common::CustomerProfile& customer() const { return session_.customer; }

    // ---- employees -----------------------------------------------------
    // The user's employees (EMPSERV), by number; a mid-month run lists the
    // semi-monthly ones only.
    const QList<EditorEmployee>& employees() const { return employees_; }
    void reloadEmployees();
    // Whether the stored P_HTRX has the employee's record of the run.
    bool hasStoredRecord(const QString& empCode);
    // Copies the employee's stored record into the working copy and makes
    // it current (unsaved edits of the previous one are dropped).
    void Load(const QString& empCode);
    // The record buttons: the first/last employee with a record; the
    // next/previous one with a record, or the end of the list.
    bool First();
    bool Last();
    bool Next();
    bool Prev();
    const QString& currentEmployee() const { return empCode_; }
    const EditorEmployee* currentEmployeeRow() const;
    // Another period of the editor (the period box); the current employee
    // is loaded again for it.
    void SwitchPeriod(const QString& period);

    // ---- state ---------------------------------------------------------
    bool isViewOnly() const { return viewOnly_; }
    // The period lock covers the editor's period.
    bool isPeriodLocked() const { return periodLocked_; }
    bool hasUnsavedChanges() const { return dirty_; }
    bool recordCleared() const { return cleared_; }
    bool hasRecord();   // the working copy holds a header

    // ---- the working copy ----------------------------------------------
    std::optional<EditorRow> header();
    db::Value headerValue(const QString& column);
    QList<EditorRow> details(DetailKind kind);
    QList<EditorRow> allowances();
    std::optional<EditorRow> ytdRow();
    EditorPanelTotals panelTotals() const { return panels_; }

    // ---- immediate field rules -----------------------------------------
    // PAYDAY, then BASIC as leaving PAYDAY sets it: days x DAILY_RATE for
    // daily-rated, hours x HOURLY_RATE for hourly-rated staff, to cents.
    void SetPayDay(double payDay);
    // Basic pay is typed for monthly-salaried staff only.
    void SetBasic(Money basic);
    // A quantity of a detail row (FREQUENCY, OTHRS or SHIFT_NO); the panel
    // total moves by the change of the row's shown amount.
    void SetQuantity(DetailKind kind, qint64 rid, double quantity);
    // The amount a detail row shows: -(FREQUENCY x RATE) for the no-pay and
    // absence rows, OTHRS x OTRATE, SHIFT_NO x SHIFT_RATE, FREQUENCY x RATE.
    Money DisplayAmount(DetailKind kind, const EditorRow& row) const;

    // Allowance and deduction rows.
    qint64 AddAllowance(const QString& code, Money amount);
    void SetAllowanceAmount(qint64 rid, Money amount);
    // AMOUNT := RATE x FREQUENCY to cents when either is not 0.
    void SetAllowanceRateFrequency(qint64 rid, Money rate, Money frequency);
    void DeleteAllowance(qint64 rid);
    // An amount that follows rate x frequency is not typed.
    static bool AllowanceAmountReadOnly(const EditorRow& row);
    // DESC of the code in ALLOWNCE of the period's year.
    QString AllowanceDescription(const QString& code);
    // IS_FUND of the code (the grid's "T" column).
    QString AllowanceCpfMark(const QString& code);
    // The code of an existing row: "NIL" on a row numbered 0, an empty code
    // and the year's codes are taken; anything else is refused with
    // "Invalid Allowance code !".
    void SetAllowanceCode(qint64 rid, const QString& code);
    // The year's allowance codes for the lookup, by code.
    QList<EditorAllowanceCode> AllowanceCodeList();
    EditorAllowanceMarks AllowanceMarks(const QString& code);
    // "Delete allowance " + the code: the question before a row goes.
    static QString DeleteAllowanceQuestion(const QString& code);
    // Enter on the amount of a "BONU" code in the wide allowance window: for
    // a monthly-salaried or semi-monthly employee an amount of 1 to 12 is a
    // number of months of the salary rate. True when it was taken so.
    bool ApplyBonusMonths(qint64 rid);
    // Whether Enter on the row opens the leave-pay window: a listed "%" or
    // "&" code with an amount strictly between -31 and 31.
    bool OpensLeavePay(qint64 rid);
    // Whether the leave-pay window hides its rate fields for the code: from
    // the main grid when IS_GROSS_RATEPAY is "2" or less as text, from the
    // wide window when it is exactly "1".
    bool LeavePayHidesRates(const QString& code, bool fromWideWindow);

    // ---- leave pay ("GRP Allowance Entry") ------------------------------
    // Opens the leave-pay row of the allowance row: found, or made with the
    // grid's amount taken as days (or hours for an "HOURLY" formula) while it
    // is between -31 and 31. The row as it now stands.
    EditorLeavePay OpenLeavePay(qint64 allowanceRid);
    // The typed days, hours, rates and indicator; the amounts follow. A
    // changed indicator gives the rates of its month again.
    EditorLeavePay SetLeavePay(const EditorLeavePay& values);
    // The open row's day and hour rates as the pay rules give them for its
    // indicator (the run's own leave rate rules), and the amounts with them.
    EditorLeavePay FillLeavePayRates();
    // Close: by the button the allowance row takes the leave-pay amount;
    // otherwise the days and hours go back to what they were at opening.
    void CloseLeavePay(bool byButton);
    std::optional<EditorLeavePay> leavePay(const QString& code);

    // Payment split: the bank part is what cheque and cash leave of the
    // nett wage.
    void SetChequeAmount(Money amount);
    void SetCashAmount(Money amount);
    // "0".."5" (giro, cheque, cash, cash adjustment, cheque adjustment, TT).
    void SetPaymentMode(const QString& mode);

    // The remark of the record (MVPTRX), written at once.
    void WriteRemark(const QString& text, Money amount);
    QString remark();
    Money remarkAmount();
    // The record's remark row, made empty when there is none (the remark
    // window's opening); nothing on a view-only record.
    void EnsureRemarkRow();
    // The message codes a remark is chosen from (CODE of category "MSG"):
    // code and description.
    QList<std::pair<QString, QString>> MessageCodes();

    // ---- payment window and companion windows ---------------------------
    // Opening the payment page: the record's year-to-date row must be there
    // ("Unable to locate YTDEMPL Record!"). Its payment mode.
    QString OpenPaymentPage();
    QString paymentMode();
    // The cheque number of the record.
    void SetChequeNo(Money number);
    // Leave taken of the record (ANLV_CUR, SICKLV_CUR).
    void SetLeaveTaken(double annual, double sick);
    // PAYPARA1 LINK_LEAVE "T": leave days and no-pay rows come from the
    // leave records and are not typed here.
    bool linkLeave();
    // The CPFMAX tool button: PAYPARA1 IS_MALAYSIA_PAYROLL "S", "F" or "T"
    // on a record that may be changed.
    bool showsCpfInformation();
    // The CPF figures as the last recalculation left them; all zero before
    // the first one.
    EditorCpfFigures cpfFigures() const;

    // The status of the loaded record: an employee stopped in the user's
    // list, or one whose record does not belong in the run (not hired yet,
    // terminated, a monthly employee in the mid-month run) is offered the
    // clearing of it. Nothing for a record that may only be viewed.
    EditorLoadStatus ExistingRecordStatus();
    // The notice for an employee of the list without a record of the run:
    // payment stopped, not hired, terminated, a monthly employee in the
    // mid-month run, or a new hire to compute. Nothing when he has a record
    // or the record may only be viewed.
    EditorLoadStatus NewRecordStatus();
    // The status line and type panels of the current employee.
    EditorRecordPanels RecordPanels();

    // ---- manual CPF -------------------------------------------------------
    // The CPF box (CPFEMPEE, CPFEMPER, SDF, FWL) is open for typing: the
    // employee's CPF is changed by hand (IS_CHG_FUND "T") and the last
    // recalculation computed the CPF itself. The next recalculation keeps
    // what was typed and closes the box again.
    bool cpfBoxOpen() const;
    // The box's columns: the CPF shares, then each levy's header column.
    static QStringList cpfBoxColumns();
    // A levy is not typed in the runs its row excludes (FWL in the bonus
    // and special runs).
    bool cpfBoxFieldOpen(const QString& column) const;
    void SetCpfBoxValue(const QString& column, Money value);

    // ---- calculator -------------------------------------------------------
    // The calculator's value, to cents, into the field of the control last
    // entered ("WWDBGRID7" allowance AMOUNT, "WWDBGRID1".."WWDBGRID6" the
    // detail quantities, "WWDBEDIT2" BASIC) on the row rid of that grid.
    // False when it was dropped: another control, or an employee whose
    // termination code for the run is "T".
    bool ApplyCalculatorValue(const QString& lastEntryControl, qint64 rid, double value);

    // ---- detail grids ---------------------------------------------------
    // The employee's wages are hidden from the user: totals and amounts show
    // "**********".
    bool wagesHidden() const { return wagesHidden_; }
    // A panel total as shown: "0.00", or the mask when wages are hidden.
    QString PanelText(Money total) const;
    // What the rest-day grid shows for a type: RD_DESC of the run's year,
    // else of 2017, else the type itself.
    QString RestDayDescription(const QString& restDayType);
    // Decimals a detail table's rate is shown with: six for the no-pay-day
    // and absence rates when the year's PAYPARA1 CODE6 is "6", for the
    // overtime, no-pay-hour and rest-day rates when CODE5 is "6"; else two.
    int RateDecimals(DetailKind kind);
    // Rows paid at last month's figures are marked in the amount column.
    static bool IsLastMonthRow(DetailKind kind, const EditorRow& row);

    // ---- single steps (F7, F8 and the CPF box's tool buttons) -----------
    // Each runs one step of the computation on the working copy and leaves
    // the rest of the record as the user left it; the totals follow with
    // the next recalculation. False when the step did not apply.
    // F7: the employee's recurring allowances and service points posted,
    // and BASIC the basic pay the salary rules give.
    bool PostRecurringItems();
    // F8: the approved medical claims of the period (nothing when the
    // company does not link claims to the payroll, PAYPARA1 LINK_CLAIM "F").
    bool TransferClaims();
    // "Transfer Medical Claim": the claims, then the loan repayments of the
    // period; nothing for an employee terminated before the run's window.
    bool TransferClaimsAndLoans();
    // "Prorate  Salary and Transfer Allw/Dedu from Update" (month's runs,
    // staff employed in the run's window): recurring allowances prorated,
    // service points, formula amounts, NS make-up pay and back pay; then
    // BASIC and PAYDAY as the salary rules give them (daily and hourly
    // staff are asked first; monthly staff's PAYDAY stays for the
    // days-worked customers; nothing of the pay while wages are hidden).
    // In the special run of the customer who prorates there (PRORATE_SP_RUN)
    // only the recurring items and their amounts.
    bool ProrateAndTransfer();
    // "Encash Annual Leave for resigned Staff": a leaver of the run's window
    // gets his annual leave encashed (PAYPARA1 CODE10 "T", or "Z" for one
    // confirmed by the run's end).
    bool EncashLeaverLeave();
    // The encashment button is there in the month's runs of a company that
    // encashes leavers' leave.
    bool showsEncashment();
    // The proration and claim buttons are not there in the bonus and
    // special runs, but for the customer who prorates in the special run.
    bool showsProration() const;
    // The days-worked customer (KVELU) keeps the days a monthly employee
    // worked in SICKLV_BAL: a double-click on the pay days opens them.
    bool opensDaysWorked();
    // The days worked: kept in SICKLV_BAL; when not 0 they are the pay days
    // and the basic is that share of the month's salary. More than the
    // period's full working days is refused with "Days Worked must not
    // exceed the Full Working Days!" (pay days and basic stay).
    void SetDaysWorked(double days);

    // ---- whole-record actions ------------------------------------------
    // F6: the record computed again by the run's pass table. The lines the
    // computation logged are returned.
    QStringList Recalculate();
    // Empties the working copy; the next Save deletes the stored record.
    void ClearRecord();
    // Drops the edits: the working copy is loaded again.
    void Cancel();
    // Recalculates, checks and writes the record and its audit in one
    // transaction. False with "No Record Save !" told when there is no
    // header to save.
    bool Save();

private:
    struct Snapshot;
    void requireEditable() const;
    common::Actor actor() const;
    void computeViewOnly();
    void copyIn();
    void loadPanels();
    QString fingerprintOf(const QHash<QString, QList<QMap<QString, db::Value>>>& record) const;
    bool sameStoredRecord(const QHash<QString, QList<QMap<QString, db::Value>>>& a,
                          const QHash<QString, QList<QMap<QString, db::Value>>>& b) const;
    // lockHeader: the header row is read FOR UPDATE, before the others.
    QHash<QString, QList<QMap<QString, db::Value>>> readStoredRecord(bool lockHeader = false);
    QHash<QString, QList<QMap<QString, db::Value>>> readWorkingCopy();
    void writeWorkingToStored();
    // storedRids: the row ids of the stored rows, where known; inPlace: the
    // tables whose stored rows keep their row ids (left, or updated where
    // they are).
    QSet<QString> writeWorkingToStored(const QHash<QString, QList<QMap<QString, db::Value>>>& working,
                                       const QHash<QString, QList<QMap<QString, db::Value>>>* stored,
                                       bool storedCurrent = false,
                                       const QHash<QString, QList<qint64>>* storedRids = nullptr,
                                       QSet<QString>* inPlace = nullptr,
                                       std::vector<db::Query*>* unverified = nullptr);
    QHash<QString, QList<QMap<QString, db::Value>>> readStoredRecord(const QHash<QString, QList<QMap<QString, db::Value>>>& known,
                                                                     const QSet<QString>& exact, quint64 since,
                                                                     const std::vector<db::Query*>& extra = {},
                                                                     QHash<QString, QList<qint64>>* rids = nullptr,
                                                                     const QHash<QString, QList<QMap<QString, db::Value>>>* given = nullptr);
    // given: tables whose stored rows are known otherwise, taken so.
    std::optional<QMap<QString, db::Value>> computedHeader(const QHash<QString, QList<QMap<QString, db::Value>>>& working);
    QHash<QString, QList<QMap<QString, db::Value>>> readRecordTables(bool working, bool lockHeader,
                                                                     const std::vector<db::Query*>& extra,
                                                                     const QSet<QString>& skip = {},
                                                                     QHash<QString, QList<qint64>>* rids = nullptr,
                                                                     db::Transaction* commitFirst = nullptr,
                                                                     const QHash<QString, QList<QMap<QString, db::Value>>>* expected = nullptr);
    void replaceWorkingCopy(const QHash<QString, QList<QMap<QString, db::Value>>>& rows,
                            const QHash<QString, QList<QMap<QString, db::Value>>>* working = nullptr);
    // The save's audit: the action row is bound first (on PostgreSQL it
    // goes with the reads after the record's writes), the field rows follow
    // from the two records.
    struct AuditStatements;
    AuditStatements& auditStatements();
    void writeAudit(const QHash<QString, QList<QMap<QString, db::Value>>>& before,
                    const QHash<QString, QList<QMap<QString, db::Value>>>& after);
    void deleteStoredRecord();
    struct RecalculationInput;
    RecalculationInput recalculationInput();
    // emptyTables: tables in which the stored record is known to hold no
    // rows (the computation does not read them).
    void recalculateOnStored(const RecalculationInput& input, const QStringList& emptyTables = {});
    // Of the tables whose stored rows are the working copy's (exact), those
    // where it holds none.
    static QStringList emptyStoredTables(const QHash<QString, QList<QMap<QString, db::Value>>>& working,
                                         const QSet<QString>& exact);
    void headerWritten(const QHash<QString, QList<QMap<QString, db::Value>>>& rows, const QSet<QString>& exact,
                       const QHash<QString, QList<qint64>>& rids);
    void itemsWritten(const QHash<QString, QList<QMap<QString, db::Value>>>& rows, const QSet<QString>& exact,
                      const QSet<QString>& inPlace, const QHash<QString, QList<qint64>>& rids);
    // Likewise the no-pay rows (day, hour and absence), where each working
    // row was written over the stored row of its place.
    void noPayRowsWritten(const QHash<QString, QList<QMap<QString, db::Value>>>& rows, const QSet<QString>& exact,
                          const QSet<QString>& inPlace, const QHash<QString, QList<qint64>>& rids);
    struct ComputedRecord;
    // cpfMaxYears: the years of the employee's stored CPF ceiling rows;
    // none: each row is written over the stored row of its year or added
    // by one statement (PostgreSQL).
    void writeComputedBeside(const ComputedRecord& computed, const QSet<QString>* cpfMaxYears);
    std::unique_ptr<ComputedRecord> computed_;
    void ensureRecalculation();
    EditorStepResult runStep(EditorStep step, const QString& itemCode = QString());
    // Steps whose writes outside the record (claims and loans marked paid,
    // leave encashed) the save repeats, since the step's own transaction
    // was undone.
    QList<EditorStep> sideSteps_;
    void setHeaderValue(const QString& column, const db::Value& value);
    void setSplit(Money cheque, Money cash);
    QString payTypeLetter() const;
    bool moveTo(int from, int step, bool stopAtEnd);
    // The record's tables this company has, each with its working copy.
    bool hasCopy(const QString& table) const { return copies_.contains(table); }

    db::Database& db_;
    QStringList copies_;
    // The record's tables this company has, in the order of the save, each
    // with its working copy's name.
    std::vector<std::pair<QString, QString>> recordTables_;
    bool hasRetroRows_ = false;   // the company keeps retro-pay rows (P_HTRX_RETRO)
    // Allowance descriptions of the session, by code, of the year they
    // were read for.
    QHash<QString, QString> descriptions_;
    QString descriptionsYear_;
    std::unique_ptr<AuditStatements> audit_;
    std::unique_ptr<EditorStatements> statements_;
    PayRunSession session_;
    EditorOptions options_;
    NsMakeUpPayStep nsMakeUpPay_;
    EditionVariants editionVariants_;
    ui::Prompt& prompt_;
    QString period_;
    QString empCode_;
    QList<EditorEmployee> employees_;
    // The list's place of each employee number, case folded (the last of
    // numbers that differ only in case), so that a load does not walk the
    // list.
    QHash<QString, int> employeeIndex_;
    int listIndex_ = -1;
    bool viewOnly_ = false;
    bool periodLocked_ = false;
    QString lockPeriod_;   // the period periodLocked_ was read for
    bool dirty_ = false;
    bool cleared_ = false;
    bool splitEdited_ = false;   // cheque, cash or the payment mode changed since the load
    bool wagesHidden_ = false;
    bool changeFund_ = false;      // EMPLOYEE.IS_CHG_FUND "T"
    bool auditCpfBox_ = false;     // the save audits the typed CPF figures
    // The leave-pay row open in its window: code and days/hours at opening.
    QString leavePayCode_;
    double leavePayDay_ = 0;
    double leavePayHour_ = 0;
    QString paypara1Text(const char* column);
    void computeWagesHidden();
    // What the computation knew of the employee when it last ran for this
    // record: the CPF figures and the salary rate the allowance rules use.
    struct ComputedContext {
        EditorCpfFigures cpf;
        Money monthSalary;
        bool monthlyOrSemiMonthly = false;
        bool cpfComputed = false;  // the computation wrote the CPF it computed
        QString terminationCode;   // N, M, T, NT, NA or C for the run window
        QDate runStart, runMid;
        bool paymentStopped = false;
        // Hired in the run's window with a first salary effective after it:
        // paid later by the back-pay run.
        bool backPayStaff = false;
        Money fullWorkDays;   // the period's two halves' working days
    };
    void captureContext();
    const ComputedContext& computedContext();
    std::optional<ComputedContext> context_;
    // PAYPARA1 CODE5 and CODE6 of the year they were read for.
    QString rateCodesYear_, code5_, code6_;
    // The stored record as it was read at the load (or written by the last
    // save), to tell at the save whether anybody changed it since.
    QHash<QString, QList<QMap<QString, db::Value>>> loadedRecord_;
    // The row ids of its rows, for the tables where they are known.
    QHash<QString, QList<qint64>> loadedRids_;
    // What tells the save, without reading the stored record again, that
    // it is still as loadedRecord_ holds it: the other connections' commits
    // as the transaction that read it saw them (SQLite) or the versions of
    // the stored rows read just before them (PostgreSQL), and this
    // connection's last change of the record's tables, which only the
    // editor's own undone computations move on past it.
    struct StoredMark {
        std::optional<qint64> othersCommits;
        std::optional<QString> versions;
        quint64 ownChanges = 0;
    };
    std::optional<StoredMark> storedMark_;
    quint64 ownRecordChanges();
    // Inside the save's transaction, before its writes.
    bool storedAsLoaded(const std::optional<qint64>& othersCommits, const std::optional<QString>& versions);
    // PostgreSQL: each stored row of the record by table, its row id and
    // the transaction that last wrote it (xmin); any write of a row by
    // another transaction gives it another. Bound to the current record.
    db::Query& storedVersions();
    static QString versionsRead(db::Query& versions);
    // PostgreSQL: a statement that fails unless the stored rows' versions
    // are still those of storedMark_, bound to the current record; it goes after the header's lock in the save's
    // one exchange, whose writes it stops when it fails.
    db::Query& storedUnchangedCheck();
    std::unique_ptr<db::Query> unchangedCheck_;
    // The save in its transaction; assumeLoaded: the stored record is taken
    // as loaded, on the word of storedUnchangedCheck(); reuse: the record
    // is the last recalculation's, not computed again.
    bool saveRecord(bool assumeLoaded, bool reuse);
    std::unique_ptr<db::Query> versions_;
    std::unique_ptr<db::Query> lockHeader_;
    EditorPanelTotals panels_;
    std::unique_ptr<ProgramPayRunSteps> steps_;
    std::unique_ptr<PayRecordRecalculation> recalc_;
};

} // namespace velto::payrun
