// Laying a banded report out over its rows into pages.

#include "platform/report/layout.h"
#include "platform/report/text_measure.h"

#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

namespace velto::report {

// ---------- layout ----------

namespace {

struct Totals {
    QHash<QString, Money> sums;   // upper-case field -> sum
    int count = 0;
    void add(const Row& row, const QStringList& fields)
    {
        ++count;
        for (const QString& f : fields)
            sums[f] += row.value(f).asMoney();
    }
};

// The picture an image element places for the row: its own bytes, or the
// row's picture in its field.
QByteArray imageOf(const Element& e, const Row& row)
{
    if (e.field.isEmpty())
        return e.image;
    return row.isEmpty() || !row.has(e.field) ? QByteArray() : row.value(e.field).asBlob();
}

// Where the picture stands in its band.
QRectF imageRect(const Element& e, const QByteArray& bytes)
{
    if (e.imageFit != ImageFit::OwnSize)
        return e.rect;
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        return e.rect;
    // Dots a millimetre; a picture that keeps no resolution is taken at 96 dpi.
    const double screen = 96 / 25.4;
    const double dx = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() / 1000.0 : screen;
    const double dy = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() / 1000.0 : screen;
    const QSizeF size(picture.width() / dx, picture.height() / dy);
    const double left = e.align == Align::Right ? e.rect.right() - size.width() : e.rect.left();
    return QRectF(QPointF(left, e.rect.top()), size);
}

struct Placeholder {
    int page;
    int item;
    const Element* element;
};

class Layouter {
public:
    Layouter(const Report& root) : root_(root)
    {
        doc_.name = root.name;
        doc_.caption = root.caption;
        doc_.outlineElement = root.outlineElement;
        doc_.page = root.page;
        doc_.previewZoom = root.previewZoom;
        printedAt_ = root.printedAt.isValid() ? root.printedAt : QDateTime::currentDateTime();
        const QSizeF s = root.page.sizeMm();
        pageHeight_ = s.height();
        const double footer = root.pageFooter.visible ? root.pageFooter.height : 0;
        limit_ = pageHeight_ - root.page.marginBottom - footer;
    }

    Document run(DataSource& data)
    {
        doc_.rows = 0;
        startPage(Row());
        runReport(root_, data, QString());
        finishPage();
        const QString count = QString::number(doc_.pages.size());
        for (const Placeholder& p : placeholders_) {
            PageItem& item = doc_.pages[p.page].items[p.item];
            const QString pageNo = QString::number(p.page + 1);
            QString t = p.element->kind == ElementKind::PageCount
                ? count
                : QString(p.element->text.isEmpty() ? QStringLiteral("Page %1 of %2") : p.element->text).arg(pageNo, count);
            if (p.element->getText)
                t = p.element->getText(Row(), t);
            item.text = t;
        }
        return std::move(doc_);
    }

private:
    QString format(const Report& r, const db::Value& v, const QString& fmt) const
    {
        return r.formatter ? r.formatter(v, fmt) : plainText(v, fmt);
    }

    QString elementText(const Report& r, const Element& e, const Row& row, const QList<Totals>& totals) const
    {
        QString t;
        switch (e.kind) {
        case ElementKind::Text: t = e.text; break;
        case ElementKind::Field: t = format(r, row.isEmpty() ? db::Value() : row.value(e.field), e.format); break;
        case ElementKind::Computed: t = e.compute ? e.compute(row) : e.text; break;
        case ElementKind::Memo:
        case ElementKind::RichText:
            if (!e.field.isEmpty())
                t = format(r, row.isEmpty() ? db::Value() : row.value(e.field), e.format);
            else
                t = e.compute ? e.compute(row) : e.text;
            break;
        case ElementKind::PageNumber: t = QString::number(doc_.pages.size()); break;
        case ElementKind::PrintDate: t = format(r, db::Value(printedAt_.date()), e.format); break;
        case ElementKind::PrintTime: t = format(r, db::Value(printedAt_.time()), e.format); break;
        case ElementKind::Sum:
        case ElementKind::Count: {
            const int scope = e.scope == Element::kOwnGroup ? bandLevel_ : e.scope;
            const int idx = scope < 0 ? int(totals.size()) - 1 : scope;
            if (idx < 0 || idx >= totals.size())
                throw ReportError(QStringLiteral("Total %1 has no group %2").arg(e.name).arg(e.scope));
            const Totals& tot = totals[idx];
            t = e.kind == ElementKind::Count ? QString::number(tot.count)
                                             : format(r, db::Value(tot.sums.value(e.field.toUpper())), e.format);
            break;
        }
        default: break;
        }
        if (e.getText)
            t = e.getText(row, t);
        return t;
    }

    // Height the band takes for this row (memos stretch it).
    double bandHeight(const Report& r, const Band& b, const Row& row, const QList<Totals>& totals,
                      QHash<const Element*, QStringList>* memoLines) const
    {
        double h = b.height;
        for (const Element& e : b.elements) {
            if (e.kind == ElementKind::Image && e.stretch) {
                const QByteArray bytes = imageOf(e, row);
                if (!bytes.isEmpty())
                    h = std::max(h, imageRect(e, bytes).bottom());
                continue;
            }
            if (e.kind != ElementKind::Memo)
                continue;
            const QStringList lines = measure_.wrap(elementText(r, e, row, totals), e.font, e.rect.width());
            if (memoLines)
                memoLines->insert(&e, lines);
            if (e.stretch)
                h = std::max(h, e.rect.top() + std::max(e.rect.height(), lines.size() * measure_.lineHeight(e.font)));
        }
        return h;
    }

    QString fitToBox(const QString& text, const Element& e) const
    {
        if (text.isEmpty() || measure_.width(text, e.font) <= e.rect.width() + 1e-9)
            return text;
        const QStringList lines = measure_.wrap(text, e.font, e.rect.width());
        const int room = std::max(1, int(std::floor(e.rect.height() / measure_.lineHeight(e.font) + 1e-9)));
        return lines.mid(0, room).join(QLatin1Char('\n'));
    }

    bool shows(const Band& b, const Row& row) const
    {
        return b.visible && (!b.printIf || b.printIf(row));
    }

    void place(const Report& r, const Band& b, const Row& row, const QList<Totals>& totals, const QString& bandName,
               bool pageBand = false)
    {
        if (!shows(b, row))
            return;
        // Group bands are named "...groupHeaderN" / "...groupFooterN".
        static const QRegularExpression groupBand(QStringLiteral("group(?:Header|Footer)(\\d+)$"));
        const QRegularExpressionMatch m = groupBand.match(bandName);
        bandLevel_ = m.hasMatch() ? m.captured(1).toInt() : -1;
        QHash<const Element*, QStringList> memoLines;
        const double h = bandHeight(r, b, row, totals, &memoLines);
        // The row's pictures, and the room they take below the band's top.
        QHash<const Element*, std::pair<QByteArray, QRectF>> pictures;
        double room = h;
        for (const Element& e : b.elements)
            if (e.kind == ElementKind::Image) {
                const QByteArray bytes = imageOf(e, row);
                const QRectF at = imageRect(e, bytes);
                pictures.insert(&e, {bytes, at});
                if (!bytes.isEmpty())
                    room = std::max(room, at.bottom());
            }
        if (!pageBand && y_ + room > limit_ + 1e-9 && !atTop_) {
            finishPage();
            startPage(row);
        }
        Page& page = doc_.pages.last();
        const double x0 = root_.page.marginLeft;
        for (const Element& e : b.elements) {
            PageItem item;
            item.rect = e.rect.translated(x0, y_);
            item.font = e.font;
            item.align = e.align;
            item.penWidth = e.penWidth;
            item.band = bandName;
            item.name = e.name;
            item.colour = e.colourOf ? e.colourOf(row) : e.colour;
            switch (e.kind) {
            case ElementKind::Line: item.kind = PageItem::Kind::Line; break;
            case ElementKind::Box: item.kind = PageItem::Kind::Box; break;
            case ElementKind::Image: {
                const auto& [bytes, at] = pictures.value(&e);
                // A row without its picture places none.
                if (!e.field.isEmpty() && bytes.isEmpty())
                    continue;
                item.kind = PageItem::Kind::Image;
                item.image = bytes;
                item.rect = at.translated(x0, y_);
                break;
            }
            case ElementKind::RichText: {
                const QString t = elementText(r, e, row, totals);
                item.kind = PageItem::Kind::RichText;
                item.html = t.isEmpty() || Qt::mightBeRichText(t) ? t : Qt::convertFromPlainText(t, Qt::WhiteSpaceNormal);
                item.text = QTextDocumentFragment::fromHtml(item.html).toPlainText();
                break;
            }
            case ElementKind::PageCount:
            case ElementKind::PageOfPages:
                placeholders_.append({int(doc_.pages.size()) - 1, int(page.items.size()), &e});
                break;
            case ElementKind::Memo: {
                const QStringList lines = memoLines.value(&e);
                item.text = lines.join(QLatin1Char('\n'));
                if (e.stretch)
                    item.rect.setHeight(std::max(e.rect.height(), lines.size() * measure_.lineHeight(e.font)));
                break;
            }
            default:
                item.text = elementText(r, e, row, totals);
                if (e.fitBox)
                    item.text = fitToBox(item.text, e);
                break;
            }
            page.items.append(item);
        }
        if (!pageBand) {
            y_ += h;
            atTop_ = false;
            for (const SubReport& sub : b.subReports) {
                if (!sub.report || !sub.source)
                    continue;
                std::unique_ptr<DataSource> src = sub.source(row);
                if (src)
                    runReport(*sub.report, *src, bandName + QStringLiteral(".sub"));
            }
        }
    }

    void startPage(const Row& row)
    {
        doc_.pages.append(Page());
        y_ = root_.page.marginTop;
        if (shows(root_.pageHeader, row)) {
            place(root_, root_.pageHeader, row, rootTotals_ ? *rootTotals_ : QList<Totals>{Totals()},
                  QStringLiteral("pageHeader"), true);
            y_ += root_.pageHeader.height;
        }
        atTop_ = true;
        detailsOnPage_ = 0;
        // Continued groups show their header again where asked.
        if (rootGroupsOpen_ && rootTotals_) {
            for (int l = 0; l < root_.groups.size(); ++l)
                if (root_.groups[l].reprintHeader && shows(root_.groups[l].header, lastRow_)) {
                    place(root_, root_.groups[l].header, lastRow_, *rootTotals_, QStringLiteral("groupHeader%1").arg(l), true);
                    y_ += bandHeight(root_, root_.groups[l].header, lastRow_, *rootTotals_, nullptr);
                }
        }
    }

    void finishPage()
    {
        if (!root_.pageFooter.visible)
            return;
        const double saved = y_;
        y_ = pageHeight_ - root_.page.marginBottom - root_.pageFooter.height;
        place(root_, root_.pageFooter, lastRow_, rootTotals_ ? *rootTotals_ : QList<Totals>{Totals()},
              QStringLiteral("pageFooter"), true);
        y_ = saved;
    }

    static QStringList sumFields(const Report& r)
    {
        QStringList out;
        auto scan = [&](const Band& b) {
            for (const Element& e : b.elements)
                if (e.kind == ElementKind::Sum && !out.contains(e.field.toUpper()))
                    out.append(e.field.toUpper());
        };
        scan(r.title); scan(r.pageHeader); scan(r.pageFooter); scan(r.detail); scan(r.summary);
        for (const Group& g : r.groups) {
            scan(g.header);
            scan(g.footer);
        }
        return out;
    }

    static QString groupKey(const Group& g, const Row& row)
    {
        return g.key ? g.key(row) : row.value(g.field).asString();
    }

    void runReport(const Report& r, DataSource& data, const QString& prefix)
    {
        const bool isRoot = &r == &root_;
        const int levels = int(r.groups.size());
        const QStringList sums = sumFields(r);
        QList<Totals> totals(levels + 1);   // groups, then the report
        if (isRoot)
            rootTotals_ = &totals;
        auto groupBand = [&](const char* kind, int l) { return prefix + QLatin1String(kind) + QString::number(l); };

        place(r, r.title, Row(), totals, prefix + QStringLiteral("title"));
        Row prev;
        bool any = false;
        while (data.next()) {
            const Row row = data.row();
            int from = any ? -1 : 0;
            if (any) {
                for (int l = 0; l < levels; ++l)
                    if (groupKey(r.groups[l], row) != groupKey(r.groups[l], prev)) {
                        from = l;
                        break;
                    }
                if (from >= 0) {
                    for (int l = levels - 1; l >= from; --l) {
                        place(r, r.groups[l].footer, prev, totals, groupBand("groupFooter", l));
                        totals[l] = Totals();
                    }
                }
            }
            if (isRoot)
                rootGroupsOpen_ = false;
            // A full page of detail lines: the next line, with the headers of
            // a group it opens, starts the next page.
            if (isRoot && r.detailLinesPerPage > 0 && detailsOnPage_ >= r.detailLinesPerPage && !atTop_
                && shows(r.detail, row)) {
                lastRow_ = prev;
                rootGroupsOpen_ = levels > 0 && from < 0;
                finishPage();
                startPage(row);
            }
            if (from >= 0 && levels > 0) {
                for (int l = from; l < levels; ++l) {
                    const Group& g = r.groups[l];
                    if (g.newPage && any && !atTop_) {
                        lastRow_ = prev;
                        finishPage();
                        startPage(row);
                    } else if (g.keepTogether && !atTop_) {
                        double need = 0;
                        for (int k = l; k < levels; ++k)
                            if (shows(r.groups[k].header, row))
                                need += bandHeight(r, r.groups[k].header, row, totals, nullptr);
                        if (shows(r.detail, row))
                            need += bandHeight(r, r.detail, row, totals, nullptr);
                        if (y_ + need > limit_ + 1e-9) {
                            finishPage();
                            startPage(row);
                        }
                    }
                    place(r, g.header, row, totals, groupBand("groupHeader", l));
                }
            }
            for (Totals& t : totals)
                t.add(row, sums);
            if (isRoot) {
                lastRow_ = row;
                rootGroupsOpen_ = levels > 0;
                if (shows(r.detail, row))
                    ++detailsOnPage_;
            }
            place(r, r.detail, row, totals, prefix + QStringLiteral("detail"));
            prev = row;
            any = true;
            ++doc_.rows;
        }
        if (isRoot)
            rootGroupsOpen_ = false;
        if (any)
            for (int l = levels - 1; l >= 0; --l)
                place(r, r.groups[l].footer, prev, totals, groupBand("groupFooter", l));
        if (r.summary.newPageBefore && any && !atTop_ && shows(r.summary, prev)) {
            lastRow_ = prev;
            finishPage();
            startPage(prev);
        }
        place(r, r.summary, prev, totals, prefix + QStringLiteral("summary"));
        if (isRoot)
            rootTotals_ = nullptr;
    }

    const Report& root_;
    Document doc_;
    TextMeasure measure_;
    QDateTime printedAt_;
    double pageHeight_ = 0;
    double limit_ = 0;
    double y_ = 0;
    bool atTop_ = true;
    int detailsOnPage_ = 0;   // the report's own detail lines on this page
    Row lastRow_;
    QList<Totals>* rootTotals_ = nullptr;
    bool rootGroupsOpen_ = false;
    int bandLevel_ = -1;
    QList<Placeholder> placeholders_;
};

} // namespace

Document layout(const Report& report, DataSource& data)
{
    Layouter l(report);
    return l.run(data);
}

Document layout(const PreparedReport& prepared)
{
    RowListSource rows = prepared.source();
    return layout(prepared.report, rows);
}

} // namespace velto::report
