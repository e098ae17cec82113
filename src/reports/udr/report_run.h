#pragma once
// One run of a user-defined report: the stored definition checked (every
// table and column name against the catalogue, the sort columns against the
// report's own work columns), a temporary work table made on the run's
// connection, the user's employees selected through one query over
// EMPLOYEE and EMPSERV (with EMPLOYMT and EMPMISC when columns need them),
// each employee's row filled column by column, and the outputs written:
// the text (kept as <code>.DAT with "File"), the comma-separated file
// <code>.CSV ("Export ") and the workbook ("Excel").
//
// The print dialog fills a UdrRunOptions and calls RunUserDefinedReport;
// the mail merge sets mailMerge and takes the work table from the result.

#include "reports/report_params.h"
#include "reports/udr/definitions.h"
#include "reports/udr/run_options.h"
#include "reports/udr/work_table.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports::udr {

// The HR detail columns of a report (training, loans, leave entitlement
// ...) are filled into the work table by the HR data preparation, which the
// run calls after making the table and before its own fill. It lives with
// the HR reports; a run without one fills the payroll and employee columns
// only.
class HrDataPreparer {
public:
    // What the run's inclusion of an employee reads of him.
    struct EmployeeFacts {
        QString empNo;
        QDate hired;
        QDate lastPayment;
        QString payGroup;
        QString semiMonthly;            // IS_SEMI_MTH
    };
    struct Request {
        QString reportCode;
        QString loginPeriod;
        int sortKey = 1;
        QString workTable;              // "#TEMP_..." on the same connection
        const UdrRunOptions* options = nullptr;
        const ReportSession* session = nullptr;
        // The run's own test of whether an employee belongs in it (the one
        // it applies to its employee query); the one-record-per-employee
        // mode keeps only such employees. Empty: every employee.
        std::function<bool(const EmployeeFacts&)> includeEmployee;
    };
    virtual ~HrDataPreparer() = default;
    // True when it wrote rows into the work table.
    virtual bool PrepareData(db::Database& db, const Request& request) = 0;
};

struct UdrRunResult {
    // False when the report has no column (nothing was run).
    bool ran = false;
    int employees = 0;                 // work rows filled by the run
    QStringList text;                  // the text pass, line by line
    QString datPath, csvPath, xlsxPath, dbfPath;
    // Mail merge: the filled work table, dropped when the result goes.
    std::shared_ptr<WorkTable> workTable;
};

// Checks a definition before anything runs: a table or column name that
// the catalogue does not know, a work-column name other than "fieldN" or a
// sort column that is not one of the report's work columns raises
// InputError naming the column.
void CheckReportDefinition(const ReportHeader& header, const QList<ReportColumn>& columns);

// The read right of every source table of the report (the dialog's check
// before "&Go"); a refusal raises the access error naming table and menu.
void CheckReportReadRights(db::Database& db, const QList<ReportColumn>& columns, const QString& userId,
                           const QString& maintenanceUserId);

// "5.00 years 3.00 months" (or "3.00 Months" under a year) of service from
// hired to terminated (today when not terminated), counted inclusively.
QString ServiceYearsMonthsText(QDate hired, QDate terminated, QDate today);

// "TEP" for "E7", "LTVP+" for "L+", ...; any other value unchanged.
QString WorkPassTypeLabel(const QString& type);

// A dependant's age as a report shows it: "5 Years 3 Months " from the
// birth date to today, "3 Months" under a year, empty without a birth date.
QString DependantAgeText(QDate birth, QDate today);

// Writes every FAMILY row's DEP_AGE as of today (one statement, bound per
// row, in one transaction); a report showing the age runs it first.
void RewriteDependantAges(db::Database& db, QDate today);

// The day-rate and no-pay-rate formula codes' descriptions (LIST rows of
// type "REP"), by code; empty when the company has no such list.
QHash<QString, QString> RateFormulaDescriptions(db::Database& db);

UdrRunResult RunUserDefinedReport(db::Database& db, const ReportSession& session, const UdrRunOptions& options,
                                  ui::Prompt& prompt, ui::Progress& progress, HrDataPreparer* hr = nullptr);

} // namespace velto::reports::udr
