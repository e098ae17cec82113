#pragma once
// The staff movement dialog: the turnover-rate choice, the two groups, the
// zero-gross option and the layout. Preview rebuilds the user's turnover
// rows and prints them; the dialog stays open for another run until it is
// closed. The turnover method (straight or moving average) is the menu
// item's and fixed for the dialog's life.

#include "platform/report/report.h"
#include "reports/hr/hr_report_context.h"
#include "reports/hr/staff_turnover.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

class TFormTfr : public QDialog {
    Q_OBJECT
public:
    TFormTfr(db::Database& db, HrReportContext ctx, ui::Prompt& prompt, ui::Progress& progress, int turnoverMethod,
             QWidget* parent = nullptr);

    int TurnoverMethod() const { return method_; }
    // The choices as the controls hold them now.
    StaffTurnoverOptions options() const;
    // Where the report goes (a test's); empty: the preview window.
    void setViewer(std::function<void(const report::Document&)> v) { viewer_ = std::move(v); }
    const std::optional<report::Document>& lastDocument() const { return last_; }

    void BitBtn3Click();   // "&Preview"

private:
    db::Database& db_;
    HrReportContext ctx_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    int method_;
    std::function<void(const report::Document&)> viewer_;
    std::optional<report::Document> last_;

    QComboBox* rate_ = nullptr;
    QComboBox* group1_ = nullptr;
    QComboBox* group2_ = nullptr;
    QCheckBox* zeroGross_ = nullptr;
    QComboBox* option_ = nullptr;
    QPushButton* preview_ = nullptr;
};

} // namespace velto::reports
