#include "payeditor/forms/TFormPay3.h"

#include "payeditor/forms/TLvpayForm.h"
#include "payeditor/forms/pay_trx_grids.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

QString pay3Q(const char* text) { return QString::fromLatin1(text); }

enum Pay3Column { Pay3Code, Pay3Desc, Pay3Rate, Pay3Frequency, Pay3Amount, Pay3Cpf };

} // namespace

TFormPay3::TFormPay3(PayRecordEditor& editor, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
    , prompt_(prompt)
{
    setObjectName(pay3Q("FormPay3"));
    setWindowTitle(pay3Q("Modify Allowance"));
    grid_ = new PayTrxKeyGrid(0, 6, this);
    grid_->setObjectName(pay3Q("wwDBGrid7"));
    grid_->setHorizontalHeaderLabels(
        {pay3Q("Code"), pay3Q("Description"), pay3Q("RATE"), pay3Q("FREQUENCY"), pay3Q("Amount"), pay3Q("T")});
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->keyHook = [this](QKeyEvent* e) { return gridKey(e); };
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_)
            return;
        const qint64 rid = item->data(Qt::UserRole).toLongLong();
        const int row = item->row();
        ui::runAction(prompt_, [&] {
            switch (item->column()) {
            case Pay3Code: editor_.SetAllowanceCode(rid, item->text()); break;
            case Pay3Rate:
            case Pay3Frequency:
                editor_.SetAllowanceRateFrequency(rid, Money::parseOrThrow(grid_->item(row, Pay3Rate)->text().trimmed()),
                                                  Money::parseOrThrow(grid_->item(row, Pay3Frequency)->text().trimmed()));
                break;
            case Pay3Amount: editor_.SetAllowanceAmount(rid, Money::parseOrThrow(item->text().trimmed())); break;
            default: break;
            }
        });
        refresh();
    });
    auto* close = new QPushButton(pay3Q("Close"), this);
    close->setObjectName(pay3Q("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    resize(640, 360);
    refresh();
}

qint64 TFormPay3::currentRid() const
{
    const QTableWidgetItem* cell = grid_->item(grid_->currentRow(), Pay3Code);
    return cell ? cell->data(Qt::UserRole).toLongLong() : 0;
}

QString TFormPay3::currentCode() const
{
    const QTableWidgetItem* cell = grid_->item(grid_->currentRow(), Pay3Code);
    return cell ? cell->text() : QString();
}

void TFormPay3::refresh()
{
    filling_ = true;
    const bool editable = !editor_.isViewOnly() && !editor_.currentEmployee().isEmpty();
    const QList<EditorRow> rows = editor_.currentEmployee().isEmpty() ? QList<EditorRow>{} : editor_.allowances();
    grid_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const EditorRow& r = rows[i];
        const QString code = r.text(pay3Q("ALLW_DED_CODE"));
        const QString texts[6] = {code,
                                  editor_.AllowanceDescription(code),
                                  r.money(pay3Q("RATE")).toString(4),
                                  r.money(pay3Q("FREQUENCY")).toString(2),
                                  editor_.wagesHidden() ? pay3Q("**********") : r.money(pay3Q("AMOUNT")).toString(2),
                                  editor_.AllowanceCpfMark(code)};
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* item = grid_->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(i, c, item);
            }
            item->setText(texts[c]);
            item->setData(Qt::UserRole, r.rid);
            bool cellEditable = editable && (c == Pay3Code || c == Pay3Rate || c == Pay3Frequency);
            if (c == Pay3Amount)
                cellEditable = editable && !PayRecordEditor::AllowanceAmountReadOnly(r) && !editor_.wagesHidden();
            item->setFlags(cellEditable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
        }
        PayTrxMarkAllowanceCells(grid_->item(i, Pay3Code), grid_->item(i, Pay3Cpf), editor_.AllowanceMarks(code));
    }
    filling_ = false;
}

bool TFormPay3::gridKey(QKeyEvent* event)
{
    const qint64 rid = currentRid();
    if (event->key() == Qt::Key_F4) {
        if (rid && PayTrxDeleteAllowance(editor_, prompt_, rid, currentCode()))
            refresh();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || grid_->currentColumn() != Pay3Amount || !rid || editor_.isViewOnly())
        return false;
    const QString code = currentCode();
    bool handled = false;
    ui::runAction(prompt_, [&] {
        if (code.startsWith(QLatin1String("BONU"))) {
            // A number of months becomes the amount; the row stays current.
            handled = editor_.ApplyBonusMonths(rid);
        } else if (editor_.OpensLeavePay(rid)) {
            TLvpayForm window(editor_, prompt_, rid, editor_.LeavePayHidesRates(code, true), this);
            window.exec();
            if (grid_->currentRow() > 0)
                grid_->setCurrentCell(grid_->currentRow() - 1, grid_->currentColumn());
            handled = true;
        }
    });
    refresh();
    return handled;
}

} // namespace velto::payrun
