// The formats of text_maybank2_citigdf2.md, and the company templates of
// their banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_params.h"
#include "bankfile/bank_text.h"

namespace velto::bankfile {

// Builds catalogue entries by bank code, then attaches to each code its field rules and the
// presets of the export form. A format carries hooks that run at export, while the set-up
// functions fill the form before it. The two meet in the kept values PARA1 to PARA4: the prepare
// hook here stores them and setUpHsbcFile reads them back for the next export. The adding function
// registers formats first and afterwards refers to them by code, so a code's spelling has to agree
// in the add, rule and set-up lines.
BankFormat HsbcIFileFormat(const char* code)
{
    BankFormat f = BankFormat::named(code);
    f.prepare = [](BankFormatRun& r) {
        // A reference, so the changes below reach the run's own parameters and whatever is written
        // from them afterwards.
        BankExportParams& p = r.params;
        // The whole reference is replaced, not extended: next number 42 gives PAYREF followed by
        // 42 padded to seven places. The result again begins with PAYREF, so when it is remembered
        // and offered at the next export it matches here once more and draws a fresh number. A
        // reference with another beginning passes through as entered.
        if (p.customerReference.startsWith(QLatin1String("PAYREF"))) {
            const QString n = NextReferenceNumber(r.db, 1).trimmed();
            p.customerReference = QStringLiteral("PAYREF") + padRight(n, 7);
        }
        // Replaces whatever the sender reference held with the run's own time, so 5 March 2024 at
        // 14:05:09 becomes 20240305140509.
        p.senderReference = FormatDate(QStringLiteral("YYYYMMDDHHNNSS"), p.now);
        // Kept after the numbering above, so PARA4 holds the finished reference, and before the
        // checks below. The four names have to match the ones setUpHsbcFile reads.
        r.keep("PARA1", p.particulars);
        r.keep("PARA2", p.companyId);
        r.keep("PARA3", p.batchId);
        r.keep("PARA4", p.customerReference);
        // Equal dates pass: with a transfer date of 5 March, a value date of 5 March goes on and
        // one of 4 March stops.
        if (p.valueDate < p.transferDate)
            r.stop(QStringLiteral("Value Date must be greater than creation date!"));
        // Asked of HSBCG3 alone, because setUpHsbcFile shows the entry for that code and not for
        // the other two.
        if (p.formatCode == QLatin1String("HSBCG3") && p.otherEntry.isEmpty())
            r.stop(QStringLiteral("Please enter Second Party Reference!"));
    };
    return f;
}

namespace {

// The HSBC iFile formats' entries, the kept ones and the file reference.
void setUpHsbcFile(FormatSetupRun& r, bool g3)
{
    // g3 separates HSBCG3 from the two HKSHB codes; where those two differ from each other, the
    // code itself decides.
    const QString& c = r.ctx.code;
    r.fileName = g3 ? QStringLiteral("C:\\HSBCIFILE.TXT")
                    : c == QLatin1String("HKSHB-PP") ? QStringLiteral("C:\\HKSHB-PP.TXT") : QStringLiteral("C:\\HKSHB-FL.TXT");
    r.hide("GroupBox2");
    r.show("EditFileName");
    // Brings back what the prepare hook kept, in the same order: particulars, company id, batch id
    // and customer reference.
    r.text("EditPar", r.remembered("PARA1")).text("EditCoCode", r.remembered("PARA2")).text("Edit2", r.remembered("PARA3"))
        .text("Edit5", r.remembered("PARA4"));
    // Each item carries its one-letter code after a tab, behind the text that explains it.
    r.show("cbbLevel", g3 ? "Authorization Type:" : "Instruction Type")
        .items("cbbLevel", SetupItems({"P- Instruction Level Authorisation\tP", "V- File level authorization (Detail)\tV",
                                       "F-File level authorization (Summary)\tF"}));
    // HKSHB-PP starts with a blank payment code, the other two with E01 in a narrower entry.
    r.show("Edit3", "Payment Code").text("Edit3", c == QLatin1String("HKSHB-PP") ? "" : "E01");
    if (c != QLatin1String("HKSHB-PP"))
        r.width("Edit3", 45);
    r.hide("Label7");
    r.show("EditPar", "First Party Account:").normalCase("EditPar").max("EditPar", 12);
    r.today("DateEdit1").show("DateEdit1", g3 ? "Value Date:" : "Date Next Payment:");
    r.show("EditCoCode", g3 ? "HSBC Connect Customer ID:" : "Hexagon ABC Customer ID:").normalCase("EditCoCode").max("EditCoCode", 11);
    r.show("Edit2", "HSBCnet ID:").normalCase("Edit2").max("Edit2", 18);
    // Shows the time at which the form was set up; the prepare hook later takes the time of the
    // run for the sender reference.
    r.show("Edit4", "File Reference:").normalCase("Edit4").max("Edit4", 35).text("Edit4", r.now("YYYYMMDDHHNNSS"));
    r.show("Edit5", "REFERENCE LINE 1:").normalCase("Edit5");
    // Filled with today although it is hidden, since a transfer date takes part in the prepare
    // hook's date check.
    r.today("DateEditTrf").hide("DateEditTrf");
    // The last argument is the place of the preset item, counted from zero: HSBCG3 starts on NO
    // and HKSHB-FL on YES. YES is also the text that paymentLines looks for when it decides on two
    // lines, so the spelling must stay the same in both places.
    if (c != QLatin1String("HKSHB-PP")) {
        r.show("wwDBComboBoxProduct", "Email Advice").enable("wwDBComboBoxProduct")
            .items("wwDBComboBoxProduct", SetupItems({"YES", "NO"}), g3 ? 1 : 0);
    }
    // Starts blank at each set-up, and the prepare hook refuses HSBCG3 while it is blank.
    if (g3)
        r.show("EditOther", "Second Party Reference").max("EditOther", 35).text("EditOther", "");
    // HKSHB-FL also takes a line count from its template: 2 when field P10 exists, otherwise 1.
    // The other codes leave the count untouched here.
    if (c == QLatin1String("HKSHB-FL"))
        r.out.paymentLineCount = r.hasField("P10") ? 2 : 1;
}

} // namespace

// Formats are added before the edit, give and setUp calls that name them. Some codes, such as
// HEX_G3 and BNP, get rules or a set-up here without being added in this function.
void AddMaybank2ToCitiGdf2Formats(BankFormats& formats)
{
    for (const char* c : {"MAYBANK2", "MAYBANK", "BNPG3", "BNPZ", "BNPX", "BNPN"})
        formats.add(BankFormat::detailsOnly(c));
    // Detail rows in the long range.
    BankFormat citiGd = CitiFormat("CITIGDG3");
    // CitiFormat has already set the encryption, so the header and footer are switched off by hand
    // instead of starting again from detailsOnly.
    citiGd.writesHeader = false;
    citiGd.writesFooter = false;
    citiGd.longRangeRecords = QStringLiteral("D");
    citiGd.listingShowsValueDate = true;
    citiGd.oplSchemeIsBban = true;
    // The format is moved into the catalogue and the local must not be used after this; later
    // changes go through edit, give or setUp.
    formats.add(std::move(citiGd));
    BankFormat mbG3 = BankFormat::named("MBG3");
    mbG3.longRangeRecords = QStringLiteral("D");
    formats.add(std::move(mbG3));

    // Takes the shared prepare hook as it is, without the batch record and the line count that its
    // two sister codes get next.
    formats.add(HsbcIFileFormat("HKSHB-PP"));
    // A batch record before the details; a payment of product "YES" takes
    // two lines.
    for (const char* c : {"HKSHB-FL", "HSBCG3"}) {
        BankFormat f = HsbcIFileFormat(c);
        f.writesBatchRecord = true;
        // The match is exact, so NO, a blank or a lower-case yes counts one line. The
        // RecordPForProductYes rule goes to the same two codes and should stay in step with this.
        f.paymentLines = [](const BankExportParams& p) { return p.productText == QLatin1String("YES") ? 2 : 1; };
        formats.add(std::move(f));
    }

    BankFormat tis = BankFormat::named("HSBC_TIS");
    // Fills the placeholders of the name proposed in the HSBC_TIS set-up. With particulars C01,
    // company code SG and value date 5 March 2024, A:\AAAA_BBBB_PAYROLL_YYYYMMDD.CSV becomes
    // A:\C01_SG_PAYROLL_20240305.CSV. Each replacement covers all occurrences in the path, folders
    // included, and a name without placeholders stays as typed.
    tis.prepare = [](BankFormatRun& r) {
        BankExportParams& p = r.params;
        p.fileName.replace(QLatin1String("AAAA"), p.particulars);
        p.fileName.replace(QLatin1String("BBBB"), p.companyCode);
        p.fileName.replace(QLatin1String("YYYYMMDD"), FormatDate(QStringLiteral("YYYYMMDD"), p.valueDate));
    };
    formats.add(std::move(tis));

    BankFormat hkb = BankFormat::named("HKB");
    hkb.writer = BankWriterKind::TwoFiles;
    formats.add(std::move(hkb));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    for (const char* c : {"HKB", "HEX_G3"})
        formats.edit(c).listing = BankListing::HsbcControl;
    // A code collects its behaviour from many of these lines: HSBCG3, for one, gets separator,
    // count, date, employee code, name, amount and P record rules. Before changing one code,
    // search the whole block for it.
    formats.give(BankFieldRule::TrimsEveryValue, {"BNPG3", "BNPZ", "BNPX", "BNPN"});
    formats.give(BankFieldRule::TrimsWithTrailingComma, {"HKSHB-FL"});
    // BNPN is absent here and from DetailConstantsTrimLine, though it shares its date, amount and
    // form settings with BNPX and BNPZ.
    formats.give(BankFieldRule::DelimitsTrimmedValue,
                 {"BNPZ", "BNPX", "BNPG3", "MAYBANK", "MAYBANK2", "CITIGDG3", "HSBC_TIS"});
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"MBG3", "HSBCG3"});
    formats.give(BankFieldRule::QuotesValues, {"MBG3"});
    formats.give(BankFieldRule::HongKongFields, {"HKSHB-FL", "HKSHB-PP", "HSBCG3"});
    formats.give(BankFieldRule::DetailCountUnpadded, {"HKSHB-FL", "HSBCG3"});
    formats.give(BankFieldRule::TransferDateDayFirst, {"BNPZ", "BNPG3", "BNPX", "BNPN"});
    formats.give(BankFieldRule::ValueDateByRowPicture, {"HKSHB-FL", "HKSHB-PP", "HSBCG3", "CITIGDG3"});
    formats.give(BankFieldRule::DatesBlankByPaymentChoice, {"HKB"});
    formats.give(BankFieldRule::EmployeeCodeByTransactionChoice, {"HKB"});
    formats.give(BankFieldRule::ReferenceForOthersAccounts, {"HKB"});
    formats.give(BankFieldRule::EmployeeCodeByAccountHolder, {"HEX_G3", "HSBCG3"});
    formats.give(BankFieldRule::EmployeeCodeRightAligned, {"HEX_G3"});
    formats.give(BankFieldRule::NameWithoutCharSetN, {"HSBC_TIS"});
    formats.give(BankFieldRule::NameWithoutCommas, {"HKSHB-FL", "MAYBANK2", "HSBCG3"});
    formats.give(BankFieldRule::AddressColumnsCleaned, {"HKSHB-PP"});
    // The prefix ends in F, so CITIGDG3 is not covered by it and keeps to the rules that name it.
    formats.giveByPrefix(BankFieldRule::CostCentreByVariantAndRouteChecked, "CITIGDF");
    formats.give(BankFieldRule::AccountWithBranch, {"HKSHB-FL"});
    formats.give(BankFieldRule::AccountWithoutCharSetH, {"HSBC_TIS"});
    // A code takes one of the four ways to form an amount: row format, thousands, two decimals or
    // decimals. AmountTrimmed comes on top of the row format for the two MAYBANK codes.
    formats.give(BankFieldRule::AmountByRowFormat, {"BNPG3", "MAYBANK", "MAYBANK2", "MBG3", "HSBC_TIS"});
    formats.give(BankFieldRule::AmountWithThousands, {"BNPZ", "BNPX", "BNPN"});
    formats.give(BankFieldRule::AmountTwoDecimals, {"CITIGDG3"});
    formats.give(BankFieldRule::AmountDecimals, {"HKSHB-FL", "HSBCG3", "HEX_G3"});
    formats.give(BankFieldRule::AmountTrimmed, {"MAYBANK", "MAYBANK2"});
    formats.give(BankFieldRule::TotalSevenDigits, {"HEX_G3"});
    formats.give(BankFieldRule::HeaderConstantsTrimmed, {"HSBC_TIS"});
    formats.give(BankFieldRule::ConstantsJoinDelimiter, {"HKSHB-FL"});
    formats.give(BankFieldRule::ExtraRecordConstantsJoinDelimiter, {"HKSHB-FL"});
    formats.give(BankFieldRule::DetailConstantsTrimLine, {"BNPG3", "BNPZ", "BNPX", "HSBC_TIS"});
    formats.give(BankFieldRule::DetailLongConstantsTrimLine, {"HKSHB-FL"});
    formats.give(BankFieldRule::LastLineWithoutEnd, {"CITIGDG3"});
    // The P record hangs on the product choice for these two, while HKSHB-PP, which has no such
    // choice on its form, gets one after each detail.
    formats.give(BankFieldRule::RecordPForProductYes, {"HKSHB-FL", "HSBCG3"});
    formats.give(BankFieldRule::RecordPAfterEachDetail, {"HKSHB-PP"});
    formats.give(BankFieldRule::FooterLongConstantsJoined, {"HKSHB-FL"});

    // The export form: the presets of its entries and proposed names, the
    // templates its list leaves out, and where a proposed name goes.
    formats.setUp({"HEX_G3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\HUBMRI2.txt");
        r.show("DateEdit1", "Value Date");
        r.show("EditCoCode", "Payment Set No (00-99)").text("EditCoCode", "01");
        r.show("Edit2", "Payment Description").width("Edit2", 295);
        r.show("Edit4", "Second Party Reference");
    });
    formats.setUp({"BNP"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\SALPAYT.TXT");
        r.show("DateEdit1", "Payment Date");
        // The preset is cut to the same nine characters the entry allows, so EVERGREEN TRADING
        // starts as EVERGREEN.
        r.show("EditCoCode", "Company Ref No (9 chars)").max("EditCoCode", 9).text("EditCoCode", LeftText(r.ctx.companyName, 9));
        r.batchRowHidden();
    });
    formats.setUp({"BNPG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\SALPAYT_G3.TXT");
        r.show("DateEdit1", "Payment Date");
        r.show("EditCoCode", "Payment Message").text("EditCoCode", "").max("EditCoCode", 0);
        r.show("Edit2", "Charges");
        r.show("Edit4", "End to End ID");
        r.show("Edit7", "Customer Ref").text("Edit7", "");
    });
    formats.setUp({"BNPX", "BNPZ", "BNPN"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\SALPAYT.TXT");
        // The payment date sits in the transfer date entry here, whereas BNP and BNPG3 use
        // DateEdit1 for it.
        r.show("DateEditTrf", "Payment Date");
        r.batchRowHidden();
        r.max("EditCoCode", 9).text("EditCoCode", LeftText(r.ctx.companyName, 9));
    });
    formats.setUp({"MAYBANK", "MAYBANK2"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\apsdata.txt");
        for (const char* c : {"wwDBComboBox1", "DateEdit1", "DateEditTrf", "Label2", "Label3", "Label4", "Edit4",
                              "EditCoCode", "Label5"})
            r.hide(c);
        r.batchRowHidden();
    });
    formats.setUp({"HKSHB-PP", "HKSHB-FL"}, [](FormatSetupRun& r) { setUpHsbcFile(r, false); });
    formats.setUp({"HSBCG3"}, [](FormatSetupRun& r) { setUpHsbcFile(r, true); });
    formats.setUp({"HSBC_TIS"}, [](FormatSetupRun& r) {
        // AAAA, BBBB and YYYYMMDD are placeholders that the format's prepare hook replaces; a
        // change of spelling here needs the same change there.
        r.fileName = QStringLiteral("A:\\AAAA_BBBB_PAYROLL_YYYYMMDD.CSV");
        r.batchRowHidden();
        r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
        r.show("EditPar", "Customer Code").max("EditPar", 35).width("EditPar", 200);
        r.show("EditCoCode", "Remittance Info").max("EditCoCode", 35).width("EditCoCode", 200)
            .text("EditCoCode", r.exportMonth() + QLatin1Char(' ') + r.exportYear() + QStringLiteral(" SALARY"));
    });
    formats.setUp({"MBG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\MBG3.TXT");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.show("EditCoCode", "Corporate ID").text("EditCoCode", "");
        r.show("Edit2", "Client Batch ID").text("Edit2", "");
        r.show("wwDBComboBoxProduct", "In debit Account Currency")
            .items("wwDBComboBoxProduct", SetupItems({"Y - Amount in Debit Account Currency",
                                                      "N - Amount in Transaction Currency"}));
    });
    formats.setUp({"CITIGDG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\CITIGDG3.txt");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.show("Edit2", "Payment Details").text("Edit2", "");
        // Bound to the template's first message, with the third item, PLP, as the preset.
        r.show("wwDBComboBoxProduct", "Product Code").width("wwDBComboBoxProduct", 220).bind("wwDBComboBoxProduct", "MSG1")
            .items("wwDBComboBoxProduct", SetupItems({"PLC\tPLC", "PLG\tPLG", "PLP\tPLP", "OPL\tOPL"}), 2);
        r.show("cbo1", "Reference format").items("cbo1", SetupItems({"Blank", "SYYMMNNNNNN"}));
    });
    // This affects the list alone: HKSHB-PP keeps the format, rules and set-up given to it above.
    for (const char* c : {"BNP1", "BNP2", "BNP3", "HKSHB-PP"})
        formats.edit(c).listed = false;
    formats.editByPrefix("CITIGDF", [](BankFormat& f) { f.listed = false; });
}

} // namespace velto::bankfile
