#pragma once
// "Community Fund Table": the fund and union grids and the skills levy
// settings of the working year, a thin view over module/fund_table_editor.h.

#include "module/statutory/fund_table_editor.h"

#include <QDialog>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace velto::db {
class Table;
}
namespace velto::ui {
class RecordController;
}

namespace velto::module {

class StatutoryGrid;

class TFormCFTable : public QDialog {
    Q_OBJECT
public:
    explicit TFormCFTable(ModuleContext& ctx, QWidget* parent = nullptr);
    ~TFormCFTable() override;

    FundTableEditor& editor() { return editor_; }
    // The rows of one fund category (CDAC, SINDA, EUCF, the mosque fund,
    // UNION, UNI) and the levy row.
    ui::RecordController& fundRows(const QString& category);
    ui::RecordController& sdlRow() { return *sdl_; }

    // FormCloseQuery and FormDestroy: pending edits asked about, then the
    // editor's closing.
    void done(int result) override;

private:
    struct Grid {
        FundView view;
        std::unique_ptr<db::Table> table;
        std::unique_ptr<ui::RecordController> rows;
        StatutoryGrid* widget = nullptr;
    };
    QWidget* makeGrid(Grid& g, bool unionGrid, const char* name);

    ModuleContext& ctx_;
    FundTableEditor editor_;
    std::vector<Grid> grids_;
    std::unique_ptr<db::Table> para_;
    std::unique_ptr<ui::RecordController> sdl_;
    QTabWidget* pages_ = nullptr;
    QLineEdit* editSdf_ = nullptr;
    QLineEdit* editSdfMax_ = nullptr;
    QLineEdit* editSdfMin_ = nullptr;
    QPushButton* close_ = nullptr;
    bool closed_ = false;
};

} // namespace velto::module
