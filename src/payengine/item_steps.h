#pragma once
// The pay-item steps of the per-employee sequence: resetting the computed
// allowance rows, the allowance amount pass, the bonus and special run
// items, the rate bases, the loan repayments and the pay assembly (which
// owns the levy, CPF and fund calls it makes).

#include "payengine/pay_totals.h"
#include "payengine/employee_pay.h"

#include "payengine/ytd_record.h"

namespace velto::payengine {
class PayItemStore;
class RunHeaderRow;
}

namespace velto::payrun {

class StatutorySteps;

class ItemSteps {
public:
    virtual ~ItemSteps() = default;
    // True when a formula or advance row was reset.
    virtual bool ResetComputedAllowanceRows(EmployeeServices& env, const EmployeeInputs& in) = 0;
    // The allowance amount pass over the employee's pay items of the run;
    // recomputeRecurringRows: the rows numbered -998 are deleted first and
    // each plain allowance row is prorated again. The rows it prices by
    // their rate rules take the rate bases as before the formula pass.
    virtual void AllowanceAmount(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                                 OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                                 bool recomputeRecurringRows) = 0;
    // The bonus and special run groups: their items, the amount pass, the
    // rate bases and the time rows' pay around it.
    virtual void ProcessBonusRunItems(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                                      OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                                      StepFlags& flags, const QString& kind) = 0;
    virtual void ProcessSpecialRunItems(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                                        OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                                        StepFlags& flags, const QString& kind) = 0;
    // mode: empty for the rate bases and wage classes of the pay items,
    // "OTNPL" for the OT pay flagged for the no-pay and group bases (which
    // changes only the rates). formulaPassDone: the amount pass of the
    // record is done, so the items count into the fund wage totals.
    virtual void ComputeRateBases(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, OtState& ot, NplState& npl,
                                  PayTotals& totals, CpfState& cpf, FundState& funds, const QString& mode,
                                  bool formulaPassDone) = 0;
    virtual void PostLoanRepayments(EmployeeServices& env, const EmployeeInputs& in) = 0;
    // The leave-pay row of an item code priced by the code's own formula
    // (the pay-record editor's leave-pay window); false when the code has
    // none or the steps evaluate no formulas.
    virtual bool PriceLeavePayByFormula(EmployeeServices& /*env*/, const EmployeeInputs& /*in*/, const QString& /*itemCode*/)
    {
        return false;
    }
    // Totals the items and writes the pay header, the payment split and the
    // year-to-date row of the run.
    virtual void AssemblePayRecord(EmployeePay& pay, const QString& kind) = 0;
    // The statutory steps the assembly calls (a bonus trial computes the
    // CPF of its bonus with them); none when the steps have no CPF.
    virtual StatutorySteps* statutorySteps() { return nullptr; }
    // The employee's item rows of the run as the steps last read or wrote
    // them, while nothing else wrote pay items since; none otherwise.
    virtual const QList<payengine::PayItem>* heldItems(const EmployeeInputs& /*in*/) const { return nullptr; }
    // The header row the assembly reads, so that the one who inserts the
    // employee's header can hand it what was written; none when the steps
    // read the header their own way.
    virtual payengine::RunHeaderRow* runHeaderRow() { return nullptr; }
    // The store the steps read and write the employee's pay items through;
    // none when they have no store of their own kind.
    virtual payengine::PayItemStore* itemStore() { return nullptr; }
    // The employee's year-to-date row of the run as the assembly last wrote
    // or read it, while nothing else wrote the table since; none otherwise.
    virtual const payengine::OwnYtdRow::State* heldYtdRow(const EmployeeInputs& /*in*/) const { return nullptr; }
    // The run's year-to-date row as the steps' writers of it share it; none
    // when they keep no such row.
    virtual payengine::OwnYtdRow* ownYtdRow() { return nullptr; }
};

// The allowance amount pass and the rate bases after it, which count the
// items as the formula pass left them; the record's formula pass is done
// from here on for the overtime and no-pay passes that follow.
inline void AllowanceAmountAndRateBases(ItemSteps& items, EmployeeServices& env, const EmployeeInputs& in,
                                        const RecordMode& mode, RateState& rates, OtState& ot, NplState& npl,
                                        PayTotals& totals, CpfState& cpf, FundState& funds, StepFlags& flags)
{
    items.AllowanceAmount(env, in, mode, rates, ot, npl, totals, cpf, funds, mode.RecomputeRecurringRows);
    flags.FormulaPassDone = true;
    items.ComputeRateBases(env, in, rates, ot, npl, totals, cpf, funds, QString(), true);
}

} // namespace velto::payrun
