#include "dbupgrade/index_catalogue.h"

#include "platform/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace velto::dbupgrade {

namespace {

const char kBuiltIn[] =
#include "dbupgrade/indexes.json.inc"
    ;

[[noreturn]] void bad(const QString& what) { throw Error(QStringLiteral("Index catalogue: ") + what); }

Guard guardOf(const QJsonValue& v)
{
    const QString g = v.toString();
    if (g.isEmpty() || g == QLatin1String("none")) return Guard::None;
    if (g == QLatin1String("show")) return Guard::Show;
    if (g == QLatin1String("ignore")) return Guard::Ignore;
    bad(QStringLiteral("unknown guard ") + g);
}

TagFailure failureOf(const QString& f)
{
    if (f.isEmpty()) return TagFailure::Raise;
    if (f == QLatin1String("ignore")) return TagFailure::Ignore;
    if (f == QLatin1String("show")) return TagFailure::Show;
    if (f == QLatin1String("showStop")) return TagFailure::ShowStop;
    if (f == QLatin1String("ignoreStop")) return TagFailure::IgnoreStop;
    if (f == QLatin1String("retryPlain")) return TagFailure::RetryPlain;
    bad(QStringLiteral("unknown failure mode ") + f);
}

QList<ColumnCondition> conditionsOf(const QJsonValue& v)
{
    QList<ColumnCondition> r;
    for (const QJsonValue& c : v.toArray()) {
        const QJsonObject o = c.toObject();
        r.append({o.value(QLatin1String("column")).toString(), o.value(QLatin1String("present")).toBool(true)});
    }
    return r;
}

QList<IndexTag> tagsOf(const QJsonValue& v)
{
    QList<IndexTag> tags;
    for (const QJsonValue& t : v.toArray()) {
        const QJsonObject o = t.toObject();
        IndexTag tag;
        tag.name = o.value(QLatin1String("name")).toString();
        tag.key = o.value(QLatin1String("key")).toString();
        if (tag.name.isEmpty() || tag.key.trimmed().isEmpty()) bad(QStringLiteral("tag without name or key"));
        tag.unique = o.value(QLatin1String("unique")).toBool();
        tag.descending = o.value(QLatin1String("descending")).toBool();
        tag.when = conditionsOf(o.value(QLatin1String("when")));
        tag.uniqueWhen = conditionsOf(o.value(QLatin1String("uniqueWhen")));
        tag.onFail = failureOf(o.value(QLatin1String("onFail")).toString());
        tag.retryMessage = o.value(QLatin1String("message")).toString();
        tag.retrySuffix = o.value(QLatin1String("suffix")).toString();
        tags.append(tag);
    }
    return tags;
}

QStringList stringsOf(const QJsonValue& v)
{
    QStringList r;
    for (const QJsonValue& s : v.toArray()) r << s.toString();
    return r;
}

ReindexRoutine routineOf(const QString& key, const QJsonObject& o)
{
    ReindexRoutine r;
    r.key = key.toUpper();
    r.table = o.value(QLatin1String("table")).toString();
    r.shown = o.value(QLatin1String("shown")).toString(r.table);
    r.label = o.value(QLatin1String("label")).toString();
    r.tags = tagsOf(o.value(QLatin1String("tags")));
    r.variants = stringsOf(o.value(QLatin1String("variants")));
    r.guard = guardOf(o.value(QLatin1String("guard")));
    r.guardSuffix = o.value(QLatin1String("suffix")).toString();
    if (o.contains(QLatin1String("secondPass"))) {
        const QJsonObject sp = o.value(QLatin1String("secondPass")).toObject();
        r.secondPass = tagsOf(sp.value(QLatin1String("tags")));
        r.secondPassMessage = sp.value(QLatin1String("message")).toString();
    }
    r.reportMissing = stringsOf(o.value(QLatin1String("reportMissing")));
    if (o.contains(QLatin1String("then"))) {
        const QJsonObject t = o.value(QLatin1String("then")).toObject();
        r.followers = stringsOf(t.value(QLatin1String("routines")));
        r.followersWhen = t.value(QLatin1String("when")).toString();
        r.followersGuard = guardOf(t.value(QLatin1String("guard")));
    }
    if (r.table.isEmpty()) bad(QStringLiteral("routine without table: ") + key);
    return r;
}

} // namespace

void IndexCatalogue::reindexByNameAfter(const QString& after, const QString& name)
{
    for (ReindexGroup& g : groups_)
        for (int i = 0; i < g.items.size(); ++i)
            if (g.items[i].byName && g.items[i].key == after) {
                g.items.insert(i + 1, ReindexItem{true, name});
                return;
            }
    throw Error(QStringLiteral("No table %1 in the reindex of all tables").arg(after));
}

IndexCatalogue IndexCatalogue::parse(const QByteArray& json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (doc.isNull()) bad(err.errorString() + QStringLiteral(" at ") + QString::number(err.offset));
    const QJsonObject root = doc.object();
    IndexCatalogue c;
    const QJsonObject routines = root.value(QLatin1String("routines")).toObject();
    for (auto it = routines.begin(); it != routines.end(); ++it)
        c.routines_.insert(it.key().toUpper(), routineOf(it.key(), it.value().toObject()));
    const QJsonObject byName = root.value(QLatin1String("byName")).toObject();
    for (auto it = byName.begin(); it != byName.end(); ++it)
        c.byName_.insert(it.key(), routineOf(it.key(), it.value().toObject()));
    c.byNameOrder_ = stringsOf(root.value(QLatin1String("byNameOrder")));
    for (const QJsonValue& g : root.value(QLatin1String("reindexAll")).toArray()) {
        const QJsonObject o = g.toObject();
        ReindexGroup group;
        group.guard = guardOf(o.value(QLatin1String("guard")));
        for (const QJsonValue& i : o.value(QLatin1String("items")).toArray()) {
            const QJsonObject io = i.toObject();
            ReindexItem item;
            item.byName = io.contains(QLatin1String("byName"));
            item.key = io.value(item.byName ? QLatin1String("byName") : QLatin1String("routine")).toString();
            if (!item.byName && !c.routines_.contains(item.key.toUpper()))
                bad(QStringLiteral("unknown routine ") + item.key);
            group.items.append(item);
        }
        c.groups_.append(group);
    }
    for (const ReindexRoutine& r : std::as_const(c.routines_))
        for (const QString& f : r.followers)
            if (!c.routines_.contains(f.toUpper())) bad(QStringLiteral("unknown follower ") + f);
    return c;
}

const IndexCatalogue& IndexCatalogue::builtIn()
{
    static const IndexCatalogue c = parse(QByteArray(kBuiltIn));
    return c;
}

const ReindexRoutine* IndexCatalogue::routine(const QString& key) const
{
    QString k = key.toUpper();
    if (k.endsWith(QLatin1String(".ADT"))) k.chop(4);
    auto it = routines_.constFind(k);
    return it == routines_.cend() ? nullptr : &it.value();
}

const ReindexRoutine* IndexCatalogue::byNameEntry(const QString& name) const
{
    auto it = byName_.constFind(name);
    return it == byName_.cend() ? nullptr : &it.value();
}

QStringList IndexCatalogue::routineKeys() const
{
    QStringList k = routines_.keys();
    std::sort(k.begin(), k.end());
    return k;
}

} // namespace velto::dbupgrade
