/*
 * Searches employees by alias or name and lists the hits in a grid from which one can be picked.
 * The button, the choice of search field and the opening of the dialog all go through runQuery(),
 * which replaces rows_ and the grid together. Grid row i always stands for rows_[i], and both the
 * incremental search and chosenEmpNo() depend on that. The caller reads the chosen number after
 * the dialog is accepted.
 */
#include "shell/main/forms/TFormSearch.h"

#include "common/session/session.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::shell {

TFormSearch::TFormSearch(db::Database& db, const common::Session& session, const QString& mode, QWidget* parent)
    : QDialog(parent), db_(db), s_(session), mode_(mode)
{
    setObjectName(QStringLiteral("TFormSearch"));
    setWindowTitle(QStringLiteral("Search Dialog "));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("EditSearch"));
    by_ = new QComboBox(this);
    by_->setObjectName(QStringLiteral("cbSearchBy"));
    // The item data, not the visible label, is what runQuery() compares, so a label can be
    // reworded without changing the search.
    by_->addItem(QStringLiteral("Alias"), QStringLiteral("Alias"));
    by_->addItem(QStringLiteral("Name"), QStringLiteral("Name"));
    auto* btnQuery = new QPushButton(QStringLiteral("Query"), this);
    btnQuery->setObjectName(QStringLiteral("BtnQuery"));
    incremental_ = new QLineEdit(this);
    incremental_->setObjectName(QStringLiteral("wwIncrementalSearch1"));
    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName(QStringLiteral("wwDBGrid1"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("BtnOK"));
    auto* btnClose = new QPushButton(QStringLiteral("&Close"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Search Text (Wildcard)"), this));
    top->addWidget(edit_);
    top->addWidget(new QLabel(QStringLiteral("Search By"), this));
    top->addWidget(by_);
    top->addWidget(btnQuery);
    top->addWidget(incremental_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(grid_);
    lay->addLayout(bottom);

    auto guarded = [this] {
        ui::runAction(ui::prompt(), [&] {
            runQuery();
        });
    };
    connect(btnQuery, &QPushButton::clicked, this, guarded);
    // activated fires only on a choice by the user, so setting the index in code below does not
    // start a query of its own.
    connect(by_, &QComboBox::activated, this, guarded);
    connect(incremental_, &QLineEdit::textEdited, this, &TFormSearch::incrementalSearch);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda drops the row and column of the signal; the double click has already made that
    // row the current one, which chosenEmpNo() reads.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    by_->setCurrentIndex(1);   // "Name"
    // Runs only after the index is set, so the first list is by name, with the search text still
    // empty.
    guarded();
}

// The field searched by takes the first column and the other one the second, so headings and cells
// must swap together: by alias the columns start Alias, Name; by name they start Name, Alias.
void TFormSearch::runQuery()
{
    const bool byName = by_->currentData().toString() == QLatin1String("Name");
    rows_ = SearchEmployees(db_, s_.userContext(), s_.periodContext(), s_.filterContext(), edit_->text(), byName ? SearchBy::Name : SearchBy::Alias, mode_);
    const QStringList heads = byName ? QStringList{"Name", "Alias", "EmpNo", "HIRED_DATE", "TERMINATION_DATE"}
                                     : QStringList{"Alias", "Name", "EmpNo", "HIRED_DATE", "TERMINATION_DATE"};
    grid_->setHorizontalHeaderLabels(heads);
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const FoundEmployee& e = rows_[size_t(i)];
        grid_->setItem(i, 0, new QTableWidgetItem(byName ? e.name : e.alias));
        grid_->setItem(i, 1, new QTableWidgetItem(byName ? e.alias : e.name));
        grid_->setItem(i, 2, new QTableWidgetItem(e.empNo));
        grid_->setItem(i, 3, new QTableWidgetItem(e.hiredDate.toString(QStringLiteral("dd/MM/yyyy"))));
        // An invalid date formats to an empty string, so an employee without a termination date
        // gets a blank cell.
        grid_->setItem(i, 4, new QTableWidgetItem(e.terminationDate.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    // Selecting the first hit lets OK return it without a click. With no hits there is no current
    // row, and chosenEmpNo() returns an empty string.
    if (!rows_.empty())
        grid_->selectRow(0);
}

void TFormSearch::incrementalSearch(const QString& text)
{
    // Compares the start of the name without regard to case, whichever column comes first, and
    // stops at the first match: with Lee, Tan and Tanaka listed, "ta" selects Tan. When nothing
    // matches, the selection stays where it was.
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[size_t(i)].name.startsWith(text, Qt::CaseInsensitive)) {
            grid_->selectRow(i);
            return;
        }
}

QString TFormSearch::chosenEmpNo() const
{
    // The row is used directly as an index into rows_, so the grid must not be sorted on its own.
    // currentRow() is -1 when no row is current.
    const int r = grid_->currentRow();
    return r >= 0 && r < int(rows_.size()) ? rows_[size_t(r)].empNo : QString();
}

} // namespace velto::shell
