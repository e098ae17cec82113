#pragma once
// The template of a bank format as the export reads it: the header row
// (OUTDSK_H) and the field rows (OUTDSK_D) in CODE;FIELDTYPE order.

#include <QHash>
#include <QString>
#include <QVector>
#include <string_view>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

struct BankFormat;

// A field code's number (FNV-1a of its characters): the field codes are
// told apart by it first, so a detail line compares numbers, and a code's
// text only once its number matched.
constexpr quint64 FieldCodeKey(std::string_view code)
{
    quint64 h = 14695981039346656037ULL;
    for (char ch : code) {
        h ^= quint64(static_cast<unsigned char>(ch));
        h *= 1099511628211ULL;
    }
    return h;
}
quint64 FieldCodeKeyOf(const QString& code);

struct TemplateField {
    QString code, fieldType, formulaCode;
    int colFrom = 0, colTo = 0;
    QString desc, value, format, trimFunction, delimiter, xmlTag;
    // FieldCodeKeyOf(formulaCode), worked out once when the template is
    // read; 0 until then. Change the code through setFormulaCode.
    quint64 codeKey = 0;
    int width() const { return colTo - colFrom + 1; }
    void setFormulaCode(const QString& code)
    {
        formulaCode = code;
        codeKey = FieldCodeKeyOf(code);
    }
};

struct TemplateHeader {
    QString code, desc, internal, msg1, msg2, msg3, bankFormat, version, xmlProlog, documentXmlns, documentXsi;
};

struct BankTemplate {
    TemplateHeader header;
    QVector<TemplateField> fields;   // CODE;FIELDTYPE order

    // The rows of a record letter: FIELDTYPE from letter+"10" to letter+"99"
    // compared as texts, or from letter+"001" to letter+"999" for the long
    // range.
    QVector<const TemplateField*> record(QChar letter, bool longRange) const;
};

// The rows of each record of a template, picked once for a run.
class RecordRows {
public:
    RecordRows(const BankTemplate& t, const BankFormat& format) : t_(t), format_(format) {}
    const QVector<const TemplateField*>& of(QChar letter);

private:
    const BankTemplate& t_;
    const BankFormat& format_;
    QHash<QChar, QVector<const TemplateField*>> rows_;
};

// Reads the template of a code; a missing header raises velto::Error.
BankTemplate LoadBankTemplate(db::Database& db, const QString& code);

// Whether the format reads the record of the letter over the long range.
bool UsesLongRange(const BankFormat& format, QChar letter);

} // namespace velto::bankfile
