#pragma once
// The leave entitlement engine: turns the leave-year set-up (LEAVESET), the
// service bands (ALLOCATE, ALLOCATE_OLD) and an employee's hire, scheme
// change and termination dates into a yearly entitlement per employee and
// leave code (EMPENT) and a twelve-month ledger (EMP_LVTX).
//
// One engine works on one employee and one leave code at a time; the values
// of that work live in `state` (public, so that the screen, the runs and the
// tests can read and set them the way the routines below expect). Settings
// are read once when the engine is made. The child-care object and the band
// lookup belong to the engine, never to the program.
//
// The routines are defined in several files, each named in the comment of
// its group. Money holds day amounts (four decimals); "x 10000" values that
// are not days (month serials, months, years) are plain qint64.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "common/sql/run_step.h"
#include "common/sql/sql_filter.h"
#include "employee/employee_save_steps.h"
#include "leave/leave_adjustments.h"
#include "leave/leave_context.h"
#include "leave/leave_lookups.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
class InsertedRid;
class Query;
}
namespace velto::common {
class LeaveLedgerReader;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::leave {

class AllocationLookup;   // leave_allocation_lookup.h
class ChildCareObject;    // leave_child_care.h
class EntitlementBlockRows;   // leave_entitlement_rows.h

// ---- settings ---------------------------------------------------------------

// The CUSTOM values leave entitlement reads, once, when the engine is made
// (LEAVE/LVMTATRX is read again after a write to CUSTOM through the
// engine's connection instead: see IsLeaveMatrixMode).
struct EntitlementSettings {
    QString lvAllocation;          // LEAVE/LVALLOCATION; "BRAXOLT": two band tables
    bool processCancel = false;    // LEAVE/PROCESS_CANCEL "YES": "Z" day rows count negative
    bool sickLvEnt = false;        // LEAVE/SICKLVENT "YES"
    bool ignoreNationality = false; // LEAVE/IGNORE_NATIONALITY "YES"
    QStringList prorateCodes;      // LEAVE/PRORATE codes (unquoted); empty: NPL and ABSENT
    bool prorateEnt = false;       // LEAVE/PRORATE_ENT "YES": no-pay days shorten service
    Money echildLvDays;            // LEAVE/ECHILDLV_DAY
    Money childLvDays;             // LEAVE/CHILDLVE
    QString childLvMtd;            // LEAVE/CHILDLV_MTD
    bool schemeGroupMode = false;  // LEAVE/ENTITLEMENT "ANNIVERSARY"
    bool serviceFromHire = true;   // SERVICE_MTD/SERVICE_MTD not "EFFDATE"

    bool twoBandTables() const { return lvAllocation == QLatin1String("BRAXOLT"); }
    // The no-pay codes of proration, never empty.
    QStringList noPayCodes() const;

    static EntitlementSettings read(db::Database& db);
};

// ---- run options --------------------------------------------------------------

// What a caller sets before a run; a fresh engine has everything off, 0 or
// empty. They keep their values for the engine's lifetime.
struct EntitlementRunOptions {
    // The current period "YYYYMM" (the login period unless a caller sets
    // another).
    QString period;
    // Appended to the user's standard employee selection; empNo narrows the
    // run to one employee.
    common::SqlFilter employeeFilter;
    QString empNo;
    // The code range of the processing runs, first to last, both included.
    QString firstCode, lastCode;

    // Recalculation and cut-off adjustment.
    bool utilityMode = false;
    bool adjustmentMode = false;
    bool cutOffFlag = false;       // the changed lieu row was a cut-off adjustment
    Money adjustmentAmount;        // -9999 days asks for the row's deletion
    QDate adjustmentDate;
    QString adjustmentReason;
    QDate expiryDate;
    Money sickOverride, hospitalOverride, otherOverride;
    bool recomputeAnnual = false;
    bool refreshLieu = false;
    bool processOtherCodes = false;
    // 98: cut-off from last year's B/F; 99: from this year's B/F; 99999: a
    // missing termination date counts as today; other: the normal run.
    int tag = 0;

    // Year-end carry-forward and leave-year initialisation (the new-year
    // form's choices). carryMethod is the position in the method list 0..8.
    int carryMethod = 0;
    bool roundCarry = true;        // "Round " (true) or "Not Round"
    QString maximumCarry;          // at most 6 characters
    bool carryExcludesAdjustment = false;
    bool convertForfeitToLieu = false;
    QString lieuCode;              // at most 8 characters
    int graceMonths = 0;
    QString newYear;               // "YYYY"
    bool initializeEntitlement = false;

    // The what-if date of the check dialog: replaces the termination date.
    bool asAtOn = false;
    QDate asAtDate;

    static constexpr qint64 DeleteLieuRowRaw = -99990000;
};

// ---- rows -----------------------------------------------------------------------

// The employee columns leave entitlement reads (the employee query's row).
struct EntitlementEmployee {
    QString empNo, empName, payGroup;
    QString leaveScheme, oldLeaveScheme;
    QDate changeDate;
    QString sex, maritalStatus;
    double dayWorkPerWeek = 0;
    QString categoryCode, jobGradeCode, benefitScheme;
    QString departmentCode, divisionCode, locationCode;
    QString fundLevy, citizenCode, nationalCode;
    QDate hiredDate;           // ORIGINAL_HIRED_DATE when that switch is on
    QDate originalHiredDate;
    QDate confirmOnDate, dob, terminationDate, lastPaymentDate;

    // The value of a key column ("LEAVE_SCHEME", "CATEGORY_CODE",
    // "JOB_GRADE_CODE", "OLD_LVSCHEME"); empty for others.
    QString column(const QString& name) const;
};

// One leave-year row: LEAVESET, or the user's LEAVESET_FIN anniversary row.
struct EntitlementYearRow {
    QString period;            // the leave-year text
    QDate startDate, endDate;
    QString methodCA;          // METHOD_C_A
    int cutOffDate = 0;        // CUT_OFF_DATE
    QString leaveEntitlement;  // LEAVE_ENTITLEMENT
    QString prorateMethod;     // PRORATE_METHOD
    QString currentMethod;     // CURRENT_METHOD
    QString category;          // CATEGORY
    QString alternate;
    QString scheme;
    QString leaveAdjustment;   // "T": lieu days month by month
    std::optional<int> paternityWeeks;
    QDate paternityEffectiveDate;
};

// A leave code (CODE category "LEA") as leave entitlement reads it.
struct EntitlementCodeRow {
    QString code, desc, category;
    std::optional<Money> day;  // empty: no entitlement of its own
    QString fil, n1Claim, n2Claim, leaveInd, isEntitled, varBudget, method, mapCode;
    Money maxBf;
};

// The EMPENT row being worked on.
struct EntitlementRow {
    qint64 rid = 0;            // 0: not stored yet, or its insert's RID still on its way (insertedRid)
    QString empCode, finPeriod, leaveCode;
    Money full, bf, current, aentitle, avail, npl, forfeit;
    bool overwritten() const { return aentitle == Money::fromUnits(999); }

    // Set by StoreEntitlementRow when it inserted the row inside a
    // transaction (insertedIn: its serial; writtenAsOf: EMPENT's last write
    // through the connection after the row's own): while nothing else wrote
    // EMPENT through the connection in that transaction, the row stands and
    // a store of it needs no answer.
    std::shared_ptr<db::InsertedRid> insertedRid;
    quint64 insertedIn = 0, writtenAsOf = 0;

    // Inside a run's block a new row's insert is held by the connection
    // (heldKey), so that its later store goes as the one insert; once
    // sent, the row was inserted without telling its RID (unnumbered): it
    // is the newest row of its key, written in transaction insertedIn.
    QString heldKey;
    bool unnumbered = false;
};

// One EMP_LVTX month row.
struct LedgerRow {
    QString month;             // "01".."12"
    Money entitleDay, txTotal, txBf, txEntitle, txTake, txBalance;
    Money txAdju, txEntitle1;
    QString desc;              // "MMM/YYYY"
    QDate startDate, endDate;
};

// One service band of ALLOCATE or ALLOCATE_OLD.
struct BandRow {
    QString code;
    qint64 id = 0;
    double from = 0, to = 0;   // years; TO 0 is open-ended where a rule says so
    double entitlement = 0;    // ENTILEMENT
    double bf = 0;
    Money curYrBf;
    QString leaveCode;
};

// The band rows a lookup opened, positioned on the first row of the key
// (pos -1: the key has no row).
struct BandSet {
    QString table = QStringLiteral("ALLOCATE");
    std::vector<BandRow> rows;
    int pos = -1;
    bool found() const { return pos >= 0; }
};

// The dates of a ledger row.
struct LedgerRowDates {
    QDate start, end;
};

// ---- working state ----------------------------------------------------------------

struct EntitlementState {
    // What is being worked on.
    QString period;            // "YYYYMM"
    EntitlementEmployee employee;
    QString leaveCode;
    std::optional<EntitlementCodeRow> code;   // the leave code's CODE row, when it has one

    // The leave year (leave_entitlement_year.cpp).
    EntitlementYearRow yearRow;      // the row in effect (LEAVESET or the user's anniversary row)
    bool yearFromAnniversaryRow = false;
    QString leaveYear;
    int startYear = 0, startMonth = 0, endYear = 0, endMonth = 0;
    int startSerial = 0, endSerial = 0;
    QString schemeGroup;
    bool fixedRange = false;   // the carry-forward set the next year's range

    // Entitlement start (leave_entitlement_service.cpp).
    QDate entStartDate;
    int entStartYear = 0, entStartMonth = 0, entStartDay = 0, entStartSerial = 0;
    int daysInStartMonth = 0;
    QString startDateColumn = QStringLiteral("HIRED_DATE");   // the screen's date field
    QString startDateLabel = QStringLiteral("Hired Date");
    bool fixedStartOn = false; // set by the scheme-change routines
    QDate fixedStartDate;

    // Termination.
    QDate terminationInEffect; // invalid: none counts
    int termYear = 0, termMonth = 0, termDay = 0, termSerial = 0, daysInTermMonth = 0;
    bool asAtOn = false;       // the check dialog's date replaces the termination date
    QDate asAtDate;

    // Set-up of the year in effect.
    QString accrualMethod;     // CURRENT_METHOD
    QString sickAllocationMode; // METHOD_C_A
    QString lieuAdjustment;    // LEAVE_ADJUSTMENT
    std::optional<int> paternityWeeks;
    QDate paternityDate;
    QString keyColumn = QStringLiteral("JOB_GRADE_CODE");
    QString keyLabel = QStringLiteral("Job Grade");
    QString bandKey;

    // Service (leave_entitlement_service.cpp, leave_entitlement_scheme.cpp).
    double serviceMonths = 0;  // whole service, months
    double leaveYearMonths = 0; // months of the leave year served
    qint64 leaveYearMonthCount = 0; // x 10000, month methods; 0 when not computed
    qint64 serviceYears = 0;   // x 10000, of the band lookup in progress
    double shareYears = 0;     // share of the year of the piece in progress
    qint64 changeSerial = 0;   // x 10000, the scheme-change serial of the test in progress
    qint64 hireSerial = 0;     // x 10000

    // Band entitlements around a scheme change (entcalc's computation).
    QString allocationKeyColumn;
    double bandServiceYears = 0;
    Money bandEntitlementBefore, bandEntitlementAfter;

    // Sums (leave_entitlement_taken.cpp): index 1..12, [0] unused.
    std::array<Money, 13> takenByMonth{};
    std::array<int, 12> lieuKey{};      // month serial of ledger month k
    std::array<Money, 12> lieuValue{};  // lieu days earned up to that month

    // Monthly slots of the spread (index 1..12; 0 only cleared).
    std::array<Money, 13> monthSlots{};

    // The EMPENT row and the ledger row being written.
    EntitlementRow entRow;
    LedgerRow ledgerRow;
    QString ledgerMonth;       // "01".."12" of the row in progress
    QDate nextLedgerStart;     // FillLedgerRowDates' next start

    // The month loop of the ledger (leave_entitlement_ledger.cpp).
    Money monthAmount, monthlyShare, remainder, accruedTotal, runningIncrement;
    int stepStartMonth = 0;
    bool firstAccrual = true;
    int monthIndex = 0;
    int monthSerial = 0;

    // Flags.
    bool newRow = false;       // the EMPENT row was created by this load
    bool interactive = false;  // the screen is shown
    bool codeFromList = false;
    bool hospitalIncludesSick = false;
    bool childCareBlocked = false;
    int childCareStatus = 0;
    bool partialFirstMonth = false;   // the ledger's partial first month (statutory sick/hospital rules)
    QString isEntitled = QStringLiteral("F");   // the code's ISENTITLED while it is worked on
    int yearOfPeriod = 0;             // year of the period (+1 in the new-year initialisation)

    // Year-end carry-forward (leave_year_end.cpp, leave_earned.cpp).
    Money carryRemainder;             // the current-year remainder of the carry
    Money carryForfeit;
    std::array<Money, 13> carryReportMonths{};   // JAN..DEC figures of the report row, 1..12
};

// ---- the engine -----------------------------------------------------------------------

class LeaveEntitlementEngine : public LeaveEntitlementHook,
                               public employee::LeaveEntitlementService,
                               public common::LeaveLedger {
public:
    // The context's database, user, period, customer words and LEAVE
    // settings are used as given; prompt and progress outlive the engine.
    LeaveEntitlementEngine(const LeaveContext& ctx, ui::Prompt& prompt, ui::Progress& progress);
    ~LeaveEntitlementEngine() override;
    LeaveEntitlementEngine(const LeaveEntitlementEngine&) = delete;
    LeaveEntitlementEngine& operator=(const LeaveEntitlementEngine&) = delete;

    EntitlementState state;
    EntitlementRunOptions options;

    const LeaveContext& context() const { return ctx_; }
    const EntitlementSettings& settings() const { return settings_; }
    const common::CustomerProfile& customer() const { return ctx_.customer; }
    // The customer's leave rules, asked once for the engine's run.
    const Variants& variants() const { return variants_; }
    db::Database& database() const;
    ui::Prompt& prompt() const { return prompt_; }
    ui::Progress& progress() const { return progress_; }

    // The employees of the run, in EMP_NO order, and the one in hand.
    std::vector<EntitlementEmployee> employees;
    // Fills employees from a selection of EMPLOYEE rows (the caller's SQL
    // with its order; leave_entitlement_engine.cpp).
    void LoadEmployees(const common::SqlFilter& selection);
    // Failures of the last batch run, one entry per employee (entbatch's runs).
    common::RunLogList runLog;
    // Loads the employee and makes them current; false when the user may not
    // see them (leave_entitlement_engine.cpp).
    bool SetCurrentEmployee(const QString& empNo);
    // The leave code and its CODE row (leave_entitlement_engine.cpp).
    void SetLeaveCode(const QString& code);
    std::optional<EntitlementCodeRow> FindLeaveCode(const QString& code);
    // The leave codes (CODE category "LEA") in CODE order, as RunLeaveCodes
    // reads them, from the rows FindLeaveCode holds.
    QStringList LeaveCodesInOrder();

    // The band lookup and the child-care object of this engine.
    AllocationLookup& bands();
    ChildCareObject& childCare();   // made on first use (leave_child_care.cpp)

    // ---- leave tables, codes and settings (leave_entitlement_engine.cpp) ----
    Money RoundByCurrentMethod(Money amount) const;
    // START_DATE and END_DATE of the ledger row of state.ledgerMonth.
    LedgerRowDates FillLedgerRowDates(QDate firstDayOfMonth);
    bool TerminationInLeaveYear();
    bool IsHiredAndTerminatedInLeaveYear() const;
    bool Hire_year() const;
    bool IsLeaveMatrixMode(const QString& kind);
    int CutOffCode() const;
    // Copies the working state the child-care object needs
    // (leave_child_care.cpp).
    void PassStateToChildCare(Money value);
    // Leave-matrix mode: writes the current employee's child-care matrix
    // entitlements of the year (children's ages at 1 January of it); the
    // period "YYYYMM" picks each code's leave year (leave_child_care_engine.cpp).
    void ProcessChildCareMatrix(int year, int month, const QString& period);
    // The family-care leave figure of a code under CUSTOMID6 "FCL"; other
    // installations and codes keep the amount (leave_child_care_engine.cpp).
    Money FclSchemeDays(const QString& leaveCode, Money amount);

    // ---- leave-year resolution (leave_entitlement_year.cpp) ----
    bool LoadLeaveYearSetup(bool schemeGroupMarker);
    void SetLeaveYearRange();
    bool IsAnniversaryLeaveYear();
    bool IsSplitProrateMethod() const;
    QDate TerminationDateInEffect();
    qint64 LastAnniversaryInYear(QChar kind, bool flag) const;
    bool IsAnniversaryGroup(const QString& schemeGroup) const;
    qint64 AnniversaryServiceMonths();

    // ---- band lookup helpers (leave_entitlement_bands.cpp) ----
    QString AllocationKeyColumn() const;
    bool IsSickAllocationMode() const;
    QString BandKeyValue(const QString& keyValue, QDate entitlementStart) const;

    // ---- taken, lieu and brought-forward sums (leave_entitlement_taken.cpp) ----
    QDate CountingStartDate(bool applyCutOff, bool schemeChangeMode);
    Money HoursAsDays(const QString& leaveCode, double hours);
    void TakenByMonth(const QString& leaveCode);
    void TakenByMonthWithLimit(bool limitMode, const QString& leaveCode, Money limit);
    static bool IsApprovedLieuRow(const QString& approval);
    void LoadLieuAdjustmentTable(const QString& empNo, const QString& leaveCode, QDate expiry);
    Money LieuEarnedInLeaveYear(const QString& expireFlag, const QString& leaveCode, QDate expiry);
    void PostBroughtForwardAsLieu(const QString& empNo, qint64 applyId, QDate date);

    // ---- service across scheme changes (leave_entitlement_scheme.cpp) ----
    Money EntitlementAcrossSchemeChange(const QString& mode);
    static double ServiceYearsBetween(qint64 fromSerial, qint64 toSerial);
    QDate SchemeStartDate() const;

    // ---- the entitlement screen's engine side (entscreen's files) ----
    void LoadEntitlementRow();
    void RecalculateCurrent();
    void OpenEmployeeQuery();
    void InitialFullEntitlement();
    Money ProrateByWorkDays(Money amount);
    QString ShowServiceLength();       // the service label's text
    void ShowLedgerMonth();
    void CopyLedger(QChar mode);       // 'M' into the work copy, 'U' back
    void AuditEntitlementFields(const EntitlementRow& before, const EntitlementRow& after, bool deleting);
    bool IsGenderAllowed(const QString& leaveCode);

    // ---- per-code entitlement update (leave_entitlement_ledger.cpp) ----
    void UpdateMonthlyLedger();
    // The insert of count new months (1..12) of one code, prepared once.
    db::Query& LedgerInsertOfMonths(int count);
    QString DescribeLedgerMonth(const QString& format) const;
    bool IsCoreLeaveCode() const;

    // ---- monthly ledger rules (leave_entitlement_ledger_rules.cpp) ----
    void WriteMonthRow(Money amount);
    void WriteMonthTotals(Money amount);
    void WriteMonthTotalsAdjusted(Money amount);
    void WriteMonthTotalsByAdjustment(Money amount);
    void StoreFullEntitlement();
    double LedgerMonthsOfService(const QString& roundSwitch, double months) const;
    Money TakenInLedgerMonth();
    Money LieuEarnedToMonthEnd();
    bool IsFullEntitlementUpfront();
    bool IsPermanentResidentLevy() const;
    bool IsChildCareThreeDayCase() const;
    void AccrueMonth();
    void MenstrualLeaveMonth();
    void ChildCareLeaveMonth();
    void ChildCareSixDayMonth();
    void StatutorySickMonth();
    void StatutoryHospitalMonth();
    void SpecialSickMonth();

    // ---- service months and proration counts (leave_entitlement_service.cpp) ----
    QDate GetEntitlementStartDate();
    QDate AsOfDate(const QString& switchText);
    QDate CutOffStartDate(const QString& column) const;
    int ChangeStartSerial();
    void Get_ServiceMth(const QString& mode);

    // ---- entitlement by method (leave_entitlement_compute.cpp) ----
    double EntitlementByMethod(const QString& mode);
    bool SchemeChangedInLeaveYear();
    int CountBandsAcrossChange();
    void PrepareBandEntitlements();
    double ComputeEntitlement();

    // ---- leave history periods (leave_entitlement_history.cpp) ----
    Money EntitlementFromLeaveHistory(const QString& empNo, const QString& oldScheme, const QString& newScheme,
                                      QDate changeDate);

    // ---- batch runs (leave_entitlement_runs.cpp) ----
    void InitializeAnniversaryPeriod();
    void RecalculateEmployee(bool allStatutory);
    void DeleteCodeEntitlement();
    void RecalculateEntitlements();
    void RecalculateCodeEntitlement();
    void UpdateLieuAvailable(const EntitlementEmployee& employee);
    void RefreshTakenLedger(const QString& leaveYear);
    void ProcessEntitlementCodes();

    // ---- year end and leave-year initialisation (leave_year_end.cpp) ----
    void WriteNewJoinerAdjustment(const QString& empNo, const QString& leaveCode, const QString& remark,
                                  Money amount, QDate date);
    void ConvertForfeitToLieu(const QString& lieuCode, const QString& empNo, int graceMonths, Money forfeit,
                              const QString& remark);
    Money LieuBalanceInPeriod(const QString& empNo, const QString& leaveCode, QDate endDate, QDate startDate);
    void CarryForwardToNextYear();
    void CarryForwardEmployee(const QString& empNo);
    void CarryForwardLeaveCode();
    Money CarryForwardBand();
    void AddCarryReportRow(Money carry, Money balance, Money forfeit, Money taken, Money previousTotal,
                           Money adjustment, Money npl, Money newJoinerExcess);
    void InitializeLeaveYear();
    void AddLeaveYearRows();

    // ---- earned leave (leave_earned.cpp) ----
    Money CarryForwardEarnedLeave(const QString& closingYear);
    void LoadEarnedLeaveRemainders(const QString& closingYear);

    // ---- service length, cut-off rules and band values (leave_entitlement_bands.cpp) ----
    qint64 MonthSerialForDate(QChar kind, QDate date) const;
    double ServiceLengthInYears(QDate endDate, QDate startDate) const;
    QDate ApplyHireCutOff(QDate date);
    qint64 NewSchemeMonthsInLeaveYear();
    bool cHire_Term_same_year() const;
    Money NplDaysInPeriod(QDate endDate, QDate startDate);
    Money BandEntitlement(const QString& keyColumn, double serviceYears);
    Money BandEntitlementAtService(const QString& leaveCode, QChar kind);
    static int ChildCareDaysByServiceMonth(int monthIndex, int table);
    double MonthlyEntitlementSpread(const QString& mode);

    // ---- what other subsystems call ----
    // LeaveEntitlementHook (leave_entitlement_runs.cpp).
    bool listsEmployee(const QString& empNo) override;
    void recalculateCode(const QString& empNo, const QString& leaveCode, const QString& period) override;
    // employee::LeaveEntitlementService (leave_entitlement_runs.cpp).
    void recalculateEmployee(const QString& period, const QString& empNo, const QString& groupingField,
                             bool allStatutory) override;
    // The same for many employees (the leave utilities' recalculation of
    // all entitlements): a block of employees at a time, their rows read
    // in one statement a table and the block committed at once; when one of
    // a block fails, the block is rolled back and its employees done again
    // one transaction each, the failures going to runLog. Their figures
    // are those recalculateEmployee gives each in turn.
    void recalculateEmployees(const QString& period, const QStringList& empNos, const QString& groupingField,
                              bool allStatutory);
    // The rows of the block in hand, or nullptr outside a block.
    EntitlementBlockRows* blockRows();
    // common::LeaveLedger: plain reads of EMP_LVTX and EMPENT, through the
    // ledger reader the printed figures use (leave_entitlement_engine.cpp).
    std::optional<MonthRow> month(const QString& leaveYear, const QString& empNo, const QString& leaveCode,
                                  const QString& month) override;
    std::optional<MonthRow> monthBefore(const QString& leaveYear, const QString& empNo, const QString& leaveCode,
                                        const QString& month) override;
    std::optional<Money> entitlement(const QString& empNo, const QString& leaveYear, const QString& leaveCode,
                                     const QString& column) override;

private:
    common::LeaveLedgerReader& ledger();

    LeaveContext ctx_;
    Variants variants_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    EntitlementSettings settings_;
    std::unique_ptr<AllocationLookup> bands_;
    std::shared_ptr<ChildCareObject> childCare_;
    std::unique_ptr<common::LeaveLedgerReader> ledger_;   // made at the first read

    // The leave codes (CODE category "LEA"), read in one statement when
    // first asked for: a run asks for the same few codes several times an
    // employee. Read again after a write to CODE through this connection.
    struct LeaveCodes {
        bool read = false;
        quint64 asOf = 0;   // Database::lastChangeOf("CODE") when read
        QHash<QString, EntitlementCodeRow> byCode;   // by CODE as stored
        QStringList inCodeOrder;   // every row's CODE, as ORDER BY CODE gives them
    };
    LeaveCodes leaveCodes_;
    const LeaveCodes& leaveCodes();

    // The approved lieu rows of one employee and code from one date on,
    // read once for the twelve ledger months inside one transaction while
    // the connection writes no EMPLIEU row.
    struct LieuRows {
        QString empNo, leaveCode;
        QDate from;
        quint64 transaction = 0, asOf = 0;
        bool read = false;
        std::vector<std::pair<QDate, Money>> rows;   // LEAVE_DATE, LVDAY + LVHOUR
    };
    LieuRows lieuRows_;

    // The LEAVESET rows in force on one date, in the order the year's
    // resolution walks them: the same date is resolved several times an
    // employee. Read again after a write to LEAVESET through this connection.
    struct YearRows {
        bool read = false;
        QDate date;
        quint64 asOf = 0;   // Database::lastChangeOf("LEAVESET") when read
        std::vector<EntitlementYearRow> rows;
    };
    YearRows yearRows_;

    // LEAVE/LVMTATRX as last read, and CUSTOM's last change then.
    struct MatrixSetting {
        bool read = false;
        quint64 asOf = 0;
        bool on = false;
    };
    MatrixSetting matrixSetting_;

    // The rows of the block recalculateEmployees works on.
    std::unique_ptr<EntitlementBlockRows> block_;
    std::array<std::unique_ptr<db::Query>, 13> ledgerInserts_;
    // One employee as recalculateEmployee does it, in the transaction open.
    void recalculateInTransaction(const QString& period, const QString& empNo, const QString& groupingField,
                                  bool allStatutory);
};

// An employee row of a selection as leave entitlement reads it (columns
// the selection lacks read blank); with originalHireDate the hire date is
// ORIGINAL_HIRED_DATE when the row has it.
EntitlementEmployee EntitlementEmployeeOf(const db::Query& row, bool originalHireDate);
// The EMPLOYEE columns of EntitlementEmployee, for a SELECT list.
const QString& EntitlementEmployeeColumns();

// Rounds a day amount by the fraction of a day under a method letter; korea
// truncates to one decimal first (CUSTOMID1 "KOREA").
Money RoundLeaveEntitlement(const QString& letter, Money amount, bool korea = false);

} // namespace velto::leave
