#pragma once
// What the payroll registers select and how they print it, as one value:
// the period range and cycles of the pay records, the employee and group
// ranges, the logon's employee conditions (bound parameters only) and the
// options of the report dialog. Both registers (portrait and landscape)
// and the payment-method summary take it; RegisterSelectionFrom() builds it
// from the dialog's report parameters.
//
// Also the rules the registers share: the employee's standing in the pay
// group's period (hired, terminated, last payment), the payment-mode text
// and the fixed-point totals.

#include "common/sql/sql_filter.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::common {
class PayGroupPeriods;
}

namespace velto::reports {

struct ReportParams;
struct ReportSession;

struct RegisterSelection {
    QString reportKey;              // the refined key ("Pay-Detail", "MTH-Cost-Summary", ...)
    QString userId;
    QString companyName;
    QString loginPeriod;            // "YYYYMM": the main window's period (titles, pay-group dates, payments)
    QString periodFrom, periodTo;   // "YYYYMM"
    QStringList cycleCodes;         // the dialog's four codes; a first "F" takes every cycle
    // The cycle choice itself, for the payment summary's cycle rule.
    int cycleIndex = 1;
    QString cycleItem;              // the chosen item's text ("Week1", "1st Claim", ...)
    bool includeSpecial = false, includeBonus = false;
    QString cycleCaption;           // "Month : End Month"
    QString subtitle;               // the "QUERY :" line's text
    QString empFrom, empTo;
    QString deptFrom, deptTo, costFrom, costTo;
    bool byDepartment = true;       // groups by department; else by cost centre
    // The logon's access restriction, query profile, company selection and
    // hide-wage conditions over EMPLOYEE and EMPSERV, each beginning " and".
    common::SqlFilter employeeConditions;

    int printBy = 0;                // 0 Details, 1 Summary, 2 Summary(+Category), 3 Details(+Section), 4 Summary(+Section)
    int format = 0;                 // 0 one line, 1 two lines, 2 landscape
    bool includeZero = true;        // "Includes Zero payment?"
    bool sortByName = true;         // "Sorted by Employee Name ?"
    bool excludeCategory = false;   // "Exclude Category Details ?"
    bool byDeptCostCentre = false;  // "Print by Dept+Cost Centre?"
    bool showWorkingDays = false;   // "Show Working Days"
    bool allowanceList = true;      // "Include Allowance/Deduction List ?"
    bool newPagePerGroup = true;    // "New Page After each Group ?"
    bool newPageCompanyTotal = true;   // "New Page for Company Total ?"
    bool newPagePerCostCentre = false; // "New Page After each Cost Centre ?"
    bool printFooter = true;        // "Print Messages Footer ?"
    bool sectionList = false;       // "Section/Category  Allow/Ded List?"
    bool bankPerGroup = false;      // "Print Bank Details for each Dept/Ctr ?" shown and ticked

    bool allCycles() const { return cycleCodes.value(0) == QLatin1String("F"); }
    // The four month keys of the pay records, which show the payment
    // summary and the month counters.
    bool monthKey() const;
    // The year-to-date keys of the pay records.
    bool ytdKey() const;
    // The cost breakdown keys ("MTH-DeptBrk-Detail", "YTD-CostBrk-Summary",
    // ...): their rows are the user's breakdown rows, already cut to the
    // dialog's periods, runs and employees when the breakdown was built.
    bool breakdownKey() const;
    // A cost-centre breakdown printed by department and cost centre was
    // built with the department as its outer code.
    bool breakdownByDepartmentRange() const { return byDepartment || byDeptCostCentre; }
    // The register breaks its groups on departments: the department keys,
    // and the landscape register of every key with "Print by Dept+Cost
    // Centre?" ticked. Its group range and the payment rows follow the break,
    // so that each group's payment block is that group's.
    bool groupsByDepartment() const { return byDepartment || (format == 2 && byDeptCostCentre); }
    QString groupFrom() const { return byDepartment ? deptFrom : costFrom; }
    QString groupTo() const { return byDepartment ? deptTo : costTo; }
};

// The register's selection of a run of the report dialog.
RegisterSelection RegisterSelectionFrom(const ReportParams& params, const ReportSession& session);

// " AND <alias>.PERIOD >= .. AND <= .. [AND <alias>.CYCLE IN (4 codes)]
// AND EMPLOYEE.EMP_NO between the range AND <group column> within the group
// range" and the logon's conditions, all values bound. groupColumn is
// EMPSERV.DEPARTMENT or EMPSERV.COST_CENTRE.
common::SqlFilter PayRecordConditions(const RegisterSelection& s, const QString& alias, const QString& groupColumn,
                                      bool periodRange = true);
inline QString GroupColumn(const RegisterSelection& s)
{
    return s.byDepartment ? QStringLiteral("EMPSERV.DEPARTMENT") : QStringLiteral("EMPSERV.COST_CENTRE");
}

// The employee's standing in the pay group's period, first rule that holds.
enum class PeriodStatus { HiredTerminated, LastPayment, Terminated, TerminatedByLastPayment, Hired, Active };

struct PeriodDates {
    QDate start, end;
    bool valid() const { return start.isValid() && end.isValid(); }
    bool within(const QDate& d) const { return d.isValid() && valid() && d >= start && d <= end; }
};

// An employee whose pay group has no period row is active: no period, no
// counter and no marker.
PeriodStatus EmployeePeriodStatus(const PeriodDates& period, const QDate& hired, const QDate& terminated,
                                  const QDate& lastPayment);

// The pay-group periods of the login period, read once.
class PayGroupDates {
public:
    PayGroupDates(db::Database& db, const QString& period);
    PeriodDates of(const QString& payGroup) const { return dates_.value(payGroup); }

private:
    QHash<QString, PeriodDates> dates_;
};

// " PYM : CHEQUE", " PYM : CASH", " PYM : HOLD" or " PYM : " + bank + "-" + account.
QString PaymentModeText(const QString& bankId, const QString& bankAcNo);

// "dd/MM/yyyy".
QString DateText(const QDate& d);

// The allowance codes of the report year: description, fund class, absence mark.
struct AllowanceCode {
    QString desc, isFund;
    bool absence = false;
    bool isGrossDeduction = false;
};
class AllowanceCodes {
public:
    AllowanceCodes(db::Database& db, const QString& year);
    const AllowanceCode* find(const QString& code) const;
    bool isAbsence(const QString& code) const;
    // The description, or the code itself when the year has no row.
    QString descOr(const QString& code) const;

private:
    QHash<QString, AllowanceCode> codes_;
};

// Descriptions of a CODE category.
class CodeDescriptions {
public:
    CodeDescriptions(db::Database& db);
    // nullptr when the category has no such code.
    const QString* find(const QString& category, const QString& code) const;

private:
    QHash<QString, QString> desc_;   // category + '\x1f' + code
};

// The month name in capitals and the year of a period, after a blank: " MARCH 2020".
QString PeriodTitleSuffix(const QString& period);

} // namespace velto::reports
