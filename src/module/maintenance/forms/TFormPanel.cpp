/*
 * Keeps the list of panel clinics for one employee at a time, storing each code as soon as its
 * cell is edited. The number box and the name box both lead to chooseEmployee, which sets empNo_,
 * and the grid is then read for that employee. An edited cell goes through codeEdited, which
 * checks the clinic, offers the code maintenance for an unknown one and then adds or changes the
 * row. An open cell editor has to be committed before the employee changes, the listing is read or
 * the form closes, and filling_ marks the times when the program itself writes cells.
 */
#include "module/maintenance/forms/TFormPanel.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/code_list_delegate.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// The role on the code cell that holds the row's record id; 0 marks a row that is not stored yet.
// codeEdited and deleteCurrentRow choose their path by it.
constexpr int kPanelRid = Qt::UserRole + 1;

// An employee box: the typed or chosen text in the box, both columns in
// its list.
QComboBox* panelEmployeeBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Typed text must not become a list entry, since such an entry would carry no employee number.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(15);
    auto* view = new QTableView(box);
    view->horizontalHeader()->setVisible(false);
    view->verticalHeader()->setVisible(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // panelFillEmployees casts the box's model to this type without a check, so the two must be
    // changed together.
    box->setModel(new QStandardItemModel(0, 2, box));
    box->setView(view);
    box->setModelColumn(0);
    return box;
}

// Fills a box with the number or the name in its first column, the one the box searches and shows.
// The employee number goes into that column's user role in both cases, so the activated handlers
// read it the same way from either box.
void panelFillEmployees(QComboBox* box, const QList<LibraryEmployee>& list, bool nameFirst)
{
    const QSignalBlocker block(box);
    auto* model = static_cast<QStandardItemModel*>(box->model());
    model->setRowCount(0);
    for (const LibraryEmployee& e : list) {
        auto* first = new QStandardItem(nameFirst ? e.name : e.empNo);
        first->setData(e.empNo, Qt::UserRole);
        model->appendRow({first, new QStandardItem(nameFirst ? e.empNo : e.name)});
    }
}

// Shows a text without raising the box's signals. The match ignores case; when nothing matches, as
// with an empty text, the list position stays where it was and only the edit text changes. empNo_,
// not the list position, therefore tells which employee is shown.
void panelShowText(QComboBox* box, const QString& text)
{
    const QSignalBlocker block(box);
    const int i = box->findText(text, Qt::MatchFixedString);
    if (i >= 0)
        box->setCurrentIndex(i);
    box->setEditText(text);
}


} // namespace

// service_ is declared before period_ and year_, so it is built first and has to take the year
// from ctx; year_ does not exist yet at that point. The year is the first four characters of the
// period text.
TFormPanel::TFormPanel(ModuleContext& ctx, bool mayWrite, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      service_(ctx.db, ctx.periodText().left(4), mayWrite),
      period_(ctx.periodText()),
      year_(period_.left(4))
{
    setObjectName(QStringLiteral("TFormPanel"));
    setWindowTitle(QStringLiteral("Panel 's Doctor"));
    auto* top = new QVBoxLayout(this);
    auto* boxes = new QFormLayout;
    wwDBLookupComboDlg2 = panelEmployeeBox(QStringLiteral("wwDBLookupComboDlg2"), this);
    wwDBLookupComboDlg1 = panelEmployeeBox(QStringLiteral("wwDBLookupComboDlg1"), this);
    boxes->addRow(QStringLiteral("Employee #"), wwDBLookupComboDlg2);
    boxes->addRow(QStringLiteral("Name"), wwDBLookupComboDlg1);
    top->addLayout(boxes);

    wwDBGrid1 = new QTableWidget(0, 2, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    wwDBGrid1->setColumnWidth(0, 10 * fontMetrics().averageCharWidth() + 16);
    wwDBGrid1->setColumnWidth(1, 32 * fontMetrics().averageCharWidth() + 16);
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The clinic column: a drop-down of the clinic codes, from its first
    // row; a code may also be typed.
    wwDBGrid1->setItemDelegateForColumn(0, new ui::CodeListDelegate(
                                               [this] {
                                                   // Read from the service whenever the delegate asks,
                                                   // not kept in the form. If the read fails, the
                                                   // drop-down gets the codes collected so far,
                                                   // possibly none.
                                                   QList<ui::CodeListDelegate::Code> codes;
                                                   ui::runAction(ctx_.prompt, [&] {
                                                       for (const LibraryCode& c : service_.clinics())
                                                           codes.append({c.code, c.description});
                                                   });
                                                   return codes;
                                               },
                                               {QStringLiteral("wwDBLookupCombo2"), 8, false}, wwDBGrid1));
    wwDBGrid1->setToolTip(QStringLiteral("Press F4  or Right Click to delete record\r\nDouble click to insert new code"));
    // Both objects need the filter: the grid receives the key presses, its viewport the mouse
    // events.
    wwDBGrid1->installEventFilter(this);
    wwDBGrid1->viewport()->installEventFilter(this);
    if (!mayWrite)
        wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(wwDBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("&Preview"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Push buttons in a dialog react to Enter by default; without this, Enter in an employee box
    // could also press Preview or Close.
    for (QPushButton* b : {Button1, btnClose})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addWidget(Button1);
    top->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormPanel::preview);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormPanel::codeEdited);
    connect(wwDBLookupComboDlg2, &QComboBox::activated, this, [this](int i) {
        chooseEmployee(wwDBLookupComboDlg2->itemData(i, Qt::UserRole).toString());
    });
    connect(wwDBLookupComboDlg1, &QComboBox::activated, this, [this](int i) {
        chooseEmployee(wwDBLookupComboDlg1->itemData(i, Qt::UserRole).toString());
    });
    // Raised by Enter and by leaving the box, so a half-typed number is always settled before the
    // user works on in the grid.
    connect(wwDBLookupComboDlg2->lineEdit(), &QLineEdit::editingFinished, this, &TFormPanel::numberTyped);
    connect(wwDBLookupComboDlg1->lineEdit(), &QLineEdit::editingFinished, this, &TFormPanel::nameTyped);
    // setText does not raise textEdited, so writing the capitals back does not call this handler
    // again.
    connect(wwDBLookupComboDlg2->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            wwDBLookupComboDlg2->lineEdit()->setText(t.toUpper());
    });
    connect(wwDBLookupComboDlg1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            wwDBLookupComboDlg1->lineEdit()->setText(t.toUpper());
    });
    FormShow();
}

// Starts on the first employee of the number list. With no employees the empty number clears both
// boxes and the grid.
void TFormPanel::FormShow()
{
    reloadEmployees();
    chooseEmployee(byNumber_.isEmpty() ? QString() : byNumber_.first().empNo);
}

// The kept lists and the boxes are refilled together, because chooseEmployee and nameTyped search
// the lists for what the boxes offer.
void TFormPanel::reloadEmployees()
{
    ui::runAction(ctx_.prompt, [&] {
        byNumber_ = service_.employees(false);
        byName_ = service_.employees(true);
    });
    panelFillEmployees(wwDBLookupComboDlg2, byNumber_, false);
    panelFillEmployees(wwDBLookupComboDlg1, byName_, true);
}

// Looks the number up before touching anything, so an unknown one returns false and leaves the
// form as it was. An empty number is accepted and clears the form, but also returns false. found
// points into byNumber_, so nothing called from here may refill that list.
bool TFormPanel::chooseEmployee(const QString& empNo)
{
    const LibraryEmployee* found = nullptr;
    for (const LibraryEmployee& e : std::as_const(byNumber_))
        if (e.empNo == empNo)
            found = &e;
    if (!empNo.isEmpty() && !found)
        return false;
    // Must come before empNo_ changes: committing runs codeEdited, which adds a new row under
    // empNo_, and the clinic would otherwise go to the next employee.
    commitEditor();
    empNo_ = found ? found->empNo : QString();
    panelShowText(wwDBLookupComboDlg2, empNo_);
    panelShowText(wwDBLookupComboDlg1, found ? found->name : QString());
    reloadRows();
    return found != nullptr;
}

// Choosing the current employee again is how the box gets its proper text back. With A1 shown,
// typing "a1 " equals empNo_ and redraws A1; typing an unknown X9 fails and also redraws A1. An
// emptied box clears empNo_ in the first call, and the second then repeats the clearing.
void TFormPanel::numberTyped()
{
    const QString typed = wwDBLookupComboDlg2->currentText().trimmed().toUpper();
    if (typed == empNo_ || !chooseEmployee(typed))
        chooseEmployee(empNo_);
}

void TFormPanel::nameTyped()
{
    const QString typed = wwDBLookupComboDlg1->currentText().trimmed();
    for (const LibraryEmployee& e : std::as_const(byName_))
        if (e.name.compare(typed, Qt::CaseInsensitive) == 0) {
            // The name already shown needs no reload, which would drop a new row that has no code
            // yet.
            if (e.empNo != empNo_)
                chooseEmployee(e.empNo);
            return;
        }
    // No employee has this name, so both boxes go back to the current one.
    chooseEmployee(empNo_);
}

void TFormPanel::reloadRows()
{
    // Without the flag each setItem below would reach codeEdited as if typed. It is a plain flag,
    // not a counter: calling reloadRows inside another filling section would switch it off too
    // early.
    filling_ = true;
    wwDBGrid1->setRowCount(0);
    QList<PanelClinicRow> rows;
    // With no employee, or when the read fails, the grid simply stays empty.
    if (!empNo_.isEmpty())
        ui::runAction(ctx_.prompt, [&] { rows = service_.rows(empNo_); });
    wwDBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto* code = new QTableWidgetItem(rows.at(r).code);
        code->setData(kPanelRid, rows.at(r).rid);
        wwDBGrid1->setItem(r, 0, code);
        auto* desc = new QTableWidgetItem(rows.at(r).description);
        desc->setFlags(desc->flags() & ~Qt::ItemIsEditable);
        wwDBGrid1->setItem(r, 1, desc);
    }
    filling_ = false;
}

// Adds a row on the screen only; the service hears of it when codeEdited gets a valid code. The
// write right is tested first, so a user without it gets no row to type in.
void TFormPanel::appendRow()
{
    if (empNo_.isEmpty() || !ui::runAction(ctx_.prompt, [&] { service_.requireWrite(); }))
        return;
    filling_ = true;
    const int r = wwDBGrid1->rowCount();
    wwDBGrid1->insertRow(r);
    auto* code = new QTableWidgetItem;
    code->setData(kPanelRid, qint64(0));
    wwDBGrid1->setItem(r, 0, code);
    auto* desc = new QTableWidgetItem;
    desc->setFlags(desc->flags() & ~Qt::ItemIsEditable);
    wwDBGrid1->setItem(r, 1, desc);
    filling_ = false;
    // Moving the current cell commits an editor still open elsewhere, and codeEdited would ignore
    // that edit if filling_ were still set.
    wwDBGrid1->setCurrentCell(r, 0);
}

// Checks and stores one typed code. " abc " becomes ABC; if the service knows it, a row with id 0
// is added and its cell takes the new id, say 57, so that the next edit of the cell calls
// setCode(57, ...) instead of adding again. Description cells are ignored, as only column 0 can be
// typed in.
void TFormPanel::codeEdited(int row, int column)
{
    if (filling_ || column != 0)
        return;
    QTableWidgetItem* item = wwDBGrid1->item(row, 0);
    if (!item)
        return;
    const qint64 rid = item->data(kPanelRid).toLongLong();
    const QString typed = item->text().trimmed().toUpper();
    // Undoes the edit. A new row has no earlier code and is emptied; a stored one is read back
    // from the service. That reload deletes the grid's items, so item must not be used after
    // restore(), and each caller returns at once.
    auto restore = [&] {
        if (rid == 0) {
            filling_ = true;
            item->setText(QString());
            filling_ = false;
        } else {
            reloadRows();
        }
    };
    if (typed.isEmpty()) {
        restore();
        return;
    }
    QString code;
    ui::runAction(ctx_.prompt, [&] { code = service_.clinic(typed); });
    if (code.isEmpty()) {
        // A clinic not in the list: its code maintenance; the code stands
        // when it exists afterwards.
        bool added = false;
        ui::runAction(ctx_.prompt, [&] {
            added = ShowCodeMaintenance(ctx_, QStringLiteral("HOS"), QStringLiteral("CLINIC"), typed, this, codeFormShow_);
        });
        if (added)
            ui::runAction(ctx_.prompt, [&] { code = service_.clinic(typed); });
        if (code.isEmpty()) {
            restore();
            return;
        }
    }
    // Stays at the old id for a changed row and is replaced by the new one for an added row.
    qint64 stored = rid;
    const bool ok = ui::runAction(ctx_.prompt, [&] {
        if (rid == 0)
            stored = service_.addRow(empNo_, code);
        else
            service_.setCode(rid, code);
    });
    if (!ok) {
        restore();
        return;
    }
    // Writing the checked code and its id would otherwise raise cellChanged and start this method
    // again.
    filling_ = true;
    item->setText(code);
    item->setData(kPanelRid, stored);
    for (const LibraryCode& c : service_.clinics())
        if (c.code == code)
            wwDBGrid1->item(row, 1)->setText(c.description);
    filling_ = false;
}

// The write right is tested before the question, so nobody confirms a deletion that is then
// refused. No is the default answer. Callers have to make the row current first.
void TFormPanel::deleteCurrentRow(const QString& question)
{
    const int r = wwDBGrid1->currentRow();
    if (r < 0 || !wwDBGrid1->item(r, 0))
        return;
    if (!ui::runAction(ctx_.prompt, [&] { service_.requireWrite(); }))
        return;
    if (ctx_.prompt.ask(question, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning) != ui::Button::Yes)
        return;
    const qint64 rid = wwDBGrid1->item(r, 0)->data(kPanelRid).toLongLong();
    // A row that was never stored has nothing to remove in the service.
    if (rid == 0) {
        wwDBGrid1->removeRow(r);
        return;
    }
    if (ui::runAction(ctx_.prompt, [&] { service_.removeRow(rid); }))
        reloadRows();
}

void TFormPanel::preview()
{
    // The listing is read from the service, not from the grid, so a code still in the cell editor
    // has to be stored first to appear in it.
    commitEditor();
    ui::runAction(ctx_.prompt, [&] {
        const report::PreparedReport listing = service_.listing();
        if (listing.rows.isEmpty()) {
            ctx_.prompt.info(QStringLiteral("No record found"));
            return;
        }
        const report::Document doc = report::layout(listing);
        ShowReport(doc, showPreview_, this);
    });
}

// The edit runs through codeEdited before this returns, so callers can rely on it being dealt
// with. Afterwards no cell is current, and deleteCurrentRow does nothing until a row is chosen
// again.
void TFormPanel::commitEditor()
{
    // Moving the grid's current cell ends its open editor and stores it.
    if (wwDBGrid1)
        wwDBGrid1->setCurrentIndex(QModelIndex());
}

// Turns keys and clicks into the grid's actions. Returning true keeps the event from the grid, so
// a double click adds a row even on an existing cell and does not open that cell's editor.
bool TFormPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F4) {
            deleteCurrentRow(QStringLiteral("Are you sure to delete this code ?"));
            return true;
        }
        if (key == Qt::Key_Insert) {
            appendRow();
            return true;
        }
        // Enter moves on to the next cell.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MoveToNextCell(*wwDBGrid1, 1);
            return true;
        }
    }
    if (watched == wwDBGrid1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The position is relative to the viewport, which is what rowAt expects. Below the
            // last row it gives -1 and nothing is asked.
            const int r = wwDBGrid1->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            if (r >= 0) {
                // deleteCurrentRow works on the current row, which a right click has not moved yet
                // because the filter runs before the grid.
                wwDBGrid1->setCurrentCell(r, 0);
                deleteCurrentRow(QStringLiteral("Are you sure to delete record ?"));
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            appendRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Closing by any button or key comes through here, so a code still being typed is handled before
// the dialog ends.
void TFormPanel::done(int result)
{
    commitEditor();
    QDialog::done(result);
}

} // namespace velto::module
