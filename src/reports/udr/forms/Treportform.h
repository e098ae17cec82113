#pragma once
// "Report Generator": the user designs his own report as a grid of
// columns, picking fields of the employee and HR tables and pay items,
// keeps it under a name, and tries it in the print dialog.

#include "reports/udr/definitions.h"
#include "reports/udr/report_generator_service.h"
#include "reports/udr/udr_print_service.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QTabBar;
class QTableWidget;

namespace velto::reports::udr {

class TCustomForm;

class Treportform : public QDialog {
    Q_OBJECT
public:
    Treportform(db::Database& db, const PrintContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                QWidget* parent = nullptr);
    ~Treportform() override;

    ReportDesigner& design() { return *design_; }
    TCustomForm* headerDialog() const { return header_; }
    QTableWidget* designGrid() const { return grid_; }
    QTableWidget* fieldPicker() const { return fields_; }
    QTableWidget* payItemPicker() const { return payItems_; }
    QTabBar* tabs() const { return tabs_; }
    const QList<PickerTab>& pickerTabs() const { return pickerTabs_; }

    // The buttons.
    void newReport();
    void openReport();
    void saveReport();
    void saveReportAs();
    void deleteReport();
    void preview();
    // Loads a stored report (the choice of "&Open").
    void loadReport(const QString& code);

    // The current design column (from 1).
    int currentColumn() const;
    void setCurrentColumn(int column);
    // A picked catalogue item or pay-item list number into the current
    // column, then on to the next column.
    void placeItem(int number);
    // F3 and F4 on the design grid.
    void insertColumn();
    void deleteColumn();
    // The "Field Setting" of the current column (double-click on its
    // "Column No#" cell).
    void fieldSetting();
    // The "Report Designer" (right mouse button on the grid).
    void columnLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTab(int index);
    // A title click of a picker: its rows to search, ordered by number
    // ("No...") or by text; the chosen one goes into the current column.
    void searchPicker(QTableWidget* picker, int section);
    // A financial column's "From #" or "To #" chosen from the pay-group periods.
    void choosePeriod(int row, int col);
    void refreshPayItems();
    void refreshGrid();
    void refreshPanel();
    void cellChanged(int row, int col);
    bool reportLoaded() const;

    db::Database& db_;
    PrintContext ctx_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    std::unique_ptr<ReportDesigner> design_;
    TCustomForm* header_;
    QList<PickerTab> pickerTabs_;
    QTabBar* tabs_;
    QTableWidget* fields_;
    QTableWidget* payItems_;
    QTableWidget* grid_;
    QLabel* code_;
    QLineEdit* title_;
    QLabel* width_;
    bool refreshing_ = false;
};

} // namespace velto::reports::udr
