/*
 * Builds the CPF adjustment report as a laid-out document from one user's work rows. One column
 * table drives the headings, the detail fields and the totals, so the three stay aligned. The page
 * header, the name group and the summary are set up first, the loop over the columns then fills
 * them, and the rows are read last, when the report is complete.
 */
#include "payrun/forms/cpf_adjustment_report.h"

#include "payrun/cpf_adjustment_run.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"

namespace velto::payrun {

report::Document CpfAdjustmentReportDocument(db::Database& db, const QString& userId, const QString& companyCode,
                                             const QDateTime& printedAt)
{
    using report::Align;
    using report::ElementKind;

    report::Report rep;
    rep.name = QStringLiteral("CPF Adjustment Report");
    rep.caption = QStringLiteral("CPF Adjustment Report");
    rep.page.paper = report::Paper::Letter;
    rep.page.orientation = report::Orientation::Landscape;
    rep.page.marginLeft = rep.page.marginTop = rep.page.marginRight = rep.page.marginBottom = 6.35;
    rep.printedAt = printedAt;
    // The space between the margins: Letter paper on its side is 279.4 mm wide, which leaves 266.7
    // mm after two margins of 6.35. The column widths below add up to 252, so a wider or an added
    // column has less than 15 mm to spare.
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;

    // The caption is what is printed and the field is where the value comes from. The month names
    // are just the fields that hold the amounts: "JAN" carries the column headed "Ori Er .CPF",
    // not a January figure. The amount flag selects right alignment and, in the detail, two
    // decimals.
    struct Column {
        const char* caption;
        const char* field;
        double width;
        bool amount;
    };
    static const Column columns[] = {
        {"EMPCODE", "EMPCODE", 16, false}, {"EMP_NAME", "EMP_NAME", 34, false}, {"NRIC", "NEW_IC", 18, false},
        {"Period", "ALW_CODE", 12, false}, {"Description", "ALW_DESC", 36, false}, {"Ori Er .CPF", "JAN", 14, true},
        {"Act. Er.CPF", "FEB", 14, true},  {"Er. Varaince", "MAR", 14, true},   {"Ori Ee CPF", "APR", 14, true},
        {"Act Ee.CPF", "MAY", 14, true},   {"Ee. Variance", "JUN", 14, true},   {"CPF Wages", "JUL", 14, true},
        {"Earned Wages", "SEP", 14, true}, {"OW", "OCT", 12, true},             {"AW", "NOV", 12, true},
    };

    report::Band& head = rep.pageHeader;
    head.height = 22;
    report::Element& title = head.text(QStringLiteral("CPF Adjustment Report"), QRectF(0, 0, width, 7), Align::Centre);
    title.font.bold = true;
    title.font.points = 12;
    title.name = QStringLiteral("title");
    head.add(ElementKind::PrintDate, QRectF(0, 8, 25, 5)).name = QStringLiteral("date");
    head.add(ElementKind::PrintTime, QRectF(26, 8, 25, 5)).name = QStringLiteral("time");
    head.text(companyCode, QRectF(60, 8, 60, 5)).name = QStringLiteral("company");
    report::Element& page = head.add(ElementKind::PageOfPages, QRectF(width - 40, 8, 40, 5));
    page.text = QStringLiteral("Page %1 of %2");
    page.align = Align::Right;
    page.name = QStringLiteral("page");
    head.add(ElementKind::Line, QRectF(0, 21, width, 0));

    rep.detail.height = 5;
    // Rows are grouped on the name field, with a new page for each group. The footer gets its sums
    // in the column loop below.
    report::Group byName;
    byName.field = QStringLiteral("EMP_NAME");
    byName.newPage = true;
    byName.footer.height = 6;
    rep.summary.height = 6;
    byName.footer.text(QStringLiteral("Total "), QRectF(0, 0, 30, 5));
    rep.summary.text(QStringLiteral("Grand Total "), QRectF(0, 0, 30, 5)).name = QStringLiteral("grandTotal");
    double x = 0;
    // x is the running left edge. Each cell is 1 mm narrower than its column to keep neighbours
    // apart: EMPCODE covers 0 to 15, EMP_NAME starts at 16 and NRIC at 50.
    for (const Column& c : columns) {
        const QRectF cell(x, 15, c.width - 1, 5);
        head.text(QString::fromLatin1(c.caption), cell, c.amount ? Align::Right : Align::Left);
        report::Element& f = rep.detail.field(QString::fromLatin1(c.field), QRectF(x, 0, c.width - 1, 5),
                                              c.amount ? Align::Right : Align::Left, c.amount ? QStringLiteral("0.00") : QString());
        f.name = QString::fromLatin1(c.field);
        const QString field = QString::fromLatin1(c.field);
        // Only the original, actual and variance columns of employer and employee are totalled.
        // The wage columns JUL, SEP, OCT and NOV are amounts too but get no sum, so the amount
        // flag cannot replace this test.
        if (field == QLatin1String("JAN") || field == QLatin1String("FEB") || field == QLatin1String("MAR")
            || field == QLatin1String("APR") || field == QLatin1String("MAY") || field == QLatin1String("JUN")) {
            report::Element& g = byName.footer.add(ElementKind::Sum, QRectF(x, 0, c.width - 1, 5));
            g.field = field;
            g.align = Align::Right;
            g.format = QStringLiteral("0.00");
            // The grand total uses the same x and width as the group's sum, which puts both under
            // their column.
            report::Element& t = rep.summary.add(ElementKind::Sum, QRectF(x, 0, c.width - 1, 5));
            t.field = field;
            t.align = Align::Right;
            t.format = QStringLiteral("0.00");
            t.scope = -1;
            t.name = QStringLiteral("total") + field;
        }
        x += c.width;
    }
    // Added after the loop, when the footer holds all its sums.
    rep.groups.append(byName);

    // The source works on this query, so the query is declared first and stays alive until the
    // layout is done.
    const std::unique_ptr<db::Query> rows = CpfAdjustmentReportRows(db, userId);
    report::QuerySource source(*rows);
    return report::layout(rep, source);
}

} // namespace velto::payrun
