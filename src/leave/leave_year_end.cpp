/*
 * Turns the closing year's leave balances into the new year's opening rows. Pure functions work
 * out the carry and forfeit from a closing position, and the engine methods around them read that
 * position, call them, and store the entitlement row, its months, the report row and the lieu
 * rows. InitializeLeaveYear loads the new leave year, adds missing rows and then runs
 * CarryForwardLeaveCode per employee and code; CarryForwardToNextYear is a separate calendar-year
 * run. They share the engine's state, so employee, leave year and code must be set, in that order,
 * before a code is carried.
 */
#include "leave/leave_year_end.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "common/sql/run_step.h"
#include "leave/leave_allocation_lookup.h"
#include "leave/leave_earned.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_rows.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "common/values/text_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <algorithm>
#include <cmath>

namespace velto::leave {

namespace {

// The whole-day part cut towards zero and what is left of the day.
Money yearEndWholeDays(Money m) { return Money::fromUnits(m.units()); }

// Carry at most max; the excess over it is forfeited.
void yearEndCapCarry(CarryOutcome& out, Money balance, Money max)
{
    // A balance of 9 against a maximum of 5 carries 5 and forfeits 4. A negative balance is below
    // a maximum of zero or more, so it is carried whole as a debt and nothing is forfeited. A
    // maximum of zero means no carry, not "no limit".
    out.carry = std::min(balance, max);
    if (balance > max)
        out.forfeit = balance - max;
}

bool yearEndIsHourCode(db::Database& db, const QString& leaveCode)
{
    // The lieu postings use this to choose between LVHOUR and LVDAY, so the amount lands in the
    // column of the code's own unit.
    return db::Query::scalar(db, QStringLiteral("SELECT METHOD FROM CODE WHERE CATEGORY = 'LEA' AND CODE = :C"),
                             {{QStringLiteral("C"), leaveCode}})
               .asString()
           == QLatin1String("H");
}

} // namespace

// CarryForwardLeaveCode looks up the employee's band only for these methods and raises an error
// when there is none. A method that reads the band in AnnualLeaveCarry must therefore be listed
// here, or it would work from a default band.
bool CarryMethodUsesBand(int method)
{
    return method == 3 || method == 5 || method == 6 || method == 7 || method == 8;
}

// Works in whole numbers, so that no floating-point error decides a half. 14 days at 12.5 percent
// is 140000 x 125000 = 17,500,000,000, which is 175 hundredths or 1.75 days. The 128-bit type
// keeps the product from overflowing.
Money PercentOfDays(Money base, Money percent)
{
    // raw x raw is days x 10^8; divided by 100 for the percentage, that is
    // hundredths of a day x 10^8.
    const __int128 n = __int128(base.raw()) * __int128(percent.raw());
    const __int128 d = 100'000'000;
    __int128 hundredths = n / d;
    // Rounds half a hundredth away from zero on both sides. 10.5 days at 33 percent is 346.5
    // hundredths and becomes 3.47; the same negative base gives -3.47. The division cuts towards
    // zero, so the remainder has the sign of the product and needs a test for each sign.
    const __int128 rest = n % d;
    if (rest * 2 >= d)
        ++hundredths;
    else if (rest * 2 <= -d)
        --hundredths;
    return Money::fromRaw(qint64(hundredths * 100));
}

Money PercentageCarryCap(Money entitlement, Money percent, bool korea)
{
    Money cap = PercentOfDays(entitlement, percent);
    if (korea) {
        const Money whole = yearEndWholeDays(cap);
        const Money fraction = cap - whole;
        const Money half = Money::fromRaw(Money::Scale / 2);
        if (fraction > Money() && fraction < half)
            cap = whole + half;
        else if (fraction > half)
            cap = whole + Money::fromUnits(1);
    }
    return cap;
}

// Splits the closing balance by the chosen method and touches no database. The entitlement row and
// the ledger are judged apart: previousTotal needs only the row, while carry and forfeit need the
// ledger and keep their initial values without it.
CarryOutcome AnnualLeaveCarry(const ClosingPosition& c, const CarryBand& band, const CarryChoice& choice)
{
    CarryOutcome out;
    if (c.hasEntitlement) {
        out.previousTotal = c.bf + c.current;
        if (choice.excludeAdjustment)
            out.previousTotal += c.avail;
    }
    if (!c.hasLedger)
        return out;

    switch (CarryMethod(choice.method)) {
    case CarryMethod::AllBalance:
        out.carry = c.txbalance;
        // Leaves out what was brought forward and adjusted, as long as the days taken have not
        // used up the B/F. With balance 18, taken 3, B/F 5 and adjustment 2, the carry is 18 + 3 -
        // 5 - 2 = 14. If 5 or more days were taken, the whole balance is carried.
        if (choice.excludeAdjustment && c.hasEntitlement && c.txbf > Money() && c.txbf > c.txtake)
            out.carry = c.txbalance + c.txtake - c.bf - c.avail;
        break;
    case CarryMethod::OneYear:
        // The days taken are set against the previous total first, and what remains of that total
        // lapses. With a previous total of 20, 15 taken and a balance of 12, 5 days are forfeited
        // and 12 + 15 - 20 = 7 are carried; the two together make up the balance.
        if (out.previousTotal > c.txtake) {
            out.carry = c.txbalance + c.txtake - out.previousTotal;
            out.forfeit = out.previousTotal - c.txtake;
        } else {
            out.carry = c.txbalance;
        }
        break;
    case CarryMethod::MaximumManual:
        yearEndCapCarry(out, c.txbalance, choice.manualMaximum);
        break;
    case CarryMethod::MaximumAllocation:
    case CarryMethod::MaximumByServiceYear:
        yearEndCapCarry(out, c.txbalance, band.maximum);
        break;
    case CarryMethod::MaximumPercentage:
        // The band's maximum is read as a percentage of the band's entitlement here, not as days.
        // The same field holds days for the two methods above and a percentage of the balance for
        // the next one.
        yearEndCapCarry(out, c.txbalance, PercentageCarryCap(band.entitlement, band.maximum, choice.korea));
        break;
    case CarryMethod::BalancePercentage:
        out.carry = PercentOfDays(c.txbalance, band.maximum);
        // Taken as the difference and not as a second percentage, so that carry and forfeit add up
        // to the balance whatever the rounding did.
        out.forfeit = c.txbalance - out.carry;
        break;
    // Two limits apply: currentYearCap to what is left of the closing year's own days, and maximum
    // to the carry as a whole. "rest" is the year's own part, that is total plus adjustment less
    // taken, without the B/F.
    case CarryMethod::CurrentWithAccumulated: {
        const Money cap = band.currentYearCap;
        const Money max = band.maximum;
        const Money closingBf = c.hasEntitlement ? c.bf : Money();
        const Money rest = c.txtotal + (c.hasEntitlement ? c.avail : Money()) - c.txtake;
        // A balance within the current-year cap is carried whole, and the overall maximum is not
        // consulted.
        if (cap >= c.txbalance) {
            out.carry = c.txbalance;
        } else if (rest <= Money()) {
            // Nothing is left of the year's own days, so what remains comes from the B/F and only
            // the overall maximum limits it.
            yearEndCapCarry(out, c.txbalance, max);
        } else if (rest <= cap) {
            if (closingBf >= Money()) {
                out.carry = closingBf + rest;
            } else {
                out.carry = cap;
                out.negativeBf = closingBf;
            }
            if (out.carry > max) {
                out.forfeit = out.carry - max;
                out.carry = max;
            }
        } else {
            // With B/F 4, rest 11, cap 5 and maximum 8, the carry is first 4 + 5 = 9 and the
            // forfeit 11 - 5 = 6. The maximum then moves one more day over, giving carry 8 and
            // forfeit 7, which together are the 15 days of B/F and rest.
            if (closingBf >= Money()) {
                out.carry = closingBf + cap;
            } else {
                out.carry = cap;
                out.negativeBf = closingBf;
            }
            // A Hong Kong employee who has newly joined does not lose the days above the cap. They
            // leave in newJoinerExcess, which CarryForwardLeaveCode posts as an EMPLIEU row, and
            // the carry is the cap alone, without the B/F. The overall maximum below still applies
            // to it.
            if (choice.hk && choice.newlyJoined) {
                out.forfeit = Money();
                out.negativeBf = Money();
                out.newJoinerExcess = rest - cap;
                out.carry = cap;
            } else {
                // A negative B/F is paid off from the days above the cap before they lapse. With
                // B/F -2, rest 11 and cap 5, the forfeit is 11 - 5 - 2 = 4 and the carry stays 5,
                // so the two add up to the net 9 days.
                out.forfeit = rest - cap + out.negativeBf;
            }
            if (out.carry > max) {
                out.forfeit += out.carry - max;
                out.carry = max;
            }
        }
        break;
    }
    case CarryMethod::None:
    default:
        break;
    }
    return out;
}

// The code list is tested before the leave indicator, so a maternity-type code follows its own
// rule whatever its indicator says. A code outside the list with an indicator other than "1" or
// "2" carries nothing.
Money OtherCodeCarry(const OtherCodeCarryInput& in)
{
    static const QStringList maternityType = {QStringLiteral("SPATE"), QStringLiteral("PATE"),
                                              QStringLiteral("ACHILD"), QStringLiteral("EMATE"),
                                              QStringLiteral("MATE")};
    const ClosingPosition& c = in.closing;
    Money carry;
    if (maternityType.contains(in.code)) {
        // The days taken open the new year as a negative B/F, once only.
        if (c.hasLedger)
            carry = c.txtake > Money() ? -c.txtake : c.txtake;
        if (c.hasEntitlement && !c.bf.isZero())
            carry = Money();
    } else if (in.leaveInd == QLatin1String("1")) {
        if (c.hasLedger)
            carry = c.txbalance;
        // A positive balance that already came from an earlier year is not carried a second time.
        // A negative one is still carried, so that overdrawn days are not lost.
        if (in.code == QLatin1String("MARRIED") && c.hasEntitlement && !c.bf.isZero() && carry > Money())
            carry = Money();
    } else if (in.leaveInd == QLatin1String("2")) {
        // Only the B/F is followed here, and the year's own entitlement lapses. B/F 5 with 2 taken
        // carries 3, and with 7 taken it carries -2.
        if (c.hasEntitlement)
            carry = c.bf;
        if (c.hasLedger)
            carry -= c.txtake;
    }
    // Zero means that the code has no maximum. Negative carries pass unchanged, since the limit
    // holds only upwards.
    if (!in.maxBf.isZero() && carry > in.maxBf)
        carry = in.maxBf;
    return carry;
}

void PostNewJoinerAdjustment(db::Database& db, const QString& empNo, const QString& leaveCode,
                              const QString& remark, Money amount, QDate date)
{
    db::Table lieu(db, QStringLiteral("EMPLIEU"));
    lieu.setIndex(QStringLiteral("EMP_NO"));
    lieu.open();
    // An existing row for the employee, code and date is never overwritten, so a repeated run
    // keeps its amount and whatever was taken from it. A zero amount removes the row, but only if
    // it carries the new-joiner remark; a row entered under another remark stays.
    if (lieu.findKey({empNo, leaveCode, date})) {
        if (amount.isZero() && lieu.text(QStringLiteral("REMARKS")) == QLatin1String(NewJoinerRemark))
            lieu.remove();
        return;
    }
    if (amount.isZero())
        return;
    const bool hours = yearEndIsHourCode(db, leaveCode);
    lieu.append();
    lieu.setValue(QStringLiteral("EMP_NO"), empNo);
    lieu.setValue(QStringLiteral("LEAVE_CODE"), leaveCode);
    lieu.setValue(hours ? QStringLiteral("LVHOUR") : QStringLiteral("LVDAY"), amount.toDouble());
    lieu.setValue(QStringLiteral("BALANCE"), amount.toDouble());
    lieu.setValue(QStringLiteral("TAKEN"), 0.0);
    lieu.setValue(QStringLiteral("LEAVE_DATE"), date);
    lieu.setValue(QStringLiteral("REMARKS"), remark);
    lieu.setValue(QStringLiteral("APPROVAL"), QStringLiteral("Y"));
    lieu.post();
}

// Unlike the new-joiner posting, this one overwrites a row already at the key and sets TAKEN back
// to zero. The row is dated 1 January after the login year, so a grace of 3 months expires on 1
// April.
void PostForfeitAsLieu(db::Database& db, int loginYear, const QString& lieuCode, const QString& empNo,
                          int graceMonths, Money forfeit, const QString& remark)
{
    const QDate date(loginYear + 1, 1, 1);
    db::Table lieu(db, QStringLiteral("EMPLIEU"));
    lieu.setIndex(QStringLiteral("EMP_NO"));
    lieu.open();
    if (lieu.findKey({empNo, lieuCode, date})) {
        lieu.edit();
    } else {
        lieu.append();
        lieu.setValue(QStringLiteral("EMP_NO"), empNo);
        lieu.setValue(QStringLiteral("LEAVE_CODE"), lieuCode);
        lieu.setValue(QStringLiteral("LEAVE_DATE"), date);
    }
    const Money amount = forfeit.abs();
    const bool hours = yearEndIsHourCode(db, lieuCode);
    lieu.setValue(hours ? QStringLiteral("LVHOUR") : QStringLiteral("LVDAY"), amount.toDouble());
    lieu.setValue(QStringLiteral("TAKEN"), 0.0);
    lieu.setValue(QStringLiteral("REMARKS"), remark);
    lieu.setValue(QStringLiteral("APPROVAL"), QStringLiteral("Y"));
    lieu.setValue(QStringLiteral("BALANCE"), amount.toDouble());
    lieu.setValue(QStringLiteral("EXPIRED_DATE"), common::AddMonthsClamped(graceMonths, date));
    lieu.post();
    // Removing the row after the post covers both cases with one path: a new row for a zero
    // forfeit does not remain, and a repeated run whose forfeit has become zero clears the row of
    // the earlier run.
    if (amount.isZero())
        lieu.remove();
}

// Both dates are included, and the end comes before the start in the parameters. No rows give zero
// through COALESCE, since SUM over nothing is null.
Money SumLieuBalance(db::Database& db, const QString& empNo, const QString& leaveCode, QDate end, QDate start)
{
    return db::Query::scalar(db,
                             QStringLiteral("SELECT COALESCE(SUM(BALANCE), 0) FROM EMPLIEU WHERE EMP_NO = :E "
                                            "AND LEAVE_CODE = :C AND LEAVE_DATE >= :S AND LEAVE_DATE <= :T"),
                             {{QStringLiteral("E"), empNo}, {QStringLiteral("C"), leaveCode},
                              {QStringLiteral("S"), start}, {QStringLiteral("T"), end}})
        .asMoney();
}


// ---- the engine's year end ------------------------------------------------------

namespace {

// CarryForwardLeaveCode handles these codes in branches of their own instead of by leave
// indicator, and CarryForwardEmployee leaves them out.
bool yearEndIsCore(const QString& code)
{
    return code == QLatin1String("ANNU") || code == QLatin1String("SICKEXT") || code == QLatin1String("SICK")
           || code == QLatin1String("HOSP");
}

// The entitlement row and month 12 of the ledger are read separately, and either may be missing.
// The two flags tell a missing record from one with zero figures, which the carry rules treat
// differently.
ClosingPosition yearEndClosing(db::Database& db, const QString& empNo, const QString& closingYear, const QString& code)
{
    ClosingPosition c;
    if (const auto row = ReadEntitlementRow(db, empNo, closingYear, code)) {
        c.hasEntitlement = true;
        c.bf = row->bf;
        c.current = row->current;
        c.avail = row->avail;
        c.full = row->full;
    }
    if (const auto m12 = ReadLedgerMonth(db, closingYear, empNo, code, QStringLiteral("12"))) {
        c.hasLedger = true;
        c.txbf = m12->txBf;
        c.txtotal = m12->txTotal;
        c.txtake = m12->txTake;
        c.txbalance = m12->txBalance;
    }
    return c;
}

struct YearEndSchemeRow {
    QString group;     // N1CLAIM
    QString leaveInd;
};

std::optional<YearEndSchemeRow> yearEndScheme(db::Database& db, const QString& scheme)
{
    db::Query q(db, QStringLiteral("SELECT N1CLAIM, LEAVE_IND FROM CODE WHERE CATEGORY = 'LSC' AND CODE = :C"));
    q.bind(QStringLiteral("C"), scheme);
    q.open();
    if (q.eof())
        return std::nullopt;
    return YearEndSchemeRow{q.text(QStringLiteral("N1CLAIM")).trimmed(), q.text(QStringLiteral("LEAVE_IND")).trimmed()};
}

// Sets the engine's leave year to the given row's dates.
void yearEndSetRange(EntitlementState& s, const QString& period, QDate start, QDate end)
{
    // The serials number the months without a gap at the year's end: year x 12 + month gives 24288
    // for December 2023 and 24289 for January 2024. Only the engine's range is set; state.yearRow
    // is left alone, so a caller that needs other dates there must set them itself.
    s.leaveYear = period;
    s.startYear = start.year();
    s.startMonth = start.month();
    s.endYear = end.year();
    s.endMonth = end.month();
    s.startSerial = s.startYear * 12 + s.startMonth;
    s.endSerial = s.endYear * 12 + s.endMonth;
    s.fixedRange = true;
}

// Stores the new row, lays out its months and stores what that changed.
void yearEndPostAndLedger(LeaveEntitlementEngine& eng)
{
    // Works on state.entRow, which the caller must have filled. The second store is needed because
    // laying out the months can change the row again.
    StoreEntitlementRow(eng.database(), eng.state.entRow);
    eng.UpdateMonthlyLedger();
    StoreEntitlementRow(eng.database(), eng.state.entRow);
}

// The login year is the closing year in these runs, and the new calendar year is this plus one.
QString yearEndLoginYear(const LeaveEntitlementEngine& eng) { return eng.context().period.editPeriod.left(4); }

} // namespace

void LeaveEntitlementEngine::WriteNewJoinerAdjustment(const QString& empNo, const QString& leaveCode,
                                                      const QString& remark, Money amount, QDate date)
{
    PostNewJoinerAdjustment(database(), empNo, leaveCode, remark, amount, date);
}

void LeaveEntitlementEngine::ConvertForfeitToLieu(const QString& lieuCode, const QString& empNo, int graceMonths,
                                                  Money forfeit, const QString& remark)
{
    PostForfeitAsLieu(database(), yearEndLoginYear(*this).toInt(), lieuCode, empNo, graceMonths, forfeit, remark);
}

Money LeaveEntitlementEngine::LieuBalanceInPeriod(const QString& empNo, const QString& leaveCode, QDate endDate,
                                                  QDate startDate)
{
    return SumLieuBalance(database(), empNo, leaveCode, endDate, startDate);
}

namespace {

// The employee's band at the service of the closing year; nullopt when no
// band of the key covers it.
std::optional<CarryBand> yearEndBand(LeaveEntitlementEngine& eng)
{
    // Service is counted against the leave year in force, so the range and the row's dates are
    // moved back one year for Get_ServiceMth and then put back. The key below is read after they
    // are restored, and the caller goes on with the new year.
    EntitlementState& s = eng.state;
    const QDate start = s.yearRow.startDate, end = s.yearRow.endDate;
    const QString period = s.leaveYear;
    const QDate closeStart = common::AddYearsClamped(-1, start), closeEnd = common::AddYearsClamped(-1, end);
    yearEndSetRange(s, QString::number(period.toInt() - 1), closeStart, closeEnd);
    s.yearRow.startDate = closeStart;
    s.yearRow.endDate = closeEnd;
    eng.Get_ServiceMth(QString());
    s.yearRow.startDate = start;
    s.yearRow.endDate = end;
    yearEndSetRange(s, period, start, end);

    const QString key = eng.BandKeyValue(s.employee.column(eng.AllocationKeyColumn()), eng.GetEntitlementStartDate());
    // Service in years is rounded to two decimals before it is compared with the band limits: 31
    // months is 2.5833 and becomes 2.58. The lookup takes the same figure as a whole number of
    // ten-thousandths, here 25800.
    const double years = QString::number(s.serviceMonths / 12.0, 'f', 2).toDouble();
    // The annual bands as every lookup opens them: under the two-table rule
    // the table of the larger entitlement at this service.
    BandSet set;
    if (!eng.bands().OpenLeaveAllocation(set, s.yearRow.methodCA, s.employee.empNo, QStringLiteral("ANNU"), key,
                                         QStringLiteral("ENTILEMENT"), s.period, std::llround(years * 10000.0)))
        return std::nullopt;
    // The search starts where the lookup stands and ends at the first row of another key, so the
    // rows of a key must lie together. Both limits are inclusive and the first match wins: with
    // bands 0 to 2 and 2 to 5, exactly 2 years falls in the first. An upper limit of 0 is
    // open-ended.
    for (size_t i = size_t(set.pos); i < set.rows.size() && set.rows[i].code == key; ++i) {
        const BandRow& r = set.rows[i];
        if (r.from <= years && (years <= r.to || r.to == 0)) {
            CarryBand band;
            band.entitlement = Money::fromDouble(r.entitlement);
            band.maximum = Money::fromDouble(r.bf);
            band.currentYearCap = r.curYrBf;
            return band;
        }
    }
    return std::nullopt;
}

} // namespace

Money LeaveEntitlementEngine::CarryForwardBand()
{
    // No band gives a maximum of zero here, whereas CarryForwardLeaveCode stops with an error for
    // the methods that need one.
    const auto band = yearEndBand(*this);
    return band ? band->maximum : Money();
}

namespace {

// The report table has no columns of its own for these figures and lends its month columns: JAN
// carry, FEB balance, MAR forfeit, APR taken, MAY previous total, JUN adjustment. The fields named
// after months go to the columns of the same name. Their order matters, since AddCarryReportRow
// fills them by position.
struct YearEndReportFigures {
    Money carry, balance, forfeit, taken, previousTotal, adjustment;
    // Earned-leave banks (INDIA): JUL, AUG, DEC remaining; NOV, OCT, SEP drawn.
    Money jul, aug, dec, nov, oct, sep;
};

// One report row per employee and user "_" + login year; an existing row
// stays as it is.
void yearEndReportRow(LeaveEntitlementEngine& eng, const YearEndReportFigures& f)
{
    db::Database& db = eng.database();
    const QString user = QStringLiteral("_") + yearEndLoginYear(eng);
    const QString& emp = eng.state.employee.empNo;
    // The first figures written for an employee stand. InitializeLeaveYear deletes the login
    // year's rows beforehand, which is what lets a repeated run report new figures.
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = :U AND EMPCODE = :E"),
                          {{QStringLiteral("U"), user}, {QStringLiteral("E"), emp}})
            .asInt()
        > 0)
        return;
    db::Query::run(db,
                   QStringLiteral("INSERT INTO P_HIST1 (USERID, EMPCODE, ALW_DESC, JAN, FEB, MAR, APR, MAY, JUN, JUL, "
                                  "AUG, SEP, OCT, NOV, [DEC]) VALUES (:U, :E, :N, :JAN, :FEB, :MAR, :APR, :MAY, :JUN, "
                                  ":JUL, :AUG, :SEP, :OCT, :NOV, :DEC)"),
                   {{QStringLiteral("U"), user}, {QStringLiteral("E"), emp},
                    {QStringLiteral("N"), eng.state.employee.empName.left(30)},
                    {QStringLiteral("JAN"), f.carry}, {QStringLiteral("FEB"), f.balance},
                    {QStringLiteral("MAR"), f.forfeit}, {QStringLiteral("APR"), f.taken},
                    {QStringLiteral("MAY"), f.previousTotal}, {QStringLiteral("JUN"), f.adjustment},
                    {QStringLiteral("JUL"), f.jul}, {QStringLiteral("AUG"), f.aug}, {QStringLiteral("SEP"), f.sep},
                    {QStringLiteral("OCT"), f.oct}, {QStringLiteral("NOV"), f.nov}, {QStringLiteral("DEC"), f.dec}});
}

// The size is rounded and the sign put back afterwards, so a debt of 2.3 days is rounded by the
// same rule as a credit of 2.3. Zero takes the second path.
Money yearEndRoundCarry(LeaveEntitlementEngine& eng, Money carry)
{
    const bool korea = eng.variants().koreanLeave;
    const QString& letter = eng.state.yearRow.currentMethod;
    if (carry > Money())
        return RoundLeaveEntitlement(letter, carry, korea);
    return -RoundLeaveEntitlement(letter, carry.abs(), korea);
}

} // namespace

void LeaveEntitlementEngine::AddCarryReportRow(Money carry, Money balance, Money forfeit, Money taken,
                                               Money previousTotal, Money adjustment, Money npl, Money newJoinerExcess)
{
    // The no-pay and newly-joined figures have no column of their own: the
    // bank columns hold the earned-leave figures.
    Q_UNUSED(npl);
    Q_UNUSED(newJoinerExcess);
    yearEndReportRow(*this, {carry, balance, forfeit, taken, previousTotal, adjustment, {}, {}, {}, {}, {}, {}});
}

// Carries the code in hand for the employee in hand into a new-year row that must already exist.
// Codes outside the core list, HOSP and SICK each finish in their own branch, and the code after
// those is for annual leave.
void LeaveEntitlementEngine::CarryForwardLeaveCode()
{
    EntitlementState& s = state;
    db::Database& db = database();
    const Variants& var = variants();
    const EntitlementEmployee& e = s.employee;
    const QString code = s.leaveCode;

    // Codes that follow the anniversary are carried by the anniversary run.
    const auto scheme = yearEndScheme(db, e.leaveScheme);
    // In scheme-group mode the employee's own scheme decides, so one run can carry some employees
    // and pass over others; otherwise the leave year decides for everyone. A scheme without a code
    // row does not count as an anniversary scheme.
    if (settings_.schemeGroupMode) {
        if (scheme && IsAnniversaryGroup(scheme->group))
            return;
    } else if (IsAnniversaryLeaveYear()) {
        return;
    }

    // The new leave year and the closing one.
    const EntitlementYearRow newYear = s.yearRow;
    QString period = newYear.period;
    QDate start = newYear.startDate, end = newYear.endDate;
    const auto codeRow = FindLeaveCode(code);
    // A calendar-year code ignores the dates of the leave year and runs from January to December
    // after the login year. The closing year below is derived from this period, so this must come
    // first.
    if (codeRow && codeRow->varBudget == QLatin1String("C")) {
        const int y = yearEndLoginYear(*this).toInt() + 1;
        period = QString::number(y);
        start = QDate(y, 1, 1);
        end = QDate(y, 12, 31);
    }
    const QString closingYear = QString::number(period.toInt() - 1);
    yearEndSetRange(s, period, start, end);
    s.terminationInEffect = e.terminationDate;
    const ClosingPosition closing = yearEndClosing(db, e.empNo, closingYear, code);

    auto newRow = ReadEntitlementRow(db, e.empNo, period, code);
    if (!newRow)
        throw Error(QStringLiteral("Unable to locate EMPENT. Employee#") + e.empNo + QStringLiteral(" Leave Code ")
                    + code);
    s.entRow = *newRow;
    s.newRow = false;
    // A reference, not a copy: what is set on row is what yearEndPostAndLedger stores from the
    // state.
    EntitlementRow& row = s.entRow;
    const auto dayAbove0 = [&](const std::optional<EntitlementCodeRow>& r) {
        return r && r->day && *r->day > Money() ? *r->day : Money();
    };

    if (!yearEndIsCore(code)) {
        OtherCodeCarryInput in;
        in.code = code;
        in.closing = closing;
        if (codeRow) {
            in.leaveInd = codeRow->leaveInd;
            in.maxBf = codeRow->maxBf;
        }
        const Money carry = codeRow ? OtherCodeCarry(in) : Money();
        // The closing year's full entitlement is preferred, and the code's own days stand in when
        // the employee had no row. FclSchemeDays has the last word on the figure.
        row.full = FclSchemeDays(code, closing.hasEntitlement ? closing.full : dayAbove0(codeRow));
        row.bf = carry;
        yearEndPostAndLedger(*this);
        return;
    }
    if (code == QLatin1String("SICKEXT"))
        return;
    if (code == QLatin1String("HOSP")) {
        row.full = dayAbove0(codeRow);
        // Hospitalisation leave brings nothing forward. The code's days are the starting figure,
        // and the allocation modes listed below replace it with the computed entitlement.
        row.bf = Money();
        s.isEntitled = codeRow ? codeRow->isEntitled : QStringLiteral("F");
        if (s.sickAllocationMode == QLatin1String("H") || s.sickAllocationMode == QLatin1String("0")
            || s.sickAllocationMode == QLatin1String("1"))
            row.full = Money::fromDouble(ComputeEntitlement());
        yearEndPostAndLedger(*this);
        return;
    }
    if (code == QLatin1String("SICK")) {
        row.bf = Money();
        // Without a positive number of days on the code, sick leave starts from 14 days. The
        // computed entitlement replaces it in the modes tested below.
        row.full = codeRow && codeRow->day && *codeRow->day > Money() ? *codeRow->day : Money::fromUnits(14);
        s.isEntitled = codeRow ? codeRow->isEntitled : QStringLiteral("F");
        if (s.sickAllocationMode == QLatin1String("H") || s.sickAllocationMode == QLatin1String("Y")
            || IsSickAllocationMode())
            row.full = Money::fromDouble(ComputeEntitlement());
        if (scheme) {
            // For sick leave the employee's scheme, not the leave code, decides on the carry:
            // indicator "1" and a month 12 ledger are both needed. The code's maximum then limits
            // it, with zero meaning no limit.
            row.bf = scheme->leaveInd == QLatin1String("1") && closing.hasLedger ? closing.txbalance : Money();
            if (codeRow && !codeRow->maxBf.isZero() && row.bf > codeRow->maxBf)
                row.bf = codeRow->maxBf;
        }
        yearEndPostAndLedger(*this);
        return;
    }

    // Annual leave.
    CarryChoice choice;
    choice.method = options.carryMethod;
    choice.excludeAdjustment = options.carryExcludesAdjustment;
    // A maximum that is empty or not a number becomes zero, and under the manual method a positive
    // balance is then forfeited in full.
    choice.manualMaximum = Money::parse(options.maximumCarry).value_or(Money());
    choice.korea = var.koreanLeave;
    choice.hk = var.hongKongLocation;
    const QDate entStart = GetEntitlementStartDate();
    // The last day of the leave year's end month, but in the year of its start: first of the
    // month, one month on, one day back. For a leave year from April to March the window for new
    // joiners is 1 January to 31 March of the starting year.
    const QDate windowEnd = QDate(start.year(), end.month(), 1).addMonths(1).addDays(-1);
    choice.newlyJoined = entStart.isValid() && entStart >= QDate(start.year(), 1, 1) && entStart <= windowEnd;
    CarryBand band;
    if (CarryMethodUsesBand(choice.method)) {
        const auto found = yearEndBand(*this);
        if (!found)
            throw Error(QStringLiteral("Leave Allocation not found !"));
        band = *found;
    }
    CarryOutcome out = AnnualLeaveCarry(closing, band, choice);
    YearEndReportFigures report;
    if (choice.method == int(CarryMethod::CurrentWithAccumulated) && var.carryToEarnedLeaveBanks
        && closing.hasLedger) {
        // INDIA: the current year's remainder goes to the earned-leave banks.
        out.previousTotal = closing.bf;
        // Only the forfeit, and which bank figure is carried, depend on this remainder. With total
        // 20, taken 4, no adjustment and B/F -2 it is 14; a cap of 10 forfeits 4. The carry itself
        // comes from the banks, replacing what AnnualLeaveCarry found.
        Money rest = closing.txtotal + closing.avail - closing.txtake;
        if (closing.bf < Money())
            rest += closing.bf;
        out.forfeit = Money();
        if (rest > band.currentYearCap) {
            out.forfeit = rest - band.currentYearCap;
            rest = band.currentYearCap;
        }
        const EarnedLeaveOutcome banks = CarryForwardEarnedLeaveRows(*this, closingYear);
        out.carry = rest >= Money() ? banks.result : banks.total;
        report.jul = banks.jul;
        report.aug = banks.aug;
        report.dec = banks.dec;
        report.nov = banks.nov;
        report.oct = banks.oct;
        report.sep = banks.sep;
    }
    // Rounding comes before the report and the settlement below, so that the reported carry and
    // the stored one start from the same figure.
    if (options.roundCarry)
        out.carry = yearEndRoundCarry(*this, out.carry);

    report.forfeit = out.forfeit;
    report.previousTotal = out.previousTotal;
    if (closing.hasLedger && choice.korea) {
        // Under KOREA nothing is brought forward: the balance is paid out
        // (FORFEIT) or booked as no-pay leave (NPL).
        out.newJoinerExcess = Money();
        out.forfeit = Money::fromUnits(out.forfeit.units());
        // The settlement is in whole days: a balance of 2.3 becomes 3 and is entered in FORFEIT. A
        // negative figure goes to NPL with its sign. Both fields are cleared first, so a repeated
        // run leaves nothing behind in the other one.
        out.carry = common::RoundUpWhole(out.carry);
        row.npl = Money();
        row.forfeit = Money();
        if (out.carry >= Money())
            row.forfeit = out.carry;
        else
            row.npl = out.carry;
        StoreEntitlementRow(db, row);
        report.carry = out.carry >= Money() ? out.carry : Money();
        report.forfeit = out.forfeit;
        report.balance = closing.txtotal;
        report.taken = closing.txtake;
        report.adjustment = closing.avail;
        yearEndReportRow(*this, report);
        // Cleared only after the report has taken the figure; the B/F set below is then zero.
        out.carry = Money();
    } else if (closing.hasLedger) {
        report.carry = out.carry;
        report.balance = closing.txtotal;
        report.taken = closing.txtake;
        report.adjustment = closing.avail;
        yearEndReportRow(*this, report);
    } else {
        report.carry = out.carry;
        yearEndReportRow(*this, report);
    }

    // Also called when the excess is zero, since that is how a row posted by an earlier run is
    // removed.
    if (choice.hk && choice.newlyJoined)
        WriteNewJoinerAdjustment(e.empNo, QStringLiteral("ANNU"), QLatin1String(NewJoinerRemark), out.newJoinerExcess,
                                 QDate(start.year(), 4, 1));

    s.isEntitled = codeRow ? codeRow->isEntitled : QStringLiteral("F");
    row.full = Money::fromDouble(ComputeEntitlement());
    row.bf = out.carry;
    // Must follow the new-joiner posting: its row of 1 April is in EMPLIEU by then and is summed
    // if that date lies in the leave year. Summed earlier, the adjustment would lack those days
    // until the next run.
    row.avail = LieuBalanceInPeriod(e.empNo, code, end, start);
    yearEndPostAndLedger(*this);

    if (options.convertForfeitToLieu)
        ConvertForfeitToLieu(options.lieuCode, e.empNo, options.graceMonths, out.forfeit,
                             QStringLiteral("Annual Leave BF ") + closingYear);
}

// ---- leave-year initialisation -----------------------------------------------

namespace {

// The new leave year's LEAVESET row (options.newYear) made the year in
// force; false when there is none.
bool yearEndLoadNewYear(LeaveEntitlementEngine& eng)
{
    EntitlementState& s = eng.state;
    // A period can have one row per scheme; the first in scheme order is used.
    db::Query q(eng.database(), QStringLiteral("SELECT * FROM LEAVESET WHERE PERIOD = :P ORDER BY SCHEME"));
    q.bind(QStringLiteral("P"), eng.options.newYear);
    q.open();
    if (q.eof())
        return false;
    EntitlementYearRow y;
    y.period = q.text(QStringLiteral("PERIOD")).trimmed();
    y.startDate = q.date(QStringLiteral("START_DATE"));
    y.endDate = q.date(QStringLiteral("END_DATE"));
    y.methodCA = q.text(QStringLiteral("METHOD_C_A")).trimmed();
    y.cutOffDate = int(q.integer(QStringLiteral("CUT_OFF_DATE")));
    y.leaveEntitlement = q.text(QStringLiteral("LEAVE_ENTITLEMENT")).trimmed();
    y.prorateMethod = q.text(QStringLiteral("PRORATE_METHOD")).trimmed();
    y.currentMethod = q.text(QStringLiteral("CURRENT_METHOD")).trimmed();
    y.category = q.text(QStringLiteral("CATEGORY")).trimmed();
    y.alternate = q.text(QStringLiteral("ALTERNATE")).trimmed();
    y.scheme = q.text(QStringLiteral("SCHEME")).trimmed();
    y.leaveAdjustment = q.text(QStringLiteral("LEAVE_ADJUSTMENT")).trimmed();
    s.yearRow = y;
    // The state keeps its own copies of these settings, so they are set together with the row. The
    // allocation mode that the sick and hospitalisation branches test is METHOD_C_A.
    s.accrualMethod = y.currentMethod;
    s.sickAllocationMode = y.methodCA;
    s.lieuAdjustment = y.leaveAdjustment;
    yearEndSetRange(s, y.period, y.startDate, y.endDate);
    return true;
}

// The new-year EMPENT rows of the employee in hand: ANNU, HOSP and SICK
// always, other codes with days of their own that the employee's scheme is
// offered (a row of a code no longer offered goes with its months).
void yearEndAddRows(LeaveEntitlementEngine& eng, const QStringList& codes)
{
    EntitlementState& s = eng.state;
    db::Database& db = eng.database();
    const EntitlementEmployee& e = s.employee;
    const QString period = s.yearRow.period;
    const QString calendarYear = QString::number(yearEndLoginYear(eng).toInt() + 1);
    for (const QString& c : codes) {
        if (c == QLatin1String("NPL") || c == QLatin1String("ABSENT"))
            continue;
        const auto code = eng.FindLeaveCode(c);
        if (!code)
            continue;
        // The row's year follows the code: a calendar-year code is stored under the year after the
        // login year, others under the leave year's period. InitializeLeaveYear picks the year in
        // the same way when it looks for the rows.
        const QString year = code->varBudget == QLatin1String("C") ? calendarYear : period;
        if (c != QLatin1String("ANNU") && c != QLatin1String("HOSP") && c != QLatin1String("SICK")) {
            if (!code->day || code->day->isZero())
                continue;
            // An empty list offers the code to every scheme. Otherwise the employee's scheme must
            // be on it, and a row left from an earlier setting is deleted.
            if (!code->n2Claim.isEmpty() && common::PickListedValue(code->n2Claim, e.leaveScheme) != e.leaveScheme) {
                DeleteEntitlementRows(db, e.empNo, period, c);
                continue;
            }
        }
        // An existing row is kept as it is, which makes the step repeatable. CarryForwardLeaveCode
        // sets the figures afterwards where the code is carried.
        if (ReadEntitlementRow(db, e.empNo, year, c))
            continue;
        EntitlementRow row = NewEntitlementRow(e.empNo, year, c);
        row.full = code->day.value_or(Money());
        StoreEntitlementRow(db, row);
    }
}

bool yearEndTerminatedBefore(const EntitlementEmployee& e, QDate start)
{
    // Someone whose last day is the first day of the year still gets rows; one day earlier and
    // they do not. No termination date means still employed.
    return e.terminationDate.isValid() && e.terminationDate < start;
}

} // namespace

// Adds the rows without carrying any balance. It does not load options.newYear: the leave year is
// the one in state.yearRow once the employee is set.
void LeaveEntitlementEngine::AddLeaveYearRows()
{
    const QStringList codes = RunLeaveCodes(database());
    const QStringList empNos = RunEmployeeNumbers(*this);
    progress_.start(int(empNos.size()), QStringLiteral("Initialize Leave record"));
    for (const QString& empNo : empNos) {
        progress_.step();
        progress_.setText(QStringLiteral("Employee : ") + empNo);
        common::runStep(database(), runLog, empNo, [&] {
            if (!SetCurrentEmployee(empNo) || yearEndTerminatedBefore(state.employee, state.yearRow.startDate))
                return;
            yearEndAddRows(*this, codes);
        });
    }
    progress_.end();
}

void LeaveEntitlementEngine::InitializeLeaveYear()
{
    runLog = {};
    db::Database& db = database();
    const QString loginYear = yearEndLoginYear(*this);
    // Done before the option is tested, so the report rows of this login year are cleared even
    // when no initialisation follows.
    db::Query::run(db, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID = :U"),
                   {{QStringLiteral("U"), QStringLiteral("_") + loginYear}});
    if (!options.initializeEntitlement)
        return;
    if (!yearEndLoadNewYear(*this))
        throw Error(QStringLiteral("Unable to Locate Leave Entitlement Setup! Period : ") + options.newYear);
    // A copy, because selecting an employee or carrying a code can change the leave year in the
    // state. The loops below put it back from here.
    const EntitlementYearRow newYear = state.yearRow;
    const QString cat = newYear.category;
    state.keyColumn = cat == QLatin1String("C")   ? QStringLiteral("CATEGORY_CODE")
                      : cat == QLatin1String("L") ? QStringLiteral("LEAVE_SCHEME")
                                                  : QStringLiteral("JOB_GRADE_CODE");
    // Year and month padded to six digits: a leave year starting in April 2025 gives "202504".
    state.period = QStringLiteral("%1%2").arg(newYear.startDate.year(), 4, 10, QLatin1Char('0'))
                       .arg(newYear.startDate.month(), 2, 10, QLatin1Char('0'));
    const QStringList codes = RunLeaveCodes(db);
    const QStringList empNos = RunEmployeeNumbers(*this);
    const QString calendarYear = QString::number(loginYear.toInt() + 1);
    progress_.start(int(empNos.size()), QStringLiteral("Initialize Leave record"));
    for (const QString& empNo : empNos) {
        progress_.step();
        common::runStep(db, runLog, empNo, [&] {
            if (!SetCurrentEmployee(empNo) || yearEndTerminatedBefore(state.employee, newYear.startDate))
                return;
            state.yearRow = newYear;
            yearEndSetRange(state, newYear.period, newYear.startDate, newYear.endDate);
            yearEndAddRows(*this, codes);
            for (const QString& c : codes) {
                const auto code = FindLeaveCode(c);
                const QString year = code && code->varBudget == QLatin1String("C") ? calendarYear : newYear.period;
                // Codes that yearEndAddRows passed over have no row and are skipped here;
                // CarryForwardLeaveCode would raise an error for them.
                if (!ReadEntitlementRow(db, empNo, year, c))
                    continue;
                progress_.setText(QStringLiteral("Process Employee No : ") + empNo + QStringLiteral(" Leave Code : ")
                                  + c);
                // Repeated for each code, since a calendar-year code leaves its January to
                // December range in the state and the next code would inherit it. SetLeaveCode
                // comes after, so that it sees the right year.
                state.yearRow = newYear;
                yearEndSetRange(state, newYear.period, newYear.startDate, newYear.endDate);
                SetLeaveCode(c);
                CarryForwardLeaveCode();
            }
        });
    }
    progress_.end();

    // Leave-matrix mode: the child-care matrix entitlements of the new year,
    // for the employees still employed after the closing year. The period
    // is the new year's first month, so that a leave year starting in
    // another month than January is the new year, not the closing one.
    if (IsLeaveMatrixMode(QStringLiteral("ALL"))) {
        const int year = newYear.startDate.year();
        const QString period = QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0'))
                                   .arg(newYear.startDate.month(), 2, 10, QLatin1Char('0'));
        progress_.start(int(empNos.size()), QStringLiteral("Initialize Leave record"));
        for (const QString& empNo : empNos) {
            progress_.step();
            common::runStep(db, runLog, empNo, [&] {
                if (!SetCurrentEmployee(empNo))
                    return;
                const QDate t = state.employee.terminationDate;
                if (t.isValid() && t.year() <= loginYear.toInt())
                    return;
                progress_.setText(QStringLiteral("Process ECHILD Entitlement  Employee No : ") + empNo);
                state.yearRow = newYear;
                yearEndSetRange(state, newYear.period, newYear.startDate, newYear.endDate);
                ProcessChildCareMatrix(year, 1, period);
            });
        }
        progress_.end();
    }
}

// ---- calendar-year carry-forward of the leave utilities ------------------------

void LeaveEntitlementEngine::CarryForwardToNextYear()
{
    runLog = {};
    const int loginYear = yearEndLoginYear(*this).toInt();
    const QStringList empNos = RunEmployeeNumbers(*this);
    for (const QString& empNo : empNos) {
        // The run can stop only between employees; those already done keep their new rows, and the
        // progress display is still closed after the loop.
        if (!progress_.step())
            break;
        progress_.start(int(empNos.size()), QStringLiteral("Process Leave data...: ") + empNo);
        common::runStep(database(), runLog, empNo, [&] {
            if (!SetCurrentEmployee(empNo))
                return;
            const QDate t = state.employee.terminationDate;
            if (t.isValid() && t.year() <= loginYear)
                return;
            // Leave-matrix installations settle the closing year's child-care
            // matrix entitlements instead of carrying balances.
            if (IsLeaveMatrixMode(QStringLiteral("ALL")))
                ProcessChildCareMatrix(loginYear, 1, QString::number(loginYear) + QStringLiteral("01"));
            else
                CarryForwardEmployee(empNo);
        });
    }
    progress_.end();
}

void LeaveEntitlementEngine::CarryForwardEmployee(const QString& empNo)
{
    EntitlementState& s = state;
    db::Database& db = database();
    const QString loginYear = yearEndLoginYear(*this);
    const int next = loginYear.toInt() + 1;
    const QString nextYear = QString::number(next);
    if (s.employee.empNo != empNo && !SetCurrentEmployee(empNo))
        return;
    struct Balance {
        QString code;
        Money balance;
    };
    // The balances are collected first and the query goes out of scope before the loop below
    // starts writing, so that no open cursor stands on the ledger meanwhile.
    QList<Balance> balances;
    {
        db::Query q(db, QStringLiteral("SELECT LEAVE_CODE, TXBALANCE FROM EMP_LVTX, CODE WHERE [YEAR] = :PERIOD "
                                       "AND [MONTH] = '12' AND EMPCODE = :EMPCODE AND CODE.CODE = LEAVE_CODE "
                                       "AND CATEGORY = 'LEA' AND LEAVE_IND = '1' ORDER BY LEAVE_CODE"));
        q.bind(QStringLiteral("PERIOD"), loginYear).bind(QStringLiteral("EMPCODE"), empNo);
        q.open();
        for (; !q.eof(); q.next())
            balances.append({q.text(QStringLiteral("LEAVE_CODE")).trimmed(), q.money(QStringLiteral("TXBALANCE"))});
    }
    for (const Balance& b : balances) {
        if (yearEndIsCore(b.code))
            continue;
        SetLeaveCode(b.code);
        const auto code = s.code;
        // This run works by calendar year whatever the company's leave year is.
        yearEndSetRange(s, nextYear, QDate(next, 1, 1), QDate(next, 12, 31));
        auto row = ReadEntitlementRow(db, empNo, nextYear, b.code);
        // A missing row is created here, unlike in CarryForwardLeaveCode, because no step before
        // this run adds the new year's rows.
        s.entRow = row ? *row : NewEntitlementRow(empNo, nextYear, b.code);
        s.newRow = !row;
        EntitlementRow& r = s.entRow;
        r.bf = b.balance;
        // With a maximum of 10, a balance of 12 brings forward 10. Zero means no maximum, and a
        // negative balance is carried in full.
        if (code && !code->maxBf.isZero() && r.bf > code->maxBf)
            r.bf = code->maxBf;
        // Without a positive number of days on the code, the row keeps the full entitlement it
        // already has. The computed entitlement comes second and replaces either figure when the
        // allocation mode or setting asks for it.
        if (code && code->day && *code->day > Money())
            r.full = *code->day;
        if (s.sickAllocationMode == QLatin1String("H") || s.sickAllocationMode == QLatin1String("0")
            || s.sickAllocationMode == QLatin1String("1") || settings_.sickLvEnt)
            r.full = Money::fromDouble(ComputeEntitlement());
        yearEndPostAndLedger(*this);
    }
}

} // namespace velto::leave
