#pragma once
// Creating and deleting a company of the company window: its folder, its
// database and its row in the data folder's company list.
#include "shell/company/company_store.h"
#include "shell/users/password_store.h"

#include <QList>
#include <QString>
#include <functional>

namespace velto::ui {
class Prompt;
}

namespace velto::shell {

// Brings an open company database to the program's version (the upgrade
// chain of the database-upgrade subsystem, installed at program start).
// Raises velto::Error with the message to show when the database cannot be
// used: newer than the program, or a step that failed (its marker stays, so
// the next logon tries it again).
class CompanyUpgrader {
public:
    virtual ~CompanyUpgrader() = default;
    virtual void upgrade(db::Database& company, ui::Prompt& prompt) = 0;
    // Builds the index catalogue's indexes on a new company's tables.
    virtual void buildIndexes(db::Database& company, ui::Prompt& prompt) = 0;

    // Told of each table the upgrade opens: before (opened false) and once
    // open; exclusive when the open changes the table. The company window's
    // status line follows it.
    using TableTrace = std::function<void(const QString& table, bool opened, bool exclusive)>;
    void setTableTrace(TableTrace trace) { tableTrace_ = std::move(trace); }
    const TableTrace& tableTrace() const { return tableTrace_; }

private:
    TableTrace tableTrace_;
};

// Unpacks every file of a password-protected zip archive into a folder;
// raises velto::Error with the archive library's message.
using ArchiveExtractor = std::function<void(const QString& archive, const QString& folder, const QString& password)>;

// The database of a new company: every catalogued table, the
// company-parameter rows, the upgrade chain, which sets the version
// markers, and the indexes of the index catalogue. Used to build the template archives and server companies.
void BuildCompanyDatabase(db::Database& company, CompanyUpgrader& upgrader, const QString& companyName, int year);

// The rows a company year starts with where it holds nothing of its own:
// the skills development levy settings of the year (0.25 % of the wage up
// to 4,500.00, at least 2.00), the working hours of the pay types, the
// rate formulas a new pay group takes and the self-help funds' pay items.
// A value or row the company holds stays.
void AddCompanyYearDefaults(db::Database& company, const QString& year);

// The template archive for the settings: "ZEM8DICT.ZIP" with DICTIONARY =
// "YES", else "ZEM8DATA.ZIP". Its database file is the archive's base name
// + ".db".
QString TemplateArchiveName(bool dictionary);

struct CompanyCreationContext {
    const CompanyLocation& location;
    CompanyList& list;
    ui::Prompt& prompt;
    CompanyUpgrader& upgrader;
    bool dictionary = false;      // DICTIONARY = "YES"
    QString archivePassword;      // the default database password
    // Embedded companies come from the template archive through it; when
    // empty, they are built from the catalogue like server companies.
    ArchiveExtractor extractor;
    // The new company's master password as typed (stored only as a hash).
    // The company window always gives one; a company made without one asks
    // for it at the first logon of MASTER.
    QString masterPassword;
    // The installation's hash cost for the master password.
    PasswordHashLimits passwordHashLimits = minimumPasswordHashLimits();
    // Administrators (SYSCONT rows) the program's logon needs from the
    // first logon, each with the password typed at creation (stored only
    // as a hash, under the rules of the master password).
    struct Administrator {
        QString log;
        QString userId;
        QString password;
    };
    QList<Administrator> administrators;
};

// What creation refuses before anything is made: a blank code ("Invalid
// Blank Code !"), a code that cannot name a folder, a blank name ("Invalid
// Blank Company Name !") and a company that exists ("Company already exist
// !"). Raises InputError with the message.
void CheckNewCompany(const CompanyCreationContext& ctx, const QString& code, const QString& name);

// Creates the company: the checks above and the password rules for the
// master password, then makes the folder, adds the list row, fills the
// database (template archive, or the catalogue on a server), brings an
// unpacked archive up to the catalogue and the upgrade chain (an archive of
// an earlier build lags behind), writes the name into every `PAYPARA1` row
// and stores the master password's hash and the administrators.
// Raises InputError / velto::Error with the message to show; a row added
// before a later failure stays.
void CreateCompany(CompanyCreationContext& ctx, const QString& code, const QString& name);

// The confirmation of a dangerous operation with the company's master
// password (the password dialog in verification mode).
class MasterPasswordCheck {
public:
    virtual ~MasterPasswordCheck() = default;
    virtual bool verify(db::Database& company) = 0;
};

// The master-password dialog, then two warnings; on a wrong password shows
// message and returns false.
bool ConfirmWithMasterPassword(db::Database& company, MasterPasswordCheck& check, ui::Prompt& prompt,
                               const QString& message);

struct CompanyDeletionContext {
    const CompanyLocation& location;
    CompanyList& list;
    ui::Prompt& prompt;
    MasterPasswordCheck& masterCheck;
    // The "Purge Database" form; true when "Delete Database" was pressed.
    std::function<bool()> purgeConfirmed;
};

// Deletes the company: without its folder (and database) only the list row
// after the purge form; otherwise the purge form and the master password,
// then its files, folder and database and the row. False when nothing was
// deleted.
bool DeleteCompany(CompanyDeletionContext& ctx, const QString& code);

} // namespace velto::shell
