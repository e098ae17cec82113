// The overtime, shift, no-pay and rest-day checking report over a fixture
// pay run, on both engines: where each type lands, the totals against the
// pay records, the quantity and amount modes, and the printed totals.

#include "register_fixture.h"

#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "reports/checking/ot_shift_check.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using reports::CheckKind;
using reports::OtShiftCheckParams;
using reports::OtShiftCheckReport;
using reports::OtShiftCheckResult;

// Runs the checking report over a small pay run of period 202003, cycle E, and compares its work
// rows and totals with hand-worked figures. The fixture fills the employee and type tables; a test
// then writes pay records and detail rows, calls run(), and reads P_HIST3 back through rows() or
// looks at the returned totals. Slots count from 1: columns 1 to 10 hold types or allowances, and
// slot 11 holds the line total. Pay records and detail rows are written separately, so a test that
// compares them must keep their amounts in step.
QString q(const char* t) { return QString::fromLatin1(t); }

class OtShiftCheckTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        createTables({"P_DTRXLV"});
        session_.user.userId = q("ADMIN");
        // Works together with the T on E005 below: a user with this setting does not get that
        // employee in the report, neither as a line nor in the totals.
        session_.user.hideWage = q("T");
        session_.companyHeading = q("VELTO DEMO PTE LTD");
        session_.period.periodYear = q("2020");
        addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("0811"));
        addEmployee(q("E002"), q("BOB LIM"), q("D2"), q("7171"), q("0812"));
        addEmployee(q("E005"), q("ERIC HIDDEN"), q("D1"), q("7171"), q("0815"), QDate(2015, 1, 5), QDate(), q("T"));
        // These two codes decide which allowances fill columns 9 and 10 of the rest-day line:
        // PHALW goes to column 9 and RDALW to column 10.
        db::Query::run(db(), q("INSERT INTO PAYPARA (TRANS_CODE1, TRANS_CODE2) VALUES ('PHALW', 'RDALW')"));
        // Sixteen types fill two lines of eight: types 1 to 8 go on the OT line and 9 to 16 on the
        // AOT line.
        for (int i = 1; i <= 16; ++i)
            db::Query::run(db(), q("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC) VALUES ('2020', :T, :D)"),
                           {{"T", i}, {"D", QStringLiteral("OT%1").arg(i)}});
        // Three descriptions against ten shift columns, on purpose: the totals test uses the gap
        // to see what the headings of the later columns show.
        for (int i = 1; i <= 3; ++i)
            db::Query::run(db(), q("INSERT INTO PPARA_SF ([YEAR], SHIFT_STATUS, SHIFT_DESC) VALUES ('2020', :T, :D)"),
                           {{"T", i}, {"D", QStringLiteral("SHF%1").arg(i)}});
        // The status, not the type's text, picks the line and column. Status 3 is column 3 of the
        // R line; from 9 on, the P line is used at status minus 8, so 10 gives column 2 and 16
        // gives column 8.
        for (const auto& [type, status] : {std::pair{"RD1.0C", 3}, std::pair{"PH0.5L", 10}, std::pair{"PH2.0L", 16}})
            db::Query::run(db(), q("INSERT INTO PPARA_RD ([YEAR], RESTDAY_TYPE, RD_STATUS) VALUES ('2020', :T, :S)"),
                           {{"T", q(type)}, {"S", status}});
    }

    // Writes the pay record alone. Its four amounts are what the detail rows should add up to, but
    // nothing here derives one from the other.
    void pay(const QString& emp, const char* ot, const char* shift, const char* npl, const char* rest)
    {
        db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, OTAMT, SHIFTAMT, TOTAL_NPL, RESTAMT) "
                               "VALUES ('202003', 'E', :E, :O, :S, :N, :R)"),
                       {{"E", emp}, {"O", mm(ot)}, {"S", mm(shift)}, {"N", mm(npl)}, {"R", mm(rest)}});
    }
    void ot(const QString& emp, int type, double hours, const char* amount)
    {
        db::Query::run(db(), q("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS, OTAMT) "
                               "VALUES ('202003', 'E', :E, :T, :H, :A)"),
                       {{"E", emp}, {"T", type}, {"H", hours}, {"A", mm(amount)}});
    }
    void shift(const QString& emp, int status, double count, const char* amount)
    {
        db::Query::run(db(), q("INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO, SHIFTAMT) "
                               "VALUES ('202003', 'E', :E, :T, :H, :A)"),
                       {{"E", emp}, {"T", status}, {"H", count}, {"A", mm(amount)}});
    }
    // Serves the rest-day, no-pay and absence tables, which differ in table name and type column.
    // Those two names go into the SQL text because identifiers cannot be bound; the values are
    // bound as usual.
    void typed(const char* table, const char* column, const QString& emp, const char* type, double freq, const char* amount)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO %1 (PERIOD, CYCLE, EMPCODE, %2, FREQUENCY, AMOUNT) "
                                            "VALUES ('202003', 'E', :E, :T, :F, :A)").arg(q(table), q(column)),
                       {{"E", emp}, {"T", q(type)}, {"F", freq}, {"A", mm(amount)}});
    }

    // The report object is gone when this returns, but its work rows stay in P_HIST3, so rows()
    // shows the latest run. A test that needs prepare() must build its own report object. With
    // stopAfter at -1 the two-employee runs go through to the end.
    OtShiftCheckResult run(OtShiftCheckParams p = {}, int stopAfter = -1)
    {
        if (p.period.isEmpty())
            p.period = q("202003");
        ui::CountingProgress progress(stopAfter);
        OtShiftCheckReport rep(db(), session_, p, progress);
        return rep.build();
    }
    // The rate key makes the columns hold amounts; the data entry key makes them hold hours,
    // counts or days. Everything else keeps its default, which includes cycle E and all the kinds
    // switched on.
    OtShiftCheckParams amounts()
    {
        OtShiftCheckParams p;
        p.reportKey = q(reports::kCheckRateKey);
        return p;
    }
    // The user's work rows as "KIND:v1,...,v11".
    QStringList rows()
    {
        QStringList out;
        QString sql = q("SELECT EMP_CODE, COL_DESC1, COL_DESC11");
        for (int i = 1; i <= 11; ++i)
            sql += QStringLiteral(", COL_VAL%1").arg(i);
        // ID settles the order of lines within one employee, which the expected lists rely on: OT
        // before AOT, and R before P.
        db::Query r(db(), sql + q(" FROM P_HIST3 WHERE USERID = 'ADMIN' ORDER BY EMP_CODE, ID"));
        for (r.open(); !r.eof(); r.next()) {
            QStringList v;
            // Two fixed decimals make a whole line comparable as text, so 2.5 hours reads 2.50 and
            // an unused column reads 0.00.
            for (int i = 1; i <= 11; ++i)
                v << r.money(QStringLiteral("COL_VAL%1").arg(i)).toString(2);
            out << r.text(q("EMP_CODE")) + q(" ") + r.text(q("COL_DESC11")) + q(":") + v.join(q(","));
        }
        return out;
    }

    reports::ReportSession session_;
};

TEST_P(OtShiftCheckTest, OtTypesNineToSixteenFormTheSecondLineAndHoursShowInTheQuantityMode)
{
    // 50.50 is 30.00 of type 3 plus 20.50 of type 12. The 99.00 of type 17 is left out of the
    // record, as it is out of the report.
    pay(q("E001"), "50.50", "0", "0", "0");
    ot(q("E001"), 3, 2.5, "30.00");
    // Type 12 lands in column 4 of the second line, 12 minus 8.
    ot(q("E001"), 12, 1.25, "20.50");
    ot(q("E001"), 17, 4, "99.00");     // no such column: ignored
    ot(q("E001"), 5, 3, "0");          // no amount: not read, not even for its hours

    OtShiftCheckParams p = amounts();
    // With the other kinds switched off, the work rows hold overtime lines alone and the expected
    // list stays exact.
    p.shift = p.npl = p.restDay = false;
    const OtShiftCheckResult a = run(p);
    EXPECT_EQ(rows(), (QStringList{q("E001 OT:0.00,0.00,30.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,30.00"),
                                   q("E001 AOT:0.00,0.00,0.00,20.50,0.00,0.00,0.00,0.00,0.00,0.00,20.50")}));
    EXPECT_TRUE(a.otFound);
    EXPECT_FALSE(a.shiftFound);
    // The pay record has one overtime amount while the report splits it over two lines, so the two
    // line totals must be added before comparing.
    EXPECT_EQ(a.totals.of(CheckKind::Ot)[11] + a.totals.of(CheckKind::Aot)[11], mm("50.50"));

    // The same rows are read again as hours. Type 5 has 3 hours but a zero amount, so column 5
    // stays 0.00 and the line total is 2.50, not 5.50.
    p.reportKey = q(reports::kCheckDataEntryKey);
    run(p);
    EXPECT_EQ(rows(), (QStringList{q("E001 OT:0.00,0.00,2.50,0.00,0.00,0.00,0.00,0.00,0.00,0.00,2.50"),
                                   q("E001 AOT:0.00,0.00,0.00,1.25,0.00,0.00,0.00,0.00,0.00,0.00,1.25")}));
}

TEST_P(OtShiftCheckTest, RestDaysByStatusHolidaysFromStatusNineAndTheAllowanceColumns)
{
    // 225.00 is 100.00 + 50.00 + 75.00. The UNKNOWN row's 999.00 is not part of it, because a type
    // without a status has no line to go to.
    pay(q("E001"), "0", "0", "0", "225.00");
    typed("P_DTRXRD", "RESTDAY_TYPE", q("E001"), "RD1.0C", 1, "100.00");
    typed("P_DTRXRD", "RESTDAY_TYPE", q("E001"), "PH0.5L", 0.5, "50.00");
    typed("P_DTRXRD", "RESTDAY_TYPE", q("E001"), "PH2.0L", 2, "75.00");
    typed("P_DTRXRD", "RESTDAY_TYPE", q("E001"), "UNKNOWN", 1, "999.00");   // no status of the year
    addItem(q("E001"), q("PHALW"), "12.00");
    addItem(q("E001"), q("RDALW"), "8.00");
    // Gives PHALW 1.5 days beside its amount of 12.00, so the two modes must read different
    // sources for column 9. RDALW gets no such row and shows 0.00 in the quantity mode.
    db::Query::run(db(), q("INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, DAY) VALUES ('202003', 'E', 'E001', 'PHALW', 1.5)"));

    OtShiftCheckParams p = amounts();
    p.ot = p.shift = p.npl = false;
    const OtShiftCheckResult a = run(p);
    // The allowances stand in columns 9 and 10 but stay out of slot 11: the R line totals 100.00,
    // not 120.00. Adding them would break the match with RESTAMT.
    EXPECT_EQ(rows(), (QStringList{q("E001 R:0.00,0.00,100.00,0.00,0.00,0.00,0.00,0.00,12.00,8.00,100.00"),
                                   q("E001 P:0.00,50.00,0.00,0.00,0.00,0.00,0.00,75.00,0.00,0.00,125.00")}));
    EXPECT_EQ(a.totals.allowance1, mm("12.00"));
    EXPECT_EQ(a.totals.allowance2, mm("8.00"));
    EXPECT_EQ(a.totals.of(CheckKind::RestDay)[11] + a.totals.of(CheckKind::Holiday)[11], mm("225.00"));
    // The type's code is kept in the description column with the same number as its value column,
    // here 3.
    db::Query type(db(), q("SELECT COL_DESC3 FROM P_HIST3 WHERE USERID = 'ADMIN' AND COL_DESC11 = 'R'"));
    type.open();
    EXPECT_EQ(type.text(q("COL_DESC3")), q("RD1.0C"));

    // The quantity mode takes the leave-pay days of the allowance.
    p.reportKey = q(reports::kCheckDataEntryKey);
    const OtShiftCheckResult qty = run(p);
    EXPECT_EQ(rows(), (QStringList{q("E001 R:0.00,0.00,1.00,0.00,0.00,0.00,0.00,0.00,1.50,0.00,1.00"),
                                   q("E001 P:0.00,0.50,0.00,0.00,0.00,0.00,0.00,2.00,0.00,0.00,2.50")}));
    EXPECT_EQ(qty.totals.allowance1, mm("1.50"));
}

TEST_P(OtShiftCheckTest, NoPayDaysHoursAndAbsencesShareOneLineWhoseTotalTakesEveryType)
{
    // -170.00 is -50 - 40 - 12 - 18 - 50, the type without a column included.
    pay(q("E001"), "0", "0", "-170.00", "0");
    typed("P_DTRXND", "NPL_DAY_TYPE", q("E001"), "NPL Day-C", 1, "-50.00");
    typed("P_DTRXND", "NPL_DAY_TYPE", q("E001"), "NPL Day-X", 1, "-40.00");   // no column of its own
    typed("P_DTRXNH", "NPL_HOUR_TYPE", q("E001"), "NPL Hr-C", 2, "-12.00");
    typed("P_DTRXNH", "NPL_HOUR_TYPE", q("E001"), "NPL Hr-L", 3, "-18.00");
    typed("P_DTRXAS", "ABSENT_TYPE", q("E001"), "Absent-L", 1, "-50.00");
    // Absences only, and no rest days: an NPL line and no RD line.
    typed("P_DTRXAS", "ABSENT_TYPE", q("E002"), "Absent-C", 1, "-30.00");
    pay(q("E002"), "0", "0", "-30.00", "0");

    const OtShiftCheckResult a = run(amounts());
    // The columns shown for E001 add up to -130.00; the other -40.00 is NPL Day-X, which counts in
    // slot 11 alone. Day types start at column 1, hour types at 5 and absences at 7.
    EXPECT_EQ(rows(), (QStringList{q("E001 NPL:-50.00,0.00,0.00,0.00,-12.00,-18.00,0.00,-50.00,0.00,0.00,-170.00"),
                                   q("E002 NPL:0.00,0.00,0.00,0.00,0.00,0.00,-30.00,0.00,0.00,0.00,-30.00")}));
    EXPECT_TRUE(a.nplRun);
    // True although no rest-day row exists: this flag says the kind was processed for somebody,
    // not that anything was found.
    EXPECT_TRUE(a.restDayRun);
    EXPECT_EQ(a.totals.of(CheckKind::Npl)[11], mm("-200.00"));
    EXPECT_EQ(a.totals.of(CheckKind::Npl)[8], mm("-50.00"));
    EXPECT_EQ(a.totals.employees, 2);
}

TEST_P(OtShiftCheckTest, TotalsEqualThePayRecordsAndPrintToTheCent)
{
    // E001 and E002 paid, E005 hidden from the user, E002's rows of
    // another run not taken.
    pay(q("E001"), "80.25", "45.00", "-50.00", "100.00");
    ot(q("E001"), 1, 2, "30.25");
    ot(q("E001"), 9, 2, "50.00");
    shift(q("E001"), 1, 3, "15.00");
    // Shift status 10 has its own column, unlike overtime, where anything above 8 moves to a
    // second line.
    shift(q("E001"), 10, 2, "30.00");
    typed("P_DTRXND", "NPL_DAY_TYPE", q("E001"), "NPL Day-L", 1, "-50.00");
    typed("P_DTRXRD", "RESTDAY_TYPE", q("E001"), "RD1.0C", 1, "100.00");
    pay(q("E002"), "19.75", "0", "0", "50.00");
    ot(q("E002"), 2, 1, "19.75");
    typed("P_DTRXRD", "RESTDAY_TYPE", q("E002"), "PH0.5L", 0.5, "50.00");
    // Same employee and period but cycle M. If the cycle were not checked, 500 would show up in
    // column 1 of the overtime totals.
    db::Query::run(db(), q("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS, OTAMT) "
                           "VALUES ('202003', 'M', 'E002', 1, 1, 500)"));
    pay(q("E005"), "700.00", "0", "0", "0");
    ot(q("E005"), 1, 10, "700.00");

    const OtShiftCheckResult a = run(amounts());
    // The expected sums come straight from the pay records, by a route that shares nothing with
    // the detail tables. E005 has to be excluded by hand, since this query knows nothing of the
    // user's setting.
    db::Query sums(db(), q("SELECT SUM(OTAMT) AS OT, SUM(SHIFTAMT) AS SF, SUM(TOTAL_NPL) AS NPL, SUM(RESTAMT) AS RD "
                           "FROM P_HTRX WHERE PERIOD = '202003' AND CYCLE = 'E' AND EMPCODE <> 'E005'"));
    sums.open();
    EXPECT_EQ(a.totals.of(CheckKind::Ot)[11] + a.totals.of(CheckKind::Aot)[11], sums.money(q("OT")));
    EXPECT_EQ(a.totals.of(CheckKind::Shift)[11], sums.money(q("SF")));
    EXPECT_EQ(a.totals.of(CheckKind::Npl)[11], sums.money(q("NPL")));
    EXPECT_EQ(a.totals.of(CheckKind::RestDay)[11] + a.totals.of(CheckKind::Holiday)[11], sums.money(q("RD")));
    EXPECT_EQ(a.totals.employees, 2);

    ui::CountingProgress progress;
    OtShiftCheckParams p = amounts();
    // run() fills in an empty period, but this report is built without it, so the period must be
    // set here.
    p.period = q("202003");
    OtShiftCheckReport rep(db(), session_, p, progress);
    // prepare() takes the result of build() on the same report object, and layout() turns that
    // into the texts checked below.
    const report::Document doc = report::layout(rep.prepare(rep.build()));
    EXPECT_EQ(doc.textsOf(q("title")),
              QStringList{q("OT/SHIFT/NPL/RD&PH/ABSENT Rate Total List AS AT PERIOD 202003 Cycle : END Month")});
    EXPECT_EQ(doc.textsOf(q("totalOT_1")), QStringList{q("30.25")});
    EXPECT_EQ(doc.textsOf(q("totalOT_2")), QStringList{q("19.75")});
    EXPECT_EQ(doc.textsOf(q("totalOT_11")), QStringList{q("50.00")});
    EXPECT_EQ(doc.textsOf(q("totalAOT_11")), QStringList{q("50.00")});
    EXPECT_EQ(doc.textsOf(q("totalSHF_10")), QStringList{q("30.00")});
    EXPECT_EQ(doc.textsOf(q("totalSHF_11")), QStringList{q("45.00")});
    EXPECT_EQ(doc.textsOf(q("totalNPL_11")), QStringList{q("-50.00")});
    EXPECT_EQ(doc.textsOf(q("totalRD_11")), QStringList{q("100.00")});
    EXPECT_EQ(doc.textsOf(q("totalPH_2")), QStringList{q("50.00")});
    EXPECT_TRUE(doc.textsOf(q("totalRD_9")).isEmpty());   // no allowance paid: blank
    EXPECT_EQ(doc.textsOf(q("employeeCount")), QStringList{q("Total Employee Count : 2")});
    // Group headers: the department with its description, the employee.
    EXPECT_EQ(doc.textsOf(q("group1")), (QStringList{q("D1 (FINANCE )"), q("D2 (OPERATIONS )")}));
    EXPECT_EQ(doc.textsOf(q("employee")), (QStringList{q("E001 ALICE TAN"), q("E002 BOB LIM")}));
    // The shift headings repeat the last type past the table's three.
    EXPECT_EQ(doc.textsOf(q("headingSHF")).mid(2, 3), (QStringList{q("SHF3"), q("SHF3"), q("SHF3")}));
    EXPECT_EQ(doc.textsOf(q("headingAOT")).first(), q("OT9"));

    // Run again: the same totals, not added to the last run's.
    const OtShiftCheckResult again = run(amounts());
    // Compares the whole array of slots, so a column that kept an earlier run's amount is caught
    // even when another offsets it in the total.
    EXPECT_EQ(again.totals.of(CheckKind::Ot), a.totals.of(CheckKind::Ot));
    EXPECT_EQ(again.totals.employees, 2);
}

TEST_P(OtShiftCheckTest, StoppingKeepsTheEmployeesDoneAndNoEmployeeStillPrintsTheCount)
{
    pay(q("E001"), "10.00", "0", "0", "0");
    ot(q("E001"), 1, 1, "10.00");
    pay(q("E002"), "20.00", "0", "0", "0");
    ot(q("E002"), 1, 1, "20.00");
    // Stops after one step of progress: E001 is finished and written, E002 never gets a line.
    const OtShiftCheckResult stopped = run(amounts(), 1);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(rows(), QStringList{q("E001 OT:10.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,10.00")});

    OtShiftCheckParams p = amounts();
    p.cycleCode = q("M");
    p.cycleText = q("MID Month");
    // No pay record exists for cycle M. The run still clears the E001 line left by the stopped
    // run, which is why rows() must come back empty.
    const OtShiftCheckResult none = run(p);
    EXPECT_EQ(none.totals.employees, 0);
    EXPECT_FALSE(none.otFound);
    EXPECT_FALSE(none.nplRun);   // nobody processed
    EXPECT_TRUE(rows().isEmpty());
}

TEST_P(OtShiftCheckTest, AnotherUsersRowsStayAndAGroupCodeOutsideTheListIsRefused)
{
    // Clearing the work rows must be limited to the session's user; this row is counted after the
    // run to show that it was left alone.
    db::Query::run(db(), q("INSERT INTO P_HIST3 (USERID, EMP_CODE, COL_DESC1) VALUES ('OTHER', 'X', 'OT')"));
    pay(q("E001"), "10.00", "0", "0", "0");
    ot(q("E001"), 1, 1, "10.00");
    run(amounts());
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'OTHER'")).asInt(), 1);
    OtShiftCheckParams p = amounts();
    p.group1 = q("EMP_NAME; DROP TABLE P_HIST3");
    // The error may come from the report's constructor or from build(), since run() does both.
    EXPECT_THROW(run(p), InputError);
}

VELTO_DB_TEST_SUITE(OtShiftCheckTest);

TEST(OtShiftTitle, PrefixNamesTheKindsFound)
{
    struct Case {
        bool ot, shift, npl, rd;
        const char* prefix;
    };
    const Case cases[] = {
        {true, true, true, true, "OT/SHIFT/NPL/RD&PH/ABSENT "},
        {false, true, true, true, "SHIFT/NPL/RS&PH/ABSENT "},
        {true, false, false, false, "OT "},
        {false, false, false, true, "RD&PH/ABSENT "},
        {true, false, true, false, "OT/NPL "},
        {false, true, false, true, "SHIFT/RD&PH/ABSENT "},
        {false, false, false, false, ""},
    };
    // The texts are compared exactly, including the blank that ends a non-empty prefix and parts
    // it from the rest of the title. With nothing found the prefix is empty, without a blank.
    for (const Case& c : cases)
        EXPECT_EQ(reports::OtShiftTitlePrefix(c.ot, c.shift, c.npl, c.rd), q(c.prefix)) << c.prefix;
    OtShiftCheckParams p;
    p.period = q("202003");
    p.cycleText = q("MID Month");
    OtShiftCheckResult r;
    // One flag alone gives the prefix "NPL ". The report key is left at its default, which gives
    // the data entry wording instead of the rate list's.
    r.nplRun = true;
    EXPECT_EQ(reports::OtShiftTitle(p, r), q("NPL DATA ENTRY CHECK REPORT AS AT PERIOD 202003 Cycle : MID Month"));
}

} // namespace
} // namespace velto::test
