#pragma once
// "Working Day Setting by State Code": the dates whose work code (full
// day, half day, off) differs for the employees of a state.

#include "module/maintenance/maintenance_forms.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormState : public QDialog {
    Q_OBJECT
public:
    // mayWrite: rows may be added and changed; without it they are only
    // shown.
    TFormState(ModuleContext& ctx, bool mayWrite, QWidget* parent = nullptr);

    WorkingDays& service() { return service_; }
    void FormShow();
    // Adds an empty row to fill in (Insert, a double click below the rows).
    void appendRow();

    QTableWidget* wwDBGrid1 = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void cellEdited(int row, int column);
    void showRow(int row, const WorkingDayRow& r);

    ModuleContext& ctx_;
    WorkingDays service_;
    QList<WorkingDayRow> rows_;   // by grid row; rid 0 for a row not stored yet
    bool filling_ = false;
};

} // namespace velto::module
