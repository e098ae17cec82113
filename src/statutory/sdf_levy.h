#pragma once
// The skills development levy of a run: a percentage of the month's wage,
// with a floor and a wage cap, less what the period's other cycles paid.

#include "platform/money.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::statutory {

// PAYPARA1 SDF_MAX, SDF (percent) and SDF_MIN; the defaults are the
// statutory 4,500.00 cap, 0.25 % and 2.00.
struct SdfParameters {
    Money wageCeiling = Money::fromUnits(4500);
    Money ratePercent = Money::fromCents(25);
    Money minimum = Money::fromUnits(2);
};

struct SdfInput {
    QString period;              // "YYYYMM"
    bool exempt = false;         // EMPMISC CHAR1 "NOSDF" or NO_SDF "T"
    bool pension = false;        // fund levy code "PENSION"
    bool yearRecompute = false;  // the CPF year recomputation ran
    Money cpfWageForRecompute;
    Money cpfTotalWage;
    Money otherCyclesCpfWage;
    Money sindaWageAddition;     // voluntary items of other cycles included
    Money nplWage, otherCyclesNplWage;
    bool treatAsPr = false;
    Money nsOvertime, nsShift, otherCyclesNspOt, otherCyclesNspShift;
    Money otherCyclesSdf;        // SDF of the period's other pay headers
};

struct SdfResult {
    Money sdf;
    Money sdfWage;
};

SdfResult ComputeSdfLevy(const SdfInput& in, const SdfParameters& p = {});

// Gives the year's PAYPARA1 row the statutory levy settings above when it
// holds none (SDF, SDF_MAX and SDF_MIN all empty or 0); a row with any of
// them set is the company's and stays. True when the row was changed.
bool AddSdfParameters(db::Database& db, const QString& year);

} // namespace velto::statutory
