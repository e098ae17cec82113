#pragma once
// The parameters of the run kinds that pay one kind of item: the bonus run
// (and its trial), the special run, and the advance, VIZ, service-award and
// special-advance runs. The run forms fill them; tests build them directly.

#include "platform/money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::payrun {

// One bonus definition (a BOTABLE row).
struct BonusDefinition {
    QString code;            // CODE: the bonus item
    int year = 0;            // YEAR, MONTH: the window's start (or its end month)
    int month = 0;
    int year2 = 0;           // YEAR2, MONTH2: end of a periodical window
    int month2 = 0;
    Money factor;            // FACTOR; 0: the employee's own
    int bonusPayment = 0;    // BONUS_PAYMENT 1..15
    Money bonusAmount;       // BONUS_AMT
    int rounding = 1;        // ROUNDING 1..5
    QDate hiredBefore;       // HIRED_BEFORE
    QDate terminateAfter;    // TERMINATE_AFTER
    bool unionTable = false; // UNIONTABLE "T": the items carry NO -1
    QString unionCode;       // UNIONCODE: the union item "UNI" posts under it
    QString varBonus1;       // VARBONUS1, VARBONUS2: codes of the variable bonuses
    QString varBonus2;
};

// The BOTABLE row of a bonus code (the first when several); a default
// definition with that code when there is none.
BonusDefinition ReadBonusDefinition(db::Database& db, const QString& code);

// Bonus run ("BONUS") and its trial ("BONUSTRIAL").
struct BonusRunOptions {
    BonusDefinition definition;
    QString periodMode;         // "By Calendar ", "By Pay Period", "By Calendar - Periodical"
    QString calcMethod;         // "Service Month", "Calendar Days", "Working Days", "Working Days[Formula]", "None"
    QString addOn;              // "NPVP", "ServicePoint", "NOT APPLICABLE"
    int cutOff = 15;
    QString payPeriod;          // "YYYYMM" of the "By Pay Period" window
    QDate payEffectiveDate;
    QString mapField = QStringLiteral("CATEGORY_CODE");
    int orderIndex = 0;
    bool excludeUnconfirmed = true;
    bool excludeNpl = false, excludeSick = false, excludeAnnual = false, excludeAbsent = false, excludeHosp = false;
    int excludeNplDays = 0, excludeSickDays = 0, excludeAnnualDays = 0, excludeAbsentDays = 0, excludeHospDays = 0;
};

// Special run ("SPECIAL").
struct SpecialRunOptions {
    QString itemCode;           // the item the run pays
    bool removeZeroValues = false;
    // The bonus definition's BONUS_PAYMENT and BONUS_AMT: the amount paid,
    // and with payment 3 and no amount only employees with recurring items
    // are paid.
    int bonusPayment = 0;
    Money bonusAmount;
};

// One service milestone: years of service that earn the award.
struct ServiceMilestone {
    bool enabled = true;
    int years = 0;
};

// Advance ("ADV"), VIZ ("VIZ"), service award ("SVS") and special advance
// ("SADVANCE") runs: the company's run parameters (PAYPARA) and the
// rounding chosen on the form.
struct AdvanceRunOptions {
    int rounding = 0;           // 0 none, 1 dollar, 2 tens
    // VIZ
    int vizMonths = 0;          // VIZ_MONTH (6 or 7)
    QString vizCode;            // CVPCODE
    // service award
    QString serviceAwardCode;   // SVSCODE
    std::vector<ServiceMilestone> milestones;
    QString cfCode;             // CFCODE, CFAMOUNT: the customer's five-year item
    Money cfAmount;
    // advance
    QString baseType;           // STYPE "B", "G", "M"
    QString payMode;            // PAYMODE "P" percent, "F" fixed
    Money payAmount;            // PAYAMT
    QString advanceCode;        // ALWCODE1
    QString repaymentCode;      // ALWCODE2
    QString deductionCycle;     // CYCLE "E" or "S"
    int repaymentMonths = 0;    // REPAYMTH 1..5
    // special advance
    QString specialAdvanceCode; // ADVCODE
    Money specialAdvanceAmount; // ADVANCE_AMOUNT
};

// The company's run parameters from PAYPARA.
AdvanceRunOptions ReadAdvanceRunOptions(db::Database& db);

// The message a run form shows before refusing the run of the kind, or
// empty when the parameters are fit. codeExists tells whether a pay code
// exists in the year's ALLOWNCE.
QString AdvanceRunOptionsProblem(const AdvanceRunOptions& o, const QString& kind,
                                 const std::function<bool(const QString&)>& codeExists);

} // namespace velto::payrun
