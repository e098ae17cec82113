#pragma once
// CPF rate generations and bands: which rate year a period reads, which
// row of the year applies to a category and age, and which salary band of
// the row (with its rates and terms) applies to a wage.

#include "platform/db/value.h"
#include "statutory/cpf_arith.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::statutory {

// The rate table a period reads: "CPFNEW2" from 201009, "CPFNEW" from
// 200707, "CPF" before.
QString CpfRateTableForPeriod(const QString& period);
// The rate year of a run: refYear is the run year (the period's own year
// in the CPF adjustment run).
int CpfRateKey(const QString& period, int refYear);
// The rate year the rate-row check uses, from the period alone.
int CpfCheckRateKey(const QString& period);

// The error of a run that finds no rate row for the employee: it names the
// table, the rate year, the category and the age looked for, since the rate
// year may differ from the period's own year.
QString CpfTableNotFoundMessage(const QString& empCode, const QString& table, int key, const QString& category, Money age);

// One row of CPFNEW / CPFNEW2 as stored (rates either fractions or
// percentages).
struct CpfRateRow {
    int year = 0;
    QString category;
    QString ageType;
    double ageFrom = 0;
    double ageTo = 0;
    Money salaryTo[5];
    Money erRate[4], eeRate[4];
    Money addEr[4], addEe[4], minusEr[4], minusEe[4];
    Money s5ErOw, s5AwEe;
    Money s5EeOw, s5AwEr;   // CPFNEW2 only; 0 in the older layout
    Money s5MaxWageEr, s5MaxWageEe;
    Money fixEr, fixEe; // EMP_R%1, EMP_E%1
};

// The row of (key, category) that covers the age: rows in CPF_AGE_TYPE
// order, the first whose Age_from is not above the age and whose Age_to is
// not below it (0: no upper bound). A table without the category or age
// gives nullopt.
std::optional<CpfRateRow> FindCpfRateRowFor(db::Database& db, const QString& table, int key, const QString& category,
                                            double age);
// The same in two parts, for a run that reads the rows of a category once:
// every row of the category in that order, and the row for an age.
QList<CpfRateRow> LoadCpfRateRows(db::Database& db, const QString& table, int key, const QString& category);
// One rate row of the key from its columns by name (a run takes them from
// the rows it read at its start).
CpfRateRow CpfRateRowOf(int key, const std::function<db::Value(const QString&)>& value,
                        const std::function<bool(const QString&)>& hasColumn);
std::optional<CpfRateRow> PickCpfRateRow(const QList<CpfRateRow>& rows, double age);

// Band and rates chosen for a wage.
struct CpfBandRates {
    int band = 0;
    CpfRate employer;
    CpfRate employee;
    Money addEr, addEe, minusEr, minusEe;
    Money maxLimit1, maxLimit2;
    Money topBandEmployerRate; // S5_ER_OW as stored
};

// What the band of the run depends on besides the wage.
struct CpfBandContext {
    QString runCode;
    QString bonusCycleFlag;  // "L": the bonus run keeps its CPF apart
    QString fundClass;
    int periodYear = 0;
    int periodMonth = 0;
    QDate hiredDate;
    QDate terminationDate;
    bool topBandMidMonthCustomer = false; // the customer whose mid-month runs take band 5
};

// Band and rates of the run's CPF wage W (the wage with the other cycles
// already in it).
CpfBandRates SelectCpfRates(const CpfRateRow& row, Money wage, const CpfBandContext& ctx);
// Band and rates of the row for a given wage, on the plain ladder (band 2
// whenever the wage is above SALARY_TO2).
CpfBandRates SelectCpfBandForWage(const CpfRateRow& row, Money wage);

} // namespace velto::statutory
