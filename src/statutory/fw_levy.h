#pragma once
// Foreign worker levy: the monthly levy of a work-pass class, or the daily
// rate times the liable days when the pass, the employment or the
// permanent-resident status starts or ends within the month, capped at the
// monthly amount.

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::statutory {

// The employee's dates the levy depends on (invalid = empty).
struct LevyEmployee {
    QDate hiredDate;
    QDate terminationDate;
    QDate passIssueDate;
    QDate passExpiry;
    QDate passCancel;
    QDate prApprovalDate;
    bool renewal = false; // RENEWAL "T"
};

// Liable days of a month and how the levy is charged.
struct LevyDays {
    int days = 0;
    bool dailyRate = true;  // false: the monthly maximum applies
    bool midMonth = false;  // may be charged in a mid-month run
    bool treatAsPr = false; // PR approved within the month
};
LevyDays LevyLiableDays(const LevyEmployee& e, int year, int month);

// The half-year part of the rate table a class reads in a period, or
// nullopt when no part rule applies (no levy).
std::optional<QChar> LevyPartFor(const QString& period, const QString& levyClass);

// One FW_LEVY rate row.
struct LevyRate {
    Money dailyRate;
    Money maxPerMonth;
};
class LevyRateSource {
public:
    virtual ~LevyRateSource() = default;
    // The row of (year, class, part) of category "FWL"; nullopt when none.
    virtual std::optional<LevyRate> rate(int year, const QString& levyClass, QChar part) = 0;
    // Whether the year has any row of the class.
    virtual bool hasClass(int year, const QString& levyClass) = 0;
};
// Reads FW_LEVY with one prepared statement.
class DbLevyRateSource : public LevyRateSource {
public:
    explicit DbLevyRateSource(db::Database& db);
    ~DbLevyRateSource() override;
    std::optional<LevyRate> rate(int year, const QString& levyClass, QChar part) override;
    bool hasClass(int year, const QString& levyClass) override;

private:
    struct Impl;
    Impl* d;
};

struct LevyResult {
    Money levy;
    bool treatAsPr = false;
    QStringList messages; // missing rate rows, shown to the user
};

// The levy of one class for the month of the period. pass "OLD" and "NEW"
// charge the days from start to end (a class change within the month);
// any other pass counts the days by the employee's dates.
LevyResult LevyForClass(const QString& pass, const QString& levyClass, QDate end, QDate start, const LevyEmployee& e,
                        const QString& period, const QString& runCode, LevyRateSource& rates);

// The levy step of a run: no levy for the CPF classes, the former class
// for the whole month when the change of class comes after it, and the
// month split at the change date when it falls within it.
struct FwLevyInput {
    QString empCode;
    QString fundClass;
    QDate classChangeDate;  // FWLCHGDATE
    QString formerClass;    // FWL1TOFWL2
    LevyEmployee employee;
    QString period;
    QString runCode;
    QDate runStartDate, runEndDate;
};
struct FwLevyStepResult {
    Money levy;
    QString fundClass;          // the class that applies for the month
    bool treatAsPr = false;     // CPF as a permanent resident from the approval date
    bool prMonth = false;       // PR approved in the month: other cycles already in the CPF wage
    bool prorateOwFromPrApproval = false;
    bool clearCpfWage = false;  // a levy-class worker: no CPF wage
    QStringList messages;       // shown to the user
    QStringList log;            // for the run's error log
};
FwLevyStepResult ComputeFwLevy(const FwLevyInput& in, LevyRateSource& rates);

} // namespace velto::statutory
