#include "module/maintenance/forms/TFormDiem.h"

#include "module/forms/library_form_tools.h"

#include "module/module_context.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

constexpr int kDiemRid = Qt::UserRole + 1;
enum Column { ColCode, ColDescr, ColRate };

// At most five digits before the point and two after it.
Money typedRate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^-?\\d{0,5}(\\.\\d{0,2})?$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    const std::optional<Money> m = shape.match(t).hasMatch() ? Money::parse(t) : std::nullopt;
    if (!m)
        throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(t));
    return *m;
}

} // namespace

TFormDiem::TFormDiem(ModuleContext& ctx, bool mayWrite, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx.db, mayWrite)
{
    setObjectName(QStringLiteral("TFormDiem"));
    setWindowTitle(QStringLiteral("Diem Table"));
    auto* top = new QVBoxLayout(this);
    wwDBGrid1 = new QTableWidget(0, 3, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("CODE"), QStringLiteral("DESCR"), QStringLiteral("RATE")});
    const int cw = fontMetrics().averageCharWidth();
    wwDBGrid1->setColumnWidth(ColCode, 10 * cw + 12);
    wwDBGrid1->setColumnWidth(ColDescr, 35 * cw + 12);
    wwDBGrid1->setColumnWidth(ColRate, 12 * cw + 12);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->installEventFilter(this);
    if (!mayWrite)
        wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(wwDBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    top->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormDiem::cellEdited);
    FormShow();
}

void TFormDiem::FormShow()
{
    QList<DiemRow> rows;
    ui::runAction(ctx_.prompt, [&] { rows = service_.rows(); });
    filling_ = true;
    wwDBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto* code = new QTableWidgetItem(rows.at(r).code);
        code->setData(kDiemRid, rows.at(r).rid);
        wwDBGrid1->setItem(r, ColCode, code);
        wwDBGrid1->setItem(r, ColDescr, new QTableWidgetItem(rows.at(r).descr));
        auto* rate = new QTableWidgetItem(rows.at(r).rate.toString(2));
        rate->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wwDBGrid1->setItem(r, ColRate, rate);
    }
    filling_ = false;
}

void TFormDiem::appendRow()
{
    if (!ui::runAction(ctx_.prompt, [&] { service_.requireWrite(); }))
        return;
    commitEditor();
    filling_ = true;
    const int r = wwDBGrid1->rowCount();
    wwDBGrid1->insertRow(r);
    auto* code = new QTableWidgetItem;
    code->setData(kDiemRid, qint64(0));
    wwDBGrid1->setItem(r, ColCode, code);
    wwDBGrid1->setItem(r, ColDescr, new QTableWidgetItem);
    wwDBGrid1->setItem(r, ColRate, new QTableWidgetItem);
    filling_ = false;
    wwDBGrid1->setCurrentCell(r, ColCode);
}

void TFormDiem::cellEdited(int row, int)
{
    if (filling_)
        return;
    auto text = [&](int c) { return wwDBGrid1->item(row, c) ? wwDBGrid1->item(row, c)->text() : QString(); };
    DiemRow d;
    d.rid = wwDBGrid1->item(row, ColCode) ? wwDBGrid1->item(row, ColCode)->data(kDiemRid).toLongLong() : 0;
    d.code = text(ColCode).trimmed().toUpper();
    d.descr = text(ColDescr);
    // A new row is stored once it has its code.
    if (d.rid == 0 && d.code.isEmpty())
        return;
    const bool ok = ui::runAction(ctx_.prompt, [&] {
        d.rate = typedRate(text(ColRate));
        d.rid = service_.save(d);
    });
    if (!ok) {
        FormShow();
        return;
    }
    filling_ = true;
    wwDBGrid1->item(row, ColCode)->setData(kDiemRid, d.rid);
    wwDBGrid1->item(row, ColCode)->setText(d.code);
    if (wwDBGrid1->item(row, ColRate))
        wwDBGrid1->item(row, ColRate)->setText(d.rate.toString(2));
    filling_ = false;
}

void TFormDiem::deleteCurrentRow()
{
    DeleteGridRow(*wwDBGrid1, ctx_.prompt,
                  {kDiemRid, QStringLiteral("Are you sure to delete this code ?"), [&] { service_.requireWrite(); },
                   [&](qint64 rid) { service_.remove(rid); }, [&] { FormShow(); }});
}

void TFormDiem::commitEditor()
{
    if (wwDBGrid1)
        wwDBGrid1->setCurrentIndex(QModelIndex());
}

bool TFormDiem::eventFilter(QObject* watched, QEvent* event)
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

void TFormDiem::done(int result)
{
    // The row being typed is stored before the form goes.
    commitEditor();
    QDialog::done(result);
}

} // namespace velto::module
