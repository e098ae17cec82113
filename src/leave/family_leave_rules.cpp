#include "leave/family_leave_rules.h"

#include "leave/leave_child_care.h"

#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <algorithm>

namespace velto::leave {

namespace {

[[noreturn]] void refuseLeave(const QString& message)
{
    throw Error(message);
}

QString familyDateText(QDate d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Citizens for the maternity, infant, adoption and parental rules: "SG..."
// (SG-PR too) or "SIN...".
bool familyCitizen(const FamilyChild& c)
{
    return c.citizenship.left(2) == QLatin1String("SG") || c.citizenship.left(3) == QLatin1String("SIN");
}

// The child-care rules take "SG..." or exactly "SING".
bool childCareCitizen(const FamilyChild& c)
{
    return c.citizenship.left(2) == QLatin1String("SG") || c.citizenship == QLatin1String("SING");
}

FamilyChild youngestChild(const LeaveRuleInputs& in, const QString& noChildMessage)
{
    const QList<FamilyChild> children = ReadChildren(in.db(), in.app.empCode);
    if (children.isEmpty())
        refuseLeave(noChildMessage);
    return children.last();
}

void requireServiceMonths(const LeaveRuleInputs& in, int months, const QString& message)
{
    if (in.app.startDate < in.serviceStart.addMonths(months))
        refuseLeave(message);
}

// Sum of DAY (and HOUR in days when asked) of day rows chosen by the where
// clause, each read exactly.
Money sumDayRows(const LeaveRuleInputs& in, const QString& where, const QList<std::pair<QString, db::Value>>& params,
                 bool withHours)
{
    db::Query q(in.db(), QStringLiteral("SELECT [DAY], [HOUR] FROM LEAV_TRX WHERE ") + where);
    for (const auto& [name, value] : params)
        q.bind(name, value);
    Money total;
    for (q.open(); !q.eof(); q.next()) {
        total += q.money(QStringLiteral("DAY"));
        if (withHours)
            total += in.hoursToDays(q.money(QStringLiteral("HOUR")));
    }
    return total;
}

const QString kOneYearExpiry = QStringLiteral("The expiry Date of the entitlement is one year from the birth Date of the child.!");

void checkTwelveMonthsAndBirth(const LeaveRuleInputs& in, const FamilyChild& child)
{
    const QDate limit = child.birth.addMonths(12);
    if (in.app.startDate >= limit || in.app.endDate >= limit)
        refuseLeave(QStringLiteral("Extended Maternity has reached 12 months expiry periods!"));
    if (child.birth > in.app.startDate)
        refuseLeave(QStringLiteral("Leave applied before the child's date of birth is not allowed!"));
}

} // namespace

void CheckInfantCare(const LeaveRuleInputs& in)
{
    const FamilyChild child = youngestChild(in, QStringLiteral("No depandant record found!"));
    if (!familyCitizen(child))
        refuseLeave(QStringLiteral("Infant Care leave is applicable to Singaporean only!"));
    requireServiceMonths(in, 3, QStringLiteral("Infant leave is applicable upon 3 service months!"));
    if (in.app.startDate >= child.birth.addMonths(24))
        refuseLeave(QStringLiteral("Infant leave has reached 24 months expiry periods!"));
}

void CheckSPL(const LeaveRuleInputs& in)
{
    const FamilyChild child = youngestChild(in, QStringLiteral("No depandant record found!"));
    if (!familyCitizen(child))
        refuseLeave(QStringLiteral("SPL leave is applicable to Singaporean only!"));
    const int months = in.code.confirmApply;
    requireServiceMonths(in, months,
                         QStringLiteral("SPL leave is applicable upon %1 service months!")
                             .arg(FormatLeaveAmount(Money::fromUnits(months), 8)));
    if (in.app.startDate >= child.birth.addMonths(12))
        refuseLeave(QStringLiteral("SPL leave has reached 12 months expiry periods!"));
}

void CheckExtendedMaternity(const LeaveRuleInputs& in)
{
    const FamilyChild child = youngestChild(in, QStringLiteral("No Dependant record found!"));
    if (!familyCitizen(child))
        refuseLeave(QStringLiteral("Extend Maternity leave is applicable to Singaporean only!"));
    checkTwelveMonthsAndBirth(in, child);
}

void CheckEnhancedMaternity(const LeaveRuleInputs& in)
{
    const FamilyChild child = youngestChild(in, QStringLiteral("No Dependant record found!"));
    if (!familyCitizen(child))
        refuseLeave(QStringLiteral("Enchanced Extend Maternity leave is applicable to Singaporean only!"));
    if (child.birth < QDate(2008, 8, 17))
        refuseLeave(QStringLiteral("DOB of The children must be after 16/08/2008 to entitle for Extended maternity!"));
    checkTwelveMonthsAndBirth(in, child);
    if (!in.code.found || in.code.day <= Money())
        return;
    // Every day row of other applications within the child's first year
    // counts, whatever its approval.
    const Money taken = sumDayRows(in,
                                   QStringLiteral("EMPCODE = :E AND LEAVE_CODE = :C AND [DATE] >= :D1 AND [DATE] <= :D2 "
                                                  "AND ID <> :ID"),
                                   {{QStringLiteral("E"), in.app.empCode},
                                    {QStringLiteral("C"), in.app.leaveCode},
                                    {QStringLiteral("D1"), child.birth},
                                    {QStringLiteral("D2"), child.birth.addMonths(12)},
                                    {QStringLiteral("ID"), in.app.id}},
                                   true);
    if (taken >= in.code.day)
        refuseLeave(QStringLiteral("The leave taken has exceeded the Maximum days entitled!!"));
    if (in.daysApplied() + taken > in.code.day)
        refuseLeave(QStringLiteral("The Extended Maternity leave balance is ") + FormatLeaveAmount(in.code.day - taken, 5));
}

void CheckAdoption(const LeaveRuleInputs& in)
{
    const FamilyChild child = youngestChild(in, QStringLiteral("No depandant record found!"));
    if (!familyCitizen(child))
        refuseLeave(QStringLiteral("Adoption leave is applicable to Singaporean only!"));
    if (!child.adoptionDate.isValid())
        refuseLeave(QStringLiteral("Adoption leave Date is blank is not allowed!"));
    if (!child.adopted)
        refuseLeave(QStringLiteral("Adoption leave indicator is False!"));
    requireServiceMonths(in, 3, QStringLiteral("Adoption leave is applicable upon 3 service months!"));
    if (child.adoptionDate > in.app.startDate)
        refuseLeave(QStringLiteral("Adoption leave Start Date must be greater than Adoption leave Date!"));
    const QDate limit = child.birth.addMonths(12);
    if (in.app.startDate > limit)
        refuseLeave(QStringLiteral("[START_DATE] ") + kOneYearExpiry);
    if (in.app.endDate > limit)
        refuseLeave(QStringLiteral("[END_DATE] ") + kOneYearExpiry);
}

void CheckSharedParental(const LeaveRuleInputs& in, ui::Prompt& prompt)
{
    const FamilyChild child = youngestChild(in, QStringLiteral("No depandant record found!"));
    if (!familyCitizen(child))
        refuseLeave(QStringLiteral("Shared Parental leave is applicable to Singaporean only!"));
    // The separate shared leave is each parent's by default; only the
    // earlier scheme, weeks out of the mother's leave, needs the parents'
    // choice recorded.
    if (!child.sharedParental && !SharedBetweenParents(ParentalSchemeDate(child.birth, child.estimatedDelivery)))
        refuseLeave(QStringLiteral("Shared Parental leave indicator is not Checked!"));
    if (in.app.startDate < in.serviceStart.addMonths(3)
        && !prompt.confirm(QStringLiteral("Shared Parental leave is applicable upon 3 service months!. Select [YES] to "
                                          "Continue the Leave application.")))
        refuseLeave(QStringLiteral("You have selected the option to Abort the leave application!"));
    const QDate limit = child.birth.addMonths(12);
    if (in.app.startDate >= limit)
        refuseLeave(kOneYearExpiry);
    if (in.app.endDate > limit)
        refuseLeave(QStringLiteral("[END_DATE] ") + kOneYearExpiry);
}

void CheckPaternity(const LeaveRuleInputs& in)
{
    const FamilyChild child = youngestChild(in, QStringLiteral("No depandant record found!"));
    requireServiceMonths(in, 3, QStringLiteral("Paternity leave is applicable upon 3 service months!"));
    if (child.birth > in.app.endDate)
        refuseLeave(QStringLiteral("[END_DATE] end Date must be greater than the DOB!"));
    if (child.birth > in.app.startDate)
        refuseLeave(QStringLiteral("[START_DATE] Start Date must be greater than the DOB!"));
    const QString rule = in.year.paternityExpiry.trimmed();
    const bool twelveMonths = rule == QLatin1String("G") || (rule == QLatin1String("I") && child.paternityTwelveMonths);
    if (twelveMonths) {
        const QDate limit = child.birth.addMonths(12);
        if (in.app.startDate >= limit)
            refuseLeave(QStringLiteral("[START_DATE] ") + kOneYearExpiry);
        if (in.app.endDate >= limit)
            refuseLeave(QStringLiteral("[END_DATE] ") + kOneYearExpiry);
    } else if (rule == QLatin1String("I")) {
        const QDate limit = child.birth.addDays(112);
        const QString tail = QStringLiteral(" The expiry Date of the entitlement is 16 weeks from the birth Date of the "
                                            "child.! [Expired Date] : ")
                             + familyDateText(limit);
        if (in.app.startDate > limit)
            refuseLeave(QStringLiteral("[START_DATE]") + tail);
        if (in.app.endDate > limit)
            refuseLeave(QStringLiteral("[END_DATE]") + tail);
    }
}

void CheckBalance(const LeaveRuleInputs& in, const QString& leaveCode)
{
    const Money taken = sumDayRows(in,
                                   QStringLiteral("EMPCODE = :E AND LEAVE_CODE = :C AND APPROVED = 'Y' AND [DATE] >= :D1 "
                                                  "AND [DATE] <= :D2 AND ID <> :ID"),
                                   {{QStringLiteral("E"), in.app.empCode},
                                    {QStringLiteral("C"), leaveCode},
                                    {QStringLiteral("D1"), in.year.start},
                                    {QStringLiteral("D2"), in.year.end},
                                    {QStringLiteral("ID"), in.app.id}},
                                   false);
    // No ledger row means no entitlement.
    const auto row = ReadLedgerRow(in.db(), in.year.leaveYear, in.app.empCode, in.app.leaveCode, in.year.ledgerYear,
                                   in.year.ledgerMonth);
    const Money entitled = row ? row->txEntitle : Money();
    if (in.app.day + taken > entitled)
        refuseLeave(QStringLiteral("The leave taken has exceeded the maximum %1 days entitlement ")
                        .arg(FormatLeaveAmount(entitled, 6)));
}

void CheckSickAgainstHospital(const LeaveRuleInputs& in, ui::Prompt& prompt)
{
    if (in.app.leaveCode != QLatin1String("SICK"))
        return;
    if (ReadLeaveCodeRow(in.db(), QStringLiteral("SICK")).n1claim != QLatin1String("HOSP"))
        return;
    const auto row = ReadLedgerRow(in.db(), in.year.leaveYear, in.app.empCode, QStringLiteral("HOSP"), in.year.ledgerYear,
                                   QStringLiteral("12"));
    if (!row)
        return;
    if (in.daysApplied() - in.editStartDays > row->txBalance)
        prompt.warning(QStringLiteral("No of day sick leave applied has exceeded the Hospitalisation leave balance : ")
                       + row->txBalance.toString(2));
}

void CheckYearToDateMax(const LeaveRuleInputs& in, Money maxDays, bool anniversaryLeave)
{
    if (in.app.leaveCode == QLatin1String("SICK") || anniversaryLeave)
        return;
    db::Query q(in.db(), QStringLiteral("SELECT ID, [DAY], [HOUR] FROM EMPLEAVE WHERE EMPCODE = :E AND LEAVE_CODE = :C "
                                        "AND APRROVED = 'Y' AND ((START_DATE >= :D1 AND START_DATE <= :D2) OR "
                                        "(END_DATE >= :D1 AND END_DATE <= :D2))"));
    q.bind(QStringLiteral("E"), in.app.empCode);
    q.bind(QStringLiteral("C"), in.app.leaveCode);
    q.bind(QStringLiteral("D1"), in.year.start);
    q.bind(QStringLiteral("D2"), in.year.end);
    Money others;
    for (q.open(); !q.eof(); q.next())
        if (q.integer(QStringLiteral("ID")) != in.app.id)
            others += q.money(QStringLiteral("DAY")) + in.hoursToDays(q.money(QStringLiteral("HOUR")));
    const Money total = in.daysApplied() + others;
    if (total > maxDays)
        refuseLeave(QStringLiteral("The YTD leave taken : ") + total.toString(2)
                    + QStringLiteral(" exceeded the Maximum allocated : ") + maxDays.toString(2));
}

void CheckDetailTally(const LeaveRuleInputs& in, ui::Prompt& prompt)
{
    const bool hourCode = in.app.leaveCode == QLatin1String("NPLHOUR");
    db::Query q(in.db(), QStringLiteral("SELECT [DAY], [HOUR] FROM LEAV_TRX WHERE LEAVE_CODE = :C AND EMPCODE = :E AND "
                                        "[DATE] >= :D1 AND [DATE] <= :D2 AND ID = :ID AND APPROVED = 'Y'"));
    q.bind(QStringLiteral("C"), in.app.leaveCode);
    q.bind(QStringLiteral("E"), in.app.empCode);
    q.bind(QStringLiteral("D1"), in.app.startDate);
    q.bind(QStringLiteral("D2"), in.app.endDate);
    q.bind(QStringLiteral("ID"), in.app.id);
    Money sum;
    for (q.open(); !q.eof(); q.next())
        sum += hourCode ? q.money(QStringLiteral("HOUR"))
                        : q.money(QStringLiteral("DAY")) + in.hoursToDays(q.money(QStringLiteral("HOUR")));
    const Money expected = in.app.approved != QLatin1String("Y") ? Money()
                           : hourCode                            ? in.app.hour
                                                                 : in.daysApplied();
    if (sum != expected)
        prompt.warning(QStringLiteral("Employee # ") + in.app.empCode + QStringLiteral(" Leave code : ") + in.app.leaveCode
                       + QLatin1Char('\r') + QStringLiteral(" Start Date : ") + familyDateText(in.app.startDate)
                       + QStringLiteral(" to End Date ") + familyDateText(in.app.endDate) + QLatin1Char('\r')
                       + QStringLiteral(" detailed leave not tally, please save again !"));
}

// ---- child care ------------------------------------------------------------

ChildCareSettings ChildCareSettings::read(db::Database& db, const LeaveSettings& settings)
{
    ChildCareSettings s;
    auto codeDays = [&](const char* code, int fallback) {
        const LeaveCodeRow row = ReadLeaveCodeRow(db, QLatin1String(code));
        return row.found && !row.day.isZero() ? int(row.day.units()) : fallback;
    };
    bool ok = false;
    const int child = settings.childLvDay.trimmed().toInt(&ok);
    s.childDays = ok ? child : codeDays("CHILDLVE", 2);
    const int extended = settings.echildLvDay.trimmed().toInt(&ok);
    s.extendedDays = ok ? extended : codeDays("ECHILD", 4);
    const int years = settings.noOfYears.trimmed().toInt(&ok);
    s.ageLimit = ok ? years : 13;
    if (db.tableExists(QStringLiteral("PAYPARA")) && db.columnExists(QStringLiteral("PAYPARA"), QStringLiteral("CHILDCARE_MTH"))) {
        const QString m = db::Query::scalar(db, QStringLiteral("SELECT CHILDCARE_MTH FROM PAYPARA")).asString().trimmed();
        s.method = m == QLatin1String("M")   ? QStringLiteral("CALENDAR_MONTH")
                   : m == QLatin1String("D") ? QStringLiteral("CALENDAR_DAY")
                                             : QStringLiteral("CALENDAR_YEAR");
    } else {
        const QString m = settings.method.trimmed();
        s.method = m.isEmpty() || m == QLatin1String("CALENDAR_YEAR") ? QStringLiteral("CALENDAR_YEAR")
                   : m == QLatin1String("CALENDAR_DAY")               ? QStringLiteral("CALENDAR_DAY")
                                                                      : QStringLiteral("CALENDAR_MONTH");
    }
    s.citizenRule = settings.childLvMtd.trimmed() == QLatin1String("Y");
    s.overallCap = settings.wow.trimmed() == QLatin1String("WOW");
    return s;
}

bool ChildUnderAge(const QString& method, QDate birth, QDate d, int years)
{
    auto monthEnd = [](QDate x) { return QDate(x.year(), x.month(), x.daysInMonth()); };
    if (method == QLatin1String("CALENDAR_DAY"))
        return d < birth.addYears(years);
    if (method == QLatin1String("CALENDAR_MONTH"))
        return monthEnd(birth.addYears(years)) >= monthEnd(d);
    if (method == QLatin1String("CALENDAR_YEAR"))
        return d.year() - birth.year() <= years;
    return false;
}

namespace {

struct ChildCareScan {
    Money thisYear;
    Money earlierYears;
    int periods = 0;
};

// The window of the leave year the application falls in; a calendar-year
// code counts the application's own calendar year.
std::pair<QDate, QDate> childCareWindow(const LeaveRuleInputs& in)
{
    if (in.code.varBudget == QLatin1String("C"))
        return {QDate(in.app.startDate.year(), 1, 1), QDate(in.app.startDate.year(), 12, 31)};
    return {in.year.start, in.year.end};
}

ChildCareScan scanChildCareDays(const LeaveRuleInputs& in, const QString& code, std::pair<QDate, QDate> window)
{
    ChildCareScan s;
    db::Query q(in.db(), QStringLiteral("SELECT T.[DATE], T.[DAY], T.ID, A.MATE FROM LEAV_TRX T JOIN EMPLEAVE A ON "
                                        "A.EMPCODE = T.EMPCODE AND A.ID = T.ID AND A.LEAVE_CODE = T.LEAVE_CODE "
                                        "WHERE T.EMPCODE = :E AND T.LEAVE_CODE = :C AND T.APPROVED = 'Y' "
                                        "ORDER BY T.[DATE], T.RID"));
    q.bind(QStringLiteral("E"), in.app.empCode);
    q.bind(QStringLiteral("C"), code);
    int lastYear = 0;
    for (q.open(); !q.eof(); q.next()) {
        const QDate d = q.date(QStringLiteral("DATE"));
        const Money day = q.money(QStringLiteral("DAY"));
        if (d >= window.first && d <= window.second) {
            if (q.integer(QStringLiteral("ID")) != in.app.id)
                s.thisYear += day;
        } else if (q.text(QStringLiteral("MATE")).trimmed() == in.app.mate) {
            s.earlierYears += day;
            if (s.periods == 0 || d.year() != lastYear)
                ++s.periods;
            lastYear = d.year();
        }
    }
    return s;
}

FamilyChild namedChild(const LeaveRuleInputs& in, bool& anyChild)
{
    if (in.app.mate.isEmpty())
        refuseLeave(QStringLiteral("Blank dependant NRIC is not accepted!"));
    const QList<FamilyChild> children = ReadChildren(in.db(), in.app.empCode);
    anyChild = !children.isEmpty();
    for (const FamilyChild& c : children)
        if (c.icNo == in.app.mate)
            return c;
    refuseLeave(QStringLiteral("Invalid dependant NRIC!"));
}

QString ageLimitMessage(const ChildCareSettings& s, const QString& years, QDate birth)
{
    return QStringLiteral("LEAVE METHOD ") + s.method + QStringLiteral(" Only Child under age of ") + years
           + QStringLiteral(" is applicable to apply Child care leave!") + QStringLiteral("\r\n") + QStringLiteral(" DOB : ")
           + familyDateText(birth);
}

} // namespace

void CheckChildCare(const LeaveRuleInputs& in, const ChildCareSettings& s, ui::Prompt& prompt)
{
    const auto window = childCareWindow(in);
    bool anyChild = false;
    const FamilyChild child = namedChild(in, anyChild);
    if (in.app.startDate < child.birth)
        refuseLeave(QStringLiteral("Leave date must be greater than DOB!"));
    const ChildCareScan scan = scanChildCareDays(in, QStringLiteral("CHILDLVE"), window);
    const Money applied = in.app.day;
    const bool withinAge = ChildUnderAge(s.method, child.birth, in.app.startDate, s.ageLimit);
    // Seven relevant periods or more use up the child's allowance.
    if (s.citizenRule && in.fundLevy.trimmed() != QLatin1String("CLASS1")) {
        if (scan.periods >= 7 && !withinAge)
            refuseLeave(QStringLiteral("The leave applied has exceeded the Maximum 7 relevent periods (21 days) for the child.!"));
        if (applied + scan.earlierYears + scan.thisYear > Money::fromUnits(21))
            refuseLeave(QStringLiteral("The Child Care leave taken has exceeded the maximum 21 days!"));
        const Money codeDays = ReadLeaveCodeRow(in.db(), QStringLiteral("CHILDLVE")).day;
        if (applied + scan.thisYear > codeDays)
            refuseLeave(QStringLiteral("The Child Care leave taken has exceeded the maximum %1 days entitlement ")
                            .arg(codeDays.units()));
    } else {
        if (scan.periods >= 7 && !withinAge)
            refuseLeave(QStringLiteral("The leave applied has exceeded the Maximum 7 relevent periods (14 days) for the child.!"));
        const Money lifetime = applied + scan.earlierYears + scan.thisYear;
        if (s.childDays == 2 && lifetime > Money::fromUnits(14))
            refuseLeave(QStringLiteral("The Child Care leave taken has exceeded the maximum 14 days!"));
        if (s.childDays == 3 && lifetime > Money::fromUnits(21))
            refuseLeave(QStringLiteral("The Child Care leave taken has exceeded the maximum 21 days!"));
        if (applied + scan.thisYear > Money::fromUnits(s.childDays))
            prompt.warning(QStringLiteral("The Child Care leave taken has exceeded the maximum %1 days entitlement ")
                               .arg(s.childDays));
    }
    if (!anyChild)
        refuseLeave(QStringLiteral("No dependant record available!"));
    if (!ChildUnderAge(s.method, child.birth, in.app.endDate, 7))
        refuseLeave(ageLimitMessage(s, QStringLiteral("7.00"), child.birth));
}

bool CheckExtendedChildCare(const LeaveRuleInputs& in, const ChildCareSettings& s, ui::Prompt& prompt)
{
    const QDate start = in.app.startDate;
    // The ledger month of the application's start, counted from the
    // employee's monthly anniversary.
    QDate anniversary = in.hiredDate.isValid() ? in.hiredDate : start;
    const int startYm = start.year() * 100 + start.month();
    do {
        anniversary = anniversary.addMonths(1);
    } while (anniversary.year() * 100 + anniversary.month() < startYm);
    const QDate dayBefore = anniversary.addDays(-1);
    QDate effective = start;
    if (start < dayBefore)
        effective = QDate(start.year(), start.month(), 1).addDays(-1);
    const QString period = effective.toString(QStringLiteral("yyyyMM"));

    QString leaveYear = in.year.leaveYear;
    int fromYear = in.year.start.year(), fromMonth = in.year.start.month();
    if (in.code.varBudget == QLatin1String("C")) {
        leaveYear = QString::number(start.year());
        fromYear = start.year();
        fromMonth = 1;
    }
    const int n = (effective.year() - fromYear) * 12 + effective.month() - fromMonth + 1;
    const QString ledgerMonth = n >= 1 && n <= 12 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QStringLiteral("0");

    std::optional<LedgerFigures> ledger;
    if (HasEntitlementRow(in.db(), in.app.empCode, leaveYear, in.app.leaveCode))
        ledger = ReadLedgerRow(in.db(), leaveYear, in.app.empCode, in.app.leaveCode, leaveYear, ledgerMonth);
    if (ledger) {
        const Money posted = sumDayRows(in, QStringLiteral("EMPCODE = :E AND LEAVE_CODE = :C AND ID = :ID AND APPROVED = 'Y'"),
                                        {{QStringLiteral("E"), in.app.empCode},
                                         {QStringLiteral("C"), in.app.leaveCode},
                                         {QStringLiteral("ID"), in.app.id}},
                                        false);
        if (ledger->txBalance + posted < in.app.day) {
            prompt.warning(QStringLiteral("Child Care leave taken exceeds the balance!   Effective date : ") + period);
            return false;
        }
    }

    const auto window = childCareWindow(in);
    if (start < in.serviceStart.addMonths(3))
        prompt.warning(QStringLiteral("Extended Child Care leave is only applicable upon 3 service months!"));
    bool anyChild = false;
    const FamilyChild child = namedChild(in, anyChild);
    if (!in.ctx->variants().childCareAnyCitizenship && !childCareCitizen(child))
        refuseLeave(QStringLiteral("Enhanced Child Care leave is applicable to Singaporean only!"));
    if (start < child.birth)
        refuseLeave(QStringLiteral("Leave date must be greater than DOB!"));
    const ChildCareScan scan = scanChildCareDays(in, QStringLiteral("ECHILD"), window);
    const Money applied = in.app.day;

    db::Query full(in.db(), QStringLiteral("SELECT [FULL] FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = :F AND LEAVE_CODE = 'CHILDLVE'"));
    full.bind(QStringLiteral("E"), in.app.empCode);
    full.bind(QStringLiteral("F"), leaveYear);
    full.open();
    if (!full.eof() && !full.money(QStringLiteral("FULL")).isZero()) {
        if (scan.periods >= 7 && !ChildUnderAge(s.method, child.birth, start, s.ageLimit))
            refuseLeave(QStringLiteral("The leave applied has exceeded the Maximum 7 relevent periods (14 days) for the child.!"));
        if (in.app.approved == QLatin1String("Y")) {
            const int limit = s.extendedDays == 3 ? 21 : 28;
            if (applied + scan.earlierYears + scan.thisYear > Money::fromUnits(limit))
                refuseLeave(QStringLiteral("The Child Care leave taken has exceeded the maximum %1 days!").arg(limit));
        }
    }
    full.close();

    // Without a ledger row there is no entitlement to measure against.
    const Money entitled = ledger ? ledger->txEntitle : Money();
    const Money yearly = Money::fromUnits(s.extendedDays);
    if (entitled > yearly) {
        if (applied + scan.thisYear > entitled)
            refuseLeave(QStringLiteral("The Child Care leave taken has exceeded the maximum %1 days entitlement ")
                            .arg(FormatLeaveAmount(entitled, 6)));
    } else if (applied + scan.thisYear > yearly) {
        prompt.warning(QStringLiteral("The Child Care leave taken has exceeded the maximum %1 days entitlement ").arg(s.extendedDays));
    }
    if (!anyChild)
        refuseLeave(QStringLiteral("No dependant record available!"));
    int years = 13;
    if (entitled > Money::fromUnits(2))
        years = s.method == QLatin1String("CALENDAR_DAY") ? 7 : 8;
    if (!ChildUnderAge(s.method, child.birth, start, years)) {
        const bool threeOrFour = entitled == Money::fromUnits(3) || entitled == Money::fromUnits(4);
        refuseLeave(ageLimitMessage(s, threeOrFour ? QStringLiteral("7.00") : Money::fromUnits(s.ageLimit).toString(2),
                                    child.birth));
    }
    return true;
}

void CheckOverallChildCareCap(const LeaveRuleInputs& in, const ChildCareSettings& s)
{
    const Money taken = sumDayRows(in,
                                   QStringLiteral("EMPCODE = :E AND LEAVE_CODE IN ('ECHILD', 'CHILDLVE', 'WOW') AND "
                                                  "APPROVED = 'Y' AND [DATE] >= :D1 AND [DATE] <= :D2 AND ID <> :ID"),
                                   {{QStringLiteral("E"), in.app.empCode},
                                    {QStringLiteral("D1"), in.year.start},
                                    {QStringLiteral("D2"), in.year.end},
                                    {QStringLiteral("ID"), in.app.id}},
                                   false);
    QList<FamilyChild> children = ReadChildren(in.db(), in.app.empCode);
    std::sort(children.begin(), children.end(), [](const FamilyChild& a, const FamilyChild& b) { return a.icNo < b.icNo; });
    for (const FamilyChild& c : children) {
        if (!ChildUnderAge(s.method, c.birth, in.app.startDate, s.ageLimit))
            continue;
        const Money total = taken + in.app.day;
        if (childCareCitizen(c) && total > Money::fromUnits(6))
            refuseLeave(QStringLiteral("Total leave taken exceeds the 6 days entitlement!"));
        if (!childCareCitizen(c) && total > Money::fromUnits(2))
            refuseLeave(QStringLiteral("Total leave taken exceeds the 2 days entitlement!"));
        return;
    }
}

bool CheckStatutoryRule(const LeaveRuleInputs& in, ui::Prompt& prompt)
{
    const QString& code = in.app.leaveCode;
    auto is = [&](const char* c) { return code == QLatin1String(c); };
    const ChildCareSettings childCare = ChildCareSettings::read(in.db(), in.ctx->settings);
    if (is("INFANT")) {
        CheckInfantCare(in);
    } else if (is("SPL")) {
        CheckSPL(in);
    } else if (is("CHILDLVE")) {
        CheckChildCare(in, childCare, prompt);
    } else if (is("ECHILD")) {
        if (!CheckExtendedChildCare(in, childCare, prompt))
            return false;
    } else if (is("EMATE")) {
        CheckExtendedMaternity(in);
    } else if (is("ACHILD")) {
        CheckBalance(in, code);
        CheckAdoption(in);
    } else if (is("SPATE")) {
        CheckBalance(in, code);
        CheckSharedParental(in, prompt);
    } else if (is("PATE")) {
        CheckBalance(in, code);
        CheckPaternity(in);
    } else if (is("EMATE_2")) {
        CheckEnhancedMaternity(in);
    }
    if ((is("ECHILD") || is("CHILDLVE") || is("WOW")) && childCare.overallCap)
        CheckOverallChildCareCap(in, childCare);
    return true;
}

} // namespace velto::leave
