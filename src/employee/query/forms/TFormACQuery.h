#pragma once
// "Adhoc Query": the codes or employees of one employee field picked from a
// list, as an in-list condition. The caller reads pick() after the show
// (empty until "Use Query" succeeded) and tag() (99 after a main-window
// "Use Query").

#include "employee/query/adhoc_selection.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::employee {

class TFormACQuery : public QDialog {
    Q_OBJECT
public:
    // purpose: empty for the main window (the pick is kept as the user's
    // ad-hoc list), "CFG" for the approval-flow set-up (only read back).
    TFormACQuery(db::Database& db, AdhocListContext ctx, ui::Prompt& prompt, QString purpose = {},
                 QWidget* parent = nullptr);

    const AdhocPick& pick() const { return pick_; }
    int tag() const { return tag_; }
    // "Use Query": false (the form stays open) without a ticked row or when
    // the list could not be kept.
    bool UseQueryClick();

    QComboBox* QueryField = nullptr;
    QLineEdit* Search = nullptr;
    QTableWidget* List = nullptr;
    QCheckBox* ApplyExclusion = nullptr;
    QPushButton* UseQuery = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void fillList();
    void search(const QString& text);

    db::Database& db_;
    AdhocListContext ctx_;
    ui::Prompt& prompt_;
    QString purpose_;
    QList<AdhocListRow> rows_;
    AdhocPick pick_;
    int tag_ = 0;
};

} // namespace velto::employee
