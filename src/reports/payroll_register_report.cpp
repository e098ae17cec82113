// The landscape register's layout over the user's work rows.

#include "reports/payroll_register.h"
#include "reports/report_layouts.h"

#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <memory>

namespace velto::reports {

namespace {

// Names the 25 values of a report row in the order of the SELECT in addLandscapeLines(). Values
// are copied by position, q.value(0) to q.value(24), so a column added, dropped or moved must
// change here and in that SELECT together, or values land under the wrong name.
const QStringList kLineFields = {
    "SECTION", "EMP_CODE", "EMP_NAME", "DEPT_CODE", "CAT_CODE", "CST_CODE", "PAYDESC", "COL_VAL1", "COL_VAL2", "COL_VAL3",
    "COL_VAL4", "COL_VAL5", "COL_VAL6", "COL_VAL7", "DESCR1", "DESCR2", "HIRE", "ACTIVE", "TERM", "HIRETERM", "LAST",
    "HIRED_DATE", "TERMINATION_DATE", "BANK_ID", "BANK_AC_NO"};


// SECTION is "L" on the pay lines and "C" on the one extra row that carries the company page.
// Bands use this test in their printIf to keep off, or onto, that page.
bool isCompanySection(const report::Row& r) { return r.value(QStringLiteral("SECTION")).asString() == QLatin1String("C"); }

// What the group footers and the company section print, read back from
// the work rows once.
struct LandscapeData {
    // Keyed by the outer break's code, whether that is a department or a cost centre. The footers
    // look it up with the row's value of the outer field.
    QHash<QString, GroupTotals> groups;
    QHash<QString, QList<ListLine>> lists;
    QList<ListLine> companyList;
    // Stays empty for the year-to-date keys, where the payment query is not run and the footer
    // gets no payment block.
    QHash<QString, GroupPayment> payments;
    std::shared_ptr<AllowanceCodes> codes;
};

// Expects a query with its parameters already bound and opens it itself, so the caller can bind
// the same query again and call once more. Row order is whatever the query's ORDER BY gives.
QList<ListLine> readList(db::Query& q)
{
    QList<ListLine> out;
    for (q.open(); !q.eof(); q.next()) {
        ListLine l;
        l.code1 = q.text(QStringLiteral("COL_DESC1"));
        // A null amount is skipped, not read as a number, so a list line with text on one side
        // keeps the other side's value as constructed.
        if (!q.isNull(QStringLiteral("COL_VAL1")))
            l.value1 = q.money(QStringLiteral("COL_VAL1"));
        l.code2 = q.text(QStringLiteral("COL_DESC2"));
        if (!q.isNull(QStringLiteral("COL_VAL2")))
            l.value2 = q.money(QStringLiteral("COL_VAL2"));
        out.append(l);
    }
    return out;
}

} // namespace

namespace {

// A4 landscape is 297 mm wide, less the left and right margins of 8 mm set in prepare(), which
// leaves 281 mm. A change of margin there must be made here too, since the rules, the right-hand
// blocks and the footer columns are placed from this width.
constexpr double kLandscapeW = 297 - 16;

report::Element& lsText(report::Band& b, const QString& t, QRectF rect, report::Align a = report::Align::Left,
                        const report::Font& f = kSmall)
{
    report::Element& e = b.text(t, rect, a);
    e.font = f;
    return e;
}

// The function runs when the element is printed, after the code that builds the layout has
// returned. Whatever it captures must therefore be held by value or by shared pointer, never by
// reference to a local.
report::Element& lsComputed(report::Band& b, std::function<QString(const report::Row&)> fn, QRectF rect,
                            report::Align a = report::Align::Left, const report::Font& f = kSmall,
                            const QString& name = QString())
{
    report::Element& e = b.add(report::ElementKind::Computed, rect);
    e.compute = std::move(fn);
    e.align = a;
    e.font = f;
    e.name = name;
    return e;
}

report::Element& lsField(report::Band& b, const QString& f, QRectF rect, report::Align a, const QString& fmt,
                         const QString& name = QString())
{
    report::Element& e = b.field(f, rect, a, fmt);
    e.font = kSmall;
    e.name = name;
    return e;
}

// Loads the user's group totals, lists and payments in one pass, so that printing a footer is a
// hash lookup and not a query. The result is shared because the footer functions keep it alive
// after prepare() has returned.
std::shared_ptr<LandscapeData> readLandscapeData(db::Database& db, const RegisterSelection& s)
{
    auto data = std::make_shared<LandscapeData>();
    data->codes = std::make_shared<AllowanceCodes>(db, s.loginPeriod.left(4));
    db::Query q(db, QStringLiteral("SELECT * FROM PHTRXCST WHERE USERID = :U"));
    q.bind(QStringLiteral("U"), s.userId);
    // FIELD1 stands for all three columns: if it exists, FIELD2 and FIELD3 are read as well.
    // Without it the three amounts keep their initial values and the rest of the row is read as
    // usual.
    const bool vdq = db.columnExists(QStringLiteral("PHTRXCST"), QStringLiteral("FIELD1"));
    for (q.open(); !q.eof(); q.next()) {
        GroupTotals g;
        // COST_CENTRE holds the group's code even when the groups are departments. It becomes the
        // hash key, so a second row with the same code would replace the first.
        g.code = q.text(QStringLiteral("COST_CENTRE"));
        PayAmounts& p = g.pay;
        p.basic = q.money(QStringLiteral("BASIC"));
        p.npl = q.money(QStringLiteral("TOTAL_NPL"));
        p.ot = q.money(QStringLiteral("OTAMT"));
        p.shift = q.money(QStringLiteral("SHIFTAMT"));
        p.rest = q.money(QStringLiteral("RESTAMT"));
        p.bonus = q.money(QStringLiteral("BONUS"));
        p.allowance = q.money(QStringLiteral("TOTAL_ALLOWANCE"));
        p.gross = q.money(QStringLiteral("GROSS_WAGE"));
        p.deduction = q.money(QStringLiteral("TOTAL_DEDUCTION"));
        p.cpfEe = q.money(QStringLiteral("CPFEMPEE"));
        p.nett = q.money(QStringLiteral("NETT_WAGE"));
        p.cpfWage = q.money(QStringLiteral("CPF_WAGE"));
        p.cpfEr = q.money(QStringLiteral("CPFEMPER"));
        p.fwl = q.money(QStringLiteral("FWL"));
        p.sdf = q.money(QStringLiteral("SDF"));
        // The MSO amount is carried in the ANLV_BAL column of this table; the column name does not
        // tell.
        p.mso = q.money(QStringLiteral("ANLV_BAL"));
        if (vdq) {
            g.field1 = q.money(QStringLiteral("FIELD1"));
            g.field2 = q.money(QStringLiteral("FIELD2"));
            g.field3 = q.money(QStringLiteral("FIELD3"));
        }
        data->groups.insert(g.code, g);
    }
    // The codes are collected first, then one prepared query is bound and run again per code.
    // DEPT_CODE here is the group's code, later looked up by the outer field, which may be the
    // cost centre.
    db::Query l(db, QStringLiteral("SELECT DISTINCT DEPT_CODE FROM P_HIST2A WHERE USERID = :U"));
    l.bind(QStringLiteral("U"), s.userId);
    QStringList codes;
    for (l.open(); !l.eof(); l.next())
        codes << l.text(QStringLiteral("DEPT_CODE"));
    db::Query rows(db, QStringLiteral("SELECT * FROM P_HIST2A WHERE USERID = :U AND DEPT_CODE = :D ORDER BY ID"));
    for (const QString& c : codes) {
        rows.bind(QStringLiteral("U"), s.userId).bind(QStringLiteral("D"), c);
        data->lists.insert(c, readList(rows));
    }
    db::Query company(db, QStringLiteral("SELECT * FROM P_HIST2 WHERE USERID = :U ORDER BY ID"));
    company.bind(QStringLiteral("U"), s.userId);
    data->companyList = readList(company);
    // Must match the test that adds the payment block in landscapeGroupFooter(): both leave
    // payments out for the year-to-date keys. A code found twice in P_HIST3 is read again and
    // replaces its own entry, so repeats do no more than cost a query.
    if (!s.ytdKey()) {
        db::Query pay(db, QStringLiteral("SELECT DEPT_CODE FROM P_HIST3 WHERE USERID = :U"));
        pay.bind(QStringLiteral("U"), s.userId);
        for (pay.open(); !pay.eof(); pay.next()) {
            const QString c = pay.text(QStringLiteral("DEPT_CODE"));
            data->payments.insert(c, ReadGroupPayment(db, s.userId, c));
        }
    }
    return data;
}

// The lines in print order.
void addLandscapeLines(db::Database& db, const RegisterSelection& s, bool outerDept, report::PreparedReport& prepared)
{
    // Sorting by name adds the code as second key. Two employees with the same name would
    // otherwise have their lines mixed, and the employee group, which breaks on EMP_CODE, would
    // start again at each change.
    const QString employee = s.sortByName ? QStringLiteral("EMP_NAME, EMP_CODE") : QStringLiteral("EMP_CODE");
    // The sort must follow the nesting of the groups in prepare(): outer code, then inner code,
    // then employee. A group breaks when its field changes from one row to the next, so a code
    // whose rows are scattered would print several headings and partial counts. The ID added at
    // the end keeps an employee's lines in the sequence of their IDs.
    QString order;
    if (s.byDeptCostCentre)
        order = s.excludeCategory ? QStringLiteral("DEPT_CODE, ") + employee : QStringLiteral("DEPT_CODE, CST_CODE, ") + employee;
    else if (outerDept)
        order = s.excludeCategory ? QStringLiteral("DEPT_CODE, ") + employee : QStringLiteral("DEPT_CODE, CAT_CODE, ") + employee;
    else
        order = s.excludeCategory ? QStringLiteral("CST_CODE, ") + employee : QStringLiteral("CST_CODE, CAT_CODE, ") + employee;
    {
        db::Query q(db, QStringLiteral("SELECT 'L' AS SECTION, EMP_CODE, EMP_NAME, DEPT_CODE, CAT_CODE, CST_CODE, PAYDESC, "
                                       "COL_VAL1, COL_VAL2, COL_VAL3, COL_VAL4, COL_VAL5, COL_VAL6, COL_VAL7, DESCR1, DESCR2, "
                                       "HIRE, ACTIVE, TERM, HIRETERM, LAST, HIRED_DATE, TERMINATION_DATE, BANK_ID, BANK_AC_NO "
                                       "FROM P_HIST4 WHERE USERID = :U ORDER BY ")
                                + order + QStringLiteral(", ID"));
        q.bind(QStringLiteral("U"), s.userId);
        for (q.open(); !q.eof(); q.next()) {
            QList<db::Value> v;
            v.reserve(kLineFields.size());
            for (int i = 0; i < kLineFields.size(); ++i)
                v.append(q.value(i));
            prepared.add(std::move(v));
        }
    }
    // One extra row, "C" followed by 24 nulls, comes after the last line. The change of SECTION
    // from "L" to "C" closes the open groups and starts the company page. As it is added whether
    // or not there are lines, a run without lines still has a row to hang the company section on.
    if (s.newPageCompanyTotal) {
        QList<db::Value> sentinel;
        sentinel.append(db::Value(QStringLiteral("C")));
        for (int i = 1; i < kLineFields.size(); ++i)
            sentinel.append(db::Value());
        prepared.add(std::move(sentinel));
    }
}

// The headings and the fields of landscapeDetail() share their horizontal positions by hand:
// salary from 62, days 82, hours 97, earnings 114, deductions 187 and net pay 255 to 281. Move a
// column in both places. For the year-to-date keys the salary heading is left out and the others
// stay where they are.
void landscapePageHeader(report::Band& h, const RegisterSelection& s, const QString& title)
{
    h.height = 30;
    lsText(h, s.companyName, {0, 0, 180, 6}, report::Align::Left, kTitle).name = QStringLiteral("company");
    lsText(h, title, {0, 6, 180, 5}, report::Align::Left, kBold).name = QStringLiteral("title");
    lsText(h, s.cycleCaption, {0, 11, 180, 4}).name = QStringLiteral("cycle");
    lsText(h, QStringLiteral("QUERY :") + s.subtitle, {0, 15, 180, 4}).name = QStringLiteral("query");
    lsText(h, QStringLiteral("Userid : ") + s.userId, {kLandscapeW - 60, 0, 60, 4}).name = QStringLiteral("user");
    report::Element& d = h.add(report::ElementKind::PrintDate, {kLandscapeW - 60, 4, 30, 4});
    d.font = kSmall;
    // The element supplies the formatted date as t; the function just puts the caption in front of
    // it.
    d.getText = [](const report::Row&, const QString& t) { return QStringLiteral("Date : ") + t; };
    report::Element& tm = h.add(report::ElementKind::PrintTime, {kLandscapeW - 28, 4, 28, 4});
    tm.font = kSmall;
    tm.format = QStringLiteral("hh:nn:ss");
    report::Element& pg = h.add(report::ElementKind::PageOfPages, {kLandscapeW - 60, 8, 60, 4});
    pg.text = QStringLiteral("Page : %1 of %2");
    pg.font = kSmall;
    pg.name = QStringLiteral("page");
    const double y = 24;
    lsText(h, QStringLiteral("Employee"), {0, y, 60, 4}, report::Align::Left, kBold);
    if (!s.ytdKey())
        lsText(h, QStringLiteral(" Salary"), {62, y, 20, 4}, report::Align::Right, kBold);
    lsText(h, QStringLiteral("Days "), {82, y, 15, 4}, report::Align::Right, kBold);
    lsText(h, QStringLiteral("Hours"), {97, y, 15, 4}, report::Align::Right, kBold);
    lsText(h, QStringLiteral("Earnings"), {114, y, 70, 4}, report::Align::Left, kBold);
    lsText(h, QStringLiteral("Deductions"), {187, y, 68, 4}, report::Align::Left, kBold);
    lsText(h, QStringLiteral("Net Pay"), {255, y, 26, 4}, report::Align::Right, kBold);
    report::Element& rule = h.add(report::ElementKind::Line, {0, y + 4.5, kLandscapeW, 0});
    rule.penWidth = 0.3;
}

// Totals row, counters, custom columns.
void landscapeGroupFooter(report::Band& f, const RegisterSelection& s, const RegisterVariants& v,
                          const std::shared_ptr<LandscapeData>& data, const QString& outerField)
{
    const double W = kLandscapeW;
    f.name = QStringLiteral("groupFooter");
    // The position in this list is the column's identity: the amounts array below and the hidden
    // columns use the same index. A new heading needs its amount at the same place in the array.
    const QStringList heads = {"Basic", "NPL", "OT", "Shift", "RestDay", "Bonus", "Allowances", "Gross Wages",
                               "Deductions", "Ee'CPF", "Nett Wages", "CPF Wages", "Er'CPF", "FWL", "SDF", "MSO"};
    // With 16 headings each column is 281 / 16, about 17.56 mm wide.
    const double cw = W / heads.size();
    const bool hideOtShiftRest = v.hideOvertimeShiftRest;
    // Indexes 2, 3 and 4 are OT, Shift and RestDay. Hidden columns leave a gap, because the others
    // are still placed at i * cw: Bonus, index 5, starts at about 87.8 mm either way.
    auto hidden = [&](int i) { return hideOtShiftRest && (i == 2 || i == 3 || i == 4); };
    f.add(report::ElementKind::Line, {0, 0.5, W, 0});
    for (int i = 0; i < heads.size(); ++i)
        if (!hidden(i))
            lsText(f, heads[i], {i * cw, 1.5, cw, 4}, report::Align::Right, kBold);
    for (int i = 0; i < heads.size(); ++i) {
        if (hidden(i))
            continue;
        // The footer is laid out once and printed for every group, so the group is found from the
        // row being printed. A code with no totals row gives a default GroupTotals. The captured
        // data is a shared pointer copy, which keeps the figures alive until printing.
        lsComputed(f, [data, outerField, i](const report::Row& row) {
            const GroupTotals g = data->groups.value(row.value(outerField).asString());
            const PayAmounts& p = g.pay;
            const Money v[] = {p.basic, p.npl, p.ot, p.shift, p.rest, p.bonus, p.allowance, p.gross, p.deduction,
                               p.cpfEe, p.nett, p.cpfWage, p.cpfEr, p.fwl, p.sdf, p.mso};
            return common::formatMoney(QStringLiteral("#,##0.00"), v[i]);
        }, {i * cw, 6, cw, 4}, report::Align::Right, kSmall, QStringLiteral("groupTotal") + QString::number(i));
    }
    const QStringList counters = {"Active Employee :", "Newly Hired :", "Terminated :", "Last payment Date : ",
                                  "Hired&Terminated : "};
    const QStringList counterFields = {"ACTIVE", "HIRE", "TERM", "LAST", "HIRETERM"};
    // The counts are sums of the status columns over the group's lines. They come out as numbers
    // of employees because those columns are filled on the regular-pay line alone: an employee
    // with five lines, one of them with ACTIVE 1, adds 1.
    for (int i = 0; i < counters.size(); ++i) {
        lsText(f, counters[i], {i * 50.0, 11, 30, 4});
        report::Element& c = f.add(report::ElementKind::Sum, {i * 50.0 + 30, 11, 12, 4});
        c.field = counterFields[i];
        c.format = QStringLiteral("0");
        c.font = kSmall;
        c.name = QStringLiteral("groupCount") + counterFields[i];
    }
    // The fixed rows end at 15 mm, so the optional row starts at 16. It adds 5, giving a band of
    // 21 mm with custom columns and 16 without.
    double h = 16;
    if (v.customColumns != RegisterVariants::CustomColumns::None) {
        const bool vdq = v.customColumns == RegisterVariants::CustomColumns::Vdq;
        const QStringList caps = vdq ? QStringList{"VDQ EMPLOYEE", "VDQ EMPLOYER", "TOTAL VDQ"}
                                     : QStringList{"OW CPF EMPLOYER", "AW CPF EMPLOYER", "PROV AWS/TAX", "PROV BONUS"};
        for (int i = 0; i < caps.size(); ++i) {
            lsText(f, caps[i], {i * 45.0, h, 25, 4});
            lsComputed(f, [data, outerField, vdq, i](const report::Row& row) {
                const GroupTotals g = data->groups.value(row.value(outerField).asString());
                const Money v = vdq ? (i == 0 ? g.field1 : i == 1 ? g.field2 : g.field3)
                                    : (i == 0 ? g.owCpfEr : i == 1 ? g.awCpfEr : i == 2 ? g.fieldAmt1 : g.fieldAmt2);
                return common::formatMoney(QStringLiteral("#,##0.00"), v);
            }, {i * 45.0 + 25, h, 18, 4}, report::Align::Right, kSmall, QStringLiteral("groupCustom") + QString::number(i));
        }
        h += 5;
    }
    f.height = h;
    // The sub-reports follow the band in the order they are appended, the allowance list before
    // the payments. Each receives the row and the outer field and finds its content by code; a
    // code without an entry yields an empty list or a default payment.
    if (s.allowanceList)
        f.subReports.append(ListSubReport(
            [data](const report::Row& row, const QString& field) { return data->lists.value(row.value(field).asString()); },
            outerField, data->codes, QStringLiteral("groupList")));
    if (!s.ytdKey())
        f.subReports.append(GroupPaymentSubReport(
            [data](const report::Row& row, const QString& field) { return data->payments.value(row.value(field).asString()); },
            outerField, true));
}

// The hire and termination dates and the bank account under the employee.
QString landscapeEmployeeStatus(const report::Row& row)
{
    const QDate hired = row.value(QStringLiteral("HIRED_DATE")).asDate();
    const QDate term = row.value(QStringLiteral("TERMINATION_DATE")).asDate();
    // Without either date nothing is printed, not even the bank account. The status fields are
    // filled on the regular-pay line alone, so the text depends on which of the employee's rows it
    // is given.
    if (!hired.isValid() && !term.isValid())
        return QString();
    QString t;
    if (hired.isValid())
        t = QStringLiteral("Hired Date :") + DateText(hired) + QStringLiteral("   ");
    // LAST is tested before TERM, so a row with both flags set reads "Last Payment Date". With
    // neither flag a termination date still prints, under the caption with the colon. If there is
    // no termination date the caption chosen here is dropped.
    QString caption;
    if (!row.value(QStringLiteral("LAST")).asMoney().isZero())
        caption = QStringLiteral("Last Payment Date ");
    else if (!row.value(QStringLiteral("TERM")).asMoney().isZero())
        caption = QStringLiteral("Terminated Date ");
    else if (term.isValid())
        caption = QStringLiteral("Terminated Date :");
    if (term.isValid())
        t += caption + DateText(term) + QStringLiteral("   ");
    return t + QStringLiteral("Bank : ") + row.value(QStringLiteral("BANK_ID")).asString() + QStringLiteral("  A/C : ")
        + row.value(QStringLiteral("BANK_AC_NO")).asString();
}

// One line; at most 25 to a page.
void landscapeDetail(report::Band& d, const RegisterSelection& s)
{
    d.name = QStringLiteral("line");
    d.height = 4.2;
    // The company row goes through the detail band like any other row; without this test it would
    // print as an empty line at the top of the company page.
    d.printIf = [](const report::Row& row) { return !isCompanySection(row); };
    if (!s.ytdKey())
        lsField(d, QStringLiteral("PAYDESC"), {62, 0.2, 20, 4}, report::Align::Right, QString(), QStringLiteral("salary"));
    // The value columns are not numbered in print order: COL_VAL7 holds the days, COL_VAL2 the
    // hours, COL_VAL1 the earning, COL_VAL5 the deduction and COL_VAL6 the net pay. The salary
    // column prints the text of PAYDESC, not an amount column.
    lsField(d, QStringLiteral("COL_VAL7"), {82, 0.2, 15, 4}, report::Align::Right, QStringLiteral("#,0.00;-#,0.00"), QStringLiteral("days"));
    lsField(d, QStringLiteral("COL_VAL2"), {97, 0.2, 15, 4}, report::Align::Right, QStringLiteral("#,0.00;-#,0.00"), QStringLiteral("hours"));
    lsField(d, QStringLiteral("DESCR1"), {114, 0.2, 46, 4}, report::Align::Left, QString(), QStringLiteral("earning"));
    lsField(d, QStringLiteral("COL_VAL1"), {160, 0.2, 24, 4}, report::Align::Right, QStringLiteral("#,##0.00"), QStringLiteral("earningAmount"));
    lsField(d, QStringLiteral("DESCR2"), {187, 0.2, 45, 4}, report::Align::Left, QString(), QStringLiteral("deduction"));
    lsField(d, QStringLiteral("COL_VAL5"), {232, 0.2, 23, 4}, report::Align::Right, QStringLiteral("#,0.00;-#,0.00"), QStringLiteral("deductionAmount"));
    lsField(d, QStringLiteral("COL_VAL6"), {255, 0.2, 26, 4}, report::Align::Right, QStringLiteral("#,0.00;-#,0.00"), QStringLiteral("netPay"));
}

} // namespace

// Two sources meet here. Lines, group totals, lists and group payments are read back from the work
// rows, while the company totals and the group count come from the members filled by the run. Call
// it after build() on the same object and before clearLines(), or the halves do not match.
report::PreparedReport LandscapeRegister::prepare(const PaymentTotals* payments) const
{
    const auto data = readLandscapeData(db_, s_);

    report::PreparedReport prepared;
    prepared.fields = kLineFields;
    addLandscapeLines(db_, s_, outerDept_, prepared);

    report::Report& r = prepared.report;
    r.name = QStringLiteral("PAYROLL REGISTER REPORT - LANDSCAPE");
    // The filed copy's bookmarks: a node per department or cost centre.
    r.outlineElement = QStringLiteral("groupHeader");
    r.detailLinesPerPage = 25;
    r.caption = QStringLiteral("Internal Report");
    r.previewZoom = 1.0;
    r.page.paper = report::Paper::A4;
    r.page.orientation = report::Orientation::Landscape;
    r.page.marginLeft = 8;
    r.page.marginRight = 8;
    r.page.marginTop = 8;
    r.page.marginBottom = 8;
    // The format texts given to the fields are interpreted by RegisterText, which keeps the
    // numbers independent of the locale.
    r.formatter = RegisterText;
    const double W = kLandscapeW;

    landscapePageHeader(r.pageHeader, s_, title());

    const CodeDescriptions descriptions(db_);
    // Shared because the heading functions look descriptions up while printing, when the locals of
    // this call are gone.
    auto codeDesc = std::make_shared<CodeDescriptions>(descriptions);
    // The outer field and its description category go in pairs, DEPT_CODE with DEP and CST_CODE
    // with CST, as do the inner ones. A mismatch would look codes up in the wrong category and
    // print them bare or with another code's description.
    const QString outerField = outerDept_ ? QStringLiteral("DEPT_CODE") : QStringLiteral("CST_CODE");
    const QString innerField = s_.byDeptCostCentre ? QStringLiteral("CST_CODE") : QStringLiteral("CAT_CODE");
    const QString outerCat = outerDept_ ? QStringLiteral("DEP") : QStringLiteral("CST");
    const QString innerCat = s_.byDeptCostCentre ? QStringLiteral("CST") : QStringLiteral("CAT");
    // Code "A10" with the description "Sales" gives "A10 (Sales)"; a code that has no description
    // is printed alone.
    auto codeWithDesc = [codeDesc](const QString& category, const QString& code) {
        const QString* d = codeDesc->find(category, code);
        return d ? code + QStringLiteral(" (") + *d + QLatin1Char(')') : code;
    };
    // The company row has null codes, so it opens a group at every level below the section. This
    // test keeps those empty headings and footers off the company page.
    auto notCompany = [](const report::Row& row) { return !isCompanySection(row); };

    // Level 0: the lines, then the company section on a page of its own.
    report::Group section;
    section.field = QStringLiteral("SECTION");
    section.newPage = true;
    // The "L" section spans all the lines of the report, so it cannot be held together on one
    // page.
    section.keepTogether = false;
    section.header.visible = false;

    // Level 1: department or cost centre.
    report::Group outer;
    outer.field = outerField;
    outer.newPage = s_.newPagePerGroup;
    outer.header.height = 6;
    outer.header.printIf = notCompany;
    // The element's name is the one given to outlineElement above; renaming it here alone would
    // cost the report its bookmarks.
    lsComputed(outer.header, [=](const report::Row& row) { return codeWithDesc(outerCat, row.value(outerField).asString()); },
               {0, 1, 150, 4.5}, report::Align::Left, kBold, QStringLiteral("groupHeader"));
    outer.footer.printIf = notCompany;

    landscapeGroupFooter(outer.footer, s_, v_, data, outerField);

    // Level 2: category or cost centre within the group.
    report::Group inner;
    inner.field = innerField;
    inner.newPage = s_.newPagePerCostCentre;
    inner.header.height = 5;
    // Leaving out the category hides the heading but keeps the level in the list of groups. The
    // sort in addLandscapeLines() drops the inner code under the same flag.
    inner.header.visible = !s_.excludeCategory;
    inner.header.printIf = notCompany;
    lsComputed(inner.header, [=](const report::Row& row) { return codeWithDesc(innerCat, row.value(innerField).asString()); },
               {4, 0.5, 150, 4}, report::Align::Left, kBold, QStringLiteral("subGroupHeader"));
    inner.footer.visible = false;

    // Level 3: the employee, again at the top of a continued page.
    report::Group emp;
    emp.field = QStringLiteral("EMP_CODE");
    emp.reprintHeader = true;
    emp.header.height = 4.5;
    emp.header.printIf = notCompany;
    emp.footer.visible = false;
    lsComputed(emp.header, [](const report::Row& row) {
        return row.value(QStringLiteral("EMP_CODE")).asString() + QStringLiteral("  ") + row.value(QStringLiteral("EMP_NAME")).asString();
    }, {0, 0.3, 80, 4}, report::Align::Left, kBold, QStringLiteral("employee"));
    lsComputed(emp.header, landscapeEmployeeStatus, {82, 0.3, 199, 4}, report::Align::Left, kSmall, QStringLiteral("employeeStatus"));

    landscapeDetail(r.detail, s_);

    // The company section.
    CompanySectionInput in;
    in.width = W;
    in.title = title();
    in.totals = company_;
    in.groupCount = groupCount_;
    in.groupCountCaption = QStringLiteral("Departmental counts ( By Query ) =");
    // The caller's payments are ignored for the year-to-date keys, so a pointer may be passed in
    // either case. The counters and the printed footer are dropped under the same condition.
    in.payments = s_.ytdKey() ? nullptr : payments;
    in.showCounters = !s_.ytdKey();
    in.variants = v_;
    in.printFooter = s_.printFooter && !s_.ytdKey();
    in.companyList = data->companyList;
    in.codes = data->codes;
    report::Band companyBand = LandscapeCompanySection(in);
    // This flag must agree with the one that adds the "C" row. With the row, the section group is
    // outermost and its footer prints for "C" only, not when the "L" section closes. Without it
    // such a footer would never print, so the same band becomes the report summary after the last
    // group and the section level is left out.
    if (s_.newPageCompanyTotal) {
        section.footer = companyBand;
        section.footer.printIf = isCompanySection;
        r.groups = {section, outer, inner, emp};
    } else {
        r.summary = companyBand;
        r.groups = {outer, inner, emp};
    }
    return prepared;
}

} // namespace velto::reports
