#include "journal/writers/automation_journal.h"

#include "common/values/format.h"
#include "journal/writers/customer_variants.h"
#include "journal/writers/export_support.h"
#include "journal/writers/standard_journal.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace velto::journal {

namespace {

QString aj(const char* s) { return QString::fromLatin1(s); }

sheet::CellPos cellAt(const QString& ref)
{
    const std::optional<sheet::CellPos> p = sheet::parseReference(ref.trimmed().toUpper());
    if (!p)
        throw InputError(aj("Invalid cell in the journal layout: %1").arg(ref));
    return *p;
}

struct Row {
    QString cell, code, value;
};

QList<Row> section(db::Database& db, const QString& layoutId, const char* letter)
{
    db::Query q(db, aj("SELECT CELL, FORMULA_CODE, [VALUE] FROM OUTGL_D WHERE CODE = :CODE AND FIELDTYPE >= :LOW "
                       "AND FIELDTYPE <= :HIGH ORDER BY FIELDTYPE"));
    q.bind(aj("CODE"), layoutId).bind(aj("LOW"), aj(letter) + aj("10")).bind(aj("HIGH"), aj(letter) + aj("99"));
    QList<Row> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.value(0).asString().trimmed(), q.value(1).asString().trimmed(), q.value(2).asString()});
    return out;
}

QString ajAmountText(Money m) { return common::formatMoney(aj("0.00"), m); }

} // namespace

sheet::CellValue TypedInput(const QString& text)
{
    if (text.startsWith(QLatin1Char('\'')))
        return sheet::CellValue::str(text.mid(1));
    static const QRegularExpression number(aj("^\\s*(\\()?\\s*(-?)(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d+)?\\s*(\\))?\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (m.hasMatch() && (!m.captured(3).isEmpty() || !m.captured(5).isEmpty())
        && m.captured(1).isEmpty() == m.captured(6).isEmpty() && !(m.captured(1).size() && m.captured(2).size())) {
        QString digits = m.captured(3) + m.captured(5);
        digits.remove(QLatin1Char(','));
        double v = common::strToFloat(digits);
        if (!m.captured(2).isEmpty() || !m.captured(1).isEmpty())
            v = -v;
        return sheet::CellValue::num(v);
    }
    return sheet::CellValue::str(text);
}

bool WriteAutomationJournal(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress)
{
    RefuseBlankExportName(r.file1);
    const ExportVariants::AutomationJournal a = ExportVariants::of(r.glId, r.layoutId).automationJournal;
    sheet::Workbook book;
    if (a.ownWorkbook)
        if (const std::optional<QString> f = ExportGlParam(db, r.layoutId, aj("EXCEL")); f && QFileInfo::exists(f->trimmed()))
            book = sheet::read(f->trimmed());
    if (book.sheets().isEmpty())
        book.addSheet(aj("Journal 1"));
    sheet::Sheet& s = book.sheets()[0];
    s.setName(aj("Journal 1"));
    auto type = [&](const QString& ref, const QString& text) {
        if (!text.isEmpty())
            s.set(cellAt(ref), TypedInput(text));
    };
    auto param = [&](const char* key) { return ExportGlParam(db, r.glId, aj(key)).value_or(QString()); };

    // The header comes before the lines: a FIELD there has no line to read.
    for (const Row& h : section(db, r.layoutId, "H")) {
        const QString& c = h.code;
        if (c == QLatin1String("FIX"))
            type(h.cell, h.value);
        else if (c == QLatin1String("JNDT") || c == QLatin1String("COMID") || c == QLatin1String("DESCR")
                 || c == QLatin1String("REF1") || c == QLatin1String("REF2") || c == QLatin1String("ISOCUR"))
            type(h.cell, param(c.toLatin1().constData()));
        else if (c == QLatin1String("YEAR"))
            type(h.cell, QString::number(r.year));
        else if (c == QLatin1String("MTH"))
            type(h.cell, QString::number(r.month).rightJustified(2, QLatin1Char('0')));
    }

    const QList<Row> detail = section(db, r.layoutId, "D");
    using O = ExportVariants::AutomationOrder;
    const QString order = a.order == O::ByLineSideAccount ? aj("LINE, DEBIT_CREDIT, GLCODE, COST_CENTRE, ID")
                          : a.order == O::BySideAccount   ? aj("DEBIT_CREDIT, GLCODE, COST_CENTRE, ID")
                                                          : aj("GLCODE, ID");
    db::Query lines(db, aj("SELECT * FROM GLCOST ORDER BY ") + order);
    int row = a.firstRow;
    int cells = 0;
    {
        ui::ProgressScope scope(progress, int(db::Query::scalar(db, aj("SELECT COUNT(*) FROM GLCOST")).asInt()),
                                aj("Exporting data Rec No : 0"));
        for (lines.open(); !lines.eof(); lines.next(), ++row) {
            if (!progress.step()) {
                prompt.warning(QString::fromLatin1(kExportStoppedMessage));
                return false;
            }
            const QString side = lines.value(aj("DEBIT_CREDIT")).asString();
            const Money amount = lines.value(aj("AMOUNT")).asMoney();
            for (const Row& d : detail) {
                ++cells;
                const QString ref = d.cell + QString::number(row);
                const QString& c = d.code;
                if (c == QLatin1String("FIELD"))
                    type(ref, lines.value(d.value.trimmed()).asString());
                else if (c == QLatin1String("FIX"))
                    type(ref, d.value);
                else if (c == QLatin1String("DEPT"))
                    type(ref, lines.value(aj("DEPARTMENT")).asString());
                else if (c == QLatin1String("CST"))
                    type(ref, lines.value(aj("COST_CENTRE")).asString());
                else if (c == QLatin1String("ACT#"))
                    type(ref, lines.value(aj("GLCODE")).asString());
                else if (c == QLatin1String("DESC"))
                    type(ref, lines.value(aj("GLDESC")).asString());
                else if (c == QLatin1String("DR_CR"))
                    type(ref, side == QLatin1String("C") ? aj("50") : aj("40"));
                else if (c == QLatin1String("AMT"))
                    type(ref, ajAmountText(side == QLatin1String("D") ? amount.abs() : -amount.abs()));
                else if (c == QLatin1String("LN"))
                    type(ref, common::formatInt(aj("0.00"), cells));
                else if (c == QLatin1String("AMT_C"))
                    type(ref, side == QLatin1String("C") ? ajAmountText(amount.abs()) : aj("0.00"));
                else if (c == QLatin1String("AMT_D"))
                    type(ref, side == QLatin1String("D") ? ajAmountText(amount.abs()) : aj("0.00"));
                else if (c == QLatin1String("AMT+"))
                    type(ref, ajAmountText(amount.abs()));
                else if (c == QLatin1String("AMOUNT"))
                    type(ref, ajAmountText(amount));
            }
        }
    }
    if (a.footerAndTotals) {
        const int footer = row + 1;
        for (const Row& f : section(db, r.layoutId, "F"))
            if (f.code == QLatin1String("FIX"))
                type(f.cell + QString::number(footer), f.value);
        const int last = footer - 1;
        for (const auto& [cell, key] : {std::pair{"S4", 40.0}, std::pair{"T4", 50.0}}) {
            double sum = 0;
            for (int n = a.firstRow; n <= last; ++n) {
                const sheet::CellValue k = s.value(n - 1, sheet::columnIndex(aj("N")));
                const sheet::CellValue t = s.value(n - 1, sheet::columnIndex(aj("T")));
                const bool matches = (k.type == sheet::CellValue::Type::Number && k.number == key)
                                     || (k.type == sheet::CellValue::Type::Text && k.text == QString::number(key));
                if (matches && t.type == sheet::CellValue::Type::Number)
                    sum += t.number;
            }
            s.set(cellAt(aj(cell)),
                  sheet::CellValue::formula(QStringLiteral("SUMIF(N%1:N%2,\"%3\",T%1:T%2)").arg(a.firstRow).arg(last).arg(key),
                                            sum));
        }
    }
    AutoFitColumns(s, 0, s.lastCol());
    sheet::write(book, r.file1.trimmed(), sheet::Format::Xls);
    prompt.info(aj("- EXPORT EXCEL FILE COMPLETED -"));
    return true;
}

} // namespace velto::journal
