/*
 * Builds the listing of employees' allowances and deductions as a prepared report. One SQL
 * statement, limited by the employee range, the code range and the user's filters, yields a row
 * per EMP_ALW record; the loop turns each row into display values, and the bands are laid out over
 * those fields. The ORDER BY drives the group breaks, so sorting and grouping must change
 * together. GroupColumnOf() supplies the column for both, and an empty name switches the outer
 * group off.
 */
#include "reports/employee/allowance_detail.h"

#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "reports/employee/employee_report_common.h"
#include "reports/report_params.h"
#include "reports/report_titles.h"

#include <QHash>

namespace velto::reports {

namespace {
QString q(const char* s) { return QString::fromLatin1(s); }

QString dmy(const db::Value& v) { return common::formatDate(q("dd/mm/yyyy"), v.asDate()); }

} // namespace

// The name is written into the SQL as text, so it must stay a fixed column name from this list. It
// must also appear in the SELECT list, because the row loop reads the group key by it.
QString GroupColumnOf(EmployeeGroupBy g)
{
    switch (g) {
    case EmployeeGroupBy::Department: return q("DEPARTMENT_CODE");
    case EmployeeGroupBy::CostCentre: return q("COST_CENTRE_CODE");
    case EmployeeGroupBy::Company: return q("COMPANY_CODE");
    case EmployeeGroupBy::None: break;
    }
    return {};
}

// The flag must match exactly: a blank, a lower-case letter or any other value prints as Err
// instead of passing for mid or end month.
QString PayMonthText(const QString& flag)
{
    if (flag == QLatin1String("F"))
        return q("Mid");
    if (flag == QLatin1String("T"))
        return q("End");
    return q("Err");
}

report::PreparedReport AllowanceDetailReport(db::Database& db, const ReportSession& session,
                                             const AllowanceDetailParams& p)
{
    const QString year = session.period.editPeriod.left(4);
    const QString groupColumn = GroupColumnOf(p.groupBy);
    const QString orderColumn = p.orderBy == EmployeeOrderBy::Name ? q("EMP_NAME") : q("EMP_NO");

    common::SqlFilter f = common::SqlFilter::constant(q(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.COMPANY_CODE, "
        "EMPLOYEE.COST_CENTRE_CODE, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
        "EMP_ALW.ALLOW_CODE, EMP_ALW.AMT, EMP_ALW.START_MTH, EMP_ALW.CURR_CODE, EMP_ALW.END_MTH, EMP_ALW.START_YEAR, "
        "EMP_ALW.END_YEAR, EMP_ALW.STARTDATE, EMP_ALW.EFFDATE, EMP_ALW.ENDDATE, EMP_ALW.TAMT, EMP_ALW.IS_PAY_MONTHLY, "
        "EMP_ALW.REPAYMENT_TIMES FROM EMPLOYEE, EMPSERV, EMP_ALW "
        "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPLOYEE.EMP_NO = EMP_ALW.EMP_NO AND EMPLOYEE.EMP_NO >= "));
    f.sql += f.addParam(p.empFrom);
    f.appendText(q(" AND EMPLOYEE.EMP_NO <= "));
    f.sql += f.addParam(p.empTo);
    f.appendText(q(" AND EMPSERV.USERID = "));
    f.sql += f.addParam(session.user.userId);
    f.appendText(q(" AND EMP_ALW.ALLOW_CODE >= "));
    f.sql += f.addParam(p.codeFrom);
    f.appendText(q(" AND EMP_ALW.ALLOW_CODE <= "));
    f.sql += f.addParam(p.codeTo);
    f.appendText(q(" "));
    f.append(common::HideWageFilter(session.user.hideWage, session.filters.hideWageCondition));
    // Drops employees who left before the edit period's year: for 2024, a leaver of 31 December
    // 2023 is out and one of 1 January 2024 is in. The parentheses are needed because AND binds
    // tighter than OR; without them the date test could let in rows that fail the earlier
    // conditions.
    f.appendText(q(" AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= "));
    f.sql += f.addParam(QDate(year.toInt(), 1, 1));
    f.appendText(q(") "));
    f.append(EmployeeReportConditions(session));
    QStringList order;
    // The group column leads the sort so that a group's rows arrive together; otherwise its
    // heading would be printed again at each break. Company grouping also sorts by department,
    // without a heading for it.
    if (!groupColumn.isEmpty()) {
        order << q("EMPLOYEE.") + groupColumn;
        if (p.groupBy == EmployeeGroupBy::Company)
            order << q("EMPLOYEE.DEPARTMENT_CODE");
    }
    // In name order, the employee number after the name keeps the rows of two namesakes from
    // mixing and breaking the EMP_NO group repeatedly. RID settles the order of several records
    // under one code.
    order << q("EMPLOYEE.") + orderColumn << q("EMPLOYEE.EMP_NO") << q("EMP_ALW.ALLOW_CODE") << q("EMP_ALW.RID");
    f.appendText(q(" ORDER BY ") + order.join(q(", ")));

    const CodeTexts codes(db);
    QHash<QString, QString> allowances;
    {
        // Loads the descriptions of the edit period's year only, so a code missing from that
        // year's list prints as unknown even if another year has it.
        db::Query a(db, q("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y"));
        a.bind(q("Y"), year);
        for (a.open(); !a.eof(); a.next())
            allowances.insert(a.text(q("ALLOW_CODE")), a.text(q("DESC")));
    }
    // Without grouping this also comes out as DEP, which has no effect because the row loop then
    // leaves the heading empty.
    const QString groupCategory = p.groupBy == EmployeeGroupBy::Company      ? q("COM")
                                  : p.groupBy == EmployeeGroupBy::CostCentre ? q("CST")
                                                                             : q("DEP");

    // Rows are filled by position: these 17 names and the 17 values in the loop below must keep
    // the same order.
    const QStringList fields = {q("GROUP_KEY"), q("GROUP_HEAD"), q("EMP_NO"), q("EMP_NAME"), q("DEPT"),
                                q("ALLOW_CODE"), q("DESC"), q("CURR_CODE"), q("AMT"), q("START"),
                                q("TIMES"), q("ME"), q("END"), q("STARTDATE"), q("EFFDATE"),
                                q("ENDDATE"), q("TAMT")};
    QList<QList<db::Value>> rows;
    db::Query e(db);
    f.applyTo(e);
    for (e.open(); !e.eof(); e.next()) {
        // The lookup tests contains() first, so a listed code with a blank description stays blank
        // and only an unlisted one is called unknown. Amounts, dates and month/year pairs are
        // stored as finished text, such as 3 and 2024 as 3/2024, so the detail fields need no
        // format.
        const QString code = e.text(q("ALLOW_CODE"));
        const QString groupKey = groupColumn.isEmpty() ? QString() : e.text(groupColumn);
        rows.append({groupKey, groupColumn.isEmpty() ? QString() : codes.descOrCode(groupCategory, groupKey),
                     e.text(q("EMP_NO")), e.text(q("EMP_NAME")),
                     codes.descOrCode(q("DEP"), e.text(q("DEPARTMENT_CODE"))), code,
                     allowances.contains(code) ? allowances.value(code) : q("Unknown Allowance Code"),
                     e.text(q("CURR_CODE")), common::formatMoney(q("##,##0.00"), e.money(q("AMT"))),
                     e.text(q("START_MTH")) + q("/") + e.text(q("START_YEAR")), e.text(q("REPAYMENT_TIMES")),
                     PayMonthText(e.text(q("IS_PAY_MONTHLY"))), e.text(q("END_MTH")) + q("/") + e.text(q("END_YEAR")),
                     dmy(e.value(q("STARTDATE"))), dmy(e.value(q("EFFDATE"))), dmy(e.value(q("ENDDATE"))),
                     common::formatMoney(q("##,##0.00"), e.money(q("TAMT")))});
    }

    report::Report rep;
    rep.name = q("Employee Allowance Report");
    rep.caption = q("Employee Allowance Report");
    rep.page.orientation = report::Orientation::Landscape;
    rep.previewZoom = 0.85;
    rep.printedAt = p.printedAt;
    // The frame and lines follow this width but the columns do not: the last one ends at 238 + 28
    // = 266, so wider margins could leave it outside the frame.
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;

    report::Band& head = rep.pageHeader;
    head.height = 44;
    report::Element& co = head.text(session.companyHeading, QRectF(0, 0, width - 70, 6));
    co.font.bold = true;
    co.font.points = 11;
    co.name = q("company");
    head.text(q("EMPLOYEE DATA RECORD"), QRectF(0, 7, width - 70, 6)).name = q("title");
    head.text(QStringLiteral("Query : ") + BuildReportSubtitle(session, nullptr), QRectF(0, 13, width - 70, 5)).name = q("query");
    report::Element& page = head.add(report::ElementKind::PageOfPages, QRectF(width - 60, 0, 60, 5));
    page.text = q("Page %1 of %2");
    page.align = report::Align::Right;
    report::Element& date = head.add(report::ElementKind::PrintDate, QRectF(width - 60, 6, 34, 5));
    date.align = report::Align::Right;
    report::Element& time = head.add(report::ElementKind::PrintTime, QRectF(width - 24, 6, 24, 5));
    time.align = report::Align::Right;
    head.text(q("Userid : ") + session.user.userId, QRectF(width - 60, 12, 60, 5), report::Align::Right).name = q("user");
    head.add(report::ElementKind::Box, QRectF(0, 20, width, 23));
    report::Element& t2 = head.text(q("Employee's Allowance /Deduction Details"), QRectF(2, 21, width - 4, 6),
                                    report::Align::Centre);
    t2.font.bold = true;
    struct Col {
        const char* field;
        const char* heading;
        const char* heading2;
        double left, w;
        report::Align align;
    };
    // Used for both the headings and the detail fields, which keeps them aligned. Each field name
    // must also be in the fields list above.
    const Col cols[] = {
        {"ALLOW_CODE", "Code", "", 2, 16, report::Align::Left},
        {"DESC", "Description", "", 19, 52, report::Align::Left},
        {"CURR_CODE", "Currency#", "", 72, 16, report::Align::Left},
        {"AMT", "Amount", "", 89, 24, report::Align::Right},
        {"START", "Start Month", "Year", 115, 18, report::Align::Left},
        {"TIMES", "Times", "", 134, 10, report::Align::Right},
        {"ME", "M/ E", "", 146, 9, report::Align::Left},
        {"END", "End Month", "Year", 156, 18, report::Align::Left},
        {"STARTDATE", "Effective Date ", "", 175, 20, report::Align::Left},
        {"EFFDATE", "Payment Date ", "", 196, 20, report::Align::Left},
        {"ENDDATE", "End Date ", "", 217, 20, report::Align::Left},
        {"TAMT", "Total Amount", "", 238, 28, report::Align::Right},
    };
    for (const Col& c : cols) {
        head.text(q(c.heading), QRectF(c.left, 31, c.w, 5), c.align).font.points = 7;
        if (*c.heading2)
            head.text(q(c.heading2), QRectF(c.left, 36, c.w, 5), c.align).font.points = 7;
    }

    // Appended before the employee group so that it encloses it. It breaks on the code but prints
    // the heading text, so two codes with the same description stay separate.
    if (!groupColumn.isEmpty()) {
        report::Group outer;
        outer.field = q("GROUP_KEY");
        outer.header.height = 7;
        report::Element& gh = outer.header.field(q("GROUP_HEAD"), QRectF(0, 1, width, 6));
        gh.font.bold = true;
        gh.name = q("groupHead");
        outer.footer.height = 2;
        rep.groups.append(outer);
    }
    report::Group emp;
    emp.field = q("EMP_NO");
    emp.header.height = 6;
    emp.header.text(q("Employee"), QRectF(0, 0, 16, 5));
    emp.header.field(q("EMP_NO"), QRectF(17, 0, 24, 5)).name = q("empNo");
    emp.header.text(q("Name"), QRectF(43, 0, 10, 5));
    emp.header.field(q("EMP_NAME"), QRectF(54, 0, 80, 5)).name = q("empName");
    report::Element& dept = emp.header.add(report::ElementKind::Computed, QRectF(136, 0, 100, 5));
    // Takes the department from the row it is given and captures nothing, so it does not depend on
    // locals that are gone once this function returns.
    dept.compute = [](const report::Row& r) { return QStringLiteral("DEPT: ") + r.value(QStringLiteral("DEPT")).asString(); };
    dept.name = q("empDept");
    emp.footer.height = 3;
    emp.footer.add(report::ElementKind::Line, QRectF(0, 1, width, 0));
    rep.groups.append(emp);

    rep.detail.height = 5;
    for (const Col& c : cols) {
        report::Element& el = rep.detail.field(q(c.field), QRectF(c.left, 0, c.w, 5), c.align);
        el.font.points = 7;
        el.name = QString::fromLatin1(c.field).toLower();
    }

    // The layout is moved away here, so every band must be finished by now, and neither rep nor
    // the head reference may be used to change it afterwards.
    report::PreparedReport prepared(std::move(rep), fields);
    for (auto& r : rows)
        prepared.add(std::move(r));
    return prepared;
}

} // namespace velto::reports
