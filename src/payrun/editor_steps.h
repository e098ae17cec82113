#pragma once
// The single steps the pay-record editor starts on one existing record, as
// named entries of a pass table of their own. An entry says from the run
// whether it takes part (the run code, the company's claim and encashment
// settings); what the employee's own facts decide stays inside it, and it
// tells the editor through its call whether it ran.

#include "payengine/basic_salary.h"
#include "payengine/pay_passes.h"
#include "payrun/pay_run.h"

#include <functional>

namespace velto::payrun {

// What one single step is given besides the record, and what it tells the
// editor.
struct EditorStepCall {
    // The "%" or "&" code whose leave-pay row the leave-pay rates step prices.
    QString itemCode;
    // The basic pay and pay days the salary rules give the record, nothing
    // written: what the editor shows after the recurring and proration steps.
    std::function<payengine::BasicSalary()> basicOfRules;
    // The editor's own NS make-up pay, when it has one; otherwise the run's.
    NsMakeUpPayStep nsMakeUpPay;
    // ran: the step applied to the employee (his record then gets what it
    // posted and its header is written).
    EditorStepResult result;
};

// The editor's steps in the order of EditorStep, each entry named as
// editorStepName names it; made for one call.
PayPassTable editorStepPasses(EditorStepCall& call);
QString editorStepName(EditorStep step);

// Runs the entry of the table with that name when it applies to the run.
// Throws when the table has no such entry.
void runPassNamed(const PayPassTable& table, const QString& name, const RunContext& run, const PassServices& services,
                  EmployeePay& pay);

} // namespace velto::payrun
