// Leave approvers, shift-pattern calendars and the self-service log-on
// password, on both engines.
#include "common/session/customer_profile.h"
#include "common/records/employee_helpers.h"
#include "leave/leave_approver.h"
#include "common/records/shift_pattern.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <sodium.h>

namespace velto::test {
namespace {

class ApproverShiftTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        createTables({"EMPLOYEE", "CFG_APPROVAL", "TMS_SHIFT", "TMS_SHIFT_PATTERN", "EMP_CLD", "INTPASS"});
        // These are the only employees. The approver test uses GONE as a code that has no row
        // here.
        db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'Ann Lee'), ('S1', 'Sam Tan'), ('S2', 'Kim Ong')"));
    }
    void approver(const char* emp, const char* sup, int level, std::optional<int> standin, const char* category = "",
                  const char* module = "Leave")
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO CFG_APPROVAL (EMP_NO, SUP_NO, LEVEL, STANDIN_LEVEL, MODULE, FLOW, CATEGORY, SORT_NO) "
                                            "VALUES (:E, :S, :L, :T, :M, 'leave', :C, '1')"),
                       {{QStringLiteral("E"), QLatin1String(emp)}, {QStringLiteral("S"), QLatin1String(sup)}, {QStringLiteral("L"), level},
                        {QStringLiteral("T"), standin ? db::Value(*standin) : db::Value()}, {QStringLiteral("M"), QLatin1String(module)},
                        {QStringLiteral("C"), QLatin1String(category)}});
    }
    void shift(const char* group, const char* shift, const char* code)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO TMS_SHIFT (WORKGROUP, SHIFT, WORK_CODE) VALUES (:G, :S, :C)"),
                       {{QStringLiteral("G"), QLatin1String(group)}, {QStringLiteral("S"), QLatin1String(shift)}, {QStringLiteral("C"), QLatin1String(code)}});
    }
    // One week of a pattern: the same weekday shift, and its own weekend.
    void week(const char* code, int sortNo, const char* weekday, const char* weekend)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO TMS_SHIFT_PATTERN (WORKGROUP, CODE, SORT_NO, MON, TUE, WED, THU, FRI, SAT, SUN) "
                                            "VALUES ('G1', :C, :N, :D, :D, :D, :D, :D, :W, :W)"),
                       {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("N"), sortNo}, {QStringLiteral("D"), QLatin1String(weekday)},
                        {QStringLiteral("W"), QLatin1String(weekend)}});
    }
    // Renders E1's calendar in date order as MMdd:SHIFT:WORKCODE:GROUP, for example 0605:DAY:F:G1,
    // so one string comparison checks dates, shifts and codes together.
    QString calendar()
    {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT DATE, WORKCODE, GROUP_CODE, SHIFT FROM EMP_CLD WHERE EMP_NO = 'E1' ORDER BY DATE"));
        for (q.open(); !q.eof(); q.next())
            out << q.date(QStringLiteral("DATE")).toString(QStringLiteral("MMdd")) + QLatin1Char(':') + q.text(QStringLiteral("SHIFT"))
                       + QLatin1Char(':') + q.text(QStringLiteral("WORKCODE")) + QLatin1Char(':') + q.text(QStringLiteral("GROUP_CODE"));
        return out.join(QLatin1Char(' '));
    }
    common::ShiftPatternRun run(QDate from, QDate to, int week = 1)
    {
        // The end date comes before the start date in this initializer, although the function
        // takes them the other way round. Both are QDate, so swapping them would compile without
        // complaint.
        return {QStringLiteral("E1"), QStringLiteral("G1"), QStringLiteral("P2"), QStringLiteral("U1"), week, to, from, QStringLiteral("ADMIN")};
    }
    // GoogleTest builds a new fixture for each test, so messages don't carry over from one test to
    // the next.
    ui::ScriptedPrompt prompt_;
};

TEST_P(ApproverShiftTest, LeaveApproverByKindAndLevel)
{
    // Level 1 has a regular approver, S1, and an alternate, S2. The rows after these are there to
    // be passed over or to show a fallback.
    approver("E1", "S1", 1, std::nullopt);
    approver("E1", "S2", 1, 1);
    approver("E1", "GONE", 2, 1);               // alternate who is no employee
    approver("E1", "S2", 2, std::nullopt, "CAT");   // categorised: not the default flow
    approver("E1", "S2", 3, std::nullopt, "", "Claim");
    struct Case {
        const char* kind;
        const char* level;
        const char* expect;
    };
    // When an alternate has no employee row, the name lookup falls back to the code, hence GONE.
    // Level 2 has no regular approver, because its rows are an alternate and a categorised one,
    // and level 3 belongs to another module, so both come back empty. An empty level is accepted
    // for STIN but yields nothing for SUPERVISOR_CODE, and a level that isn't a number yields
    // nothing for STIN.
    const Case cases[] = {
        {"SUPERVISOR_CODE", "1", "S1"}, {"EMP_NAME", "1", "Sam Tan"},  {"STIN", "", "S2"},
        {"STIN2", "1", "S2"},          {"STINNAME1", "1", "Kim Ong"}, {"STINNAME1", "2", "GONE"},
        {"SUPERVISOR_CODE", "2", ""},  {"EMP_NAME", "2", ""},         {"SUPERVISOR_CODE", "3", ""},
        {"SUPERVISOR_CODE", "", ""},   {"STIN", "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.level);
        EXPECT_EQ(common::GetLeaveApprover(db(), QStringLiteral("E1"), QLatin1String(c.kind), QLatin1String(c.level)),
                  QLatin1String(c.expect));
    }
    // S1 approves for others but has no approval row of its own, so the result is empty.
    EXPECT_EQ(common::GetLeaveApprover(db(), QStringLiteral("S1"), QStringLiteral("EMP_NAME"), QStringLiteral("1")), QString());
}

TEST_P(ApproverShiftTest, TwoWeekPatternFromAWednesdayWrapsAround)
{
    // DAY and NIGHT share work code F, so the SHIFT part of the calendar string is what tells the
    // two weeks apart.
    shift("G1", "DAY", "F");
    shift("G1", "HALF", "H");
    shift("G1", "OFF", "O");
    shift("G1", "NIGHT", "F");
    week("P2", 1, "DAY", "OFF");
    week("P2", 2, "NIGHT", "HALF");
    // A week of another pattern in the same workgroup. It must not join the rotation: after week
    // 2, P2 goes back to week 1 and not on to this week 3.
    week("OTHER", 3, "OFF", "OFF");
    // Wednesday 5 June 2024 for 19 days: week 1 to Sunday 9 June, week 2 to
    // Sunday 16 June, week 1 again to Sunday 23 June.
    ASSERT_TRUE(common::ApplyShiftPattern(db(), run(QDate(2024, 6, 5), QDate(2024, 6, 23)), prompt_));
    // A successful run by an ordinary user shows no messages.
    EXPECT_EQ(prompt_.texts(), QStringList());
    EXPECT_EQ(calendar(),
              QStringLiteral("0605:DAY:F:G1 0606:DAY:F:G1 0607:DAY:F:G1 0608:OFF:O:G1 0609:OFF:O:G1 "
                             "0610:NIGHT:F:G1 0611:NIGHT:F:G1 0612:NIGHT:F:G1 0613:NIGHT:F:G1 0614:NIGHT:F:G1 0615:HALF:H:G1 0616:HALF:H:G1 "
                             "0617:DAY:F:G1 0618:DAY:F:G1 0619:DAY:F:G1 0620:DAY:F:G1 0621:DAY:F:G1 0622:OFF:O:G1 0623:OFF:O:G1"));
    // A completed run also records the workgroup and pattern on the employee's own row.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT WORKGROUP || '/' || PATTERN_CODE FROM EMPLOYEE WHERE EMP_NO = 'E1'")).asString(),
              QStringLiteral("G1/P2"));

    // Starting on week 2 rewrites the same days in place.
    ASSERT_TRUE(common::ApplyShiftPattern(db(), run(QDate(2024, 6, 8), QDate(2024, 6, 10), 2), prompt_));
    EXPECT_TRUE(calendar().contains(QStringLiteral("0608:HALF:H:G1 0609:HALF:H:G1 0610:DAY:F:G1 0611:NIGHT:F:G1")));
    // Still 19 rows, 5 to 23 June: the three repeated days were replaced, not added a second time.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMP_CLD")).asInt(), 19);
}

TEST_P(ApproverShiftTest, PatternErrorsAreShownAndWrittenDaysStay)
{
    shift("G1", "DAY", "F");
    week("P2", 1, "DAY", "SUNSHIFT");   // the weekend shift has no work code
    struct Case {
        const char* name;
        QDate from, to;
        int week;
        const char* message;
        const char* calendar;
    };
    // The first four cases fail before a day is written. In the last, 6 June is a Thursday, so
    // Thursday and Friday are stored before Saturday's SUNSHIFT can't be found. Those two days
    // stay; the run is not rolled back.
    const Case cases[] = {
        {"blank effective date", QDate(), QDate(2024, 6, 9), 1, "Invalid blank effective Date!", ""},
        {"blank end date", QDate(2024, 6, 5), QDate(), 1, "Invalid blank end Date!", ""},
        {"reversed range", QDate(2024, 6, 9), QDate(2024, 6, 5), 1, "Invalid Date Range", ""},
        {"unknown week", QDate(2024, 6, 5), QDate(2024, 6, 9), 7, "Err 1001. Unable to locate TMS_SHIFT_PATTERN record!", ""},
        {"missing shift on Saturday", QDate(2024, 6, 6), QDate(2024, 6, 9), 1,
         "ERR 3010. System unable to locate record. WORKGROUP : G1 SHIFT : SUNSHIFT", "0606:DAY:F:G1 0607:DAY:F:G1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the table makes the calendar check show what this case alone wrote.
        db::Query::run(db(), QStringLiteral("DELETE FROM EMP_CLD"));
        // Each case gets its own prompt, because the expected list holds exactly one message.
        ui::ScriptedPrompt prompt;
        EXPECT_FALSE(common::ApplyShiftPattern(db(), run(c.from, c.to, c.week), prompt));
        EXPECT_EQ(prompt.texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(calendar(), QLatin1String(c.calendar));
    }
    // The pattern is stored only after a whole run.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT WORKGROUP FROM EMPLOYEE WHERE EMP_NO = 'E1'")).asString(), QString());

    // The shift now exists, but with a work code that is not accepted. The range is Thursday and
    // Friday, whose shift DAY has the good code F, yet the run is refused: a bad code on the
    // pattern's weekend stops it even when no weekend day is in range.
    shift("G1", "SUNSHIFT", "X");
    ui::ScriptedPrompt prompt;
    EXPECT_FALSE(common::ApplyShiftPattern(db(), run(QDate(2024, 6, 6), QDate(2024, 6, 7)), prompt));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Undefined WorkCode in the TMS_SHIFT Table!")});
}

TEST_P(ApproverShiftTest, MaintenanceUserSeesEachDay)
{
    shift("G1", "DAY", "F");
    week("P2", 1, "DAY", "DAY");
    common::ShiftPatternRun r = run(QDate(2024, 6, 5), QDate(2024, 6, 6));
    // This user id turns on one message per day written; with the values from run() alone, the
    // earlier test saw none.
    r.userId = QStringLiteral("ADMIN");
    ASSERT_TRUE(common::ApplyShiftPattern(db(), r, prompt_));
    // The messages come in date order, with the dates written day first.
    EXPECT_EQ(prompt_.texts(),
              (QStringList{QStringLiteral("Employee : E1 Date : 05/06/2024 WORKCODE : F WORKGROUP : G1 SHIFTCODE : DAY"),
                           QStringLiteral("Employee : E1 Date : 06/06/2024 WORKCODE : F WORKGROUP : G1 SHIFTCODE : DAY")}));
}

TEST_P(ApproverShiftTest, SelfServicePasswordIsStoredHashed)
{
    const common::CustomerProfile customer;
    const auto stored = [&](const char* id) {
        return db::Query::scalar(db(), QStringLiteral("SELECT PASSWORD FROM INTPASS WHERE ID = :E"), {{QStringLiteral("E"), QLatin1String(id)}})
            .asString();
    };
    // A libsodium password hash contains its own random salt, so hashing the same password twice
    // gives different strings. A match can therefore be checked only through
    // crypto_pwhash_str_verify, not by comparing text. The two byte arrays are kept as locals so
    // that their pointers stay valid during the call.
    const auto verifies = [](const QString& hash, const QString& password) {
        const QByteArray h = hash.toLatin1(), p = password.toUtf8();
        return crypto_pwhash_str_verify(h.constData(), p.constData(), size_t(p.size())) == 0;
    };
    // A new row with the given password.
    EXPECT_EQ(common::StoreEmployeeLoginPassword(db(), QStringLiteral("E1"), QStringLiteral("S9876543A"), QString(), customer),
              QStringLiteral("S9876543A"));
    const QString first = stored("E1");
    EXPECT_FALSE(first.contains(QStringLiteral("S9876543A")));
    EXPECT_TRUE(verifies(first, QStringLiteral("S9876543A")));
    EXPECT_FALSE(verifies(first, QStringLiteral("S9876543B")));

    // An existing row: "Y" and other modes leave it, "ZUV" replaces it.
    for (const char* mode : {"Y", "", "X"}) {
        EXPECT_EQ(common::StoreEmployeeLoginPassword(db(), QStringLiteral("E1"), QStringLiteral("other"), QLatin1String(mode), customer), QString());
        // Comparing the full hash is a strict check: even storing the same password again would
        // bring a new salt and a different string.
        EXPECT_EQ(stored("E1"), first);
    }
    EXPECT_EQ(common::StoreEmployeeLoginPassword(db(), QStringLiteral("E1"), QStringLiteral("NewPass1"), QStringLiteral("ZUV"), customer),
              QStringLiteral("NewPass1"));
    EXPECT_TRUE(verifies(stored("E1"), QStringLiteral("NewPass1")));

    // Mode "Y" on a new row: a generated password, handed back once.
    const QString generated = common::StoreEmployeeLoginPassword(db(), QStringLiteral("S1"), QStringLiteral("ignored"), QStringLiteral("Y"), customer);
    EXPECT_EQ(generated.size(), 8);
    EXPECT_TRUE(verifies(stored("S1"), generated));
    EXPECT_FALSE(verifies(stored("S1"), QStringLiteral("ignored")));
    // Both rows, E1's and S1's, must carry a change date, whichever mode created them.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM INTPASS WHERE CHANGE_DATE IS NULL")).asInt(), 0);
}

VELTO_DB_TEST_SUITE(ApproverShiftTest);

} // namespace
} // namespace velto::test
