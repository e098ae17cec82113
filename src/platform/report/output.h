#pragma once
// What a laid-out report becomes: painted pages (PDF, printer, preview) and
// exported files (xlsx, CSV, HTML, plain text).

#include "platform/report/csv_cell.h"
#include "platform/report/layout.h"

#include <QPageLayout>

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace velto::report {

// The printer's page layout of a page setup: its paper, no margins (the
// report places everything within the page itself).
QPageLayout pageLayout(const PageSetup& setup);

// Paints every page onto a paged device (QPdfWriter, QPrinter); the device's
// page layout is set from the document.
void render(const Document& doc, QPagedPaintDevice& device);
// Paints one page with the painter at the device's resolution.
void renderPage(const Page& page, QPainter& painter, double dotsPerMm);

void savePdf(const Document& doc, const QString& path);

// Prints on the printer of that name (empty: the default printer) with the
// document's paper; throws ReportError when the printer is not available.
void print(const Document& doc, const QString& printerName);

// The preview window: QPrintPreviewDialog, maximised, at the document's zoom,
// with its caption. The caller shows it (exec) or inspects it (tests).
std::unique_ptr<QPrintPreviewDialog> makePreview(const Document& doc, QWidget* parent = nullptr);
// A document laid out from data without a row is not shown: the user is
// told "No record found" (through the program's prompt) instead of an
// empty page.
void preview(const Document& doc, QWidget* parent = nullptr);
// Shows a laid-out report through `viewer` when one is given (a test's),
// else in the preview window; false, with "No record found", when it holds
// no row.
bool show(const Document& doc, const std::function<void(const Document&)>& viewer, QWidget* parent = nullptr);

// The document as rows of cells: the text items of each line (items that
// share a top edge), placed in columns by their left edge over the whole
// document. Page headers and footers repeat on every page; only the first
// page's header is kept, and no footer.
struct Grid {
    QList<double> columnLefts;          // mm
    QList<QList<QString>> rows;         // each row as wide as columnLefts
};
Grid toGrid(const Document& doc);

enum class ExportFormat { Xlsx, Xls, Csv, Html, Text };
void exportTo(const Document& doc, const QString& path, ExportFormat format);
QByteArray toCsv(const Document& doc);     // UTF-8, "," separated, quoted where needed, CRLF
QByteArray toHtml(const Document& doc);    // UTF-8, one table
QByteArray toText(const Document& doc);    // UTF-8, columns at their page position, CRLF, form feed between pages

} // namespace velto::report
