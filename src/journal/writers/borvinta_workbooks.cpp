#include "journal/writers/borvinta_workbooks.h"

#include "journal/writers/cell_template.h"
#include "journal/writers/customer_variants.h"
#include "journal/writers/export_support.h"
#include "journal/writers/standard_journal.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>

namespace velto::journal {

namespace template_pair_workbooks {

QString tp(const char* s) { return QString::fromLatin1(s); }

// A journal line: its columns (upper case) as text, and its amount.
struct PairLine {
    QHash<QString, QString> fields;
    Money amount;
    QString field(const QString& column) const
    {
        const auto it = fields.constFind(column.trimmed().toUpper());
        if (it == fields.cend())
            throw Error(tp("Field '%1' not found").arg(column.trimmed()));
        return it.value();
    }
};

QList<PairLine> readLines(db::Database& db, const QString& sql)
{
    db::Query q(db, sql);
    QList<PairLine> out;
    q.open();
    const QStringList names = q.columnNames();
    for (; !q.eof(); q.next()) {
        PairLine l;
        for (int c = 0; c < names.size(); ++c)
            l.fields.insert(names[c].toUpper(), q.value(c).asString());
        l.amount = q.value(tp("AMOUNT")).asMoney();
        out.append(l);
    }
    return out;
}

sheet::Format pairFileFormat(const QString& path)
{
    return QFileInfo(path).suffix().toUpper() == QLatin1String("XLSX") ? sheet::Format::Xlsx : sheet::Format::Xls;
}

void putText(sheet::Sheet& s, const QString& ref, const QString& text)
{
    const std::optional<sheet::CellPos> at = sheet::parseReference(ref.trimmed().toUpper());
    if (!at)
        throw InputError(tp("Invalid cell in the journal layout: %1").arg(ref));
    PutText(s, at->row, at->col, text);
}

class PairWriter {
public:
    PairWriter(db::Database& db, const JournalExportRequest& r) : db_(db), r_(r) {}

    // The journal on sheet "JN" of the template's copy; nullopt: stopped.
    std::optional<sheet::Workbook> journal(ui::Progress& progress)
    {
        sheet::Workbook book;
        if (const std::optional<QString> t = ExportGlParam(db_, r_.layoutId, tp("EXCEL"))) {
            const QString path = t->trimmed();
            if (!QFileInfo::exists(path))
                throw Error(tp("The template workbook %1 cannot be found.").arg(path));
            book = sheet::read(path);
        } else {
            book.addSheet(tp("JN"));
        }
        sheet::Sheet* s = book.sheet(tp("JN"));
        if (!s)
            throw Error(tp("The template workbook has no sheet JN."));

        const QList<PairLine> lines =
            readLines(db_, tp("SELECT * FROM GLCOST ORDER BY DEBIT_CREDIT, GLCODE, COST_CENTRE, ID"));
        const PairLine none;
        const QList<CellTemplateRow> header = ReadCellTemplateSection(db_, r_.layoutId, tp("H"));
        for (const CellTemplateRow& t : header)
            putText(*s, t.cell, value(t, lines.isEmpty() ? none : lines.first(), 1));
        const QList<CellTemplateRow> detail = ReadCellTemplateSection(db_, r_.layoutId, tp("D"));
        int row = 4;
        {
            ui::ProgressScope scope(progress, int(lines.size()), tp("Exporting data Rec No : 0"));
            for (const PairLine& l : lines) {
                if (!progress.step())
                    return std::nullopt;
                for (const CellTemplateRow& t : detail)
                    putText(*s, t.cell + QString::number(row), value(t, l, row - 3));
                ++row;
            }
        }
        for (const CellTemplateRow& t : ReadCellTemplateSection(db_, r_.layoutId, tp("F")))
            putText(*s, t.cell + QString::number(row + 1), value(t, lines.isEmpty() ? none : lines.last(),
                                                                 int(lines.size())));
        return book;
    }

    // The employees' lines on sheet "JN" of a new workbook; nullopt: stopped.
    std::optional<sheet::Workbook> employees(ui::Progress& progress)
    {
        const QString code = ExportVariants::of(r_.glId, r_.layoutId).employeeWorkbookTemplate;
        sheet::Workbook book;
        sheet::Sheet& s = book.addSheet(tp("JN"));
        for (const CellTemplateRow& t : ReadCellTemplateSection(db_, code, tp("H")))
            putText(s, t.cell + tp("1"), t.value);
        const QList<CellTemplateRow> detail = ReadCellTemplateSection(db_, code, tp("D"));
        const QList<PairLine> lines =
            readLines(db_, tp("SELECT * FROM GLCOST2 ORDER BY EMPCODE, DEBIT_CREDIT, GLCODE, COST_CENTRE, ID"));
        db::Query emp(db_, tp("SELECT SURNAME, EMP_ALIAS, FCURR_CODE, BATCH_NO FROM EMPLOYEE WHERE EMP_NO = :E"));
        int row = 2;
        ui::ProgressScope scope(progress, int(lines.size()), tp("Exporting data Rec No : 0"));
        for (const PairLine& l : lines) {
            if (!progress.step())
                return std::nullopt;
            emp.bind(tp("E"), l.field(tp("EMPCODE")));
            emp.open();
            auto employee = [&](int c) { return emp.eof() ? QString() : emp.value(c).asString(); };
            for (const CellTemplateRow& t : detail) {
                const QString& c = t.formulaCode;
                QString v;
                if (c == QLatin1String("BATCH_NO"))
                    v = employee(3);
                else if (c == QLatin1String("FIX"))
                    v = tp("'") + t.value;
                else if (c == QLatin1String("FIELD"))
                    v = t.value.trimmed().toUpper() == QLatin1String("AMOUNT") ? l.amount.abs().toString(2)
                                                                              : l.field(t.value);
                else if (c == QLatin1String("FCURR"))
                    v = employee(2);
                else if (c == QLatin1String("SNAME"))
                    v = employee(0);
                else if (c == QLatin1String("ALIAS"))
                    v = employee(1);
                else if (c == QLatin1String("DATE"))
                    v = tp("'") + r_.payDate.toString(tp("yyyy/MM/dd"));
                putText(s, t.cell + QString::number(row), v);
            }
            emp.close();
            ++row;
        }
        return book;
    }

private:
    QString setting(const QString& key)
    {
        if (!settings_.contains(key))
            settings_.insert(key, ExportGlParam(db_, r_.glId, key).value_or(QString()));
        return settings_.value(key);
    }

    // position: the line's place from 1, which LN shows.
    QString value(const CellTemplateRow& t, const PairLine& l, int position)
    {
        const QString& c = t.formulaCode;
        auto is = [&](const char* code) { return c == QLatin1String(code); };
        if (l.fields.isEmpty() && !is("FIX") && !is("YEAR") && !is("MTH") && !is("JNDT") && !is("COMID")
            && !is("DESCR") && !is("REF1") && !is("REF2") && !is("ISOCUR"))
            return QString();
        const QString side = l.fields.value(tp("DEBIT_CREDIT"));
        const Money a = l.amount.abs();
        if (is("FIELD"))
            return l.field(t.value);
        if (is("FIX"))
            return t.value;
        if (is("DEPT"))
            return l.field(tp("DEPARTMENT"));
        if (is("CST"))
            return l.field(tp("COST_CENTRE"));
        if (is("ACT#"))
            return l.field(tp("GLCODE"));
        if (is("DESC"))
            return l.field(tp("GLDESC"));
        if (is("DR_CR"))
            return side == QLatin1String("C") ? tp("50") : tp("40");
        if (is("AMT"))
            return (side == QLatin1String("D") ? a : -a).toString(2);
        if (is("LN"))
            return Money::fromUnits(position).toString(2);
        if (is("AMT_C"))
            return side == QLatin1String("C") ? a.toString(2) : tp("0.00");
        if (is("AMT_D"))
            return side == QLatin1String("D") ? a.toString(2) : tp("0.00");
        if (is("AMT+"))
            return a.toString(2);
        if (is("AMOUNT"))
            return l.amount.toString(2);
        if (is("JNDT") || is("COMID") || is("DESCR") || is("REF1") || is("REF2") || is("ISOCUR"))
            return setting(c);
        if (is("YEAR"))
            return QString::number(r_.year);
        if (is("MTH"))
            return QString::number(r_.month);
        return QString();
    }

    db::Database& db_;
    const JournalExportRequest& r_;
    QHash<QString, QString> settings_;
};

} // namespace template_pair_workbooks

bool WriteTemplatePairWorkbooks(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt,
                                ui::Progress& progress)
{
    using namespace template_pair_workbooks;
    RefuseBlankExportName(r.file1);
    RefuseBlankExportName(r.file2);
    PairWriter w(db, r);
    const std::optional<sheet::Workbook> journal = w.journal(progress);
    const std::optional<sheet::Workbook> employees = journal ? w.employees(progress) : std::nullopt;
    if (!journal || !employees) {
        prompt.warning(QString::fromLatin1(kExportStoppedMessage));
        return false;
    }
    sheet::write(*journal, r.file1.trimmed(), pairFileFormat(r.file1.trimmed()));
    sheet::write(*employees, r.file2.trimmed(), pairFileFormat(r.file2.trimmed()));
    if (r.openFile)
        r.openFile(r.file1.trimmed());
    prompt.info(tp("File successfully generated in ") + r.file2);
    return true;
}

} // namespace velto::journal
