#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "statutory/community_fund.h"
#include "statutory/cpf_cap_source.h"
#include "statutory/cpf_ceiling.h"
#include "statutory/cpf_contribution.h"
#include "statutory/cpf_limits.h"
#include "statutory/fw_levy.h"
#include "statutory/tables.h"

namespace velto::test {
namespace {

using namespace velto::statutory;

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

class StatutoryDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        newyear::registerTables();
        payengine::registerTables();
        dbupgrade::registerTables();
        statutory::registerTables();
        createTables({"CPFNEW2", "YTDEMPL", "CPFMAX", "FW_LEVY", "CFUND_NEW", "CFUND"});
    }

    CpfRateRow rateRow(const QString& period, const char* category, double age)
    {
        const std::optional<CpfRateRow> row = FindCpfRateRowFor(db(), CpfRateTableForPeriod(period),
                                                                CpfRateKey(period, period.left(4).toInt()),
                                                                QString::fromLatin1(category), age);
        if (!row) throw Error(QStringLiteral("no rate row"));
        return *row;
    }

    void addYtd(const char* period, const char* cycle, const char* ow, const char* aw, const char* charged,
                const char* emp = "E1")
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID) "
                                            "VALUES (:E, :P, :C, :O, :A, :X)"),
                       {{QStringLiteral("E"), QString::fromLatin1(emp)}, {QStringLiteral("P"), QString::fromLatin1(period)},
                        {QStringLiteral("C"), QString::fromLatin1(cycle)}, {QStringLiteral("O"), m(ow)},
                        {QStringLiteral("A"), m(aw)}, {QStringLiteral("X"), m(charged)}});
    }
};

CpfRunInput runInput(const char* period, const char* ow, const char* aw)
{
    CpfRunInput in;
    in.empCode = QStringLiteral("E1");
    in.period = QString::fromLatin1(period);
    in.runCode = QStringLiteral("E");
    in.fundClass = QStringLiteral("CLASS1");
    in.ordinaryWage = m(ow);
    in.additionalWage = m(aw);
    in.cpfTotalWage = in.ordinaryWage + in.additionalWage;
    return in;
}

struct RunCase {
    const char* name;
    const char* period;
    double age;
    const char* ow;
    const char* cpfWage;
    int band;
    const char* employee; // negative: a deduction
    const char* employer;
};

// Citizens at the published rates of the year, read from the rate table
// that the new-year roll-over loads.
TEST_P(StatutoryDbTest, CitizenContributionsAtTheYearsRates)
{
    newyear::LoadCpfRateTable(db(), 2023);
    newyear::LoadCpfRateTable(db(), 2026);
    const RunCase cases[] = {
        // 35 years old, OW above the 2026 ceiling: 37 % of 8,000.
        {"35 capped", "202601", 35, "8500", "8000", 5, "-1600", "1360"},
        {"35 below ceiling", "202606", 35, "5432.10", "5432.10", 5, "-1086", "924"},
        // 60 years old: 60.00 is still in the band to 60 (18 % + 16 %) ...
        {"60.00", "202606", 60.0, "5000", "5000", 5, "-900", "800"},
        // ... above 60 the 2026 band of 12.5 % + 12.5 %.
        {"60.5", "202606", 60.5, "5000", "5000", 5, "-625", "625"},
        {"60.5 capped", "202606", 60.5, "9000", "8000", 5, "-1000", "1000"},
        {"70", "202606", 71, "3000", "3000", 5, "-150", "225"},
        // The graduated band: employee 0.6 of the wage above 500.
        {"750", "202606", 30, "750", "750", 2, "-150", "128"},
        {"600 at 62", "202606", 62, "600", "600", 2, "-37", "76"},
        {"500.01", "202606", 30, "500.01", "500.01", 2, "0", "85"},
        // Employer alone to 500, nothing to 50.
        {"500", "202606", 30, "500", "500", 1, "0", "85"},
        {"50.01", "202606", 30, "50.01", "50.01", 1, "0", "9"},
        {"50", "202606", 30, "50", "50", 0, "0", "0"},
        {"49", "202606", 30, "49", "49", 0, "0", "0"},
        // 2023: 6,000 to August, 6,300 from September.
        {"Aug 2023", "202308", 40, "6500", "6000", 5, "-1200", "1020"},
        {"Sep 2023", "202309", 40, "6500", "6300", 5, "-1260", "1071"},
    };
    for (const RunCase& c : cases) {
        const CpfRateRow row = rateRow(QString::fromLatin1(c.period), "S", c.age);
        const CpfRunResult r = ComputeCpfForRun(row, runInput(c.period, c.ow, "0"));
        EXPECT_EQ(r.cpfWage, m(c.cpfWage)) << c.name;
        EXPECT_EQ(r.rates.band, c.band) << c.name;
        EXPECT_EQ(r.employeeCpf, m(c.employee)) << c.name;
        EXPECT_EQ(r.employerCpf, m(c.employer)) << c.name;
        EXPECT_EQ(r.owCpfEmployee + r.awCpfEmployee, r.employeeCpf) << c.name;
        EXPECT_EQ(r.owCpfEmployer + r.awCpfEmployer, r.employerCpf) << c.name;
    }
}

TEST_P(StatutoryDbTest, RateRowSearchByAgeAndKey)
{
    newyear::LoadCpfRateTable(db(), 2026);
    // Age on a limit belongs to the band that ends there.
    EXPECT_EQ(rateRow(QStringLiteral("202601"), "S", 55.0).s5AwEe, m("20"));
    EXPECT_EQ(rateRow(QStringLiteral("202601"), "S", 55.01).s5AwEe, m("18"));
    EXPECT_EQ(rateRow(QStringLiteral("202601"), "S", 99).s5ErOw, m("7.5"));
    EXPECT_EQ(rateRow(QStringLiteral("202601"), "PR1", 30).s5ErOw, m("4"));
    EXPECT_FALSE(FindCpfRateRowFor(db(), QStringLiteral("CPFNEW2"), 2026, QStringLiteral("XX"), 30));
    EXPECT_FALSE(FindCpfRateRowFor(db(), QStringLiteral("CPFNEW2"), 2027, QStringLiteral("S"), 30));
    // Only the rate tables are read.
    EXPECT_FALSE(FindCpfRateRowFor(db(), QStringLiteral("CPFNEW2 WHERE 1=1; --"), 2026, QStringLiteral("S"), 30));
}

TEST_P(StatutoryDbTest, AdditionalWageInDecemberUnderTheYearsCeiling)
{
    newyear::LoadCpfRateTable(db(), 2026);
    // January to November at the 8,000 ceiling (one month with OW above
    // it), a 10,000 bonus charged in March.
    for (int month = 1; month <= 11; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        addYtd(p.constData(), "E", month == 5 ? "9000" : "8000", month == 3 ? "10000" : "0", month == 3 ? "10000" : "0");
    }
    addYtd("202511", "E", "7400", "0", "0");
    addYtd("202601", "E", "0", "0", "0", "E2"); // another employee

    AwCeilingInput ci;
    ci.period = QStringLiteral("202612");
    ci.runCode = QStringLiteral("E");
    ci.ordinaryWage = m("8000");
    ci.hiredDate = QDate(2020, 4, 1);
    ci.rows = LoadYtdCpfRows(db(), QStringLiteral("E1"), QStringLiteral("202501"), ci.period);
    ASSERT_EQ(ci.rows.size(), 12);
    const AwCeilingResult c = ComputeAwCeilingActual(ci);
    // 102,000 - (11 x 8,000 + 8,000) = 6,000; 10,000 already charged.
    EXPECT_EQ(c.ytdOwCapped, m("88000"));
    EXPECT_EQ(c.cpfMax, m("6000"));
    EXPECT_EQ(c.ytdCpfAw, m("10000"));
    EXPECT_EQ(c.awCeilingForRun, Money());
    EXPECT_EQ(c.annualAwCheckDone, 'F');
    StoreCpfMax(db(), QStringLiteral("E1"), QStringLiteral("2026"), c.cpfMax, c.owWage, c.awWage);

    // Without the March bonus 6,000 of a 30,000 December bonus is charged.
    // The period's own bonus cycle is only reported, not counted.
    db::Query::run(db(), QStringLiteral("UPDATE YTDEMPL SET CPFAWWAGE = 0, ACTUAL_AW_PAID = 0 WHERE PERIOD = '202603'"));
    addYtd("202612", "B", "0", "1000", "500");
    ci.rows = LoadYtdCpfRows(db(), QStringLiteral("E1"), QStringLiteral("202501"), ci.period);
    const AwCeilingResult c2 = ComputeAwCeilingActual(ci);
    EXPECT_EQ(c2.awCeilingForRun, m("6000"));
    EXPECT_EQ(c2.actualAwPaidTotal, m("500"));
    EXPECT_EQ(c2.ytdAwPaid, Money());
    StoreCpfMax(db(), QStringLiteral("E1"), QStringLiteral("2026"), c2.cpfMax, c2.owWage, c2.awWage);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM CPFMAX")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT CPFMAX FROM CPFMAX WHERE EMPCODE = 'E1' AND [YEAR] = '2026'")).asMoney(), m("6000"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT OWWAGE FROM CPFMAX WHERE EMPCODE = 'E1'")).asMoney(), m("88000"));

    CpfRunInput in = runInput("202612", "8000", "30000");
    in.annualAwCheck = c2.annualAwCheck;
    in.awCeilingForRun = c2.awCeilingForRun;
    in.yearEndRun = true;
    const CpfRunResult r = ComputeCpfForRun(rateRow(in.period, "S", 40), in);
    EXPECT_EQ(r.actualAwPaid, m("6000"));
    EXPECT_EQ(r.cpfWage, m("14000"));
    EXPECT_EQ(r.employeeCpf, m("-2800"));
    EXPECT_EQ(r.employerCpf, m("2380"));
    EXPECT_EQ(r.awCpfEmployee, m("-1200"));
    EXPECT_EQ(r.awCpfEmployer, m("1020"));

    // With the ceiling used up only the OW pays.
    in.awCeilingForRun = c.awCeilingForRun;
    const CpfRunResult none = ComputeCpfForRun(rateRow(in.period, "S", 40), in);
    EXPECT_EQ(none.actualAwPaid, Money());
    EXPECT_EQ(none.employeeCpf, m("-1600"));
    EXPECT_EQ(none.employerCpf, m("1360"));
}

TEST_P(StatutoryDbTest, CeilingBeforeDecemberComesFromLastYear)
{
    for (int month = 1; month <= 12; ++month) {
        const QByteArray p = QStringLiteral("2025%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        addYtd(p.constData(), "E", "7400", "0", "0");
    }
    addYtd("202601", "E", "8000", "0", "0");
    addYtd("202606", "M", "4000", "0", "0");
    addYtd("202606", "B", "0", "20000", "1500");
    AwCeilingInput ci;
    ci.period = QStringLiteral("202606");
    ci.runCode = QStringLiteral("E");
    ci.ordinaryWage = m("4000");
    ci.hiredDate = QDate(2019, 9, 1);
    ci.rows = LoadYtdCpfRows(db(), QStringLiteral("E1"), QStringLiteral("202501"), ci.period);
    const AwCeilingResult c = ComputeAwCeilingActual(ci);
    EXPECT_EQ(c.annualAwCheckDone, 'Y');
    EXPECT_EQ(c.ytdOwCapped, m("88800"));
    EXPECT_EQ(c.cpfMax, m("13200"));
    EXPECT_EQ(c.awCeilingForRun, m("13200"));
    // The walk over last year ends before the period's own cycles.
    EXPECT_EQ(c.actualAwPaidTotal, Money());
    // Hired (again) in March: not last year's OW but this month's 4,000
    // (with no other cycle's) for March to December.
    ci.hiredDate = QDate(2026, 3, 16);
    AwCeilingResult hired = ComputeAwCeilingActual(ci);
    EXPECT_EQ(hired.owWage, m("40000"));
    EXPECT_EQ(hired.cpfMax, m("62000"));
    EXPECT_EQ(hired.awCeilingForRun, m("62000"));
    EXPECT_EQ(hired.annualAwCheckDone, 'Y');
    // The month's OW of every cycle, capped at the month's ceiling; leaving
    // in October: March to October.
    ci.otherCyclesOw = m("4500");
    ci.terminationDate = QDate(2026, 10, 15);
    hired = ComputeAwCeilingActual(ci);
    EXPECT_EQ(hired.owWage, m("64000"));
    EXPECT_EQ(hired.cpfMax, m("38000"));
    // In December the year's own OW settles it, whenever he was hired.
    ci.period = QStringLiteral("202612");
    ci.terminationDate = QDate();
    ci.otherCyclesOw = Money();
    hired = ComputeAwCeilingActual(ci);
    EXPECT_EQ(hired.annualAwCheckDone, 'F');
    EXPECT_EQ(hired.ytdOwCapped, m("8000") + m("4000"));
    EXPECT_EQ(hired.cpfMax, m("102000") - m("8000") - m("4000") - m("4000"));
}

TEST(CpfAwCeiling, MonthsEmployedInTheYear)
{
    struct Case {
        QDate hired, termination;
        int months;
    } cases[] = {
        {QDate(), QDate(), 12},
        {QDate(2019, 5, 1), QDate(), 12},
        {QDate(2026, 1, 1), QDate(), 12},
        {QDate(2026, 2, 2), QDate(), 11},
        {QDate(2026, 12, 31), QDate(), 1},
        {QDate(2019, 5, 1), QDate(2026, 8, 31), 8},
        {QDate(2026, 3, 16), QDate(2026, 10, 15), 8},
        {QDate(2026, 6, 1), QDate(2026, 6, 20), 1},
        {QDate(2019, 5, 1), QDate(2027, 2, 28), 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonthsEmployedInYear(2026, c.hired, c.termination), c.months)
            << c.hired.toString(Qt::ISODate).toStdString() << " " << c.termination.toString(Qt::ISODate).toStdString();
}

TEST_P(StatutoryDbTest, YearToDateCeilingForTheReports)
{
    addYtd("202307", "E", "6500", "0", "0");
    addYtd("202308", "M", "3000", "0", "0");
    addYtd("202308", "E", "3500", "2000", "2000");
    YtdCeilingInput in;
    in.period = QStringLiteral("202308");
    in.monthlySalary = m("6500");
    in.recurringOwAllowances = m("200");
    in.rows = LoadYtdCpfRows(db(), QStringLiteral("E1"), QStringLiteral("202301"), in.period);
    const YtdCeilingResult r = ComputeYtdCpfCeiling(in);
    EXPECT_EQ(r.ytdOrdinaryWage, m("12000"));
    EXPECT_EQ(r.ytdOrdinaryWageUncapped, m("13000"));
    // September to December at 6,300 each.
    EXPECT_EQ(r.projectedOrdinaryWage, m("37200"));
    EXPECT_EQ(r.cpfMax, m("102000") - m("37200"));
    EXPECT_EQ(r.cpfMaxBalance, m("102000") - m("37200") - m("2000"));
    StoreCpfMax(db(), QStringLiteral("E1"), QStringLiteral("2023"), r.cpfMax, r.projectedOrdinaryWage, r.ytdAdditionalWage);
    // Rewritten on the next run: still one row, the AW kept when not given.
    StoreCpfMax(db(), QStringLiteral("E1"), QStringLiteral("2023"), m("-10"), m("5"), std::nullopt);
    db::Query q(db(), QStringLiteral("SELECT CPFMAX, OWWAGE, AWWAGE FROM CPFMAX WHERE EMPCODE = 'E1'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.money(QStringLiteral("CPFMAX")), m("-10"));
    EXPECT_EQ(q.money(QStringLiteral("OWWAGE")), m("5"));
    EXPECT_EQ(q.money(QStringLiteral("AWWAGE")), m("2000"));
    q.next();
    EXPECT_TRUE(q.eof());
}

// The run's two passes store the employee's new CPFMAX row in one
// transaction: the row ends with the second pass's figures, the additional
// wage kept when the second pass gives none; a read between sees the first.
TEST_P(StatutoryDbTest, NewCpfMaxRowTakesTheSecondPassFigures)
{
    struct Case {
        const char* name;
        bool readBetween;
        std::optional<Money> secondAw;
        const char* aw;
    } cases[] = {{"second AW given", false, m("300"), "300"},
                 {"second AW not given", false, std::nullopt, "200"},
                 {"a read between", true, std::nullopt, "200"}};
    for (const Case& c : cases) {
        db::Query::run(db(), QStringLiteral("DELETE FROM CPFMAX"));
        CpfMaxStore store(db());
        {
            db::Transaction t(db());
            EXPECT_TRUE(store.loadYtdRows(QStringLiteral("E1"), QStringLiteral("202601"), QStringLiteral("202604"),
                                          QStringLiteral("2026")).isEmpty());
            store.store(QStringLiteral("E1"), QStringLiteral("2026"), m("60000"), m("40000"), m("200"));
            if (c.readBetween) {
                EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT OWWAGE FROM CPFMAX WHERE EMPCODE = 'E1'")).asMoney(),
                          m("40000")) << c.name;
            }
            store.store(QStringLiteral("E1"), QStringLiteral("2026"), m("61000.55"), m("41000"), c.secondAw);
            t.commit();
        }
        db::Query q(db(), QStringLiteral("SELECT CPFMAX, OWWAGE, AWWAGE FROM CPFMAX WHERE EMPCODE = 'E1' AND [YEAR] = '2026'"));
        q.open();
        ASSERT_FALSE(q.eof()) << c.name;
        EXPECT_EQ(q.money(QStringLiteral("CPFMAX")), m("61000.55")) << c.name;
        EXPECT_EQ(q.money(QStringLiteral("OWWAGE")), m("41000")) << c.name;
        EXPECT_EQ(q.money(QStringLiteral("AWWAGE")), m(c.aw)) << c.name;
        q.next();
        EXPECT_TRUE(q.eof()) << c.name;
    }
}

TEST_P(StatutoryDbTest, LevyRatesFromTheTable)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, PERIOD_PART, MAX_PER_MTH, DAILY_RATE) VALUES "
                                        "('2026', 'WPB', 'FWL', '1', 300, 9.87), ('2026', 'WPB', 'FWL', '2', 330, 10.85), "
                                        "('2026', 'WPB', 'OTH', '1', 999, 99)"));
    DbLevyRateSource rates(db());
    LevyEmployee e;
    e.hiredDate = QDate(2020, 1, 1);
    e.passIssueDate = QDate(2026, 9, 12); // 19 days of September
    LevyResult r = LevyForClass(QStringLiteral("NA"), QStringLiteral("WPB"), {}, {}, e, QStringLiteral("202609"), QStringLiteral("E"), rates);
    EXPECT_EQ(r.levy, m("206.15"));
    EXPECT_TRUE(r.messages.isEmpty());
    e.passIssueDate = QDate(2019, 9, 12);
    r = LevyForClass(QStringLiteral("NA"), QStringLiteral("WPB"), {}, {}, e, QStringLiteral("202603"), QStringLiteral("E"), rates);
    EXPECT_EQ(r.levy, m("300"));
    // A class without rows: nothing charged, and the user is told.
    r = LevyForClass(QStringLiteral("NA"), QStringLiteral("WPX"), {}, {}, e, QStringLiteral("202603"), QStringLiteral("E"), rates);
    EXPECT_EQ(r.levy, Money());
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("WPX Levy code not found Year 2026")});
}

TEST_P(StatutoryDbTest, CommunityFundTablesByPeriod)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES "
                                        "('CDAC', '02', 2000.01, 3500, 1), ('CDAC', '01', 0, 2000, 0.5), "
                                        "('MOSQ3', '01', 0, 1000, 3)"));
    db::Query::run(db(), QStringLiteral("INSERT INTO CFUND (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES "
                                        "('CDAC', '01', 0, 99999, 0.5)"));
    const QList<CommunityFundRange> now = LoadCommunityFundRanges(db(), QStringLiteral("201501"));
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(now[0].toSalary, m("2000"));
    EXPECT_EQ(now[1].fromSalary, m("2000.01"));
    EXPECT_EQ(CommunityFundAmount(now, QStringLiteral("CDAC"), QStringLiteral("201501"), m("2500")), m("1"));
    EXPECT_EQ(CommunityFundAmount(now, QStringLiteral("CDAC"), QStringLiteral("201501"), m("2000")), m("0.5"));
    const QList<CommunityFundRange> before = LoadCommunityFundRanges(db(), QStringLiteral("201412"));
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(CommunityFundAmount(before, QStringLiteral("CDAC"), QStringLiteral("201412"), m("2500")), m("0.5"));
}

TEST_P(StatutoryDbTest, EmployerCapOfThePayslipFromTheTables)
{
    newyear::LoadCpfRateTable(db(), 2023);
    newyear::LoadCpfRateTable(db(), 2026);
    CpfTablesCapSource source(db());
    EXPECT_EQ(common::MaxEmployerCpfByPeriod(QStringLiteral("202601"), &source), m("1360"));
    EXPECT_EQ(common::MaxEmployerCpfByPeriod(QStringLiteral("202308"), &source), m("1020"));
    EXPECT_EQ(common::MaxEmployerCpfByPeriod(QStringLiteral("202309"), &source), m("1071"));
    // No rate row for the year: the fixed fallback.
    EXPECT_EQ(common::MaxEmployerCpfByPeriod(QStringLiteral("202501"), &source), m("800"));
    EXPECT_EQ(source.ordinaryWageCeiling(QStringLiteral("bad")), std::nullopt);
}

VELTO_DB_TEST_SUITE(StatutoryDbTest);

} // namespace
} // namespace velto::test
