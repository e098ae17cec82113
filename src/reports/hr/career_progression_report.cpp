/*
 * Prepares two printable reports on employee careers: a listing of career rows per employee, and a
 * landscape listing of service rows with the last increment. Each preparation loads the code
 * descriptions and pay-group periods into memory, runs an employee statement built from the
 * criteria and the session's filters, and turns every kept record into a positional list of
 * values. The order of that list must match the `fields` list given to the prepared report. Wage
 * figures are masked while the rows are filled, so the layout step handles finished text. The
 * layout then adds groups from outer to inner, with bands that refer to the columns by name.
 */
#include "reports/hr/career_progression_report.h"

#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>

namespace velto::reports {

namespace {

// Bytes are read as Latin-1, so a literal with a character outside ASCII would print wrongly from
// a UTF-8 source file.
QString s(const char* t) { return QString::fromLatin1(t); }

// CODE descriptions, read once: a code prints as its description where
// the code table has one, as itself otherwise.
class Descriptions {
public:
    // Both parts of the key are trimmed, so padded database columns still match: category "DEP"
    // with code "A1  " is stored as "DEP|A1". If a pair occurs twice, the row read last wins.
    explicit Descriptions(db::Database& db)
    {
        db::Query q(db, s("SELECT CATEGORY, CODE, [DESC] FROM CODE"));
        for (q.open(); !q.eof(); q.next())
            map_.insert(q.text(s("CATEGORY")).trimmed() + QLatin1Char('|') + q.text(s("CODE")).trimmed(),
                        q.text(s("DESC")).trimmed());
    }
    // Trims the code but not the category, so callers pass the bare category. A code whose row has
    // an empty description yields that empty text; the fallback to the code is for pairs that are
    // absent from the table.
    QString of(const QString& category, const QString& code) const
    {
        const auto it = map_.constFind(category + QLatin1Char('|') + code.trimmed());
        return it == map_.constEnd() ? code.trimmed() : *it;
    }

private:
    // Keyed by "category|code". QHash shares its data on copy, so copying the whole object into a
    // report callback is cheap.
    QHash<QString, QString> map_;
};

// The pay-group periods, read once.
class Periods {
public:
    // Takes the whole period table in one read, because the employee loops look up several periods
    // per employee.
    explicit Periods(db::Database& db)
    {
        db::Query q(db, s("SELECT PAY_GROUP, PERIOD, START_DATE, END_DATE FROM PGRP_TRX"));
        for (q.open(); !q.eof(); q.next())
            map_.insert(q.text(s("PAY_GROUP")).trimmed() + QLatin1Char('|') + q.text(s("PERIOD")).trimmed(),
                        {q.date(s("START_DATE")), q.date(s("END_DATE"))});
    }
    // The employee's last payment is not before the start of the pay
    // group's first period of the year (no row or no payment: active).
    bool activeInYear(const QString& group, const QDate& lastPayment, const QString& year) const
    {
        // Periods are keyed as year plus two-digit month, so for 2024 this looks up "202401". With
        // a start of 1 January 2024, a last payment on 31 December 2023 makes the employee
        // inactive, and one on 1 January 2024 keeps them.
        const auto first = of(group, year + s("01"));
        // Dates up to 30 December 1899 are treated like a missing payment date, which keeps the
        // employee in.
        if (!first || !lastPayment.isValid() || lastPayment <= QDate(1899, 12, 30)) return true;
        // A first period without a valid start date cannot exclude anyone, so it also counts as
        // active.
        return !first->first.isValid() || first->first <= lastPayment;
    }
    // Returns nothing when the pay group has no row for the period, and leaves the fallback to the
    // caller. The group is trimmed here; the period must arrive exactly as stored, without blanks.
    std::optional<std::pair<QDate, QDate>> of(const QString& group, const QString& period) const
    {
        const auto it = map_.constFind(group.trimmed() + QLatin1Char('|') + period);
        if (it == map_.constEnd()) return std::nullopt;
        return *it;
    }

private:
    // Keyed by "pay group|period"; the value is the start date and the end date, in that order.
    QHash<QString, std::pair<QDate, QDate>> map_;
};

// The range lines both statements share: a range applies while its tab
// has no ticked row. An empty code is compared as an empty text, so that
// the empty range of a company without such codes keeps its employees.
void appendRanges(common::SqlFilter& f, const ReportCriteria& c)
{
    // The criteria values travel as parameters: addParam registers the value and its returned text
    // is spliced into the SQL. The range and the ticked rows exclude each other here; the ticked
    // ones are added by AddSelectionFilters in the calling statements.
    if (c.selectedDepartments.isEmpty()) {
        f.appendText(s("AND (COALESCE(EMPSERV.DEPARTMENT, '') >= "));
        f.appendText(f.addParam(c.departments.from) + s(" AND COALESCE(EMPSERV.DEPARTMENT, '') <= ") + f.addParam(c.departments.last())
                     + s(") "));
    }
    // The employee number needs no COALESCE, because both statements join on it and a null never
    // satisfies a join.
    if (c.selectedEmployees.isEmpty()) {
        f.appendText(s("AND (EMPLOYEE.EMP_NO >= "));
        f.appendText(f.addParam(c.employees.from) + s(") AND (EMPLOYEE.EMP_NO <= ") + f.addParam(c.employees.last()) + s(") "));
    }
}

// Adds conditions that continue the WHERE clause, so it has to run before the ORDER BY text is
// appended. The user MASTER is exempt from the batch exclusion, while the login and query filters
// are appended for everybody.
void appendSessionFilters(common::SqlFilter& f, db::Database& db, const HrReportContext& ctx)
{
    // One customer leaves out the batch of the user's own employee record.
    if (ctx.excludeOwnBatch && ctx.userId != QLatin1String("MASTER")) {
        // The batch comes from the employee record linked to the login. Where it is blank, no
        // condition is added and no employee is left out on this ground.
        const QString batch = db::Query::scalar(db, s("SELECT BATCH_NO FROM EMPLOYEE WHERE EMP_NO = :E"),
                                                {{s("E"), ctx.ownEmployeeNo}}).asString().trimmed();
        // In SQL a comparison with null is not true, so without the IS NULL branch the employees
        // who have no batch would vanish along with the excluded batch.
        if (!batch.isEmpty())
            f.appendText(s("AND (EMPLOYEE.BATCH_NO <> ") + f.addParam(batch) + s(" OR EMPLOYEE.BATCH_NO IS NULL) "));
    }
    f.append(ctx.loginEmployeeFilter);
    f.append(ctx.queryFilter);
}

// Uses the same two group values that addGroups turns into report groups, so sorting and grouping
// stay in step. A change to one of them needs the same change in the other, or records of one
// group may no longer arrive together.
QString orderClause(const ReportCriteria& c)
{
    const QString p = s("EMPLOYEE.");
    return common::BuildSortOrderClause(p, p, p, c.group1Value, c.group2Value, c.nameOrder, QString());
}

// Every value other than "EMP_NO" reads as sorting by name.
QString nameOrderText(const QString& value)
{
    return value == QLatin1String("EMP_NO") ? s("Employee No") : s("Employee Name");
}

// The page header both layouts share: the company, the title, the page,
// the print date and time, then the given lines (a null line is left out).
void addHeader(report::Report& rep, const HrReportContext& ctx, const QStringList& lines, double width)
{
    using report::Align;
    using report::ElementKind;
    report::Band& head = rep.pageHeader;
    report::Font bold;
    bold.bold = true;
    bold.points = 10;
    head.text(ctx.companyName, QRectF(0, 0, width * 0.6, 5)).name = s("company");
    head.text(s("Career Progression Details Report"), QRectF(0, 5, width * 0.6, 5)).name = s("title");
    // Refers to the element added just before, the title; inserting another element between the
    // two lines would put the bold font on that one.
    head.elements.last().font = bold;
    head.add(ElementKind::PageOfPages, QRectF(width - 40, 0, 40, 5)).text = s("Page %1 of %2");
    head.elements.last().align = Align::Right;
    head.add(ElementKind::PrintDate, QRectF(width - 40, 5, 40, 5)).align = Align::Right;
    head.add(ElementKind::PrintTime, QRectF(width - 40, 10, 40, 5)).align = Align::Right;
    double y = 11;
    // Names go by position in `lines`, not by printed line, so a left-out line keeps its name slot
    // but takes no height. With entries 1 and 3 null, "userid" prints at 11, "sorted" at 15 and
    // "query" at 19. There are five names, so at most five lines may be passed.
    static const char* const names[] = {"userid", "codes", "sorted", "printedby", "query"};
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isNull()) continue;
        head.text(lines[i], QRectF(0, y, width * 0.7, 4)).name = s(names[i]);
        y += 4;
    }
}

// The group levels of the criteria: first and second group, each with its
// header (label and the value's description) when chosen.
void addGroups(report::Report& rep, const ReportCriteria& c, const Descriptions& desc, bool footers,
               const std::function<void(report::Band&, int, int)>& footer)
{
    using report::ElementKind;
    const std::pair<QString, QString> chosen[] = {{c.group1Value, c.group1Text}, {c.group2Value, c.group2Text}};
    const bool newPage[] = {c.newPageGroup1, c.newPageGroup2};
    for (int i = 0; i < 2; ++i) {
        const auto& [value, text] = chosen[i];
        // "NA" and an empty value both mean that the level was not chosen, so a report may end up
        // with zero, one or two of these groups.
        if (value == QLatin1String("NA") || value.isEmpty()) continue;
        const QString column = GroupColumnName(value);
        const QString category = GroupCodeCategory(column);
        report::Group g;
        g.field = column;
        g.newPage = newPage[i];
        g.header.height = 5;
        g.header.text(text + s(" : "), QRectF(0, 0, 30, 5)).name = s("group%1label").arg(i + 1);
        // The callback runs after this function has returned, so it holds its own copies of the
        // descriptions, column and category. Capturing by reference would leave it reading
        // destroyed objects.
        g.header.add(ElementKind::Computed, QRectF(30, 0, 100, 5)).compute = [desc, column, category](const report::Row& row) {
            return desc.of(category, row.value(column).asString());
        };
        g.header.elements.last().name = s("group%1").arg(i + 1);
        // The level passed is the index this group is about to get, so the footer must be built
        // before the append below. If just the second group is chosen, it gets level 0 but number
        // 2: the level scopes the totals, the number goes into element names.
        if (footers) footer(g.footer, int(rep.groups.size()), i + 1);
        rep.groups << g;
    }
}

} // namespace

// Compares as text, not as a number. "3" with blanks around it shows the line; an empty setting,
// "0" and "5" do not.
bool CareerMvcLineShown(const QString& mvc)
{
    const QString t = mvc.trimmed();
    return !t.isEmpty() && t >= QLatin1String("1") && t <= QLatin1String("4");
}

// Hiding is tested first, so a hidden percentage prints as "*.**" without a percent sign. A null
// amount prints as "0.00", or "0.00%" as a percentage, and therefore looks the same as a real
// zero.
QString CareerPayText(const db::Value& v, bool hidden, bool percent)
{
    if (hidden) return s("*.**");
    const QString text = v.isNull() ? s("0.00") : v.asMoney().toString(2);
    return percent ? text + QLatin1Char('%') : text;
}

// The inner join with EMP_PROS keeps the employees that have at least one career row meeting the
// conditions, and DISTINCT folds the several matches of one employee together. No EMP_PROS column
// may be selected, or an employee would come back once per differing career row. The career rows
// themselves are read separately by readCareerRows.
common::SqlFilter CareerEmployeeStatement(db::Database& db, const HrReportContext& ctx, const ReportCriteria& c)
{
    common::SqlFilter f = common::SqlFilter::constant(
        s("SELECT DISTINCT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, "
          "EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPSERV.COMPANY AS COMPANY_CODE, EMPLOYEE.HIDE_WAGE, "
          "EMPLOYEE.DIVISION_CODE, EMPLOYEE.LAST_PAYMENT_DATE, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, "
          "EMPLOYEE.SECTION_CODE, EMPSERV.JOB_GRADE "
          "FROM EMPSERV, EMPLOYEE, EMP_PROS "
          "WHERE ( EMPLOYEE.EMP_NO = EMPSERV.EMP_NO ) AND EMPLOYEE.EMP_NO = EMP_PROS.EMP_CODE "));
    appendRanges(f, c);
    // A company without career codes of its own offers none to choose: a
    // blank last code takes every code, the reserved joining ones too.
    if (c.selectedCodes.isEmpty())
        f.appendText(s("AND (COALESCE(EMP_PROS.CODE, '') >= ") + f.addParam(c.codes.from) + s(") AND (COALESCE(EMP_PROS.CODE, '') <= ")
                     + f.addParam(c.codes.last()) + s(") "));
    if (c.selectedJobGrades.isEmpty())
        f.appendText(s("AND ((COALESCE(EMPSERV.JOB_GRADE, '') >= ") + f.addParam(c.jobGrades.from) + s(") AND (COALESCE(EMPSERV.JOB_GRADE, '') <= ")
                     + f.addParam(c.jobGrades.to) + s(")) "));
    // EMPSERV carries a user id on its rows; without this condition, rows belonging to other users
    // would join too and could repeat employees.
    f.appendText(s("AND EMPSERV.USERID = ") + f.addParam(ctx.userId) + s(" "));
    // Narrows the employees to those with a career row dated in the range, both ends included. It
    // does not replace the later test in the preparation, because readCareerRows also checks the
    // department stored on the career row itself.
    if (c.printByIndex == 4)
        f.appendText(s("AND (EMP_PROS.PROGRESSION_DATE >= ") + f.addParam(c.dateFrom)
                     + s(") AND (EMP_PROS.PROGRESSION_DATE <= ") + f.addParam(c.dateTo) + s(") "));
    f.append(AddSelectionFilters(c));
    appendSessionFilters(f, db, ctx);
    // The sort has to come last, after every appended condition. Some databases also require the
    // sort columns of a DISTINCT query to be in its select list, so a new sort choice may need a
    // column added above.
    f.appendText(s(" ") + orderClause(c));
    return f;
}

// Selects from the service rows without joining career rows, so an employee without any career row
// is still listed. PrepareLastIncrementReport repeats the column test below and must stay in step
// with it.
common::SqlFilter LastIncrementStatement(db::Database& db, const HrReportContext& ctx, const ReportCriteria& c)
{
    // The last applied increment's columns are in newer service rows only.
    QString last;
    // Naming a column the table lacks would make the whole statement fail, so each is added when
    // it exists. The caller must not read one that was left out.
    for (const char* col : {"LAST_SALARY", "LAST_INCREMENT", "CODE"})
        if (db.columnExists(s("EMPSERV"), s(col))) last += s(", EMPSERV.") + s(col);
    common::SqlFilter f = common::SqlFilter::constant(
        s("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, EMPLOYEE.DIVISION_CODE, "
          "EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPSERV.COMPANY AS COMPANY_CODE, EMPLOYEE.HIDE_WAGE, "
          "EMPSERV.OCCUPATION, EMPSERV.PAYMENT_DATE, EMPSERV.NEW_SALARY")
        + last
        + s(", EMPLOYEE.LAST_PAYMENT_DATE, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, EMPLOYEE.SECTION_CODE "
            "FROM EMPSERV, EMPLOYEE WHERE ( EMPLOYEE.EMP_NO = EMPSERV.EMP_NO ) "));
    appendRanges(f, c);
    f.appendText(s("AND EMPSERV.USERID = ") + f.addParam(ctx.userId) + s(" "));
    // The listing reads no career row: ticked career codes keep the
    // employees that have a career row of one of them.
    ReportCriteria rest = c;
    // Cleared in a copy, so that the condition on career codes goes into the subquery below, where
    // EMP_PROS is in scope, and not into the outer WHERE clause. The caller's criteria stay
    // untouched.
    rest.selectedCodes.clear();
    f.append(AddSelectionFilters(rest));
    if (!c.selectedCodes.isEmpty()) {
        f.appendText(s("AND EXISTS (SELECT 1 FROM EMP_PROS WHERE EMP_PROS.EMP_CODE = EMPLOYEE.EMP_NO "));
        f.append(common::AppendSelectedCodesFilter(c.selectedCodes, s("PRO"), s("AND")));
        f.appendText(s(") "));
    }
    appendSessionFilters(f, db, ctx);
    f.appendText(s(" ") + orderClause(c));
    return f;
}

namespace {

// One career row as read, with codes not yet described and amounts not yet masked. The member
// order matters, because readCareerRows fills it by position. Entry i of `money` belongs to entry
// i of the moneyFields list used for reading.
struct CareerReportRow {
    QDate progression, paid;
    QString id, code, category, costCentre, occupation, section, department, jobGrade, reasons, remarks;
    db::Value percent;
    QList<db::Value> money;
};

// The career rows of every employee in their order: the row's own
// department and code within the ranges, the ticked career codes.
QHash<QString, QList<CareerReportRow>> readCareerRows(db::Database& db, const ReportCriteria& c, const QStringList& moneyFields)
{
    // The money column names are joined straight into the SQL, so they must come from the fixed
    // list in the code and never from input. PERCENT stands in brackets because it is a reserved
    // word in some SQL dialects.
    common::SqlFilter cf = common::SqlFilter::constant(
        s("SELECT EMP_CODE, PROGRESSION_DATE, PAY_EFFECTIVE_DATE, ID, CODE, CATEGORY, COST_CENTRE, OCCUPATION, SECTION, "
          "DEPARTMENT, JOBGRADE, REASONS, REMARKS, [PERCENT], ") + moneyFields.join(s(", ")) + s(" FROM EMP_PROS WHERE COALESCE(DEPARTMENT, '') >= :DEPT1 AND COALESCE(DEPARTMENT, '') <= :DEPT2 "
                                                         "AND COALESCE(CODE, '') >= :CODE1 AND COALESCE(CODE, '') <= :CODE2 "));
    cf.params << std::pair{s("DEPT1"), db::Value(c.departments.from)} << std::pair{s("DEPT2"), db::Value(c.departments.last())}
              << std::pair{s("CODE1"), db::Value(c.codes.from)} << std::pair{s("CODE2"), db::Value(c.codes.last())};
    if (!c.selectedCodes.isEmpty()) cf.append(common::AppendSelectedCodesFilter(c.selectedCodes, s("PRO"), s("AND")));
    // Within an employee the rows must arrive by date, then by ID for equal dates: the "LAST
    // RECORD" choice simply takes the last one of the list.
    cf.appendText(s(" ORDER BY EMP_CODE, PROGRESSION_DATE, ID"));
    QHash<QString, QList<CareerReportRow>> careerRows;
    db::Query careers(db);
    cf.applyTo(careers);
    for (careers.open(); !careers.eof(); careers.next()) {
        CareerReportRow r{careers.date(s("PROGRESSION_DATE")), careers.date(s("PAY_EFFECTIVE_DATE")), careers.value(s("ID")).asString(),
                    careers.text(s("CODE")), careers.text(s("CATEGORY")), careers.text(s("COST_CENTRE")),
                    careers.text(s("OCCUPATION")), careers.text(s("SECTION")), careers.text(s("DEPARTMENT")),
                    careers.text(s("JOBGRADE")), careers.text(s("REASONS")).trimmed(), careers.text(s("REMARKS")).trimmed(),
                    careers.value(s("PERCENT")), {}};
        for (const QString& m : moneyFields) r.money << careers.value(m);
        // The hash gives up the order between employees, which the employee statement supplies,
        // but each list keeps the order of the query. The trimmed number matches the trimmed one
        // used for the lookup.
        careerRows[careers.text(s("EMP_CODE")).trimmed()].append(r);
    }
    return careerRows;
}

// Each career row: after its main lines the MVC line (when the company
// asks for it) and the reasons line (when it has reasons or remarks).
void addCareerRowLines(report::Report& rep, const report::Font& small, bool mvc)
{
    using report::Align;
    // Rows that must not print stay in the data with "F" in PRINTS, so each band belonging to a
    // single career row has to test the flag itself.
    const auto prints = [](const report::Row& row) { return row.value(s("PRINTS")).asString() == QLatin1String("T"); };
    // ROWKEY joins the employee number and the career row's ID, so a group on it spans one career
    // row and its footer follows that row. This group is added before the MVC one and is therefore
    // the outer of the two; the inner footer comes first, which puts the reasons below the MVC
    // line.
    report::Group reasons;
    reasons.field = s("ROWKEY");
    reasons.keepTogether = false;
    reasons.footer.height = 4;
    // Either text is enough to print the line, so one of its two captions may stand beside an
    // empty field.
    reasons.footer.printIf = [prints](const report::Row& row) {
        return prints(row) && (!row.value(s("REASONS")).asString().isEmpty() || !row.value(s("REMARKS")).asString().isEmpty());
    };
    reasons.footer.text(s("Increment Reason"), QRectF(0, 0, 28, 4)).font = small;
    reasons.footer.field(s("REASONS"), QRectF(28, 0, 70, 4)).name = s("REASONS");
    reasons.footer.text(s("Remarks"), QRectF(100, 0, 16, 4)).font = small;
    reasons.footer.field(s("REMARKS"), QRectF(116, 0, 74, 4)).name = s("REMARKS");
    rep.groups << reasons;
    report::Group mvcLine;
    mvcLine.field = s("ROWKEY");
    mvcLine.keepTogether = false;
    mvcLine.footer.height = 4;
    // `mvc` is copied into the callback because it is a parameter that no longer exists when the
    // report is rendered.
    mvcLine.footer.printIf = [prints, mvc](const report::Row& row) { return mvc && prints(row); };
    const std::pair<const char*, const char*> items[] = {{"A. Incre%", "AIPERCENT"}, {"MVC Incre%", "NVCPERCENT"},
                                                         {"A. Incre$", "ANNUALINC"}, {"MVC Incre$", "NVC"},
                                                         {"Accum%", "NVCMAX"},       {"Accum$", "NVCACCUM"}};
    double x = 0;
    for (const auto& [label, field] : items) {
        mvcLine.footer.text(s(label), QRectF(x, 0, 14, 4)).font = small;
        auto& e = mvcLine.footer.field(s(field), QRectF(x + 14, 0, 16, 4), Align::Right);
        e.font = small;
        e.name = s("mvc:") + s(field);
        // Label 14, value 16 and a gap of 1 make 31 per pair. The sixth pair starts at 155 and
        // ends at 185, inside the 190 that the detail columns take up.
        x += 31;
    }
    rep.groups << mvcLine;
}

} // namespace

// Reads all career rows first, then walks the employees, marks which rows print under the chosen
// print-by option, and builds the layout at the end. Rows that are not chosen are flagged rather
// than dropped, so that an employee's title line can still appear.
report::PreparedReport PrepareCareerProgressionReport(db::Database& db, const HrReportContext& ctx,
                                                      const ReportCriteria& c)
{
    using report::Align;
    using report::ElementKind;
    // Checked before any query runs. Equal dates are valid and select a single day.
    if (c.printByIndex == 4 && c.dateTo < c.dateFrom) throw InputError(s("Invalid Date Range"));
    const QString year = ctx.loginYear();
    const Descriptions desc(db);
    const Periods periods(db);
    const bool mvc = CareerMvcLineShown(
        db::Query::scalar(db, s("SELECT MVC FROM PAYPARA1 WHERE [YEAR] = :Y"), {{s("Y"), year}}).asString());
    common::HiddenWageCheck hidden(db, ctx.hideWageQueryCondition);

    static const QStringList moneyFields{s("OLD_SALARY"), s("INCREMENT_AMT"), s("NEW_SALARY"), s("AIPERCENT"),
                                         s("NVCPERCENT"), s("ANNUALINC"), s("NVC"), s("NVCMAX"), s("NVCACCUM")};
    // The order is a contract with the loop below: `base` fills the first 8 columns, the career
    // row the next 14 from ROWKEY to REMARKS, and the money texts the last 9, 31 in all. A new
    // column must go into the same place in both.
    QStringList fields{s("EMP_NO"), s("EMP_NAME"), s("DEPARTMENT_CODE"), s("COST_CENTRE_CODE"), s("COMPANY_CODE"),
                       s("SECTION_CODE"), s("DIVISION_CODE"), s("EMP_DEPARTMENT"), s("ROWKEY"), s("PRINTS"),
                       s("PROGRESSION_DATE"), s("PAY_EFFECTIVE_DATE"), s("CODE"), s("CATEGORY"), s("COST_CENTRE"),
                       s("OCCUPATION"), s("SECTION"), s("DEPARTMENT"), s("JOBGRADE"), s("PERCENT"), s("REASONS"),
                       s("REMARKS")};
    fields << moneyFields;

    report::Report r;
    r.name = s("Career Progression Report");
    r.caption = s("Career Report");
    r.printedAt = ctx.printedAt;
    report::PreparedReport out(r, fields);

    // One query serves all employees, so the loop below costs a hash lookup per employee instead
    // of a statement each.
    const QHash<QString, QList<CareerReportRow>> careerRows = readCareerRows(db, c, moneyFields);

    db::Query emp(db);
    CareerEmployeeStatement(db, ctx, c).applyTo(emp);
    for (emp.open(); !emp.eof(); emp.next()) {
        if (!periods.activeInYear(emp.text(s("PAY_GROUP")), emp.date(s("LAST_PAYMENT_DATE")), year)) continue;
        const QString no = emp.text(s("EMP_NO")).trimmed();
        // Decided once per employee and then applied to the percentage and all money columns of
        // each of their career rows.
        const bool wageHidden =
            hidden.WageHiddenFromUser(no, ctx.userId, ctx.hideWageMode, emp.text(s("HIDE_WAGE")).trimmed());
        const QString payGroup = emp.text(s("PAY_GROUP")).trimmed();
        QList<db::Value> base{db::Value(no), db::Value(emp.text(s("EMP_NAME")).trimmed())};
        // These stay raw codes because the groups work on them; the group header looks up the
        // description when it prints.
        for (const char* g : {"DEPARTMENT_CODE", "COST_CENTRE_CODE", "COMPANY_CODE", "SECTION_CODE", "DIVISION_CODE"})
            base << db::Value(emp.text(s(g)).trimmed());
        base << db::Value(desc.of(s("DEP"), emp.text(s("DEPARTMENT_CODE"))));

        // The window of the period choices.
        std::optional<std::pair<QDate, QDate>> window;
        // True means that every career row prints, whatever its date. It stays true for choices
        // without a window; "LAST RECORD" then overrides the flags after the rows are built.
        bool all = true;
        if (c.printByText == QLatin1String("CURRENT PERIOD")) {
            window = periods.of(payGroup, ctx.loginPeriod);
            // If the pay group has no row for the login period there is no window, and the
            // employee's rows all print.
            all = !window;
        } else if (c.printByText == QLatin1String("YTD PERIOD")) {
            // A pay group without the year's first or the login period's
            // row counts from 1 January or to the login month's end.
            const auto first = periods.of(payGroup, year + s("01"));
            const auto now = periods.of(payGroup, ctx.loginPeriod);
            const QDate monthStart(year.toInt(), ctx.loginMonth(), 1);
            // The two ends fall back independently. For login month 2 of 2024 without a period
            // row, the end is 1 February plus one month minus one day, 29 February 2024.
            window = std::pair{first ? first->first : QDate(year.toInt(), 1, 1),
                               now ? now->second : monthStart.addMonths(1).addDays(-1)};
            all = false;
        } else if (c.printByText == QLatin1String("DATE RANGE")) {
            window = std::pair{c.dateFrom, c.dateTo};
            all = false;
        }

        QList<QList<db::Value>> rows;
        for (const CareerReportRow& cr : careerRows.value(no)) {
            const QDate progression = cr.progression;
            // Both ends of the window count. A row without a valid progression date cannot fall in
            // a window, so it prints just when `all` is true.
            bool prints = all || (progression.isValid() && window && window->first <= progression && progression <= window->second);
            QList<db::Value> v = base;
            v << db::Value(no + QLatin1Char('|') + cr.id) << db::Value(prints ? s("T") : s("F"));
            v << (progression.isValid() ? db::Value(progression) : db::Value());
            v << (cr.paid.isValid() ? db::Value(cr.paid) : db::Value());
            v << db::Value(desc.of(s("PRO"), cr.code)) << db::Value(desc.of(s("CAT"), cr.category))
              << db::Value(desc.of(s("CST"), cr.costCentre)) << db::Value(desc.of(s("OCU"), cr.occupation))
              << db::Value(desc.of(s("SEC"), cr.section)) << db::Value(desc.of(s("DEP"), cr.department))
              << db::Value(desc.of(s("JOB"), cr.jobGrade)) << db::Value(CareerPayText(cr.percent, wageHidden, true))
              << db::Value(cr.reasons) << db::Value(cr.remarks);
            for (const db::Value& m : cr.money) v << db::Value(CareerPayText(m, wageHidden));
            rows << v;
        }
        // Flags are rewritten by position: three rows become F, F, T. It relies on the date order
        // from readCareerRows, and the column is found by name so that the fields may move.
        if (c.printByText == QLatin1String("LAST RECORD"))
            for (int i = 0; i < rows.size(); ++i) rows[i][fields.indexOf(s("PRINTS"))] = db::Value(i == rows.size() - 1 ? s("T") : s("F"));
        const bool anyPrints = std::any_of(rows.begin(), rows.end(), [&](const QList<db::Value>& v) {
            return v[fields.indexOf(s("PRINTS"))].asString() == QLatin1String("T");
        });
        // A date range leaves out the employees without a row in it; the
        // other choices print every employee's title line.
        if (c.printByIndex == 4 && !anyPrints) continue;
        // Can happen when the employee qualifies but their career rows lie in departments outside
        // the range. One row flagged "F" and padded with nulls to the full column count carries
        // the title line without printing a detail line.
        if (rows.isEmpty()) {
            QList<db::Value> v = base;
            v << db::Value(no + s("|")) << db::Value(s("F"));
            while (v.size() < fields.size()) v << db::Value();
            rows << v;
        }
        for (auto& v : rows) out.add(v);
    }

    // ---- layout -------------------------------------------------------------
    report::Report& rep = out.report;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;
    QString sortText = s("Sorted By : ");
    if (c.group1Value != QLatin1String("NA")) sortText += s(" ") + c.group1Text;
    if (c.group2Value != QLatin1String("NA")) sortText += s(" ") + c.group2Text;
    sortText += s(" ") + nameOrderText(c.nameOrder);
    addHeader(rep, ctx,
              {s("USERID : ") + ctx.userId, s("Career Progression Code : From ") + c.codes.from + s(" To ") + c.codes.to,
               sortText, s("Printed By : ") + c.printByText, s("Query       : ") + ctx.queryCode},
              width);
    report::Band& head = rep.pageHeader;
    report::Font small;
    small.points = 7;
    // `field1` goes on the first line of the detail band and `field2`, if any, on the second.
    // `right` applies to the headings and the first field; the second field holds text and stays
    // left-aligned.
    struct Col { const char* field1; const char* field2; const char* h1; const char* h2; const char* h3; double x, w; bool right; };
    const Col cols[] = {
        {"PROGRESSION_DATE", nullptr, "Effective", "Increment", "Date", 0, 18, false},
        {"PAY_EFFECTIVE_DATE", nullptr, "Paid Date", "", "", 18, 18, false},
        {"CODE", "CATEGORY", "Progression", "Category", "", 36, 28, false},
        {"COST_CENTRE", "OCCUPATION", "Cost Centre", "Occupation", "", 64, 28, false},
        {"SECTION", nullptr, "Section", "", "", 92, 24, false},
        {"OLD_SALARY", "DEPARTMENT", "Old Pay", "Department", "", 116, 22, true},
        {"INCREMENT_AMT", nullptr, "Increment", "", "", 138, 18, true},
        {"NEW_SALARY", "JOBGRADE", "New Salary", "Job Grade", "", 156, 22, true},
        {"PERCENT", nullptr, "Percentage", "", "", 178, 12, true},
    };
    // Five header lines of height 4 starting at 11 end at 31, so headings at 33 clear them.
    // Another header line would need a larger value here.
    const double top = 33;
    head.height = top + 13;
    rep.detail.height = 8;
    // Without this test the flagged-out rows and the padded placeholder rows would print as detail
    // lines.
    rep.detail.printIf = [](const report::Row& row) { return row.value(s("PRINTS")).asString() == QLatin1String("T"); };
    for (const Col& col : cols) {
        const char* hs[] = {col.h1, col.h2, col.h3};
        for (int i = 0; i < 3; ++i)
            if (*hs[i]) {
                head.text(s(hs[i]), QRectF(col.x, top + i * 4, col.w, 4), col.right ? Align::Right : Align::Left).font = small;
                head.elements.last().name = s("heading:") + s(col.field1);
            }
        auto& e1 = rep.detail.field(s(col.field1), QRectF(col.x, 0, col.w, 4), col.right ? Align::Right : Align::Left);
        e1.font = small;
        e1.name = s(col.field1);
        if (col.field2) {
            auto& e2 = rep.detail.field(s(col.field2), QRectF(col.x, 4, col.w, 4));
            e2.font = small;
            e2.name = s(col.field2);
        }
    }

    // The order of these additions sets the nesting: chosen groups outermost, then the employee,
    // then the two groups for a single career row. No footers are asked for, so the empty callback
    // is never called.
    addGroups(rep, c, desc, false, {});
    // The employee: its title line.
    {
        report::Group g;
        g.field = s("EMP_NO");
        g.newPage = c.newPageGroup3;
        g.header.height = 6;
        g.header.text(s("Employee Code :"), QRectF(0, 1, 22, 4));
        g.header.field(s("EMP_NO"), QRectF(22, 1, 22, 4)).name = s("title:EMP_NO");
        g.header.text(s("Name :"), QRectF(46, 1, 10, 4));
        g.header.field(s("EMP_NAME"), QRectF(56, 1, 60, 4)).name = s("title:EMP_NAME");
        g.header.text(s("Department :"), QRectF(118, 1, 18, 4));
        g.header.field(s("EMP_DEPARTMENT"), QRectF(136, 1, 54, 4)).name = s("title:DEPARTMENT");
        rep.groups << g;
    }
    addCareerRowLines(rep, small, mvc);
    // The company's career footer text, when asked for.
    if (c.annualAndSickOnly && db.tableExists(s("TRNNO")) && db.columnExists(s("TRNNO"), s("MEMO_CAREER"))) {
        // The table and column are tested first because a query naming a missing one would fail.
        // With several rows, the text of the lowest RID is used.
        const QString memo =
            db::Query::scalar(db, s("SELECT MEMO_CAREER FROM TRNNO ORDER BY RID") + db.dialect().limit(1)).asString().trimmed();
        rep.pageFooter.height = 10;
        auto& e = rep.pageFooter.add(ElementKind::Memo, QRectF(0, 0, width, 10));
        e.text = memo;
        e.name = s("footer");
    }
    return out;
}

// Prints one line per record of LastIncrementStatement, with totals per chosen group and for the
// whole report. Each amount is carried twice: as masked text for the line, and as a number for the
// totals.
report::PreparedReport PrepareLastIncrementReport(db::Database& db, const HrReportContext& ctx, const ReportCriteria& c)
{
    using report::Align;
    using report::ElementKind;
    const QString year = ctx.loginYear();
    const Descriptions desc(db);
    const Periods periods(db);
    common::HiddenWageCheck hidden(db, ctx.hideWageQueryCondition);
    const QStringList money{s("LAST_SALARY"), s("LAST_INCREMENT"), s("NEW_SALARY")};
    QStringList fields{s("EMP_NO"),      s("EMP_NAME"),     s("DEPARTMENT_CODE"), s("COST_CENTRE_CODE"), s("COMPANY_CODE"),
                       s("SECTION_CODE"), s("DIVISION_CODE"), s("OCCUPATION"),     s("DEPARTMENT"),       s("HIRED_DATE"),
                       s("PAYMENT_DATE"), s("CAREER_CODE")};
    // After the 12 columns above come three display texts and then three SUM_ columns, 18 in all.
    // The loop below appends its values in exactly this order.
    fields << money;
    // The sums count only the figures the user may see.
    for (const QString& m : money) fields << s("SUM_") + m;

    report::Report r;
    r.name = s("Career Progression Report");
    r.caption = s("Career Report");
    r.page.orientation = report::Orientation::Landscape;
    r.printedAt = ctx.printedAt;
    report::PreparedReport out(r, fields);
    QSet<QString> present;
    for (const char* col : {"LAST_SALARY", "LAST_INCREMENT", "CODE"})
        if (db.columnExists(s("EMPSERV"), s(col))) present.insert(s(col));
    // Added without a test, since the statement selects NEW_SALARY unconditionally; the loop over
    // `money` can then treat the three amounts alike.
    present.insert(s("NEW_SALARY"));
    db::Query q(db);
    LastIncrementStatement(db, ctx, c).applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        if (!periods.activeInYear(q.text(s("PAY_GROUP")), q.date(s("LAST_PAYMENT_DATE")), year)) continue;
        const QString no = q.text(s("EMP_NO")).trimmed();
        const bool wageHidden = hidden.WageHiddenFromUser(no, ctx.userId, ctx.hideWageMode, q.text(s("HIDE_WAGE")).trimmed());
        QList<db::Value> v{db::Value(no), db::Value(q.text(s("EMP_NAME")).trimmed())};
        for (const char* g : {"DEPARTMENT_CODE", "COST_CENTRE_CODE", "COMPANY_CODE", "SECTION_CODE", "DIVISION_CODE"})
            v << db::Value(q.text(s(g)).trimmed());
        v << db::Value(desc.of(s("OCU"), q.text(s("OCCUPATION")))) << db::Value(desc.of(s("DEP"), q.text(s("DEPARTMENT_CODE"))));
        const QDate hired = q.date(s("HIRED_DATE")), paid = q.date(s("PAYMENT_DATE"));
        v << (hired.isValid() ? db::Value(hired) : db::Value()) << (paid.isValid() ? db::Value(paid) : db::Value());
        v << db::Value(present.contains(s("CODE")) ? q.text(s("CODE")).trimmed() : QString());
        QList<db::Value> sums;
        for (const QString& m : money) {
            // Reading a column that was not selected is avoided here; the null used instead prints
            // as "0.00" and adds zero to the totals.
            const db::Value x = present.contains(m) ? q.value(m) : db::Value();
            v << db::Value(CareerPayText(x, wageHidden));
            // A hidden wage adds zero, so the totals cannot reveal it: with 1000 hidden and 2000
            // visible, the group sum is 2000. The record itself is still counted.
            sums << db::Value(wageHidden || x.isNull() ? Money() : x.asMoney());
        }
        v << sums;
        out.add(v);
    }

    report::Report& rep = out.report;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;
    QString sortText = s("Sorted By : ");
    if (c.group1Value != QLatin1String("NA")) sortText += s(" ") + c.group1Text;
    if (c.group2Value != QLatin1String("NA")) sortText += s(" ") + c.group2Text;
    // The two null entries leave out the code range and the print-by line, while the remaining
    // lines keep their names.
    addHeader(rep, ctx, {s("USERID : ") + ctx.userId, QString(), sortText, QString(), s("Query       : ") + ctx.queryCode}, width);
    struct Col { const char* field; const char* heading; double x, w; bool right; };
    const Col cols[] = {{"EMP_NO", "EmNo#", 0, 20, false},          {"EMP_NAME", "Employee Name", 20, 55, false},
                        {"OCCUPATION", "Occupation", 75, 35, false}, {"DEPARTMENT", "Department", 110, 35, false},
                        {"HIRED_DATE", "Hired Date", 145, 20, false}, {"PAYMENT_DATE", "Incre Date", 165, 20, false},
                        {"LAST_SALARY", "Old Pay", 185, 22, true},   {"LAST_INCREMENT", "Increment", 207, 22, true},
                        {"NEW_SALARY", "Nett Pay", 229, 22, true},   {"CAREER_CODE", " code", 253, 24, false}};
    // Just three header lines print here and they end at 23, so the headings can sit higher than
    // in the progression layout.
    const double top = 29;
    rep.pageHeader.height = top + 6;
    rep.detail.height = 4;
    for (const Col& col : cols) {
        rep.pageHeader.text(s(col.heading), QRectF(col.x, top, col.w, 4), col.right ? Align::Right : Align::Left).name =
            s("heading:") + s(col.field);
        rep.detail.field(s(col.field), QRectF(col.x, 0, col.w, 4), col.right ? Align::Right : Align::Left).name = s(col.field);
    }
    // Puts a caption, a record count and the amount sums into a band. `scope` is the index of the
    // group to total, or -1 for the whole report, and `prefix` keeps the element names of
    // different levels apart.
    const auto totals = [&](report::Band& band, int scope, const QString& caption, const QString& prefix) {
        band.height = 5;
        band.text(caption, QRectF(0, 0, 55, 5));
        auto& n = band.add(ElementKind::Count, QRectF(55, 0, 20, 5));
        n.scope = scope;
        n.name = prefix + s("count");
        for (const Col& col : cols) {
            // Right alignment doubles as the mark of an amount column. Any column set to
            // right-aligned therefore needs a matching SUM_ column in `fields`.
            if (!col.right) continue;
            auto& e = band.add(ElementKind::Sum, QRectF(col.x, 0, col.w, 5));
            e.field = s("SUM_") + s(col.field);
            e.scope = scope;
            e.align = Align::Right;
            e.name = prefix + s(col.field);
        }
    };
    // addGroups calls this while it runs and does not keep it, so capturing the local `totals` by
    // reference is sound.
    addGroups(rep, c, desc, true, [&](report::Band& footer, int level, int which) {
        totals(footer, level, s("number of record in group : "), s("group%1:").arg(which));
    });
    totals(rep.summary, -1, s("Total number of record in group : "), s("grand:"));
    return out;
}

// Print-by index 5 selects the last increment listing; every other index goes to the progression
// report, which works out its date window from the print-by text.
report::PreparedReport PrepareCareerReport(db::Database& db, const HrReportContext& ctx, const ReportCriteria& c)
{
    return c.printByIndex == 5 ? PrepareLastIncrementReport(db, ctx, c) : PrepareCareerProgressionReport(db, ctx, c);
}

} // namespace velto::reports
