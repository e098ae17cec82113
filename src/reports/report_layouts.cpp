#include "reports/report_layouts.h"

#include "common/values/format.h"
#include "platform/db/database.h"
#include "reports/payroll_register.h"
#include "reports/payroll_summary_report.h"

#include <algorithm>

namespace velto::reports {

namespace {

report::Element& layoutText(report::Band& b, const QString& t, QRectF rect, report::Align a = report::Align::Left,
                      const report::Font& f = kSmall, const QString& name = QString())
{
    report::Element& e = b.text(t, rect, a);
    e.font = f;
    e.name = name;
    return e;
}

report::Element& layoutComputed(report::Band& b, std::function<QString(const report::Row&)> fn, QRectF rect,
                          report::Align a = report::Align::Left, const QString& name = QString())
{
    report::Element& e = b.add(report::ElementKind::Computed, rect);
    e.compute = std::move(fn);
    e.align = a;
    e.font = kSmall;
    e.name = name;
    return e;
}

QString layoutMoney(const char* fmt, Money m) { return common::formatMoney(QString::fromLatin1(fmt), m); }

} // namespace

report::SubReport ListSubReport(std::function<QList<ListLine>(const report::Row&, const QString&)> rows,
                                const QString& keyField, std::shared_ptr<AllowanceCodes> codes, const QString& name,
                                bool storedText)
{
    auto r = std::make_shared<report::Report>();
    r->formatter = [](const db::Value& v, const QString& fmt) {
        return v.isNull() ? QString() : common::formatMoney(fmt, v.asMoney()) + QLatin1Char(' ');
    };
    r->title.height = 5;
    layoutText(r->title, QStringLiteral("Allowances"), {0, 0.5, 60, 4}, report::Align::Left, kBold);
    layoutText(r->title, QStringLiteral("Deductions"), {100, 0.5, 60, 4}, report::Align::Left, kBold);
    report::Band& d = r->detail;
    d.height = 4;
    d.name = name;
    auto desc = [codes, storedText](const report::Row& row, const char* field) {
        const QString code = row.value(QString::fromLatin1(field)).asString();
        const AllowanceCode* c = codes ? codes->find(code) : nullptr;
        return c ? c->desc : storedText ? code : QString();
    };
    auto fund = [codes](const report::Row& row, const char* codeField, const char* valueField) {
        if (row.value(QString::fromLatin1(valueField)).isNull())
            return QString();
        const AllowanceCode* c = codes ? codes->find(row.value(QString::fromLatin1(codeField)).asString()) : nullptr;
        return c ? c->isFund : QString();
    };
    layoutComputed(d, [desc](const report::Row& row) { return desc(row, "COL_DESC1"); }, {0, 0, 50, 4}, report::Align::Left,
             name + QStringLiteral("Allowance"));
    layoutComputed(d, [fund](const report::Row& row) { return fund(row, "COL_DESC1", "COL_VAL1"); }, {50, 0, 6, 4});
    report::Element& v1 = d.field(QStringLiteral("COL_VAL1"), {56, 0, 30, 4}, report::Align::Right, QStringLiteral("0.00;-0.00"));
    v1.font = kSmall;
    v1.name = name + QStringLiteral("AllowanceAmount");
    layoutComputed(d, [desc](const report::Row& row) { return desc(row, "COL_DESC2"); }, {100, 0, 50, 4}, report::Align::Left,
             name + QStringLiteral("Deduction"));
    layoutComputed(d, [fund](const report::Row& row) { return fund(row, "COL_DESC2", "COL_VAL2"); }, {150, 0, 6, 4});
    report::Element& v2 = d.field(QStringLiteral("COL_VAL2"), {156, 0, 30, 4}, report::Align::Right, QStringLiteral("0.00;-0.00"));
    v2.font = kSmall;
    v2.name = name + QStringLiteral("DeductionAmount");
    r->summary.height = 5;
    layoutText(r->summary, QStringLiteral("Total"), {0, 0.5, 30, 4}, report::Align::Left, kBold);
    report::Element& s1 = r->summary.add(report::ElementKind::Sum, {56, 0.5, 30, 4});
    s1.field = QStringLiteral("COL_VAL1");
    s1.format = QStringLiteral("0.00;-0.00");
    s1.scope = -1;
    s1.align = report::Align::Right;
    s1.font = kBold;
    s1.name = name + QStringLiteral("AllowanceTotal");
    layoutText(r->summary, QStringLiteral("Total"), {100, 0.5, 30, 4}, report::Align::Left, kBold);
    report::Element& s2 = r->summary.add(report::ElementKind::Sum, {156, 0.5, 30, 4});
    s2.field = QStringLiteral("COL_VAL2");
    s2.format = QStringLiteral("0.00;-0.00");
    s2.scope = -1;
    s2.align = report::Align::Right;
    s2.font = kBold;
    s2.name = name + QStringLiteral("DeductionTotal");

    report::SubReport sub;
    sub.report = r;
    sub.source = [rows, keyField](const report::Row& row) -> std::unique_ptr<report::DataSource> {
        auto src = std::make_unique<report::RowListSource>(
            QStringList{QStringLiteral("COL_DESC1"), QStringLiteral("COL_VAL1"), QStringLiteral("COL_DESC2"), QStringLiteral("COL_VAL2")});
        for (const ListLine& l : rows(row, keyField))
            src->add({db::Value(l.code1), l.value1 ? db::Value(*l.value1) : db::Value(), db::Value(l.code2),
                      l.value2 ? db::Value(*l.value2) : db::Value()});
        return src;
    };
    return sub;
}

report::SubReport GroupPaymentSubReport(std::function<GroupPayment(const report::Row&, const QString&)> payment,
                                        const QString& keyField, bool upperCaseCaptions)
{
    auto r = std::make_shared<report::Report>();
    report::Band& d = r->detail;
    const QStringList caps = {"CASH", "BANK", "OTHER", "CHEQUE",
                              upperCaseCaptions ? "NEGATIVE NETT WAGES" : "Negative Nett Wages",
                              upperCaseCaptions ? "ZERO NETT WAGES" : "Zero Nett Wages", "TOTAL "};
    d.height = 4 * caps.size() + 1;
    d.name = QStringLiteral("groupPayment");
    for (int i = 0; i < caps.size(); ++i) {
        layoutText(d, caps[i], {0, 4.0 * i, 35, 4});
        layoutComputed(d, [payment, keyField, i](const report::Row& row) {
            const GroupPayment g = payment(row, keyField);
            const Money v[] = {g.cash, g.bank, g.other, g.cheque, g.negative, g.zero, g.totalAmount()};
            return layoutMoney("#,##0.00", v[i]);
        }, {35, 4.0 * i, 28, 4}, report::Align::Right, QStringLiteral("groupPaymentAmount") + QString::number(i));
        layoutComputed(d, [payment, keyField, i](const report::Row& row) {
            const GroupPayment g = payment(row, keyField);
            const int v[] = {g.cashN, g.bankN, g.otherN, g.chequeN, g.negativeN, g.zeroN, g.totalCount()};
            return QString::number(v[i]);
        }, {65, 4.0 * i, 12, 4}, report::Align::Right, QStringLiteral("groupPaymentCount") + QString::number(i));
    }
    report::SubReport sub;
    sub.report = r;
    sub.source = [](const report::Row& row) -> std::unique_ptr<report::DataSource> {
        // One row: the group footer's own.
        auto src = std::make_unique<report::RowListSource>(row.fields());
        src->add(row.values());
        return src;
    };
    return sub;
}

// The payment summary, the month counters and the footer message under a
// company list.
report::SubReport CompanyTail(const CompanySectionInput& in, bool upper)
{
    const double W = in.width;
    // Payment summary, month counters and the footer message.
    auto tail = std::make_shared<report::Report>();
    report::Band& t = tail->detail;
    t.name = QStringLiteral("companyTail");
    double ty = 1;
    if (in.payments) {
        const PaymentTotals& pt = *in.payments;
        const QStringList caps = {"CASH", "BANK", "OTHER", "CHEQUE", upper ? "NEGATIVE NETT WAGES" : "Negative Nett Wages",
                                  upper ? "ZERO NETT WAGES" : "Zero Nett Wages", "TOTAL PAYMENT"};
        const QString amounts[] = {layoutMoney("#,##0.00", pt.cashAmount), layoutMoney("#,##0.00", pt.bankAmount),
                                   layoutMoney("#,##0.00", pt.otherAmount), layoutMoney("#,##0.00", pt.chequeAmount),
                                   layoutMoney("##0.00", pt.negativeAmount), layoutMoney("##0.00", pt.zeroAmount),
                                   layoutMoney("#,##0.00", pt.totalAmount()) + QLatin1Char(' ')};
        const int counts[] = {pt.cashCount, pt.bankCount, pt.otherCount, pt.chequeCount, pt.negativeCount, pt.zeroCount,
                              pt.totalCount()};
        for (int i = 0; i < caps.size(); ++i) {
            layoutText(t, caps[i], {0, ty, 40, 4});
            layoutText(t, amounts[i], {40, ty, 28, 4}, report::Align::Right, kSmall, QStringLiteral("companyPaymentAmount") + QString::number(i));
            layoutText(t, QString::number(counts[i]), {70, ty, 12, 4}, report::Align::Right, kSmall,
                 QStringLiteral("companyPaymentCount") + QString::number(i));
            ty += 4;
        }
    }
    if (in.showCounters) {
        const QStringList caps = {"Cur Mth Hired  : ", "Cur Mth Terminated : ", "Cur Mth Last Payment : ",
                                  "Cur Mth Hired and Terminated: "};
        const int counts[] = {in.totals.hired, in.totals.terminated, in.totals.lastPayment, in.totals.hiredTerminated};
        for (int i = 0; i < caps.size(); ++i) {
            layoutText(t, caps[i] + QString::number(counts[i]) + QLatin1Char(' '), {i * 60.0, ty + 1, 58, 4}, report::Align::Left,
                 kSmall, QStringLiteral("monthCounter") + QString::number(i));
        }
        ty += 5.5;
    }
    if (in.printFooter && !in.variants.footerMessage.isEmpty()) {
        report::Element& m = t.add(report::ElementKind::Memo, {0, ty, W, 4});
        m.text = in.variants.footerMessage;
        m.stretch = true;
        m.font = kSmall;
        m.name = QStringLiteral("footerMessage");
        ty += 4.5;
    }
    t.height = ty;
    report::SubReport tailSub;
    tailSub.report = tail;
    tailSub.source = [](const report::Row&) -> std::unique_ptr<report::DataSource> {
        auto src = std::make_unique<report::RowListSource>(QStringList{QStringLiteral("X")});
        src->add({db::Value(1)});
        return src;
    };
    return tailSub;
}

report::Band LandscapeCompanySection(const CompanySectionInput& in)
{
    report::Band b;
    b.name = QStringLiteral("companySection");
    const double W = in.width;
    layoutText(b, in.title, {0, 0, W, 5}, report::Align::Left, kBold);
    layoutText(b, QStringLiteral("COMPANY TOTAL "), {0, 6, 60, 5}, report::Align::Left, kBold, QStringLiteral("companyTitle"));
    const QStringList heads = {"Basic", "NPL", "OT", "Shift", "RestDay", "Bonus", "Allowances", "Gross Wages",
                               "Deductions", "Ee'CPF", "Nett Wages", "CPF Wages", "Er'CPF", "FWL", "SDF", "MSO"};
    const PayAmounts& p = in.totals.pay;
    const Money values[] = {p.basic, p.npl, p.ot, p.shift, p.rest, p.bonus, p.allowance, p.gross, p.deduction,
                            p.cpfEe, p.nett, p.cpfWage, p.cpfEr, p.fwl, p.sdf, p.mso};
    const double cw = W / heads.size();
    for (int i = 0; i < heads.size(); ++i) {
        if (in.variants.hideOvertimeShiftRest && (i == 2 || i == 3 || i == 4))
            continue;
        layoutText(b, heads[i], {i * cw, 12, cw, 4}, report::Align::Right, kBold);
        QString v = layoutMoney("0.00", values[i]);
        if (i == 8)
            v += QLatin1Char(' ');
        layoutText(b, v, {i * cw, 16.5, cw, 4}, report::Align::Right, kSmall, QStringLiteral("companyTotal") + QString::number(i));
    }
    double y = 22;
    layoutText(b, QStringLiteral("Total Company head counts ( By Query ) =") + QLatin1Char(' ') + QString::number(in.totals.headCount),
         {0, y, 90, 4}, report::Align::Left, kSmall, QStringLiteral("companyHeadCount"));
    layoutText(b, in.groupCountCaption + QLatin1Char(' ') + QString::number(in.groupCount), {95, y, 80, 4}, report::Align::Left,
         kSmall, QStringLiteral("companyGroupCount"));
    y += 4.5;
    layoutText(b, QStringLiteral("Actual SDF"), {0, y, 30, 4});
    layoutText(b, layoutMoney("0.00", ActualSdf(p.sdf)), {30, y, 25, 4}, report::Align::Right, kSmall, QStringLiteral("actualSdf"));
    layoutText(b, QStringLiteral("Negative Nett Wages"), {60, y, 35, 4});
    layoutText(b, layoutMoney("0.00", in.totals.negativeNett), {95, y, 25, 4}, report::Align::Right, kSmall, QStringLiteral("negativeNett"));
    if (in.variants.variableComponent) {
        layoutText(b, QStringLiteral("Monthly Variable Component"), {125, y, 45, 4});
        layoutText(b, layoutMoney("0.00", p.nvc), {170, y, 25, 4}, report::Align::Right, kSmall, QStringLiteral("companyNvc"));
    }
    y += 4.5;
    if (in.variants.customColumns != RegisterVariants::CustomColumns::None) {
        const bool vdq = in.variants.customColumns == RegisterVariants::CustomColumns::Vdq;
        const QStringList caps = vdq ? QStringList{"VDQ EMPLOYEE", "VDQ EMPLOYER", "TOTAL VDQ"}
                                     : QStringList{"OW CPF EMPLOYER", "AW CPF EMPLOYER", "PROV AWS/TAX", "PROV BONUS"};
        for (int i = 0; i < caps.size(); ++i) {
            layoutText(b, caps[i], {i * 60.0, y, 30, 4});
            layoutText(b, layoutMoney("0.00", in.totals.custom[i]), {i * 60.0 + 30, y, 25, 4}, report::Align::Right, kSmall,
                 QStringLiteral("companyCustom") + QString::number(i));
        }
        y += 4.5;
    }
    b.height = y + 1;
    const QList<ListLine> list = in.companyList;
    b.subReports.append(ListSubReport([list](const report::Row&, const QString&) { return list; }, QString(), in.codes,
                                      QStringLiteral("companyList"), in.storedText));

    b.subReports.append(CompanyTail(in, true));
    return b;
}

StatusMarker EmployeeStatusMarker(const PeriodDates& p, const QDate& hired, const QDate& terminated,
                                  const QDate& lastPayment, const QString& bankId, const QString& bankAcNo)
{
    StatusMarker m;
    if (!p.valid())
        return m;
    if (terminated.isValid() && terminated < p.start && p.within(lastPayment)) {
        m.text = QStringLiteral("** Last payment : ") + DateText(lastPayment) + QStringLiteral(" **");
        m.colour = QStringLiteral("blue");
    } else if (p.within(terminated)) {
        m.text = QStringLiteral("** Terminated : ") + DateText(terminated) + QStringLiteral(" **");
        m.colour = QStringLiteral("red");
    } else if (p.within(hired)) {
        m.text = QStringLiteral("** Newly Hired : ") + DateText(hired) + QStringLiteral(" **");
        m.colour = QStringLiteral("green");
    }
    if (!m.text.isEmpty())
        m.text += PaymentModeText(bankId, bankAcNo);
    return m;
}

QString ActualHeadCountText(Money percentTotal)
{
    return QStringLiteral(" ( Actual ") + layoutMoney("0.00%", percentTotal) + QStringLiteral(" = ")
        + layoutMoney("0.00", percentTotal.div(qint64(100))) + QStringLiteral(" )");
}


// ---- the portrait register ----

namespace {

const QStringList kSummaryFields = {
    "SECTION", "EMP_NO", "EMP_NAME", "NAME_SUFFIX", "BANK_ID", "BANK_AC_NO", "HIRED_DATE", "TERMINATION_DATE",
    "LAST_PAYMENT_DATE", "DEPARTMENT_CODE", "COST_CENTRE_CODE", "CATEGORY_CODE", "SECTION_CODE", "GROUP_CODE", "SUB_CODE",
    "MARKER", "MARKER_COLOUR", "BASIC", "TOTAL_NPL", "OTAMT", "SHIFTAMT", "RESTAMT", "SHIFTAMT1", "BONUS",
    "TOTAL_ALLOWANCE", "GROSS_WAGE", "TOTAL_DEDUCTION", "CPFEMPEE", "NETT_WAGE", "CPFEMPER", "CPFEMPER1", "SDF",
    "CPF_WAGE", "FWL", "ANLV_BAL", "NONCPFWAGE", "CDAC", "SINDA", "MOSQ", "EUCF", "NSP"};

struct Column {
    const char* caption;
    const char* field;
};

const QList<Column> kOneLine = {{"Basic", "BASIC"},           {"NPL", "TOTAL_NPL"},          {"OT", "OTAMT"},
                                {"Shift/Rest", "SHIFTAMT1"},  {"Bonus", "BONUS"},            {"Allowance", "TOTAL_ALLOWANCE"},
                                {"Grosswage", "GROSS_WAGE"},  {"Deductions", "TOTAL_DEDUCTION"}, {"Ee'CPF", "CPFEMPEE"},
                                {"Nett wage", "NETT_WAGE"},   {"Er'CPF\n/FWL", "CPFEMPER1"}, {"SDF ", "SDF"}};
const QList<Column> kTwoLine1 = {{"Basic", "BASIC"},          {"NPL", "TOTAL_NPL"},        {"OT", "OTAMT"},
                                 {"Shift", "SHIFTAMT"},       {"Rest Day", "RESTAMT"},     {"Allowances", "TOTAL_ALLOWANCE"},
                                 {"GrossWage", "GROSS_WAGE"}, {"Deductions", "TOTAL_DEDUCTION"}, {"Ee'CPF", "CPFEMPEE"},
                                 {"Nett Pay", "NETT_WAGE"},   {"Er'CPF", "CPFEMPER"}};
const QList<Column> kTwoLine2 = {{"NonCPF(Allw)", "NONCPFWAGE"}, {"CPFwage", "CPF_WAGE"}, {"CDAC", "CDAC"},
                                 {"SINDA", "SINDA"},             {"MOSQ", "MOSQ"},        {"EUCF", "EUCF"},
                                 {"BONUS", "BONUS"},             {"NSP", "NSP"},          {"FWL", "FWL"},
                                 {"SDF ", "SDF"},                {"MSO", "ANLV_BAL"}};

} // namespace

namespace {

// The summary's pay-item sums that the company totals print and the rows do not hold in the totals.
struct PortraitFundSums {
    Money cdac, sinda, mosq, eucf, nsp, nonCpf;
};

bool notCompanyRow(const report::Row& row) { return row.value(QStringLiteral("SECTION")).asString() != QLatin1String("C"); }

// The bands of the portrait register: its one or two lines of amount columns
// and what each band prints of them.
struct PortraitBands {
    PortraitBands(const RegisterSelection& s, const RegisterVariants& v, bool two, double W)
        : s(s), v(v), two(two), W(W), line1(two ? kTwoLine1 : kOneLine), line2(two ? kTwoLine2 : QList<Column>()),
          cw(W / std::max(line1.size(), qsizetype(11)))
    {
    }

    bool hiddenColumn(const Column& c) const { return two && QLatin1String(c.field) == QLatin1String("ANLV_BAL") && !v.msoColumn; }
    void amounts(report::Band& b, const QList<Column>& cols, double y, report::ElementKind kind, const QString& prefix,
                 int scope) const;
    void pageHeader(report::Band& h, const QString& title, const std::function<QString(const report::Row&)>& pageGroup) const;
    void groupFooter(report::Band& f, bool byDept) const;
    void subGroupFooter(report::Band& f, bool subGroups, const QString& subTotalCaption) const;
    void detail(report::Band& d, double body) const;

    const RegisterSelection& s;
    const RegisterVariants& v;
    const bool two;
    const double W;
    const QList<Column> line1;
    const QList<Column> line2;
    const double cw;
};

void PortraitBands::amounts(report::Band& b, const QList<Column>& cols, double y, report::ElementKind kind,
                            const QString& prefix, int scope) const
{
    for (int i = 0; i < cols.size(); ++i) {
        if (hiddenColumn(cols[i]))
            continue;
        report::Element& e = kind == report::ElementKind::Field
            ? b.field(QString::fromLatin1(cols[i].field), {i * cw, y, cw, 4}, report::Align::Right, QStringLiteral("0.00;-0.00"))
            : b.add(kind, {i * cw, y, cw, 4});
        e.field = QString::fromLatin1(cols[i].field);
        e.format = QString::fromLatin1(cols[i].field) == QLatin1String("ANLV_BAL") ? QStringLiteral("0.00") : QStringLiteral("0.00;-0.00");
        e.align = report::Align::Right;
        e.font = kSmall;
        e.scope = scope;
        e.name = prefix + QString::fromLatin1(cols[i].field);
    }
}

void PortraitBands::pageHeader(report::Band& h, const QString& title,
                               const std::function<QString(const report::Row&)>& pageGroup) const
{
    h.height = two ? 36 : 32;
    layoutText(h, s.companyName, {0, 0, 130, 6}, report::Align::Left, kTitle, QStringLiteral("company"));
    layoutText(h, title, {0, 6, 140, 5}, report::Align::Left, kBold, QStringLiteral("title"));
    layoutText(h, s.cycleCaption, {0, 11, 130, 4}, report::Align::Left, kSmall, QStringLiteral("cycle"));
    layoutText(h, QStringLiteral("QUERY :") + s.subtitle, {0, 15, 130, 4}, report::Align::Left, kSmall, QStringLiteral("query"));
    layoutComputed(h, pageGroup, {0, 19.5, 130, 4}, report::Align::Left, QStringLiteral("pageGroup"));
    report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 55, 0, 55, 4});
    pg.text = QStringLiteral("Page : %1 of %2");
    pg.font = kSmall;
    pg.name = QStringLiteral("page");
    report::Element& d = h.add(report::ElementKind::PrintDate, {W - 55, 4, 30, 4});
    d.font = kSmall;
    d.getText = [](const report::Row&, const QString& t) { return QStringLiteral("Date : ") + t; };
    report::Element& tm = h.add(report::ElementKind::PrintTime, {W - 24, 4, 24, 4});
    tm.font = kSmall;
    tm.format = QStringLiteral("hh:nn:ss");
    layoutText(h, QStringLiteral("Userid : ") + s.userId, {W - 55, 8, 55, 4}, report::Align::Left, kSmall, QStringLiteral("user"));
    const double y = 24;
    for (int i = 0; i < line1.size(); ++i) {
        report::Element& e = layoutText(h, QString::fromLatin1(line1[i].caption), {i * cw, y, cw, 7}, report::Align::Right, kBold);
        e.kind = report::ElementKind::Memo;
    }
    for (int i = 0; i < line2.size(); ++i)
        if (!hiddenColumn(line2[i]))
            layoutText(h, QString::fromLatin1(line2[i].caption), {i * cw, y + 4.5, cw, 4}, report::Align::Right, kBold);
    h.add(report::ElementKind::Line, {0, h.height - 0.5, W, 0});
}

// The group's sums, rules and head count; its lists hang beneath.
void PortraitBands::groupFooter(report::Band& f, bool byDept) const
{
    f.name = QStringLiteral("groupFooter");
    f.printIf = notCompanyRow;
    const bool captionAndRules = s.printBy != 1;
    double y = 0.5;
    if (captionAndRules) {
        layoutText(f, byDept ? QStringLiteral("Department Total ") : QStringLiteral("Cost Centre Total"), {0, y, 60, 4},
                   report::Align::Left, kBold, QStringLiteral("groupTotalCaption"));
        y += 4;
        f.add(report::ElementKind::Line, {0, y, W, 0});
        y += 0.5;
    }
    amounts(f, line1, y, report::ElementKind::Sum, QStringLiteral("groupSum"), report::Element::kOwnGroup);
    y += 4;
    if (two) {
        amounts(f, line2, y, report::ElementKind::Sum, QStringLiteral("groupSum"), report::Element::kOwnGroup);
        y += 4;
    }
    if (captionAndRules) {
        f.add(report::ElementKind::Line, {0, y + 0.2, W, 0});
        y += 0.5;
    }
    layoutText(f, byDept ? QStringLiteral("Departmental head counts ( By Query ) =") : QStringLiteral("Cost Center head counts ( By Query ) ="),
               {0, y, 60, 4});
    report::Element& n = f.add(report::ElementKind::Count, {60, y, 15, 4});
    n.font = kSmall;
    n.name = QStringLiteral("groupHeadCount");
    if (!two) {
        layoutText(f, QStringLiteral("CPF Wages"), {90, y, 25, 4});
        report::Element& c = f.add(report::ElementKind::Sum, {115, y, 25, 4});
        c.field = QStringLiteral("CPF_WAGE");
        c.format = QStringLiteral("0.00;-0.00");
        c.align = report::Align::Right;
        c.font = kSmall;
        c.name = QStringLiteral("groupCpfWages");
    }
    f.height = y + 5;
}

void PortraitBands::subGroupFooter(report::Band& f, bool subGroups, const QString& subTotalCaption) const
{
    f.name = QStringLiteral("subGroupFooter");
    f.printIf = notCompanyRow;
    f.visible = subGroups;
    const bool rules = s.printBy == 0 || s.printBy == 1 || s.printBy == 3;
    const bool caption = s.printBy != 2;
    double y = 0.3;
    if (rules) {
        f.add(report::ElementKind::Line, {0, y, W, 0});
        y += 0.5;
    }
    if (caption)
        layoutText(f, subTotalCaption, {0, y, 35, 4}, report::Align::Left, kBold, QStringLiteral("subTotalCaption"));
    report::Element& n = f.add(report::ElementKind::Count, {35, y, 10, 4});
    n.font = kSmall;
    n.name = QStringLiteral("subGroupCount");
    y += 4;
    amounts(f, line1, y, report::ElementKind::Sum, QStringLiteral("subSum"), report::Element::kOwnGroup);
    y += 4;
    if (two) {
        amounts(f, line2, y, report::ElementKind::Sum, QStringLiteral("subSum"), report::Element::kOwnGroup);
        y += 4;
    }
    if (rules) {
        f.add(report::ElementKind::Line, {0, y + 0.2, W, 0});
        y += 0.5;
    }
    f.height = y + 0.5;
}

// "Employee :", number, name, marker; then the amounts.
void PortraitBands::detail(report::Band& d, double body) const
{
    d.name = QStringLiteral("employee");
    d.visible = s.printBy == 0 || s.printBy == 3;
    d.printIf = notCompanyRow;
    const bool moxu = v.employeeMiscInName;
    layoutText(d, QStringLiteral("Employee :"), {0, 0.3, 16, 4}, report::Align::Left, kBold);
    layoutComputed(d, [](const report::Row& row) {
        return QStringLiteral(" ( ") + row.value(QStringLiteral("EMP_NO")).asString() + QStringLiteral(" )");
    }, {16, 0.3, 24, 4}, report::Align::Left, QStringLiteral("empNo"));
    report::Element& name = layoutComputed(d, [moxu](const report::Row& row) {
        return row.value(QStringLiteral("EMP_NAME")).asString() + (moxu ? row.value(QStringLiteral("NAME_SUFFIX")).asString() : QString());
    }, {40, 0.3, 70, 4}, report::Align::Left, QStringLiteral("empName"));
    if (moxu)
        name.font.points = 7;
    report::Element& marker = d.field(QStringLiteral("MARKER"), {110, 0.3, W - 110, 4});
    marker.font = kBold;
    marker.name = QStringLiteral("marker");
    marker.colourOf = [](const report::Row& row) { return row.value(QStringLiteral("MARKER_COLOUR")).asString(); };
    amounts(d, line1, 4.6, report::ElementKind::Field, QStringLiteral("line"), report::Element::kOwnGroup);
    if (two)
        amounts(d, line2, 8.8, report::ElementKind::Field, QStringLiteral("line2"), report::Element::kOwnGroup);
    // Twenty-five employees to a page (fifteen in the two-line layout).
    d.height = std::max(two ? 13.0 : 9.0, body / (two ? 15 : 25) - 0.01);
}

// One row an employee, with the status marker outside the year-to-date keys.
PortraitFundSums addPortraitRows(const PortraitRegister& reg, db::Database& db, const RegisterSelection& s,
                                 report::PreparedReport& prepared)
{
    const bool markers = !s.ytdKey();
    const PayGroupDates periods(db, s.loginPeriod);
    PortraitFundSums sums;
    for (const SummaryRow& r : reg.rows()) {
        const PayAmounts& p = r.pay;
        const StatusMarker m = markers ? EmployeeStatusMarker(periods.of(r.payGroup), r.hired, r.terminated, r.lastPayment,
                                                              r.bankId, r.bankAcNo)
                                       : StatusMarker();
        prepared.add({db::Value(QStringLiteral("L")), r.empNo, r.empName, r.nameSuffix, r.bankId, r.bankAcNo, r.hired,
                      r.terminated, r.lastPayment, r.dept, r.cst, r.cat, r.section, reg.groupCode(r), reg.subGroupCode(r), m.text,
                      m.colour, p.basic, p.npl, p.ot, p.shift, p.rest, p.shift + p.rest, p.bonus, p.allowance, p.gross,
                      p.deduction, p.cpfEe, p.nett, p.cpfEr, p.cpfEr + p.fwl, p.sdf, p.cpfWage, p.fwl, p.mso, r.nonCpfWage,
                      r.cdac, r.sinda, r.mosq, r.eucf, r.nsp});
        sums.cdac += r.cdac;
        sums.sinda += r.sinda;
        sums.mosq += r.mosq;
        sums.eucf += r.eucf;
        sums.nsp += r.nsp;
        sums.nonCpf += r.nonCpfWage;
    }
    return sums;
}

// The company totals: the figures six to a line, the head counts, the
// company's list and its tail.
report::Band portraitCompanySection(const CompanySectionInput& in, const PortraitFundSums& sums, bool two, bool newPage)
{
    const PayAmounts& p = in.totals.pay;
    QList<std::pair<QString, Money>> figures;
    if (!two)
        figures = {{"Basic", p.basic},         {"NPL", p.npl},           {"OT", p.ot},
                   {"Shift/Rest", p.shift + p.rest}, {"Bonus", p.bonus}, {"Allowances", p.allowance},
                   {"GrossWage", p.gross},     {"Deductions", p.deduction}, {"Ee'CPF", p.cpfEe},
                   {"Nett wage", p.nett},      {"Er'CPF /FWL", p.cpfEr + p.fwl}, {"SDF", p.sdf},
                   {"Actual SDF", ActualSdf(p.sdf)}, {"CPF Wages", p.cpfWage}};
    else {
        figures = {{"Basic", p.basic},     {"NPL", p.npl},           {"OT", p.ot},          {"Shift", p.shift},
                   {"Rest Day", p.rest},   {"Allowance", p.allowance}, {"GrossWage", p.gross}, {"Deductions", p.deduction},
                   {"Ee'CPF", p.cpfEe},    {"Nett Pay", p.nett},     {"Er'CPF", p.cpfEr},
                   {"NonCPF(Allw)", sums.nonCpf}, {"CPFwage", p.cpfWage}, {"CDAC", sums.cdac},        {"SINDA", sums.sinda},
                   {"MOSQ", sums.mosq},         {"EUCF", sums.eucf},           {"BONUS", p.bonus},    {"NSP", sums.nsp},
                   {"FWL", p.fwl},         {"SDF ", p.sdf}};
        if (in.variants.msoColumn)
            figures.append({QStringLiteral("MSO"), p.mso});
        figures.append({QStringLiteral("Actual SDF"), ActualSdf(p.sdf)});
    }
    report::Band company;
    company.name = QStringLiteral("companySection");
    double y = 0;
    if (newPage) {
        layoutText(company, in.title, {0, y, in.width, 5}, report::Align::Left, kBold);
        y += 5.5;
    }
    layoutText(company, QStringLiteral("COMPANY TOTAL "), {0, y, 60, 5}, report::Align::Left, kBold, QStringLiteral("companyTitle"));
    y += 6;
    const int perLine = 6;
    const double fw = in.width / perLine;
    for (int i = 0; i < figures.size(); ++i) {
        const double x = (i % perLine) * fw;
        const double fy = y + (i / perLine) * 4.5;
        layoutText(company, figures[i].first, {x, fy, fw * 0.5, 4});
        layoutText(company, layoutMoney("0.00", figures[i].second), {x + fw * 0.5, fy, fw * 0.45, 4}, report::Align::Right,
                   kSmall, QStringLiteral("companyFigure") + QString::number(i));
    }
    y += ((figures.size() + perLine - 1) / perLine) * 4.5 + 1;
    layoutText(company, QStringLiteral("Total Company head counts ( By Query ) =") + QLatin1Char(' ') + QString::number(in.totals.headCount),
               {0, y, 95, 4}, report::Align::Left, kSmall, QStringLiteral("companyHeadCount"));
    layoutText(company, in.groupCountCaption + QString::number(in.groupCount), {100, y, 95, 4}, report::Align::Left, kSmall,
               QStringLiteral("companyGroupCount"));
    company.height = y + 5;
    company.subReports.append(ListSubReport([list = in.companyList](const report::Row&, const QString&) { return list; },
                                            QString(), in.codes, QStringLiteral("companyList"), false));
    company.subReports.append(CompanyTail(in, false));
    return company;
}

} // namespace

report::PreparedReport PortraitRegister::prepare(const PaymentTotals* payments) const
{
    const bool two = twoLines();
    report::PreparedReport prepared;
    prepared.fields = kSummaryFields;
    const PortraitFundSums sums = addPortraitRows(*this, db_, s_, prepared);
    if (s_.newPageCompanyTotal) {
        QList<db::Value> sentinel{db::Value(QStringLiteral("C"))};
        for (int i = 1; i < kSummaryFields.size(); ++i)
            sentinel.append(db::Value());
        prepared.add(std::move(sentinel));
    }

    report::Report& r = prepared.report;
    r.name = QStringLiteral("Internal Report");
    r.caption = QStringLiteral("Internal Report");
    r.previewZoom = 0.85;
    r.page.paper = report::Paper::A4;
    r.page.orientation = report::Orientation::Portrait;
    r.page.marginTop = 7.62;
    r.page.marginLeft = two ? 7.62 : 5.08;
    r.page.marginRight = 2.54;
    r.page.marginBottom = two ? 22.86 : 8.89;
    r.formatter = [](const db::Value& v, const QString& fmt) { return RegisterText(v, fmt); };
    const double W = 210 - r.page.marginLeft - r.page.marginRight;
    const bool byDept = s_.byDepartment;
    auto codes = std::make_shared<CodeDescriptions>(db_);
    auto allowances = std::make_shared<AllowanceCodes>(db_, s_.loginPeriod.left(4));

    // A cost-centre breakdown printed by department and cost centre holds
    // the department as its outer code and the cost centre beneath.
    const bool breakdownByDept = s_.breakdownKey() && !byDept && s_.byDeptCostCentre;
    const bool groupIsDept = byDept || breakdownByDept;
    const QString groupCaption = groupIsDept ? QStringLiteral("Department") : QStringLiteral("Cost Centre");
    auto groupDesc = [codes, groupIsDept](const report::Row& row) {
        const QString* d = codes->find(groupIsDept ? QStringLiteral("DEP") : QStringLiteral("CST"), row.value(QStringLiteral("GROUP_CODE")).asString());
        return d ? QStringLiteral(" ( ") + *d + QStringLiteral(" )") : QStringLiteral("NONE");
    };
    QString subCaption = QStringLiteral("Category"), subTotalCaption = QStringLiteral("Category Subtotal : "),
            subCategory = QStringLiteral("CAT");
    if (s_.printBy >= 3) {
        subCaption = QStringLiteral("Section");
        subTotalCaption = QStringLiteral("Section Subtotal");
        subCategory = QStringLiteral("SEC");
    } else if ((byDept && s_.byDeptCostCentre && !s_.breakdownKey()) || breakdownByDept) {
        subCaption = QStringLiteral("Cost Centre");
        subTotalCaption = QStringLiteral("CostCtr Subtotal");
        subCategory = QStringLiteral("CST");
    }
    auto subDesc = [codes, subCategory](const report::Row& row) {
        const QString* d = codes->find(subCategory, row.value(QStringLiteral("SUB_CODE")).asString());
        if (d)
            return QStringLiteral("(") + *d + QStringLiteral(" )");
        return subCategory == QLatin1String("CAT") ? QStringLiteral("NONE") : QString();
    };

    const PortraitBands bands(s_, v_, two, W);

    bands.pageHeader(r.pageHeader, title(), [groupCaption, groupDesc](const report::Row& row) {
        if (row.isEmpty() || row.value(QStringLiteral("SECTION")).asString() == QLatin1String("C"))
            return QString();
        return groupCaption + QStringLiteral(" : ") + row.value(QStringLiteral("GROUP_CODE")).asString() + groupDesc(row);
    });

    report::Group section;
    section.field = QStringLiteral("SECTION");
    section.newPage = true;
    section.keepTogether = false;
    section.header.visible = false;

    report::Group group;
    group.field = QStringLiteral("GROUP_CODE");
    group.newPage = s_.newPagePerGroup;
    group.header.height = 5;
    group.header.printIf = notCompanyRow;
    layoutComputed(group.header, [groupCaption, groupDesc](const report::Row& row) {
        return groupCaption + QStringLiteral(" : ") + row.value(QStringLiteral("GROUP_CODE")).asString() + groupDesc(row);
    }, {0, 0.5, 150, 4}, report::Align::Left, QStringLiteral("groupHeader"));
    bands.groupFooter(group.footer, byDept);
    if (s_.allowanceList) {
        auto lists = std::make_shared<QHash<QString, QList<ListLine>>>();
        for (auto it = groupLists_.cbegin(); it != groupLists_.cend(); ++it)
            lists->insert(it.key(), it.value().lines());
        group.footer.subReports.append(ListSubReport([lists](const report::Row& row, const QString& key) {
            return lists->value(row.value(key).asString());
        }, QStringLiteral("GROUP_CODE"), allowances, QStringLiteral("groupList"), false));
    }
    if (s_.bankPerGroup && s_.monthKey()) {
        const QString user = s_.userId;
        db::Database* dbp = &db_;
        auto pays = std::make_shared<QHash<QString, GroupPayment>>();
        for (const QString& g : groupLists_.keys())
            pays->insert(g, ReadGroupPayment(*dbp, user, g));
        group.footer.subReports.append(GroupPaymentSubReport([pays](const report::Row& row, const QString& key) {
            return pays->value(row.value(key).asString());
        }, QStringLiteral("GROUP_CODE"), false));
    }

    report::Group sub;
    sub.field = QStringLiteral("SUB_CODE");
    sub.header.height = 5;
    sub.header.printIf = notCompanyRow;
    // The two-line summary prints no sub-groups; the category exclusion none.
    const bool subGroups = !s_.excludeCategory && !(two && s_.printBy == 1);
    sub.header.visible = subGroups;
    layoutComputed(sub.header, [subCaption, subDesc](const report::Row& row) {
        return subCaption + QStringLiteral(" : ") + row.value(QStringLiteral("SUB_CODE")).asString() + QLatin1Char(' ') + subDesc(row);
    }, {4, 0.5, 150, 4}, report::Align::Left, QStringLiteral("subGroupHeader"));
    bands.subGroupFooter(sub.footer, subGroups, subTotalCaption);
    if (s_.sectionList) {
        auto lists = std::make_shared<QList<std::pair<SubGroupKey, TwoColumnList>>>(subLists_);
        sub.footer.subReports.append(ListSubReport([lists](const report::Row& row, const QString&) {
            const SubGroupKey key{row.value(QStringLiteral("GROUP_CODE")).asString(), row.value(QStringLiteral("SUB_CODE")).asString()};
            for (const auto& [k, l] : *lists)
                if (k == key)
                    return l.lines();
            return QList<ListLine>();
        }, QString(), allowances, QStringLiteral("subGroupList"), false));
    }

    const double body = 297 - r.page.marginTop - r.page.marginBottom - r.pageHeader.height;
    bands.detail(r.detail, body);

    // The company totals.
    CompanySectionInput in;
    in.width = W;
    in.title = title();
    in.totals = company_;
    in.groupCount = groupCount_;
    in.groupCountCaption = byDept ? QStringLiteral("Departmental counts ( By Query ) = ") : QStringLiteral("Cost Centre counts ( By Query ) = ");
    in.payments = s_.monthKey() ? payments : nullptr;
    in.showCounters = s_.monthKey();
    in.variants = v_;
    in.printFooter = s_.printFooter;
    in.companyList = companyList_.lines();
    in.codes = allowances;
    in.storedText = false;
    const report::Band company = portraitCompanySection(in, sums, two, s_.newPageCompanyTotal);
    if (s_.newPageCompanyTotal) {
        section.footer = company;
        section.footer.printIf = [](const report::Row& row) { return row.value(QStringLiteral("SECTION")).asString() == QLatin1String("C"); };
        r.groups = {section, group, sub};
    } else {
        r.summary = company;
        r.groups = {group, sub};
    }
    return prepared;
}

} // namespace velto::reports
