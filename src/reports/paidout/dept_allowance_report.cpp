/*
 * Lays allowances and deductions side by side, by department, and prints them from two work
 * tables. BuildAllowanceTable reads the pay records, pairs positive amounts on the left with
 * negative ones on the right, and saves the pairs under the user id: employee rows in P_HIST2,
 * department sums in P_HIST2A. prepare() computes nothing from the pay records; it reads the saved
 * rows back, so the build has to come first. The detail flag chooses between the employee list
 * with a department summary in each footer and the summary alone, and must be the same for both
 * steps, as it is fixed in the constructor.
 */
#include "reports/paidout/dept_allowance_report.h"

#include "reports/payroll_register.h"
#include "reports/report_layouts.h"
#include "reports/tables.h"

#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

#include <memory>

namespace velto::reports {

namespace {

const QString kAllowanceProgressText = QStringLiteral("Process Trx in progress !");

// A side without an amount is stored as null, not as 0.00, so that an unfilled side can be told
// from a value when the rows are read back.
db::Value pairValue(const std::optional<Money>& m) { return m ? db::Value(*m) : db::Value(); }

// The separator keeps two pairs apart whose texts would join alike: department "A1" with employee
// "2" and department "A" with employee "12" would both be "A12" without it.
QString pairKey(const QString& dept, const QString& empNo) { return dept + QChar(0x1f) + empNo; }

// Returns the element so that the caller can go on to set its name.
report::Element& allowanceLabel(report::Band& b, const QString& t, QRectF r, report::Align a = report::Align::Left,
                       const report::Font& f = kSmall)
{
    report::Element& e = b.text(t, r, a);
    e.font = f;
    return e;
}

report::Element& allowanceComputed(report::Band& b, std::function<QString(const report::Row&)> fn, QRectF r,
                          report::Align a = report::Align::Left, const report::Font& f = kSmall, const QString& name = QString())
{
    report::Element& e = b.add(report::ElementKind::Computed, r);
    e.compute = std::move(fn);
    e.align = a;
    e.font = f;
    e.name = name;
    return e;
}

// The scope decides which rows are added up: callers pass kOwnGroup in a group's footer and -1 in
// the summary band at the end of a report.
report::Element& allowanceSum(report::Band& b, const char* field, QRectF r, int scope, const QString& name)
{
    report::Element& e = b.add(report::ElementKind::Sum, r);
    e.field = QString::fromLatin1(field);
    e.format = QStringLiteral("0.00");
    e.scope = scope;
    e.align = report::Align::Right;
    e.font = kBold;
    e.name = name;
    return e;
}

// One list line: description, CPF marker and amount of each side.
void allowancePairLine(report::Band& d, std::shared_ptr<AllowanceCodes> codes, const QString& prefix)
{
    // The lambdas hold the shared code table by value. They run when the report is printed, long
    // after this function has returned, and keep the table alive until then.
    auto desc = [codes](const report::Row& row, const char* field) {
        const QString code = row.value(QString::fromLatin1(field)).asString();
        // An empty code means that this side of the row was not filled, and it prints as blank. A
        // code without a description is handed to descOr as its own fallback.
        return code.isEmpty() ? QString() : codes->descOr(code);
    };
    auto marker = [codes](const report::Row& row, const char* field) {
        const AllowanceCode* c = codes->find(row.value(QString::fromLatin1(field)).asString());
        return c ? c->isFund : QString();
    };
    allowanceComputed(d, [desc](const report::Row& r) { return desc(r, "COL_DESC1"); }, {0, 0, 55, 4}, report::Align::Left, kSmall,
             prefix + QStringLiteral("Allowance"));
    allowanceComputed(d, [marker](const report::Row& r) { return marker(r, "COL_DESC1"); }, {56, 0, 8, 4}, report::Align::Left,
             kSmall, prefix + QStringLiteral("AllowanceCpf"));
    // The right side repeats the left one 96 further on: description at 0 and 96, marker at 56 and
    // 152, amount at 64 and 160. The column headings and the totals use the same positions, so
    // they have to move together.
    report::Element& v1 = d.field(QStringLiteral("COL_VAL1"), {64, 0, 26, 4}, report::Align::Right, QStringLiteral("0.00"));
    v1.font = kSmall;
    v1.name = prefix + QStringLiteral("AllowanceAmount");
    allowanceComputed(d, [desc](const report::Row& r) { return desc(r, "COL_DESC2"); }, {96, 0, 55, 4}, report::Align::Left, kSmall,
             prefix + QStringLiteral("Deduction"));
    allowanceComputed(d, [marker](const report::Row& r) { return marker(r, "COL_DESC2"); }, {152, 0, 8, 4}, report::Align::Left,
             kSmall, prefix + QStringLiteral("DeductionCpf"));
    report::Element& v2 = d.field(QStringLiteral("COL_VAL2"), {160, 0, 26, 4}, report::Align::Right, QStringLiteral("0.00"));
    v2.font = kSmall;
    v2.name = prefix + QStringLiteral("DeductionAmount");
}

void allowanceTotalsLine(report::Band& b, const QString& caption, int scope, const QString& name)
{
    b.height = 6;
    allowanceLabel(b, caption, {0, 1, 50, 4}, report::Align::Left, kBold).name = name;
    allowanceSum(b, "COL_VAL1", {64, 1, 26, 4}, scope, name + QStringLiteral("Allowance"));
    allowanceSum(b, "COL_VAL2", {160, 1, 26, 4}, scope, name + QStringLiteral("Deduction"));
    // The rule runs from the left edge of the first amount column to the right edge of the second:
    // 64 + 122 = 186 = 160 + 26.
    b.add(report::ElementKind::Line, {64, 0.5, 122, 0});
}

} // namespace

DeptAllowanceTable::DeptAllowanceTable(db::Database& db, RegisterSelection selection, bool detail, ui::Progress& progress)
    : db_(db), s_(std::move(selection)), detailFlag_(detail), progress_(progress)
{
    // The department range applies whatever the register key would say.
    s_.byDepartment = true;
}

QString DeptAllowanceTable::title() const
{
    return (detailFlag_ ? QStringLiteral("DEPARTMENT ALLOWANCE / DEDUCTION AS AT")
                        : QStringLiteral("DEPARTMENT ALLOWANCE / DEDUCTION SUMMARY AS AT"))
        + PeriodTitleSuffix(s_.loginPeriod);
}

// Builds both queries over the same records and conditions; they differ in columns, grouping and
// order. The detail query gives one line per record, the other one line per department and code.
// The sum nets amounts of opposite sign: +50 and -20 of one code are two entries in the detail,
// one on each side, but a single +30 on the left of the summary.
common::SqlFilter DeptAllowanceTable::PrepareAllowanceQueries(bool detailQuery) const
{
    common::SqlFilter f = common::SqlFilter::constant(
        detailQuery ? QStringLiteral("SELECT EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, D.ALLW_DED_CODE, EMPLOYEE.EMP_NO, "
                                     "D.PERIOD, D.CYCLE, D.AMOUNT ")
                    : QStringLiteral("SELECT EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, D.ALLW_DED_CODE, COUNT(*) AS CNT, "
                                     "SUM(D.AMOUNT) AS AMOUNT "));
    f.appendText(QStringLiteral("FROM P_DTRXAW D JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = D.EMPCODE "
                                "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(s_.userId));
    // The conditions name the pay table by its alias "D" and the department by
    // "EMPSERV.DEPARTMENT", so both must stay as they are written in the FROM part above.
    f.append(PayRecordConditions(s_, QStringLiteral("D"), QStringLiteral("EMPSERV.DEPARTMENT")));
    // The order of the lines matters beyond reading: Place fills rows in the order in which
    // amounts arrive, so within an employee the codes run down each side in this order.
    if (detailQuery)
        f.appendText(QStringLiteral(" ORDER BY EMPSERV.DEPARTMENT, ")
                     + (s_.sortByName ? QStringLiteral("EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO") : QStringLiteral("EMPLOYEE.EMP_NO"))
                     + QStringLiteral(", D.ALLW_DED_CODE, D.PERIOD, D.CYCLE"));
    else
        f.appendText(QStringLiteral(" GROUP BY EMPSERV.DEPARTMENT, D.ALLW_DED_CODE ORDER BY EMPSERV.DEPARTMENT, D.ALLW_DED_CODE"));
    return f;
}

// Puts one amount into the next free row of its side, adding a row only when that side has used
// all rows of the key. For +100, -30, +50 of one employee, +100 opens row 0 on the left, -30 goes
// to the right of row 0, and +50 finds no free left side and opens row 1. The counts end at 2 and
// 1 with two rows. Amounts keep their sign.
void DeptAllowanceTable::Place(QList<AllowancePairRow>& rows, QHash<QString, std::pair<int, int>>& filled,
                               QHash<QString, QList<int>>& rowsOfKey, const QString& dept, const QString& empNo,
                               const QString& code, Money amount)
{
    // Each side of a key fills its rows from the first on, so the next free
    // row of a side is the count of amounts that side has taken.
    const QString key = pairKey(dept, empNo);
    std::pair<int, int>& n = filled[key];
    QList<int>& own = rowsOfKey[key];
    // A zero would fall to the right side here, which is why both callers leave zero amounts out
    // beforehand.
    const bool left = amount > Money();
    int& taken = left ? n.first : n.second;
    // A side's count never exceeds the key's number of rows, so equality means that they are used
    // up. The longer side thus decides how many rows a key has.
    if (taken == own.size()) {
        AllowancePairRow r;
        r.dept = dept;
        r.empNo = empNo;
        // The position is noted before the append, while the size of the list is still the index
        // that the new row will get. Rows of several keys may lie mixed in the list, hence the
        // indexes.
        own.append(int(rows.size()));
        rows.append(r);
    }
    // The reference is taken only after a possible append, because growing the list can move its
    // rows and leave an earlier reference dangling.
    AllowancePairRow& r = rows[own[taken]];
    if (left) {
        r.code1 = code;
        r.value1 = amount;
    } else {
        r.code2 = code;
        r.value2 = amount;
    }
    ++taken;
}

void DeptAllowanceTable::PlaceDetailAmount(const QString& dept, const QString& empNo, const QString& code, Money amount)
{
    if (amount.isZero())
        return;
    Place(detail_, detailFilled_, detailRowsOf_, dept, empNo, code, amount);
}

void DeptAllowanceTable::PlaceSummaryAmount(const QString& dept, const QString& code, Money amount)
{
    if (amount.isZero())
        return;
    // The summary rows carry the user id as their employee.
    Place(summary_, summaryFilled_, summaryRowsOf_, dept, s_.userId, code, amount);
}

void DeptAllowanceTable::BuildAllowanceTable()
{
    registerTables();
    cancelled_ = false;
    // The row lists and the maps are cleared together: the maps hold counts and indexes into the
    // lists, and stale ones would point at rows that are gone.
    detail_.clear();
    summary_.clear();
    detailFilled_.clear();
    summaryFilled_.clear();
    detailRowsOf_.clear();
    summaryRowsOf_.clear();
    if (detailFlag_) {
        db::Query q(db_);
        PrepareAllowanceQueries(true).applyTo(q);
        q.open();
        // The lines are collected first, because the progress display needs their number before
        // the first one is placed.
        QList<std::tuple<QString, QString, QString, Money>> lines;
        for (; !q.eof(); q.next())
            lines.append({q.text(QStringLiteral("DEPARTMENT_CODE")), q.text(QStringLiteral("EMP_NO")),
                          q.text(QStringLiteral("ALLW_DED_CODE")), q.money(QStringLiteral("AMOUNT"))});
        ui::ProgressScope scope(progress_, int(lines.size()), kAllowanceProgressText);
        for (const auto& [dept, emp, code, amount] : lines) {
            // The step comes before the placing, so the line at which the user stops is not
            // placed. Rows placed up to then stay in the list, and cancelled_ records that it is
            // not complete.
            if (!progress_.step()) {
                cancelled_ = true;
                break;
            }
            PlaceDetailAmount(dept, emp, code, amount);
        }
    }
    BuildSummaryTable();
    // Deleting the user's old rows and inserting the new ones for both tables is committed as one
    // unit. The queries and the pairing are done before it begins, so the transaction covers only
    // the writing.
    db::Transaction tx(db_);
    // A summary run does not touch P_HIST2; rows there from an earlier detail run of the user stay
    // as they are.
    if (detailFlag_)
        write("P_HIST2", detail_);
    write("P_HIST2A", summary_);
    tx.commit();
}

// The sums come from a query of their own and not from the detail rows, so this works the same
// with or without the detail part.
void DeptAllowanceTable::BuildSummaryTable()
{
    db::Query q(db_);
    PrepareAllowanceQueries(false).applyTo(q);
    q.open();
    QList<std::tuple<QString, QString, Money>> sums;
    for (; !q.eof(); q.next())
        sums.append({q.text(QStringLiteral("DEPARTMENT_CODE")), q.text(QStringLiteral("ALLW_DED_CODE")),
                     q.money(QStringLiteral("AMOUNT"))});
    ui::ProgressScope scope(progress_, int(sums.size()), kAllowanceProgressText);
    for (const auto& [dept, code, amount] : sums) {
        if (!progress_.step()) {
            cancelled_ = true;
            break;
        }
        PlaceSummaryAmount(dept, code, amount);
    }
}

// Replaces this user's rows in one table and leaves those of other users alone. A table name
// cannot be a bound parameter, so it is put into the SQL text; the callers pass fixed names only.
void DeptAllowanceTable::write(const char* table, const QList<AllowancePairRow>& rows)
{
    const QString t = QString::fromLatin1(table);
    db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE USERID = :U").arg(t), {{"U", s_.userId}});
    db::Query ins(db_, QStringLiteral("INSERT INTO %1 (USERID, DEPT_CODE, EMP_NO, COL_DESC1, COL_VAL1, COL_DESC2, COL_VAL2) "
                                      "VALUES (:U, :D, :E, :C1, :V1, :C2, :V2)").arg(t));
    // Rows go in by list order, and the report reads them back ordered by ID within a department
    // or employee, which is meant to keep the pairs in the order in which they were placed.
    for (const AllowancePairRow& r : rows) {
        ins.bind(QStringLiteral("U"), s_.userId).bind(QStringLiteral("D"), r.dept).bind(QStringLiteral("E"), r.empNo);
        ins.bind(QStringLiteral("C1"), r.code1).bind(QStringLiteral("V1"), pairValue(r.value1));
        ins.bind(QStringLiteral("C2"), r.code2).bind(QStringLiteral("V2"), pairValue(r.value2));
        ins.exec();
    }
}

report::PreparedReport DeptAllowanceTable::prepare() const
{
    // Both lookups are shared pointers because the report returned from here keeps functions that
    // use them after this method has ended.
    auto codes = std::make_shared<AllowanceCodes>(db_, s_.loginPeriod.left(4));
    auto deptDesc = std::make_shared<CodeDescriptions>(db_);
    auto deptHeading = [deptDesc](const report::Row& row) {
        const QString code = row.value(QStringLiteral("DEPT_CODE")).asString();
        const QString* d = deptDesc->find(QStringLiteral("DEP"), code);
        // The description is added only when the code has one: "Department : D1 (Stores)" with it,
        // "Department : D1" without.
        return QStringLiteral("Department : ") + code + (d ? QStringLiteral(" (") + *d + QLatin1Char(')') : QString());
    };

    report::PreparedReport prepared;
    report::Report& r = prepared.report;
    r.name = detailFlag_ ? QStringLiteral("DEPARTMENT ALLOWANCE DEDUCTION DETAIL") : QStringLiteral("DEPARTMENT ALLOWANCE DEDUCTION SUMMARY");
    r.caption = QStringLiteral("Allowance/Ded Report");
    r.previewZoom = 0.85;
    r.page.orientation = report::Orientation::Portrait;
    r.formatter = RegisterText;
    const double W = 190;

    // The page heading, in a box.
    {
        report::Band& h = r.pageHeader;
        h.height = 36;
        h.add(report::ElementKind::Box, {0, 0, W, 26});
        allowanceLabel(h, s_.companyName, {2, 1, 130, 6}, report::Align::Left, kTitle).name = QStringLiteral("company");
        allowanceLabel(h, title(), {2, 7, 130, 5}, report::Align::Left, kBold).name = QStringLiteral("title");
        allowanceLabel(h, QStringLiteral("Query : ") + s_.subtitle, {2, 12, 130, 4}).name = QStringLiteral("query");
        allowanceLabel(h, s_.cycleCaption, {2, 16, 130, 4}).name = QStringLiteral("cycle");
        // The right-hand block ends 2 inside the box: 190 - 55 + 53 = 188. Date and time share its
        // second line, the date from 135 to 161 and the time from 162 to 188.
        report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 55, 1, 53, 4});
        pg.text = QStringLiteral("Page %1 of %2");
        pg.font = kSmall;
        pg.name = QStringLiteral("page");
        report::Element& d = h.add(report::ElementKind::PrintDate, {W - 55, 5, 26, 4});
        d.font = kSmall;
        report::Element& tm = h.add(report::ElementKind::PrintTime, {W - 28, 5, 26, 4});
        tm.font = kSmall;
        tm.format = QStringLiteral("hh:nn:ss");
        allowanceLabel(h, QStringLiteral("Userid : ") + s_.userId, {W - 55, 9, 53, 4}).name = QStringLiteral("user");
        allowanceLabel(h, QStringLiteral("ALLOWANCE "), {0, 29, 55, 4}, report::Align::Left, kBold);
        allowanceLabel(h, QStringLiteral("AMOUNT"), {64, 29, 26, 4}, report::Align::Right, kBold);
        allowanceLabel(h, QStringLiteral("DEDUCTION"), {96, 29, 55, 4}, report::Align::Left, kBold);
        allowanceLabel(h, QStringLiteral("AMOUNT"), {160, 29, 26, 4}, report::Align::Right, kBold);
        h.add(report::ElementKind::Line, {0, 34, W, 0});
    }

    // The department group and its heading serve both layouts; only the footer differs, and it is
    // filled before the group is added to the report.
    report::Group dept;
    dept.field = QStringLiteral("DEPT_CODE");
    dept.header.height = 6;
    allowanceComputed(dept.header, deptHeading, {0, 1, 150, 4}, report::Align::Left, kBold, QStringLiteral("department"));

    // The summary layout is finished inside this block and returns from it; everything after it
    // belongs to the detail layout.
    if (!detailFlag_) {
        // The field list names the columns of the query below in the same order; a change to one
        // needs the same change to the other.
        prepared.fields = {QStringLiteral("DEPT_CODE"), QStringLiteral("COL_DESC1"), QStringLiteral("COL_VAL1"),
                           QStringLiteral("COL_DESC2"), QStringLiteral("COL_VAL2")};
        db::Query q(db_, QStringLiteral("SELECT DEPT_CODE, COL_DESC1, COL_VAL1, COL_DESC2, COL_VAL2 FROM P_HIST2A "
                                        "WHERE USERID = :U ORDER BY DEPT_CODE, ID"));
        q.bind(QStringLiteral("U"), s_.userId);
        prepared.addRows(q);
        allowanceTotalsLine(dept.footer, QStringLiteral("Department Total"), report::Element::kOwnGroup, QStringLiteral("deptTotal"));
        r.groups.append(dept);
        r.detail.height = 4;
        allowancePairLine(r.detail, codes, QString());
        allowanceTotalsLine(r.summary, QStringLiteral("GrandTotal"), -1, QStringLiteral("grandTotal"));
        return prepared;
    }

    prepared.fields = {QStringLiteral("DEPT_CODE"), QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"),
                       QStringLiteral("EMP_FOUND"), QStringLiteral("COL_DESC1"), QStringLiteral("COL_VAL1"),
                       QStringLiteral("COL_DESC2"), QStringLiteral("COL_VAL2")};
    {
        // The left join keeps rows whose employee has no EMPLOYEE record, and EMP_FOUND is null
        // for just those. The order follows the groups, department and then employee. When sorted
        // by name, the number comes next, so that the rows of two employees with the same name do
        // not mix and break up their groups.
        db::Query q(db_, QStringLiteral("SELECT H.DEPT_CODE, H.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO AS EMP_FOUND, "
                                        "H.COL_DESC1, H.COL_VAL1, H.COL_DESC2, H.COL_VAL2 FROM P_HIST2 H "
                                        "LEFT JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMP_NO WHERE H.USERID = :U "
                                        "ORDER BY H.DEPT_CODE, ")
                                 + (s_.sortByName ? QStringLiteral("EMPLOYEE.EMP_NAME, H.EMP_NO") : QStringLiteral("H.EMP_NO"))
                                 + QStringLiteral(", H.ID"));
        q.bind(QStringLiteral("U"), s_.userId);
        prepared.addRows(q);
    }
    // The department's summary rows, read once for the footers.
    auto lists = std::make_shared<QHash<QString, QList<AllowancePairRow>>>();
    {
        db::Query q(db_, QStringLiteral("SELECT DEPT_CODE, COL_DESC1, COL_VAL1, COL_DESC2, COL_VAL2 FROM P_HIST2A "
                                        "WHERE USERID = :U ORDER BY DEPT_CODE, ID"));
        q.bind(QStringLiteral("U"), s_.userId);
        for (q.open(); !q.eof(); q.next()) {
            AllowancePairRow l;
            l.dept = q.text(QStringLiteral("DEPT_CODE"));
            l.code1 = q.text(QStringLiteral("COL_DESC1"));
            // A null amount leaves the value unset, and the sub-report passes it on as null again,
            // so an unfilled side does not turn into a zero.
            if (!q.isNull(QStringLiteral("COL_VAL1")))
                l.value1 = q.money(QStringLiteral("COL_VAL1"));
            l.code2 = q.text(QStringLiteral("COL_DESC2"));
            if (!q.isNull(QStringLiteral("COL_VAL2")))
                l.value2 = q.money(QStringLiteral("COL_VAL2"));
            (*lists)[l.dept].append(l);
        }
    }
    dept.newPage = true;
    {
        auto sub = std::make_shared<report::Report>();
        sub->formatter = RegisterText;
        sub->title.height = 6;
        allowanceLabel(sub->title, QStringLiteral("Department Summary"), {0, 1, 80, 4}, report::Align::Left, kBold).name =
            QStringLiteral("deptSummary");
        sub->detail.height = 4;
        // The prefix "sub" gives the elements of this line names different from those in the main
        // detail line, which uses the same function with an empty prefix.
        allowancePairLine(sub->detail, codes, QStringLiteral("sub"));
        allowanceTotalsLine(sub->summary, QStringLiteral("Department SubTotal"), -1, QStringLiteral("deptSubTotal"));
        report::SubReport s;
        s.report = sub;
        // Makes a new source from the row it is given, holding only that row's department. A
        // department without summary rows gives a source with no lines, since value() then returns
        // an empty list.
        s.source = [lists](const report::Row& row) -> std::unique_ptr<report::DataSource> {
            auto src = std::make_unique<report::RowListSource>(QStringList{
                QStringLiteral("COL_DESC1"), QStringLiteral("COL_VAL1"), QStringLiteral("COL_DESC2"), QStringLiteral("COL_VAL2")});
            // The values are added in the order of the column names given to the source; the
            // department code is not among them, as it only selects the list.
            for (const AllowancePairRow& l : lists->value(row.value(QStringLiteral("DEPT_CODE")).asString()))
                src->add({db::Value(l.code1), pairValue(l.value1), db::Value(l.code2), pairValue(l.value2)});
            return src;
        };
        dept.footer.height = 2;
        dept.footer.subReports.append(s);
    }
    r.groups.append(dept);

    report::Group emp;
    emp.field = QStringLiteral("EMP_NO");
    emp.header.height = 5;
    allowanceComputed(emp.header, [](const report::Row& row) {
        const QString no = row.value(QStringLiteral("EMP_NO")).asString();
        // A null EMP_FOUND means that the number has no employee record, so the heading shows the
        // number alone and no empty brackets.
        if (row.value(QStringLiteral("EMP_FOUND")).isNull())
            return QStringLiteral("Employee#") + no;
        return QStringLiteral("Employee#") + no + QStringLiteral(" (") + row.value(QStringLiteral("EMP_NAME")).asString()
            + QLatin1Char(')');
    }, {0, 0.5, 150, 4}, report::Align::Left, kBold, QStringLiteral("employee"));
    allowanceTotalsLine(emp.footer, QStringLiteral("Employee SubTotal"), report::Element::kOwnGroup, QStringLiteral("empSubTotal"));
    r.groups.append(emp);

    r.detail.height = 4;
    allowancePairLine(r.detail, codes, QString());
    // The grand total adds up the employee lines. The department summaries come from sources of
    // their own and do not enter it a second time.
    allowanceTotalsLine(r.summary, QStringLiteral("GrandTotal"), -1, QStringLiteral("grandTotal"));
    return prepared;
}

} // namespace velto::reports
