#pragma once
// The Report Generator's work beside the design model: the field picker's
// tabs and items, inserting and deleting a design column, the column
// layout rows the "Report Designer" edits (REPCOL), and what the "Field
// Setting" dialog offers for a column. Plain functions over the database
// and the open design; the forms only move values.

#include "reports/udr/definitions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::reports::udr {

// ---- the field picker ------------------------------------------------------

struct PickerTab {
    QString caption;
    QStringList sources;   // DATABASE1 values shown
};
// "Update" and one tab per HR module the user may read; "EMPBank" where the
// customer keeps the employees' bank accounts in the reports.
QList<PickerTab> PickerTabs(db::Database& db, const QString& userId, const QString& maintenanceUserId,
                            bool employeeBankTab = false);
// The catalogue items of a tab by NO, without payroll ("P_...") and
// allowance ("ALLW") items.
QList<CatalogueItem> PickerItems(db::Database& db, const PickerTab& tab);

// The catalogue item 9900 is headed by the logon's customer id.
void SetCustomerItemHeading(db::Database& db, const QString& customerId);
// The pay-group periods ("YYYYMM", PGRP_TRX) a financial column's "From #"
// or "To #" is chosen from, in order, each once.
QStringList PayGroupPeriods(db::Database& db);
// The row of `rows` a typed character moves to: the first whose text
// begins with it (case ignored), else the first whose text sorts after it,
// else the last; -1 for an empty list.
int RowForTypedCharacter(const QStringList& rows, QChar typed);

// ---- design columns ---------------------------------------------------------

// F3: a blank column before `column`; the later columns, their parameter
// rows and the operand numbers of their "From #"/"To #" move up by one.
void InsertDesignColumn(db::Database& db, ReportDesigner& design, int column);
// F4: the column and its parameter row go; the later ones move down by one.
void DeleteDesignColumn(db::Database& db, ReportDesigner& design, int column);
// The sum of the columns' widths.
int DesignWidth(const ReportDesigner& design);
// The heading, width and formula memory a column takes from the item its
// "Column No#" value stands for (through the pay-item list for 300..699).
void TakeItemMemory(db::Database& db, ReportDesigner& design, int column);

// ---- the "Report Designer" layout rows ---------------------------------------

struct LayoutRow {
    int no = 0;
    int column = 0;
    int fromCol = 0;
    int toCol = 0;
    QString description;
    int width = 0;
    QString formula;
};
// Empties the user's rows.
void ClearLayoutRows(db::Database& db, const QString& userId);
// One row per design column, up to the column limit.
void FillLayoutRows(db::Database& db, const QString& userId, const ReportDesigner& design);
QList<LayoutRow> LoadLayoutRows(db::Database& db, const QString& userId);
// Writes the edited headings, widths and formulas back.
void SaveLayoutRows(db::Database& db, const QString& userId, const QList<LayoutRow>& rows);
// The design takes the rows back: numbers, operands, memory, and the
// formula of each column's parameter row where it has one.
void ApplyLayoutRows(ReportDesigner& design, const QList<LayoutRow>& rows);

// ---- the "Field Setting" dialog ---------------------------------------------

struct CodeChoice {
    QString code;
    QString desc;
};

struct FieldSettingView {
    std::optional<CatalogueItem> item;
    bool parameterPage = false;     // the "Parameter" page shows
    bool fieldParameter = false;    // "Field Parameter" shows (allowances)
    bool leavePeriod = false;       // the "Leave Period" group shows
    bool codesEnabled = false;
    bool datesEnabled = false;
    QList<CodeChoice> codes;        // the choices of the code boxes
    QDate fromDate, toDate;         // a date field's bounds
    ColumnParameters parameters;
};

// What the dialog shows for a design column; makes the column's parameter
// row when it has none, and gives a leave-entitlement column without months
// the login month as both.
FieldSettingView OpenFieldSetting(db::Database& db, ReportDesigner& design, int column, const QString& loginPeriod);
// Stores the dialog's values. A date field keeps its bounds as ISO dates
// (a short-date text would read differently on another workstation). A
// financial report refuses an allowance valued by "Rate" with "Invalid
// Field selected!" and keeps nothing.
void CloseFieldSetting(ReportDesigner& design, int column, const FieldSettingView& view, const ColumnParameters& edited,
                       QDate fromDate, QDate toDate, bool financial);

} // namespace velto::reports::udr
