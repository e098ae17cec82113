#include "statutory/sdf_levy.h"

#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "statutory/cpf_arith.h"

namespace velto::statutory {

SdfResult ComputeSdfLevy(const SdfInput& in, const SdfParameters& p)
{
    SdfResult r;
    if (in.exempt || in.pension) return r;
    const Money zero;
    Money wage;
    if (in.yearRecompute)
        wage = in.cpfWageForRecompute + in.otherCyclesCpfWage + in.sindaWageAddition + in.nplWage + in.otherCyclesNplWage;
    else if (!in.cpfTotalWage.isZero())
        wage = in.cpfTotalWage + in.otherCyclesCpfWage + in.sindaWageAddition + in.nplWage + in.otherCyclesNplWage;
    // Without a CPF wage (a foreign worker, the PR month) the levy is on the
    // pay that is not CPF wage.
    if (in.treatAsPr || wage.isZero())
        wage = in.otherCyclesNspShift + in.otherCyclesNspOt + in.nsOvertime + in.nsShift + in.sindaWageAddition + in.nplWage
               + in.otherCyclesNplWage;

    const CpfRate rate = CpfRate::fromMicro(p.ratePercent.raw()); // percent -> fraction
    Money sdf;
    if (in.period < QLatin1String("200810")) {
        // Before October 2008 a wage above the cap paid nothing.
        if (wage > zero && wage <= p.wageCeiling && p.ratePercent > zero) {
            sdf = CpfExact::times(wage, rate).toCents();
            if (sdf > zero && sdf < p.minimum) sdf = p.minimum;
        }
    } else if (wage > zero && p.ratePercent > zero) {
        if (wage > p.wageCeiling) wage = p.wageCeiling;
        sdf = CpfExact::times(wage, rate).toCents();
        if (sdf > zero && sdf < p.minimum) sdf = p.minimum;
    }
    r.sdfWage = wage;
    r.sdf = common::RoundDec(2, sdf - in.otherCyclesSdf);
    return r;
}

} // namespace velto::statutory

namespace velto::statutory {

bool AddSdfParameters(db::Database& db, const QString& year)
{
    const SdfParameters p;
    db::Query q(db, QStringLiteral("UPDATE PAYPARA1 SET SDF = :R, SDF_MAX = :MAX, SDF_MIN = :MIN WHERE [YEAR] = :Y "
                                   "AND COALESCE(SDF, 0) = 0 AND COALESCE(SDF_MAX, 0) = 0 AND COALESCE(SDF_MIN, 0) = 0"));
    q.bind(QStringLiteral("R"), p.ratePercent).bind(QStringLiteral("MAX"), p.wageCeiling).bind(QStringLiteral("MIN"), p.minimum);
    q.bind(QStringLiteral("Y"), year);
    q.exec();
    return q.rowsAffected() > 0;
}

} // namespace velto::statutory
