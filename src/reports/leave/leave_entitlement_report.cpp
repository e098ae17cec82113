#include "reports/leave/leave_entitlement_report.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "reports/leave/leave_entitlement_rows.h"

namespace velto::reports {

using entitlement::Descriptions;
using entitlement::Ledger;
using entitlement::Record;
using entitlement::Column;
using entitlement::addColumns;
using entitlement::addGroups;
using entitlement::asAt;
using entitlement::baseReport;
using entitlement::usableWidth;

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

const QStringList& fieldNames()
{
    static const QStringList f{s("EMP_NO"),   s("EMP_NAME"), s("EMP_KEY"),  s("DEPARTMENT_CODE"), s("SECTION_CODE"),
                               s("DEPT_TEXT"), s("DATE_TEXT"), s("LEN_OF_SVS_YRS"), s("LEAVE_CODE"), s("LEAVE_DESC"),
                               s("FIN_PERIOD"), s("ALLOCATED_DAYS"), s("FULL"), s("BF"), s("AVAIL"), s("FORFEIT"),
                               s("CURRENT"), s("AENTITLE"), s("TAKEN"), s("BALANCE"), s("ADV_APPROVED")};
    return f;
}

struct Figures {
    Money allocated, current, aEntitle, taken, balance, advance;
};

QList<db::Value> rowOf(const Record& r, const Figures& f, const Descriptions& desc, bool bySection)
{
    return {r.empNo,
            r.empName,
            r.empNo + QLatin1Char('|') + r.empName,
            r.departmentCode,
            r.sectionCode,
            bySection ? desc.of(s("SEC"), r.sectionCode) : desc.of(s("DEP"), r.departmentCode),
            entitlement::HiredOrEffectiveText(r.changeDate, r.hiredDate),
            QString::number(r.lengthOfService, 'f', 2),
            r.leaveCode,
            desc.of(s("LEA"), r.leaveCode),
            r.finPeriod,
            f.allocated,
            r.full,
            r.bf,
            r.avail,
            r.forfeit,
            f.current,
            f.aEntitle,
            f.taken,
            f.balance,
            f.advance};
}

// The rows of the entitlement table for the current leave year, with the
// login month's ledger figures (and, for the balance layout, the leave
// approved for later months).
report::PreparedReport computedRows(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c,
                                    ui::Prompt& prompt, bool advance, report::Report r)
{
    const EntitlementSort sort = EntitlementSortOf(c.group1Text, EntitlementLayout::Entitlement);
    const QList<entitlement::MatchedRecord> matched = entitlement::MatchRecords(
        db, entitlement::EntitlementStatement(c, ctx, EntitlementLayout::Entitlement, false), c, ctx, prompt, false);
    const Descriptions desc(db);
    Ledger ledger(db, matched);
    report::PreparedReport out(std::move(r), fieldNames());
    for (const auto& [rec, year] : matched) {
        ledger.load(rec.empNo);
        Figures f;
        if (const auto* m = ledger.find(year.ledgerLabel, rec.leaveCode, year.ledgerLabel, year.monthNo)) {
            f.current = m->total;
            f.aEntitle = m->entitle;
            f.taken = m->take;
            f.balance = m->balance;
        }
        if (advance) {
            const auto* end = ledger.find(year.ledgerLabel, rec.leaveCode, year.ledgerLabel, s("12"));
            f.advance = AdvanceApproved(f.taken, end ? end->take : Money());
            f.balance = BalanceAfterAdvance(f.current, rec.bf, f.taken, f.advance);
        }
        out.add(rowOf(rec, f, desc, sort.bySection));
    }
    return out;
}

// The rows of the user's work table, whose figures the build has made.
report::PreparedReport storedRows(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c,
                                  report::Report r)
{
    const EntitlementSort sort = EntitlementSortOf(c.group1Text, EntitlementLayout::Entitlement);
    common::SqlFilter f = common::SqlFilter::constant(
        s("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.LEAVE_SCHEME, EMPLOYEE.OLD_LVSCHEME, EMPLOYEE.PAY_GROUP, "
          "EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPSERV.COMPANY AS COMPANY_CODE, "
          "EMPLOYEE.SECTION_CODE, EMPSERV.LEN_OF_SVS_YRS, EMPLOYEE.CHANGE_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
          "EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, WKLEAVE.ALLOCATED_DAYS, WKLEAVE.FULLENT AS FULL_DAYS, "
          "WKLEAVE.BF, WKLEAVE.ADJU AS AVAIL, WKLEAVE.TXTOTAL AS CURRENT_DAYS, WKLEAVE.TXENTITLE AS AENTITLE_DAYS, "
          "WKLEAVE.FORFEIT, WKLEAVE.TAKEN, WKLEAVE.AVAIL AS BALANCE, WKLEAVE.FIN_PERIOD, WKLEAVE.LEAVE_CODE "
          "FROM EMPLOYEE, EMPSERV, WKLEAVE WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND WKLEAVE.EMP_NO = EMPLOYEE.EMP_NO "
          "AND WKLEAVE.USERID = :WKUSERID "));
    f.params.append({s("WKUSERID"), ctx.userId});
    f.append(EntitlementEmployeeFilter(c, ctx, s("WKLEAVE.LEAVE_CODE"), EntitlementLayout::Entitlement));
    const Descriptions desc(db);
    report::PreparedReport out(std::move(r), fieldNames());
    for (const Record& rec : entitlement::ReadRecords(db, f, true)) {
        Figures fig;
        fig.allocated = rec.allocated;
        fig.current = rec.current;
        fig.aEntitle = rec.aEntitle;
        fig.taken = rec.taken;
        fig.balance = rec.balance;
        out.add(rowOf(rec, fig, desc, sort.bySection));
    }
    return out;
}

report::PreparedReport detailedLayout(report::PreparedReport out, const LeaveReportContext& ctx, const ReportCriteria& c)
{
    report::Report& r = out.report;
    const EntitlementSort sort = EntitlementSortOf(c.group1Text, EntitlementLayout::Entitlement);
    const double w = usableWidth(r);
    entitlement::AddEntitlementHeader(r, ctx, c, s("Leave Entitlement Detailed Report as at ") + asAt(ctx), sort.caption, w);
    const double fig = (w - 52) / 9;
    QList<Column> cols{{"LEAVE_CODE", "Leave Code ", 0, 14, false}, {"LEAVE_DESC", "Description", 14, 38, false}};
    double x = 52;
    for (const auto& [field, heading] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ALLOCATED_DAYS", "Full Entitlement"}, {"FULL", "YTD Entitlement "}, {"BF", "B/F"}, {"AVAIL", "Adju"},
             {"FORFEIT", "Forfeit"}, {"CURRENT", "Current"}, {"AENTITLE", "Entitle"}, {"TAKEN", "Taken "},
             {"BALANCE", "Balance"}}) {
        cols << Column{field, heading, x, fig, QLatin1String(field) != QLatin1String("ALLOCATED_DAYS")};
        x += fig;
    }
    r.pageHeader.height = 26;
    addColumns(r, cols, 20);
    addGroups(r, c, sort, true, cols);
    return out;
}

report::PreparedReport balanceLayout(report::PreparedReport out, const LeaveReportContext& ctx, const ReportCriteria& c)
{
    report::Report& r = out.report;
    const EntitlementSort sort = EntitlementSortOf(c.group1Text, EntitlementLayout::Entitlement);
    const double w = usableWidth(r);
    entitlement::AddEntitlementHeader(r, ctx, c, s("Leave Balance Report as at ") + asAt(ctx), sort.caption, w);
    const double fig = (w - 110) / 5;
    QList<Column> cols{{"EMP_NO", "EMP #", 0, 20, false},
                       {"EMP_NAME", "Employee Name", 20, 50, false},
                       {"DEPT_TEXT", "Department", 70, 40, false}};
    double x = 110;
    for (const auto& [field, heading] : std::initializer_list<std::pair<const char*, const char*>>{
             {"BF", "B/F"}, {"CURRENT", "Entitle"}, {"TAKEN", "AL Taken "}, {"ADV_APPROVED", "Adv Approved"},
             {"BALANCE", "AL Balance"}}) {
        cols << Column{field, heading, x, fig, true};
        x += fig;
    }
    r.pageHeader.height = 26;
    addColumns(r, cols, 20);
    addGroups(r, c, sort, false, cols);
    return out;
}

} // namespace

report::PreparedReport PrepareEntitlementDetailedReport(db::Database& db, const LeaveReportContext& ctx,
                                                        const ReportCriteria& c, ui::Prompt& prompt)
{
    report::Report r = baseReport(s("Leave Entitlement Detailed Report"));
    // An older work table without the ledger figures: the entitlement
    // rows and the ledger instead.
    report::PreparedReport rows = db.columnExists(s("WKLEAVE"), s("TXTOTAL"))
                                      ? storedRows(db, ctx, c, std::move(r))
                                      : computedRows(db, ctx, c, prompt, false, std::move(r));
    return detailedLayout(std::move(rows), ctx, c);
}

report::PreparedReport PrepareEntitlementBalanceReport(db::Database& db, const LeaveReportContext& ctx,
                                                       const ReportCriteria& c, ui::Prompt& prompt)
{
    return balanceLayout(computedRows(db, ctx, c, prompt, true, baseReport(s("Leave Balance Report"))), ctx, c);
}

std::optional<report::PreparedReport> RunEntitlementReport(db::Database& db, const LeaveReportContext& ctx,
                                                           const ReportCriteria& c, ui::Prompt& prompt,
                                                           ui::Progress& progress)
{
    switch (c.formatIndex) {
    case 0: {
        LeaveWorkTableBuilder builder(db, ctx, c, prompt, progress);
        builder.FillWorkTable(s("NA"), s("NA"));
        return PrepareEntitlementDetailedReport(db, ctx, c, prompt);
    }
    case 1: return PrepareYtdEntitlementReport(db, ctx, c, prompt);
    case 2: return PrepareLeaveTakenDetailReport(db, ctx, c, prompt);
    case 3: return PrepareEntitlementBalanceReport(db, ctx, c, prompt);
    default: return std::nullopt;
    }
}

} // namespace velto::reports
