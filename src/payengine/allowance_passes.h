#pragma once
// The passes that give an employee's pay items their amounts once the
// recurring and one-off items are posted: computed rows are reset, the
// allowance pass re-prorates recurring rows and prices the leave-linked
// ("%", "&") rows, and the formula pass evaluates the formula of every
// formula-driven code, advances included. Also the deleters of one
// employee's rows of a run.

#include "payengine/allowance_proration.h"
#include "payengine/pay_item_store.h"

#include <QSet>
#include <functional>
#include <optional>

namespace velto::payengine {

bool IsLeaveLinkedCode(const QString& code);

struct ResetInputs {
    QString nkNo;                    // EMPLOYEE NK_NO: "T" drops the union item
    bool audit = false;              // PAYPARA1 AUDIT "T"
    QSet<QString> advanceCodes;      // codes of ADVANCE
    const PayCodeTable* codes = nullptr;
    std::optional<Money> recurringAdjustment; // the employee's "ADJU" EMP_ALW amount of the run month
    QString rfundCode1;              // RFUND_CODE1
    QString rfundCode2;
};

// Zeroes the rows the passes compute again; true when a formula or advance
// row was reset.
bool ResetComputedAllowanceRows(PayItemStore& items, const RunKey& k, const ResetInputs& in);

// What the allowance pass calls for one row; the proration and leave
// pricing rules are supplied by the run.
struct AllowancePassHooks {
    bool recomputeRecurringRows = false;
    bool variableServicePoints = false;                       // service points vary by the month
    std::function<void()> deleteRebuiltRows;                  // rows numbered -998
    std::function<void(const PayItem&)> prorateAllowanceRow;  // re-prorates a recurring row
    std::function<Money(const PayItem&)> priceLeaveDetailRow; // the leave-detail AMOUNT of a "%"/"&" row
    std::function<void()> groupRateBase;                      // when no leave row was priced
    std::function<void()> variableServiceIncrement;
};
void AllowanceAmount(PayItemStore& items, const RunKey& k, const AllowancePassHooks& hooks);

// The value of a formula as text, for a kind ("ADVANCE" or the item's own
// formula) and the row being computed.
using FormulaEvaluation = std::function<QString(const QString& kind, const PayItem& row)>;

struct FormulaPassInputs {
    const PayCodeTable* codes = nullptr;
    QSet<QString> advanceCodes;
    int otAdjustMode = 0;
    FormulaEvaluation evaluate;
    // Where the company prorates recurring formula items by the working
    // days of their own dates; none: values are taken as they are.
    std::optional<FormulaItemProration> proration;
};
// Returns the value of the "@$OTADJU" formula (0 when not evaluated). A
// value that is not a number raises InputError.
Money AllowanceAmountWithFormula(PayItemStore& items, const RunKey& k, const FormulaPassInputs& in);

// Removes one employee's rows of a run from each detail table.
class DetailDeleters {
public:
    explicit DetailDeleters(db::Database& db);
    void DeleteAllowanceDetailRows(const RunKey& k) { run(allowance_, k); }
    void DeleteOvertimeDetailRows(const RunKey& k) { run(overtime_, k); }
    void DeleteShiftDetailRows(const RunKey& k) { run(shift_, k); }
    void DeleteRestDayDetailRows(const RunKey& k) { run(restDay_, k); }
    void DeleteNplDayDetailRows(const RunKey& k) { run(nplDay_, k); }
    void DeleteNplHourDetailRows(const RunKey& k) { run(nplHour_, k); }
    void DeleteAbsentDetailRows(const RunKey& k) { run(absent_, k); }
    void DeleteYtdAndLeaveDetailRows(const RunKey& k);

private:
    static void run(db::Query& q, const RunKey& k);
    db::Query allowance_, overtime_, shift_, restDay_, nplDay_, nplHour_, absent_, ytd_, leave_;
};

} // namespace velto::payengine
