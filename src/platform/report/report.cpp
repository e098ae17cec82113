// The report model: page sizes, rows and their sources, bands, and the page
// model's readers.

#include "platform/report/report.h"

#include <algorithm>
#include <cmath>

namespace velto::report {

// ---------- page setup ----------

QSizeF PageSetup::sizeMm() const
{
    QSizeF s;
    switch (paper) {
    case Paper::A4: s = {210.0, 297.0}; break;
    case Paper::Letter: s = {215.9, 279.4}; break;
    case Paper::Legal: s = {215.9, 355.6}; break;
    case Paper::Fanfold: s = {279.4, 431.8}; break;
    }
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

// ---------- rows ----------

Row::Row(QStringList fields, QList<db::Value> values) : values_(std::move(values))
{
    fields_.reserve(fields.size());
    for (const QString& f : fields)
        fields_.append(f.toUpper());
}

db::Value Row::value(const QString& field) const
{
    const qsizetype i = fields_.indexOf(field.toUpper());
    if (i < 0)
        throw ReportError(QStringLiteral("Report field not found: %1").arg(field));
    return values_.value(i);
}

bool Row::has(const QString& field) const
{
    return fields_.contains(field.toUpper());
}

bool QuerySource::next()
{
    if (!started_) {
        started_ = true;
        if (!q_.isOpen())
            q_.open();
        fields_ = q_.columnNames();
        return !q_.eof();
    }
    return q_.next();
}

Row QuerySource::row() const
{
    QList<db::Value> values;
    values.reserve(fields_.size());
    for (int i = 0; i < fields_.size(); ++i)
        values.append(q_.value(i));
    return Row(fields_, values);
}

// ---------- bands ----------

Element& Band::add(ElementKind kind, QRectF rect)
{
    Element e;
    e.kind = kind;
    e.rect = rect;
    elements.append(e);
    return elements.last();
}

Element& Band::text(const QString& caption, QRectF rect, Align a)
{
    Element& e = add(ElementKind::Text, rect);
    e.text = caption;
    e.align = a;
    return e;
}

Element& Band::field(const QString& f, QRectF rect, Align a, const QString& format)
{
    Element& e = add(ElementKind::Field, rect);
    e.field = f;
    e.align = a;
    e.format = format;
    return e;
}

// ---------- page model ----------

static bool readingOrder(const PageItem* a, const PageItem* b)
{
    const double ay = std::round(a->rect.top() * 100), by = std::round(b->rect.top() * 100);
    if (ay != by)
        return ay < by;
    return a->rect.left() < b->rect.left();
}

static QList<const PageItem*> ordered(const Page& p)
{
    QList<const PageItem*> v;
    for (const PageItem& i : p.items)
        if (i.kind == PageItem::Kind::Text || i.kind == PageItem::Kind::RichText)
            v.append(&i);
    std::stable_sort(v.begin(), v.end(), readingOrder);
    return v;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem* i : ordered(*this))
        out.append(i->text);
    return out;
}

QStringList Page::textsOf(const QString& name) const
{
    QStringList out;
    for (const PageItem* i : ordered(*this))
        if (i->name == name)
            out.append(i->text);
    return out;
}

bool Page::contains(const QString& text) const
{
    return std::any_of(items.cbegin(), items.cend(), [&](const PageItem& i) { return i.text == text; });
}

QStringList Document::textsOf(const QString& name) const
{
    QStringList out;
    for (const Page& p : pages)
        out += p.textsOf(name);
    return out;
}

RowListSource PreparedReport::source() const
{
    RowListSource s(fields);
    for (const QList<db::Value>& r : rows)
        s.add(r);
    return s;
}

void PreparedReport::addRows(db::Query& q)
{
    QuerySource source(q);
    while (source.next()) {
        const Row row = source.row();
        fields = row.fields();
        rows.append(row.values());
    }
}

QString plainText(const db::Value& v, const QString& format)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return QString();
    case db::Value::Kind::Money: return v.asMoney().toString(2);
    case db::Value::Kind::Double: return Money::fromDouble(v.asDouble()).toString(2);
    case db::Value::Kind::Date: return v.asDate().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format);
    case db::Value::Kind::Time: return v.asTime().toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : format);
    case db::Value::Kind::DateTime:
        return v.asDateTime().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : format);
    default: return v.asString();
    }
}

} // namespace velto::report
