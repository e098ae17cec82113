#pragma once
// The pay of the employee being computed, as every pass and step of a run
// (or of the recalculation of one pay record) shares it: the employee's
// state in its typed groups (employee_state.h), and apart from it the
// services the passes compute with (the run's company set-up and switches
// read once when the run starts, the log, the reads of his rows). The driver creates one per run and hands it to every step
// explicitly; nothing reaches it through a process-wide reference.
//
// The data-module datasets the rules read are not members: the company
// set-up of the run (read once) is the RunSetup the object refers to, and
// per-employee rows go through the database with statements prepared per
// run.

#include "common/session/customer_profile.h"
#include "payengine/employee_context.h"
#include "payengine/customer_variants.h"
#include "payengine/employee_state.h"
#include "payengine/employee_window.h"
#include "payengine/held_employee.h"
#include "payengine/pay_passes.h"
#include "payengine/run_kind_options.h"
#include "payengine/run_setup.h"
#include "payrules/overtime_rules.h"
#include "payrules/pay_rule_context.h"
#include "platform/money.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::payrun {

class OtherCycleRows;
class EmployeeTimeRows;
class NoPayRecordRows;
class RunRowPresence;
class BonusFactorRows;

// What the employee's computation works with that is not his pay: the
// company connection, the run, its set-up and customer variants, the rule
// context and calendar the loader made for him, the reads of his rows, and
// the log his notices go to (with their count). A step that only reads and
// logs takes this and the groups of the pay it changes, not the whole pay.
class EmployeeServices {
public:
    // db: the company connection; setup: the run's company set-up, read
    // once before the first employee. Both outlive the object.
    EmployeeServices(db::Database& db, const RunSetup& setup);
    virtual ~EmployeeServices();
    EmployeeServices(const EmployeeServices&) = delete;
    EmployeeServices& operator=(const EmployeeServices&) = delete;

    db::Database& database() const { return db_; }
    // The run the employee is computed in, made once before the first
    // employee by whoever runs the passes; it outlives the object.
    const RunContext& run() const;
    // The record as the per-employee reads and kept results tell it.
    RunRecord record() const { return {runId_, inputs_.key, RunEmployees}; }
    void attachRun(const RunContext& run) { run_ = &run; }
    const RunSetup& setup() const { return setup_; }
    // Tells this run from every other for the steps' caches: the steps
    // outlive a run, and a later run's set-up may sit where this one's did.
    const QString& runId() const { return runId_; }

    // The one channel of the engine's processing notices: counts the
    // message (log.LogCount grows by 1.00) and writes it to the user's error
    // log (ERRORLOG). Without a log sink the message is only counted and kept.
    void LogMessage(const QString& text);
    // Where LogMessage writes; the driver sets the run's error log.
    payrules::PayLog* logSink = nullptr;
    // The count of the notices logged and the employee's pending notice.
    RunLogState log;

    // The rule context of the employee being computed (run window, pay-type
    // values, calendar, career salaries), as the employee-context loader
    // left it; the pay rules take it from here.
    payengine::EmployeeContext employeeContext;
    // The employee's career rows and salary switches of the run, as the
    // career-salary lookups take them.
    payrules::CareerInputs careerInputs;
    // The employee's working calendar the rule context points at.
    payrules::EmployeeCalendar employeeCalendar;
    // The rule context with its log pointing at this object.
    payrules::PayRuleContext ruleContext() const;
    // The pay rules' log: notices go through LogMessage.
    payrules::PayLog* ruleLog() { return &ruleLog_; }

    // The customer codes as the run sees them and the company switches of
    // the run, both read once into the run's set-up.
    const common::CustomerProfile& customer;
    const RunSwitches& switches;
    // What the run's customer codes change, asked once when the run starts.
    const Variants variants;
    // The logon's database year and leave year.
    QString sessionYear;
    QString sessionLeaveYear;
    // The EMPLOYEE row of the employee being computed, every column.
    SetupRow employeeRow;
    // The employees of the run's loop and the one being computed: reads of
    // employees' own rows take the next few at once.
    EmployeeWindow RunEmployees;
    // Which employees of the loop have rows of another cycle in the run's
    // period; the steps that read those rows ask it first.
    OtherCycleRows& otherCycleRows() const;
    // The employee's overtime, shift and rest-day rows of the run and his
    // EMPMISC row, read once for the passes that ask them.
    EmployeeTimeRows& timeRows() const;
    // The no-pay rows of the record as the no-pay pass last left them.
    NoPayRecordRows& noPayRecordRows() const;
    // Which pay codes have a retro history row of the run (P_HTRX_RETRO),
    // and which employees have bank allotment rows of it (BANKTRX).
    RunRowPresence& retroHistoryRows() const;
    RunRowPresence& bankAllotmentRows() const;
    // The user's bonus factor rows, read once for the employees of a batch.
    BonusFactorRows& bonusFactorRows() const;

protected:
    // What is fixed for the employee's record: the pay below hands it out
    // const and lets only the loader fill it.
    EmployeeInputs inputs_;

private:
    // Notices of the pay rules come back through LogMessage.
    class RuleLog : public payrules::PayLog {
    public:
        explicit RuleLog(EmployeeServices& env) : env_(env) {}
        void logMessage(const QString& message) override { env_.LogMessage(message); }

    private:
        EmployeeServices& env_;
    };

    db::Database& db_;
    const RunSetup& setup_;
    const QString runId_;
    const RunContext* run_ = nullptr;
    RuleLog ruleLog_{*this};
    mutable std::unique_ptr<OtherCycleRows> otherCycleRows_;
    mutable std::unique_ptr<EmployeeTimeRows> timeRows_;
    mutable std::unique_ptr<NoPayRecordRows> noPayRecordRows_;
    mutable std::unique_ptr<RunRowPresence> retroHistoryRows_, bankAllotmentRows_;
    mutable std::unique_ptr<BonusFactorRows> bonusFactorRows_;
};

// The pay of the employee being computed: his inputs, fixed once the loader
// filled them, and the result groups the passes change. A pass takes the
// services, the inputs and the groups it changes; only the pass table, the
// loader and the posting take the pay whole.
class EmployeePay : public EmployeeServices {
public:
    EmployeePay(db::Database& db, const RunSetup& setup) : EmployeeServices(db, setup) {}

    // ---- the employee's state, by group -----------------------------
    // What is fixed for the employee's record, read const.
    const EmployeeInputs& in() const { return inputs_; }
    const RecordKey& key = inputs_.key;
    const RunDates& window = inputs_.window;
    const EmployeeFacts& employee = inputs_.employee;
    const CareerState& career = inputs_.career;
    // Where the loader fills them (and the drivers set the record's key and
    // the employee's status before it, a test's fixture its employee).
    EmployeeInputs& load() { return inputs_; }
    RecordMode mode;
    RateState rates;
    OtState ot;
    NplState npl;
    PayTotals totals;
    CpfState cpf;
    FundState funds;
    OtherCycleTotals otherCycles;
    StepFlags flags;
    // The header shares the statutory passes leave.
    HeaderShares shares;
};

} // namespace velto::payrun
