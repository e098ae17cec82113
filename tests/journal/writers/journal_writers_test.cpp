// The journal export: the names the export form proposes, the writer each
// layout ID and file name reach, the standard Excel journal read back cell
// by cell by Debian's own spreadsheet readers, a stopped export, the journal
// reports and the bound cycle list.

#include "common/tables.h"
#include "journal/tables.h"
#include "journal/writers/TParamSQL.h"
#include "journal/writers/journal_export.h"
#include "journal/writers/journal_report.h"
#include "journal/writers/layout_sheet.h"
#include "journal/writers/standard_journal.h"
#include "module/library_helpers.h"
#include "module/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"
#include "export_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

using journal::ChooseJournalWriter;

TEST(JournalWriterChoice, FirstMatchingCaseOfTheDispatchWins)
{
    struct Case {
        const char* layout;
        const char* file;
        bool standardTemplate;
        const char* writer;
        bool available;
    };
    const Case cases[] = {
        {"GEL", "C:\\BREVANIX\\GLREPORT.XLS", false, "DOGEL", true},
        {"KEV", "C:\\BREVANIX\\GLREPORT.XLS", false, "DOKEV", true},
        {"PIX", "C:\\BREVANIX\\GLREPORT.XLS", false, "WritePayrollDistribution", true},
        {"XXX", "C:\\BREVANIX\\GLREPORT.XLS", false, "GenerateExcelReport", true},
        {"BORVINTA", "a.xls", false, "WriteBorvintaWorkbooks", true},
        {"FENDU", "a.xls", false, "WriteCostCentreJournal", true},
        // A workbook name ending in .xlsx, in any case, goes to the layout
        // sheet first, before the layout's own writer.
        {"GEL", "C:\\BREVANIX\\GLREPORT.xLsX", false, "WriteLayoutSheet", true},
        {"ZN", "C:\\OUT\\JN.xlsx", false, "WriteLayoutSheet", true},
        {"ZN", "C:\\OUT\\JN.XLS", false, "WriteJournalHeadFile", true},
        {"FELDOR", "C:\\OUT\\JN.XLS", false, "WriteLayoutSheet", true},
        // STDEXCEL "YES" takes a listed layout to the template journal.
        {"GEL", "C:\\OUT\\JN.XLS", true, "WriteTemplateJournal", true},
        {"TASKE", "a.xls", false, "DOTASKE", true},
        {"TASKEGL", "a.xls", false, "DOTASKEGL", true},
        {"MOXU2", "a.xls", false, "WriteOrderSheetJournal", true},
        // Layout IDs are compared exactly: blanks and case count.
        {" GEL", "a.xls", false, "WriteStandardJournal", true},
        {"gel", "a.xls", false, "WriteStandardJournal", true},
        {"STD", "a.xls", false, "WriteStandardJournal", true},
        {"", "a.xls", false, "WriteStandardJournal", true},
    };
    for (const Case& c : cases) {
        const journal::JournalWriterChoice w = ChooseJournalWriter(qs(c.layout), qs(c.file), c.standardTemplate);
        EXPECT_EQ(w.writer, qs(c.writer)) << c.layout << " " << c.file;
        EXPECT_EQ(w.available, c.available) << c.layout << " " << c.file;
    }
    EXPECT_EQ(ChooseJournalWriter(qs("ZN"), qs("a.xls"), false).doneMessage, qs("-Export file completed -"));
    EXPECT_EQ(ChooseJournalWriter(qs("X"), qs("a.xlsx"), false).doneMessage, qs("-- Export Completed --"));
    // Only the automation journal closes the export form after it.
    EXPECT_TRUE(ChooseJournalWriter(qs("ZUNT"), qs("a.xls"), false).closesForm);
    EXPECT_FALSE(ChooseJournalWriter(qs("ZUNT"), qs("a.xls"), true).closesForm);
    EXPECT_FALSE(ChooseJournalWriter(qs("MOXU"), qs("a.xls"), false).closesForm);
}

TEST(TParamSQL, InClauseBindsEveryValueAndRefusesOddColumns)
{
    journal::TParamSQL p;
    p.Add(qs("A"), qs("E"));
    p.Add(qs("B"), qs("M' OR '1'='1"));
    EXPECT_EQ(p.Count(), 2);
    const common::SqlFilter f = p.InClause(qs("P_HTRX.CYCLE"));
    EXPECT_EQ(f.sql, qs(" and P_HTRX.CYCLE in (:SF_1,:SF_2)"));
    ASSERT_EQ(f.params.size(), 2);
    EXPECT_EQ(f.params[0].second.asString(), qs("E"));
    EXPECT_EQ(f.params[1].second.asString(), qs("M' OR '1'='1"));
    EXPECT_THROW(p.InClause(qs("CYCLE) OR (1=1")), Error);
    p.Clear();
    EXPECT_EQ(p.InClause(qs("CYCLE")).sql, qs(" and 1 = 0"));
    for (int i = 0; i < journal::TParamSQL::kMaxPairs; ++i)
        p.Add(QString::number(i), QString::number(i));
    try {
        p.Add(qs("X"), qs("X"));
        ADD_FAILURE() << "a 257th value was taken";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(qs("Prepare Params!"))) << e.message().toStdString();
    }
}

TEST(JournalReports, TotalsAndTheOutOfBalanceLine)
{
    journal::JournalResult r;
    journal::JournalLine d;
    d.key.side = qs("D");
    d.key.account = qs("5000");
    d.debit = Money::parseOrThrow(u"1250.50");
    journal::JournalLine c;
    c.key.side = qs("C");
    c.key.account = qs("2100");
    c.credit = Money::parseOrThrow(u"1200.25");
    r.lines = {d, c};
    r.debit = d.debit;
    r.credit = c.credit;
    EXPECT_EQ(journal::OutOfBalanceText(r), qs("Journal out of balance: debit 1,250.50, credit 1,200.25, difference 50.25"));
    const report::PreparedReport lines = journal::JournalLinesReport(r, {qs("ACME"), qs("WUB"), qs("202402")});
    EXPECT_EQ(lines.rows.size(), 2);
    const std::optional<report::PreparedReport> errors = journal::JournalErrorReport(r, {qs("ACME"), qs("WUB"), qs("202402")});
    ASSERT_TRUE(errors.has_value());
    ASSERT_EQ(errors->rows.size(), 1);
    EXPECT_EQ(errors->rows[0][0].asString(), journal::OutOfBalanceText(r));

    r.credit = r.debit;
    EXPECT_TRUE(journal::OutOfBalanceText(r).isEmpty());
    EXPECT_FALSE(journal::JournalErrorReport(r, {}).has_value());
    r.errors << qs("Unable to locate GLcode :9999");
    const std::optional<report::PreparedReport> logged = journal::JournalErrorReport(r, {});
    ASSERT_TRUE(logged.has_value());
    EXPECT_EQ(logged->rows.size(), 1);
}

class JournalExportTest : public ExportFixture {
protected:
    journal::StandardJournalInput input(const char* layoutId, const QString& path) const
    {
        journal::StandardJournalInput in;
        in.layoutId = qs(layoutId);
        in.companyId = qs("CO1");
        in.userId = qs("U1");
        in.year = 2024;
        in.month = 2;
        in.fileName = path;
        return in;
    }

    // The full layout of the standard journal: every formula code.
    void fullLayout()
    {
        layout("STD1", "H10", "A1", "", "", "", "PAYROLL JOURNAL");
        layout("STD1", "H11", "S1", "", "", "", "Company");
        layout("STD1", "D10", "A", "DMY", "", "dd/mm/yyyy");
        layout("STD1", "D11", "B", "ACT#");
        layout("STD1", "D12", "C", "DESC");
        layout("STD1", "D13", "D", "DR");
        layout("STD1", "D14", "E", "CR");
        layout("STD1", "D15", "F", "COMID");
        layout("STD1", "D16", "G", "CST");
        layout("STD1", "D17", "H", "CSTDR");
        layout("STD1", "D18", "I", "ACTD");
        layout("STD1", "D19", "J", "ACTC");
        layout("STD1", "D20", "K", "DESCD");
        layout("STD1", "D21", "L", "DESCC");
        layout("STD1", "D22", "M", "FIELD", "EMPCODE");
        layout("STD1", "D23", "N", "CHAR1");
        layout("STD1", "D24", "O", "DIV");
        layout("STD1", "D25", "P", "LOC");
        layout("STD1", "D26", "Q", "AMT");
        layout("STD1", "D27", "R", "FIX", "PAYROLL");
        layout("STD1", "D28", "S", "NOSUCHCODE");
        // Another layout's rows are not read.
        layout("STD2", "D10", "T", "FIX", "OTHER");
        db::Query::run(db(), qs("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CST', 'CC1', 'HEAD OFFICE')"));
        line("U1", "D", "5000", "SALARIES", "CC1", "3250.5000", "E001", "BASIC", "D01", "L01");
        line("U1", "C", "2100", "CPF PAYABLE", "CC2", "-400.2550", "", "CPF", "D02", "L02");
        line("U1", "X", "9999", "UNMAPPED ITEM", "CC1", "12.3450");
        // Another user's journal of the same period.
        line("U2", "D", "1000", "OTHER USER", "CC1", "99.0000");
    }

    // The cells the full layout gives for the lines above, row by row (by
    // GLCODE: 2100, 5000, 9999).
    static QMap<QString, QString> expectedCells()
    {
        QMap<QString, QString> e;
        e[qs("A1")] = qs("PAYROLL JOURNAL");
        e[qs("S1")] = qs("Company");
        const char* rows[3][18] = {
            {"29/02/2024", "2100", "CPF PAYABLE", nullptr, "400.26", "CO1", "'CC2", nullptr, "99999", "2100", "CLEARANCE",
             "CPF PAYABLE", "", "CPF", "'D02", "'L02", "400.26", "PAYROLL"},
            {"29/02/2024", "5000", "SALARIES", "3250.50", nullptr, "CO1", "'CC1", "'HEAD OFFICE", "5000", "99999",
             "SALARIES", "CLEARANCE", "E001", "BASIC", "'D01", "'L01", "3250.50", "PAYROLL"},
            {"29/02/2024", "9999", "UNMAPPED ITEM", nullptr, nullptr, "CO1", "'CC1", "'HEAD OFFICE", "9999", "9999",
             "UNMAPPED ITEM", "UNMAPPED ITEM", "", "", "'", "'", "12.35", "PAYROLL"},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 18; ++c)
                if (rows[r][c] && *rows[r][c])
                    e[QString(QChar('A' + c)) + QString::number(r + 2)] = qs(rows[r][c]);
        return e;
    }

};

TEST_P(JournalExportTest, StandardJournalReadBackCellByCellInBothFormats)
{
    fullLayout();
    for (const char* name : {"journal.xls", "journal.xlsx"}) {
        ui::CountingProgress progress;
        ASSERT_TRUE(journal::WriteStandardJournal(db(), input("STD1", file(name)), prompt_, progress)) << name;
        const QJsonArray sheets = readBack(file(name));
        ASSERT_EQ(sheets.size(), 1) << name;
        EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("Journal"));
        const QMap<QString, QString> cells = textCells(sheets.at(0).toObject());
        const QMap<QString, QString> expected = expectedCells();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(cells.value(it.key()), it.value()) << name << " " << it.key().toStdString();
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            EXPECT_TRUE(expected.contains(it.key())) << name << ": unexpected cell " << it.key().toStdString() << " = "
                                                     << it.value().toStdString();
        EXPECT_EQ(prompt_.last(), qs("File successfully generated in ") + file(name));
        EXPECT_EQ(progress.steps(), 3) << "one step per line of the user";
    }
}

TEST_P(JournalExportTest, LayoutRowsAndFirstRowVariants)
{
    // Without layout rows the sheet is empty but saved.
    line("U1", "D", "5000", "SALARIES", "CC1", "10.0000");
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::WriteStandardJournal(db(), input("NONE", file("empty.xls")), prompt_, progress));
    QJsonArray sheets = readBack(file("empty.xls"));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.at(0).toObject().value(qs("name")).toString(), qs("Journal"));
    EXPECT_TRUE(sheets.at(0).toObject().value(qs("cells")).toObject().isEmpty());

    // GOLVER writes its first line on row 1, over a header cell there.
    layout("GOLVER", "H10", "A1", "", "", "", "TITLE");
    layout("GOLVER", "D10", "A", "ACT#");
    journal::JournalExportRequest r;
    r.glId = qs("G1");
    r.layoutId = qs("GOLVER");
    r.userId = qs("U1");
    r.year = 2024;
    r.month = 2;
    r.file1 = file("golver.xls");
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    sheets = readBack(file("golver.xls"));
    EXPECT_EQ(textCells(sheets.at(0).toObject()), (QMap<QString, QString>{{qs("A1"), qs("5000")}}));
}

// A FIELD row reads the column of the journal line it names, in any case
// and with blanks around the name; a name of no column stops the export
// before a file is written. The standard journal and the layout sheet
// alike (each reads only the columns its layout names).
TEST_P(JournalExportTest, FieldRowNamingNoColumnStopsWithoutAFile)
{
    line("U1", "D", "5000", "SALARIES", "CC1", "10.0000", "E001");
    for (const char* code : {"STD1", "LS1"}) {
        layout(code, "D10", "A", "FIELD", " empcode ");
        layout(code, "D11", "B", "FIELD", "Descr");
        layout(code, "D12", "C", "AMT");
    }
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::WriteStandardJournal(db(), input("STD1", file("named.xls")), prompt_, progress));
    EXPECT_EQ(textCells(readBack(file("named.xls")).at(0).toObject()),
              (QMap<QString, QString>{{qs("A2"), qs("E001")}, {qs("B2"), qs("SALARIES")}, {qs("C2"), qs("10.00")}}));
    ASSERT_TRUE(journal::WriteLayoutSheets(db(), exportRequest("LS1", "named.xlsx"), file("named.xlsx"), prompt_, progress));
    EXPECT_EQ(textCells(readBack(file("named.xlsx")).at(0).toObject()),
              (QMap<QString, QString>{{qs("A1"), qs("E001")}, {qs("B1"), qs("SALARIES")}}));

    layout("STD1", "D13", "D", "FIELD", "NO_SUCH_COLUMN");
    layout("LS1", "D13", "D", "FIELD", "NO_SUCH_COLUMN");
    EXPECT_THROW(journal::WriteStandardJournal(db(), input("STD1", file("bad.xls")), prompt_, progress), Error);
    EXPECT_THROW(journal::WriteLayoutSheets(db(), exportRequest("LS1", "bad.xlsx"), file("bad.xlsx"), prompt_, progress), Error);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files, QDir::Name), (QStringList{qs("named.xls"), qs("named.xlsx")}))
        << "no file, nor a temporary one, is left";
}

TEST_P(JournalExportTest, StoppedExportLeavesNoFileAndSaysSo)
{
    fullLayout();
    const QString path = file("stopped.xls");
    // A file of an earlier run: the export removes it before it writes.
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old journal");
    }
    journal::JournalExportRequest r;
    r.glId = qs("WUB");
    r.layoutId = qs("STD1");
    r.userId = qs("U1");
    r.year = 2024;
    r.month = 2;
    r.file1 = path;
    ui::CountingProgress progress(1);   // the user stops it at the second line
    EXPECT_FALSE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(prompt_.last(), qs(journal::kExportStoppedMessage));
}

TEST_P(JournalExportTest, LowerCaseStandardTemplateKeepsTheLayoutsOwnWriter)
{
    const QString path = file("kept.xls");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    journal::JournalExportRequest r;
    r.layoutId = qs("KEV");
    r.userId = qs("U1");
    r.year = 2024;
    r.month = 2;
    r.file1 = path;
    // "yes" in lower case is not STDEXCEL: the layout's own writer, its
    // title row in place of the old file.
    glpara("KEV", "STDEXCEL", "yes");
    layout("KEV", "D10", "A", "ACT#");
    line("U1", "D", "5000", "SALARIES", "CC1", "10.0000");
    ui::CountingProgress progress;
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    QJsonObject sheet = readBack(path).at(0).toObject();
    EXPECT_EQ(sheet.value(qs("name")).toString(), qs("General Journal"));
    EXPECT_EQ(textCells(sheet).value(qs("A1")), qs("Posting Date"));
    EXPECT_EQ(textCells(sheet).value(qs("A2")), qs("5000"));
    // "YES" takes it to the template journal, which replaces that file.
    db::Query::run(db(), qs("UPDATE GLPARA SET PARAMETER = 'YES' WHERE CODE = 'KEV'"));
    ASSERT_TRUE(journal::RunJournalExport(db(), r, prompt_, progress));
    EXPECT_EQ(textCells(readBack(path).at(0).toObject()), (QMap<QString, QString>{{qs("A1"), qs("5000")}}));
}

TEST_P(JournalExportTest, ProposedFileNames)
{
    glpara("ZNCO", "FILE1", "  C:\\GL\\JNHEAD_YYYYMMDD.XLS ");
    glpara("ZNCO", "FILE2", "C:\\GL\\JNLINE_YYYYMMDD.XLS");
    glpara("LOR", "FILE1", "C:\\GL\\LOR_YYMM.XLS");
    glpara("GELCO", "FILE1", "C:\\GL\\GEL1.XLS");
    glpara("NAMED", "FILENAME", "  C:\\GL\\NAMED.XLS  ");
    glpara("NAMED", "IS_MAX_WIDTH", "");
    glpara("JN", "FILENAME", "C:\\GL\\NAMED.XLS");
    glpara("JN", "FILEJN", "C:\\GL\\<PERIOD>.XLS");
    struct Case {
        const char* glId;
        const char* layoutId;
        const char* reportType;
        const char* first;
        const char* second;
        bool secondShown;
    };
    const Case cases[] = {
        // February 2024 ends on the 29th.
        {"ZNCO", "ZN", "0", "C:\\GL\\JNHEAD_20240229.XLS", "C:\\GL\\JNLINE_20240229.XLS", true},
        {"LOR", "LORMEP", "1", "C:\\GL\\LOR_2402.XLS", journal::kDefaultExportFile2, false},
        // Report type "2" with only a FILE1 row: the name stays as it was.
        {"LOR", "LORMEP", "2", journal::kDefaultExportFile, journal::kDefaultExportFile2, false},
        {"GELCO", "GEL", "1", "C:\\GL\\GEL1.XLS", journal::kDefaultExportFile2, false},
        {"GELCO", "GEL", "2", "", journal::kDefaultExportFile2, false},
        {"X", "JIV", "0", "C:\\GLREPORT.CSV", journal::kDefaultExportFile2, false},
        {"X", "STD", "0", journal::kDefaultExportFile, journal::kDefaultExportFile2, false},
        {"X", "BORVINTA", "0", journal::kDefaultExportFile, journal::kDefaultExportFile2, true},
    };
    for (const Case& c : cases) {
        journal::ExportNameInput in;
        in.glId = qs(c.glId);
        in.layoutId = qs(c.layoutId);
        in.reportTypeValue = qs(c.reportType);
        in.year = 2024;
        in.month = 2;
        const journal::ExportFileNames n = journal::ProposeExportFileNames(db(), in);
        EXPECT_EQ(n.first, qs(c.first)) << c.glId << "/" << c.layoutId << "/" << c.reportType;
        EXPECT_EQ(n.second, qs(c.second)) << c.glId << "/" << c.layoutId;
        EXPECT_EQ(n.secondShown, c.secondShown) << c.layoutId;
    }
    journal::ExportNameInput in;
    in.glId = qs("NAMED");
    in.layoutId = qs("STD");
    in.year = 2024;
    in.month = 2;
    journal::ExportFileNames n = journal::ProposeExportFileNames(db(), in);
    EXPECT_TRUE(n.maxLength);
    // The stored name is trimmed; the tags are the dialog's; what is not
    // printable goes.
    EXPECT_EQ(n.first, module::KeepPrintableChars(qs("C:\\GL\\NAMED.XLS")));
    in.glId = qs("JN");
    in.expandTags = [](const QString& t) { return QString(t).replace(qs("<PERIOD>"), qs("2024\t02")); };
    n = journal::ProposeExportFileNames(db(), in);
    EXPECT_EQ(n.first, module::KeepPrintableChars(qs("C:\\GL\\202402.XLS")));
    EXPECT_FALSE(n.maxLength);
    in.firstReportType = false;
    n = journal::ProposeExportFileNames(db(), in);
    EXPECT_EQ(n.first, module::KeepPrintableChars(qs("C:\\GL\\NAMED.XLS")));
    in.layoutId = qs("PLOMIR");
    EXPECT_TRUE(journal::ProposeExportFileNames(db(), in).folderShown);
}

VELTO_DB_TEST_SUITE(JournalExportTest);

} // namespace
} // namespace velto::test
