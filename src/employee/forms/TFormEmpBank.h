#pragma once
// "Employee's Other Banks Details": the accounts among which one employee's
// net pay is split, or the employee's SRS accounts. A thin view over
// OtherBanks; the closing check keeps the window open until the split is
// good.

#include "employee/other_banks.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace velto::ui {
class Prompt;
}

namespace velto::employee {

class TFormEmpBank : public QDialog {
    Q_OBJECT
public:
    // offshore: the layout of the customer setting CUSTOMID6 "DAVUVEVI".
    TFormEmpBank(OtherBanks& rows, ui::Prompt& prompt, bool readOnly, bool offshore, QWidget* parent = nullptr);

    // Runs the closing check; true when the window may close.
    bool tryClose();
    // The grid's keys and mouse, as the user reaches them.
    void addRowByDoubleClick();
    void deleteRowByF4();
    void deleteRowByRightClick();

    QTableWidget* grid() const { return wwDBGrid1; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void cellChanged(int row, int column);

private:
    struct Column {
        QString field;
        QString caption;
        int width;
    };
    void fill();
    void deleteCurrent(bool f4);
    void storeFromGrid(int row);

    OtherBanks& rows_;
    ui::Prompt& prompt_;
    bool readOnly_;
    QList<Column> columns_;
    bool filling_ = false;
    bool closing_ = false;
    QTableWidget* wwDBGrid1;
    QPushButton* BitBtn1;
};

} // namespace velto::employee
