#pragma once
// The search dialog over a query ("Search Dialog").
#include "common/sql/search_dialog.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::common {

class TFormSearch2 : public QDialog {
    Q_OBJECT
public:
    TFormSearch2(db::Database& db, SearchSpec spec, ui::Prompt& prompt, QWidget* parent = nullptr);

    void search();
    // The result column of the current row ("" when there is none).
    QString currentResult() const;

    QComboBox* searchBy() const { return searchBy_; }
    QLineEdit* searchText() const { return searchText_; }
    QTableWidget* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::Database& db_;
    SearchSpec spec_;
    ui::Prompt& prompt_;
    QStringList columns_;
    QComboBox* searchBy_;
    QLineEdit* searchText_;
    QTableWidget* grid_;
};

// Shows the dialog modally and returns the result column of the row that is
// current when it closes, however it is closed.
QString SearchDialog2Pick(db::Database& db, const SearchSpec& spec, ui::Prompt& prompt, QWidget* parent = nullptr);

} // namespace velto::common
