#include "payrun/forms/TFormLockCYCLE.h"

#include "common/session/session.h"
#include "payrun/pay_locks.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {
constexpr int kSelectedColumn = 3;
}

TFormLockCYCLE::TFormLockCYCLE(common::Session& session, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , prompt_(prompt)
{
    setObjectName(QStringLiteral("FormLockCYCLE"));
    setWindowTitle(QStringLiteral("Lock Records Dialog"));

    cbb1_ = new QComboBox(this);
    cbb1_->setObjectName(QStringLiteral("cbb1"));
    for (const RecordLockCycle& c : RecordLockCycles())
        cbb1_->addItem(c.text, c.code);
    cbb1_->setCurrentIndex(cbb1_->findData(QStringLiteral("E")));

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edtSearch"));

    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("wwDBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Employee Name"), QStringLiteral("Employee#"),
                                      QStringLiteral("Department Code"), QStringLiteral("Selected")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto* save = new QPushButton(QStringLiteral("&Save Changes"), this);
    save->setObjectName(QStringLiteral("btn1"));
    auto* all = new QPushButton(QStringLiteral("Select All"), this);
    all->setObjectName(QStringLiteral("btn2"));
    auto* none = new QPushButton(QStringLiteral("Unselect All"), this);
    none->setObjectName(QStringLiteral("btn3"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Processed Cycle"), this));
    top->addWidget(cbb1_);
    top->addWidget(new QLabel(QStringLiteral("Search"), this));
    top->addWidget(search_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(cbb1_, &QComboBox::activated, this, [this] { OpenQuery(); });
    connect(search_, &QLineEdit::textChanged, this, &TFormLockCYCLE::search);
    connect(save, &QPushButton::clicked, this, &TFormLockCYCLE::btn1Click);
    connect(all, &QPushButton::clicked, this, &TFormLockCYCLE::btn2Click);
    connect(none, &QPushButton::clicked, this, &TFormLockCYCLE::btn3Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    ui::runAction(prompt_, [this] { OpenQuery(); });
}

QString TFormLockCYCLE::cycle() const
{
    return cbb1_->currentData().toString();
}

void TFormLockCYCLE::OpenQuery()
{
    const auto rows = RecordLockList(session_.database(), session_.userContext(), session_.filterContext(), session_.EditPeriod,
                                     cycle());
    grid_->clearSelection();
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        grid_->setItem(r, 0, new QTableWidgetItem(rows[r].empName));
        grid_->setItem(r, 1, new QTableWidgetItem(rows[r].empNo));
        grid_->setItem(r, 2, new QTableWidgetItem(rows[r].department));
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        tick->setCheckState(rows[r].locked ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(r, kSelectedColumn, tick);
    }
}

QStringList TFormLockCYCLE::listed() const
{
    QStringList out;
    for (int r = 0; r < grid_->rowCount(); ++r)
        out << grid_->item(r, 1)->text();
    return out;
}

QStringList TFormLockCYCLE::ticked() const
{
    QStringList out;
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (grid_->item(r, kSelectedColumn)->checkState() == Qt::Checked)
            out << grid_->item(r, 1)->text();
    return out;
}

void TFormLockCYCLE::setTicked(int row, bool ticked)
{
    grid_->item(row, kSelectedColumn)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TFormLockCYCLE::btn1Click()
{
    const bool ok = ui::runAction(prompt_, [this] {
        SaveRecordLocks(session_.database(), session_.EditPeriod, cycle(), listed(), ticked());
        OpenQuery();
    });
    if (!ok)
        return;
    prompt_.info(QStringLiteral("-Update completed-"));
    accept();
}

void TFormLockCYCLE::btn2Click()
{
    for (int r = 0; r < grid_->rowCount(); ++r)
        setTicked(r, true);
}

void TFormLockCYCLE::btn3Click()
{
    for (int r = 0; r < grid_->rowCount(); ++r)
        setTicked(r, false);
}

void TFormLockCYCLE::search(const QString& text)
{
    if (text.isEmpty())
        return;
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (grid_->item(r, 0)->text().startsWith(text, Qt::CaseInsensitive)) {
            grid_->setCurrentCell(r, 0, QItemSelectionModel::NoUpdate);
            grid_->scrollToItem(grid_->item(r, 0));
            return;
        }
}

} // namespace velto::payrun
