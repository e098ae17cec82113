#include "common/files/excel_writer.h"
#include "common/values/text_routines.h"
#include "platform/ui/prompt.h"

namespace velto::common {

using sheet::CellPos;
using sheet::CellValue;

void ExcelWriter::XlsCreateWorkbook(const QString& extension)
{
    format_ = extension.trimmed().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 ? sheet::Format::Xls
                                                                                            : sheet::Format::Xlsx;
    book_.emplace();
    book_->addSheet(QStringLiteral("Sheet1"));
    current_ = 0;
    currentCell_ = {};
}

void ExcelWriter::XlsFreeWorkbook()
{
    book_.reset();
    current_ = 0;
}

sheet::Workbook& ExcelWriter::book()
{
    if (!book_)
        throw sheet::SheetError(QStringLiteral("No workbook has been created"));
    return *book_;
}

const sheet::Workbook& ExcelWriter::workbook() const
{
    if (!book_)
        throw sheet::SheetError(QStringLiteral("No workbook has been created"));
    return *book_;
}

CellPos ExcelWriter::cell(const QString& refIn) const
{
    // Column letters read as the text routines read them, digits as the row;
    // references count from 1, cells from 0.
    const QString ref = refIn.trimmed().toUpper();
    int i = 0;
    while (i < ref.size() && ref[i] >= QLatin1Char('A') && ref[i] <= QLatin1Char('Z'))
        ++i;
    bool ok = false;
    const int row = ref.mid(i).toInt(&ok);
    const int col = ColumnNumber(ref.left(i));
    // A reference without a valid row (or column) would address a cell
    // before the first; refuse it rather than write somewhere unexpected.
    if (!ok || row < 1 || col < 1)
        throw sheet::SheetError(QStringLiteral("Invalid cell reference: %1").arg(refIn));
    return {row - 1, col - 1};
}

sheet::Sheet& ExcelWriter::selectSheet(const QString& name)
{
    const int i = book().indexOf(name);
    if (i < 0)
        throw sheet::SheetError(QStringLiteral("Sheet not found: %1").arg(name));
    current_ = i;
    return book().sheets()[i];
}

void ExcelWriter::selectArea(const QString& first, const QString& last)
{
    firstCorner_ = cell(first);
    lastCorner_ = cell(last);
}

template <class F> void ExcelWriter::forEachCell(sheet::Sheet& s, F f)
{
    const int r0 = std::min(firstCorner_.row, lastCorner_.row), r1 = std::max(firstCorner_.row, lastCorner_.row);
    const int c0 = std::min(firstCorner_.col, lastCorner_.col), c1 = std::max(firstCorner_.col, lastCorner_.col);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            f(s.format({r, c}), r, c, r0, r1, c0, c1);
}

void ExcelWriter::XlsOpenOrSave(const QString& path, int mode)
{
    fileName_ = path;
    fileMode_ = mode;
    if (mode == 0) {
        book_ = sheet::read(path);
        if (book_->sheets().isEmpty())
            book_->addSheet(QStringLiteral("Sheet1"));
        current_ = 0;
    } else if (mode == 1) {
        sheet::write(book(), path, format_);
    }
}

void ExcelWriter::XlsEnsureSheets(const QStringList& names, bool rename)
{
    sheet::Workbook& wb = book();
    if (rename && !wb.sheets().isEmpty() && wb.sheets()[0].name().trimmed() == QLatin1String("Sheet1")
        && !names.isEmpty()) {
        wb.sheets()[0].setName(names.first().trimmed());
        return;
    }
    for (const QString& n : names) {
        if (n.trimmed().isEmpty())
            continue;
        if (wb.indexOf(n) < 0)
            wb.addSheet(n);
    }
}

void ExcelWriter::writeValue(sheet::Sheet& s, CellPos pos, const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return;
    case db::Value::Kind::Int: s.set(pos, CellValue::num(double(v.asInt()))); return;
    case db::Value::Kind::Double: s.set(pos, CellValue::num(v.asDouble())); return;
    case db::Value::Kind::Money: s.set(pos, CellValue::num(v.asMoney())); return;
    case db::Value::Kind::Date: s.set(pos, CellValue::date(v.asDate())); return;
    case db::Value::Kind::DateTime: s.set(pos, CellValue::date(v.asDateTime())); return;
    case db::Value::Kind::Bool: s.set(pos, CellValue::str(v.asBool() ? QStringLiteral("True") : QStringLiteral("False"))); return;
    default: s.set(pos, CellValue::str(v.asString())); return;
    }
}

void ExcelWriter::XlsWriteCellOnSheet(int sheetIndex, const QString& ref, const db::Value& value)
{
    sheet::Workbook& wb = book();
    if (sheetIndex < 0 || sheetIndex >= wb.sheets().size())
        throw sheet::SheetError(QStringLiteral("Sheet index out of range: %1").arg(sheetIndex));
    writeValue(wb.sheets()[sheetIndex], cell(ref), value);
}

void ExcelWriter::XlsWriteCell(const QString& ref, const db::Value& value)
{
    currentCell_ = cell(ref);
    writeValue(book().sheets()[current_], currentCell_, value);
}

QString ExcelWriter::XlsWriteRow(const QString& sheetName, const QString& startRef, const QList<db::Value>& values,
                                 int direction)
{
    sheet::Sheet& s = selectSheet(sheetName);
    const CellPos start = cell(startRef);
    currentCell_ = start;
    bool moved = false;
    auto step = [&](int n) {
        if (direction == 1)
            currentCell_.row += n;
        else
            currentCell_.col += n;
        moved = true;
    };
    for (const db::Value& v : values) {
        const QString text = v.asString().trimmed();
        if (text.size() >= 6 && text.startsWith(QLatin1String("@SKIP"))) {
            bool ok = false;
            const int k = text.mid(5).toInt(&ok);
            if (!ok)
                throw velto::Error(QStringLiteral("'%1' is not a valid integer value").arg(text.mid(5)));
            if (k > 0)
                step(k);
            continue;
        }
        writeValue(s, currentCell_, v);
        step(1);
    }
    CellPos last = currentCell_;
    if (moved) {
        if (direction == 1)
            last.row -= 1;
        else
            last.col -= 1;
    }
    return sheet::cellReference(last);
}

void ExcelWriter::XlsWriteFormula(const QString& sheetName, const QString& ref, const QString& formula)
{
    QString f = formula.trimmed();
    if (f.size() < 2)
        throw velto::Error(QStringLiteral("Error in excel formula: ") + f);
    if (f.startsWith(QLatin1Char('=')))
        f.remove(0, 1);
    f.remove(QLatin1Char(' '));
    f.replace(QLatin1Char(';'), QLatin1Char(','));
    sheet::Sheet& s = selectSheet(sheetName);
    s.set(cell(ref), CellValue::formula(f));
}

void ExcelWriter::XlsSetColumnWidth(const QString& sheetName, const QString& first, const QString& last, double width)
{
    sheet::Sheet& s = selectSheet(sheetName);
    selectArea(first, last);
    for (int c = std::min(firstCorner_.col, lastCorner_.col); c <= std::max(firstCorner_.col, lastCorner_.col); ++c)
        s.setColumnWidth(c, width);
}

void ExcelWriter::XlsAutoFit(const QString& sheetName, const QString& first, const QString& last, int mode)
{
    sheet::Sheet& s = selectSheet(sheetName);
    selectArea(first, last);
    const int r0 = std::min(firstCorner_.row, lastCorner_.row), r1 = std::max(firstCorner_.row, lastCorner_.row);
    const int c0 = std::min(firstCorner_.col, lastCorner_.col), c1 = std::max(firstCorner_.col, lastCorner_.col);
    if (mode == 0 || mode == 2) {
        for (int c = c0; c <= c1; ++c) {
            qsizetype widest = 0;
            for (int r = r0; r <= r1; ++r) {
                const CellValue v = s.value(r, c);
                const QString t = v.type == CellValue::Type::Date ? QStringLiteral("dd/mm/yyyy") : v.toText();
                widest = std::max(widest, t.size());
            }
            if (widest > 0)
                s.setColumnWidth(c, std::min(255.0, double(widest) + 2));
        }
    }
    if (mode == 1 || mode == 2) {
        // Rows without a set height fit their contents when the file opens.
        for (int r = r0; r <= r1; ++r)
            s.clearRowHeight(r);
    }
}

void ExcelWriter::XlsWrapText(const QString& sheetName, const QString& first, const QString& last, double width)
{
    if (width > 0)
        XlsSetColumnWidth(sheetName, first, last, width);
    sheet::Sheet& s = selectSheet(sheetName);
    selectArea(first, last);
    forEachCell(s, [](sheet::CellFormat& f, int, int, int, int, int, int) { f.wrap = true; });
}

void ExcelWriter::XlsSetFontStyle(const QString& sheetName, const QString& first, const QString& last, int code)
{
    sheet::Sheet& s = selectSheet(sheetName);
    selectArea(first, last);
    forEachCell(s, [code](sheet::CellFormat& f, int, int, int, int, int, int) {
        switch (code) {
        case 0: f.bold = true; break;
        case 1: f.italic = true; break;
        case 2: f.underline = 1; break;
        case 3: f.underline = 2; break;
        case 4: f.strikeout = true; break;
        case 5: f.script = 2; break;
        case 6: f.script = 1; break;
        default: break;
        }
    });
}

void ExcelWriter::XlsSetAlignment(const QString& sheetName, const QString& first, const QString& last, int alignment)
{
    sheet::Sheet& s = selectSheet(sheetName);
    selectArea(first, last);
    const int a = alignment >= 0 && alignment <= 6 ? alignment : 0;
    forEachCell(s, [a](sheet::CellFormat& f, int, int, int, int, int, int) { f.hAlign = a; });
}

void ExcelWriter::XlsSetNumberFormat(const QString& sheetName, const QString& first, const QString& last,
                                     const QString& numberFormat)
{
    sheet::Sheet& s = selectSheet(sheetName);
    selectArea(first, last);
    forEachCell(s, [&](sheet::CellFormat& f, int, int, int, int, int, int) { f.numFormat = numberFormat; });
}

void ExcelWriter::XlsSetBorders(const QString& sheetName, const QString& first, const QString& last, bool insideLines,
                                Border left, Border top, Border right, Border bottom, int insideColour)
{
    sheet::Sheet& s = selectSheet(sheetName);
    selectArea(first, last);
    auto style = [](int code) { return sheet::BorderStyle(code >= 0 && code <= 6 ? code : 0); };
    forEachCell(s, [&](sheet::CellFormat& f, int r, int c, int r0, int r1, int c0, int c1) {
        // sides: 0 left, 1 top, 2 right, 3 bottom
        auto set = [&](int side, bool outer, Border b) {
            if (outer) {
                f.border[side] = style(b.style);
                f.borderColour[side] = b.colour;
            } else if (insideLines) {
                f.border[side] = sheet::BorderStyle::Thin;
                f.borderColour[side] = insideColour;
            }
        };
        set(0, c == c0, left);
        set(2, c == c1, right);
        set(1, r == r0, top);
        set(3, r == r1, bottom);
    });
}

void ExcelWriter::XlsSetBordersByCode(const QString& sheetName, const QString& first, const QString& last,
                                      const QString& code, int leftColour, int topColour, int rightColour,
                                      int bottomColour, int insideColour, bool insideLines)
{
    const QString c = code.trimmed();
    if (c.size() != 4)
        return;
    auto style = [&](int i) { return c[i] == QLatin1Char('1') ? 1 : c[i] == QLatin1Char('2') ? 6 : 0; };
    XlsSetBorders(sheetName, first, last, insideLines, {style(0), leftColour}, {style(1), topColour},
                  {style(2), rightColour}, {style(3), bottomColour}, insideColour);
}

void ExcelWriter::XlsSaveAs(const QString& path, bool freeWorkbook)
{
    if (path.trimmed().isEmpty()) {
        prompt_.warning(QStringLiteral("File path cannot blank"));
    } else {
        fileName_ = path;
        sheet::write(book(), path, format_);
    }
    if (freeWorkbook)
        XlsFreeWorkbook();
}

} // namespace velto::common
