/*
 * Builds two employee reports from SQL queries and hand-placed page layouts. For the quick search,
 * the chosen selection names a table and column, ParseDateParts splits the two typed range texts,
 * rangeCondition turns them into SQL conditions with bound values, and QuickSearchListing puts
 * them into one query whose rows fill the report. The second report takes two steps that share the
 * user's EMPLST rows: BuildDateList replaces them in one transaction and HireListing reads them
 * back, so BuildDateList has to run first for a new range to show. Bad input is raised as
 * InputError before the database is changed.
 */
#include "module/reminders/date_listing.h"

#include "common/values/date_routines.h"
#include "module/library_employees.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

namespace velto::module {

namespace {

// Reads the characters as Latin-1, so the literals passed through here have to stay within that
// set.
QString dlText(const char* s) { return QString::fromLatin1(s); }

// The position in this list is the value of QuickSearchParams::selection, so inserting or
// reordering entries changes what a stored or passed index means. Table and column go into the SQL
// text as they stand, not as bound values, and have to be real names.
const QList<QuickSearchSelection> kSelections{
    {"Date of Birth", "Date of birth Listing", "EMPLOYEE", "DOB"},
    {"Hire Date", "Date of Hire Listing", "EMPLOYEE", "HIRED_DATE"},
    {"Retired Date", "Retire Date Listing", "EMPLOYEE", "RETIRE_AGE_DATE"},
    {"Career Effective Date", "Career Effective date Listing", "EMPSERV", "EFFECTIVE_DATE"},
    {"Career Paid Date", "Career Paid date Listing", "EMPSERV", "PAYMENT_DATE"},
    {"Confirm Date", "Confirm On Date Listing", "EMPLOYEE", "CONFIRM_ON_DATE"},
    {"Termination Date", "Termination date Listing", "EMPLOYEE", "TERMINATION_DATE"},
    {"PR approval Date", "PR Approval date Listing", "EMPLOYEE", "PR_APPROVE_DATE"},
    {"Employment Issued date", "Employment Pass Issue Date Listing", "EMPLOYEE", "EMP_PASS_ISSUE_DATE"},
    {"Employment Expired Date", "Employee Pass Expired Date Listing", "EMPLOYEE", "EMP_PASS_EXPIRY"},
    {"Passport Issue Date", "Passport Issue Date Listing", "EMPLOYEE", "PASSPORT_ISSUE_DATE"},
    {"Passport Expired Date", "Passport Expired Date Listing", "EMPLOYEE", "PASSPORT_EXPIRE_DATE"},
    {"Last Payment Date", "Last Payment Listing", "EMPLOYEE", "LAST_PAYMENT_DATE"},
    {"Increment Review Date", "Increment Review date Listing", "EMP_PROS", "INCRE_REVIEW_DATE"},
    {"Transfer/Promotion Review Date", "Transfer/Promotion Review date Listing", "EMP_PROS", "NEXT_INCR_DATE"},
};

// Gives the alias under which QuickSearchListing joins the table. An unknown name falls back to E,
// the EMPLOYEE alias, so a selection on a further table needs both an alias here and a join in the
// query.
QString tableAlias(const char* table)
{
    const QString t = dlText(table);
    return t == QLatin1String("EMPSERV") ? dlText("S") : t == QLatin1String("EMP_PROS") ? dlText("P") : dlText("E");
}

// Reads one piece of a typed date; the whole text is passed along just for the error message.
// Blanks around the digits are dropped, so "5 " gives 5, while blanks alone give no value rather
// than zero.
std::optional<int> part(const QString& whole, const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // The sign needs its own test because toInt accepts "-1" as a number.
    if (!ok || v < 0)
        throw InputError(QStringLiteral("'%1' is not a valid date").arg(whole));
    return v;
}

// The range condition one end of the range gives the date column, with its
// bound values; empty when the end is blank.
QString rangeCondition(db::Database& db, const QString& column, const QString& text, bool lower, const QString& name, QList<std::pair<QString, db::Value>>& binds)
{
    // The two ends are judged separately, so From may be a full date while To holds just a year.
    const DateParts p = ParseDateParts(text);
    const QString op = lower ? dlText(">=") : dlText("<=");
    // With month and year known the column is compared with a real date, and a missing day widens
    // the range to the whole month: "  /03/2024" becomes 2024-03-01 as the lower end and
    // 2024-03-31 as the upper end.
    if (p.month && p.year) {
        QDate d;
        if (p.day)
            d = QDate(*p.year, *p.month, *p.day);
        else
            d = lower ? QDate(*p.year, *p.month, 1) : QDate(*p.year, *p.month, common::MonthLength(*p.year, *p.month));
        // ParseDateParts checks day and month on their own, so "31/02/2024" gets past it and is
        // refused here, where the three parts first meet in a QDate.
        if (!d.isValid())
            throw InputError(QStringLiteral("'%1' is not a valid date").arg(text));
        // The value is bound under the same name that is written after the colon in the returned
        // condition. Both ends add to one list, which is why the caller passes two different
        // names.
        binds.append({name, d});
        return column + QLatin1Char(' ') + op + QStringLiteral(" :") + name;
    }
    // Without both month and year there is no date to compare, so a single number is compared with
    // one part of the column, chosen in the order year, month, day. "  /  /2020" as the lower end
    // asks for a year of at least 2020.
    const char* datePart = p.year ? "YEAR" : p.month ? "MONTH" : p.day ? "DAY" : nullptr;
    if (!datePart)
        return QString();
    // This choice has to follow the same order as datePart above; otherwise a month number could
    // be compared with the column's year.
    binds.append({name, p.year ? *p.year : p.month ? *p.month : *p.day});
    // The database's dialect writes the expression that extracts the date part, which keeps that
    // syntax out of this function.
    return db.dialect().datePart(datePart, column) + QLatin1Char(' ') + op + QStringLiteral(" :") + name;
}

} // namespace

const QList<QuickSearchSelection>& QuickSearchSelections() { return kSelections; }

DateParts ParseDateParts(const QString& text)
{
    // Padding to ten characters lets a short text be cut at fixed positions: "15/03" gives day 15,
    // month 3 and a blank year. The characters at the two separator positions are not looked at,
    // and those after the tenth are ignored.
    const QString t = text.leftJustified(10, QLatin1Char(' '));
    DateParts p;
    p.day = part(text, t.mid(0, 2));
    p.month = part(text, t.mid(3, 2));
    p.year = part(text, t.mid(6, 4));
    // Zero is refused here as well, since part lets it through; a blank part skips the test.
    if (p.month && (*p.month < 1 || *p.month > 12))
        throw InputError(QStringLiteral("'%1' is not a valid date").arg(text));
    // The limit is 31 whatever the month, because month and year may be blank; the real month
    // length is tested in rangeCondition.
    if (p.day && (*p.day < 1 || *p.day > 31))
        throw InputError(QStringLiteral("'%1' is not a valid date").arg(text));
    return p;
}

report::PreparedReport QuickSearchListing(db::Database& db, const QuickSearchParams& p)
{
    // The index is checked before at() uses it, as QList::at requires an index within the list.
    if (p.selection < 0 || p.selection >= kSelections.size())
        throw InputError(QStringLiteral("Invalid selection!"));
    const QuickSearchSelection& sel = kSelections.at(p.selection);
    const QString column = tableAlias(sel.table) + QLatin1Char('.') + dlText(sel.column);
    // True for the selections on EMP_PROS, which need one more join and a further sort key. An
    // employee with several matching EMP_PROS rows appears once per row, and P.RID gives those
    // rows a fixed order.
    const bool career = dlText(sel.table) == QLatin1String("EMP_PROS");

    QList<std::pair<QString, db::Value>> binds;
    // The listing is confined to the EMPSERV rows of this user. The condition is there even when
    // both ends are blank, so the WHERE clause is not empty.
    QStringList where{QStringLiteral("S.USERID = :USERID")};
    binds.append({dlText("USERID"), p.userId});
    // A braced list is evaluated from left to right, so the DFROM value enters binds before DTO. A
    // blank end yields an empty condition and is left out. With both ends blank, employees without
    // the chosen date are listed too; a condition on the column drops them, since NULL passes no
    // comparison.
    for (const QString& c : {rangeCondition(db, column, p.fromText, true, dlText("DFROM"), binds),
                             rangeCondition(db, column, p.toText, false, dlText("DTO"), binds)})
        if (!c.isEmpty())
            where.append(c);
    // The four arguments are filled in by one arg call, which does not search inserted text for
    // further markers. The left joins keep employees whose occupation or department code has no
    // CODE row, and sorting by department first keeps the rows of a department together for the
    // group below.
    db::Query q(db, QStringLiteral("SELECT E.OCCUPATION_CODE, E.DEPARTMENT_CODE, E.EMP_NO, E.EMP_NAME, E.PAY_GROUP, E.HIRED_DATE, "
                                   "E.TERMINATION_DATE, E.LAST_PAYMENT_DATE, %1 AS LISTED_DATE, O.[DESC] AS OCCUPATION, "
                                   "D.[DESC] AS DEPARTMENT FROM EMPLOYEE E INNER JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO %2"
                                   "LEFT JOIN CODE O ON O.CATEGORY = 'OCU' AND O.CODE = E.OCCUPATION_CODE "
                                   "LEFT JOIN CODE D ON D.CATEGORY = 'DEP' AND D.CODE = E.DEPARTMENT_CODE "
                                   "WHERE %3 ORDER BY E.DEPARTMENT_CODE, E.EMP_NO%4")
                        .arg(column,
                             career ? QStringLiteral("INNER JOIN EMP_PROS P ON P.EMP_CODE = E.EMP_NO ") : QString(),
                             where.join(QStringLiteral(" AND ")),
                             career ? QStringLiteral(", P.RID") : QString()));
    for (const auto& [name, value] : binds)
        q.bind(name, value);

    using report::Align;
    using report::ElementKind;
    report::Report r;
    r.name = dlText(sel.title);
    r.caption = QStringLiteral("Quick Search Report");
    r.previewZoom = 1.0;
    r.page.paper = report::Paper::A4;
    report::Band& h = r.pageHeader;
    h.height = 36;
    h.text(p.companyHeading, {0, 0, 190, 6}, Align::Centre).font.bold = true;
    h.text(dlText(sel.title), {0, 7, 190, 6}, Align::Centre).name = dlText("title");
    h.text(QStringLiteral("From :") + p.fromText + QStringLiteral(" to : ") + p.toText, {0, 14, 120, 5}).name = dlText("range");
    h.text(p.withQuery ? QStringLiteral("Query : ") + p.queryDescription : QStringLiteral("Query : ALL"), {0, 19, 120, 5})
        .name = dlText("query");
    auto& page = h.add(ElementKind::PageOfPages, {150, 14, 40, 5});
    page.text = QStringLiteral("Page %1 of %2");
    page.align = Align::Right;
    h.add(ElementKind::PrintDate, {130, 19, 30, 5}).align = Align::Right;
    h.add(ElementKind::PrintTime, {160, 19, 30, 5}).align = Align::Right;
    // Left edges of the four columns plus the right edge of the last, so a width is the difference
    // of two neighbours: 30, 70, 60 and 30. The detail fields use the same array, which keeps
    // captions and values aligned.
    const double x[] = {0, 30, 100, 160, 190};
    const char* caps[] = {"EMPLOYEE NO ", "EMPLOYEE  NAME", "Occupation", "DATE"};
    for (int i = 0; i < 4; ++i)
        h.text(dlText(caps[i]), {x[i], 29, x[i + 1] - x[i], 5}).font.bold = true;
    h.add(ElementKind::Line, {0, 35, 190, 0});

    report::Group g;
    g.field = QStringLiteral("DEPARTMENT_CODE");
    g.newPage = p.newPagePerDepartment;
    g.header.height = 7;
    auto& dep = g.header.add(ElementKind::Computed, {0, 1, 190, 5});
    dep.name = dlText("department");
    dep.font.bold = true;
    // Shows the department's description, or its code when the description is empty. The lambda
    // captures nothing, so it stays usable after this function has returned.
    dep.compute = [](const report::Row& row) {
        const QString d = row.value(dlText("DEPARTMENT")).asString();
        return QStringLiteral("Department : ") + (d.isEmpty() ? row.value(dlText("DEPARTMENT_CODE")).asString() : d);
    };
    g.footer.height = 7;
    g.footer.text(QStringLiteral("Departmental Employee Count : "), {30, 1, 60, 5});
    g.footer.add(ElementKind::Count, {90, 1, 20, 5}).name = dlText("departmentCount");
    // append copies the group, so it has to be complete by now; a later change to g would not
    // reach the report.
    r.groups.append(g);

    r.detail.height = 5;
    r.detail.field(QStringLiteral("EMP_NO"), {x[0], 0, x[1] - x[0], 5}).name = dlText("EMP_NO");
    r.detail.field(QStringLiteral("EMP_NAME"), {x[1], 0, x[2] - x[1], 5}).name = dlText("EMP_NAME");
    auto& occ = r.detail.add(ElementKind::Computed, {x[2], 0, x[3] - x[2], 5});
    occ.name = dlText("occupation");
    // Same fallback as for the department: the code stands in for an empty description.
    occ.compute = [](const report::Row& row) {
        const QString d = row.value(dlText("OCCUPATION")).asString();
        return d.isEmpty() ? row.value(dlText("OCCUPATION_CODE")).asString() : d;
    };
    // LISTED_DATE is the query's alias for the chosen column, which lets one layout serve the
    // whole selection list.
    r.detail.field(QStringLiteral("LISTED_DATE"), {x[3], 0, x[4] - x[3], 5}).name = dlText("date");

    r.summary.height = 8;
    r.summary.text(QStringLiteral("Total Employee Count : "), {30, 2, 60, 5});
    r.summary.add(ElementKind::Count, {90, 2, 20, 5}).name = dlText("totalCount");

    // The layout is finished before the report is prepared from it, and the query is handed over
    // with its values already bound.
    report::PreparedReport out(r, {});
    out.addRows(q);
    return out;
}

// ---- hire, confirmation and termination --------------------------------

HireListingResult BuildDateList(db::Database& db, const HireListingParams& p, ui::Progress& progress)
{
    // Invalid dates get their own test, because comparing them with a valid date would not
    // reliably refuse them.
    if (!p.from.isValid() || !p.to.isValid())
        throw InputError(QStringLiteral("Invalid Date Range"));
    // Equal dates pass and give a range of one day, since both ends are inclusive in the query.
    if (p.to < p.from)
        throw InputError(QStringLiteral("Invalid Date Range"));
    const LibraryEmployees year(db, QString::number(p.year));
    struct Kind {
        const char* printType;
        const char* column;
        const char* extra;
    };
    // One query is run per entry. The extra text sits directly after WHERE and therefore has to
    // end in "AND " when it is not empty. Someone hired in January and terminated in March gets a
    // row of type 1 and one of type 3 for a range covering both, but none of type 2, whatever the
    // confirmation date.
    const Kind kinds[] = {
        {"1", "HIRED_DATE", ""},
        {"2", "CONFIRM_ON_DATE", "E.TERMINATION_DATE IS NULL AND "},
        {"3", "TERMINATION_DATE", ""},
    };
    struct Line {
        QString printType, department, empNo, name;
        QDate date;
    };
    // The rows are gathered before anything is deleted, so a failing query leaves the old listing
    // alone, and the progress gets its total from the finished list.
    QList<Line> lines;
    for (const Kind& k : kinds) {
        db::Query q(db, QStringLiteral("SELECT E.CATEGORY_CODE, E.LAST_PAYMENT_DATE, E.PAY_GROUP, E.DEPARTMENT_CODE, E.EMP_NO, "
                                       "E.EMP_NAME, E.HIRED_DATE, E.TERMINATION_DATE, E.CONFIRM_ON_DATE "
                                       "FROM EMPLOYEE E INNER JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO AND S.USERID = :U "
                                       "WHERE %1E.%2 >= :F AND E.%2 <= :T ORDER BY E.EMP_NO, E.%2")
                            .arg(dlText(k.extra), dlText(k.column)));
        q.bind(QStringLiteral("U"), p.userId).bind(QStringLiteral("F"), p.from).bind(QStringLiteral("T"), p.to);
        for (q.open(); !q.eof(); q.next())
            if (year.isInYear(q))
                lines.append({dlText(k.printType), q.text(dlText("DEPARTMENT_CODE")).trimmed(), q.text(dlText("EMP_NO")).trimmed(),
                              q.text(dlText("EMP_NAME")), q.date(dlText(k.column))});
    }

    HireListingResult result;
    // Covers the delete and the inserts together. Until commit is reached, a cancel or an
    // exception leaves the user's previous EMPLST rows in place.
    db::Transaction tx(db);
    db::Query::run(db, QStringLiteral("DELETE FROM EMPLST WHERE USERID = :U"), {{QStringLiteral("U"), p.userId}});
    // One insert statement is reused for the whole list; the loop binds all six values again
    // before it runs.
    db::Query insert(db, QStringLiteral("INSERT INTO EMPLST (USERID, PRINTTYPE, DEPARTMENT_CODE, EMPCODE, NAME, [DATE]) "
                                        "VALUES (:U, :P, :D, :E, :N, :A)"));
    const ui::ProgressScope scope(progress, int(lines.size()), QStringLiteral("Process Record : "));
    for (const Line& l : lines) {
        progress.setText(QStringLiteral("Process Record : ") + l.empNo);
        // The step comes before the insert, so a stop takes effect without writing the employee
        // just named in the progress text.
        if (!progress.step()) {
            // The row count still holds the inserts made before the stop, so cancelled is the
            // field to look at first.
            result.cancelled = true;
            return result;   // rolled back: no partial listing
        }
        insert.bind(QStringLiteral("U"), p.userId)
            .bind(QStringLiteral("P"), l.printType)
            .bind(QStringLiteral("D"), l.department)
            .bind(QStringLiteral("E"), l.empNo)
            .bind(QStringLiteral("N"), l.name)
            .bind(QStringLiteral("A"), l.date);
        insert.exec();
        ++result.rows;
    }
    tx.commit();
    return result;
}

// Reads the EMPLST rows left by BuildDateList and does not use from, to or year. The range line is
// printed from fromText and toText, so the caller has to pass the texts that belong to the stored
// rows.
report::PreparedReport HireListing(db::Database& db, const HireListingParams& p)
{
    using report::Align;
    using report::ElementKind;
    report::Report r;
    r.name = QStringLiteral("Employee Date Listing");
    r.caption = QStringLiteral("Employee Listing");
    r.page.paper = report::Paper::A4;
    report::Band& h = r.pageHeader;
    h.height = 42;
    h.text(p.companyHeading, {0, 0, 190, 6}, Align::Centre).font.bold = true;
    h.text(QStringLiteral("EMPLOYEE CONFIRMATION,HIRE AND TERMINATION LISTING"), {0, 7, 190, 6}, Align::Centre).name = dlText("title");
    h.text(QStringLiteral("From Date : ") + p.fromText + QStringLiteral(" To ") + p.toText, {0, 14, 120, 5}).name = dlText("range");
    h.text(QStringLiteral("QUERY : ") + p.queryDescription, {0, 19, 120, 5}).name = dlText("query");
    h.text(QStringLiteral("USERID : ") + p.userId, {0, 24, 120, 5}).name = dlText("user");
    h.text(QStringLiteral("Page No :"), {150, 14, 20, 5});
    h.add(ElementKind::PageNumber, {170, 14, 20, 5}).name = dlText("page");
    h.text(QStringLiteral("Date :"), {150, 19, 20, 5});
    h.add(ElementKind::PrintDate, {170, 19, 20, 5});
    // Shared column edges, as in the quick search, here with widths 30, 70, 30 and 60.
    const double x[] = {0, 30, 100, 130, 190};
    const char* caps[] = {"EMPLOYEE NO ", "EMPLOYEE  NAME", "DATE", "Category "};
    for (int i = 0; i < 4; ++i)
        h.text(dlText(caps[i]), {x[i], 35, x[i + 1] - x[i], 5}).font.bold = true;
    h.add(ElementKind::Line, {0, 41, 190, 0});

    report::Group title;
    title.field = QStringLiteral("PRINTTYPE");
    title.newPage = p.newPagePerTitle;
    title.header.height = 7;
    auto& t = title.header.add(ElementKind::Computed, {0, 1, 190, 5});
    t.name = dlText("titleGroup");
    t.font.bold = true;
    // Types 1 and 2 are named and the rest counts as termination, so a new print type in
    // BuildDateList needs its own branch here.
    t.compute = [](const report::Row& row) {
        const QString type = row.value(dlText("PRINTTYPE")).asString();
        return QStringLiteral("Title           : ") +
               (type == QLatin1String("1")   ? QStringLiteral("HIRE DATE")
                : type == QLatin1String("2") ? QStringLiteral("CONFIRM DATE")
                                             : QStringLiteral("TERMINATION DATE"));
    };
    title.footer.height = 7;
    title.footer.text(QStringLiteral("Employee Count  : "), {30, 1, 40, 5});
    title.footer.add(ElementKind::Count, {70, 1, 20, 5}).name = dlText("titleCount");
    // The print type group is added before the department group, matching the ORDER BY below, so
    // departments are counted within their title.
    r.groups.append(title);

    report::Group dep;
    dep.field = QStringLiteral("DEPARTMENT_CODE");
    dep.header.height = 6;
    auto& d = dep.header.add(ElementKind::Computed, {0, 0.5, 190, 5});
    d.name = dlText("department");
    // Prints the code, followed by the description in brackets when a CODE row was found:
    // "Department : 10 (Stores)", or just "Department : 10" without one.
    d.compute = [](const report::Row& row) {
        const QString code = row.value(dlText("DEPARTMENT_CODE")).asString();
        const QString desc = row.value(dlText("DEPARTMENT")).asString();
        return QStringLiteral("Department : ") + code + (row.value(dlText("DEPARTMENT")).isNull() ? QString()
                                                                                                 : QStringLiteral(" (") + desc + QLatin1Char(')'));
    };
    dep.footer.height = 6;
    dep.footer.text(QStringLiteral("Title Count  : "), {30, 0.5, 40, 5});
    dep.footer.add(ElementKind::Count, {70, 0.5, 20, 5}).name = dlText("departmentCount");
    r.groups.append(dep);

    r.detail.height = 5;
    r.detail.field(QStringLiteral("EMPCODE"), {x[0], 0, x[1] - x[0], 5}).name = dlText("EMPCODE");
    r.detail.field(QStringLiteral("NAME"), {x[1], 0, x[2] - x[1], 5}).name = dlText("NAME");
    r.detail.field(QStringLiteral("DATE"), {x[2], 0, x[3] - x[2], 5}).name = dlText("DATE");
    r.detail.field(QStringLiteral("CATEGORY"), {x[3], 0, x[4] - x[3], 5}).name = dlText("CATEGORY");
    r.summary.height = 8;
    r.summary.text(QStringLiteral("Total"), {30, 2, 20, 5});
    r.summary.add(ElementKind::Count, {70, 2, 20, 5}).name = dlText("total");

    report::PreparedReport out(r, {});
    // Category and department texts are looked up now, not stored in EMPLST. The left joins keep a
    // stored row in the listing even if its employee or code entry is gone.
    db::Query q(db, QStringLiteral("SELECT L.PRINTTYPE, L.DEPARTMENT_CODE, L.EMPCODE, L.NAME, L.[DATE], D.[DESC] AS DEPARTMENT, "
                                   "C.[DESC] AS CATEGORY FROM EMPLST L "
                                   "LEFT JOIN CODE D ON D.CATEGORY = 'DEP' AND D.CODE = L.DEPARTMENT_CODE "
                                   "LEFT JOIN EMPLOYEE E ON E.EMP_NO = L.EMPCODE "
                                   "LEFT JOIN CODE C ON C.CATEGORY = 'CAT' AND C.CODE = E.CATEGORY_CODE "
                                   "WHERE L.USERID = :U ORDER BY L.PRINTTYPE, L.DEPARTMENT_CODE, L.EMPCODE"));
    q.bind(QStringLiteral("U"), p.userId);
    out.addRows(q);
    return out;
}

} // namespace velto::module
