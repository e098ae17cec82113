#pragma once
// The state of one logon: one user in one company, period and cycle.
//
// The main window owns the one Session of a logon and frees it when the
// session ends. Services do not take the Session: they take the read-only
// contexts it hands out (userContext(), periodContext(), filterContext(),
// companyContext(), customer) with the database, prompt and progress, as
// parameters; forms pass data to each other in parameter objects, not
// through fields here.
// New code reads the session only to build those contexts and writes no
// field of it outside the logon and the main window. The logon sequence
// fills the company fields, the login check the identity, rights and
// filters, the main window's creation and show the settings-file, `CUSTOM`
// and company-parameter fields.
//
// A field that its source leaves empty stays empty and reads as "not set".
// "T"/"F"/"N" flags are one-character texts compared exactly.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"
#include "platform/money.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <memory>

namespace velto::db {
class Database;
class Query;
class Table;
}

namespace velto::common {

class SettingsFile;
struct AuditTables;
struct AuditContext;

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ---- company and connection --------------------------------------
    // The company database (not owned; the company window's connection).
    db::Database* Db = nullptr;
    db::Database& database() const;          // throws when no company is open
    QString CompanyCode;                     // chosen in the company window ("#..." = merged database)
    QString SelectedCompanyCode;             // sub-company, section or CPF account; empty = none
    QString CompanyName;                     // `COMPANY` of the year's `PAYPARA1` row, or the sub-company's name
    QString ConnectPath;                     // connect path of the company database
    QString WorkFolder;                      // per-user work folder ("OUTFILE.TXT", "temp.txt")
    velto::Money DatabaseVersion;            // the version this program is built for (9.78)
    bool MergedDatabase = false;             // company code begins with "#"
    bool MultiCompanyMode = false;
    bool HrOnlyMode = false;

    // ---- period and cycle --------------------------------------------
    QString EditPeriod;                      // "YYYYMM": the period everywhere
    QString EditCycle;                       // "E", "M", "1".."6"
    QString PeriodYear;                      // "YYYY"
    int PeriodMonth = 0;                     // 1..12
    QDate YearStart, YearEnd;                // 1 January and 31 December of the period's year
    QString PeriodBeforePopup;
    // Sets EditPeriod and the fields derived from it (year, month, year
    // bounds). A text that is not "YYYYMM" with a month 1..12 raises
    // InputError and changes nothing.
    void setPeriod(const QString& period);

    // ---- user identity and rights (login) ----------------------------
    QString UserId;                          // trimmed
    QString UserRole;                        // "SYSCON", "SUSER", "AUDIT" or empty
    QString AuditFlag;                       // "T": audit rows are written
    QString HideWage;                        // "T", "Q", "N"/other
    QString ViewOnly;                        // "T": view data only
    QString AllowView;                       // "T"/"F"
    QString AccessLock = QStringLiteral("@!$");   // locked employee number, or "@!$" (matches none)
    QString CareerRights;                    // `PASS`.`ENABLED_CAREER`
    QString PrinterName;                     // `PASS`.`PRINTERNAME`
    qint16 PrinterIndex = -1;                // user's printer in the printer list; -1 none
    bool LockBasic = false;                  // basic pay read-only in the pay-record editor
    bool AutoPromptReport = false;           // `PASS`.`ENABLED_AUTO` "T": the auto-prompting report runs at session start
    // The program's short date format (the system's pattern letters, as
    // `PAYPARA1`.`G_DATEFORMAT` holds it); the login sets it from the
    // period's year.
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    // The password typed at login, kept in memory only so that Change
    // Period can log on again without asking. Never stored, logged or shown.
    QString LogonPassword;

    // ---- employee filters (appended to employee queries) -------------
    // Base employee selection of the user: EMPLOYEE joined with EMPSERV for
    // UserId (bound, never written into the text).
    SqlFilter UserEmployeeSql;
    SqlFilter HideWageCondition;             // hides protected wages ("T" or "Q" mode)
    // "Q" mode: the hide-wage profile's own condition (not negated), from
    // which the employee-visibility check of masked wages is built.
    SqlFilter HideWageQueryCondition;
    SqlFilter QueryProfileFilter;            // the user's stored query profile
    SqlFilter QuerySelectionFilter;          // the stored query chosen by Query Selection
    SqlFilter CompanySelectionFilter;        // the chosen sub-company, section or CPF account
    SqlFilter EmployeeFilter;                // QuerySelectionFilter + CompanySelectionFilter
    SqlFilter CpfRefFilter;                  // chosen CPF reference or CPF account
    // EmployeeFilter := QuerySelectionFilter followed by CompanySelectionFilter.
    void rebuildEmployeeFilter();
    QString QueryCode;                       // stored query code, "AD-HOC", "ALL"; empty until chosen
    QString QueryDescription = QStringLiteral("ALL");   // status-bar text of the current query
    QString QueryTitle;                      // report and chart titles ("ALL" when none)
    QString SelectedCpfNo;                   // `CFUND_NO` chosen by Select Company / CPF Account

    // ---- customer codes ----------------------------------------------
    CustomerProfile customer;

    // ---- read-only contexts for services -------------------------------
    UserContext userContext() const;
    PeriodContext periodContext() const;
    FilterContext filterContext() const;
    CompanyContext companyContext() const;
    // The database, user, period and customer the record writers take
    // (common/audit/audit.h); throws when no company is open.
    AuditContext auditContext() const;
    // auditTables(), asked when first needed.
    AuditTablesSource auditTablesSource();

    // ---- settings-file switches (main window creation / logon) --------
    QString HrModuleFile = QStringLiteral("ZEM8DLL1.DLL");
    QString ReportPath;
    QString NetApp1, NetApp1Name;
    QString CustomProgram1, CustomProgram2, CustomProgram3, CustomProgram4,
            CustomProgram5, CustomProgram6, CustomProgram7;
    QString AdDomain, ConsolidatedDatabase;
    QString GtEnabled, FormState, PictureType;
    QString PasswordMethod;                  // "Cryptograph" or empty (stored-password form of older databases)
    bool DorvekPayslip = false;
    bool ClaimLinkEnabled = false;
    bool WeeklyDisabled = false;
    int PayRunWorkers = 0;                   // 0: the run's default
    bool ZunderoMode = false;
    bool GlFormVariant2 = false;
    bool PayslipPasswordOption = false;
    // Copies the settings-file values the main window takes at creation and
    // the logon takes before the login (the customer code starts as the
    // file's CUSTOMID).
    void applySettingsFile(const SettingsFile& settings);

    // ---- `CUSTOM` and company-parameter switches (show) ----------------
    QString VersionId;                       // "CHINA" or empty
    QString FundsOption;                     // "CFUNDS" or empty
    bool AnniversaryLeave = false;           // LEAVE/ENTITLEMENT is "ANNIVERSARY"
    bool HideBankGroup = false;              // `CUSTOM` row "HIDEBGROUP" with `DESC` "T"
    bool OriginalHireDateMode = false;
    // Walks the `CUSTOM` rows (customer codes, "CFUNDS", "HIDEBGROUP") and
    // reads the settings VERSIONID/VERSIONID and LEAVE/ENTITLEMENT; then
    // derives OriginalHireDateMode.
    void loadCustomSettings(db::Database& db);

    // ---- leave set-up ------------------------------------------------
    QString LeaveSetupKey;                   // key of the current period's `LEAVESET` row

    // ---- hand-over between forms --------------------------------------
    // Kept for the forms that read them by these names; new hand-overs
    // travel in parameter objects.
    QPoint PopupOrigin;
    QString ReportMode;                      // "C", "S" or empty
    QString ReportDialogName;
    QString ReportKey;                       // "Pay-Detail", "YTD-Detail", ...
    QString BankListParameter;
    QString PayslipFolder;
    QString LastEmployeeCode;
    bool CpfReturnFlag = false;
    // "C" after the CPF return period dialog's "Print Special Run only?":
    // the CPF submission file and the payment advice take run "C" only.
    QString RestrictedCycleCode;
    bool ShowPromptsPending = false;

    // ---- shared data sets of the session -------------------------------
    // `PAYPARA1` (index `YEAR`) positioned on the row of the period's year;
    // the company parameters every form reads. Opened on first use and
    // re-positioned by setPeriod(). Unpositioned (eof) when the year has no row.
    db::Table& TableCoSetup();
    // `LEAVESET` (index `PERIOD`), kept open for the whole session; the
    // leave set-up lookup leaves it on the row it found.
    db::Table& TableLVset();
    // The session's audit tables (`AUDITDET` with its detail-written mark,
    // `AUDITDTL`), opened on first use.
    AuditTables& auditTables();
    // Forgets the shared data sets (after the company connection changed).
    void closeDataSets();

private:
    void positionCoSetup();

    std::unique_ptr<db::Table> coSetup_;
    std::unique_ptr<db::Table> lvSet_;
    std::unique_ptr<AuditTables> audit_;
};

// The session of the logged-on user, for the program's edge only (the main
// window and the module library's entry points); services never call it.
// Null before the logon and after the main window closed.
Session* activeSession();
// Installed by the main window for its lifetime (nullptr when it closes).
void setActiveSession(Session* session);

} // namespace velto::common
