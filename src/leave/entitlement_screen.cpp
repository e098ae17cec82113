/*
 * Loads, edits and stores one employee's entitlement row for a leave code and leave year, together
 * with its monthly ledger. The free functions work on the engine's shared state, while
 * EntitlementScreen adds the employee list, a copy of the stored row and the rules for editing.
 * Choosing an employee or a code leads to loadCurrent(), which must set both in the engine before
 * LoadEntitlementRowOf() reads them. Screen edits change the engine's row and the user's ledger
 * copy in WKEMPTX; save() carries them to EMPENT and EMP_LVTX in one transaction.
 * RecalculateBandKey() stands apart and runs the engine for the employees of one band key.
 */
#include "leave/entitlement_screen.h"

#include "common/audit/audit.h"
#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "common/values/text_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <cmath>

namespace velto::leave {

namespace {

// Rows of this table carry a USERID, so the copies of two users working on the same employee stay
// apart.
const QString screenWorkTable = QStringLiteral("WKEMPTX");
const QString screenLedgerTable = QStringLiteral("EMP_LVTX");

QString screenDays(Money m) { return common::formatMoney(QStringLiteral("0.00"), m); }

// The flag must match the one given to screenBindLedgerKey(): the parameter :U is in the text only
// for the work table.
QString screenLedgerWhere(bool work)
{
    return QStringLiteral("%1FIN_PERIOD = :Y AND EMPCODE = :E AND LEAVE_CODE = :C")
        .arg(work ? QStringLiteral("USERID = :U AND ") : QString());
}

void screenBindLedgerKey(db::Query& q, bool work, const QString& userId, const QString& leaveYear, const QString& empNo,
                   const QString& leaveCode)
{
    if (work)
        q.bind(QStringLiteral("U"), userId);
    q.bind(QStringLiteral("Y"), leaveYear);
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("C"), leaveCode);
}

// MONTH and TXADJU are not bound here. Callers bind the month themselves, and the update of the
// stored ledger has no parameter for TXADJU.
void screenBindLedgerValues(db::Query& q, const LedgerRow& r)
{
    q.bind(QStringLiteral("ED"), r.entitleDay);
    q.bind(QStringLiteral("TT"), r.txTotal);
    q.bind(QStringLiteral("TB"), r.txBf);
    q.bind(QStringLiteral("TE"), r.txEntitle);
    q.bind(QStringLiteral("TK"), r.txTake);
    q.bind(QStringLiteral("BA"), r.txBalance);
    q.bind(QStringLiteral("DS"), r.desc);
    q.bind(QStringLiteral("E1"), r.txEntitle1);
    q.bind(QStringLiteral("SD"), r.startDate);
    q.bind(QStringLiteral("ND"), r.endDate);
}

// The three key fields are filled from the arguments, not read back from the table. No matching
// row gives nullopt, which callers use to tell a new entitlement from a stored one.
std::optional<EntitlementRow> screenReadEntitlementRow(db::Database& db, const QString& empNo, const QString& leaveYear,
                                                 const QString& leaveCode)
{
    db::Query q(db, QStringLiteral("SELECT RID, [FULL], BF, [CURRENT], AENTITLE, AVAIL, NPL, FORFEIT FROM EMPENT "
                                   "WHERE EMPCODE = :E AND FIN_PERIOD = :Y AND LEAVE_CODE = :C"));
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("Y"), leaveYear);
    q.bind(QStringLiteral("C"), leaveCode);
    q.open();
    if (q.eof())
        return std::nullopt;
    EntitlementRow r;
    r.rid = q.value(QStringLiteral("RID")).asInt();
    r.empCode = empNo;
    r.finPeriod = leaveYear;
    r.leaveCode = leaveCode;
    r.full = q.money(QStringLiteral("FULL"));
    r.bf = q.money(QStringLiteral("BF"));
    r.current = q.money(QStringLiteral("CURRENT"));
    r.aentitle = q.money(QStringLiteral("AENTITLE"));
    r.avail = q.money(QStringLiteral("AVAIL"));
    r.npl = q.money(QStringLiteral("NPL"));
    r.forfeit = q.money(QStringLiteral("FORFEIT"));
    return r;
}

// A code's fixed days count only when set: the column reads 0 when the
// code was set up without them.
bool screenCodeHasDays(const std::optional<EntitlementCodeRow>& row)
{
    // False for an unknown code, for a code whose days are null and for 0 days; a code with 14
    // days gives true.
    return row && row->day && !row->day->isZero();
}

bool screenSameStoredValues(const EntitlementRow& a, const EntitlementRow& b)
{
    // Compares only the figures, because the RID and the keys do not change by typing. AENTITLE is
    // among them, so switching the overwrite mark counts as an edit too.
    return a.full == b.full && a.bf == b.bf && a.current == b.current && a.aentitle == b.aentitle
           && a.avail == b.avail && a.npl == b.npl && a.forfeit == b.forfeit;
}

} // namespace

// ---- ledger rows ---------------------------------------------------------------------

std::vector<LedgerRow> ReadLedgerRows(db::Database& db, const QString& userId, const QString& leaveYear,
                                      const QString& empNo, const QString& leaveCode)
{
    // The user id chooses the table: with one the user's work copy is read, with an empty one the
    // stored ledger.
    const bool work = !userId.isEmpty();
    // The parameter :Y serves both FIN_PERIOD and YEAR, so it is bound once with the key.
    db::Query q(db, QStringLiteral("SELECT [MONTH], ENTITLE_DAY, TXTOTAL, TXBF, TXENTITLE, TXTAKE, TXBALANCE, [DESC], "
                                   "TXADJU, TXENTITLE_1, START_DATE, END_DATE FROM %1 WHERE %2 AND [YEAR] = :Y "
                                   "ORDER BY [MONTH]")
                        .arg(work ? screenWorkTable : screenLedgerTable, screenLedgerWhere(work)));
    screenBindLedgerKey(q, work, userId, leaveYear, empNo, leaveCode);
    q.open();
    std::vector<LedgerRow> rows;
    for (; !q.eof(); q.next()) {
        LedgerRow r;
        r.month = q.text(QStringLiteral("MONTH"));
        r.entitleDay = q.money(QStringLiteral("ENTITLE_DAY"));
        r.txTotal = q.money(QStringLiteral("TXTOTAL"));
        r.txBf = q.money(QStringLiteral("TXBF"));
        r.txEntitle = q.money(QStringLiteral("TXENTITLE"));
        r.txTake = q.money(QStringLiteral("TXTAKE"));
        r.txBalance = q.money(QStringLiteral("TXBALANCE"));
        r.desc = q.text(QStringLiteral("DESC"));
        r.txAdju = q.money(QStringLiteral("TXADJU"));
        r.txEntitle1 = q.money(QStringLiteral("TXENTITLE_1"));
        r.startDate = q.date(QStringLiteral("START_DATE"));
        r.endDate = q.date(QStringLiteral("END_DATE"));
        rows.push_back(r);
    }
    return rows;
}

void ReplaceLedgerRows(db::Database& db, const QString& userId, const QString& leaveYear, const QString& empNo,
                       const QString& leaveCode, const std::vector<LedgerRow>& rows)
{
    // The two tables are treated differently. The work copy is emptied and filled again, while the
    // stored ledger is updated month by month and gets an insert only where a month is missing. An
    // empty list therefore clears the work copy but removes nothing from EMP_LVTX.
    const bool work = !userId.isEmpty();
    const QString table = work ? screenWorkTable : screenLedgerTable;
    db::Transaction t(db);
    if (work) {
        // The work copy holds exactly the rows shown.
        db::Query del(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, screenLedgerWhere(true)));
        screenBindLedgerKey(del, true, userId, leaveYear, empNo, leaveCode);
        del.exec();
    }
    for (const LedgerRow& r : rows) {
        // Stays 0 for the work copy, whose rows were just deleted, so each of its rows goes on to
        // the insert.
        int updated = 0;
        if (!work) {
            // The stored ledger keeps its other columns (TXADJU, TXALLOCATE).
            db::Query up(db, QStringLiteral("UPDATE %1 SET ENTITLE_DAY = :ED, TXTOTAL = :TT, TXBF = :TB, TXENTITLE = :TE, "
                                            "TXTAKE = :TK, TXBALANCE = :BA, [DESC] = :DS, TXENTITLE_1 = :E1, "
                                            "START_DATE = :SD, END_DATE = :ND WHERE %2 AND [YEAR] = :Y AND [MONTH] = :M")
                                 .arg(table, screenLedgerWhere(false)));
            screenBindLedgerKey(up, false, userId, leaveYear, empNo, leaveCode);
            screenBindLedgerValues(up, r);
            up.bind(QStringLiteral("M"), r.month);
            up.exec();
            updated = up.rowsAffected();
        }
        if (updated > 0)
            continue;
        // The USERID column and its value :U are spliced in under the same flag, which keeps the
        // column list and the value list equally long.
        db::Query ins(db, QStringLiteral("INSERT INTO %1 (%2FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], ENTITLE_DAY, "
                                         "TXTOTAL, TXBF, TXENTITLE, TXTAKE, TXBALANCE, [DESC], TXADJU, TXENTITLE_1, "
                                         "START_DATE, END_DATE) VALUES (%3:Y, :E, :C, :Y, :M, :ED, :TT, :TB, :TE, :TK, "
                                         ":BA, :DS, :AJ, :E1, :SD, :ND)")
                              .arg(table, work ? QStringLiteral("USERID, ") : QString(),
                                   work ? QStringLiteral(":U, ") : QString()));
        screenBindLedgerKey(ins, work, userId, leaveYear, empNo, leaveCode);
        screenBindLedgerValues(ins, r);
        ins.bind(QStringLiteral("M"), r.month);
        // TXADJU is the work copy's own column: never copied either way.
        ins.bind(QStringLiteral("AJ"), Money());
        ins.exec();
    }
    t.commit();
}

bool ComputesEntitlement(LeaveEntitlementEngine& engine)
{
    // The order of the tests matters. "SICKSP" is refused before the code's own isEntitled flag is
    // looked at, so a "Y" there does not help it. "HOSP" and "SICK" with that flag are computed
    // whatever the allocation mode; without it the mode decides.
    const EntitlementState& s = engine.state;
    const QString& code = s.leaveCode;
    const QString& mode = s.sickAllocationMode;
    if (code == QLatin1String("ANNU") || code == QLatin1String("SICKEXT"))
        return true;
    if (code == QLatin1String("CSSICK") && engine.variants().compassionateSickComputed)
        return true;
    if (code == QLatin1String("SICKSP"))
        return false;
    if (s.code && s.code->isEntitled == QLatin1String("Y"))
        return true;
    if (code == QLatin1String("HOSP"))
        return mode == QLatin1String("H") || mode == QLatin1String("0") || mode == QLatin1String("1");
    if (code == QLatin1String("SICK"))
        return engine.IsSickAllocationMode();
    return false;
}

// ---- the engine side -----------------------------------------------------------------

ScreenMonthFigures LedgerMonthOf(LeaveEntitlementEngine& engine)
{
    const EntitlementState& s = engine.state;
    ScreenMonthFigures f;
    // Turns year and month into one running number, so that leave years crossing a calendar year
    // need no special case. Period 202403 gives 2024 * 12 + 3 = 24291; with a start serial of
    // 24289 (January 2024) it is month 3.
    const int serial = s.period.left(4).toInt() * 12 + s.period.mid(4, 2).toInt();
    const int monthNo = serial - s.startSerial + 1;
    // A period outside the twelve months of the leave year has no ledger row, so the figures go
    // back without found being set.
    if (monthNo < 1 || monthNo > 12)
        return f;
    // Months are looked up as two-digit text, so 3 becomes "03".
    const QString month = QStringLiteral("%1").arg(monthNo, 2, 10, QLatin1Char('0'));
    // An interactive run reads the user's work copy, which holds figures not saved yet; any other
    // run reads the stored ledger.
    const bool work = s.interactive;
    db::Query q(engine.database(),
                QStringLiteral("SELECT TXTOTAL, TXTAKE, TXENTITLE, TXBALANCE FROM %1 WHERE %2 AND [YEAR] = :Y AND [MONTH] = :M")
                    .arg(work ? screenWorkTable : screenLedgerTable, screenLedgerWhere(work)));
    screenBindLedgerKey(q, work, engine.context().user.userId, s.leaveYear, s.employee.empNo, s.leaveCode);
    q.bind(QStringLiteral("M"), month);
    q.open();
    if (q.eof())
        return f;
    f.found = true;
    f.ytd = q.money(QStringLiteral("TXTOTAL"));
    f.taken = q.money(QStringLiteral("TXTAKE"));
    f.total = q.money(QStringLiteral("TXENTITLE"));
    f.balance = q.money(QStringLiteral("TXBALANCE"));
    return f;
}

void LedgerIntoWorkCopy(LeaveEntitlementEngine& engine)
{
    db::Database& db = engine.database();
    EntitlementState& s = engine.state;
    // Laying out the ledger can add the EMPENT row and so change the RID. The rollback takes that
    // row away again, and the old RID has to come back with it.
    const qint64 rid = s.entRow.rid;
    std::vector<LedgerRow> rows;
    // The engine lays the ledger out in EMP_LVTX; what it wrote is read and
    // taken back, so that only the work copy changes until the row is saved.
    db.begin();
    try {
        engine.UpdateMonthlyLedger();
        rows = ReadLedgerRows(db, QString(), s.leaveYear, s.employee.empNo, s.leaveCode);
    } catch (...) {
        db.rollback();
        s.entRow.rid = rid;
        throw;
    }
    // Rolled back on success as well: by now the rows are in memory, and EMP_LVTX must look
    // untouched until the user saves.
    db.rollback();
    s.entRow.rid = rid;
    // Has to come after the rollback, which would otherwise undo the work copy too.
    ReplaceLedgerRows(db, engine.context().user.userId, s.leaveYear, s.employee.empNo, s.leaveCode, rows);
}

EntitlementRowLoad LoadEntitlementRowOf(LeaveEntitlementEngine& engine)
{
    EntitlementState& s = engine.state;
    EntitlementRowLoad out;
    s.terminationInEffect = s.employee.terminationDate;
    // With this tag an employee without a termination date is worked out as of today; a date on
    // file takes precedence.
    if (engine.options.tag == 99999 && !s.terminationInEffect.isValid())
        s.terminationInEffect = QDate::currentDate();
    engine.LoadLeaveYearSetup(engine.settings().schemeGroupMode);
    engine.SetLeaveYearRange();
    // The setup and the leave year range are loaded even when no employee or code is chosen; only
    // the row itself is skipped.
    if (s.leaveCode.isEmpty() || s.employee.empNo.isEmpty()) {
        out.stopped = true;
        return out;
    }
    engine.ShowServiceLength();

    const QString& code = s.leaveCode;
    // The allocation is text for display, but "N.A" also steers the code below: it marks a code
    // that has no band of its own to read.
    const auto bandDays = [&](const QString& c) { return screenDays(engine.BandEntitlementAtService(c, QLatin1Char('E'))); };
    if (code == QLatin1String("ANNU")) {
        out.allocation = engine.variants().annualLeaveByMonthSlots
                             ? screenDays(Money::fromDouble(engine.MonthlyEntitlementSpread(QStringLiteral("ENTITLEMENT"))))
                             : bandDays(code);
    } else if (code == QLatin1String("SICKSP")) {
        out.allocation = QStringLiteral("1.00");
    } else if (code == QLatin1String("SICKEXT")) {
        out.allocation = bandDays(code);
    } else if (code == QLatin1String("SICK") && engine.IsSickAllocationMode()) {
        out.allocation = bandDays(code);
    } else if (code == QLatin1String("HOSP")
               && (s.sickAllocationMode == QLatin1String("0") || s.sickAllocationMode == QLatin1String("1"))) {
        out.allocation = bandDays(code);
    } else {
        out.allocation = QStringLiteral("N.A");
    }
    // A code without a band allocation can go on only with fixed days. One with 14 days loads its
    // row and shows "N.A"; one with 0 days stops here, and no row is made for it.
    if (out.allocation == QLatin1String("N.A") && !screenCodeHasDays(s.code)) {
        out.stopped = true;
        return out;
    }

    // Done before the row is looked for, as the month figures and the ledger of an interactive run
    // come from the work copy.
    if (s.interactive)
        engine.CopyLedger(QLatin1Char('M'));
    // A stored row is taken as it is: InitialFullEntitlement() runs only for a new one, so opening
    // a row does not replace its stored figures with a fresh first entitlement.
    if (auto found = screenReadEntitlementRow(engine.database(), s.employee.empNo, s.leaveYear, code)) {
        s.newRow = false;
        s.entRow = *found;
        engine.Get_ServiceMth(QStringLiteral("SKIP"));
    } else {
        s.newRow = true;
        out.created = true;
        s.entRow = EntitlementRow();
        // The keys are set by hand because PostEntitlementRow() takes them from the row, both for
        // its lookup and for the insert.
        s.entRow.empCode = s.employee.empNo;
        s.entRow.finPeriod = s.leaveYear;
        s.entRow.leaveCode = code;
        engine.InitialFullEntitlement();
        engine.Get_ServiceMth(QStringLiteral("SKIP"));
        if (s.interactive) {
            // On the screen a new row reaches only the work copy, and EMPENT gets it when the user
            // saves.
            LedgerIntoWorkCopy(engine);
        } else {
            // A caller without the screen keeps what it made: the row is
            // stored with its ledger, never a ledger without its row.
            db::Transaction t(engine.database());
            // The ledger goes first because it may add the EMPENT row itself, which
            // PostEntitlementRow() then finds and completes. An empty row is passed as the earlier
            // state since none existed.
            engine.UpdateMonthlyLedger();
            PostEntitlementRow(engine, EntitlementRow());
            t.commit();
        }
    }
    engine.ShowLedgerMonth();
    if (s.newRow && s.interactive)
        engine.prompt().info(
            QStringLiteral("The Leave entitlement is newly created. Please click save button to save the record."));
    return out;
}

void PostEntitlementRow(LeaveEntitlementEngine& engine, const EntitlementRow& before)
{
    // Opens no transaction of its own: both callers hold one around this call and the ledger, so
    // that row and ledger are stored together.
    db::Database& db = engine.database();
    EntitlementState& s = engine.state;
    EntitlementRow& row = s.entRow;
    // Cleared before the audit call, so the audit is given the figure that is really stored.
    if (engine.variants().divisionPWithoutEntitlement && s.employee.divisionCode == QLatin1String("P"))
        row.full = Money();
    const bool korea = engine.variants().koreanLeave;
    engine.AuditEntitlementFields(before, row, false);
    // The ledger of a statutory code stores its FULL itself, adding the row
    // when it was missing: that row is the one to complete.
    if (row.rid == 0) {
        if (const auto added = screenReadEntitlementRow(db, row.empCode, row.finPeriod, row.leaveCode))
            row.rid = added->rid;
    }
    if (row.rid == 0) {
        db::Query ins(db, QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], "
                                         "AENTITLE, AVAIL, NPL, FORFEIT) VALUES (:E, :Y, :C, :F, :B, :CU, :AE, :AV, :N, :FF)"));
        ins.bind(QStringLiteral("E"), row.empCode);
        ins.bind(QStringLiteral("Y"), row.finPeriod);
        ins.bind(QStringLiteral("C"), row.leaveCode);
        ins.bind(QStringLiteral("F"), row.full);
        ins.bind(QStringLiteral("B"), row.bf);
        ins.bind(QStringLiteral("CU"), row.current);
        ins.bind(QStringLiteral("AE"), row.aentitle);
        ins.bind(QStringLiteral("AV"), row.avail);
        // Without the Korean rules a new row starts with 0 in these two columns, and later updates
        // leave them alone.
        ins.bind(QStringLiteral("N"), korea ? row.npl : Money());
        ins.bind(QStringLiteral("FF"), korea ? row.forfeit : Money());
        ins.exec();
        // The insert reports no RID, so the row is read back by its keys. Later saves update by
        // this RID, and remove() deletes by it.
        row.rid = screenReadEntitlementRow(db, row.empCode, row.finPeriod, row.leaveCode)->rid;
    } else {
        // The two extra columns are in the statement only under the Korean rules, and the binds
        // below follow the same flag.
        db::Query up(db, QStringLiteral("UPDATE EMPENT SET [FULL] = :F, BF = :B, [CURRENT] = :CU, AENTITLE = :AE, "
                                        "AVAIL = :AV%1 WHERE RID = :RID")
                             .arg(korea ? QStringLiteral(", NPL = :N, FORFEIT = :FF") : QString()));
        up.bind(QStringLiteral("F"), row.full);
        up.bind(QStringLiteral("B"), row.bf);
        up.bind(QStringLiteral("CU"), row.current);
        up.bind(QStringLiteral("AE"), row.aentitle);
        up.bind(QStringLiteral("AV"), row.avail);
        if (korea) {
            up.bind(QStringLiteral("N"), row.npl);
            up.bind(QStringLiteral("FF"), row.forfeit);
        }
        up.bind(QStringLiteral("RID"), row.rid);
        up.exec();
    }
    s.newRow = false;
}

void RecalculateBandKey(LeaveEntitlementEngine& engine, const AllocationKeyKind& kind, const QString& key,
                        const QString& leaveCode, const common::SqlFilter& sessionFilter)
{
    // The column name becomes part of the SQL text, so it must pass as an identifier before use.
    // The key's value travels as a parameter instead.
    if (!db::isSafeIdentifier(kind.keyColumn))
        throw Error(QStringLiteral("Invalid key column : ") + kind.keyColumn);
    engine.LoadLeaveYearSetup(false);
    // The key condition is added to a copy of the caller's filter, so the run covers only
    // employees the session filter already lets through.
    common::SqlFilter filter = sessionFilter;
    common::SqlFilter byKey;
    byKey.sql = QStringLiteral(" and EMPLOYEE.") + kind.keyColumn + QStringLiteral(" = ");
    byKey.sql += byKey.addParam(key);
    filter.append(byKey);
    engine.options.employeeFilter = filter;
    // Clears the single employee number and the loaded list, so that nothing of an earlier
    // selection stays beside the new filter.
    engine.options.empNo.clear();
    engine.employees.clear();
    engine.state.keyColumn = kind.keyColumn;
    // First and last code are the same, which narrows the code range to the one whose bands were
    // edited.
    engine.options.firstCode = leaveCode;
    engine.options.lastCode = leaveCode;
    engine.options.processOtherCodes = true;
    // New bands are what the run is for: annual leave is worked out again
    // from them, not left at the figure of the old bands.
    engine.options.recomputeAnnual = true;
    engine.SetLeaveCode(leaveCode);
    engine.RecalculateEntitlements();
    // Commits a transaction that is still open after the run. One opened by the caller counts as
    // well, so its pending work may be committed here.
    if (engine.database().transactionDepth() > 0)
        engine.database().commit();
}

// ---- the screen ------------------------------------------------------------------------

EntitlementScreen::EntitlementScreen(LeaveEntitlementEngine& engine, Rights rights, common::SqlFilter employeeFilter)
    : engine_(engine)
    , rights_(rights)
    , employeeFilter_(std::move(employeeFilter))
{
}

QString EntitlementScreen::periodCaption() const { return QStringLiteral("Current Period : ") + engine_.state.period; }

void EntitlementScreen::open(const QString& lastEmployee)
{
    // Off while the list and the yearly setup are loaded, and on again before an employee is
    // shown, since the row on the screen works on the user's ledger copy.
    engine_.state.interactive = false;
    const LeaveContext& ctx = engine_.context();
    common::SqlFilter query = common::BuildEmployeeSql(
        common::EmployeeSqlContext::of(ctx.user.userId, ctx.period.periodYear, engine_.customer()),
        engine_.variants().originalHireDate);
    // The extra filter has to be in place before the ORDER BY text, as SQL allows no condition
    // after it.
    query.append(employeeFilter_);
    query.appendText(QStringLiteral("\norder by employee.emp_no"));
    engine_.LoadEmployees(query);
    // Employees paid for the last time before this year's first pay period
    // of their pay group are not offered.
    const QString firstPeriod = ctx.period.periodYear + QStringLiteral("01");
    // With a first period starting 1 January 2024, a last payment on 20 December 2023 drops the
    // employee. One without a last payment date stays, and so does one whose pay group has no such
    // period. The date is looked up once for each employee with a last payment.
    std::erase_if(engine_.employees, [&](const EntitlementEmployee& e) {
        if (!e.lastPaymentDate.isValid())
            return false;
        const QDate start = db::Query::scalar(engine_.database(),
                                              QStringLiteral("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND "
                                                             "PERIOD = :P"),
                                              {{QStringLiteral("G"), e.payGroup}, {QStringLiteral("P"), firstPeriod}})
                                .asDate();
        return start.isValid() && e.lastPaymentDate < start;
    });
    engine_.LoadLeaveYearSetup(false);
    // Also turns editing() off, without which moveTo() below could refuse because of a row left
    // from before.
    clearRow();
    // Set before moveTo(), which loads the row for this code.
    code_ = QStringLiteral("ANNU");
    engine_.state.interactive = true;
    if (!lastEmployee.isEmpty()) {
        // The number must match exactly. When that employee is no longer in the list, the screen
        // opens without a loaded row.
        for (int i = 0; i < int(engine_.employees.size()); ++i)
            if (engine_.employees[size_t(i)].empNo == lastEmployee) {
                moveTo(i);
                break;
            }
    }
}

// The pointer leads into the engine's employee list, so it is good only until that list is changed
// or loaded again.
const EntitlementEmployee* EntitlementScreen::employee() const
{
    if (employeeIndex_ < 0 || employeeIndex_ >= int(engine_.employees.size()))
        return nullptr;
    return &engine_.employees[size_t(employeeIndex_)];
}

void EntitlementScreen::chooseEmployee(const QString& empNo)
{
    // Matches the start of the number without regard to case and takes the first hit in list
    // order: "12" stops at 1203 before 1210. Blank input matches nobody and ends in the error.
    const QString wanted = empNo.trimmed();
    for (int i = 0; i < int(engine_.employees.size()); ++i)
        if (!wanted.isEmpty() && engine_.employees[size_t(i)].empNo.startsWith(wanted, Qt::CaseInsensitive)) {
            moveTo(i);
            return;
        }
    throw Error(QStringLiteral("Unable to locate Employee : ") + empNo);
}

void EntitlementScreen::chooseEmployeeByName(const QString& name)
{
    // Works like the search by number, so of several names with the same beginning the one earlier
    // in the list is chosen, not the first by alphabet.
    const QString wanted = name.trimmed();
    for (int i = 0; i < int(engine_.employees.size()); ++i)
        if (!wanted.isEmpty() && engine_.employees[size_t(i)].empName.startsWith(wanted, Qt::CaseInsensitive)) {
            moveTo(i);
            return;
        }
    throw Error(QStringLiteral("Unable to locate Employee : ") + name);
}

void EntitlementScreen::moveTo(int index)
{
    // An empty list must leave here, because std::clamp needs an upper bound that is not below the
    // lower one, and the upper bound would be -1.
    if (engine_.employees.empty())
        return;
    // Loading another employee clears the row, so unsaved figures have to be dealt with first.
    if (editing())
        throw Error(QStringLiteral("Please save or cancel the entitlement first."));
    // Steps past either end stay on the last or first employee: with five employees, 9 becomes 4
    // and -1 becomes 0.
    index = std::clamp(index, 0, int(engine_.employees.size()) - 1);
    employeeIndex_ = index;
    loadCurrent();
}

QString EntitlementScreen::departmentOf(const EntitlementEmployee& e) const
{
    return db::Query::scalar(engine_.database(),
                             QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'DEP' AND CODE = :C"),
                             {{QStringLiteral("C"), e.departmentCode}})
        .asString();
}

std::vector<std::pair<QString, QString>> EntitlementScreen::leaveCodes() const
{
    std::vector<std::pair<QString, QString>> out;
    // Without a chosen employee there is no scheme to test, and the codes are listed without that
    // restriction.
    const EntitlementEmployee* e = employee();
    db::Query q(engine_.database(), QStringLiteral("SELECT CODE, [DESC], N2CLAIM FROM CODE WHERE CATEGORY = 'LEA' ORDER BY CODE"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString n2 = q.text(QStringLiteral("N2CLAIM"));
        // A code offered to some leave schemes only.
        if (e && !n2.isEmpty() && common::PickListedValue(n2, e->leaveScheme) != e->leaveScheme)
            continue;
        out.emplace_back(q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC")));
    }
    return out;
}

QString EntitlementScreen::leaveCodeDescription() const
{
    const auto row = engine_.FindLeaveCode(code_);
    return row ? row->desc : QString();
}

// A choice from the list is checked strictly and refused with an error. Any other choice skips the
// test for fixed days, and a code that does not fit the employee's gender is ignored, leaving the
// current one in place.
void EntitlementScreen::chooseLeaveCode(const QString& code, bool fromList)
{
    const QString c = code.trimmed().toUpper();
    if (editing())
        throw Error(QStringLiteral("Please save or cancel the entitlement first."));
    if (fromList) {
        const auto row = engine_.FindLeaveCode(c);
        // These three may be chosen from the list without fixed days; any other code needs them.
        const bool core = c == QLatin1String("ANNU") || c == QLatin1String("HOSP") || c == QLatin1String("SICK");
        if (!core && !screenCodeHasDays(row))
            throw Error(QStringLiteral("Please do not select leave code without entitlement!"));
        if (employee() && !engine_.IsGenderAllowed(c))
            throw Error(QStringLiteral("ERR 1002 Invalid leave code selected - Gender Condition! [FIL] ")
                        + (row ? row->fil : QString()) + QStringLiteral(" [Gender] ") + employee()->sex);
    } else if (employee() && !engine_.IsGenderAllowed(c)) {
        return;
    }
    // Changed only after the checks, so a refused code leaves the shown row and its code as they
    // were.
    code_ = c;
    if (employee())
        loadCurrent();
}

// Brings the screen to the state without a row: with hasRow_ off, editing() is false, the ledger
// is empty, and setting, saving and removing return at once. The stored copy and the engine's row
// are reset together so that neither outlives the other.
void EntitlementScreen::clearRow()
{
    hasRow_ = false;
    stored_ = EntitlementRow();
    engine_.state.entRow = EntitlementRow();
    load_ = EntitlementRowLoad();
    service_.clear();
    month_ = ScreenMonthFigures();
}

void EntitlementScreen::loadCurrent()
{
    clearRow();
    const EntitlementEmployee* e = employee();
    if (!e)
        return;
    engine_.state.interactive = true;
    // Employee and leave code go into the engine first, because LoadEntitlementRowOf() takes both
    // from its state.
    if (!engine_.SetCurrentEmployee(e->empNo))
        throw Error(QStringLiteral("Unable to locate Employee : ") + e->empNo);
    engine_.SetLeaveCode(code_);
    load_ = LoadEntitlementRowOf(engine_);
    // Asked for before the stop test, so the length of service is shown even for a code that has
    // no row.
    if (!engine_.state.employee.empNo.isEmpty())
        service_ = engine_.ShowServiceLength();
    if (load_.stopped)
        return;
    hasRow_ = true;
    // A row just created keeps an empty stored copy with RID 0. That makes editing() true at once
    // and sends save() down the path for new rows.
    stored_ = load_.created ? EntitlementRow() : engine_.state.entRow;
    month_ = LedgerMonthOf(engine_);
}

bool EntitlementScreen::editing() const
{
    if (!hasRow_)
        return false;
    // A new row counts as being edited even if nothing was typed. For a stored one only the values
    // matter: changing 14 to 15 and back to 14 ends the edit.
    return stored_.rid == 0 || !screenSameStoredValues(stored_, engine_.state.entRow);
}

std::vector<LedgerRow> EntitlementScreen::ledger() const
{
    if (!hasRow_)
        return {};
    const EntitlementState& s = engine_.state;
    // Passing the user id selects the work copy, so figures not yet saved are included.
    return ReadLedgerRows(engine_.database(), engine_.context().user.userId, s.leaveYear, s.employee.empNo, s.leaveCode);
}

void EntitlementScreen::setField(Field field, Money value)
{
    if (!hasRow_ || readOnly())
        return;
    EntitlementRow& r = engine_.state.entRow;
    switch (field) {
    case Field::Full: r.full = value; break;
    case Field::Bf: r.bf = value; break;
    case Field::Current: r.current = value; break;
    case Field::Avail: r.avail = value; break;
    }
    // The codes whose first entitlement is computed are computed again; a
    // code with fixed days keeps what was typed.
    if (ComputesEntitlement(engine_))
        r.full = Money::fromDouble(engine_.ComputeEntitlement());
    // The ledger is laid out again from the changed row before the month is read, since the month
    // figures come from the work copy.
    LedgerIntoWorkCopy(engine_);
    month_ = LedgerMonthOf(engine_);
}

void EntitlementScreen::setOverwrite(bool on)
{
    if (!hasRow_ || readOnly())
        return;
    // AENTITLE serves as the mark: 999 when switched on, 0 when switched off.
    engine_.state.entRow.aentitle = on ? Money::fromUnits(999) : Money();
    LedgerIntoWorkCopy(engine_);
    month_ = LedgerMonthOf(engine_);
}

void EntitlementScreen::requireUnlocked(const QString& message) const
{
    // The lock is looked up for the employee held in the engine's state, the one whose row would
    // be written.
    if (engine_.context().isLocked(engine_.state.employee.empNo))
        throw Error(message);
}

void EntitlementScreen::save()
{
    if (!hasRow_ || readOnly())
        return;
    engine_.IsGenderAllowed(code_);
    requireUnlocked(QStringLiteral("Modify Record is denied by access control!"));
    const auto codeRow = engine_.FindLeaveCode(code_);
    // Apart from these two codes, one without fixed days is not written: the method leaves before
    // the transaction starts, and the row stays as it is.
    if (code_ != QLatin1String("SICKEXT") && code_ != QLatin1String("ANNU") && !screenCodeHasDays(codeRow))
        return;
    db::Database& db = engine_.database();
    EntitlementState& s = engine_.state;
    db::Transaction t(db);
    // A stored row has its ledger laid out anew from the edited figures and passes its old values
    // to the audit; a new row has no earlier values and passes an empty one. In both cases the
    // ledger comes before the row, because PostEntitlementRow() looks for a row already added.
    if (stored_.rid != 0) {
        engine_.UpdateMonthlyLedger();
        PostEntitlementRow(engine_, stored_);
        engine_.CopyLedger(QLatin1Char('M'));
    } else {
        engine_.CopyLedger(QLatin1Char('U'));
        PostEntitlementRow(engine_, EntitlementRow());
    }
    t.commit();
    s.newRow = false;
    // From here on the saved figures are the ones to compare with, so editing() becomes false. The
    // copy now has a RID, and the next save is an update.
    stored_ = s.entRow;
    month_ = LedgerMonthOf(engine_);
}

bool EntitlementScreen::remove()
{
    if (!hasRow_ || !removeShown())
        return false;
    // Checked before the question, so the user is not asked to confirm a deletion that would then
    // be denied.
    requireUnlocked(QStringLiteral("Delete Record is denied by access control!"));
    if (engine_.prompt().ask(QStringLiteral("Are you sure to delete leave code ?"), {ui::Button::Yes, ui::Button::No})
        != ui::Button::Yes)
        return false;
    EntitlementState& s = engine_.state;
    if (s.entRow.leaveCode != code_)
        return false;
    db::Database& db = engine_.database();
    const QString user = engine_.context().user.userId;
    db::Transaction t(db);
    // A row never saved has no EMPENT record to audit or delete, and only its ledger rows are
    // cleared.
    if (stored_.rid != 0) {
        // The audit gets the stored values, not figures typed since, as those were never in the
        // table.
        engine_.AuditEntitlementFields(stored_, stored_, true);
        db::Query::run(db, QStringLiteral("DELETE FROM EMPENT WHERE RID = :R"), {{QStringLiteral("R"), stored_.rid}});
    }
    // The empty list clears only the user's work copy, so the stored ledger needs its own delete
    // below.
    ReplaceLedgerRows(db, user, s.leaveYear, s.employee.empNo, code_, {});
    db::Query del(db, QStringLiteral("DELETE FROM EMP_LVTX WHERE %1").arg(screenLedgerWhere(false)));
    screenBindLedgerKey(del, false, QString(), s.leaveYear, s.employee.empNo, code_);
    del.exec();
    t.commit();
    // Employee and code stay chosen, but no row is shown until one is loaded again.
    clearRow();
    return true;
}

void EntitlementScreen::recalculate()
{
    if (!hasRow_ || readOnly())
        return;
    if (stored_.rid == 0) {
        // Nothing stored to recompute: the new row is saved as it stands.
        save();
        return;
    }
    engine_.Get_ServiceMth(QStringLiteral("SKIP"));
    engine_.InitialFullEntitlement();
    LedgerIntoWorkCopy(engine_);
    // The lock is tested only inside save(), after the figures were worked out. If it refuses, the
    // new figures stay in the engine's row as an unsaved edit until cancel().
    save();
}

void EntitlementScreen::cancel()
{
    if (!hasRow_)
        return;
    // A new row has no stored values to return to, so it is dropped from the screen altogether.
    if (stored_.rid == 0) {
        clearRow();
        return;
    }
    // The row is restored first, then the ledger copy, and the month last because it is read from
    // that copy.
    engine_.state.entRow = stored_;
    engine_.CopyLedger(QLatin1Char('M'));
    month_ = LedgerMonthOf(engine_);
}

QString EntitlementScreen::close()
{
    // A newly created row counts as an edit, so closing right after it appeared asks as well. A
    // read-only screen never asks.
    if (editing() && !readOnly()) {
        if (engine_.prompt().ask(QStringLiteral("Save record ?"), {ui::Button::Yes, ui::Button::No}) == ui::Button::Yes)
            save();
        else
            cancel();
    }
    const EntitlementEmployee* e = employee();
    // This number can be given to open() as lastEmployee to return to the same person; it is empty
    // when nobody was chosen.
    return e ? e->empNo : QString();
}

} // namespace velto::leave
