#pragma once
// Fills cells of an existing .xlsx template and saves a copy, leaving every
// other part of the workbook (styles, other sheets, drawings, macros' parts)
// byte for byte as it was. A patched cell keeps its template style.

#include "platform/sheet/workbook.h"

#include <QHash>
#include <QMap>

namespace velto::sheet {

class XlsxPatcher {
public:
    explicit XlsxPatcher(QString templatePath);

    // Throws SheetError when the template has no sheet of that name.
    void set(const QString& sheetName, CellPos pos, const CellValue& value);
    void set(const QString& sheetName, const QString& ref, const CellValue& value);
    // Writes the patched copy; the template stays untouched.
    void saveAs(const QString& path) const;

private:
    QString template_;
    QHash<QString, QString> partOfSheet_;            // lower-case sheet name -> zip part
    QHash<QString, QMap<CellPos, CellValue>> edits_; // zip part -> edits
};

} // namespace velto::sheet
