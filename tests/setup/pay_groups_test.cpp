/*
 * Runs pay group setup against a test database: a header row is saved, periods and a day-by-day
 * calendar are generated from it, and the results are read back by SQL. Data runs from PGRP_HDR to
 * PGRP_TRX, with a row per period, and to GRPDAY, with a row per day; rows in TEMPPAYGROUP, a
 * month grid, take over the counting of work days. The calendar tests call addGroup before
 * BuildPeriodsAndWorkDays, because generation starts from the saved header. The second part copies
 * one year's parameters, codes, periods and calendars into the next, and repeats the larger copies
 * to prove that a second run adds nothing.
 */
#include "setup_fixture.h"

#include "platform/db/table.h"
#include "platform/error.h"
#include "setup/company_parameters.h"
#include "setup/new_year_copy.h"
#include "setup/pay_groups.h"

using namespace velto;
using namespace velto::setup;

namespace {

// Shared fixture: it creates the tables, writes headers the way the form would, and reads
// calendars and counts back with plain SQL, so that the checks do not depend on the functions
// under test.
class PayGroups : public test::SetupDbTest {
protected:
    // The base set-up comes first because createTables and the insert work on the database it
    // provides.
    void SetUp() override
    {
        SetupDbTest::SetUp();
        createTables({"PAYPARA1", "PGRP_HDR", "PGRP_TRX", "GRPDAY", "TEMPPAYGROUP", "PUBLIC", "PPARA_OT", "PPARA_SF",
                      "PPARA_RD", "PPARA_DR", "ALLOWNCE"});
        // The single parameter row is for 2024. Its 'F' leaves public holidays with their ordinary
        // day code; a later test switches the column to 'T' and holidays become off days.
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY, SATURDAY_FULL) VALUES ('2024', 'ACME', 'F')"));
    }
    // Monday to Friday "F", weekends "O", weeks 3 and 4 "O".
    void addGroup(const QString& group, int year, QDate start, const QString& sat1 = QStringLiteral("O"))
    {
        db::Table t(db(), QStringLiteral("PGRP_HDR"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("PAY_GROUP"), group);
        // Defaults go in before the explicit values, so that the start date and the two Saturday
        // codes set below win over whatever the defaults hold.
        SetNewPayGroupDefaults(t, year, nullptr);
        t.setValue(QStringLiteral("START_DATE"), start);
        t.setValue(QStringLiteral("SAT_1"), sat1);
        t.setValue(QStringLiteral("SAT_2"), QStringLiteral("O"));
        // Must run after the dates and day codes are set and before post: it derives the end date
        // and the days per week from them. A start of 1 January 2024 gives an end of 31 December
        // 2024, and five "F" days give 5.0.
        PrepareHeaderForSave(t);
        t.post();
    }
    // Joins the day codes in date order, one letter per day, both end dates included. A day
    // without a row leaves no gap, so the string just gets shorter. The year is that of the pay
    // group and not of the date: days of December 2023 can belong to '2024'. It is passed as text
    // here, while the period queries below take a number.
    QString codes(const QString& group, const QString& year, QDate from, QDate to)
    {
        db::Query q(db(), QStringLiteral("SELECT WORKCODE FROM GRPDAY WHERE YEAR = :Y AND PAYGROUP = :G AND [DATE] >= :A AND [DATE] <= :B ORDER BY [DATE]"));
        q.bind("Y", year);
        q.bind("G", group);
        q.bind("A", from);
        q.bind("B", to);
        QString out;
        for (q.open(); !q.eof(); q.next()) out += q.text("WORKCODE");
        return out;
    }
    // Returns the working days of the first and second half of a period; half days make these
    // fractional, hence double.
    std::pair<double, double> workDays(const QString& group, int year, const QString& period)
    {
        db::Query q(db(), QStringLiteral("SELECT WORK_DAY1, WORK_DAY2 FROM PGRP_TRX WHERE PAY_GROUP = :G AND YEAR = :Y AND PERIOD = :P"));
        q.bind("G", group);
        q.bind("Y", year);
        q.bind("P", period);
        q.open();
        // A missing period is reported with its name here. EXPECT is used because an ASSERT macro
        // returns without a value, which a function with a result does not allow.
        EXPECT_FALSE(q.eof()) << period.toStdString();
        return {q.dbl("WORK_DAY1"), q.dbl("WORK_DAY2")};
    }
    // The column name is put into the SQL text since a bound parameter can stand for a value but
    // not for a column. Callers therefore pass fixed column names only.
    QDate periodDate(const QString& group, int year, const QString& period, const char* col)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM PGRP_TRX WHERE PAY_GROUP = :G AND YEAR = :Y AND PERIOD = :P")
                                           .arg(QLatin1String(col)),
                                 {{"G", group}, {"Y", year}, {"P", period}})
            .asDate();
    }
};

// Follows one group from its header to its periods, calendar and half-period counts, first as
// generated and then with a mid date changed by hand.
TEST_P(PayGroups, GeneratingPeriodsCalendarAndCounts)
{
    addGroup(QStringLiteral("MTH"), 2024, QDate(2024, 1, 1));
    EXPECT_DOUBLE_EQ(db::Query::scalar(db(), QStringLiteral("SELECT DAY_WORKPERWEEK FROM PGRP_HDR WHERE PAY_GROUP = 'MTH'")).asDouble(), 5.0);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT END_DATE FROM PGRP_HDR WHERE PAY_GROUP = 'MTH'")).asDate(), QDate(2024, 12, 31));
    BuildPeriodsAndWorkDays(db(), QStringLiteral("MTH"), 2024, true, QStringLiteral("2024"));

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'MTH'")), 12);
    // 2024 is a leap year, so a group running from 1 January to 31 December has 366 calendar rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP = 'MTH' AND YEAR = '2024'")), 366);
    // 1 January 2024 is a Monday, so two weeks read as five "F" and two "O", twice.
    EXPECT_EQ(codes("MTH", "2024", QDate(2024, 1, 1), QDate(2024, 1, 14)), QStringLiteral("FFFFFOOFFFFFOO"));
    // January 2024: 11 working days to the 15th, 12 after; February 15 + 6.
    const std::pair<double, double> jan = workDays("MTH", 2024, "202401");
    EXPECT_DOUBLE_EQ(jan.first, 11);
    EXPECT_DOUBLE_EQ(jan.second, 12);
    // The mid date itself belongs to the first half. 1 to 15 February holds 2 + 5 + 4 = 11
    // weekdays, and 16 to 29 February holds 1 + 5 + 4 = 10.
    const std::pair<double, double> feb = workDays("MTH", 2024, "202402");
    EXPECT_DOUBLE_EQ(feb.first, 11);
    EXPECT_DOUBLE_EQ(feb.second, 10);
    EXPECT_NO_THROW(CheckHeaderMatchesPeriods(db(), QStringLiteral("MTH"), 2024));

    // A period whose start and mid are the same day counts whole in the second half.
    db::Query::run(db(), QStringLiteral("UPDATE PGRP_TRX SET MID_DATE = START_DATE WHERE PAY_GROUP = 'MTH' AND PERIOD = '202403'"));
    // With false the existing period rows are kept and only recounted; regenerating them with true
    // would put the standard mid date back and lose the update above. March 2024 has 21 weekdays,
    // and all of them land in the second half.
    BuildPeriodsAndWorkDays(db(), QStringLiteral("MTH"), 2024, false, QStringLiteral("2024"));
    const std::pair<double, double> mar = workDays("MTH", 2024, "202403");
    EXPECT_DOUBLE_EQ(mar.first, 0);
    EXPECT_DOUBLE_EQ(mar.second, 21);
}

// Uses a group that starts in the previous calendar year, has a half Saturday and contains a
// public holiday, then builds it three times: twice alike, and once after the holiday setting has
// changed.
TEST_P(PayGroups, RebuildingChangesNothingAndHolidaysFollowTheSetting)
{
    addGroup(QStringLiteral("HALF"), 2024, QDate(2023, 12, 26), QStringLiteral("H"));
    db::Query::run(db(), QStringLiteral("INSERT INTO [PUBLIC] (FINPERIOD, [DATE], [DESC], STATE) VALUES ('2024', :D, 'New Year', 'STD')"),
                   {{"D", QDate(2024, 1, 1)}});
    BuildPeriodsAndWorkDays(db(), QStringLiteral("HALF"), 2024, true, QStringLiteral("2024"));
    const QString first = codes("HALF", "2024", QDate(2023, 12, 26), QDate(2024, 12, 25));
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP = 'HALF'"));
    // 26 December 2023 to 25 December 2024 spans 29 February, hence 366 days and not 365.
    EXPECT_EQ(rows, 366);
    // 26 December 2023 is a Tuesday; its Saturday is half, the holiday keeps its code.
    EXPECT_EQ(codes("HALF", "2024", QDate(2023, 12, 26), QDate(2024, 1, 1)), QStringLiteral("FFFFHOF"));
    // The first half runs from 26 December to 9 January. It holds 4 weekdays to the 29th, 0.5 for
    // Saturday the 30th, 5 from 1 to 5 January with the holiday counted, nothing for Saturday the
    // 6th, which takes the second week's "O", and 2 for the 8th and 9th: 11.5.
    EXPECT_DOUBLE_EQ(workDays("HALF", 2024, "202401").first, 11.5);

    // Building again must replace rows and not add to them, so the row count, the whole year's
    // code string and the twelve periods are compared with the first build.
    BuildPeriodsAndWorkDays(db(), QStringLiteral("HALF"), 2024, true, QStringLiteral("2024"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP = 'HALF'")), rows);
    EXPECT_EQ(codes("HALF", "2024", QDate(2023, 12, 26), QDate(2024, 12, 25)), first);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'HALF'")), 12);

    // Holidays as off days.
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET SATURDAY_FULL = 'T'"));
    // The calendar has to be built again for the new setting to show. 1 January turns from "F" to
    // "O", and the first half loses exactly that day: 11.5 becomes 10.5.
    BuildPeriodsAndWorkDays(db(), QStringLiteral("HALF"), 2024, true, QStringLiteral("2024"));
    EXPECT_EQ(codes("HALF", "2024", QDate(2024, 1, 1), QDate(2024, 1, 2)), QStringLiteral("OF"));
    EXPECT_DOUBLE_EQ(workDays("HALF", 2024, "202401").first, 10.5);
}

// Shows that the counts come from the calendar until a grid row exists for the group and year, and
// from the grid alone afterwards.
TEST_P(PayGroups, TheMonthGridIsTheSourceWhenPresent)
{
    addGroup(QStringLiteral("GRID"), 2024, QDate(2024, 1, 1));
    BuildPeriodsAndWorkDays(db(), QStringLiteral("GRID"), 2024, true, QStringLiteral("2024"));
    // Building periods and the calendar does not create a grid; that is a separate step.
    EXPECT_FALSE(GroupHasGrid(db(), QStringLiteral("GRID"), 2024));
    // January by hand: the first 15 days half days, the rest off.
    QStringList cols, vals;
    for (int d = 1; d <= 31; ++d) {
        // The day columns are named by bare numbers, so they need the square brackets to be read
        // as names and not as values.
        cols << QStringLiteral("[%1]").arg(d);
        vals << (d <= 15 ? QStringLiteral("'H'") : QStringLiteral("'O'"));
    }
    db::Query::run(db(), QStringLiteral("INSERT INTO TEMPPAYGROUP (PAYGROUP, YEAR, [MONTH], [TYPE], %1) VALUES ('GRID', '2024', 1, '1', %2)")
                             .arg(cols.join(','), vals.join(',')));
    EXPECT_TRUE(GroupHasGrid(db(), QStringLiteral("GRID"), 2024));
    // Fifteen half days make 15 x 0.5 = 7.5, and "O" adds nothing. The calendar would have given
    // January 23 days.
    EXPECT_DOUBLE_EQ(CountGridWorkDays(db(), QStringLiteral("GRID"), QDate(2024, 1, 1), QDate(2024, 1, 31)), 7.5);
    // False keeps the generated periods, so only the source of the counts changes. The mid date is
    // the 15th, which puts all 7.5 days in the first half and 0 in the second.
    BuildPeriodsAndWorkDays(db(), QStringLiteral("GRID"), 2024, false, QStringLiteral("2024"));
    EXPECT_DOUBLE_EQ(workDays("GRID", 2024, "202401").first, 7.5);
    EXPECT_DOUBLE_EQ(workDays("GRID", 2024, "202401").second, 0);
    // February has no grid row: nothing counts.
    EXPECT_DOUBLE_EQ(workDays("GRID", 2024, "202402").first, 0);
}

// Compares the list of day codes handed to an employee calendar with the rows stored in GRPDAY,
// for a group that has no month grid.
TEST_P(PayGroups, DayCodesForAnEmployeeCalendarMatchTheGroupCalendar)
{
    addGroup(QStringLiteral("ALT"), 2024, QDate(2023, 12, 28), QStringLiteral("H"));
    BuildPeriodsAndWorkDays(db(), QStringLiteral("ALT"), 2024, true, QStringLiteral("2024"));
    const QList<std::pair<QDate, QString>> days = PayGroupDayCodes(db(), QStringLiteral("ALT"), 2024, 3);
    // The list starts on the first day of the month asked for, 3, and stops at the group's end
    // date, 27 December, a year less a day after its start. Both ends count, hence the + 1: 302
    // entries.
    ASSERT_EQ(days.size(), int(QDate(2024, 3, 1).daysTo(QDate(2024, 12, 27))) + 1);
    EXPECT_EQ(days.first().first, QDate(2024, 3, 1));
    EXPECT_EQ(days.last().first, QDate(2024, 12, 27));
    QString fromDays, fromGroup;
    for (const auto& [d, c] : days) fromDays += c;
    fromGroup = codes("ALT", "2024", QDate(2024, 3, 1), QDate(2024, 12, 27));
    // Comparing the joined strings checks every day at once, the half Saturdays included; the size
    // and end dates above have already ruled out a shifted list.
    EXPECT_EQ(fromDays, fromGroup);
}

// Covers the reserved group that cannot be deleted, the tables a deletion has to clear, and the
// creation of the weekly rows.
TEST_P(PayGroups, DeletingAndTheWeeklyRows)
{
    addGroup(QStringLiteral("STD"), 2024, QDate(2024, 1, 1));
    addGroup(QStringLiteral("OTHER"), 2024, QDate(2024, 1, 1));
    for (const char* g : {"STD", "OTHER"}) BuildPeriodsAndWorkDays(db(), QLatin1String(g), 2024, true, QStringLiteral("2024"));
    try {
        DeletePayGroup(db(), QStringLiteral("STD"), 2024);
        // Reached only if nothing was thrown. A try block is used in place of EXPECT_THROW so that
        // the message, which the user sees, can be compared as well.
        ADD_FAILURE() << "STD deleted";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("This is the reserved code, deletion denied."));
    }
    DeletePayGroup(db(), QStringLiteral("OTHER"), 2024);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP = 'OTHER'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'OTHER'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_HDR WHERE PAY_GROUP = 'OTHER'")), 0);
    // The full calendar of STD shows two things: the refused deletion removed none of its days,
    // and deleting OTHER did not reach into another group.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP = 'STD'")), 366);

    // The result tells whether rows were added: true on the first call, false when they are
    // already there. Twelve months with five weeks each give 60 rows, and TOTAL carries the week's
    // number within the month.
    EXPECT_TRUE(EnsureWeeklyRows(db(), 2024));
    EXPECT_FALSE(EnsureWeeklyRows(db(), 2024));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'WEEKLY' AND YEAR = 2024")), 60);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'WEEKLY' AND PERIOD = '202407' AND TOTAL = 5")), 1);
}

// Checks the date range of a single period, then the agreement of a header with the outer dates of
// its periods.
TEST_P(PayGroups, PeriodChecks)
{
    db::Table t(db(), QStringLiteral("PGRP_TRX"));
    t.open();
    t.append();
    t.setValue("PAY_GROUP", QStringLiteral("MTH"));
    t.setValue("PERIOD", QStringLiteral("202405"));
    t.setValue("START_DATE", QDate(2024, 5, 10));
    t.setValue("END_DATE", QDate(2024, 5, 9));
    try {
        // The check reads the values of the record still being entered, so it can refuse a range
        // before anything is posted.
        CheckPeriodRange(t);
        ADD_FAILURE() << "end before start accepted";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("PayGroup : MTH Invalid Pay Group Date range! Period : 202405"));
    }
    // Start and end on the same day make a valid period of one day; only an end before the start
    // is refused.
    t.setValue("END_DATE", QDate(2024, 5, 10));
    EXPECT_NO_THROW(CheckPeriodRange(t));
    // Drops the unposted row, so that the MTH periods generated next are the only ones in the
    // table.
    t.cancel();

    addGroup(QStringLiteral("MTH"), 2024, QDate(2024, 1, 1));
    BuildPeriodsAndWorkDays(db(), QStringLiteral("MTH"), 2024, true, QStringLiteral("2024"));
    db::Query::run(db(), QStringLiteral("UPDATE PGRP_HDR SET START_DATE = :D"), {{"D", QDate(2024, 1, 2)}});
    EXPECT_THROW(CheckHeaderMatchesPeriods(db(), QStringLiteral("MTH"), 2024), velto::Error);
    // The start is put back in the same statement as the end is moved, which leaves the end as the
    // only mismatch and makes the message checked below the one for END_DATE.
    db::Query::run(db(), QStringLiteral("UPDATE PGRP_HDR SET START_DATE = :D, END_DATE = :E"), {{"D", QDate(2024, 1, 1)}, {"E", QDate(2024, 12, 30)}});
    try {
        CheckHeaderMatchesPeriods(db(), QStringLiteral("MTH"), 2024);
        ADD_FAILURE();
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("END_DATE is not consistent with the Period's END_DATE!"));
    }
}

// Drives the rule objects as a form would: newRecord right after append, and beforePost before the
// row is posted.
TEST_P(PayGroups, RecordRulesOfThePeriodForm)
{
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET DAYRATE_FMLR_CODE = '3', NPLRATE_FMLR_CODE = '4', "
                                        "OTRATE_FMLR_CODE = '6', HRS_WRK_PERYR = 2288 WHERE YEAR = '2024'"));
    // The login year, 2024, and the year shown, 2025, differ on purpose. The first decides which
    // parameters feed a new header, the second decides its YEAR and dates.
    session_.setPeriod(QStringLiteral("202403"));
    int shownYear = 2025;
    // Both arguments are functions, so the rules can ask for the parameter table and the shown
    // year when they need them and not just once at construction.
    PayGroupRules rules([&]() -> db::Table& { return session_.TableCoSetup(); }, [&] { return shownYear; });

    db::Table hdr(db(), QStringLiteral("PGRP_HDR"));
    hdr.open();
    hdr.append();
    rules.newRecord(hdr);
    // The formulas of the login year's parameters, the year shown.
    EXPECT_EQ(hdr.text("DAILR_RATE_FORMULA") + hdr.text("NPL_FORMULA") + hdr.text("OT_FORMULA"), "346");
    EXPECT_EQ(hdr.integer("HOUR_WORKPERYEAR"), 2288);
    EXPECT_EQ(hdr.integer("YEAR"), 2025);
    EXPECT_EQ(hdr.date("END_DATE"), QDate(2025, 12, 31));

    // Spaces alone count as blank: the code is refused although the string is not empty.
    hdr.setValue("PAY_GROUP", QStringLiteral("   "));
    try {
        rules.beforePost(hdr);
        ADD_FAILURE() << "blank group accepted";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid blank code!"));
    }
    hdr.setValue("PAY_GROUP", QStringLiteral("mth2"));
    // The record is still open after the refusal, so it can be corrected and tried again. The rule
    // also changes the record: "mth2" is stored as "MTH2".
    rules.beforePost(hdr);
    EXPECT_EQ(hdr.text("PAY_GROUP"), "MTH2");
    // Posting leaves hdr on the MTH2 row, and the working-hour rules below take their group from
    // there.
    hdr.post();

    PeriodRules periods;
    db::Table trx(db(), QStringLiteral("PGRP_TRX"));
    trx.open();
    trx.append();
    trx.setValue("PAY_GROUP", QStringLiteral("MTH2"));
    trx.setValue("PERIOD", QStringLiteral("202501"));
    trx.setValue("START_DATE", QDate(2025, 1, 31));
    trx.setValue("END_DATE", QDate(2025, 1, 1));
    // PeriodRules applies the date range check when a period is about to be saved; 31 January to 1
    // January is refused and the row is then dropped.
    EXPECT_THROW(periods.beforePost(trx), velto::Error);
    trx.cancel();

    // A working-hour row belongs to the group shown, also when its group
    // was blanked; a row of another group keeps it.
    ShiftHourRules shift(hdr);
    db::Table row(db(), QStringLiteral("PGRP_HDR"));
    row.open();
    row.append();
    shift.newRecord(row);
    EXPECT_EQ(row.text("PAY_GROUP"), "MTH2");
    row.setValue("PAY_GROUP", QString());
    shift.beforePost(row);
    EXPECT_EQ(row.text("PAY_GROUP"), "MTH2");
    row.setValue("PAY_GROUP", QStringLiteral("OTHER"));
    shift.beforePost(row);
    EXPECT_EQ(row.text("PAY_GROUP"), "OTHER");
    row.cancel();
}

// Checks two form choices that write into the parameter row, each through a callback that may
// refuse the edit.
TEST_P(PayGroups, ParameterColumnsFollowTheChoicesOfTheForm)
{
    db::Table para(db(), QStringLiteral("PAYPARA1"));
    para.open();
    ASSERT_FALSE(para.eof());
    int edits = 0;
    bool allowEdit = true;
    // Stands in for the form's own request to start editing. It counts each call, refused ones
    // too, and calls edit only from Browse, so a record already being edited is not opened a
    // second time.
    const auto beginEdit = [&] {
        ++edits;
        if (!allowEdit)
            return false;
        if (para.state() == db::Table::State::Browse)
            para.edit();
        return true;
    };
    // One row of the table below: the formula chosen, the stored days and the callback's answer
    // going in, then the result, the days left and the number of edit requests coming out.
    struct ProrateFollowCase {
        const char* formula;
        int daysBefore;
        bool allowEdit;
        bool written;
        int daysAfter;
        int edits;
    };
    const ProrateFollowCase cases[] = {
        {"5", 20, true, false, 20, 0},   // calendar days keep the typed days, no edit started
        {"1", 0, true, false, 0, 0},     // already 0
        {"1", 20, true, true, 0, 1},     // any other formula clears them
        {"3", 18, false, false, 18, 1},  // the edit refused: the row is left as it is
    };
    for (const ProrateFollowCase& c : cases) {
        SCOPED_TRACE(c.formula);
        db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET PRORATE_ALLW_DAY = :D"), {{"D", c.daysBefore}});
        // The UPDATE goes past the open table, so the record is fetched again before the function
        // looks at it.
        para.first();
        edits = 0;
        allowEdit = c.allowEdit;
        EXPECT_EQ(FollowProrateFormula(para, QLatin1String(c.formula), beginEdit), c.written);
        EXPECT_EQ(para.integer("PRORATE_ALLW_DAY"), c.daysAfter);
        EXPECT_EQ(edits, c.edits);
        // Only a case that really wrote has a record to post; the others never left Browse.
        if (para.state() != db::Table::State::Browse)
            para.post();
        EXPECT_EQ(db::Query::scalar(db(), "SELECT PRORATE_ALLW_DAY FROM PAYPARA1").asInt(), c.daysAfter);
    }

    allowEdit = true;
    // True stores "2" and false stores "1". The text is read back from the database after post, so
    // the stored code is tested and not the record in memory.
    ASSERT_TRUE(SetMidMonthFactor(para, true, beginEdit));
    para.post();
    EXPECT_EQ(db::Query::scalar(db(), "SELECT ISINCPREFIXS FROM PAYPARA1").asString(), "2");
    ASSERT_TRUE(SetMidMonthFactor(para, false, beginEdit));
    para.post();
    EXPECT_EQ(db::Query::scalar(db(), "SELECT ISINCPREFIXS FROM PAYPARA1").asString(), "1");
    allowEdit = false;
    EXPECT_FALSE(SetMidMonthFactor(para, true, beginEdit));
    // The refused call asked for "2", so the "1" left by the step before proves that nothing was
    // written.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT ISINCPREFIXS FROM PAYPARA1").asString(), "1");
}

// Shows that the days per week decide whether PrepareHeaderForSave derives anything: a typed value
// protects itself and the end date, while zero asks for both to be worked out.
TEST_P(PayGroups, TypedDaysPerWeekStaysWithItsEndDate)
{
    addGroup(QStringLiteral("MTH"), 2024, QDate(2024, 1, 1));
    db::Table t(db(), QStringLiteral("PGRP_HDR"));
    t.setIndex(QStringLiteral("PAY_GROUP"));
    t.open();
    ASSERT_TRUE(t.findKey({QStringLiteral("MTH"), 2024}));
    t.edit();
    t.setValue("DAY_WORKPERWEEK", 5.75);
    t.setValue("START_DATE", QDate(2024, 2, 1));
    PrepareHeaderForSave(t);
    t.post();
    EXPECT_DOUBLE_EQ(t.dbl("DAY_WORKPERWEEK"), 5.75);
    // The start has moved to 1 February, yet the end stays at 31 December because 5.75 was typed.
    EXPECT_EQ(t.date("END_DATE"), QDate(2024, 12, 31));
    t.edit();
    // Zero brings the derivation back: five "F" days give 5.0, and 1 February 2024 plus a year
    // less a day gives 31 January 2025.
    t.setValue("DAY_WORKPERWEEK", 0.0);
    PrepareHeaderForSave(t);
    t.post();
    EXPECT_DOUBLE_EQ(t.dbl("DAY_WORKPERWEEK"), 5.0);
    EXPECT_EQ(t.date("END_DATE"), QDate(2025, 1, 31));
}

// Builds the month grid from the calendar, reads it through the same functions as a grid kept by
// hand, and removes it again.
TEST_P(PayGroups, RegeneratingTheMonthGridFromTheCalendar)
{
    addGroup(QStringLiteral("GRID"), 2024, QDate(2024, 1, 10));
    BuildPeriodsAndWorkDays(db(), QStringLiteral("GRID"), 2024, true, QStringLiteral("2024"));
    RegenerateGroupGrid(db(), QStringLiteral("GRID"), 2024, QStringLiteral("2024"));
    // The second call is deliberate: thirteen rows after it mean that the first set was replaced
    // and not doubled.
    RegenerateGroupGrid(db(), QStringLiteral("GRID"), 2024, QStringLiteral("2024"));
    // Twelve months of 2024 and December 2023, which is stored under YEAR '2023' and shows up
    // again in the last checks.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TEMPPAYGROUP WHERE PAYGROUP = 'GRID' AND [TYPE] = '1'")), 13);
    db::Query q(db(), QStringLiteral("SELECT * FROM TEMPPAYGROUP WHERE PAYGROUP = 'GRID' AND YEAR = '2024' AND [MONTH] = 1"));
    q.open();
    ASSERT_FALSE(q.eof());
    QString jan;
    for (int d = 1; d <= 14; ++d) jan += q.text(QString::number(d)).isEmpty() ? QStringLiteral("-") : q.text(QString::number(d));
    q.close();
    // Days before the group's start keep their empty cells.
    EXPECT_EQ(jan, QStringLiteral("---------FFFOO"));   // 10 January 2024 is a Wednesday
    EXPECT_TRUE(GroupHasGrid(db(), QStringLiteral("GRID"), 2024));
    EXPECT_DOUBLE_EQ(CountGridWorkDays(db(), QStringLiteral("GRID"), QDate(2024, 2, 1), QDate(2024, 2, 29)), 21);

    // The employee calendar's source reads the grid.
    const QList<std::pair<QDate, QString>> fromGrid = PayGroupDayCodes(db(), QStringLiteral("GRID"), 2024, 2);
    ASSERT_FALSE(fromGrid.isEmpty());
    EXPECT_EQ(fromGrid.first().first, QDate(2024, 2, 1));
    EXPECT_EQ(fromGrid.first().second, QStringLiteral("F"));

    // Removal goes by the grid's own year, so the December 2023 row stays. One remaining row of
    // another year does not make GroupHasGrid true for 2024.
    RemoveGroupGrid(db(), QStringLiteral("GRID"), 2024);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TEMPPAYGROUP WHERE PAYGROUP = 'GRID'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TEMPPAYGROUP WHERE PAYGROUP = 'GRID' AND YEAR = '2023' AND [MONTH] = 12")), 1);
    EXPECT_FALSE(GroupHasGrid(db(), QStringLiteral("GRID"), 2024));
}

VELTO_DB_TEST_SUITE(PayGroups);

// ---- new-year copy ----------------------------------------------------------

class NewYear : public PayGroups {};

// The last day of February stays the last day in either direction, while 28 February of a leap
// year is an ordinary date and keeps its day. It needs no database, so it is a plain TEST.
TEST(NewYearDates, FebruaryFollowsTheLeapYear)
{
    EXPECT_EQ(MoveDateOneYear(QDate(2023, 2, 28)), QDate(2024, 2, 29));
    EXPECT_EQ(MoveDateOneYear(QDate(2024, 2, 29)), QDate(2025, 2, 28));
    EXPECT_EQ(MoveDateOneYear(QDate(2024, 2, 28)), QDate(2025, 2, 28));
    EXPECT_EQ(MoveDateOneYear(QDate(2023, 12, 26)), QDate(2024, 12, 26));
    EXPECT_EQ(MoveDateOneYear(QDate(2024, 3, 1)), QDate(2025, 3, 1));
}

// Mixes codes that are new to 2025 with some that exist there already, and runs the copy twice so
// that the second pass finds every target row present.
TEST_P(NewYear, ParametersAndCodesCopiedTwiceAlike)
{
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET CFUND_NO = 'S1234567A', SDF_MAX = 4500, CODE13 = 'X', CHRIS_F1 = 'ABC', "
                                        "HRS_WRK_PERYR = 2288, G_DATEFORMAT = 'DD/MM/YYYY' WHERE YEAR = '2024'"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PPARA_OT (YEAR, OTTYPE, OT_DESC, OT_RATE, IS_FUND) VALUES ('2024', 1, 'OT1.5', 1.5, 'O')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PPARA_SF (YEAR, SHIFT_STATUS, SHIFT_DESC, RATE, IS_VOLUNTARY) VALUES ('2024', 2, 'NIGHT', 12.5, 'T')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PPARA_RD (YEAR, RD_STATUS, RESTDAY_TYPE, RD_DESC, RESTDAY_FUND) VALUES ('2024', 1, 'PH', 'Holiday', 'O')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PPARA_DR (YEAR, DAY_DESC, DAILY_HOUR) VALUES ('2024', 'MON', 8.5)"));
    // A 2025 row with other hours already exists. The copy has to overwrite its 7 with 8.5 and
    // still leave one row.
    db::Query::run(db(), QStringLiteral("INSERT INTO PPARA_DR (YEAR, DAY_DESC, DAILY_HOUR) VALUES ('2025', 'MON', 7)"));
    db::Query::run(db(), QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, TRNNO, AMOUNT) VALUES ('2024', 'TRANS', 'Transport', 'O', 7, 123.45)"));
    db::Query::run(db(), QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, TRNNO) VALUES ('2024', 'MEAL', 'Meal', 'N', 8)"));
    db::Query::run(db(), QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, TRNNO) VALUES ('2025', 'MEAL', 'Meals 2025', 'A', 3)"));

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        InitialiseNewYearParameters(db(), QStringLiteral("2024"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYPARA1")), 2);
        db::Query p(db(), QStringLiteral("SELECT * FROM PAYPARA1 WHERE YEAR = '2025'"));
        p.open();
        ASSERT_FALSE(p.eof());
        EXPECT_EQ(p.text("COMPANY"), QStringLiteral("ACME"));
        EXPECT_EQ(p.text("CFUND_NO"), QStringLiteral("S1234567A"));
        EXPECT_EQ(p.money("SDF_MAX"), Money::fromUnits(4500));
        EXPECT_DOUBLE_EQ(p.dbl("HRS_WRK_PERYR"), 2288);
        // Not every column moves on: CODE13 and CHRIS_F1 are filled in 2024 but empty in 2025, and
        // so is IS_VOLUNTARY further down.
        EXPECT_EQ(p.text("CODE13"), QString());
        EXPECT_EQ(p.text("CHRIS_F1"), QString());
        p.close();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_OT WHERE YEAR = '2025' AND OTTYPE = 1 AND OT_DESC = 'OT1.5' AND IS_FUND = 'O'")), 1);
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT IS_VOLUNTARY FROM PPARA_SF WHERE YEAR = '2025'")).asString(), QString());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_RD WHERE YEAR = '2025' AND RD_DESC = 'Holiday'")), 1);
        EXPECT_DOUBLE_EQ(db::Query::scalar(db(), QStringLiteral("SELECT DAILY_HOUR FROM PPARA_DR WHERE YEAR = '2025'")).asDouble(), 8.5);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_DR WHERE YEAR = '2025'")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE YEAR = '2025'")), 2);
        // An existing code keeps its description; its other fields are overwritten.
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT [DESC] FROM ALLOWNCE WHERE YEAR = '2025' AND ALLOW_CODE = 'MEAL'")).asString(),
                  QStringLiteral("Meals 2025"));
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT IS_FUND FROM ALLOWNCE WHERE YEAR = '2025' AND ALLOW_CODE = 'MEAL'")).asString(),
                  QStringLiteral("N"));
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT TRNNO FROM ALLOWNCE WHERE YEAR = '2025' AND ALLOW_CODE = 'MEAL'")).asInt(), 8);
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT [DESC] FROM ALLOWNCE WHERE YEAR = '2025' AND ALLOW_CODE = 'TRANS'")).asString(),
                  QStringLiteral("Transport"));
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT AMOUNT FROM ALLOWNCE WHERE YEAR = '2025' AND ALLOW_CODE = 'TRANS'")).asMoney(),
                  Money::fromCents(12345));
    }
}

// The source rows hold 0.5 and 100, so the ceilings of 4500 and 2000 and the rate of 0.25 cannot
// be plain copies: for these target years the copy sets its own figures. The 0.50 of 2006 equals
// its source.
TEST_P(NewYear, LevyFiguresOfTheStatutoryYears)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, SDF, SDF_MAX) VALUES ('2008', 0.5, 100)"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, SDF, SDF_MAX) VALUES ('2005', 0.5, 100)"));
    InitialiseNewYearParameters(db(), QStringLiteral("2008"));
    InitialiseNewYearParameters(db(), QStringLiteral("2005"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT SDF_MAX FROM PAYPARA1 WHERE YEAR = '2009'")).asMoney(), Money::fromUnits(4500));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT SDF FROM PAYPARA1 WHERE YEAR = '2009'")).asMoney(), Money::fromCents(25));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT SDF_MAX FROM PAYPARA1 WHERE YEAR = '2006'")).asMoney(), Money::fromUnits(2000));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT SDF FROM PAYPARA1 WHERE YEAR = '2006'")).asMoney(), Money::fromCents(50));
}

TEST_P(NewYear, AFailingTableStopsTheCopyAndRollsBack)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO PPARA_OT (YEAR, OTTYPE, OT_DESC) VALUES ('2024', 1, 'OT1.5')"));
    // With one of the tables gone the copy must fail part-way. Neither the parameter row nor the
    // PPARA_OT row may remain for 2025, so the whole copy has to be one transaction.
    db().dropTable(QStringLiteral("PPARA_SF"));
    EXPECT_THROW(InitialiseNewYearParameters(db(), QStringLiteral("2024")), velto::Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE YEAR = '2025'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_OT WHERE YEAR = '2025'")), 0);
}

// Moves periods into the next year with dates that are easy to get wrong: a start in the previous
// December, the end of February, and weekly rows that share a period.
TEST_P(NewYear, PayGroupsPeriodsAndCalendarsMoveOn)
{
    addGroup(QStringLiteral("DEC26"), 2024, QDate(2023, 12, 26));
    BuildPeriodsAndWorkDays(db(), QStringLiteral("DEC26"), 2024, true, QStringLiteral("2024"));
    // Hand-kept dates around February.
    db::Query::run(db(), QStringLiteral("UPDATE PGRP_TRX SET MID_DATE = :M WHERE PAY_GROUP = 'DEC26' AND PERIOD = '202402'"), {{"M", QDate(2024, 2, 29)}});
    addGroup(QStringLiteral("M2023"), 2023, QDate(2023, 1, 1));
    BuildPeriodsAndWorkDays(db(), QStringLiteral("M2023"), 2023, true, QStringLiteral("2023"));
    EnsureWeeklyRows(db(), 2024);
    db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_HDR (PAY_GROUP, YEAR, START_DATE, END_DATE) VALUES ('WEEKLY', 2024, :S, :E)"),
                   {{"S", QDate(2024, 1, 1)}, {"E", QDate(2024, 12, 31)}});
    // A period alone does not identify a weekly row, since five share it; TOTAL picks the third
    // week. Its changed date has to reach the same week of 2025.
    db::Query::run(db(), QStringLiteral("UPDATE PGRP_TRX SET START_DATE = :S WHERE PAY_GROUP = 'WEEKLY' AND PERIOD = '202402' AND TOTAL = 3"),
                   {{"S", QDate(2024, 2, 12)}});

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        InitialiseNewYearPeriods(db(), QStringLiteral("2024"));
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT START_DATE FROM PGRP_HDR WHERE PAY_GROUP = 'DEC26' AND YEAR = 2025")).asDate(),
                  QDate(2024, 12, 26));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'DEC26' AND YEAR = 2025")), 12);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'DEC26' AND YEAR = 2025 AND PERIOD >= '202501' AND PERIOD <= '202512'")), 12);
        EXPECT_EQ(periodDate("DEC26", 2025, "202501", "START_DATE"), QDate(2024, 12, 26));
        EXPECT_EQ(periodDate("DEC26", 2025, "202501", "END_DATE"), QDate(2025, 1, 25));
        // The changed mid date is carried over and moved by a year, not worked out again from the
        // period: 29 February 2024 becomes 28 February 2025.
        EXPECT_EQ(periodDate("DEC26", 2025, "202502", "MID_DATE"), QDate(2025, 2, 28));
        // The next year's calendar and counts are built.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP = 'DEC26' AND YEAR = '2025'")), 365);
        // 26 December 2024 is a Thursday. Up to 9 January there are 2 + 5 + 4 = 11 working days,
        // counted on the new year's own weekdays and not copied from 2024.
        EXPECT_DOUBLE_EQ(workDays("DEC26", 2025, "202501").first, 11);
        // Only this year's groups are copied; the week rows stay one per week.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_HDR WHERE PAY_GROUP = 'M2023' AND YEAR = 2025")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'WEEKLY' AND YEAR = 2025")), 60);
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP = 'WEEKLY' AND YEAR = 2025 "
                                                         "AND PERIOD = '202502' AND TOTAL = 3")).asDate(),
                  QDate(2025, 2, 12));
    }
    // February 28 of a year before a leap year.
    InitialiseNewYearPeriods(db(), QStringLiteral("2023"));
    EXPECT_EQ(periodDate("M2023", 2024, "202402", "END_DATE"), QDate(2024, 2, 29));
}

VELTO_DB_TEST_SUITE(NewYear);

} // namespace
