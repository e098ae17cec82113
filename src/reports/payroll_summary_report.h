#pragma once
// The portrait payroll register and summary: one row per employee with his
// pay summed over the periods and cycles, grouped by department or cost
// centre and, inside, by category, cost centre or section; subtotals,
// company totals, head counts, the month counters, and the allowance and
// deduction lists of every group (P_HIST2A), sub-group (P_HIST7) and the
// company (P_HIST2). Printed in the one-line or the two-line layout.
//
// The rows come from the pay records (the month and year-to-date keys by
// department and by cost centre) or, for the breakdown keys, from the
// user's cost breakdown rows (PHTRXCST, PAWCST, PAWCST2), which the cost
// breakdown run has written for the dialog's selection just before.

#include "reports/payment_method_summary.h"
#include "reports/register_selection.h"
#include "reports/register_totals.h"
#include "reports/register_variants.h"
#include "platform/report/report.h"

#include <QHash>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
class Query;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

// Creates P_HIST7 (the sub-group lists) on a database that lacks it.
void EnsureRegisterTables(db::Database& db);

// One employee's row as the portrait register prints it.
struct SummaryRow {
    QString empNo, empName, bankId, bankAcNo, payGroup;
    QDate hired, terminated, lastPayment;
    QString dept, cst, cat, section;
    PayAmounts pay;
    Money cdac, sinda, mosq, eucf, nsp, nonCpfWage;
    Money percent;        // breakdown rows: the allocation percentages summed
    QString nameSuffix;   // the customer's free fields after the name
};

// The sub-group lists' work table: a category or section under a group.
struct SubGroupKey {
    QString group, subGroup;
    bool operator==(const SubGroupKey&) const = default;
};

class PortraitRegister {
public:
    PortraitRegister(db::Database& db, RegisterSelection selection, RegisterVariants variants, ui::Prompt& prompt,
                     ui::Progress& progress);

    // Selects the rows, builds the lists, counts and totals them, and
    // writes the user's list rows in one transaction. False when the user
    // stopped the run: nothing of this run is kept.
    bool build();
    report::PreparedReport prepare(const PaymentTotals* payments) const;

    bool twoLines() const { return s_.format == 1; }
    QString title() const;
    const QList<SummaryRow>& rows() const { return rows_; }
    const CompanyTotals& totals() const { return company_; }
    int groupCount() const { return groupCount_; }
    const TwoColumnList& companyList() const { return companyList_; }
    const TwoColumnList* groupList(const QString& code) const;
    const TwoColumnList* subGroupList(const QString& group, const QString& subGroup) const;

    // The row's group and sub-group codes.
    QString groupCode(const SummaryRow& r) const { return s_.byDepartment ? r.dept : r.cst; }
    QString subGroupCode(const SummaryRow& r) const;

private:
    void selectRows();
    void selectBreakdownRows();
    void readRows(db::Query& q, bool breakdown);
    void addEmployeeItems();
    void buildLists();
    void buildBreakdownLists();
    void countRows();
    void write();

    db::Database& db_;
    RegisterSelection s_;
    RegisterVariants v_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    bool cancelled_ = false;
    QList<SummaryRow> rows_;
    CompanyTotals company_;
    int groupCount_ = 0;
    QHash<QString, TwoColumnList> groupLists_;
    QStringList groupOrder_;
    QList<std::pair<SubGroupKey, TwoColumnList>> subLists_;
    TwoColumnList companyList_;
};

} // namespace velto::reports
