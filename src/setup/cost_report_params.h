#pragma once
// What the cost report dialog hands to the costing runs and their reports:
// the periods, the employees, the pay cycles taken, how the report is
// grouped and sorted, and the layout.

#include "common/sql/sql_filter.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velto::setup {

// "Select Pay Cycle".
enum class CostCycleChoice { MidMonth, EndMonth, SpecialPeriod, BonusPeriod, FullMonth, MidAndEnd, Week };

struct CostReportParams {
    QString firstPeriod;                 // "YYYYMM"
    QString lastPeriod;
    QString firstEmpNo, lastEmpNo;       // empty: no bound
    CostCycleChoice cycle = CostCycleChoice::FullMonth;
    int week = 1;                        // 1..5 with CostCycleChoice::Week
    bool includeSpecial = false;
    bool includeBonus = false;
    int printBy = 0;                     // the report's "Print By" item index
    bool sortByName = false;             // "Sorted by Employee Name ?"
    bool byDeptAndCostCentre = false;    // "Print by Dept+Cost Centre?"
    bool landscape = false;              // "Landscape Format"
    QString reportKey;                   // picks the breakdown's mode
    QDate sheetStart, sheetEnd;          // time-sheet range; both set to rebuild allocations
    common::SqlFilter employeeFilter;    // the session's employee filters, appended as they are
    common::SqlFilter hideWageFilter;
    // The payroll report dialog's four run codes, when the breakdown runs
    // for it: then they, not the cycle choice, decide the runs taken (a
    // first "F": every run).
    QStringList reportRunCodes;

    // The cycle codes the choice takes; empty: every cycle.
    QStringList cycleCodes() const;
    bool takesCycle(const QString& cycle) const;
    bool takesEveryCycle() const;
    // The periods from the first to the last, at most twelve. Raises
    // InputError for a period that is not "YYYYMM" or a range that runs
    // backwards.
    QStringList periods() const;
};

// "YYYYMM" one month on.
QString nextCostPeriod(const QString& period);

} // namespace velto::setup
