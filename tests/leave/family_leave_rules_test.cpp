#include "support/qt_print.h"
#include "employee/tables.h"
#include "leave/family_leave_rules.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

using namespace velto::leave;
using velto::Money;
using velto::db::Query;
using velto::db::Value;

namespace {

Money ruleDays(double d) { return Money::fromDouble(d); }

class FamilyLeaveRules : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        velto::leave::registerTables();
        velto::setup::registerTables();
        velto::employee::registerTables();
        createTables({"FAMILY", "EMPLEAVE", "LEAV_TRX", "EMP_LVTX", "EMPENT", "CODE"});
        ctx.db = &db();
        in.ctx = &ctx;
        in.app.empCode = "E1";
        in.app.id = 500;
        in.app.approved = "Y";
        in.serviceStart = QDate(2020, 1, 1);
        in.hiredDate = QDate(2020, 1, 1);
        in.year = LeaveYearPlace{"2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "2024", "06", "I"};
    }
    void child(const char* ic, QDate birth, const char* citizenship = "SG", bool twelveMonths = false)
    {
        Query::run(db(), "INSERT INTO FAMILY (EMP_CODE, IC_PASSPORT_NUM, NAME, RELATIONSHIP, BIRTH_DATE, CITIZENSHIP, "
                         "PATERNITY_EXPIRY_DATE) VALUES ('E1', :I, :I, 'SON', :B, :C, :P)",
                   {{"I", QString::fromLatin1(ic)}, {"B", birth}, {"C", QString::fromLatin1(citizenship)}, {"P", twelveMonths}});
    }
    void dayRow(const char* code, QDate d, double day, qint64 id, const char* approved = "Y", const char* mate = "")
    {
        Query::run(db(), "INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED) VALUES (:C, 'E1', :D, :I, :Y, :A)",
                   {{"C", QString::fromLatin1(code)}, {"D", d}, {"I", id}, {"Y", day}, {"A", QString::fromLatin1(approved)}});
        if (Query::scalar(db(), "SELECT COUNT(*) FROM EMPLEAVE WHERE ID = :I", {{"I", id}}).asInt() == 0)
            Query::run(db(), "INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, END_DATE, MATE, APRROVED) "
                             "VALUES (:I, 'E1', :C, :D, :D, :M, :A)",
                       {{"I", id}, {"C", QString::fromLatin1(code)}, {"D", d}, {"M", QString::fromLatin1(mate)},
                        {"A", QString::fromLatin1(approved)}});
    }
    void ledger(const char* code, const char* month, double entitle, double balance)
    {
        Query::run(db(), "INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXENTITLE, TXBALANCE) "
                         "VALUES ('2024', 'E1', :C, '2024', :M, :T, :B)",
                   {{"C", QString::fromLatin1(code)}, {"M", QString::fromLatin1(month)}, {"T", ruleDays(entitle)}, {"B", ruleDays(balance)}});
    }
    void apply(const char* code, QDate start, QDate end, double day)
    {
        in.app.leaveCode = code;
        in.app.startDate = start;
        in.app.endDate = end;
        in.app.day = ruleDays(day);
        in.code = ReadLeaveCodeRow(db(), in.app.leaveCode);
    }
    // The message of the refusal, or empty when the rule passes.
    template <typename F>
    QString refusal(F&& rule)
    {
        try {
            rule();
        } catch (const velto::Error& e) {
            return e.message();
        }
        return QString();
    }

    LeaveContext ctx;
    LeaveRuleInputs in;
    velto::ui::ScriptedPrompt sp;
};

} // namespace

TEST_P(FamilyLeaveRules, PaternitySixteenWeeksFromTheBirth)
{
    child("T1", QDate(2024, 3, 1));
    ledger("PATE", "06", 14, 14);
    apply("PATE", QDate(2024, 6, 21), QDate(2024, 6, 21), 1);
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "");
    apply("PATE", QDate(2024, 6, 22), QDate(2024, 6, 22), 1);
    const QString m = refusal([&] { CheckStatutoryRule(in, sp); });
    EXPECT_TRUE(m.startsWith("[START_DATE] The expiry Date of the entitlement is 16 weeks")) << m.toStdString();
    EXPECT_TRUE(m.endsWith("[Expired Date] : 21/06/2024")) << m.toStdString();
    // A leave ending past the limit is refused on its end date.
    apply("PATE", QDate(2024, 6, 20), QDate(2024, 6, 24), 3);
    EXPECT_TRUE(refusal([&] { CheckPaternity(in); }).startsWith("[END_DATE] The expiry"));

    // The child's flag gives 12 months under "I"; "G" always does.
    Query::run(db(), "UPDATE FAMILY SET PATERNITY_EXPIRY_DATE = :T", {{"T", true}});
    apply("PATE", QDate(2024, 6, 22), QDate(2024, 6, 22), 1);
    EXPECT_EQ(refusal([&] { CheckPaternity(in); }), "");
    apply("PATE", QDate(2025, 3, 1), QDate(2025, 3, 1), 1);
    EXPECT_EQ(refusal([&] { CheckPaternity(in); }),
              "[START_DATE] The expiry Date of the entitlement is one year from the birth Date of the child.!");
    in.year.paternityExpiry = "X";   // no expiry test
    EXPECT_EQ(refusal([&] { CheckPaternity(in); }), "");
}

TEST_P(FamilyLeaveRules, PaternityNeedsAChildServiceAndEntitlement)
{
    apply("PATE", QDate(2024, 6, 3), QDate(2024, 6, 3), 1);
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "The leave taken has exceeded the maximum   0.00 days entitlement ");
    ledger("PATE", "06", 7, 7);
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "No depandant record found!");
    child("T1", QDate(2024, 5, 1));
    in.serviceStart = QDate(2024, 4, 1);
    EXPECT_EQ(refusal([&] { CheckPaternity(in); }), "Paternity leave is applicable upon 3 service months!");
    in.serviceStart = QDate(2020, 1, 1);
    // Entitlement 7: 4 earlier approved days and 3 applied fit, 3.5 do not;
    // pending rows and this application's own rows do not count.
    dayRow("PATE", QDate(2024, 5, 6), 4, 1);
    dayRow("PATE", QDate(2024, 5, 20), 1, 2, "c");
    dayRow("PATE", QDate(2024, 6, 3), 1, 500);
    apply("PATE", QDate(2024, 6, 3), QDate(2024, 6, 5), 3);
    EXPECT_EQ(refusal([&] { CheckBalance(in, "PATE"); }), "");
    in.app.day = ruleDays(3.5);
    EXPECT_EQ(refusal([&] { CheckBalance(in, "PATE"); }), "The leave taken has exceeded the maximum   7.00 days entitlement ");
}

TEST_P(FamilyLeaveRules, EnhancedMaternityBalance)
{
    Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, [DAY], METHOD) VALUES ('LEA', 'EMATE_2', 16, 'W')");
    child("T1", QDate(2024, 1, 10));
    for (int i = 0; i < 10; ++i)   // any approval state counts here
        dayRow("EMATE_2", QDate(2024, 3, 4).addDays(i), 1, 10 + (i < 5 ? 0 : 1), i < 5 ? "Y" : "c");
    apply("EMATE_2", QDate(2024, 6, 3), QDate(2024, 6, 11), 7);
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "The Extended Maternity leave balance is  6.00");
    in.app.day = ruleDays(6);
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "");
    dayRow("EMATE_2", QDate(2024, 4, 1), 6, 12);
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "The leave taken has exceeded the Maximum days entitled!!");

    struct Case { QDate birth; QDate start; const char* citizenship; const char* message; };
    const Case cases[] = {
        {QDate(2008, 8, 16), QDate(2009, 1, 5), "SG", "DOB of The children must be after 16/08/2008 to entitle for Extended maternity!"},
        {QDate(2023, 6, 3), QDate(2024, 6, 3), "SG", "Extended Maternity has reached 12 months expiry periods!"},
        {QDate(2024, 6, 10), QDate(2024, 6, 3), "SG", "Leave applied before the child's date of birth is not allowed!"},
        {QDate(2024, 1, 10), QDate(2024, 6, 3), "MY", "Enchanced Extend Maternity leave is applicable to Singaporean only!"},
    };
    for (const Case& c : cases) {
        Query::run(db(), "UPDATE FAMILY SET BIRTH_DATE = :B, CITIZENSHIP = :C",
                   {{"B", c.birth}, {"C", QString::fromLatin1(c.citizenship)}});
        apply("EMATE_2", c.start, c.start, 1);
        EXPECT_EQ(refusal([&] { CheckEnhancedMaternity(in); }), c.message) << c.message;
    }
}

TEST_P(FamilyLeaveRules, YoungestChildDecidesTheDatedRules)
{
    child("OLD", QDate(2015, 1, 1));
    child("NEW", QDate(2024, 2, 1), "SG-PR");
    struct Case { const char* code; QDate start; QDate end; const char* message; };
    const Case cases[] = {
        {"EMATE", QDate(2025, 2, 1), QDate(2025, 2, 1), "Extended Maternity has reached 12 months expiry periods!"},   // >=
        {"EMATE", QDate(2025, 1, 31), QDate(2025, 1, 31), ""},
        {"INFANT", QDate(2026, 2, 1), QDate(2026, 2, 1), "Infant leave has reached 24 months expiry periods!"},
        {"INFANT", QDate(2026, 1, 30), QDate(2026, 1, 30), ""},
        {"SPL", QDate(2025, 2, 1), QDate(2025, 2, 1), "SPL leave has reached 12 months expiry periods!"},
    };
    for (const Case& c : cases) {
        apply(c.code, c.start, c.end, 1);
        EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), c.message) << c.code << " " << c.start.toString().toStdString();
    }
    Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, CONFIRM_APPLY) VALUES ('LEA', 'SPL', 3)");
    in.serviceStart = QDate(2024, 5, 1);
    apply("SPL", QDate(2024, 6, 3), QDate(2024, 6, 3), 1);
    EXPECT_EQ(refusal([&] { CheckSPL(in); }), "SPL leave is applicable upon     3.00 service months!");
    Query::run(db(), "UPDATE FAMILY SET CITIZENSHIP = 'MY' WHERE IC_PASSPORT_NUM = 'NEW'");
    EXPECT_EQ(refusal([&] { CheckInfantCare(in); }), "Infant Care leave is applicable to Singaporean only!");
}

TEST_P(FamilyLeaveRules, AdoptionAndSharedParental)
{
    child("T1", QDate(2024, 1, 15));
    ledger("ACHILD", "06", 12, 12);
    ledger("SPATE", "06", 12, 12);
    apply("ACHILD", QDate(2024, 6, 3), QDate(2024, 6, 3), 1);
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "Adoption leave Date is blank is not allowed!");
    Query::run(db(), "UPDATE FAMILY SET ADOPTION_DATE = :D, ADOPTED = :T, SHARED_PL = :F",
               {{"D", QDate(2024, 3, 1)}, {"T", true}, {"F", false}});
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "");
    // Adoption: exactly 12 months after the birth is still allowed (>).
    apply("ACHILD", QDate(2025, 1, 15), QDate(2025, 1, 15), 1);
    in.year = LeaveYearPlace{"2025", QDate(2025, 1, 1), QDate(2025, 12, 31), "2025", "01", "I"};
    EXPECT_EQ(refusal([&] { CheckAdoption(in); }), "");
    apply("ACHILD", QDate(2025, 1, 16), QDate(2025, 1, 16), 1);
    EXPECT_EQ(refusal([&] { CheckAdoption(in); }),
              "[START_DATE] The expiry Date of the entitlement is one year from the birth Date of the child.!");

    apply("SPATE", QDate(2024, 6, 3), QDate(2024, 6, 3), 1);
    EXPECT_EQ(refusal([&] { CheckSharedParental(in, sp); }), "Shared Parental leave indicator is not Checked!");
    Query::run(db(), "UPDATE FAMILY SET SHARED_PL = :T", {{"T", true}});
    in.serviceStart = QDate(2024, 5, 1);
    sp.answerNo("Shared Parental leave is applicable upon 3 service months!");
    EXPECT_EQ(refusal([&] { CheckSharedParental(in, sp); }), "You have selected the option to Abort the leave application!");
    sp.answerYes();
    EXPECT_EQ(refusal([&] { CheckSharedParental(in, sp); }), "");
    EXPECT_EQ(sp.pendingAnswers(), 0);
}

// The separate shared leave of a child from 1 April 2025 is each parent's
// without the parents' choice recorded; a child born before that day but
// expected on or after it is under it as well.
TEST_P(FamilyLeaveRules, SharedParentalOfTheSeparateSchemeNeedsNoIndicator)
{
    child("S1", QDate(2026, 5, 4));
    in.year = LeaveYearPlace{"2026", QDate(2026, 1, 1), QDate(2026, 12, 31), "2026", "06", "I"};
    apply("SPATE", QDate(2026, 6, 1), QDate(2026, 6, 5), 5);
    EXPECT_EQ(refusal([&] { CheckSharedParental(in, sp); }), "");

    Query::run(db(), "UPDATE FAMILY SET BIRTH_DATE = :B", {{"B", QDate(2025, 3, 28)}});
    apply("SPATE", QDate(2025, 6, 2), QDate(2025, 6, 6), 5);
    EXPECT_EQ(refusal([&] { CheckSharedParental(in, sp); }), "Shared Parental leave indicator is not Checked!");
    Query::run(db(), "UPDATE FAMILY SET ESTIMATED_DELIVERY_DATE = :D", {{"D", QDate(2025, 4, 3)}});
    EXPECT_EQ(refusal([&] { CheckSharedParental(in, sp); }), "");
    EXPECT_EQ(sp.pendingAnswers(), 0);
}

TEST_P(FamilyLeaveRules, ChildCareAgeByCalendarYear)
{
    child("C1", QDate(2017, 12, 31));
    Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, [DAY], METHOD) VALUES ('LEA', 'CHILDLVE', 6, 'W')");
    ChildCareSettings s = ChildCareSettings::read(db(), ctx.settings);
    EXPECT_EQ(s.method, "CALENDAR_YEAR");
    EXPECT_EQ(s.childDays, 6);
    in.app.mate = "C1";
    in.year = LeaveYearPlace{"2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "2024", "12", "I"};
    apply("CHILDLVE", QDate(2024, 12, 30), QDate(2025, 1, 2), 2);
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }),
              "LEAVE METHOD CALENDAR_YEAR Only Child under age of 7.00 is applicable to apply Child care leave!\r\n DOB : 31/12/2017");
    apply("CHILDLVE", QDate(2024, 12, 30), QDate(2024, 12, 31), 2);
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }), "");

    in.app.mate.clear();
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }), "Blank dependant NRIC is not accepted!");
    in.app.mate = "ZZ";
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }), "Invalid dependant NRIC!");

    struct AgeCase { const char* method; QDate birth; QDate d; int n; bool under; };
    const AgeCase ages[] = {
        {"CALENDAR_MONTH", QDate(2018, 3, 15), QDate(2025, 3, 31), 7, true},
        {"CALENDAR_MONTH", QDate(2018, 3, 15), QDate(2025, 4, 1), 7, false},
        {"CALENDAR_DAY", QDate(2018, 3, 15), QDate(2025, 3, 14), 7, true},
        {"CALENDAR_DAY", QDate(2018, 3, 15), QDate(2025, 3, 15), 7, false},
        {"OTHER", QDate(2018, 3, 15), QDate(2018, 3, 16), 7, false},
    };
    for (const AgeCase& a : ages)
        EXPECT_EQ(ChildUnderAge(a.method, a.birth, a.d, a.n), a.under) << a.method << " " << a.d.toString().toStdString();
}

TEST_P(FamilyLeaveRules, ChildCarePeriodsAndYearlyDays)
{
    child("C1", QDate(2010, 5, 5));
    ChildCareSettings s;   // 2 days a year, limit 13, calendar year
    in.app.mate = "C1";
    // Six earlier calendar years for this child: no period refusal yet.
    for (int y = 2016; y < 2022; ++y)
        dayRow("CHILDLVE", QDate(y, 3, 1), 1, y, "Y", "C1");
    dayRow("CHILDLVE", QDate(2024, 2, 1), 1, 90, "Y", "OTHER");   // this year, another child
    apply("CHILDLVE", QDate(2024, 6, 3), QDate(2024, 6, 3), 1);
    s.ageLimit = 5;   // the child is past the limit
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }).left(11), "LEAVE METHO");   // only the under-7 test fails
    // A second row in 2021 is no new period; a seventh year is.
    dayRow("CHILDLVE", QDate(2021, 9, 1), 1, 2100, "Y", "C1");
    EXPECT_NE(refusal([&] { CheckChildCare(in, s, sp); }).left(20), "The leave applied ha");
    dayRow("CHILDLVE", QDate(2022, 3, 1), 1, 2200, "Y", "C1");
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }),
              "The leave applied has exceeded the Maximum 7 relevent periods (14 days) for the child.!");
    // An eighth year does not open the allowance again.
    dayRow("CHILDLVE", QDate(2023, 3, 1), 1, 2300, "Y", "C1");
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }),
              "The leave applied has exceeded the Maximum 7 relevent periods (14 days) for the child.!");

    // Yearly days: 1 taken this year + 1.5 applied shows the warning only.
    s.ageLimit = 20;
    Query::run(db(), "DELETE FROM LEAV_TRX WHERE [DATE] < :D", {{"D", QDate(2024, 1, 1)}});
    child("C2", QDate(2020, 1, 1));
    in.app.mate = "C2";
    apply("CHILDLVE", QDate(2024, 6, 3), QDate(2024, 6, 3), 1);
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }), "");
    EXPECT_TRUE(sp.texts().isEmpty());
    in.app.day = ruleDays(1.5);
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }), "");
    EXPECT_EQ(sp.texts(), QStringList{"The Child Care leave taken has exceeded the maximum 2 days entitlement "});
}

TEST_P(FamilyLeaveRules, ExtendedChildCareStopsOnTheLedgerBalance)
{
    child("C1", QDate(2016, 5, 5));
    Query::run(db(), "INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL]) VALUES ('E1', '2024', 'ECHILD', 2)");
    ledger("ECHILD", "06", 2, 1);
    ChildCareSettings s;
    in.app.mate = "C1";
    in.hiredDate = QDate(2020, 1, 10);
    apply("ECHILD", QDate(2024, 6, 17), QDate(2024, 6, 18), 2);
    EXPECT_FALSE(CheckExtendedChildCare(in, s, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Child Care leave taken exceeds the balance!   Effective date : 202406"});
    sp.clear();
    // Before the monthly anniversary the month before is the effective one.
    apply("ECHILD", QDate(2024, 6, 3), QDate(2024, 6, 4), 2);
    ledger("ECHILD", "05", 2, 0.5);
    EXPECT_FALSE(CheckExtendedChildCare(in, s, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Child Care leave taken exceeds the balance!   Effective date : 202405"});
    sp.clear();
    apply("ECHILD", QDate(2024, 6, 17), QDate(2024, 6, 17), 1);
    EXPECT_TRUE(CheckExtendedChildCare(in, s, sp));
}

TEST_P(FamilyLeaveRules, YearToDateMaxAndDetailTally)
{
    dayRow("MARRY", QDate(2023, 12, 30), 0, 1);   // an application from before the year, ending inside
    Query::run(db(), "UPDATE EMPLEAVE SET END_DATE = :E, [DAY] = 3 WHERE ID = 1", {{"E", QDate(2024, 1, 2)}});
    dayRow("MARRY", QDate(2023, 11, 1), 0, 2);    // before and after: not counted
    Query::run(db(), "UPDATE EMPLEAVE SET END_DATE = :E, [DAY] = 9 WHERE ID = 2", {{"E", QDate(2025, 1, 2)}});
    apply("MARRY", QDate(2024, 6, 3), QDate(2024, 6, 4), 2);
    EXPECT_EQ(refusal([&] { CheckYearToDateMax(in, ruleDays(5), false); }), "");
    in.app.day = ruleDays(2.5);
    EXPECT_EQ(refusal([&] { CheckYearToDateMax(in, ruleDays(5), false); }),
              "The YTD leave taken : 5.50 exceeded the Maximum allocated : 5.00");
    EXPECT_EQ(refusal([&] { CheckYearToDateMax(in, ruleDays(5), true); }), "");

    apply("ANNU", QDate(2024, 7, 1), QDate(2024, 7, 2), 2);
    dayRow("ANNU", QDate(2024, 7, 1), 1, 500);
    dayRow("ANNU", QDate(2024, 7, 2), 0.5, 500);
    CheckDetailTally(in, sp);
    ASSERT_EQ(sp.texts().size(), 1);
    EXPECT_EQ(sp.texts().first(), "Employee # E1 Leave code : ANNU\r Start Date : 01/07/2024 to End Date 02/07/2024\r "
                                  "detailed leave not tally, please save again !");
    sp.clear();
    in.app.day = ruleDays(1.5);
    CheckDetailTally(in, sp);
    EXPECT_TRUE(sp.texts().isEmpty());
}

TEST_P(FamilyLeaveRules, CalendarYearChildCareCountsTheApplicationsYear)
{
    child("C2", QDate(2020, 1, 1));
    ChildCareSettings s;   // 2 days a year
    in.app.mate = "C2";
    // A leave year from April; a day of another child in February lies before it.
    in.year = LeaveYearPlace{"2024", QDate(2024, 4, 1), QDate(2025, 3, 31), "2024", "03", "I"};
    dayRow("CHILDLVE", QDate(2024, 2, 5), 1, 90, "Y", "OTHER");
    apply("CHILDLVE", QDate(2024, 6, 3), QDate(2024, 6, 3), 1.5);
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }), "");
    EXPECT_TRUE(sp.texts().isEmpty());
    // A calendar-year code counts January to December of the application.
    in.code.varBudget = "C";
    EXPECT_EQ(refusal([&] { CheckChildCare(in, s, sp); }), "");
    EXPECT_EQ(sp.texts(), QStringList{"The Child Care leave taken has exceeded the maximum 2 days entitlement "});
}

TEST_P(FamilyLeaveRules, OverallChildCareCapOfSixAndTwoDays)
{
    child("B-SG", QDate(2020, 1, 1));
    dayRow("CHILDLVE", QDate(2024, 2, 5), 3, 1);
    dayRow("ECHILD", QDate(2024, 3, 4), 2, 2);
    dayRow("CHILDLVE", QDate(2023, 12, 4), 4, 3);        // the leave year before
    dayRow("CHILDLVE", QDate(2024, 4, 1), 1, 4, "c");    // pending
    dayRow("CHILDLVE", QDate(2024, 6, 3), 1, 500);       // this application's own row
    ChildCareSettings s;
    apply("CHILDLVE", QDate(2024, 6, 3), QDate(2024, 6, 4), 2);
    EXPECT_EQ(refusal([&] { CheckOverallChildCareCap(in, s); }), "Total leave taken exceeds the 6 days entitlement!");
    in.app.day = ruleDays(1);
    EXPECT_EQ(refusal([&] { CheckOverallChildCareCap(in, s); }), "");

    // The statutory rules run the cap only when it is switched on; "WOW" leave counts too.
    apply("WOW", QDate(2024, 6, 10), QDate(2024, 6, 11), 2);
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "");
    ctx.settings.wow = "WOW";
    EXPECT_EQ(refusal([&] { CheckStatutoryRule(in, sp); }), "Total leave taken exceeds the 6 days entitlement!");

    // The first child under the age limit in NRIC order decides: here one
    // who is not a citizen, with 2 days.
    child("A-OLD", QDate(2005, 1, 1));
    Query::run(db(), "UPDATE FAMILY SET CITIZENSHIP = 'MY' WHERE IC_PASSPORT_NUM = 'B-SG'");
    Query::run(db(), "DELETE FROM LEAV_TRX WHERE ID IN (1, 2)");
    dayRow("CHILDLVE", QDate(2024, 2, 12), 1, 5);
    apply("CHILDLVE", QDate(2024, 6, 3), QDate(2024, 6, 3), 1);
    EXPECT_EQ(refusal([&] { CheckOverallChildCareCap(in, s); }), "");
    in.app.day = ruleDays(1.5);
    EXPECT_EQ(refusal([&] { CheckOverallChildCareCap(in, s); }), "Total leave taken exceeds the 2 days entitlement!");
    // No child under the limit: no cap.
    Query::run(db(), "UPDATE FAMILY SET BIRTH_DATE = :B", {{"B", QDate(2005, 1, 1)}});
    EXPECT_EQ(refusal([&] { CheckOverallChildCareCap(in, s); }), "");
}

TEST_P(FamilyLeaveRules, SickBeyondTheHospitalisationBalanceWarns)
{
    Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, METHOD, N1CLAIM) VALUES ('LEA', 'SICK', 'W', 'HOSP')");
    ledger("HOSP", "12", 60, 1.5);
    // An existing day of sick leave edited to three: two more than before.
    apply("SICK", QDate(2024, 6, 3), QDate(2024, 6, 5), 3);
    in.editStartDays = ruleDays(1);
    CheckSickAgainstHospital(in, sp);
    EXPECT_EQ(sp.texts(), QStringList{"No of day sick leave applied has exceeded the Hospitalisation leave balance : 1.50"});
    sp.clear();
    in.app.day = ruleDays(2);
    CheckSickAgainstHospital(in, sp);
    EXPECT_TRUE(sp.texts().isEmpty());
    // Sick leave outside hospitalisation leave: no warning.
    Query::run(db(), "UPDATE CODE SET N1CLAIM = '' WHERE CODE = 'SICK'");
    in.app.day = ruleDays(3);
    CheckSickAgainstHospital(in, sp);
    EXPECT_TRUE(sp.texts().isEmpty());
}

VELTO_DB_TEST_SUITE(FamilyLeaveRules);
