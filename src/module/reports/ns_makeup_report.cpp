/*
 * Builds the NS make-up pay report in two steps that meet in the P_HIST1 work rows. PrintNspReport
 * picks the leave applications, lets payrules::TNSP work out each one into work rows, then reads
 * those rows back with the employee's name and the leave dates and fills layout() with them.
 * Deleting, computing and reading share one transaction, committed after the rows have been taken
 * into the report. layout() works out no pay itself: its lines are small functions that turn the
 * columns of one row into text and return an empty text where a line does not apply.
 */
#include "module/reports/ns_makeup_report.h"

#include "common/values/format.h"
#include "module/library_helpers.h"
#include "module/module_context.h"
#include "payrules/ns_makeup_pay.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Picks the applications and is handed to the computation as well, so both work on the same kind
// of leave. The finished rows are read back under a different code, '#NSP' in ALW_CODE.
const QString kLeaveCode = QStringLiteral("NSP");

// Takes the place of the loss lines on a part whose DEC is zero.
const QString kNote = QStringLiteral(
    "System detected that this staff does not have at least 14 months of payroll data, hence this report will not show "
    "any NS computation. Kindly refer to MINDEF site to get the actual NS Pay and deduct in payroll manually.");

// The work rows borrow month columns for other figures: JAN holds the working days during NS, MAR
// all working days, APR the ordinary wages, MAY and JUN the total and average of the additional
// wages, JUL and AUG the two losses, DEC their sum, SEP the duration and OCT the days of the
// month. A column name passed in below therefore does not stand for a calendar month.
Money money(const report::Row& r, const char* c) { return r.value(L(c)).asMoney(); }
QString dollars(const report::Row& r, const char* c) { return common::formatMoney(L("$#,##0.00"), money(r, c)); }
QString plain(const report::Row& r, const char* c) { return common::formatMoney(L("0.00"), money(r, c)); }
bool hasLoss(const report::Row& r) { return !money(r, "DEC").isZero(); }
bool partTwo(const report::Row& r) { return r.value(L("ID")).asInt() == 2; }

// The month the OW and AW lines name: the application's first day's on
// the month's part, its last day's on the part after the month.
QString partMonth(const report::Row& r)
{
    // NS from 25 March to 5 April names March on the part with ID 1, taken from START_DATE, and
    // April on the part with ID 2, taken from END_DATE.
    return payrules::NsLongMonthLabel(r.value(partTwo(r) ? L("END_DATE") : L("START_DATE")).asDate());
}

// Adds a line whose text is computed from the row being printed. An empty text leaves its place
// blank, which is how the layout switches lines off without a second band. The element is returned
// so that the caller can still set font or alignment.
report::Element& line(report::Band& b, double y, const QString& name, std::function<QString(const report::Row&)> text,
                      double x = 0, double width = 190)
{
    report::Element& e = b.add(report::ElementKind::Computed, {x, y, width, 5});
    e.compute = std::move(text);
    e.name = name;
    return e;
}

} // namespace

// to_ is worked out from from_, so from_ has to stay declared before it in the class. Adding a
// month and taking back a day finds the month's end in leap years too: 1 February 2024 goes to 1
// March and back to 29 February.
NsMakeUpPayReport::NsMakeUpPayReport(ModuleContext& ctx)
    : ctx_(ctx),
      from_(ctx.year(), ctx.month(), 1),
      to_(from_.addMonths(1).addDays(-1)),
      period_(PeriodText(ctx.year(), ctx.month()))
{
}

QList<LibraryEmployee> NsMakeUpPayReport::employees() const
{
    return LibraryEmployees(ctx_.db, QString::number(ctx_.year())).employees();
}

// The steps depend on their order: old rows out, applications read, each one computed, rows read
// back, commit. The stop and the error for a calendar without working days both leave before the
// commit, so the rows of the user's former run remain.
std::optional<report::PreparedReport> NsMakeUpPayReport::PrintNspReport(const QString& first, const QString& last)
{
    db::Database& db = ctx_.db;
    const QString user = ctx_.userId();
    // The host's query texts are not taken into SQL: the user's own
    // employees (EMPSERV) and his hide-wage flag limit the selection.
    QString sql = L("SELECT EMPLEAVE.EMPCODE, EMPLOYEE.HIRED_DATE FROM EMPLEAVE, EMPLOYEE, EMPSERV "
                    "WHERE EMPLOYEE.EMP_NO = EMPLEAVE.EMPCODE AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                    "AND EMPSERV.USERID = :USERID AND EMPLEAVE.LEAVE_CODE = :LEAVE_CODE "
                    "AND EMPLEAVE.START_DATE >= :DATE1 AND EMPLEAVE.START_DATE <= :DATE2 AND EMPLEAVE.APRROVED = 'Y' "
                    "AND EMPLOYEE.SEX = 'M' AND EMPLOYEE.EMP_NO >= :EMPFROM AND EMPLOYEE.EMP_NO <= :EMPTO ");
    // A further condition of the WHERE clause, so it has to go in before ORDER BY. That order also
    // decides the result: with several applications of one employee, the one with the latest
    // START_DATE, then the highest RID, is computed last and stands.
    sql += HideWageClause(ctx_.request.hideWage, QString());
    sql += L(" ORDER BY EMPLEAVE.EMPCODE, EMPLEAVE.START_DATE, EMPLEAVE.RID");

    db::Transaction tx(db);
    // The id is cut to eight characters here and again where the rows are read back. The two cuts
    // have to agree, or the report would look for its rows under another key than the one cleared
    // here.
    db::Query::run(db, L("DELETE FROM P_HIST1 WHERE USERID = :USERID"), {{L("USERID"), user.left(8)}});

    struct Application {
        QString employee;
        QDate hired;
    };
    // Read in full before the first computation: the progress display needs the count, and the
    // query ends with its block before work rows are written.
    QList<Application> applications;
    {
        db::Query q(db, sql);
        q.bind(L("USERID"), user).bind(L("LEAVE_CODE"), kLeaveCode);
        // An application counts by its first day alone: one that began in the month before is not
        // picked up, even if it runs into this one.
        q.bind(L("DATE1"), from_).bind(L("DATE2"), to_);
        q.bind(L("EMPFROM"), first.trimmed()).bind(L("EMPTO"), last.trimmed());
        for (q.open(); !q.eof(); q.next())
            applications.append({q.text(L("EMPCODE")), q.date(L("HIRED_DATE"))});
    }

    {
        ui::ProgressScope progress(ctx_.progress, int(applications.size()), L("Processing NS make-up pay, please wait !"));
        payrules::TNSP nsp(db);
        for (const Application& a : applications) {
            // Stopped: the transaction goes back, so the rows of the
            // employees done so far are not kept either.
            if (!ctx_.progress.step())
                return std::nullopt;
            // Each application of an employee recomputes his month: the
            // last one stands, as its rows replace the earlier ones.
            nsp.ComputeNsPay(a.employee, a.hired, kLeaveCode, from_, to_, user);
            // arg takes both texts in one call, so a percent sign inside the employee number is
            // not mistaken for the second placeholder.
            if (nsp.hadNoWorkDays())
                throw InputError(L("Employee: %1 has no working days in %2 in the calendar, hence the NS make-up pay "
                                   "cannot be worked out.")
                                     .arg(a.employee, payrules::NsLongMonthLabel(from_)));
        }
    }

    report::PreparedReport out(layout(), {});
    // The left join keeps a work row whose application is not found, with empty dates. The order
    // by employee and then ID is what the two groups of the layout break on, so the one must not
    // change without the other.
    db::Query rows(db, L("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, P_HIST1.*, EMPLEAVE.START_DATE, EMPLEAVE.END_DATE "
                         "FROM P_HIST1 INNER JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_HIST1.EMPCODE "
                         "LEFT JOIN EMPLEAVE ON EMPLEAVE.ID = P_HIST1.RECORDID AND EMPLEAVE.EMPCODE = P_HIST1.EMPCODE "
                         "WHERE P_HIST1.USERID = :USERID AND P_HIST1.ALW_CODE = '#NSP' "
                         "ORDER BY P_HIST1.EMPCODE, P_HIST1.ID"));
    rows.bind(L("USERID"), user.left(8));
    out.addRows(rows);
    tx.commit();
    return out;
}

report::Report NsMakeUpPayReport::layout() const
{
    using namespace report;
    Report r;
    r.name = L("NSP Report");
    r.caption = L("NSP Report");
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Portrait;
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    // A4 is 210 mm wide; less two margins of 6.35 that leaves 197.3, rounded down so that nothing
    // runs over the margin.
    const double width = 197;

    Band& head = r.pageHeader;
    head.height = 32;
    Element& company = head.text(ctx_.request.companyName, {0, 0, width, 6});
    company.font.bold = true;
    company.font.points = 11;
    company.name = L("company");
    head.text(L("NSP REPORT AS AT  ") + period_, {0, 7, 140, 5}).name = L("period");
    head.text(L("QUERY : ") + ctx_.request.queryTitle, {0, 12, 140, 5}).name = L("query");
    head.text(L("Date"), {140, 7, 12, 5});
    head.add(ElementKind::PrintDate, {152, 7, 22, 5}).name = L("printDate");
    head.add(ElementKind::PrintTime, {174, 7, 23, 5}).name = L("printTime");
    head.text(L("Userid : ") + ctx_.userId(), {140, 12, 57, 5}).name = L("user");
    Element& page = head.add(ElementKind::PageOfPages, {140, 17, 57, 5});
    page.text = L("Page %1 of %2");
    page.name = L("page");
    head.add(ElementKind::Line, {0, 30, width, 0});

    // The outer group, and it has to be appended first. ID starts again with each employee, so it
    // is the change of EMP_NO that separates two neighbouring rows that both have ID 1.
    Group employee;
    employee.field = L("EMP_NO");
    employee.newPage = true;
    employee.header.height = 8;
    employee.header.text(L("Employee : "), {0, 1, 22, 5}).font.bold = true;
    employee.header.field(L("EMP_NO"), {22, 1, 35, 5}).name = L("EMP_NO");
    employee.header.text(L("Name :"), {60, 1, 14, 5}).font.bold = true;
    employee.header.field(L("EMP_NAME"), {74, 1, 120, 5}).name = L("EMP_NAME");
    employee.footer.height = 8;
    // Tied to the part after the month, since the total over both parts is of use only when there
    // are two: losses of 825.00 and 275.00 give $1,100.00.
    employee.footer.printIf = partTwo;
    employee.footer.text(L("Final Total civilian income loss during NS activity : "), {0, 1, 100, 5}).font.bold = true;
    Element& total = employee.footer.add(ElementKind::Sum, {100, 1, 40, 5});
    total.field = L("DEC");
    total.format = L("$#,##0.00");
    total.font.bold = true;
    total.name = L("finalTotal");
    r.groups.append(employee);

    Group part;
    part.field = L("ID");
    part.keepTogether = true;
    Band& ph = part.header;
    // The last line starts at 40 and is 5 high; a line added below it needs a taller band.
    ph.height = 48;
    line(ph, 1, L("nsPeriod"), [](const Row& row) {
        return L("Period of NS activity : ") + common::formatDate(L("dd/mm/yyyy"), row.value(L("START_DATE")).asDate())
               + L(" To ") + common::formatDate(L("dd/mm/yyyy"), row.value(L("END_DATE")).asDate());
    });
    line(ph, 6, L("duration"), [](const Row& row) {
        return L("Duration : ") + row.value(L("ALW_DESC")).asString() + L(" : ") + plain(row, "SEP");
    });
    line(ph, 11, L("monthDays"), [](const Row& row) {
        return L("Total number of days in ") + row.value(L("ALW_DESC")).asString() + L(" : ") + plain(row, "OCT");
    });
    line(ph, 16, L("nsDays"),
         [](const Row& row) { return L("Number of working days during NS activities : ") + plain(row, "JAN"); });
    line(ph, 21, L("workDays"), [](const Row& row) { return L("Total number of working days : ") + plain(row, "MAR"); });
    line(ph, 28, L("calcCaption"),
         [](const Row& row) { return hasLoss(row) ? L("Calculation of Civilian Income Loss") : QString(); })
        .font.bold = true;
    line(ph, 34, L("owLine"), [](const Row& row) {
        return hasLoss(row) ? L("Ordinary Wages (OW) for ") + partMonth(row) + L(" = ") + plain(row, "APR") : QString();
    });
    line(ph, 40, L("aggAwLine"), [](const Row& row) {
        return hasLoss(row) ? L("Aggregrated Additional Wages (AW) for 12 months from ") + partMonth(row) + L(" inclusive : ")
                                  + plain(row, "MAY") + L(" (See below) ")
                            : QString();
    });
    r.groups.append(part);

    // Two regions in one band: the months and the loss lines when there
    // is a loss, the note when there is none.
    Band& d = r.detail;
    d.height = 50;
    const double col = width / 6;
    for (int rowNo = 0; rowNo < 2; ++rowNo) {
        const double y = rowNo * 12;
        for (int i = 0; i < 6; ++i) {
            // Two digits with a leading zero, to match the column names: the first cell of the
            // second row is 1 * 6 + 0 + 1 = 7, hence DESC07 and YTD07.
            const QString nn = QStringLiteral("%1").arg(rowNo * 6 + i + 1, 2, 10, QLatin1Char('0'));
            // nn is captured by value because the function runs when the report is printed, long
            // after the loop has ended.
            Element& label = line(d, y + 0.5, L("DESC") + nn, [nn](const Row& row) {
                return money(row, "DEC") > Money() ? row.value(L("DESC") + nn).asString() : QString();
            }, i * col, col - 2);
            label.align = Align::Right;
            label.font.bold = label.font.underline = true;
            line(d, y + 5.5, L("YTD") + nn, [nn](const Row& row) {
                return money(row, "DEC") > Money()
                           ? common::formatMoney(L("0.00"), row.value(L("YTD") + nn).asMoney())
                           : QString();
            }, i * col, col - 2).align = Align::Right;
        }
    }
    // The lines from here down only spell out the formula. The figures, results included, come
    // from the row and the divisor is fixed text, so a change in the computation has to be
    // followed in the wording here.
    line(d, 26, L("awAverage"), [](const Row& row) {
        return money(row, "DEC") > Money() ? L("Average month AW :") + dollars(row, "MAY") + L("/10 = ") + dollars(row, "JUN")
                                           : QString();
    });
    // With wages of 3,000.00 and 5 of 20 working days on NS this reads $3,000.00 x (5.00/20.00)
    // =$750.00.
    line(d, 32, L("owLoss"), [](const Row& row) {
        return money(row, "DEC") > Money() ? L("OW loss during NS activity :") + dollars(row, "APR") + L(" x (") + plain(row, "JAN")
                                                 + L("/") + plain(row, "MAR") + L(") =") + dollars(row, "JUL")
                                           : QString();
    });
    line(d, 38, L("awLoss"), [](const Row& row) {
        return money(row, "DEC") > Money() ? L("AW loss during NS activity :") + dollars(row, "JUN") + L(" x (") + plain(row, "JAN")
                                                 + L("/") + plain(row, "MAR") + L(") =") + dollars(row, "AUG")
                                           : QString();
    });
    line(d, 44, L("totalLoss"), [](const Row& row) {
        return money(row, "DEC") > Money() ? L("Total civilian income loss during NS activity : ") + dollars(row, "JUL")
                                                 + L(" + ") + dollars(row, "AUG") + L(" = ") + dollars(row, "DEC")
                                           : QString();
    });
    // Shares its height with the first row of months. They do not collide, because the months need
    // DEC above zero and the note needs it to be zero.
    line(d, 0, L("noteCaption"), [](const Row& row) { return hasLoss(row) ? QString() : L("Note "); }, 0, 20).font.bold = true;
    Element& note = d.add(ElementKind::Memo, {20, 0, width - 20, 15});
    note.compute = [](const Row& row) { return hasLoss(row) ? QString() : kNote; };
    note.font.bold = true;
    note.name = L("note");

    // A format marks an element as money, as on the footer's sum. Employee number and name have
    // none and come out as plain text.
    r.formatter = [](const db::Value& v, const QString& format) {
        if (!format.isEmpty() && !v.isNull())
            return common::formatMoney(format, v.asMoney());
        return plainText(v, format);
    };
    return r;
}

} // namespace velto::module
