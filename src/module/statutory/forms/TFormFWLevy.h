#pragma once
// "Foreign Levy Table": the levy rows of the working year in one grid, a
// thin view over module/levy_table_editor.h.

#include "module/statutory/levy_table_editor.h"

#include <QDialog>
#include <memory>

namespace velto::db {
class Table;
}
namespace velto::ui {
class RecordController;
}

namespace velto::module {

class StatutoryGrid;

class TFormFWLevy : public QDialog {
    Q_OBJECT
public:
    explicit TFormFWLevy(ModuleContext& ctx, QWidget* parent = nullptr);
    ~TFormFWLevy() override;

    LevyTableEditor& editor() { return editor_; }
    ui::RecordController& rows() { return *rows_; }
    StatutoryGrid* grid() const { return grid_; }

    // F4 and the right button: the current row after the question.
    void deleteCurrentRow();
    // FormCloseQuery: a changed row is asked about, a new one dropped.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ModuleContext& ctx_;
    LevyTableEditor editor_;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<ui::RecordController> rows_;
    StatutoryGrid* grid_ = nullptr;
    bool closed_ = false;
};

} // namespace velto::module
