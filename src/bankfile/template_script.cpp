#include "bankfile/template_script.h"

#include "bankfile/bank_template.h"
#include "bankfile/bank_text.h"
#include "platform/error.h"
#include "platform/safe_file.h"


namespace velto::bankfile {

namespace {
QString tsQuoted(const QString& t)
{
    QString q = t;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}
} // namespace

QString TemplateScript(db::Database& db, const QString& code)
{
    const BankTemplate t = LoadBankTemplate(db, code);
    const TemplateHeader& h = t.header;
    QString out;
    auto line = [&](const QString& s) { out += QStringLiteral("    ") + s + QStringLiteral(";\n"); };
    line(QStringLiteral("DeleteOUTDSK(") + tsQuoted(h.code) + QStringLiteral(",'H')"));
    // Joined, not substituted: a value may itself hold "%1".
    auto call = [&](const char* name, const QStringList& args) {
        line(QLatin1String(name) + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')'));
    };
    call("UpdateHeader", {tsQuoted(h.code), tsQuoted(h.desc), tsQuoted(h.internal), tsQuoted(h.msg1), tsQuoted(h.msg2),
                          tsQuoted(h.msg3), tsQuoted(h.bankFormat), tsQuoted(h.version), tsQuoted(h.xmlProlog),
                          tsQuoted(h.documentXmlns)});
    line(QStringLiteral("DeleteOUTDSK(") + tsQuoted(h.code) + QStringLiteral(",'D')"));
    for (const QChar letter : {QLatin1Char('D'), QLatin1Char('F')})
        for (const TemplateField& f : t.fields) {
            if (!f.fieldType.startsWith(letter))
                continue;
            call("UpdateDetail", {tsQuoted(f.code), tsQuoted(f.fieldType), tsQuoted(f.formulaCode),
                                  QString::number(f.colFrom), QString::number(f.colTo),
                                  tsQuoted(AllowedCharacters(f.desc).left(10)), tsQuoted(f.value), tsQuoted(f.format),
                                  tsQuoted(f.trimFunction), tsQuoted(f.delimiter), tsQuoted(f.xmlTag)});
        }
    return out;
}

void WriteTemplateScript(db::Database& db, const QString& code, const QString& path)
{
    const QString text = TemplateScript(db, code);
    WriteFileSafely(path, toWindows1252(text));
}

} // namespace velto::bankfile
