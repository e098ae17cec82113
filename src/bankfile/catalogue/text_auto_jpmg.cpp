// The formats of text_auto_jpmg.md, and the company templates of their
// banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_params.h"
#include "bankfile/bank_template.h"
#include "bankfile/bank_text.h"
#include "platform/db/query.h"

namespace velto::bankfile {

void AddAutoToJpmgFormats(BankFormats& formats)
{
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
    amewt.checkTemplate = [](BankFormatRun& r) {
        if (r.params.comboUob == QLatin1String("NA"))
            r.stop(QStringLiteral("Please Define Receiver Information Field!"));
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
        r.keep("PARA1", r.params.companyId);
        r.params.fileName.replace(QLatin1String("YYMM"), FormatDate(QStringLiteral("YYMM"), r.params.now));
    };
    uobtt.writer = BankWriterKind::RebuiltHeader;
    uobtt.writesOpeningRecord = true;
    formats.add(std::move(uobtt));

    BankFormat std3 = BankFormat::named("STD");
    std3.writer = BankWriterKind::ThreeFiles;
    formats.add(std::move(std3));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    formats.edit("BTMU").giroSummary = true;
    formats.give(BankFieldRule::AlignsByTrimFunction, {"AUTO"});
    formats.give(BankFieldRule::DelimitsTrimmedValue, {"CALYON", "UDF_G3"});
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"BTMU", "OPTIMNET", "UBS_GIRO"});
    formats.give(BankFieldRule::DelimitsTrimmedBoth, {"STD7", "JPMG", "GDFF"});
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
    formats.give(BankFieldRule::TransferDateByRowPicture, {"UOBTT", "STD7"});
    formats.give(BankFieldRule::ValueDateByRowPicture, {"UOBTT", "CALYON", "STD7"});
    formats.give(BankFieldRule::NameWithoutCharSetN, {"JPMG"});
    formats.give(BankFieldRule::NameWithoutCharSetNUpper, {"UBS_GIRO"});
    formats.give(BankFieldRule::NameWithoutCharSetO, {"OPTIMNET"});
    formats.giveByPrefix(BankFieldRule::NameCommasAsBlanks, "STD");
    formats.give(BankFieldRule::CompanyAccountFromEntry, {"BTMU"});
    formats.give(BankFieldRule::AmountCommaDecimal, {"RBS-AD"});
    formats.give(BankFieldRule::AmountByRowFormat, {"CALYON", "RBS", "UC", "AUTO"});
    formats.give(BankFieldRule::AmountWithThousands, {"AMEWT", "UDF_G3"});
    formats.give(BankFieldRule::AmountTwoDecimals, {"STD7"});
    formats.give(BankFieldRule::AmountDecimals, {"BTMU", "OPTIMNET", "UBS_GIRO"});
    formats.give(BankFieldRule::AmountRightAligned, {"RBS"});
    formats.give(BankFieldRule::AmountTrimmed, {"CALYON"});
    formats.give(BankFieldRule::TotalInCents, {"AMEWT", "GDFF"});
    formats.give(BankFieldRule::TotalTwoDecimals, {"AUTO", "STD7"});
    formats.give(BankFieldRule::TotalCommaGrouped, {"RBS-AD"});
    formats.give(BankFieldRule::AccountHashStd, {"STD"});
    formats.give(BankFieldRule::QuotedDelimitedRecords, {"AMEWT"});
    formats.give(BankFieldRule::QuotedConstants, {"AMEWT"});
    formats.give(BankFieldRule::BlanksFollowedByDelimiter, {"AMEWT", "UBS_GIRO"});
    formats.give(BankFieldRule::DetailConstantsTrimLine, {"UBS_GIRO"});
}

} // namespace velto::bankfile
