/*
 * Builds the report's Excel workbook in memory from work rows already read back. A title block
 * comes first, then one pass over the rows writes the cells and adds up the number columns as it
 * goes, and the sums and the row count close the sheet. Because the totals gather during that
 * pass, a cancelled export still ends with figures that match the rows written.
 */
#include "reports/udr/udr_spreadsheet.h"

#include "reports/udr/payroll_columns.h"
#include "common/values/date_routines.h"
#include "platform/ui/progress.h"

#include <map>

namespace velto::reports::udr {

namespace {
QString S(const char* s) { return QString::fromLatin1(s); }
} // namespace

QString ReportWorkbookName()
{
    return S("EXCEL_REPORT.xlsx");
}

sheet::Workbook BuildReportWorkbook(const SpreadsheetInput& in, const WorkRows& rows, ui::Progress& progress)
{
    sheet::Workbook book;
    sheet::Sheet& s = book.addSheet(S("Report"));
    const QString cpf = in.cpfReference.trimmed().isEmpty() ? QString() : S(" CPF Ref#(") + in.cpfReference + S(") ");
    s.set(0, 0, sheet::CellValue::str(in.companyHeading + cpf));
    s.set(1, 0, sheet::CellValue::str(S("REPORT FOR THE MONTH OF ")));
    // Characters 5 and 6 of YYYYMM are the month, so "03" becomes 3 for MonthName.
    s.set(1, 1, sheet::CellValue::str(common::MonthName(in.loginPeriod.mid(4, 2).toInt()).toUpper() + S(" Period : ") +
                                      in.loginPeriod + S(" Cycle : ") + in.options.payPeriod.cycleText()));
    s.set(2, 0, sheet::CellValue::str(S("REPORT TITLE ")));
    s.set(2, 1, sheet::CellValue::str(in.header.title + S(" REPORT")));
    s.set(3, 0, sheet::CellValue::str(S("QUERY ")));
    s.set(3, 1, sheet::CellValue::str(in.options.queryCode.trimmed().isEmpty() ? S("ALL ") : in.options.queryCode));

    struct Exported {
        const ReportColumn* column;
        int at;
    };
    // Each exported column is paired once with its position in the work rows; -1 marks a field the
    // rows lack, whose cells are then filled from a null value. The pointers refer into
    // in.columns, which must stay unchanged until the sheet is done.
    std::vector<Exported> cols;
    for (const ReportColumn& c : in.columns)
        if (c.width2 != 0) cols.push_back({&c, rows.indexOf(c.field2)});
    for (size_t i = 0; i < cols.size(); ++i) {
        s.set(5, int(i), sheet::CellValue::str(cols[i].column->heading));
        s.format(sheet::CellPos{5, int(i)}).bold = true;
    }
    // The totals by the column's ID, as the report numbers its columns.
    std::map<int, Money> totals;
    // Sheet rows count from zero, so index 6 is row 7 as Excel shows it.
    int row = 6, count = 0;
    progress.start(int(rows.rows.size()), S("Exporting Excel data in progress!"));
    for (const auto& r : rows.rows) {
        if (!progress.step()) break;
        for (size_t i = 0; i < cols.size(); ++i) {
            const ReportColumn& c = *cols[i].column;
            const db::Value v = cols[i].at >= 0 ? r[size_t(cols[i].at)] : db::Value();
            const sheet::CellPos pos{row, int(i)};
            if (c.type1 == QLatin1String("N")) {
                Money m = AmountOf(v);
                // The sign goes before the sum is taken: -50 and 20 total 70 with the option on,
                // -30 without.
                if (in.options.negativeAsPositive) m = m.abs();
                s.set(pos, sheet::CellValue::num(m));
                s.format(pos).numFormat = S("#,##0.00");
                totals[c.id] += m;
            } else if (c.type1 == QLatin1String("D")) {
                const QDate d = v.asDate();
                // Day zero of OLE date values counts as no date, and the cell stays unset.
                if (d.isValid() && d != QDate(1899, 12, 30)) {
                    s.set(pos, sheet::CellValue::date(d));
                    s.format(pos).numFormat = S("dd-mm-yyyy");
                }
            } else {
                s.set(pos, sheet::CellValue::str(v.asString().trimmed()));
            }
        }
        ++row;
        ++count;
    }
    progress.end();
    s.set(row, 0, sheet::CellValue::str(S("Grand Total:")));
    for (size_t i = 0; i < cols.size(); ++i) {
        const ReportColumn& c = *cols[i].column;
        if (c.type1 != QLatin1String("N")) continue;
        const sheet::CellPos pos{row, int(i)};
        s.set(pos, sheet::CellValue::num(totals[c.id]));
        s.format(pos).numFormat = S("#,##0.00");
        s.format(pos).bold = true;
    }
    // After 10 written rows the totals stand at index 16 and this line at 17.
    s.set(row + 1, 0, sheet::CellValue::str(S("Total Employee Count :") + QString::number(count)));
    return book;
}

} // namespace velto::reports::udr
