// The auto-prompting reminders: what each rule reminds of for a cut-off
// month, the user's own rows, a cancelled or failed build, the report's
// page model in both layouts, the quiet run of the session's start, and the
// set-up form offscreen.

#include "module/reminders/auto_prompt.h"
#include "module/reminders/forms/TFormAuto.h"
#include "module/reminders/forms/reminder_openers.h"
#include "platform/report/layout.h"
#include "reminders_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

using Cols = QMap<QString, db::Value>;

// Reads the literal as Latin-1, so test text must stay within that character set; it gives the
// QString that the column maps and the expectations need.
QString S(const char* s) { return QString::fromLatin1(s); }

// Evaluates one rule at a time against an employee built in memory, so a case needs no rule,
// person or pay period rows. The database is still handed to ReminderRules, as its constructor
// takes it.
class ReminderRulesTest : public RemindersTest {
protected:
    // The reminders of one rule for one employee of the given columns.
    QStringList remind(int year, int month, const AutoPromptRule& rule, const Cols& columns)
    {
        // User, year and month are set here; the other report parameters keep their defaults. Year
        // and month form the cut-off that the rules count from.
        AutoPromptParams p;
        p.userId = S("U1");
        p.year = year;
        p.month = month;
        const ReminderRules rules(db(), p);
        ReminderEmployee e;
        e.set(S("EMP_NO"), S("E1"));
        // The case's columns are set after EMP_NO, so a case could replace the employee number. A
        // column left out of the map is never set, unlike one passed with a null value.
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            e.set(it.key(), it.value());
        QStringList out;
        // Flattens each reminder to "heading|yyyy-mm-dd" so that a whole result compares as one
        // string list. An invalid date leaves nothing after the bar. The description is not
        // included, which is why the demerit test calls evaluate itself.
        for (const Reminder& r : rules.evaluate(rule, e))
            out << r.descr1 + QLatin1Char('|') + r.date1.toString(Qt::ISODate);
        return out;
    }
    // Makes a switched-on rule of the OTH family. The code is the same for each such rule, so in
    // these tests the field name selects the behaviour, while value and prdMth tune it.
    static AutoPromptRule other(const char* field, double value, int prdMth = 0, const char* desc = "HEADING")
    {
        AutoPromptRule r;
        r.rptType = S("OTH");
        r.repCode = S("20");
        r.repDesc = S(desc);
        r.enabled = true;
        r.fieldName = S(field);
        r.value = value;
        r.prdMth = prdMth;
        return r;
    }
};

// Someone born on 10 March 1969 turns 55 in March 2024, so the reminder is due for cut-off April
// 2024 and not for March. VALUE 1 looks one month further, so the cut-off of March already reaches
// it.
TEST_P(ReminderRulesTest, CpfAgeBandsComeTheMonthAfterTheBirthdayMonth)
{
    // The heading up to the age; each Singaporean case appends its own band text, such as "55.10".
    const QString singaporean = S("LIST OF SINGAPOREAN EMPLOYEE WITH CHANGES IN CPF RATE [ age ] : ");
    struct Case {
        const char* what;
        QDate dob;
        int year, month;
        double value;
        int prdMth;
        const char* levy;
        QDate pr;
        QString expected;   // DESCR1, empty: no reminder
    };
    // With prdMth 0 the standard bands 55, 60, 65 and 70 apply, and 35 and 50 give nothing. A
    // prdMth of 35 replaces them: the 35th birthday is reminded of and the 55th no longer is. For
    // PR levies the approval date picks the heading: for April 2024, September 2023 is in the
    // first year, October 2022 in the second and January 2020 counts as the third.
    const QList<Case> cases{
        {"55th birthday last month", QDate(1969, 3, 10), 2024, 4, 0, 0, "CLASS1", {}, singaporean + S("55.10")},
        {"55th birthday this month", QDate(1969, 3, 10), 2024, 3, 0, 0, "CLASS1", {}, QString()},
        {"a month ahead with VALUE 1", QDate(1969, 3, 10), 2024, 3, 1, 0, "CLASS1", {}, singaporean + S("55.10")},
        {"60th", QDate(1964, 3, 10), 2024, 4, 0, 0, "CLASS1", {}, singaporean + S("60.10")},
        {"65th", QDate(1959, 3, 10), 2024, 4, 0, 0, "CLASS1", {}, singaporean + S("65.10")},
        {"70th: today's last band", QDate(1954, 3, 10), 2024, 4, 0, 0, "CLASS1", {}, singaporean + S("70.10")},
        {"35th is no contribution band", QDate(1989, 3, 10), 2024, 4, 0, 0, "CLASS1", {}, QString()},
        {"50th is no contribution band", QDate(1974, 3, 10), 2024, 4, 0, 0, "CLASS1", {}, QString()},
        {"a company's own 35 band", QDate(1989, 3, 10), 2024, 4, 0, 35, "CLASS1", {}, singaporean + S("35.10")},
        {"its own band only", QDate(1969, 3, 10), 2024, 4, 0, 35, "CLASS1", {}, QString()},
        {"a foreigner", QDate(1969, 3, 10), 2024, 4, 0, 0, "FOREIGN", {}, QString()},
        {"no birth date", QDate(), 2024, 4, 0, 0, "CLASS1", {}, QString()},
        {"negative VALUE", QDate(1969, 3, 10), 2024, 4, -1, 0, "CLASS1", {}, QString()},
        {"PR in the first year", QDate(1969, 3, 10), 2024, 4, 0, 0, "PR", QDate(2023, 9, 1),
         S("LIST OF PR 1ST YEAR EMPLOYEE WITH CHANGES IN CPF RATE [ age ] : 55.10")},
        {"full-employer PR in the second year", QDate(1969, 3, 10), 2024, 4, 0, 0, "PR_ER", QDate(2022, 10, 1),
         S("LIST OF PR 2ND YEAR FULL EMPLOYER WITH CHANGES IN CPF RATE [ age ] : 55.10")},
        {"PR from the third year", QDate(1969, 3, 10), 2024, 4, 0, 0, "PR", QDate(2020, 1, 1),
         S("LIST OF PR 3RD YEAR EMPLOYEE WITH CHANGES IN CPF RATE [ age ] : 55.10")},
        {"voluntary scheme 2", QDate(1964, 3, 10), 2024, 4, 0, 0, "VOL2", {},
         S("LIST OF VOLUNTARY SCHEME 2 EMPLOYEE WITH CHANGES IN CPF RATE [ age ] : 60.10")},
    };
    for (const Case& c : cases) {
        // The approval date is passed in all cases, as an invalid date where there is none, so the
        // Singaporean and voluntary cases also show that an empty approval date does no harm.
        const QStringList got = remind(c.year, c.month, other("FUND_LEVY", c.value, c.prdMth),
                                       {{S("DOB"), c.dob}, {S("FUND_LEVY"), S(c.levy)}, {S("PR_APPROVE_DATE"), c.pr}});
        // The date expected with the reminder is the birth date itself, not the month in which the
        // new rate starts.
        const QStringList want = c.expected.isEmpty() ? QStringList{} : QStringList{c.expected + QLatin1Char('|') + c.dob.toString(Qt::ISODate)};
        EXPECT_EQ(got, want) << c.what;
    }
}

// The months from approval to cut-off plus VALUE must come to exactly 13 or 25. March 2023 to
// April 2024 is 13; February 2023 gives 14 and is no longer reminded of; April 2023 gives 12 and
// needs VALUE 1. For the second change, May 2022 gives 23 and needs VALUE 2.
TEST_P(ReminderRulesTest, PrYearChangesComeInTheThirteenthAndTwentyFifthMonth)
{
    // A null expected text means no reminder. The first heading ends in a blank and the second
    // does not, and the comparison is exact, so the blank has to stay.
    struct Case {
        QDate approved;
        double value;
        const char* expected;
    };
    // Cut-off month April 2024.
    const QList<Case> cases{
        {QDate(2023, 3, 15), 0, "PR 1ST YEAR TO PR 2ND YEAR "},
        {QDate(2023, 2, 15), 0, nullptr},
        {QDate(2023, 4, 15), 0, nullptr},
        {QDate(2023, 4, 15), 1, "PR 1ST YEAR TO PR 2ND YEAR "},
        {QDate(2022, 3, 1), 0, "PR 2ND YEAR TO PR 3RD YEAR"},
        {QDate(2022, 5, 1), 2, "PR 2ND YEAR TO PR 3RD YEAR"},
        {QDate(), 5, nullptr},
    };
    for (const Case& c : cases) {
        const QStringList want = c.expected ? QStringList{S(c.expected) + QLatin1Char('|') + c.approved.toString(Qt::ISODate)} : QStringList{};
        EXPECT_EQ(remind(2024, 4, other("PR_APPROVE_DATE", c.value), {{S("PR_APPROVE_DATE"), c.approved}}), want)
            << qPrintable(c.approved.toString(Qt::ISODate)) << " " << c.value;
    }
}

// For an award, VALUE is the length of service in years and prdMth the number of months to look
// ahead. For a birthday rule it is VALUE that gives the months ahead.
TEST_P(ReminderRulesTest, ServiceAwardsAndBirthdays)
{
    AutoPromptRule award;
    award.rptType = S("SVS");
    award.repCode = S("01");
    award.repDesc = S("10 YEARS");
    award.value = 10;
    const Cols tenYears{{S("HIRED_DATE"), QDate(2014, 4, 20)}};
    EXPECT_EQ(remind(2024, 4, award, tenYears).size(), 1);
    // Ten years from 1 June 2014 end in June 2024, two months after the cut-off. Look-aheads of 0
    // and 1 month stop short of it, and 2 reaches it.
    const Cols inTwoMonths{{S("HIRED_DATE"), QDate(2014, 6, 1)}};
    EXPECT_TRUE(remind(2024, 4, award, inTwoMonths).isEmpty());
    award.prdMth = 1;
    EXPECT_TRUE(remind(2024, 4, award, inTwoMonths).isEmpty());
    award.prdMth = 2;
    EXPECT_EQ(remind(2024, 4, award, inTwoMonths), QStringList{S("10 YEARS|2014-06-01")});
    award.prdMth = 0;
    // Half a year counts as six months: hired at the end of October 2023, the employee reaches it
    // in April 2024, even though April has no 31st.
    award.value = 0.5;
    EXPECT_EQ(remind(2024, 4, award, {{S("HIRED_DATE"), QDate(2023, 10, 31)}}).size(), 1);
    // National service counts from the change date, before the original hire.
    award.value = 10;
    // Three dates compete here. Only the change date in April 2014 makes ten years in April 2024;
    // the original hire in 2010 and the hire in 2016 would not, so the reminder shows which one
    // was used.
    EXPECT_EQ(remind(2024, 4, award,
                     {{S("NS_SERVICE"), S("T")}, {S("CHANGE_DATE"), QDate(2014, 4, 1)}, {S("ORIGINAL_HIRED_DATE"), QDate(2010, 1, 1)},
                      {S("HIRED_DATE"), QDate(2016, 1, 1)}}),
              QStringList{S("10 YEARS|2014-04-01")});
    // Without national service the original hire date goes before the hire date: 2014 gives the
    // ten years, 2016 would not.
    EXPECT_EQ(remind(2024, 4, award, {{S("ORIGINAL_HIRED_DATE"), QDate(2014, 4, 1)}, {S("HIRED_DATE"), QDate(2016, 1, 1)}}),
              QStringList{S("10 YEARS|2014-04-01")});

    struct Birthday {
        QDate dob;
        int month;
        double value;
        bool reminded;
    };
    // The look-ahead crosses the year end: from November, VALUE 2 reaches January and VALUE 1
    // stops in December. With VALUE 20 the window runs past a full year, so an October birthday is
    // met in the following year. No birth date gives no reminder, however long the window.
    const QList<Birthday> birthdays{
        {QDate(1990, 1, 5), 11, 2, true},  {QDate(1990, 1, 5), 11, 1, false}, {QDate(1990, 10, 5), 11, 20, true},
        {QDate(1990, 11, 5), 11, 0, true}, {QDate(), 11, 12, false},
    };
    for (const Birthday& b : birthdays)
        EXPECT_EQ(remind(2024, b.month, other("DOB", b.value), {{S("DOB"), b.dob}}).size(), b.reminded ? 1 : 0)
            << qPrintable(b.dob.toString(Qt::ISODate)) << " " << b.value;
}

TEST_P(ReminderRulesTest, DatesSkipsAndTheAgeReached)
{
    // The window runs from the period start to the end of VALUE months on.
    EXPECT_EQ(remind(2024, 4, other("PASSPORT_EXPIRE_DATE", 2), {{S("PASSPORT_EXPIRE_DATE"), QDate(2024, 6, 30)}}).size(), 1);
    // For cut-off April and VALUE 2 the window is 1 April to 30 June, both days included. This is
    // the first day after it, and the next check takes the last day before it.
    EXPECT_TRUE(remind(2024, 4, other("PASSPORT_EXPIRE_DATE", 2), {{S("PASSPORT_EXPIRE_DATE"), QDate(2024, 7, 1)}}).isEmpty());
    EXPECT_TRUE(remind(2024, 4, other("PASSPORT_EXPIRE_DATE", 2), {{S("PASSPORT_EXPIRE_DATE"), QDate(2024, 3, 31)}}).isEmpty());
    // A column that is present but null must be passed over, not read as some date.
    EXPECT_TRUE(remind(2024, 4, other("PASSPORT_EXPIRE_DATE", 2), {{S("PASSPORT_EXPIRE_DATE"), db::Value()}}).isEmpty());
    // A free date whose check flag is set, a confirmed employee, a pass
    // holder with PR approval: no reminder.
    EXPECT_EQ(remind(2024, 4, other("DATE3", 0), {{S("DATE3"), QDate(2024, 4, 9)}, {S("CHECKFLAG3"), false}}).size(), 1);
    EXPECT_TRUE(remind(2024, 4, other("DATE3", 0), {{S("DATE3"), QDate(2024, 4, 9)}, {S("CHECKFLAG3"), true}}).isEmpty());
    // The flag goes with the date by its full number, so the two-digit DATE10 is paired with
    // CHECKFLAG10.
    EXPECT_TRUE(remind(2024, 4, other("DATE10", 0), {{S("DATE10"), QDate(2024, 4, 9)}, {S("CHECKFLAG10"), true}}).isEmpty());
    EXPECT_EQ(remind(2024, 4, other("CONFIRM_DUE_DATE", 0), {{S("CONFIRM_DUE_DATE"), QDate(2024, 4, 9)}, {S("CONFIRM"), false}}).size(), 1);
    EXPECT_TRUE(remind(2024, 4, other("CONFIRM_DUE_DATE", 0), {{S("CONFIRM_DUE_DATE"), QDate(2024, 4, 9)}, {S("CONFIRM"), true}}).isEmpty());
    // The same pass expiry gives a reminder in the next check, where the approval date is missing;
    // that date alone makes the difference.
    EXPECT_TRUE(remind(2024, 4, other("EMP_PASS_EXPIRY", 0),
                       {{S("EMP_PASS_EXPIRY"), QDate(2024, 4, 9)}, {S("PR_APPROVE_DATE"), QDate(2020, 1, 1)}})
                    .isEmpty());
    EXPECT_EQ(remind(2024, 4, other("EMP_PASS_EXPIRY", 0), {{S("EMP_PASS_EXPIRY"), QDate(2024, 4, 9)}}).size(), 1);
    // VALUE is a least age here, not a number of months: 62.7 has reached 62 and 61.9 has not. The
    // reminder carries the birth date, which lies far outside the month window.
    EXPECT_EQ(remind(2024, 4, other("AGE", 62), {{S("AGE"), 62.7}, {S("DOB"), QDate(1961, 8, 1)}}),
              QStringList{S("HEADING|1961-08-01")});
    EXPECT_TRUE(remind(2024, 4, other("AGE", 62), {{S("AGE"), 61.9}}).isEmpty());
    // A family the rules do not know gives nothing.
    AutoPromptRule odd = other("DOB", 12);
    // The birthday falls in the cut-off month and would be due under OTH, so the empty result
    // comes from the family alone.
    odd.rptType = S("XYZ");
    EXPECT_TRUE(remind(2024, 4, odd, {{S("DOB"), QDate(1990, 4, 1)}}).isEmpty());
}

// The reminder comes when the total is strictly below VALUE: a total of 100 gives nothing against
// 100 and one reminder against 101.
TEST_P(ReminderRulesTest, DemeritTotalBelowTheThresholdOnly)
{
    // Hired before the year and still here: the whole year, 100 points.
    const Cols marked{{S("DEMERIT_INDICATOR"), S("T")}, {S("HIRED_DATE"), QDate(2020, 1, 1)}};
    EXPECT_TRUE(remind(2024, 4, other("DEMERIT_POINT", 100), marked).isEmpty());
    // Calls the rules directly because the total stands in the description, which remind drops.
    // The same rules object then serves the changed employee, since the columns are read at each
    // evaluation.
    AutoPromptParams p{S("U1"), 2024, 4};
    const ReminderRules rules(db(), p);
    ReminderEmployee e;
    e.set(S("EMP_NO"), S("E1"));
    e.set(S("DEMERIT_INDICATOR"), S("T"));
    e.set(S("HIRED_DATE"), QDate(2020, 1, 1));
    const QList<Reminder> below = rules.evaluate(other("DEMERIT_POINT", 101), e);
    ASSERT_EQ(below.size(), 1);
    EXPECT_EQ(below.first().description, S("100.00"));
    // A demerit reminder has no date of its own; the report puts the total in the date column
    // instead.
    EXPECT_FALSE(below.first().date1.isValid());
    // Hired in July: six months, 50 points.
    e.set(S("HIRED_DATE"), QDate(2024, 7, 1));
    // Taking value(0) of an empty list gives a default reminder, so a missing result fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(rules.evaluate(other("DEMERIT_POINT", 60), e).value(0).description, S("50.00"));
    e.set(S("DEMERIT_INDICATOR"), S("F"));
    // The total of 50 would be well below 101; with the indicator at "F" the employee is not
    // looked at.
    EXPECT_TRUE(rules.evaluate(other("DEMERIT_POINT", 101), e).isEmpty());
}

// ---- the build ----

class PromptBuildTest : public RemindersTest {
protected:
    // Runs the whole build against the database for the given user, with the fixture's own
    // progress. Tests of a cancelled run call BuildPromptList themselves with another progress.
    AutoPromptResult build(int year, int month, const QString& user = S("U1"))
    {
        return BuildPromptList(db(), AutoPromptParams{user, year, month}, progress_);
    }
    // Adds one approved ECHILD row a day, starting on 1 February 2024. The dates are made by
    // adding to the day, so more than 29 days would give invalid dates. The field names the column
    // that holds the amount, DAY or HOUR.
    void childCareDays(const char* empNo, int days, const char* field = "DAY", double each = 1)
    {
        // A column name cannot be bound as a parameter, so it is put into the SQL text, while the
        // values are bound. The temporary byte array lives until run returns, which keeps the
        // pointer valid.
        for (int i = 0; i < days; ++i)
            run(QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], %1, APPROVED) VALUES ('ECHILD', :E, :D, :N, 'Y')")
                    .arg(QLatin1String(field))
                    .toLatin1()
                    .constData(),
                {{S("E"), QLatin1String(empNo)}, {S("D"), QDate(2024, 2, 1 + i)}, {S("N"), each}});
    }
};

TEST_P(PromptBuildTest, EachUserRebuildsOnlyHisOwnRows)
{
    // Seeding again adds nothing and leaves a company's own values.
    SeedAutoPromptRules(db());
    // Changes a seeded rule before seeding once more. The description read back below shows that
    // an existing row is not overwritten, and the count shows that none is added twice.
    run("UPDATE AUTOSET SET [VALUE] = 1, REPDESC = 'CPF RATE CHANGES' WHERE RPTTYPE = 'OTH' AND REPCODE = '17'");
    SeedAutoPromptRules(db());
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUTOSET WHERE RPTTYPE = 'OTH'"), 3);
    EXPECT_EQ(scalar("SELECT REPDESC FROM AUTOSET WHERE REPCODE = '17'").asString(), S("CPF RATE CHANGES"));

    code("DEP", "D1", "FINANCE");
    code("COM", "C1", "VELTO SG");
    // The last argument lists the users who get this employee. Alice is given to both and Bob to
    // U1 only, hence two reminders for U1 and one for U2.
    person("E1", "ALICE", {{S("DOB"), QDate(1969, 3, 10)}, {S("FUND_LEVY"), S("CLASS1")}}, {S("U1"), S("U2")});
    person("E2", "BOB", {{S("TERMINATION_DATE"), QDate(2024, 4, 12)}}, {S("U1")});
    EXPECT_EQ(build(2024, 4).reminders, 2);
    EXPECT_EQ(build(2024, 4, S("U2")).reminders, 1);
    // The CPF heading is the rule's own text and not the changed REPDESC. VALUE is 1 here, so the
    // window covers April and May, and April already brings the band.
    EXPECT_EQ(prompts(), (QStringList{S("E1|LIST OF SINGAPOREAN EMPLOYEE WITH CHANGES IN CPF RATE [ age ] : 55.10|1969-03-10|"),
                                      S("E2|RESIGNATION IN THE PERIOD|2024-04-12|")}));
    // DESCR3 holds the department's name and DESCR2 the company's, both looked up from the codes
    // added above.
    EXPECT_EQ(scalar("SELECT DESCR3 FROM PROMPT WHERE USERID = 'U1' AND EMP_NO = 'E1'").asString(), S("FINANCE"));
    EXPECT_EQ(scalar("SELECT DESCR2 FROM PROMPT WHERE USERID = 'U1' AND EMP_NO = 'E1'").asString(), S("VELTO SG"));

    // A second build of U1 in another month replaces U1's rows only.
    EXPECT_EQ(build(2024, 6).reminders, 0);
    EXPECT_TRUE(prompts().isEmpty());
    // U2's row from the April build must survive U1's rebuild, so the rows cleared have to be
    // those of the building user.
    EXPECT_EQ(prompts(S("U2")).size(), 1);
}

// All three share a birthday in the cut-off month, so the leaving date alone decides who is
// reminded of.
TEST_P(PromptBuildTest, LeaversOfEarlierMonthsAndOfAnEarlierPayPeriodAreLeftOut)
{
    rule("OTH", "30", "BIRTHDAYS", "DOB", 0);
    person("E1", "LEFT LAST MONTH", {{S("DOB"), QDate(1980, 4, 2)}, {S("TERMINATION_DATE"), QDate(2024, 3, 31)}});
    person("E2", "LEFT BEFORE THE PERIOD STARTED", {{S("DOB"), QDate(1980, 4, 2)}, {S("TERMINATION_DATE"), QDate(2024, 4, 10)}});
    person("E3", "STAYS", {{S("DOB"), QDate(1980, 4, 2)}});
    // The April period starts on the 11th, so the leaver of 10 April is out although he left
    // within the cut-off month. The birthdays on 2 April also lie before that start, yet E3 is
    // reminded of: the period start bears on leavers and not on the birthday window.
    payPeriod("MTH", "202404", QDate(2024, 4, 11), QDate(2024, 5, 10));
    build(2024, 4);
    EXPECT_EQ(prompts(), QStringList{S("E3|BIRTHDAYS|1980-04-02|")});
}

// Five days are too few for someone who stays and enough for someone who leaves in the cut-off
// month. Once the limit is reached, each leave day becomes a row of its own, so the counts equal
// the days taken. The days lie in February and still count for April.
TEST_P(PromptBuildTest, ChildCareLeaveOfSixDaysOrFourForALeaver)
{
    SeedAutoPromptRules(db());
    person("E1", "FIVE DAYS");
    person("E2", "FIVE DAYS, LEAVING", {{S("TERMINATION_DATE"), QDate(2024, 4, 20)}});
    person("E3", "SIX DAYS");
    childCareDays("E1", 5);
    childCareDays("E2", 5);
    childCareDays("E3", 6);
    build(2024, 4);
    // Has no REPCODE condition, unlike the next two: E1 must have no reminder of any kind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PROMPT WHERE USERID = 'U1' AND EMP_NO = 'E1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PROMPT WHERE USERID = 'U1' AND EMP_NO = 'E2' AND REPCODE = '15'"), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PROMPT WHERE USERID = 'U1' AND EMP_NO = 'E3' AND REPCODE = '15'"), 6);
    // The text is leave code, day and amount. The second blank before 1.00 belongs to the expected
    // format.
    EXPECT_EQ(scalar("SELECT DESCRIPTION FROM PROMPT WHERE EMP_NO = 'E3' AND DATE1 = :D", {{S("D"), QDate(2024, 2, 1)}}).asString(),
              S("ECHILD - 01/02/2024 -  1.00"));

    // Counted in hours: 48 hours are six days.
    run("DELETE FROM LEAV_TRX");
    code("LEA", "CHILDLVE");
    // The switch to hours is read from the code CHILDLVE, while the leave rows carry ECHILD. Six
    // rows of 8 hours make 48 hours, which reaches the six-day limit; the reminders are still one
    // per row.
    run("UPDATE CODE SET METHOD = 'H' WHERE CATEGORY = 'LEA' AND CODE = 'CHILDLVE'");
    childCareDays("E1", 6, "HOUR", 8);
    build(2024, 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PROMPT WHERE USERID = 'U1' AND EMP_NO = 'E1' AND REPCODE = '15'"), 6);
}

// VALUE 1 makes the leave window 1 April to 31 May, so 31 May is in and 1 June is out. The review
// rule has VALUE 0, and its date is the last day that still counts.
TEST_P(PromptBuildTest, LeaveAndCareerRowsInTheWindow)
{
    rule("OTH", "40", "NPL LEAVE TAKEN", "NPL", 1);
    rule("OTH", "41", "INCREMENT REVIEW", "INCRE_REVIEW_DATE", 0);
    person("E1", "ALICE");
    for (const QDate& d : {QDate(2024, 4, 3), QDate(2024, 5, 31), QDate(2024, 6, 1)})
        run("INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, APRROVED) VALUES (:I, 'E1', 'NPL', :D, 'Y')",
            {{S("I"), d.day()}, {S("D"), d}});
    // This day lies inside the window, so only the missing approval keeps it out. The column is
    // spelled APRROVED in EMPLEAVE and APPROVED in LEAV_TRX, and each statement has to match its
    // table.
    run("INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, APRROVED) VALUES (9, 'E1', 'NPL', :D, 'N')",
        {{S("D"), QDate(2024, 4, 20)}});
    run("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, INCRE_REVIEW_DATE) VALUES ('E1', :P, :D)",
        {{S("P"), QDate(2023, 1, 1)}, {S("D"), QDate(2024, 4, 30)}});
    build(2024, 4);
    // The rows come back by heading and date, not by rule code: the rule "41" stands before "40".
    EXPECT_EQ(prompts(), (QStringList{S("E1|INCREMENT REVIEW|2024-04-30|"), S("E1|NPL LEAVE TAKEN|2024-04-03|"),
                                      S("E1|NPL LEAVE TAKEN|2024-05-31|")}));
}

// The year's points come from the employee's own discipline records.
TEST_P(PromptBuildTest, DemeritPointsAreTheEmployeesDisciplineRecordsOfTheYear)
{
    // The threshold of 101 is one above the full 100 points, so a single recorded point decides
    // whether a reminder comes.
    rule("OTH", "25", "DEMERIT POINT", "DEMERIT_POINT", 101);
    person("E1", "ALICE", {{S("HIRED_DATE"), QDate(2020, 1, 1)}});
    misc("E1", {{S("DEMERIT_INDICATOR"), S("T")}});
    db().execScript(S("CREATE TABLE DISC (EMP_CODE VARCHAR(12), OFFENCE_DATE DATE, DEMERIT_POINT DOUBLE PRECISION)"));
    // Neither record may count: the first is E1's but from the last day of the year before, the
    // second is of this year but belongs to another employee.
    const struct {
        const char* emp;
        QDate offence;
        double points;
    } records[] = {{"E1", QDate(2023, 12, 31), 5}, {"E2", QDate(2024, 3, 1), 9}};
    for (const auto& r : records)
        run("INSERT INTO DISC (EMP_CODE, OFFENCE_DATE, DEMERIT_POINT) VALUES (:E, :D, :P)",
            {{S("E"), QLatin1String(r.emp)}, {S("D"), r.offence}, {S("P"), r.points}});
    // The table was created after the connection had been in use, so cached statements are dropped
    // before the build queries it.
    db().clearStatementCache();
    // A full year served, no point of his this year: 100 is below 101.
    build(2024, 4);
    // The date between the bars is empty and the total stands in the last part, the description.
    EXPECT_EQ(prompts(), QStringList{S("E1|DEMERIT POINT||100.00")});
    // Recorded points are added to the total: 100 and 1 make 101, which is no longer below 101, so
    // the rebuild removes the reminder.
    run("INSERT INTO DISC (EMP_CODE, OFFENCE_DATE, DEMERIT_POINT) VALUES ('E1', :D, 1)", {{S("D"), QDate(2024, 2, 1)}});
    build(2024, 4);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(S(" ")).toStdString();
}

TEST_P(PromptBuildTest, TrainingBenefitAndVaccinationRowsWhereTheCompanyKeepsThem)
{
    rule("OTH", "07", "VACCINATION EXPIRY", "VAC_DATE_EXP", 1);
    // The last argument names the table of the field. A rule's look-ahead is its VALUE, here 0, so
    // only dates of April itself are due.
    rule("OTH", "50", "TRAINING EXPIRY", "EXPIRY_DATE", 0, 0, true, "TRAINING");
    rule("OTH", "51", "BENEFIT RETURN", "RETURN_DATE", 0);
    code("ED", "FA", "FIRST AID");
    code("DEP", "D1", "FINANCE");
    person("E1", "ALICE");
    // Without those tables the rules remind of nothing.
    build(2024, 4);
    // A missing table counts as having no rows; the build must neither fail nor remind.
    EXPECT_TRUE(prompts().isEmpty());

    db().execScript(S("CREATE TABLE TRAINING (EMP_CODE VARCHAR(12), COURSE_CODE VARCHAR(8), EXPIRY_DATE DATE)"));
    db().execScript(S("CREATE TABLE BENEFIT (EMP_CODE VARCHAR(12), RETURN_DATE DATE)"));
    db().execScript(S("CREATE TABLE VACCINATION (EMP_NO VARCHAR(12), VAC_DATE_EXP DATE)"));
    // Course FA has a name in the codes and XX has none. The heading then ends in the name or,
    // failing that, in the course code itself.
    for (const char* course : {"FA", "XX"})
        run("INSERT INTO TRAINING (EMP_CODE, COURSE_CODE, EXPIRY_DATE) VALUES ('E1', :C, :D)",
            {{S("C"), QLatin1String(course)}, {S("D"), QDate(2024, 4, 30)}});
    run("INSERT INTO TRAINING (EMP_CODE, COURSE_CODE, EXPIRY_DATE) VALUES ('E1', 'FA', :D)", {{S("D"), QDate(2024, 5, 1)}});
    // All three return dates lie after April, and the expected result holds the earliest, 1
    // August, alone. They are inserted out of order, so the choice cannot rest on the order of the
    // rows.
    for (const QDate& d : {QDate(2024, 11, 2), QDate(2024, 8, 1), QDate(2025, 1, 1)})
        run("INSERT INTO BENEFIT (EMP_CODE, RETURN_DATE) VALUES ('E1', :D)", {{S("D"), d}});
    for (const QDate& d : {QDate(2024, 5, 31), QDate(2024, 6, 1)})
        run("INSERT INTO VACCINATION (EMP_NO, VAC_DATE_EXP) VALUES ('E1', :D)", {{S("D"), d}});
    db().clearStatementCache();
    build(2024, 4);
    EXPECT_EQ(prompts(), (QStringList{S("E1|BENEFIT RETURN|2024-08-01|"), S("E1|TRAINING EXPIRY - FIRST AID|2024-04-30|"),
                                      S("E1|TRAINING EXPIRY - XX|2024-04-30|"), S("E1|VACCINATION EXPIRY|2024-05-31|")}));
    // Only the employee's own rules carry his department.
    EXPECT_EQ(scalar("SELECT DESCR3 FROM PROMPT WHERE DESCR1 = 'VACCINATION EXPIRY'").asString(), S("FINANCE"));
    // Benefit rows belong to a separate table's rule and leave the department empty, while the
    // vaccination row carries it.
    EXPECT_EQ(scalar("SELECT DESCR3 FROM PROMPT WHERE DESCR1 = 'BENEFIT RETURN'").asString(), QString());

    // Vaccinations are looked at only while rule "07" is on.
    run("UPDATE AUTOSET SET ENABLED = :F WHERE REPCODE = '07'", {{S("F"), false}});
    // A second rule on the same field, switched on under another code. It still gives nothing,
    // because the switch is the rule coded "07" and not the field name; the pattern below matches
    // both headings.
    rule("OTH", "52", "VACCINES TOO", "VAC_DATE_EXP", 1);
    build(2024, 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PROMPT WHERE DESCR1 LIKE 'VACCIN%'"), 0);
}

TEST_P(PromptBuildTest, AFailedOrCancelledBuildKeepsTheRowsBefore)
{
    rule("OTH", "30", "BIRTHDAYS", "DOB", 0);
    person("E1", "ALICE", {{S("DOB"), QDate(1980, 4, 2)}});
    person("E2", "BOB", {{S("DOB"), QDate(1981, 4, 2)}});
    build(2024, 4);
    ASSERT_EQ(prompts().size(), 2);

    // This progress stops the build after it has begun, which is the point where half-written rows
    // could be left behind.
    ui::CountingProgress stopAtOnce(1);
    // Built for May, when neither April birthday is due. Had the build gone through, the list
    // would now be empty, so the two rows counted below are those of the April build.
    const AutoPromptResult stopped = BuildPromptList(db(), AutoPromptParams{S("U1"), 2024, 5}, stopAtOnce);
    EXPECT_TRUE(stopped.cancelled);
    // The progress has to be closed on the cancelled path too, or its display would stay open.
    EXPECT_TRUE(stopAtOnce.ended());
    EXPECT_EQ(prompts().size(), 2);

    rule("OTH", "31", "NO SUCH DATE", "NO_SUCH_COLUMN", 0);
    // The message is checked as well as the throw, because the session's start shows this same
    // text to the user. Reaching the line after the build means that no error was raised.
    try {
        build(2024, 5);
        ADD_FAILURE() << "a rule on a column the query lacks must stop the build";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), S("Field 'NO_SUCH_COLUMN' not found"));
    }
    EXPECT_EQ(prompts().size(), 2);
}

// ---- the report ----

class ReminderReportTest : public PromptBuildTest {
protected:
    // Lays out what the last build stored for U1 and builds nothing itself, so company has to run
    // first. The cut-off month must match the one built there.
    report::Document layout(bool landscape, bool phil = false)
    {
        AutoPromptReportParams p;
        p.userId = S("U1");
        p.companyHeading = S("VELTO TEST PTE LTD");
        p.landscape = landscape;
        p.withoutChildCareLeave = phil;
        p.year = 2024;
        p.month = 4;
        return report::layout(AutoPromptReport(db(), p));
    }
    // Gives each employee one reminder of the main list: E1 a CPF band, E2 a confirmation date, E3
    // a demerit total. E1 also has six child-care days for the extra sections. The build comes
    // last because it reads all the rows added before it.
    void company()
    {
        SeedAutoPromptRules(db());
        rule("OTH", "01", "CONFIRMATION DUE", "CONFIRM_DUE_DATE", 0);
        rule("OTH", "25", "DEMERIT POINT", "DEMERIT_POINT", 101);
        code("DEP", "D1", "FINANCE");
        code("COM", "C1", "VELTO SG");
        code("LEA", "ECHILD", "ENHANCED CHILDCARE");
        person("E1", "ALICE", {{S("DOB"), QDate(1969, 3, 10)}, {S("FUND_LEVY"), S("CLASS1")}});
        person("E2", "BOB", {{S("CONFIRM_DUE_DATE"), QDate(2024, 4, 15)}, {S("HIRED_DATE"), QDate(2023, 10, 15)}});
        person("E3", "CAROL", {{S("HIRED_DATE"), QDate(2020, 1, 1)}});
        misc("E3", {{S("DEMERIT_INDICATOR"), S("T")}});
        childCareDays("E1", 6);
        // The leave-taken section draws on this yearly balance row, not on the single leave days
        // added above.
        run("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXTAKE, TXBALANCE) "
            "VALUES ('2024', 'E1', 'ECHILD', '2024', '04', 6, 6, 0)");
        build(2024, 4);
    }
};

TEST_P(ReminderReportTest, PortraitGroupsByHeadingWithTheChildCareSections)
{
    company();
    const report::Document doc = layout(false);
    EXPECT_EQ(doc.name, S("Auto Prompting Report"));
    EXPECT_EQ(doc.caption, S("Auto Prompt Report"));
    EXPECT_EQ(doc.page.orientation, report::Orientation::Portrait);
    EXPECT_EQ(doc.textsOf(S("title")).value(0), S("AUTO PROMPTING REPORT"));
    EXPECT_EQ(doc.textsOf(S("caption")), (QStringList{S("EMPLOYEE#"), S("NAME"), S("DEPARTMENT")}));
    // The groups follow the headings in alphabetical order. The child-care rows are not among
    // them, as they have a section of their own.
    EXPECT_EQ(doc.textsOf(S("heading")),
              (QStringList{S("CONFIRMATION DUE"), S("DEMERIT POINT"),
                           S("LIST OF SINGAPOREAN EMPLOYEE WITH CHANGES IN CPF RATE [ age ] : 55.10")}));
    // In portrait the demerit group is titled "POINT", because its date column shows a total. The
    // hire date column is titled for the confirmation group alone, and the other two titles are
    // empty.
    EXPECT_EQ(doc.textsOf(S("dateCaption")), (QStringList{S("DATE"), S("POINT"), S("DATE")}));
    EXPECT_EQ(doc.textsOf(S("hireCaption")), (QStringList{S("HIRED DATE"), QString(), QString()}));
    EXPECT_EQ(doc.textsOf(S("EMP_NO")), (QStringList{S("E2"), S("E3"), S("E1")}));
    // The demerit total stands in the date column.
    EXPECT_EQ(doc.textsOf(S("DATE1")), (QStringList{S("15/04/2024"), S("100.00"), S("10/03/1969")}));
    EXPECT_EQ(doc.textsOf(S("DATE2")).value(0), S("15/10/2023"));
    EXPECT_EQ(doc.textsOf(S("DESCR3")).value(0), S("FINANCE"));
    EXPECT_EQ(doc.textsOf(S("groupCount")), (QStringList{S("1"), S("1"), S("1")}));
    EXPECT_EQ(doc.textsOf(S("childCareTitle")), QStringList{S("ENHANCED CHILDCARE SUBMISSION DATE")});
    // Counts the six leave days of E1, which are left out of the group counts above.
    EXPECT_EQ(doc.textsOf(S("childCareCount")), QStringList{S("6")});
    EXPECT_EQ(doc.textsOf(S("childCareDay")).value(0), S("ECHILD - 01/02/2024 -  1.00"));
    EXPECT_EQ(doc.textsOf(S("leaveTakenTitle")), QStringList{S("Enhanced Child Care Leave taken Report")});
    EXPECT_EQ(doc.textsOf(S("leaveTakenCode")), QStringList{S("ENHANCED CHILDCARE")});
    EXPECT_EQ(doc.textsOf(S("TXTAKE")), QStringList{S("6.00")});
    EXPECT_EQ(doc.textsOf(S("page")).value(0), S("Page 1 of 1"));
}

TEST_P(ReminderReportTest, LandscapeAddsTheCompanyAndPhilippineLayoutsDropTheChildCareLeave)
{
    company();
    const report::Document wide = layout(true);
    EXPECT_EQ(wide.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(wide.textsOf(S("caption")), (QStringList{S("EMPLOYEE#"), S("NAME"), S("DEPARTMENT"), S("COMPANY")}));
    EXPECT_EQ(wide.textsOf(S("DESCR2")).value(0), S("VELTO SG"));
    // Landscape titles the column "DATE" in all three groups, the demerit group included, and
    // writes "Hired Date" in mixed case. These differences from portrait are expected.
    EXPECT_EQ(wide.textsOf(S("dateCaption")), (QStringList{S("DATE"), S("DATE"), S("DATE")}));
    EXPECT_EQ(wide.textsOf(S("hireCaption")), (QStringList{S("Hired Date"), QString(), QString()}));

    // Tries both page layouts, since the option has to work in each. The three employees of the
    // main list must remain, so leaving out the child-care sections takes no other row with it.
    for (bool landscape : {false, true}) {
        const report::Document phil = layout(landscape, true);
        EXPECT_TRUE(phil.textsOf(S("leaveTakenTitle")).isEmpty()) << landscape;
        EXPECT_TRUE(phil.textsOf(S("childCareTitle")).isEmpty()) << landscape;
        EXPECT_EQ(phil.textsOf(S("EMP_NO")).size(), 3) << landscape;
    }
}

// ---- the form and the session's start ----

class ReminderFormTest : public ReminderReportTest {};

TEST_P(ReminderFormTest, QuietRunShowsTheReportOnlyWithMainReminders)
{
    SeedAutoPromptRules(db());
    person("E1", "ALICE");
    childCareDays("E1", 6);
    // Only child-care submissions: nothing is shown.
    int shown = 0;
    // With "Q" no set-up form opens. The callback receives any dialog that would be shown, so
    // counting its calls proves that nothing appeared.
    OpenReminders(contextAt(2024, 4, S("U1"), S("Q")), [&](QDialog&) { ++shown; });
    EXPECT_EQ(shown, 0);
    // The rows were built all the same; the quiet run withholds the display and not the build.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PROMPT WHERE USERID = 'U1' AND REPCODE = '15'"), 6);
    // The same rows previewed from the form print the report.
    std::optional<report::Document> previewed;
    // With "N" the dialog is the set-up form itself. The viewer takes the report in place of a
    // preview window, so the click runs through without waiting for a user. The cast to a
    // reference throws if another dialog comes.
    OpenReminders(contextAt(2024, 4, S("U1"), S("N")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormAuto&>(d);
        form.setViewer([&](const report::Document& doc) { previewed = doc; });
        form.Button1->click();
    });
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewed->textsOf(S("childCareCount")), QStringList{S("6")});

    // With a reminder of the main list the session's start shows the
    // report's preview, and nothing else.
    rule("OTH", "30", "BIRTHDAYS", "DOB", 0);
    // The birthday on 1 April is due for the cut-off month and adds a row of the main list, which
    // is what makes the quiet run show something.
    run("UPDATE EMPLOYEE SET DOB = :D WHERE EMP_NO = 'E1'", {{S("D"), QDate(1990, 4, 1)}});
    QString caption;
    OpenReminders(contextAt(2024, 4, S("U1"), S("Q")), [&](QDialog& d) {
        ++shown;
        EXPECT_TRUE(dynamic_cast<QPrintPreviewDialog*>(&d));
    });
    EXPECT_EQ(shown, 1);
    std::optional<report::Document> quiet;
    // The added "L" asks for landscape. Here the viewer is passed in directly, so the document can
    // be checked without a dialog.
    ShowRemindersQuietly(contextAt(2024, 4, S("U1"), S("Q"), S("L")), [&](const report::Document& doc) { quiet = doc; });
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(quiet->textsOf(S("heading")), QStringList{S("BIRTHDAYS")});
    // None of the runs above, quiet or not, may put a message before the user.
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

// At the session's start the error must not escape to the caller: the run ends without a dialog
// and hands the text to the prompt. A direct call of BuildPromptList throws it instead.
TEST_P(ReminderFormTest, QuietRunShowsABuildErrorAsAMessage)
{
    rule("OTH", "31", "NO SUCH DATE", "NO_SUCH_COLUMN", 0);
    person("E1", "ALICE");
    int shown = 0;
    OpenReminders(contextAt(2024, 4, S("U1"), S("Q")), [&](QDialog&) { ++shown; });
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(prompt_.anyContains(S("Field 'NO_SUCH_COLUMN' not found")));
}

TEST_P(ReminderFormTest, FormKeepsTheRulesOfEachFamilyAndPreviewsTheChosenPeriod)
{
    // The last argument leaves the rule switched off. It is ticked on in the grid further down,
    // and the preview at the end depends on that.
    rule("SVS", "01", "5 YEARS SERVICE", "HIRED_DATE", 5, 0, false);
    person("E1", "ALICE", {{S("HIRED_DATE"), QDate(2019, 6, 3)}});
    // An ASSERT inside the callback returns from the callback only, and a callback that is never
    // called checks nothing. The flag is set on the last step, so the check after the dialog
    // catches both.
    bool checked = false;
    OpenReminders(contextAt(2024, 3), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormAuto&>(d);
        EXPECT_EQ(form.objectName(), S("TFormAuto"));
        EXPECT_EQ(form.windowTitle(), S("Auto prompting Setup Table"));
        auto* grid = child<QTableWidget>(form, "wwDBGrid1");
        auto* type = child<QComboBox>(form, "wwDBComboBoxType");
        auto* period = child<QComboBox>(form, "ComboBoxPeriod");
        // The list holds the months of the cut-off year and of the next one, 202401 to 202512,
        // with the cut-off month selected.
        EXPECT_EQ(period->count(), 24);
        EXPECT_EQ(period->itemText(0), S("202401"));
        EXPECT_EQ(period->itemText(23), S("202512"));
        EXPECT_EQ(period->currentText(), S("202403"));
        // Before a selection: the awards, the value titled as a parameter.
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 1)->text(), S("5 YEARS SERVICE"));
        EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), S("Parameter \nValue"));
        // The seeded rules are there under "Other".
        type->setCurrentIndex(2);
        // Qt emits activated only when a user picks an entry and not when the index is set from
        // code, so the signal is sent by hand.
        emit type->activated(2);
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_TRUE(grid->isColumnHidden(3));
        EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), S("Months\nIn Advance"));
        // A new award gets the hire date of the employee table.
        form.selectFamily(0);
        EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), S("Service\nYear"));
        form.appendRow();
        const int r = grid->rowCount() - 1;
        // The value goes in before the code. With both entered the row is in AUTOSET, and the
        // field and table are filled in although nobody typed them.
        grid->item(r, 4)->setText(S("2"));
        grid->item(r, 0)->setText(S("02"));
        EXPECT_EQ(scalar("SELECT FIELDNAME FROM AUTOSET WHERE RPTTYPE = 'SVS' AND REPCODE = '02'").asString(), S("HIRED_DATE"));
        EXPECT_EQ(scalar("SELECT DATABASENAME FROM AUTOSET WHERE RPTTYPE = 'SVS' AND REPCODE = '02'").asString(), S("EMPLOYEE"));
        grid->item(r, 1)->setText(S("2 YEARS"));
        EXPECT_EQ(scalar("SELECT REPDESC FROM AUTOSET WHERE RPTTYPE = 'SVS' AND REPCODE = '02'").asString(), S("2 YEARS"));
        // The value takes two digits at most.
        grid->item(r, 4)->setText(S("250"));
        EXPECT_TRUE(prompt_.anyContains(S("'250' is not a valid floating point value")));
        EXPECT_EQ(scalar("SELECT [VALUE] FROM AUTOSET WHERE RPTTYPE = 'SVS' AND REPCODE = '02'").asDouble(), 2.0);
        // Ticking the rule on stores it.
        grid->item(0, 2)->setCheckState(Qt::Checked);
        EXPECT_TRUE(scalar("SELECT ENABLED FROM AUTOSET WHERE RPTTYPE = 'SVS' AND REPCODE = '01'").asBool());

        // The five-year award is due in June 2024: previewed for 202406.
        std::optional<report::Document> doc;
        form.setViewer([&](const report::Document& d) { doc = d; });
        // Types a period other than the 202403 the form opened with, so the report shows that the
        // text of the box decides the month.
        period->setEditText(S("202406"));
        form.Button1->click();
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->textsOf(S("heading")), QStringList{S("5 YEARS SERVICE")});
        EXPECT_EQ(doc->textsOf(S("EMP_NO")), QStringList{S("E1")});
        // A period that is none: the message, no report.
        doc.reset();
        period->setEditText(S("2024AB"));
        form.Button1->click();
        EXPECT_FALSE(doc);
        EXPECT_TRUE(prompt_.anyContains(S("'2024AB' is not a valid integer value")));
        checked = true;
        d.accept();
    });
    EXPECT_TRUE(checked);
}

// A "Free Field" or "Other" rule is the field it looks at: the grid shows
// and stores it (and its table) under those two families, and a rule made
// there reminds in the preview.
TEST_P(ReminderFormTest, FreeAndOtherRulesAreMadeWithTheirField)
{
    person("E1", "ALICE", {{S("EMP_PASS_EXPIRY"), QDate(2024, 6, 20)}});
    bool checked = false;
    OpenReminders(contextAt(2024, 3), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormAuto&>(d);
        auto* grid = child<QTableWidget>(form, "wwDBGrid1");
        // Finds a column by its title, so these checks do not depend on its position. A column may
        // have no header item, hence the test for null first; -1 means not found, and the asserts
        // below stop before it is used as an index.
        const auto columnTitled = [&](const char* title) {
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->horizontalHeaderItem(c) && grid->horizontalHeaderItem(c)->text() == S(title))
                    return c;
            return -1;
        };
        const int field = columnTitled("FIELDNAME"), table = columnTitled("DATABASENAME");
        ASSERT_GE(field, 0);
        ASSERT_GE(table, 0);
        // Awards always count from the hire date: no field to choose.
        EXPECT_TRUE(grid->isColumnHidden(field));
        form.selectFamily(2);
        EXPECT_FALSE(grid->isColumnHidden(field));
        EXPECT_FALSE(grid->isColumnHidden(table));
        // The seeded rules show their fields.
        QStringList seeded;
        for (int r = 0; r < grid->rowCount(); ++r) seeded << grid->item(r, field)->text();
        // The fields come in the order of the grid's rows, so this also fixes the order in which
        // the seeded rules are listed.
        EXPECT_EQ(seeded, (QStringList{S("ECHILD_DATE"), S("FUND_LEVY"), S("TERMINATION_DATE")}));

        form.appendRow();
        const int r = grid->rowCount() - 1;
        grid->item(r, 1)->setText(S("PASS EXPIRY"));
        // Typed in lower case on purpose: field and table are stored in capitals, and the cell
        // itself shows the stored form afterwards.
        grid->item(r, field)->setText(S("emp_pass_expiry"));
        grid->item(r, table)->setText(S("employee"));
        grid->item(r, 4)->setText(S("3"));
        grid->item(r, 0)->setText(S("05"));
        // The row keeps its index after the code is entered, although "05" is lower than the
        // seeded "15" and "17"; the checks below go on using r.
        grid->item(r, 2)->setCheckState(Qt::Checked);
        EXPECT_EQ(scalar("SELECT FIELDNAME FROM AUTOSET WHERE RPTTYPE = 'OTH' AND REPCODE = '05'").asString(), S("EMP_PASS_EXPIRY"));
        EXPECT_EQ(scalar("SELECT DATABASENAME FROM AUTOSET WHERE RPTTYPE = 'OTH' AND REPCODE = '05'").asString(), S("EMPLOYEE"));
        EXPECT_TRUE(scalar("SELECT ENABLED FROM AUTOSET WHERE RPTTYPE = 'OTH' AND REPCODE = '05'").asBool());
        EXPECT_EQ(grid->item(r, field)->text(), S("EMP_PASS_EXPIRY"));

        // A free date of the employee's misc record, under "Free Field".
        form.selectFamily(1);
        form.appendRow();
        // No rule of this family exists yet, so the new row is row 0.
        grid->item(0, field)->setText(S("DATE3"));
        grid->item(0, 0)->setText(S("01"));
        EXPECT_EQ(scalar("SELECT FIELDNAME FROM AUTOSET WHERE RPTTYPE = 'FREE' AND REPCODE = '01'").asString(), S("DATE3"));

        // Three months ahead of April: the pass expiring in June.
        std::optional<report::Document> doc;
        form.setViewer([&](const report::Document& rep) { doc = rep; });
        // The form opened for March. From April, VALUE 3 runs to the end of July and takes in the
        // pass expiring on 20 June.
        child<QComboBox>(form, "ComboBoxPeriod")->setEditText(S("202404"));
        form.Button1->click();
        ASSERT_TRUE(doc) << prompt_.texts().join(S("|")).toStdString();
        EXPECT_TRUE(doc->textsOf(S("heading")).contains(S("PASS EXPIRY"))) << doc->textsOf(S("heading")).join(S("|")).toStdString();
        // Seeded rules are previewed too, so the heading is looked for among others, while E1 must
        // appear exactly once.
        EXPECT_EQ(doc->textsOf(S("EMP_NO")).count(S("E1")), 1);
        checked = true;
        d.accept();
    });
    EXPECT_TRUE(checked);
}

TEST_P(ReminderFormTest, ACancelledPreviewPrintsNothing)
{
    rule("OTH", "30", "BIRTHDAYS", "DOB", 0);
    person("E1", "ALICE", {{S("DOB"), QDate(1990, 4, 1)}});
    // Stops the build at the first chance. The progress reaches the form through its context, so
    // this test makes its own context instead of using contextAt.
    ui::CountingProgress stop(0);
    module::ModuleRequest r;
    r.userId = S("U1");
    r.year = 2024;
    r.month = 4;
    // The period is year times 100 plus month, 2024 * 100 + 4, and has to agree with the two
    // fields above.
    r.period = 202404;
    // The progress and the context are declared before the form, so they are destroyed after it
    // and stay valid as long as the form can use them.
    module::ModuleContext ctx(db(), prompt_, stop, r);
    TFormAuto form(ctx);
    bool viewed = false;
    form.setViewer([&](const report::Document&) { viewed = true; });
    form.Button1->click();
    EXPECT_FALSE(viewed);
    // The birthday on 1 April would have been due, so the empty list comes from the cancelling and
    // not from a lack of reminders.
    EXPECT_TRUE(prompts().isEmpty());
}

// Tests written with TEST_P run only for a suite that has been given its parameters. A derived
// fixture does not take over the entry of its base, so a new fixture class needs a line of its own
// here.
VELTO_DB_TEST_SUITE(ReminderRulesTest);
VELTO_DB_TEST_SUITE(PromptBuildTest);
VELTO_DB_TEST_SUITE(ReminderReportTest);
VELTO_DB_TEST_SUITE(ReminderFormTest);

} // namespace
} // namespace velto::test
