#include "reports/summary/landscape_summary.h"

#include "common/values/format.h"
#include "reports/bank/bank_split.h"
#include "reports/register_selection.h"
#include "statutory/cpf_limits.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

#include <memory>

namespace velto::reports {

namespace {

const QStringList kOrgColumns = {"DEPARTMENT", "COST_CENTRE", "COMPANY", "SECTION", "DIVISION", "CATEGORY", "OCCUPATION", "JOB_GRADE"};
const QStringList kStatutoryFunds = {"CDAC", "MOSQ", "SINDA", "EUCF"};
const report::Font kSmall{QStringLiteral("Arial"), 6.5};
const report::Font kSmallBold{QStringLiteral("Arial"), 6.5, true};

// The code-table category of each organisation column.
QString codeCategory(const QString& column)
{
    static const QHash<QString, QString> cats = {{"OCCUPATION", "OCU"}, {"JOB_GRADE", "JOB"},  {"DEPARTMENT", "DEP"},
                                                 {"COST_CENTRE", "CST"}, {"CATEGORY", "CAT"},  {"SECTION", "SEC"},
                                                 {"DIVISION", "DIV"},    {"COMPANY", "COM"}};
    return cats.value(column);
}

struct Column {
    const char* field;
    const char* head1;
    const char* head2;
    bool whole;   // CPF amounts in whole dollars
};
const Column kColumns[] = {
    {"BASIC", "Basic", "Pay", false},          {"TOTAL_NPL", "NPL /", "Absent", false},
    {"OTAMT", "OT", "", false},                {"RESTAMT", "Rest/PH", "Day", false},
    {"BONUS", "Bonus", "", false},             {"ALLOWANCE_CPF", "Allowance", "(CPF)", false},
    {"DEDUCTION_CPF", "Deduction", "(CPF)", false}, {"CALC_GROSS_WAGE", "Gross", "Pay", false},
    {"ALLOWANCE_NCPF", "Allowance", "(NCPF)", false}, {"DEDUCTION_NCPF", "Deduction", "(NCPF)", false},
    {"STAT_DED", "Stat.", "Ded.", false},      {"CPFEMPEE", "Ee CPF", "", true},
    {"NETT_WAGE", "Nett", "Pay", false},       {"CPFEMPER", "Er CPF", "", true},
    {"TOTAL_CPF", "Total", "CPF", true},       {"CPF_WAGE", "CPF Wage", "(OW + AW)", false},
    {"FWL", "FWL", "", false},                 {"SDF", "SDF ", "", false},
};

QString summaryText(const db::Value& v, const QString& format)
{
    if (v.kind() == db::Value::Kind::Null)
        return QString();
    if (v.kind() == db::Value::Kind::Money || v.kind() == db::Value::Kind::Double || v.kind() == db::Value::Kind::Int)
        return common::formatMoney(format.isEmpty() ? QStringLiteral("#,##0.00;-#,##0.00") : format, v.asMoney());
    return v.asString();
}

} // namespace

RunCodes LandscapeSummaryRunCodes(const CycleChoice& cycle)
{
    return RunCodesFor(RunCodeRule::LandscapeSummary, cycle);
}

QString LandscapeMonthCaption(const CycleChoice& c)
{
    static const char* const names[] = {"Mid Month", "End Month", "Special Month", "Bonus Month", "Full Month", "Mid/End Month"};
    const QString name = c.index >= 0 && c.index <= 5 ? QString::fromLatin1(names[c.index]) : c.itemText;
    if (c.index == 4)
        return name;
    if (c.special && c.bonus)
        return name + QStringLiteral("(include Special & bonus Run)");
    if (c.special)
        return name + QStringLiteral("(include Special Run)");
    if (c.bonus)
        return name + QStringLiteral("(include Bonus Run)");
    return name;
}

void ComputeSummaryColumns(LandscapeSummaryRow& r, const QList<SummaryItem>& items, const AllowanceCodes& codes,
                           bool includeNonPayroll, bool calculatedGross, const QString& period)
{
    r.bonus = r.allowanceCpf = r.deductionCpf = r.allowanceNcpf = r.deductionNcpf = r.statDed = Money();
    for (const SummaryItem& i : items) {
        if (kStatutoryFunds.contains(i.code))
            r.statDed += i.amount;
        if (i.code.startsWith(QLatin1String("BONU"))) {
            r.bonus += i.amount;
            continue;
        }
        const AllowanceCode* c = codes.find(i.code);
        if (!c || (c->absence && !includeNonPayroll))
            continue;
        const bool fund = c->isFund != QLatin1String("N");
        if (i.amount > Money())
            (fund ? r.allowanceCpf : r.allowanceNcpf) += i.amount;
        else if (i.amount < Money()) {
            if (fund)
                r.deductionCpf += i.amount;
            else if (!kStatutoryFunds.contains(i.code))
                r.deductionNcpf += i.amount;
        }
    }
    r.totalCpf = r.pay.cpfEe.abs() + r.pay.cpfEr;
    r.cpfWage = r.actualAwPaid + statutory::CapOrdinaryWage(period, r.cpfOwWage);
    r.calcGross = calculatedGross ? r.pay.basic + r.pay.npl + r.pay.ot + r.pay.rest + r.bonus + r.allowanceCpf + r.deductionCpf
                                  : r.pay.gross;
}

LandscapeSummary::LandscapeSummary(db::Database& db, const ReportSession& session, LandscapeSummaryOptions options,
                                   ui::Progress& progress)
    : db_(db), session_(session), o_(std::move(options)), progress_(progress)
{
}

void LandscapeSummary::build()
{
    rows_.clear();
    const RunCodes runs = LandscapeSummaryRunCodes(o_.cycle);
    auto runCondition = [&](common::SqlFilter& f, const QString& alias) {
        if (TakesEveryRun(runs))
            return;
        f.appendText(QStringLiteral(" AND ( "));
        for (int i = 0; i < 4; ++i)
            f.appendText((i ? QStringLiteral(" OR ") : QString()) + alias + QStringLiteral(".CYCLE = ") + f.addParam(runs[i]));
        f.appendText(QStringLiteral(" )"));
    };
    const common::SqlFilter employees = ListingEmployeeConditions(session_);

    // The items of the period, per employee and code.
    QHash<QString, QList<SummaryItem>> items;
    {
        common::SqlFilter f = common::SqlFilter::constant(
            QStringLiteral("SELECT D.EMPCODE, D.ALLW_DED_CODE, SUM(D.AMOUNT) AS AMOUNT FROM P_DTRXAW D "
                           "JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = D.EMPCODE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                           "WHERE D.PERIOD = "));
        f.appendText(f.addParam(o_.period) + QStringLiteral(" AND EMPSERV.USERID = ") + f.addParam(session_.user.userId));
        runCondition(f, QStringLiteral("D"));
        f.append(employees);
        f.appendText(QStringLiteral(" GROUP BY D.EMPCODE, D.ALLW_DED_CODE ORDER BY D.EMPCODE, D.ALLW_DED_CODE"));
        db::Query q(db_);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next())
            items[q.text(QStringLiteral("EMPCODE"))].append({q.text(QStringLiteral("ALLW_DED_CODE")), q.money(QStringLiteral("AMOUNT"))});
    }

    progress_.setText(QStringLiteral("Opening QueryYTDLandscape Query...."));
    // A service table without one of the organisation columns (a company
    // that never had divisions) gives that level an empty code.
    QStringList org, orgGroup;
    for (const QString& c : kOrgColumns) {
        if (db_.columnExists(QStringLiteral("EMPSERV"), c)) {
            org << QStringLiteral("EMPSERV.%1").arg(c);
            orgGroup << QStringLiteral("EMPSERV.%1").arg(c);
        } else {
            org << QStringLiteral("'' AS %1").arg(c);
        }
    }
    QStringList sums;
    for (const char* c : {"BASIC", "OTAMT", "GROSS_WAGE", "CPFEMPEE", "NETT_WAGE", "CPFEMPER", "TOTAL_CPF", "FWL", "SDF",
                          "TOTAL_NPL", "RESTAMT"})
        sums << QStringLiteral("SUM(H.%1) AS %1").arg(QLatin1String(c));
    sums << QStringLiteral("SUM(H.ANLV_BAL) AS MSO") << QStringLiteral("SUM(COALESCE(Y.CPFOWWAGE, 0)) AS CPFOWWAGE")
         << QStringLiteral("SUM(COALESCE(Y.ACTUAL_AW_PAID, 0)) AS ACTUAL_AW_PAID");
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, ") + org.join(QStringLiteral(", ")) + QStringLiteral(", ")
        + sums.join(QStringLiteral(", "))
        + QStringLiteral(" FROM EMPLOYEE JOIN P_HTRX H ON H.EMPCODE = EMPLOYEE.EMP_NO "
                         "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                         "LEFT JOIN YTDEMPL Y ON Y.EMPCODE = H.EMPCODE AND Y.PERIOD = H.PERIOD AND Y.CYCLE = H.CYCLE "
                         "WHERE H.PERIOD = "));
    f.appendText(f.addParam(o_.period) + QStringLiteral(" AND EMPSERV.USERID = ") + f.addParam(session_.user.userId));
    if (o_.excludeZero)
        f.appendText(QStringLiteral(" AND (H.GROSS_WAGE <> 0 OR H.NETT_WAGE <> 0 OR H.TOTAL_ALLOWANCE <> 0 OR H.TOTAL_DEDUCTION <> 0)"));
    runCondition(f, QStringLiteral("H"));
    f.append(employees);
    QStringList order;
    for (const QString& g : {o_.group1, o_.group2})
        if (g != QLatin1String("NA") && kOrgColumns.contains(g) && orgGroup.contains(QStringLiteral("EMPSERV.") + g))
            order << QStringLiteral("EMPSERV.") + g;
    order << (o_.order == QLatin1String("EMP_NO") ? QStringLiteral("EMPLOYEE.EMP_NO") : QStringLiteral("EMPLOYEE.EMP_NAME"));
    order << QStringLiteral("EMPLOYEE.EMP_NO");
    f.appendText(QStringLiteral(" GROUP BY ") + orgGroup.join(QStringLiteral(", ")) + QStringLiteral(", EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME ORDER BY ")
                 + order.join(QStringLiteral(", ")));
    db::Query q(db_);
    f.applyTo(q);
    const AllowanceCodes codes(db_, o_.period.left(4));
    for (q.open(); !q.eof(); q.next()) {
        LandscapeSummaryRow r;
        r.empNo = q.text(QStringLiteral("EMP_NO"));
        r.empName = q.text(QStringLiteral("EMP_NAME"));
        for (const QString& c : kOrgColumns)
            r.codes.insert(c, q.text(c));
        PayAmounts& p = r.pay;
        p.basic = q.money(QStringLiteral("BASIC"));
        p.ot = q.money(QStringLiteral("OTAMT"));
        p.gross = q.money(QStringLiteral("GROSS_WAGE"));
        p.cpfEe = q.money(QStringLiteral("CPFEMPEE"));
        p.nett = q.money(QStringLiteral("NETT_WAGE"));
        p.cpfEr = q.money(QStringLiteral("CPFEMPER"));
        p.fwl = q.money(QStringLiteral("FWL"));
        p.sdf = q.money(QStringLiteral("SDF"));
        p.npl = q.money(QStringLiteral("TOTAL_NPL"));
        p.rest = q.money(QStringLiteral("RESTAMT"));
        p.mso = q.money(QStringLiteral("MSO"));
        r.cpfOwWage = q.money(QStringLiteral("CPFOWWAGE"));
        r.actualAwPaid = q.money(QStringLiteral("ACTUAL_AW_PAID"));
        ComputeSummaryColumns(r, items.value(r.empNo), codes, o_.includeNonPayroll, o_.calculatedGross, o_.period);
        rows_.append(r);
    }
}

report::PreparedReport LandscapeSummary::prepare(bool detail) const
{
    report::PreparedReport prepared;
    QStringList fields = {QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME")};
    for (const QString& c : kOrgColumns)
        fields << c + QStringLiteral("_CODE");
    for (const Column& c : kColumns)
        fields << QString::fromLatin1(c.field);
    prepared.fields = fields;
    for (const LandscapeSummaryRow& r : rows_) {
        QList<db::Value> v = {db::Value(r.empNo), db::Value(r.empName)};
        for (const QString& c : kOrgColumns)
            v << db::Value(r.codes.value(c));
        const PayAmounts& p = r.pay;
        for (Money m : {p.basic, p.npl, p.ot, p.rest, r.bonus, r.allowanceCpf, r.deductionCpf, r.calcGross, r.allowanceNcpf,
                        r.deductionNcpf, r.statDed, p.cpfEe, p.nett, p.cpfEr, r.totalCpf, r.cpfWage, p.fwl, p.sdf})
            v << db::Value(m);
        prepared.add(std::move(v));
    }

    report::Report& rep = prepared.report;
    rep.name = QStringLiteral("PAYROLL SUMMARY REPORT - LANDSCAPE");
    rep.caption = detail ? QStringLiteral("Internal Report") : QStringLiteral("Report");
    rep.page.orientation = report::Orientation::Landscape;
    rep.page.marginLeft = rep.page.marginRight = 8;
    rep.formatter = summaryText;
    const double W = 297 - 16;
    const double amountsX = detail ? 20 : 48;
    const double cw = (W - amountsX) / 18;
    auto text = [](report::Band& b, const QString& t, QRectF r, report::Align a, const report::Font& f,
                   const QString& name = QString()) -> report::Element& {
        report::Element& e = b.text(t, r, a);
        e.font = f;
        e.name = name;
        return e;
    };

    report::Band& h = rep.pageHeader;
    h.height = 30;
    const QString company = session_.companyHeading.isEmpty() ? session_.period.companyName : session_.companyHeading;
    text(h, company, {0, 0, 180, 6}, report::Align::Left, {QStringLiteral("Arial"), 11, true}, QStringLiteral("company"));
    text(h, QStringLiteral("PAYROLL SUMMARY REPORT FOR ") + o_.period, {0, 6, 180, 5}, report::Align::Left,
         {QStringLiteral("Arial"), 9, true}, QStringLiteral("title"));
    text(h, QStringLiteral("Month:") + LandscapeMonthCaption(o_.cycle), {0, 11, 180, 4}, report::Align::Left, kSmall,
         QStringLiteral("month"));
    text(h, QStringLiteral("Query:") + session_.filters.queryCode, {0, 15, 180, 4}, report::Align::Left, kSmall,
         QStringLiteral("query"));
    report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 60, 0, 60, 4});
    pg.text = QStringLiteral("Page %1 of %2");
    pg.font = kSmall;
    pg.align = report::Align::Right;
    report::Element& d = h.add(report::ElementKind::PrintDate, {W - 60, 4, 32, 4});
    d.font = kSmall;
    d.getText = [](const report::Row&, const QString& t) { return QStringLiteral("Date : ") + t; };
    report::Element& tm = h.add(report::ElementKind::PrintTime, {W - 28, 4, 28, 4});
    tm.font = kSmall;
    tm.format = QStringLiteral("hh:nn:ss");
    text(h, QStringLiteral("Userid : ") + session_.user.userId, {W - 60, 8, 60, 4}, report::Align::Right, kSmall,
         QStringLiteral("user"));
    if (!detail) {
        text(h, QStringLiteral("Employee#"), {0, 21, 14, 4}, report::Align::Left, kSmallBold);
        text(h, QStringLiteral("Name"), {14, 21, 34, 4}, report::Align::Left, kSmallBold);
    }
    for (int i = 0; i < 18; ++i) {
        text(h, QString::fromLatin1(kColumns[i].head1), {amountsX + i * cw, 20, cw, 3.5}, report::Align::Right, kSmallBold);
        text(h, QString::fromLatin1(kColumns[i].head2), {amountsX + i * cw, 23.5, cw, 3.5}, report::Align::Right, kSmallBold);
    }
    h.add(report::ElementKind::Line, {0, 28, W, 0});

    auto amounts = [&](report::Band& b, double y, bool sums, int scope, const QString& prefix, bool groupFormat) {
        for (int i = 0; i < 18; ++i) {
            const Column& c = kColumns[i];
            report::Element& e = b.add(sums ? report::ElementKind::Sum : report::ElementKind::Field, {amountsX + i * cw, y, cw, 3.6});
            e.field = QString::fromLatin1(c.field);
            e.scope = scope;
            e.align = report::Align::Right;
            e.font = sums ? kSmallBold : kSmall;
            e.name = prefix + QString::fromLatin1(c.field);
            e.format = c.whole ? QStringLiteral("#,##0;-#,##0")
                               : (groupFormat && i >= 15 ? QStringLiteral("0.00;-0.00") : QStringLiteral("#,##0.00;-#,##0.00"));
        }
    };
    report::Band& det = rep.detail;
    if (detail) {
        det.height = 8;
        text(det, QStringLiteral("Employee :"), {0, 0, 14, 3.6}, report::Align::Left, kSmall);
        report::Element& no = det.add(report::ElementKind::Computed, {14, 0, 24, 3.6});
        no.font = kSmall;
        no.name = QStringLiteral("empNo");
        no.compute = [](const report::Row& r) { return QStringLiteral(" ( ") + r.value(QStringLiteral("EMP_NO")).asString() + QStringLiteral(" )"); };
        report::Element& nm = det.field(QStringLiteral("EMP_NAME"), {38, 0, 90, 3.6});
        nm.font = kSmall;
        nm.name = QStringLiteral("empName");
        amounts(det, 4, false, 0, QString(), false);
    } else {
        det.height = 4;
        report::Element& no = det.field(QStringLiteral("EMP_NO"), {0, 0, 14, 3.6});
        no.font = kSmall;
        no.name = QStringLiteral("empNo");
        report::Element& nm = det.field(QStringLiteral("EMP_NAME"), {14, 0, 34, 3.6});
        nm.font = kSmall;
        nm.name = QStringLiteral("empName");
        amounts(det, 0, false, 0, QString(), false);
    }

    // The group levels; a level set to NA is not grouped.
    const CodeDescriptions descs(db_);
    auto descriptions = std::make_shared<CodeDescriptions>(descs);
    auto level = [&](const QString& column, const QString& caption, bool newPage, bool outer) {
        report::Group g;
        g.field = column + QStringLiteral("_CODE");
        g.newPage = newPage;
        g.header.height = 5;
        report::Element& e = g.header.add(report::ElementKind::Computed, {0, 0.5, 150, 4});
        e.font = kSmallBold;
        e.name = outer ? QStringLiteral("group1Header") : QStringLiteral("group2Header");
        const QString field = g.field, category = codeCategory(column);
        e.compute = [descriptions, field, category, caption](const report::Row& r) {
            const QString code = r.value(field).asString();
            const QString* d = descriptions->find(category, code);
            return caption + QStringLiteral(" : ") + (d ? *d : code);
        };
        report::Band& f = g.footer;
        f.height = 9;
        f.add(report::ElementKind::Line, {amountsX, 0.3, W - amountsX, 0});
        report::Element& label = f.add(report::ElementKind::Computed, {0, 1, amountsX + 30, 3.6});
        label.font = kSmallBold;
        label.compute = [field, caption, outer](const report::Row& r) {
            return caption + QLatin1Char(' ') + r.value(field).asString() + (outer ? QStringLiteral(" Total") : QStringLiteral(" Subtotal"));
        };
        report::Element& n = f.add(report::ElementKind::Count, {0, 5, 40, 3.6});
        n.font = kSmallBold;
        n.name = outer ? QStringLiteral("group1Count") : QStringLiteral("group2Count");
        n.getText = [](const report::Row&, const QString& t) { return QStringLiteral("Total Employee# ") + t; };
        amounts(f, 5, true, report::Element::kOwnGroup, outer ? QStringLiteral("group1_") : QStringLiteral("group2_"), true);
        rep.groups.append(g);
    };
    if (o_.group1 != QLatin1String("NA"))
        level(o_.group1, o_.caption1, o_.newPage1, true);
    if (o_.group2 != QLatin1String("NA"))
        level(o_.group2, o_.caption2, o_.newPage2, false);

    report::Band& s = rep.summary;
    s.height = 10;
    s.newPageBefore = o_.newPageCompanyTotal;
    s.add(report::ElementKind::Line, {0, 0.3, W, 0});
    text(s, QStringLiteral("Grand Total"), {0, 1, 30, 3.6}, report::Align::Left, kSmallBold);
    report::Element& n = s.add(report::ElementKind::Count, {0, 5, 40, 3.6});
    n.scope = -1;
    n.font = kSmallBold;
    n.name = QStringLiteral("grandCount");
    n.getText = [](const report::Row&, const QString& t) { return QStringLiteral("Total Employee# ") + t; };
    amounts(s, 5, true, -1, QStringLiteral("grand_"), false);
    return prepared;
}

} // namespace velto::reports
