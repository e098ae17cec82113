#pragma once
// Code Maintenance: the CODE rows of one category on a grid whose columns
// follow the category. The rules live in code_setup.h.

#include "platform/ui/data/record_controller.h"
#include "setup/code_setup.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QTableView;

namespace velto::setup {

// The grid columns of a category.
QList<ui::GridColumn> CodeColumns(const QString& category);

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

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void searchTyped(const QString& text);

    db::Database& db_;
    ui::Prompt& prompt_;
    QString category_;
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
