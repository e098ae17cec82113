/*
 * Builds a payroll register for one user: pay rows per employee, allowance and deduction lists per
 * group, sub-group and company, and company totals. build() drives the steps in a fixed order:
 * clear the last result, read the rows, build the lists, count, then store the lists in P_HIST2A,
 * P_HIST2 and P_HIST7. The rows come either from summed pay records or from the cost breakdown
 * table, depending on the selection in s_. The steps hand over through members such as rows_,
 * groupLists_ and groupOrder_, so they can't be reordered freely. A cancel during counting makes
 * build() return false and leaves the stored lists untouched.
 */
#include "reports/payroll_summary_report.h"

#include "reports/tables.h"
#include "setup/cost_reports.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QSet>

namespace velto::reports {

namespace {

// Each amount is tested on its own, not the sum, so 100 and -100 together do not count as zero. An
// empty list gives true.
bool summaryAllZero(std::initializer_list<Money> values)
{
    for (Money m : values)
        if (!m.isZero())
            return false;
    return true;
}

} // namespace

// registerTables() has to run first, because createTable() takes the declaration of P_HIST7 from
// the catalogue. A table that already exists is left as it is, so calling this before each build
// is harmless.
void EnsureRegisterTables(db::Database& db)
{
    // Companies get the table at logon; a database opened without one (a
    // copied file, a test) gets it from the same declaration.
    registerTables();
    if (!db.tableExists(QStringLiteral("P_HIST7")))
        db.createTable(db::Catalogue::instance().get(QStringLiteral("P_HIST7")));
}

// Construction runs no query. Rows, lists and totals are there only after build(), while title()
// needs nothing but the selection.
PortraitRegister::PortraitRegister(db::Database& db, RegisterSelection selection, RegisterVariants variants,
                                   ui::Prompt& prompt, ui::Progress& progress)
    : db_(db), s_(std::move(selection)), v_(std::move(variants)), prompt_(prompt), progress_(progress)
{
}

// The order of the tests matters: a breakdown key wins over printBy, and printBy wins over
// excludeCategory. With printBy 3 and excludeCategory set, the rows are therefore still
// sub-grouped by section. The sort order in selectRows() follows the same cases, so a change here
// needs the same change there, or the rows of one sub-group no longer stand together.
QString PortraitRegister::subGroupCode(const SummaryRow& r) const
{
    // Breakdown rows carry their sub-key (the category, or the cost centre
    // of a breakdown by department and cost centre) as the category.
    if (s_.breakdownKey())
        return s_.excludeCategory ? QString() : r.cat;
    if (s_.printBy >= 3)
        return r.section;
    if (s_.excludeCategory)
        return QString();
    if (s_.byDepartment && s_.byDeptCostCentre)
        return r.cst;
    return r.cat;
}

// The breakdown title is tested first and has no detail or summary wording; the YTD title names
// both periods, and the remaining case names a single one.
QString PortraitRegister::title() const
{
    // printBy 0 and 3 are the detail forms, any other value gives the summary wording. printBy 4,
    // for example, sub-groups by section like 3 but is titled as a summary.
    const bool detail = s_.printBy == 0 || s_.printBy == 3;
    if (s_.breakdownKey()) {
        setup::CostReportParams p;
        p.firstPeriod = s_.periodFrom;
        p.lastPeriod = s_.periodTo;
        return setup::costBreakdownTitle(s_.reportKey, p, s_.loginPeriod);
    }
    if (s_.ytdKey())
        return (detail ? QStringLiteral("PAYROLL YTD DETAIL REPORT FROM PERIOD ") : QStringLiteral("PAYROLL YTD SUMMARY REPORT FROM PERIOD "))
            + s_.periodFrom + QStringLiteral(" To ") + s_.periodTo;
    // Without an end period the title falls back on the login period.
    return (detail ? QStringLiteral("PAYROLL DETAIL REPORT AS AT ") : QStringLiteral("PAYROLL SUMMARY REPORT AS AT "))
        + PeriodTitleSuffix(s_.periodTo.isEmpty() ? s_.loginPeriod : s_.periodTo);
}

// The pointer leads into groupLists_ itself, so it must not be kept across another build(), which
// clears the lists. Null means that the group code is unknown.
const TwoColumnList* PortraitRegister::groupList(const QString& code) const
{
    auto it = groupLists_.constFind(code);
    return it == groupLists_.constEnd() ? nullptr : &*it;
}

// Searches the list of pairs from the front and returns a pointer into it, valid until the next
// build(). Null is a normal answer: sub-groups without allowance lines get no placeholder, unlike
// groups and the company.
const TwoColumnList* PortraitRegister::subGroupList(const QString& group, const QString& subGroup) const
{
    for (const auto& [k, l] : subLists_)
        if (k.group == group && k.subGroup == subGroup)
            return &l;
    return nullptr;
}

// Can be called again on the same object, since every result member is reset before anything is
// read. Returns false only when the user cancelled.
bool PortraitRegister::build()
{
    cancelled_ = false;
    rows_.clear();
    company_ = CompanyTotals();
    groupCount_ = 0;
    groupLists_.clear();
    groupOrder_.clear();
    subLists_.clear();
    companyList_ = TwoColumnList();
    EnsureRegisterTables(db_);
    progress_.setText(QStringLiteral("Opening QueryYTDdepSummary Query...."));
    selectRows();
    // The lists must exist before countRows(), which adds an empty list for each group it does not
    // find. Run the other way round, each group with rows would start with such a placeholder.
    buildLists();
    countRows();
    // The totals are only partly summed after a cancel, so the method leaves before write()
    // replaces what the user's last run stored.
    if (cancelled_)
        return false;
    write();
    return true;
}

// Reads one row per employee and code combination, with the pay records of the chosen periods
// summed in SQL. The breakdown branch returns early and so skips addEmployeeItems(): its table
// already supplies the bonus and fund amounts, and a second pass would add the bonus again.
void PortraitRegister::selectRows()
{
    if (s_.breakdownKey()) {
        selectBreakdownRows();
        return;
    }
    const QString group = GroupColumn(s_);
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.BANK_ID, EMPLOYEE.BANK_AC_NO, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.TERMINATION_DATE, "
        "EMPLOYEE.HIRED_DATE, EMPLOYEE.PAY_GROUP, EMPLOYEE.LAST_PAYMENT_DATE, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, "
        "EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPSERV.CATEGORY AS CATEGORY_CODE, EMPSERV.SECTION AS SECTION_CODE, "
        "SUM(H.GROSS_WAGE) AS GROSS_WAGE, SUM(H.DAILY_RATE) AS DAILY_RATE, SUM(H.TOTAL_NPL) AS TOTAL_NPL, "
        "SUM(H.OTAMT) AS OTAMT, SUM(H.TOTAL_ALLOWANCE) AS TOTAL_ALLOWANCE, SUM(H.TOTAL_DEDUCTION) AS TOTAL_DEDUCTION, "
        "SUM(H.CPFEMPEE) AS CPFEMPEE, SUM(H.NETT_WAGE) AS NETT_WAGE, SUM(H.CPFEMPER) AS CPFEMPER, SUM(H.FWL) AS FWL, "
        "SUM(H.SHIFTAMT) AS SHIFTAMT, SUM(H.RESTAMT) AS RESTAMT, SUM(H.SDF) AS SDF, SUM(H.CPF_WAGE) AS CPF_WAGE, "
        "SUM(H.BASIC) AS BASIC, SUM(H.ANLV_BAL) AS ANLV_BAL FROM EMPLOYEE EMPLOYEE "
        "JOIN P_HTRX H ON H.EMPCODE = EMPLOYEE.EMP_NO JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "WHERE EMPSERV.USERID = "));
    // addParam() supplies the placeholder text, so the user id travels as a parameter and not as
    // part of the SQL. The inner join on EMPSERV limits the report to employees who have a row
    // there for this user.
    f.appendText(f.addParam(s_.userId));
    f.append(PayRecordConditions(s_, QStringLiteral("H"), group));
    // The group column leads the sort because countRows() detects a new group by comparing each
    // row with the one before. The sub-group column follows, matching subGroupCode(), and EMP_NO
    // comes last so that employees with equal names keep a fixed order.
    QString order = group;
    if (s_.printBy >= 3)
        order += QStringLiteral(", EMPSERV.SECTION");
    else if (!s_.excludeCategory)
        order += s_.byDepartment && s_.byDeptCostCentre ? QStringLiteral(", EMPSERV.COST_CENTRE") : QStringLiteral(", EMPSERV.CATEGORY");
    order += s_.sortByName ? QStringLiteral(", EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO") : QStringLiteral(", EMPLOYEE.EMP_NO");
    // Each selected column that is not summed has to appear in this GROUP BY; a column added to
    // the SELECT must be added here too.
    f.appendText(QStringLiteral(" GROUP BY EMPSERV.DEPARTMENT, EMPSERV.COST_CENTRE, EMPSERV.CATEGORY, EMPSERV.SECTION, "
                                "EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.HIRED_DATE, "
                                "EMPLOYEE.PAY_GROUP, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.BANK_ID, EMPLOYEE.BANK_AC_NO ORDER BY ")
                 + order);
    db::Query q(db_);
    f.applyTo(q);
    readRows(q, false);
    addEmployeeItems();
}

// Reads the rows from PHTRXCST, where an employee's pay is split over several codes, so one
// employee can give several rows. The aliases let readRows() and the grouping code treat them like
// ordinary rows: C.SECTION_CODE, for instance, arrives as the category.
void PortraitRegister::selectBreakdownRows()
{
    // The breakdown code stands in the group column of its own kind; the
    // other level keeps the employee's own code.
    const bool dept = s_.byDepartment;
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.BANK_ID, EMPLOYEE.BANK_AC_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.TERMINATION_DATE, "
        "EMPLOYEE.HIRED_DATE, EMPLOYEE.PAY_GROUP, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.SECTION_CODE, "
        "C.SECTION_CODE AS CATEGORY_CODE, "));
    // By department, a breakdown code such as "A1" is read as the row's department and the
    // employee's own cost centre fills the other field. Otherwise the two change places.
    f.appendText(dept ? QStringLiteral("C.COST_CENTRE AS DEPARTMENT_CODE, EMPLOYEE.COST_CENTRE_CODE, ")
                      : QStringLiteral("C.COST_CENTRE AS COST_CENTRE_CODE, EMPLOYEE.DEPARTMENT_CODE, "));
    QStringList sums;
    // Each sum keeps its column's own name as alias, because readRows() fetches the values by
    // these names.
    for (const char* c : {"CDAC", "MOSQ", "EUCF", "SINDA", "BONUS", "NSP", "NONCPFWAGE", "GROSS_WAGE", "DAILY_RATE",
                          "TOTAL_NPL", "OTAMT", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "CPFEMPEE", "NETT_WAGE", "ANLV_BAL",
                          "CPFEMPER", "FWL", "SHIFTAMT", "RESTAMT", "SDF", "CPF_WAGE", "BASIC", "PERCENT"})
        sums << QStringLiteral("SUM(C.%1) AS %1").arg(QLatin1String(c));
    f.appendText(sums.join(QStringLiteral(", "))
                 + QStringLiteral(" FROM EMPLOYEE EMPLOYEE JOIN PHTRXCST C ON C.EMPCODE = EMPLOYEE.EMP_NO "
                                  "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE C.USERID = "));
    f.appendText(f.addParam(s_.userId));
    // Which pair of limits applies is decided separately from byDepartment above. Both ends are
    // inclusive, and buildBreakdownLists() picks its limits in the same way, so that rows and
    // lists cover the same codes.
    const bool deptRange = s_.breakdownByDepartmentRange();
    f.appendText(QStringLiteral(" AND C.COST_CENTRE >= ") + f.addParam(deptRange ? s_.deptFrom : s_.costFrom));
    f.appendText(QStringLiteral(" AND C.COST_CENTRE <= ") + f.addParam(deptRange ? s_.deptTo : s_.costTo));
    if (!s_.employeeConditions.isEmpty()) {
        f.appendText(QStringLiteral(" "));
        f.append(s_.employeeConditions);
    }
    f.appendText(QStringLiteral(" AND EMPSERV.USERID = "));
    f.appendText(f.addParam(s_.userId));
    const QString other = dept ? QStringLiteral("EMPLOYEE.COST_CENTRE_CODE") : QStringLiteral("EMPLOYEE.DEPARTMENT_CODE");
    // excludeCategory changes only the sort, not the grouping: an employee with two section codes
    // under one cost centre still gives two rows.
    f.appendText(QStringLiteral(" GROUP BY C.COST_CENTRE, ") + other
                 + QStringLiteral(", C.SECTION_CODE, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.SECTION_CODE, "
                                  "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.HIRED_DATE, EMPLOYEE.PAY_GROUP, EMPLOYEE.BANK_ID, "
                                  "EMPLOYEE.BANK_AC_NO, EMPLOYEE.LAST_PAYMENT_DATE ORDER BY C.COST_CENTRE")
                 + (s_.excludeCategory ? QString() : QStringLiteral(", C.SECTION_CODE"))
                 + (s_.sortByName ? QStringLiteral(", EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO") : QStringLiteral(", EMPLOYEE.EMP_NO")));
    db::Query q(db_);
    f.applyTo(q);
    readRows(q, true);
}

// Shared by both row queries, so both must deliver the common column names read here. The fund,
// bonus and percent columns exist only in the breakdown query; for ordinary rows
// addEmployeeItems() fills in bonus and funds afterwards.
void PortraitRegister::readRows(db::Query& q, bool breakdown)
{
    for (q.open(); !q.eof(); q.next()) {
        SummaryRow r;
        r.empNo = q.text(QStringLiteral("EMP_NO"));
        r.empName = q.text(QStringLiteral("EMP_NAME"));
        r.bankId = q.text(QStringLiteral("BANK_ID"));
        r.bankAcNo = q.text(QStringLiteral("BANK_AC_NO"));
        r.payGroup = q.text(QStringLiteral("PAY_GROUP"));
        r.hired = q.date(QStringLiteral("HIRED_DATE"));
        r.terminated = q.date(QStringLiteral("TERMINATION_DATE"));
        r.lastPayment = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
        r.dept = q.text(QStringLiteral("DEPARTMENT_CODE"));
        r.cst = q.text(QStringLiteral("COST_CENTRE_CODE"));
        r.cat = q.text(QStringLiteral("CATEGORY_CODE"));
        r.section = q.text(QStringLiteral("SECTION_CODE"));
        if (breakdown) {
            // The breakdown has shared these over the employee's codes.
            r.cdac = q.money(QStringLiteral("CDAC"));
            r.sinda = q.money(QStringLiteral("SINDA"));
            r.mosq = q.money(QStringLiteral("MOSQ"));
            r.eucf = q.money(QStringLiteral("EUCF"));
            r.nsp = q.money(QStringLiteral("NSP"));
            r.nonCpfWage = q.money(QStringLiteral("NONCPFWAGE"));
            r.pay.bonus = q.money(QStringLiteral("BONUS"));
            r.percent = q.money(QStringLiteral("PERCENT"));
        }
        PayAmounts& p = r.pay;
        p.gross = q.money(QStringLiteral("GROSS_WAGE"));
        p.dailyRate = q.money(QStringLiteral("DAILY_RATE"));
        p.npl = q.money(QStringLiteral("TOTAL_NPL"));
        p.ot = q.money(QStringLiteral("OTAMT"));
        p.allowance = q.money(QStringLiteral("TOTAL_ALLOWANCE"));
        p.deduction = q.money(QStringLiteral("TOTAL_DEDUCTION"));
        p.cpfEe = q.money(QStringLiteral("CPFEMPEE"));
        p.nett = q.money(QStringLiteral("NETT_WAGE"));
        p.cpfEr = q.money(QStringLiteral("CPFEMPER"));
        p.fwl = q.money(QStringLiteral("FWL"));
        p.shift = q.money(QStringLiteral("SHIFTAMT"));
        p.rest = q.money(QStringLiteral("RESTAMT"));
        p.sdf = q.money(QStringLiteral("SDF"));
        p.cpfWage = q.money(QStringLiteral("CPF_WAGE"));
        p.basic = q.money(QStringLiteral("BASIC"));
        p.mso = q.money(QStringLiteral("ANLV_BAL"));
        // The zero filter: a row with no amount stays only as a paid day
        // rate with "Includes Zero payment?".
        if (summaryAllZero({p.allowance, p.deduction, p.fwl, p.gross, p.npl, p.basic, p.nett, p.sdf, p.cpfEe, p.cpfEr})
            && !(!p.dailyRate.isZero() && s_.includeZero))
            continue;
        rows_.append(r);
    }

}

// Loads the allowance totals of all employees with one query into a hash and then spreads them
// over the rows, instead of querying for each row. It changes rows_ in place and so has to follow
// readRows().
void PortraitRegister::addEmployeeItems()
{
    const QString group = GroupColumn(s_);
    // The employees' allowance totals: bonus and, in the two-line layout,
    // the fund and non-CPF columns.
    progress_.setText(QStringLiteral("Opening QueryTrxAlw Query...."));
    common::SqlFilter a = common::SqlFilter::constant(QStringLiteral(
        "SELECT D.EMPCODE, D.ALLW_DED_CODE, SUM(D.AMOUNT) AS AMOUNT FROM P_DTRXAW D "
        "JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = D.EMPCODE JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "WHERE EMPSERV.USERID = "));
    a.appendText(a.addParam(s_.userId));
    a.append(PayRecordConditions(s_, QStringLiteral("D"), group));
    a.appendText(QStringLiteral(" GROUP BY D.EMPCODE, D.ALLW_DED_CODE ORDER BY D.EMPCODE, D.ALLW_DED_CODE"));
    QHash<QString, QList<std::pair<QString, Money>>> items;
    {
        db::Query qa(db_);
        a.applyTo(qa);
        for (qa.open(); !qa.eof(); qa.next())
            items[qa.text(QStringLiteral("EMPCODE"))].append({qa.text(QStringLiteral("ALLW_DED_CODE")), qa.money(QStringLiteral("AMOUNT"))});
    }
    const AllowanceCodes codes(db_, s_.loginPeriod.left(4));
    // Stays empty unless the variant asks for the extra name text; the lookup below then gives
    // every row an empty suffix.
    QHash<QString, QString> misc;
    if (v_.employeeMiscInName) {
        db::Query m(db_, QStringLiteral("SELECT EMP_NO, CHAR1, CHAR2, CHAR3, CHAR4 FROM EMPMISC"));
        for (m.open(); !m.eof(); m.next())
            misc.insert(m.text(QStringLiteral("EMP_NO")), QLatin1Char(' ') + m.text(QStringLiteral("CHAR1")) + QLatin1Char(' ')
                                                             + m.text(QStringLiteral("CHAR2")) + QLatin1Char(' ')
                                                             + m.text(QStringLiteral("CHAR3")) + QLatin1Char(' ')
                                                             + m.text(QStringLiteral("CHAR4")));
    }
    for (SummaryRow& r : rows_) {
        r.nameSuffix = misc.value(r.empNo);
        for (const auto& [code, amount] : items.value(r.empNo)) {
            // A prefix test, so several codes can feed the bonus: BONUS with 500 and BONU2 with
            // 200 give 700.
            if (code.startsWith(QLatin1String("BONU")))
                r.pay.bonus += amount;
            if (!twoLines())
                continue;
            // Plain assignment is enough for the funds, because the query has already summed to
            // one amount per employee and code.
            if (code == QLatin1String("CDAC"))
                r.cdac = amount;
            else if (code == QLatin1String("EUCF"))
                r.eucf = amount;
            else if (code == QLatin1String("SINDA"))
                r.sinda = amount;
            else if (code == QLatin1String("MOSQ"))
                r.mosq = amount;
            else if (code == QLatin1String("NSP"))
                r.nsp = amount;
            // Runs for the fund codes above as well, as it is not part of their else chain. Only
            // positive amounts of known, non-absence codes with isFund "N" count: 300 and -50
            // under two such codes add 300. A code that is not in the table gives null and is
            // skipped.
            const AllowanceCode* c = codes.find(code);
            if (amount > Money() && c && !c->absence && c->isFund == QLatin1String("N"))
                r.nonCpfWage += amount;
        }
    }
}

// Fills the group and company lists of a breakdown report. The side follows the sign of the summed
// amount, unlike the ordinary lists: within one table, 100 and -30 under the same code become 70
// on the left.
void PortraitRegister::buildBreakdownLists()
{
    // Allowances (PAWCST) are read before deductions (PAWCST2); a code in
    // both tables stands twice, once with each table's total.
    const AllowanceCodes codes(db_, s_.loginPeriod.left(4));
    const bool deptRange = s_.breakdownByDepartmentRange();
    const QString from = deptRange ? s_.deptFrom : s_.costFrom, to = deptRange ? s_.deptTo : s_.costTo;
    auto side = [](const Money& m) { return m.isNegative() ? TwoColumnList::Side::Right : TwoColumnList::Side::Left; };
    for (const char* table : {"PAWCST", "PAWCST2"}) {
        // The table name can't be a bound parameter, so it is put into the text from the two fixed
        // names above; the user id and limits are bound.
        db::Query q(db_, QStringLiteral("SELECT COST_CENTRE, ALLW_DED_CODE, SUM(AMOUNT) AS AMOUNT FROM %1 WHERE USERID = :U "
                                        "AND COST_CENTRE >= :D1 AND COST_CENTRE <= :D2 GROUP BY COST_CENTRE, ALLW_DED_CODE "
                                        "ORDER BY COST_CENTRE, ALLW_DED_CODE").arg(QLatin1String(table)));
        q.bind(QStringLiteral("U"), s_.userId).bind(QStringLiteral("D1"), from).bind(QStringLiteral("D2"), to);
        for (q.open(); !q.eof(); q.next()) {
            const QString code = q.text(QStringLiteral("ALLW_DED_CODE"));
            const Money sum = q.money(QStringLiteral("AMOUNT"));
            if (sum.isZero() || codes.isAbsence(code))
                continue;
            const QString g = q.text(QStringLiteral("COST_CENTRE"));
            // The test must come before the [] access, which creates the entry. groupOrder_ keeps
            // the order of first appearance: if PAWCST holds groups A and C and PAWCST2 holds A
            // and B, the order is A, C, B.
            if (!groupLists_.contains(g))
                groupOrder_.append(g);
            groupLists_[g].place(side(sum), code, sum);
        }
    }
    // The company list is queried anew without the cost centre, which gives one total per code and
    // table instead of one per group.
    for (const char* table : {"PAWCST", "PAWCST2"}) {
        db::Query q(db_, QStringLiteral("SELECT ALLW_DED_CODE, SUM(AMOUNT) AS AMOUNT FROM %1 WHERE USERID = :U "
                                        "AND COST_CENTRE >= :D1 AND COST_CENTRE <= :D2 GROUP BY ALLW_DED_CODE "
                                        "ORDER BY ALLW_DED_CODE").arg(QLatin1String(table)));
        q.bind(QStringLiteral("U"), s_.userId).bind(QStringLiteral("D1"), from).bind(QStringLiteral("D2"), to);
        for (q.open(); !q.eof(); q.next()) {
            const QString code = q.text(QStringLiteral("ALLW_DED_CODE"));
            if (codes.isAbsence(code))
                continue;
            const Money sum = q.money(QStringLiteral("AMOUNT"));
            companyList_.place(side(sum), code, sum);
        }
    }
}

// Fills the three kinds of list with the same query at different levels. Positive and negative
// amounts are read in separate passes, so the left side of a list is placed before the right.
void PortraitRegister::buildLists()
{
    const QString year = s_.loginPeriod.left(4);
    const AllowanceCodes codes(db_, year);
    const QString group = GroupColumn(s_);
    const QString subColumn = s_.printBy >= 3 ? QStringLiteral("EMPSERV.SECTION") : QStringLiteral("EMPSERV.CATEGORY");
    auto query = [&](bool positive, int level) {
        // level 0: company, 1: group, 2: group and sub-group.
        common::SqlFilter f = common::SqlFilter::constant(QStringLiteral("SELECT "));
        if (level >= 1)
            f.appendText(group + QStringLiteral(" AS GROUP_CODE, "));
        if (level == 2)
            f.appendText(subColumn + QStringLiteral(" AS SUB_CODE, "));
        f.appendText(QStringLiteral("D.ALLW_DED_CODE, SUM(D.AMOUNT) AS AMOUNT FROM EMPLOYEE EMPLOYEE "
                                    "JOIN P_DTRXAW D ON D.EMPCODE = EMPLOYEE.EMP_NO "
                                    "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
        f.appendText(f.addParam(s_.userId));
        // The sign is tested on each record before summing, so the two sides are not netted.
        // Records of 100 and -30 under one code give 100 on the left and -30 on the right.
        f.appendText(positive ? QStringLiteral(" AND D.AMOUNT > 0") : QStringLiteral(" AND D.AMOUNT < 0"));
        f.append(PayRecordConditions(s_, QStringLiteral("D"), group));
        QString by = level >= 1 ? group + QStringLiteral(", D.ALLW_DED_CODE") : QStringLiteral("D.ALLW_DED_CODE");
        f.appendText(QStringLiteral(" GROUP BY ") + by + (level == 2 ? QStringLiteral(", ") + subColumn : QString())
                     + QStringLiteral(" ORDER BY ") + by);
        return f;
    };
    progress_.setText(QStringLiteral("Process CalcYTDDeptAllw_summary...."));
    // Breakdown reports take their group and company lists from the
    // breakdown tables; the sub-group lists stay on the employee's own codes.
    const bool breakdown = s_.breakdownKey();
    if (breakdown)
        buildBreakdownLists();
    // Groups come first, then the company, then the sub-groups. A breakdown report runs only the
    // last, as its other lists are already filled and would otherwise get the employee's own codes
    // on top.
    for (const int level : {1, 0, 2}) {
        if (breakdown && level != 2)
            continue;
        for (const bool positive : {true, false}) {
            db::Query q(db_);
            query(positive, level).applyTo(q);
            const TwoColumnList::Side side = positive ? TwoColumnList::Side::Left : TwoColumnList::Side::Right;
            for (q.open(); !q.eof(); q.next()) {
                const QString code = q.text(QStringLiteral("ALLW_DED_CODE"));
                const Money sum = q.money(QStringLiteral("AMOUNT"));
                if (sum.isZero())
                    continue;
                // Absence codes stay in the sub-group lists only.
                if (level != 2 && codes.isAbsence(code))
                    continue;
                if (level == 0) {
                    companyList_.place(side, code, sum);
                } else if (level == 1) {
                    const QString g = q.text(QStringLiteral("GROUP_CODE"));
                    if (!groupLists_.contains(g))
                        groupOrder_.append(g);
                    groupLists_[g].place(side, code, sum);
                } else {
                    const SubGroupKey key{q.text(QStringLiteral("GROUP_CODE")), q.text(QStringLiteral("SUB_CODE"))};
                    // The rows are sorted by group and allowance code, not by sub-group, so the
                    // lines of one sub-group do not arrive together. The list is therefore looked
                    // up by key for each line instead of comparing with the previous one.
                    auto it = std::find_if(subLists_.begin(), subLists_.end(), [&](const auto& p) { return p.first == key; });
                    if (it == subLists_.end()) {
                        subLists_.append({key, TwoColumnList()});
                        // Appending can move the elements and invalidate the old iterator, so it
                        // is set again to the new last entry.
                        it = subLists_.end() - 1;
                    }
                    it->second.place(side, code, sum);
                }
            }
        }
        if (level == 1)
            progress_.setText(QStringLiteral("Process CountPeriodAllw_summary...."));
    }
    // The company list always gets at least a placeholder, even if no allowance was found.
    if (companyList_.isEmpty())
        companyList_.appendEmpty();
}

// Walks the rows once for the head counts and company totals, and also completes groupLists_ for
// write(). The progress dialog can stop it midway, which leaves partial totals and sets
// cancelled_.
void PortraitRegister::countRows()
{
    QSet<QString> withBank;
    {
        db::Query q(db_, QStringLiteral("SELECT DISTINCT EMP_CODE FROM EMP_BNK"));
        for (q.open(); !q.eof(); q.next())
            withBank.insert(q.text(QStringLiteral("EMP_CODE")));
    }
    const PayGroupDates periods(db_, s_.loginPeriod);
    QString lastGroup;
    progress_.start(int(rows_.size()), QStringLiteral("Process Report in progress !"));
    for (const SummaryRow& r : std::as_const(rows_)) {
        if (!progress_.step()) {
            cancelled_ = true;
            break;
        }
        const QString g = groupCode(r);
        // Counts changes of group, not distinct codes, which works because the rows are sorted by
        // group: A, A, B gives 2.
        if (g != lastGroup)
            ++groupCount_;
        lastGroup = g;
        // The warning only informs; the employee stays in the report and in the totals.
        if (!r.empNo.isEmpty() && !withBank.contains(r.empNo))
            prompt_.warning(QStringLiteral("Emloyee# ") + r.empNo
                            + QStringLiteral(" in Other Bank not found !,please save the update employee record again ! "));
        // A group with pay rows but no allowance lines has no list yet. It gets a placeholder here
        // and goes to the end of groupOrder_, so write() covers it too.
        if (!groupLists_.contains(g)) {
            groupOrder_.append(g);
            groupLists_[g].appendEmpty();
        }
        // Each row raises at most one of these counters. Both kinds of termination share one, and
        // active employees raise none.
        switch (EmployeePeriodStatus(periods.of(r.payGroup), r.hired, r.terminated, r.lastPayment)) {
        case PeriodStatus::HiredTerminated: ++company_.hiredTerminated; break;
        case PeriodStatus::LastPayment: ++company_.lastPayment; break;
        case PeriodStatus::Terminated:
        case PeriodStatus::TerminatedByLastPayment: ++company_.terminated; break;
        case PeriodStatus::Hired: ++company_.hired; break;
        case PeriodStatus::Active: break;
        }
        // The daily rate and nvc are cleared in a copy, which keeps them out of the company totals
        // while the row itself retains its values.
        PayAmounts added = r.pay;
        added.dailyRate = Money();
        added.nvc = Money();
        company_.pay += added;
        // Gathers the negative nett amounts separately: netts of 1000, -200 and -50 give -250
        // here.
        if (r.pay.nett.isNegative())
            company_.negativeNett += r.pay.nett;
        const PayAmounts& p = r.pay;
        // These are the same ten amounts that the zero filter in readRows() tests, so a change to
        // one list belongs in the other as well.
        if (!summaryAllZero({p.gross, p.fwl, p.nett, p.basic, p.sdf, p.cpfEr, p.cpfEe, p.npl, p.allowance, p.deduction})
            || s_.includeZero)
            ++company_.headCount;
    }
    progress_.end();
}

// Replaces this user's stored lists in one transaction; rows of other users are not touched. An
// error on the way leaves the method before commit() is reached.
void PortraitRegister::write()
{
    // A side of a line without an amount is stored as an empty value, which keeps it distinct from
    // a real zero.
    auto val = [](const std::optional<Money>& m) { return m ? db::Value(*m) : db::Value(); };
    db::Transaction tx(db_);
    for (const char* t : {"P_HIST2A", "P_HIST2", "P_HIST7"})
        db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE USERID = :U").arg(QLatin1String(t)), {{"U", s_.userId}});
    // Checks that the delete really emptied the user's rows before new ones go in, and throws
    // otherwise, so old and new lines can't mix.
    if (db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM P_HIST2A WHERE USERID = :U"), {{"U", s_.userId}}).asInt() > 0)
        throw Error(QStringLiteral("ERRCODE 1. data is not empty!"));
    {
        // Rows of this register carry the user id in EMP_NO as well.
        db::Query ins(db_, QStringLiteral("INSERT INTO P_HIST2A (USERID, DEPT_CODE, EMP_NO, COL_DESC1, COL_VAL1, COL_DESC2, "
                                          "COL_VAL2) VALUES (:U, :D, :U, :C1, :V1, :C2, :V2)"));
        for (const QString& g : std::as_const(groupOrder_)) {
            // The list is held in a local because value() returns a temporary, which would be gone
            // before the loop over its lines ran. Going by groupOrder_ stores the groups in a
            // defined order.
            const TwoColumnList list = groupLists_.value(g);
            for (const ListLine& l : list.lines()) {
                ins.bind(QStringLiteral("U"), s_.userId).bind(QStringLiteral("D"), g);
                ins.bind(QStringLiteral("C1"), l.code1).bind(QStringLiteral("V1"), val(l.value1));
                ins.bind(QStringLiteral("C2"), l.code2).bind(QStringLiteral("V2"), val(l.value2));
                ins.exec();
            }
        }
        // Company lines belong to no department or employee, so both codes are stored as empty
        // text.
        db::Query c(db_, QStringLiteral("INSERT INTO P_HIST2 (USERID, DEPT_CODE, EMP_NO, COL_DESC1, COL_VAL1, COL_DESC2, "
                                        "COL_VAL2) VALUES (:U, '', '', :C1, :V1, :C2, :V2)"));
        for (const ListLine& l : companyList_.lines()) {
            c.bind(QStringLiteral("U"), s_.userId);
            c.bind(QStringLiteral("C1"), l.code1).bind(QStringLiteral("V1"), val(l.value1));
            c.bind(QStringLiteral("C2"), l.code2).bind(QStringLiteral("V2"), val(l.value2));
            c.exec();
        }
        db::Query s(db_, QStringLiteral("INSERT INTO P_HIST7 (USERID, FIELD1, FIELD2, TYPE, FLDID1, COL_DESC1, COL_VAL1, "
                                        "COL_DESC2, COL_VAL2) VALUES (:U, :F1, :F2, '', '', :C1, :V1, :C2, :V2)"));
        // FIELD1 and FIELD2 hold the group and sub-group code, the same pair that subGroupList()
        // searches by.
        for (const auto& [key, list] : subLists_)
            for (const ListLine& l : list.lines()) {
                s.bind(QStringLiteral("U"), s_.userId).bind(QStringLiteral("F1"), key.group).bind(QStringLiteral("F2"), key.subGroup);
                s.bind(QStringLiteral("C1"), l.code1).bind(QStringLiteral("V1"), val(l.value1));
                s.bind(QStringLiteral("C2"), l.code2).bind(QStringLiteral("V2"), val(l.value2));
                s.exec();
            }
    }
    // Comes after the inner block, so the insert queries are already destroyed when the
    // transaction is committed.
    tx.commit();
}

} // namespace velto::reports
