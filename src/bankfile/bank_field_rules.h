#pragma once
// The ways a bank format's field codes differ from the plain text format.
// A format takes a rule in its family file (catalogue/*.cpp); the field
// writers ask the run's format whether it has one.

namespace velto::bankfile {

enum class BankFieldRule {
    // Finishing a field: alignment.
    TrimsEveryValue,           // every value trimmed, whatever the row's alignment
    TrimsValuesMarkedAll,      // trimmed where the row's VALUE is "ALL"
    TrimsWithTrailingComma,    // trimmed and followed by a comma, but in H20, P31 and B36
    // Finishing a field: the delimiter.
    AlignsByTrimFunction,      // the row's trim function aligns it, and nothing follows
    DelimitsTrimmedValue,      // trimmed value, then the delimiter as it stands
    SeparatesTrimmedValues,    // trimmed value and delimiter; an empty value is the delimiter alone
    DelimitsTrimmedBoth,       // trimmed value, then the trimmed delimiter
    WritesNoDelimiter,         // trimmed value, no delimiter
    FieldFormatColumns,        // a row with a trim function or format is delimited by the row's columns
    QuotesValues,              // separated values are quoted
    QuotesValuesWhenNeeded,    // separated values are quoted when they hold a comma or quote
    KeepsValueSpaces,          // separated values keep their blanks

    // Entries and run values.
    ProductIdFromMailInstruction,   // PROID is the mail instruction when it is shown
    ProductIdFromTransactionChoice, // PROID is the mail instruction for transaction "YES", else empty
    IdealProducts,             // products MEP and GPP: no product id or code, wider ED4 and COM
    PeriodDescription,         // PRD is "PAYOUT FOR " and the period
    PaymentDescriptionNamesPayee,   // PDESC is "SALARY TO " and the payee's name
    FileNameFieldIsBaseName,   // HFILE: the file's name without its extension, fitted
    FileNameFieldIsName,       // HFILE: the file's name without its folder
    FileNameFieldIsFittedName, // HFILE: the file's name without its folder, fitted
    OwnBankPayments,           // Maybank's own accounts (bank 7302): no bank, branch or BIC, category IT; IE is IG
    CategoryLetters,           // CAT: the category's letter
    ReferenceWithoutCharSetO,  // ED1 loses the characters of set O
    HongKongFields,            // ED3 empty for level V, CRD in dollars, YMD2 by the row's picture
    InstructionIdCounter,      // ED3: the next instruction id, kept in PARA1
    CompanyAccountWithBranch,  // COA: branch and account
    CompanyAccountLastSix,     // COA: the account's last six characters
    CompanyAccountLastSixInDetails, // COA: the last six characters in the detail records
    CountAfterParticulars,     // COUNT: the particulars, then the record number
    DetailCountUnpadded,       // NRN2 is not padded with zeros
    ReferenceNumberPrefixed,   // NRN: "Ref" in place of its first three characters
    ReferenceNumberTimed,      // NRN: the time, then the number in six digits
    ReferenceNumberZeroPadded, // NRN: padded with zeros to the width
    BankReferenceRightAligned, // REFX right-aligned to the width
    BankReferenceIsMandate,    // REFX: the mandate id of collections, blanks for payments
    BankCodeWithBranch,        // BKC: the bank and branch codes
    PosbBankCodes,             // POSB accounts: bank 9812, branch from a 9-digit account
    BranchWithoutLeadingZeros, // BHC: up to two leading zeros of the branch dropped
    RunIdAfterValue,           // RUNID after the row's value
    RunIdAfterCompanyCode,     // RUNID after the company code entry
    RunIdTimed,                // RUNID after the date and time, in four digits
    NoEmailForLevelNa,         // EMAIL empty for level "NA"
    NoEmailForFaxInstruction,  // EMAIL empty for a mail instruction starting with F
    IdIsEmployeeCode,          // IC1 is the employee code
    IdOrTaxNumber,             // IC1: the NRIC, else the tax number, without its S prefix
    CreditTotalUnscaled,       // CRD sums the amounts as they are, not in cents
    CollectionTotalsWritten,   // CRD and CTR are written for collections too
    CreditTypeG3AsRp,          // CDT: "G3" becomes "RP"
    SequenceCountsUp,          // SNO counts up from the sequence base
    DateByRowPicture,          // DATE by the row's picture
    DateDayFirst,              // DATE as DD/MM/YYYY
    TransferDateByRowPicture,  // DMY: the transfer date by the row's picture
    TransferDateDayFirst,      // DMY: the transfer date as DD/MM/YYYY
    TransferDateYearFirst,     // DMY: the transfer date as YYYYMMDD
    TransferDateShortYear,     // DMY: the transfer date as DD/MM/YY
    ValueDateByRowPicture,     // YMD1: the value date by the row's picture
    ValueDateByChoice,         // YMD1: the value date by the date format chosen
    ValueDateDotted,           // YMD1: the value date as DD.MM.YYYY
    ValueDateIso,              // YMD1: the value date as YYYY-MM-DD
    DatesBlankByPaymentChoice, // SY4 blank for the first payment choice, SY7 for the second
    TotalAlwaysFormatted,      // TOT by the row's format even when it is empty

    // The payee.
    EmployeeCodeByTransactionChoice, // EMP: the code, reference, NRIC or company code by the transaction choice
    EmployeeCodeOrLineNumber,  // EMP: the code, or the line number, by the transaction choice
    ReferenceForOthersAccounts,     // EMP of an account held by another: its reference, else the code and "Z"
    EmployeeCodeByAccountHolder,    // EMP by the account's holder, the line number or the code and cycle
    EmployeeCodeRightAligned,  // EMP right-aligned to the width
    NameShortForFast,          // NAM: 35 characters for product FAST
    NameWithoutCharSetN,       // NAM loses the characters of set N
    NameWithoutCharSetNUpper,  // NAM loses the characters of set N, in capitals
    NameWithoutCharSetO,       // NAM loses the characters of set O
    NameCommasAsBlanks,        // NAM: commas become blanks
    NameWithoutCommas,         // NAM: commas dropped
    NameKeepsAtSign,           // NAM keeps "@" (else it becomes a blank)
    NameQuotedWithComma,       // NAM quoted when it holds a comma
    AddressColumnsCleaned,     // FIELD: the address columns from the row, without set A
    BankToBankSalaryText,      // FIELD BANK_TO_BANK1, when empty, "SALARY FOR" and the month
    CostCentreNamedAndPlainAddress, // FIELD: the cost centre's description, addresses without set N
    CostCentreByVariantAndRouteChecked, // FIELD: the cost centre when the customer asks it; no route without a bank-to-bank or SWIFT code
    AccountWithBranch,         // AC#: branch and account, unless the account holds the branch
    PosbAccounts,              // AC# of POSB: 9 digits, or branch and 6 digits
    AccountWithoutCharSetH,    // AC# loses the characters of set H
    CompanyAccountWithCurrency,     // BR_CO: the account and "SGD"
    CompanyAccountFromEntry,   // BR_CO: the second entry when given

    // Amounts and totals.
    AmountInCents,             // PAY in cents
    AmountCommaDecimal,        // PAY with a decimal comma
    AmountByRowFormat,         // PAY by the row's format
    AmountByRowFormatForOneAccount, // the same for an employee of one account
    AmountGrouped,             // PAY with thousands separators
    AmountByPaymentFormat,     // PAY in cents for payment format "0", else with two decimals
    AmountWithThousands,       // PAY with thousands separators and two decimals
    AmountTwoDecimals,         // PAY with two decimals
    AmountTwoDecimalsForSplitAccounts, // the same for an employee of several accounts
    AmountDecimalsBySplit,     // PAY "#0.00" for one account, else "0.00" rounded
    AmountDecimals,            // PAY "#0.00"
    AmountDecimalsUnrounded,   // PAY "#0.00" of the unrounded amount
    AmountFourDigitPicture,    // PAY "###0.00"
    AmountRightAligned,        // PAY right-aligned with blanks
    AmountTrimmed,             // PAY trimmed
    AmountsAddToAccountHash,   // each PAY adds its account to the hash
    TotalInCents,              // the file total in cents
    TotalTenDigits,            // the file total "#########0.00"
    TotalTwoDecimals,          // the file total "0.00"
    TotalCommaGrouped,         // the file total "###0,000"
    TotalSevenDigits,          // the file total "0000000.00"
    TotalRightAligned,         // the file total right-aligned with blanks
    AccountHashPosb,           // the account hash of POSB accounts
    AccountHashStd,            // the account hash of account, amount and company account
    AccountHashDbs,            // the account hash against the company account
    ShortPosbAccountsJoined,   // a 6-digit POSB account joins its branch in the hash
    ShortAccountsJoined,       // a 6-digit account joins its branch in the hash
    AccountHashGiro,           // the account hash of the GIRO banks
    HashUnpadded,              // the hash total is not padded or cut to the width

    // The records of a template text file.
    QuotedDelimitedRecords,    // values quoted and delimited, blanks written as the delimiter
    QuotedConstants,           // constants quoted and delimited
    TrimmedDelimitedValues,    // values trimmed and delimited, checked for their delimiter
    HeaderConstantsTrimmed,    // short header constants trimmed and delimited
    ConstantsJoinDelimiter,    // a delimited constant closes the trimmed line with its delimiter
    ExtraRecordConstantsJoinDelimiter, // the same in the extra records
    RecordAJoinsDetails,       // record A ends each detail line instead of standing alone
    BlanksFollowedByDelimiter, // detail blanks followed by the trimmed delimiter
    DetailShortConstantsTrimmed,    // short detail constants trimmed and delimited
    DetailLongConstantsTrimmed,     // long detail constants trimmed and delimited
    DetailConstantsTrimLine,   // a detail constant trims the line and adds its trimmed delimiter
    DetailLongConstantsTrimLine,    // the same for constants as long as their width
    LastLineWithoutEnd,        // the last detail line has no line end
    RecordPForProductYes,      // record P after each detail for product "YES"
    RecordPAfterEachDetail,    // record P after each detail
    RecordsPQRAfterEachDetail, // records P, Q and R after each detail
    FooterConstantsDelimited,  // footer constants followed by their delimiter
    FooterLongConstantsJoined, // long footer constants close the trimmed line with their delimiter

    Count
};

} // namespace velto::bankfile
