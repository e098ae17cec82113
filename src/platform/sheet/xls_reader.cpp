// Reading Excel 97 (.xls) workbooks through freexl.

#include "platform/sheet/workbook.h"

#include <freexl.h>

namespace velto::sheet {

namespace {

class FreexlHandle {
public:
    explicit FreexlHandle(const QString& path)
    {
        const QByteArray p = path.toLocal8Bit();
        const int rc = freexl_open(p.constData(), &h_);
        if (rc != FREEXL_OK)
            throw SheetError(QStringLiteral("Cannot read workbook %1 (freexl error %2)").arg(path).arg(rc));
    }
    ~FreexlHandle()
    {
        if (h_)
            freexl_close(h_);
    }
    const void* get() const { return h_; }

private:
    const void* h_ = nullptr;
};

} // namespace

Workbook readXls(const QString& path)
{
    FreexlHandle h(path);
    unsigned int count = 0;
    if (freexl_get_info(h.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw SheetError(QStringLiteral("Cannot read workbook %1").arg(path));
    Workbook wb;
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h.get(), i, &name) != FREEXL_OK)
            throw SheetError(QStringLiteral("Cannot read sheet %2 of %1").arg(path).arg(i));
        Sheet& s = wb.addSheet(QString::fromUtf8(name));
        if (freexl_select_active_worksheet(h.get(), i) != FREEXL_OK)
            throw SheetError(QStringLiteral("Cannot read sheet %2 of %1").arg(path).arg(i));
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(h.get(), &rows, &cols);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h.get(), r, c, &v) != FREEXL_OK)
                    throw SheetError(QStringLiteral("Cannot read cell %2 of %1").arg(path, cellReference({int(r), c})));
                switch (v.type) {
                case FREEXL_CELL_INT: s.set(int(r), c, CellValue::num(double(v.value.int_value))); break;
                case FREEXL_CELL_DOUBLE: s.set(int(r), c, CellValue::num(v.value.double_value)); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: s.set(int(r), c, CellValue::str(QString::fromUtf8(v.value.text_value))); break;
                case FREEXL_CELL_DATE:
                    s.set(int(r), c, CellValue::date(QDate::fromString(QString::fromUtf8(v.value.text_value), Qt::ISODate)));
                    break;
                case FREEXL_CELL_DATETIME:
                    s.set(int(r), c, CellValue::date(QDateTime::fromString(QString::fromUtf8(v.value.text_value),
                                                                         QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
                    break;
                case FREEXL_CELL_TIME:
                    s.set(int(r), c, CellValue::str(QString::fromUtf8(v.value.text_value)));
                    break;
                default: break;
                }
            }
        }
    }
    return wb;
}

} // namespace velto::sheet
