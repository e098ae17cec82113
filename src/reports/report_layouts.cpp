#include "reports/report_layouts.h"

#include "common/values/format.h"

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

    // Payment summary, month counters and the footer message.
    auto tail = std::make_shared<report::Report>();
    report::Band& t = tail->detail;
    t.name = QStringLiteral("companyTail");
    double ty = 1;
    if (in.payments) {
        const PaymentTotals& pt = *in.payments;
        const QStringList caps = {"CASH", "BANK", "OTHER", "CHEQUE", "NEGATIVE NETT WAGES", "ZERO NETT WAGES", "TOTAL PAYMENT"};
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
    b.subReports.append(tailSub);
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

} // namespace velto::reports
