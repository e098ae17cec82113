/*
 * Edits employee matrix definitions and previews the report made from them. showDefinition moves a
 * definition from service_ into the widgets, and fromWidgets collects it again for saving. The
 * grids work differently: cellEdited, fillAxis and deleteAxisRow write through the service at once
 * and then reload the axis, so Cancel does not take those changes back. The grids load and store
 * under currentCode, which reads the text of the code box, so that text must be set before they
 * are reloaded. While filling_ is raised, cellEdited ignores cell changes.
 */
#include "module/reports/forms/TFormMaxtric.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "module/reports/forms/TFormDialog.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {
// Item role for the id of the stored axis row a cell belongs to; 0 marks the blank row, which is
// not stored yet.
constexpr int kId = Qt::UserRole + 1;
const char* const kBoxes[] = {"Select X Axis", "Select Y Axis", "Select row 1", "Select row 2"};
// wwDBComboBox4 is skipped because that name belongs to the type box of the Y axis.
const char* const kListNames[] = {"wwDBComboBox1", "wwDBComboBox2", "wwDBComboBox3", "wwDBComboBox5"};
// A value cell picks from the axis column's list (codes with their
// descriptions) or takes what is typed, exactly as typed: values match the
// employees' columns case and all, which the program's code drop-down (it
// keeps typed codes in upper case) would not leave alone.
class AxisValueDelegate : public QStyledItemDelegate {
public:
    // lookup is called each time an editor is created, so the list follows the column chosen at
    // that moment.
    AxisValueDelegate(std::function<QList<MatrixLookupRow>()> lookup, QObject* parent)
        : QStyledItemDelegate(parent), lookup_(std::move(lookup))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("valueLookup"));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The item shows the value with its description but carries the bare value as data, which
        // is what setEditorData searches for and setModelData stores.
        for (const MatrixLookupRow& r : lookup_())
            box->addItem(r.description.isEmpty() ? r.value : r.value + QStringLiteral("  ") + r.description, r.value);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const QString v = index.data().toString();
        const int i = box->findData(v);
        // A value that the list does not hold is shown as plain text, so opening the editor does
        // not swap it for a list item.
        if (i >= 0)
            box->setCurrentIndex(i);
        else
            box->setEditText(v);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // The item is looked up by its text because the current index can still point at an
        // earlier item after typing. With "A1  Alpha" in the box the cell gets "A1"; a typed "B7 "
        // that matches no item is stored as "B7".
        const int i = box->findText(box->currentText());
        model->setData(index, i >= 0 ? box->itemData(i).toString() : box->currentText().trimmed());
    }

private:
    std::function<QList<MatrixLookupRow>()> lookup_;
};

} // namespace

TFormMaxtric::TFormMaxtric(ModuleContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx.db, ctx.userId(), ctx.year()), year_(QString::number(ctx.year())),
      period_(ctx.periodText()), company_(ctx.request.companyName)
{
    setObjectName(QStringLiteral("TFormMaxtric"));
    setWindowTitle(QStringLiteral("Maxtric Screen Dialog"));
    auto* top = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    wwDBComboDlg1 = new QComboBox(this);
    wwDBComboDlg1->setObjectName(QStringLiteral("wwDBComboDlg1"));
    wwDBComboDlg1->setEditable(true);
    wwDBComboDlg1->setInsertPolicy(QComboBox::NoInsert);
    head->addRow(QStringLiteral("Code"), wwDBComboDlg1);
    wwDBEdit1 = new QLineEdit(this);
    wwDBEdit1->setObjectName(QStringLiteral("wwDBEdit1"));
    wwDBEdit1->setMaxLength(30);
    head->addRow(QStringLiteral("Name"), wwDBEdit1);
    top->addLayout(head);

    auto* axes = new QGridLayout;
    for (int a = 0; a < 4; ++a) {
        auto* box = new QGroupBox(QString::fromLatin1(kBoxes[a]), this);
        auto* lay = new QVBoxLayout(box);
        columnList[a] = new QComboBox(box);
        columnList[a]->setObjectName(QString::fromLatin1(kListNames[a]));
        // The blank entry at index 0 stands for an axis without a column; showDefinition falls
        // back to it and BitBtnInsClick selects it.
        columnList[a]->addItem(QString(), QString());
        for (const MatrixColumnChoice& c : a == 1 ? MatrixYChoices() : MatrixAxisChoices())
            columnList[a]->addItem(QString::fromLatin1(c.text), QString::fromLatin1(c.column));
        lay->addWidget(columnList[a]);
        if (a == 1) {
            wwDBComboBox4 = new QComboBox(box);
            wwDBComboBox4->setObjectName(QStringLiteral("wwDBComboBox4"));
            wwDBComboBox4->addItem(QStringLiteral("Range"), QStringLiteral("R"));
            wwDBComboBox4->addItem(QStringLiteral("Actual"), QStringLiteral("A"));
            auto* type = new QFormLayout;
            type->addRow(QStringLiteral("Type"), wwDBComboBox4);
            lay->addLayout(type);
        }
        grid[a] = new QTableWidget(0, 6, box);
        grid[a]->setObjectName(QStringLiteral("wwDBGrid%1").arg(a + 1));
        grid[a]->setHorizontalHeaderLabels({QStringLiteral("VALUE1"), QStringLiteral("VALUE2"), QStringLiteral("VALUE3"),
                                            QStringLiteral("VALUE4"), QStringLiteral("VALUE5"), QStringLiteral("VALUE6")});
        grid[a]->installEventFilter(this);
        // setItemDelegate does not take ownership, so the grid is also passed as the delegate's
        // parent. The column is read when the lookup runs, not here, and rows stays empty if the
        // lookup fails.
        grid[a]->setItemDelegate(new AxisValueDelegate(
            [this, a] {
                QList<MatrixLookupRow> rows;
                ui::runAction(ctx_.prompt, [&] { rows = service_.valueLookup(columnList[a]->currentData().toString()); });
                return rows;
            },
            grid[a]));
        lay->addWidget(grid[a], 1);
        auto* sel = new QHBoxLayout;
        selectAll[a] = new QRadioButton(QStringLiteral("Select All ?"), box);
        selectAll[a]->setObjectName(QStringLiteral("RadioButton1_%1").arg(a + 1));
        // Qt refuses to uncheck the checked button of an exclusive group, and fillAxis has to
        // clear both buttons after a click.
        selectAll[a]->setAutoExclusive(false);
        unselectAll[a] = new QRadioButton(QStringLiteral("UnSelect All ?"), box);
        unselectAll[a]->setObjectName(QStringLiteral("RadioButton2_%1").arg(a + 1));
        unselectAll[a]->setAutoExclusive(false);
        sel->addWidget(selectAll[a]);
        sel->addWidget(unselectAll[a]);
        lay->addLayout(sel);
        // Two blocks to a row: a = 2 goes to row 1, column 0.
        axes->addWidget(box, a / 2, a % 2);
        // Arrays here count from 0, while the service and the axis parameters count from 1, hence
        // a + 1.
        connect(selectAll[a], &QRadioButton::clicked, this, [this, a] { fillAxis(a + 1, true); });
        connect(unselectAll[a], &QRadioButton::clicked, this, [this, a] { fillAxis(a + 1, false); });
        connect(grid[a], &QTableWidget::cellChanged, this, [this, a](int r, int c) { cellEdited(a + 1, r, c); });
    }
    top->addLayout(axes, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* text, const char* name) {
        b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so without this Enter in the code or name
        // field could click one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(BitBtnIns, "&New", "BitBtnIns");
    button(BitBtn3, "&Save", "BitBtn3");
    button(BitBtn4, "&Delete", "BitBtn4");
    button(BitBtn2, "&Cancel", "BitBtn2");
    button(BitBtn5, "&Preview", "BitBtn5");
    top->addLayout(buttons);
    btnClose = AddCloseButton(*this, *top);

    connect(BitBtnIns, &QPushButton::clicked, this, &TFormMaxtric::BitBtnInsClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormMaxtric::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormMaxtric::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormMaxtric::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormMaxtric::BitBtn5Click);
    // activated fires only when the user picks an item, so filling the boxes from code does not
    // run these handlers; showDefinition and BitBtnInsClick therefore call typeChanged and
    // reloadGrids themselves. The picked item's text includes the name, which showDefinition
    // replaces with the bare code.
    connect(wwDBComboDlg1, &QComboBox::activated, this,
            [this](int i) { chooseDefinition(wwDBComboDlg1->itemData(i).toString()); });
    // The axis rows belong to the code, so the grids follow it as it is typed. The name and the
    // columns stay as they are until a definition is chosen.
    connect(wwDBComboDlg1->lineEdit(), &QLineEdit::textEdited, this, [this] { reloadGrids(); });
    connect(columnList[1], &QComboBox::activated, this, [this] { yColumnChanged(); });
    connect(wwDBComboBox4, &QComboBox::activated, this, [this] { typeChanged(); });

    // Loading comes last because it uses the widgets built above. The form opens on the first
    // definition, or empty when there is none.
    reloadDefinitions();
    const QList<MatrixLookupRow> defs = service_.definitions();
    if (!defs.isEmpty())
        chooseDefinition(defs.first().value);
    else
        BitBtnInsClick();
}

void TFormMaxtric::setPrinter(const QString& printerName, const QString& paperName)
{
    printerName_ = printerName;
    paperName_ = paperName;
}

// The key for all reads and writes of the form: " ab1 " becomes "AB1". An empty result means that
// no definition is open, and the grids then take no input.
QString TFormMaxtric::currentCode() const { return wwDBComboDlg1->currentText().trimmed().toUpper(); }

void TFormMaxtric::reloadDefinitions()
{
    QList<MatrixLookupRow> defs;
    ui::runAction(ctx_.prompt, [&] { defs = service_.definitions(); });
    filling_ = true;
    // clear() empties the edit text and the first item added becomes current, so the text is kept
    // here and put back after the list is filled.
    const QString keep = wwDBComboDlg1->currentText();
    wwDBComboDlg1->clear();
    for (const MatrixLookupRow& d : defs)
        wwDBComboDlg1->addItem(d.value + QStringLiteral("  ") + d.description, d.value);
    wwDBComboDlg1->setEditText(keep);
    filling_ = false;
}

// False also covers a read that failed. The widgets are left untouched in that case, and
// BitBtn2Click relies on the result to decide whether to clear the form.
bool TFormMaxtric::chooseDefinition(const QString& code)
{
    std::optional<MatrixDefinition> def;
    ui::runAction(ctx_.prompt, [&] { def = service_.definition(code); });
    if (!def)
        return false;
    showDefinition(*def);
    return true;
}

void TFormMaxtric::showDefinition(const MatrixDefinition& def)
{
    filling_ = true;
    wwDBComboDlg1->setEditText(def.code);
    wwDBEdit1->setText(def.name);
    // findData gives -1 for a column that is not among the choices, which max turns into the blank
    // entry at 0.
    for (int a = 0; a < 4; ++a)
        columnList[a]->setCurrentIndex(std::max(0, columnList[a]->findData(def.columns[a])));
    // The stored type is shown as it is, without going through MatrixTypeForYColumn; a type other
    // than "R" or "A" leaves the box with no selection.
    wwDBComboBox4->setCurrentIndex(wwDBComboBox4->findData(def.type));
    filling_ = false;
    wwDBComboBox4->setEnabled(IsNumericMatrixColumn(def.columns[1]));
    // Both calls need the widgets filled: typeChanged reads the type box, and reloadGrids finds
    // its rows by the code just set.
    typeChanged();
    reloadGrids();
}

MatrixDefinition TFormMaxtric::fromWidgets() const
{
    MatrixDefinition d;
    d.code = currentCode();
    d.name = wwDBEdit1->text();
    for (int a = 0; a < 4; ++a)
        d.columns[a] = columnList[a]->currentData().toString();
    // No selection in the type box is passed on as an empty type.
    d.type = wwDBComboBox4->currentIndex() < 0 ? QString() : wwDBComboBox4->currentData().toString();
    return d;
}

void TFormMaxtric::reloadGrids()
{
    for (int a = 1; a <= 4; ++a)
        reloadGrid(a);
}

// Rebuilds one grid, axis 1 to 4, from the stored rows. Three stored rows give four grid rows, the
// last one blank with id 0; without a code there are no rows at all. Every cell carries its row's
// id, so cellEdited can read it from the edited cell and deleteAxisRow from the first one.
void TFormMaxtric::reloadGrid(int axis)
{
    QTableWidget* g = grid[axis - 1];
    const QString code = currentCode();
    QList<MatrixAxisRow> rows;
    if (!code.isEmpty())
        ui::runAction(ctx_.prompt, [&] { rows = service_.axisRows(code, axis); });
    // setItem raises cellChanged. Without the flag each cell placed here would reach cellEdited,
    // which writes to the service and reloads this same grid.
    filling_ = true;
    // A blank row at the foot takes the next values.
    g->setRowCount(int(rows.size()) + (code.isEmpty() ? 0 : 1));
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(r < rows.size() ? rows.at(r).values.value(c) : QString());
            item->setData(kId, r < rows.size() ? rows.at(r).id : qint64(0));
            g->setItem(r, c, item);
        }
    // The values may be typed only while the definition has a code.
    g->setEditTriggers(code.isEmpty() ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
    filling_ = false;
}

// An edit in a stored row changes one value; an edit in the blank row creates a new stored row
// with just that value. Grid columns count from 0 and values from 1, so column 2 sets value 3.
void TFormMaxtric::cellEdited(int axis, int row, int column)
{
    if (filling_)
        return;
    QTableWidget* g = grid[axis - 1];
    const qint64 id = g->item(row, column)->data(kId).toLongLong();
    const QString text = g->item(row, column)->text();
    ui::runAction(ctx_.prompt, [&] {
        if (id != 0) {
            service_.setAxisValue(id, column + 1, text);
            return;
        }
        QStringList values(6, QString());
        values[column] = text;
        service_.addAxisRow(currentCode(), axis, values);
    });
    // The reload gives a new row its id and adds the next blank row. It also runs after a failed
    // write, so the grid goes back to what is stored.
    reloadGrid(axis);
}

// Picking another Y column can change the type, so MatrixTypeForYColumn gets the new column and
// the current type and its answer is selected, or nothing if the box lacks it. The type can be
// changed by hand only for a numeric column.
void TFormMaxtric::yColumnChanged()
{
    const QString column = columnList[1]->currentData().toString();
    const QString current = wwDBComboBox4->currentIndex() < 0 ? QString() : wwDBComboBox4->currentData().toString();
    filling_ = true;
    wwDBComboBox4->setCurrentIndex(wwDBComboBox4->findData(MatrixTypeForYColumn(column, current)));
    filling_ = false;
    wwDBComboBox4->setEnabled(IsNumericMatrixColumn(column));
    typeChanged();
}

// Select All and UnSelect All of the Y axis work only for type "A". With no type selected
// currentData is empty, so they are disabled as well.
void TFormMaxtric::typeChanged()
{
    const bool actual = wwDBComboBox4->currentData().toString() == QLatin1String("A");
    selectAll[1]->setEnabled(actual);
    unselectAll[1]->setEnabled(actual);
}

// The radio buttons serve as commands, so both are cleared before anything else, even when there
// is no code to work on. The column is the one selected on the form, whether saved or not.
void TFormMaxtric::fillAxis(int axis, bool select)
{
    selectAll[axis - 1]->setChecked(false);
    unselectAll[axis - 1]->setChecked(false);
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    ui::runAction(ctx_.prompt, [&] {
        service_.fillAxisValues(code, axis, columnList[axis - 1]->currentData().toString(), select);
    });
    reloadGrid(axis);
}

// Empties the form without asking and without writing anything. The code text is cleared before
// reloadGrids, which therefore leaves the grids with no rows and closed to typing until a code is
// entered.
void TFormMaxtric::BitBtnInsClick()
{
    filling_ = true;
    wwDBComboDlg1->setEditText(QString());
    wwDBEdit1->clear();
    for (QComboBox* c : columnList)
        c->setCurrentIndex(0);
    wwDBComboBox4->setCurrentIndex(-1);
    filling_ = false;
    for (int a = 0; a < 4; ++a) {
        selectAll[a]->setChecked(false);
        unselectAll[a]->setChecked(false);
    }
    wwDBComboBox4->setEnabled(false);
    typeChanged();
    reloadGrids();
    wwDBComboDlg1->setFocus();
}

void TFormMaxtric::BitBtn3Click()
{
    const MatrixDefinition def = fromWidgets();
    if (!ui::runAction(ctx_.prompt, [&] { service_.save(def); }))
        return;   // the definition stays as typed
    // The list is refreshed first, then the definition is read back so that the form shows what
    // was stored. def.code is already trimmed and in upper case.
    reloadDefinitions();
    chooseDefinition(def.code);
}

void TFormMaxtric::BitBtn4Click()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    if (!ctx_.prompt.confirm(QStringLiteral("Delete record ?")))
        return;
    if (!ui::runAction(ctx_.prompt, [&] { service_.remove(code); }))
        return;
    reloadDefinitions();
    BitBtnInsClick();
    // BitBtnInsClick puts the focus on the code box, so moving it to the New button has to come
    // after that call.
    BitBtnIns->setFocus();
}

// Reads the stored definition again over the unsaved name, columns and type; a code that is not
// stored clears the form instead.
void TFormMaxtric::BitBtn2Click()
{
    if (!chooseDefinition(currentCode()))
        BitBtnInsClick();
}

void TFormMaxtric::deleteAxisRow(int axis)
{
    QTableWidget* g = grid[axis - 1];
    const int r = g->currentRow();
    // currentRow is -1 when no cell is current, and a grid without rows has no item to read the id
    // from.
    if (r < 0 || !g->item(r, 0))
        return;
    const qint64 id = g->item(r, 0)->data(kId).toLongLong();
    // The blank row at the foot is not stored, so there is nothing to delete and no question is
    // asked.
    if (id == 0)
        return;
    if (!ctx_.prompt.confirm(QStringLiteral("Delete record ?")))
        return;
    ui::runAction(ctx_.prompt, [&] { service_.removeAxisRow(id); });
    reloadGrid(axis);
}

void TFormMaxtric::BitBtn5Click()
{
    TFormDialog dialog(this);
    // showDialog_, when set, takes the place of the modal dialog and its result decides whether to
    // go on.
    const bool go = showDialog_ ? showDialog_(dialog) : dialog.exec() == QDialog::Accepted;
    if (!go)
        return;
    ui::runAction(ctx_.prompt, [&] {
        // The run is given the code but not the name, columns or type on the form, so unsaved
        // changes to those are not passed along. The dialog object is still alive here, so its
        // choices can be read after it has closed.
        MatrixRunOptions o;
        o.code = currentCode();
        o.mode = dialog.mode();
        o.excludeTerminated = dialog.excludeTerminated();
        o.companyHeading = company_;
        o.periodText = period_;
        MatrixRun run = service_.run(o, ctx_.progress);
        // A stopped run shows nothing of what it had counted.
        if (run.cancelled)
            return;
        // The paper must be chosen before layout makes the document from the report. Any name
        // other than "Letter", including an empty one, gives A4.
        run.report.report.page.paper = paperName_ == QLatin1String("Letter") ? report::Paper::Letter : report::Paper::A4;
        const report::Document doc = report::layout(run.report);
        ShowReport(doc, showPreview_, this);
    });
}

// The position of the watched grid gives the axis. Returning true consumes F4, so the table does
// not handle the key itself; other events go on to QDialog.
bool TFormMaxtric::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4)
        for (int a = 0; a < 4; ++a)
            if (watched == grid[a]) {
                deleteAxisRow(a + 1);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

} // namespace velto::module
