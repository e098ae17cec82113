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
}

} // namespace velto::bankfile
