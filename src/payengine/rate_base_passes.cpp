#include "payengine/rate_base_passes.h"
#include "payengine/employee_time_rows.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "payengine/rate_bases.h"
#include "payrules/career_salary.h"
#include "payrules/day_rates.h"
#include "payengine/ot_passes.h"
#include "payengine/run_setup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <algorithm>

namespace velto::payrun {

namespace {

Money careerSalary(const EmployeeServices& env, const char* kind)
{
    payrules::CareerState scratch;
    return payrules::GetCareerSalaryAsAt(env.ruleContext(), env.careerInputs, scratch, QString::fromLatin1(kind));
}

payengine::LeaveRateEmployee leaveRateEmployee(const RunSetup& setup, const EmployeeFacts& employee, const RateState& rates)
{
    payengine::LeaveRateEmployee e;
    e.monthlyRated = employee.IsMonthlyRated;
    e.semiMonthly = employee.IsSemiMonthly;
    e.dailyRated = employee.IsDailyRated;
    e.hourlyRated = employee.IsHourlyRated;
    e.dailyHours = employee.DailyHours;
    e.hoursPerYear = employee.HoursPerYear;
    e.monthsPerYear = employee.MonthsPerYear;
    e.rateDecimals = rates.RateDecimals;
    const auto& company = setup.companyParameters;
    e.sixDecimalRates = company && company->text(QStringLiteral("CODE6")) == QLatin1String("6");
    return e;
}

} // namespace

Money RateBaseByCode(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                     CpfState& cpf, FundState& funds, const QString& itemCode, const QString& name, const QString& type,
                     const RateBasePass& rateBases, bool formulaPassDone)
{
    const bool group = name == QLatin1String("GRP");
    Money base;
    if (itemCode.startsWith(QLatin1String("%NPL"))) {
        if (rateBases)
            rateBases(QString());
        base = rates.NplRateBase;
    } else if (group) {
        if (rateBases)
            rateBases(QString());
        ComputeOvertimePay(env, in, mode, rates, ot, cpf, funds, formulaPassDone);
        if (rateBases)
            rateBases(QStringLiteral("OTNPL"));
        base = rates.GroupRateBase;
        if (env.variants.readsCategoryClaimValue) {
            if (const SetupRow* misc = env.timeRows().misc(env, in))
                base = misc->money(QStringLiteral("NUMERIC1")) + base + misc->money(QStringLiteral("NUMERIC2"));
        }
    }

    const payengine::LeaveRateEmployee e = leaveRateEmployee(env.setup(), in.employee, rates);
    payengine::LeaveRateSalaries s;
    s.monthSalary = in.career.MonthSalary;
    s.oldSalary = in.career.OldSalary;
    const bool salaried = e.monthlyRated || e.semiMonthly || e.dailyRated;
    if (salaried || type == QLatin1String("X"))
        s.last = careerSalary(env, "LAST");
    s.lastMonth = careerSalary(env, "LMTH");
    if (type == QLatin1String("P")) {
        s.twoMonthsBack = careerSalary(env, "L2MTH");
        if (group)
            s.groupTwoMonthsBack = GroupAllowanceTwoMonthsBack(env.database(), in.key);
    }
    if (group && (e.monthlyRated || e.semiMonthly) && type != QLatin1String("H") && type != QLatin1String("X")
        && type != QLatin1String("P"))
        s.averageShiftByCodes = AverageShiftAllowanceByCodes(env.database(), env.setup(), in.key);
    if (group && env.variants.groupShiftAverageInBase)
        s.groupAverageShiftBase = rates.GroupAverageShiftBase;
    if (const std::optional<Money> amount = payengine::LeaveRateBaseAmount(name, type, base, e, s))
        rates.RateBaseAmount = *amount;

    const SetupRow* code = env.setup().allowance(itemCode);
    const QString rule = code ? code->text(QStringLiteral("IS_GROSS_RATEPAY")) : QStringLiteral("0");
    const payrules::PayRuleContext ctx = env.ruleContext();
    double twoBack = 0;
    if (rule == QLatin1String("1") && type == QLatin1String("P") && (e.monthlyRated || e.semiMonthly || e.dailyRated))
        twoBack = payrules::DailyRateTwoPeriodsBack(env.database(), ctx, rates.RateBaseAmount).toDouble();
    return Money::fromDouble(payengine::LeaveUnitRate(ctx, rule, type, rates.RateBaseAmount, e, s, twoBack));
}

Money PriceLeaveDetailRow(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                          CpfState& cpf, FundState& funds, const QString& itemCode, const RateBasePass& rateBases,
                          bool formulaPassDone)
{
    db::Database& db = env.database();
    const QString where = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE");
    const auto bindKey = [&in, &itemCode](db::Query& q) {
        q.bind(QStringLiteral("PERIOD"), in.key.Period).bind(QStringLiteral("CYCLE"), in.key.RunCode);
        q.bind(QStringLiteral("EMPCODE"), in.key.EmpCode).bind(QStringLiteral("CODE"), itemCode);
    };
    db::Query find(db, QStringLiteral("SELECT RID, [DAY], [HOUR], [TYPE] FROM P_DTRXLV") + where + QStringLiteral(" ORDER BY ID, RID"));
    bindKey(find);
    find.open();
    if (find.eof()) {
        find.close();
        db::Query insert(db, QStringLiteral("INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE) VALUES (:PERIOD, :CYCLE, "
                                            ":EMPCODE, :CODE)"));
        bindKey(insert);
        insert.exec();
        bindKey(find);
        find.open();
        if (find.eof())
            throw Error(QStringLiteral("Leave detail of ") + itemCode + QStringLiteral(" was not written"));
    }
    const qint64 rid = find.integer(QStringLiteral("RID"));
    const double days = find.dbl(QStringLiteral("DAY"));
    const double hours = find.dbl(QStringLiteral("HOUR"));
    const QString type = find.text(QStringLiteral("TYPE"));
    find.close();

    const bool group = !itemCode.startsWith(QLatin1Char('%'));
    Money dailyRate = RateBaseByCode(env, in, mode, rates, ot, cpf, funds, itemCode, group ? QStringLiteral("GRP") : QString(), type,
                                     rateBases, formulaPassDone);
    const Money salary = type == QLatin1String("P")   ? careerSalary(env, "L2MTH")
                         : type == QLatin1String("L") ? careerSalary(env, "LMTH")
                                                      : in.career.MonthSalary;
    Money hourlyRate = payengine::LeaveHourlyRate(group, salary, rates.GroupRateBase, leaveRateEmployee(env.setup(), in.employee, rates));
    const QString otRateType = env.switches.otRate;
    if (itemCode == env.switches.payCode && !otRateType.isEmpty()) {
        const Money r = OvertimeRowValue(env.database(), in.key, otRateType, QStringLiteral("OTRATE"));
        dailyRate = common::RoundDec(std::min(rates.RateDecimals, 4), r.mul(qint64(8)));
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

Money AverageShiftAllowanceByCodes(db::Database& db, const RunSetup& setup, const RecordKey& key)
{
    QStringList codes;
    bool hasColumn = false;
    for (auto it = setup.allowanceCodes.cbegin(); it != setup.allowanceCodes.cend(); ++it) {
        if (!it.value().has(QStringLiteral("IS_AVE_SHIFT")))
            continue;
        hasColumn = true;
        if (it.value().flag(QStringLiteral("IS_AVE_SHIFT")))
            codes << it.key();
    }
    if (!hasColumn || codes.isEmpty())
        return Money();
    const QString to = common::PrevPeriod(key.Period);
    const QString from = common::ShiftPeriod(to, -5);
    db::Query paid(db, QStringLiteral("SELECT PERIOD, SUM(BASIC) AS BASIC, SUM(GROSS_WAGE) AS GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:EMPCODE "
                                      "AND (PERIOD>=:PERIOD1 AND PERIOD <=:PERIOD2) GROUP BY PERIOD ORDER BY PERIOD"));
    paid.bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("PERIOD1"), from).bind(QStringLiteral("PERIOD2"), to);
    qint64 months = 0;
    for (paid.open(); !paid.eof(); paid.next())
        if (paid.money(QStringLiteral("GROSS_WAGE")).raw() > 0 || paid.money(QStringLiteral("BASIC")).raw() > 0)
            ++months;
    if (months == 0)
        return Money();
    db::Query sum(db, QStringLiteral("SELECT SUM(AMOUNT) AS AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE "
                                     "AND (PERIOD>=:PERIOD1 AND PERIOD <=:PERIOD2)"));
    Money total;
    for (const QString& code : codes) {
        sum.bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("CODE"), code);
        sum.bind(QStringLiteral("PERIOD1"), from).bind(QStringLiteral("PERIOD2"), to);
        sum.open();
        total += sum.money(QStringLiteral("AMOUNT"));
        sum.close();
    }
    return total.div(months, 2);
}

Money GroupAllowanceTwoMonthsBack(db::Database& db, const RecordKey& key)
{
    return db::Query::scalar(db, QStringLiteral("SELECT GRP_ALLOWANCE FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE='E'"),
                             {{QStringLiteral("E"), key.EmpCode}, {QStringLiteral("P"), common::PrevPeriod(common::PrevPeriod(key.Period))}})
        .asMoney();
}

Money OvertimeRowValue(db::Database& db, const RecordKey& key, const QString& otType, const QString& field)
{
    static const char* const columns[] = {"OTHRS", "OTRATE", "OTAMT", "OTFACTOR"};
    const QString column = field.toUpper();
    if (std::none_of(std::begin(columns), std::end(columns), [&column](const char* c) { return column == QLatin1String(c); }))
        throw Error(QStringLiteral("Invalid column P_DTRXOT.") + field);
    bool ok = false;
    const int type = otType.trimmed().toInt(&ok);
    if (!ok)
        return Money();
    db::Query q(db, QStringLiteral("SELECT %1 AS V FROM P_DTRXOT WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                              "AND OTTYPE=:OTTYPE ORDER BY RID").arg(column));
    q.bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("CYCLE"), key.RunCode).bind(QStringLiteral("EMPCODE"), key.EmpCode);
    q.bind(QStringLiteral("OTTYPE"), type);
    q.open();
    return q.eof() ? Money() : Money::fromDouble(q.dbl(QStringLiteral("V")));
}

} // namespace velto::payrun
