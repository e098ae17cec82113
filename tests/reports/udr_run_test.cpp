// User-defined report runs over the paid fixture month, on both engines:
// the text and its file to the byte, the comma-separated file read back,
// the workbook cell by cell, the payroll and computed column rules, the
// group layout and pages, and definitions that try to reach the SQL.

#include "udr_fixture.h"

#include "reports/udr/payroll_columns.h"
#include "reports/udr/report_run.h"
#include "common/sql/query_condition.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <tuple>

using namespace velto;
using namespace velto::reports::udr;

namespace {

QString R(const char* s) { return QString::fromLatin1(s); }
QString pad(const char* s, int w) { return QString::fromLatin1(s).leftJustified(w, QLatin1Char(' ')); }

class UdrRunTest : public test::UdrDbTest {
protected:
    UdrRunResult run(const UdrRunOptions& o)
    {
        ui::CountingProgress progress;
        return RunUserDefinedReport(db(), session(), o, prompt_, progress);
    }
    void storePayCheck()
    {
        storeReport(R("PAYCHK"), R("PAY CHECK"),
                    {{test::ItemName, R("Name"), 12}, {test::ItemBasic, R("Basic"), 10}, {test::ItemTrans, R("Trans"), 8},
                     {9003, R("Diff"), 10, 2, 3}, {9005, R("Ratio"), 8, 2, 3}});
    }
    int tempTables()
    {
        return int(db::Query::scalar(db(), isPg() ? R("SELECT COUNT(*) FROM pg_catalog.pg_class WHERE relnamespace = "
                                                     "pg_my_temp_schema() AND relkind = 'r'")
                                                   : R("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table'"))
                       .asInt());
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ui::ScriptedPrompt prompt_;
};

const QString Heading1 = R("VELTO DEMO PTE LTD  01/04/2020 09:30:00").leftJustified(70, QLatin1Char(' ')) + R(" PAGE : 1");

TEST_P(UdrRunTest, TextReportToTheByte)
{
    storePayCheck();
    UdrRunOptions o = options(R("PAYCHK"));
    o.groupedBySubtotal = true;
    o.file = true;
    const UdrRunResult r = run(o);
    const QStringList expected = {
        Heading1,
        QString(),
        R("CUSTOM REPORT : REPORT FOR THE MONTH OF MARCH Period : 202003 Cycle :  End "),
        R("REPORT TITLE  : PAY CHECK REPORT"),
        R("QUERY         : ALL "),
        QString(),
        R("Name         Basic      Trans    Diff       Ratio    "),
        R("------------ ---------- -------- ---------- -------- "),
        R("ALICE TAN       3000.00   200.00    2800.00    15.00 "),
        R("BOB LIM         1500.50     0.00    1500.50     0.00 "),
        R("CAROL ONG        500.00     0.00     500.00     0.00 "),
        R("DAVID NG         250.00     0.00     250.00     0.00 "),
        // The hidden employee's basic is masked; the computed columns read
        // the masked value.
        R("ERIC HIDDEN        0.00     0.00       0.00     0.00 "),
        R("------------ ---------- -------- ---------- -------- "),
        R("GRAND TOTAL     5250.50   200.00    5050.50    15.00 "),
        QString(),
        R("NUMBER OF EMPLOYEES IN GROUP = 5"),
        QString(),
        QString()};
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.employees, 5);
    EXPECT_EQ(r.text, expected);
    EXPECT_EQ(r.datPath, QDir(out_.path()).absoluteFilePath(R("PAYCHK.DAT")));
    EXPECT_EQ(fileBytes(r.datPath), (expected.join(R("\r\n")) + R("\r\n")).toUtf8());
    EXPECT_TRUE(r.csvPath.isEmpty());
    EXPECT_TRUE(r.xlsxPath.isEmpty());
    EXPECT_EQ(tempTables(), 0);
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(R("|")).toStdString();
}

// Splits one comma-separated line into fields: quoted fields with doubled
// quotes inside, others up to the next comma.
QStringList csvFields(const QString& line)
{
    QStringList out;
    int i = 0;
    while (i < line.size()) {
        QString f;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            while (i < line.size()) {
                if (line[i] == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    f += QLatin1Char('"');
                    i += 2;
                } else if (line[i] == QLatin1Char('"')) {
                    ++i;
                    break;
                } else {
                    f += line[i++];
                }
            }
            while (i < line.size() && line[i] != QLatin1Char(',')) ++i;
        } else {
            while (i < line.size() && line[i] != QLatin1Char(',')) f += line[i++];
        }
        ++i;
        out << f;
    }
    return out;
}

// The day-rate and no-pay-rate formula columns print their code's
// description from the lookup list, in the text and the comma-separated file.
TEST_P(UdrRunTest, RateFormulaCodesPrintTheirDescriptions)
{
    createTables({"LIST"});
    for (const auto& [id, desc, value] : {std::tuple{"1", "Working Days/Mth", "1"}, std::tuple{"2", "Base Pay/26", "3"},
                                          std::tuple{"3", "Payment Mode", "3"}})
        db::Query::run(db(), R("INSERT INTO LIST ([TYPE], [ID], [DESC], [VALUE]) VALUES ('REP', :I, :D, :V)"),
                       {{R("I"), R(id)}, {R("D"), R(desc)}, {R("V"), R(value)}});
    // The same code under another list type is not the formula's.
    db::Query::run(db(), R("INSERT INTO LIST ([TYPE], [ID], [DESC], [VALUE]) VALUES ('PAYTYPE', '1', 'Monthly', '4')"));
    addCatalogueItem(30, R("Day rate"), R("EMPLOYEE"), R("DAYRATE_FMLR_CODE"), QString(), 18, R("A"));
    addCatalogueItem(31, R("NPL rate"), R("EMPLOYEE"), R("NPLRATE_FMLR_CODE"), QString(), 12, R("A"));
    const struct {
        const char* emp;
        const char* day;
        const char* npl;
    } codes[] = {{"E001", "1", "3"}, {"E002", "3", "4"}, {"E003", "", "1"}};
    for (const auto& c : codes)
        db::Query::run(db(), R("UPDATE EMPLOYEE SET DAYRATE_FMLR_CODE = :D, NPLRATE_FMLR_CODE = :N WHERE EMP_NO = :E"),
                       {{R("D"), R(c.day)}, {R("N"), R(c.npl)}, {R("E"), R(c.emp)}});
    storeReport(R("RATES"), R("RATES"), {{test::ItemName, R("Name"), 12}, {30, R("Day rate"), 18}, {31, R("NPL rate"), 12}});
    UdrRunOptions o = options(R("RATES"));
    o.exportCsv = true;
    const UdrRunResult r = run(o);
    ASSERT_TRUE(r.ran);
    QStringList body;
    for (const QString& l : r.text)
        if (l.startsWith(R("ALICE")) || l.startsWith(R("BOB")) || l.startsWith(R("CAROL"))) body << l;
    // The first row of a code decides; an unknown or empty code is blank; a
    // description is cut to the column's width.
    EXPECT_EQ(body, (QStringList{pad("ALICE TAN", 13) + pad("Working Days/Mth", 19) + pad("Base Pay/26", 13),
                                 pad("BOB LIM", 13) + pad("Base Pay/26", 19) + pad("", 13),
                                 pad("CAROL ONG", 13) + pad("", 19) + pad("Working Days", 13)}));
    const QString csv = QString::fromUtf8(fileBytes(r.csvPath));
    EXPECT_TRUE(csv.contains(R("\"ALICE TAN    \",\"Working Days/Mth   \",\"Base Pay/26  \",\r\n"))) << csv.toStdString();
}

TEST_P(UdrRunTest, CommaSeparatedFileKeepsCommasAndQuotesInOneField)
{
    db::Query::run(db(), R("UPDATE EMPLOYEE SET EMP_NAME = :N WHERE EMP_NO = 'E001'"), {{R("N"), R("TAN, \"ALICE\"")}});
    db::Query::run(db(), R("UPDATE EMPLOYEE SET EMP_NAME = :N WHERE EMP_NO = 'E002'"), {{R("N"), R("O'NEIL, BOB")}});
    storePayCheck();
    UdrRunOptions o = options(R("PAYCHK"));
    o.exportCsv = true;
    const UdrRunResult r = run(o);
    const QStringList lines = QString::fromUtf8(fileBytes(r.csvPath)).split(R("\r\n"));
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[0], R("\"") + Heading1);
    EXPECT_EQ(lines[6], R("\"Name         \",\"Basic      \",\"Trans    \",\"Diff       \",\"Ratio    \","));
    EXPECT_EQ(lines[8], R("\"TAN, \"\"ALICE\"\" \",   3000.00  ,  200.00  ,   2800.00  ,   15.00  ,"));
    // Read back, each name is one field and comes back as it was.
    const QStringList first = csvFields(lines[8]), second = csvFields(lines[9]);
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[0].trimmed(), R("TAN, \"ALICE\""));
    EXPECT_EQ(first[1].trimmed(), R("3000.00"));
    EXPECT_EQ(second[0].trimmed(), R("O'NEIL, BOB"));
    EXPECT_EQ(second[1].trimmed(), R("1500.50"));
}

// A name that a spreadsheet would run as a formula stays text in the
// comma-separated file, as in the general report export; the screen text
// is unchanged.
TEST_P(UdrRunTest, CommaSeparatedFileKeepsFormulaLikeTextsAsText)
{
    const struct {
        const char* emp;
        const char* name;
    } names[] = {{"E001", "=HYPERLINK()"}, {"E002", "+A1"}, {"E003", "@SUM(B1)"}};
    for (const auto& n : names)
        db::Query::run(db(), R("UPDATE EMPLOYEE SET EMP_NAME = :N WHERE EMP_NO = :E"), {{R("N"), R(n.name)}, {R("E"), R(n.emp)}});
    storePayCheck();
    UdrRunOptions o = options(R("PAYCHK"));
    o.exportCsv = true;
    const UdrRunResult r = run(o);
    ASSERT_TRUE(r.ran);
    const QString csv = QString::fromUtf8(fileBytes(r.csvPath));
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_TRUE(csv.contains(R("\r\n\"'") + pad(n.name, 13) + R("\","))) << csv.toStdString();
        EXPECT_FALSE(csv.contains(R("\r\n\"") + R(n.name))) << csv.toStdString();
    }
    bool screenHasName = false;
    for (const QString& l : r.text)
        screenHasName = screenHasName || l.startsWith(pad("=HYPERLINK()", 13));
    EXPECT_TRUE(screenHasName);
}

// The hidden "DBF" output: the work table as a dBASE table, read back by an
// independent reader (python3-dbfread), amounts to the cent; the work table
// is still dropped.
TEST_P(UdrRunTest, DbfCopyOfTheWorkTable)
{
    storePayCheck();
    const int before = tempTables();
    UdrRunOptions o = options(R("PAYCHK"));
    o.dbf = true;
    const UdrRunResult r = run(o);
    ASSERT_TRUE(r.dbfPath.endsWith(R("/PAYCHK.dbf"))) << r.dbfPath.toStdString();
    EXPECT_EQ(tempTables(), before);
    QProcess py;
    py.start(R("/usr/bin/python3"),
             {R("-c"), R("import sys, dbfread\n"
                         "t = dbfread.DBF(sys.argv[1], encoding='cp1252')\n"
                         "print(' '.join(t.field_names))\n"
                         "for r in t: print('|'.join(str(v) for v in r.values()))\n"),
              r.dbfPath});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Every work column; the hidden employee's 9999.99 is not in the table.
    EXPECT_EQ(lines, (QStringList{R("FIELD1 ID FIELD4 FIELD5 FIELD6 FIELD7 FIELD8 COL1 COL2 HIDE_WAGE EMP_NAME EMP_NO"),
                                  R("E001|1|ALICE TAN|3000.0|200.0|2800.0|15.0|2|3|F|ALICE TAN|E001"),
                                  R("E002|2|BOB LIM|1500.5|0.0|1500.5|0.0|2|3|F|BOB LIM|E002"),
                                  R("E003|3|CAROL ONG|500.0|0.0|500.0|0.0|2|3|F|CAROL ONG|E003"),
                                  R("E004|4|DAVID NG|250.0|0.0|250.0|0.0|2|3|F|DAVID NG|E004"),
                                  R("E005|5|ERIC HIDDEN|0.0|0.0|0.0|0.0|2|3|T|ERIC HIDDEN|E005")}));
    // The amounts as stored: four decimals, right-aligned in 20.
    const QByteArray bytes = fileBytes(r.dbfPath);
    EXPECT_TRUE(bytes.contains("           1500.5000")) << bytes.toStdString();
}

TEST_P(UdrRunTest, WorkbookCellByCell)
{
    storePayCheck();
    UdrRunOptions o = options(R("PAYCHK"));
    o.excel = true;
    o.payPeriod.special = true;
    o.payPeriod.claim1 = true;
    const UdrRunResult r = run(o);
    ASSERT_FALSE(r.xlsxPath.isEmpty());
    const sheet::Workbook book = sheet::readXlsx(r.xlsxPath);
    const sheet::Sheet& s = book.sheets().front();
    EXPECT_EQ(s.name(), R("Report"));
    const auto text = [&](const char* ref) { return s.value(R(ref)).text; };
    const auto number = [&](const char* ref) { return s.value(R(ref)).number; };
    EXPECT_EQ(text("A1"), R("VELTO DEMO PTE LTD"));
    EXPECT_EQ(text("A2"), R("REPORT FOR THE MONTH OF "));
    EXPECT_EQ(text("B2"), R("MARCH Period : 202003 Cycle :  End Include Special & Claim1"));
    EXPECT_EQ(text("B3"), R("PAY CHECK REPORT"));
    EXPECT_EQ(text("B4"), R("ALL "));
    EXPECT_EQ((QStringList{text("A6"), text("B6"), text("C6"), text("D6"), text("E6")}),
              (QStringList{R("Name"), R("Basic"), R("Trans"), R("Diff"), R("Ratio")}));
    EXPECT_EQ(text("A7"), R("ALICE TAN"));
    EXPECT_EQ(number("B7"), 3000.0);
    EXPECT_EQ(number("C7"), 200.0);
    EXPECT_EQ(number("E7"), 15.0);
    EXPECT_EQ(number("B8"), 1500.5);
    EXPECT_EQ(text("A11"), R("ERIC HIDDEN"));
    EXPECT_EQ(text("A12"), R("Grand Total:"));
    EXPECT_EQ(number("B12"), 5250.5);
    EXPECT_EQ(number("D12"), 5050.5);
    EXPECT_EQ(text("A13"), R("Total Employee Count :5"));
    EXPECT_EQ(s.value(R("B7")).type, sheet::CellValue::Type::Number);
}

TEST_P(UdrRunTest, TwentySevenColumnsReachColumnAA)
{
    QList<Col> cols;
    for (int i = 1; i <= 27; ++i) cols.append({test::ItemName, R("N%1").arg(i), 4});
    storeReport(R("WIDE"), R("WIDE"), cols);
    UdrRunOptions o = options(R("WIDE"));
    o.excel = true;
    const sheet::Workbook book = sheet::readXlsx(run(o).xlsxPath);
    const sheet::Sheet& s = book.sheets().front();
    EXPECT_EQ(s.value(R("Z6")).text, R("N26"));
    EXPECT_EQ(s.value(R("AA6")).text, R("N27"));
    EXPECT_EQ(s.value(R("AA7")).text, R("ALICE TAN"));
    EXPECT_TRUE(s.value(R("AB6")).isEmpty());
}

TEST_P(UdrRunTest, PayrollColumnRules)
{
    // CPF ceilings: a zero ceiling of the login year falls back to the year before.
    db::Query::run(db(), R("INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX) VALUES ('E001', '2020', 0), ('E001', '2019', 6000), "
                           "('E002', '2020', 7400)"));
    // Standing allowances: E001 in force for the period, E002 ended, E003 not begun.
    db::Query::run(db(), R("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, STARTDATE, ENDDATE, START_YEAR, START_MTH, END_YEAR, "
                           "END_MTH) VALUES ('E001', 'TRANS', 150, :S1, :E1, 0, 0, 0, 0), ('E002', 'TRANS', 90, NULL, NULL, "
                           "2019, 1, 2019, 12), ('E003', 'TRANS', 70, :S3, NULL, 0, 0, 0, 0)"),
                   {{R("S1"), QDate(2020, 1, 1)}, {R("E1"), QDate(2020, 6, 30)}, {R("S3"), QDate(2020, 4, 1)}});
    // A first-claim run of E001 and a bonus run of E002.
    test::RegisterPay c;
    c.emp = R("E001");
    c.cycle = R("C");
    c.basic = "100.00";
    addPay(c);
    test::RegisterPay b;
    b.emp = R("E002");
    b.cycle = R("B");
    b.basic = "700.00";
    addPay(b);
    addCatalogueItem(555, R("Bonus basic"), R("P_HTRX"), R("BASIC"), R("BASIC"), 10, R("N"));
    storeReport(R("RULES"), R("RULES"),
                {{test::ItemName, R("Name"), 12},
                 {test::ItemCpfMax, R("Ceiling"), 10},
                 {test::ItemTrans, R("Standing"), 10, 0, 0, R("F")},
                 {test::ItemNett, R("Nett"), 10},
                 {555, R("Bonus"), 10},
                 {9003, R("Net less"), 10, 4, 5}});
    UdrRunOptions o = options(R("RULES"));
    o.payPeriod.index = 5;   // "Full Month": every run
    o.payPeriod.itemText = R("Full Month");
    o.payPeriod.claim1 = true;
    const UdrRunResult r = run(o);
    const QStringList body = r.text.mid(8, 5);
    // Full month counts the claim run once; the bonus item shows only the
    // bonus run; 9003 is column 4 less column 5.
    EXPECT_EQ(body, (QStringList{R("ALICE TAN       6000.00     150.00    2650.00       0.00    2650.00 "),
                                 R("BOB LIM         7400.00       0.00    1200.40     700.00     500.40 "),
                                 R("CAROL ONG          0.00       0.00     550.00       0.00     550.00 "),
                                 R("DAVID NG           0.00       0.00     250.00       0.00     250.00 "),
                                 R("ERIC HIDDEN        0.00       0.00    9999.99       0.00    9999.99 ")}));
}

TEST_P(UdrRunTest, ComputedColumnsAndGroupHeads)
{
    // TRANS heads a group whose only other member is MEAL: its column sums MEAL.
    db::Query::run(db(), R("UPDATE ALLOWNCE SET RPTCODE = 'TRANS' WHERE ALLOW_CODE IN ('TRANS', 'MEAL')"));
    storeReport(R("CALC"), R("CALC"),
                {{test::ItemName, R("Name"), 12},
                 {test::ItemBasic, R("Basic"), 10},
                 {test::ItemNett, R("Nett"), 10},
                 {test::ItemTrans, R("Group"), 10},
                 {9003, R("c2-c3-c4"), 10, 2, 4},
                 {9002, R("sum"), 10, 2, 3},
                 {9004, R("x"), 12, 3, 4},
                 {9000, R("+"), 10, 2, 4}});
    const UdrRunResult r = run(options(R("CALC")));
    EXPECT_EQ(r.text.mid(8, 3),
              (QStringList{R("ALICE TAN       3000.00    2650.00       0.00     350.00    5650.00         0.00    3000.00 "),
                           R("BOB LIM         1500.50    1200.40       0.00     300.10    2700.90         0.00    1500.50 "),
                           R("CAROL ONG        500.00     550.00      50.00    -100.00    1050.00     27500.00     550.00 ")}));
    // A zero divisor gives 0; the formula runs on the result as A01.
    ReportColumn ratio;
    ratio.col = R("9005");
    ratio.database1 = R("FORMULA");
    ratio.fromPeriod = 1;
    ratio.toPeriod = 2;
    ComputedColumns computed;
    QHash<QString, db::Value> row{{R("field4"), db::Value(test::mm("10.00"))}, {R("field5"), db::Value(Money())}};
    EXPECT_EQ(computed.value(ratio, row).asMoney(), Money());
    row[R("field5")] = db::Value(test::mm("3.00"));
    EXPECT_EQ(computed.value(ratio, row).asMoney(), test::mm("3.33"));
    ratio.formula = R("function GetValue:String; begin Result := A01.Value * 2; end;");
    EXPECT_EQ(computed.value(ratio, row).asString(), R("6.66"));
    ratio.formula = R("function GetValue:String; begin Result := ; end;");
    EXPECT_EQ(computed.value(ratio, row).asString(), R("0.00"));
    ratio.toPeriod = 9;
    ratio.formula.clear();
    EXPECT_THROW(computed.value(ratio, row), velto::Error);
}

TEST_P(UdrRunTest, GroupsByDepartmentWithCounts)
{
    storeReport(R("BYDEPT"), R("BY DEPT"), {{test::ItemName, R("Name"), 12}, {test::ItemNett, R("Nett"), 10}});
    UdrRunOptions o = options(R("BYDEPT"));
    o.sortKey = 7;
    o.groupedBySubtotal = true;
    const QStringList t = run(o).text;
    const QStringList expected = {
        QString(), R(" GROUP : D1"), R("-----------"),
        R("ALICE TAN       2650.00 "), R("BOB LIM         1200.40 "), R("ERIC HIDDEN     9999.99 "),
        R("------------ ---------- "), pad("", 13) + R("  13850.39 "), QString(), R("NUMBER OF EMPLOYEES IN D1 GROUP = 3"),
        QString(), QString(), R(" GROUP : D2"), R("-----------"),
        R("CAROL ONG        550.00 "), R("DAVID NG         250.00 "),
        R("------------ ---------- "), pad("", 13) + R("    800.00 "), QString(),
        R("NUMBER OF EMPLOYEES IN D2 GROUP = 2"), QString(), QString(),
        R("------------ ---------- "), R("GRAND TOTAL    14650.39 "), R("============ ========== "), QString(),
        R("TOTAL NUMBER OF EMPLOYEES PRINTED = 5"), R("TOTAL GROUPS PRINTED  = 2"), QString()};
    EXPECT_EQ(t.mid(8), expected);
}

TEST_P(UdrRunTest, TextPagesHoldFiftyThreeLines)
{
    for (int i = 10; i < 70; ++i)
        addEmployee(R("E%1").arg(i, 3, 10, QLatin1Char('0')), R("EMP %1").arg(i, 3, 10, QLatin1Char('0')), R("D1"), R("7171"), R("1"));
    storeReport(R("LIST"), R("LIST"), {{test::ItemName, R("Name"), 12}});
    UdrRunOptions o = options(R("LIST"));
    o.file = true;
    const QStringList t = run(o).text;
    ASSERT_GT(t.size(), 60);
    EXPECT_EQ(t[0], Heading1);
    // Eight heading lines and 45 employees: E001 .. E005, E010 .. E049.
    EXPECT_EQ(t[52], R("EMP 049").leftJustified(13, QLatin1Char(' ')));
    EXPECT_EQ(t[53], R("*"));
    EXPECT_EQ(t[54], R("VELTO DEMO PTE LTD  01/04/2020 09:30:00").leftJustified(70, QLatin1Char(' ')) + R(" PAGE : 2"));
    EXPECT_EQ(t[61], R("------------ "));
    EXPECT_EQ(t[62], R("EMP 050").leftJustified(13, QLatin1Char(' ')));
    // Without "File" no separator line.
    o.file = false;
    EXPECT_EQ(run(o).text[53].left(18), R("VELTO DEMO PTE LTD"));
}

TEST_P(UdrRunTest, HostileDefinitionsAreRefusedBeforeAnythingRuns)
{
    storePayCheck();
    const struct {
        const char* set;
        const char* value;
        const char* message;
    } cases[] = {
        {"FIELD", "NO_SUCH_COLUMN", "Report column 1 (Name): the column \"NO_SUCH_COLUMN\" is not a column of EMPLOYEE."},
        {"FIELD", "EMP_NAME;DROP TABLE X--", "Report column 1 (Name): the column \"EMP_NAME;DROP TABLE X--\" is not a column of EMPLOYEE."},
        {"DATABASE1", "EMP;DROP TABLE", "Report column 1 (Name): the table \"EMP;DROP TABLE\" is not a table of the company."},
        {"DATABASE1", "NO_SUCH_TABLE", "Report column 1 (Name): the table \"NO_SUCH_TABLE\" is not a table of the company."},
        {"FIELD2", "field4 desc, (select 1)", "Invalid work column name \"field4 desc, (select 1)\" of column 1"},
    };
    for (const auto& c : cases) {
        storePayCheck();
        db::Query::run(db(), R("UPDATE RTPDETL SET %1 = :V WHERE RPTCODE = 'PAYCHK' AND ID = 1").arg(R(c.set)), {{R("V"), R(c.value)}});
        UdrRunOptions o = options(R("PAYCHK"));
        o.file = true;
        QString message;
        try {
            run(o);
        } catch (const InputError& e) {
            message = e.message();
        }
        EXPECT_EQ(message, R(c.message)) << c.set;
    }
    // A sort column holding a sub-select.
    storePayCheck();
    ReportHeader h = *LoadReportHeader(db(), R("PAYCHK"));
    h.column1 = R("(SELECT)");
    SaveReportHeader(db(), h);
    EXPECT_THROW(
        {
            try {
                run(options(R("PAYCHK")));
            } catch (const InputError& e) {
                EXPECT_EQ(e.message(), R("Invalid first column sort !"));
                throw;
            }
        },
        InputError);
    // A pay item's source column with SQL after it.
    h.column1.clear();
    SaveReportHeader(db(), h);
    db::Query::run(db(), R("UPDATE RTPDETL SET CODE = 'BASIC) FROM P_HTRX; --' WHERE RPTCODE = 'PAYCHK' AND ID = 2"));
    EXPECT_THROW(run(options(R("PAYCHK"))), InputError);
    // Nothing ran: no file, no work table, the tables as they were.
    EXPECT_TRUE(QDir(out_.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(tempTables(), 0);
    EXPECT_EQ(db::Query::scalar(db(), R("SELECT COUNT(*) FROM EMPLOYEE")).asInt(), 5);
    // A code value with SQL in it is a bound value: it finds no pay line.
    storePayCheck();
    db::Query::run(db(), R("UPDATE RTPDETL SET FIELD = :F WHERE RPTCODE = 'PAYCHK' AND ID = 3"),
                   {{R("F"), R("X'; DROP TABLE P_HTRX; --")}});
    const UdrRunResult r = run(options(R("PAYCHK")));
    EXPECT_EQ(r.text[8], R("ALICE TAN       3000.00     0.00    3000.00     0.00 "));
    EXPECT_EQ(db::Query::scalar(db(), R("SELECT COUNT(*) FROM P_HTRX")).asInt(), 5);
    // A query profile value with a statement separator never reaches SQL.
    QList<common::QueryLine> lines{{R("Q1"), R("EMPLOYEE.EMP_NAME"), R("C"), R("="), R("x'; DROP TABLE EMPLOYEE; --"), {}, {}, {}}};
    EXPECT_THROW(common::BuildUserQueryFilter(db(), lines, R("Q1"), R("F"), common::QueryConditionContext{}), velto::InputError);
}

TEST_P(UdrRunTest, WorkTableIsDroppedHoweverTheRunEnds)
{
    // A financial report over a period whose pay-group dates are missing
    // stops in the middle of the run.
    storeReport(R("FIN"), R("FIN"), {{test::ItemName, R("Name"), 12}, {test::ItemBasic, R("Basic"), 10, 202001, 202003}},
                R("F"));
    UdrRunOptions o = options(R("FIN"));
    o.employees = EmployeeChoice::ExcludeTerminated;
    QString message;
    try {
        run(o);
    } catch (const velto::Error& e) {
        message = e.message();
    }
    EXPECT_EQ(message, R("Unable to locate Pay Group : MTH Period : 202001"));
    EXPECT_EQ(tempTables(), 0);
    // The mail merge keeps the table for its caller, until the result goes.
    o = options(R("PAYCHK"));
    storePayCheck();
    o.mailMerge = true;
    {
        UdrRunResult r = run(o);
        ASSERT_TRUE(r.workTable);
        // Hidden wages are left out of a mail merge.
        EXPECT_EQ(db::Query::scalar(db(), R("SELECT COUNT(*) FROM ") + r.workTable->name()).asInt(), 4);
        EXPECT_TRUE(r.text.isEmpty());
        EXPECT_EQ(tempTables(), 1);
    }
    EXPECT_EQ(tempTables(), 0);
}

TEST_P(UdrRunTest, NoColumnGivesAMessageAndExcludeZeroDropsRows)
{
    ReportHeader h;
    h.code = R("EMPTY");
    h.title = R("EMPTY");
    SaveReportHeader(db(), h);
    UdrRunOptions o = options(R("EMPTY"));
    o.file = true;
    EXPECT_FALSE(run(o).ran);
    EXPECT_EQ(prompt_.last(), R("No column has been chosen for the report EMPTY !"));
    EXPECT_TRUE(QDir(out_.path()).entryList(QDir::Files).isEmpty());
    storeReport(R("ALW"), R("ALW"), {{test::ItemName, R("Name"), 12}, {test::ItemTrans, R("Trans"), 8}});
    o = options(R("ALW"));
    o.excludeZero = true;
    const UdrRunResult r = run(o);
    EXPECT_EQ(r.employees, 1);
    EXPECT_EQ(r.text[8], R("ALICE TAN      200.00 "));
    // Key 1 without "Grouped By SubTotal" ends with the last detail line.
    EXPECT_EQ(r.text.size(), 9);
}

TEST_P(UdrRunTest, FinancialColumnsSumTheirPeriodRange)
{
    test::RegisterPay feb;
    feb.emp = R("E001");
    feb.basic = "2900.00";
    addPay(feb, R("202002"));
    test::RegisterPay jan;
    jan.emp = R("E001");
    jan.basic = "2800.00";
    addPay(jan, R("202001"));
    addCatalogueItem(510, R("Day rate"), R("P_HTRX"), R("DAILY_RATE"), R("DAILY_RATE"), 8, R("N"));
    storeReport(R("FIN"), R("FIN"),
                {{test::ItemName, R("Name"), 12},
                 {test::ItemBasic, R("Q1 basic"), 10, 202001, 202003},
                 {test::ItemBasic, R("Feb-Mar"), 10, 202002, 202003},
                 {510, R("Rate"), 8, 202001, 202003}},
                R("F"));
    const QStringList t = run(options(R("FIN"))).text;
    // The period row of a financial report, then the headings.
    // Each range is cut to its column's width, as any text cell.
    EXPECT_EQ(t[6], R("             20/01-20/0 20/02-20/0 20/01-20 "));
    EXPECT_EQ(t[7], R("Name         Q1 basic   Feb-Mar    Rate     "));
    // A rate column shows the range's last row, not the sum of its rows.
    EXPECT_EQ(t[9], R("ALICE TAN       8700.00    5900.00   100.00 "));
    EXPECT_EQ(t[10], R("BOB LIM         1500.50    1500.50   100.00 "));
}

TEST(UdrServiceText, YearsAndMonthsOfService)
{
    EXPECT_EQ(ServiceYearsMonthsText(QDate(2015, 1, 1), QDate(2020, 3, 31), QDate(2026, 1, 1)), R("5.00 years 3.00 months"));
    EXPECT_EQ(ServiceYearsMonthsText(QDate(2020, 1, 1), QDate(), QDate(2020, 3, 31)), R("2.00 Months"));
    const std::pair<const char*, const char*> passes[] = {{"E7", "TEP"}, {"L+", "LTVP+"}, {"PC", "PLOC"}, {"XX", "XX"}};
    for (const auto& [code, label] : passes) EXPECT_EQ(WorkPassTypeLabel(R(code)), R(label));
}

TEST(UdrPayPeriod, RunsThatCount)
{
    PayPeriodChoice full;
    full.index = 5;
    full.claim1 = true;
    for (const char* c : {"M", "E", "S", "B", "C", "D", "1"}) EXPECT_TRUE(full.counts(R(c))) << c;
    PayPeriodChoice end;
    end.special = true;
    end.claim2 = true;
    EXPECT_TRUE(end.counts(R("E")));
    EXPECT_TRUE(end.counts(R("S")));
    EXPECT_TRUE(end.counts(R("D")));
    EXPECT_FALSE(end.counts(R("M")));
    EXPECT_FALSE(end.counts(R("B")));
    EXPECT_EQ(end.cycleText(), R(" End Include Special & Claim2"));
    PayPeriodChoice week;
    week.index = 8;
    week.itemText = R("Week3");
    week.special = true;   // not offered with a week
    EXPECT_TRUE(week.counts(R("3")));
    EXPECT_FALSE(week.counts(R("S")));
    EXPECT_EQ(week.cycleText(), R("Week3Include Special"));
}

VELTO_DB_TEST_SUITE(UdrRunTest);

} // namespace
