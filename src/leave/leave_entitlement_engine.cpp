/*
 * Keeps the working state for computing leave entitlement for one employee and one leave code at a
 * time. The constructor loads the settings and builds the allocation lookup; SetCurrentEmployee
 * and SetLeaveCode then put the employee and code into the shared state. The rounding, cut-off,
 * ledger date and termination methods take most of their input from that state, not from
 * arguments, so it has to be filled before they are called. Some of them also write results back
 * for later calls to read. Leave codes and one matrix setting are cached and read again when the
 * database reports a change to their table.
 */
#include "leave/leave_entitlement_engine.h"
#include "leave/customer_variants.h"

#include "common/session/stored_settings.h"
#include "common/values/date_routines.h"
#include "leave/leave_allocation_lookup.h"
#include "leave/leave_entitlement_rows.h"
#include "leave/leave_ledger_reader.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <algorithm>
#include <cstdlib>

namespace velto::leave {

using common::MonthSerial;

// ---- settings ---------------------------------------------------------------------

QStringList EntitlementSettings::noPayCodes() const
{
    // A PRORATE setting that is blank, or holds nothing but commas and quotes, leaves the list
    // empty, and these two codes then apply.
    if (prorateCodes.isEmpty())
        return {QStringLiteral("NPL"), QStringLiteral("ABSENT")};
    return prorateCodes;
}

EntitlementSettings EntitlementSettings::read(db::Database& db)
{
    // Values come back trimmed, but the comparisons with YES below are case sensitive: "yes"
    // counts as off.
    auto leave = [&](const char* p) {
        return common::GetCustomSetting(db, QStringLiteral("LEAVE"), QString::fromLatin1(p)).trimmed();
    };
    // Text that does not parse as an amount gives a default Money instead of stopping the read.
    auto days = [](const QString& text) {
        const auto v = Money::parse(text);
        return v ? *v : Money();
    };
    EntitlementSettings s;
    s.lvAllocation = leave("LVALLOCATION");
    s.processCancel = leave("PROCESS_CANCEL") == QLatin1String("YES");
    s.sickLvEnt = leave("SICKLVENT") == QLatin1String("YES");
    s.ignoreNationality = leave("IGNORE_NATIONALITY") == QLatin1String("YES");
    // The setting is a list of quoted codes ('NPL','ABSENT'); the codes are
    // kept bare and bound as values, never pasted into SQL.
    for (QString part : leave("PRORATE").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Blanks are trimmed before the quotes are looked for and again after they are removed.
        // For example " 'NPL ' " becomes "'NPL '", then "NPL ", then "NPL". Without the first trim
        // the quotes would not be at the ends and would stay in the code.
        part = part.trimmed();
        if (part.startsWith(QLatin1Char('\'')))
            part.remove(0, 1);
        if (part.endsWith(QLatin1Char('\'')))
            part.chop(1);
        part = part.trimmed();
        // An entry that is just a pair of quotes ends up empty here and is dropped, so it cannot
        // become a blank code in the list.
        if (!part.isEmpty())
            s.prorateCodes << part;
    }
    s.prorateEnt = leave("PRORATE_ENT") == QLatin1String("YES");
    s.echildLvDays = days(leave("ECHILDLV_DAY"));
    s.childLvDays = days(leave("CHILDLVE"));
    s.childLvMtd = leave("CHILDLV_MTD");
    s.schemeGroupMode = leave("ENTITLEMENT") == QLatin1String("ANNIVERSARY");
    // Any value other than EFFDATE, a blank one included, counts service from hire.
    s.serviceFromHire =
        common::GetCustomSetting(db, QStringLiteral("SERVICE_MTD"), QStringLiteral("SERVICE_MTD")).trimmed()
        != QLatin1String("EFFDATE");
    return s;
}

// Finds a field by its database column name in either case. A name outside these four gives an
// empty string, which the caller cannot tell from a blank field.
QString EntitlementEmployee::column(const QString& name) const
{
    const QString n = name.toUpper();
    if (n == QLatin1String("LEAVE_SCHEME"))
        return leaveScheme;
    if (n == QLatin1String("CATEGORY_CODE"))
        return categoryCode;
    if (n == QLatin1String("JOB_GRADE_CODE"))
        return jobGradeCode;
    if (n == QLatin1String("OLD_LVSCHEME"))
        return oldLeaveScheme;
    return QString();
}

// ---- the engine -------------------------------------------------------------------

LeaveEntitlementEngine::LeaveEntitlementEngine(const LeaveContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
    : ctx_(ctx), variants_(Variants::of(ctx.customer)), prompt_(prompt), progress_(progress)
{
    db::Database& db = ctx_.database();
    settings_ = EntitlementSettings::read(db);
    // The switches are filled from settings_ and variants_, so both must be set before the lookup
    // is built.
    AllocationLookup::Switches sw;
    sw.sickLvEnt = settings_.sickLvEnt;
    sw.originalHireDate = variants_.originalHireDate;
    sw.lvAllocation = settings_.lvAllocation;
    sw.julyCutOffBands = Variants::of(ctx_.customer).julyCutOffBands;
    sw.maintenanceUserId = ctx_.maintenanceUserId;
    bands_ = std::make_unique<AllocationLookup>(db, sw, &prompt_);
    // The options and the state start on the same period but are separate copies; changing one
    // later does not move the other.
    options.period = ctx_.period.editPeriod;
    state.period = ctx_.period.editPeriod;
}

LeaveEntitlementEngine::~LeaveEntitlementEngine() = default;

db::Database& LeaveEntitlementEngine::database() const
{
    return ctx_.database();
}

AllocationLookup& LeaveEntitlementEngine::bands()
{
    return *bands_;
}

// The select list for reading a single employee. The names must match those EntitlementEmployeeOf
// asks for: a column left out here raises no error there and simply reads as blank.
const QString& EntitlementEmployeeColumns()
{
    static const QString cols = QStringLiteral(
        "EMP_NO, EMP_NAME, PAY_GROUP, LEAVE_SCHEME, OLD_LVSCHEME, CHANGE_DATE, SEX, MARITAL_STATUS, "
        "DAY_WORK_PERWEEK, CATEGORY_CODE, JOB_GRADE_CODE, BENEFIT_SCHEME, DEPARTMENT_CODE, DIVISION_CODE, "
        "LOCATION_CODE, FUND_LEVY, CITIZEN_CODE, NATIONAL_CODE, HIRED_DATE, ORIGINAL_HIRED_DATE, CONFIRM_ON_DATE, "
        "DOB, TERMINATION_DATE, LAST_PAYMENT_DATE");
    return cols;
}

EntitlementEmployee EntitlementEmployeeOf(const db::Query& r, bool originalHireDate)
{
    // A selection need not carry every column (the standard employee query
    // does not): a missing column reads as blank.
    auto text = [&](const char* c) {
        const QString n = QString::fromLatin1(c);
        return r.hasColumn(n) ? r.text(n).trimmed() : QString();
    };
    auto date = [&](const char* c) {
        const QString n = QString::fromLatin1(c);
        return r.hasColumn(n) ? r.date(n) : QDate();
    };
    EntitlementEmployee e;
    e.empNo = text("EMP_NO");
    e.empName = text("EMP_NAME");
    e.payGroup = text("PAY_GROUP");
    e.leaveScheme = text("LEAVE_SCHEME");
    e.oldLeaveScheme = text("OLD_LVSCHEME");
    e.changeDate = date("CHANGE_DATE");
    e.sex = text("SEX");
    e.maritalStatus = text("MARITAL_STATUS");
    // Missing days per week read as 0, so a caller that divides by this value has to check it
    // first.
    e.dayWorkPerWeek = r.hasColumn(QStringLiteral("DAY_WORK_PERWEEK")) ? r.dbl(QStringLiteral("DAY_WORK_PERWEEK")) : 0;
    e.categoryCode = text("CATEGORY_CODE");
    e.jobGradeCode = text("JOB_GRADE_CODE");
    e.benefitScheme = text("BENEFIT_SCHEME");
    e.departmentCode = text("DEPARTMENT_CODE");
    e.divisionCode = text("DIVISION_CODE");
    e.locationCode = text("LOCATION_CODE");
    e.fundLevy = text("FUND_LEVY");
    e.citizenCode = text("CITIZEN_CODE");
    e.nationalCode = text("NATIONAL_CODE");
    e.originalHiredDate = date("ORIGINAL_HIRED_DATE");
    // The choice goes by whether the column was selected, not by whether it holds a date.
    // originalHiredDate must be filled on the line above before it is used here.
    e.hiredDate = originalHireDate && r.hasColumn(QStringLiteral("ORIGINAL_HIRED_DATE")) ? e.originalHiredDate : date("HIRED_DATE");
    e.confirmOnDate = date("CONFIRM_ON_DATE");
    e.dob = date("DOB");
    e.terminationDate = date("TERMINATION_DATE");
    e.lastPaymentDate = date("LAST_PAYMENT_DATE");
    return e;
}

// Replaces the loaded list with the employees the filter selects. state.employee is a copy, so
// clearing the list does not disturb the current employee.
void LeaveEntitlementEngine::LoadEmployees(const common::SqlFilter& selection)
{
    employees.clear();
    db::Query q(database());
    selection.applyTo(q);
    const bool original = variants_.originalHireDate;
    for (q.open(); !q.eof(); q.next())
        employees.push_back(EntitlementEmployeeOf(q, original));
}

// Looks in the loaded list first, then in the block if there is one, and last reads the EMPLOYEE
// table, so a query for one employee is the last resort. When nothing is found it returns false
// and state.employee still holds the previous employee; callers must check the result.
bool LeaveEntitlementEngine::SetCurrentEmployee(const QString& empNo)
{
    for (const auto& e : employees) {
        if (e.empNo == empNo) {
            state.employee = e;
            return true;
        }
    }
    if (block_) {
        if (const EntitlementEmployee* e = block_->employee(database(), empNo)) {
            state.employee = *e;
            return true;
        }
    }
    db::Query q(database(), QStringLiteral("SELECT ") + EntitlementEmployeeColumns()
                                + QStringLiteral(" FROM EMPLOYEE WHERE EMP_NO = :E"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (q.eof())
        return false;
    state.employee = EntitlementEmployeeOf(q, variants_.originalHireDate);
    return true;
}

namespace {

EntitlementCodeRow entitlementCodeRowOf(const db::Query& q)
{
    EntitlementCodeRow r;
    r.code = q.text(QStringLiteral("CODE")).trimmed();
    r.desc = q.text(QStringLiteral("DESC"));
    r.category = q.text(QStringLiteral("CATEGORY")).trimmed();
    auto text = [&](const char* c) {
        const QString n = QString::fromLatin1(c);
        return q.hasColumn(n) ? q.text(n).trimmed() : QString();
    };
    // A null DAY leaves the field at its default, so it is not passed to the money read.
    if (q.hasColumn(QStringLiteral("DAY")) && !q.isNull(QStringLiteral("DAY")))
        r.day = q.money(QStringLiteral("DAY"));
    r.fil = text("FIL");
    r.n1Claim = text("N1CLAIM");
    r.n2Claim = text("N2CLAIM");
    r.leaveInd = text("LEAVE_IND");
    // F stands in when the column was not selected; a column that is present but blank stays
    // blank.
    r.isEntitled = q.hasColumn(QStringLiteral("ISENTITLED")) ? text("ISENTITLED") : QStringLiteral("F");
    r.varBudget = text("VAR_BUDGET");
    r.method = text("METHOD");
    r.mapCode = text("MAPCODE");
    if (q.hasColumn(QStringLiteral("MAXBF")))
        r.maxBf = q.money(QStringLiteral("MAXBF"));
    return r;
}

} // namespace

// Returns the cached leave codes, reading them again once the change mark of the CODE table has
// moved. The reference points at the member itself, so a later call may refill it under a caller
// that still holds it.
const LeaveEntitlementEngine::LeaveCodes& LeaveEntitlementEngine::leaveCodes()
{
    db::Database& db = database();
    const QString codeTable = QStringLiteral("CODE");
    if (leaveCodes_.read && leaveCodes_.asOf == db.lastChangeOf(codeTable))
        return leaveCodes_;
    leaveCodes_ = LeaveCodes();
    // Taken before the query, so that a change noted while the rows are read makes the next call
    // read again.
    const quint64 asOf = db.lastChangeOf(codeTable);
    db::Query q(db, QStringLiteral("SELECT * FROM CODE WHERE CATEGORY = 'LEA' ORDER BY RID"));
    std::vector<QByteArray> order;
    for (q.open(); !q.eof(); q.next()) {
        const QString key = q.text(QStringLiteral("CODE"));
        // Pushed for each row, before the duplicate test, so a code with two rows appears twice in
        // the ordered list but once in the map.
        order.push_back(key.toUtf8());
        // The first row of a code is the one a read of the code alone gave.
        if (!leaveCodes_.byCode.contains(key))
            leaveCodes_.byCode.insert(key, entitlementCodeRowOf(q));
    }
    // Both engines order text by its bytes (PostgreSQL's databases use the
    // C collation).
    std::stable_sort(order.begin(), order.end());
    for (const QByteArray& c : order)
        leaveCodes_.inCodeOrder << QString::fromUtf8(c);
    // Set last, so that a query that throws does not leave a half-filled cache marked as read.
    leaveCodes_.read = true;
    leaveCodes_.asOf = asOf;
    return leaveCodes_;
}

// Returns a copy of the row, which stays valid when the cache is refilled. The match is exact,
// case included.
std::optional<EntitlementCodeRow> LeaveEntitlementEngine::FindLeaveCode(const QString& code)
{
    const LeaveCodes& codes = leaveCodes();
    const auto it = codes.byCode.constFind(code);
    if (it == codes.byCode.constEnd())
        return std::nullopt;
    return *it;
}

QStringList LeaveEntitlementEngine::LeaveCodesInOrder() { return leaveCodes().inCodeOrder; }

// An unknown code is still stored as the current one, with state.code left empty, so test
// state.code before using its row.
void LeaveEntitlementEngine::SetLeaveCode(const QString& code)
{
    state.leaveCode = code;
    state.code = FindLeaveCode(code);
}

// ---- rounding -----------------------------------------------------------------------

Money LeaveEntitlementEngine::RoundByCurrentMethod(Money amount) const
{
    const QString& m = state.accrualMethod;
    // Integer division drops the fraction towards zero: 2.75 gives 2 and -2.75 gives -2.
    if (m == QLatin1String("C"))
        return Money::fromRaw(amount.raw() / Money::Scale * Money::Scale);
    if (m == QLatin1String("R")) {
        const qint64 raw = amount.raw();
        // Rounds halves away from zero by working on the magnitude and putting the sign back: 2.5
        // gives 3, -2.5 gives -3 and 2.49 gives 2.
        const qint64 mag = (std::llabs(raw) + Money::Scale / 2) / Money::Scale * Money::Scale;
        return Money::fromRaw(raw < 0 ? -mag : mag);
    }
    static const QString rounded = QStringLiteral("VHSXWQKLGAZ");
    // The length test is needed because contains also matches longer runs of the list, such as
    // "VH".
    if (m.size() == 1 && rounded.contains(m))
        return RoundLeaveEntitlement(m, amount, variants().koreanLeave);
    return amount;
}

// ---- ledger row dates and termination -------------------------------------------------

LedgerRowDates LeaveEntitlementEngine::FillLedgerRowDates(QDate firstDayOfMonth)
{
    LedgerRowDates d;
    if (state.ledgerMonth == QLatin1String("01")) {
        const QDate schemeStart = SchemeStartDate();
        if (schemeStart.isValid() && firstDayOfMonth.month() == schemeStart.month()) {
            d.start = state.entStartDate;
        } else {
            // Keeps the day of the entitlement start but takes month and year from the argument.
            // With an entitlement start of 15 March 2023 and a first day of 1 January 2024, the
            // row runs from 15 January to 14 February and the next starts on 15 February.
            d.start = common::EncodeDateClamped(firstDayOfMonth.year(), firstDayOfMonth.month(),
                                                state.entStartDate.isValid() ? state.entStartDate.day() : 1);
        }
    } else {
        d.start = state.nextLedgerStart;
    }
    // Without a valid start the end stays invalid too, and nextLedgerStart is not moved.
    if (d.start.isValid()) {
        d.end = common::AddMonthsClamped(1, d.start).addDays(-1);
        state.nextLedgerStart = d.end.addDays(1);
    }
    state.ledgerRow.startDate = d.start;
    state.ledgerRow.endDate = d.end;
    return d;
}

// Tells whether the termination month lies in the leave year and fills the term fields of the
// state on the way. With no date to work from it returns false and leaves those fields as they
// were.
bool LeaveEntitlementEngine::TerminationInLeaveYear()
{
    QDate t = state.terminationInEffect;
    if (variants().serviceToTerminationOrToday && !t.isValid())
        t = QDate::currentDate();
    if (!t.isValid())
        return false;
    QDate moved = t;
    state.daysInTermMonth = t.daysInMonth();
    // Under this cut-off a termination before the 15th is recorded as the end of the month before:
    // 10 January becomes 31 December.
    if (CutOffCode() == 50 && t.day() < 15)
        moved = common::LastMonthEnd(t);
    state.termYear = moved.year();
    state.termMonth = moved.month();
    state.termDay = moved.day();
    state.termSerial = MonthSerial(moved);
    // The test uses the date before it was moved. In a leave year starting in January, that 10
    // January still counts as inside, although termMonth then says 12.
    const int s = MonthSerial(t);
    if (s >= state.startSerial && s <= state.endSerial)
        return true;
    state.termYear = state.termMonth = state.termDay = 0;
    return false;
}

// Both ends of the leave year are included. It reads termSerial, which TerminationInLeaveYear
// fills, so that method has to run first.
bool LeaveEntitlementEngine::IsHiredAndTerminatedInLeaveYear() const
{
    auto inYear = [&](int s) { return s >= state.startSerial && s <= state.endSerial; };
    return inYear(state.entStartSerial) && inYear(state.termSerial);
}

// A termSerial of 0 means no termination month has been recorded.
bool LeaveEntitlementEngine::Hire_year() const
{
    return state.termSerial == 0 && state.entStartSerial >= state.startSerial
        && state.entStartSerial <= state.endSerial;
}

// The two named kinds are answered by the customer variant alone. ALL is true if either variant or
// the setting is on, and any other kind goes by the setting.
bool LeaveEntitlementEngine::IsLeaveMatrixMode(const QString& kind)
{
    const Variants& c = variants();
    if (kind == QLatin1String("XQV"))
        return c.childCareMatrixXqv;
    if (kind == QLatin1String("KZV"))
        return c.childCareMatrixKzv;
    // Asked for every employee of a run: kept while this connection writes
    // no CUSTOM row.
    auto matrixSetting = [&] {
        const quint64 asOf = database().lastChangeOf(QStringLiteral("CUSTOM"));
        if (!matrixSetting_.read || matrixSetting_.asOf != asOf) {
            matrixSetting_.on = common::GetCustomSetting(database(), QStringLiteral("LEAVE"), QStringLiteral("LVMTATRX"))
                                    .trimmed()
                                == QLatin1String("YES");
            matrixSetting_.read = true;
            matrixSetting_.asOf = asOf;
        }
        return matrixSetting_.on;
    };
    // The setting comes last so that it is not looked up when a variant already answers.
    if (kind == QLatin1String("ALL"))
        return c.childCareMatrixKzv || c.childCareMatrixXqv || matrixSetting();
    return matrixSetting();
}

// The order of the tests matters: the multi-scheme variant wins over everything, then scheme group
// mode with method A, Z or B gives 0, and only then does the year row's own value count. A 50 in
// the year row therefore has no effect on TerminationInLeaveYear in the first two cases.
int LeaveEntitlementEngine::CutOffCode() const
{
    if (variants().multiSchemeYear)
        return 88;
    const QString& m = state.yearRow.prorateMethod;
    const bool anniversaryMethod = m == QLatin1String("A") || m == QLatin1String("Z") || m == QLatin1String("B");
    if (!variants().cutOffForSchemeGroups && settings_.schemeGroupMode && anniversaryMethod)
        return 0;
    return state.yearRow.cutOffDate;
}

// ---- the ledger reads -----------------------------------------------------------------

common::LeaveLedgerReader& LeaveEntitlementEngine::ledger()
{
    // Created on first use and then kept, so the ledger reads below share one reader.
    if (!ledger_)
        ledger_ = std::make_unique<common::LeaveLedgerReader>(database());
    return *ledger_;
}

std::optional<common::LeaveLedger::MonthRow> LeaveEntitlementEngine::month(const QString& leaveYear,
                                                                           const QString& empNo,
                                                                           const QString& leaveCode,
                                                                           const QString& month)
{
    return ledger().month(leaveYear, empNo, leaveCode, month);
}

std::optional<common::LeaveLedger::MonthRow> LeaveEntitlementEngine::monthBefore(const QString& leaveYear,
                                                                                 const QString& empNo,
                                                                                 const QString& leaveCode,
                                                                                 const QString& month)
{
    return ledger().monthBefore(leaveYear, empNo, leaveCode, month);
}

// Takes the employee before the leave year, the reverse of month and monthBefore. All are strings,
// so swapped arguments still compile.
std::optional<Money> LeaveEntitlementEngine::entitlement(const QString& empNo, const QString& leaveYear,
                                                         const QString& leaveCode, const QString& column)
{
    return ledger().entitlement(empNo, leaveYear, leaveCode, column);
}

} // namespace velto::leave
