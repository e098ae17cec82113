#include "reports/statutory/payroll_summary_sheet.h"

#include "common/files/excel_writer.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <array>

namespace velto::reports {

namespace {

QString psText(const char* s) { return QString::fromLatin1(s); }

constexpr int kSheetValues = 19;   // columns C to U
using SheetValues = std::array<Money, kSheetValues>;

struct SheetLine {
    QString key, name;
    SheetValues values{};
};

// The figures in the heading order: basic, NPL, OT, rest day, bonus, CPF
// allowances and deductions, gross, non-CPF allowances and deductions,
// statutory funds, employee CPF, nett, employer CPF, total CPF, CPF wage,
// FWL, SDF, MSO.
SheetValues psValuesOf(const LandscapeSummaryRow& r, bool calculatedGross)
{
    return {r.pay.basic, r.pay.npl, r.pay.ot, r.pay.rest, r.bonus, r.allowanceCpf, r.deductionCpf,
            calculatedGross ? r.calcGross : r.pay.gross, r.allowanceNcpf, r.deductionNcpf, r.statDed, r.pay.cpfEe,
            r.pay.nett, r.pay.cpfEr, r.totalCpf, r.cpfWage, r.pay.fwl, r.pay.sdf, r.pay.mso};
}

struct PrintByShape {
    const char* title;
    const char* keyHeading;
    const char* column;     // the EMPSERV code of the group; empty: by employee
    const char* category;   // CODE category of its descriptions
};

const PrintByShape kPrintBy[] = {
    {"PAYROLL SUMMARY REPORT BY EMPLOYEE FOR PERIOD ", "EMP NO", "", ""},
    {"PAYROLL SUMMARY REPORT BY DEPARTMENT FOR PERIOD ", "DEPARTMENT", "DEPARTMENT", "DEP"},
    {"PAYROLL SUMMARY REPORT BY COST CENTRE FOR PERIOD ", "COST CENTRE", "COST_CENTRE", "CST"},
    {"PAYROLL SUMMARY REPORT BY COMPANY FOR PERIOD ", "COMPANY", "COMPANY", "COM"},
    {"PAYROLL SUMMARY REPORT BY OCCUPATION FOR PERIOD ", "OCCUPATION", "OCCUPATION", "OCU"},
    {"PAYROLL SUMMARY REPORT BY JOB GRADE FOR PERIOD ", "JOBGRADE", "JOB_GRADE", "JOB"},
};

QString psCell(const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); }

} // namespace

QString WritePayrollSummarySheet(db::Database& db, const ReportSession& session, ui::Prompt& prompt,
                                 ui::Progress& progress, const LandscapeSummaryOptions& options, const QString& folder,
                                 const QDateTime& now)
{
    const int byIndex = options.printBy >= 0 && options.printBy < int(std::size(kPrintBy)) ? options.printBy : 0;
    const PrintByShape& by = kPrintBy[byIndex];
    const bool byEmployee = !*by.column;

    // The summary's own employee selection and figures; the spreadsheet
    // applies its own zero-payment rule.
    LandscapeSummaryOptions selection = options;
    selection.excludeZero = false;
    progress.start(0, psText("Opening QueryYTDLandscape Query...."));
    LandscapeSummary summary(db, session, selection, progress);
    summary.build();
    progress.end();

    QList<SheetLine> lines;
    if (byEmployee) {
        QMap<QString, SheetLine> byNo;   // employee number, then name
        for (const LandscapeSummaryRow& r : summary.rows()) {
            if (options.excludeZero && r.pay.gross.isZero() && r.pay.nett.isZero() && r.allowanceNcpf.isZero()
                && r.deductionNcpf.isZero())
                continue;
            const QString key = r.empNo + QChar(0) + r.empName;
            if (byNo.contains(key))
                continue;
            byNo.insert(key, SheetLine{r.empNo, r.empName, psValuesOf(r, options.calculatedGross)});
        }
        lines = byNo.values();
    } else {
        QHash<QString, QString> described;
        db::Query codes(db, psText("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C"));
        codes.bind(psText("C"), QString::fromLatin1(by.category));
        for (codes.open(); !codes.eof(); codes.next())
            described.insert(codes.text(psText("CODE")), codes.text(psText("DESC")));
        QMap<QString, SheetLine> groups;   // only codes the code table holds
        for (const LandscapeSummaryRow& r : summary.rows()) {
            if (options.excludeZero && r.pay.gross.isZero() && r.pay.nett.isZero() && r.allowanceNcpf.isZero()
                && r.deductionNcpf.isZero())
                continue;
            const QString code = r.codes.value(QString::fromLatin1(by.column));
            if (code.isEmpty() || !described.contains(code))
                continue;
            SheetLine& g = groups[code + QChar(0) + described.value(code)];
            g.key = code;
            g.name = described.value(code);
            const SheetValues v = psValuesOf(r, options.calculatedGross);
            for (int i = 0; i < kSheetValues; ++i) g.values[i] += v[i];
        }
        lines = groups.values();
    }

    const QString sheetName = options.period;
    common::ExcelWriter xls(prompt);
    xls.XlsCreateWorkbook(psText("xlsx"));
    xls.XlsEnsureSheets({sheetName}, true);
    xls.XlsWriteCell(psText("A1"), session.companyHeading.trimmed());
    xls.XlsWriteCell(psText("A2"), QString::fromLatin1(by.title) + options.period);
    xls.XlsWriteCell(psText("A3"), psText("Month:"));
    xls.XlsWriteCell(psText("B3"), options.period.mid(4, 2));
    xls.XlsWriteCell(psText("A4"), psText("Query:"));
    xls.XlsWriteCell(psText("B4"), session.filters.queryCode);
    xls.XlsSetFontStyle(sheetName, psText("A1"), psText("B4"), 0);

    QList<db::Value> headings;
    for (const QString& h : (QString::fromLatin1(by.keyHeading) + (byEmployee ? psText("|EMP NAME") : psText("|DESCRIPTION"))
                             + psText("|BASIC PAY|NPL / ABSENT|OT|REST DAY/PH|BONUS|ALLOWANCE (CPF)|DEDUCTION (CPF)|GROSS PAY|"
                                      "ALLOWANCE (NCPF)|DEDUCTION (NCPF)|STAT DED.|EE CPF|NETT PAY|ER CPF|TOTAL CPF|"
                                      "CPF WAGE (OW + AW)|FWL|SDF|MSO"))
                                .split(QLatin1Char('|'), Qt::SkipEmptyParts))
        headings << h;
    xls.XlsWriteRow(sheetName, psText("A7"), headings, 0);
    const common::ExcelWriter::Border edge{1, 8};
    xls.XlsSetBorders(sheetName, psText("A7"), psText("U7"), true, edge, edge, edge, edge, 8);
    xls.XlsSetColumnWidth(sheetName, psText("A7"), psText("U7"), 12);
    // 100 pixels of the default font, in its character units.
    xls.XlsWrapText(sheetName, psText("A7"), psText("U7"), 13.57);
    xls.XlsSetFontStyle(sheetName, psText("A7"), psText("U7"), 0);
    xls.XlsSetAlignment(sheetName, psText("A7"), psText("U7"), 2);

    int row = 8;
    progress.start(int(lines.size()), psText("Writing Excel...."));
    for (const SheetLine& l : lines) {
        if (!progress.step())
            break;
        QList<db::Value> cells{l.key, l.name};
        for (const Money& m : l.values) cells << m;
        xls.XlsWriteRow(sheetName, psCell("A", row), cells, 0);
        ++row;
    }
    progress.end();
    const int lastData = row - 1;
    const int listed = lastData - 7;
    int free = row;
    if (options.grandTotal) {
        xls.XlsWriteCell(psCell("B", row), psText("GRAND TOTAL :"));
        for (int c = 2; c < 2 + kSheetValues; ++c) {
            const QString col = sheet::columnLetters(c);
            xls.XlsWriteFormula(sheetName, col + QString::number(row),
                                psText("SUM(") + col + psText("8:") + col + QString::number(lastData) + psText(")"));
        }
        xls.XlsSetFontStyle(sheetName, psCell("B", row), psCell("U", row), 0);
        free = row + 1;
    }
    if (byEmployee) {
        xls.XlsWriteCell(psCell("B", free + 2), psText("Employee(s) Total :"));
        xls.XlsWriteCell(psCell("C", free + 2), listed);
    }
    const QString path = QDir(folder).filePath(psText("PSummXls_") + now.toString(psText("ddMMyyhhmmss")) + psText(".xlsx"));
    xls.XlsSaveAs(path, true);
    return path;
}

} // namespace velto::reports
