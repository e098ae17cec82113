#include "common/records/medical_entitlement.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::common {

namespace {

double lessOneYear(double service, bool oneYearLess)
{
    return oneYearLess && service > 1 ? service - 1 : service;
}

} // namespace

Money ProratedMedicalEntitlement(const MedicalEntitlementInput& in)
{
    Money entitlement;
    const bool byDays = in.prorateCode == QLatin1String("C") || in.prorateCode == QLatin1String("D");
    if (in.schemeFound) {
        const double service = lessOneYear(ServiceFraction(in.period, byDays ? QStringLiteral("DAY") : QString(), false,
                                                           in.service),
                                           in.oneYearLess);
        // Band limits are compared with the service as stored: four decimals.
        const Money years = Money::fromDouble(service);
        for (const MedicalBand& b : in.bands) {
            if (b.from > years)
                break;
            if (b.to >= years) {
                entitlement = b.maxClaim;
                break;
            }
        }
        const double fraction = lessOneYear(
            ServiceFraction(in.period, byDays ? QStringLiteral("DAY") : QStringLiteral("MTH"), true, in.service),
            in.oneYearLess);
        entitlement = ProrateMedicalMaximum(entitlement, fraction, in.prorateCode);
    }
    if (in.entitlementRow)
        entitlement = *in.entitlementRow;
    if (in.currentAndBroughtForward)
        entitlement = *in.currentAndBroughtForward;
    return entitlement;
}

Money NoPayLeaveDays(db::Database& db, const QString& switchText, const QString& empNo, QDate to, QDate from)
{
    if (switchText != QLatin1String("YES"))
        return Money();
    db::Query q(db, QStringLiteral("SELECT ID, MIN([DATE]) AS DATE1, MAX([DATE]) AS DATE2 FROM LEAV_TRX "
                                   "WHERE LEAVE_CODE = 'NPL' AND EMPCODE = :EMPCODE AND [DATE] >= :DATE1 "
                                   "AND [DATE] <= :DATE2 GROUP BY ID"));
    q.bind(QStringLiteral("EMPCODE"), empNo).bind(QStringLiteral("DATE1"), from).bind(QStringLiteral("DATE2"), to);
    qint64 days = 0;
    for (q.open(); !q.eof(); q.next())
        days += q.date(QStringLiteral("DATE1")).daysTo(q.date(QStringLiteral("DATE2"))) + 1;
    return Money::fromUnits(-days);
}

} // namespace velto::common
