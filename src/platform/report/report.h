#pragma once
// A banded report: title, page header and footer, nested groups with header
// and footer, detail, sub-reports over the current row, summary. Laying a
// report out over a data source (layout.h) gives a Document (the page model)
// that the renderers paint (preview, printer, PDF) and the exporters turn
// into xlsx, CSV, HTML or text. Positions and sizes are in millimetres.
// The model is plain data on Qt Core, so that services build reports;
// laying out measures text with fonts and belongs to the Gui side.

#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velto::report {

class ReportError : public velto::Error {
public:
    using Error::Error;
};

// Paper sizes the reports use. Fanfold is continuous paper 431.8 x 279.4 mm
// (17 x 11 inches), landscape by nature.
enum class Paper { A4, Letter, Legal, Fanfold };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    // Page size as printed, orientation applied.
    QSizeF sizeMm() const;
};

enum class Align { Left, Centre, Right };

struct Font {
    QString family = QStringLiteral("Arial");
    double points = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// One row of the data as the report sees it: field values by name (names
// compared without case).
class Row {
public:
    Row() = default;
    Row(QStringList fields, QList<db::Value> values);
    db::Value value(const QString& field) const;
    bool has(const QString& field) const;
    bool isEmpty() const { return values_.isEmpty(); }
    const QStringList& fields() const { return fields_; }
    const QList<db::Value>& values() const { return values_; }

private:
    QStringList fields_;      // upper case
    QList<db::Value> values_;
};

// Rows, read forward once.
class DataSource {
public:
    virtual ~DataSource() = default;
    // Moves to the next row (the first on the first call); false past the end.
    virtual bool next() = 0;
    virtual Row row() const = 0;
};

// Rows held in memory.
class RowListSource : public DataSource {
public:
    explicit RowListSource(QStringList fields) : fields_(std::move(fields)) {}
    void add(QList<db::Value> values) { rows_.append(std::move(values)); }
    bool next() override { return ++pos_ < rows_.size(); }
    Row row() const override { return Row(fields_, rows_.value(pos_)); }
    int size() const { return int(rows_.size()); }

private:
    QStringList fields_;
    QList<QList<db::Value>> rows_;
    int pos_ = -1;
};

// The rows of a query, opened on the first next() unless already open.
class QuerySource : public DataSource {
public:
    explicit QuerySource(db::Query& q) : q_(q) {}
    bool next() override;
    Row row() const override;

private:
    db::Query& q_;
    bool started_ = false;
    QStringList fields_;
};

enum class ElementKind {
    Text,          // fixed caption
    Field,         // a field of the current row
    Computed,      // compute(row)
    Memo,          // like Field/Computed/Text, word-wrapped, may stretch the band
    Line,          // from the rect's top-left to its bottom-right (a horizontal or vertical rule)
    Box,
    Image,
    PageNumber,    // "1"
    PageCount,     // "3" (known after the whole report is laid out)
    PageOfPages,   // text with %1 = page number and %2 = page count ("Page %1 of %2")
    PrintDate,     // the run's date, through the report's formatter with `format`
    PrintTime,
    Sum,           // sum of `field` over the element's scope
    Count,         // rows in the element's scope
    RichText,      // formatted text (HTML, or plain text) from `text`, `field` or compute(row), within its rect
};

// How an image fills its element: stretched to the rect, or at the
// picture's own size (its resolution, else 96 dots an inch) from the
// rect's top-left corner, or from its top-right corner when aligned right.
enum class ImageFit { Stretch, OwnSize };

struct Element {
    ElementKind kind = ElementKind::Text;
    QRectF rect;                       // within the band
    QString text;                      // Text caption; PageOfPages pattern
    QString field;                     // Field, Memo over a field, Sum
    std::function<QString(const Row&)> compute;   // Computed, Memo over a callback
    QString format;                    // display format handed to the formatter
    Align align = Align::Left;
    Font font;
    bool stretch = false;              // Memo: the band grows to the memo's lines
    // Text, Field, Computed: the text stays inside its box, word-wrapped
    // into the lines its height holds (at least one, a word wider than the
    // box cut between characters) and the rest left out, instead of running
    // over its neighbours.
    bool fitBox = false;
    double penWidth = 0.2;             // Line, Box
    QByteArray image;                  // Image: the picture file's bytes (PNG, JPEG, BMP) ...
    // ... or, with `field` set, the row's picture in that field (a blob; a
    // row without one places nothing). A row's picture may reach below its
    // band (a photo beside the lines that follow): the band is moved to the
    // next page when the picture would not fit, and with `stretch` the band
    // grows to the picture's foot.
    ImageFit imageFit = ImageFit::Stretch;
    // Sum/Count scope: the group level (0 = outermost), -1 for the whole
    // report, or kOwnGroup: the group whose header or footer holds the
    // element (the whole report elsewhere).
    static constexpr int kOwnGroup = -2;
    int scope = kOwnGroup;
    // Last word on the text shown (masks such as "*******"): given the row
    // and the text so far.
    std::function<QString(const Row&, const QString&)> getText;
    QString name;                      // found again in the page model by this name
    // Text colour ("#RRGGBB" or a colour name; empty: black), or per row
    // (status markers in red, green, blue).
    QString colour;
    std::function<QString(const Row&)> colourOf;
};

struct Band;

// A report printed inside a band for the band's row, over the rows its
// source gives for that row (a key range); it flows on the parent's pages.
struct SubReport {
    std::shared_ptr<struct Report> report;
    std::function<std::unique_ptr<DataSource>(const Row&)> source;
};

struct Band {
    double height = 0;
    QList<Element> elements;
    bool visible = true;
    std::function<bool(const Row&)> printIf;   // per row; empty: always
    QList<SubReport> subReports;               // printed after the band
    QString name;
    // The band opens a page of its own (the summary's company totals).
    bool newPageBefore = false;

    Element& add(ElementKind kind, QRectF rect);
    Element& text(const QString& caption, QRectF rect, Align a = Align::Left);
    Element& field(const QString& field, QRectF rect, Align a = Align::Left, const QString& format = QString());
};

struct Group {
    QString field;                              // break on this field ...
    std::function<QString(const Row&)> key;     // ... or on this key
    Band header;
    Band footer;
    bool newPage = false;                       // each group after the first starts a page
    bool keepTogether = true;                   // header not alone at a page's foot
    bool reprintHeader = false;                 // header again at the top of a continued page
};

struct Report {
    QString name;                               // document name
    QString caption;                            // preview window caption
    PageSetup page;
    double previewZoom = 0.85;
    Band title, pageHeader, pageFooter, detail, summary;
    QList<Group> groups;                        // outermost first
    // Value -> text for Field, Sum and print-date elements; empty: built-in
    // plain form (money with 2 decimals, dates dd/MM/yyyy).
    std::function<QString(const db::Value&, const QString& format)> formatter;
    // Print date and time; invalid: now.
    QDateTime printedAt;
    // The element whose printed text opens a node of the document's outline
    // (a group header's): a saved PDF lists each node, with a node for
    // each of its pages beneath, among its bookmarks. Empty: no outline.
    QString outlineElement;
    // At most this many detail lines of the report itself on a page (0: as
    // many as fit); a listing a bank or an officer checks page by page.
    int detailLinesPerPage = 0;
};

// ---- page model ----

struct PageItem {
    enum class Kind { Text, Line, Box, Image, RichText };
    Kind kind = Kind::Text;
    QRectF rect;                 // on the page, mm
    QString text;                // lines separated by "\n"; RichText: its plain text
    QString html;                // RichText: the formatted text as HTML
    Font font;
    Align align = Align::Left;
    double penWidth = 0.2;
    QByteArray image;            // the picture file's bytes
    QString band;                // "title", "pageHeader", "detail", "groupHeader0", ...
    QString name;                // the element's name
    QString colour;              // text colour; empty: black
};

struct Page {
    QList<PageItem> items;
    // Texts in reading order (top to bottom, then left to right); a rich
    // text by its plain text.
    QStringList texts() const;
    // Texts of the items with this element name, in reading order.
    QStringList textsOf(const QString& name) const;
    bool contains(const QString& text) const;
};

struct Document {
    QString name;
    QString caption;
    PageSetup page;
    double previewZoom = 0.85;
    QList<Page> pages;
    // The detail rows laid out, the report's own and its sub-reports'; -1
    // for a document not laid out from data.
    int rows = -1;
    // As the report names it (Report::outlineElement).
    QString outlineElement;
    int pageCount() const { return int(pages.size()); }
    // Laid out from data that held no row.
    bool noRecord() const { return rows == 0; }
    QStringList textsOf(const QString& name) const;   // over all pages
};

// A report with the rows it prints: what a service hands to its form,
// which lays it out and shows, prints or exports it. The rows are kept so
// that the report can be laid out again (a second preview, an export).
struct PreparedReport {
    Report report;
    QStringList fields;
    QList<QList<db::Value>> rows;

    PreparedReport() = default;
    PreparedReport(Report r, QStringList f) : report(std::move(r)), fields(std::move(f)) {}
    void add(QList<db::Value> values) { rows.append(std::move(values)); }
    // Every row of the query (opened unless open); its columns become the
    // fields.
    void addRows(db::Query& q);
    // A fresh source over the rows, read from the first.
    RowListSource source() const;
};

// Default value formatter.
QString plainText(const db::Value& v, const QString& format);

} // namespace velto::report
