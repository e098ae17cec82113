#include "cpf/cpf_max_check.h"

#include "common/session/stored_settings.h"
#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "statutory/cpf_limits.h"

#include <QHash>

namespace velto::cpf {

namespace {

QString maxText(const char* s) { return QString::fromLatin1(s); }

QString maxPeriodOf(const QDate& d) { return d.isValid() ? d.toString(maxText("yyyyMM")) : maxText("189912"); }

common::SqlFilter maxEmployeeFilters(const CpfCheckContext& c)
{
    common::SqlFilter f;
    f.appendText(maxText(" "));
    f.append(c.filters.employeeFilter);
    f.appendText(maxText(" "));
    f.append(c.filters.queryProfileFilter);
    f.appendText(maxText(" "));
    f.append(common::HideWageFilter(c.user.hideWage, c.filters.hideWageCondition));
    return f;
}

} // namespace

Money ProjectRemainingCappedOw(const QString& year, int month, Money allowances, Money salary)
{
    Money sum;
    for (int m = month + 1; m <= 12; ++m)
        sum += statutory::CapOrdinaryWage(year + QString::number(m).rightJustified(2, QLatin1Char('0')),
                                          salary + allowances);
    return sum;
}

Money RecurringAllowanceAmount(const CpfMaxRecurringAllowance& a, const QString& period, int loginYear, int loginMonth)
{
    if (a.endDate.isValid() && maxPeriodOf(a.endDate) < period)
        return Money();
    if (!a.startDate.isValid() && !a.endDate.isValid() && a.startMonth == 0 && a.endMonth == 0)
        return a.amount;
    if (a.startDate.isValid())
        return a.amount;   // an end before the period was ruled out above
    if (a.startMonth == 0 && a.endMonth == 0)
        return a.amount;
    if (a.endYear * 12 + a.endMonth < loginYear * 12 + loginMonth)
        return Money();
    return a.amount;
}

CpfMaxCheck::CpfMaxCheck(db::Database& db, CpfCheckContext context)
    : db_(db), ctx_(std::move(context)), loginPeriod_(ctx_.period), loginYear_(ctx_.period.left(4)),
      loginMonth_(ctx_.period.mid(4, 2).toInt())
{
    shared_ = common::GetCustomSetting(db_, maxText("PAYROLL"), maxText("GETCPFMAX")) == QLatin1String("YES");
}

QList<CpfMaxCheckRow> CpfMaxCheck::rows(const CpfMaxCheckParams& params)
{
    const QString prd1 = params.option == CpfMaxPrintOption::Detailed && params.onlyEmployee.isEmpty()
        ? loginYear_ + maxText("01") : loginPeriod_;
    common::SqlFilter f = common::SqlFilter::constant(maxText(
        "SELECT EMPLOYEE.FUND_AC_NO, EMPSERV.NEW_SALARY, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, YTDEMPL.PERIOD, "
        "EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.TERMINATION_DATE, "
        "Sum(YTDEMPL.CPFAWWAGE) as CPFAWWAGE, Sum(YTDEMPL.CPFOWWAGE) as CPFOWWAGE, "
        "Sum(YTDEMPL.EMPLOYEECPF) as EMPLOYEECPF, Sum(YTDEMPL.EMPLOYERCPF) as EMPLOYERCPF, "
        "Sum(YTDEMPL.ACTUAL_AW_PAID) as ACTUAL_AW_PAID "
        "FROM EMPLOYEE EMPLOYEE, YTDEMPL YTDEMPL, EMPSERV EMPSERV, CPFMAX CPFMAX "
        "WHERE YTDEMPL.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "AND CPFMAX.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
        "AND YTDEMPL.PERIOD >= :PRD1 AND YTDEMPL.PERIOD <= :PRD2 AND CPFMAX.YEAR = :YEAR1"));
    if (!params.onlyEmployee.isEmpty())
        f.appendText(maxText(" AND EMPLOYEE.EMP_NO = :EMPNO"));
    f.append(maxEmployeeFilters(ctx_));
    f.appendText(maxText(
        " GROUP BY EMPLOYEE.FUND_AC_NO, EMPSERV.NEW_SALARY, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, YTDEMPL.PERIOD, "
        "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE"));
    f.appendText(params.onlyEmployee.isEmpty() ? maxText(" ORDER BY EMPLOYEE.EMP_NAME, YTDEMPL.PERIOD, EMPLOYEE.EMP_NO")
                                               : maxText(" ORDER BY EMPLOYEE.EMP_NO, YTDEMPL.PERIOD"));
    db::Query q(db_);
    f.applyTo(q);
    q.bind(maxText("USERID"), ctx_.user.userId)
        .bind(maxText("PRD1"), prd1)
        .bind(maxText("PRD2"), loginPeriod_)
        .bind(maxText("YEAR1"), loginYear_);
    if (!params.onlyEmployee.isEmpty())
        q.bind(maxText("EMPNO"), params.onlyEmployee);

    QList<CpfMaxCheckRow> out;
    for (q.open(); !q.eof(); q.next()) {
        CpfMaxCheckRow r;
        r.fundAccount = q.text(maxText("FUND_AC_NO"));
        r.newSalary = q.money(maxText("NEW_SALARY"));
        r.empNo = q.text(maxText("EMP_NO"));
        r.name = q.text(maxText("EMP_NAME"));
        r.period = q.text(maxText("PERIOD"));
        r.hired = q.date(maxText("HIRED_DATE"));
        r.lastPayment = q.date(maxText("LAST_PAYMENT_DATE"));
        r.terminated = q.date(maxText("TERMINATION_DATE"));
        r.awWage = q.money(maxText("CPFAWWAGE"));
        r.owWage = q.money(maxText("CPFOWWAGE"));
        r.employeeCpf = q.money(maxText("EMPLOYEECPF"));
        r.employerCpf = q.money(maxText("EMPLOYERCPF"));
        r.actualAwPaid = q.money(maxText("ACTUAL_AW_PAID"));
        if (r.employeeCpf.isZero() && r.employerCpf.isZero())
            continue;
        computeRow(r);
        if (params.varianceOnly && r.variance.isZero())
            continue;
        out.append(r);
    }
    return out;
}

Money CpfMaxCheck::ordinaryAllowances(const QString& empNo, const QString& period)
{
    db::Query q(db_, maxText(
        "SELECT EMP_ALW.AMT, EMP_ALW.STARTDATE, EMP_ALW.ENDDATE, EMP_ALW.START_MTH, EMP_ALW.END_MTH, EMP_ALW.END_YEAR "
        "FROM EMP_ALW EMP_ALW, ALLOWNCE ALLOWNCE WHERE EMP_ALW.EMP_NO = :EMPNO AND EMP_ALW.ALLOW_CODE <> '@$OTADJU' "
        "AND ALLOWNCE.ALLOW_CODE = EMP_ALW.ALLOW_CODE AND ALLOWNCE.YEAR = :YEAR AND ALLOWNCE.IS_FUND = 'O'"));
    q.bind(maxText("EMPNO"), empNo).bind(maxText("YEAR"), loginYear_);
    Money sum;
    for (q.open(); !q.eof(); q.next()) {
        CpfMaxRecurringAllowance a;
        a.amount = q.money(maxText("AMT"));
        a.startDate = q.date(maxText("STARTDATE"));
        a.endDate = q.date(maxText("ENDDATE"));
        a.startMonth = int(q.integer(maxText("START_MTH")));
        a.endMonth = int(q.integer(maxText("END_MTH")));
        a.endYear = int(q.integer(maxText("END_YEAR")));
        sum += RecurringAllowanceAmount(a, period, loginYear_.toInt(), loginMonth_);
    }
    return sum;
}

void CpfMaxCheck::computeRow(CpfMaxCheckRow& r)
{
    r.cpfMax = Money();
    // Year to date, every run code, January to the row's period.
    db::Query ytd(db_, maxText(
        "SELECT PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, ADJCPFWAGE FROM YTDEMPL "
        "WHERE EMPCODE = :EMPCODE AND PERIOD >= :PRD1 AND PERIOD <= :PRD2 ORDER BY PERIOD, CYCLE"));
    ytd.bind(maxText("EMPCODE"), r.empNo).bind(maxText("PRD1"), loginYear_ + maxText("01")).bind(maxText("PRD2"), r.period);
    QString lastPeriod;
    Money periodOw;
    Money capped;
    QHash<QString, Money> adjusted;   // run code -> ADJCPFWAGE of the row's period
    for (ytd.open(); !ytd.eof(); ytd.next()) {
        const QString period = ytd.text(maxText("PERIOD"));
        if (period != lastPeriod) {
            if (!lastPeriod.isEmpty())
                capped += statutory::CapOrdinaryWage(lastPeriod, periodOw);
            lastPeriod = period;
            periodOw = Money();
        }
        const Money ow = ytd.money(maxText("CPFOWWAGE"));
        periodOw += ow;
        r.ytdOw += ow;
        r.ytdAw += ytd.money(maxText("CPFAWWAGE"));
        r.accumAw += ytd.money(maxText("ACTUAL_AW_PAID"));
        if (period == r.period)
            adjusted.insert(ytd.text(maxText("CYCLE")), ytd.money(maxText("ADJCPFWAGE")));
    }
    if (!lastPeriod.isEmpty())
        capped += statutory::CapOrdinaryWage(lastPeriod, periodOw);
    r.ytdOwLimit = capped;
    const bool stillEmployedAfter = !r.terminated.isValid() || maxPeriodOf(r.terminated) > loginPeriod_;
    if (loginMonth_ != 12 && stillEmployedAfter)
        r.ytdOwLimit += ProjectRemainingCappedOw(loginYear_, r.period.mid(4, 2).toInt(),
                                                 ordinaryAllowances(r.empNo, r.period), r.newSalary);
    for (const char* code : {"E", "B", "S", "M"}) {
        const auto it = adjusted.constFind(maxText(code));
        if (it != adjusted.cend()) {
            r.advCpfWage = *it;
            break;
        }
    }
    r.cpfWage = r.ytdOw + r.ytdAw + r.advCpfWage;

    if (shared_ && !r.fundAccount.isEmpty()) {
        db::Query others(db_, maxText(
            "SELECT YTDEMPL.EMPCODE, YTDEMPL.PERIOD, EMPLOYEE.TERMINATION_DATE, Sum(YTDEMPL.CPFOWWAGE) as CPFOWWAGE, "
            "Sum(YTDEMPL.ACTUAL_AW_PAID) as ACTUAL_AW_PAID FROM YTDEMPL YTDEMPL, EMPLOYEE EMPLOYEE "
            "WHERE YTDEMPL.EMPCODE = EMPLOYEE.EMP_NO AND EMPLOYEE.FUND_AC_NO = :ACCOUNT AND EMPLOYEE.EMP_NO <> :EMPNO "
            "AND YTDEMPL.PERIOD >= :PRD1 AND YTDEMPL.PERIOD <= :PRD2 "
            "GROUP BY YTDEMPL.EMPCODE, YTDEMPL.PERIOD, EMPLOYEE.TERMINATION_DATE"));
        others.bind(maxText("ACCOUNT"), r.fundAccount)
            .bind(maxText("EMPNO"), r.empNo)
            .bind(maxText("PRD1"), loginYear_ + maxText("01"))
            .bind(maxText("PRD2"), loginPeriod_);
        for (others.open(); !others.eof(); others.next()) {
            const QDate otherEnd = others.date(maxText("TERMINATION_DATE"));
            if (r.terminated.isValid() && (!otherEnd.isValid() || otherEnd > r.terminated))
                continue;
            r.accumAw += others.money(maxText("ACTUAL_AW_PAID"));
            r.ytdOwLimit += statutory::CapOrdinaryWage(others.text(maxText("PERIOD")), others.money(maxText("CPFOWWAGE")));
        }
    }

    const QString owaw = maxText("OWAW");
    if (loginPeriod_ < QLatin1String("200401")) {
        if (r.cpfWage > statutory::GetCpfLimit(loginPeriod_, owaw)) {
            const Money base = r.ytdOw + r.advCpfWage;
            if (base > statutory::GetCpfLimit(loginPeriod_, maxText("OW"))) {
                const Money percent = statutory::GetCpfLimit(loginPeriod_, maxText("PERCENT"));
                // The percentage is held as an amount (30 meaning 30 %).
                r.cpfMax = base.mul(percent.raw()).div(qint64(100) * Money::Scale, 2);
            } else {
                r.cpfMax = statutory::GetCpfLimit(loginPeriod_, owaw) - base;
            }
            r.variance = r.ytdAw == r.accumAw ? Money() : r.accumAw - r.cpfMax;
        } else {
            r.variance = r.actualAwPaid - r.awWage;
        }
    } else {
        r.cpfMax = statutory::GetCpfLimit(loginPeriod_, owaw) - r.ytdOwLimit;
        r.variance = Money();
        if (loginMonth_ == 12 || r.terminated.isValid()) {
            if (r.cpfMax < r.accumAw || r.ytdAw != r.accumAw)
                r.variance = r.accumAw - r.cpfMax;
        }
    }

    // The old layout's category, from the employee's stored ceiling row.
    db::Query stored(db_, maxText("SELECT OWWAGE, AWWAGE FROM CPFMAX WHERE EMPCODE = :EMPCODE AND YEAR = :YEAR"));
    stored.bind(maxText("EMPCODE"), r.empNo).bind(maxText("YEAR"), loginYear_);
    stored.open();
    r.category = maxText("1");
    if (!stored.eof()) {
        const Money ow = stored.money(maxText("OWWAGE"));
        const Money total = ow + stored.money(maxText("AWWAGE"));
        if (total >= Money::fromUnits(100000))
            r.category = ow >= Money::fromUnits(72000) ? maxText("3") : maxText("2");
    }
}

QList<CpfMaxCheck::AdjustmentRow> CpfMaxCheck::adjustments()
{
    common::SqlFilter f = common::SqlFilter::constant(maxText(
        "SELECT CPFTRX.PPERIOD, CPFTRX.EMPCODE, CPFTRX.PERIOD, CPFTRX.CPFOWWAGE, CPFTRX.CPFAWWAGE, CPFTRX.ACTUAL_AW_PAID, "
        "CPFTRX.FUND_LEVY, CPFTRX.AGE, CPFTRX.CPF_RATE_EE, CPFTRX.CPF_RATE_ER, CPFTRX.CPFWAGE, CPFTRX.CPFEE, CPFTRX.CPFER, "
        "CPFTRX.FORMULA, CPFTRX.CPFGROUP, EMPLOYEE.EMP_NAME, EMPLOYEE.DOB, EMPLOYEE.TERMINATION_DATE, "
        "EMPLOYEE.LAST_PAYMENT_DATE FROM CPFTRX CPFTRX, EMPLOYEE EMPLOYEE, EMPSERV EMPSERV "
        "WHERE CPFTRX.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
        "AND CPFTRX.PPERIOD = :PERIOD"));
    f.append(maxEmployeeFilters(ctx_));
    f.appendText(maxText(" ORDER BY CPFTRX.EMPCODE, CPFTRX.PPERIOD, CPFTRX.PERIOD"));
    db::Query q(db_);
    f.applyTo(q);
    q.bind(maxText("USERID"), ctx_.user.userId).bind(maxText("PERIOD"), loginPeriod_);
    QList<AdjustmentRow> out;
    for (q.open(); !q.eof(); q.next()) {
        AdjustmentRow a;
        a.pPeriod = q.text(maxText("PPERIOD"));
        a.empCode = q.text(maxText("EMPCODE"));
        a.period = q.text(maxText("PERIOD"));
        a.owWage = q.money(maxText("CPFOWWAGE"));
        a.awWage = q.money(maxText("CPFAWWAGE"));
        a.actualAwPaid = q.money(maxText("ACTUAL_AW_PAID"));
        a.fundLevy = q.text(maxText("FUND_LEVY"));
        a.age = q.money(maxText("AGE"));
        a.rateEe = q.money(maxText("CPF_RATE_EE"));
        a.rateEr = q.money(maxText("CPF_RATE_ER"));
        a.cpfWage = q.money(maxText("CPFWAGE"));
        a.cpfEe = q.money(maxText("CPFEE"));
        a.cpfEr = q.money(maxText("CPFER"));
        a.formula = q.text(maxText("FORMULA"));
        a.cpfGroup = q.text(maxText("CPFGROUP"));
        a.name = q.text(maxText("EMP_NAME"));
        a.dob = q.date(maxText("DOB"));
        a.terminated = q.date(maxText("TERMINATION_DATE"));
        a.lastPayment = q.date(maxText("LAST_PAYMENT_DATE"));
        out.append(a);
    }
    return out;
}

} // namespace velto::cpf
