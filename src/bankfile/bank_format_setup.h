#pragma once
// The per-format set-up of the bank export form: which entry rows a format
// shows, their captions, lists, limits and presets, the values remembered
// from the format's last run, and the file name it proposes. The set-up is
// a table of presets here; the form applies the changes it returns to its
// controls (found by object name) in order.

#include "common/session/customer_profile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

// One change to one control of the export form.
struct FormChange {
    enum class Kind {
        Visible,      // bool
        Caption,      // label text or group title
        Text,         // entry text, or the chosen text of a fixed list
        MaxLength,    // int, 0 = none
        Items,        // QStringList, "display\tvalue" for value lists
        Chosen,       // int, 0-based; -1 none
        Enabled,      // bool
        NormalCase,   // bool: typed letters are kept as typed
        Width,        // int, pixels
        Date,         // QDate
        Bind,         // QString: the OUTDSK_H column the list shows and stores; empty unbinds
        Left,         // int: the standing-order panel's position
    };
    QString control;
    Kind kind;
    QVariant value;
    bool operator==(const FormChange&) const = default;
};

// What the set-up reads besides the database.
struct FormatSetupContext {
    QString code;                 // OUTDSK_H.CODE of the chosen template
    QString msg1;                 // its MSG1
    QString exportPeriod;         // "YYYYMM" chosen on the form
    QString logonPeriod;          // "YYYYMM" of the main window
    QDateTime now = QDateTime::currentDateTime();
    common::CustomerProfile customer;
    QString companyName;          // PAYPARA1.COMPANY of the logon year
    QString reportsCompany;       // its folder under the reports root; empty: companyName
    QString cbankCode, cbankBranch, cbankAccountNo;
    QString currentFileName;      // EditFileName before the set-up
    QString companyId;            // EditCoCode before the set-up (SVENSKA's name)
    // The reports root that stands for "C:\REPORTS"; empty when there is
    // none, and proposed names then stay as the format gives them.
    QString reportsFolder;
    // The DBS message sequence is raised once per opening of the form: the
    // form keeps this flag and hands it in.
    bool* dbsSequenceRaised = nullptr;
};

struct FormatSetup {
    QList<FormChange> changes;
    QString fileName;             // proposed name, after the finishing rules
    int paymentLineCount = 0;     // lines per payment; 0 when the format leaves it
};

// The row label of an entry control ("DateEdit1" -> "Label2"); empty for
// controls that have none.
QString RowLabelOf(const QString& control);

// The general reset of a template click, then the format's own set-up,
// then the file-name finishing. Reads PAYPARA6 (creating a format's row on
// first use), TRNNO, the template's field rows and the BANK/ENCRYPTION
// settings; raises TRNNO.auto6 for the first DBS-family format of an
// opening.
FormatSetup SetupBankFormat(db::Database& db, const FormatSetupContext& ctx);

// The template list's filter: false for the codes the list never shows.
bool IsListedBankTemplate(const QString& code, const QString& internal);

// The proposed name moved under the reports root: company (without "\",
// "*", "$", "/") and period folders, created when missing, and the name
// without its drive part; a relative name goes there too, a path of this
// system stays, and a name that climbs with ".." is refused (InputError).
// Unchanged when reportsFolder is empty.
QString ReportFolderName(const QString& name, const QString& reportsFolder, const QString& company,
                         const QString& period);
// The export form's own folder rule: the whole name under the reports
// root's company and period folders, or "A:\" + the name without one.
QString ReportsFolderFileName(const QString& reportsFolder, const QString& company, const QString& periodFolder,
                              const QString& file);

// SVENSKA's file name from the payment date and the customer number.
QString SvenskaFileName(const QDate& date, const QString& customerNumber);
// That name where the set-up proposes it: in the company's reports folder
// of the period, as the other formats' names.
QString SvenskaDefaultFileName(const QString& reportsFolder, const QString& company, const QString& period, const QDate& date,
                               const QString& customerNumber);
// The file name the service choice gives (ComboBoxUOB, "Normal"/"Express").
QString UobServiceFileName(const QString& code, const QString& service, const QString& current);
// The file name the file-name choice gives (second entry: the dated name).
QString FileChoiceFileName(const QString& code, int chosen);
// The browse button: the chosen name takes the old name's extension when
// both have one.
QString KeepOldExtension(const QString& oldName, const QString& chosen);

// Stores a template header column that a bound list edits (MSG1..MSG3).
void SetTemplateHeaderColumn(db::Database& db, const QString& code, const QString& column, const QString& value);
QString TemplateHeaderColumn(db::Database& db, const QString& code, const QString& column);

} // namespace velto::bankfile
