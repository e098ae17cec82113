// More of the accounting packages' own journal files, each exported from
// "Journal Report" on a created company's paid month: the layouts that
// were typed into a spreadsheet program, the batch-input sheet, the fixed
// arrangements of cell templates. Every file is read back by an outside
// reader and compared with the preview's lines cell by cell.
#include "acceptance_gl_export.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <numeric>
#include <string_view>

namespace velto::acceptance {
namespace {

class GlExportLayoutsMoreTest : public GlExportLayouts {
protected:
    static QLatin1String q(const char* s) { return QLatin1String(s); }
    static QString number(int n) { return QString::number(n) + QStringLiteral(".0"); }
};

// The layouts a spreadsheet program once took as typed input: a header of
// the GL ID's references on row 1, then a row per line from the layout's
// first line row (12, ZUNT 15, FANSIDE 2) in the layout's order, each cell
// read as Excel reads what is typed (accounts, posting keys and amounts
// become numbers, the apostrophe keeps text). LN counts every detail cell
// written. ZUNT closes with its footer one row below the last line and the
// SUMIF totals of the posting keys 40 and 50 in S4 and T4. FANSIDE may
// start from the customer's own workbook (named under its layout's
// "EXCEL"): its first sheet takes the journal, what else it holds stays.
TEST_P(GlExportLayoutsMoreTest, PaidMonthExportedThroughTheTypedInAutomationLayouts)
{
    const QList<QStringList> cells{
        {q("H10"), q("A1"), q("FIX"), q("PAYROLL")}, {q("H11"), q("B1"), q("YEAR")},  {q("H12"), q("C1"), q("MTH")},
        {q("H13"), q("D1"), q("COMID")},             {q("H14"), q("E1"), q("JNDT")},  {q("H15"), q("F1"), q("DESCR")},
        {q("H16"), q("G1"), q("REF1")},              {q("H17"), q("H1"), q("ISOCUR")},
        {q("D10"), q("A"), q("LN")},                 {q("D11"), q("B"), q("ACT#")},   {q("D12"), q("C"), q("DESC")},
        {q("D13"), q("D"), q("CST")},                {q("D14"), q("E"), q("AMT")},    {q("D15"), q("F"), q("AMT_D")},
        {q("D16"), q("G"), q("AMT_C")},              {q("D17"), q("H"), q("AMOUNT")}, {q("D18"), q("I"), q("FIX"), q("'0100")},
        {q("D19"), q("J"), q("FIELD"), q("GLLINE")},   {q("D20"), q("N"), q("DR_CR")},  {q("D21"), q("T"), q("AMT+")},
        {q("D22"), q("K"), q("FIELD"), q("LINE")},
        {q("F10"), q("A"), q("FIX"), q("END OF JOURNAL")}, {q("F11"), q("B"), q("FIX"), q("'000")}};
    const QList<QStringList> options{{QString(), q("COMID"), q("SG01")},     {QString(), q("JNDT"), q("31/12/2026")},
                                     {QString(), q("DESCR"), q("Dec payroll")}, {QString(), q("REF1"), q("PAY1226")},
                                     {QString(), q("ISOCUR"), q("SGD")}};
    // ZUNT orders by the lines' sequence (LINE, column K: the same on every
    // line of the month), then like FANSIDE by side and account.
    enum class Order { Account, SideAccount };
    const struct {
        const char* layoutId;
        const char* company;
        int firstRow;
        Order order;
        bool footer;
        bool ownWorkbook;
    } cases[] = {
        {"HEPRU", "HEPRUCO", 12, Order::Account, false, false},  {"BLENO", "BLENOCO", 12, Order::Account, false, false},
        {"SO-PU", "SOPUCO", 12, Order::Account, false, false},   {"ZUNT", "ZUNTCO", 15, Order::SideAccount, true, false},
        {"FANSIDE", "FANSCO", 2, Order::SideAccount, false, false}, {"FANSIDE", "FANSWB", 2, Order::SideAccount, false, true},
    };
    // The customer's workbook: a note beside and below the journal's place
    // on its first sheet, and a sheet of its own.
    QTemporaryDir customer;
    ASSERT_TRUE(customer.isValid());
    const QString workbook = customer.filePath(QStringLiteral("upload.xlsx"));
    pythonRead(R"(import json, sys, openpyxl
book = openpyxl.Workbook()
book.active.title = 'Upload'
book.active['Z1'] = 'ACME UPLOAD V2'
book.active['A40'] = 'END OF TEMPLATE'
book.create_sheet('Accounts')['A1'] = 'Chart of accounts'
book.save(sys.argv[1])
print(json.dumps([]))
)",
               {workbook});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        QStringList preview;
        QList<QStringList> kept = options;
        if (c.ownWorkbook)
            kept << QStringList{q(c.layoutId), q("EXCEL"), workbook};
        const QStringList said = exportPaidMonth(
            q(c.company), LayoutExport{q(c.layoutId), cells, kept, QStringLiteral("C:\\JN\\JOURNAL.XLS"), {}, {}}, preview);
        EXPECT_EQ(said, QStringList{QStringLiteral("- EXPORT EXCEL FILE COMPLETED -")});
        QList<PreviewLine> lines = journalLines(preview);
        ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
        std::stable_sort(lines.begin(), lines.end(), [&](const PreviewLine& a, const PreviewLine& b) {
            if (c.order == Order::SideAccount)
                return std::pair(a.side, a.account) < std::pair(b.side, b.account);
            return a.account < b.account;
        });

        const QString path = written(QStringLiteral("JOURNAL.XLS"), q(c.company));
        const SheetCells sheet = readSheetCells(path);
        EXPECT_EQ(sheet.name, QStringLiteral("Journal 1"));
        QMap<QString, QString> expected;
        auto put = [&](const char* column, int row, const QString& v) { expected.insert(q(column) + QString::number(row), v); };
        put("A", 1, QStringLiteral("PAYROLL"));
        put("B", 1, number(2026));
        put("C", 1, number(12));
        put("D", 1, QStringLiteral("SG01"));
        put("E", 1, QStringLiteral("31/12/2026"));
        put("F", 1, QStringLiteral("Dec payroll"));
        put("G", 1, QStringLiteral("PAY1226"));
        put("H", 1, QStringLiteral("SGD"));
        int row = c.firstRow;
        qint64 debit = 0, credit = 0;
        for (int i = 0; i < lines.size(); ++i, ++row) {
            const PreviewLine& l = lines[i];
            const bool isDebit = l.side == QLatin1String("D");
            put("A", row, number(i * 13 + 1));   // thirteen detail cells a line
            put("B", row, l.account + QStringLiteral(".0"));
            put("C", row, l.description);
            if (!l.costCentre.isEmpty())
                put("D", row, l.costCentre);
            put("E", row, readerNumber(isDebit ? l.amount() : -l.amount()));
            put("F", row, readerNumber(isDebit ? l.amount() : 0));
            put("G", row, readerNumber(isDebit ? 0 : l.amount()));
            put("H", row, readerNumber(l.amount()));
            put("I", row, QStringLiteral("0100"));
            put("J", row, l.line);
            put("K", row, number(0));   // no line of the month has a sequence of its own
            put("N", row, number(isDebit ? 40 : 50));
            put("T", row, readerNumber(l.amount()));
            (isDebit ? debit : credit) += l.amount();
        }
        if (c.footer) {
            put("A", row + 1, QStringLiteral("END OF JOURNAL"));
            put("B", row + 1, QStringLiteral("000"));
            put("S", 4, readerNumber(debit));
            put("T", 4, readerNumber(credit));
            const QMap<QString, QString> formulas = sheetFormulas(path);
            EXPECT_EQ(shown(formulas), shown({{QStringLiteral("S4"), QStringLiteral("SUMIF(N15:N21,\"40\",T15:T21)")},
                                              {QStringLiteral("T4"), QStringLiteral("SUMIF(N15:N21,\"50\",T15:T21)")}}));
        }
        if (c.ownWorkbook) {
            put("Z", 1, QStringLiteral("ACME UPLOAD V2"));
            put("A", 40, QStringLiteral("END OF TEMPLATE"));
            const SheetCells own = readSheetCells(path, 1);
            EXPECT_EQ(own.name, QStringLiteral("Accounts"));
            EXPECT_EQ(shown(own.cells), shown({{QStringLiteral("A1"), QStringLiteral("Chart of accounts")}}));
        }
        EXPECT_EQ(shown(sheet.cells), shown(expected));
        EXPECT_EQ(debit, credit);
        EXPECT_GT(debit, 0);
    }
}

// The batch-input sheet: the package's document and line fields as
// captions on row 1, the document head (new document, type SA, today, the
// GL ID's reference) on the first line's row, then by account each line's
// posting key and account with its cost centre on its side, the amount as
// a number and the line's text.
TEST_P(GlExportLayoutsMoreTest, PaidMonthExportedIntoTheBatchInputSheet)
{
    QStringList preview;
    const QStringList said = exportPaidMonth(
        QStringLiteral("JOCCO"),
        LayoutExport{QStringLiteral("JOC"), {}, {{QString(), q("REF"), q("PAY1226")}}, QStringLiteral("C:\\JN\\JOC.XLS"), {}, {}},
        preview);
    const QString path = written(QStringLiteral("JOC.XLS"), QStringLiteral("JOCCO"));
    EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
    QList<PreviewLine> lines = journalLines(preview);
    ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();

    QList<QStringList> rows{{q("NEW DOCUMENT? [X = CREATE A NEW DOCUMENT]"), q("DOCUMENT TYPE (BKPF-BLART)"),
                             q("DOCUMENT DATE (BKPF-BLDAT)"), q("REFERENCE (BKPF-XBLNR)"), q("POSTING KEY [RF05A-NEWBS]"),
                             q("ACCOUNT (DEBIT) [BSEG-HKONT]"), q("COST CENTER (DEBIT) [BSEG-KOSTL]"),
                             q("ORDER (DEBIT) [COBL-AUFNR]"), q("TAX CODE [BSEG-MWSKZ]"), q("TAX AMOUNT [BSEG-MWSKZ]"),
                             q("ACCOUNT (CREDIT) [BSEG-HKONT]"), q("COST CENTER (CREDIT) [BSEG-KOSTL]"),
                             q("ORDER (CREDIT) [COBL-AUFNR]"), q("AMOUNT IN LOCAL CURRENCY [BSEG-WRBTR]"),
                             q("TEXT DESCRIPTION [BSEG-SGTXT]"), q("ASSIGNMENT [BSEG-ZUONR]"),
                             q("PROFIT CENTER(DEBIT) [BSEG-PRCTR]"), q("PROFIT CENTER(CREDIT) [BSEG-PRCTR]"),
                             q("TRADING PARTNER [BSEG-VBUND]"), q("Currency [BKPF-WAERS]"), q("Exchange Rate [BKPF-KURSF]"),
                             q("G/L Indicator [BSEG-UMSKZ]")}};
    for (const PreviewLine& l : lines) {
        const bool isDebit = l.side == QLatin1String("D");
        QStringList r(15);
        if (rows.size() == 1) {
            r[0] = QStringLiteral("X");
            r[1] = QStringLiteral("SA");
            r[2] = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
            r[3] = QStringLiteral("PAY1226");
        }
        r[4] = isDebit ? QStringLiteral("40") : QStringLiteral("50");
        r[isDebit ? 5 : 10] = l.account;
        r[isDebit ? 6 : 11] = l.costCentre;
        r[13] = readerNumber(l.amount());
        r[14] = l.description;
        rows << r;
    }
    EXPECT_EQ(shown(journalSheetCells(path)), shown(rowsFrom(1, rows)));
    EXPECT_EQ(debits(lines) * 2, std::accumulate(lines.cbegin(), lines.cend(), qint64(0),
                                                 [](qint64 s, const PreviewLine& l) { return s + l.amount(); }));
}

// The fixed arrangements of cell templates: HALMIREN's four header rows
// (sections H, K, I, J: the period, the journal's totals, the company
// and the period number, its description and reference) above the lines from
// row 5 by side and account with the posting keys 50 and 40; MESTORAV's
// column titles from its own cells' descriptions with the layout's own
// code as company; ZN's two files, the head (sections A and B at their
// addresses, H on row 3, no line) and the lines (sections C and F at
// their addresses, lines from row 3).
TEST_P(GlExportLayoutsMoreTest, PaidMonthExportedIntoTheFixedArrangementsOfCellTemplates)
{
    const QList<QStringList> options{{QString(), q("COMID"), q("SG01")}, {QString(), q("REF1"), q("PAY1226")}};
    const struct {
        const char* layoutId;
        const char* company;
        QList<QStringList> cells;
    } cases[] = {
        {"HALMIREN", "HALCO",
         {{q("H10"), q("A"), q("FIX"), q("PAYROLL")}, {q("H11"), q("B"), q("YR")},       {q("H12"), q("C"), q("MTH")},
          {q("K10"), q("A"), q("TOTDR")},             {q("K11"), q("B"), q("TOTCR")},    {q("I10"), q("A"), q("COM")},   
          {q("I11"), q("B"), q("PRD")},               {q("J10"), q("A"), q("JNDES")},    {q("J11"), q("B"), q("REF1")},
          {q("D10"), q("A"), q("LINE")},              {q("D11"), q("B"), q("ACT#")},     {q("D12"), q("C"), q("DR_CR")},
          {q("D13"), q("D"), q("AMT")},               {q("D14"), q("E"), q("DR")},       {q("D15"), q("F"), q("CR")},
          {q("D16"), q("G"), q("GLDES")},             {q("D17"), q("H"), q("COMID")}}},
        {"MESTORAV", "MESCO",
         {{q("D10"), q("A"), q("ACT#"), QString(), q("Account")}, {q("D11"), q("B"), q("DR"), QString(), q("Debit")},
          {q("D12"), q("C"), q("CR"), QString(), q("Credit")},     {q("D13"), q("D"), q("GLDES"), QString(), q("Text")},
          {q("D14"), q("E"), q("COMID"), QString(), q("Company")}, {q("D15"), q("F"), q("LNNO"), q("10"), q("No.")}}},
        {"ZN", "ZNCO",
         {{q("A10"), q("A1"), q("FIX"), q("JOURNAL HEAD")}, {q("B10"), q("B2"), q("JNDES")},
          {q("H10"), q("A"), q("TOTDR")},                   {q("H11"), q("B"), q("TOTCR")},
          {q("H12"), q("C"), q("PRD")},                     {q("C10"), q("A1"), q("FIX"), q("JOURNAL LINES")},
          {q("F10"), q("A2"), q("FIX"), q("Account")},      {q("F11"), q("B2"), q("FIX"), q("Amount")},
          {q("D10"), q("A"), q("ACT#")},                    {q("D11"), q("B"), q("AMT")},
          {q("D12"), q("C"), q("DR_CR")},                   {q("D13"), q("D"), q("GLDES")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutId);
        const bool twoFiles = c.layoutId == std::string_view("ZN");
        QStringList preview;
        LayoutExport e{q(c.layoutId), c.cells, options, QStringLiteral("C:\\JN\\JOURNAL.XLS"), {}, {}};
        if (twoFiles)
            e.onExportForm = [&](QDialog& form) {
                auto* second = widget<QLineEdit>(form, QStringLiteral("EditName"));
                ASSERT_TRUE(second && !second->isHidden());
                type(second, QStringLiteral("C:\\JN\\LINES.XLS"));
                press(widget<QPushButton>(form, QStringLiteral("Button1")));
            };
        const QStringList said = exportPaidMonth(q(c.company), e, preview);
        const QString path = written(QStringLiteral("JOURNAL.XLS"), q(c.company));
        QList<PreviewLine> lines = journalLines(preview);
        ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
        std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
            return std::pair(a.side, a.account) < std::pair(b.side, b.account);
        });
        const qint64 total = debits(lines);
        const QString totalText = plain(total);

        if (c.layoutId == std::string_view("HALMIREN")) {
            EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
            QList<QStringList> rows{{q("PAYROLL"), q("2026"), q("12")},
                                    {totalText, totalText},
                                    {q("HALCO PTE LTD"), q("202612")},
                                    {q("Dec 2026-GL PAYROLL"), q("PAY1226")}};
            int n = 0;
            for (const PreviewLine& l : lines) {
                const bool isDebit = l.side == QLatin1String("D");
                rows << QStringList{QString::number(++n),  l.account, isDebit ? q("40") : q("50"), readerNumber(l.amount()),
                                    readerNumber(l.debit), readerNumber(l.credit), l.description, q("SG01")};
            }
            EXPECT_EQ(shown(journalSheetCells(path)), shown(rowsFrom(1, rows)));
        } else if (c.layoutId == std::string_view("MESTORAV")) {
            EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
            QList<QStringList> rows{{q("Account"), q("Debit"), q("Credit"), q("Text"), q("Company"), q("No.")}};
            int n = 0;
            for (const PreviewLine& l : lines)
                rows << QStringList{l.account, readerNumber(l.debit), readerNumber(l.credit), l.description, q("MESTORAV"),
                                    QString::number(10 * ++n)};
            EXPECT_EQ(shown(journalSheetCells(path)), shown(rowsFrom(1, rows)));
        } else {
            EXPECT_EQ(said, QStringList{QStringLiteral("-Export file completed -")});
            QMap<QString, QString> head{{q("A1"), q("JOURNAL HEAD")}, {q("B2"), q("Dec 2026-GL PAYROLL")}};
            head.insert(rowsFrom(3, {{totalText, totalText, q("202612")}}));
            EXPECT_EQ(shown(journalSheetCells(path)), shown(head));
            // The lines' own order (their sequence, the same on every line)
            // is the work table's: compared as a set.
            QList<QStringList> rows;
            for (const PreviewLine& l : lines)
                rows << QStringList{l.account, readerNumber(l.amount()), l.side, l.description};
            QMap<QString, QString> body = journalSheetCells(written(QStringLiteral("LINES.XLS"), q(c.company)));
            EXPECT_EQ(body.take(q("A1")), q("JOURNAL LINES"));
            EXPECT_EQ(body.take(q("A2")), q("Account"));
            EXPECT_EQ(body.take(q("B2")), q("Amount"));
            EXPECT_EQ(rowsAsSet(body), rowsAsSet(rowsFrom(3, rows)));
        }
    }
}

// The mapped table report: the group's columns of a table kept under "GL
// Table"'s "Column Mapping" (typed out of their order; a second table of
// the group comes later in name order and is left out), exported under the
// layout XXX: the captions in their order on row 1, then every row of the
// table, the columns lined up with their captions.
TEST_P(GlExportLayoutsMoreTest, PaidMonthsAccountsExportedThroughTheColumnMapping)
{
    LayoutExport e{q("XXX"), {}, {}, QStringLiteral("C:\\JN\\MAPPED.XLS"), {}, {}};
    e.onGlTable = [&](QDialog& table) {
        keepColumnMapping(table, {{q("GLCODE"), q("GLTYPE"), q("Kind"), q("3")}, {q("GLLINE"), q("DESC"), q("Line"), q("1")},
                                  {q("GLCODE"), q("GLCODE"), q("Account"), q("1")}, {q("GLCODE"), q("DESC"), q("Name"), q("2")}});
    };
    QStringList preview;
    const QStringList said = exportPaidMonth(QStringLiteral("XXXCO"), e, preview);
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
    QList<GlAccount> accounts = monthAccounts();
    std::sort(accounts.begin(), accounts.end(),
              [](const GlAccount& a, const GlAccount& b) { return std::string_view(a.code) < std::string_view(b.code); });
    QList<QStringList> rows{{q("Account"), q("Name"), q("Kind")}};
    for (const GlAccount& a : accounts)
        rows << QStringList{q(a.code), q(a.description), q(a.type)};
    EXPECT_EQ(shown(journalSheetCells(written(QStringLiteral("MAPPED.XLS"), QStringLiteral("XXXCO")), QStringLiteral("Sheet1"))),
              shown(rowsFrom(1, rows)));
}

// The accounting package's rows of its staging table (staging_table.py,
// the stand-in for the package): "make" the table with earlier batches,
// or read its "rows".
QList<QStringList> stagingTable(const char* command, const QString& file)
{
    QFile script(QStringLiteral(VELTO_ACCEPTANCE_DIR "/staging_table.py"));
    EXPECT_TRUE(script.open(QIODevice::ReadOnly));
    QList<QStringList> out;
    const QJsonValue rows = pythonRead(script.readAll().constData(), {QLatin1String(command), file});
    for (const QJsonValue& row : rows.toArray()) {
        QStringList fields;
        for (const QJsonValue& f : row.toArray())
            fields << f.toString();
        out << fields;
    }
    return out;
}

// The journal sent into the staging table of the accounting package's own
// database (a SQLite file named in "GL Parameters") by the export form's
// extra button: the company-wide GLSETUP rows show the two labelled boxes
// and the button. For the GL ID that sends its journal, the click replaces
// the waiting rows of the typed batch (not the processed ones, nor another
// batch's) by one row per line of the user's journal, credit lines first,
// each column formed by its layout row and cut to its width: the batch, a
// shared line counter times 10, the account, the amount negated on credit
// lines in plain decimals, the text, a fixed value with an apostrophe
// unchanged and the first box's text. For any other GL ID the click only
// connects, with the boxes left empty: the table stays as it was.
TEST_P(GlExportLayoutsMoreTest, PaidMonthSentIntoTheAccountingPackagesStagingTable)
{
    const QString glSetup = QStringLiteral("GLSETUP");
    const QList<QStringList> columns{
        {q("D10"), {}, q("TXTFD"), q("GLEDIT2"), q("VNEDBT"), {}, {}, q("1"), q("10")},
        {q("D11"), {}, q("FIX"), q("0"), q("VNEDSP"), {}, {}, q("1"), q("1")},
        {q("D12"), {}, q("LNNO"), q("10"), q("VNEDLN"), {}, {}, q("1"), q("5")},
        {q("D13"), {}, q("ACT#"), {}, q("VNANI"), {}, {}, q("1"), q("10")},
        {q("D14"), {}, q("AMT-"), {}, q("VNAA"), {}, {}, q("1"), q("15")},
        {q("D15"), {}, q("GLDES"), {}, q("VNEXA"), {}, {}, q("1"), q("12")},
        {q("D16"), {}, q("FIX"), q("DEC'26 PAYROLL"), q("VNEXR"), {}, {}, q("1"), q("30")},
        {q("D17"), {}, q("TXTFD"), q("GLEDIT1"), q("VNDCT"), {}, {}, q("1"), q("2")}};
    const QList<QStringList> earlier{{q("41"), q("0"), q("10"), q("6000"), q("1"), q("waiting"), QString(), q("JE")},
                                     {q("41"), q("1"), q("20"), q("6000"), q("2"), q("processed"), QString(), q("JE")},
                                     {q("40"), q("0"), q("10"), q("6000"), q("3"), q("other batch"), QString(), q("JE")}};
    const struct {
        const char* company;
        const char* glId;   // nullptr: the company's own
        bool sends;
    } cases[] = {{"KOSHCO", "KOSHREL", true}, {"KOSHNO", nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        QTemporaryDir outside;
        ASSERT_TRUE(outside.isValid());
        const QString staging = outside.filePath(QStringLiteral("ledger.db"));
        EXPECT_TRUE(stagingTable("make", staging).isEmpty());
        LayoutExport e{q("KOSH"),
                       columns,
                       {{glSetup, q("GLLABEL1_SHOW"), q("TRUE")},
                        {glSetup, q("GLEDIT1_SHOW"), q("true")},
                        {glSetup, q("GLLABEL2_SHOW"), q("TRUE")},
                        {glSetup, q("GLEDIT2_SHOW"), q("TRUE")},
                        {glSetup, q("GLBUTTON1_SHOW"), q("TRUE")},
                        {glSetup, q("GLLABEL1_VALUE"), q("Document Type")},
                        {glSetup, q("GLLABEL2_VALUE"), q("Batch No")},
                        {glSetup, q("GLBUTTON1_VALUE"), q("Send to Ledger")},
                        {QString(), q("EXT_DRIVER"), q("QSQLITE")},
                        {QString(), q("EXT_DATABASE"), staging},
                        {QString(), q("JN_TABLE"), q("F0911Z1")}},
                       {},
                       {},
                       {}};
        e.glId = c.glId;
        e.agree = true;
        e.onExportForm = [&](QDialog& form) {
            auto* label1 = widget<QLabel>(form, QStringLiteral("lblGLLabel1"));
            auto* label2 = widget<QLabel>(form, QStringLiteral("lblGLLabel2"));
            auto* edit1 = widget<QLineEdit>(form, QStringLiteral("edtGLEdit1"));
            auto* edit2 = widget<QLineEdit>(form, QStringLiteral("edtGLEdit2"));
            auto* send = widget<QPushButton>(form, QStringLiteral("btnGLButton1"));
            ASSERT_TRUE(label1 && label2 && edit1 && edit2 && send);
            EXPECT_FALSE(label1->isHidden() || label2->isHidden() || edit1->isHidden() || edit2->isHidden()
                         || send->isHidden());
            EXPECT_EQ(label1->text(), QStringLiteral("Document Type"));
            EXPECT_EQ(label2->text(), QStringLiteral("Batch No"));
            EXPECT_EQ(send->text(), QStringLiteral("Send to Ledger"));
            if (c.sends) {
                type(edit1, QStringLiteral("JE"));
                type(edit2, QStringLiteral("41"));
            }
            press(send);
        };
        QStringList preview;
        const QStringList said = exportPaidMonth(q(c.company), e, preview);
        if (!c.sends) {
            EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
            EXPECT_EQ(stagingTable("rows", staging), earlier);
            continue;
        }
        // The batch's one waiting row is counted before the user agrees.
        EXPECT_EQ(said.filter(QRegularExpression(QStringLiteral("^(?!SQL )"))),
                  (QStringList{QStringLiteral("count : 1\nThe 1 unprocessed rows of batch 41 in F0911Z1 are replaced by the "
                                              "journal's 6 lines. Go on ?"),
                               QStringLiteral("Delete GL records success!"), QStringLiteral("Completed!")}));
        QList<PreviewLine> lines = journalLines(preview);
        ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
        std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
            return std::pair(a.side, a.account) < std::pair(b.side, b.account);
        });
        // Plain decimals: no separators, no trailing zeros.
        auto decimal = [](qint64 cents) {
            QString t = plain(cents);
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
            return t;
        };
        QList<QStringList> expected = earlier.mid(1);
        int n = 0;
        for (const PreviewLine& l : lines)
            expected << QStringList{q("41"), q("0"), QString::number(10 * ++n), l.account,
                                    decimal(l.side == QLatin1String("C") ? -l.amount() : l.amount()), l.description.left(12),
                                    q("DEC'26 PAYROLL"), q("JE")};
        EXPECT_EQ(stagingTable("rows", staging), expected);
    }
}

VELTO_ACCEPTANCE_SUITE(GlExportLayoutsMoreTest);

} // namespace
} // namespace velto::acceptance
