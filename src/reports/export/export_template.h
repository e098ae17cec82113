#pragma once
// Writing report data to a spreadsheet by a template of the company
// database: its parameter rows (EXPORT_PARAMETERS: the report query's
// pieces, query parameters, title cells, the default file name, the
// template workbook and the sort orders offered) and its column rows
// (EXPORT: one per sheet column with heading, source field, value type and
// format).
//
// The stored query is SQL kept in the company's tables. It runs only for a
// user with the export-setup right, only as one plain SELECT, in a
// read-only transaction in which the tables of employees' rows hold only
// the rows of the employees the user may see. The template workbook is a
// plain file name inside the program's template folder.

#include "common/sql/sql_filter.h"
#include "platform/db/value.h"
#include "platform/money.h"
#include "platform/sheet/workbook.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace velto::db {
class Database;
class Query;
}
namespace velto::ui {
class Progress;
}

namespace velto::reports {

// Declares EXPORT_PARAMETERS and EXPORT in the catalogue.
void registerExportTables();

// One row of EXPORT_PARAMETERS.
struct ExportParameter {
    QString id;          // ID: "PARAM", "HEADER", ...
    QString parameter;   // PARAMETER
    QString value;       // PARAMETER_VALUE
    int seqNo = 0;
    QString desc;        // DESC
    QString dbType;      // DBTYPE; "" when the column is missing
    bool hasDbType = false;
};

// One row of EXPORT (a column of the sheet).
struct ExportColumn {
    int no = 0;
    QString column;      // sheet column letters
    QString description; // heading
    QString fieldName;   // report field, or "SQL2", "FUNCTION", "AGE", "SQL"
    QString type;        // "C", "D", "T", "N", "I" or other
    QString format;
    QString formula;
    QString function;
    QString category;
};

// A template's parameter rows by TABLEID in SEQNO order.
QList<ExportParameter> LoadExportParameters(db::Database& db, const QString& templateId);
// The column rows of a section (the template id) in NO order.
QList<ExportColumn> LoadExportColumns(db::Database& db, const QString& section);

// A parameter's value from its token, as of `today`: a date (d set) or a
// text. None of the tokens: an empty text (a null date for "D").
struct ExportParamValue {
    bool isDate = false;
    QDate date;
    QString text;
};
ExportParamValue ExportParameterToken(const QString& name, const QString& token, QDate today, const QString& loginPeriod,
                                      const QString& userId);

// The twelve month captions from the first period ("202404": "Apr" .. "Mar").
std::array<QString, 12> ExportMonthCaptions(const QString& firstPeriod);
// A heading with "Jan" .. "Dec" replaced by the captions in that order.
QString ExportHeading(const QString& description, const std::array<QString, 12>& captions);

// Refuses (InputError) text that is not one plain SELECT statement, read as
// both engines read it (every kind of quoted text and name): a second
// statement, comments, a word that writes or locks, a call of a function
// other than the aggregates and value functions a report uses, a name of
// the database's own tables, or a table named by its schema (schemas: the
// connection's schema names beyond the engines' usual ones, upper case).
void CheckSingleSelect(const QString& sql, const QSet<QString>& schemas = {});

// A template workbook's name from the company's tables: a plain file name
// of the template folder (no folder, no "..").
bool IsTemplateFileName(const QString& name);

// The age in years of a birth date at `today`, by months, to two decimals.
Money ExportAge(QDate dob, QDate today);

// What an export works with besides the database.
struct ExportContext {
    QString userId;
    QString companyHeading;
    QString loginPeriod;
    QString firstPeriod, lastPeriod;
    QString sortOrder;                        // the ORDER BY line chosen; empty: none
    common::SqlFilter companySelectionFilter; // the "SYSTEM_QUERY" filter's first part
    common::SqlFilter employeeQueryFilter;    // ... and its second
    // The employees the user may see: conditions over EMPLOYEE and EMPSERV
    // (query profile, selection, hide-wage) applied around the stored query.
    common::SqlFilter visibleEmployees;
    bool storedSqlAllowed = false;            // the export-setup right
    QString templateFolder;                   // the program's "RPT" folder
    QDate today;                              // invalid: the current date
    // The user's own log of failed statements (may be empty).
    std::function<void(const QString& message, const QString& sql)> logFailedSql;
};

// The rows of a report query, read once.
struct ExportRows {
    QStringList fields;                       // upper case
    QList<QList<db::Value>> rows;
    int indexOf(const QString& field) const { return int(fields.indexOf(field.toUpper())); }
};

class StoredSqlScope;

class ReportExporter {
public:
    ReportExporter(db::Database& db, ExportContext ctx, ui::Progress& progress);
    ~ReportExporter();
    ReportExporter(const ReportExporter&) = delete;
    ReportExporter& operator=(const ReportExporter&) = delete;

    // The full export: the query from the template, the cells, the file.
    // Throws with the message to show; the file is then not complete.
    void Export(const QString& templateWorkbook, const QString& templateId, const QString& outputFile);
    // The section export over rows the caller has read: title cells and
    // rows from row 7, no headings and no grand total.
    void ExportSectionToExcel(const QString& section, const QString& templateId, const ExportRows& rows,
                              const QString& outputFile);

    // The report query's text and parameters, checked, as it will run.
    common::SqlFilter BuildQuery(const QString& templateId);
    // Runs the built query where it reads only the rows of employees the
    // user may see, in a read-only transaction.
    ExportRows ReadRows(const common::SqlFilter& query);

    // Rows of the last export written, the data area and the headings.
    int dataStartRow() const { return dataStart_; }
    int lastDataRow() const { return lastDataRow_; }

private:
    void WriteHeaderCells(sheet::Sheet& sheet);
    void WriteColumnHeaders(const std::function<void(sheet::CellPos, const sheet::CellValue&, const sheet::CellFormat*)>& put);
    void WriteRows(const ExportRows& rows,
                   const std::function<void(sheet::CellPos, const sheet::CellValue&, const sheet::CellFormat*)>& put);
    void WriteGrandTotal(sheet::Sheet& sheet, bool formulas);
    void loadCodes();
    QString codeDescription(const ExportColumn& c, const QString& value) const;
    QString lookupSql(const ExportColumn& c, const QString& empNo);
    double formulaValue(const QString& sql, const QString& empNo);
    void checkStoredSql(const QString& sql);
    // The read-only place of the stored SQL; true when this call opened it.
    bool openScope();
    void closeScope();
    struct ScopeCloser {
        ScopeCloser(ReportExporter& e, bool opened) : e(e), opened(opened) {}
        ~ScopeCloser()
        {
            if (opened)
                e.closeScope();
        }
        ReportExporter& e;
        bool opened;
    };
    const QSet<QString>& schemas();
    void autoFit(sheet::Sheet& sheet, int col, int textWidth);
    QDate today() const;

    db::Database& db_;
    ExportContext ctx_;
    ui::Progress& progress_;
    QList<ExportParameter> params_;
    QList<ExportColumn> columns_;
    QHash<QString, QString> codes_;           // CATEGORY \x1f CODE -> DESC
    int currentRow_ = 0;                      // 1-based, as the sheet shows it
    int dataStart_ = 0;
    int lastDataRow_ = 0;
    QString firstHeadingCell_, lastColumn_;
    QHash<QString, double> columnTotals_;      // column letters -> sum of its numbers
    std::unique_ptr<StoredSqlScope> scope_;
    QSet<QString> schemas_;
    bool schemasRead_ = false;
};

} // namespace velto::reports
