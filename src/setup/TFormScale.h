#pragma once
// Salary Scale Table: the steps of a scale for a year, the making of a
// year's schedules, the global salary increment and the schedule report.
// Rules in salary_scale.h.

#include "platform/report/report.h"
#include "platform/ui/record_rules.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace velto::db {
class Table;
}

namespace velto::common {
class Session;
}

namespace velto::ui {
class LookupBox;
class LookupSource;
class Progress;
class Prompt;
class RecordController;
}

namespace velto::setup {

class TFormScale : public QDialog {
    Q_OBJECT
public:
    // rights.write: the write right on "Schedule" and an unlocked period;
    // without it the steps are read-only and the pages that change data
    // are hidden. progress: the progress window (nullptr: a dialog's own).
    TFormScale(common::Session& session, ui::Prompt& prompt, const ui::RecordRights& rights,
               ui::Progress* progress = nullptr, QWidget* parent = nullptr);
    ~TFormScale() override;

    // The action button of the page shown: "&Delete", "&Process " or "&Report".
    void runAction();
    // Shows the steps of the "Schedule" page's scale and year; with ask,
    // offers to create a schedule that has no steps.
    void loadSchedule(bool ask);
    // The report goes here instead of the preview window (tests).
    void setReportViewer(std::function<void(const report::Document&)> viewer) { viewer_ = std::move(viewer); }

    ui::RecordController& steps() const { return *controller_; }
    void done(int r) override;

private:
    void pageChanged(int index);
    void scheduleChosen();
    QString scheduleYear() const;
    QString scheduleScale() const;

    common::Session& session_;
    ui::Prompt& prompt_;
    ui::RecordRights rights_;
    std::unique_ptr<ui::Progress> ownProgress_;
    ui::Progress* progress_;
    int openDepth_ = 0;
    QString chosen_;   // year|scale last shown
    std::unique_ptr<ui::LookupSource> scales_;
    std::unique_ptr<ui::LookupSource> progressions_;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<ui::RecordController> controller_;
    std::function<void(const report::Document&)> viewer_;

    QTabWidget* pages_ = nullptr;
    QPushButton* action_ = nullptr;
    ui::LookupBox* scale_ = nullptr;
    QSpinBox* steps_ = nullptr;
    QLineEdit* year_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* initYear_ = nullptr;
    QSpinBox* initSteps_ = nullptr;
    QComboBox* option_ = nullptr;
    ui::LookupBox* progression_ = nullptr;
    QDateEdit* effective_ = nullptr;
    QDateEdit* paid_ = nullptr;
    QLineEdit* incrementYear_ = nullptr;
    QLineEdit* reportYear_ = nullptr;
    ui::LookupBox* fromScale_ = nullptr;
    ui::LookupBox* toScale_ = nullptr;
};

// The main window's "Salary Schedule" command.
void ShowSalarySchedule(common::Session& session, ui::Prompt& prompt, bool periodLocked, QWidget* parent = nullptr);

} // namespace velto::setup
