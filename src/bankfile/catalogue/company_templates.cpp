// Formats the catalogue does not seed: templates a company keeps under
// these codes of its own.
#include "bankfile/bank_format.h"

#include "bankfile/bank_params.h"
#include "bankfile/bank_text.h"
#include "bankfile/field_codes.h"
#include "platform/db/query.h"

#include <QFileInfo>

namespace velto::bankfile {

void AddCompanyTemplateFormats(BankFormats& formats)
{
    for (const char* c : {"BND", "BOL", "BSUISGSG"})
        formats.add(BankFormat::detailsOnly(c));
    BankFormat pelko = BankFormat::named("PELKO");
    pelko.writesFooter = false;
    formats.add(std::move(pelko));

    // The running number starts from the entry and is kept for the next file.
    for (const char* c : {"PELKO2", "PELKO4"}) {
        BankFormat f = BankFormat::named(c);
        f.beforeRecords = [](const BankExportParams& p, BankFieldEvaluator&, BankRunState& st) {
            st.runningNumber = StrictInt(p.senderReference);
        };
        f.afterWritten = [](db::Database& db, const BankRunState& st) {
            db::Query::run(db, QStringLiteral("UPDATE TRNNO SET AUTO6 = :N"), {{QStringLiteral("N"), st.runningNumber}});
        };
        formats.add(std::move(f));
    }

    // The file is named after the account.
    BankFormat poz = BankFormat::named("POZ");
    poz.checkBeforeDrive = [](BankFormatRun& r) {
        if (r.params.companyId.trimmed().isEmpty())
            r.stop(QStringLiteral("Account# cannot be empty !"));
    };
    poz.placeFile = [](BankFormatRun& r) {
        BankExportParams& p = r.params;
        p.fileName = QFileInfo(p.fileName).path() + QLatin1Char('/') + p.companyId.left(8) + QStringLiteral(".gir");
    };
    formats.add(std::move(poz));

    BankFormat sak = BankFormat::named("SAK");
    sak.sequenceBase = 10000;
    formats.add(std::move(sak));

    BankFormat skn = BankFormat::named("SKN");
    skn.writesOpeningRecord = true;
    formats.add(std::move(skn));

    BankFormat abw = BankFormat::named("ABW");
    abw.writer = BankWriterKind::Mt100;
    abw.needsDrive = false;
    formats.add(std::move(abw));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    formats.edit("HEX").listing = BankListing::HsbcControl;
    formats.edit("POZ").listing = BankListing::Sanwa;
    formats.edit("KPP").listing = BankListing::Kpp;
    formats.edit("CHS").listing = BankListing::ChaseCover;
    formats.edit("ABW").listing = BankListing::None;
    formats.edit("DBS1").dbsAuthorisationLetter = true;
    formats.edit("ALL").paysEveryAmount = true;
    formats.give(BankFieldRule::TrimsEveryValue, {"BND", "PELKO", "PELKO2", "PELKO4"});
    formats.give(BankFieldRule::DelimitsTrimmedValue, {"BND", "SCB", "JPMORGAN", "BSUISGSG", "DBSPN"});
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"AMEWR", "PELKO", "PELKO2", "PELKO4"});
    formats.give(BankFieldRule::DelimitsTrimmedBoth, {"STD3", "STD6", "STD4", "STD5"});
    formats.give(BankFieldRule::FieldFormatColumns, {"BOAXML"});
    formats.give(BankFieldRule::QuotesValues, {"PELKO", "PELKO2", "PELKO4", "AMEWR"});
    formats.give(BankFieldRule::FileNameFieldIsName, {"PELKO2", "PELKO4"});
    formats.give(BankFieldRule::FileNameFieldIsFittedName, {"SACH"});
    formats.give(BankFieldRule::CompanyAccountWithBranch, {"HEX"});
    formats.give(BankFieldRule::DetailCountUnpadded, {"STD4"});
    formats.give(BankFieldRule::ReferenceNumberTimed, {"STD4"});
    formats.give(BankFieldRule::BankCodeWithBranch, {"BOL"});
    formats.give(BankFieldRule::RunIdTimed, {"BOAXML"});
    formats.give(BankFieldRule::IdIsEmployeeCode, {"SHB"});
    formats.give(BankFieldRule::CreditTotalUnscaled, {"DBSI"});
    formats.give(BankFieldRule::SequenceCountsUp, {"SAK", "BTMN"});
    formats.give(BankFieldRule::DateDayFirst, {"PELKO"});
    formats.give(BankFieldRule::TransferDateByRowPicture, {"STD6", "PELKO", "STD4", "STD5"});
    formats.give(BankFieldRule::TransferDateShortYear, {"SHB"});
    formats.give(BankFieldRule::ValueDateByRowPicture,
                 {"DBSI", "STD6", "BND", "BSUISGSG", "STD5", "STD4", "SCB", "STD3", "PELKO", "PELKO2"});
    formats.give(BankFieldRule::EmployeeCodeByTransactionChoice, {"HHKB"});
    formats.give(BankFieldRule::EmployeeCodeByAccountHolder, {"HEX"});
    formats.give(BankFieldRule::EmployeeCodeRightAligned, {"HEX", "HHKB"});
    formats.give(BankFieldRule::NameCommasAsBlanks, {"SKN", "PELKO2", "PELKO4"});
    formats.give(BankFieldRule::BankToBankSalaryText, {"TELEPAY"});
    formats.give(BankFieldRule::CostCentreNamedAndPlainAddress, {"NORDEA"});
    formats.give(BankFieldRule::CostCentreByVariantAndRouteChecked, {"CITIWL"});
    formats.give(BankFieldRule::AmountInCents, {"DBSI"});
    formats.give(BankFieldRule::AmountByRowFormat, {"JPMORGAN", "PELKO", "PELKO2", "BSUISGSG", "DBSPN"});
    formats.give(BankFieldRule::AmountByRowFormatForOneAccount, {"PELKO4"});
    formats.give(BankFieldRule::AmountGrouped, {"AMEWR"});
    formats.give(BankFieldRule::AmountTwoDecimals, {"SHB", "BND", "STD3", "SCB", "STD5", "STD4"});
    formats.give(BankFieldRule::AmountTwoDecimalsForSplitAccounts, {"STD6"});
    formats.give(BankFieldRule::AmountDecimals, {"HEX", "BOL", "POZ"});
    formats.give(BankFieldRule::AmountDecimalsUnrounded, {"SKN", "BOAXML"});
    formats.give(BankFieldRule::AmountTrimmed, {"BSUISGSG"});
    formats.give(BankFieldRule::TotalTenDigits, {"JPMORGAN", "SHB", "SKN", "DBSPN"});
    formats.give(BankFieldRule::TotalTwoDecimals, {"STD6", "STD3", "STD4", "STD5"});
    formats.give(BankFieldRule::TotalSevenDigits, {"POZ", "HEX"});
    formats.give(BankFieldRule::TotalRightAligned, {"SHB"});
    formats.give(BankFieldRule::AccountHashDbs, {"DBS1"});
    formats.give(BankFieldRule::AccountHashGiro, {"KPP", "OUB", "IBS", "OU2", "JPM_GIRO", "CHS"});
    formats.give(BankFieldRule::HeaderConstantsTrimmed, {"DBSPN"});
    formats.give(BankFieldRule::DetailShortConstantsTrimmed, {"EFDBP", "DBSPN"});
    formats.give(BankFieldRule::DetailLongConstantsTrimmed, {"DBSPN"});
    formats.give(BankFieldRule::DetailConstantsTrimLine, {"NORDEA"});
    formats.give(BankFieldRule::FooterConstantsDelimited, {"DBSPN"});
}

} // namespace velto::bankfile
