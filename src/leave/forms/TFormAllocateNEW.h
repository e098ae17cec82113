#pragma once
// "Entitlement Allocation": the service bands of one band key in the
// current and the superseded band table side by side, a thin view over
// leave/allocation_band_editor.h. On closing it offers to recompute the
// entitlements of the key's employees.

#include "leave/allocation_band_editor.h"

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

class TFormAllocateNEW : public QDialog {
    Q_OBJECT
public:
    // Recomputes the given leave code for every employee whose key column
    // holds the key.
    using Recalculate = std::function<void(const AllocationKeyKind& kind, const QString& key, const QString& leaveCode)>;

    TFormAllocateNEW(AllocationBandEditor& editor, bool canWrite, ui::Prompt& prompt, Recalculate recalculate,
                     QWidget* parent = nullptr);

    // Shows the typed key's bands; "Invalid code !" for a key not listed.
    void chooseKey(const QString& key);
    // Enter on a band: the next band starts where this one ends.
    void chainBand(int row);
    // The closing questions; false keeps the form open (never so far).
    bool closeForm();
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillGrid(AllocationBandEditor::Side side);
    void cellEdited(AllocationBandEditor::Side side, int row, int column);
    QTableWidget* grid(AllocationBandEditor::Side side) const;

    AllocationBandEditor& editor_;
    bool canWrite_;
    ui::Prompt& prompt_;
    Recalculate recalculate_;
    bool filling_ = false;
    bool closed_ = false;
    // The form is going away: leaving its lookup now chooses nothing.
    bool leaving_ = false;
    QLabel* lblLeaveCode = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* wwDBLookupCombo1 = nullptr;
    QTableWidget* wwDBGrid1 = nullptr;   // current bands
    QTableWidget* wwDBGrid2 = nullptr;   // old bands
    QPushButton* btnClose = nullptr;
};

} // namespace velto::leave
