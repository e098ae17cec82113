#include "cpf/cpf_variance.h"

#include "common/session/stored_settings.h"
#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "statutory/cpf_arith.h"
#include "statutory/cpf_limits.h"
#include "statutory/cpf_rates.h"

#include <QHash>
#include <optional>

namespace velto::cpf {

using statutory::CpfExact;
using statutory::CpfRate;
using statutory::CpfRateRow;

namespace {

// A difference of wages up to this much is no variance.
const Money kVarianceToleranceWages = Money::fromUnits(3);
// The CPF wages from which the report lists an employee without variance.
const Money kVarianceReportLine = Money::fromUnits(102000);

QString varianceText(const char* s) { return QString::fromLatin1(s); }

// Band, rates and terms chosen for one period wage.
struct VarianceBand {
    int band = 0;
    CpfRate er, ee;
    Money minusEr, minusEe, addEr, addEe;
};

struct VarianceShares {
    Money employee;   // negative
    Money employer;
};

VarianceShares varianceBandCpf(const VarianceBand& b, Money x)
{
    VarianceShares s;
    switch (b.band) {
    case 0:
        return s;
    case 1:
        if (!b.er.isZero())
            s.employer = CpfExact::times(x - b.minusEr, b.er).wholeNearest();
        return s;
    case 5: {
        const CpfExact e = CpfExact::times(x, b.ee);
        const Money total = CpfExact::times(x, b.er + b.ee).wholeNearest();
        s.employee = -e.wholeDown();
        s.employer = total - s.employee.abs();
        return s;
    }
    default: {
        CpfExact e, r;
        if (!b.ee.isZero())
            e = CpfExact::times(x - b.minusEe, b.ee) + CpfExact(b.addEe);
        if (!b.er.isZero())
            r = CpfExact::times(x - b.minusEr, b.er) + CpfExact(b.addEr);
        const Money total = (e + r).wholeNearest();
        s.employee = -e.wholeDown();
        s.employer = total - s.employee.abs();
        return s;
    }
    }
}

VarianceBand varianceSelectBand(const CpfRateRow& row, Money w, std::optional<std::pair<Money, Money>> voluntary)
{
    VarianceBand b;
    auto take = [&](int n) {
        b.band = n;
        b.er = CpfRate::fromStored(row.erRate[n - 1]);
        b.ee = CpfRate::fromStored(row.eeRate[n - 1]);
        b.minusEr = row.minusEr[n - 1];
        b.minusEe = row.minusEe[n - 1];
        b.addEr = row.addEr[n - 1];
        b.addEe = row.addEe[n - 1];
    };
    if (w > row.salaryTo[4]) {
        b.band = 5;
        b.er = CpfRate::fromStored(row.s5ErOw);
        b.ee = CpfRate::fromStored(row.s5AwEe);
        if (voluntary) {
            // The voluntary rates are added as they are stored.
            b.er = b.er + CpfRate::fromMicro(voluntary->second.raw() * 100);
            b.ee = b.ee + CpfRate::fromMicro(voluntary->first.raw() * 100);
        }
    } else if (w > row.salaryTo[3] && row.erRate[3] > Money()) {
        take(4);
    } else if (w > row.salaryTo[2] && row.erRate[2] > Money()) {
        take(3);
    } else if (w > row.salaryTo[1]) {
        take(2);
    } else if (w > row.salaryTo[0]) {
        take(1);
    }
    return b;
}

Money cappedOwOfYear(const QList<CpfVariancePeriod>& periods)
{
    Money sum;
    for (const CpfVariancePeriod& p : periods) {
        if (p.ow.isZero() && p.employeeCpf.isZero() && p.employerCpf.isZero())
            continue;
        sum += statutory::CapOrdinaryWage(p.period, p.ow);
    }
    return sum;
}

} // namespace

struct CpfVarianceRates::Impl {
    db::Database& db;
    QHash<QString, QList<CpfRateRow>> rows;                  // "year|category"
    QHash<QString, std::pair<Money, Money>> voluntary;       // "emp|period" -> EE_VOL, ER_VOL

    const QList<CpfRateRow>& rowsOf(int year, const QString& category)
    {
        const QString key = QString::number(year) + QLatin1Char('|') + category;
        auto it = rows.find(key);
        if (it == rows.end())
            it = rows.insert(key, statutory::LoadCpfRateRows(db, varianceText("CPFNEW2"), year, category));
        return *it;
    }
};

CpfVarianceRates::CpfVarianceRates(db::Database& db, const QString& year) : impl_(new Impl{db, {}, {}})
{
    if (!db.tableExists(varianceText("EMPVOL")))
        return;
    db::Query q(db, varianceText("SELECT EMP_NO, PERIOD, EE_VOL, ER_VOL FROM EMPVOL WHERE PERIOD >= :P1 AND PERIOD <= :P2"));
    q.bind(varianceText("P1"), year + varianceText("01")).bind(varianceText("P2"), year + varianceText("12"));
    for (q.open(); !q.eof(); q.next()) {
        const QString key = q.text(varianceText("EMP_NO")) + QLatin1Char('|') + q.text(varianceText("PERIOD"));
        if (!impl_->voluntary.contains(key))
            impl_->voluntary.insert(key, {q.money(varianceText("EE_VOL")), q.money(varianceText("ER_VOL"))});
    }
}

CpfVarianceRates::~CpfVarianceRates() { delete impl_; }

int CpfVarianceRateYear(const QString& period, int loginYear)
{
    if (period <= QLatin1String("201102")) return 2011;
    if (period <= QLatin1String("201108")) return 2012;
    if (period <= QLatin1String("201112")) return 2013;
    if (period >= QLatin1String("201209") && period <= QLatin1String("201312")) return 2014;
    if (period >= QLatin1String("201201") && period <= QLatin1String("201208")) return 2013;
    if (period <= QLatin1String("201412")) return 2015;
    if (period <= QLatin1String("201512")) return 2016;
    if (period <= QLatin1String("201712")) return 2017;
    if (period <= QLatin1String("201812")) return 2018;
    return loginYear;
}

Money CpfYearsToPeriod(const QDate& from, const QString& period)
{
    const int months = (period.left(4).toInt() * 12 + period.mid(4, 2).toInt()) - (from.year() * 12 + from.month());
    return Money::fromUnits(months).div(qint64(12), 2);
}

QString CpfVarianceCategory(const QString& fundLevy, Money prYears)
{
    const Money one = Money::fromUnits(1), two = Money::fromUnits(2);
    if (fundLevy == QLatin1String("CLASS1")) return varianceText("S");
    for (const char* same : {"COW", "CSM", "NPE", "PEN"})
        if (fundLevy == QLatin1String(same)) return fundLevy;
    if (fundLevy == QLatin1String("PR_ER"))
        return prYears <= one ? varianceText("PR1_ER") : prYears > two ? varianceText("PR3") : varianceText("PR2_ER");
    if (fundLevy == QLatin1String("PR"))
        return prYears <= one ? varianceText("PR1") : prYears > two ? varianceText("PR3") : varianceText("PR2");
    return QString();
}

CpfVarianceRow ComputeCpfVarianceRow(const CpfVarianceEmployee& e, const QString& year, CpfVarianceRates& rates,
                                     CpfVarianceTolerance tolerance, Money otherCappedOw, Money otherPaid)
{
    CpfVarianceRow r;
    r.empNo = e.empNo;
    r.name = e.name;
    r.fundAccount = e.fundAccount;
    r.prApproved = e.prApproved;
    r.terminated = e.terminated;
    r.lastPayment = e.lastPayment;
    for (const CpfVariancePeriod& p : e.periods) {
        r.owWage += p.ow;
        r.awWage += p.aw;
        r.paid += p.paid;
        r.sumEmployeeCpf += p.employeeCpf;
        r.sumEmployerCpf += p.employerCpf;
    }
    r.paid += otherPaid;
    const statutory::CpfLimitEmployee limitContext{e.terminated, e.lastPayment};
    r.owaw = statutory::GetCpfLimit(year + varianceText("12"), varianceText("OWAW"), limitContext);

    const int loginYear = year.toInt();
    if (loginYear < 2004) {
        if (r.owWage + r.awWage < Money::fromUnits(100000))
            return r;
        r.cpfMax = r.owWage > Money::fromUnits(72000) ? r.owWage.mul(qint64(4)).div(qint64(10))
                                                      : Money::fromUnits(100000) - r.owWage;
    } else {
        r.earnedOrdWages = cappedOwOfYear(e.periods);
        r.cpfMax = r.owaw - r.earnedOrdWages - otherCappedOw;
    }
    r.computed = true;
    const Money v = (r.awWage > r.cpfMax ? r.cpfMax : r.awWage) - r.paid;
    r.earnedWages = r.earnedOrdWages + r.paid;
    r.wageVariance = v;
    r.variance = v;

    // Walk the periods: which part of each period's additional wages lies
    // on the wrong side of the ceiling, and the year's CPF recomputed.
    Money allocated;
    bool firstCrossing = true;
    Money recomputedEmployee, recomputedEmployer, recomputedTotal;
    for (const CpfVariancePeriod& p : e.periods) {
        Money amount;
        bool varianceMode = false;
        if (v > Money()) {
            amount = p.aw - p.paid;
            if (allocated + amount > v)
                amount = v - allocated;
            allocated += amount;
            varianceMode = true;
        } else {
            amount = p.paid;
            if (allocated + amount <= r.cpfMax) {
                allocated += amount;
            } else {
                if (firstCrossing) {
                    amount = allocated + amount - r.cpfMax;
                    firstCrossing = false;
                }
                allocated += p.paid;
                varianceMode = true;
            }
        }

        const QString category = CpfVarianceCategory(e.fundLevy, CpfYearsToPeriod(e.prApproved, p.period));
        if (category.isEmpty())
            continue;
        const Money age = CpfYearsToPeriod(e.dob, p.period);
        const QList<CpfRateRow>& rows = rates.impl().rowsOf(CpfVarianceRateYear(p.period, loginYear), category);
        const std::optional<CpfRateRow> row = statutory::PickCpfRateRow(rows, double(age.raw()) / Money::Scale);
        if (!row)
            continue;
        const Money wage = statutory::CapOrdinaryWage(p.period, p.ow) + p.paid;
        std::optional<std::pair<Money, Money>> voluntary;
        const auto vol = rates.impl().voluntary.constFind(e.empNo + QLatin1Char('|') + p.period);
        if (vol != rates.impl().voluntary.cend())
            voluntary = *vol;
        const VarianceBand band = varianceSelectBand(*row, wage, voluntary);
        if (varianceMode) {
            const VarianceShares s = varianceBandCpf(band, amount);
            r.employeeVariance += s.employee.abs();
            r.employerVariance += s.employer;
        }
        const VarianceShares normal = varianceBandCpf(band, wage);
        recomputedEmployee += normal.employee;
        recomputedEmployer += normal.employer;
        recomputedTotal += normal.employee.abs() + normal.employer;
    }

    const bool tolerated = tolerance == CpfVarianceTolerance::UpToThreeDollars
        ? v.abs() <= kVarianceToleranceWages
        : v.abs() >= Money::fromUnits(1) && v.abs() <= kVarianceToleranceWages;
    if (tolerated) {
        r.employeeVariance = Money();
        r.employerVariance = Money();
    } else if (v > Money()) {
        r.employeeVariance = -r.employeeVariance;
        r.employerVariance = -r.employerVariance;
    }

    // Reconcile with what was contributed.
    const Money recomputedLessVariance = recomputedTotal - r.employeeVariance - r.employerVariance;
    const Money actual = (r.sumEmployerCpf + r.sumEmployeeCpf.abs()).abs();
    if (recomputedLessVariance == actual) {
        r.variance = Money();
        r.employeeVariance = Money();
        r.employerVariance = Money();
        return r;
    }
    if (r.employeeVariance <= Money())
        return r;
    const Money de = recomputedEmployee - r.sumEmployeeCpf;
    const Money dr = recomputedEmployer - r.sumEmployerCpf;
    r.employeeVariance = de.abs() > r.employeeVariance ? (r.employeeVariance + de).abs() : r.employeeVariance + de;
    r.employerVariance = r.employerVariance - dr;
    r.variance = r.employerVariance + r.employeeVariance.abs();
    return r;
}

bool CpfVarianceLinePrinted(const CpfVarianceRow& r)
{
    return r.owWage + r.awWage >= kVarianceReportLine || !(r.employeeVariance + r.employerVariance).isZero();
}

// ---- the run -------------------------------------------------------------

namespace {

common::SqlFilter varianceEmployeeFilters(const CpfCheckContext& c, bool hideWages)
{
    common::SqlFilter f;
    f.appendText(varianceText(" "));
    f.append(c.filters.employeeFilter);
    f.appendText(varianceText(" "));
    f.append(c.filters.queryProfileFilter);
    if (hideWages) {
        f.appendText(varianceText(" "));
        f.append(common::HideWageFilter(c.user.hideWage, c.filters.hideWageCondition));
    }
    return f;
}

// Adds a period row to the employee list read in employee and period order.
void varianceAddPeriodRow(QList<CpfVarianceEmployee>& list, db::Query& q)
{
    const QString emp = q.text(varianceText("EMP_NO"));
    if (list.isEmpty() || list.last().empNo != emp) {
        CpfVarianceEmployee e;
        e.empNo = emp;
        e.name = q.text(varianceText("EMP_NAME"));
        e.fundAccount = q.text(varianceText("FUND_AC_NO"));
        e.fundLevy = q.text(varianceText("FUND_LEVY"));
        e.dob = q.date(varianceText("DOB"));
        e.prApproved = q.date(varianceText("PR_APPROVE_DATE"));
        e.terminated = q.date(varianceText("TERMINATION_DATE"));
        e.lastPayment = q.date(varianceText("LAST_PAYMENT_DATE"));
        list.append(e);
    }
    CpfVariancePeriod p;
    p.period = q.text(varianceText("PERIOD"));
    p.ow = q.money(varianceText("CPFOWWAGE"));
    p.aw = q.money(varianceText("CPFAWWAGE"));
    p.paid = q.money(varianceText("ACTUAL_AW_PAID"));
    p.employeeCpf = q.money(varianceText("EMPLOYEECPF"));
    p.employerCpf = q.money(varianceText("EMPLOYERCPF"));
    list.last().periods.append(p);
}

const char* kVarianceEmployeeColumns =
    "EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, EMPLOYEE.FUND_LEVY, EMPLOYEE.DOB, "
    "EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE";

} // namespace

CpfVarianceRun::CpfVarianceRun(db::Database& db, CpfCheckContext context, ui::Progress* progress)
    : db_(db), ctx_(std::move(context)), progress_(progress), year_(ctx_.period.left(4))
{
}

QList<CpfVarianceEmployee> CpfVarianceRun::readOwn(bool hideWages)
{
    common::SqlFilter f = common::SqlFilter::constant(
        varianceText("SELECT ") + varianceText(kVarianceEmployeeColumns)
        + varianceText(", YTDEMPL.PERIOD, Sum(YTDEMPL.CPFOWWAGE) as CPFOWWAGE, Sum(YTDEMPL.CPFAWWAGE) as CPFAWWAGE, "
                       "Sum(YTDEMPL.ACTUAL_AW_PAID) as ACTUAL_AW_PAID, Sum(YTDEMPL.EMPLOYEECPF) as EMPLOYEECPF, "
                       "Sum(YTDEMPL.EMPLOYERCPF) as EMPLOYERCPF "
                       "FROM EMPLOYEE EMPLOYEE, EMPSERV EMPSERV, YTDEMPL YTDEMPL "
                       "WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND YTDEMPL.EMPCODE = EMPLOYEE.EMP_NO "
                       "AND EMPSERV.USERID = :USERID AND YTDEMPL.PERIOD >= :PRD1 AND YTDEMPL.PERIOD <= :PRD2"));
    f.append(varianceEmployeeFilters(ctx_, hideWages));
    f.appendText(varianceText(" GROUP BY ") + varianceText(kVarianceEmployeeColumns)
                 + varianceText(", YTDEMPL.PERIOD ORDER BY EMPLOYEE.EMP_NO, YTDEMPL.PERIOD"));
    db::Query q(db_);
    f.applyTo(q);
    q.bind(varianceText("USERID"), ctx_.user.userId)
        .bind(varianceText("PRD1"), year_ + varianceText("01"))
        .bind(varianceText("PRD2"), year_ + varianceText("12"));
    QList<CpfVarianceEmployee> list;
    for (q.open(); !q.eof(); q.next())
        varianceAddPeriodRow(list, q);
    return list;
}

QList<CpfVarianceRow> CpfVarianceRun::compute()
{
    shared_ = common::GetCustomSetting(db_, varianceText("PAYROLL"), varianceText("GETCPFMAX")) == QLatin1String("YES");
    // The user's work rows live only while the run reads them. A failure
    // still removes them; its own error is the one reported.
    struct ClearOnFailure {
        CpfVarianceRun& run;
        bool done = false;
        ~ClearOnFailure()
        {
            if (done || !run.shared_)
                return;
            try {
                run.clearWorkTable();
            } catch (...) {
            }
        }
    } clearOnFailure{*this};
    CpfVarianceRates rates(db_, year_);
    QList<CpfVarianceEmployee> employees;
    if (shared_) {
        const QList<CpfVarianceEmployee> own = readOwn(false);
        const QSet<QString> selected = selectSharedAccountEmployees(own, rates);
        buildWorkTable(readOwn(true), selected);
        employees = readFromWorkTable();
        clearWorkTable();
    } else {
        employees = readOwn(true);
    }
    clearOnFailure.done = true;

    if (progress_)
        progress_->start(int(employees.size()), varianceText("Opening file wwQuery1 in progress,please wait !"));
    QList<CpfVarianceRow> rows;
    rows.reserve(employees.size());
    for (const CpfVarianceEmployee& e : employees) {
        rows.append(ComputeCpfVarianceRow(e, year_, rates));
        if (progress_ && !progress_->step())
            break;
    }
    if (progress_)
        progress_->end();
    return rows;
}

QSet<QString> CpfVarianceRun::selectSharedAccountEmployees(const QList<CpfVarianceEmployee>& own,
                                                           CpfVarianceRates& rates)
{
    // The other employee numbers of each account, January to the login
    // period, each period's ordinary wages capped on their own.
    db::Query q(db_, varianceText(
        "SELECT YTDEMPL.EMPCODE, EMPLOYEE.FUND_AC_NO, YTDEMPL.PERIOD, Sum(YTDEMPL.CPFOWWAGE) as CPFOWWAGE, "
        "Sum(YTDEMPL.ACTUAL_AW_PAID) as ACTUAL_AW_PAID FROM YTDEMPL YTDEMPL, EMPLOYEE EMPLOYEE "
        "WHERE YTDEMPL.EMPCODE = EMPLOYEE.EMP_NO AND YTDEMPL.PERIOD >= :PRD1 AND YTDEMPL.PERIOD <= :PRD2 "
        "AND EMPLOYEE.FUND_AC_NO <> '' GROUP BY YTDEMPL.EMPCODE, EMPLOYEE.FUND_AC_NO, YTDEMPL.PERIOD"));
    q.bind(varianceText("PRD1"), year_ + varianceText("01")).bind(varianceText("PRD2"), ctx_.period);
    struct AccountPart {
        QString empNo;
        Money cappedOw, paid;
    };
    QHash<QString, QList<AccountPart>> byAccount;
    for (q.open(); !q.eof(); q.next()) {
        const QString account = q.text(varianceText("FUND_AC_NO"));
        const QString emp = q.text(varianceText("EMPCODE"));
        QList<AccountPart>& parts = byAccount[account];
        if (parts.isEmpty() || parts.last().empNo != emp)
            parts.append({emp, {}, {}});
        parts.last().cappedOw += statutory::CapOrdinaryWage(q.text(varianceText("PERIOD")), q.money(varianceText("CPFOWWAGE")));
        parts.last().paid += q.money(varianceText("ACTUAL_AW_PAID"));
    }

    QSet<QString> selected;
    if (progress_)
        progress_->start(int(own.size()), varianceText("Opening file wwQueryYTDEMPL in progress,please wait !"));
    for (const CpfVarianceEmployee& e : own) {
        Money otherOw, otherPaid;
        for (const AccountPart& part : byAccount.value(e.fundAccount)) {
            if (part.empNo == e.empNo)
                continue;
            otherOw += part.cappedOw;
            otherPaid += part.paid;
        }
        const CpfVarianceRow r = ComputeCpfVarianceRow(e, year_, rates, CpfVarianceTolerance::OneToThreeDollars,
                                                       otherOw, otherPaid);
        if (r.owWage + r.awWage >= kVarianceReportLine || !(r.employeeVariance + r.employerVariance).isZero())
            selected.insert(e.empNo);
        if (progress_ && !progress_->step())
            break;
    }
    if (progress_)
        progress_->end();
    return selected;
}

void CpfVarianceRun::clearWorkTable()
{
    db::Query::run(db_, varianceText("DELETE FROM WK_YTDEMPL WHERE USERID = :USERID"), {{"USERID", ctx_.user.userId}});
}

void CpfVarianceRun::buildWorkTable(const QList<CpfVarianceEmployee>& own, const QSet<QString>& selected)
{
    clearWorkTable();
    // The other employments of each account in the login year, per
    // employee number and period, with their termination dates.
    db::Query others(db_, varianceText(
        "SELECT YTDEMPL.EMPCODE, EMPLOYEE.FUND_AC_NO, EMPLOYEE.TERMINATION_DATE, YTDEMPL.PERIOD, "
        "Sum(YTDEMPL.CPFOWWAGE) as CPFOWWAGE, Sum(YTDEMPL.CPFAWWAGE) as CPFAWWAGE, "
        "Sum(YTDEMPL.ACTUAL_AW_PAID) as ACTUAL_AW_PAID, Sum(YTDEMPL.EMPLOYEECPF) as EMPLOYEECPF, "
        "Sum(YTDEMPL.EMPLOYERCPF) as EMPLOYERCPF FROM YTDEMPL YTDEMPL, EMPLOYEE EMPLOYEE "
        "WHERE YTDEMPL.EMPCODE = EMPLOYEE.EMP_NO AND YTDEMPL.PERIOD >= :PRD1 AND YTDEMPL.PERIOD <= :PRD2 "
        "AND EMPLOYEE.FUND_AC_NO <> '' "
        "GROUP BY YTDEMPL.EMPCODE, EMPLOYEE.FUND_AC_NO, EMPLOYEE.TERMINATION_DATE, YTDEMPL.PERIOD"));
    others.bind(varianceText("PRD1"), year_ + varianceText("01")).bind(varianceText("PRD2"), year_ + varianceText("12"));
    struct OtherPeriod {
        QString empNo;
        QDate terminated;
        CpfVariancePeriod sums;
    };
    QHash<QString, QList<OtherPeriod>> byAccount;
    for (others.open(); !others.eof(); others.next()) {
        OtherPeriod o;
        o.empNo = others.text(varianceText("EMPCODE"));
        o.terminated = others.date(varianceText("TERMINATION_DATE"));
        o.sums.period = others.text(varianceText("PERIOD"));
        o.sums.ow = others.money(varianceText("CPFOWWAGE"));
        o.sums.aw = others.money(varianceText("CPFAWWAGE"));
        o.sums.paid = others.money(varianceText("ACTUAL_AW_PAID"));
        o.sums.employeeCpf = others.money(varianceText("EMPLOYEECPF"));
        o.sums.employerCpf = others.money(varianceText("EMPLOYERCPF"));
        byAccount[others.text(varianceText("FUND_AC_NO"))].append(o);
    }

    db::Query insert(db_, varianceText(
        "INSERT INTO WK_YTDEMPL (USERID, EMPCODE, PERIOD, CPFOWWAGE, CPFAWWAGE, EMPLOYEECPF, EMPLOYERCPF, ACTUAL_AW_PAID) "
        "VALUES (:USERID, :EMPCODE, :PERIOD, :OW, :AW, :EE, :ER, :PAID)"));
    if (progress_)
        progress_->start(int(own.size()), varianceText("Prepare data in progress!"));
    db::Transaction tx(db_);
    for (const CpfVarianceEmployee& e : own) {
        if (progress_ && !progress_->step())
            break;
        if (!selected.contains(e.empNo))
            continue;
        for (int month = 1; month <= 12; ++month) {
            const QString period = year_ + QString::number(month).rightJustified(2, QLatin1Char('0'));
            CpfVariancePeriod sum;
            for (const CpfVariancePeriod& p : e.periods) {
                if (p.period != period)
                    continue;
                sum.ow += p.ow; sum.aw += p.aw; sum.paid += p.paid;
                sum.employeeCpf += p.employeeCpf; sum.employerCpf += p.employerCpf;
            }
            for (const OtherPeriod& o : byAccount.value(e.fundAccount)) {
                if (o.empNo == e.empNo || o.sums.period != period)
                    continue;
                // A leaver shares the account only with employments that
                // ended no later than the leaver's own.
                if (e.terminated.isValid() && (!o.terminated.isValid() || o.terminated > e.terminated))
                    continue;
                sum.ow += o.sums.ow; sum.aw += o.sums.aw; sum.paid += o.sums.paid;
                sum.employeeCpf += o.sums.employeeCpf; sum.employerCpf += o.sums.employerCpf;
            }
            insert.bind(varianceText("USERID"), ctx_.user.userId)
                .bind(varianceText("EMPCODE"), e.empNo)
                .bind(varianceText("PERIOD"), period)
                .bind(varianceText("OW"), sum.ow)
                .bind(varianceText("AW"), sum.aw)
                .bind(varianceText("EE"), sum.employeeCpf)
                .bind(varianceText("ER"), sum.employerCpf)
                .bind(varianceText("PAID"), sum.paid);
            insert.exec();
        }
    }
    tx.commit();
    if (progress_)
        progress_->end();
}

QList<CpfVarianceEmployee> CpfVarianceRun::readFromWorkTable()
{
    common::SqlFilter f = common::SqlFilter::constant(
        varianceText("SELECT ") + varianceText(kVarianceEmployeeColumns)
        + varianceText(", WK_YTDEMPL.PERIOD, WK_YTDEMPL.CPFOWWAGE, WK_YTDEMPL.CPFAWWAGE, WK_YTDEMPL.ACTUAL_AW_PAID, "
                       "WK_YTDEMPL.EMPLOYEECPF, WK_YTDEMPL.EMPLOYERCPF "
                       "FROM EMPLOYEE EMPLOYEE, EMPSERV EMPSERV, WK_YTDEMPL WK_YTDEMPL "
                       "WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND WK_YTDEMPL.EMPCODE = EMPLOYEE.EMP_NO "
                       "AND EMPSERV.USERID = :USERID AND WK_YTDEMPL.USERID = :USERID"));
    f.append(varianceEmployeeFilters(ctx_, true));
    f.appendText(varianceText(" ORDER BY EMPLOYEE.EMP_NO, WK_YTDEMPL.PERIOD"));
    db::Query q(db_);
    f.applyTo(q);
    q.bind(varianceText("USERID"), ctx_.user.userId);
    QList<CpfVarianceEmployee> list;
    for (q.open(); !q.eof(); q.next())
        varianceAddPeriodRow(list, q);
    return list;
}

} // namespace velto::cpf
