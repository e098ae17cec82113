// The labour market survey's collection, its figures, the company and
// Annex A look-ups, and the education code mapping, on both engines.

#include "labour_survey_fixture.h"

#include "module/reminders/education_mapping.h"
#include "module/reminders/labour_survey.h"
#include "module/reminders/labour_survey_codes.h"

namespace velto::test {
namespace {

using module::LabourSurvey;
using module::SurveyDates;
using module::SurveyFigures;

// Headcounts, hours and days come back from SurveyFigures as Money, so whole expected values are
// wrapped here. Fractional ones, such as 121.25 hours, are parsed from text with
// Money::parseOrThrow instead.
Money units(qint64 n) { return Money::fromUnits(n); }

// Pure date arithmetic without a database, hence a plain TEST. The survey period begins the day
// after the as-at date, which is a quarter later in F2 than in F1: 31 March leads to April to
// June, 30 June to July to September.
TEST(LabourSurveyDates, FormatsAndQuarterFromTheAsAtDate)
{
    const SurveyDates f1 = module::SurveyDefaultDates(2024, QStringLiteral("F1"));
    EXPECT_EQ(f1.asAt, QDate(2024, 3, 31));
    EXPECT_EQ(f1.periodStart, QDate(2024, 4, 1));
    EXPECT_EQ(f1.periodEnd, QDate(2024, 6, 30));
    const SurveyDates f2 = module::SurveyDefaultDates(2024, QStringLiteral("F2"));
    EXPECT_EQ(f2.opening, QDate(2024, 3, 31));
    EXPECT_EQ(f2.asAt, QDate(2024, 6, 30));
    EXPECT_EQ(f2.periodStart, QDate(2024, 7, 1));
    EXPECT_EQ(f2.periodEnd, QDate(2024, 9, 30));

    // The period is the three calendar months after the as-at date, not a fixed quarter. The cases
    // cross a year end and end in a leap February: 30 November 2023 gives 1 December 2023 to 29
    // February 2024.
    const struct {
        QDate asAt, start, end;
    } cases[] = {{QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2025, 3, 31)},
                 {QDate(2023, 11, 30), QDate(2023, 12, 1), QDate(2024, 2, 29)},
                 {QDate(2024, 9, 30), QDate(2024, 10, 1), QDate(2024, 12, 31)}};
    for (const auto& c : cases) {
        QDate s, e;
        module::SurveyPeriodFromAsAt(c.asAt, s, e);
        EXPECT_EQ(s, c.start) << c.asAt.toString().toStdString();
        EXPECT_EQ(e, c.end) << c.asAt.toString().toStdString();
    }
    EXPECT_EQ(module::SurveyTitle(QDate(2024, 4, 1), QDate(2024, 6, 30)),
              QStringLiteral("LABOUR MARKET SURVEY, APRIL - JUNE 2024"));
}

TEST(LabourSurveyRules, LeaveBandsCloseAtTheirUpperEnd)
{
    const struct {
        double days;
        const char* category;
    } cases[] = {{0, "2"}, {6, "2"}, {6.5, "3"}, {7, "3"}, {14, "3"}, {14.5, "4"}, {15, "4"}, {21, "4"}, {21.5, "5"},
                 {30, "5"}};
    for (const auto& c : cases)
        EXPECT_EQ(module::LeaveEntitlementCategory(c.days), QLatin1String(c.category)) << c.days;
}

// The band follows completed years at the as-at date, so the birthday itself matters and not just
// the year of birth. Under 40 is band 0 and 40 to 49 is band 1. A missing birth date, or one after
// the as-at date, gives -1, which must not be used as an index into the band counts.
TEST(LabourSurveyRules, OlderWorkerBandByCompletedYears)
{
    const QDate at(2024, 3, 31);
    const struct {
        QDate dob;
        int band;
    } cases[] = {{QDate(1984, 4, 15), 0},   // 39 until his birthday in April
                 {QDate(1984, 3, 31), 1},   // 40 on the day
                 {QDate(1974, 4, 1), 1},    // 49
                 {QDate(1974, 3, 1), 2},    // 50
                 {QDate(1962, 3, 31), 4},   // 62
                 {QDate(1953, 3, 31), 7},   // 71
                 {QDate(), -1},
                 {QDate(2024, 4, 1), -1}};
    for (const auto& c : cases)
        EXPECT_EQ(module::OlderWorkerBand(c.dob, at), c.band) << c.dob.toString().toStdString();
}

// Seeds employees through the fixture, runs the collection, and then reads the results back from
// the database by user id. Since collect() leaves its figures in P_HIST3 and its messages in
// ERRORLOG, figures() and errors() make sense after a run. Rows inserted by a test must be in
// place before collect() is called.
class SurveyCollectTest : public LabourSurveyTest {
protected:
    // Format F2 gets its own default dates, while other formats use dates_. The leave year is
    // looked up from the end of the survey period, not from the as-at date. Without a progress
    // object of its own, a test uses the fixture's progress_.
    module::SurveyRun collect(const QString& format = QStringLiteral("F1"), const QString& user = QStringLiteral("U1"),
                              ui::Progress* progress = nullptr)
    {
        const SurveyDates d = format == QLatin1String("F2") ? module::SurveyDefaultDates(2024, format) : dates_;
        LabourSurvey survey(db(), user, 2024);
        return survey.collect(format, d, module::ReadSurveyLeaveYear(db(), d.periodEnd), progress ? *progress : progress_);
    }
    // Reads the stored rows afresh on each call, so a test that collects again must call this
    // again to see the new figures.
    SurveyFigures figures(const QString& user = QStringLiteral("U1")) { return SurveyFigures::read(db(), user); }
    // Fixed to user U1, the default user of collect(). The tests compare the whole list, so the
    // order of the messages and the absence of further ones are checked too.
    QStringList errors() { return module::SurveyErrorTexts(db(), QStringLiteral("U1")); }

    SurveyDates dates_ = module::SurveyDefaultDates(2024, QStringLiteral("F1"));
};

// Three stayers, one each of local, PR and foreign status, in different occupation columns. They
// show how residency() is addressed: part, then class L, P, F or T for the total, then column,
// with column 5 adding up the occupations in the PART1 rows.
TEST_P(SurveyCollectTest, WithoutLeaversOrJoinersLineDEqualsLineA)
{
    employee(staff("E1"));
    SurveyEmployee pr = staff("E2");
    pr.fundLevy = QStringLiteral("PR");
    pr.occupation = QStringLiteral("CLK");
    employee(pr);
    SurveyEmployee fr = staff("E3");
    fr.fundLevy = QStringLiteral("WP");
    fr.occupation = QStringLiteral("OPR");
    employee(fr);

    const module::SurveyRun r = collect();
    EXPECT_EQ(r.selected, 3);
    EXPECT_EQ(r.processed, 3);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.countText, QStringLiteral("TOTAL EMPLOYEE COUNT : 3 DATES 31/03/2024 DATES2 30/06/2024"));
    const SurveyFigures f = figures();
    EXPECT_EQ(f.residency("PART1_a", "L", 1), units(1));
    EXPECT_EQ(f.residency("PART1_a", "P", 3), units(1));
    EXPECT_EQ(f.residency("PART1_a", "F", 4), units(1));
    EXPECT_EQ(f.residency("PART1_a", "T", 5), units(3));
    // Line D is A plus joiners (b) minus leavers (c). Nobody joined or left here, so b and c must
    // read as zero in each of the 20 cells for D to equal A.
    for (const char* cls : {"L", "P", "F", "T"})
        for (int c = 1; c <= 5; ++c) {
            const Money a = f.residency("PART1_a", cls, c);
            const Money d = a + f.residency("PART1_b", cls, c) - f.residency("PART1_c", cls, c);
            EXPECT_EQ(d, a) << cls << c;
        }
    // A part without employees gets no rows at all, so figures that read as zero may come from
    // missing rows. A query on P_HIST3 must allow for that.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'U1' AND DEPT_CODE = 'PART1_c'"), 0);
}

// The as-at date splits the staff. Line a is E2, E3, E5 and E6, line b is E4, and line c is E2, E3
// and E6. That gives 4 + 1 - 3 = 2 people at the end of the period, the same two that Part II
// counts.
TEST_P(SurveyCollectTest, JoinersLeaversAndTheirReasons)
{
    SurveyEmployee leftOnAsAt = staff("E1");
    // Leaving on the as-at date itself means no longer employed on it, so E1 is not selected. E2
    // leaves one day later and is counted both as present and as a leaver.
    leftOnAsAt.terminated = QDate(2024, 3, 31);
    employee(leftOnAsAt);
    SurveyEmployee leftNextDay = staff("E2");
    leftNextDay.terminated = QDate(2024, 4, 1);
    leftNextDay.reason = QStringLiteral("RS");
    employee(leftNextDay);
    SurveyEmployee released = staff("E3");
    released.occupation = QStringLiteral("TEC");
    released.terminated = QDate(2024, 5, 20);
    released.reason = QStringLiteral("ER");
    employee(released);
    SurveyEmployee joiner = staff("E4");
    joiner.hired = QDate(2024, 4, 15);
    joiner.occupation = QStringLiteral("CLK");
    employee(joiner);
    SurveyEmployee lateLeaver = staff("E5");   // leaves after the period: a stayer
    lateLeaver.terminated = QDate(2024, 7, 10);
    lateLeaver.reason = QStringLiteral("RS");
    employee(lateLeaver);
    SurveyEmployee unknownReason = staff("E6");
    unknownReason.terminated = QDate(2024, 6, 1);
    // No resignation code matches ZZ. E6 still counts as a leaver in PART1_c but falls in no
    // reason row, so the reasons checked below add up to 2 while the leavers are 3. The logged
    // message accounts for the difference.
    unknownReason.reason = QStringLiteral("ZZ");
    employee(unknownReason);

    const module::SurveyRun r = collect();
    EXPECT_EQ(r.selected, 5);   // not the one who left on the as-at date
    const SurveyFigures f = figures();
    EXPECT_EQ(f.residency("PART1_a", "T", 5), units(4));
    EXPECT_EQ(f.residency("PART1_b", "L", 3), units(1));
    EXPECT_EQ(f.residency("PART1_c", "L", 1), units(2));
    EXPECT_EQ(f.residency("PART1_c", "L", 2), units(1));
    EXPECT_EQ(f.residency("PART1_c", "T", 5), units(3));
    EXPECT_EQ(f.residency("PART1_c1", "L", 1), units(1));
    EXPECT_EQ(f.residency("PART1_c5", "L", 2), units(1));
    EXPECT_EQ(f.residency("PART1_c5", "T", 2), units(1));
    EXPECT_EQ(f.residency("PART1_c5", "T", 5), units(1));
    EXPECT_EQ(f.residency("PART1_c1", "T", 5), units(1));
    // The late leaver is a stayer: Part II counts him with E4.
    EXPECT_EQ(f.section("PART2_a", 1), units(2));
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Unable to locate Resignation Code : ZZ Employee# E6")});
}

// Residency is judged at the as-at date of 31 March 2024. A PR approved on 2 April is therefore
// still a foreigner, while PR_ER with approval in 2010 counts as PR.
TEST_P(SurveyCollectTest, ResidencyOfLateApprovedPrAndQualification)
{
    SurveyEmployee latePr = staff("E1");
    latePr.fundLevy = QStringLiteral("PR");
    latePr.prApproved = QDate(2024, 4, 2);
    employee(latePr);
    SurveyEmployee pr = staff("E2");
    pr.fundLevy = QStringLiteral("PR_ER");
    pr.prApproved = QDate(2010, 1, 1);
    pr.education = QStringLiteral("SEC");
    employee(pr);
    SurveyEmployee noEdu = staff("E3");
    noEdu.education = QStringLiteral("XX");
    employee(noEdu);

    collect();
    const SurveyFigures f = figures();
    EXPECT_EQ(f.residency("PART1_a", "F", 1), units(1));
    EXPECT_EQ(f.residency("PART1_a", "P", 1), units(1));
    EXPECT_EQ(f.residency("PARTE", "F", 5), units(1));
    EXPECT_EQ(f.residency("PARTE", "P", 2), units(1));
    // The degree column of the education rows is a count.
    EXPECT_EQ(f.residency("PARTE", "P", 5), Money());
    // E3 is a local whose education code XX cannot be found, so he adds nothing to the education
    // rows. The total of 1 on the next line is E1 alone.
    EXPECT_EQ(f.residency("PARTE", "L", 5), Money());
    EXPECT_EQ(f.residency("PARTE", "T", 5), units(1));
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Unable to locate EDUCATION_CODE : XX Employee# E3")});
}

// E1, E2 and E4 are full-time and E3 is part-time, shown in columns 1 and 3 of the PART2 sections.
// In the PART4 sections the columns stand for occupations instead, so column 3 there is E2, the
// clerk.
TEST_P(SurveyCollectTest, HoursOvertimeSickLeaveAndConditions)
{
    hours("HLF", 2024, "7.5");
    employee(staff("E1"));   // no PGRP_HDR row: 8 hours a day
    SurveyEmployee half = staff("E2");
    half.payGroup = QStringLiteral("HLF");
    half.daysPerWeek = 5.5;
    half.occupation = QStringLiteral("CLK");
    half.hasEmploymt = true;
    half.tenure = QStringLiteral("CT");   // a term contract is full-time
    employee(half);
    SurveyEmployee part = staff("E3");
    part.hasEmploymt = true;
    part.tenure = QStringLiteral("PT");
    part.daysPerWeek = 3;
    employee(part);
    SurveyEmployee noOcu = staff("E4");
    noOcu.occupation = QStringLiteral("NONE");
    employee(noOcu);

    run("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, OTAMT) VALUES ('202406', 'M', 'E1', 120)");
    // Overtime is taken from the last month of the period, 202406. This May row lies inside April
    // to June and still must not add E2 to the overtime count.
    run("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, OTAMT) VALUES ('202405', 'M', 'E2', 50)");
    run("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES ('202406', 'M', 'E1', 1, 3.5)");
    run("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES ('202406', 'M', 'E1', 2, 1)");
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], [DAY]) VALUES ('SICK', 'E1', :D, 1.5)",
        {{QStringLiteral("D"), QDate(2024, 5, 2)}});
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], [DAY]) VALUES ('SICK', 'E1', :D, 1)",
        {{QStringLiteral("D"), QDate(2024, 6, 3)}});
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], [DAY]) VALUES ('SICK', 'E2', :D, 2)",
        {{QStringLiteral("D"), QDate(2024, 3, 28)}});   // before the period
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], [DAY]) VALUES ('HOSP', 'E2', :D, 4)",
        {{QStringLiteral("D"), QDate(2024, 4, 8)}});

    collect();
    const SurveyFigures f = figures();
    EXPECT_EQ(f.section("PART2_a", 1), units(3));
    EXPECT_EQ(f.section("PART2_a", 3), units(1));
    // 5 x 8 + 5.5 x 7.5 + 5 x 8 hours full-time; 3 x 8 part-time.
    EXPECT_EQ(f.section("PART2_b", 1), Money::parseOrThrow(u"121.25"));
    EXPECT_EQ(f.section("PART2_b", 3), units(24));
    // One employee, E1, although he has two overtime rows. PART2_d adds up the hours of those
    // rows, 3.5 + 1 = 4.5.
    EXPECT_EQ(f.section("PART2_c", 1), units(1));
    EXPECT_EQ(f.section("PART2_d", 1), Money::parseOrThrow(u"4.5"));
    // The a1 row counts people and the a2 row counts days: two sick leave rows of E1 give one
    // person and 1.5 + 1 = 2.5 days. Hospital leave is kept apart in b1 and b2.
    EXPECT_EQ(f.section("PART4_a1", 1), units(1));
    EXPECT_EQ(f.section("PART4_a2", 1), Money::parseOrThrow(u"2.5"));
    EXPECT_EQ(f.section("PART4_b1", 3), units(1));
    EXPECT_EQ(f.section("PART4_b2", 3), units(4));
    // E2's sick leave on 28 March precedes the period that starts on 1 April, so he is absent here
    // even though his hospital leave of 8 April counts.
    EXPECT_EQ(f.section("PART4_a1", 3), Money());
    // Work-week pattern and leave scheme: full-time staff only; the one
    // without an occupation row adds a row but no count.
    EXPECT_EQ(f.category("PART4_1", "2", 1), units(1));
    EXPECT_EQ(f.category("PART4_1", "2", 5), units(1));
    EXPECT_EQ(f.category("PART4_1", "4", 3), units(1));
    EXPECT_EQ(f.category("PART4_2", "3", 5), units(2));
    EXPECT_EQ(f.category("PART4_2", "3", 3), units(1));
    // E4's unknown occupation is reported while employees are collected and again when the PART4
    // categories are mapped, which is why one employee yields four messages. He remains in the
    // full-time headcount and hours: 121.25 includes his 40.
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("Unable to locate Occupation Code : NONE Employee# E4"),
                                     QStringLiteral("Invalid Rank/File code : NONE Employee# E4"),
                                     QStringLiteral("Undefined mapping code. Section : 2 Part PART4_1"),
                                     QStringLiteral("Undefined mapping code. Section : 3 Part PART4_2")}));
}

// Checks the scheme look-up on its own first, then the same bands through a full collection, so
// that a failure can be placed in one step or the other.
TEST_P(SurveyCollectTest, AnnualLeaveEntitlementFromTheSchemeBands)
{
    // Clears the bands already in the table, which could otherwise match the same years of service
    // and change the result.
    run("DELETE FROM ALLOCATE");
    allocate("LS1", 0, 2, 6.5);
    // An upper limit of 0 means no limit. This band alone would cover 6 years of service, but the
    // 5 to 9 band is more specific and wins.
    allocate("LS1", 3, 0, 14.5);    // open-ended: holds unless a later band names the years
    allocate("LS1", 5, 9, 21);
    allocate("LS1", 10, 0, 21.5);
    const module::SurveyLeaveYear year = module::ReadSurveyLeaveYear(db(), QDate(2024, 6, 30));
    ASSERT_TRUE(year.found);
    LabourSurvey survey(db(), QStringLiteral("U1"), 2024);
    // The hire dates fall into the four bands in turn: about 1 year gives 6.5 days, 4 years 14.5,
    // 6 years 21 and 14 years 21.5. Four years lies in the gap between the bands 0 to 2 and 5 to
    // 9, so the open-ended one applies.
    const struct {
        QDate hired;
        double days;
    } cases[] = {{QDate(2023, 1, 1), 6.5}, {QDate(2020, 1, 1), 14.5}, {QDate(2018, 1, 1), 21}, {QDate(2010, 1, 1), 21.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(survey.annualLeaveEntitlement(QStringLiteral("LS1"), c.hired, year), c.days)
            << c.hired.toString().toStdString();

    SurveyEmployee e = staff("E1");
    e.hired = QDate(2023, 1, 1);
    employee(e);
    SurveyEmployee f = staff("E2");
    f.hired = QDate(2020, 1, 1);
    employee(f);
    collect();
    const SurveyFigures figs = figures();
    EXPECT_EQ(figs.category("PART4_2", "3", 1), units(1));   // 6.5 days
    EXPECT_EQ(figs.category("PART4_2", "4", 1), units(1));   // 14.5 days
    // If the entitlement lost its half day on the way, 6.5 would become 6 and E1 would land in
    // category "2".
    EXPECT_EQ(figs.category("PART4_2", "2", 1), Money());
}

// Ages are taken at 31 March 2024: E1 is 39 and lands in band 0, E2 is 40 and lands in band 1, E3
// is 74 and lands in band 7. The occupation decides whether the senior, junior or rank-and-file
// array is used.
TEST_P(SurveyCollectTest, OlderWorkersByLevelAndCompletedAge)
{
    SurveyEmployee a = staff("E1");
    a.dob = QDate(1984, 4, 15);
    employee(a);
    SurveyEmployee b = staff("E2");
    b.dob = QDate(1984, 3, 1);
    b.occupation = QStringLiteral("TEC");
    employee(b);
    SurveyEmployee c = staff("E3");
    c.dob = QDate(1950, 1, 1);
    c.occupation = QStringLiteral("CLK");
    employee(c);
    SurveyEmployee foreigner = staff("E4");
    foreigner.fundLevy = QStringLiteral("SP");
    employee(foreigner);

    const module::SurveyRun r = collect();
    EXPECT_EQ(r.older.senior[0], 1);
    EXPECT_EQ(r.older.junior[1], 1);
    EXPECT_EQ(r.older.rankAndFile[7], 1);
    // Adding up the 8 bands of the three levels proves that nobody is counted twice and that the
    // foreigner E4 is left out, since 3 of the 4 selected employees appear.
    int total = 0;
    for (int i = 0; i < 8; ++i)
        total += r.older.senior[size_t(i)] + r.older.junior[size_t(i)] + r.older.rankAndFile[size_t(i)];
    EXPECT_EQ(total, 3);
}

// The result tables are shared between users and keyed by USERID. A run must clear its own user's
// old figures and messages, or the second collect() would double the count, and it must leave U2's
// rows alone.
TEST_P(SurveyCollectTest, EachRunReplacesOnlyTheUsersOwnRows)
{
    employee(staff("E1"));
    run("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, ID, COL_VAL1) "
        "VALUES ('U2', 'PART1_a', 'L', '', '', 0, 7)");
    run("INSERT INTO ERRORLOG (USERID, MSG) VALUES ('U2', 'his')");
    run("INSERT INTO ERRORLOG (USERID, MSG) VALUES ('U1', 'old')");
    collect();
    collect();
    EXPECT_EQ(figures().residency("PART1_a", "L", 1), units(1));
    EXPECT_EQ(figures(QStringLiteral("U2")).residency("PART1_a", "L", 1), units(7));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRORLOG WHERE USERID = 'U2'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRORLOG WHERE USERID = 'U1'"), 0);
}

// Stopping is not a failure: the employee already processed is still written to the figures. The
// result tells a partial run apart through stopped and through processed being less than selected.
TEST_P(SurveyCollectTest, StoppedRunKeepsWhatWasCollected)
{
    for (const char* e : {"E1", "E2", "E3"})
        employee(staff(e));
    ui::CountingProgress stopAfterOne(1);
    const module::SurveyRun r = collect(QStringLiteral("F1"), QStringLiteral("U1"), &stopAfterOne);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.selected, 3);
    EXPECT_EQ(r.processed, 1);
    EXPECT_EQ(figures().residency("PART1_a", "T", 5), units(1));
    // The progress display must be closed on the early way out as well.
    EXPECT_TRUE(stopAfterOne.ended());
}

// F2 compares two headcounts, PARTa for the opening month and PARTb at 30 June, and then lists
// redundancies of July to September in the A_, B_ and C_ sections according to the resignation
// reason.
TEST_P(SurveyCollectTest, FormatTwoHeadcountsAndRedundancy)
{
    SurveyEmployee leftEarly = staff("E1");   // left on the 10th of the opening month
    // The opening headcount still includes someone who left during that month. E1 counts in PARTa
    // but is gone by June, so the totals are 4 and 3.
    leftEarly.terminated = QDate(2024, 3, 10);
    employee(leftEarly);
    employee(staff("E2"));
    SurveyEmployee retrenched = staff("E3");
    retrenched.fundLevy = QStringLiteral("PR");
    retrenched.occupation = QStringLiteral("CLK");
    retrenched.terminated = QDate(2024, 8, 15);
    retrenched.reason = QStringLiteral("RT");
    employee(retrenched);
    SurveyEmployee laidOff = staff("E4");
    laidOff.occupation = QStringLiteral("OPR");   // no occupation group
    laidOff.terminated = QDate(2024, 9, 1);
    laidOff.reason = QStringLiteral("LO");
    employee(laidOff);

    const module::SurveyRun r = collect(QStringLiteral("F2"));
    EXPECT_EQ(r.selected, 4);
    const SurveyFigures f = figures();
    EXPECT_EQ(f.section("PARTa_SG", 1), units(2));
    EXPECT_EQ(f.section("PARTa_SG", 4), units(1));
    EXPECT_EQ(f.section("PARTa_PR", 3), units(1));
    EXPECT_EQ(f.section("PARTa_T", 5), units(4));
    EXPECT_EQ(f.section("PARTb_T", 5), units(3));
    EXPECT_EQ(f.section("PARTb_SG", 1), units(1));
    EXPECT_EQ(f.section("A_PR", 3), units(1));
    EXPECT_EQ(f.section("A_TOT", 5), units(1));
    EXPECT_EQ(f.section("B_TOT", 5), Money());
    EXPECT_EQ(f.section("C_SG", 4), units(1));
    EXPECT_EQ(f.section("C_TOT", 5), units(1));
    // OPR has no occupation group, which is reported but does not drop E4: he is still counted in
    // column 4 of PARTa_SG and C_SG.
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Unable to locate Occupation Group Code : OPR Employee# E4")});
}

// An ordinary resignation within the period is no redundancy, so no A_ rows are written and the
// figures read as zero.
TEST_P(SurveyCollectTest, FormatTwoWithoutRetrenchmentCountsNone)
{
    employee(staff("E1"));
    SurveyEmployee resigned = staff("E2");
    resigned.terminated = QDate(2024, 8, 1);
    resigned.reason = QStringLiteral("RS");
    employee(resigned);
    collect(QStringLiteral("F2"));
    const SurveyFigures f = figures();
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(f.section("A_TOT", c), Money()) << c;
    // In LIKE an underscore matches any single character, so it is escaped to search for the
    // literal prefix A_.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'U1' AND DEPT_CODE LIKE 'A\\_%' ESCAPE '\\'"), 0);
}

// The date check has to come before the old rows are deleted. A run refused for its dates then
// leaves the previous figures as they were.
TEST_P(SurveyCollectTest, FormatTwoDateCheckLeavesTheLastRunsRows)
{
    employee(staff("E1"));
    collect();
    const int before = count("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'U1'");
    // With no rows to begin with, the later comparison of counts would hold even if the refused
    // run had deleted everything.
    ASSERT_GT(before, 0);
    SurveyDates d = module::SurveyDefaultDates(2024, QStringLiteral("F2"));
    // Moves the opening date to 31 July, later than the as-at date of 30 June, which breaks the
    // required order of the two headcounts.
    d.opening = QDate(2024, 7, 31);
    LabourSurvey survey(db(), QStringLiteral("U1"), 2024);
    try {
        survey.collect(QStringLiteral("F2"), d, {}, progress_);
        FAIL() << "no date check";
    } catch (const module::SurveyDateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("(a) Date in Part I(a) Date must be less than (b) Date in Part I(b) Date"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'U1'"), before);

    // Nobody to count: no check, an empty return.
    run("DELETE FROM EMPSERV");
    // The same wrong dates are accepted now, because an empty selection ends the run before the
    // check. The user's earlier figures are cleared all the same.
    const module::SurveyRun r = survey.collect(QStringLiteral("F2"), d, {}, progress_);
    EXPECT_EQ(r.selected, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'U1'"), 0);
}

// E9 is assigned to U2 alone, so U1's run neither selects nor counts him.
TEST_P(SurveyCollectTest, OnlyTheUsersEmployeesAreCollected)
{
    SurveyEmployee other = staff("E9");
    other.users = {QStringLiteral("U2")};
    employee(other);
    employee(staff("E1"));
    EXPECT_EQ(collect().selected, 1);
    EXPECT_EQ(figures().residency("PART1_a", "T", 5), units(1));
}

using AnnexATest = LabourSurveyTest;

// Of six leavers two are listed. E3 is hidden by his wage flag, E4 belongs to another user, E5 is
// a foreigner and E6 resigned.
TEST_P(AnnexATest, LocalRedundanciesTheUserMaySee)
{
    SurveyEmployee a = staff("E1");
    a.name = QStringLiteral("Tan Ah Kow");
    a.terminated = QDate(2024, 8, 5);
    a.reason = QStringLiteral("RT");
    a.nric = QStringLiteral("S1234567D");
    a.tel = QStringLiteral("61234567");
    a.mobile = QStringLiteral("91234567");
    a.hasEmploymt = true;
    a.tenure = QStringLiteral("FT");
    employee(a);
    SurveyEmployee b = staff("E2");
    b.fundLevy = QStringLiteral("PR");
    b.sex = QStringLiteral("F");
    // The last day of the period, which shows that the end date is included.
    b.terminated = QDate(2024, 9, 30);
    b.reason = QStringLiteral("ER");
    b.tel = QStringLiteral("62223333");
    b.education = QStringLiteral("XX");
    b.occupation = QStringLiteral("NONE");
    employee(b);
    SurveyEmployee hidden = staff("E3");
    hidden.terminated = QDate(2024, 8, 1);
    hidden.reason = QStringLiteral("RT");
    hidden.hideWage = QStringLiteral("T");
    employee(hidden);
    SurveyEmployee notMine = staff("E4");
    notMine.users = {QStringLiteral("U2")};
    notMine.terminated = QDate(2024, 8, 1);
    notMine.reason = QStringLiteral("RT");
    employee(notMine);
    SurveyEmployee foreigner = staff("E5");
    foreigner.fundLevy = QStringLiteral("WP");
    foreigner.terminated = QDate(2024, 8, 1);
    foreigner.reason = QStringLiteral("RT");
    employee(foreigner);
    SurveyEmployee resigned = staff("E6");
    resigned.terminated = QDate(2024, 8, 1);
    resigned.reason = QStringLiteral("RS");
    employee(resigned);

    const QDate s(2024, 7, 1), e(2024, 9, 30);
    const auto hiding = module::AnnexAList(db(), QStringLiteral("U1"), QStringLiteral("T"), s, e);
    ASSERT_EQ(hiding.size(), 2);
    EXPECT_EQ(hiding[0].name, QStringLiteral("Tan Ah Kow"));
    EXPECT_EQ(hiding[0].citizenship, QStringLiteral("SG Citizen"));
    EXPECT_EQ(hiding[0].nric, QStringLiteral("S1234567D"));
    EXPECT_EQ(hiding[0].type, QStringLiteral("Permanent"));
    EXPECT_EQ(hiding[0].gender, QStringLiteral("Male"));
    EXPECT_EQ(hiding[0].occupationGroup, QStringLiteral("1"));
    EXPECT_EQ(hiding[0].education, QStringLiteral("61"));
    // The mobile number is preferred when both are present. E2 has no mobile number, so the
    // ordinary telephone is shown for him below.
    EXPECT_EQ(hiding[0].telephone, QStringLiteral("91234567"));
    EXPECT_EQ(hiding[1].citizenship, QStringLiteral("PR"));
    EXPECT_EQ(hiding[1].gender, QStringLiteral("Female"));
    EXPECT_EQ(hiding[1].type, QString());   // no employment record
    // Codes that cannot be found leave the field empty, and the employee stays in the list.
    EXPECT_EQ(hiding[1].occupationGroup, QString());
    EXPECT_EQ(hiding[1].education, QString());
    EXPECT_EQ(hiding[1].telephone, QStringLiteral("62223333"));

    // An empty flag hides nobody, so E3 joins E1 and E2.
    EXPECT_EQ(module::AnnexAList(db(), QStringLiteral("U1"), QString(), s, e).size(), 3);
    // The host's hide-wage condition of flag "Q" is text, not pasted.
    EXPECT_EQ(module::AnnexAList(db(), QStringLiteral("U1"), QStringLiteral("Q"), s, e).size(), 3);

    run("UPDATE EMPLOYMT SET TENURE_SERV = 'CT' WHERE EMP_NO = 'E1'");
    EXPECT_EQ(module::AnnexAList(db(), QStringLiteral("U1"), QStringLiteral("T"), s, e)[0].type,
              QStringLiteral("Term Contract"));
}

using SurveyCompanyTest = LabourSurveyTest;

// Without a company id in the request the company comes from PAYPARA1 for the year, and with one
// from PAYPARA2. A failed look-up returns empty fields and tells the user through the prompt
// instead of throwing.
TEST_P(SurveyCompanyTest, CompanyOfTheBlockOrOfTheYear)
{
    run("INSERT INTO PAYPARA1 ([YEAR], COMPANY, CO_REG) VALUES ('2024', 'Main Pte Ltd', '200012345K')");
    run("INSERT INTO PAYPARA2 (CODE, COMPANY, CO_REG) VALUES ('SUB', 'Sub Pte Ltd', '201099999Z')");

    module::SurveyCompany c = module::ReadSurveyCompany(db(), context().request, prompt_);
    EXPECT_EQ(c.name, QStringLiteral("Main Pte Ltd"));
    EXPECT_EQ(c.registrationNo, QStringLiteral("200012345K"));
    // The id arrives with blanks around it and must still match the code SUB.
    c = module::ReadSurveyCompany(db(), context(QStringLiteral("U1"), QStringLiteral("COID"), QStringLiteral(" SUB ")).request,
                                  prompt_);
    EXPECT_EQ(c.name, QStringLiteral("Sub Pte Ltd"));
    EXPECT_EQ(c.registrationNo, QStringLiteral("201099999Z"));
    // Checked before the failing look-ups, since those add messages: both successful ones must
    // have been silent.
    EXPECT_TRUE(prompt_.shown().isEmpty());

    c = module::ReadSurveyCompany(db(), context(QStringLiteral("U1"), QStringLiteral("COID"), QStringLiteral("NOPE")).request,
                                  prompt_);
    EXPECT_TRUE(c.name.isEmpty());
    EXPECT_TRUE(c.registrationNo.isEmpty());
    EXPECT_EQ(prompt_.last(), QStringLiteral("Undefined Company Code at Company Code Setup [MCO version] :NOPE"));

    run("DELETE FROM PAYPARA1");
    c = module::ReadSurveyCompany(db(), context().request, prompt_);
    EXPECT_TRUE(c.name.isEmpty());
    EXPECT_EQ(prompt_.last(), QStringLiteral("DATABASE YEAR NOT DEFINED !"));
}

using SurveyCodesTest = LabourSurveyTest;

// Adds GR# codes for pay groups that have hours in the given year and no code yet. NEW is the one
// added: MTH needs no new row and OLD has hours for 2023 alone. The second call returns 0, so
// repeating it is harmless to existing rows.
TEST_P(SurveyCodesTest, PayGroupsOfTheYearGetAPatternRow)
{
    hours("MTH", 2024, "8");
    hours("NEW", 2024, "8");
    hours("OLD", 2023, "8");
    EXPECT_EQ(module::AddMissingPayGroupCodes(db(), 2024), 1);
    EXPECT_EQ(module::AddMissingPayGroupCodes(db(), 2024), 0);
    // The new row uses the pay group code as its description too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'GR#' AND CODE = 'NEW' AND [DESC] = 'NEW'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'GR#' AND CODE = 'OLD'"), 0);

    module::SetSurveyCodeField(db(), QStringLiteral("GR#"), QStringLiteral("NEW"), QStringLiteral("APY_MSG"),
                               QStringLiteral("6"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'GR#' AND CODE = 'NEW' AND APY_MSG = '6'"), 1);
    // The field name is checked against what may be edited: APY_MSG is accepted, DESC is refused
    // with an InputError.
    EXPECT_THROW(module::SetSurveyCodeField(db(), QStringLiteral("GR#"), QStringLiteral("NEW"), QStringLiteral("DESC"),
                                            QStringLiteral("x")),
                 InputError);
}

using EducationMappingTest = LabourSurveyTest;

// The accepted codes are not one continuous range. Values such as 5, 14 and 50 lie between 1 and
// 92 and are still refused, so a simple range check would not do.
TEST(EducationMapCodes, OnlyAnnexCCodes)
{
    for (int ok : {1, 4, 11, 39, 70, 92})
        EXPECT_TRUE(module::IsEducationMapCode(ok)) << ok;
    for (int bad : {0, 5, 10, 14, 50, 93, -1})
        EXPECT_FALSE(module::IsEducationMapCode(bad)) << bad;
}

// Rows are listed by their survey status: E4 with status 0 is left out. E3 has a status but no
// employee record, and is listed with an empty name and education code instead of being dropped.
TEST_P(EducationMappingTest, RowsAndRefusedCodes)
{
    SurveyEmployee a = staff("E1");
    a.name = QStringLiteral("Lim");
    a.terminated = QDate(2024, 5, 1);
    employee(a);
    SurveyEmployee b = staff("E2");
    b.education = QStringLiteral("XX");
    employee(b);
    run("INSERT INTO EMPMISC2 (EMP_NO, SURVEY_FORM_STATUS, EDU_MAP_CODE) VALUES ('E1', 1, 61)");
    run("INSERT INTO EMPMISC2 (EMP_NO, SURVEY_FORM_STATUS, EDU_MAP_CODE) VALUES ('E2', 2, 0)");
    run("INSERT INTO EMPMISC2 (EMP_NO, SURVEY_FORM_STATUS, EDU_MAP_CODE) VALUES ('E3', 1, 0)");
    run("INSERT INTO EMPMISC2 (EMP_NO, SURVEY_FORM_STATUS, EDU_MAP_CODE) VALUES ('E4', 0, 0)");

    module::EducationMapping m(db());
    const auto rows = m.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].empName, QStringLiteral("Lim"));
    EXPECT_EQ(rows[0].terminated, QDate(2024, 5, 1));
    EXPECT_EQ(rows[0].educationCode, QStringLiteral("DEG"));
    EXPECT_EQ(rows[0].description, QStringLiteral("DEG desc"));
    EXPECT_EQ(rows[0].mapCode, 61);
    EXPECT_EQ(module::SurveyStatusText(rows[0].status), QStringLiteral("RETRENCHED"));
    EXPECT_EQ(module::SurveyStatusText(rows[1].status), QStringLiteral("RELEASED EARLY DUE TO REDUNDANCY"));
    EXPECT_EQ(rows[1].educationCode, QStringLiteral("XX"));
    EXPECT_EQ(rows[1].description, QString());
    EXPECT_EQ(rows[2].empName, QString());
    EXPECT_EQ(rows[2].educationCode, QString());

    m.setMapCode(QStringLiteral("E2"), 92);
    EXPECT_EQ(count("SELECT EDU_MAP_CODE FROM EMPMISC2 WHERE EMP_NO = 'E2'"), 92);
    // A refused code must throw before anything is stored, so the 92 set above is still there
    // afterwards.
    try {
        m.setMapCode(QStringLiteral("E2"), 93);
        FAIL() << "93 accepted";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid Education code !\nPlease refer to the Annex C (Education "
                                              "Classification) in the Labour Market Survey Form."));
    }
    EXPECT_EQ(count("SELECT EDU_MAP_CODE FROM EMPMISC2 WHERE EMP_NO = 'E2'"), 92);
}

// A TEST_P body runs only once its suite is instantiated, so a new parameterised suite needs a
// line here. The names that are mere aliases of LabourSurveyTest count as separate suites and need
// their own lines as well, while the plain TEST cases need none.
VELTO_DB_TEST_SUITE(SurveyCollectTest);
VELTO_DB_TEST_SUITE(AnnexATest);
VELTO_DB_TEST_SUITE(SurveyCompanyTest);
VELTO_DB_TEST_SUITE(SurveyCodesTest);
VELTO_DB_TEST_SUITE(EducationMappingTest);

} // namespace
} // namespace velto::test
