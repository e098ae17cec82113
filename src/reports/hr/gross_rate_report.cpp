/*
 * Builds the report in two steps around one column table: first the rows are read into the
 * prepared report, then the page header, detail and summary bands are laid out. The column table
 * drives the SELECT list, the value order, the headings and the detail fields, so a figure is
 * added or moved in that one place. The login period, a yyyymm text, selects the rows and gives
 * both the title and the month headings.
 */
#include "reports/hr/gross_rate_report.h"

#include "common/values/date_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::reports {

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

// Figure columns in print order: field, heading (a month heading by
// index when the heading is empty), width.
struct Column {
    const char* field;
    const char* heading;
    int month;        // 1..6: the month heading of that column
    double width;
};
// The widths add up to 198 and printing starts at 58, so the last column ends at 256; a wider
// table must still fit the landscape page.
constexpr Column kFigures[] = {
    {"GRP_BASIC", "BASIC ", 0, 20},   {"GRP_ALLOWANCE", "ALLOWANCE", 0, 18}, {"GRP_1_SHIFT", "", 1, 16},
    {"GRP_2_SHIFT", "", 2, 16},       {"GRP_3_SHIFT", "", 3, 16},            {"GRP_4_SHIFT", "", 4, 16},
    {"GRP_5_SHIFT", "", 5, 16},       {"GRP_6_SHIFT", "", 6, 16},            {"GRP_AVG_SHIFT", "SHFAVG", 0, 16},
    {"GRP_TOTAL", "TOTAL", 0, 20},    {"GRP_D_RATE", "DRATE", 0, 14},        {"GRP_H_RATE", "HRATE", 0, 14},
};

} // namespace

// The first four characters of the period are the year and the next two the month: "202403" with
// cycle "M" ends in "Mid March 2024", with any other cycle in "End March 2024".
QString GrossRateTitle(const QString& loginPeriod, const QString& cycle)
{
    const QString month = common::MonthName(loginPeriod.mid(4, 2).toInt());
    return (cycle == QLatin1String("M") ? s("Gross Pay Rate Checking Report as of Mid ")
                                        : s("Gross Pay Rate Checking Report as of End "))
           + month + QLatin1Char(' ') + loginPeriod.left(4);
}

// Steps back from the month before the login month, newest first, and wraps from January to
// December: "202403" gives FEB, JAN, DEC, NOV, OCT, SEP. The headings carry no year.
QStringList GrossRateMonthHeadings(const QString& loginPeriod)
{
    QStringList out;
    int m = loginPeriod.mid(4, 2).toInt();
    for (int i = 0; i < 6; ++i) {
        m = m - 1 == 0 ? 12 : m - 1;
        out << common::MonthName(m).left(3).toUpper();
    }
    return out;
}

// The joins are inner, so an employee is listed only with an EMPSERV row for this user and a
// YTDEMPL row for the period and cycle.
common::SqlFilter GrossRateStatement(const HrReportContext& ctx)
{
    QStringList cols;
    for (const Column& c : kFigures) cols << s("YTDEMPL.") + s(c.field);
    common::SqlFilter f = common::SqlFilter::constant(
        s(" SELECT ") + cols.join(QLatin1Char(','))
        + s(", EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, "
            "EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.PAY_GROUP FROM EMPLOYEE, EMPSERV, YTDEMPL "
            "WHERE ( EMPLOYEE.EMP_NO = EMPSERV.EMP_NO ) and (EMPSERV.USERID = :USERID) "
            "and ( EMPLOYEE.EMP_NO = YTDEMPL.EMPCODE ) and (YTDEMPL.PERIOD = :PERIOD) and ( YTDEMPL.CYCLE = :CYCLE ) "));
    f.params.append({s("USERID"), ctx.userId});
    f.params.append({s("PERIOD"), ctx.loginPeriod});
    f.params.append({s("CYCLE"), ctx.loginCycle});
    // The context's filters extend the WHERE clause, so they must go in before ORDER BY.
    f.append(ctx.loginEmployeeFilter);
    f.append(ctx.queryFilter);
    f.append(ctx.hideWageCondition);
    f.appendText(s(" ORDER BY EMPLOYEE.EMP_NO"));
    return f;
}

report::PreparedReport PrepareGrossRateReport(db::Database& db, const HrReportContext& ctx)
{
    using report::Align;
    using report::ElementKind;
    QStringList fields{s("EMP_NO"), s("EMP_NAME")};
    for (const Column& c : kFigures) fields << s(c.field);

    report::Report r;
    r.name = s("Gross Rate Pay Report");
    r.caption = s("GRP Report");
    r.previewZoom = 0.85;
    r.page.orientation = report::Orientation::Landscape;
    r.printedAt = ctx.printedAt;
    report::PreparedReport out(r, fields);
    {
        db::Query q(db);
        GrossRateStatement(ctx).applyTo(q);
        for (q.open(); !q.eof(); q.next()) {
            // Values go in by position and must follow the order of the field list: number, name,
            // then the figures. The name is cut to 20 characters after trimming.
            QList<db::Value> v{db::Value(q.text(s("EMP_NO")).trimmed()),
                               db::Value(q.text(s("EMP_NAME")).trimmed().left(20))};
            for (const Column& c : kFigures) v << db::Value(q.money(s(c.field)));
            out.add(v);
        }
    }

    report::Report& rep = out.report;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;
    report::Band& head = rep.pageHeader;
    head.height = 28;
    report::Font bold;
    bold.bold = true;
    bold.points = 10;
    head.text(ctx.companyName, QRectF(0, 0, width * 0.6, 5)).name = s("company");
    head.text(GrossRateTitle(ctx.loginPeriod, ctx.loginCycle), QRectF(0, 5, width * 0.6, 5)).name = s("title");
    // last() is the title just added; an element put in between would take the bold font instead.
    head.elements.last().font = bold;
    head.text(s("Query : ") + ctx.reportSubtitle, QRectF(0, 10, width * 0.6, 4)).name = s("query");
    head.text(s("USERID :") + ctx.userId, QRectF(0, 14, 60, 4)).name = s("userid");
    head.add(ElementKind::PageOfPages, QRectF(width - 40, 0, 40, 5)).text = s("Page %1 of %2");
    head.elements.last().align = Align::Right;
    head.add(ElementKind::PrintDate, QRectF(width - 40, 5, 40, 5)).align = Align::Right;
    head.add(ElementKind::PrintTime, QRectF(width - 40, 10, 40, 5)).align = Align::Right;

    const QStringList months = GrossRateMonthHeadings(ctx.loginPeriod);
    const double top = 22;
    head.text(s("EMPLOYEE "), QRectF(0, top, 18, 4)).name = s("heading:EMP_NO");
    head.text(s("NAME"), QRectF(18, top, 40, 4)).name = s("heading:EMP_NAME");
    rep.detail.height = 4;
    rep.detail.field(s("EMP_NO"), QRectF(0, 0, 18, 4)).name = s("EMP_NO");
    rep.detail.field(s("EMP_NAME"), QRectF(18, 0, 40, 4)).name = s("EMP_NAME");
    double x = 58;
    for (const Column& c : kFigures) {
        // Month columns count from 1 and the list from 0, so GRP_1_SHIFT is headed by the month
        // before the login month.
        const QString heading = c.month ? months.value(c.month - 1) : s(c.heading);
        head.text(heading, QRectF(x, top, c.width, 4), Align::Right).name = s("heading:") + s(c.field);
        rep.detail.field(s(c.field), QRectF(x, 0, c.width, 4), Align::Right).name = s(c.field);
        x += c.width;
    }
    rep.summary.height = 6;
    rep.summary.text(s("Total Employee  "), QRectF(0, 1, 30, 4)).name = s("totalcaption");
    auto& count = rep.summary.add(ElementKind::Count, QRectF(30, 1, 20, 4));
    count.scope = -1;
    count.name = s("totalemployees");
    return out;
}

} // namespace velto::reports
