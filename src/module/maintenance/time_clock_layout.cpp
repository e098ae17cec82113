#include "module/maintenance/time_clock_layout.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::module {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

const QString kFields = QStringLiteral("SELECT RID, CATEGORY, ID2, [TABLE], ALLOW_DED_CODE, [TYPE], [DESC], WIDTH FROM TCLKDTL ");

QList<TimeClockField> readFields(db::Query& r)
{
    QList<TimeClockField> out;
    for (r.open(); !r.eof(); r.next())
        out.append({r.integer(q("RID")), r.text(q("CATEGORY")), r.integer(q("ID2")), r.text(q("TABLE")),
                    r.text(q("ALLOW_DED_CODE")), r.text(q("TYPE")), r.text(q("DESC")), int(r.integer(q("WIDTH")))});
    return out;
}

} // namespace

TimeClockLayout::TimeClockLayout(db::Database& db, QString year, bool mayWrite)
    : db_(db), year_(std::move(year)), write_(mayWrite)
{
}

void TimeClockLayout::requireWrite() const
{
    if (!write_)
        throw InputError(q("Sorry, Access Denied!"));
}

QList<LibraryCode> TimeClockLayout::allowanceCodes() const
{
    db::Query r(db_, q("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y ORDER BY ALLOW_CODE"));
    r.bind(q("Y"), year_);
    QList<LibraryCode> out;
    for (r.open(); !r.eof(); r.next())
        out.append({r.text(q("ALLOW_CODE")), r.text(q("DESC"))});
    return out;
}

std::optional<QString> TimeClockLayout::codeDescription(const QString& code) const
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    db::Query r(db_, q("SELECT [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :C"));
    r.bind(q("Y"), year_).bind(q("C"), code.trimmed());
    r.open();
    if (r.eof())
        return std::nullopt;
    return r.text(q("DESC"));
}

int TimeClockLayout::refreshDescriptions()
{
    if (!write_)
        return 0;
    db::Transaction t(db_);
    db::Query fields(db_, q("SELECT T.RID, T.[DESC], A.[DESC] AS CODE_DESC FROM TCLKDTL T JOIN ALLOWNCE A "
                            "ON A.ALLOW_CODE = T.ALLOW_DED_CODE AND A.[YEAR] = :Y WHERE T.CATEGORY <> 'HD' "
                            "ORDER BY T.CATEGORY, T.ID2"));
    fields.bind(q("Y"), year_);
    QList<std::pair<qint64, QString>> rows;
    for (fields.open(); !fields.eof(); fields.next()) {
        const QString d = fields.text(q("CODE_DESC")).left(25);
        if (d != fields.text(q("DESC")))
            rows.append({fields.integer(q("RID")), d});
    }
    fields.close();
    db::Query w(db_, q("UPDATE TCLKDTL SET [DESC] = :D WHERE RID = :R"));
    for (const auto& [rid, description] : rows) {
        w.bind(q("D"), description).bind(q("R"), rid);
        w.exec();
    }
    t.commit();
    return int(rows.size());
}

QList<TimeClockField> TimeClockLayout::fixedFields() const
{
    db::Query r(db_, kFields + q("WHERE CATEGORY = 'HD' ORDER BY ID2"));
    return readFields(r);
}

QList<TimeClockField> TimeClockLayout::payCodeFields() const
{
    db::Query r(db_, kFields + q("WHERE CATEGORY <> 'HD' ORDER BY CATEGORY, ID2"));
    return readFields(r);
}

void TimeClockLayout::setFixedWidth(qint64 rid, int width)
{
    requireWrite();
    db::Query::run(db_, q("UPDATE TCLKDTL SET WIDTH = :W WHERE RID = :R AND CATEGORY = 'HD'"), {{q("W"), width}, {q("R"), rid}});
}

TimeClockField TimeClockLayout::appendPayCodeField()
{
    requireWrite();
    db::Query w(db_, q("INSERT INTO TCLKDTL (CATEGORY, [TABLE]) VALUES ('TD', 'P_DTRXAW')") + db::Query::returningRid(db_));
    const qint64 rid = w.execInsert()->value();
    db::Query r(db_, kFields + q("WHERE RID = :R"));
    r.bind(q("R"), rid);
    return readFields(r).value(0);
}

void TimeClockLayout::setPayCodeField(qint64 rid, const QString& code, const QString& description, int width)
{
    requireWrite();
    const QString c = code.trimmed().toUpper();
    const QString d = codeDescription(c).value_or(description).left(25);
    db::Query::run(db_, q("UPDATE TCLKDTL SET ALLOW_DED_CODE = :C, [DESC] = :D, WIDTH = :W WHERE RID = :R AND CATEGORY <> 'HD'"),
                   {{q("C"), c}, {q("D"), d}, {q("W"), width}, {q("R"), rid}});
}

void TimeClockLayout::removeField(qint64 rid)
{
    requireWrite();
    db::Query::run(db_, q("DELETE FROM TCLKDTL WHERE RID = :R AND CATEGORY <> 'HD'"), {{q("R"), rid}});
}

} // namespace velto::module
