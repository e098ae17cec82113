/*
 * Builds the allowance checking report, a list of pay items by allowance code with counts and
 * totals, and supplies the cycle items and code list that go with it. The parameters first settle
 * one of five layouts, and that choice steers the SQL, the line numbers and the printed bands
 * alike. build() checks the group levels, has allowanceSelection compose the query, lets
 * addAllowanceRows turn its rows into report rows, and then has AllowanceLayout add the header,
 * groups and totals. The sort order of the query and the nesting of the report groups depend on
 * each other, so a change to one needs a look at the other.
 */
#include "reports/checking/allowance_check.h"

#include "common/sql/employee_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "reports/customer_variants.h"
#include "reports/payroll_register.h"
#include "reports/report_layouts.h"
#include "reports/report_log.h"
#include "reports/report_titles.h"

#include <QHash>

namespace velto::reports {

namespace {

// Stands for "no level chosen" in group2 and group3; the layout choice, the sort order and the
// level groups all test for it.
const QString kNa = QStringLiteral("NA");
const QString kAmountFormat = QStringLiteral("###,##0.00");

// The item positions of the dialog's cycle group.
enum CycleItem { MidMonth = 0, EndMonth, SpecialPeriod, BonusPeriod, FullMonth, MidAndEnd };

// The level columns the dialog offers; nothing else reaches the SQL.
QString checkedLevel(const QString& field, bool third)
{
    // "NA" passes through unchanged, so callers can go on testing the result against kNa.
    if (field == kNa)
        return field;
    // A column name cannot be bound as a parameter, and the level ends up as text in the ORDER BY,
    // hence the fixed list.
    static const QStringList offered = {QStringLiteral("DEPARTMENT_CODE"), QStringLiteral("COST_CENTRE_CODE"),
                                        QStringLiteral("COMPANY_CODE")};
    // The section is accepted as the third level only; as a second level it ends in the InputError
    // below.
    if (offered.contains(field) || (third && field == QLatin1String("SECTION_CODE")))
        return field;
    throw InputError(QStringLiteral("Invalid group field ") + field);
}

// The heading word for a level column. "NA" gives an empty string, which leaves the landscape
// column heading blank when no second level is chosen.
QString levelCaption(const QString& field)
{
    if (field == QLatin1String("DEPARTMENT_CODE")) return QStringLiteral("Department");
    if (field == QLatin1String("COST_CENTRE_CODE")) return QStringLiteral("Cost Centre");
    if (field == QLatin1String("COMPANY_CODE")) return QStringLiteral("Company");
    if (field == QLatin1String("SECTION_CODE")) return QStringLiteral("Section");
    if (field == QLatin1String("CATEGORY_CODE")) return QStringLiteral("Category");
    return QString();
}

// The CATEGORY value under which the CODE table keeps the descriptions of a level. An empty result
// tells levelDescriptions that there is nothing to load.
QString codeCategoryOf(const QString& field)
{
    if (field == QLatin1String("DEPARTMENT_CODE")) return QStringLiteral("DEP");
    if (field == QLatin1String("COST_CENTRE_CODE")) return QStringLiteral("CST");
    if (field == QLatin1String("COMPANY_CODE")) return QStringLiteral("COM");
    if (field == QLatin1String("SECTION_CODE")) return QStringLiteral("SEC");
    if (field == QLatin1String("CATEGORY_CODE")) return QStringLiteral("CAT");
    return QString();
}

// The report's columns, in the order in which addAllowanceRows lists its values. A column added,
// removed or moved here needs the same change there, or values land under the wrong names.
const QStringList kFields = {
    QStringLiteral("LN"),           QStringLiteral("EMP_NO"),           QStringLiteral("EMP_NAME"),
    QStringLiteral("DEPARTMENT_CODE"), QStringLiteral("COST_CENTRE_CODE"), QStringLiteral("SECTION_CODE"),
    QStringLiteral("CATEGORY_CODE"), QStringLiteral("COMPANY_CODE"),    QStringLiteral("ALLW_DED_CODE"),
    QStringLiteral("PERIOD"),       QStringLiteral("AMOUNT"),           QStringLiteral("DIEM_CODE"),
    QStringLiteral("FREQUENCY"),    QStringLiteral("DIEM_AMT"),         QStringLiteral("TAX_AMOUNT"),
    QStringLiteral("CODE_DESC"),    QStringLiteral("G2_DESC"),          QStringLiteral("G3_DESC"),
};

} // namespace

// The choices of the cycle group. The first five must keep the positions of CycleItem, because
// AllowanceCheckPeriodLine picks its wording by index; the items after them are printed by their
// own text.
QStringList AllowanceCheckCycleItems(bool claimCycles)
{
    QStringList items = {QStringLiteral("Mid Month"),    QStringLiteral("End Month"),  QStringLiteral("Special Period"),
                         QStringLiteral("Bonus Period "), QStringLiteral("Full Month"), QStringLiteral("Mid And End")};
    // The weeks take positions 6 to 10, so the two claim items, when present, come at 11 and 12
    // and shift nothing before them.
    for (int i = 1; i <= 5; ++i)
        items << QStringLiteral("Week%1").arg(i);
    if (claimCycles)
        items << QStringLiteral("1st Claim") << QStringLiteral("2st Claim");
    return items;
}

// Picks the layout by precedence, not by combination: diem wins over a third level, that over code
// first, and that over detailed. With codeFirst and detailed both set and group3 "NA", the result
// is CodeFirst and the detailed flag has no effect.
AllowanceCheckLayout AllowanceCheckParams::layout() const
{
    if (diem)
        return AllowanceCheckLayout::Diem;
    if (group3 != kNa)
        return AllowanceCheckLayout::Landscape;
    if (codeFirst)
        return AllowanceCheckLayout::CodeFirst;
    return detailed ? AllowanceCheckLayout::Detailed : AllowanceCheckLayout::ByCode;
}

// Turns the cycle choice into run codes by the rule of the report dialogs. The dialog's "2st
// Claim" is first reworded to "2nd Claim" on a copy, so the caller's choice, which the period line
// prints, keeps its text.
RunCodes AllowanceCheckRunCodes(const CycleChoice& cycle)
{
    CycleChoice c = cycle;
    // The dialog's caption of the second claim run.
    if (c.itemText == QLatin1String("2st Claim"))
        c.itemText = QStringLiteral("2nd Claim");
    return RunCodesFor(RunCodeRule::ReportDialog, c);
}

// The header's period line. From 202401 to 202403 with End Month and the special box ticked it
// reads "Period : 202401 To 202403 Month : end Month(include Special Run)".
QString AllowanceCheckPeriodLine(const AllowanceCheckParams& p)
{
    const AllowanceCheckLayout l = p.layout();
    QString line = QStringLiteral("Period : ") + p.periodFrom;
    // Only the ByCode and CodeFirst layouts shorten a single period to "Period : 202401"; the
    // other three print "To" even when both ends are equal.
    const bool sameShort = (l == AllowanceCheckLayout::ByCode || l == AllowanceCheckLayout::CodeFirst)
                           && p.periodFrom == p.periodTo;
    if (!sameShort)
        line += QStringLiteral(" To ") + p.periodTo;
    QString name;
    switch (p.cycle.index) {
    case MidMonth: name = QStringLiteral("Mid Month"); break;
    case EndMonth: name = QStringLiteral("end Month"); break;
    case SpecialPeriod: name = QStringLiteral("Special Month"); break;
    case BonusPeriod: name = QStringLiteral("Bonus Month"); break;
    case FullMonth: name = QStringLiteral("Full Month"); break;
    default: name = p.cycle.itemText; break;   // "Mid And End", "Week1", "1st Claim", ...
    }
    // Both boxes must be tested together first; otherwise the special branch would take that case
    // and the bonus run would go unmentioned.
    QString suffix;
    if (p.cycle.special && p.cycle.bonus)
        suffix = QStringLiteral("(include Special & bonus Run)");
    else if (p.cycle.special)
        suffix = QStringLiteral("(include Special Run)");
    else if (p.cycle.bonus)
        suffix = QStringLiteral("(include Bonus Run)");
    return line + QStringLiteral(" Month : ") + name + suffix;
}

AllowanceCheckReport::AllowanceCheckReport(db::Database& db, const ReportSession& session) : db_(db), session_(session) {}

// The allowance codes of one year with their descriptions, in code order; a year without rows
// gives an empty list. build() uses it to describe the codes it prints.
QList<AllowanceCheckCode> AllowanceCheckReport::codes(const QString& year) const
{
    // DESC is an SQL keyword, so the column name needs its brackets.
    db::Query q(db_, QStringLiteral("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y ORDER BY ALLOW_CODE"));
    q.bind(QStringLiteral("Y"), year);
    QList<AllowanceCheckCode> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("ALLOW_CODE")), q.text(QStringLiteral("DESC"))});
    return out;
}

namespace {

// The selected pay items, in the order the layout groups them.
common::SqlFilter allowanceSelection(const ReportSession& session, const AllowanceCheckParams& p, const QString& g2,
                                     const QString& g3)
{
    // Taken from layout() rather than from the single flags, so the selected columns agree with
    // the layout that is later drawn.
    const AllowanceCheckLayout layout = p.layout();
    const bool diem = layout == AllowanceCheckLayout::Diem;
    const bool grouped = layout == AllowanceCheckLayout::Detailed;
    const RunCodes runs = AllowanceCheckRunCodes(p.cycle);
    const Variants variants = Variants::from(session.customer);
    // The diem list reads the diem columns but no section or category, while the others do the
    // reverse. addAllowanceRows copes with the difference by asking whether a column exists.
    QString select;
    if (diem)
        select = QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, "
                                "EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPLOYEE.COMPANY_CODE AS COMPANY_CODE, "
                                "P_DTRXAW.ALLW_DED_CODE, P_DTRXAW.DIEM_CODE, P_DTRXAW.PERIOD, P_DTRXAW.AMOUNT, "
                                "P_DTRXAW.FREQUENCY, P_DTRXAW.DIEM_AMT");
    else
        select = QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, "
                                "EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPSERV.SECTION AS SECTION_CODE, "
                                "EMPSERV.CATEGORY AS CATEGORY_CODE, EMPSERV.COMPANY AS COMPANY_CODE, P_DTRXAW.ALLW_DED_CODE, ")
                 + (grouped ? QStringLiteral("P_DTRXAW.PERIOD, SUM(P_DTRXAW.AMOUNT) AS AMOUNT")
                            : QStringLiteral("P_DTRXAW.PERIOD, P_DTRXAW.AMOUNT"));
    // The USERID condition limits the joined EMPSERV rows to the current user's. Without it, an
    // employee with rows under several users would have the same pay item listed and totalled
    // several times.
    common::SqlFilter f = common::SqlFilter::constant(
        select + QStringLiteral(" FROM EMPLOYEE EMPLOYEE JOIN P_DTRXAW P_DTRXAW ON P_DTRXAW.EMPCODE = EMPLOYEE.EMP_NO "
                                "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(session.user.userId));
    f.appendText(QStringLiteral(" AND P_DTRXAW.PERIOD >= ") + f.addParam(p.periodFrom) + QStringLiteral(" AND P_DTRXAW.PERIOD <= ")
                 + f.addParam(p.periodTo));
    // When the cycle covers every run there is no CYCLE condition at all. Otherwise the run codes
    // are joined by OR, and the brackets keep those ORs from loosening the AND conditions around
    // them.
    if (!TakesEveryRun(runs)) {
        QStringList refs;
        for (const QString& c : runs)
            refs << QStringLiteral("P_DTRXAW.CYCLE = ") + f.addParam(c);
        f.appendText(QStringLiteral(" AND (") + refs.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    // Both ends of the code range are included, so the same code in codeFrom and codeTo selects
    // just that code. The closing blank separates the filter that follows.
    f.appendText(QStringLiteral(" AND P_DTRXAW.ALLW_DED_CODE >= ") + f.addParam(p.codeFrom)
                 + QStringLiteral(" AND P_DTRXAW.ALLW_DED_CODE <= ") + f.addParam(p.codeTo) + QLatin1Char(' '));
    // The session filters are joined on with nothing but a blank between them, so a filter that
    // holds a condition has to bring its own leading AND.
    f.append(session.filters.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(session.filters.employeeFilter);
    f.appendText(QStringLiteral(" "));
    // The diem list applies the hidden wage filter for every customer; the other layouts leave it
    // out when the customer's variant shows hidden wages.
    if (diem || !variants.allowanceCheckShowsHiddenWages)
        f.append(common::HideWageFilter(session.user.hideWage, session.filters.hideWageCondition));
    // Leaves the five listed codes out even if they fall within the code range. The diem list
    // ignores this option.
    if (!diem && p.excludeFund) {
        QStringList refs;
        for (const char* c : {"CDAC", "MOSQ", "SINDA", "EUCF", "COMC"})
            refs << f.addParam(QString::fromLatin1(c));
        f.appendText(QStringLiteral(" AND P_DTRXAW.ALLW_DED_CODE NOT IN (") + refs.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    // Detailed merges the runs of a period: 100.00 and 50.00 for one employee, code and period
    // become one row of 150.00. Every selected column outside the SUM must be listed here, and
    // since RID is not, it cannot serve as a sort key in this layout.
    if (grouped)
        f.appendText(QStringLiteral(" GROUP BY EMPSERV.COMPANY, EMPSERV.DEPARTMENT, EMPSERV.CATEGORY, EMPSERV.COST_CENTRE, "
                                    "EMPSERV.SECTION, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, P_DTRXAW.ALLW_DED_CODE, P_DTRXAW.PERIOD"));
    // The employee number follows the name so that two people with the same name do not have their
    // rows mixed, which would split the employee groups of the detailed layout.
    const QString employee = p.orderByName ? QStringLiteral("EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO") : QStringLiteral("EMPLOYEE.EMP_NO");
    QStringList order;
    if (diem) {
        order << QStringLiteral("P_DTRXAW.ALLW_DED_CODE") << employee;
    } else {
        // With codeFirst and a department level the order is code, department, employee; without
        // codeFirst it is department, code, employee. byCodeLayout nests its groups the same two
        // ways.
        if (p.codeFirst)
            order << QStringLiteral("P_DTRXAW.ALLW_DED_CODE");
        // The level is known here by its alias, such as DEPARTMENT_CODE, while the sort names the
        // EMPSERV column itself, so CodeFieldTable translates it.
        if (g2 != kNa)
            order << QStringLiteral("EMPSERV.") + common::CodeFieldTable(g2);
        if (g3 != kNa)
            order << QStringLiteral("EMPSERV.") + common::CodeFieldTable(g3);
        if (p.codeFirst)
            order << employee;
        else if (grouped)
            order << QStringLiteral("P_DTRXAW.ALLW_DED_CODE") << employee << QStringLiteral("P_DTRXAW.PERIOD");
        else
            order << QStringLiteral("P_DTRXAW.ALLW_DED_CODE") << employee;
    }
    // Rows that tie keep one order on both engines.
    if (!grouped)
        order << QStringLiteral("P_DTRXAW.PERIOD") << QStringLiteral("P_DTRXAW.RID");
    f.appendText(QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")));
    return f;
}

// Each level code's description, keyed by its category + "\t" + code.
QHash<QString, QString> levelDescriptions(db::Database& db, const QString& g2, const QString& g3)
{
    // The category is part of the key because a department and a cost centre may share a code:
    // "DEP\tA1" and "CST\tA1" stay two entries.
    QHash<QString, QString> levelDesc;   // category + "\t" + code
    for (const QString& field : {g2, g3}) {
        const QString cat = codeCategoryOf(field);
        // An unused level has no category, so no query runs for it.
        if (cat.isEmpty())
            continue;
        db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C"));
        q.bind(QStringLiteral("C"), cat);
        for (q.open(); !q.eof(); q.next())
            levelDesc.insert(cat + QLatin1Char('\t') + q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC")));
    }
    return levelDesc;
}

// Runs the selection and adds one report row per result row, working out the line number, the
// taxable part and the descriptions on the way. The level descriptions are loaded beforehand,
// which spares a lookup query per row.
void addAllowanceRows(db::Database& db, const ReportSession& session, const common::SqlFilter& f,
                      const AllowanceCheckParams& p, const QString& g2, const QString& g3,
                      const QHash<QString, QString>& codeDesc, report::PreparedReport& prepared)
{
    const AllowanceCheckLayout layout = p.layout();
    const bool diem = layout == AllowanceCheckLayout::Diem;
    const QHash<QString, QString> levelDesc = levelDescriptions(db, g2, g3);
    // A code without an entry in the CODE table is shown as the bare code instead of a blank.
    auto describe = [&](const QString& field, const QString& value) {
        const auto it = levelDesc.constFind(codeCategoryOf(field) + QLatin1Char('\t') + value);
        return it == levelDesc.constEnd() ? value : *it;
    };
    db::Query q(db);
    f.applyTo(q);
    // Only the opening of the query is covered: the failed SQL goes to the log and the user gets
    // the driver's message as an Error. A failure while stepping through the rows passes on
    // unchanged.
    try {
        q.open();
    } catch (const db::DbError& e) {
        LogFailedSql(session, e.driverMessage(), e.sql());
        throw Error(QStringLiteral("SQL ERROR ") + e.driverMessage());
    }
    QString lastKey;
    int ln = 0;
    for (; !q.eof(); q.next()) {
        // Gives an empty string for a column the current layout did not select, such as
        // SECTION_CODE in the diem list or DIEM_CODE in the others.
        auto text = [&](const char* c) { return q.hasColumn(QString::fromLatin1(c)) ? q.text(QString::fromLatin1(c)) : QString(); };
        const QString code = text("ALLW_DED_CODE");
        // The line number counts within the code; in the plain list the
        // code groups sit inside the second level.
        const QString key = (layout == AllowanceCheckLayout::ByCode && g2 != kNa ? text(g2.toLatin1().constData()) : QString())
                            + QLatin1Char('\t') + code;
        // Departments D1, D1, D2 under one code number 1, 2, 1 in the ByCode layout but 1, 2, 3 in
        // CodeFirst, where the level is not in the key. The key contains a tab even when its parts
        // are empty, so it differs from the empty lastKey and the first row gets 1.
        ln = key == lastKey ? ln + 1 : 1;
        lastKey = key;
        const Money amount = q.money(QStringLiteral("AMOUNT"));
        Money diemAmt, taxAmt, freq;
        if (diem) {
            diemAmt = q.money(QStringLiteral("DIEM_AMT"));
            freq = q.money(QStringLiteral("FREQUENCY"));
            // The taxable part is what exceeds the diem amount and does not go below zero: 120.00
            // against 80.00 gives 40.00, and 60.00 against 80.00 gives 0.00.
            taxAmt = amount - diemAmt > Money() ? amount - diemAmt : Money();
        }
        const QString v2 = g2 != kNa ? text(g2.toLatin1().constData()) : QString();
        const QString v3 = g3 != kNa ? text(g3.toLatin1().constData()) : QString();
        // The values follow the order of kFields. Outside the diem list the frequency is a null
        // value, while the diem and taxable amounts are zero; a code unknown in the login year
        // stands in for its own description.
        prepared.add({db::Value(qint64(ln)), db::Value(text("EMP_NO")), db::Value(text("EMP_NAME")),
                      db::Value(text("DEPARTMENT_CODE")), db::Value(text("COST_CENTRE_CODE")),
                      db::Value(text("SECTION_CODE")), db::Value(text("CATEGORY_CODE")), db::Value(text("COMPANY_CODE")),
                      db::Value(code), db::Value(text("PERIOD")), db::Value(amount),
                      db::Value(text("DIEM_CODE")), diem ? db::Value(freq) : db::Value(), db::Value(diemAmt),
                      db::Value(taxAmt), db::Value(codeDesc.value(code, code)),
                      db::Value(g2 != kNa ? describe(g2, v2) : QString()),
                      db::Value(g3 != kNa ? describe(g3, v3) : QString())});
    }
}

// One layout's bands and groups on the report.
class AllowanceLayout {
public:
    // Sets up the page and measures its usable width. The orientation and paper must be set before
    // sizeMm() is read, since W comes from it and the columns at the right edge are placed from W.
    AllowanceLayout(report::Report& r, const AllowanceCheckParams& p, const QString& g2, const QString& g3)
        : r(r), h(r.pageHeader), p(p), g2(g2), g3(g3), layout(p.layout())
    {
        r.name = QStringLiteral("Allowance Checking Report");
        r.caption = QStringLiteral("Allowance Checking Report");
        r.previewZoom = 0.85;
        r.formatter = RegisterText;
        landscape = layout == AllowanceCheckLayout::Landscape;
        r.page.orientation = landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
        r.page.paper = diem ? report::Paper::Letter : report::Paper::A4;
        W = r.page.sizeMm().width() - r.page.marginLeft - r.page.marginRight;
    }

    void pageHeader(const QString& heading, const QString& userId);
    void byCodeLayout();
    void detailedLayout();
    void landscapeLayout();
    void diemLayout();

private:
    // Adds fixed text in the small font unless told otherwise. The reference returned is to the
    // element in the band, which lets callers set its name in the same statement.
    static report::Element& text(report::Band& b, const QString& t, QRectF rect, report::Align a = report::Align::Left,
                   const report::Font& fnt = kSmall)
    {
        report::Element& e = b.text(t, rect, a);
        e.font = fnt;
        return e;
    }
    // Adds a data column; the column name also becomes the element's name.
    static report::Element& field(report::Band& b, const QString& name, QRectF rect, report::Align a = report::Align::Left,
                    const QString& fmt = QString())
    {
        report::Element& e = b.field(name, rect, a, fmt);
        e.font = kSmall;
        e.name = name;
        return e;
    }
    // Adds a bold total of the column `of`. The scope is `own` in a group footer, for that group's
    // rows, and -1 in the summary, for the grand total.
    static report::Element& sum(report::Band& b, const QString& name, const QString& of, QRectF rect, int scope)
    {
        report::Element& e = b.add(report::ElementKind::Sum, rect);
        e.field = of;
        e.format = kAmountFormat;
        e.align = report::Align::Right;
        e.font = kBold;
        e.scope = scope;
        e.name = name;
        return e;
    }
    static report::Element& count(report::Band& b, const QString& name, QRectF rect, int scope)
    {
        report::Element& e = b.add(report::ElementKind::Count, rect);
        e.align = report::Align::Right;
        e.font = kBold;
        e.scope = scope;
        e.name = name;
        return e;
    }

    // Draws the rule under the column headings and closes the header band just below it: at 20.5
    // the band becomes 21.5 high. The height is overwritten, so a heading placed lower would need
    // a larger y.
    void headRule(double y)
    {
        h.add(report::ElementKind::Line, {0, y, W, 0});
        h.height = y + 1;
    }
    report::Group codeGroup(bool newPage) const;
    static report::Group levelGroup(const QString& fieldName, const QString& descField, bool newPage, const char* name);

    static constexpr int own = report::Element::kOwnGroup;
    // The top of the column headings, just below the three header lines, the last of which ends at
    // 14.5.
    static constexpr double hy = 16;
    // The report, its header band and the parameters are held by reference, so they must outlive
    // this object; build() keeps all of them alive until the layout is done.
    report::Report& r;
    report::Band& h;
    const AllowanceCheckParams& p;
    const QString g2;
    const QString g3;
    const AllowanceCheckLayout layout;
    // Initialised from `layout`, and members are initialised in the order of declaration, so it
    // has to stay below it.
    const bool diem = layout == AllowanceCheckLayout::Diem;
    bool landscape = false;
    double W = 0;
};

// Fills the upper part of the header, common to all layouts. The texts on the left are W - 55
// wide, which keeps them clear of the page number, date, time and user in the last 50 at the
// right.
void AllowanceLayout::pageHeader(const QString& heading, const QString& userId)
{
    text(h, heading, {0, 0, W - 55, 5}, report::Align::Left, kTitle).name = QStringLiteral("company");
    text(h, QStringLiteral("Allowance / Deduction Report ") + QStringLiteral(" From Code : ") + p.codeFrom
                + QStringLiteral(" To : ") + p.codeTo,
         {0, 5.5, W - 55, 4.5}, report::Align::Left, kBold).name = QStringLiteral("title");
    text(h, AllowanceCheckPeriodLine(p), {0, 10.5, W - 55, 4}).name = QStringLiteral("period");
    {
        report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 50, 0, 50, 4});
        pg.text = QStringLiteral("Page %1 of %2");
        pg.font = kSmall;
        pg.align = report::Align::Right;
        report::Element& d = h.add(report::ElementKind::PrintDate, {W - 50, 4, 25, 4});
        d.font = kSmall;
        d.align = report::Align::Right;
        report::Element& tm = h.add(report::ElementKind::PrintTime, {W - 24, 4, 24, 4});
        tm.font = kSmall;
        tm.format = QStringLiteral("hh:nn:ss");
        tm.align = report::Align::Right;
        text(h, QStringLiteral("Userid :") + userId, {W - 50, 8, 50, 4}, report::Align::Right).name
            = QStringLiteral("user");
    }
}

// The code group: its description, a new page as the layout says.
report::Group AllowanceLayout::codeGroup(bool newPage) const
{
    report::Group g;
    // The group breaks on the code but shows the description, so two codes that share a
    // description still get separate totals.
    g.field = QStringLiteral("ALLW_DED_CODE");
    g.newPage = newPage;
    g.reprintHeader = true;
    g.header.height = 5;
    report::Element& c = g.header.field(QStringLiteral("CODE_DESC"), {0, 0.5, 120, 4});
    c.font = kBold;
    c.name = QStringLiteral("codeHeader");
    // The function captures nothing, so it goes on working in the finished report after this
    // layout object is gone.
    if (landscape)
        c.getText = [](const report::Row&, const QString& t) { return QStringLiteral("Allowance : ") + t; };
    return g;
}

// A level's group with its description as header. It breaks on the code column, and the caller
// adds the footer.
report::Group AllowanceLayout::levelGroup(const QString& fieldName, const QString& descField, bool newPage, const char* name)
{
    report::Group g;
    g.field = fieldName;
    g.newPage = newPage;
    g.header.height = 5;
    report::Element& c = g.header.field(descField, {0, 0.5, 120, 4});
    c.font = kBold;
    c.name = QString::fromLatin1(name);
    return g;
}

// Serves both ByCode and CodeFirst, which share their columns and differ in the nesting of the two
// groups, the page breaks and small differences in captions.
void AllowanceLayout::byCodeLayout()
{
    const bool byCode = layout == AllowanceCheckLayout::ByCode;
    text(h, QStringLiteral("Ln"), {0, hy, 10, 4}, report::Align::Left, kBold);
    text(h, QStringLiteral("Employee"), {12, hy, 28, 4}, report::Align::Left, kBold);
    text(h, QStringLiteral("Name"), {42, hy, 90, 4}, report::Align::Left, kBold);
    text(h, QStringLiteral("Amount"), {W - 35, hy, 35, 4}, report::Align::Right, kBold);
    headRule(hy + 4.5);
    report::Group level;
    // Without a second level the group stays empty and is not added below, so only the code totals
    // and the grand total print.
    if (g2 != kNa) {
        level = levelGroup(g2, QStringLiteral("G2_DESC"), byCode && p.newPagePerGroup, "levelHeader");
        level.footer.height = 5;
        text(level.footer, g2 + QStringLiteral(" Total "), {42, 0.5, 80, 4}, report::Align::Left, kBold).name
            = QStringLiteral("levelFooter");
        sum(level.footer, QStringLiteral("levelTotal"), QStringLiteral("AMOUNT"), {W - 35, 0.5, 35, 4}, own);
    }
    // CodeFirst starts a page for each code whatever the options say; ByCode leaves it to
    // newPagePerCode.
    report::Group code = codeGroup(byCode ? p.newPagePerCode : true);
    code.footer.height = 5;
    text(code.footer, QStringLiteral("Total Records"), {12, 0.5, 28, 4}, report::Align::Left, kBold);
    count(code.footer, QStringLiteral("codeCount"), {42, 0.5, 15, 4}, own);
    text(code.footer, byCode ? QStringLiteral("Total  ") : QStringLiteral("Total "), {W - 70, 0.5, 30, 4},
         report::Align::Left, kBold);
    sum(code.footer, QStringLiteral("codeTotal"), QStringLiteral("AMOUNT"), {W - 35, 0.5, 35, 4}, own);
    // The outer group is added first. ByCode totals the codes within a level and CodeFirst the
    // levels within a code, which matches the sort order in allowanceSelection.
    if (byCode) {
        if (g2 != kNa) r.groups.append(level);
        r.groups.append(code);
    } else {
        r.groups.append(code);
        if (g2 != kNa) r.groups.append(level);
    }
    field(r.detail, QStringLiteral("LN"), {0, 0, 10, 4}, report::Align::Left, QStringLiteral("0"));
    field(r.detail, QStringLiteral("EMP_NO"), {12, 0, 28, 4});
    field(r.detail, QStringLiteral("EMP_NAME"), {42, 0, 90, 4});
    field(r.detail, QStringLiteral("AMOUNT"), {W - 35, 0, 35, 4}, report::Align::Right, kAmountFormat);
    r.detail.height = 4;
    text(r.summary, QStringLiteral("Grand Total Records"), {12, 1, 30, 4}, report::Align::Left, kBold);
    count(r.summary, QStringLiteral("grandCount"), {42, 1, 15, 4}, -1);
    text(r.summary, byCode ? QStringLiteral("Total Amount   ") : QStringLiteral("Total Amount  "), {W - 70, 1, 30, 4},
         report::Align::Left, kBold);
    sum(r.summary, QStringLiteral("grandTotal"), QStringLiteral("AMOUNT"), {W - 35, 1, 35, 4}, -1);
    r.summary.add(report::ElementKind::Line, {0, 0.5, W, 0});
    r.summary.height = 6;
}

// Prints a line per period under each employee, with a subtotal per employee inside the code
// group. LN restarts with the code and not with the employee: after one with two periods, the next
// begins at 3.
void AllowanceLayout::detailedLayout()
{
    text(h, QStringLiteral("Ln"), {0, hy, 10, 4}, report::Align::Left, kBold);
    text(h, QStringLiteral("Period"), {12, hy, 28, 4}, report::Align::Left, kBold);
    text(h, QStringLiteral("Amount"), {W - 35, hy, 35, 4}, report::Align::Right, kBold);
    headRule(hy + 4.5);
    report::Group code = codeGroup(p.newPagePerCode);
    code.footer.height = 5;
    text(code.footer, QStringLiteral("Total Records"), {12, 0.5, 28, 4}, report::Align::Left, kBold);
    count(code.footer, QStringLiteral("codeCount"), {42, 0.5, 15, 4}, own);
    text(code.footer, QStringLiteral("Total Allowance  "), {W - 70, 0.5, 30, 4}, report::Align::Left, kBold);
    sum(code.footer, QStringLiteral("codeTotal"), QStringLiteral("AMOUNT"), {W - 35, 0.5, 35, 4}, own);
    r.groups.append(code);
    report::Group emp;
    // Grouped by number rather than name, so employees with the same name keep separate subtotals.
    emp.field = QStringLiteral("EMP_NO");
    emp.header.height = 4.5;
    report::Element& e = emp.header.add(report::ElementKind::Computed, {0, 0.5, 150, 4});
    e.font = kBold;
    e.name = QStringLiteral("employee");
    e.compute = [](const report::Row& row) {
        return row.value(QStringLiteral("EMP_NO")).asString() + QStringLiteral("  ") + row.value(QStringLiteral("EMP_NAME")).asString();
    };
    emp.footer.height = 5;
    text(emp.footer, QStringLiteral("SubTotal "), {W - 70, 0.5, 30, 4}, report::Align::Left, kBold);
    sum(emp.footer, QStringLiteral("employeeTotal"), QStringLiteral("AMOUNT"), {W - 35, 0.5, 35, 4}, own);
    r.groups.append(emp);
    field(r.detail, QStringLiteral("LN"), {0, 0, 10, 4}, report::Align::Left, QStringLiteral("0"));
    field(r.detail, QStringLiteral("PERIOD"), {12, 0, 28, 4});
    field(r.detail, QStringLiteral("AMOUNT"), {W - 35, 0, 35, 4}, report::Align::Right, kAmountFormat);
    r.detail.height = 4;
    text(r.summary, QStringLiteral("Grand Total Records"), {12, 1, 30, 4}, report::Align::Left, kBold);
    count(r.summary, QStringLiteral("grandCount"), {42, 1, 15, 4}, -1);
    text(r.summary, QStringLiteral("Total Amount  "), {W - 70, 1, 30, 4}, report::Align::Left, kBold);
    sum(r.summary, QStringLiteral("grandTotal"), QStringLiteral("AMOUNT"), {W - 35, 1, 35, 4}, -1);
    r.summary.add(report::ElementKind::Line, {0, 0.5, W, 0});
    r.summary.height = 6;
}

// The wide list: code, second level and third level nested in that order. The levels have footers
// but no headers, as their descriptions are repeated on the detail lines.
void AllowanceLayout::landscapeLayout()
{
    // Without a second level it breaks on the department and shows no value.
    const QString level2 = g2 != kNa ? g2 : QStringLiteral("DEPARTMENT_CODE");
    text(h, levelCaption(g2), {0, hy, 45, 4}, report::Align::Left, kBold);
    text(h, levelCaption(g3), {47, hy, 45, 4}, report::Align::Left, kBold);
    text(h, QStringLiteral("Employee"), {94, hy, 28, 4}, report::Align::Left, kBold);
    text(h, QStringLiteral("Name"), {124, hy, 90, 4}, report::Align::Left, kBold);
    text(h, QStringLiteral("Amount"), {W - 35, hy, 35, 4}, report::Align::Right, kBold);
    headRule(hy + 4.5);
    // A new page for each code, regardless of newPagePerCode; only the second level below follows
    // an option.
    report::Group code = codeGroup(true);
    code.footer.height = 5;
    text(code.footer, QStringLiteral("Allowance Total : "), {94, 0.5, 40, 4}, report::Align::Left, kBold);
    count(code.footer, QStringLiteral("codeCount"), {136, 0.5, 15, 4}, own);
    sum(code.footer, QStringLiteral("codeTotal"), QStringLiteral("AMOUNT"), {W - 35, 0.5, 35, 4}, own);
    r.groups.append(code);
    // The name passed in is a stem: "level2" names the caption, and the count and total become
    // "level2Count" and "level2Total".
    auto levelFooter = [&](report::Group& g, const QString& caption, const char* name) {
        g.footer.height = 5;
        text(g.footer, caption, {94, 0.5, 40, 4}, report::Align::Left, kBold).name = QString::fromLatin1(name);
        count(g.footer, QString::fromLatin1(name) + QStringLiteral("Count"), {136, 0.5, 15, 4}, own);
        sum(g.footer, QString::fromLatin1(name) + QStringLiteral("Total"), QStringLiteral("AMOUNT"), {W - 35, 0.5, 35, 4}, own);
    };
    report::Group second;
    second.field = level2;
    second.newPage = p.newPagePerGroup;
    levelFooter(second, levelCaption(level2) + QStringLiteral(" Total :"), "level2");
    r.groups.append(second);
    report::Group third;
    // This cannot be "NA" here, because layout() chooses the landscape form only when a third
    // level is set.
    third.field = g3;
    levelFooter(third, levelCaption(g3) + QStringLiteral(" Total :"), "level3");
    r.groups.append(third);
    field(r.detail, QStringLiteral("G2_DESC"), {0, 0, 45, 4});
    field(r.detail, QStringLiteral("G3_DESC"), {47, 0, 45, 4});
    field(r.detail, QStringLiteral("EMP_NO"), {94, 0, 28, 4});
    field(r.detail, QStringLiteral("EMP_NAME"), {124, 0, 90, 4});
    field(r.detail, QStringLiteral("AMOUNT"), {W - 35, 0, 35, 4}, report::Align::Right, kAmountFormat);
    r.detail.height = 4;
    text(r.summary, QStringLiteral("Company Total :"), {94, 1, 40, 4}, report::Align::Left, kBold);
    count(r.summary, QStringLiteral("grandCount"), {136, 1, 15, 4}, -1);
    sum(r.summary, QStringLiteral("grandTotal"), QStringLiteral("AMOUNT"), {W - 35, 1, 35, 4}, -1);
    r.summary.add(report::ElementKind::Line, {0, 0.5, W, 0});
    r.summary.height = 6;
}

// The diem list: one group by code, with separate totals for the amount, the diem amount and the
// taxable amount. It has no level groups.
void AllowanceLayout::diemLayout()
{
    // The left edges of the eight columns. A column reaches to 1 short of the next edge, so the
    // amount, from 102 to 126, is 23 wide, and the last one takes what is left up to W.
    const double x[] = {0, 10, 30, 80, 102, 126, 146, 170};
    const char* heads[] = {"Ln", "Employee", "Name", "Country Code", "Amount", "Frequency", "Diem Amount", "Taxable Amount"};
    for (int i = 0; i < 8; ++i)
        text(h, QString::fromLatin1(heads[i]), {x[i], hy, (i == 7 ? W - x[i] : x[i + 1] - x[i] - 1), 4},
             i >= 4 ? report::Align::Right : report::Align::Left, kBold);
    headRule(hy + 4.5);
    report::Group code = codeGroup(p.newPagePerCode);
    code.footer.height = 5;
    text(code.footer, QStringLiteral("Total Records"), {10, 0.5, 25, 4}, report::Align::Left, kBold);
    count(code.footer, QStringLiteral("codeCount"), {36, 0.5, 12, 4}, own);
    text(code.footer, QStringLiteral("Total Allowance"), {50, 0.5, 30, 4}, report::Align::Left, kBold);
    // The totals reuse the edges of their columns, so they stay aligned if x changes. The
    // frequency, column 5, gets no total.
    sum(code.footer, QStringLiteral("codeAmount"), QStringLiteral("AMOUNT"), {x[4], 0.5, x[5] - x[4] - 1, 4}, own);
    sum(code.footer, QStringLiteral("codeDiem"), QStringLiteral("DIEM_AMT"), {x[6], 0.5, x[7] - x[6] - 1, 4}, own);
    sum(code.footer, QStringLiteral("codeTaxable"), QStringLiteral("TAX_AMOUNT"), {x[7], 0.5, W - x[7], 4}, own);
    r.groups.append(code);
    // Must keep the order of `heads`, since headings, fields and edges are matched by index alone.
    const QString cols[] = {QStringLiteral("LN"), QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"),
                            QStringLiteral("DIEM_CODE"), QStringLiteral("AMOUNT"), QStringLiteral("FREQUENCY"),
                            QStringLiteral("DIEM_AMT"), QStringLiteral("TAX_AMOUNT")};
    // The columns from index 4 on are right-aligned with two decimals, the frequency included; LN
    // prints as a whole number.
    for (int i = 0; i < 8; ++i)
        field(r.detail, cols[i], {x[i], 0, (i == 7 ? W - x[i] : x[i + 1] - x[i] - 1), 4},
              i >= 4 ? report::Align::Right : report::Align::Left,
              i >= 4 ? kAmountFormat : (i == 0 ? QStringLiteral("0") : QString()));
    r.detail.height = 4;
    text(r.summary, QStringLiteral("Grand Total Records"), {10, 1, 25, 4}, report::Align::Left, kBold);
    count(r.summary, QStringLiteral("grandCount"), {36, 1, 12, 4}, -1);
    text(r.summary, QStringLiteral("Total Amount"), {50, 1, 30, 4}, report::Align::Left, kBold);
    sum(r.summary, QStringLiteral("grandAmount"), QStringLiteral("AMOUNT"), {x[4], 1, x[5] - x[4] - 1, 4}, -1);
    sum(r.summary, QStringLiteral("grandDiem"), QStringLiteral("DIEM_AMT"), {x[6], 1, x[7] - x[6] - 1, 4}, -1);
    sum(r.summary, QStringLiteral("grandTaxable"), QStringLiteral("TAX_AMOUNT"), {x[7], 1, W - x[7], 4}, -1);
    r.summary.add(report::ElementKind::Line, {0, 0.5, W, 0});
    r.summary.height = 6;
}

} // namespace

// Produces the finished report, rows and layout together. It throws InputError for a level that is
// not offered and Error when the diem columns are absent or the selection fails to open.
report::PreparedReport AllowanceCheckReport::build(const AllowanceCheckParams& p) const
{
    const AllowanceCheckLayout layout = p.layout();
    const bool diem = layout == AllowanceCheckLayout::Diem;
    // The levels are checked before any SQL is put together. The diem list has none, so whatever
    // group2 and group3 hold is replaced by "NA" and not checked.
    const QString g2 = diem ? kNa : checkedLevel(p.group2, false);
    const QString g3 = diem ? kNa : checkedLevel(p.group3, true);
    const Variants variants = Variants::from(session_.customer);

    // Asked before the selection runs, so that a database without the column gives this message
    // instead of a logged SQL error.
    if (diem && !db_.columnExists(QStringLiteral("P_DTRXAW"), QStringLiteral("DIEM_AMT")))
        throw Error(QStringLiteral("The pay items of this company hold no diem amounts (DIEM_CODE, DIEM_AMT)."));

    report::PreparedReport prepared;
    prepared.fields = kFields;
    QHash<QString, QString> codeDesc;
    // The descriptions are those of the login year, even when the chosen periods lie in another
    // year.
    for (const AllowanceCheckCode& c : codes(p.loginYear))
        codeDesc.insert(c.code, c.description);
    addAllowanceRows(db_, session_, allowanceSelection(session_, p, g2, g3), p, g2, g3, codeDesc, prepared);

    // The layout writes straight into prepared.report, so `prepared` has to exist first and the
    // layout needs no result of its own.
    AllowanceLayout laid(prepared.report, p, g2, g3);
    QString heading = session_.companyHeading;
    // With a heading currency of "USD" the heading "ABC" becomes "ABC (USD)"; without one it stays
    // as it is.
    if (!variants.headingCurrency.isEmpty())
        heading += QStringLiteral(" (") + variants.headingCurrency + QLatin1Char(')');
    // Goes before the layout call, because headRule there sets the final height of the header
    // band.
    laid.pageHeader(heading, GetReportUserId(session_));
    switch (layout) {
    case AllowanceCheckLayout::ByCode:
    case AllowanceCheckLayout::CodeFirst: laid.byCodeLayout(); break;
    case AllowanceCheckLayout::Detailed: laid.detailedLayout(); break;
    case AllowanceCheckLayout::Landscape: laid.landscapeLayout(); break;
    case AllowanceCheckLayout::Diem: laid.diemLayout(); break;
    }
    return prepared;
}

} // namespace velto::reports
