#include "reports/statutory/payroll_summary_sheet.h"

#include "common/files/excel_writer.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QHash>
#include <QSet>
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

struct PrintByShape {
    const char* title;
    const char* keyHeading;
    const char* column;     // the EMPSERV code of the group; empty: by employee
    const char* category;   // CODE category of its descriptions
    // Employees whose code the code table lacks (as "NONE") keep their
    // row, with no description: the sheet's sums stay those of the whole
    // run. By department only the coded departments are listed.
    bool keepsUncoded;
};

const PrintByShape kPrintBy[] = {
    {"PAYROLL SUMMARY REPORT BY EMPLOYEE FOR PERIOD ", "EMP NO", "", "", true},
    {"PAYROLL SUMMARY REPORT BY DEPARTMENT FOR PERIOD ", "DEPARTMENT", "DEPARTMENT", "DEP", false},
    {"PAYROLL SUMMARY REPORT BY COST CENTRE FOR PERIOD ", "COST CENTRE", "COST_CENTRE", "CST", true},
    {"PAYROLL SUMMARY REPORT BY COMPANY FOR PERIOD ", "COMPANY", "COMPANY", "COM", true},
    {"PAYROLL SUMMARY REPORT BY OCCUPATION FOR PERIOD ", "OCCUPATION", "OCCUPATION", "OCU", true},
    {"PAYROLL SUMMARY REPORT BY JOB GRADE FOR PERIOD ", "JOBGRADE", "JOB_GRADE", "JOB", true},
};

QString psCell(const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); }

// The work row's figures, YTD01 .. YTD19: basic, OT, bonus, CPF allowances
// and deductions, gross, non-CPF allowances and deductions, statutory
// funds, employee CPF, nett, employer CPF, total CPF, CPF wage, FWL, SDF,
// NPL, rest day, MSO.
std::array<Money, kSheetValues> workFiguresOf(const LandscapeSummaryRow& r, bool calculatedGross)
{
    return {r.pay.basic, r.pay.ot, r.bonus, r.allowanceCpf, r.deductionCpf, calculatedGross ? r.calcGross : r.pay.gross,
            r.allowanceNcpf, r.deductionNcpf, r.statDed, r.pay.cpfEe, r.pay.nett, r.pay.cpfEr, r.totalCpf, r.cpfWage,
            r.pay.fwl, r.pay.sdf, r.pay.npl, r.pay.rest, r.pay.mso};
}

// The sheet's columns C to U in heading order, as work row figures.
const char* const kSheetFigures[kSheetValues] = {"YTD01", "YTD17", "YTD02", "YTD18", "YTD03", "YTD04", "YTD05",
                                                 "YTD06", "YTD07", "YTD08", "YTD09", "YTD10", "YTD11", "YTD12",
                                                 "YTD13", "YTD14", "YTD15", "YTD16", "YTD19"};

QString ytdField(int i) { return QStringLiteral("YTD%1").arg(i, 2, 10, QLatin1Char('0')); }

// A text cut to the width its P_HIST1 column declares.
QString fittedText(const QString& column, const QString& text)
{
    const db::ColumnDef* c = db::Catalogue::instance().get(psText("P_HIST1")).column(column);
    return c && c->width > 0 ? text.left(c->width) : text;
}

// The work rows' organisation codes, DESC02 .. DESC09.
const char* const kWorkCodes[] = {"DEPARTMENT", "COST_CENTRE", "COMPANY", "SECTION", "DIVISION", "CATEGORY", "OCCUPATION", "JOB_GRADE"};

// The DESCnn field of a group column of "Print By".
QString workCodeField(const char* column)
{
    for (int i = 0; i < int(std::size(kWorkCodes)); ++i)
        if (qstrcmp(kWorkCodes[i], column) == 0)
            return QStringLiteral("DESC%1").arg(i + 2, 2, 10, QLatin1Char('0'));
    return QString();
}


// The sheet's rows from the user's work rows: one per employee, or the sums
// of each group code the code table knows.
QList<SheetLine> readSheetLines(db::Database& db, const QString& userId, const PrintByShape& by)
{
    QString figures;
    for (int i = 0; i < kSheetValues; ++i)
        figures += *by.column ? psText(", SUM(H.%1) AS %1").arg(QLatin1String(kSheetFigures[i]))
                              : psText(", H.%1").arg(QLatin1String(kSheetFigures[i]));
    QString sql;
    if (!*by.column) {
        sql = psText("SELECT H.EMPCODE AS K, H.ALW_DESC AS N") + figures
              + psText(" FROM P_HIST1 H WHERE H.USERID = :USERID AND H.DESC01 = 'PSUM_XLS' ORDER BY H.EMPCODE, H.ALW_DESC");
    } else {
        const QString f = psText("H.") + workCodeField(by.column);
        sql = psText("SELECT %1 AS K, C.[DESC] AS N").arg(f) + figures
              + psText(" FROM P_HIST1 H %2 CODE C ON C.CODE = %1 AND C.CATEGORY = :CATEGORY "
                       "WHERE H.USERID = :USERID AND H.DESC01 = 'PSUM_XLS' GROUP BY %1, C.[DESC] ORDER BY %1, C.[DESC]")
                    .arg(f, by.keepsUncoded ? psText("LEFT JOIN") : psText("JOIN"));
    }
    db::Query q(db, sql);
    q.bind(psText("USERID"), userId);
    if (*by.column)
        q.bind(psText("CATEGORY"), QString::fromLatin1(by.category));
    QList<SheetLine> out;
    for (q.open(); !q.eof(); q.next()) {
        SheetLine l{q.text(psText("K")), q.text(psText("N")), {}};
        for (int i = 0; i < kSheetValues; ++i)
            l.values[i] = q.money(QLatin1String(kSheetFigures[i]));
        out.append(l);
    }
    return out;
}

} // namespace

void WriteSummarySheetRows(db::Database& db, const QString& userId, const QList<LandscapeSummaryRow>& rows,
                           const LandscapeSummaryOptions& options)
{
    QString names = psText("USERID, DESC01, EMPCODE, ALW_DESC");
    QString values = psText(":USERID, 'PSUM_XLS', :EMPCODE, :ALW_DESC");
    for (int i = 0; i < int(std::size(kWorkCodes)); ++i) {
        const QString f = QStringLiteral("DESC%1").arg(i + 2, 2, 10, QLatin1Char('0'));
        names += psText(", ") + f;
        values += psText(", :") + f;
    }
    for (int i = 1; i <= kSheetValues; ++i) {
        names += psText(", ") + ytdField(i);
        values += psText(", :") + ytdField(i);
    }
    db::Transaction tx(db);
    db::Query::run(db, psText("DELETE FROM P_HIST1 WHERE USERID = :USERID AND DESC01 = 'PSUM_XLS'"), {{psText("USERID"), userId}});
    db::Query ins(db, psText("INSERT INTO P_HIST1 (") + names + psText(") VALUES (") + values + psText(")"));
    QSet<QString> written;
    for (const LandscapeSummaryRow& r : rows) {
        if (options.excludeZero && r.pay.gross.isZero() && r.pay.nett.isZero() && r.allowanceNcpf.isZero()
            && r.deductionNcpf.isZero())
            continue;
        // One row per employee: the first of an employee found twice.
        if (written.contains(r.empNo))
            continue;
        written.insert(r.empNo);
        ins.bind(psText("USERID"), userId).bind(psText("EMPCODE"), r.empNo).bind(psText("ALW_DESC"), fittedText(psText("ALW_DESC"), r.empName));
        for (int i = 0; i < int(std::size(kWorkCodes)); ++i) {
            const QString f = QStringLiteral("DESC%1").arg(i + 2, 2, 10, QLatin1Char('0'));
            ins.bind(f, fittedText(f, r.codes.value(QString::fromLatin1(kWorkCodes[i]))));
        }
        const std::array<Money, kSheetValues> v = workFiguresOf(r, options.calculatedGross);
        for (int i = 0; i < kSheetValues; ++i)
            ins.bind(ytdField(i + 1), v[i]);
        ins.exec();
    }
    tx.commit();
}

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

    WriteSummarySheetRows(db, session.user.userId, summary.rows(), options);
    const QList<SheetLine> lines = readSheetLines(db, session.user.userId, by);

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
