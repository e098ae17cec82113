#pragma once
// The spreadsheet facade through which the program writes workbooks: cells
// addressed by "A1" references, values written by their type, formats
// applied to areas. One object holds one workbook at a time; the file format
// is chosen when the workbook is created ("xls": Excel 97, else .xlsx).

#include "platform/db/value.h"
#include "platform/sheet/workbook.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velto::ui {
class Prompt;
}

namespace velto::common {

class ExcelWriter {
public:
    explicit ExcelWriter(ui::Prompt& prompt) : prompt_(prompt) {}

    struct Border {
        int style = 0;    // 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double
        int colour = 0;   // palette index
    };

    void XlsCreateWorkbook(const QString& extension);
    void XlsFreeWorkbook();
    bool hasWorkbook() const { return book_.has_value(); }
    // The workbook being written (tests, callers that read cells back).
    const sheet::Workbook& workbook() const;
    sheet::Format format() const { return format_; }

    // mode 0 reads the file into the workbook, 1 writes the workbook to it;
    // any mode sets the file name.
    void XlsOpenOrSave(const QString& path, int mode);
    const QString& fileName() const { return fileName_; }
    int fileMode() const { return fileMode_; }

    void XlsEnsureSheets(const QStringList& names, bool rename);
    void XlsWriteCellOnSheet(int sheetIndex, const QString& ref, const db::Value& value);
    void XlsWriteCell(const QString& ref, const db::Value& value);
    // Writes the values from the start reference along a row (direction 0)
    // or down a column (1); "@SKIPn" moves n cells on without writing.
    // Returns the reference of the last cell written or skipped.
    QString XlsWriteRow(const QString& sheetName, const QString& startRef, const QList<db::Value>& values,
                        int direction);
    void XlsWriteFormula(const QString& sheetName, const QString& ref, const QString& formula);

    void XlsSetColumnWidth(const QString& sheetName, const QString& first, const QString& last, double width);
    void XlsAutoFit(const QString& sheetName, const QString& first, const QString& last, int mode);
    void XlsWrapText(const QString& sheetName, const QString& first, const QString& last, double width);
    void XlsSetFontStyle(const QString& sheetName, const QString& first, const QString& last, int styleCode);
    void XlsSetAlignment(const QString& sheetName, const QString& first, const QString& last, int alignment);
    void XlsSetNumberFormat(const QString& sheetName, const QString& first, const QString& last,
                            const QString& numberFormat);
    void XlsSetBorders(const QString& sheetName, const QString& first, const QString& last, bool insideLines,
                       Border left, Border top, Border right, Border bottom, int insideColour);
    void XlsSetBordersByCode(const QString& sheetName, const QString& first, const QString& last, const QString& code,
                             int leftColour, int topColour, int rightColour, int bottomColour, int insideColour,
                             bool insideLines);

    // An empty path warns "File path cannot blank" and writes nothing.
    void XlsSaveAs(const QString& path, bool freeWorkbook);

    int currentSheet() const { return current_; }

private:
    sheet::Workbook& book();
    sheet::Sheet& selectSheet(const QString& name);
    sheet::CellPos cell(const QString& ref) const;
    void selectArea(const QString& first, const QString& last);
    template <class F> void forEachCell(sheet::Sheet& s, F f);
    void writeValue(sheet::Sheet& s, sheet::CellPos pos, const db::Value& v);

    ui::Prompt& prompt_;
    std::optional<sheet::Workbook> book_;
    sheet::Format format_ = sheet::Format::Xlsx;
    QString fileName_;
    int fileMode_ = 0;
    int current_ = 0;
    sheet::CellPos firstCorner_;
    sheet::CellPos lastCorner_;
    sheet::CellPos currentCell_;
};

} // namespace velto::common
