/*
 * Computes the foreign worker levy of one employee for one period. ComputeFwLevy first settles the
 * cases without a levy, then picks the class or splits the month at a class change, and calls
 * LevyForClass for each part. LevyForClass gets the day count from LevyLiableDays or from the
 * split dates, the rate part from LevyPartFor and the amounts from a LevyRateSource, which
 * DbLevyRateSource implements over FW_LEVY. Missing rates travel back as messages with a zero
 * levy, not as errors.
 */
#include "statutory/fw_levy.h"

#include "platform/db/database.h"
#include "statutory/fund_classes.h"
#include "platform/db/query.h"

namespace velto::statutory {

namespace {

// Month number of a date; an empty date is the day-count origin.
int monthNo(QDate d)
{
    // Consecutive months differ by one across a year end: March 2024 is 24291. An empty date gives
    // 22800, so it matches no current month, but two empty dates do equal each other.
    return d.isValid() ? d.year() * 12 + d.month() : 1899 * 12 + 12;
}

int dayOf(QDate d)
{
    return d.isValid() ? d.day() : 30;
}

QString periodOf(QDate d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString();
}

} // namespace

// The branches run from the most specific event to the plain full month, and the first match
// decides, so their order matters. A pass cancelled in the month wins over an expiry, a
// termination or an issue in the same month.
LevyDays LevyLiableDays(const LevyEmployee& e, int year, int month)
{
    LevyDays r;
    const int p = year * 12 + month;
    const int monthLength = QDate(year, month, 1).daysInMonth();
    const int hired = monthNo(e.hiredDate), term = monthNo(e.terminationDate), issue = monthNo(e.passIssueDate);
    // A branch that clears dailyRate may leave this hire day in d. That does no harm in
    // LevyForClass, which reads days only for the daily rate.
    int d = dayOf(e.hiredDate);

    if (e.passCancel.isValid() && monthNo(e.passCancel) == p) {
        r.midMonth = true;
        // The cancel day itself is not charged. Cancelled on the 20th gives 19 days; if the pass
        // was also issued on the 5th, 19 - 5 + 1 = 15 days, the 5th to the 19th.
        d = e.passCancel.day() - 1;
        if (issue == p) d = d - dayOf(e.passIssueDate) + 1;
        else if (issue > p && hired == p) d = d - dayOf(e.hiredDate) + 1;
    } else if (monthNo(e.passExpiry) == p && term == p && term != hired) {
        // With expiry and termination both in this month, the days run to the pass expiry, not to
        // the termination date.
        d = dayOf(e.passExpiry);
        r.midMonth = true;
        if (d == monthLength) r.dailyRate = false;
    } else if (term == p && term != hired) {
        // A cancel date seen here lies in another month, since the first branch took this one.
        // LevyForClass has already returned for earlier dates, so for its calls the pass outlasts
        // the month and the monthly amount applies.
        if (e.passCancel.isValid()) {
            r.dailyRate = false;
        } else {
            d = dayOf(e.terminationDate);
            r.midMonth = true;
            if (d == monthLength) r.dailyRate = false;
        }
    } else if (e.passExpiry.isValid() && monthNo(e.passExpiry) == p) {
        r.midMonth = true;
        d = e.passExpiry.day();
        // Both ends count: issued on the 10th and expiring on the 25th is 16 days. Only a pass
        // that was running before the month can turn into the monthly amount by expiring on the
        // last day.
        if (issue == monthNo(e.passExpiry)) d = e.passExpiry.day() - dayOf(e.passIssueDate) + 1;
        else if (hired == monthNo(e.passExpiry)) d = e.passExpiry.day() - dayOf(e.hiredDate) + 1;
        else if (d == monthLength) r.dailyRate = false;
    } else if (hired == term) {
        // Hired and left in the same month, both days included: the 3rd to the 12th is 10 days. A
        // pass issued in that month moves the start to its issue day.
        d = dayOf(e.terminationDate) - (issue == hired ? dayOf(e.passIssueDate) : dayOf(e.hiredDate)) + 1;
        r.midMonth = true;
    } else if (issue == p) {
        // A renewed pass continues an earlier one, so its issue date does not shorten the month. A
        // first pass issued on the 10th of a 30-day month gives 21 days, and one issued on the 1st
        // the monthly amount.
        if (e.renewal) {
            r.dailyRate = false;
        } else {
            d = monthLength - dayOf(e.passIssueDate) + 1;
            r.midMonth = true;
            if (d == monthLength) r.dailyRate = false;
        }
    } else {
        r.dailyRate = false;
    }
    // From the day the PR status is approved the worker pays CPF instead.
    if (e.prApprovalDate.isValid() && monthNo(e.prApprovalDate) == p) {
        // This comes last because it replaces whatever the branches above decided, even a monthly
        // amount. Approval on the 1st leaves 0 days and so a levy of zero.
        r.treatAsPr = true;
        d = e.prApprovalDate.day() - 1;
        r.midMonth = true;
        r.dailyRate = true;
    }
    r.days = d;
    return r;
}

std::optional<QChar> LevyPartFor(const QString& period, const QString& levyClass)
{
    if (IsOneOf(levyClass, {"NONE", "CLASS1", "PR", "PR_ER"})) return std::nullopt;
    const int month = period.mid(4, 2).toInt();
    if (period >= QLatin1String("201001") && period <= QLatin1String("201012"))
        return QChar(period <= QLatin1String("201006") ? '1' : '2');
    if (period >= QLatin1String("201101") && period <= QLatin1String("201112"))
        return QChar(period <= QLatin1String("201106") ? '1' : '2');
    // All of 2013 reads part 2, and 2014 is split by half-year: 201305 gives '2', 201406 '1' and
    // 201407 '2'.
    if (period >= QLatin1String("201301") && period <= QLatin1String("201412"))
        return QChar(period >= QLatin1String("201401") && period <= QLatin1String("201406") ? '1' : '2');
    if (period < QLatin1String("201501")) return std::nullopt;
    const int lastOfFirstPart = levyClass == QLatin1String("SPASS") ? 8 : 6;
    return QChar(month <= lastOfFirstPart ? '1' : '2');
}

// Both queries live as long as the source and are bound again on each call, so rate and hasClass
// close theirs before returning.
struct DbLevyRateSource::Impl {
    db::Query rate;
    db::Query cls;
    explicit Impl(db::Database& db)
        : rate(db, QStringLiteral("SELECT DAILY_RATE, MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = :Y AND CLASS = :C "
                                  "AND CATEGORY = 'FWL' AND PERIOD_PART = :P"))
        , cls(db, QStringLiteral("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = :Y AND CLASS = :C"))
    {
    }
};

DbLevyRateSource::DbLevyRateSource(db::Database& db) : d(new Impl(db)) {}
DbLevyRateSource::~DbLevyRateSource() { delete d; }

std::optional<LevyRate> DbLevyRateSource::rate(int year, const QString& levyClass, QChar part)
{
    db::Query& q = d->rate;
    q.bind(QStringLiteral("Y"), QString::number(year)).bind(QStringLiteral("C"), levyClass).bind(QStringLiteral("P"), QString(part));
    q.open();
    std::optional<LevyRate> r;
    if (!q.eof()) r = LevyRate{q.money(QStringLiteral("DAILY_RATE")), q.money(QStringLiteral("MAX_PER_MTH"))};
    q.close();
    return r;
}

// Ignores category and part, so a class can be found here while rate still has no row for it.
bool DbLevyRateSource::hasClass(int year, const QString& levyClass)
{
    db::Query& q = d->cls;
    q.bind(QStringLiteral("Y"), QString::number(year)).bind(QStringLiteral("C"), levyClass);
    q.open();
    const bool found = !q.eof() && q.value(0).asInt() > 0;
    q.close();
    return found;
}

LevyResult LevyForClass(const QString& pass, const QString& levyClass, QDate end, QDate start, const LevyEmployee& e,
                        const QString& period, const QString& runCode, LevyRateSource& rates)
{
    LevyResult r;
    const int year = period.left(4).toInt();
    const int month = period.mid(4, 2).toInt();
    const QDate monthStart(year, month, 1);
    // A pass that ended before the month leaves no levy and no message. One that ends on the 1st
    // still goes through the day count.
    if ((e.passExpiry.isValid() && e.passExpiry < monthStart) || (e.passCancel.isValid() && e.passCancel < monthStart))
        return r;

    LevyDays days;
    if (pass == QLatin1String("OLD") || pass == QLatin1String("NEW")) {
        // Both days count. A change on the 12th of a 30-day month gives 12 days to the former
        // class and 18 to the new one. dailyRate keeps its default of true and midMonth its
        // default of false, so a split month charges nothing in an "M" run.
        days.days = end.day() - start.day() + 1;
    } else {
        days = LevyLiableDays(e, year, month);
        r.treatAsPr = days.treatAsPr;
    }
    // treatAsPr is set before this return, so a mid-month run still learns of the approval.
    if (runCode == QLatin1String("M") && !days.midMonth) return r;
    // Rates are kept per year from 2010; earlier years charge nothing.
    if (period < QLatin1String("201001")) return r;

    if (!rates.hasClass(year, levyClass))
        r.messages << levyClass + QStringLiteral(" Levy code not found Year ") + QString::number(year);
    const std::optional<QChar> part = LevyPartFor(period, levyClass);
    if (!part) return r;
    const std::optional<LevyRate> rate = rates.rate(year, levyClass, *part);
    if (!rate) {
        // A missing part row charges nothing rather than another part's rate.
        QString m = levyClass + QStringLiteral(" Levy code not found Year ") + QString::number(year);
        if (*part == QLatin1Char('2') && period <= QLatin1String("201012")) m += QStringLiteral(" Part 2");
        // Without the " Part 2" ending the text equals the one hasClass may have added above, and
        // is then not repeated.
        if (!r.messages.contains(m)) r.messages << m;
        return r;
    }
    if (!days.dailyRate) {
        r.levy = rate->maxPerMonth;
    } else {
        // With 20.00 a day and a maximum of 300.00, 10 days cost 200.00 and 16 days 300.00 instead
        // of 320.00.
        r.levy = rate->dailyRate.mul(qint64(days.days));
        if (r.levy > rate->maxPerMonth) r.levy = rate->maxPerMonth;
    }
    return r;
}

FwLevyStepResult ComputeFwLevy(const FwLevyInput& in, LevyRateSource& rates)
{
    FwLevyStepResult r;
    r.fundClass = in.fundClass;
    const LevyEmployee& e = in.employee;
    const QDate pr = e.prApprovalDate;
    const bool prClass = in.fundClass == QLatin1String("PR") || in.fundClass == QLatin1String("PR_ER");
    // Only logged: the run goes on, and the class list below ends the step without a levy.
    if (prClass && !pr.isValid()) r.log << QStringLiteral("PR Approval date is blank. Employee# ") + in.empCode;
    if (in.fundClass == QLatin1String("NONE") && !pr.isValid()) return r;

    // The two approval tests differ: class "NONE" goes by the calendar month of the period, the PR
    // classes by the run's own start and end dates.
    const bool prThisMonth = in.fundClass == QLatin1String("NONE") && periodOf(pr) == in.period;
    const bool prInRun = prClass && pr.isValid() && in.runStartDate <= pr && pr <= in.runEndDate;
    if (prThisMonth || prInRun) {
        r.prMonth = true;
        r.treatAsPr = true;
        r.prorateOwFromPrApproval = pr > e.hiredDate;
        return r;
    }
    if (IsOneOf(in.fundClass, {"PR_ER", "PR", "CSM", "PEN", "NPE", "MPF", "FIX", "VOL1", "VOL2", "VOL3", "VOL4", "VOL5",
                               "CLASS1", "COW"}))
        return r;

    const int year = in.period.left(4).toInt();
    const int month = in.period.mid(4, 2).toInt();
    const QDate monthStart(year, month, 1);
    const QDate monthEnd(year, month, monthStart.daysInMonth());
    const QDate change = in.classChangeDate;
    // A change of class dated after the month: the former class still
    // applies to the whole month.
    if (change.isValid() && !in.formerClass.isEmpty() && change > monthEnd) r.fundClass = in.formerClass;

    // Levies add up over the calls, while treatAsPr keeps the value of the last one.
    auto add = [&](const LevyResult& l) {
        r.levy += l.levy;
        r.treatAsPr = l.treatAsPr;
        for (const QString& m : l.messages)
            if (!r.messages.contains(m)) r.messages << m;
    };
    if (!in.formerClass.isEmpty() && periodOf(change) == in.period) {
        const QDate term = e.terminationDate;
        if (periodOf(term) != in.period) {
            // The change date is the former class's last day. Each part is capped at its own
            // class's monthly maximum, not the two together.
            add(LevyForClass(QStringLiteral("OLD"), in.formerClass, change, monthStart, e, in.period, in.runCode, rates));
            add(LevyForClass(QStringLiteral("NEW"), r.fundClass, monthEnd, change.addDays(1), e, in.period, in.runCode, rates));
        } else if (term <= change) {
            // The employee left before the new class began, so the former class alone applies,
            // with days counted from the employee's dates.
            add(LevyForClass(QStringLiteral("NA"), in.formerClass, QDate(), QDate(), e, in.period, in.runCode, rates));
        } else {
            add(LevyForClass(QStringLiteral("OLD"), in.formerClass, change, monthStart, e, in.period, in.runCode, rates));
            // The new class ends with the employment: a change on the 10th and a termination on
            // the 25th give 10 and 15 days.
            add(LevyForClass(QStringLiteral("NEW"), r.fundClass, term, change.addDays(1), e, in.period, in.runCode, rates));
        }
    } else {
        add(LevyForClass(QStringLiteral("NA"), r.fundClass, QDate(), QDate(), e, in.period, in.runCode, rates));
    }
    if (!r.treatAsPr) {
        r.clearCpfWage = true;
    } else {
        r.prMonth = true;
        r.prorateOwFromPrApproval = pr > e.hiredDate;
    }
    return r;
}

} // namespace velto::statutory
