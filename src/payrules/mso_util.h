#pragma once
// The MSO worked out month by month through a year: each month's ordinary
// and additional MSO wages from the year-to-date rows, the salary of the
// month, a yearly limit on additional wages of five months' salary, and
// 2 % of the ordinary and of the earned additional wage within the caps of
// the year's company parameters. One customer's pay run takes the run's
// MSO from it (with the run's own wages for the current month); the MSO
// listing writes every month of the selected employees to a workbook.

#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace velto::db {
class Database;
}
namespace velto::common {
class ExcelWriter;
}

namespace velto::payrules {

// One month of the year, as the listing shows it.
struct MsoPeriod {
    QString period;                      // "YYYYMM"
    Money salary;                        // "Basic Wages"
    Money remainingCap;                  // "Annual AW Capping"
    Money wageCap;                       // "OW Capping"
    Money ordinaryWage;                  // "Ord Wages"
    Money earnedOrdinaryWage;            // "Earned Ord Wages"
    Money ytdAdditionalWage;             // "Ytd Add Wages"
    Money additionalWage;                // "[BONU] Add Wages"
    Money earnedAdditionalWage;          // "Earned Add Wages"
    Money accumulatedEarnedAdditionalWage; // "Accumulated Earned Add Wages"
    Money bonusFactor;                   // "Earned Bonus Factor"
    Money accumulatedFactor;             // "Accumulated Bonus Factor"
    Money additionalMso;                 // "Add MSO$"
    Money ordinaryMso;                   // "Ord MSO$"
};

class MsoUtil {
public:
    enum class Mode {
        StoredWages = 0, // every month from the stored year-to-date rows
        RunWages = 1     // the month asked for from the wages passed in
    };
    // The current month's wages of a run (used in RunWages mode only) and
    // the MSO the period's other cycles already recorded.
    struct RunWages {
        Money otherCyclesMso;
        Money otherCyclesAddWage, runAddWage;
        Money otherCyclesOrdWage, runOrdWage;
    };

    MsoUtil(db::Database& db, Mode mode);
    ~MsoUtil();
    MsoUtil(const MsoUtil&) = delete;
    MsoUtil& operator=(const MsoUtil&) = delete;

    // The MSO of the run: the last month's additional plus ordinary MSO,
    // less what the other cycles recorded. 0 (and no months) for an
    // employee whose fund class is empty or "F".
    Money AccumulateMsoWages(const QString& empCode, const QString& period, const RunWages& wages = {});

    // The months of the employee computed last.
    const QList<MsoPeriod>& months() const;
    // The additional MSO of the year up to the month asked for.
    Money yearMsoAdd() const;
    // The additional MSO of the month asked for.
    Money lastAdditionalMso() const;

    // The listing of kind "Single" holds the employee computed last; any
    // other kind computes and lists each of the employees (the report's
    // selection) for the period, with an empty row after each.
    void ExportMsoListing(common::ExcelWriter& xls, const QString& fileName, const QString& kind,
                          const QStringList& employees = {}, const QString& period = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velto::payrules
