// The batch runs of the entitlement engine: the anniversary initialisation,
// the recomputation of one employee's year, the recalculation over the run's
// employees with its cut-off corrections, and the leave-code processing run
// with its reconciliation of leave days against the applications.
//
// Every employee of a run is one transaction: a failure rolls that employee
// back, goes to runLog and the run carries on with the next one.

#include "leave/leave_entitlement_engine.h"

#include "common/sql/employee_sql.h"
#include "common/sql/run_step.h"
#include "common/values/rounding.h"
#include "common/values/text_routines.h"
#include "leave/leave_child_care.h"
#include "leave/leave_entitlement_rows.h"
#include "leave/leave_entitlement_run_rules.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

namespace velto::leave {

namespace {

const QString kEntRunAnnu = QStringLiteral("ANNU");
const QString kEntRunSick = QStringLiteral("SICK");
const QString kEntRunHosp = QStringLiteral("HOSP");
const QString kEntRunSickExt = QStringLiteral("SICKEXT");

// 99999 days: the code has no fixed days, the ledger update sets FULL.
const Money kEntRunNoFixedDays = Money::fromUnits(99999);

bool entRunIsOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

[[noreturn]] void entRunMissingYear(const QString& period)
{
    throw Error(QStringLiteral("Unable to Locate Leave Entitlement Setup! Period : ") + period);
}

} // namespace

// ---- shared steps ---------------------------------------------------------

namespace {

// The scheme test: the code is offered to the employee's leave scheme.
bool entRunSchemeAllows(const EntitlementCodeRow& code, const EntitlementEmployee& e)
{
    return code.n2Claim.isEmpty() || common::PickListedValue(code.n2Claim, e.leaveScheme) == e.leaveScheme;
}

} // namespace

// The code filters of the runs; false: the employee may not hold the code
// and its rows of the leave year in force are removed. The leave-code
// processing run does not test the scheme.
static bool EntRunCodeFilters(LeaveEntitlementEngine& eng, const EntitlementCodeRow& code, bool schemeTest = true)
{
    const EntitlementEmployee& e = eng.state.employee;
    bool keep = !schemeTest || entRunSchemeAllows(code, e);
    bool genderTested = false;
    if (keep && code.code == QLatin1String("PATE") && e.sex == QLatin1String("M")) {
        keep = e.maritalStatus == QLatin1String("M");
        genderTested = true;
    }
    if (keep && !genderTested) {
        if ((code.fil == QLatin1String("F") && e.sex == QLatin1String("M"))
            || (code.fil == QLatin1String("M") && e.sex == QLatin1String("F")))
            keep = false;
    }
    if (keep) {
        const QDate jan1(eng.state.period.left(4).toInt(), 1, 1);
        if (entRunIsOneOf(code.code, {"PATE", "ACHILD", "SPATE"}))
            keep = eng.childCare().ChildLeaveStatus(code.code, ChildCareEmployeeOf(e), 2,
                                                    QStringLiteral("CALENDAR_MONTH"), jan1)
                   != 0;
        else if (code.code == QLatin1String("FAMILY") && eng.IsLeaveMatrixMode(QStringLiteral("XQV")))
            keep = eng.childCare().ChildLeaveStatus(code.code, ChildCareEmployeeOf(e), 12,
                                                    QStringLiteral("CALENDAR_MONTH"), jan1)
                   != 0;
    }
    if (!keep) {
        eng.SetLeaveCode(code.code);
        eng.DeleteCodeEntitlement();
    }
    return keep;
}

void LeaveEntitlementEngine::DeleteCodeEntitlement()
{
    if (!LoadLeaveYearSetup(settings_.schemeGroupMode))
        entRunMissingYear(state.period);
    SetLeaveYearRange();
    DeleteEntitlementRows(database(), state.employee.empNo, state.leaveYear, state.leaveCode, blockRows());
}

namespace {

// Stores the row, lays out its twelve months and stores what the ledger
// update changed on it.
void entRunPostAndLedger(LeaveEntitlementEngine& eng)
{
    StoreEntitlementRow(eng.database(), eng.state.entRow, eng.blockRows());
    eng.UpdateMonthlyLedger();
    StoreEntitlementRow(eng.database(), eng.state.entRow, eng.blockRows());
}

// Makes the EMPENT row of (employee, leave year, code) the row in hand,
// found or new.
void entRunOpenRow(LeaveEntitlementEngine& eng)
{
    EntitlementState& s = eng.state;
    if (auto row = ReadEntitlementRow(eng.database(), s.employee.empNo, s.leaveYear, s.leaveCode, eng.blockRows())) {
        s.entRow = *row;
        s.newRow = false;
    } else {
        s.entRow = NewEntitlementRow(s.employee.empNo, s.leaveYear, s.leaveCode);
        s.newRow = true;
    }
}

Money entRunCompute(LeaveEntitlementEngine& eng) { return Money::fromDouble(eng.ComputeEntitlement()); }

// The code recompute of RecalculateEmployee for the code in hand.
void entRunCodeRecompute(LeaveEntitlementEngine& eng, Money amount)
{
    EntitlementState& s = eng.state;
    const Variants& var = eng.variants();
    eng.SetLeaveYearRange();
    const QString code = s.leaveCode;
    // No band at the employee's present service: the year keeps its rows.
    if (code == kEntRunAnnu && eng.BandEntitlementAtService(kEntRunAnnu, QLatin1Char('E')).isZero())
        return;
    entRunOpenRow(eng);
    EntitlementRow& row = s.entRow;
    const QString mode = s.sickAllocationMode;
    if (code == QLatin1String("SICKSP")) {
        row.full = Money::fromUnits(1);
    } else if (code == QLatin1String("CSSICK") && var.compassionateSickComputed) {
        row.full = entRunCompute(eng);
    } else if (code == kEntRunSickExt) {
        row.full = entRunCompute(eng);
    } else if (code == kEntRunAnnu) {
        row.full = entRunCompute(eng);
        row.avail = eng.LieuEarnedInLeaveYear(QStringLiteral("Y"), kEntRunAnnu, s.employee.terminationDate);
    } else if (code == kEntRunSick) {
        row.full = amount > Money() ? amount : Money();
        if (entRunIsOneOf(mode, {"H", "0", "1"}) || eng.settings().sickLvEnt)
            row.full = entRunCompute(eng);
    } else if (code == kEntRunHosp) {
        row.full = amount >= Money() ? amount : Money();
        if (entRunIsOneOf(mode, {"H", "0", "1"}))
            row.full = entRunCompute(eng);
    } else if (amount != kEntRunNoFixedDays) {
        row.full = amount;
        if (s.isEntitled == QLatin1String("Y"))
            row.full = entRunCompute(eng);
    }
    entRunPostAndLedger(eng);
}

// The other-codes recompute: every code that is not one of the core codes.
void entRunOtherCodes(LeaveEntitlementEngine& eng)
{
    EntitlementState& s = eng.state;
    const Variants& var = eng.variants();
    const QStringList codes = eng.LeaveCodesInOrder();
    ui::Progress& progress = eng.progress();
    for (const QString& c : codes) {
        if (!progress.step())
            break;
        progress.start(int(codes.size()), QStringLiteral(" Employee# ") + s.employee.empNo
                                              + QStringLiteral(" [Leave Code] ") + c);
        const auto code = eng.FindLeaveCode(c);
        if (!code || !code->day || entRunIsOneOf(c, {"ANNU", "SICK", "NSP", "SICKEXT", "HOSP"}))
            continue;
        eng.SetLeaveCode(c);
        if (!EntRunCodeFilters(eng, *code))
            continue;
        if (!(*code->day > Money()))
            continue;
        Money amount = eng.FclSchemeDays(c, *code->day);
        if (c == QLatin1String("EMATE") || c == QLatin1String("EMATE_2")) {
            if (!var.extendedMaternityAsCoded
                && s.employee.dayWorkPerWeek >= 5)
                amount = common::RoundDec(2, Money::fromDouble(4 * s.employee.dayWorkPerWeek));
        }
        if (!eng.LoadLeaveYearSetup(eng.settings().schemeGroupMode))
            entRunMissingYear(s.period);
        eng.SetLeaveYearRange();
        s.isEntitled = code->isEntitled.isEmpty() ? QStringLiteral("F") : code->isEntitled;
        entRunCodeRecompute(eng, amount);
    }
    progress.end();
}

} // namespace

void LeaveEntitlementEngine::RecalculateEmployee(bool allStatutory)
{
    EntitlementState& s = state;
    if (!LoadLeaveYearSetup(true))
        entRunMissingYear(s.period);
    SetLeaveYearRange();
    // The child-care matrix works on the employee's leave year, whatever
    // year the codes below leave in force.
    const int matrixYear = s.leaveYear.toInt();
    const int matrixMonth = s.startMonth;
    const auto recompute = [&](const QString& code, Money amount, bool schemeTest) {
        const auto row = FindLeaveCode(code);
        SetLeaveCode(code);
        if (schemeTest && !(row && entRunSchemeAllows(*row, s.employee)))
            return;
        entRunCodeRecompute(*this, amount);
    };
    const auto dayOf = [&](const QString& code) {
        const auto row = FindLeaveCode(code);
        return row && row->day ? *row->day : Money();
    };
    if (allStatutory) {
        s.isEntitled = QStringLiteral("F");
        recompute(kEntRunAnnu, Money(), false);
        if (FindLeaveCode(kEntRunSickExt))
            recompute(kEntRunSickExt, Money(), true);
        recompute(kEntRunHosp, dayOf(kEntRunHosp), true);
        recompute(kEntRunSick, dayOf(kEntRunSick), true);
        for (const char* c : {"ECHILD", "ACHILD", "SPATE", "PATE"}) {
            if (!FindLeaveCode(QLatin1String(c)))
                continue;
            s.isEntitled = QStringLiteral("F");
            recompute(QLatin1String(c), kEntRunNoFixedDays, true);
        }
    } else {
        for (const QString& c : {kEntRunAnnu, kEntRunSick, kEntRunHosp, kEntRunSickExt}) {
            const auto row = FindLeaveCode(c);
            if (!row) {
                if (c == kEntRunSickExt)
                    break;
                continue;
            }
            s.isEntitled = QStringLiteral("F");
            recompute(c, dayOf(c), true);
        }
    }
    entRunOtherCodes(*this);
    if (IsLeaveMatrixMode(QStringLiteral("ALL")))
        ProcessChildCareMatrix(matrixYear, matrixMonth, s.period);
}

void LeaveEntitlementEngine::recalculateInTransaction(const QString& period, const QString& empNo,
                                                      const QString& groupingField, bool allStatutory)
{
    state.period = period;
    options.period = period;
    if (!SetCurrentEmployee(empNo))
        return;
    if (!groupingField.isEmpty())
        state.keyColumn = groupingField;
    RecalculateEmployee(allStatutory);
}

// The employee master's recomputation after a save: the employee's current
// leave year, in its own transaction (the form's save has committed).
void LeaveEntitlementEngine::recalculateEmployee(const QString& period, const QString& empNo,
                                                 const QString& groupingField, bool allStatutory)
{
    db::Transaction t(database());
    recalculateInTransaction(period, empNo, groupingField, allStatutory);
    t.commit();
}

EntitlementBlockRows* LeaveEntitlementEngine::blockRows()
{
    return block_ && block_->active() ? block_.get() : nullptr;
}

void LeaveEntitlementEngine::recalculateEmployees(const QString& period, const QStringList& empNos,
                                                  const QString& groupingField, bool allStatutory)
{
    runLog = {};
    db::Database& db = database();
    // The leave years an employee's rows may fall in: his anniversary year
    // may start in the year before the period's.
    const int year = period.left(4).toInt();
    const QStringList years = {QString::number(year - 1), QString::number(year), QString::number(year + 1)};
    const bool original = variants_.originalHireDate;
    bool cancelled = false;
    for (qsizetype at = 0; at < empNos.size() && !cancelled; at += kEntitlementBlockSize) {
        const QStringList block = empNos.mid(at, kEntitlementBlockSize);
        bool failed = false;
        try {
            db::Transaction t(db);
            block_ = std::make_unique<EntitlementBlockRows>();
            block_->read(db, block, years, original);
            for (const QString& empNo : block) {
                if (!progress_.step()) {
                    cancelled = true;
                    break;
                }
                recalculateInTransaction(period, empNo, groupingField, allStatutory);
                // The employee's held inserts go now, a few statements of
                // many rows; held for the whole block they would be looked
                // through by every statement of it.
                db.sendHeldWrite();
            }
            block_.reset();
            t.commit();
        } catch (const ui::UnexpectedPrompt&) {
            block_.reset();
            throw;
        } catch (const std::exception&) {
            // velto::Error and the rest: the block is rolled back, and its
            // employees go again one transaction each.
            block_.reset();
            failed = true;
        }
        if (!failed) {
            // The rows written so far tell the planner what the run's tables
            // look like now: a block's reads planned while they were nearly
            // empty would scan them whole as they grow (PostgreSQL).
            db.refreshStatistics({QStringLiteral("EMPENT"), QStringLiteral("EMP_LVTX")},
                                 {QStringLiteral("EMPLOYEE"), QStringLiteral("EMPLIEU")});
            continue;
        }
        for (const QString& empNo : block) {
            common::runStep(db, runLog, empNo,
                            [&] { recalculateInTransaction(period, empNo, groupingField, allStatutory); });
        }
    }
}

// ---- anniversary initialisation ---------------------------------------------

namespace {

// The brought-forward and range of the next anniversary year of the code in
// hand; returns the B/F.
Money entRunNextYearStep(LeaveEntitlementEngine& eng)
{
    EntitlementState& s = eng.state;
    const QDate start = eng.GetEntitlementStartDate();
    const QString leaveYear = common::LeaveYearForDate(s.period, false, start, QDate::currentDate());
    Money bf;
    if (s.leaveCode == kEntRunAnnu) {
        AnniversaryCarryInput in;
        in.rule = s.yearRow.leaveEntitlement;
        if (const auto m12 = ReadLedgerMonth(eng.database(), leaveYear, s.employee.empNo, kEntRunAnnu,
                                             QStringLiteral("12")))
            in.month12 = {true, m12->txBalance, m12->txTake, m12->txEntitle};
        if (in.rule == QLatin1String("C")) {
            if (const auto row = ReadEntitlementRow(eng.database(), s.employee.empNo, leaveYear, kEntRunAnnu))
                in.closingBf = row->bf;
        }
        if (in.month12.present && (in.rule == QLatin1String("M") || in.rule == QLatin1String("P"))) {
            in.bandLimit = eng.BandEntitlementAtService(kEntRunAnnu, QLatin1Char('B'));
            if (in.rule == QLatin1String("P"))
                in.bandEntitlement = eng.BandEntitlementAtService(kEntRunAnnu, QLatin1Char('P'));
        }
        bf = AnniversaryBroughtForward(in);
    }
    const NextLeaveYear next = NextAnniversaryYear(leaveYear, start.isValid() ? start.month() : s.startMonth);
    s.fixedRange = true;
    s.leaveYear = next.period;
    s.startYear = next.startYear;
    s.startMonth = next.startMonth;
    s.endYear = next.endYear;
    s.endMonth = next.endMonth;
    s.startSerial = next.startSerial();
    s.endSerial = next.endSerial();
    return bf;
}

void entRunNewYearRow(LeaveEntitlementEngine& eng, Money bf)
{
    EntitlementState& s = eng.state;
    const Variants& var = eng.variants();
    // The next-year step has set the new anniversary year: it stands.
    if (!(s.fixedRange && eng.IsAnniversaryLeaveYear()))
        eng.SetLeaveYearRange();
    entRunOpenRow(eng);
    EntitlementRow& row = s.entRow;
    const QString code = s.leaveCode;
    const auto dayOf = [&](const QString& c) {
        const auto r = eng.FindLeaveCode(c);
        return r && r->day && *r->day > Money() ? *r->day : Money();
    };
    if ((code == QLatin1String("CSSICK") && var.compassionateSickComputed) || code == kEntRunAnnu
        || code == kEntRunSickExt) {
        row.full = entRunCompute(eng);
    } else if (code == QLatin1String("SICKSP")) {
        row.full = Money::fromUnits(1);
    } else if (code == kEntRunSick) {
        row.full = dayOf(kEntRunSick);
        if (s.sickAllocationMode == QLatin1String("Y")) {
            if (!var.koreanLeave || eng.GetEntitlementStartDate().year() == s.startYear)
                row.full = entRunCompute(eng);
        }
    } else if (code == kEntRunHosp) {
        row.full = dayOf(kEntRunHosp);
    } else if ((code == QLatin1String("EMATE") || code == QLatin1String("EMATE_2"))
               && var.extendedMaternityAsCoded) {
        const auto r = eng.FindLeaveCode(code);
        row.full = r && r->day ? *r->day : Money();
    }
    row.bf = bf;
    entRunPostAndLedger(eng);
}

void entRunAnniversaryEmployee(LeaveEntitlementEngine& eng, int loginMonth)
{
    EntitlementState& s = eng.state;
    const EntitlementEmployee& e = s.employee;
    s.terminationInEffect = e.terminationDate;
    if (!eng.LoadLeaveYearSetup(eng.settings().schemeGroupMode))
        entRunMissingYear(s.period);
    if (!AnniversaryMonthDue(loginMonth, e.changeDate, e.hiredDate))
        return;
    QString last;
    for (const QString& c : {kEntRunAnnu, kEntRunSick, kEntRunHosp, kEntRunSickExt}) {
        if (c == kEntRunSickExt && !eng.FindLeaveCode(c))
            break;
        eng.SetLeaveCode(c);
        last = c;
        if (eng.IsAnniversaryLeaveYear()) {
            const Money bf = entRunNextYearStep(eng);
            entRunNewYearRow(eng, bf);
        }
    }
    eng.SetLeaveCode(last);
    if (!eng.IsAnniversaryLeaveYear())
        return;
    // The other codes of the new anniversary year.
    const QStringList codes = eng.LeaveCodesInOrder();
    ui::Progress& progress = eng.progress();
    progress.start(int(codes.size()), QStringLiteral("Initialize Leave"));
    for (const QString& c : codes) {
        if (!progress.step())
            break;
        if (entRunIsOneOf(c, {"ANNU", "SICK", "NSP", "SICKEXT", "HOSP"}))
            continue;
        const auto code = eng.FindLeaveCode(c);
        eng.SetLeaveCode(c);
        if (!code || !EntRunCodeFilters(eng, *code))
            continue;
        entRunNextYearStep(eng);
        if (code->varBudget == QLatin1String("C")) {
            // A calendar-year code opens the calendar year after the period's.
            const int y = s.period.left(4).toInt() + 1;
            s.leaveYear = QString::number(y);
            s.startYear = s.endYear = y;
            s.startMonth = 1;
            s.endMonth = 12;
            s.startSerial = y * 12 + 1;
            s.endSerial = y * 12 + 12;
        }
        if (code->day && *code->day > Money())
            entRunNewYearRow(eng, Money());
    }
    progress.end();
}

} // namespace

void LeaveEntitlementEngine::InitializeAnniversaryPeriod()
{
    runLog = {};
    EntitlementState& s = state;
    const QString period = s.period.isEmpty() ? ctx_.period.editPeriod : s.period;
    s.period = period;
    const int loginMonth = ctx_.period.editPeriod.mid(4, 2).toInt();
    if (!LoadLeaveYearSetup(false))
        entRunMissingYear(period);
    const QString cat = s.yearRow.category;
    s.keyColumn = cat == QLatin1String("C")   ? QStringLiteral("CATEGORY_CODE")
                  : cat == QLatin1String("L") ? QStringLiteral("LEAVE_SCHEME")
                                              : QStringLiteral("JOB_GRADE_CODE");
    const QStringList empNos = RunEmployeeNumbers(*this);
    for (const QString& empNo : empNos) {
        if (!progress_.step())
            break;
        progress_.start(int(empNos.size()), QStringLiteral("Process Leave Entitlement : ") + empNo);
        common::runStep(database(), runLog, empNo, [&] {
            if (!SetCurrentEmployee(empNo))
                return;
            s.period = period;
            entRunAnniversaryEmployee(*this, loginMonth);
        });
    }
    progress_.end();
}

// ---- recalculation --------------------------------------------------------------

namespace {

// Cut-off correction of the employee's CURRENT for the code in hand.
void entRunCutOff(LeaveEntitlementEngine& eng, int tag, const QString& previousYear, const QString& month)
{
    EntitlementState& s = eng.state;
    db::Database& db = eng.database();
    const QString& emp = s.employee.empNo;
    const Money limit = eng.options.otherOverride;
    auto row = ReadEntitlementRow(db, emp, s.leaveYear, s.leaveCode);
    const auto thisMonth = ReadLedgerMonth(db, s.leaveYear, emp, s.leaveCode, month);
    std::optional<Money> current;
    if (tag == 98) {
        Money open;
        if (const auto last = ReadEntitlementRow(db, emp, previousYear, s.leaveCode))
            open = last->bf;
        if (const auto m12 = ReadLedgerMonth(db, previousYear, emp, s.leaveCode, QStringLiteral("12")))
            open -= m12->txTake;
        if (thisMonth)
            open -= thisMonth->txTake;
        if (row)
            current = CutOffFromLastYearBf(open, limit);
        else
            return;
        if (!current) {
            // Nothing to change, but the ledger is laid out again as after a post.
            if (!(open > Money()))
                return;
        }
    } else {
        if (!row || !thisMonth)
            return;
        current = CutOffFromThisYearBf(row->bf, thisMonth->txTake, limit);
        if (!current)
            return;
    }
    s.entRow = *row;
    if (current)
        s.entRow.current = *current;
    entRunPostAndLedger(eng);
}

// The lieu adjustment step of the leave utilities; returns the correction.
Money entRunLieuAdjustment(LeaveEntitlementEngine& eng)
{
    const EntitlementRunOptions& o = eng.options;
    if (!o.utilityMode || !o.adjustmentMode)
        return o.adjustmentAmount;
    LieuAdjustment adj;
    adj.empNo = eng.state.employee.empNo;
    adj.leaveCode = eng.state.leaveCode;
    adj.date = o.adjustmentDate;
    adj.amount = o.adjustmentAmount;
    adj.reason = o.adjustmentReason;
    adj.expiry = o.expiryDate;
    adj.hired = eng.state.employee.hiredDate;
    adj.termination = eng.state.employee.terminationDate;
    const LieuAdjustmentResult r = ApplyLieuAdjustment(eng.database(), adj);
    if (IsLieuDeletionRequest(o.adjustmentAmount))
        eng.options.cutOffFlag = r.cutOffRow;
    return r.correction;
}

} // namespace

void LeaveEntitlementEngine::RecalculateEntitlements()
{
    runLog = {};
    EntitlementState& s = state;
    if (options.utilityMode) {
        s.period = ctx_.period.editPeriod;
        if (!LoadLeaveYearSetup(settings_.schemeGroupMode))
            entRunMissingYear(s.period);
    }
    if (s.leaveCode.isEmpty())
        SetLeaveCode(kEntRunAnnu);
    const QString code = s.leaveCode;
    const QString loginYear = ctx_.period.editPeriod.left(4);
    const QStringList empNos = RunEmployeeNumbers(*this);
    progress_.start(int(empNos.size()), QStringLiteral("Leave Re-calculation "));
    for (const QString& empNo : empNos) {
        if (!progress_.step())
            break;
        progress_.setText(QStringLiteral("Employee# : ") + empNo);
        common::runStep(database(), runLog, empNo, [&] {
            if (!SetCurrentEmployee(empNo))
                return;
            s.terminationInEffect = s.employee.terminationDate;
            if (options.tag == 99999 && !s.terminationInEffect.isValid())
                s.terminationInEffect = QDate::currentDate();
            if (s.terminationInEffect.isValid() && s.terminationInEffect.year() < loginYear.toInt())
                return;
            SetLeaveCode(code);
            if (!LoadLeaveYearSetup(settings_.schemeGroupMode))
                entRunMissingYear(s.period);
            SetLeaveYearRange();
            const QString previousYear = QString::number(s.leaveYear.toInt() - 1);
            const QString month = common::FinancialMonthNo(s.period, s.startYear, s.startMonth).rightJustified(2, QLatin1Char('0'));
            Get_ServiceMth(QString());
            if (options.tag == 98 || options.tag == 99) {
                entRunCutOff(*this, options.tag, previousYear, month);
                return;
            }
            // The per-code step adds the adjustment amount to CURRENT; in a
            // deletion run that is this employee's own correction, and the
            // deletion request stays for the next employee.
            const Money requested = options.adjustmentAmount;
            options.adjustmentAmount = entRunLieuAdjustment(*this);
            struct Restore {
                Money& slot;
                Money value;
                ~Restore() { slot = value; }
            } restore{options.adjustmentAmount, requested};
            if (!options.firstCode.startsWith(QLatin1String("LIEU")) && !options.lastCode.startsWith(QLatin1String("LIEU")))
                ProcessEntitlementCodes();
        });
    }
    progress_.end();
}

void LeaveEntitlementEngine::RecalculateCodeEntitlement()
{
    EntitlementState& s = state;
    EntitlementRow& row = s.entRow;
    const Variants& var = variants();
    row.leaveCode = s.leaveCode;
    row.empCode = s.employee.empNo;
    row.finPeriod = s.leaveYear;
    row.avail = LieuEarnedInLeaveYear(QStringLiteral("Y"), s.leaveCode, s.employee.terminationDate);
    const QString code = s.leaveCode;
    const auto codeRow = FindLeaveCode(code);
    const auto dayOf = [&](const std::optional<EntitlementCodeRow>& r) { return r && r->day ? *r->day : Money(); };
    if (options.adjustmentMode) {
        ComputeEntitlement();
        if (options.cutOffFlag)
            row.current += options.adjustmentAmount;
    } else if (code == kEntRunAnnu) {
        if (options.recomputeAnnual)
            row.full = entRunCompute(*this);
    } else if (code == kEntRunSickExt) {
        row.full = entRunCompute(*this);
    } else if (code == QLatin1String("CSSICK") && var.compassionateSickComputed) {
        row.full = entRunCompute(*this);
    } else if (code == kEntRunSick
               && (options.sickOverride > Money() || entRunIsOneOf(s.sickAllocationMode, {"Y", "H"})
                   || IsSickAllocationMode())) {
        if (codeRow)
            s.isEntitled = codeRow->isEntitled;
        Money v = options.sickOverride;
        if (IsSickAllocationMode())
            v = entRunCompute(*this);
        else if (v.isZero())
            v = dayOf(codeRow);
        options.sickOverride = v;
        row.full = v;
        if (s.employee.hiredDate.isValid() && s.employee.hiredDate.year() >= ctx_.period.editPeriod.left(4).toInt()
            && s.isEntitled == QLatin1String("Y"))
            row.full = entRunCompute(*this);
    } else if (code == kEntRunHosp
               && (options.hospitalOverride > Money() || entRunIsOneOf(s.sickAllocationMode, {"Y", "H", "0", "1"}))) {
        if (codeRow)
            s.isEntitled = codeRow->isEntitled;
        Money v = options.hospitalOverride;
        if (codeRow && v.isZero()) {
            v = dayOf(codeRow);
            options.hospitalOverride = v;
        }
        row.full = v;
        if (s.employee.hiredDate.isValid() && s.employee.hiredDate.year() >= ctx_.period.editPeriod.left(4).toInt()
            && s.isEntitled == QLatin1String("Y"))
            row.full = entRunCompute(*this);
    } else if (code == QLatin1String("EMATE")) {
        if (var.extendedMaternityAsCoded) {
            if (codeRow)
                row.full = !options.otherOverride.isZero() ? options.otherOverride : dayOf(codeRow);
        } else if (s.employee.dayWorkPerWeek >= 5) {
            row.full = common::RoundDec(2, Money::fromDouble(4 * s.employee.dayWorkPerWeek));
            if (!FindLeaveCode(QStringLiteral("EMATE_2")))
                row.full = row.full.mul(qint64(2));
        }
    } else if (options.processOtherCodes && codeRow) {
        s.isEntitled = codeRow->isEntitled;
        row.full = !options.otherOverride.isZero() ? options.otherOverride : dayOf(codeRow);
        if (s.isEntitled == QLatin1String("Y"))
            row.full = entRunCompute(*this);
        else
            row.full = FclSchemeDays(code, row.full);
    }
    entRunPostAndLedger(*this);
}

void LeaveEntitlementEngine::UpdateLieuAvailable(const EntitlementEmployee& employee)
{
    EntitlementState& s = state;
    const bool anniversary = IsAnniversaryLeaveYear();
    const QDate entStart = GetEntitlementStartDate();
    const QDate from = anniversary ? entStart : s.yearRow.startDate;
    Money sum;
    db::Query q(database(), QStringLiteral("SELECT LEAVE_DATE, LVDAY, LVHOUR, APPROVAL FROM EMPLIEU WHERE EMP_NO = :E "
                                           "AND LEAVE_CODE = :C AND LEAVE_DATE >= :F ORDER BY LEAVE_DATE"));
    q.bind(QStringLiteral("E"), employee.empNo).bind(QStringLiteral("C"), s.leaveCode).bind(QStringLiteral("F"), from);
    q.open();
    for (; !q.eof(); q.next()) {
        const QDate d = q.date(QStringLiteral("LEAVE_DATE"));
        if (anniversary) {
            const QString p = QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
            if (common::LeaveYearForDate(p, false, entStart, QDate()) != s.leaveYear)
                continue;
        } else if (d > s.yearRow.endDate) {
            break;
        }
        if (!IsApprovedLieuRow(q.text(QStringLiteral("APPROVAL"))))
            continue;
        if (employee.terminationDate.isValid() && employee.terminationDate < d)
            continue;
        sum += q.money(QStringLiteral("LVDAY")) + q.money(QStringLiteral("LVHOUR"));
    }
    if (auto row = ReadEntitlementRow(database(), employee.empNo, s.leaveYear, s.leaveCode)) {
        row->avail = sum;
        StoreEntitlementRow(database(), *row);
    }
}

namespace {

// Rewrites the taken, entitlement and balance columns of the code's twelve
// months from the taken-by-month table.
void entRunRewriteLedger(LeaveEntitlementEngine& eng, const QString& code, const QString& year)
{
    EntitlementState& s = eng.state;
    db::Database& db = eng.database();
    const QString& emp = s.employee.empNo;
    EntitlementRow ent = NewEntitlementRow(emp, year, code);
    if (auto row = ReadEntitlementRow(db, emp, year, code)) {
        ent = *row;
        ent.avail = eng.LieuEarnedInLeaveYear(QStringLiteral("Y"), code, s.employee.terminationDate);
        StoreEntitlementRow(db, ent);
    }
    for (int n = 1; n <= 12; ++n) {
        const QString month = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const auto existing = ReadLedgerMonth(db, year, emp, code, month);
        const LedgerRewriteFigures f = RewriteLedgerMonth(ent.bf, ent.current, ent.avail,
                                                        existing ? existing->txTotal : Money(), s.takenByMonth[n]);
        if (existing) {
            db::Query::run(db, QStringLiteral("UPDATE EMP_LVTX SET TXBF = :BF, TXENTITLE = :EN, TXTAKE = :TK, "
                                              "TXBALANCE = :BA WHERE RID = :R"),
                           {{QStringLiteral("BF"), f.txbf}, {QStringLiteral("EN"), f.txentitle},
                            {QStringLiteral("TK"), f.txtake}, {QStringLiteral("BA"), f.txbalance},
                            {QStringLiteral("R"), existing->rid}});
        } else {
            db::Query::run(db, QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], "
                                              "TXBF, TXENTITLE, TXTAKE, TXBALANCE) VALUES (:P, :E, :C, :P, :M, :BF, "
                                              ":EN, :TK, :BA)"),
                           {{QStringLiteral("P"), year}, {QStringLiteral("E"), emp}, {QStringLiteral("C"), code},
                            {QStringLiteral("M"), month}, {QStringLiteral("BF"), f.txbf},
                            {QStringLiteral("EN"), f.txentitle}, {QStringLiteral("TK"), f.txtake},
                            {QStringLiteral("BA"), f.txbalance}});
        }
    }
}

QStringList entRunCodesCountedWith(db::Database& db, const QString& code)
{
    QStringList codes;
    db::Query q(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'LEA' AND N1CLAIM = :C"));
    q.bind(QStringLiteral("C"), code);
    q.open();
    for (; !q.eof(); q.next())
        codes << q.text(QStringLiteral("CODE"));
    return codes;
}

Money entRunSickLeft(LeaveEntitlementEngine& eng, const QString& year)
{
    const auto m12 = ReadLedgerMonth(eng.database(), year, eng.state.employee.empNo, kEntRunSick, QStringLiteral("12"));
    return m12 ? m12->txTotal - eng.state.takenByMonth[12] : Money();
}

} // namespace

void LeaveEntitlementEngine::RefreshTakenLedger(const QString& y)
{
    EntitlementState& s = state;
    db::Database& db = database();
    const QString& emp = s.employee.empNo;
    s.takenByMonth.fill(Money());
    const QString code = s.leaveCode;
    const bool pair = s.hospitalIncludesSick;
    if (pair && code == kEntRunSick && ReadEntitlementRow(db, emp, y, kEntRunSick)) {
        for (const QString& c : entRunCodesCountedWith(db, kEntRunSick))
            TakenByMonth(c);
        TakenByMonth(kEntRunSick);
        TakenByMonthWithLimit(true, kEntRunHosp, entRunSickLeft(*this, y));
        entRunRewriteLedger(*this, kEntRunSick, y);
        s.takenByMonth.fill(Money());
        TakenByMonth(kEntRunSick);
        TakenByMonth(kEntRunHosp);
        entRunRewriteLedger(*this, kEntRunHosp, y);
    } else if (pair && code == kEntRunHosp && ReadEntitlementRow(db, emp, y, kEntRunHosp)) {
        for (const QString& c : entRunCodesCountedWith(db, kEntRunSick))
            TakenByMonth(c);
        TakenByMonth(kEntRunSick);
        TakenByMonth(kEntRunHosp);
        entRunRewriteLedger(*this, kEntRunHosp, y);
        s.takenByMonth.fill(Money());
        TakenByMonth(kEntRunSick);
        const Money left = entRunSickLeft(*this, y);
        TakenByMonthWithLimit(true, kEntRunHosp, left);
        entRunRewriteLedger(*this, kEntRunSick, y);
    } else if (ReadEntitlementRow(db, emp, y, code)) {
        TakenByMonth(code);
        QString lastCounted;
        for (const QString& c : entRunCodesCountedWith(db, code)) {
            if (c == code)
                continue;
            TakenByMonth(c);
            lastCounted = c;
        }
        if (!lastCounted.isEmpty())
            for (const QString& c : entRunCodesCountedWith(db, lastCounted))
                TakenByMonth(c);
        entRunRewriteLedger(*this, code, y);
    }
}

// ---- leave-code processing and reconciliation ----------------------------------

namespace {

struct EntRunApplication {
    qint64 id = 0;
    QString leaveCode;
    QDate start, end;
    QString approved;
};

// Whether the day belongs to its application; with ask an unmatched day is
// offered for deletion (OK deletes it and gives false, No keeps it as
// matched).
bool entRunDayInApplication(LeaveEntitlementEngine& eng, const QList<EntRunApplication>& apps, qint64 dayRid,
                            qint64 dayId, QDate date, const QString& code, bool ask)
{
    bool match = false;
    for (const EntRunApplication& a : apps) {
        if (a.id != dayId)
            continue;
        match = a.leaveCode == code && a.start <= date && date <= a.end;
        if (!ask)
            match = match && (a.approved == QLatin1String("Y") || a.approved == QLatin1String("c"));
        break;
    }
    if (!ask || match)
        return match;
    const QString text = QStringLiteral("System detect employee : ") + eng.state.employee.empNo
                         + QStringLiteral(" Leave Code ") + code + QStringLiteral(" Date : ")
                         + date.toString(QStringLiteral("dd/MM/yyyy"))
                         + QStringLiteral(" not match in the leave Application record, Do you wish to delete it ?");
    if (eng.prompt().ask(text, {ui::Button::Ok, ui::Button::No}, ui::Button::Ok, ui::Icon::Warning) == ui::Button::Ok) {
        db::Query::run(eng.database(), QStringLiteral("DELETE FROM LEAV_TRX WHERE RID = :R"),
                       {{QStringLiteral("R"), dayRid}});
        return false;
    }
    return true;
}

} // namespace

static void EntRunReconcileTakenDays(LeaveEntitlementEngine& eng, int year)
{
    EntitlementState& s = eng.state;
    db::Database& db = eng.database();
    const QString& emp = s.employee.empNo;
    QList<EntRunApplication> apps;
    {
        db::Query q(db, QStringLiteral("SELECT ID, LEAVE_CODE, START_DATE, END_DATE, APRROVED FROM EMPLEAVE WHERE EMPCODE = :E"));
        q.bind(QStringLiteral("E"), emp);
        q.open();
        for (; !q.eof(); q.next())
            apps.append({q.integer(QStringLiteral("ID")), q.text(QStringLiteral("LEAVE_CODE")),
                         q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("END_DATE")),
                         q.text(QStringLiteral("APRROVED"))});
    }
    const QDate entStart = eng.GetEntitlementStartDate();
    const bool cancelCounts = eng.settings().processCancel;
    struct Day {
        qint64 rid, id;
        QDate date;
        QString approved;
    };
    for (int month = 1; month <= 12; ++month) {
        QList<Day> days;
        db::Query q(db, QStringLiteral("SELECT RID, ID, [DATE], APPROVED FROM LEAV_TRX WHERE EMPCODE = :E AND "
                                       "LEAVE_CODE = :C AND [YEAR] = :Y AND [MONTH] = :M ORDER BY [DATE], RID"));
        q.bind(QStringLiteral("E"), emp).bind(QStringLiteral("C"), s.leaveCode);
        q.bind(QStringLiteral("Y"), year).bind(QStringLiteral("M"), month);
        q.open();
        for (; !q.eof(); q.next())
            days.append({q.integer(QStringLiteral("RID")), q.integer(QStringLiteral("ID")),
                         q.date(QStringLiteral("DATE")), q.text(QStringLiteral("APPROVED"))});
        for (const Day& d : days) {
            if (entStart.isValid() && d.date < entStart)
                continue;
            if (d.approved == QLatin1String("Z") && cancelCounts)
                continue;
            if (d.approved == QLatin1String("Y") || d.approved == QLatin1String("c")) {
                entRunDayInApplication(eng, apps, d.rid, d.id, d.date, s.leaveCode, true);
            } else if (entRunDayInApplication(eng, apps, d.rid, d.id, d.date, s.leaveCode, false)) {
                db::Query::run(db, QStringLiteral("UPDATE LEAV_TRX SET APPROVED = 'Y' WHERE RID = :R"),
                               {{QStringLiteral("R"), d.rid}});
            }
        }
    }
    eng.RefreshTakenLedger(QString::number(year));
}

void LeaveEntitlementEngine::ProcessEntitlementCodes()
{
    EntitlementState& s = state;
    const QStringList codes = RunLeaveCodes(database());
    const QString& emp = s.employee.empNo;
    for (const QString& c : codes) {
        if (c < options.firstCode)
            continue;
        if (!options.lastCode.isEmpty() && c > options.lastCode)
            break;
        if (!progress_.step())
            break;
        const auto code = FindLeaveCode(c);
        if (!code)
            continue;
        SetLeaveCode(c);
        s.isEntitled = code->isEntitled.isEmpty() ? s.isEntitled : code->isEntitled;
        const QString suffix = c + QStringLiteral(" Employee # ") + emp;
        progress_.start(100, QStringLiteral("Process Entitlement : Leave Code :") + suffix);
        if (!entRunIsOneOf(c, {"ANNU", "SICKEXT"}) && !code->day)
            continue;
        if (!EntRunCodeFilters(*this, *code, false))
            continue;
        SetLeaveYearRange();
        EntRunReconcileTakenDays(*this, s.leaveYear.toInt());
        if (options.refreshLieu)
            UpdateLieuAvailable(s.employee);
        if (auto row = ReadEntitlementRow(database(), emp, s.leaveYear, c)) {
            s.entRow = *row;
            s.newRow = false;
            progress_.setText(QStringLiteral("Process Entitlement - ProcessLV 1 : Leave Code :") + suffix);
            RecalculateCodeEntitlement();
            progress_.setText(QStringLiteral("Process Entitlement = ProcessLV 2 : Leave Code :") + suffix);
        } else if (options.processOtherCodes || entRunIsOneOf(c, {"SICKEXT", "SICK", "HOSP", "ANNU"})) {
            s.entRow = NewEntitlementRow(emp, s.leaveYear, c);
            s.newRow = true;
            progress_.setText(QStringLiteral("Process Entitlement - ProcessLV 3 : Leave Code :") + suffix);
            RecalculateCodeEntitlement();
            progress_.setText(QStringLiteral("Process Entitlement - ProcessLV 4 : Leave Code :") + suffix);
        }
    }
}

// ---- what other subsystems call -------------------------------------------------

bool LeaveEntitlementEngine::listsEmployee(const QString& empNo) { return SetCurrentEmployee(empNo); }

void LeaveEntitlementEngine::recalculateCode(const QString& empNo, const QString& leaveCode, const QString& period)
{
    if (!SetCurrentEmployee(empNo))
        return;
    state.period = period;
    options.period = period;
    options.firstCode = options.lastCode = leaveCode;
    SetLeaveCode(leaveCode);
    if (!LoadLeaveYearSetup(settings_.schemeGroupMode))
        entRunMissingYear(period);
    SetLeaveYearRange();
    UpdateLieuAvailable(state.employee);
    if (auto row = ReadEntitlementRow(database(), empNo, state.leaveYear, leaveCode)) {
        state.entRow = *row;
        RecalculateCodeEntitlement();
    }
}

} // namespace velto::leave
