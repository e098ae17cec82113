#include "leave/forms/TFormAllocate.h"

#include "common/values/format.h"
#include "leave/forms/allocation_cells.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::leave {

namespace {

enum AllocateTableColumn { ColFrom, ColTo, ColDays, ColBf, ColCurYrBf };

} // namespace

TFormAllocate::TFormAllocate(AllocationBandEditor& editor, const AllocationFixedCode& fixed, QList<AllocationColumn> columns,
                             bool canWrite, ui::Prompt& prompt, Recalculate recalculate, OpenCodeSetup openCodeSetup,
                             QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
    , fixed_(fixed)
    , columns_(std::move(columns))
    , canWrite_(canWrite)
    , prompt_(prompt)
    , recalculate_(std::move(recalculate))
    , openCodeSetup_(std::move(openCodeSetup))
{
    setObjectName(QStringLiteral("FormAllocate"));
    setWindowTitle(QStringLiteral("Entitlement Allocation"));
    auto* layout = new QVBoxLayout(this);
    auto* keyRow = new QHBoxLayout;
    Label1 = new QLabel(fixed_.fixed() ? fixed_.label : editor_.keyKind().caption, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    wwDBLookupCombo1 = new QComboBox(this);
    wwDBLookupCombo1->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    wwDBLookupCombo1->setEditable(true);
    wwDBLookupCombo1->setInsertPolicy(QComboBox::NoInsert);
    keyRow->addWidget(Label1);
    keyRow->addWidget(wwDBLookupCombo1, 1);
    layout->addLayout(keyRow);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setVisible(!editor_.leaveCode().isEmpty());
    if (!editor_.leaveCode().isEmpty())
        Label2->setText(QStringLiteral("Leave Code : ") + editor_.leaveCode());
    layout->addWidget(Label2);

    wwDBGridAllocate = new QTableWidget(0, int(columns_.size()), this);
    wwDBGridAllocate->setObjectName(QStringLiteral("wwDBGridAllocate"));
    QStringList titles;
    for (const AllocationColumn& c : columns_)
        titles << c.title;
    wwDBGridAllocate->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < columns_.size(); ++c)
        wwDBGridAllocate->setColumnWidth(c, qMax(columns_[c].width, 8) * 9);
    if (!canWrite_)
        wwDBGridAllocate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGridAllocate->installEventFilter(this);
    layout->addWidget(wwDBGridAllocate, 1);
    if (columns_.size() > 4)
        resize(450, height());
    connect(wwDBGridAllocate, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });
    // A band is stored as its row is left, as a data-aware grid posts it.
    connect(wwDBGridAllocate, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (previousRow != row)
            rowLeft(previousRow);
    });

    BitBtn1 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        closeForm();
        accept();
    });

    // Empty rows appear where they are asked for: a fixed code without
    // bands, and a code chosen in the lookup.
    editor_.setBlankRowsOnLoad(false);
    ui::runAction(prompt_, [this] {
        if (fixed_.fixed()) {
            wwDBLookupCombo1->addItem(fixed_.code);
            wwDBLookupCombo1->setEnabled(false);
            editor_.load(fixed_.code);
            if (editor_.bands(AllocationBandEditor::Side::Current).isEmpty())
                editor_.addBlankBands(AllocationBandEditor::Side::Current);
        } else {
            fillKeys();
            if (wwDBLookupCombo1->count() > 0) {
                wwDBLookupCombo1->setCurrentIndex(0);
                editor_.load(wwDBLookupCombo1->itemText(0));
            }
        }
        fillGrid();
    });
    connect(wwDBLookupCombo1, &QComboBox::activated, this, [this](int i) {
        chooseCode(wwDBLookupCombo1->itemText(i));
        wwDBGridAllocate->setFocus();
    });
    connect(wwDBLookupCombo1->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { chooseCode(wwDBLookupCombo1->currentText()); });
}

void TFormAllocate::fillKeys()
{
    wwDBLookupCombo1->clear();
    for (const auto& [code, desc] : editor_.keys())
        wwDBLookupCombo1->addItem(code, desc);
}

void TFormAllocate::fillGrid()
{
    const QList<AllocationBand>& bands = editor_.bands(AllocationBandEditor::Side::Current);
    filling_ = true;
    wwDBGridAllocate->setRowCount(int(bands.size()));
    for (int r = 0; r < bands.size(); ++r) {
        const AllocationBand& b = bands[r];
        const QStringList cells{AllocationCellText(b.from), AllocationCellText(b.to), AllocationCellText(b.entitlement), AllocationCellText(b.bf),
                                common::formatMoney(QStringLiteral("0.00"), b.curYrBf)};
        for (int c = 0; c < columns_.size(); ++c)
            wwDBGridAllocate->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    filling_ = false;
}

void TFormAllocate::cellEdited(int row, int column)
{
    if (filling_ || !canWrite_)
        return;
    QList<AllocationBand>& bands = editor_.bands(AllocationBandEditor::Side::Current);
    if (row < 0 || row >= bands.size())
        return;
    const QString text = wwDBGridAllocate->item(row, column)->text();
    ui::runAction(prompt_, [&] {
        AllocationBand& b = bands[row];
        switch (column) {
        case ColFrom: b.from = AllocationCellValue(text); break;
        case ColTo: b.to = AllocationCellValue(text); break;
        case ColDays: b.entitlement = AllocationCellValue(text); break;
        case ColBf: b.bf = AllocationCellValue(text); break;
        default: b.curYrBf = text.trimmed().isEmpty() ? Money() : Money::parseOrThrow(QString(text).remove(QLatin1Char(',')));
        }
    });
    fillGrid();
}

void TFormAllocate::chooseCode(const QString& typed)
{
    const QString code = typed.trimmed();
    // The lookup is left as the form goes away: that is no choice of a
    // code, and nothing may open over a form that has closed.
    if (fixed_.fixed() || closed_ || leaving_)
        return;
    ui::runAction(prompt_, [&] {
        if (code == editor_.key() && editor_.hasKey(code)) {
            // Leaving the lookup on the code shown keeps what was typed and
            // shows the empty rows its count asks for.
            const int before = int(editor_.bands(AllocationBandEditor::Side::Current).size());
            editor_.addBlankBandsOfChosenCode(AllocationBandEditor::Side::Current);
            if (editor_.bands(AllocationBandEditor::Side::Current).size() != before)
                fillGrid();
            return;
        }
        if (!editor_.hasKey(code)) {
            // A typed code may be added through the code set-up.
            if (!code.isEmpty() && openCodeSetup_ && openCodeSetup_(editor_.keyKind().category, Label1->text(), code)
                && editor_.hasKey(code)) {
                fillKeys();
            } else {
                prompt_.error(QStringLiteral("Invalid code !"));
                wwDBLookupCombo1->setCurrentText(editor_.key());
                return;
            }
        }
        // Moving to another code posts what was typed, as leaving a row does.
        if (canWrite_ && editor_.modified(AllocationBandEditor::Side::Current))
            editor_.save(AllocationBandEditor::Side::Current);
        editor_.load(code);
        editor_.addBlankBandsOfChosenCode(AllocationBandEditor::Side::Current);
        wwDBLookupCombo1->setCurrentText(code);
        fillGrid();
        // The rows of the code left behind were stored above.
        filling_ = true;
        wwDBGridAllocate->setCurrentCell(0, ColFrom);
        filling_ = false;
    });
}

void TFormAllocate::rowLeft(int row)
{
    if (filling_ || !canWrite_ || row < 0)
        return;
    ui::runAction(prompt_, [&] { editor_.saveRow(AllocationBandEditor::Side::Current, row); });
}

void TFormAllocate::chainBand(int row)
{
    if (!canWrite_)
        return;
    ui::runAction(prompt_, [&] {
        // The band is stored, then the next one starts where it ends and is
        // stored too; the current row stays where it was.
        editor_.saveRow(AllocationBandEditor::Side::Current, row);
        if (editor_.chainNextFrom(AllocationBandEditor::Side::Current, row)) {
            editor_.saveRow(AllocationBandEditor::Side::Current, row + 1);
            fillGrid();
            wwDBGridAllocate->setCurrentCell(row, ColDays);
        }
    });
}

bool TFormAllocate::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && watched == wwDBGridAllocate) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && wwDBGridAllocate->currentColumn() == ColDays) {
            chainBand(wwDBGridAllocate->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TFormAllocate::closeForm()
{
    if (closed_)
        return;
    closed_ = true;
    if (!canWrite_)
        return;
    ui::runAction(prompt_, [&] {
        if (!fixed_.fixed() && !editor_.hasKey(wwDBLookupCombo1->currentText()))
            return;
        if (editor_.modified(AllocationBandEditor::Side::Current)) {
            if (prompt_.ask(QStringLiteral("Data Change ,Save?"), {ui::Button::Yes, ui::Button::No}) == ui::Button::Yes)
                editor_.save(AllocationBandEditor::Side::Current);
            else
                editor_.discard(AllocationBandEditor::Side::Current);
        }
        if (prompt_.ask(QStringLiteral("Do you want to recalculate the leave entitlement ?"), {ui::Button::Yes, ui::Button::No})
                == ui::Button::Yes
            && recalculate_)
            recalculate_(editor_, fixed_.fixed());
    });
}

void TFormAllocate::done(int result)
{
    leaving_ = true;
    QDialog::done(result);
}

void TFormAllocate::closeEvent(QCloseEvent* e)
{
    closeForm();
    QDialog::closeEvent(e);
}

} // namespace velto::leave
