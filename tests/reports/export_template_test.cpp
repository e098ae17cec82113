// The spreadsheet export by template: the parameter tokens, the month
// headings, the check of the stored query, and the workbook written with
// and without a template workbook, read back cell by cell, on both
// engines; the export dialog through its widgets, offscreen.
#include "register_fixture.h"

#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/export/export_template.h"
#include "reports/export/export_template_store.h"
#include "reports/export/forms/TFormExportDialog.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports;

namespace velto::test {
namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

TEST(ExportTemplateRules, MonthHeadingsFollowTheFirstPeriod)
{
    const auto captions = ExportMonthCaptions(L("202404"));
    EXPECT_EQ(captions[0], L("Apr"));
    EXPECT_EQ(captions[8], L("Dec"));
    EXPECT_EQ(captions[9], L("Jan"));
    EXPECT_EQ(captions[11], L("Mar"));
    // "Jan" is the first month of the range, "Mar" the third.
    EXPECT_EQ(ExportHeading(L("Jan"), captions), L("Apr"));
    EXPECT_EQ(ExportHeading(L("Mar"), captions), L("Jun"));
    EXPECT_EQ(ExportHeading(L("Dec"), captions), L("Mar"));
    EXPECT_EQ(ExportHeading(L("Name"), captions), L("Name"));
    EXPECT_EQ(ExportMonthCaptions(QString())[0], L("Jan"));
}

TEST(ExportTemplateRules, ParameterTokens)
{
    const QDate today(2024, 3, 15);
    struct Case {
        const char* name;
        const char* token;
        bool isDate;
        QDate date;
        const char* text;
    };
    const Case cases[] = {
        {"P1", "LAST_MONTH", true, QDate(2024, 2, 1), ""},
        {"P1", "NEXT_MONTH", true, QDate(2024, 4, 30), ""},
        {"P1", "PERIOD", false, QDate(), "202403"},
        {"P1", "USERID", false, QDate(), "ADMIN"},
        {"P1", "NOW", false, QDate(), "03-15-2024"},
        {"NOW", "3", true, QDate(2024, 3, 18), ""},
        {"TERMDATE", "1", true, QDate(2024, 4, 1), ""},
        {"P1", "ANYTHING", false, QDate(), ""},
    };
    for (const Case& c : cases) {
        const ExportParamValue v = ExportParameterToken(L(c.name), L(c.token), today, L("202403"), L("ADMIN"));
        EXPECT_EQ(v.isDate, c.isDate) << c.name << " " << c.token;
        EXPECT_EQ(v.date, c.date) << c.name << " " << c.token;
        EXPECT_EQ(v.text, L(c.text)) << c.name << " " << c.token;
    }
    EXPECT_EQ(ExportParameterToken(L("P"), L("LAST_MONTH"), QDate(2024, 1, 31), QString(), QString()).date, QDate(2023, 12, 1));
}

TEST(ExportTemplateRules, OnlyOneSelectRuns)
{
    const char* accepted[] = {"SELECT EMP_NO FROM EMPLOYEE", "select a, b from t where x = ';' order by a;",
                              "SELECT * FROM EMPLOYEE WHERE EMP_NAME = 'DROP TABLE'"};
    for (const char* sql : accepted)
        EXPECT_NO_THROW(CheckSingleSelect(L(sql))) << sql;
    const char* refused[] = {"DELETE FROM EMPLOYEE", "SELECT 1; DELETE FROM EMPLOYEE", "SELECT * INTO X FROM EMPLOYEE",
                             "SELECT 1 -- comment", "UPDATE EMPLOYEE SET EMP_NAME = 'X'", "", "SELECT 'open",
                             "WITH x AS (DELETE FROM T RETURNING *) SELECT * FROM x"};
    for (const char* sql : refused)
        EXPECT_THROW(CheckSingleSelect(L(sql)), InputError) << sql;
}

// The stored query read as the engines read it: dollar-quoted and escape
// texts, quoted names, function calls, system tables and schema names.
TEST(ExportTemplateRules, TheStoredQueryIsReadAsTheEnginesReadIt)
{
    const char* accepted[] = {
        "SELECT COALESCE(SUM(H.BASIC), 0) AS B FROM P_HTRX H WHERE H.EMPCODE IN (SELECT EMP_NO FROM EMPLOYEE)",
        "SELECT 'it''s', E'a\\'b;', $x$ ; DROP $x$, $$'$$ FROM EMPLOYEE",
        "SELECT CAST(H.BASIC AS NUMERIC(19,4)), UPPER(E.EMP_NAME) FROM P_HTRX H JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE",
        "SELECT \"EMP_NO\", [EMP_NAME] FROM EMPLOYEE WHERE HIRED_DATE > :D AND 1e3 > 0",
    };
    for (const char* sql : accepted)
        EXPECT_NO_THROW(CheckSingleSelect(L(sql))) << sql;
    const struct {
        const char* sql;
        const char* why;
    } refused[] = {
        {"SELECT $$'$$; CREATE TABLE X (A INT); SELECT $$'$$", "more than one statement"},
        {"SELECT $a$ x $a$; CREATE TABLE X (A INT)", "more than one statement"},
        {"SELECT E'\\\\'; DROP TABLE EMPLOYEE; SELECT ''", "more than one statement"},
        {"SELECT E'\\''; CREATE TABLE X (A INT); SELECT '", "not closed"},
        {"SELECT $x$ never closed", "not closed"},
        {"SELECT E'never closed\\'", "not closed"},
        {"SELECT setval('employee_rid_seq', 1)", "calls a function"},
        {"SELECT \"setval\"('employee_rid_seq', 1)", "calls a function"},
        {"SELECT nextval ('employee_rid_seq')", "calls a function"},
        {"SELECT lo_import('/etc/passwd')", "calls a function"},
        {"SELECT * FROM generate_series(1, 3)", "calls a function"},
        {"SELECT set_config('transaction_read_only', 'off', true)", "calls a function"},
        {"SELECT pg_sleep(10)", "database's own"},
        {"SELECT usename, passwd FROM pg_shadow", "database's own"},
        {"SELECT sql FROM sqlite_master", "database's own"},
        {"SELECT * FROM public.P_HTRX", "by its schema"},
        {"SELECT * FROM main.P_HTRX", "by its schema"},
        {"SELECT * FROM \"main\".P_HTRX", "by its schema"},
        {"SELECT * FROM temp . P_HTRX", "by its schema"},
        {"SELECT * FROM EMPLOYEE FOR UPDATE", "changes the database"},
        {"SELECT 1 # comment", "comment"},
        {"SELECT \"a\"\"b\" FROM EMPLOYEE", "not a plain name"},
        {"SELECT $1", "\"$\" sign"},
    };
    for (const auto& c : refused) {
        try {
            CheckSingleSelect(L(c.sql));
            ADD_FAILURE() << "taken: " << c.sql;
        } catch (const InputError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.why))) << c.sql << ": " << e.message().toStdString();
        }
    }
    // A schema of the connection's own is refused like the usual ones.
    EXPECT_THROW(CheckSingleSelect(L("SELECT * FROM velto_co.P_HTRX"), {L("VELTO_CO")}), InputError);
    EXPECT_NO_THROW(CheckSingleSelect(L("SELECT H.BASIC FROM P_HTRX H"), {L("VELTO_CO")}));
}

TEST(ExportTemplateRules, AgeByMonths)
{
    EXPECT_EQ(ExportAge(QDate(1980, 6, 20), QDate(2024, 3, 15)), mm("43.83"));
    EXPECT_EQ(ExportAge(QDate(), QDate(2024, 3, 15)), Money());
}

class ExportTemplateTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        registerExportTables();
        createTables({"EXPORT_PARAMETERS", "EXPORT"});
        addMonth();
        param(L("SELECT"), L("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, "
                             "EMPSERV.DEPARTMENT, H.BASIC, H.NETT_WAGE FROM EMPLOYEE EMPLOYEE"), 1);
        param(L("SELECT"), L("JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO JOIN P_HTRX H ON H.EMPCODE = EMPLOYEE.EMP_NO"), 2);
        param(L("FILTERS"), L("WHERE EMPSERV.USERID = :USERID AND H.PERIOD = :PERIOD"), 3);
        param(L("USERID"), L("USERID"), 4, L("PARAM"), L("C"));
        param(L("PERIOD"), L("PERIOD"), 5, L("PARAM"), L("C"));
        param(L("ORDERBY"), L("ORDER BY EMPLOYEE.EMP_NO"), 6, QString(), QString(), L("Employee No"));
        param(L("ORDERBY"), L("ORDER BY EMPLOYEE.EMP_NAME DESC"), 7, QString(), QString(), L("Name descending"));
        param(L("A1"), L("<#COMPANY>"), 8, L("HEADER"));
        param(L("A2"), L("<#PERIODRANGE> (<#period>)"), 9, L("HEADER"));
        param(L("FILENAME"), L("PAYHIS.XLSX"), 10);
        column(1, "A", "Employee#", "EMP_NO", "C");
        column(2, "B", "Name", "EMP_NAME", "C");
        column(3, "C", "Jan", "DEPARTMENT", "C", "", "DEP");
        column(4, "D", "Hired", "HIRED_DATE", "D", "dd/mm/yyyy");
        column(5, "E", "Left", "TERMINATION_DATE", "D");
        column(6, "F", "Basic", "BASIC", "N");
        column(7, "G", "Nett", "NETT_WAGE", "I");
    }
    void param(const QString& parameter, const QString& value, int seq, const QString& id = QString(),
               const QString& dbType = QString(), const QString& desc = QString())
    {
        db::Query::run(db(), L("INSERT INTO EXPORT_PARAMETERS (TABLEID, ID, PARAMETER, PARAMETER_VALUE, SEQNO, [DESC], DBTYPE) "
                               "VALUES ('PAYHISRPT', :I, :P, :V, :S, :D, :T)"),
                       {{"I", id}, {"P", parameter}, {"V", value}, {"S", seq}, {"D", desc}, {"T", dbType}});
    }
    void column(int no, const char* col, const char* heading, const char* field, const char* type, const char* format = "",
                const char* category = "")
    {
        db::Query::run(db(), L("INSERT INTO EXPORT (SECTION, NO, [COLUMN], DESCRIPTION, FIELD_NAME, [TYPE], [FORMAT], CATEGORY) "
                               "VALUES ('PAYHISRPT', :N, :C, :D, :F, :T, :M, :K)"),
                       {{"N", no}, {"C", L(col)}, {"D", L(heading)}, {"F", L(field)}, {"T", L(type)}, {"M", L(format)},
                        {"K", L(category)}});
    }
    ExportContext context()
    {
        ExportContext c;
        c.userId = L("ADMIN");
        c.companyHeading = L("VELTO DEMO PTE LTD");
        c.loginPeriod = L("202003");
        c.firstPeriod = L("202404");
        c.lastPeriod = L("202503");
        c.sortOrder = L("ORDER BY EMPLOYEE.EMP_NO");
        c.visibleEmployees = common::SqlFilter::constant(L("and (EMPLOYEE.HIDE_WAGE <> 'T' ) "));
        c.storedSqlAllowed = true;
        c.templateFolder = dir_.path();
        c.today = QDate(2024, 3, 15);
        return c;
    }
    QStringList column(const sheet::Sheet& s, int col, int fromRow, int toRow)
    {
        QStringList out;
        for (int r = fromRow; r <= toRow; ++r)
            out << s.value(r - 1, col).toText();
        return out;
    }
    QTemporaryDir dir_;
    ui::CountingProgress progress_;
};

TEST_P(ExportTemplateTest, NewWorkbookWithTitlesHeadingsRowsAndGrandTotal)
{
    ReportExporter exporter(db(), context(), progress_);
    const QString out = dir_.filePath(L("out.xlsx"));
    exporter.Export(QString(), L("PAYHISRPT"), out);
    const sheet::Workbook wb = sheet::readXlsx(out);
    ASSERT_EQ(wb.sheets().size(), 1);
    const sheet::Sheet& s = wb.sheets()[0];
    EXPECT_EQ(s.value(L("A1")).toText(), L("VELTO DEMO PTE LTD"));
    EXPECT_EQ(s.value(L("A2")).toText(), L("From Period : 202404 To Period : 202503 (202003)"));
    EXPECT_EQ(column(s, 0, 6, 6) + column(s, 1, 6, 6) + column(s, 2, 6, 6),
              (QStringList{L("Employee#"), L("Name"), L("Apr")}));
    // Rows 7..10: the visible employees; the hidden one is left out
    // although the stored query does not leave him out.
    EXPECT_EQ(column(s, 0, 7, 10), (QStringList{L("E001"), L("E002"), L("E003"), L("E004")}));
    EXPECT_EQ(column(s, 2, 7, 10), (QStringList{L("FINANCE"), L("FINANCE"), L("OPERATIONS"), L("OPERATIONS")}));
    EXPECT_EQ(column(s, 3, 7, 8), (QStringList{L("05/01/2015"), L("10/03/2020")}));
    // No termination date: an empty cell; with one and no format, a date.
    EXPECT_EQ(s.value(L("E7")).toText(), QString());
    EXPECT_EQ(s.value(L("E9")).type, sheet::CellValue::Type::Date);
    EXPECT_EQ(s.value(L("E9")).toText(), L("2020-03-05"));
    EXPECT_EQ(column(s, 5, 7, 10), (QStringList{L("3000"), L("1500.5"), L("500"), L("250")}));
    EXPECT_EQ(column(s, 6, 7, 10), (QStringList{L("2650"), L("1200"), L("550"), L("250")}));
    EXPECT_EQ(s.value(L("A11")).toText(), L("Grand Total"));
    EXPECT_EQ(s.value(L("F11")).type, sheet::CellValue::Type::Formula);
    EXPECT_EQ(s.value(L("F11")).text, L("SUM(F6:F10)"));
    EXPECT_EQ(s.value(L("G11")).text, QString());
    EXPECT_EQ(exporter.lastDataRow(), 10);
    EXPECT_EQ(progress_.steps(), 4);
}

TEST_P(ExportTemplateTest, TheChosenSortOrderAndTheFileFormatByName)
{
    ExportContext c = context();
    c.sortOrder = L("ORDER BY EMPLOYEE.EMP_NAME DESC");
    ReportExporter exporter(db(), c, progress_);
    // Any letter case of ".xlsx" gives the 2007 format.
    const QString out = dir_.filePath(L("out.XlsX"));
    exporter.Export(QString(), L("PAYHISRPT"), out);
    const sheet::Workbook wb = sheet::readXlsx(out);
    EXPECT_EQ(column(wb.sheets()[0], 0, 7, 10), (QStringList{L("E004"), L("E003"), L("E002"), L("E001")}));
    // Another name gives an Excel 97 file, which holds no formula: the
    // grand total is written as its value there.
    const QString xls = dir_.filePath(L("out.xls"));
    exporter.Export(QString(), L("PAYHISRPT"), xls);
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(4), QByteArray("\xD0\xCF\x11\xE0", 4));
}

TEST_P(ExportTemplateTest, ATemplateWorkbookIsFilledOnItsSecondSheet)
{
    sheet::Workbook tpl;
    tpl.addSheet(L("Cover")).set(0, 0, sheet::CellValue::str(L("Pay history of the year")));
    tpl.addSheet(L("Data")).set(0, 8, sheet::CellValue::str(L("kept")));
    sheet::writeXlsx(tpl, dir_.filePath(L("PAYHIS.xlsx")));

    ReportExporter exporter(db(), context(), progress_);
    const QString out = dir_.filePath(L("filled.xlsx"));
    exporter.Export(L("PAYHIS.xlsx"), L("PAYHISRPT"), out);
    const sheet::Workbook wb = sheet::readXlsx(out);
    ASSERT_EQ(wb.sheets().size(), 2);
    EXPECT_EQ(wb.sheets()[0].value(L("A1")).toText(), L("Pay history of the year"));
    const sheet::Sheet& s = wb.sheets()[1];
    EXPECT_EQ(s.value(L("I1")).toText(), L("kept"));
    EXPECT_EQ(column(s, 0, 1, 5), (QStringList{L("Employee#"), L("E001"), L("E002"), L("E003"), L("E004")}));
    EXPECT_EQ(column(s, 2, 1, 2), (QStringList{L("Apr"), L("FINANCE")}));
    EXPECT_EQ(column(s, 5, 2, 5), (QStringList{L("3000"), L("1500.5"), L("500"), L("250")}));
    // No grand total with a template.
    EXPECT_EQ(s.value(L("A6")).toText(), QString());

    // The template's name stays inside the template folder.
    EXPECT_THROW(exporter.Export(L("../PAYHIS.xlsx"), L("PAYHISRPT"), out), InputError);
    try {
        exporter.Export(L("MISSING.xlsx"), L("PAYHISRPT"), out);
        ADD_FAILURE() << "a missing template must stop the export";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), dir_.filePath(L("MISSING.xlsx")) + L(" file not found!"));
    }
}

TEST_P(ExportTemplateTest, TheStoredQueryNeedsTheRightAndMustBeOneSelect)
{
    ExportContext c = context();
    c.storedSqlAllowed = false;
    ReportExporter refused(db(), c, progress_);
    EXPECT_THROW(refused.Export(QString(), L("PAYHISRPT"), dir_.filePath(L("x.xlsx"))), InputError);
    EXPECT_FALSE(QFile::exists(dir_.filePath(L("x.xlsx"))));

    param(L("FILTERS"), L("; DELETE FROM EMPLOYEE"), 11);
    ReportExporter allowed(db(), context(), progress_);
    EXPECT_THROW(allowed.Export(QString(), L("PAYHISRPT"), dir_.filePath(L("y.xlsx"))), InputError);
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM EMPLOYEE")).asInt(), 5);
}

// The stored query reads only the rows of employees the user may see,
// whatever number it gives them: a hidden employee's basic put under a
// visible one's number comes out as no row at all; his rows reached by a
// sub-select or a lookup column count for nothing either.
TEST_P(ExportTemplateTest, AHiddenEmployeesRowsAreNotReadUnderAnyNumber)
{
    db::Query::run(db(), L("DELETE FROM EXPORT_PARAMETERS WHERE PARAMETER IN ('SELECT', 'FILTERS')"));
    param(L("SELECT"), L("SELECT 'E001' AS EMP_NO, 'X' AS EMP_NAME, H.BASIC AS BASIC, H.NETT_WAGE AS NETT_WAGE, "
                         "'D1' AS DEPARTMENT, NULL AS HIRED_DATE, NULL AS TERMINATION_DATE FROM P_HTRX H"), 1);
    param(L("FILTERS"), L("WHERE H.EMPCODE = 'E005'"), 2);
    ExportContext c = context();
    c.sortOrder.clear();
    ReportExporter exporter(db(), c, progress_);
    const QString out = dir_.filePath(L("hidden.xlsx"));
    exporter.Export(QString(), L("PAYHISRPT"), out);
    const sheet::Sheet s1 = sheet::readXlsx(out).sheets()[0];
    EXPECT_EQ(s1.value(L("A7")).toText(), L("Grand Total"));
    EXPECT_EQ(s1.value(L("F7")).text, L("SUM(F6:F6)"));

    // Summed over all employees by a sub-select: the visible ones only.
    db::Query::run(db(), L("DELETE FROM EXPORT_PARAMETERS WHERE PARAMETER IN ('SELECT', 'FILTERS')"));
    param(L("SELECT"), L("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, "
                         "EMPLOYEE.DEPARTMENT_CODE AS DEPARTMENT, (SELECT SUM(H.BASIC) FROM P_HTRX H) AS BASIC, "
                         "0 AS NETT_WAGE FROM EMPLOYEE EMPLOYEE WHERE EMPLOYEE.EMP_NO = 'E001'"), 1);
    const Money all = db::Query::scalar(db(), L("SELECT SUM(BASIC) FROM P_HTRX")).asMoney();
    const Money hidden = db::Query::scalar(db(), L("SELECT SUM(BASIC) FROM P_HTRX WHERE EMPCODE = 'E005'")).asMoney();
    ASSERT_FALSE(hidden.isZero());
    exporter.Export(QString(), L("PAYHISRPT"), out);
    const sheet::Sheet s2 = sheet::readXlsx(out).sheets()[0];
    EXPECT_EQ(s2.value(L("A7")).toText(), L("E001"));
    EXPECT_EQ(s2.value(L("F7")).toText(), (all - hidden).toString(2).remove(QRegularExpression(L("\\.?0+$"))));
    // The views are gone after the export: the program reads every row.
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT SUM(BASIC) FROM P_HTRX")).asMoney(), all);
}

// The stored query runs in a read-only transaction: whatever reaches the
// engine cannot write (here a statement given to the reader directly, past
// the check), and the export leaves the database as it was.
TEST_P(ExportTemplateTest, TheStoredQueryRunsWhereNothingCanBeWritten)
{
    ReportExporter exporter(db(), context(), progress_);
    const qint64 codes = db::Query::scalar(db(), L("SELECT COUNT(*) FROM CODE")).asInt();
    EXPECT_THROW(exporter.ReadRows(common::SqlFilter::constant(
                     L("WITH X AS (SELECT 1 AS A) INSERT INTO CODE (CATEGORY, CODE) SELECT 'X', 'Y' FROM X"))),
                 Error);
    // A plain write goes nowhere: refused, or rolled back with the rest.
    for (const char* sql : {"INSERT INTO CODE (CATEGORY, CODE) VALUES ('X', 'Y')", "DELETE FROM EMPLOYEE"}) {
        try {
            exporter.ReadRows(common::SqlFilter::constant(L(sql)));
        } catch (const Error&) {
        }
    }
    if (isPg()) {
        const QString seq = db::Query::scalar(db(), L("SELECT pg_get_serial_sequence('employee', 'rid')")).asString();
        const qint64 before = db::Query::scalar(db(), L("SELECT last_value FROM ") + seq).asInt();
        EXPECT_THROW(exporter.ReadRows(common::SqlFilter::constant(L("SELECT setval('") + seq + L("', 1)"))), Error);
        EXPECT_THROW(exporter.ReadRows(common::SqlFilter::constant(L("SELECT nextval('") + seq + L("')"))), Error);
        EXPECT_EQ(db::Query::scalar(db(), L("SELECT last_value FROM ") + seq).asInt(), before);
    }
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM CODE")).asInt(), codes);
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM EMPLOYEE")).asInt(), 5);
    // The connection writes again afterwards.
    db::Query::run(db(), L("INSERT INTO CODE (CATEGORY, CODE) VALUES ('X', 'Y')"));
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM CODE")).asInt(), codes + 1);

    // Through the template: a dollar-quoted text that hides a second
    // statement from a plain quote reader is refused before anything runs.
    param(L("FILTERS"), L("AND H.PERIOD <> $$'$$; CREATE TABLE EXPLOIT (A INT); SELECT $$'$$"), 11);
    EXPECT_THROW(exporter.Export(QString(), L("PAYHISRPT"), dir_.filePath(L("z.xlsx"))), InputError);
    EXPECT_FALSE(db().tableExists(L("EXPLOIT")));
}

// A template made through the store runs as the export's own: the rows of
// a stored template saved under a new id give the same workbook; a
// template with a row the export could not use is refused whole, naming
// the row, and nothing of it is kept; without the right nothing changes.
TEST_P(ExportTemplateTest, ATemplateMadeInTheProgramRunsAndABadOneIsRefusedWhole)
{
    ExportTemplateStore store(db(), true);
    EXPECT_EQ(store.ids(), QStringList{L("PAYHISRPT")});
    ExportTemplate t = store.load(L("PAYHISRPT"));
    ASSERT_EQ(t.parameters.size(), 10);
    ASSERT_EQ(t.columns.size(), 7);
    t.id = L("MYRPT");
    store.save(t);
    EXPECT_EQ(store.ids(), (QStringList{L("MYRPT"), L("PAYHISRPT")}));
    ReportExporter exporter(db(), context(), progress_);
    const QString mine = dir_.filePath(L("mine.xlsx")), theirs = dir_.filePath(L("theirs.xlsx"));
    exporter.Export(QString(), L("MYRPT"), mine);
    exporter.Export(QString(), L("PAYHISRPT"), theirs);
    const sheet::Sheet a = sheet::readXlsx(mine).sheets()[0], b = sheet::readXlsx(theirs).sheets()[0];
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(column(a, col, 6, 11), column(b, col, 6, 11)) << col;
    EXPECT_EQ(column(a, 0, 7, 10), (QStringList{L("E001"), L("E002"), L("E003"), L("E004")}));

    const auto rowsOf = [&] {
        return db::Query::scalar(db(), L("SELECT COUNT(*) FROM EXPORT_PARAMETERS WHERE TABLEID = 'MYRPT'")).asInt() * 100
               + db::Query::scalar(db(), L("SELECT COUNT(*) FROM EXPORT WHERE SECTION = 'MYRPT'")).asInt();
    };
    ASSERT_EQ(rowsOf(), 1007);
    const struct {
        std::function<void(ExportTemplate&)> change;
        const char* message;
    } cases[] = {
        {[](ExportTemplate& x) { x.id.clear(); }, "The template needs an id."},
        {[](ExportTemplate& x) { x.id = L("A").repeated(21); }, "is longer than the 20 characters it holds."},
        {[](ExportTemplate& x) { x.parameters[7].parameter = L("ZZ"); }, "Parameter row 8: \"ZZ\" is not a cell such as A1."},
        {[](ExportTemplate& x) { x.parameters[2].parameter.clear(); }, "Parameter row 3: PARAMETER is empty."},
        {[](ExportTemplate& x) { x.parameters[0].value = L("SELECT setval('employee_rid_seq', 1)"); },
         "The template's query: The export's stored query was refused: it calls a function"},
        {[](ExportTemplate& x) { x.parameters[2].value += L(" $$'$$; CREATE TABLE X (A INT); SELECT $$'$$"); },
         "more than one statement"},
        {[](ExportTemplate& x) { x.parameters.append({QString(), L("TEMPLATE"), L("../x.xlsx"), 20}); },
         "Parameter row 11: ../x.xlsx is not a file name of the template folder."},
        {[](ExportTemplate& x) { x.columns[1].column = L("1A"); }, "Column row 2: \"1A\" is not a sheet column"},
        {[](ExportTemplate& x) { x.columns[1].no = 1; }, "Column row 2: NO 1 is used twice."},
        {[](ExportTemplate& x) { x.columns[2].category = L("TOOLONGCAT"); }, "Column row 3: CATEGORY \"TOOLONGCAT\" is longer"},
        {[](ExportTemplate& x) {
             x.columns[0].fieldName = L("SQL2");
             x.columns[0].formula = L("SELECT pg_read_file('/etc/passwd') AS RESULT");
         },
         "Column row 1: The export's stored query was refused"},
    };
    for (const auto& c : cases) {
        ExportTemplate bad = store.load(L("MYRPT"));
        c.change(bad);
        try {
            store.save(bad);
            ADD_FAILURE() << "stored: " << c.message;
        } catch (const InputError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message().toStdString();
        }
        EXPECT_EQ(rowsOf(), 1007) << c.message;
    }
    EXPECT_FALSE(db().tableExists(L("X")));

    ExportTemplateStore readOnly(db(), false);
    try {
        readOnly.remove(L("MYRPT"));
        ADD_FAILURE() << "removed without the right";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), L("Sorry, Access Denied!"));
    }
    EXPECT_THROW(readOnly.save(t), InputError);
    EXPECT_EQ(rowsOf(), 1007);
    store.remove(L("MYRPT"));
    EXPECT_EQ(rowsOf(), 0);
}

TEST_P(ExportTemplateTest, TheSectionExportWritesTitlesAndRowsOnly)
{
    ExportRows rows;
    rows.fields = {L("EMP_NO"), L("EMP_NAME"), L("DEPARTMENT"), L("HIRED_DATE"), L("TERMINATION_DATE"), L("BASIC"),
                   L("NETT_WAGE")};
    rows.rows.append({db::Value(L("X1")), db::Value(L("A")), db::Value(L("D2")), db::Value(QDate(2020, 1, 2)), db::Value(),
                      db::Value(mm("12.50")), db::Value(mm("9.99"))});
    ReportExporter exporter(db(), context(), progress_);
    const QString out = dir_.filePath(L("section.XLSX"));
    exporter.ExportSectionToExcel(L("PAYHISRPT"), L("PAYHISRPT"), rows, out);
    const sheet::Sheet s = sheet::readXlsx(out).sheets()[0];
    EXPECT_EQ(s.value(L("A1")).toText(), L("VELTO DEMO PTE LTD"));
    // No headings on row 6, the row on row 7, no grand total after it.
    EXPECT_EQ(s.value(L("A6")).toText(), QString());
    EXPECT_EQ(column(s, 0, 7, 7) + column(s, 2, 7, 7) + column(s, 3, 7, 7) + column(s, 5, 7, 7),
              (QStringList{L("X1"), L("OPERATIONS"), L("02/01/2020"), L("12.5")}));
    EXPECT_EQ(s.value(L("A8")).toText(), QString());
}

TEST_P(ExportTemplateTest, TheDialogOffersTheTemplateAndExportsOnPreview)
{
    ui::ScriptedPrompt prompt;
    ExportDialogOptions o;
    o.templateId = L("PAYHISRPT");
    o.firstPeriod = L("202404");
    o.lastPeriod = L("202503");
    o.context = context();
    QStringList opened;
    o.openFile = [&](const QString& p) { opened << p; };
    TFormExportDialog dialog(db(), prompt, progress_, o);
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>(L("Edit1"));
    auto* combo = dialog.findChild<QComboBox*>(L("wwDBComboBox1"));
    ASSERT_TRUE(edit && combo);
    EXPECT_EQ(dialog.windowTitle(), L("Report Dialog"));
    EXPECT_EQ(edit->text(), L("PAYHIS.XLSX"));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), L("Name descending"));
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    const QString out = dir_.filePath(L("dialog.xlsx"));
    edit->setText(out);
    auto* preview = dialog.findChild<QPushButton*>(L("BitBtn4"));
    preview->click();
    preview->click();
    EXPECT_EQ(dialog.exports(), 2) << prompt.texts().join(L("|")).toStdString();
    EXPECT_EQ(opened, (QStringList{out, out}));
    const sheet::Workbook wb = sheet::readXlsx(out);
    EXPECT_EQ(column(wb.sheets()[0], 0, 7, 7), QStringList{L("E004")});
    EXPECT_TRUE(dialog.isVisible());
}

VELTO_DB_TEST_SUITE(ExportTemplateTest);

} // namespace
} // namespace velto::test
