#pragma once
// The landscape payroll summary's dialog ("Print Dialog for Payroll Summary
// Report"): the runs, the two group levels and the order within, the
// format and options. "&Report" lays the summary out, previews it and
// files the detail layout's PDF copy; with "Print To Excel " ticked the
// button writes the summary spreadsheet into the chosen folder instead.

#include "reports/summary/landscape_summary.h"
#include "platform/report/report.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

// Writes the summary spreadsheet of the options into a folder.
using SummarySpreadsheetWriter = std::function<void(db::Database&, const ReportSession&, ui::Prompt&,
                                                    const LandscapeSummaryOptions&, const QString& folder)>;

class TQRprnForm2 : public QDialog {
    Q_OBJECT
public:
    TQRprnForm2(db::Database& db, const ReportSession& session, ui::Prompt& prompt, QWidget* parent = nullptr);

    LandscapeSummaryOptions options() const;
    void setSpreadsheetWriter(SummarySpreadsheetWriter w) { spreadsheet_ = std::move(w); }
    // Tests: the laid-out report instead of the preview window.
    void setViewer(std::function<void(const report::Document&)> viewer) { viewer_ = std::move(viewer); }

private:
    void excelToggled(bool on);
    void report();

    db::Database& db_;
    const ReportSession& session_;
    ui::Prompt& prompt_;
    SummarySpreadsheetWriter spreadsheet_;
    std::function<void(const report::Document&)> viewer_;
    QButtonGroup* cycles_ = nullptr;
    QList<QRadioButton*> cycleButtons_;
    QCheckBox *spec_ = nullptr, *bonus_ = nullptr, *newPage1_ = nullptr, *newPage2_ = nullptr, *excel_ = nullptr,
              *gross_ = nullptr, *grandTotal_ = nullptr, *newPageTotal_ = nullptr, *zero_ = nullptr, *nonPayroll_ = nullptr;
    QComboBox *group1_ = nullptr, *group2_ = nullptr, *order_ = nullptr, *format_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QGroupBox *groups_ = nullptr, *printBy_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace velto::reports
