#include "reports/history/pay_history_report.h"

#include "reports/customer_variants.h"
#include "reports/history/history_common.h"
#include "reports/history_table.h"
#include "reports/report_titles.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QHash>
#include <QSet>
#include <map>

namespace velto::reports {

using namespace history;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
QString ytd(int i) { return QStringLiteral("YTD%1").arg(i, 2, 10, QLatin1Char('0')); }

enum class Grouping { Employee, Department, CostCentre, Company };

Grouping groupingOf(const QString& key)
{
    if (key == QLatin1String("Pay-History-ByDept")) return Grouping::Department;
    if (key == QLatin1String("Pay-History-ByCostCentre")) return Grouping::CostCentre;
    if (key == QLatin1String("Pay-History-ByCompany")) return Grouping::Company;
    return Grouping::Employee;
}

QString titlePrefix(const ReportSession& s)
{
    return Variants::from(s.customer).serviceFees ? L("SERVICE FEES HISTORY") : L("PAY HISTORY");
}

const Money kOne = Money::fromUnits(1);

Money perHead(Money gross, Money heads)
{
    if (heads <= Money()) return gross;
    return gross.div(heads.ratio(kOne), 2);
}

} // namespace

HistoryMonths HistoryMonths::of(const QString& periodFrom, const QString& periodTo)
{
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    HistoryMonths m;
    const int y1 = periodFrom.left(4).toInt(), m1 = periodFrom.mid(4, 2).toInt();
    m.firstIndex = y1 * 12 + m1;
    m.lastIndex = periodTo.left(4).toInt() * 12 + periodTo.mid(4, 2).toInt();
    m.count = m.lastIndex - m.firstIndex + 1;
    for (int i = 0; i < 12; ++i) m.captions[i] = L(names[(m1 - 1 + i + 1200) % 12]);
    return m;
}

QString PayHistoryTitle(const ReportParams& p, const ReportSession& s)
{
    QString by;
    switch (groupingOf(p.reportKey)) {
    case Grouping::Department: by = L(" BY DEPARTMENT FROM PERIOD "); break;
    case Grouping::CostCentre: by = L(" BY COST CENTRE FROM PERIOD "); break;
    case Grouping::Company: by = L(" BY COMPANY FROM PERIOD "); break;
    case Grouping::Employee:
        by = Variants::from(s.customer).serviceFees ? L(" BY ID FROM PERIOD ") : L(" BY EMPLOYEE FROM PERIOD ");
        break;
    }
    return titlePrefix(s) + by + p.periodFrom + L(" To ") + p.periodTo;
}

QString PayHistoryCopyName(const ReportParams& p, const ReportSession&)
{
    return p.twelveMonthLayout() ? L("PAYROLL HISTORY REPORT") : L("PAYROLL HISTORY REPORT - LANDSCAPE");
}

QString HistoryAmountText(const db::Value& v) { return HistoryText(v, L("#,##0.00")); }

std::shared_ptr<const history::CodeDescriptions> HistoryCodeDescriptions(db::Database& db)
{
    return std::make_shared<const CodeDescriptions>(db, QStringList{L("DEP"), L("CST"), L("OCU"), L("NAT")});
}

void AddGrossPerHeadRows(db::Database& db, const ReportParams& p, const ReportSession& s)
{
    const Grouping g = groupingOf(p.reportKey);
    if (g == Grouping::Employee) return;
    const QString user = s.user.userId.left(8);
    const bool twelve = p.twelveMonthLayout();
    const db::Dialect& d = db.dialect();

    // Per group (DESC01; one group for the company), per half (ID) and
    // line: the sums of the gross-wage and head-count rows.
    QString sums;
    for (int i = 1; i <= 12; ++i) sums += L(", ") + d.moneySum(ytd(i)) + L(" AS ") + ytd(i);
    db::Query q(db, (g == Grouping::Company ? L("SELECT '' AS GRP") : L("SELECT DESC01 AS GRP")) + L(", ID, ALW_CODE")
                        + sums + L(" FROM P_HIST1 WHERE USERID = :U AND (ALW_CODE = 'z00' OR ALW_CODE = '~ZZ1') GROUP BY ")
                        + (g == Grouping::Company ? QString() : L("DESC01, ")) + L("ID, ALW_CODE"));
    q.bind(L("U"), user);
    struct Sums {
        std::array<Money, 12> gross, heads;   // months 1-12 of the range
    };
    std::map<QString, Sums> groups;
    for (q.open(); !q.eof(); q.next()) {
        Sums& t = groups[q.value(0).asString()];
        const int id = int(q.value(1).asInt());
        std::array<Money, 12>& a = q.value(2).asString() == QLatin1String("z00") ? t.gross : t.heads;
        for (int i = 0; i < 12; ++i) {
            const Money v = q.value(3 + i).isNull() ? Money() : q.value(3 + i).asMoney();
            if (twelve) a[i] += v;
            else if (i < 6) a[id == 2 ? 6 + i : i] += v;
        }
    }
    q.close();
    if (groups.empty()) return;

    // The added rows carry the user's lowest employee number, so that they
    // join with EMPLOYEE and EMPSERV as the other rows do.
    const QString lowest = db::Query::scalar(db, L("SELECT MIN(EMPCODE) FROM P_HIST1 WHERE USERID = :U"),
                                             {{L("U"), user}}).asString();
    db::Query exists(db, L("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = :U AND EMPCODE = :E AND ID = :I"
                           " AND ALW_CODE = '~zzzz' AND DESC01 = :G"));
    QString cols = L("USERID, EMPCODE, ID, ALW_CODE, ALW_DESC, DESC01"), vals = L(":U, :E, :I, '~zzzz', 'Gross Wages/HC', :G");
    for (int i = 1; i <= 12; ++i) {
        cols += L(", ") + ytd(i);
        vals += L(", :") + ytd(i);
    }
    cols += L(", [DEC]");
    vals += L(", :DEC");
    db::Query insert(db, L("INSERT INTO P_HIST1 (%1) VALUES (%2)").arg(cols, vals));
    auto add = [&](const QString& group, int id, const std::array<std::optional<Money>, 12>& values,
                   std::optional<Money> dec) {
        exists.bind(L("U"), user).bind(L("E"), lowest).bind(L("I"), id).bind(L("G"), group);
        exists.open();
        const bool there = exists.value(0).asInt() > 0;
        exists.close();
        if (there) return;
        insert.bind(L("U"), user).bind(L("E"), lowest).bind(L("I"), id).bind(L("G"), group);
        for (int i = 0; i < 12; ++i) insert.bind(ytd(i + 1), values[i] ? db::Value(*values[i]) : db::Value());
        insert.bind(L("DEC"), dec ? db::Value(*dec) : db::Value());
        insert.exec();
    };

    db::Transaction tx(db);
    for (const auto& [group, t] : groups) {
        std::array<Money, 12> acc;
        for (int i = 0; i < 12; ++i) acc[i] = perHead(t.gross[i], t.heads[i]);
        // The company's rows carry a group code that the report does not use.
        const QString code = g == Grouping::Company ? L("~COMPANY") : group;
        if (twelve) {
            std::array<std::optional<Money>, 12> v;
            Money total;
            for (int i = 0; i < 12; ++i) {
                v[i] = acc[i];
                total += acc[i];
            }
            add(code, 1, v, total);
            continue;
        }
        Money first, second;
        for (int i = 0; i < 6; ++i) {
            first += acc[i];
            second += acc[6 + i];
        }
        if (!first.isZero()) {
            std::array<std::optional<Money>, 12> v;
            for (int i = 0; i < 6; ++i) v[i] = acc[i];
            v[6] = first;
            add(code, 1, v, std::nullopt);
        }
        if (!second.isZero()) {
            std::array<std::optional<Money>, 12> v;
            for (int i = 0; i < 6; ++i) v[i] = acc[6 + i];
            v[6] = first + second;
            add(code, 2, v, std::nullopt);
        }
    }
    tx.commit();
}

namespace {

// ---- the queries --------------------------------------------------------

void employeeQuery(db::Query& q, const ReportParams& p, const ReportSession& s, const PayHistoryOptions& o)
{
    QString sql = L("SELECT EMPLOYEE.EMP_NO, P_HIST1.ID, P_HIST1.DESC12, P_HIST1.ALW_CODE, P_HIST1.EMPCODE, P_HIST1.IS_FUND,"
                    " P_HIST1.ALW_DESC");
    for (int i = 1; i <= 12; ++i) sql += L(", P_HIST1.") + ytd(i);
    for (int i = 1; i <= 7; ++i) sql += QStringLiteral(", P_HIST1.DESC%1").arg(i, 2, 10, QLatin1Char('0'));
    sql += L(", P_HIST1.[DEC] AS TOTAL, EMPLOYEE.EMP_NAME, EMPLOYEE.DOB, EMPLOYEE.FCURR_CODE, EMPLOYEE.TERMINATION_DATE,"
             " EMPLOYEE.FUND_LEVY, EMPLOYEE.HIRED_DATE, EMPLOYEE.PASSPORT_NO, EMPLOYEE.NATIONAL_CODE,"
             " EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, EMPSERV.COST_CENTRE AS COST_CENTRE_CODE,"
             " EMPSERV.OCCUPATION AS OCCUPATION_CODE"
             " FROM P_HIST1 JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_HIST1.EMPCODE"
             " JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE ");
    common::SqlFilter f = common::SqlFilter::constant(sql);
    const QString user = s.user.userId;
    f.appendText(L("EMPSERV.USERID = ") + f.addParam(user) + L(" AND P_HIST1.USERID = ") + f.addParam(user.left(8)));
    if (o.purpose == HistoryPurpose::Publish) {
        f.appendText(L(" AND P_HIST1.EMPCODE = ") + f.addParam(o.employee));
        f.appendText(L(" ORDER BY EMPLOYEE.EMP_NO, P_HIST1.ID, P_HIST1.ALW_CODE"));
    } else {
        f.appendText(L(" AND P_HIST1.EMPCODE >= ") + f.addParam(p.employees.from) + L(" AND P_HIST1.EMPCODE <= ")
                     + f.addParam(p.employees.last()) + L(" "));
        f.append(EmployeeConditions(s));
        f.appendText(p.sortByName ? L(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, P_HIST1.ID, P_HIST1.ALW_CODE")
                                  : L(" ORDER BY EMPLOYEE.EMP_NO, P_HIST1.ID, P_HIST1.ALW_CODE"));
    }
    f.applyTo(q);
}

void groupedQuery(db::Query& q, const ReportParams& p, const ReportSession& s, Grouping g)
{
    const db::Dialect& d = q.database().dialect();
    QString sql = L("SELECT P_HIST1.ALW_DESC, P_HIST1.ALW_CODE, P_HIST1.ID, P_HIST1.IS_FUND, P_HIST1.DESC12");
    if (g == Grouping::Department) sql += L(", P_HIST1.DESC01 AS DEPARTMENT_CODE");
    else if (g == Grouping::CostCentre) sql += L(", P_HIST1.DESC01 AS COST_CENTRE_CODE");
    sql += L(", COUNT(*) AS EMP_COUNT");
    for (int i = 1; i <= 12; ++i) sql += L(", ") + d.moneySum(L("P_HIST1.") + ytd(i)) + L(" AS ") + ytd(i);
    sql += L(", ") + d.moneySum(L("P_HIST1.[DEC]")) + L(" AS TOTAL");
    sql += L(" FROM P_HIST1 JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_HIST1.EMPCODE"
             " JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE ");
    common::SqlFilter f = common::SqlFilter::constant(sql);
    const QString user = s.user.userId;
    f.appendText(L("EMPSERV.USERID = ") + f.addParam(user) + L(" AND P_HIST1.USERID = ") + f.addParam(user.left(8)));
    if (g == Grouping::Department || g == Grouping::CostCentre) {
        const CodeRange& r = g == Grouping::Department ? p.departments : p.costCentres;
        f.appendText(L(" AND P_HIST1.DESC01 >= ") + f.addParam(r.from) + L(" AND P_HIST1.DESC01 <= ") + f.addParam(r.to));
    }
    f.appendText(L(" "));
    f.append(EmployeeConditions(s));
    if (g == Grouping::Company)
        f.appendText(L(" GROUP BY P_HIST1.ALW_CODE, P_HIST1.ALW_DESC, P_HIST1.ID, P_HIST1.IS_FUND, P_HIST1.DESC12"
                       " ORDER BY P_HIST1.ID, P_HIST1.ALW_CODE"));
    else
        f.appendText(L(" GROUP BY P_HIST1.ALW_CODE, P_HIST1.ALW_DESC, P_HIST1.ID, P_HIST1.IS_FUND, P_HIST1.DESC12,"
                       " P_HIST1.DESC01 ORDER BY P_HIST1.DESC01, P_HIST1.ID, P_HIST1.ALW_CODE"));
    f.applyTo(q);
}

// ---- the layouts --------------------------------------------------------

struct Layout {
    ReportParams p;
    ReportSession s;
    PayHistoryOptions o;
    Grouping g = Grouping::Employee;
    HistoryMonths months;
    std::shared_ptr<const CodeDescriptions> codes;
    bool serviceFees = false;
    bool customer = false;   // the annual income statement
    // The customer layout's company row: per employee, the company of each
    // month number (1-12 in slots 0-11).
    std::shared_ptr<QHash<QString, std::array<QString, 12>>> companies;

    bool printing() const { return o.purpose == HistoryPurpose::Print; }
    // Department, occupation and nationality in the employee headings: with
    // the description while printing, the description alone when publishing.
    QString coded(const QString& category, const QString& code) const
    {
        const std::optional<QString> d = codes->find(category, code);
        if (!d) return code;
        return printing() ? code + L(" ( ") + *d + L(" ) ") : *d;
    }
    QString groupLabel(const report::Row& r) const
    {
        // The heading of a page laid out before any row has no group.
        if (r.isEmpty()) return QString();
        if (g == Grouping::Department) {
            const QString c = r.value(L("DEPARTMENT_CODE")).asString();
            return L("Department : ") + codes->label(L("DEP"), c, L(" ("), L(")"));
        }
        if (g == Grouping::CostCentre) {
            const QString c = r.value(L("COST_CENTRE_CODE")).asString();
            return L("Cost Centre : ") + codes->label(L("CST"), c, L(" ("), L(")"));
        }
        return QString();
    }
    QString cycleText() const
    {
        if (p.cycleCodes[0].isEmpty() || p.cycleCodes[0] == QLatin1String("F")) return QString();
        return L("Cycle : ") + p.cycleCodes[0] + p.cycleCodes[1] + p.cycleCodes[2] + p.cycleCodes[3];
    }
};

QString dateText(const report::Row& r, const char* field) { return HistoryText(r.value(L(field)), QString()); }

void pageHeading(report::Report& r, const Layout& l, double width, bool customer)
{
    report::Band& h = r.pageHeader;
    if (customer) {
        h.height = 22;
        if (!l.o.logo.isEmpty()) {
            report::Element& img = h.add(report::ElementKind::Image, {0, 0, 30, 18});
            img.image = l.o.logo;
        }
        AddText(h, l.s.companyHeading, {34, 0, width - 34, 7}, report::Align::Left, kHeading, L("company"));
        AddText(h, L("Annual Income Statement from ") + l.p.periodFrom + L(" To ") + l.p.periodTo, {34, 8, width - 34, 5},
                report::Align::Left, kTextBold, L("title"));
        return;
    }
    HeadingInput in;
    in.width = width;
    in.company = l.s.companyHeading;
    in.title = PayHistoryTitle(l.p, l.s);
    in.subtitle = BuildReportSubtitle(l.s, &l.p);
    in.userId = GetReportUserId(l.s);
    in.showQuery = l.printing();
    in.showUser = l.printing();
    AddPageHeading(h, in);
    h.height = 22;
    if (l.printing()) AddText(h, l.cycleText(), {width - 60, 12, 60, 4}, report::Align::Right, kText, L("cycle"));
}

// The employee heading of the portrait and landscape layouts.
void employeeHeading(report::Band& b, const Layout& l, double width, bool landscape)
{
    const Layout c = l;
    const double half = width / 2;
    b.height = 18;
    AddComputed(b, [c](const report::Row& r) {
        return (c.serviceFees ? L("ID:") : L("Employee's code : ")) + r.value(L("EMP_NO")).asString() + L(" ( ")
               + r.value(L("EMP_NAME")).asString() + L(" ) ");
    }, {0, 1, half, 4}, report::Align::Left, kTextBold, L("employee"));
    AddComputed(b, [](const report::Row& r) { return L("Hired Date : ") + dateText(r, "HIRED_DATE"); },
                {half, 1, half, 4}, report::Align::Left, kText, L("hired"));
    AddComputed(b, [c](const report::Row& r) {
        return L("Department : ") + c.coded(L("DEP"), r.value(L("DEPARTMENT_CODE")).asString());
    }, {0, 5, half, 4}, report::Align::Left, kText, L("department"));
    AddComputed(b, [c, landscape](const report::Row& r) {
        const QString occ = r.value(L("OCCUPATION_CODE")).asString();
        return L("Occupation : ") + (landscape ? c.coded(L("OCU"), occ) : occ);
    }, {half, 5, half, 4}, report::Align::Left, kText, L("occupation"));
    AddComputed(b, [](const report::Row& r) { return L("DOB: ") + dateText(r, "DOB"); }, {0, 9, half, 4},
                report::Align::Left, kText, L("dob"));
    AddComputed(b, [](const report::Row& r) { return L("Fund Class: ") + r.value(L("FUND_LEVY")).asString(); },
                {half, 9, half, 4}, report::Align::Left, kText, L("fund"));
    AddComputed(b, [](const report::Row& r) { return L("Currency :") + r.value(L("FCURR_CODE")).asString(); },
                {0, 13, half, 4}, report::Align::Left, kText, L("currency"));
    AddComputed(b, [](const report::Row& r) { return L("Date of Cessation :") + dateText(r, "TERMINATION_DATE"); },
                {half, 13, half, 4}, report::Align::Left, kText, L("cessation"));
}

void footerNotes(report::Report& r, double width, bool landscape)
{
    report::Band& f = r.pageFooter;
    f.height = 9;
    QString first = L(" Note : [$] & [NPL] & [ABS] - Deduction/Allowance that affects the gross wage  [@$] signs allowance "
                      "with zero tax line does not affects gross wage ");
    if (landscape) first.chop(1);
    AddText(f, first, {0, 0, width, 4}, report::Align::Left, kText, L("note1"));
    AddText(f, L(" Gross Wage = (Basic - Total NPL$ - $Deduction - ABS - NPL) + Allowance"), {0, 4, width, 4},
            report::Align::Left, kText, L("note2"));
}

// A rule under the nett-pay line only: a group per line whose footer, a
// rule, prints for the "zzz" line.
void nettRuleGroup(report::Report& r, double width)
{
    report::Group g;
    g.field = QStringLiteral("ALW_CODE");
    g.keepTogether = false;
    g.footer.height = 1;
    g.footer.name = QStringLiteral("nettRule");
    g.footer.add(report::ElementKind::Line, {0, 0.3, width, 0}).name = QStringLiteral("nettRule");
    g.footer.printIf = [](const report::Row& row) { return row.value(QStringLiteral("ALW_CODE")).asString() == QLatin1String("zzz"); };
    r.groups.append(g);
}

void outerGroup(report::Report& r, const Layout& l, double width)
{
    report::Group outer;
    // The group label of the grouped keys heads each page of the group
    // (every group starts a page).
    if (l.printing() && (l.g == Grouping::Department || l.g == Grouping::CostCentre)) {
        const Layout copy = l;
        outer.header.height = 5;
        outer.reprintHeader = true;
        AddComputed(outer.header, [copy](const report::Row& row) { return copy.groupLabel(row); }, {0, 0, width, 4},
                    report::Align::Left, kTextBold, L("group"));
    }
    switch (l.g) {
    case Grouping::Employee: outer.field = L("EMP_NO"); break;
    case Grouping::Department: outer.field = L("DEPARTMENT_CODE"); break;
    case Grouping::CostCentre: outer.field = L("COST_CENTRE_CODE"); break;
    case Grouping::Company: outer.key = [](const report::Row&) { return QString(); }; break;
    }
    outer.newPage = true;
    r.groups.append(outer);
}

report::Report portrait(const Layout& l)
{
    report::Report r;
    r.name = L("PAYROLL HISTORY REPORT - LANDSCAPE");
    r.caption = L("Pay History Report");
    r.previewZoom = 0.85;
    r.page.orientation = report::Orientation::Portrait;
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = r.page.marginBottom = 8;
    r.formatter = HistoryText;
    r.printedAt = l.o.printedAt;
    const double W = 210 - 16;
    pageHeading(r, l, W, false);
    outerGroup(r, l, W);
    if (l.g == Grouping::Employee) employeeHeading(r.groups[0].header, l, W, false);

    // The half-year group: column headings for months 1-6 or 7-12; the
    // total column takes the place of the first month the range does not
    // fill.
    report::Group half;
    half.field = L("ID");
    half.newPage = l.p.pageBreakGroup;
    half.reprintHeader = true;
    const int count = l.months.count;
    const auto captions = l.months.captions;
    auto monthsIn = [count](int id) { return id == 2 ? std::clamp(count - 6, 0, 6) : std::clamp(count, 1, 6); };
    auto totalSlot = [monthsIn](int id) { return monthsIn(id) < 6 ? monthsIn(id) : 6; };
    const double x0 = 66, cw = 17.5;
    report::Band& hb = half.header;
    hb.height = 6;
    AddText(hb, L("CPF"), {50, 1, 8, 4}, report::Align::Left, kTextBold);
    AddText(hb, L("TAX"), {58, 1, 8, 4}, report::Align::Left, kTextBold);
    for (int j = 0; j < 7; ++j) {
        AddComputed(hb, [=](const report::Row& row) {
            const int id = int(row.value(L("ID")).asInt());
            if (j < monthsIn(id)) return captions[(id == 2 ? 6 : 0) + j];
            if (j == totalSlot(id)) return (id == 1 && count > 6) ? L("SUB TOTAL") : L("YTD TOTAL");
            return QString();
        }, {x0 + j * cw, 1, cw, 4}, report::Align::Right, kTextBold, L("heading%1").arg(j + 1));
    }
    hb.add(report::ElementKind::Line, {0, 5.5, W, 0});
    r.groups.append(half);

    report::Band& d = r.detail;
    d.height = 4.5;
    report::Element& desc = d.field(L("ALW_DESC"), {0, 0, 50, 4});
    desc.font = kText;
    desc.name = L("alw_desc");
    d.field(L("IS_FUND"), {50, 0, 8, 4}).font = kText;
    d.field(L("DESC12"), {58, 0, 8, 4}).font = kText;
    for (int j = 0; j < 7; ++j) {
        AddComputed(d, [=](const report::Row& row) {
            const int id = int(row.value(L("ID")).asInt());
            if (j < monthsIn(id)) return HistoryAmountText(row.value(ytd(j + 1)));
            if (j == totalSlot(id)) return HistoryAmountText(row.value(ytd(7)));
            return QString();
        }, {x0 + j * cw, 0, cw, 4}, report::Align::Right, kText, L("amount%1").arg(j + 1));
    }
    nettRuleGroup(r, W);
    if (l.printing()) footerNotes(r, W, false);
    return r;
}

report::Report landscape(const Layout& l)
{
    report::Report r;
    r.name = L("PAYROLL HISTORY REPORT");
    r.caption = l.customer ? L("Pay History Report") : QString();
    r.previewZoom = l.customer ? 0.85 : 1.0;
    r.page.orientation = report::Orientation::Landscape;
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = r.page.marginBottom = 8;
    r.formatter = HistoryText;
    r.printedAt = l.o.printedAt;
    const double W = 297 - 16;
    pageHeading(r, l, W, l.customer);
    outerGroup(r, l, W);
    const double x0 = l.customer ? 48 : 60, cw = 16.5;   // twelve months and the total within 281 mm
    if (l.g == Grouping::Employee) {
        report::Band& b = r.groups[0].header;
        if (l.customer) {
            const Layout c = l;
            b.height = 18;
            b.add(report::ElementKind::Box, {0, 0.5, W, 17});
            const double half = W / 2;
            AddComputed(b, [](const report::Row& row) { return L("Employee ID : ") + row.value(L("EMP_NO")).asString(); },
                        {2, 1, half, 4}, report::Align::Left, kTextBold, L("employee"));
            AddComputed(b, [](const report::Row& row) { return L("Name : ") + row.value(L("EMP_NAME")).asString(); },
                        {half, 1, half - 2, 4}, report::Align::Left, kTextBold, L("name"));
            AddComputed(b, [c](const report::Row& row) {
                return L("Position : ") + c.coded(L("OCU"), row.value(L("OCCUPATION_CODE")).asString());
            }, {2, 5, half, 4}, report::Align::Left, kText, L("position"));
            AddComputed(b, [](const report::Row& row) { return L("Date of Birth : ") + dateText(row, "DOB"); },
                        {half, 5, half - 2, 4}, report::Align::Left, kText, L("dob"));
            AddComputed(b, [](const report::Row& row) { return L("Hired Date : ") + dateText(row, "HIRED_DATE"); },
                        {2, 9, half, 4}, report::Align::Left, kText, L("hired"));
            AddComputed(b, [c](const report::Row& row) {
                return L("Nationality :") + c.coded(L("NAT"), row.value(L("NATIONAL_CODE")).asString());
            }, {half, 9, half - 2, 4}, report::Align::Left, kText, L("nationality"));
            AddComputed(b, [](const report::Row& row) { return L("Currency :") + row.value(L("FCURR_CODE")).asString(); },
                        {2, 13, half, 4}, report::Align::Left, kText, L("currency"));
            AddComputed(b, [](const report::Row& row) {
                return L("Passport Number :") + row.value(L("PASSPORT_NO")).asString();
            }, {half, 13, half - 2, 4}, report::Align::Left, kText, L("passport"));
        } else {
            employeeHeading(b, l, W, true);
        }
    }
    // The column headings, once per half (every row of the landscape
    // layouts is "1").
    report::Group half;
    half.field = L("ID");
    half.reprintHeader = true;
    report::Band& hb = half.header;
    hb.height = 6;
    if (l.customer) {
        static const char* const fixed[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JULY", "AUG", "SEPT", "OCT", "NOV", "DEC"};
        for (int j = 0; j < 12; ++j)
            AddText(hb, L(fixed[j]), {x0 + j * cw, 1, cw, 4}, report::Align::Right, kTextBold, L("heading%1").arg(j + 1));
        AddText(hb, L("TOTAL"), {x0 + 12 * cw, 1, 22, 4}, report::Align::Right, kTextBold, L("headingTotal"));
        hb.height = 11;
        AddText(hb, L("COMPANY"), {1, 6, x0 - 1, 4}, report::Align::Left, kTextBold, L("companyRow"));
        const auto companies = l.companies;
        for (int j = 0; j < 12; ++j)
            AddComputed(hb, [companies, j](const report::Row& row) {
                return companies->value(row.value(L("EMP_NO")).asString())[j];
            }, {x0 + j * cw, 6, cw, 4}, report::Align::Right, kText, L("company%1").arg(j + 1));
    } else {
        AddText(hb, L("CPF"), {45, 1, 7, 4}, report::Align::Left, kTextBold);
        AddText(hb, L("TAX"), {52, 1, 8, 4}, report::Align::Left, kTextBold);
        for (int j = 0; j < 12; ++j)
            AddText(hb, l.months.captions[j], {x0 + j * cw, 1, cw, 4}, report::Align::Right, kTextBold,
                    L("heading%1").arg(j + 1));
        AddText(hb, L("TOTAL"), {x0 + 12 * cw, 1, 21, 4}, report::Align::Right, kTextBold, L("headingTotal"));
    }
    hb.add(report::ElementKind::Line, {0, hb.height - 0.5, W, 0});
    r.groups.append(half);

    report::Band& d = r.detail;
    d.height = 4.5;
    if (l.customer) {
        report::Element& desc = d.field(L("ALW_DESC"), {1, 0, x0 - 1, 4});
        desc.font = kText;
        desc.name = L("alw_desc");
    } else {
        report::Element& desc = d.field(L("ALW_DESC"), {0, 0, 45, 4});
        desc.font = kText;
        desc.name = L("alw_desc");
        d.field(L("IS_FUND"), {45, 0, 7, 4}).font = kText;
        d.field(L("DESC12"), {52, 0, 8, 4}).font = kText;
    }
    for (int j = 0; j < 12; ++j)
        AddComputed(d, [j](const report::Row& row) { return HistoryAmountText(row.value(ytd(j + 1))); },
                    {x0 + j * cw, 0, cw, 4}, report::Align::Right, kText, L("amount%1").arg(j + 1));
    AddComputed(d, [](const report::Row& row) { return HistoryAmountText(row.value(L("TOTAL"))); },
                {x0 + 12 * cw, 0, 21, 4}, report::Align::Right, kText, L("amountTotal"));
    if (l.customer) {
        // Grid lines round every cell.
        for (int j = 0; j <= 13; ++j) d.add(report::ElementKind::Line, {x0 + j * cw, 0, 0, 4.5});
        d.add(report::ElementKind::Line, {0, 4.5, W, 0});
    } else {
        nettRuleGroup(r, W);
    }
    if (l.customer) {
        report::Band& f = r.pageFooter;
        f.height = 9;
        AddText(f, L("This is a system generates statement. Hence no signature required."), {0, 0, W, 4},
                report::Align::Left, kText, L("note1"));
        AddText(f, L("Gross wage includes reimbursmeent of expense claim (e.g business travel cost )"), {0, 4, W, 4},
                report::Align::Left, kText, L("note2"));
    } else if (l.printing()) {
        footerNotes(r, W, true);
    }
    return r;
}

} // namespace

report::PreparedReport PreparePayHistory(db::Database& db, const ReportParams& params, const ReportSession& session,
                                         const PayHistoryOptions& options)
{
    Layout l;
    l.p = params;
    l.s = session;
    l.o = options;
    l.g = options.purpose == HistoryPurpose::Publish ? Grouping::Employee : groupingOf(params.reportKey);
    l.months = HistoryMonths::of(params.periodFrom, params.periodTo);
    l.codes = options.codes ? options.codes : HistoryCodeDescriptions(db);
    const Variants v = Variants::from(session.customer);
    l.serviceFees = v.serviceFees;
    l.customer = params.twelveMonthLayout() && v.annualIncomeStatement;

    report::PreparedReport prepared;
    db::Query q(db);
    if (l.g == Grouping::Employee) {
        employeeQuery(q, params, session, options);
    } else {
        AddGrossPerHeadRows(db, params, session);
        groupedQuery(q, params, session, l.g);
    }
    prepared.addRows(q);
    l.companies = std::make_shared<QHash<QString, std::array<QString, 12>>>();
    if (l.customer) {
        const int empColumn = int(prepared.fields.indexOf(L("EMP_NO")));
        db::Query career(db, L("SELECT DISTINCT COMPANY, PAY_EFFECTIVE_DATE, EMP_CODE FROM EMP_PROS WHERE EMP_CODE = :E"
                               " AND COMPANY IS NOT NULL AND COMPANY <> '' AND COMPANY <> 'NONE' AND PAY_EFFECTIVE_DATE <= :D"
                               " ORDER BY PAY_EFFECTIVE_DATE"));
        const int year = params.periodFrom.left(4).toInt();
        const int m1 = params.periodFrom.mid(4, 2).toInt(), m2 = params.periodTo.mid(4, 2).toInt();
        const QDate lastDay = QDate(params.periodTo.left(4).toInt(), m2, 1).addMonths(1).addDays(-1);
        for (const QList<db::Value>& row : prepared.rows) {
            const QString emp = row.value(empColumn).asString();
            if (l.companies->contains(emp)) continue;
            std::array<QString, 12> byMonth;
            career.bind(L("E"), emp).bind(L("D"), lastDay);
            for (career.open(); !career.eof(); career.next()) {
                const QDate from = career.value(1).asDate();
                for (int n = m1; n <= m2; ++n)
                    if (year * 12 + n >= from.year() * 12 + from.month()) byMonth[n - 1] = career.value(0).asString();
            }
            career.close();
            l.companies->insert(emp, byMonth);
        }
    }
    prepared.report = params.twelveMonthLayout() ? landscape(l) : portrait(l);
    return prepared;
}

} // namespace velto::reports
