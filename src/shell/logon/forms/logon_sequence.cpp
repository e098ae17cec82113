#include "shell/logon/forms/logon_sequence.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "platform/db/schema.h"
#include "platform/ui/prompt.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <vector>

namespace velto::shell {

namespace {

std::vector<db::TableDef>& localWorkTables()
{
    static std::vector<db::TableDef> defs;
    return defs;
}

} // namespace

void RegisterLocalWorkTable(const db::TableDef& def)
{
    for (const db::TableDef& d : localWorkTables())
        if (d.name().compare(def.name(), Qt::CaseInsensitive) == 0)
            return;
    localWorkTables().push_back(def);
}

void CreateLocalWorkTables(db::Database& company)
{
    for (const db::TableDef& def : localWorkTables())
        company.createTempTable(def);
}

CompanyLogon::CompanyLogon(LogonContext& ctx) : ctx_(ctx) {}

CompanyLogon::~CompanyLogon() = default;

CompanyLogon::Outcome CompanyLogon::run(const QString& code)
{
    session_.reset();
    db_.reset();
    pendingNewYear_.clear();

    CheckCompanyCode(code, true);
    try {
        db_ = OpenCompanyDatabase(ctx_.location, code);
    } catch (const Error& e) {
        // Not a failed action but an answer of the logon: the company list
        // stays open for another choice, so the error is shown with the
        // path tried and the logon reports it was not connected.
        ctx_.prompt.error(e.message() + QStringLiteral("\n\r DB ") + ctx_.location.connectPath(code));
        return Outcome::NotConnected;
    }

    // A database newer than the program, or a step that failed, stops the
    // logon: the program must not work on a schema it does not know, and
    // the failed step runs again at the next logon.
    try {
        ctx_.upgrader.upgrade(*db_, ctx_.prompt);
    } catch (const Error& e) {
        // The database is let go so that no window works on a half-upgraded
        // company; the caller hears the logon stopped.
        ctx_.prompt.error(e.message());
        db_.reset();
        return Outcome::UpgradeStopped;
    }

    refreshStaffCount(code, QDate::currentDate().year());
    prepareSession(code);
    common::Session& s = *session_;

    if (!ctx_.login.runLogin(s))
        return Outcome::LoginCancelled;
    s.DatabaseVersion = ProgramDatabaseVersion();

    if (const auto year = YearToInitialise(*db_, s.EditPeriod)) {
        if (year->isEmpty())
            return Outcome::PeriodCancelled;
        const ui::Button b = ctx_.prompt.ask(
            QStringLiteral("Database not initialised.\r\nSystem will logon to Period ") + *year +
                QStringLiteral("12 to perform initialise New Year!") + QStringLiteral("\r\n") +
                QStringLiteral("Do you want to initialize New Year?"),
            {ui::Button::Yes, ui::Button::Cancel}, ui::Button::Yes, ui::Icon::Error);
        if (b != ui::Button::Yes)
            return Outcome::PeriodCancelled;
        s.setPeriod(*year + QLatin1String("12"));
        pendingNewYear_ = *year;
    }

    if (s.UserId.compare(QLatin1String("SYSCON"), Qt::CaseInsensitive) == 0) {
        if (ctx_.host)
            ctx_.host->runUserAdministration(s);
        return Outcome::UserAdministration;
    }

    try {
        ctx_.list.addAccess(code, 1);
    } catch (const Error&) {
        // The count is advisory: a lost update must not stop the logon.
    }

    if (ctx_.host)
        ctx_.host->initialiseLogin(s);
    prepareFolders(code);

    s.CompanyCode = code;
    s.SelectedCompanyCode = code;
    s.MergedDatabase = code.startsWith(QLatin1Char('#'));

    if (ctx_.host)
        ctx_.host->runMainWindow(s);

    const QString name = CompanyNameOfYear(*db_, s.PeriodYear);
    try {
        if (!name.isEmpty())
            ctx_.list.setName(code, name);
        ctx_.list.addAccess(code, -1);
    } catch (const Error&) {
        // The list's name and access count are advisory: the session has
        // ended either way, and its staff count below is still refreshed.
    }
    // The count of the year the session worked in, never of an earlier one.
    refreshStaffCount(code, std::max(s.EditPeriod.left(4).toInt(), QDate::currentDate().year()));
    return Outcome::SessionEnded;
}

void CompanyLogon::refreshStaffCount(const QString& code, int year)
{
    try {
        ctx_.list.setStaffCount(code, CompanyStaffCount(*db_, year));
    } catch (const Error& e) {
        // The list's "Staff No" is information only: a failure to count
        // never stops a logon, and is said.
        ctx_.prompt.error(e.message());
    }
}

void CompanyLogon::prepareSession(const QString& code)
{
    session_ = std::make_unique<common::Session>();
    common::Session& s = *session_;
    s.Db = db_.get();
    s.ConnectPath = ctx_.location.connectPath(code);
    s.applySettingsFile(ctx_.settings);
    if (s.PasswordMethod.isEmpty())
        s.PasswordMethod = common::GetCustomParamValue(*db_, QStringLiteral("Cryptograph"));
    s.MultiCompanyMode = MultiCompanyAtLogon(ctx_.settings, ctx_.programFolder);
    s.HrOnlyMode = ctx_.settings.hrOnly;
}

void CompanyLogon::prepareFolders(const QString& code)
{
    common::Session& s = *session_;
    // Work tables are named with the code less a merged database's "#".
    s.CompanyCode = code.startsWith(QLatin1Char('#')) ? code.mid(1) : code;
    // The dump folder (settings tempFolder) is made, private to the user,
    // by the first dump written into it.
    s.WorkFolder = SessionWorkFolder(ctx_.settings, ctx_.location.dataFolder());
    if (!ctx_.settings.mapDriveFalse && !QDir(s.WorkFolder).exists() && !QDir().mkpath(s.WorkFolder))
        ctx_.prompt.info(QStringLiteral("Unable to create Directory : ") + s.WorkFolder);
    try {
        CreateLocalWorkTables(*db_);
    } catch (const Error& e) {
        // The company itself is open: a failure to make the local work
        // tables is said with the work folder's path and the logon goes on.
        ctx_.prompt.info(QStringLiteral("ERRCODE : 1088  Path : ") + s.WorkFolder + QLatin1Char('\r') + e.message());
    }
}

} // namespace velto::shell
