#pragma once
// "Bank Export ": the user picks a bank-file template, fills the entries
// the format set-up shows, and presses "Process". The view fills
// BankExportParams and hands them to the export run; the per-format
// presets come from bank_format_setup.h.

#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_params.h"
#include "bankfile/bank_run.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::bankfile {

class BankFormats;
class BankRunSteps;

struct OutDiskContext {
    common::Session& session;
    ui::Prompt& prompt;
    ui::Progress& progress;
    BankRunSteps* steps = nullptr;           // null: the run's outside steps are left out
    QString mode = QStringLiteral("STD");    // "STD", "SRS" or empty
    int tag = 0;                             // 99: "DBS Bank Listing"
    QString reportsFolder;                   // stands for "C:\REPORTS"; empty: none
    QString tempFolder;                      // stands for "C:\TEMP" ("Generate Template")
    QStringList drives;                      // drive choice entries (folders)
    QString maintenanceUserId;
    bool claimSwitch = false;                // the settings file's claim switch
    // The cycle lock in force (setting PAYROLL/CHECK_NRIC "YES"): it runs
    // the export it is given, with the parameters it hands it, and answers
    // its result.
    std::function<BankRunResult(const BankExportParams&, const std::function<BankRunResult(const BankExportParams&)>&)>
        cycleLock;
    const BankFormats* formats = nullptr;    // the formats the form offers and runs; null: the built-in ones
};

class TFormOutDisk : public QDialog {
    Q_OBJECT
public:
    explicit TFormOutDisk(OutDiskContext ctx, QWidget* parent = nullptr);

    void FormShow();
    // The template list: the codes it shows, in list order.
    QStringList listedCodes() const;
    // Chooses the template of the code (a click on the list).
    void chooseTemplate(const QString& code);
    void DBLookupListBox1Click();
    // "Process": the run with the form's entries; its result.
    BankRunResult BitBtn1Click();
    void ComboBoxUOBChange();
    void wwDBComboBoxFileCloseUp();
    void RadioGroupPrdClick();
    // "Generate Template": the chosen template as the catalogue's script, in
    // "BANKTEMPLATE.txt" of the temp folder; the file written, or empty.
    QString btnTemplateClick();

    // The entries as the run reads them.
    BankExportParams params() const;
    QString currentCode() const;
    bool formatChosen() const { return formatChosen_; }
    int paymentLineCount() const { return paymentLineCount_; }
    const BankRunResult& lastResult() const { return lastResult_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildWidgets();
    void connectWidgets(QPushButton* close, QPushButton* setup, QPushButton* browse, QPushButton* templ, QCheckBox* errorLog);
    void loadTemplates();
    void apply(const FormatSetup& setup);
    void applyChange(const FormChange& change);
    void syncBoundList(QComboBox* box);
    void svenskaEntryChanged();
    QString periodChoice() const;
    QString reportsCompany() const;
    QString chosenValue(const QComboBox* box) const;

    OutDiskContext ctx_;
    bool formatChosen_ = false;
    bool dbsSequenceRaised_ = false;
    Variants variants_;   // the customer's, asked once when the form opens
    bool applying_ = false;
    bool shown_ = false;
    int paymentLineCount_ = 2;
    // The file name the set-up last proposed: one the user typed instead is
    // his and stays when a date or code changes.
    QString proposedFileName_;
    BankRunResult lastResult_;

    QListWidget* list_ = nullptr;
    QPushButton* process_ = nullptr;
    QGroupBox* periodGroup_ = nullptr;
    QButtonGroup* periods_ = nullptr;
    QStringList periodItems_;
    QHash<QString, QWidget*> controls_;
};

} // namespace velto::bankfile
