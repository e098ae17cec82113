// The leave record window's field rules, case by case, on both engines.
#include "leave/leave_entry.h"
#include "leave/leave_record_steps.h"
#include "leave/leave_service.h"
#include "leave_records_fixture.h"
#include "platform/error.h"

using velto::Money;
using velto::leave::LeaveApplication;
using velto::leave::LeaveEntry;

namespace {

class LeaveEntryRules : public velto::test::LeaveRecordsTest {
protected:
    void SetUp() override
    {
        LeaveRecordsTest::SetUp();
        employee(QStringLiteral("E1"), QString(), QString(), QString(), QDate(2020, 3, 2));
        // Weekdays worked, weekends off.
        velto::db::Query cal(db(), QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES ('E1', :D, :W)"));
        for (QDate d(2024, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1)) {
            cal.bind(QStringLiteral("D"), d);
            cal.bind(QStringLiteral("W"), d.dayOfWeek() >= 6 ? QStringLiteral("O") : QStringLiteral("F"));
            cal.exec();
        }
        leaveYear(QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
        leaveCode(QStringLiteral("ANNU"), QStringLiteral("W"));
        leaveCode(QStringLiteral("NPL"), QStringLiteral("W"));
        leaveCode(QStringLiteral("CAL"), QStringLiteral("C"));
        leaveCode(QStringLiteral("HRS"), QStringLiteral("H"));
        leaveCode(QStringLiteral("NPLHOUR"), QStringLiteral("H"));
        steps_ = std::make_unique<velto::leave::LeaveCoreSteps>(ctx_, prompt_);
        years_ = std::make_unique<velto::leave::LeaveYears>(ctx_);
    }
    LeaveEntry entry()
    {
        LeaveEntry e(ctx_, *steps_, prompt_, *years_);
        e.setEmployee(velto::leave::LeaveEmployee::load(ctx_, QStringLiteral("E1")));
        return e;
    }
    LeaveApplication typed(const char* code, QDate start, double day, double hour = 0)
    {
        LeaveApplication a = application(QStringLiteral("E1"), QString::fromLatin1(code), start, start, days(day), 7);
        a.hour = days(hour);
        return a;
    }

    std::unique_ptr<velto::leave::LeaveCoreSteps> steps_;
    std::unique_ptr<velto::leave::LeaveYears> years_;
};

// AM/PM follows the day amount; "FOZ" as second customer code has its own rule.
TEST_P(LeaveEntryRules, AmPmFollowsTheDayAmount)
{
    struct Case {
        bool foz;
        double day;
        const char* before;
        const char* after;
    } cases[] = {
        {false, 1.5, "", "AM"},  {false, 2, "AM", ""},   {false, 0.5, "PM", "PM"}, {false, 0.5, "", "AM"},
        {false, 0, "PM", "PM"},  {false, 1, "", ""},     {true, 0.5, "", "AM"},    {true, 0.25, "", ""},
        {true, 0.25, "PM", "PM"}, {true, 1.5, "AM", ""}, {true, 0.5, "PM", "AM"},
    };
    for (const Case& c : cases) {
        ctx_.customer = velto::common::CustomerProfile({.customId2 = c.foz ? QStringLiteral("FOZ") : QStringLiteral("STD")});
        LeaveApplication a = typed("ANNU", QDate(2024, 5, 13), c.day);
        a.ampm = QString::fromLatin1(c.before);
        entry().dayChanged(a);
        EXPECT_EQ(a.ampm, QString::fromLatin1(c.after)) << c.foz << " " << c.day << " " << c.before;
    }
    // A day amount of a code that is no leave code is refused.
    LeaveApplication unknown = typed("XYZ", QDate(2024, 5, 13), 1);
    try {
        entry().dayChanged(unknown);
        FAIL() << "accepted";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to locate Leave Code! :XYZ"));
    }
}

// Leaving the Day box sets the end date by the code's counting method.
TEST_P(LeaveEntryRules, DayBoxSetsTheEndDateByTheCodesMethod)
{
    struct Case {
        const char* code;
        QDate start;
        double day, hour;
        QDate end;
    } cases[] = {
        {"CAL", QDate(2024, 5, 10), 3, 0, QDate(2024, 5, 12)},
        {"CAL", QDate(2024, 5, 10), 2.5, 0, QDate(2024, 5, 12)},
        {"CAL", QDate(2024, 5, 10), 0, 0, QDate(2024, 5, 9)},
        // Friday, then Monday and Tuesday: the weekend is not leave.
        {"ANNU", QDate(2024, 5, 10), 3, 0, QDate(2024, 5, 14)},
        // 20 hours of 8: a leave of three working days.
        {"HRS", QDate(2024, 5, 10), 0, 20, QDate(2024, 5, 14)},
        {"NPLHOUR", QDate(2024, 5, 10), 0, 4, QDate(2024, 5, 10)},
    };
    for (const Case& c : cases) {
        LeaveApplication a = typed(c.code, c.start, c.day, c.hour);
        a.endDate = QDate();
        EXPECT_FALSE(entry().dayExit(a)) << c.code;
        EXPECT_EQ(a.endDate, c.end) << c.code << " " << c.day;
    }
    EXPECT_TRUE(prompt_.texts().isEmpty()) << qPrintable(prompt_.texts().join('|'));
    // An end date outside every leave year warns and stops there.
    LeaveApplication late = typed("CAL", QDate(2024, 12, 30), 5);
    EXPECT_FALSE(entry().dayExit(late));
    EXPECT_EQ(late.endDate, QDate(2025, 1, 3));
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Financial year not defined yet !")});
}

// Leaving the start date: working-day codes take their end date again and a
// start before the hire date cannot be left.
TEST_P(LeaveEntryRules, StartDateExitChecksTheHireDate)
{
    LeaveApplication a = typed("ANNU", QDate(2024, 5, 10), 3);
    a.endDate = QDate(2024, 5, 10);
    entry().startDateExit(a);
    EXPECT_EQ(a.endDate, QDate(2024, 5, 14));
    LeaveApplication hourly = typed("NPLHOUR", QDate(2024, 5, 10), 0, 3);
    hourly.endDate = QDate(2024, 6, 1);
    entry().startDateExit(hourly);
    EXPECT_EQ(hourly.endDate, QDate(2024, 5, 10));
    LeaveApplication early = typed("CAL", QDate(2020, 3, 1), 1);
    try {
        entry().startDateExit(early);
        FAIL() << "accepted";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sorry, Cannot apply leave before hire date !"));
    }
    EXPECT_NO_THROW({
        LeaveApplication onHire = typed("CAL", QDate(2020, 3, 2), 1);
        entry().startDateExit(onHire);
    });
}

// A typed end date gives the days of the range: working days of the
// employee's calendar for a working-day code (a public holiday passed over,
// except for "NPL"), calendar days for the others; an end before the start
// is warned about and the days stay.
TEST_P(LeaveEntryRules, TypedEndDateGivesTheDaysOfTheRange)
{
    holiday(QDate(2024, 5, 22));
    struct Case {
        const char* code;
        QDate start;
        double day;
        const char* ampm;
        QDate typed;
        double days;          // after the typed date
        const char* ampmAfter;
        bool warned;
    } cases[] = {
        {"CAL", QDate(2024, 5, 10), 3, "", QDate(2024, 5, 11), 2, "", false},
        {"CAL", QDate(2024, 5, 10), 1, "", QDate(2024, 5, 16), 7, "", false},
        // Friday to Tuesday: the weekend is off.
        {"ANNU", QDate(2024, 5, 10), 1, "", QDate(2024, 5, 14), 3, "", false},
        // Monday to Friday over the holiday on Wednesday.
        {"ANNU", QDate(2024, 5, 20), 1, "", QDate(2024, 5, 24), 4, "", false},
        {"ANNU", QDate(2024, 5, 13), 1.5, "AM", QDate(2024, 5, 14), 2, "", false},
        {"ANNU", QDate(2024, 5, 13), 1, "", QDate(2024, 5, 12), 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.typed.toString().toStdString());
        prompt_.clear();
        LeaveApplication a = typed(c.code, c.start, c.day);
        a.ampm = QString::fromLatin1(c.ampm);
        entry().endDateTyped(a, c.typed);
        EXPECT_EQ(a.endDate, c.typed);
        EXPECT_EQ(a.day, days(c.days));
        EXPECT_EQ(a.ampm, QString::fromLatin1(c.ampmAfter));
        EXPECT_EQ(prompt_.texts(), c.warned ? QStringList{QStringLiteral(
                                                  "Employee# E1 EndDate is must be greater than or equal to start Date!")}
                                            : QStringList{});
    }

    LeaveEntry rules = entry();
    LeaveApplication npl = typed("NPL", QDate(2024, 5, 20), 1);
    EXPECT_FALSE(rules.dayExit(npl));   // the Day box marks "NPL" as counting holidays
    rules.endDateTyped(npl, QDate(2024, 5, 24));
    EXPECT_EQ(npl.day, Money::fromUnits(5));
    EXPECT_EQ(npl.endDate, QDate(2024, 5, 24));
}

// A range picked in the calendar.
TEST_P(LeaveEntryRules, PickedRangeSetsDatesAndDays)
{
    struct Case {
        const char* code;
        QDate first, last;
        double day, hour;
        QDate end;
    } cases[] = {
        {"CAL", QDate(2024, 5, 3), QDate(2024, 5, 7), 5, 0, QDate(2024, 5, 7)},
        {"ANNU", QDate(2024, 5, 3), QDate(2024, 5, 7), 3, 0, QDate(2024, 5, 7)},
        {"HRS", QDate(2024, 5, 3), QDate(2024, 5, 7), 0, 24, QDate(2024, 5, 7)},
    };
    for (const Case& c : cases) {
        LeaveApplication a = typed(c.code, QDate(2024, 1, 2), 0);
        entry().rangePicked(a, c.first, c.last);
        EXPECT_EQ(a.startDate, c.first) << c.code;
        EXPECT_EQ(a.endDate, c.end) << c.code;
        EXPECT_EQ(a.day, days(c.day)) << c.code;
        EXPECT_EQ(a.hour, days(c.hour)) << c.code;
    }
}

TEST_P(LeaveEntryRules, ApprovalRAndClashesAreRefused)
{
    EXPECT_THROW(LeaveEntry::checkApproval(QStringLiteral("R")), velto::Error);
    EXPECT_NO_THROW(LeaveEntry::checkApproval(QStringLiteral("Y")));
    // An approved day already taken by another application is a clash.
    exec(QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED, [YEAR], [MONTH]) "
                        "VALUES ('ANNU', 'E1', :D, 99, 1, 'Y', 2024, 5)"),
         {{QStringLiteral("D"), QDate(2024, 5, 13)}});
    exec(QStringLiteral("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED, ID) "
                        "VALUES ('E1', 'ANNU', :D, :D, 1, 'Y', 99)"),
         {{QStringLiteral("D"), QDate(2024, 5, 13)}});
    LeaveApplication a = typed("ANNU", QDate(2024, 5, 10), 2);
    EXPECT_TRUE(entry().dayExit(a));
    EXPECT_FALSE(prompt_.texts().isEmpty());
}

// The start date, Day and Hour boxes each run the clash check: the user is
// told of a clash once per application, and each one still answers it.
TEST_P(LeaveEntryRules, AClashIsWarnedOncePerApplication)
{
    exec(QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED, [YEAR], [MONTH]) "
                        "VALUES ('ANNU', 'E1', :D, 99, 1, 'Y', 2024, 5)"),
         {{QStringLiteral("D"), QDate(2024, 5, 13)}});
    exec(QStringLiteral("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED, ID) "
                        "VALUES ('E1', 'ANNU', :D, :D, 1, 'Y', 99)"),
         {{QStringLiteral("D"), QDate(2024, 5, 13)}});
    const QString clash = QStringLiteral("Employee No : E1 already taken leave on this day. [Date] 13/05/2024");
    LeaveEntry rules = entry();
    LeaveApplication a = typed("ANNU", QDate(2024, 5, 10), 2);
    EXPECT_TRUE(rules.dayExit(a));
    rules.startDateExit(a);
    EXPECT_TRUE(rules.hourExit(a));
    EXPECT_TRUE(rules.dayExit(a));
    EXPECT_EQ(prompt_.texts(), QStringList{clash});

    // The next application is told again.
    prompt_.clear();
    LeaveApplication next = typed("ANNU", QDate(2024, 5, 13), 1);
    next.id = 8;
    EXPECT_TRUE(rules.dayExit(next));
    EXPECT_EQ(prompt_.texts(), QStringList{clash});
}

// A new application starts on the first day the employee works from
// today: a weekend or a public holiday moves it on.
TEST_P(LeaveEntryRules, NewApplicationStartsOnTheNextWorkingDay)
{
    holiday(QDate(2024, 5, 20));
    velto::leave::LeaveService service(ctx_, *steps_, prompt_);
    struct Case {
        QDate today, start;
    } cases[] = {
        {QDate(2024, 5, 15), QDate(2024, 5, 15)},   // a Wednesday
        {QDate(2024, 5, 18), QDate(2024, 5, 21)},   // Saturday: Sunday off, Monday a holiday
        {QDate(2024, 5, 20), QDate(2024, 5, 21)},
        // Past the calendar: the date itself.
        {QDate(2025, 3, 1), QDate(2025, 3, 1)},
    };
    for (const Case& c : cases) {
        const LeaveApplication a = service.newApplication(QStringLiteral("E1"), QString(), c.today);
        EXPECT_EQ(a.startDate, c.start) << c.today.toString().toStdString();
        EXPECT_EQ(a.endDate, c.start);
        EXPECT_EQ(a.leaveCode, QStringLiteral("ANNU"));
    }
}

VELTO_DB_TEST_SUITE(LeaveEntryRules);

} // namespace
