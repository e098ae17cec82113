#pragma once
// The allowance and deduction report by department: over a period range,
// allowances on the left and deductions on the right, side by side. The
// summary form prints per department one line per code with its total
// (the user's P_HIST2A rows); the detail form prints per department and
// employee every line of the range (the user's P_HIST2 rows), with
// employee subtotals, and closes each department with its summary.
//
// The placement runs in memory and the user's rows are written in one
// transaction: both lists of a department (or employee) start at the top
// and run in parallel, a new row being added only when a side is full.

#include "reports/register_selection.h"
#include "platform/report/report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::reports {

// One row of P_HIST2 or P_HIST2A: at most one allowance and one deduction.
struct AllowancePairRow {
    QString dept, empNo;
    QString code1;
    std::optional<Money> value1;
    QString code2;
    std::optional<Money> value2;
};

class DeptAllowanceTable {
public:
    // detail: "Allw-Ded-Detail" (fills P_HIST2 as well); else the summary.
    DeptAllowanceTable(db::Database& db, RegisterSelection selection, bool detail, ui::Progress& progress);

    // Fills the user's P_HIST2 rows (detail) and always the user's P_HIST2A
    // rows. A run stopped in the progress window keeps the rows placed so
    // far and the summary is built all the same.
    void BuildAllowanceTable();

    // The rows placed, in the order they were written.
    const QList<AllowancePairRow>& detailRows() const { return detail_; }
    const QList<AllowancePairRow>& summaryRows() const { return summary_; }
    bool cancelled() const { return cancelled_; }

    // The summary (ppReport1) or the detail (ppReport2) over the user's rows.
    report::PreparedReport prepare() const;

    QString title() const;

    // The pairing rule over one key's rows: a positive amount goes to the
    // first row whose allowance side is empty, a negative one to the first
    // whose deduction side is empty, a new row being appended otherwise.
    static void Place(QList<AllowancePairRow>& rows, QHash<QString, std::pair<int, int>>& filled,
                      QHash<QString, QList<int>>& rowsOfKey, const QString& dept, const QString& empNo,
                      const QString& code, Money amount);

private:
    common::SqlFilter PrepareAllowanceQueries(bool detailQuery) const;
    void PlaceDetailAmount(const QString& dept, const QString& empNo, const QString& code, Money amount);
    void BuildSummaryTable();
    void PlaceSummaryAmount(const QString& dept, const QString& code, Money amount);
    void write(const char* table, const QList<AllowancePairRow>& rows);
    report::Report summaryLayout(bool asSubReport) const;

    db::Database& db_;
    RegisterSelection s_;
    bool detailFlag_;
    ui::Progress& progress_;
    bool cancelled_ = false;
    QList<AllowancePairRow> detail_, summary_;
    QHash<QString, std::pair<int, int>> detailFilled_, summaryFilled_;
    QHash<QString, QList<int>> detailRowsOf_, summaryRowsOf_;
};

} // namespace velto::reports
