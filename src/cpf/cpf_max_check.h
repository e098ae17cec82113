#pragma once
// The additional-wage ceiling of the login year as the CPF MAX checking
// and shortfall reports show it: per employee and period the year-to-date
// wages, the earned ordinary wages with the months still to come projected
// from the salary and ordinary allowances, the approved ceiling and the
// variance of the additional wages paid against it.

#include "cpf/cpf_context.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::cpf {

struct CpfMaxCheckRow {
    QString fundAccount, empNo, name, period;
    Money newSalary;
    QDate hired, lastPayment, terminated;
    // The period's sums over its run codes.
    Money awWage, owWage, employeeCpf, employerCpf, actualAwPaid;
    // Year to date up to the row's period.
    Money ytdOw, ytdAw, accumAw;
    Money ytdOwLimit;        // earned ordinary wages plus the provisional months
    Money advCpfWage;        // remaining-period estimated CPF wages
    Money cpfWage;           // ytdOw + ytdAw + advCpfWage
    Money cpfMax;            // approved CPF MAX
    Money variance;
    QString category;        // the old layout's category label ("1", "2", "3")
};

enum class CpfMaxPrintOption { Summary, Detailed };

struct CpfMaxCheckParams {
    CpfMaxPrintOption option = CpfMaxPrintOption::Summary;
    bool varianceOnly = false;     // "Print only  CPF Variance ?"
    QString onlyEmployee;          // the shortfall report's heading: one employee
};

// For each month after `month` up to December of `year`, salary plus
// ordinary allowances capped at that month's ceiling, added; 0 from month 12.
Money ProjectRemainingCappedOw(const QString& year, int month, Money allowances, Money salary);

// A recurring allowance's amount in the period (login year and month decide
// whether a month-limited row still runs).
struct CpfMaxRecurringAllowance {
    Money amount;
    QDate startDate, endDate;
    int startMonth = 0, endMonth = 0, endYear = 0;
};
Money RecurringAllowanceAmount(const CpfMaxRecurringAllowance& a, const QString& period, int loginYear, int loginMonth);

class CpfMaxCheck {
public:
    CpfMaxCheck(db::Database& db, CpfCheckContext context);
    // The rows the report prints (filter applied), in name and period order.
    QList<CpfMaxCheckRow> rows(const CpfMaxCheckParams& params);

    // The back-dated CPF adjustment rows processed in the login period for
    // the user's employees, in employee and period order.
    struct AdjustmentRow {
        QString empCode, name, period, pPeriod, fundLevy, cpfGroup, formula;
        QDate dob, terminated, lastPayment;
        Money owWage, awWage, actualAwPaid, cpfWage, cpfEe, cpfEr, age, rateEe, rateEr;
    };
    QList<AdjustmentRow> adjustments();

private:
    void computeRow(CpfMaxCheckRow& r);
    Money ordinaryAllowances(const QString& empNo, const QString& period);

    db::Database& db_;
    CpfCheckContext ctx_;
    QString loginPeriod_, loginYear_;
    int loginMonth_ = 0;
    bool shared_ = false;
};

} // namespace velto::cpf
