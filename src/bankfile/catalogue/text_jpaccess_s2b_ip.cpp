// The formats of text_jpaccess_s2b_ip.md, and the company templates of
// their banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_text.h"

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

    // The export form: the presets of its entries and proposed names, the
    // templates its list leaves out, and where a proposed name goes.
    formats.setUp({"S2B-IP", "S2B-PR"}, [](FormatSetupRun& r) {
        const bool ip = r.ctx.code == QLatin1String("S2B-IP");
        r.fileName = QStringLiteral("C:\\SALARY.CSV");
        if (ip)
            r.purposeCodes({"SALA", "OTHR"});
        r.show("DateEdit1", "Value Date");
        r.batchRowHidden();
        r.max("EditCoCode", 30).text("EditCoCode", QStringLiteral("SALARY FOR ") + MonthName(r.ctx.exportPeriod.mid(4, 2).toInt()).toUpper());
        if (!ip)
            r.show("EditCoCode", "Reference");
        else
            r.caption("Label5", "Reference");
    });
    // The encryption's inbox, when the settings name one, takes the file.
    formats.edit("S2B-IP").placeProposedName = [](FormatSetupRun& r) {
        const QString inbox = r.codeSetting("ENCRYPTION", "INBOX");
        if (inbox.isEmpty())
            r.underReportsFolder();
        else
            r.fileName = inbox;
    };
    formats.setUp({"HLBANK"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\HLBANK.xlsx");
        r.show("EditPar", "Reference").text("EditPar", "");
        r.max("EditPar", 0);
        r.batchRowHidden();
    });
    formats.edit("JPACCESS").listed = false;
}

} // namespace velto::bankfile
