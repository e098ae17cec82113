// The formats of text_anz_g3_deug3.md, and the company templates of their
// banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_format_setup.h"
#include "bankfile/field_codes.h"

namespace velto::bankfile {

void AddAnzG3ToDeuG3Formats(BankFormats& formats)
{
    for (const char* c : {"ANZ", "AMEGP_TC", "AMEGP", "AME", "AME1", "DEUG3", "DEU", "DEU1", "DEU2", "DEU3", "DEU4", "MIZ"})
        formats.add(BankFormat::detailsOnly(c));
    BankFormat anzG3 = BankFormat::named("ANZ_G3");
    anzG3.longRangeRecords = QStringLiteral("D");
    formats.add(std::move(anzG3));

    for (const char* c : {"MIZUHO", "MIZN"}) {
        BankFormat f = BankFormat::named(c);
        f.mizuhoPlainListing = true;
        formats.add(std::move(f));
    }

    BankFormat deu6 = BankFormat::named("DEU6");
    deu6.writesHeader = false;
    formats.add(std::move(deu6));

    BankFormat citiG3 = CitiFormat("CITI_G3");
    citiG3.writer = BankWriterKind::Sheet;
    formats.add(std::move(citiG3));

    // The file's hash text is summed over the run before the first line.
    BankFormat mizuho = BankFormat::detailsOnly("MIZUHOG3");
    mizuho.mizuhoHashFromFile = true;
    mizuho.beforeRecords = [](const BankExportParams&, BankFieldEvaluator& fields, BankRunState&) {
        fields.mizuhoHashTotal();
    };
    formats.add(std::move(mizuho));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    for (const char* c : {"MIZ", "MIZN", "MIZUHO", "MIZUHOG3"})
        formats.edit(c).listing = BankListing::Mizuho;
    formats.edit("CITI_G3").showsFile = false;
    formats.give(BankFieldRule::TrimsValuesMarkedAll, {"DEU3", "DEU4"});
    formats.give(BankFieldRule::DelimitsTrimmedValue, {"DEU6", "BBL_G3", "DEUG3"});
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"ANZ", "ANZ_G3", "MIZUHOG3", "AMEGP_TC", "AMEGP"});
    formats.give(BankFieldRule::WritesNoDelimiter, {"CITI_G3"});
    formats.give(BankFieldRule::QuotesValues, {"MIZUHOG3"});
    formats.give(BankFieldRule::ProductIdFromTransactionChoice, {"AMEGP"});
    formats.give(BankFieldRule::CompanyAccountLastSix, {"MIZ"});
    formats.give(BankFieldRule::CompanyAccountLastSixInDetails, {"MIZN", "MIZUHO"});
    formats.give(BankFieldRule::NoEmailForFaxInstruction, {"ANZ_G3"});
    formats.give(BankFieldRule::IdOrTaxNumber, {"AME"});
    formats.give(BankFieldRule::SequenceCountsUp, {"BBL"});
    formats.give(BankFieldRule::ValueDateDotted, {"DEU4", "DEU3", "DEU2"});
    formats.give(BankFieldRule::ValueDateIso, {"DEU", "DEU1"});
    formats.give(BankFieldRule::EmployeeCodeByTransactionChoice, {"DEU4", "DEU3"});
    formats.give(BankFieldRule::NameWithoutCommas, {"AMEGP"});
    formats.give(BankFieldRule::AmountDecimalsBySplit, {"DEU6"});
    formats.give(BankFieldRule::AmountDecimals,
                 {"MIZUHO", "MIZN", "MIZ", "DEU2", "DEU4", "DEU3", "DEU1", "DEU", "BBL_G3", "CITI_G3", "DEUG3",
                  "MIZUHOG3", "AMEGP_TC", "AMEGP"});
    formats.give(BankFieldRule::AmountFourDigitPicture, {"ANZ"});
    formats.give(BankFieldRule::AmountTrimmed, {"ANZ", "AMEGP_TC", "AMEGP", "DEU3", "DEU4"});
    formats.give(BankFieldRule::TotalTenDigits, {"MIZUHO"});
    formats.give(BankFieldRule::TrimmedDelimitedValues, {"BBL"});
    formats.give(BankFieldRule::ConstantsJoinDelimiter, {"BBL"});
    formats.give(BankFieldRule::DetailShortConstantsTrimmed, {"DEU6"});
    formats.give(BankFieldRule::DetailConstantsTrimLine, {"DEU6", "BBL"});
    formats.give(BankFieldRule::FooterLongConstantsJoined, {"BBL"});

    // The export form: the presets of its entries and proposed names, the
    // templates its list leaves out, and where a proposed name goes.
    formats.setUp({"DEU6"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\SALARY.CSV");
        r.show("DateEditTrf", "Transaction Date");
        r.show("Edit2", "Orderer Reference");
        r.text("EditCoCode", r.ctx.cbankAccountNo);
    });
    formats.setUp({"AME", "AME1"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\BOATRANS");
        r.hide("wwDBComboBox1").hide("DateEdit1").hide("DateEditTrf").hideRow("Edit4").hideRow("EditCoCode").batchRowHidden();
    });
    formats.setUp({"DEU", "DEU1", "DEU2", "DEU3", "DEU4"}, [](FormatSetupRun& r) {
        const QString& c = r.ctx.code;
        r.fileName = QStringLiteral("A:\\DEUTSCHE.TXT");
        r.show("DateEdit1");
        r.hideRow("EditCoCode");
        if (c != QLatin1String("DEU3") && c != QLatin1String("DEU4"))
            return;
        // The field rows are the chosen template's: DEU4 never finds DEU3's row.
        if (c == QLatin1String("DEU3") && r.fieldFormula("D23") == QLatin1String("CUR"))
            r.show("Edit2", "Currency").text("Edit2", "SGD");
        r.show("EditCoCode", "Reference").max("EditCoCode", 12).width("EditCoCode", 119);
        r.show("wwDBComboBox1", "Order Party Reference").width("wwDBComboBox1", 215)
            .items("wwDBComboBox1", SetupItems({"By Empcode\tBy Empcode", "By Nric\tBy Nric",
                                                "By Reference\tBy Reference", "By User Input\tUser Input"}));
    });
    formats.setUp({"MIZUHO", "MIZN"}, [](FormatSetupRun& r) {
        const bool mizn = r.ctx.code == QLatin1String("MIZN");
        r.fileName = QStringLiteral("C:\\MIZUHO.txt");
        r.hide("wwDBComboBox1");
        r.show("DateEdit1");
        r.hideRow("DateEditTrf");
        r.show("Edit2", mizn ? "Operator" : "Approver").max("Edit2", 12).text("Edit2", "");
        r.show("Edit4", mizn ? "Approver" : "Operator").max("Edit4", 12).text("Edit4", "");
        r.show("EditCoCode", "Sequence No").text("EditCoCode", "01");
    });
    formats.setUp({"ANZ_G3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\ANZ_G3.TXT");
        r.today("DateEdit1").show("DateEdit1", "Payment Date");
        r.show("EditPar", "Client Code").text("EditPar", "");
        r.show("Edit2", "Batch Reference").text("Edit2", "");
        r.show("EditCoCode", "Product Code").text("EditCoCode", "");
        r.show("wwDBComboBox1", "Test Indicator").items("wwDBComboBox1", SetupItems({"Y\tY", "N\tN", "\t"}), 2);
        r.show("ComboBoxMailInstruction", "Email Optional")
            .items("ComboBoxMailInstruction", SetupItems({"T - Show email", "F - Do not show email"}));
    });
    formats.setUp({"DEUG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\DEUG3.csv");
        r.today("DateEdit1").show("DateEdit1", "Transaction Date");
        r.show("Edit2", "Bulk Reference").text("Edit2", "");
        r.show("wwDBComboBox1", "Transaction Flag")
            .items("wwDBComboBox1", SetupItems({"N - Normal AP payment", "Y - Salary payroll payment"}), 1);
        r.show("wwDBComboBoxProduct", "Instruction For Charges")
            .items("wwDBComboBoxProduct", SetupItems({"Ben A/C\t13", "Shared\t14", "My A/C\t15", "Borne other charges\t16"}));
        r.show("cbbLevel", "Transaction Type")
            .items("cbbLevel", SetupItems({"Salary\tSALA", "Sundry Credit\t20", "Standing Instruction Credit\t21",
                                           "Inward Remittance Credit\t24"}));
    });
    formats.setUp({"MIZUHOG3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\MIZUHOG3.csv");
        r.today("DateEdit1").show("DateEdit1", "Date");
        r.show("wwDBComboBox1", "Invoice  Indicator").items("wwDBComboBox1", SetupItems({"N - No", "Y - Yes"}));
        r.show("EditCoCode", "Message to Beneficiary").text("EditCoCode", "");
        r.batchRowHidden();
        r.text("EditPar", "").hide("EditPar");
        r.show("wwDBComboBoxProduct", "Produt Type").items("wwDBComboBoxProduct", SetupItems({"B01 - Giro", "D01 - FAST"}));
    });
    formats.setUp({"AMEGP_TC", "AMEGP"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\GLOBALPAYMENTS.csv");
        r.today("DateEdit1").show("DateEdit1", "Value Date");
        r.batchRowHidden();
        if (r.ctx.code == QLatin1String("AMEGP")) {
            r.show("wwDBComboBox1", "CashPro User").items("wwDBComboBox1", SetupItems({"YES", "NO"}), 1);
            r.show("ComboBoxMailInstruction", "Purpose Codes").items("ComboBoxMailInstruction", SetupItems({"SALA", "PENS", "BONU"}));
        }
    });
    formats.setUp({"BBL"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\BBL.csv");
        r.today("DateEdit1").show("DateEdit1", "File Date");
        r.show("EditCoCode", "Batch Reference").text("EditCoCode", "");
        r.show("Edit2", "Company ID").text("Edit2", "");
        r.show("Edit4", "Company Tax ID").text("Edit4", "");
        r.show("EditPar", "Internal Reference").text("EditPar", "");
        r.show("Edit7", "Product Code").text("Edit7", "");
    });
    formats.setUp({"ANZ"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\ANZ.TXT");
        r.show("DateEdit1", "Execution Date");
        r.show("EditPar", "Customer Reference");
        r.show("ComboBoxCategory", "Payment Method")
            .items("ComboBoxCategory", SetupItems({"ACH", "GIRO", "BKT", "RTGS", "CCHK", "BCHK", "CBFT"}), 1);
        r.show("EditCoCode", "Details of Payment");
        r.show("ComboBoxMailInstruction", "Charges")
            .items("ComboBoxMailInstruction", SetupItems({"O - Ours", "B - Beneficiary", "S - Other"}), 1);
        r.show("cbo1", "Delivery Method & Deliver To")
            .items("cbo1", SetupItems({"CB - (Courier to Beneficiary)", "MC - (Mail to Customer)", "MB - (Mail to Beneficiary)",
                                       "PC - (Pick up by Customer)", "PB - (Pick up by Beneficiary)"}), 1);
        r.batchRowHidden();
    });
    formats.setUp({"CITI_G3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\CITI.xls");
        r.show("EditPar", "Reference").text("EditPar", "");
        r.batchRowHidden();
    });
    formats.setUp({"BBL_G3"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\") + r.exportMonth() + QStringLiteral(".txt");
        r.today("DateEdit1").show("DateEdit1", "Date");
        r.show("Edit2", "Reference :");
    });
    formats.edit("DEU5").listed = false;
}

} // namespace velto::bankfile
