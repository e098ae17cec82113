// The per-code entitlement update: the monthly share of the year's
// entitlement and the choice of the month rule for each of the twelve
// ledger rows of one employee, leave year and code.

#include "leave/leave_child_care.h"
#include "leave/leave_entitlement_engine.h"

#include "leave/leave_entitlement_rows.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <cstdlib>

namespace velto::leave {

namespace {

bool ledgerCodeIs(const QString& code, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (code == QLatin1String(n))
            return true;
    return false;
}

Money ledgerDays(qint64 days) { return Money::fromUnits(days); }

void ledgerPostChildCareMonth(LeaveEntitlementEngine& eng, Money yearlyDays);

void ledgerChooseMonthRule(LeaveEntitlementEngine& eng, bool hasExtChild)
{
    EntitlementState& s = eng.state;
    const common::CustomerProfile& cust = eng.customer();
    const Variants& var = eng.variants();
    const QString& code = s.leaveCode;
    const std::optional<EntitlementCodeRow>& lea = s.code;
    ChildCareObject& cc = eng.childCare();
    const ChildCareEmployee ccEmp = ChildCareEmployeeOf(s.employee);
    const Money day = lea && lea->day ? *lea->day : Money();
    const QDate jan1(s.yearOfPeriod, 1, 1);
    auto status = [&](int limit) {
        return cc.ChildLeaveStatus(code, ccEmp, limit, QStringLiteral("CALENDAR_MONTH"), jan1);
    };
    auto plainWithFull = [&](Money amount) {
        s.monthAmount = amount;
        eng.WriteMonthRow(amount);
        eng.StoreFullEntitlement();
    };
    const QString statutoryYear = eng.CountingStartDate(false, false).toString(QStringLiteral("yyyy"));
    const bool statutory = !statutoryYear.isEmpty() && statutoryYear >= QLatin1String("2009");

    if (s.entRow.overwritten()) {
        s.monthAmount = s.entRow.full;
        eng.WriteMonthRow(s.monthAmount);
    } else if (code == QLatin1String("MENSTRUA")) {
        eng.MenstrualLeaveMonth();
    } else if (hasExtChild && ledgerCodeIs(code, {"EXTCHILD", "CHILDLVE", "ECHILD"})) {
        ChildCareSnapshot& snap = cc.snapshot();
        snap.leaveCode = code;
        snap.leaveYearStart = s.yearRow.startDate;
        snap.leaveYearEnd = s.yearRow.endDate;
        snap.empNo = s.employee.empNo;
        snap.leaveYear = s.leaveYear;
        snap.period = s.period;
        snap.ageMode = QStringLiteral("CALENDAR_MONTH");
        snap.schemeGroupMode = eng.settings().schemeGroupMode;
        snap.year = s.yearOfPeriod;
        const int count = common::MonthSpanInclusive(
            s.monthIndex, s.yearRow.startDate, s.yearRow.endDate,
            common::MonthEndAfter(s.startYear, s.startMonth, s.monthIndex), cc.TerminationWithinYearDates(ccEmp));
        if (const std::optional<Money> g = cc.ChildCareGrant(code, ccEmp, count, day))
            s.monthAmount = *g;
        eng.WriteMonthRow(s.monthAmount);
        eng.StoreFullEntitlement();
    } else if (var.customExtendedChildCare && ledgerCodeIs(code, {"CHILDLVE", "ECHILD"})) {
        plainWithFull(cc.MatrixDaysForChild(code, s.startYear, ccEmp));
    } else if (lea && day == ledgerDays(6) && code == QLatin1String("CHILDLVE")) {
        if (s.childCareBlocked || s.childCareStatus == 0)
            plainWithFull(Money());
        else
            eng.ChildCareSixDayMonth();
    } else if (eng.settings().echildLvDays == ledgerDays(2) && ledgerCodeIs(code, {"CHILDLVE", "ECHILD"})) {
        plainWithFull(code == QLatin1String("CHILDLVE") ? ledgerDays(2) : ledgerDays(4));
    } else if (eng.settings().echildLvDays == ledgerDays(3) && ledgerCodeIs(code, {"CHILDLVE", "ECHILD"})) {
        plainWithFull(ledgerDays(3));
    } else if (code == QLatin1String("CHILDLVE") && lea) {
        if (s.childCareBlocked)
            plainWithFull(Money());
        else
            eng.ChildCareLeaveMonth();
    } else if (eng.IsLeaveMatrixMode(QStringLiteral("XQV")) && code == QLatin1String("FAMILY") && lea) {
        plainWithFull(status(12) == 3 ? day : Money());
    } else if (code == QLatin1String("ECHILD") && lea && s.childCareBlocked && cc.currentChild() &&
               cc.IsCitizenChild(*cc.currentChild())) {
        ledgerPostChildCareMonth(eng, ledgerDays(2));
    } else if (code == QLatin1String("ECHILD") && lea && (day == ledgerDays(3) || day == ledgerDays(4))) {
        s.isEntitled = lea->isEntitled.isEmpty() ? QStringLiteral("F") : lea->isEntitled;
        ledgerPostChildCareMonth(eng, day);
    } else if (code == QLatin1String("SICK") &&
               (s.sickAllocationMode == QLatin1String("Y") || eng.IsSickAllocationMode())) {
        eng.AccrueMonth();
    } else if (lea && day == ledgerDays(14) && code == QLatin1String("SICK") &&
               s.sickAllocationMode == QLatin1String("H") && statutory) {
        eng.StatutorySickMonth();
    } else if (code == QLatin1String("HOSP") && s.sickAllocationMode == QLatin1String("H") && statutory) {
        eng.StatutoryHospitalMonth();
    } else if (code == QLatin1String("SICKSP")) {
        eng.SpecialSickMonth();
    } else if (code == QLatin1String("INFANT")) {
        s.monthAmount = status(2) == 3 ? s.entRow.full : Money();
        eng.WriteMonthRow(s.monthAmount);
        eng.StoreFullEntitlement();
    } else if (ledgerCodeIs(code, {"SPATE", "PATE", "ACHILD"}) && lea) {
        Money amount;
        s.childCareStatus = status(2);
        if (code == QLatin1String("SPATE")) {
            amount = s.childCareStatus != 0 ? cc.SharedParentalDays(ccEmp) : Money();
        } else if (code == QLatin1String("PATE")) {
            amount = cc.PaternityDays(ccEmp, s.paternityDate, s.paternityWeeks.value_or(0), day, s.childCareStatus,
                                      s.yearOfPeriod);
        } else {
            amount = ledgerDays(28);
            if (s.childCareStatus >= 28) {
                amount = ledgerDays(s.childCareStatus);
                s.childCareStatus = 3;
            }
        }
        plainWithFull(amount);
    } else if (var.julyCutOffBands && code == QLatin1String("MATE") && lea) {
        cc.snapshot().julyCutOffBands = var.julyCutOffBands;
        s.childCareStatus = status(1);
        plainWithFull(s.childCareStatus == 0 ? Money() : day);
    } else if (code == QLatin1String("EMATE") && lea) {
        Money amount;
        if (var.extendedMaternityAsCoded) {
            amount = day;
        } else {
            s.childCareStatus = status(1);
            const Money dpw = Money::fromDouble(s.employee.dayWorkPerWeek);
            const Money eight = common::RoundDec(2, dpw.mul(qint64(8)));
            const ChildCareChild* child = cc.currentChild();
            if (s.childCareStatus == 3)
                amount = eight;
            else if (s.childCareStatus == 2 && child && child->birth >= QDate(2017, 7, 1) && cc.IsCitizenChild(*child) &&
                     child->sharedPl)
                amount = eight - dpw.mul(qint64(4));
            else if (s.childCareStatus == 2)
                amount = eight - dpw;
        }
        plainWithFull(amount);
    } else if (code != QLatin1String("ANNU") && s.isEntitled != QLatin1String("Y")) {
        s.monthAmount = s.entRow.full;
        eng.WriteMonthRow(s.monthAmount);
    } else {
        eng.AccrueMonth();
    }
}

void ledgerPostChildCareMonth(LeaveEntitlementEngine& eng, Money yearlyDays)
{
    EntitlementState& s = eng.state;
    eng.PassStateToChildCare(Money::fromUnits(s.monthIndex));
    // The extended child-care row never brings days forward.
    if (s.entRow.bf != Money()) {
        s.entRow.bf = Money();
        db::Query::run(eng.database(), QStringLiteral("UPDATE EMPENT SET BF = 0 WHERE EMPCODE = :E AND FIN_PERIOD = :P "
                                                  "AND LEAVE_CODE = :C"),
                       {{QStringLiteral("E"), s.employee.empNo}, {QStringLiteral("P"), s.leaveYear},
                        {QStringLiteral("C"), s.leaveCode}});
    }
    const ChildCareLedgerMonth m = eng.childCare().PostChildCareMonth(ChildCareEmployeeOf(s.employee), yearlyDays,
                                                                  s.entRow.current + s.entRow.avail, s.ledgerRow.txTake);
    s.ledgerRow.entitleDay = m.entitleDay;
    s.ledgerRow.txTotal = m.txTotal;
    s.ledgerRow.txBf = m.txBf;
    s.ledgerRow.txEntitle = m.txEntitle;
    s.ledgerRow.txBalance = m.txBalance;
    s.monthAmount = eng.childCare().runningTotal();
    eng.StoreFullEntitlement();
}

// The places of one new month of the ledger's insert, in column order.
constexpr std::array<const char*, 16> kLedgerInsertPlaces = {"P", "E", "C", "Y", "M", "ED", "TT", "BF",
                                                             "TE", "TK", "TB", "DS", "TA", "T1", "SD", "ND"};

// The insert of n new months, each month's places numbered after their
// name (:P0, :E0, ... :P1, ...).
const QString& ledgerInsertOfRows(int n)
{
    static const std::array<QString, 13> texts = [] {
        std::array<QString, 13> t;
        for (int k = 1; k <= 12; ++k) {
            QStringList rows;
            for (int r = 0; r < k; ++r) {
                QStringList places;
                for (const char* p : kLedgerInsertPlaces)
                    places << QLatin1Char(':') + QLatin1String(p) + QString::number(r);
                rows << QLatin1Char('(') + places.join(QLatin1String(", ")) + QLatin1Char(')');
            }
            t[size_t(k)] = QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], "
                                          "ENTITLE_DAY, TXTOTAL, TXBF, TXENTITLE, TXTAKE, TXBALANCE, [DESC], TXADJU, "
                                          "TXENTITLE_1, START_DATE, END_DATE) VALUES ")
                           + rows.join(QLatin1String(", "));
        }
        return t;
    }();
    return texts.at(size_t(std::clamp(n, 1, 12)));
}

// The month's share of the full entitlement and what the shares leave over.
void ledgerMonthlyShare(LeaveEntitlementEngine& eng, int cutOff)
{
    EntitlementState& s = eng.state;
    const Variants& var = eng.variants();
    s.monthlyShare = Money();
    s.remainder = Money();
    const Money full = s.entRow.full;
    if (s.leaveYearMonthCount > 0 && s.leaveYearMonthCount < 120000 && cutOff >= 51) {
        const Money share = common::RoundDec(3, Money::fromRaw(full.raw()).mul(qint64(10000)).div(s.leaveYearMonthCount, 4));
        s.monthlyShare = RoundLeaveEntitlement(QString(), share, var.koreanLeave);
        s.remainder = full - s.monthlyShare.mul(double(s.leaveYearMonthCount) / 10000.0);
    } else if (s.leaveYearMonths >= 12 && full > Money()) {
        const Money share = full.div(qint64(12), 3);
        s.monthlyShare = RoundLeaveEntitlement(QString(), share, var.koreanLeave);
        s.remainder = full - s.monthlyShare.mul(qint64(12));
    } else if (full > Money() && s.leaveYearMonths > 0) {
        const double n = eng.LedgerMonthsOfService(QString(), s.leaveYearMonths);
        if (n > 0) {
            const Money share = common::RoundDec(3, full.div(n, 4));
            s.monthlyShare = RoundLeaveEntitlement(QString(), share, var.koreanLeave);
            s.remainder = full - s.monthlyShare.mul(n);
        }
    }
}

// The remainder is spent a hundredth of a day at a time from the step
// start month on.
void ledgerStepStartMonth(LeaveEntitlementEngine& eng, int cutOff)
{
    EntitlementState& s = eng.state;
    s.stepStartMonth = 0;
    if (!s.remainder.isZero()) {
        const int steps = int(std::llround(s.remainder.toDouble() * 100));
        const bool bothIn = eng.IsHiredAndTerminatedInLeaveYear();
        const QString method = s.yearRow.prorateMethod;
        if (s.leaveYearMonths < 12 && bothIn &&
            (ledgerCodeIs(method, {"D", "C", "W", "E"}) || cutOff == 0 || cutOff >= 50))
            s.stepStartMonth = s.termMonth - steps + 1;
        else if (s.leaveYearMonths < 12 && bothIn)
            s.stepStartMonth = cutOff < s.termDay ? s.termMonth - steps + 1 : s.termMonth - steps;
        else if (s.leaveYearMonths < 12 && s.termSerial != 0)
            s.stepStartMonth = int(common::RoundHalfUpMinOne(s.leaveYearMonths)) - std::abs(steps) + 1;
        else
            s.stepStartMonth = 13 - std::abs(steps);
    }
}

} // namespace

QString LeaveEntitlementEngine::DescribeLedgerMonth(const QString& format) const
{
    const QDate first = common::AddMonthsClamped(state.monthIndex - 1, QDate(state.startYear, state.startMonth, 1));
    if (format == QLatin1String("YYYYMM"))
        return first.toString(QStringLiteral("yyyyMM"));
    return QLocale::c().toString(first, QStringLiteral("MMM")).left(3) + QLatin1Char('/') +
           QString::number(first.year()).rightJustified(4, QLatin1Char('0'));
}

bool LeaveEntitlementEngine::IsCoreLeaveCode() const
{
    return ledgerCodeIs(state.leaveCode, {"ANNU", "HOSP", "SICK"});
}

void LeaveEntitlementEngine::UpdateMonthlyLedger()
{
    EntitlementState& s = state;
    const Variants& var = variants();
    const QString& code = s.leaveCode;
    const EntitlementEmployee& emp = s.employee;
    const ChildCareEmployee ccEmp = ChildCareEmployeeOf(emp);
    ChildCareObject& cc = childCare();

    // Preparation.
    cc.snapshot().period = s.period;
    cc.resetRunningTotal();
    if (s.lieuAdjustment == QLatin1String("T"))
        LoadLieuAdjustmentTable(emp.empNo, code, s.terminationInEffect);
    s.monthAmount = Money();
    s.partialFirstMonth = false;
    s.runningIncrement = Money();

    if (!var.annualLeaveByMonthSlots) {
        const qint64 m = NewSchemeMonthsInLeaveYear();
        if (m != 0)
            s.leaveYearMonths = double(m) / 10000.0;
    } else {
        if (code == QLatin1String("ANNU"))
            MonthlyEntitlementSpread(QString());
        s.leaveYearMonthCount = 0;
    }
    if (s.code)
        s.isEntitled = s.code->isEntitled.isEmpty() ? QStringLiteral("F") : s.code->isEntitled;

    s.childCareStatus = 0;
    s.yearOfPeriod = s.period.left(4).toInt() + (options.initializeEntitlement ? 1 : 0);
    const QDate jan1(s.yearOfPeriod, 1, 1);
    auto status = [&](int limit) {
        return cc.ChildLeaveStatus(code, ccEmp, limit, QStringLiteral("CALENDAR_MONTH"), jan1);
    };
    if (ledgerCodeIs(code, {"INFANT", "ECHILD", "CHILDLVE"}))
        s.childCareStatus = status(8);
    s.childCareBlocked = false;
    if (ledgerCodeIs(code, {"CHILDLVE", "ECHILD"})) {
        if (s.childCareStatus != 3 && status(88) == 3) {
            s.childCareBlocked = true;
            s.childCareStatus = 3;
        }
        // Child care already taken elsewhere for a child still under twelve.
        const ChildCareChild* child = cc.currentChild();
        if (child && child->preCclTaken == ledgerDays(1) && child->birth.isValid() &&
            jan1 <= common::AddYearsClamped(12, child->birth)) {
            s.childCareBlocked = true;
            s.childCareStatus = 3;
        }
    }
    if (var.multiSchemeYear || code == QLatin1String("SICKSP")) {
        s.takenByMonth.fill(Money());
        TakenByMonth(code);
    }

    // Monthly share and remainder.
    const int cutOff = CutOffCode();
    ledgerMonthlyShare(*this, cutOff);

    ledgerStepStartMonth(*this, cutOff);

    s.firstAccrual = true;
    s.monthAmount = Money();
    s.accruedTotal = Money();
    s.monthSerial = s.startSerial;

    db::Database& db = database();
    // The twelve months are read in one statement: on PostgreSQL a read a
    // month was a round trip each. The loop's own writes go to the month in
    // hand, read already; any other write to the table through this
    // connection in between reads the set again, as the month's own read
    // would have seen it.
    db::Query find(db, QStringLiteral("SELECT [MONTH], RID, TXTAKE FROM EMP_LVTX WHERE FIN_PERIOD = :P AND EMPCODE = :E "
                                      "AND LEAVE_CODE = :C AND [YEAR] = :Y ORDER BY [MONTH], RID"));
    const QString ledgerTable = QStringLiteral("EMP_LVTX");
    LedgerStoredMonths stored{};
    quint64 storedAsOf = 0;
    EntitlementBlockRows* block = blockRows();
    const auto readStoredMonths = [&] {
        stored.fill(std::nullopt);
        storedAsOf = db.lastWriteTo(ledgerTable);
        // A run's block may hold the months already.
        if (block && block->takeLedgerMonths(db, s.leaveYear, emp.empNo, code, s.leaveYear, stored))
            return;
        find.bind(QStringLiteral("P"), s.leaveYear).bind(QStringLiteral("E"), emp.empNo);
        find.bind(QStringLiteral("C"), code).bind(QStringLiteral("Y"), s.leaveYear);
        for (find.open(); !find.eof(); find.next()) {
            // The month's text as a read of the month alone matched it: "01".."12".
            const QString monthText = find.text(QStringLiteral("MONTH"));
            const bool ok = monthText.size() == 2 && monthText.at(0).isDigit() && monthText.at(1).isDigit();
            const int m = ok ? monthText.toInt() : 0;
            // The first row of a month is the one a read of the month alone gave.
            if (m < 1 || m > 12 || stored[size_t(m)])
                continue;
            stored[size_t(m)] = LedgerStoredMonth{find.integer(QStringLiteral("RID")), find.money(QStringLiteral("TXTAKE"))};
        }
        find.close();
    };
    readStoredMonths();
    db::Query update(db, QStringLiteral(
        "UPDATE EMP_LVTX SET ENTITLE_DAY = :ED, TXTOTAL = :TT, TXBF = :BF, TXENTITLE = :TE, TXTAKE = :TK, "
        "TXBALANCE = :TB, [DESC] = :DS, TXADJU = :TA, TXENTITLE_1 = :T1, START_DATE = :SD, END_DATE = :ND "
        "WHERE RID = :RID"));
    db::Query insert(db, QStringLiteral(
        "INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], ENTITLE_DAY, TXTOTAL, TXBF, "
        "TXENTITLE, TXTAKE, TXBALANCE, [DESC], TXADJU, TXENTITLE_1, START_DATE, END_DATE) VALUES (:P, :E, :C, :Y, "
        ":M, :ED, :TT, :BF, :TE, :TK, :TB, :DS, :TA, :T1, :SD, :ND)"));

    // From the leave codes the engine holds (a read of CODE a code otherwise).
    const bool hasExtChild = FindLeaveCode(QStringLiteral("EXTCHILD")).has_value();
    // The new months of a run's block, for one insert.
    std::vector<std::array<db::Value, kLedgerInsertPlaces.size()>> heldMonths;

    for (s.monthIndex = 1; s.monthIndex <= 12; ++s.monthIndex) {
        const QString monthText = QString::number(s.monthIndex).rightJustified(2, QLatin1Char('0'));
        s.ledgerMonth = monthText;
        if (db.lastWriteTo(ledgerTable) != storedAsOf)
            readStoredMonths();
        qint64 rid = 0;
        LedgerRow& row = s.ledgerRow;
        row = LedgerRow();
        row.month = monthText;
        if (const auto& m = stored[size_t(s.monthIndex)]) {
            rid = m->rid;
            row.txTake = m->txTake;
        }
        row.desc = DescribeLedgerMonth(QString());
        const LedgerRowDates dates =
            FillLedgerRowDates(common::AddMonthsClamped(s.monthIndex - 1, QDate(s.startYear, s.startMonth, 1)));
        row.startDate = dates.start;
        row.endDate = dates.end;
        if (var.multiSchemeYear)
            row.txTake = s.takenByMonth[size_t(s.monthIndex)];

        ledgerChooseMonthRule(*this, hasExtChild);

        const quint64 writtenBefore = db.lastWriteTo(ledgerTable);
        const quint64 changedBefore = db.lastChangeOf(ledgerTable);
        if (rid == 0 && block && db.transactionDepth() > 0) {
            // In a run's block the new months of the code go as one insert
            // after the last of them (the month rules read no ledger row).
            heldMonths.push_back({s.leaveYear, emp.empNo, code, s.leaveYear, monthText, row.entitleDay, row.txTotal,
                                  row.txBf, row.txEntitle, row.txTake, row.txBalance, row.desc, row.txAdju,
                                  row.txEntitle1, row.startDate, row.endDate});
            ++s.monthSerial;
            continue;
        }
        try {
            db::Query& q = rid != 0 ? update : insert;
            if (rid != 0) {
                q.bind(QStringLiteral("RID"), rid);
            } else {
                q.bind(QStringLiteral("P"), s.leaveYear).bind(QStringLiteral("E"), emp.empNo);
                q.bind(QStringLiteral("C"), code).bind(QStringLiteral("Y"), s.leaveYear);
                q.bind(QStringLiteral("M"), monthText);
            }
            q.bind(QStringLiteral("ED"), row.entitleDay).bind(QStringLiteral("TT"), row.txTotal);
            q.bind(QStringLiteral("BF"), row.txBf).bind(QStringLiteral("TE"), row.txEntitle);
            q.bind(QStringLiteral("TK"), row.txTake).bind(QStringLiteral("TB"), row.txBalance);
            q.bind(QStringLiteral("DS"), row.desc).bind(QStringLiteral("TA"), row.txAdju);
            q.bind(QStringLiteral("T1"), row.txEntitle1).bind(QStringLiteral("SD"), row.startDate);
            q.bind(QStringLiteral("ND"), row.endDate);
            q.exec();
            if (block)
                block->noteLedgerWrite(db, s.leaveYear, emp.empNo, code, changedBefore);
            // The month in hand is read already: its own write needs no new read.
            if (db.lastWriteTo(ledgerTable) != storedAsOf && storedAsOf == writtenBefore)
                storedAsOf = db.lastWriteTo(ledgerTable);
        } catch (const Error& e) {
            prompt().error(e.message() + QStringLiteral(" Employee# ") + emp.empNo + QStringLiteral(" Leave Code : ") +
                           code + QStringLiteral(" Fin Period : ") + s.leaveYear);
        }
        ++s.monthSerial;
    }
    if (!heldMonths.empty()) {
        const quint64 changedBefore = db.lastChangeOf(ledgerTable);
        db::Query& q = LedgerInsertOfMonths(int(heldMonths.size()));
        for (size_t r = 0; r < heldMonths.size(); ++r) {
            const QString suffix = QString::number(r);
            for (size_t c = 0; c < kLedgerInsertPlaces.size(); ++c)
                q.bind(QLatin1String(kLedgerInsertPlaces[c]) + suffix, heldMonths[r][c]);
        }
        q.exec();
        block->noteLedgerWrite(db, s.leaveYear, emp.empNo, code, changedBefore);
    }
}

db::Query& LeaveEntitlementEngine::LedgerInsertOfMonths(int count)
{
    // Kept with their bindings: the same statement bound again binds each
    // place where it stood.
    auto& q = ledgerInserts_.at(size_t(std::clamp(count, 1, 12)));
    if (!q)
        q = std::make_unique<db::Query>(database(), ledgerInsertOfRows(count));
    return *q;
}

} // namespace velto::leave
