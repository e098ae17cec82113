#pragma once
// "Search Dialog ": finds an employee by name or alias among the employees
// the user may see and returns the chosen employee number.

#include "shell/main/employee_search.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace velto::common {
class Session;
}
namespace velto::db {
class Database;
}

namespace velto::shell {

class TFormSearch : public QDialog {
    Q_OBJECT
public:
    // mode: "" current employees, "TERM" terminated ones.
    TFormSearch(db::Database& db, const common::Session& session, const QString& mode, QWidget* parent = nullptr);
    // Runs the search with the dialog's text and choice ("Query").
    void runQuery();
    // The employee number of the current row ("" when none).
    QString chosenEmpNo() const;

    QLineEdit* searchText() const { return edit_; }
    QComboBox* searchBy() const { return by_; }
    QTableWidget* grid() const { return grid_; }

private:
    void incrementalSearch(const QString& text);

    db::Database& db_;
    const common::Session& s_;
    QString mode_;
    QLineEdit* edit_;
    QComboBox* by_;
    QLineEdit* incremental_;
    QTableWidget* grid_;
    std::vector<FoundEmployee> rows_;
};

} // namespace velto::shell
