#include "platform/report/output.h"
#include "platform/report/pdf_outline.h"
#include "platform/report/text_measure.h"
#include "platform/safe_file.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/prompt.h"

#include <QColor>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace velto::report {

QPageLayout pageLayout(const PageSetup& setup)
{
    QPageSize size;
    switch (setup.paper) {
    case Paper::A4: size = QPageSize(QPageSize::A4); break;
    case Paper::Letter: size = QPageSize(QPageSize::Letter); break;
    case Paper::Legal: size = QPageSize(QPageSize::Legal); break;
    case Paper::Fanfold: size = QPageSize(QSizeF(279.4, 431.8), QPageSize::Millimeter, QStringLiteral("431.8 x 279.4 mm")); break;
    }
    return QPageLayout(size, setup.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// One line of Latin-1 characters: what the baseline form of drawText
// places exactly as the rectangle form does.
bool isPlainLine(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0xff)
            return false;
    return true;
}

} // namespace

void renderPage(const Page& page, QPainter& p, double dpm)
{
    auto toDev = [&](const QRectF& r) { return QRectF(r.left() * dpm, r.top() * dpm, r.width() * dpm, r.height() * dpm); };
    // A page sets few fonts over many texts: a font is made and set only
    // when it changes, as each set costs a font-engine lookup.
    const Font* current = nullptr;
    double ascent = 0;
    bool textPen = false;
    QString textColour;
    for (const PageItem& item : page.items) {
        const QRectF r = toDev(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (item.text.isEmpty())
                break;
            if (!current || !(*current == item.font)) {
                p.setFont(toQFont(item.font));
                current = &item.font;
                ascent = QFontMetricsF(p.font(), p.device()).ascent();
            }
            if (!textPen || item.colour != textColour) {
                p.setPen(item.colour.isEmpty() ? QColor(Qt::black) : QColor(item.colour));
                textPen = true;
                textColour = item.colour;
            }
            // A left-set line goes to its baseline at the top of its box
            // directly: the rectangle form would lay it out as a paragraph
            // (breaks, leading) only to put it at the same place.
            if (item.align == Align::Left && isPlainLine(item.text)) {
                p.drawText(QPointF(r.left(), r.top() + ascent), item.text);
                break;
            }
            const int h = item.align == Align::Right ? Qt::AlignRight : item.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(r, h | Qt::AlignTop | Qt::TextDontClip, item.text);
            break;
        }
        case PageItem::Kind::Line:
            textPen = false;
            p.setPen(QPen(Qt::black, std::max(1.0, item.penWidth * dpm)));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Box:
            textPen = false;
            p.setPen(QPen(Qt::black, std::max(1.0, item.penWidth * dpm)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case PageItem::Kind::Image: {
            const QImage image = QImage::fromData(item.image);
            if (!image.isNull())
                p.drawImage(r, image);
            break;
        }
        case PageItem::Kind::RichText: {
            if (item.html.isEmpty())
                break;
            // Laid out for the device painted on, so that its point sizes
            // keep their size on paper; cut to its rectangle.
            QTextDocument text;
            text.documentLayout()->setPaintDevice(p.device());
            text.setDocumentMargin(0);
            text.setDefaultFont(toQFont(item.font));
            text.setHtml(item.html);
            text.setTextWidth(r.width());
            p.save();
            p.translate(r.topLeft());
            text.drawContents(&p, QRectF(0, 0, r.width(), r.height()));
            p.restore();
            break;
        }
        }
    }
}

void render(const Document& doc, QPagedPaintDevice& device)
{
    device.setPageLayout(pageLayout(doc.page));
    QPainter p;
    if (!p.begin(&device))
        throw ReportError(QStringLiteral("Cannot print %1").arg(doc.name));
    const double dpm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        renderPage(doc.pages[i], p, dpm);
    }
    p.end();
}

void savePdf(const Document& doc, const QString& path)
{
    QPdfWriter pdf(path);
    pdf.setResolution(300);
    pdf.setTitle(doc.name);
    pdf.setCreator(QStringLiteral("VELTO Payroll"));
    render(doc, pdf);
    if (!QFile::exists(path))
        throw ReportError(QStringLiteral("Cannot write %1").arg(path));
    AddPdfOutline(path, OutlineOf(doc));
}

void print(const Document& doc, const QString& printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty()) {
        if (!QPrinterInfo::availablePrinterNames().contains(printerName))
            throw ReportError(QStringLiteral("Printer not found: %1").arg(printerName));
        printer.setPrinterName(printerName);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        throw ReportError(QStringLiteral("No printer installed"));
    }
    printer.setDocName(doc.name);
    printer.setFullPage(true);
    render(doc, printer);
}

std::unique_ptr<QPrintPreviewDialog> makePreview(const Document& doc, QWidget* parent)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setPageLayout(pageLayout(doc.page));
    printer->setDocName(doc.name);
    auto dlg = std::make_unique<QPrintPreviewDialog>(printer.get(), parent);
    // The printer lives as long as the dialog does.
    QObject::connect(dlg.get(), &QObject::destroyed, [printer]() {});
    dlg->setWindowTitle(doc.caption.isEmpty() ? doc.name : doc.caption);
    dlg->setWindowState(dlg->windowState() | Qt::WindowMaximized);
    Document copy = doc;
    QObject::connect(dlg.get(), &QPrintPreviewDialog::paintRequested, dlg.get(),
                     [copy](QPrinter* p) { render(copy, *p); });
    if (auto* w = dlg->findChild<QPrintPreviewWidget*>()) {
        w->setZoomMode(QPrintPreviewWidget::CustomZoom);
        w->setZoomFactor(doc.previewZoom);
    }
    return dlg;
}

namespace {

bool toldNoRecord(const Document& doc)
{
    if (!doc.noRecord())
        return false;
    ui::prompt().info(QStringLiteral("No record found"), doc.caption.isEmpty() ? doc.name : doc.caption);
    return true;
}

} // namespace

void preview(const Document& doc, QWidget* parent)
{
    if (toldNoRecord(doc))
        return;
    auto dlg = makePreview(doc, parent);
    dlg->exec();
}

bool show(const Document& doc, const std::function<void(const Document&)>& viewer, QWidget* parent)
{
    if (toldNoRecord(doc))
        return false;
    if (viewer)
        viewer(doc);
    else
        preview(doc, parent);
    return true;
}

// ---------- exports ----------

Grid toGrid(const Document& doc)
{
    struct Line {
        double top;
        QList<const PageItem*> items;
    };
    QList<Line> lines;
    for (int pi = 0; pi < doc.pages.size(); ++pi) {
        QList<const PageItem*> items;
        for (const PageItem& i : doc.pages[pi].items) {
            // A rich text goes by its plain text.
            if ((i.kind != PageItem::Kind::Text && i.kind != PageItem::Kind::RichText) || i.band == QLatin1String("pageFooter"))
                continue;
            if (pi > 0 && i.band == QLatin1String("pageHeader"))
                continue;
            items.append(&i);
        }
        std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
            const double ay = std::round(a->rect.top() * 100), by = std::round(b->rect.top() * 100);
            return ay != by ? ay < by : a->rect.left() < b->rect.left();
        });
        bool newPage = true;
        for (const PageItem* i : items) {
            if (newPage || std::abs(lines.last().top - i->rect.top()) > 0.005)
                lines.append(Line{i->rect.top(), {}});
            newPage = false;
            lines.last().items.append(i);
        }
    }
    Grid g;
    for (const Line& l : lines)
        for (const PageItem* i : l.items) {
            const double left = std::round(i->rect.left() * 10) / 10;
            if (!g.columnLefts.contains(left))
                g.columnLefts.append(left);
        }
    std::sort(g.columnLefts.begin(), g.columnLefts.end());
    for (const Line& l : lines) {
        QList<QString> row(g.columnLefts.size());
        for (const PageItem* i : l.items) {
            const int c = int(g.columnLefts.indexOf(std::round(i->rect.left() * 10) / 10));
            row[c] = row[c].isEmpty() ? i->text : row[c] + QLatin1Char(' ') + i->text;
        }
        g.rows.append(row);
    }
    return g;
}

QByteArray toCsv(const Document& doc)
{
    const Grid g = toGrid(doc);
    QString out;
    for (const QList<QString>& row : g.rows) {
        QStringList cells;
        for (const QString& c : row)
            cells.append(csvCell(c));
        out += cells.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

QByteArray toHtml(const Document& doc)
{
    const Grid g = toGrid(doc);
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n<table>\n")
                      .arg(doc.name.toHtmlEscaped());
    for (const QList<QString>& row : g.rows) {
        out += QLatin1String("<tr>");
        for (const QString& c : row)
            out += QLatin1String("<td>") + c.toHtmlEscaped().replace(QLatin1String("\n"), QLatin1String("<br>")) + QLatin1String("</td>");
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table>\n</body></html>\n");
    return out.toUtf8();
}

QByteArray toText(const Document& doc)
{
    // 2.54 mm per character: a 10-pitch page.
    constexpr double kMmPerChar = 2.54;
    QString out;
    for (int pi = 0; pi < doc.pages.size(); ++pi) {
        if (pi > 0)
            out += QLatin1Char('\f');
        QList<const PageItem*> items;
        for (const PageItem& i : doc.pages[pi].items)
            if ((i.kind == PageItem::Kind::Text || i.kind == PageItem::Kind::RichText) && !i.text.isEmpty())
                items.append(&i);
        std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
            const double ay = std::round(a->rect.top() * 100), by = std::round(b->rect.top() * 100);
            return ay != by ? ay < by : a->rect.left() < b->rect.left();
        });
        QString line;
        double top = items.isEmpty() ? 0 : items.first()->rect.top();
        for (const PageItem* i : items) {
            if (std::abs(i->rect.top() - top) > 0.005) {
                out += line.trimmed().isEmpty() ? QString() : QString(line).remove(QRegularExpression(QStringLiteral("\\s+$")));
                out += QLatin1String("\r\n");
                line.clear();
                top = i->rect.top();
            }
            const QString text = QString(i->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            int col = int(std::lround(i->rect.left() / kMmPerChar));
            const int end = int(std::lround(i->rect.right() / kMmPerChar));
            if (i->align == Align::Right)
                col = std::max(col, end - int(text.size()));
            else if (i->align == Align::Centre)
                col = std::max(col, col + (end - col - int(text.size())) / 2);
            if (line.size() < col)
                line += QString(col - line.size(), QLatin1Char(' '));
            else if (!line.isEmpty() && line.size() > col)
                line += QLatin1Char(' ');
            line += text;
        }
        if (!items.isEmpty())
            out += QString(line).remove(QRegularExpression(QStringLiteral("\\s+$"))) + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

void exportTo(const Document& doc, const QString& path, ExportFormat format)
{
    if (format == ExportFormat::Xlsx || format == ExportFormat::Xls) {
        const Grid g = toGrid(doc);
        sheet::Workbook wb;
        sheet::Sheet& s = wb.addSheet(doc.name.isEmpty() ? QStringLiteral("Sheet1") : doc.name.left(31));
        for (int r = 0; r < g.rows.size(); ++r)
            for (int c = 0; c < g.rows[r].size(); ++c)
                if (!g.rows[r][c].isEmpty())
                    s.set(r, c, sheet::CellValue::str(g.rows[r][c]));
        sheet::write(wb, path, format == ExportFormat::Xls ? sheet::Format::Xls : sheet::Format::Xlsx);
        return;
    }
    const QByteArray data = format == ExportFormat::Csv ? toCsv(doc) : format == ExportFormat::Html ? toHtml(doc) : toText(doc);
    try {
        WriteFileSafely(path, data);
    } catch (const FileWriteError& e) {
        throw ReportError(QStringLiteral("Cannot write %1").arg(path) + QStringLiteral(": ") + e.message());
    }
}

} // namespace velto::report
