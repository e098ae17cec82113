#pragma once
// The year-end settling of additional wages: in December, in the month an
// employee leaves (or the 2011 transition months), the AW of the year is
// checked against the year's ceiling. AW paid earlier but not charged
// (a shortfall) is charged now, period by period; AW charged beyond the
// ceiling (an excess) is given back. The contributions of those earlier
// periods are computed again at their own rates and added to this run's.

#include "statutory/cpf_rates.h"
#include "statutory/cpf_trail.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::statutory {

struct YearEndCheckInput {
    Money cpfMax;        // the year's AW ceiling (CPFMAX)
    Money ytdAwPaid;     // AW paid in the year before the period
    Money ytdCpfAw;      // AW charged in the year before the period
    Money actualAwPaid;  // AW of the month within the ceiling, as the run has it
    Money monthAw;       // the month's AW (this and the other cycles)
    int wageFactor = 1;
    bool adjustmentMode = false; // the CPF adjustment run: no notices
};
struct YearEndCheckResult {
    bool excess = false;
    Money awEarnedUncharged;
    Money awCeilingBalance;
    Money actualAwPaid;
    Money awChargedInCheck;
    Money awEarnedPlusCharged;
    QString notice;
};
YearEndCheckResult YearEndAwCheck(const YearEndCheckInput& in);

// The notices the check leaves for the employee's log line.
QString CpfShortfallNotice();
QString CpfExcessNotice();

// One period of the year as the recomputation reads it (all cycles).
struct YearPeriodAw {
    QString period;
    Money additionalWage;
    Money ordinaryWage;
    Money actualAwPaid;
};

// The band and rates (voluntary rates included) of the employee's
// category at an earlier period; nullopt when the table has no row.
class PeriodRateSource {
public:
    virtual ~PeriodRateSource() = default;
    virtual std::optional<CpfBandRates> ratesAt(const QString& period) = 0;
    // The category and age the trail row of that period names.
    struct Category {
        QString category;
        Money age;
    };
    virtual Category categoryAt(const QString& period)
    {
        Q_UNUSED(period);
        return {};
    }
    // The shares of an AW charged in a period of the oldest rate table (up
    // to June 2007), at that period's rates for a wage of 5,000.00; nullopt
    // when the table has no row.
    struct OldShares {
        Money employee, employer;
    };
    virtual std::optional<OldShares> oldTableSharesAt(const QString& period, Money aw, bool halfContribution)
    {
        Q_UNUSED(period);
        Q_UNUSED(aw);
        Q_UNUSED(halfContribution);
        return std::nullopt;
    }
};

struct YearRecomputeInput {
    QString period;              // the run's period; rows before it count
    bool excess = false;
    Money cpfMax;
    Money awCeilingBalance;
    Money awEarnedUncharged;
    bool halfContribution = false;
    QList<YearPeriodAw> rows;    // the year's periods in order
};
struct YearRecomputeResult {
    Money excessEmployee;        // added to the run's employee share (negative: more deducted)
    Money excessEmployer;
    Money charged;               // AW charged for earlier periods
    Money awCeilingBalance;
    Money awEarnedUncharged;
    QList<CpfTrailEntry> trail;  // one row per period recomputed
};
YearRecomputeResult RecomputeYearAw(const YearRecomputeInput& in, PeriodRateSource& rates);

// Sums of the employee's YTDEMPL rows by period, from the year's first
// period to the run's, in period order.
QList<YearPeriodAw> SumYearByPeriod(db::Database& db, const QString& empCode, const QString& period);
// The same over several employee records (one person's records under one
// CPF account).
QList<YearPeriodAw> SumYearByPeriod(db::Database& db, const QStringList& empCodes, const QString& period);
// The employee records of a CPF account with year-to-date rows from the
// year's first period to the period, in code order. A blank account names
// nobody else: the employee alone.
QStringList ListFundAccountEmployees(db::Database& db, const QString& empCode, const QString& fundAccount,
                                     const QString& period);

} // namespace velto::statutory
