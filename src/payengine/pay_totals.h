#pragma once
// An employee's pay-item totals of a run and the gross and nett wage built
// from them and the pay header. Deductions, no-pay and employee CPF are
// stored negative, so the nett wage is a plain sum.

#include "payrules/pay_rule_context.h"
#include "platform/money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace velto::payengine {

// One pay item of the run (P_DTRXAW).
struct PayItem {
    QString code;   // ALLW_DED_CODE
    int no = 0;     // NO: where the row came from
    Money amount;   // positive allowance, negative deduction
    Money frequency{}; // FREQUENCY (formula codes: the rate's multiplier)
    // The row, for the passes that rewrite it through the store that gave
    // it. Below 0: a row the store inserted whose RID the engine has not
    // told yet (the store's writes by RID take it for the row's own).
    qint64 rid = 0;
    // AMOUNT and FAMOUNT as stored both hold `amount` (neither empty): a
    // write of both to that amount changes nothing.
    bool fullAmountHeld = false;
};

// The ALLOWNCE flags of one code of the run's year that the totals and the
// rate bases read.
struct PayCodeFlags {
    QString isAbsent;   // IS_ABSENT: "X" leaves the code out of every total
    QString isGross;    // IS_GROSS: "A" add, "D" deduct, blank
    qint64 isTax = 0;   // IS_TAX
    QString isFund;     // IS_FUND: "O" ordinary, "A" additional, "N" not CPF
    QString isPcb;      // IS_PCB
    QString isVol;      // IS_VOL
    QString isSickLv;   // IS_SICK_LV
    QString isNpl;      // IS_NPL
    QString isGrp;      // IS_GRP
    QString isOt;       // IS_OT
    QString isProrate;  // IS_PRORATE
    QString formulaCode; // FORMULA_CODE
};

// The code table of one year, read once per run.
class PayCodeTable {
public:
    void add(const QString& code, const PayCodeFlags& flags) { codes_.insert(code, flags); }
    const PayCodeFlags* find(const QString& code) const
    {
        const auto it = codes_.constFind(code);
        return it == codes_.constEnd() ? nullptr : &*it;
    }

private:
    QHash<QString, PayCodeFlags> codes_;
};

struct PayItemTotals {
    Money grossItemsTotalG;      // gross rule "G": IS_GROSS "A", and positive items with blank IS_GROSS
    Money grossAddItemsTotal;    // other non-blank rule: IS_GROSS "A"
    Money grossDeductItemsTotal; // other non-blank rule: IS_GROSS "D"
    Money grossAdjustment;       // minus non-taxable "@$" adjustments, plus no-pay/absence/"$" deductions
    Money bonusItemsTotal;       // positive "BONU..." items
    Money positiveItemsTotal;
    Money negativeItemsTotal;
};

// The pay header amounts the gross and nett wage add, as stored.
struct HeaderWageParts {
    Money basic;
    Money totalNpl;       // negative
    Money shiftAmount;
    Money otAmount;
    Money restAmount;
    Money totalAllowance;
    Money totalDeduction; // negative
    Money cpfEmployee;    // negative
};

// Walks the items in table order. grossRule is PAYPARA1.CODE2. A non-zero
// item with a blank code raises InputError (the employee is not computed);
// an undefined code or an undefined gross flag is logged and the run goes
// on.
PayItemTotals SumPayItemTotals(const QList<PayItem>& items, const PayCodeTable& codes, const QString& grossRule,
                               const QString& empCode, const QString& period, payrules::PayLog& log);

// TOTAL_ALLOWANCE and TOTAL_DEDUCTION of the header by the gross rule.
struct HeaderTotals {
    Money totalAllowance;
    Money totalDeduction;
};
HeaderTotals HeaderTotalsFor(const PayItemTotals& t, const QString& grossRule);

Money GrossWageAmount(const HeaderWageParts& h, const PayItemTotals& t, const QString& grossRule);
Money NettWageAmount(const HeaderWageParts& h, const PayItemTotals& t);

// A positive "@$" adjustment the company does not tax: its amount comes off
// the gross. A code missing from the table counts as taxable.
bool IsNonTaxableAdjustment(const QString& code, const PayCodeFlags* flags);

} // namespace velto::payengine
