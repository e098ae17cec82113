#pragma once
// Timesheet costing: an employee's pay of a period shared over the cost
// centres (jobs) he booked approved time-sheet hours to in the period's
// month, written as his RPTRX2 rows, which the journal then posts in place
// of his pay record. Switched on by the GL option JOBCOST.
//
// The rows: every pay item of the period's pay runs (P_DTRXAW) and the pay
// record's fields BASIC, OTAMT, SHIFTAMT, RESTAMT, TOTAL_NPL, CPFEMPER,
// CPFEMPEE, FWL, SDF and GROSS_WAGE, and the nett wage as NETT_WAGE (paid
// by bank), NETT_CASH and NETT_CHEQ; a zero amount has no rows. Each amount
// is split by hours to the cent, the last cost centre taking the rest, so
// the rows of an item add up to the item's amount exactly.

#include "platform/money.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace velto::db {
class Database;
class Query;
}
namespace velto::setup {
class ApprovedJobHours;
}

namespace velto::journal {

// The parts of an amount by hours: each but the last amount x hours / total
// rounded half away from zero to the cent, the last the amount less the
// others. No hours at all: nothing.
std::vector<Money> ShareByHours(Money amount, const std::vector<double>& hours);

class TimesheetCosting {
public:
    // PrepareReportRows: the year's pay items are read and the period's
    // RPTRX2 rows deleted; the pay runs of the cycles are costed.
    TimesheetCosting(db::Database& db, const QString& period, int year, int month, const QStringList& cycles);
    ~TimesheetCosting();

    // CostEmployee: replaces the employee's RPTRX2 rows of the period by
    // his pay shared over his hours (committed at once); tells whether he
    // has time-sheet hours in the period. Without hours he keeps no rows.
    bool costEmployee(const QString& empCode);
    // Whether the employee costed last had time-sheet hours.
    bool hasHours() const { return hasHours_; }
    // IsCostedPayItem: the item is one the costing writes rows of.
    bool isCostedPayItem(const QString& item) const;

private:
    db::Database& db_;
    QString period_;
    QDate from_, to_;
    QSet<QString> payItems_;
    bool hasHours_ = false;
    std::unique_ptr<setup::ApprovedJobHours> hours_;
    std::unique_ptr<db::Query> payRecord_, payItemRows_, deleteRows_, insertRow_;
};

} // namespace velto::journal
