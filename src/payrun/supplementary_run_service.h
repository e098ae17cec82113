#pragma once
// The supplementary runs of one form: claim transfer ("MED"), leave
// transfer ("LEA"), leave encashment or deduction ("ENC"), festival advance
// ("ADV"), VIZ ("VIZ") and the service award ("SVS"). Each kind reads its
// parameters from the company's PAYPARA row (stored by the form), checks
// them, and hands one run to runPayroll.

#include "payrun/run_form_support.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>

namespace velto::payrun {

// The PAYPARA fields the form edits.
struct SupplementaryParameters {
    QString annualCode;        // ANNUALCODE
    QString dayEncash;         // DAYENCASH (days as text)
    QString encashMethod;      // ENCASH_MTD "C", "L", "B"
    QString cycle;             // CYCLE "E" or "S"
    QString advanceCode;       // ALWCODE1
    QString deductionCode;     // ALWCODE2
    QString festival;          // FESTIVAL C, X, D, H
    QString payMode;           // PAYMODE P, F
    Money payAmount;           // PAYAMT
    QString repayMonths;       // REPAYMTH "1".."5"
    QString baseType;          // STYPE B, G, M
    QString vizCode;           // CVPCODE
    QString vizMonth;          // VIZ_MONTH "6" or "7"
    QString serviceAwardCode;  // SVSCODE
    QString cfCode;            // CFCODE
    Money cfAmount;            // CFAMOUNT
};

// A service-year award rule (AUTOSET "SVS"): the years that earn it.
struct ServiceAwardRule {
    QString code;          // REPCODE
    QString description;   // REPDESC
    bool enabled = false;  // ENABLED
    double years = 0;      // VALUE
};
QList<ServiceAwardRule> ReadServiceAwardRules(db::Database& db);
// Stores the page's rules in one transaction: rows are updated by code, a
// rule without a code gets the next free one, rows no longer on the page
// are removed.
void SaveServiceAwardRules(db::Database& db, const QList<ServiceAwardRule>& rules);

SupplementaryParameters ReadSupplementaryParameters(db::Database& db);
void SaveSupplementaryParameters(db::Database& db, const SupplementaryParameters& p);
// The defaults the form puts into empty fields when it opens for a kind:
// every kind sets STYPE "B"; "ENC" fills DAYENCASH "0", ENCASH_MTD "C",
// CYCLE "S", ANNUALCODE "&ANL".
SupplementaryParameters WithOpeningDefaults(SupplementaryParameters p, const QString& kind);

// The choices of the form that are not stored.
struct SupplementaryChoices {
    QString kind;                                     // MED, LEA, ENC, ADV, VIZ, SVS
    bool prorate = false;                             // "Do you wish to prorate Allowance ?"
    QString claimPayPeriod = QStringLiteral("End Month");
    QString encashBy = QStringLiteral("D");           // "D" by day, "P" by percentage
    QString cutOffPeriod;                             // "YYYYMM"
    QString paymentMode = QStringLiteral("E");        // "E" encashment, "D" deduction
    QString servicePointChoice = QStringLiteral("NOT APPLICABLE"); // or "ServicePoint"
    QString festivalPayPeriod = QStringLiteral("Separately");
    int rounding = 3;                                 // 1 normal, 2 dollar, 3 to tens
    int reportOrder = 1;
    QString processOption = QStringLiteral("A");      // "A" all, "E" excludes unconfirmed
    bool contributeFunds = true;
};

// The run kind runPayroll gets: "LV" for "LEA", "DEDLV" for a deduction.
QString SupplementaryRunKind(const SupplementaryChoices& c);
// The run code: the login cycle; a claim transfer on a non-weekly cycle and
// the festival advance by their "Pay Period".
QString SupplementaryRunCode(const SupplementaryChoices& c, const QString& loginCycle);
// The caption of the form for the kind and period.
QString SupplementaryCaption(const QString& kind, const QString& period);

// The problem of the kind's stored parameters, in the order the form checks
// them ("Invalid repayment frequency !" ...); empty when fit.
QString SupplementaryParametersProblem(db::Database& db, const QString& year, const QString& kind,
                                       const SupplementaryParameters& p);

PayRunOptions SupplementaryRunOptionsFor(const RunLogon& s, const SupplementaryChoices& c,
                                         const SupplementaryParameters& p);

// "&Process": stores the parameters of ENC, ADV and SVS, moves the period
// lock, checks the kind's parameters (InputError with the message), marks
// the festival advance's cycle row and runs.
PayRunResult RunSupplementary(RunStart& r, const SupplementaryChoices& c, const SupplementaryParameters& p);

// Whether the kind prints a report of the user's P_HIST1 rows after its run
// ("ENC", "ADV", "SVS").
bool SupplementaryKindHasReport(const QString& kind);
// The Leave Encashment (or Deduction) Report of the user's rows.
report::PreparedReport LeaveEncashmentReport(const RunLogon& s, const SupplementaryChoices& c,
                                             const SupplementaryParameters& p);
// The Festival Advance Listing: the employees of the user's rows with the
// advance's nett pay and instalments, in the report order.
report::PreparedReport FestivalAdvanceListing(const RunLogon& s, const SupplementaryChoices& c,
                                              const SupplementaryParameters& p);
// "From Period " + the month after the period + " to " + that month moved
// on by the repayment choice's position (0 for one month, 4 for "Current
// month").
QString FestivalRepaymentPeriodText(const QString& period, const QString& repayMonths);
// The Long Service Award Report of the user's rows, grouped on ID.
report::PreparedReport LongServiceAwardReport(const RunLogon& s);

} // namespace velto::payrun
