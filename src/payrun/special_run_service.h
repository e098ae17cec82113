#pragma once
// The special run: one item paid by a percentage of the old or current
// base salary or as a fixed amount, in the mid-month or end-month record,
// in a separate special cycle "S", or in a claim cycle; and its clear. The
// method and amount reach the run as options only: the bonus parameters
// stored in BOTABLE are never touched.

#include "payrun/run_form_support.h"
#include "platform/money.h"

#include <QString>

namespace velto::payrun {

struct SpecialRunChoices {
    QString code;
    int paymentMethod = 1;      // 1 old base %, 2 current base %, 3 fixed amount
    Money amount;
    QString payPeriod = QStringLiteral("Separately"); // "Mid Month", "End Month", "Separately", "1st Claim", "2nd Claim"
    bool contributeFunds = true;
    QString salaryPaymentMode = QStringLiteral("D");  // "D", "CHEQ", "CASH"
    bool removeZeroValues = false;
};

// "M", "E", "S", "C" or "D" for the pay-period text.
QString SpecialRunCode(const QString& payPeriod);

// The community-fund choice the form shows for the period: the "S" row's
// DEDUCT_FUND, forced to true (and locked) when the period has an "E" row.
struct SpecialFundsChoice {
    bool contribute = true;
    bool locked = false;
};
SpecialFundsChoice SpecialFundsChoiceFor(db::Database& db, const QString& period);

PayRunOptions SpecialRunOptionsFor(const RunLogon& s, const SpecialRunChoices& c);

// "&Process". Raises InputError "Sorry,Invalid Code selected !" before
// anything is written, unless a fixed amount of 0 is paid.
PayRunResult RunSpecial(RunStart& r, const SpecialRunChoices& c);

// What "&Clear Record" did.
struct SpecialClearOutcome {
    bool cleared = false;
    QString notice;   // shown afterwards; empty: none
};

// The code check of the clear, before the user is asked.
void CheckSpecialClearCode(db::Database& db, const QString& year, const QString& code);
// The clear after the user confirmed. The claim cycles are not cleared
// here: the answer says so and no clear is audited.
SpecialClearOutcome ClearSpecial(RunStart& r, const SpecialRunChoices& c);

// The notice of a clear that cleared nothing.
QString NothingClearedNotice(const QString& what);

} // namespace velto::payrun
