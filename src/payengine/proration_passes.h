#pragma once
// The proration of an employee's recurring allowances in a run: each pay
// item that stands for a recurring allowance with a proration code gets
// the amount due for the days the employee is entitled to it (in service,
// within the allowance's dates, not on leave of the kinds the code names),
// and recurring formula items are prorated by the working days of their
// own dates where the company asks for it. Set-up comes from the run's
// RunSetup; the employee's allowance rows are read with the loop's next
// employees (or taken from a reader of the run that holds them), and the
// leave reads are prepared once.

#include "payengine/allowance_proration.h"
#include "payengine/pay_item_store.h"
#include "payengine/rate_bases.h"
#include "payrules/npl_rules.h"
#include "payrules/proration_rules.h"
#include "payrules/proration_utility.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
class Query;
}

namespace velto::payengine {
class RunHeaderRow;
}

namespace velto::payrun {

class EmployeeServices;
struct EmployeeWindow;
template <class Row>
class WindowedReader;

class AllowanceProrationPass {
public:
    // The employee's EMP_ALW rows as a reader of the run holds them, in
    // any order.
    using EmployeeAllowanceRows =
        std::function<QList<payengine::RecurringAllowance>(const EmployeeWindow& employees, const QString& empCode)>;

    // header: the run's header row as the item steps hold it (none: the
    // header's leave columns are read here). employeeRows: where the
    // employee's allowance rows come from (none: read here).
    explicit AllowanceProrationPass(db::Database& db, payengine::RunHeaderRow* header = nullptr,
                                    EmployeeAllowanceRows employeeRows = {});
    ~AllowanceProrationPass();
    AllowanceProrationPass(const AllowanceProrationPass&) = delete;
    AllowanceProrationPass& operator=(const AllowanceProrationPass&) = delete;

    // Writes the due amount of one pay item of the employee's run when it
    // stands for a recurring allowance with a proration code; other items
    // are left alone.
    void ProrateAllowanceRow(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, NplState& npl, PayTotals& totals,
                             payengine::PayItemStore& items, const payengine::PayItem& row);

    // What the formula pass needs to prorate the employee's recurring
    // formula items by their dates; nullopt when the company does not
    // prorate them.
    std::optional<payengine::FormulaItemProration> FormulaItemProration(EmployeeServices& env, const EmployeeInputs& in);

private:
    struct LeaveTotals {
        payrules::DayCount leave;   // days that reduce the allowance
        payrules::DayCount forfeit; // no-pay, absence and sick days of the month
    };
    const std::vector<payrules::AllowanceRow>& allowanceRows(EmployeeServices& env, const EmployeeInputs& in);
    // The employee's rows of the codes the run prorates (the proration asks
    // only for those), in the same order.
    const std::vector<payrules::AllowanceRow>& proratedRows(EmployeeServices& env, const EmployeeInputs& in);
    const payrules::ProrationCode* prorationCode(const RunSetup& setup, const QString& runId, const QString& code);
    // Leave days of a code in the run's period, or in the period given.
    payrules::DayCount leaveDaysOfCode(const RunSetup& setup, const RecordKey& key, const payrules::EmployeeCalendar& employeeCalendar,
                                       const RateState& rates, const QString& leaveCode, bool fromEffectiveDate,
                                       const QString& cycle1, const QString& cycle2, const QString& period = QString());
    payrules::DayCount otherLeaveDays(const RunSetup& setup, const RecordKey& key, const payrules::EmployeeCalendar& employeeCalendar,
                                      const RateState& rates, const payrules::ProrationCode& pr, const QString& cycle1,
                                      const QString& cycle2, LeaveTotals& totals, const QString& period = QString());
    // The month's leave days of the kinds the code names (step of the
    // leave days of the month): this period's, or the previous period's
    // for the customer who prorates by the month before.
    void monthLeaveDays(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates, const payrules::ProrationCode& pr, LeaveTotals& totals,
                        payrules::DayCount& otherThisRun);
    // The leave-day threshold of the customer whose absence deduction
    // counts too: the month's threshold days when they reach LVDAYS, else 0.
    payrules::DayCount thresholdLeaveDays(const RecordKey& key, NplState& npl, const payrules::ProrationCode& pr);
    void detailLeaveDays(EmployeeServices& env, const EmployeeInputs& in, const payrules::ProrationCode& pr, LeaveTotals& totals);
    void linkedLeaveDays(const RunSetup& setup, const RecordKey& key, const payrules::EmployeeCalendar& employeeCalendar, const RateState& rates, const payrules::ProrationCode& pr, LeaveTotals& totals);
    // Leave of the period's mid-month record (fixed amounts).
    void midMonthLeaveDays(const RunSetup& setup, const RecordKey& key, const payrules::EmployeeCalendar& employeeCalendar, const RateState& rates, const payrules::ProrationCode& pr, LeaveTotals& totals);
    Money postedAtMidMonth(const RecordKey& key, const QString& code);
    // The days (FREQUENCY) of the employee's rows of a no-pay table of the run.
    payrules::DayCount runDetailFrequency(EmployeeServices& env, const EmployeeInputs& in, payrules::NoPayTable table);
    std::optional<Money> headerValue(const RecordKey& key, const QString& column);
    QString nationalServiceCode(const RunSetup& setup) const;
    bool shiftWorker(const RecordKey& key);
    void postDeduction(EmployeeServices& env, const EmployeeInputs& in, payengine::PayItemStore& items, const QString& code, Money amount);
    // The leave-days percentage mode (PAYROLL/PRORATE_ALLW "PRORATEALLW").
    void prorateByLeaveDays(EmployeeServices& env, const EmployeeInputs& in, payengine::PayItemStore& items, const payengine::PayItem& item,
                            const payrules::SelectedAllowance& selected);
    const std::vector<payrules::LeaveDaysRange>& leaveDaysRanges(const QString& runId, const QString& code);
    payrules::DayCount approvedLeaveDays(const RecordKey& key, const RunDates& window);
    void prorateNpvpRow(db::Database& db, const RunSetup& setup, payrules::PayLog& notices, const RecordKey& key,
                        const SetupRow& employeeRow, const CareerState& career, PayTotals& totals,
                        payengine::PayItemStore& items, const payengine::PayItem& item,
                        const payrules::SelectedAllowance& selected);

    db::Database& db_;
    payengine::RunHeaderRow* header_;
    EmployeeAllowanceRows employeeRows_;
    std::unique_ptr<WindowedReader<payrules::AllowanceRow>> allowances_;
    QString rowsRun_, rowsEmployee_;
    std::vector<payrules::AllowanceRow> rows_;
    std::unique_ptr<WindowedReader<payrules::AllowanceRow>> prorated_;
    QStringList proratedCodes_;
    QString proratedRun_, proratedEmployee_;
    std::vector<payrules::AllowanceRow> proratedRows_;
    QString codesRun_;
    QHash<QString, payrules::ProrationCode> codes_;
    std::unique_ptr<db::Query> headerLeave_, leaveRows_, shiftWorker_;
    std::unique_ptr<db::Query> midYtd_, midHeader_, midPosted_;
    std::optional<bool> leaveTable_, employmentTable_, allocationTable_;
    std::unique_ptr<db::Query> approvedLeave_;
    QString rangesRun_;
    QHash<QString, std::vector<payrules::LeaveDaysRange>> ranges_;
};

} // namespace velto::payrun
