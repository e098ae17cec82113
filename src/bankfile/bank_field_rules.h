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

    Count
};

} // namespace velto::bankfile
