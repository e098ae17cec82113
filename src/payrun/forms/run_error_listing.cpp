#include "payrun/forms/run_error_listing.h"

#include "payrun/run_error_log.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"

namespace velto::payrun {

report::Document ErrorListingDocument(db::Database& db, const QString& userId, const QDateTime& printedAt)
{
    using report::Align;
    using report::ElementKind;

    report::Report rep;
    rep.name = QStringLiteral("CHECKING LISTING");
    rep.caption = QStringLiteral("CHECKING LISTING");
    rep.page.paper = report::Paper::A4;
    rep.page.orientation = report::Orientation::Landscape;
    rep.page.marginLeft = rep.page.marginTop = rep.page.marginRight = rep.page.marginBottom = 6.35;
    rep.previewZoom = 1.0;
    rep.printedAt = printedAt;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;

    report::Band& head = rep.pageHeader;
    head.height = 22;
    report::Element& title = head.text(QStringLiteral("CHECKING LISTING"), QRectF(0, 0, width, 7), Align::Centre);
    title.font.bold = true;
    title.font.points = 12;
    title.name = QStringLiteral("title");
    report::Element& date = head.add(ElementKind::PrintDate, QRectF(0, 8, 25, 5));
    date.name = QStringLiteral("date");
    report::Element& time = head.add(ElementKind::PrintTime, QRectF(26, 8, 25, 5));
    time.name = QStringLiteral("time");
    head.text(QStringLiteral("Page"), QRectF(width - 30, 8, 12, 5), Align::Right);
    report::Element& page = head.add(ElementKind::PageNumber, QRectF(width - 16, 8, 16, 5));
    page.align = Align::Right;
    page.name = QStringLiteral("page");
    head.text(QStringLiteral("MSG"), QRectF(0, 15, 30, 5)).name = QStringLiteral("header");
    head.add(ElementKind::Line, QRectF(0, 21, width, 0));

    rep.detail.height = 5;
    report::Element& msg = rep.detail.add(ElementKind::Memo, QRectF(0, 0, width, 5));
    msg.field = QStringLiteral("MSG");
    msg.stretch = true;
    msg.name = QStringLiteral("msg");

    const std::unique_ptr<db::Query> lines = ErrorLogLines(db, userId);
    report::QuerySource rows(*lines);
    return report::layout(rep, rows);
}

} // namespace velto::payrun
