#pragma once
// The upgrade chain that every logon runs on the company database right
// after connecting it. Each step tests its own marker, does its work only
// when the database is older, and then writes the marker; a current
// database passes the chain with marker reads alone.
//
// Entry point for the logon: RunLogonUpgrade. It throws
//  - UpgradeRefused when the database is newer than the program (nothing is
//    written), and
//  - UpgradeStepFailed when a step fails: the steps after it do not run and
//    their markers stay, so the next logon tries again.
// The logon shows the message and ends.

#include "common/program_version.h"
#include "platform/error.h"
#include "platform/money.h"
#include "shell/password_store.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::dbupgrade {

// The database version this program writes and understands (9.78).
using common::ProgramDatabaseVersion;

struct UpgradeContext {
    db::Database& db;
    ui::Prompt& prompt;
    ui::Progress& progress;     // the "System Update" window
    bool debug = false;         // [SETTING] DEBUG = "Y": the step markers are shown
    QString passwordMethod;     // the installation's password method ("Cryptograph"...)
    // Told of the tables the steps open (the company window's status line).
    std::function<void(const QString& table, bool opened, bool exclusive)> tableTrace;
    // The installation's hash cost for passwords the steps re-store.
    shell::PasswordHashLimits passwordHashLimits = shell::minimumPasswordHashLimits();
};

// AlterTableField on the context's database, its table opens told to the
// context's trace.
bool AlterTableField(UpgradeContext& ctx, const QString& table, const QString& column, const QString& typeLetter,
                     const QString& size, bool encryptedTable = false, const QString& contextText1 = QString(),
                     const QString& contextText2 = QString(), const QString& errorId = QString());

class UpgradeRefused : public Error {
public:
    using Error::Error;
};

class UpgradeStepFailed : public Error {
public:
    UpgradeStepFailed(QString step, const QString& message) : Error(message), step_(std::move(step)) {}
    const QString& step() const { return step_; }

private:
    QString step_;
};

struct UpgradeStep {
    QString name;
    // Does the step's work when its marker says so; true when it changed
    // the database.
    std::function<bool(UpgradeContext&)> run;
    QStringList markersBefore;   // debug markers
    QStringList markersAfter;
};

struct UpgradeReport {
    QStringList ran;        // every step, in order
    QStringList changed;    // the steps that changed the database
};

class UpgradeChain {
public:
    // The chain of this subsystem: UpgradeDbVersion, DoMINOR_VERSION,
    // UPDATE_201707, UPDATE_201709, UPDATE_CRYTOGRAPH, YearEndCR2018Update,
    // VERSION. The version steps with seed data are inserted into it by
    // name (CreateAllTables_2016 and YearEndCR2017Update before
    // YearEndCR2018Update, UPDATE_IBG before VERSION).
    static UpgradeChain standard();

    void append(UpgradeStep step);
    // Throws when there is no step of that name.
    void insertBefore(const QString& existing, UpgradeStep step);
    QStringList stepNames() const;

    UpgradeReport run(UpgradeContext& ctx) const;

private:
    std::vector<UpgradeStep> steps_;
};

struct LogonUpgradeOptions {
    bool debug = false;
    QString passwordMethod;
    std::function<void(const QString& table, bool opened, bool exclusive)> tableTrace;
    shell::PasswordHashLimits passwordHashLimits = shell::minimumPasswordHashLimits();
};

// Runs the chain on an open company database (see the header comment).
UpgradeReport RunLogonUpgrade(db::Database& company, const LogonUpgradeOptions& options, ui::Prompt& prompt,
                              ui::Progress& progress, const UpgradeChain& chain = UpgradeChain::standard());

// The steps of the standard chain, for callers and tests that run one alone.
bool UpgradeDbVersion(UpgradeContext& ctx);
bool DoMINOR_VERSION(UpgradeContext& ctx);
bool UPDATE_201707(UpgradeContext& ctx);
bool UPDATE_201709(UpgradeContext& ctx);
bool UPDATE_CRYTOGRAPH(UpgradeContext& ctx);
bool YearEndCR2018Update(UpgradeContext& ctx);
bool UpdateVersionMarker(UpgradeContext& ctx);
// Creates `LEAVESET_FIN` when the database lacks it.
void CreateLeaveSetFinTable(db::Database& db);

} // namespace velto::dbupgrade
