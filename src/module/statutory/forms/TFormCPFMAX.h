#pragma once
// "YTD CPF Max Entry": CPFMAX rows in one grid with the sort and name
// search of the top panel, a thin view over module/cpf_max_entry.h. (The
// program's own CPF MAX report dialog of the same class name lives in
// velto::cpf.)

#include "module/statutory/cpf_max_entry.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;

namespace velto::db {
class Table;
}
namespace velto::ui {
class RecordController;
}

namespace velto::module {

class StatutoryGrid;

class TFormCPFMAX : public QDialog {
    Q_OBJECT
public:
    // currentYear "YYYY": the year text the dispatcher gives the form.
    TFormCPFMAX(ModuleContext& ctx, const QString& currentYear, QWidget* parent = nullptr);
    ~TFormCPFMAX() override;

    CpfMaxEntry& entry() { return entry_; }
    ui::RecordController& rows() { return *rows_; }
    StatutoryGrid* grid() const { return grid_; }

    // FormCloseQuery: a row in edit or insert is asked about.
    void done(int result) override;

private:
    void sortChosen();
    void search(const QString& text);
    void cellEdited(int row, const QString& field);
    bool cellAllowed(const QModelIndex& index) const;

    ModuleContext& ctx_;
    CpfMaxEntry entry_;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<ui::RecordController> rows_;
    StatutoryGrid* grid_ = nullptr;
    QComboBox* sortBy_ = nullptr;
    QLineEdit* searchName_ = nullptr;
    bool restoring_ = false;
    bool closed_ = false;
};

} // namespace velto::module
