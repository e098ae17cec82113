#include "editions/older/ns_makeup_by_formula.h"

#include "common/values/rounding.h"
#include "payrules/career_salary.h"
#include "payrules/day_rates.h"
#include "payengine/employee_pay.h"
#include "platform/db/query.h"

#include <QMap>
#include <QSet>

namespace velto::editions::older {

namespace {

QString L(const char* text) { return QString::fromLatin1(text); }

// a x b of two four-decimal values, to 1/10000, half away from zero.
Money times(Money a, Money b)
{
    const __int128 p = __int128(a.raw()) * b.raw();
    const __int128 q = p / Money::Scale;
    const __int128 r = p % Money::Scale;
    __int128 out = q;
    if (r * 2 >= Money::Scale)
        ++out;
    else if (r * 2 <= -Money::Scale)
        --out;
    return Money::fromRaw(qint64(out));
}

Money R2(Money m) { return common::RoundDec(2, m); }

// The helpers' rates are binary quotients; the computation carries them
// at the money grain as the main program's day rates do.
Money grain(double rate) { return payrules::grainFromDouble(rate); }

// A monthly-rated basis by the formula; 0 for a value without a rule.
Money formulaRate(const payrules::PayRuleContext& ctx, int formula, Money basis, bool runDays, bool with365)
{
    switch (formula) {
    case 1: return grain(payrules::RateByCountField(ctx, basis, runDays));
    case 2: return grain(payrules::DailyRateByWeekDays(ctx, basis));
    case 3: return grain(payrules::DailyRateCalendarMonth(ctx, basis));
    case 11: return with365 ? DailyRateBy365(basis) : Money();
    default: return Money();
    }
}

bool currentMonthType(const QString& type) { return type == L("C") || type == L("N"); }

NsFormulaSettings settingsOf(const payrun::EmployeeServices& env)
{
    NsFormulaSettings s;
    const std::optional<payrun::SetupRow>& p = env.setup().companyParameters;
    if (!p)
        return s;
    s.formula = p->text(L("NSP_FORMULA")).trimmed().toInt();
    s.overtime = p->text(L("OT_NSP")).trimmed() == L("T");
    // Older companies' parameters may lack the later switches.
    s.shift = p->has(L("SHF_NSP")) && p->text(L("SHF_NSP")).trimmed() == L("T");
    s.restDay = p->has(L("REST_NSP")) && p->text(L("REST_NSP")).trimmed() == L("T");
    return s;
}

QString nsCode(const payrun::EmployeeServices& env)
{
    const std::optional<payrun::SetupRow>& p = env.setup().companyParameters;
    const QString code = p ? p->text(L("CP38_CODE")).trimmed() : QString();
    return code.isEmpty() ? L("NSP") : code;
}

// Find-or-insert of one item of the record: an existing row keeps its
// number and gets the amount; a new one is numbered as the editor numbers
// the rows the user adds.
void postItem(db::Database& db, const payrun::RecordKey& key, const QString& code, Money amount)
{
    const db::Value rid = db::Query::scalar(
        db,
        L("SELECT RID FROM P_DTRXAW WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:CODE "
          "ORDER BY [NO], RID"),
        {{L("P"), key.Period}, {L("C"), key.RunCode}, {L("E"), key.EmpCode}, {L("CODE"), code}});
    if (!rid.isNull()) {
        db::Query::run(db, L("UPDATE P_DTRXAW SET AMOUNT=:A WHERE RID=:R"), {{L("A"), amount}, {L("R"), rid}});
        return;
    }
    db::Query::run(db,
                   L("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                     "VALUES (:P, :C, :E, :CODE, 99999, :A)"),
                   {{L("P"), key.Period}, {L("C"), key.RunCode}, {L("E"), key.EmpCode}, {L("CODE"), code}, {L("A"), amount}});
}

} // namespace

int NsMonthIndex(QDate date) { return date.year() * 12 + date.month(); }

int NsMonthIndexOfPeriod(const QString& period) { return period.left(4).toInt() * 12 + period.mid(4, 2).toInt(); }

QString NsPeriodOfMonthIndex(int index)
{
    const int year = (index - 1) / 12;
    const int month = index - year * 12;
    return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

NsAveraging NsAveragingFor(QDate hired, int nsMonth, const QString& period)
{
    int served = 6;
    if (hired.isValid()) {
        const int first = NsMonthIndex(hired) + (hired.day() == 1 ? 0 : 1);
        served = nsMonth - first;
    }
    NsAveraging a;
    if (served >= 6) {
        a.months = 6;
        a.firstPeriod = NsPeriodOfMonthIndex(nsMonth - 6);
        a.lastPeriod = NsPeriodOfMonthIndex(nsMonth - 1);
    } else {
        a.months = 1;
        a.firstPeriod = period;
        a.lastPeriod = period;
    }
    return a;
}

Money NsAllowanceCodeSum(const QList<Money>& monthAmounts, int months)
{
    Money sum;
    int paid = 0;
    for (const Money& amount : monthAmounts) {
        sum += amount;
        if (!amount.isZero())
            ++paid;
    }
    if (months == 1)
        return sum;
    return paid <= 3 ? Money() : sum;
}

Money NsTimeKindSum(const QList<NsPeriodAmount>& rows)
{
    Money sum;
    QSet<QString> paid;
    for (const NsPeriodAmount& r : rows) {
        sum += r.amount;
        if (!r.amount.isZero())
            paid.insert(r.period);
    }
    return paid.size() >= 4 ? sum : Money();
}

Money DailyRateBy365(Money amount)
{
    if (amount.raw() <= 0)
        return Money();
    return amount.mul(qint64(12)).div(qint64(365), 4);
}

NsParts NsPartsFor(const payrules::PayRuleContext& ctx, const NsPartsInputs& in)
{
    NsParts out;
    const int formula = in.settings.formula;
    Money currentRate, lastRate;
    if (in.dailyRated) {
        currentRate = in.salary;
        lastRate = in.lastMonthSalary;
    } else if (in.hourlyRated) {
        currentRate = times(in.salary, in.dailyHours);
        lastRate = times(in.lastMonthSalary, in.dailyHours);
    } else {
        const Money lastBasis = in.payType == L("SE") || in.payType == L("SN") ? in.lastMonthSalary : in.salary;
        currentRate = formulaRate(ctx, formula, in.salary, true, false);
        lastRate = formulaRate(ctx, formula, lastBasis, false, false);
    }
    out.basicPart = R2(R2(times(in.currentUnits, currentRate)) + R2(times(in.lastUnits, lastRate)));

    // The allowance part, whatever the pay type.
    out.average = R2((in.timeSum + in.allowanceSum).div(qint64(in.months > 0 ? in.months : 1), 4));
    const Money rate1 = formulaRate(ctx, formula, out.average, true, true);
    const Money rate2 = formulaRate(ctx, formula, out.average, false, true);
    out.allowancePart = R2(times(in.currentUnits, rate1) + times(in.lastUnits, rate2));
    return out;
}

NsFormulaResult NsMakeUpPayByFormula(payrun::EmployeeServices& env, const payrun::EmployeeInputs& inputs)
{
    db::Database& db = env.database();
    NsFormulaResult out;
    const QString code = nsCode(env);
    const QString year = inputs.key.Period.left(4);

    int nsMonth = 0;
    {
        db::Query q(db, L("SELECT [DATE], [DAY], [HOUR], C_L_TYPE FROM LEAV_TRX WHERE EMPCODE=:E AND LEAVE_CODE=:C "
                          "AND PERIOD=:P AND CYCLE=:CY AND APPROVED='Y' ORDER BY [DATE], RID"));
        q.bind(L("E"), inputs.key.EmpCode).bind(L("C"), code).bind(L("P"), inputs.key.Period).bind(L("CY"), inputs.key.RunCode);
        for (q.open(); !q.eof(); q.next()) {
            const Money units = Money::fromDouble(q.dbl(L("DAY"))) + Money::fromDouble(q.dbl(L("HOUR")));
            if (currentMonthType(q.text(L("C_L_TYPE")).trimmed()))
                out.currentUnits += units;
            else
                out.lastUnits += units;
            const QDate d = q.date(L("DATE"));
            if (d.isValid() && (nsMonth == 0 || NsMonthIndex(d) < nsMonth))
                nsMonth = NsMonthIndex(d);
        }
    }
    if (out.currentUnits.isZero() && out.lastUnits.isZero())
        return out;

    if (db::Query::scalar(db, L("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR]=:Y AND ALLOW_CODE=:C"),
                          {{L("Y"), year}, {L("C"), kNsAllowancePartCode}})
            .asInt()
        == 0) {
        env.LogMessage(L("EMPLOYEE:") + inputs.key.EmpCode + L(" @$NSPCPF is not defined. NSP is skipped!"));
        out.skipped = true;
        return out;
    }
    if (nsMonth == 0)
        nsMonth = NsMonthIndexOfPeriod(inputs.key.Period);

    const NsFormulaSettings settings = settingsOf(env);
    out.averaging = NsAveragingFor(env.employeeRow.date(L("HIRED_DATE")), nsMonth, inputs.key.Period);
    const int M = out.averaging.months;

    // The NS-flagged allowances, code by code, month by month (all cycles).
    QStringList windowPeriods;
    for (int i = NsMonthIndexOfPeriod(out.averaging.firstPeriod); i <= NsMonthIndexOfPeriod(out.averaging.lastPeriod); ++i)
        windowPeriods << NsPeriodOfMonthIndex(i);
    QStringList flagged;
    {
        db::Query q(db, L("SELECT ALLOW_CODE FROM ALLOWNCE WHERE [YEAR]=:Y AND IS_NSP='T' ORDER BY ALLOW_CODE, RID"));
        q.bind(L("Y"), year);
        for (q.open(); !q.eof(); q.next())
            if (!flagged.contains(q.text(L("ALLOW_CODE")).trimmed()))
                flagged << q.text(L("ALLOW_CODE")).trimmed();
    }
    if (!flagged.isEmpty()) {
        db::Query q(db, L("SELECT PERIOD, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE=:C "
                          "AND PERIOD>=:F AND PERIOD<=:T"));
        for (const QString& c : flagged) {
            QMap<QString, Money> byPeriod;
            for (const QString& p : windowPeriods)
                byPeriod.insert(p, Money());
            q.bind(L("E"), inputs.key.EmpCode).bind(L("C"), c).bind(L("F"), windowPeriods.first()).bind(L("T"), windowPeriods.last());
            for (q.open(); !q.eof(); q.next())
                byPeriod[q.text(L("PERIOD")).trimmed()] += q.money(L("AMOUNT"));
            q.close();
            out.allowanceSum += NsAllowanceCodeSum(byPeriod.values(), M);
        }
    }

    // Overtime, shift and rest-day pay of the window's headers.
    if (M == 6 && (settings.overtime || settings.shift || settings.restDay)) {
        QList<NsPeriodAmount> rest, overtime, shift;
        db::Query q(db, L("SELECT PERIOD, RESTAMT, OTAMT, SHIFTAMT FROM P_HTRX WHERE EMPCODE=:E AND PERIOD>=:F AND PERIOD<:T"));
        q.bind(L("E"), inputs.key.EmpCode).bind(L("F"), NsPeriodOfMonthIndex(nsMonth - 6)).bind(L("T"), NsPeriodOfMonthIndex(nsMonth));
        for (q.open(); !q.eof(); q.next()) {
            const QString p = q.text(L("PERIOD")).trimmed();
            rest.append({p, q.money(L("RESTAMT"))});
            overtime.append({p, q.money(L("OTAMT"))});
            shift.append({p, q.money(L("SHIFTAMT"))});
        }
        if (settings.restDay)
            out.timeSum += NsTimeKindSum(rest);
        if (settings.overtime)
            out.timeSum += NsTimeKindSum(overtime);
        if (settings.shift)
            out.timeSum += NsTimeKindSum(shift);
    }

    // The two parts.
    const payrules::PayRuleContext ctx = env.ruleContext();
    payrules::CareerState scratch;
    NsPartsInputs in;
    in.settings = settings;
    in.currentUnits = out.currentUnits;
    in.lastUnits = out.lastUnits;
    in.months = M;
    in.allowanceSum = out.allowanceSum;
    in.timeSum = out.timeSum;
    in.dailyRated = inputs.employee.IsDailyRated;
    in.hourlyRated = inputs.employee.IsHourlyRated;
    in.payType = env.employeeRow.text(L("PAY_TYPE")).trimmed();
    in.salary = inputs.career.MonthSalary;
    in.lastMonthSalary = payrules::GetCareerSalaryAsAt(ctx, env.careerInputs, scratch, L("LMTH"));
    in.dailyHours = inputs.employee.DailyHours;
    const NsParts parts = NsPartsFor(ctx, in);
    out.average = parts.average;
    out.basicPart = parts.basicPart;
    out.allowancePart = parts.allowancePart;

    if (!out.allowancePart.isZero())
        postItem(db, inputs.key, kNsAllowancePartCode, out.allowancePart);
    if (out.basicPart > Money())
        postItem(db, inputs.key, code, -(out.basicPart + out.allowancePart));
    return out;
}

} // namespace velto::editions::older
