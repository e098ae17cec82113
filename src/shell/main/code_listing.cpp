/*
 * Serves one category of the CODE table as a full list, as its two end codes, or as a printable
 * report of a range. Each call queries the database afresh and keeps nothing for the next. The
 * report first writes its defaults into the caller's parameters, because the printed range and the
 * query both read them afterwards.
 */
#include "shell/main/code_listing.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/report.h"

namespace velto::shell {

QList<CategoryCode> CategoryCodes(db::Database& company, const QString& category)
{
    QList<CategoryCode> codes;
    // RID settles the order of rows that share a code.
    db::Query q(company, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C ORDER BY CODE, RID"));
    q.bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next())
        codes.append({q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC"))});
    return codes;
}

QPair<QString, QString> CodeRange(db::Database& company, const QString& category)
{
    // Sorts the category one way and takes the top row, so a call for each direction gives the two
    // ends: codes A, B and C give "A" and "C". The row limit comes from the dialect because
    // databases write it differently.
    const auto first = [&](const char* order) {
        return db::Query::scalar(company,
                                 QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = :C ORDER BY CODE %1").arg(QLatin1String(order))
                                     + company.dialect().limit(1),
                                 {{QStringLiteral("C"), category}})
            .asString();
    };
    return {first("ASC"), first("DESC")};
}

report::PreparedReport CodeListingDocument(db::Database& company, CodeListingParams& p)
{
    // This must come before the header and the query, which both use the range. The defaults are
    // ordinary text bounds, not wildcards: a code that sorts after "XXXXXX" is outside the default
    // range.
    if (p.from.isEmpty())
        p.from = QStringLiteral("000001");
    if (p.to.isEmpty())
        p.to = QStringLiteral("XXXXXX");

    report::Report rep;
    rep.name = QStringLiteral("Code Listing");
    rep.caption = QStringLiteral("Code Listing");
    rep.previewZoom = 0.85;
    rep.printedAt = p.printedAt;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;

    report::Band& head = rep.pageHeader;
    head.height = 34;
    // The trailing underscore keeps this element apart from the database parameter named company.
    report::Element& company_ = head.text(p.companyName, QRectF(0, 0, width - 60, 6));
    company_.font.bold = true;
    company_.font.points = 11;
    company_.name = QStringLiteral("company");
    report::Element& title = head.text(QStringLiteral("Code Listing"), QRectF(0, 7, width - 60, 6));
    title.font.bold = true;
    title.name = QStringLiteral("title");
    head.text(QStringLiteral("From : "), QRectF(0, 14, 14, 5));
    head.text(p.from, QRectF(14, 14, 40, 5)).name = QStringLiteral("from");
    head.text(QStringLiteral("To"), QRectF(56, 14, 8, 5));
    head.text(p.to, QRectF(64, 14, 40, 5)).name = QStringLiteral("to");
    report::Element& page = head.add(report::ElementKind::PageOfPages, QRectF(width - 55, 0, 55, 5));
    page.text = QStringLiteral("Page %1 of %2");
    page.align = report::Align::Right;
    page.name = QStringLiteral("page");
    report::Element& date = head.add(report::ElementKind::PrintDate, QRectF(width - 55, 6, 30, 5));
    date.align = report::Align::Right;
    date.name = QStringLiteral("date");
    report::Element& time = head.add(report::ElementKind::PrintTime, QRectF(width - 24, 6, 24, 5));
    time.align = report::Align::Right;
    time.name = QStringLiteral("time");
    head.text(QStringLiteral("Userid : ") + p.userId, QRectF(width - 55, 12, 55, 5), report::Align::Right).name =
        QStringLiteral("user");
    head.text(QStringLiteral("Code"), QRectF(0, 26, 40, 5));
    head.text(QStringLiteral("Description"), QRectF(42, 26, 100, 5));
    head.text(QStringLiteral("Map Code"), QRectF(145, 26, 40, 5));
    head.add(report::ElementKind::Line, QRectF(0, 32, width, 0));

    // The left edges and widths repeat those of the three headings above (0, 42 and 145), so a
    // column has to be moved in both places.
    rep.detail.height = 5;
    rep.detail.field(QStringLiteral("CODE"), QRectF(0, 0, 40, 5)).name = QStringLiteral("code");
    rep.detail.field(QStringLiteral("DESC"), QRectF(42, 0, 100, 5)).name = QStringLiteral("desc");
    rep.detail.field(QStringLiteral("MAPCODE"), QRectF(145, 0, 40, 5)).name = QStringLiteral("mapcode");

    // The range includes both ends. The sort column is one of two fixed texts, since it cannot be
    // bound like the values.
    db::Query q(company, QStringLiteral("SELECT CODE, [DESC], MAPCODE FROM CODE WHERE CATEGORY = :CAT AND CODE >= :code1 AND CODE <= :code2 "
                                        "ORDER BY %1, RID")
                             .arg(p.byDescription ? QStringLiteral("[DESC]") : QStringLiteral("CODE")));
    q.bind(QStringLiteral("CAT"), p.category);
    q.bind(QStringLiteral("code1"), p.from);
    q.bind(QStringLiteral("code2"), p.to);
    // No column names are given here, unlike the allowance listing; the rows come straight from
    // the query, whose selected names CODE, DESC and MAPCODE are those of the detail fields. The
    // layout is moved away, so it has to be complete by now.
    report::PreparedReport prepared(std::move(rep), {});
    // The query is handed over with its values bound but not yet opened.
    prepared.addRows(q);
    return prepared;
}

} // namespace velto::shell
