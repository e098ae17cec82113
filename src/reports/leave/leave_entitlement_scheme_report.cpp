// The year-to-date entitlement report: for each employee and leave code of
// the leave year the employee's own scheme gives, the entitlement figures
// and every monthly ledger row of that year.

#include "reports/leave/leave_entitlement_report.h"

#include "platform/db/database.h"
#include "reports/leave/leave_entitlement_rows.h"

#include <memory>

namespace velto::reports {

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

// The order here is a contract: the block rows built below are appended in this same order, and
// both the printed ledger columns and their row source read this list. A field added or moved here
// needs its value added or moved in the block row too.
const QStringList& ledgerFields()
{
    static const QStringList f{s("DESC"), s("ENTITLE_DAY"), s("TXTOTAL"), s("TXBF"), s("TXENTITLE"), s("TXTAKE"),
                               s("TXBALANCE")};
    return f;
}

} // namespace

report::PreparedReport PrepareYtdEntitlementReport(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c,
                                                   ui::Prompt& prompt)
{
    using report::Align;
    using report::ElementKind;
    const EntitlementSort sort = EntitlementSortOf(c.group1Text, EntitlementLayout::SchemeLedger);
    // The first true puts the leave-code condition into the statement. The last one takes the
    // leave year from the employee's own scheme instead of the login period's set-up.
    const QList<entitlement::MatchedRecord> matched = entitlement::MatchRecords(
        db, entitlement::EntitlementStatement(c, ctx, EntitlementLayout::SchemeLedger, true), c, ctx, prompt, true);
    const entitlement::Descriptions desc(db);
    entitlement::Ledger ledger(db, matched);

    // The ledger lines of each printed block, by the block's row number.
    auto lines = std::make_shared<QList<QList<QList<db::Value>>>>();
    const QStringList fields{s("ROW_NO"), s("EMP_NO"), s("EMP_NAME"), s("DATE_TEXT"), s("DEPT_TEXT"), s("LEAVE_CODE"),
                             s("LEAVE_DESC"), s("FIN_PERIOD"), s("YEAR_END"), s("BF"), s("AVAIL"), s("FORFEIT")};
    report::PreparedReport out(entitlement::baseReport(s("Leave Entitlement Report")), fields);
    for (const auto& [rec, year] : matched) {
        // The ledger holds one current employee, so load must come before find and rowsOf. The
        // pointer from find is used up within this pass, before the next load.
        ledger.load(rec.empNo);
        const auto* end = ledger.find(year.label, rec.leaveCode, year.label, s("12"));
        QList<QList<db::Value>> block;
        for (const entitlement::LedgerRow& l : ledger.rowsOf(year.label, rec.leaveCode))
            block.append({l.desc, l.entitleDay, l.total, l.bf, l.entitle, l.take, l.balance});
        // ROW_NO is the size of lines before this block is appended, so it equals the block's
        // index there: 0 for the first record, 1 for the second. YEAR_END is the total of ledger
        // month 12 of the leave year, or the record's own full figure when that month has no row.
        out.add({qint64(lines->size()), rec.empNo, rec.empName,
                 entitlement::HiredOrEffectiveText(rec.changeDate, rec.hiredDate),
                 sort.bySection ? desc.of(s("SEC"), rec.sectionCode) : desc.of(s("DEP"), rec.departmentCode),
                 rec.leaveCode, desc.of(s("LEA"), rec.leaveCode), rec.finPeriod, end ? end->total : rec.full, rec.bf,
                 rec.avail, rec.forfeit});
        // Appended even when the ledger has no rows for the year, so that the row numbers and the
        // list stay in step.
        lines->append(block);
    }

    report::Report& r = out.report;
    const double w = entitlement::usableWidth(r);
    entitlement::AddEntitlementHeader(r, ctx, c, QString(), sort.caption, w);
    r.pageHeader.height = 20;

    report::Group emp;
    emp.field = s("EMP_NO");
    emp.newPage = c.newPageEmployee;
    r.groups << emp;

    // The block header: the employee, the code and its year's figures,
    // then the ledger's headings.
    report::Band& d = r.detail;
    report::Font small;
    small.points = 7;
    d.height = 24;
    entitlement::addEmployeeLines(d, sort.bySection);
    d.text(s("Leave Code : "), QRectF(96, 5, 22, 4));
    d.field(s("LEAVE_DESC"), QRectF(118, 5, 60, 4)).name = s("leavecode");
    d.text(s("Leave Entitlement :"), QRectF(0, 10, 30, 4));
    d.field(s("YEAR_END"), QRectF(30, 10, 16, 4), Align::Right).name = s("entitlement");
    d.text(s("B/F"), QRectF(50, 10, 8, 4));
    d.field(s("BF"), QRectF(58, 10, 16, 4), Align::Right).name = s("bf");
    d.text(s("Adjust"), QRectF(78, 10, 12, 4));
    d.field(s("AVAIL"), QRectF(90, 10, 16, 4), Align::Right).name = s("adjust");
    d.text(s("Forfeit"), QRectF(110, 10, 12, 4));
    d.field(s("FORFEIT"), QRectF(122, 10, 16, 4), Align::Right).name = s("forfeit");
    d.text(s("Current Period : ") + ctx.loginPeriod, QRectF(142, 10, 48, 4)).name = s("currentperiod");
    struct Heading { const char* l1; const char* l2; double x; };
    // The x values repeat the ledger columns set below: the first column is 40 wide and the others
    // 24, which gives 0, 40, 64, 88, 112, 136 and 160. A changed width has to be changed in both
    // places.
    for (const Heading& h : {Heading{"Leave", "Month/Year", 0}, Heading{"Current", "", 40}, Heading{"Total", "", 64},
                             Heading{"B/F", "", 88}, Heading{"YTD", "Entitled", 112}, Heading{"YTD", "Taken", 136},
                             Heading{"Balance", "", 160}}) {
        d.text(s(h.l1), QRectF(h.x, 15, 24, 4), h.x == 0 ? Align::Left : Align::Right).font = small;
        if (*h.l2)
            d.text(s(h.l2), QRectF(h.x, 19, 24, 4), h.x == 0 ? Align::Left : Align::Right).font = small;
    }

    // The ledger rows of the block's year, employee and code.
    auto sub = std::make_shared<report::Report>();
    report::Band& line = sub->detail;
    line.height = 4;
    double x = 0;
    for (const QString& f : ledgerFields()) {
        const bool text = f == QLatin1String("DESC");
        auto& e = line.field(f, QRectF(x, 0, text ? 40 : 24, 4), text ? Align::Left : Align::Right);
        e.font = small;
        e.name = s("ledger:") + f;
        x += text ? 40 : 24;
    }
    // This runs when the report asks for a block's rows, after this function has returned, so it
    // holds the shared list by value. A row number outside the list gives an empty ledger, because
    // QList::value returns a default there.
    d.subReports.append({sub, [lines](const report::Row& row) -> std::unique_ptr<report::DataSource> {
                             auto src = std::make_unique<report::RowListSource>(ledgerFields());
                             for (const QList<db::Value>& v : lines->value(int(row.value(s("ROW_NO")).asInt())))
                                 src->add(v);
                             return src;
                         }});
    return out;
}

} // namespace velto::reports
