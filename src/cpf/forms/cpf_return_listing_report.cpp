#include "cpf/forms/cpf_return_listing_report.h"

#include "common/values/date_routines.h"
#include "common/values/format.h"

namespace velto::cpf {

using report::Align;
using report::Band;
using report::Element;
using report::ElementKind;

namespace {

QString listRptText(const char* s) { return QString::fromLatin1(s); }

constexpr double kListRptLine = 4.0;

struct ListRptColumn {
    const char* top;
    const char* bottom;
    const char* field;
    double width;
    const char* format;      // empty: text
    const char* sumField;    // the field the group and grand totals add; empty: none
};

// The totals add what the lines show: the total contribution less the
// voluntary CPF (the CPF line of the payment advice), the total wages with
// their fall-back to OW + AW.
const ListRptColumn kListRptColumns[] = {
    {"NO", "", "NO", 8, "", ""},
    {"EMPLOYEE ID", "", "EMPCODE", 18, "", ""},
    {"EMPLOYEE NAME", "", "EMP_NAME", 40, "", ""},
    {"CPF A/C NO", "", "FUND_AC_NO", 22, "", ""},
    {"TOTAL CONT-", "RIBUTION", "CONTRIBUTION", 16, "0.00", "CONTRIBUTION"},
    {"TOTAL", "WAGES", "TOTAL_WAGES", 17, "#,##0.00", "TOTAL_WAGES"},
    {"ORDINARY", "WAGE", "YTD03", 17, "#,##0.00", "YTD03"},
    {"ADDITIO-", "NAL WAGE", "YTD04", 16, "0.00", "YTD04"},
    {"EMPLOYEE", "CPF", "YTD05", 15, "0.00", "YTD05"},
    {"EMPLOYER", "CPF", "YTD06", 15, "0.00", "YTD06"},
    {"CDAC", "", "YTD07", 15, "0.00", "YTD07"},
    {"MOSQ", "", "YTD08", 15, "0.00", "YTD08"},
    {"SINDA", "", "YTD09", 15, "0.00", "YTD09"},
    {"EUCF", "", "YTD10", 15, "0.00", "YTD10"},
    {"COMC", "", "YTD11", 15, "0.00", "YTD11"},
    {"SDL", "", "DEC", 15, "0.00", "DEC"},
};

Element& listRptLabel(Band& b, const QString& text, double x, double y, double w, Align a = Align::Left, bool bold = false,
                     double points = 7)
{
    Element& e = b.text(text, QRectF(x, y, w, kListRptLine), a);
    e.font.points = points;
    e.font.bold = bold;
    return e;
}

// The total line of a group or of the report.
void listRptTotals(Band& band, const QString& label, const char* prefix, int scope)
{
    listRptLabel(band, label, 0, 0, 80, Align::Left, true);
    double x = 0;
    for (const ListRptColumn& c : kListRptColumns) {
        if (*c.sumField) {
            Element& sum = band.add(ElementKind::Sum, QRectF(x, 0, c.width, kListRptLine));
            sum.field = QString::fromLatin1(c.sumField);
            sum.format = listRptText("0.00");
            sum.align = Align::Right;
            sum.font.points = 7;
            sum.font.bold = true;
            sum.scope = scope;
            sum.name = QString::fromLatin1(prefix) + QString::fromLatin1(c.sumField);
        }
        x += c.width;
    }
    band.height = kListRptLine * 1.5;
}

} // namespace

report::PreparedReport CpfReturnListingReport(const CpfReturnListing& listing, const CpfReturnListingOptions& options,
                                              const CpfReturnListingHeading& heading)
{
    report::Report r;
    r.name = listRptText("CPFRETURN");
    r.caption = listRptText("CPF RETURN");
    r.page.paper = report::Paper::A4;
    r.page.orientation = report::Orientation::Landscape;
    r.printedAt = heading.printedAt;
    r.formatter = [](const db::Value& v, const QString& format) {
        if (format.isEmpty() || v.kind() == db::Value::Kind::Text)
            return report::plainText(v, format);
        return common::formatMoney(format, v.asMoney());
    };

    Band& h = r.pageHeader;
    listRptLabel(h, listing.company, 0, 0, 200, Align::Left, true, 10).name = listRptText("company");
    Element& page = h.add(ElementKind::PageOfPages, QRectF(217, 0, 60, kListRptLine));
    page.text = listRptText("Page %1 of %2");
    page.align = Align::Right;
    page.font.points = 7;
    const int month = heading.period.mid(4, 2).toInt();
    listRptLabel(h, listRptText("CPF RETURN FOR THE MONTH OF ") + common::MonthShortUpper(month) + listRptText(" ")
                       + heading.period.left(4) + listRptText(" -  LANDSCAPE FORMAT"),
                0, 5, 200, Align::Left, true, 9)
        .name = listRptText("title");
    listRptLabel(h, listRptText("Date :"), 200, 5, 12);
    Element& date = h.add(ElementKind::PrintDate, QRectF(212, 5, 30, kListRptLine));
    date.font.points = 7;
    Element& time = h.add(ElementKind::PrintTime, QRectF(242, 5, 35, kListRptLine));
    time.font.points = 7;
    listRptLabel(h, listRptText("QUERY:"), 0, 10, 14);
    listRptLabel(h, heading.queryCode, 14, 10, 60).name = listRptText("query");
    listRptLabel(h, listRptText("USERID : ") + heading.userId, 80, 10, 60).name = listRptText("userId");
    listRptLabel(h, listRptText("EMPLOYER REF NO:"), 150, 10, 28);
    listRptLabel(h, listing.employerRef, 178, 10, 60).name = listRptText("employerRef");
    double x = 0;
    for (const ListRptColumn& c : kListRptColumns) {
        const Align a = *c.format ? Align::Right : Align::Left;
        listRptLabel(h, QString::fromLatin1(c.top), x, 15, c.width, a, true);
        listRptLabel(h, QString::fromLatin1(c.bottom), x, 15 + kListRptLine, c.width, a, true);
        Element& e = r.detail.field(QString::fromLatin1(c.field), QRectF(x, 0, c.width, kListRptLine), a,
                                    QString::fromLatin1(c.format));
        e.font.points = 7;
        e.name = QString::fromLatin1(c.field);
        x += c.width;
    }
    h.height = 15 + 2 * kListRptLine + 2;
    r.detail.height = kListRptLine;

    // Up to two organisation levels, then the employee.
    const struct {
        const CpfListingGroup* group;
        const char* key;
        const char* label;
        const char* prefix;
    } levels[] = {{&options.group1, "G1", "Total", "g1_"}, {&options.group2, "G2", "Subtotal", "g2_"}};
    for (const auto& l : levels) {
        if (l.group->none())
            continue;
        report::Group g;
        g.field = QString::fromLatin1(l.key);
        g.newPage = l.group->newPage;
        listRptLabel(g.header, l.group->caption, 0, 0, 40, Align::Left, true);
        Element& code = g.header.field(QString::fromLatin1(l.key) + listRptText("_TEXT"), QRectF(40, 0, 150, kListRptLine));
        code.font.points = 7;
        code.font.bold = true;
        code.name = QString::fromLatin1(l.prefix) + listRptText("heading");
        g.header.height = kListRptLine * 1.5;
        listRptTotals(g.footer, QString::fromLatin1(l.label), l.prefix, report::Element::kOwnGroup);
        r.groups << g;
    }
    report::Group employee;
    employee.field = listRptText("G3");
    employee.newPage = options.newPagePerEmployee;
    r.groups << employee;
    listRptTotals(r.summary, listRptText("Grand Total"), "total_", -1);

    const QStringList fields = {listRptText("G1"), listRptText("G1_TEXT"), listRptText("G2"), listRptText("G2_TEXT"),
                                listRptText("G3"), listRptText("NO"), listRptText("EMPCODE"), listRptText("EMP_NAME"),
                                listRptText("FUND_AC_NO"), listRptText("CONTRIBUTION"), listRptText("TOTAL_WAGES"),
                                listRptText("YTD01"), listRptText("YTD02"), listRptText("YTD03"), listRptText("YTD04"),
                                listRptText("YTD05"), listRptText("YTD06"), listRptText("YTD07"), listRptText("YTD08"),
                                listRptText("YTD09"), listRptText("YTD10"), listRptText("YTD11"), listRptText("DEC")};
    report::PreparedReport p(r, fields);
    int number = 0;
    for (const CpfReturnListingRow& row : listing.rows) {
        const QString g1 = options.group1.none() ? QString() : row.codeOf(options.group1.column);
        const QString g2 = options.group2.none() ? QString() : row.codeOf(options.group2.column);
        const auto text = [&](const CpfListingGroup& g, const QString& code) {
            if (g.none())
                return QString();
            const QString d = listing.describe ? listing.describe(g.column, code) : code;
            return CpfListingCodeCategory(g.column).isEmpty() ? code : code + listRptText("  ") + d;
        };
        p.add({g1, text(options.group1, g1), g1 + QLatin1Char('\n') + g2, text(options.group2, g2),
               g1 + QLatin1Char('\n') + g2 + QLatin1Char('\n') + row.codeOf(options.orderColumn) + QLatin1Char('\n') + row.empCode,
               QString::number(++number), row.empCode, row.name, row.account, row.contribution(), row.totalWages(),
               row.totalCpf, row.cpfWage, row.ordinaryWage, row.additionalWage, row.employeeCpf, row.employerCpf, row.cdac,
               row.mosq, row.sinda, row.eucf, row.comc, row.sdl});
    }
    return p;
}

} // namespace velto::cpf
