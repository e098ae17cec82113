#pragma once
// Cost breakdown of stored pay records: each employee's pay fields and pay
// items of up to twelve periods shared over his cost-centre allocation of
// each period (COSTCTR), or over the departments he belonged to in the
// period by working days, into the user's work tables PHTRXCST (pay
// fields), PAWCST (allowances) and PAWCST2 (deductions) that the breakdown
// reports print. Also the month's cost-centre split of a transferred
// employee from his transfer history.

#include "setup/customer_variants.h"
#include "platform/money.h"
#include "setup/cost_report_params.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::setup {

// The 21 pay fields of PHTRXCST, in the order they are shared.
const QStringList& costBreakdownPayFields();

struct CostBreakdownEmployee {
    QString empNo, payGroup, name, category, department;
};

// A run of days from `date` on, with its code and share of the period.
struct CostDayRange {
    QDate date;
    QString code;
    double percent = 0;
};

class CostBreakdownRun {
public:
    enum class Mode { CostCentre, Department };

    CostBreakdownRun(db::Database& db, QString userId, QString loginYear, common::CustomerProfile customer = {});

    // Department mode for the department breakdown keys, else cost centres.
    static Mode modeOf(const QString& reportKey);

    // The user's employees in the employee range with a pay header in the
    // period range, by number.
    QList<CostBreakdownEmployee> employees(const CostReportParams& p);

    // Replaces the user's rows of the three work tables. Returns the
    // notices ("Employee#E1 Cost Centre is blank!"). An employee whose
    // allocation of a paid period does not total 100 % stops the run with
    // InputError "Cost Centre Allocation must be allocated 100% for
    // Employee : E1"; the employees before him stay written.
    QStringList build(const CostReportParams& p, ui::Progress& progress);
    QStringList build(const CostReportParams& p, const QList<CostBreakdownEmployee>& employees, ui::Progress& progress);

    // The employee's allocation of the period rebuilt from his transfers:
    // one row per cost centre he worked in, by working days. An employee
    // without transfers keeps his allocation. Returns the ranges written.
    QList<CostDayRange> buildTransferCostDays(const QString& empNo, const QString& payGroup, const QString& period);

    // Working days of the employee from `from` to `to` by his calendar:
    // "F" 1, "H" 0.5; no calendar row on `from`: `missing`; a count of
    // zero becomes 15. Rows before `periodStart` are not counted.
    double workDays(const QString& empNo, QDate from, QDate to, QDate periodStart, double missing);

    // The day ranges of the departments the employee belonged to in the
    // period (career records), with their shares.
    QList<CostDayRange> departmentDays(const QString& empNo, const QString& payGroup, const QString& period);

private:
    struct AllowanceCode {
        QString desc, type;
    };
    struct Allocation {
        QString costCentre, department;
        double percent = 0;
        bool operator==(const Allocation&) const = default;
    };
    struct BreakdownRow {
        QString key, subKey;
        Money fields[22];   // the 21 pay fields, then NONCPFWAGE
        Money percent;
    };
    struct ItemRow {
        QString key, code, desc, type;
        Money amount;          // the run's total so far
        bool stored = false;   // its row is in the table
        bool pending = false;  // changed since it was written
    };
    // Where a period's shares go, worked out once for the period: the
    // employee's row, its key for the item rows, and the stored percentage;
    // the last takes what is left of the amount.
    struct ShareTarget {
        int row = 0;
        int itemKey = 0;   // in itemKeys_
        qint64 percentRaw = 0;
        bool takesRest = false;
    };

    bool periodDates(const QString& payGroup, const QString& period, QDate& start, QDate& end);
    void storeRanges(const QList<CostDayRange>& ranges);
    void loadAllowanceCodes();
    int employeeRow(const QString& key, const QString& subKey, double percent);
    int itemKey(const QString& key);
    Money percentMoney(double percent);
    QList<ShareTarget> allocationTargets(const CostBreakdownEmployee& e, const QList<Allocation>& alloc,
                                         bool byDeptAndCostCentre, QStringList& notices);
    QList<ShareTarget> rangeTargets(const CostBreakdownEmployee& e, const QList<CostDayRange>& ranges,
                                    bool byDeptAndCostCentre);
    void shareOver(const QList<ShareTarget>& targets, Money amount, int field, const QString& itemCode);
    struct RowInserts;
    void writeEmployeeRows(const QString& empNo, RowInserts& inserts);
    void writeItemRows();

    db::Database& db_;
    QString userId_;
    QString loginYear_;
    Variants variants_;   // what the customer codes change in the run
    Mode mode_ = Mode::CostCentre;
    QHash<QString, AllowanceCode> allowanceCodes_;
    QList<BreakdownRow> employeeRows_;   // the employee's, written by (key, sub-key)
    // The run's item totals: per key (by its position in itemKeys_) the
    // allowances and the deductions by code.
    QHash<QString, int> itemKeys_;
    QStringList itemKeyNames_;
    QHash<double, Money> percentMoney_;
    QHash<QString, std::pair<QDate, QDate>> periodDates_;   // pay group + period -> its dates, as read
    QList<QMap<QString, ItemRow>> itemRows_[2];
};

} // namespace velto::setup
