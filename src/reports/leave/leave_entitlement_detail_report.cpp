// The detailed leave entitlement report: one line per employee and leave
// code of the leave year the employee's own scheme gives, with the login
// month's ledger figures and the leave taken in each month of that year.

#include "reports/leave/leave_entitlement_report.h"

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "reports/leave/leave_entitlement_rows.h"

namespace velto::reports {

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

QString takeField(int m) { return QStringLiteral("TAKE%1").arg(m); }

} // namespace

report::PreparedReport PrepareLeaveTakenDetailReport(db::Database& db, const LeaveReportContext& ctx,
                                                     const ReportCriteria& c, ui::Prompt& prompt)
{
    using report::Align;
    const EntitlementSort sort = EntitlementSortOf(c.group1Text, EntitlementLayout::TakenDetail);
    db::Table leaveSet(db, s("LEAVESET"));
    leaveSet.setIndex(s("PERIOD"));
    leaveSet.open();
    const EntitlementSetup login = FindEntitlementSetup(db, leaveSet, ctx, QString(), prompt);
    // Outside the anniversary years only the rows of the login period's
    // leave year are read (the year the set-up gives it, so that a leave
    // year starting in April keeps its January to March).
    common::SqlFilter year;
    if (!IsAnniversaryProrate(login.method)) {
        year.appendText(s("AND (EMPENT.FIN_PERIOD = :FINPERIOD) "));
        year.params.append({s("FINPERIOD"), login.label.isEmpty() ? ctx.loginYear() : login.label});
    }
    const QList<entitlement::MatchedRecord> matched = entitlement::MatchRecords(
        db, entitlement::EntitlementStatement(c, ctx, EntitlementLayout::TakenDetail, true, year), c, ctx, prompt, true);
    const entitlement::Descriptions desc(db);
    entitlement::Ledger ledger(db, matched);

    QStringList fields{s("EMP_NO"), s("EMP_NAME"), s("EMP_KEY"), s("DEPARTMENT_CODE"), s("SECTION_CODE"), s("DEPT_TEXT"),
                       s("DATE_TEXT"), s("LEN_OF_SVS_YRS"), s("LEAVE_CODE"), s("FIN_PERIOD"), s("FULL_ENT"), s("BF"),
                       s("AVAIL"), s("FORFEIT"), s("CURRENT"), s("AENTITLE"), s("TAKEN"), s("BALANCE")};
    for (int m = 1; m <= 12; ++m) fields << takeField(m);
    fields << s("TTAKEN");
    report::Report base = entitlement::baseReport(s("Leave Entitlement Detailed Report"));
    base.caption = s("Leave Entitlement Detailed Report");
    base.page.orientation = report::Orientation::Landscape;
    report::PreparedReport out(base, fields);
    for (const auto& [rec, y] : matched) {
        ledger.load(rec.empNo);
        Money current, aEntitle, taken, balance;
        if (const auto* m = ledger.find(y.label, rec.leaveCode, y.label, y.monthNo)) {
            current = m->total;
            aEntitle = m->entitle;
            taken = m->take;
            balance = m->balance;
        }
        const auto* end = ledger.find(y.label, rec.leaveCode, y.label, s("12"));
        QList<LedgerTake> takes;
        for (const entitlement::LedgerRow& l : ledger.rowsOf(y.label, rec.leaveCode)) takes.append({l.year, l.month, l.take});
        const std::array<Money, 12> months = MonthlyTaken(takes, y.label);
        QList<db::Value> v{rec.empNo,
                           rec.empName,
                           rec.empNo + QLatin1Char('|') + rec.empName,
                           rec.departmentCode,
                           rec.sectionCode,
                           sort.bySection ? desc.of(s("SEC"), rec.sectionCode) : desc.of(s("DEP"), rec.departmentCode),
                           entitlement::HiredOrEffectiveText(rec.changeDate, rec.hiredDate),
                           QString::number(rec.lengthOfService, 'f', 2),
                           rec.leaveCode,
                           rec.finPeriod,
                           end ? end->total : Money(),
                           rec.bf,
                           rec.avail,
                           rec.forfeit,
                           current,
                           aEntitle,
                           taken,
                           balance};
        Money total;
        for (const Money& m : months) {
            v << db::Value(m);
            total += m;
        }
        v << db::Value(total);
        out.add(v);
    }

    report::Report& r = out.report;
    const double w = entitlement::usableWidth(r);
    entitlement::AddEntitlementHeader(r, ctx, c, s("Leave Entitlement Detailed Report"), sort.caption, w,
                                      s("Query       : "));
    r.pageHeader.height = 20;
    QList<entitlement::Column> cols{{"LEAVE_CODE", "Leave Code ", 0, 16, false}};
    // The columns hold their names as C texts: the month names are kept.
    static const QList<QByteArray> monthNames = [] {
        QList<QByteArray> l;
        for (int m = 1; m <= 12; ++m) l << takeField(m).toLatin1();
        return l;
    }();
    static const QList<QByteArray> monthHeadings = [] {
        QList<QByteArray> l;
        for (int m = 1; m <= 12; ++m) l << QStringLiteral("T%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1();
        return l;
    }();
    const double fig = (w - 16) / 19;
    double x = 16;
    for (const auto& [field, heading] : std::initializer_list<std::pair<const char*, const char*>>{
             {"FULL_ENT", "Full"}, {"BF", "B/F"}, {"AVAIL", "Adju"}, {"FORFEIT", "Forfeit"}, {"CURRENT", "Current"},
             {"AENTITLE", "Entitle"}}) {
        cols << entitlement::Column{field, heading, x, fig, true};
        x += fig;
    }
    for (int m = 0; m < 12; ++m) {
        cols << entitlement::Column{monthNames[m].constData(), monthHeadings[m].constData(), x, fig, true};
        x += fig;
    }
    cols << entitlement::Column{"TTAKEN", "Taken", x, fig, true};

    // The headings print with each employee; the detail line under them.
    entitlement::addGroups(r, c, sort, true, cols);
    report::Band& h = r.groups.last().header;
    h.height = 15;
    report::Font small;
    small.points = 6;
    for (const entitlement::Column& col : cols) {
        h.text(s(col.heading), QRectF(col.x, 10, col.w, 4), col.summed ? Align::Right : Align::Left).font = small;
        h.elements.last().name = s("heading:") + s(col.field);
        auto& e = r.detail.field(s(col.field), QRectF(col.x, 0, col.w, 4), col.summed ? Align::Right : Align::Left);
        e.font = small;
        e.name = s(col.field);
    }
    r.detail.height = 4;
    return out;
}

} // namespace velto::reports
