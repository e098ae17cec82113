/*
 * Works out the monthly RMB tax check and lays it out as a table. build() loads the brackets, sums
 * the withheld tax per employee, then passes each row of the wage query to RmbTaxLineOf(), which
 * does the arithmetic without the database. prepare() runs no query: it numbers the lines in the
 * order given, totals them and draws the bands. The period picks both the deduction and the
 * bracket rows through RmbTaxLawOf(), so the two follow the same law.
 */
#include "reports/checking/rmb_tax_report.h"

#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reports/payroll_register.h"
#include "reports/report_layouts.h"

#include <QHash>

namespace velto::reports {

namespace {

const QString kTaxCode = QStringLiteral("IIT");

// The visible employees of the user: EMPSERV rows of the user, the login
// filters and the hide-wage condition (hidden wages are not listed).
common::SqlFilter employeeConditions(const ReportSession& s)
{
    // Opens with a space because callers append the result straight after a parameter; the spaces
    // between the parts likewise keep two fragments from running together.
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(" "));
    f.append(s.filters.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(s.filters.employeeFilter);
    f.appendText(QStringLiteral(" "));
    f.append(common::HideWageFilter(s.user.hideWage, s.filters.hideWageCondition));
    return f;
}

} // namespace

RmbTaxLaw RmbTaxLawOf(const QString& period)
{
    // Periods are compared as text, which matches time order only for six digits with the year
    // first. Each limit is the last month of its law: 200802 gets 1,600 and 200803 gets 2,000. The
    // oldest limit must be tested first, since the later ones hold for early periods too.
    if (period <= QLatin1String("200802"))
        return {Money::fromUnits(1600), payrules::IncomeTaxYear(period)};
    if (period <= QLatin1String("201108"))
        return {Money::fromUnits(2000), payrules::IncomeTaxYear(period)};
    if (period <= QLatin1String("201809"))
        return {Money::fromUnits(3500), payrules::IncomeTaxYear(period)};
    return {Money::fromUnits(5000), QStringLiteral("2018")};
}

RmbTaxLine RmbTaxLineOf(Money gross, Money withheldSum, const QString& period,
                        const std::vector<payrules::IncomeTaxBracket>& brackets)
{
    const RmbTaxLaw law = RmbTaxLawOf(period);
    RmbTaxLine l;
    l.gross = gross;
    // Cutting the cents keeps the amount from falling between brackets with whole-number bounds.
    // In 201901 a total of 8,000.75 gives 8,000 - 5,000 = 3,000, which fits a bracket ending at
    // 3,000; 3,000.75 would miss both that one and one starting at 3,001. The cut amount only
    // picks the bracket and is not taxed itself.
    const Money base = gross.rounded(0, Rounding::Truncate) - law.deduction;
    // Both bounds count as inside, so where two rows share a bound the earlier one wins. If no row
    // fits, rate and quick stay zero and so does the tax.
    for (const payrules::IncomeTaxBracket& b : brackets)
        if (b.min <= base && base <= b.max) {
            l.rate = b.rate;
            l.quick = b.quickReckoning;
            break;
        }
    l.withheld = withheldSum.abs();
    // Without this case an employee with a zero total would show a taxable income of, say, -5,000
    // and pull down the grand total. A small total keeps the deduction: 4,000 gives -1,000.
    l.deduction = gross.isZero() ? Money() : law.deduction;
    l.taxable = gross - l.deduction;
    // The rate is a percentage, hence the division by 100. Only the quotient goes to cents:
    // 3,000.75 at 3 percent is 9,002.25, then 90.02.
    l.taxAmount = l.taxable.mul(l.rate, 4).div(qint64(100), 2);
    // Takes off what the pay run withheld, not the tax worked out above, so a difference between
    // the two leaves the nett unchanged.
    l.nett = gross - l.withheld;
    return l;
}

RmbTaxReport::RmbTaxReport(db::Database& db, const ReportSession& session) : db_(db), session_(session) {}

QList<RmbTaxEmployee> RmbTaxReport::employees() const
{
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME FROM EMPLOYEE EMPLOYEE JOIN EMPSERV EMPSERV "
        "ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(session_.user.userId));
    f.append(employeeConditions(session_));
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    f.applyTo(q);
    QList<RmbTaxEmployee> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME"))});
    return out;
}

std::vector<payrules::IncomeTaxBracket> RmbTaxReport::brackets(const QString& period) const
{
    db::Query q(db_, QStringLiteral("SELECT TAX_MIN, TAX_MAX, RATE, QUICK_RECKONING FROM RMBTAX WHERE TAXYEAR = :Y ORDER BY RID"));
    // Bound to the law's tax year, not the period's calendar year: 202305 reads the rows of 2018.
    // The RID order matters because RmbTaxLineOf() stops at the first bracket that fits.
    q.bind(QStringLiteral("Y"), RmbTaxLawOf(period).taxYear);
    std::vector<payrules::IncomeTaxBracket> out;
    for (q.open(); !q.eof(); q.next())
        out.push_back({q.money(QStringLiteral("TAX_MIN")), q.money(QStringLiteral("TAX_MAX")), q.dbl(QStringLiteral("RATE")),
                       q.money(QStringLiteral("QUICK_RECKONING"))});
    return out;
}

QList<RmbTaxLine> RmbTaxReport::build(const RmbTaxParams& p) const
{
    const std::vector<payrules::IncomeTaxBracket> rows = brackets(p.period);
    QHash<QString, Money> withheld;
    {
        // Covers the whole period without the range or the user's filters; the wage query below
        // decides who gets a line, and sums that no line asks for go unused.
        db::Query q(db_, QStringLiteral("SELECT EMPCODE, SUM(AMOUNT) AS AMOUNT FROM P_DTRXAW WHERE PERIOD = :P "
                                        "AND ALLW_DED_CODE = :C GROUP BY EMPCODE ORDER BY EMPCODE"));
        q.bind(QStringLiteral("P"), p.period).bind(QStringLiteral("C"), kTaxCode);
        // Upper-casing lets codes that differ only in case meet. The amount is added, not
        // assigned, because a database that groups by exact case returns AB1 and ab1 as two rows.
        for (q.open(); !q.eof(); q.next())
            withheld[q.text(QStringLiteral("EMPCODE")).toUpper()] += q.money(QStringLiteral("AMOUNT"));
    }
    // The sum relies on EMPSERV holding one row per user and employee, as a second would double
    // the wages in the join. An employee without P_HTRX rows in the period gets no line, even if
    // tax was withheld.
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, SUM(P_HTRX.ANLV_YTD) AS GROSSWAGE FROM P_HTRX P_HTRX "
        "JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = P_HTRX.EMPCODE JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(session_.user.userId));
    f.appendText(QStringLiteral(" AND P_HTRX.PERIOD = ") + f.addParam(p.period) + QStringLiteral(" AND EMPLOYEE.EMP_NO >= ")
                 + f.addParam(p.empFrom) + QStringLiteral(" AND EMPLOYEE.EMP_NO <= ") + f.addParam(p.empTo));
    f.append(employeeConditions(session_));
    f.appendText(QStringLiteral(" GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    f.applyTo(q);
    QList<RmbTaxLine> out;
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.text(QStringLiteral("EMP_NO"));
        // ANLV_YTD holds the month's RMB total in days' precision: taken to
        // the cent, as the report shows it.
        RmbTaxLine l = RmbTaxLineOf(q.money(QStringLiteral("GROSSWAGE")).rounded(4), withheld.value(emp.toUpper()), p.period, rows);
        l.empNo = emp;
        l.name = q.text(QStringLiteral("EMP_NAME"));
        out.append(l);
    }
    return out;
}

report::PreparedReport RmbTaxReport::prepare(const RmbTaxParams& p, const QList<RmbTaxLine>& lines) const
{
    // These names, the array v, the headings and the totals are matched by position, so a column
    // moved in one must move in all, and the rate must stay at index 3.
    static const QStringList amountFields = {QStringLiteral("GROSSWAGE"), QStringLiteral("DEDUCTION"),
                                             QStringLiteral("TAXGROSS"),  QStringLiteral("TAX"),
                                             QStringLiteral("TAXAMOUNT"), QStringLiteral("QUICKAMT"),
                                             QStringLiteral("WITHHELD"),  QStringLiteral("NETT_WAGE")};
    report::PreparedReport prepared;
    prepared.fields = QStringList{QStringLiteral("LN"), QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME")} + amountFields;
    Money totals[8];
    int n = 0;
    for (const RmbTaxLine& l : lines) {
        const Money rate = Money::fromDouble(l.rate);
        const Money v[8] = {l.gross, l.deduction, l.taxable, rate, l.taxAmount, l.quick, l.withheld, l.nett};
        QList<db::Value> row{db::Value(qint64(++n)), db::Value(l.empNo), db::Value(l.name)};
        for (int i = 0; i < 8; ++i) {
            row.append(db::Value(v[i]));
            // Adding up percentages has no meaning, so the rate gets no total here or in the
            // summary band.
            if (i != 3)
                totals[i] += v[i];
        }
        prepared.add(std::move(row));
    }

    report::Report& r = prepared.report;
    r.name = QStringLiteral("RMB Tax Report");
    r.caption = QStringLiteral("RMB Tax Report");
    r.previewZoom = 1.0;
    r.page.paper = report::Paper::A4;
    r.page.orientation = report::Orientation::Landscape;
    r.page.marginBottom = 6.35;
    r.page.marginRight = 6.35;
    r.formatter = RegisterText;
    const double W = 297 - 10 - 6.35;
    const double x0 = 82, step = 24.5, w = 23.5;
    auto col = [&](int i, double y, double h = 4) { return QRectF(x0 + i * step, y, w, h); };
    // Returns the new element for naming or styling. Each element is finished before the next is
    // added, so no reference has to outlive a change to the band.
    auto text = [](report::Band& b, const QString& t, QRectF rect, report::Align a = report::Align::Left,
                   const report::Font& f = kSmall) -> report::Element& {
        report::Element& e = b.text(t, rect, a);
        e.font = f;
        return e;
    };
    {
        report::Band& h = r.pageHeader;
        text(h, session_.companyHeading, {0, 0, 200, 6}, report::Align::Left, kTitle).name = QStringLiteral("company");
        text(h, QStringLiteral("Salary for Period : ") + p.period, {0, 6, 200, 5}, report::Align::Left, kBold).name
            = QStringLiteral("title");
        report::Element& d = h.add(report::ElementKind::PrintDate, {W - 50, 0, 25, 4});
        d.font = kSmall;
        d.align = report::Align::Right;
        report::Element& tm = h.add(report::ElementKind::PrintTime, {W - 24, 0, 24, 4});
        tm.font = kSmall;
        tm.format = QStringLiteral("hh:nn:ss");
        tm.align = report::Align::Right;
        report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 50, 4, 50, 4});
        pg.text = QStringLiteral("Page %1 of %2");
        pg.font = kSmall;
        pg.align = report::Align::Right;
        const double y = 13;
        text(h, QStringLiteral("Ln."), {0, y, 8, 4}, report::Align::Left, kBold);
        text(h, QStringLiteral("Name of Employee"), {9, y, 70, 4}, report::Align::Left, kBold);
        const std::pair<const char*, const char*> headings[8] = {
            {"Total RMB", ""},           {"Deduction", " RMB"},         {"Taxable", "Income RMB"},
            {"Tax Rate", ""},            {"Tax Amount", "RMB"},         {"Quick Calculation", "Deduction RMB"},
            {"Amount of Tax", "Withheld RMB"}, {"Nett Salary After", "IIT RMB"}};
        for (int i = 0; i < 8; ++i) {
            text(h, QString::fromLatin1(headings[i].first), col(i, y), report::Align::Right, kBold);
            text(h, QString::fromLatin1(headings[i].second), col(i, y + 4), report::Align::Right, kBold);
        }
        h.add(report::ElementKind::Line, {0, y + 8.5, W, 0});
        h.height = y + 9.5;
    }
    {
        report::Band& d = r.detail;
        d.height = 4.5;
        {
            report::Element& ln = d.field(QStringLiteral("LN"), {0, 0, 8, 4}, report::Align::Left, QStringLiteral("0"));
            ln.font = kSmall;
            ln.name = QStringLiteral("LN");
        }
        report::Element& name = d.field(QStringLiteral("EMP_NAME"), {9, 0, 72, 4});
        name.font = kSmall;
        name.name = QStringLiteral("EMP_NAME");
        for (int i = 0; i < 8; ++i) {
            report::Element& e = d.field(amountFields[i], col(i, 0), report::Align::Right, QStringLiteral("0.00"));
            e.font = kSmall;
            e.name = amountFields[i];
        }
    }
    {
        // The totals are complete once the row loop has run, so they go in as finished text
        // instead of being bound to fields.
        report::Band& s = r.summary;
        s.height = 9;
        s.add(report::ElementKind::Line, {x0, 0.5, W - x0, 0});
        text(s, QStringLiteral("Grand Total"), {9, 1.5, 60, 4}, report::Align::Left, kBold);
        for (int i = 0; i < 8; ++i)
            if (i != 3)
                text(s, common::formatMoney(QStringLiteral("0.00"), totals[i]), col(i, 1.5), report::Align::Right, kBold).name
                    = QStringLiteral("total_") + amountFields[i];
        s.add(report::ElementKind::Line, {x0, 6.5, W - x0, 0});
        s.add(report::ElementKind::Line, {x0, 7.3, W - x0, 0});
    }
    return prepared;
}

} // namespace velto::reports
