#pragma once
// "Modify Employee YTD record": an employee's pay totals of the year, his
// amounts by allowance code and his frequencies, keyed in and saved as
// end-of-month pay records. The rules are YtdEditor's and the
// distribution's; the form moves values.

#include "common/sql/sql_filter.h"
#include "module/career/ytd_editor.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormYTD : public QDialog {
    Q_OBJECT
public:
    // employeeFilter: the host's employee filter as the program holds it.
    // mayWrite: the write right on the command; without it the record is
    // only shown.
    TFormYTD(ModuleContext& ctx, common::SqlFilter employeeFilter, bool mayWrite, QWidget* parent = nullptr);

    YtdEditor& service() { return service_; }
    const QString& currentEmployee() const { return empNo_; }
    // LoadEmployeeYtd for the number (the employee-number lookup's text).
    bool chooseEmployee(const QString& empNo);

    void recalculate();   // "&Recalculate"
    void save();          // "&Save"
    void deleteCurrentAllowance();   // F4 in the allowance grid

    QComboBox* wwDBLookupCombo1 = nullptr;   // "Employee #"
    QComboBox* wwDBLookupCombo2 = nullptr;   // "Name #"
    QLabel* PanelPayGroup = nullptr;
    QLabel* PanelPeriod = nullptr;           // "From First Period To"
    QLabel* PanelPaid = nullptr;
    QLabel* PanelType = nullptr;
    QLabel* PanelFund = nullptr;
    // The header's fields, by column (the edit's objectName is the column).
    QHash<QString, QLineEdit*> fields;
    QTableWidget* wwDBGrid1 = nullptr;       // allowances
    QTableWidget* GridNplDay = nullptr;
    QTableWidget* GridNplHour = nullptr;
    QTableWidget* GridOvertime = nullptr;
    QTableWidget* GridShift = nullptr;
    QTableWidget* GridRestDay = nullptr;
    QPushButton* BtnFirst = nullptr;
    QPushButton* BtnPrior = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* BtnLast = nullptr;
    QPushButton* BitBtn4 = nullptr;          // "&Recalculate"
    QPushButton* BitBtn3 = nullptr;          // "&Save"
    QPushButton* BitBtn1 = nullptr;          // "&Close"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadEmployees();
    void showHeader(const YtdHeader& header);
    YtdHeader keyedHeader() const;
    void reloadAllowances();
    void reloadFrequencies();
    void allowanceEdited(int row, int column);
    void frequencyEdited(QTableWidget* grid, int row, int column);
    void typed(QComboBox* box, bool byName);
    void move(int step);   // First (-2), Prior (-1), Next (1), Last (2)
    void clearViews();

    ModuleContext& ctx_;
    YtdEditor service_;
    QString empNo_;
    std::optional<YtdEmployee> employee_;
    QList<YtdEmployee> byNumber_, byName_;
    bool choiceFlag_ = false;
    bool filling_ = false;
};

} // namespace velto::module
