/*
 * Sums pay records over a period range into one line per employee, department or cost centre and
 * lays the lines out as a columnar report with a grand total. The view chosen from the report key
 * decides the grouping, the range filter, the name lookup and the headings. OpenPaidOutQuery does
 * all the database work and leaves its result in lines_ and totals_; prepare() then reads only
 * lines_ and the selection, so it must be called second. Called first, it gives a report without
 * lines.
 */
#include "reports/paidout/paid_out_report.h"

#include "reports/payroll_register.h"
#include "reports/report_layouts.h"

#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::reports {

// Only the department and cost centre keys are tested; "Paid-Out-ByEmp" and any unknown key both
// end in the employee view. The match is exact, including case.
PaidOutView PaidOutViewOf(const QString& reportKey)
{
    if (reportKey == QLatin1String("Paid-Out-ByDept"))
        return PaidOutView::ByDepartment;
    if (reportKey == QLatin1String("Paid-Out-ByCostCentre"))
        return PaidOutView::ByCostCentre;
    return PaidOutView::ByEmployee;
}

TotalPaidOutReport::TotalPaidOutReport(db::Database& db, RegisterSelection selection, PaidOutView view)
    : db_(db), s_(std::move(selection)), view_(view)
{
}

QString TotalPaidOutReport::title() const
{
    QString t;
    switch (view_) {
    case PaidOutView::ByEmployee: t = QStringLiteral("Total Paid Out Report - By Employee"); break;
    case PaidOutView::ByDepartment: t = QStringLiteral("Total Paid Out Report - By Department"); break;
    case PaidOutView::ByCostCentre: t = QStringLiteral("Total Paid Out Report - By Cost Centre"); break;
    }
    return t + QStringLiteral(" From Period ") + s_.periodFrom + QStringLiteral(" To ") + s_.periodTo;
}

QString TotalPaidOutReport::codeHeading() const
{
    switch (view_) {
    case PaidOutView::ByEmployee: return QStringLiteral("Employee#");
    case PaidOutView::ByDepartment: return QStringLiteral("Department ");
    case PaidOutView::ByCostCentre: return QStringLiteral("Cost Centre ");
    }
    // Reached only if view_ holds a value outside the three cases.
    return QString();
}

QString TotalPaidOutReport::nameHeading() const
{
    return view_ == PaidOutView::ByEmployee ? QStringLiteral("Name") : QStringLiteral("Description");
}

void TotalPaidOutReport::OpenPaidOutQuery()
{
    // Lines and totals are both reset, so opening the query again replaces the earlier result
    // instead of adding to it.
    lines_.clear();
    totals_ = PaidOutTotals();
    // The department and cost centre are those of the pay record: where the
    // employee was when paid.
    QString code, group, order;
    // Each view aliases its key as CODE, which lets one read loop serve them all. A plain column
    // added to the select list must go into the group list too. Only the employee view selects
    // NAME; the other two look their descriptions up while reading.
    switch (view_) {
    case PaidOutView::ByEmployee:
        code = QStringLiteral("EMPLOYEE.EMP_NO AS CODE, EMPLOYEE.EMP_NAME AS NAME");
        group = QStringLiteral("EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME");
        // Sorting by name keeps the employee number as second key, so people with the same name
        // print in a fixed order.
        order = s_.sortByName ? QStringLiteral("EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO") : QStringLiteral("EMPLOYEE.EMP_NO");
        break;
    case PaidOutView::ByDepartment:
        code = QStringLiteral("H.DEPARTMENT AS CODE, COUNT(*) AS CNT");
        group = order = QStringLiteral("H.DEPARTMENT");
        break;
    case PaidOutView::ByCostCentre:
        code = QStringLiteral("H.COSTCENTE AS CODE, COUNT(*) AS CNT");
        group = order = QStringLiteral("H.COSTCENTE");
        break;
    }
    // The inner joins limit the sums to pay records whose employee exists and has an EMPSERV row
    // for this user. The text ends at "USERID = ", so the user id must be the next thing appended.
    // ANLV_BAL is summed under the alias MSO, the name used from here on.
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT ") + code
        + QStringLiteral(", SUM(H.GROSS_WAGE) AS GROSS_WAGE, SUM(H.CPFEMPER) AS CPFEMPER, SUM(H.FWL) AS FWL, "
                         "SUM(H.SDF) AS SDF, SUM(H.ANLV_BAL) AS MSO FROM P_HTRX H "
                         "JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMPCODE "
                         "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(s_.userId));
    // Both ends of the period range are included: equal from and to values select a single period.
    f.appendText(QStringLiteral(" AND H.PERIOD >= ") + f.addParam(s_.periodFrom));
    f.appendText(QStringLiteral(" AND H.PERIOD <= ") + f.addParam(s_.periodTo));
    // With all cycles chosen the condition is left out altogether; otherwise the list always has
    // four parameters, separated by commas from the second on.
    if (!s_.allCycles()) {
        f.appendText(QStringLiteral(" AND H.CYCLE IN ("));
        for (int i = 0; i < 4; ++i)
            f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(s_.cycleCodes.value(i)));
        f.appendText(QStringLiteral(")"));
    }
    // Each view narrows by its own range only.
    switch (view_) {
    case PaidOutView::ByEmployee:
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO >= ") + f.addParam(s_.empFrom));
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO <= ") + f.addParam(s_.empTo));
        break;
    case PaidOutView::ByDepartment:
        f.appendText(QStringLiteral(" AND H.DEPARTMENT >= ") + f.addParam(s_.deptFrom));
        f.appendText(QStringLiteral(" AND H.DEPARTMENT <= ") + f.addParam(s_.deptTo));
        break;
    case PaidOutView::ByCostCentre:
        f.appendText(QStringLiteral(" AND H.COSTCENTE >= ") + f.addParam(s_.costFrom));
        f.appendText(QStringLiteral(" AND H.COSTCENTE <= ") + f.addParam(s_.costTo));
        break;
    }
    // Only a space is put in front, so the conditions must bring their own leading AND and use the
    // table names of this statement. They have to be added before GROUP BY to stay part of the
    // WHERE clause.
    if (!s_.employeeConditions.isEmpty()) {
        f.appendText(QStringLiteral(" "));
        f.append(s_.employeeConditions);
    }
    f.appendText(QStringLiteral(" GROUP BY ") + group + QStringLiteral(" ORDER BY ") + order);

    const CodeDescriptions descriptions(db_);
    // The employee view gets "CST" here as well, but never uses it, as its name comes from the
    // query.
    const QString category = view_ == PaidOutView::ByDepartment ? QStringLiteral("DEP") : QStringLiteral("CST");
    db::Query q(db_);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        PaidOutLine l;
        l.code = q.text(QStringLiteral("CODE"));
        if (view_ == PaidOutView::ByEmployee) {
            // A department or cost centre code without a description keeps an empty name; its line
            // is still printed and counted.
            l.name = q.text(QStringLiteral("NAME"));
        } else if (const QString* d = descriptions.find(category, l.code)) {
            l.name = *d;
        }
        l.gross = q.money(QStringLiteral("GROSS_WAGE"));
        l.cpfEr = q.money(QStringLiteral("CPFEMPER"));
        l.fwl = q.money(QStringLiteral("FWL"));
        l.sdf = q.money(QStringLiteral("SDF"));
        l.mso = q.money(QStringLiteral("MSO"));
        // These totals are for readers of the object; the printed grand total is summed separately
        // by the report's own elements in prepare().
        totals_.gross += l.gross;
        totals_.cpfEr += l.cpfEr;
        totals_.fwl += l.fwl;
        totals_.sdf += l.sdf;
        totals_.mso += l.mso;
        ++totals_.lines;
        lines_.append(l);
    }
}

report::PreparedReport TotalPaidOutReport::prepare() const
{
    report::PreparedReport prepared;
    prepared.fields = {QStringLiteral("CODE"), QStringLiteral("NAME"),  QStringLiteral("GROSS_WAGE"), QStringLiteral("CPFEMPER"),
                       QStringLiteral("FWL"),  QStringLiteral("SDF"),   QStringLiteral("MSO"),        QStringLiteral("TOTAL")};
    // Values are matched to prepared.fields by position, so a new column must be inserted at the
    // same place in both lists. TOTAL is not fetched but worked out per line by total().
    for (const PaidOutLine& l : lines_)
        prepared.add({db::Value(l.code), db::Value(l.name), db::Value(l.gross), db::Value(l.cpfEr), db::Value(l.fwl),
                      db::Value(l.sdf), db::Value(l.mso), db::Value(l.total())});

    report::Report& r = prepared.report;
    r.name = QStringLiteral("TOTAL PAID OUT REPORT");
    r.caption = QStringLiteral("Total Cost Report");
    r.previewZoom = 0.85;
    r.formatter = RegisterText;
    const double W = 190;
    // Returns the element itself so that callers can go on to set its name in the same statement.
    auto label = [](report::Band& b, const QString& t, QRectF rect, report::Align a = report::Align::Left,
                    const report::Font& f = kSmall) -> report::Element& {
        report::Element& e = b.text(t, rect, a);
        e.font = f;
        return e;
    };
    struct Column {
        const char* field;
        const char* heading;
        double x, w;
    };
    // One table drives the headings, the detail amounts and the grand totals, which keeps the
    // three aligned. Each column starts where the one before ends: 80 + 18 = 98, 98 + 18 = 116,
    // and the last closes at 166 + 24 = 190, the full width W. A field given here must also be in
    // prepared.fields.
    const Column money[] = {{"GROSS_WAGE", "Gross Wage", 80, 18}, {"CPFEMPER", "Er. CPF", 98, 18}, {"FWL", "FWL", 116, 16},
                            {"SDF", "SDF", 132, 16},              {"MSO", "MSO", 148, 18},          {"TOTAL", "Total Paid Out", 166, 24}};
    {
        report::Band& h = r.pageHeader;
        h.height = 30;
        label(h, s_.companyName, {0, 0, 130, 6}, report::Align::Left, kTitle).name = QStringLiteral("company");
        label(h, title(), {0, 6, 150, 5}, report::Align::Left, kBold).name = QStringLiteral("title");
        label(h, QStringLiteral("Query : ") + s_.subtitle, {0, 11, 150, 4}).name = QStringLiteral("query");
        label(h, QStringLiteral("Userid : ") + s_.userId, {0, 15, 80, 4}).name = QStringLiteral("user");
        report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 45, 0, 45, 4});
        pg.text = QStringLiteral("Page %1 of %2");
        pg.font = kSmall;
        pg.name = QStringLiteral("page");
        report::Element& d = h.add(report::ElementKind::PrintDate, {W - 45, 4, 45, 4});
        d.font = kSmall;
        // Receives the date already as text and only puts the caption in front.
        d.getText = [](const report::Row&, const QString& t) { return QStringLiteral("Date    : ") + t; };
        label(h, codeHeading(), {0, 24, 22, 4}, report::Align::Left, kBold).name = QStringLiteral("codeHeading");
        label(h, nameHeading(), {22, 24, 56, 4}, report::Align::Left, kBold).name = QStringLiteral("nameHeading");
        for (const Column& c : money)
            label(h, QString::fromLatin1(c.heading), {c.x, 24, c.w, 4}, report::Align::Right, kBold);
        h.add(report::ElementKind::Line, {0, 29, W, 0});
    }
    r.detail.height = 4;
    {
        report::Element& c = r.detail.field(QStringLiteral("CODE"), {0, 0, 22, 4});
        c.font = kSmall;
        c.name = QStringLiteral("code");
        report::Element& n = r.detail.field(QStringLiteral("NAME"), {22, 0, 56, 4});
        n.font = kSmall;
        n.name = QStringLiteral("name");
        for (const Column& col : money) {
            const bool total = QLatin1String(col.field) == QLatin1String("TOTAL");
            report::Element& e = r.detail.field(QString::fromLatin1(col.field), {col.x, 0, col.w, 4}, report::Align::Right,
                                                total ? QStringLiteral("#,###0.00") : QStringLiteral("##,##0.00"));
            e.font = kSmall;
            e.name = QString::fromLatin1(col.field).toLower();
        }
    }
    {
        report::Band& s = r.summary;
        s.height = 7;
        s.add(report::ElementKind::Line, {0, 0.5, W, 0});
        label(s, QStringLiteral("Grand Total"), {0, 1.5, 22, 4}, report::Align::Left, kBold);
        report::Element& n = s.add(report::ElementKind::Count, {22, 1.5, 20, 4});
        n.scope = -1;
        n.font = kBold;
        n.format = QStringLiteral("0");
        n.name = QStringLiteral("lineCount");
        for (const Column& col : money) {
            report::Element& e = s.add(report::ElementKind::Sum, {col.x, 1.5, col.w, 4});
            e.field = QString::fromLatin1(col.field);
            e.scope = -1;
            e.align = report::Align::Right;
            e.font = kBold;
            e.format = QStringLiteral("#,##0.00");
            // The prefix keeps the total's name apart from the detail element's: GROSS_WAGE gives
            // "grandgross_wage" here and "gross_wage" in the detail band.
            e.name = QStringLiteral("grand") + QString::fromLatin1(col.field).toLower();
        }
    }
    return prepared;
}

} // namespace velto::reports
