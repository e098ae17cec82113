/*
 * Turns one year's ALLOWNCE rows into code and description pairs for choosing a range, or into a
 * printable listing. The listing is made in order: page header, detail fields, query, then one row
 * of text per record. Flags and the formula code become display text while the rows are copied, so
 * the layout only places finished strings. Layout and rows meet through column names such as
 * FORMULA, which must be spelled the same in both.
 */
#include "shell/main/allowance_listing.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "shell/main/code_listing.h"

#include <QHash>

namespace velto::shell {

namespace {
QString q(const char* s) { return QString::fromLatin1(s); }

// The match is exact and case-sensitive: "Y" and "T" give "YES", while "N", "y" and an empty flag
// all give "NO".
QString yesNo(const QString& flag)
{
    return flag == QLatin1String("Y") || flag == QLatin1String("T") ? q("YES") : q("NO");
}
QString bracketed(const QString& text) { return q("[") + text + q("]"); }
} // namespace

QList<CategoryCode> YearAllowanceCodes(db::Database& company, const QString& year)
{
    QList<CategoryCode> codes;
    // DESC is an SQL keyword, hence the brackets. RID breaks ties, so rows with the same code keep
    // a fixed order.
    db::Query a(company, q("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y ORDER BY ALLOW_CODE, RID"));
    a.bind(q("Y"), year);
    for (a.open(); !a.eof(); a.next())
        codes.append({a.text(q("ALLOW_CODE")), a.text(q("DESC"))});
    return codes;
}

QString GrossRateFormulaName(const QString& code)
{
    // Built on the first call and kept. The keys are text, so "1" is found but "01" is not and
    // falls through to "None".
    static const QHash<QString, QString> names = {
        {q("1"), q("Working Days/Mth")},   {q("2"), q("Working Days/Week")},   {q("3"), q("Base Pay/26")},
        {q("4"), q("Base Pay/22")},        {q("5"), q("Base Pay/Caldr Day")},  {q("6"), q("Working Hrs PerYear")},
        {q("7"), q("Base Pay/14")},        {q("8"), q("Base Pay/30")},
    };
    return names.value(code, q("None"));
}

report::PreparedReport AllowanceListingDocument(db::Database& company, const AllowanceListingParams& p)
{
    report::Report rep;
    rep.name = q("Allowance/Deductions Listing");
    rep.caption = q("Allowance/Deductions Listing");
    rep.previewZoom = 0.85;
    rep.printedAt = p.printedAt;
    // The printable width in millimetres. The right-hand block starts at width - 55 and the
    // company and title end at width - 60, which leaves a gap of 5 between them.
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;

    report::Band& head = rep.pageHeader;
    head.height = 34;
    report::Element& page = head.add(report::ElementKind::PageOfPages, QRectF(width - 55, 0, 55, 5));
    page.text = q("Page %1 of %2");
    page.align = report::Align::Right;
    page.name = q("page");
    report::Element& date = head.add(report::ElementKind::PrintDate, QRectF(width - 55, 6, 30, 5));
    date.align = report::Align::Right;
    date.name = q("date");
    report::Element& time = head.add(report::ElementKind::PrintTime, QRectF(width - 24, 6, 24, 5));
    time.align = report::Align::Right;
    head.text(q("Userid :") + p.userId, QRectF(width - 55, 12, 55, 5), report::Align::Right).name = q("user");
    report::Element& co = head.text(p.companyName, QRectF(0, 0, width - 60, 6));
    co.font.bold = true;
    co.font.points = 11;
    co.name = q("company");
    report::Element& title = head.text(q("Allowance/Deduction Listing"), QRectF(0, 7, width - 60, 6));
    title.font.bold = true;
    title.name = q("title");
    head.text(q("From Code : "), QRectF(0, 14, 22, 5));
    head.text(p.from, QRectF(22, 14, 30, 5)).name = q("from");
    head.text(q("To "), QRectF(54, 14, 8, 5));
    head.text(p.to, QRectF(62, 14, 30, 5)).name = q("to");
    struct Col {
        const char* field;
        const char* heading;
        double left, w;
    };
    // One table places both the headings and the detail fields, so a column moved here moves in
    // both. Each column must start after the one before ends: Description runs from 19 to 79 and
    // CPF starts at 80. FORMULA is no column of the query but the name given below to the
    // translated IS_GROSS_RATEPAY.
    const Col cols[] = {
        {"ALLOW_CODE", "Code", 0, 18}, {"DESC", "Description", 19, 60}, {"IS_FUND", "CPF", 80, 10},
        {"IS_TAX", "TAX", 91, 10},     {"IS_OT", "OT", 102, 11},        {"IS_NSP", "NSP", 114, 11},
        {"IS_NPL", "NPL", 126, 11},    {"IS_GRP", "GRP", 138, 11},      {"FORMULA", "GRP Formula", 150, 40},
    };
    for (const Col& c : cols)
        head.text(q(c.heading), QRectF(c.left, 26, c.w, 5));
    head.add(report::ElementKind::Line, QRectF(0, 32, width, 0));
    rep.detail.height = 5;
    for (const Col& c : cols)
        rep.detail.field(q(c.field), QRectF(c.left, 0, c.w, 5)).name = QString::fromLatin1(c.field).toLower();

    // Both ends of the range are included. Only the sort column is put into the text, from two
    // fixed choices, because a column name cannot be a bound value.
    db::Query a(company, q("SELECT ALLOW_CODE, [DESC], IS_FUND, IS_TAX, IS_OT, IS_NSP, IS_NPL, IS_GRP, IS_GROSS_RATEPAY "
                           "FROM ALLOWNCE WHERE ALLOW_CODE >= :code1 AND ALLOW_CODE <= :code2 AND [YEAR] = :NYEAR "
                           "ORDER BY %1, RID")
                             .arg(p.byDescription ? q("[DESC]") : q("ALLOW_CODE")));
    a.bind(q("code1"), p.from);
    a.bind(q("code2"), p.to);
    a.bind(q("NYEAR"), p.year);
    // The layout is moved away here, so rep and the references into it must not be used
    // afterwards. The order of these names is the order of the values added per row.
    report::PreparedReport prepared(std::move(rep), {q("ALLOW_CODE"), q("DESC"), q("IS_FUND"), q("IS_TAX"), q("IS_OT"),
                                                     q("IS_NSP"), q("IS_NPL"), q("IS_GRP"), q("FORMULA")});
    // IS_FUND and IS_TAX print as stored, the other four flags as words: "Y" gives "[Y]" for
    // IS_FUND but "[YES]" for IS_OT.
    for (a.open(); !a.eof(); a.next())
        prepared.add({a.text(q("ALLOW_CODE")), a.text(q("DESC")), bracketed(a.text(q("IS_FUND"))),
                      bracketed(a.text(q("IS_TAX"))), bracketed(yesNo(a.text(q("IS_OT")))),
                      bracketed(yesNo(a.text(q("IS_NSP")))), bracketed(yesNo(a.text(q("IS_NPL")))),
                      bracketed(yesNo(a.text(q("IS_GRP")))), GrossRateFormulaName(a.text(q("IS_GROSS_RATEPAY")))});
    return prepared;
}

} // namespace velto::shell
