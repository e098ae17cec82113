#pragma once
// "NPVP & MVP  Setup Table": the category chosen at the top and its NPVP
// rows in a grid. The rows, the checks and the write right are
// NpvpSetup's; the form moves values.

#include "module/maintenance/npvp_setup.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormNPVP : public QDialog {
    Q_OBJECT
public:
    // mayWrite: the rows may be changed; without it they are only shown.
    TFormNPVP(ModuleContext& ctx, bool mayWrite, QWidget* parent = nullptr);

    NpvpSetup& service() { return service_; }
    const QString& yearText() const { return year_; }
    const QString& category() const { return category_; }
    // Shows the category's rows (none for a code without rows).
    void chooseCategory(const QString& code);
    // Insert, or Down on the last row: a new row, stored once a cell is typed.
    void appendRow();
    // F4: the current row after the question.
    void deleteCurrentRow();

    QComboBox* wwDBLookupComboDlg1 = nullptr;   // "Category Code"
    QTableWidget* wwDBGrid1 = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void reloadRows();
    void cellEdited(int row, int column);
    void commitEditor();

    ModuleContext& ctx_;
    QString year_;
    NpvpSetup service_;
    QString category_;
    bool filling_ = false;
};

} // namespace velto::module
