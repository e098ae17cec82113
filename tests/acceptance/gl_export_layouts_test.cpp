// A created company books its paid month in an accounting package's own
// journal template: the GL ID's export layout and its cells are kept in
// "GL Table", the month is previewed and exported from "Journal Report",
// and the template workbook, read back by an outside reader, holds every
// journal line the preview shows at its amount, with the totals' formulas.
#include "acceptance_gl_export.h"

#include <QCheckBox>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QJsonArray>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>

namespace velto::acceptance {
namespace {

class GlExportLayoutsTest : public GlExportLayouts {};

// The journal template layout: every line on its own row from row 17 by
// account, its company, segments, cost centre, debit or credit and text;
// "Totals:" two rows below the last line with SUM formulas over the lines.
TEST_P(GlExportLayoutsTest, PaidMonthExportedIntoTheJournalTemplateLayoutKeptInTheGlTable)
{
    QStringList preview;
    const QStringList said =
        exportPaidMonth(QStringLiteral("FERUCO"), QStringLiteral("FERU"),
                        {{QStringLiteral("D10"), QStringLiteral("B"), QStringLiteral("FIX"), QStringLiteral("U")},
                         {QStringLiteral("D11"), QStringLiteral("D"), QStringLiteral("SEG")},
                         {QStringLiteral("D12"), QStringLiteral("E"), QStringLiteral("ACT")},
                         {QStringLiteral("D13"), QStringLiteral("F"), QStringLiteral("CST")},
                         {QStringLiteral("D14"), QStringLiteral("G"), QStringLiteral("ACT#")},
                         {QStringLiteral("D15"), QStringLiteral("K"), QStringLiteral("DR")},
                         {QStringLiteral("D16"), QStringLiteral("L"), QStringLiteral("CR")},
                         {QStringLiteral("D17"), QStringLiteral("M"), QStringLiteral("DESC")}},
                        preview);
    EXPECT_EQ(said, QStringList{QStringLiteral("Export completed!")});
    const QList<PreviewLine> lines = journalLines(preview);
    ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();

    const QMap<QString, QString> cells = journalSheetCells(written(QStringLiteral("GLREPORT.XLS")));
    // The fixed heading cells of the template, then the lines cell by cell.
    EXPECT_EQ(cells.value(QStringLiteral("A1")), QStringLiteral("2"));
    EXPECT_EQ(cells.value(QStringLiteral("B1")), QStringLiteral("JOURNAL"));
    EXPECT_EQ(cells.value(QStringLiteral("K15")), QStringLiteral("DR"));
    EXPECT_EQ(cells.value(QStringLiteral("L15")), QStringLiteral("CR"));
    QMap<QString, QString> got, expected;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.key().mid(1).toInt() >= 17)
            got.insert(it.key(), it.value());
    qint64 debit = 0, credit = 0;
    int row = 17;
    auto put = [&](const char* column, const QString& value) {
        expected.insert(QLatin1String(column) + QString::number(row), value);
    };
    for (const PreviewLine& l : lines) {
        const bool payableCredit = l.account.startsWith(QLatin1Char('2')) && l.side == QLatin1String("C");
        put("B", QStringLiteral("U"));
        put("D", payableCredit ? QStringLiteral("'000") : QStringLiteral("'990"));
        put("E", payableCredit ? QStringLiteral("'000") : QStringLiteral("'999"));
        put("F", l.costCentre.isEmpty() ? QStringLiteral("'0000") : QLatin1Char('\'') + l.costCentre);
        put("G", l.account);
        put(l.side == QLatin1String("D") ? "K" : "L", readerNumber(l.side == QLatin1String("D") ? l.debit : l.credit));
        put("M", l.description);
        debit += l.debit;
        credit += l.credit;
        ++row;
    }
    ++row;
    put("B", QStringLiteral("Totals:"));
    put("K", readerNumber(debit));
    put("L", readerNumber(credit));
    EXPECT_EQ(shown(got), shown(expected));
    EXPECT_EQ(debit, credit);
    EXPECT_GT(debit, 0);
}

// The comma-separated layout: a title row, then the lines with a cost
// centre by cost centre and text, then those without by text, each amount
// on its side with two decimals, the cost centre split into division and
// department; every line ends CR LF. Read back by Python's csv module.
TEST_P(GlExportLayoutsTest, PaidMonthExportedAsTheCommaSeparatedDivisionJournal)
{
    QStringList preview;
    const QStringList said = exportPaidMonth(QStringLiteral("HOQCO"), QStringLiteral("HOQ"), {}, preview);
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1String(" | ")).toStdString();
    const QString done = QStringLiteral("File successfully generated in ");
    ASSERT_TRUE(said.first().startsWith(done)) << said.first().toStdString();
    const QString path = said.first().mid(done.size());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/GLREPORT.CSV"))) << path.toStdString();
    QList<PreviewLine> lines = journalLines(preview);
    ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.endsWith("\r\n"));
    EXPECT_EQ(raw.count('\n'), raw.count("\r\n"));
    QStringList rows;
    for (const QStringList& record : delimitedRecords(path))
        rows << record.join(QLatin1Char('|'));

    // Lines with a cost centre by it and their text, then the others by text.
    std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
        if (a.costCentre.isEmpty() != b.costCentre.isEmpty())
            return !a.costCentre.isEmpty();
        return std::pair(a.costCentre, a.description) < std::pair(b.costCentre, b.description);
    });
    auto amount = [](qint64 c) { return c == 0 ? QString() : plain(c); };
    QStringList expected{QStringLiteral("Posting Date|Document No.|Account Type|Account No.|Description|Debit Amount|Credit "
                                        "Amount|Division Code|Department Code")};
    qint64 debit = 0, credit = 0;
    for (const PreviewLine& l : lines) {
        const qsizetype dash = l.costCentre.indexOf(QLatin1Char('-'));
        const QString division = dash < 0 ? l.costCentre : l.costCentre.left(dash);
        const QString department = dash < 0 ? QString() : l.costCentre.mid(dash + 1);
        expected << (QStringList{QString(), QStringLiteral("PAYROLL26/12"), QString(), l.account, l.description,
                                 amount(l.debit), amount(l.credit), division, department})
                        .join(QLatin1Char('|'));
        debit += l.debit;
        credit += l.credit;
    }
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(debit, credit);
    EXPECT_GT(debit, 0);
}

// The export layout's cell templates ("Export &Layout") and its switches
// ("GL Parameters") kept for the layout, and the month exported from
// "Journal Report" into each kind of file a name asks for: the template
// journal as a workbook (.XLS) and as Unicode text (.CSV), and the
// layout-sheet workbook (.XLSX). Each file, read back by an outside reader,
// holds every line of the preview at its amount.
TEST_P(GlExportLayoutsTest, PaidMonthExportedThroughTheCellTemplatesIntoEachKindOfFile)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    // Title rows A and C, the captions (H), then each line (D) with its
    // account, debit, credit, text, the journal's hash total and a count.
    const QList<QStringList> templateCells{
        {q("A10"), q("A"), q("FIX"), q("PAYROLL JOURNAL")}, {q("C10"), q("A"), q("JNDES")},
        {q("H10"), q("A"), q("FIX"), q("Account")},          {q("H11"), q("B"), q("FIX"), q("Debit")},
        {q("H12"), q("C"), q("FIX"), q("Credit")},           {q("H13"), q("D"), q("FIX"), q("Text")},
        {q("H14"), q("E"), q("FIX"), q("Hash")},             {q("H15"), q("F"), q("FIX"), q("No.")},
        {q("D10"), q("A"), q("ACT#")},                       {q("D11"), q("B"), q("DR")},
        {q("D12"), q("C"), q("CR")},                         {q("D13"), q("D"), q("FIELD"), q("DESCR")},
        {q("D14"), q("E"), q("HASHV")},                      {q("D15"), q("F"), q("LINE")}};
    const QList<QStringList> switches{{q("TJ"), q("STDEXCEL"), q("YES")}, {q("TJ"), q("TITLE"), q("YES")},
                                      {q("TJ"), q("TITLE3"), q("T")},     {q("TJ"), q("EXCELHD"), q("YES")},
                                      {q("TJ"), q("HASHKEY"), q("1")}};
    // The layout sheet: its title at B1, the captions' descriptions on row
    // 2, a row per line from row 3 with the amount negated on credit lines.
    const QList<QStringList> sheetCells{
        {q("A10"), q("B1"), q("FIX"), q("PAYROLL JOURNAL")}, {q("H10"), q("A"), QString(), QString(), q("Account")},
        {q("H11"), q("B"), QString(), QString(), q("Amount")}, {q("H12"), q("C"), QString(), QString(), q("Side")},
        {q("D10"), q("A"), q("FIELD"), q("GLCODE")},          {q("D11"), q("B"), q("AMT-")},
        {q("D12"), q("C"), q("DRCRSH")},                      {q("D13"), q("D"), q("TRN")},
        {q("D14"), q("E"), q("FIELD"), q("DESCR")}};
    enum class Read { Workbook, UnicodeText, LayoutSheet };
    const struct {
        const char* company;
        const char* layoutId;
        const char* fileName;
        Read read;
    } cases[] = {
        {"TPLXLS", "TJ", "", Read::Workbook},
        {"TPLCSV", "TJ", "C:\\JN\\JOURNAL.CSV", Read::UnicodeText},
        {"TPLXLSX", "LS", "C:\\JN\\JOURNAL.XLSX", Read::LayoutSheet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        QStringList preview;
        const bool sheet = c.read == Read::LayoutSheet;
        const QStringList said = exportPaidMonth(
            QLatin1String(c.company),
            LayoutExport{QLatin1String(c.layoutId), sheet ? sheetCells : templateCells, sheet ? QList<QStringList>{} : switches,
                         QLatin1String(c.fileName), {}, {}},
            preview);
        QList<PreviewLine> lines = journalLines(preview);
        ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
        const qint64 debit = debits(lines);
        EXPECT_GT(debit, 0);

        if (sheet) {
            EXPECT_EQ(said, QStringList{QStringLiteral("-- Export Completed --")});
            const SheetCells book = readSheetCells(written(QStringLiteral("JOURNAL.XLSX"), QLatin1String(c.company)));
            EXPECT_EQ(book.name, QStringLiteral("JN"));
            // The user's lines by cost centre and account.
            std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
                return std::pair(a.costCentre, a.account) < std::pair(b.costCentre, b.account);
            });
            QList<QStringList> rows{{QString(), QStringLiteral("PAYROLL JOURNAL")},
                                    {QStringLiteral("Account"), QStringLiteral("Amount"), QStringLiteral("Side")}};
            int n = 0;
            for (const PreviewLine& l : lines) {
                const bool isDebit = l.side == QLatin1String("D");
                rows << QStringList{l.account, readerNumber(isDebit ? l.debit : -l.credit),
                                    isDebit ? QStringLiteral("S") : QStringLiteral("H"), QString::number(++n), l.description};
            }
            EXPECT_EQ(shown(book.cells), shown(rowsFrom(1, rows)));
            continue;
        }

        // The template journal: credit lines before debit lines, each side
        // by account; the hash total of the period end (261231), the six
        // lines and the debits, times the layout's key 1.
        const QString hash = QString::number((261231LL * lines.size() * debit + 50) / 100);
        std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
            return std::pair(a.side, a.account) < std::pair(b.side, b.account);
        });
        const bool text = c.read == Read::UnicodeText;
        // A number as the reader shows it: the workbook's value, or the
        // text's formatted amount.
        auto amount = [&](qint64 cents) { return text ? printedAmount(cents) : readerNumber(cents); };
        QList<QStringList> rows{{QStringLiteral("PAYROLL JOURNAL")},
                                {QStringLiteral("Dec 2026-GL PAYROLL")},
                                {QStringLiteral("Account"), QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Text"),
                                 QStringLiteral("Hash"), QStringLiteral("No.")}};
        int n = 0;
        for (const PreviewLine& l : lines)
            rows << QStringList{l.account, amount(l.debit), amount(l.credit), l.description, hash, QString::number(++n)};
        if (!text) {
            EXPECT_EQ(said.value(0), QStringLiteral("File successfully generated in ") + written(QStringLiteral("GLREPORT.XLS"), QLatin1String(c.company)));
            EXPECT_EQ(shown(journalSheetCells(written(QStringLiteral("GLREPORT.XLS"), QLatin1String(c.company)))), shown(rowsFrom(1, rows)));
            continue;
        }
        const QString path = written(QStringLiteral("JOURNAL.CSV"), QLatin1String(c.company));
        EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        EXPECT_TRUE(raw.startsWith("\xFF\xFE"));
        EXPECT_TRUE(raw.endsWith(QByteArray("\r\0\n\0", 4)));
        // Every record as wide as the sheet.
        for (QStringList& r : rows)
            while (r.size() < 6)
                r << QString();
        EXPECT_EQ(delimitedRecords(path, "utf-16"), rows);
    }
}

// The journal sheets whose columns are the program's own, exported from
// "Journal Report" under each layout ID kept in the GL table: each line's
// text, account and amounts on its row, read back by xlrd.
TEST_P(GlExportLayoutsTest, PaidMonthExportedIntoTheFixedColumnSheets)
{
    // The account number of the segmented layout: account, company segment,
    // department and division fitted to 6, 5, 2 and 2 characters.
    auto segmented = [](const QString& account) {
        return account.leftJustified(6, QLatin1Char(' '), true) + QStringLiteral("-SEG01-  -  -000-0000");
    };
    const struct {
        const char* layoutId;
        const char* sheet;
        const char* done;
        QList<QStringList> options;
        const char* fileName = "";   // typed; the others take the proposed one
    } cases[] = {
        {"BUXARN", "General Journal", "File successfully generated in ", {}},
        {"GEL", "PY50 - Pay Run", "file successfully generated in ", {}, "C:\\GEL\\GLREPORT.XLS"},
        {"MAVRI", "GL REPORT", "file successfully generated in ", {{QString(), QStringLiteral("COM"), QStringLiteral("SEG01")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutId);
        const QString layout = QLatin1String(c.layoutId);
        QStringList preview;
        const QStringList said =
            exportPaidMonth(layout + QStringLiteral("CO"), LayoutExport{layout, {}, c.options, QLatin1String(c.fileName), {}, {}}, preview);
        QList<PreviewLine> lines = journalLines(preview);
        ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
        const QString path = written(QStringLiteral("GLREPORT.XLS"), layout + QStringLiteral("CO"));
        EXPECT_EQ(said, QStringList{QLatin1String(c.done) + path});
        const QMap<QString, QString> cells = journalSheetCells(path, QLatin1String(c.sheet));

        QList<QStringList> rows;
        if (layout == QLatin1String("BUXARN")) {
            // By side, cost centre and account; no foreign quantity.
            std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
                return std::tuple(a.side, a.costCentre, a.account) < std::tuple(b.side, b.costCentre, b.account);
            });
            rows << QStringList{QStringLiteral("Description"), QStringLiteral("Dept"), QStringLiteral("G/L Code"), QStringLiteral("Qty"),
                                QStringLiteral("DR"), QStringLiteral("CR"), QStringLiteral("Crncy"), QStringLiteral("FTE")};
            for (const PreviewLine& l : lines)
                rows << QStringList{l.description, l.costCentre, l.account, readerNumber(0), readerNumber(l.debit),
                                    readerNumber(l.credit), QStringLiteral("SGD")};
        } else if (layout == QLatin1String("GEL")) {
            // By text, side, cost centre and account, under the period's head.
            std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
                return std::tuple(a.description, a.side, a.costCentre, a.account) < std::tuple(b.description, b.side, b.costCentre, b.account);
            });
            EXPECT_EQ(shown(rowsFrom(1, {{QStringLiteral("Mondrik Hotel Singapore"), QStringLiteral("PY50"), QStringLiteral("Period"),
                                          QStringLiteral("202612")}})),
                      shown(QMap<QString, QString>{{QStringLiteral("A1"), cells.value(QStringLiteral("A1"))},
                                                   {QStringLiteral("B1"), cells.value(QStringLiteral("B1"))},
                                                   {QStringLiteral("C1"), cells.value(QStringLiteral("C1"))},
                                                   {QStringLiteral("D1"), cells.value(QStringLiteral("D1"))}}));
            rows << QStringList{} << QStringList{QStringLiteral("Comments"), QStringLiteral("Acct"), QStringLiteral("Debit"), QStringLiteral("Credit")};
            for (const PreviewLine& l : lines)
                rows << QStringList{l.description, l.account, readerNumber(l.debit), readerNumber(l.credit)};
        } else {
            rows << QStringList{QStringLiteral("A/C No."), QStringLiteral("A/C Name"), QStringLiteral("Debit"), QStringLiteral("Credit")};
            for (const PreviewLine& l : lines)
                rows << QStringList{segmented(l.account), l.description.leftJustified(40, QLatin1Char(' '), true), readerNumber(l.debit),
                                    readerNumber(l.credit)};
        }
        QMap<QString, QString> got = cells;
        if (layout == QLatin1String("GEL"))
            for (const char* head : {"A1", "B1", "C1", "D1"})
                got.remove(QLatin1String(head));
        QMap<QString, QString> expected = rowsFrom(layout == QLatin1String("GEL") ? 2 : 1, rows);
        if (layout == QLatin1String("MAVRI")) {
            // The work table's own order: the rows compared as a set.
            EXPECT_EQ(rowsAsSet(got), rowsAsSet(expected));
        } else {
            EXPECT_EQ(shown(got), shown(expected));
        }
    }
}

// The three-sheet layout: the header, detail and optional-field cells kept
// in "Export &Layout" under their own layout IDs, the month exported from
// "Journal Report" into one workbook whose sheets, read back by xlrd, hold
// a row per preview line in the export's order (cost centre, account): the
// header sheet's title at A1 and captions on row 2, the details' captions
// on row 1, the optional fields from row 1.
TEST_P(GlExportLayoutsTest, PaidMonthExportedIntoTheThreeLayoutSheetsOfOneWorkbook)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    const QString hd = q("FELDORHD"), f = q("FELDOR_F");
    QStringList preview;
    const QStringList said = exportPaidMonth(
        QStringLiteral("FELCO"), QStringLiteral("FELDOR"),
        {{q("A10"), q("A1"), q("FIX"), q("PAYROLL"), {}, {}, hd},
         {q("H10"), q("A"), {}, {}, q("Year"), {}, hd},
         {q("H11"), q("B"), {}, {}, q("Month"), {}, hd},
         {q("H12"), q("C"), {}, {}, q("Rows"), {}, hd},
         {q("D10"), q("A"), q("YEAR"), {}, {}, {}, hd},
         {q("D11"), q("B"), q("MTH"), {}, {}, {}, hd},
         {q("D12"), q("C"), q("ROW"), {}, {}, {}, hd},
         {q("H10"), q("A"), {}, {}, q("Account")},
         {q("H11"), q("B"), {}, {}, q("Signed")},
         {q("H12"), q("C"), {}, {}, q("Key")},
         {q("H13"), q("D"), {}, {}, q("Amount")},
         {q("D10"), q("A"), q("FIELD"), q("GLCODE")},
         {q("D11"), q("B"), q("AMT-")},
         {q("D12"), q("C"), q("SAP_AP")},
         {q("D13"), q("D"), q("FIELD"), q("AMOUNT")},
         {q("D10"), q("A"), q("TRN"), {}, {}, {}, f},
         {q("D11"), q("B"), q("DRCRSH"), {}, {}, {}, f},
         {q("D12"), q("C"), q("FIELD"), q("DESCR"), {}, {}, f}},
        preview);
    EXPECT_EQ(said, QStringList{QStringLiteral("-- Export Completed --")});
    QList<PreviewLine> lines = journalLines(preview);
    ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(debits(lines), 0);
    std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
        return std::pair(a.costCentre, a.account) < std::pair(b.costCentre, b.account);
    });
    QList<QStringList> headers{{q("PAYROLL")}, {q("Year"), q("Month"), q("Rows")}}, details{{q("Account"), q("Signed"), q("Key"), q("Amount")}},
        optional;
    int n = 0;
    for (const PreviewLine& l : lines) {
        const bool isDebit = l.side == QLatin1String("D");
        headers << QStringList{q("2026"), q("12"), n == 0 ? q("1;2;3") : q("2;3")};
        details << QStringList{l.account, readerNumber(isDebit ? l.debit : -l.credit), isDebit ? q("40") : q("50"),
                               readerNumber(l.amount())};
        optional << QStringList{QString::number(++n), isDebit ? q("S") : q("H"), l.description};
    }
    const QString path = written(QStringLiteral("GLREPORT.XLS"), QStringLiteral("FELCO"));
    const struct {
        const char* name;
        const QList<QStringList>& rows;
    } sheets[] = {{"Journal_Headers", headers}, {"Journal_Details", details}, {"Journal_Detail_Optional_Fields", optional}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sheets[i].name);
        const SheetCells sheet = readSheetCells(path, i);
        EXPECT_EQ(sheet.name, QLatin1String(sheets[i].name));
        EXPECT_EQ(shown(sheet.cells), shown(rowsFrom(1, sheets[i].rows)));
    }
}

// The payroll distribution workbook: the three staff paid through the bank,
// the month exported from "Journal Report" under PIX into four sheets read
// back by xlrd: the preview's amounts by account over the cost-centre
// columns, no deductions (nobody has one), the bank's one "BANK GIRO" row
// of the nett wages, and the contributions: the levy cut to whole dollars,
// no foreign worker levy, the CPF and the nett pay of the preview's lines.
TEST_P(GlExportLayoutsTest, PaidMonthExportedIntoThePayrollDistributionWorkbook)
{
    QList<Hire> staff;
    for (const Hire& h : kStaff) {
        Hire banked = h;
        banked.bank = "7171";
        banked.branch = "";
        banked.account = "0011234567";
        staff << banked;
    }
    QStringList preview;
    const QStringList said = exportPaidMonth(QStringLiteral("PIXCO"), LayoutExport{QStringLiteral("PIX"), {}, {}, {}, {}, {}, staff}, preview);
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
    QList<PreviewLine> lines = journalLines(preview);
    ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
    auto lineOf = [&](const char* side, const char* line) {
        for (const PreviewLine& l : lines)
            if (l.side == QLatin1String(side) && l.line == QLatin1String(line))
                return l;
        ADD_FAILURE() << side << ' ' << line;
        return PreviewLine{};
    };
    const qint64 nett = lineOf("C", "NETT").credit, cpf = lineOf("C", "CPF").credit, levy = lineOf("C", "SDF").credit;

    // The cost centres in code order from column C (the credit lines' blank
    // one has no title), an account a row: typed in, the account reads as a
    // number.
    QStringList centres;
    for (const PreviewLine& l : lines)
        if (!centres.contains(l.costCentre))
            centres << l.costCentre;
    std::sort(centres.begin(), centres.end());
    QList<QStringList> allocation{QStringList{QStringLiteral("GLCODE"), QStringLiteral("DESCRIPTION")} + centres};
    for (const PreviewLine& l : lines) {
        QStringList r{readerNumber(l.account.toLongLong() * 100), l.description};
        for (const QString& c : centres)
            r << readerNumber(c == l.costCentre ? l.amount() : 0);
        allocation << r;
    }
    const QList<QStringList> payment{{QStringLiteral("EMPLOYEE#"), QStringLiteral("EMPLOYEE NAME"), QStringLiteral("BANK CODE"),
                                      QStringLiteral("REFERENCE"), QStringLiteral("NETT WAGE")},
                                     {QStringLiteral("BANK GIRO"), QString(), QStringLiteral("BANK GIRO"), QString(), readerNumber(nett)}};
    const QList<QStringList> contribution{{QStringLiteral("DESCRIPTION"), QStringLiteral("AMOUNT")},
                                          {QStringLiteral("Skilled Development Fund"), readerNumber(levy / 100 * 100)},
                                          {QStringLiteral("Foreign Worker Levy"), readerNumber(0)},
                                          {QStringLiteral("CPF Contribution"), readerNumber(cpf)},
                                          {QStringLiteral("Accrued Nett Pay"), readerNumber(nett)}};
    const QString path = written(QStringLiteral("GLREPORT.XLS"), QStringLiteral("PIXCO"));
    const struct {
        const char* name;
        QList<QStringList> rows;
    } sheets[] = {{"Cost Centre Allocation", allocation}, {"Deduction", {}}, {"Salary Payment", payment}, {"CPF Contribution", contribution}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(sheets[i].name);
        const SheetCells sheet = readSheetCells(path, i);
        EXPECT_EQ(sheet.name, QLatin1String(sheets[i].name));
        QMap<QString, QString> got = sheet.cells;
        if (i == 0) {
            // The journal's own account order: the rows compared as a set.
            EXPECT_EQ(rowsAsSet(got), rowsAsSet(rowsFrom(1, sheets[i].rows)));
            continue;
        }
        EXPECT_EQ(shown(got), shown(rowsFrom(1, sheets[i].rows)));
    }
}

// The two typed-in sheets: the layout's cells kept in "Export &Layout", the
// month exported from "Journal Report" into the first of four sheets, read
// back by xlrd: titles on row 1, the lines by account from row 2 as Excel
// reads typed values (numbers, "(12.00)" as -12), the totals two rows below
// the last line. A formula code that is also a key of the GL ID's "GL
// Parameters" takes that setting instead.
TEST_P(GlExportLayoutsTest, PaidMonthExportedIntoTheTypedInSheets)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    const struct {
        const char* layoutId;
        QList<QStringList> cells;
        QList<QStringList> options;
        QStringList said;   // before "File successfully generated in "
    } cases[] = {
        {"MOXU",
         {{q("D10"), q("A"), q("LN"), q("No.")},
          {q("D11"), q("B"), q("ACT#"), q("Account")},
          {q("D12"), q("C"), q("GLDES"), q("Text")},
          {q("D13"), q("D"), q("DR_CR"), q("Side")},
          {q("D14"), q("E"), q("DEP"), q("Dept")},
          {q("D15"), q("F"), q("AMT-"), q("Signed")},
          {q("D16"), q("G"), q("AMT"), q("Amount")}},
         {{QString(), q("DEP"), q("HQ01")}},
         {q("Create older MOXU file!")}},
        {"WOSLIP",
         {{q("D10"), q("A"), q("ACT#"), {}, q("Account")},
          {q("D11"), q("B"), q("GLDES"), {}, q("Text")},
          {q("D12"), q("C"), q("D_AMT"), {}, q("Debit")},
          {q("D13"), q("D"), q("C_AMT"), {}, q("Credit")}},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutId);
        const QString layout = QLatin1String(c.layoutId), company = layout + QStringLiteral("CO");
        QStringList preview;
        const QStringList said = exportPaidMonth(company, LayoutExport{layout, c.cells, c.options, {}, {}, {}}, preview);
        const QList<PreviewLine> lines = journalLines(preview);
        ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
        const QString path = written(QStringLiteral("GLREPORT.XLS"), company);
        EXPECT_EQ(said, c.said + QStringList{QStringLiteral("File successfully generated in ") + path});
        const SheetCells sheet = readSheetCells(path);
        EXPECT_EQ(sheet.name, QStringLiteral("Sheet1"));

        auto account = [](const PreviewLine& l) { return readerNumber(l.account.toLongLong() * 100); };
        QList<QStringList> rows;
        qint64 debit = 0, credit = 0;
        const bool moxu = layout == QLatin1String("MOXU");
        if (moxu)
            rows << QStringList{q("No."), q("Account"), q("Text"), q("Side"), q("Dept"), q("Signed"), q("Amount")};
        else
            rows << QStringList{q("Account"), q("Text"), q("Debit"), q("Credit")};
        int n = 0;
        for (const PreviewLine& l : lines) {
            const bool isCredit = l.side == QLatin1String("C");
            if (moxu)
                rows << QStringList{readerNumber(++n * 100), account(l), l.description, l.side, q("HQ01"),
                                    readerNumber(isCredit ? -l.amount() : l.amount()), readerNumber(isCredit ? -l.amount() : l.amount())};
            else
                rows << QStringList{account(l), l.description, readerNumber(l.debit), readerNumber(l.credit)};
            debit += l.debit;
            credit += l.credit;
        }
        rows << QStringList{};
        if (moxu)
            rows << QStringList{{}, {}, {}, {}, {}, {}, readerNumber(debit - credit)};
        else
            rows << QStringList{{}, {}, readerNumber(debit), readerNumber(credit)};
        EXPECT_EQ(shown(sheet.cells), shown(rowsFrom(1, rows)));
        EXPECT_GT(debit, 0);
    }
}

// The customer template sheets: each layout's detail cells kept in "Export
// &Layout" and its settings in "GL Parameters", the month exported from
// "Journal Report" and read back by xlrd: the package's own title row, then
// the lines by account from row 2 with the layout's own codes (text, but
// the typed-in sheet, where numbers and "(12.00)" are read as Excel reads
// them).
TEST_P(GlExportLayoutsTest, PaidMonthExportedIntoTheCustomerTemplateSheets)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    const struct {
        const char* layoutId;
        QList<QStringList> cells;
        QList<QStringList> options;
        const char* sheet;
    } cases[] = {
        {"FANTOREK",
         {{q("D10"), q("A"), q("ACT#")},
          {q("D11"), q("B"), q("GLDES")},
          {q("D12"), q("C"), q("DAMT")},
          {q("D13"), q("D"), q("CAMT")},
          {q("D14"), q("E"), q("PARA"), q("DREF")},
          {q("D15"), q("F"), q("AMT")}},
         {{QString(), q("DREF"), q("PAY")}},
         "General Journal"},
        {"KEV",
         {{q("D10"), q("A"), q("ACT")}, {q("D11"), q("B"), q("ACT#")}, {q("D12"), q("C"), q("AMT")},
          {q("D13"), q("D"), q("GLDES")}, {q("D14"), q("E"), q("DNO")}},
         {{QString(), q("DOCNO"), q("PAY2612")}},
         "General Journal"},
        {"WEN",
         {{q("D10"), q("A"), q("CST"), {}, q("Cost centre")},
          {q("D11"), q("B"), q("ACT#"), {}, q("Account")},
          {q("D12"), q("C"), q("AMT"), {}, q("Amount")}},
         {{QString(), q("BATCHID"), q("B7")}, {QString(), q("BTCHENTR"), q("1")}, {QString(), q("JNRLDESC"), q("Payroll")}},
         "Journal_Headers"},
        {"VUN",
         {{q("D10"), q("A"), q("LN")},
          {q("D11"), q("E"), q("ACT#")},
          {q("D12"), q("J"), q("CUR"), q("SGD")},
          {q("D13"), q("K"), q("AMT")},
          {q("D14"), q("S"), q("DATE")}},
         {},
         "Sheet1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutId);
        const QString layout = QLatin1String(c.layoutId), company = layout.left(3) + QStringLiteral("CO");
        QStringList preview;
        const QStringList said = exportPaidMonth(company, LayoutExport{layout, c.cells, c.options, {}, {}, {}}, preview);
        const QList<PreviewLine> lines = journalLines(preview);
        ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
        const QString path = written(QStringLiteral("GLREPORT.XLS"), company);
        EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
        const SheetCells first = readSheetCells(path);
        EXPECT_EQ(first.name, QLatin1String(c.sheet));

        // Unsigned amounts as "###0.00" text, credits signed "-" in the
        // "#,##0.00" texts.
        auto signedText = [](const PreviewLine& l) {
            return printedAmount(l.side == QLatin1String("C") ? -l.amount() : l.amount());
        };
        QList<QStringList> rows;
        int n = 0;
        if (layout == QLatin1String("FANTOREK")) {
            rows << QStringList{q("GLCODE"), q("DESCRIPTION"), q("DR.AMOUNT"), q("CR.AMOUNT")};
            for (const PreviewLine& l : lines) {
                const bool isDebit = l.side == QLatin1String("D");
                rows << QStringList{l.account, l.description, isDebit ? readerNumber(l.debit) : QString(),
                                    isDebit ? QString() : readerNumber(l.credit), QStringLiteral("PAY %1").arg(++n),
                                    isDebit ? plain(l.debit) : QString()};
            }
        } else if (layout == QLatin1String("KEV")) {
            rows << QStringList{q("Posting Date"), q("Document Type"), q("Document No."), q("Account Type"), q("Account No."),
                                q("Description"), q("Currency Code"), q("Gen. Posting Type"), q("Gen. Bus. Posting Group"),
                                q("Gen. Prod. Posting Group"), q("GST Bus. Posting Group"), q("GST Prod. Posting Group"), q("Amount"),
                                q("Amount (LCY)"), q("GST Amount"), q("Bal. Account Type"), q("Bal. Account No."),
                                q("Bal. Gen. Bus. Posting Group"), q("Bal. Gen. Prod. Posting Group")};
            for (const PreviewLine& l : lines)
                rows << QStringList{q("G/L Account"), l.account, signedText(l), l.description, q("PAY2612")};
        } else if (layout == QLatin1String("WEN")) {
            // The header sheet: the GL ID's settings under their titles.
            EXPECT_EQ(shown(first.cells),
                      shown(rowsFrom(1, {{q("BATCHID"), q("BTCHENTRY"), q("SRCELEDGER"), q("SRCETYPE"), q("FSCSYR"), q("SWEDIT"),
                                          q("SWREVERSE"), q("JRNLDESC"), q("FSCSPERD")},
                                         {q("B7"), q("1"), {}, {}, {}, {}, {}, q("Payroll")}})));
            rows << QStringList{q("Cost centre"), q("Account"), q("Amount")};
            for (const PreviewLine& l : lines)
                rows << QStringList{l.costCentre, l.account, signedText(l)};
            const SheetCells details = readSheetCells(path, 1);
            EXPECT_EQ(details.name, QStringLiteral("Journal_Details"));
            EXPECT_EQ(shown(details.cells), shown(rowsFrom(1, rows)));
            continue;
        } else {
            QStringList titles{q("Line"), q("Line #"), q("Unit"), q("Ledger"), q("Account"), q("Oper Unit"), q("Dept ID"),
                               q("Project"), q("Affiliate"), q("Currency"), q("Amount"), q("N/R"), q("Rate Type"), q("Rate"),
                               {}, {}, {}, {}, q("Description"), q("Open Item Key")};
            rows << titles;
            for (const PreviewLine& l : lines) {
                QStringList r(19);
                r[0] = readerNumber(++n * 100);
                r[4] = readerNumber(l.account.toLongLong() * 100);
                r[9] = q("SGD");
                r[10] = readerNumber(l.side == QLatin1String("C") ? -l.amount() : l.amount());
                r[18] = q("Dec26 PAYROLL");
                rows << r;
            }
        }
        EXPECT_EQ(shown(first.cells), shown(rowsFrom(1, rows)));
    }
}

// The monthly salary summary by shop: the month exported from "Journal
// Report" under KEDRIL into one sheet read back by xlrd. The created company
// keeps no classifications, so the head-count table has only its shop
// titles and "Total" row; the debit lines by account in their shop's
// column with row and column totals, the credit lines as the payment
// breakdown, and the difference of the two totals zero. The created
// company's cost centre has a code row with no shop number and its code as
// its name: the titles' number cells stay blank, the name row shows it.
TEST_P(GlExportLayoutsTest, PaidMonthExportedIntoTheSalarySummaryByShop)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    QStringList preview;
    const QStringList said = exportPaidMonth(QStringLiteral("KEDCO"), QStringLiteral("KEDRIL"), {}, preview);
    const QList<PreviewLine> lines = journalLines(preview);
    ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
    QList<PreviewLine> debitLines, creditLines;
    for (const PreviewLine& l : lines)
        (l.side == QLatin1String("D") ? debitLines : creditLines) << l;
    const QString shop = debitLines.first().costCentre;
    for (const PreviewLine& l : debitLines)
        ASSERT_EQ(l.costCentre, shop);
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
    QMap<QString, QString> cells = journalSheetCells(written(QStringLiteral("GLREPORT.XLS"), QStringLiteral("KEDCO")),
                                                     QStringLiteral("MONTHLY SALARY SUMMARY"));
    EXPECT_TRUE(cells.take(QStringLiteral("A2")).startsWith(QStringLiteral("MONTHLY SALARY SUMMAY REPORT FOR THE MONTH OF :December 2026 - ")));

    // Shop column C, TOTAL D; the shop table from row 7, its accounts from 9.
    QList<QStringList> rows{{{}, {}, {}, q("TOTAL")}, {}, {q("Total"), {}, {}, readerNumber(0)}, {},
                            {q("SHOP NO")}, {{}, q("A/C CODE"), shop, q("TOTAL")}};
    qint64 debit = 0, credit = 0;
    for (const PreviewLine& l : debitLines) {
        rows << QStringList{l.description, l.account, readerNumber(l.debit), readerNumber(l.debit)};
        debit += l.debit;
    }
    rows << QStringList{q("TOTAL"), {}, readerNumber(debit), readerNumber(debit)} << QStringList{} << QStringList{}
         << QStringList{q("PAYMENT BREAKDOWN"), q("AMOUNT"), q("CREDIT ENTRY")} << QStringList{};
    for (const PreviewLine& l : creditLines) {
        rows << QStringList{l.description, readerNumber(l.credit), readerNumber(l.account.toLongLong() * 100)};
        credit += l.credit;
    }
    rows << QStringList{q("TOTAL SALARIES & CPF : "), readerNumber(credit)} << QStringList{}
         << QStringList{q("Difference must be zero : "), readerNumber(debit - credit)};
    EXPECT_EQ(shown(cells), shown(rowsFrom(3, rows)));
    EXPECT_EQ(debit, credit);
    EXPECT_GT(debit, 0);
}

// The delimited text layouts exported from "Journal Report": the
// bar-separated files of each cost-centre description in the folder the
// user names, the comma-separated element file with its batch number (the
// checking report ticked, so nothing is encrypted), and the tab-separated
// journal with its batch number and company; read back by Python's csv
// module, and the batch number kept one higher in "GL Parameters".
TEST_P(GlExportLayoutsTest, PaidMonthExportedIntoTheDelimitedTextLayouts)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    auto tick = [](QDialog& d) { widget<QCheckBox>(d, QStringLiteral("CheckBoxPrint"))->setChecked(true); };
    const struct {
        const char* layoutId;
        QList<QStringList> options;
        const char* fileName;
        const char* batchKept;   // the batch number "GL Parameters" shows after the export
    } cases[] = {
        {"PLOMIR", {}, "C:\\PLOMIR", nullptr},
        {"TWEMBO", {{QString(), QStringLiteral("BATCHNO"), QStringLiteral("41")}}, "", "42"},
        {"JIV", {{QString(), QStringLiteral("BATCHNO"), QStringLiteral("7")}, {QString(), QStringLiteral("COMID"), QStringLiteral("VELCO")}}, "", "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutId);
        const QString layout = QLatin1String(c.layoutId), company = layout + QStringLiteral("CO");
        QStringList preview, kept;
        const QStringList said = exportPaidMonth(
            company,
            LayoutExport{layout, {}, c.options, QLatin1String(c.fileName), layout == QLatin1String("TWEMBO") ? tick : std::function<void(QDialog&)>{},
                         [&](shell::TFormMain& main) { kept = keptGlOptions(main); }},
            preview);
        QList<PreviewLine> lines = journalLines(preview);
        ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
        if (c.batchKept)
            EXPECT_EQ(kept.filter(QRegularExpression(QStringLiteral("\\|BATCHNO\\|"))),
                      QStringList{kept.filter(QStringLiteral("|BATCHNO|")).value(0).section(QLatin1Char('|'), 0, 0) + QStringLiteral("|BATCHNO|")
                                  + QLatin1String(c.batchKept)})
                << kept.join(QLatin1String(" / ")).toStdString();

        if (layout == QLatin1String("PLOMIR")) {
            EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated")});
            // Each file opens with its head; the lines' records hold each
            // line once, a credit negative, the levy's lines (line SDF) in
            // whole dollars.
            QStringList files, records;
            QDirIterator it(dataFolder(), {QStringLiteral("*-") + today + QStringLiteral(".csv")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            ASSERT_FALSE(files.isEmpty());
            for (const QString& file : files) {
                EXPECT_TRUE(file.contains(QLatin1Char('/') + company + QStringLiteral(" PTE LTD/202612/PLOMIR/"))) << file.toStdString();
                const QList<QStringList> rows = delimitedRecords(file, "latin-1", "|");
                ASSERT_FALSE(rows.isEmpty()) << file.toStdString();
                EXPECT_EQ(rows.first(), (QStringList{QStringLiteral("001"), QStringLiteral("Payroll for the month of Dec'26"),
                                                     QStringLiteral("20261231")}));
                for (const QStringList& r : rows.mid(1))
                    records << r.join(QLatin1Char('|'));
            }
            QStringList expected;
            for (const PreviewLine& l : lines) {
                const qint64 cents = l.line == QLatin1String("SDF") ? l.amount() / 100 * 100 : l.amount();
                expected << QStringList{QStringLiteral("002"), QString(), QStringLiteral("Dec'26-Payroll"), l.account,
                                        plain(l.side == QLatin1String("C") ? -cents : cents)}
                                .join(QLatin1Char('|'));
            }
            records.sort();
            expected.sort();
            EXPECT_EQ(records, expected);
            continue;
        }

        const QString path = written(QStringLiteral("GLREPORT.CSV"), company);
        EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        EXPECT_EQ(raw.count('\n'), raw.count("\r\n"));
        EXPECT_EQ(raw.count("\r\n"), 7);
        // The lines by account.
        QList<QStringList> expected;
        if (layout == QLatin1String("TWEMBO")) {
            expected << QStringList{QStringLiteral("Employee No."), QStringLiteral("Company"), QStringLiteral("Payroll Element"),
                                    QStringLiteral("Debit/Credit Indicator"), QStringLiteral("Amount"), QStringLiteral("GPID"),
                                    QStringLiteral("Payroll From Date"), QStringLiteral("Payroll To Date"),
                                    QStringLiteral("Payroll Run Number"), QStringLiteral("Payroll Type")};
            const QList<QStringList> rows = delimitedRecords(path);
            ASSERT_EQ(rows.size(), 7);
            for (int i = 0; i < lines.size(); ++i) {
                const PreviewLine& l = lines[i];
                const QStringList& r = rows[i + 1];
                // The file's own fields of the line (element, GPID, dates)
                // are the work table's; side, amount, batch and type are
                // the preview's and the layout's.
                expected << QStringList{r.value(0), r.value(1), r.value(2), l.side, plain(l.amount()), r.value(5), r.value(6),
                                        r.value(7), QStringLiteral("0000041"), QStringLiteral("S")};
            }
            EXPECT_EQ(rows, expected);
            continue;
        }
        expected << QStringList{QStringLiteral("Batch Number"), QStringLiteral("Document Date"), QStringLiteral("Company Code"),
                                QStringLiteral("Currency"), QStringLiteral("Reference"), QStringLiteral("Posting Key"),
                                QStringLiteral("GL Code"), QStringLiteral("Amount in Doc Currency"), QStringLiteral("Cost Center"),
                                QStringLiteral("Text")};
        const QList<QStringList> rows = delimitedRecords(path, "latin-1", "\t");
        ASSERT_EQ(rows.size(), 7);
        for (int i = 0; i < lines.size(); ++i) {
            const PreviewLine& l = lines[i];
            const QString text = rows[i + 1].value(9).trimmed();
            expected << QStringList{QStringLiteral("7"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("VELCO"),
                                    QStringLiteral("SGD"), text.leftJustified(16, QLatin1Char(' '), true),
                                    l.side == QLatin1String("C") ? QStringLiteral("50") : QStringLiteral("40"), l.account,
                                    plain(l.amount()), rows[i + 1].value(8), text.leftJustified(50, QLatin1Char(' '), true)};
            EXPECT_TRUE(text.endsWith(QStringLiteral(" for 202612"))) << text.toStdString();
        }
        EXPECT_EQ(rows, expected);
    }
}

// The numbered general journal: the layout's cells and its batch number
// kept under the layout's own code in "GL Parameters"; the December lines
// by account in the April fiscal year (2026, period 9), with the entry and
// reference numbers of batch 57, and 58 kept for the next export.
TEST_P(GlExportLayoutsTest, PaidMonthExportedIntoTheNumberedGeneralJournal)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    QStringList preview, kept;
    const QStringList said = exportPaidMonth(
        QStringLiteral("PILCO"),
        LayoutExport{QStringLiteral("PILVO"),
                     {{q("D10"), q("C"), q("LOGP"), q("YYYY")},
                      {q("D11"), q("G"), q("ENTR"), q("90")},
                      {q("D12"), q("D"), q("LOGP"), q("MM")},
                      {q("D13"), q("E"), q("LOGP"), q("DD/MM/YYYY")},
                      {q("D14"), q("H"), q("ACT#")},
                      {q("D15"), q("R"), q("OREF")},
                      {q("D16"), q("U"), q("DAMT")},
                      {q("D17"), q("V"), q("CAMT")},
                      {q("D18"), q("X"), q("CST")}},
                     {{q("PILVO"), q("INCR"), q("57")}},
                     {},
                     {},
                     [&](shell::TFormMain& main) { kept = keptGlOptions(main); }},
        preview);
    const QList<PreviewLine> lines = journalLines(preview);
    ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
    const QString path = written(QStringLiteral("GLREPORT.XLS"), QStringLiteral("PILCO"));
    EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
    QMap<QString, QString> cells = journalSheetCells(path, QStringLiteral("General Journal"));
    QMap<QString, QString> titles;
    for (auto it = cells.begin(); it != cells.end();)
        if (it.key().mid(it.key().indexOf(QRegularExpression(QStringLiteral("[0-9]")))) == QLatin1String("1")) {
            titles.insert(it.key(), it.value());
            it = cells.erase(it);
        } else {
            ++it;
        }
    EXPECT_EQ(titles.size(), 68);
    EXPECT_EQ(titles.value(QStringLiteral("A1")), QStringLiteral("Division"));
    EXPECT_EQ(titles.value(QStringLiteral("U1")), QStringLiteral("Debet"));
    EXPECT_EQ(titles.value(QStringLiteral("BP1")), QStringLiteral("TransactionGuid"));
    QList<QStringList> rows;
    for (const PreviewLine& l : lines) {
        QStringList r(24);
        r[2] = readerNumber(202600);
        r[3] = readerNumber(900);
        r[4] = QStringLiteral("31/12/2026");
        r[6] = QStringLiteral("26900057");
        r[7] = l.account;
        r[17] = QStringLiteral("80000057");
        r[20] = readerNumber(l.debit);
        r[21] = readerNumber(l.credit);
        r[23] = l.costCentre;
        rows << r;
    }
    EXPECT_EQ(shown(cells), shown(rowsFrom(2, rows)));
    EXPECT_TRUE(kept.contains(QStringLiteral("PILVO|INCR|58"))) << kept.join(QLatin1String(" / ")).toStdString();
}

// The cost-centre headcount file: the journal date kept under "GL
// Parameters", the month's three staff counted under their cost centre (the
// one the preview's salary line carries; it has no account of its own nor
// a description, so its code stands for both) on one fixed-width record:
// the date twice, 50 blanks, the account in 10, 6 blanks, the count
// right-aligned in 15 and the description in 50, ended by CR LF.
TEST_P(GlExportLayoutsTest, PaidMonthsHeadcountFile)
{
    QStringList preview;
    const QStringList said = exportPaidMonth(
        QStringLiteral("DARCO"),
        LayoutExport{QStringLiteral("DAROST"), {}, {{QString(), QStringLiteral("JNDT"), QStringLiteral("20261231")}}, {}, {}, {}}, preview);
    EXPECT_EQ(said, QStringList{QStringLiteral("-Export Completed-")});
    const QList<PreviewLine> lines = journalLines(preview);
    ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
    const QString centre = lines[3].costCentre;   // 6000, salaries
    ASSERT_EQ(lines[3].account, QStringLiteral("6000"));
    ASSERT_FALSE(centre.isEmpty());
    QFile f(written(QStringLiteral("HEADCOUNT.TXT"), QStringLiteral("DARCO")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString expected = QStringLiteral("2026123120261231") + QString(50, QLatin1Char(' ')) + centre.leftJustified(10)
                             + QString(6, QLatin1Char(' ')) + QStringLiteral("3").rightJustified(15) + centre.leftJustified(50)
                             + QStringLiteral("\r\n");
    EXPECT_EQ(QString::fromLatin1(f.readAll()).toStdString(), expected.toStdString());
}

VELTO_ACCEPTANCE_SUITE(GlExportLayoutsTest);

} // namespace
} // namespace velto::acceptance
