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

    // The field rules of these formats (bank_field_rules.h).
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
}

} // namespace velto::bankfile
