#pragma once
// Bank Code Maintenance: the PAY_BANK rows on a browse grid and a detail
// page, built on the record controller; the rules live in pay_bank.h.

#include "platform/ui/data/record_controller.h"
#include "setup/pay_bank.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace velto::ui {
class Prompt;
class RecordNavigator;
}

namespace velto::common {
class Session;
}

namespace velto::setup {

class TFormPayBank : public QDialog {
    Q_OBJECT
public:
    // session: the audit's user (none: no audit rows).
    TFormPayBank(db::Database& db, ui::Prompt& prompt, BankCodeUsage& usage, common::Session* session,
                 const ui::RecordRights& rights, QWidget* parent = nullptr);
    ~TFormPayBank() override;

    // Shows the form on its "Detail" page with a new row holding the given
    // bank id and branch; true and the stored id and branch when the user
    // saved the row, false (values untouched) when it was cancelled.
    bool AddBankCode(QString& bankId, QString& branch);
    // The first half of AddBankCode, without showing the form.
    void prepareAddBankCode(const QString& bankId, const QString& branch);
    bool saved() const { return saved_; }

    ui::RecordController& controller() { return *controller_; }
    db::Table& table() { return *table_; }

    void done(int r) override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void buildDetail(QWidget* page);
    void fieldChanged(const QString& column);
    void sortChanged(int index);
    void searchTyped(const QString& text);

    db::Database& db_;
    ui::Prompt& prompt_;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<PayBankRules> rules_;
    std::unique_ptr<ui::RecordController> controller_;
    QTabWidget* pages_ = nullptr;
    QWidget* browse_ = nullptr;
    QWidget* detail_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* sortBy_ = nullptr;
    QPushButton* close_ = nullptr;
    ui::RecordNavigator* nav_ = nullptr;
    bool saved_ = false;
};

// The main window's "Bank Codes" command: the audit line, the rights of
// menu key BankCodes1, the form shown modally.
ui::RecordRights BankCodeRights(const common::Session& session);
void ShowBankCodes(common::Session& session, ui::Prompt& prompt, QWidget* parent = nullptr);

} // namespace velto::setup
