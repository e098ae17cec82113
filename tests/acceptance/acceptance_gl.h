#pragma once
// The GL set-up forms as a user fills them: their grids typed into cell by
// cell and saved with the navigator.
#include "acceptance.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace velto::acceptance {

// Types into the cell under the title of the grid's current row and leaves
// the cell.
inline void typeGridCell(QTableView* grid, const char* title, const QString& text)
{
    ASSERT_NE(grid, nullptr);
    int column = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QLatin1String(title))
            column = c;
    ASSERT_GE(column, 0) << "no column " << title;
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    QLineEdit* editor = nullptr;
    const QPoint centre = grid->visualRect(index).center();
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible() && e->geometry().contains(centre))
            editor = e;
    ASSERT_NE(editor, nullptr) << title;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    emit grid->itemDelegateForIndex(index)->commitData(editor);
    emit grid->itemDelegateForIndex(index)->closeEditor(editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class Base> class WithGlSetupForms : public Base {
protected:
    static void typeCell(QTableView* grid, const char* title, const QString& text) { typeGridCell(grid, title, text); }

    // A new row of the form's grid (wwDBGrid1, or the grid of that number),
    // typed and saved with its navigator.
    void addRow(QDialog& form, const QList<std::pair<const char*, QString>>& cells, int gridNo = 1)
    {
        auto* grid = Base::template widget<QTableView>(form, QStringLiteral("wwDBGrid%1").arg(gridNo));
        auto* nav = Base::template widget<QWidget>(form, QStringLiteral("wwDBNavigator%1").arg(gridNo));
        ASSERT_TRUE(grid && nav);
        Base::press(Base::template widget<QPushButton>(*nav, QStringLiteral("btnNew")));
        for (const auto& [title, text] : cells)
            typeCell(grid, title, text);
        Base::press(Base::template widget<QPushButton>(*nav, QStringLiteral("btnSave")));
        EXPECT_FALSE(Base::template widget<QPushButton>(*nav, QStringLiteral("btnNew"))->isHidden());
    }

    // What the library said so far, for a failure's message.
    std::string saidSoFar() { return Base::prompt().texts().join(QLatin1String(" | ")).toStdString(); }

    // The cells of a grid's rows, each "title=text" with the titles' line
    // breaks closed up, a row's cells joined by " | ".
    static QStringList gridRows(QAbstractItemView& grid)
    {
        QStringList rows;
        QAbstractItemModel* m = grid.model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->headerData(c, Qt::Horizontal).toString().simplified() + QLatin1Char('=')
                             + m->index(r, c).data().toString().trimmed();
            rows << cells.join(QLatin1String(" | "));
        }
        return rows;
    }

    // The row of the grid whose first cell is "title=code"; empty when none.
    static QString gridRowOf(QAbstractItemView& grid, const QString& firstCell)
    {
        for (const QString& row : gridRows(grid))
            if (row.section(QLatin1String(" | "), 0, 0) == firstCell)
                return row;
        return {};
    }

    // In the form the item opens (of that object name), a new row of its
    // grid DBGrid1 with the code and description typed; then `keep` saves
    // it as that form does and closes the form. Returns the row as the
    // grid shows it before the form closes.
    QString addCodeRow(shell::TFormMain& main, const QString& item, const QString& formName, const QString& code,
                       const QString& description, const std::function<void(QDialog&)>& keep)
    {
        QString row;
        bool shown = false;
        Base::template whenShown<QDialog>(
            [&](QDialog& form) {
                shown = true;
                auto* grid = Base::template widget<QTableView>(form, QStringLiteral("DBGrid1"));
                ASSERT_NE(grid, nullptr);
                const int before = grid->model()->rowCount();
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Insert);
                ASSERT_EQ(grid->model()->rowCount(), before + 1) << saidSoFar();
                typeCell(grid, "Code", code);
                typeCell(grid, "Description", description);
                keep(form);
                row = gridRowOf(*grid, QStringLiteral("Code=") + code);
                form.close();
            },
            formName);
        Base::click(main, item);
        EXPECT_TRUE(shown) << saidSoFar();
        return row;
    }

    // A code of the code table the item opens ("Category"), saved as the
    // form closes.
    void addCode(shell::TFormMain& main, const QString& item, const QString& code, const QString& description)
    {
        addCodeRow(main, item, QStringLiteral("FormCode"), code, description,
                   [&](QDialog&) { Base::prompt().answerYes(QStringLiteral("Save record ?")); });
        EXPECT_EQ(Base::prompt().pendingAnswers(), 0) << saidSoFar();
    }

    struct GlAccount {
        const char* code;
        const char* description;
        const char* type;
        // Typed too where given.
        const char* control = nullptr;
        const char* profitCentre = nullptr;
        const char* seq = nullptr;
    };
    // "GL Table" from the menu: the accounts added, the journal format
    // (layoutId) kept as the ID option under "GL Parameters" (of glId, or of
    // the GL ID the form proposes), then more done on the table before it is
    // closed. False when the table did not open.
    bool keepGlTable(shell::TFormMain& main, const QList<GlAccount>& accounts, const QString& glId = {},
                     const std::function<void(QDialog&)>& more = {}, const QString& layoutId = QStringLiteral("STD"))
    {
        bool shown = false;
        Base::template whenShown<QDialog>(
            [&](QDialog& table) {
                shown = true;
                for (const GlAccount& a : accounts) {
                    QList<std::pair<const char*, QString>> cells{{"GL Code", QLatin1String(a.code)},
                                                                 {"Description", QLatin1String(a.description)},
                                                                 {"Type", QLatin1String(a.type)}};
                    for (const auto& [title, text] : {std::pair{"Control", a.control}, std::pair{"Profit Centre", a.profitCentre},
                                                      std::pair{"Seq", a.seq}})
                        if (text)
                            cells.append({title, QLatin1String(text)});
                    addRow(table, cells);
                }
                keepGlRows(table, {{glId, QStringLiteral("ID"), layoutId}});
                if (more)
                    more(table);
                table.accept();
            },
            QStringLiteral("TFormGLTABLE"));
        Base::click(main, QStringLiteral("GLTable1"));
        return shown;
    }

    // The GL ID's options typed under the GL table's "GL Parameters": key
    // and parameter.
    void keepGlOptions(QDialog& table, const QList<std::pair<QString, QString>>& options)
    {
        QList<QStringList> rows;
        for (const auto& [key, parameter] : options)
            rows << QStringList{QString(), key, parameter};
        keepGlRows(table, rows);
    }

    // "GL Parameters" of the open GL table: rows of GL ID (blank: the one
    // the form proposes), key and parameter.
    void keepGlRows(QDialog& table, const QList<QStringList>& rows)
    {
        Base::template whenShown<QDialog>(
            [&](QDialog& options) {
                for (const QStringList& r : rows) {
                    QList<std::pair<const char*, QString>> cells{{"Key", r.value(1)}, {"Parameter", r.value(2)}};
                    if (!r.value(0).isEmpty())
                        cells.prepend({"GL ID", r.value(0)});
                    addRow(options, cells);
                }
                options.accept();
            },
            QStringLiteral("TFormGLPARA"));
        Base::press(Base::template widget<QPushButton>(table, QStringLiteral("btnGLPARA")));
    }

    // What "GL Parameters" shows when "GL Table" is opened again: its rows'
    // GL ID, key and parameter, joined by "|".
    QStringList keptGlOptions(shell::TFormMain& main)
    {
        QStringList rows;
        Base::template whenShown<QDialog>(
            [&](QDialog& table) {
                Base::template whenShown<QDialog>(
                    [&](QDialog& options) {
                        auto* grid = Base::template widget<QTableView>(options, QStringLiteral("wwDBGrid1"));
                        for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
                            rows << QStringList{grid->model()->index(r, 0).data().toString(), grid->model()->index(r, 1).data().toString(),
                                                grid->model()->index(r, 2).data().toString()}
                                        .join(QLatin1Char('|'));
                        options.accept();
                    },
                    QStringLiteral("TFormGLPARA"));
                Base::press(Base::template widget<QPushButton>(table, QStringLiteral("btnGLPARA")));
                table.accept();
            },
            QStringLiteral("TFormGLTABLE"));
        Base::click(main, QStringLiteral("GLTable1"));
        return rows;
    }

    // The export layout's cells typed under the GL table's "Export &Layout":
    // field, cell, formula, value, then (where given) description, format,
    // the layout ID (blank: the GL ID's layout the form proposes) and the
    // columns from and to.
    void keepExportLayout(QDialog& table, const QList<QStringList>& cells)
    {
        Base::template whenShown<QDialog>(
            [&](QDialog& layout) {
                for (const QStringList& c : cells) {
                    QList<std::pair<const char*, QString>> row{{"Field", c.value(0)}, {"Cell", c.value(1)},
                                                               {"Formula", c.value(2)}};
                    int i = 3;
                    for (const char* title : {"Value", "Description", "Format"}) {
                        if (!c.value(i).isEmpty())
                            row.append({title, c.value(i)});
                        ++i;
                    }
                    if (!c.value(6).isEmpty())
                        row.prepend({"Layout ID", c.value(6)});
                    i = 7;
                    for (const char* title : {"From", "To"})
                        if (!c.value(i++).isEmpty())
                            row.append({title, c.value(i - 1)});
                    addRow(layout, row);
                }
                layout.accept();
            },
            QStringLiteral("TFormGLLayout"));
        Base::press(Base::template widget<QPushButton>(table, QStringLiteral("btnLayout")));
    }

    // The journal dialog of the menu item ("Journal Report" unless named):
    // the journal type chosen when given, the journal previewed; returns
    // what the library said on Preview.
    QStringList previewJournal(shell::TFormMain& main, QStringList& seen, const QString& journalType = {},
                               const QString& menuItem = QStringLiteral("JournalReport2"))
    {
        QStringList said;
        bool dialog = false;
        Base::template whenShown<QDialog>(
            [&](QDialog& d) {
                dialog = true;
                if (!journalType.isEmpty()) {
                    auto* types = Base::template widget<QComboBox>(d, QStringLiteral("cboJournalType"));
                    ASSERT_NE(types, nullptr);
                    ASSERT_GE(types->findText(journalType), 0) << journalType.toStdString();
                    types->setCurrentIndex(types->findText(journalType));
                }
                seen.clear();
                Base::press(Base::template widget<QPushButton>(d, QStringLiteral("btnPreview")));
                said = seen;
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        Base::click(main, menuItem);
        EXPECT_TRUE(dialog) << Base::prompt().texts().join(QLatin1String(" | ")).toStdString();
        return said;
    }

    // "Journal Report": the period (when given) checked, the dialog's boxes
    // set by onDialog, the journal previewed without a message, then
    // exported with the export form's "Generate File" (into fileName, typed
    // into the form's file or folder box, when given; onExportForm, when
    // given, does its own work in the form instead); returns what the
    // library said on export.
    QStringList previewAndExportJournal(shell::TFormMain& main, QStringList& seen, const QString& period = {},
                                        const QString& fileName = {}, const std::function<void(QDialog&)>& onDialog = {},
                                        const std::function<void(QDialog&)>& onExportForm = {})
    {
        QStringList said;
        bool dialog = false;
        Base::template whenShown<QDialog>(
            [&](QDialog& d) {
                dialog = true;
                if (!period.isEmpty())
                    EXPECT_EQ(Base::template widget<QLineEdit>(d, QStringLiteral("EditPeriod"))->text(), period);
                if (onDialog)
                    onDialog(d);
                seen.clear();
                Base::press(Base::template widget<QPushButton>(d, QStringLiteral("btnPreview")));
                EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
                Base::template whenShown<QDialog>(
                    [&](QDialog& x) {
                        if (!fileName.isEmpty()) {
                            auto* box = Base::template widget<QLineEdit>(x, QStringLiteral("Edit1"));
                            Base::type(box && !box->isHidden() ? box : Base::template widget<QLineEdit>(x, QStringLiteral("DirectoryEdit1")),
                                       fileName);
                        }
                        if (onExportForm)
                            onExportForm(x);
                        else
                            Base::press(Base::template widget<QPushButton>(x, QStringLiteral("Button1")));
                        said = seen;
                        x.accept();
                    },
                    QStringLiteral("TFormGLexcel2"));
                Base::press(Base::template widget<QPushButton>(d, QStringLiteral("btnExport")));
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        Base::click(main, QStringLiteral("JournalReport2"));
        EXPECT_TRUE(dialog) << Base::prompt().texts().join(QLatin1String(" | ")).toStdString();
        return said;
    }

    // A line of the GL set-up: its side, code and text, the account it
    // books (category NONE), the pay items it takes, and where given its
    // header, control and sequence.
    struct GlLine {
        const char* side;
        const char* line;
        const char* desc;
        const char* account;
        QStringList items;
        const char* header = nullptr;
        const char* control = nullptr;
        const char* seq = nullptr;
    };
    // The month's accounts: salaries, employer CPF and levy, and what is
    // payable of them.
    static QList<GlAccount> monthAccounts()
    {
        return {{"6000", "Salaries", "P"},          {"6100", "Employer CPF", "P"}, {"6200", "Skills development levy", "P"},
                {"2000", "Nett wages payable", "B"}, {"2100", "CPF payable", "B"}, {"2200", "Levy payable", "B"}};
    }
    // The month's lines: salaries, employer CPF and levy against the nett
    // wages, the CPF and the levy payable.
    static QList<GlLine> monthLines()
    {
        return {{"D", "SAL", "Salaries", "6000",
                 {QStringLiteral("BASIC"), QStringLiteral("OTAMT"), QStringLiteral("SHIFTAMT"), QStringLiteral("RESTAMT"),
                  QStringLiteral("TOTAL_NPL")}},
                {"D", "CPFER", "Employer CPF", "6100", {QStringLiteral("CPFEMPER")}},
                {"D", "SDF", "Levy", "6200", {QStringLiteral("SDF")}},
                {"C", "NETT", "Nett wages", "2000", {QStringLiteral("NETT_WAGE"), QStringLiteral("NETT_CASH"), QStringLiteral("NETT_CHEQ")}},
                {"C", "CPF", "CPF payable", "2100", {QStringLiteral("TOTAL_CPF")}},
                {"C", "SDF", "Levy payable", "2200", {QStringLiteral("SDF")}}};
    }
    // "Line Setup" with the lines and their pay items, then the accounts of
    // the debit and the credit lines in the two GL set-up forms; seen holds
    // what the library said.
    void keepGlLines(shell::TFormMain& main, const QList<GlLine>& lines, const QStringList& seen)
    {
        bool lineSetup = false;
        Base::template whenShown<QDialog>(
            [&](QDialog& form) {
                lineSetup = true;
                for (const GlLine& l : lines) {
                    QList<std::pair<const char*, QString>> cells{{"Dr/Cr", QLatin1String(l.side)}, {"Line", QLatin1String(l.line)},
                                                                 {"Description", QLatin1String(l.desc)}};
                    if (l.header)
                        cells.append({"Header", QLatin1String(l.header)});
                    if (l.control)
                        cells.append({"Control", QLatin1String(l.control)});
                    if (l.seq)
                        cells.append({"Seq", QLatin1String(l.seq)});
                    addRow(form, cells);
                    for (const QString& item : l.items)
                        addRow(form, {{"Pay Item", item}}, 2);
                }
                form.accept();
            },
            QStringLiteral("TformGLine"));
        Base::click(main, QStringLiteral("LineSetup1"));
        EXPECT_TRUE(lineSetup) << seen.join(QLatin1String(" | ")).toStdString();
        for (const auto& [item, side] : {std::pair{"DetailedGenaralLedgerDrSetup1", "D"}, std::pair{"SummaryGeneralLedgerCrSetup1", "C"}}) {
            bool shown = false;
            Base::template whenShown<QDialog>(
                [&](QDialog& form) {
                    shown = true;
                    for (const GlLine& l : lines)
                        if (QLatin1String(l.side) == QLatin1String(side))
                            addRow(form, {{"Category", QStringLiteral("NONE")}, {"Line", QLatin1String(l.line)},
                                          {"GL Code", QLatin1String(l.account)}});
                    form.accept();
                },
                QStringLiteral("TFormGL"));
            Base::click(main, QLatin1String(item));
            EXPECT_TRUE(shown) << item << ": " << seen.join(QLatin1String(" | ")).toStdString();
        }
    }
};

// While it lives: the library's message boxes are accepted (a question
// that offers `answer` is answered with it), their texts noted in seen, and
// the preview windows a journal opens are closed, each looked at by
// onPreview (by default noted in seen as "preview: " and its title).
class MessageAndPreviewCloser {
public:
    explicit MessageAndPreviewCloser(QStringList& seen, std::function<void(QPrintPreviewDialog&)> onPreview = {},
                                     QMessageBox::StandardButton answer = QMessageBox::NoButton)
        : closer_([&seen, onPreview = std::move(onPreview), answer] {
              for (QWidget* w : QApplication::topLevelWidgets()) {
                  if (!w->isVisible())
                      continue;
                  if (auto* b = qobject_cast<QMessageBox*>(w)) {
                      seen << b->text();
                      if (QAbstractButton* chosen = answer != QMessageBox::NoButton ? b->button(answer) : nullptr)
                          chosen->click();
                      else
                          b->accept();
                  } else if (auto* p = qobject_cast<QPrintPreviewDialog*>(w)) {
                      if (onPreview)
                          onPreview(*p);
                      else
                          seen << QStringLiteral("preview: ") + p->windowTitle();
                      p->reject();
                  }
              }
          })
    {
    }

private:
    test::Repeating closer_;
};


using GlSetupAcceptanceTest = WithGlSetupForms<AcceptanceTest>;

// A printed amount ("1,234.50", "-0.15") in cents.
inline qint64 printedCents(QString text)
{
    text.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringList parts = text.remove(QLatin1Char('-')).split(QLatin1Char('.'));
    const qint64 c = parts.value(0).toLongLong() * 100 + parts.value(1).leftJustified(2, QLatin1Char('0')).left(2).toLongLong();
    return negative ? -c : c;
}

// The output of a Python reader run on a file (its arguments after the
// script), parsed as JSON.
inline QJsonValue pythonRead(const char* script, const QStringList& arguments)
{
    QProcess p;
    p.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3"),
            QStringList{QStringLiteral("-c"), QLatin1String(script)} + arguments);
    p.waitForFinished(60000);
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    EXPECT_FALSE(doc.isNull()) << p.readAllStandardError().toStdString();
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

struct SheetCells {
    QString name;
    QMap<QString, QString> cells;   // address -> text
};
// A sheet of a workbook as Debian's readers read it (xlrd for .xls,
// openpyxl for .xlsx, the values a reader shows): each cell's text, numbers
// as Python prints a float ("14030.0", "1234.5").
inline SheetCells readSheetCells(const QString& path, int sheetIndex = 0)
{
    static const char* script = R"(import json, sys
path, index = sys.argv[1], int(sys.argv[2])
def text(v):
    return str(float(v)) if isinstance(v, (int, float)) and not isinstance(v, bool) else str(v)
cells = {}
if path.lower().endswith('.xlsx'):
    import openpyxl
    ws = openpyxl.load_workbook(path, data_only=True).worksheets[index]
    name = ws.title
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                cells[c.coordinate] = text(c.value)
else:
    import xlrd
    ws = xlrd.open_workbook(path).sheet_by_index(index)
    name = ws.name
    for r in range(ws.nrows):
        for c in range(ws.ncols):
            cell = ws.cell(r, c)
            if cell.ctype != xlrd.XL_CELL_EMPTY:
                cells[xlrd.cellname(r, c).replace('$', '')] = text(cell.value)
print(json.dumps({'name': name, 'cells': cells}))
)";
    const QJsonObject o = pythonRead(script, {path, QString::number(sheetIndex)}).toObject();
    SheetCells out;
    out.name = o.value(QStringLiteral("name")).toString();
    const QJsonObject cells = o.value(QStringLiteral("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        out.cells.insert(it.key(), it.value().toString());
    return out;
}

// The formulas of a workbook's sheet as a reader spells them, without "="
// ("SUM(K17:K19)"), by address: openpyxl for .xlsx; for .xls xlrd's own
// formula decompiler on the sheet's FORMULA records (xlrd reads their
// values only).
inline QMap<QString, QString> sheetFormulas(const QString& path, int sheetIndex = 0)
{
    static const char* script = R"(import json, struct, sys
path, index = sys.argv[1], int(sys.argv[2])
out = {}
if path.lower().endswith('.xlsx'):
    import openpyxl
    ws = openpyxl.load_workbook(path).worksheets[index]
    for row in ws.iter_rows():
        for c in row:
            if isinstance(c.value, str) and c.value.startswith('='):
                out[c.coordinate] = c.value[1:]
else:
    import xlrd, xlrd.compdoc, xlrd.formula
    bk = xlrd.open_workbook(path)
    # The sheet's records from its BOF (xlrd's offset into the stream's
    # memory) to its EOF.
    mem, base, size = xlrd.compdoc.CompDoc(open(path, 'rb').read()).locate_named_stream('Workbook')
    pos = bk.sheet_by_index(index)._position
    while pos + 4 <= base + size:
        code, length = struct.unpack('<HH', mem[pos:pos + 4])
        body = mem[pos + 4:pos + 4 + length]
        pos += 4 + length
        if code == 0x000A:
            break
        if code == 0x0006:
            r, c = struct.unpack('<HH', body[0:4])
            n = struct.unpack('<H', body[20:22])[0]
            text = xlrd.formula.decompile_formula(bk, body[22:22 + n], n, xlrd.formula.FMLA_TYPE_CELL, browx=r, bcolx=c)
            out[xlrd.cellname(r, c).replace('$', '')] = text
print(json.dumps(out))
)";
    QMap<QString, QString> out;
    const QJsonObject o = pythonRead(script, {path, QString::number(sheetIndex)}).toObject();
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key(), it.value().toString());
    return out;
}

// The cells of the workbook's first sheet, which is named sheetName.
inline QMap<QString, QString> journalSheetCells(const QString& path, const QString& sheetName = QStringLiteral("Journal"))
{
    const SheetCells s = readSheetCells(path);
    EXPECT_EQ(s.name, sheetName) << path.toStdString();
    return s.cells;
}

// The records of a delimited text file as Python's csv module reads them,
// in that encoding ("utf-16" takes the byte-order mark) with that
// delimiter.
inline QList<QStringList> delimitedRecords(const QString& path, const char* encoding = "latin-1", const char* delimiter = ",")
{
    static const char* script = R"(import csv, json, sys
with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:
    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[3]))))
)";
    QList<QStringList> out;
    for (const QJsonValue& row : pythonRead(script, {path, QLatin1String(encoding), QLatin1String(delimiter)}).toArray()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        out << fields;
    }
    return out;
}

// Cents as the journal report prints them: "14,030.00", "-0.15".
inline QString printedAmount(qint64 c)
{
    const qint64 a = c < 0 ? -c : c;
    return (c < 0 ? QStringLiteral("-") : QString()) + QLocale(QLocale::English).toString(a / 100) + QLatin1Char('.')
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Cents as Python prints the float a reader gives: "14030.0", "1234.5".
inline QString readerNumber(qint64 cents)
{
    return cents % 100 == 0 ? QString::number(cents / 100) + QStringLiteral(".0") : QString::number(double(cents) / 100, 'g', 15);
}

} // namespace velto::acceptance
