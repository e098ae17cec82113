// The formats of text_uobebsg3_rcms_g3.md, and the company templates of
// their banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_params.h"
#include "bankfile/bank_template.h"

namespace velto::bankfile {

// Builds formats by code, adds them to the catalogue, and then attaches listings, field rules,
// form presets and the place of the proposed file to those codes. CitiFormat is the shared base of
// the CITI codes and supplies their encryption command. Some settings are given to a single code
// and some to a whole prefix, so one code can be reached from several lines. Checks run as hooks
// at export, and they lean on entries that the set-up hooks show, such as the three template
// messages of CITI and the dates of OCBC. Where a prefix edit and a code edit touch the same hook,
// their order decides the result.
BankFormat CitiFormat(const char* code)
{
    BankFormat f = BankFormat::named(code);
    f.encryption = BankFileEncryption::CitiCommand;
    return f;
}

namespace {

// Has the shape of the placeProposedName hook, so it can be assigned directly and also be called
// from another hook. The setting replaces the whole proposed name, so it has to hold a full file
// name and not just a folder. Without it, the name proposed by the set-up goes under the reports
// folder.
void placeOcbcFile(FormatSetupRun& r)
{
    const QString outbound = r.codeSetting("BANK", "OUTBOUND");
    if (outbound.isEmpty())
        r.underReportsFolder();
    else
        r.fileName = outbound;
}

} // namespace

void AddUobEbsG3ToRcmsG3Formats(BankFormats& formats)
{
    // Two formats carry the code CITI. This one stands for the prefix and has nothing but the
    // encryption; the one added further down is for the code itself and also drops header and
    // footer and checks the template. Keep byPrefix off that second one.
    BankFormat citiAny = CitiFormat("CITI");
    citiAny.byPrefix = true;
    formats.add(std::move(citiAny));

    BankFormat uobEbs = UobG3Format("UOBEBSG3", true);
    uobEbs.expressLocksProduct = true;
    formats.add(std::move(uobEbs));

    // The Maybank RCMS formats' detail rows run in the long range.
    BankFormat rcms = BankFormat::named("RCMS");
    // Lets one entry serve the codes that begin with RCMS, such as RCMS_G3.
    rcms.byPrefix = true;
    rcms.longRangeRecords = QStringLiteral("D");
    rcms.encryption = BankFileEncryption::MaybankGpg;
    formats.add(std::move(rcms));

    for (const char* c : {"CIMB", "DNB_G3"})
        formats.add(BankFormat::detailsOnly(c));
    for (const char* c : {"CITINEW", "CITIFS", "CITI1"}) {
        // Starting from CitiFormat keeps the encryption command; header and footer are then
        // switched off one by one.
        BankFormat f = CitiFormat(c);
        f.writesHeader = false;
        f.writesFooter = false;
        f.listingShowsValueDate = true;
        formats.add(std::move(f));
    }
    BankFormat cimbNew = BankFormat::named("CIMBNEW");
    // The header stays on, unlike in CIMB, which is details only.
    cimbNew.writesFooter = false;
    formats.add(std::move(cimbNew));

    // The product code, payment format and value date format are the
    // template's three messages.
    BankFormat citi = CitiFormat("CITI");
    citi.writesHeader = false;
    citi.writesFooter = false;
    // One empty message out of the three is enough to stop the run. The header is read through a
    // pointer without a test, so the template's header has to be loaded before this hook is
    // called. The CITI set-up binds its three lists to the same messages, MSG1 to MSG3.
    citi.checkTemplate = [](BankFormatRun& r) {
        if (r.header->msg1.isEmpty() || r.header->msg2.isEmpty() || r.header->msg3.isEmpty())
            r.stop(QStringLiteral("Please Define Product Code/Payment Format/Value Date format !"));
    };
    formats.add(std::move(citi));

    // The value date must be strictly later: submission on 5 March refuses a value date of 5 March
    // and accepts 6 March. The lambda captures nothing, so OCBC and OCBC3 can each hold a copy.
    auto ocbcDates = [](BankFormatRun& r) {
        if (!(r.params.transferDate < r.params.valueDate))
            r.stop(QStringLiteral("Value Date must be greater than submission Date"));
    };
    BankFormat ocbc = BankFormat::named("OCBC");
    ocbc.writesFooter = false;
    ocbc.runsOcbcSecureClient = true;
    ocbc.checkBeforeDrive = ocbcDates;
    formats.add(std::move(ocbc));
    // Its detail numbers run on from 49999.
    BankFormat ocbc3 = BankFormat::named("OCBC3");
    ocbc3.writesFooter = false;
    ocbc3.runsOcbcSecureClient = true;
    ocbc3.writesOpeningRecord = true;
    ocbc3.detailCountStart = 49999;
    ocbc3.checkBeforeDrive = ocbcDates;
    // The same name that the OCBC3 set-up proposes for the file.
    ocbc3.ocbcListingTitle = QStringLiteral("OBGDATA");
    formats.add(std::move(ocbc3));
    BankFormat ocbc2 = BankFormat::named("OCBC2");
    // Shares the secure client with OCBC and OCBC3 but keeps its footer and has no date check.
    ocbc2.runsOcbcSecureClient = true;
    formats.add(std::move(ocbc2));
    // Hashed whether or not the files go to an outbound folder.
    for (const char* c : {"OCBCG3", "OCBCPN"}) {
        BankFormat f = BankFormat::named(c);
        // Goes with the placement hook at the end, which can send these two codes to the hash
        // folder when no outbound file is set.
        f.hashesWithoutOutbound = true;
        formats.add(std::move(f));
    }
    BankFormat ocbcAll = BankFormat::named("OCBCAG3");
    ocbcAll.writesOpeningRecord = true;
    formats.add(std::move(ocbcAll));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    for (const char* c : {"OCBC", "OCBC3"})
        formats.edit(c).listing = BankListing::Ocbc;
    formats.edit("UOBEBSG3").listing = BankListing::UobG3Letter;
    // Codes such as AME3, CIMBG3 and DNBG3 get rules and a set-up here although this function does
    // not add them.
    formats.give(BankFieldRule::TrimsEveryValue, {"AME3"});
    // Wherever RCMS_G3 is named in this block, the same rule also goes to the RCMS prefix on the
    // next line. Change such a pair together, or RCMS_G3 and the other RCMS codes drift apart.
    formats.give(BankFieldRule::DelimitsTrimmedValue, {"CIMBNEW", "CITI1", "RCMS_G3", "CITINEW", "CITIFS", "DNB_G3"});
    formats.giveByPrefix(BankFieldRule::DelimitsTrimmedValue, "RCMS");
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"AME3", "CIMBG3", "DNBG3"});
    formats.give(BankFieldRule::QuotesValues, {"AME3"});
    formats.give(BankFieldRule::FileNameFieldIsName, {"AME3", "UOBEBSG3"});
    formats.giveByPrefix(BankFieldRule::OwnBankPayments, "RCMS");
    formats.give(BankFieldRule::DetailCountUnpadded, {"CIMBG3"});
    formats.give(BankFieldRule::BranchWithoutLeadingZeros, {"CIMBNEW"});
    formats.give(BankFieldRule::RunIdAfterCompanyCode, {"AME3"});
    formats.give(BankFieldRule::DateByRowPicture, {"AME3"});
    // OCBC2 and OCBC3 order the transfer date differently: 5 March 2024 leads with the day in the
    // first and with the year in the second.
    formats.give(BankFieldRule::TransferDateDayFirst, {"OCBC2"});
    formats.give(BankFieldRule::TransferDateYearFirst, {"OCBC3"});
    formats.give(BankFieldRule::ValueDateByRowPicture, {"CITINEW", "CITIFS"});
    // These two codes show the value date format list, bound to MSG3; CITINEW and CITIFS hide that
    // list and take the picture from the row instead.
    formats.give(BankFieldRule::ValueDateByChoice, {"CITI1", "CITI"});
    formats.give(BankFieldRule::TotalAlwaysFormatted, {"CIMBG3"});
    // For CITIFS and CITINEW the choice is the reference list of their set-up, by employee or by
    // transaction.
    formats.give(BankFieldRule::EmployeeCodeByTransactionChoice, {"CITIFS", "CITINEW", "OCBC3", "OCBC"});
    formats.give(BankFieldRule::EmployeeCodeOrLineNumber, {"CITIFS", "CITINEW"});
    formats.giveByPrefix(BankFieldRule::EmployeeCodeByAccountHolder, "RCMS");
    formats.give(BankFieldRule::NameShortForFast, {"OCBCG3"});
    formats.giveByPrefix(BankFieldRule::NameWithoutCommas, "RCMS");
    formats.give(BankFieldRule::NameKeepsAtSign, {"UOBEBSG3"});
    formats.give(BankFieldRule::AmountByRowFormat, {"CIMBNEW", "RCMS_G3", "AME3", "CIMB", "CIMBG3", "DNBG3"});
    formats.giveByPrefix(BankFieldRule::AmountByRowFormat, "RCMS");
    // The payment format is the choice bound to MSG2, which checkTemplate requires for CITI.
    formats.give(BankFieldRule::AmountByPaymentFormat, {"CITI"});
    formats.give(BankFieldRule::AmountTwoDecimals, {"CITI1", "CITINEW", "CITIFS"});
    formats.give(BankFieldRule::AmountDecimals, {"DNB_G3"});
    // Alignment is added to another amount rule and does not replace it: CIMBNEW and CIMB also
    // follow the row format, CITI the payment format.
    formats.give(BankFieldRule::AmountRightAligned, {"CIMBNEW", "CIMB", "CITI"});
    formats.give(BankFieldRule::TotalInCents, {"AME3"});
    formats.give(BankFieldRule::TotalTenDigits, {"CIMBNEW", "RCMS_G3"});
    formats.giveByPrefix(BankFieldRule::TotalTenDigits, "RCMS");
    formats.giveByPrefix(BankFieldRule::HashUnpadded, "RCMS");
    formats.give(BankFieldRule::QuotedConstants, {"AME3"});
    formats.give(BankFieldRule::HeaderConstantsTrimmed, {"CIMBNEW", "RCMS_G3", "DNBG3"});
    formats.giveByPrefix(BankFieldRule::HeaderConstantsTrimmed, "RCMS");
    formats.give(BankFieldRule::RecordAJoinsDetails, {"CITIFS", "CITINEW"});
    formats.give(BankFieldRule::DetailShortConstantsTrimmed, {"CIMBNEW", "CITI1", "RCMS_G3", "DNBG3"});
    formats.giveByPrefix(BankFieldRule::DetailShortConstantsTrimmed, "RCMS");
    formats.give(BankFieldRule::DetailLongConstantsTrimmed, {"CIMBNEW", "CITI1", "RCMS_G3", "DNBG3"});
    formats.giveByPrefix(BankFieldRule::DetailLongConstantsTrimmed, "RCMS");
    formats.give(BankFieldRule::LastLineWithoutEnd, {"OCBCG3", "OCBCAG3", "CITINEW", "CITIFS", "OCBCPN"});
    formats.give(BankFieldRule::RecordPAfterEachDetail, {"AME3"});
    formats.give(BankFieldRule::FooterConstantsDelimited, {"RCMS_G3"});
    formats.giveByPrefix(BankFieldRule::FooterConstantsDelimited, "RCMS");
    formats.give(BankFieldRule::FooterLongConstantsJoined, {"AME3"});

    // The export form: the presets of its entries and proposed names, the
    // templates its list leaves out, and where a proposed name goes.
    formats.setUp({"DNBG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\DNBG3.TXT");
        r.today("DateEdit1").show("DateEdit1", "Date");
        r.show("Edit2", "End-To-End Reference").text("Edit2", "");
        r.show("Edit4", "Own Reference").text("Edit4", "");
    });
    formats.setUp({"OCBC", "OCBC3"}, [](FormatSetupRun& r) {
        // One set-up serves both codes; this flag picks the file name and the entries in which
        // they differ.
        const bool three = r.ctx.code == QLatin1String("OCBC3");
        r.fileName = three ? QStringLiteral("A:\\OBGDATA") : QStringLiteral("A:\\EASI-PAY.txt");
        r.show("chkOCBC");
        if (!three)
            r.show("wwDBComboBox1", "Reference");
        r.show("EditCoCode", "Particular ");
        r.show("DateEdit1", "Value Date");
        // Submission starts on today, and ocbcDates wants a later value date, so with this preset
        // unchanged the value date has to be tomorrow or after.
        r.today("DateEditTrf").show("DateEditTrf", "Submission Date");
        r.show("Edit2", "Batch no(3 digits)");
        r.hide("Edit4");
        if (three)
            r.hide("GroupBox2").hide("wwDBComboBox1").hide("Label4");
    });
    formats.setUp({"CITI", "CITI1"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\CITIGIRO.TXT");
        // The three lists are bound to the template messages, so these are the entries in which a
        // missing product code, amount format or date format is supplied.
        r.show("wwDBComboBoxProduct", "Product Code").enable("wwDBComboBoxProduct").bind("wwDBComboBoxProduct", "MSG1");
        r.show("wwDBComboBoxDecimal", "Payment Amount Format").enable("wwDBComboBoxDecimal").bind("wwDBComboBoxDecimal", "MSG2");
        r.show("wwDBComboBoxDateFormat", "Value Date Format").enable("wwDBComboBoxDateFormat")
            .bind("wwDBComboBoxDateFormat", "MSG3");
        r.show("DateEdit1", "Value Date");
        r.hideRow("DateEditTrf").hideRow("EditCoCode").hideRow("Edit4").batchRowHidden();
    });
    formats.setUp({"CITIFS", "CITINEW"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\CITIGIRO.TXT");
        r.show("wwDBComboBoxProduct", "Product Code").bind("wwDBComboBoxProduct", "MSG1");
        // Neither list is needed: these codes write two decimals and take the date picture from
        // the row.
        r.hide("wwDBComboBoxDecimal").hide("wwDBComboBoxDateFormat");
        r.show("DateEdit1", "Value Date");
        r.show("GroupBox1");
        r.show("EditCoCode", "Confidential Indicator").text("EditCoCode", "");
        r.show("Edit2", "Payment Details(35 char)").width("Edit2", 200);
        // The place -1 matches no item, unlike the lists elsewhere that name a preset by its place
        // from zero.
        r.show("wwDBComboBox1", "Reference(15 char)")
            .items("wwDBComboBox1", SetupItems({"By Employee#\tBy Empcode", "By Transaction No\tBy Trnasaction"}), -1);
        r.hide("Edit4");
    });
    formats.setUp({"DNB_G3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\DNB_G3.TXT");
        r.today("DateEdit1").show("DateEdit1", "Date");
        r.show("EditPar", "End to End Reference").text("EditPar", "");
        r.batchRowHidden();
    });
    formats.setUp({"CIMB", "CIMBNEW"}, [](FormatSetupRun& r) {
        // The same entry starts with the company name in a wide box for CIMBNEW and with SGD in a
        // narrow one for CIMB.
        const bool neu = r.ctx.code == QLatin1String("CIMBNEW");
        r.fileName = QStringLiteral("C:\\CIMB.txt");
        r.hide("wwDBComboBox1").hideRow("DateEditTrf").hide("Label4");
        r.show("DateEdit1", "Value Date");
        r.batchRowHidden().max("Edit2", 12);
        r.show("EditCoCode", "company Name").max("EditCoCode", 0)
            .text("EditCoCode", neu ? r.ctx.companyName : QStringLiteral("SGD")).width("EditCoCode", neu ? 200 : 60);
        r.max("Edit4", 4).text("Edit4", "0001");
    });
    formats.setUp({"AME3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\SALARY.txt");
        r.show("DateEdit1", "Execution Date");
        r.show("Edit2", "Company EFT Key");
        r.show("EditCoCode", "Company ID");
        // Built from the logon month and year, not from the export period.
        r.show("Edit4", "Remittance - remark").text("Edit4", r.logonMonth() + QLatin1Char(' ') + r.logonYear() + QStringLiteral(" SALARY"));
    });
    formats.setUp({"OCBCPN"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\OCBCPN.TXT");
        r.show("Edit7", "Proxy Value").max("Edit7", 140).text("Edit7", "");
        r.show("Edit2", "Batch Number").text("Edit2", "");
        // The two date entries swap roles compared with OCBC and OCBC3: here DateEdit1 is the
        // submission date and DateEditTrf the value date. The ocbcDates check is written for the
        // other order and would not fit this form. OCBCG3 follows the same order as this one.
        r.today("DateEdit1").show("DateEdit1", "Submission Date");
        r.show("wwDBComboBoxProduct", "Clearing").items("wwDBComboBoxProduct", SetupItems({"GIRO", "FAST"}));
        r.show("EditCoCode", "Reference Number").text("EditCoCode", "");
        r.today("DateEditTrf").show("DateEditTrf", "Value Date");
        r.show("ComboBoxCategory", "Proxy Type").items("ComboBoxCategory", SetupItems({"MSISDN", "UEN", "NRIC"}));
    });
    formats.setUp({"CIMBG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\CIMBG3.txt");
        r.today("DateEdit1").show("DateEdit1", "Transaction Date");
        r.show("EditPar", "End to End Reference").text("EditPar", "");
    });
    formats.setUp({"OCBCG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\OCBCG3.txt");
        r.show("ComboBoxCategory", "Payment Details").items("ComboBoxCategory", SetupItems({"30", "40"}));
        // The limit agrees with the 20 characters promised in the caption; OCBCPN uses the same
        // entry for its proxy value and allows 140.
        r.show("Edit7", "On Behalf of Max (20) Chars").max("Edit7", 20).text("Edit7", "");
        r.show("Edit2", "Batch Number").text("Edit2", "");
        r.today("DateEdit1").show("DateEdit1", "Submission Date");
        r.show("wwDBComboBoxProduct", "Clearing").items("wwDBComboBoxProduct", SetupItems({"GIRO", "FAST"}));
        r.show("EditCoCode", "Reference Number").text("EditCoCode", "");
        r.today("DateEditTrf").show("DateEditTrf", "Value Date");
    });
    formats.setUp({"OCBCAG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\OCBCAG3.txt");
        r.show("EditCoCode", "Batch Number").text("EditCoCode", "");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.show("Edit2", "Reference Number").text("Edit2", "");
        r.show("Edit4", "Payment Details").text("Edit4", "");
    });
    // setUp takes a list of codes, so the hook for the whole RCMS family is set through the prefix
    // edit instead.
    formats.editByPrefix("RCMS", [](BankFormat& f) {
        f.setup = [](FormatSetupRun& r) {
            r.fileName = QStringLiteral("C:\\RCMS_Domestic.txt");
            r.batchRowHidden();
            r.show("ComboBoxCategory", "Payment Mode").items("ComboBoxCategory", SetupItems({"IG", "IE"})).width("ComboBoxCategory", 100);
            // Place 1, counted from zero, presets Staff Payroll (SG).
            r.show("wwDBComboBoxProduct", "Product").width("wwDBComboBoxProduct", 220)
                .items("wwDBComboBoxProduct", SetupItems({"Management Payroll (SG)", "Staff Payroll (SG)", "Domestic Payment (SG)"}), 1);
            r.show("DateEdit1", "Value Date");
            r.show("EditCoCode", "Corporate ID");
            r.show("EditPar", "Client Batch ID").max("EditPar", 30).text("EditPar", "").width("EditPar", 200);
            r.show("cbbLevel", "Purpose Code ").items("cbbLevel", SetupItems({"SALA\tSALA", "OTHR\tOTHR"}));
        };
    });
    // An OCBC file goes to the secure client's outbound file when the
    // settings name one; the PayNow and G3 files else to its hash folder.
    formats.editByPrefix("OCBC", [](BankFormat& f) { f.placeProposedName = placeOcbcFile; });
    // Has to come after the prefix edit above. Both codes begin with OCBC and have just received
    // placeOcbcFile; in the other order the prefix edit would overwrite this hook and the hash
    // folder would no longer be used.
    for (const char* c : {"OCBCPN", "OCBCG3"})
        formats.edit(c).placeProposedName = [](FormatSetupRun& r) {
            const QString hash = r.codeSetting("BANK", "HASH");
            // An outbound file wins over the hash folder. With neither set, placeOcbcFile falls
            // back to the reports folder.
            if (!r.codeSetting("BANK", "OUTBOUND").isEmpty() || hash.isEmpty())
                placeOcbcFile(r);
            else
                r.fileName = hash + QStringLiteral("\\hash\\IN\\") + r.ctx.code + QStringLiteral(".TXT");
        };
    // Takes the two out of the list and changes nothing else about them.
    for (const char* c : {"CITIWL", "DNB"})
        formats.edit(c).listed = false;
}

} // namespace velto::bankfile
