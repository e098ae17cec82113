#pragma once
// A bank format as one object: the codes it serves and what the generic
// export steps ask of it (its entry checks and file-name rule, the writer
// kind, the records the run writes around the details and the values the
// run keeps for it). Each family of formats is one file beside its
// catalogue table (catalogue/*.cpp); BankFormats gathers them by code.

#include "bankfile/bank_field_rules.h"

#include <QHash>
#include <QList>
#include <QString>

#include <bitset>
#include <functional>
#include <initializer_list>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::bankfile {

struct BankExportParams;
struct BankRunState;
struct FormatSetupRun;
struct TemplateHeader;
class BankFieldEvaluator;

// True when text is one of the listed values.
bool CodeIn(const QString& text, std::initializer_list<const char*> list);

enum class BankWriterKind {
    Text,            // the template text file under the entered name
    ThreeFiles,      // header, detail and trailer files under the drive choice
    TwoFiles,        // a work copy in the work folder beside the file
    RebuiltHeader,   // the header rewritten with the run's totals at the end
    Sheet,           // a workbook instead of the text lines
    Xml,             // the XML writer of the format's xmlKind
    Mt100,           // the MT100-style transfer writer
};

// How a written text file is encrypted, when the settings ask it.
enum class BankFileEncryption {
    Pgp,           // the PGP setting's encryption
    ScbCommand,    // Standard Chartered's encryption command
    CitiCommand,   // Citibank's PGP command
    MaybankGpg,    // Maybank's GPG encryption
};

// The listing or letter shown after the file, before the staff-group
// listing where it is followed by one.
enum class BankListing {
    StaffGroup,     // the staff-group listing alone
    Mizuho,         // the Mizuho listing
    HsbcControl,    // HSBC's control report
    Sanwa,          // the Sanwa listing
    Ocbc,           // the OCBC listing
    UobLetter,      // UOB's cover letter, then the staff-group listing
    UobG3Letter,    // UOB's G3 cover letter, then the staff-group listing
    Posb,           // the POSB listing and the file itself
    Kpp,            // the KPP listing of the file
    ChaseCover,     // Chase's cover sheet
    None,           // no listing
};

// What a format's entry rules read and change: the run's entries, its
// database for the settings they keep, and the template once loaded.
struct BankFormatRun {
    db::Database& db;
    BankExportParams& params;
    ui::Prompt& prompt;
    const TemplateHeader* header = nullptr;   // set from the template's load on

    [[noreturn]] void stop(const QString& message) const;
    // Stops naming the entry by its label's caption when it is empty.
    void mandatory(const QString& entry, const char* label) const;
    // Keeps an entry as the format's setting (OUTDSK_SETTING) for the next run.
    void keep(const char* setting, const QString& value) const;
};

struct BankFormat {
    using Rule = std::function<void(BankFormatRun&)>;

    // The codes served; with byPrefix every code that starts with one of
    // them and has no format of its own.
    QList<QString> codes;
    bool byPrefix = false;

    // Entry rules, in the order the run asks them: before the payroll
    // check, the refusals of missing entries, after the error log is
    // cleared (kept settings, the file name), after the template is loaded,
    // just before the drive test, and the file name after the drive test.
    Rule beforePayrollCheck, checkEntries, prepare, checkTemplate, checkBeforeDrive, placeFile;
    bool needsDrive = true;   // the drive choice, when shown, must be ready

    BankWriterKind writer = BankWriterKind::Text;
    QString xmlKind;          // writer Xml: "PACS008", "PAIN001"; empty: the template's
    // The DBS payments split per account limit when the customer asks it.
    bool splitsByAccountLimit = false;
    bool sheetIsXlsx = false;       // writer Sheet: a workbook of today's format, not the older one
    // The DBS listing's own format: the only one the listing command offers.
    bool dbsListing = false;
    // The record letters whose rows run from letter+"001" to letter+"999"
    // instead of letter+"10" to letter+"99"; "*" every letter.
    QString longRangeRecords;
    // The banks the file pays, as a condition on the account's bank column.
    QString paidBanks = QStringLiteral(" NOT IN ('POSB', 'CASH', 'CHEQ', 'HOLD', 'RESI')");

    // The listings: the POSB listing's company code is the company code
    // entry and its date the transaction date (else the fourth entry and the
    // value date); the staff listing's trans code is the mail instruction,
    // and it shows the value date.
    bool listingTransactionDate = false;
    bool listingTransCodeFromMailInstruction = false;
    bool listingShowsValueDate = false;
    // The Mizuho listing's hash total is the file's hash text (else summed
    // over the accounts); a plain Mizuho listing's particulars are "SALARY"
    // and it has no reference.
    bool mizuhoHashFromFile = false;
    bool mizuhoPlainListing = false;
    QString ocbcListingTitle = QStringLiteral("EASI-PAY        ORIGINAL ");
    BankListing listing = BankListing::StaffGroup;
    bool dbsAuthorisationLetter = false;   // DBS's authorisation letter after the staff-group listing
    bool giroSummary = false;              // the GIRO summary after it, where the customer asks it
    bool showsFile = true;                 // the written file is shown in the viewer
    // Every positive payment goes in, not only those its bank takes as a
    // whole number.
    bool paysEveryAmount = false;
    // The scheme code of product "OPL" is "BBAN".
    bool oplSchemeIsBban = false;
    // The tools after a text file: OCBC's secure client and hash tool, the
    // encryption, the hash command even without an outbound folder, and the
    // DBS encryption batch.
    bool runsOcbcSecureClient = false;
    BankFileEncryption encryption = BankFileEncryption::Pgp;
    bool hashesWithoutOutbound = false;
    bool runsDbsEncryptBatch = false;
    // The export form: service "Express" takes the first product and locks it.
    bool expressLocksProduct = false;
    // The export form's preset after its general reset (null: none), and
    // the proposed name's place (null: under the reports folder).
    std::function<void(FormatSetupRun&)> setup, placeProposedName;
    bool listed = true;   // the template list offers it
    // The name the service choice gives: "Normal" and "Express" the generic
    // file, any other choice keeps the name; null: the generic rule.
    std::function<QString(const QString& service, const QString& current)> serviceFileName;
    // The names the file-name choice gives: the standard and the dated one.
    QString standardFileName = QStringLiteral("A:\\IBGINTAP");
    QString datedFileName = QStringLiteral("A:\\UITIDDMM01.TXT");

    // Records around the details.
    bool writesHeader = true;
    bool writesFooter = true;
    bool writesOpeningRecord = false;   // "A" after the header
    bool writesBatchRecord = false;     // "B" before the details, counted when not blank
    bool writesClosingRecord = false;   // "X" before the footer
    qint64 detailCountStart = 0;
    qint64 sequenceBase = 0;
    // Lines a payment takes in the record count (null: one).
    std::function<int(const BankExportParams&)> paymentLines;
    // Before the first record and once the file is in place.
    std::function<void(const BankExportParams&, BankFieldEvaluator&, BankRunState&)> beforeRecords;
    std::function<void(db::Database&, const BankRunState&)> afterWritten;

    // How the field codes write the format's values (bank_field_rules.h).
    std::bitset<std::size_t(BankFieldRule::Count)> fieldRules;
    bool has(BankFieldRule rule) const { return fieldRules.test(std::size_t(rule)); }

    // A format of the one code, and one whose file is its detail lines alone.
    static BankFormat named(const char* code);
    static BankFormat detailsOnly(const char* code);
};

// The formats by code: the built-in families, and any a caller adds.
class BankFormats {
public:
    static const BankFormats& builtIn();
    // The formats given, or the built-in ones when none are.
    static const BankFormats& given(const BankFormats* formats) { return formats ? *formats : builtIn(); }
    void add(BankFormat format);
    // The code's own format, else the longest prefix format that takes it,
    // else the plain text format.
    const BankFormat& of(const QString& code) const;

    // Gives the field rule to each code's own format; a code without one
    // gets one made from the format that serves it so far.
    void give(BankFieldRule rule, std::initializer_list<const char*> codes);
    // Gives the field rule to every code that starts with prefix: to the
    // formats of such codes, those added later too, and to a prefix format
    // for the codes without one.
    void giveByPrefix(BankFieldRule rule, const char* prefix);
    // Gives the export form's preset to each code's own format, as give does.
    void setUp(std::initializer_list<const char*> codes, const std::function<void(FormatSetupRun&)>& preset);
    // Changes, the same way, every format of a code that starts with prefix.
    void editByPrefix(const char* prefix, const std::function<void(BankFormat&)>& change);
    // The code's own format, to set a value; a code without one gets one
    // made from the format that serves it so far.
    BankFormat& edit(const char* code) { return own(QString::fromLatin1(code), false); }

private:
    BankFormat& own(const QString& code, bool byPrefix);
    // The longest prefix format that takes the code, else the plain one.
    const BankFormat& byPrefixOf(const QString& code) const;
    void insert(BankFormat format, bool checkMade);

    QList<BankFormat> formats_;
    QHash<QString, qsizetype> byCode_;
    BankFormat plain_;
    // The prefix rules given so far, and the codes whose formats were made
    // from another one by give: a prefix format added after them would not
    // serve them.
    QList<std::pair<QString, std::function<void(BankFormat&)>>> prefixRules_;
    QList<QString> madeCodes_;
};

// The format of the parameters' code, among their formats or the built-in ones.
const BankFormat& FormatOf(const BankExportParams& params);

// The family files (catalogue/*.cpp), each adding its formats.
void AddAnzG3ToDeuG3Formats(BankFormats& formats);
void AddAutoToJpmgFormats(BankFormats& formats);
void AddDbsI3ToUobBibG3Formats(BankFormats& formats);
void AddJpAccessToS2bIpFormats(BankFormats& formats);
void AddMaybank2ToCitiGdf2Formats(BankFormats& formats);
void AddUobEbsG3ToRcmsG3Formats(BankFormats& formats);
void AddIso20022Formats(BankFormats& formats);
void AddCompanyTemplateFormats(BankFormats& formats);

// Formats whose rules families share, each defined in the family file of
// the format it was first written for.
// The UOB G3 and Y2K formats: the transfer date in the file name, the value
// date after it, and for the G3 ones the bulk reference and end-to-end id.
BankFormat UobFormat(const char* code);
// The formats of the DBS family: split per account limit when asked.
BankFormat DbsFormat(const char* code);
// The Citibank formats: encrypted by Citibank's command.
BankFormat CitiFormat(const char* code);
// The HSBC iFile formats: a payment reference taken from the counter, the
// creation time and the kept entries, the value date after it.
BankFormat HsbcIFileFormat(const char* code);
// The UOB G3 formats: the export form's preset and file names of the G3
// files; with offersFileChoice the dated file name may be chosen.
BankFormat UobG3Format(const char* code, bool offersFileChoice);

} // namespace velto::bankfile
