/*
 * Prices leave and no-pay items, turning an item code and a type into a unit rate and writing the
 * amounts to the employee's P_DTRXLV row. PriceLeaveDetailRow finds or adds the row, takes the
 * daily rate from RateBaseByCode and then derives the hourly rate. The steps share pc.rates: the
 * rateBases callback refreshes the bases there, and RateBaseByCode leaves RateBaseAmount in it
 * besides returning the rate. Averages and earlier months are read from the posted pay tables.
 */
#include "payrun/rate_base_passes.h"
#include "payrun/employee_time_rows.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "payengine/rate_bases.h"
#include "payrules/career_salary.h"
#include "payrules/day_rates.h"
#include "payrun/ot_passes.h"
#include "payrun/run_setup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <algorithm>

namespace velto::payrun {

namespace {

Money careerSalary(PayComputation& pc, const char* kind)
{
    // The look-up gets a state of its own that is dropped afterwards, so one kind of salary
    // carries nothing over to the next.
    payrules::CareerState scratch;
    return payrules::GetCareerSalaryAsAt(pc.ruleContext(), pc.careerInputs, scratch, QString::fromLatin1(kind));
}

payengine::LeaveRateEmployee leaveRateEmployee(const PayComputation& pc)
{
    payengine::LeaveRateEmployee e;
    e.monthlyRated = pc.employee.IsMonthlyRated;
    e.semiMonthly = pc.employee.IsSemiMonthly;
    e.dailyRated = pc.employee.IsDailyRated;
    e.hourlyRated = pc.employee.IsHourlyRated;
    e.dailyHours = pc.employee.DailyHours;
    e.hoursPerYear = pc.employee.HoursPerYear;
    e.monthsPerYear = pc.employee.MonthsPerYear;
    e.rateDecimals = pc.rates.RateDecimals;
    const auto& company = pc.setup().companyParameters;
    e.sixDecimalRates = company && company->text(QStringLiteral("CODE6")) == QLatin1String("6");
    return e;
}

} // namespace

// A current item code starting with %NPL decides the base first, even when name is "GRP"; only
// then does the group base count. For any other item the base stays zero and the salaries
// collected below have to carry the rate.
Money RateBaseByCode(PayComputation& pc, const QString& name, const QString& type, const RateBasePass& rateBases)
{
    const bool group = name == QLatin1String("GRP");
    Money base;
    if (pc.rates.CurrentItemCode.startsWith(QLatin1String("%NPL"))) {
        // Without a callback the base already held in pc.rates is used as it stands.
        if (rateBases)
            rateBases(QString());
        base = pc.rates.NplRateBase;
    } else if (group) {
        if (rateBases)
            rateBases(QString());
        // Overtime is worked out between the two rate-base passes, and GroupRateBase is read only
        // after the second one, which may still change it.
        ComputeOvertimePay(pc);
        if (rateBases)
            rateBases(QStringLiteral("OTNPL"));
        base = pc.rates.GroupRateBase;
        if (pc.customer.readsCategoryClaimValue()) {
            // With a base of 2000, NUMERIC1 of 100 and NUMERIC2 of 50 the base becomes 2150;
            // without a misc row it stays 2000.
            if (const SetupRow* misc = pc.timeRows().misc(pc))
                base = misc->money(QStringLiteral("NUMERIC1")) + base + misc->money(QStringLiteral("NUMERIC2"));
        }
    }

    const payengine::LeaveRateEmployee e = leaveRateEmployee(pc);
    payengine::LeaveRateSalaries s;
    s.monthSalary = pc.career.MonthSalary;
    s.oldSalary = pc.career.OldSalary;
    const bool salaried = e.monthlyRated || e.semiMonthly || e.dailyRated;
    // An hourly-rated employee needs the last salary only for type X; otherwise s.last keeps its
    // default.
    if (salaried || type == QLatin1String("X"))
        s.last = careerSalary(pc, "LAST");
    s.lastMonth = careerSalary(pc, "LMTH");
    if (type == QLatin1String("P")) {
        s.twoMonthsBack = careerSalary(pc, "L2MTH");
        if (group)
            s.groupTwoMonthsBack = GroupAllowanceTwoMonthsBack(pc);
    }
    // The average costs several queries, so it is fetched only for a monthly or semi-monthly group
    // item whose type is not H, X or P.
    if (group && (e.monthlyRated || e.semiMonthly) && type != QLatin1String("H") && type != QLatin1String("X")
        && type != QLatin1String("P"))
        s.averageShiftByCodes = AverageShiftAllowanceByCodes(pc);
    if (group && pc.customer.groupShiftAverageInBase())
        s.groupAverageShiftBase = pc.rates.GroupAverageShiftBase;
    // When no amount comes back, RateBaseAmount keeps its earlier value, and that value goes into
    // the unit rate below.
    if (const std::optional<Money> amount = payengine::LeaveRateBaseAmount(name, type, base, e, s))
        pc.rates.RateBaseAmount = *amount;

    const SetupRow* code = pc.setup().allowance(pc.rates.CurrentItemCode);
    // An item code that the setup does not hold is treated like rule "0".
    const QString rule = code ? code->text(QStringLiteral("IS_GROSS_RATEPAY")) : QStringLiteral("0");
    const payrules::PayRuleContext ctx = pc.ruleContext();
    double twoBack = 0;
    // Only rule "1" with type P for a salaried employee looks two periods back; in the other cases
    // LeaveUnitRate is given 0.
    if (rule == QLatin1String("1") && type == QLatin1String("P") && (e.monthlyRated || e.semiMonthly || e.dailyRated))
        twoBack = payrules::DailyRateTwoPeriodsBack(pc.database(), ctx, pc.rates.RateBaseAmount).toDouble();
    return Money::fromDouble(payengine::LeaveUnitRate(ctx, rule, type, pc.rates.RateBaseAmount, e, s, twoBack));
}

// Returns the amount it writes to the row. The current item code in pc.rates selects the row, so
// it must be set before the call.
Money PriceLeaveDetailRow(PayComputation& pc, const RateBasePass& rateBases)
{
    db::Database& db = pc.database();
    const QString where = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE");
    const auto bindKey = [&pc](db::Query& q) {
        q.bind(QStringLiteral("PERIOD"), pc.key.Period).bind(QStringLiteral("CYCLE"), pc.key.RunCode);
        q.bind(QStringLiteral("EMPCODE"), pc.key.EmpCode).bind(QStringLiteral("CODE"), pc.rates.CurrentItemCode);
    };
    // If several rows share the key, the first by ID and RID is priced and the others are left
    // alone.
    db::Query find(db, QStringLiteral("SELECT RID, [DAY], [HOUR], [TYPE] FROM P_DTRXLV") + where + QStringLiteral(" ORDER BY ID, RID"));
    bindKey(find);
    find.open();
    if (find.eof()) {
        find.close();
        // The new row gets its key columns only. It is read back because the RID for the update
        // and the DAY, HOUR and TYPE values must come from the table.
        db::Query insert(db, QStringLiteral("INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE) VALUES (:PERIOD, :CYCLE, "
                                            ":EMPCODE, :CODE)"));
        bindKey(insert);
        insert.exec();
        bindKey(find);
        find.open();
        if (find.eof())
            throw Error(QStringLiteral("Leave detail of ") + pc.rates.CurrentItemCode + QStringLiteral(" was not written"));
    }
    const qint64 rid = find.integer(QStringLiteral("RID"));
    const double days = find.dbl(QStringLiteral("DAY"));
    const double hours = find.dbl(QStringLiteral("HOUR"));
    const QString type = find.text(QStringLiteral("TYPE"));
    find.close();

    // A code without a leading % is priced as a group item. For a % code the name stays empty, and
    // RateBaseByCode recognises %NPL from the current item code itself.
    const bool group = !pc.rates.CurrentItemCode.startsWith(QLatin1Char('%'));
    // This comes before the hourly rate because it can refresh the GroupRateBase that
    // LeaveHourlyRate is given.
    Money dailyRate = RateBaseByCode(pc, group ? QStringLiteral("GRP") : QString(), type, rateBases);
    const Money salary = type == QLatin1String("P")   ? careerSalary(pc, "L2MTH")
                         : type == QLatin1String("L") ? careerSalary(pc, "LMTH")
                                                      : pc.career.MonthSalary;
    Money hourlyRate = payengine::LeaveHourlyRate(group, salary, pc.rates.GroupRateBase, leaveRateEmployee(pc));
    const QString otRateType = pc.switches.otRate;
    // The pay code with an overtime type set takes its rates from that overtime row instead,
    // counting a day as eight hours: 12.50 an hour gives 100.00 a day. The daily rate keeps
    // RateDecimals places but at most four. Without such a row both rates become zero.
    if (pc.rates.CurrentItemCode == pc.switches.payCode && !otRateType.isEmpty()) {
        const Money r = OvertimeRowValue(pc, otRateType, QStringLiteral("OTRATE"));
        dailyRate = common::RoundDec(std::min(pc.rates.RateDecimals, 4), r.mul(qint64(8)));
        hourlyRate = r;
    }
    const payengine::LeaveDetailAmounts a = payengine::PriceLeaveDetail(days, hours, dailyRate, hourlyRate);
    db::Query update(db, QStringLiteral("UPDATE P_DTRXLV SET DAILYRATE=:DR, HOURLYRATE=:HR, DAILYAMT=:DA, HOURLYAMT=:HA, "
                                        "AMOUNT=:A WHERE RID=:RID"));
    update.bind(QStringLiteral("DR"), dailyRate).bind(QStringLiteral("HR"), hourlyRate).bind(QStringLiteral("DA"), a.daily);
    update.bind(QStringLiteral("HA"), a.hourly).bind(QStringLiteral("A"), a.total).bind(QStringLiteral("RID"), rid);
    update.exec();
    return a.total;
}

// Averages the flagged shift allowances over the six periods before the current one; a July run
// looks at January to June. The divisor is the number of periods with pay, not six, so 600.00 over
// four paid periods gives 150.00.
Money AverageShiftAllowanceByCodes(PayComputation& pc)
{
    QStringList codes;
    bool hasColumn = false;
    for (auto it = pc.setup().allowanceCodes.cbegin(); it != pc.setup().allowanceCodes.cend(); ++it) {
        if (!it.value().has(QStringLiteral("IS_AVE_SHIFT")))
            continue;
        hasColumn = true;
        if (it.value().flag(QStringLiteral("IS_AVE_SHIFT")))
            codes << it.key();
    }
    // With no flagged code the result is zero and no query is run.
    if (!hasColumn || codes.isEmpty())
        return Money();
    const QString to = common::PrevPeriod(pc.key.Period);
    const QString from = common::ShiftPeriod(to, -5);
    db::Database& db = pc.database();
    db::Query paid(db, QStringLiteral("SELECT PERIOD, SUM(BASIC) AS BASIC, SUM(GROSS_WAGE) AS GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:EMPCODE "
                                      "AND (PERIOD>=:PERIOD1 AND PERIOD <=:PERIOD2) GROUP BY PERIOD ORDER BY PERIOD"));
    paid.bind(QStringLiteral("EMPCODE"), pc.key.EmpCode).bind(QStringLiteral("PERIOD1"), from).bind(QStringLiteral("PERIOD2"), to);
    qint64 months = 0;
    // The rows are summed by period, so several runs in one period count once. A period counts
    // when its gross or its basic is above zero.
    for (paid.open(); !paid.eof(); paid.next())
        if (paid.money(QStringLiteral("GROSS_WAGE")).raw() > 0 || paid.money(QStringLiteral("BASIC")).raw() > 0)
            ++months;
    // Also keeps the division at the end from dividing by zero.
    if (months == 0)
        return Money();
    db::Query sum(db, QStringLiteral("SELECT SUM(AMOUNT) AS AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE "
                                     "AND (PERIOD>=:PERIOD1 AND PERIOD <=:PERIOD2)"));
    Money total;
    for (const QString& code : codes) {
        sum.bind(QStringLiteral("EMPCODE"), pc.key.EmpCode).bind(QStringLiteral("CODE"), code);
        sum.bind(QStringLiteral("PERIOD1"), from).bind(QStringLiteral("PERIOD2"), to);
        sum.open();
        total += sum.money(QStringLiteral("AMOUNT"));
        sum.close();
    }
    return total.div(months, 2);
}

// Reads the cycle "E" row two periods back, so an August run reads June.
Money GroupAllowanceTwoMonthsBack(PayComputation& pc)
{
    return db::Query::scalar(pc.database(), QStringLiteral("SELECT GRP_ALLOWANCE FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE='E'"),
                             {{QStringLiteral("E"), pc.key.EmpCode}, {QStringLiteral("P"), common::PrevPeriod(common::PrevPeriod(pc.key.Period))}})
        .asMoney();
}

Money OvertimeRowValue(PayComputation& pc, const QString& otType, const QString& field)
{
    static const char* const columns[] = {"OTHRS", "OTRATE", "OTAMT", "OTFACTOR"};
    const QString column = field.toUpper();
    // The column name is put into the SQL text, where it cannot be bound as a parameter, so only
    // the names listed above are let through. Case does not matter, as field is upper-cased first.
    if (std::none_of(std::begin(columns), std::end(columns), [&column](const char* c) { return column == QLatin1String(c); }))
        throw Error(QStringLiteral("Invalid column P_DTRXOT.") + field);
    bool ok = false;
    const int type = otType.trimmed().toInt(&ok);
    // An overtime type that is not a whole number gives zero rather than an error; blanks around
    // it are ignored, so " 3 " is read as 3.
    if (!ok)
        return Money();
    db::Query q(pc.database(), QStringLiteral("SELECT %1 AS V FROM P_DTRXOT WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                              "AND OTTYPE=:OTTYPE ORDER BY RID").arg(column));
    q.bind(QStringLiteral("PERIOD"), pc.key.Period).bind(QStringLiteral("CYCLE"), pc.key.RunCode).bind(QStringLiteral("EMPCODE"), pc.key.EmpCode);
    q.bind(QStringLiteral("OTTYPE"), type);
    q.open();
    // The lowest RID wins when the type has several rows, and no row gives zero.
    return q.eof() ? Money() : Money::fromDouble(q.dbl(QStringLiteral("V")));
}

} // namespace velto::payrun
