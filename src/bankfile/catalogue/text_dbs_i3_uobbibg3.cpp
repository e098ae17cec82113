// The formats of text_dbs_i3_uobbibg3.md, and the company templates of
// their banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_params.h"
#include "bankfile/bank_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>

namespace velto::bankfile {

namespace {

// The DBS formats' message sequence, product id and the company's own path.
void setUpDbsFamily(FormatSetupRun& r)
{
    // Shared by DBS, DBS1, DBSACT and DBSI; the code is needed only for the product ID at the end.
    const QString& c = r.ctx.code;
    r.fileName = QStringLiteral("A:\\DBS.TXT");
    const Variants& v = r.ctx.variants;
    // The column is looked for first, because a query on a BANK_PATH that the table lacks would
    // fail.
    if (v.fileNameFromTransferTable && r.db.columnExists(QStringLiteral("TRNNO"), QStringLiteral("BANK_PATH"))) {
        // Ordering by RID makes the choice of row repeatable when TRNNO holds several. This v
        // hides the variants of the same name until the block ends; after it, v means the variants
        // again.
        const db::Value v = db::Query::scalar(r.db, QStringLiteral("SELECT BANK_PATH FROM TRNNO ORDER BY RID"));
        // A null path clears the proposed name and does not fall back to A:\DBS.TXT, so the user
        // has to enter one.
        r.fileName = v.isNull() ? QString() : v.asString();
    }
    if (v.dbsSplitPayments)
        r.show("grpDBS");
    r.show("DateEdit1", "Value Date");
    r.show("EditCoCode", "Message Sequence No.").max("EditCoCode", 5).text("EditCoCode", "00001");
    // Runs after the entry got its limit of five characters and the preset 00001, so the preset
    // cannot overwrite what this call does.
    r.dbsSequence();
    r.show("Edit4", "Sender's Convoy ID").max("Edit4", 8);
    r.show("Edit2", "Payment Description").text("Edit2", "SALARY");
    r.show("EditPar", "Reference (Max 12 chars)").text("EditPar", "");
    if (c == QLatin1String("DBS")) {
        // Only the plain DBS code offers the product ID. The variant decides the default: index 1
        // is 20, index 0 is 22. The DBS format reads the mail instruction for its listing and
        // product ID, which is why the choice sits in this box.
        const bool twenty = v.dbsProductId20;
        r.show("ComboBoxMailInstruction", "Product ID").items("ComboBoxMailInstruction", SetupItems({"22", "20"}), twenty ? 1 : 0);
    }
}

// The UOB G3 formats; the BIB and EBS ones offer the dated file name.
void setUpUobG3(FormatSetupRun& r, bool withChoice)
{
    // withChoice is true for the formats that let the user pick between the standard and the dated
    // file name; they start with the .txt form of the name.
    r.fileName = withChoice ? QStringLiteral("A:\\G3INTAP.txt") : QStringLiteral("A:\\G3INTAP");
    // The order matters: entry 1 is the dated name, and the template check in UobFormat tests for
    // index 1. The list is filled even when its group box is not shown.
    r.items("wwDBComboBoxFile", SetupItems({"Standard\tStandard", "UGBIDDMMNN\tUGBIDDMMNN"}));
    if (withChoice)
        r.show("GroupBoxFile");
    r.text("Edit7", "").hide("Edit7");
    r.today("DateEdit1").show("DateEdit1", "Value Date");
    // Both dates start as today, while the template check wants the creation date before the value
    // date, so untouched presets bring up its notice.
    r.today("DateEditTrf").show("DateEditTrf", "Creation Date");
    r.show("GroupBox2").items("ComboBoxUOB", SetupItems({"Normal", "Express"}));
    // The processing mode and the company ID belong to the formats with the file name choice only.
    if (withChoice) {
        r.show("wwDBComboBoxProduct", "Processing Mode").enable("wwDBComboBoxProduct")
            .items("wwDBComboBoxProduct", SetupItems({"Immediate for FAST\tI", "Batch for GIRO\tB",
                                                      "Immediate for PayNow\tF", "Batch for PayNow\tG"}));
        r.show("EditCoCode", "Company ID").text("EditCoCode", "");
    }
    r.show("Edit4", "Bulk Customer Reference").text("Edit4", "");
    r.show("Edit2", "End to End ID").text("Edit2", "");
    r.hide("wwDBComboBox1");
    const bool collection = r.ctx.variants.collectionPayments;
    // Preselects Collection (index 2) where the variant has collection payments, otherwise Payroll
    // (index 1). Payment, at index 0, is never the default.
    r.show("cbbLevel", "Payment Type").items("cbbLevel", SetupItems({"Payment\tP", "Payroll\tR", "Collection\tC"}),
                                             collection ? 2 : 1);
}

} // namespace

BankFormat DbsFormat(const char* code)
{
    // The base of DBS, DBSACT and DBSL; each caller adds its own flags to the copy it gets before
    // adding it to the catalogue.
    BankFormat f = BankFormat::named(code);
    f.splitsByAccountLimit = true;
    f.runsDbsEncryptBatch = true;
    return f;
}

BankFormat UobFormat(const char* code)
{
    BankFormat f = BankFormat::named(code);
    // Reads the code from the run's parameters, so the same check serves every format built on
    // UobFormat.
    f.checkTemplate = [](BankFormatRun& r) {
        BankExportParams& p = r.params;
        const QString& c = p.formatCode;
        // UOBPN has no visible file name choice in its set-up, so its code is tested directly.
        // With a transfer date of 5 March, UGBIDDMM01.txt becomes UGBI050301.txt; a name without
        // DDMM is left unchanged.
        if ((p.fileNameChoiceVisible && p.fileNameChoiceIndex == 1) || c == QLatin1String("UOBPN"))
            p.fileName.replace(QLatin1String("DDMM"), FormatDate(QStringLiteral("DDMM"), p.transferDate));
        // Equal dates count as wrong too, since the comparison is strict. This is a notice through
        // the prompt and not a stop like the checks below.
        if (!(p.transferDate < p.valueDate))
            r.prompt.info(QStringLiteral("Value Date must be greater than creation Date!"));
        // Only the G3 codes need both references. The UOBYR2K set-up blanks and hides the entries
        // for them, so the same demand could not be met there. Blanks alone count as empty.
        if (CodeIn(c, {"UOB_MG3", "UOBBIBG3", "UOBEBSG3"})) {
            if (p.senderReference.trimmed().isEmpty())
                r.stop(QStringLiteral("Bulk Customer Reference cannot be empty !"));
            if (p.batchId.trimmed().isEmpty())
                r.stop(QStringLiteral("End to End ID cannot be empty !"));
        }
    };
    return f;
}

BankFormat UobG3Format(const char* code, bool offersFileChoice)
{
    BankFormat f = UobFormat(code);
    // The flag is captured by value, because the set-up runs long after this function has
    // returned.
    f.setup = [offersFileChoice](FormatSetupRun& r) { setUpUobG3(r, offersFileChoice); };
    // Any service other than Express, an empty one included, gets the normal name. The current
    // name, the second argument, is not used.
    f.serviceFileName = [](const QString& service, const QString&) {
        return service == QLatin1String("Express") ? QStringLiteral("A:\\IBGGROUP.txt") : QStringLiteral("A:\\G3INTAP");
    };
    // The names behind the two entries of the file choice. The dated one still carries DDMM, which
    // the template check from UobFormat fills in at export.
    f.standardFileName = QStringLiteral("A:\\G3INTAP");
    f.datedFileName = QStringLiteral("A:\\UGBIDDMM01.txt");
    return f;
}

void AddDbsI3ToUobBibG3Formats(BankFormats& formats)
{
    // Two entries carry the code DBS. This one stands for codes by prefix, the next one for DBS
    // itself, which alone takes the listing's transaction code from the mail instruction.
    BankFormat dbs = DbsFormat("DBS");
    dbs.byPrefix = true;
    formats.add(std::move(dbs));
    BankFormat dbsOwn = DbsFormat("DBS");
    dbsOwn.listingTransCodeFromMailInstruction = true;
    formats.add(std::move(dbsOwn));
    // The POSB formats pay POSB accounts, or POSB's and DBS's, or every bank.
    const struct {
        // Each paidBanks text starts with a blank and its operator, so it is a condition to be put
        // straight after a column in SQL. A new entry must keep that form.
        const char* code;
        const char* paidBanks;
    } posb[] = {{"POSB", " = 'POSB'"}, {"POSB2", " IN ('POSB', '7171', '9812')"},
                {"POSB3", " NOT IN ('CASH', 'CHEQ', 'HOLD', 'RESI')"}};
    for (const auto& p : posb) {
        BankFormat f = BankFormat::named(p.code);
        f.paidBanks = QString::fromLatin1(p.paidBanks);
        // True for POSB only; POSB2 and POSB3 get false from the same loop.
        f.listingTransactionDate = f.codes.first() == QLatin1String("POSB");
        formats.add(std::move(f));
    }
    BankFormat dbsAct = DbsFormat("DBSACT");
    dbsAct.writesOpeningRecord = true;
    formats.add(std::move(dbsAct));
    // The listing's file, in the logon's work folder.
    BankFormat dbsL = DbsFormat("DBSL");
    // Set when the export runs, since the work folder is known only from the run's parameters;
    // this replaces whatever name was there before.
    dbsL.placeFile = [](BankFormatRun& r) { r.params.fileName = r.params.workFolder + QStringLiteral("/OUTFILE.TXT"); };
    dbsL.dbsListing = true;
    formats.add(std::move(dbsL));

    for (const char* c : {"SMBC", "SMBCG3"}) {
        BankFormat f = BankFormat::named(c);
        // SMBC keeps its footer; SMBCG3 is written without one.
        f.writesFooter = f.codes.first() != QLatin1String("SMBCG3");
        f.checkTemplate = [](BankFormatRun& r) {
            const BankExportParams& p = r.params;
            // The value must be one of the three exactly. The SMBC set-up starts its Batch Payment
            // entry as PR, but the SMBCG3 one starts empty, so there the user has to type it.
            if (!CodeIn(p.particulars, {"PR", "BP", "G3"}))
                r.stop(QStringLiteral("Please input the valid PR/BP/G3 Batch payment!"));
            // Applies to SMBC with PR only: PR with 20 stops, while BP with 20 passes, and SMBCG3
            // is not held to any transaction code.
            if (p.formatCode == QLatin1String("SMBC") && p.particulars == QLatin1String("PR")
                && p.transactionText != QLatin1String("22"))
                r.stop(QStringLiteral("Invalid Transaction CD!"));
        };
        formats.add(std::move(f));
    }
    for (const char* c : {"SUM", "ABN", "ABNNEW"})
        formats.add(BankFormat::detailsOnly(c));
    BankFormat abnG3 = BankFormat::detailsOnly("ABN_G3");
    // Names the D records alone, where a star would take in the rows of every record.
    abnG3.longRangeRecords = QStringLiteral("D");
    formats.add(std::move(abnG3));
    BankFormat stdG3 = BankFormat::named("STDG3");
    stdG3.longRangeRecords = QStringLiteral("D");
    formats.add(std::move(stdG3));
    BankFormat abnBtl = BankFormat::named("ABN_BTL");
    abnBtl.writesClosingRecord = true;
    formats.add(std::move(abnBtl));

    // Both share the UobFormat check; the flag decides only whether the export form offers the
    // dated name and the entries that come with it.
    formats.add(UobG3Format("UOB_MG3", false));
    formats.add(UobG3Format("UOBBIBG3", true));
    // These use the plain UobFormat, so they have no set-up or file names yet; those are given by
    // code further down.
    for (const char* c : {"UOBYR2K", "UOBYR2KN", "UOBPN"})
        formats.add(UobFormat(c));

    BankFormat commerz = BankFormat::named("COMMERZ");
    // Written as XML of the kind PAIN001, so none of the text field rules below names COMMERZ.
    commerz.writer = BankWriterKind::Xml;
    commerz.xmlKind = QStringLiteral("PAIN001");
    formats.add(std::move(commerz));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    for (const char* c : {"UOBYR2K", "UOBYR2KN"})
        formats.edit(c).listing = BankListing::UobLetter;
    for (const char* c : {"UOB_MG3", "UOBBIBG3"})
        formats.edit(c).listing = BankListing::UobG3Letter;
    for (const char* c : {"POSB", "POSB2", "POSB3"})
        formats.edit(c).listing = BankListing::Posb;
    formats.edit("DBS").dbsAuthorisationLetter = true;
    // The amount flag goes to all three POSB codes, whichever banks each of them pays.
    for (const char* c : {"POSB", "POSB2", "POSB3"})
        formats.edit(c).paysEveryAmount = true;
    // The rules work by exact code, so those for DBS do not have to be repeated or undone for
    // DBS_I3 and DBSACT, which are listed under their own names.
    formats.give(BankFieldRule::DelimitsTrimmedValue, {"DBS_I3"});
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"SMBC", "SMBCG3", "STDG3"});
    // SMBCG3 and STDG3 quote their values outright, whereas SMBC does so only when needed; all
    // three separate trimmed values.
    formats.give(BankFieldRule::QuotesValues, {"SMBCG3", "STDG3"});
    formats.give(BankFieldRule::QuotesValuesWhenNeeded, {"SMBC"});
    formats.give(BankFieldRule::ProductIdFromMailInstruction, {"DBS"});
    formats.give(BankFieldRule::IdealProducts, {"DBS_I3"});
    // The three file name rules exclude each other by meaning, so a code should stand in one of
    // them only, as here.
    formats.give(BankFieldRule::FileNameFieldIsBaseName, {"UOBBIBG3", "UOBPN"});
    formats.give(BankFieldRule::FileNameFieldIsName, {"UOB_MG3"});
    formats.give(BankFieldRule::FileNameFieldIsFittedName, {"DBSACT"});
    formats.give(BankFieldRule::BankReferenceRightAligned, {"UOBYR2KN"});
    formats.give(BankFieldRule::BankReferenceIsMandate, {"UOBBIBG3"});
    formats.give(BankFieldRule::PosbBankCodes, {"POSB2", "POSB3"});
    formats.give(BankFieldRule::CreditTotalUnscaled, {"DBSACT"});
    formats.give(BankFieldRule::CollectionTotalsWritten, {"UOBBIBG3"});
    formats.give(BankFieldRule::CreditTypeG3AsRp, {"SMBCG3"});
    formats.give(BankFieldRule::ValueDateByRowPicture, {"DBSACT", "ABNNEW"});
    formats.give(BankFieldRule::TotalAlwaysFormatted, {"STDG3"});
    formats.give(BankFieldRule::NameKeepsAtSign, {"UOB_MG3", "UOBBIBG3", "UOBPN"});
    formats.give(BankFieldRule::NameQuotedWithComma, {"DBS_I3"});
    // POSB3 is left out, in line with its paidBanks condition, which is not limited to POSB.
    formats.give(BankFieldRule::PosbAccounts, {"POSB", "POSB2"});
    formats.give(BankFieldRule::AmountInCents, {"DBSACT"});
    formats.give(BankFieldRule::AmountByRowFormat, {"SMBC", "SMBCG3", "STDG3", "ABN_G3", "DBS_I3"});
    formats.give(BankFieldRule::AmountTwoDecimals, {"ABNNEW"});
    formats.give(BankFieldRule::AmountDecimalsUnrounded, {"SUM"});
    // Only POSB lets the amounts into the account hash, and it also has a hash rule of its own;
    // POSB2 and POSB3 share the one of DBS.
    formats.give(BankFieldRule::AmountsAddToAccountHash, {"POSB"});
    formats.give(BankFieldRule::TotalTenDigits, {"DBS_I3"});
    formats.give(BankFieldRule::AccountHashPosb, {"POSB"});
    formats.give(BankFieldRule::AccountHashDbs, {"DBS", "POSB2", "POSB3"});
    formats.give(BankFieldRule::ShortPosbAccountsJoined, {"POSB3"});
    formats.give(BankFieldRule::ShortAccountsJoined, {"POSB2"});
    formats.give(BankFieldRule::HeaderConstantsTrimmed, {"DBS_I3"});
    formats.give(BankFieldRule::DetailShortConstantsTrimmed, {"DBS_I3"});
    formats.give(BankFieldRule::DetailLongConstantsTrimmed, {"DBS_I3"});
    formats.give(BankFieldRule::RecordsPQRAfterEachDetail, {"ABN_BTL"});
    formats.give(BankFieldRule::FooterConstantsDelimited, {"DBS_I3"});

    // The export form: the presets of its entries and proposed names, the
    // templates its list leaves out, and where a proposed name goes.
    formats.setUp({"COMMERZ"}, [](FormatSetupRun& r) {
        r.sortRowHidden();
        r.fileName = QStringLiteral("C:\\COMMERZ.xml");
        r.today("DateEdit1").show("DateEdit1", "Payment Date");
        r.show("Edit2", "Remittance Information");
    });
    // DBSG3, DBS_I3 and DBSPN also begin with DBS but have their own set-ups below, as they ask
    // for different entries.
    formats.setUp({"DBS", "DBS1", "DBSACT", "DBSI"}, setUpDbsFamily);
    formats.setUp({"DBSG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\DBS.TXT");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.today("DateEditTrf").show("DateEditTrf", "Creation Date");
        r.show("EditCoCode", "Message Sequence No.").max("EditCoCode", 5).text("EditCoCode", "00001");
        r.show("Edit4", "Sender's Company ID").text("Edit4", "");
        r.show("Edit2", "Customer Reference").text("Edit2", "");
    });
    formats.setUp({"DBS_I3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\DBS.TXT");
        r.today("DateEdit1").show("DateEdit1", "Payment Date");
        r.show("EditCoCode", "Organization ID").text("EditCoCode", "");
        r.show("Edit2", "Batch ID").max("Edit2", 5).text("Edit2", "00001");
        r.show("Edit4", "Customer Ref. / Batch Ref.").text("Edit4", "");
        r.show("wwDBComboBoxProduct", "Product Type").enable("wwDBComboBoxProduct")
            .items("wwDBComboBoxProduct", SetupItems({"SAL", "SPE", "SL2", "SE2", "MP", "MPE", "MP2", "ME2", "MEP", "GPP"}));
    });
    formats.setUp({"POSB2", "POSB3"}, [](FormatSetupRun& r) {
        // The proposed name depends on the company's bank code and not on which of the two formats
        // is chosen: 9999 gives DPAY1, any other code DPAY2.TXT.
        r.fileName = r.ctx.cbankCode == QLatin1String("9999") ? QStringLiteral("A:\\DPAY1.") : QStringLiteral("A:\\DPAY2.TXT");
        r.show("DateEdit1", "Value Date");
        r.show("EditCoCode", "Batch No (5 digits)").max("EditCoCode", 5);
        r.show("Edit4", "Company Code ").max("Edit4", 5);
        r.batchRowHidden();
    });
    formats.setUp({"POSB"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\SALFLE50");
        r.show("DateEdit1");
        r.show("DateEditTrf", "Transfer Date");
        r.show("EditCoCode", "Company Code");
        r.hideRow("Edit4").batchRowHidden();
    });
    formats.setUp({"UOB"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\IBGINTAP");
        r.show("DateEdit1");
        r.show("GroupBox2");
        r.hideRow("Edit4").batchRowHidden();
    });
    formats.setUp({"UOBYR2K", "UOBYR2KN"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\IBGINTAP");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.today("DateEditTrf").show("DateEditTrf", "Creation Date");
        r.show("GroupBox2");
        // The entries are cleared as well as hidden, so no text from a format chosen earlier stays
        // in them unseen.
        r.text("Edit4", "").hideRow("Edit4").text("Edit2", "").hideRow("Edit2");
        r.items("wwDBComboBoxFile", SetupItems({"Standard\tStandard", "UITIddmmNN\tUITIddmmNN"}));
        // Both codes get the file name list, but only UOBYR2KN shows it.
        if (r.ctx.code == QLatin1String("UOBYR2KN"))
            r.show("GroupBoxFile");
    });
    formats.setUp({"ABN_BTL"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\ABNBTL.TXT");
        r.show("DateEdit1", "Desired Processing Date");
        r.show("EditCoCode", "Version Number (00-99)").text("EditCoCode", "01");
        r.show("Edit2", "Batch Number (000 - 999").text("Edit2", "001");
        r.show("Edit4", "Reason for Payment");
    });
    formats.setUp({"SMBC"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\SMBC.txt");
        // PR together with 22, the first transaction code of the list below, is a pair that the
        // SMBC template check accepts.
        r.show("EditPar", "Batch Payment").max("EditPar", 12).text("EditPar", "PR");
        r.show("wwDBComboBox1", "Transaction CD").items("wwDBComboBox1", SetupItems({"22\t22", "20\t20"}));
        r.hide("DateEditTrf");
        r.today("DateEdit1").show("DateEdit1", "Value date : ");
        r.hideRow("EditCoCode");
        r.max("Edit4", 16).text("Edit4", "").hide("Edit4");
        r.batchRowHidden();
    });
    formats.setUp({"STDG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\STDG3.csv");
        r.today("DateEdit1").show("DateEdit1", "Date");
        r.show("EditCoCode", "Customer Reference").text("EditCoCode", "");
        r.batchRowHidden();
        r.show("wwDBComboBox1", "Purpose of Payment").items("wwDBComboBox1", SetupItems({"SALA", "BONU"}));
    });
    formats.setUp({"SMBCG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\SMBCG3.csv");
        r.today("DateEdit1").show("DateEdit1", "Date");
        r.show("EditPar", "Transfer Type(G3/BP/PR)").text("EditPar", "");
        r.show("Edit2", "Message to payee").width("Edit2", 200);
    });
    formats.setUp({"DBSPN"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\DBSPN.TXT");
        r.today("DateEdit1").show("DateEdit1", "Payment Date");
        r.show("EditCoCode", "Organization ID").text("EditCoCode", "");
        r.show("Edit2", "Batch ID").max("Edit2", 5).text("Edit2", "");
        r.show("EditPar", "Customer Ref. / Batch Ref.").text("EditPar", "");
        r.show("ComboBoxCategory", "Beneficiary Category").items("ComboBoxCategory", SetupItems({"N - NRIC", "U - UEN", "M - Mobile"}));
        r.show("wwDBComboBoxProduct", "Product Type").enable("wwDBComboBoxProduct").width("wwDBComboBoxProduct", 150)
            .items("wwDBComboBoxProduct", SetupItems({"PVT - PayNow GIRO", "PSL - PayNow Payroll",
                                                      "PMP - PayNow Management Payroll", "PPP - PayNow FAST"}));
    });
    formats.setUp({"UOBPN"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\UGBIDDMM01.txt");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.today("DateEditTrf").show("DateEditTrf", "Creation Date");
        r.show("GroupBox2").items("ComboBoxUOB", SetupItems({"Normal", "Express"}));
        r.show("wwDBComboBoxProduct", "Processing Mode").enable("wwDBComboBoxProduct").width("wwDBComboBoxProduct", 150)
            .items("wwDBComboBoxProduct", SetupItems({"Immediate PayNow via FAST\tF", "Batch PayNow via GIRO\tG"}));
        r.show("EditCoCode", "Company ID").text("EditCoCode", "");
        r.show("ComboBoxCategory", "Proxy Type").items("ComboBoxCategory", SetupItems({"MSISDN", "UEN", "NRIC"}));
        r.show("Edit7", "Proxy Value").max("Edit7", 140).text("Edit7", "");
        r.show("Edit3", "Bulk Customer Reference").text("Edit3", "");
        r.show("Edit2", "End to End ID").text("Edit2", "");
        r.hide("wwDBComboBox1");
    });
    formats.setUp({"ABN_G3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\ABN_G3.TXT");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.batchRowHidden();
    });
    // The service choice: Express sends the group file.
    formats.edit("UOB").serviceFileName = [](const QString& service, const QString&) {
        // Same choice as for the G3 formats but with names of its own, without an extension. Any
        // service but Express gets IBGINTAP.
        return service == QLatin1String("Express") ? QStringLiteral("A:\\IBGGROUP") : QStringLiteral("A:\\IBGINTAP");
    };
    BankFormat& uobPn = formats.edit("UOBPN");
    // Hands the current name back, so switching between Normal and Express leaves the proposed
    // UOBPN name as it is.
    uobPn.serviceFileName = [](const QString&, const QString& current) { return current; };
    uobPn.standardFileName = QStringLiteral("A:\\G3INTAP");
    // DDMM is replaced at export for UOBPN in any case, as the template check tests for its code.
    uobPn.datedFileName = QStringLiteral("A:\\UGBIDDMM01.txt");
    // Both codes stay usable as formats; they are only left out of the list on the export form.
    for (const char* c : {"DBSI", "DBSL"})
        formats.edit(c).listed = false;
}

} // namespace velto::bankfile
