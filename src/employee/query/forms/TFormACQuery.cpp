/*
 * Lets the user tick codes or employees of one employee field and turns the ticked rows into a
 * condition. Choosing a field reloads rows_ and the grid together, so a grid row number is also an
 * index into rows_. UseQueryClick relies on this when it hands the ticked rows to BuildAdhocPick.
 * The result stays in pick_ for the caller, and without a purpose it is also written to the user's
 * stored list.
 */
#include "employee/query/forms/TFormACQuery.h"

#include "platform/ui/boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velto::employee {

TFormACQuery::TFormACQuery(db::Database& db, AdhocListContext ctx, ui::Prompt& prompt, QString purpose, QWidget* parent)
    : QDialog(parent), db_(db), ctx_(std::move(ctx)), prompt_(prompt), purpose_(std::move(purpose))
{
    setObjectName(QStringLiteral("TFormACQuery"));
    setWindowTitle(QStringLiteral("Adhoc Query"));
    QueryField = new QComboBox(this);
    QueryField->setObjectName(QStringLiteral("wwDBComboBox1"));
    for (const AdhocField& f : AdhocFields())
        QueryField->addItem(f.text, f.value);
    Search = new QLineEdit(this);
    Search->setObjectName(QStringLiteral("wwIncrementalSearch1"));
    List = new QTableWidget(0, 3, this);
    List->setObjectName(QStringLiteral("wwDBGrid1"));
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::MultiSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->horizontalHeader()->setStretchLastSection(true);
    ApplyExclusion = new QCheckBox(QStringLiteral("Apply Exclusion?"), this);
    ApplyExclusion->setObjectName(QStringLiteral("CheckBox1"));
    UseQuery = new QPushButton(QStringLiteral("Use Query"), this);
    UseQuery->setObjectName(QStringLiteral("BitBtn1"));
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("BitBtn2"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Query Field"), QueryField);
    form->addRow(QStringLiteral("Search"), Search);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ApplyExclusion);
    buttons->addStretch();
    buttons->addWidget(UseQuery);
    buttons->addWidget(CloseButton);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(List, 1);
    lay->addLayout(buttons);

    // Connected after the field box is filled, because adding the first item already changes the
    // current index and would load the list too early. The first load is the explicit fillList at
    // the end.
    connect(QueryField, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { fillList(); });
    connect(Search, &QLineEdit::textEdited, this, [this](const QString& t) { search(t); });
    // The ticked rows mirror the grid's selection.
    connect(List, &QTableWidget::itemSelectionChanged, this, [this] {
        for (int r = 0; r < List->rowCount(); ++r)
            if (QTableWidgetItem* i = List->item(r, 2))
                i->setText(List->selectionModel()->isRowSelected(r, QModelIndex()) ? QStringLiteral("T") : QString());
    });
    connect(UseQuery, &QPushButton::clicked, this, [this] { UseQueryClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] {
        pick_ = AdhocPick();
        tag_ = 0;
        reject();
    });
    fillList();
}

void TFormACQuery::fillList()
{
    const AdhocField& f = AdhocFieldOf(QueryField->currentData().toString());
    List->setHorizontalHeaderLabels({f.title1, f.title2, QStringLiteral("Selected")});
    List->clearSelection();
    // Emptied before the load, so a failed load leaves an empty list and not the previous field's
    // rows under the new headings.
    rows_.clear();
    ui::runAction(prompt_, [&] { rows_ = AdhocListRows(db_, ctx_, f.value); });
    List->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        List->setItem(r, 0, new QTableWidgetItem(rows_[r].code1));
        List->setItem(r, 1, new QTableWidgetItem(rows_[r].code2));
        // The empty third cell has to exist, since the selection handler writes its "T" only into
        // cells that have an item.
        List->setItem(r, 2, new QTableWidgetItem);
    }
}

// Goes to the first row whose first code begins with the text, ignoring case: "ab" finds "AB10"
// but not "CAB". Without a match the list stays where it is.
void TFormACQuery::search(const QString& text)
{
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r].code1.startsWith(text, Qt::CaseInsensitive)) {
            List->scrollToItem(List->item(r, 0));
            // NoUpdate moves the current cell without touching the selection. Otherwise searching
            // would change which rows are ticked.
            List->setCurrentCell(r, 0, QItemSelectionModel::NoUpdate);
            return;
        }
}

bool TFormACQuery::UseQueryClick()
{
    QList<int> selected;
    for (const QModelIndex& i : List->selectionModel()->selectedRows())
        selected << i.row();
    if (selected.isEmpty())
        return false;
    // The selection model promises no row order, and BuildAdhocPick keeps the order it is given.
    // Rows ticked as 4, 1, 3 go into the condition as 1, 3, 4.
    std::sort(selected.begin(), selected.end());
    QList<AdhocListRow> picked;
    for (int r : selected)
        picked << rows_[r];
    const AdhocPick p = BuildAdhocPick(QueryField->currentData().toString(), picked, ApplyExclusion->isChecked());
    List->clearSelection();
    pick_ = p;
    // With a purpose, nothing is stored and tag_ is left alone; the caller has only pick() to
    // read.
    if (purpose_.isEmpty()) {
        if (!ui::runAction(prompt_, [&] { StoreAdhocCondition(db_, ctx_.userId, p.condition); }))
            return false;
        tag_ = 99;
    }
    accept();
    return true;
}

} // namespace velto::employee
