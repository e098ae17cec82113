#pragma once
// "Print Report": the custom report print dialog. The user picks a stored
// report, its sort order and sort columns, the employee query, the pay
// period, the print options and the outputs; "&Go" runs the report and
// shows its text in the report viewer, keeps its files in the output
// folder and opens the workbook.

#include "reports/udr/udr_print_service.h"

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velto::reports::udr {

class TFormPrnRpt : public QDialog {
    Q_OBJECT
public:
    TFormPrnRpt(db::Database& db, const PrintContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                QWidget* parent = nullptr);
    ~TFormPrnRpt() override;

    // Names the report (the Report Generator's "&Preview", the mail merge).
    void setReportCode(const QString& code);
    PrintChoices choices() const;
    // "&Go".
    void go();

    // Opens a written workbook; by default the desktop's program for it.
    std::function<void(const QString&)> openFile;
    // The result of the last "&Go" that ran.
    const std::optional<UdrRunResult>& lastResult() const { return last_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void reportChosen();
    void showReportSettings();
    void refreshHeadings();
    void payPeriodClicked();
    void showOutputs(const UdrRunResult& result);

    db::Database& db_;
    ui::Prompt& prompt_;
    UdrPrintService service_;
    QList<ReportColumn> columns_;
    QPrinter printer_;
    std::optional<UdrRunResult> last_;

    QComboBox* report_;
    QComboBox* sortBy_;
    QComboBox* query_;
    QComboBox* key_;
    QComboBox* column1_;
    QComboBox* column2_;
    QLineEdit* heading1_;
    QLineEdit* heading2_;
    QButtonGroup* payPeriod_;
    QCheckBox* bonus_;
    QCheckBox* special_;
    QCheckBox* claim1_;
    QCheckBox* claim2_;
    QSpinBox* fontSize_;
    QCheckBox* negative_;
    QCheckBox* excludeZero_;
    QCheckBox* excludeHeading_;
    QCheckBox* newPage_;
    QCheckBox* allEmployees_;
    QCheckBox* firstHeaderOnly_;
    QCheckBox* showLog_;
    QRadioButton* detailed_;
    QRadioButton* summary_;
    QCheckBox* subTotal_;
    QComboBox* filter_;
    QCheckBox* file_;
    QCheckBox* preview_;
    QCheckBox* printer_box_;
    QCheckBox* export_;
    QCheckBox* clipboard_;
    QCheckBox* excel_;
    QCheckBox* dbf_;
    QLineEdit* outputDir_;
    QPushButton* go_;
};

} // namespace velto::reports::udr
