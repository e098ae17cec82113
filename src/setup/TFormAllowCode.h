#pragma once
// Allowance / Deduction Code Maintenance: the year's ALLOWNCE rows on a
// grid, the company's "GrossWage" setting above it. Rules in
// allowance_codes.h.

#include "platform/ui/data/record_controller.h"
#include "setup/allowance_codes.h"

#include "platform/ui/data/lookup.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QTableView;

namespace velto::common {
class Session;
}

namespace velto::setup {

QList<ui::GridColumn> AllowanceColumns(db::Database& db);
// The general-ledger accounts of the GL Account# lookup (none without a
// GLCODE table).
QList<ui::LookupItem> GlAccounts(db::Database& db);

class TFormAllowCode : public QDialog {
    Q_OBJECT
public:
    // periodLocked: no code added or deleted, the pay fields read-only.
    TFormAllowCode(common::Session& session, ui::Prompt& prompt, AllowanceUsage& usage, const ui::RecordRights& rights,
                   bool periodLocked = false, const QString& presetCode = QString(), QWidget* parent = nullptr);
    ~TFormAllowCode() override;

    ui::RecordController& controller() { return *controller_; }
    db::Table& table() { return *table_; }
    void done(int r) override;

private:
    common::Session& session_;
    ui::Prompt& prompt_;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<AllowanceRules> rules_;
    std::unique_ptr<ui::RecordController> controller_;
    QTableView* grid_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* gross_ = nullptr;
    QString grossLoaded_;
};

ui::RecordRights AllowanceCodeRights(const common::Session& session);
// The main window's "Allowance/Deduction Table" command: the form modal,
// then the action-log row "Allowance/Deduction Log in".
// periodLocked: the session's period is locked (no code added or deleted).
void ShowAllowanceCodes(common::Session& session, ui::Prompt& prompt, QWidget* parent = nullptr, bool periodLocked = false);
// A missing code added on the spot; true when the year has it afterwards.
bool ShowAllowanceCodeSetup(common::Session& session, ui::Prompt& prompt, const QString& code, QWidget* parent = nullptr);

} // namespace velto::setup
