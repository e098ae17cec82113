// The formats of text_maybank2_citigdf2.md, and the company templates of
// their banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_params.h"
#include "bankfile/bank_text.h"

namespace velto::bankfile {

BankFormat HsbcIFileFormat(const char* code)
{
    BankFormat f = BankFormat::named(code);
    f.prepare = [](BankFormatRun& r) {
        BankExportParams& p = r.params;
        if (p.customerReference.startsWith(QLatin1String("PAYREF"))) {
            const QString n = NextReferenceNumber(r.db, 1).trimmed();
            p.customerReference = QStringLiteral("PAYREF") + padRight(n, 7);
        }
        p.senderReference = FormatDate(QStringLiteral("YYYYMMDDHHNNSS"), p.now);
        r.keep("PARA1", p.particulars);
        r.keep("PARA2", p.companyId);
        r.keep("PARA3", p.batchId);
        r.keep("PARA4", p.customerReference);
        if (p.valueDate < p.transferDate)
            r.stop(QStringLiteral("Value Date must be greater than creation date!"));
        if (p.formatCode == QLatin1String("HSBCG3") && p.otherEntry.isEmpty())
            r.stop(QStringLiteral("Please enter Second Party Reference!"));
    };
    return f;
}

void AddMaybank2ToCitiGdf2Formats(BankFormats& formats)
{
    for (const char* c : {"MAYBANK2", "MAYBANK", "BNPG3", "BNPZ", "BNPX", "BNPN"})
        formats.add(BankFormat::detailsOnly(c));
    // Detail rows in the long range.
    BankFormat citiGd = CitiFormat("CITIGDG3");
    citiGd.writesHeader = false;
    citiGd.writesFooter = false;
    citiGd.longRangeRecords = QStringLiteral("D");
    citiGd.listingShowsValueDate = true;
    citiGd.oplSchemeIsBban = true;
    formats.add(std::move(citiGd));
    BankFormat mbG3 = BankFormat::named("MBG3");
    mbG3.longRangeRecords = QStringLiteral("D");
    formats.add(std::move(mbG3));

    formats.add(HsbcIFileFormat("HKSHB-PP"));
    // A batch record before the details; a payment of product "YES" takes
    // two lines.
    for (const char* c : {"HKSHB-FL", "HSBCG3"}) {
        BankFormat f = HsbcIFileFormat(c);
        f.writesBatchRecord = true;
        f.paymentLines = [](const BankExportParams& p) { return p.productText == QLatin1String("YES") ? 2 : 1; };
        formats.add(std::move(f));
    }

    BankFormat tis = BankFormat::named("HSBC_TIS");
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
    formats.give(BankFieldRule::TrimsEveryValue, {"BNPG3", "BNPZ", "BNPX", "BNPN"});
    formats.give(BankFieldRule::TrimsWithTrailingComma, {"HKSHB-FL"});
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
    formats.giveByPrefix(BankFieldRule::CostCentreByVariantAndRouteChecked, "CITIGDF");
    formats.give(BankFieldRule::AccountWithBranch, {"HKSHB-FL"});
    formats.give(BankFieldRule::AccountWithoutCharSetH, {"HSBC_TIS"});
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
    formats.give(BankFieldRule::RecordPForProductYes, {"HKSHB-FL", "HSBCG3"});
    formats.give(BankFieldRule::RecordPAfterEachDetail, {"HKSHB-PP"});
    formats.give(BankFieldRule::FooterLongConstantsJoined, {"HKSHB-FL"});
}

} // namespace velto::bankfile
