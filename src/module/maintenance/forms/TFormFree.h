#pragma once
// "Free Field Dialog": the descriptions and captions of the free fields;
// a caption saved also heads the field's column in the report writer.

#include "module/maintenance/maintenance_forms.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormFree : public QDialog {
    Q_OBJECT
public:
    // mayWrite: the rows may be changed; without it they are only shown.
    TFormFree(ModuleContext& ctx, bool mayWrite, QWidget* parent = nullptr);

    FreeFieldSetup& service() { return service_; }
    // Reads the rows again (the employee form's free fields that have no
    // row yet get one first).
    void FormShow();

    QTableWidget* wwDBGrid1 = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void cellEdited(int row, int column);

    ModuleContext& ctx_;
    FreeFieldSetup service_;
    QList<FreeFieldRow> rows_;
    bool filling_ = false;
};

} // namespace velto::module
