// Writing .xlsx through libxlsxwriter.

#include "platform/sheet/workbook.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QHash>
#include <optional>
#include <utility>
#include <xlsxwriter.h>

namespace velto::sheet {

namespace {

const QString kDefaultDateFormat = QStringLiteral("dd/mm/yyyy");
const QString kDefaultDateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");

// Spreadsheet palette index -> RGB, for the border colours the system uses
// (the first 8 entries of the standard palette plus its repeat at 8..15).
lxw_color_t paletteColour(int index)
{
    static const lxw_color_t base[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                        0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    if (index >= 8 && index < 16)
        return base[index - 8];
    if (index >= 0 && index < 8)
        return base[index];
    return LXW_COLOR_BLACK;
}

// A cell's look as the library needs it: its format and the number format
// it is written with (a date's default one included).
struct FormatKey {
    CellFormat format;
    QString numFormat;
    bool operator==(const FormatKey& o) const { return numFormat == o.numFormat && format == o.format; }
};

size_t qHash(const FormatKey& k, size_t seed = 0)
{
    const CellFormat& f = k.format;
    size_t h = ::qHash(k.numFormat, seed);
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(size_t(f.bold) | size_t(f.italic) << 1 | size_t(f.strikeout) << 2 | size_t(f.wrap) << 3 | size_t(f.underline) << 4 |
        size_t(f.script) << 8 | size_t(f.hAlign) << 12);
    for (int i = 0; i < 4; ++i)
        mix(size_t(f.border[i]) << 16 | size_t(unsigned(f.borderColour[i])));
    mix(size_t(unsigned(f.fillColour)) << 8 | size_t(unsigned(f.fontColour)));
    return h;
}

// One library format per distinct look. Every cell asks, so the lookup
// builds no text: a workbook of a few hundred thousand cells spent most of
// its writing time composing keys.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* get(const CellFormat& f, const QString& numFormat)
    {
        if (numFormat.isEmpty() && f.isDefault())
            return nullptr;
        // Neighbouring cells mostly share their look.
        if (last_ && last_->first.numFormat == numFormat && last_->first.format == f)
            return last_->second;
        FormatKey key{f, numFormat};
        auto it = cache_.constFind(key);
        if (it == cache_.cend())
            it = cache_.insert(key, make(f, numFormat));
        last_.emplace(it.key(), it.value());
        return it.value();
    }

private:
    lxw_format* make(const CellFormat& f, const QString& numFormat)
    {
        lxw_format* x = workbook_add_format(wb_);
        if (f.bold) format_set_bold(x);
        if (f.italic) format_set_italic(x);
        if (f.strikeout) format_set_font_strikeout(x);
        if (f.underline == 1) format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (f.underline == 2) format_set_underline(x, LXW_UNDERLINE_DOUBLE);
        if (f.script == 1) format_set_font_script(x, LXW_FONT_SUPERSCRIPT);
        if (f.script == 2) format_set_font_script(x, LXW_FONT_SUBSCRIPT);
        if (f.hAlign > 0 && f.hAlign <= 6) format_set_align(x, uint8_t(f.hAlign));
        if (f.wrap) format_set_text_wrap(x);
        if (!numFormat.isEmpty()) format_set_num_format(x, numFormat.toUtf8().constData());
        // A background colour alone is a solid fill to the library.
        if (f.fillColour > 0) format_set_bg_color(x, paletteColour(f.fillColour));
        if (f.fontColour > 0) format_set_font_color(x, paletteColour(f.fontColour));
        void (*side[4])(lxw_format*, uint8_t) = {format_set_left, format_set_top, format_set_right, format_set_bottom};
        void (*colour[4])(lxw_format*, lxw_color_t) = {format_set_left_color, format_set_top_color,
                                                       format_set_right_color, format_set_bottom_color};
        for (int i = 0; i < 4; ++i) {
            if (f.border[i] == BorderStyle::None)
                continue;
            side[i](x, uint8_t(f.border[i]));
            if (f.borderColour[i] > 0)
                colour[i](x, paletteColour(f.borderColour[i]));
        }
        return x;
    }

    lxw_workbook* wb_;
    QHash<FormatKey, lxw_format*> cache_;
    std::optional<std::pair<FormatKey, lxw_format*>> last_;
};

void check(lxw_error e, const QString& what)
{
    if (e != LXW_NO_ERROR)
        throw SheetError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(e))));
}

} // namespace

void writeXlsx(const Workbook& book, const QString& path)
{
    // The library opens its own file: it writes a temporary one beside the
    // target, which is synced and renamed only once the library says it is whole.
    const QString temporary = TemporaryNameBeside(path);
    const QByteArray file = QFile::encodeName(temporary);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = nullptr;
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb)
        throw SheetError(QStringLiteral("Cannot create workbook %1").arg(path));
    FormatCache formats(wb);
    try {
        QList<Sheet> sheets = book.sheets();
        if (sheets.isEmpty())
            sheets.append(Sheet(QStringLiteral("Sheet1")));
        for (const Sheet& s : sheets) {
            const QByteArray name = s.name().toUtf8();
            lxw_worksheet* ws = workbook_add_worksheet(wb, name.isEmpty() ? nullptr : name.constData());
            if (!ws)
                throw SheetError(QStringLiteral("Invalid sheet name: %1").arg(s.name()));
            for (auto it = s.columnWidths().cbegin(); it != s.columnWidths().cend(); ++it)
                check(worksheet_set_column(ws, lxw_col_t(it.key()), lxw_col_t(it.key()), it.value(), nullptr), s.name());
            for (auto it = s.rowHeights().cbegin(); it != s.rowHeights().cend(); ++it)
                check(worksheet_set_row(ws, lxw_row_t(it.key()), it.value(), nullptr), s.name());
            for (auto it = s.cells().cbegin(); it != s.cells().cend(); ++it) {
                const lxw_row_t r = lxw_row_t(it.key().row);
                const lxw_col_t c = lxw_col_t(it.key().col);
                const CellValue& v = it->value;
                const CellFormat& f = it->format;
                const QString& numFormat = f.numFormat;
                lxw_error e = LXW_NO_ERROR;
                switch (v.type) {
                case CellValue::Type::Empty:
                    if (!f.isDefault())
                        e = worksheet_write_blank(ws, r, c, formats.get(f, numFormat));
                    break;
                case CellValue::Type::Number:
                    e = worksheet_write_number(ws, r, c, v.number, formats.get(f, numFormat));
                    break;
                case CellValue::Type::Text: {
                    const QByteArray t = v.text.toUtf8();
                    e = worksheet_write_string(ws, r, c, t.constData(), formats.get(f, numFormat));
                    break;
                }
                case CellValue::Type::Bool:
                    e = worksheet_write_boolean(ws, r, c, v.boolean, formats.get(f, numFormat));
                    break;
                case CellValue::Type::Formula: {
                    const QByteArray t = v.text.toUtf8();
                    e = worksheet_write_formula_num(ws, r, c, t.constData(), formats.get(f, numFormat), v.number);
                    break;
                }
                case CellValue::Type::Date: {
                    const QString& dateFormat = !numFormat.isEmpty()                ? numFormat
                                                : v.dateTime.time() == QTime(0, 0) ? kDefaultDateFormat
                                                                                   : kDefaultDateTimeFormat;
                    e = worksheet_write_number(ws, r, c, toSerial(v.dateTime), formats.get(f, dateFormat));
                    break;
                }
                }
                if (e != LXW_NO_ERROR)
                    check(e, s.name() + QLatin1Char('!') + cellReference(it.key()));
            }
        }
    } catch (...) {
        // Frees the workbook; the half-written file is removed below.
        workbook_close(wb);
        QFile::remove(temporary);
        throw;
    }
    const lxw_error closed = workbook_close(wb);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(temporary);
        check(closed, path);
    }
    try {
        PlaceWrittenFile(temporary, path);
    } catch (const FileWriteError& e) {
        throw SheetError(QStringLiteral("Cannot write workbook %1: ").arg(path) + e.message());
    }
}

} // namespace velto::sheet
