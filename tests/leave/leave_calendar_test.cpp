#include "leave/leave_calendar.h"
#include "leave/leave_year.h"
#include "leave_records_fixture.h"

namespace velto::test {
namespace {

using leave::LeaveCalendar;
using leave::LeaveCode;
using leave::LeaveEmployee;
using leave::LeaveYears;

// Friday 1 March 2024: Saturday "H", Sunday "O", Monday 4 March a public
// holiday, Tuesday and Wednesday "F".
class LeaveCalendarTest : public LeaveRecordsTest {
protected:
    void SetUp() override
    {
        LeaveRecordsTest::SetUp();
        employee(QStringLiteral("E1"));
        calendar(QStringLiteral("E1"), QDate(2024, 2, 1), QDate(2024, 3, 31));
        holiday(QDate(2024, 3, 4));
        leaveYear(QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
        leaveCode(QStringLiteral("ANNU"), QStringLiteral("W"));
        leaveCode(QStringLiteral("CALL"), QStringLiteral("C"));
        leaveCode(QStringLiteral("NPL"), QStringLiteral("W"));
    }
    struct Parts {
        LeaveEmployee employee;
        LeaveCode code;
        std::unique_ptr<LeaveCalendar> cal;
    };
    std::unique_ptr<Parts> make(const QString& code, QDate start, Money days = Money(), const QString& emp = QStringLiteral("E1"))
    {
        auto p = std::make_unique<Parts>();
        p->employee = LeaveEmployee::load(ctx_, emp);
        p->code = LeaveCode::load(ctx_, code);
        const LeaveYears years(ctx_);
        const auto pos = years.locate(p->employee, p->code, false, start);
        p->cal = std::make_unique<LeaveCalendar>(ctx_, p->employee, p->code, pos.row,
                                                 application(emp, code, start, start, days));
        return p;
    }
};

TEST_P(LeaveCalendarTest, EndDateAndCountOverAWeekendAndAHoliday)
{
    auto p = make(QStringLiteral("ANNU"), QDate(2024, 3, 1), days(3));
    // 1 Friday, 1.5 Saturday, Sunday off, Monday holiday, 2.5 Tuesday; 3.5
    // on Wednesday would pass the 3 days.
    EXPECT_EQ(p->cal->EndDateForDays(days(3)), QDate(2024, 3, 5));
    EXPECT_EQ(p->cal->CountLeaveDays(QDate(2024, 3, 1), QDate(2024, 3, 5)), days(2.5));
    EXPECT_EQ(p->cal->CountLeaveDays(QDate(2024, 3, 1), QDate(2024, 3, 6)), days(3.5));
    // A half day on a working day ends where it starts; started on the
    // holiday it walks to the next working day within one day.
    EXPECT_EQ(p->cal->EndDateForDays(days(0.5)), QDate(2024, 3, 1));
    auto h = make(QStringLiteral("ANNU"), QDate(2024, 3, 4), days(0.5));
    EXPECT_EQ(h->cal->EndDateForDays(days(0.5)), QDate(2024, 3, 5));
}

TEST_P(LeaveCalendarTest, CalendarDayCodesRoundTheDays)
{
    auto p = make(QStringLiteral("CALL"), QDate(2024, 3, 1));
    struct Case { double days; QDate end; };
    for (const Case& c : {Case{2.5, QDate(2024, 3, 3)}, Case{2.4, QDate(2024, 3, 2)}, Case{1, QDate(2024, 3, 1)}})
        EXPECT_EQ(p->cal->EndDateForDays(days(c.days)), c.end) << c.days;
    EXPECT_EQ(p->cal->LeaveAmountForRange(QDate(2024, 3, 1), QDate(2024, 3, 6)), days(6));
}

TEST_P(LeaveCalendarTest, HolidaysOfEveryStateApplyToEmployeesWithAState)
{
    employee(QStringLiteral("E2"), QStringLiteral("JHR"));
    calendar(QStringLiteral("E2"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    holiday(QDate(2024, 3, 12), QStringLiteral("STD"));
    holiday(QDate(2024, 3, 13), QStringLiteral("JHR"));
    holiday(QDate(2024, 3, 14), QStringLiteral("SGR"));
    auto p = make(QStringLiteral("ANNU"), QDate(2024, 3, 11), Money(), QStringLiteral("E2"));
    EXPECT_TRUE(p->cal->IsStateHoliday(QDate(2024, 3, 4)));    // STATE empty
    EXPECT_TRUE(p->cal->IsStateHoliday(QDate(2024, 3, 12)));   // "STD"
    EXPECT_TRUE(p->cal->IsStateHoliday(QDate(2024, 3, 13)));   // the employee's state
    EXPECT_FALSE(p->cal->IsStateHoliday(QDate(2024, 3, 14)));  // another state's
    // Monday 11 to Friday 15: 12th and 13th are holidays.
    EXPECT_EQ(p->cal->CountLeaveDays(QDate(2024, 3, 11), QDate(2024, 3, 15)), days(3));
    // Without a state only the holidays of every state count.
    auto e1 = make(QStringLiteral("ANNU"), QDate(2024, 3, 11));
    EXPECT_TRUE(e1->cal->IsStateHoliday(QDate(2024, 3, 12)));
    EXPECT_FALSE(e1->cal->IsStateHoliday(QDate(2024, 3, 13)));
}

TEST_P(LeaveCalendarTest, StateWorkingDaysOverrideTheEmployeeCalendar)
{
    employee(QStringLiteral("E2"), QStringLiteral("JHR"));
    calendar(QStringLiteral("E2"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    exec(QStringLiteral("INSERT INTO STDATE (STATE_CODE, [DATE], WORKCODE) VALUES ('JHR', :D, 'O'), ('JHR', :S, 'F')"),
         {{QStringLiteral("D"), QDate(2024, 3, 11)}, {QStringLiteral("S"), QDate(2024, 3, 10)}});
    auto p = make(QStringLiteral("ANNU"), QDate(2024, 3, 10), Money(), QStringLiteral("E2"));
    // Sunday 10th made a working day, Monday 11th an off day.
    EXPECT_EQ(p->cal->CountLeaveDays(QDate(2024, 3, 10), QDate(2024, 3, 12)), days(2));
    EXPECT_EQ(p->cal->StateCalendarDayType(QStringLiteral("F"), QDate(2024, 3, 11)), QStringLiteral("O"));
    EXPECT_EQ(p->cal->StateCalendarDayType(QStringLiteral("H"), QDate(2024, 3, 12)), QStringLiteral("H"));
}

TEST_P(LeaveCalendarTest, ShiftWorkersAndNoPayLeaveCountEveryDay)
{
    employee(QStringLiteral("S1"), QString(), QStringLiteral("T"));
    calendar(QStringLiteral("S1"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    auto s = make(QStringLiteral("ANNU"), QDate(2024, 3, 1), Money(), QStringLiteral("S1"));
    EXPECT_EQ(s->cal->CountLeaveDays(QDate(2024, 3, 1), QDate(2024, 3, 5)), days(5));
    // No-pay leave counts the holiday, not the weekend.
    auto n = make(QStringLiteral("NPL"), QDate(2024, 3, 1));
    n->cal->setApplication(application(QStringLiteral("E1"), QStringLiteral("NPL"), QDate(2024, 3, 1), QDate(2024, 3, 5), Money()));
    EXPECT_EQ(n->cal->CountHolidaysInLeave(QStringLiteral("NPL"), QDate(2024, 3, 1), QDate(2024, 3, 5)), 1);
    EXPECT_EQ(n->cal->CountHolidaysInLeave(QStringLiteral("ANNU"), QDate(2024, 3, 1), QDate(2024, 3, 5)), 0);
    EXPECT_EQ(n->cal->CountLeaveDays(QDate(2024, 3, 1), QDate(2024, 3, 5)), days(3.5));
    EXPECT_TRUE(n->cal->holidayCountFlag());
}

TEST_P(LeaveCalendarTest, HalfSaturdayAllowance)
{
    exec(QStringLiteral("UPDATE CODE SET SATNUM = 2 WHERE CODE = 'ANNU'"), {});
    // One half Saturday already used this leave year, by another application.
    exec(QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED) "
                        "VALUES ('ANNU', 'E1', :D, 9, 0.5, 'Y')"),
         {{QStringLiteral("D"), QDate(2024, 2, 3)}});
    auto p = make(QStringLiteral("ANNU"), QDate(2024, 3, 1));
    p->cal->setApplication(application(QStringLiteral("E1"), QStringLiteral("ANNU"), QDate(2024, 3, 8), QDate(2024, 3, 16), Money()));
    EXPECT_EQ(p->cal->RemainingHalfSaturdays(), 1);
    // Friday 8th to Saturday 16th: the first Saturday counts a half, the
    // second a whole day.
    EXPECT_EQ(p->cal->CountLeaveDays(QDate(2024, 3, 8), QDate(2024, 3, 16)), days(7.5));
}

TEST_P(LeaveCalendarTest, MissingCalendarRow)
{
    auto p = make(QStringLiteral("ANNU"), QDate(2024, 5, 1), days(2));
    EXPECT_EQ(p->cal->CountLeaveDays(QDate(2024, 5, 1), QDate(2024, 5, 3)), Money());
    try {
        p->cal->EndDateForDays(days(2));
        FAIL() << "no calendar row";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("E1 employee Calendar not found ! [DATE] :01/05/2024"));
    }
}

TEST_P(LeaveCalendarTest, BatchEndDateAndCollisions)
{
    auto p = make(QStringLiteral("ANNU"), QDate(2024, 3, 7));
    // Thursday 7th, 3 days: Friday 8th makes 2, the half Saturday 2.5,
    // Monday would make 3.5.
    EXPECT_EQ(p->cal->BatchEndDateForDays(QStringLiteral("ANNU"), QDate(2024, 3, 7), days(3)), QDate(2024, 3, 9));
    EXPECT_EQ(p->cal->BatchEndDateForDays(QStringLiteral("ANNU"), QDate(2024, 3, 7), days(3.5)), QDate(2024, 3, 11));
    EXPECT_EQ(p->cal->BatchEndDateForDays(QStringLiteral("ANNU"), QDate(2024, 3, 12), days(2.5)), QDate(2024, 3, 13));
    auto c = make(QStringLiteral("CALL"), QDate(2024, 2, 28));
    EXPECT_EQ(c->cal->BatchEndDateForDays(QStringLiteral("CALL"), QDate(2024, 2, 28), days(5)), QDate(2024, 3, 3));

    exec(QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED) VALUES "
                        "('ANNU', 'E1', :A, 7, 1, 'Y'), ('ANNU', 'E1', :B, 8, 0.5, 'Y')"),
         {{QStringLiteral("A"), QDate(2024, 3, 12)}, {QStringLiteral("B"), QDate(2024, 3, 13)}});
    QString line;
    EXPECT_TRUE(p->cal->LeaveAlreadyTakenInRange(QStringLiteral("E1"), QStringLiteral("ANNU"), QDate(2024, 3, 12),
                                                 QDate(2024, 3, 12), days(1), &line));
    EXPECT_EQ(line, QStringLiteral("Employee No : E1 already taken leave on this day. [Date] 12/03/2024 Day 1.00"));
    // A one-day request on a half day taken is refused; a two-day request
    // starting there frees the other half.
    EXPECT_TRUE(p->cal->LeaveAlreadyTakenInRange(QStringLiteral("E1"), QStringLiteral("ANNU"), QDate(2024, 3, 13),
                                                 QDate(2024, 3, 13), days(1)));
    EXPECT_FALSE(p->cal->LeaveAlreadyTakenInRange(QStringLiteral("E1"), QStringLiteral("ANNU"), QDate(2024, 3, 13),
                                                  QDate(2024, 3, 14), days(2)));
}

VELTO_DB_TEST_SUITE(LeaveCalendarTest);

// ---- leave years and service ------------------------------------------

class LeaveYearTest : public LeaveRecordsTest {};

TEST_P(LeaveYearTest, LocatesTheLatestCoveringYear)
{
    leaveYear(QStringLiteral("2023"), QDate(2023, 4, 1), QDate(2024, 3, 31));
    leaveYear(QStringLiteral("2024"), QDate(2024, 3, 1), QDate(2025, 2, 28));
    leaveCode(QStringLiteral("ANNU"), QStringLiteral("W"));
    leaveCode(QStringLiteral("CHILD"), QStringLiteral("W"), QString(), QStringLiteral("C"));
    employee(QStringLiteral("E1"));
    const LeaveEmployee e = LeaveEmployee::load(ctx_, QStringLiteral("E1"));
    const LeaveYears years(ctx_);
    auto pos = years.locate(e, LeaveCode::load(ctx_, QStringLiteral("ANNU")), false, QDate(2024, 3, 15));
    EXPECT_TRUE(pos.found);
    EXPECT_EQ(pos.period, QStringLiteral("2024"));
    EXPECT_EQ(pos.startMonth, 3);
    // A calendar-year code starts in January, the leave year found stays.
    pos = years.locate(e, LeaveCode::load(ctx_, QStringLiteral("CHILD")), false, QDate(2023, 6, 1));
    EXPECT_EQ(pos.period, QStringLiteral("2023"));
    EXPECT_EQ(pos.startYear, 2023);
    EXPECT_EQ(pos.startMonth, 1);
    EXPECT_EQ(pos.endMonth, 12);
    pos = years.locate(e, LeaveCode::load(ctx_, QStringLiteral("ANNU")), false, QDate(2022, 6, 1));
    EXPECT_FALSE(pos.found);
    EXPECT_TRUE(pos.period.isEmpty());
}

TEST_P(LeaveYearTest, AnniversaryCodes)
{
    leave::LeaveCode c;
    struct Case { const char* method; const char* budget; bool anniversary; };
    for (const Case& k : {Case{"A", "", true}, Case{"B", "", true}, Case{"A", "C", false}, Case{"F", "A", true},
                          Case{"F", "", false}}) {
        c.varBudget = QString::fromLatin1(k.budget);
        EXPECT_EQ(leave::IsAnniversaryLeave(QString::fromLatin1(k.method), c), k.anniversary) << k.method << k.budget;
    }
}

TEST_P(LeaveYearTest, ServiceStartAndLength)
{
    LeaveEmployee e;
    e.hiredDate = QDate(2010, 6, 1);
    e.changeDate = QDate(2015, 1, 1);
    EXPECT_EQ(leave::ServiceStartDate(ctx_, e, QString(), false), QDate(2010, 6, 1));
    e.oldLeaveScheme = QStringLiteral("OLD");
    EXPECT_EQ(leave::ServiceStartDate(ctx_, e, QString(), true), QDate(2010, 6, 1));
    e.oldLeaveScheme.clear();
    EXPECT_EQ(leave::ServiceStartDate(ctx_, e, QString(), true), QDate(2015, 1, 1));
    EXPECT_EQ(leave::SchemeStartDate(e).caption, QStringLiteral("Effve Date"));

    EXPECT_EQ(leave::ServiceLengthCaption(30), QStringLiteral("[ 2 years 6 months ]"));
    EXPECT_EQ(leave::ServiceLengthCaption(11), QStringLiteral("[ 11 months ]"));
    EXPECT_EQ(leave::ServiceLengthCaption(7), QStringLiteral("[ 7 months ]"));

    // Hired 20 October 2021, period March 2024: 30 months with the start
    // month; a cut-off day above the 11 days left drops it.
    LeaveEmployee h;
    h.hiredDate = QDate(2021, 10, 20);
    leave::LeaveYearRow year;
    auto s = leave::ServiceLengthOf(ctx_, h, year, QString());
    EXPECT_EQ(s.caption, QStringLiteral("[ 2 years 6 months ]"));
    EXPECT_EQ(s.value, days(2.5));
    year.cutOffDate = 15;
    s = leave::ServiceLengthOf(ctx_, h, year, QString());
    EXPECT_EQ(s.caption, QStringLiteral("[ 2 years 5 months ]"));
    year.cutOffDate = 10;
    year.endDate = QDate(2024, 12, 31);
    s = leave::ServiceLengthOf(ctx_, h, year, QStringLiteral("SET"));
    EXPECT_EQ(s.value, Money::fromUnits(39));
}

TEST_P(LeaveYearTest, HoursAsDaysAndServiceMonths)
{
    leave::LeaveCode day, hour;
    hour.method = QStringLiteral("H");
    EXPECT_EQ(leave::HoursToDays(Money::fromUnits(4), day, QStringLiteral("ANNU"), Money::fromUnits(8)), days(0.5));
    EXPECT_EQ(leave::HoursToDays(Money::fromUnits(4), day, QStringLiteral("ANNU"), days(7.5)), days(0.5333));
    EXPECT_EQ(leave::HoursToDays(Money::fromUnits(4), hour, QStringLiteral("HRS"), Money::fromUnits(8)), Money::fromUnits(4));
    EXPECT_EQ(leave::HoursToDays(Money::fromUnits(4), day, QStringLiteral("NPLHOUR"), Money::fromUnits(8)), Money::fromUnits(4));

    auto ym = leave::ServiceYearMonthOf(QDate(2024, 3, 9), QDate(2020, 3, 10));
    ASSERT_TRUE(ym);
    EXPECT_EQ(ym->year, 2023);
    EXPECT_EQ(ym->month, 12);
    ym = leave::ServiceYearMonthOf(QDate(2024, 3, 10), QDate(2020, 3, 10));
    ASSERT_TRUE(ym);
    EXPECT_EQ(ym->year, 2024);
    EXPECT_EQ(ym->month, 1);
    // Started on a month end: months run from month ends.
    ym = leave::ServiceYearMonthOf(QDate(2024, 3, 30), QDate(2019, 1, 31));
    ASSERT_TRUE(ym);
    EXPECT_EQ(ym->month, 2);
    ym = leave::ServiceYearMonthOf(QDate(2024, 3, 31), QDate(2019, 1, 31));
    EXPECT_EQ(ym->month, 3);
}

TEST_P(LeaveYearTest, ContextReadsTheLeaveSettingsAndTheNationalServiceCode)
{
    customSetting(QStringLiteral("PROCESS_CANCEL"), QStringLiteral("YES"));
    customSetting(QStringLiteral("ENTITLEMENT"), QStringLiteral("ANNIVERSARY"));
    customSetting(QStringLiteral("FORFEIT"), QStringLiteral("CLV"));
    common::CustomerProfile customer({.customId3 = QStringLiteral("ZJK")});
    auto c = leave::LeaveContext::make(db(), ctx_.user, ctx_.period, customer);
    EXPECT_TRUE(c.settings.cancelCountsNegative());
    EXPECT_TRUE(c.settings.anniversary());
    EXPECT_FALSE(c.settings.timeClock());
    EXPECT_EQ(c.settings.forfeit, QStringLiteral("CLV"));
    EXPECT_EQ(c.nsLeaveCode, QStringLiteral("NSP"));
    EXPECT_TRUE(c.keepsOutsideLeaveLog());
    exec(QStringLiteral("INSERT INTO PAYPARA1 ([YEAR], CP38_CODE) VALUES ('2023', 'NSOLD'), ('2024', 'NS24')"), {});
    c = leave::LeaveContext::make(db(), ctx_.user, ctx_.period, customer);
    EXPECT_EQ(c.nsLeaveCode, QStringLiteral("NS24"));
    ctx_.user.accessLock = QStringLiteral("E9");
    c = leave::LeaveContext::make(db(), ctx_.user, ctx_.period, customer);
    EXPECT_TRUE(c.isLocked(QStringLiteral("E9")));
    EXPECT_FALSE(c.isLocked(QStringLiteral("E1")));
}

VELTO_DB_TEST_SUITE(LeaveYearTest);

} // namespace
} // namespace velto::test
