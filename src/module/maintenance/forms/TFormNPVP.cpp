#include "module/maintenance/forms/TFormNPVP.h"

#include "common/values/format.h"
#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/ui/code_list_delegate.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {
constexpr int kRid = Qt::UserRole + 1;

QString numberText(double v, bool twoDecimals)
{
    return twoDecimals ? common::formatFloat(QStringLiteral("0.00"), v) : common::floatToStr(v);
}
} // namespace

TFormNPVP::TFormNPVP(ModuleContext& ctx, bool mayWrite, QWidget* parent)
    : QDialog(parent), ctx_(ctx), year_(QString::number(ctx.year())), service_(ctx.db, year_, mayWrite)
{
    setObjectName(QStringLiteral("TFormNPVP"));
    setWindowTitle(QStringLiteral("NPVP & MVP  Setup Table"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    wwDBLookupComboDlg1 = new QComboBox(this);
    wwDBLookupComboDlg1->setObjectName(QStringLiteral("wwDBLookupComboDlg1"));
    wwDBLookupComboDlg1->setEditable(true);
    wwDBLookupComboDlg1->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("Category Code"), wwDBLookupComboDlg1);
    top->addLayout(form);
    const QList<NpvpColumn>& cols = NpvpColumns();
    wwDBGrid1 = new QTableWidget(0, int(cols.size()), this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    QStringList heads;
    for (const NpvpColumn& c : cols)
        heads << QString::fromLatin1(c.caption);
    wwDBGrid1->setHorizontalHeaderLabels(heads);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->installEventFilter(this);
    // The allowance column: a drop-down of the year's allowance codes.
    wwDBGrid1->setItemDelegateForColumn(1, new ui::CodeListDelegate(
                                               [this] {
                                                   QList<ui::CodeListDelegate::Code> codes;
                                                   ui::runAction(ctx_.prompt, [&] {
                                                       for (const LibraryCode& c : service_.allowances())
                                                           codes.append({c.code, c.description});
                                                   });
                                                   return codes;
                                               },
                                               {QStringLiteral("wwDBLookupCombo1"), 8, false}, wwDBGrid1));
    if (!mayWrite)
        wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(wwDBGrid1, 1);
    btnClose = AddCloseButton(*this, *top);
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormNPVP::cellEdited);
    // A category picked from the list, or a code typed and left.
    connect(wwDBLookupComboDlg1, &QComboBox::activated, this,
            [this](int i) { chooseCategory(wwDBLookupComboDlg1->itemData(i).toString()); });
    connect(wwDBLookupComboDlg1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString typed = wwDBLookupComboDlg1->currentText().section(QLatin1Char(' '), 0, 0);
        if (typed != category_)
            chooseCategory(typed);
    });
    FormShow();
}

void TFormNPVP::FormShow()
{
    QList<LibraryCode> cats;
    ui::runAction(ctx_.prompt, [&] { cats = service_.categories(); });
    filling_ = true;
    for (const LibraryCode& c : cats)
        wwDBLookupComboDlg1->addItem(c.code, c.code);
    filling_ = false;
    chooseCategory(cats.isEmpty() ? QString() : cats.first().code);
}

void TFormNPVP::chooseCategory(const QString& code)
{
    commitEditor();
    category_ = code.trimmed();
    filling_ = true;
    wwDBLookupComboDlg1->setEditText(category_);
    filling_ = false;
    reloadRows();
}

void TFormNPVP::reloadRows()
{
    QList<NpvpSetupRow> rows;
    ui::runAction(ctx_.prompt, [&] { rows = service_.rows(category_); });
    filling_ = true;
    wwDBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const NpvpSetupRow& n = rows.at(r);
        const QString texts[] = {n.year, n.allowCode, numberText(n.fixAmount, false), numberText(n.percent, false),
                                 numberText(n.minAmount, true), QString::number(n.months)};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c == 0)
                item->setData(kRid, n.rid);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwDBGrid1->setItem(r, c, item);
        }
    }
    filling_ = false;
}

void TFormNPVP::appendRow()
{
    if (!ui::runAction(ctx_.prompt, [&] { service_.requireWrite(); }))
        return;
    commitEditor();
    filling_ = true;
    const int r = wwDBGrid1->rowCount();
    wwDBGrid1->insertRow(r);
    for (int c = 0; c < wwDBGrid1->columnCount(); ++c)
        wwDBGrid1->setItem(r, c, new QTableWidgetItem);
    wwDBGrid1->item(r, 0)->setData(kRid, qint64(0));
    filling_ = false;
    wwDBGrid1->setCurrentCell(r, 0);
}

void TFormNPVP::cellEdited(int row, int column)
{
    if (filling_)
        return;
    const QString text = wwDBGrid1->item(row, column) ? wwDBGrid1->item(row, column)->text() : QString();
    qint64 rid = wwDBGrid1->item(row, 0) ? wwDBGrid1->item(row, 0)->data(kRid).toLongLong() : 0;
    const bool ok = ui::runAction(ctx_.prompt, [&] {
        // Checked before a new row is stored, so that a refused first cell
        // leaves no row behind.
        service_.checkedValue(column, text);
        if (rid == 0)
            rid = service_.addRow(category_);
        service_.setValue(rid, column, text);
    });
    if (!ok) {
        // The refused text goes; a new row keeps its place.
        filling_ = true;
        if (wwDBGrid1->item(row, column))
            wwDBGrid1->item(row, column)->setText(QString());
        filling_ = false;
        if (rid != 0)
            reloadRows();
        return;
    }
    filling_ = true;
    wwDBGrid1->item(row, 0)->setData(kRid, rid);
    if (column == 1)
        for (const NpvpSetupRow& n : service_.rows(category_))
            if (n.rid == rid)
                wwDBGrid1->item(row, 1)->setText(n.allowCode);
    filling_ = false;
}

void TFormNPVP::deleteCurrentRow()
{
    DeleteGridRow(*wwDBGrid1, ctx_.prompt,
                  {kRid, QStringLiteral("Are you sure to delete record ?"), [&] { service_.requireWrite(); },
                   [&](qint64 rid) { service_.removeRow(rid); }, [&] { reloadRows(); }});
}

void TFormNPVP::commitEditor()
{
    if (wwDBGrid1)
        wwDBGrid1->setCurrentIndex(QModelIndex());
}

bool TFormNPVP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F4) {
            deleteCurrentRow();
            return true;
        }
        if (key == Qt::Key_Insert || (key == Qt::Key_Down && wwDBGrid1->currentRow() == wwDBGrid1->rowCount() - 1)) {
            appendRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormNPVP::done(int result)
{
    commitEditor();
    QDialog::done(result);
}

} // namespace velto::module
