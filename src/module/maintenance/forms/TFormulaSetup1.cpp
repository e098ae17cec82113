/*
 * Edits two independent things: the formula of one chosen code and a six-column help list. A help
 * cell is stored as soon as it changes, while a formula is stored only by save(). chooseCode()
 * sets code_ and loads the formula, and save() then writes to that code_; an empty code_ means
 * there is nothing to save. Service calls run inside ui::runAction, and where its result is tested
 * a failure leaves or restores what is shown. filling_ separates the form's own writes to the help
 * grid from the user's.
 */
#include "module/maintenance/forms/TFormulaSetup1.h"
#include "module/forms/library_form_tools.h"

#include "module/module_context.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// Item data role of a help row's rid. All six cells of a row carry it, so helpEdited() can read it
// from whichever cell was edited.
constexpr int kHelpRid = Qt::UserRole + 1;

// Builds an editable combo box whose list is a table. Its model is a QStandardItemModel, which
// reloadCodes() relies on when it casts and refills it.
QComboBox* formulaCodeBox(const QString& name, int columns, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Text typed by the user is not added to the list; the rows come from reloadCodes().
    box->setInsertPolicy(QComboBox::NoInsert);
    auto* view = new QTableView(box);
    view->verticalHeader()->setVisible(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* model = new QStandardItemModel(0, columns, box);
    model->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Formula ? ")});
    box->setModel(model);
    box->setView(view);
    box->setModelColumn(0);
    return box;
}

} // namespace

// year_ is declared before service_ and so is initialised first, as service_ is built from it. The
// form then asks service_ for the help right and the formula right, not ctx.
TFormulaSetup1::TFormulaSetup1(ModuleContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      year_(QString::number(ctx.year())),
      service_(ctx.db, year_, ctx.mayWrite(QStringLiteral("FormulaSetup2")), !ctx.viewOnly())
{
    setObjectName(QStringLiteral("TFormulaSetup1"));
    setWindowTitle(QStringLiteral("Formula Setup"));
    auto* top = new QVBoxLayout(this);

    wwDBGrid1 = new QTableWidget(0, 6, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("NO"), QStringLiteral("Description"), QStringLiteral("NO"),
                                          QStringLiteral("Description"), QStringLiteral("NO"), QStringLiteral("Description")});
    // The number columns are columns 0, 2 and 4. With an average character width of 7 pixels each
    // becomes 4 * 7 + 16 = 44 pixels wide.
    for (int c = 0; c < 6; c += 2)
        wwDBGrid1->setColumnWidth(c, 4 * fontMetrics().averageCharWidth() + 16);
    if (!service_.mayWriteHelp())
        wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->installEventFilter(this);
    top->addWidget(wwDBGrid1, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Formula Code "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* form = new QFormLayout(GroupBox1);
    wwDBLookupComboDlg1 = formulaCodeBox(QStringLiteral("wwDBLookupComboDlg1"), 3, GroupBox1);
    wwDBEdit1 = new QLineEdit(GroupBox1);
    wwDBEdit1->setObjectName(QStringLiteral("wwDBEdit1"));
    wwDBEdit1->setReadOnly(!service_.mayWriteFormulas());
    wwDBLookupComboDlg2 = formulaCodeBox(QStringLiteral("wwDBLookupComboDlg2"), 2, GroupBox1);
    form->addRow(QStringLiteral("Lookup"), wwDBLookupComboDlg1);
    form->addRow(QString(), wwDBEdit1);
    form->addRow(QString(), wwDBLookupComboDlg2);
    top->addWidget(GroupBox1);

    auto* buttons = new QHBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("&Save"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setEnabled(service_.mayWriteFormulas());
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("Report"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    // Enter ends the typing in the code box or the formula edit, so it must not also press one of
    // these buttons.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    top->addLayout(buttons);

    // Closing does not call save(), so a formula typed but not saved is dropped.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormulaSetup1::save);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormulaSetup1::report);
    connect(wwDBLookupComboDlg1, &QComboBox::activated, this,
            [this](int i) { chooseCode(wwDBLookupComboDlg1->itemText(i)); });
    // A typed code takes this route, while a picked one comes through activated above. Typed text
    // is normalised first: " abc " is looked up as "ABC".
    connect(wwDBLookupComboDlg1->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { chooseCode(wwDBLookupComboDlg1->currentText().trimmed().toUpper()); });
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormulaSetup1::helpEdited);
    FormShow();
}

void TFormulaSetup1::FormShow()
{
    reloadHelp();
    reloadCodes();
    // The longest formula that can be typed follows the width the service reports.
    wwDBEdit1->setMaxLength(service_.formulaWidth());
}

void TFormulaSetup1::reloadCodes()
{
    QList<FormulaAllowance> codes;
    ui::runAction(ctx_.prompt, [&] { codes = service_.allowances(); });
    for (QComboBox* box : {wwDBLookupComboDlg1, wwDBLookupComboDlg2}) {
        // Clearing and refilling the model changes the box's current item. The signals are blocked
        // and the shown text is put back at the end, so a reload does not choose another code.
        const QSignalBlocker block(box);
        const QString shown = box->currentText();
        auto* model = static_cast<QStandardItemModel*>(box->model());
        model->setRowCount(0);
        for (const FormulaAllowance& a : std::as_const(codes)) {
            QList<QStandardItem*> row{new QStandardItem(a.code), new QStandardItem(a.description)};
            // The tick for codes that have a formula goes into the first box only; the second one
            // lists code and description.
            if (box == wwDBLookupComboDlg1) {
                auto* flag = new QStandardItem;
                flag->setCheckable(true);
                flag->setCheckState(a.isFormula ? Qt::Checked : Qt::Unchecked);
                flag->setEditable(false);
                row << flag;
            }
            model->appendRow(row);
        }
        box->setEditText(shown);
    }
}

void TFormulaSetup1::reloadHelp()
{
    QList<FormulaHelpRow> rows;
    ui::runAction(ctx_.prompt, [&] { rows = service_.helpRows(); });
    // Setting the items emits cellChanged, which would send each loaded cell back to the service
    // through helpEdited(). If the read failed, rows is empty and so is the grid.
    filling_ = true;
    wwDBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(rows.at(r).cells[c]);
            item->setData(kHelpRid, rows.at(r).rid);
            wwDBGrid1->setItem(r, c, item);
        }
    filling_ = false;
}

void TFormulaSetup1::chooseCode(const QString& code)
{
    std::optional<FormulaAllowance> a;
    ui::runAction(ctx_.prompt, [&] { a = service_.allowance(code); });
    // An unknown code or a failed look-up leaves code_ empty, which clears both fields and makes
    // save() do nothing. Otherwise the service's spelling of the code is kept.
    code_ = a ? a->code : QString();
    {
        const QSignalBlocker block(wwDBLookupComboDlg1);
        wwDBLookupComboDlg1->setEditText(code_);
    }
    // This replaces whatever the edit holds, including a formula not yet saved.
    wwDBEdit1->setText(a ? a->formula : QString());
}

void TFormulaSetup1::save()
{
    if (code_.isEmpty())
        return;
    FormulaAllowance saved;
    // A refused formula stays in the edit as typed.
    if (!ui::runAction(ctx_.prompt, [&] { saved = service_.saveFormula(code_, wwDBEdit1->text()); }))
        return;
    // The service returns the row as saved, and its formula replaces the typed text in case the
    // two differ.
    wwDBEdit1->setText(saved.formula);
    // The saved formula can change the tick in the code list, so both lists are read again.
    reloadCodes();
}

void TFormulaSetup1::report()
{
    ui::runAction(ctx_.prompt, [&] {
        // The listing comes from the service, which has not been given a formula that is typed but
        // not saved.
        const report::Document doc = report::layout(service_.listing(ctx_.request.companyName));
        ShowReport(doc, showPreview_, this);
    });
}

void TFormulaSetup1::appendHelpRow()
{
    qint64 rid = 0;
    if (!ui::runAction(ctx_.prompt, [&] { rid = service_.addHelpRow(); }))
        return;
    reloadHelp();
    // The new row's position is decided by the service's order, so it is found by its rid after
    // the reload and not assumed to be last.
    for (int r = 0; r < wwDBGrid1->rowCount(); ++r)
        if (wwDBGrid1->item(r, 0) && wwDBGrid1->item(r, 0)->data(kHelpRid).toLongLong() == rid)
            wwDBGrid1->setCurrentCell(r, 0);
}

void TFormulaSetup1::helpEdited(int row, int column)
{
    if (filling_)
        return;
    QTableWidgetItem* item = wwDBGrid1->item(row, column);
    if (!item)
        return;
    const qint64 rid = item->data(kHelpRid).toLongLong();
    // A refused cell is reset by reading the whole list again. An accepted one stays as typed.
    if (!ui::runAction(ctx_.prompt, [&] { service_.setHelpCell(rid, column, item->text()); }))
        reloadHelp();
}

bool TFormulaSetup1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        // Insert is consumed even without the help right, so the grid does not handle it either
        // way.
        if (service_.mayWriteHelp())
            appendHelpRow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velto::module
