#include "setup/cost_reports.h"
#include "setup/customer_variants.h"

#include "common/values/date_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>
#include <QMap>

namespace velto::setup {

namespace {

using report::Align;
using report::ElementKind;

QHash<QString, QString> costCodeDescriptions(db::Database& db, const QString& category)
{
    QHash<QString, QString> out;
    db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C"));
    q.bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next())
        out.insert(q.value(0).asString(), q.value(1).asString());
    return out;
}

// "CODE (description)", or the code alone when it has none.
QString costCodeWithDescription(const QString& code, const QHash<QString, QString>& descriptions)
{
    const auto it = descriptions.constFind(code);
    return it == descriptions.constEnd() ? code : code + QStringLiteral(" (") + *it + QStringLiteral(")");
}

QString costPeriodText(const QString& period)
{
    return period.mid(4, 2) + QLatin1Char('/') + period.left(4);
}

QString costTwoDecimals(double v)
{
    return Money::fromDouble(v).toString(2);
}

void costPageHeading(report::Band& band, const CostReportHeader& h, const QString& title, double width,
                     const char* userLabel)
{
    band.text(h.companyName, {0, 0, width, 6}).name = QStringLiteral("company");
    band.elements.last().font.bold = true;
    band.text(title, {0, 7, width, 6}).name = QStringLiteral("title");
    band.elements.last().font.bold = true;
    band.text(QStringLiteral("Query : ") + h.queryName, {0, 14, 90, 5}).name = QStringLiteral("query");
    band.text(QString::fromLatin1(userLabel) + h.userId, {0, 19, 90, 5}).name = QStringLiteral("user");
    band.text(QStringLiteral("Date    : "), {width - 70, 14, 18, 5});
    band.add(ElementKind::PrintDate, {width - 52, 14, 25, 5});
    auto& pages = band.add(ElementKind::PageOfPages, {width - 45, 19, 45, 5});
    pages.text = QStringLiteral("Page %1 of %2");
    pages.align = Align::Right;
}

// The sums of one distribution line.
struct DistributionLine {
    QString empName, empNo, section, costCentre, company;
    Money gross, cpf, fwl, sdf, mso;
    double percent = 0, manDays = 0;
    Money total() const { return gross + cpf + fwl + sdf; }
};

QList<DistributionLine> distributionLines(db::Database& db, const CostReportParams& p, const QString& userId, bool hours)
{
    const bool landscape = p.landscape && !hours;
    // Landscape prints the details or the summary by section and cost
    // centre; the two section choices print as their cost-centre twins.
    const int by = landscape ? p.printBy % 2 : p.printBy;
    const bool perEmployee = by == CostCtrDetails || by == SectionCostCtrDetails || hours;
    QString cols, group, order;
    const QString empOrder = p.sortByName ? QStringLiteral("EMPLOYEE.EMP_NAME") : QStringLiteral("EMPLOYEE.EMP_NO");
    if (perEmployee) {
        cols = QStringLiteral("EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, EMPLOYEE.SECTION_CODE, WKCSTREC.COST_CENTRE");
        group = QStringLiteral("EMPLOYEE.SECTION_CODE, WKCSTREC.COST_CENTRE, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO");
        order = by == SectionCostCtrDetails || hours
            ? QStringLiteral("EMPLOYEE.SECTION_CODE, WKCSTREC.COST_CENTRE, ") + empOrder
            : QStringLiteral("WKCSTREC.COST_CENTRE, ") + empOrder;
        if (landscape) {
            cols += QStringLiteral(", EMPSERV.COMPANY");
            group = QStringLiteral("EMPSERV.COMPANY, ") + group;
            order = QStringLiteral("EMPSERV.COMPANY, EMPLOYEE.SECTION_CODE, WKCSTREC.COST_CENTRE, ") + empOrder;
        }
    } else if (by == CostCtrSummary && !landscape) {
        cols = group = order = QStringLiteral("WKCSTREC.COST_CENTRE");
    } else {
        cols = QStringLiteral("EMPSERV.COMPANY, EMPLOYEE.SECTION_CODE, WKCSTREC.COST_CENTRE");
        group = order = QStringLiteral("EMPSERV.COMPANY, EMPLOYEE.SECTION_CODE, WKCSTREC.COST_CENTRE");
    }
    db::Query q(db, QStringLiteral("SELECT %1, SUM(WKCSTREC.MSO) AS MSO, SUM(WKCSTREC.FWL) AS FWL, "
                                   "SUM(WKCSTREC.CPFEMPER) AS CPFEMPER, SUM(WKCSTREC.SDF) AS SDF, "
                                   "SUM(WKCSTREC.GROSS_WAGE) AS GROSS_WAGE, SUM(WKCSTREC.PERCENT) AS PERCENT, "
                                   "SUM(WKCSTREC.MAN_DAYS) AS MAN_DAYS "
                                   "FROM EMPLOYEE INNER JOIN WKCSTREC ON WKCSTREC.EMPCODE = EMPLOYEE.EMP_NO "
                                   "INNER JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                                   "WHERE EMPSERV.USERID = :USERID AND WKCSTREC.USERID = :USERID "
                                   "GROUP BY %2 ORDER BY %3")
                        .arg(cols, group, order));
    q.bind(QStringLiteral("USERID"), userId);
    q.open();
    QList<DistributionLine> out;
    for (; !q.eof(); q.next()) {
        DistributionLine l;
        auto text = [&](const char* c) { return q.hasColumn(QLatin1String(c)) ? q.text(QLatin1String(c)) : QString(); };
        l.empName = text("EMP_NAME");
        l.empNo = text("EMP_NO");
        l.section = text("SECTION_CODE");
        l.costCentre = text("COST_CENTRE");
        l.company = text("COMPANY");
        l.gross = q.value(QStringLiteral("GROSS_WAGE")).asMoney().rounded(4);
        l.cpf = q.value(QStringLiteral("CPFEMPER")).asMoney().rounded(4);
        l.fwl = q.value(QStringLiteral("FWL")).asMoney().rounded(4);
        l.sdf = q.value(QStringLiteral("SDF")).asMoney().rounded(4);
        l.mso = q.value(QStringLiteral("MSO")).asMoney().rounded(4);
        l.percent = q.dbl(QStringLiteral("PERCENT"));
        l.manDays = q.dbl(QStringLiteral("MAN_DAYS"));
        out.append(l);
    }
    return out;
}

QString headcountText(const QString& lead, int lines, double percent)
{
    return lead + QString::number(lines) + QStringLiteral(" * (") + costTwoDecimals(percent) + QStringLiteral("% = ")
        + costTwoDecimals(percent / 100.0) + QStringLiteral(")");
}

// The cost, section and company code descriptions the layouts print.
struct DistributionDescriptions {
    QHash<QString, QString> cst, sec, com;
};

// What the report's print choice and the customer make of the portrait
// layout.
struct DistributionLayoutChoice {
    bool hours = false;            // the man-days layout
    bool summary = false;          // one line per cost centre
    bool sectionBreak = false;
    bool costCentreGroups = false;
    QString totalHeadcount;
};

// The landscape layout: the heading once, then one line per row.
void distributionLandscapeLayout(report::Report& r, const CostReportHeader& h, const QString& title, double width, int by,
                                 const DistributionDescriptions& d)
{
    costPageHeading(r.title, h, title, width, "Userid : ");
    r.title.height = 36;
    struct Col {
        const char* caption;
        QString field;
        std::function<QString(const report::Row&)> compute;
        double w;
        bool money;
    };
    auto desc = [](const QHash<QString, QString>& d, const char* f) {
        return [d, f](const report::Row& row) {
            const QString c = row.value(QLatin1String(f)).asString();
            return d.value(c, c);
        };
    };
    const QList<Col> cols = {
        {"Employee#", QStringLiteral("EMP_NO"), {}, 20, false},
        {"Name", QStringLiteral("EMP_NAME"), {}, 40, false},
        {"Gross Wage", QStringLiteral("GROSS_WAGE"), {}, 20, true},
        {"Er. CPF", QStringLiteral("CPFEMPER"), {}, 18, true},
        {"FWL", QStringLiteral("FWL"), {}, 15, true},
        {"SDF", QStringLiteral("SDF"), {}, 14, true},
        {"Total Paid Out", QStringLiteral("TOTAL"), {}, 22, true},
        {"Percent", QStringLiteral("PERCENT"), {}, 14, true},
        {"Section ", QStringLiteral("SECTION_CODE"), {}, 14, false},
        {"Description", QString(), desc(d.sec, "SECTION_CODE"), 24, false},
        {"Cost Centre ", QStringLiteral("COST_CENTRE"), {}, 16, false},
        {"Description", QString(), desc(d.cst, "COST_CENTRE"), 24, false},
        {"Company", QStringLiteral("COMPANY_CODE"), {}, 14, false},
        {"Description", QString(), desc(d.com, "COMPANY_CODE"), 22, false},
    };
    double x = 0;
    r.detail.height = 5;
    r.summary.height = 8;
    for (const Col& c : cols) {
        const bool hideEmployee = by == CostCtrSummary && (c.field == QLatin1String("EMP_NO") || c.field == QLatin1String("EMP_NAME"));
        r.title.text(hideEmployee ? QString() : QString::fromLatin1(c.caption), {x, 30, c.w, 5},
                     c.money ? Align::Right : Align::Left);
        if (!hideEmployee) {
            if (c.compute) {
                auto& e = r.detail.add(ElementKind::Computed, {x, 0, c.w, 5});
                e.compute = c.compute;
            } else {
                r.detail.field(c.field, {x, 0, c.w, 5}, c.money ? Align::Right : Align::Left).name = c.field;
            }
        }
        if (c.money && c.field != QLatin1String("PERCENT")) {
            auto& s = r.summary.add(ElementKind::Sum, {x, 1, c.w, 5});
            s.field = c.field;
            s.align = Align::Right;
            s.scope = -1;
            s.name = QStringLiteral("total_") + c.field;
        }
        x += c.w;
    }
    r.summary.text(QStringLiteral("Grand Total"), {0, 1, 40, 5}).name = QStringLiteral("grandTotal");
}

// The portrait layout (and the man-days one): the section and cost-centre
// groups with their subtotals and headcounts.
void distributionPortraitLayout(report::Report& r, const CostReportHeader& h, const QString& title, double width,
                                const DistributionLayoutChoice& choice, const DistributionDescriptions& d)
{
    const bool hours = choice.hours, summary = choice.summary, sectionBreak = choice.sectionBreak;
    const bool costCentreGroups = choice.costCentreGroups;
    const QHash<QString, QString>& cst = d.cst;
    const QHash<QString, QString>& sec = d.sec;
    costPageHeading(r.pageHeader, h, title, width, "Userid : ");
    r.pageHeader.height = 36;
    struct Col {
        const char* caption;
        QString field;
        double w;
        bool money;
    };
    QList<Col> cols = {{"Employee#", QStringLiteral("EMP_NO"), 20, false}, {"Name", QStringLiteral("EMP_NAME"), 42, false},
                       {"Gross Wage", QStringLiteral("GROSS_WAGE"), 19, true}, {"Er. CPF", QStringLiteral("CPFEMPER"), 17, true},
                       {"FWL", QStringLiteral("FWL"), 14, true},           {"SDF", QStringLiteral("SDF"), 13, true},
                       {"MSO", QStringLiteral("MSO"), 13, true},           {"Total Paid Out", QStringLiteral("TOTAL"), 21, true},
                       {"Percent", QStringLiteral("PERCENT"), 15, true}};
    if (hours)
        cols.append({"Nett Hours Worked", QStringLiteral("MAN_DAYS"), 24, true});
    if (summary) {
        cols[0] = {"Cost Centre", QStringLiteral("COST_CENTRE"), 20, false};
        cols[1] = {"Description", QString(), 42, false};
    }
    double x = 0;
    r.detail.height = 5;
    for (const Col& c : cols) {
        r.pageHeader.text(QString::fromLatin1(c.caption), {x, 30, c.w, 5}, c.money ? Align::Right : Align::Left);
        if (c.field.isEmpty()) {
            // The summary's cost-centre description, in brackets when known.
            auto& e = r.detail.add(ElementKind::Computed, {x, 0, c.w, 5});
            e.compute = [cst](const report::Row& row) {
                const auto it = cst.constFind(row.value(QStringLiteral("COST_CENTRE")).asString());
                return it == cst.constEnd() ? QString() : QStringLiteral("(") + *it + QStringLiteral(")");
            };
            e.name = QStringLiteral("description");
        } else {
            r.detail.field(c.field, {x, 0, c.w, 5}, c.money ? Align::Right : Align::Left).name = c.field;
        }
        x += c.w;
    }
    auto sums = [&](report::Band& band, const QString& prefix, int scope, bool withPercent) {
        double sx = 0;
        for (const Col& c : cols) {
            if (c.money && (withPercent || c.field != QLatin1String("PERCENT"))) {
                auto& s = band.add(ElementKind::Sum, {sx, 1, c.w, 5});
                s.field = c.field;
                s.align = Align::Right;
                s.scope = scope;
                s.name = prefix + c.field;
            }
            sx += c.w;
        }
    };

    report::Group section;
    section.key = [sectionBreak](const report::Row& row) {
        return sectionBreak ? row.value(QStringLiteral("SEC_KEY")).asString() : QString();
    };
    section.header.visible = section.footer.visible = sectionBreak;
    section.header.height = 6;
    auto& sh = section.header.add(ElementKind::Computed, {0, 0, 120, 5});
    sh.compute = [sec](const report::Row& row) {
        return QStringLiteral("Section :") + costCodeWithDescription(row.value(QStringLiteral("SECTION_CODE")).asString(), sec);
    };
    sh.name = QStringLiteral("sectionHeader");
    section.footer.height = 7;
    section.footer.text(QStringLiteral("Section Subtotal"), {0, 1, 60, 5}).name = QStringLiteral("sectionSubtotal");
    sums(section.footer, QStringLiteral("section_"), report::Element::kOwnGroup, false);

    report::Group costCentre;
    costCentre.field = QStringLiteral("COST_CENTRE");
    costCentre.header.visible = costCentre.footer.visible = costCentreGroups;
    costCentre.header.height = 6;
    auto& ch = costCentre.header.add(ElementKind::Computed, {0, 0, 120, 5});
    ch.compute = [cst](const report::Row& row) {
        return QStringLiteral("Cost Centre :") + costCodeWithDescription(row.value(QStringLiteral("COST_CENTRE")).asString(), cst);
    };
    ch.name = QStringLiteral("costCentreHeader");
    costCentre.footer.height = 12;
    costCentre.footer.text(QStringLiteral("Cost Centre Subtotal"), {0, 1, 60, 5}).name = QStringLiteral("costCentreSubtotal");
    sums(costCentre.footer, QStringLiteral("cc_"), report::Element::kOwnGroup, true);
    costCentre.footer.field(QStringLiteral("CC_HEADCOUNT"), {0, 6, 120, 5}).name = QStringLiteral("headcount");

    r.groups = {section, costCentre};
    r.summary.height = 12;
    r.summary.text(QStringLiteral("Grand Total"), {0, 1, 60, 5}).name = QStringLiteral("grandTotal");
    sums(r.summary, QStringLiteral("total_"), -1, true);
    r.summary.text(choice.totalHeadcount, {0, 6, 120, 5}).name = QStringLiteral("totalHeadcount");
}

} // namespace

report::PreparedReport CostDistributionReport(db::Database& db, const CostReportParams& p, const CostReportHeader& h,
                                              const common::CustomerProfile& customer)
{
    const bool hours = Variants::of(customer).costsByManDays;
    const bool landscape = p.landscape && !hours;
    const QList<DistributionLine> lines = distributionLines(db, p, h.userId, hours);
    const DistributionDescriptions descriptions{costCodeDescriptions(db, QStringLiteral("CST")),
                                                costCodeDescriptions(db, QStringLiteral("SEC")),
                                                costCodeDescriptions(db, QStringLiteral("COM"))};

    report::Report r;
    r.name = QStringLiteral("Total Paid Out Report");
    r.caption = QStringLiteral("Cost Centre Report");
    r.previewZoom = 0.85;
    r.printedAt = h.printedAt;
    r.page.orientation = landscape || hours ? report::Orientation::Landscape : report::Orientation::Portrait;
    const double width = r.page.sizeMm().width() - r.page.marginLeft - r.page.marginRight;
    const QString title = QStringLiteral("Total Paid Out Report -  ") + QStringLiteral(" (") + costPeriodText(p.firstPeriod)
        + QStringLiteral(" to ") + costPeriodText(p.lastPeriod) + QStringLiteral(")");

    const QStringList fields = {QStringLiteral("EMP_NO"),   QStringLiteral("EMP_NAME"), QStringLiteral("SECTION_CODE"),
                                QStringLiteral("COST_CENTRE"), QStringLiteral("COMPANY_CODE"), QStringLiteral("GROSS_WAGE"),
                                QStringLiteral("CPFEMPER"), QStringLiteral("FWL"),      QStringLiteral("SDF"),
                                QStringLiteral("MSO"),      QStringLiteral("TOTAL"),    QStringLiteral("PERCENT"),
                                QStringLiteral("MAN_DAYS"), QStringLiteral("CC_HEADCOUNT"), QStringLiteral("SEC_KEY")};
    const int by = landscape ? p.printBy % 2 : p.printBy;
    const bool summary = !hours && (by == CostCtrSummary || by == SectionCostCtrSummary);
    const bool sectionBreak = hours || by == SectionCostCtrDetails || by == SectionCostCtrSummary;
    const bool costCentreGroups = hours || by == CostCtrDetails || by == SectionCostCtrDetails;

    // Headcount of each cost-centre group (within its section when the
    // sections break), known before the group prints.
    QMap<QString, std::pair<int, double>> groups;
    double allPercent = 0;
    for (const DistributionLine& l : lines) {
        auto& g = groups[(sectionBreak ? l.section : QString()) + QLatin1Char('\x1f') + l.costCentre];
        ++g.first;
        g.second += l.percent;
        allPercent += l.percent;
    }

    report::PreparedReport out(report::Report{}, fields);
    for (const DistributionLine& l : lines) {
        const auto g = groups.value((sectionBreak ? l.section : QString()) + QLatin1Char('\x1f') + l.costCentre);
        out.add({l.empNo, l.empName, l.section, l.costCentre, l.company, l.gross, l.cpf, l.fwl, l.sdf, l.mso, l.total(),
                 l.percent, l.manDays,
                 costCentreGroups ? headcountText(QStringLiteral("Headcount "), g.first, g.second) : QString(),
                 sectionBreak ? l.section : QString()});
    }
    const QString totalHeadcount = costCentreGroups ? headcountText(QStringLiteral("Total Headcount "), int(lines.size()), allPercent)
                                                    : QString();

    if (landscape) {
        distributionLandscapeLayout(r, h, title, width, by, descriptions);
        out.report = r;
        return out;
    }
    distributionPortraitLayout(r, h, title, width, {hours, summary, sectionBreak, costCentreGroups, totalHeadcount}, descriptions);
    out.report = r;
    return out;
}

report::PreparedReport CostAllocationReport(db::Database& db, const CostReportParams& p, const CostReportHeader& h,
                                            const common::CustomerProfile& customer)
{
    const bool landscape = db.columnExists(QStringLiteral("COSTCTR"), QStringLiteral("GLCODE"));
    const bool byCompany = Variants::of(customer).allocationByCompany;
    const QHash<QString, QString> cst = costCodeDescriptions(db, QStringLiteral("CST"));
    const QHash<QString, QString> second = costCodeDescriptions(db, byCompany ? QStringLiteral("COM") : QStringLiteral("DEP"));

    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT COSTCTR.*, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME FROM COSTCTR "
                       "INNER JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = COSTCTR.EMPCODE "
                       "INNER JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                       "WHERE COSTCTR.PERIOD >= :P1 AND COSTCTR.PERIOD <= :P2"));
    f.params.append({QStringLiteral("USERID"), h.userId});
    f.params.append({QStringLiteral("P1"), p.firstPeriod});
    f.params.append({QStringLiteral("P2"), p.lastPeriod});
    if (!p.firstEmpNo.isEmpty()) {
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO >= :E1"));
        f.params.append({QStringLiteral("E1"), p.firstEmpNo});
    }
    if (!p.lastEmpNo.isEmpty()) {
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO <= :E2"));
        f.params.append({QStringLiteral("E2"), p.lastEmpNo});
    }
    f.appendText(QStringLiteral(" "));
    f.append(p.employeeFilter);
    f.appendText(p.sortByName ? QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, COSTCTR.PERIOD, COSTCTR.COST_CENTRE")
                              : QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO, COSTCTR.PERIOD, COSTCTR.COST_CENTRE"));
    db::Query q(db);
    f.applyTo(q);
    q.open();

    report::Report r;
    r.name = QStringLiteral("Cost Centre Allocation report");
    r.caption = QStringLiteral("Cost Centre Allocation report");
    r.printedAt = h.printedAt;
    r.page.orientation = landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
    const double width = r.page.sizeMm().width() - r.page.marginLeft - r.page.marginRight;
    costPageHeading(r.pageHeader, h, QStringLiteral("Cost Centre Allocation report"), width, "USERID : ");
    r.pageHeader.height = 36;
    r.detail.height = 5;
    const QString secondCaption = byCompany ? QStringLiteral("Company") : QStringLiteral("Department");

    report::PreparedReport out(report::Report{}, {QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"), QStringLiteral("PERIOD"),
                                                  QStringLiteral("COST_CENTRE"), QStringLiteral("DEPARTMENT"),
                                                  QStringLiteral("PERCENT"), QStringLiteral("GLCODE"), QStringLiteral("DESCR")});
    const bool hasDescr = landscape && q.hasColumn(QStringLiteral("DESCR"));
    for (; !q.eof(); q.next())
        out.add({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME")), q.text(QStringLiteral("PERIOD")),
                 q.text(QStringLiteral("COST_CENTRE")), q.text(QStringLiteral("DEPARTMENT")), q.dbl(QStringLiteral("PERCENT")),
                 landscape ? q.text(QStringLiteral("GLCODE")) : QString(),
                 hasDescr ? q.text(QStringLiteral("DESCR")) : QString()});

    if (landscape) {
        const double xs[] = {0, 18, 52, 72, 102, 124, 184, 214};
        const char* caps[] = {"Period", "Cost Centre", "Percentage", nullptr, "Employee#", "Name", "GL Code", "Description"};
        const char* flds[] = {"PERIOD", "COST_CENTRE", "PERCENT", "DEPARTMENT", "EMP_NO", "EMP_NAME", "GLCODE", nullptr};
        for (int i = 0; i < 8; ++i) {
            const double w = (i < 7 ? xs[i + 1] : width) - xs[i];
            r.pageHeader.text(caps[i] ? QString::fromLatin1(caps[i]) : secondCaption, {xs[i], 30, w, 5});
            if (flds[i]) {
                r.detail.field(QLatin1String(flds[i]), {xs[i], 0, w, 5}, i == 2 ? Align::Right : Align::Left).name =
                    QLatin1String(flds[i]);
            } else {
                auto& e = r.detail.add(ElementKind::Computed, {xs[i], 0, w, 5});
                e.compute = [second](const report::Row& row) {
                    const QString d = row.value(QStringLiteral("DESCR")).asString();
                    const auto it = second.constFind(row.value(QStringLiteral("DEPARTMENT")).asString());
                    return it == second.constEnd() ? d : d + QStringLiteral(" (") + *it + QStringLiteral(")");
                };
                e.name = QStringLiteral("description");
            }
        }
        out.report = r;
        return out;
    }

    report::Group employee;
    employee.field = QStringLiteral("EMP_NO");
    employee.header.height = 7;
    auto& eh = employee.header.add(ElementKind::Computed, {0, 1, 150, 5});
    eh.compute = [](const report::Row& row) {
        return row.value(QStringLiteral("EMP_NO")).asString() + QStringLiteral("  ") + row.value(QStringLiteral("EMP_NAME")).asString();
    };
    eh.name = QStringLiteral("employee");
    eh.font.bold = true;
    r.groups = {employee};
    r.pageHeader.text(QStringLiteral("Period"), {0, 30, 20, 5});
    r.pageHeader.text(QStringLiteral("Cost Centre"), {20, 30, 60, 5});
    r.pageHeader.text(byCompany ? QStringLiteral("Company") : QStringLiteral("Department/Program"), {80, 30, 70, 5});
    r.pageHeader.text(QStringLiteral("Percentage"), {150, 30, 25, 5}, Align::Right);
    r.detail.field(QStringLiteral("PERIOD"), {0, 0, 20, 5}).name = QStringLiteral("PERIOD");
    auto& cc = r.detail.add(ElementKind::Computed, {20, 0, 60, 5});
    cc.compute = [cst](const report::Row& row) { return costCodeWithDescription(row.value(QStringLiteral("COST_CENTRE")).asString(), cst); };
    cc.name = QStringLiteral("costCentre");
    auto& dep = r.detail.add(ElementKind::Computed, {80, 0, 70, 5});
    dep.compute = [second](const report::Row& row) {
        return costCodeWithDescription(row.value(QStringLiteral("DEPARTMENT")).asString(), second);
    };
    dep.name = QStringLiteral("department");
    r.detail.field(QStringLiteral("PERCENT"), {150, 0, 25, 5}, Align::Right).name = QStringLiteral("PERCENT");
    out.report = r;
    return out;
}

QString costBreakdownTitle(const QString& reportKey, const CostReportParams& p, const QString& loginPeriod)
{
    const bool department = reportKey.contains(QLatin1String("DeptBrk"));
    const bool detail = reportKey.endsWith(QLatin1String("Detail"));
    const QString kind = (department ? QStringLiteral("Departmental ") : QStringLiteral("Cost Centre "))
        + (detail ? QStringLiteral("Details") : QStringLiteral("Summary"));
    if (reportKey.startsWith(QLatin1String("YTD")))
        return QStringLiteral("YTD ") + kind + QStringLiteral(" Breakdown Report From Period ") + p.firstPeriod
            + QStringLiteral(" To ") + p.lastPeriod;
    const int month = loginPeriod.mid(4, 2).toInt();
    return (kind + QStringLiteral(" Breakdown Report As At ")).toUpper() + QLatin1Char(' ')
        + common::MonthName(month).toUpper() + QLatin1Char(' ') + loginPeriod.left(4);
}

report::PreparedReport CostBreakdownReport(db::Database& db, const CostReportParams& p, const CostReportHeader& h)
{
    const bool department = p.reportKey.contains(QLatin1String("DeptBrk"));
    const bool detail = p.printBy == 0;
    const QHash<QString, QString> keys = costCodeDescriptions(db, department ? QStringLiteral("DEP") : QStringLiteral("CST"));
    static const char* const amounts[] = {"BASIC", "GROSS_WAGE", "CPFEMPER", "CPFEMPEE", "SDF", "FWL", "NETT_WAGE"};
    static const char* const captions[] = {"Basic", "Gross Wage", "Er. CPF", "Ee. CPF", "SDF", "FWL", "Nett Wage"};

    QString sums;
    for (const char* a : amounts)
        sums += QStringLiteral(", SUM(PHTRXCST.%1) AS %1").arg(QLatin1String(a));
    const QString sql = detail
        ? QStringLiteral("SELECT PHTRXCST.COST_CENTRE, PHTRXCST.EMPCODE, EMPLOYEE.EMP_NAME%1 FROM PHTRXCST "
                         "LEFT JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = PHTRXCST.EMPCODE WHERE PHTRXCST.USERID = :U "
                         "GROUP BY PHTRXCST.COST_CENTRE, PHTRXCST.EMPCODE, EMPLOYEE.EMP_NAME "
                         "ORDER BY PHTRXCST.COST_CENTRE, PHTRXCST.EMPCODE")
              .arg(sums)
        : QStringLiteral("SELECT PHTRXCST.COST_CENTRE%1 FROM PHTRXCST WHERE PHTRXCST.USERID = :U "
                         "GROUP BY PHTRXCST.COST_CENTRE ORDER BY PHTRXCST.COST_CENTRE")
              .arg(sums);
    db::Query q(db, sql);
    q.bind(QStringLiteral("U"), h.userId);
    q.open();
    QStringList fields = {QStringLiteral("COST_CENTRE"), QStringLiteral("EMPCODE"), QStringLiteral("EMP_NAME")};
    for (const char* a : amounts)
        fields << QLatin1String(a);
    report::PreparedReport out(report::Report{}, fields);
    for (; !q.eof(); q.next()) {
        QList<db::Value> row = {q.text(QStringLiteral("COST_CENTRE")),
                                detail ? q.text(QStringLiteral("EMPCODE")) : QString(),
                                detail ? q.text(QStringLiteral("EMP_NAME")) : QString()};
        for (const char* a : amounts)
            row << q.value(QLatin1String(a)).asMoney().rounded(4);
        out.add(row);
    }

    report::Report r;
    r.name = QStringLiteral("Payroll Cost Centre Report");
    r.caption = QStringLiteral("Cost Centre Report");
    r.printedAt = h.printedAt;
    r.page.orientation = report::Orientation::Landscape;
    const double width = r.page.sizeMm().width() - r.page.marginLeft - r.page.marginRight;
    costPageHeading(r.pageHeader, h, costBreakdownTitle(p.reportKey, p, h.loginPeriod), width, "Userid : ");
    r.pageHeader.height = 36;
    const QString keyCaption = department ? QStringLiteral("Department") : QStringLiteral("Cost Centre");
    r.pageHeader.text(detail ? QStringLiteral("Employee#") : keyCaption, {0, 30, 24, 5});
    r.pageHeader.text(detail ? QStringLiteral("Name") : QStringLiteral("Description"), {24, 30, 60, 5});
    r.detail.height = 5;
    if (detail) {
        r.detail.field(QStringLiteral("EMPCODE"), {0, 0, 24, 5}).name = QStringLiteral("EMPCODE");
        r.detail.field(QStringLiteral("EMP_NAME"), {24, 0, 60, 5}).name = QStringLiteral("EMP_NAME");
    } else {
        r.detail.field(QStringLiteral("COST_CENTRE"), {0, 0, 24, 5}).name = QStringLiteral("COST_CENTRE");
        auto& d = r.detail.add(ElementKind::Computed, {24, 0, 60, 5});
        d.compute = [keys](const report::Row& row) { return keys.value(row.value(QStringLiteral("COST_CENTRE")).asString()); };
        d.name = QStringLiteral("description");
    }
    report::Group g;
    g.field = QStringLiteral("COST_CENTRE");
    g.header.visible = g.footer.visible = detail;
    g.header.height = 6;
    auto& gh = g.header.add(ElementKind::Computed, {0, 0, 150, 5});
    gh.compute = [keys, keyCaption](const report::Row& row) {
        return keyCaption + QStringLiteral(" :") + costCodeWithDescription(row.value(QStringLiteral("COST_CENTRE")).asString(), keys);
    };
    gh.name = QStringLiteral("groupHeader");
    g.footer.height = 7;
    g.footer.text(keyCaption + QStringLiteral(" Subtotal"), {0, 1, 60, 5});
    r.summary.height = 7;
    r.summary.text(QStringLiteral("Grand Total"), {0, 1, 60, 5}).name = QStringLiteral("grandTotal");
    double x = 84;
    const double w = (width - x) / 7;
    for (int i = 0; i < 7; ++i) {
        const QString f = QLatin1String(amounts[i]);
        r.pageHeader.text(QLatin1String(captions[i]), {x, 30, w, 5}, Align::Right);
        r.detail.field(f, {x, 0, w, 5}, Align::Right).name = f;
        auto& gs = g.footer.add(ElementKind::Sum, {x, 1, w, 5});
        gs.field = f;
        gs.align = Align::Right;
        gs.name = QStringLiteral("sub_") + f;
        auto& ts = r.summary.add(ElementKind::Sum, {x, 1, w, 5});
        ts.field = f;
        ts.align = Align::Right;
        ts.scope = -1;
        ts.name = QStringLiteral("total_") + f;
        x += w;
    }
    r.groups = {g};
    out.report = r;
    return out;
}

} // namespace velto::setup
