#pragma once
// "Compensation & Benefit Table": the rows valid in the login period in one
// grid, and the generation of the next range's rows. The rows, the write
// right and the generation are CompensationTable's; the form moves values.

#include "module/maintenance/compensation_table.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormCompensation : public QDialog {
    Q_OBJECT
public:
    // mayWrite: the table may be changed; without it the rows are only shown.
    TFormCompensation(ModuleContext& ctx, bool mayWrite, QWidget* parent = nullptr);

    CompensationTable& service() { return service_; }
    // Double click or Insert: a new row, stored once a cell is typed.
    void appendRow();
    // F4 or the right mouse button: the current row after the question.
    void deleteCurrentRow();
    void BitBtn1Click();

    QLabel* Label1 = nullptr;          // the title line
    QTableWidget* wwdbGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr;    // "Generate New Social Contribution Table"
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void cellEdited(int row, int column);
    void commitEditor();
    qint64 ridOf(int row) const;

    ModuleContext& ctx_;
    CompensationTable service_;
    bool filling_ = false;
};

} // namespace velto::module
