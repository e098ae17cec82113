#include "reports/statutory/levy_report.h"

#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "platform/db/query.h"
#include "reports/customer_variants.h"
#include "reports/report_titles.h"

#include <QHash>

namespace velto::reports {

using common::SqlFilter;
using report::Align;
using report::Band;
using report::Element;
using report::ElementKind;

namespace {

QString levyText(const char* s) { return QString::fromLatin1(s); }

const char* levyTitleOf(LevyPrintBy p)
{
    switch (p) {
    case LevyPrintBy::Sdf: return "SDF REPORT FOR THE MONTH OF ";
    case LevyPrintBy::Fwl: return "FWL REPORT FOR THE MONTH OF ";
    case LevyPrintBy::Both: break;
    }
    return "SDF /FWL REPORT FOR THE MONTH OF ";
}

bool levyKeeps(LevyPrintBy p, const LevyReportRow& r)
{
    switch (p) {
    case LevyPrintBy::Sdf: return !r.sdf.isZero();
    case LevyPrintBy::Fwl: return !r.fwl.isZero();
    case LevyPrintBy::Both: break;
    }
    return !r.fwl.isZero() || !r.sdf.isZero() || !r.nsp.isZero();
}

constexpr double kLevyLine = 5.0;
constexpr const char* kLevyMask = "*.**";

} // namespace

Money LevyReport::sdfTotal() const
{
    Money m;
    for (const LevyReportRow& r : rows) m += r.sdf;
    return m;
}

Money LevyReport::fwlTotal() const
{
    Money m;
    for (const LevyReportRow& r : rows) m += r.fwl;
    return m;
}

Money LevyReport::sdlToPay() const
{
    return sdfTotal().rounded(0, Rounding::Truncate);
}

QString LevyNationalServiceCode(db::Database& db, const QString& year)
{
    db::Query q(db, levyText("SELECT CP38_CODE FROM PAYPARA1 WHERE [YEAR] = :YEAR"));
    q.bind(levyText("YEAR"), year);
    q.open();
    const QString code = q.eof() ? QString() : q.text(levyText("CP38_CODE")).trimmed();
    return code.isEmpty() ? levyText("NSP") : code;
}

LevyReport BuildLevyReport(db::Database& db, const ReportSession& s, const LevyReportOptions& options)
{
    LevyReport out;
    out.options = options;
    out.byNric = Variants::from(s.customer).levyByNric;
    out.heading = s.companyHeading;
    if (!s.filters.selectedCpfNo.isEmpty())
        out.heading += levyText(" CPF Ref#(") + s.filters.selectedCpfNo + levyText(")");
    out.title = levyText(levyTitleOf(options.printBy)) + levyText(" ") + PeriodCycleTitle(s.period.editPeriod, s.period.editCycle);
    out.queryCode = s.filters.queryCode;
    out.userId = GetReportUserId(s);
    const QString period = s.period.editPeriod;

    // The national-service pay of every employee of the period, read once.
    QHash<QString, Money> nsp;
    {
        db::Query q(db, levyText("SELECT EMPCODE, SUM(AMOUNT) AS AMOUNT FROM P_DTRXAW WHERE PERIOD = :PERIOD "
                                 "AND ALLW_DED_CODE = :CODE GROUP BY EMPCODE ORDER BY EMPCODE"));
        q.bind(levyText("PERIOD"), period).bind(levyText("CODE"), LevyNationalServiceCode(db, s.period.periodYear));
        for (q.open(); !q.eof(); q.next())
            nsp.insert(q.text(levyText("EMPCODE")), q.money(levyText("AMOUNT")));
    }

    // Every run of the period; the employees the user may not see the wages
    // of are listed masked rather than left out, as their levies are paid.
    SqlFilter sql = SqlFilter::constant(levyText(
        "SELECT EMPLOYEE.NEW_IC, P_HTRX.PERIOD, EMPLOYEE.EMP_NAME, P_HTRX.EMPCODE, EMPLOYEE.EMP_PASS_AC_NO, "
        "EMPLOYEE.HIDE_WAGE, SUM(P_HTRX.NETT_WAGE) AS NETT_WAGE, SUM(P_HTRX.GROSS_WAGE) AS GROSS_WAGE, "
        "SUM(P_HTRX.FWL) AS FWL, SUM(P_HTRX.SDF) AS SDF, SUM(YTDEMPL.NSPOT) + SUM(YTDEMPL.NSPSHIFT) AS SDFWAGE "
        "FROM P_HTRX P_HTRX, EMPLOYEE EMPLOYEE, EMPSERV EMPSERV, YTDEMPL YTDEMPL "
        "WHERE EMPLOYEE.EMP_NO = P_HTRX.EMPCODE AND EMPSERV.EMP_NO = P_HTRX.EMPCODE "
        "AND YTDEMPL.EMPCODE = P_HTRX.EMPCODE AND YTDEMPL.PERIOD = P_HTRX.PERIOD AND YTDEMPL.CYCLE = P_HTRX.CYCLE "
        "AND P_HTRX.PERIOD = :PERIOD AND EMPSERV.USERID = :USERID "));
    sql.append(s.filters.queryProfileFilter);
    sql.appendText(levyText(" "));
    sql.append(s.filters.employeeFilter);
    sql.appendText(levyText(" "));
    sql.append(s.filters.cpfRefFilter);
    sql.appendText(levyText(" GROUP BY EMPLOYEE.NEW_IC, P_HTRX.PERIOD, EMPLOYEE.EMP_NAME, P_HTRX.EMPCODE, "
                            "EMPLOYEE.EMP_PASS_AC_NO, EMPLOYEE.HIDE_WAGE ORDER BY "));
    sql.appendText(options.sortBy == LevySortBy::EmployeeNo ? levyText("P_HTRX.EMPCODE")
                                                            : levyText("EMPLOYEE.EMP_NAME, P_HTRX.EMPCODE"));
    db::Query q(db);
    sql.applyTo(q);
    q.bind(levyText("PERIOD"), period).bind(levyText("USERID"), s.user.userId);
    common::HiddenWageCheck hidden(db, s.filters.hideWageQueryCondition);
    for (q.open(); !q.eof(); q.next()) {
        LevyReportRow r;
        r.empNo = q.text(levyText("EMPCODE"));
        r.name = q.text(levyText("EMP_NAME"));
        r.newIc = q.text(levyText("NEW_IC"));
        r.workPass = q.text(levyText("EMP_PASS_AC_NO"));
        r.sdfWage = q.money(levyText("SDFWAGE"));
        r.sdf = q.money(levyText("SDF"));
        r.fwl = q.money(levyText("FWL"));
        r.nsp = nsp.value(r.empNo);
        if (!levyKeeps(options.printBy, r))
            continue;
        r.wageHidden = hidden.WageHiddenFromUser(r.empNo, s.user.userId, s.user.hideWage, q.text(levyText("HIDE_WAGE")));
        out.rows << r;
    }
    return out;
}

report::PreparedReport LevyReportDefinition(const LevyReport& levy, const QDateTime& printedAt)
{
    report::Report r;
    r.name = levyText("LEVYREPORT");
    r.caption = levyText("SDF/FWL Report");
    r.page.paper = report::Paper::A4;
    r.page.orientation = report::Orientation::Portrait;
    r.previewZoom = 0.85;
    r.printedAt = printedAt;
    r.formatter = [](const db::Value& v, const QString& format) {
        if (format.isEmpty() || v.kind() == db::Value::Kind::Text)
            return report::plainText(v, format);
        return common::formatMoney(format, v.asMoney());
    };
    const auto label = [](Band& b, const QString& text, double x, double y, double w, Align a = Align::Left,
                          bool bold = false, double points = 8) -> Element& {
        Element& e = b.text(text, QRectF(x, y, w, kLevyLine), a);
        e.font.points = points;
        e.font.bold = bold;
        return e;
    };

    Band& h = r.pageHeader;
    label(h, levy.heading, 0, 0, 150, Align::Left, true, 12).name = levyText("heading");
    Element& page = h.add(ElementKind::PageOfPages, QRectF(150, 0, 40, kLevyLine));
    page.text = levyText("Page %1 of %2");
    page.align = Align::Right;
    page.font.points = 8;
    label(h, levy.title, 0, 6, 150, Align::Left, true, 9).name = levyText("title");
    Element& date = h.add(ElementKind::PrintDate, QRectF(150, 6, 20, kLevyLine));
    date.font.points = 8;
    Element& time = h.add(ElementKind::PrintTime, QRectF(170, 6, 20, kLevyLine));
    time.font.points = 8;
    label(h, levyText("Query : ") + levy.queryCode, 0, 11, 90).name = levyText("query");
    label(h, levyText("Userid :") + levy.userId, 90, 11, 60).name = levyText("userId");

    const bool sdf = levy.options.printBy != LevyPrintBy::Fwl;
    const bool fwl = levy.options.printBy != LevyPrintBy::Sdf;
    struct Column {
        const char* heading;
        const char* field;
        double width;
        bool money;
        bool shown;
        bool masked;     // "*.**" for an employee whose wages are hidden
    };
    const Column columns[] = {
        {"Name", "EMP_NAME", 50, false, true, false},
        {"Work Pass#", "EMP_PASS_AC_NO", 24, false, true, false},
        {levy.byNric ? "Nric" : "Emp-No", "EMP_ID", 20, false, true, false},
        {levy.byNric ? "Total Wages" : "SDF Wages", "SDFWAGE", 20, true, sdf, true},
        {"NSP", "NSP", 18, true, sdf, true},
        {"CPF-NSP ", "CPFNSP", 20, true, sdf, true},
        {"SDF", "SDF", 16, true, sdf, true},
        {"FWL", "FWL", 20, true, fwl, false},
    };
    double x = 0;
    double sdfX = 0, fwlX = 0;
    for (const Column& c : columns) {
        if (!c.shown)
            continue;
        const Align a = c.money ? Align::Right : Align::Left;
        label(h, QString::fromLatin1(c.heading), x, 18, c.width, a, true);
        Element& e = r.detail.field(QString::fromLatin1(c.field), QRectF(x, 0, c.width, kLevyLine), a,
                                    c.money ? levyText("#,##0.00") : QString());
        e.font.points = 8;
        e.name = QString::fromLatin1(c.field);
        if (c.masked)
            e.getText = [](const report::Row& row, const QString& text) {
                return row.value(levyText("HIDDEN")).asString() == QLatin1String("T") ? levyText(kLevyMask) : text;
            };
        if (QLatin1String(c.field) == QLatin1String("SDF")) sdfX = x;
        if (QLatin1String(c.field) == QLatin1String("FWL")) fwlX = x;
        x += c.width;
    }
    h.add(ElementKind::Line, QRectF(0, 24, x, 0));
    h.height = 26;
    r.detail.height = kLevyLine;

    Band& sum = r.summary;
    sum.add(ElementKind::Line, QRectF(0, 1, x, 0));
    label(sum, levyText("Total"), 0, 2, 40, Align::Left, true);
    const auto amount = [&](const QString& text, double at, double y, const char* name) {
        label(sum, text, at - 10, y, 30, Align::Right, true).name = levyText(name);
    };
    const QString money = levyText("#,##0.00");
    if (sdf) amount(common::formatMoney(money, levy.sdfTotal()), sdfX + 16, 2, "totalSdf");
    if (fwl) amount(common::formatMoney(money, levy.fwlTotal()), fwlX + 20, 2, "totalFwl");
    label(sum, levyText("Total Employee"), 0, 8, 40, Align::Left, true);
    label(sum, QString::number(levy.rows.size()), 40, 8, 20, Align::Right, true).name = levyText("totalEmployees");
    label(sum, levyText("To pay"), 0, 14, 40, Align::Left, true);
    if (sdf) amount(common::formatMoney(money, levy.sdlToPay()), sdfX + 16, 14, "toPaySdl");
    if (fwl) amount(common::formatMoney(money, levy.fwlTotal()), fwlX + 20, 14, "toPayFwl");
    sum.height = 20;

    report::PreparedReport p(r, {levyText("EMP_NAME"), levyText("EMP_PASS_AC_NO"), levyText("EMP_ID"), levyText("SDFWAGE"),
                                 levyText("NSP"), levyText("CPFNSP"), levyText("SDF"), levyText("FWL"), levyText("HIDDEN")});
    for (const LevyReportRow& row : levy.rows)
        p.add({row.name, row.workPass, levy.byNric ? row.newIc : row.empNo, row.sdfWage, row.nsp, row.cpfNsp(), row.sdf,
               row.fwl, row.wageHidden ? levyText("T") : levyText("F")});
    return p;
}

} // namespace velto::reports
