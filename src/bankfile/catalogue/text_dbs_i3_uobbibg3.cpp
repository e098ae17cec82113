// The formats of text_dbs_i3_uobbibg3.md, and the company templates of
// their banks that the catalogue does not seed.
#include "bankfile/bank_format.h"

#include "bankfile/bank_params.h"
#include "bankfile/bank_text.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>

namespace velto::bankfile {

BankFormat DbsFormat(const char* code)
{
    BankFormat f = BankFormat::named(code);
    f.splitsByAccountLimit = true;
    f.runsDbsEncryptBatch = true;
    return f;
}

BankFormat UobFormat(const char* code)
{
    BankFormat f = BankFormat::named(code);
    f.checkTemplate = [](BankFormatRun& r) {
        BankExportParams& p = r.params;
        const QString& c = p.formatCode;
        if ((p.fileNameChoiceVisible && p.fileNameChoiceIndex == 1) || c == QLatin1String("UOBPN"))
            p.fileName.replace(QLatin1String("DDMM"), FormatDate(QStringLiteral("DDMM"), p.transferDate));
        if (!(p.transferDate < p.valueDate))
            r.prompt.info(QStringLiteral("Value Date must be greater than creation Date!"));
        if (CodeIn(c, {"UOB_MG3", "UOBBIBG3", "UOBEBSG3"})) {
            if (p.senderReference.trimmed().isEmpty())
                r.stop(QStringLiteral("Bulk Customer Reference cannot be empty !"));
            if (p.batchId.trimmed().isEmpty())
                r.stop(QStringLiteral("End to End ID cannot be empty !"));
        }
    };
    return f;
}

void AddDbsI3ToUobBibG3Formats(BankFormats& formats)
{
    BankFormat dbs = DbsFormat("DBS");
    dbs.byPrefix = true;
    formats.add(std::move(dbs));
    BankFormat dbsOwn = DbsFormat("DBS");
    dbsOwn.listingTransCodeFromMailInstruction = true;
    formats.add(std::move(dbsOwn));
    // The POSB formats pay POSB accounts, or POSB's and DBS's, or every bank.
    const struct {
        const char* code;
        const char* paidBanks;
    } posb[] = {{"POSB", " = 'POSB'"}, {"POSB2", " IN ('POSB', '7171', '9812')"},
                {"POSB3", " NOT IN ('CASH', 'CHEQ', 'HOLD', 'RESI')"}};
    for (const auto& p : posb) {
        BankFormat f = BankFormat::named(p.code);
        f.paidBanks = QString::fromLatin1(p.paidBanks);
        f.listingTransactionDate = f.codes.first() == QLatin1String("POSB");
        formats.add(std::move(f));
    }
    BankFormat dbsAct = DbsFormat("DBSACT");
    dbsAct.writesOpeningRecord = true;
    formats.add(std::move(dbsAct));
    // The listing's file, in the logon's work folder.
    BankFormat dbsL = DbsFormat("DBSL");
    dbsL.placeFile = [](BankFormatRun& r) { r.params.fileName = r.params.workFolder + QStringLiteral("/OUTFILE.TXT"); };
    dbsL.dbsListing = true;
    formats.add(std::move(dbsL));

    for (const char* c : {"SMBC", "SMBCG3"}) {
        BankFormat f = BankFormat::named(c);
        f.writesFooter = f.codes.first() != QLatin1String("SMBCG3");
        f.checkTemplate = [](BankFormatRun& r) {
            const BankExportParams& p = r.params;
            if (!CodeIn(p.particulars, {"PR", "BP", "G3"}))
                r.stop(QStringLiteral("Please input the valid PR/BP/G3 Batch payment!"));
            if (p.formatCode == QLatin1String("SMBC") && p.particulars == QLatin1String("PR")
                && p.transactionText != QLatin1String("22"))
                r.stop(QStringLiteral("Invalid Transaction CD!"));
        };
        formats.add(std::move(f));
    }
    for (const char* c : {"SUM", "ABN", "ABNNEW"})
        formats.add(BankFormat::detailsOnly(c));
    BankFormat abnG3 = BankFormat::detailsOnly("ABN_G3");
    abnG3.longRangeRecords = QStringLiteral("D");
    formats.add(std::move(abnG3));
    BankFormat stdG3 = BankFormat::named("STDG3");
    stdG3.longRangeRecords = QStringLiteral("D");
    formats.add(std::move(stdG3));
    BankFormat abnBtl = BankFormat::named("ABN_BTL");
    abnBtl.writesClosingRecord = true;
    formats.add(std::move(abnBtl));

    for (const char* c : {"UOB_MG3", "UOBBIBG3", "UOBYR2K", "UOBYR2KN", "UOBPN"})
        formats.add(UobFormat(c));

    BankFormat commerz = BankFormat::named("COMMERZ");
    commerz.writer = BankWriterKind::Xml;
    commerz.xmlKind = QStringLiteral("PAIN001");
    formats.add(std::move(commerz));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    for (const char* c : {"UOBYR2K", "UOBYR2KN"})
        formats.edit(c).listing = BankListing::UobLetter;
    for (const char* c : {"UOB_MG3", "UOBBIBG3"})
        formats.edit(c).listing = BankListing::UobG3Letter;
    for (const char* c : {"POSB", "POSB2", "POSB3"})
        formats.edit(c).listing = BankListing::Posb;
    formats.edit("DBS").dbsAuthorisationLetter = true;
    for (const char* c : {"POSB", "POSB2", "POSB3"})
        formats.edit(c).paysEveryAmount = true;
    formats.give(BankFieldRule::DelimitsTrimmedValue, {"DBS_I3"});
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"SMBC", "SMBCG3", "STDG3"});
    formats.give(BankFieldRule::QuotesValues, {"SMBCG3", "STDG3"});
    formats.give(BankFieldRule::QuotesValuesWhenNeeded, {"SMBC"});
    formats.give(BankFieldRule::ProductIdFromMailInstruction, {"DBS"});
    formats.give(BankFieldRule::IdealProducts, {"DBS_I3"});
    formats.give(BankFieldRule::FileNameFieldIsBaseName, {"UOBBIBG3", "UOBPN"});
    formats.give(BankFieldRule::FileNameFieldIsName, {"UOB_MG3"});
    formats.give(BankFieldRule::FileNameFieldIsFittedName, {"DBSACT"});
    formats.give(BankFieldRule::BankReferenceRightAligned, {"UOBYR2KN"});
    formats.give(BankFieldRule::BankReferenceIsMandate, {"UOBBIBG3"});
    formats.give(BankFieldRule::PosbBankCodes, {"POSB2", "POSB3"});
    formats.give(BankFieldRule::CreditTotalUnscaled, {"DBSACT"});
    formats.give(BankFieldRule::CollectionTotalsWritten, {"UOBBIBG3"});
    formats.give(BankFieldRule::CreditTypeG3AsRp, {"SMBCG3"});
    formats.give(BankFieldRule::ValueDateByRowPicture, {"DBSACT", "ABNNEW"});
    formats.give(BankFieldRule::TotalAlwaysFormatted, {"STDG3"});
    formats.give(BankFieldRule::NameKeepsAtSign, {"UOB_MG3", "UOBBIBG3", "UOBPN"});
    formats.give(BankFieldRule::NameQuotedWithComma, {"DBS_I3"});
    formats.give(BankFieldRule::PosbAccounts, {"POSB", "POSB2"});
    formats.give(BankFieldRule::AmountInCents, {"DBSACT"});
    formats.give(BankFieldRule::AmountByRowFormat, {"SMBC", "SMBCG3", "STDG3", "ABN_G3", "DBS_I3"});
    formats.give(BankFieldRule::AmountTwoDecimals, {"ABNNEW"});
    formats.give(BankFieldRule::AmountDecimalsUnrounded, {"SUM"});
    formats.give(BankFieldRule::AmountsAddToAccountHash, {"POSB"});
    formats.give(BankFieldRule::TotalTenDigits, {"DBS_I3"});
    formats.give(BankFieldRule::AccountHashPosb, {"POSB"});
    formats.give(BankFieldRule::AccountHashDbs, {"DBS", "POSB2", "POSB3"});
    formats.give(BankFieldRule::ShortPosbAccountsJoined, {"POSB3"});
    formats.give(BankFieldRule::ShortAccountsJoined, {"POSB2"});
    formats.give(BankFieldRule::HeaderConstantsTrimmed, {"DBS_I3"});
    formats.give(BankFieldRule::DetailShortConstantsTrimmed, {"DBS_I3"});
    formats.give(BankFieldRule::DetailLongConstantsTrimmed, {"DBS_I3"});
    formats.give(BankFieldRule::RecordsPQRAfterEachDetail, {"ABN_BTL"});
    formats.give(BankFieldRule::FooterConstantsDelimited, {"DBS_I3"});
}

} // namespace velto::bankfile
