#include "bankfile/bank_template.h"
#include "bankfile/bank_format.h"

#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::bankfile {

QVector<const TemplateField*> BankTemplate::record(QChar letter, bool longRange) const
{
    const QString from = QString(letter) + (longRange ? QStringLiteral("001") : QStringLiteral("10"));
    const QString to = QString(letter) + (longRange ? QStringLiteral("999") : QStringLiteral("99"));
    QVector<const TemplateField*> out;
    for (const TemplateField& f : fields)
        if (f.fieldType >= from && f.fieldType <= to)
            out.append(&f);
    return out;
}

const QVector<const TemplateField*>& RecordRows::of(QChar letter)
{
    auto it = rows_.find(letter);
    if (it == rows_.end())
        it = rows_.insert(letter, t_.record(letter, UsesLongRange(format_, letter)));
    return *it;
}

quint64 FieldCodeKeyOf(const QString& code)
{
    // Codes are ASCII; any other character is hashed by its low byte, and
    // a match is always confirmed on the text.
    quint64 h = FieldCodeKey({});
    for (QChar ch : code) {
        h ^= quint64(static_cast<unsigned char>(ch.unicode() & 0xFF));
        h *= 1099511628211ULL;
    }
    return h;
}

BankTemplate LoadBankTemplate(db::Database& db, const QString& code)
{
    BankTemplate t;
    db::Query h(db, QStringLiteral("SELECT * FROM OUTDSK_H WHERE CODE = :CODE"));
    h.bind(QStringLiteral("CODE"), code);
    h.open();
    if (h.eof())
        throw Error(QStringLiteral("Bank not yet selected"));
    auto text = [](const db::Query& q, const char* c) {
        const QString n = QString::fromLatin1(c);
        return q.hasColumn(n) ? q.text(n) : QString();
    };
    t.header.code = text(h, "CODE");
    t.header.desc = text(h, "DESC");
    t.header.internal = text(h, "INTERNAL");
    t.header.msg1 = text(h, "MSG1");
    t.header.msg2 = text(h, "MSG2");
    t.header.msg3 = text(h, "MSG3");
    t.header.bankFormat = text(h, "BANKFORMAT");
    t.header.version = text(h, "VERSION");
    t.header.xmlProlog = text(h, "XMLPROLOG");
    t.header.documentXmlns = text(h, "DOCUMENTXMLNS");
    t.header.documentXsi = text(h, "DOCUMENTXSI");

    db::Query d(db, QStringLiteral("SELECT * FROM OUTDSK_D WHERE CODE = :CODE ORDER BY FIELDTYPE"));
    d.bind(QStringLiteral("CODE"), code);
    d.open();
    for (; !d.eof(); d.next()) {
        TemplateField f;
        f.code = text(d, "CODE");
        f.fieldType = text(d, "FIELDTYPE");
        f.setFormulaCode(text(d, "FORMULA_CODE"));
        f.colFrom = int(d.integer(QStringLiteral("COL_FROM")));
        f.colTo = int(d.integer(QStringLiteral("COL_TO")));
        f.desc = text(d, "DESC");
        f.value = text(d, "VALUE");
        f.format = text(d, "FORMAT");
        f.trimFunction = text(d, "TRIMFUNCTION");
        f.delimiter = text(d, "DELIMITER");
        f.xmlTag = text(d, "XMLTAG");
        t.fields.append(f);
    }
    return t;
}

bool UsesLongRange(const BankFormat& format, QChar letter)
{
    const QString& letters = format.longRangeRecords;
    return letters == QLatin1String("*") || letters.contains(letter);
}

} // namespace velto::bankfile
