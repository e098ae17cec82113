// The formats of xml_iso20022.md: their files come from the XML writer.
#include "bankfile/bank_format.h"

#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_params.h"
#include "bankfile/bank_text.h"
#include "bankfile/bank_xml.h"

#include <QFileInfo>

namespace velto::bankfile {

namespace {

// The remembered entries of the three HSBC/DBS ISO formats.
void setUpIsoRemembered(FormatSetupRun& r, const char* coCaption, int coMax)
{
    r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
    // The kept names start at PARA2 here: message identification, company entry, then payment info
    // in PARA4. HSBCXML's prepare hook stores them in this order. PAYMENT and 00001 stand in when
    // nothing has been kept.
    r.show("EditPar", "Message Identification").max("EditPar", 35).text("EditPar", r.rememberedOr("PARA2", "PAYMENT"));
    r.show("EditCoCode", coCaption).max("EditCoCode", coMax).text("EditCoCode", r.remembered("PARA3"));
    r.show("Edit2", "Payment Info Identification").max("Edit2", 16).text("Edit2", r.rememberedOr("PARA4", "00001"));
    r.caption("Label4", "Instruction Identification\n(auto-generated)");
    r.max("Edit4", 12).text("Edit4", r.remembered("PARA1"));
}

// The HSBC and Bank of America transfer formats' entries.
void setUpHsbcTt(FormatSetupRun& r, bool boa)
{
    r.sortRowHidden();
    r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
    // In this group the message identification is PARA1 and the next entry PARA2, one place
    // earlier than in setUpIsoRemembered. The two helpers cannot be exchanged without moving the
    // kept values.
    r.show("EditPar", "Message Identification").max("EditPar", 35).text("EditPar", r.rememberedOr("PARA1", "PAYMENT"));
    r.show("EditCoCode", boa ? "Initiating Identification" : "HSBCnet ID").max("EditCoCode", 35)
        .text("EditCoCode", r.rememberedOr("PARA2", boa ? "ZUNTXML" : "XML"));
    // Starts at 00001 at each set-up, as it is not read from the kept values. The limit is 16
    // characters for BOAXML and 35 for the others.
    r.show("Edit2", "Payment Info Identification").max("Edit2", boa ? 16 : 35).text("Edit2", "00001");
    if (!boa)
        r.show("ComboBoxMailInstruction", "Authorisation").items("ComboBoxMailInstruction", SetupItems({"FSUM", "ILEV", "AUTH"}));
    r.show("Edit4", "Instruction Identification\n(auto-generated)").max("Edit4", boa ? 12 : 35).text("Edit4", "");
    r.show("cbbLevel", "Batch Booking").items("cbbLevel", SetupItems({"false\tfalse", "true\ttrue"}));
    // The BOAXML form gets purpose codes where the other two get the authorisation list.
    if (boa)
        r.purposeCodes({"NURG", "URGP"});
}

} // namespace

// Adds the formats that need hooks or flags of their own. BOAXML, BNPPCX and HSBC are not added
// here, yet they get rules or a set-up by code further down.
void AddIso20022Formats(BankFormats& formats)
{
    BankFormat socigene = BankFormat::named("SOCIGENE");
    // The two required values belong to the entries that the set-up captions as message and
    // payment info identification. Both start with a preset, so this catches a user who clears
    // one.
    socigene.checkEntries = [](BankFormatRun& r) {
        r.mandatory(r.params.companyId, "Label5");
        r.mandatory(r.params.senderReference, "Label4");
    };
    formats.add(std::move(socigene));

    BankFormat hsbcXml = BankFormat::named("HSBCXML");
    // Covers HSBCXML2 as well, so both codes run the hooks below.
    hsbcXml.byPrefix = true;
    hsbcXml.beforePayrollCheck = [](BankFormatRun& r) {
        r.keep("PARA1", r.params.particulars);
        r.keep("PARA2", r.params.companyId);
    };
    hsbcXml.checkEntries = [](BankFormatRun& r) {
        r.mandatory(r.params.particulars, "Label3");
        r.mandatory(r.params.batchId, "Label11");
    };
    hsbcXml.prepare = [](BankFormatRun& r) {
        // Follows the order in which setUpIsoRemembered reads the values back. PARA2 is also
        // written by beforePayrollCheck, with the company id, so whichever hook writes last
        // decides what the next form shows.
        r.keep("PARA2", r.params.particulars);
        r.keep("PARA3", r.params.companyId);
        r.keep("PARA4", r.params.batchId);
    };
    formats.add(std::move(hsbcXml));

    // The file's message identification: a file without one is refused.
    BankFormat deutsche = BankFormat::named("DEUTSCHE");
    // Trimmed first, so an entry of nothing but spaces counts as missing.
    deutsche.checkEntries = [](BankFormatRun& r) { r.mandatory(r.params.particulars.trimmed(), "Label3"); };
    formats.add(std::move(deutsche));

    // The HSBCnet ID goes into the initiating party's BIC element, which a
    // bank reads as a BIC and nothing else.
    BankFormat hsbcSap = BankFormat::named("HSBCSAP");
    hsbcSap.checkEntries = [](BankFormatRun& r) {
        // The trimmed copy serves the check and the message; the parameter itself stays as
        // entered. HSBCSGSG with 8 characters and HSBCSGSGXXX with 11 show the two lengths asked
        // for.
        const QString id = r.params.companyId.trimmed();
        if (!IsBicCode(id))
            r.stop(QStringLiteral("HSBCnet ID \"") + id
                   + QStringLiteral("\" is not a BIC: enter the bank identifier code of 8 or 11 characters (such as HSBCSGSGXXX)!"));
    };
    formats.add(std::move(hsbcSap));

    BankFormat dbsXml = DbsFormat("DBSXML");
    dbsXml.prepare = [](BankFormatRun& r) {
        BankExportParams& p = r.params;
        // Keeps just the folder of the chosen name and builds the rest anew, so a file name typed
        // by the user is dropped. C:/OUT/x.xml with company id ACME01 on 5 March 2024 at 09:07:02
        // becomes C:/OUT/ISO1Pain001.STP.ACME01.PAYMENT_20240305090702.XML. A name without a
        // folder yields the path ".", the current folder.
        p.fileName = QFileInfo(p.fileName).path() + QStringLiteral("/ISO1Pain001.STP.") + p.companyId
            + QStringLiteral(".PAYMENT_") + FormatDate(QStringLiteral("YYYYMMDDHHNNSS"), p.now) + QStringLiteral(".XML");
    };
    formats.add(std::move(dbsXml));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    formats.give(BankFieldRule::TrimsEveryValue, {"DEUTSCHE"});
    formats.give(BankFieldRule::FieldFormatColumns, {"HSBCSAP", "HSBC", "DBSXML"});
    // The prefix is the full HSBCXML, so it reaches HSBCXML2 but neither HSBC nor HSBCSAP, which
    // are named one by one. Shortening it would mix their rules.
    formats.giveByPrefix(BankFieldRule::PeriodDescription, "HSBCXML");
    formats.giveByPrefix(BankFieldRule::InstructionIdCounter, "HSBCXML");
    formats.give(BankFieldRule::CountAfterParticulars, {"BNPPCX"});
    formats.give(BankFieldRule::RunIdAfterValue, {"DBSXML"});
    formats.give(BankFieldRule::CompanyAccountWithCurrency, {"BNPPCX"});
    formats.give(BankFieldRule::AmountDecimals, {"SOCIGENE", "BNPPCX", "DEUTSCHE"});
    formats.giveByPrefix(BankFieldRule::AmountDecimals, "HSBCXML");
    // HSBC takes the unrounded rule, while the HSBCXML codes got AmountDecimals on the line
    // before.
    formats.give(BankFieldRule::AmountDecimalsUnrounded, {"HSBC"});

    // The export form: the presets of its entries and proposed names, the
    // templates its list leaves out, and where a proposed name goes.
    formats.setUp({"SOCIGENE"}, [](FormatSetupRun& r) {
        r.sortRowHidden();
        r.fileName = QStringLiteral("C:\\SOCIETEGENERALE.xml");
        r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
        r.show("EditCoCode", "Message Identification").text("EditCoCode", "PAYMENT");
        r.show("Edit4", "Payment Info Identification").text("Edit4", "00001");
        // Place 2, counted from zero, presets SHAR.
        r.show("ComboBoxMailInstruction", "Charge Bearer").items("ComboBoxMailInstruction", SetupItems({"DEBT", "CRED", "SHAR"}), 2);
        r.show("Edit7", "Bank Advice").text("Edit7", "PAYROLL");
        r.batchRowHidden();
    });
    formats.setUp({"DEUTSCHE"}, [](FormatSetupRun& r) {
        r.sortRowHidden();
        r.fileName = QStringLiteral("C:\\DEUTSCHE.xml");
        r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
        // The file's message id is the "PAR" entry: that is the one shown.
        r.show("EditPar", "Message Identification").text("EditPar", "PAYMENT");
        r.show("Edit4", "Payment Info Identification").text("Edit4", "00001");
        r.show("Edit2", "EndToEnd Id");
        r.show("Edit7", "Order Party").text("Edit7", "");
        r.items("ComboBoxMailInstruction", SetupItems({"DEBT", "CRED", "SHAR"}), 2);
    });
    formats.setUp({"DBSXML"}, [](FormatSetupRun& r) {
        r.sortRowHidden();
        // A pattern for the user to see: the client id is still open, and the prepare hook puts in
        // the company id and the time of the run.
        r.fileName = QStringLiteral("ISO1Pain001.STP.ClientID?.PAYMENT_") + r.now("YYYYMMDDHHNNSS") + QStringLiteral(".XML");
        r.text("EditPar", r.remembered("PARA1")).text("EditCoCode", r.remembered("PARA2"));
        setUpIsoRemembered(r, "Company Id", 12);
        // Comes after the shared set-up, which captions and fills this entry; the HSBCXML set-up
        // shows the same row instead.
        r.hideRow("Edit4");
    });
    formats.setUp({"HSBCXML", "HSBCXML2"}, [](FormatSetupRun& r) {
        r.sortRowHidden();
        // The code decides between the two names, and anything other than HSBCXML takes the
        // second.
        r.fileName = r.ctx.code == QLatin1String("HSBCXML") ? QStringLiteral("D:\\HSBCSAPPHIRE.xml")
                                                              : QStringLiteral("D:\\HSBC_Customization.xml");
        r.text("EditPar", r.remembered("PARA1")).text("EditCoCode", r.remembered("PARA2"));
        setUpIsoRemembered(r, "Identification", 35);
        r.show("Edit4");
        r.purposeCodes({"SALA", "PAYR"});
    });
    formats.setUp({"HSBC", "HSBCSAP"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\HSBCTT.xml");
        // The flag picks the HSBCnet wording and the 35 character limits; BOAXML passes true for
        // its own.
        setUpHsbcTt(r, false);
    });
    formats.setUp({"BOAXML"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\BOAXML.xml");
        setUpHsbcTt(r, true);
    });
    formats.setUp({"BNPPCX"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\BNPPCX.xml");
        r.batchRowHidden();
        r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
        // SG Payroll appears until a value has been kept under PARA1.
        r.show("EditPar", "Message Identification").max("EditPar", 35).width("EditPar", 200)
            .text("EditPar", r.rememberedOr("PARA1", "SG Payroll"));
    });
}

} // namespace velto::bankfile
