// The month rules of the leave ledger: how one EMP_LVTX month row is worked
// out for ordinary accrual, statutory sick and hospitalisation leave, child
// care, menstrual and special sick leave. The month loop posts the row.

#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_rows.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <cmath>

namespace velto::leave {

namespace {

Money ruleDays(qint64 days) { return Money::fromUnits(days); }
const Money kRuleHundredth = Money::fromRaw(100);

QString ruleYm(QDate d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString(); }

QDate ruleLedgerMonthStart(const EntitlementState& s)
{
    return common::AddMonthsClamped(s.monthIndex - 1, QDate(s.startYear, s.startMonth, 1));
}

// CHANGE_DATE when a scheme change started the service, else the hire date.
QDate ruleServiceStart(const EntitlementEmployee& e)
{
    return e.changeDate.isValid() && e.oldLeaveScheme.isEmpty() ? e.changeDate : e.hiredDate;
}

int ruleCompletedMonths(const EntitlementState& s)
{
    const QDate start = ruleServiceStart(s.employee);
    return s.startSerial + s.monthIndex - 1 - (start.isValid() ? common::MonthSerial(start) : 0);
}

void ruleWriteFor(EntitlementState& s, Money credits, Money amount)
{
    LedgerRow& r = s.ledgerRow;
    r.txTotal = amount;
    r.txBf = credits;
    r.txEntitle = credits + amount;
    r.txBalance = credits + amount - r.txTake;
}

Money ruleCredits(const EntitlementState& s) { return s.entRow.bf + s.entRow.current + s.entRow.avail; }

// Completed months and the statutory schedule of one month: the increment
// when the service passes t months, and the whole figure reached at t for
// the first ledger month.
struct StatutorySchedule {
    std::array<int, 8> increment;   // t = 0..7 (7: 7 or more)
    std::array<int, 8> firstMonth;  // figure of ledger month 1 by t
    int longService;
};

int statutoryAt(const std::array<int, 8>& table, int t)
{
    if (t < 0)
        return 0;
    return table[size_t(std::min(t, 7))];
}

} // namespace

void LeaveEntitlementEngine::WriteMonthRow(Money amount)
{
    state.ledgerRow.entitleDay = amount;
    ruleWriteFor(state, ruleCredits(state), amount);
}

void LeaveEntitlementEngine::WriteMonthTotals(Money amount)
{
    EntitlementState& s = state;
    const Money credits = ruleCredits(s);
    ruleWriteFor(s, credits, amount);
    if (s.monthIndex == 12 && s.accrualMethod == QLatin1String("P")) {
        const Money topUp = s.entRow.full - amount;
        s.ledgerRow.txEntitle += topUp;
        s.ledgerRow.entitleDay += topUp;
        s.ledgerRow.txTotal += topUp;
        s.ledgerRow.txBalance = credits + s.ledgerRow.txTotal - s.ledgerRow.txTake;
    }
}

void LeaveEntitlementEngine::WriteMonthTotalsAdjusted(Money amount)
{
    EntitlementState& s = state;
    const int idx = std::clamp(s.monthIndex, 1, 12) - 1;
    const Money credits = s.entRow.bf + s.entRow.current + s.lieuValue[size_t(idx)];
    ruleWriteFor(s, credits, amount);
    if (s.monthIndex == 12 && s.accrualMethod == QLatin1String("P")) {
        const Money topUp = s.entRow.full - amount;
        s.ledgerRow.txEntitle += topUp;
        s.ledgerRow.entitleDay += topUp;
        s.ledgerRow.txTotal += topUp;
        s.ledgerRow.txBalance = credits + s.ledgerRow.txTotal - s.ledgerRow.txTake;
    }
}

void LeaveEntitlementEngine::WriteMonthTotalsByAdjustment(Money amount)
{
    if (state.lieuAdjustment == QLatin1String("T"))
        WriteMonthTotalsAdjusted(amount);
    else
        WriteMonthTotals(amount);
}

void LeaveEntitlementEngine::StoreFullEntitlement()
{
    EntitlementState& s = state;
    try {
        const int n = db::Query::run(database(),
                                     QStringLiteral("UPDATE EMPENT SET [FULL] = :F WHERE EMPCODE = :E AND FIN_PERIOD = :P "
                                                    "AND LEAVE_CODE = :C"),
                                     {{QStringLiteral("F"), s.monthAmount}, {QStringLiteral("E"), s.employee.empNo},
                                      {QStringLiteral("P"), s.leaveYear}, {QStringLiteral("C"), s.leaveCode}});
        if (n == 0)
            db::Query::run(database(),
                           QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL]) VALUES (:E, :P, "
                                          ":C, :F)"),
                           {{QStringLiteral("F"), s.monthAmount}, {QStringLiteral("E"), s.employee.empNo},
                            {QStringLiteral("P"), s.leaveYear}, {QStringLiteral("C"), s.leaveCode}});
        s.entRow.full = s.monthAmount;
    } catch (const Error& e) {
        prompt().error(e.message() + QStringLiteral(" EMPCODE : ") + s.employee.empNo + QStringLiteral(" Leave Code : ") +
                       s.leaveCode);
    }
}

double LeaveEntitlementEngine::LedgerMonthsOfService(const QString& roundSwitch, double months) const
{
    const QString& m = state.yearRow.prorateMethod;
    if ((m == QLatin1String("D") || m == QLatin1String("C") || m == QLatin1String("W") || m == QLatin1String("E")) &&
        state.termSerial != 0)
        return double(state.termSerial - std::max(state.entStartSerial, state.startSerial) + 1);
    return roundSwitch == QLatin1String("R") ? common::RoundUpWhole(months) : common::RoundHalfUpMinOne(months);
}

Money LeaveEntitlementEngine::TakenInLedgerMonth()
{
    const db::Value v = db::Query::scalar(
        database(),
        QStringLiteral("SELECT SUM([DAY]) FROM LEAV_TRX WHERE EMPCODE = :E AND LEAVE_CODE = :C AND [YEAR] = :Y AND "
                       "[MONTH] = :M AND APPROVED = 'Y'"),
        {{QStringLiteral("E"), state.employee.empNo}, {QStringLiteral("C"), state.leaveCode},
         {QStringLiteral("Y"), state.leaveYear}, {QStringLiteral("M"), state.ledgerMonth}});
    return v.isNull() ? Money() : v.asMoney();
}

Money LeaveEntitlementEngine::LieuEarnedToMonthEnd()
{
    const QDate last = common::MonthEndDate(ruleLedgerMonthStart(state));
    db::Database& db = database();
    const QString lieuTable = QStringLiteral("EMPLIEU");
    // The rows from the year's start are read once for the twelve months of
    // the code (on PostgreSQL a read a month was a round trip each), while
    // the transaction and the connection's EMPLIEU rows stay as they were.
    LieuRows& c = lieuRows_;
    const bool inTransaction = db.transactionDepth() > 0;
    if (!(inTransaction && c.read && c.empNo == state.employee.empNo && c.leaveCode == state.leaveCode &&
          c.from == state.yearRow.startDate && c.transaction == db.transactionSerial() &&
          c.asOf == db.lastWriteTo(lieuTable))) {
        c = LieuRows();
        const EntitlementBlockRows* block = blockRows();
        const QDate from = state.yearRow.startDate;
        if (const std::vector<BlockLieuRow>* rows = block ? block->lieuRows(db, state.employee.empNo, state.leaveCode)
                                                          : nullptr) {
            for (const BlockLieuRow& r : *rows)
                if (from.isValid() && r.leaveDate >= from)
                    c.rows.emplace_back(r.leaveDate, r.lvDay.asMoney() + r.lvHour.asMoney());
        } else {
            db::Query q(db, QStringLiteral("SELECT LEAVE_DATE, LVDAY, LVHOUR FROM EMPLIEU WHERE EMP_NO = :E AND "
                                           "LEAVE_CODE = :C AND (APPROVAL = 'Y' OR APPROVAL = 'A') AND LEAVE_DATE >= :S"));
            q.bind(QStringLiteral("E"), state.employee.empNo).bind(QStringLiteral("C"), state.leaveCode);
            q.bind(QStringLiteral("S"), from);
            for (q.open(); !q.eof(); q.next())
                c.rows.emplace_back(q.date(QStringLiteral("LEAVE_DATE")),
                                    q.money(QStringLiteral("LVDAY")) + q.money(QStringLiteral("LVHOUR")));
        }
        c.empNo = state.employee.empNo;
        c.leaveCode = state.leaveCode;
        c.from = state.yearRow.startDate;
        c.transaction = db.transactionSerial();
        c.asOf = db.lastWriteTo(lieuTable);
        c.read = inTransaction;
    }
    Money sum;
    for (const auto& [d, days] : c.rows) {
        if (!(d <= last))
            continue;
        // Lieu days earned after the employee left do not count.
        if (state.terminationInEffect.isValid() && d > state.terminationInEffect)
            continue;
        sum += days;
    }
    return sum;
}

bool LeaveEntitlementEngine::IsFullEntitlementUpfront()
{
    if (variants().fullEntitlementByLocation) {
        const db::Value v = db::Query::scalar(database(),
                                              QStringLiteral("SELECT MAPCODE FROM CODE WHERE CATEGORY = 'LOC' AND CODE = :C"),
                                              {{QStringLiteral("C"), state.employee.locationCode}});
        return !v.isNull() && v.asString() == QLatin1String("PERM");
    }
    const QString& m = state.yearRow.prorateMethod;
    if (m == QLatin1String("B") && state.leaveYearMonths > 12)
        return true;
    return m == QLatin1String("F") || m == QLatin1String("E") || m == QLatin1String("W") || m == QLatin1String("C") ||
           m == QLatin1String("V") || m == QLatin1String("A") || m == QLatin1String("N");
}

bool LeaveEntitlementEngine::IsPermanentResidentLevy() const
{
    return state.employee.fundLevy == QLatin1String("PR") || state.employee.fundLevy == QLatin1String("PR_ER");
}

bool LeaveEntitlementEngine::IsChildCareThreeDayCase() const
{
    return state.employee.fundLevy == QLatin1String("CLASS1") || state.childCareStatus == 3;
}

void LeaveEntitlementEngine::AccrueMonth()
{
    EntitlementState& s = state;
    LedgerRow& r = s.ledgerRow;
    const Money keptShare = s.monthlyShare;
    const bool korea = variants().koreanLeave;
    const QString& letter = s.accrualMethod;
    r.entitleDay = r.txTotal = r.txBf = r.txEntitle = r.txBalance = Money();

    const bool bothIn = IsHiredAndTerminatedInLeaveYear();
    const double n = LedgerMonthsOfService(QStringLiteral("R"), s.leaveYearMonths);
    const bool outsideService = bothIn && (s.monthSerial < s.entStartSerial || s.monthSerial > s.termSerial);
    const bool beforeService = n <= double(s.endSerial - s.monthSerial) && s.termMonth == 0;
    const bool afterTermination = n < double(s.monthIndex) && s.termYear != 0 && !bothIn;
    if (outsideService || beforeService || afterTermination) {
        r.entitleDay = Money();
        WriteMonthTotalsByAdjustment(s.monthAmount);
        return;
    }

    Money e;
    if (s.monthIndex >= s.stepStartMonth && !s.remainder.isZero()) {
        if (s.remainder > Money()) {
            e = kRuleHundredth;
            s.remainder -= kRuleHundredth;
        } else {
            e = -kRuleHundredth;
            s.remainder += kRuleHundredth;
        }
    }
    if (variants().annualLeaveByMonthSlots && s.leaveCode == QLatin1String("ANNU")) {
        e = Money();
        s.monthlyShare = s.monthSlots[size_t(s.monthIndex)];
    }
    // Nothing beyond the year's entitlement: once the share would pass it,
    // only the remainder steps are granted.
    const Money cap = RoundLeaveEntitlement(letter, s.entRow.full, korea);
    const Money candidate = RoundLeaveEntitlement(letter, e + s.accruedTotal + s.monthlyShare, korea);
    if (candidate <= cap) {
        e += s.monthlyShare;
        s.accruedTotal += e;
    }

    if (letter == QLatin1String("F"))
        s.monthAmount = s.accruedTotal;
    else if (letter == QLatin1String("R"))
        s.monthAmount = s.accruedTotal.rounded(0);
    else if (letter == QLatin1String("C"))
        s.monthAmount = s.accruedTotal.rounded(0, Rounding::Truncate);
    else if (letter == QLatin1String("P"))
        s.monthAmount += e;
    else if (QStringLiteral("VHXWSQKLGAZ").contains(letter) && letter.size() == 1)
        s.monthAmount = RoundLeaveEntitlement(letter, s.accruedTotal, korea);

    s.runningIncrement += e;
    r.txEntitle1 = RoundLeaveEntitlement(letter, s.runningIncrement, korea);
    r.txAdju = LieuEarnedToMonthEnd();

    if (letter == QLatin1String("N")) {
        s.monthAmount = s.monthIndex == 12 ? s.entRow.full : Money();
        e = s.monthAmount;
    } else if (IsFullEntitlementUpfront()) {
        const Money whole = RoundLeaveEntitlement(letter, s.entRow.full, korea);
        e = s.firstAccrual ? whole : Money();
        s.firstAccrual = false;
        s.monthAmount = whole;
    }
    r.entitleDay = e;
    WriteMonthTotalsByAdjustment(s.monthAmount);
    s.monthlyShare = keptShare;
}

void LeaveEntitlementEngine::MenstrualLeaveMonth()
{
    EntitlementState& s = state;
    LedgerRow& r = s.ledgerRow;
    const QDate monthStart = ruleLedgerMonthStart(s);
    const QDate term = s.employee.terminationDate;
    const bool grants = ruleYm(s.employee.hiredDate) <= ruleYm(monthStart) && (!term.isValid() || term >= monthStart);
    const Money grant = grants ? ruleDays(1) : Money();
    r.entitleDay = grant;
    r.txTotal = grant;
    r.txBf = ruleCredits(s);
    r.txTake = TakenInLedgerMonth();
    r.txEntitle = grant;
    r.txBalance = grant - r.txTake;
    s.monthAmount = ruleDays(1);
    StoreFullEntitlement();
}

void LeaveEntitlementEngine::ChildCareLeaveMonth()
{
    EntitlementState& s = state;
    const QString isent = s.code && !s.code->isEntitled.isEmpty() ? s.code->isEntitled : QStringLiteral("F");
    const int m = ruleCompletedMonths(s);
    const bool tooEarly3 = m < 3 && isent == QLatin1String("Y");
    Money days = ruleDays(3);
    if (!variants().childLeaveThreeDaysAlways) {
        if (!variants().childCareMatrixKzv) {
            if (tooEarly3)
                days = Money();
            else if (s.code && s.code->day == ruleDays(2))
                days = ruleDays(2);
            else if (IsChildCareThreeDayCase())
                days = ruleDays(3);
            else
                days = this->settings().childLvMtd == QLatin1String("Y") && IsPermanentResidentLevy() ? ruleDays(3) : ruleDays(2);
        } else {
            s.childCareStatus = 3;
            days = m < 2 && isent == QLatin1String("Y") ? Money() : s.entRow.full;
        }
    }
    if (this->settings().childLvDays == ruleDays(6)) {
        if (s.childCareStatus == 2)
            days = ruleDays(6);
        else if (s.childCareStatus == 3)
            days = ruleDays(3);
    }
    Money amount = s.childCareStatus != 0 ? days : Money();
    if (tooEarly3)
        amount = Money();
    if (this->settings().childLvDays == ruleDays(3))
        amount = s.childCareStatus != 0 && !s.childCareBlocked ? ruleDays(3) : Money();
    s.monthAmount = amount;
    WriteMonthRow(amount);
    if (s.monthIndex == 12)
        StoreFullEntitlement();
}

void LeaveEntitlementEngine::ChildCareSixDayMonth()
{
    EntitlementState& s = state;
    const QDate hired = s.employee.hiredDate;
    const QDate monthStart = ruleLedgerMonthStart(s);
    const int hireMonth = hired.isValid() ? hired.month() : 0;
    const auto lessAmount = [&](Money e) { return e > Money() ? e - s.monthAmount : e; };
    Money e;
    if (s.isEntitled == QLatin1String("N")) {
        e = ruleDays(6);
    } else if (TerminationInLeaveYear() && s.childCareStatus == 3) {
        const QDate term = s.employee.terminationDate;
        if (term.isValid() && ruleYm(term) >= ruleYm(monthStart)) {
            const int d = s.yearRow.startDate.year() - hired.year();
            const int offset = d == 1 && hireMonth >= 9 ? 13 - hireMonth : 0;
            e = lessAmount(ruleDays(ChildCareDaysByServiceMonth(offset + s.monthIndex, 66)));
        }
    } else if (Hire_year() && s.childCareStatus == 3) {
        if (ruleYm(monthStart) >= ruleYm(hired))
            e = lessAmount(ruleDays(ChildCareDaysByServiceMonth(s.monthIndex - hireMonth, 6)));
    } else if (s.childCareStatus == 3) {
        const int d = s.yearRow.startDate.year() - hired.year();
        if (d == 1 && hireMonth <= 9) {
            e = ruleDays(6);
        } else if (d < 2) {
            const int offset = d == 1 ? 13 - hireMonth : 0;
            e = lessAmount(ruleDays(ChildCareDaysByServiceMonth(offset + s.monthIndex, 6)));
        } else {
            e = ruleDays(6);
        }
    }
    s.monthAmount += e;
    if (s.monthAmount > ruleDays(6)) {
        s.monthAmount = ruleDays(6);
        e = Money();
    }
    s.ledgerRow.entitleDay = e;
    ruleWriteFor(s, ruleCredits(s), s.monthAmount);
    StoreFullEntitlement();
}

namespace {

// The statutory outpatient and hospitalisation schedules. Hospitalisation
// on its own (not counted with sick leave) is 10, 22, 34 and 46 days at 3
// to 6 months of service.
const StatutorySchedule kSickSchedule{{0, 0, 0, 5, 3, 3, 3, 0}, {0, 0, 0, 5, 8, 11, 14, 14}, 14};
const StatutorySchedule kHospitalLinked{{0, 0, 0, 15, 15, 15, 15, 0}, {0, 0, 0, 15, 30, 45, 60, 60}, 60};
const StatutorySchedule kHospitalAlone{{0, 0, 0, 10, 12, 12, 12, 0}, {0, 0, 0, 10, 22, 34, 46, 46}, 46};

// One statutory month: the increment by completed months, the checks of
// the hire and termination months, and the long-service grant.
Money statutoryMonth(LeaveEntitlementEngine& eng, const StatutorySchedule& table, QDate term, bool simpleChecks)
{
    EntitlementState& s = eng.state;
    const QDate start = ruleServiceStart(s.employee);
    const QDate start1 = common::AddMonthsClamped(1, start);
    const QDate monthStart = ruleLedgerMonthStart(s);
    const int t = ruleCompletedMonths(s);
    Money inc = ruleDays(statutoryAt(table.increment, t));
    if (s.monthIndex == 1 && t >= 3) {
        inc = ruleDays(statutoryAt(table.firstMonth, t));
    } else if (simpleChecks) {
        if (ruleYm(start) > ruleYm(monthStart))
            inc = Money();
        else if (term.isValid() && ruleYm(term) <= ruleYm(monthStart) && term < monthStart)
            inc = Money();
    } else if (ruleYm(start) > ruleYm(monthStart)) {
        inc = Money();
    } else if (term.isValid() && ruleYm(term) == ruleYm(monthStart)) {
        if (start1.day() != 1 && common::AnniversaryPeriodEnd(start1, term) > term)
            inc = Money();
        s.partialFirstMonth = true;
    } else if (term.isValid()) {
        const QDate limit = common::AddMonthsClamped(s.monthIndex, start1);
        if (ruleYm(term) <= ruleYm(limit) && term < limit && s.partialFirstMonth)
            inc = Money();
    }
    // Service of more than six months before the leave year's first year
    // grants the whole figure in the first month.
    const int k = s.startYear * 12 - common::MonthSerial(start1) + 1;
    if (k > 6)
        inc = s.monthIndex == 1 ? ruleDays(table.longService) : Money();
    return inc;
}

} // namespace

void LeaveEntitlementEngine::StatutorySickMonth()
{
    EntitlementState& s = state;
    QDate term = s.employee.terminationDate;
    if (term.isValid() && (term < s.yearRow.startDate || term > s.yearRow.endDate))
        term = QDate();
    const Money inc = statutoryMonth(*this, kSickSchedule, term, false);
    s.monthAmount += inc;
    s.ledgerRow.entitleDay = inc;
    ruleWriteFor(s, ruleCredits(s), s.monthAmount);
    StoreFullEntitlement();
}

void LeaveEntitlementEngine::StatutoryHospitalMonth()
{
    EntitlementState& s = state;
    QDate term = s.employee.terminationDate;
    if (term.isValid() && (term < s.yearRow.startDate || term > s.yearRow.endDate))
        term = QDate();
    if (term.isValid() && s.employee.hiredDate.isValid() && term >= s.employee.hiredDate.addDays(365))
        term = QDate();
    const std::optional<EntitlementCodeRow> sick = FindLeaveCode(QStringLiteral("SICK"));
    const bool linked = sick && sick->n1Claim == QLatin1String("HOSP");
    const Money inc = statutoryMonth(*this, linked ? kHospitalLinked : kHospitalAlone, term, !linked);
    s.monthAmount += inc;
    s.ledgerRow.entitleDay = inc;
    ruleWriteFor(s, ruleCredits(s), s.monthAmount);
    StoreFullEntitlement();
}

void LeaveEntitlementEngine::SpecialSickMonth()
{
    EntitlementState& s = state;
    LedgerRow& r = s.ledgerRow;
    const Money credits = ruleCredits(s);
    r.entitleDay = ruleDays(1);
    r.txTotal = ruleDays(1);
    r.txBf = credits;
    r.txEntitle = credits + ruleDays(1);
    r.txBalance = credits + ruleDays(1) - s.takenByMonth[size_t(std::clamp(s.monthIndex, 1, 12))];
}

} // namespace velto::leave
