/*
 * Produces three leave listings: leave applications taken (with a variant that checks unpaid leave
 * against the pay records), leave adjustments and leave deductions. For each, a Read function
 * builds an SQL statement with bound values from the criteria and returns plain lines, and a
 * Prepare function turns those lines into report rows and lays out the bands and groups. Rows are
 * matched to field names by position, and the ORDER BY of a statement has to follow the group
 * order of its layout, or groups would break apart. The ordinary taken listing also looks up
 * entitlement figures, cached by employee and leave code.
 */
#include "reports/leave/leave_taken_report.h"

#include "common/records/pay_group_period.h"
#include "common/session/stored_settings.h"
#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "common/values/format.h"
#include "leave/leave_setup.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

#include <QHash>
#include <array>
#include <memory>

namespace velto::reports {

namespace {

QString t(const char* s) { return QString::fromLatin1(s); }
// Separates the parts of composed hash keys, so that "AB" with "C" and "A" with "BC" stay two
// keys. Whoever looks a key up must join the same trimmed parts in the same order as the code that
// stored it.
const QChar kSep(0x1f);

// NULL counts as zero, so sums and differences need no test of their own.
Money dayValue(const db::Record& r, const char* column)
{
    const db::Value v = r.value(t(column));
    return v.isNull() ? Money() : v.asMoney();
}

// The EMPLOYEE column printed for a group value; EMPSERV's own for the
// department, cost centre and company, as the user's record holds them.
QString groupSortColumn(const QString& value)
{
    if (value == QLatin1String("DEPARTMENT")) return t("EMPSERV.DEPARTMENT");
    if (value == QLatin1String("COST_CENTRE")) return t("EMPSERV.COST_CENTRE");
    if (value == QLatin1String("COMPANY")) return t("EMPSERV.COMPANY");
    if (value == QLatin1String("SECTION_CODE")) return t("EMPLOYEE.SECTION_CODE");
    if (value == QLatin1String("DIVISION_CODE")) return t("EMPLOYEE.DIVISION_CODE");
    // ReadLeaveTaken leaves an empty column out of its ORDER BY.
    return QString();   // "NA" and anything else: no group
}

// Any value other than EMP_NO means name order. Names can repeat, so the statements using this add
// the employee number as a further key.
QString nameOrderColumn(const QString& value)
{
    return value == QLatin1String("EMP_NO") ? t("EMPLOYEE.EMP_NO") : t("EMPLOYEE.EMP_NAME");
}

// Thirteen columns at positions 0 to 12. The taken statement is read by position, so a column
// added, dropped or moved here shifts the numbers in TakenColumn as well.
const char* kEmployeeColumns =
    "EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, "
    "EMPSERV.COMPANY AS COMPANY_CODE, EMPLOYEE.SECTION_CODE, EMPLOYEE.DIVISION_CODE, EMPLOYEE.HIRED_DATE, "
    "EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.CHANGE_DATE, EMPLOYEE.LEAVE_SCHEME, EMPLOYEE.OLD_LVSCHEME, EMPLOYEE.PAY_GROUP";

// Positions in the taken statement: kEmployeeColumns, then the application's.
enum TakenColumn {
    // Position 19 is EMPLEAVE.CONFIRM, which the statement selects and the reading loop does not
    // use. It still counts, which is why kLeaveCode follows kReference with a gap.
    kEmpNo = 0, kEmpName = 1, kHired = 7, kLastPaid = 8, kChanged = 9, kPayGroup = 12,
    kDay = 13, kHour = 14, kApproved = 15, kRemarks = 16, kAmPm = 17, kReference = 18, kLeaveCode = 20, kStart = 21,
    kEnd = 22, kId = 23
};

// The same NULL rule as dayValue, for a statement read by position.
Money byPosition(const db::Query& q, int i)
{
    const db::Value v = q.value(i);
    return v.isNull() ? Money() : v.asMoney();
}

// The user's employees joined to a table, with the session's filters.
common::SqlFilter userStatement(const QString& select, const LeaveReportContext& ctx)
{
    // The select text must already end inside a WHERE clause, because the user condition is joined
    // to it with AND. The condition keeps just the EMPSERV rows of the user running the report.
    common::SqlFilter f = common::SqlFilter::constant(select);
    f.appendText(t(" AND EMPSERV.USERID = ") + f.addParam(ctx.userId) + t(" "));
    return f;
}

void appendSessionFilters(common::SqlFilter& f, const LeaveReportContext& ctx)
{
    // The login filter goes in before the query filter and an empty one is skipped. Just a blank
    // is written in front here, no AND.
    for (const common::SqlFilter* c : {&ctx.loginEmployeeFilter, &ctx.queryFilter})
        if (!c->isEmpty()) {
            f.appendText(t(" "));
            f.append(*c);
        }
}

void appendTicked(common::SqlFilter& f, const QStringList& codes, const char* category)
{
    // No ticks means no condition at all, not a condition that nothing meets.
    if (!codes.isEmpty()) {
        f.appendText(t(" "));
        f.append(common::AppendSelectedCodesFilter(codes, t(category), t("AND")));
    }
}

void appendRange(common::SqlFilter& f, const QString& column, const CriteriaRange& r)
{
    // Both ends belong to the range. The comparison is the database's own, so with text codes a
    // range ending at C keeps C and leaves out C1, which sorts after it.
    f.appendText(t(" AND (") + column + t(" >= ") + f.addParam(r.from) + t(" AND ") + column + t(" <= ") + f.addParam(r.to)
                 + t(") "));
}

// The department and employee ranges where no row of their tab is ticked.
void appendRanges(common::SqlFilter& f, const ReportCriteria& c)
{
    // Ticks replace the range instead of narrowing it, and the two tabs are judged apart: with
    // employees ticked and no department ticked, the department range still applies.
    if (c.selectedDepartments.isEmpty())
        appendRange(f, t("EMPSERV.DEPARTMENT"), c.departments);
    if (c.selectedEmployees.isEmpty())
        appendRange(f, t("EMPLOYEE.EMP_NO"), c.employees);
}

// For caption and hire-date texts, which keep this one format whatever date format the options
// give the detail dates. An invalid date gives an empty text.
QString dmy(QDate d) { return d.isValid() ? common::formatDate(t("dd/mm/yyyy"), d) : QString(); }

QHash<QString, QString> codeDescriptions(db::Database& db)
{
    QHash<QString, QString> out;
    db::Query q(db, t("SELECT CATEGORY, CODE, [DESC] FROM CODE WHERE CATEGORY IN ('LEA', 'DEP', 'SEC', 'CST', 'COM')"));
    // A later row with the same category and code replaces the earlier one. The DIV category is
    // not read, so a division is printed as its bare code.
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(t("CATEGORY")).trimmed() + kSep + q.text(t("CODE")).trimmed(), q.text(t("DESC")).trimmed());
    return out;
}

report::Element& label(report::Band& b, const QString& text, QRectF r, report::Align a = report::Align::Left,
                       bool bold = false)
{
    report::Element& e = b.text(text, r, a);
    e.font = {t("Arial"), 7.5, bold};
    return e;
}

// The element is named after its column. A caller placing the column somewhere else as well
// overwrites the name on the returned element, as the employee header does with EMP_NO.
report::Element& field(report::Band& b, const char* name, QRectF r, report::Align a = report::Align::Left,
                       const char* format = "")
{
    report::Element& e = b.field(t(name), r, a, t(format));
    e.font = {t("Arial"), 7.5};
    e.name = t(name);
    return e;
}

// A column of a listing: its caption on the page header and its field on
// the detail line, amounts right-aligned with two decimals.
struct ListingColumn {
    const char* caption;
    const char* name;
    double x, w;
    bool amount;
};

// headerY is the page header's height less 5, so pageHeader must have run before it is worked out.
// The amount flag sets the alignment of heading and field together and gives the field its two
// decimals.
void addListingColumn(report::Report& r, double headerY, const ListingColumn& col)
{
    const report::Align align = col.amount ? report::Align::Right : report::Align::Left;
    label(r.pageHeader, t(col.caption), {col.x, headerY, col.w, 4}, align, true);
    field(r.detail, col.name, {col.x, 0, col.w, 4}, align, col.amount ? "0.00" : "");
}

// The scope says what is summed: kOwnGroup restarts with the group that owns the band, and the
// summaries pass -1 for the grand total. The name is a separate argument because one column is
// summed at several levels.
report::Element& sum(report::Band& b, const char* fieldName, QRectF r, int scope, const QString& name)
{
    report::Element& e = b.add(report::ElementKind::Sum, r);
    e.field = t(fieldName);
    e.scope = scope;
    e.format = t("0.00");
    e.align = report::Align::Right;
    e.font = {t("Arial"), 7.5, true};
    e.name = name;
    return e;
}

void pageHeader(report::Report& r, const LeaveReportContext& ctx, const QString& title, const QStringList& captions)
{
    report::Band& h = r.pageHeader;
    label(h, ctx.companyName, {0, 0, 130, 6}, report::Align::Left, true).name = t("company");
    label(h, title, {0, 6, 130, 5}, report::Align::Left, true).name = t("title");
    // Captions start at 11 and take 4 each, and the height leaves 6 below the last one for column
    // headings. Three captions end at 23 and give a height of 29, so headings placed at height
    // less 5 stand at 24; six captions move them to 36.
    double y = 11;
    int n = 0;
    for (const QString& c : captions) {
        label(h, c, {0, y, 150, 4}).name = t("caption%1").arg(++n);
        y += 4;
    }
    report::Element& pg = h.add(report::ElementKind::PageOfPages, {145, 0, 45, 4});
    pg.text = t("Page %1 of %2");
    h.add(report::ElementKind::PrintDate, {145, 4, 22, 4});
    report::Element& tm = h.add(report::ElementKind::PrintTime, {168, 4, 22, 4});
    tm.format = t("hh:nn:ss");
    h.height = y + 6;
}

std::function<QString(const db::Value&, const QString&)> dayFormatter(const QString& dateFormat)
{
    // The date format is captured by value because the report keeps this function after the caller
    // has returned.
    return [dateFormat](const db::Value& v, const QString& fmt) -> QString {
        switch (v.kind()) {
        // NULL prints as nothing, not as 0.00. That lets a row without an entitlement leave those
        // figures blank.
        case db::Value::Kind::Null: return QString();
        case db::Value::Kind::Date: return common::formatDate(dateFormat, v.asDate());
        // Whole numbers take the amount path too, so 3 is printed as 3.00 when the field gives no
        // format.
        case db::Value::Kind::Money:
        case db::Value::Kind::Int:
        case db::Value::Kind::Double: return common::formatMoney(fmt.isEmpty() ? t("0.00") : fmt, v.asMoney());
        default: return v.asString();
        }
    };
}

QString approvalText(const QString& a)
{
    // Expects a trimmed code. C and Z share one text, as they share one status choice in the taken
    // statement, and an empty code is the pending status there. A letter outside the list is
    // printed as it stands.
    if (a == QLatin1String("Y")) return t("Yes");
    if (a == QLatin1String("N")) return t("No");
    if (a == QLatin1String("C") || a == QLatin1String("Z")) return t("Cancel");
    if (a == QLatin1String("R") || a == QLatin1String("D")) return t("Deleted");
    if (a == QLatin1String("W")) return t("Withdrawn");
    if (a.isEmpty()) return t("Pending");
    return a;
}

} // namespace

// Fills in just the cancel option and the date format; the other options keep the defaults of
// LeaveTakenOptions.
LeaveTakenOptions ReadLeaveTakenOptions(db::Database& db, const QString& loginYear)
{
    LeaveTakenOptions o;
    o.processCancel = common::GetCustomSetting(db, t("LEAVE"), t("PROCESS_CANCEL")) == QLatin1String("YES");
    const QString fmt =
        db::Query::scalar(db, t("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE [YEAR] = :Y"), {{t("Y"), loginYear}}).asString().trimmed();
    // A missing row or a blank format leaves the default date format in place.
    if (!fmt.isEmpty())
        o.dateFormat = fmt;
    return o;
}

// ReadLeaveTaken calls this before it builds or runs any SQL. A range of a single day passes,
// because only an end before the start is refused.
void CheckLeaveTakenCriteria(const ReportCriteria& c)
{
    if (c.dateTo < c.dateFrom)
        throw InputError(t("Invalid Date Range"));
    // NA means no group, so it may stand in both places. A department chosen twice is refused.
    if (c.group1Text == c.group2Text && c.group1Text != QLatin1String("NA"))
        throw InputError(t("1st and 2nd Group Order must be unique!"));
    if (c.group1Value.isEmpty())
        throw InputError(t("Invalid 1st Group Order Selection !"));
    if (c.group2Value.isEmpty())
        throw InputError(t("Invalid 2st Group Order Selection !"));
}

namespace {

// The entitlement lines of the taken report, each employee and leave code
// looked up once.
class EntitlementLines {
public:
    // The object keeps references to the database, the context and the prompt, so it must not
    // outlive them. The constructor does the bulk reading, so building it is the costly step and
    // later look-ups mostly read from the hashes.
    EntitlementLines(db::Database& db, const LeaveReportContext& ctx, ui::Prompt& prompt)
        : db_(db), ctx_(ctx), prompt_(prompt), leaveSet_(db, t("LEAVESET")),
          month_(db, t("SELECT TXTOTAL, TXBF, TXENTITLE, TXTAKE, TXBALANCE FROM EMP_LVTX WHERE FIN_PERIOD = :F AND EMPCODE = :E "
                       "AND LEAVE_CODE = :C AND [YEAR] = :Y AND [MONTH] = :M")),
          year_(db, t("SELECT [FULL], AVAIL, [CURRENT], BF FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = :F AND LEAVE_CODE = :C"))
    {
        leaveSet_.setIndex(t("PERIOD"));
        leaveSet_.open();
        // The default start for leave that follows neither the employee's service date nor the
        // calendar year.
        loginYearStart_ = FindLoginLeaveYear(db, ctx, prompt).start;
        // The ledger rows of the user's employees around the login year,
        // read once; a leave year further off is looked up row by row.
        const int y = ctx.loginYear().toInt();
        // A login year of 2024 gives 2023, 2024 and 2025. The list serves twice: its ends bound
        // the two reads below, and lookUp tests it to decide between the hashes and a query.
        for (int k = -1; k <= 1; ++k)
            preloaded_ << QString::number(y + k);
        db::Query m(db, t("SELECT EMP_LVTX.FIN_PERIOD, EMP_LVTX.EMPCODE, EMP_LVTX.LEAVE_CODE, EMP_LVTX.[YEAR], EMP_LVTX.[MONTH], "
                          "EMP_LVTX.TXTOTAL, EMP_LVTX.TXBF, EMP_LVTX.TXENTITLE, EMP_LVTX.TXTAKE, EMP_LVTX.TXBALANCE "
                          "FROM EMP_LVTX, EMPSERV WHERE EMPSERV.EMP_NO = EMP_LVTX.EMPCODE AND EMPSERV.USERID = :U "
                          "AND EMP_LVTX.FIN_PERIOD >= :F AND EMP_LVTX.FIN_PERIOD <= :T"));
        m.bind(t("U"), ctx.userId).bind(t("F"), preloaded_.first()).bind(t("T"), preloaded_.last());
        for (m.open(); !m.eof(); m.next()) {
            // Five parts in this order: leave year, employee, leave code, year and month. lookUp
            // has to build the same key.
            const QString key = m.text(t("FIN_PERIOD")).trimmed() + kSep + m.text(t("EMPCODE")).trimmed() + kSep
                + m.text(t("LEAVE_CODE")).trimmed() + kSep + m.text(t("YEAR")).trimmed() + kSep + m.text(t("MONTH")).trimmed();
            // The first row of a key is kept and later ones are passed over. The array order is
            // total, entitled, taken, balance, and lookUp reads it by index. TXBF is not stored,
            // since the brought-forward figure comes from EMPENT.
            if (!months_.contains(key))
                months_.insert(key, {dayValue(m, "TXTOTAL"), dayValue(m, "TXENTITLE"), dayValue(m, "TXTAKE"), dayValue(m, "TXBALANCE")});
        }
        db::Query e(db, t("SELECT EMPENT.EMPCODE, EMPENT.FIN_PERIOD, EMPENT.LEAVE_CODE, EMPENT.[FULL], EMPENT.AVAIL, EMPENT.[CURRENT], "
                          "EMPENT.BF FROM EMPENT, EMPSERV WHERE EMPSERV.EMP_NO = EMPENT.EMPCODE AND EMPSERV.USERID = :U "
                          "AND EMPENT.FIN_PERIOD >= :F AND EMPENT.FIN_PERIOD <= :T"));
        e.bind(t("U"), ctx.userId).bind(t("F"), preloaded_.first()).bind(t("T"), preloaded_.last());
        for (e.open(); !e.eof(); e.next()) {
            const QString key = e.text(t("FIN_PERIOD")).trimmed() + kSep + e.text(t("EMPCODE")).trimmed() + kSep
                + e.text(t("LEAVE_CODE")).trimmed();
            // Again the first row of a key wins. The order is FULL, AVAIL, CURRENT, BF, which
            // lookUp hands out as full, adjust, forfeit and brought forward.
            if (!years_.contains(key))
                years_.insert(key, {dayValue(e, "FULL"), dayValue(e, "AVAIL"), dayValue(e, "CURRENT"), dayValue(e, "BF")});
        }
    }

    // The employee record must be positioned on empNo's row, because a first look-up reads the
    // scheme and the service dates from it. An answer of "no entitlement" is cached as well, so a
    // missing one is not searched for again with the employee's next application.
    std::optional<LeaveTakenLine::Entitlement> of(const db::Record& employee, const QString& empNo, const QString& code)
    {
        const QString key = empNo + kSep + code;
        const auto it = cache_.constFind(key);
        if (it != cache_.constEnd())
            return *it;
        return *cache_.insert(key, lookUp(employee, empNo, code));
    }

private:
    std::optional<LeaveTakenLine::Entitlement> lookUp(const db::Record& employee, const QString& empNo, const QString& code)
    {
        // Works out which leave year applies and which month of it the login period is, then needs
        // two rows: the ledger month and the year's EMPENT row. When either is missing, the result
        // is empty and the entitlement line is not printed.
        const QString period = ctx_.loginPeriod;
        const QString scheme = employee.text(t("LEAVE_SCHEME")).trimmed();
        auto setup = schemes_.constFind(scheme);
        // Cached by scheme, so the set-up search, which is handed the prompt, runs once for a
        // scheme however many employees share it.
        if (setup == schemes_.constEnd()) {
            const QString key = common::FindLeaveSetup(db_, leaveSet_, period, scheme, ctx_.anniversaryMode, prompt_);
            // The method is read from the row the search has left current in leaveSet_, so this
            // must directly follow the search. No key, or a table at its end, gives an empty
            // method.
            const QString m = key.isEmpty() || leaveSet_.eof() ? QString() : leaveSet_.text(t("PRORATE_METHOD")).trimmed();
            setup = schemes_.insert(scheme, {key, m});
        }
        QString leaveYear = setup->first;
        const QString method = setup->second;
        QDate start = loginYearStart_;
        auto budget = budgets_.constFind(code);
        // An empty flag is stored too and saves the next query just the same.
        if (budget == budgets_.constEnd())
            budget = budgets_.insert(code, common::LeaveVarBudgetFlag(db_, code));
        int startYear = start.year(), startMonth = start.month();
        // Here the leave year runs from the employee's service start instead of the login year's
        // start. A service start in June makes startMonth 6, and startYear becomes the number of
        // the leave year found for the login period. Without a valid service start there is no
        // year to look in.
        if (IsAnniversaryProrate(method) || *budget == QLatin1String("A")) {
            start = common::LeaveServiceStart(employee);
            if (!start.isValid())
                return std::nullopt;
            leaveYear = common::LeaveYearForDate(period, false, start, QDate());
            startYear = leaveYear.toInt();
            startMonth = start.month();
        }
        QString entYear = leaveYear;
        // This comes after the service-date step and overrides it: flag C takes the login year
        // from month 1 even under an anniversary method. Such an employee has still needed a valid
        // service start to get this far.
        if (*budget == QLatin1String("C")) {
            entYear = ctx_.loginYear();
            startYear = entYear.toInt();
            startMonth = 1;
        }
        // Also catches a leave year that is not a number, since toInt gives 0 for it.
        if (entYear.isEmpty() || startYear <= 0)
            return std::nullopt;
        // The place of the login period in the leave year that begins at startYear and startMonth.
        // It is matched as text with the ledger's MONTH, so the stored and computed forms have to
        // agree.
        const QString monthNo = common::FinancialMonthNo(period, startYear, startMonth);
        // For a preloaded year a missing key is the final answer and no query follows.
        if (preloaded_.contains(entYear)) {
            // entYear stands twice because the ledger is keyed by FIN_PERIOD and YEAR, and both
            // hold the leave year here.
            const auto mo = months_.constFind(entYear + kSep + empNo + kSep + code + kSep + entYear + kSep + monthNo);
            const auto yr = years_.constFind(entYear + kSep + empNo + kSep + code);
            if (mo == months_.constEnd() || yr == years_.constEnd())
                return std::nullopt;
            LeaveTakenLine::Entitlement e;
            // The indexes follow the order in which the constructor stored the figures. The query
            // path below fills the same members by column name, so a change to the mapping belongs
            // in both.
            e.total = (*mo)[0];
            e.ytdEntitled = (*mo)[1];
            e.ytdTaken = (*mo)[2];
            e.balance = (*mo)[3];
            e.full = (*yr)[0];
            e.adjust = (*yr)[1];
            e.forfeit = (*yr)[2];
            e.broughtForward = (*yr)[3];
            return e;
        }
        month_.bind(t("F"), entYear).bind(t("E"), empNo).bind(t("C"), code).bind(t("Y"), entYear).bind(t("M"), monthNo);
        month_.open();
        if (month_.eof()) {
            // Both queries are members that are bound and opened again for other employees, so
            // they are closed on the empty path as well.
            month_.close();
            return std::nullopt;
        }
        LeaveTakenLine::Entitlement e;
        e.total = dayValue(month_, "TXTOTAL");
        e.ytdEntitled = dayValue(month_, "TXENTITLE");
        e.ytdTaken = dayValue(month_, "TXTAKE");
        e.balance = dayValue(month_, "TXBALANCE");
        month_.close();
        year_.bind(t("E"), empNo).bind(t("F"), entYear).bind(t("C"), code);
        year_.open();
        // Kept in a variable because the query is closed before the answer is acted on.
        const bool found = !year_.eof();
        if (found) {
            e.full = dayValue(year_, "FULL");
            e.adjust = dayValue(year_, "AVAIL");
            e.forfeit = dayValue(year_, "CURRENT");
            e.broughtForward = dayValue(year_, "BF");
        }
        year_.close();
        // Without the year's row the line stays hidden.
        if (!found)
            return std::nullopt;
        return e;
    }

    db::Database& db_;
    const LeaveReportContext& ctx_;
    ui::Prompt& prompt_;
    db::Table leaveSet_;
    db::Query month_, year_;
    // Set once in the constructor and copied at the start of a look-up, which may then replace its
    // copy.
    QDate loginYearStart_;
    // The LeaveVarBudgetFlag answer by leave code; lookUp tests it for A and C.
    QHash<QString, QString> budgets_;
    QHash<QString, std::pair<QString, QString>> schemes_;   // leave year key and prorate method by scheme
    QStringList preloaded_;                                  // the leave years read at the start
    QHash<QString, std::array<Money, 4>> months_;            // TXTOTAL, TXENTITLE, TXTAKE, TXBALANCE
    QHash<QString, std::array<Money, 4>> years_;             // FULL, AVAIL, CURRENT, BF
    // By employee and leave code. An empty optional here is a finished answer, not a gap.
    QHash<QString, std::optional<LeaveTakenLine::Entitlement>> cache_;
};

} // namespace

QList<LeaveTakenLine> ReadLeaveTaken(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c,
                                     const LeaveTakenOptions& o, ui::Prompt& prompt)
{
    // The rest works in three steps: the applications are selected with SQL, the daily rows of the
    // date range are read into a hash, and the loop joins the two and drops what SQL did not test,
    // namely inactive employees and applications outside the dates.
    CheckLeaveTakenCriteria(c);
    // The checking variant has its own leave codes and sort order, builds no entitlements, and
    // gives day1 and hour1 another meaning, explained where they are filled.
    const bool checking = c.formatIndex == 1;
    const QDate d1 = c.dateFrom, d2 = c.dateTo;
    // The application's columns must stay in this order, right behind kEmployeeColumns, because
    // the loop reads them through TakenColumn.
    common::SqlFilter f = userStatement(
        t("SELECT ") + t(kEmployeeColumns)
            + t(", EMPLEAVE.DAY, EMPLEAVE.HOUR, EMPLEAVE.APRROVED, EMPLEAVE.REMARKS, EMPLEAVE.AMPM, EMPLEAVE.REFERENCE, "
                "EMPLEAVE.CONFIRM, EMPLEAVE.LEAVE_CODE, EMPLEAVE.START_DATE, EMPLEAVE.END_DATE, EMPLEAVE.ID "
                "FROM EMPLOYEE, EMPSERV, EMPLEAVE WHERE (EMPLOYEE.EMP_NO = EMPSERV.EMP_NO) "
                "AND (EMPLOYEE.EMP_NO = EMPLEAVE.EMPCODE)"),
        ctx);
    // EMPLEAVE spells its column APRROVED, while LEAV_TRX has APPROVED; the names are those of the
    // tables. A pending application can hold NULL or an empty text, so both are asked for.
    switch (c.statusIndex) {
    case 0: f.appendText(t(" AND EMPLEAVE.APRROVED = 'Y' ")); break;
    case 1: f.appendText(t(" AND EMPLEAVE.APRROVED = 'N' ")); break;
    case 2: f.appendText(t(" AND (EMPLEAVE.APRROVED = 'C' OR EMPLEAVE.APRROVED = 'Z') ")); break;
    case 3: f.appendText(t(" AND (EMPLEAVE.APRROVED IS NULL OR EMPLEAVE.APRROVED = '') ")); break;
    default: break;   // all leave records
    }
    appendSessionFilters(f, ctx);
    appendTicked(f, c.selectedEmployees, "EMP_NO");
    if (!c.selectedCodes.isEmpty()) {
        f.appendText(t(" AND EMPLEAVE.LEAVE_CODE IN ("));
        QStringList refs;
        // One parameter for each ticked code, so three codes give a list of three placeholders and
        // no code is written into the SQL text.
        for (const QString& code : c.selectedCodes) refs << f.addParam(code);
        f.appendText(refs.join(t(", ")) + t(") "));
    }
    appendTicked(f, c.selectedCompanies, "COM");
    appendTicked(f, c.selectedDepartments, "DEP");
    appendTicked(f, c.selectedCostCentres, "CST");
    appendRanges(f, c);
    // Ticked codes leave out both alternatives here. The three fixed codes are the ones with a
    // pay-record table to check against further down.
    if (c.selectedCodes.isEmpty()) {
        if (checking)
            f.appendText(t(" AND (EMPLEAVE.LEAVE_CODE = 'NPL' OR EMPLEAVE.LEAVE_CODE = 'ABSENT' OR EMPLEAVE.LEAVE_CODE = 'NPLHOUR') "));
        else
            appendRange(f, t("EMPLEAVE.LEAVE_CODE"), c.codes);
    }
    const QString g1 = groupSortColumn(c.group1Value), g2 = groupSortColumn(c.group2Value);
    if (checking) {
        // Leave code first, then employee, as the checking layout groups them.
        f.appendText(t(" ORDER BY EMPLEAVE.LEAVE_CODE, EMPLOYEE.EMP_NO, EMPLEAVE.START_DATE, EMPLEAVE.ID"));
    } else {
        // The keys follow the groups of the layout: first group, second group, employee, leave
        // code. A key moved here without its group would split that group into several pieces.
        QStringList keys;
        if (!g1.isEmpty()) keys << g1;
        if (!g2.isEmpty()) keys << g2;
        keys << nameOrderColumn(c.nameOrder);
        // Two employees of one name keep their applications apart.
        keys << t("EMPLOYEE.EMP_NO") << t("EMPLEAVE.LEAVE_CODE") << t("EMPLEAVE.START_DATE") << t("EMPLEAVE.ID");
        f.appendText(t(" ORDER BY ") + keys.join(QLatin1Char(',')));
    }

    // The leave days within the range, read once, by application; only the
    // days of the applications selected above are used.
    struct Day {
        QDate date;
        Money day, hour;
        // Set from APPROVED being Z on the daily row; it makes the day count negatively when
        // cancellations are processed.
        bool cancelled = false;
        // Set from CYCLE being M; the checking variant then adds the pay record of that cycle.
        bool midMonth = false;
    };
    QHash<QString, QList<Day>> daysOf;
    {
        // Restricted by date alone, so one statement serves the whole report. Days outside the
        // range are not read, which is how an application that crosses the edge is cut down to its
        // part inside.
        db::Query d(db, t("SELECT LEAVE_CODE, EMPCODE, ID, [DATE] AS LVDATE, DAY, HOUR, APPROVED, CYCLE FROM LEAV_TRX "
                          "WHERE [DATE] >= :F AND [DATE] <= :T"));
        d.bind(t("F"), d1).bind(t("T"), d2);
        // By position: the columns of the statement above, in order.
        const auto money = [&d](int i) {
            const db::Value v = d.value(i);
            return v.isNull() ? Money() : v.asMoney();
        };
        // The key is leave code, employee and application ID, the order used for the look-up in
        // the loop below. The hash creates an empty list at a key's first day.
        for (d.open(); !d.eof(); d.next())
            daysOf[d.value(0).asString().trimmed() + kSep + d.value(1).asString().trimmed() + kSep
                   + QString::number(d.value(2).asInt())]
                .append({d.value(3).asDate(), money(4), money(5), d.value(6).asString().trimmed() == QLatin1String("Z"),
                         d.value(7).asString().trimmed() == QLatin1String("M")});
    }
    const QString period = ctx.loginPeriod;
    const QString c1 = GroupColumnName(c.group1Value), c2 = GroupColumnName(c.group2Value);
    // Left empty for the checking variant, which prints no entitlement line. Building it costs
    // reads and may reach the prompt.
    std::optional<EntitlementLines> entitlements;
    if (!checking)
        entitlements.emplace(db, ctx, prompt);
    QList<LeaveTakenLine> out;
    db::Query q(db);
    f.applyTo(q);
    // Whether the employee was paid this year, once per pay group and last payment date.
    QHash<QString, bool> active;
    for (q.open(); !q.eof(); q.next()) {
        // The two values the answer depends on make up the key. The current row goes to the test
        // itself when the key is new.
        const QString activeKey = q.value(kPayGroup).asString() + kSep + q.value(kLastPaid).asDate().toString(Qt::ISODate);
        auto isActive = active.constFind(activeKey);
        if (isActive == active.constEnd())
            isActive = active.insert(activeKey, common::EmployeeActiveInYear(&db, q, ctx.loginYear()));
        if (!*isActive)
            continue;
        const QDate start = q.value(kStart).asDate(), end = q.value(kEnd).asDate();
        // By date range an overlap is enough; otherwise the application must lie wholly inside.
        // For a range of 1 to 31 March, leave from 28 February to 2 March is kept by the first
        // test and dropped by the second.
        const bool inRange = c.printByText == QLatin1String("BY DATE RANGE") || c.printByText.isEmpty()
                                 ? start <= d2 && end >= d1
                                 : start >= d1 && end <= d2;
        if (!inRange)
            continue;
        LeaveTakenLine l;
        l.empNo = q.value(kEmpNo).asString().trimmed();
        l.empName = q.value(kEmpName).asString().trimmed();
        l.leaveCode = q.value(kLeaveCode).asString().trimmed();
        l.approved = q.value(kApproved).asString().trimmed();
        l.ampm = q.value(kAmPm).asString().trimmed();
        l.remarks = q.value(kRemarks).asString().trimmed();
        l.reference = q.value(kReference).asString().trimmed();
        l.hired = q.value(kHired).asDate();
        l.changed = q.value(kChanged).asDate();
        l.start = start;
        l.end = end;
        // NA is not a column of the statement, so it must not be asked for; the group text then
        // stays empty.
        if (c1 != QLatin1String("NA")) l.group1 = q.text(c1).trimmed();
        if (c2 != QLatin1String("NA")) l.group2 = q.text(c2).trimmed();
        if (entitlements)
            l.entitlement = entitlements->of(q, l.empNo, l.leaveCode);
        const Money appDay = byPosition(q, kDay), appHour = byPosition(q, kHour);
        const qint64 id = q.value(kId).asInt();
        // Needed as a named object: appDays is a reference and must refer to something that lives
        // through the pass when the application has no daily rows.
        const QList<Day> noDays;
        const auto dayList = daysOf.constFind(l.leaveCode + kSep + l.empNo + kSep + QString::number(id));
        const QList<Day>& appDays = dayList == daysOf.constEnd() ? noDays : *dayList;
        // Hands over the days between the two dates, ends included. negative is set for a
        // cancelled day when cancellations are processed; without that option the day is counted
        // like the others.
        const auto walk = [&](QDate from, QDate to, const std::function<void(const Day&, bool negative)>& each) {
            for (const Day& day : appDays)
                if (day.date >= from && day.date <= to)
                    each(day, o.processCancel && day.cancelled);
        };
        if (!checking) {
            if (o.wholeApplication) {
                l.day1 = appDay;
                l.hour1 = appHour;
            } else {
                // A cancelled day takes back what another added: two days of 1 and a cancelled day
                // of 1 give 1.
                walk(d1, d2, [&](const Day& r, bool negative) {
                    l.day1 = negative ? l.day1 - r.day : l.day1 + r.day;
                    l.hour1 = negative ? l.hour1 - r.hour : l.hour1 + r.hour;
                });
                // A zero sum falls back to the application's own figure, whether there were no
                // daily rows or they cancelled out. Days and hours are judged separately, so leave
                // booked in days can still take its hours from the application.
                if (l.day1.isZero()) l.day1 = appDay;
                if (l.hour1.isZero()) l.hour1 = appHour;
                // day2 and hour2 are the figures the totals add up. With an approved application
                // of 2 days and a pending one of 1, the lines show 2 and 1 but the subtotal is 2,
                // because the pending one leaves them unset.
                if ((o.processCancel && l.approved == QLatin1String("Z")) || l.approved == QLatin1String("Y")) {
                    l.day2 = l.day1;
                    l.hour2 = l.hour1;
                }
            }
        } else {
            bool midMonth = false;
            // Hourly unpaid leave is compared in hours and the other codes in days, though both
            // collect in checkedDays.
            const bool hours = l.leaveCode == QLatin1String("NPLHOUR");
            // The range is also clipped to the application's own dates, so a daily row outside
            // them is not counted.
            walk(std::max(d1, start), std::min(d2, end), [&](const Day& r, bool negative) {
                const Money v = hours ? r.hour : r.day;
                l.checkedDays = negative ? l.checkedDays - v : l.checkedDays + v;
                if (r.midMonth) midMonth = true;
            });
            // Stays null for a ticked code outside the three below; such a line has no pay-record
            // figures and its variance is simply its leave days.
            const char* table = nullptr;
            const char* typeColumn = nullptr;
            QString typeC, typeL;
            if (l.leaveCode == QLatin1String("NPL")) {
                table = "P_DTRXND", typeColumn = "NPL_DAY_TYPE", typeC = t("NPL Day-C"), typeL = t("NPL Day-L");
            } else if (hours) {
                table = "P_DTRXNH", typeColumn = "NPL_HOUR_TYPE", typeC = t("NPL Hr-C"), typeL = t("NPL Hr-L");
            } else if (l.leaveCode == QLatin1String("ABSENT")) {
                table = "P_DTRXAS", typeColumn = "ABSENT_TYPE", typeC = t("Absent-C"), typeL = t("Absent-L");
            }
            if (table) {
                // Fixed table and column names of the three pay-record tables.
                db::Query row(db, t("SELECT FREQUENCY FROM ") + t(table) + t(" WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C AND ")
                                      + t(typeColumn) + t(" = :T"));
                // Reads one pay-record figure of the login period. A missing row counts as zero,
                // and the query is closed so that it can be bound again for the next cycle or
                // type.
                const auto frequency = [&](const char* cycle, const QString& type) {
                    row.bind(t("E"), l.empNo).bind(t("P"), period).bind(t("C"), t(cycle)).bind(t("T"), type);
                    row.open();
                    const Money v = row.eof() ? Money() : dayValue(row, "FREQUENCY");
                    row.close();
                    return v;
                };
                // From here day1 is the C figure and hour1 the L figure of the pay record, not
                // days and hours. The M cycle is read only when a counted day belongs to it, and
                // the E cycle is added in either case: C figures of 1 for M and 2 for E make day1
                // 3.
                if (midMonth) {
                    l.day1 = frequency("M", typeC);
                    l.hour1 = frequency("M", typeL);
                }
                l.day1 = l.day1 + frequency("E", typeC);
                l.hour1 = l.hour1 + frequency("E", typeL);
            }
        }
        out.append(l);
    }
    return out;
}

report::PreparedReport PrepareLeaveTakenReport(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c,
                                               const LeaveTakenOptions& o, ui::Prompt& prompt)
{
    // Reading, which also checks the criteria, comes first, so bad criteria throw before any
    // layout is built.
    const QList<LeaveTakenLine> lines = ReadLeaveTaken(db, ctx, c, o, prompt);
    const bool checking = c.formatIndex == 1;
    auto desc = std::make_shared<QHash<QString, QString>>(codeDescriptions(db));
    // With the code asked for, HR described as Personnel gives "HR (Personnel)". A code without a
    // description is returned bare in both forms.
    const auto described = [desc](const char* category, const QString& code, bool withCode) {
        const auto it = desc->constFind(t(category) + kSep + code);
        if (it == desc->constEnd()) return code;
        return withCode ? code + t(" (") + *it + t(")") : *it;
    };
    report::PreparedReport p;
    // The rows added below fill these 28 fields by position. The similar names differ: CDAY1 and
    // CHOUR1 hold day1 and hour1, CDAY2 and CHOUR2 the figures for totals, and DAY1 the checked
    // leave days of the checking variant.
    p.fields = {t("EMP_NO"), t("EMP_NAME"), t("LEAVE_CODE"), t("LEAVE_DESC"), t("START_DATE"), t("END_DATE"), t("CDAY1"),
                t("CHOUR1"), t("CDAY2"), t("CHOUR2"), t("APPROVED"), t("AMPM"), t("REMARKS"), t("REFERENCE"),
                t("GROUP1"), t("GROUP2"), t("HIRED"), t("DAY1"), t("PAYDAYS"), t("ENT_SHOWN"), t("ENT_FULL"), t("ENT_TOTAL"),
                t("ENT_ADJUST"), t("ENT_FORFEIT"), t("ENT_BF"), t("ENT_YTD"), t("ENT_TAKEN"), t("ENT_BALANCE")};
    const QString col1 = GroupColumnName(c.group1Value), col2 = GroupColumnName(c.group2Value);
    const auto groupText = [&](const QString& column, const QString& value) {
        const QString cat = GroupCodeCategory(column);
        // Divisions are passed through because codeDescriptions does not read their category, and
        // so is a column that has no category.
        return cat.isEmpty() || cat == QLatin1String("DIV") ? value : described(cat.toLatin1().constData(), value, true);
    };
    for (const LeaveTakenLine& l : lines) {
        const QString hired = l.changed.isValid() ? t("Effective Date : ") + dmy(l.changed) : t("Hired Date : ") + dmy(l.hired);
        // ENT_SHOWN carries T or F for the print condition of the leave-code header. Without an
        // entitlement its eight figures are NULL and print blank. PAYDAYS is the C and L figures
        // together and is printed by the checking layout.
        p.add({db::Value(l.empNo), db::Value(l.empName), db::Value(l.leaveCode), db::Value(described("LEA", l.leaveCode, false)),
               db::Value(l.start), db::Value(l.end), db::Value(l.day1), db::Value(l.hour1),
               l.day2 ? db::Value(*l.day2) : db::Value(), l.hour2 ? db::Value(*l.hour2) : db::Value(),
               db::Value(approvalText(l.approved)), db::Value(l.ampm), db::Value(l.remarks), db::Value(l.reference),
               db::Value(groupText(col1, l.group1)), db::Value(groupText(col2, l.group2)), db::Value(hired),
               db::Value(l.checkedDays), db::Value(l.day1 + l.hour1),
               db::Value(l.entitlement ? t("T") : t("F")),
               l.entitlement ? db::Value(l.entitlement->full) : db::Value(),
               l.entitlement ? db::Value(l.entitlement->total) : db::Value(),
               l.entitlement ? db::Value(l.entitlement->adjust) : db::Value(),
               l.entitlement ? db::Value(l.entitlement->forfeit) : db::Value(),
               l.entitlement ? db::Value(l.entitlement->broughtForward) : db::Value(),
               l.entitlement ? db::Value(l.entitlement->ytdEntitled) : db::Value(),
               l.entitlement ? db::Value(l.entitlement->ytdTaken) : db::Value(),
               l.entitlement ? db::Value(l.entitlement->balance) : db::Value()});
    }
    report::Report& r = p.report;
    r.formatter = dayFormatter(o.dateFormat);
    r.previewZoom = 0.85;
    const QString from = t("From Date : ") + dmy(c.dateFrom) + t(" To : ") + dmy(c.dateTo);
    const QString query = t("Query : ") + ctx.queryCode;
    const QString user = t("USERID : ") + ctx.userId;
    if (checking) {
        r.name = r.caption = t("Leave Checking Report");
        pageHeader(r, ctx, t("Leave Taken checking Report"), {from, query, user});
        report::Band& h = r.pageHeader;
        // Read from the finished page header, so it follows the number of captions passed in.
        const double y = h.height - 5;
        label(h, t("Employee"), {0, y, 25, 4}, report::Align::Left, true);
        label(h, t(" Name"), {26, y, 60, 4}, report::Align::Left, true);
        label(h, t("Start date"), {90, y, 22, 4}, report::Align::Left, true);
        label(h, t("End Date"), {113, y, 22, 4}, report::Align::Left, true);
        label(h, t("Day/Hour(s)"), {160, y, 30, 4}, report::Align::Right, true);
        report::Group code, emp;
        code.field = t("LEAVE_CODE");
        emp.field = t("EMP_NO");
        code.header.height = 5;
        label(code.header, t(" Leave code"), {0, 0.5, 25, 4}, report::Align::Left, true);
        field(code.header, "LEAVE_DESC", {26, 0.5, 60, 4}).name = t("checkCode");
        emp.header.height = 5;
        label(emp.header, t("Modified Pay Record Days(C)"), {0, 0.5, 45, 4});
        field(emp.header, "CDAY1", {45, 0.5, 20, 4}, report::Align::Right, "0.00").name = t("payDaysC");
        label(emp.header, t("Days(L)"), {70, 0.5, 15, 4});
        field(emp.header, "CHOUR1", {85, 0.5, 20, 4}, report::Align::Right, "0.00").name = t("payDaysL");
        field(emp.header, "PAYDAYS", {110, 0.5, 20, 4}, report::Align::Right, "0.00").name = t("payDays");
        emp.footer.height = 5;
        label(emp.footer, t("Variance"), {110, 0.5, 25, 4}, report::Align::Left, true);
        report::Element& v = sum(emp.footer, "DAY1", {160, 0.5, 30, 4}, report::Element::kOwnGroup, t("variance"));
        // The leave days of the group less the pay-record days of its last application.
        v.getText = [](const report::Row& row, const QString& total) {
            // The total reaches this function as text and has to be turned back into an amount; a
            // text that is not one throws.
            const Money s = Money::parseOrThrow(total);
            // With leave days of 3, a C figure of 2 and an L figure of 0.5, the variance printed
            // is 0.50.
            return common::formatMoney(t("0.00"), s - row.value(t("CDAY1")).asMoney() - row.value(t("CHOUR1")).asMoney());
        };
        // The outer group comes first, as in the checking variant's ORDER BY.
        r.groups = {code, emp};
        report::Band& d = r.detail;
        d.height = 4.5;
        field(d, "EMP_NO", {0, 0, 25, 4});
        field(d, "EMP_NAME", {26, 0, 60, 4});
        field(d, "START_DATE", {90, 0, 22, 4});
        field(d, "END_DATE", {113, 0, 22, 4});
        field(d, "DAY1", {160, 0, 30, 4}, report::Align::Right, "0.00");
        r.summary.visible = false;
        return p;
    }

    r.name = r.caption = t("Leave Taken Report");
    QString sorted = t("Sorted by : ");
    if (c.group1Value != QLatin1String("NA")) sorted += c.group1Text;
    if (c.group2Value != QLatin1String("NA")) sorted += c.group2Text;
    sorted += c.nameOrder == QLatin1String("EMP_NO") ? t("Employee No") : t("Employee Name");
    QString status;
    // The numbers are those of the status conditions in ReadLeaveTaken; a status added there needs
    // its text here, or it prints as all leave records.
    switch (c.statusIndex) {
    case 0: status = t("Approved Leave"); break;
    case 1: status = t("Rejected Leave"); break;
    case 2: status = t("Cancelled Leave"); break;
    case 3: status = t("Pending Leave"); break;
    default: status = t("All Leave Records"); break;
    }
    pageHeader(r, ctx, t("Leave Taken Records Report"),
               {from, query, user, t("Leave Code : From ") + c.codes.from + t(" To : ") + c.codes.to, t("Filtered by : ") + status,
                sorted});
    report::Band& h = r.pageHeader;
    const double y = h.height - 5;
    label(h, t("leave Code"), {0, y, 40, 4}, report::Align::Left, true);
    label(h, t("Start date"), {42, y, 20, 4}, report::Align::Left, true);
    label(h, t("End Date"), {63, y, 20, 4}, report::Align::Left, true);
    label(h, t("Day(s)"), {84, y, 18, 4}, report::Align::Right, true);
    label(h, t("Hour(s)"), {103, y, 18, 4}, report::Align::Right, true);
    label(h, t("Approved"), {124, y, 18, 4}, report::Align::Left, true);
    label(h, t("AM/PM"), {143, y, 12, 4}, report::Align::Left, true);
    // Adds up CDAY2 and CHOUR2, not the printed CDAY1 and CHOUR1, and sets the sums under those
    // two columns. An empty caption leaves the space to the caller.
    const auto totals = [&](report::Band& b, const QString& caption, int scope, const QString& name) {
        b.height = 5;
        if (!caption.isEmpty()) label(b, caption, {0, 0.5, 80, 4}, report::Align::Left, true).name = name;
        sum(b, "CDAY2", {84, 0.5, 18, 4}, scope, name + t("Days"));
        sum(b, "CHOUR2", {103, 0.5, 18, 4}, scope, name + t("Hours"));
    };
    QList<report::Group> groups;
    // The two group levels, each with its caption, value, totals and
    // "Subtotal (value)" line.
    const auto addGroup = [&](const QString& value, const QString& text, bool newPage, const char* column, const char* name) {
        // NA adds no group level, so the report can have none, one or two above the employee.
        if (value == QLatin1String("NA"))
            return;
        // Copied into a string because the caption function below keeps it and runs after this
        // call has ended.
        const QString col = t(column), key = t(name);
        report::Group g;
        g.field = col;
        g.newPage = newPage;
        g.header.height = 5;
        label(g.header, text, {0, 0.5, 40, 4}, report::Align::Left, true);
        field(g.header, column, {42, 0.5, 100, 4}).name = key;
        totals(g.footer, QString(), report::Element::kOwnGroup, key + t("Total"));
        report::Element& cap = g.footer.add(report::ElementKind::Computed, {0, 0.5, 80, 4});
        cap.font = {t("Arial"), 7.5, true};
        cap.name = key + t("Caption");
        // Uses the value of the row at hand, which is the group text with its description: for HR
        // it reads "Subtotal (HR (Personnel))".
        cap.compute = [col](const report::Row& row) { return t("Subtotal (") + row.value(col).asString() + t(")"); };
        groups << g;
    };
    addGroup(c.group1Value, c.group1Text, c.newPageGroup1, "GROUP1", "group1");
    addGroup(c.group2Value, c.group2Text, c.newPageGroup2, "GROUP2", "group2");
    report::Group emp;
    emp.field = t("EMP_NO");
    emp.newPage = c.newPageEmployee;
    emp.header.height = 9;
    label(emp.header, t("Employee# : "), {0, 0.5, 20, 4}, report::Align::Left, true);
    field(emp.header, "EMP_NO", {20, 0.5, 25, 4}).name = t("employee");
    label(emp.header, t("Name : "), {48, 0.5, 12, 4}, report::Align::Left, true);
    field(emp.header, "EMP_NAME", {60, 0.5, 70, 4});
    field(emp.header, "HIRED", {130, 0.5, 60, 4});
    // The second header line repeats the first group's value, so it is left out when that group is
    // NA.
    if (c.group1Value != QLatin1String("NA")) {
        label(emp.header, c.group1Text + t(" : "), {0, 4.5, 30, 4});
        field(emp.header, "GROUP1", {30, 4.5, 100, 4});
    }
    totals(emp.footer, t("Subtotal"), report::Element::kOwnGroup, t("employeeTotal"));
    groups << emp;
    report::Group code;
    code.field = t("LEAVE_CODE");
    code.header.height = 5;
    // Hides the entitlement figures of a leave code that has none. Only this header is affected;
    // the code's lines and subtotal still print.
    code.header.printIf = [](const report::Row& row) { return row.value(t("ENT_SHOWN")).asString() == QLatin1String("T"); };
    {
        struct Item {
            const char* caption;
            const char* field;
        };
        // The captions do not match the source columns by name: "Current " shows the ledger
        // month's total, while "Forfeit" shows the EMPENT column called CURRENT.
        const Item items[] = {{"Entitle", "ENT_FULL"}, {"Current ", "ENT_TOTAL"}, {"Adjust", "ENT_ADJUST"},
                              {"Forfeit", "ENT_FORFEIT"}, {"B/F", "ENT_BF"}, {"YTD Ent", "ENT_YTD"},
                              {"YTD Taken", "ENT_TAKEN"}, {"Balance", "ENT_BALANCE"}};
        // An item takes 24: a caption of 11, a figure of 12 and a gap of 1. Eight items therefore
        // end at 191.
        double x = 0;
        for (const Item& i : items) {
            label(code.header, t(i.caption), {x, 0.5, 11, 4});
            field(code.header, i.field, {x + 11, 0.5, 12, 4}, report::Align::Right, "0.00");
            x += 24;
        }
    }
    totals(code.footer, QString(), report::Element::kOwnGroup, t("codeTotal"));
    groups << code;
    // Order matters, outermost first: the chosen groups, the employee, then the leave code, the
    // same as the sort keys of the statement.
    r.groups = groups;

    report::Band& d = r.detail;
    d.height = 8.5;
    field(d, "LEAVE_DESC", {0, 0, 40, 4});
    field(d, "START_DATE", {42, 0, 20, 4});
    field(d, "END_DATE", {63, 0, 20, 4});
    field(d, "CDAY1", {84, 0, 18, 4}, report::Align::Right, "0.00");
    field(d, "CHOUR1", {103, 0, 18, 4}, report::Align::Right, "0.00");
    field(d, "APPROVED", {124, 0, 18, 4});
    field(d, "AMPM", {143, 0, 12, 4});
    // The remarks go at the end of the first line or, with a caption, on the second; the reference
    // stays on the second line either way, so the band keeps its height of two lines.
    if (o.remarksOnFirstLine) {
        field(d, "REMARKS", {156, 0, 34, 4});
    } else {
        label(d, t("Reason"), {0, 4, 15, 4});
        field(d, "REMARKS", {16, 4, 90, 4});
    }
    label(d, t("Reference"), {108, 4, 18, 4});
    field(d, "REFERENCE", {127, 4, 63, 4});
    totals(r.summary, t("Grand Total"), -1, t("grandTotal"));
    // The criterion switches the grand total alone; the group subtotals above do not depend on it.
    r.summary.visible = c.subTotal;
    return p;
}

// Unlike ReadLeaveTaken, this runs no criteria check and no test of the employee being active in
// the year. The leave date alone places a line in the range, both ends included.
QList<LeaveAdjustmentLine> ReadLeaveAdjustments(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c)
{
    common::SqlFilter f = userStatement(
        t("SELECT ") + t(kEmployeeColumns)
            + t(", EMPLIEU.LEAVE_CODE, EMPLIEU.LEAVE_DATE, EMPLIEU.LVDAY, EMPLIEU.LVHOUR, EMPLIEU.EXPIRED_DATE, "
                "EMPLIEU.REMARKS, EMPLIEU.BALANCE, EMPLIEU.TAKEN, EMPLIEU.APPROVAL, EMPLIEU.ID "
                "FROM EMPLOYEE, EMPSERV, EMPLIEU WHERE (EMPLOYEE.EMP_NO = EMPSERV.EMP_NO) AND (EMPLOYEE.EMP_NO = EMPLIEU.EMP_NO)"),
        ctx);
    f.appendText(t(" AND EMPLIEU.LEAVE_DATE >= ") + f.addParam(c.dateFrom) + t(" AND EMPLIEU.LEAVE_DATE <= ") + f.addParam(c.dateTo));
    appendSessionFilters(f, ctx);
    appendTicked(f, c.selectedEmployees, "EMP_NO");
    if (!c.selectedCodes.isEmpty()) {
        QStringList refs;
        for (const QString& code : c.selectedCodes) refs << f.addParam(code);
        f.appendText(t(" AND EMPLIEU.LEAVE_CODE IN (") + refs.join(t(", ")) + t(") "));
    }
    appendTicked(f, c.selectedCompanies, "COM");
    appendTicked(f, c.selectedDepartments, "DEP");
    appendTicked(f, c.selectedCostCentres, "CST");
    appendRanges(f, c);
    if (c.selectedCodes.isEmpty())
        appendRange(f, t("EMPLIEU.LEAVE_CODE"), c.codes);
    f.appendText(t(" ORDER BY ") + nameOrderColumn(c.nameOrder) + t(", EMPLOYEE.EMP_NO, EMPLIEU.LEAVE_CODE, EMPLIEU.LEAVE_DATE, EMPLIEU.ID"));
    // Taken once before the loop, so that lines of one report are judged at the same moment even
    // if midnight passes while they are read.
    const QDateTime now = ctx.now.isValid() ? ctx.now : QDateTime::currentDateTime();
    QList<LeaveAdjustmentLine> out;
    db::Query q(db);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        LeaveAdjustmentLine l;
        l.empNo = q.text(t("EMP_NO")).trimmed();
        l.empName = q.text(t("EMP_NAME")).trimmed();
        l.leaveCode = q.text(t("LEAVE_CODE")).trimmed();
        l.approval = q.text(t("APPROVAL")).trimmed();
        // A and Y both count as approved. Any other code, blank included, leaves the status text
        // empty, whereas approvalText would print it.
        if (l.approval == QLatin1String("A") || l.approval == QLatin1String("Y")) l.approvalDesc = t("Yes");
        else if (l.approval == QLatin1String("N")) l.approvalDesc = t("No");
        else if (l.approval == QLatin1String("Z")) l.approvalDesc = t("Cancel");
        l.remarks = q.text(t("REMARKS")).trimmed();
        l.leaveDate = q.date(t("LEAVE_DATE"));
        l.expiredDate = q.date(t("EXPIRED_DATE"));
        l.day = dayValue(q, "LVDAY");
        l.hour = dayValue(q, "LVHOUR");
        l.taken = dayValue(q, "TAKEN");
        l.balance = dayValue(q, "BALANCE");
        // Holds unless the credit has expired; the stored balance itself stays as read and is
        // printed beside it.
        l.actualBalance = l.balance;
        // From the start of the expiry day the credit is gone.
        if (l.leaveCode.left(4) == QLatin1String("LIEU") && l.expiredDate.isValid()
            && now >= QDateTime(l.expiredDate, QTime(0, 0))) {
            // Applies to codes starting with LIEU, so LIEU2 is covered too. A balance of 1.5
            // expiring on 31 March is still 1.5 late on the 30th; from midnight it is shown as
            // forfeit 1.5 and actual balance 0.
            l.forfeit = l.balance;
            l.actualBalance = Money();
        }
        out.append(l);
    }
    return out;
}

report::PreparedReport PrepareLeaveAdjustmentReport(db::Database& db, const LeaveReportContext& ctx,
                                                    const ReportCriteria& c)
{
    const QList<LeaveAdjustmentLine> lines = ReadLeaveAdjustments(db, ctx, c);
    const QHash<QString, QString> desc = codeDescriptions(db);
    report::PreparedReport p;
    p.fields = {t("EMP_NO"), t("EMP_NAME"), t("LEAVE_DESC"), t("STATUS"), t("LEAVE_DATE"), t("EXPIRED_DATE"), t("LVDAY"),
                t("LVHOUR"), t("TAKEN"), t("BALANCE"), t("FORFEIT"), t("ACTUAL_BALANCE"), t("REMARKS")};
    for (const LeaveAdjustmentLine& l : lines)
        p.add({db::Value(l.empNo), db::Value(l.empName), db::Value(desc.value(t("LEA") + kSep + l.leaveCode, l.leaveCode)),
               db::Value(l.approvalDesc), db::Value(l.leaveDate), db::Value(l.expiredDate), db::Value(l.day), db::Value(l.hour),
               db::Value(l.taken), db::Value(l.balance), db::Value(l.forfeit), db::Value(l.actualBalance), db::Value(l.remarks)});
    report::Report& r = p.report;
    r.name = r.caption = t("Leave Taken Report");
    r.previewZoom = 0.85;
    r.formatter = dayFormatter(t("dd/mm/yyyy"));
    pageHeader(r, ctx, t("Leave adjustment Records Report"), {t("Query : ") + ctx.queryCode, t("Userid : ") + ctx.userId});
    const double y = r.pageHeader.height - 5;
    // One table drives headings, detail fields and totals. A column starts where the one before it
    // ends, for example 16 plus 30 gives 46, so a changed width moves the columns to its right.
    const ListingColumn cols[] = {{"Employee# : ", "EMP_NO", 0, 16, false},     {"Name : ", "EMP_NAME", 16, 30, false},
                        {"leave Code", "LEAVE_DESC", 46, 22, false},  {"Status", "STATUS", 68, 10, false},
                        {"Start date", "LEAVE_DATE", 78, 16, false},  {"Expiry Date", "EXPIRED_DATE", 94, 16, false},
                        {"Days", "LVDAY", 110, 11, true},             {"Hrs", "LVHOUR", 121, 10, true},
                        {"Taken", "TAKEN", 131, 11, true},            {"Balance", "BALANCE", 142, 12, true},
                        {"Forfeit", "FORFEIT", 154, 12, true},        {"Actual Balance", "ACTUAL_BALANCE", 166, 14, true},
                        {"Reference", "REMARKS", 180, 20, false}};
    r.detail.height = 4.5;
    report::Group emp;
    emp.field = t("EMP_NO");
    emp.footer.height = 5;
    r.summary.height = 5;
    label(emp.footer, t("Subtotal"), {0, 0.5, 40, 4}, report::Align::Left, true);
    label(r.summary, t("Grand Total "), {0, 0.5, 40, 4}, report::Align::Left, true);
    for (const ListingColumn& col : cols) {
        addListingColumn(r, y, col);
        // Amount columns get a sum under the employee and one in the summary, at the same place as
        // the column. The two name prefixes keep the elements apart.
        if (col.amount) {
            sum(emp.footer, col.name, {col.x, 0.5, col.w, 4}, report::Element::kOwnGroup, t("subTotal") + t(col.name));
            sum(r.summary, col.name, {col.x, 0.5, col.w, 4}, -1, t("grandTotal") + t(col.name));
        }
    }
    r.groups = {emp};
    return p;
}

QStringList DeductibleLeaveCodes(db::Database& db)
{
    QStringList codes;
    // An allowance code set (not blank) makes the leave a pay deduction.
    db::Query q(db, t("SELECT CODE FROM CODE WHERE CATEGORY = 'LEA' AND ALLOW_CODE IS NOT NULL AND ALLOW_CODE <> '' ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next())
        codes << q.text(t("CODE")).trimmed();
    // These are added whatever the CODE table says. A repeated code does no harm in an IN list,
    // and the list can never be empty, which an IN condition needs.
    codes << t("NPL") << t("NPLHOUR") << t("ABSENT");
    return codes;
}

QList<LeaveDeductionLine> ReadLeaveDeductions(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c)
{
    // The columns are looked for first because naming one that the table lacks would make the
    // statement fail.
    const bool payPeriodColumn = db.columnExists(t("LEAV_TRX"), t("PAY_PERIOD"));
    const bool payPeriodPrinted = db.columnExists(t("LEAV_TRX"), t("PAYPERIOD"));
    // The period and cycle columns get the same aliases in both cases, so the loop below and the
    // layout need just one pair of names.
    common::SqlFilter f = userStatement(
        t("SELECT LEAV_TRX.EMPCODE, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, LEAV_TRX.LEAVE_CODE, LEAV_TRX.[DATE] AS LVDATE, "
          "LEAV_TRX.DAY, LEAV_TRX.HOUR, ")
            + (payPeriodPrinted ? t("LEAV_TRX.PAYPERIOD AS PAY_PERIOD, LEAV_TRX.PAYCYCLE AS PAY_CYCLE ")
                                : t("LEAV_TRX.PERIOD AS PAY_PERIOD, LEAV_TRX.CYCLE AS PAY_CYCLE "))
            + t("FROM EMPLOYEE, EMPSERV, LEAV_TRX WHERE (EMPLOYEE.EMP_NO = EMPSERV.EMP_NO) AND (EMPLOYEE.EMP_NO = LEAV_TRX.EMPCODE) "
                "AND (LEAV_TRX.APPROVED = 'Y')"),
        ctx);
    // statusIndex does not mean an approval status here, as it does for leave taken: 1 selects by
    // leave date, and other values select by the login period. The statement already keeps
    // approved days only.
    if (c.statusIndex == 1)
        f.appendText(t(" AND (LEAV_TRX.[DATE] >= ") + f.addParam(c.dateFrom) + t(" AND LEAV_TRX.[DATE] <= ") + f.addParam(c.dateTo)
                     + t(")"));
    else
        f.appendText((payPeriodColumn ? t(" AND LEAV_TRX.PAY_PERIOD = ") : t(" AND LEAV_TRX.PERIOD = ")) + f.addParam(ctx.loginPeriod));
    appendSessionFilters(f, ctx);
    appendTicked(f, c.selectedEmployees, "EMP_NO");
    // Ticked codes are taken as they are, even if they are not deductible. Without ticks the
    // deductible codes apply together with the code range added below: a range from A to M keeps
    // ABSENT and drops NPL.
    const QStringList codes = c.selectedCodes.isEmpty() ? DeductibleLeaveCodes(db) : c.selectedCodes;
    QStringList refs;
    for (const QString& code : codes) refs << f.addParam(code);
    f.appendText(t(" AND LEAV_TRX.LEAVE_CODE IN (") + refs.join(t(", ")) + t(") "));
    appendTicked(f, c.selectedCompanies, "COM");
    appendTicked(f, c.selectedDepartments, "DEP");
    appendTicked(f, c.selectedCostCentres, "CST");
    appendRanges(f, c);
    if (c.selectedCodes.isEmpty())
        appendRange(f, t("LEAV_TRX.LEAVE_CODE"), c.codes);
    // Employee before leave code, as the layout groups them; the date then orders the days within
    // a code.
    f.appendText(t(" ORDER BY ") + nameOrderColumn(c.nameOrder) + t(", EMPLOYEE.EMP_NO, LEAV_TRX.LEAVE_CODE, LEAV_TRX.[DATE]"));
    QList<LeaveDeductionLine> out;
    db::Query q(db);
    f.applyTo(q);
    // The values fill LeaveDeductionLine by position, so their order must follow the order of its
    // members.
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(t("EMP_NO")).trimmed(), q.text(t("EMP_NAME")).trimmed(), q.text(t("LEAVE_CODE")).trimmed(),
                    q.text(t("PAY_PERIOD")).trimmed(), q.text(t("PAY_CYCLE")).trimmed(), q.date(t("LVDATE")), dayValue(q, "DAY"),
                    dayValue(q, "HOUR")});
    return out;
}

report::PreparedReport PrepareLeaveDeductionReport(db::Database& db, const LeaveReportContext& ctx,
                                                   const ReportCriteria& c)
{
    const QList<LeaveDeductionLine> lines = ReadLeaveDeductions(db, ctx, c);
    report::PreparedReport p;
    p.fields = {t("EMP_NO"), t("EMP_NAME"), t("LEAVE_CODE"), t("PAY_PERIOD"), t("PAY_CYCLE"), t("DATE"), t("DAY"), t("HOUR")};
    for (const LeaveDeductionLine& l : lines)
        p.add({db::Value(l.empNo), db::Value(l.empName), db::Value(l.leaveCode), db::Value(l.payPeriod), db::Value(l.payCycle),
               db::Value(l.date), db::Value(l.day), db::Value(l.hour)});
    report::Report& r = p.report;
    r.name = r.caption = t("LEAVE DEDUCTION REPORT");
    r.formatter = dayFormatter(t("dd/mm/yyyy"));
    // Makes the same choice as the statement, so the caption names the range or period that the
    // lines were selected by.
    const QString range = c.statusIndex == 1
        ? t("Date Ranges : ") + dmy(c.dateFrom) + t(" To ") + dmy(c.dateTo)
        : (db.columnExists(t("LEAV_TRX"), t("PAY_PERIOD")) ? t("Pay Period : ") : t("Period : ")) + ctx.loginPeriod;
    pageHeader(r, ctx, t("LEAVE DEDUCTION REPORT"), {range, t("Userid : ") + ctx.userId});
    const double y = r.pageHeader.height - 5;
    const ListingColumn cols[] = {{"Employee", "EMP_NO", 0, 22, false}, {" Name", "EMP_NAME", 22, 55, false},
                        {"Leave Code", "LEAVE_CODE", 77, 20, false}, {"PERIOD", "PAY_PERIOD", 97, 16, false},
                        {"Cycle", "PAY_CYCLE", 113, 10, false}, {"DATE", "DATE", 123, 20, false},
                        {"DAYS", "DAY", 143, 20, true}, {"HOUR", "HOUR", 165, 20, true}};
    r.detail.height = 4.5;
    report::Group emp, code;
    emp.field = t("EMP_NO");
    code.field = t("LEAVE_CODE");
    code.footer.height = 5;
    label(code.footer, t("SubTotal"), {97, 0.5, 30, 4}, report::Align::Left, true);
    for (const ListingColumn& col : cols) {
        addListingColumn(r, y, col);
        if (col.amount)
            sum(code.footer, col.name, {col.x, 0.5, col.w, 4}, report::Element::kOwnGroup, t("subTotal") + t(col.name));
    }
    // Only the leave-code group has a footer: a subtotal covers one code of one employee, with
    // none for the employee as a whole and no grand total.
    r.groups = {emp, code};
    r.summary.visible = false;
    return p;
}

} // namespace velto::reports
