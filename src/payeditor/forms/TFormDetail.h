#pragma once
// The larger window over one detail table of the pay record being edited;
// edits go to the editor as the small grid's do.

#include "payeditor/pay_record_editor.h"

#include <QDialog>

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class PayTrxDetailGrid;

class TFormDetail : public QDialog {
    Q_OBJECT
public:
    TFormDetail(PayRecordEditor& editor, ui::Prompt& prompt, DetailKind kind, bool editable, QWidget* parent = nullptr);
    PayTrxDetailGrid* grid() const { return grid_; }

private:
    PayTrxDetailGrid* grid_ = nullptr;
};

} // namespace velto::payrun
