// The bonus and allowance data import on both engines: the same rows from
// a text file, an xlsx and an xls workbook give the same records; each pay
// code writes what it stands for; unknown, resigned and locked employees
// are logged and skipped; a bad amount fails its row only; a bad text line
// or a stored number of another case ends the import with the rows before
// it kept; the cycle rules; and the clear of a code.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include "common/session/session.h"
#include "payimport/allowance_import.h"
#include "payrun/pay_run_clear.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "statutory/tables.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velto::test::allowance_import_test {

using namespace payrun;

// Turns a narrow literal into a QString, one character for each byte. The names, SQL and expected
// texts here are plain ASCII, so they compare equal to what the database and the prompt return.
QString q(const char* s) { return QString::fromLatin1(s); }

// A run window without a screen: it keeps the lines that a clear writes so that a test can compare
// them as one list. Captions are dropped, as no test here looks at them.
class ImportLinesWindow : public RunWindow {
public:
    // Grows by addLine in the order of writing and is emptied by clear(), so it holds what was
    // written since the last clear().
    QStringList lines;
    void setCaption(const QString&) override {}
    void addLine(const QString& line) override { lines << line; }
    void clear() override { lines.clear(); }
};

// One company with its April end-of-month run: E1 monthly 3,000.00, E2
// daily at 120.00, E3 hourly at 15.50, all visible to user U1.
struct ImportCompany {
    // Builds the state the tests start from, in an order that matters: the tables first, then the
    // employees, then the session, and last the payroll run over those employees. The database is
    // held by reference and must outlive this object.
    explicit ImportCompany(db::Database& d) : db(d)
    {
        registerPayRunTables();
        statutory::registerTables();
        shell::registerTables();
        // Comes after the three registrations, because tables are created from what has been
        // registered by then; a registration moved below this line would leave its tables out.
        db::createMissingTables(db);
        PayCompany co(db, 2026);
        // Takes the salary as text, so that 15.50 becomes an exact amount without passing through
        // a double.
        const auto add = [&](const char* code, const char* payType, const char* salary) {
            FixtureEmployee e;
            e.code = q(code);
            e.payType = q(payType);
            e.salary = m(salary);
            e.hired = QDate(2025, 1, 1);
            co.addEmployee(e);
            // The import works for the session's user, so an employee also needs a row for U1
            // here; the employee record alone does not link the two.
            db::Query::run(db, q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'U1')"), {{q("E"), q(code)}});
        };
        add("E1", "S", "3000");
        add("E2", "D", "120");
        add("E3", "H", "15.50");
        // The session keeps a plain pointer to the database. It is the import that reads this
        // session, through RunLogonOf; runMonth builds its own run session with the same user and
        // year.
        session.Db = &db;
        session.UserId = q("U1");
        session.EditCycle = q("E");
        session.QueryCode = q("ALL");
        session.DatabaseVersion = Money::fromCents(978);
        session.setPeriod(q("202604"));
        runMonth();
        // Drops what the set-up run said, because the tests compare the prompt's texts as complete
        // lists.
        prompt.clear();
    }

    // Runs April for the three employees straight through runPayroll, so that the E cycle exists
    // before a test starts. An import into that cycle therefore asks whether to reprocess, and a
    // test has to queue the answer.
    void runMonth()
    {
        ProgramPayRunSteps steps(db, prompt);
        PayRunOptions o;
        o.period = q("202604");
        o.runCode = q("E");
        o.runYear = 2026;
        o.employeeCodes = {q("E1"), q("E2"), q("E3")};
        // With the question switched off no answer has to be queued for this run.
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        // The fields are filled by position: the user, an empty customer profile, then the two
        // years, and so on. A change in the order of PayRunSession's fields has to be followed
        // here.
        PayRunSession rs{q("U1"), {}, q("2026"), q("2026"), q("dd/MM/yyyy"), Money::fromCents(978), QString()};
        const PayRunResult r = runPayroll(db, rs, o, steps.steps(), prompt, progress);
        // EXPECT rather than ASSERT: a failed employee is reported and the set-up still goes on to
        // the end.
        EXPECT_EQ(r.failed, 0);
    }

    // Makes fresh steps, progress and import objects for one call, so two imports of a test share
    // nothing but the database, the session and the prompt. The logon is taken from the session at
    // the call, which lets a test change session.customer between two imports.
    ImportResult import(const ImportOptions& o)
    {
        ProgramPayRunSteps steps(db, prompt);
        ui::CountingProgress progress;
        AllowanceImport imp(RunLogonOf(session), prompt, progress, steps.steps());
        return imp.Process(o);
    }

    // The records of the run: each header's basic, pay days, gross and
    // nett, and each item row.
    QStringList records(const char* cycle = "E")
    {
        QStringList out;
        // Sorted by employee, because the lists of two databases are compared position by
        // position.
        db::Query h(db, q("SELECT EMPCODE, BASIC, PAYDAY, GROSS_WAGE, NETT_WAGE FROM P_HTRX WHERE PERIOD='202604' "
                          "AND CYCLE=:C ORDER BY EMPCODE"));
        h.bind(q("C"), q(cycle));
        for (h.open(); !h.eof(); h.next())
            out << h.text(q("EMPCODE")) + q(" basic ") + h.money(q("BASIC")).toString(2) + q(" days ")
                       + h.money(q("PAYDAY")).toString(2) + q(" gross ") + h.money(q("GROSS_WAGE")).toString(2)
                       + q(" nett ") + h.money(q("NETT_WAGE")).toString(2);
        // RID settles the order of rows with the same employee and code but is not itself put in
        // the text, as its value may differ between databases that hold the same pay.
        db::Query i(db, q("SELECT EMPCODE, ALLW_DED_CODE, AMOUNT, RATE, FREQUENCY FROM P_DTRXAW WHERE PERIOD='202604' "
                          "AND CYCLE=:C ORDER BY EMPCODE, ALLW_DED_CODE, RID"));
        i.bind(q("C"), q(cycle));
        for (i.open(); !i.eof(); i.next())
            out << i.text(q("EMPCODE")) + q(" ") + i.text(q("ALLW_DED_CODE")) + q(" ") + i.money(q("AMOUNT")).toString(2)
                       + q(" ") + i.money(q("RATE")).toString(2) + q(" x ") + i.money(q("FREQUENCY")).toString(2);
        return out;
    }
    // Reads one column of an employee's item as text with two decimals. A missing row and a NULL
    // both give "none", which keeps them apart from a stored zero, "0.00"; the top-up test depends
    // on that difference.
    QString item(const char* emp, const char* code, const char* column = "AMOUNT", const char* cycle = "E")
    {
        // The column name goes into the SQL text with arg(), since a bind parameter can stand for
        // a value but not for a column. The other values are bound.
        const db::Value v = db::Query::scalar(db, q("SELECT %1 FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE=:C "
                                                    "AND EMPCODE=:E AND ALLW_DED_CODE=:A").arg(q(column)),
                                              {{q("C"), q(cycle)}, {q("E"), q(emp)}, {q("A"), q(code)}});
        return v.isNull() ? q("none") : v.asMoney().toString(2);
    }
    // Does for the pay header what item() does for an item row, with the same "none" for a missing
    // header or a NULL.
    QString header(const char* emp, const char* column, const char* cycle = "E")
    {
        const db::Value v = db::Query::scalar(db, q("SELECT %1 FROM P_HTRX WHERE PERIOD='202604' AND CYCLE=:C "
                                                    "AND EMPCODE=:E").arg(q(column)),
                                              {{q("C"), q(cycle)}, {q("E"), q(emp)}});
        return v.isNull() ? q("none") : v.asMoney().toString(2);
    }
    // The import's own lines of the user's error log (the recalculations
    // log their notices there too).
    QStringList errorLog()
    {
        QStringList out;
        db::Query r(db, q("SELECT MSG FROM ERRORLOG WHERE USERID='U1' ORDER BY RID"));
        for (r.open(); !r.eof(); r.next()) {
            // Lines are picked by their wording: an unknown employee, a skipped record such as
            // "Employee# E3 record skipped. ...", and a locked one such as "Employee# E2 - Record
            // locked. ". The blank at the end of the last pattern is part of the match. A message
            // with other wording is left out, so a new import message needs its pattern here.
            const QString line = r.text(q("MSG"));
            if (line.startsWith(q("Unable to locate Employee# ")) || line.contains(q(" record skipped. "))
                || line.endsWith(q(" - Record locked. ")))
                out << line;
        }
        return out;
    }
    // Returns the operations in TRNNO order, whoever caused them. The set-up may have added
    // entries too, so the tests compare only what was added after a count or a copy taken
    // beforehand.
    QStringList audit()
    {
        QStringList out;
        db::Query a(db, q("SELECT OPERATION FROM AUDITDET ORDER BY TRNNO"));
        for (a.open(); !a.eof(); a.next())
            out << a.text(q("OPERATION"));
        return out;
    }

    db::Database& db;
    common::Session session;
    // Holds the queued answers and the texts shown. It is shared by the set-up run and the
    // imports, so a test that compares texts clears it between its steps.
    ui::ScriptedPrompt prompt;
};

// Gives each test its own company and its own temporary folder on the engine named by the test
// parameter. The folder and the files in it go away with the fixture object.
class AllowanceImportTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base opens the database, which the company needs in the next step.
        DbTest::SetUp();
        co_ = std::make_unique<ImportCompany>(db());
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override
    {
        // The company goes first, because it and its session refer to the database that the base
        // then gives up.
        co_.reset();
        DbTest::TearDown();
    }
    // Writes the bytes as they are, NUL characters included, and returns the path. The file is
    // closed when f goes out of scope, so its text is complete on disk before an import opens it.
    // Truncating lets a test use one name for several contents.
    QString textFile(const char* name, const QByteArray& text)
    {
        const QString path = dir_.filePath(q(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }
    // Sets the file, the code and the cycle and leaves the rest at the defaults of ImportOptions.
    // That includes the worksheet columns: the workbooks here put the employee in A, the amount in
    // B and the currency in C to match.
    ImportOptions options(const QString& file, const char* code, const char* cycle = "E")
    {
        ImportOptions o;
        o.fileName = file;
        o.code = q(code);
        o.runCode = q(cycle);
        return o;
    }
    ImportCompany& co() { return *co_; }

    QTemporaryDir dir_;
    std::unique_ptr<ImportCompany> co_;
};

// The rows: two found (one in small letters with blanks), one amount to
// be rounded, an unknown number, as text lines and as worksheet rows
// (numbers in the amount cells) ending at the first empty row.
TEST_P(AllowanceImportTest, TextXlsxAndXlsFilesOfTheSameRowsGiveTheSameRecords)
{
    sheet::Workbook book;
    sheet::Sheet& s = book.addSheet(q("Sheet1"));
    const QList<std::pair<QString, double>> rows{{q("E1"), 250.5}, {q(" e2 "), 80}, {q("E3"), 12.345}, {q("X9"), 5}};
    for (int r = 0; r < rows.size(); ++r) {
        s.set(r, 0, sheet::CellValue::str(rows[r].first));
        s.set(r, 1, sheet::CellValue::num(rows[r].second));
        s.set(r, 2, sheet::CellValue::str(q("SGD")));
    }
    // Beyond the first empty row nothing is read.
    s.set(5, 0, sheet::CellValue::str(q("E1")));
    // Rows 0 to 3 are filled and row 4 is empty. If reading went on past the gap, this row would
    // raise the count to 4 and leave E1 with 999.00 instead of 250.50.
    s.set(5, 1, sheet::CellValue::num(999));
    // The endings are in capitals here and in small letters below, so the kind of the file has to
    // be recognised in both spellings.
    const QString xlsx = dir_.filePath(q("BONUS.XLSX"));
    const QString xls = dir_.filePath(q("bonus.xls"));
    sheet::writeXlsx(book, xlsx);
    sheet::writeXls(book, xls);
    // A text line has two forms: number and amount, or number, currency and amount. The e2 line
    // uses the second, so its amount is the third field, while in the worksheets the amount stays
    // in the second column.
    const QString csv = textFile("BONUS.CSV", "E1,250.5\n e2 ,SGD,80\nE3,12.345\nX9,5\n");

    // The set-up has already run cycle E, so the import asks whether to reprocess it.
    co().prompt.answer(ui::Button::Yes);
    const qsizetype auditLines = co().audit().size();
    // The file name is passed inside double quotes; the import has to take them off to find the
    // file.
    const ImportResult fromText = co().import(options(q("\"") + csv + q("\""), "MEAL"));
    EXPECT_TRUE(fromText.started);
    // Three of the four rows are counted: X9 is logged and does not add to the count.
    EXPECT_EQ(fromText.committed, 3);
    const QStringList expected = co().records();
    EXPECT_EQ(co().item("E1", "MEAL"), q("250.50"));
    EXPECT_EQ(co().item("E2", "MEAL"), q("80.00"));
    // 12.345 is stored as 12.35. The workbooks hold the same number as a double, and the
    // comparison with these records below requires the same cent from them.
    EXPECT_EQ(co().item("E3", "MEAL"), q("12.35"));
    EXPECT_EQ(co().errorLog(), QStringList{q("Unable to locate Employee# X9")});
    // Of the whole audit, only the entries added by the import are looked at: one for the file,
    // not one for each row.
    EXPECT_EQ(co().audit().mid(auditLines), QStringList{q("Process Import Record  [Cycle] :E")});

    for (const QString& file : {xlsx, xls}) {
        SCOPED_TRACE(file.toStdString());
        // A second database with the same set-up, so that the workbook starts from the state the
        // text file started from and not from records that already hold MEAL.
        auto other = openTestDatabase(GetParam());
        {
            // The inner block ends the life of this company before its database is closed.
            ImportCompany second(*other);
            second.prompt.answer(ui::Button::Yes);
            const ImportResult r = second.import(options(file, "MEAL"));
            EXPECT_EQ(r.committed, 3);
            EXPECT_EQ(second.records(), expected);
            EXPECT_EQ(second.errorLog(), QStringList{q("Unable to locate Employee# X9")});
        }
        closeTestDatabase(other);
    }
}

// The maintenance user is told each step: the error log, the workbook's
// opening and every cell read, and each recalculation; nobody else is.
TEST_P(AllowanceImportTest, MaintenanceUserSeesTheSteps)
{
    sheet::Workbook book;
    sheet::Sheet& s = book.addSheet(q("Sheet1"));
    s.set(0, 0, sheet::CellValue::str(q("E1")));
    s.set(0, 1, sheet::CellValue::num(20));
    const QString xlsx = dir_.filePath(q("STEPS.XLSX"));
    const QString xls = dir_.filePath(q("steps.xls"));
    sheet::writeXlsx(book, xlsx);
    sheet::writeXls(book, xls);

    ImportOptions o = options(xlsx, "MEAL");
    o.showSteps = true;
    co().prompt.answer(ui::Button::Yes);
    EXPECT_EQ(co().import(o).committed, 1);
    QStringList told = co().prompt.texts();
    // The question is shown to users in general, so it is taken out and the steps alone remain.
    told.removeAll(q("Reprocess Transaction, Do you want to Proceed ?"));
    // One row gives this trace: the cells E1, 20 and an empty currency, then the recalculation of
    // E1, then three empty cells. Those are the second row, and their being empty ends the
    // reading.
    EXPECT_EQ(told, (QStringList{q("BEFORE Delete errorlog!"), q("Delete errorlog!"), q("RUNS EXCELX"), q("CREATE FORM"),
                                 q("FILENAME ") + xlsx, q("READ EXCEL"), q("READ DATA : E1"), q("READ DATA : 20"),
                                 q("READ DATA : "), q("PROCESS RECALC            : E1"),
                                 q("PROCESS RECALC COMPLETED. : E1"), q("READ DATA : "), q("READ DATA : "),
                                 q("READ DATA : ")}));

    co().prompt.clear();
    o.fileName = xls;
    co().prompt.answer(ui::Button::Yes);
    EXPECT_EQ(co().import(o).committed, 1);
    told = co().prompt.texts();
    EXPECT_TRUE(told.contains(q("CREATE TXLSWorkbook")));
    EXPECT_TRUE(told.contains(q("OPEN XLS : ") + xls));
    // B1 is row 0, column 1, where the 20 was written. indexOf gives -1 for a missing text, so the
    // ASSERT stands before the position is used.
    const qsizetype address = told.indexOf(q("BEFORE READ XLS ADDRESS : B1"));
    ASSERT_GE(address, 0);
    // value() returns an empty string past the end of the list, so a missing last step shows as a
    // failed comparison and not as a bad access.
    EXPECT_EQ(told.value(address + 1), q("READ XLS : 20"));

    co().prompt.clear();
    // The same xls again without the steps: the question is then the only text left.
    o.showSteps = false;
    co().prompt.answer(ui::Button::Yes);
    EXPECT_EQ(co().import(o).committed, 1);
    EXPECT_EQ(co().prompt.texts(), QStringList{q("Reprocess Transaction, Do you want to Proceed ?")});
}

TEST_P(AllowanceImportTest, EachCodeWritesWhatItStandsFor)
{
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_ACTIVE) VALUES "
                           "('2026', '$OTRATE', 'OT HOURS', 'T'), ('2026', 'PI', 'TOP UP', 'T'), "
                           "('2026', 'OLD', 'NOT USED', 'F')"));
    // Imports a text under a code and returns the number of rows committed. CODES.CSV is
    // overwritten at each call, and a Yes is queued each time because cycle E already has its run.
    const auto run = [&](const char* code, const QByteArray& text) {
        co().prompt.answer(ui::Button::Yes);
        return co().import(options(textFile("CODES.CSV", text), code)).committed;
    };
    // Days: a daily rate times the days, an hourly rate times the hours; a
    // monthly employee's days only.
    EXPECT_EQ(run("BASIC", "E1,10\nE2,20\nE3,100.5\n"), 3);
    // With the numbers of the file: E1 keeps 3,000.00 whatever the days, E2 gets 120.00 x 20 =
    // 2,400.00 and E3 gets 15.50 x 100.5 = 1,557.75.
    EXPECT_EQ(co().header("E1", "BASIC"), q("3000.00"));
    EXPECT_EQ(co().header("E1", "PAYDAY"), q("10.00"));
    EXPECT_EQ(co().header("E2", "BASIC"), q("2400.00"));
    EXPECT_EQ(co().header("E2", "PAYDAY"), q("20.00"));
    EXPECT_EQ(co().header("E3", "BASIC"), q("1557.75"));
    EXPECT_EQ(co().header("E3", "PAYDAY"), q("100.50"));

    // Hours at the header's hourly rate: 3.333 hours are 3.33, at 15.50 51.615, 51.62.
    EXPECT_EQ(run("$OTRATE", "E3,3.333\n"), 1);
    EXPECT_EQ(co().item("E3", "$OTRATE", "FREQUENCY"), q("3.33"));
    EXPECT_EQ(co().item("E3", "$OTRATE", "RATE"), q("15.50"));
    // The hours are rounded before they are multiplied. Unrounded, 3.333 x 15.50 = 51.6615 would
    // give 51.66 and not 51.62.
    EXPECT_EQ(co().item("E3", "$OTRATE", "AMOUNT"), q("51.62"));

    // The MSO amount, in a cycle whose MSO the customer's scheme leaves as
    // it is.
    co().session.customer = common::CustomerProfile({.customId3 = q("CUSTOM_MSO")});
    // No answer is queued: cycle S has no run yet, so the import makes it without a question.
    EXPECT_EQ(co().import(options(textFile("MSO.CSV", "E1,12.5\n"), "$MSO", "S")).committed, 1);
    // The amount of $MSO goes into a column of the header, so it is looked for there and not among
    // the items.
    EXPECT_EQ(co().header("E1", "ANLV_BAL", "S"), q("12.50"));

    // An inactive code, and an unknown one, are refused before anything.
    co().prompt.clear();
    // OLD is in the table but inactive and NOPE is not there at all; both get the same message. As
    // the refusal comes before the reprocess question, no answer is queued.
    for (const char* code : {"OLD", "NOPE"}) {
        const ImportResult r = co().import(options(textFile("X.CSV", "E1,1\n"), code));
        EXPECT_FALSE(r.started);
    }
    EXPECT_EQ(co().prompt.texts(), (QStringList{q("Sorry,Invalid Code selected !"), q("Sorry,Invalid Code selected !")}));
    EXPECT_EQ(co().item("E1", "OLD"), q("none"));
}

TEST_P(AllowanceImportTest, TopUpCodeOfTheTopUpCustomer)
{
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_ACTIVE) VALUES ('2026', 'PI', 'TOP UP', 'T')"));
    // With customId4 naming PI, the amount of a PI row is the pay to be reached and not the
    // allowance itself.
    co().session.customer = common::CustomerProfile({.customId4 = q("PI")});
    co().prompt.answer(ui::Button::Yes);
    // 4,000.00 over a basic of 3,000.00 tops up 1,000.00; 0 writes nothing.
    ASSERT_EQ(co().header("E1", "BASIC"), q("3000.00"));
    // Both rows count as committed, although the 0 of E3 leaves no item behind.
    EXPECT_EQ(co().import(options(textFile("PI.CSV", "E1,4000\nE3,0\n"), "PI")).committed, 2);
    EXPECT_EQ(co().item("E1", "PI"), q("1000.00"));
    EXPECT_EQ(co().item("E3", "PI"), q("none"));
    // An amount below the pay writes 0.00.
    co().prompt.answer(ui::Button::Yes);
    EXPECT_EQ(co().import(options(textFile("PI.CSV", "E1,2999.99\n"), "PI")).committed, 1);
    // 2,999.99 less 3,000.00 would be -0.01; the result stops at zero. The row is still written,
    // as 0.00, and takes the place of the 1,000.00 from the first file.
    EXPECT_EQ(co().item("E1", "PI"), q("0.00"));
}

TEST_P(AllowanceImportTest, MonthlyBasicOfSalariedStaffOnlyForTheCustomerWhoAsks)
{
    db::Query::run(db(), q("UPDATE EMPLOYEE SET PAY_TYPE='SE' WHERE EMP_NO='E1'"));
    // Read before the first import, so that the last check shows that neither import touched the
    // days.
    const QString payDays = co().header("E1", "PAYDAY");
    co().prompt.answer(ui::Button::Yes);
    // Under this pay type 3,500 is not read as days, or it would be refused as being over the
    // month's 30. Without the customer's setting the import runs and the basic stays at 3,000.00.
    co().import(options(textFile("B.CSV", "E1,3500\n"), "BASIC"));
    EXPECT_EQ(co().header("E1", "BASIC"), q("3000.00"));
    co().session.customer = common::CustomerProfile({.customId2 = q("YIB")});
    co().prompt.answer(ui::Button::Yes);
    co().import(options(textFile("B.CSV", "E1,3500\n"), "BASIC"));
    EXPECT_EQ(co().header("E1", "BASIC"), q("3500.00"));
    // The basic only: the pay days stay.
    EXPECT_EQ(co().header("E1", "PAYDAY"), payDays);
}

// The rows of a file are recalculated a window at a time in one
// transaction; each record must come out as if its rows had been imported
// one file at a time. Sixty rows cross the window's width, each employee
// comes back again and again, and E2 has a bank allotment whose rows each
// recalculation replaces: every row of the period's records is compared.
TEST_P(AllowanceImportTest, RowsOfOneFileGiveTheRecordsOfTheRowsImportedOneAtATime)
{
    // Gives E2 an allotment of 150.00: the code, the bank account it goes to, and the item in the
    // E cycle. It needs the records of the set-up run, and it has to be applied to both companies
    // before their imports, or the two snapshots would differ from the start.
    const auto withAllotment = [](ImportCompany& c) {
        db::Query::run(c.db, q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) "
                               "VALUES ('2026', '$ALLOT', 'Allotment', 'N')"));
        db::Query::run(c.db, q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT, ALLOT_AMOUNT) "
                               "VALUES ('E2', '7171', '000123451', 100, 150)"));
        db::Query::run(c.db, q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                               "VALUES ('202604', 'E', 'E2', '$ALLOT', 0, 150)"));
    };
    // Lists the period's rows of seven tables as text. RID is left out because rows that are
    // replaced more often use up other ids. The rows are sorted because the SELECT gives no order,
    // and the table's name in front shows where a difference lies.
    const auto snapshot = [](db::Database& d) {
        QStringList out;
        for (const char* table : {"P_HTRX", "P_DTRXAW", "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "YTDEMPL", "BANKTRX"}) {
            QStringList rows = rowsWithoutRid(d, q("SELECT * FROM %1 WHERE PERIOD='202604'").arg(q(table)));
            for (QString& row : rows)
                row.prepend(q(table) + q(" "));
            rows.sort();
            out << rows;
        }
        return out;
    };
    // The employees take turns and the amounts rise by 7: row 0 is "E1,10.25", row 1 is "E2,17.25"
    // and row 59 is "E3,423.25".
    QList<QByteArray> lines;
    for (int i = 0; i < 60; ++i)
        lines << QByteArray("E") + QByteArray::number(i % 3 + 1) + "," + QByteArray::number(10 + i * 7) + ".25";
    withAllotment(co());

    co().prompt.answer(ui::Button::Yes);
    const ImportResult whole = co().import(options(textFile("ALL.CSV", lines.join('\n') + '\n'), "MEAL"));
    // The count is of rows, not of employees: sixty rows for three people.
    EXPECT_EQ(whole.committed, 60);
    // A later row replaces the earlier one and is not added to it, so the last three rows remain:
    // i = 57 gives 10 + 399 = 409 for E1, then 416 for E2 and 423 for E3, each with .25.
    EXPECT_EQ(co().item("E1", "MEAL"), q("409.25"));
    EXPECT_EQ(co().item("E2", "MEAL"), q("416.25"));
    EXPECT_EQ(co().item("E3", "MEAL"), q("423.25"));
    const QStringList expected = snapshot(co().db);
    // Makes sure that the allotment really produced bank rows; without them the comparison would
    // pass and say nothing about their replacement.
    EXPECT_TRUE(expected.filter(q("BANKTRX ")).size() > 0);

    auto other = openTestDatabase(GetParam());
    {
        ImportCompany second(*other);
        withAllotment(second);
        for (int i = 0; i < lines.size(); ++i) {
            second.prompt.answer(ui::Button::Yes);
            // The temporary string that holds the file name lives until the end of the whole
            // expression, so the pointer from c_str() is still good while textFile uses it.
            const ImportResult one =
                second.import(options(textFile(("ONE" + std::to_string(i) + ".CSV").c_str(), lines.at(i) + '\n'), "MEAL"));
            ASSERT_EQ(one.committed, 1) << "row " << i;
        }
        EXPECT_EQ(snapshot(second.db), expected);
    }
    closeTestDatabase(other);
}

TEST_P(AllowanceImportTest, SkippedRowsAreLoggedAndABadAmountFailsItsRowOnly)
{
    // The resignation date lies before the April period, and the lock is set on E2's record below.
    // E2 and E3 are thus kept out for two different reasons.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET TERMINATION_DATE=:D WHERE EMP_NO='E3'"), {{q("D"), QDate(2026, 3, 20)}});
    db::Query::run(db(), q("UPDATE P_HTRX SET ISLOCK=:T WHERE EMPCODE='E2'"), {{q("T"), true}});
    co().prompt.answer(ui::Button::Yes);
    // Four rows with four outcomes: a bad amount, a locked record, a resigned employee and a good
    // row. The good one stands last and is for the same E1 as the bad one, which shows that a
    // failed row stops neither the file nor its employee.
    ImportOptions o = options(textFile("S.CSV", "E1,abc\nE2,10\nE3,10\nE1,40\n"), "MEAL");
    o.excludeResigned = true;
    const QString nettBefore = co().header("E2", "NETT_WAGE");
    const ImportResult r = co().import(o);
    EXPECT_EQ(r.committed, 1);
    EXPECT_EQ(co().errorLog(), (QStringList{q("Employee# E2 - Record locked. "),
                                            q("Employee# E3 record skipped. Resignation Date : 20/03/2026")}));
    // The bad amount is told on the prompt, while the two skipped employees go to the error log.
    EXPECT_EQ(co().prompt.texts(), (QStringList{q("Reprocess Transaction, Do you want to Proceed ?"),
                                                q("'abc' is not a valid floating point value")}));
    EXPECT_EQ(co().item("E1", "MEAL"), q("40.00"));
    EXPECT_EQ(co().item("E2", "MEAL"), q("none"));
    // The nett of the locked record is compared too, because a recalculation could change it
    // without leaving a MEAL item.
    EXPECT_EQ(co().header("E2", "NETT_WAGE"), nettBefore);
}

TEST_P(AllowanceImportTest, ABadLineOrANumberOfAnotherCaseEndsTheImportKeepingTheRowsBefore)
{
    // The first text has a comma too many in its second line. In the second, e7 is turned into E7
    // by the import, and the number stored is e7.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"E1,11\nE2,SGD,12,\nE3,13\n", "Too many delimiter found!.Please remove the extra delimiter.\n"
                                       "1 record(s) were imported before the line that stopped the import."},
        {"E1,11\ne7,12\nE3,13\n", "Employee# E7 not matched!\n"
                                 "1 record(s) were imported before the line that stopped the import."},
    };
    // Small letters on purpose: the employee can be found, but the stored number is not the one
    // the import made from the line.
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_TYPE) VALUES ('e7', 'SMALL', 'S')"));
    // Makes e7 visible to the user, so that the row ends the import by its case and is not merely
    // logged as unknown.
    db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('e7', 'U1')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Takes away the 11.00 that the case before left for E1; otherwise the second case could
        // pass without having imported its own first row.
        db::Query::run(db(), q("DELETE FROM P_DTRXAW WHERE ALLW_DED_CODE='MEAL'"));
        co().prompt.clear();
        co().prompt.answer(ui::Button::Yes);
        try {
            co().import(options(textFile("L.CSV", c.text), "MEAL"));
            // FAIL leaves the test at once; it is not an exception that the catch below would
            // take.
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), q(c.message));
        }
        // The row before the stop is kept and the one after it was not reached, although all three
        // lines came in one file.
        EXPECT_EQ(co().item("E1", "MEAL"), q("11.00"));
        EXPECT_EQ(co().item("E3", "MEAL"), q("none"));
    }
}

// A quantity outside its bounds refuses the whole file, naming the line,
// the employee and the value, before any question or write: the pay days
// of a basic within the month, hours within 744, an amount a record holds
// with its totals (9 x 10^14 went on to fail at the database); and a NUL
// character, which no text file of this import has.
TEST_P(AllowanceImportTest, AQuantityOutsideItsBoundsOrANulRefusesTheWholeFile)
{
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_ACTIVE) VALUES "
                           "('2026', '$OTRATE', 'OT HOURS', 'T')"));
    struct Case {
        const char* code;
        // A byte array, because one case contains a NUL, at which a plain C string would end. That
        // case gives its length, 16, which counts up to the 4 of the third line. Its literal is
        // split after \0, since a 0 directly behind it would be read as part of the same octal
        // escape.
        QByteArray text;
        const char* message;
    } cases[] = {
        {"BASIC", "E1,10\nE2,31\n", "Line 2, employee E2: pay days 31 is outside 0 to 30."},
        {"BASIC", "E2,-1\n", "Line 1, employee E2: pay days -1 is outside 0 to 30."},
        {"BASIC", "E1,30\nE3,744.5\n", "Line 2, employee E3: hours 744.5 is outside 0 to 744."},
        {"BASIC", "E3,10\nE1,30.5\n", "Line 2, employee E1: pay days 30.5 is outside 0 to 30."},
        {"$OTRATE", "E1,2\nE3,2\nE3,800\n", "Line 3, employee E3: hours 800 is outside 0 to 744."},
        {"MEAL", "E1,5\n e2 ,99999999999999999999\n",
         "Line 2, employee E2: amount 99999999999999999999 is more than a pay record holds."},
        {"MEAL", "E1,5\nE2,900000000000000\n",
         "Line 2, employee E2: amount 900000000000000 is more than a pay record holds."},
        {"MEAL", "E1,-10000000000\n",
         "Line 1, employee E1: amount -10000000000 is more than a pay record holds."},
        {"MEAL", QByteArray("E1,5\nE2,1\0" "0\nE3,4\n", 16),
         "Line 2: the line holds a NUL character; the file is not a text file of this import."},
    };
    // One copy serves all the cases, because none of them may change a record.
    const QStringList before = co().records();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        co().prompt.clear();
        try {
            co().import(options(textFile("Q.CSV", c.text), c.code));
            // ADD_FAILURE notes the failure and goes on, so the remaining cases are still tried.
            ADD_FAILURE() << "imported";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), q(c.message));
        }
        // An empty list means that not even the reprocess question was asked, which is why no
        // answer is queued for these cases.
        EXPECT_EQ(co().prompt.texts(), QStringList());
        // Covers the valid lines as well: in the first case "E1,10" stands before the bad line and
        // must not have been written.
        EXPECT_EQ(co().records(), before);
    }
    // The bounds themselves are taken.
    co().prompt.answer(ui::Button::Yes);
    // Both ends belong to the range: 30 pay days for E2 and 744 hours for E3 pass, where 31 and
    // 744.5 were refused above.
    EXPECT_EQ(co().import(options(textFile("Q.CSV", "E2,30\nE3,744\n"), "BASIC")).committed, 2);
    EXPECT_EQ(co().header("E2", "PAYDAY"), q("30.00"));
    EXPECT_EQ(co().header("E3", "PAYDAY"), q("744.00"));
    // The largest amount is taken, recalculated and stored to the cent.
    co().prompt.answer(ui::Button::Yes);
    // The user's log lines are added to the failure text, so that a refused row shows its reason.
    EXPECT_EQ(co().import(options(textFile("Q.CSV", "E1,9999999999.99\n"), "MEAL")).committed, 1)
        << co().errorLog().join(q("|")).toStdString();
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE = 'E1' AND ALLW_DED_CODE = 'MEAL'"))
                  .asMoney(),
              Money::parseOrThrow(u"9999999999.99"));
}

TEST_P(AllowanceImportTest, CycleRules)
{
    const QString file = textFile("C.CSV", "E2,10\n");
    // A mid-month import needs its run.
    EXPECT_FALSE(co().import(options(file, "MEAL", "M")).started);
    EXPECT_EQ(co().prompt.texts(), QStringList{q("Pay period not initialized yet !")});
    // The special cycle is made without asking, with the header's rates.
    co().prompt.clear();
    // The run is made from the file alone; no payroll was run for cycle S before.
    EXPECT_EQ(co().import(options(file, "MEAL", "S")).committed, 1);
    EXPECT_EQ(co().prompt.texts(), QStringList());
    EXPECT_EQ(co().item("E2", "MEAL", "AMOUNT", "S"), q("10.00"));
    // E2's own daily rate shows that the new header was filled from the employee and is not an
    // empty one made to hold the item.
    EXPECT_EQ(co().header("E2", "DAILY_RATE", "S"), q("120.00"));
    // A second import asks; No stops it.
    co().prompt.answer(ui::Button::No);
    // C.CSV now holds 20 in place of 10. The 10.00 still found after this shows that the No came
    // before any write.
    EXPECT_FALSE(co().import(options(textFile("C.CSV", "E2,20\n"), "MEAL", "S")).started);
    EXPECT_EQ(co().item("E2", "MEAL", "AMOUNT", "S"), q("10.00"));
    // The bonus cycle is marked separately paid, with or without funds.
    co().prompt.clear();
    co().prompt.answer(ui::Button::Yes);
    // file is only a path, and the text behind it was replaced above, so this import reads
    // "E2,20". The checks below look at the count and the cycle's flags, not at the amount.
    ImportOptions bonus = options(file, "MEAL", "B");
    bonus.contributeFunds = false;
    EXPECT_EQ(co().import(bonus).committed, 1);
    // Both flags are read as one text: C for the separate payment and F for the funds that
    // contributeFunds = false leaves out.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT FLAG || DEDUCT_FUND FROM CYCLE WHERE PERIOD='202604' AND CYCLE='B'")).asString(),
              q("CF"));
    // A file whose kind is unknown writes nothing.
    co().prompt.clear();
    const ImportResult invalid = co().import(options(textFile("C.TXT", "E2,10\n"), "MEAL", "1"));
    EXPECT_EQ(invalid.committed, 0);
    EXPECT_EQ(co().prompt.texts(), QStringList{q("Invalid file format!")});
    // The cycle row is looked for as well, so the kind of the file has to be checked before the
    // cycle is made.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM CYCLE WHERE CYCLE='1'")).asInt(), 0);
}

TEST_P(AllowanceImportTest, ClearTakesTheCodeOutOfTheRecords)
{
    const QStringList before = co().records();
    co().prompt.answer(ui::Button::Yes);
    co().import(options(textFile("M.CSV", "E1,40\nE2,30\n"), "MEAL"));
    ASSERT_EQ(co().item("E1", "MEAL"), q("40.00"));
    // Together with the check above, this makes sure that the import changed something; otherwise
    // the comparison at the end would hold even if the clear did nothing.
    ASSERT_NE(co().records(), before);
    ProgramPayRunSteps steps(db(), co().prompt);
    ui::CountingProgress progress;
    AllowanceImport imp(RunLogonOf(co().session), co().prompt, progress, steps.steps());
    PayRunClearing clearing(co().prompt);
    ImportLinesWindow window;

    co().prompt.clear();
    // BASIC can be imported but not cleared: it stands for a part of the header and not for an
    // item code. It is refused before the question, so the Yes is queued only for the next call.
    EXPECT_EQ(imp.Clear(options(QString(), "BASIC"), clearing, window), AllowanceImport::ClearOutcome::InvalidCode);
    co().prompt.answer(ui::Button::Yes);
    // The question is answered with Yes and the outcome is still Declined, because for week 2 the
    // clearing itself reports that nothing was cleared.
    EXPECT_EQ(imp.Clear(options(QString(), "MEAL", "2"), clearing, window), AllowanceImport::ClearOutcome::Declined);
    EXPECT_EQ(co().prompt.texts(), (QStringList{q("Sorry,Invalid Code selected !"), q("Are you sure to clear MEAL Record ?"),
                                                q("Week 2 Pay Cycle: nothing was cleared.")}));
    // Copied after the two refused calls, so the comparison below covers the one clear that went
    // through.
    const QStringList auditBefore = co().audit();

    co().prompt.answer(ui::Button::Yes);
    EXPECT_EQ(imp.Clear(options(QString(), "MEAL"), clearing, window), AllowanceImport::ClearOutcome::Cleared);
    EXPECT_EQ(co().item("E1", "MEAL"), q("none"));
    EXPECT_EQ(co().item("E2", "MEAL"), q("none"));
    // E3 had no MEAL item and gets no line. The window also served the two calls before, and
    // nothing of theirs is left in it.
    EXPECT_EQ(window.lines, (QStringList{q("Employee Code [E1 ] - Clear record "), q("Employee Code [E2 ] - Clear record "),
                                         q("- COMPLETED - ")}));
    EXPECT_EQ(co().audit(), auditBefore + QStringList{q("Clear Special Record Allowance code : MEAL Log in")});
    // The records are as they were before the import, to the cent.
    EXPECT_EQ(co().records(), before);
}

// Creates the tests for the database engines. A TEST_P body does not run until its suite is
// instantiated, and the engine chosen here is what GetParam() returns above.
VELTO_DB_TEST_SUITE(AllowanceImportTest);

} // namespace velto::test::allowance_import_test
