// Companies whose GL IDs book the paid month through their own ledger
// rules: the GL ID kept in the company's custom settings, the accounts,
// lines and options typed into the GL set-up forms, the month previewed
// from "Journal Report" and, for the layouts that read the second journal,
// exported and read back by an outside reader.
#include "acceptance_gl_export.h"

#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTableView>

#include <algorithm>

namespace velto::acceptance {
namespace {

// What the three staff of the paid December earn (4,000.00 each, the last
// one 57 and so on the lower CPF rates): nett wages, CPF (the employee's
// and the employer's share), the employer's share, the levy; in cents.
struct StaffPay {
    const char* emp;
    const char* name;
    qint64 nett, cpf, employerCpf, levy;
};
constexpr qint64 kSalary = 400000;
constexpr StaffPay kPaid[] = {{"E001", "ALICE TAN", 320000, 148000, 68000, 1000},
                              {"E002", "BENJAMIN LIM", 320000, 148000, 68000, 1000},
                              {"E003", "CHERYL ONG", 328000, 136000, 64000, 1000}};
constexpr qint64 kNett = 968000, kCpf = 432000, kEmployerCpf = 200000, kLevy = 3000, kSalaries = 3 * kSalary;

class GlLedgerJournalsTest : public GlExportLayouts {
protected:
    // What the user keeps in the GL set-up of a customer's GL ID.
    struct Book {
        const char* glId;
        const char* lineMode = "T";   // the GL ID's "GLLINE" option; none when null
        QList<GlAccount> accounts = monthAccounts();
        QList<GlLine> lines = monthLines();
        QString layoutId = QStringLiteral("STD");   // the GL ID's "ID" option
        QList<QStringList> cells;                    // the export layout's cells (keepExportLayout)
        bool exported = false;                       // exported after the preview
    };

    // A company of the GL ID paid for December, its GL set-up typed into
    // the GL forms, the month previewed (and exported) from "Journal
    // Report": the preview's lines in preview, what the library said on
    // Preview (or on export) returned.
    QStringList bookPaidMonth(const QString& company, const Book& b, QStringList& preview)
    {
        LayoutExport e;
        e.layoutId = b.layoutId;
        e.cells = b.cells;
        e.glId = b.glId;
        if (b.lineMode)
            e.options << QStringList{QString(), QStringLiteral("GLLINE"), QLatin1String(b.lineMode)};
        e.accounts = b.accounts;
        e.lines = b.lines;
        e.previewOnly = !b.exported;
        return exportPaidMonth(company, e, preview);
    }

    // The preview's journal lines, sorted (lines of one key come in the
    // employees' order, which the engines need not keep alike).
    static QStringList sortedLines(const QStringList& preview)
    {
        QStringList lines = preview.filter(QRegularExpression(QStringLiteral("^[DC] \\| ")));
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The lines of the error log report that follows the journal, sorted.
    static QStringList errorLog(const QStringList& preview)
    {
        const qsizetype at = preview.indexOf(QStringLiteral("ERROR LOG REPORT"));
        QStringList log = at < 0 ? QStringList() : preview.mid(at + 2);
        std::sort(log.begin(), log.end());
        return log;
    }
    static QString total(qint64 debit, qint64 credit)
    {
        return QStringLiteral("Total | ") + printedAmount(debit) + QStringLiteral(" | ") + printedAmount(credit);
    }
    // A preview line: its cells, then the debit and the credit.
    static QString line(const QStringList& cells, qint64 debit, qint64 credit)
    {
        return (cells + QStringList{printedAmount(debit), printedAmount(credit)}).join(QLatin1String(" | "));
    }
    static QStringList sorted(QStringList l)
    {
        std::sort(l.begin(), l.end());
        return l;
    }
    // One line of each employee: cells (the employee's code where given
    // by empCell) and his amount on the side.
    static QStringList perEmployee(const char* side, const std::function<QStringList(const StaffPay&)>& cells,
                                   qint64 StaffPay::*amount, qint64 fixed = 0)
    {
        QStringList out;
        for (const StaffPay& p : kPaid) {
            const qint64 a = amount ? p.*amount : fixed;
            out << line(QStringList{QLatin1String(side)} + cells(p), *side == 'D' ? a : 0, *side == 'D' ? 0 : a);
        }
        return out;
    }
};

// The ledger rules of the GL IDs that post in place of the line builder,
// and the GL IDs of the line builder whose texts or line keys are their
// own: each previewed on a paid month of its own company, every line to
// the cent, the journal balanced, and the error log the rule writes where
// a created company lacks the code it reads.
TEST_P(GlLedgerJournalsTest, CustomerLedgerRulesBookThePaidMonthFromJournalReport)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    auto c = [](std::initializer_list<const char*> cells) {
        QStringList out;
        for (const char* s : cells)
            out << QLatin1String(s);
        return out;
    };
    using Cells = std::function<QStringList(const StaffPay&)>;
    auto fixed = [](QStringList cells) -> Cells { return [cells](const StaffPay&) { return cells; }; };
    auto withEmp = [](QStringList before, QStringList after = {}) -> Cells {
        return [before, after](const StaffPay& p) { return before + QStringList{QLatin1String(p.emp)} + after; };
    };

    // Profit centres on two payables, the salaries' account numbered 7.
    QList<GlAccount> profitCentres = monthAccounts();
    profitCentres[0].seq = "7";
    profitCentres[3].profitCentre = "PC20";
    profitCentres[4].profitCentre = "PC21";
    // The nett wages a control account (its sub-ledger per employee).
    QList<GlAccount> nettControl = monthAccounts();
    nettControl[3].control = "Y";
    // The CPF payable on the date-coded payroll clearing account.
    QList<GlAccount> clearing = monthAccounts();
    clearing[4].code = "2152999";
    QList<GlLine> clearingLines = monthLines();
    clearingLines[4].account = "2152999";

    struct Case {
        Book book;
        QStringList lines;   // the journal lines
        QStringList log;     // the error log
    };
    QStringList tolvanLog;
    for (const StaffPay& p : kPaid) {
        tolvanLog << QStringLiteral("Blank Profit Center Code. GLcode# 2200");
        for (int n = 0; n < 3; ++n)
            tolvanLog << QStringLiteral("Invalid I/O code. Blank Department Mapcode. Employee# ") + QLatin1String(p.emp);
    }
    const Case cases[] = {
        // Profit-centre lines: the payables without a cost centre, the
        // month after the line's text, the account's sequence as EMPCODE;
        // the costs by cost centre and department. The levy payable has no
        // profit centre and the created department no map code: logged.
        {{"TOLVAN", "T", profitCentres},
         {line(c({"C", "2000", "NETT", "Nett wages-Dec 2026", "0"}), 0, kNett),
          line(c({"C", "2100", "CPF", "CPF payable-Dec 2026", "0"}), 0, kCpf),
          line(c({"C", "2200", "SDF", "Levy payable-Dec 2026", "0"}), 0, kLevy),
          line(c({"D", "6000", "NONE", "SAL", "NONE- NONE - Salaries-Dec 2026", "7"}), kSalaries, 0),
          line(c({"D", "6100", "NONE", "CPFER", "NONE- NONE - Employer CPF-Dec 2026", "0"}), kEmployerCpf, 0),
          line(c({"D", "6200", "NONE", "SDF", "NONE- NONE - Levy-Dec 2026", "0"}), kLevy, 0)},
         tolvanLog},
        // The month ledger with its cost report: "MMM YY", the line's text
        // and, on a cost, the cost centre's name.
        {{"JQ"},
         {line(c({"C", "2000", "NETT", "Dec 26 Nett wages"}), 0, kNett), line(c({"C", "2100", "CPF", "Dec 26 CPF payable"}), 0, kCpf),
          line(c({"C", "2200", "SDF", "Dec 26 Levy payable"}), 0, kLevy),
          line(c({"D", "6000", "NONE", "SAL", "Dec 26 Salaries - NONE"}), kSalaries, 0),
          line(c({"D", "6100", "NONE", "CPFER", "Dec 26 Employer CPF - NONE"}), kEmployerCpf, 0),
          line(c({"D", "6200", "NONE", "SDF", "Dec 26 Levy - NONE"}), kLevy, 0)},
         {}},
        // The month ledger by category: every posting its own line, a cost
        // carrying its employee. The employer CPF is split by pay run
        // first: with no bonus run all of it stays on its line, and no
        // bonus line is needed.
        {{"FAZ"},
         perEmployee("C", fixed(c({"2000", "NETT", "Dec 26 Nett wages"})), &StaffPay::nett)
             + perEmployee("C", fixed(c({"2100", "CPF", "Dec 26 CPF payable"})), &StaffPay::cpf)
             + perEmployee("C", fixed(c({"2200", "SDF", "Dec 26 Levy payable"})), &StaffPay::levy)
             + perEmployee("D", withEmp(c({"6000", "NONE", "SAL", "Dec 26 Salaries - NONE"})), nullptr, kSalary)
             + perEmployee("D", withEmp(c({"6100", "NONE", "CPFER", "Dec 26 Employer CPF - NONE"})), &StaffPay::employerCpf)
             + perEmployee("D", withEmp(c({"6200", "NONE", "SDF", "Dec 26 Levy - NONE"})), &StaffPay::levy),
         {}},
        // The entity ledger (GL line option "MEV", any GL ID): each line
        // named by its account; the nett wages' control account keeps a
        // line per employee with his code and the GL line.
        {{"ENTY", "MEV", nettControl},
         perEmployee("C", withEmp(c({"2000", "NETT", "2000-Nett wages payable"})), &StaffPay::nett)
             + QStringList{line(c({"C", "2100", "2100-CPF payable"}), 0, kCpf),
                           line(c({"C", "2200", "2200-Levy payable"}), 0, kLevy),
                           line(c({"D", "6000", "NONE", "6000-Salaries"}), kSalaries, 0),
                           line(c({"D", "6100", "NONE", "6100-Employer CPF"}), kEmployerCpf, 0),
                           line(c({"D", "6200", "NONE", "6200-Skills development levy"}), kLevy, 0)},
         {}},
        // The pay month before every text; the payroll clearing account's
        // cost centre is the period's last day and "888".
        {{"ZEMORK", "T", clearing, clearingLines},
         {line(c({"C", "2000", "NETT", "202612 - Nett wages"}), 0, kNett),
          line(c({"C", "2152999", "20261231888", "CPF", "202612 - CPF payable"}), 0, kCpf),
          line(c({"C", "2200", "SDF", "202612 - Levy payable"}), 0, kLevy),
          line(c({"D", "6000", "NONE", "SAL", "202612 - Salaries"}), kSalaries, 0),
          line(c({"D", "6100", "NONE", "CPFER", "202612 - Employer CPF"}), kEmployerCpf, 0),
          line(c({"D", "6200", "NONE", "SDF", "202612 - Levy"}), kLevy, 0)},
         {}},
        // No line of the GL ID merges: every posting of every employee is
        // a line of its own.
        {{"BRAXOLT"},
         perEmployee("C", fixed(c({"2000", "NETT", "Nett wages"})), &StaffPay::nett)
             + perEmployee("C", fixed(c({"2100", "CPF", "CPF payable"})), &StaffPay::cpf)
             + perEmployee("C", fixed(c({"2200", "SDF", "Levy payable"})), &StaffPay::levy)
             + perEmployee("D", fixed(c({"6000", "NONE", "SAL", "Salaries"})), nullptr, kSalary)
             + perEmployee("D", fixed(c({"6100", "NONE", "CPFER", "Employer CPF"})), &StaffPay::employerCpf)
             + perEmployee("D", fixed(c({"6200", "NONE", "SDF", "Levy"})), &StaffPay::levy),
         {}},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.book.glId);
        QStringList preview;
        const QStringList said = bookPaidMonth(QStringLiteral("LDG%1").arg(++n), k.book, preview);
        EXPECT_TRUE(said.isEmpty()) << said.join(q(" | ")).toStdString();
        const std::string shown = preview.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sortedLines(preview).join(QLatin1Char('\n')).toStdString(), sorted(k.lines).join(QLatin1Char('\n')).toStdString())
            << shown;
        EXPECT_TRUE(preview.contains(total(kSalaries + kEmployerCpf + kLevy, kNett + kCpf + kLevy))) << shown;
        EXPECT_EQ(errorLog(preview).join(QLatin1Char('\n')).toStdString(), sorted(k.log).join(QLatin1Char('\n')).toStdString());
    }
}

// The layouts that read the second journal, each on a paid month of its own
// company, exported from "Journal Report" and read back by xlrd cell by
// cell: the order sheet of the document-numbered journal, the grouped
// cost-centre journal of the cost report, the salary summaries by GL line
// and by category, and the journal workbooks without a template.
TEST_P(GlLedgerJournalsTest, SecondJournalLayoutsExportedFromJournalReport)
{
    auto q = [](const char* s) { return QLatin1String(s); };

    // The document-numbered journal: the nett wages' line kept apart per
    // employee ("E"); every posting a detail row under the document number
    // of the line it went into, "SG", the period end as YYMM, the
    // company's map code (none here) and the line's number, the lines
    // numbered as the run posts them (credits, then debits, by line).
    {
        QList<GlLine> lines = monthLines();
        lines[3].control = "E";
        Book b{"MOXU2"};
        b.lines = lines;
        b.layoutId = q("MOXU2");
        b.exported = true;
        for (const auto& [field, cell, formula, value] :
             {std::tuple{"D10", "A", "EMPCODE", ""}, std::tuple{"D11", "B", "EMP_NAME", ""}, std::tuple{"D12", "C", "FIELD", "CST_DESC"},
              std::tuple{"D13", "I", "ACT#", ""}, std::tuple{"D14", "J", "AMT-", ""}, std::tuple{"D15", "K", "DR_CR", ""},
              std::tuple{"D16", "L", "FIELD", "CPTID"}, std::tuple{"D17", "N", "GLDES", ""}})
            b.cells << QStringList{q(field), q(cell), q(formula), q(value), {}, {}, q("MOXU3")};
        QStringList preview;
        const QStringList said = bookPaidMonth(QStringLiteral("DOCN"), b, preview);
        const QString path = written(QStringLiteral("GLREPORT.XLS"), QStringLiteral("DOCN"));
        EXPECT_EQ(said, QStringList{QStringLiteral("File successfully generated in ") + path});
        EXPECT_EQ(sortedLines(preview).join(QLatin1Char('\n')),
                  sorted(perEmployee("C", [](const StaffPay&) { return QStringList{QStringLiteral("2000"), QStringLiteral("NETT"), QStringLiteral("Nett wages")}; },
                                     &StaffPay::nett)
                         + QStringList{line({q("C"), q("2100"), q("CPF"), q("CPF payable")}, 0, kCpf),
                                       line({q("C"), q("2200"), q("SDF"), q("Levy payable")}, 0, kLevy),
                                       line({q("D"), q("6000"), q("NONE"), q("SAL"), q("Salaries")}, kSalaries, 0),
                                       line({q("D"), q("6100"), q("NONE"), q("CPFER"), q("Employer CPF")}, kEmployerCpf, 0),
                                       line({q("D"), q("6200"), q("NONE"), q("SDF"), q("Levy")}, kLevy, 0)})
                      .join(QLatin1Char('\n')))
            << preview.join(QLatin1Char('\n')).toStdString();
        const SheetCells order = readSheetCells(path);
        EXPECT_EQ(order.name, QStringLiteral("Order"));
        QMap<QString, QString> e;
        const char* titles[] = {"EMPID", "EMP_NAME", "DEAL_REF", "Doc Date", "PAY_CO_CD", "CHG_CO_CD", "POSTING DATE", "DOC CCY",
                                "GLCODE", "AMT", "DRCR", "CPTID", "KOSTL", "SGTXT", "XREF3"};
        for (int i = 0; i < 15; ++i)
            e.insert(QString(QChar(u'A' + i)) + QStringLiteral("1"), q(titles[i]));
        auto document = [](int n) { return QStringLiteral("SG2612") + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); };
        int row = 2, nettDocument = 7;
        for (const StaffPay& p : kPaid) {
            // 2100, 2000 (the employee's own from the second employee on),
            // 2200, 6100, 6000, 6200 in the order the run posts them.
            const bool first = &p == &kPaid[0];
            const struct {
                const char* account;
                qint64 amount;
                int document;
                const char* side;
                const char* text;
            } rows[] = {{"2000", -p.nett, first ? 2 : nettDocument++, "C", "Nett wages"}, {"2100", -p.cpf, 1, "C", "CPF payable"},
                        {"2200", -p.levy, 3, "C", "Levy payable"},      {"6000", kSalary, 5, "D", "Salaries"},
                        {"6100", p.employerCpf, 4, "D", "Employer CPF"}, {"6200", p.levy, 6, "D", "Levy"}};
            for (const auto& r : rows) {
                const QString n = QString::number(row++);
                e.insert(QStringLiteral("A") + n, q(p.emp));
                e.insert(QStringLiteral("B") + n, q(p.name));
                e.insert(QStringLiteral("C") + n, document(r.document));
                e.insert(QStringLiteral("I") + n, q(r.account));
                e.insert(QStringLiteral("J") + n, plain(r.amount));
                e.insert(QStringLiteral("K") + n, q(r.side));
                if (QLatin1String(r.account) == QLatin1String("2000"))
                    e.insert(QStringLiteral("L") + n, QStringLiteral("S") + q(p.emp));
                e.insert(QStringLiteral("N") + n, q(r.text));
            }
        }
        EXPECT_EQ(shown(order.cells), shown(e));
    }

    // The other layouts: the set-up, the files and each file's sheets.
    QList<GlLine> costReport = monthLines(), lineColumns = monthLines();
    const char* sequence[] = {"2", "3", "4", "5", "6", "7"};
    const char* column[] = {"C", "D", "E", "F", "G", "H"};
    for (int i = 0; i < 6; ++i) {
        // The cost report's groups: the costs, then what is payable.
        costReport[i].header = i < 3 ? "1.Cost" : "2.Payable";
        costReport[i].seq = sequence[i];
        lineColumns[i].header = column[i];
    }
    const QString summaryTitle = QStringLiteral("MONTHLY SALARY SUMMAY REPORT FOR THE MONTH OF :December 2026 - ");
    auto n = [](qint64 c) { return readerNumber(c); };
    auto layout = [&](const char* glId, const QList<GlLine>& lines, const QList<QStringList>& cells = {}) {
        Book b{glId};
        b.lines = lines;
        b.layoutId = QLatin1String(glId);
        b.cells = cells;
        b.exported = true;
        return b;
    };
    struct Sheet {
        const char* file;
        int index;
        const char* name;
        QMap<QString, QString> cells;
    };
    QMap<QString, QString> borvintaJournal = rowsFrom(1, {{q("PAYROLL")}});
    borvintaJournal.insert(rowsFrom(4, {{q("2000"), plain(-kNett), q("202612 Nett wages")},
                                        {q("2100"), plain(-kCpf), q("202612 CPF payable")},
                                        {q("2200"), plain(-kLevy), q("202612 Levy payable")},
                                        {q("6000"), plain(kSalaries), q("202612 Salaries")},
                                        {q("6100"), plain(kEmployerCpf), q("202612 Employer CPF")},
                                        {q("6200"), plain(kLevy), q("202612 Levy")},
                                        {},
                                        {{}, q("END")}}));
    QList<QStringList> employeeLines{{q("Employee")}};
    for (const StaffPay& p : kPaid)
        for (qint64 a : {p.nett, p.cpf, p.levy, kSalary, p.employerCpf, p.levy})
            employeeLines << QStringList{q(p.emp), plain(a)};
    const struct {
        const char* company;
        Book book;
        QStringList said;
        QList<Sheet> sheets;
    } cases[] = {
        // The cost report by section: a group heading row before each
        // group's lines, the amounts absolute, one column per section.
        {"COST", layout("NARPIS", costReport), {q("-Export file completed -")},
         {{"GLREPORT.XLS", 0, "Journal",
           [&] {
               QMap<QString, QString> c = rowsFrom(1, {{q("COST PTE LTD")}, {q("Journal Report for Month of December 2026")}});
               c.insert(QStringLiteral("C4"), q("NONE - NONE"));
               c.insert(rowsFrom(5, {{{}, q("1.Cost")}, {{}, q("Salaries"), n(kSalaries)}, {{}, q("Employer CPF"), n(kEmployerCpf)},
                                     {{}, q("Levy"), n(kLevy)}, {{}, q("2.Payable")}, {{}, q("Nett wages"), n(kNett)},
                                     {{}, q("CPF payable"), n(kCpf)}, {{}, q("Levy payable"), n(kLevy)}}));
               return c;
           }()}}},
        // By GL line: each line's header names its column, the accounts of
        // its own side above; one row per cost centre from row 7 (the
        // payables have none).
        {"LINE", layout("JQ", lineColumns), {},
         {{"GLREPORT.XLS", 0, "Sheet1",
           [&] {
               QMap<QString, QString> c = rowsFrom(2, {{summaryTitle}});
               c.insert(rowsFrom(4, {{{}, {}, q("6000"), q("6100"), q("6200"), q("2000"), q("2100"), q("2200")},
                                     {},
                                     {},
                                     {{}, {}, {}, {}, {}, n(kNett), n(kCpf), n(kLevy)},
                                     {q("NONE"), q("NONE"), n(kSalaries), n(kEmployerCpf), n(kLevy)}}));
               return c;
           }()}}},
        // By category: the category's sheet, the debit lines' columns
        // first, each side by line; the employer CPF among the costs.
        {"CATG", layout("FAZ", monthLines()), {},
         {{"GLREPORT.XLS", 0, "Sheet1",
           rowsFrom(2, {{summaryTitle},
                        {q("GROUP BY :NONE")},
                        {{}, {}, q("6100"), q("6000"), q("6200"), q("2100"), q("2000"), q("2200")},
                        {{}, {}, q("Employer CPF"), q("Salaries"), q("Levy"), q("CPF payable"), q("Nett wages"), q("Levy payable")},
                        {},
                        {q("NONE"), q("NONE"), n(kEmployerCpf), n(kSalaries), n(kLevy), n(kCpf), n(kNett), n(kLevy)}})},
          {"GLREPORT.XLS", 1, "Sheet2", {}}}},
        // Without a template workbook: the journal's header, lines from
        // row 4 and footer two rows below on sheet "JN", and the second
        // workbook's employee lines from the second journal.
        {"BORV", layout("BORVINTA", monthLines(),
                        {{q("H10"), q("A1"), q("FIX"), q("PAYROLL")},
                         {q("D10"), q("A"), q("ACT#")},
                         {q("D11"), q("B"), q("AMT")},
                         {q("D12"), q("C"), q("DESC")},
                         {q("F10"), q("B"), q("FIX"), q("END")},
                         {q("H10"), q("A"), q("FIX"), q("Employee"), {}, {}, q("BORVINT2")},
                         {q("D10"), q("A"), q("FIELD"), q("EMPCODE"), {}, {}, q("BORVINT2")},
                         {q("D11"), q("B"), q("FIELD"), q("AMOUNT"), {}, {}, q("BORVINT2")}}),
         {},
         {{"GLREPORT.XLS", 0, "JN", borvintaJournal}, {"GLREPORT2.XLS", 0, "JN", rowsFrom(1, employeeLines)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book.glId);
        QStringList preview;
        const QStringList said = bookPaidMonth(QLatin1String(c.company), c.book, preview);
        const std::string all = preview.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(preview.contains(total(kSalaries + kEmployerCpf + kLevy, kNett + kCpf + kLevy))) << all;
        QStringList expectedSaid = c.said;
        if (QLatin1String(c.book.glId) == QLatin1String("BORVINTA"))
            expectedSaid << QStringLiteral("File successfully generated in ") + written(QStringLiteral("GLREPORT2.XLS"), QLatin1String(c.company));
        EXPECT_EQ(said.join(q(" | ")).toStdString(), expectedSaid.join(q(" | ")).toStdString());
        for (const Sheet& s : c.sheets) {
            SCOPED_TRACE(s.file);
            const SheetCells read = readSheetCells(written(QLatin1String(s.file), QLatin1String(c.company)), s.index);
            EXPECT_EQ(read.name, QLatin1String(s.name));
            EXPECT_EQ(shown(read.cells), shown(s.cells));
        }
    }
}


// GL ID FENDU books each pay item through its debit and credit account of
// "General Setup for Pay items" for the employee's classification (NONE
// here), and keeps cost statistics by the accounts' sequence numbers, which
// the cost-centre column journal lays out: one column per cost centre (a
// balance-sheet debit has none), a row per statistics line, each row's
// total a SUM over its cost centres. A summary item without a row of its
// classification is logged and not booked.
TEST_P(GlLedgerJournalsTest, PayItemAccountsByClassificationExportedAsCostCentreColumns)
{
    auto q = [](const char* s) { return QLatin1String(s); };
    const QList<GlAccount> accounts = {{"6000", "Salaries", "P", nullptr, nullptr, "1"},
                                       {"6100", "Employer CPF", "P", nullptr, nullptr, "2"},
                                       {"6200", "Skills development levy", "P", nullptr, nullptr, "3"},
                                       {"2000", "Nett wages payable", "B", nullptr, nullptr, "10"},
                                       {"2100", "CPF payable", "B", nullptr, nullptr, "11"},
                                       {"2200", "Levy payable", "B", nullptr, nullptr, "12"}};
    // Pay item, classification, description, debit and credit account. The
    // other classification's salaries account is never the staff's.
    const QList<QStringList> payItems = {{q("BASIC"), q("MGT"), q("Managers' pay"), q("6050"), q("2000")},
                                         {q("BASIC"), q("NONE"), q("Basic pay"), q("6000"), q("2000")},
                                         {q("CPFEMPER"), q("NONE"), q("Employer CPF"), q("6100"), q("2100")},
                                         {q("CPFEMPEE"), q("NONE"), q("Employee CPF"), q("2000"), q("2100")},
                                         {q("SDF"), q("NONE"), q("Levy"), q("6200"), q("2200")}};
    const qint64 employeeCpf = kCpf - kEmployerCpf;
    auto payItemSetup = [&](QList<QStringList> rows) {
        return [this, rows](shell::TFormMain& main) {
            bool shown = false;
            whenShown<QDialog>(
                [&](QDialog& form) {
                    shown = true;
                    for (const QStringList& r : rows)
                        addRow(form, {{"Pay Item", r[0]}, {"Group", r[1]}, {"Description", r[2]}, {"Dr Account", r[3]},
                                      {"Cr Account", r[4]}});
                    EXPECT_EQ(gridRows(*widget<QTableView>(form, QStringLiteral("wwDBGrid1"))).size(), rows.size());
                    form.accept();
                },
                QStringLiteral("TFormGLDTL"));
            click(main, QStringLiteral("GLPAYITEM"));
            EXPECT_TRUE(shown) << saidSoFar();
        };
    };
    auto booked = [&](LayoutExport e, const QString& company, QStringList& preview) {
        e.glId = "FENDU";
        e.accounts = accounts;
        return exportPaidMonth(company, e, preview);
    };

    {
        // E003 works 40 % of December in the container yard C02.
        SCOPED_TRACE("every summary item kept");
        LayoutExport e;
        e.layoutId = q("FENDU");
        e.before = [&](shell::TFormMain& main) {
            payItemSetup(payItems)(main);
            addCode(main, QStringLiteral("CostCentre1"), q("C02"), q("CONTAINER YARD"));
            shareCostCentres(main, QLatin1String(kPaid[2].emp), {{"NONE", "60"}, {"C02", "40"}});
        };
        QStringList preview;
        const QStringList said = booked(e, q("FEND"), preview);
        EXPECT_EQ(said, QStringList{q("-Export file completed -")});
        const std::string all = preview.join(QLatin1Char('\n')).toStdString();
        // E003's share of each of his amounts in C02, the rest in NONE.
        const StaffPay& yard = kPaid[2];
        auto inYard = [](qint64 amount) { return amount * 40 / 100; };
        const qint64 yardEmployeeCpf = inYard(yard.cpf - yard.employerCpf);
        // Each pay item a debit and a credit line of each cost centre's
        // share; a balance-sheet account's line has no cost centre.
        auto pair = [&](const char* debitAccount, const char* debitText, const char* creditAccount, const char* creditText,
                        const char* glLine, qint64 yardAmount, qint64 whole, bool costs) {
            QStringList out;
            for (const auto& [centre, amount] : {std::pair{"C02", yardAmount}, std::pair{"NONE", whole - yardAmount}}) {
                QStringList d{q("D"), q(debitAccount), costs ? q(centre) : q("0000")}, c{q("C"), q(creditAccount), q("0000")};
                if (*glLine) {
                    d << q(glLine);
                    c << q(glLine);
                }
                out << line(d + QStringList{q(debitText)}, amount, 0) << line(c + QStringList{q(creditText)}, 0, amount);
            }
            return out;
        };
        EXPECT_EQ(sortedLines(preview).join(QLatin1Char('\n')).toStdString(),
                  sorted(pair("6000", "Salaries", "2000", "Nett wages payable", "", inYard(kSalary), kSalaries, true)
                         + pair("6100", "Employer CPF", "2100", "CPF payable", "", inYard(yard.employerCpf), kEmployerCpf, true)
                         + pair("2000", "Nett wages payable", "2100", "CPF payable", "", yardEmployeeCpf, employeeCpf, false)
                         + pair("6200", "Skills development levy", "2200", "Levy payable", "SDF", inYard(yard.levy), kLevy, true))
                      .join(QLatin1Char('\n'))
                      .toStdString())
            << all;
        EXPECT_TRUE(preview.contains(total(kSalaries + kCpf + kLevy, kSalaries + kCpf + kLevy))) << all;
        EXPECT_TRUE(errorLog(preview).isEmpty()) << all;

        // The sheet's amounts are the preview's: a cost centre's column
        // holds its costs' debits and the payables booked against them;
        // the blank cost centre, the employees' CPF taken out of the nett
        // wages (a balance-sheet debit has no cost centre).
        // Every line of this journal names its cost centre ("0000": none)
        // and its line only where there is one.
        QMap<QString, qint64> cost;   // account and cost centre
        qint64 movedCpf = 0;
        for (const QString& l : sortedLines(preview)) {
            const QStringList f = l.split(QStringLiteral(" | "));
            if (f[0] != q("D"))
                continue;
            if (f[2] != q("0000"))
                cost[f[1] + QLatin1Char('/') + f[2]] += printedCents(f[f.size() - 2]);
            else if (f[1] == q("2000"))
                movedCpf += printedCents(f[f.size() - 2]);
        }
        auto at = [&](const char* account, const char* centre) { return cost.value(q(account) + QLatin1Char('/') + q(centre)); };
        const struct {
            const char* account;
            const char* text;
            qint64 blank, yard, none;
        } rows[] = {{"6000", "Salaries", 0, at("6000", "C02"), at("6000", "NONE")},
                    {"2000", "Nett wages payable", movedCpf, at("6000", "C02"), at("6000", "NONE")},
                    {"2100", "CPF payable", -movedCpf, at("6100", "C02"), at("6100", "NONE")},
                    {"2200", "Levy payable", 0, at("6200", "C02"), at("6200", "NONE")},
                    {"6100", "Employer CPF", 0, at("6100", "C02"), at("6100", "NONE")},
                    {"6200", "Skills development levy", 0, at("6200", "C02"), at("6200", "NONE")},
                    {"2000", "CPFEMPEE", movedCpf, 0, 0},
                    {"2000", "CPFEMPEE", -movedCpf, 0, 0}};
        EXPECT_EQ(movedCpf, employeeCpf);
        EXPECT_EQ(at("6000", "C02"), 160000);
        QMap<QString, QString> cells = rowsFrom(1, {{q("FEND PTE LTD")}, {q("Journal Report for Month of December 2026")}});
        cells.insert(rowsFrom(3, {{{}, {}, {}, q("C02"), q("NONE")}, {{}, {}, {}, q("CONTAINER YARD"), q("NONE"), q("Grand Total")}}));
        cells.insert(QStringLiteral("C3"), QString());
        cells.insert(QStringLiteral("C4"), QString());
        QMap<QString, QString> formulas;
        int row = 5;
        for (const auto& r : rows) {
            const QString n = QString::number(row++);
            cells.insert(rowsFrom(row - 1, {{q(r.account), q(r.text), readerNumber(r.blank), readerNumber(r.yard), readerNumber(r.none),
                                             readerNumber(r.blank + r.yard + r.none)}}));
            formulas.insert(QStringLiteral("F") + n, QStringLiteral("SUM(C%1:E%1)").arg(n));
        }
        const QString path = written(QStringLiteral("GLREPORT.XLS"), q("FEND"));
        const SheetCells read = readSheetCells(path);
        EXPECT_EQ(read.name, q("Journal"));
        EXPECT_EQ(shown(read.cells), shown(cells));
        EXPECT_EQ(shown(sheetFormulas(path)), shown(formulas));
    }

    {
        SCOPED_TRACE("no levy row of the classification");
        LayoutExport e;
        e.layoutId = q("FENDU");
        e.before = payItemSetup(payItems.mid(0, 4));
        e.previewOnly = true;
        QStringList preview;
        booked(e, q("FENS"), preview);
        QStringList log;
        for (const StaffPay& p : kPaid)
            log << QStringLiteral("#101 Unable to locate GL Header record for Classification Code : NONE Paycode : SDF Employee# ")
                       + q(p.emp);
        const std::string all = preview.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(errorLog(preview).join(QLatin1Char('\n')).toStdString(), sorted(log).join(QLatin1Char('\n')).toStdString()) << all;
        EXPECT_TRUE(preview.filter(QStringLiteral("Levy")).isEmpty()) << all;
        EXPECT_TRUE(preview.contains(total(kSalaries + kCpf, kSalaries + kCpf))) << all;
    }
}

VELTO_ACCEPTANCE_SUITE(GlLedgerJournalsTest);

} // namespace
} // namespace velto::acceptance
