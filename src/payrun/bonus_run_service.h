#pragma once
// The bonus run of the login period: the bonus parameter record (BOTABLE),
// the choices of the bonus form that are not stored, the run and its trial
// through runPayroll, the clear, and the bonus report over the user's rows
// of the work table BONUS.

#include "payrun/run_form_support.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QString>

#include <optional>

namespace velto::payrun {

// The current BOTABLE row as the form edits it, and the form's own choices.
struct BonusRunChoices {
    // stored in BOTABLE
    QString code = QStringLiteral("BONUS");
    int year = 0, month = 0, year2 = 0, month2 = 0;
    Money factor;
    int bonusPayment = 2;      // BONUS_PAYMENT 1..15
    Money bonusAmount;         // BONUS_AMT
    int npup = 3;              // NPUP: 1 NPVP, 2 ServicePoint, 3 NOT APPLICABLE
    int bonusPeriod = 3;       // BONUS_PERIOD: 1 mid-month, 2 end-month, 3 separately; 0 none chosen
    int bonusCalcMth = 1;      // BONUS_CALC_MTH: 1 Service Month, 2 Calendar Days, 3 Working Days, 5 [Formula], 4 None
    int cldrPrdMth = 1;        // CLDR_PRD_MTH: 1 By Calendar, 2 By Pay Period, 3 By Calendar - Periodical
    QString varBonus1, varBonus2;
    std::optional<QDate> hiredBefore;     // "Exclude Employee Hired after ": none when unticked
    std::optional<QDate> terminateAfter;  // "Exclude Employee Resigned After"
    int rounding = 1;
    bool unionTable = false;
    QString unionCode;
    // the form's own
    int reportOrder = 0;       // "Report Order by" position 0..9
    int cutOff = 15;
    bool excludeUnconfirmed = true;
    bool excludeNpl = false, excludeSick = false, excludeAnnual = false, excludeAbsent = false, excludeHosp = false;
    int excludeNplDays = 0, excludeSickDays = 0, excludeAnnualDays = 0, excludeAbsentDays = 0, excludeHospDays = 0;
    bool contributeFunds = true;
    QString payGroupPeriod;    // "YYYYMM" of "By Pay Period"
    QString groupBy = QStringLiteral("CAT"); // CAT, OVL, JOB, CLS
    QDate payEffectiveDate;
    QString queryName;         // the session's employee query, for the report
};

// The list texts of the stored values.
QString BonusBasisText(int bonusPayment);
QString BonusMethodText(int cldrPrdMth);
QString BonusCalcText(int bonusCalcMth);
QString BonusAddOnText(int npup);
QString BonusCutOffText(int cutOff);
QString BonusOrderText(int position);
// The run code of "Which Period to Pay Bonus": 3 "B", 1 "M", else "E".
QString BonusRunCode(int bonusPeriod);
// The employee column of a "Group by" code; "Invalid Code!" for another.
QString BonusMapField(const QString& groupBy);

// The first BOTABLE row (defaults for the login period when there is none).
BonusRunChoices ReadBonusChoices(db::Database& db, const QString& period);
// Writes the stored part into the first BOTABLE row (added when missing).
void SaveBonusParameters(db::Database& db, const BonusRunChoices& c);

// The run parameters handed to runPayroll.
PayRunOptions BonusRunOptionsFor(const RunLogon& s, const BonusRunChoices& c, bool trial);

// "&Process" and "&Trial Run": checks, stores the parameters, writes the
// audit line and the "B" cycle row, moves the period lock and runs. Raises
// InputError "Invalid blank processed cycle!" (nothing written) or "Sorry,
// Invalid Code selected !" (the parameters stay stored).
PayRunResult RunBonus(RunStart& r, const BonusRunChoices& c, bool trial);

// "&Clear Record" after the user confirmed: takes the bonus records away
// (the "B" records, or the bonus item of the mid/end-month records).
// Returns the notice to show afterwards (empty: none).
QString ClearBonus(RunStart& r, const BonusRunChoices& c);

// One factor row of the user's BONUSTRX rows of a page: TYPE "1" group
// rows (by CATEGORY), "2" individual rows and "3" standing-factor rows (by
// EMP_NO).
struct BonusFactorRow {
    QString category;
    QString empNo;
    QString empName;
    Money factor, fixAmount, var1, var2, hourly;
};
QList<BonusFactorRow> ReadBonusFactorRows(db::Database& db, const QString& userId, const QString& type);
// "Generate Record" of the group page: a row for each code of the "Group
// by" category that has none; existing rows keep their values. Returns the
// rows added.
int GenerateGroupFactorRows(db::Database& db, const QString& userId, const QString& groupBy);
// "Generate Record" of the individual ("2") and update ("3") pages over the
// employees: a row for each employee that has none. The update page's rows
// always take the employee's standing factor, the individual page's only
// when asked.
int GenerateEmployeeFactorRows(db::Database& db, const QString& userId, const QString& type, const QStringList& employees,
                               bool retrieveStandingFactor);
// "Clear Record" of a page: the user's rows of the page's type.
void ClearBonusFactorRows(db::Database& db, const QString& userId, const QString& type);
// Stores a changed row. A factor and a fixed amount both non-zero raise
// "Either Bonus factor or Fixed amount are not zero!" and nothing is
// written. The update page's factor, and the individual page's when asked,
// becomes the employee's standing factor (EMPLOYEE.BONUS_FACTOR).
void SaveBonusFactorRow(db::Database& db, const QString& userId, const QString& type, const BonusFactorRow& row,
                        bool updateStandingFactor);

// The bonus report over the user's BONUS rows, in the report order.
report::PreparedReport BonusReport(const RunLogon& s, const BonusRunChoices& c);
// Empties the user's BONUS rows (the report's close).
void EmptyBonusRows(db::Database& db, const QString& userId);

} // namespace velto::payrun
