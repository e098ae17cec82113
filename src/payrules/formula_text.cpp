#include "payrules/formula_text.h"

#include "common/values/format.h"

#include <QRegularExpression>

namespace velto::payrules {

namespace formula_text_detail {

QString amountText(const QString& code, const ItemAmountLookup& amountOf)
{
    const std::optional<Money> amount = amountOf ? amountOf(code) : std::nullopt;
    return amount ? common::formatMoney(QStringLiteral("#0.00"), *amount) : QStringLiteral("0.00");
}

} // namespace formula_text_detail

QString SubstituteItemAmounts(const QString& mode, const QString& line, const ItemAmountLookup& amountOf)
{
    const bool square = mode == QLatin1String("T");
    const QChar open = square ? QLatin1Char('[') : QLatin1Char('<');
    const QChar close = square ? QLatin1Char(']') : QLatin1Char('>');
    QString out;
    out.reserve(line.size() + 16);
    int codeStart = -1;   // index after the open bracket while inside one
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (codeStart < 0) {
            if (c == open) codeStart = i + 1;
            else out += c;
        } else if (c == close) {
            out += formula_text_detail::amountText(line.mid(codeStart, i - codeStart).trimmed(), amountOf);
            codeStart = -1;
        }
    }
    // Never closed: dropping the rest would leave a shorter formula that
    // still reads and gives a wrong amount without a word.
    if (codeStart >= 0) out += line.mid(codeStart - 1);
    return out;
}

QString FormulaScriptText(const QString& formula, const ItemAmountLookup& amountOf)
{
    return QStringLiteral("function GetValue:String; \nbegin \nResult := ")
        + SubstituteItemAmounts(QStringLiteral("F"), formula, amountOf) + QStringLiteral("\nend;");
}

QString AdvanceScriptText(const QString& memo, const ItemAmountLookup& amountOf)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines{QStringLiteral("function GetValue:String; ")};
    for (const QString& line : memo.split(lineBreak))
        lines << SubstituteItemAmounts(QStringLiteral("T"), line, amountOf);
    return lines.join(QLatin1Char('\n'));
}

FormulaScript ScriptForKind(const QString& kind, const FormulaSources& sources, const ItemAmountLookup& amountOf)
{
    FormulaScript s;
    if (kind == QLatin1String("FORMULA")) {
        s.text = FormulaScriptText(sources.formulaText, amountOf);
    } else if (kind == QLatin1String("ADVANCE")) {
        if (sources.advanceMemo) {
            s.text = AdvanceScriptText(*sources.advanceMemo, amountOf);
            s.maintenanceNote = QStringLiteral(" memo ") + *s.text;
        }
    } else if (sources.actualFormula) {
        s.text = FormulaScriptText(*sources.actualFormula, amountOf);
    } else {
        s.maintenanceNote = QStringLiteral("Allw/Ded not Found! ") + sources.itemCode;
    }
    return s;
}

} // namespace velto::payrules
