#pragma once
// "Employee's Other Banks Details": the accounts among which one employee's
// net pay is split, or the employee's SRS accounts, in a grid over the
// account table's rows of the employee. The row rules are
// OtherBankRowRules; the closing check keeps the window open until the
// split is good.

#include "employee/other_banks.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTableView;

namespace velto::db {
class Database;
class Table;
}
namespace velto::ui {
class Prompt;
class RecordController;
}

namespace velto::employee {

class TFormEmpBank : public QDialog {
    Q_OBJECT
public:
    // table: "EMP_BNK" or "OTH_EMP_BNK"; offshore: the layout of the
    // customer setting CUSTOMID6 "DAVUVEVI".
    TFormEmpBank(db::Database& db, const QString& table, const QString& empNo, ui::Prompt& prompt, bool readOnly,
                 bool offshore, ChangeAuditContext audit = {}, QWidget* parent = nullptr);
    ~TFormEmpBank() override;

    // Posts a pending row and runs the closing check; true when the window
    // may close.
    bool tryClose();
    // The grid's keys and mouse, as the user reaches them.
    void addRowByDoubleClick();
    void deleteRowByF4();
    void deleteRowByRightClick();

    QTableView* grid() const { return wwDBGrid1; }
    ui::RecordController& controller() { return *controller_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Database& db_;
    QString table_;
    QString empNo_;
    ui::Prompt& prompt_;
    bool readOnly_;
    bool closing_ = false;
    std::unique_ptr<db::Table> cursor_;
    std::unique_ptr<OtherBankRowRules> rules_;
    std::unique_ptr<ui::RecordController> controller_;
    QTableView* wwDBGrid1;
    QPushButton* BitBtn1;
};

} // namespace velto::employee
