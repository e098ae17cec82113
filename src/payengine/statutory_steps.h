#pragma once
// The statutory steps of the pay assembly for Singapore employers: the SDF
// with the MSO, the foreign worker levy with the month of PR approval, the
// CPF fund class and contribution under the ordinary- and additional-wage
// ceilings, the community funds and union dues, the income tax of RMB-paid
// staff, the employer CPF variants of single customers, the CPF-on-
// allowance items and the SRS postings. The rules themselves are the plain
// functions of statutory/; this class gathers their inputs from the pay
// computation and the employee's rows, and writes the results back.
//
// Which of the steps a run code and customer call for, and in what order,
// is the statutory pass table's (pay_passes.h) and the assembly's; the steps
// only compute. A failure throws velto::Error, which rolls back the
// employee.
//
// The steps keep the set-up of one run (the company's year parameters, the
// fund tables, statements prepared per run, the employee's CPF-related
// columns read once per employee). Made for one period and run code they
// keep that run; made without, they follow the computation they are given
// and read the set-up again when a computation of another run (another run
// of the same form, another period or run code) comes.

#include "payengine/employee_pay.h"
#include "platform/db/followed_writes.h"
#include "platform/money.h"
#include "statutory/community_fund.h"
#include "statutory/fw_levy.h"
#include "statutory/mso.h"

#include <QDate>
#include <memory>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::payengine {
class PayItemStore;
struct RunKey;
}

namespace velto::ui {
class Prompt;
}

namespace velto::statutory {
struct AwCeilingResult;
struct CpfRunInput;
struct CpfRunResult;
}

namespace velto::payrun {

// The pay header's figures as the assembly holds them until it posts the
// header; the CPF-allowance and SRS steps change them.
struct AssembledHeader {
    Money nettWage, grossWage, totalAllowance, totalDeduction;
    Money cpfEmployee, cpfEmployer, totalCpf;
    Money basic, totalNpl;
};

// Whose CPF computation it is. The CPF adjustment run computes each period
// of the year again under the year's ceilings: AW is counted across the
// periods (GroupAwTotal), no notice is left, no year recomputation runs,
// and the MSO goes to the adjustment's own record of cycle "C".
enum class CpfMode { PayRun, Adjustment };

// The MSO utility one customer's MSO scheme asks for the month's MSO. The
// steps ask DirectMsoUtility (mso_by_utility.h) unless given another.
class MsoUtility {
public:
    virtual ~MsoUtility() = default;
    struct Request {
        QString empCode, period;
        Money otherCyclesMso, otherCyclesMsoAddWage, msoAddWage, otherCyclesMsoWage, msoWage;
    };
    struct Result {
        Money mso;         // the record's MSO
        Money yearMsoAdd;  // the year's additional MSO
    };
    virtual Result MonthMso(const Request& r) = 0;
};

class StatutorySteps {
public:
    // The steps of one run: period and run code fixed (the CPF adjustment
    // run, one year at a time). prompt: where the levy's missing-rate
    // messages are shown (logged when null).
    StatutorySteps(db::Database& db, const QString& period, const QString& runCode, ui::Prompt* prompt = nullptr);
    // The steps of whatever run the computation belongs to (the program's
    // step set, kept by the pay-run form across its runs). items: the pay-
    // item store the item steps use (none: the steps' own).
    StatutorySteps(db::Database& db, ui::Prompt* prompt, payengine::PayItemStore* items = nullptr);
    StatutorySteps(const StatutorySteps&) = delete;
    StatutorySteps& operator=(const StatutorySteps&) = delete;
    ~StatutorySteps();

    // The run's pay items through the store the item steps use, so that
    // neither reads the employee's rows again after the other's writes.
    void shareItemStore(payengine::PayItemStore& items);
    // null: the customer's scheme leaves the record's MSO as it is.
    void setMsoUtility(MsoUtility* utility);
    // While held, the record's MSO (ANLV_BAL) that ComputeSdf works out
    // waits for the assembly's one write of the header instead of an update
    // of its own; releasing drops a value not taken.
    void holdMso(bool hold);
    // The MSO held for the employee's record of the run, if one was worked out.
    std::optional<Money> takeHeldMso(const RecordKey& key);

    // The computations the statutory pass table calls.
    // SDF of the run; runs the MSO accumulation on the way.
    Money ComputeSdf(EmployeeServices& env, const EmployeeInputs& in, RecordMode& mode, const NplState& npl, const PayTotals& totals,
                     const CpfState& cpf, FundState& funds, OtherCycleTotals& otherCycles, CpfMode cpfMode);
    // Foreign worker levy of the run; also sets the PR month wage and
    // TreatAsPr that the CPF wage rule reads. Called in runs whose levy is
    // not written too, for the side values.
    Money ComputeFwLevyAndPrMonthWage(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates, const PayTotals& totals,
                                      CpfState& cpf, OtherCycleTotals& otherCycles);
    // Chooses the CPF category and computes the contribution (EmployeeCpf,
    // EmployerCpf, the OW/AW parts, CpfTotalWage, FundClass), or clears the
    // CPF wage.
    void DetermineCpfFundClass(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds, OtherCycleTotals& otherCycles,
                               CpfMode cpfMode);
    // Community funds and union dues as pay items; the amount of the last
    // fund posted, or 0.
    Money PostCommunityFunds(EmployeeServices& env, const EmployeeInputs& in, const NplState& npl, PayTotals& totals, const CpfState& cpf,
                             FundState& funds, const OtherCycleTotals& otherCycles);
    // Income tax of RMB-paid employees as a deduction item; the posted
    // amount (negative or 0). Touches nothing for customers who do not
    // take it.
    Money ComputeRmbIncomeTax(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf, const OtherCycleTotals& otherCycles);

    // What the assembly asks around the pass table.
    // The daily rate of the employee's levy row (category "FWL", accepting
    // the employee's fund class) at which the levy is taken back for no-pay
    // and absent days; nullopt when the employee has no such levy row.
    std::optional<Money> LevyDailyRate(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf);
    // The customers' variants.
    // Employer CPF on basic less no-pay into the header (end-of-month runs).
    void EmployerCpfAfterNpl(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf, const AssembledHeader& header);
    // Employer CPF on the variable amount as its own item.
    void ComputeVariableCpf(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf, const OtherCycleTotals& otherCycles);
    // CPF on allowances: fills the "$CPFALWO"/"$CPFALLA" rows the assembly
    // prepared (switch on) ...
    void ComputeCpfOnAllowanceItems(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, const CpfState& cpf,
                                    AssembledHeader& header);
    // ... or turns the CPF into the "$CPFALLO" allowance (switch off).
    void ConvertCpfToAllowanceItem(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, const CpfState& cpf,
                                   AssembledHeader& header);
    // SRS scheme: whether it is switched on for the company; clearing the
    // employee's SRS items before the CPF and posting them from the CPF
    // amounts afterwards.
    bool SrsActive(const CpfState& cpf) const;
    void ClearSrsAmounts(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf);
    void PostSrsAmounts(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf, Money employeeCpf, Money employerCpf,
                        AssembledHeader& header);

    // Once the run's own year-to-date row is written: the wages of the CPF
    // trail rows a year settling wrote for the employee, the run's own
    // month among them, are read from the year-to-date rows.
    void CompleteCpfTrail(const EmployeeServices& env, const EmployeeInputs& in);
    // The run's own year-to-date row of the computation was just written
    // with these CPF wages, and nothing else wrote the table since
    // writesBefore (its last write before): the ceiling's next read of the
    // employee's wages takes the rows it read last with this row instead of
    // asking the table again.
    struct OwnYtdWages {
        Money ordinaryWage, additionalWage, actualAwPaid, msoAdd;
    };
    void OwnYtdRowWritten(const EmployeeServices& env, const EmployeeInputs& in, quint64 writesBefore, const OwnYtdWages& wages);
    // The updates the CPF ceiling's store makes in place of an employee's
    // CPFMAX rows, while the set-up of a run is held (none before the first
    // computation, and a new set-up has a new store).
    db::FollowedRowWrites* cpfMaxWrites();

    // The other cycles' totals of the period into the computation (also
    // used by the fund-class step when no CPF is due).
    void LoadOtherCycleTotals(const EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, OtherCycleTotals& otherCycles);
    // The CPF of the category from its rate row: raises "ERROR 9901." when
    // the rate table has no row for the category and age.
    void ComputeCpfForCategory(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds, OtherCycleTotals& otherCycles,
                               const QString& category, CpfMode cpfMode);

    // The employee's columns the statutory rules read.
    struct EmployeeRow {
        QString empCode;
        QDate dob, hiredDate, terminationDate, lastPaymentDate, prApprovalDate;
        QDate passIssueDate, passExpiry, passCancel, classChangeDate;
        QString formerClass, fundLevy, fundClassFlag, volDesc, payType;
        bool renewal = false;
        bool unionMember = false;
        QString fundCode1, fundCode2;
        Money employerVoluntary, employeeVoluntary;
        QString fundAccount;
    };

private:
    struct Impl;
    // The set-up of the run of the period and run code: taken from the
    // set-up the run read at its start where that is of the same period and
    // still holds, read afresh otherwise.
    void setUp(const QString& period, const QString& runCode, const RunSetup* run = nullptr);
    // The set-up of the computation's run: kept while its run, period and
    // run code stay those it was read for (always, when the steps were made
    // for one run).
    Impl& of(const EmployeeServices& env, const RecordKey& key);

    // The ordinary wage of the month a worker becomes a permanent resident,
    // from the approval date on.
    void ProratePrMonthOw(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates, const PayTotals& totals, CpfState& cpf,
                          const EmployeeRow& e);
    // The union item "UNI" (NO -1) under the run's union pay code.
    void postUnionItem(EmployeeServices& env, const payengine::RunKey& key, Money amount);
    // The year's cap on the contributions of an SRS member.
    void CapSrsContributions(const RecordKey& key, const RunDates& window, CpfState& cpf, const OtherCycleTotals& otherCycles, const EmployeeRow& e);
    // The year's additional-wage ceiling of the run, stored with the
    // year's wages, and what the computation keeps of it.
    statutory::AwCeilingResult AwCeilingOfRun(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds,
                                              const OtherCycleTotals& otherCycles, const EmployeeRow& e);
    // The CPF the run's computation gave, with its rates, bands and
    // trail, into the computation (and the SRS cap on it).
    void TakeCpfRunResult(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, const OtherCycleTotals& otherCycles,
                          const statutory::CpfRunInput& run, const statutory::CpfRunResult& r, const EmployeeRow& e);
    // The record's MSO: held for the assembly, or written at once.
    void writeMso(const RecordKey& key, CpfMode cpfMode, Money value);

    db::Database& db_;
    ui::Prompt* prompt_ = nullptr;
    payengine::PayItemStore* sharedItems_ = nullptr;
    bool msoUtilitySet_ = false;
    MsoUtility* msoUtility_ = nullptr;
    // Made for one run: the set-up is never read again.
    const bool fixedRun_;
    QString runId_, period_, runCode_;
    std::unique_ptr<Impl> d;
    struct HeldMso {
        QString period, cycle, empCode;
        Money value;
    };
    bool msoHeld_ = false;
    std::optional<HeldMso> heldMso_;
};

} // namespace velto::payrun
