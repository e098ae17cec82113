#pragma once
// "Password Setup": ordinary users, their options, password, menu rights
// and query profiles. A thin view over UserAdmin.

#include "shell/users/user_admin.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace velto::common {
class Session;
}

namespace velto::shell {

class PasswordParameterPage;

class TFormPass : public QDialog {
    Q_OBJECT
public:
    TFormPass(db::Database& db, common::Session& session, ui::Prompt& prompt, UserAdminOptions options,
              QWidget* parent = nullptr);
    ~TFormPass() override;

    // The user picker (columns ID and NAME); nullopt when nothing is chosen.
    std::function<std::optional<QString>(const QString& caption)> pickUser;
    // "Print Audit Trail" and "Transfer User ID && Pwd" open these.
    std::function<void()> openAuditReport;
    std::function<void(const QString& userId)> openTransfer;
    // The query-profile editor for a user's login filter (PQUERY rows) or,
    // with hideWageProfile, the hide-wage list (CQUERY rows). The report
    // dialogs' query editor registers itself here; unset, nothing opens.
    std::function<void(const QString& userId, bool hideWageProfile)> openQueryProfile;

    UserAdmin& service() { return *admin_; }
    bool editing() const { return profile_.has_value(); }

    void done(int r) override;

protected:
    // Enter moves to the next control; in the id box it first loads the
    // user whose id the box shows.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildUi();
    void buildProfilePage();
    void buildRightsAndBatchPages();
    void buildOptionalPages();
    QPushButton* buildButtons(QVBoxLayout* top);
    void connectActions(QPushButton* close);
    void setEditing(bool on, bool inserting);
    void fillFromProfile();
    void collectIntoProfile();
    void loadGrid();
    void onGridChanged(int row, int column);
    void run(const std::function<void()>& action);

    void onLookup();
    void loadTypedUser();
    void onNew();
    void onSave();
    void onDelete();
    void onCancel();
    void onChangeId();
    void onCopyProfile();
    void onReset(bool checked);
    void onSetAll(RightKind kind, QPushButton* button, const QString& setText, const QString& clearText);

    db::Database& db_;
    ui::Prompt& prompt_;
    std::unique_ptr<UserAdmin> admin_;
    std::optional<common::EditedRecord> profile_;
    bool loadingGrid_ = false;

    QTabWidget* pages_ = nullptr;
    PasswordParameterPage* parameters_ = nullptr;   // the builds that show it
    QLineEdit* editId_ = nullptr;
    QToolButton* btnLookup_ = nullptr;
    QLineEdit* editName_ = nullptr;
    QLineEdit* editPassword_ = nullptr;
    QComboBox* comboHideWages_ = nullptr;
    QComboBox* comboQuery_ = nullptr;
    QComboBox* comboViewData_ = nullptr;
    QComboBox* comboAudit_ = nullptr;     // the builds with the audit-trail choice
    QComboBox* comboPrinter_ = nullptr;
    QLineEdit* editEmpId_ = nullptr;
    QLineEdit* editMasterAccessId_ = nullptr;
    QCheckBox* chkAccessLock_ = nullptr;
    QCheckBox* chkAutoReport_ = nullptr;
    QCheckBox* chkReset_ = nullptr;
    QSpinBox* spinRenew_ = nullptr;
    QCheckBox* chkLockBasic_ = nullptr;
    QCheckBox* chkCareer_ = nullptr;
    QCheckBox* chkAllowView_ = nullptr;
    QCheckBox* chkF9_ = nullptr;
    QCheckBox* chkIrasApi_ = nullptr;
    QLineEdit* editMapUserId_ = nullptr;
    QLineEdit* editPelquaId_ = nullptr;
    QDateEdit* datePelquaDeactivated_ = nullptr;
    common::Session& session_;
    bool hasMapUserId_ = false;
    QLabel* labelAccessed_ = nullptr;
    QDateEdit* dateEffective_ = nullptr;
    QDateEdit* dateExpired_ = nullptr;
    QComboBox* comboOt_ = nullptr;
    QComboBox* comboShift_ = nullptr;
    QComboBox* comboAllow_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* btnSetRead_ = nullptr;
    QPushButton* btnSetWrite_ = nullptr;
    QPushButton* btnSetDelete_ = nullptr;
    QPushButton* btnNew_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnChangeId_ = nullptr;
    QPushButton* btnCopy_ = nullptr;
    QPushButton* btnAudit_ = nullptr;
    QPushButton* btnTransfer_ = nullptr;
};

} // namespace velto::shell
