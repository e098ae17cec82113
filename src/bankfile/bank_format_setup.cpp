/*
 * Turns a chosen bank template into an ordered list of form changes and a proposed file name.
 * SetupBankFormat drives it: setupReset appends the common starting state, the format's own
 * callback appends on top, and the name is then placed under the reports folder. Because changes
 * are only appended and the form applies them in order, the last change to a control wins, so the
 * reset must come first. The other functions work out file names for choices made on the form, and
 * read or store three text columns of the template header.
 */
#include "bankfile/bank_format_setup.h"
#include "common/report/report_paths.h"
#include "bankfile/bank_format.h"

#include "bankfile/bank_settings.h"
#include "bankfile/bank_text.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <functional>

namespace velto::bankfile {

using K = FormChange::Kind;

// Several entry controls share one label: Label8, for example, serves cbo1, Edit7, Edit5 and
// wwDBComboBoxDecimal. Hiding the row of one therefore hides the caption of a sibling too, so a
// preset that swaps such controls must hide the old one before it shows the new one.
QString RowLabelOf(const QString& control)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("DateEdit1"), QStringLiteral("Label2")},
        {QStringLiteral("DateEditTrf"), QStringLiteral("Label3")},
        {QStringLiteral("EditPar"), QStringLiteral("Label3")},
        {QStringLiteral("EditCoCode"), QStringLiteral("Label5")},
        {QStringLiteral("Edit2"), QStringLiteral("Label11")},
        {QStringLiteral("Edit4"), QStringLiteral("Label4")},
        {QStringLiteral("ComboBoxCategory"), QStringLiteral("Label4")},
        {QStringLiteral("wwDBComboBox1"), QStringLiteral("Label4")},
        {QStringLiteral("ComboBoxMailInstruction"), QStringLiteral("Label7")},
        {QStringLiteral("wwDBComboBoxProduct"), QStringLiteral("Label7")},
        {QStringLiteral("cbo1"), QStringLiteral("Label8")},
        {QStringLiteral("Edit7"), QStringLiteral("Label8")},
        {QStringLiteral("Edit5"), QStringLiteral("Label8")},
        {QStringLiteral("wwDBComboBoxDecimal"), QStringLiteral("Label8")},
        {QStringLiteral("wwDBComboBoxDateFormat"), QStringLiteral("Label9")},
        {QStringLiteral("Edit3"), QStringLiteral("Label9")},
        {QStringLiteral("wwDBComboBoxSort"), QStringLiteral("Label10")},
        {QStringLiteral("cbbLevel"), QStringLiteral("lblcbbLevel")},
        {QStringLiteral("EditOther"), QStringLiteral("LabelOther")},
        {QStringLiteral("EditFileName"), QStringLiteral("Label1")},
        {QStringLiteral("ComboBoxDrive"), QStringLiteral("Label1")},
    };
    // A control missing from the table yields a null string, which show() and hideRow() take to
    // mean that there is no label to change.
    return labels.value(control);
}


QStringList SetupItems(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

QStringList SetupMailInstructionItems()
{
    return SetupItems({"N/A", "HLD", "MAP", "MPE", "RMP", "MPR", "SALA"});
}

QStringList SetupCategoryItems()
{
    return SetupItems({"20", "21", "22", "23", "24", "25", "30"});
}

FormatSetupRun& FormatSetupRun::show(const char* control, const QString& caption)
{
    const QString label = RowLabelOf(QString::fromLatin1(control));
    if (!label.isEmpty()) {
        // Only a null caption keeps the label's present text. An empty caption that is not null
        // still goes out as a change and blanks the label.
        if (!caption.isNull())
            set(label, K::Caption, caption);
        set(label, K::Visible, true);
    }
    set(control, K::Visible, true);
    return *this;
}

FormatSetupRun& FormatSetupRun::hideRow(const char* control)
{
    hide(control);
    const QString label = RowLabelOf(QString::fromLatin1(control));
    if (!label.isEmpty())
        set(label, K::Visible, false);
    return *this;
}

void FormatSetupRun::purposeCodes(std::initializer_list<const char*> codes)
{
    // items() also selects the first entry, so the first code passed in becomes the preset choice.
    show("ComboBoxMailInstruction", "Purpose Codes").items("ComboBoxMailInstruction", SetupItems(codes));
}

QString FormatSetupRun::remembered(const char* column)
{
    return GetBankFormatSetting(db, ctx.code, QString::fromLatin1(column));
}

QString FormatSetupRun::rememberedOr(const char* column, const char* fallback)
{
    // A stored value that is empty counts as not remembered, so a user who cleared the field gets
    // the fallback again.
    const QString v = remembered(column);
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}

QString FormatSetupRun::now(const char* pattern) const
{
    return FormatDate(QString::fromLatin1(pattern), ctx.now);
}

QString FormatSetupRun::exportMonth() const
{
    // The period is "YYYYMM", so the two characters from offset 4 are the month: "202403" gives
    // "03" and so month 3.
    return MonthAbbreviation(ctx.exportPeriod.mid(4, 2).toInt());
}

QString FormatSetupRun::logonMonth() const
{
    return MonthAbbreviation(ctx.logonPeriod.mid(4, 2).toInt());
}

QString FormatSetupRun::codeSetting(const char* module, const char* parameter) const
{
    return common::GetCustomSetting(db, QString::fromLatin1(module), QString::fromLatin1(parameter));
}

QString FormatSetupRun::fieldFormula(const char* fieldType) const
{
    const db::Value v = db::Query::scalar(
        db, QStringLiteral("SELECT FORMULA_CODE FROM OUTDSK_D WHERE CODE = :C AND FIELDTYPE = :T"),
        {{QStringLiteral("C"), ctx.code}, {QStringLiteral("T"), QString::fromLatin1(fieldType)}});
    // A missing field row and a row with a NULL formula both come back as an empty string. Use
    // hasField(), which asks for RID, to tell them apart.
    return v.isNull() ? QString() : v.asString();
}

bool FormatSetupRun::hasField(const char* fieldType) const
{
    return !db::Query::scalar(db, QStringLiteral("SELECT RID FROM OUTDSK_D WHERE CODE = :C AND FIELDTYPE = :T"),
                              {{QStringLiteral("C"), ctx.code}, {QStringLiteral("T"), QString::fromLatin1(fieldType)}})
                .isNull();
}

// Raises the shared counter in TRNNO and shows the new number. With the flag already set it
// returns before any change is appended, and setupReset does not touch the text of EditCoCode, so
// the number already there stays. Without a flag pointer each call raises the counter.
void FormatSetupRun::dbsSequence()
{
    if (ctx.dbsSequenceRaised && *ctx.dbsSequenceRaised)
        return;
    db::Query q(db, QStringLiteral("SELECT RID, AUTO6 FROM TRNNO ORDER BY RID"));
    q.open();
    if (q.eof())
        throw Error(QStringLiteral("The counter row of TRNNO is missing."));
    // An AUTO6 of 41 becomes 42, is stored back by RID, and appears in EditCoCode as "00042".
    const qint64 n = q.integer(QStringLiteral("AUTO6")) + 1;
    db::Query::run(db, QStringLiteral("UPDATE TRNNO SET AUTO6 = :N WHERE RID = :RID"),
                   {{QStringLiteral("N"), n}, {QStringLiteral("RID"), q.integer(QStringLiteral("RID"))}});
    // Set only after the update has run, so a failed update leaves the flag down and the next call
    // tries again.
    if (ctx.dbsSequenceRaised)
        *ctx.dbsSequenceRaised = true;
    text("EditCoCode", padLeft(QString::number(n), 5, QLatin1Char('0')));
}

qint64 FormatSetupRun::dbsSequenceValue() const
{
    return db::Query::scalar(db, QStringLiteral("SELECT AUTO6 FROM TRNNO ORDER BY RID")).asInt();
}

void FormatSetupRun::underReportsFolder()
{
    fileName = ReportFolderName(fileName, ctx.reportsFolder, folderCompany(), ctx.logonPeriod);
}

namespace {

using K = FormChange::Kind;

// The click handler's general reset and the set-up's common reset.
void setupReset(FormatSetupRun& r)
{
    // items() queues the list first and the selection second, since an index means nothing until
    // the list is filled. Here it selects "Normal".
    r.items("ComboBoxUOB", SetupItems({"Normal", "Express"}));
    // hide() touches just the named control, which is why the labels are listed beside their
    // entries. ComboBoxDrive shares Label1 with EditFileName, whose row is shown a few lines
    // further down.
    for (const char* c : {"grpDBS", "ComboBoxCategory", "ComboBoxMailInstruction", "cbbLevel", "lblcbbLevel", "Edit3", "Edit5",
                          "Edit7", "GroupBoxFile", "wwDBComboBoxProduct", "wwDBComboBoxDecimal", "wwDBComboBoxDateFormat",
                          "Label7", "Label8", "Label9", "Label4", "Edit4", "EditPar", "Label2", "Label3", "DateEdit1",
                          "DateEditTrf", "ComboBoxDrive", "GroupBox2", "wwDBComboBox1"})
        r.hide(c);
    r.max("EditCoCode", 0).max("Edit2", 0).max("Edit4", 0).width("EditCoCode", 87).width("Edit2", 87);
    r.show("EditFileName", " File Name ").enable("EditFileName");
    r.show("EditCoCode", "Company Code");
    r.show("wwDBComboBoxSort");
    r.caption("Label11", "Batch #").caption("Label4", "Reference").caption("Label2", "Transaction Date")
        .caption("Label3", "Transfer Date");

    // Step 1 of the format set-up.
    r.hide("chkOCBC").max("EditCoCode", 0).text("Edit2", "").hide("GroupBox1").hide("pnlBTM");
    r.set("pnlBTM", K::Left, 644);
    // Captions are set even on rows that are being hidden, so a preset can later call show()
    // without a caption and get this default text. These lines also override the ones above:
    // Label4 ends as "Sender's Convoy ID", and the company code row ends hidden.
    r.caption("Label2", "Transaction Date").hideRow("DateEdit1");
    r.caption("Label3", "Transfer Date").hideRow("EditPar");
    r.caption("Label4", "Sender's Convoy ID").hideRow("ComboBoxCategory");
    r.caption("Label5", "Company Code").hideRow("EditCoCode");
    r.caption("Label7", "Product Code").hideRow("ComboBoxMailInstruction");
    r.caption("Label8", "Payment Amount Format").hideRow("cbo1");
    r.caption("LabelOther", "Other").text("EditOther", "").hideRow("EditOther");
    // Index 2 is the third entry, so category "22" is preselected.
    r.items("ComboBoxCategory", SetupCategoryItems(), 2);
    r.items("ComboBoxMailInstruction", SetupMailInstructionItems());
    r.caption("lblcbbLevel", "Instruction Type").caption("GroupBox2", "Normal /Express Service").caption("Label9", "Value Date Format");
    r.items("wwDBComboBox1", SetupItems({"By Empcode\tBy Empcode", "By Nric\tBy Nric"}));
    r.items("wwDBComboBoxProduct", SetupItems({"PLP\tPLP", "PLG\tPLG", "OCT\tOCT", "OPL\tOPL"}));
    r.enable("Edit4");
    // Unbinds the lists, so that a binding from the previously chosen template does not carry over
    // to this one.
    for (const char* c : {"wwDBComboBoxProduct", "wwDBComboBoxDecimal", "wwDBComboBoxDateFormat"})
        r.set(c, K::Bind, QString());
}


QString setupCompanyFolder(const QString& company, const QString& removed)
{
    // Drops each listed character wherever it occurs: with "\/" removed, "A/B\C" becomes "ABC".
    QString out = company;
    for (QChar ch : removed)
        out.remove(ch);
    return out;
}

} // namespace

FormatSetup SetupBankFormat(db::Database& db, const FormatSetupContext& ctx)
{
    const BankFormat& format = BankFormats::given(ctx.formats).of(ctx.code);
    // The run keeps references to db and ctx, so it must not outlive this call. Its working name
    // starts as the one now on the form, which is what remains if the preset proposes none.
    FormatSetupRun r{db, ctx, {}, ctx.currentFileName};
    setupReset(r);
    if (format.setup)
        format.setup(r);
    // A format with its own placing rule replaces the default rule entirely; underReportsFolder()
    // is not run as well.
    if (format.placeProposedName)
        format.placeProposedName(r);
    else
        r.underReportsFolder();
    // The name is copied over last, so a value a preset writes straight into out.fileName is lost.
    // Presets must set r.fileName.
    r.out.fileName = r.fileName;
    return r.out;
}

bool IsListedBankTemplate(const BankFormat& format, const QString& internal)
{
    return format.listed && internal != QLatin1String("T");
}

QString ReportFolderName(const QString& name, const QString& reportsFolder, const QString& company, const QString& period)
{
    // No name yet: nothing to place (the run refuses to write without one).
    if (name.trimmed().isEmpty())
        return name;
    return common::ReportOutputPathChosen(reportsFolder, company, period, name);
}

QString ReportsFolderFileName(const QString& reportsFolder, const QString& company, const QString& periodFolder,
                              const QString& file)
{
    if (reportsFolder.isEmpty())
        return QStringLiteral("A:\\") + file;
    // Slashes in a company name would otherwise be read as extra folder levels, so they are taken
    // out first.
    return common::ReportOutputPathChosen(reportsFolder, setupCompanyFolder(company, QStringLiteral("\\/")), periodFolder, file);
}

QString SvenskaDefaultFileName(const QString& reportsFolder, const QString& company, const QString& period, const QDate& date,
                               const QString& customerNumber)
{
    return ReportFolderName(SvenskaFileName(date, customerNumber), reportsFolder, company, period);
}

QString SvenskaFileName(const QDate& date, const QString& customerNumber)
{
    const QString n = customerNumber.trimmed();
    // The customer number always fills at least seven places: "1234567890" is cut to "1234567",
    // while "123" is padded to "0000123".
    return QStringLiteral("C:\\BANK\\SGDOWD") + FormatDate(QStringLiteral("YYYYMMDD"), date) + QStringLiteral("HANDSGSGB")
        + (n.size() >= 7 ? n.left(7) : padLeft(n, 7, QLatin1Char('0'))) + QStringLiteral(".dat");
}

QString UobServiceFileName(const BankFormat& format, const QString& service, const QString& current)
{
    // The format's own rule comes first. Otherwise both services give the same name, and an
    // unknown service leaves the current name alone.
    if (format.serviceFileName)
        return format.serviceFileName(service, current);
    if (service == QLatin1String("Normal") || service == QLatin1String("Express"))
        return QStringLiteral("A:\\IBGINTAP");
    return current;
}

QString FileChoiceFileName(const BankFormat& format, int chosen)
{
    // Any index other than 1, including -1 for no selection, gives the standard name.
    return chosen == 1 ? format.datedFileName : format.standardFileName;
}

QString KeepOldExtension(const QString& oldName, const QString& chosen)
{
    const QString oldExt = QFileInfo(oldName).suffix();
    const QString newExt = QFileInfo(chosen).suffix();
    if (oldExt.isEmpty() || newExt.isEmpty())
        return chosen;
    QString out = chosen;
    out.replace(newExt, oldExt, Qt::CaseInsensitive);
    return out;
}

namespace {
// A column name cannot be bound as a query parameter, so it is placed into the SQL text. Only
// these three names get through, in any letter case; others raise an error before a query is
// built.
QString setupHeaderColumn(const QString& column)
{
    const QString name = column.toUpper();
    if (name != QLatin1String("MSG1") && name != QLatin1String("MSG2") && name != QLatin1String("MSG3"))
        throw Error(QStringLiteral("Field '%1' not found").arg(column));
    return name;
}
} // namespace

void SetTemplateHeaderColumn(db::Database& db, const QString& code, const QString& column, const QString& value)
{
    // A code with no header row updates nothing and raises no error here.
    db::Query::run(db, QStringLiteral("UPDATE OUTDSK_H SET %1 = :V WHERE CODE = :C").arg(setupHeaderColumn(column)),
                   {{QStringLiteral("V"), value}, {QStringLiteral("C"), code}});
}

QString TemplateHeaderColumn(db::Database& db, const QString& code, const QString& column)
{
    const db::Value v = db::Query::scalar(db, QStringLiteral("SELECT %1 FROM OUTDSK_H WHERE CODE = :C").arg(setupHeaderColumn(column)),
                                          {{QStringLiteral("C"), code}});
    // A missing row and a NULL column both read as an empty string.
    return v.isNull() ? QString() : v.asString();
}

} // namespace velto::bankfile
