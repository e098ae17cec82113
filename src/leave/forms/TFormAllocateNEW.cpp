#include "leave/forms/TFormAllocateNEW.h"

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

enum AllocateColumn { AllocFrom, AllocTo, AllocDays, AllocBf, AllocCurYrBf, AllocColumns };

} // namespace

TFormAllocateNEW::TFormAllocateNEW(AllocationBandEditor& editor, bool canWrite, ui::Prompt& prompt,
                                   Recalculate recalculate, QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
    , canWrite_(canWrite)
    , prompt_(prompt)
    , recalculate_(std::move(recalculate))
{
    setObjectName(QStringLiteral("FormAllocateNEW"));
    setWindowTitle(QStringLiteral("Entitlement Allocation"));
    auto* layout = new QVBoxLayout(this);
    lblLeaveCode = new QLabel(this);
    lblLeaveCode->setObjectName(QStringLiteral("lblLeaveCode"));
    lblLeaveCode->setVisible(!editor_.leaveCode().isEmpty());
    if (!editor_.leaveCode().isEmpty())
        lblLeaveCode->setText(QStringLiteral("Leave Code : ") + editor_.leaveCode());
    layout->addWidget(lblLeaveCode);

    auto* keyRow = new QHBoxLayout;
    Label1 = new QLabel(editor_.keyKind().caption, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    wwDBLookupCombo1 = new QComboBox(this);
    wwDBLookupCombo1->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    wwDBLookupCombo1->setEditable(true);
    wwDBLookupCombo1->setInsertPolicy(QComboBox::NoInsert);
    keyRow->addWidget(Label1);
    keyRow->addWidget(wwDBLookupCombo1, 1);
    layout->addLayout(keyRow);

    const QStringList titles{QStringLiteral(" Service Year\nFrom"), QStringLiteral("Service Year\nTo"),
                             QStringLiteral("Entitlement\nDays"), QStringLiteral("[Max B/F day ] OR \n[Entitlement %]"),
                             QStringLiteral("Maximum\nAccumulated BF")};
    auto* grids = new QHBoxLayout;
    for (auto side : {AllocationBandEditor::Side::Current, AllocationBandEditor::Side::Old}) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(side == AllocationBandEditor::Side::Current ? QStringLiteral("Current Allocation Table")
                                                                               : QStringLiteral("Old Allocation Table"),
                                  this));
        auto* g = new QTableWidget(0, AllocColumns, this);
        g->setObjectName(side == AllocationBandEditor::Side::Current ? QStringLiteral("wwDBGrid1")
                                                                      : QStringLiteral("wwDBGrid2"));
        g->setHorizontalHeaderLabels(titles);
        if (!canWrite_)
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->installEventFilter(this);
        box->addWidget(g, 1);
        grids->addLayout(box, 1);
        (side == AllocationBandEditor::Side::Current ? wwDBGrid1 : wwDBGrid2) = g;
        connect(g, &QTableWidget::cellChanged, this, [this, side](int r, int c) { cellEdited(side, r, c); });
    }
    layout->addLayout(grids, 1);

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (closeForm())
            accept();
    });

    ui::runAction(prompt_, [this] {
        for (const auto& [code, desc] : editor_.keys())
            wwDBLookupCombo1->addItem(code, desc);
        if (wwDBLookupCombo1->count() > 0) {
            wwDBLookupCombo1->setCurrentIndex(0);
            editor_.load(wwDBLookupCombo1->itemText(0));
        }
        fillGrid(AllocationBandEditor::Side::Current);
        fillGrid(AllocationBandEditor::Side::Old);
    });
    connect(wwDBLookupCombo1, &QComboBox::activated, this,
            [this](int i) { chooseKey(wwDBLookupCombo1->itemText(i)); });
    connect(wwDBLookupCombo1->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { chooseKey(wwDBLookupCombo1->currentText()); });
}

QTableWidget* TFormAllocateNEW::grid(AllocationBandEditor::Side side) const
{
    return side == AllocationBandEditor::Side::Current ? wwDBGrid1 : wwDBGrid2;
}

void TFormAllocateNEW::fillGrid(AllocationBandEditor::Side side)
{
    QTableWidget* g = grid(side);
    const QList<AllocationBand>& bands = editor_.bands(side);
    filling_ = true;
    g->setRowCount(int(bands.size()));
    for (int r = 0; r < bands.size(); ++r) {
        const AllocationBand& b = bands[r];
        const QStringList cells{AllocationCellText(b.from), AllocationCellText(b.to), AllocationCellText(b.entitlement),
                                AllocationCellText(b.bf), common::formatMoney(QStringLiteral("0.00"), b.curYrBf)};
        for (int c = 0; c < AllocColumns; ++c)
            g->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    filling_ = false;
}

void TFormAllocateNEW::cellEdited(AllocationBandEditor::Side side, int row, int column)
{
    if (filling_ || !canWrite_)
        return;
    QList<AllocationBand>& bands = editor_.bands(side);
    if (row < 0 || row >= bands.size())
        return;
    const QString text = grid(side)->item(row, column)->text();
    ui::runAction(prompt_, [&] {
        AllocationBand& b = bands[row];
        switch (column) {
        case AllocFrom: b.from = AllocationCellValue(text); break;
        case AllocTo: b.to = AllocationCellValue(text); break;
        case AllocDays: b.entitlement = AllocationCellValue(text); break;
        case AllocBf: b.bf = AllocationCellValue(text); break;
        default: b.curYrBf = text.trimmed().isEmpty() ? Money() : Money::parseOrThrow(QString(text).remove(QLatin1Char(',')));
        }
    });
    fillGrid(side);
}

void TFormAllocateNEW::chooseKey(const QString& key)
{
    // The lookup is left as the form goes away: that is no choice of a key.
    if (closed_ || leaving_ || key.trimmed() == editor_.key())
        return;
    ui::runAction(prompt_, [&] {
        if (!editor_.hasKey(key)) {
            prompt_.error(QStringLiteral("Invalid code !"));
            wwDBLookupCombo1->setCurrentText(editor_.key());
            return;
        }
        // Moving to another key posts what was typed, as leaving a row does.
        if (canWrite_) {
            for (auto side : {AllocationBandEditor::Side::Current, AllocationBandEditor::Side::Old})
                if (editor_.modified(side))
                    editor_.save(side);
        }
        editor_.load(key);
        fillGrid(AllocationBandEditor::Side::Current);
        fillGrid(AllocationBandEditor::Side::Old);
    });
}

void TFormAllocateNEW::chainBand(int row)
{
    if (!canWrite_)
        return;
    if (editor_.chainNextFrom(AllocationBandEditor::Side::Current, row)) {
        fillGrid(AllocationBandEditor::Side::Current);
        wwDBGrid1->setCurrentCell(row + 1, AllocFrom);
    }
}

bool TFormAllocateNEW::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == wwDBGrid1 || watched == wwDBGrid2)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && wwDBGrid1->currentColumn() == AllocDays) {
            chainBand(wwDBGrid1->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool TFormAllocateNEW::closeForm()
{
    if (closed_)
        return true;
    closed_ = true;
    if (!canWrite_)
        return true;
    ui::runAction(prompt_, [&] {
        if (!editor_.sickExt() && !editor_.hasKey(wwDBLookupCombo1->currentText()))
            return;
        bool changed = false;
        for (auto side : {AllocationBandEditor::Side::Current, AllocationBandEditor::Side::Old})
            changed = changed || editor_.modified(side);
        if (changed) {
            const bool save = prompt_.ask(QStringLiteral("Data Change ,Save?"), {ui::Button::Yes, ui::Button::No})
                              == ui::Button::Yes;
            for (auto side : {AllocationBandEditor::Side::Current, AllocationBandEditor::Side::Old}) {
                if (save)
                    editor_.save(side);
                else
                    editor_.discard(side);
            }
        }
        if (prompt_.ask(QStringLiteral("Do you want to recalculate the leave entitlement ?"),
                        {ui::Button::Yes, ui::Button::No})
                == ui::Button::Yes
            && recalculate_)
            recalculate_(editor_.keyKind(), editor_.key(), editor_.recalculationCode());
    });
    return true;
}

void TFormAllocateNEW::done(int result)
{
    leaving_ = true;
    QDialog::done(result);
}

void TFormAllocateNEW::closeEvent(QCloseEvent* e)
{
    closeForm();
    QDialog::closeEvent(e);
}

} // namespace velto::leave
