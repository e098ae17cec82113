#include "cpf/forms/cpf_ceiling_reports.h"

#include "common/values/format.h"

namespace velto::cpf {

using report::Align;
using report::Band;
using report::PreparedReport;
using report::Report;

namespace {

QString ceilText(const char* s) { return QString::fromLatin1(s); }
QString ceilPlain(Money m) { return common::formatMoney(ceilText("0.00"), m); }
QString ceilAmount(Money m) { return common::formatMoney(ceilText("#,##0.00"), m); }
QString ceilDate(const QDate& d) { return d.isValid() ? d.toString(ceilText("dd/MM/yyyy")) : QString(); }

constexpr double kCeilLine = 4.0;

struct CeilColumn {
    const char* top;
    const char* bottom;
    const char* field;
    double width;
    Align align = Align::Right;
};

report::Element& ceilLabel(Band& b, const QString& text, double x, double y, double w, Align a = Align::Left,
                           double points = 7, bool bold = false)
{
    report::Element& e = b.text(text, QRectF(x, y, w, kCeilLine), a);
    e.font.points = points;
    e.font.bold = bold;
    return e;
}

// Heading lines: company, title, print date and time, page.
void ceilHeading(Report& r, const QString& companyName, const QString& title)
{
    Band& h = r.pageHeader;
    ceilLabel(h, companyName, 0, 0, 200, Align::Left, 10, true).name = ceilText("company");
    report::Element& page = h.add(report::ElementKind::PageOfPages, QRectF(217, 0, 60, kCeilLine));
    page.text = ceilText("Page %1 of %2");
    page.align = Align::Right;
    page.font.points = 7;
    ceilLabel(h, title, 0, 5, 200, Align::Left, 9, true).name = ceilText("title");
    report::Element& date = h.add(report::ElementKind::PrintDate, QRectF(217, 5, 30, kCeilLine));
    date.font.points = 7;
    report::Element& time = h.add(report::ElementKind::PrintTime, QRectF(247, 5, 30, kCeilLine));
    time.font.points = 7;
    h.height = 12;
}

// Two-line column headings in the page header and the matching detail
// fields; returns the field names in order.
QStringList ceilColumns(Report& r, const QList<CeilColumn>& columns)
{
    Band& h = r.pageHeader;
    const double top = h.height;
    double x = 0;
    QStringList fields;
    r.detail.height = kCeilLine;
    for (const CeilColumn& c : columns) {
        ceilLabel(h, ceilText(c.top), x, top, c.width, c.align);
        ceilLabel(h, ceilText(c.bottom), x, top + kCeilLine, c.width, c.align);
        report::Element& e = r.detail.field(ceilText(c.field), QRectF(x, 0, c.width, kCeilLine), c.align);
        e.font.points = 7;
        e.name = ceilText(c.field);
        fields << ceilText(c.field);
        x += c.width;
    }
    h.height = top + 2 * kCeilLine + 2;
    return fields;
}

Report ceilLandscape(const char* name, const char* caption, report::Paper paper, const QDateTime& printedAt)
{
    Report r;
    r.name = ceilText(name);
    r.caption = ceilText(caption);
    r.page.paper = paper;
    r.page.orientation = report::Orientation::Landscape;
    r.printedAt = printedAt;
    return r;
}

} // namespace

PreparedReport CpfVarianceReport(const QList<CpfVarianceRow>& rows, int layout, const QString& companyName,
                                 const QDateTime& printedAt)
{
    Report r = ceilLandscape("CPF Variance", "CPF Variance Report", report::Paper::A4, printedAt);
    ceilHeading(r, companyName, ceilText("CPF Adjustment Listing"));
    QList<CeilColumn> columns;
    if (layout == 1) {
        columns = {{"Employee#", "", "EMP_NO", 16, Align::Left},  {"Name", "", "EMP_NAME", 36, Align::Left},
                   {"CPF Account No", "", "FUND_AC_NO", 22, Align::Left},
                   {"CPF CAPPING", "", "OWAW", 18},              {"CPF wages", "", "CPF_WAGES", 18},
                   {"Ordinary", "Wages", "CPFOWWAGE", 18},       {"Additional", "Wages", "CPFAWWAGE", 18},
                   {"Actual Additional", "Wages", "PAID", 20},   {"Contributed", "CPF Fund ", "CONTRIBUTED", 18},
                   {"Approved", " CPF  Fund", "APPROVED", 18},   {"Total", "Variance", "TOTAL_VARIANCE", 16},
                   {"Employee", "Variance", "EMPEEVARIANCE", 16}, {"Employer", "Variance", "EMPERVARIANCE", 16}};
    } else {
        columns = {{"Employee#", "", "EMP_NO", 16, Align::Left},      {"Name", "", "EMP_NAME", 34, Align::Left},
                   {"Ordinary", "Wages", "CPFOWWAGE", 17},           {"Additional ", "Wages", "CPFAWWAGE", 17},
                   {"Earned ", "Ord Wages", "EARNED_ORD_WAGES", 17}, {"Earned ", "Add Wages", "PAID", 17},
                   {"CPF MAX", "", "OWAW", 17},                      {"Earned ", "CPF Wages", "EARNED_WAGES", 17},
                   {"CPF Wages", "Variance", "CPFWAGE_VARIANCE", 17}, {"Contributed", "CPF Fund ", "CONTRIBUTED", 18},
                   {"Approved", " CPF  Fund", "APPROVED", 18},       {"Total", "Variance", "TOTAL_VARIANCE", 16},
                   {"Employee", "Variance", "EMPEEVARIANCE", 16},    {"Employer", "Variance", "EMPERVARIANCE", 16}};
    }
    const QStringList fields = ceilColumns(r, columns);
    Band& f = r.pageFooter;
    ceilLabel(f, ceilText("Note : * Variance is positive means excess CPF contribution ( Claim back from CPF Board)"), 0, 0, 250);
    ceilLabel(f, ceilText("Negative variance means short CPF contribution ( need to pay back to CPF Board)"), 0, kCeilLine, 250);
    f.height = 2 * kCeilLine;

    PreparedReport p(r, fields);
    for (const CpfVarianceRow& v : rows) {
        if (!CpfVarianceLinePrinted(v))
            continue;
        QHash<QString, QString> value{
            {ceilText("EMP_NO"), v.empNo},
            {ceilText("EMP_NAME"), v.name},
            {ceilText("FUND_AC_NO"), v.fundAccount},
            {ceilText("OWAW"), ceilPlain(v.owaw)},
            {ceilText("CPF_WAGES"), ceilPlain(v.owWage + v.awWage)},
            {ceilText("CPFOWWAGE"), ceilPlain(v.owWage)},
            {ceilText("CPFAWWAGE"), ceilPlain(v.awWage)},
            {ceilText("PAID"), ceilPlain(v.paid)},
            {ceilText("EARNED_ORD_WAGES"), v.computed ? ceilPlain(v.earnedOrdWages) : QString()},
            {ceilText("EARNED_WAGES"), v.computed ? ceilPlain(v.earnedWages) : QString()},
            {ceilText("CPFWAGE_VARIANCE"), v.computed ? ceilPlain(v.wageVariance) : QString()},
            {ceilText("CONTRIBUTED"), ceilPlain(v.contributed())},
            {ceilText("APPROVED"), ceilPlain(v.approved())},
            {ceilText("TOTAL_VARIANCE"), ceilPlain(v.totalVariance())},
            {ceilText("EMPEEVARIANCE"), ceilPlain(v.employeeVariance)},
            {ceilText("EMPERVARIANCE"), ceilPlain(v.employerVariance)}};
        QList<db::Value> values;
        for (const QString& field : fields)
            values << value.value(field);
        p.add(values);
    }
    return p;
}

namespace {

QList<db::Value> ceilCheckValues(const CpfMaxCheckRow& r, const QStringList& fields)
{
    const QHash<QString, QString> value{
        {ceilText("EMP_NO"), r.empNo},
        {ceilText("EMP_NAME"), r.name},
        {ceilText("HIRED_DATE"), ceilDate(r.hired)},
        {ceilText("TERMINATION_DATE"), ceilDate(r.terminated)},
        {ceilText("CATEGORY"), r.category},
        {ceilText("PERIOD"), r.period},
        {ceilText("CPFOWWAGE"), ceilAmount(r.owWage)},
        {ceilText("CPFAWWAGE"), ceilAmount(r.awWage)},
        {ceilText("ACTUAL_AW_PAID"), ceilAmount(r.actualAwPaid)},
        {ceilText("EMPLOYEECPF"), ceilAmount(r.employeeCpf)},
        {ceilText("EMPLOYERCPF"), ceilAmount(r.employerCpf)},
        {ceilText("YTDOWLIMIT"), ceilAmount(r.ytdOwLimit)},
        {ceilText("YTDOW"), ceilAmount(r.ytdOw)},
        {ceilText("YTDAW"), ceilAmount(r.ytdAw)},
        {ceilText("ADVCPFWAGE"), ceilAmount(r.advCpfWage)},
        {ceilText("CPFWAGE"), ceilAmount(r.cpfWage)},
        {ceilText("CPFMAX"), ceilAmount(r.cpfMax)},
        {ceilText("ACCUMAW"), ceilAmount(r.accumAw)},
        {ceilText("VARIANCE"), ceilAmount(r.variance)}};
    QList<db::Value> values;
    for (const QString& f : fields)
        values << value.value(f);
    return values;
}

} // namespace

PreparedReport CpfMaxCheckingReport(const QList<CpfMaxCheckRow>& rows, const QString& loginPeriod,
                                    CpfMaxPrintOption option, const QString& companyName, const QDateTime& printedAt)
{
    Report r = ceilLandscape("CPFMAX Report", "CPFMAX Report", report::Paper::A4, printedAt);
    r.previewZoom = 0.85;
    ceilHeading(r, companyName, ceilText("CPF MAX Checking Report as at period  ") + loginPeriod);
    const bool later = loginPeriod > QLatin1String("200312");
    QList<CeilColumn> columns;
    if (later || option == CpfMaxPrintOption::Detailed)
        columns << CeilColumn{"Period", "", "PERIOD", 14, Align::Left};
    columns << CeilColumn{"Current Ordinary", "Wages", "CPFOWWAGE", 20} << CeilColumn{"Current Additional ", " Wages", "CPFAWWAGE", 20}
            << CeilColumn{"Actual Additional", "Wages Paid", "ACTUAL_AW_PAID", 20} << CeilColumn{"Employee", "CPF", "EMPLOYEECPF", 18}
            << CeilColumn{"Employer", "CPF", "EMPLOYERCPF", 18};
    if (later) {
        columns << CeilColumn{"YTD Earned OW ", " + Provisional OW ", "YTDOWLIMIT", 24} << CeilColumn{"YTD Ordinary", "Wages", "YTDOW", 20}
                << CeilColumn{"YTD Additional", "Wages", "YTDAW", 20};
    } else {
        columns << CeilColumn{"YTD Ordinary", "Wages (A)", "YTDOW", 20} << CeilColumn{"YTD Additional", "Wages (B)", "YTDAW", 20}
                << CeilColumn{"Remaining Period Estimated ", " CPF Wages (C)", "ADVCPFWAGE", 24}
                << CeilColumn{"Estimated / ", " Total YTD CPFWages D= A+B+C", "CPFWAGE", 26};
    }
    columns << CeilColumn{"Approved", "CPF MAX", "CPFMAX", 20} << CeilColumn{"Accum Actual Additional", "Wages Paid", "ACCUMAW", 24}
            << CeilColumn{"Variance", "", "VARIANCE", 18};
    QStringList fields = ceilColumns(r, columns);

    report::Group g;
    g.field = ceilText("EMP_NAME");
    g.header.height = kCeilLine * 1.5;
    report::Element& emp = g.header.field(ceilText("EMPHEAD"), QRectF(0, 0, 120, kCeilLine));
    emp.font.points = 7;
    emp.font.bold = true;
    emp.name = ceilText("employeeHeading");
    report::Element& hired = g.header.field(ceilText("HIREDHEAD"), QRectF(120, 0, 60, kCeilLine));
    hired.font.points = 7;
    report::Element& term = g.header.field(ceilText("TERMHEAD"), QRectF(180, 0, 60, kCeilLine));
    term.font.points = 7;
    term.name = ceilText("terminationHeading");
    if (!later) {
        report::Element& cat = g.header.field(ceilText("CATHEAD"), QRectF(240, 0, 37, kCeilLine));
        cat.font.points = 7;
        cat.name = ceilText("categoryHeading");
    }
    r.groups << g;

    fields << ceilText("EMP_NAME") << ceilText("EMPHEAD") << ceilText("HIREDHEAD") << ceilText("TERMHEAD") << ceilText("CATHEAD");
    fields.removeDuplicates();
    PreparedReport p(r, fields);
    for (const CpfMaxCheckRow& row : rows) {
        QList<db::Value> values = ceilCheckValues(row, fields.mid(0, fields.indexOf(ceilText("EMP_NAME"))));
        values << row.name << (ceilText("Employee # ") + row.empNo + ceilText("  ") + row.name)
               << (ceilText("Hired Date : ") + ceilDate(row.hired))
               << (row.terminated.isValid() ? ceilText("Termination Date : ") + ceilDate(row.terminated) : QString())
               << (ceilText("CPF Category : ") + row.category
                   + (row.terminated.isValid() ? ceilText(" ( Actual )") : ceilText(" ( Assumption )")));
        p.add(values);
    }
    return p;
}

PreparedReport CpfShortfallReport(const QList<CpfMaxCheck::AdjustmentRow>& rows,
                                  const std::function<std::optional<CpfMaxCheckRow>(const QString&)>& headingOf,
                                  const QString& loginPeriod, const QString& companyName, const QDateTime& printedAt)
{
    Report r = ceilLandscape("CPF Shortfall Report", "CPFMAX Report", report::Paper::Letter, printedAt);
    ceilHeading(r, companyName, ceilText("CPF Shortfall Report as at period : ") + loginPeriod);

    report::Group g;
    g.field = ceilText("EMPCODE");
    auto headField = [&](const char* field, double x, double y, double w) {
        report::Element& e = g.header.field(ceilText(field), QRectF(x, y, w, kCeilLine));
        e.font.points = 7;
        e.name = ceilText(field);
    };
    headField("H_EMP", 0, 0, 120);
    headField("H_DOB", 120, 0, 50);
    headField("H_RESIGN", 170, 0, 80);
    headField("H_YTDOWLIMIT", 0, kCeilLine, 90);
    headField("H_YTDAW", 90, kCeilLine, 90);
    headField("H_ACCUMAW", 180, kCeilLine, 97);
    headField("H_YTDOW", 0, 2 * kCeilLine, 90);
    headField("H_CPFMAX", 90, 2 * kCeilLine, 90);
    headField("H_VARIANCE", 180, 2 * kCeilLine, 97);
    g.header.height = 3.5 * kCeilLine;
    ceilLabel(g.footer, ceilText("Employee's Contribution$"), 100, 0, 40);
    report::Element& ee = g.footer.add(report::ElementKind::Sum, QRectF(140, 0, 30, kCeilLine));
    ee.field = ceilText("CPFEE_SUM");
    ee.align = Align::Right;
    ee.font.points = 7;
    ee.name = ceilText("employeeContribution");
    ceilLabel(g.footer, ceilText("Employer's Contribution$"), 180, 0, 40);
    report::Element& er = g.footer.add(report::ElementKind::Sum, QRectF(220, 0, 30, kCeilLine));
    er.field = ceilText("CPFER_SUM");
    er.align = Align::Right;
    er.font.points = 7;
    er.name = ceilText("employerContribution");
    g.footer.height = kCeilLine * 1.5;
    r.groups << g;

    Band& d = r.detail;
    auto cell = [&](const char* field, double x, double y, double w) {
        report::Element& e = d.field(ceilText(field), QRectF(x, y, w, kCeilLine));
        e.font.points = 7;
        e.name = ceilText(field);
    };
    cell("L1", 0, 0, 277);
    cell("L2", 0, kCeilLine, 277);
    cell("L3", 0, 2 * kCeilLine, 277);
    d.height = 3.3 * kCeilLine;

    const QStringList fields = {ceilText("EMPCODE"), ceilText("H_EMP"), ceilText("H_DOB"), ceilText("H_RESIGN"),
                                ceilText("H_YTDOWLIMIT"), ceilText("H_YTDAW"), ceilText("H_ACCUMAW"), ceilText("H_YTDOW"),
                                ceilText("H_CPFMAX"), ceilText("H_VARIANCE"), ceilText("L1"), ceilText("L2"), ceilText("L3"),
                                ceilText("CPFEE_SUM"), ceilText("CPFER_SUM")};
    PreparedReport p(r, fields);
    QString headingEmp;
    std::optional<CpfMaxCheckRow> heading;
    for (const CpfMaxCheck::AdjustmentRow& a : rows) {
        if (a.empCode != headingEmp) {
            headingEmp = a.empCode;
            heading = headingOf(a.empCode);
        }
        auto fig = [&](Money CpfMaxCheckRow::*m) { return heading ? ceilAmount((*heading).*m) : QString(); };
        p.add({a.empCode, ceilText("Employee# ") + a.empCode + ceilText("  ") + a.name, ceilText("DOB ") + ceilDate(a.dob),
               ceilText("Resignation Date ") + ceilDate(a.terminated),
               ceilText("YTD  Earned Ordinary Wages: ") + fig(&CpfMaxCheckRow::ytdOwLimit),
               ceilText("YTD Additional Wages : ") + fig(&CpfMaxCheckRow::ytdAw),
               ceilText("Accum Actual Additional Wages Paid ") + fig(&CpfMaxCheckRow::accumAw),
               ceilText("YTD Ordinary Wages : ") + fig(&CpfMaxCheckRow::ytdOw),
               ceilText("Approved CPF MAX : ") + fig(&CpfMaxCheckRow::cpfMax),
               ceilText("Variance$ ") + fig(&CpfMaxCheckRow::variance),
               ceilText("Period ") + a.period + ceilText("   CPF Ordinary$ ") + ceilAmount(a.owWage) + ceilText("   CPF Wages$ ")
                   + ceilAmount(a.cpfWage) + ceilText("   CPF Grp ") + a.cpfGroup + ceilText("   ") + a.formula,
               ceilText("Fund Levy# ") + a.fundLevy + ceilText("   CPF Additional$ ") + ceilAmount(a.awWage)
                   + ceilText("   CPF Rate EE% ") + ceilPlain(a.rateEe) + ceilText("   CPF Ee$ ") + ceilAmount(a.cpfEe),
               ceilText("CPF Age ") + ceilPlain(a.age) + ceilText("   AW Earned$  ") + ceilAmount(a.actualAwPaid)
                   + ceilText("   CPF Rate ER% ") + ceilPlain(a.rateEr) + ceilText("   CPF Er$ ") + ceilAmount(a.cpfEr),
               a.cpfEe, a.cpfEr});
    }
    return p;
}

} // namespace velto::cpf
