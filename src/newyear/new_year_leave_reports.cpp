#include "newyear/new_year_leave_reports.h"

#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "newyear/customer_variants.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::newyear {

namespace {

// A two-digit year of a leave period's third and fourth characters, moved
// by the offset ("24" - 1 gives "23", "09" - 1 gives "08").
QString twoDigits(int yy) { return QStringLiteral("%1").arg(((yy % 100) + 100) % 100, 2, 10, QLatin1Char('0')); }

void addPageHeading(report::Report& rep, double width, const QString& company, const QString& title)
{
    report::Band& head = rep.pageHeader;
    if (!company.isEmpty()) {
        report::Element& c = head.text(company, QRectF(0, 0, width - 60, 6));
        c.font.bold = true;
        c.font.points = 11;
        c.name = QStringLiteral("company");
    }
    report::Element& t = head.text(title, QRectF(0, 7, width - 60, 6));
    t.font.bold = true;
    t.name = QStringLiteral("title");
    report::Element& page = head.add(report::ElementKind::PageOfPages, QRectF(width - 55, 0, 55, 5));
    page.text = QStringLiteral("Page %1 of %2");
    page.align = report::Align::Right;
    page.name = QStringLiteral("page");
    report::Element& date = head.add(report::ElementKind::PrintDate, QRectF(width - 55, 6, 30, 5));
    date.align = report::Align::Right;
    date.name = QStringLiteral("date");
    report::Element& time = head.add(report::ElementKind::PrintTime, QRectF(width - 24, 6, 24, 5));
    time.align = report::Align::Right;
    time.name = QStringLiteral("time");
}

} // namespace

QDate PendingLeaveWindowStart(QDate asAt) { return common::MonthEndBefore(3, asAt); }

QList<PendingLeave> PendingLeaveApplications(db::Database& db, const QString& userId,
                                             const common::SqlFilter& employeeConditions, QDate asAt)
{
    QString supervisor = QStringLiteral("''");
    if (db.columnExists(QStringLiteral("EMPLEAVE"), QStringLiteral("SUPERVISOR_CODE")))
        supervisor = QStringLiteral("EMPLEAVE.SUPERVISOR_CODE");
    else if (db.columnExists(QStringLiteral("EMPLOYEE"), QStringLiteral("SUPERVISOR_CODE")))
        supervisor = QStringLiteral("EMPLOYEE.SUPERVISOR_CODE");
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLEAVE.LEAVE_CODE, EMPLEAVE.START_DATE, EMPLEAVE.END_DATE, "
                       "EMPLEAVE.[DAY], EMPLEAVE.[HOUR], %1 AS SUPERVISOR_CODE FROM EMPLEAVE, EMPLOYEE, EMPSERV "
                       "WHERE (EMPLEAVE.APRROVED IS NULL OR EMPLEAVE.APRROVED = '') "
                       "AND (EMPLEAVE.END_DATE <= :ASAT OR EMPLEAVE.START_DATE <= :ASAT) "
                       "AND EMPLOYEE.EMP_NO = EMPLEAVE.EMPCODE AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                       "AND EMPSERV.USERID = :USERID")
            .arg(supervisor));
    f += employeeConditions;
    f.appendText(QStringLiteral(" ORDER BY EMPLEAVE.LEAVE_CODE, EMPLOYEE.EMP_NAME, EMPLEAVE.START_DATE, EMPLEAVE.RID"));
    db::Query q(db);
    f.applyTo(q);
    q.bind(QStringLiteral("ASAT"), asAt).bind(QStringLiteral("USERID"), userId);
    const QDate windowStart = PendingLeaveWindowStart(asAt);
    QList<PendingLeave> rows;
    for (q.open(); !q.eof(); q.next()) {
        PendingLeave p;
        p.empNo = q.text(QStringLiteral("EMP_NO")).trimmed();
        p.empName = q.text(QStringLiteral("EMP_NAME")).trimmed();
        p.leaveCode = q.text(QStringLiteral("LEAVE_CODE")).trimmed();
        p.startDate = q.date(QStringLiteral("START_DATE"));
        p.endDate = q.date(QStringLiteral("END_DATE"));
        p.day = Money::fromDouble(q.dbl(QStringLiteral("DAY")));
        p.hour = Money::fromDouble(q.dbl(QStringLiteral("HOUR")));
        p.supervisorCode = q.text(QStringLiteral("SUPERVISOR_CODE")).trimmed();
        // Pending since before the window: the check of the last three
        // months alone would not show it, and it still waits for approval.
        p.beforeWindow = p.startDate.isValid() && p.startDate < windowStart;
        rows << p;
    }
    return rows;
}

report::PreparedReport PendingLeaveReport(const QList<PendingLeave>& rows, const QString& sessionYear, QDate windowStart)
{
    report::Report rep;
    rep.name = QStringLiteral("Leave Pending Report");
    rep.caption = QStringLiteral("Leave Pending Report");
    rep.page.orientation = report::Orientation::Landscape;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;
    const QString title = QStringLiteral("Leave Pending Report as at 31 Dec ") + sessionYear;
    report::Element& t = rep.title.text(title, QRectF(0, 0, width - 60, 7));
    t.font.bold = true;
    t.font.points = 11;
    t.name = QStringLiteral("title");
    rep.title.height = 9;
    report::Element& page = rep.title.add(report::ElementKind::PageOfPages, QRectF(width - 55, 0, 55, 5));
    page.text = QStringLiteral("Page %1 of %2");
    page.align = report::Align::Right;
    page.name = QStringLiteral("page");
    rep.title.add(report::ElementKind::PrintDate, QRectF(width - 55, 5, 30, 4)).align = report::Align::Right;
    rep.title.add(report::ElementKind::PrintTime, QRectF(width - 24, 5, 24, 4)).align = report::Align::Right;

    struct Col {
        const char* heading;
        double w;
        report::Align a;
    };
    const Col cols[] = {{"EMP_NO", 25, report::Align::Left},     {"EMP_NAME", 62, report::Align::Left},
                        {"LEAVE_CODE", 24, report::Align::Left}, {"START_DATE", 24, report::Align::Left},
                        {"END_DATE", 24, report::Align::Left},   {"DAY", 16, report::Align::Right},
                        {"HOUR", 16, report::Align::Right},      {"SUPERVISOR_CODE", 34, report::Align::Left},
                        {"REMARK", 0, report::Align::Left}};
    rep.pageHeader.height = 8;
    rep.detail.height = 5;
    double x = 0;
    for (const Col& c : cols) {
        const double w = c.w > 0 ? c.w : width - x;
        rep.pageHeader.text(QLatin1String(c.heading), QRectF(x, 0, w - 1, 5), c.a).name = QLatin1String(c.heading);
        rep.detail.field(QLatin1String(c.heading), QRectF(x, 0, w - 1, 5), c.a).name = QLatin1String(c.heading);
        x += w;
    }
    rep.pageHeader.add(report::ElementKind::Line, QRectF(0, 6, width, 0));

    report::PreparedReport prepared(std::move(rep),
                                    {QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"), QStringLiteral("LEAVE_CODE"),
                                     QStringLiteral("START_DATE"), QStringLiteral("END_DATE"), QStringLiteral("DAY"),
                                     QStringLiteral("HOUR"), QStringLiteral("SUPERVISOR_CODE"), QStringLiteral("REMARK")});
    const QString before = QStringLiteral("Started before ") + common::formatDate(QStringLiteral("dd/mm/yyyy"), windowStart);
    for (const PendingLeave& p : rows)
        prepared.add({p.empNo, p.empName, p.leaveCode, p.startDate, p.endDate, p.day, p.hour, p.supervisorCode,
                      p.beforeWindow ? before : QString()});
    return prepared;
}

QList<CarryForwardColumn> CarryForwardColumns(const QString& currentLeavePeriod, const QString& newLeavePeriod,
                                              const common::CustomerProfile& customer)
{
    const Variants v = Variants::of(customer);
    const int yy = currentLeavePeriod.mid(2, 2).toInt();
    const QString y = twoDigits(yy);
    const QString cf = QStringLiteral("CF To ") + newLeavePeriod.right(2);
    QList<CarryForwardColumn> cols{{QStringLiteral("Employee#"), QStringLiteral("EMPCODE")},
                                   {QStringLiteral("Name"), QStringLiteral("ALW_DESC")}};
    if (v.landscapeCarryForwardReport) {
        cols << CarryForwardColumn{QStringLiteral("Bal ") + twoDigits(yy - 3), QStringLiteral("NOV")}
             << CarryForwardColumn{QStringLiteral("Bal ") + twoDigits(yy - 2), QStringLiteral("OCT")}
             << CarryForwardColumn{QStringLiteral("Bal ") + twoDigits(yy - 1), QStringLiteral("SEP")}
             << CarryForwardColumn{QStringLiteral("BF ") + y, QStringLiteral("MAY")}
             << CarryForwardColumn{QStringLiteral("ENT in") + y, QStringLiteral("FEB")}
             << CarryForwardColumn{QStringLiteral("Adj in ") + y, QStringLiteral("JUN")}
             << CarryForwardColumn{QStringLiteral("Taken in ") + y, QStringLiteral("APR")}
             << CarryForwardColumn{QStringLiteral("Forfeit "), QStringLiteral("MAR")}
             << CarryForwardColumn{cf, QStringLiteral("JAN")}
             << CarryForwardColumn{QStringLiteral("CF From ") + twoDigits(yy - 2), QStringLiteral("JUL")}
             << CarryForwardColumn{QStringLiteral("CF From ") + twoDigits(yy - 1), QStringLiteral("AUG")}
             << CarryForwardColumn{QStringLiteral("CF From ") + y, QStringLiteral("DEC")};
        return cols;
    }
    if (!v.leaveEncashment)
        cols << CarryForwardColumn{QStringLiteral("BF From ") + twoDigits(yy - 1), QStringLiteral("MAY")};
    cols << CarryForwardColumn{QStringLiteral("ENT in") + y, QStringLiteral("FEB")}
         << CarryForwardColumn{QStringLiteral("Adjust in ") + y, QStringLiteral("JUN")}
         << CarryForwardColumn{QStringLiteral("Taken in ") + y, QStringLiteral("APR")}
         << CarryForwardColumn{QStringLiteral("Forfeit "), QStringLiteral("MAR")};
    if (v.leaveEncashment) {
        cols << CarryForwardColumn{QStringLiteral("Encash in") + y, QStringLiteral("JAN")}
             << CarryForwardColumn{QStringLiteral("Overtaken in ") + y, QStringLiteral("JUL")};
    } else {
        cols << CarryForwardColumn{cf, QStringLiteral("JAN")};
        if (v.carryForwardAdjustmentColumn)
            cols << CarryForwardColumn{QStringLiteral("CF Adjustment"), QStringLiteral("AUG")};
    }
    return cols;
}

report::PreparedReport CarryForwardReport(db::Database& db, const QString& sessionYear, const QString& currentLeavePeriod,
                                          const QString& newLeavePeriod, const QString& companyName,
                                          const common::CustomerProfile& customer)
{
    const Variants v = Variants::of(customer);
    report::Report rep;
    rep.name = QStringLiteral("Annual Leave Carried Forward");
    rep.caption = QStringLiteral("ANNUAL LEAVE CARRIED FORWARD/FORFEIT REPORT ");
    if (v.landscapeCarryForwardReport)
        rep.page.orientation = report::Orientation::Landscape;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;
    addPageHeading(rep, width, companyName, QStringLiteral("ANNUAL LEAVE CARRIED FORWARD/FORFEIT REPORT "));

    const QList<CarryForwardColumn> cols = CarryForwardColumns(currentLeavePeriod, newLeavePeriod, customer);
    const double empW = 22, nameW = v.landscapeCarryForwardReport ? 55 : 48;
    const double amountW = (width - empW - nameW) / double(cols.size() - 2);
    rep.pageHeader.height = 24;
    rep.detail.height = 5;
    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const double w = i == 0 ? empW : i == 1 ? nameW : amountW;
        const report::Align a = i < 2 ? report::Align::Left : report::Align::Right;
        rep.pageHeader.text(cols[i].heading, QRectF(x, 15, w - 1, 5), a).name = QStringLiteral("h_") + cols[i].column;
        rep.detail.field(cols[i].column, QRectF(x, 0, w - 1, 5), a, QStringLiteral("0.00")).name = cols[i].column;
        x += w;
    }
    rep.pageHeader.add(report::ElementKind::Line, QRectF(0, 21, width, 0));

    db::Query q(db, QStringLiteral("SELECT * FROM P_HIST1 WHERE USERID = :USERID ORDER BY EMPCODE, ID, ALW_CODE, DESC01, RID"));
    q.bind(QStringLiteral("USERID"), QStringLiteral("_") + sessionYear);
    report::PreparedReport prepared(std::move(rep), {});
    prepared.addRows(q);
    return prepared;
}

QString CarryForwardArchiveName(const QString& newLeavePeriod)
{
    return QStringLiteral("LEAVE CF REPORT FOR THE YEAR_") + newLeavePeriod + QStringLiteral(".PDF");
}

QString PendingLeaveArchiveName(const QString& newLeavePeriod)
{
    return QStringLiteral("LEAVE PENDING REPORT for THE YEAR_") + newLeavePeriod + QStringLiteral(".PDF");
}

} // namespace velto::newyear
