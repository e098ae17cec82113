#pragma once
// "Wage Code Setup": the salary bands of the wage codes (codes of category
// "SAL"): per sex and range of service months a minimum and a maximum
// salary and an increment, for employees with CPF, with levy and with
// neither. The employee form's salary check reads the same WAGECODE rows
// (employee/salary_scale_rules.h).

#include "platform/money.h"
#include "platform/report/report.h"
#include "platform/ui/record_rules.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
class Table;
}

namespace velto::module {

struct WageCode {
    QString code, description;
};
// The "SAL" codes, by code.
QList<WageCode> WageCodes(db::Database& db);

enum class WageSex { Male, Female, Both };

// What the selection bar shows: wage codes from and to (both included) and
// the sex, "M" or "F" or both.
struct WageCodeSelection {
    QString fromCode, toCode;
    WageSex sex = WageSex::Both;
    // The SEX values shown, as a range: "M".."M", "F".."F" or "F".."M"
    // (the form writes no other value).
    QString sexLow() const;
    QString sexHigh() const;
    // The sex of a new row: the chosen one, "M" for both.
    QString newRowSex() const;
};

struct WageBand {
    QString wageCode, sex;
    qint64 fromMonths = 0, toMonths = 0;
    Money cpfMin, cpfMax, cpfIncre;
    Money levyMin, levyMax, levyIncre;
    Money nMin, nMax, nIncre;
};
// The rows of the selection in the grid's order (by wage code, then as
// entered).
QList<WageBand> WageBands(db::Database& db, const WageCodeSelection& selection);

// The first row of the wage code among the rows: for band type "1" (CPF)
// "MAX" above its CPF maximum and "MIN" below its CPF minimum; "2" the levy
// band, "3" the band without CPF and levy. A salary equal to a limit is
// inside; another type or a code not among the rows gives "".
QString CheckWageSalary(const QList<WageBand>& shown, const QString& wageCode, const QString& bandType, Money salary);

// Whether the company's WAGECODE keeps the band dates STDATE and EDDATE.
bool WageCodeHasDates(db::Database& db);

// A new row takes the selection's from code and sex.
class WageCodeRules : public ui::RecordRules {
public:
    void setSelection(const WageCodeSelection& s) { selection_ = s; }
    void newRecord(db::Table& row) override;

private:
    WageCodeSelection selection_;
};

// "Wage Code Report" (landscape) of the selection.
struct WageReportParams {
    WageCodeSelection selection;
    QString companyHeading;
    QDateTime printedAt;   // invalid: now
};
report::PreparedReport WageCodeReport(db::Database& db, const WageReportParams& p);

} // namespace velto::module
