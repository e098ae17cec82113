#pragma once
// "Reports  Parameter": the common parameter form of the payroll reports.
// A report command opens it with a family key; the form shapes itself from
// the key, and "&Report" builds one ReportParams from its widgets, refines
// the key, checks the ranges and hands the run to the report registered for
// the refined key. The form keeps no report rule of its own beyond which
// widgets are shown for which key.

#include "reports/report_dispatch.h"
#include "reports/report_params.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace velto::common {
class Session;
}
namespace velto::db {
class Database;
}
namespace velto::shell {
class TDataModuleEmp;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

struct ReportFormOptions {
    QString familyKey;
    QString caption;                    // empty: "Reports  Parameter"
    const ReportRegistry* registry = nullptr;
    QString reportRoot;                 // the settings' report folder
    QString userLogPath;                // the user's own diagnostics log
    // Shows a laid-out report instead of the preview window (tests).
    std::function<void(const report::Document&)> viewer;
};

class TQRprnForm : public QDialog {
    Q_OBJECT
public:
    TQRprnForm(db::Database& db, common::Session& session, ui::Prompt& prompt, ui::Progress& progress,
               ReportFormOptions options, QWidget* parent = nullptr);
    ~TQRprnForm() override;

    // The parameters as the widgets hold them (the family key as set).
    ReportParams params() const;
    // The parameters of the last "&Report" that reached the dispatch.
    const std::optional<ReportParams>& lastDispatched() const { return lastDispatched_; }

    void PreviewClick();         // "&Report"
    void RadioGroupCycleClick(); // the cycle and print-by rules
    void wwDBComboBox1Change();
    void CheckBoxCostClick();
    void wwDBLookupComboPrd1Exit();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWidgets();
    void FormShow();
    void setPrintByItems(const QStringList& items);
    void setCycleIndex(int index);
    int cycleIndex() const;
    int printByIndex() const;
    void fullRange(QComboBox* from, QComboBox* to, const QStringList& values);
    void runPayrollCheck();
    QWidget* focusBox(RangeBox box) const;

    db::Database& db_;
    common::Session& session_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    ReportFormOptions options_;
    std::unique_ptr<shell::TDataModuleEmp> employees_;
    QStringList empCodes_, deptCodes_, costCodes_;
    QString savedHeading_;
    bool headingChanged_ = false;
    bool clickRulesOn_ = true;
    std::optional<ReportParams> lastDispatched_;

    QComboBox *prd1_ = nullptr, *prd2_ = nullptr, *emp1_ = nullptr, *emp2_ = nullptr, *dept1_ = nullptr,
              *dept2_ = nullptr, *cst1_ = nullptr, *cst2_ = nullptr, *format_ = nullptr;
    QLabel *empLabel_ = nullptr, *deptLabel_ = nullptr, *cstLabel_ = nullptr, *formatLabel_ = nullptr,
           *cycleLabel_ = nullptr;
    QGroupBox *cycleGroup_ = nullptr, *printGroup_ = nullptr, *tmsGroup_ = nullptr;
    QButtonGroup *cycleButtons_ = nullptr, *printButtons_ = nullptr;
    QCheckBox *spec_ = nullptr, *bonus_ = nullptr, *prnAllwDed_ = nullptr, *pgBrkDept_ = nullptr, *company_ = nullptr,
              *footer_ = nullptr, *sort_ = nullptr, *dept_ = nullptr, *cost_ = nullptr, *category_ = nullptr,
              *costBrk_ = nullptr, *section_ = nullptr, *zero_ = nullptr, *excel_ = nullptr, *wkDay_ = nullptr;
    QDateEdit *tmsFrom_ = nullptr, *tmsTo_ = nullptr;
    QPushButton *preview_ = nullptr, *close_ = nullptr, *printer_ = nullptr, *empByNo_ = nullptr, *empByName_ = nullptr;
    int costModeTag_ = 0;
};

} // namespace velto::reports
