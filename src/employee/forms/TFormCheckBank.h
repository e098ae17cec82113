#pragma once
// "Bank Account & NRIC ": the values of a new employee checked against the
// employees already on file before the record is created.

#include "employee/identity_check.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::employee {

class TFormCheckBank : public QDialog {
    Q_OBJECT
public:
    enum class Result { Undecided, Proceed, Duplicate };

    TFormCheckBank(db::Database& db, ui::Prompt& prompt, QWidget* parent = nullptr);

    Result checkResult() const { return result_; }
    BankIdentityEntry entry() const;

    // How the duplicated rows are listed (a test answers it).
    void setShowDuplicates(ShowDuplicates s) { show_ = std::move(s); }
    // The bank button: fills bank and branch (the employee form's lookup).
    using BankLookup = std::function<bool(QString& bankId, QString& branch)>;
    void setBankLookup(BankLookup l) { lookup_ = std::move(l); }

    void saveClick();
    void bankClick();

private:
    db::Database& db_;
    ui::Prompt& prompt_;
    Result result_ = Result::Undecided;
    ShowDuplicates show_;
    BankLookup lookup_;

    QLineEdit* EditNric;
    QLineEdit* EditAccount;
    QLineEdit* EditBank;
    QLineEdit* EditBranch;
    QPushButton* BtnBank;
    QPushButton* BtnClose;
    QPushButton* BtnSave;
};

// The "Duplicated Record Dialog": the employees found, shown modally.
void ShowDuplicatedRecords(const IdentityDuplicates& d, QWidget* parent);

} // namespace velto::employee
