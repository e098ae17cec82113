/*
 * Prorates the allowance items of one employee's pay record, one item per call, and writes the
 * result back to the item's own row. ProrateAllowanceRow picks the recurring allowance row,
 * gathers leave days from the leave records, the no-pay rows or the pay header, adds the days
 * outside service and hands all of it to the payrules functions that do the arithmetic. Two modes
 * leave that path early: a percentage by leave days, and the NPVP item. Rows and proration codes
 * are cached by run and employee, while table checks and prepared queries last as long as the
 * pass. FormulaItemProration calculates nothing itself; it packs the same employee's rows, dates
 * and calendar for formula items.
 */
#include "payengine/proration_passes.h"

#include "common/values/rounding.h"
#include "payengine/pay_header_store.h"
#include "payrules/hire_proration.h"
#include "payrules/proration_utility.h"
#include "payrules/service_points.h"
#include "payengine/backpay_passes.h"
#include "payengine/employee_window.h"
#include "payengine/npl_passes.h"
#include "payengine/npl_record_rows.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_posting.h"
#include "payengine/run_row_presence.h"
#include "payengine/run_setup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>

namespace velto::payrun {

using payrules::DayCount;

namespace {

// A run without a company row reads as an empty parameter, so a comparison such as LINK_LEAVE with
// "T" simply fails and the default path is taken.
QString companyParameter(const RunSetup& setup, const char* column)
{
    const std::optional<SetupRow>& company = setup.companyParameters;
    return company ? company->text(QLatin1String(column)) : QString();
}

// Turns one set-up row into the leave kinds that reduce an allowance. The flags choose the
// built-in kinds and the OTHn columns add further leave codes, blank ones being left out so that
// they never reach the leave query.
payrules::ProrationCode prorationCodeOf(const SetupRow& row)
{
    payrules::ProrationCode c;
    c.code = row.text(QStringLiteral("PRORATE_CODE"));
    c.npl = row.flag(QStringLiteral("IS_NPL"));
    c.absent = row.flag(QStringLiteral("IS_ABSENT"));
    c.annual = row.flag(QStringLiteral("IS_ANL"));
    c.sick = row.flag(QStringLiteral("IS_SIC"));
    c.nationalService = row.flag(QStringLiteral("IS_NSP"));
    // Older tables stop at OTH5; a missing column reads empty.
    for (int i = 1; i <= 15; ++i) {
        const QString leaveCode = row.text(QStringLiteral("OTH%1").arg(i)).trimmed();
        if (!leaveCode.isEmpty())
            c.otherLeaveCodes << leaveCode;
    }
    // The presence of the column, not its value, decides whether threshold counting runs at all. A
    // column holding 0 still sets hasThreshold, and thresholdLeaveDays then returns no days.
    c.hasThreshold = row.has(QStringLiteral("LVDAYS"));
    if (c.hasThreshold)
        c.leaveDayThreshold = row.money(QStringLiteral("LVDAYS"));
    return c;
}

// The urgent-leave customer's allowance: half of it (50.00 at most) off for
// each approved day of the month's sick or no-pay leave and of its urgent
// annual leave, down to 0.
Money urgentLeaveReducedAmount(db::Database& db, const RecordKey& key, Money amount)
{
    // Both tables are joined below, so without either one there is no leave to count and the
    // amount comes back unchanged.
    if (!db.tableExists(QStringLiteral("LEAV_TRX")) || !db.tableExists(QStringLiteral("EMPLEAVE")))
        return amount;
    // The column is named in the SELECT only when the table has it, since naming a missing column
    // would make the query fail. Without it no annual leave can be shown to be urgent, so every
    // ANNU row is passed over.
    const bool urgentColumn = db.columnExists(QStringLiteral("EMPLEAVE"), QStringLiteral("ISURGENT"));
    const QDate first(key.PeriodYear, key.PeriodMonth, 1);
    db::Query q(db, QStringLiteral("SELECT T.LEAVE_CODE%1 FROM LEAV_TRX T JOIN EMPLEAVE L ON T.ID = L.AUTOINC "
                                   "WHERE T.EMPCODE=:E AND T.APPROVED='Y' AND T.[DATE]>=:F AND T.[DATE]<=:T "
                                   "AND T.LEAVE_CODE IN ('ANNU', 'SICK', 'NPL')")
                        .arg(urgentColumn ? QStringLiteral(", L.ISURGENT") : QString()));
    // The last day is found by going one month on and one day back, which gives the right month
    // length: for February 2024, 1 March less a day is 29 February.
    q.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("F"), first).bind(QStringLiteral("T"), first.addMonths(1).addDays(-1));
    qint64 count = 0;
    for (q.open(); !q.eof(); q.next()) {
        // Only annual leave has to be urgent to count. SICK and NPL rows count as they are, and
        // each row adds one whatever its length, because no day column is read.
        if (q.text(QStringLiteral("LEAVE_CODE")) == QLatin1String("ANNU") && !(urgentColumn && q.boolean(QStringLiteral("ISURGENT"))))
            continue;
        ++count;
    }
    // An amount of 80.00 has a half of 40.00, so one row leaves 40.00 and two leave 0. An amount
    // of 120.00 is capped at 50.00 a row: two rows leave 20.00, and three would give -30.00, which
    // the last line turns into 0.
    const Money half = amount >= Money::fromUnits(100) ? Money::fromUnits(50) : common::RoundDec(2, amount.div(qint64(2)));
    const Money reduced = common::RoundDec(2, amount - half.mul(count));
    return reduced.isNegative() ? Money() : reduced;
}

// The employee's allowance rows, each as the proration takes it (by
// column position); `codes` narrows them to some allowance codes.
QString allowanceRowsSql(const QString& codes)
{
    // The column order here is a contract with allowanceRowOf, which reads by position. EMP_NO
    // comes first because the windowed reader is keyed on it. Sorting by RID within the employee
    // gives the table's order, which allowanceRows reproduces for rows handed in from outside.
    return QStringLiteral("SELECT EMP_NO, ALLOW_CODE, ID, AMT, IS_PAY_MONTHLY, EFFDATE, STARTDATE, ENDDATE, START_MTH, "
                          "START_YEAR, END_MTH, END_YEAR FROM EMP_ALW WHERE EMP_NO IN (:WINDOW)")
        + (codes.isEmpty() ? QString() : QStringLiteral(" AND ALLOW_CODE IN (%1)").arg(codes))
        + QStringLiteral(" ORDER BY EMP_NO, RID");
}

// Position 0 is EMP_NO and is not copied, so the fields start at 1. Adding or moving a column in
// allowanceRowsSql means renumbering here, or dates and amounts would land in the wrong fields.
payrules::AllowanceRow allowanceRowOf(const db::Query& q)
{
    payrules::AllowanceRow a;
    a.allowCode = q.value(1).asString();
    a.id = q.value(2).asInt();
    a.amount = q.value(3).asMoney();
    a.isPayMonthly = q.value(4).asString();
    a.effDate = q.value(5).asDate();
    a.startDate = q.value(6).asDate();
    a.endDate = q.value(7).asDate();
    a.startMonth = int(q.value(8).asInt());
    a.startYear = int(q.value(9).asInt());
    a.endMonth = int(q.value(10).asInt());
    a.endYear = int(q.value(11).asInt());
    return a;
}

// Beyond this many prorated codes the rows are taken whole.
constexpr int kMostNarrowedCodes = 100;

} // namespace

AllowanceProrationPass::AllowanceProrationPass(db::Database& db, payengine::RunHeaderRow* header,
                                               EmployeeAllowanceRows employeeRows)
    : db_(db)
    , header_(header)
    , employeeRows_(std::move(employeeRows))
{
    // The test reads the member because the parameter has just been moved from. The pass's own
    // reader exists only when no row source was supplied, and allowanceRows relies on that: its
    // else branch uses allowances_ without a null test.
    if (!employeeRows_)
        allowances_ = std::make_unique<WindowedReader<payrules::AllowanceRow>>(
            db, allowanceRowsSql(QString()), QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMP_ALW")}, allowanceRowOf);
}

AllowanceProrationPass::~AllowanceProrationPass() = default;

// Returns all of the employee's recurring rows, whichever source they come from. The reference is
// to a single buffer that is refilled when another employee or run is asked for, so a caller that
// needs the rows longer must copy them.
const std::vector<payrules::AllowanceRow>& AllowanceProrationPass::allowanceRows(EmployeeServices& env, const EmployeeInputs& in)
{
    if (rowsRun_ == env.runId() && rowsEmployee_ == in.key.EmpCode)
        return rows_;
    if (employeeRows_) {
        // In the table's order, as the pass's own read gives them.
        const QList<payengine::RecurringAllowance> held = employeeRows_(env.RunEmployees, in.key.EmpCode);
        // Pointers are sorted instead of the rows themselves, to avoid moving whole records about.
        // They point into `held`, which therefore has to stay alive and unchanged until the
        // copying loop has finished.
        std::vector<const payengine::RecurringAllowance*> order;
        order.reserve(size_t(held.size()));
        for (const payengine::RecurringAllowance& r : held)
            order.push_back(&r);
        // A stable sort keeps rows with equal rid in the order they were supplied, so the choice
        // among them does not vary from call to call.
        std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->rid < b->rid; });
        rows_.clear();
        rows_.reserve(order.size());
        for (const payengine::RecurringAllowance* r : order) {
            payrules::AllowanceRow a;
            a.allowCode = r->code;
            a.id = r->id;
            a.amount = r->amount;
            a.isPayMonthly = r->isPayMonthly;
            a.effDate = r->effDate;
            a.startDate = r->startDate;
            a.endDate = r->endDate;
            a.startMonth = r->startMonth;
            a.startYear = r->startYear;
            a.endMonth = r->endMonth;
            a.endYear = r->endYear;
            rows_.push_back(std::move(a));
        }
    } else {
        const QList<payrules::AllowanceRow>& rows = allowances_->rowsOf(env.RunEmployees, in.key.EmpCode);
        rows_.assign(rows.begin(), rows.end());
    }
    rowsRun_ = env.runId();
    rowsEmployee_ = in.key.EmpCode;
    return rows_;
}

// Gives the employee's rows for the codes that the run prorates. With few codes the narrowing is
// done in SQL or, for supplied rows, in memory; beyond the limit the full set is returned, so
// callers must still match on the code themselves.
const std::vector<payrules::AllowanceRow>& AllowanceProrationPass::proratedRows(EmployeeServices& env, const EmployeeInputs& in)
{
    // Called for its effect, not its result: it makes sure codes_ holds the codes of this run.
    // Without it the size test and the narrowing below could work from the previous run's codes.
    prorationCode(env.setup(), env.runId(), QString());
    if (codes_.size() > kMostNarrowedCodes)
        return allowanceRows(env, in);
    if (proratedRun_ == env.runId() && proratedEmployee_ == in.key.EmpCode)
        return proratedRows_;
    if (employeeRows_) {
        // The rows held are narrowed here to the codes the run prorates.
        proratedRows_.clear();
        for (const payrules::AllowanceRow& r : allowanceRows(env, in))
            if (codes_.contains(r.allowCode))
                proratedRows_.push_back(r);
        proratedRun_ = env.runId();
        proratedEmployee_ = in.key.EmpCode;
        return proratedRows_;
    }
    QStringList codes = codes_.keys();
    // Sorting makes equal sets of codes compare equal whatever order the container gives its keys
    // in. That lets the prepared reader be kept across runs until the set-up really changes.
    codes.sort();
    if (!prorated_ || codes != proratedCodes_) {
        QStringList names;
        // One placeholder is made for each code. Two codes produce "AND ALLOW_CODE IN (:PC0,
        // :PC1)", and the bind loop below must use the same numbering.
        for (int i = 0; i < codes.size(); ++i)
            names << QStringLiteral(":PC%1").arg(i);
        prorated_ = std::make_unique<WindowedReader<payrules::AllowanceRow>>(
            db_, allowanceRowsSql(names.join(QLatin1String(", "))), QStringLiteral("EMP_NO"),
            QStringList{QStringLiteral("EMP_ALW")}, allowanceRowOf);
        for (int i = 0; i < codes.size(); ++i)
            prorated_->bind(QStringLiteral("PC%1").arg(i), codes.at(i));
        proratedCodes_ = codes;
    }
    const QList<payrules::AllowanceRow>& rows = prorated_->rowsOf(env.RunEmployees, in.key.EmpCode);
    proratedRows_.assign(rows.begin(), rows.end());
    proratedRun_ = env.runId();
    proratedEmployee_ = in.key.EmpCode;
    return proratedRows_;
}

// Rebuilds the code table when the run changes, then looks the code up. The pointer returned
// refers to an entry of codes_, so it holds only until a call with another run id clears the
// table; null means that the code has no proration set-up.
const payrules::ProrationCode* AllowanceProrationPass::prorationCode(const RunSetup& setup, const QString& runId, const QString& code)
{
    if (codesRun_ != runId) {
        codes_.clear();
        for (const SetupRow& row : setup.prorationCodes) {
            const payrules::ProrationCode c = prorationCodeOf(row);
            // When the set-up lists a code twice, the first row wins. ProrateAllowanceRow follows
            // the same rule when it counts leave by kind and stops at the first match.
            if (!codes_.contains(c.code))
                codes_.insert(c.code, c);
        }
        codesRun_ = runId;
    }
    const auto it = codes_.constFind(code);
    return it == codes_.constEnd() ? nullptr : &*it;
}

QString AllowanceProrationPass::nationalServiceCode(const RunSetup& setup) const
{
    // A blank parameter and the filler value DUMMY both mean that the company has named no code of
    // its own, and NSP is used instead.
    const QString code = companyParameter(setup, "CP38_CODE").trimmed();
    return code.isEmpty() || code == QLatin1String("DUMMY") ? QStringLiteral("NSP") : code;
}

// Whether the table and its column exist is checked once and remembered for the life of the pass.
// An employee without an EMPLOYMT row counts as not being a shift worker.
bool AllowanceProrationPass::shiftWorker(const RecordKey& key)
{
    if (!employmentTable_)
        employmentTable_ = db_.tableExists(QStringLiteral("EMPLOYMT"))
            && db_.columnExists(QStringLiteral("EMPLOYMT"), QStringLiteral("SHIFT_WORKER"));
    if (!*employmentTable_)
        return false;
    if (!shiftWorker_)
        shiftWorker_ = std::make_unique<db::Query>(db_, QStringLiteral("SELECT SHIFT_WORKER FROM EMPLOYMT WHERE EMP_NO=:EMP_NO"));
    shiftWorker_->bind(QStringLiteral("EMP_NO"), key.EmpCode);
    shiftWorker_->open();
    const bool shift = !shiftWorker_->eof() && shiftWorker_->text(QStringLiteral("SHIFT_WORKER")) == QLatin1String("T");
    shiftWorker_->close();
    return shift;
}

// Adds up the approved leave of one code in one period, for records of either of the two cycles.
// Passing the same cycle twice limits the count to that run, and an empty period means the
// record's own. With fromEffectiveDate set, the start comes from rates.AllowanceEffectiveDate, so
// that field must be settled before the call.
DayCount AllowanceProrationPass::leaveDaysOfCode(const RunSetup& setup, const RecordKey& key, const payrules::EmployeeCalendar& employeeCalendar, const RateState& rates, const QString& leaveCode, bool fromEffectiveDate,
                                                 const QString& cycle1, const QString& cycle2, const QString& period)
{
    // The leave records belong to the leave subsystem; a company without
    // them has no leave to count.
    if (!leaveTable_)
        leaveTable_ = db_.tableExists(QStringLiteral("LEAV_TRX"));
    if (!*leaveTable_)
        return DayCount();
    if (!leaveRows_)
        leaveRows_ = std::make_unique<db::Query>(db_,
            QStringLiteral("SELECT [DATE], [DAY], [HOUR], CYCLE, C_L_TYPE, APPROVED FROM LEAV_TRX WHERE EMPCODE=:EMPCODE "
                           "AND LEAVE_CODE=:CODE AND PERIOD=:PERIOD ORDER BY RID"));
    // Under the run's working-day rule leave on a day off does not count,
    // except for shift workers, whose calendar is their roster.
    const bool workingDaysOnly = companyParameter(setup, "PRORATE_ALLW_FMLR") == QLatin1String("1") && !shiftWorker(key);
    // An invalid date means no lower limit. An allowance without an effective date therefore has
    // all its leave of the period counted.
    const QDate from = fromEffectiveDate ? rates.AllowanceEffectiveDate : QDate();
    DayCount total;
    leaveRows_->bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("CODE"), leaveCode);
    leaveRows_->bind(QStringLiteral("PERIOD"), period.isEmpty() ? key.Period : period);
    for (leaveRows_->open(); !leaveRows_->eof(); leaveRows_->next()) {
        const QString cycle = leaveRows_->text(QStringLiteral("CYCLE"));
        if (cycle != cycle1 && cycle != cycle2)
            continue;
        // Late leave is deducted on its own and does not reduce allowances.
        if (leaveRows_->text(QStringLiteral("C_L_TYPE")) == QLatin1String("L"))
            continue;
        if (leaveRows_->text(QStringLiteral("APPROVED")) != QLatin1String("Y"))
            continue;
        const QDate date = leaveRows_->date(QStringLiteral("DATE"));
        // Leave on the effective date itself still counts, as only earlier dates are dropped. A
        // record without a date cannot be placed before or after it, so this test lets it through.
        if (from.isValid() && date.isValid() && date < from)
            continue;
        if (workingDaysOnly) {
            // A date that the employee's calendar does not hold is treated like an "O" day and
            // skipped. The index has to be tested first, because a negative one would read outside
            // the rows.
            const qsizetype i = employeeCalendar.indexOf(date);
            if (i < 0 || employeeCalendar.rows()[size_t(i)].workCode == QLatin1String("O"))
                continue;
        }
        total += leaveRows_->money(QStringLiteral("DAY")) + leaveRows_->money(QStringLiteral("HOUR"));
    }
    leaveRows_->close();
    return total;
}

// Days of the extra leave codes go to two places: they are the return value, which the caller adds
// to totals.leave, and they are added to totals.forfeit here. Adding them to totals.leave here as
// well would count them twice.
DayCount AllowanceProrationPass::otherLeaveDays(const RunSetup& setup, const RecordKey& key, const payrules::EmployeeCalendar& employeeCalendar, const RateState& rates, const payrules::ProrationCode& pr,
                                                const QString& cycle1, const QString& cycle2, LeaveTotals& totals,
                                                const QString& period)
{
    DayCount sum;
    for (const QString& leaveCode : pr.otherLeaveCodes) {
        const DayCount d = leaveDaysOfCode(setup, key, employeeCalendar, rates, leaveCode, true, cycle1, cycle2, period);
        sum += d;
        totals.forfeit += d;
    }
    return sum;
}

DayCount AllowanceProrationPass::runDetailFrequency(EmployeeServices& env, const EmployeeInputs& in, payrules::NoPayTable table)
{
    // The record's no-pay rows as the no-pay passes left them (read again
    // when another statement wrote the table since).
    const NoPayRecordRows::TableNames names = table == payrules::NoPayTable::NplDay
                                                  ? NoPayRecordRows::TableNames{"P_DTRXND", "NPL_DAY_TYPE"}
                                                  : NoPayRecordRows::TableNames{"P_DTRXAS", "ABSENT_TYPE"};
    DayCount days;
    // Frequencies are added with their signs, so rows of 2 and -1 come to 1 day. Callers that need
    // a size and not a balance take the absolute value of the sum.
    for (const NoPayRecordRows::Row& r : env.noPayRecordRows().rows(int(table), names, in.key.Period, in.key.RunCode, in.key.EmpCode))
        days += r.frequency;
    return days;
}

// Reads one leave figure of the pay header, and returns nothing when the record has no header row.
// The callers treat that as 0 days.
std::optional<Money> AllowanceProrationPass::headerValue(const RecordKey& key, const QString& column)
{
    // The shared header row is used only when it belongs to the same database object as this pass.
    // Otherwise its values could come from a different connection than the rest of the figures.
    if (header_ && &header_->database() == &db_) {
        const std::optional<payengine::RunHeaderRow::Row>& row = header_->row(key.Period, key.RunCode, key.EmpCode);
        if (!row)
            return std::nullopt;
        return payengine::HeaderRecord(*row).money(column);
    }
    // This fallback selects two columns only, so `column` must be ANLV_CUR or SICKLV_CUR on this
    // path. A new header figure has to be added to the SELECT as well.
    if (!headerLeave_)
        headerLeave_ = std::make_unique<db::Query>(db_,
            QStringLiteral("SELECT ANLV_CUR, SICKLV_CUR FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"));
    headerLeave_->bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("CYCLE"), key.RunCode);
    headerLeave_->bind(QStringLiteral("EMPCODE"), key.EmpCode);
    headerLeave_->open();
    std::optional<Money> v;
    if (!headerLeave_->eof())
        v = headerLeave_->money(column);
    headerLeave_->close();
    return v;
}

// Takes the leave from what the run has already worked out: no-pay rows for the first two kinds
// and the header for the others. Annual leave reduces the allowance but does not count towards
// forfeiting it, while the other three kinds do both.
void AllowanceProrationPass::detailLeaveDays(EmployeeServices& env, const EmployeeInputs& in, const payrules::ProrationCode& pr, LeaveTotals& totals)
{
    const auto add = [&totals](DayCount d, bool forfeits) {
        totals.leave += d;
        if (forfeits)
            totals.forfeit += d;
    };
    if (pr.npl)
        add(runDetailFrequency(env, in, payrules::NoPayTable::NplDay), true);
    if (pr.absent)
        add(runDetailFrequency(env, in, payrules::NoPayTable::Absent), true);
    if (pr.annual)
        add(headerValue(in.key, QStringLiteral("ANLV_CUR")).value_or(Money()), false);
    if (pr.sick)
        add(headerValue(in.key, QStringLiteral("SICKLV_CUR")).value_or(Money()), true);
}

// The counterpart of detailLeaveDays for companies that link leave: the same four kinds and the
// same forfeit rule, but counted from the leave records of both cycles. A change to one method's
// forfeit flags normally belongs in the other too.
void AllowanceProrationPass::linkedLeaveDays(const RunSetup& setup, const RecordKey& key, const payrules::EmployeeCalendar& employeeCalendar, const RateState& rates, const payrules::ProrationCode& pr, LeaveTotals& totals)
{
    const QString m = QStringLiteral("M");
    const QString e = QStringLiteral("E");
    const auto add = [&](bool asked, const char* leaveCode, bool forfeits) {
        if (!asked)
            return;
        const DayCount d = leaveDaysOfCode(setup, key, employeeCalendar, rates, QLatin1String(leaveCode), true, m, e);
        totals.leave += d;
        if (forfeits)
            totals.forfeit += d;
    };
    add(pr.npl, "NPL", true);
    add(pr.absent, "ABSENT", true);
    add(pr.annual, "ANNU", false);
    add(pr.sick, "SICK", true);
}

// Gathers the leave for the run by one of three routes: the previous month's records, the linked
// leave records, or the run's own figures. Besides the totals it hands back otherThisRun, which
// the caller needs separately for the threshold.
void AllowanceProrationPass::monthLeaveDays(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates, const payrules::ProrationCode& pr, LeaveTotals& totals,
                                            DayCount& otherThisRun)
{
    const QString e = QStringLiteral("E");
    if (env.variants.proratesByPreviousMonthsLeave) {
        const QString previous = in.key.PreviousPeriod;
        // This is an assignment, not an addition: in this mode the previous period's leave
        // replaces whatever the caller had gathered from the mid-month run.
        totals.leave = otherLeaveDays(env.setup(), in.key, env.employeeCalendar, rates, pr, e, e, totals, previous);
        const auto add = [&](bool asked, const QString& leaveCode) {
            if (asked)
                totals.leave += leaveDaysOfCode(env.setup(), in.key, env.employeeCalendar, rates, leaveCode, true, e, e, previous);
        };
        add(pr.nationalService, QStringLiteral("NSP"));
        add(pr.npl, QStringLiteral("NPL"));
        add(pr.absent, QStringLiteral("ABSENT"));
        add(pr.annual, QStringLiteral("ANNU"));
        add(pr.sick, QStringLiteral("SICK"));
        // The current period's extra leave is wanted only for the threshold. A throwaway total
        // takes its forfeit days, which would otherwise mix with those of the previous month.
        LeaveTotals thisRun;
        otherThisRun = otherLeaveDays(env.setup(), in.key, env.employeeCalendar, rates, pr, e, e, thisRun);
        return;
    }
    if (companyParameter(env.setup(), "LINK_LEAVE") == QLatin1String("T"))
        linkedLeaveDays(env.setup(), in.key, env.employeeCalendar, rates, pr, totals);
    else
        detailLeaveDays(env, in, pr, totals);
    otherThisRun = otherLeaveDays(env.setup(), in.key, env.employeeCalendar, rates, pr, e, e, totals);
    totals.leave += otherThisRun;
    if (pr.nationalService)
        totals.leave += leaveDaysOfCode(env.setup(), in.key, env.employeeCalendar, rates, nationalServiceCode(env.setup()), true, e, e);
}

// Adds the days of the $DABS item to the count and stores the new figure in npl, so a second call
// without resetting it would add them again. The threshold is a switch and not an allowance of
// free days: with a threshold of 5, 4 days return 0 and 5 days return all 5.
DayCount AllowanceProrationPass::thresholdLeaveDays(const RecordKey& key, NplState& npl, const payrules::ProrationCode& pr)
{
    // The absence deduction item's days of the run count too.
    const DayCount days = npl.LeaveDaysForThreshold
                          + PayPosting(db_).GetAllowanceDetailValue(key.EmpCode, key.Period, key.RunCode, QStringLiteral("$DABS"),
                                                                    QStringLiteral("FREQUENCY"));
    npl.LeaveDaysForThreshold = days;
    return !pr.leaveDayThreshold.isZero() && days >= pr.leaveDayThreshold ? days : DayCount();
}

// Posts leave to an allowance's separate deduction code. A code missing from the allowance set-up
// is logged and nothing is written, neither the item nor its history row.
void AllowanceProrationPass::postDeduction(EmployeeServices& env, const EmployeeInputs& in, payengine::PayItemStore& items, const QString& code,
                                           Money amount)
{
    if (!env.setup().allowance(code)) {
        env.LogMessage(QStringLiteral("Undefined Code! .Please go to the Allowance Setup table to define the Code :") + code
                      + QStringLiteral(" Employee : ") + in.key.EmpCode);
        return;
    }
    const payengine::RunKey k{in.key.Period, in.key.RunCode, in.key.EmpCode};
    // The amount is added to what the code already carries, because several allowances can name
    // the same deduction code. With 20.00 posted and 12.50 to come, the item becomes 32.50;
    // overwriting would lose the first allowance's share.
    const Money before = items.amountOf(k, code).value_or(Money());
    items.setAmount(k, code, before + common::RoundDec(2, amount), -998);
    payengine::PostRetroHistoryRow(db_, in.key.EmpCode, in.key.Period, in.key.RunCode, code, Money(), Money(), amount,
                                   env.retroHistoryRows().has(env.record(), code));
}

// Collects the leave that the mid-month run recorded, for the end run in fixed amount mode. The
// extra leave codes are not included, as the caller has counted them already; adding them here
// would double them.
void AllowanceProrationPass::midMonthLeaveDays(const RunSetup& setup, const RecordKey& key, const payrules::EmployeeCalendar& employeeCalendar, const RateState& rates, const payrules::ProrationCode& pr, LeaveTotals& totals)
{
    const QString m = QStringLiteral("M");
    if (pr.nationalService)
        totals.leave += leaveDaysOfCode(setup, key, employeeCalendar, rates, nationalServiceCode(setup), true, m, m);
    // Each statement is built on first use, then only bound again and opened. The reference it
    // returns is to an open query, which the caller must close before the next use.
    const auto run = [&](std::unique_ptr<db::Query>& q, const char* sql) -> db::Query& {
        if (!q)
            q = std::make_unique<db::Query>(db_, QLatin1String(sql));
        q->bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("PERIOD"), key.Period);
        q->open();
        return *q;
    };
    if (pr.npl || pr.absent) {
        db::Query& y = run(midYtd_, "SELECT NPLDAY, ABSENTDAY FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                    "AND CYCLE='M'");
        // No mid-month record simply means no days to add. Only the first row is read, and no-pay
        // and absence days count both as leave and towards forfeiting.
        if (!y.eof()) {
            const DayCount npl = pr.npl ? y.money(QStringLiteral("NPLDAY")) : DayCount();
            const DayCount absent = pr.absent ? y.money(QStringLiteral("ABSENTDAY")) : DayCount();
            totals.leave += npl + absent;
            totals.forfeit += npl + absent;
        }
        y.close();
    }
    if (pr.annual || pr.sick) {
        db::Query& h = run(midHeader_, "SELECT ANLV_CUR, SICKLV_CUR FROM P_HTRX WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                       "AND CYCLE='M'");
        if (!h.eof()) {
            if (pr.annual)
                totals.leave += h.money(QStringLiteral("ANLV_CUR"));
            if (pr.sick) {
                totals.leave += h.money(QStringLiteral("SICKLV_CUR"));
                totals.forfeit += h.money(QStringLiteral("SICKLV_CUR"));
            }
        }
        h.close();
    }
}

// Returns what the mid-month run posted for a code, or 0 when it posted nothing. If the code
// appears more than once the loop overwrites instead of summing, so the last row by NO and RID is
// the one taken.
Money AllowanceProrationPass::postedAtMidMonth(const RecordKey& key, const QString& code)
{
    if (!midPosted_)
        midPosted_ = std::make_unique<db::Query>(db_,
            QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE='M' AND EMPCODE=:EMPCODE "
                           "AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"));
    midPosted_->bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("EMPCODE"), key.EmpCode);
    midPosted_->bind(QStringLiteral("CODE"), code);
    Money amount;
    for (midPosted_->open(); !midPosted_->eof(); midPosted_->next())
        amount = midPosted_->money(QStringLiteral("AMOUNT"));
    midPosted_->close();
    return amount;
}

// The ranges of a code are read once per run. An empty list is cached too, so a code without
// ranges, or a database without the table, does not cause the same work again for each employee.
const std::vector<payrules::LeaveDaysRange>& AllowanceProrationPass::leaveDaysRanges(const QString& runId,
                                                                                      const QString& code)
{
    if (rangesRun_ != runId) {
        ranges_.clear();
        rangesRun_ = runId;
    }
    auto it = ranges_.find(code);
    if (it != ranges_.end())
        return it.value();
    std::vector<payrules::LeaveDaysRange> ranges;
    if (!allocationTable_)
        allocationTable_ = db_.tableExists(QStringLiteral("CUSTOM_ALLOCATE"));
    if (*allocationTable_) {
        db::Query q(db_, QStringLiteral("SELECT FROM_RANGES, TO_RANGES, [VALUE] FROM CUSTOM_ALLOCATE WHERE FEATURE_ID=1 "
                                        "AND CODE=:CODE ORDER BY FROM_RANGES, RID"));
        q.bind(QStringLiteral("CODE"), code);
        for (q.open(); !q.eof(); q.next())
            ranges.push_back({q.money(QStringLiteral("FROM_RANGES")), q.money(QStringLiteral("TO_RANGES")),
                              q.money(QStringLiteral("VALUE"))});
    }
    return ranges_.insert(code, std::move(ranges)).value();
}

// Unlike leaveDaysOfCode this sums approved leave of all codes by date alone, with both ends of
// the run's window included and no regard to cycle or leave period.
payrules::DayCount AllowanceProrationPass::approvedLeaveDays(const RecordKey& key, const RunDates& window)
{
    if (!leaveTable_)
        leaveTable_ = db_.tableExists(QStringLiteral("LEAV_TRX"));
    if (!*leaveTable_)
        return DayCount();
    if (!approvedLeave_)
        approvedLeave_ = std::make_unique<db::Query>(db_,
            QStringLiteral("SELECT SUM([DAY]) AS DAYS FROM LEAV_TRX WHERE EMPCODE=:EMP_NO AND [DATE]>=:DATE1 "
                           "AND [DATE]<=:DATE2 AND APPROVED='Y'"));
    approvedLeave_->bind(QStringLiteral("EMP_NO"), key.EmpCode).bind(QStringLiteral("DATE1"), window.RunStartDate);
    approvedLeave_->bind(QStringLiteral("DATE2"), window.RunEndDate);
    approvedLeave_->open();
    // SUM over no rows still returns one row, holding NULL, so testing for the end of the result
    // is not enough to recognise an employee without leave.
    const DayCount d = approvedLeave_->eof() || approvedLeave_->isNull(QStringLiteral("DAYS"))
        ? DayCount() : approvedLeave_->money(QStringLiteral("DAYS"));
    approvedLeave_->close();
    return d;
}

// The percentage mode: the amount comes from the code's leave-day ranges and the leave approved
// within the run's dates. It writes nothing when the allowance code is undefined, although a
// maintenance user still gets the log of the calculation.
void AllowanceProrationPass::prorateByLeaveDays(EmployeeServices& env, const EmployeeInputs& in, payengine::PayItemStore& items,
                                                const payengine::PayItem& item, const payrules::SelectedAllowance& selected)
{
    payrules::ProrateRecord r;
    r.empCode = in.key.EmpCode;
    r.allowCode = item.code;
    r.calendarKind = QStringLiteral("W");
    r.periodStart = in.window.RunStartDate;
    r.periodEnd = in.window.RunEndDate;
    if (selected.row) {
        r.allowStartDate = selected.row->startDate;
        r.effectiveDate = selected.row->effDate;
        r.endDate = selected.row->endDate;
        r.fullAmount = selected.row->amount;
    }
    r.hiredDate = env.employeeRow.date(QStringLiteral("HIRED_DATE"));
    r.terminationDate = env.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    payrules::ProrateUtility utility(r, &env.employeeCalendar);
    const payrules::DayCount leaveDays = approvedLeaveDays(in.key, in.window);
    const Money amount = utility.LeaveDaysPercentage(leaveDaysRanges(env.runId(), item.code), leaveDays);
    if (env.run().choices.MaintenanceUser) {
        const auto day = [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
        const auto inPeriod = [&r](QDate d) { return d.isValid() && d >= r.periodStart && d <= r.periodEnd; };
        // This figure is for the log only and does not affect the amount. It is shown as 0 when
        // the employee was hired or left within the run's dates, the first and last day included.
        const Money full = inPeriod(r.hiredDate) || inPeriod(r.terminationDate) ? Money() : r.fullAmount;
        const QStringList lines{
            QStringLiteral(" AllwCode                  : ") + item.code,
            QStringLiteral(" Hired Date                : ") + day(r.hiredDate),
            QStringLiteral(" Resignation Date          : ") + day(r.terminationDate),
            QStringLiteral(" Current Month Leave taken : ") + leaveDays.toString(2),
            QStringLiteral(" Percentage allocated      : ") + utility.percentage().toString(2),
            QStringLiteral(" Full Allowance$           : ") + full.toString(2),
            QStringLiteral(" Final amount$             : ") + amount.toString(2)};
        env.LogMessage(lines.join(QStringLiteral("\n\r")));
    }
    if (!env.setup().allowance(item.code)) {
        env.LogMessage(QStringLiteral("Undefined Code! .Please go to the Allowance Setup table to define the Code :") + item.code
                      + QStringLiteral(" Employee : ") + in.key.EmpCode);
        return;
    }
    items.setRowAmount(item.rid, amount);
}

void AllowanceProrationPass::prorateNpvpRow(db::Database& db, const RunSetup& setup, payrules::PayLog& notices, const RecordKey& key, const SetupRow& employeeRow, const CareerState& career, PayTotals& totals, payengine::PayItemStore& items,
                                            const payengine::PayItem& item, const payrules::SelectedAllowance& selected)
{
    // The NPVP amounts are a share of the employee's full monthly salary;
    // they go to the employee's MVPTRX rows, the pay item itself is 0.
    totals.NpvpBaseWage = career.MonthSalary;
    ComputeNpvpAmount(db, key, employeeRow, career, totals);
    // A mid-month run writes only what it pays.
    if (key.RunCode == QLatin1String("M") && !selected.paidAtMidMonth)
        return;
    if (!setup.allowance(item.code)) {
        notices.logMessage(QStringLiteral("Undefined Code! .Please go to the Allowance Setup table to define the Code :") + item.code
                      + QStringLiteral(" Employee : ") + key.EmpCode);
        return;
    }
    items.setRowAmount(item.rid, Money());
}

void AllowanceProrationPass::ProrateAllowanceRow(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, NplState& npl, PayTotals& totals, payengine::PayItemStore& items,
                                                 const payengine::PayItem& item)
{
    const QString& code = item.code;
    // The field is shared by successive items and leaveDaysOfCode filters by it. Without this
    // reset, an allowance that has no effective date would inherit the one before it and lose
    // earlier leave.
    rates.AllowanceEffectiveDate = QDate();
    const QString serviceCode = env.employeeRow.text(QStringLiteral("SERVICE_CODE")).trimmed();
    // The variable service item is known from the run's set-up, before the
    // increment pass that posts it runs: every employee of the run alike.
    const bool variableServiceItem = in.key.RunCode == QLatin1String("E") && env.variants.variableServicePoints
                                     && code == VariableServiceItemCode(env.setup());
    const bool serviceItem = (!serviceCode.isEmpty() && code == serviceCode) || variableServiceItem;
    const SetupRow* allowance = env.setup().allowance(code);
    // This pointer stays usable through the rest of the method because the later lookups made by
    // proratedRows pass the same run id and so do not rebuild the table.
    const payrules::ProrationCode* pr = prorationCode(env.setup(), env.runId(), code);
    const bool hasFormula = allowance && !allowance->text(QStringLiteral("FORMULA_CODE")).trimmed().isEmpty();
    // An allowance with a formula is not prorated as a recurring one even if it has a proration
    // code. Unless it is also the service item, its row is left as it stands.
    const bool recurringRow = pr && !hasFormula;
    const payrules::SelectedAllowance selected =
        payrules::SelectRecurringAllowanceRow(proratedRows(env, in), code, item.no, in.key.RunCode, in.key.Period, in.window.RunMidDate);
    // The company's other mode: a percentage of the allowance by the
    // month's leave days replaces the proration.
    if (env.switches.prorateAllowanceMode == QLatin1String("PRORATEALLW")) {
        if (recurringRow && selected.found())
            prorateByLeaveDays(env, in, items, item, selected);
        return;
    }
    // The service item goes on without a recurring row or a proration code, as its amount comes
    // from elsewhere. Any other item needs both, which is also why pr can be null below only for a
    // service item.
    if (!serviceItem && (!recurringRow || !selected.found()))
        return;
    // This must come before any leave is counted, because the counting methods read the date from
    // rates and do not receive it as an argument.
    if (selected.row && selected.row->effDate.isValid())
        rates.AllowanceEffectiveDate = selected.row->effDate;
    if (!serviceItem && code == QLatin1String("NPVP")) {
        prorateNpvpRow(env.database(), env.setup(), *env.ruleLog(), in.key, env.employeeRow, in.career, totals, items, item, selected);
        return;
    }
    // Service points are the points times their value (split between the
    // two runs of the month when the employee takes them by halves), or
    // the amount the variable service increment posted; they are then
    // prorated as any recurring allowance, by the leave kinds of their own
    // proration code when they have one.
    static const payrules::ProrationCode noLeaveKinds;
    // An empty code object has no leave kinds and no threshold, so the steps below can use pr
    // without testing for null and the leave rules of a code do not apply.
    if (!pr)
        pr = &noLeaveKinds;
    Money fullAmount = selected.amount;
    if (serviceItem) {
        if (env.variants.variableServicePoints) {
            fullAmount = item.amount;
        } else {
            const SetupRow& e = env.employeeRow;
            payrules::ServicePointEmployee points;
            points.serviceCode = serviceCode;
            points.servicePeriod = e.text(QStringLiteral("SVS_PERIOD")).trimmed();
            points.servicePercent = e.dbl(QStringLiteral("SVS_PERCENT"));
            points.servicePoints = e.dbl(QStringLiteral("SERVICE_POINT"));
            points.pointAmount = e.money(QStringLiteral("POINT_AMT"));
            // When the points give no allowance for this run the full amount is 0, and the row is
            // still written further down.
            fullAmount = payrules::ServicePointAllowance(points, in.key.RunCode).value_or(Money());
        }
    }

    const bool endOfMonth = in.key.RunCode == QLatin1String("E");
    const QString m = QStringLiteral("M");
    const QString e = QStringLiteral("E");
    LeaveTotals leave;
    // Cleared first so that an early return for a mid-month run does not leave the previous item's
    // forfeit days behind. The final figure is stored once all the leave has been gathered.
    npl.ForfeitLeaveDays = Money();
    const bool fixedAmounts = env.switches.fixedAmount;
    if (fixedAmounts) {
        // The whole month is prorated at its end: the mid-month run's leave
        // and record count too.
        leave.leave += otherLeaveDays(env.setup(), in.key, env.employeeCalendar, rates, *pr, m, m, leave);
        if (endOfMonth)
            midMonthLeaveDays(env.setup(), in.key, env.employeeCalendar, rates, *pr, leave);
    } else if (endOfMonth && !selected.paidAtMidMonth) {
        // Leave of the mid-month run, for an allowance that was not paid then.
        leave.leave += otherLeaveDays(env.setup(), in.key, env.employeeCalendar, rates, *pr, m, m, leave);
        if (pr->nationalService)
            leave.leave += leaveDaysOfCode(env.setup(), in.key, env.employeeCalendar, rates, nationalServiceCode(env.setup()), true, m, m);
    }
    // A mid-month run prorates only what it pays.
    if (in.key.RunCode == QLatin1String("M") && !selected.paidAtMidMonth)
        return;

    DayCount otherThisRun;
    monthLeaveDays(env, in, rates, *pr, leave, otherThisRun);

    // The month's leave days counted against the code's threshold.
    if (pr->hasThreshold) {
        DayCount threshold;
        // The absolute value is used so that a negative balance of no-pay days, such as -2, counts
        // as 2 days and does not cancel absence days.
        if (pr->npl)
            threshold += runDetailFrequency(env, in, payrules::NoPayTable::NplDay).abs();
        if (pr->absent)
            threshold += runDetailFrequency(env, in, payrules::NoPayTable::Absent).abs();
        npl.LeaveDaysForThreshold = threshold + otherThisRun.abs();
        if (env.variants.prorationThresholdWithAbsenceDeduction)
            leave.leave = thresholdLeaveDays(in.key, npl, *pr);
    }
    // The customer who also counts the leave the run took by kind.
    if (env.variants.prorationCountsLeaveByKind) {
        for (const SetupRow& row : env.setup().prorationCodes)
            if (row.text(QStringLiteral("PRORATE_CODE")) == code) {
                // This is added after the threshold has been applied, so leave counted by kind
                // still reduces the allowance when the threshold was not reached.
                leave.leave += LeaveDaysOfRunByKind(env.database(), in.key, row);
                break;
            }
    }
    npl.ForfeitLeaveDays = leave.forfeit;

    payrules::DayBasisInputs basisIn;
    basisIn.rule = companyParameter(env.setup(), "PRORATE_ALLW_FMLR");
    basisIn.runCode = in.key.RunCode;
    basisIn.paidAtMidMonth = selected.paidAtMidMonth;
    basisIn.fixedAmountMode = env.switches.fixedAmount;
    basisIn.semiMonthly = in.employee.IsSemiMonthly;
    basisIn.firstHalfWorkDays = in.window.FirstHalfWorkDays;
    basisIn.secondHalfWorkDays = in.window.SecondHalfWorkDays;
    basisIn.daysInMonth = QDate(in.key.PeriodYear, in.key.PeriodMonth, 1).daysInMonth();
    payrules::DayBasis basis = payrules::AllowanceDayBasis(basisIn);
    // The customer who prorates by the month before: the working days of
    // the pay group unless the employee was hired within the run.
    if (env.variants.proratesByPreviousMonthsLeave && basisIn.rule == QLatin1String("1") && !selected.paidAtMidMonth
        && !payrules::HiredWithinRange(env.ruleContext(), in.window.RunStartDate, in.window.RunEndDate))
        basis.basis = in.window.PayGroupWorkDays;
    // The customer's urgent-leave allowance is not prorated by leave.
    const bool urgentLeaveItem = env.variants.urgentLeaveAllowance(code);
    // The leave is cleared only after the forfeit days were stored, so the forfeit rule near the
    // end still sees them. With no leave days passed on, the reduction for this item is left to
    // urgentLeaveReducedAmount.
    if (urgentLeaveItem)
        leave.leave = DayCount();

    payengine::AllowanceServiceInputs service;
    service.code = code;
    service.row = selected.row;
    service.calendarDays = basisIn.rule == QLatin1String("5");
    service.fixedAmountMode = env.switches.fixedAmount;
    service.secondHalfOnly = selected.paidAtMidMonth;
    service.firstHalfDays = basis.firstHalf;
    service.secondHalfDays = basis.secondHalf;
    // Days before hiring or after leaving are worked out apart from leave, because they reduce the
    // allowance itself even when leave is charged to a separate deduction code.
    const DayCount outside = payengine::DaysOutsideServiceForAllowance(env.ruleContext(), service);

    // Leave goes to the allowance's own deduction code when it has one,
    // and otherwise comes off the allowance itself.
    const QString deductionCode = allowance ? allowance->text(QStringLiteral("DEDUCTION_CODE")).trimmed() : QString();
    // The last argument tells the function whether leave has a deduction code of its own. Its
    // result therefore has two parts, and both must be used: the amount for this row and the
    // deduction posted at the end.
    const payrules::ReducedAllowance reduced =
        payrules::ReduceAllowance(fullAmount, outside, leave.leave, basis.basis, !deductionCode.isEmpty());
    Money result = reduced.amount;
    // In fixed amount mode the split replaces the reduced amount. The service days are counted
    // again with secondHalfOnly off and the window's own half-month days, because the split works
    // on the whole month and not just on the half being paid.
    if (fixedAmounts && !serviceItem) {
        payrules::FixedAmountInputs split;
        split.runCode = in.key.RunCode;
        split.fixedAmountMode = true;
        service.secondHalfOnly = false;
        service.firstHalfDays = in.window.FirstHalfWorkDays;
        service.secondHalfDays = in.window.SecondHalfWorkDays;
        split.outsideDays = payengine::DaysOutsideServiceForAllowance(env.ruleContext(), service);
        split.leaveDays = leave.leave;
        split.firstHalfWorkDays = in.window.FirstHalfWorkDays;
        split.secondHalfWorkDays = in.window.SecondHalfWorkDays;
        split.amounts = payrules::EmployeeAllowanceAmounts(proratedRows(env, in), code, in.key.Period);
        // The split is given what was actually posted at mid-month, read from the stored record
        // and not calculated again, so a figure changed since then is taken as it stands.
        split.paidAtMidMonth = postedAtMidMonth(in.key, code);
        result = payrules::FixedAmountSplit(split);
    } else if (urgentLeaveItem) {
        result = urgentLeaveReducedAmount(env.database(), in.key, result);
    }
    // Forfeiting comes after every other rule, so a single forfeiting day sets the result to 0
    // whatever the proration gave. Annual leave taken from the built-in kinds does not trigger it.
    if (env.variants.forfeitsAllowanceOnLeave(code) && npl.ForfeitLeaveDays.raw() > 0)
        result = Money();

    if (!allowance) {
        env.LogMessage(QStringLiteral("Undefined Code! .Please go to the Allowance Setup table to define the Code :") + code
                      + QStringLiteral(" Employee : ") + in.key.EmpCode);
        return;
    }
    // The row is addressed by its rid and not by its code, so when a record holds the same
    // allowance twice each row keeps its own result. Rounding is left to this point so that the
    // steps before it work on the unrounded figure.
    items.setRowAmount(item.rid, common::RoundDec(2, result));
    if (!reduced.deduction.isZero())
        postDeduction(env, in, items, deductionCode, reduced.deduction);
}

// Returns nothing when the switch is off, which tells the caller that formula items are not
// prorated by working days.
std::optional<payengine::FormulaItemProration> AllowanceProrationPass::FormulaItemProration(EmployeeServices& env, const EmployeeInputs& in)
{
    if (!env.switches.formulaItemsByWorkDays)
        return std::nullopt;
    payengine::FormulaItemProration p;
    p.empCode = in.key.EmpCode;
    p.periodStart = in.window.RunStartDate;
    p.periodEnd = in.window.RunEndDate;
    // All of the employee's rows are given here, not the narrowed ones, because a formula item
    // need not have a proration code and would otherwise be missing.
    p.rows = allowanceRows(env, in);
    // The calendar is passed by address and belongs to env, so the returned object must not be
    // used after env has gone or moved on to another employee.
    p.calendar = &env.employeeCalendar;
    p.log = env.ruleLog();
    return p;
}

} // namespace velto::payrun
