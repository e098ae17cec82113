#pragma once
// The per-format set-up of the bank export form: which entry rows a format
// shows, their captions, lists, limits and presets, the values remembered
// from the format's last run, and the file name it proposes. Each format
// writes its own preset (BankFormat::setup) with the runner below; the form
// applies the changes it returns to its controls (found by object name) in
// order.

#include "bankfile/customer_variants.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

struct BankFormat;
class BankFormats;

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
    Variants variants;            // the customer's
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
    // The formats the form offers; null: the built-in ones.
    const BankFormats* formats = nullptr;
};

struct FormatSetup {
    QList<FormChange> changes;
    QString fileName;             // proposed name, after the finishing rules
    int paymentLineCount = 0;     // lines per payment; 0 when the format leaves it
};

// The row label of an entry control ("DateEdit1" -> "Label2"); empty for
// controls that have none.
QString RowLabelOf(const QString& control);

// The texts of a list control, "display\tvalue" for value lists.
QStringList SetupItems(std::initializer_list<const char*> items);
// The mail instructions and categories the general reset offers.
QStringList SetupMailInstructionItems();
QStringList SetupCategoryItems();

// The set-up of one template click as a format's preset writes it: the
// changes so far, the proposed name, and what the preset reads (the
// context, the format's remembered values, its template's field rows).
struct FormatSetupRun {
    using K = FormChange::Kind;

    db::Database& db;
    const FormatSetupContext& ctx;
    FormatSetup out;
    QString fileName;

    void set(const QString& control, K kind, QVariant value) { out.changes.append({control, kind, std::move(value)}); }
    void set(const char* control, K kind, QVariant value) { set(QString::fromLatin1(control), kind, std::move(value)); }

    // Shows the control and its row label, captioning the label.
    FormatSetupRun& show(const char* control, const QString& caption = QString());
    FormatSetupRun& show(const char* control, const char* caption) { return show(control, QString::fromUtf8(caption)); }
    FormatSetupRun& hide(const char* control) { set(control, K::Visible, false); return *this; }
    // Hides the control and its row label.
    FormatSetupRun& hideRow(const char* control);
    FormatSetupRun& caption(const char* control, const char* text) { set(control, K::Caption, QString::fromUtf8(text)); return *this; }
    FormatSetupRun& text(const char* control, const QString& t) { set(control, K::Text, t); return *this; }
    FormatSetupRun& text(const char* control, const char* t) { return text(control, QString::fromUtf8(t)); }
    FormatSetupRun& max(const char* control, int n) { set(control, K::MaxLength, n); return *this; }
    FormatSetupRun& width(const char* control, int w) { set(control, K::Width, w); return *this; }
    FormatSetupRun& enable(const char* control, bool on = true) { set(control, K::Enabled, on); return *this; }
    FormatSetupRun& normalCase(const char* control) { set(control, K::NormalCase, true); return *this; }
    FormatSetupRun& today(const char* control) { set(control, K::Date, ctx.now.date()); return *this; }
    FormatSetupRun& items(const char* control, const QStringList& list, int chosen = 0)
    {
        set(control, K::Items, list);
        set(control, K::Chosen, chosen);
        return *this;
    }
    FormatSetupRun& bind(const char* control, const char* column) { set(control, K::Bind, QString::fromLatin1(column)); return *this; }
    FormatSetupRun& sortRowHidden() { return hideRow("wwDBComboBoxSort"); }
    FormatSetupRun& batchRowHidden() { return hideRow("Edit2"); }
    // The mail-instruction row as the purpose codes.
    void purposeCodes(std::initializer_list<const char*> codes);

    // The format's value kept from its last run (PAYPARA6), made on first use.
    QString remembered(const char* column);
    QString rememberedOr(const char* column, const char* fallback);
    QString now(const char* pattern) const;
    QString exportMonth() const;
    QString exportYear() const { return ctx.exportPeriod.left(4); }
    QString logonMonth() const;
    QString logonYear() const { return ctx.logonPeriod.left(4); }
    // The company's folder under the reports root.
    QString folderCompany() const { return ctx.reportsCompany.isEmpty() ? ctx.companyName : ctx.reportsCompany; }
    QString codeSetting(const char* module, const char* parameter) const;
    // A field row of the chosen template.
    QString fieldFormula(const char* fieldType) const;
    bool hasField(const char* fieldType) const;

    // The DBS message sequence into the company code, raised once per
    // opening of the form; and its value as it stands.
    void dbsSequence();
    qint64 dbsSequenceValue() const;
    // The proposed name under the reports root's company and period folders.
    void underReportsFolder();
};

// The general reset of a template click, then the format's own set-up,
// then the file-name finishing. Reads PAYPARA6 (creating a format's row on
// first use), TRNNO, the template's field rows and the BANK/ENCRYPTION
// settings; raises TRNNO.auto6 for the first DBS-family format of an
// opening.
FormatSetup SetupBankFormat(db::Database& db, const FormatSetupContext& ctx);

// The template list's filter: false for the formats the list never shows
// and the internal templates.
bool IsListedBankTemplate(const BankFormat& format, const QString& internal);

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
QString UobServiceFileName(const BankFormat& format, const QString& service, const QString& current);
// The file name the file-name choice gives (second entry: the dated name).
QString FileChoiceFileName(const BankFormat& format, int chosen);
// The browse button: the chosen name takes the old name's extension when
// both have one.
QString KeepOldExtension(const QString& oldName, const QString& chosen);

// Stores a template header column that a bound list edits (MSG1..MSG3).
void SetTemplateHeaderColumn(db::Database& db, const QString& code, const QString& column, const QString& value);
QString TemplateHeaderColumn(db::Database& db, const QString& code, const QString& column);

} // namespace velto::bankfile
