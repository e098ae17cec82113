#pragma once
// "Maxtric Screen Dialog": a matrix definition (code, name, the columns of
// the four axes, the Y axis's type), the value grids of its axes, and the
// report's preview. The rules are EmployeeMatrix's; the form moves values.

#include "module/reports/employee_matrix.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velto::report {
struct Document;
}

namespace velto::module {

struct ModuleContext;
class TFormDialog;

class TFormMaxtric : public QDialog {
    Q_OBJECT
public:
    using ShowPreview = std::function<void(const report::Document&)>;
    // Shows the print dialog; true for "&Preview".
    using ShowDialog = std::function<bool(TFormDialog&)>;

    explicit TFormMaxtric(ModuleContext& ctx, QWidget* parent = nullptr);

    EmployeeMatrix& service() { return service_; }
    void setYearText(const QString& year) { year_ = year; }
    void setPeriodText(const QString& period) { period_ = period; }
    void setCompany(const QString& company) { company_ = company; }
    void setPrinter(const QString& printerName, const QString& paperName);
    const QString& yearText() const { return year_; }
    const QString& periodText() const { return period_; }
    const QString& company() const { return company_; }
    const QString& printerName() const { return printerName_; }
    const QString& paperName() const { return paperName_; }
    void setShowPreview(ShowPreview show) { showPreview_ = std::move(show); }
    void setShowDialog(ShowDialog show) { showDialog_ = std::move(show); }

    // Moves to a stored definition; false when there is none of that code.
    bool chooseDefinition(const QString& code);

    void BitBtnInsClick();   // "&New"
    void BitBtn3Click();     // "&Save"
    void BitBtn4Click();     // "&Delete"
    void BitBtn2Click();     // "&Cancel"
    void BitBtn5Click();     // "&Preview"
    // F4 in a value grid (axis 1-4): its current row after the question.
    void deleteAxisRow(int axis);

    QComboBox* wwDBComboDlg1 = nullptr;   // the code, with the definitions' list
    QLineEdit* wwDBEdit1 = nullptr;       // "Name"
    QComboBox* columnList[4] = {};        // X, Y, row 1, row 2
    QComboBox* wwDBComboBox4 = nullptr;   // "Type": "Range", "Actual"
    QTableWidget* grid[4] = {};           // the axes' values
    QRadioButton* selectAll[4] = {};      // "Select All ?"
    QRadioButton* unselectAll[4] = {};    // "UnSelect All ?"
    QPushButton* BitBtnIns = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MatrixDefinition fromWidgets() const;
    void showDefinition(const MatrixDefinition& def);
    void reloadDefinitions();
    void reloadGrid(int axis);
    void reloadGrids();
    void cellEdited(int axis, int row, int column);
    void yColumnChanged();
    void typeChanged();
    void fillAxis(int axis, bool select);
    QString currentCode() const;

    ModuleContext& ctx_;
    EmployeeMatrix service_;
    QString year_, period_, company_, printerName_, paperName_;
    ShowPreview showPreview_;
    ShowDialog showDialog_;
    bool filling_ = false;
};

} // namespace velto::module
