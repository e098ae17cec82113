#pragma once
// The rules the pay assembly applies when it turns an employee's items and
// accumulators into the pay header: the non-variable component of basic,
// the CPF wage of the record, the voluntary employer CPF schemes, the
// allowance and deduction totals with gross and nett wage, and the nett
// wage that some companies never let go below zero.

#include "payengine/pay_item_store.h"
#include "payengine/pay_totals.h"

#include <QDate>
#include <QStringList>

namespace velto::payengine {

// NVC rounding of PAYPARA1.NVCROUND.
Money RoundNvc(Money x, const QString& nvcRound);

struct NvcInput {
    Money runBasic;
    Money nvcAccumulated;
    Money monthSalary;
    bool monthlyOrSemiMonthly = true;
    double payDays = 0;       // the header's PAYDAY
    QString nvcRound;
};
struct NvcResult {
    Money nvc;
    Money basicNvc;
};
NvcResult ComputeNvc(const NvcInput& in);

// The record's CPF wage with a wage factor other than 1: the factored
// ordinary wage, corrected by what the other cycles of the period already
// counted.
struct CpfWageFactorInput {
    double factor = 1.0;
    Money ordinaryWage;
    Money additionalWage;
    Money otherCyclesOwWage;
    Money otherCyclesAwWage;
    Money otherCyclesCpfOwWage;
    Money otherCyclesCpfAwWage;
};
// The new CpfTotalWage (also the band and period wages for the caller).
struct CpfWageFactorResult {
    Money bandWage;
    Money periodWage;
    Money totalWage;
};
CpfWageFactorResult ApplyCpfWageFactor(const CpfWageFactorInput& in);

struct CpfWageInput {
    Money ordinaryWage;
    Money additionalWage;
    Money cpfTotalWage;
    Money owSnapshot;
    Money awSnapshot;
    bool prApprovedInRunWindow = false;
    bool prApprovedInPeriod = false;   // YYYYMM of the approval is the run's period
    QString fundLevyCode;
    Money headerFwl;
    bool treatAsPr = false;
    QString fundClass;
    Money otherCyclesNspOtB;
};
struct CpfWageResult {
    Money cpfWage;   // CPF_WAGE
    Money anlvYtd;   // ANLV_YTD: wages that attract no CPF
};
CpfWageResult CpfWageOfRecord(const CpfWageInput& in);

// Voluntary employer CPF of the "$CPFVOL1.5" scheme.
Money FixedRateVoluntaryEmployerCpf(Money ordinaryWage, Money actualAwPaid);
// Of the "$CPFVOL3.0" scheme: percent of the capped ordinary wage (owLimit:
// the period's OW ceiling) plus the additional wage.
Money PercentVoluntaryEmployerCpf(Money ordinaryWage, Money actualAwPaid, double percent, const QString& period,
                                  Money owLimit);

// The header amounts the totals step writes.
struct AssembledTotals {
    Money totalAllowance;
    Money totalDeduction;
    Money grossWage;
    Money nettWage;
};
// Steps from the item totals to the nett wage; header carries basic, no-pay,
// shift, OT, rest-day and employee CPF as stored.
AssembledTotals AssembleTotals(const PayItemTotals& t, HeaderWageParts header, const QString& grossRule);

// A negative nett made up by an "$ADJU" item so the record pays 0.
struct NettPayment {
    Money totalAllowance;
    Money totalDeduction;
    Money grossWage;
    Money nettWage;
    Money bank;
    Money cheque;
    Money cash;
};
void ZeroNegativeNett(PayItemStore& items, const RunKey& k, const PayItemTotals& t, NettPayment& p);

} // namespace velto::payengine
