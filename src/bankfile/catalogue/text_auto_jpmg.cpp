// The formats of text_auto_jpmg.md, and the company templates of their
// banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_params.h"
#include "bankfile/bank_template.h"
#include "bankfile/bank_text.h"
#include "platform/db/query.h"

namespace velto::bankfile {

namespace {

// The Standard Chartered formats: the first chooses a drive, the later ones
// a value date and reference.
void setUpStd(FormatSetupRun& r)
{
    // The set-up serves seven codes in three groups: STD picks a drive, STD2 shares its two dates,
    // and STD3 to STD7 take a value date and reference instead.
    const QString& c = r.ctx.code;
    if (c == QLatin1String("STD")) {
        // STD hides the file name entry and leaves r.fileName alone here; the other codes do the
        // opposite and propose a fixed path.
        r.hide("EditFileName").show("ComboBoxDrive");
        r.set("ComboBoxDrive", FormChange::Kind::Text, QStringLiteral("A"));   // the first drive entry holding "A"
    } else {
        r.hide("ComboBoxDrive");
        r.fileName = QStringLiteral("C:\\STD.TXT");
    }
    r.caption("Label1", "Drive");
    r.show("DateEdit1", "System Date");
    r.show("DateEditTrf", "Payment Date");
    // Hidden for all the codes first; the later ones bring the Edit4 row back below, so this has
    // to run before that block.
    r.hideRow("EditCoCode").hideRow("Edit4").batchRowHidden();
    const bool later = c != QLatin1String("STD") && c != QLatin1String("STD2");
    // Overrides what was just set: DateEdit1 changes its caption from System Date to Value Date,
    // and the payment date row goes away. Moving this block above the common calls would undo it.
    if (later) {
        r.show("DateEdit1", "Value Date");
        r.hideRow("DateEditTrf");
        r.show("Edit4", "Reference");
    }
    // The last argument is the zero-based index of the preselected entry, so 1 picks BA. The list
    // is filled for every code, also for those that do not show the box.
    r.items("ComboBoxMailInstruction", SetupItems({"ON", "BA"}), 1);
    // STD4 and STD7 show the box itself. STD3, STD5 and STD6 only get the caption on Label7, and
    // STD and STD2 get neither.
    if (c == QLatin1String("STD4") || c == QLatin1String("STD7"))
        r.show("ComboBoxMailInstruction", "Processing Mode");
    else if (later)
        r.caption("Label7", "Processing Mode");
}

} // namespace

void AddAutoToJpmgFormats(BankFormats& formats)
{
    // These need nothing beyond the detailsOnly form; what tells them apart is given by code in
    // the rules further down.
    for (const char* c : {"UC", "OPTIMNET", "CALYON", "UBS_GIRO", "RBS"})
        formats.add(BankFormat::detailsOnly(c));
    // Every record's rows in the long range.
    BankFormat rbsAd = BankFormat::detailsOnly("RBS-AD");
    rbsAd.longRangeRecords = QStringLiteral("*");
    formats.add(std::move(rbsAd));
    for (const char* c : {"UDF_G3", "BTMU"}) {
        BankFormat f = BankFormat::named(c);
        f.writesHeader = false;
        formats.add(std::move(f));
    }

    // The receiver information goes into the template's first message.
    BankFormat amewt = BankFormat::named("AMEWT");
    // The choice must be made before the export: NA is the first entry of the list that the AMEWT
    // set-up offers, and stands for nothing chosen.
    amewt.checkTemplate = [](BankFormatRun& r) {
        if (r.params.comboUob == QLatin1String("NA"))
            r.stop(QStringLiteral("Please Define Receiver Information Field!"));
        // Storing the choice in the template lets the next set-up preselect it: a MSG1 of /PAYROL/
        // comes back as entry 2. The values are bound as parameters, not joined into the
        // statement.
        db::Query::run(r.db, QStringLiteral("UPDATE OUTDSK_H SET MSG1 = :M WHERE CODE = :CODE"),
                       {{QStringLiteral("M"), r.params.comboUob}, {QStringLiteral("CODE"), r.params.formatCode}});
    };
    formats.add(std::move(amewt));

    BankFormat svenska = BankFormat::named("SVENSKA");
    svenska.writer = BankWriterKind::Xml;
    svenska.xmlKind = QStringLiteral("PACS008");
    formats.add(std::move(svenska));

    BankFormat uobtt = BankFormat::named("UOBTT");
    uobtt.prepare = [](BankFormatRun& r) {
        // Kept under PARA1, the same key the UOBTT set-up reads to fill in the company ID the next
        // time. Both places must use the same key.
        r.keep("PARA1", r.params.companyId);
        // Fills the placeholder of the proposed name from the run's own date: in March 2024
        // UDPIYYMM01.TXT becomes UDPI240301.TXT. The match is case-sensitive, and a name without
        // YYMM stays as it is.
        r.params.fileName.replace(QLatin1String("YYMM"), FormatDate(QStringLiteral("YYMM"), r.params.now));
    };
    uobtt.writer = BankWriterKind::RebuiltHeader;
    uobtt.writesOpeningRecord = true;
    formats.add(std::move(uobtt));

    // The variable is called std3 but the code is STD; the writer set here is not given to STD3.
    BankFormat std3 = BankFormat::named("STD");
    std3.writer = BankWriterKind::ThreeFiles;
    formats.add(std::move(std3));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    formats.edit("BTMU").giroSummary = true;
    // The rules are keyed by code alone, so one format's behaviour is spread over many lines.
    // Search the whole list for a code before changing it; UBS_GIRO, for one, appears in about ten
    // of them.
    formats.give(BankFieldRule::AlignsByTrimFunction, {"AUTO"});
    formats.give(BankFieldRule::DelimitsTrimmedValue, {"CALYON", "UDF_G3"});
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"BTMU", "OPTIMNET", "UBS_GIRO"});
    formats.give(BankFieldRule::DelimitsTrimmedBoth, {"STD7", "JPMG", "GDFF"});
    // AMEWT also holds QuotedDelimitedRecords, QuotedConstants and BlanksFollowedByDelimiter
    // further down, so these four need to be read together.
    formats.give(BankFieldRule::WritesNoDelimiter, {"AMEWT"});
    formats.give(BankFieldRule::FieldFormatColumns, {"AUTO", "UC"});
    formats.give(BankFieldRule::QuotesValues, {"BTMU"});
    formats.give(BankFieldRule::KeepsValueSpaces, {"UBS_GIRO"});
    formats.give(BankFieldRule::PaymentDescriptionNamesPayee, {"UBS_GIRO"});
    formats.give(BankFieldRule::CategoryLetters, {"UBS_GIRO"});
    formats.give(BankFieldRule::ReferenceWithoutCharSetO, {"OPTIMNET"});
    formats.give(BankFieldRule::DetailCountUnpadded, {"AUTO"});
    formats.give(BankFieldRule::ReferenceNumberPrefixed, {"GDFF", "JPMG"});
    formats.give(BankFieldRule::ReferenceNumberTimed, {"STD7"});
    formats.give(BankFieldRule::ReferenceNumberZeroPadded, {"AMEWT"});
    formats.give(BankFieldRule::NoEmailForLevelNa, {"BTMU"});
    // UOBTT and STD7 take both this rule and the value date one; CALYON takes only the latter.
    formats.give(BankFieldRule::TransferDateByRowPicture, {"UOBTT", "STD7"});
    formats.give(BankFieldRule::ValueDateByRowPicture, {"UOBTT", "CALYON", "STD7"});
    formats.give(BankFieldRule::NameWithoutCharSetN, {"JPMG"});
    formats.give(BankFieldRule::NameWithoutCharSetNUpper, {"UBS_GIRO"});
    formats.give(BankFieldRule::NameWithoutCharSetO, {"OPTIMNET"});
    // Given by prefix where the others name exact codes, so a new code that begins with STD falls
    // under it as well.
    formats.giveByPrefix(BankFieldRule::NameCommasAsBlanks, "STD");
    formats.give(BankFieldRule::CompanyAccountFromEntry, {"BTMU"});
    formats.give(BankFieldRule::AmountCommaDecimal, {"RBS-AD"});
    // A row-format rule can be combined with a finishing one: RBS is also right aligned and CALYON
    // also trimmed, by the rules below.
    formats.give(BankFieldRule::AmountByRowFormat, {"CALYON", "RBS", "UC", "AUTO"});
    formats.give(BankFieldRule::AmountWithThousands, {"AMEWT", "UDF_G3"});
    formats.give(BankFieldRule::AmountTwoDecimals, {"STD7"});
    formats.give(BankFieldRule::AmountDecimals, {"BTMU", "OPTIMNET", "UBS_GIRO"});
    formats.give(BankFieldRule::AmountRightAligned, {"RBS"});
    formats.give(BankFieldRule::AmountTrimmed, {"CALYON"});
    // The totals have rules separate from the amounts: AMEWT writes its amounts with thousands but
    // its total in cents.
    formats.give(BankFieldRule::TotalInCents, {"AMEWT", "GDFF"});
    formats.give(BankFieldRule::TotalTwoDecimals, {"AUTO", "STD7"});
    formats.give(BankFieldRule::TotalCommaGrouped, {"RBS-AD"});
    formats.give(BankFieldRule::AccountHashStd, {"STD"});
    formats.give(BankFieldRule::QuotedDelimitedRecords, {"AMEWT"});
    formats.give(BankFieldRule::QuotedConstants, {"AMEWT"});
    formats.give(BankFieldRule::BlanksFollowedByDelimiter, {"AMEWT", "UBS_GIRO"});
    formats.give(BankFieldRule::DetailConstantsTrimLine, {"UBS_GIRO"});

    // The export form: the presets of its entries and proposed names, the
    // templates its list leaves out, and where a proposed name goes.
    formats.setUp({"SVENSKA"}, [](FormatSetupRun& r) {
        r.sortRowHidden();
        // The name is built from the current date and the company ID, not from a fixed path as in
        // most of the set-ups below.
        r.fileName = SvenskaFileName(r.ctx.now.date(), r.ctx.companyId);
        r.today("DateEdit1").show("DateEdit1", "Payment Date");
        r.show("EditPar", "End To End Id").text("EditPar", "");
        r.show("EditCoCode", "Customer BP Number");
        r.show("Edit2", "Payment Detail");
    });
    formats.setUp({"OPTIMNET", "AUTO", "UC"}, [](FormatSetupRun& r) {
        // The three codes share everything but the caption and preset of EditCoCode. Only AUTO
        // starts with a text, SALARY CREDIT; the other two start empty.
        const QString& c = r.ctx.code;
        r.sortRowHidden();
        r.fileName = QStringLiteral("C:\\PAYROLL.txt");
        r.today("DateEdit1").show("DateEdit1", "Execution Date");
        if (c == QLatin1String("OPTIMNET"))
            r.show("EditCoCode", "Msg to Beneficiary").text("EditCoCode", "");
        else if (c == QLatin1String("AUTO"))
            r.show("EditCoCode", "Reference ").text("EditCoCode", "SALARY CREDIT");
        else
            r.show("EditCoCode", "Remittance Info").text("EditCoCode", "");
        r.batchRowHidden();
    });
    formats.setUp({"UBS_GIRO"}, [](FormatSetupRun& r) {
        r.sortRowHidden();
        r.fileName = QStringLiteral("C:\\SALARY.TXT");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        // The preset joins SALA/ with the month and year of the logon, so it follows the logon's
        // period and not the date of the value date entry.
        r.show("Edit2", "Payment Detail Text 1").text("Edit2", QStringLiteral("SALA/") + r.logonMonth() + r.logonYear());
        // Index 4 counts from zero, which preselects Cust Transfer. Inserting an entry before it
        // would shift the default.
        r.show("ComboBoxCategory", "Payment Type")
            .items("ComboBoxCategory", SetupItems({"Book Transfer", "Bank Transfer", "Journal Entry", "NTR (banks only)",
                                                   "Cust Transfer", "Account Transfer", "Foreign CCY Trsfer",
                                                   "SEPA Credit Trsfer"}), 4);
    });
    formats.setUp({"RBS"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\RBS.TXT");
        r.show("DateEdit1", "Value Date");
    });
    formats.setUp({"UDF_G3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\Connexis.txt");
        r.today("DateEdit1").show("DateEdit1", "Execution Date");
        r.batchRowHidden();
    });
    formats.setUp({"UOBTT"}, [](FormatSetupRun& r) {
        // YYMM stays in the proposed name as a placeholder until the format's prepare step
        // replaces it at export.
        r.fileName = QStringLiteral("A:\\UDPIYYMM01.TXT");
        r.text("EditCoCode", r.remembered("PARA1"));
        r.hide("GroupBoxFile").hide("GroupBox2");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.show("Edit2", "Batch #").text("Edit2", "1");
        // The entry is hidden but still set to today, so it holds a current date although the user
        // never sees it.
        r.today("DateEditTrf").hide("DateEditTrf");
        r.show("EditCoCode", "Company ID");
        r.text("Edit4", "").hide("Edit4");
    });
    // One function serves all seven codes and tells them apart by r.ctx.code.
    formats.setUp({"STD", "STD2", "STD3", "STD4", "STD5", "STD6", "STD7"}, setUpStd);
    formats.setUp({"GDFF", "JPMG"}, [](FormatSetupRun& r) {
        const bool gdff = r.ctx.code == QLatin1String("GDFF");
        // The path comes from the code itself: C:\GDFF.txt or C:\JPMG.txt.
        r.fileName = QStringLiteral("C:\\") + r.ctx.code + QStringLiteral(".txt");
        r.hide("wwDBComboBox1").hideRow("DateEditTrf").hide("Edit4");
        r.show("DateEdit1", "Value Date");
        r.show("Edit2", "By Order Of");
        r.show("EditCoCode", "Client Identifier");
        // EditCoCode, captioned Client Identifier, starts as SGD for GDFF, while JPMG starts empty
        // with a maximum of 10 characters.
        if (gdff)
            r.text("EditCoCode", "SGD").max("EditCoCode", 0).width("EditCoCode", 60);
        else
            r.text("EditCoCode", "").max("EditCoCode", 10).width("EditCoCode", 70);
        r.show("ComboBoxMailInstruction", "Mailing Instructions").items("ComboBoxMailInstruction", SetupMailInstructionItems());
        // Only GDFF asks for a purpose. A tab parts the two columns of an entry, and the second
        // column of NONE is empty.
        if (gdff)
            r.show("cbbLevel", "Purpose of Payment").items("cbbLevel", SetupItems({"SALA\tSALA", "NONE\t"}));
        r.items("ComboBoxCategory", SetupCategoryItems(), 2);
    });
    formats.setUp({"RBS-AD"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\RBS_Access_Direct.txt");
        r.hide("wwDBComboBox1").hide("Edit4");
        r.show("DateEdit1", "Order date");
        r.show("DateEditTrf", "Requested Execution Date");
        r.show("ComboBoxCategory", "Geographic Environment").items("ComboBoxCategory", SetupItems({"DO", "DR", "IN", "IR"}));
        r.show("EditCoCode", "Customer Batch Reference");
        r.show("Edit2", "Customer Order Reference").text("Edit2", "01");
    });
    formats.setUp({"AMEWT"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\FXWD.TXT");
        // Turns the stored message into the index of the list below: /PAYACH/ gives 1, /PAYROL/
        // gives 2 and anything else, an empty message included, falls back to 0, which is NA. The
        // numbers must follow the order of the items.
        const int chosen = r.ctx.msg1 == QLatin1String("/PAYACH/") ? 1 : r.ctx.msg1 == QLatin1String("/PAYROL/") ? 2 : 0;
        r.caption("GroupBox2", "Receiver Information Field").show("GroupBox2")
            .items("ComboBoxUOB", SetupItems({"NA", "/PAYACH/", "/PAYROL/"}), chosen);
        r.show("EditCoCode", "File Type").text("EditCoCode", "FXW");
        r.show("DateEditTrf", "Value Date");
        r.show("DateEdit1", "Creation Date");
        r.show("Edit2", "Location ID");
        r.show("Edit4", "Sequence Number").text("Edit4", "0001");
    });
    formats.setUp({"BTMU"}, [](FormatSetupRun& r) {
        // The file is named after the export month, so exports of different months get different
        // proposed names.
        r.fileName = QStringLiteral("C:\\") + r.exportMonth() + QStringLiteral(".txt");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.show("Edit2", "Account # with BTM");
        r.show("wwDBComboBoxProduct", "Product Code").items("wwDBComboBoxProduct", SetupItems({"SALA\tSALA", "OTHR\tOTHR"}));
        // Preselects NA, the level that the NoEmailForLevelNa rule given to BTMU above is about.
        r.show("cbbLevel", "Contact").items("cbbLevel", SetupItems({"EMAIL\tEMAIL", "NA\tNA"}), 1);
        r.show("EditCoCode", "Message").text("EditCoCode", "").width("EditCoCode", 200);
    });
    // Leaving a code out of the list does not remove it: UOBTT and STD5 keep the set-ups and rules
    // given above.
    for (const char* c : {"UOBTT", "STD5"})
        formats.edit(c).listed = false;
}

} // namespace velto::bankfile
