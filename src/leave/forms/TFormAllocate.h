#pragma once
// "Entitlement Allocation": the service bands of one code in ALLOCATE, a
// thin view over leave/allocation_band_editor.h and
// leave/leave_allocation_table.h. On closing it offers to recompute the
// entitlements of the code's employees.

#include "leave/allocation_band_editor.h"
#include "leave/leave_allocation_table.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace velto::ui {
class Prompt;
}

namespace velto::leave {

class TFormAllocate : public QDialog {
    Q_OBJECT
public:
    // Recomputes the entitlements after the bands changed.
    using Recalculate = std::function<void(const AllocationBandEditor& editor, bool fixedCode)>;
    // Opens the code set-up for a typed code of the kind (category, label
    // text, code); true when the code was added.
    using OpenCodeSetup = std::function<bool(const QString& category, const QString& label, const QString& code)>;

    TFormAllocate(AllocationBandEditor& editor, const AllocationFixedCode& fixed, QList<AllocationColumn> columns,
                  bool canWrite, ui::Prompt& prompt, Recalculate recalculate, OpenCodeSetup openCodeSetup = nullptr,
                  QWidget* parent = nullptr);

    // Leaving the code lookup with this text.
    void chooseCode(const QString& code);
    // Enter in a band's entitlement cell: the band is stored, and the next
    // band starts where it ends.
    void chainBand(int row);
    // The grid's current row moved off the row: its band is stored.
    void rowLeft(int row);
    // The closing questions.
    void closeForm();
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillKeys();
    void fillGrid();
    void cellEdited(int row, int column);

    AllocationBandEditor& editor_;
    AllocationFixedCode fixed_;
    QList<AllocationColumn> columns_;
    bool canWrite_;
    ui::Prompt& prompt_;
    Recalculate recalculate_;
    OpenCodeSetup openCodeSetup_;
    bool filling_ = false;
    bool closed_ = false;
    // The form is going away: leaving its lookup now chooses nothing.
    bool leaving_ = false;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* wwDBLookupCombo1 = nullptr;
    QTableWidget* wwDBGridAllocate = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

} // namespace velto::leave
