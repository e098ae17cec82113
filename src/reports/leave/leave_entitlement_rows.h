#pragma once
// What the entitlement reports share: the employee-by-leave-code rows of
// their statements, the record tests, the monthly ledger of one employee
// and the code descriptions. Used by the entitlement report files only.

#include "common/sql/sql_filter.h"
#include "platform/money.h"
#include "platform/report/report.h"
#include "reports/leave/leave_entitlement_report.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace velto::db {
class Database;
class Query;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports::entitlement {

// One row of an entitlement statement: an employee and a leave code.
struct Record {
    QString empNo, empName, payGroup, departmentCode, sectionCode, leaveCode, leaveScheme, oldLeaveScheme, finPeriod;
    double lengthOfService = 0;
    QDate changeDate, lastPaymentDate, hiredDate, terminationDate;
    Money full, bf, avail, forfeit;
    // The work-table variant's own figures.
    Money allocated, current, aEntitle, taken, balance;

    QDate serviceStart() const;
};

// The statement over EMPLOYEE, EMPSERV and EMPENT with the employee
// filter block; the company from the employee row when asked (the
// taken-detail run), with the leave-code condition when asked (the YTD
// and taken-detail runs) and any further condition before the order.
common::SqlFilter EntitlementStatement(const ReportCriteria& c, const LeaveReportContext& ctx, EntitlementLayout layout,
                                       bool codeCondition, const common::SqlFilter& more = {});
QList<Record> ReadRecords(db::Database& db, const common::SqlFilter& statement, bool workTable);

// The record filter's employee and leave-code tests: a leaver of an
// earlier year never, a leaver up to the login month only with terminated
// staff included; annual and sick leave only, or the code range.
bool PassesEmployeeAndCode(const Record& r, const ReportCriteria& c, const LeaveReportContext& ctx);

// A record of the statement that passed the employee and leave-code
// tests and carries its leave year's label, with that year.
struct MatchedRecord {
    Record record;
    RecordLeaveYear year;
};
// The statement's records matched with their years: by the set-up of the
// login period (the entitlement report) or of each employee's scheme (the
// by-scheme reports; each scheme's set-up is looked up once, so a scheme
// without its own set-up is told once).
QList<MatchedRecord> MatchRecords(db::Database& db, const common::SqlFilter& statement, const ReportCriteria& c,
                                  const LeaveReportContext& ctx, ui::Prompt& prompt, bool byScheme);

// The monthly ledger rows of the matched records' years, one employee at
// a time: read by employee for a few employees, in one read for many.
struct LedgerRow {
    QString finPeriod, leaveCode, year, month, desc;
    Money entitleDay, total, bf, entitle, take, balance;
};
class Ledger {
public:
    Ledger(db::Database& db, const QList<MatchedRecord>& records);
    ~Ledger();
    // Makes the employee's rows the current ones.
    void load(const QString& empNo);
    const LedgerRow* find(const QString& fin, const QString& code, const QString& year, const QString& month) const;
    // The current employee's rows of one leave year and code, in YEAR and
    // MONTH order.
    QList<LedgerRow> rowsOf(const QString& fin, const QString& code) const;

private:
    db::Database& db_;
    QString empNo_;
    bool loaded_ = false;
    bool bulk_ = false;
    QHash<QString, QList<LedgerRow>> byEmployee_;
    QList<LedgerRow> rows_;   // the current employee's, key order
    std::unique_ptr<db::Query> query_;
};

// CODE descriptions of the leave, department and section codes.
class Descriptions {
public:
    explicit Descriptions(db::Database& db);
    // The description, or the code itself when it has none.
    QString of(const QString& category, const QString& code) const;

private:
    QHash<QString, QString> d_;
};

// "Effective Date : " and the change date when set, else "Hired Date : "
// and the hire date.
QString HiredOrEffectiveText(QDate changeDate, QDate hiredDate);

// The header lines every entitlement report prints: company, title (none
// when empty), the leave-code range, sort, query and user texts, page and
// print date and time.
void AddEntitlementHeader(report::Report& r, const LeaveReportContext& ctx, const ReportCriteria& c,
                          const QString& title, const QString& sortCaption, double width,
                          const QString& queryCaption = QStringLiteral("Query : "));

// The budget flag ("A", "C" or empty) of every leave code.
QHash<QString, QString> budgetFlags(db::Database& db);

// The report's page and preview ("Leave Entitlement Report", 85 %).
report::Report baseReport(const QString& name);
double usableWidth(const report::Report& r);
// "MM/YYYY" of the login period.
QString asAt(const LeaveReportContext& ctx);

// A column: its heading in the page header, its field on the detail
// line, and whether the totals sum it.
struct Column {
    const char* field;
    const char* heading;
    double x, w;
    bool summed;
};
void addColumns(report::Report& r, const QList<Column>& cols, double top);
void addTotals(report::Band& band, const QList<Column>& cols, const QString& caption, const QString& prefix);

// The employee's two lines: number, name, hired or effective date, and
// the department (or section) text.
void addEmployeeLines(report::Band& b, bool bySection);

// The department (or section) group, with its subtotals, and the
// employee group, with the employee's lines in its header when asked; the
// chosen sort decides which starts a new page; the grand total.
void addGroups(report::Report& r, const ReportCriteria& c, const EntitlementSort& sort, bool employeeHeader,
               const QList<Column>& cols);

} // namespace velto::reports::entitlement
