#include "payrules/leave_incentive.h"

#include "common/values/date_routines.h"
#include "common/values/service_fraction.h"
#include "platform/db/query.h"

#include <algorithm>

namespace velto::payrules {

Money LookupAllocateEntitlement(db::Database& db, const QString& code, Money years)
{
    db::Query q(db, QStringLiteral("SELECT CODE, [FROM], [TO], ENTILEMENT FROM ALLOCATE WHERE CODE=:CODE ORDER BY ID"));
    q.bind(QStringLiteral("CODE"), code);
    Money result;
    for (q.open(); !q.eof(); q.next()) {
        if (q.text(QStringLiteral("CODE")) != code)
            break;
        const Money from = q.money(QStringLiteral("FROM"));
        const Money to = q.money(QStringLiteral("TO"));
        if (from <= years && years <= to)
            return q.money(QStringLiteral("ENTILEMENT"));
        if (from <= years && to == Money())
            result = q.money(QStringLiteral("ENTILEMENT"));
    }
    return result;
}

Money MonthIndexOfDate(const QString& name, int rule, QDate date)
{
    if (!date.isValid())
        return Money();
    qint64 i = qint64(date.year()) * 12 + date.month();
    if (rule == 15) {
        if (name == QLatin1String("HIRED_DATE")) {
            if (date.day() > 14)
                ++i;
        } else if (date.day() < 15) {
            --i;
        }
    }
    return Money::fromUnits(i);
}

Money RoundLeaveByMethod(const QString& m, Money amount)
{
    const Money v = amount.rounded(3);
    const Money q = Money::fromUnits(v.units());
    const qint64 f = (v.raw() < 0 ? -(v - q).raw() : (v - q).raw()) / 100; // hundredths, 0..99
    const Money fm = Money::fromRaw((v.raw() < 0 ? -f : f) * 100);
    const Money one = Money::fromUnits(1);
    const Money half = Money::fromRaw(Money::Scale / 2);
    const Money quarter = Money::fromRaw(Money::Scale / 4);
    auto is = [&m](const char* a, const char* b = nullptr) { return m == QLatin1String(a) || (b && m == QLatin1String(b)); };
    if (is("F"))
        return q + fm;
    if (is("R"))
        return f >= 50 ? q + one : q;
    if (is("C"))
        return q;
    if (is("V", "W"))
        return f < 25 ? q : (f <= 74 ? q + half : q + one);
    if (is("Z"))
        return f < 50 ? q : (f == 50 ? q + half : q + one);
    if (is("X", "H"))
        return (f >= 1 && f <= 50) ? q + half : (f > 50 ? q + one : q);
    if (is("A"))
        return f >= 1 ? q + one : q;
    if (is("G"))
        return f >= 50 ? q + one : q;
    if (is("L"))
        return f >= 50 ? q + half : q;
    if (is("Q")) {
        if (f >= 1 && f <= 25)
            return q + quarter;
        if (f > 25 && f <= 50)
            return q + half;
        if (f > 50 && f <= 75)
            return q + half + quarter;
        return f > 75 ? q + one : q;
    }
    if (is("S"))
        return f < 25 ? q : (f <= 50 ? q + half : q + one);
    if (is("K"))
        return f < 25 ? q : (f <= 75 ? q + half : q + one);
    return q + fm;
}

namespace {

bool within(QDate d, const LeaveIncentiveSetup& s) { return d.isValid() && d >= s.startDate && d <= s.endDate; }

Money yearsOf(Money monthIndexDiff) { return monthIndexDiff.div(qint64(12)); }

} // namespace

LeaveIncentiveResult LeaveIncentiveAllocation(const QString& period, const LeaveIncentiveSetup& setup,
                                              const LeaveIncentiveEmployee& emp,
                                              const std::function<Money(const QString&, Money)>& entitlement)
{
    LeaveIncentiveResult out;
    out.method = setup.currentMethod;
    const int pYear = period.left(4).toInt();
    const int pMonth = period.mid(4, 2).toInt();
    const QDate A = emp.changeDate, B = emp.terminated, C = emp.confirmed, D = emp.hired;
    const QDate E = D.isValid() && setup.endDate.isValid() ? common::PrevServiceYearEnd(D, setup.endDate) : QDate();
    const QString K = setup.category == QLatin1String("L") ? emp.leaveScheme
                      : setup.category == QLatin1String("C") ? emp.categoryCode
                                                               : emp.jobGrade;
    const QString hired = QStringLiteral("HIRED_DATE");
    const Money miHire = MonthIndexOfDate(hired, 15, D);
    auto mi = [](QDate d) { return MonthIndexOfDate(QString(), 0, d); };

    Money F, G;
    if (within(A, setup)) {
        F = entitlement(emp.oldScheme, yearsOf(mi(A.addDays(-1)) - miHire));
        G = entitlement(K, yearsOf(mi(setup.endDate) - miHire));
    } else if (within(E, setup) && D.isValid() && D < setup.startDate) {
        F = entitlement(K, yearsOf(mi(E.addDays(-1)) - miHire));
        G = entitlement(K, yearsOf(mi(setup.endDate) - miHire));
    } else {
        F = entitlement(K, yearsOf(MonthIndexOfDate(QStringLiteral("END_DATE"), 15, setup.endDate) - miHire));
    }

    const Money I = F.div(qint64(12));
    const Money J = G.div(qint64(12));
    const int H = C.isValid() && D.isValid() ? common::MonthsDiff(C, D) : 0;
    // The day of the hire date decides even in the confirmation branch; a
    // missing hire date reads as day 30 (the day of date 0).
    const int hireDay = D.isValid() ? D.day() : 30;
    int S = 0;
    if (D.isValid() && D.year() == pYear) {
        // Without a confirmation date the allocation starts with the month
        // the hire date counts from.
        const int firstMonth = C.isValid() ? C.month() : D.month();
        if (hireDay < 15) {
            F = I.mul(qint64(13 - D.month())) - I.mul(qint64(H));
            S = firstMonth - 1;
        } else {
            F = I.mul(qint64(12 - D.month())) - I.mul(qint64(H));
            S = firstMonth;
        }
    } else if (C.isValid() && C.year() == pYear) {
        if (hireDay < 15) {
            F = I.mul(qint64(12 - C.month()));
            S = C.month() - 1;
        } else {
            F = I.mul(qint64(11 - C.month()));
            S = C.month();
        }
    } else if (E.isValid() && within(E, setup)) {
        const int m = A.isValid() ? A.month() : E.month();
        F = I.mul(qint64(m)) + J.mul(qint64(12 - m));
    } else if (G > Money()) {
        const int m = A.isValid() ? A.month() : 1;
        F = I.mul(qint64(m - 1)) + J.mul(qint64(13 - m));
    }

    Money T = RoundLeaveByMethod(setup.currentMethod, F);
    int L = 11;
    if (B.isValid()) {
        if (B.year() < pYear)
            L = 0;
        else if (B.year() == pYear)
            L = B.day() < 16 ? B.month() - 2 : B.month() - 1;
    }
    S = std::max(S, 0);
    L = std::min(L, 11);
    const Money one = Money::fromUnits(1);
    for (int s = S; s <= L; ++s) {
        if (s < L || B.isValid()) {
            out.monthDays[size_t(s)] = one;
            T -= one;
        } else {
            out.monthDays[size_t(s)] = T;
        }
    }
    if (pMonth >= 1 && pMonth <= 12)
        out.days = out.monthDays[size_t(pMonth - 1)];
    return out;
}

} // namespace velto::payrules
