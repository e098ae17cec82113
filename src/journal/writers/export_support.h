#pragma once
// Small steps every journal writer takes: a GLPARA setting of a code (the GL
// ID or the export layout ID) and the refusal of a blank file name.

#include <QHash>
#include <QStringList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::sheet {
class Sheet;
}

namespace velto::journal {

// The PARAMETER of GLPARA (code, key); nullopt without the row.
std::optional<QString> ExportGlParam(db::Database& db, const QString& code, const QString& key);
// A blank name raises InputError "File path cannot blank".
void RefuseBlankExportName(const QString& file);
// A text cell (zero-based row and column); an empty text leaves the cell
// empty, as a reader sees it.
void PutText(sheet::Sheet& s, int row, int col, const QString& text);
// The columns of a sheet (zero-based, inclusive) as wide as their widest
// shown value and two characters more, as the spreadsheet fits them.
void AutoFitColumns(sheet::Sheet& s, int firstCol, int lastCol);
// The select list ("[GLCODE], [AMOUNT]") of the journal lines' (GLCOST)
// columns a writer reads: the fixed ones and those its layout's cells name.
// A name GLCOST does not declare, or that the company's table lacks, is
// left out, so reading it fails as it would on the whole row. A wide row
// read whole costs far more than the few columns a layout takes, above all
// from a database server.
QString JournalLineColumns(db::Database& db, const QStringList& fixed, const QStringList& named);
// The n-th column (from 0) of the columns writers give their cost centres
// or lines: C, D, ..., Z, AA, ...
QString CostCentreColumn(int n);

// The chart of accounts' and the code table's rows a writer looks up line
// by line, each read once: column (upper case) -> value as text.
class ExportLookups {
public:
    explicit ExportLookups(db::Database& db) : db_(db) {}
    // The GLCODE row of an account; null when there is none.
    const QHash<QString, QString>* account(const QString& code);
    // A column of the CODE row (category, code); nullopt without the row.
    std::optional<QString> codeField(const QString& category, const QString& code, const QString& column);

private:
    using Row = std::optional<QHash<QString, QString>>;
    Row read(const QString& sql, const QString& category, const QString& code);
    db::Database& db_;
    QHash<QString, Row> accounts_, codes_;
};

} // namespace velto::journal
