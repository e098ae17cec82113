// The run steps of customers' GL IDs: the public holidays' accrual, the
// worked hours, the vacation accrual of a workbook and the lines coded from
// the employees' codes, worked out, posted, and posted inside a run.

#include "journal/customer_steps.h"
#include "journal/gl_setup.h"
#include "journal/journal_run.h"
#include "journal/line_store.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

// The expected figures fit twelve salaries spread over 52 weeks of the working days, times the
// holidays: 2600 * 12 / (52 * 5) is 120.00 a day, so two holidays give 240.00. Rounding comes
// last: 1000 gives 46.1538 a day and 138.46 for three days, where a daily rate rounded first to
// 46.15 would give 138.45. A working week of zero days must yield 0.00 and not divide by zero.
TEST(PublicHolidayAccrual, DailyRateTimesHolidaysToTheCent)
{
    struct Case { const char* salary; int days, holidays; const char* accrual; };
    for (const Case& c : {Case{"2600", 5, 2, "240.00"}, Case{"2600", 5, 0, "0.00"}, Case{"3000", 6, 1, "115.38"},
                          Case{"1000", 5, 3, "138.46"}, Case{"1234.56", 5, 1, "56.98"}, Case{"2600", 0, 2, "0.00"}})
        EXPECT_EQ(PublicHolidayAccrual(m(c.salary), c.days, c.holidays), m(c.accrual)) << c.salary << " " << c.days << " " << c.holidays;
}

// Builds the smallest setup the accrual can post with: a credit and a debit line "PH", and for
// each side a header under category K1 that names the account, 2500 or 6500. The credit line
// stands first, and the expected results number the lines in this order, A1 for the credit and A2
// for the debit. The control text goes on both lines, so a case switches both sides together.
GlSetup holidaySetup(const char* control)
{
    GlSetup s;
    s.lines.push_back({QStringLiteral("C"), QStringLiteral("PH"), QStringLiteral("PH accrued"), {}, QLatin1String(control), 0, {}});
    s.lines.push_back({QStringLiteral("D"), QStringLiteral("PH"), QStringLiteral("PH cost"), {}, QLatin1String(control), 0, {}});
    s.headers.insert(GlSetup::headerKey(QStringLiteral("C"), QStringLiteral("K1"), QStringLiteral("PH")),
                     GlHeaderRow{QStringLiteral("C"), QStringLiteral("K1"), QStringLiteral("PH"), QStringLiteral("2500"), {}, {}, {}, {}, {}});
    s.headers.insert(GlSetup::headerKey(QStringLiteral("D"), QStringLiteral("K1"), QStringLiteral("PH")),
                     GlHeaderRow{QStringLiteral("D"), QStringLiteral("K1"), QStringLiteral("PH"), QStringLiteral("6500"), {}, {}, {}, {}, {}});
    return s;
}

// The percentages are taken as given and need not add up to 100, which lets the cases try short
// and empty splits. Salary 2600 and five days a week make a daily rate of 120.00, so two holidays
// are 240.00 in the cases below.
HolidayAccrualEmployee holidayEmployee(std::vector<std::pair<const char*, const char*>> rows, const char* payType = "M")
{
    // K1 has to match the category in the header keys of holidaySetup, or no account is found. CC1
    // and D1 show up in the control X case, as account and as cost centre.
    HolidayAccrualEmployee e{QStringLiteral("E1"), QLatin1String(payType), QStringLiteral("K1"), QStringLiteral("CC1"),
                             QStringLiteral("D1"), m("2600"), 5, {}};
    for (const auto& [cc, pct] : rows)
        e.costCentres.push_back({QLatin1String(cc), {}, m(pct), {}});
    return e;
}

// One text row per line, in the store's order, so a comparison checks the posting order as well as
// the contents. The foreign amount is shown to four decimals because the worked hours are carried
// there; for the holiday accrual it has to stay 0.0000.
std::string stepLines(const LineStore& s)
{
    std::string out;
    for (const JournalLine& l : s.lines())
        out += (l.side() + QLatin1Char('|') + l.costCentre() + QLatin1Char('|') + l.account() + QLatin1Char('|') + l.glLine()
                + QLatin1Char('|') + l.description + QLatin1Char('|') + l.amount.toString() + QLatin1Char('|')
                + l.foreignAmount.toString(4) + QLatin1Char('\n'))
                   .toStdString();
    return out;
}

TEST(PublicHolidayAccrual, PostedOnBothLinesOverTheCostCentres)
{
    struct Case {
        const char* name;
        const char* control;
        HolidayAccrualEmployee e;
        int holidays;
        std::string lines;
        QStringList errors;
    };
    // Without control X the cost centre is left off the line, so the shares of CC1 and CC2 fall on
    // the same key and add up to one line: 60 percent of 240.00 is 144.00 and the last share
    // 96.00. With 60 and 30 percent the last share is again the rest, 96.00 and not 72.00, so the
    // full 240.00 is booked although the message is raised. An empty split has no share to take
    // the rest and books nothing.
    const std::vector<Case> cases{
        {"two cost centres on the accounts of PH", "", holidayEmployee({{"CC1", "60"}, {"CC2", "40"}}), 2,
         "C||2500|A1|PH accrued|240.00|0.0000\nD||6500|A2|PH cost|240.00|0.0000\n", {}},
        {"control X: the cost centre as account, the department as cost centre", "X", holidayEmployee({{"CC1", "100"}}), 2,
         "C|D1|CC1|A1|PH accrued|240.00|0.0000\nD|D1|CC1|A2|PH cost|240.00|0.0000\n", {}},
        {"hourly paid: nothing", "", holidayEmployee({{"CC1", "100"}}, "HOURLY"), 2, "", {}},
        {"no holidays: nothing", "", holidayEmployee({{"CC1", "100"}}), 0, "", {}},
        {"no cost centres: nothing but the message", "", holidayEmployee({}), 2, "", {"Empcode E1 CostCtr must be 100% !"}},
        {"60 and 30 percent: the last takes the rest, and the message", "", holidayEmployee({{"CC1", "60"}, {"CC2", "30"}}), 2,
         "C||2500|A1|PH accrued|240.00|0.0000\nD||6500|A2|PH cost|240.00|0.0000\n", {"Empcode E1 CostCtr must be 100% !"}},
    };
    // Setup and store are made anew for each case, since lines with the same key add up and errors
    // collect in the store.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GlSetup setup = holidaySetup(c.control);
        LineStore s;
        PostPublicHolidayAccrual(setup, c.e, c.holidays, s);
        EXPECT_EQ(stepLines(s), c.lines);
        EXPECT_EQ(s.errors(), c.errors);
    }
}

// The credit line comes first and its header is still there, so a step that posted while looking
// up accounts would leave 240.00 on the credit side alone. Both accounts have to be found before
// the first posting, or the journal goes out of balance.
TEST(PublicHolidayAccrual, AMissingAccountBooksNeitherSide)
{
    GlSetup setup = holidaySetup("");
    // Removes the header and keeps the debit line itself, so the message comes from the missing
    // account and not from a missing line.
    setup.headers.remove(GlSetup::headerKey(QStringLiteral("D"), QStringLiteral("K1"), QStringLiteral("PH")));
    LineStore s;
    PostPublicHolidayAccrual(setup, holidayEmployee({{"CC1", "100"}}), 2, s);
    EXPECT_EQ(stepLines(s), "");
    EXPECT_EQ(s.errors(), QStringList{QStringLiteral("Unable to locate Category : PH DR/CR : D Employee# E1")});
}

// A pay day counts as 8.8 hours and the overtime is added as it stands: 21.5 * 8.8 is 189.2, plus
// 10 makes 199.2. EXPECT_DOUBLE_EQ allows for the last binary digits, as 8.8 has no exact double.
TEST(WorkedHours, PayDaysAndOvertime)
{
    struct Case { const char* days; double overtime, hours; };
    for (const Case& c : {Case{"21.5", 10, 199.2}, Case{"0", 0, 0}, Case{"22", 0.5, 194.1}, Case{"1", 0.25, 9.05}})
        EXPECT_DOUBLE_EQ(WorkedHours(m(c.days), c.overtime), c.hours) << c.days;
}

// The hours are a statistic and not money: they are added to the foreign amount of a line already
// posted, and the 3000.00 stays as it is. Two calls for the same cost centre add up, 199.2 + 8.8 =
// 208.0. CC9 has no header for line "1000", so its 5 hours neither change the basic line nor open
// a new one.
TEST(WorkedHours, RideOnTheCostCentresBasicLine)
{
    GlSetup setup;
    setup.lines.push_back({QStringLiteral("D"), QStringLiteral("1000"), QStringLiteral("Basic pay"), {}, {}, 0, {}});
    // The header is keyed by the cost centre CC1 itself, while the posted line carries the mapped
    // code ACC1. The blanks around 6000 check that the account is trimmed before the line is
    // sought.
    setup.headers.insert(GlSetup::headerKey(QStringLiteral("D"), QStringLiteral("CC1"), QStringLiteral("1000")),
                         GlHeaderRow{QStringLiteral("D"), QStringLiteral("CC1"), QStringLiteral("1000"), QStringLiteral(" 6000 "), {}, {}, {}, {}, {}});
    setup.costCentreCodes.insert(QStringLiteral("CC1"), QStringLiteral("ACC1"));
    LineStore s;
    JournalLine basic;
    basic.key = {QStringLiteral("D"), QStringLiteral("ACC1"), QStringLiteral("6000"), {}, {}, QStringLiteral("1000"), {}};
    basic.description = QStringLiteral("Basic pay");
    s.post(-1, basic, m("3000"));
    PostWorkedHoursStatistic(setup, QStringLiteral(" CC1 "), 199.2, s);
    PostWorkedHoursStatistic(setup, QStringLiteral("CC1"), 8.8, s);
    PostWorkedHoursStatistic(setup, QStringLiteral("CC9"), 5, s);   // no line "1000" for it
    EXPECT_EQ(stepLines(s), "D|ACC1|6000|1000|Basic pay|3000.00|208.0000\n");
}

// The accrual worksheet: column A the cost centre, L the amount (a number,
// or a text as typed), by 1-based row.
struct SheetRow {
    int row;
    const char* costCentre;
    sheet::CellValue amount;
};
// Turns the 1-based rows of the cases, as a user counts them in the worksheet, into the zero-based
// cells of the sheet: row 2 becomes index 1, and column L is index 11. Rows not listed stay blank,
// and the cases use such gaps to end a block.
sheet::Sheet vacationSheet(const std::vector<SheetRow>& rows)
{
    sheet::Sheet s(QStringLiteral("Accrual"));
    for (const SheetRow& r : rows) {
        // An empty text leaves column A unset instead of storing an empty string there. The
        // pointer is dereferenced, so a row must give a text, if only "".
        if (*r.costCentre)
            s.set(r.row - 1, 0, sheet::CellValue::str(QLatin1String(r.costCentre)));
        s.set(r.row - 1, 11, r.amount);
    }
    return s;
}

// Differs from stepLines in showing the journal line number in place of the GL line and the
// foreign amount. The accrual's lines all expect number 1, which is also how the run test at the
// end picks them out of GLCOST.
std::string vacationLines(const LineStore& s)
{
    std::string out;
    for (const JournalLine& l : s.lines())
        out += (l.side() + QLatin1Char('|') + l.costCentre() + QLatin1Char('|') + l.account() + QLatin1Char('|') + l.description
                + QLatin1Char('|') + l.amount.toString() + QLatin1Char('|') + QString::number(l.journalLineNo) + QLatin1Char('\n'))
                   .toStdString();
    return out;
}

// Each worksheet row is booked on its cost centre and, the other way round, on the offset account.
// Offset postings of one block add up in a single line, which sits where the block's first row
// opened it, so it appears second in the expected text and not at the end.
TEST(VacationAccrual, TheWorksheetsBlocksOnTheCostCentresAndTheOffset)
{
    const auto n = [](double v) { return sheet::CellValue::num(v); };
    const auto t = [](const char* v) { return sheet::CellValue::str(QLatin1String(v)); };
    // The four numbers are the first and last row of the accrual, then of the reversal, both ends
    // included and 1-based. The workbook path stays empty because the sheet is handed to the step
    // directly.
    const VacationAccrualSetup rows{QStringLiteral("7100"), QStringLiteral("2150"), {}, 2, 4, 6, 7};
    // Row keys left unset are not the same as zero: the step then finds the blocks by their blank
    // rows and tells the user of each key it lacks.
    const VacationAccrualSetup noRows{QStringLiteral("7100"), QStringLiteral("2150"), {}, {}, {}, {}, {}};
    std::vector<SheetRow> twelveBlanksThenReversal{{2, "CC1", n(50)}, {20, "CC2", n(25.25)}};
    struct Case {
        const char* name;
        VacationAccrualSetup setup;
        std::vector<SheetRow> rows;
        std::string lines;
        QStringList said;
    };
    // In the first case the offset is the net of the accrual block: 100.50 - 40.00 + 20.00 =
    // 80.50. Row 5 lies between the blocks, so its 999 is not read. In the second, rows 3 to 13
    // are eleven blanks and end the accrual, so row 20 falls in the reversal and becomes a debit.
    // In the third, rows 2 to 11 are ten blanks and row 12 still counts, but rows 13 to 23 end the
    // block before row 24, although the last row given is 40.
    const std::vector<Case> cases{
        // CC2's negative accrual turns to a debit; the reversal books the
        // other way; a typed amount is read; a zero row books nothing.
        {"accrual and reversal rows",
         rows,
         {{2, "CC1", n(100.5)}, {3, "CC2", n(-40)}, {4, "CC1", t(" 20.00 ")}, {5, "CC9", n(999)}, {6, "CC1", n(30)},
          {7, "CC3", n(10)}, {8, "CC4", n(0)}},
         "C|CC1|7100|Apr26 Vacation and PTO Accrued|120.50|1\n"
         "D||2150|Apr26 Accrued VAC & PTO|80.50|1\n"
         "D|CC2|7100|Apr26 Vacation and PTO Accrued|40.00|1\n"
         "D|CC1|7100|Apr26 Vacation and PTO Accrued|30.00|1\n"
         "C||2150|Apr26 Accrued VAC & PTO|40.00|1\n"
         "D|CC3|7100|Apr26 Vacation and PTO Accrued|10.00|1\n",
         {}},
        // Without the row keys: from row 2 until more than 10 blank rows,
        // then the reversal from the row after, its blanks counted anew.
        {"no row keys", noRows, twelveBlanksThenReversal,
         "C|CC1|7100|Apr26 Vacation and PTO Accrued|50.00|1\n"
         "D||2150|Apr26 Accrued VAC & PTO|50.00|1\n"
         "D|CC2|7100|Apr26 Vacation and PTO Accrued|25.25|1\n"
         "C||2150|Apr26 Accrued VAC & PTO|25.25|1\n",
         {"Unable to locate Row1!", "Unable to locate Row2!", "Unable to locate Row3!", "Unable to locate Row4!"}},
        // Ten blank rows keep the block going, the eleventh ends it.
        {"ten blanks go on, eleven end the block",
         {QStringLiteral("7100"), QStringLiteral("2150"), {}, 1, 40, 30, 30},
         {{1, "CC1", n(10)}, {12, "CC2", n(5)}, {24, "CC3", n(99)}},
         "C|CC1|7100|Apr26 Vacation and PTO Accrued|10.00|1\n"
         "D||2150|Apr26 Accrued VAC & PTO|15.00|1\n"
         "C|CC2|7100|Apr26 Vacation and PTO Accrued|5.00|1\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedPrompt prompt;
        LineStore s;
        // The date supplies the "Apr26" in front of the descriptions. Missing row keys are
        // reported through the prompt and the posting still goes on, which is why the second case
        // expects both lines and messages.
        PostVacationAccrual(vacationSheet(c.rows), c.setup, QDate(2026, 4, 1), prompt, s);
        EXPECT_EQ(vacationLines(s), c.lines);
        EXPECT_EQ(prompt.texts(), c.said);
        // Holds for every case whatever the signs, because each amount is booked on two sides. In
        // the first case both sides come to 160.50: debits of 80.50, 40.00, 30.00 and 10.00
        // against credits of 120.50 and 40.00.
        Money debit, credit;
        for (const JournalLine& l : s.lines())
            (l.side() == QLatin1String("D") ? debit : credit) += l.amount;
        EXPECT_EQ(debit, credit);
    }
}

// PARA1 to PARA3 are taken as text, PARA4 to PARA7 as row numbers with blanks around them ignored,
// so " 5 " is 5. A key that is not among the options gives an empty optional, which
// PostVacationAccrual tells apart from a given row.
TEST(VacationAccrual, TheGlOptionsNameTheAccountsTheWorkbookAndTheRows)
{
    const VacationAccrualSetup s = VacationAccrualSetupOf({{QStringLiteral("PARA1"), QStringLiteral("7100")},
                                                           {QStringLiteral("PARA2"), QStringLiteral("2150")},
                                                           {QStringLiteral("PARA3"), QStringLiteral("/data/vac.xlsx")},
                                                           {QStringLiteral("PARA4"), QStringLiteral(" 5 ")},
                                                           {QStringLiteral("PARA7"), QStringLiteral("90")}});
    EXPECT_EQ(s.accrualAccount, QStringLiteral("7100"));
    EXPECT_EQ(s.offsetAccount, QStringLiteral("2150"));
    EXPECT_EQ(s.workbook, QStringLiteral("/data/vac.xlsx"));
    EXPECT_EQ(s.accrualFirst, std::optional<int>(5));
    EXPECT_EQ(s.accrualLast, std::nullopt);
    EXPECT_EQ(s.reversalFirst, std::nullopt);
    EXPECT_EQ(s.reversalLast, std::optional<int>(90));
}

// Runs the whole journal against a database, with two employees whose pay records balance by
// themselves: 2600.00 and 3000.00 on each side, 5600.00 in all. The totals expected in the tests
// below start from that sum, so a change to these pay records shifts them.
class CustomerStepRunTest : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base class comes first, as everything after it works on db(); the tables must then
        // exist before the setup, the employees and the pay records can be written.
        DbTest::SetUp();
        test::createJournalTables(db());
        if (!db().tableExists(QStringLiteral("PUBLIC")))
            db().createTable(db::Catalogue::instance().get(QStringLiteral("PUBLIC")));
        test::addStandardGlSetup(db(), {});
        test::addJournalEmployee(db(), QStringLiteral("E1"), user, QStringLiteral("CC1"));
        test::addJournalEmployee(db(), QStringLiteral("E2"), user, QStringLiteral("CC2"));
        // BASIC is posted as the debit and NETT_WAGE as the credit, so the two must be equal for
        // the run to balance. PAYDAY is not money: it feeds the worked hours, 21.5 days here and
        // 22 for E2.
        test::addPayRecord(db(), QStringLiteral("E1"),
                           {{"BASIC", m("2600")}, {"PAYDAY", m("21.5")}, {"NETT_WAGE", m("2600")}, {"BANKAMT", m("2600")}});
        test::addPayRecord(db(), QStringLiteral("E2"),
                           {{"BASIC", m("3000")}, {"PAYDAY", m("22")}, {"NETT_WAGE", m("3000")}, {"BANKAMT", m("3000")}});
    }
    void sql(const char* text) { db::Query::run(db(), QString::fromLatin1(text)); }
    // The GL ID decides which customer's step takes part in the run, so a test picks its step by
    // this text alone. The fixture's prompt is passed along, and a test can look there for what
    // the user was told.
    JournalResult run(const char* glId) { return test::runJournalAs(db(), QLatin1String(glId), user, prompt); }
    const QString user = QStringLiteral("GLUSER");
    ui::ScriptedPrompt prompt;
};

// E1 earns 120.00 a day and April has two holidays, so 240.00 is accrued; 30 April checks that the
// month's last day counts, and 1 May that the next month does not. E2 is paid by the hour and adds
// nothing, though his salary and working week are filled in.
TEST_P(CustomerStepRunTest, TheMonthsPublicHolidaysAreAccruedForTheMonthlyPaid)
{
    sql("UPDATE EMPSERV SET NEW_SALARY = 2600 WHERE EMP_NO = 'E1'");
    sql("UPDATE EMPSERV SET NEW_SALARY = 3000 WHERE EMP_NO = 'E2'");
    sql("UPDATE EMPLOYEE SET DAY_WORK_PERWEEK = 5, PAY_TYPE = 'M' WHERE EMP_NO = 'E1'");
    sql("UPDATE EMPLOYEE SET DAY_WORK_PERWEEK = 5, PAY_TYPE = 'H' WHERE EMP_NO = 'E2'");
    sql("INSERT INTO PUBLIC (FINPERIOD, [DATE], [DESC]) VALUES ('2026', '2026-04-03', 'Good Friday'), "
        "('2026', '2026-04-30', 'Holiday two'), ('2026', '2026-05-01', 'Labour Day')");
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6500', 'Holiday cost', 'P'), ('2500', 'Holiday accrued', 'B')");
    sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', 'PH', 'PH cost'), ('C', 'PH', 'PH accrued')");
    sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'NONE', 'PH', '6500'), ('C', 'NONE', 'PH', '2500')");
    const JournalResult r = run("FANSIDE");
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    std::string got;
    // The accrual's lines are numbered A1 and A2, so the leading A separates them from the lines
    // of the pay records, which are covered by the total below: 5600.00 + 240.00 = 5840.00.
    for (const JournalLine& l : r.lines)
        if (l.glLine().startsWith(QLatin1Char('A')))
            got += (l.side() + QLatin1Char('|') + l.account() + QLatin1Char('|') + l.glLine() + QLatin1Char('|') + l.debit.toString()
                    + QLatin1Char('|') + l.credit.toString() + QLatin1Char('\n'))
                       .toStdString();
    EXPECT_EQ(got, "C|2500|A1|0.00|240.00\nD|6500|A2|240.00|0.00\n");
    EXPECT_TRUE(r.balanced());
    EXPECT_EQ(r.debit, m("5840.00"));
}

// Shows the step on lines the run itself has posted. The basic lines must be in the store before
// the hours are added, since the hours go on an existing line and do not open one.
TEST_P(CustomerStepRunTest, TheWorkedHoursRideOnTheBasicLineOfTheCostCentre)
{
    sql("UPDATE GLBODY SET LINE = '1000' WHERE LINE = 'SAL' AND ALLOW_DED_CODE = 'BASIC'");
    sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', '1000', 'Basic pay')");
    // The rows for CC1 and CC2 are what the hours need, as their header is looked up by cost
    // centre.
    sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'NONE', '1000', '6000'), "
        "('D', 'CC1', '1000', '6000'), ('D', 'CC2', '1000', '6000')");
    // E1's two entries are added hour for hour, whatever their OTTYPE: 6 + 4 = 10, and with 21.5 *
    // 8.8 = 189.2 that makes 199.2. E2 is left with his days alone, 22 * 8.8 = 193.6.
    sql("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES ('202604', 'E', 'E1', '15', 6), "
        "('202604', 'E', 'E1', '20', 4), ('202604', 'M', 'E2', '15', 99)");
    const JournalResult r = run("BUXARN");
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    db::Query q(db(), QStringLiteral("SELECT COST_CENTRE, AMOUNT, FAMOUNT FROM GLCOST WHERE USERID = :U AND GLLINE = '1000' ORDER BY COST_CENTRE"));
    q.bind(QStringLiteral("U"), user);
    std::string got;
    for (q.open(); !q.eof(); q.next())
        got += (q.value(0).asString() + QLatin1Char('|') + q.value(1).asMoney().toString() + QLatin1Char('|')
                + q.value(2).asMoney().toString(4) + QLatin1Char('\n'))
                   .toStdString();
    // E2's overtime is of the mid-month run, which the end-month journal
    // does not take.
    EXPECT_EQ(got, "CC1|2600.00|199.2000\nCC2|3000.00|193.6000\n");
    EXPECT_TRUE(r.balanced());
}

// The side of a hand-kept row follows from which account is filled. A debit account wins, even
// beside a credit account; a debit account of blanks counts as empty, so the NET row goes to the
// credit of 2000. One row never books both sides, so hand-kept rows balance only if the user
// enters them so.
TEST_P(CustomerStepRunTest, HandKeptLinesTakeThePlaceOfTheEmployeesPayRecords)
{
    if (!db().tableExists(QStringLiteral("MANUAL_GL")))
        db().createTable(db::Catalogue::instance().get(QStringLiteral("MANUAL_GL")));
    if (!db().tableExists(QStringLiteral("EMPMISC")))
        db().createTable(db::Catalogue::instance().get(QStringLiteral("EMPMISC")));
    test::addJournalEmployee(db(), QStringLiteral("E3"), QStringLiteral("OTHER"), QStringLiteral("CC1"));
    sql("INSERT INTO EMPMISC (EMP_NO, CHAR10) VALUES ('E1', 'X10')");
    // E1's salary and nett wage by hand, and a row with both accounts
    // (its debit alone); E3, whom the user does not see, is not his.
    sql("INSERT INTO MANUAL_GL (EMP_NO, PAYCODE, D_GL_CODE, C_GL_CODE, AMOUNT) VALUES "
        "('E1', 'SAL', '6000', '', 2600.00), ('E1', 'NET', ' ', '2000', 2600.00), ('E1', 'BOTH', '6100', '2100', 50.00), "
        "('E1', 'ODD', '9999', '', 10.00), ('E3', 'SAL', '6000', '', 999.00)");
    const JournalResult r = run("TWEMBO");
    // ORDER BY ID returns the rows as they were written, the order in which MANUAL_GL was filled.
    // CHAR2 is expected to hold the employee's CHAR10 from EMPMISC, and HEADER and CST_DESC the
    // first and last day of the month as text.
    db::Query q(db(), QStringLiteral("SELECT DEBIT_CREDIT, GLCODE, EMPCODE, GLDESC, COMPANY, CHAR2, HEADER, CST_DESC, PAYCODE, "
                                     "DEBIT, CREDIT FROM GLCOST WHERE USERID = :U AND EMPCODE = 'E1' ORDER BY ID"));
    q.bind(QStringLiteral("U"), user);
    QStringList got;
    for (q.open(); !q.eof(); q.next()) {
        QStringList cells;
        // The first nine columns are compared as stored text, the last two as money, so that the
        // amounts read alike whatever number format the database returns.
        for (int i = 0; i < 9; ++i)
            cells << q.value(i).asString();
        cells << q.value(9).asMoney().toString(2) << q.value(10).asMoney().toString(2);
        got << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(got, (QStringList{
                       QStringLiteral("D|6000|E1|SAL|C01|X10|2026-04-01 00:00:00.0|2026-04-30 00:00:00.0|SAL|2600.00|0.00"),
                       QStringLiteral("C|2000|E1|NET|C01|X10|2026-04-01 00:00:00.0|2026-04-30 00:00:00.0|NET|0.00|2600.00"),
                       QStringLiteral("D|6100|E1|BOTH|C01|X10|2026-04-01 00:00:00.0|2026-04-30 00:00:00.0|BOTH|50.00|0.00"),
                       // An account the chart lacks: no text.
                       QStringLiteral("D|9999|E1||C01|X10|2026-04-01 00:00:00.0|2026-04-30 00:00:00.0|ODD|10.00|0.00")}));
    // E1's pay record is not posted: E2's 3,000.00 and the hand-kept lines.
    EXPECT_EQ(r.debit, m("5660.00"));
    // The totals differ by 60.00, the BOTH row's 50.00 and the ODD row's 10.00, which have no
    // credit against them. Hence both sums are checked here and not balanced().
    EXPECT_EQ(r.credit, m("5600.00"));
}

// A claim takes its cost centre from its own record, CC7, and not from the employee, who is on
// CC1. The GST line on the balance sheet account 2300 has no cost centre but the same header codes
// as the claim.
TEST_P(CustomerStepRunTest, ClaimsAndTheirGstCodedFromTheEmployeesCodes)
{
    if (!db().tableExists(QStringLiteral("EMPMISC")))
        db().createTable(db::Catalogue::instance().get(QStringLiteral("EMPMISC")));
    sql("UPDATE EMPSERV SET CATEGORY = 'STF'");
    // The codes are empty on purpose: what the run asks for is that the employee has a row in
    // EMPMISC, not that the row is filled. Deleting the rows at the end of the test is what stops
    // it.
    sql("INSERT INTO EMPMISC (EMP_NO, CHAR8, CHAR9) VALUES ('E1', '', ''), ('E2', '', '')");
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6500', 'Medical', 'P'), ('2300', 'GST input', 'B')");
    sql("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', 'CLM', 'MEDCLM')");
    sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', 'CLM', 'Claims')");
    sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE, CHAR1, CHAR2) VALUES ('D', 'STF', 'CLM', '6500', 'A', 'B')");
    // The approval is bound as a boolean instead of being written into the text, which leaves its
    // form to the database layer. The 107 is the employer's share with the 7 of GST included.
    db::Query::run(db(), QStringLiteral("INSERT INTO MEDICAL (EMPCODE, ALLW_DED_CODE, PERIOD_TO_TRANSFER, CYCLE, CLAIM_APPROVED, "
                                        "EMPLOYER_AMOUNT, GST_AMOUNT, COST_CENTRE) VALUES ('E1', 'MEDCLM', '202604', 'E', :A, 107, 7, 'CC7')"),
                   {{QStringLiteral("A"), true}});
    // Reads the table afresh at each call, so it shows the state after the latest run. The single
    // line of 107.00 expected after the second run also proves that a run replaces the user's
    // earlier rows; otherwise the 100.00 and 7.00 would still be there.
    auto claimLines = [&] {
        QStringList got;
        db::Query q(db(), QStringLiteral("SELECT DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, CHAR2, DEPARTMENT, DEBIT FROM GLCOST "
                                         "WHERE USERID = :U AND GLLINE = 'X' AND GLCODE IN ('6500', '2300') ORDER BY GLCODE"));
        q.bind(QStringLiteral("U"), user);
        for (q.open(); !q.eof(); q.next())
            got << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                               q.value(4).asString(), q.value(5).asString(), q.value(6).asMoney().toString(2)}
                       .join(QLatin1Char('|'));
        return got;
    };
    // With a GST account: 107.00 is 100.00 on the claim's account and 7.00
    // of GST on the same side; the header's codes A and B stored crossed.
    test::setGlOption(db(), QStringLiteral("GL1"), QStringLiteral("GSTCODE"), QStringLiteral("2300"));
    const JournalResult r = run("KU");
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(claimLines(), (QStringList{QStringLiteral("D||2300|B|A|0000|7.00"), QStringLiteral("D|CC7|6500|B|A|0000|100.00")}));
    // Without one the whole share on the claim's account.
    sql("DELETE FROM GLPARA WHERE [KEY] = 'GSTCODE'");
    run("KU");
    EXPECT_EQ(claimLines(), QStringList{QStringLiteral("D|CC7|6500|B|A|0000|107.00")});
    // A claimant without EMPMISC codes stops the run.
    sql("DELETE FROM EMPMISC");
    // For a claim the missing codes surface as an exception that leaves the run, unlike the pay
    // items in the next test, where they become error lines and the run goes on. FAIL returns from
    // the test, so a run that ends without an error cannot pass unnoticed.
    try {
        run("KU");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to locate EMPMISC. Employee#E1"));
    }
}

// Under KU every pay item's posting is a line coded from the employee's
// EMPMISC codes: his CHAR8 (or "G01", his cost centre then the mapped one)
// and CHAR9 (or "000"), the allocation's department on a profit-and-loss
// account; a header's own codes crossed with its cost centre and
// department; FUND and PROJECT on a control-X account.
TEST_P(CustomerStepRunTest, EveryPostingCodedFromTheEmployeesCodes)
{
    if (!db().tableExists(QStringLiteral("EMPMISC")))
        db().createTable(db::Catalogue::instance().get(QStringLiteral("EMPMISC")));
    // E1 has codes of his own, while E2's row exists but is empty, so he gets the defaults G01 and
    // 000. The two then differ in their keys, and their postings on the same account stay separate
    // lines.
    sql("INSERT INTO EMPMISC (EMP_NO, CHAR8, CHAR9) VALUES ('E1', 'F8', 'P9'), ('E2', '', '')");
    // Gives a department to E1 alone. E2's debit shows the filler 0000, as do the credits on the
    // balance sheet account for both.
    sql("UPDATE COSTCTR SET DEPARTMENT = 'D1' WHERE EMPCODE = 'E1'");
    // The mapping covers both cost centres, yet it shows for E2 alone: with the default G01 he is
    // posted on K2, while E1, who has a CHAR8, stays on CC1.
    sql("INSERT INTO CTRSETUP (CODE, COSTCTR) VALUES ('CC1', 'K1'), ('CC2', 'K2')");
    struct Case {
        const char* name;
        // Statements run before and after the case. The database is shared by the cases of this
        // test, so what setUp changes tearDown has to put back, or the following cases start from
        // a different setup.
        std::vector<const char*> setUp, tearDown;
        std::vector<std::pair<const char*, const char*>> options;
        QStringList lines;   // side|cost centre|account|CHAR1|CHAR2|GL line|department|debit|credit|COST_CENTRE_DESC
        QStringList errors;
    };
    // With the header's own codes both debits get the same key, B, A, HC and HD, and merge to
    // 2600.00 + 3000.00 = 5600.00; the description stays that of the first posting, CC1. Under
    // control X the credit header has a profit centre, so its lines keep the employees' codes and
    // FND and PRJ go on the debits alone. Without EMPMISC codes E2 drops out on both sides, which
    // leaves 2600.00 against 2600.00, still balanced.
    const std::vector<Case> cases{
        {"the employees' codes", {}, {}, {},
         {"C||2000|F8|P9|X|0000|0.00|2600.00|CC1", "C||2000|G01|000|X|0000|0.00|3000.00|CC2",
          "D|CC1|6000|F8|P9|X|D1|2600.00|0.00|CC1", "D|K2|6000|G01|000|X|0000|3000.00|0.00|CC2"},
         {}},
        {"the header's own codes",
         {"UPDATE GLHEADER SET CHAR1 = 'A', CHAR2 = 'B', CHAR3 = 'HC', CHAR4 = 'HD' WHERE DEBIT_CREDIT = 'D'"},
         {"UPDATE GLHEADER SET CHAR1 = '', CHAR2 = '', CHAR3 = '', CHAR4 = ''"},
         {},
         {"C||2000|F8|P9|X|0000|0.00|2600.00|CC1", "C||2000|G01|000|X|0000|0.00|3000.00|CC2",
          "D|HC|6000|B|A|X|HD|5600.00|0.00|CC1"},
         {}},
        {"fund and project on control X without a header profit centre",
         {"UPDATE GLCODE SET CONTROL = 'X' WHERE GLCODE IN ('6000', '2000')",
          "UPDATE GLHEADER SET PROFIT_CENTER = 'PC' WHERE DEBIT_CREDIT = 'C'"},
         {"UPDATE GLCODE SET CONTROL = ''", "UPDATE GLHEADER SET PROFIT_CENTER = ''"},
         {{"FUND", "FND"}, {"PROJECT", "PRJ"}},
         {"C||2000|F8|P9|X|0000|0.00|2600.00|CC1", "C||2000|G01|000|X|0000|0.00|3000.00|CC2",
          "D|CC1|6000|FND|PRJ|X|D1|2600.00|0.00|CC1", "D|K2|6000|FND|PRJ|X|0000|3000.00|0.00|CC2"},
         {}},
        {"an employee without EMPMISC codes is an error line", {"DELETE FROM EMPMISC WHERE EMP_NO = 'E2'"},
         {"INSERT INTO EMPMISC (EMP_NO, CHAR8, CHAR9) VALUES ('E2', '', '')"}, {},
         {"C||2000|F8|P9|X|0000|0.00|2600.00|CC1", "D|CC1|6000|F8|P9|X|D1|2600.00|0.00|CC1"},
         {"Unable to locate EMPMISC. Employee#E2 Employee# E2 Line : NETT",
          "Unable to locate EMPMISC. Employee#E2 Employee# E2 Line : SAL"}},
    };
    // Clears FUND and PROJECT before setting the case's options, so those of an earlier case do
    // not carry over. It returns the result together with its lines as text, since the caller
    // needs the errors and totals as well as the lines.
    auto journalOf = [&](const char* glId, const Case& c) {
        sql("DELETE FROM GLPARA WHERE [KEY] IN ('FUND', 'PROJECT')");
        for (const auto& [key, value] : c.options)
            test::setGlOption(db(), QStringLiteral("GL1"), QLatin1String(key), QLatin1String(value));
        db::Query::run(db(), QStringLiteral("UPDATE GLPARA SET CODE = 'GL1'"));
        const JournalResult r = run(glId);
        QStringList lines;
        for (const JournalLine& l : r.lines)
            lines << QStringList{l.side(), l.costCentre(), l.account(), l.key.char1, l.key.char2, l.glLine(), l.key.department,
                                 l.debit.toString(), l.credit.toString(), l.costCentreDescription}
                         .join(QLatin1Char('|'));
        return std::pair{r, lines};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* s : c.setUp)
            sql(s);
        const auto [r, lines] = journalOf("KU", c);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
        // Another GL ID posts the same pay records the standard way.
        EXPECT_NE(journalOf("KUX", c).second, lines);
        // Undone only after the KUX run too, so that both GL IDs are compared on the same setup
        // and the difference comes from the ID alone.
        for (const char* s : c.tearDown)
            sql(s);
    }
}

// ZUNT's accrual comes from the fourth worksheet of the workbook its GL
// options name, after the employees, balanced with the pay records' lines.
TEST_P(CustomerStepRunTest, TheVacationAccrualOfTheWorkbookAfterTheEmployees)
{
    // The directory and the workbook in it are removed when this object goes out of scope, so it
    // has to live until the last run has read the path.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sheet::Workbook book;
    // Three sheets ahead of the accrual make it the fourth, and the position is what counts for
    // the step, not the name.
    for (const char* name : {"Summary", "Staff", "Notes"})
        book.addSheet(QLatin1String(name));
    sheet::Sheet& accrual = book.addSheet(QStringLiteral("Accrual"));
    // Cells are zero-based here, while the options count rows from 1: index 1 is row 2, the
    // accrual of 300.00, and index 2 is row 3, the reversal of 120.40.
    accrual.set(1, 0, sheet::CellValue::str(QStringLiteral("CC1")));
    accrual.set(1, 11, sheet::CellValue::num(300.0));
    accrual.set(2, 0, sheet::CellValue::str(QStringLiteral("CC1")));
    accrual.set(2, 11, sheet::CellValue::num(120.4));
    const QString path = dir.filePath(QStringLiteral("vacation.xlsx"));
    sheet::writeXlsx(book, path);
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('7100', 'Vacation cost', 'P'), ('2150', 'Vacation accrued', 'B')");
    // Both blocks are a single row, first and last alike: row 2 for the accrual and row 3 for the
    // reversal. With the four row keys given, the step has nothing to tell the user, which the
    // empty prompt confirms after the run.
    for (const auto& [key, value] : std::vector<std::pair<const char*, QString>>{
             {"PARA1", QStringLiteral("7100")}, {"PARA2", QStringLiteral("2150")}, {"PARA3", path},
             {"PARA4", QStringLiteral("2")}, {"PARA5", QStringLiteral("2")}, {"PARA6", QStringLiteral("3")}, {"PARA7", QStringLiteral("3")}})
        test::setGlOption(db(), QStringLiteral("GL1"), QLatin1String(key), value);
    const JournalResult r = run("ZUNT");
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // The accrual's lines carry the line number 1 and are selected by it. The offset account shows
    // on both sides, 300.00 debit and 120.40 credit, as accrual and reversal are not netted
    // against each other.
    db::Query q(db(), QStringLiteral("SELECT DEBIT_CREDIT, COST_CENTRE, GLCODE, GLDESC, DEBIT, CREDIT FROM GLCOST "
                                     "WHERE USERID = :U AND LINE = 1 ORDER BY DEBIT_CREDIT, GLCODE"));
    q.bind(QStringLiteral("U"), user);
    QStringList got;
    for (q.open(); !q.eof(); q.next())
        got << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                           q.value(4).asMoney().toString(2), q.value(5).asMoney().toString(2)}
                   .join(QLatin1Char('|'));
    EXPECT_EQ(got, (QStringList{"C||2150|Apr26 Accrued VAC & PTO|0.00|120.40", "C|CC1|7100|Apr26 Vacation and PTO Accrued|0.00|300.00",
                                "D||2150|Apr26 Accrued VAC & PTO|300.00|0.00", "D|CC1|7100|Apr26 Vacation and PTO Accrued|120.40|0.00"}));
    EXPECT_TRUE(r.balanced());
    // The pay records' 5600.00 plus 300.00 for the accrual and 120.40 for the reversal.
    EXPECT_EQ(r.debit, m("6020.40"));

    // A workbook without the fourth worksheet, or none at all, is an error
    // line and no accrual.
    book.sheets().removeLast();
    // Written over the same path, so the GL options still point to it and the number of worksheets
    // is the one thing that changes.
    sheet::writeXlsx(book, path);
    const JournalResult three = run("ZUNT");
    EXPECT_EQ(three.errors, QStringList{QStringLiteral("Workbook ") + path + QStringLiteral(" has no fourth worksheet")});
    // The pay records are posted in full even though the accrual failed: 5600.00 is left, without
    // any part of the accrual.
    EXPECT_EQ(three.debit, m("5600.00"));
    QFile::remove(path);
    const JournalResult none = run("ZUNT");
    // An ASSERT and not an EXPECT, because front() on an empty list is undefined; the test has to
    // stop here if there is no error.
    ASSERT_EQ(none.errors.size(), 1);
    // Compares the beginning only, as the reason after the colon comes from the reader and its
    // wording is not fixed here.
    EXPECT_TRUE(none.errors.front().startsWith(QStringLiteral("Unable to read workbook ") + path + QStringLiteral(" : ")))
        << none.errors.front().toStdString();
    // The posted lines remain, but a run with this error may not be exported, so a journal lacking
    // its accrual does not leave the program.
    EXPECT_FALSE(none.exportable());
}

// GoogleTest runs the bodies of TEST_P only for a suite that has been instantiated, so the fixture
// has to be registered here for its tests to run.
VELTO_DB_TEST_SUITE(CustomerStepRunTest);

} // namespace
