#pragma once
// The year-to-date CPF ceiling and contribution variance of the login year,
// per employee: the additional-wage ceiling left after the year's ordinary
// wages (each month capped once over all its run codes), the additional
// wages that did or did not attract CPF against it, and that wage
// difference turned into employee and employer CPF at each period's rates.

#include "cpf/cpf_context.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::cpf {

// One employee's period: the sums over the period's run codes (and, for an
// account shared by several employee numbers, over their employments).
struct CpfVariancePeriod {
    QString period;           // "YYYYMM"
    Money ow, aw, paid;       // CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID
    Money employeeCpf;        // negative, as stored
    Money employerCpf;
};

struct CpfVarianceEmployee {
    QString empNo, name, fundAccount, fundLevy;
    QDate dob, prApproved, terminated, lastPayment;
    QList<CpfVariancePeriod> periods;   // period order, the login year only
};

// The employee-year row the variance report prints.
struct CpfVarianceRow {
    QString empNo, name, fundAccount;
    QDate prApproved, terminated, lastPayment;
    Money owWage, awWage;               // CPFOWWAGE, CPFAWWAGE (year sums)
    Money sumEmployeeCpf;               // negative
    Money sumEmployerCpf;
    Money paid;                         // actual additional wages
    Money owaw;                         // annual OW + AW ceiling
    Money cpfMax;                       // additional-wage ceiling left
    Money earnedOrdWages;               // ordinary wages capped month by month
    Money earnedWages;
    Money wageVariance;                 // CPFWAGE_VARIANCE
    Money variance;                     // total CPF variance after reconciling
    Money employeeVariance;             // empeeVariance
    Money employerVariance;             // EmperVariance
    bool computed = false;              // false: an old year below its ceiling
    // Contributed, approved and total variance as the report prints them.
    Money contributed() const { return sumEmployerCpf - sumEmployeeCpf; }
    Money totalVariance() const { return employeeVariance + employerVariance; }
    Money approved() const { return contributed() - employeeVariance - employerVariance; }
};

// The CPF rate rows and voluntary rates the variance computation reads,
// loaded once per run.
class CpfVarianceRates {
public:
    explicit CpfVarianceRates(db::Database& db, const QString& year);
    ~CpfVarianceRates();
    CpfVarianceRates(const CpfVarianceRates&) = delete;
    CpfVarianceRates& operator=(const CpfVarianceRates&) = delete;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Impl* impl_;
};

// Whether a wage variance of this size counts: the older computation that
// picks the employees of shared accounts keeps variances under a dollar.
enum class CpfVarianceTolerance { UpToThreeDollars, OneToThreeDollars };

// The computation of one employee's year (login year "YYYY"). The older
// selection of shared accounts adds the other employments' capped ordinary
// wages (taken off the ceiling) and paid additional wages separately.
CpfVarianceRow ComputeCpfVarianceRow(const CpfVarianceEmployee& e, const QString& year, CpfVarianceRates& rates,
                                     CpfVarianceTolerance tolerance = CpfVarianceTolerance::UpToThreeDollars,
                                     Money otherCappedOw = Money(), Money otherPaid = Money());

// The rate-table year of a period.
int CpfVarianceRateYear(const QString& period, int loginYear);
// The CPF category of a fund-levy class at a number of PR years; empty: a
// class without CPF.
QString CpfVarianceCategory(const QString& fundLevy, Money prYears);
// Years from a birth (or approval) month to a period, two decimals, the day
// playing no part.
Money CpfYearsToPeriod(const QDate& from, const QString& period);

// The whole run for the session's user and login year: reads the visible
// employees' YTDEMPL records (with the other employments of a shared CPF
// account in shared-account mode), computes every employee-year row and
// returns them in employee order. The user's WK_YTDEMPL rows are rebuilt
// in shared-account mode and removed again before returning.
class CpfVarianceRun {
public:
    CpfVarianceRun(db::Database& db, CpfCheckContext context, ui::Progress* progress = nullptr);
    QList<CpfVarianceRow> compute();
    bool sharedAccountMode() const { return shared_; }

private:
    QList<CpfVarianceEmployee> readOwn(bool hideWages);
    QList<CpfVarianceEmployee> readFromWorkTable();
    QSet<QString> selectSharedAccountEmployees(const QList<CpfVarianceEmployee>& own, CpfVarianceRates& rates);
    void buildWorkTable(const QList<CpfVarianceEmployee>& own, const QSet<QString>& selected);
    void clearWorkTable();

    db::Database& db_;
    CpfCheckContext ctx_;
    ui::Progress* progress_;
    QString year_;
    bool shared_ = false;
};

// What the variance report prints: employees with CPF wages at or above
// the annual line or with a CPF variance.
bool CpfVarianceLinePrinted(const CpfVarianceRow& r);

} // namespace velto::cpf
