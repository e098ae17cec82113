#pragma once
// The CPF trail: when the year-end settling charges (or gives back) the
// additional wages of earlier months, the run keeps one row per month it
// touched, so the shortfall report can show how each month's contribution
// was made up. Rows are keyed by the run's period, the employee and the
// month the row is about; a run that settles the year again replaces the
// rows of its period.

#include "platform/money.h"
#include "statutory/cpf_arith.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::statutory {

// One row as the CPF computation leaves it; the month's ordinary and
// additional wages are filled from the year-to-date rows afterwards.
struct CpfTrailEntry {
    QString period;           // the month the row is about
    int band = 0;
    QString category;         // the CPF category of that month
    Money age;                // the employee's age in years at that month
    Money actualAwPaid;       // AW charged
    Money cpfWage;            // the wage the shares were computed on
    CpfRate employeeRate, employerRate; // voluntary rates included
    Money employeeCpf;        // negative
    Money employerCpf;
};

// The category as the trail names it: the citizen's "S" is "CLASS1".
QString CpfTrailFundLevy(const QString& category);
// A rate as the trail stores it, in percent (0.2 is 20).
Money CpfRatePercent(CpfRate rate);
// The readable working of both shares, one line each.
QString CpfTrailFormula(const CpfTrailEntry& e);

// The rows of the CPFTRX table.
class CpfTrailStore {
public:
    explicit CpfTrailStore(db::Database& db);
    ~CpfTrailStore();

    // Removes the employee's rows written by the run of runPeriod.
    void Clear(const QString& runPeriod, const QString& empCode);
    // Writes the row (runPeriod, empCode, e.period), edited when present.
    void Write(const QString& runPeriod, const QString& empCode, const CpfTrailEntry& e, Money awWage, Money owWage);
    // Fills the wages of the run's rows from the year-to-date rows of each
    // month (all cycles); the run's own month keeps the AW charged it was
    // written with.
    void Refresh(const QString& runPeriod, const QString& empCode);

private:
    struct Statements;
    db::Database& db_;
    Statements* s_ = nullptr;
    Statements& statements();
};

} // namespace velto::statutory
