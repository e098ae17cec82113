// The formats of text_uobebsg3_rcms_g3.md, and the company templates of
// their banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_params.h"
#include "bankfile/bank_template.h"

namespace velto::bankfile {

BankFormat CitiFormat(const char* code)
{
    BankFormat f = BankFormat::named(code);
    f.encryption = BankFileEncryption::CitiCommand;
    return f;
}

void AddUobEbsG3ToRcmsG3Formats(BankFormats& formats)
{
    BankFormat citiAny = CitiFormat("CITI");
    citiAny.byPrefix = true;
    formats.add(std::move(citiAny));

    BankFormat uobEbs = UobFormat("UOBEBSG3");
    uobEbs.expressLocksProduct = true;
    formats.add(std::move(uobEbs));

    // The Maybank RCMS formats' detail rows run in the long range.
    BankFormat rcms = BankFormat::named("RCMS");
    rcms.byPrefix = true;
    rcms.longRangeRecords = QStringLiteral("D");
    rcms.encryption = BankFileEncryption::MaybankGpg;
    formats.add(std::move(rcms));

    for (const char* c : {"CIMB", "DNB_G3"})
        formats.add(BankFormat::detailsOnly(c));
    for (const char* c : {"CITINEW", "CITIFS", "CITI1"}) {
        BankFormat f = CitiFormat(c);
        f.writesHeader = false;
        f.writesFooter = false;
        f.listingShowsValueDate = true;
        formats.add(std::move(f));
    }
    BankFormat cimbNew = BankFormat::named("CIMBNEW");
    cimbNew.writesFooter = false;
    formats.add(std::move(cimbNew));

    // The product code, payment format and value date format are the
    // template's three messages.
    BankFormat citi = CitiFormat("CITI");
    citi.writesHeader = false;
    citi.writesFooter = false;
    citi.checkTemplate = [](BankFormatRun& r) {
        if (r.header->msg1.isEmpty() || r.header->msg2.isEmpty() || r.header->msg3.isEmpty())
            r.stop(QStringLiteral("Please Define Product Code/Payment Format/Value Date format !"));
    };
    formats.add(std::move(citi));

    auto ocbcDates = [](BankFormatRun& r) {
        if (!(r.params.transferDate < r.params.valueDate))
            r.stop(QStringLiteral("Value Date must be greater than submission Date"));
    };
    BankFormat ocbc = BankFormat::named("OCBC");
    ocbc.writesFooter = false;
    ocbc.runsOcbcSecureClient = true;
    ocbc.checkBeforeDrive = ocbcDates;
    formats.add(std::move(ocbc));
    // Its detail numbers run on from 49999.
    BankFormat ocbc3 = BankFormat::named("OCBC3");
    ocbc3.writesFooter = false;
    ocbc3.runsOcbcSecureClient = true;
    ocbc3.writesOpeningRecord = true;
    ocbc3.detailCountStart = 49999;
    ocbc3.checkBeforeDrive = ocbcDates;
    ocbc3.ocbcListingTitle = QStringLiteral("OBGDATA");
    formats.add(std::move(ocbc3));
    BankFormat ocbc2 = BankFormat::named("OCBC2");
    ocbc2.runsOcbcSecureClient = true;
    formats.add(std::move(ocbc2));
    // Hashed whether or not the files go to an outbound folder.
    for (const char* c : {"OCBCG3", "OCBCPN"}) {
        BankFormat f = BankFormat::named(c);
        f.hashesWithoutOutbound = true;
        formats.add(std::move(f));
    }
    BankFormat ocbcAll = BankFormat::named("OCBCAG3");
    ocbcAll.writesOpeningRecord = true;
    formats.add(std::move(ocbcAll));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    for (const char* c : {"OCBC", "OCBC3"})
        formats.edit(c).listing = BankListing::Ocbc;
    formats.edit("UOBEBSG3").listing = BankListing::UobG3Letter;
    formats.give(BankFieldRule::TrimsEveryValue, {"AME3"});
    formats.give(BankFieldRule::DelimitsTrimmedValue, {"CIMBNEW", "CITI1", "RCMS_G3", "CITINEW", "CITIFS", "DNB_G3"});
    formats.giveByPrefix(BankFieldRule::DelimitsTrimmedValue, "RCMS");
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"AME3", "CIMBG3", "DNBG3"});
    formats.give(BankFieldRule::QuotesValues, {"AME3"});
    formats.give(BankFieldRule::FileNameFieldIsName, {"AME3", "UOBEBSG3"});
    formats.giveByPrefix(BankFieldRule::OwnBankPayments, "RCMS");
    formats.give(BankFieldRule::DetailCountUnpadded, {"CIMBG3"});
    formats.give(BankFieldRule::BranchWithoutLeadingZeros, {"CIMBNEW"});
    formats.give(BankFieldRule::RunIdAfterCompanyCode, {"AME3"});
    formats.give(BankFieldRule::DateByRowPicture, {"AME3"});
    formats.give(BankFieldRule::TransferDateDayFirst, {"OCBC2"});
    formats.give(BankFieldRule::TransferDateYearFirst, {"OCBC3"});
    formats.give(BankFieldRule::ValueDateByRowPicture, {"CITINEW", "CITIFS"});
    formats.give(BankFieldRule::ValueDateByChoice, {"CITI1", "CITI"});
    formats.give(BankFieldRule::TotalAlwaysFormatted, {"CIMBG3"});
    formats.give(BankFieldRule::EmployeeCodeByTransactionChoice, {"CITIFS", "CITINEW", "OCBC3", "OCBC"});
    formats.give(BankFieldRule::EmployeeCodeOrLineNumber, {"CITIFS", "CITINEW"});
    formats.giveByPrefix(BankFieldRule::EmployeeCodeByAccountHolder, "RCMS");
    formats.give(BankFieldRule::NameShortForFast, {"OCBCG3"});
    formats.giveByPrefix(BankFieldRule::NameWithoutCommas, "RCMS");
    formats.give(BankFieldRule::NameKeepsAtSign, {"UOBEBSG3"});
    formats.give(BankFieldRule::AmountByRowFormat, {"CIMBNEW", "RCMS_G3", "AME3", "CIMB", "CIMBG3", "DNBG3"});
    formats.giveByPrefix(BankFieldRule::AmountByRowFormat, "RCMS");
    formats.give(BankFieldRule::AmountByPaymentFormat, {"CITI"});
    formats.give(BankFieldRule::AmountTwoDecimals, {"CITI1", "CITINEW", "CITIFS"});
    formats.give(BankFieldRule::AmountDecimals, {"DNB_G3"});
    formats.give(BankFieldRule::AmountRightAligned, {"CIMBNEW", "CIMB", "CITI"});
    formats.give(BankFieldRule::TotalInCents, {"AME3"});
    formats.give(BankFieldRule::TotalTenDigits, {"CIMBNEW", "RCMS_G3"});
    formats.giveByPrefix(BankFieldRule::TotalTenDigits, "RCMS");
    formats.giveByPrefix(BankFieldRule::HashUnpadded, "RCMS");
    formats.give(BankFieldRule::QuotedConstants, {"AME3"});
    formats.give(BankFieldRule::HeaderConstantsTrimmed, {"CIMBNEW", "RCMS_G3", "DNBG3"});
    formats.giveByPrefix(BankFieldRule::HeaderConstantsTrimmed, "RCMS");
    formats.give(BankFieldRule::RecordAJoinsDetails, {"CITIFS", "CITINEW"});
    formats.give(BankFieldRule::DetailShortConstantsTrimmed, {"CIMBNEW", "CITI1", "RCMS_G3", "DNBG3"});
    formats.giveByPrefix(BankFieldRule::DetailShortConstantsTrimmed, "RCMS");
    formats.give(BankFieldRule::DetailLongConstantsTrimmed, {"CIMBNEW", "CITI1", "RCMS_G3", "DNBG3"});
    formats.giveByPrefix(BankFieldRule::DetailLongConstantsTrimmed, "RCMS");
    formats.give(BankFieldRule::LastLineWithoutEnd, {"OCBCG3", "OCBCAG3", "CITINEW", "CITIFS", "OCBCPN"});
    formats.give(BankFieldRule::RecordPAfterEachDetail, {"AME3"});
    formats.give(BankFieldRule::FooterConstantsDelimited, {"RCMS_G3"});
    formats.giveByPrefix(BankFieldRule::FooterConstantsDelimited, "RCMS");
    formats.give(BankFieldRule::FooterLongConstantsJoined, {"AME3"});
}

} // namespace velto::bankfile
