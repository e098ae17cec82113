#pragma once
// Advances paid in earlier runs of a period (mid-month or weekly) taken
// back in a later run of the same period.

#include "payengine/pay_item_store.h"

#include <QStringList>

namespace velto::payengine {

// In end-of-month runs: the items of the code paid in the period's other
// cycles are reversed by one offsetCode item of the run. Returns the sum
// offset (0 in other runs, and when nothing was paid). otherCycleItems
// false: the caller knows the employee has no item of another cycle in the
// period, and nothing is read.
Money OffsetOtherCyclePayItems(PayItemStore& items, const RunKey& k, const QString& code, const QString& offsetCode,
                               bool otherCycleItems = true);

// One item of the period's weekly runs ("1" to "5") paid under the weekly
// advance code.
struct WeeklyAdvance {
    QString cycle;
    QString code;
    Money amount;
};

struct WeeklyAdvanceOptions {
    QString advanceCode;          // PAYPARA ADVCODE
    QStringList deductionCodes;   // PAYPARA DEDCODE1..DEDCODE5
    // Whether the employee's hire or termination falls in the first half
    // of the month: the deductions are taken in the mid-month run then,
    // otherwise in the end-of-month run.
    bool firstHalfHireOrTermination = false;
};

// Each weekly advance comes back as a deduction item with the deduction
// code of its week. Always 0, as callers expect of an offset step.
Money PostWeeklyAdvanceDeductions(PayItemStore& items, const RunKey& k, const QList<WeeklyAdvance>& periodItems,
                                  const WeeklyAdvanceOptions& opt);

} // namespace velto::payengine
