#pragma once
// The steps a pay run computes its employees with, apart from its driver.

#include "payengine/employee_pay.h"
#include "payengine/item_steps.h"
#include "payengine/pay_passes.h"
#include "payengine/recurring_item_steps.h"

#include <functional>
#include <memory>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

// The step implementations a run uses; the program passes the real ones,
// tests pass recording fakes. passes: the per-employee table (none:
// employeePasses()).
class WorkerPayRunSteps;
class StatutorySteps;

// The national-service make-up pay a program's edition computes in the
// pay-record editor's proration step in place of the run's
// ComputeNsMakeUpPay: it posts the employee's items from his inputs.
using NsMakeUpPayStep = std::function<void(EmployeeServices& env, const EmployeeInputs& in)>;

struct PayRunSteps {
    RecurringItemSteps& recurring;
    ItemSteps& items;
    const PayPassTable* passes = nullptr;
    // A worker's own set of the same steps on the worker's connection (the
    // steps keep prepared statements and per-run state, which no two
    // connections share); none: the run keeps one worker.
    std::function<std::unique_ptr<WorkerPayRunSteps>(db::Database& db, ui::Prompt& prompt)> forWorker{};
    // The CPF computation the voluntary-CPF run recomputes the period with
    // (none: that run computes nothing).
    StatutorySteps* statutory = nullptr;
    // The national-service make-up pay of the pay-record editor's
    // proration step, where a program's edition has its own (none: the
    // run's ComputeNsMakeUpPay). Runs never use it.
    NsMakeUpPayStep editorNsMakeUpPay{};
};

class WorkerPayRunSteps {
public:
    virtual ~WorkerPayRunSteps() = default;
    virtual PayRunSteps steps() = 0;
};

} // namespace velto::payrun
