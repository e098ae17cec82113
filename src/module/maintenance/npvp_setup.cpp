#include "module/maintenance/npvp_setup.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QRegularExpression>

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

double number(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

} // namespace

const QList<NpvpColumn>& NpvpColumns()
{
    static const QList<NpvpColumn> c = {{"YEAR", "YEAR"},          {"ALLOW_CODE", "Allowance "},
                                        {"FIXAMOUNT", "Fix Amount$"}, {"PERCENT", "Percentage%"},
                                        {"MIN_AMT", "Min Amount$"},   {"MTH", "Month"}};
    return c;
}

NpvpSetup::NpvpSetup(db::Database& db, QString year, bool mayWrite) : db_(db), year_(std::move(year)), write_(mayWrite)
{
}

void NpvpSetup::requireWrite() const
{
    if (!write_)
        throw InputError(L("Sorry, Access Denied!"));
}

QList<LibraryCode> NpvpSetup::categories() const { return LibraryCodes(db_, L("CAT")); }

QList<LibraryCode> NpvpSetup::allowances() const
{
    QList<LibraryCode> out;
    db::Query q(db_, L("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y ORDER BY ALLOW_CODE"));
    q.bind(L("Y"), year_);
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(L("ALLOW_CODE")), q.text(L("DESC"))});
    return out;
}

QList<NpvpSetupRow> NpvpSetup::rows(const QString& category) const
{
    QList<NpvpSetupRow> out;
    db::Query q(db_, L("SELECT * FROM NPVP WHERE CLASS_CODE = :C ORDER BY [YEAR], RID"));
    q.bind(L("C"), category.trimmed());
    for (q.open(); !q.eof(); q.next())
        out.append({q.integer(L("RID")), q.text(L("YEAR")), q.text(L("ALLOW_CODE")), q.dbl(L("FIXAMOUNT")),
                    q.dbl(L("PERCENT")), q.dbl(L("MIN_AMT")), q.integer(L("MTH"))});
    return out;
}

qint64 NpvpSetup::addRow(const QString& category)
{
    requireWrite();
    db::Query q(db_, L("INSERT INTO NPVP (CLASS_CODE, [YEAR], ALLOW_CODE) VALUES (:C, '', '')") +
                         db::Query::returningRid(db_));
    q.bind(L("C"), category.trimmed());
    return q.execInsert()->value();
}

db::Value NpvpSetup::checkedValue(int column, const QString& text) const
{
    const QString t = text.trimmed();
    db::Value v;
    switch (column) {
    case 0:
        if (!t.isEmpty() && !QRegularExpression(L("^[0-9]{1,4}$")).match(t).hasMatch())
            throw InputError(QStringLiteral("'%1' is not a valid year").arg(text));
        v = t;
        break;
    case 1: {
        QString spelled;
        for (const LibraryCode& a : allowances())
            if (a.code.compare(t, Qt::CaseInsensitive) == 0)
                spelled = a.code;
        if (spelled.isEmpty())
            throw InputError(L("Invalid Allowance code !"));
        v = spelled;
        break;
    }
    case 2:
        if (!t.isEmpty() && !QRegularExpression(L("^-?[0-9]{0,6}(\\.[0-9]{0,2})?$")).match(t).hasMatch())
            throw InputError(QStringLiteral("'%1' is not a valid fixed amount").arg(text));
        v = number(t);
        break;
    case 3:
    case 4: v = number(t); break;
    case 5: {
        bool ok = true;
        const qint64 n = t.isEmpty() ? 0 : t.toLongLong(&ok);
        if (!ok)
            throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        v = n;
        break;
    }
    default: throw InputError(QStringLiteral("No column %1").arg(column));
    }
    return v;
}

void NpvpSetup::setValue(qint64 rid, int column, const QString& text)
{
    requireWrite();
    const db::Value v = checkedValue(column, text);
    db::Query::run(db_, QStringLiteral("UPDATE NPVP SET [%1] = :V WHERE RID = :R").arg(QLatin1String(NpvpColumns()[column].field)),
                   {{L("V"), v}, {L("R"), rid}});
}

void NpvpSetup::removeRow(qint64 rid)
{
    requireWrite();
    db::Query::run(db_, L("DELETE FROM NPVP WHERE RID = :R"), {{L("R"), rid}});
}

} // namespace velto::module
