#pragma once
// The total paid-out report: what the employer paid out over a period
// range - gross wages plus employer CPF, foreign worker levy, skills
// development levy and MSO - per employee, per department or per cost
// centre of the pay records, with a grand total. Read from the pay
// headers; nothing is written.

#include "reports/register_selection.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::reports {

enum class PaidOutView { ByEmployee, ByDepartment, ByCostCentre };

// "Paid-Out-ByEmp", "Paid-Out-ByDept", "Paid-Out-ByCostCentre".
PaidOutView PaidOutViewOf(const QString& reportKey);

struct PaidOutLine {
    QString code;          // employee number, department or cost centre of the pay record
    QString name;          // employee name, or the code's description (empty when none)
    Money gross, cpfEr, fwl, sdf, mso;
    Money total() const { return gross + sdf + cpfEr + mso + fwl; }
};

struct PaidOutTotals {
    Money gross, cpfEr, fwl, sdf, mso;
    int lines = 0;
    Money total() const { return gross + cpfEr + sdf + fwl + mso; }
};

class TotalPaidOutReport {
public:
    TotalPaidOutReport(db::Database& db, RegisterSelection selection, PaidOutView view);

    // Runs the query; the lines and totals are then ready.
    void OpenPaidOutQuery();

    const QList<PaidOutLine>& lines() const { return lines_; }
    const PaidOutTotals& totals() const { return totals_; }
    QString title() const;         // with " From Period .. To .."
    QString codeHeading() const;   // "Employee#", "Department ", "Cost Centre "
    QString nameHeading() const;   // "Name", "Description"

    report::PreparedReport prepare() const;

private:
    db::Database& db_;
    RegisterSelection s_;
    PaidOutView view_;
    QList<PaidOutLine> lines_;
    PaidOutTotals totals_;
};

} // namespace velto::reports
