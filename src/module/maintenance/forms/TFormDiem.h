#pragma once
// "Diem Table": the per-diem codes in one editable grid. The rows and the
// write right are DiemTable's; the form moves values.

#include "module/maintenance/diem_table.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormDiem : public QDialog {
    Q_OBJECT
public:
    // mayWrite: the table may be changed; without it the rows are only shown.
    TFormDiem(ModuleContext& ctx, bool mayWrite, QWidget* parent = nullptr);

    DiemTable& service() { return service_; }
    // A new row at the grid's foot (Insert, or Down on the last row).
    void appendRow();
    // F4: the current row after the question.
    void deleteCurrentRow();

    QTableWidget* wwDBGrid1 = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void cellEdited(int row, int column);
    void commitEditor();

    ModuleContext& ctx_;
    DiemTable service_;
    bool filling_ = false;
};

} // namespace velto::module
