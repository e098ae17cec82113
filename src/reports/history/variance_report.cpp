#include "reports/history/variance_report.h"

#include "reports/history/history_common.h"
#include "reports/report_titles.h"

#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::reports {

using namespace history;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

Money moneyOf(const db::Value& v) { return v.isNull() ? Money() : v.asMoney(); }
QString amount(Money m) { return common::formatMoney(L("#,##0.00"), m); }
QString varianceText(Money m) { return common::formatMoney(L("##,##0.00"), m); }
QString plain2(Money m) { return common::formatMoney(L("0.00"), m); }

const Money kOne = Money::fromUnits(1);
Money divided(Money v, Money heads) { return v.div(heads.ratio(kOne), 2); }

enum class View { Employee, Department, Company, Allowance };

View viewOf(const QString& key)
{
    if (key == QLatin1String("VAR-BYEMP")) return View::Employee;
    if (key == QLatin1String("VAR-BYDEPT")) return View::Department;
    if (key == QLatin1String("VAR-BYALLW")) return View::Allowance;
    return View::Company;
}

const QStringList kFields = {"EMPCODE",  "EMP_NAME", "DEPARTMENT_CODE", "COST_CENTRE_CODE", "OCCUPATION_CODE",
                             "ALW_CODE", "ALW_DESC", "YTD01",           "YTD02",            "VARIANCE",
                             "TEXT1",    "TEXT2",    "VARTEXT",         "DEPT_LABEL",       "OCC_LABEL"};

common::SqlFilter userJoin(const QString& select, const ReportSession& s)
{
    common::SqlFilter f = common::SqlFilter::constant(
        select + L(" FROM P_HIST1 JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_HIST1.EMPCODE"
                   " JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(s.user.userId) + L(" AND P_HIST1.USERID = ") + f.addParam(s.user.userId.left(8)) + L(" "));
    return f;
}

void pageSetup(report::Report& r, bool landscape, const QDateTime& printedAt)
{
    r.caption = L("Pay History Variance Report");
    r.previewZoom = 0.85;
    r.page.orientation = landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = r.page.marginBottom = 8;
    r.formatter = HistoryText;
    r.printedAt = printedAt;
}

HeadingInput heading(const ReportParams& p, const ReportSession& s, const QString& title, double width)
{
    HeadingInput in;
    in.width = width;
    in.company = s.companyHeading;
    in.title = title;
    in.subtitle = BuildReportSubtitle(s, &p);
    in.userId = GetReportUserId(s);
    return in;
}

report::Element& fieldAt(report::Band& b, const char* field, QRectF rect, report::Align a = report::Align::Left)
{
    report::Element& e = b.field(L(field), rect, a);
    e.font = kText;
    e.name = L(field).toLower();
    return e;
}

} // namespace

GroupAverages::GroupAverages(db::Database& db, const QString& userId)
{
    const db::Dialect& d = db.dialect();
    db::Query q(db, L("SELECT DESC01, ALW_CODE, ") + d.moneySum(L("YTD01")) + L(" AS YTD01, ") + d.moneySum(L("YTD02"))
                        + L(" AS YTD02 FROM P_HIST1 WHERE USERID = :U AND (ALW_CODE = 'z00' OR ALW_CODE = '~ZZ1')"
                            " GROUP BY DESC01, ALW_CODE ORDER BY DESC01"));
    q.bind(L("U"), userId.left(8));
    for (q.open(); !q.eof(); q.next()) {
        Sums& s = groups_[q.value(0).asString()];
        Money* target = q.value(1).asString() == QLatin1String("z00") ? s.gross : s.heads;
        target[0] += moneyOf(q.value(2));
        target[1] += moneyOf(q.value(3));
    }
}

Money GroupAverages::average(const QString& department, int period) const
{
    auto it = groups_.constFind(department);
    if (it == groups_.constEnd()) return Money();
    const int i = period == 2 ? 1 : 0;
    if (it->heads[i].isZero()) return it->gross[i];
    return divided(it->gross[i], it->heads[i]);
}

namespace {

// The lines of the view, in print order.
common::SqlFilter varianceSelection(db::Database& db, const ReportParams& p, const ReportSession& s, View view)
{
    const db::Dialect& d = db.dialect();
    common::SqlFilter f;
    switch (view) {
    case View::Employee:
        f = userJoin(L("SELECT P_HIST1.EMPCODE, EMPLOYEE.EMP_NAME, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE,"
                       " EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPLOYEE.OCCUPATION_CODE, P_HIST1.ALW_CODE,"
                       " P_HIST1.ALW_DESC, P_HIST1.YTD01, P_HIST1.YTD02, P_HIST1.ID"), s);
        f.appendText(L("AND P_HIST1.EMPCODE >= ") + f.addParam(p.employees.from) + L(" AND P_HIST1.EMPCODE <= ")
                     + f.addParam(p.employees.last()) + L(" "));
        f.append(EmployeeConditions(s));
        f.appendText(p.sortByName ? L(" ORDER BY EMPLOYEE.EMP_NAME, P_HIST1.EMPCODE, P_HIST1.ID, P_HIST1.ALW_CODE")
                                  : L(" ORDER BY P_HIST1.EMPCODE, P_HIST1.ID, P_HIST1.ALW_CODE"));
        break;
    case View::Department:
        f = userJoin(L("SELECT '' AS EMPCODE, '' AS EMP_NAME, P_HIST1.DESC01 AS DEPARTMENT_CODE, '' AS COST_CENTRE_CODE,"
                       " '' AS OCCUPATION_CODE, P_HIST1.ALW_CODE, P_HIST1.ALW_DESC, ")
                         + d.moneySum(L("P_HIST1.YTD01")) + L(" AS YTD01, ") + d.moneySum(L("P_HIST1.YTD02"))
                         + L(" AS YTD02, P_HIST1.ID"),
                     s);
        f.appendText(L("AND EMPSERV.DEPARTMENT >= ") + f.addParam(p.departments.from) + L(" AND EMPSERV.DEPARTMENT <= ")
                     + f.addParam(p.departments.last()) + L(" "));
        f.append(EmployeeConditions(s));
        f.appendText(L(" GROUP BY P_HIST1.DESC01, P_HIST1.ID, P_HIST1.ALW_CODE, P_HIST1.ALW_DESC"
                       " ORDER BY P_HIST1.DESC01, P_HIST1.ID, P_HIST1.ALW_CODE"));
        break;
    case View::Company:
        f = userJoin(L("SELECT '' AS EMPCODE, '' AS EMP_NAME, '' AS DEPARTMENT_CODE, '' AS COST_CENTRE_CODE,"
                       " '' AS OCCUPATION_CODE, P_HIST1.ALW_CODE, P_HIST1.ALW_DESC, ")
                         + d.moneySum(L("P_HIST1.YTD01")) + L(" AS YTD01, ") + d.moneySum(L("P_HIST1.YTD02"))
                         + L(" AS YTD02, P_HIST1.ID"),
                     s);
        f.append(EmployeeConditions(s));
        f.appendText(L(" GROUP BY P_HIST1.ID, P_HIST1.ALW_CODE, P_HIST1.ALW_DESC ORDER BY P_HIST1.ID, P_HIST1.ALW_CODE"));
        break;
    case View::Allowance:
        f = userJoin(L("SELECT EMPLOYEE.EMP_NO AS EMPCODE, EMPLOYEE.EMP_NAME, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE,"
                       " EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPLOYEE.OCCUPATION_CODE, P_HIST1.ALW_CODE,"
                       " P_HIST1.ALW_DESC, P_HIST1.YTD01, P_HIST1.YTD02, P_HIST1.ID"),
                     s);
        f.appendText(L("AND P_HIST1.DESC03 = 'FIXED' AND EMPSERV.DEPARTMENT >= ") + f.addParam(p.departments.from)
                     + L(" AND EMPSERV.DEPARTMENT <= ") + f.addParam(p.departments.last()) + L(" "));
        f.append(EmployeeConditions(s));
        f.appendText(p.sortByName ? L(" ORDER BY P_HIST1.ALW_CODE, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO")
                                  : L(" ORDER BY P_HIST1.ALW_CODE, EMPLOYEE.EMP_NO"));
        break;
    }
    return f;
}

// The landscape layouts: fixed allowances by code, or employees with their
// department and occupation.
void landscapeVarianceLayout(report::Report& r, View view, const ReportParams& p, double W, double y)
{
    report::Band& h = r.pageHeader;
    double x = 0;
    auto column = [&](const QString& caption, double w, report::Align a = report::Align::Left) {
        AddText(h, caption, {x, y, w, 4}, a, kTextBold);
        x += w;
    };
    column(view == View::Allowance ? L("Employee#") : L("Employee# "), 24);
    column(L("Name"), 55);
    if (view == View::Allowance) {
        column(L("Allowance/Deduction"), 60);
    } else {
        column(L("Department "), 40);
        column(L("Occupation "), 40);
        column(L("Description"), 42);
    }
    column(p.periodFrom, 26, report::Align::Right);
    column(p.periodTo, 26, report::Align::Right);
    column(L("Variance"), 26, report::Align::Right);
    h.add(report::ElementKind::Line, {0, y + 5, W, 0});

    report::Band& dt = r.detail;
    dt.height = 4.5;
    x = 0;
    auto cell = [&](const char* field, double w, report::Align a = report::Align::Left) {
        fieldAt(dt, field, {x, 0, w, 4}, a);
        x += w;
    };
    cell("EMPCODE", 24);
    cell("EMP_NAME", 55);
    if (view == View::Allowance) {
        cell("ALW_DESC", 60);
    } else {
        cell("DEPT_LABEL", 40);
        cell("OCC_LABEL", 40);
        cell("ALW_DESC", 42);
    }
    const double amounts = x;
    cell("TEXT1", 26, report::Align::Right);
    cell("TEXT2", 26, report::Align::Right);
    cell("VARTEXT", 26, report::Align::Right);

    report::Group g;
    g.field = view == View::Allowance ? L("ALW_CODE") : L("EMPCODE");
    g.newPage = p.pageBreakGroup;
    report::Band& ft = g.footer;
    ft.height = 6;
    AddText(ft, L("Subtotal"), {amounts - 40, 1, 38, 4}, report::Align::Right, kTextBold);
    for (int i = 0; i < 2; ++i) {
        report::Element& sum = ft.add(report::ElementKind::Sum, {amounts + i * 26, 1, 26, 4});
        sum.field = i == 0 ? L("YTD01") : L("YTD02");
        sum.format = L("##,##0.00");
        sum.align = report::Align::Right;
        sum.font = kTextBold;
        sum.name = i == 0 ? L("subtotal1") : L("subtotal2");
    }
    ft.add(report::ElementKind::Line, {amounts, 0.5, 52, 0});
    r.groups.append(g);
}

} // namespace

report::PreparedReport PreparePaymentVariance(db::Database& db, const ReportParams& p, const ReportSession& s,
                                              const QDateTime& printedAt)
{
    const View view = viewOf(p.reportKey);
    const common::SqlFilter f = varianceSelection(db, p, s, view);

    // The lines in print order, with their printed texts.
    const CodeDescriptions codes(db, {L("DEP"), L("OCU")});
    std::optional<GroupAverages> averages;
    if (view == View::Department) averages.emplace(db, s.user.userId);
    report::PreparedReport prepared;
    prepared.fields = kFields;
    Money heads1, heads2;   // of the last "Total Employee : " line, kept across groups
    db::Query q(db);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        if (q.value(L("ID")).asInt() != 1) continue;
        const Money y1 = moneyOf(q.value(L("YTD01"))), y2 = moneyOf(q.value(L("YTD02")));
        // "Show Variance Amount?" (by employee) and "Print Basic Variance
        // only ? " leave out the lines that did not change.
        const bool changedOnly = p.printAllowanceList || (view == View::Employee && p.sectionList);
        if (changedOnly && y1 == y2) continue;
        const QString code = q.value(L("ALW_CODE")).asString();
        const QString dept = q.value(L("DEPARTMENT_CODE")).asString();
        QString t1 = amount(y1), t2 = amount(y2), tv = varianceText(y2 - y1);
        if (code == QLatin1String("~ZZ1")) {
            heads1 = y1;
            heads2 = y2;
        } else if (code == QLatin1String("~zzzz")) {
            Money shown1 = y1, shown2 = y2;
            if (averages) {
                shown1 = averages->average(dept, 1);
                shown2 = averages->average(dept, 2);
                t1 = plain2(shown1);
                t2 = plain2(shown2);
            } else {
                if (!heads1.isZero()) t1 = plain2(shown1 = divided(y1, heads1));
                if (!heads2.isZero()) t2 = plain2(shown2 = divided(y2, heads2));
            }
            // The difference of the two averages, each to 2 decimals; with
            // a period without head count, the difference of the two
            // figures shown.
            if (!heads1.isZero() && !heads2.isZero())
                tv = plain2(common::RoundDec(2, divided(y2, heads2)) - common::RoundDec(2, divided(y1, heads1)));
            else
                tv = plain2(shown2 - shown1);
        }
        const QString occ = q.value(L("OCCUPATION_CODE")).asString();
        prepared.add({q.value(L("EMPCODE")), q.value(L("EMP_NAME")), db::Value(dept), q.value(L("COST_CENTRE_CODE")),
                      db::Value(occ), db::Value(code), q.value(L("ALW_DESC")), db::Value(y1), db::Value(y2),
                      db::Value(y2 - y1), db::Value(t1), db::Value(t2), db::Value(tv),
                      db::Value(codes.label(L("DEP"), dept, L(" ("), L(")"))),
                      db::Value(codes.label(L("OCU"), occ, L(" ("), L(")")))});
    }

    report::Report& r = prepared.report;
    const bool landscapeEmployee = view == View::Employee && p.formatIndex != 0;
    const bool landscape = landscapeEmployee || view == View::Allowance;
    pageSetup(r, landscape, printedAt);
    const double W = landscape ? 297 - 16 : 210 - 16;
    QString title;
    if (view == View::Allowance) title = L("Fixed Allowance Variance Report - ");
    else
        title = L("Payment Variance Report - ")
                + (view == View::Employee ? L(" by Employee") : view == View::Department ? L(" by Department") : L(" by Company"));
    r.name = title.trimmed();
    AddPageHeading(r.pageHeader, heading(p, s, title, W));
    report::Band& h = r.pageHeader;
    h.height = 26;
    const double y = 20;

    if (view == View::Allowance || landscapeEmployee) {
        landscapeVarianceLayout(r, view, p, W, y);
        return prepared;
    }

    // Portrait: description, the two periods, the variance.
    AddText(h, p.periodFrom, {90, y, 30, 4}, report::Align::Right, kTextBold, L("period1"));
    AddText(h, p.periodTo, {125, y, 30, 4}, report::Align::Right, kTextBold, L("period2"));
    AddText(h, L("Variance"), {160, y, 34, 4}, report::Align::Right, kTextBold);
    h.add(report::ElementKind::Line, {0, y + 5, W, 0});
    if (view == View::Employee || view == View::Department) {
        report::Group g;
        g.field = view == View::Employee ? L("EMPCODE") : L("DEPARTMENT_CODE");
        g.newPage = p.pageBreakGroup;
        g.reprintHeader = true;
        report::Band& gh = g.header;
        if (view == View::Employee) {
            gh.height = 14;
            AddComputed(gh, [](const report::Row& row) {
                return L("Employee# ") + row.value(L("EMPCODE")).asString() + L(" (") + row.value(L("EMP_NAME")).asString()
                       + L(" )");
            }, {0, 1, W, 4}, report::Align::Left, kTextBold, L("employee"));
            AddComputed(gh, [](const report::Row& row) { return L("Department ") + row.value(L("DEPT_LABEL")).asString(); },
                        {0, 5, W / 2, 4}, report::Align::Left, kText, L("department"));
            AddComputed(gh, [](const report::Row& row) { return L("Occupation ") + row.value(L("OCC_LABEL")).asString(); },
                        {W / 2, 5, W / 2, 4}, report::Align::Left, kText, L("occupation"));
        } else {
            gh.height = 6;
            AddComputed(gh, [](const report::Row& row) { return L("Department ") + row.value(L("DEPT_LABEL")).asString(); },
                        {0, 1, W, 4}, report::Align::Left, kTextBold, L("department"));
        }
        r.groups.append(g);
    }
    report::Band& dt = r.detail;
    dt.height = 4.5;
    fieldAt(dt, "ALW_DESC", {0, 0, 90, 4});
    fieldAt(dt, "TEXT1", {90, 0, 30, 4}, report::Align::Right);
    fieldAt(dt, "TEXT2", {125, 0, 30, 4}, report::Align::Right);
    fieldAt(dt, "VARTEXT", {160, 0, 34, 4}, report::Align::Right);
    // A rule under the nett-pay line.
    report::Group rule;
    rule.field = L("ALW_CODE");
    rule.keepTogether = false;
    rule.footer.height = 1;
    rule.footer.add(report::ElementKind::Line, {90, 0.3, W - 90, 0}).name = L("nettRule");
    rule.footer.printIf = [](const report::Row& row) { return row.value(L("ALW_CODE")).asString() == QLatin1String("zzz"); };
    r.groups.append(rule);
    return prepared;
}

report::PreparedReport PrepareBasicVariance(db::Database& db, const ReportParams& p, const ReportSession& s,
                                            const QDateTime& printedAt)
{
    common::SqlFilter f = userJoin(
        L("SELECT P_HIST1.EMPCODE, EMPLOYEE.EMP_NAME, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE,"
          " EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPLOYEE.OCCUPATION_CODE, P_HIST1.ALW_CODE, P_HIST1.ALW_DESC,"
          " P_HIST1.ID, P_HIST1.YTD01, P_HIST1.YTD02"),
        s);
    f.appendText(L("AND P_HIST1.EMPCODE >= ") + f.addParam(p.employees.from) + L(" AND P_HIST1.EMPCODE <= ")
                 + f.addParam(p.employees.last()) + L(" "));
    f.append(EmployeeConditions(s));
    f.appendText(p.sortByName ? L(" ORDER BY EMPLOYEE.EMP_NAME, P_HIST1.EMPCODE, P_HIST1.ID, P_HIST1.ALW_CODE")
                              : L(" ORDER BY P_HIST1.EMPCODE, P_HIST1.ID, P_HIST1.ALW_CODE"));
    report::PreparedReport prepared;
    prepared.fields = {L("EMPCODE"), L("EMP_NAME"), L("DEPARTMENT_CODE"), L("OCCUPATION_CODE"), L("YTD01"), L("YTD02"),
                       L("VARIANCE")};
    db::Query q(db);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        if (q.value(L("ALW_CODE")).asString() != QLatin1String(" 1")) continue;
        const Money y1 = moneyOf(q.value(L("YTD01"))), y2 = moneyOf(q.value(L("YTD02")));
        if (p.printAllowanceList && y1 == y2) continue;
        prepared.add({q.value(L("EMPCODE")), q.value(L("EMP_NAME")), q.value(L("DEPARTMENT_CODE")),
                      q.value(L("OCCUPATION_CODE")), db::Value(y1), db::Value(y2), db::Value(y2 - y1)});
    }

    report::Report& r = prepared.report;
    pageSetup(r, false, printedAt);
    r.caption = L("Basic Variance Report");
    const double W = 210 - 16;
    const int m1 = p.periodFrom.mid(4, 2).toInt(), m2 = p.periodTo.mid(4, 2).toInt();
    const QString title = L("Payment Variance Report - Compared by Basic Salary ") + L(" (") + p.periodFrom.mid(4, 2)
                          + L("/") + p.periodFrom.left(4) + L(" vs ") + p.periodTo.mid(4, 2) + L("/") + p.periodTo.left(4)
                          + L(")");
    r.name = L("Basic Variance Report");
    AddPageHeading(r.pageHeader, heading(p, s, title, W));
    report::Band& h = r.pageHeader;
    h.height = 26;
    const double y = 20;
    struct Col {
        QString caption;
        const char* field;
        double x, w;
        report::Align a;
    };
    const Col cols[] = {{L("EMPNO"), "EMPCODE", 0, 22, report::Align::Left},
                        {L("EMPLOYEE NAME"), "EMP_NAME", 22, 55, report::Align::Left},
                        {L("DEPARTMENT"), "DEPARTMENT_CODE", 77, 22, report::Align::Left},
                        {L("OCCUPATION"), "OCCUPATION_CODE", 99, 22, report::Align::Left},
                        {common::MonthName(m1), "YTD01", 121, 24, report::Align::Right},
                        {common::MonthName(m2), "YTD02", 145, 24, report::Align::Right},
                        {L("Variance"), "VARIANCE", 169, 25, report::Align::Right}};
    for (const Col& c : cols) {
        AddText(h, c.caption, {c.x, y, c.w, 4}, c.a, kTextBold, QString::fromLatin1(c.field).toLower() + L("Heading"));
        report::Element& e = fieldAt(r.detail, c.field, {c.x, 0, c.w, 4}, c.a);
        if (c.a == report::Align::Right) e.format = L("#,##0.00");
    }
    h.add(report::ElementKind::Line, {0, y + 5, W, 0});
    r.detail.height = 4.5;

    report::Band& sum = r.summary;
    sum.height = 30;
    sum.add(report::ElementKind::Line, {121, 0.5, W - 121, 0});
    AddText(sum, L("TOTAL"), {77, 1, 40, 4}, report::Align::Left, kTextBold);
    auto total = [&](const char* field, QRectF rect, const QString& name) {
        report::Element& e = sum.add(report::ElementKind::Sum, rect);
        e.field = L(field);
        e.format = L("#,##0.00");
        e.align = report::Align::Right;
        e.font = kTextBold;
        e.scope = -1;
        e.name = name;
    };
    total("YTD01", {121, 1, 24, 4}, L("total1"));
    total("YTD02", {145, 1, 24, 4}, L("total2"));
    total("VARIANCE", {169, 1, 25, 4}, L("totalVariance"));
    AddText(sum, L("Total Basic Pay This Month"), {22, 8, 60, 4});
    total("YTD02", {82, 8, 30, 4}, L("thisMonth"));
    AddText(sum, L("Total Basic Pay (Mth. Compare)"), {22, 13, 60, 4});
    total("YTD01", {82, 13, 30, 4}, L("compareMonth"));
    AddText(sum, L("Difference"), {22, 18, 60, 4});
    total("VARIANCE", {82, 18, 30, 4}, L("difference"));
    AddText(sum, L("Total Employee"), {22, 23, 60, 4});
    report::Element& n = sum.add(report::ElementKind::Count, {82, 23, 30, 4});
    n.scope = -1;
    n.align = report::Align::Right;
    n.font = kTextBold;
    n.name = L("employees");
    return prepared;
}

} // namespace velto::reports
