#pragma once
// "Allowance/Deduction Checking": the runs, periods, codes and grouping of
// the allowance and deduction checking report (and, as the diem allowance
// report, without the grouping choices); "Preview" lays the chosen layout
// out and shows it, and may be pressed again with other choices.

#include "platform/report/report.h"
#include "reports/checking/allowance_check.h"

#include <QDialog>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

namespace velto::ui {
class Prompt;
}

namespace velto::reports {

struct AllowanceCheckFormOptions {
    bool diem = false;           // the diem allowance report
    QString period;              // the main window's period
    QString loginCycle;          // "M" selects "Mid Month"
    QString loginYear;
    std::function<void(const report::Document&)> viewer;   // tests
};

class TRptParamAllwDedChk : public QDialog {
    Q_OBJECT
public:
    TRptParamAllwDedChk(db::Database& db, ReportSession session, ui::Prompt& prompt, AllowanceCheckFormOptions options,
                        QWidget* parent = nullptr);

    AllowanceCheckParams params() const;
    const std::optional<report::Document>& lastDocument() const { return lastDocument_; }

private:
    void cycleChanged();
    void applyDetailedRule();
    void preview();

    db::Database& db_;
    ReportSession session_;
    ui::Prompt& prompt_;
    AllowanceCheckFormOptions options_;
    QButtonGroup* cycle_;
    QStringList cycleItems_;
    QCheckBox *special_, *bonus_, *detailed_, *newPageCode_, *newPageGroup_, *codeFirst_, *excludeFund_;
    QComboBox *periodFrom_, *periodTo_, *codeFrom_, *codeTo_, *group2_, *group3_, *order_;
    QLabel* group2Label_;
    std::optional<report::Document> lastDocument_;
};

} // namespace velto::reports
