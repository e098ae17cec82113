#pragma once
// The stored user-defined reports and the design model the Report Generator
// edits: a grid of report columns with three rows ("Column No#", "From #",
// "To #"), a heading, width and formula per column, and a parameter row
// per column (WKRPT). A design is saved into the report tables RTPHD and
// RTPDETL in one transaction and loaded back from them; the run reads the
// stored rows.
//
// Every routine takes the company database explicitly; nothing here reads
// a widget, so the form moves values between its grid and a ReportDesign
// and calls these services.

#include "platform/error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports::udr {

// ---- the stored report -------------------------------------------------

// One RTPHD row.
struct ReportHeader {
    QString code;
    QString title;
    QString type = QStringLiteral("T");   // "T" tabular, "F" financial
    int sortRep = 1;
    QString column1;                      // work-column name of the first sort column
    QString column2;
    int paperSize = 0;
    int fontSize = 0;
    bool financial() const { return type == QLatin1String("F"); }
};

// One RTPDETL row.
struct ReportColumn {
    QString rptCode;
    int id = 0;
    QString heading;
    int width = 0;
    QString sort;
    QString col;          // field-catalogue item number as text
    QString database1;
    QString field;
    QString field2;       // "field" + (saved position + 3)
    QString type1;
    QString code;
    int fromPeriod = 0;
    int toPeriod = 0;
    int width2 = 0;
    QString hideWage = QStringLiteral("F");
    QString condField1, condField2;
    QString operation;
    QString lvFrPeriod, lvToPeriod;
    QString status;
    QString fixAllw;
    QString para1;
    QString formula;

    int item() const { return col.trimmed().toInt(); }
};

std::optional<ReportHeader> LoadReportHeader(db::Database& db, const QString& code);
// Inserts or replaces the header row of its code.
void SaveReportHeader(db::Database& db, const ReportHeader& header);
// CODE, TITLE, TYPE of every stored report, by code.
QList<ReportHeader> ListReports(db::Database& db);
// The report's columns in ID order.
QList<ReportColumn> LoadReportColumns(db::Database& db, const QString& code);

// ---- the report-header dialog's name rules -----------------------------

// The characters a report name may not hold, in the order the message
// lists them.
QString RefusedNameCharacters();
// Checks a typed report name: a refused character raises InputError with
// the characters and " characters not accepted"; an empty name "Invalid
// Report Name "; a new report (insertMode) whose code exists "Custom
// Report existed !".
void CheckReportName(db::Database& db, const QString& name, bool insertMode);

// The menu whose read right a source table needs before a run ("MEMBER"
// needs "Education2"); empty when the table needs none.
QString ReadRightMenuOf(const QString& sourceTable);

// ---- the field catalogue -----------------------------------------------

// An RTABLE row.
struct CatalogueItem {
    int no = 0;
    int no2 = 0;
    QString heading;
    QString database1;
    QString field;
    QString code;
    int width = 0;
    QString type1;
    QString hideWage;
    QString formula;
};
// The first catalogue row of the item number.
std::optional<CatalogueItem> FindCatalogueItem(db::Database& db, int no);

// ---- the design --------------------------------------------------------

// One grid column of a design and its memory.
struct DesignColumn {
    int number = 0;       // "Column No#": item number, or pay-item list number
    int from = 0;         // "From #"
    int to = 0;           // "To #"
    QString heading;
    int width = 0;
    QString formula;
};

// A column's WKRPT row.
struct ColumnParameters {
    QString frCode, toCode;
    QString frPeriod, toPeriod;
    QString desc;
    double width = 0;
    QString operation;
    QString fixAllw;
    QString para1;
    QString formula;
};

// What the design services read of the logon.
struct DesignContext {
    QString userId;
    QString loginPeriod;            // "YYYYMM"
    bool customerLongNumbering = false;   // Variants::udrLongNumbering
};

enum class ParameterMode { FromReport, FromDesign };   // "M", "N"
enum class DesignRow { ColumnNo = 1, From = 2, To = 3 };

// One open Report Generator: the design key, its three design rows in
// Column1, its pay-item list in HEADER2 and its column parameters in WKRPT.
class ReportDesigner {
public:
    ReportDesigner(db::Database& db, DesignContext ctx);
    // Deletes the design rows and the pay-item list of the key (the
    // parameter rows stay, as they are reused by the next design of the key).
    ~ReportDesigner();
    ReportDesigner(const ReportDesigner&) = delete;
    ReportDesigner& operator=(const ReportDesigner&) = delete;

    const QString& designKey() const { return key_; }
    int columnLimit() const { return int(columns_.size()); }
    // Long numbering of the pay-item list: the customer's variant, the
    // CUSTOM setting RB/LONGVALUE "YES", or more than 700 allowance items.
    bool longNumbering() const { return longNumbering_; }

    // Grid column 1..limit.
    DesignColumn& column(int n);
    const DesignColumn& column(int n) const;
    // The report whose design is shown; empty: none.
    const QString& reportCode() const { return code_; }
    void setReportCode(const QString& code) { code_ = code; }
    // The sum of the loaded columns' widths, as the form shows it.
    int totalWidth() const { return totalWidth_; }

    // The pay-item list as (list number, item number, description), in
    // list order.
    struct PayItem {
        int no = 0;
        int trnno = 0;
        QString description;
    };
    QList<PayItem> payItems() const;
    // The item number a "Column No#" value stands for (a list number of
    // 300 to 699 turned into its item); 0 when a list number is unknown.
    int itemOf(int columnNumber) const;

    // All three rows' columns 0, headings and widths cleared, no report.
    void ResetDesign();
    // nullopt when the value may stay in the cell; else the message.
    std::optional<QString> ValidateColumnCell(DesignRow row, int value) const;
    // Makes or updates the column's WKRPT row. FromReport copies the
    // selection of the given stored column; FromDesign starts a new row
    // from the catalogue item and, when numberChanged, empties its ranges.
    void EnsureColumnParameters(int column, ParameterMode mode, const ReportColumn* stored = nullptr,
                                bool numberChanged = false);
    std::optional<ColumnParameters> parameters(int column) const;
    void setParameters(int column, const ColumnParameters& p);

    // Stores the design under the report code, in one transaction; nothing
    // when no report is shown. An error rolls back and is raised.
    void SaveReport();
    // Saves under another code (the header row of that code must exist);
    // the shown report code stays as it was.
    void SaveReportAs(const QString& newCode);
    // Loads a stored report into the design; raises InputError when the
    // code has no header row.
    void LoadReport(const QString& code);
    // "Are you sure to delete Custom Report ? " unless no report is shown;
    // the report's rows deleted and the design reset unless No.
    bool DeleteReport(ui::Prompt& prompt);

    // Writes the three design rows to Column1 (the grid's table).
    void storeDesignRows();

private:
    void buildPayItemList();
    void makeDesignRows();

    db::Database& db_;
    DesignContext ctx_;
    QString key_;
    QString code_;
    bool longNumbering_ = false;
    int totalWidth_ = 0;
    std::vector<DesignColumn> columns_;
    QList<PayItem> payItems_;
};

// "USER" + the smallest n from 1 for which Column1 has no rows.
QString NextDesignKey(db::Database& db);

} // namespace velto::reports::udr
