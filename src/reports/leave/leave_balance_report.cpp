/*
 * Turns the current user's WKLEAVE rows into a printable leave balance report. The rows are read
 * in an order that follows the nesting of the report groups, two calculated figures are added to
 * each, and then the bands are built around them. Format 1 gives a statement per department and
 * leave code, format 2 a wide monthly layout, and other values the summary layout. WKLEAVE must be
 * filled for the user beforehand: RunLeaveBalanceReport does both steps, while
 * PrepareLeaveBalanceReport only reads. Many cell texts are closures evaluated per row, so they
 * hold copies of what they need.
 */
#include "reports/leave/leave_balance_report.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QHash>

namespace velto::reports {

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

// The figure columns of the summary and monthly layouts, with their
// two-line headings.
struct Figure {
    const char* field;
    const char* heading1;
    const char* heading2;
};
// The order here is the left-to-right order on the page. Each field must also be a column of the
// prepared rows; TOTAL is not selected from WKLEAVE but calculated in addLeaveBalanceRows.
constexpr Figure kHeadFigures[] = {
    {"FULLENT", "Cur. Year", "Entitlement"}, {"ADJU", "Adjust", ""},  {"FORFEIT", "Forfeit", ""},
    {"BF", "B/F", ""},                       {"AENTITLE", "Actual ", "Entitlement"},
    {"TOTAL", "Total ", "Entitlement "},
};
constexpr Figure kTailFigures[] = {
    {"TAKEN", "YTD ", "Taken"}, {"AVAIL", "Balance", "Leave"}, {"YTDBAL", "Year End ", "Balance"},
};

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// CODE descriptions by category and code, read once.
using Descriptions = QHash<QString, QString>;
// Keys are category and code joined by a bar, both trimmed, so category "DEP" with code "HR  " is
// stored as "DEP|HR". If two rows trim to the same key, the later one read wins.
Descriptions readDescriptions(db::Database& db)
{
    Descriptions d;
    db::Query q(db, s("SELECT CATEGORY, CODE, [DESC] FROM CODE WHERE CATEGORY IN ('LEA', 'DEP', 'CST', 'SEC', 'COM', 'DIV')"));
    for (q.open(); !q.eof(); q.next())
        d.insert(q.text(s("CATEGORY")).trimmed() + QLatin1Char('|') + q.text(s("CODE")).trimmed(), q.text(s("DESC")).trimmed());
    return d;
}

// Code "ANNU" in category "LEA" with the description "Annual Leave" gives "ANNU (Annual Leave)".
// An empty category or an unknown code gives the code alone, so a missing description does not
// lose the value.
QString withDescription(const Descriptions& d, const QString& category, const QString& code)
{
    const auto it = d.constFind(category + QLatin1Char('|') + code.trimmed());
    if (category.isEmpty() || it == d.constEnd()) return code;
    return code + s(" (") + *it + s(")");
}

} // namespace

// Builds the sort that the report groups rely on: group 1, group 2, leave code, then employee.
// DEPARTMENT_CODE, NA and EMP_NAME give "ORDER BY
// WKLEAVE.DEPARTMENT_CODE,WKLEAVE.LEAVE_CODE,EMP_NAME". "NA" means the group is off; an empty
// string is not accepted in its place and throws InputError. A change to the key order must be
// matched by the group order in PrepareLeaveBalanceReport.
QString LeaveBalanceOrderBy(const QString& group1, const QString& group2, const QString& nameOrder)
{
    // The keys become SQL: only the work table's own group columns pass.
    static const QStringList groups{s("NA"), s("DEPARTMENT_CODE"), s("COST_CENTRE_CODE"), s("COMPANY_CODE"),
                                    s("SECTION_CODE"), s("DIVISION_CODE")};
    static const QStringList orders{s("EMP_NAME"), s("EMP_NO"), s("LEAVE_CODE")};
    if (!groups.contains(group1) || !groups.contains(group2) || !orders.contains(nameOrder))
        throw InputError(s("Invalid report order : ") + group1 + s(", ") + group2 + s(", ") + nameOrder);
    const bool g1 = group1 != QLatin1String("NA");
    const bool g2 = group2 != QLatin1String("NA");
    QStringList keys;
    if (g1 || g2) {
        if (g1) keys << s("WKLEAVE.") + group1;
        if (g2) keys << s("WKLEAVE.") + group2;
        keys << s("WKLEAVE.LEAVE_CODE") << nameOrder;
    } else if (nameOrder == QLatin1String("LEAVE_CODE")) {
        keys << s("WKLEAVE.LEAVE_CODE") << s("EMP_NAME");
    } else {
        // With no groups and EMP_NO this gives "ORDER BY WKLEAVE.EMP_NO,LEAVE_CODE". All leave
        // codes of one employee then stand together, as the innermost group needs when it breaks
        // on the employee.
        keys << s("WKLEAVE.") + nameOrder << s("LEAVE_CODE");
    }
    return s("ORDER BY ") + keys.join(QLatin1Char(','));
}

// Forfeit is added like the rest, so it lowers the total only when it is held as a negative: 1
// adjusted, -2 forfeited, 14 entitled and 3 brought forward give 16.
Money LeaveBalanceTotal(Money adju, Money forfeit, Money aEntitle, Money bf) { return adju + forfeit + aEntitle + bf; }

// What is left of the brought-forward leave after the leave taken, never below zero: 5 brought
// forward and 3 taken leave 2, while 5 and 7 give 0.
Money LeaveToBeCleared(Money bf, Money taken)
{
    const Money d = bf - taken;
    return d.isNegative() ? Money() : d;
}

// Twelve captions starting at the month in which the leave year starts. For April, first is 4, so
// n = 0 picks index 3, "Apr", and n = 9 picks index 12 % 12 = 0, "Jan". An invalid date falls back
// to a January start.
QStringList LeaveYearMonthCaptions(QDate leaveYearStart)
{
    QStringList out;
    const int first = leaveYearStart.isValid() ? leaveYearStart.month() : 1;
    for (int n = 0; n < 12; ++n) out << s(kMonthNames[(first - 1 + n) % 12]);
    return out;
}

namespace {

// Values are added by position, so their order must equal the column list given to the
// PreparedReport: fields, months, TOTAL, CLEAR. A new column has to be added in both places at the
// same position.
void addLeaveBalanceRows(db::Database& db, const QString& userId, const QString& orderBy, const QStringList& fields,
                         const QStringList& months, report::PreparedReport& out)
{
    // The column names and the sort are joined in as SQL text, so they must come from the fixed
    // lists and from LeaveBalanceOrderBy; only the user id is bound as a parameter.
    db::Query q(db, s("SELECT ") + (fields + months).join(s(", ")) + s(" FROM WKLEAVE WHERE USERID = :USERID ") +
                        orderBy);
    q.bind(s("USERID"), userId);
    for (q.open(); !q.eof(); q.next()) {
        QList<db::Value> v;
        for (const QString& f : fields) {
            const db::Value x = q.value(f);
            // Codes and names are trimmed because later steps compare them exactly: a padded "ANNU
            // " would fail the tests for "ANNU" and miss its description. Any other field is
            // treated as a figure, and a NULL there becomes zero so that it can be summed. A new
            // text column whose name does not end in "_CODE" must be named in this test.
            if (f == QLatin1String("USERID") || f == QLatin1String("LEAVE_CODE") || f == QLatin1String("EMP_NO")
                || f == QLatin1String("EMP_NAME") || f.endsWith(QLatin1String("_CODE")))
                v << db::Value(x.asString().trimmed());
            else
                v << db::Value(x.isNull() ? Money() : x.asMoney());
        }
        for (const QString& m : months) v << db::Value(q.money(m));
        v << db::Value(LeaveBalanceTotal(q.money(s("ADJU")), q.money(s("FORFEIT")), q.money(s("AENTITLE")), q.money(s("BF"))));
        v << db::Value(LeaveToBeCleared(q.money(s("BF")), q.money(s("TAKEN"))));
        out.add(v);
    }
}

void leaveBalanceHeading(report::Band& head, const LeaveReportContext& ctx, const ReportCriteria& c, double width, int format,
                         bool g1, bool g2)
{
    using report::Align;
    using report::ElementKind;
    const QString codeText = s("Leave Code : From ") + c.codes.from + s(" To ") + c.codes.to;
    QString sortText = s("Sorted by : ");
    if (g1) sortText += c.group1Text;
    if (g2) sortText += s("  ") + c.group2Text;
    // The texts here end at 18, which leaves room for the two lines of column headings that the
    // summary and monthly layouts place at 20 and 24 in the same band.
    head.height = 30;
    report::Font bold;
    bold.bold = true;
    bold.points = 10;
    head.text(ctx.companyName, QRectF(0, 0, width * 0.6, 5)).name = s("company");
    head.text(s("Leave Balance - Summary Report as at Period ") + ctx.loginPeriod, QRectF(0, 5, width * 0.6, 5)).name =
        s("heading");
    // elements.last() is the element added just before, so this line must directly follow the
    // heading it makes bold. The alignment further down depends on order in the same way.
    head.elements.last().font = bold;
    head.add(ElementKind::PageOfPages, QRectF(width - 40, 0, 40, 5)).text = s("Page %1 of %2");
    head.elements.last().align = Align::Right;
    head.add(ElementKind::PrintDate, QRectF(width - 40, 5, 40, 5)).align = Align::Right;
    head.text(s("USERID : ") + ctx.userId, QRectF(0, 10, 60, 4)).name = s("userid");
    head.text(codeText, QRectF(60, 10, 80, 4)).name = s("codes");
    head.text(format == 1 ? s("Sort By : Department+Leave+Name") : sortText, QRectF(0, 14, 100, 4)).name = s("sorted");
    head.text(s("Query : ") + ctx.queryCode, QRectF(100, 14, 80, 4)).name = s("query");
}

// The column headings of the annual leave and of the other codes, each
// shown for its own codes only.
void annualLeaveHeadings(report::Band& header, const QString& year, const ReportCriteria& c, const report::Font& small)
{
    using report::Align;
    using report::ElementKind;
    // The brought-forward column is headed by the previous year: login year "2024" gives "2023".
    const QString lastYear = QString::number(year.toInt() - 1);
    const bool clear = c.printClearLeave;
    struct Heading { const char* l1; const char* l2; double x; };
    const Heading annual[] = {{"Employee No", "", 0}, {"Name", "", 22}, {"(A) Entitlement", "", 62},
                              {"(B) B/F", "", 78}, {"(C) Adjust", "", 94}, {"(d) Current", "Entitlement", 110},
                              {"(E) Entitlement", "(B)+(C)+(D)", 126}, {"(F) Year-To-Date", "Leave Taken", 142},
                              {"(G) Balance", "(E)-(F)", 158}, {"(H) Year End ", "Balance", 174},
                              {"(I) Leave to be", "cleared by", 190}};
    // Second lines that depend on the year or month are filled in by matching the start of the
    // first line. The match is case-sensitive, so the "(d)" in the table and in the test must stay
    // alike. With monthText "6" that column reads "(A)x6mths".
    for (const Heading& h : annual) {
        QString l2 = s(h.l2);
        if (QLatin1String(h.l1).startsWith(QLatin1String("(A)"))) l2 = year;
        if (QLatin1String(h.l1).startsWith(QLatin1String("(B)"))) l2 = lastYear;
        if (QLatin1String(h.l1).startsWith(QLatin1String("(d)"))) l2 = s("(A)x") + c.monthText + s("mths");
        if (QLatin1String(h.l1).startsWith(QLatin1String("(I)"))) {
            if (!clear) continue;
            l2 = s("30/06/") + year;
        }
        const QString l1 = s(h.l1);
        for (int line = 0; line < 2; ++line) {
            const QString text = line == 0 ? l1 : l2;
            // Both heading sets occupy the same area, and each cell returns its text only for its
            // own kind of leave code, so just one set prints per group. The text is copied into
            // the closure because it is evaluated after this function has returned.
            auto& e = header.add(ElementKind::Computed, QRectF(h.x, 5 + line * 4, 16, 4));
            e.compute = [text](const report::Row& row) {
                return row.value(s("LEAVE_CODE")).asString() == QLatin1String("ANNU") ? text : QString();
            };
            e.font = small;
            e.name = s("annualheading");
        }
    }
    // These start at the same x positions as the first five annual headings, and the test on
    // "ANNU" is the reverse of the one above. Changing only one of the two tests would print both
    // sets over each other or neither.
    const Heading other[] = {{"Employee No", "", 0}, {"Name", "", 22}, {"Actual", "Entitlement", 62},
                             {"YTD", "Leave Taken", 78}, {"Year End", "Balance", 94}};
    for (const Heading& h : other) {
        for (int line = 0; line < 2; ++line) {
            const QString text = s(line == 0 ? h.l1 : h.l2);
            auto& e = header.add(ElementKind::Computed, QRectF(h.x, 5 + line * 4, 16, 4));
            e.compute = [text](const report::Row& row) {
                return row.value(s("LEAVE_CODE")).asString() == QLatin1String("ANNU") ? QString() : text;
            };
            e.font = small;
            e.name = s("otherheading");
        }
    }
}

// Each detail line carries the cells of both heading sets, and filters blank those that do not
// belong to the row's leave code. Employee number and name have no filter, as both sets show them.
// The x positions must stay equal to those in annualLeaveHeadings.
void annualLeaveDetail(report::Band& d, const ReportCriteria& c, const report::Font& small)
{
    using report::Align;
    using report::ElementKind;
    const bool clear = c.printClearLeave;
    d.height = 4;
    const auto annualOnly = [](const char* field) {
        const QString f = s(field);
        return [f](const report::Row& row, const QString& t) {
            return row.value(s("LEAVE_CODE")).asString() == QLatin1String("ANNU") ? t : QString();
        };
    };
    const auto otherOnly = [](const report::Row& row, const QString& t) {
        return row.value(s("LEAVE_CODE")).asString() == QLatin1String("ANNU") ? QString() : t;
    };
    d.field(s("EMP_NO"), QRectF(0, 0, 22, 4)).font = small;
    d.field(s("EMP_NAME"), QRectF(22, 0, 40, 4)).font = small;
    struct Col { const char* field; double x; const char* name; };
    const Col annualCols[] = {{"YTDENT", 62, "A"}, {"BF", 78, "B"}, {"ADJU", 94, "C"}, {"AENTITLE", 110, "D"},
                              {"", 126, "E"}, {"TAKEN", 142, "F"}, {"AVAIL", 158, "G"}, {"YTDBAL", 174, "H"},
                              {"CLEAR", 190, "I"}};
    for (const Col& col : annualCols) {
        // The same flag drops the heading of this column, so column and heading appear or
        // disappear together.
        if (QLatin1String(col.name) == QLatin1String("I") && !clear) continue;
        report::Element* e;
        if (QLatin1String(col.name) == QLatin1String("E")) {
            e = &d.add(ElementKind::Computed, QRectF(col.x, 0, 16, 4));
            e->compute = [](const report::Row& row) {
                return (row.value(s("AENTITLE")).asMoney() + row.value(s("BF")).asMoney()).toString(2);
            };
        } else {
            e = &d.field(s(col.field), QRectF(col.x, 0, 16, 4), Align::Right);
        }
        e->align = Align::Right;
        e->font = small;
        e->getText = annualOnly(col.field);
        e->name = s("col") + s(col.name);
    }
    // The three cells for other leave codes lie on top of columns A, B and C at 62, 78 and 94.
    // otherOnly empties them on "ANNU" rows, where the annual cells print instead.
    auto& ent = d.add(ElementKind::Computed, QRectF(62, 0, 16, 4));
    ent.compute = [](const report::Row& row) {
        return (row.value(s("AENTITLE")).asMoney() + row.value(s("BF")).asMoney()).toString(2);
    };
    ent.getText = otherOnly;
    ent.align = Align::Right;
    ent.font = small;
    ent.name = s("otherEntitlement");
    auto& tk = d.field(s("TAKEN"), QRectF(78, 0, 16, 4), Align::Right);
    tk.getText = otherOnly;
    tk.font = small;
    tk.name = s("otherTaken");
    auto& av = d.field(s("AVAIL"), QRectF(94, 0, 16, 4), Align::Right);
    av.getText = otherOnly;
    av.font = small;
    av.name = s("otherBalance");
}

// The annual-leave statement per department.
void annualLeaveStatement(report::Report& rep, const Descriptions& desc, const LeaveReportContext& ctx,
                          const ReportCriteria& c, const report::Font& small)
{
    using report::Align;
    using report::ElementKind;
    report::Group dep;
    dep.field = s("DEPARTMENT_CODE");
    dep.newPage = true;
    dep.header.height = 6;
    // The description comes first here, as in "Sales(S01)", unlike the code-first form of
    // withDescription; an unknown department prints its bare code. desc is captured by value
    // because the closure outlives the caller's table.
    dep.header.add(ElementKind::Computed, QRectF(0, 0, 120, 5)).compute = [desc](const report::Row& row) {
        const QString code = row.value(s("DEPARTMENT_CODE")).asString();
        const auto it = desc.constFind(s("DEP|") + code);
        return it == desc.constEnd() ? code : *it + s("(") + code + s(")");
    };
    dep.header.elements.last().name = s("department");
    rep.groups << dep;
    report::Group lv;
    lv.field = s("LEAVE_CODE");
    // Tall enough for the leave code line and the two heading lines, which annualLeaveHeadings
    // sets at 5 and 9, each 4 high.
    lv.header.height = 14;
    lv.header.add(ElementKind::Computed, QRectF(0, 0, 60, 4)).compute = [desc](const report::Row& row) {
        return withDescription(desc, s("LEA"), row.value(s("LEAVE_CODE")).asString());
    };
    lv.header.elements.last().name = s("leavecode");
    annualLeaveHeadings(lv.header, ctx.loginYear(), c, small);
    rep.groups << lv;
    annualLeaveDetail(rep.detail, c, small);
}

} // namespace

// Reads the rows that WKLEAVE already holds for ctx.userId and does not build them, so a call
// without a prior fill reports whatever is there. The leave year serves only to caption the
// months.
report::PreparedReport PrepareLeaveBalanceReport(db::Database& db, const LeaveReportContext& ctx,
                                                 const ReportCriteria& c, const LoginLeaveYear& leaveYear)
{
    using report::Align;
    using report::ElementKind;
    const QString group1 = GroupColumnName(c.group1Value);
    const QString group2 = GroupColumnName(c.group2Value);
    const bool g1 = group1 != QLatin1String("NA");
    const bool g2 = group2 != QLatin1String("NA");
    const QString cat1 = GroupCodeCategory(group1);
    const QString cat2 = GroupCodeCategory(group2);
    // The leave group breaks on the leave code unless both groups are off
    // and the employees are ordered by name or number.
    const bool leaveBreak = g1 || g2 || c.nameOrder == QLatin1String("LEAVE_CODE");
    const int format = c.formatIndex;
    const Descriptions desc = readDescriptions(db);

    // ---- the rows -------------------------------------------------------
    QStringList fields{s("USERID"), s("LEAVE_CODE"), s("EMP_NO"), s("EMP_NAME"), s("DEPARTMENT_CODE"), s("COST_CENTRE_CODE"),
                       s("COMPANY_CODE"), s("SECTION_CODE"), s("DIVISION_CODE"), s("FULLENT"), s("ADJU"), s("FORFEIT"),
                       s("BF"), s("AENTITLE"), s("TAKEN"), s("AVAIL"), s("YTDBAL"), s("YTDENT")};
    QStringList months;
    // Pads the month to two digits, giving TAKEN_MTH01 to TAKEN_MTH12.
    for (int m = 1; m <= 12; ++m) months << QStringLiteral("TAKEN_MTH%1").arg(m, 2, 10, QLatin1Char('0'));
    QStringList all = fields + months;
    all << s("TOTAL") << s("CLEAR");

    report::Report r;
    r.name = s("Leave Balance Report");
    r.caption = s("Leave Balance Report");
    r.previewZoom = 0.85;
    r.page.marginTop = r.page.marginBottom = 6.35;
    r.page.marginLeft = r.page.marginRight = 2.54;
    if (format == 2) {
        r.page.paper = report::Paper::Fanfold;
        r.page.orientation = report::Orientation::Landscape;
    }
    // Taken after the paper and orientation are set, because the usable width follows from them.
    const double width = r.page.sizeMm().width() - r.page.marginLeft - r.page.marginRight;

    report::PreparedReport out(r, all);
    // An unknown group or name order throws InputError here, before the work table is queried.
    // From this point the bands are added to out.report and no longer to r.
    addLeaveBalanceRows(db, ctx.userId, LeaveBalanceOrderBy(group1, group2, c.nameOrder), fields, months, out);

    // ---- header ----------------------------------------------------------
    report::Report& rep = out.report;
    report::Band& head = rep.pageHeader;
    leaveBalanceHeading(head, ctx, c, width, format, g1, g2);

    report::Font small;
    small.points = 7;
    const double top = 20;

    // The statement has its own fixed groups and returns early, so the subtotal, grand total and
    // new-page choices in the criteria have no effect on it.
    if (format == 1) {
        annualLeaveStatement(rep, desc, ctx, c, small);
        return out;
    }

    // ---- summary and monthly layouts --------------------------------------
    const bool monthly = format == 2;
    const QStringList captions = LeaveYearMonthCaptions(leaveYear.start);
    struct Column { QString field; QString h1, h2; double x, w; };
    QList<Column> cols;
    // The name gives up 12 when a leave code column is needed, so the figures start at the same
    // place either way: 18 + 52 = 70, or 18 + 40 + 12 = 70.
    const double nameWidth = leaveBreak ? 52 : 40;
    cols << Column{s("EMP_NO"), s("Employee No"), QString(), 0, 18} << Column{s("EMP_NAME"), s("Name"), QString(), 18, nameWidth};
    double x = 18 + nameWidth;
    if (!leaveBreak) {
        cols << Column{s("LEAVE_CODE"), s("Leave Code"), QString(), x, 12};
        x += 12;
    }
    // The 9 is the six head figures plus the three tail figures, which share the rest of the line.
    // With a usable width of 205 each gets (205 - 70) / 9 = 15. Adding a figure to either table
    // means changing this number too.
    const double fig = monthly ? 16 : (width - x) / 9;
    for (const Figure& f : kHeadFigures) {
        QString h1 = s(f.heading1), h2 = s(f.heading2);
        if (monthly && QLatin1String(f.field) == QLatin1String("FULLENT")) h1 = s("Cur Year");
        if (monthly && QLatin1String(f.field) == QLatin1String("TOTAL")) h1 = s("YTD "), h2 = s("Entitlement");
        cols << Column{s(f.field), h1, h2, x, fig};
        x += fig;
    }
    if (monthly) {
        for (int m = 0; m < 12; ++m) {
            // Month columns count from the start of the leave year and pair with the captions by
            // index: for a year starting in April, TAKEN_MTH01 is headed "Apr" and TAKEN_MTH10
            // "Jan".
            cols << Column{months[m], captions[m], QString(), x, fig};
            x += fig;
        }
    }
    for (const Figure& f : kTailFigures) {
        QString h1 = s(f.heading1), h2 = s(f.heading2);
        if (monthly && QLatin1String(f.field) == QLatin1String("TAKEN")) h2 = s("Leave Taken");
        cols << Column{s(f.field), h1, h2, x, fig};
        x += fig;
    }
    for (const Column& col : cols) {
        head.text(col.h1, QRectF(col.x, top, col.w, 4)).font = small;
        head.elements.last().name = s("heading:") + col.field;
        if (!col.h2.isEmpty()) {
            head.text(col.h2, QRectF(col.x, top + 4, col.w, 4)).font = small;
            head.elements.last().name = s("heading:") + col.field;
        }
        // The same three text columns are left out of the totals below; a new text column needs
        // adding to both tests.
        const bool text = col.field == QLatin1String("EMP_NO") || col.field == QLatin1String("EMP_NAME")
                          || col.field == QLatin1String("LEAVE_CODE");
        auto& e = rep.detail.field(col.field, QRectF(col.x, 0, col.w, 4), text ? Align::Left : Align::Right);
        e.font = small;
        e.name = col.field;
    }
    rep.detail.height = 4;
    // Places a sum under each figure column at the same x and width. scope is the index of the
    // group to be summed, or -1 for the whole report. The band height is set here, so a footer
    // that gets no totals is not given one. The prefix keeps element names apart, as in
    // "group1:TAKEN".
    const auto totals = [&](report::Band& band, int scope, const QString& prefix) {
        for (const Column& col : cols) {
            if (col.field == QLatin1String("EMP_NO") || col.field == QLatin1String("EMP_NAME")
                || col.field == QLatin1String("LEAVE_CODE"))
                continue;
            auto& e = band.add(ElementKind::Sum, QRectF(col.x, 0, col.w, 4));
            e.field = col.field;
            e.scope = scope;
            e.align = Align::Right;
            e.font = small;
            e.name = prefix + col.field;
        }
        band.height = 5;
    };
    // Returns a closure that owns its column, category and descriptions, since it is evaluated per
    // row after this function has returned.
    const auto groupValue = [desc](const QString& column, const QString& category) {
        return [desc, column, category](const report::Row& row) {
            return withDescription(desc, category, row.value(column).asString());
        };
    };
    // Counts the groups added so far and so equals the index of the next one in rep.groups. With
    // both groups on, the leave group is 2; with only group 2 on, group 2 is 0 and the leave group
    // 1. totals must therefore be called before the increment.
    int level = 0;
    if (g1) {
        report::Group g;
        g.field = group1;
        g.newPage = c.newPageGroup1;
        g.header.height = 5;
        g.header.text(c.group1Text + s(" : "), QRectF(0, 0, 25, 5)).name = s("group1label");
        g.header.add(ElementKind::Computed, QRectF(25, 0, 100, 5)).compute = groupValue(group1, cat1);
        g.header.elements.last().name = s("group1");
        if (c.subTotal1) {
            g.footer.add(ElementKind::Computed, QRectF(0, 0, 60, 5)).compute = [group1](const report::Row& row) {
                return s("Subtotal : (") + row.value(group1).asString() + s(")");
            };
            g.footer.elements.last().name = s("group1subtotal");
            totals(g.footer, level, s("group1:"));
        }
        rep.groups << g;
        ++level;
    }
    if (g2) {
        report::Group g;
        g.field = group2;
        g.newPage = c.newPageGroup2;
        g.header.height = 5;
        g.header.text(c.group2Text + s(" : "), QRectF(0, 0, 25, 5)).name = s("group2label");
        g.header.add(ElementKind::Computed, QRectF(25, 0, 100, 5)).compute = groupValue(group2, cat2);
        g.header.elements.last().name = s("group2");
        if (c.subTotal2) {
            g.footer.add(ElementKind::Computed, QRectF(0, 0, 60, 5)).compute = [group2](const report::Row& row) {
                return s("Subtotal : (") + row.value(group2).asString() + s(")");
            };
            g.footer.elements.last().name = s("group2subtotal");
            totals(g.footer, level, s("group2:"));
        }
        rep.groups << g;
        ++level;
    }
    {
        report::Group g;
        // This innermost group is always present. Without a leave break it follows the employee
        // name or number, has no header, and its subtotal adds up the leave codes of one employee
        // under a plain "subtotal" caption.
        g.field = leaveBreak ? s("LEAVE_CODE") : c.nameOrder;
        g.newPage = c.newPageGroup3;
        if (leaveBreak) {
            g.header.height = 5;
            g.header.text(s("Leave Type "), QRectF(0, 0, 20, 5));
            g.header.add(ElementKind::Computed, QRectF(20, 0, 100, 5)).compute = groupValue(s("LEAVE_CODE"), s("LEA"));
            g.header.elements.last().name = s("leavecode");
        }
        if (c.subTotal3) {
            auto& cap = g.footer.add(ElementKind::Computed, QRectF(0, 0, 60, 5));
            if (leaveBreak)
                cap.compute = [](const report::Row& row) {
                    return s("Subtotal : (") + row.value(s("LEAVE_CODE")).asString() + s(")");
                };
            else
                cap.text = s("subtotal");
            cap.name = s("leavesubtotal");
            totals(g.footer, level, s("leave:"));
        }
        rep.groups << g;
    }
    if (c.subTotal) {
        rep.summary.text(s("Grand Total"), QRectF(0, 0, 40, 5)).name = s("grandtotal");
        // Scope -1 belongs to no group, so these sums run over all rows.
        totals(rep.summary, -1, s("grand:"));
    }
    return out;
}

// The work table is filled before the report is prepared from it, with the same criteria for both,
// so rows and grouping agree. Nothing is laid out or shown here; the caller gets the build result
// along with the report.
LeaveBalanceResult RunLeaveBalanceReport(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& criteria,
                                         ui::Prompt& prompt, ui::Progress& progress)
{
    LeaveBalanceResult result;
    LeaveWorkTableBuilder builder(db, ctx, criteria, prompt, progress);
    result.build = builder.FillWorkTable(GroupColumnName(criteria.group1Value), GroupColumnName(criteria.group2Value));
    result.report = PrepareLeaveBalanceReport(db, ctx, criteria, result.build.leaveYear);
    return result;
}

} // namespace velto::reports
