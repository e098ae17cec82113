#include "journal/writers/layout_sheet.h"

#include "common/values/format.h"
#include "journal/gl_setup.h"
#include "journal/text_tags.h"
#include "journal/writers/cell_template.h"
#include "journal/writers/customer_variants.h"
#include "journal/writers/export_support.h"
#include "journal/writers/standard_journal.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>

#include <algorithm>

namespace velto::journal {

namespace {

QString ls(const char* s) { return QString::fromLatin1(s); }

enum class RowKind { AHeader, BHeader, Header, Detail };

// One call's state: the settings read once, the row number and the detail
// counter.
class LayoutSheetWriter {
public:
    LayoutSheetWriter(db::Database& db, const JournalExportRequest& r, sheet::Sheet& sheet, ui::Prompt& prompt)
        : db_(db), r_(r), sheet_(sheet), prompt_(prompt)
    {
        const QDate first(r.year, r.month, 1);
        periodEnd_ = first.addDays(first.daysInMonth() - 1);
        maxWidth_ = glpara(r.glId, "IS_MAX_WIDTH").has_value();
        const std::optional<QString> pos = glpara(r.layoutId, "POS");
        row_ = pos ? common::strToInt(*pos) : 1;
    }

    bool write(const QString& layoutCode, ui::Progress& progress)
    {
        for (const char* section : {"A", "B", "H"}) {
            const QList<CellTemplateRow> rows = ReadCellTemplateSection(db_, layoutCode, ls(section));
            if (rows.isEmpty() || rows.first().fieldType != ls(section) + ls("10"))
                continue;
            writeRow(rows, section[0] == 'A' ? RowKind::AHeader : section[0] == 'B' ? RowKind::BHeader : RowKind::Header,
                     nullptr);
        }
        const QList<CellTemplateRow> detail = ReadCellTemplateSection(db_, layoutCode, ls("D"));
        const int count = int(db::Query::scalar(db_, ls("SELECT COUNT(*) FROM GLCOST WHERE USERID = :USERID"),
                                                {{ls("USERID"), r_.userId}})
                                  .asInt());
        ui::ProgressScope scope(progress, count, ls("Preparing Excel Report... Please Wait"));
        QStringList named;
        for (const CellTemplateRow& t : detail)
            if (t.formulaCode == QLatin1String("FIELD"))
                named << t.value;
        const QString columns = JournalLineColumns(db_, {ls("DEBIT_CREDIT"), ls("AMOUNT"), ls("EX_RATE"), ls("GLCODE")}, named);
        db::Query lines(db_, ls("SELECT ") + columns + ls(" FROM GLCOST WHERE USERID = :USERID ORDER BY ")
                                 + LayoutSheetOrder(r_.lineOrder));
        lines.bind(ls("USERID"), r_.userId);
        counter_ = 1;
        for (lines.open(); !lines.eof(); lines.next()) {
            if (!progress.step())
                return false;
            writeRow(detail, RowKind::Detail, &lines);
        }
        return true;
    }

private:
    std::optional<QString> glpara(const QString& code, const char* key) { return ExportGlParam(db_, code, ls(key)); }
    QString param(const QString& code, const char* key)
    {
        const QString k = code + QChar(0x1f) + QLatin1String(key);
        if (const auto it = params_.constFind(k); it != params_.cend())
            return *it;
        const QString v = glpara(code, key).value_or(QString());
        params_.insert(k, v);
        return v;
    }
    QString expandTags(const QString& text)
    {
        LineTagContext ctx;
        ctx.glId = r_.glId;
        ctx.year = r_.year;
        ctx.month = r_.month;
        ctx.companyId = r_.companyId;
        const QDateTime t = now();
        ctx.today = t.date();
        ctx.now = t.time();
        for (const char* key : {"REFD", "COMID"})
            ctx.glOptions.insert(ls(key), param(r_.glId, key));
        return ExpandLineTags(text, ctx, setup_);
    }
    QDateTime now() const { return r_.now.isValid() ? r_.now : QDateTime::currentDateTime(); }

    QString accountField(const QString& glCode, const QString& column)
    {
        db::Query q(db_, ls("SELECT * FROM GLCODE WHERE GLCODE = :CODE"));
        q.bind(ls("CODE"), glCode);
        q.open();
        if (q.eof() || !q.hasColumn(column))
            return QString();
        return q.value(column).asString();
    }

    // The value of a title or detail cell; nullopt: a number (EX_RATE).
    sheet::CellValue value(const CellTemplateRow& t, const db::Query* line)
    {
        using sheet::CellValue;
        const QString& code = t.formulaCode;
        auto is = [&](const char* c) { return code == QLatin1String(c); };
        auto text = [](const QString& s) { return CellValue::str(s); };
        auto field = [&](const char* column) { return line ? line->value(ls(column)).asString() : QString(); };
        const bool debit = field("DEBIT_CREDIT") == QLatin1String("D");
        const bool credit = field("DEBIT_CREDIT") == QLatin1String("C");
        if (is("EXRATE"))
            return text(param(r_.glId, "EXRATE"));
        if (is("REFD"))
            return text(param(r_.glId, "REFD"));
        if (is("DRCRSH"))
            return text(debit ? ls("S") : ls("H"));
        if (is("FDESC"))
            return text(expandTags(t.value));
        if (is("ROW"))
            return text(counter_ == 1 ? ls("1;2;3") : ls("2;3"));
        if (is("YMD") || is("MDY"))
            return text(common::formatDate(t.format, periodEnd_));
        if (is("NOW"))
            return text(common::formatDateTime(t.format, now()));
        if (is("YEAR"))
            return text(QString::number(r_.year));
        if (is("MTH"))
            return text(QString::number(r_.month).rightJustified(2, QLatin1Char('0')));
        if (is("MSG"))
            return text((r_.category == QLatin1String("PT") ? ls("Part Time ") : ls("Full Time "))
                        + common::formatDate(ls("YYYYMM"), periodEnd_));
        if (is("CCH"))
            return text(param(r_.layoutId, "CCH"));
        if (is("AMT-"))
            return text(common::formatMoney(ls("0.00"), signedAmount(line)));
        if (is("FIX"))
            return text(t.value);
        if (is("TRN"))
            return text(QString::number(counter_));
        if (is("FIELD")) {
            QString s = line ? line->value(t.value.trimmed()).asString() : QString();
            if (maxWidth_ && s.size() > t.colTo)
                s = s.left(t.colTo);
            return text(s);
        }
        if (is("SAP_AP"))
            return text(credit ? ls("50") : ls("40"));
        if (is("EX_RATE"))
            return CellValue::num(line ? line->value(ls("EX_RATE")).asDouble() : 0.0);
        if (is("COMID"))
            return text(param(r_.glId, "COMID"));
        if (is("GLCD"))
            return text(line ? accountField(field("GLCODE"), t.value.trimmed()) : QString());
        prompt_.warning(ls("Invalid formula code : ") + code);
        return text(QString());
    }

    void put(const QString& address, const sheet::CellValue& v, const QString& numFormat = {})
    {
        const std::optional<sheet::CellPos> p = sheet::parseReference(address.trimmed().toUpper());
        if (!p)
            throw InputError(ls("Invalid cell in the journal layout: %1").arg(address));
        putAt(*p, v, numFormat);
    }
    void putAt(sheet::CellPos p, const sheet::CellValue& v, const QString& numFormat)
    {
        if (v.type == sheet::CellValue::Type::Text && v.text.isEmpty())
            return;
        sheet_.set(p, v);
        if (!numFormat.isEmpty())
            sheet_.format(p).numFormat = numFormat;
    }

    // The column of a cell given by its letters alone, found once per
    // layout cell; -1 for a cell written any other way, which is parsed
    // on every row as the row's address.
    int letterColumn(const QString& cell)
    {
        if (const auto it = letterColumns_.constFind(cell); it != letterColumns_.cend())
            return *it;
        const bool letters = !cell.isEmpty() && std::all_of(cell.cbegin(), cell.cend(), [](QChar c) {
            return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        });
        const int col = letters ? sheet::columnIndex(cell.toUpper()) : -1;
        letterColumns_.insert(cell, col);
        return col;
    }

    // The line's amount, negated on a credit line, as "AMT-" gives it.
    static Money signedAmount(const db::Query* line)
    {
        if (!line)
            return Money();
        const Money amount = line->value(ls("AMOUNT")).asMoney();
        return line->value(ls("DEBIT_CREDIT")).asString() == QLatin1String("D") ? amount : -amount;
    }

    void writeRow(const QList<CellTemplateRow>& rows, RowKind kind, const db::Query* line)
    {
        for (const CellTemplateRow& t : rows) {
            const int col = kind == RowKind::AHeader || row_ < 1 ? -1 : letterColumn(t.cell);
            auto place = [&](const sheet::CellValue& v, const QString& numFormat = {}) {
                if (col >= 0)
                    putAt(sheet::CellPos{row_ - 1, col}, v, numFormat);
                else
                    put(kind == RowKind::AHeader ? t.cell : t.cell + QString::number(row_), v, numFormat);
            };
            const QString format = t.format.trimmed();
            const bool decimals = format == QLatin1String("0.00") || format == QLatin1String("0.0000");
            if (!decimals && kind != RowKind::Header && t.formulaCode == QLatin1String("AMT-")) {
                // The number the text "0.00" of the amount reads as, without
                // the text.
                place(sheet::CellValue::num(signedAmount(line).rounded(2).toDouble()), ls("#,##0.00"));
                continue;
            }
            sheet::CellValue v;
            if (kind == RowKind::Header)
                v = sheet::CellValue::str(t.formulaCode == QLatin1String("FDESC") ? expandTags(t.value) : t.desc);
            else
                v = value(t, line);
            if (decimals) {
                if (!v.toText().isEmpty())
                    place(sheet::CellValue::num(common::strToFloat(v.toText())),
                          format == QLatin1String("0.00") ? ls("#,##0.00") : ls("#,##0.0000"));
            } else if (t.formulaCode == QLatin1String("AMT-")) {
                place(sheet::CellValue::num(common::strToFloat(v.text)), ls("#,##0.00"));
            } else {
                place(v);
                if (kind == RowKind::Detail && t.formulaCode == QLatin1String("FIELD") && !v.text.isEmpty()) {
                    const db::ColumnDef* c = db::Catalogue::instance().get(ls("GLCOST")).column(t.value.trimmed());
                    if (c && c->type == '$')
                        place(sheet::CellValue::num(line->value(c->name).asMoney()), format.isEmpty() ? ls("#,##0.00") : format);
                }
            }
        }
        ++row_;
        ++counter_;
    }

    db::Database& db_;
    const JournalExportRequest& r_;
    sheet::Sheet& sheet_;
    ui::Prompt& prompt_;
    GlSetup setup_;
    QHash<QString, QString> params_;
    QHash<QString, int> letterColumns_;
    QDate periodEnd_;
    bool maxWidth_ = false;
    int row_ = 1;
    int counter_ = 1;
};

} // namespace

QString LayoutSheetOrder(const QString& columns)
{
    if (columns.trimmed().isEmpty())
        return ls("COST_CENTRE, GLCODE, ID");
    QStringList out;
    for (const QString& c : columns.split(QLatin1Char(','))) {
        const db::ColumnDef* def = db::Catalogue::instance().get(ls("GLCOST")).column(c.trimmed());
        if (!def)
            throw InputError(ls("The journal cannot be ordered by %1").arg(c.trimmed()));
        out << def->name;
    }
    return out.join(ls(", ")) + ls(", ID");
}

bool AddLayoutSheet(db::Database& db, const JournalExportRequest& r, sheet::Workbook& book, const QString& sheetName,
                    const QString& layoutCode, ui::Prompt& prompt, ui::Progress& progress)
{
    sheet::Sheet& s = book.addSheet(sheetName);
    LayoutSheetWriter w(db, r, s, prompt);
    return w.write(layoutCode, progress);
}

bool WriteLayoutSheets(db::Database& db, const JournalExportRequest& r, const QString& file, ui::Prompt& prompt,
                       ui::Progress& progress)
{
    RefuseBlankExportName(file);
    sheet::Workbook book;
    QList<QPair<QString, QString>> sheets;   // sheet name, layout code
    if (ExportVariants::of(r.glId, r.layoutId).threeLayoutSheets)
        sheets = {{ls("Journal_Headers"), ls("FELDORHD")},
                  {ls("Journal_Details"), ls("FELDOR")},
                  {ls("Journal_Detail_Optional_Fields"), ls("FELDOR_F")}};
    else
        sheets = {{ls("JN"), r.layoutId}};
    for (const auto& [name, code] : sheets)
        if (!AddLayoutSheet(db, r, book, name, code, prompt, progress)) {
            prompt.warning(QString::fromLatin1(kExportStoppedMessage));
            return false;
        }
    const bool xls = QFileInfo(file).suffix().compare(ls("XLS"), Qt::CaseInsensitive) == 0;
    sheet::write(book, file, xls ? sheet::Format::Xls : sheet::Format::Xlsx);
    return true;
}

} // namespace velto::journal
