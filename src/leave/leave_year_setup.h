#pragma once
// The leave-year set-up: the rows of LEAVESET (one per leave year and, in
// anniversary mode, per scheme group) with the methods the entitlement
// engine reads, and the public holidays of a leave year (PUBLIC).
//
// Two callers save a leave year: the "Leave Administration" window (menu
// mode), which then offers to recompute the annual-leave entitlements, and
// the new-year roll-over (new-year mode), which saves the coming year's row
// and runs the entitlement engine's leave-year initialisation with its own
// carry-forward choices. Both go through LeaveYearSetupService::save; the
// window is only one way of filling a LeaveYearSetup.

#include "common/sql/sql_filter.h"
#include "leave/leave_context.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Record;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::leave {

struct EntitlementRunOptions;   // leave_entitlement_engine.h

// ---- values -----------------------------------------------------------------

// One LEAVESET row as the set-up window edits it. The optional columns are
// empty when the company's table lacks them (older databases); they are
// then neither read nor written. `scheme` is written only in anniversary
// mode.
struct LeaveYearSetup {
    QString period;               // PERIOD, the leave-year code ("2027")
    QDate startDate;
    QDate endDate;                // always EndDateOfLeaveYear(startDate)
    QString scheme;               // SCHEME
    QString methodCA;             // METHOD_C_A "Y", "N", "H"
    int cutOffDate = 0;           // CUT_OFF_DATE, see IsValidCutOffDay
    QString leaveEntitlement;     // LEAVE_ENTITLEMENT "A", "C", "M", "P"
    QString prorateMethod;        // PRORATE_METHOD
    QString currentMethod;        // CURRENT_METHOD
    QString category;             // CATEGORY "C", "J", "L"
    QString alternate;            // ALTERNATE "Y", "N"
    int initCf = 0;               // INIT_CF 0..6
    int initAdju = 0;             // INIT_ADJU 1 checked
    int initDay = 0;              // INIT_DAY
    int initRound = 0;            // INIT_ROUND 0 round, 1 not
    QString paternityExpiryDate;  // PATERNITY_EXPIRY_DATE "G", "I"
    std::optional<QString> leaveAdjustment;       // LEAVE_ADJUSTMENT "T", "F"
    std::optional<int> paternityWeeks;            // PATERNITY_WEEKS 2, 4
    std::optional<QDate> paternityEffectiveDate;  // PATERNITY_EFFECTIVE_DATE (may hold a null date)

    bool anniversaryMethod() const;   // PRORATE_METHOD "A", "B" or "Z"
    bool operator==(const LeaveYearSetup&) const = default;
};

// The key of a stored LEAVESET row.
struct LeaveYearKey {
    QString period;
    QString scheme;
    bool operator==(const LeaveYearKey&) const = default;
};

// One PUBLIC row.
struct PublicHoliday {
    QString finPeriod;   // FINPERIOD: the leave year's PERIOD
    QDate date;
    QString desc;        // DESC
    QString state;       // STATE: region code, blank or "STD" for every region
    bool operator==(const PublicHoliday&) const = default;
};

// A region code (CODE category "PRV").
struct HolidayRegion {
    QString code;
    QString desc;
};

// ---- rules --------------------------------------------------------------------

// The end of the twelfth month of a leave year starting on the date: the
// month end of the first of the start month + 338 days (1 Jan -> 31 Dec,
// 1 Mar 2023 -> 29 Feb 2024, 15 Apr 2024 -> 31 Mar 2025).
QDate EndDateOfLeaveYear(QDate start);
// The start date as the window keeps it once the picker is left: the first
// of its month, except under PRORATE_METHOD "J", where the day stays.
QDate NormalisedStartDate(QDate start, const QString& prorateMethod);
// 0 to 31, 50 and 95 to 99.
bool IsValidCutOffDay(int day);
inline constexpr const char* CutOffDayMessage = "Value must be in the range of 0 to 31 ";
// The employee column that keys the allocation bands: "CATEGORY_CODE" for
// "C", "LEAVE_SCHEME" for "L", "JOB_GRADE_CODE" for "J" and any other value
// (as the entitlement engine keys its own bands), in both modes.
QString AllocationKeyField(const QString& category);

// The list-box texts of the coded fields (code and label, in list order).
struct CodedChoice {
    QString code;
    QString label;
};
const QList<CodedChoice>& ProrateMethodChoices();
const QList<CodedChoice>& CurrentMethodChoices();
const QList<CodedChoice>& CategoryChoices();
const QList<CodedChoice>& AlternateChoices();
const QList<CodedChoice>& LeaveEntitlementChoices();
const QList<CodedChoice>& SickProrateChoices();
const QList<CodedChoice>& LeaveAdjustmentChoices();
const QList<CodedChoice>& PaternityExpiryChoices();
const QList<CodedChoice>& PaternityWeekChoices();      // "2", "4"
const QList<CodedChoice>& InitRoundChoices();          // "0", "1"
const QList<CodedChoice>& InitCarryForwardChoices();   // "0".."6"

// ---- saving -------------------------------------------------------------------

enum class LeaveYearSetupMode {
    Menu,      // "Leave Administration": after a save, offer the recompute
    NewYear,   // the roll-over: after a save, initialise the new leave year
};

// The roll-over's carry-forward choices that the leave-year initialisation
// reads (the roll-over form's boxes); defaults are the form's opening state.
struct LeaveYearCarryOptions {
    int carryMethod = 1;                  // position 0..8 in the roll-over's method list
    bool roundCarry = false;              // "Round " (true) or "Not Round" (false)
    QString maximumCarry;                 // method 2, at most 6 characters
    bool carryExcludesAdjustment = false; // "... to excludes Annual Leave Adjustment"
    bool convertForfeitToLieu = false;    // "Convert Annual leave Forfeit Balance to OFF IN LIEU?"
    QString lieuCode = QStringLiteral("LIEU_2");
    int graceMonths = 0;                  // "Leave Code Grace Period By Month?"
    bool initializeEntitlement = true;    // "Initialize Leave Entitlement?"

    // Into the engine's run options, with the new leave year's code.
    void applyTo(EntitlementRunOptions& options, const QString& newYear) const;
};

inline constexpr const char* NewYearRightsMessage =
    "You have limited access rights to perform the New year initialization! Please contact the MASTER user to "
    "perform initialization.";

// What a save did.
struct LeaveYearSaveResult {
    LeaveYearKey key;          // the stored row
    bool inserted = false;
    int auditLines = 0;        // USERAUDIT rows written
    bool recomputed = false;   // menu mode: the annual-leave recompute ran
};

// The set-up of the company in the context. The context's rights.write is
// the user's write right on "LeaveSetup1"; the employee filter is the
// user's profile filter and current query condition, added to the standard
// employee selection of the engine's runs.
class LeaveYearSetupService {
public:
    LeaveYearSetupService(const LeaveContext& ctx, common::SqlFilter employeeFilter);
    ~LeaveYearSetupService();
    LeaveYearSetupService(const LeaveYearSetupService&) = delete;
    LeaveYearSetupService& operator=(const LeaveYearSetupService&) = delete;

    const LeaveContext& context() const { return ctx_; }
    bool canWrite() const { return ctx_.rights.write; }
    bool anniversaryMode() const { return ctx_.settings.anniversary(); }
    // Who may type the start date of a leave year (stored: the stored row
    // shown; none for a year not stored yet): the maintenance user and, in
    // anniversary mode, everyone; otherwise a user with the write right
    // while the year has no leave records (LEAV_TRX days within its dates),
    // so that a company's administrator sets up its first leave year.
    bool startDateEditable(const std::optional<LeaveYearKey>& stored) const;
    // Leave days (LEAV_TRX) dated within the year.
    bool hasLeaveRecords(const LeaveYearSetup& year) const;
    // Which optional columns the company's LEAVESET has.
    bool hasLeaveAdjustment() const { return hasLeaveAdjustment_; }
    bool hasPaternityWeeks() const { return hasPaternityWeeks_; }
    bool hasPaternityEffectiveDate() const { return hasPaternityEffectiveDate_; }

    // ---- leave years ----
    // Every row in PERIOD;SCHEME order.
    QList<LeaveYearSetup> years() const;
    std::optional<LeaveYearSetup> find(const LeaveYearKey& key) const;
    // The first row (key order) whose dates cover the first day of the
    // period "YYYYMM"; none when no row covers it.
    std::optional<LeaveYearSetup> covering(const QString& period) const;
    // A new row: the period, CATEGORY "C" and, when the column exists,
    // LEAVE_ADJUSTMENT "T".
    LeaveYearSetup newYear(const QString& period) const;
    // New-year mode: the first row of the coming leave year (which the
    // roll-over has copied), else a new row of that period.
    LeaveYearSetup prepareNewYear(const QString& period) const;
    // The scheme groups of anniversary mode: the distinct non-empty
    // N1CLAIM values of the CODE rows of category "LSC".
    QStringList schemeGroups() const;

    // Stores the row: original is the key of the stored row being changed
    // (none: a new row; in new-year mode, the stored row of the same key
    // when there is one, as prepareNewYear found it). Refuses an empty period, a cut-off day outside the
    // accepted values, a missing start date, a duplicate key and a user
    // without the write right (new-year mode: NewYearRightsMessage), and a
    // changed start date of a stored year that the user may not type
    // (startDateEditable). Writes
    // the row and its USERAUDIT lines in one transaction, then:
    // - menu mode: asks "Do you want to recalculate the leave entitlement ?"
    //   and "Do you wish to proceed with the Annual Leave calculation?", and
    //   on both Yes recomputes the annual leave of the user's employees for
    //   the login period; " - COMPLETED - " is shown once the recompute has
    //   ended without an error (an error is raised to the caller, and the
    //   recompute commits or rolls back only what it opened itself);
    // - new-year mode: runs the leave-year initialisation of the saved
    //   period with the carry options; a failure, also of one employee, is
    //   raised to the caller, so that the roll-over stops.
    LeaveYearSaveResult save(const LeaveYearSetup& values, const std::optional<LeaveYearKey>& original,
                             LeaveYearSetupMode mode, const LeaveYearCarryOptions& carry, ui::Prompt& prompt,
                             ui::Progress& progress);
    // The checks of save that need no stored row (the write right, the
    // period, the start date, the cut-off day), writing nothing: the values
    // as save would store them (the end date from the start date, the
    // columns the company lacks cleared). Raises what save would raise.
    LeaveYearSetup validate(const LeaveYearSetup& values, LeaveYearSetupMode mode) const;

    // ---- holidays ----
    // The holidays dated within the leave year (both ends included), by
    // date; with a region only the rows of that STATE.
    QList<PublicHoliday> holidays(const LeaveYearSetup& year, const QString& region = QString()) const;
    // A new holiday row of the year: FINPERIOD its PERIOD, STATE the region.
    PublicHoliday newHoliday(const LeaveYearSetup& year, const QString& region) const;
    // Stores a holiday (original: the stored row being changed). Refused
    // without the write right, with a date outside the leave year ("Input
    // date must within the Financial Date range!"), and when the year,
    // date and region already have a row.
    void saveHoliday(const LeaveYearSetup& year, const PublicHoliday& holiday,
                     const std::optional<PublicHoliday>& original);
    void deleteHoliday(const PublicHoliday& holiday);
    // The region codes (CODE "PRV"), by code.
    QList<HolidayRegion> regions() const;
    bool regionExists(const QString& code) const;

private:
    LeaveYearSetup readRow(const db::Record& r) const;
    void writeRow(const LeaveYearSetup& v, const std::optional<LeaveYearKey>& original,
                  LeaveYearSaveResult& result);
    void recompute(ui::Prompt& prompt, ui::Progress& progress, LeaveYearSaveResult& result);
    void initialise(const LeaveYearSetup& saved, const LeaveYearCarryOptions& carry, ui::Prompt& prompt,
                    ui::Progress& progress);

    LeaveContext ctx_;
    common::SqlFilter employeeFilter_;
    bool hasLeaveAdjustment_ = false;
    bool hasPaternityWeeks_ = false;
    bool hasPaternityEffectiveDate_ = false;
};

} // namespace velto::leave
