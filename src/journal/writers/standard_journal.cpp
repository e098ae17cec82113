#include "journal/writers/standard_journal.h"

#include "common/values/format.h"
#include "journal/writers/export_support.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>

namespace velto::journal {

namespace {

QString sj(const char* s) { return QString::fromLatin1(s); }

// The amounts are written without sign, with two decimals.
QString journalAmountText(Money amount) { return common::formatMoney(sj("0.00"), amount.abs()); }

// The descriptions of the cost centres (CODE category "CST"), read once per
// cost centre.
class CostCentreNames {
public:
    explicit CostCentreNames(db::Database& db)
        : q_(db, sj("SELECT [DESC] FROM CODE WHERE CATEGORY = 'CST' AND CODE = :CODE"))
    {
    }
    std::optional<QString> of(const QString& code)
    {
        if (const auto it = seen_.constFind(code); it != seen_.cend())
            return *it;
        q_.bind(sj("CODE"), code);
        q_.open();
        std::optional<QString> d;
        if (!q_.eof())
            d = q_.value(0).asString();
        q_.close();
        seen_.insert(code, d);
        return d;
    }

private:
    db::Query q_;
    QHash<QString, std::optional<QString>> seen_;
};

// The text a detail cell receives for the current line; nullopt writes
// nothing.
std::optional<QString> cellText(const LayoutDetailCell& c, const db::Query& line, const StandardJournalInput& in,
                                CostCentreNames& names)
{
    const QString code = c.formulaCode.trimmed();
    const QString side = line.value(sj("DEBIT_CREDIT")).asString();
    const bool debit = side == QLatin1String("D");
    const bool credit = side == QLatin1String("C");
    auto text = [&](const char* column) { return line.value(sj(column)).asString(); };
    if (code == QLatin1String("DMY")) {
        const QDate end = QDate(in.year, in.month, 1).addMonths(1).addDays(-1);
        return common::formatDate(c.format, end);
    }
    if (code == QLatin1String("FIX"))
        return c.value;
    if (code == QLatin1String("ACT#"))
        return text("GLCODE");
    if (code == QLatin1String("COMID"))
        return in.companyId;
    if (code == QLatin1String("ACTD"))
        return credit ? sj("99999") : text("GLCODE");
    if (code == QLatin1String("ACTC"))
        return debit ? sj("99999") : text("GLCODE");
    if (code == QLatin1String("DESCD"))
        return credit ? sj("CLEARANCE") : text("GLDESC");
    if (code == QLatin1String("DESCC"))
        return debit ? sj("CLEARANCE") : text("GLDESC");
    if (code == QLatin1String("FIELD"))
        return line.value(c.value.trimmed()).asString();
    if (code == QLatin1String("DESC"))
        return text("GLDESC");
    if (code == QLatin1String("CHAR1"))
        return text("CHAR1");
    if (code == QLatin1String("DIV"))
        return QLatin1Char('\'') + text("DIVISION");
    if (code == QLatin1String("LOC"))
        return QLatin1Char('\'') + text("LOCATION");
    if (code == QLatin1String("CST"))
        return QLatin1Char('\'') + text("COST_CENTRE");
    if (code == QLatin1String("CSTDR")) {
        const std::optional<QString> d = names.of(text("COST_CENTRE"));
        if (!d)
            return std::nullopt;
        return QLatin1Char('\'') + *d;
    }
    const Money amount = line.value(sj("AMOUNT")).asMoney();
    if (code == QLatin1String("AMT"))
        return journalAmountText(amount);
    if (code == QLatin1String("DR"))
        return debit ? std::optional(journalAmountText(amount)) : std::nullopt;
    if (code == QLatin1String("CR"))
        return credit ? std::optional(journalAmountText(amount)) : std::nullopt;
    return std::nullopt;
}

sheet::CellPos layoutCell(const QString& ref)
{
    const std::optional<sheet::CellPos> p = sheet::parseReference(ref.trimmed().toUpper());
    if (!p)
        throw InputError(sj("Invalid cell in the journal layout: %1").arg(ref));
    return *p;
}

} // namespace

StandardJournalLayout ReadStandardJournalLayout(db::Database& db, const QString& layoutId)
{
    StandardJournalLayout out;
    db::Query q(db, sj("SELECT FIELDTYPE, CELL, [DESC], FORMULA_CODE, [VALUE], [FORMAT] FROM OUTGL_D "
                      "WHERE CODE = :CODE AND FIELDTYPE >= :LOW AND FIELDTYPE <= :HIGH ORDER BY FIELDTYPE, RID"));
    for (const char* section : {"H", "D"}) {
        q.bind(sj("CODE"), layoutId).bind(sj("LOW"), sj(section) + sj("10")).bind(sj("HIGH"), sj(section) + sj("99"));
        for (q.open(); !q.eof(); q.next()) {
            if (section[0] == 'H')
                out.header.append({q.value(1).asString(), q.value(2).asString()});
            else
                out.detail.append(
                    {q.value(1).asString(), q.value(3).asString(), q.value(4).asString(), q.value(5).asString()});
        }
        q.close();
    }
    return out;
}

std::optional<sheet::Workbook> BuildStandardJournal(db::Database& db, const StandardJournalInput& in,
                                                    ui::Progress& progress)
{
    const StandardJournalLayout layout = ReadStandardJournalLayout(db, in.layoutId);
    sheet::Workbook book;
    sheet::Sheet& sheet = book.addSheet(sj("Journal"));
    for (const LayoutHeaderCell& h : layout.header)
        sheet.set(layoutCell(h.cell), sheet::CellValue::str(h.text));

    const qint64 count = db::Query::scalar(db, sj("SELECT COUNT(*) FROM GLCOST WHERE USERID = :USERID"),
                                           {{sj("USERID"), in.userId}})
                             .asInt();
    ui::ProgressScope scope(progress, int(count), sj("Preparing Excel Report... Please Wait"));
    QStringList named;
    for (const LayoutDetailCell& c : layout.detail)
        if (c.formulaCode.trimmed() == QLatin1String("FIELD"))
            named << c.value;
    const QString columns = JournalLineColumns(db,
                                               {sj("DEBIT_CREDIT"), sj("GLCODE"), sj("GLDESC"), sj("CHAR1"), sj("DIVISION"),
                                                sj("LOCATION"), sj("COST_CENTRE"), sj("AMOUNT")},
                                               named);
    db::Query lines(db, sj("SELECT ") + columns + sj(" FROM GLCOST WHERE USERID = :USERID ORDER BY GLCODE, ID"));
    lines.bind(sj("USERID"), in.userId);
    CostCentreNames names(db);
    int row = in.fromRowOne ? 1 : 2;
    for (lines.open(); !lines.eof(); lines.next()) {
        if (!progress.step())
            return std::nullopt;
        for (const LayoutDetailCell& c : layout.detail) {
            const std::optional<QString> text = cellText(c, lines, in, names);
            // An empty text leaves the cell empty, as a reader sees it.
            if (text && !text->isEmpty())
                sheet.set(layoutCell(c.column.trimmed() + QString::number(row)), sheet::CellValue::str(*text));
        }
        ++row;
    }
    return book;
}

bool WriteStandardJournal(db::Database& db, const StandardJournalInput& in, ui::Prompt& prompt, ui::Progress& progress)
{
    if (in.fileName.trimmed().isEmpty())
        throw InputError(sj("File path cannot blank"));
    const std::optional<sheet::Workbook> book = BuildStandardJournal(db, in, progress);
    if (!book) {
        prompt.warning(QString::fromLatin1(kExportStoppedMessage));
        return false;
    }
    const bool xlsx = QFileInfo(in.fileName).suffix().compare(sj("xlsx"), Qt::CaseInsensitive) == 0;
    sheet::write(*book, in.fileName, xlsx ? sheet::Format::Xlsx : sheet::Format::Xls);
    prompt.info(sj("File successfully generated in ") + in.fileName);
    return true;
}

} // namespace velto::journal
