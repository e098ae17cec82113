/*
 * Works out what a salary change dated back before the run still owes and posts it as pay items,
 * next to related passes for service points, the variable service increment and NPVP. The back-pay
 * pass finds the earliest progression, loads calendar and paid wages from there, and gives them
 * with lookup callbacks to ComputeBackSalary, whose result then drives the back overtime. Input
 * comes from PayComputation; results leave through PayPosting or, for NPVP, as MVPTRX rows.
 */
#include "payrun/backpay_passes.h"
#include "payrun/employee_time_rows.h"
#include "payrun/item_steps.h"
#include "payrun/ot_import_passes.h"

#include "common/values/rounding.h"
#include "payengine/pay_adjustments.h"
#include "payrules/back_pay.h"
#include "payrules/day_rates.h"
#include "payrules/npvp.h"
#include "payrules/service_points.h"
#include "payrules/work_days.h"
#include "payrun/npl_passes.h"
#include "payrun/pay_computation.h"
#include "payrun/pay_posting.h"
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

PayItemScope backPayScope(const PayComputation& pc) { return {pc.key.Period, pc.key.RunCode, pc.key.EmpCode}; }

// Without a company row the text is empty, and the callers' tests then differ: a flag compared
// with "T" is off, while the test that OT_CEILING_BASIC is not "0" passes.
QString backPayCompanyText(const PayComputation& pc, const char* column)
{
    return pc.setup().companyParameters ? pc.setup().companyParameters->text(QLatin1String(column)).trimmed() : QString();
}

// IS_FUND of a code of the run year; "NA" for a code the year lacks.
QString backPayFundClassOf(const PayComputation& pc, const char* code)
{
    const SetupRow* row = pc.setup().allowance(QLatin1String(code));
    return row ? row->text(QStringLiteral("IS_FUND")).trimmed() : QStringLiteral("NA");
}

// The employee's calendar over a range wider than the run's: the months
// back pay walks lie before the rows the run loaded.
// The statement of that calendar, bound; calendarOf() takes its rows once
// it is open.
std::unique_ptr<db::Query> backPayCalendarQuery(PayComputation& pc, QDate from, QDate to)
{
    // The date order is required: CountCalendarWorkDays walks forward from the first day and stops
    // at the first row past the end of the range.
    auto q = std::make_unique<db::Query>(pc.database(), QStringLiteral("SELECT DATE, WORKCODE FROM EMP_CLD WHERE EMP_NO=:EMPCODE "
                                                                       "AND DATE>=:FROM AND DATE<=:TO ORDER BY DATE"));
    q->bind(kBackEmp, pc.key.EmpCode).bind(QStringLiteral("FROM"), from).bind(QStringLiteral("TO"), to);
    return q;
}

// Expects an opened query, reads its columns by position (date, then work code) and closes it, so
// the query must be opened again before another use.
payrules::EmployeeCalendar calendarOf(db::Query& q)
{
    std::vector<payrules::CalendarDay> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.value(0).asDate(), q.value(1).asString()});
    q.close();
    return payrules::EmployeeCalendar(std::move(rows));
}

payrules::EmployeeCalendar backPayCalendar(PayComputation& pc, QDate from, QDate to)
{
    const std::unique_ptr<db::Query> q = backPayCalendarQuery(pc, from, to);
    q->open();
    return calendarOf(*q);
}

// Windows already held in the set-up are used first, and PGRP_TRX is asked only for a month the
// set-up lacks. If neither has the month the result is empty, which callers must handle.
std::optional<payrules::BackPayWindow> backPayWindowOf(PayComputation& pc, const QString& payGroup, const QString& month)
{
    if (const PayGroupWindow* w = pc.setup().periodWindow(payGroup, month))
        return payrules::BackPayWindow{w->start, w->mid, w->end};
    db::Query q(pc.database(), QStringLiteral("SELECT START_DATE, MID_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP=:PAY_GROUP "
                                              "AND PERIOD=:PERIOD ORDER BY RID"));
    q.bind(QStringLiteral("PAY_GROUP"), payGroup).bind(QStringLiteral("PERIOD"), month);
    q.open();
    if (q.eof())
        return std::nullopt;
    return payrules::BackPayWindow{q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("MID_DATE")),
                                   q.date(QStringLiteral("END_DATE"))};
}

// Only the salary type and the percentage come from the career row. The scheme and currency
// settings are the employee's present ones, so old and new salaries are converted at the same
// exchange rate.
payengine::SalaryAdjustment backPayAdjustment(const PayComputation& pc, const payrules::CareerRow& row)
{
    payengine::SalaryAdjustment a;
    a.salaryType = row.salaryType.trimmed();
    // A row without a percentage counts as the full salary.
    a.percent = row.percent.value_or(100);
    a.pensionScheme = pc.customer.salaryByPensionScheme();
    a.benefitScheme = pc.employeeRow.text(QStringLiteral("BENEFIT_SCHEME")).trimmed();
    a.multiCurrency = pc.careerInputs.multiCurrency;
    a.localCurrency = pc.careerInputs.localCurrencyFlag == QLatin1String("T");
    a.foreignCurrency = pc.careerInputs.foreignCurrencyCode;
    a.exchangeRate = pc.careerInputs.exchangeRate;
    return a;
}

// A candidate row: effective in the run, owed from before it.
bool backPayOwedFromBeforeRun(const PayComputation& pc, const payrules::CareerRow& r)
{
    // Both dates matter. In a run of 1 to 30 June, a row effective on 1 June with a progression
    // date of 1 April qualifies; with a progression date of 1 June it does not, as nothing lies
    // before the run.
    return r.effectiveDate.isValid() && r.effectiveDate >= pc.window.RunStartDate && r.effectiveDate <= pc.window.RunEndDate
        && r.progressionDate.isValid() && r.progressionDate < pc.window.RunStartDate;
}

std::optional<SetupRow> backPayOvertimeCeilingRow(PayComputation& pc, const QString& classification)
{
    const SetupRow* r = pc.setup().otCeiling(classification);
    if (!r)
        return std::nullopt;
    return *r;
}

// Adds up the back overtime of each month in the salary result for each overtime type of status
// "C". The tests that need only set-up data come first, so P_DTRXOT is read only when some type
// can owe anything.
Money backPayOvertime(PayComputation& pc, const payrules::BackPayResult& salary)
{
    const QString classification = pc.employeeRow.text(QStringLiteral("CLASSIFICATION_CODE")).trimmed();
    const std::optional<SetupRow> ceiling = backPayOvertimeCeilingRow(pc, classification);
    const QString payType = pc.employeeRow.text(QStringLiteral("PAY_TYPE")).trimmed();
    // The increase counts only up to the OT ceiling's maximum.
    Money ceilingMax;
    // Applies only to pay types starting with "S" other than "SE"; for the others the maximum
    // stays zero.
    if (backPayCompanyText(pc, "OT_CEILING_BASIC") != QLatin1String("0") && payType.startsWith(QLatin1Char('S'))
        && payType != QLatin1String("SE")) {
        // The ceiling of the employee's classification takes precedence over the company's
        // maximum, which serves when the classification has no row.
        ceilingMax = ceiling ? ceiling->money(QStringLiteral("OT_CEILING_MAX"))
                             : pc.setup().companyParameters.value_or(SetupRow()).money(QStringLiteral("OT_CEILING_MAX"));
    }
    const bool fixedRateClass = ceiling && !ceiling->money(QStringLiteral("FIXRATE")).isZero()
        && ceiling->text(QStringLiteral("OT_CEILING_BASIC")).trimmed() == QLatin1String("3");
    if (backPayCompanyText(pc, "AUTO_BAOT") == QLatin1String("T"))
        return Money();
    // Only the types rated on the current salary ("C") owe back overtime:
    // without one the months' OT rows are not read.
    const std::vector<SetupRow>& types = pc.setup().overtimeTypes;
    if (std::none_of(types.begin(), types.end(), [](const SetupRow& type) {
            return type.text(QStringLiteral("OT_STATUS")).trimmed() == QLatin1String("C");
        }))
        return Money();

    // Months are "yyyyMM" text, which sorts as the dates do, so the smallest string is the
    // earliest month. The search does not rely on the order of salary.months.
    QString from;
    for (const payrules::BackPayMonth& m : salary.months)
        if (from.isEmpty() || m.month < from)
            from = m.month;
    std::vector<payrules::BackPayOvertimeRow> rows;
    db::Query q(pc.database(), QStringLiteral("SELECT PERIOD, CYCLE, OTTYPE, OTFACTOR, OT_TYPE, OTHRS, OTRATE FROM P_DTRXOT "
                                              "WHERE EMPCODE=:EMPCODE AND PERIOD>=:FROM AND PERIOD<=:TO "
                                              "ORDER BY PERIOD, CYCLE, OTTYPE, RID"));
    q.bind(kBackEmp, pc.key.EmpCode).bind(QStringLiteral("FROM"), from).bind(QStringLiteral("TO"), salary.firstEffectiveMonth);
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.text(QStringLiteral("PERIOD")), q.text(QStringLiteral("CYCLE")), int(q.integer(QStringLiteral("OTTYPE"))),
                        q.dbl(QStringLiteral("OTFACTOR")), q.text(QStringLiteral("OT_TYPE")), q.money(QStringLiteral("OTHRS")),
                        q.money(QStringLiteral("OTRATE"))});
    q.close();
    if (rows.empty())
        return Money();

    const payrules::PayRuleContext& c = pc.employeeContext.rules;
    // One read covers the whole span; the month and type set in the inputs below tell the calls
    // apart, so they must be set afresh before each call.
    Money total;
    for (const payrules::BackPayMonth& m : salary.months) {
        payrules::BackOvertimeInputs in;
        in.month = m.month;
        in.firstEffectiveMonth = salary.firstEffectiveMonth;
        // Limited month by month, because the old and new salary may differ from one month to the
        // next.
        in.increment = payrules::BackPayIncrementUnderCeiling(ceilingMax, m.newSalary, m.increment, m.oldSalary);
        in.runCode = pc.key.RunCode;
        in.midMonthOvertime = pc.customer.backPayMidMonthOvertime();
        in.payType = c.payTypeLetter();
        in.monthsPerYear = pc.employee.MonthsPerYear;
        in.hoursPerYear = pc.employee.HoursPerYear;
        in.dailyHours = pc.employee.DailyHours;
        in.rateDecimals = pc.rates.RateDecimals;
        in.fixedRateClass = fixedRateClass;
        for (const SetupRow& type : pc.setup().overtimeTypes) {
            if (type.text(QStringLiteral("OT_STATUS")).trimmed() != QLatin1String("C"))
                continue;
            in.rate = type.dbl(QStringLiteral("OT_RATE"));
            in.otType = int(type.integer(QStringLiteral("OTTYPE")));
            total += payrules::BackOvertimeForMonth(in, rows);
        }
    }
    return total;
}

bool backPayFixedRateEmployee(PayComputation& pc)
{
    // A missing row, an empty NUMERIC1 and a zero all mean that the employee is not on a fixed
    // rate.
    const SetupRow* misc = pc.timeRows().misc(pc);
    const db::Value n = misc ? misc->value(QStringLiteral("NUMERIC1")) : db::Value();
    return !n.isNull() && !n.asMoney().isZero();
}

// "BACK", "BACKNCPF" and "BAOT" of the progressions owed from before the
// run.
void postBackPayItems(PayComputation& pc, const ItemSteps* items)
{
    const std::vector<payrules::CareerRow>& career = pc.careerInputs.rows;
    // The earliest qualifying progression decides how far back everything is loaded: with
    // progressions of 15 February and 1 April, loading starts from February.
    QDate earliest;
    for (const payrules::CareerRow& r : career)
        if (backPayOwedFromBeforeRun(pc, r) && (!earliest.isValid() || r.progressionDate < earliest))
            earliest = r.progressionDate;
    // Nothing is owed from before the run: no item, nothing read.
    if (!earliest.isValid())
        return;

    const QString payGroup = pc.employeeRow.text(QStringLiteral("PAY_GROUP")).trimmed();
    // A copy of the rule context, so replacing its calendar below leaves the run's own context
    // unchanged.
    payrules::PayRuleContext rules = pc.ruleContext();
    // Starts at the first of the month, or earlier if the pay group's window does. With a February
    // window from 21 January and a progression on 10 February, the calendar is read from 21
    // January.
    QDate calendarFrom(earliest.year(), earliest.month(), 1);
    if (const auto w = backPayWindowOf(pc, payGroup, earliest.toString(QStringLiteral("yyyyMM"))); w && w->start.isValid()
        && w->start < calendarFrom)
        calendarFrom = w->start;
    // The ordinary wage paid in each month the walk may ask, from the
    // earliest progression's month to the run's, is read with the calendar
    // (on a server in one exchange); a month outside them is read alone.
    const QString firstMonth = earliest.toString(QStringLiteral("yyyyMM"));
    const std::unique_ptr<db::Query> calendarQuery = backPayCalendarQuery(pc, calendarFrom, pc.window.RunEndDate);
    db::Query paidOwByMonth(pc.database(), QStringLiteral("SELECT PERIOD, SUM(CPFOWWAGE) FROM YTDEMPL WHERE EMPCODE=:EMPCODE "
                                                          "AND PERIOD>=:FROM AND PERIOD<=:TO GROUP BY PERIOD"));
    paidOwByMonth.bind(kBackEmp, pc.key.EmpCode).bind(QStringLiteral("FROM"), firstMonth).bind(QStringLiteral("TO"), pc.key.Period);
    // Both queries must be fully bound by now, and neither may be read before this call opens
    // them.
    db::Query::openTogether({calendarQuery.get(), &paidOwByMonth});
    const payrules::EmployeeCalendar calendar = calendarOf(*calendarQuery);
    // The context only points at the local calendar, which therefore has to stay alive until the
    // last count that uses these rules.
    rules.calendar = &calendar;
    QHash<QString, Money> paidOwOfMonth;
    for (; !paidOwByMonth.eof(); paidOwByMonth.next())
        paidOwOfMonth.insert(paidOwByMonth.value(0).asString(), paidOwByMonth.value(1).asMoney());
    paidOwByMonth.close();

    payrules::BackPayInputs in;
    in.rules = &rules;
    in.fundClass = pc.cpf.FundClass;
    const QString backClass = backPayFundClassOf(pc, "BACK");
    const QString aboveClass = backPayFundClassOf(pc, "BACKNCPF");
    // Pay above the ceiling is split off only when BACKNCPF exists in the run year and its fund
    // class differs from that of BACK; with equal classes one item is enough.
    in.splitAtCeiling = backClass != aboveClass && aboveClass != QLatin1String("NA");
    in.midMonthOvertime = pc.customer.backPayMidMonthOvertime();
    // The whole career history is passed on, not just the rows that qualified above; that test
    // only decides whether there is anything to compute.
    for (const payrules::CareerRow& r : career) {
        const payengine::SalaryAdjustment a = backPayAdjustment(pc, r);
        in.rows.push_back({r.effectiveDate, r.progressionDate, r.code, payengine::AdjustSalaryByTypeAndCurrency(r.incrementAmount, a),
                           payengine::AdjustSalaryByTypeAndCurrency(r.oldSalary, a),
                           payengine::AdjustSalaryByTypeAndCurrency(r.newSalary, a)});
    }

    // These three queries are bound and opened again for each month asked. The callbacks hold them
    // by reference, so they must not go out of scope before ComputeBackSalary returns.
    db::Query paidOw(pc.database(), QStringLiteral("SELECT SUM(CPFOWWAGE) FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD"));
    db::Query paidDays(pc.database(), QStringLiteral("SELECT SUM(WORKDAY), SUM(ABSENTDAY), SUM(NPLDAY) FROM YTDEMPL "
                                                     "WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD"));
    db::Query paidMidDays(pc.database(), QStringLiteral("SELECT SUM(WORKDAY), SUM(ABSENTDAY), SUM(NPLDAY) FROM YTDEMPL "
                                                        "WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE='M'"));
    in.months.window = [&](const QString& month) { return backPayWindowOf(pc, payGroup, month); };
    in.months.paidOrdinaryWage = [&](const QString& month) {
        // Inside the preloaded span a month without an entry means no wage was paid, and the zero
        // from value() is the answer without another query.
        if (month >= firstMonth && month <= pc.key.Period)
            return paidOwOfMonth.value(month);
        paidOw.bind(kBackEmp, pc.key.EmpCode).bind(QStringLiteral("PERIOD"), month);
        paidOw.open();
        const Money paid = paidOw.eof() ? Money() : paidOw.value(0).asMoney();
        paidOw.close();
        return paid;
    };
    in.months.ordinaryWageCeiling = [](const QString& month) {
        return statutory::GetCpfLimit(month, QStringLiteral("OWLIMIT"));
    };
    in.months.paidDays = [&](const QString& month, bool onlyMid) {
        db::Query& q = onlyMid ? paidMidDays : paidDays;
        q.bind(kBackEmp, pc.key.EmpCode).bind(QStringLiteral("PERIOD"), month);
        q.open();
        // The days actually paid: 22 work days with 1 absent day and 2 no-pay days give 19. With
        // onlyMid set, just the "M" cycle's rows are summed.
        const payrules::DayCount d = q.eof() ? payrules::DayCount()
                                             : q.value(0).asMoney() - q.value(1).asMoney() - q.value(2).asMoney();
        q.close();
        return d;
    };

    const payrules::BackPayResult salary = payrules::ComputeBackSalary(in);
    PayPosting posting(pc.database());
    const PayItemScope scope = backPayScope(pc);
    // Rounded to cents once, on the totals handed back, so no rounding per month is added here.
    const Money back = common::RoundDec(2, salary.back);
    const Money above = common::RoundDec(2, salary.backNcpf);
    // The employee's item rows as the steps hold them (none once another
    // write came) find the item's row without a read of its own.
    const auto post = [&](Money amount, const QString& code) {
        posting.PostAllowanceDetailAmount(scope, amount, code, items ? items->heldItems(pc) : nullptr);
    };
    if (!back.isZero())
        post(back, QStringLiteral("BACK"));
    if (!above.isZero())
        post(above, QStringLiteral("BACKNCPF"));

    // Overtime follows from the salary increment, so without one there is none to compute. An
    // empty month list would also leave the overtime query without a starting month.
    if (salary.increment.isZero() || salary.months.empty())
        return;
    // Stands before the import branch, so a fixed-rate employee skipped here does not reach
    // ImportOtBackPay either.
    if (pc.customer.backPaySkipsFixedRateOvertime() && backPayFixedRateEmployee(pc))
        return;
    // That customer's back overtime comes with its overtime import.
    if (pc.customer.backOvertimeByImport()) {
        ImportOtBackPay(pc);
        return;
    }
    const Money overtime = common::RoundDec(2, backPayOvertime(pc, salary));
    // Posted only when the run year's set-up has the code BAOT; otherwise the computed amount is
    // dropped.
    if (!overtime.isZero() && pc.setup().allowance(QStringLiteral("BAOT")))
        posting.PostAllowanceDetailAmount(scope, overtime, QStringLiteral("BAOT"));
}

} // namespace

// The leave check runs even when postBackPayItems returns early because nothing is owed. The
// deductions need both the company's LINK_LEAVE flag and an ALLOWNCE table without the retro
// deduction column.
void ComputeBackPay(PayComputation& pc, const ItemSteps* items)
{
    postBackPayItems(pc, items);
    // Companies whose allowance codes carry no retro deduction codes take
    // the increment back on the no-pay leave of the back-dated months here.
    if (backPayCompanyText(pc, "LINK_LEAVE") == QLatin1String("T")
        && !pc.database().columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("RETRO_DEDUCTION_CODE")))
        RetroLeaveDeductions(pc);
}

// Counts the days between the progression and the day before the new salary takes effect:
// progression 1 April and effective 1 June count 1 April to 31 May. A missing date or an empty
// range gives zero.
Money BackPayWorkDays(PayComputation& pc)
{
    const QDate from = pc.career.SalaryProgressionDate;
    const QDate to = pc.career.SalaryEffectiveDate.isValid() ? pc.career.SalaryEffectiveDate.addDays(-1) : QDate();
    if (!from.isValid() || !to.isValid() || from > to)
        return Money();
    payrules::PayRuleContext rules = pc.ruleContext();
    // The range usually lies before the run, so its own calendar is read. If the first day has no
    // row there, CountCalendarWorkDays applies its rule for a missing first day.
    const payrules::EmployeeCalendar calendar = backPayCalendar(pc, from, to);
    rules.calendar = &calendar;
    return payrules::CountCalendarWorkDays(rules, from, to);
}

void PostServicePointAllowance(PayComputation& pc)
{
    const SetupRow& e = pc.employeeRow;
    payrules::ServicePointEmployee s;
    s.serviceCode = e.text(QStringLiteral("SERVICE_CODE")).trimmed();
    s.servicePeriod = e.text(QStringLiteral("SVS_PERIOD")).trimmed();
    s.servicePercent = e.dbl(QStringLiteral("SVS_PERCENT"));
    s.servicePoints = e.dbl(QStringLiteral("SERVICE_POINT"));
    s.pointAmount = e.money(QStringLiteral("POINT_AMT"));
    const std::optional<Money> amount = payrules::ServicePointAllowance(s, pc.key.RunCode);
    // No value means the allowance does not apply and nothing is posted; an amount of zero is a
    // value and still goes to the posting.
    if (!amount)
        return;
    PayPosting(pc.database()).PostAllowanceDetailAmount(backPayScope(pc), *amount, s.serviceCode);
}

// Works only in the "E" run. Percentages of the employee's category and of the period, together
// with the service item already posted, go into VariableServiceIncrement, and its results are
// written back as items.
void ComputeVariableServiceIncrement(PayComputation& pc)
{
    if (pc.key.RunCode != QLatin1String("E"))
        return;
    db::Database& db = pc.database();
    const QString varService = pc.setup().generalParameters.text(QStringLiteral("VAR_SERVICE")).trimmed();
    // The code is kept in the run's choices, so code that reads it there sees the same value,
    // fallback included.
    pc.choices.VariableServiceCode = varService.isEmpty() ? QStringLiteral("VARSVS") : varService;

    payrules::VariableServiceInputs in;
    const db::Value cat = db::Query::scalar(db, QStringLiteral("SELECT PERCENTS FROM CODE WHERE CATEGORY='CAT' AND CODE=:CODE"),
                                            {{QStringLiteral("CODE"), pc.employeeRow.text(QStringLiteral("CATEGORY_CODE")).trimmed()}});
    // A category that is missing or has no percentage counts as 0.
    in.categoryPercent = cat.isNull() ? 0 : cat.asDouble();
    db::Value period;
    // The error is raised again with the table's name added, so the message shows which of the
    // lookups failed. The run does not carry on with a default in that case.
    try {
        period = db::Query::scalar(db, QStringLiteral("SELECT PERCENTS FROM SVSPERIOD WHERE COMPANY_CODE=:COMPANY AND PERIOD=:PERIOD"),
                                   {{QStringLiteral("COMPANY"), pc.employeeRow.text(QStringLiteral("COMPANY_CODE")).trimmed()},
                                    {QStringLiteral("PERIOD"), pc.key.Period}});
    } catch (const Error& e) {
        throw Error(e.message() + QStringLiteral(" Tablename SVSPERIOD"));
    }
    // A missing period percentage, unlike a failing query, is only logged; the calculation goes on
    // with the default of the inputs.
    if (period.isNull())
        pc.LogMessage(QStringLiteral("Employee# ") + pc.key.EmpCode + QStringLiteral(" Unable to locate the SVSPERIOD!"));
    else
        in.periodPercent = period.asDouble();

    const QString serviceCode = pc.employeeRow.text(QStringLiteral("SERVICE_CODE")).trimmed();
    const PayItemScope scope = backPayScope(pc);
    PayPosting posting(db);
    const QString amountSql = QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                             "AND ALLW_DED_CODE=:CODE ORDER BY NO, RID");
    const db::Value item = db::Query::scalar(db, amountSql,
                                             {{QStringLiteral("PERIOD"), pc.key.Period}, {QStringLiteral("CYCLE"), pc.key.RunCode},
                                              {kBackEmp, pc.key.EmpCode}, {QStringLiteral("CODE"), serviceCode}});
    // An employee without a service code has no service item to take over, whatever the query
    // returned.
    if (!serviceCode.isEmpty() && !item.isNull())
        in.serviceItem = item.asMoney();
    const payrules::VariableServiceResult r = payrules::VariableServiceIncrement(in);
    if (r.serviceItem)
        posting.PostAllowanceDetailAmount(scope, *r.serviceItem, serviceCode);
    // A zero amount removes the VARAMT item, so a repeated run does not keep the amount of an
    // earlier one.
    if (r.variableAmount.isZero())
        db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                          "AND ALLW_DED_CODE='VARAMT'"),
                       {{QStringLiteral("PERIOD"), pc.key.Period}, {QStringLiteral("CYCLE"), pc.key.RunCode}, {kBackEmp, pc.key.EmpCode}});
    else
        posting.PostAllowanceDetailAmount(scope, r.variableAmount, QStringLiteral("VARAMT"));
    // Posted without a test for zero, unlike the variable amount above. It comes last and uses the
    // code settled at the start.
    posting.PostAllowanceDetailAmount(scope, r.variableServiceItem, pc.choices.VariableServiceCode);
}

// The result is the content of the MVPTRX rows, not the return value, which is zero on each path.
// Existing amounts are reset first, then the computed ones are added.
Money ComputeNpvpAmount(PayComputation& pc)
{
    if (pc.totals.NpvpBaseWage.isZero())
        return Money();
    db::Database& db = pc.database();
    // Older companies have no NPVP set-up at all.
    if (!db.tableExists(QStringLiteral("NPVP")))
        return Money();
    const QString category = pc.employeeRow.text(QStringLiteral("CATEGORY_CODE")).trimmed();
    std::vector<payrules::NpvpRow> rows;
    db::Query q(db, QStringLiteral("SELECT * FROM NPVP WHERE CLASS_CODE=:CODE ORDER BY [YEAR], RID"));
    q.bind(QStringLiteral("CODE"), category);
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.text(QStringLiteral("YEAR")).trimmed(), q.text(QStringLiteral("ALLOW_CODE")).trimmed(),
                        q.money(QStringLiteral("FIXAMOUNT")), q.dbl(QStringLiteral("PERCENT")), q.money(QStringLiteral("MIN_AMT")),
                        q.dbl(QStringLiteral("MTH"))});
    q.close();
    // Leaves before the reset below, so a category without NPVP rows keeps its MVPTRX amounts
    // untouched.
    if (rows.empty())
        return Money();

    const auto bindRun = [&](db::Query& s) {
        s.bind(kBackEmp, pc.key.EmpCode).bind(QStringLiteral("PERIOD"), pc.key.Period);
    };
    // The amounts below are added to what a row holds, so without this reset a second run would
    // turn 100 into 200. The rows themselves stay and are filled again.
    db::Query zero(db, QStringLiteral("UPDATE MVPTRX SET AMOUNT=0 WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD"));
    bindRun(zero);
    zero.exec();

    payrules::NpvpEmployee e;
    e.baseWage = pc.totals.NpvpBaseWage;
    e.mvp = pc.career.MvpIndicator;
    e.mvp2000 = pc.career.Mvp2000Indicator;
    e.pensionScheme = pc.employeeRow.text(QStringLiteral("BENEFIT_SCHEME")).trimmed() == QLatin1String("$PEN");
    e.ageYears = payrules::YearsToPeriod(pc.key.Period, pc.employeeRow.date(QStringLiteral("DOB")));
    e.headerBasic = pc.totals.RunBasic;
    e.monthSalary = pc.career.MonthSalary;

    db::Query find(db, QStringLiteral("SELECT RID FROM MVPTRX WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE='E' "
                                      "AND ALLW_DED_CODE=:CODE ORDER BY RID"));
    db::Query add(db, QStringLiteral("UPDATE MVPTRX SET AMOUNT=AMOUNT+:AMOUNT WHERE RID=:RID"));
    db::Query insert(db, QStringLiteral("INSERT INTO MVPTRX (EMPCODE, PERIOD, CYCLE, ALLW_DED_CODE, AMOUNT) "
                                        "VALUES (:EMPCODE, :PERIOD, 'E', :CODE, :AMOUNT)"));
    // An amount goes to the existing "E" row of its code, or to a new one. Two amounts of the same
    // code therefore add up: 50 inserts a row, and a following 30 raises it to 80.
    for (const payrules::NpvpAmount& a : payrules::ComputeNpvpAmounts(e, rows)) {
        bindRun(find);
        find.bind(QStringLiteral("CODE"), a.allowCode);
        find.open();
        // The RID is taken before the query is closed, and the query is closed so that the next
        // amount can bind and open it again.
        const std::optional<qint64> rid = find.eof() ? std::nullopt : std::optional<qint64>(find.integer(QStringLiteral("RID")));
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
    // Added once, to the first "E" row in code order. It has to follow the loop, so that a row
    // inserted there can receive it; with no row at all nothing is written.
    if (!pc.totals.MvpExtraAmount.isZero()) {
        db::Query first(db, QStringLiteral("SELECT RID FROM MVPTRX WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE='E' "
                                           "ORDER BY ALLW_DED_CODE, RID"));
        bindRun(first);
        first.open();
        if (!first.eof()) {
            const qint64 rid = first.integer(QStringLiteral("RID"));
            first.close();
            add.bind(QStringLiteral("AMOUNT"), pc.totals.MvpExtraAmount).bind(QStringLiteral("RID"), rid);
            add.exec();
        }
    }
    return Money();
}

} // namespace velto::payrun
