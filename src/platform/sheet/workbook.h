#pragma once
// An in-memory workbook: sheets of cells with values and formats. The
// writers (xlsx, xls) and readers fill or read this model, so a caller
// builds a workbook once and chooses the file format at save time.

#include "platform/error.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace velto::sheet {

// Raised for unreadable or unwritable workbooks and bad cell references.
class SheetError : public velto::Error {
public:
    using Error::Error;
};

// Zero-based cell position.
struct CellPos {
    int row = 0;
    int col = 0;
    auto operator<=>(const CellPos&) const = default;
};

// "A1" style reference <-> position. Columns "A".."XFD", rows from 1.
QString columnLetters(int col);             // 0 -> "A", 26 -> "AA"
int columnIndex(const QString& letters);    // "A" -> 0; -1 when not letters
QString cellReference(CellPos pos);         // {0,0} -> "A1"
std::optional<CellPos> parseReference(const QString& ref);

// Spreadsheet serial day numbers (day 0 = 30 December 1899).
double toSerial(const QDateTime& dt);
double toSerial(QDate d);
QDateTime fromSerial(double serial);

struct CellValue {
    enum class Type { Empty, Number, Text, Date, Bool, Formula };
    Type type = Type::Empty;
    double number = 0;
    QString text;        // text, or formula without "="
    QDateTime dateTime;  // Date cells; a date-only value has time 00:00
    bool boolean = false;

    static CellValue empty() { return {}; }
    static CellValue num(double v) { CellValue c; c.type = Type::Number; c.number = v; return c; }
    static CellValue num(Money m) { return num(double(m.raw()) / double(Money::Scale)); }
    static CellValue str(const QString& s) { CellValue c; c.type = Type::Text; c.text = s; return c; }
    static CellValue date(QDate d) { CellValue c; c.type = Type::Date; c.dateTime = QDateTime(d, QTime(0, 0)); return c; }
    static CellValue date(const QDateTime& d) { CellValue c; c.type = Type::Date; c.dateTime = d; return c; }
    static CellValue boolean_(bool b) { CellValue c; c.type = Type::Bool; c.boolean = b; return c; }
    static CellValue formula(const QString& f) { CellValue c; c.type = Type::Formula; c.text = f; return c; }
    // A formula with the value a reader shows before it calculates again.
    static CellValue formula(const QString& f, double value)
    {
        CellValue c = formula(f);
        c.number = value;
        return c;
    }

    bool isEmpty() const { return type == Type::Empty; }
    // The value as a reader would show it: numbers without trailing zeros,
    // dates as "YYYY-MM-DD" (with " HH:MM:SS" when a time is set).
    QString toText() const;
    bool operator==(const CellValue& o) const;
};

// Line styles as the spreadsheet formats code them.
enum class BorderStyle { None = 0, Thin = 1, Medium = 2, Dashed = 3, Dotted = 4, Thick = 5, Double = 6 };

struct CellFormat {
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    int underline = 0;        // 0 none, 1 single, 2 double
    int script = 0;           // 0 none, 1 superscript, 2 subscript
    int hAlign = 0;           // 0 general, 1 left, 2 centre, 3 right, 4 fill, 5 justify, 6 centre across
    bool wrap = false;
    QString numFormat;        // empty: general
    // left, top, right, bottom
    BorderStyle border[4] = {BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None};
    int borderColour[4] = {0, 0, 0, 0};   // palette index; 0 automatic
    int fillColour = 0;       // palette index of a solid fill; 0 none
    int fontColour = 0;       // palette index; 0 automatic

    bool isDefault() const { return *this == CellFormat(); }
    bool operator==(const CellFormat& o) const;
};

struct Cell {
    CellValue value;
    CellFormat format;
};

class Sheet {
public:
    explicit Sheet(QString name = QString()) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    void set(CellPos p, const CellValue& v) { cells_[p].value = v; }
    void set(int row, int col, const CellValue& v) { set(CellPos{row, col}, v); }
    CellValue value(CellPos p) const;
    CellValue value(int row, int col) const { return value(CellPos{row, col}); }
    CellValue value(const QString& ref) const;
    CellFormat& format(CellPos p) { return cells_[p].format; }
    const QMap<CellPos, Cell>& cells() const { return cells_; }
    bool contains(CellPos p) const { return cells_.contains(p); }

    // Width in character units of the default font.
    void setColumnWidth(int col, double width) { colWidths_[col] = width; }
    double columnWidth(int col) const { return colWidths_.value(col, -1); }
    const QMap<int, double>& columnWidths() const { return colWidths_; }
    void setRowHeight(int row, double points) { rowHeights_[row] = points; }
    void clearRowHeight(int row) { rowHeights_.remove(row); }
    const QMap<int, double>& rowHeights() const { return rowHeights_; }

    // Last used row and column (-1 when empty).
    int lastRow() const;
    int lastCol() const;

private:
    QString name_;
    QMap<CellPos, Cell> cells_;
    QMap<int, double> colWidths_;
    QMap<int, double> rowHeights_;
};

class Workbook {
public:
    Workbook() = default;
    QList<Sheet>& sheets() { return sheets_; }
    const QList<Sheet>& sheets() const { return sheets_; }
    Sheet& addSheet(const QString& name);
    // nullptr when no sheet has the name (compared trimmed, case-insensitive).
    Sheet* sheet(const QString& name);
    const Sheet* sheet(const QString& name) const;
    int indexOf(const QString& name) const;

private:
    QList<Sheet> sheets_;
};

// File formats. Excel 97 (BIFF8, .xls) or Office Open XML (.xlsx).
enum class Format { Xls, Xlsx };

void writeXlsx(const Workbook& wb, const QString& path);
void writeXls(const Workbook& wb, const QString& path);
void write(const Workbook& wb, const QString& path, Format f);

Workbook readXlsx(const QString& path);
Workbook readXls(const QString& path);
// By the file's first bytes: a zip is xlsx, an OLE2 container is xls.
Workbook read(const QString& path);

} // namespace velto::sheet
