#include "journal/writers/cost_centre_columns.h"

#include "common/values/date_routines.h"
#include "journal/writers/export_support.h"
#include "journal/writers/standard_journal.h"
#include "platform/db/query.h"
#include "platform/money.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <map>
#include <tuple>

namespace velto::journal {

namespace cost_centre_columns {

QString cc(const char* s) { return QString::fromLatin1(s); }

constexpr const char* kColumnAmountFormat = "#,##0.00";

struct SummaryLine {
    QString costCentre, costCentreDesc, char1, line, glLine, glDesc, glCode, side, department;
    Money amount;
};

QList<SummaryLine> readSummaryLines(db::Database& db, const char* table)
{
    db::Query q(db, cc("SELECT COST_CENTRE, CST_DESC, CHAR1, LINE, GLLINE, GLDESC, GLCODE, DEBIT_CREDIT, DEPARTMENT, "
                       "AMOUNT FROM ") + cc(table) + cc(" ORDER BY ID"));
    QList<SummaryLine> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                    q.value(4).asString(), q.value(5).asString(), q.value(6).asString(), q.value(7).asString(),
                    q.value(8).asString(), q.value(9).asMoney()});
    return out;
}

sheet::CellPos at(const QString& column, int row)
{
    return {row - 1, sheet::columnIndex(column)};
}

void bold(sheet::Sheet& s, const QString& column, int row, const QString& text)
{
    s.set(at(column, row), sheet::CellValue::str(text));
    s.format(at(column, row)).bold = true;
}

void amount(sheet::Sheet& s, const QString& column, int row, Money m)
{
    s.set(at(column, row), sheet::CellValue::num(m));
    s.format(at(column, row)).numFormat = cc(kColumnAmountFormat);
}

// A title or heading of the salary summaries: bold and centred.
void centred(sheet::Sheet& s, const QString& column, int row, const QString& text)
{
    if (text.isEmpty())
        return;
    s.set(at(column, row), sheet::CellValue::str(text));
    sheet::CellFormat& f = s.format(at(column, row));
    f.bold = true;
    f.hAlign = 2;
}

void saveAndOpen(const sheet::Workbook& book, const JournalExportRequest& r)
{
    RefuseBlankExportName(r.file1);
    sheet::write(book, r.file1.trimmed(), sheet::Format::Xls);
    if (r.openFile)
        r.openFile(r.file1.trimmed());
}

// The column of a header text naming one ("C", "AA"); empty otherwise.
QString headerColumn(const QString& header)
{
    const QString h = header.trimmed().toUpper();
    return !h.isEmpty() && sheet::columnIndex(h) >= 0 ? h : QString();
}

bool columnJournal(db::Database& db, const JournalExportRequest& r, CostCentreColumnSheet kind,
                                  ui::Prompt& prompt, ui::Progress& progress)
{
    RefuseBlankExportName(r.file1);
    const bool grouped = kind == CostCentreColumnSheet::Grouped;
    QList<SummaryLine> lines = readSummaryLines(db, "GLCOST2");
    if (grouped)
        for (SummaryLine& l : lines)
            l.amount = l.amount.abs();

    sheet::Workbook book;
    sheet::Sheet& s = book.addSheet(cc("Journal"));
    PutText(s, 0, 0, r.companyHeading);
    PutText(s, 1, 0, cc("Journal Report for Month of ") + common::MonthName(r.month) + cc(" ") + QString::number(r.year));

    // One heading column per cost centre and description; the amounts of a
    // cost centre go into its first.
    std::map<std::pair<QString, QString>, bool> headings;
    for (const SummaryLine& l : lines)
        headings[{l.costCentre, l.costCentreDesc}] = true;
    QHash<QString, QString> columnOf;
    QStringList columns;
    for (const auto& [heading, unused] : headings) {
        const QString column = CostCentreColumn(int(columns.size()));
        columns << column;
        if (!columnOf.contains(heading.first))
            columnOf.insert(heading.first, column);
        if (grouped) {
            bold(s, column, 4, heading.first + cc(" - ") + heading.second);
        } else {
            bold(s, column, 3, heading.first);
            bold(s, column, 4, heading.second);
        }
    }
    const QString totalColumn = CostCentreColumn(int(columns.size()));
    if (!grouped)
        bold(s, totalColumn, 4, cc("Grand Total"));

    // The line groups in the order of their keys; each group's sums by
    // cost centre (over description, line and GL line).
    using Key = std::tuple<QString, QString, QString, QString>;
    std::map<Key, bool> groups;
    std::map<std::tuple<QString, QString, QString>, QMap<QString, Money>> sums;
    for (const SummaryLine& l : lines) {
        groups[grouped ? Key{l.char1, l.line, l.glLine, l.glDesc} : Key{l.line, l.glLine, l.glDesc, l.glCode}] = true;
        sums[{l.glDesc, l.line, l.glLine}][l.costCentre] += l.amount;
    }
    ui::ProgressScope scope(progress, int(groups.size()), cc("Exporting data Rec No : 0"));
    int row = 5;
    QString group;
    for (const auto& [key, unused] : groups) {
        if (!progress.step()) {
            prompt.warning(QString::fromLatin1(kExportStoppedMessage));
            return false;
        }
        QString glDesc, line, glLine;
        if (grouped) {
            const auto& [char1, l, gl, desc] = key;
            if (char1 != group) {
                group = char1;
                bold(s, cc("B"), row, char1);
                ++row;
            }
            glDesc = desc, line = l, glLine = gl;
            PutText(s, row - 1, 1, desc);
        } else {
            const auto& [l, gl, desc, account] = key;
            glDesc = desc, line = l, glLine = gl;
            PutText(s, row - 1, 0, account);
            PutText(s, row - 1, 1, desc);
        }
        QMap<QString, Money> shown;
        for (const QString& column : std::as_const(columnOf))
            shown[column] = Money();
        const QMap<QString, Money>& bySum = sums[{glDesc, line, glLine}];
        for (auto it = bySum.cbegin(); it != bySum.cend(); ++it)
            shown[columnOf.value(it.key())] += it.value();
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            amount(s, it.key(), row, it.value());
        if (!grouped && !columns.isEmpty()) {
            Money total;
            for (const Money m : std::as_const(shown))
                total += m;
            s.set(at(totalColumn, row),
                  sheet::CellValue::formula(cc("SUM(C%1:%2)").arg(row).arg(columns.last() + QString::number(row)), total.toDouble()));
            s.format(at(totalColumn, row)).numFormat = cc(kColumnAmountFormat);
        }
        ++row;
    }
    sheet::write(book, r.file1.trimmed(), sheet::Format::Xls);
    return true;
}

sheet::Workbook summaryBook(int sheets)
{
    sheet::Workbook book;
    for (int n = 1; n <= std::max(4, sheets); ++n)
        book.addSheet(cc("Sheet%1").arg(n));
    return book;
}

bool lineHeaderSummary(db::Database& db, const JournalExportRequest& r)
{
    RefuseBlankExportName(r.file1);
    sheet::Workbook book = summaryBook(1);
    sheet::Sheet& s = book.sheets()[0];
    centred(s, cc("A"), 2, SalarySummaryTitle(r.year, r.month, r.employeeQueryText));

    // A line code may be kept on both sides (the levy's cost and what is
    // payable of it): each column takes the accounts of its own side.
    db::Query titles(db, cc("SELECT L.HEADER, H.[DESC], H.GLCODE FROM GLLINE L "
                            "JOIN GLHEADER H ON H.LINE = L.LINE AND H.DEBIT_CREDIT = L.DEBIT_CREDIT "
                            "WHERE L.HEADER IS NOT NULL AND L.HEADER <> '' "
                            "GROUP BY L.HEADER, H.[DESC], H.GLCODE ORDER BY L.HEADER, H.GLCODE, H.[DESC]"));
    for (titles.open(); !titles.eof(); titles.next()) {
        const QString column = headerColumn(titles.value(0).asString());
        if (column.isEmpty())
            continue;
        centred(s, column, 4, titles.value(2).asString());
        centred(s, column, 5, titles.value(1).asString());
    }
    // The column of each GL line by its side and line.
    QHash<QString, QString> lineColumn;
    db::Query setup(db, cc("SELECT DEBIT_CREDIT, LINE, HEADER FROM GLLINE"));
    for (setup.open(); !setup.eof(); setup.next())
        lineColumn.insert(setup.value(0).asString() + QLatin1Char('|') + setup.value(1).asString(),
                          headerColumn(setup.value(2).asString()));

    QMap<QString, QMap<QString, Money>> byCentre; // cost centre -> column -> sum
    db::Query sums(db, cc("SELECT COST_CENTRE, DEBIT_CREDIT, GLLINE, SUM(AMOUNT) FROM GLCOST "
                          "GROUP BY COST_CENTRE, DEBIT_CREDIT, GLLINE"));
    for (sums.open(); !sums.eof(); sums.next()) {
        const QString column = lineColumn.value(sums.value(1).asString() + QLatin1Char('|') + sums.value(2).asString());
        if (!column.isEmpty())
            byCentre[sums.value(0).asString()][column] += sums.value(3).asMoney().rounded(2);
    }
    db::Query centres(db, cc("SELECT COST_CENTRE, CST_DESC FROM GLCOST WHERE DEBIT_CREDIT <> 'Z' "
                             "GROUP BY COST_CENTRE, CST_DESC ORDER BY COST_CENTRE, CST_DESC"));
    int row = 7;
    for (centres.open(); !centres.eof(); centres.next(), ++row) {
        centred(s, cc("A"), row, centres.value(0).asString());
        centred(s, cc("B"), row, centres.value(1).asString());
        const QMap<QString, Money>& columns = byCentre[centres.value(0).asString()];
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            s.set(at(it.key(), row), sheet::CellValue::num(it.value()));
            s.format(at(it.key(), row)) = {};
        }
    }
    saveAndOpen(book, r);
    return true;
}

bool departmentSummary(db::Database& db, const JournalExportRequest& r)
{
    RefuseBlankExportName(r.file1);
    const QList<SummaryLine> lines = readSummaryLines(db, "GLCOST2");
    QStringList departments;
    for (const SummaryLine& l : lines)
        if (!l.department.isEmpty() && !departments.contains(l.department))
            departments << l.department;
    std::sort(departments.begin(), departments.end());
    sheet::Workbook book = summaryBook(int(departments.size()));
    for (int d = 0; d < departments.size(); ++d) {
        const QString& department = departments[d];
        // The department's GL lines, debit lines first, each side by line.
        std::map<std::pair<int, QString>, QString> columnOf;
        for (const SummaryLine& l : lines)
            if (l.department == department && (l.side == cc("D") || l.side == cc("C")))
                columnOf[{l.side == cc("D") ? 0 : 1, l.glLine}];
        int n = 0;
        for (auto& [key, column] : columnOf)
            column = CostCentreColumn(n++);
        auto column = [&](const SummaryLine& l) {
            const auto it = columnOf.find({l.side == cc("D") ? 0 : l.side == cc("C") ? 1 : 2, l.glLine});
            return it == columnOf.end() ? QString() : it->second;
        };

        sheet::Sheet& s = book.sheets()[d];
        centred(s, cc("A"), 2, SalarySummaryTitle(r.year, r.month, r.employeeQueryText));
        centred(s, cc("A"), 3, cc("GROUP BY :") + department);
        std::map<std::tuple<QString, QString, QString>, bool> titles; // column, description, account
        std::map<std::pair<QString, QString>, QMap<QString, Money>> rows; // cost centre, description -> column -> sum
        QMap<QString, QMap<QString, Money>> sums;
        for (const SummaryLine& l : lines) {
            if (l.department != department)
                continue;
            titles[{column(l), l.glDesc, l.glCode}] = true;
            rows[{l.costCentre, l.costCentreDesc}];
            if (!column(l).isEmpty())
                sums[l.costCentre][column(l)] += l.amount;
        }
        for (const auto& [title, unused] : titles) {
            const auto& [col, desc, account] = title;
            if (col.isEmpty())
                continue;
            centred(s, col, 4, account);
            centred(s, col, 5, desc);
        }
        int row = 7;
        for (const auto& [centre, unused] : rows) {
            centred(s, cc("A"), row, centre.first);
            centred(s, cc("B"), row, centre.second);
            const QMap<QString, Money>& bySum = sums[centre.first];
            for (auto it = bySum.cbegin(); it != bySum.cend(); ++it)
                s.set(at(it.key(), row), sheet::CellValue::num(it.value()));
            ++row;
        }
    }
    saveAndOpen(book, r);
    return true;
}

} // namespace cost_centre_columns

QString SalarySummaryTitle(int year, int month, const QString& employeeQuery)
{
    return QStringLiteral("MONTHLY SALARY SUMMAY REPORT FOR THE MONTH OF :") + common::MonthName(month)
           + QStringLiteral(" ") + QString::number(year) + QStringLiteral(" - ") + employeeQuery;
}

bool WriteCostCentreColumnJournal(db::Database& db, const JournalExportRequest& r, CostCentreColumnSheet kind,
                                  ui::Prompt& prompt, ui::Progress& progress)
{
    return cost_centre_columns::columnJournal(db, r, kind, prompt, progress);
}

bool WriteLineHeaderSummary(db::Database& db, const JournalExportRequest& r, ui::Prompt&, ui::Progress&)
{
    return cost_centre_columns::lineHeaderSummary(db, r);
}

bool WriteDepartmentSummary(db::Database& db, const JournalExportRequest& r, ui::Prompt&, ui::Progress&)
{
    return cost_centre_columns::departmentSummary(db, r);
}

} // namespace velto::journal
