#pragma once
// The refresh of the built-in bank file templates that the logon's upgrade
// chain runs at its end (the waiting bank-template step of the bank-code
// update). A template whose code (any letter case) and version are stored
// already is left alone; a missing one, or one at another version, is
// written as a whole from the catalogue, each in its own transaction.

#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::bankfile {

struct BankTemplateRefreshReport {
    bool versionsReset = false;   // the one-time reset of templates without rows
    QStringList written;          // codes of the templates written, in order
    QStringList failed;           // "CODE: message" of the templates not written
    bool retiredRemoved = false;  // OCBCPN was there and is gone
};

class BankTemplateRefresh {
public:
    explicit BankTemplateRefresh(db::Database& db);

    // The reset, every catalogue template in seeding order, then the removal
    // of the retired OCBCPN template. A template that fails is rolled back
    // whole (never a header with half its rows) and named in the report;
    // the others are still written.
    BankTemplateRefreshReport run();

    // Once per database, while PAYPARA.MINOR_VERSION is below 8: every
    // header without field rows gets version 0, so that the catalogue
    // replaces it; then MINOR_VERSION becomes 8. True when it ran.
    bool ResetBankTemplateVersions();
    // The OCBCPN template is withdrawn: its header and rows go at every
    // refresh whatever their version. True when there was one.
    bool RemoveRetiredTemplates();

private:
    db::Database& db_;
};

// The logon's step: runs the refresh and shows one error naming every
// template it could not write (the next logon tries them again).
BankTemplateRefreshReport RefreshBankTemplates(db::Database& db, ui::Prompt& prompt);

} // namespace velto::bankfile
