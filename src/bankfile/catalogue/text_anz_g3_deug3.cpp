// The formats of text_anz_g3_deug3.md, and the company templates of their
// banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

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
}

} // namespace velto::bankfile
