// The formats of text_jpaccess_s2b_ip.md, and the company templates of
// their banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

namespace velto::bankfile {

void AddJpAccessToS2bIpFormats(BankFormats& formats)
{
    BankFormat hl = BankFormat::named("HLBANK");
    hl.writer = BankWriterKind::Sheet;
    hl.sheetIsXlsx = true;
    formats.add(std::move(hl));

    // Straight2Bank's records number their rows in the long range.
    for (const char* c : {"S2B-IP", "S2B-PR"}) {
        BankFormat f = BankFormat::named(c);
        f.longRangeRecords = QStringLiteral("HFXD");
        if (f.codes.first() == QLatin1String("S2B-IP"))
            f.encryption = BankFileEncryption::ScbCommand;
        formats.add(std::move(f));
    }

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    formats.edit("HLBANK").showsFile = false;
    formats.give(BankFieldRule::TrimsEveryValue, {"HLBANK"});
    formats.give(BankFieldRule::DelimitsTrimmedBoth, {"S2B-PR"});
    formats.give(BankFieldRule::WritesNoDelimiter, {"HLBANK"});
    formats.give(BankFieldRule::FieldFormatColumns, {"S2B-IP", "S2B-PR"});
    formats.give(BankFieldRule::NameWithoutCharSetN, {"S2B-IP"});
    formats.give(BankFieldRule::AmountDecimals, {"HLBANK"});
    formats.give(BankFieldRule::TotalTwoDecimals, {"S2B-IP", "S2B-PR"});
}

} // namespace velto::bankfile
