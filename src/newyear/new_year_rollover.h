#pragma once
// Rolling a company from the session year into the next one: the company
// parameters, the public holidays, the pay groups with their periods, the
// employees' calendars, the CPF rates, the levy rows, the cost-centre
// allocations, the leave year with its carry-forward and forfeit, and the
// year-end leave reports.
//
// Each step runs in a transaction of its own and marks itself done in the
// company (`NEWYEAR_STEP`, keyed by the new year) within that transaction,
// so a step is either wholly written and marked, or not at all. A failure
// stops the roll-over with the step named; the next attempt passes over the
// steps marked done and goes on from the one that failed. Once every step
// of a year is done, another roll-over into that year is refused.
//
// The user sees the coming leave year (NewYearLeaveYearConfirmation) right
// after the checks, before any step writes and with no transaction open,
// so that no other user waits on the company while the window is open;
// leaving it without proceeding ends the roll-over with nothing of the new
// year written. The leave-year step saves what the user confirmed.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"
#include "leave/leave_year_setup.h"
#include "platform/error.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}
namespace velto::report {
struct PreparedReport;
}

namespace velto::newyear {

// What the roll-over form's boxes choose.
struct NewYearOptions {
    bool initialiseParameters = true;    // "Initialize Pay Group, Allowance,.Shift,Overtime setting ?"
    bool initialiseCalendars = true;     // "Initialize Employee's Calendar  in New Year"
    bool initialiseCpf = true;           // "Initialize CPF/Levy Table?"
    bool initialiseHolidays = true;      // "Initialize Singapore Public Holiday?"
    bool initialiseEntitlement = true;   // "Initialize Leave Entitlement?"
    bool initialiseCostCentres = true;   // "Initialize Employee's Cost Centre Allocation Table"

    // How annual leave is carried into the new leave year.
    int carryMethod = 1;                 // position in the method list, 0..8
    bool roundCarry = false;             // "Round " (true) or "Not Round"
    QString maximumCarry;                // method 2: at most 180 days/hours
    bool carryExcludesAdjustment = false;
    bool convertForfeitToLieu = false;   // forfeited annual leave as off-in-lieu
    QString lieuCode = QStringLiteral("LIEU_2");
    int graceMonths = 0;
};

// The carry-forward method list, by position, as the form shows it.
const QStringList& CarryMethodTexts();

// The company and session the roll-over works for.
struct NewYearContext {
    db::Database* db = nullptr;
    common::UserContext user;
    // editPeriod: the session period; companyName: the report heading.
    common::PeriodContext period;
    common::CustomerProfile customer;
    // The session's access restriction and active employee query,
    // appended to the employee selections of the pending-leave check and
    // of the leave-year initialisation.
    common::SqlFilter employeeConditions;
    bool anniversaryMode = false;        // LEAVE/ENTITLEMENT "ANNIVERSARY"
    // The user's write right on the leave set-up ("Leave Administration").
    bool leaveSetupWrite = true;
    QString maintenanceUserId;

    db::Database& database() const;
    QString sessionYear() const { return period.editPeriod.left(4); }
    int newYear() const { return sessionYear().toInt() + 1; }
};

// Where the year-end leave reports go: shown to the user and, when the
// report archive exists, kept as a PDF file of that name under the
// company's archive folder of the session period (an empty name: shown
// only).
class NewYearReportOutput {
public:
    virtual ~NewYearReportOutput() = default;
    virtual void show(const report::PreparedReport& report, const QString& archiveName) = 0;
};

// A failure that stopped the roll-over at a step; nothing of that step was
// kept.
class NewYearStepError : public velto::Error {
public:
    NewYearStepError(QString stepName, const QString& stepCaption, const QString& message);
    const QString& stepName() const { return step_; }

private:
    QString step_;
};

// One step of the roll-over as its report lists it.
struct NewYearStepResult {
    QString name;          // the step's marker name ("PARAMETERS", ...)
    QString caption;       // "Company parameters", ...
    int rows = 0;          // rows of the new year the step's tables hold
    bool done = false;     // marked done (by this attempt or an earlier one)
    bool earlier = false;  // done by an earlier attempt, passed over now
    bool skipped = false;  // its box was unticked
};

struct NewYearResult {
    int newYear = 0;
    QString newLeavePeriod;
    QList<NewYearStepResult> steps;
    bool started = false;      // false: stopped at a question or a check before anything was written
    bool cancelled = false;    // the user stopped between two steps, or in the leave-year window
    bool leaveYearDeclined = false;   // left the leave-year window without proceeding
    bool completed = false;    // every step done
};

// The coming leave year as the leave-year step has prepared it: its row as
// the copy from the current year makes it (the copy is not kept while the
// user looks at it), the carry-forward choices, and the set-up service over
// the company.
struct NewYearLeaveYearRequest {
    leave::LeaveYearSetupService& service;
    // As prepared; confirm() leaves here the values the step is to save.
    leave::LeaveYearSetup values;
    // The stored row the save changes (the copy); none when the copy makes
    // no row of the coming year.
    std::optional<leave::LeaveYearKey> original;
    leave::LeaveYearCarryOptions carry;
    ui::Prompt& prompt;
    ui::Progress& progress;
};

// The user's look at the coming leave year before it is saved, with no
// transaction open. confirm() returns true with request.values holding the
// values to save (as prepared or as the user changed them, checked by the
// service's validate); false when the user left without proceeding, which
// ends the roll-over before its first step. confirm() writes no row of the
// year: the leave-year step saves it and runs the initialisation
// afterwards, in its own transaction.
class NewYearLeaveYearConfirmation {
public:
    virtual ~NewYearLeaveYearConfirmation() = default;
    virtual bool confirm(NewYearLeaveYearRequest& request) = 0;
};

// Without a user to ask (tests, benchmarks, batch runs): the prepared row
// is saved as it is.
class AcceptPreparedLeaveYear : public NewYearLeaveYearConfirmation {
public:
    bool confirm(NewYearLeaveYearRequest& request) override;
};

// The roll-over's closing lines: one per step with its rows.
QString NewYearSummaryText(const NewYearResult& result);

class NewYearRollover {
public:
    // What a step gets to work with.
    struct StepRun {
        NewYearRollover& rollover;
        const NewYearOptions& options;
        ui::Progress& progress;   // inner progress: text only, never stops the step
    };
    struct Step {
        QString name;
        QString caption;
        // Whether the options ask for the step (unticked: passed over and
        // not marked).
        std::function<bool(const NewYearOptions&)> applies;
        // Does the step's work inside its transaction; throws on failure.
        std::function<void(StepRun&)> run;
        // Rows of the new year in the step's tables, for the report.
        std::function<int(NewYearRollover&)> rows;
    };

    // output may be null: the reports are not shown.
    NewYearRollover(const NewYearContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                    NewYearReportOutput* output = nullptr);
    ~NewYearRollover();

    const NewYearContext& context() const { return ctx_; }
    db::Database& database() const { return ctx_.database(); }

    // Who confirms the coming leave year; none (the default): the prepared
    // row is saved as it is (AcceptPreparedLeaveYear). Not owned.
    void setLeaveYearConfirmation(NewYearLeaveYearConfirmation* confirmation) { confirmation_ = confirmation; }

    int newYear() const { return ctx_.newYear(); }
    // The PERIOD of the leave year that covers the session period's first
    // day (no scheme); empty when none does.
    const QString& currentLeavePeriod() const { return currentLeavePeriod_; }
    // Its first four characters as a number + 1; empty without a current one.
    QString newLeavePeriod() const;
    // The as-at date of the pending-leave check: the END_DATE of the leave
    // year covering the session period, else 31 December of the session year.
    QDate asAtDate() const;
    // Company parameters of the new year exist already.
    bool parametersExist() const;
    // The form's boxes when it opens: with parameters of the new year the
    // cost-centre box is unticked (not while an unfinished attempt goes on);
    // the KOREA installations carry by method 5.
    NewYearOptions defaultOptions() const;
    // Every step of the new year is marked done.
    bool completedBefore() const;

    // The roll-over: the checks and questions first (nothing is written
    // when one of them stops it), the action-log line, then the steps in
    // order. Throws NewYearStepError when a step fails, velto::Error when
    // a check refuses.
    NewYearResult run(const NewYearOptions& options);

    // The steps in the order they run. Tests may wrap a step's work.
    std::vector<Step>& steps() { return steps_; }

    // The year-end reports (the last step). The carry-forward report is
    // shown and archived when it has rows; the form's "B/F Leave Report"
    // button shows it even without rows and archives nothing.
    void printCarryForwardReport(bool previewOnly = false);
    // Shows the pending-leave report when there are pending applications;
    // returns whether there were.
    bool printPendingLeaveReport();

private:
    void buildSteps();
    bool stepDone(const QString& name) const;
    void markDone(const QString& name, int rows);
    void copyLeaveYear();
    leave::LeaveContext leaveContext() const;
    leave::LeaveYearCarryOptions carryOptions(const NewYearOptions& options) const;
    void confirmLeaveYear(const NewYearOptions& options);
    void initialiseLeaveYear(const NewYearOptions& options);
    bool holidaysKnownForNewYear(const NewYearOptions& options) const;

    NewYearContext ctx_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    NewYearReportOutput* output_;
    NewYearLeaveYearConfirmation* confirmation_ = nullptr;
    // The leave year the user confirmed for the step under way, and the key
    // of the row the copy makes for it; none outside the leave-year step.
    struct ConfirmedLeaveYear {
        leave::LeaveYearSetup values;
        leave::LeaveYearKey preparedKey;
    };
    std::optional<ConfirmedLeaveYear> confirmedLeaveYear_;
    QString currentLeavePeriod_;
    QDate currentLeaveEnd_;
    std::vector<Step> steps_;
};

} // namespace velto::newyear
