// The journal sheets with columns of their own (cost-centre quantities,
// journal-type sheet, segmented accounts) and the numbered general journal
// with its batch number, read back cell by cell by Debian's readers.

#include "employee/tables.h"
#include "journal/writers/automation_journal.h"
#include "journal/writers/batch_input_sheet.h"
#include "journal/writers/fixed_column_journals.h"
#include "journal/writers/fixed_workbooks.h"
#include "journal/writers/journal_export.h"
#include "journal/writers/standard_journal.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include "export_fixture.h"

#include <QDir>

namespace velto::test {
namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

TEST(FixedColumnJournals, TypedInputAsTheSpreadsheetTakesIt)
{
    const std::pair<const char*, double> numbers[] = {{"12.00", 12},       {"(12.00)", -12}, {"-400.25", -400.25},
                                                      {"1,234.50", 1234.5}, {" 40 ", 40},     {".5", 0.5}};
    for (const auto& [typed, value] : numbers) {
        const sheet::CellValue v = journal::TypedInput(qs(typed));
        EXPECT_EQ(v.type, sheet::CellValue::Type::Number) << typed;
        EXPECT_EQ(v.number, value) << typed;
    }
    const std::pair<const char*, const char*> texts[] = {
        {"'0057", "0057"}, {"'12.00", "12.00"}, {"ABC", "ABC"}, {"12.0.0", "12.0.0"}, {"(5", "(5"}, {"-(5)", "-(5)"},
        {"1,23", "1,23"}};
    for (const auto& [typed, text] : texts) {
        const sheet::CellValue v = journal::TypedInput(qs(typed));
        EXPECT_EQ(v.type, sheet::CellValue::Type::Text) << typed;
        EXPECT_EQ(v.text, qs(text)) << typed;
    }
}

TEST(FixedColumnJournals, AccountNumberAndFiscalPeriod)
{
    EXPECT_EQ(journal::SegmentedAccountNumber(qs("12345678"), qs("AB"), qs("1"), qs("23")),
              qs("123456-AB   -1 -23-000-0000"));
    EXPECT_EQ(journal::SegmentedAccountNumber(qs(" 2100 "), QString(), QString(), qs("ABC")),
              qs("2100  -     -  -AB-000-0000"));
    // 8 + 8 + 50 + 10 + 6 + 15 + 50: a count of 7 is 14 blanks and "7".
    const QString line = journal::HeadcountLine(qs("31/01/2024X"), qs("ACC1"), 7, qs("HEAD OFFICE"));
    EXPECT_EQ(line, qs("31/01/20") + qs("31/01/20") + QString(50, QLatin1Char(' ')) + qs("ACC1      ") + QString(6, QLatin1Char(' '))
                        + QString(14, QLatin1Char(' ')) + qs("7") + qs("HEAD OFFICE").leftJustified(50));
    EXPECT_EQ(line.size(), 147);
    EXPECT_EQ(journal::HeadcountLine(QString(), QString(), 1234567890123456, QString()).mid(82, 15), qs("123456789012345"));
    const int cases[][4] = {{2024, 1, 2023, 10}, {2024, 3, 2023, 12}, {2024, 4, 2024, 1}, {2024, 12, 2024, 9}};
    for (const auto& c : cases) {
        const journal::FiscalPeriod f = journal::AprilFiscalPeriod(c[0], c[1]);
        EXPECT_EQ(f.year, c[2]) << c[1];
        EXPECT_EQ(f.period, c[3]) << c[1];
    }
}

class FixedColumnTest : public ExportFixture {
protected:
    journal::JournalExportRequest request(const char* layoutId, const char* name) { return exportRequest(layoutId, name); }
    void journal()
    {
        postedLine("U1", "D", "12345678", "SALARIES", "CC1", "1234.56", "BASIC");
        postedLine("U1", "C", "2100", "NET PAY", "CC1", "1234.56");
        postedLine("U2", "D", "6000", "A VERY LONG DESCRIPTION OF THIS JOURNAL LINE IS CUT", "", "10.00");
        db::Query::run(db(), qs("UPDATE GLCOST SET FAMOUNT = 7.5, DEPARTMENT = '1', DIVISION = '23' WHERE GLCODE = '12345678'"));
        glpara("GL1", "COM", "AB");
    }
    static QString num(const char* v) { return qs("#") + QString::number(QString::fromLatin1(v).toDouble(), 'f', 4) + qs(" General"); }

    QMap<QString, QString> rowsOf(const QList<QStringList>& rows, int firstRow)
    {
        QMap<QString, QString> e;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty())
                    e[sheet::columnLetters(c) + QString::number(firstRow + r)] = rows[r][c];
        return e;
    }
};

TEST_P(FixedColumnTest, ThreeSheetsReadBackCellByCell)
{
    journal();
    ui::CountingProgress progress;
    // Every user's lines, by side, cost centre and account.
    journal::JournalExportRequest r = request("BUXARN", "buxarn.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(prompt_.last(), qs("File successfully generated in ") + r.file1);
    QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("General Journal"));
    EXPECT_EQ(shownCells(sheets.at(0).toObject()),
              rowsOf({{"Description", "Dept", "G/L Code", "Qty", "DR", "CR", "Crncy", "FTE"},
                      {"NET PAY", "CC1", "2100", num("0"), num("0"), num("1234.56"), "SGD"},
                      {"A VERY LONG DESCRIPTION OF THIS JOURNAL LINE IS CUT", "", "6000", num("0"), num("10"), num("0"), "SGD"},
                      {"SALARIES", "CC1", "12345678", num("7.5"), num("1234.56"), num("0"), "SGD"}},
                     1));

    // The user's lines on the sheet of the journal type.
    r = request("GEL", "gel.xls");
    r.reportTypeIndex = 1;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(prompt_.last(), qs("file successfully generated in ") + r.file1);
    sheets = readBack(r.file1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("PY52 - Casual Labour Run"));
    QMap<QString, QString> gel = rowsOf({{"Mondrik Hotel Singapore", "PY52", "Period", "202401"}}, 1);
    gel.insert(rowsOf({{"Comments", "Acct", "Debit", "Credit"},
                       {"NET PAY", "2100", num("0"), num("1234.56")},
                       {"SALARIES", "12345678", num("1234.56"), num("0")}},
                      3));
    EXPECT_EQ(shownCells(sheets.at(0).toObject()), gel);
    r.reportTypeIndex = 7;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    sheets = readBack(r.file1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("Worksheet1"));
    EXPECT_FALSE(shownCells(sheets.at(0).toObject()).contains(qs("B1")));

    // Every user's lines under segmented account numbers; names cut to 40.
    r = request("MAVRI", "mavri.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    sheets = readBack(r.file1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("GL REPORT"));
    EXPECT_EQ(shownCells(sheets.at(0).toObject()),
              rowsOf({{"A/C No.", "A/C Name", "Debit", "Credit"},
                      {"123456-AB   -1 -23-000-0000", qs("SALARIES BASIC").leftJustified(40), num("1234.56"), num("0")},
                      {"2100  -AB   -  -  -000-0000", qs("NET PAY").leftJustified(40), num("0"), num("1234.56")},
                      {"6000  -AB   -  -  -000-0000", "A VERY LONG DESCRIPTION OF THIS JOURNAL ", num("10"), num("0")}},
                     1));

    // A stopped export and a blank name leave no file.
    for (const char* layoutId : {"BUXARN", "GEL", "MAVRI"}) {
        r = request(layoutId, "stopped.xls");
        ui::CountingProgress stopped(1);
        EXPECT_FALSE(journal::RunJournalExport(db(), r, prompt_, stopped)) << layoutId;
        EXPECT_EQ(prompt_.last(), qs(journal::kExportStoppedMessage));
        EXPECT_FALSE(QFile::exists(r.file1)) << layoutId;
        r.file1 = qs("  ");
        EXPECT_THROW(journal::RunJournalExport(db(), r, prompt_, progress), InputError) << layoutId;
    }
}

TEST_P(FixedColumnTest, NumberedGeneralJournalAndItsBatchNumber)
{
    postedLine("U1", "D", "33300", "ACCRUAL", "", "100.00");
    postedLine("U2", "C", "2100", "NET PAY", "CC1", "100.00");
    db::Query::run(db(), qs("INSERT INTO GLCODE (GLCODE, [DESC], CONTROL) VALUES ('2100', 'NET SALARY PAYABLE', ' X ')"));
    glpara("PILVO", "INCR", "57");
    const char* templ[][4] = {{"D10", "C", "LOGP", "YYYY"}, {"D11", "G", "ENTR", "90"},   {"D12", "D", "LOGP", "MM"},
                              {"D13", "E", "LOGP", "DD/MM/YYYY"}, {"D14", "H", "ACT#", ""}, {"D15", "I", "GLDES", ""},
                              {"D16", "M", "CRED", ""},     {"D17", "R", "OREF", ""},   {"D18", "U", "DAMT", ""},
                              {"D19", "V", "CAMT", ""},     {"D20", "X", "CST", ""},    {"D21", "A", "CTRL", ""},
                              {"D22", "B", "ZZZ", ""},      {"D23", "F", "LOGP", ""}};
    for (const auto& t : templ)
        layout("PILVO", t[0], t[1], t[2], t[3]);
    journal::JournalExportRequest r = request("PILVO", "pilvo.xls");
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(prompt_.last(), qs("File successfully generated in ") + r.file1);
    const QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("General Journal"));
    QMap<QString, QString> cells = shownCells(sheets.at(0).toObject());
    QMap<QString, QString> titles;
    for (auto it = cells.begin(); it != cells.end();)
        if (it.key().endsWith(QLatin1Char('1')) && !it.key().endsWith(qs("11"))) {
            titles.insert(it.key(), it.value());
            it = cells.erase(it);
        } else {
            ++it;
        }
    EXPECT_EQ(titles.size(), 68);
    EXPECT_EQ(titles.value(qs("A1")), qs("Division"));
    EXPECT_EQ(titles.value(qs("U1")), qs("Debet"));
    EXPECT_EQ(titles.value(qs("BP1")), qs("TransactionGuid"));
    // Every user's lines by account: 2100, 33300.
    EXPECT_EQ(cells, rowsOf({{"000002", "ERRR", num("2023"), num("10"), "31/01/2024", "", "24900057", "2100",
                              "NET SALARY PAYABLE", "", "", "", "", "", "", "", "", "80000057", "", "", num("0"),
                              num("100"), "", "CC1"},
                             {"", "ERRR", num("2023"), num("10"), "31/01/2024", "", "24900057", "33300", "", "", "", "",
                              "000002", "", "", "", "", "80000057", "", "", num("100"), num("0"), "", ""}},
                            2));
    auto incr = [&] {
        return db::Query::scalar(db(), qs("SELECT PARAMETER FROM GLPARA WHERE CODE = 'PILVO' AND [KEY] = 'INCR'")).asString();
    };
    EXPECT_EQ(incr(), qs("58"));
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(shownCells(readBack(r.file1).at(0).toObject()).value(qs("G2")), qs("24900058"));
    EXPECT_EQ(incr(), qs("59"));

    // 9,999 is the last batch the entry number holds; 10,000 would repeat
    // batch 1,000's entries and is refused before the file or the number.
    db::Query::run(db(), qs("UPDATE GLPARA SET PARAMETER = '9999' WHERE CODE = 'PILVO'"));
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(shownCells(readBack(r.file1).at(0).toObject()).value(qs("R3")), qs("80009999"));
    EXPECT_EQ(incr(), qs("10000"));
    r.file1 = file("pilvo10000.xls");
    try {
        journal::RunJournalExport(db(), r, prompt_, progress);
        ADD_FAILURE() << "batch 10000 was exported";
    } catch (const InputError& e) {
        EXPECT_TRUE(e.message().contains(qs("would repeat those of batch 1000"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(r.file1));
    EXPECT_EQ(incr(), qs("10000"));
    db::Query::run(db(), qs("UPDATE GLPARA SET PARAMETER = '5x' WHERE CODE = 'PILVO'"));
    EXPECT_THROW(journal::RunJournalExport(db(), r, prompt_, progress), InputError);
    EXPECT_FALSE(QFile::exists(r.file1));
}

TEST_P(FixedColumnTest, BatchInputSheet)
{
    postedLine("U1", "D", "5000", "SALARIES", "CC1", "1234.56");
    postedLine("U2", "C", "2100", "NET PAY", "", "1234.56");
    postedLine("U1", "X", "9999", "UNMAPPED", "CC2", "3.00");
    db::Query::run(db(), qs("UPDATE GLCOST SET CREDIT = 3 WHERE GLCODE = '9999'"));
    glpara("GL1", "REF", "PAY0124");
    journal::JournalExportRequest r = request("JOC", "joc.xls");
    r.now = QDateTime(QDate(2026, 12, 28), QTime(8, 0));
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(prompt_.last(), qs("File successfully generated in ") + r.file1);
    const QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("Journal"));
    QMap<QString, QString> cells = shownCells(sheets.at(0).toObject());
    EXPECT_EQ(cells.value(qs("A1")), qs("NEW DOCUMENT? [X = CREATE A NEW DOCUMENT]"));
    EXPECT_EQ(cells.value(qs("V1")), qs("G/L Indicator [BSEG-UMSKZ]"));
    for (auto it = cells.begin(); it != cells.end();)
        it = it.key().endsWith(QLatin1Char('1')) && it.key().size() == 2 ? cells.erase(it) : std::next(it);
    auto amount = [](const char* v) { return qs("#") + QString::number(QString::fromLatin1(v).toDouble(), 'f', 4) + qs(" #,##0.00"); };
    // By account: 2100, 5000, 9999; the head on the first line only.
    QMap<QString, QString> e = rowsOf({{"X", "SA", "20261228", "PAY0124", "50", "", "", "", "", "", "2100", "", "", "", "NET PAY"},
                                       {"", "", "", "", "40", "5000", "CC1", "", "", "", "", "", "", "", "SALARIES"},
                                       {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "UNMAPPED"}},
                                      2);
    e[qs("N2")] = amount("1234.56");
    e[qs("N3")] = amount("1234.56");
    e[qs("N4")] = amount("3");
    EXPECT_EQ(cells, e);

    ui::CountingProgress stopped(1);
    r.file1 = file("joc-stopped.xls");
    EXPECT_FALSE(journal::RunJournalExport(db(), r, prompt_, stopped));
    EXPECT_FALSE(QFile::exists(r.file1));
}

TEST_P(FixedColumnTest, HeadcountFileByCostCentre)
{
    employee::registerTables();
    createTables({"EMPLOYEE", "CTRSETUP"});
    struct Emp {
        const char* no;
        const char* costCentre;   // nullptr: none
        QDate hired, terminated;
    };
    // January 2024.
    const Emp emps[] = {
        {"E1", "CC1", QDate(2020, 1, 1), QDate()},
        {"E2", "CC1", QDate(2020, 1, 1), QDate(2024, 1, 1)},    // left on the first day: counted
        {"E3", "CC1", QDate(2020, 1, 1), QDate(2023, 12, 31)},  // left the day before: not
        {"E4", "CC1", QDate(2024, 1, 31), QDate()},             // hired on the last day: counted
        {"E5", "CC1", QDate(2024, 2, 1), QDate()},              // hired after the month: not
        {"E6", "CC2", QDate(2019, 5, 1), QDate()},
        {"E7", nullptr, QDate(2019, 5, 1), QDate()},
        {"E8", "", QDate(2019, 5, 1), QDate()},
    };
    for (const Emp& e : emps)
        db::Query::run(db(), qs("INSERT INTO EMPLOYEE (EMP_NO, COST_CENTRE_CODE, HIRED_DATE, TERMINATION_DATE) VALUES (:N, :C, :H, :T)"),
                       {{qs("N"), qs(e.no)}, {qs("C"), e.costCentre ? db::Value(qs(e.costCentre)) : db::Value()},
                        {qs("H"), e.hired}, {qs("T"), e.terminated}});
    db::Query::run(db(), qs("INSERT INTO CTRSETUP (CODE, COSTCTR) VALUES ('CC1', 'ACC-100')"));
    db::Query::run(db(), qs("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CST', 'CC1', 'HEAD OFFICE')"));
    journal::JournalExportRequest r = request("DAROST", "headcount.txt");
    r.journalDate = qs("20240131");
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(prompt_.last(), qs("-Export Completed-"));
    QFile f(r.file1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected = (journal::HeadcountLine(qs("20240131"), QString(), 2, QString()) + qs("\r\n")
                                 + journal::HeadcountLine(qs("20240131"), qs("ACC-100"), 3, qs("HEAD OFFICE")) + qs("\r\n")
                                 + journal::HeadcountLine(qs("20240131"), qs("CC2"), 1, qs("CC2")) + qs("\r\n"))
                                    .toLatin1();
    EXPECT_EQ(f.readAll(), expected);
    journal::ExportNameInput in;
    in.layoutId = qs("DAROST");
    EXPECT_EQ(journal::ProposeExportFileNames(db(), in).first, qs("C:\\HEADCOUNT.TXT"));
}

TEST_P(FixedColumnTest, PostingDateSheetAndNegatedDebits)
{
    postedLine("U1", "D", "6100", "CPF Employer ", "", "1234.56", "CH1");
    postedLine("U2", "C", "2100", "NET PAY", "", "1234.56");
    db::Query::run(db(), qs("UPDATE GLCOST SET CHAR2 = ' V1 ', EMPCODE = 'E001 ', COST_CENTRE_DESC = 'HQ' WHERE GLCODE = '6100'"));
    glpara("GL1", "POSTDATE", "31/01/2024");
    journal::JournalExportRequest r = request("OSKE", "oske.xls");
    r.now = QDateTime(QDate(2026, 12, 28), QTime(8, 0));
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(prompt_.last(), qs("File successfully generated in ") + r.file1);
    QJsonArray sheets = readBack(r.file1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("GLREPORT"));
    // By GLDESC: "CPF Employer " before "NET PAY"; the employer's CPF in whole dollars.
    EXPECT_EQ(shownCells(sheets.at(0).toObject()),
              rowsOf({{"Debit/Credit", "Posting date", "Currency", "GL Account", "Indicator 1", "Customer Number/Vendor",
                       "Amount", "Reference", "Invoice Number", "Indicator 2", "Profit Centre/Interoder", "Assignment",
                       "Name(One time)", "City(One time)"},
                      {"Debit", "31/01/24", "SGD", "6100", "V1", "E001", num("1235"), "CPF Employer", "", "CH1", "HQ"},
                      {"Credit", "31/01/24", "SGD", "2100", "", "", num("1234.56"), "NET PAY"}},
                     1));
    db::Query::run(db(), qs("UPDATE GLPARA SET PARAMETER = '' WHERE [KEY] = 'POSTDATE'"));
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(shownCells(readBack(r.file1).at(0).toObject()).value(qs("B2")), qs("28/12/26"));

    // Lines alike in every grouping field are one row; debits negated.
    postedLine("U1", "D", "6100", "CPF Employer ", "", "100.00", "CH1");
    db::Query::run(db(), qs("UPDATE GLCOST SET CHAR2 = ' V1 ', EMPCODE = 'E001 ', COST_CENTRE_DESC = 'HQ', LINE = 3 WHERE GLCODE = '6100'"));
    db::Query::run(db(), qs("UPDATE GLCOST SET HEADER = 'H', DEPARTMENT = 'D1', LINE = 0 WHERE GLCODE = '2100'"));
    r = request("SKEVIN", "skevin.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    sheets = readBack(r.file1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("Journal"));
    EXPECT_EQ(shownCells(sheets.at(0).toObject()),
              rowsOf({{"Customer number", "Currency", "Account Code", "Account Sequence", "Branch", "Amount", "Narrative",
                       "Retail account", "Transaction code", "Department code"},
                      {"", "SGD", "2100", num("0"), "023", num("1234.56"), "", "H", "", "D1"},
                      {" V1 ", "SGD", "6100", num("3"), "023", num("-1334.56"), "CH1"}},
                     1));
}

TEST_P(FixedColumnTest, TimeCardsAndEmployeeJournalHeaders)
{
    postedLine("U1", "D", "5000", "SALARIES", "CC1", "100.00", "E001");
    postedLine("U1", "D", "5100", "OVERTIME", "CC2", "50.00", "E001");
    postedLine("U1", "C", "2100", "NET PAY", "", "150.00", "E002");
    postedLine("U2", "D", "9000", "OTHER", "", "7.00");
    db::Query::run(db(), qs("UPDATE GLCOST SET EMPCODE = 'E001', LINE = 7 WHERE USERID = 'U1' AND DEBIT_CREDIT = 'D'"));
    db::Query::run(db(), qs("UPDATE GLCOST SET EMPCODE = 'E002', LINE = 8 WHERE GLCODE = '2100'"));
    glpara("TASKE", "REFD", "31/01/2024");
    journal::JournalExportRequest r = request("TASKE", "taske.xls");
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("TimeCard"));
    EXPECT_EQ(sheets.at(1).toObject().value(qs("name")).toString(), qs("TimeCard_Time_Detail"));
    EXPECT_EQ(shownCells(sheets.at(0).toObject()),
              rowsOf({{"Sequence Number", "Timecard Number", "Transaction date", "Employee Number", "Reference", "Description",
                       "Total Cost", "Total Hours", "Currency"},
                      {num("1"), "7", "31/01/2024", "E001", "", "", num("1"), num("150"), "SGD"},
                      {num("2"), "8", "31/01/2024", "E002", "", "", num("1"), num("150"), "SGD"}},
                     1));
    EXPECT_EQ(shownCells(sheets.at(1).toObject()),
              rowsOf({{"Sequence Number", "Line Number", "Timecard Number", "Contract Number", "Project Name", "Category",
                       "Billing Type", "Hours", "Unit Cost", "Total Cost", "Payroll Account", "WIP Account", "Comments"},
                      {num("1"), num("100"), "7", "CC1", "", "", num("2"), num("1"), num("100"), num("100"), "5000", "E001"},
                      {num("2"), num("200"), "7", "CC2", "", "", num("2"), num("1"), num("50"), num("50"), "5100", "E001"},
                      {num("3"), num("300"), "8", "", "", "", num("2"), num("1"), num("150"), num("150"), "2100", "E002"}},
                     1));
    // The captions, and only they, yellow with blue letters.
    for (int i = 0; i < 2; ++i) {
        const QJsonObject fills = sheets.at(i).toObject().value(qs("fills")).toObject();
        QStringList expected;
        for (int col = 0; col < (i == 0 ? 9 : 13); ++col)
            expected << QString(QChar('A' + col)) + qs("1");
        expected.sort();
        QStringList got = fills.keys();
        got.sort();
        EXPECT_EQ(got, expected) << i;
        for (const QString& cell : got)
            EXPECT_EQ(fills.value(cell).toVariant().toStringList(), (QStringList{qs("FFFF00"), qs("0000FF")})) << i << cell.toStdString();
    }

    // Headers by CHAR1 (the line without one first), every line once.
    r = request("TASKEGL", "taskegl.xls");
    r.now = QDateTime(QDate(2026, 12, 28), QTime(8, 0));
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 2);
    const QMap<QString, QString> heads = shownCells(sheets.at(0).toObject());
    EXPECT_EQ(heads.value(qs("A2")), qs("000001"));
    EXPECT_EQ(heads.value(qs("A4")), qs("000003"));
    EXPECT_EQ(heads.value(qs("F2")), qs("2024"));
    EXPECT_EQ(heads.value(qs("G2")), qs("01"));
    EXPECT_EQ(heads.value(qs("J2")), qs("Salary on January"));
    EXPECT_EQ(heads.value(qs("K3")), num("150"));   // E001: 100 + 50 debit
    EXPECT_EQ(heads.value(qs("L4")), num("150"));   // E002: 150 credit
    EXPECT_EQ(heads.value(qs("R4")), num("-150"));
    EXPECT_EQ(heads.value(qs("W3")), num("2"));
    EXPECT_EQ(heads.value(qs("X3")), qs("2"));
    EXPECT_EQ(heads.value(qs("N2")), qs("28/12/2026"));
    EXPECT_FALSE(heads.contains(qs("A1")));
    const QMap<QString, QString> lines = shownCells(sheets.at(1).toObject());
    QStringList sequence;
    for (int row = 2; row <= 5; ++row)
        sequence << lines.value(qs("A") + QString::number(row)) + qs("/") + lines.value(qs("F") + QString::number(row));
    EXPECT_EQ(sequence, (QStringList{qs("000000/9000"), qs("000001/5000"), qs("000001/5100"), qs("000002/2100")}));
    EXPECT_FALSE(lines.contains(qs("A6")));

    for (const char* layoutId : {"TASKE", "TASKEGL", "OSKE", "SKEVIN"}) {
        ui::CountingProgress stopped(1);
        r = request(layoutId, "stopped.xls");
        EXPECT_FALSE(journal::RunJournalExport(db(), r, prompt_, stopped)) << layoutId;
        EXPECT_FALSE(QFile::exists(r.file1)) << layoutId;
    }
}

TEST_P(FixedColumnTest, JournalTemplateWorkbookWithItsTotals)
{
    postedLine("U1", "D", "5000", "SALARIES", "CC1", "1234.56");
    postedLine("U2", "C", "2100", "NET PAY", "", "1234.56");
    db::Query::run(db(), qs("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('5000', 'SALARIES', 'P'), ('2100', 'NET', 'B')"));
    const char* cells[][4] = {{"D10", "C", "COMID", ""}, {"D11", "D", "SEG", ""},  {"D12", "E", "ACT", ""},
                              {"D13", "F", "CST", ""},   {"D14", "K", "DR", ""},   {"D15", "L", "CR", ""},
                              {"D16", "M", "DESC", ""},  {"D17", "B", "FIX", "U"}, {"H10", "N", "NOSUCH", ""}};
    for (const auto& c : cells)
        layout("FERU", c[0], c[1], c[2], c[3]);
    journal::JournalExportRequest r = request("FERU", "feru.xls");
    r.companyId = qs("CO1");
    r.journalDate = qs("31/01/2024");
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(prompt_.last(), qs("Export completed!"));
    const QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 1);
    QMap<QString, QString> got = shownCells(sheets.at(0).toObject());
    EXPECT_EQ(got.value(qs("A1")), qs("2"));
    EXPECT_EQ(got.value(qs("C1")), qs("Do not delete these values! They are critical to the operation of the Journal "
                                      "Template. Leave row 1 hidden."));
    EXPECT_EQ(got.value(qs("J11")), qs("31/01/2024"));
    EXPECT_EQ(got.value(qs("M15")), qs("DESCRIPTION"));
    QMap<QString, QString> lines;
    for (auto it = got.cbegin(); it != got.cend(); ++it)
        if (it.key().mid(1).toInt() >= 17)
            lines.insert(it.key(), it.value());
    auto amount = [](const char* v, const char* f = "#,##0.00") {
        return qs("#") + QString::number(QString::fromLatin1(v).toDouble(), 'f', 4) + qs(" ") + qs(f);
    };
    // By account: 2100 (a balance-sheet credit) on row 17, 5000 on row 18;
    // the totals on row 20 over rows 17 to 19.
    EXPECT_EQ(lines, (QMap<QString, QString>{{qs("B17"), qs("U")},      {qs("C17"), qs("CO1")},
                                            {qs("D17"), qs("'000")},   {qs("E17"), qs("'000")},
                                            {qs("F17"), qs("'0000")},  {qs("L17"), amount("1234.56")},
                                            {qs("M17"), qs("NET PAY")}, {qs("B18"), qs("U")},
                                            {qs("C18"), qs("CO1")},    {qs("D18"), qs("'990")},
                                            {qs("E18"), qs("'999")},   {qs("F18"), qs("'CC1")},
                                            {qs("K18"), amount("1234.56")}, {qs("M18"), qs("SALARIES")},
                                            {qs("B20"), qs("Totals:")}, {qs("K20"), amount("1234.56", "General")},
                                            {qs("L20"), amount("1234.56", "General")}}));
    const QJsonObject formulas = sheets.at(0).toObject().value(qs("formulas")).toObject();
    EXPECT_EQ(formulas.value(qs("K20")).toString(), qs("SUM(K$17:K$19)"));
    EXPECT_EQ(formulas.value(qs("L20")).toString(), qs("SUM(L$17:L$19)"));
    EXPECT_EQ(formulas.size(), 2);

    // An account missing from the chart stops it at its SEG cell.
    postedLine("U1", "D", "7777", "UNKNOWN", "", "1.00");
    r.file1 = file("feru-missing.xls");
    try {
        journal::RunJournalExport(db(), r, prompt_, progress);
        ADD_FAILURE() << "an unknown account was exported";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), qs("Unable to Locate GLcode# 7777"));
    }
    EXPECT_FALSE(QFile::exists(r.file1));
}

TEST_P(FixedColumnTest, AutomationJournalWithItsControlTotals)
{
    postedLine("U1", "D", "5000", "SALARIES", "CC1", "100.00");
    postedLine("U2", "C", "2100", "NET PAY", "", "100.00");
    postedLine("U1", "D", "6000", "SDF", "", "12.90");
    const char* rows[][4] = {{"H10", "A1", "FIX", "'HEADER"}, {"H11", "B1", "YEAR", ""}, {"H12", "C1", "MTH", ""},
                             {"D10", "A", "LN", ""},          {"D11", "N", "DR_CR", ""}, {"D12", "T", "AMT+", ""},
                             {"D13", "C", "ACT#", ""},        {"F10", "A", "FIX", "END"}, {"F11", "B", "YEAR", ""}};
    for (const auto& row : rows)
        layout("ZUNT", row[0], row[1], row[2], row[3]);
    journal::JournalExportRequest r = request("ZUNT", "zunt.xls");
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(prompt_.last(), qs("- EXPORT EXCEL FILE COMPLETED -"));
    const QJsonArray sheets = readBack(r.file1);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("Journal 1"));
    // By side and account: 2100, 5000, 6000 on rows 15 to 17; the footer on
    // row 19; the totals over rows 15 to 18.
    QMap<QString, QString> e = rowsOf({{"HEADER", num("2024"), num("1")}}, 1);
    // Account codes typed in become numbers, as the spreadsheet takes them.
    e.insert(rowsOf({{num("1"), "", num("2100")}, {num("5"), "", num("5000")}, {num("9"), "", num("6000")}, {}, {"END"}}, 15));
    for (const auto& [cell, value] : {std::pair{"N15", "50"}, std::pair{"N16", "40"}, std::pair{"N17", "40"}})
        e[qs(cell)] = num(value);
    for (const auto& [cell, value] : {std::pair{"T15", "100"}, std::pair{"T16", "100"}, std::pair{"T17", "12.9"}})
        e[qs(cell)] = num(value);
    e[qs("S4")] = num("112.9");
    e[qs("T4")] = num("100");
    EXPECT_EQ(shownCells(sheets.at(0).toObject()), e);
    const QJsonObject formulas = sheets.at(0).toObject().value(qs("formulas")).toObject();
    EXPECT_EQ(formulas.value(qs("S4")).toString(), qs("SUMIF(N15:N18,\"40\",T15:T18)"));
    EXPECT_EQ(formulas.value(qs("T4")).toString(), qs("SUMIF(N15:N18,\"50\",T15:T18)"));

    // Another layout starts its lines on row 12, with no footer or totals.
    layout("BLENO", "D10", "A", "AMT");
    layout("BLENO", "D11", "B", "AMT_C");
    r = request("BLENO", "bleno.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(shownCells(readBack(r.file1).at(0).toObject()),
              rowsOf({{num("-100"), num("100")}, {num("100"), num("0")}, {num("12.9"), num("0")}}, 12));
    ui::CountingProgress stopped(1);
    r.file1 = file("bleno-stopped.xls");
    EXPECT_FALSE(journal::RunJournalExport(db(), r, prompt_, stopped));
    EXPECT_FALSE(QFile::exists(r.file1));
}

VELTO_DB_TEST_SUITE(FixedColumnTest);

} // namespace
} // namespace velto::test
