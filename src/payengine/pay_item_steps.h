#pragma once
// The item steps of the per-employee sequence over the pay-engine rules:
// the reset and amount passes of the pay items, the bonus and special run
// groups, the rate bases and wage classes, the loan repayments and the pay
// assembly that writes the header, the payment split and the year-to-date
// row. Statements are prepared once per run; the company set-up comes from
// the run's RunSetup.

#include "payengine/allowance_passes.h"
#include "payengine/formula_loader.h"
#include "payengine/loan_repayments.h"
#include "payengine/pay_header_store.h"
#include "payengine/pay_item_store.h"
#include "payengine/payment_split.h"
#include "payengine/rate_bases.h"
#include "payengine/ytd_record.h"
#include "payengine/employee_window.h"
#include "payengine/item_steps.h"
#include "payengine/pay_passes.h"
#include "payengine/pay_posting.h"
#include "payengine/proration_passes.h"
#include "payengine/statutory_steps.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

// The run's loan instalments of an employee (the payroll data module's
// loan query).
using LoanSource = std::function<QList<payengine::LoanInstalment>(const EmployeeServices& env, const RecordKey& key)>;

struct PayItemStepsContext {
    StatutorySteps& statutory;
    ui::Prompt& prompt;
    LoanSource loans{};                  // none: loan items are left as they are
    payrules::FormulaRunContext formulaRun{};
    payengine::PayItemStore* items = nullptr; // the run's shared store (none: the steps' own)
    payengine::RunHeaderRow* runHeader = nullptr; // the run's shared header row (none: the steps' own)
    const PayPassTable* statutoryPasses = nullptr; // none: statutoryPasses()
};

class PayItemSteps : public ItemSteps {
public:
    PayItemSteps(db::Database& db, PayItemStepsContext ctx);
    ~PayItemSteps() override;

    bool ResetComputedAllowanceRows(EmployeeServices& env, const EmployeeInputs& in) override;
    void AllowanceAmount(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                         NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                         bool recomputeRecurringRows) override;
    void ProcessBonusRunItems(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                              NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds, StepFlags& flags,
                              const QString& kind) override;
    void ProcessSpecialRunItems(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                                OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds, StepFlags& flags,
                                const QString& kind) override;
    void ComputeRateBases(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, OtState& ot, NplState& npl,
                          PayTotals& totals, CpfState& cpf, FundState& funds, const QString& mode,
                          bool formulaPassDone) override;
    void PostLoanRepayments(EmployeeServices& env, const EmployeeInputs& in) override;
    void AssemblePayRecord(EmployeePay& pay, const QString& kind) override;
    // The steps of the assembly by name, in their order.
    static QStringList AssemblyStepNames();
    StatutorySteps* statutorySteps() override { return &ctx_.statutory; }
    const QList<payengine::PayItem>* heldItems(const EmployeeInputs& in) const override;
    payengine::RunHeaderRow* runHeaderRow() override { return &runHeader_; }
    payengine::PayItemStore* itemStore() override { return &items_; }
    const payengine::OwnYtdRow::State* heldYtdRow(const EmployeeInputs& in) const override
    {
        return ytd_.heldOwnRow(in.key.EmpCode, in.key.Period, in.key.RunCode);
    }
    payengine::OwnYtdRow* ownYtdRow() override { return &ownYtd_; }

    // The formula side of the second computation pass: the user's formula
    // variables rebuilt from the employee's record, then every formula and
    // advance row evaluated; returns the "@$OTADJU" formula's value.
    void LoadFormulaVariables(EmployeeServices& env, const EmployeeInputs& in);
    Money AllowanceAmountWithFormula(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot);
    // The code's formula, with the variables loaded for the employee, gives
    // the hourly rate of its leave-pay row, and the daily rate is the one it
    // leaves in DAILY_RATE; the row's amounts follow. Raises Error when the
    // formula fails.
    bool PriceLeavePayByFormula(EmployeeServices& env, const EmployeeInputs& in, const QString& itemCode) override;
    // The nett floor of the second pass: a record whose stored nett wage is
    // negative gets a "$ADJU" item that makes it up, and pays nothing.
    void ZeroNegativeNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals);

    // The employee's other cycles of the period into the computation's
    // OtherCycles* fields and BonusCycleFlag; ActualAwPaidTotal starts
    // again from 0.
    void LoadOtherCycleTotals(const EmployeeInputs& in, CpfState& cpf, OtherCycleTotals& otherCycles);

    // Removes the employee's rows of the run from every detail table and
    // the year-to-date row (clearing a record before it is computed again).
    void DeleteEmployeeRunRows(const EmployeeInputs& in);

private:
    struct Header;
    // The record as its assembly builds it, handed from each of the
    // assembly's passes to the next.
    friend struct RecordAssembly;
    using Assembly = RecordAssembly;
    // The assembly's passes in their order; each hands its step the groups
    // of the pay the step reads and writes.
    static const PayPassTable& assemblyPasses();
    void readHeader(const EmployeeInputs& in, CpfState& cpf, Assembly& a);
    void offsetEarlierAdvances(EmployeeServices& env, const EmployeeInputs& in, Assembly& a);
    void clearSrsAmounts(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf, Assembly& a);
    void prepareCpfAllowanceRows(const EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, Assembly& a);
    void dropCpfDeductionItem(const EmployeeServices& env, Assembly& a);
    void carryNettForward(const EmployeeServices& env, const EmployeeInputs& in);
    void basicAndNvc(const EmployeeServices& env, const EmployeeInputs& in, const PayTotals& totals, Assembly& a);
    void levyForNoPayDays(EmployeeServices& env, const EmployeeInputs& in, const NplState& npl, const CpfState& cpf, Assembly& a);
    void capOvertimeByCategory(const EmployeeServices& env, OtState& ot, CpfState& cpf, Assembly& a);
    static void headerAmounts(const OtState& ot, const NplState& npl, CpfState& cpf, Assembly& a);
    // The statutory passes run their own table (whose passes take the pay
    // whole) between these two: the record's shares they start from, and
    // the header that takes the shares they leave.
    void prepareStatutoryPasses(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, CpfState& cpf,
                                OtherCycleTotals& otherCycles, HeaderShares& shares, Assembly& a);
    const PayPassTable& statutoryTable() const { return ctx_.statutoryPasses ? *ctx_.statutoryPasses : statutoryPasses(); }
    static void takeStatutoryShares(const HeaderShares& shares, Assembly& a);
    void voluntaryEmployerCpf(const EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, Assembly& a);
    static void cpfWageFactor(CpfState& cpf, const OtherCycleTotals& otherCycles);
    static void cpfWageOfRecord(const EmployeeInputs& in, const CpfState& cpf, const OtherCycleTotals& otherCycles,
                                Assembly& a);
    void totalsGrossAndNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, Assembly& a);
    // The employer's CPF paid as items recomputes the levies on the items'
    // new amounts, which reads every group a levy reads.
    void cpfOnAllowancesAndSrs(EmployeeServices& env, const EmployeeInputs& in, RecordMode& mode, const RateState& rates,
                               const NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                               OtherCycleTotals& otherCycles, HeaderShares& shares, Assembly& a);
    static void workingDayWarning(EmployeeServices& env, const EmployeeInputs& in, const Assembly& a);
    void paymentSplit(const EmployeeServices& env, const EmployeeInputs& in, Assembly& a);
    void cpfReference(const EmployeeServices& env, const EmployeeInputs& in, Assembly& a);
    void employerCpfVariants(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf,
                             const OtherCycleTotals& otherCycles, Assembly& a);
    void negativeNettMadeUp(const EmployeeServices& env, const PayTotals& totals, Assembly& a);
    void postHeader(const EmployeeInputs& in, Assembly& a);
    void writeYtdRecord(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot, const NplState& npl,
                        const PayTotals& totals, CpfState& cpf, const FundState& funds, Assembly& a);
    static void notices(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf,
                        const OtherCycleTotals& otherCycles, const Assembly& a);
    void noPayCodesAndBankPercentages(EmployeeServices& env, const EmployeeInputs& in);
    void loadRunTables(const EmployeeServices& env, const EmployeeInputs& in);
    payengine::RunFormulaEvaluator& formulaEvaluator(const EmployeeServices& env, const EmployeeInputs& in);
    payengine::FormulaVariableLoader& variableLoader(const EmployeeServices& env, const EmployeeInputs& in);
    static const payengine::FormulaItemTexts* runFormulaTexts(const EmployeeServices& env, const EmployeeInputs& in);
    payengine::RateBaseInputs rateInputs(const EmployeeServices& env, const EmployeeInputs& in, bool formulaPassDone);
    QList<payengine::RecurringAllowance> recurringRows(const EmployeeServices& env, const EmployeeInputs& in);
    // The employee's bank accounts (EMP_BNK), as the payment split takes them.
    QList<payengine::BankAccountRow> bankAccounts(const EmployeeServices& env, const EmployeeInputs& in);
    void splitPayment(const EmployeeServices& env, const EmployeeInputs& in, Header& h);
    void checkBankPercentages(EmployeeServices& env, const EmployeeInputs& in);

    // The proration of recurring items, made on first use.
    AllowanceProrationPass& proration();

    db::Database& db_;
    PayItemStepsContext ctx_;
    std::unique_ptr<AllowanceProrationPass> proration_;
    std::unique_ptr<payengine::PayItemStore> itemsHere_;
    payengine::PayItemStore& items_;
    std::unique_ptr<payengine::RunHeaderRow> runHeaderHere_;
    payengine::RunHeaderRow& runHeader_;
    // The run's year-to-date row as both its writers see it.
    payengine::OwnYtdRow ownYtd_;
    payengine::YtdStore ytd_;
    payengine::PaymentModeStore modes_;
    payengine::DetailDeleters deleters_;
    PayPosting posting_;
    // Read once per run, from the set-up of the run's first employee.
    QString loadedRunId_;
    payengine::PayCodeTable codes_;
    QSet<QString> advanceCodes_;
    bool fixedNpl_ = false, fixedGroup_ = false, fixedOt_ = false;
    QHash<QString, bool> prorateCodes_;
    QHash<int, payengine::ShiftParams> shiftParams_;
    QHash<QString, payengine::RestDayParams> restParams_;
    // The formula engine and its variable loader, made on first use.
    std::unique_ptr<payrules::FormulaScriptRunner> runner_;
    std::unique_ptr<payengine::FormulaVariableLoader> variableLoader_;
    // The employee's EMPLOYEE and EMPMISC rows the formula variables name.
    std::unique_ptr<WindowedRows> formulaEmployee_, formulaMisc_;
    std::unique_ptr<payengine::RunFormulaEvaluator> evaluator_;
    // The key of these steps' own formula variable row.
    const QString formulaRunId_ = payrules::NewFormulaRunId();
    // The employee's recurring items and bank accounts, typed as they are
    // read: the steps ask for them several times an employee.
    WindowedReader<payengine::RecurringAllowance> recurring_;
    WindowedReader<payengine::BankAccountRow> bankAccounts_;
    // The year-to-date rows of the run's period (every cycle's), for the
    // state of the employee's own row.
    struct YtdPeriodRow {
        QString cycle;
        std::optional<int> mode;   // GRP_C_SHIFT
        bool excess = false;       // EXCESS_EE not empty nor 0
    };
    WindowedReader<YtdPeriodRow> ytdPeriodRows_;
    // The state of the employee's own year-to-date row from the window's
    // rows of the period; false when they cannot tell it.
    bool tellYtdStateFromWindow(const EmployeeServices& env, const EmployeeInputs& in);
    db::Query headerUpdate_;
    db::Query headerUpdateWithMso_;
    db::Query shiftUpdate_;
    db::Query restUpdate_;
    // Whether a detail table holds any row of the run: a run without
    // shift, rest-day or overtime rows then reads none per employee. Asked
    // again after a write to the table through the connection.
    bool runMayHaveRows(const QString& table, const EmployeeServices& env, const EmployeeInputs& in);
    struct RunRowsProbe {
        QString period, cycle;
        quint64 seq = 0;
        quint64 transaction = 0; // asked again in every batch of a run
        bool any = true;
        bool known = false;
    };
    QHash<QString, RunRowsProbe> runRows_;
    db::Query periodItems_;
    db::Query otherCycleItems_;
    db::Query nettUpdate_;
};

} // namespace velto::payrun
