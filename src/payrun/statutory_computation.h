#pragma once
// The statutory steps of the pay assembly for Singapore employers: the SDF
// with the MSO, the foreign worker levy with the month of PR approval, the
// CPF fund class and contribution under the ordinary- and additional-wage
// ceilings, and the community funds and union dues. The rules themselves
// are the plain functions of statutory/; this class gathers their inputs
// from the pay computation and the employee's rows, and writes the results
// back.
//
// The employee's CPF-related columns are read once per employee with a
// statement prepared per run; the company's year parameters and the fund
// tables once per run.

#include "payrun/statutory_steps.h"
#include "statutory/community_fund.h"
#include "statutory/fw_levy.h"
#include "statutory/mso.h"

#include <QDate>
#include <memory>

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

namespace velto::payrun {

// The CPF adjustment run computes each period of the year again under the
// year's ceilings; it marks the computation with the note "IGNORE", which
// the CPF step reads: AW is counted across the periods (GroupAwTotal), no
// notice is left and no year recomputation runs.
void SetCpfAdjustmentMode(PayComputation& pc, bool on);
bool CpfAdjustmentMode(const PayComputation& pc);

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

class CpfStatutorySteps : public StatutorySteps {
public:
    // others: the steps built elsewhere (income tax of RMB-paid staff, the
    // customers' employer CPF variants, CPF-on-allowance items, SRS); when
    // null those steps write nothing (no tax, no SRS). prompt: where the
    // levy's missing-rate messages are shown (logged when null).
    CpfStatutorySteps(db::Database& db, const QString& period, const QString& runCode, StatutorySteps* others = nullptr,
                      ui::Prompt* prompt = nullptr);
    ~CpfStatutorySteps() override;
    // The run's pay items through the store the item steps use, so that
    // neither reads the employee's rows again after the other's writes.
    void shareItemStore(payengine::PayItemStore& items);

    Money ComputeSdf(PayComputation& pc) override;
    Money ComputeFwLevyAndPrMonthWage(PayComputation& pc) override;
    void DetermineCpfFundClass(PayComputation& pc) override;
    Money PostCommunityFunds(PayComputation& pc) override;

    Money ComputeRmbIncomeTax(PayComputation& pc) override;
    void EmployerCpfAfterNpl(PayComputation& pc, const AssembledHeader& header) override;
    void ComputeVariableCpf(PayComputation& pc) override;
    void ComputeCpfOnAllowanceItems(PayComputation& pc, AssembledHeader& header) override;
    void ConvertCpfToAllowanceItem(PayComputation& pc, AssembledHeader& header) override;
    bool SrsActive(const PayComputation& pc) const override;
    void ClearSrsAmounts(PayComputation& pc) override;
    void PostSrsAmounts(PayComputation& pc, Money employeeCpf, Money employerCpf, AssembledHeader& header) override;
    void CompleteCpfTrail(PayComputation& pc) override;
    std::optional<Money> LevyDailyRate(PayComputation& pc) override;

    // The other cycles' totals of the period into the computation (also
    // used by the fund-class step when no CPF is due).
    void LoadOtherCycleTotals(PayComputation& pc);
    // The CPF of the category from its rate row: raises "ERROR 9901." when
    // the rate table has no row for the category and age.
    void ComputeCpfForCategory(PayComputation& pc, const QString& category);
    // null: the customer's scheme leaves the record's MSO as it is.
    void setMsoUtility(MsoUtility* utility);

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
    // The ordinary wage of the month a worker becomes a permanent resident,
    // from the approval date on.
    void ProratePrMonthOw(PayComputation& pc, const EmployeeRow& e);
    // The union item "UNI" (NO -1) under the run's union pay code.
    void postUnionItem(PayComputation& pc, const payengine::RunKey& key, Money amount);
    // The year's cap on the contributions of an SRS member.
    void CapSrsContributions(PayComputation& pc, const EmployeeRow& e);

    struct Impl;
    std::unique_ptr<Impl> d;
    StatutorySteps* others_;
};

} // namespace velto::payrun
