// The year-to-date record spread into end-of-month pay records: the shares
// to the cent, the span of months, the CPF rows and the year's ceiling row
// as the pay run reads them, the locks and rights that refuse a save, and
// a failure that leaves the old records as they were.

#include "module/career/ytd_distribution.h"
#include "module/career/ytd_editor.h"
#include "newyear/cpf_rate_table.h"
#include "statutory/cpf_ceiling.h"
#include "ytd_fixture.h"

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

// MonthShare gives months 1 to n-1 the rounded n-th part and month n what is left. 100.00 over 3
// is 33.33 twice, then 100.00 - 66.66 = 33.34, so rounding can't gain or lose a cent of the total.
TEST(YtdMonthShare, SharesAddUpToTheTotalWithTheRemainderLast)
{
    // Months count from 1, so shares[i - 1] belongs to month i and each list must hold n entries;
    // a shorter one would be read past its end.
    struct Case {
        const char* total;
        int n;
        std::vector<const char*> shares;
    } cases[] = {
        {"100.00", 3, {"33.33", "33.33", "33.34"}},
        {"-100.00", 3, {"-33.33", "-33.33", "-33.34"}},
        {"100.00", 1, {"100.00"}},
        {"0.05", 2, {"0.03", "0.02"}},       // the half goes away from zero, the last takes less
        {"72000.00", 12, {"6000.00", "6000.00", "6000.00", "6000.00", "6000.00", "6000.00", "6000.00", "6000.00",
                          "6000.00", "6000.00", "6000.00", "6000.00"}},
    };
    for (const Case& c : cases) {
        Money sum;
        for (int i = 1; i <= c.n; ++i) {
            EXPECT_EQ(MonthShare(m(c.total), c.n, i), m(c.shares[size_t(i - 1)])) << c.total << " month " << i;
            sum += MonthShare(m(c.total), c.n, i);
        }
        // The sum is compared without tolerance. Rounding each month on its own would fail here:
        // three times 33.33 is 99.99.
        EXPECT_EQ(sum, m(c.total));
    }
    // The overload for doubles, used for hours and days, follows the same rule to two decimals:
    // 10.0 - 2 * 3.33 = 3.34.
    EXPECT_DOUBLE_EQ(MonthShare(10.0, 3, 3), 3.34);
}

TEST(YtdCpfSplit, BandsAndAdditionalWageParts)
{
    // The wage limits come first, then the rates: employer 10 for the second band, employer 20 and
    // employee 8 for the third, 37 and 20 for the fourth. The gap from 750 to 1000 is deliberate
    // input for the case that falls in no band.
    const CpfBandRow row{m("0"), m("50"), m("500"), m("750"), m("1000"), 10, 20, 8, 37, 20};
    struct Case {
        const char* wage;
        double employer, employee;
    } cases[] = {
        {"50", 0, 0},      // first band: nothing
        {"50.01", 10, 0},  // second band: employer only
        {"500.01", 20, 8},
        {"750.00", 20, 8},
        {"750.01", 0, 0},  // between the third band and the fourth's start: no band
        {"1000.00", 0, 0},
        {"1000.01", 37, 20},
    };
    for (const Case& c : cases) {
        const CpfBandRates r = CpfRatesForWage(row, m(c.wage));
        EXPECT_DOUBLE_EQ(r.employer, c.employer) << c.wage;
        EXPECT_DOUBLE_EQ(r.employee, c.employee) << c.wage;
    }
    // 20 % of 1,234.56 = 246.912, cut to 246 and held negative; the
    // employer part is 37 % (456.7872) less it, rounded: 211.
    const CpfSplit s = SplitAwOwCpf({37, 20}, m("1234.56"), m("-1000.00"), m("1850.00"));
    // The employee's share is cut to whole dollars before the employer's is worked out, so the
    // order matters: 456.7872 - 246 = 210.7872, which rounds to 211.
    EXPECT_EQ(s.awEmployee, m("-246"));
    EXPECT_EQ(s.awEmployer, m("211"));
    // The ordinary part is the keyed total less the additional part, so the two add up to what was
    // keyed: -1000 + 246 = -754 for the employee and 1850 - 211 = 1639 for the employer.
    EXPECT_EQ(s.owEmployee, m("-754.00"));
    EXPECT_EQ(s.owEmployer, m("1639.00"));
}

// The day of the month plays no part: 31 March 2023 to 202403 is 12 whole months, or 1.00.
// February 2023 is 13 months away, 13 / 12 = 1.08 after rounding, and June 1980 to December 2024
// is 534 months, 44.50.
TEST(YtdYearsToMonth, WholeMonthsInYears)
{
    EXPECT_EQ(YearsToMonth(QDate(2023, 3, 31), QStringLiteral("202403")), m("1.00"));
    EXPECT_EQ(YearsToMonth(QDate(2023, 2, 1), QStringLiteral("202403")), m("1.08"));
    EXPECT_EQ(YearsToMonth(QDate(1980, 6, 15), QStringLiteral("202412")), m("44.50"));
}

class YtdDistributionTest : public YtdTest {
protected:
    void SetUp() override
    {
        YtdTest::SetUp();
        payYear(2023);
        payYear(2024);
        payYear(2003);
        // The lock is off here. The lock test switches it on with an UPDATE that has no WHERE,
        // which is enough while this is the one row a test works with.
        run("INSERT INTO PAYPARA1 ([YEAR], RESTDAY_FUND, [LOCK], LOCKPERIOD) VALUES ('2024', 'O', 'F', '')");
        // The fund letter decides where pay counts: "O" makes overtime part of the ordinary wages.
        // The type needs its status 'T' and a rate, or the editor makes no frequency row for it.
        run("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, OT_RATE, OT_STATUS, IS_FUND) VALUES ('2024', 1, 'OT 1.5', 1.5, 'T', 'O')");
        run("INSERT INTO PPARA_SF ([YEAR], SHIFT_STATUS, SHIFT_DESC, RATE, IS_FUND) VALUES ('2024', 1, 'NIGHT', 10, 'O')");
        allowance("2024", "TRANS", "Transport", "O");
        // "A" counts the bonus as additional wages, the part the yearly ceiling limits. The same
        // code is set up for 2003 too, as codes are looked up within their own year.
        allowance("2024", "BONUS", "Bonus", "A");
        allowance("2003", "BONUS", "Bonus", "A");
        // With an empty fund the loan counts toward neither the ordinary nor the additional wages,
        // but it still lowers gross and nett.
        allowance("2024", "$LOAN", "Loan", "");
    }

    // The editor of U1 at the login month, with the employee's header keyed.
    std::unique_ptr<YtdEditor> editor(int year, int month, bool mayWrite = true)
    {
        return std::make_unique<YtdEditor>(db(), QStringLiteral("U1"), year, month, common::SqlFilter(), mayWrite);
    }
    // Loading comes first because it makes the year record and its frequency rows. The amounts are
    // then set on the returned header alone and reach YTDPHTX when the distribution saves them,
    // which lets the refusal tests look for an unchanged zero there.
    YtdHeader keyed(YtdEditor& ed, const char* empNo, std::initializer_list<std::pair<const char*, const char*>> amounts)
    {
        YtdHeader h = ed.LoadEmployeeYtd(QLatin1String(empNo));
        for (const auto& [column, value] : amounts)
            h.set(QLatin1String(column), m(value));
        return h;
    }
    // Returns one "PERIOD=amount" entry per end-of-month record, in period order. Comparing the
    // whole list catches a missing or surplus month as well as a wrong amount.
    QStringList monthly(const char* column, const char* empNo = "E1")
    {
        QStringList out;
        // A column name can't be a bound parameter, so it is joined into the text; the alias V
        // lets one read serve whichever column was asked for.
        db::Query r(db(), QStringLiteral("SELECT PERIOD, ") + QLatin1String(column)
                              + QStringLiteral(" AS V FROM P_HTRX WHERE EMPCODE = :E AND CYCLE = 'E' ORDER BY PERIOD"));
        r.bind(QStringLiteral("E"), QLatin1String(empNo));
        for (r.open(); !r.eof(); r.next())
            out << r.text(QStringLiteral("PERIOD")) + QLatin1Char('=') + r.money(QStringLiteral("V")).toString(2);
        return out;
    }
};

TEST_P(YtdDistributionTest, SpreadsTheYearOverTheMonthsToTheCent)
{
    employee("E1", "ALICE", QDate(2010, 5, 1));
    auto ed = editor(2024, 3);
    // Deductions carry their sign: the employee's CPF is keyed negative and the employer's
    // positive. ANLV_CUR is a count of days, yet it is spread to two decimals like the amounts.
    YtdHeader h = keyed(*ed, "E1", {{"BASIC", "100.00"}, {"CPFEMPEE", "-20.00"}, {"CPFEMPER", "17.00"}, {"OTAMT", "10.00"},
                                    {"ANLV_CUR", "2.00"}});
    // Allowances go to the database at once and not into h, and the distribution finds them there.
    // The header and the stored rows must therefore belong to the same employee and year.
    ed->addAllowance(QStringLiteral("E1"), QStringLiteral("TRANS"), m("50.00"));
    ed->addAllowance(QStringLiteral("E1"), QStringLiteral("$LOAN"), m("-10.00"));
    for (const YtdFrequencyRow& r : ed->frequencies(QStringLiteral("E1"), QStringLiteral("OT")))
        ed->setFrequency(r.rid, 10.0);

    const YtdDistributionResult result = DistributeYtdToMonths(*ed, h);
    EXPECT_EQ(result.firstMonth, 1);
    EXPECT_EQ(result.lastMonth, 3);
    EXPECT_EQ(result.ordinaryWages, m("160.00"));   // basic, overtime and transport
    EXPECT_EQ(monthly("BASIC"), (QStringList{"202401=33.33", "202402=33.33", "202403=33.34"}));
    // Rounding goes away from zero on the negative side as well: -20 / 3 gives -6.67 twice, and
    // the last month takes the smaller -6.66.
    EXPECT_EQ(monthly("CPFEMPEE"), (QStringList{"202401=-6.67", "202402=-6.67", "202403=-6.66"}));
    EXPECT_EQ(monthly("TOTAL_ALLOWANCE"), (QStringList{"202401=16.67", "202402=16.67", "202403=16.66"}));
    EXPECT_EQ(monthly("TOTAL_DEDUCTION"), (QStringList{"202401=-3.33", "202402=-3.33", "202403=-3.34"}));
    // Gross: basic + allowances + overtime + the loan's negative adjustment.
    EXPECT_EQ(monthly("GROSS_WAGE"), (QStringList{"202401=50.00", "202402=50.00", "202403=50.00"}));
    // Nett: basic + allowances + overtime + employee CPF + deductions.
    EXPECT_EQ(monthly("NETT_WAGE"), (QStringList{"202401=43.33", "202402=43.33", "202403=43.34"}));
    EXPECT_EQ(monthly("CPF_WAGE"), (QStringList{"202401=53.33", "202402=53.33", "202403=53.34"}));
    // The total is added up from the month's two CPF shares, not spread itself: 6.67 + 5.67 =
    // 12.34 and, in March, 6.66 + 5.66 = 12.32. Spreading the year's 37.00 would give 12.33, 12.33
    // and 12.34, and the total would no longer match its parts.
    EXPECT_EQ(monthly("TOTAL_CPF"), (QStringList{"202401=12.34", "202402=12.34", "202403=12.32"}));
    EXPECT_DOUBLE_EQ(scalar("SELECT ANLV_CUR FROM P_HTRX WHERE PERIOD = '202403'").asDouble(), 0.66);
    EXPECT_EQ(money("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE EMPCODE = 'E1' AND ALLW_DED_CODE = 'TRANS'"), m("50.00"));
    EXPECT_EQ(money("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD = '202403' AND ALLW_DED_CODE = 'TRANS'"), m("16.66"));
    EXPECT_DOUBLE_EQ(scalar("SELECT OTHRS FROM P_DTRXOT WHERE PERIOD = '202403' AND OTTYPE = 1").asDouble(), 3.34);
    EXPECT_EQ(scalar("SELECT OT_DESC FROM P_DTRXOT WHERE PERIOD = '202401'").asString(), QStringLiteral("OT 1.5"));
    // No frequency was keyed for no-pay days, absences, no-pay hours, rest days or shifts, yet
    // each month gets its row. The item rows are written for zero frequencies too, one for each of
    // the three months.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXND WHERE NPL_DAY_TYPE = 'NPL Day-C'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXAS WHERE ABSENT_TYPE = 'Absent-C'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXNH WHERE NPL_HOUR_TYPE = 'NPL Hour-C'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXRD WHERE RESTDAY_TYPE = '1.0D Day'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXSF WHERE SHIFT_DESC = 'NIGHT'"), 3);

    // The CPF rows as the ceiling reads them, and the header as keyed and
    // recalculated.
    const QList<statutory::YtdCpfRow> rows = statutory::LoadYtdCpfRows(db(), QStringLiteral("E1"), QStringLiteral("202401"),
                                                                      QStringLiteral("202412"));
    // Stops the test when a month is missing, as the lines below index rows up to 2.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].period, QStringLiteral("202403"));
    EXPECT_EQ(rows[2].cycle, QStringLiteral("E"));
    EXPECT_EQ(rows[0].ordinaryWage, m("53.33"));
    EXPECT_EQ(rows[2].ordinaryWage, m("53.34"));
    EXPECT_EQ(money("SELECT SUM(EMPLOYEECPF) FROM YTDEMPL WHERE EMPCODE = 'E1'"), m("-20.00"));
    // A group column the distribution has no figure for is left null rather than set to zero.
    EXPECT_TRUE(scalar("SELECT GRP_C_SHIFT FROM YTDEMPL WHERE PERIOD = '202401'").isNull());
    // The year's nett is 130.00, the same as the three monthly figures together: 43.33 + 43.33 +
    // 43.34.
    EXPECT_EQ(money("SELECT NETT_WAGE FROM YTDPHTX WHERE EMPCODE = 'E1'"), m("150.00") - m("20.00") + m("10.00") - m("10.00"));
    // Wages of 160.00 are far below the yearly ceiling, so no ceiling row is made.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CPFMAX"), 0);
}

// A save replaces the months it wrote before. If it added to them, the second pass would double
// the rows; if it took its input from the months instead of the year record, rounding could drift
// from save to save.
TEST_P(YtdDistributionTest, SavingAgainGivesTheSameRecords)
{
    employee("E1", "ALICE", QDate(2010, 5, 1));
    auto ed = editor(2024, 3);
    const YtdHeader h = keyed(*ed, "E1", {{"BASIC", "1000.00"}});
    ed->addAllowance(QStringLiteral("E1"), QStringLiteral("TRANS"), m("100.00"));
    DistributeYtdToMonths(*ed, h);
    const QString tables[] = {QStringLiteral("P_HTRX"), QStringLiteral("P_DTRXAW"), QStringLiteral("YTDEMPL"),
                              QStringLiteral("P_DTRXOT")};
    QList<QStringList> first;
    // The record ids are left out because rows deleted and written again may get new ones.
    // Ordering by period is enough: with one employee, one allowance and one overtime type, each
    // table holds one row a month.
    for (const QString& t : tables)
        first << rowsWithoutRid(db(), QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY PERIOD"));
    DistributeYtdToMonths(*ed, h);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT * FROM ") + tables[i] + QStringLiteral(" ORDER BY PERIOD")), first[i])
            << tables[i].toStdString();
}

// The first month is January, or the hire month when the hire falls in the year. The last is the
// earlier of the termination month and the login month. H3 leaves in March and is logged in at
// April, so the year is spread over 1 to 3.
TEST_P(YtdDistributionTest, TheSpanRunsFromTheHirePeriodToTheTerminationOrTheLoginMonth)
{
    // A null termination date stands for an employee who has not left.
    struct Case {
        const char* empNo;
        QDate hired, termination;
        int first, last;
    } cases[] = {
        {"H1", QDate(2015, 1, 1), QDate(), 1, 4},
        {"H2", QDate(2024, 2, 10), QDate(), 2, 4},                  // hired in the year
        {"H3", QDate(2015, 1, 1), QDate(2024, 3, 5), 1, 3},         // left in the span
        {"H4", QDate(2015, 1, 1), QDate(2024, 9, 30), 1, 4},        // leaves after the login month
        {"H5", QDate(2024, 4, 1), QDate(), 4, 4},                   // one month takes all
    };
    for (const Case& c : cases) {
        employee(c.empNo, c.empNo, c.hired, "CLASS1", c.termination);
        auto ed = editor(2024, 4);
        const YtdDistributionResult r = DistributeYtdToMonths(*ed, keyed(*ed, c.empNo, {{"BASIC", "100.00"}}));
        EXPECT_EQ(r.firstMonth, c.first) << c.empNo;
        EXPECT_EQ(r.lastMonth, c.last) << c.empNo;
        EXPECT_EQ(money("SELECT SUM(BASIC) FROM P_HTRX WHERE EMPCODE = :E", {{QStringLiteral("E"), QLatin1String(c.empNo)}}),
                  m("100.00"))
            << c.empNo;
        // Together with the sum above, this proves that no record is written outside the span: H2
        // has months 2 to 4, so exactly three.
        EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE = :E", {{QStringLiteral("E"), QLatin1String(c.empNo)}}),
                  c.last - c.first + 1)
            << c.empNo;
    }
    EXPECT_EQ(money("SELECT BASIC FROM P_HTRX WHERE EMPCODE = 'H5' AND PERIOD = '202404'"), m("100.00"));
}

// With a hire in June and the login in April the span would be empty and there would be no month
// to put the total in, so the save stops with an error that names the login period.
TEST_P(YtdDistributionTest, AHireAfterTheLoginMonthIsRefusedWithoutWritingAnything)
{
    employee("E1", "ALICE", QDate(2024, 6, 1));
    auto ed = editor(2024, 4);
    const YtdHeader h = keyed(*ed, "E1", {{"BASIC", "100.00"}});
    try {
        DistributeYtdToMonths(*ed, h);
        FAIL() << "no refusal";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("hired after the login period 202404"))) << e.message().toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);
    // The row itself exists since the load made it; its zero shows that the keyed header was not
    // saved before the refusal.
    EXPECT_EQ(money("SELECT BASIC FROM YTDPHTX WHERE EMPCODE = 'E1'"), Money());
}

TEST_P(YtdDistributionTest, LocksAndTheWriteRightRefuseTheSave)
{
    employee("E1", "ALICE", QDate(2010, 5, 1));
    // A marker row: a save deletes the year's CPF rows before writing new ones, so finding the
    // value 1 afterwards proves that a refusal came before any deletion.
    run("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE) VALUES ('E1', '202401', 'E', 1)");
    {
        auto ed = editor(2024, 3, false);
        // The header is read with header() because an editor without the right makes no record on
        // a load. The right is checked by the distribution itself, not left to the form.
        EXPECT_THROW(DistributeYtdToMonths(*ed, ed->header(QStringLiteral("E1"))), InputError);
    }
    auto ed = editor(2024, 3);
    const YtdHeader h = keyed(*ed, "E1", {{"BASIC", "100.00"}});
    // The lock period 202401 reaches into the span January to March, which is enough to refuse all
    // of it; there is no partial save of the later months.
    run("UPDATE PAYPARA1 SET [LOCK] = 'T', LOCKPERIOD = '202401'");
    try {
        DistributeYtdToMonths(*ed, h);
        FAIL() << "period lock passed";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pay Period is Locked !"));
    }
    // The lock stays on but ends before the span, so the period check lets the save pass and the
    // next refusal can come from the record lock alone.
    run("UPDATE PAYPARA1 SET [LOCK] = 'T', LOCKPERIOD = '202312'");
    // The locked record sits in the middle month, so a check of just the first or the last month
    // would miss it.
    run("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, ISLOCK) VALUES ('202402', 'E', 'E1', 5, :T)",
        {{QStringLiteral("T"), true}});
    try {
        DistributeYtdToMonths(*ed, h);
        FAIL() << "record lock passed";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Employee# E1: the pay record of 202402 is locked !"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDEMPL WHERE CPFOWWAGE = 1"), 1);
    EXPECT_EQ(money("SELECT BASIC FROM P_HTRX WHERE PERIOD = '202402'"), m("5"));
    // The locked record is still the single one: January and March were not written before
    // February's lock was met.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 1);
    // Unlocked, the save goes through.
    run("UPDATE P_HTRX SET ISLOCK = :F", {{QStringLiteral("F"), false}});
    DistributeYtdToMonths(*ed, h);
    EXPECT_EQ(money("SELECT BASIC FROM P_HTRX WHERE PERIOD = '202402'"), m("33.33"));
}

// All writes of a save stand or fall together. The marker rows with 1 and 7 lie in the span and
// would be deleted by a save that went through, so their return shows that the deletions were
// undone as well.
TEST_P(YtdDistributionTest, AFailureLeavesTheOldRecords)
{
    employee("E1", "ALICE", QDate(2010, 5, 1));
    auto ed = editor(2024, 3);
    const YtdHeader h = keyed(*ed, "E1", {{"BASIC", "100.00"}});
    run("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE) VALUES ('E1', '202401', 'E', 1)");
    run("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202401', 'E', 'E1', 'TRANS', 7)");
    // The overtime rows cannot be written: the save fails after the
    // deletions and the headers.
    run("DROP TABLE P_DTRXOT");
    // The error comes from the database, and its type is left open; what counts is that it reaches
    // the caller rather than being swallowed.
    EXPECT_ANY_THROW(DistributeYtdToMonths(*ed, h));
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDEMPL WHERE CPFOWWAGE = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXAW WHERE AMOUNT = 7"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);
    EXPECT_EQ(money("SELECT BASIC FROM YTDPHTX WHERE EMPCODE = 'E1'"), Money());
}

// The span is March and April, so 200.00 splits into 100.00 and 100.00, while January's keyed
// 500.00 must not be touched or counted in.
TEST_P(YtdDistributionTest, MonthsOutsideTheSpanKeepTheirPayItems)
{
    // Hired in March; January holds an older record with its items.
    employee("E1", "ALICE", QDate(2024, 3, 4));
    run("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202401', 'E', 'E1', 500)");
    run("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202401', 'E', 'E1', 'TRANS', 20)");
    run("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE) VALUES ('E1', '202401', 'E', 1)");
    auto ed = editor(2024, 4);
    DistributeYtdToMonths(*ed, keyed(*ed, "E1", {{"BASIC", "200.00"}}));
    EXPECT_EQ(monthly("BASIC"), (QStringList{"202401=500.00", "202403=100.00", "202404=100.00"}));
    EXPECT_EQ(money("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD = '202401'"), m("20.00"));
    // January was inserted without totals, so these figures come from the save: it recalculates
    // the year's other records from their own items, 500.00 + 20.00 = 520.00, without replacing
    // basic pay or items.
    EXPECT_EQ(money("SELECT TOTAL_ALLOWANCE FROM P_HTRX WHERE PERIOD = '202401'"), m("20.00"));
    EXPECT_EQ(money("SELECT GROSS_WAGE FROM P_HTRX WHERE PERIOD = '202401'"), m("520.00"));
    // Its CPF row goes with the rest of the year's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM YTDEMPL WHERE PERIOD = '202401'"), 0);
}

// The fund class decides, not the keyed amounts: CPF is keyed here, yet the months get zero for
// the CPF wage and the total. The row is inserted before the load so that the load keeps its 99,
// which the save then leaves alone in the year record.
TEST_P(YtdDistributionTest, AnEmployeeWithoutCpfHasNoCpfWageInAnyMonth)
{
    employee("E1", "ALICE", QDate(2010, 5, 1), "NONE");
    run("INSERT INTO YTDPHTX (PERIOD, EMPCODE, CPF_WAGE) VALUES ('2024', 'E1', 99)");
    auto ed = editor(2024, 2);
    const YtdHeader h = keyed(*ed, "E1", {{"BASIC", "100.00"}, {"CPFEMPEE", "-20.00"}, {"CPFEMPER", "17.00"}});
    DistributeYtdToMonths(*ed, h);
    EXPECT_EQ(monthly("CPF_WAGE"), (QStringList{"202401=0.00", "202402=0.00"}));
    EXPECT_EQ(monthly("TOTAL_CPF"), (QStringList{"202401=0.00", "202402=0.00"}));
    EXPECT_EQ(money("SELECT CPF_WAGE FROM YTDPHTX WHERE EMPCODE = 'E1'"), m("99"));
}

// The year's ceiling row: written above the yearly ceiling of ordinary and
// additional wages, with the additional wages charged up to it.
TEST_P(YtdDistributionTest, TheCeilingRowFollowsTheYearlyCeiling)
{
    // An absent cpfMax means no ceiling row. The wages as keyed decide whether one is written,
    // while the amount uses the monthly cap. In the last case 96,000 + 20,000 is above 102,000, so
    // a row is due; it holds 102,000 - 12 * 6,800 = 20,400, although the capped wages and the
    // bonus together would stay below the ceiling.
    struct Case {
        int year;
        const char* ow;
        const char* aw;
        std::optional<const char*> cpfMax;
        const char* awPaid;
    } cases[] = {
        {2003, "72000.00", "30000.00", "28000.00", "30000.00"},   // 100,000 less the ordinary wages
        {2003, "70000.00", "30000.00", std::nullopt, "30000.00"}, // exactly 100,000: none
        {2024, "72000.00", "40000.00", "30000.00", "30000.00"},   // 102,000 less the ordinary wages
        {2024, "70000.00", "30000.00", std::nullopt, "30000.00"}, // 100,000 is below the ceiling
        {2024, "96000.00", "20000.00", "20400.00", "20000.00"},   // ordinary wages counted up to 6,800 a month
    };
    int no = 0;
    for (const Case& c : cases) {
        // The cases share one database, so each gets its own employee number; otherwise the sums
        // and counts below would mix their rows.
        const QString empNo = QStringLiteral("C%1").arg(++no);
        employee(empNo.toLatin1().constData(), "CEILING", QDate(2000, 1, 1));
        // A row of the year that a save below the ceiling takes away.
        run("INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX) VALUES (:E, :Y, 1)",
            {{QStringLiteral("E"), empNo}, {QStringLiteral("Y"), QString::number(c.year)}});
        auto ed = editor(c.year, 12);
        YtdHeader h = keyed(*ed, empNo.toLatin1().constData(), {{"BASIC", c.ow}});
        ed->addAllowance(empNo, QStringLiteral("BONUS"), m(c.aw));
        const YtdDistributionResult r = DistributeYtdToMonths(*ed, h);
        // The list is built straight from its braces, so its elements live as long as key does.
        // Assigning it from a temporary list would leave it pointing at dead elements.
        const std::initializer_list<std::pair<QString, db::Value>> key{{QStringLiteral("E"), empNo},
                                                                      {QStringLiteral("Y"), QString::number(c.year)}};
        if (c.cpfMax) {
            EXPECT_EQ(r.cpfMax, std::optional<Money>(m(*c.cpfMax))) << c.year << ' ' << c.ow;
            EXPECT_EQ(money("SELECT CPFMAX FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y", key), m(*c.cpfMax));
            // The row stores the wages as keyed: 96,000 in the last case, not the 81,600 that
            // count toward the ceiling.
            EXPECT_EQ(money("SELECT OWWAGE FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y", key), m(c.ow));
            EXPECT_EQ(money("SELECT AWWAGE FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y", key), m(c.aw));
        } else {
            EXPECT_FALSE(r.cpfMax) << c.year << ' ' << c.ow;
            // The row inserted before the save must be gone, or a later pay run would still read
            // its ceiling of 1.
            EXPECT_EQ(count("SELECT COUNT(*) FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y", key), 0);
        }
        EXPECT_EQ(money("SELECT SUM(ACTUAL_AW_PAID) FROM YTDEMPL WHERE EMPCODE = :E", {{QStringLiteral("E"), empNo}}),
                  m(c.awPaid))
            << c.year << ' ' << c.ow;
    }
}

// Checks the two sides against each other: what the distribution writes must be readable by the
// ceiling code of the pay run. 66,000 over 11 months is 6,000 a month, below the monthly cap, so
// all of it counts.
TEST_P(YtdDistributionTest, TheRunsCeilingReadsTheMonthsWritten)
{
    // January to November keyed; December's run finds the year's ordinary
    // wages in the months and leaves 102,000 less them for its bonus.
    employee("E1", "ALICE", QDate(2010, 5, 1));
    auto ed = editor(2024, 11);
    DistributeYtdToMonths(*ed, keyed(*ed, "E1", {{"BASIC", "66000.00"}}));
    statutory::AwCeilingInput in;
    in.period = QStringLiteral("202412");
    in.runCode = QStringLiteral("E");
    in.ordinaryWage = m("6000.00");
    in.hiredDate = QDate(2010, 5, 1);
    // Reading starts in the year before, which has no rows for this employee, so the 11 found are
    // January to November.
    in.rows = statutory::LoadYtdCpfRows(db(), QStringLiteral("E1"), QStringLiteral("202301"), QStringLiteral("202412"));
    ASSERT_EQ(in.rows.size(), 11);
    const statutory::AwCeilingResult r = statutory::ComputeAwCeilingActual(in);
    EXPECT_EQ(r.ytdOwCapped, m("66000.00"));
    // December's own ordinary wage is taken off too: 102,000 - 66,000 - 6,000 = 30,000.
    EXPECT_EQ(r.cpfMax, m("30000.00"));
}

// The split reads the rate table the pay run of the login month reads: from
// September 2010 CPFNEW2, with the program's rate set of the year; a row of
// the oldest table for the same year is not used.
TEST_P(YtdDistributionTest, TheCpfSplitUsesTheRateRowOfTheEmployeesAge)
{
    for (const newyear::CpfRateValues& v : newyear::BuiltInCpfRateRows(2024))
        newyear::StoreCpfRateRow(db(), v);
    // A decoy with rates of 99: if the split read this table, the amounts below would be far off.
    run("INSERT INTO CPF ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, AGE_TO, SALARY_FROM1, SALARY_TO1, SALARY_TO2, SALARY_TO3, "
        "SALARY_FROM4, [EMP_R%4], [EMP_E%4]) VALUES ('2024', 'S', '1', 0, 0, 0, 50, 500, 750, 750, 99, 99)");
    employee("E1", "ALICE", QDate(2010, 5, 1));   // born June 1980: 43.75 in March 2024
    // Inserted by hand because this employee needs another date of birth than the helper's. The
    // EMPSERV row that follows ties him to U1; the editor lists no employee without it.
    run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, PAY_TYPE, IS_SEMI_MTH, FUND_LEVY, HIRED_DATE, DOB) "
        "VALUES ('E2', 'BOB', 'MTH', 'SE', 'F', 'CLASS1', :H, :D)",
        {{QStringLiteral("H"), QDate(2010, 5, 1)}, {QStringLiteral("D"), QDate(1966, 1, 10)}});   // 58.17
    run("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E2', 'U1')");
    auto ed = editor(2024, 3);
    for (const char* emp : {"E1", "E2"}) {
        // A month gets 10,000 of basic, -2,500 and 2,000 of CPF, and 1,000 of bonus. The amounts
        // divide evenly by three, so rounding plays no part in the split checked below.
        const YtdHeader h = keyed(*ed, emp, {{"BASIC", "30000.00"}, {"CPFEMPEE", "-7500.00"}, {"CPFEMPER", "6000.00"}});
        ed->addAllowance(QLatin1String(emp), QStringLiteral("BONUS"), m("3000.00"));
        DistributeYtdToMonths(*ed, h);
    }
    // A month: 1,000 of additional wages. Under 55: 20 % of it for the
    // employee and 17 % for the employer (37 % in all, less the employee's).
    EXPECT_EQ(money("SELECT AWCPFEMPEE FROM YTDEMPL WHERE EMPCODE = 'E1' AND PERIOD = '202401'"), m("-200.00"));
    EXPECT_EQ(money("SELECT AWCPFEMPER FROM YTDEMPL WHERE EMPCODE = 'E1' AND PERIOD = '202401'"), m("170.00"));
    // The ordinary part is what the additional part leaves of the month's CPF: -2,500 + 200 =
    // -2,300 for the employee, and 2,000 - 170 = 1,830 for the employer.
    EXPECT_EQ(money("SELECT OWCPFEMPEE FROM YTDEMPL WHERE EMPCODE = 'E1' AND PERIOD = '202401'"), m("-2300.00"));
    EXPECT_EQ(money("SELECT OWCPFEMPER FROM YTDEMPL WHERE EMPCODE = 'E1' AND PERIOD = '202401'"), m("1830.00"));
    // 55 to 60 in 2024: 16 % and 15 %.
    EXPECT_EQ(money("SELECT AWCPFEMPEE FROM YTDEMPL WHERE EMPCODE = 'E2' AND PERIOD = '202401'"), m("-160.00"));
    EXPECT_EQ(money("SELECT AWCPFEMPER FROM YTDEMPL WHERE EMPCODE = 'E2' AND PERIOD = '202401'"), m("150.00"));
}

// The current year: the rates of 2026 (a 46-year-old: 20 % and 17 %; at 56:
// 18 % and 16 %), 1,000 of additional wages a month.
TEST_P(YtdDistributionTest, TheCurrentYearsRatesSplitTheAdditionalWages)
{
    // The fixture sets up 2003, 2023 and 2024, so this test has to add its own year, pay
    // parameters, bonus code and rates before an editor can work in 2026.
    payYear(2026);
    run("INSERT INTO PAYPARA1 ([YEAR], RESTDAY_FUND, [LOCK], LOCKPERIOD) VALUES ('2026', 'O', 'F', '')");
    allowance("2026", "BONUS", "Bonus", "A");
    for (const newyear::CpfRateValues& v : newyear::BuiltInCpfRateRows(2026))
        newyear::StoreCpfRateRow(db(), v);
    employee("E1", "ALICE", QDate(2010, 5, 1));   // 46.50 in December 2026
    run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, PAY_TYPE, IS_SEMI_MTH, FUND_LEVY, HIRED_DATE, DOB) "
        "VALUES ('E2', 'BOB', 'MTH', 'SE', 'F', 'CLASS1', :H, :D)",
        {{QStringLiteral("H"), QDate(2010, 5, 1)}, {QStringLiteral("D"), QDate(1970, 3, 10)}});   // 56.75
    run("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E2', 'U1')");
    auto ed = editor(2026, 12);
    for (const char* emp : {"E1", "E2"}) {
        // Twelve equal months: 4,000 of basic, -1,000 and 680 of CPF, and 1,000 of bonus. The
        // employee's ordinary part for E1 is then -1,000 + 200 = -800.
        const YtdHeader h = keyed(*ed, emp, {{"BASIC", "48000.00"}, {"CPFEMPEE", "-12000.00"}, {"CPFEMPER", "8160.00"}});
        ed->addAllowance(QLatin1String(emp), QStringLiteral("BONUS"), m("12000.00"));
        DistributeYtdToMonths(*ed, h);
    }
    // The first and the last month are both read because the last is worked out differently, as a
    // remainder; with evenly divisible totals they must agree.
    for (const char* period : {"202601", "202612"}) {
        SCOPED_TRACE(period);
        // The byte array made for the query text is a temporary that lives until the whole call
        // has returned, so passing its pointer straight on is valid; keeping the pointer in a
        // variable would not be.
        const auto at = [&](const char* column, const char* emp) {
            return money((QStringLiteral("SELECT ") + QLatin1String(column)
                          + QStringLiteral(" FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'E'"))
                             .toUtf8()
                             .constData(),
                         {{QStringLiteral("E"), QLatin1String(emp)}, {QStringLiteral("P"), QLatin1String(period)}});
        };
        EXPECT_EQ(at("AWCPFEMPEE", "E1"), m("-200.00"));
        EXPECT_EQ(at("AWCPFEMPER", "E1"), m("170.00"));
        EXPECT_EQ(at("OWCPFEMPEE", "E1"), m("-800.00"));
        EXPECT_EQ(at("AWCPFEMPEE", "E2"), m("-180.00"));
        EXPECT_EQ(at("AWCPFEMPER", "E2"), m("160.00"));
    }
}

// GoogleTest runs TEST_P cases only for suites that are instantiated. The plain TEST cases at the
// top need no database and run without this.
VELTO_DB_TEST_SUITE(YtdDistributionTest);

} // namespace
} // namespace velto::test
