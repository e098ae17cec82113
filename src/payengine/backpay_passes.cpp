/*
 * Turns back-dated increments, service points, variable service and NPVP set-up into amounts
 * stored for one employee's record. ComputeBackPay picks the career rows owed from before the run,
 * loads the calendar and the wages already paid, and gives payrules::ComputeBackSalary callbacks
 * through which it asks for the figures of a month. The salary result is posted first and then
 * reused for back overtime, whose months and increments come from it. The remaining entry points
 * are separate passes: they read their set-up, leave the arithmetic to payrules, and post items
 * through PayPosting or, for NPVP, update MVPTRX directly.
 */
#include "payengine/backpay_passes.h"
#include "payengine/employee_time_rows.h"
#include "payengine/item_steps.h"
#include "payengine/ot_import_passes.h"

#include "common/values/rounding.h"
#include "payengine/pay_adjustments.h"
#include "payrules/back_pay.h"
#include "payrules/day_rates.h"
#include "payrules/npvp.h"
#include "payrules/service_points.h"
#include "payrules/work_days.h"
#include "payengine/npl_passes.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_posting.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "statutory/cpf_limits.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace velto::payrun {

namespace {

const QString kBackEmp = QStringLiteral("EMPCODE");

PayItemScope backPayScope(const RecordKey& key) { return {key.Period, key.RunCode, key.EmpCode}; }

// Gives an empty text when the run has no company parameters, so a missing flag behaves like a
// blank one: it passes a test for "not 0" and fails a test for "T".
QString backPayCompanyText(const RunSetup& setup, const char* column)
{
    return setup.companyParameters ? setup.companyParameters->text(QLatin1String(column)).trimmed() : QString();
}

// IS_FUND of a code of the run year; "NA" for a code the year lacks.
QString backPayFundClassOf(const RunSetup& setup, const char* code)
{
    // A code that exists with a blank IS_FUND gives an empty text, not "NA". Callers rely on this
    // difference to tell an unclassified code from an absent one.
    const SetupRow* row = setup.allowance(QLatin1String(code));
    return row ? row->text(QStringLiteral("IS_FUND")).trimmed() : QStringLiteral("NA");
}

// The employee's calendar over a range wider than the run's: the months
// back pay walks lie before the rows the run loaded.
// The statement of that calendar, bound; calendarOf() takes its rows once
// it is open.
std::unique_ptr<db::Query> backPayCalendarQuery(db::Database& db, const RecordKey& key, QDate from, QDate to)
{
    // Both ends of the range are included, and the days arrive in date order.
    auto q = std::make_unique<db::Query>(db, QStringLiteral("SELECT DATE, WORKCODE FROM EMP_CLD WHERE EMP_NO=:EMPCODE "
                                                                       "AND DATE>=:FROM AND DATE<=:TO ORDER BY DATE"));
    q->bind(kBackEmp, key.EmpCode).bind(QStringLiteral("FROM"), from).bind(QStringLiteral("TO"), to);
    // Handed back unopened, so that the caller can either open it alone or open it together with
    // another statement.
    return q;
}

payrules::EmployeeCalendar calendarOf(db::Query& q)
{
    // Expects an open query, reads from its current row to the end and closes it. The columns are
    // taken by position, so the order DATE, WORKCODE in the SELECT matters.
    std::vector<payrules::CalendarDay> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.value(0).asDate(), q.value(1).asString()});
    q.close();
    return payrules::EmployeeCalendar(std::move(rows));
}

payrules::EmployeeCalendar backPayCalendar(db::Database& db, const RecordKey& key, QDate from, QDate to)
{
    const std::unique_ptr<db::Query> q = backPayCalendarQuery(db, key, from, to);
    q->open();
    return calendarOf(*q);
}

std::optional<payrules::BackPayWindow> backPayWindowOf(db::Database& db, const RunSetup& setup, const QString& payGroup, const QString& month)
{
    // The windows held by the set-up come first; PGRP_TRX is read only for a month they lack. If
    // the table has several rows for the month, the one with the lowest RID counts, and without a
    // row the month has no window.
    if (const PayGroupWindow* w = setup.periodWindow(payGroup, month))
        return payrules::BackPayWindow{w->start, w->mid, w->end};
    db::Query q(db, QStringLiteral("SELECT START_DATE, MID_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP=:PAY_GROUP "
                                              "AND PERIOD=:PERIOD ORDER BY RID"));
    q.bind(QStringLiteral("PAY_GROUP"), payGroup).bind(QStringLiteral("PERIOD"), month);
    q.open();
    if (q.eof())
        return std::nullopt;
    return payrules::BackPayWindow{q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("MID_DATE")),
                                   q.date(QStringLiteral("END_DATE"))};
}

payengine::SalaryAdjustment backPayAdjustment(const SetupRow& employeeRow, const payrules::CareerInputs& careerInputs, const Variants& variants, const payrules::CareerRow& row)
{
    // Only the salary type and the percentage come from the career row; schemes, currency and
    // exchange rate are the employee's and hold for all his rows.
    payengine::SalaryAdjustment a;
    a.salaryType = row.salaryType.trimmed();
    // A row without a percentage counts as 100 percent.
    a.percent = row.percent.value_or(100);
    a.pensionScheme = variants.salaryByPensionScheme;
    a.benefitScheme = employeeRow.text(QStringLiteral("BENEFIT_SCHEME")).trimmed();
    a.multiCurrency = careerInputs.multiCurrency;
    a.localCurrency = careerInputs.localCurrencyFlag == QLatin1String("T");
    a.foreignCurrency = careerInputs.foreignCurrencyCode;
    a.exchangeRate = careerInputs.exchangeRate;
    return a;
}

// A candidate row: effective in the run, owed from before it.
bool backPayOwedFromBeforeRun(const RunDates& window, const payrules::CareerRow& r)
{
    // For a run of 1 to 31 March, a row effective on 1 March and owed from 1 January qualifies;
    // one owed from 1 March does not, as nothing of it lies before the run. The validity test of
    // the progression date is needed because an invalid QDate sorts before valid ones and would
    // pass the "<" comparison.
    return r.effectiveDate.isValid() && r.effectiveDate >= window.RunStartDate && r.effectiveDate <= window.RunEndDate
        && r.progressionDate.isValid() && r.progressionDate < window.RunStartDate;
}

std::optional<SetupRow> backPayOvertimeCeilingRow(const RunSetup& setup, const QString& classification)
{
    // No row for the classification is a normal case: the overtime step then falls back on the
    // company's maximum.
    const SetupRow* r = setup.otCeiling(classification);
    if (!r)
        return std::nullopt;
    return *r;
}

Money backPayOvertime(db::Database& db, const RunSetup& setup, const RecordKey& key, const EmployeeFacts& employee, const SetupRow& employeeRow, const payengine::EmployeeContext& employeeContext, const Variants& variants, const RateState& rates, const payrules::BackPayResult& salary)
{
    // The result is the sum, over the back-dated months and the overtime types rated "C", of what
    // payrules::BackOvertimeForMonth finds in the overtime rows already paid. The tests that need
    // no query come first, so an employee who can owe nothing costs no read of P_DTRXOT.
    const QString classification = employeeRow.text(QStringLiteral("CLASSIFICATION_CODE")).trimmed();
    const std::optional<SetupRow> ceiling = backPayOvertimeCeilingRow(setup, classification);
    const QString payType = employeeRow.text(QStringLiteral("PAY_TYPE")).trimmed();
    // The increase counts only up to the OT ceiling's maximum.
    Money ceilingMax;
    // The maximum applies to pay types that begin with "S", except "SE", and only while the
    // company flag is not "0". For others ceilingMax keeps its initial value.
    if (backPayCompanyText(setup, "OT_CEILING_BASIC") != QLatin1String("0") && payType.startsWith(QLatin1Char('S'))
        && payType != QLatin1String("SE")) {
        // The classification's own row wins whatever maximum it holds; the company's figure is
        // used only when there is no such row.
        ceilingMax = ceiling ? ceiling->money(QStringLiteral("OT_CEILING_MAX"))
                             : setup.companyParameters.value_or(SetupRow()).money(QStringLiteral("OT_CEILING_MAX"));
    }
    // Both conditions must hold: a FIXRATE other than zero and a ceiling basis of "3" on the
    // classification's row. The company's parameters play no part here.
    const bool fixedRateClass = ceiling && !ceiling->money(QStringLiteral("FIXRATE")).isZero()
        && ceiling->text(QStringLiteral("OT_CEILING_BASIC")).trimmed() == QLatin1String("3");
    if (backPayCompanyText(setup, "AUTO_BAOT") == QLatin1String("T"))
        return Money();
    // Only the types rated on the current salary ("C") owe back overtime:
    // without one the months' OT rows are not read.
    const std::vector<SetupRow>& types = setup.overtimeTypes;
    if (std::none_of(types.begin(), types.end(), [](const SetupRow& type) {
            return type.text(QStringLiteral("OT_STATUS")).trimmed() == QLatin1String("C");
        }))
        return Money();

    // Finds the earliest month without relying on the order of salary.months. An empty text means
    // none found yet. Months compare correctly as yyyyMM text because the year comes first:
    // "202312" sorts before "202401".
    QString from;
    for (const payrules::BackPayMonth& m : salary.months)
        if (from.isEmpty() || m.month < from)
            from = m.month;
    std::vector<payrules::BackPayOvertimeRow> rows;
    // One read covers the whole span, from the earliest back-dated month up to and including the
    // first effective month, for all cycles and types. The loop below passes the complete list
    // each time and names the wanted month and type in the inputs.
    db::Query q(db, QStringLiteral("SELECT PERIOD, CYCLE, OTTYPE, OTFACTOR, OT_TYPE, OTHRS, OTRATE FROM P_DTRXOT "
                                              "WHERE EMPCODE=:EMPCODE AND PERIOD>=:FROM AND PERIOD<=:TO "
                                              "ORDER BY PERIOD, CYCLE, OTTYPE, RID"));
    q.bind(kBackEmp, key.EmpCode).bind(QStringLiteral("FROM"), from).bind(QStringLiteral("TO"), salary.firstEffectiveMonth);
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.text(QStringLiteral("PERIOD")), q.text(QStringLiteral("CYCLE")), int(q.integer(QStringLiteral("OTTYPE"))),
                        q.dbl(QStringLiteral("OTFACTOR")), q.text(QStringLiteral("OT_TYPE")), q.money(QStringLiteral("OTHRS")),
                        q.money(QStringLiteral("OTRATE"))});
    q.close();
    if (rows.empty())
        return Money();

    const payrules::PayRuleContext& c = employeeContext.rules;
    Money total;
    for (const payrules::BackPayMonth& m : salary.months) {
        payrules::BackOvertimeInputs in;
        in.month = m.month;
        in.firstEffectiveMonth = salary.firstEffectiveMonth;
        // The ceiling is applied month by month, since the old and new salary, and so the part of
        // the increment below the maximum, can differ between months.
        in.increment = payrules::BackPayIncrementUnderCeiling(ceilingMax, m.newSalary, m.increment, m.oldSalary);
        in.runCode = key.RunCode;
        in.midMonthOvertime = variants.backPayMidMonthOvertime;
        in.payType = c.payTypeLetter();
        in.monthsPerYear = employee.MonthsPerYear;
        in.hoursPerYear = employee.HoursPerYear;
        in.dailyHours = employee.DailyHours;
        in.rateDecimals = rates.RateDecimals;
        in.fixedRateClass = fixedRateClass;
        for (const SetupRow& type : setup.overtimeTypes) {
            // The same test as above, now per type: types with another status are skipped even
            // when the months have overtime rows for them.
            if (type.text(QStringLiteral("OT_STATUS")).trimmed() != QLatin1String("C"))
                continue;
            in.rate = type.dbl(QStringLiteral("OT_RATE"));
            in.otType = int(type.integer(QStringLiteral("OTTYPE")));
            total += payrules::BackOvertimeForMonth(in, rows);
        }
    }
    // The sum is returned as it stands; the caller rounds it once to 2 decimals.
    return total;
}

bool backPayFixedRateEmployee(EmployeeServices& env, const EmployeeInputs& in)
{
    // An employee without a misc row, or with a null or zero NUMERIC1, is not a fixed-rate
    // employee.
    const SetupRow* misc = env.timeRows().misc(env, in);
    const db::Value n = misc ? misc->value(QStringLiteral("NUMERIC1")) : db::Value();
    return !n.isNull() && !n.asMoney().isZero();
}

// "BACK", "BACKNCPF" and "BAOT" of the progressions owed from before the
// run.
// careerState: the employee's career state, the same as in.career, which
// the back overtime import's date takes over for the later passes.
void postBackPayItems(EmployeeServices& env, const EmployeeInputs& in, CareerState& careerState, const RateState& rates,
                      const CpfState& cpf, const ItemSteps* items)
{
    const std::vector<payrules::CareerRow>& career = env.careerInputs.rows;
    // An invalid date stands for "none found yet". The loop lowers it to the earliest progression
    // among the qualifying rows, which decides how far back the reads go.
    QDate earliest;
    for (const payrules::CareerRow& r : career)
        if (backPayOwedFromBeforeRun(in.window, r) && (!earliest.isValid() || r.progressionDate < earliest))
            earliest = r.progressionDate;
    // Nothing is owed from before the run: no item, nothing read.
    if (!earliest.isValid())
        return;

    const QString payGroup = env.employeeRow.text(QStringLiteral("PAY_GROUP")).trimmed();
    payrules::PayRuleContext rules = env.ruleContext();
    // The calendar starts on the first of the progression's month, or earlier if that month's pay
    // window does. With a progression on 10 March and a window from 26 February it starts on 26
    // February; with a window from 5 March it stays at 1 March.
    QDate calendarFrom(earliest.year(), earliest.month(), 1);
    if (const auto w = backPayWindowOf(env.database(), env.setup(), payGroup, earliest.toString(QStringLiteral("yyyyMM"))); w && w->start.isValid()
        && w->start < calendarFrom)
        calendarFrom = w->start;
    // The ordinary wage paid in each month the walk may ask, from the
    // earliest progression's month to the run's, is read with the calendar
    // (on a server in one exchange); a month outside them is read alone.
    const QString firstMonth = earliest.toString(QStringLiteral("yyyyMM"));
    const std::unique_ptr<db::Query> calendarQuery = backPayCalendarQuery(env.database(), in.key, calendarFrom, in.window.RunEndDate);
    db::Query paidOwByMonth(env.database(), QStringLiteral("SELECT PERIOD, SUM(CPFOWWAGE) FROM YTDEMPL WHERE EMPCODE=:EMPCODE "
                                                          "AND PERIOD>=:FROM AND PERIOD<=:TO GROUP BY PERIOD"));
    paidOwByMonth.bind(kBackEmp, in.key.EmpCode).bind(QStringLiteral("FROM"), firstMonth).bind(QStringLiteral("TO"), in.key.Period);
    db::Query::openTogether({calendarQuery.get(), &paidOwByMonth});
    const payrules::EmployeeCalendar calendar = calendarOf(*calendarQuery);
    // The rules keep a pointer to this local calendar, and the inputs below a pointer to the local
    // rules. Both must stay alive until ComputeBackSalary has returned.
    rules.calendar = &calendar;
    // Months without YTDEMPL rows get no entry here; the lookup below then gives a default Money
    // instead of reading again.
    QHash<QString, Money> paidOwOfMonth;
    for (; !paidOwByMonth.eof(); paidOwByMonth.next())
        paidOwOfMonth.insert(paidOwByMonth.value(0).asString(), paidOwByMonth.value(1).asMoney());
    paidOwByMonth.close();

    payrules::BackPayInputs owed;
    owed.rules = &rules;
    owed.fundClass = cpf.FundClass;
    const QString backClass = backPayFundClassOf(env.setup(), "BACK");
    const QString aboveClass = backPayFundClassOf(env.setup(), "BACKNCPF");
    // The split needs a BACKNCPF code in the run year and a fund class that differs from BACK's.
    // If BACK is "A" and BACKNCPF "B", the amounts are split; if BACKNCPF is absent, its "NA" also
    // differs from "A", which is why "NA" is excluded by name.
    owed.splitAtCeiling = backClass != aboveClass && aboveClass != QLatin1String("NA");
    owed.midMonthOvertime = env.variants.backPayMidMonthOvertime;
    // The whole career history is passed on, not just the rows that qualified above. Increment,
    // old salary and new salary of a row go through the same adjustment, so that they remain
    // comparable with each other.
    for (const payrules::CareerRow& r : career) {
        const payengine::SalaryAdjustment a = backPayAdjustment(env.employeeRow, env.careerInputs, env.variants, r);
        owed.rows.push_back({r.effectiveDate, r.progressionDate, r.code, payengine::AdjustSalaryByTypeAndCurrency(r.incrementAmount, a),
                           payengine::AdjustSalaryByTypeAndCurrency(r.oldSalary, a),
                           payengine::AdjustSalaryByTypeAndCurrency(r.newSalary, a)});
    }

    // These three statements are declared outside the callbacks, which capture them by reference
    // and rebind them for each month. They must therefore outlive the ComputeBackSalary call, and
    // each use closes its statement before the next one.
    db::Query paidOw(env.database(), QStringLiteral("SELECT SUM(CPFOWWAGE) FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD"));
    db::Query paidDays(env.database(), QStringLiteral("SELECT SUM(WORKDAY), SUM(ABSENTDAY), SUM(NPLDAY) FROM YTDEMPL "
                                                     "WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD"));
    db::Query paidMidDays(env.database(), QStringLiteral("SELECT SUM(WORKDAY), SUM(ABSENTDAY), SUM(NPLDAY) FROM YTDEMPL "
                                                        "WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE='M'"));
    owed.months.window = [&](const QString& month) { return backPayWindowOf(env.database(), env.setup(), payGroup, month); };
    owed.months.paidOrdinaryWage = [&](const QString& month) {
        // Both ends are included, matching the range read above. Inside it the held figures are
        // final, even for a month with no entry; only a month outside the range leads to a query.
        if (month >= firstMonth && month <= in.key.Period)
            return paidOwOfMonth.value(month);
        paidOw.bind(kBackEmp, in.key.EmpCode).bind(QStringLiteral("PERIOD"), month);
        paidOw.open();
        const Money paid = paidOw.eof() ? Money() : paidOw.value(0).asMoney();
        paidOw.close();
        return paid;
    };
    owed.months.ordinaryWageCeiling = [](const QString& month) {
        return statutory::GetCpfLimit(month, QStringLiteral("OWLIMIT"));
    };
    // Paid days are the work days less absent and no-pay days, summed over the month's rows: 22
    // worked, 1 absent and 2 no-pay give 19. With onlyMid, just the rows of cycle "M" count.
    owed.months.paidDays = [&](const QString& month, bool onlyMid) {
        db::Query& q = onlyMid ? paidMidDays : paidDays;
        q.bind(kBackEmp, in.key.EmpCode).bind(QStringLiteral("PERIOD"), month);
        q.open();
        const payrules::DayCount d = q.eof() ? payrules::DayCount()
                                             : q.value(0).asMoney() - q.value(1).asMoney() - q.value(2).asMoney();
        q.close();
        return d;
    };

    const payrules::BackPayResult salary = payrules::ComputeBackSalary(owed);
    PayPosting posting(env.database());
    const PayItemScope scope = backPayScope(in.key);
    // Rounding comes before the zero tests below, so a remainder such as 0.004 becomes zero and
    // posts no item.
    const Money back = common::RoundDec(2, salary.back);
    const Money above = common::RoundDec(2, salary.backNcpf);
    // The employee's item rows as the steps hold them (none once another
    // write came) find the item's row without a read of its own.
    const auto post = [&](Money amount, const QString& code) {
        posting.PostAllowanceDetailAmount(scope, amount, code, items ? items->heldItems(in) : nullptr);
    };
    if (!back.isZero())
        post(back, QStringLiteral("BACK"));
    if (!above.isZero())
        post(above, QStringLiteral("BACKNCPF"));

    // Back overtime follows from the salary increment, so without one, or without back-dated
    // months, the work ends here. backPayOvertime relies on this: it takes its first month from a
    // list that is not empty.
    if (salary.increment.isZero() || salary.months.empty())
        return;
    // The variant is tested first, so the misc row is looked up only for companies that use this
    // rule.
    if (env.variants.backPaySkipsFixedRateOvertime && backPayFixedRateEmployee(env, in))
        return;
    // That customer's back overtime comes with its overtime import, whose
    // date stands for the salary's effective date from here on.
    if (env.variants.backOvertimeByImport) {
        // The import replaces the calculation below entirely, so no "BAOT" is posted from here in
        // this case. The career state is passed as changeable because its effective date is moved.
        ImportOtBackPay(env.database(), in.key, env.employeeRow, careerState, env.variants);
        return;
    }
    const Money overtime = common::RoundDec(2, backPayOvertime(env.database(), env.setup(), in.key, in.employee, env.employeeRow, env.employeeContext, env.variants, rates, salary));
    // "BAOT" is posted only when the run year has that allowance code; otherwise the computed
    // amount is not used.
    if (!overtime.isZero() && env.setup().allowance(QStringLiteral("BAOT")))
        posting.PostAllowanceDetailAmount(scope, overtime, QStringLiteral("BAOT"));
}

} // namespace

void ComputeBackPay(EmployeeServices& env, const EmployeeInputs& in, CareerState& career, const RateState& rates, const CpfState& cpf,
                    const ItemSteps* items)
{
    // Its early returns end only the posting of back pay. The leave deductions below are still
    // considered when no progression is owed or no item was posted.
    postBackPayItems(env, in, career, rates, cpf, items);
    // Companies whose allowance codes carry no retro deduction codes take
    // the increment back on the no-pay leave of the back-dated months here.
    if (backPayCompanyText(env.setup(), "LINK_LEAVE") == QLatin1String("T")
        && !env.database().columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("RETRO_DEDUCTION_CODE")))
        RetroLeaveDeductions(env, in, rates);
}

Money BackPayWorkDays(EmployeeServices& env, const EmployeeInputs& in)
{
    const QDate from = in.career.SalaryProgressionDate;
    // The last day counted is the one before the effective date. Owed from 1 January and effective
    // on 1 March, the range runs from 1 January to the last day of February.
    const QDate to = in.career.SalaryEffectiveDate.isValid() ? in.career.SalaryEffectiveDate.addDays(-1) : QDate();
    // Zero when either date is missing, and also when the salary is owed from the very day it
    // takes effect, since the range then ends a day before it starts.
    if (!from.isValid() || !to.isValid() || from > to)
        return Money();
    payrules::PayRuleContext rules = env.ruleContext();
    // A calendar is read for just this range, because it can lie before the days loaded for the
    // run. It goes into a local copy of the rules, so the context held by env keeps its own
    // calendar.
    const payrules::EmployeeCalendar calendar = backPayCalendar(env.database(), in.key, from, to);
    rules.calendar = &calendar;
    return payrules::CountCalendarWorkDays(rules, from, to);
}

void PostServicePointAllowance(db::Database& db, const RecordKey& key, const SetupRow& employeeRow)
{
    const SetupRow& e = employeeRow;
    payrules::ServicePointEmployee s;
    s.serviceCode = e.text(QStringLiteral("SERVICE_CODE")).trimmed();
    s.servicePeriod = e.text(QStringLiteral("SVS_PERIOD")).trimmed();
    s.servicePercent = e.dbl(QStringLiteral("SVS_PERCENT"));
    s.servicePoints = e.dbl(QStringLiteral("SERVICE_POINT"));
    s.pointAmount = e.money(QStringLiteral("POINT_AMT"));
    // The run code goes along because payrules decides whether this run pays the allowance. No
    // value means nothing is posted, whereas an amount of zero would still go to the posting.
    const std::optional<Money> amount = payrules::ServicePointAllowance(s, key.RunCode);
    if (!amount)
        return;
    PayPosting(db).PostAllowanceDetailAmount(backPayScope(key), *amount, s.serviceCode);
}

QString VariableServiceItemCode(const RunSetup& setup)
{
    // A VAR_SERVICE of blanks only counts as not set.
    const QString varService = setup.generalParameters.text(QStringLiteral("VAR_SERVICE")).trimmed();
    return varService.isEmpty() ? QStringLiteral("VARSVS") : varService;
}

void ComputeVariableServiceIncrement(db::Database& db, const RunSetup& setup, payrules::PayLog& notices, const RecordKey& key, const SetupRow& employeeRow)
{
    if (key.RunCode != QLatin1String("E"))
        return;

    payrules::VariableServiceInputs in;
    const db::Value cat = db::Query::scalar(db, QStringLiteral("SELECT PERCENTS FROM CODE WHERE CATEGORY='CAT' AND CODE=:CODE"),
                                            {{QStringLiteral("CODE"), employeeRow.text(QStringLiteral("CATEGORY_CODE")).trimmed()}});
    // A category without a CODE row, or with a null percentage, contributes 0 percent.
    in.categoryPercent = cat.isNull() ? 0 : cat.asDouble();
    db::Value period;
    // The message of a failed read is passed on with the table name added, so that the log shows
    // which set-up table the failure concerns.
    try {
        period = db::Query::scalar(db, QStringLiteral("SELECT PERCENTS FROM SVSPERIOD WHERE COMPANY_CODE=:COMPANY AND PERIOD=:PERIOD"),
                                   {{QStringLiteral("COMPANY"), employeeRow.text(QStringLiteral("COMPANY_CODE")).trimmed()},
                                    {QStringLiteral("PERIOD"), key.Period}});
    } catch (const Error& e) {
        throw Error(e.message() + QStringLiteral(" Tablename SVSPERIOD"));
    }
    // A missing period percentage is reported but does not stop the step: the calculation goes on
    // with the initial value of periodPercent.
    if (period.isNull())
        notices.logMessage(QStringLiteral("Employee# ") + key.EmpCode + QStringLiteral(" Unable to locate the SVSPERIOD!"));
    else
        in.periodPercent = period.asDouble();

    const QString serviceCode = employeeRow.text(QStringLiteral("SERVICE_CODE")).trimmed();
    const PayItemScope scope = backPayScope(key);
    PayPosting posting(db);
    // The employee may have several items under the code; the ordering by NO and RID fixes which
    // amount is taken. It is read before anything is posted, as the posting below may change that
    // same item.
    const QString amountSql = QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                             "AND ALLW_DED_CODE=:CODE ORDER BY NO, RID");
    const db::Value item = db::Query::scalar(db, amountSql,
                                             {{QStringLiteral("PERIOD"), key.Period}, {QStringLiteral("CYCLE"), key.RunCode},
                                              {kBackEmp, key.EmpCode}, {QStringLiteral("CODE"), serviceCode}});
    // The query also runs with a blank service code, so its result is used only when the employee
    // really has a code.
    if (!serviceCode.isEmpty() && !item.isNull())
        in.serviceItem = item.asMoney();
    const payrules::VariableServiceResult r = payrules::VariableServiceIncrement(in);
    // The service item is written back only when payrules returns a new value for it; otherwise
    // the existing row is left alone.
    if (r.serviceItem)
        posting.PostAllowanceDetailAmount(scope, *r.serviceItem, serviceCode);
    // A zero share deletes the "VARAMT" row instead of posting, so that an amount from an earlier
    // computation of the same record does not remain.
    if (r.variableAmount.isZero())
        db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                          "AND ALLW_DED_CODE='VARAMT'"),
                       {{QStringLiteral("PERIOD"), key.Period}, {QStringLiteral("CYCLE"), key.RunCode}, {kBackEmp, key.EmpCode}});
    else
        posting.PostAllowanceDetailAmount(scope, r.variableAmount, QStringLiteral("VARAMT"));
    // Reached whether or not "VARAMT" was posted, and not tested for zero, unlike the amount
    // above.
    posting.PostAllowanceDetailAmount(scope, r.variableServiceItem, VariableServiceItemCode(setup));
}

Money ComputeNpvpAmount(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, const CareerState& career, const PayTotals& totals)
{
    if (totals.NpvpBaseWage.isZero())
        return Money();
    // Older companies have no NPVP set-up at all.
    if (!db.tableExists(QStringLiteral("NPVP")))
        return Money();
    const QString category = employeeRow.text(QStringLiteral("CATEGORY_CODE")).trimmed();
    std::vector<payrules::NpvpRow> rows;
    // YEAR is bracketed because it is also the name of an SQL function. The rows are passed on in
    // year order, and in RID order within a year.
    db::Query q(db, QStringLiteral("SELECT * FROM NPVP WHERE CLASS_CODE=:CODE ORDER BY [YEAR], RID"));
    q.bind(QStringLiteral("CODE"), category);
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.text(QStringLiteral("YEAR")).trimmed(), q.text(QStringLiteral("ALLOW_CODE")).trimmed(),
                        q.money(QStringLiteral("FIXAMOUNT")), q.dbl(QStringLiteral("PERCENT")), q.money(QStringLiteral("MIN_AMT")),
                        q.dbl(QStringLiteral("MTH"))});
    q.close();
    if (rows.empty())
        return Money();

    // Binds the two parameters that the MVPTRX statements below share; their code and amount are
    // bound separately.
    const auto bindRun = [&](db::Query& s) {
        s.bind(kBackEmp, key.EmpCode).bind(QStringLiteral("PERIOD"), key.Period);
    };
    // The amounts are added to the rows further down, so the period must start from zero. Without
    // this, a second computation of an amount of 50 would leave 100. Rows are kept at zero rather
    // than deleted, and the loop finds and reuses those of cycle "E".
    db::Query zero(db, QStringLiteral("UPDATE MVPTRX SET AMOUNT=0 WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD"));
    bindRun(zero);
    zero.exec();

    payrules::NpvpEmployee e;
    e.baseWage = totals.NpvpBaseWage;
    e.mvp = career.MvpIndicator;
    e.mvp2000 = career.Mvp2000Indicator;
    e.pensionScheme = employeeRow.text(QStringLiteral("BENEFIT_SCHEME")).trimmed() == QLatin1String("$PEN");
    // The age is taken at the pay period, not at today's date, so recomputing an old period gives
    // the same age.
    e.ageYears = payrules::YearsToPeriod(key.Period, employeeRow.date(QStringLiteral("DOB")));
    e.headerBasic = totals.RunBasic;
    e.monthSalary = career.MonthSalary;

    db::Query find(db, QStringLiteral("SELECT RID FROM MVPTRX WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE='E' "
                                      "AND ALLW_DED_CODE=:CODE ORDER BY RID"));
    db::Query add(db, QStringLiteral("UPDATE MVPTRX SET AMOUNT=AMOUNT+:AMOUNT WHERE RID=:RID"));
    db::Query insert(db, QStringLiteral("INSERT INTO MVPTRX (EMPCODE, PERIOD, CYCLE, ALLW_DED_CODE, AMOUNT) "
                                        "VALUES (:EMPCODE, :PERIOD, 'E', :CODE, :AMOUNT)"));
    // Each amount is added to its code's row, or inserted if there is none. Two amounts of one
    // code therefore add up: 30 inserts a row, and a following 20 finds it and makes it 50.
    for (const payrules::NpvpAmount& a : payrules::ComputeNpvpAmounts(e, rows)) {
        bindRun(find);
        find.bind(QStringLiteral("CODE"), a.allowCode);
        find.open();
        const std::optional<qint64> rid = find.eof() ? std::nullopt : std::optional<qint64>(find.integer(QStringLiteral("RID")));
        // Closed before the write, as the same statement is bound and opened again for the next
        // amount.
        find.close();
        if (rid) {
            add.bind(QStringLiteral("AMOUNT"), a.amount).bind(QStringLiteral("RID"), *rid);
            add.exec();
        } else {
            bindRun(insert);
            insert.bind(QStringLiteral("CODE"), a.allowCode).bind(QStringLiteral("AMOUNT"), a.amount);
            insert.exec();
        }
    }
    // The extra amount goes to a single row, the first by allowance code, after the loop so that
    // rows just inserted can be chosen. With codes "A1" and "B2" it is added to "A1"; with no row
    // for cycle "E" nothing is written.
    if (!totals.MvpExtraAmount.isZero()) {
        db::Query first(db, QStringLiteral("SELECT RID FROM MVPTRX WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE='E' "
                                           "ORDER BY ALLW_DED_CODE, RID"));
        bindRun(first);
        first.open();
        if (!first.eof()) {
            const qint64 rid = first.integer(QStringLiteral("RID"));
            first.close();
            add.bind(QStringLiteral("AMOUNT"), totals.MvpExtraAmount).bind(QStringLiteral("RID"), rid);
            add.exec();
        }
    }
    return Money();
}

} // namespace velto::payrun
