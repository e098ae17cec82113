// A created company books its paid month in an accounting package's own
// journal template: the GL ID's export layout and its cells are kept in
// "GL Table", the month is previewed and exported from "Journal Report",
// and the template workbook, read back by an outside reader, holds every
// journal line the preview shows at its amount, with the totals' formulas.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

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

class GlExportLayoutsTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {
protected:
    // The company's paid month with its GL set-up, the journal layout and
    // its cells kept; then "Journal Report" previewed and exported, the
    // export form's messages returned and the preview's lines in preview.
    QStringList exportPaidMonth(const QString& code, const QString& layoutId, const QList<QStringList>& cells,
                                QStringList& preview)
    {
        createCompany(code, code + QStringLiteral(" PTE LTD"));
        const QString period = QStringLiteral("202612");
        EXPECT_TRUE(logOnAsMaster(code, period, [&](shell::TFormMain& main) {
            keepCustomSettings(main, glSetupSettings());
            paidCompany(main);
        })) << texts().toStdString();
        QStringList said;
        EXPECT_TRUE(logOnAsMaster(code, period, [&](shell::TFormMain& main) {
            QStringList seen;
            MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { preview << previewLines(p); });
            keepGlTable(main, monthAccounts(), {}, [&](QDialog& table) { keepExportLayout(table, cells); }, layoutId);
            keepGlLines(main, monthLines(), seen);
            EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
            said = previewAndExportJournal(main, seen, period);
        })) << texts().toStdString();
        return said;
    }

    // The one file of that name the export wrote under the installation's
    // data folder.
    QString written(const QString& name)
    {
        QStringList found;
        QDirIterator it(dataFolder(), {name}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        EXPECT_EQ(found.size(), 1) << found.join(QLatin1String(" | ")).toStdString();
        return found.value(0);
    }

    struct PreviewLine {
        QString side, account, costCentre, description;
        qint64 debit = 0, credit = 0;
    };
    // The journal preview's lines by account: side, account, the cost centre
    // of a debit line, line, description, debit and credit ("D | 6000 | NONE
    // | SAL | Salaries | 14,030.00 | 0.00"; a credit line has no cost centre).
    static QList<PreviewLine> journalLines(const QStringList& preview)
    {
        QList<PreviewLine> out;
        for (const QString& line : preview.filter(QRegularExpression(QStringLiteral("^[DC] \\| ")))) {
            const QStringList f = line.split(QStringLiteral(" | "));
            out.append({f.first(), f.value(1), f.size() == 7 ? f.value(2) : QString(), f.value(f.size() - 3),
                        printedCents(f.value(f.size() - 2)), printedCents(f.last())});
        }
        std::sort(out.begin(), out.end(), [](const PreviewLine& a, const PreviewLine& b) { return a.account < b.account; });
        return out;
    }
};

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
    // What xlrd prints of a number: "14030.0", "1234.5".
    auto number = [](qint64 c) { return c % 100 == 0 ? QString::number(c / 100) + QStringLiteral(".0") : QString::number(double(c) / 100, 'g', 15); };
    for (const PreviewLine& l : lines) {
        const bool payableCredit = l.account.startsWith(QLatin1Char('2')) && l.side == QLatin1String("C");
        put("B", QStringLiteral("U"));
        put("D", payableCredit ? QStringLiteral("'000") : QStringLiteral("'990"));
        put("E", payableCredit ? QStringLiteral("'000") : QStringLiteral("'999"));
        put("F", l.costCentre.isEmpty() ? QStringLiteral("'0000") : QLatin1Char('\'') + l.costCentre);
        put("G", l.account);
        put(l.side == QLatin1String("D") ? "K" : "L", number(l.side == QLatin1String("D") ? l.debit : l.credit));
        put("M", l.description);
        debit += l.debit;
        credit += l.credit;
        ++row;
    }
    ++row;
    put("B", QStringLiteral("Totals:"));
    put("K", number(debit));
    put("L", number(credit));
    auto shown = [](const QMap<QString, QString>& m) {
        QStringList out;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            out << it.key() + QLatin1Char('=') + it.value();
        return out.join(QLatin1String(" | ")).toStdString();
    };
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
    static const char* script = R"(import csv, json, sys
with open(sys.argv[1], newline='', encoding='latin-1') as f:
    print(json.dumps(list(csv.reader(f))))
)";
    QProcess p;
    p.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3"),
            {QStringLiteral("-c"), QLatin1String(script), path});
    ASSERT_TRUE(p.waitForFinished(60000));
    QStringList rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields.join(QLatin1Char('|'));
    }

    // Lines with a cost centre by it and their text, then the others by text.
    std::stable_sort(lines.begin(), lines.end(), [](const PreviewLine& a, const PreviewLine& b) {
        if (a.costCentre.isEmpty() != b.costCentre.isEmpty())
            return !a.costCentre.isEmpty();
        return std::pair(a.costCentre, a.description) < std::pair(b.costCentre, b.description);
    });
    auto amount = [](qint64 c) { return c == 0 ? QString() : QString::number(c / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0')); };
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

VELTO_ACCEPTANCE_SUITE(GlExportLayoutsTest);

} // namespace
} // namespace velto::acceptance
