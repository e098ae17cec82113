#pragma once
// The rules of the user and rights maintenance screen: the rights catalogue
// and the screen's own editing copy of it (PASSWORK under a work key), new
// users, saving with its checks, password reset, delete, change of id, copy
// of another user's profile, and the logged-on user's rights read back on
// closing. The screen only moves values between its widgets and this
// service, and writes what it returns for the session into the session.

#include "common/audit/audit.h"
#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"
#include "shell/users/password_store.h"

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}
namespace velto::shell {

// Where a program's edition keeps an earlier version of the screen: the
// main program's values are the defaults.
struct UserAdminVariant {
    // The "- Labour Market Survey" row is deleted and re-created with the
    // catalogue (otherwise created or updated in place).
    bool recreatesSurveyRow = true;
    bool offersLeaveDeductionReport = true;
    // A copied profile writes its audit line and field-change records.
    bool auditsProfileCopy = true;
    // The screen: an editable "Audit trail" choice, the mapped user id, the
    // access-control master id and deactivation controls, the renewal
    // period's upper limit and the copy and transfer buttons' texts.
    bool auditTrailChoice = false;
    bool mappedUserId = true;
    bool masterSetup = true;
    int renewMonthsMax = 999;
    QString copyCaption = QStringLiteral("&Copy Profile From");
    QString transferCaption = QStringLiteral("Transfer User ID && Pwd");
    QString copyQuestion = QStringLiteral("Copy Menu profile shall overwrite the current user setting?");
    // The user picker of the copy names the target in its caption.
    bool namedCopyPicker = true;
};

struct UserAdminOptions {
    bool qofCatalogue = false;             // customer code QOF: PASSDEF2 rows are offered
    bool zolbrakCatalogue = false;         // second customer code ZOLBRAK
    bool checkNric = false;                // CUSTOM PAYROLL/CHECK_NRIC "YES"
    bool processClaimEntitlementShown = false;
    bool enhancedLeaveTableShown = false;
    QString maintenanceUserId;             // never an ordinary user
    PasswordHashLimits passwordHashLimits = minimumPasswordHashLimits();   // the installation's hash cost
    int minPassword = 0;                   // enforced when the password-parameter page is shown
    bool passwordParameterPage = false;
    // The workstation's printers by name and the default one's index in
    // that list (-1: none); empty when the screen does not know them.
    QStringList printers;
    int defaultPrinter = -1;
    // Told of a password the administrator typed for a user once the
    // profile holding it is stored (the password's stored form).
    std::function<void(db::Database& db, const QString& userId, const QString& storedPassword)> passwordStored;
    UserAdminVariant variant;
};

// One rights row being edited.
struct WorkRight {
    QString category;
    int itemNo = 0;
    QString description;
    QString menu;
    bool read = false;
    QString writeMode;    // "Y"/"N"
    QString deleteMode;   // "Y"/"N"
    QString writeFlag;    // "Y": a write right can be granted
    QString deleteFlag;   // "Y": a delete right can be granted
};

enum class RightKind { Read, Write, Delete };

// The printer the screen makes the session's current one.
struct SessionPrinter {
    qint16 index = -1;
    // None when the screen does not know the printer list: the session's
    // printer name stays as it is.
    std::optional<QString> name;
};

// The logged-on user's rights as the closing screen finds them stored.
struct LoggedOnUserRights {
    QString hideWage;
    QString viewOnly;
    QString auditFlag;
    // Empty when the user has no query profile; none when it cannot be
    // built (the session keeps its own, and its printer).
    std::optional<common::SqlFilter> queryProfile;
    std::optional<SessionPrinter> printer;
};

class UserAdmin {
public:
    // The audit rows name the user and period of the logon.
    UserAdmin(db::Database& db, common::UserContext user, common::PeriodContext period, ui::Prompt& prompt,
              UserAdminOptions options);
    ~UserAdmin();

    // Refreshes the catalogue, takes a free work key and fills the work rows.
    void open();
    // Deletes the work rows and reads the logged-on user's rights back from
    // the profile (none when it has no PASS row or cannot be read: the
    // screen closes whatever the read finds).
    std::optional<LoggedOnUserRights> close(const QString& loggedOnUserId);
    // The printer list's entry for a printer index (the default printer
    // when the index lies beyond the list); none for no printer.
    std::optional<SessionPrinter> sessionPrinter(int index) const;
    const QString& workKey() const { return workKey_; }
    const UserAdminOptions& options() const { return options_; }
    // The minimum length the "Password Parameter" page now shows.
    void setMinPassword(int minPassword) { options_.minPassword = minPassword; }

    QList<WorkRight> workRights() const;
    // Sets one right of a work row (write/delete only where the row offers it).
    void setRight(const QString& menu, RightKind kind, bool on);
    // "Set Read" / "Clear Read" and the like, over every work row.
    void setAll(RightKind kind, bool on);
    // Read off, write and delete "N" on every row.
    void clearRights();

    // A new profile with the defaults of a new user; every work row gets the
    // read right and the write and delete rights it offers.
    common::EditedRecord newUser(int defaultPrinterIndex = -1);
    // The user's profile in edit, the work rows carrying the user's stored
    // rights; nullopt when the id has no PASS row.
    std::optional<common::EditedRecord> loadUser(const QString& id);

    // "Reset Password ? ": empties the password; the administrator types a
    // new one before saving.
    void resetPassword(common::EditedRecord& profile);
    // Recomputes EXPIRED_DATE from EFF_DATE and RENEW_PERIOD.
    static void updateExpiry(common::EditedRecord& profile);

    // Saves the profile (the checks, the audit lines, the rights). typedId is
    // the id box, typedPassword the password box (empty: keep the stored one).
    void save(common::EditedRecord& profile, const QString& typedId, const QString& typedPassword,
              const QString& printerName = QString());
    // Asks "Delete user account?"; on Yes removes the user and every row kept
    // under the id. Returns whether it deleted.
    bool deleteUser(const QString& id);
    // Asks for the new id and moves every row of the user to it. Returns the
    // new id when the change was committed.
    std::optional<QString> changeId(const QString& id);
    // The master id of the customer's access-control system ("Master Setup"
    // page, offered when PASS has PELQUA_DEACTIVATION_DATE).
    bool hasMasterSetup() const;
    QString masterAccessId() const;
    // Kept in E_SETUP0 (PARAM "MASTER_PELQUAID", CATEGORY "ACCESS_CONTROL"),
    // the row added when missing.
    void setMasterAccessId(const QString& id);

    // Copies the source user's options, query profiles and rights onto the
    // target (which must be saved already).
    void copyProfile(const QString& sourceId, const QString& targetId);

private:
    void buildCatalogue();
    void pickWorkKey();
    void loadRights(const QString& id);
    void checkBeforeStore(common::EditedRecord& profile, bool newPassword, const QString& typedPassword);
    void writeProfile(const common::EditedRecord& profile, const QString& keyId);
    void storeRights(const QString& id);
    std::optional<LoggedOnUserRights> loggedOnUserRights(const QString& userId) const;

    db::Database& db_;
    common::UserContext user_;
    common::PeriodContext period_;
    ui::Prompt& prompt_;
    UserAdminOptions options_;
    QString workKey_;
    common::AuditActionTable action_;
};

// The user pick list: "ID  PASS_NAME" per user, by id.
QStringList UserPickList(db::Database& db);

} // namespace velto::shell
