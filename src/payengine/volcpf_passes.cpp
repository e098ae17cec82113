/*
 * Works out an employee's voluntary CPF for a period, and separately the group-rate columns of his
 * year-to-date row. The CPF path takes the wages of cycle E from YTDEMPL, has StatutorySteps
 * compute the CPF, copies the result to the VolCpf fields and hands them to the redistribution,
 * which turns them into differences and stores them on one P_HTRX header. The group-rate path sums
 * the flagged items, averages the shift allowance, derives the rates and updates YTDEMPL. Both
 * pass results on through the caller's state structs, so the order of the calls matters.
 */
#include "payengine/volcpf_passes.h"

#include "common/values/rounding.h"
#include "payengine/ot_passes.h"
#include "payengine/statutory_steps.h"
#include "payrules/day_rates.h"
#include "platform/db/query.h"

namespace velto::payrun {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

} // namespace

// VolCpfPending is Y on entry and turns N only once the employee has a category and his context is
// loaded. Without a category he returns false before loadContext or any query runs.
bool ProcessVoluntaryCpfEmployee(EmployeeServices& env, const EmployeeInputs& in, StatutorySteps& st, CpfState& cpf, FundState& funds,
                                 OtherCycleTotals& otherCycles, const std::function<void()>& loadContext,
                                 const std::function<void(const QString&)>& line)
{
    cpf.VolCpfEmployer = Money();
    cpf.VolCpfPending = q("Y");
    const QString category = env.employeeRow.text(q("CATEGORY")).trimmed();
    if (category.isEmpty()) return false;

    loadContext();
    line(q("Employee Code [") + in.key.EmpCode + q(" ] ok!"));
    cpf.FundClass = category;
    cpf.VolCpfPending = q("N");
    cpf.CpfAdditionalWage = cpf.CpfOrdinaryWage = Money();

    db::Database& db = env.database();
    // The first row by RID counts. Without one, both wages stay at the zero set above.
    db::Query ytd(db, q("SELECT CPFOWWAGE, CPFAWWAGE FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE='E' ORDER BY RID"));
    ytd.bind(q("E"), in.key.EmpCode).bind(q("P"), in.key.Period);
    ytd.open();
    if (!ytd.eof()) {
        cpf.CpfOrdinaryWage = ytd.money(q("CPFOWWAGE"));
        cpf.CpfAdditionalWage = ytd.money(q("CPFAWWAGE"));
        cpf.CpfTotalWage = cpf.CpfOrdinaryWage + cpf.CpfAdditionalWage;
    }
    ytd.close();

    // Without a pay header for cycle E no CPF is computed and no header is changed. The result is
    // still true, since it reports the category and not the computation.
    const bool header = !db::Query::scalar(db, q("SELECT RID FROM P_HTRX WHERE PERIOD=:P AND CYCLE='E' AND EMPCODE=:E ORDER BY RID"),
                                           {{q("P"), in.key.Period}, {q("E"), in.key.EmpCode}})
                             .isNull();
    if (!header) return true;
    st.DetermineCpfFundClass(env, in, cpf, funds, otherCycles, CpfMode::PayRun);
    // The copy must come before the redistribution, which clears EmployeeCpf and EmployerCpf and
    // reuses them for its own sums.
    cpf.VolCpfEmployee = cpf.EmployeeCpf;
    cpf.VolCpfEmployer = cpf.EmployerCpf;
    RedistributeVoluntaryCpf(env.database(), in.key, cpf);
    return true;
}

// Takes the period's CPF in the VolCpf fields and leaves the differences there, so a second call
// on the same cpf would mistake a difference for the period's CPF. With 500 for the period and
// cycles that contributed 320 and 100, the sum is 420 and |420 - 500| = 80 is written.
void RedistributeVoluntaryCpf(db::Database& db, const RecordKey& key, CpfState& cpf)
{
    cpf.EmployeeCpf = cpf.EmployerCpf = Money();
    db::Query sums(db, q("SELECT EMPLOYEECPF, EMPLOYERCPF FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD=:P ORDER BY CYCLE, RID"));
    sums.bind(q("E"), key.EmpCode).bind(q("P"), key.Period);
    for (sums.open(); !sums.eof(); sums.next()) {
        cpf.EmployeeCpf += sums.money(q("EMPLOYEECPF"));
        cpf.EmployerCpf += sums.money(q("EMPLOYERCPF"));
    }
    sums.close();
    cpf.VolCpfEmployee = (cpf.EmployeeCpf - cpf.VolCpfEmployee).abs();
    cpf.VolCpfEmployer = (cpf.EmployerCpf - cpf.VolCpfEmployer).abs();

    // Only one header is written below, so clearing them all first keeps a rerun from leaving an
    // old amount on another cycle's header.
    db::Query::run(db, q("UPDATE P_HTRX SET VOLCPFEE=0, VOLCPFER=0 WHERE EMPCODE=:E AND PERIOD=:P"),
                   {{q("E"), key.EmpCode}, {q("P"), key.Period}});
    // The first cycle that has a header takes the whole difference and ends the loop.
    for (const char* cycle : {"E", "M", "B", "S"}) {
        const db::Value rid = db::Query::scalar(db, q("SELECT RID FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E ORDER BY RID"),
                                                {{q("P"), key.Period}, {q("C"), q(cycle)}, {q("E"), key.EmpCode}});
        if (rid.isNull()) continue;
        db::Query::run(db, q("UPDATE P_HTRX SET VOLCPFEE=:EE, VOLCPFER=:ER WHERE RID=:RID"),
                       {{q("EE"), common::RoundDec(2, cpf.VolCpfEmployee)}, {q("ER"), common::RoundDec(2, cpf.VolCpfEmployer)},
                        {q("RID"), rid}});
        break;
    }
}

// Flagged items add their paid amount at once. With a fixed group base only their codes are noted,
// and the amounts come from EMP_ALW afterwards. Codes unknown to the setup add nothing, and
// missing company parameters mean the base is not fixed.
Money SumGroupRateItems(db::Database& db, const RunSetup& setup, const RecordKey& key)
{
    const bool fixed = setup.companyParameters && setup.companyParameters->text(q("IS_FIX_GRP")) == QLatin1String("T");
    Money total;
    db::Query items(db, q("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E ORDER BY RID"));
    items.bind(q("P"), key.Period).bind(q("C"), key.RunCode).bind(q("E"), key.EmpCode);
    QStringList fixedCodes;
    for (items.open(); !items.eof(); items.next()) {
        const QString code = items.text(q("ALLW_DED_CODE"));
        const auto it = setup.allowanceCodes.constFind(code);
        if (it == setup.allowanceCodes.constEnd() || !it->flag(q("IS_GRP"))) continue;
        if (fixed) fixedCodes << code;
        else total += items.money(q("AMOUNT"));
    }
    items.close();
    if (!fixedCodes.isEmpty()) {
        // The recurring amount of the code in force in the run month.
        const int month = key.Period.mid(4, 2).toInt(), year = key.Period.left(4).toInt();
        // Counting months from year 0 makes ranges across a year end comparable: 202312 gives
        // 24288 and 202401 gives 24289.
        const int at = year * 12 + month;
        db::Query rec(db, q("SELECT AMT, START_MTH, START_YEAR, END_MTH, END_YEAR FROM EMP_ALW WHERE EMP_NO=:E AND ALLOW_CODE=:C "
                            "ORDER BY RID"));
        for (const QString& code : fixedCodes) {
            rec.bind(q("E"), key.EmpCode).bind(q("C"), code);
            for (rec.open(); !rec.eof(); rec.next()) {
                const qint64 from = rec.integer(q("START_YEAR")) * 12 + rec.integer(q("START_MTH"));
                const qint64 to = rec.integer(q("END_YEAR")) * 12 + rec.integer(q("END_MTH"));
                // A month of 0 leaves that end open, and both end months are in force. For a run
                // in 202403 (24291), a record that ends in 2024-02 (24290) is out and one that
                // ends in 2024-03 is in. The first match by RID ends the search, so overlapping
                // records do not add up.
                if ((rec.integer(q("START_MTH")) == 0 || from <= at) && (rec.integer(q("END_MTH")) == 0 || at <= to)) {
                    total += rec.money(q("AMT"));
                    break;
                }
            }
            rec.close();
        }
    }
    db::Query ot(db, q("SELECT OTTYPE, OTAMT FROM P_DTRXOT WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E ORDER BY RID"));
    ot.bind(q("P"), key.Period).bind(q("C"), key.RunCode).bind(q("E"), key.EmpCode);
    for (ot.open(); !ot.eof(); ot.next()) {
        const qint64 type = ot.integer(q("OTTYPE"));
        // The first setup row of the type decides, so a type listed twice does not add its
        // overtime twice.
        for (const SetupRow& t : setup.overtimeTypes) {
            if (t.integer(q("OTTYPE")) != type) continue;
            if (t.flag(q("IS_GRP"))) total += ot.money(q("OTAMT"));
            break;
        }
    }
    ot.close();
    return total;
}

GroupRateFields ComputeGroupRateFields(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, const OtState& ot,
                                       Money groupItems, Money averageShift)
{
    GroupRateFields f;
    f.basic = in.career.MonthSalary;
    f.allowance = groupItems;
    f.averageShift = averageShift;
    f.shifts = ot.ShiftMonthTotals;
    f.total = f.allowance + in.career.MonthSalary + f.averageShift;
    // Unlike the total, the rate base leaves out the basic pay, which joins it below according to
    // how the employee is rated.
    rates.GroupRateBase = f.averageShift + f.allowance;

    if (in.employee.IsHourlyRated) {
        // MonthSalary is the pay per hour here: 12.50 at 8 hours gives a day rate of 100.
        rates.DailyRate = in.career.MonthSalary.mul(in.employee.DailyHours.toDouble(), 4);
    } else {
        // For a daily-rated employee only the group base goes through the formula. His own day's
        // pay is added after it, so it must not be in the base as well.
        rates.RateBaseAmount = in.employee.IsMonthlyRated ? in.career.MonthSalary + rates.GroupRateBase : rates.GroupRateBase;
        const payrules::PayRuleContext ctx = env.ruleContext();
        const QString code = payrules::DayNplRateByFormula(ctx, q("DAILY"));
        // A code outside the rate-base table leaves the day rate as it was.
        if (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"}.contains(code))
            rates.DailyRate = payrules::DayRateByCode(ctx, code, true, rates.RateBaseAmount);
        if (in.employee.IsDailyRated) rates.DailyRate += in.career.MonthSalary;
    }
    f.dailyRate = common::RoundDec(2, rates.DailyRate);

    // The hourly rate to the cent from the exact quotient.
    const qint64 months = in.employee.MonthsPerYear;
    using Wide = __int128;
    // Rounds half away from zero: 1/8 becomes 13 cents and -1/8 becomes -13. Integer division
    // drops the fraction towards zero, so the remainder decides whether to step one cent further
    // out. The denominator must not be zero, which the branches below check.
    auto cents = [](Wide num, Wide den) {
        const Wide n = num * 100;
        Wide c = n / den;
        const Wide r = n % den;
        if ((r < 0 ? -r : r) * 2 >= (den < 0 ? -den : den)) c += ((n < 0) != (den < 0)) ? -1 : 1;
        return Money::fromCents(qint64(c));
    };
    // These are raw fixed-point units, so the quotients hold only while hours and money carry the
    // same number of decimals.
    const Wide h = in.employee.HoursPerYear.raw(), d = in.employee.DailyHours.raw();
    if (in.employee.IsHourlyRated) {
        f.hourlyRate = in.career.MonthSalary;
    } else if (h > 0 && in.employee.IsMonthlyRated) {
        // A year's pay over a year's hours: 2600 a month, 12 months and 2288 hours give 13.64.
        f.hourlyRate = cents(Wide((in.career.MonthSalary + rates.GroupRateBase).raw()) * months, h);
    } else if (h > 0 && d > 0) {
        // Day pay over daily hours plus the group base spread over the year, on one denominator so
        // that it rounds once. 80 a day at 8 hours, with a base of 220, 12 months and 2640 hours,
        // gives 10 + 1 = 11.00.
        f.hourlyRate = cents(Wide(in.career.MonthSalary.raw()) * h + Wide(rates.GroupRateBase.raw()) * months * d, d * h);
    }
    return f;
}

void ProcessGroupRateEmployee(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, OtState& ot)
{
    const Money groupItems = SumGroupRateItems(env.database(), env.setup(), in.key);
    // Must run before the fields are computed, which copy the month totals it leaves in ot.
    const Money averageShift = AverageShiftAllowance(env, in, ot);
    const GroupRateFields f = ComputeGroupRateFields(env, in, rates, ot, groupItems, averageShift);
    db::Database& db = env.database();
    const db::Value rid = db::Query::scalar(db, q("SELECT RID FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C ORDER BY RID"),
                                            {{q("E"), in.key.EmpCode}, {q("P"), in.key.Period}, {q("C"), in.key.RunCode}});
    // The update below changes nothing without a row, so a missing one is added first with its key
    // alone.
    if (rid.isNull())
        db::Query::run(db, q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE) VALUES (:E, :P, :C)"),
                       {{q("E"), in.key.EmpCode}, {q("P"), in.key.Period}, {q("C"), in.key.RunCode}});
    db::Query::run(db,
                   q("UPDATE YTDEMPL SET GRP_BASIC=:B, GRP_ALLOWANCE=:A, GRP_AVG_SHIFT=:S, GRP_1_SHIFT=:S1, GRP_2_SHIFT=:S2, "
                     "GRP_3_SHIFT=:S3, GRP_4_SHIFT=:S4, GRP_5_SHIFT=:S5, GRP_6_SHIFT=:S6, GRP_TOTAL=:T, GRP_D_RATE=:D, GRP_H_RATE=:H "
                     "WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C"),
                   {{q("B"), common::RoundDec(2, f.basic)}, {q("A"), common::RoundDec(2, f.allowance)},
                    {q("S"), common::RoundDec(2, f.averageShift)}, {q("S1"), common::RoundDec(2, f.shifts[0])},
                    {q("S2"), common::RoundDec(2, f.shifts[1])}, {q("S3"), common::RoundDec(2, f.shifts[2])},
                    {q("S4"), common::RoundDec(2, f.shifts[3])}, {q("S5"), common::RoundDec(2, f.shifts[4])},
                    {q("S6"), common::RoundDec(2, f.shifts[5])}, {q("T"), common::RoundDec(2, f.total)},
                    {q("D"), f.dailyRate}, {q("H"), f.hourlyRate}, {q("E"), in.key.EmpCode}, {q("P"), in.key.Period}, {q("C"), in.key.RunCode}});
}

} // namespace velto::payrun
