// The career data import's service on both engines: the batch tag and the
// posted marker, the company's date order, the MVC accumulation and cap,
// the five comma-separated layouts, the clearing of a batch, and hostile
// files, each of which stops with its line and leaves the tables as they
// were.

#include "career_import_fixture.h"
#include "module/career/mvc_cap.h"

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

// ---- tag, marker, dates, MVC (no database needed, but cheap to share) ----

TEST(CareerBatch, TagAndPostedMarkerKeepTheDecade)
{
    // The tag is the last four digits of the yyyymm period, so 202405 gives 2405. The marker has
    // the same length but puts a letter in place of the decade digit, B for the 2010s and C for
    // the 2020s, followed by the last three digits.
    EXPECT_EQ(CareerBatchTag(202405), QStringLiteral("2405"));
    EXPECT_EQ(CareerBatchTag(201405), QStringLiteral("1405"));
    EXPECT_EQ(CareerPostedMarker(202405), QStringLiteral("C405"));
    EXPECT_EQ(CareerPostedMarker(201405), QStringLiteral("B405"));
    EXPECT_NE(CareerPostedMarker(202405), CareerPostedMarker(201405));
    // A marker is never a tag.
    EXPECT_NE(CareerPostedMarker(202405), CareerBatchTag(202405));
}

// Slashed text such as 01/04/2024 is a real date in either order, so the parser's constructor flag
// alone settles it: false reads 1 April, true reads 4 January. A date that is impossible in the
// chosen order, such as 13/01/2024 read month first, is refused and not swapped round.
TEST(CareerDates, TheCompanyOrderDecidesAndNothingElse)
{
    const CareerDateParser dayFirst(false), monthFirst(true);
    struct Case {
        const CareerDateParser* parser;
        const char* text;
        // Strict parsing asks for two digits in day and month: 5/3/2024 is taken when this is
        // false and refused when it is true, while 05/03/2024 passes both ways. The year needs
        // four digits even without it, as 01/04/24 shows.
        bool strict;
        QDate expected;   // invalid: refused
    } cases[] = {
        {&dayFirst, "01/04/2024", false, QDate(2024, 4, 1)},
        {&monthFirst, "01/04/2024", false, QDate(2024, 1, 4)},
        {&dayFirst, "5/3/2024", false, QDate(2024, 3, 5)},
        {&dayFirst, "5/3/2024", true, QDate()},
        {&dayFirst, "05/03/2024", true, QDate(2024, 3, 5)},
        {&dayFirst, "31/02/2024", false, QDate()},
        {&monthFirst, "13/01/2024", false, QDate()},
        {&dayFirst, "01/04/24", false, QDate()},
        {&dayFirst, "2024-04-01", false, QDate()},
        {&dayFirst, "01/04/2024/1", false, QDate()},
        {&dayFirst, "", false, QDate()},
        {&dayFirst, "aa/bb/cccc", false, QDate()},
    };
    for (const Case& c : cases) {
        // A refusal is an empty optional, not an invalid QDate inside a filled one, so the
        // presence of a value is checked before it is dereferenced. The assertion on a good date
        // ends the test at the first failure for that reason.
        const std::optional<QDate> d = c.parser->parse(QLatin1String(c.text), c.strict);
        if (c.expected.isValid()) {
            ASSERT_TRUE(d.has_value()) << c.text;
            EXPECT_EQ(*d, c.expected) << c.text;
        } else {
            EXPECT_FALSE(d.has_value()) << c.text;
        }
    }
}

// The parameters follow the wording of the tests and the fields that of the settings: method goes
// to scheme and capMode to basis. The percentage becomes the default cap, used here by rows that
// carry no cap percentage of their own.
employee::MvcSettings settings(const char* method, const char* rounding, const char* capMode, Money percent)
{
    employee::MvcSettings s;
    s.scheme = QLatin1String(method);
    s.rounding = QLatin1String(rounding);
    s.basis = QLatin1String(capMode);
    s.defaultPercent = percent;
    return s;
}

// Arguments left out stay as an empty Money, and an empty new salary matters to the accumulation:
// such a row counts as one without salary and is passed over.
employee::MvcRow mvcRow(Money newSalary, Money nvc, Money nvcPercent = Money(), Money increment = Money(), Money old = Money())
{
    employee::MvcRow r;
    r.f.newSalary = newSalary;
    r.f.nvc = nvc;
    r.f.nvcPercent = nvcPercent;
    r.f.incrementAmt = increment;
    r.f.oldSalary = old;
    return r;
}

// AccumulateMvc walks the rows in list order, writes the running total into nvcAccum and the cap
// percentage into nvcMax, and returns the warnings. The state outlives a single call, so the
// caller keeps one for a whole command and passes it on from employee to employee.
TEST(CareerMvc, AccumulatesAmountsAgainstTheCapAndWarnsOncePerCommand)
{
    // Method 2, cap mode T, 10 %: 50 then 90, the cap of the second row is
    // 105 and is not reached.
    QList<employee::MvcRow> rows{mvcRow(M("1000"), M("50")), mvcRow(M("1050"), M("40"))};
    MvcCapState state;
    EXPECT_TRUE(AccumulateMvc(rows, settings("2", "", "T", M("10")), QStringLiteral("E01"), state).isEmpty());
    EXPECT_EQ(rows[0].nvcAccum, M("50"));
    // The maximum is kept as the percentage, 10, and not as the amount of 100 that it comes to on
    // a salary of 1000.
    EXPECT_EQ(rows[0].nvcMax, M("10"));
    EXPECT_EQ(rows[1].nvcAccum, M("90"));
    EXPECT_EQ(rows[1].nvcMax, M("10"));
    EXPECT_FALSE(state.warned);

    // Over the cap: the first employee is told, the second not.
    QList<employee::MvcRow> over{mvcRow(M("1000"), M("150"))};
    // The cap is 10 % of 1000, which is 100, and 150 exceeds it. This call gets the state that the
    // quiet call above left unwarned, so the message is still due; it then marks the state, which
    // silences E03 below.
    const QStringList first = AccumulateMvc(over, settings("2", "", "T", M("10")), QStringLiteral("E02"), state);
    EXPECT_EQ(first, QStringList{QStringLiteral("Employee# E02 Accumulated MVC exceed the Maximum capping!")});
    QList<employee::MvcRow> again{mvcRow(M("1000"), M("150"))};
    EXPECT_TRUE(AccumulateMvc(again, settings("2", "", "T", M("10")), QStringLiteral("E03"), state).isEmpty());
    // The cap only warns. The accumulated 150 is stored in full, not cut down to 100, and that
    // holds for the employee whose warning was held back as well.
    EXPECT_EQ(again[0].nvcAccum, M("150"));
}

TEST(CareerMvc, RowsWithoutSalaryAndCompaniesWithoutMvcAreLeftAlone)
{
    QList<employee::MvcRow> rows{mvcRow(M("1000"), M("50")), mvcRow(Money(), M("70")), mvcRow(M("1100"), M("40"))};
    // A value already in the row shows whether it was written to. The row without salary must keep
    // its 7, and neither this 7 nor its NVC of 70 may enter the running total: the third row gets
    // 50 + 40 = 90.
    rows[1].nvcAccum = M("7");
    MvcCapState state;
    AccumulateMvc(rows, settings("2", "", "T", M("10")), QStringLiteral("E01"), state);
    EXPECT_EQ(rows[1].nvcAccum, M("7"));
    EXPECT_EQ(rows[2].nvcAccum, M("90"));

    QList<employee::MvcRow> none{mvcRow(M("1000"), M("50"))};
    none[0].nvcAccum = M("3");
    // An empty, zero or unknown method means that no MVC is kept, so the row's earlier
    // accumulation of 3 must survive. A result of 0 or 50 would mean that such a company's stored
    // figures are overwritten.
    for (const char* method : {"", "0", "7", "X"}) {
        AccumulateMvc(none, settings(method, "", "T", M("10")), QStringLiteral("E01"), state);
        EXPECT_EQ(none[0].nvcAccum, M("3")) << method;
    }
}

// With a fall from 2000 to 1800 the percentage is applied to the salary before the cut: 10 % of
// 2000 is 200, where the new salary would give 180.
TEST(CareerMvc, NegativeIncrementOfPercentMethodsTakesTheOldSalary)
{
    // Method 1, no cap mode: accumulated percentage 10 on the old salary.
    QList<employee::MvcRow> rows{mvcRow(M("1800"), Money(), M("10"), M("-200"), M("2000"))};
    MvcCapState state;
    AccumulateMvc(rows, settings("1", "", "", Money()), QStringLiteral("E01"), state);
    EXPECT_EQ(rows[0].nvcAccum, M("200"));
}

TEST(CareerMvc, AmountOfAnImportedRow)
{
    // Method 2 takes the percentage of the salary as it stands: 5 % of 2000 is 100.
    EXPECT_EQ(ImportedRowMvcAmount(settings("2", "", "", Money()), M("2000"), M("5")), M("100"));
    // Method 6 treats the salary as already containing the MVC, so the part is taken out of it:
    // 2100 / 1.05 = 2000, and the remaining 100 is the MVC. With rounding 4, 2000 / 1.05 = 1904.76
    // goes up to 1905, which leaves 95.
    EXPECT_EQ(ImportedRowMvcAmount(settings("6", "", "", Money()), M("2100"), M("5")), M("100"));
    // Method 6 rounds the salary without MVC by NVCROUND ("4": up to whole).
    EXPECT_EQ(ImportedRowMvcAmount(settings("6", "4", "", Money()), M("2000"), M("5")), M("95"));
    // Other methods keep four decimals.
    EXPECT_EQ(ImportedRowMvcAmount(settings("3", "", "", Money()), M("1234.57"), M("3")), M("37.0371"));
}

// ---- the layouts ----

class CareerFormatsTest : public CareerImportTest {};

// The ten columns used here are the employee number first, the old salary fifth, the service point
// seventh, then new salary, code and date. The layout has no increment column, so the increment is
// the difference of the two salaries, and its single date fills both the effective and the
// progression date.
TEST_P(CareerFormatsTest, Format1WritesTheRowTheServicePointAndTheAudit)
{
    employee("E01", "ANN");
    const CareerImportPlan plan = import(CareerFormat::Format1, "E01,,,,3000,,12,3200,INC,01/04/2024\n");
    const QList<Row> r = rows("E01");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].oldSalary, M("3000"));
    EXPECT_EQ(r[0].newSalary, M("3200"));
    EXPECT_EQ(r[0].increment, M("200"));
    EXPECT_EQ(r[0].code, QStringLiteral("INC"));
    EXPECT_EQ(r[0].effective, QDate(2024, 4, 1));
    EXPECT_EQ(r[0].progression, QDate(2024, 4, 1));
    // The tag comes from the period the service was opened for, May 2024, and not from the row's
    // own date in April. Clearing a batch later finds its rows by this tag.
    EXPECT_EQ(r[0].leaveType, QStringLiteral("2405"));
    EXPECT_EQ(scalar("SELECT SERVICE_POINT FROM EMPLOYEE WHERE EMP_NO = 'E01'").asMoney(), M("12"));
    EXPECT_EQ(scalar("SELECT PERCENT FROM EMP_PROS").asMoney(), M("100"));
    EXPECT_EQ(scalar("SELECT SALTYPE FROM EMP_PROS").asString(), QStringLiteral("M"));
    // The percentage is worked out from the difference: 200 / 3000 = 6.666…, kept with two
    // decimals as 6.67.
    EXPECT_EQ(scalar("SELECT AIPERCENT FROM EMP_PROS").asMoney(), M("6.67"));
    EXPECT_EQ(scalar("SELECT ANNUALINC FROM EMP_PROS").asMoney(), M("200"));
    // A new row is audited as a change from zero, and amounts are written as text with two
    // decimals, so the comparison is on the exact strings.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT WHERE EMP_NO = 'E01' AND FIELD_NAME = 'NEW_SALARY' "
                    "AND OLD_VALUE = '0.00' AND NEW_VALUE = '3200.00'"),
              1);
    ASSERT_EQ(plan.preview.size(), 1);
    EXPECT_EQ(plan.preview[0].line, 1);
    EXPECT_TRUE(plan.preview[0].isNew);
    EXPECT_EQ(plan.log, QStringList{QStringLiteral("Update Career Employee : E01")});

    // The same line again edits that row.
    import(CareerFormat::Format1, "E01,,,,3000,,12,3300,INC,01/04/2024\n");
    // Employee, code and date are the same as before, so the row is updated in place and the count
    // stays at 1. The increment is worked out again from the new figures: 3300 - 3000 = 300.
    ASSERT_EQ(rows("E01").size(), 1);
    EXPECT_EQ(rows("E01")[0].newSalary, M("3300"));
    EXPECT_EQ(rows("E01")[0].increment, M("300"));
}

// The existing row of June lies after the imported date of April. That gives a warning in the plan
// but does not stop the import, and the new April row still takes the department and job level
// from the June row, as the employee's latest one.
TEST_P(CareerFormatsTest, Format1TakesTheLatestRowsCodesAndWarnsOfALaterRow)
{
    employee("E01");
    career({"E01", QDate(2024, 6, 1), "PRO", M("3000"), M("100"), M("3100"), "FIN"});
    const CareerImportPlan plan = import(CareerFormat::Format1, "E01,,,,3000,,12,3200,INC,01/04/2024\r\n");
    EXPECT_EQ(plan.warnings,
              QStringList{QStringLiteral("Employee# E01 Last record's pay effecitve date is greater than imported date!")});
    EXPECT_EQ(scalar("SELECT DEPARTMENT FROM EMP_PROS WHERE CODE = 'INC'").asString(), QStringLiteral("FIN"));
    EXPECT_EQ(scalar("SELECT JOBLEVEL FROM EMP_PROS WHERE CODE = 'INC'").asString(), QStringLiteral("L1"));
}

// E01 has an earlier row with a department and a job level, E02 has none. As both lines pass
// through one run, codes looked up for the first employee must be reset before the second, or E02
// would be stored in department FIN.
TEST_P(CareerFormatsTest, NothingOfOneEmployeeIsCarriedIntoTheNext)
{
    employee("E01");
    employee("E02");
    career({"E01", QDate(2023, 1, 1), "PRO", M("3000"), M("100"), M("3100"), "FIN"});
    import(CareerFormat::Format1, "E01,,,,3100,,1,3200,INC,01/04/2024\nE02,,,,2000,,1,2100,INC,01/04/2024\n");
    EXPECT_EQ(scalar("SELECT DEPARTMENT FROM EMP_PROS WHERE EMP_CODE = 'E02'").asString(), QString());
    EXPECT_EQ(scalar("SELECT JOBLEVEL FROM EMP_PROS WHERE EMP_CODE = 'E02'").asString(), QString());
}

// The twelve columns name the codes directly: department second, section fourth, occupation sixth
// and career code seventh, then old salary, increment, new salary, progression date and effective
// date. A code filled in on the line wins over the HR of the earlier row.
TEST_P(CareerFormatsTest, Format2ReplacesCodesCreatesTheirEntriesAndMovesTheEmployee)
{
    employee("E01");
    career({"E01", QDate(2023, 1, 1), "PRO", M("3000"), M("100"), M("3100"), "HR"});
    code("DEP", "FIN");
    import(CareerFormat::Format2, "E01,OPS,,SEC1,,ENG,PROMO,3100,400,3500,01/03/2024,01/04/2024\n");
    EXPECT_EQ(scalar("SELECT DEPARTMENT FROM EMP_PROS WHERE CODE = 'PROMO'").asString(), QStringLiteral("OPS"));
    EXPECT_EQ(scalar("SELECT NEW_SALARY FROM EMP_PROS WHERE CODE = 'PROMO'").asMoney(), M("3500"));
    EXPECT_EQ(scalar("SELECT PROGRESSION_DATE FROM EMP_PROS WHERE CODE = 'PROMO'").asDate(), QDate(2024, 3, 1));
    // Each code that did not exist gets an entry in its category, with the code itself as
    // description, because the line brings no other text. The parameter K therefore stands for
    // both columns in the query.
    for (const char* c : {"DEP|OPS", "SEC|SEC1", "OCU|ENG", "PRO|PROMO"}) {
        const QStringList k = QString::fromLatin1(c).split(QLatin1Char('|'));
        EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = :C AND CODE = :K AND [DESC] = :K",
                        {{QStringLiteral("C"), k[0]}, {QStringLiteral("K"), k[1]}}),
                  1)
            << c;
    }
    // Blank columns must not create code entries, so no CST entry may appear.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'CST'"), 0);
    // The codes of the line reach the employee's own record as well as the career row, so the two
    // agree after the import.
    EXPECT_EQ(scalar("SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = 'E01'").asString(), QStringLiteral("OPS"));
    EXPECT_EQ(scalar("SELECT OCCUPATION_CODE FROM EMPLOYEE WHERE EMP_NO = 'E01'").asString(), QStringLiteral("ENG"));
}

// This layout gives an increment and no salary: the new salary is the previous row's new salary
// plus the increment, 2000 + 150 = 2150. The columns after the fifth may be left off. The blanks
// round E02 in the second line are trimmed, or the employee would not be found.
TEST_P(CareerFormatsTest, Format3BuildsOnThePreviousRowAndTakesRemarksFromTheLastColumn)
{
    employee("E01");
    employee("E02");
    career({"E01", QDate(2023, 1, 1), "PRO", M("1900"), M("100"), M("2000")});
    import(CareerFormat::Format3, "E01,INC,01/01/2024,01/01/2024,150\n E02 ,INC,01/01/2024,01/01/2024,150,,,Merit\n");
    const QList<Row> r = rows("E01");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].oldSalary, M("2000"));
    EXPECT_EQ(r[1].newSalary, M("2150"));
    EXPECT_EQ(scalar("SELECT REMARKS FROM EMP_PROS WHERE EMP_CODE = 'E01' AND CODE = 'INC'").asString(), QString());
    // An employee without an earlier row gets no salary from this layout.
    EXPECT_EQ(scalar("SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'E02'").asMoney(), Money());
    // A row of the same date with an earlier code is the one before it.
    employee("E03");
    career({"E03", QDate(2023, 1, 1), "PRO", M("1900"), M("100"), M("2000")});
    career({"E03", QDate(2024, 1, 1), "ADJ", M("2000"), M("100"), M("2100")});
    career({"E03", QDate(2024, 1, 1), "ZZZ", M("2100"), M("100"), M("2200")});
    import(CareerFormat::Format3, "E03,INC,01/01/2024,01/01/2024,50\n");
    EXPECT_EQ(scalar("SELECT OLD_SALARY FROM EMP_PROS WHERE EMP_CODE = 'E03' AND CODE = 'INC'").asMoney(), M("2100"));
    EXPECT_EQ(scalar("SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'E03' AND CODE = 'INC'").asMoney(), M("2150"));
    // The remark is the eighth column. The empty sixth and seventh hold its place, and are read as
    // no amount, not refused.
    EXPECT_EQ(scalar("SELECT REMARKS FROM EMP_PROS WHERE EMP_CODE = 'E02'").asString(), QStringLiteral("Merit"));
}

// This layout gives the new salary, and the increment follows from the salary in force at the
// date. A row may land between existing ones, so the rows after it are rebuilt as well: they keep
// their increments and take over the new old salary.
TEST_P(CareerFormatsTest, Format4ChainsTheYearsRowsFromTheSalaryInForceAtTheDate)
{
    employee("E01");
    employee("E02");
    // E01: only a row of last July; E02 also has a row of this March.
    career({"E01", QDate(2023, 7, 1), "INC", M("2800"), M("200"), M("3000")});
    career({"E02", QDate(2023, 7, 1), "INC", M("2800"), M("200"), M("3000")});
    career({"E02", QDate(2024, 3, 1), "INC", M("3000"), M("500"), M("3500")});
    import(CareerFormat::Format4, "E01,NEW,01/01/2024,01/01/2024,3300,Jan\nE02,NEW,01/01/2024,01/01/2024,3200,Jan\n");
    QList<Row> r = rows("E01");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].newSalary, M("3000"));
    EXPECT_EQ(r[1].oldSalary, M("3000"));
    EXPECT_EQ(r[1].increment, M("300"));
    EXPECT_EQ(r[1].newSalary, M("3300"));
    // The January row's old salary is the salary in force before it, not
    // the March row's; March follows on from January.
    r = rows("E02");
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1].code, QStringLiteral("NEW"));
    EXPECT_EQ(r[1].oldSalary, M("3000"));
    EXPECT_EQ(r[1].increment, M("200"));
    EXPECT_EQ(r[1].newSalary, M("3200"));
    // The March row's increment of 500 is kept and its salaries move: it starts from January's
    // 3200 instead of 3000 and ends at 3700 instead of 3500.
    EXPECT_EQ(r[2].oldSalary, M("3200"));
    EXPECT_EQ(r[2].newSalary, M("3700"));
}

// The NVC percentage of 5 is not in the file; it comes from the employee's earlier row. With
// method 2 the cap at the new row is 10 % of 1050 = 105, so the total of 102.5 stays below it.
TEST_P(CareerFormatsTest, Format4RecomputesTheMvcChain)
{
    mvc("2", "", "T", M("10"));
    employee("E01");
    career({"E01", QDate(2023, 7, 1), "INC", M("900"), M("100"), M("1000"), "HR", "", "", M("50"), M("5")});
    import(CareerFormat::Format4, "E01,NEW,01/01/2024,01/01/2024,1050,\n");
    // The date order makes the existing row the first record and the imported one the second. The
    // checks after open and after next depend on that order.
    db::Query q(db(), QStringLiteral("SELECT NVC, NVCACCUM, NVCMAX FROM EMP_PROS ORDER BY PAY_EFFECTIVE_DATE"));
    q.open();
    EXPECT_EQ(q.money(QStringLiteral("NVCACCUM")), M("50"));
    EXPECT_EQ(q.money(QStringLiteral("NVCMAX")), M("10"));
    q.next();
    // The new row: NVC 5 % of 1050, then accumulated on the first row's 50.
    EXPECT_EQ(q.money(QStringLiteral("NVC")), M("52.5"));
    EXPECT_EQ(q.money(QStringLiteral("NVCACCUM")), M("102.5"));
}

// The first line of this layout is a heading and is skipped, though it counts as a line read. For
// a code marked Y the new salary may not pass the scale's maximum of 5000: E01 asks for 4800 + 300
// = 5100 and gets 200, while E02 already stands at 5000 and gets nothing.
TEST_P(CareerFormatsTest, Format5CapsTheIncrementAtTheScaleMaximum)
{
    employee("E01", "ANN");
    employee("E02", "BEN");
    code("PRO", "INC", "Y");
    run("INSERT INTO WAGECODE (WAGE_CODE, SEX, [FROM], [TO], CPF_MAX) VALUES ('S1', 'M', 0, 99, 5000)");
    career({"E01", QDate(2023, 1, 1), "INC", M("4700"), M("100"), M("4800"), "HR", "", "S1"});
    career({"E02", QDate(2023, 1, 1), "INC", M("4900"), M("100"), M("5000"), "HR", "", "S1"});
    const QByteArray content = "Employee,Code,Progression,Effective,Old,Increment\n"
                               "E01,INC,01/04/2024,01/04/2024,4800,300\n"
                               "E02,INC,01/04/2024,01/04/2024,5000,300\n";
    const CareerImportPlan plan = import(CareerFormat::Format5, content);
    EXPECT_EQ(plan.linesRead, 3);
    const QList<Row> r = rows("E01");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].increment, M("200"));
    EXPECT_EQ(r[1].newSalary, M("5000"));
    EXPECT_EQ(rows("E02").size(), 1);   // at the maximum: no row

    // The work table keeps what was asked for beside what was granted. For E01 that is old salary
    // 4800, uncapped salary 5100, then 5000, the granted 200 and the 100 cut off. E02 is listed
    // too, with 0 granted and 300 cut off, although no career row was written for him.
    db::Query q(db(), QStringLiteral("SELECT * FROM P_HIST1 WHERE USERID = 'U1' ORDER BY EMPCODE"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.money(QStringLiteral("YTD01")), M("4800"));
    EXPECT_EQ(q.money(QStringLiteral("YTD02")), M("5100"));
    EXPECT_EQ(q.money(QStringLiteral("YTD03")), M("5000"));
    EXPECT_EQ(q.money(QStringLiteral("YTD04")), M("200"));
    EXPECT_EQ(q.money(QStringLiteral("YTD05")), M("100"));
    q.next();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.money(QStringLiteral("YTD04")), Money());
    EXPECT_EQ(q.money(QStringLiteral("YTD05")), M("300"));

    // The report lists both, in name order, with the count.
    const report::PreparedReport rep = service().incrementReport(QStringLiteral("ACME"));
    ASSERT_EQ(rep.rows.size(), 2);

    // A second run replaces the first run's rows.
    import(CareerFormat::Format5, content);
    // The format clears the period's batch before it writes, so repeating the file leaves the row
    // of 2023 and one row of this batch, not three rows.
    EXPECT_EQ(rows("E01").size(), 2);
}

// Because this format deletes the period's earlier batch, it asks for the same right as clearing
// one. The batch row of E09, whom the user cannot see, and the 2305 row of E01, which belongs to
// another period, must both outlast the replacement.
TEST_P(CareerFormatsTest, Format5ReplacesOnlyTheBatchOfEmployeesTheUserSeesAndNeedsTheDeleteRight)
{
    employee("E01");
    employee("E09", "HIDDEN", false);
    career({"E09", QDate(2024, 4, 1), "INC", M("1000"), M("100"), M("1100"), "HR", "2405"});
    career({"E01", QDate(2023, 4, 1), "OLD", M("1000"), M("100"), M("1100"), "HR", "2305"});
    const QByteArray content = "heading\nE01,INC,01/04/2024,01/04/2024,1100,50\n";
    const QStringList before = snapshot();
    EXPECT_THROW(
        {
            try {
                // The second argument withdraws the deletion right. The refusal comes already from
                // plan, before anything is posted. The inner handler checks the wording and throws
                // again, so that the outer macro still sees the exception.
                service(202405, false).plan(file("f5.csv", content), CareerFormat::Format5);
            } catch (const InputError& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("The Clear import data operation is denied.")));
                throw;
            }
        },
        InputError);
    EXPECT_EQ(snapshot(), before);
    import(CareerFormat::Format5, content);
    EXPECT_EQ(rows("E09").size(), 1);   // another user's employee keeps his row
    EXPECT_EQ(rows("E01").size(), 2);
    EXPECT_EQ(rows("E01")[1].newSalary, M("1150"));   // not a selected code: the file's increment
}

// ---- clearing ----

class CareerClearTest : public CareerImportTest {};

// The returned number counts the deleted career rows. Four rows would be in reach by date, but
// only those with tag 2405 and a visible employee go: one of E01 and one of E02.
TEST_P(CareerClearTest, ClearsTheVisibleRowsOfTheBatchAndRestoresTheCodes)
{
    employee("E01");
    employee("E02");
    employee("E09", "HIDDEN", false);
    career({"E01", QDate(2023, 1, 1), "PRO", M("1000"), M("100"), M("1100"), "FIN"});
    career({"E01", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    career({"E02", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    career({"E09", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    career({"E02", QDate(2024, 4, 2), "INC", M("1200"), M("100"), M("1300"), "OPS", "2404"});
    // The employees are first put where the batch would have left them. Only then does FIN on E01
    // afterwards prove that the department was restored from his remaining row.
    run("UPDATE EMPLOYEE SET DEPARTMENT_CODE = 'OPS'");
    ui::ScriptedPrompt prompt;
    prompt.answerYes(QStringLiteral("Please backup the database prior to clearing the Imported Data?"));
    EXPECT_EQ(service().clearBatch(prompt), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_PROS WHERE LEAVE_TYPE = '2405'"), 1);
    EXPECT_EQ(rows("E09").size(), 1);
    EXPECT_EQ(rows("E02").size(), 1);   // the other batch's row stays
    // E01 goes back to his row outside the batch; E02 to the other batch's row.
    EXPECT_EQ(scalar("SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = 'E01'").asString(), QStringLiteral("FIN"));
    EXPECT_EQ(scalar("SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = 'E09'").asString(), QStringLiteral("OPS"));
    // Each deleted row leaves its audit line.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT WHERE FIELD_NAME = 'PAY_EFFECTIVE_DATE' AND NEW_VALUE = '01/04/2024'"), 2);
}

// When the batch holds the employee's only career row, nothing is left to restore from. His record
// then keeps the department it has, HR, and is neither blanked nor given the OPS of the deleted
// row.
TEST_P(CareerClearTest, AnEmployeeWithOnlyBatchRowsKeepsHisCodes)
{
    employee("E01");
    career({"E01", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    ui::ScriptedPrompt prompt;
    prompt.answerYes();
    EXPECT_EQ(service().clearBatch(prompt), 1);
    EXPECT_EQ(scalar("SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = 'E01'").asString(), QStringLiteral("HR"));
}

TEST_P(CareerClearTest, RefusedWhenPostedWithoutTheRightOrDeclined)
{
    employee("E01");
    career({"E01", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    const QStringList before = snapshot();
    ui::ScriptedPrompt prompt;
    try {
        // No answer has been scripted for the prompt at this point: the missing right is expected
        // to end the call without one.
        service(202405, false).clearBatch(prompt);
        ADD_FAILURE() << "cleared without the right";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The Clear import data operation is denied. Please contacts administrator to "
                                              "grant the deletion right!"));
    }
    prompt.answerNo();
    // Declining gives -1, which a caller can tell apart from 0, a batch in which nothing was
    // deleted.
    EXPECT_EQ(service().clearBatch(prompt), -1);
    EXPECT_EQ(snapshot(), before);

    // A row of 2014's May batch that the payroll used does not stop 2024's.
    career({"E01", QDate(2014, 5, 1), "INC", M("900"), M("100"), M("1000"), "OPS", "B405"});
    prompt.answerYes();
    // The posted marker of the 2014 row is B405, that of the current period C405. The letter keeps
    // them apart, so the 2405 row is deleted, and the count of 1 shows that the 2014 row was not
    // counted with it.
    EXPECT_EQ(service().clearBatch(prompt), 1);

    // This period's used batch does.
    career({"E01", QDate(2024, 5, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    // One row with the period's posted marker is enough to protect the batch: the other row still
    // carries the open tag 2405, yet nothing is deleted.
    career({"E01", QDate(2024, 5, 2), "INC", M("1200"), M("100"), M("1300"), "OPS", "C405"});
    const QStringList posted = snapshot();
    try {
        service().clearBatch(prompt);
        ADD_FAILURE() << "a posted batch was cleared";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The imported data has been posted onto the payroll. Clear data is not allowed!  ID :C405"));
    }
    EXPECT_EQ(snapshot(), posted);
}

// The host's condition decides who counts as visible, for the list of employees and for the
// deletion alike. E02's row has the batch tag but falls outside the condition, so it stays.
TEST_P(CareerClearTest, TheHostsConditionNarrowsTheEmployeesAsATypedFilter)
{
    employee("E01");
    employee("E02");
    career({"E01", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    career({"E02", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    CareerImportOptions o = options();
    // The fragment starts with AND because it is appended to a condition that already exists. The
    // value goes in through addParam, which returns the placeholder for the text, so the employee
    // number is bound and not written into the SQL.
    o.employeeFilter.sql = QStringLiteral("AND EMPLOYEE.EMP_NO <> ") + o.employeeFilter.addParam(QStringLiteral("E02"));
    CareerImport import(db(), o);
    EXPECT_EQ(import.visibleEmployees(), QSet<QString>{QStringLiteral("E01")});
    ui::ScriptedPrompt prompt;
    prompt.answerYes();
    EXPECT_EQ(import.clearBatch(prompt), 1);
    EXPECT_EQ(rows("E01").size(), 0);
    EXPECT_EQ(rows("E02").size(), 1);
}

// The CUSTOM entry switches the extra record of last changes on, and its absence switches it off.
// The second import uses another date, so it writes a new row and would leave a record if the
// switch were ignored.
TEST_P(CareerFormatsTest, TheCustomerThatKeepsLastUpdatesGetsThemForImportedRows)
{
    employee("E01");
    run("INSERT INTO CUSTOM (PROGRAM, PARAMETER) VALUES ('CUSTOMID1', 'ZUNWELOR')");
    import(CareerFormat::Format1, "E01,,,,3000,,12,3200,INC,01/04/2024\n");
    EXPECT_GT(count("SELECT COUNT(*) FROM LASTUPDREC WHERE EMP_NO = 'E01' AND TABLE_NAME = 'EMP_PROS' AND FIELD_NAME = 'NEW_SALARY'"), 0);
    // Other customers keep none.
    const int kept = count("SELECT COUNT(*) FROM LASTUPDREC");
    run("DELETE FROM CUSTOM");
    import(CareerFormat::Format1, "E01,,,,3000,,12,3300,INC,01/05/2024\n");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LASTUPDREC"), kept);
}

// ---- hostile files ----

class CareerHostileFilesTest : public CareerImportTest {};

// Planning must read and check the whole file before anything is written, since in these cases the
// bad line follows a good one. The reasons also fix the rules of reading: a thousands separator
// splits 3,000 into two columns and makes eleven, and 1e3 is not accepted as an amount.
TEST_P(CareerHostileFilesTest, EveryBadLineStopsWithItsNumberAndWritesNothing)
{
    employee("E01");
    code("PRO", "INC", "Y");
    career({"E01", QDate(2023, 1, 1), "INC", M("1000"), M("100"), M("1100")});
    // A good first line, so that a partial write would show.
    const QByteArray good[] = {
        "E01,,,,1100,,1,1200,INC,01/04/2024\n",
        "E01,,,,,,INC,1100,100,1200,01/04/2024,01/04/2024\n",
        "E01,INC,01/04/2024,01/04/2024,100\n",
        "E01,INC,01/04/2024,01/04/2024,1200,ok\n",
        "heading\nE01,INC,01/04/2024,01/04/2024,1100,100\n",
    };
    struct Bad {
        CareerFormat format;
        QByteArray line;
        // Only a part of the reason is compared, so the table shows which rule refused the line
        // and leaves the rest of the wording free.
        const char* reason;
    } cases[] = {
        {CareerFormat::Format1, "E01,3000", "a column is missing"},
        {CareerFormat::Format1, "E01,,,,3000,,12,3200,INC,01/04/2024,X", "the format has 10"},
        {CareerFormat::Format1, "E01,,,,3000,,12,3200,INC,31/13/2024", "is not a date (dd/mm/yyyy)"},
        {CareerFormat::Format1, "E99,,,,3000,,12,3200,INC,01/04/2024", "Employee# E99 not found"},
        {CareerFormat::Format1, "E01,,,,-3000,,12,3200,INC,01/04/2024", "is negative"},
        {CareerFormat::Format1, "E01,,,,3,000,,12,3200,INC,01/04/2024", "the format has 10"},
        {CareerFormat::Format1, "E01,,,,abc,,12,3200,INC,01/04/2024", "is not an amount"},
        {CareerFormat::Format2, "E01,,,,,,INC,1100", "a column is missing"},
        {CareerFormat::Format2, "E01,,,,,,INC,1100,100,1200,01/04/2024,01/04/2024,X", "the format has 12"},
        {CareerFormat::Format2, "E01,,,,,,INC,1100,100,1200,01/04/2024,2024/04/01", "is not a date"},
        {CareerFormat::Format2, "E99,,,,,,INC,1100,100,1200,01/04/2024,01/04/2024", "not found"},
        {CareerFormat::Format2, "E01,,,,,,INC,1100,-5,1200,01/04/2024,01/04/2024", "is negative"},
        {CareerFormat::Format3, "E01,INC,01/04/2024", "a column is missing"},
        {CareerFormat::Format3, "E01,INC,01/04/2024,01/04/2024,100,5,50,rem,x", "the format has 8"},
        {CareerFormat::Format3, "E01,INC,01/04/2024,99/04/2024,100", "is not a date"},
        {CareerFormat::Format3, "E99,INC,01/04/2024,01/04/2024,100", "not found"},
        {CareerFormat::Format3, "E01,INC,01/04/2024,01/04/2024,100,five,50,rem", "is not an amount"},
        {CareerFormat::Format4, "E01,INC,01/04/2024", "a column is missing"},
        {CareerFormat::Format4, "E01,INC,01/04/2024,01/04/2024,1200,ok,more", "the format has 6"},
        {CareerFormat::Format4, "E01,INC,01/04/2024,1 April 2024,1200,ok", "is not a date"},
        {CareerFormat::Format4, "E99,INC,01/04/2024,01/04/2024,1200,ok", "not found"},
        {CareerFormat::Format4, "E01,INC,01/04/2024,01/04/2024,-1200,ok", "is negative"},
        {CareerFormat::Format5, "E01,INC,01/04/2024", "a column is missing"},
        {CareerFormat::Format5, "E01,INC,01/04/2024,01/04/2024,1100,100,1", "the format has 6"},
        {CareerFormat::Format5, "E01,INC,01/04/2024,00/04/2024,1100,100", "is not a date"},
        {CareerFormat::Format5, "E99,INC,01/04/2024,01/04/2024,1100,100", "not found"},
        {CareerFormat::Format5, "E01,INC,01/04/2024,01/04/2024,1100,1e3", "is not an amount"},
        {CareerFormat::Format5, "E01,INC,01/04/2024,01/04/2024,1100,", "the increment is missing"},
    };
    const QStringList before = snapshot();
    for (const Bad& c : cases) {
        // The formats count from 1 and the array from 0. The order of the good lines must
        // therefore follow the order of the formats.
        const int i = int(c.format) - 1;
        const QByteArray content = good[i] + c.line + "\n";
        // The bad line is the last one and ends in a newline, so the number of newlines is its
        // line number: 2 for the first four formats, 3 for format 5 with its heading. The heading
        // is thus counted in the numbers shown to the user.
        const int badLine = int(content.count('\n'));
        try {
            service().plan(file("bad.csv", content), c.format);
            ADD_FAILURE() << "taken: " << c.line.constData();
        } catch (const CareerImportError& e) {
            EXPECT_EQ(e.line(), badLine) << c.line.constData();
            // The message carries the line number in front, while reason holds the text alone.
            // Both must agree with line.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Line %1: ").arg(badLine))) << e.message().toStdString();
            EXPECT_TRUE(e.reason().contains(QLatin1String(c.reason))) << e.reason().toStdString();
        }
        EXPECT_EQ(snapshot(), before) << c.line.constData();
    }

    // A line of 10 MB, in every layout.
    const QByteArray huge = "E01," + QByteArray(10 * 1024 * 1024, 'x') + "\n";
    for (int f = 1; f <= 5; ++f) {
        const QByteArray content = good[f - 1] + huge;
        try {
            service().plan(file("huge.csv", content), CareerFormat(f));
            ADD_FAILURE() << "a 10 MB line was taken, format " << f;
        } catch (const CareerImportError& e) {
            EXPECT_EQ(e.line(), int(good[f - 1].count('\n')) + 1);
            EXPECT_TRUE(e.reason().contains(QLatin1String("longer than"))) << e.reason().toStdString();
        }
    }
    EXPECT_EQ(snapshot(), before);

    // Workbooks are refused by the comma layouts, comma files by the workbook.
    EXPECT_THROW(service().plan(file("career.XLSX", "x"), CareerFormat::Format3), InputError);
    // The file's extension decides whether it suits the chosen format, and XLSX in capitals above
    // is recognised as well. The refusal is an InputError.
    EXPECT_THROW(service().plan(file("career.csv", "x"), CareerFormat::Workbook), InputError);
    EXPECT_EQ(snapshot(), before);
}

// A value no column can hold, a date outside the import years, service
// points past any count and amounts with more decimals than the column
// keeps stop the plan at their line, so the post never meets them; and an
// employee the user may not see is, to the import, not there: his line
// stops the plan as an unknown employee's, and nothing of his salary is
// shown or written.
TEST_P(CareerHostileFilesTest, ValuesNoColumnHoldsAndHiddenEmployeesStopThePlan)
{
    employee("E01");
    employee("E09", "HIDDEN", false);
    career({"E01", QDate(2023, 1, 1), "INC", M("1000"), M("100"), M("1100")});
    career({"E09", QDate(2023, 1, 1), "INC", M("8000"), M("100"), M("8100")});
    // Format 5 has no cases here, so four good lines are enough; they are again picked by the
    // format's number less one.
    const QByteArray good[] = {
        "E01,,,,1100,,1,1200,INC,01/04/2024\n",
        "E01,,,,,,INC,1100,100,1200,01/04/2024,01/04/2024\n",
        "E01,INC,01/04/2024,01/04/2024,100\n",
        "E01,INC,01/04/2024,01/04/2024,1200,ok\n",
    };
    const QString longCode = QStringLiteral("INC").repeated(7);   // 21 characters; the column holds 20
    struct Bad {
        CareerFormat format;
        QByteArray line;
        const char* reason;
    } cases[] = {
        {CareerFormat::Format1, "E09,,,,8100,,1,9000,INC,01/04/2024", "Employee# E09 not found"},
        {CareerFormat::Format2, "E09,,,,,,INC,8100,900,9000,01/04/2024,01/04/2024", "Employee# E09 not found"},
        {CareerFormat::Format3, "E09,INC,01/04/2024,01/04/2024,100", "Employee# E09 not found"},
        {CareerFormat::Format4, "E09,INC,01/04/2024,01/04/2024,9000,ok", "Employee# E09 not found"},
        {CareerFormat::Format1, "E01,,,,1100,,1,900000000000000,INC,01/04/2024", "the new salary \"900000000000000\" is out of range"},
        {CareerFormat::Format2, "E01,,,,,,INC,1100,10000000000,1200,01/04/2024,01/04/2024", "the increment \"10000000000\" is out of range"},
        {CareerFormat::Format4, "E01,INC,01/04/2024,01/04/2024,99999999999,ok", "the new salary \"99999999999\" is out of range"},
        {CareerFormat::Format1, "E01,,,,1100,,1,1200," + longCode.toLatin1() + ",01/04/2024",
         "the CODE \"INCINCINCINCINCINCINC\" is longer than the 20 characters its column holds"},
        {CareerFormat::Format2, "E01,FINANCE-AND-ACCOUNTS,,,,,INC,1100,100,1200,01/04/2024,01/04/2024",
         "the DEPARTMENT \"FINANCE-AND-ACCOUNTS\" is longer than the 12 characters its column holds"},
        {CareerFormat::Format4, "E01,INC,01/04/2024,01/04/2024,1200," + QByteArray(51, 'r'), "is longer than the 50 characters"},
        {CareerFormat::Format1, "E01,,,,1100,,1,1200,INC,01/01/0001", "the date 01/01/0001 is outside the years 1900 to 2099."},
        {CareerFormat::Format2, "E01,,,,,,INC,1100,100,1200,31/12/9999,01/04/2024",
         "the progression date 31/12/9999 is outside the years 1900 to 2099."},
        {CareerFormat::Format3, "E01,INC,01/04/2024,31/12/9999,100", "the pay effective date 31/12/9999 is outside the years"},
        {CareerFormat::Format1, "E01,,,,1100,,100000000000,1200,INC,01/04/2024", "the service point \"100000000000\" is out of range"},
        {CareerFormat::Format1, "E01,,,,1100,,10000,1200,INC,01/04/2024", "the service point \"10000\" is outside 0 to 9999"},
        {CareerFormat::Format1, "E01,,,,1100,,1,1200.123456789,INC,01/04/2024",
         "the new salary \"1200.123456789\" has more than four decimals"},
        {CareerFormat::Format3, "E01,INC,01/04/2024,01/04/2024,100.00001", "has more than four decimals"},
    };
    const QStringList before = snapshot();
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.line.constData());
        const QByteArray content = good[int(c.format) - 1] + c.line + "\n";
        const int badLine = int(content.count('\n'));
        try {
            service().plan(file("bad.csv", content), c.format);
            ADD_FAILURE() << "taken";
        } catch (const CareerImportError& e) {
            EXPECT_EQ(e.line(), badLine);
            EXPECT_TRUE(e.reason().contains(QLatin1String(c.reason))) << e.reason().toStdString();
            // The limits must be met while planning. A message that mentions SQL would mean that
            // the value got as far as the database and was refused there.
            EXPECT_FALSE(e.message().contains(QLatin1String("SQL"))) << e.message().toStdString();
        }
        EXPECT_EQ(snapshot(), before);
    }
    // The largest of each is taken and stored as read.
    import(CareerFormat::Format1, "E01,,,,1100,,9999,9999999999.9999,INC,31/12/2099\n");
    // The date is needed in the condition because E01 already has an INC row of 2023. The amount
    // must come back with all four decimals, so it may not pass through a binary floating-point
    // number on the way.
    EXPECT_EQ(scalar("SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'E01' AND CODE = 'INC' AND PAY_EFFECTIVE_DATE = :D",
                     {{QStringLiteral("D"), QDate(2099, 12, 31)}})
                  .asMoney(),
              M("9999999999.9999"));
    EXPECT_EQ(scalar("SELECT SERVICE_POINT FROM EMPLOYEE WHERE EMP_NO = 'E01'").asMoney(), M("9999"));
    // The hidden employee's rows stay as they were.
    EXPECT_EQ(rows("E09").size(), 1);
}

// "Clear Record" refuses a batch the payroll has paid: a pay record of a
// batch row's employee in the month the row takes effect or later; a pay
// record of an earlier month does not stop it. Format 5 does not replace
// such a batch either.
TEST_P(CareerClearTest, RefusedWhenThePayrollPaidABatchRow)
{
    createTables({"P_HTRX"});
    employee("E01");
    employee("E02");
    career({"E01", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    career({"E02", QDate(2024, 6, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    run("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202403', 'E', 'E01', 1100)");
    run("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202405', 'E', 'E02', 1100)");
    ui::ScriptedPrompt prompt;
    prompt.answerYes();
    // Only months before the rows are paid: the batch goes.
    EXPECT_EQ(service().clearBatch(prompt), 2);
    career({"E01", QDate(2024, 4, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    career({"E02", QDate(2024, 6, 1), "INC", M("1100"), M("100"), M("1200"), "OPS", "2405"});
    // This record falls in June, the very month in which E02's row takes effect, so the same month
    // already counts as paid. It also has another cycle, M instead of E, and stops the clearing
    // all the same.
    run("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202406', 'M', 'E02', 600)");
    const QStringList before = snapshot();
    try {
        service().clearBatch(prompt);
        ADD_FAILURE() << "a paid batch was cleared";
    } catch (const InputError& e) {
        // No row carries the posted marker in this case. The C405 in the message is formed from
        // the period, so the user reads the same text for both kinds of posted batch.
        EXPECT_EQ(e.message(),
                  QStringLiteral("The imported data has been posted onto the payroll. Clear data is not allowed!  ID :C405"));
    }
    EXPECT_EQ(snapshot(), before);
    // A single paid row protects the whole batch: the row of E01, who was not paid for its month,
    // stays as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_PROS WHERE LEAVE_TYPE = '2405'"), 2);
    // Format 5, which replaces the period's batch, does not replace it either.
    try {
        // The file names only E01, but the replacement would delete the whole period's batch,
        // including the paid row of E02. The refusal therefore comes while planning, whoever is in
        // the file.
        service().plan(file("f5.csv", "heading\nE01,INC,01/04/2024,01/04/2024,1100,100\n"), CareerFormat::Format5);
        ADD_FAILURE() << "a paid batch was planned for replacing";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The imported data has been posted onto the payroll. Clear data is not allowed!  ID :C405"));
    }
    EXPECT_EQ(snapshot(), before);
}

// The plan is made while all tables are in place, so it succeeds and the failure can only come
// from post. Posting has to be one transaction over career rows, service points and audit lines
// for the earlier writes to be undone.
TEST_P(CareerHostileFilesTest, AFailureWhilePostingLeavesNothingOfTheFile)
{
    employee("E01");
    employee("E02");
    career({"E01", QDate(2023, 1, 1), "INC", M("1000"), M("100"), M("1100")});
    const CareerImportPlan plan = service().plan(
        file("ok.csv", "E01,,,,1100,,7,1200,INC,01/04/2024\nE02,,,,2000,,8,2100,INC,01/04/2024\n"), CareerFormat::Format1);
    // The rows are read in RID order but compared without that number. Only the career and
    // employee tables are compared, as the audit table no longer exists at the second reading.
    const QStringList before = rowsWithoutRid(db(), QStringLiteral("SELECT * FROM EMP_PROS ORDER BY RID"))
                               + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY RID"));
    // The audit lines cannot be written: the career rows and service
    // points written before them go too.
    db().execScript(QStringLiteral("DROP TABLE USERAUDIT"));
    EXPECT_THROW(service_->post(plan), Error);
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT * FROM EMP_PROS ORDER BY RID"))
                  + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY RID")),
              before);
}

TEST_P(CareerHostileFilesTest, ByteOrderMarkAndCrLfAreNotPartOfTheValues)
{
    // A byte order mark left in place would become part of the first employee number, and the line
    // would stop as an unknown employee's. A carriage return left in place would end up in the
    // remark, the last column. The literal is split after the mark because the E of E01 is a
    // hexadecimal digit and would extend the escape.
    employee("E01");
    import(CareerFormat::Format4, "\xEF\xBB\xBF" "E01,INC,01/04/2024,01/04/2024,1200,Merit\r\nE01,INC2,01/05/2024,01/05/2024,1300,Again\r\n");
    const QList<Row> r = rows("E01");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(scalar("SELECT REMARKS FROM EMP_PROS WHERE CODE = 'INC'").asString(), QStringLiteral("Merit"));
    EXPECT_EQ(scalar("SELECT REMARKS FROM EMP_PROS WHERE CODE = 'INC2'").asString(), QStringLiteral("Again"));
    // The second line builds on the row the first line of the same file produced: its old salary
    // is 1200, though that row was not stored before the import.
    EXPECT_EQ(r[1].oldSalary, M("1200"));
}

TEST_P(CareerHostileFilesTest, MonthFirstCompaniesReadMonthFirst)
{
    // The order is a setting of the company and is changed before the import reads it. The 13 in
    // the second place makes the test decisive, since day first would refuse the line for a month
    // 13.
    run("UPDATE PAYPARA1 SET G_DATEFORMAT = 'MM/DD/YYYY'");
    employee("E01");
    import(CareerFormat::Format1, "E01,,,,3000,,12,3200,INC,04/13/2024\n");
    EXPECT_EQ(rows("E01")[0].effective, QDate(2024, 4, 13));
}

// TEST_P only describes tests for a parameter, and they run once their suite is instantiated. A
// new fixture class in this file needs its own line here, or its tests would not be run against
// the engines.
VELTO_DB_TEST_SUITE(CareerFormatsTest);
VELTO_DB_TEST_SUITE(CareerClearTest);
VELTO_DB_TEST_SUITE(CareerHostileFilesTest);

} // namespace
} // namespace velto::test
