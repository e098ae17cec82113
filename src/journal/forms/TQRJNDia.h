#pragma once
// The general-ledger journal dialog: the period and the pay runs of the
// journal, its options, and Preview (the journal lines with the error log
// report) and Export (the export form, for a journal without errors).
// The dialog fills JournalDialogChoices from its controls and hands them to
// the journal engine; it reads nothing of the engine but its result.

#include "journal/journal_run.h"
#include "journal/writers/journal_report.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velto::module {
struct ModuleContext;
}
namespace velto::report {
struct Document;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

class TQRJNDia : public QDialog {
    Q_OBJECT
public:
    explicit TQRJNDia(module::ModuleContext& ctx, QWidget* parent = nullptr);

    const QString& glId() const { return glId_; }
    void setGlId(const QString& glId) { glId_ = glId; }

    // The plain values of the controls.
    JournalDialogChoices choices() const;
    // The last run's journal (after Preview or Export).
    const JournalResult& result() const { return result_; }

    // Tests: shows the laid-out reports in place of the preview window, and
    // the export form in place of a modal showing.
    void setReportViewer(std::function<void(const report::Document&)> viewer) { viewer_ = std::move(viewer); }
    void setShowForm(std::function<void(QDialog&)> show) { showForm_ = std::move(show); }
    // The journal the buttons run (the one the GL ID and report type select
    // unless set).
    using JournalRunner = std::function<JournalResult(const JournalRunContext&, ui::Prompt&, ui::Progress&)>;
    void setJournalRunner(JournalRunner runner) { runner_ = std::move(runner); }

    void preview();
    void exportJournal();

    QLineEdit* EditPeriod = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QList<QRadioButton*> periodChoices;   // "Mid Month" .. "All Pay Run"
    QCheckBox* SpecBox1 = nullptr;
    QCheckBox* BonuBox1 = nullptr;
    QList<QCheckBox*> weekBoxes;          // CheckBoxWeek1 .. CheckBoxWEEK5
    QCheckBox* CheckBoxTrial = nullptr;
    QCheckBox* CheckBoxPrint = nullptr;   // "Print Checking Report ?"
    QComboBox* cboJournalType = nullptr;  // the item choice
    QComboBox* cboEmpDetail = nullptr;    // the employee-detail choice
    QComboBox* cboCategory = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnClose = nullptr;

private:
    // Runs the journal of the choices; false when it could not start. A
    // failure of the run is shown and the lines posted so far are kept.
    bool run(bool byPreview);
    void showReport(const report::PreparedReport& r);
    void showErrorReport();
    void setRunning(bool running);
    JournalReportTitle title() const;

    module::ModuleContext& ctx_;
    QString glId_;
    JournalResult result_;
    bool runFailed_ = false;
    // Of the last run: the export layout ID and the period.
    QString layoutId_;
    int year_ = 0, month_ = 0;
    // The employees of the last run whose pay the user may see, for the
    // exports that list pay by employee.
    common::SqlFilter employeeScope_;
    std::function<void(const report::Document&)> viewer_;
    std::function<void(QDialog&)> showForm_;
    JournalRunner runner_;
};

} // namespace velto::journal
