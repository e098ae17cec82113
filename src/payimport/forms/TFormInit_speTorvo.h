#pragma once
// "Process Special Run" for the login period: the bonus and allowance data
// import. The form fills ImportOptions from its choices, has the user
// confirm the cycle, and hands the import or the clear to AllowanceImport.

#include "payimport/allowance_import.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::payrun {

class RunClearing;
class TFormConfirm;
class TFormInit;

struct ImportFormContext {
    common::Session& session;
    ui::Prompt& prompt;
    PayRunSteps steps;
    RunClearing* clearing = nullptr;  // none: "&Clear Record" is refused
    ui::Progress* progress = nullptr; // none: a progress dialog
    // Shows the confirmation; true when the user chose "Import". None: the
    // dialog is shown modally.
    std::function<bool(TFormConfirm&)> confirm;
    // The maintenance user: each step of the import is told.
    bool maintenanceUser = false;
};

class TFormInit_speTorvo : public QDialog {
    Q_OBJECT
public:
    explicit TFormInit_speTorvo(ImportFormContext ctx, QWidget* parent = nullptr);
    ~TFormInit_speTorvo() override;

    void FormShow();
    void ProcessClick();
    void ClearClick();

    // The choices as the import takes them.
    ImportOptions options() const;
    // Whether the run window of a clear is shown modally (tests read it).
    bool runLogModal = true;
    TFormInit* runWindow() const { return runWindow_; }
    TFormConfirm* confirmation() const { return confirm_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void updateChoices();
    ui::Progress& progress();

    ImportFormContext ctx_;
    bool shown_ = false;
    TFormConfirm* confirm_ = nullptr;
    TFormInit* runWindow_ = nullptr;
    std::unique_ptr<ui::Progress> ownProgress_;
    QLineEdit* editFile_ = nullptr;
    QToolButton* browse_ = nullptr;
    QComboBox* code_ = nullptr;
    QGroupBox* periodGroup_ = nullptr;
    QButtonGroup* periods_ = nullptr;
    QGroupBox* fundGroup_ = nullptr;
    QButtonGroup* funds_ = nullptr;
    QCheckBox* excludeResigned_ = nullptr;
    QGroupBox* excelGroup_ = nullptr;
    QLineEdit* employeeColumn_ = nullptr;
    QLineEdit* amountColumn_ = nullptr;
    QLineEdit* currencyColumn_ = nullptr;
    QWidget* currencyLabel_ = nullptr;
};

} // namespace velto::payrun
