// The time-clock transfer on both engines: the file loaded into the
// user's MEMO rows (comma lines in their fixed-width form, batch numbers
// resolved, a bad line reported with the lines before it kept), and a
// time-clock run writing each employee's fields into his records of the
// run with an audit row for every value.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include "common/session/customer_profile.h"
#include "platform/error.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payimport/time_clock_transfer.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace velto::test {
namespace {

using namespace payrun;

// Follows a time-clock file through its two stages. The layout rows put into TCLKDTL say what the
// fields of a line mean, a load turns the lines into MEMO rows and returns the employee codes, and
// a run of kind TIMECLK takes those codes and writes the fields into the period's records. The
// tests therefore add the layout before they load, and where they run the time clock, an ordinary
// run has made the records first.
QString q(const char* s) { return QString::fromLatin1(s); }

class TimeClockTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        for (const char* t : {"TCLKDTL", "MEMO", "USERAUDIT", "EMPMISC"})
            if (!db().tableExists(q(t)))
                db().createTable(db::Catalogue::instance().get(q(t)));
        // A fatal failure here keeps the test body from running, which would otherwise write its
        // file to a directory that does not exist.
        ASSERT_TRUE(dir_.isValid());
    }

    // Adds one field to the layout. The order of the calls is the order of the fields in a line,
    // and the width is the number of characters a field takes there, so swapping two calls would
    // read values into the wrong columns.
    void layout(const char* category, const char* table, const char* code, const char* type, int width)
    {
        db::Query::run(db(), q("INSERT INTO TCLKDTL (CATEGORY, [TABLE], ALLOW_DED_CODE, [TYPE], [DESC], WIDTH) "
                               "VALUES (:C, :T, :A, :TY, '', :W)"),
                       {{q("C"), q(category)}, {q("T"), q(table)}, {q("A"), q(code)}, {q("TY"), q(type)}, {q("W"), width}});
    }

    QString file(const QByteArray& text)
    {
        const QString path = dir_.filePath(q("SALARY.TXT"));
        QFile f(path);
        // Every call writes the same path, and Truncate drops the earlier text, so a second load
        // in a test sees only its own lines.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        f.close();
        return path;
    }

    // Reads a user's stored lines in the order of their RID. The bar after each line makes
    // trailing blanks show in a comparison.
    QStringList memo(const char* user = "PAYROLL")
    {
        QStringList out;
        db::Query m(db(), q("SELECT EMPCODE, MEMO FROM MEMO WHERE USERID=:U ORDER BY RID"));
        m.bind(q("U"), q(user));
        for (m.open(); !m.eof(); m.next())
            out << m.text(q("EMPCODE")) + q("|") + m.text(q("MEMO")) + q("|");
        return out;
    }

    QStringList load(const QString& path, const common::CustomerProfile& customer = {}, const char* user = "PAYROLL")
    {
        TimeClockTransfer t(db(), q(user), customer, prompt_);
        // The blanks around the path make each load prove that it is trimmed.
        return t.LoadTimeClockFile(q("  ") + path + q(" "));
    }

    // An empty kind gives the ordinary run; TIMECLK takes the codes returned by a load as its
    // clock employees. Both work on run E of April 2026, so the second meets the records of the
    // first, and the question before a rerun is switched off.
    PayRunResult run(const char* kind, const QStringList& codes, const QStringList& clock = {})
    {
        ProgramPayRunSteps steps(db(), prompt_);
        PayRunOptions o;
        o.period = q("202604");
        o.runCode = q("E");
        o.runYear = 2026;
        o.kind = q(kind);
        o.processDescription = q(" - [Process : ") + o.kind + q(" ]");
        o.employeeCodes = codes;
        o.timeClock.employees = clock;
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    db::Value value(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {})
    {
        return db::Query::scalar(db(), sql, p);
    }
    QStringList rows(const QString& sql, const QStringList& columns)
    {
        QStringList out;
        db::Query r(db(), sql);
        for (r.open(); !r.eof(); r.next()) {
            QStringList cells;
            for (const QString& c : columns)
                cells << r.text(c);
            out << cells.join(q(" "));
        }
        return out;
    }
    static QString failures(const PayRunResult& r)
    {
        QStringList out;
        for (const PayRunFailure& f : r.failures)
            out << f.empCode + q(": ") + f.message;
        return out.join(q(" | "));
    }

    QTemporaryDir dir_;
    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    // The user is the one load and memo take by default, so the run works under the name the MEMO
    // rows were stored with.
    PayRunSession session_{q("PAYROLL"), {}, q("2026"), q("2026")};
};

TEST_P(TimeClockTest, CommaLinesAreStoredInTheirFixedWidthForm)
{
    layout("A", "P_HTRX", "EMPCODE", "", 12);
    layout("A", "P_DTRXAW", "PAYDAY", "", 8);
    // Another user's loaded file stays as it is.
    db::Query::run(db(), q("INSERT INTO MEMO (USERID, EMPCODE, MEMO) VALUES ('OTHER', 'Z9', 'Z9 line')"));
    // A comma line becomes the code padded to 12 characters, then each value in hundredths with
    // eight digits: 7.5 gives 00000750, the empty value 00000000 and 2 gives 00000200. Nothing
    // after the last comma adds no field, as A000 shows. The line without commas is stored as it
    // is, and the blank line is passed over.
    const QStringList codes = load(file("A001,7.5,,2\r\n\r\nB002        0000200000000100\nA000,1,\n"));
    EXPECT_EQ(memo(), (QStringList{q("A001|A001        000007500000000000000200|"),
                                   q("B002|B002        0000200000000100|"),
                                   q("A000|A000        00000100|")}));
    // The MEMO rows keep the order of the file, while the returned codes are sorted.
    EXPECT_EQ(codes, (QStringList{q("A000"), q("A001"), q("B002")}));
    EXPECT_EQ(memo("OTHER"), QStringList{q("Z9|Z9 line|")});

    // Loading again replaces the user's rows.
    EXPECT_EQ(load(file("C3,1\n")), QStringList{q("C3")});
    EXPECT_EQ(memo(), QStringList{q("C3|C3          00000100|")});
}

TEST_P(TimeClockTest, ABadLineIsReportedAndTheLinesBeforeItStay)
{
    layout("A", "P_HTRX", "EMPCODE", "", 4);
    // x1 is no number, so the load ends at the second line: A003 is neither returned nor counted.
    // The count says two lines because the refused one has been read as well.
    const QStringList codes = load(file("A001,1\nA002,x1\nA003,3\n"));
    EXPECT_EQ(codes, QStringList{q("A001")});
    // Nobody of the company is named: said with the count.
    EXPECT_EQ(prompt_.texts(),
              (QStringList{q("'x1' is not a valid floating point value value x1 Strings A002,x1 Empcode : A002"),
                           q("Time-clock file: 2 line(s) read, 0 imported.")}));
}

// Pay days outside 0 to 31, hours outside 0 to 744 and a NUL character
// leave nothing of the file, naming the line, employee and value; a file of
// another delimiter, whose lines name nobody, is said to import nothing.
TEST_P(TimeClockTest, ValuesOutOfBoundsANulOrALineNamingNobodyAreTold)
{
    layout("A", "P_HTRX", "EMPCODE", "", 12);
    layout("A", "P_DTRXAW", "PAYDAY", "", 8);
    layout("A", "P_DTRXOT", "OTHRS", "2", 8);
    FixtureEmployee e;
    e.code = q("E1");
    e.salary = m("3000");
    e.hired = QDate(2025, 1, 1);
    company_->addEmployee(e, false);
    // The first case has a good line before the bad one: here, unlike with a value that is no
    // number, the earlier line is dropped too. The NUL case states its length, 5 characters for
    // the first line and 6 for the second, because a QByteArray built from the bare literal would
    // end at the NUL.
    struct Case {
        QByteArray text;
        const char* error;
    } cases[] = {
        {"E1,20,8\nE1,45\n", "Line 2, employee E1: pay days 45.00 is outside 0 to 31."},
        {"E1,31.01\n", "Line 1, employee E1: pay days 31.01 is outside 0 to 31."},
        {"E1,1,800\n", "Line 1, employee E1: hours 800.00 is outside 0 to 744."},
        {QByteArray("E1,1\nE1\0,2\n", 11), "Line 2: the line holds a NUL character; the file is not a text file of this import."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        prompt_.clear();
        try {
            load(file(c.text));
            // ADD_FAILURE does not leave the test, so the remaining cases are still tried.
            ADD_FAILURE() << "loaded";
        } catch (const Error& err) {
            EXPECT_EQ(err.message(), q(c.error));
        }
        EXPECT_EQ(memo(), QStringList());
        EXPECT_EQ(prompt_.texts(), QStringList());
    }

    prompt_.clear();
    // Without a comma the line is taken as fixed width. Its seven characters all fall into the 12
    // of the code field, so the whole text becomes a code that no employee has.
    EXPECT_EQ(load(file("E1;20;8\n")), QStringList{q("E1;20;8")});
    EXPECT_EQ(prompt_.texts(), QStringList{q("Time-clock file: 1 line(s) read, 0 imported.")});

    prompt_.clear();
    // The upper limits themselves are allowed: 31 is stored as 00003100 and 744 as 00074400. E1 is
    // an employee, so no count is shown.
    EXPECT_EQ(load(file("E1,31,744\n")), QStringList{q("E1")});
    EXPECT_EQ(prompt_.texts(), QStringList());
    EXPECT_EQ(memo(), QStringList{q("E1|E1          0000310000074400|")});
}

TEST_P(TimeClockTest, BatchNumbersNameTheEmployees)
{
    // The code field is six characters wide, so BT0001000001 splits into the batch number BT0001
    // and the rest, 000001.
    layout("A", "P_HTRX", "EMPCODE", "", 6);
    FixtureEmployee e;
    e.code = q("E1");
    e.salary = m("3000");
    e.hired = QDate(2025, 1, 1);
    company_->addEmployee(e, false);
    // The stored number is in small letters and the file's in capitals, so the match has to ignore
    // case.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET BATCH_NO='bt0001' WHERE EMP_NO='E1'"));
    common::CustomerProfile batch({.customId1 = q("BATCH_NO_TMS")});
    // The employee's code is returned and stored beside the line, but the line itself keeps the
    // batch number.
    EXPECT_EQ(load(file("BT0001000001\n"), batch), QStringList{q("E1")});
    EXPECT_EQ(memo(), QStringList{q("E1|BT0001000001|")});
    try {
        load(file("BT0001000001\nBT0009000001\n"), batch);
        FAIL() << "no error";
    } catch (const Error& err) {
        EXPECT_EQ(err.message(), q("Unable to locate Batch No :BT0009"));
    }
}

// A daily-rated employee's line: pay days set the basic at his day rate,
// a leave-hour deduction goes to the leave transfer rows and the item, an
// item gets its amount, a detail row the run does not have is logged, a
// zero field of a pay item is passed over, and the annual leave taken of
// the header is set.
TEST_P(TimeClockTest, TheRunWritesEachFieldIntoTheRecord)
{
    // E2 is paid by the day, so pay days move the basic; E1, paid by the month, gets the same 20
    // days in the file as the contrast.
    FixtureEmployee daily;
    daily.code = q("E2");
    daily.payType = q("D");
    daily.salary = m("120");
    daily.hired = QDate(2025, 1, 1);
    daily.items = {{q("MEAL"), m("50")}};
    company_->addEmployee(daily);
    FixtureEmployee monthly;
    monthly.code = q("E1");
    monthly.salary = m("3000");
    monthly.hired = QDate(2025, 1, 1);
    company_->addEmployee(monthly);
    const PayRunResult first = run("", {q("E1"), q("E2")});
    ASSERT_EQ(first.failed, 0) << failures(first).toStdString();

    layout("A", "P_HTRX", "EMPCODE", "", 12);
    layout("A", "P_DTRXAW", "PAYDAY", "", 8);
    layout("A", "P_DTRXAW", "&DEDHR_L", "", 8);
    layout("A", "P_DTRXAW", "MEAL", "", 8);
    layout("A", "P_DTRXND", "FREQUENCY", "NOSUCH", 8);
    // A width of zero takes no characters, so the next value in the file belongs to TRANS. The
    // field still keeps its place in the layout and reads back empty at the end.
    layout("A", "P_DTRXAW", "DUMMY", "", 0);
    layout("A", "P_DTRXAW", "TRANS", "", 8);
    layout("A", "P_HTRX", "ANLV_CUR", "", 8);
    layout("A", "P_DTRXND", "FREQUENCY", "NPL Day-C", 8);
    // The month's run made both employees' no-pay day rows of the type.
    ASSERT_EQ(rows(q("SELECT EMPCODE, FREQUENCY FROM P_DTRXND WHERE PERIOD='202604' AND CYCLE='E' AND NPL_DAY_TYPE='NPL Day-C' "
                     "ORDER BY EMPCODE"),
                   {q("EMPCODE"), q("FREQUENCY")}),
              (QStringList{q("E1 0"), q("E2 0")}));
    // Matched to the layout, E2 has 20 pay days, 1.5 leave hours, 45 for MEAL, 2 for NOSUCH, 0 for
    // TRANS, 1.25 for ANLV_CUR and 1.5 no-pay days. E1 leaves four values empty, which become
    // zeros.
    const QStringList codes = load(file("E2,20,1.5,45,2,0,1.25,1.5\nE1,20,,,,,0.5,0\n"));
    ASSERT_EQ(codes, (QStringList{q("E1"), q("E2")}));
    // Clears the first run's messages, so those read below come from the time-clock run.
    db::Query::run(db(), q("DELETE FROM ERRORLOG"));

    const PayRunResult r = run("TIMECLK", {q("E1"), q("E2")}, codes);
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(r.processed, 2);

    const auto header = [&](const char* column, const char* emp) {
        return value(q("SELECT %1 FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E").arg(q(column)),
                     {{q("E"), q(emp)}})
            .asMoney()
            .toString(2);
    };
    // 20 days at 120.00 a day.
    EXPECT_EQ(header("PAYDAY", "E2"), q("20.00"));
    EXPECT_EQ(header("BASIC", "E2"), q("2400.00"));
    EXPECT_EQ(header("ANLV_CUR", "E2"), q("1.25"));
    // The monthly-rated employee's pay days are not the time clock's.
    EXPECT_EQ(header("BASIC", "E1"), q("3000.00"));
    EXPECT_EQ(header("ANLV_CUR", "E1"), q("0.50"));

    // A deduction of hours is stored with its sign turned, 1.5 as -1.5. E1's empty field makes no
    // row.
    EXPECT_EQ(rows(q("SELECT EMPCODE, ALLW_DED_CODE, [HOUR], [TYPE] FROM P_DTRXLV WHERE PERIOD='202604' AND CYCLE='E' "
                     "ORDER BY EMPCODE"),
                   {q("EMPCODE"), q("ALLW_DED_CODE"), q("HOUR"), q("TYPE")}),
              QStringList{q("E2 &DEDHR_L -1.5 L")});
    const auto item = [&](const char* code, const char* emp) {
        // The sum over the code tells replacing from adding: had the 45.00 come in beside the
        // 50.00 of the first run, MEAL would read 95.00.
        return value(q("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E "
                       "AND ALLW_DED_CODE=:C"),
                     {{q("E"), q(emp)}, {q("C"), q(code)}})
            .asMoney()
            .toString(2);
    };
    EXPECT_EQ(item("MEAL", "E2"), q("45.00"));
    EXPECT_EQ(rows(q("SELECT EMPCODE, FREQUENCY FROM P_DTRXND WHERE PERIOD='202604' AND CYCLE='E' AND NPL_DAY_TYPE='NPL Day-C' "
                     "ORDER BY EMPCODE"),
                   {q("EMPCODE"), q("FREQUENCY")}),
              (QStringList{q("E1 0"), q("E2 1.5")}));
    EXPECT_EQ(value(q("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='E2' AND ALLW_DED_CODE='TRANS'")).asInt(), 0);

    // The rows show the order of the work: E1 first, then E2 field by field in layout order.
    // Salary and item values are noted with two decimals, but a detail column gets the raw field,
    // so 1.5 days appear as 00000150. E1 has a row even though its zero changed nothing.
    EXPECT_EQ(rows(q("SELECT EMP_NO, OPERATION, TABLE_NAME, FIELD_NAME, OLD_VALUE, NEW_VALUE FROM USERAUDIT ORDER BY ID, RID"),
                   {q("EMP_NO"), q("OPERATION"), q("TABLE_NAME"), q("FIELD_NAME"), q("OLD_VALUE"), q("NEW_VALUE")}),
              (QStringList{q("E1 EDIT PAY [TMS] NPLDay -NPL Day-C 0 00000000"), q("E2 EDIT SALARY [TMS]-PAYDAY 0.00 20.00"),
                           q("E2 EDIT SALARY [TMS]-BASIC 0.00 2400.00"), q("E2 EDIT PAY [TMS] ALW/DED -&DEDHR_L 0.00 1.50"),
                           q("E2 EDIT PAY [TMS] ALW/DED -MEAL 50.00 45.00"), q("E2 EDIT PAY [TMS] NPLDay -NPL Day-C 0 00000150")}));
    // A field of zeros aimed at a detail column is written like any other.
    EXPECT_EQ(rows(q("SELECT MSG FROM ERRORLOG WHERE MSG LIKE 'ERROR 5001%' ORDER BY RID"), {q("MSG")}),
              (QStringList{q("ERROR 5001. Unable to locate the record. Employee#E1 Table Name : P_DTRXND Code : NOSUCH Value 00000000"),
                           q("ERROR 5001. Unable to locate the record. Employee#E2 Table Name : P_DTRXND Code : NOSUCH Value 00000200")}));
    // The layout keeps the last employee's fields.
    EXPECT_EQ(rows(q("SELECT [VALUE] FROM TCLKDTL ORDER BY ID2"), {q("VALUE")}),
              (QStringList{q("E2"), q("00002000"), q("00000150"), q("00004500"), q("00000200"), QString(), q("00000000"),
                           q("00000125"), q("00000150")}));
}

// The customer whose "$OT" items are OT hours: the hours times the rate of
// the run's OT row of the item's factor (its OT_FACTOR, else 1.5).
TEST_P(TimeClockTest, OtHourItemsArePricedByTheRunsOtRate)
{
    FixtureEmployee e;
    e.code = q("E1");
    e.salary = m("3000");
    e.hired = QDate(2025, 1, 1);
    company_->addEmployee(e);
    session_.customer = common::CustomerProfile({.customId1 = q("$OT15")});
    // $OT20 takes its factor of 2 from this row; the test sets none for $OT15, which is priced at
    // 1.5.
    db::Query::run(db(), q("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], OT_FACTOR) VALUES ('2026', '$OT20', 'OT 2.0', 2)"));
    const PayRunResult first = run("", {q("E1")});
    ASSERT_EQ(first.failed, 0) << failures(first).toStdString();
    // The rows carry a rate but no hours or amount: the time-clock run looks up the price here by
    // factor, while the hours come from the file.
    for (const auto& [type, factor, rate] : std::vector<std::tuple<int, double, const char*>>{{91, 1.5, "25.9600"}, {92, 2, "34.6200"}})
        db::Query::run(db(), q("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTFACTOR, OT_TYPE, OTHRS, OTRATE, OTAMT) "
                               "VALUES ('202604', 'E', 'E1', :T, 'X', :F, 'C', 0, :R, 0)"),
                       {{q("T"), type}, {q("F"), factor}, {q("R"), m(rate)}});

    layout("A", "P_HTRX", "EMPCODE", "", 12);
    layout("A", "P_DTRXAW", "$OT15", "", 8);
    layout("A", "P_DTRXAW", "$OT20", "", 8);
    const QStringList codes = load(file("E1,10.5,3.25\n"));
    const PayRunResult r = run("TIMECLK", {q("E1")}, codes);
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    // 10.5 h × 25.96 = 272.58; 3.25 h × 34.62 = 112.515.
    QStringList items;
    db::Query it(db(), q("SELECT ALLW_DED_CODE, FREQUENCY, RATE, AMOUNT FROM P_DTRXAW WHERE EMPCODE='E1' "
                         "AND ALLW_DED_CODE LIKE '$OT%' ORDER BY ALLW_DED_CODE"));
    for (it.open(); !it.eof(); it.next())
        items << it.text(q("ALLW_DED_CODE")) + q(" ") + it.money(q("FREQUENCY")).toString(2) + q(" ")
                     + it.money(q("RATE")).toString(2) + q(" ") + it.money(q("AMOUNT")).toString(2);
    // The half cent goes up, so 112.515 becomes 112.52. FREQUENCY keeps the hours and RATE the
    // rate of the matching OT row.
    EXPECT_EQ(items, (QStringList{q("$OT15 10.50 25.96 272.58"), q("$OT20 3.25 34.62 112.52")}));
}

// A TEST_P body runs only when its suite is instantiated, so without this line none of the tests
// above would run.
VELTO_DB_TEST_SUITE(TimeClockTest);

} // namespace
} // namespace velto::test
