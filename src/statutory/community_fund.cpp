#include "statutory/community_fund.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::statutory {

QString CommunityFundTableForPeriod(const QString& period)
{
    return period >= QLatin1String("201501") ? QStringLiteral("CFUND_NEW") : QStringLiteral("CFUND");
}

QList<CommunityFundRange> LoadCommunityFundRanges(db::Database& db, const QString& period)
{
    QList<CommunityFundRange> out;
    db::Query q(db, QStringLiteral("SELECT CAT, FROM_SALARY, TO_SALARY, RATE FROM %1 ORDER BY CAT, CODE, RID")
                        .arg(CommunityFundTableForPeriod(period)));
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("CAT")), q.money(QStringLiteral("FROM_SALARY")), q.money(QStringLiteral("TO_SALARY")),
                    q.money(QStringLiteral("RATE"))});
    return out;
}

QString CommunityFundCategory(const QString& code, const QString& period)
{
    if (code != QLatin1String("MOSQ")) return code;
    if (period >= QLatin1String("201606")) return QStringLiteral("MOSQ3");
    if (period >= QLatin1String("200903")) return QStringLiteral("MOSQ2");
    if (period >= QLatin1String("200507")) return QStringLiteral("MOSQ1");
    return QStringLiteral("MOSQ");
}

Money CommunityFundAmount(const QList<CommunityFundRange>& ranges, const QString& code, const QString& period, Money base,
                          std::optional<FundAllowance> permanentRow, bool addFund)
{
    if (base <= Money()) return Money();
    const QString cat = CommunityFundCategory(code, period);
    Money amount;
    for (const CommunityFundRange& r : ranges) {
        if (r.category != cat) continue;
        if (r.fromSalary <= base && base <= r.toSalary) {
            amount = r.rate;
            break;
        }
    }
    // Union dues follow the table alone; a fund may be raised by the
    // employee's own standing amount.
    if (code != QLatin1String("UNION") && permanentRow) {
        const Money a = permanentRow->amount.abs();
        if (addFund) amount += a;
        else if (a > amount) amount = a;
    }
    return amount;
}

Money FundWageBase(const QString& code, const FundWageInput& in)
{
    const Money w = in.cpfOrdinaryWage + in.otherCyclesOwWage + in.cpfAdditionalWage + in.otherCyclesAwWage;
    const Money n = in.nsShift + in.nsOvertime + in.otherCyclesNspShift + in.otherCyclesNspOt;
    const Money p = in.nplWage + in.otherCyclesNplWage;
    Money base;
    if (w.isZero() || in.levyClassEmployee)
        base = n + p;
    else if (code == QLatin1String("CDAC") || code == QLatin1String("EUCF"))
        base = w + p;
    else
        base = n + p;
    if (!in.fundWageAddition.isZero()) base += in.fundWageAddition;
    else if (code == QLatin1String("SINDA") && !in.sindaWageAddition.isZero()) base += in.sindaWageAddition;
    return base;
}

Money FundAmountForRun(Money monthAmount, Money deductedInOtherCycles)
{
    return monthAmount + deductedInOtherCycles;
}

} // namespace velto::statutory
