// Customer rules of the line builder whose values no preview shows, reached
// through the export: a created company's paid month exported from
// "Journal Report" through cell templates kept in "GL Table", read back by
// an outside reader. The GL ID that books each employee's costs under his
// company's paying and charging codes names the company in the company-id
// cells and the file; the one that writes its account's and line's texts
// into CHAR1; the layout that books the nett wages by means of payment.
#include "acceptance_gl_export.h"

namespace velto::acceptance {
namespace {

class GlBuilderCellsTest : public GlExportLayouts {};

TEST_P(GlBuilderCellsTest, TheEmployeesCompanyIsTheCompanyIdOfTheExportedFileAndCells)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    LayoutExport e;
    e.layoutId = q("TJ");
    e.glId = "GRTK";
    // The company's own columns of the Company code table, and several
    // companies in one database.
    e.settings = {{"", "GL customer", "PAYROLL", "GL", "GRTK"}, {"", "Companies", "CO_VERSION", "CO_VERSION", "CO_VERSION"}};
    // The company's paying, charging and profit-centre codes typed in the
    // columns its GL ID shows; the staff hired into it.
    QString companyRow;
    e.beforeStaff = [&](shell::TFormMain& main) {
        companyRow = addCodeRow(main, q("Company1"), q("FormCode"), q("VC1"), q("VELTO CO"), [&](QDialog& form) {
            auto* grid = widget<QTableView>(form, QStringLiteral("DBGrid1"));
            typeCell(grid, "Paying\n Code", q("P01"));
            typeCell(grid, "Charging\n Code", q("C02"));
            typeCell(grid, "Profit\nCentre", q("PC3"));
            prompt().answerYes(QStringLiteral("Save record ?"));
        });
    };
    for (Hire h : kStaff) {
        h.company = "VC1";
        e.staff << h;
    }
    // The journal of every company: the company selection left without a choice.
    QString selection;
    e.before = [&](shell::TFormMain& main) { selection = clickAndClose(main, q("SelectCompany1")); };
    // The line builder with every employee's own cost centre; the file
    // named by the company id; the captions on row 1, a row per line from
    // row 2 with the company id and its code.
    e.options = {{q("TJ"), q("STDEXCEL"), q("YES")},
                 {q("TJ"), q("EXCELHD"), q("YES")},
                 {QString(), q("GLLINE"), q("T")},
                 {QString(), q("COSTCTR"), q("YES")},
                 {QString(), q("FILENAME"), q("C:\\JN\\GL<#COMPANYID>.XLS")}};
    e.cells = {{q("H10"), q("A"), q("FIX"), q("Account")},   {q("H11"), q("B"), q("FIX"), q("Centre")},
               {q("H12"), q("C"), q("FIX"), q("Debit")},     {q("H13"), q("D"), q("FIX"), q("Credit")},
               {q("H14"), q("E"), q("FIX"), q("Company")},   {q("H15"), q("F"), q("FIX"), q("Code")},
               {q("H16"), q("G"), q("FIX"), q("Profit")},
               {q("D10"), q("A"), q("ACT#")},                {q("D11"), q("B"), q("FIELD"), q("COST_CENTRE")},
               {q("D12"), q("C"), q("DR")},                  {q("D13"), q("D"), q("CR")},
               {q("D14"), q("E"), q("COMID")},               {q("D15"), q("F"), q("COID")},
               {q("D16"), q("G"), q("FIELD"), q("CHAR1")}};
    QStringList preview;
    const QStringList said = exportPaidMonth(q("GRTKCO"), e, preview);
    EXPECT_EQ(companyRow, q("Code=VC1 | Description=VELTO CO | Paying Code=P01 | Charging Code=C02 | Profit Centre=PC3"));
    EXPECT_EQ(selection, q("QDialog"));

    // The costs on the paying and charging codes and the department's map
    // code (its code NONE has none), the department's text after the
    // line's; the payables without a cost centre.
    EXPECT_EQ(preview.filter(QRegularExpression(QStringLiteral("^[DC] \\| "))),
              (QStringList{q("C | 2000 | NETT | Nett wages | 0.00 | 9,680.00"), q("C | 2100 | CPF | CPF payable | 0.00 | 4,320.00"),
                           q("C | 2200 | SDF | Levy payable | 0.00 | 30.00"),
                           q("D | 6000 | P01C02 | SAL | Salaries NONE | 12,000.00 | 0.00"),
                           q("D | 6100 | P01C02 | CPFER | Employer CPF NONE | 2,000.00 | 0.00"),
                           q("D | 6200 | P01C02 | SDF | Levy NONE | 30.00 | 0.00")}))
        << preview.join(QLatin1Char('\n')).toStdString();

    // The company of the first employee with a cost centre names the file
    // and fills every line's company id; its code is the company's paying
    // code. The payables' CHAR1 is the company's profit centre.
    const QString path = written(QStringLiteral("GLVC1.XLS"), q("GRTKCO"));
    EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
    QList<QStringList> rows{{q("Account"), q("Centre"), q("Debit"), q("Credit"), q("Company"), q("Code"), q("Profit")}};
    // Credit lines before debit lines, each side by account.
    QList<PreviewLine> lines = journalLines(preview);
    std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
        return std::pair(a.side, a.account) < std::pair(b.side, b.account);
    });
    for (const PreviewLine& l : lines)
        rows << QStringList{l.account, l.costCentre, readerNumber(l.debit), readerNumber(l.credit), q("VC1"), q("P01"),
                            l.side == QLatin1String("C") ? q("PC3") : QString()};
    EXPECT_EQ(shown(journalSheetCells(path)), shown(rowsFrom(1, rows)));
}

// The GL ID whose lines carry their account's and GL line's texts in CHAR1,
// a salary debit without an allowance behind it the fixed text: CHAR1 is in
// no preview, so the journal is exported through a cell template that
// writes it.
TEST_P(GlBuilderCellsTest, TheAccountAndLineTextsInCharOneOfTheExportedCells)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    LayoutExport e;
    e.layoutId = q("TJ");
    e.glId = "FANBOSKI";
    e.lines = monthLines();
    e.lines[0].line = "1000";
    e.options = {{q("TJ"), q("STDEXCEL"), q("YES")}, {q("TJ"), q("EXCELHD"), q("YES")}, {QString(), q("GLLINE"), q("T")}};
    e.cells = {{q("H10"), q("A"), q("FIX"), q("Account")},  {q("H11"), q("B"), q("FIX"), q("Debit")},
               {q("H12"), q("C"), q("FIX"), q("Credit")},   {q("H13"), q("D"), q("FIX"), q("Texts")},
               {q("D10"), q("A"), q("ACT#")},               {q("D11"), q("B"), q("DR")},
               {q("D12"), q("C"), q("CR")},                 {q("D13"), q("D"), q("FIELD"), q("CHAR1")}};
    QStringList preview;
    const QStringList said = exportPaidMonth(q("FANBCO"), e, preview);
    QList<PreviewLine> lines = journalLines(preview);
    ASSERT_EQ(lines.size(), 6) << preview.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(debits(lines), 1403000);

    const QString path = written(QStringLiteral("GLREPORT.XLS"), q("FANBCO"));
    EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
    const QMap<QString, QString> texts{{q("6000"), q("SALARY -H2S")},
                                       {q("6100"), q("Employer CPF/Employer CPF")},
                                       {q("6200"), q("Skills development levy/Levy")},
                                       {q("2000"), q("Nett wages payable/Nett wages")},
                                       {q("2100"), q("CPF payable/CPF payable")},
                                       {q("2200"), q("Levy payable/Levy payable")}};
    QList<QStringList> rows{{q("Account"), q("Debit"), q("Credit"), q("Texts")}};
    std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
        return std::pair(a.side, a.account) < std::pair(b.side, b.account);
    });
    for (const PreviewLine& l : lines)
        rows << QStringList{l.account, readerNumber(l.debit), readerNumber(l.credit), texts.value(l.account)};
    EXPECT_EQ(shown(journalSheetCells(path)), shown(rowsFrom(1, rows)));
}

// The layout that books the nett wages by means of payment: each
// employee's cash a credit of his own, whichever of his allocation rows
// carries the nett item; one employee shared over two cost centres.
TEST_P(GlBuilderCellsTest, EachEmployeesCashIsBookedOnceHoweverHisCostsAreShared)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    LayoutExport e;
    e.layoutId = q("ZOLT");
    e.previewOnly = true;
    e.options = {{QString(), q("GLLINE"), q("NEW")}};
    e.accounts = monthAccounts() + QList<GlAccount>{{"2010", "Cash", "B"}, {"2020", "Cheques", "B"}, {"6900", "Cash rounding", "P"}};
    e.lines = monthLines();
    e.lines.removeIf([](const GlLine& l) { return l.line == std::string("NETT"); });
    e.lines << GlLine{"C", "BANK", "Bank", "2000", {q("NETT_WAGE")}} << GlLine{"C", "CASH", "Cash", "2010", {q("NETT_CASH")}}
            << GlLine{"C", "CHEQ", "Cheques", "2020", {q("NETT_CHEQ")}} << GlLine{"C", "RND", "Cash rounding", "6900", {}};
    e.before = [&](shell::TFormMain& main) {
        addCode(main, QStringLiteral("CostCentre1"), q("C02"), q("CONTAINER YARD"));
        shareCostCentres(main, q("E003"), {{"NONE", "60"}, {"C02", "40"}});
    };
    QStringList preview;
    const QStringList said = exportPaidMonth(q("ZOLTCO"), e, preview);
    EXPECT_TRUE(said.isEmpty()) << said.join(q(" | ")).toStdString();

    // Paid in cash, whole dollars: no rounding. E003's costs 60 % on NONE
    // and 40 % on C02 (4,000.00 salary, 640.00 employer CPF, 10.00 levy);
    // his cash of 3,280.00 once.
    QStringList lines = preview.filter(QRegularExpression(QStringLiteral("^([DC] \\| |Total )")));
    lines.sort();
    QStringList want{q("C | 2010 | CASH | Cash | E001 | 0.00 | 3,200.00"),
                     q("C | 2010 | CASH | Cash | E002 | 0.00 | 3,200.00"),
                     q("C | 2010 | CASH | Cash | E003 | 0.00 | 3,280.00"),
                     q("C | 2100 | CPF | CPF payable | 0.00 | 4,320.00"),
                     q("C | 2200 | SDF | Levy payable | 0.00 | 30.00"),
                     q("D | 6000 | C02 | SAL | Salaries | 1,600.00 | 0.00"),
                     q("D | 6100 | C02 | CPFER | Employer CPF | 256.00 | 0.00"),
                     q("D | 6200 | C02 | SDF | Levy | 4.00 | 0.00"),
                     q("D | 6000 | NONE | SAL | Salaries | 10,400.00 | 0.00"),
                     q("D | 6100 | NONE | CPFER | Employer CPF | 1,744.00 | 0.00"),
                     q("D | 6200 | NONE | SDF | Levy | 26.00 | 0.00"),
                     q("Total | 14,030.00 | 14,030.00")};
    want.sort();
    EXPECT_EQ(lines, want) << preview.join(QLatin1Char('\n')).toStdString();
}

VELTO_ACCEPTANCE_SUITE(GlBuilderCellsTest);

} // namespace
} // namespace velto::acceptance
