// The journal sheets with a column per cost centre or GL line, the
// customers' template sheets and the template workbook pair, written from
// the export's dispatch and read back cell by cell by Debian's readers.

#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "reports/tables.h"
#include "journal/writers/cost_centre_columns.h"
#include "journal/writers/journal_export.h"
#include "journal/writers/standard_journal.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"

#include "export_fixture.h"

namespace velto::test {
namespace {

// Checks the customers' journal sheets end to end. Tests fill the database tables, describe a
// customer's sheet with layout rows where it needs them, run journal::RunJournalExport on a
// request, then read the written file back and compare its cells, formulas or sheet names with
// maps keyed by cell address. The fixture holds the shared parts: inserting rows, building a
// request, and the small functions that spell expected cells. Table contents, layout rows and the
// recorded prompts and opened paths persist through a test, so a later export in it sees what the
// earlier steps left. Expected maps are compared whole, so a surplus cell fails as surely as a
// missing one.
QString qs(const char* s) { return QString::fromUtf8(s); }

class CustomerSheetsTest : public ExportFixture {
protected:
    // The base set-up runs first and the three modules register their tables before createTables
    // asks for tables by name. The tests also write GLCOST, GLCODE, CODE and GLPARA, which the
    // list here does not name, so those have to exist once the base set-up is done.
    void SetUp() override
    {
        ExportFixture::SetUp();
        employee::registerTables();
        payengine::registerTables();
        reports::registerTables();
        createTables({"GLCOST2", "GLLINE", "GLHEADER", "EMPLOYEE", "EMPMISC", "EMPSERV", "P_HTRX", "P_DTRXAW", "P_HIST3"});
    }
    journal::JournalExportRequest request(const char* layoutId, const char* name)
    {
        journal::JournalExportRequest r = exportRequest(layoutId, name);
        r.companyHeading = qs("VELTO PTE LTD");
        r.employeeQueryText = qs("ALL STAFF");
        // The callback only notes the path, so a test can check which files would be opened for
        // the user. It captures the fixture by pointer, so a request must not be used after its
        // test has ended.
        r.openFile = [this](const QString& path) { opened_ << path; };
        return r;
    }
    // A row of a table from (column, value) pairs, every value bound.
    void insert(const char* table, const QList<std::pair<const char*, db::Value>>& values)
    {
        QStringList columns, names;
        QList<std::pair<QString, db::Value>> params;
        for (int i = 0; i < values.size(); ++i) {
            // The column name is bracketed because names such as DESC are SQL keywords. Names and
            // values share the index i: the pairs GLCODE and DESC become "([GLCODE], [DESC])
            // VALUES (:P0, :P1)", and the loop below binds P0 and P1, written there without the
            // colon.
            columns << qs("[") + qs(values[i].first) + qs("]");
            names << qs(":P%1").arg(i);
        }
        db::Query q(db(), qs("INSERT INTO %1 (%2) VALUES (%3)").arg(qs(table), columns.join(qs(", ")), names.join(qs(", "))));
        for (int i = 0; i < values.size(); ++i)
            q.bind(qs("P%1").arg(i), values[i].second);
        q.exec();
    }
    // Amounts go in as Money parsed from text, so "100.005" reaches the table without passing
    // through a double. A misspelt amount throws here, in the test's own data, rather than showing
    // up later as a wrong cell.
    static db::Value m(const char* amount) { return Money::parseOrThrow(QString::fromLatin1(amount)); }
    static db::Value t(const char* text) { return qs(text); }
    // A summary line of GLCOST2.
    void summary(const char* side, const char* account, const char* desc, const char* centre, const char* centreDesc,
                 const char* char1, const char* line, const char* glLine, const char* amount, const char* department = "",
                 const char* emp = "")
    {
        // The user is fixed to U1. Department and employee default to an empty text, so a test
        // that needs neither still fills both columns, and the blank department later counts as a
        // case of its own.
        insert("GLCOST2", {{"USERID", t("U1")}, {"DEBIT_CREDIT", t(side)}, {"GLCODE", t(account)}, {"GLDESC", t(desc)},
                           {"COST_CENTRE", t(centre)}, {"CST_DESC", t(centreDesc)}, {"CHAR1", t(char1)},
                           {"LINE", t(line)}, {"GLLINE", t(glLine)}, {"AMOUNT", m(amount)}, {"DEPARTMENT", t(department)},
                           {"EMPCODE", t(emp)}});
    }
    // Spells a numeric cell as the read-back side does: a "#", the value to four decimals, a space
    // and the number format. num("12.9") is "#12.9000 General", so a cell holding the text "12.9"
    // does not match it, and a value left at 100.005 differs from one rounded to 100.01.
    static QString num(const char* v, const char* format = "General")
    {
        return qs("#") + QString::number(QString::fromLatin1(v).toDouble(), 'f', 4) + qs(" ") + qs(format);
    }
    // The same number under the amount format: amt("12.9") is "#12.9000 #,##0.00". Choosing
    // between num and amt in an expectation therefore also checks which format the sheet gave the
    // cell.
    static QString amt(const char* v) { return num(v, "#,##0.00"); }
    // Cells from rows of texts, from a first row; empty texts are no cell.
    static QMap<QString, QString> rowsOf(const QList<QStringList>& rows, int firstRow)
    {
        // Column 0 is A and row 0 is firstRow, so {{"", "PAY"}} from row 4 gives just B4 = "PAY".
        // An empty inner list writes nothing but still uses up a row, which is how the
        // expectations below spell a blank line.
        QMap<QString, QString> e;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty())
                    e[sheet::columnLetters(c) + QString::number(firstRow + r)] = rows[r][c];
        return e;
    }
    static QMap<QString, QString> merged(QMap<QString, QString> a, const QMap<QString, QString>& b)
    {
        // Where both maps hold an address, the value from b replaces the one from a. The first map
        // is taken by value, so the caller's own copy stays as it was.
        a.insert(b);
        return a;
    }
    // QJsonArray::at gives an undefined value for an index past the end, and toObject turns that
    // into an empty object. A sheet that is not there thus reads like a sheet without cells, which
    // is why the sheet count matters beside a check for emptiness.
    QJsonObject sheetOf(const QJsonArray& sheets, int i) { return sheets.at(i).toObject(); }
    // Paths passed to the request's openFile, in call order. The list is not cleared between
    // exports of one test, so a comparison with a single path holds only up to the next export
    // that opens something.
    QStringList opened_;
};

TEST_P(CustomerSheetsTest, CostCentreColumnJournalsGroupedAndWithTotals)
{
    // The negative debit of CC2 tells the two layouts apart: one has to show 40.00, the other
    // -40.00. No account has a line in all three cost centres, so the zeros filled into the gaps
    // are checked as well. NET PAY and SDF share the CHAR1 text PAY although their sides differ,
    // so one group heading must cover both.
    summary("D", "5000", "SALARIES", "CC1", "OFFICE", "", "1", "L1", "100.00");
    summary("D", "5000", "SALARIES", "CC2", "SHOP", "", "1", "L1", "-40.00");
    summary("C", "2100", "NET PAY", "CC1", "OFFICE", "PAY", "2", "L2", "60.00");
    summary("D", "6000", "SDF", "CC3", "STORE", "PAY", "3", "L3", "12.90");
    ui::CountingProgress progress;
    const QMap<QString, QString> heading = rowsOf({{"VELTO PTE LTD"}, {"Journal Report for Month of January 2024"}}, 1);

    // Grouped: absolute amounts; the first group (no CHAR1) has no heading
    // row, the next group's heading takes a row of its own.
    journal::JournalExportRequest r = request("NARPIS", "narpis.xls");
    // The same request runs twice onto the same file name. The second run has to give the same
    // cells, so nothing the first one did may stay behind in the tables or the file. The sum
    // checked after the loop is 100 - 40 + 60 + 12.90 = 132.90; had the absolute amounts been
    // stored back, it would be 212.90.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
        EXPECT_EQ(prompt_.last(), qs("-Export file completed -"));
        const QJsonArray sheets = readBack(r.file1);
        ASSERT_EQ(sheets.size(), 1);
        EXPECT_EQ(sheetOf(sheets, 0).value(qs("name")).toString(), qs("Journal"));
        // Cost centre headings stand in row 4 and SALARIES in row 5 without a group heading. PAY
        // takes row 6 alone, and its two accounts follow in rows 7 and 8.
        QMap<QString, QString> e = heading;
        e.insert(rowsOf({{"", "", "CC1 - OFFICE", "CC2 - SHOP", "CC3 - STORE"},
                         {"", "SALARIES", amt("100"), amt("40"), amt("0")},
                         {"", "PAY"},
                         {"", "NET PAY", amt("60"), amt("0"), amt("0")},
                         {"", "SDF", amt("0"), amt("0"), amt("12.9")}},
                        4));
        EXPECT_EQ(shownCells(sheetOf(sheets, 0)), e) << "run " << run;
    }
    // The summary table itself is not changed by the export.
    EXPECT_EQ(db::Query::scalar(db(), qs("SELECT SUM(AMOUNT) FROM GLCOST2")).asMoney(), Money::parseOrThrow(u"132.90"));

    // With totals: signed amounts, code and description headings and a
    // grand total column summing each row.
    r = request("FENDU", "fendu.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    const QJsonArray sheets = readBack(r.file1);
    QMap<QString, QString> e = heading;
    // Here the headings take two rows, codes in row 3 and descriptions in row 4, so the first
    // account stands in row 5. Its total is 100 - 40 + 0 = 60, and the credit of 60.00 keeps its
    // positive sign.
    e.insert(rowsOf({{"", "", "CC1", "CC2", "CC3"},
                     {"", "", "OFFICE", "SHOP", "STORE", "Grand Total"},
                     {"5000", "SALARIES", amt("100"), amt("-40"), amt("0"), amt("60")},
                     {"2100", "NET PAY", amt("60"), amt("0"), amt("0"), amt("60")},
                     {"6000", "SDF", amt("0"), amt("0"), amt("12.9"), amt("12.9")}},
                    3));
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)), e);
    // The totals are checked twice: above by the value shown in column F, here by the formula
    // behind it. A count of three means one formula for each account row and none below the
    // columns. F5 must be SUM(C5:E5), with the range growing with the number of cost centres.
    const QJsonObject formulas = sheetOf(sheets, 0).value(qs("formulas")).toObject();
    EXPECT_EQ(formulas.size(), 3);
    for (int row = 5; row <= 7; ++row)
        EXPECT_EQ(formulas.value(qs("F%1").arg(row)).toString(), qs("SUM(C%1:E%1)").arg(row));

    ui::CountingProgress stopped(1);
    // A fresh name is needed because fendu.xls already exists from the run above; with the old
    // name the check that no file is left would say nothing about the stopped run.
    r.file1 = file("fendu-stopped.xls");
    EXPECT_FALSE(journal::RunJournalExport(db(), r, prompt_, stopped));
    EXPECT_FALSE(QFile::exists(r.file1));
}

TEST_P(CustomerSheetsTest, SalarySummariesByLineHeaderAndByDepartment)
{
    // HEADER holds the sheet column a GL line is written to, looked up by side and line together:
    // debit L1 goes to C, credit L2 to D, credit L3 to E. Debit L3 has a blank header, so its
    // amounts have no place on the sheet.
    insert("GLLINE", {{"DEBIT_CREDIT", t("D")}, {"LINE", t("L1")}, {"HEADER", t("C")}});
    insert("GLLINE", {{"DEBIT_CREDIT", t("C")}, {"LINE", t("L2")}, {"HEADER", t("D")}});
    insert("GLLINE", {{"DEBIT_CREDIT", t("D")}, {"LINE", t("L3")}, {"HEADER", t("")}});
    // The line L3 on the credit side too, with a column of its own: its
    // titles are its own side's account.
    insert("GLLINE", {{"DEBIT_CREDIT", t("C")}, {"LINE", t("L3")}, {"HEADER", t("E")}});
    insert("GLHEADER", {{"DEBIT_CREDIT", t("C")}, {"CATEGORY", t("NONE")}, {"LINE", t("L3")}, {"GLCODE", t("2200")},
                        {"DESC", t("SDF PAYABLE")}});
    insert("GLHEADER", {{"DEBIT_CREDIT", t("D")}, {"CATEGORY", t("NONE")}, {"LINE", t("L1")}, {"GLCODE", t("5000")},
                        {"DESC", t("SALARIES")}});
    insert("GLHEADER", {{"DEBIT_CREDIT", t("C")}, {"CATEGORY", t("NONE")}, {"LINE", t("L2")}, {"GLCODE", t("2100")},
                        {"DESC", t("NET PAY")}});
    insert("GLHEADER", {{"DEBIT_CREDIT", t("D")}, {"CATEGORY", t("NONE")}, {"LINE", t("L3")}, {"GLCODE", t("6000")},
                        {"DESC", t("SDF")}});
    // Writes the detail table GLCOST, which the first layout of this test reads. The second layout
    // reads GLCOST2, filled through summary, so the two sets of lines do not mix.
    auto line = [&](const char* side, const char* centre, const char* centreDesc, const char* glLine, const char* amount) {
        insert("GLCOST", {{"USERID", t("U1")}, {"DEBIT_CREDIT", t(side)}, {"COST_CENTRE", t(centre)},
                          {"CST_DESC", t(centreDesc)}, {"GLLINE", t(glLine)}, {"AMOUNT", m(amount)}});
    };
    // Two lines of the same cost centre and GL line have to add up in one cell: 100.00 + 23.45 =
    // 123.45.
    line("D", "CC1", "OFFICE", "L1", "100.00");
    line("D", "CC1", "OFFICE", "L1", "23.45");
    line("C", "CC1", "OFFICE", "L2", "123.45");
    line("D", "CC2", "SHOP", "L1", "50.00");
    line("D", "CC2", "SHOP", "L3", "9.99");   // its GL line has no column
    line("Z", "CC3", "NONE", "L1", "5.00");   // no row for side Z
    line("C", "CC1", "OFFICE", "L3", "4.00");
    // Compared letter for letter. The month comes from the request's period and the ending "ALL
    // STAFF" from its employeeQueryText.
    const QString title = qs("MONTHLY SALARY SUMMAY REPORT FOR THE MONTH OF :January 2024 - ALL STAFF");
    ui::CountingProgress progress;

    journal::JournalExportRequest r = request("JQ", "jq.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(opened_, QStringList{r.file1});
    QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 4);
    QMap<QString, QString> e =
        rowsOf({{title}, {}, {"", "", "5000", "2100", "2200"}, {"", "", "SALARIES", "NET PAY", "SDF PAYABLE"}}, 2);
    // Cost centres start in row 7, after a blank row under the titles. Unlike the cost centre
    // column journals above, a cost centre without an amount in a column gets no cell instead of a
    // zero: SHOP shows 50 under 5000 and nothing else, its 9.99 being dropped.
    e.insert(rowsOf({{"CC1", "OFFICE", num("123.45"), num("123.45"), num("4")}, {"CC2", "SHOP", num("50")}}, 7));
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)), e);
    // The workbook has four sheets even when one is enough; the other three must be present and
    // empty.
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(shownCells(sheetOf(sheets, i)).isEmpty()) << i;

    // By department: debit lines take their columns first, then credit
    // lines; a line on both sides has two columns; no sheet for a blank
    // department.
    summary("D", "5000", "SALARIES", "CC1", "OFFICE", "", "1", "L1", "100.00", "D1");
    summary("C", "2100", "NET PAY", "CC1", "OFFICE", "", "1", "L1", "100.00", "D1");
    summary("D", "6000", "SDF", "CC2", "SHOP", "", "1", "L2", "12.90", "D1");
    summary("D", "6000", "SDF", "CC1", "OFFICE", "", "1", "L2", "7.10", "D2");
    summary("D", "5000", "SALARIES", "CC9", "NONE", "", "1", "L1", "1.00", "");
    r = request("FAZ", "faz.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 4);
    // L1 is used by both sides and L2 by the debit side, so D1 gets the columns debit L1, debit
    // L2, credit L1, that is 5000, 6000, 2100 in C, D and E. Sorting by line alone would put 2100
    // in the middle.
    e = rowsOf({{title}, {"GROUP BY :D1"}, {"", "", "5000", "6000", "2100"}, {"", "", "SALARIES", "SDF", "NET PAY"}}, 2);
    e.insert(rowsOf({{"CC1", "OFFICE", num("100"), "", num("100")}, {"CC2", "SHOP", "", num("12.9")}}, 7));
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)), e);
    // Columns are worked out afresh for each department: 6000 stood in D for D1 but takes C here,
    // since L2 is the only line D2 has. The third sheet, checked below, stays empty although a
    // line with a blank department exists.
    e = rowsOf({{title}, {"GROUP BY :D2"}, {"", "", "6000"}, {"", "", "SDF"}}, 2);
    e.insert(rowsOf({{"CC1", "OFFICE", num("7.1")}}, 7));
    EXPECT_EQ(shownCells(sheetOf(sheets, 1)), e);
    EXPECT_TRUE(shownCells(sheetOf(sheets, 2)).isEmpty());
}

TEST_P(CustomerSheetsTest, CustomerTemplateSheetsByTheirOwnCodes)
{
    // One credit is stored negative and the other positive, so each sheet's rule for signs shows.
    // The debit is posted first but belongs last in the files, because the lines come out by
    // account: 2100, 2200, 5000.
    postedLine("U1", "D", "5000", "SALARIES", "CC1", "1234.50");
    postedLine("U2", "C", "2100", "NET PAY", "CC1", "-60.00");   // another user's line is exported too
    postedLine("U1", "C", "2200", "CPF", "", "40.00");
    // Only the 5000 line gets a department, so just one row of the typed sheet further down can
    // show the mapped code 0042.
    db::Query::run(db(), qs("UPDATE GLCOST SET DEPARTMENT = 'D1' WHERE GLCODE = '5000'"));
    // CONTROL is stored as "B " with a trailing space and must still make 2100 a bank account,
    // while a blank control makes 5000 a G/L account. Account 2200 has no chart row at all, the
    // case in which both the type and the description stay empty.
    insert("GLCODE", {{"GLCODE", t("2100")}, {"DESC", t("BANK")}, {"CONTROL", t("B ")}});
    insert("GLCODE", {{"GLCODE", t("5000")}, {"DESC", t("SALARY ACCOUNT")}, {"CONTROL", t("")}});
    insert("CODE", {{"CATEGORY", t("CST")}, {"CODE", t("CC1")}, {"DESC", t("HEAD OFFICE")}});
    insert("CODE", {{"CATEGORY", t("DEP")}, {"CODE", t("D1")}, {"MAPCODE", t("0042")}});
    glpara("GL1", "DREF", "PAY");
    glpara("GL1", "CUR", "SGD");
    glpara("GL1", "DOCNO", "DOC1");
    glpara("GL1", "BATCHID", "B7");
    glpara("GL1", "BTCHENTR", "1");
    glpara("GL1", "SWREVERS", "N");
    ui::CountingProgress progress;
    // Stores the layout rows, exports and returns the sheets read back. A row is position, column,
    // field code and parameter, with the title as an optional fifth text. Layout rows stay in the
    // table for the rest of the test, so each call needs a layout code of its own.
    auto run = [&](const char* layoutId, const char* name, const QList<QList<const char*>>& rows) {
        for (const auto& row : rows)
            layout(layoutId, row[0], row[1], row[2], row[3], "", row.size() > 4 ? row[4] : "");
        journal::JournalExportRequest r = request(layoutId, name);
        // The clock is pinned so that a DATE column printing the day of the export gives
        // 05/02/2024 on every run. It lies outside the journal's month on purpose of the
        // comparison: a date taken from the period would differ.
        r.now = QDateTime(QDate(2024, 2, 5), QTime(9, 0));
        // EXPECT is used because an ASSERT macro returns without a value and so cannot stand in a
        // function that returns one. After a failure the lambda goes on to read the file.
        EXPECT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress)) << layoutId;
        EXPECT_EQ(prompt_.last(), qs("File successfully generated in ") + r.file1);
        return readBack(r.file1);
    };

    // Debit and credit columns: numbers; the signed amount text only on the
    // side its sign belongs to; DREF numbers the lines from 1.
    QJsonArray sheets = run("FANTOREK", "fantorek.xls",
                            {{"D10", "A", "ACT#", ""}, {"D11", "B", "GLDES", ""}, {"D12", "C", "DAMT", ""},
                             {"D13", "D", "CAMT", ""}, {"D14", "E", "AMT", ""}, {"D15", "F", "PARA", "DREF"},
                             {"D16", "G", "PARA", "CUR"}, {"D17", "H", "XYZ", ""}, {"D18", "I", "PARA", "OTHER"}});
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheetOf(sheets, 0).value(qs("name")).toString(), qs("General Journal"));
    // The unknown code XYZ writes "ERRR" on each line, while PARA with the missing setting OTHER
    // writes nothing. Column E follows the sign rule: the credit stored as -60.00 and the debit of
    // 1234.50 show their text, the credit stored as 40.00 leaves it empty, though D shows 60 and
    // 40 as plain positive numbers.
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)),
              rowsOf({{"GLCODE", "DESCRIPTION", "DR.AMOUNT", "CR.AMOUNT"},
                      {"2100", "NET PAY", "", num("60"), "-60.00", "PAY 1", "SGD", "ERRR"},
                      {"2200", "CPF", "", num("40"), "", "PAY 2", "SGD", "ERRR"},
                      {"5000", "SALARIES", num("1234.5"), "", "1234.50", "PAY 3", "SGD", "ERRR"}},
                     1));

    // Posting lines: the account's type from its control, its description
    // from the chart (none without a row), the amount with separators.
    sheets = run("KEV", "kev.xls",
                 {{"D10", "A", "DATE", ""}, {"D11", "B", "DNO", ""}, {"D12", "C", "ACT", ""}, {"D13", "D", "ACT#", ""},
                  {"D14", "E", "AMT", ""}, {"D15", "F", "GLDES", ""}});
    QMap<QString, QString> titles;
    const char* posting[] = {"Posting Date", "Document Type", "Document No.", "Account Type", "Account No.",
                             "Description", "Currency Code", "Gen. Posting Type", "Gen. Bus. Posting Group",
                             "Gen. Prod. Posting Group", "GST Bus. Posting Group", "GST Prod. Posting Group",
                             "Amount", "Amount (LCY)", "GST Amount", "Bal. Account Type", "Bal. Account No.",
                             "Bal. Gen. Bus. Posting Group", "Bal. Gen. Prod. Posting Group"};
    // The nineteen titles are fixed for this sheet and fill A1 to S1 whatever the layout holds.
    for (int c = 0; c < 19; ++c)
        titles[sheet::columnLetters(c) + qs("1")] = qs(posting[c]);
    // The layout alone decides where a value lands: DNO is set to column B here, so DOC1 stands
    // there whatever the title above it says. Both credits come out negative, -60.00 and -40.00,
    // although only one was stored that way.
    EXPECT_EQ(textCells(sheetOf(sheets, 0)),
              merged(titles, rowsOf({{"05/02/2024", "DOC1", "Bank Account", "2100", "-60.00", "BANK"},
                                     {"05/02/2024", "DOC1", "", "2200", "-40.00"},
                                     {"05/02/2024", "DOC1", "G/L Account", "5000", "1,234.50", "SALARY ACCOUNT"}},
                                    2)));

    // Headers and details: the header values under their GL ID keys, the
    // details titled by the rows' DESC; no cost-centre text without its row.
    sheets = run("WEN", "wen.xls",
                 {{"D10", "A", "CST", "", "COST"}, {"D11", "B", "ACT#", "", "ACCOUNT"}, {"D12", "C", "AMT", "", "AMOUNT"},
                  {"D13", "D", "CSTDE", "", "CENTRE"}});
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheetOf(sheets, 0).value(qs("name")).toString(), qs("Journal_Headers"));
    // The settings are stored under BTCHENTR and SWREVERS while the titles read BTCHENTRY and
    // SWREVERSE, so key and title must be kept apart. A key without a setting, such as SRCELEDGER,
    // keeps its title over an empty cell.
    EXPECT_EQ(textCells(sheetOf(sheets, 0)),
              rowsOf({{"BATCHID", "BTCHENTRY", "SRCELEDGER", "SRCETYPE", "FSCSYR", "SWEDIT", "SWREVERSE", "JRNLDESC",
                       "FSCSPERD"},
                      {"B7", "1", "", "", "", "", "N"}},
                     1));
    EXPECT_EQ(sheetOf(sheets, 1).value(qs("name")).toString(), qs("Journal_Details"));
    EXPECT_EQ(textCells(sheetOf(sheets, 1)),
              rowsOf({{"COST", "ACCOUNT", "AMOUNT", "CENTRE"},
                      {"CC1", "2100", "-60.00", "HEAD OFFICE"},
                      {"", "2200", "-40.00"},
                      {"CC1", "5000", "1,234.50", "HEAD OFFICE"}},
                     1));

    // Typed lines: "'" keeps text, a bracketed amount is negative, numbers
    // are numbers; the month as "Jan24 PAYROLL".
    sheets = run("VUN", "vun.xls",
                 {{"D10", "A", "LN", ""}, {"D11", "E", "ACT#", ""}, {"D12", "G", "DEPM", ""}, {"D13", "J", "CUR", ""},
                  {"D14", "K", "AMT", ""}, {"D15", "S", "DATE", ""}, {"D16", "T", "FIX", "X1"}});
    // This map is put together in three steps: fixed titles, the lines' own cells, then the two
    // columns that repeat on every line.
    QMap<QString, QString> e;
    // No titles stand in O to R, so the list jumps from N1 to S1.
    const std::pair<const char*, const char*> typedTitles[] = {
        {"A1", "Line"},     {"B1", "Line #"},  {"C1", "Unit"},     {"D1", "Ledger"},  {"E1", "Account"},
        {"F1", "Oper Unit"}, {"G1", "Dept ID"}, {"H1", "Project"},  {"I1", "Affiliate"}, {"J1", "Currency"},
        {"K1", "Amount"},   {"L1", "N/R"},     {"M1", "Rate Type"}, {"N1", "Rate"},    {"S1", "Description"},
        {"T1", "Open Item Key"}};
    for (const auto& [cell, title] : typedTitles)
        e[qs(cell)] = qs(title);
    // Accounts and amounts arrive as numbers, but the department 0042 stays a text, since as a
    // number it would lose its leading zeros. It appears only in row 4, the line that was given a
    // department.
    e.insert(rowsOf({{num("1"), "", "", "", num("2100"), "", "", "", "", "SGD", amt("-60")},
                     {num("2"), "", "", "", num("2200"), "", "", "", "", "SGD", amt("-40")},
                     {num("3"), "", "", "", num("5000"), "", "0042", "", "", "SGD", amt("1234.5")}},
                    2));
    for (int row = 2; row <= 4; ++row) {
        // DATE means something else on this sheet: it prints the journal's month, January, and not
        // the February day the request's clock is set to.
        e[qs("S%1").arg(row)] = qs("Jan24 PAYROLL");
        e[qs("T%1").arg(row)] = qs("X1");
    }
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)), e);
}

TEST_P(CustomerSheetsTest, OrderSheetOfTheSummaryLinesUnderItsOwnTemplateCode)
{
    // The summary lines go in as E2 then E1 and are expected in the file as E1 then E2, so the
    // sheet must not depend on the order of insertion.
    summary("D", "5000", "SALARIES", "CC1", "OFFICE", "", "7", "L1", "100.00", "D1", "E2");
    summary("C", "2100", "NET PAY", "CC1", "OFFICE", "", "8", "L2", "100.00", "", "E1");
    // The order sheet's rows are kept under their own code, not the layout's.
    layout("MOXU2", "D10", "A", "FIX", "WRONG");
    // FIELD copies the column named by its parameter, here LINE, so the rows end in 8 and 7. BAD
    // is no known code and must give "ERRR". AMT- turns the credit into -100.00 and leaves the
    // debit positive.
    const char* rows[][4] = {{"D10", "A", "EMPCODE", ""}, {"D11", "B", "AMT-", ""}, {"D12", "C", "DR_CR", ""},
                             {"D13", "D", "JNDT", ""},    {"D14", "E", "DEP", ""},  {"D15", "F", "FIELD", "LINE"},
                             {"D16", "G", "BAD", ""}};
    for (const auto& row : rows)
        layout("MOXU3", row[0], row[1], row[2], row[3]);
    journal::JournalExportRequest r = request("MOXU2", "moxu2.xls");
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    const QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheetOf(sheets, 0).value(qs("name")).toString(), qs("Order"));
    // All fifteen titles are written even though the layout fills only A to G, and the titles do
    // not follow the layout: DR_CR is placed in column C, under DEAL_REF.
    EXPECT_EQ(textCells(sheetOf(sheets, 0)),
              rowsOf({{"EMPID", "EMP_NAME", "DEAL_REF", "Doc Date", "PAY_CO_CD", "CHG_CO_CD", "POSTING DATE", "DOC CCY",
                       "GLCODE", "AMT", "DRCR", "CPTID", "KOSTL", "SGTXT", "XREF3"},
                      {"E1", "-100.00", "C", "", "", "8", "ERRR"},
                      {"E2", "100.00", "D", "", "D1", "7", "ERRR"}},
                     1));
}

TEST_P(CustomerSheetsTest, TypedLayoutsWithTheirTotalsUnderTheLines)
{
    // The three lines balance, 1234.50 against 1000.00 + 234.50, which is what lets the totals
    // below come out as zero or as two equal sums.
    postedLine("U1", "D", "5000", "SALARIES", "CC1", "1234.50", "31/01/2024");
    postedLine("U1", "C", "2100", "NET PAY", "CC1", "1000.00", "31/01/2024");
    postedLine("U1", "C", "2200", "CPF", "", "234.50", "31/01/2024");
    // A GL ID setting named as a formula code gives the cell, never the code.
    glpara("GL1", "REF", "R-1");
    ui::CountingProgress progress;

    // For this layout the fourth text is the column title. The REF row has none, so D1 stays
    // without a cell while its setting R-1 still appears on each line.
    const char* moxu[][4] = {{"D10", "A", "LN", "LINE"},   {"D11", "B", "ACT#", "ACCOUNT"}, {"D12", "C", "AMT", "AMOUNT"},
                             {"D13", "D", "REF", ""},      {"D14", "E", "DR_CR", "SIDE"}};
    for (const auto& row : moxu)
        layout("MOXU", row[0], row[1], row[2], row[3]);
    journal::JournalExportRequest r = request("MOXU", "moxu.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    const QStringList said = prompt_.texts();
    // Guards the next line, which takes the last but one message; with fewer than two, that index
    // would be out of range.
    ASSERT_GE(said.size(), 2);
    EXPECT_EQ(said.at(said.size() - 2), qs("Create older MOXU file!"));
    EXPECT_EQ(prompt_.last(), qs("File successfully generated in ") + r.file1);
    QJsonArray sheets = readBack(r.file1);
    // Three lines on rows 2 to 4, row 5 empty, the total on row 6 in the
    // last template row's column.
    QMap<QString, QString> e = rowsOf({{"LINE", "ACCOUNT", "AMOUNT", "", "SIDE"},
                                       {num("1"), num("2100"), amt("-1000"), "R-1", "C"},
                                       {num("2"), num("2200"), amt("-234.5"), "R-1", "C"},
                                       {num("3"), num("5000"), amt("1234.5"), "R-1", "D"}},
                                      1);
    // The signed lines sum to -1000 - 234.5 + 1234.5 = 0. The zero stands in E, under SIDE,
    // because E belongs to the last template row; the amounts themselves are in C.
    e[qs("E6")] = amt("0");
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)), e);

    const char* woslip[][5] = {{"D10", "A", "DDATE", "", "DATE"},   {"D11", "B", "ACT#", "", "ACCOUNT"},
                               {"D12", "C", "D_AMT", "", "DEBIT"},  {"D13", "D", "C_AMT", "", "CREDIT"},
                               {"D14", "E", "GLDES", "", "TEXT"},   {"D15", "F", "OTHER", "", ""}};
    // The title goes in as the last argument here, not as the parameter used for the layout above,
    // so the two sets of rows cannot be swapped.
    for (const auto& row : woslip)
        layout("WOSLIP", row[0], row[1], row[2], row[3], "", row[4]);
    r = request("WOSLIP", "woslip.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    sheets = readBack(r.file1);
    // Both amount columns are filled on every line, with 0 on the side that does not apply, and
    // credits are positive. The totals are 1234.5 in C and 1000 + 234.5 = 1234.5 in D, one blank
    // row below the lines.
    e = rowsOf({{"DATE", "ACCOUNT", "DEBIT", "CREDIT", "TEXT"},
                {"31/01/2024", num("2100"), amt("0"), amt("1000"), "NET PAY", "ERRR"},
                {"31/01/2024", num("2200"), amt("0"), amt("234.5"), "CPF", "ERRR"},
                {"31/01/2024", num("5000"), amt("1234.5"), amt("0"), "SALARIES", "ERRR"},
                {},
                {"", "", amt("1234.5"), amt("1234.5")}},
               1);
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)), e);
    // The credit total's column fits "1,000.00" and "1,234.50".
    EXPECT_EQ(sheetOf(sheets, 0).value(qs("widths")).toObject().value(qs("D")).toDouble(), 10.0);

    ui::CountingProgress stopped(1);
    r.file1 = file("woslip-stopped.xls");
    // A stopped run must return false, tell the user so as its last message, and leave no file
    // under the new name.
    EXPECT_FALSE(journal::RunJournalExport(db(), r, prompt_, stopped));
    EXPECT_EQ(prompt_.last(), qs(journal::kExportStoppedMessage));
    EXPECT_FALSE(QFile::exists(r.file1));
}

TEST_P(CustomerSheetsTest, TemplateWorkbookPairWithTheEmployeesLines)
{
    postedLine("U1", "D", "5000", "SALARIES", "CC1", "1234.50");
    postedLine("U1", "C", "2100", "NET PAY", "CC1", "1000.00");
    postedLine("U1", "C", "2200", "CPF", "", "234.50");
    glpara("GL1", "COMID", "VP01");
    // E1 has a line on each side, so the second file can show that a credit and a debit both come
    // out positive. E9 is given no EMPLOYEE row below, which covers a line whose employee cannot
    // be found.
    summary("C", "2100", "NET PAY", "CC1", "OFFICE", "", "1", "L1", "1000.00", "", "E1");
    summary("D", "5000", "SALARIES", "CC1", "OFFICE", "", "1", "L1", "1000.00", "", "E1");
    summary("D", "5000", "SALARIES", "CC1", "OFFICE", "", "1", "L1", "50.00", "", "E9");
    insert("EMPLOYEE", {{"EMP_NO", t("E1")}, {"EMP_NAME", t("TAN AH KOW")}, {"SURNAME", t("TAN")},
                        {"EMP_ALIAS", t("AK")}, {"FCURR_CODE", t("SGD")}, {"BATCH_NO", t("B01")}});
    // H rows name a whole cell such as C2, D rows the column of a repeated line, F rows a column
    // of the footer. MTH gives the month as "1" for January.
    const char* journalRows[][4] = {{"H10", "C2", "COMID", ""}, {"H11", "A1", "FIX", "JOURNAL"}, {"H12", "D2", "MTH", ""},
                                    {"D10", "A", "LN", ""},     {"D11", "B", "ACT#", ""},       {"D12", "C", "AMT", ""},
                                    {"D13", "D", "DR_CR", ""},  {"D14", "E", "NONE", ""},       {"F10", "A", "FIX", "END"},
                                    {"F11", "C", "AMOUNT", ""}};
    for (const auto& row : journalRows)
        layout("BORVINTA", row[0], row[1], row[2], row[3]);
    // The second workbook takes its rows from a layout code of its own, BORVINT2. Its H rows name
    // only a column, and their texts land in row 1.
    const char* employeeRows[][4] = {{"H10", "A", "FIX", "EMPLOYEE"}, {"H11", "B", "FIX", "AMOUNT"},
                                     {"D10", "A", "SNAME", ""},      {"D11", "B", "FIELD", "AMOUNT"},
                                     {"D12", "C", "ALIAS", ""},      {"D13", "D", "FCURR", ""},
                                     {"D14", "E", "BATCH_NO", ""},   {"D15", "F", "DATE", ""},
                                     {"D16", "G", "FIX", "X"},       {"D17", "H", "FIELD", "GLCODE"},
                                     {"D18", "I", "OTHER", ""}};
    for (const auto& row : employeeRows)
        layout("BORVINT2", row[0], row[1], row[2], row[3]);
    journal::JournalExportRequest r = request("BORVINTA", "borvinta.xls");
    r.file2 = file("borvint2.xls");
    // The pay date feeds the DATE column of the employees' file, expected there as "'2024/01/31"
    // with a leading apostrophe.
    r.payDate = QDate(2024, 1, 31);
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    // The closing message names the second file, but only the first is handed to openFile.
    EXPECT_EQ(prompt_.last(), qs("File successfully generated in ") + r.file2);
    EXPECT_EQ(opened_, QStringList{r.file1});

    // Lines by side and account from row 4, the footer two rows below the
    // last line against the last line; every cell a text.
    QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheetOf(sheets, 0).value(qs("name")).toString(), qs("JN"));
    QMap<QString, QString> e = rowsOf({{"JOURNAL"}, {"", "", "VP01", "1"}}, 1);
    // Lines take rows 4 to 6, so the footer falls on row 8. Its AMOUNT is that of the last line,
    // 1234.50, and not a sum, which would be 0.00 for these balanced lines. DR_CR gives 50 on
    // credits and 40 on debits, and the NONE column stays empty.
    e.insert(rowsOf({{"1.00", "2100", "-1000.00", "50"},
                     {"2.00", "2200", "-234.50", "50"},
                     {"3.00", "5000", "1234.50", "40"},
                     {},
                     {"END", "", "1234.50"}},
                    4));
    EXPECT_EQ(textCells(sheetOf(sheets, 0)), e);

    // The employees' lines: the amount field positive on either side, an
    // employee without a row gives empty names, an unknown code nothing.
    sheets = readBack(r.file2);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheetOf(sheets, 0).value(qs("name")).toString(), qs("JN"));
    EXPECT_EQ(textCells(sheetOf(sheets, 0)),
              rowsOf({{"EMPLOYEE", "AMOUNT"},
                      {"TAN", "1000.00", "AK", "SGD", "B01", "'2024/01/31", "'X", "2100"},
                      {"TAN", "1000.00", "AK", "SGD", "B01", "'2024/01/31", "'X", "5000"},
                      {"", "50.00", "", "", "", "'2024/01/31", "'X", "5000"}},
                     1));

    // With a template workbook the journal goes into its sheet "JN", the
    // template's own cells kept.
    sheet::Workbook templ;
    templ.addSheet(qs("Cover")).set(0, 0, sheet::CellValue::str(qs("COVER")));
    // Row and column count from zero, so set(1, 0) is A2. The journal's header rows write A1, C2
    // and D2, which leaves A2 free to show whether the template's own cell survives.
    templ.addSheet(qs("JN")).set(1, 0, sheet::CellValue::str(qs("KEPT")));
    const QString templatePath = file("template.xls");
    sheet::write(templ, templatePath, sheet::Format::Xls);
    // The template's path is stored under the layout's code, unlike COMID, which belongs to the GL
    // ID. The temporary byte array lives until the call has returned, so the pointer is good for
    // that long.
    glpara("BORVINTA", "EXCEL", templatePath.toUtf8().constData());
    r.file1 = file("borvinta2.xls");
    r.file2 = file("borvint2b.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    sheets = readBack(r.file1);
    // Two sheets and not three: the journal fills the template's existing "JN" and adds none
    // beside it.
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(textCells(sheetOf(sheets, 0)), rowsOf({{"COVER"}}, 1));
    e[qs("A2")] = qs("KEPT");
    EXPECT_EQ(textCells(sheetOf(sheets, 1)), e);

    // A template that cannot be found, or a stop, writes neither file.
    db::Query::run(db(), qs("UPDATE GLPARA SET PARAMETER = :P WHERE CODE = 'BORVINTA'"), {{qs("P"), file("missing.xls")}});
    // Both attempts below use these new names, so the two checks at the end cover the failed run
    // as well as the stopped one.
    r.file1 = file("borvinta3.xls");
    r.file2 = file("borvint2c.xls");
    EXPECT_THROW(journal::RunJournalExport(db(), r, prompt_, progress), Error);
    // The setting is removed before the stopped run; otherwise the missing template would throw
    // again and the stop would not be reached.
    db::Query::run(db(), qs("DELETE FROM GLPARA WHERE CODE = 'BORVINTA'"));
    ui::CountingProgress stopped(4);
    EXPECT_FALSE(journal::RunJournalExport(db(), r, prompt_, stopped));
    EXPECT_FALSE(QFile::exists(r.file1));
    EXPECT_FALSE(QFile::exists(r.file2));
}

TEST_P(CustomerSheetsTest, PayrollDistributionOfTheEmployeesTheUserMaySee)
{
    // E4 is outside the user's scope (hidden wages), E5 another user's.
    const char* staff[][4] = {{"E1", "ALICE", "DBS", ""}, {"E2", "BOB", "CHEQ", "R2"}, {"E3", "CAROL", "", ""},
                              {"E4", "DAN", "DBS", ""},   {"E5", "EVE", "DBS", ""}};
    for (const auto& e : staff) {
        insert("EMPLOYEE", {{"EMP_NO", t(e[0])}, {"EMP_NAME", t(e[1])}, {"BANK_ID", t(e[2])}, {"REFERENCE_NO", t(e[3])}});
        // E5 is assigned to U2 and drops out through EMPSERV. E4 is assigned to U1 like the rest
        // and can be dropped only by the request's employeeScope, so the two limits are checked
        // apart.
        insert("EMPSERV", {{"EMP_NO", t(e[0])}, {"USERID", t(qstrcmp(e[0], "E5") == 0 ? "U2" : "U1")}});
    }
    // The amounts of E4 and E5 are large or odd so that a leak shows. Over E1 to E3 the totals are
    // 3000 + 1500.50 + 800 = 5300.50 nett, 7.50 + 5.40 = 12.90 levy, 300 foreign worker levy and
    // 1200 CPF.
    const char* pay[][5] = {{"E1", "3000.00", "7.50", "0", "1200.00"}, {"E2", "1500.50", "5.40", "300.00", "0"},
                            {"E3", "800.00", "0", "0", "0"},         {"E4", "9999.00", "9.00", "9.00", "9.00"},
                            {"E5", "7777.00", "1.00", "0", "0"}};
    for (const auto& p : pay)
        insert("P_HTRX", {{"PERIOD", t("202401")}, {"CYCLE", t("E")}, {"EMPCODE", t(p[0])}, {"NETT_WAGE", m(p[1])},
                          {"SDF", m(p[2])}, {"FWL", m(p[3])}, {"TOTAL_CPF", m(p[4])}});
    // The two loans of E1 must join as -75. The allowance BONUS is positive and belongs on neither
    // sheet, CDAC, MOSQ and SINDA go to the contribution sheet instead of the deductions, and the
    // loan of -3.00 gets an earlier period in the loop below.
    const char* items[][3] = {{"E1", "CDAC", "-2.00"},  {"E1", "LOAN", "-50.00"}, {"E1", "LOAN", "-25.00"},
                              {"E2", "MOSQ", "-5.00"},  {"E2", "UNION", "-10.00"}, {"E1", "BONUS", "100.00"},
                              {"E4", "LOAN", "-99.00"}, {"E3", "SINDA", "-1.00"},  {"E1", "LOAN", "-3.00"}};
    int no = 0;
    // The -3.00 item alone is dated 202312, so a total of -78 would mean the period was ignored.
    // QLatin1String makes the comparison go by content rather than by pointer, and the running NO
    // keeps the repeated LOAN rows of E1 distinct.
    for (const auto& i : items)
        insert("P_DTRXAW", {{"PERIOD", t(i[0] == QLatin1String("E1") && i[2] == QLatin1String("-3.00") ? "202312" : "202401")},
                            {"CYCLE", t("E")}, {"EMPCODE", t(i[0])}, {"ALLW_DED_CODE", t(i[1])}, {"NO", ++no},
                            {"AMOUNT", m(i[2])}});
    // SEQ runs against the order of the codes: 6000 comes first with 1, 2100 second. The chart's
    // DESC for 2100 is NET while the posted line says NET PAY, so the sheet shows which of the two
    // it prints.
    insert("GLCODE", {{"GLCODE", t("6000")}, {"DESC", t("SALARIES")}, {"SEQ", 1}});
    insert("GLCODE", {{"GLCODE", t("2100")}, {"DESC", t("NET")}, {"SEQ", 2}});
    // 100.005 sits on half a cent and has to be written as 100.01.
    postedLine("U1", "D", "6000", "SALARIES", "CC2", "100.005");
    postedLine("U1", "D", "6000", "SALARIES", "CC1", "50.00");
    postedLine("U1", "D", "6000", "SALARIES", "CC1", "-20.00");
    postedLine("U2", "C", "2100", "NET PAY", "CC1", "130.01");
    postedLine("U1", "D", "9999", "NOT IN THE CHART", "CC9", "1.00");

    journal::JournalExportRequest r = request("PIX", "pix.xls");
    // The scope begins with AND because it is a condition to be joined to a query that already has
    // others, and it names EMPLOYEE, so that table must be part of the query.
    r.employeeScope = common::SqlFilter::constant(qs(" AND EMPLOYEE.EMP_NO <> 'E4'"));
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    const QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 4);
    const QStringList names{qs("Cost Centre Allocation"), qs("Deduction"), qs("Salary Payment"), qs("CPF Contribution")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sheetOf(sheets, i).value(qs("name")).toString(), names[i]);
    // Every cost centre of the journal has a column; an account outside the
    // chart has no row; amounts to the cent, a negative line taken off.
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)),
              rowsOf({{"GLCODE", "DESCRIPTION", "CC1", "CC2", "CC9"},
                      {num("6000"), "SALARIES", num("30"), num("100.01"), num("0")},
                      {num("2100"), "NET PAY", num("130.01"), num("0"), num("0")}},
                     1));
    // Only LOAN and UNION remain: one row per employee and code, amounts kept negative. The
    // contribution sheet below shows its deductions as positive figures.
    EXPECT_EQ(shownCells(sheetOf(sheets, 1)),
              rowsOf({{"EMP_NO", "EMP_NAME", "ALLW_DED_CODE", "AMOUNT"},
                      {"E1", "ALICE", "LOAN", num("-75")},
                      {"E2", "BOB", "UNION", num("-10")}},
                     1));
    // The bank total leaves out the cheque payee and the employee without a bank.
    EXPECT_EQ(shownCells(sheetOf(sheets, 2)),
              rowsOf({{"EMPLOYEE#", "EMPLOYEE NAME", "BANK CODE", "REFERENCE", "NETT WAGE"},
                      {"E2", "BOB", "CHEQ", "R2", num("1500.5")},
                      {"BANK GIRO", "", "BANK GIRO", "", num("3000")}},
                     1));
    // The levy of 12.90 in whole dollars.
    EXPECT_EQ(shownCells(sheetOf(sheets, 3)),
              rowsOf({{"DESCRIPTION", "AMOUNT"},
                      {"CDAC", num("2")},
                      {"MOSQ", num("5")},
                      {"SINDA", num("1")},
                      {"Skilled Development Fund", num("12")},
                      {"Foreign Worker Levy", num("300")},
                      {"CPF Contribution", num("1200")},
                      {"Accrued Nett Pay", num("5300.5")}},
                     1));

    // Without deductions the sheet stays empty, titles and all.
    db::Query::run(db(), qs("DELETE FROM P_DTRXAW"));
    r.file1 = file("pix2.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_TRUE(shownCells(sheetOf(readBack(r.file1), 1)).isEmpty());
}

TEST_P(CustomerSheetsTest, ShopSalarySummaryWithHeadCountsTotalsAndPaymentBreakdown)
{
    insert("CODE", {{"CATEGORY", t("MAP")}, {"CODE", t("M1")}, {"DESC", t("LOCAL STAFF")}});
    insert("CODE", {{"CATEGORY", t("MAP")}, {"CODE", t("M2")}, {"DESC", t("FOREIGN STAFF")}});
    insert("CODE", {{"CATEGORY", t("CST")}, {"CODE", t("S1")}, {"MAPCODE", t("101")}, {"DESC", t("ORCHARD")}});
    insert("CODE", {{"CATEGORY", t("CST")}, {"CODE", t("S2")}, {"MAPCODE", t("102")}, {"DESC", t("TAMPINES")}});
    // The code #01 stands for "all" in either position: M1 with #01 is the row total 3, #01 with
    // S1 the column total 3, and #01 with #01 the overall 4. The totals are thus stored rows, not
    // sums made by the test.
    const char* counts[][3] = {{"M1", "S1", "2"},  {"M1", "S2", "1"},  {"M1", "#01", "3"}, {"M2", "S1", "1"},
                               {"M2", "#01", "1"}, {"#01", "S1", "3"}, {"#01", "S2", "1"}, {"#01", "#01", "4"}};
    for (const auto& c : counts)
        insert("P_HIST3", {{"USERID", t("U1")}, {"DEPT_CODE", t(c[0])}, {"CAT_CODE", t(c[1])}, {"COL_VAL1", m(c[2])}});
    // Another user's head count for M2 in S2. The sheet must show 0 there, so these figures are
    // limited to the request's user, unlike the posted lines of the two tests that export a line
    // of U2.
    insert("P_HIST3", {{"USERID", t("U2")}, {"DEPT_CODE", t("M2")}, {"CAT_CODE", t("S2")}, {"COL_VAL1", m("9")}});
    insert("GLCODE", {{"GLCODE", t("6000")}, {"DESC", t("SALARY")}, {"SEQ", 1}});
    insert("GLCODE", {{"GLCODE", t("6100")}, {"DESC", t("ALLOWANCE")}, {"SEQ", 2}});
    auto line = [&](const char* side, const char* account, const char* centre, const char* glLine, const char* amount,
                    const char* desc = "", const char* char1 = "") {
        insert("GLCOST", {{"USERID", t("U1")}, {"DEBIT_CREDIT", t(side)}, {"GLCODE", t(account)}, {"COST_CENTRE", t(centre)},
                          {"GLLINE", t(glLine)}, {"AMOUNT", m(amount)}, {"GLDESC", t(desc)}, {"CHAR1", t(char1)}});
    };
    line("D", "6000", "S1", "L1", "1000.00");
    line("D", "6000", "S2", "L1", "500.00");
    line("D", "6000", "S1", "L2", "200.00");   // the same account on another line: a row of its own
    line("D", "6100", "S3", "L3", "70.00");    // a shop without its code row
    line("D", "6100", "", "L3", "30.00");      // no cost centre: a column of its own
    // CHAR1 is appended to the description just as stored, its leading space included: "NETT" and
    // " JAN" give "NETT JAN". The credits of 1500.00 and 300.00 equal the debits of 1800.00, so
    // the closing difference is zero.
    line("C", "2000", "", "L9", "1500.00", "NETT", " JAN");
    line("C", "2100", "", "L9", "300.00", "CPF");

    journal::JournalExportRequest r = request("KEDRIL", "kedril.xls");
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    // The whole list is compared, so the shop without a code row is reported once and this layout
    // ends without a completion message. The export still goes on, and S3 heads its column by its
    // own code where the others show the mapped numbers 101 and 102.
    EXPECT_EQ(prompt_.texts(), QStringList{qs("unable to locate Code : S3")});
    const QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheetOf(sheets, 0).value(qs("name")).toString(), qs("MONTHLY SALARY SUMMARY"));
    // Columns: no cost centre C, S1 D, S2 E, S3 F, TOTAL G.
    QMap<QString, QString> e = rowsOf(
        {{qs("MONTHLY SALARY SUMMAY REPORT FOR THE MONTH OF :January 2024 - ALL STAFF")},
         {"", "", "", num("101"), num("102"), "S3", "TOTAL"},
         {"LOCAL STAFF", "", num("0"), num("2"), num("1"), num("0"), num("3")},
         {"FOREIGN STAFF", "", num("0"), num("1"), num("0"), num("0"), num("1")},
         {},
         {"Total", "", "", num("3"), num("1"), "", num("4")},
         {},
         {"SHOP NO", "", "", num("101"), num("102"), "S3"},
         {"", "A/C CODE", "", "ORCHARD", "TAMPINES", "", "TOTAL"},
         {"SALARY", "6000", num("0"), num("1000"), num("500"), num("0"), amt("1500")},
         {"SALARY", "6000", num("0"), num("200"), num("0"), num("0"), amt("200")},
         {"ALLOWANCE", "6100", num("30"), num("0"), num("0"), num("70"), amt("100")},
         {"TOTAL", "", amt("30"), amt("1200"), amt("500"), amt("70"), amt("1800")},
         {},
         {},
         {"PAYMENT BREAKDOWN", "AMOUNT", "CREDIT ENTRY"},
         {},
         {"NETT JAN", amt("1500"), num("2000")},
         {"CPF", amt("300"), num("2100")},
         {"TOTAL SALARIES & CPF : ", amt("1800")},
         {},
         {"Difference must be zero : ", amt("0")}},
        2);
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)), e);
    const QJsonObject formulas = sheetOf(sheets, 0).value(qs("formulas")).toObject();
    // The head counts by group in G4 and G5 are plain numbers; G7 is the one head count that is a
    // formula. The payment total starts at the blank row 18, so it reads SUM(B$18:B$20) for lines
    // in rows 19 and 20. The last cell subtracts it from the debit total: 1800 - 1800 = 0.
    QMap<QString, QString> expected{{qs("G7"), qs("SUM(C$7:F$7)")},       {qs("G11"), qs("SUM(C$11:F$11)")},
                                    {qs("G12"), qs("SUM(C$12:F$12)")},    {qs("G13"), qs("SUM(C$13:F$13)")},
                                    {qs("C14"), qs("SUM(C$11:C$13)")},    {qs("D14"), qs("SUM(D$11:D$13)")},
                                    {qs("E14"), qs("SUM(E$11:E$13)")},    {qs("F14"), qs("SUM(F$11:F$13)")},
                                    {qs("G14"), qs("SUM(G$11:G$13)")},    {qs("B21"), qs("SUM(B$18:B$20)")},
                                    {qs("B23"), qs("$G$14-$B$21")}};
    // Copying the formulas into a map of the same type lets the whole sets be compared, so an
    // unexpected formula fails too.
    QMap<QString, QString> got;
    for (auto it = formulas.begin(); it != formulas.end(); ++it)
        got.insert(it.key(), it.value().toString());
    EXPECT_EQ(got, expected);
}

TEST_P(CustomerSheetsTest, MappedTableReportByItsColumnMapping)
{
    createTables({"COLUMN_TO_XLS_MAP_SETUP"});
    auto map = [&](const char* group, const char* table, const char* column, const char* caption, int order) {
        insert("COLUMN_TO_XLS_MAP_SETUP", {{"GROUP_CODE", t(group)}, {"TABLE_NAME", t(table)}, {"COLUMN_NAME", t(column)},
                                           {"EXCEL_COLUMN_NAME", t(caption)}, {"COLUMN_ORDER", order}});
    };
    journal::JournalExportRequest r = request("XXX", "mapped.xls");
    ui::CountingProgress progress;
    // No mapping for the group: refused before any file.
    map("OTHER", "GLCODE", "GLCODE", "Account", 1);
    // The inner catch checks the message and throws the error on, because EXPECT_THROW by itself
    // looks only at the type. The one mapping stored so far belongs to the group OTHER, while this
    // request finds its rows under the blank group.
    EXPECT_THROW(
        {
            try {
                journal::RunJournalExport(db(), r, prompt_, progress);
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), qs("Excel group mapping not found!"));
                throw;
            }
        },
        Error);
    EXPECT_FALSE(QFile::exists(r.file1));

    // Captions and columns in the mapping's order; of two tables the first
    // in sorted order; numbers stay numbers.
    map("", "OUTGL_D", "CELL", "Cell", 1);
    // The rows go in as 3, 1, 2, so only sorting by COLUMN_ORDER gives Account, Name, Order.
    // OUTGL_D was stored before GLCODE and must still lose to it by name.
    map("", "GLCODE", "SEQ", "Order", 3);
    map("", "GLCODE", "GLCODE", "Account", 1);
    map("", "GLCODE", "DESC", "Name", 2);
    // A table without rows gives no captions either.
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(opened_, QStringList{r.file1});
    // A file is written and opened even when the table has no rows; it simply holds no cells.
    EXPECT_TRUE(shownCells(sheetOf(readBack(r.file1), 0)).isEmpty());
    insert("GLCODE", {{"GLCODE", t("6000")}, {"DESC", t("SALARIES")}, {"SEQ", 2}});
    insert("GLCODE", {{"GLCODE", t("2100")}, {"DESC", t("NET PAY")}, {"SEQ", 1}});
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    const QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheetOf(sheets, 0).value(qs("name")).toString(), qs("Sheet1"));
    // The account stays a text here although it looks like a number, unlike the typed journal
    // sheets, and only the numeric column SEQ arrives as a number.
    EXPECT_EQ(shownCells(sheetOf(sheets, 0)),
              rowsOf({{"Account", "Name", "Order"}, {"2100", "NET PAY", num("1")}, {"6000", "SALARIES", num("2")}}, 1));

    // A table or column name the company does not have never reaches a
    // statement.
    db::Query::run(db(), qs("UPDATE COLUMN_TO_XLS_MAP_SETUP SET COLUMN_NAME = 'DESC] FROM GLCODE; DROP TABLE GLCODE; --' "
                            "WHERE COLUMN_NAME = 'DESC'"));
    r.file1 = file("mapped-bad.xls");
    EXPECT_THROW(journal::RunJournalExport(db(), r, prompt_, progress), Error);
    // NO_SUCH sorts before OUTGL_D, so it is still the table picked and the run meets the unknown
    // name.
    db::Query::run(db(), qs("UPDATE COLUMN_TO_XLS_MAP_SETUP SET TABLE_NAME = 'NO_SUCH' WHERE TABLE_NAME = 'GLCODE'"));
    EXPECT_THROW(journal::RunJournalExport(db(), r, prompt_, progress), Error);
    EXPECT_FALSE(QFile::exists(r.file1));
    // GLCODE still has its two rows, so neither refused run touched the table.
    EXPECT_EQ(db::Query::scalar(db(), qs("SELECT COUNT(*) FROM GLCODE")).asInt(), 2);
}

// The mapped report lists no table of users' logons or secrets, for any
// user; a table of employees' pay lists only the user's own employees whose
// wages he may see, and its caption row only when it lists one.
TEST_P(CustomerSheetsTest, MappedTableReportRefusesSecretsAndListsOnlyTheWagesTheUserMaySee)
{
    createTables({"COLUMN_TO_XLS_MAP_SETUP", "INTPASS", "PASSSAVE", "PAYPARA"});
    // Clears the mappings first. Of several mapped tables only the first by name is listed, so a
    // mapping left from the previous case could take the place of the one under test. The
    // pre-increment numbers the columns from 1.
    auto mapOnly = [&](const char* table, QList<std::pair<const char*, const char*>> columns) {
        db::Query::run(db(), qs("DELETE FROM COLUMN_TO_XLS_MAP_SETUP"));
        int order = 0;
        for (const auto& [column, caption] : columns)
            insert("COLUMN_TO_XLS_MAP_SETUP", {{"GROUP_CODE", t("")}, {"TABLE_NAME", t(table)}, {"COLUMN_NAME", t(column)},
                                               {"EXCEL_COLUMN_NAME", t(caption)}, {"COLUMN_ORDER", ++order}});
    };
    // Each refused table gets a row, since an empty one would give a blank sheet and a wrongly
    // allowed listing would be harder to notice.
    insert("INTPASS", {{"ID", t("E001")}, {"PASSWORD", t("hash")}});
    insert("PASSSAVE", {{"ID", t("E001")}, {"COMPANY", t("CO1")}, {"PASSWORD", t("hash")}});
    insert("PAYPARA", {{"PASSWORD", t("ocbc")}});
    ui::CountingProgress progress;
    // INTPASS and PASSSAVE are mapped through ID and COMPANY, so the refusal has to hang on the
    // table and not on the column chosen.
    const struct {
        const char* table;
        const char* column;   // a harmless column of it
    } refused[] = {{"INTPASS", "ID"}, {"PASSSAVE", "COMPANY"}, {"PAYPARA", "PASSWORD"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.table);
        mapOnly(c.table, {{c.column, "Value"}});
        journal::JournalExportRequest r = request("XXX", "secrets.xls");
        // Catching by hand lets the message be compared and the loop carry on with the next table;
        // ADD_FAILURE marks the run that returned without an error.
        try {
            journal::RunJournalExport(db(), r, prompt_, progress);
            ADD_FAILURE() << "listed";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), qs("The table %1 keeps users' logons or secrets; a journal export does not list it.")
                                       .arg(qs(c.table)));
        }
        EXPECT_FALSE(QFile::exists(r.file1));
    }

    // E001 and E002 are the user's, E002's wages hidden; E003 is not his.
    for (const char* e : {"E001", "E002", "E003"})
        insert("EMPLOYEE", {{"EMP_NO", t(e)}, {"HIDE_WAGE", t(qs(e) == qs("E002") ? "T" : "")}});
    // Two separate limits are set up: EMPSERV decides whose employees these are, HIDE_WAGE whether
    // the wages may be seen. E002 passes the first and is stopped by the second only when the
    // filter asks for it.
    for (const char* e : {"E001", "E002"})
        insert("EMPSERV", {{"EMP_NO", t(e)}, {"USERID", t("U1")}});
    insert("EMPSERV", {{"EMP_NO", t("E003")}, {"USERID", t("U2")}});
    // The pay rows carry the period 202612 while the request is for January 2024, and they are
    // still listed: the mapped report does not narrow a table to the request's period.
    for (const auto& [e, basic] : {std::pair{"E001", "4100.20"}, std::pair{"E002", "9000.00"}, std::pair{"E003", "5000.00"}})
        insert("P_HTRX", {{"PERIOD", t("202612")}, {"CYCLE", t("1")}, {"EMPCODE", t(e)}, {"BASIC", m(basic)}});
    mapOnly("P_HTRX", {{"EMPCODE", "Employee"}, {"BASIC", "Basic"}});
    const struct {
        const char* user;
        const char* hideWage;
        QList<QStringList> rows;
    } scopes[] = {
        {"U1", "N", {{qs("Employee"), qs("Basic")}, {qs("E001"), num("4100.20")}, {qs("E002"), num("9000.00")}}},
        {"U1", "T", {{qs("Employee"), qs("Basic")}, {qs("E001"), num("4100.20")}}},
        {"U3", "N", {}},
    };
    for (const auto& c : scopes) {
        SCOPED_TRACE(std::string(c.user) + " " + c.hideWage);
        journal::JournalExportRequest r = request("XXX", "pay.xls");
        r.userId = qs(c.user);
        // The scope is set on the request for each case, while the limit to the user's own
        // employees follows from userId, so both have to be given.
        r.employeeScope = common::HideWageFilter(qs(c.hideWage));
        ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
        EXPECT_EQ(shownCells(sheetOf(readBack(r.file1), 0)), rowsOf(c.rows, 1));
    }
}

// Parameterised tests run only once their suite is given parameters, so this line has to name the
// fixture the tests above use.
VELTO_DB_TEST_SUITE(CustomerSheetsTest);

} // namespace
} // namespace velto::test
