// The older build's NS make-up pay of the pay-record editor's proration
// button: the averaging window from the hire date, the three-months and
// four-periods thresholds, the 365-day rate, and on both engines the two
// rows the button writes, beside the single deduction that the pay run
// and the main program's editor still compute.

#include "editor_company.h"

#include "editions/older/ns_makeup_by_formula.h"
#include "editions/older/older_edition.h"

namespace velto::test {
namespace {

using namespace editions::older;

struct WindowCase {
    const char* name;
    QDate hired;
    QString nsPeriod;
    int months;
    const char* first;
    const char* last;
};

TEST(OlderNsAveraging, WindowFollowsTheFirstFullMonthOfService)
{
    const WindowCase cases[] = {
        // Hired after the 1st: service counts from February, five months by July.
        {"hired 15 Jan", QDate(2026, 1, 15), eq("202607"), 1, "202607", "202607"},
        {"hired 1 Jan", QDate(2026, 1, 1), eq("202607"), 6, "202601", "202606"},
        {"hired 1 Feb", QDate(2026, 2, 1), eq("202607"), 1, "202607", "202607"},
        // December's hire on the 15th serves from January of the next year.
        {"hired 15 Dec", QDate(2025, 12, 15), eq("202607"), 6, "202601", "202606"},
        {"window over new year", QDate(2020, 3, 1), eq("202603"), 6, "202509", "202602"},
        {"no hire date", QDate(), eq("202604"), 6, "202510", "202603"},
    };
    for (const WindowCase& c : cases) {
        const NsAveraging a = NsAveragingFor(c.hired, NsMonthIndexOfPeriod(c.nsPeriod), c.nsPeriod);
        EXPECT_EQ(a.months, c.months) << c.name;
        EXPECT_EQ(a.firstPeriod, eq(c.first)) << c.name;
        EXPECT_EQ(a.lastPeriod, eq(c.last)) << c.name;
    }
}

TEST(OlderNsAveraging, AllowanceCountsOnlyWhenPaidInMoreThanThreeMonths)
{
    const struct {
        const char* name;
        QList<Money> months;
        int averaged;
        const char* sum;
    } cases[] = {
        {"3 of 6", {m("100"), Money(), m("100"), Money(), m("100"), Money()}, 6, "0.00"},
        {"4 of 6", {m("100"), m("80.50"), Money(), m("100"), Money(), m("19.50")}, 6, "300.00"},
        {"negative months count", {m("-10"), m("-10"), m("-10"), m("-10"), Money(), Money()}, 6, "-40.00"},
        {"current period alone", {m("55.55")}, 1, "55.55"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NsAllowanceCodeSum(c.months, c.averaged).toString(2), eq(c.sum)) << c.name;
}

TEST(OlderNsAveraging, TimeKindCountsDistinctPaidPeriods)
{
    // Four periods, two of them with two cycles: all six rows.
    const QList<NsPeriodAmount> four = {{eq("202510"), m("50")}, {eq("202510"), m("25")}, {eq("202511"), m("40")},
                                        {eq("202512"), m("30")}, {eq("202512"), m("20")}, {eq("202601"), m("35")}};
    EXPECT_EQ(NsTimeKindSum(four).toString(2), eq("200.00"));
    // Five rows in three periods, one row of a fourth period without pay.
    const QList<NsPeriodAmount> three = {{eq("202510"), m("50")}, {eq("202510"), m("25")}, {eq("202511"), m("40")},
                                         {eq("202512"), m("30")}, {eq("202512"), m("20")}, {eq("202601"), Money()}};
    EXPECT_EQ(NsTimeKindSum(three).toString(2), eq("0.00"));
}

TEST(OlderNsAveraging, DailyRateBy365)
{
    EXPECT_EQ(DailyRateBy365(m("3650")).toString(4), eq("120.0000"));
    // 1,000.00 x 12 / 365 = 32.876712...
    EXPECT_EQ(DailyRateBy365(m("1000")).toString(4), eq("32.8767"));
    EXPECT_EQ(DailyRateBy365(Money()).toString(4), eq("0.0000"));
    EXPECT_EQ(DailyRateBy365(m("-5")).toString(4), eq("0.0000"));
}

TEST(OlderNsAveraging, PeriodsOfMonthNumbers)
{
    EXPECT_EQ(NsPeriodOfMonthIndex(NsMonthIndexOfPeriod(eq("202601")) - 1), eq("202512"));
    EXPECT_EQ(NsPeriodOfMonthIndex(NsMonthIndex(QDate(2026, 12, 31))), eq("202612"));
}

class OlderNsEditorTest : public EditorCompanyTest {
protected:
    // E1 (monthly 3,000.00, hired 2 January three years back, male) with
    // April's run; two approved days of NS leave in April, an application
    // of the leave for the main program's computation and the CPF wages of
    // February it reads; TRANS flagged for NS pay and paid in four of the
    // six months before April, overtime in four distinct periods.
    void SetUp() override
    {
        EditorCompanyTest::SetUp();
        runApril({e1()}, {eq("E1")});
        db::Query::run(db(), eq("UPDATE EMPLOYEE SET SEX='M' WHERE EMP_NO='E1'"));
        db::Query::run(db(), eq("INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, END_DATE, APRROVED) "
                                "VALUES (7, 'E1', 'NSP', :S, :E, 'Y')"),
                       {{eq("S"), QDate(2026, 4, 6)}, {eq("E"), QDate(2026, 4, 7)}});
        for (int day : {6, 7})
            db::Query::run(db(), eq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, C_L_TYPE, "
                                    "[YEAR], [MONTH], PERIOD, CYCLE) VALUES ('NSP', 'E1', :D, 7, 1, 0, 'Y', 'C', 2026, 4, "
                                    "'202604', 'E')"),
                           {{eq("D"), QDate(2026, 4, day)}});
        db::Query::run(db(), eq("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE) "
                                "VALUES ('E1', '202602', 'E', 3000, 0)"));
        db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND) "
                                "VALUES ('2026', '@$NSPCPF', 'NS make-up CPF', 'A')"));
        db::Query::run(db(), eq("UPDATE ALLOWNCE SET IS_NSP='T' WHERE ALLOW_CODE='TRANS'"));
        co().setCompanyParameter(eq("NSP_FORMULA"), eq("1"));
        co().setCompanyParameter(eq("OT_NSP"), eq("T"));
        for (const char* p : {"202510", "202511", "202601", "202603"})
            item(p, "E", "TRANS", "100");
        const struct {
            const char* period;
            const char* cycle;
            const char* ot;
        } overtime[] = {{"202510", "E", "50"}, {"202510", "M", "25"}, {"202511", "E", "40"},
                        {"202512", "E", "30"}, {"202512", "M", "20"}, {"202601", "E", "35"}};
        for (const auto& o : overtime)
            db::Query::run(db(), eq("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, OTAMT) VALUES (:P, :C, 'E1', :A)"),
                           {{eq("P"), eq(o.period)}, {eq("C"), eq(o.cycle)}, {eq("A"), m(o.ot)}});
    }
    void item(const char* period, const char* cycle, const char* code, const char* amount)
    {
        db::Query::run(db(), eq("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                "VALUES (:P, :C, 'E1', :CODE, 1, :A)"),
                       {{eq("P"), eq(period)}, {eq("C"), eq(cycle)}, {eq("CODE"), eq(code)}, {eq("A"), m(amount)}});
    }
    // The pay object's log as the step sees it.
    struct Lines : payrules::PayLog {
        QStringList lines;
        void logMessage(const QString& message) override { lines << message; }
    };
    payrun::PayRecordEditor& olderEditor()
    {
        payrun::PayRecordEditor& ed = openEditor();
        ed.setNsMakeUpPayStep([this](payrun::EmployeeServices& env, const payrun::EmployeeInputs& in) {
            payrules::PayLog* bound = env.logSink;
            env.logSink = &log_;
            last_ = NsMakeUpPayByFormula(env, in);
            env.logSink = bound;
        });
        return ed;
    }
    NsFormulaResult last_;
    Lines log_;
};

// The button of the older editor: basic part 2 x 3,000.00 / 22 = 272.73;
// average (400.00 TRANS + 200.00 overtime) / 6 = 100.00, allowance part
// 2 x 100.00 / 22 = 9.09; the NS code gets -(272.73 + 9.09). Pressed
// again it finds its two rows and writes the same amounts.
TEST_P(OlderNsEditorTest, ProrationButtonWritesBothRowsOfTheOlderComputation)
{
    payrun::PayRecordEditor& ed = olderEditor();
    ed.Load(eq("E1"));
    ASSERT_TRUE(ed.ProrateAndTransfer());
    EXPECT_EQ(last_.averaging.months, 6);
    EXPECT_EQ(last_.averaging.firstPeriod, eq("202510"));
    EXPECT_EQ(last_.allowanceSum.toString(2), eq("400.00"));
    EXPECT_EQ(last_.timeSum.toString(2), eq("200.00"));
    EXPECT_EQ(last_.average.toString(2), eq("100.00"));
    EXPECT_EQ(last_.basicPart.toString(2), eq("272.73"));
    EXPECT_EQ(amountOf(ed, "@$NSPCPF"), eq("9.09"));
    EXPECT_EQ(amountOf(ed, "NSP"), eq("-281.82"));

    ASSERT_TRUE(ed.ProrateAndTransfer());
    EXPECT_EQ(amountOf(ed, "@$NSPCPF"), eq("9.09"));
    EXPECT_EQ(amountOf(ed, "NSP"), eq("-281.82"));
    int nsRows = 0;
    for (const payrun::EditorRow& r : ed.allowances())
        if (r.text(eq("ALLW_DED_CODE")) == eq("NSP") || r.text(eq("ALLW_DED_CODE")) == eq("@$NSPCPF"))
            ++nsRows;
    EXPECT_EQ(nsRows, 2);
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='NSP'").toString(2), eq("-281.82"));
}

// The main program's editor, and the pay run of every build, value the
// same leave by the CPF wages: one deduction of 2 x 3,000.00 / 22, no
// "@$NSPCPF" row.
TEST_P(OlderNsEditorTest, PayRunsAndTheMainEditorKeepTheMainComputation)
{
    payrun::PayRecordEditor& main = openEditor();
    main.Load(eq("E1"));
    ASSERT_TRUE(main.ProrateAndTransfer());
    EXPECT_EQ(amountOf(main, "NSP"), eq("-272.73"));
    EXPECT_EQ(amountOf(main, "@$NSPCPF"), eq("none"));
    main.Cancel();

    // The older build's run: the program's own run steps, with the leave
    // linked to pay.
    co().setCompanyParameter(eq("LINK_LEAVE"), eq("T"));
    runApril({}, {eq("E1")});
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='NSP'").toString(2), eq("-272.73"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE='@$NSPCPF'")), 0);
}

// Less than six months of service: the current period's own allowance
// and no overtime; a female employee is computed like any other.
TEST_P(OlderNsEditorTest, ShortServiceAveragesTheCurrentPeriodAlone)
{
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET HIRED_DATE=:H, SEX='F' WHERE EMP_NO='E1'"), {{eq("H"), QDate(2026, 1, 15)}});
    payrun::PayRecordEditor& ed = olderEditor();
    ed.Load(eq("E1"));
    ASSERT_TRUE(ed.ProrateAndTransfer());
    EXPECT_EQ(last_.averaging.months, 1);
    EXPECT_EQ(last_.timeSum.toString(2), eq("0.00"));
    // April's own TRANS of 100.00: 2 x 100.00 / 22 = 9.09.
    EXPECT_EQ(last_.allowanceSum.toString(2), eq("100.00"));
    EXPECT_EQ(amountOf(ed, "@$NSPCPF"), eq("9.09"));
    EXPECT_EQ(amountOf(ed, "NSP"), eq("-281.82"));
}

// The last-month types divide by the pay-group period's working days;
// without "@$NSPCPF" the employee is logged and nothing is written.
TEST_P(OlderNsEditorTest, LastMonthTypesAndMissingAllowancePartCode)
{
    db::Query::run(db(), eq("UPDATE LEAV_TRX SET C_L_TYPE='L'"));
    payrun::PayRecordEditor& ed = olderEditor();
    ed.Load(eq("E1"));
    ASSERT_TRUE(ed.ProrateAndTransfer());
    EXPECT_EQ(last_.currentUnits.toString(2), eq("0.00"));
    EXPECT_EQ(last_.lastUnits.toString(2), eq("2.00"));
    // The pay group's April period has the same 22 working days.
    EXPECT_EQ(last_.basicPart.toString(2), eq("272.73"));
    EXPECT_EQ(amountOf(ed, "NSP"), eq("-281.82"));
    ed.Cancel();

    db::Query::run(db(), eq("DELETE FROM ALLOWNCE WHERE ALLOW_CODE='@$NSPCPF'"));
    payrun::PayRecordEditor& missing = olderEditor();
    missing.Load(eq("E1"));
    ASSERT_TRUE(missing.ProrateAndTransfer());
    EXPECT_TRUE(last_.skipped);
    EXPECT_EQ(amountOf(missing, "NSP"), eq("none"));
    EXPECT_EQ(amountOf(missing, "@$NSPCPF"), eq("none"));
    EXPECT_EQ(log_.lines, QStringList{eq("EMPLOYEE:E1 @$NSPCPF is not defined. NSP is skipped!")});
}

// Through the editor's own log the notice of the skipped employee reaches
// the user, though the step's writes are undone.
TEST_P(OlderNsEditorTest, SkippedEmployeeIsToldInTheEditor)
{
    db::Query::run(db(), eq("DELETE FROM ALLOWNCE WHERE ALLOW_CODE='@$NSPCPF'"));
    payrun::PayRecordEditor& ed = openEditor();
    ed.setNsMakeUpPayStep([](payrun::EmployeeServices& env, const payrun::EmployeeInputs& in) { NsMakeUpPayByFormula(env, in); });
    ed.Load(eq("E1"));
    prompt_.clear();
    ASSERT_TRUE(ed.ProrateAndTransfer());
    EXPECT_TRUE(prompt_.wasShown(eq("EMPLOYEE:E1 @$NSPCPF is not defined. NSP is skipped!")))
        << prompt_.texts().join(eq("|")).toStdString();
    EXPECT_EQ(amountOf(ed, "NSP"), eq("none"));
}

// The older editor shows the CPF information button for "F" and "T"
// companies only, and tells after a clear that the save clears the record.
TEST_P(OlderNsEditorTest, OlderEditorCpfButtonAndClearNotice)
{
    const struct {
        const char* mode;
        bool main;
        bool older;
    } cases[] = {{"S", true, false}, {"F", true, true}, {"T", true, true}, {"", false, false}};
    for (const auto& c : cases) {
        co().setCompanyParameter(eq("IS_MALAYSIA_PAYROLL"), eq(c.mode));
        payrun::PayRecordEditor& main = openEditor();
        payrun::PayRecordEditor& older = openEditor();
        older.setEditionVariants(editions::older::OlderPayRecordVariants());
        main.Load(eq("E1"));
        older.Load(eq("E1"));
        EXPECT_EQ(main.showsCpfInformation(), c.main) << c.mode;
        EXPECT_EQ(older.showsCpfInformation(), c.older) << c.mode;
    }

    payrun::PayRecordEditor& main = openEditor();
    main.Load(eq("E1"));
    prompt_.clear();
    main.ClearRecord();
    EXPECT_TRUE(prompt_.texts().isEmpty());

    payrun::PayRecordEditor& older = openEditor();
    older.setEditionVariants(editions::older::OlderPayRecordVariants());
    older.Load(eq("E1"));
    prompt_.clear();
    older.ClearRecord();
    EXPECT_EQ(prompt_.texts(), QStringList{eq("Please click save button to clear record or cancel to restore back.")});
    EXPECT_TRUE(older.allowances().isEmpty());
    older.Cancel();
    EXPECT_EQ(amountOf(older, "TRANS"), eq("100.00"));
}

// The parts by formula and pay type: a month of 20 working days in the
// run (22 in the pay-group period), 5 days a week, June (30 days).
TEST(OlderNsParts, FormulasAndPayTypes)
{
    payrules::PayRuleContext ctx;
    ctx.period = eq("202606");
    ctx.firstHalfWorkDays = payrules::days(10);
    ctx.secondHalfWorkDays = payrules::days(10);
    ctx.payGroupWorkDays = payrules::days(22);
    ctx.daysPerWeek = payrules::days(5);
    const struct {
        const char* name;
        int formula;
        bool daily, hourly;
        const char* payType;
        const char* current;
        const char* last;
        const char* basic;
        const char* allowance;
    } cases[] = {
        // 3,000.00 / 20 x 2 = 300.00; average 365.00 / 20 x 2 = 36.50.
        {"working days", 1, false, false, "S", "2", "0", "300.00", "36.50"},
        // last month: 2,800.00 ("SE") / 22; 365.00 / 22 = 16.5909 x 1.
        {"working days, last month", 1, false, false, "SE", "0", "1", "127.27", "16.59"},
        // 3,000.00 x 12 / 260 = 138.4615; 365.00 x 12 / 260 = 16.8462.
        {"weekly days", 2, false, false, "S", "1", "0", "138.46", "16.85"},
        // June's 30 days: 100.00 and 12.1667.
        {"calendar month", 3, false, false, "S", "1", "0", "100.00", "12.17"},
        // Only the allowance part: 365.00 x 12 / 365 = 12.00.
        {"365 days", 11, false, false, "S", "1", "0", "0.00", "12.00"},
        {"no formula", 0, false, false, "S", "1", "0", "0.00", "0.00"},
        // The day rate itself; last month's day rate for the last-month units.
        {"daily rated", 0, true, false, "D", "1", "1", "230.00", "0.00"},
        // 15.50 x 8 hours = 124.00 and 14.00 x 8 = 112.00.
        {"hourly rated", 0, false, true, "H", "1", "0.5", "180.00", "0.00"},
    };
    for (const auto& c : cases) {
        NsPartsInputs in;
        in.settings.formula = c.formula;
        in.currentUnits = m(c.current);
        in.lastUnits = m(c.last);
        in.months = 6;
        in.allowanceSum = m("1890");
        in.timeSum = m("300");
        in.dailyRated = c.daily;
        in.hourlyRated = c.hourly;
        in.payType = eq(c.payType);
        in.salary = c.daily ? m("120") : c.hourly ? m("15.50") : m("3000");
        in.lastMonthSalary = c.daily ? m("110") : c.hourly ? m("14") : m("2800");
        in.dailyHours = payrules::days(8);
        const NsParts p = NsPartsFor(ctx, in);
        EXPECT_EQ(p.average.toString(2), eq("365.00")) << c.name;
        EXPECT_EQ(p.basicPart.toString(2), eq(c.basic)) << c.name;
        EXPECT_EQ(p.allowancePart.toString(2), eq(c.allowance)) << c.name;
    }
}

} // namespace

VELTO_DB_TEST_SUITE(OlderNsEditorTest);

} // namespace velto::test
