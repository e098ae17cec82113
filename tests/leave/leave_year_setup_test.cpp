// The leave-year set-up on a company database built as company creation
// builds it: its rules, its saves in both modes (audit lines, the
// recompute's questions and transactions, the new-year initialisation and
// its failure), the holiday table, the window through its widgets, and the
// "Leave Administration" command.

#include "program_start.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "leave/forms/leave_year_setup_form.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_rows.h"
#include "leave/leave_year_setup.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "support/db_fixture.h"
#include "support/money_literal.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using db::Query;
using leave::LeaveYearCarryOptions;
using leave::LeaveYearKey;
using leave::LeaveYearSetup;
using leave::LeaveYearSetupMode;
using leave::LeaveYearSetupService;
using leave::PublicHoliday;

QString q(const char* t) { return QString::fromLatin1(t); }

// ---- rules ------------------------------------------------------------------

TEST(LeaveYearSetupRules, EndDateIsTheEndOfTheTwelfthMonth)
{
    const struct {
        QDate start, end;
    } cases[] = {
        {QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {QDate(2023, 3, 1), QDate(2024, 2, 29)},   // a leap February ends it
        {QDate(2024, 4, 15), QDate(2025, 3, 31)},  // the day of the start does not count
        {QDate(2024, 4, 1), QDate(2025, 3, 31)},
        {QDate(2025, 3, 1), QDate(2026, 2, 28)},
        {QDate(2026, 12, 31), QDate(2027, 11, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leave::EndDateOfLeaveYear(c.start), c.end) << c.start.toString().toStdString();
    EXPECT_FALSE(leave::EndDateOfLeaveYear(QDate()).isValid());
}

TEST(LeaveYearSetupRules, StartDateKeepsItsDayOnlyUnderFinancialServiceYear)
{
    EXPECT_EQ(leave::NormalisedStartDate(QDate(2024, 4, 15), q("J")), QDate(2024, 4, 15));
    for (const char* m : {"M", "Y", "A", "Z", ""})
        EXPECT_EQ(leave::NormalisedStartDate(QDate(2024, 4, 15), q(m)), QDate(2024, 4, 1)) << m;
}

TEST(LeaveYearSetupRules, CutOffDays)
{
    for (int d : {0, 1, 15, 31, 50, 95, 96, 97, 98, 99})
        EXPECT_TRUE(leave::IsValidCutOffDay(d)) << d;
    for (int d : {-1, 32, 49, 51, 94, 100})
        EXPECT_FALSE(leave::IsValidCutOffDay(d)) << d;
}

TEST(LeaveYearSetupRules, AllocationKeyIsTheSameForEveryCategoryInBothModes)
{
    EXPECT_EQ(leave::AllocationKeyField(q("C")), "CATEGORY_CODE");
    EXPECT_EQ(leave::AllocationKeyField(q("L")), "LEAVE_SCHEME");
    EXPECT_EQ(leave::AllocationKeyField(q("J")), "JOB_GRADE_CODE");
    // Outside C, J and L the key is the one the engine's own band lookup
    // takes for such a year.
    EXPECT_EQ(leave::AllocationKeyField(q("X")), "JOB_GRADE_CODE");
    EXPECT_EQ(leave::AllocationKeyField(QString()), "JOB_GRADE_CODE");
}

// ---- the service on a created company ---------------------------------------------

class LeaveYearSetupTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("ACME PTE LTD"), 2026);
        user_.userId = q("MASTER");
        period_.editPeriod = q("202603");
        period_.periodYear = q("2026");
        period_.periodMonth = 3;
        period_.editCycle = q("E");
    }

    leave::LeaveContext context(bool write = true)
    {
        leave::LeaveRights rights;
        rights.write = write;
        return leave::LeaveContext::make(db(), user_, period_, common::CustomerProfile(), rights);
    }

    LeaveYearSetup year2026(LeaveYearSetupService& s)
    {
        LeaveYearSetup v = s.newYear(q("2026"));
        v.startDate = QDate(2026, 1, 1);
        v.prorateMethod = q("M");
        v.currentMethod = q("F");
        v.methodCA = q("N");
        v.alternate = q("N");
        return v;
    }

    // An employee with the codes the employee form gives a new one.
    void addNoneEmployee(const QString& empNo, QDate hired)
    {
        Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, MARITAL_STATUS, CATEGORY_CODE, JOB_GRADE_CODE, "
                           "LEAVE_SCHEME, HIRED_DATE) VALUES (:E, :N, 'F', 'S', 'NONE', 'NONE', 'NONE', :H)"),
                   {{q("E"), empNo}, {q("N"), q("Name ") + empNo}, {q("H"), hired}});
        Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'MASTER')"), {{q("E"), empNo}});
    }

    // Creates the 2026 leave year at December with the two methods and
    // answers Yes to its recalculation of the annual leave.
    void recomputeYear2026(const QString& prorateMethod, const QString& currentMethod)
    {
        period_.editPeriod = q("202612");
        period_.periodMonth = 12;
        LeaveYearSetupService s(context(), {});
        LeaveYearSetup v = s.newYear(q("2026"));
        v.startDate = QDate(2026, 1, 1);
        v.prorateMethod = prorateMethod;
        v.currentMethod = currentMethod;
        prompt_.answerYes(q("recalculate"));
        prompt_.answerYes(q("Annual Leave calculation"));
        ASSERT_TRUE(s.save(v, std::nullopt, LeaveYearSetupMode::Menu, {}, prompt_, progress_).recomputed);
        EXPECT_EQ(prompt_.pendingAnswers(), 0);
    }

    // The employee's annual leave of 2026, "" without a row.
    QString annualFull(const QString& empNo)
    {
        Query r(db(), q("SELECT [FULL] FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = '2026' AND LEAVE_CODE = 'ANNU'"));
        r.bind(q("E"), empNo);
        r.open();
        return r.eof() ? QString() : r.money(q("FULL")).toString(2);
    }

    // Saves in menu mode, answering No to the recompute.
    leave::LeaveYearSaveResult saveMenu(LeaveYearSetupService& s, const LeaveYearSetup& v,
                                        const std::optional<LeaveYearKey>& original = std::nullopt)
    {
        prompt_.answerNo(q("recalculate"));
        return s.save(v, original, LeaveYearSetupMode::Menu, LeaveYearCarryOptions(), prompt_, progress_);
    }

    QStringList auditLines()
    {
        QStringList out;
        Query a(db(), q("SELECT OPERATION, FIELD_NAME, OLD_VALUE, NEW_VALUE FROM USERAUDIT WHERE TABLE_NAME = "
                        "'LEAVESET' ORDER BY ID"));
        for (a.open(); !a.eof(); a.next())
            out << a.text(q("OPERATION")) + q("|") + a.text(q("FIELD_NAME")) + q("|") + a.text(q("OLD_VALUE"))
                       + q("|") + a.text(q("NEW_VALUE"));
        return out;
    }

    void employee(const char* empNo, QDate hired)
    {
        Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, MARITAL_STATUS, CATEGORY_CODE, HIRED_DATE) "
                           "VALUES (:E, :N, 'F', 'S', 'STAFF', :H)"),
                   {{q("E"), q(empNo)}, {q("N"), q("Name ") + q(empNo)}, {q("H"), hired}});
        Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'MASTER')"), {{q("E"), q(empNo)}});
        // A created company's annual leave is the statutory 7 days of the
        // first year; this company gives 14.
        Query::run(db(), q("UPDATE CODE SET [DAY] = 14 WHERE CATEGORY = 'LEA' AND CODE = 'ANNU'"));
    }

    qint64 count(const QString& sql) { return Query::scalar(db(), sql).asInt(); }

    common::UserContext user_;
    common::PeriodContext period_;
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
};

TEST_P(LeaveYearSetupTest, CreatedCompanyHasNoLeaveYearUntilOneIsSaved)
{
    LeaveYearSetupService s(context(), {});
    EXPECT_TRUE(s.years().isEmpty());
    EXPECT_FALSE(s.covering(q("202603")));
    const LeaveYearSetup fresh = s.newYear(q("2026"));
    EXPECT_EQ(fresh.category, "C");
    EXPECT_EQ(fresh.leaveAdjustment.value_or(QString()), "T");

    const auto r = saveMenu(s, year2026(s));
    EXPECT_TRUE(r.inserted);
    EXPECT_EQ(r.key, (LeaveYearKey{q("2026"), QString()}));
    const auto found = s.covering(q("202603"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->period, "2026");
    EXPECT_EQ(found->endDate, QDate(2026, 12, 31));
    EXPECT_FALSE(s.covering(q("202701")));
}

TEST_P(LeaveYearSetupTest, CutOffDaysOutsideTheListAreRefused)
{
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    const LeaveYearKey key{q("2026"), QString()};
    for (int d : {32, 49, 94}) {
        LeaveYearSetup v = *s.find(key);
        v.cutOffDate = d;
        try {
            s.save(v, key, LeaveYearSetupMode::Menu, {}, prompt_, progress_);
            ADD_FAILURE() << d << " accepted";
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), "Value must be in the range of 0 to 31 ") << d;
        }
        EXPECT_EQ(s.find(key)->cutOffDate, 0) << d;
    }
    for (int d : {95, 96, 97, 98, 99, 50, 31, 0}) {
        LeaveYearSetup v = *s.find(key);
        v.cutOffDate = d;
        saveMenu(s, v, key);
        EXPECT_EQ(s.find(key)->cutOffDate, d);
    }
}

TEST_P(LeaveYearSetupTest, AuditLinesOfANewRowAndOfAChangedStartDate)
{
    LeaveYearSetupService s(context(), {});
    const auto r = saveMenu(s, year2026(s));
    // Every field of a new row, the empty ones too.
    EXPECT_EQ(r.auditLines, 19);
    const QStringList fresh = auditLines();
    ASSERT_EQ(fresh.size(), 19);
    EXPECT_EQ(fresh.at(0), "NEW|PERIOD||2026");
    EXPECT_EQ(fresh.at(1), "NEW|START_DATE||01/01/2026");
    EXPECT_EQ(fresh.at(2), "NEW|END_DATE||31/12/2026");
    EXPECT_EQ(fresh.at(3), "NEW|Prorate Sick Leave||N");
    EXPECT_EQ(fresh.at(4), "NEW|Leave Cut Off Day||0");
    EXPECT_EQ(fresh.at(5), "NEW|Leave B/F method||");   // stored without its trailing blank
    EXPECT_EQ(fresh.at(8), "NEW|Entitlement by||C");
    EXPECT_EQ(fresh.at(10), "NEW|SCHEME||");
    Query::run(db(), q("DELETE FROM USERAUDIT"));

    LeaveYearSetup v = *s.find({q("2026"), QString()});
    v.startDate = QDate(2026, 2, 1);
    const auto c = saveMenu(s, v, LeaveYearKey{q("2026"), QString()});
    EXPECT_FALSE(c.inserted);
    EXPECT_EQ(c.auditLines, 3);
    EXPECT_EQ(auditLines(), (QStringList{q("CHANGE|2026|2026|"), q("CHANGE|START_DATE|01/01/2026|01/02/2026"),
                                         q("CHANGE|END_DATE|31/12/2026|31/01/2027")}));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET")), 1);
}

TEST_P(LeaveYearSetupTest, SavesWithoutAPeriodOrARightOrTwiceTheSameKeyAreRefused)
{
    LeaveYearSetupService s(context(), {});
    LeaveYearSetup v = year2026(s);
    v.period = q("  ");
    EXPECT_THROW(s.save(v, std::nullopt, LeaveYearSetupMode::Menu, {}, prompt_, progress_), InputError);
    EXPECT_THROW(s.save(v, std::nullopt, LeaveYearSetupMode::NewYear, {}, prompt_, progress_), InputError);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET")), 0);

    saveMenu(s, year2026(s));
    EXPECT_THROW(s.save(year2026(s), std::nullopt, LeaveYearSetupMode::Menu, {}, prompt_, progress_), InputError);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET")), 1);

    LeaveYearSetupService readOnly(context(false), {});
    try {
        readOnly.save(year2026(readOnly), LeaveYearKey{q("2026"), QString()}, LeaveYearSetupMode::NewYear, {},
                      prompt_, progress_);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "You have limited access rights to perform the New year initialization! Please "
                               "contact the MASTER user to perform initialization.");
    }
    EXPECT_THROW(readOnly.save(year2026(readOnly), LeaveYearKey{q("2026"), QString()}, LeaveYearSetupMode::Menu, {},
                               prompt_, progress_),
                 Error);
    EXPECT_THROW(readOnly.saveHoliday(year2026(readOnly), {q("2026"), QDate(2026, 5, 1), q("Labour Day"), {}},
                                      std::nullopt),
                 Error);
}

TEST_P(LeaveYearSetupTest, HolidaysMustLieWithinTheLeaveYear)
{
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    const LeaveYearSetup y = *s.find({q("2026"), QString()});
    Query::run(db(), q("DELETE FROM PUBLIC"));
    s.saveHoliday(y, {q("2026"), QDate(2026, 12, 31), q("END OF YEAR"), {}}, std::nullopt);
    s.saveHoliday(y, {q("2026"), QDate(2026, 1, 1), q("New Year's Day"), {}}, std::nullopt);
    for (QDate outside : {QDate(2027, 1, 1), QDate(2025, 12, 31), QDate()}) {
        try {
            s.saveHoliday(y, {q("2026"), outside, q("X"), {}}, std::nullopt);
            ADD_FAILURE() << outside.toString().toStdString();
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), "Input date must within the Financial Date range!");
        }
    }
    // The same day once per region.
    EXPECT_THROW(s.saveHoliday(y, {q("2026"), QDate(2026, 1, 1), q("Again"), {}}, std::nullopt), InputError);
    s.saveHoliday(y, {q("2026"), QDate(2026, 1, 1), q("New Year STD"), q("std")}, std::nullopt);

    QStringList all;
    for (const PublicHoliday& h : s.holidays(y))
        all << h.date.toString(Qt::ISODate) + q(" ") + h.desc + q(" ") + h.state;
    EXPECT_EQ(all, (QStringList{q("2026-01-01 New Year's Day "), q("2026-01-01 New Year STD STD"),
                                q("2026-12-31 END OF YEAR ")}));
    const auto std = s.holidays(y, q("STD"));
    ASSERT_EQ(std.size(), 1);
    EXPECT_EQ(std.at(0).desc, "New Year STD");
    EXPECT_EQ(s.newHoliday(y, q("STD")).state, "STD");
    EXPECT_EQ(s.newHoliday(y, q("STD")).finPeriod, "2026");

    // A change moves the row; a delete removes only that region's row.
    s.saveHoliday(y, {q("2026"), QDate(2026, 12, 30), q("END OF YEAR"), {}},
                  PublicHoliday{q("2026"), QDate(2026, 12, 31), q("END OF YEAR"), {}});
    s.deleteHoliday({q("2026"), QDate(2026, 1, 1), {}, q("STD")});
    all.clear();
    for (const PublicHoliday& h : s.holidays(y))
        all << h.date.toString(Qt::ISODate) + q(" ") + h.state;
    EXPECT_EQ(all, (QStringList{q("2026-01-01 "), q("2026-12-30 ")}));
}

TEST_P(LeaveYearSetupTest, MenuModeRecomputeAsksTwiceAndReportsCompletionOnlyAfterIt)
{
    employee("E1", QDate(2020, 1, 1));
    LeaveYearSetupService s(context(), {});
    // No: nothing more.
    saveMenu(s, year2026(s));
    EXPECT_EQ(prompt_.texts(), (QStringList{q("Do you want to recalculate the leave entitlement ?")}));
    prompt_.clear();

    // Yes, then No: the year is loaded, nothing recomputed, still completed.
    const LeaveYearKey key{q("2026"), QString()};
    prompt_.answerYes(q("recalculate"));
    prompt_.answerNo(q("Annual Leave calculation"));
    auto r = s.save(*s.find(key), key, LeaveYearSetupMode::Menu, {}, prompt_, progress_);
    EXPECT_FALSE(r.recomputed);
    EXPECT_EQ(prompt_.texts().last(), " - COMPLETED - ");
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMPENT")), 0);
    prompt_.clear();

    // Yes twice inside a transaction of the caller's: the recompute leaves
    // it open, and rolling it back takes everything back.
    const int depth = db().transactionDepth();
    db().begin();
    LeaveYearSetup v = *s.find(key);
    v.cutOffDate = 15;
    prompt_.answerYes(q("recalculate"));
    prompt_.answerYes(q("Annual Leave calculation"));
    r = s.save(v, key, LeaveYearSetupMode::Menu, {}, prompt_, progress_);
    EXPECT_TRUE(r.recomputed);
    EXPECT_EQ(db().transactionDepth(), depth + 1);
    EXPECT_EQ(prompt_.texts().last(), " - COMPLETED - ");
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMPENT WHERE EMPCODE = 'E1' AND FIN_PERIOD = '2026' AND "
                      "LEAVE_CODE = 'ANNU'")),
              1);
    db().rollback();
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMPENT")), 0);
    EXPECT_EQ(s.find(key)->cutOffDate, 0);
}

// The created company's annual leave bands under "NONE", the codes a new
// employee gets: the year's recalculation works out each one's annual
// leave from his years of service, a first-year employee's pro-rated by
// his months in the year.
TEST_P(LeaveYearSetupTest, MenuModeRecomputeWorksOutTheAnnualLeaveFromTheCreatedBands)
{
    // Service counted in months to the end of the leave year: 18.5 months
    // (the second year, 8 days), 34.5 months (the third, 9), over 16 years
    // (14). The months before the year's anniversary keep the band of the
    // year of service they belong to: (5 x 7 + 7 x 8) / 12 = 7.58 and
    // (1 x 8 + 11 x 9) / 12 = 8.92. Prorated by service month, the year's
    // days accrue a twelfth a month, rounded down to the hundredth, the
    // hundredths left over going to the last months: by June 6 x 0.63.
    const struct {
        const char* empNo;
        QDate hired;
        const char* full;
        const char* byJune;
    } cases[] = {
        {"S2", QDate(2025, 6, 16), "7.58", "3.78"},
        {"T3", QDate(2024, 2, 5), "8.92", "4.44"},
        {"L9", QDate(2010, 5, 17), "14.00", "6.98"},
    };
    for (const auto& c : cases) {
        Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, MARITAL_STATUS, CATEGORY_CODE, JOB_GRADE_CODE, "
                           "LEAVE_SCHEME, HIRED_DATE) VALUES (:E, :N, 'F', 'S', 'NONE', 'NONE', 'NONE', :H)"),
                   {{q("E"), q(c.empNo)}, {q("N"), q("Name ") + q(c.empNo)}, {q("H"), c.hired}});
        Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'MASTER')"), {{q("E"), q(c.empNo)}});
    }
    period_.editPeriod = q("202612");
    period_.periodMonth = 12;
    LeaveYearSetupService s(context(), {});
    LeaveYearSetup v = s.newYear(q("2026"));
    v.startDate = QDate(2026, 1, 1);
    v.prorateMethod = q("M");
    v.currentMethod = q("P");
    prompt_.answerYes(q("recalculate"));
    prompt_.answerYes(q("Annual Leave calculation"));
    EXPECT_TRUE(s.save(v, std::nullopt, LeaveYearSetupMode::Menu, {}, prompt_, progress_).recomputed);
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.empNo);
        Query r(db(), q("SELECT [FULL] FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = '2026' AND LEAVE_CODE = 'ANNU'"));
        r.bind(q("E"), q(c.empNo));
        r.open();
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.money(q("FULL")), Money::parseOrThrow(q(c.full)));
        r.close();
        Query m(db(), q("SELECT TXTOTAL FROM EMP_LVTX WHERE EMPCODE = :E AND FIN_PERIOD = '2026' AND LEAVE_CODE = 'ANNU' "
                        "AND [YEAR] = '2026' AND [MONTH] = :M"));
        for (const auto& [month, total] : {std::pair{"06", c.byJune}, std::pair{"12", c.full}}) {
            m.bind(q("E"), q(c.empNo)).bind(q("M"), q(month));
            m.open();
            ASSERT_FALSE(m.eof()) << month;
            EXPECT_EQ(m.money(q("TXTOTAL")), Money::parseOrThrow(q(total))) << month;
            m.close();
        }
    }
}

// The year's annual leave of employees hired on either side of each
// anniversary, from the created bands under "NONE": n whole years of
// service at the year's end are still the n-th year, so a hire of 1 or 2
// January gets the band of that year (7 days in the first, a day more each
// year, 14 from the eighth). A hire of 31 December enters the next year of
// service on the year's last month, so that month alone takes the next
// band: (11 x 7 + 8) / 12 = 7.08 in the first year.
TEST_P(LeaveYearSetupTest, RecomputeGivesTheStatutoryAnnualLeaveOnEitherSideOfAnAnniversary)
{
    const struct {
        const char* empNo;
        QDate hired;
        const char* full;
    } cases[] = {
        {"Y1A", QDate(2026, 1, 1), "7.00"},    {"Y1B", QDate(2026, 1, 2), "7.00"},    {"Y1C", QDate(2025, 12, 31), "7.08"},
        {"Y2A", QDate(2025, 1, 1), "8.00"},    {"Y2B", QDate(2025, 1, 2), "8.00"},    {"Y2C", QDate(2024, 12, 31), "8.08"},
        {"Y3A", QDate(2024, 1, 1), "9.00"},    {"Y3B", QDate(2024, 1, 2), "9.00"},    {"Y3C", QDate(2023, 12, 31), "9.08"},
        {"Y4A", QDate(2023, 1, 1), "10.00"},   {"Y4B", QDate(2023, 1, 2), "10.00"},   {"Y4C", QDate(2022, 12, 31), "10.08"},
        {"Y5A", QDate(2022, 1, 1), "11.00"},   {"Y5B", QDate(2022, 1, 2), "11.00"},   {"Y5C", QDate(2021, 12, 31), "11.08"},
        {"Y6A", QDate(2021, 1, 1), "12.00"},   {"Y6B", QDate(2021, 1, 2), "12.00"},   {"Y6C", QDate(2020, 12, 31), "12.08"},
        {"Y7A", QDate(2020, 1, 1), "13.00"},   {"Y7B", QDate(2020, 1, 2), "13.00"},   {"Y7C", QDate(2019, 12, 31), "13.08"},
        {"Y8A", QDate(2019, 1, 1), "14.00"},   {"Y8B", QDate(2019, 1, 2), "14.00"},   {"Y8C", QDate(2018, 12, 31), "14.00"},
    };
    for (const auto& c : cases)
        addNoneEmployee(q(c.empNo), c.hired);
    recomputeYear2026(q("M"), q("P"));
    for (const auto& c : cases)
        EXPECT_EQ(annualFull(q(c.empNo)), q(c.full)) << c.empNo << " hired " << c.hired.toString(Qt::ISODate).toStdString();
}

// With both methods left blank the year is still prorated by month, and
// each employee's figure is his own: the same employees processed in two
// orders get the same days, the first of the run as much as the others.
TEST_P(LeaveYearSetupTest, RecomputeWithBlankMethodsGivesEachEmployeeHisOwnFigureInAnyOrder)
{
    // Hired 1 July 2026: half the first year's 7 days; 2 January 2026: the
    // whole first year; 1 July 2025: 7 days for the six months of the
    // first year, 8 for the six of the second; May 2010: 14.
    const struct {
        QDate hired;
        const char* full;
    } staff[] = {
        {QDate(2026, 7, 1), "3.50"}, {QDate(2026, 1, 2), "7.00"}, {QDate(2025, 7, 1), "7.50"}, {QDate(2010, 5, 17), "14.00"},
    };
    // The run takes the employees by number: forwards, then backwards.
    const struct {
        const char* prefix;
        bool reversed;
    } orders[] = {{"F", false}, {"R", true}};
    const int n = int(std::size(staff));
    for (const auto& o : orders)
        for (int i = 0; i < n; ++i)
            addNoneEmployee(q(o.prefix) + QString::number(o.reversed ? n - i : i + 1), staff[i].hired);
    recomputeYear2026(QString(), QString());
    for (const auto& o : orders)
        for (int i = 0; i < n; ++i) {
            const QString empNo = q(o.prefix) + QString::number(o.reversed ? n - i : i + 1);
            EXPECT_EQ(annualFull(empNo), q(staff[i].full)) << empNo.toStdString();
        }
}

TEST_P(LeaveYearSetupTest, MenuModeRecomputeWithoutALeaveYearFailsWithoutCompletion)
{
    // A year that covers a later month than the login period: the
    // recompute finds no year for the login period.
    LeaveYearSetupService s(context(), {});
    LeaveYearSetup v = year2026(s);
    v.period = q("2027");
    v.startDate = QDate(2027, 1, 1);
    prompt_.answerYes(q("recalculate"));
    EXPECT_THROW(s.save(v, std::nullopt, LeaveYearSetupMode::Menu, {}, prompt_, progress_), Error);
    EXPECT_FALSE(prompt_.texts().contains(q(" - COMPLETED - ")));
    // The row itself was stored before the recompute.
    EXPECT_TRUE(s.find({q("2027"), QString()}));
}

TEST_P(LeaveYearSetupTest, NewYearModeInitialisesTheComingYearWithTheCarryOptions)
{
    employee("E1", QDate(2020, 1, 1));
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    // The closing year: 14 days, 4 taken.
    Query::run(db(), q("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AENTITLE, AVAIL) "
                       "VALUES ('E1', '2026', 'ANNU', 14, 0, 0, 0, 0)"));
    Query::run(db(), q("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXTAKE, "
                       "TXENTITLE, TXBALANCE, TXBF) VALUES ('2026', 'E1', 'ANNU', '2026', '12', 14, 4, 14, 10, 0)"));
    period_.editPeriod = q("202612");
    LeaveYearSetupService closing(context(), {});

    LeaveYearSetup next = closing.prepareNewYear(q("2027"));
    EXPECT_EQ(next.period, "2027");
    next.startDate = QDate(2027, 1, 1);
    next.prorateMethod = q("M");
    next.currentMethod = q("F");
    LeaveYearCarryOptions carry;
    carry.carryMethod = 0;   // "All (Balance Leave)"
    const auto r = closing.save(next, std::nullopt, LeaveYearSetupMode::NewYear, carry, prompt_, progress_);
    EXPECT_TRUE(r.inserted);
    EXPECT_FALSE(prompt_.texts().contains(q("Unable to locate Leave Setup : Error Code A0001 ")));
    const auto annu = leave::ReadEntitlementRow(db(), q("E1"), q("2027"), q("ANNU"));
    ASSERT_TRUE(annu);
    EXPECT_EQ(annu->bf, money("10"));
    EXPECT_EQ(Query::scalar(db(), q("SELECT JAN FROM P_HIST1 WHERE USERID = '_2026' AND EMPCODE = 'E1'")).asMoney(),
              money("10"));
    EXPECT_EQ(closing.find({q("2027"), QString()})->endDate, QDate(2027, 12, 31));

    // "None": nothing carried. The row of the coming year is the one the
    // roll-over copied: the save changes it.
    carry.carryMethod = 4;
    closing.save(closing.prepareNewYear(q("2027")), std::nullopt, LeaveYearSetupMode::NewYear, carry, prompt_,
                 progress_);
    EXPECT_EQ(leave::ReadEntitlementRow(db(), q("E1"), q("2027"), q("ANNU"))->bf, money("0"));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027'")), 1);
}

TEST_P(LeaveYearSetupTest, NewYearModeFailureStopsTheRollOverAndLeavesNothingHalfDone)
{
    employee("E1", QDate(2020, 1, 1));
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    period_.editPeriod = q("202612");
    LeaveYearSetupService closing(context(), {});
    // The ledger the initialisation writes is gone: every employee fails.
    db().execScript(q("DROP TABLE EMP_LVTX"));
    LeaveYearSetup next = closing.prepareNewYear(q("2027"));
    next.startDate = QDate(2027, 1, 1);
    EXPECT_THROW(closing.save(next, std::nullopt, LeaveYearSetupMode::NewYear, {}, prompt_, progress_), Error);
    EXPECT_FALSE(closing.find({q("2027"), QString()}));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMPENT WHERE FIN_PERIOD = '2027'")), 0);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM USERAUDIT WHERE TABLE_NAME = 'LEAVESET' AND FIELD_NAME = 'PERIOD' AND "
                      "NEW_VALUE = '2027'")),
              0);
}

// ---- the window ---------------------------------------------------------------------------------

class LeaveYearSetupFormTest : public LeaveYearSetupTest {
protected:
    template <class W>
    W* child(QWidget& form, const char* name)
    {
        W* w = form.findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    leave::LeaveYearFormOptions menuOptions()
    {
        leave::LeaveYearFormOptions o;
        o.loginPeriod = period_.editPeriod;
        return o;
    }
    void typeCell(QTableWidget* grid, int row, int column, const QString& text)
    {
        grid->setCurrentCell(row, column);
        grid->item(row, column)->setText(text);
    }
};

TEST_P(LeaveYearSetupFormTest, MenuModeOpensOnTheCoveringYearAndSavesAStartDate)
{
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    LeaveYearSetup y2025 = year2026(s);
    y2025.period = q("2025");
    y2025.startDate = QDate(2025, 1, 1);
    saveMenu(s, y2025);
    Query::run(db(), q("DELETE FROM USERAUDIT"));
    prompt_.clear();

    leave::TFormlvSETUP form(s, prompt_, progress_, menuOptions());
    EXPECT_EQ(form.windowTitle(), "Leave Setup");
    auto* period = child<QComboBox>(form, "cboPeriod");
    EXPECT_EQ(period->currentText(), "2026");
    EXPECT_EQ(child<QLineEdit>(form, "edtEnd")->text(), "31/12/2026");
    EXPECT_EQ(child<QPushButton>(form, "BitBtnSave")->text(), "&Save");
    EXPECT_FALSE(child<QComboBox>(form, "cboLeaveBF")->isEnabled());   // only under an anniversary method
    auto* tabs = child<QTabWidget>(form, "PageControl1");
    EXPECT_EQ(tabs->tabText(0), "Method/Holiday Table");
    EXPECT_EQ(tabs->tabText(1), "B/F Method (E Module)");

    // The cut-off box refuses 94 and keeps what it had; 95 stays.
    auto* cutOff = child<QSpinBox>(form, "spnCutOff");
    cutOff->setValue(94);
    EXPECT_EQ(cutOff->value(), 0);
    EXPECT_EQ(prompt_.texts(), (QStringList{q("Value must be in the range of 0 to 31 ")}));
    cutOff->setValue(95);
    EXPECT_EQ(cutOff->value(), 95);
    cutOff->setValue(0);

    // Leaving the start date moves it to the first of its month ...
    auto* start = child<QDateEdit>(form, "dtpStart");
    start->setDate(QDate(2026, 4, 15));
    emit start->editingFinished();
    EXPECT_EQ(start->date(), QDate(2026, 4, 1));
    EXPECT_EQ(child<QLineEdit>(form, "edtEnd")->text(), "31/03/2027");
    // ... except under "J", where 15 April 2024 gives 31 March 2025.
    auto* prorate = child<QComboBox>(form, "cboProrate");
    prorate->setCurrentIndex(prorate->findData(q("J")));
    start->setDate(QDate(2024, 4, 15));
    emit start->editingFinished();
    EXPECT_EQ(start->date(), QDate(2024, 4, 15));
    EXPECT_EQ(child<QLineEdit>(form, "edtEnd")->text(), "31/03/2025");
    prorate->setCurrentIndex(prorate->findData(q("Z")));
    EXPECT_TRUE(child<QComboBox>(form, "cboLeaveBF")->isEnabled());
    prorate->setCurrentIndex(prorate->findData(q("M")));

    // Only the start date changed: three audit lines.
    start->setDate(QDate(2026, 2, 1));
    emit start->editingFinished();
    prompt_.clear();
    prompt_.answerNo(q("recalculate"));
    form.BitBtnSaveClick();
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(s.find({q("2026"), QString()})->startDate, QDate(2026, 2, 1));
    EXPECT_EQ(s.find({q("2026"), QString()})->endDate, QDate(2027, 1, 31));
    EXPECT_EQ(auditLines(), (QStringList{q("CHANGE|2026|2026|"), q("CHANGE|START_DATE|01/01/2026|01/02/2026"),
                                         q("CHANGE|END_DATE|31/12/2026|31/01/2027")}));

    // Choosing another year shows it.
    period->setCurrentIndex(0);
    emit period->activated(0);
    EXPECT_EQ(period->currentText(), "2025");
    EXPECT_EQ(child<QLineEdit>(form, "edtEnd")->text(), "31/12/2025");
}

// The company's administrator types the start date of a leave year that
// holds no leave yet, the first one above all; once the year holds leave,
// only the maintenance user moves it.
TEST_P(LeaveYearSetupFormTest, StartDateIsTheAdministratorsUntilTheYearHoldsLeave)
{
    LeaveYearSetupService s(context(), {});
    ASSERT_FALSE(s.context().isMaintenanceUser());
    {
        leave::TFormlvSETUP form(s, prompt_, progress_, menuOptions());
        EXPECT_TRUE(child<QDateEdit>(form, "dtpStart")->isEnabled());
    }
    EXPECT_TRUE(s.startDateEditable(std::nullopt));
    saveMenu(s, year2026(s));
    const LeaveYearKey key{q("2026"), QString()};
    EXPECT_TRUE(s.startDateEditable(key));
    // A moved start date of the empty year is saved.
    LeaveYearSetup moved = *s.find(key);
    moved.startDate = QDate(2026, 2, 1);
    saveMenu(s, moved, key);
    EXPECT_EQ(s.find(key)->startDate, QDate(2026, 2, 1));

    // A day of leave in the year.
    Query::run(db(), q("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], [DAY]) VALUES ('ANNU', 'E001', :D, 1)"),
               {{q("D"), QDate(2026, 3, 10)}});
    EXPECT_TRUE(s.hasLeaveRecords(*s.find(key)));
    EXPECT_FALSE(s.startDateEditable(key));
    {
        leave::TFormlvSETUP form(s, prompt_, progress_, menuOptions());
        EXPECT_FALSE(child<QDateEdit>(form, "dtpStart")->isEnabled());
    }
    moved.startDate = QDate(2026, 1, 1);
    EXPECT_THROW(saveMenu(s, moved, key), InputError);
    EXPECT_EQ(s.find(key)->startDate, QDate(2026, 2, 1));
    // Its other settings still change.
    LeaveYearSetup methods = *s.find(key);
    methods.currentMethod = q("R");
    saveMenu(s, methods, key);
    EXPECT_EQ(s.find(key)->currentMethod, q("R"));

    // The maintenance user moves it; a user without the write right types
    // no start date at all.
    leave::LeaveContext maintenance = context();
    maintenance.maintenanceUserId = user_.userId;
    LeaveYearSetupService m(maintenance, {});
    EXPECT_TRUE(m.startDateEditable(key));
    saveMenu(m, moved, key);
    EXPECT_EQ(m.find(key)->startDate, QDate(2026, 1, 1));
    LeaveYearSetupService readOnly(context(false), {});
    EXPECT_FALSE(readOnly.startDateEditable(std::nullopt));
}

TEST_P(LeaveYearSetupFormTest, NoYearCoversTheLoginMonth)
{
    LeaveYearSetupService s(context(), {});
    LeaveYearSetup y = year2026(s);
    y.period = q("2024");
    y.startDate = QDate(2024, 1, 1);
    saveMenu(s, y);
    leave::TFormlvSETUP form(s, prompt_, progress_, menuOptions());
    EXPECT_EQ(child<QComboBox>(form, "cboPeriod")->currentText(), "");
    EXPECT_EQ(child<QDateEdit>(form, "dtpStart")->date(), QDate(2024, 1, 1));
    // A save with the period box empty is refused and stores nothing.
    prompt_.clear();
    form.BitBtnSaveClick();
    EXPECT_EQ(prompt_.texts().size(), 1);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET")), 1);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = ''")), 0);
}

TEST_P(LeaveYearSetupFormTest, HolidayGridKeepsTheYearsHolidays)
{
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    Query::run(db(), q("DELETE FROM PUBLIC"));
    s.saveHoliday(*s.find({q("2026"), QString()}), {q("2026"), QDate(2026, 8, 10), q("National Day"), {}},
                  std::nullopt);
    prompt_.clear();
    leave::TFormlvSETUP form(s, prompt_, progress_, menuOptions());
    auto* grid = child<QTableWidget>(form, "gridHoliday");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Holiday");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Description");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "STATE");
    EXPECT_EQ(grid->item(0, 0)->text(), "10/08/2026");

    // A new row dated the day after the year's end is refused and stays
    // unsaved; on the year's last day it is stored.
    form.insertHoliday();
    ASSERT_EQ(grid->rowCount(), 2);
    const int row = grid->currentRow();
    typeCell(grid, row, 1, q("Year end"));
    typeCell(grid, row, 0, q("01/01/2027"));
    prompt_.answerNo(q("recalculate"));
    form.BitBtnSaveClick();
    EXPECT_TRUE(prompt_.texts().contains(q("Input date must within the Financial Date range!")));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PUBLIC")), 1);
    typeCell(grid, row, 0, q("31/12/2026"));
    prompt_.answerNo(q("recalculate"));
    form.BitBtnSaveClick();
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PUBLIC WHERE FINPERIOD = '2026' AND [DESC] = 'Year end'")), 1);
    EXPECT_EQ(s.holidays(*s.find({q("2026"), QString()})).last().date, QDate(2026, 12, 31));

    // F4 deletes the current holiday after its question.
    grid->setCurrentCell(0, 0);
    prompt_.answerYes(q("Are you sure to delete Public Holiday ?"));
    form.deleteHoliday();
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PUBLIC")), 1);
    EXPECT_EQ(grid->rowCount(), 1);

    // A region typed that the code table lacks goes to the code set-up;
    // refused there, the row keeps its blank region.
    QStringList asked;
    leave::LeaveYearFormOptions o = menuOptions();
    o.openRegionSetup = [&](const QString& code) {
        asked << code;
        return false;
    };
    leave::TFormlvSETUP form2(s, prompt_, progress_, o);
    auto* grid2 = child<QTableWidget>(form2, "gridHoliday");
    typeCell(grid2, 0, 2, q("jhr"));
    EXPECT_EQ(asked, QStringList{q("JHR")});
    EXPECT_EQ(grid2->item(0, 2)->text(), "");
}

TEST_P(LeaveYearSetupFormTest, ClosingWithChangesAsksAndNoKeepsTheStoredRow)
{
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    prompt_.clear();
    leave::TFormlvSETUP form(s, prompt_, progress_, menuOptions());
    child<QSpinBox>(form, "spnCutOff")->setValue(20);
    prompt_.answerNo(q("Data Change ,Save?"));
    form.reject();
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(s.find({q("2026"), QString()})->cutOffDate, 0);

    leave::TFormlvSETUP again(s, prompt_, progress_, menuOptions());
    child<QSpinBox>(again, "spnCutOff")->setValue(20);
    prompt_.answerYes(q("Data Change ,Save?"));
    prompt_.answerNo(q("recalculate"));
    again.reject();
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(s.find({q("2026"), QString()})->cutOffDate, 20);
    EXPECT_FALSE(again.initialiseRequested());
}

TEST_P(LeaveYearSetupFormTest, NewYearModeShowsTheDatesAndProceeds)
{
    employee("E1", QDate(2020, 1, 1));
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    period_.editPeriod = q("202612");
    LeaveYearSetupService closing(context(), {});
    // As the roll-over leaves it: the coming year's row copied.
    LeaveYearSetup copied = *closing.find({q("2026"), QString()});
    copied.period = q("2027");
    copied.startDate = QDate(2027, 1, 1);
    saveMenu(closing, copied);
    prompt_.clear();

    leave::LeaveYearFormOptions o;
    o.mode = LeaveYearSetupMode::NewYear;
    o.newYearRow = closing.prepareNewYear(q("2027"));
    o.carry.carryMethod = 4;
    leave::TFormlvSETUP form(closing, prompt_, progress_, o);
    auto* save = child<QPushButton>(form, "BitBtnSave");
    EXPECT_EQ(save->text(), "Proceed to initialise");
    EXPECT_TRUE(child<QPushButton>(form, "BitBtn1")->isHidden());
    EXPECT_TRUE(child<QGroupBox>(form, "GroupBoxMethods")->isHidden());
    auto* tabs = child<QTabWidget>(form, "PageControl1");
    EXPECT_FALSE(tabs->isTabVisible(1));
    auto* period = child<QComboBox>(form, "cboPeriod");
    EXPECT_FALSE(period->isEnabled());
    EXPECT_EQ(period->currentText(), "2027");
    EXPECT_EQ(child<QLineEdit>(form, "edtEnd")->text(), "31/12/2027");
    EXPECT_FALSE(form.initialiseRequested());

    save->click();
    EXPECT_TRUE(form.initialiseRequested()) << prompt_.texts().join(q("|")).toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_TRUE(form.confirmedYear());
    EXPECT_EQ(form.confirmedYear()->period, q("2027"));
    EXPECT_EQ(form.confirmedYear()->endDate, QDate(2027, 12, 31));
    // The window returns the year; the roll-over saves and initialises it.
    EXPECT_FALSE(leave::ReadEntitlementRow(db(), q("E1"), q("2027"), q("ANNU")));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027'")), 1);
}

// "Proceed to initialise" refuses values a save would refuse and keeps the
// window open for the user to correct them; it writes nothing either way.
TEST_P(LeaveYearSetupFormTest, NewYearModeRefusesInvalidValuesWithoutWriting)
{
    employee("E1", QDate(2020, 1, 1));
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    period_.editPeriod = q("202612");
    LeaveYearSetupService closing(context(), {});
    prompt_.clear();
    leave::LeaveYearFormOptions o;
    o.mode = LeaveYearSetupMode::NewYear;
    o.newYearRow = closing.prepareNewYear(q("2027"));
    o.newYearRow->startDate = QDate();
    leave::TFormlvSETUP form(closing, prompt_, progress_, o);
    form.show();
    auto* save = child<QPushButton>(form, "BitBtnSave");
    save->click();
    EXPECT_FALSE(form.initialiseRequested());
    EXPECT_FALSE(form.confirmedYear());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(prompt_.wasShown(q("Please enter the start date of the leave year!"))) << prompt_.texts().join(q("|")).toStdString();

    child<QDateEdit>(form, "dtpStart")->setDate(QDate(2027, 1, 1));
    save->click();
    EXPECT_TRUE(form.initialiseRequested()) << prompt_.texts().join(q("|")).toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_TRUE(form.confirmedYear());
    EXPECT_EQ(form.confirmedYear()->startDate, QDate(2027, 1, 1));
    EXPECT_EQ(form.confirmedYear()->endDate, QDate(2027, 12, 31));
    EXPECT_FALSE(closing.find({q("2027"), QString()}));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMPENT WHERE FIN_PERIOD = '2027'")), 0);
}

// The main window's "Leave Administration" opens the window; afterwards
// the session knows the year and the action log has its line.
TEST_P(LeaveYearSetupFormTest, LeaveAdministrationCommandOpensTheWindow)
{
    LeaveYearSetupService s(context(), {});
    saveMenu(s, year2026(s));
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    ASSERT_TRUE(commands.has(q("LeaveSetup1")));
    common::Session session;
    session.Db = &db();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.setPeriod(q("202603"));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<leave::TFormlvSETUP*>(w); f && f->isVisible()) {
                shown = true;
                EXPECT_EQ(f->findChild<QComboBox*>(q("cboPeriod"))->currentText(), "2026");
                f->reject();
            }
    });
    shell::CommandContext cc{session, db(), prompt_, nullptr, q("LeaveSetup1"), {}};
    EXPECT_TRUE(commands.run(q("LeaveSetup1"), cc));
    EXPECT_TRUE(shown);
    EXPECT_EQ(session.LeaveSetupKey, "2026");
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Leave Setup Log in'")), 1);
}

VELTO_DB_TEST_SUITE(LeaveYearSetupTest);
VELTO_DB_TEST_SUITE(LeaveYearSetupFormTest);

} // namespace
} // namespace velto::test
