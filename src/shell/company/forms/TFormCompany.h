#pragma once
// The company window: the program's main window for the whole run. Lists
// the companies of the data folder, logs on to one, creates and deletes
// companies, and leaves the program with a backup reminder. The rules live
// in the company services (company_store, company_creation,
// logon_sequence); the window moves values between its widgets and them.
#include "shell/logon/forms/logon_sequence.h"

#include <QDialog>
#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velto::common {
class SettingsFile;
}

namespace velto::shell {

// The application's title: the caption's start and the running-copy check.
inline constexpr const char* ApplicationTitle = "VELTO Payroll/Human Resource Ver 9.9";

// What the database maintenance screen is lent by the company window.
struct MaintenanceRequest {
    // The company's connection: the screen closes it while a backup or
    // restore works on the database and opens it again afterwards.
    std::unique_ptr<db::Database>& company;
    QString code;
    QString connectPath;
    QString companyFolder;
    CompanyList& list;
    MasterPasswordCheck& masterCheck;
    ui::Prompt& prompt;
    QWidget* parent = nullptr;
    bool backupStarted = false;   // set by the screen after a backup
    const CompanyLocation* location = nullptr;
    QString programFolder;        // where the backup library lies
};

// What the company window is given at program start.
class LogonPolicy;
struct UserAdminOptions;

struct CompanyWindowServices {
    CompanyUpgrader* upgrader = nullptr;
    ArchiveExtractor extractor;           // empty: companies built from the catalogue
    SessionHost* host = nullptr;          // none: a session ends after its preparation
    // The database maintenance screen on a company's database. Empty:
    // "Diagnostic " stays disabled.
    std::function<void(MaintenanceRequest& request)> maintenance;
    // The system information window on the selected company's database
    // (none when it cannot be opened). Empty: "&System info" is disabled.
    std::function<void(QWidget* parent, db::Database* company, ui::Prompt& prompt)> systemInfo;
    // The program's logon rules (none: the main program's).
    const LogonPolicy* logonPolicy = nullptr;
};

// The "Purge Database" form.
class TFormDel : public QDialog {
    Q_OBJECT
public:
    explicit TFormDel(QWidget* parent = nullptr);
};

class TFormCompany : public QMainWindow {
    Q_OBJECT
public:
    TFormCompany(const common::SettingsFile& settings, const QString& programFolder, CompanyWindowServices services,
                 ui::Prompt& prompt, QWidget* parent = nullptr);
    ~TFormCompany() override;

    // The data folder's list is reachable (false after a connection error).
    bool listConnected() const { return list_ != nullptr; }
    CompanyList* companyList() const { return list_.get(); }
    const CompanyLocation& location() const { return location_; }
    const CompanyLogon* lastLogon() const { return logon_.get(); }

    // The selected company's code ("" when none).
    QString selectedCode() const;
    bool selectCode(const QString& code);
    bool inserting() const { return inserting_; }

    // The button handlers (also reached through the buttons).
    void onNew();
    void onSave();
    void onDelete();
    void onLogon();
    void onDiagnostic();
    void onSystemInfo();
    // F10 on the company list.
    void onReactivateMinorVersions();
    void onExit();
    void cancelInsert();

    // Replaces the "Purge Database" form (tests); the default shows TFormDel.
    void setPurgeConfirmation(std::function<bool()> f) { purge_ = std::move(f); }
    // Replaces the master-password dialog (tests); the default runs
    // TFormPassword in verification mode.
    void setMasterPasswordCheck(MasterPasswordCheck* check) { masterCheck_ = check; }
    // Replaces the login dialog's run (tests); the default runs TFormLogin.
    void setLoginRunner(LoginRunner* runner) { loginRunner_ = runner; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* e);
    // The diagnostic status line follows the tables the upgrade opens.
    void traceTable(const QString& table, bool opened, bool exclusive);
    void reload(const QString& selectCode = QString());
    void updateTotals();
    void updateButtons();
    QString serverInformation() const;

    const common::SettingsFile& settings_;
    QString programFolder_;
    CompanyWindowServices services_;
    ui::Prompt& prompt_;
    CompanyLocation location_;
    std::unique_ptr<CompanyList> list_;
    std::unique_ptr<CompanyLogon> logon_;
    std::unique_ptr<LoginRunner> defaultLogin_;
    std::unique_ptr<MasterPasswordCheck> defaultMasterCheck_;
    LoginRunner* loginRunner_ = nullptr;
    MasterPasswordCheck* masterCheck_ = nullptr;
    std::function<bool()> purge_;
    QString lastUserId_;
    bool inserting_ = false;
    bool networkFolderLocked_ = false;

    QTableWidget* grid_;
    QLineEdit* editCode_;
    QLineEdit* editSearch_;
    QPushButton* btnDelete_;
    QPushButton* btnNew_;
    QPushButton* btnSave_;
    QPushButton* btnDiagnostic_;
    QPushButton* btnSysInfo_;
    QPushButton* btnLogon_;
    QPushButton* btnExit_;
    QLabel* totalCompany_;
    QLabel* totalStaff_;
    QLabel* serverInfo_;
    QLineEdit* diagnosticLine_;
};

} // namespace velto::shell
