/*
 * Produces the quick employee lists, which share one query and one page layout and differ in range
 * column, sort order and titles. A fixed table describes each kind by report key; the choices for
 * the range boxes and the report itself both start by looking the key up there. The report reads
 * all its rows first, drops employees outside the login year and counts the rest, and only then
 * builds the bands, since the totals are written into them. In multi-company mode the rows are
 * also sorted and grouped by company.
 */
#include "reports/employee/quick_employee_list.h"

#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "common/values/text_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/report/report.h"
#include "reports/employee/employee_report_common.h"
#include "reports/report_params.h"

namespace velto::reports {

namespace {

// The range column and the sort columns are pasted into the SQL text, so they must stay plain
// EMPLOYEE column names written here and never come from input. The sort columns are separated by
// a comma and one space, which is exactly what the report splits on.
const QList<QuickListKind>& kinds()
{
    static const QList<QuickListKind> list = {
        {"LIST-BYEMPNO", "List by Employee No", "EMP_NO", "EMP_NO, DEPARTMENT_CODE", "LIST BY EMPLOYEE NO",
         "From Employee : ", "To Employee : "},
        {"LIST-BYEMPNAME", "List by Employee Name", "EMP_NAME", "EMP_NAME, DEPARTMENT_CODE", "LIST BY EMPLOYEE NAME",
         "From Name : ", "To Name : "},
        {"LIST-BYDEP", "List by Department", "DEPARTMENT_CODE", "DEPARTMENT_CODE, EMP_NO", "LIST BY DEPARTMENT",
         "From Department : ", "To Department : "},
        {"LIST-BYNRIC", "List by NRIC/Passport", "NEW_IC", "NEW_IC, EMP_NO", "LIST BY NRIC/PASSPORT", "From NRIC : ",
         "to NRIC : "},
    };
    return list;
}

QString q(const char* s) { return QString::fromLatin1(s); }

} // namespace

// The match is exact, and the pointer stays valid for the life of the program because the table is
// static and constant. Callers turn null into an InputError.
const QuickListKind* QuickListKindOf(const QString& reportKey)
{
    for (const QuickListKind& k : kinds())
        if (k.reportKey == reportKey)
            return &k;
    return nullptr;
}

// Every report key here must also be in the table above, or the command's dialog raises an error
// when it opens.
const QList<QuickListCommand>& QuickListCommands()
{
    static const QList<QuickListCommand> list = {
        {"ByEmployeesNo1", "LIST-BYEMPNO"},
        {"ByEmployeesName1", "LIST-BYEMPNAME"},
        {"ByDepartment1", "LIST-BYDEP"},
        {"ByNRICNo1", "LIST-BYNRIC"},
    };
    return list;
}

QList<QuickListChoice> QuickListChoices(db::Database& db, const ReportSession& session, const QString& reportKey)
{
    const QuickListKind* kind = QuickListKindOf(reportKey);
    if (!kind)
        throw velto::InputError(QStringLiteral("Unknown employee list: ") + reportKey);
    QList<QuickListChoice> out;
    // Departments come from the CODE table, since VisibleEmployees refuses to order by
    // DEPARTMENT_CODE. This branch must therefore come before the call below.
    if (reportKey == QLatin1String("LIST-BYDEP")) {
        // DESC is a reserved word in SQL, hence the brackets. RID keeps the order fixed if a code
        // occurs twice.
        db::Query c(db, q("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = 'DEP' ORDER BY CATEGORY, CODE, RID"));
        for (c.open(); !c.eof(); c.next())
            out.append({c.text(q("CODE")), c.text(q("CODE")) + QLatin1Char(' ') + c.text(q("DESC"))});
        return out;
    }
    for (const EmployeeChoice& e : VisibleEmployees(db, session, kind->rangeColumn)) {
        // Each choice pairs the value to compare with a label that starts with it: employee 1001
        // named ANN gives "ANN" and "ANN 1001" by name, but "1001" and "1001 ANN" by number.
        if (reportKey == QLatin1String("LIST-BYEMPNAME"))
            out.append({e.name, e.name + QLatin1Char(' ') + e.empNo});
        else if (reportKey == QLatin1String("LIST-BYNRIC"))
            out.append({e.newIc, e.newIc + QLatin1Char(' ') + e.name});
        else
            out.append({e.empNo, e.empNo + QLatin1Char(' ') + e.name});
    }
    return out;
}

// The passport number stands in only when NEW_IC is empty, which is why the column carries both
// headings. The mask flag acts on NEW_IC alone.
QString QuickListIdentity(const QString& newIc, const QString& passportNo, bool mask)
{
    if (newIc.isEmpty())
        return passportNo;
    return common::MaskExceptLast4(newIc, mask);
}

report::PreparedReport QuickEmployeeListReport(db::Database& db, const ReportSession& session, const QuickListParams& p)
{
    const QuickListKind* kind = QuickListKindOf(p.reportKey);
    if (!kind)
        throw velto::InputError(QStringLiteral("Unknown employee list: ") + p.reportKey);
    const bool multi = session.multiCompanyMode;

    // The join to EMPSERV limits the list to employees for whom this user has a row there, and
    // also supplies the age and salary.
    common::SqlFilter f = common::SqlFilter::constant(q(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.COMPANY_CODE, "
        "EMPLOYEE.COST_CENTRE_CODE, EMPLOYEE.NEW_IC, EMPLOYEE.OLD_IC, EMPLOYEE.PASSPORT_NO, EMPLOYEE.CATEGORY_CODE, "
        "EMPLOYEE.HIDE_WAGE, EMPLOYEE.PAY_GROUP, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.PAY_TYPE, EMPLOYEE.HIRED_DATE, "
        "EMPLOYEE.TERMINATION_DATE, EMPSERV.AGE, EMPSERV.NEW_SALARY FROM EMPLOYEE, EMPSERV "
        "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    f.sql += f.addParam(session.user.userId);
    f.appendText(QStringLiteral(" "));
    // These conditions start with " and" when there are any, so they must follow a WHERE clause
    // that already holds a condition.
    f.append(EmployeeReportConditions(session));
    // Both ends of the range are inclusive, and the two values are bound as parameters rather than
    // written into the text.
    f.appendText(QStringLiteral(" AND EMPLOYEE.%1 >= ").arg(kind->rangeColumn));
    f.sql += f.addParam(p.from);
    f.appendText(QStringLiteral(" AND EMPLOYEE.%1 <= ").arg(kind->rangeColumn));
    f.sql += f.addParam(p.to);
    // Company comes first in multi-company mode so that each company's rows lie together and its
    // group opens only once. By department this yields COMPANY_CODE, DEPARTMENT_CODE, EMP_NO, then
    // RID as the tie-breaker.
    QStringList order;
    if (multi)
        order << q("COMPANY_CODE");
    for (const QString& c : kind->order.split(QStringLiteral(", ")))
        order << c;
    // Qualified because EMP_NO exists in both joined tables and would be ambiguous on its own.
    for (QString& c : order)
        c.prepend(q("EMPLOYEE."));
    f.appendText(QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")) + q(", EMPLOYEE.RID"));

    // These lookups are set up once, ahead of the loop, and then consulted for each row.
    const PayGroupYear year(db, session.period.editPeriod.left(4));
    const CodeTexts codes(db);
    common::HiddenWageCheck hidden(db, session.filters.hideWageQueryCondition);

    struct Line {
        QList<db::Value> values;
        QString company;
    };
    QList<Line> lines;
    QHash<QString, int> perCompany;
    db::Query e(db);
    f.applyTo(e);
    for (e.open(); !e.eof(); e.next()) {
        // Skipped before any counting, so the subtotals and the total agree with the lines
        // printed.
        if (year.outsideYear(e.text(q("PAY_GROUP")), e.date(q("LAST_PAYMENT_DATE")), e.date(q("HIRED_DATE"))))
            continue;
        const QString empNo = e.text(q("EMP_NO"));
        const bool wageHidden =
            hidden.WageHiddenFromUser(empNo, session.user.userId, session.user.hideWage, e.text(q("HIDE_WAGE")));
        const QString company = e.text(q("COMPANY_CODE"));
        // A company with a description reads like "C1 (Head Office)"; one without an entry in the
        // CODE table shows its bare code.
        const QString companyHead =
            codes.has(q("COM"), company) ? company + q(" (") + codes.desc(q("COM"), company) + q(")") : company;
        // The twelve values stand in the order of the column names given to PreparedReport at the
        // end. A change to one list must be made in the other, or fields will show the wrong data.
        lines.append({{empNo, e.text(q("EMP_NAME")), e.text(q("DEPARTMENT_CODE")),
                       QuickListIdentity(e.text(q("NEW_IC")), e.text(q("PASSPORT_NO")), p.maskNric),
                       e.text(q("CATEGORY_CODE")),
                       wageHidden ? q("*.**") : common::formatMoney(q("#,##0.00"), e.money(q("NEW_SALARY"))),
                       e.text(q("PAY_TYPE")), common::formatFloat(q("0.00"), e.dbl(q("AGE"))),
                       e.value(q("HIRED_DATE")), e.value(q("TERMINATION_DATE")), company, companyHead},
                      company});
        // A company met for the first time starts at zero, so its first line makes the count 1.
        ++perCompany[company];
    }

    report::Report rep;
    rep.name = QStringLiteral("Employee Listing Report");
    rep.caption = QStringLiteral("Employee Listing Report");
    rep.printedAt = p.printedAt;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;

    report::Band& head = rep.pageHeader;
    head.height = 42;
    // Each element is finished before the next is added, so no reference is used after the band
    // has grown.
    report::Element& co = head.text(session.companyHeading, QRectF(0, 0, width - 60, 6));
    co.font.bold = true;
    co.font.points = 11;
    co.name = q("company");
    head.text(q("QUERY :") + session.filters.queryCode, QRectF(0, 7, width - 60, 5)).name = q("query");
    report::Element& title = head.text(kind->title, QRectF(0, 13, width - 60, 6));
    title.font.bold = true;
    title.name = q("title");
    head.text(kind->fromLabel + p.from, QRectF(0, 20, 90, 5)).name = q("from");
    head.text(kind->toLabel + p.to, QRectF(92, 20, 90, 5)).name = q("to");
    report::Element& page = head.add(report::ElementKind::PageOfPages, QRectF(width - 55, 0, 55, 5));
    page.text = q("Page %1 of %2");
    page.align = report::Align::Right;
    report::Element& date = head.add(report::ElementKind::PrintDate, QRectF(width - 55, 6, 30, 5));
    date.align = report::Align::Right;
    report::Element& time = head.add(report::ElementKind::PrintTime, QRectF(width - 24, 6, 24, 5));
    time.align = report::Align::Right;
    head.text(q("Userid :") + session.user.userId, QRectF(width - 55, 12, 55, 5), report::Align::Right).name = q("user");
    struct Col {
        const char* field;
        const char* heading;
        const char* heading2;
        double left, w;
        report::Align align;
    };
    // One table places both the headings and the detail fields, which keeps them aligned. Each
    // left edge must clear the previous column: EMP_NO ends at 0 + 18 = 18 and EMP_NAME starts at
    // 19. The field names must match the prepared columns.
    const Col cols[] = {
        {"EMP_NO", "EMP-NO", "", 0, 18, report::Align::Left},
        {"EMP_NAME", "EMPLOYEE NAME", "", 19, 48, report::Align::Left},
        {"DEPARTMENT_CODE", "DEP", "", 68, 14, report::Align::Left},
        {"IDENTITY", " NRIC ", "PASSPORT", 83, 24, report::Align::Left},
        {"CATEGORY_CODE", "CAT", "", 108, 10, report::Align::Left},
        {"BASE", "BASE", "SALARY", 119, 20, report::Align::Right},
        {"PAY_TYPE", "TYPE", "", 141, 9, report::Align::Left},
        {"AGE", "AGE", "", 150, 10, report::Align::Right},
        {"HIRED_DATE", "HIRED DATE", "", 161, 14, report::Align::Left},
        {"TERMINATION_DATE", "TERMINATION ", "DATE", 176, 14, report::Align::Left},
    };
    for (const Col& c : cols) {
        head.text(q(c.heading), QRectF(c.left, 29, c.w, 5), c.align).font.points = 7;
        // An empty second heading is skipped; the test looks at its first character.
        if (*c.heading2)
            head.text(q(c.heading2), QRectF(c.left, 34, c.w, 5), c.align).font.points = 7;
    }
    head.add(report::ElementKind::Line, QRectF(0, 40, width, 0));

    rep.detail.height = 5;
    for (const Col& c : cols) {
        report::Element& el = rep.detail.field(q(c.field), QRectF(c.left, 0, c.w, 5), c.align);
        el.font.points = 7;
        el.name = QString::fromLatin1(c.field).toLower();
    }

    if (multi) {
        report::Group g;
        // The group breaks on the bare code, while its header prints the code with the
        // description.
        g.field = q("COMPANY_CODE");
        g.header.height = 6;
        report::Element& gh = g.header.field(q("COMPANY_HEAD"), QRectF(0, 0, width, 6));
        gh.font.bold = true;
        gh.name = q("companyGroup");
        g.footer.height = 6;
        report::Element& gf = g.footer.add(report::ElementKind::Computed, QRectF(0, 0, width, 6));
        // The counts are captured by value because the report outlives this function. The copy is
        // taken here, so the counting loop must already be complete.
        gf.compute = [perCompany](const report::Row& r) {
            return QStringLiteral("Subtotal Employee # ") + QString::number(perCompany.value(r.value(QStringLiteral("COMPANY_CODE")).asString()));
        };
        gf.name = q("subtotal");
        rep.groups.append(g);
    }
    rep.summary.height = 8;
    report::Element& total =
        rep.summary.text(QStringLiteral("Total Employee #") + QString::number(lines.size()), QRectF(0, 2, width, 6));
    total.font.bold = true;
    total.name = q("total");

    // The report is moved away here, so nothing may be set on it from this point on.
    report::PreparedReport prepared(std::move(rep),
                                    {q("EMP_NO"), q("EMP_NAME"), q("DEPARTMENT_CODE"), q("IDENTITY"), q("CATEGORY_CODE"),
                                     q("BASE"), q("PAY_TYPE"), q("AGE"), q("HIRED_DATE"), q("TERMINATION_DATE"),
                                     q("COMPANY_CODE"), q("COMPANY_HEAD")});
    // Rows go in as the query returned them, which the company grouping relies on; their values
    // are moved out, leaving the lines spent.
    for (Line& l : lines)
        prepared.add(std::move(l.values));
    return prepared;
}

} // namespace velto::reports
