// The customers' own time-clock files on both engines: the comma-delimited
// file sets overtime hours and capped shift counts of the run's records,
// the fixed-column file sets hours, pay days and lateness from hundredths;
// lines outside the selection or without a record are passed over; a bad
// value keeps nothing of the file; the records the file named are
// recalculated, one window line each.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payimport/time_clock_import.h"
#include "payimport/time_clock_transfer.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velto::test::time_clock_import_test {

using namespace payrun;

QString q(const char* s) { return QString::fromLatin1(s); }

class ClockLinesWindow : public RunWindow {
public:
    QStringList lines;
    void setCaption(const QString&) override {}
    void addLine(const QString& line) override { lines << line; }
    void clear() override { lines.clear(); }
};

class TimeClockImportTest : public DbTest {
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
        ASSERT_TRUE(dir_.isValid());
    }

    void employee(const char* code, const char* payType, const char* salary)
    {
        FixtureEmployee e;
        e.code = q(code);
        e.payType = q(payType);
        e.salary = m(salary);
        e.hired = QDate(2025, 1, 1);
        company_->addEmployee(e);
    }

    void runMonth(const QStringList& codes)
    {
        ProgramPayRunSteps steps(db(), prompt_);
        PayRunOptions o;
        o.period = q("202604");
        o.runCode = q("E");
        o.runYear = 2026;
        o.employeeCodes = codes;
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        const PayRunResult r = runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
        ASSERT_EQ(r.failed, 0);
        prompt_.clear();
    }

    // The detail rows the file aims at: OT types 1 to 3, shift statuses
    // 1, 5 and 6, and the lateness row.
    void detailRows(const char* emp)
    {
        for (const char* table : {"P_DTRXOT", "P_DTRXSF", "P_DTRXNH"})
            db::Query::run(db(), q("DELETE FROM %1 WHERE EMPCODE=:E").arg(q(table)), {{q("E"), q(emp)}});
        for (int type = 1; type <= 3; ++type)
            db::Query::run(db(), q("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS, OTFACTOR) "
                                   "VALUES ('202604', 'E', :E, :T, 0.5, 1.5)"),
                           {{q("E"), q(emp)}, {q("T"), type}});
        for (int status : {1, 5, 6})
            db::Query::run(db(), q("INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) "
                                   "VALUES ('202604', 'E', :E, :S, 1)"),
                           {{q("E"), q(emp)}, {q("S"), status}});
        db::Query::run(db(), q("INSERT INTO P_DTRXNH (PERIOD, CYCLE, EMPCODE, NPL_HOUR_TYPE, FREQUENCY) "
                               "VALUES ('202604', 'E', :E, 'NPL Hr-C', 0)"),
                       {{q("E"), q(emp)}});
    }

    QString file(const QByteArray& text)
    {
        const QString path = dir_.filePath(q("SALARY.TXT"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        f.close();
        return path;
    }

    QString value(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {})
    {
        return db::Query::scalar(db(), sql, p).asMoney().toString(2);
    }
    QString hours(const char* emp, int type)
    {
        return value(q("SELECT OTHRS FROM P_DTRXOT WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E AND OTTYPE=:T"),
                     {{q("E"), q(emp)}, {q("T"), type}});
    }
    QString shifts(const char* emp, int status)
    {
        return value(q("SELECT SHIFT_NO FROM P_DTRXSF WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E "
                       "AND SHIFT_STATUS=:S"),
                     {{q("E"), q(emp)}, {q("S"), status}});
    }
    QString header(const char* emp, const char* column)
    {
        return value(q("SELECT %1 FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E").arg(q(column)),
                     {{q("E"), q(emp)}});
    }
    QStringList memo()
    {
        QStringList out;
        db::Query r(db(), q("SELECT EMPCODE FROM MEMO WHERE USERID='PAYROLL' ORDER BY EMPCODE"));
        for (r.open(); !r.eof(); r.next())
            out << r.text(q("EMPCODE"));
        return out;
    }

    void import(const char* kind, const QString& path, const QStringList& selection, ui::Progress& progress)
    {
        ProgramPayRunSteps steps(db(), prompt_);
        TimeClockTransfer t(db(), q("PAYROLL"), {}, prompt_, {session_, steps.steps(), progress});
        t.ImportTimeClockFile(q(kind), q(" ") + path, q("202604"), q("E"), selection, window_);
    }

    QTemporaryDir dir_;
    ui::ScriptedPrompt prompt_;
    ClockLinesWindow window_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_{q("PAYROLL"), {}, q("2026"), q("2026"), q("dd/MM/yyyy"), Money::fromCents(978), QString()};
};

TEST_P(TimeClockImportTest, DelimitedFileSetsHoursAndCappedShiftCounts)
{
    employee("E1", "S", "3000");
    employee("E2", "S", "2800");
    employee("E3", "S", "2500");
    runMonth({q("E1"), q("E2")});
    detailRows("E1");
    detailRows("E2");
    ui::CountingProgress progress;
    import("YJZ",
           file("E1,FLAT8,70,\n"
                "E1,FLAT7,70,\n"
                "E1,OT15,3,\n"
                // Without its last comma the value is read all the same.
                "E1,OT10,1.5\n"
                "\n"
                "E1,XX,9,\n"
                // Outside the selection: unchanged.
                "E2,OT15,4,\n"
                // In the selection but without a record of the run.
                "E3,OT15,4,\n"
                "E9,OT15,1,\n"),
           {q("E1"), q("E3")}, progress);
    EXPECT_EQ(shifts("E1", 6), q("68.75"));
    EXPECT_EQ(shifts("E1", 5), q("64.29"));
    EXPECT_EQ(shifts("E1", 1), q("1.00"));
    EXPECT_EQ(hours("E1", 2), q("3.00"));
    EXPECT_EQ(hours("E1", 1), q("1.50"));
    EXPECT_EQ(hours("E1", 3), q("0.50"));
    EXPECT_EQ(hours("E2", 2), q("0.50"));
    EXPECT_EQ(memo(), (QStringList{q("E1"), q("E2"), q("E3"), q("E9")}));
    // The count of the file, then only the selected employee with a record
    // is recalculated.
    EXPECT_EQ(window_.lines,
              (QStringList{q("Time-clock file: 8 line(s) read, 4 imported."), q("Employee Code [E1 ] ok!")}));
    EXPECT_EQ(prompt_.texts(), QStringList());
}

TEST_P(TimeClockImportTest, AValueThatIsNotANumberKeepsNothingOfTheFile)
{
    employee("E1", "S", "3000");
    runMonth({q("E1")});
    detailRows("E1");
    ui::CountingProgress progress;
    try {
        import("YJZ", file("E1,OT15,3,\nE1,OT20,abc,\n"), {q("E1")}, progress);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("'abc' is not a valid floating point value value abc Strings E1,OT20,abc,"));
    }
    EXPECT_EQ(hours("E1", 2), q("0.50"));
    EXPECT_TRUE(window_.lines.isEmpty());
}

TEST_P(TimeClockImportTest, FixedColumnFileReadsHundredths)
{
    employee("H1", "H", "15.50");
    employee("E1", "S", "3000");
    employee("M1", "H", "15.50");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET SECTION_CODE='TC04' WHERE EMP_NO IN ('H1', 'E1')"));
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, CHAR10) VALUES ('M1', 'MIFARE')"));
    runMonth({q("E1"), q("H1"), q("M1")});
    for (const char* e : {"E1", "H1", "M1"})
        detailRows(e);
    const QString hourlyRate = header("H1", "HOURLY_RATE");
    ASSERT_EQ(hourlyRate, q("15.50"));
    // Columns: code 1-6, item 23-27, value 29-35.
    const auto line = [](const char* emp, const char* item, const char* value) {
        return QString::fromLatin1(emp).leftJustified(22, QLatin1Char(' ')) + QString::fromLatin1(item).leftJustified(6, QLatin1Char(' '))
               + QString::fromLatin1(value) + QStringLiteral("\n");
    };
    const QString text = line("H1", "NRM", "0016025") + line("H1", "OT15", "0001250") + line("H1", "LATE", "0000200")
                         + line("H1", "FLAT", "0000300") + line("E1", "NRM", "0016000") + line("E1", "OT20", "0000100")
                         + line("M1", "OT15", "0000900");
    ui::CountingProgress progress;
    import("QUARVE", file(text.toLatin1()), {q("E1"), q("H1"), q("M1")}, progress);
    EXPECT_EQ(header("H1", "PAYDAY"), q("160.25"));
    // 160.25 hours at 15.50: 2,483.875 to the cent.
    EXPECT_EQ(header("H1", "BASIC"), q("2483.88"));
    EXPECT_EQ(hours("H1", 2), q("12.50"));
    EXPECT_EQ(value(q("SELECT FREQUENCY FROM P_DTRXNH WHERE EMPCODE='H1' AND NPL_HOUR_TYPE='NPL Hr-C'")), q("2.00"));
    EXPECT_EQ(shifts("H1", 1), q("3.00"));
    // A monthly employee's pay days stay; his hours are set.
    EXPECT_EQ(header("E1", "BASIC"), q("3000.00"));
    EXPECT_EQ(hours("E1", 3), q("1.00"));
    // The card-reader employee is passed over.
    EXPECT_EQ(hours("M1", 2), q("0.50"));
    EXPECT_EQ(memo(), (QStringList{q("E1"), q("H1")}));
    EXPECT_EQ(window_.lines, (QStringList{q("Time-clock file: 7 line(s) read, 5 imported."), q("Employee Code [E1 ] ok!"),
                                          q("Employee Code [H1 ] ok!")}));
    EXPECT_EQ(progress.steps(), 7);
    EXPECT_EQ(progress.text(), q("Read record Line# 7"));
}

TEST_P(TimeClockImportTest, StoppingTheFixedColumnReadKeepsTheLinesReadSoFar)
{
    employee("H1", "H", "15.50");
    runMonth({q("H1")});
    detailRows("H1");
    const QString text = QStringLiteral("H1").leftJustified(22, QLatin1Char(' ')) + QStringLiteral("OT10  0000450\n")
                         + QStringLiteral("H1").leftJustified(22, QLatin1Char(' ')) + QStringLiteral("OT15  0000450\n");
    ui::CountingProgress progress(1);
    import("QUARVE", file(text.toLatin1()), {q("H1")}, progress);
    EXPECT_EQ(hours("H1", 1), q("4.50"));
    EXPECT_EQ(hours("H1", 2), q("0.50"));
    EXPECT_EQ(window_.lines,
              (QStringList{q("Time-clock file: 1 line(s) read, 1 imported."), q("Employee Code [H1 ] ok!")}));
}

// Hours and shift counts outside 0 to 744, and a NUL character, keep
// nothing of the file and name the line, the employee and the value.
TEST_P(TimeClockImportTest, AQuantityOutsideItsBoundsOrANulKeepsNothingOfTheFile)
{
    employee("E1", "S", "3000");
    employee("H1", "H", "15.50");
    runMonth({q("E1"), q("H1")});
    detailRows("E1");
    detailRows("H1");
    const auto fixed = [](const char* emp, const char* item, const char* value) {
        return QString::fromLatin1(emp).leftJustified(22, QLatin1Char(' ')) + QString::fromLatin1(item).leftJustified(6, QLatin1Char(' '))
               + QString::fromLatin1(value) + QStringLiteral("\n");
    };
    struct Case {
        const char* kind;
        QByteArray text;
        const char* message;
    } cases[] = {
        {"YJZ", "E1,OT15,3,\nE1,OT20,745,\n", "Line 2, employee E1: hours 745.00 is outside 0 to 744."},
        {"YJZ", "E1,OT15,3,\n\nE1,S2,-1,\n", "Line 3, employee E1: hours -1.00 is outside 0 to 744."},
        {"YJZ", QByteArray("E1,OT15,3,\nE1,OT\0" "20,1,\n", 22),
         "Line 2: the line holds a NUL character; the file is not a text file of this import."},
        {"QUARVE", (fixed("H1", "OT15", "0000300") + fixed("H1", "NRM", "0080000")).toLatin1(),
         "Line 2, employee H1: hours 800.00 is outside 0 to 744."},
    };
    const QString payDays = header("H1", "PAYDAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        window_.clear();
        ui::CountingProgress progress;
        try {
            import(c.kind, file(c.text), {q("E1"), q("H1")}, progress);
            ADD_FAILURE() << "imported";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), q(c.message));
        }
        EXPECT_EQ(hours("E1", 2), q("0.50"));
        EXPECT_EQ(hours("H1", 2), q("0.50"));
        EXPECT_EQ(header("H1", "PAYDAY"), payDays);
        EXPECT_TRUE(window_.lines.isEmpty());
    }
}

// A file of another delimiter, or of no readable line, says what it read
// and that nothing went in.
TEST_P(TimeClockImportTest, AFileThatImportsNothingSaysSo)
{
    employee("E1", "S", "3000");
    runMonth({q("E1")});
    detailRows("E1");
    struct Case {
        const char* kind;
        QByteArray text;
        const char* count;
    } cases[] = {
        {"YJZ", "E1;OT15;3;\nE1;OT20;1;\n", "Time-clock file: 2 line(s) read, 0 imported."},
        {"YJZ", "\n\n", "Time-clock file: 0 line(s) read, 0 imported."},
        {"QUARVE", "E1\tOT15\t0000300\n", "Time-clock file: 1 line(s) read, 0 imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        window_.clear();
        prompt_.clear();
        ui::CountingProgress progress;
        import(c.kind, file(c.text), {q("E1")}, progress);
        EXPECT_EQ(window_.lines, QStringList{q(c.count)});
        EXPECT_EQ(prompt_.texts(), QStringList{q(c.count)});
        EXPECT_EQ(hours("E1", 2), q("0.50"));
    }
}

TEST_P(TimeClockImportTest, WithoutTheRecalculationTheFilesAreRefused)
{
    TimeClockTransfer t(db(), q("PAYROLL"), {}, prompt_);
    EXPECT_THROW(t.ImportTimeClockFile(q("YJZ"), file("E1,OT15,1,\n"), q("202604"), q("E"), {q("E1")}, window_), Error);
}

TEST_P(TimeClockImportTest, TheFileNameIsKeptWithTheCompanyParameters)
{
    EXPECT_EQ(StoredTimeClockFileName(db()), q("C:\\BREVANIX\\LV5\\SALARY.TXT"));
    StoreTimeClockFileName(db(), q("/data/clock/APRIL.TXT"));
    EXPECT_EQ(StoredTimeClockFileName(db()), q("/data/clock/APRIL.TXT"));
    common::CustomerProfile plain, yjz, quarve;
    yjz = common::CustomerProfile({.customerId = q("YJZ")});
    quarve = common::CustomerProfile({.customerId = q("YJZ"), .customId2 = q("QUARVE")});
    EXPECT_EQ(TimeClockKindOf(plain), q("TIMECLK"));
    EXPECT_EQ(TimeClockKindOf(yjz), q("YJZ"));
    EXPECT_EQ(TimeClockKindOf(quarve), q("QUARVE"));
}

VELTO_DB_TEST_SUITE(TimeClockImportTest);

} // namespace velto::test::time_clock_import_test
