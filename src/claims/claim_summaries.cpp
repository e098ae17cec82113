/*
 * Turns stored claims into two outputs: a worksheet of the claims in a date range, and a summary
 * of entitlement against approved claims per employee and claim code. The summary works in two
 * steps joined by a table. BuildEntitlementSummary computes the figures and replaces the user's
 * rows in P_HIST1, then prepare reads those rows back and lays out the report. So the build must
 * run first, with the same kind, because both kinds share the rows of one user and nothing in them
 * tells which kind wrote them. Both outputs cover just employees linked to the user through
 * EMPSERV, narrowed by the filters of the context.
 */
#include "claims/claim_summaries.h"

#include "claims/claim_listing_report.h"
#include "common/sql/sql_filter.h"
#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"

namespace velto::claims {

namespace {

QString summaryText(const char* s) { return QString::fromLatin1(s); }

// An invalid date, such as an employee without a hired date, becomes empty text and never reaches
// the formatter.
QString summaryDate(QDate d) { return d.isValid() ? common::formatDate(QStringLiteral("dd/mm/yyyy"), d) : QString(); }

// Adds the context's employee filters to a statement that already has a WHERE clause. Just a space
// is put in front, so each filter has to bring its own leading AND. Call it before the ORDER BY is
// appended; the filters can name EMPLOYEE and EMPSERV, since both callers keep these names as
// aliases.
void appendEmployeeConditions(common::SqlFilter& f, const ClaimContext& ctx)
{
    for (const common::SqlFilter* c : {&ctx.filter.queryProfileFilter, &ctx.filter.employeeFilter})
        if (!c->isEmpty()) {
            f.appendText(QStringLiteral(" "));
            f.append(*c);
        }
}

// Keeps the database type in the sheet, so that amounts and dates stay usable in formulas and
// sorting instead of turning into text. Integers pass through a double, which is exact up to 2^53.
// Null and invalid dates leave the cell empty.
sheet::CellValue claimCell(const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return sheet::CellValue::empty();
    case db::Value::Kind::Int:
    case db::Value::Kind::Double: return sheet::CellValue::num(v.asDouble());
    case db::Value::Kind::Money: return sheet::CellValue::num(v.asMoney());
    case db::Value::Kind::Date: return v.asDate().isValid() ? sheet::CellValue::date(v.asDate()) : sheet::CellValue::empty();
    case db::Value::Kind::DateTime: return sheet::CellValue::date(v.asDateTime());
    case db::Value::Kind::Bool: return sheet::CellValue::boolean_(v.asBool());
    default: return sheet::CellValue::str(v.asString());
    }
}

} // namespace

QString ClaimExportCompletedMessage() { return QStringLiteral("-export completed-"); }

// Writes one row per claim under a heading row and returns the number of claims written, the
// heading not counted. Both dates are inclusive. The department category is tested in the join and
// not in the WHERE clause, so a claim whose department has no code row is still exported, with an
// empty description.
int ExportClaims(const ClaimContext& ctx, QDate from, QDate to, const QString& file)
{
    db::Database& db = ctx.database();
    // The claims of the employees the user may see.
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NAME, EMPLOYEE.DEPARTMENT_CODE, CODE.[DESC] AS DEPT_DESC, MEDICAL.* FROM MEDICAL MEDICAL "
        "JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = MEDICAL.EMPCODE "
        "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "LEFT OUTER JOIN CODE CODE ON CODE.CODE = EMPLOYEE.DEPARTMENT_CODE AND CODE.CATEGORY = 'DEP' "
        "WHERE EMPSERV.USERID = "));
    // Values go in as parameters: addParam yields the placeholder that is put into the text, and
    // applyTo later hands the filter to the query.
    f.appendText(f.addParam(ctx.user.userId));
    f.appendText(QStringLiteral(" AND MEDICAL.MEDICAL_DATE >= ") + f.addParam(from));
    f.appendText(QStringLiteral(" AND MEDICAL.MEDICAL_DATE <= ") + f.addParam(to));
    appendEmployeeConditions(f, ctx);
    f.appendText(QStringLiteral(" ORDER BY MEDICAL.EMPCODE, MEDICAL.MEDICAL_DATE, MEDICAL.DATE_SERIALNUM"));
    db::Query q(db);
    f.applyTo(q);
    q.open();
    sheet::Workbook wb;
    sheet::Sheet& s = wb.addSheet(QStringLiteral("Claim"));
    const QStringList names = q.columnNames();
    // The engine's row number is no claim column.
    QList<int> shown;
    // Maps sheet columns to query columns. If RID were query column 3, sheet column 3 would show
    // query column 4; headings and values below both go through this list, so they stay aligned.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(QLatin1String("RID"), Qt::CaseInsensitive) != 0)
            shown.append(i);
    sheet::CellFormat bold;
    bold.bold = true;
    for (int c = 0; c < shown.size(); ++c) {
        const QString label = names[shown[c]].toUpper();
        s.set(0, c, sheet::CellValue::str(label));
        s.format({0, c}) = bold;
        s.setColumnWidth(c, double(label.size()) + 2);
    }
    int row = 0;
    for (; !q.eof(); q.next()) {
        // An .xls sheet holds 65,536 rows; the heading takes one, which leaves 65,535 claims. The
        // same limit applies to .xlsx here, and claims beyond it are neither written nor counted.
        if (row >= 65535)
            break;
        ++row;
        for (int c = 0; c < shown.size(); ++c) {
            const sheet::CellValue v = claimCell(q.value(shown[c]));
            s.set(row, c, v);
            // Columns grow to their longest text plus 2, but values widen them to 60 at most: a
            // text of 20 characters asks for 22, one of 75 gets 60.
            const double width = double(v.toText().size()) + 2;
            if (s.columnWidth(c) < width)
                s.setColumnWidth(c, std::min(width, 60.0));
        }
    }
    // The extension decides the format, whatever its case; a name with another extension or none
    // is written as .xls.
    sheet::write(wb, file, file.toUpper().endsWith(QLatin1String(".XLSX")) ? sheet::Format::Xlsx : sheet::Format::Xls);
    return row;
}

// Just stores the arguments; the database is first touched by BuildEntitlementSummary.
ClaimEntitlementSummary::ClaimEntitlementSummary(const ClaimContext& ctx, ClaimSummaryKind kind, QDate from, QDate to,
                                                 ui::Progress& progress)
    : ctx_(ctx), kind_(kind), from_(from), to_(to), progress_(progress)
{
}

// Recomputes all lines and stores them for prepare. The second kind also writes BONUSAMT back to
// MEDENT, so building that summary changes entitlement records and not just the report table.
void ClaimEntitlementSummary::BuildEntitlementSummary()
{
    db::Database& db = ctx_.database();
    lines_.clear();
    cancelled_ = false;
    // Employees who left before the period's month are dropped. For March 2024, a termination on 1
    // March stays in and one on 29 February is out.
    const QDate firstOfMonth(ctx_.period.periodYear.toInt(), ctx_.period.periodMonth, 1);
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.*, EMPSERV.DEPARTMENT AS SERV_DEPARTMENT, CODE.CODE AS MEDICAL_CODE FROM CODE CODE, EMPLOYEE EMPLOYEE, "
        "EMPSERV EMPSERV WHERE CODE.CATEGORY = 'MED' AND EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    f.appendText(f.addParam(ctx_.user.userId));
    f.appendText(QStringLiteral(" AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= ") + f.addParam(firstOfMonth)
                 + QStringLiteral(")"));
    appendEmployeeConditions(f, ctx_);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO, CODE.CODE"));

    ClaimReportFigures figures(ctx_);
    const bool second = kind_ == ClaimSummaryKind::Summary2;
    const bool withBonus = db.columnExists(QStringLiteral("MEDENT"), QStringLiteral("BONUSAMT"));
    // Several rows may match, one per sub-claim. The loop reads just the first, so the order by
    // SUBCLAIM and then RID decides which one counts.
    db::Query yearly(db, QStringLiteral("SELECT RID, [CURRENT], BF FROM MEDENT WHERE EMP_NO = :E AND [YEAR] = :Y AND CLAIM_CODE = :C "
                                        "ORDER BY SUBCLAIM, RID"));
    db::Query bonus(db, QStringLiteral("UPDATE MEDENT SET BONUSAMT = :B WHERE RID = :R"));

    // All rows are read before the transaction starts: the progress bar needs their number, and
    // the reading query is gone before the writes begin. CODE and EMPLOYEE are joined without a
    // condition between them, so 200 employees and 5 claim codes give 1,000 lines.
    QList<std::pair<ClaimEmployee, ClaimSummaryLine>> todo;
    {
        db::Query q(db);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next()) {
            ClaimSummaryLine l;
            l.empCode = q.text(QStringLiteral("EMP_NO"));
            l.claimCode = q.text(QStringLiteral("MEDICAL_CODE"));
            l.department = q.text(QStringLiteral("SERV_DEPARTMENT"));
            todo.append({ClaimEmployeeOfRow(q, ctx_.serviceStartField()), l});
        }
    }
    // The delete, the inserts and the MEDENT updates share one transaction, so the user's old rows
    // are not replaced until the commit.
    db::Transaction tx(db);
    db::Query::run(db, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID = :U"), {{"U", ctx_.user.userId}});
    db::Query ins(db, QStringLiteral("INSERT INTO P_HIST1 (USERID, EMPCODE, ALW_CODE, DESC01, YTD01, YTD02, YTD03, YTD04, YTD05, YTD06) "
                                     "VALUES (:U, :E, :C, :D, :Y1, :Y2, :Y3, :Y4, :Y5, :Y6)"));
    ui::ProgressScope scope(progress_, int(todo.size()), QStringLiteral("Process in progress !"));
    for (auto& [employee, l] : todo) {
        // Cancelling leaves the loop but still reaches the commit: the lines finished so far
        // replace the earlier rows, and cancelled_ tells the caller that the set is incomplete.
        if (!progress_.step()) {
            cancelled_ = true;
            break;
        }
        l.ytd01 = figures.MaxClaimForReport(employee, l.empCode, l.claimCode);
        // Takes no employee or code, so it belongs to the MaxClaimForReport call just made; keep
        // it after that call and before the next line's.
        const Money firstBand = figures.firstBandAmount();
        l.ytd02 = figures.SumApprovedClaims(l.empCode, l.claimCode, from_, to_);
        l.ytd03 = l.ytd01 - l.ytd02;
        if (second && figures.entitlementInUse()) {
            yearly.bind(QStringLiteral("E"), l.empCode).bind(QStringLiteral("Y"), ctx_.period.periodYear)
                .bind(QStringLiteral("C"), l.claimCode);
            yearly.open();
            if (!yearly.eof()) {
                // With CURRENT 500, BF 50 and a first band of 300: ytd01 is 500, ytd05 is 50 and
                // ytd06 is 550. The bonus is 500 - 300 = 200, which makes ytd03 500 - 200 = 300,
                // and ytd04 ends at 200 once the first band is taken off below.
                const Money current = yearly.money(QStringLiteral("CURRENT")), bf = yearly.money(QStringLiteral("BF"));
                l.ytd01 = current;
                l.ytd04 = current;
                l.ytd05 = bf;
                l.ytd06 = current + bf;
                // Not every database has BONUSAMT; the update is prepared above in any case but
                // must not run without the column. It overwrites the stored bonus, so repeated
                // builds do not add up.
                if (withBonus) {
                    const Money bonusAmount = l.ytd04 - firstBand;
                    bonus.bind(QStringLiteral("B"), bonusAmount).bind(QStringLiteral("R"), yearly.integer(QStringLiteral("RID")));
                    bonus.exec();
                    l.ytd03 = l.ytd01 - bonusAmount;
                }
            }
            // Closed whether or not a row was found, because the same query is bound and opened
            // again for the next line.
            yearly.close();
            l.ytd04 = l.ytd04 - firstBand;
        }
        ins.bind(QStringLiteral("U"), ctx_.user.userId).bind(QStringLiteral("E"), l.empCode).bind(QStringLiteral("C"), l.claimCode);
        ins.bind(QStringLiteral("D"), l.department).bind(QStringLiteral("Y1"), l.ytd01).bind(QStringLiteral("Y2"), l.ytd02);
        ins.bind(QStringLiteral("Y3"), l.ytd03).bind(QStringLiteral("Y4"), l.ytd04).bind(QStringLiteral("Y5"), l.ytd05);
        ins.bind(QStringLiteral("Y6"), l.ytd06);
        ins.exec();
        lines_.append(l);
    }
    tx.commit();
}

// Builds the layout from the rows in P_HIST1, not from lines_, and takes names, hired dates and
// job grades from EMPLOYEE as they are now.
report::PreparedReport ClaimEntitlementSummary::prepare() const
{
    db::Database& db = ctx_.database();
    // Shared ownership matters: the column functions kept in the report look up descriptions after
    // this method has returned, and their copies of the pointer keep the table alive.
    auto codes = std::make_shared<QHash<QString, QString>>();
    {
        db::Query q(db, QStringLiteral("SELECT CATEGORY, CODE, [DESC] FROM CODE WHERE CATEGORY IN ('MED', 'DEP', 'JOB')"));
        for (q.open(); !q.eof(); q.next())
            codes->insert(q.text(QStringLiteral("CATEGORY")) + QChar(0x1f) + q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC")));
    }
    const bool second = kind_ == ClaimSummaryKind::Summary2;
    report::PreparedReport prepared;
    // Must match the values added below by position: LINE first, then the 12 columns in the order
    // of the SELECT. A new column has to be added to both lists and to the loop bound.
    prepared.fields = {summaryText("LINE"),    summaryText("EMP_NO"),        summaryText("EMP_NAME"), summaryText("HIRED_DATE"), summaryText("JOB_GRADE_CODE"),
                       summaryText("MEDICAL_CODE"), summaryText("DEPARTMENT_CODE"), summaryText("YTD01"), summaryText("YTD02"), summaryText("YTD03"), summaryText("YTD04"), summaryText("YTD05"),
                       summaryText("YTD06")};
    {
        // Sorting by claim code first is what makes the grouping work, since the report breaks on
        // MEDICAL_CODE; another leading column would split one code into several groups. The line
        // number runs on across groups.
        db::Query q(db, QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.HIRED_DATE, EMPLOYEE.JOB_GRADE_CODE, "
                                       "P.ALW_CODE AS MEDICAL_CODE, P.DESC01 AS DEPARTMENT_CODE, P.YTD01, P.YTD02, P.YTD03, P.YTD04, "
                                       "P.YTD05, P.YTD06 FROM P_HIST1 P JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = P.EMPCODE "
                                       "WHERE P.USERID = :U ORDER BY P.ALW_CODE, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO"));
        q.bind(QStringLiteral("U"), ctx_.user.userId);
        int line = 0;
        for (q.open(); !q.eof(); q.next()) {
            QList<db::Value> v{db::Value(qint64(++line))};
            for (int i = 0; i < 12; ++i)
                v.append(q.value(i));
            prepared.add(std::move(v));
        }
    }
    report::Report& r = prepared.report;
    r.name = second ? QStringLiteral("CLAIM ENTITLEMENT SUMMARY 2") : QStringLiteral("CLAIM ENTITLEMENT SUMMARY 1");
    r.caption = QStringLiteral("Claim Report");
    r.previewZoom = 1.0;
    r.page.orientation = report::Orientation::Landscape;
    // Nulls print as blanks while zero amounts print as 0.00, the default when an element gives no
    // format.
    r.formatter = [](const db::Value& v, const QString& fmt) -> QString {
        switch (v.kind()) {
        case db::Value::Kind::Null: return QString();
        case db::Value::Kind::Date: return summaryDate(v.asDate());
        case db::Value::Kind::Int: return QString::number(v.asInt());
        case db::Value::Kind::Money:
        case db::Value::Kind::Double: return common::formatMoney(fmt.isEmpty() ? QStringLiteral("0.00") : fmt, v.asMoney());
        default: return v.asString();
        }
    };
    const report::Font small{QStringLiteral("Arial"), 7.5};
    const report::Font bold{QStringLiteral("Arial"), 8, true};
    const double W = 277;
    // Captures local variables by reference, so use it just while the layout is built and never
    // store it in the report.
    auto text = [&](report::Band& b, const QString& t, QRectF rect, report::Align a = report::Align::Left, bool isBold = false)
        -> report::Element& {
        report::Element& e = b.text(t, rect, a);
        e.font = isBold ? bold : small;
        return e;
    };
    // Falls back to the code itself when the category has no such code. The key must be put
    // together exactly as in the loop that filled the table, separator included.
    auto desc = [codes](const char* category, const report::Row& row, const char* field) {
        const QString code = row.value(QString::fromLatin1(field)).asString();
        return codes->value(QString::fromLatin1(category) + QChar(0x1f) + code, code);
    };
    {
        report::Band& h = r.pageHeader;
        h.height = 26;
        text(h, ctx_.period.companyName, {0, 0, 150, 6}, report::Align::Left, true).name = QStringLiteral("company");
        text(h, QStringLiteral("Claim Report as at ") + ctx_.period.editPeriod, {0, 6, 150, 5}, report::Align::Left, true).name =
            QStringLiteral("title");
        text(h, QStringLiteral("Date Range : ") + summaryDate(from_) + QStringLiteral(" to ") + summaryDate(to_), {0, 11, 150, 4}).name =
            QStringLiteral("range");
        report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 50, 0, 50, 4});
        pg.text = QStringLiteral("Page %1 of %2");
        pg.font = small;
        report::Element& d = h.add(report::ElementKind::PrintDate, {W - 50, 4, 25, 4});
        d.font = small;
        report::Element& t = h.add(report::ElementKind::PrintTime, {W - 25, 4, 25, 4});
        t.font = small;
        t.format = QStringLiteral("hh:nn:ss");
        text(h, QStringLiteral("Userid : ") + ctx_.user.userId, {W - 50, 8, 50, 4}).name = QStringLiteral("user");
    }
    struct Col {
        const char* heading;
        const char* field;     // money field, or empty for a computed text
        double x, w;
        std::function<QString(const report::Row&)> fn;
    };
    QList<Col> cols;
    cols.append({"Line", "", 0, 10, [](const report::Row& row) { return row.value(QStringLiteral("LINE")).asString(); }});
    cols.append({"Employee#", "", 10, 20, [](const report::Row& row) { return row.value(QStringLiteral("EMP_NO")).asString(); }});
    cols.append({"Name", "", 30, 50, [](const report::Row& row) { return row.value(QStringLiteral("EMP_NAME")).asString(); }});
    // Running left edge of the next column, as the second kind has two more text columns. The
    // amounts start at 80 + 30 + 30 = 140 in the first kind and at 80 + 20 + 30 + 30 + 25 = 185 in
    // the second.
    double x = 80;
    if (second) {
        cols.append({"Hired Date", "", x, 20, [](const report::Row& row) { return summaryDate(row.value(QStringLiteral("HIRED_DATE")).asDate()); }});
        x += 20;
    }
    cols.append({"Claim Code", "", x, 30, [desc](const report::Row& row) { return desc("MED", row, "MEDICAL_CODE"); }});
    x += 30;
    cols.append({"Department", "", x, 30, [desc](const report::Row& row) { return desc("DEP", row, "DEPARTMENT_CODE"); }});
    x += 30;
    if (second) {
        cols.append({"Job Grade", "", x, 25, [desc](const report::Row& row) { return desc("JOB", row, "JOB_GRADE_CODE"); }});
        x += 25;
    }
    const std::vector<std::pair<const char*, const char*>> amounts =
        second ? std::vector<std::pair<const char*, const char*>>{{"Cur.Ent", "YTD03"}, {"Bonus$", "YTD04"}, {"CF Ent$", "YTD05"},
                                                                  {"YTD Ent$", "YTD06"}, {"YTD Amount", "YTD02"}, {"Balance", "YTD03"}}
               : std::vector<std::pair<const char*, const char*>>{{"Entitlement$", "YTD01"}, {"YTD Amount", "YTD02"}, {"Balance", "YTD03"}};
    for (const auto& [heading, field] : amounts) {
        cols.append({heading, field, x, 20, {}});
        x += 20;
    }
    // Heading and detail element share position and width, so they stay aligned. An empty field
    // name marks a text column, whose function is copied into the element and so outlives cols.
    for (const Col& c : cols) {
        const bool isMoney = *c.field != 0;
        text(r.pageHeader, QString::fromLatin1(c.heading), {c.x, 20, c.w, 4}, isMoney ? report::Align::Right : report::Align::Left, true);
        if (isMoney) {
            report::Element& e = r.detail.field(QString::fromLatin1(c.field), {c.x, 0, c.w, 4}, report::Align::Right, QStringLiteral("0.00"));
            e.font = small;
            e.name = QString::fromLatin1(c.heading);
        } else {
            report::Element& e = r.detail.add(report::ElementKind::Computed, {c.x, 0, c.w, 4});
            e.compute = c.fn;
            e.font = small;
            e.name = QString::fromLatin1(c.heading);
        }
    }
    r.detail.height = 4;
    // Fills a band with one sum under each money column and skips the text columns. The scope sets
    // which rows are summed: kOwnGroup for a claim code, -1 for the grand total. Prefixing the
    // name keeps the elements apart, as in subtotalBalance and grandTotalBalance.
    auto totals = [&](report::Band& b, const QString& caption, int scope, const QString& name) {
        b.height = 6;
        text(b, caption, {30, 1, 50, 4}, report::Align::Left, true).name = name;
        for (const Col& c : cols) {
            if (*c.field == 0)
                continue;
            report::Element& e = b.add(report::ElementKind::Sum, {c.x, 1, c.w, 4});
            e.field = QString::fromLatin1(c.field);
            e.scope = scope;
            e.format = QStringLiteral("0.00");
            e.align = report::Align::Right;
            e.font = bold;
            e.name = name + QString::fromLatin1(c.heading);
        }
    };
    report::Group g;
    g.field = QStringLiteral("MEDICAL_CODE");
    g.newPage = true;
    g.header.height = 1;
    totals(g.footer, second ? QStringLiteral("Subtotal ") : QStringLiteral("Subtotal"), report::Element::kOwnGroup,
           QStringLiteral("subtotal"));
    // Appending copies the group, so its header and footer have to be complete by now.
    r.groups.append(g);
    totals(r.summary, second ? QStringLiteral("Grand Total  ") : QStringLiteral("Grand Total"), -1, QStringLiteral("grandTotal"));
    return prepared;
}

} // namespace velto::claims
