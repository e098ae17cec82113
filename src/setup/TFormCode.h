#pragma once
// Code Maintenance: the CODE rows of one category on a grid whose columns
// follow the category. The rules live in code_setup.h.

#include "platform/ui/data/record_controller.h"
#include "setup/code_setup.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace velto::common {
class Session;
}

namespace velto::setup {

class TFormCode : public QDialog {
    Q_OBJECT
public:
    // presetCode: a new row holding it is started (the opener asked for a
    // missing code).
    TFormCode(db::Database& db, common::Session* session, ui::Prompt& prompt, const QString& category, const QString& title,
              const ui::RecordRights& rights, const QString& presetCode = QString(), LeaveEntitlementRecalc* leave = nullptr,
              QWidget* parent = nullptr);
    ~TFormCode() override;

    ui::RecordController& controller() { return *controller_; }
    db::Table& table() { return *table_; }
    void done(int r) override;
    // The master user's F8 deletion: the same checked and audited delete.
    void setMasterUserId(const QString& id) { masterUserId_ = id; }
    // The category the grid shows (for "HR" the one chosen in "Setup Code").
    const QString& category() const { return category_; }
    // "HR": shows the codes of a category chosen in "Setup Code".
    void chooseSetupCode(const QString& category);
    // "NAT": the tax authority's nationality code of the current row,
    // picked in the search dialog over IRAS_NAT_2007.
    void pickIrasNationality();
    // The first n columns (0 to 5) stay in view while the grid scrolls sideways.
    void setFrozenColumns(int n);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void searchTyped(const QString& text);
    void openCategory(const QString& category, const QList<ui::GridColumn>& columns);
    void indexChosen(int index);

    db::Database& db_;
    ui::Prompt& prompt_;
    QString category_;
    QString title_;
    ui::RecordRights rights_;
    LeaveEntitlementRecalc* leave_ = nullptr;
    ui::RecordNavigator* nav_ = nullptr;
    QComboBox* setupCode_ = nullptr;
    QComboBox* index_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QSpinBox* frozen_ = nullptr;
    QTableView* frozenGrid_ = nullptr;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<CodeRules> rules_;
    std::unique_ptr<ui::RecordController> controller_;
    QTableView* grid_ = nullptr;
    QLineEdit* search_ = nullptr;
    QString masterUserId_;
    common::Session* session_ = nullptr;
};

// The code-table commands' routine: the write right (BankCodes1 for "BIC",
// LeaveCode1 for "LEA", OthersCodeTable1 otherwise), the form modal.
ui::RecordRights CodeTableRights(const common::Session& session, const QString& category);
void OpenCodeForm(common::Session& session, ui::Prompt& prompt, const QString& category, const QString& title,
                  QWidget* parent = nullptr);
// A missing code added on the spot: false (and "Code Write Access Denied!")
// without the right; otherwise true when the category holds the code after
// the form closed.
bool OpenCodeSetup(common::Session& session, ui::Prompt& prompt, const QString& category, const QString& title,
                   const QString& code, QWidget* parent = nullptr);

} // namespace velto::setup
