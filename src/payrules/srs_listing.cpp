/*
 * Lists contributions per employee over a span of periods and writes them to an xlsx workbook.
 * LoadSrsCodes fills in the two pay codes that the row query depends on, and the exports do not
 * call it, so the codes must be set before exporting. BuildSrsRows gathers the rows, and both
 * exports lay them out through the same title and cell helpers. The template export falls back to
 * the plain one when it has no template to fill.
 */
#include "payrules/srs_listing.h"

#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet/xlsx_patcher.h"

#include <QDir>
#include <QFileInfo>

#include <QDate>

namespace velto::payrules {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

// Overwrites a code only when the first CUSTOM row by RID holds a non-blank value; otherwise the
// code already in p stays as the default.
void LoadSrsCodes(db::Database& db, SrsListingParams& p)
{
    db::Query c(db, q("SELECT PARAMETER_VALUE FROM CUSTOM WHERE MODULE='VORKEN' AND PARAMETER=:P ORDER BY RID"));
    for (auto [name, code] : {std::pair{"SRSER", &p.employerCode}, std::pair{"SRSEE", &p.employeeCode}}) {
        // One query serves both names, so it is closed after each pass before being bound and
        // opened again.
        c.bind(q("P"), q(name));
        c.open();
        if (!c.eof() && !c.text(q("PARAMETER_VALUE")).trimmed().isEmpty()) *code = c.text(q("PARAMETER_VALUE"));
        c.close();
    }
}

QList<SrsListingRow> BuildSrsRows(db::Database& db, const SrsListingParams& p)
{
    // An employee qualifies with at least one transaction under either code in the period span,
    // both ends included. The USERID condition limits EMPSERV to the rows stored for this user.
    QString sql = q("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.BRANCH_CODE, EMPLOYEE.NEW_IC, EMPSERV.COST_CENTRE "
                    "FROM EMPLOYEE, P_DTRXAW, EMPSERV WHERE PERIOD>=:PERIOD1 AND PERIOD<=:PERIOD2 "
                    "AND EMPLOYEE.EMP_NO=P_DTRXAW.EMPCODE AND (ALLW_DED_CODE=:CODE1 OR ALLW_DED_CODE=:CODE2) "
                    "AND EMPSERV.EMP_NO=EMPLOYEE.EMP_NO AND EMPSERV.USERID=:USERID ");
    common::SqlFilter where;
    where.append(p.selection);
    // The selection adds further conditions, so it has to come before GROUP BY; its values are
    // bound once the query exists.
    sql += where.sql + QLatin1Char(' ');
    // Grouping folds an employee's many transactions into one row. The order here also decides the
    // row numbers given below.
    sql += q("GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.BRANCH_CODE, EMPLOYEE.NEW_IC, EMPSERV.COST_CENTRE "
             "ORDER BY EMPLOYEE.BRANCH_CODE, EMPSERV.COST_CENTRE, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME");
    db::Query rows(db, sql);
    rows.bind(q("PERIOD1"), p.firstPeriod).bind(q("PERIOD2"), p.lastPeriod).bind(q("CODE1"), p.employerCode);
    rows.bind(q("CODE2"), p.employeeCode).bind(q("USERID"), p.userId);
    where.bindTo(rows);
    db::Query sum(db, q("SELECT SUM(AMOUNT) AS AMOUNT FROM P_DTRXAW WHERE ALLW_DED_CODE=:CODE AND EMPCODE=:EMPCODE "
                        "AND PERIOD>=:PERIOD1 AND PERIOD<=:PERIOD2"));
    // Sums one code for one employee over the same periods as the main query. The single prepared
    // query is bound again on each call and closed before returning.
    auto sumOf = [&](const QString& emp, const QString& code) {
        sum.bind(q("CODE"), code).bind(q("EMPCODE"), emp).bind(q("PERIOD1"), p.firstPeriod).bind(q("PERIOD2"), p.lastPeriod);
        sum.open();
        // SUM over no matching rows yields one row holding NULL, which is taken as zero.
        const Money m = sum.eof() || sum.isNull(q("AMOUNT")) ? Money() : sum.money(q("AMOUNT"));
        sum.close();
        return m;
    };
    db::Query bank(db, q("SELECT BANK_AC_NO FROM OTH_EMP_BNK WHERE EMP_CODE=:EMP_NO ORDER BY RID"));
    QList<SrsListingRow> out;
    for (rows.open(); !rows.eof(); rows.next()) {
        SrsListingRow r;
        r.rowNo = int(out.size()) + 1;
        r.empNo = rows.text(q("EMP_NO"));
        r.empName = rows.text(q("EMP_NAME"));
        r.branchCode = rows.text(q("BRANCH_CODE"));
        r.newIc = rows.text(q("NEW_IC"));
        r.costCentre = rows.text(q("COST_CENTRE"));
        bank.bind(q("EMP_NO"), r.empNo);
        bank.open();
        // The bank account with the lowest RID is used; an employee without one keeps an empty
        // number.
        if (!bank.eof()) r.bankAccountNo = bank.text(q("BANK_AC_NO"));
        bank.close();
        r.employerAmount = sumOf(r.empNo, p.employerCode);
        r.employeeAmount = sumOf(r.empNo, p.employeeCode);
        // The employee's share may be stored as a negative deduction, so its absolute value is
        // added: -200 and 300 total 500. The employee column itself keeps the stored sign.
        r.totalAmount = r.employeeAmount.abs() + r.employerAmount;
        out << r;
    }
    rows.close();
    // The list returned is never empty: with no data it holds one default row, which the exports
    // write like any other.
    if (out.isEmpty()) out << SrsListingRow{};
    return out;
}

namespace {

QString srsTitle(const SrsListingParams& p)
{
    // Takes the month from characters 5 and 6 of the first period, so "202503" reads "Mar 2025".
    // An unusable month leaves the title without one, and the range check also protects the array
    // index. A span of several periods is still titled by its first.
    const int month = p.firstPeriod.mid(4, 2).toInt();
    const QString monthText = month >= 1 && month <= 12 ? q(kMonths[month - 1]) + QLatin1Char(' ') + p.firstPeriod.left(4) : QString();
    return q("SRS Contribution Report for month of ") + monthText;
}

// The cells of one listing row from column A: number, texts, amounts.
QList<sheet::CellValue> srsCells(const SrsListingRow& r)
{
    // This order fixes the sheet columns for both exports, so a template's second sheet must match
    // it. Cost centre comes before branch, and the employee amount before the employer amount.
    QList<sheet::CellValue> out{sheet::CellValue::num(double(r.rowNo))};
    for (const QString& t : {r.empNo, r.empName, r.costCentre, r.branchCode, r.newIc, r.bankAccountNo})
        out << sheet::CellValue::str(t);
    for (Money m : {r.employeeAmount, r.employerAmount, r.totalAmount}) out << sheet::CellValue::num(m);
    return out;
}

} // namespace

void ExportPivotWorkbook(db::Database& db, const SrsListingParams& p, const QString& target, const QString& kind,
                         const QString& templateFolder)
{
    // Any kind other than "Detail" selects the summary template.
    const QString templatePath = QDir(templateFolder).filePath(kind == QLatin1String("Detail") ? q("pivotDetail.xlsx")
                                                                                               : q("pivotSummary.xlsx"));
    if (templateFolder.isEmpty() || !QFileInfo::exists(templatePath)) {
        ExportSrsListing(db, p, target);
        return;
    }
    const QList<SrsListingRow> rows = BuildSrsRows(db, p);
    // Read only to learn the sheet names; the cells are written through the patcher, which opens
    // the template itself.
    const sheet::Workbook shape = sheet::readXlsx(templatePath);
    // Checked before the second sheet is accessed by index.
    if (shape.sheets().size() < 2)
        throw sheet::SheetError(q("The template ") + templatePath + q(" has no second sheet for the rows"));
    const QString titleSheet = shape.sheets()[0].name();
    const QString dataSheet = shape.sheets()[1].name();
    sheet::XlsxPatcher patch(templatePath);
    // Positions count from zero: the company name goes to A1 and the title to A2 of the first
    // sheet.
    patch.set(titleSheet, sheet::CellPos{0, 0}, sheet::CellValue::str(p.companyName));
    patch.set(titleSheet, sheet::CellPos{1, 0}, sheet::CellValue::str(srsTitle(p)));
    int row = 4; // sheet row 5
    for (const SrsListingRow& r : rows) {
        int col = 0;
        for (const sheet::CellValue& v : srsCells(r)) patch.set(dataSheet, sheet::CellPos{row, col++}, v);
        ++row;
    }
    // The result is saved under the target path, not the template's.
    patch.saveAs(target);
}

void ExportSrsListing(db::Database& db, const SrsListingParams& p, const QString& target)
{
    // Builds the same two-sheet layout from scratch: headings on the first sheet, rows from row 5
    // on the second.
    const QList<SrsListingRow> rows = BuildSrsRows(db, p);
    sheet::Workbook wb;
    wb.addSheet(q("Sheet1"));
    wb.addSheet(q("Sheet2"));
    sheet::Sheet& title = wb.sheets()[0];
    sheet::Sheet& data = wb.sheets()[1];
    title.set(0, 0, sheet::CellValue::str(p.companyName));
    title.set(1, 0, sheet::CellValue::str(srsTitle(p)));
    int row = 4; // sheet row 5
    for (const SrsListingRow& r : rows) {
        int col = 0;
        for (const sheet::CellValue& v : srsCells(r)) data.set(row, col++, v);
        ++row;
    }
    sheet::writeXlsx(wb, target);
}

} // namespace velto::payrules
