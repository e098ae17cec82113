// The CPF MAX checking figures per employee and period, on both engines.

#include "cpfret_fixture.h"

#include "cpf/cpf_max_check.h"
#include "cpf/forms/cpf_session_contexts.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::cpf;

namespace cpfret_test {

class CpfMaxCheckTest : public CpfRetDbTest {
protected:
    void SetUp() override
    {
        CpfRetDbTest::SetUp();
        session.setPeriod(qs("202603"));
    }

    void ceilingRow(const char* emp)
    {
        db::Query::run(db(), qs("INSERT INTO CPFMAX (EMPCODE, YEAR) VALUES (:E, '2026')"), {{qs("E"), qs(emp)}});
    }

    // An employee with a ceiling row and OW every month to March.
    void paidToMarch(const Emp& e, const char* ow = "9000")
    {
        employee(e);
        ceilingRow(e.code);
        for (int month = 1; month <= 3; ++month)
            ytd(e.code, period(month), "E", ow, "0", "0", "1600", "1360");
    }

    QList<CpfMaxCheckRow> rows(CpfMaxPrintOption option = CpfMaxPrintOption::Summary, bool varianceOnly = false)
    {
        CpfMaxCheckParams p;
        p.option = option;
        p.varianceOnly = varianceOnly;
        return CpfMaxCheck(db(), cpf::CpfCheckContextOf(session)).rows(p);
    }

    static const CpfMaxCheckRow* find(const QList<CpfMaxCheckRow>& rows, const char* emp)
    {
        for (const CpfMaxCheckRow& r : rows)
            if (r.empNo == QLatin1String(emp))
                return &r;
        return nullptr;
    }
};

TEST_P(CpfMaxCheckTest, TheSalaryProjectsTheRestOfTheYearAtTheMonthlyCeiling)
{
    Emp e{"M1"};
    e.newSalary = "9000";
    paidToMarch(e);
    const QList<CpfMaxCheckRow> summary = rows();
    ASSERT_EQ(summary.size(), 1);
    const CpfMaxCheckRow& r = summary[0];
    EXPECT_EQ(r.period, "202603");
    EXPECT_EQ(r.ytdOw.toString(2), "27000.00");
    EXPECT_EQ(r.ytdOwLimit.toString(2), "96000.00");
    EXPECT_EQ(r.cpfMax.toString(2), "6000.00");
    EXPECT_EQ(r.cpfWage.toString(2), "27000.00");
    EXPECT_EQ(r.variance.toString(2), "0.00");

    const QList<CpfMaxCheckRow> detailed = rows(CpfMaxPrintOption::Detailed);
    ASSERT_EQ(detailed.size(), 3);
    const char* ytdOw[] = {"9000.00", "18000.00", "27000.00"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(detailed[i].period, period(i + 1));
        EXPECT_EQ(detailed[i].ytdOw.toString(2), ytdOw[i]);
        EXPECT_EQ(detailed[i].ytdOwLimit.toString(2), "96000.00");
    }
}

TEST_P(CpfMaxCheckTest, OrdinaryRecurringAllowancesJoinTheProjectedSalary)
{
    Emp e{"M2"};
    e.newSalary = "7000";
    paidToMarch(e, "7000");
    db::Query::run(db(), qs("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, IS_FUND) VALUES ('2026', 'OWA1', 'O'), "
                            "('2026', 'AWA1', 'A'), ('2026', '@$OTADJU', 'O'), ('2025', 'OLD1', 'O')"));
    db::Query::run(db(), qs("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT) VALUES ('M2', 'OWA1', 500), "
                            "('M2', 'AWA1', 300), ('M2', '@$OTADJU', 2000), ('M2', 'OLD1', 50)"));
    // An ordinary allowance that ended before the period counts nothing.
    db::Query::run(db(), qs("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, ENDDATE) VALUES ('M2', 'OWA1', 900, :D)"),
                   {{qs("D"), QDate(2026, 2, 28)}});
    const QList<CpfMaxCheckRow> r = rows();
    ASSERT_EQ(r.size(), 1);
    // 21,000.00 earned and nine months of 7,500.00.
    EXPECT_EQ(r[0].ytdOwLimit.toString(2), "88500.00");
    EXPECT_EQ(r[0].cpfMax.toString(2), "13500.00");
}

TEST_P(CpfMaxCheckTest, TwoRunsOfAMonthAreCappedOnceOnTheirSum)
{
    Emp e{"M3"};
    e.newSalary = "5000";
    employee(e);
    ceilingRow("M3");
    ytd("M3", period(1), "E", "5000", "0", "0", "1000", "850");
    ytd("M3", period(2), "E", "5000", "0", "0", "1000", "850");
    ytd("M3", period(3), "M", "5000", "0", "0", "1000", "850");
    ytd("M3", period(3), "E", "5000", "0", "0", "1000", "850");
    const QList<CpfMaxCheckRow> r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].owWage.toString(2), "10000.00");
    EXPECT_EQ(r[0].ytdOwLimit.toString(2), "63000.00");
}

TEST_P(CpfMaxCheckTest, RowsWithoutCpfOrCeilingRowAreNotListed)
{
    paidToMarch({"LISTED"});
    employee({"NOCPF"});
    ceilingRow("NOCPF");
    ytd("NOCPF", period(3), "E", "9000", "0", "0", "0", "0");
    employee({"NOROW"});
    ytd("NOROW", period(3), "E", "9000", "0", "0", "1600", "1360");
    const QList<CpfMaxCheckRow> r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].empNo, "LISTED");
}

TEST_P(CpfMaxCheckTest, ALeaverGetsNoProvisionalMonthsAndItsVariance)
{
    Emp later{"T1"};
    later.newSalary = "9000";
    later.terminated = QDate(2026, 5, 31);
    paidToMarch(later);
    Emp now{"T2"};
    now.newSalary = "9000";
    now.terminated = QDate(2026, 3, 31);
    paidToMarch(now);
    // Additional wages paid in March without CPF.
    ytd("T2", period(3), "B", "0", "0", "1000", "0", "0");
    const QList<CpfMaxCheckRow> r = rows();
    ASSERT_EQ(r.size(), 2);
    const CpfMaxCheckRow* t1 = find(r, "T1");
    const CpfMaxCheckRow* t2 = find(r, "T2");
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(t1->ytdOwLimit.toString(2), "96000.00");
    EXPECT_EQ(t1->variance.toString(2), "0.00");
    EXPECT_EQ(t2->ytdOwLimit.toString(2), "24000.00");
    EXPECT_EQ(t2->cpfMax.toString(2), "78000.00");
    EXPECT_EQ(t2->accumAw.toString(2), "1000.00");
    EXPECT_EQ(t2->variance.toString(2), "-77000.00");
}

TEST_P(CpfMaxCheckTest, DecemberComparesTheAdditionalWagesPaidWithTheCeiling)
{
    session.setPeriod(qs("202612"));
    for (const char* emp : {"D1", "D2"}) {
        Emp e{emp};
        e.newSalary = "9000";
        employee(e);
        ceilingRow(emp);
        for (int month = 1; month <= 12; ++month)
            ytd(emp, period(month), "E", "9000", "0", "0", "1600", "1360");
    }
    ytd("D1", period(12), "B", "0", "10000", "10000", "2000", "1700");
    const QList<CpfMaxCheckRow> all = rows();
    ASSERT_EQ(all.size(), 2);
    const CpfMaxCheckRow* d1 = find(all, "D1");
    ASSERT_TRUE(d1);
    EXPECT_EQ(d1->ytdOwLimit.toString(2), "96000.00");
    EXPECT_EQ(d1->cpfMax.toString(2), "6000.00");
    EXPECT_EQ(d1->variance.toString(2), "4000.00");
    EXPECT_EQ(find(all, "D2")->variance.toString(2), "0.00");
    const QList<CpfMaxCheckRow> varianceOnly = rows(CpfMaxPrintOption::Summary, true);
    ASSERT_EQ(varianceOnly.size(), 1);
    EXPECT_EQ(varianceOnly[0].empNo, "D1");
}

TEST_P(CpfMaxCheckTest, TheEstimatedWagesComeFromTheFirstRunCodeInOrder)
{
    Emp e{"ADV"};
    employee(e);
    ceilingRow("ADV");
    ytd("ADV", period(3), "M", "1000", "0", "0", "200", "170", "222");
    ytd("ADV", period(3), "B", "0", "500", "500", "100", "85", "111");
    const QList<CpfMaxCheckRow> r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].advCpfWage.toString(2), "111.00");
    EXPECT_EQ(r[0].cpfWage.toString(2), "1611.00");
}

TEST_P(CpfMaxCheckTest, ShortfallRowsOfTheLoginPeriodForTheUsersEmployees)
{
    employee({"SF1", "ANNE"});
    employee({"SF2", "BOB"}, "U2");
    db::Query::run(db(), qs("INSERT INTO CPFTRX (PPERIOD, EMPCODE, PERIOD, CPFOWWAGE, CPFEE, CPFER) VALUES "
                            "('202603', 'SF1', '202602', 1000, 200.5, 170.25), ('202603', 'SF1', '202601', 900, 180, 153), "
                            "('202602', 'SF1', '202601', 1, 1, 1), ('202603', 'SF2', '202601', 1, 1, 1)"));
    const QList<CpfMaxCheck::AdjustmentRow> a = CpfMaxCheck(db(), cpf::CpfCheckContextOf(session)).adjustments();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].period, "202601");
    EXPECT_EQ(a[1].period, "202602");
    EXPECT_EQ(a[1].name, "ANNE");
    EXPECT_EQ(a[1].cpfEe.toString(2), "200.50");
    EXPECT_EQ(a[1].cpfEr.toString(2), "170.25");
}

VELTO_DB_TEST_SUITE(CpfMaxCheckTest);

TEST(CpfMaxRules, RecurringAllowanceInThePeriod)
{
    const struct {
        QDate start, end;
        int startMonth, endMonth, endYear;
        const char* amount;
    } cases[] = {
        {{}, {}, 0, 0, 0, "100.00"},                         // no limits
        {QDate(2026, 1, 1), {}, 0, 0, 0, "100.00"},          // started
        {QDate(2026, 1, 1), QDate(2026, 2, 28), 0, 0, 0, "0.00"},  // ended before the period
        {QDate(2026, 1, 1), QDate(2026, 3, 1), 0, 0, 0, "100.00"}, // ends in the period
        {{}, QDate(2026, 2, 1), 0, 0, 0, "0.00"},
        {{}, {}, 1, 2, 2026, "0.00"},                         // month limits ended before the login month
        {{}, {}, 1, 3, 2026, "100.00"},
        {{}, {}, 1, 12, 2025, "0.00"},
    };
    for (const auto& c : cases) {
        CpfMaxRecurringAllowance a{m("100"), c.start, c.end, c.startMonth, c.endMonth, c.endYear};
        EXPECT_EQ(RecurringAllowanceAmount(a, qs("202603"), 2026, 3).toString(2), c.amount)
            << c.start.toString().toStdString() << " " << c.end.toString().toStdString() << " " << c.endMonth;
    }
}

TEST(CpfMaxRules, ProjectionCapsEachRemainingMonth)
{
    EXPECT_EQ(ProjectRemainingCappedOw(qs("2026"), 3, m("500"), m("9000")).toString(2), "72000.00");
    EXPECT_EQ(ProjectRemainingCappedOw(qs("2026"), 3, m("500"), m("7000")).toString(2), "67500.00");
    EXPECT_EQ(ProjectRemainingCappedOw(qs("2026"), 12, m("0"), m("9000")).toString(2), "0.00");
    // 2023 moved the ceiling from 6,000.00 to 6,300.00 in September.
    EXPECT_EQ(ProjectRemainingCappedOw(qs("2023"), 6, m("0"), m("9000")).toString(2), "37200.00");
}

} // namespace cpfret_test
