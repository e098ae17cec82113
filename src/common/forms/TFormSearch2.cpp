#include "common/forms/TFormSearch2.h"

#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::common {

TFormSearch2::TFormSearch2(db::Database& db, SearchSpec spec, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), db_(db), spec_(std::move(spec)), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormSearch2"));
    setWindowTitle(QStringLiteral("Search Dialog"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Search By"), this), 0, 0);
    searchBy_ = new QComboBox(this);
    searchBy_->setObjectName(QStringLiteral("wwDBComboBox1"));
    top->addWidget(searchBy_, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Search Text (Wildcard)"), this), 1, 0);
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("wwDbEdt1"));
    top->addWidget(searchText_, 1, 1);
    auto* searchButton = new QPushButton(QStringLiteral("Search"), this);
    searchButton->setObjectName(QStringLiteral("BitBtnSearch"));
    searchButton->setAutoDefault(false);
    top->addWidget(searchButton, 1, 2);
    layout->addLayout(top);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("wwDBGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(searchButton, &QPushButton::clicked, this, &TFormSearch2::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &TFormSearch2::search);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { accept(); });
}

void TFormSearch2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    searchBy_->clear();
    searchBy_->addItems(spec_.fields);
    if (searchBy_->count() > 0)
        searchBy_->setCurrentIndex(0);
    search();
    searchText_->setFocus();
}

void TFormSearch2::search()
{
    grid_->clear();
    grid_->setRowCount(0);
    ui::runAction(prompt_, [&] {
        db::Query q(db_, SearchSql(spec_, searchBy_->currentText()));
        q.bind(QStringLiteral("PATTERN"), SearchPattern(searchText_->text()));
        q.open();
        columns_ = q.columnNames();
        grid_->setColumnCount(int(columns_.size()));
        grid_->setHorizontalHeaderLabels(columns_);
        for (; !q.eof(); q.next()) {
            const int row = grid_->rowCount();
            grid_->insertRow(row);
            for (int c = 0; c < columns_.size(); ++c)
                grid_->setItem(row, c, new QTableWidgetItem(q.value(c).asString()));
        }
        if (grid_->rowCount() > 0)
            grid_->setCurrentCell(0, 0);
    });
}

QString TFormSearch2::currentResult() const
{
    const int row = grid_->currentRow();
    if (row < 0)
        return {};
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].compare(spec_.resultColumn, Qt::CaseInsensitive) == 0 && grid_->item(row, c))
            return grid_->item(row, c)->text();
    return {};
}

QString SearchDialog2Pick(db::Database& db, const SearchSpec& spec, ui::Prompt& prompt, QWidget* parent)
{
    TFormSearch2 dialog(db, spec, prompt, parent);
    dialog.exec();
    return dialog.currentResult();
}

} // namespace velto::common
