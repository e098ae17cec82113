#pragma once
// The landscape payroll register: per department or cost centre (optionally
// split by category or cost centre), every employee paid in the period
// range and cycles, one line per pay item (regular pay, overtime, shift,
// allowances, rest days, the employer side, CPF wages, deductions in the
// right-hand column); group totals, counters, the group's allowance and
// deduction list and payment summary; a company total section.
//
// The run fills the user's work rows in one transaction: the lines
// (P_HIST4), the group totals (PHTRXCST), the group lists (P_HIST2A) and
// the company list (P_HIST2). The report reads them back. The lines are
// removed again once the report has been printed (clearLines()).

#include "reports/payment_method_summary.h"
#include "reports/register_selection.h"
#include "reports/register_totals.h"
#include "reports/register_variants.h"
#include "platform/report/report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

// One printed line (a P_HIST4 row).
struct RegisterLine {
    QString empCode, empName, deptCode, catCode, cstCode;
    QString payDesc;
    std::optional<Money> val1, val2, val3, val5, val6, val7;
    Money kind;                    // COL_VAL4: 1.00 regular pay, 2.00 overtime, ...
    QString descr1, descr2;
    // Status fields on the regular-pay line only.
    bool statusLine = false;
    int hire = 0, active = 0, term = 0, hireTerm = 0, last = 0;
    QDate hiredDate, terminationDate;
    QString bankId, bankAcNo;
};

// The line kinds.
namespace line {
inline const Money RegularPay = Money::fromUnits(1);
inline const Money VariableComponent = Money::fromCents(110);
inline const Money Overtime = Money::fromUnits(2);
inline const Money Shift = Money::fromUnits(3);
inline const Money Allowance = Money::fromUnits(4);
inline const Money RestDay = Money::fromUnits(5);
inline const Money ExtraAllowance = Money::fromUnits(6);
inline const Money ExtraNplDays = Money::fromUnits(7);
inline const Money ExtraNplHours = Money::fromUnits(8);
inline const Money ExtraAbsence = Money::fromUnits(9);
inline const Money Gross = Money::fromUnits(11);
inline const Money EmployerCpf = Money::fromUnits(12);
inline const Money Fwl = Money::fromUnits(13);
inline const Money SdfMso = Money::fromUnits(14);
inline const Money CpfOrdinary = Money::fromUnits(15);
inline const Money CpfAdditional = Money::fromUnits(16);
inline const Money ActualAdditional = Money::fromUnits(17);
} // namespace line

class LandscapeRegister {
public:
    LandscapeRegister(db::Database& db, RegisterSelection selection, RegisterVariants variants, ui::Prompt& prompt,
                      ui::Progress& progress);

    // Builds the lines, the totals and the lists into the user's work rows
    // in one transaction. False when the user stopped the run: then no row
    // of this run is kept (the user's rows are as before the run).
    bool build();

    // The report over the work rows; payments: the company payment summary
    // of the month keys (nothing for the year-to-date keys).
    report::PreparedReport prepare(const PaymentTotals* payments) const;

    // Removes the user's lines (after printing).
    void clearLines();

    // Groups met while building the lines; a first group with an empty code
    // is not counted.
    int groupCount() const { return groupCount_; }
    const CompanyTotals& totals() const { return company_; }
    const QList<RegisterLine>& lines() const { return lines_; }
    const QList<GroupTotals>& groups() const { return groups_; }
    const TwoColumnList& companyList() const { return companyList_; }
    const TwoColumnList* groupList(const QString& code) const;
    // The outer break: the department (true) or the cost centre.
    bool outerByDepartment() const { return outerDept_; }

    // "PAYROLL DETAIL REPORT AS AT  MARCH 2020" and the other titles.
    QString title() const;

private:
    void buildLines(const QList<struct RegisterEmployee>& employees);
    void buildTotals(const QList<struct RegisterEmployee>& employees);
    void buildLists();
    void write();

    db::Database& db_;
    RegisterSelection s_;
    RegisterVariants v_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    bool outerDept_ = true;
    bool cancelled_ = false;
    int groupCount_ = 0;
    QList<RegisterLine> lines_;
    QList<GroupTotals> groups_;
    QHash<QString, int> groupIndex_;
    QHash<QString, TwoColumnList> groupLists_;
    QStringList groupListOrder_;
    TwoColumnList companyList_;
    CompanyTotals company_;
};

// The number texts of the registers: locale-free, by the report's format
// ("#,##0.00", "0.00;-0.00", "0"); empty for a null value; dates dd/MM/yyyy.
QString RegisterText(const db::Value& v, const QString& format);

} // namespace velto::reports
