#pragma once
// "Print OT/Shift/NPL/Rest Day": the choices of the overtime, shift,
// no-pay and rest-day checking report; "Preview" builds the user's rows and
// shows the report, and may be pressed again with other choices.

#include "platform/report/report.h"
#include "reports/checking/ot_shift_check.h"
#include "reports/report_params.h"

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

struct OtShiftFormOptions {
    QString reportKey = QString::fromLatin1(kCheckDataEntryKey);
    QString period;          // the main window's period
    QString loginCycle;      // "M" selects "MID Month", any other "END Month"
    // Shows the laid-out report instead of the preview window (tests).
    std::function<void(const report::Document&)> viewer;
};

class TRptParamOTShfNPL : public QDialog {
    Q_OBJECT
public:
    TRptParamOTShfNPL(db::Database& db, ReportSession session, ui::Prompt& prompt, ui::Progress& progress,
                      OtShiftFormOptions options, QWidget* parent = nullptr);

    // The report's choices as the widgets hold them.
    OtShiftCheckParams params() const;
    const std::optional<OtShiftCheckResult>& lastResult() const { return lastResult_; }
    const std::optional<report::Document>& lastDocument() const { return lastDocument_; }

private:
    void preview();

    db::Database& db_;
    ReportSession session_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    OtShiftFormOptions options_;
    QCheckBox *ot_, *shift_, *npl_, *restDay_, *newPage1_, *newPage2_;
    QComboBox *cycle_, *group1_, *group2_, *order_;
    QPushButton* preview_;
    std::optional<OtShiftCheckResult> lastResult_;
    std::optional<report::Document> lastDocument_;
};

} // namespace velto::reports
