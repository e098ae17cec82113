#pragma once
// What the GL ID and the journal's format id (GLPARA "ID" of the GL ID)
// change in the journal engine, decided in one place (Variants::of) when a
// run's context is built; the engine reads these flags, never the codes.
// A code not named here follows the standard journal.

#include "journal/line_layout.h"

#include <QString>

namespace velto::journal {

// The customer rules of the per-item line builder (GL line mode "T").
struct LineBuilderVariants {
    // Lines not posted: "FWL" and "SDF", and with the first also "1008".
    bool skipsLevySdfAnd1008 = false;
    bool skipsLevyAndSdf = false;
    // Every GL line posted as "NONE"; the second keeps "SDF".
    bool lineAsNone = false;
    bool lineAsNoneButSdf = false;
    // A non-P account's cost centre is "00".
    bool fixedBalanceSheetCentre = false;
    // The employee's name on the "CHEQ" line, kept apart, and in its texts.
    bool chequeLineName = false;
    // Neither the account's control nor CHAR1 from the employee.
    bool noEmployeeCodes = false;
    // A "P" account gets the department's map code appended; no codes.
    bool departmentInAccount = false;
    // CHAR1 the cost centre, the cost centre the company.
    bool companyAsCentre = false;
    // No codes but the employee on a control account.
    bool employeeOnControl = false;
    // CHAR1 the company's map code, CHAR2 the employee on a control
    // account, a credit's cost centre the header's assignment.
    bool companyMapCodes = false;
    // The header's assignment as cost centre.
    bool assignmentCentre = false;
    // CHAR1 the employee, CHAR2 the header's assignment; the GL line's
    // texts, the cost centre's description.
    bool employeeAndAssignment = false;
    // CHAR1 "350" on account 6042 with a cost centre.
    bool centreCode350 = false;
    // The centre's first digit 1-3 in CHAR1/CHAR2, the postings counted
    // in LINE, fixed CHAR3-CHAR5 for the others.
    bool centreDigitCodes = false;
    // The department "C99" takes the cost centre into CHAR1.
    bool departmentC99Centre = false;
    // The department column written without IS_DEPT.
    bool departmentWithoutOption = false;
    // " - Salary for MMM YYYY" after the description.
    bool salaryMonthText = false;
    // The account's description, with the GLPARA PAYDESC text.
    bool accountDescription = false;
    // The category the line's account is looked up under again, made of
    // the allocation's cost centre and the pay record's fields.
    enum class Category { Standard, CentreSection, CompanyCentre, CompanyCentreCategory, CentreCategoryGrade };
    Category category = Category::Standard;
    // CHAR1 the first four characters of a "P" line's cost centre.
    bool centrePrefixChar1 = false;
    // CHAR1 the map code of the employee's category on "P" lines.
    bool categoryMapChar1 = false;
    // CHAR1 and the department the allocation's department, the period
    // before the text.
    bool allocationDepartmentCodes = false;
    // GLDESC the GL line's text, COST_CENTRE_DESC the allocation's centre.
    bool lineTextAndCentre = false;
    // GLDESC and DESCR the GL line's text.
    bool lineTextOnly = false;
    // The department of a "P" line the allocation's, of the others GLPARA PCTR.
    bool profitCentreDepartment = false;
    // CHAR1 the account's profit centre, CHAR2 and the department parts
    // of a "P" line's cost centre.
    bool centrePartCodes = false;
    // The GL line's control and the header's profit centre decide the
    // codes and cost centre; a balance-sheet line carries its centre in CHAR2.
    bool headerProfitCentreCodes = false;
    // The employee's CHAR1 (else "42") on control accounts, the header's
    // assignment, the GL line's text with the month.
    bool employeeCodeOr42 = false;
    // GLDESC the month, the GL line's text and the allocation's centre's
    // description, when it has one.
    bool monthLineAndCentreText = false;
    // CHAR1 the allocation's department on an account of CONTROL "X", CHAR2
    // the header's assignment; GLDESC the account's text, the centre's
    // description on every line with a cost centre.
    bool controlDepartmentCodes = false;
    // ... and CHAR2 the company's map code, every posting numbered in LINE.
    bool companyMapAndNumbering = false;
    // CHAR1 EMPMISC CHAR11 on control lines, CHAR2 a "P" line's division.
    bool divisionAndMiscCodes = false;
    // GLDESC CHAR1 and the GL line's text on control lines.
    bool char1LineText = false;
    // CHAR1 the employee's name on control lines, else the GL line's text.
    bool nameOrLineCodes = false;
    // The GL line's control decides the line; a balance-sheet line takes
    // its account's profit centre; no codes; the employee's name on control
    // lines, the centre's description.
    bool lineControlCodes = false;
    // The side of a negative debit turned, the posting key by the side and
    // the account's type, the codes from the header or the cost centre's
    // set-up; the key in FORMAT_AMOUNT.
    bool accountTypePostingKeys = false;
    // GLDESC the GL line's text with the centre's description, DESCR empty.
    bool lineAndCentreText = false;
    // The centre's or the department's map code by EMPMISC BOOLEAN1; GLDESC
    // the account, CHAR1 and the cost centre.
    bool boolean1CentreCodes = false;
    // "C" before a "P" line's cost centre, the centre's map code and N1CLAIM
    // as codes, the account's tax code, profit centre and posting keys.
    bool taxCodeCentreCodes = false;
    // CHAR1 "1000", the employee's cost centre.
    bool payRunCentre = false;
    // GLDESC the pay run, the centre and the GL line's text.
    enum class PayRunText { None, PayRunOrAccruedOt, PayRunByLine };
    PayRunText payRunText = PayRunText::None;
    // CHAR1 "GL Account", CHAR2 the cost centre with its description.
    bool glAccountCentreText = false;
    // The employee's department as cost centre (on GL lines of control
    // "X" his cost centre as account), the occupation in the text.
    bool departmentCentreAndOccupation = false;
    // The payroll month in CHAR1, the account's SEQ in LINE, the employee's
    // cost centre in the department, the pay codes of the two bank accounts.
    bool payrollMonthColumns = false;
    // The occupation as the centre's description, the employee's location,
    // company, name and number.
    bool occupationEmployeeColumns = false;
    // The cost centre's platform and geography, or the employee's codes;
    // an export keeps them in his free fields.
    bool platformGeographyCodes = false;
    // No department but the employee's on balance-sheet lines; a GL line of
    // control "C" dated by the month.
    bool employeeDepartmentOnBalanceSheet = false;
    // The header's assignment, CHAR1 and CHAR2 as the codes and cost
    // centre, CHAR2 the department; the text with the centre's name.
    bool headerCodes = false;
    // The section's map code (or the cost centre) in place of the
    // account's "XXXX", no cost centre; every posting in the cost report.
    bool sectionInAccount = false;
    // The cost centre made of the company's and the department's map
    // codes, the department's name in the text; CHAR1 the company's
    // N2CLAIM on lines without a cost centre.
    bool companyDepartmentCentre = false;
    // The employer CPF split by pay run into the lines of the customer
    // layout of EMPMISC codes, not the generic poster's.
    bool bonusCpfByLayout = false;
    // The pay month before the text, date-coded cost centres of three
    // accounts, no codes; the debits of department "H" offset onto the
    // DEBIT option's account.
    bool datedCentresAndOffsets = false;
    // CHAR1 the account's and the GL line's texts with the pay item's
    // project, country and business division.
    bool payItemAnalysisTexts = false;
    // Every posting its own line: CHAR2 the account when no code fills it,
    // the account's tax code, the header's item text with the run month
    // (and the employee on control lines), the employee or the header's
    // assignment, the company code as a "P" line's department.
    bool itemTextAndAssignment = false;
    // CHAR1 the employee's CHAR1 cut into the company, department,
    // division, location and issue segments; no cost centre; the GL line's
    // text for the period.
    bool char1Segments = false;
    // Every line posted with a document number and its counterparty and
    // document references, each posting kept as a detail row too.
    bool referenceLines = false;
};

// The emitters of the customers' accounting interfaces that take a posting
// in place of the line builder.
struct LedgerEmitterVariants {
    enum class Emitter {
        None,
        MonthLedger,    // month-dated texts, payment lines, (for one) the category cost lines
        CompanyTax,     // the company's map code and the tax code in the key, a copy in GLCOST2
        ProfitCentre    // the department's map code, the profit centre, dated texts
    };
    Emitter emitter = Emitter::None;
    // The month ledger's two customers: the one whose bank, cheque and cash
    // lines are posted elsewhere (and every posting goes to the cost
    // report), and the one that keeps every posting apart with a category
    // cost line in the second journal.
    enum class MonthLedger { Other, CostReport, CategoryCost };
    MonthLedger monthLedger = MonthLedger::Other;
    // The entity ledger's employee CPF keeps its sign.
    bool signedEmployeeCpf = false;
};

// The customer rules of the generic line poster (GL line mode "NEW"): the
// rule of the GL ID, the line attributes of the export layout.
struct PosterVariants {
    enum class Rule {
        None,
        BalanceSheetAssignment,   // the cost centre by the header's assignment
        SectionMappedCodes,       // the department, section and centre map codes in the account
        SectionClaimCodes,        // the section's claim codes, the grade, the pay-date text
        CategoryAndCompanyMap,    // CHAR1 the category, CHAR2 the company's map code
        CompanyDivisionSection,   // the company's map code as department, its codes
        SectionBranchCentre,      // the section, branch and department; fixed balance-sheet codes
        AccountTextCentreCodes,   // the account's text, the centre's text, the header's assignment and profit centre
        UserMappedText,           // the user's mapped id, the line's text, the month, the job level and category map code
        DepartmentSegments        // the account and text of the ledger segments of the allocation's department
    };
    Rule rule = Rule::None;
    enum class Layout {
        None,
        CostCentreTexts,      // the allocation's centre, its map code and long description
        PeriodPosting,        // the run's posting text, the bonus line's assignment account
        CasualLabour,         // part-timers' basic pay as casual labour
        CompanyLine,          // the company, its map code, the branch and the name line
        AccountDescription,   // the account's description, the assignment centre
        DivisionActivity,     // the division and the line's activity code; fixed balance-sheet codes
        LocationFormula,      // a balance sheet line's location; CHAR1 the account's formula
        PaymentModeLines      // the section as department; the nett lines by means of payment and cash rounding
    };
    Layout layout = Layout::None;
    // CHAR2 and the department the parts of a profit-and-loss line's centre.
    bool centreSegments = false;
    // A profit-and-loss line's cost centre the division's map code; the
    // header's profit centre on the account's template.
    bool divisionCentre = false;
    // MCURRENCY: the allocation's centre on profit-and-loss lines, mapped
    // into CHAR2, or the "FIPP" centre's map code.
    enum class Currency { Standard, AllocationMapped, AllocationFipp };
    Currency currency = Currency::Standard;
};

// The pay-item loop and the posting dispatch: the GL category a GL ID
// looks its accounts up under, and its own amounts.
struct PostingVariants {
    // Before the library's grouping field: the category of the GL ID's parts.
    enum class Category {
        Standard,
        AllocationDepartment,          // the allocation's department
        CompanyCentreDivisionSection,
        CompanyDepartment,
        CompanyCentre,
        CentreSection,
        CategorySectionCentre,
        SectionCategoryCentre,
        Centre,
        CompanyCentreCategory,
        CentreCategoryLevel
    };
    Category category = Category::Standard;
    // When no grouping applies.
    enum class Fallback {
        Standard,
        Classification,
        Division,
        Branch,
        Company,
        DivisionByClassElseEmployee,   // the division under grouping CLASS, else the employee
        DivisionByClass,               // the division under grouping CLASS
        Category
    };
    Fallback fallback = Fallback::Standard;
    // Any grouping field names the pay record's field of the category.
    bool groupingFieldAsCategory = false;
    // A special run posts no nett wage: a nett item clears its line's amount.
    bool nettZeroOnSpecialRun = false;
    // FLEXI SC is posted less the period's VARAMT, in place of the line's amount.
    bool flexiLessVariable = false;
    // The cost centre and department of a posting, before the standard
    // choice by the line's side and the account's type.
    enum class Centre {
        Standard,
        Allocation,                         // the allocation's; its centre also the cost report's
        MiscCentreCurrency,                 // EMPMISC CHAR7, the employee's currency
        AllocationPayDepartment,            // the allocation's centre, the pay record's department
        AllocationDepartmentText,           // the allocation's centre, the department's description; none on a balance sheet
        PayDepartmentText,                  // the pay record's department and its description; none on a balance sheet
        ProjectBusinessType,                // COSTCENTE and BUZ_TYPE_NEW; a balance sheet's by its CONTROL
        AllocationPayDepartmentButBalance   // as AllocationPayDepartment, but standard on a balance sheet
    };
    Centre centre = Centre::Standard;
    // The department a debit posted by the pay record's cost centre
    // (COSTCTR) starts with, when no grouping gave the category.
    enum class WorkingDepartment { None, AllocationCentre, AllocationDepartment };
    WorkingDepartment workingDepartment = WorkingDepartment::None;
    // The standard line keeps the posting's department without IS_DEPT.
    bool lineDepartment = false;
    // The dispatch's own line of the GL ID in place of the standard one:
    // by project (the pay record's COSTCENTE) and business type; with the
    // cost centre and department mapped; by department (the allocation's
    // cost centre as department, or the GL line with every credit on
    // "1000"), converted by the exchange rate under EXRATE.
    enum class OwnLine { None, Project, MappedCentres, Department, CentreAsDepartment, LineAndDepartment };
    OwnLine ownLine = OwnLine::None;
    // The pay record's COSTCENTE and BUZ_TYPE_NEW are read.
    bool projectCodes = false;
    // BASIC is posted by the employee's pay item BASIC when he has one, in
    // place of the pay record's.
    bool basicByPayItem = false;
    // An item of GL identifier "-" with a negative amount is posted with
    // its size on its line's side.
    bool negativeDeductionPositive = false;
    // The trial listing's lines take the allocation row's cost centre.
    bool trialAllocationCentre = false;
    // The pay records are chosen by their TRELVO_CYCLE mark of the "Select
    // Period" choice in place of the pay runs' cycles.
    bool runMarkCondition = false;
    // The standard line's customer columns, set on the line a posting opens.
    enum class LineColumns {
        None,
        LineRunText,        // DESCR: the GL line, its text, the cost centre and its text, "Pay Run"
        DivisionCategory,   // DIVISION; the category as DEPARTMENT, its "CAT" text in CHAR1
        CategoryText        // CST_DESC: the posting's category
    };
    LineColumns lineColumns = LineColumns::None;
    enum class LineCodes {
        None,
        ItemTexts,          // GLDESC by the item code, or the pay item's own text
        LocationDivision,   // "000" for no cost centre; LOCATION and DIVISION ("0000" on a balance sheet)
        MiscChar8           // CHAR1 the EMPMISC CHAR8; the employee in EMPCODE
    };
    LineCodes lineCodes = LineCodes::None;
    // A profit-and-loss line's cost centre mapped through CTRSETUP once more.
    bool lineProfitCentreMapped = false;
    // GLDESC the GL line's text.
    bool lineTextOfGlLine = false;
    // The employee in EMPCODE and his section in CHAR1 (none on a balance sheet).
    bool lineSectionAndEmployee = false;
    // The standard line is the employee's: his code in EMPCODE is what it
    // merges by.
    bool lineOfEmployee() const { return lineCodes == LineCodes::MiscChar8 || lineSectionAndEmployee; }
    bool hasLineColumns() const
    {
        return lineColumns != LineColumns::None || lineCodes != LineCodes::None || lineTextOfGlLine || lineSectionAndEmployee;
    }
};

// The pay items GLTYPE maps to accounts of their own: the layout of their
// lines by the export layout, and whose GLTYPE rows they are found by.
struct GlTypeVariants {
    enum class Layout {
        Standard,
        Itemised,        // the sign's posting key, the allocation's centre and its profit centre
        Converted,       // by the account's type, in the employee's currency
        EmployeeCodes,   // a line of each employee with his EMPMISC codes
        GstType          // the employee's GST type
    };
    Layout layout = Layout::Standard;
    // The month, the year and the GL line's text; the allocation's department.
    bool monthTexts = false;
    // A GLTYPE row of the employee's own is tried before his cost centre's.
    bool employeeRowFirst = false;
};

// How the pay-item loop posts an employee's approved claims of a pay item
// (the employer's share of each claim row, its GST apart) and the lines a
// claim makes.
struct ClaimVariants {
    enum class Format {
        Standard,       // the share less its GST on the claim's line, the GST on "GST"
        PosterLine,     // by the generic poster: the GST type, the claim's note as text
        Detailed,       // keyed lines with the claim's own texts and tax code
        Whole,          // the whole share on the claim's line, no GST line
        SapReference    // an SAP claim's reference a line of its own
    };
    Format format = Format::Standard;
    // The claims are posted without the IS_CLAIM or IS_GST option.
    bool withoutOption = false;
    // Each claim row a line of its tax code, the posting keys of the side
    // and the account's type; no option needed.
    bool taxCoded = false;
    // A claim item is posted less its claims' GST, and the GST on the GST
    // account by business type and project; no option needed.
    bool gstByBusinessType = false;
};

struct Variants {
    // The merge key of a line also holds CHAR3 and CHAR5.
    bool mergeKeyWithChar3Char5 = false;
    // Amounts are posted whole, not split over the employee's cost centres.
    bool noCostCentreSplit = false;
    // No cost-centre check after the run.
    bool noCostCentreCheck = false;
    // Neither the SDF rounding nor the finishing pass runs.
    bool noFinishing = false;
    // Unmapped pay items are listed but do not stop the run.
    bool unmappedItemsDoNotStop = false;
    // SDF rounding by each (side, CHAR2) group of SDF lines.
    bool sdfByGroup = false;
    // The SDF rounding also takes the cents off the summary journal's SDF lines.
    bool sdfSummaryLines = false;
    // The finishing pass numbers the lines 0, 1, 2 ... with JDTNUM 1.
    bool numberLines = false;
    // The whole nett wage is posted as the bank payment.
    bool nettWholeToBank = false;
    // The run's lines are numbered by project, in place of the SDF rounding.
    bool numberProjectLines = false;
    // The statistical and accrual journals' line wording: by the posting's
    // tag; the GL line's description alone (a balance-sheet line keeping
    // its cost centre); no GL line description after the text; the "CST"
    // code row for every tag; the tag from the account's CONTROL "X".
    bool statWordsByTag = false;
    bool statLineDescOnly = false;
    bool statNoLineDesc = false;
    bool statCostCentreRowAlways = false;
    bool statTagFromAccountControl = false;
    // An accrual line's CHAR2 starts as the employee's company's map code.
    bool statCompanyMapChar2 = false;
    // The foreign worker levy lines go to GL line "0000".
    bool levyLineZero = false;
    // The run rebuilds the pay-item column map (EXCELMAP) first, with the
    // bonus CPF line "BO".
    bool excelMap = false;
    bool excelMapBonusLine = false;
    // The DIV_CODE text tag is the division's map code.
    bool divisionMapCode = false;
    // Rules on the finished journal: the control-total lines (GLPARA
    // CONTROL, CONTROL2 onto DR1, CR1, DR2, CR2), the GST split of the "T"
    // GL lines, the template journal of the cost distribution (GLCOST2).
    bool controlTotals = false;
    bool gstSplit = false;
    bool templateJournal = false;
    // Steps after each employee's pay items: the public holidays' accrual
    // (GL line "PH"), the worked hours on the line "1000".
    // The GLFILE journals' line writers: the account pairs of numbered
    // entries, or the lines of company and currency; and their rules.
    bool accountPairLines = false;
    bool currencyPairLines = false;
    bool glFileSkipsEmployerItems = false;   // no CPFEMPER, FWL, SDF; GLDESC the item's
    bool glFileSectionDepartments = false;   // the section as department, cost statistics
    bool glFileMappedChar1 = false;          // CHAR1 the cost centre's map code
    bool glFileCurrencyConversion = false;   // into the bank's currency
    bool glFileDualCurrency = false;         // home and second currency amounts
    bool glFileNoEmployeeOnLines = false;    // no employee nor department; BS credits on "10000"
    bool glFileItemAsCurrency = false;       // CHAR2 the pay item
    // The drivers by classification; the pay items by the employee's own
    // classification only; the claims' net and GST as account pairs.
    bool glFileClassified = false;
    // Its classified driver reports its employees as the by-item one does.
    bool glFileItemProgressText = false;
    bool glFileByCurrentClassification = false;
    bool glFileClaimGstPairs = false;
    // The placeholder line's cost centre from the GLTYPE row of the
    // employee's cost centre and the item (else of the item).
    bool glFileTypeByCostCentre = false;
    bool publicHolidayAccrual = false;
    bool workedHoursStatistic = false;
    // The employer CPF of each GLBONUCPFER pay item is a line of its own,
    // taken out of the employer CPF line.
    bool employerCpfByItem = false;
    // The employer CPF of the bonus line "BO" shared out by pay run over
    // each run's bonus items (PostCycleCpfSplit).
    bool cycleCpfSplit = false;
    // The bonus line's CPF one share on the bonus CPF account ("BOCPF").
    bool bonusCpfShareOnBonusLine = false;
    // The nett wage is also posted by means of payment on GL line "EGIRO"
    // ("MGIRO" for the mid-month run), on the header lines of category
    // "CST" (paymentCategoryNone: "NONE").
    bool nettWagePaymentLines = false;
    bool paymentCategoryNone = false;
    // The head counts by classification and cost centre (P_HIST3).
    bool classificationHeadcount = false;
    // The detailed journal's expanded lines carry their amount as text.
    bool expandedAmountText = false;
    // The line layout of the customer's accounting interface, and its
    // own texts and rules.
    LineLayout layout = LineLayout::None;
    bool layoutBonusText = false;        // "BO" debit: "CPF EMPLOYER (BONUS)"
    bool layoutNoLineNorChars = false;
    bool layoutNoChars = false;
    QString layoutFirstCentreMessage;    // shown once to the maintenance user
    // The items the layout leaves to the employer CPF lines: "CPFEMPER",
    // and the items of this GL line.
    bool layoutLeavesEmployerCpf = false;
    QString layoutLeavesLine;

    // The journal the dialog runs, whatever report type is chosen, in place
    // of the pay-period journal: the claim journals.
    enum class ClaimJournal { None, Project, Wbs, Transferred };
    ClaimJournal claimJournal = ClaimJournal::None;
    // The event journal over the event transactions of OT_TRANS or CL_TRANS.
    enum class EventJournal { None, OtTrans, ClTrans };
    EventJournal eventJournal = EventJournal::None;
    // Casual labour costed by department and company: the employee's
    // casual hours as his cost centres, every amount split over them and
    // their companies, the run's CPF and SDF totals credited at the end.
    bool casualCostCodes = false;
    // The employees with hand-kept lines (MANUAL_GL) posted by those
    // lines, after the others, in place of their pay records.
    bool manualGlLines = false;
    // Every employee posted by his cost-distributed pay rows (RPTRX2),
    // job costing on or not, the standard way only when none posts.
    bool costingRowsAlways = false;
    // The cost-distributed rows take the line's control from the GL line,
    // no EMPMISC codes, and a "LOAN" line's account from the IO field.
    bool costingRowsLineControl = false;
    // The employer's claims and their GST as lines coded from the
    // employees' EMPMISC codes, after the employees.
    bool claimGstLines = false;
    // Every pay item's posting a line coded from the employee's EMPMISC
    // codes (and the header's own codes), in place of the standard line.
    bool codedItemLines = false;
    // The vacation and PTO accrual of a workbook's worksheet, after the
    // employees.
    bool vacationAccrual = false;
    // The vessel cost journal, whatever report type is chosen.
    bool vesselCostJournal = false;
    // The approved-claims journal, when the CUSTOM row TESQIULO_CLAIM is "T".
    bool approvedClaimsJournal = false;
    // The GL table also takes the account types "V" (debtor control) and
    // "F" (fixed assets) that the approved-claims journal keys its posting
    // keys and tax codes on.
    bool debtorAndAssetAccountTypes = false;
    // The dialog's report-type list and the journals its entries run.
    enum class ReportTypes { Standard, Gel, Qzw, Jex, Provisions, GradeAccruals, CasualHours };
    ReportTypes reportTypes = ReportTypes::Standard;
    // The leave value journal leaves out the long list of leave codes.
    bool longLeaveExclusions = false;
    // The provision journals end with an empty CHAR2 on every line.
    bool provisionChar2Cleared = false;
    // The management pay-day journal takes category MGT alone (else MGT
    // and R&F).
    bool managementPayDaysOnly = false;
    // The GL ID of the claim GL interface dialog.
    QString claimDialogGlId;

    LineBuilderVariants builder;
    LedgerEmitterVariants ledger;
    PosterVariants poster;
    PostingVariants posting;
    GlTypeVariants glType;
    ClaimVariants claims;

    static Variants of(const QString& glId, const QString& formatId)
    {
        auto is = [&](const char* c) { return glId == QLatin1String(c); };
        Variants v;
        LineBuilderVariants& b = v.builder;
        b.skipsLevySdfAnd1008 = is("ZN");
        b.skipsLevyAndSdf = is("739QUELD");
        b.lineAsNone = is("TANME2");
        b.lineAsNoneButSdf = is("TANME1");
        b.fixedBalanceSheetCentre = is("GURTI");
        b.chequeLineName = is("ZN");
        b.noEmployeeCodes = is("BLASKERIN");
        b.departmentInAccount = is("FANTOREK");
        b.companyAsCentre = is("UY");
        b.employeeOnControl = is("RUBLA");
        b.companyMapCodes = is("MESTORAV");
        b.assignmentCentre = is("BUXARN");
        b.employeeAndAssignment = is("TASKE");
        b.centreCode350 = is("KOLP");
        b.centreDigitCodes = is("LORMEP");
        b.departmentC99Centre = is("TIQ");
        b.departmentWithoutOption = is("GRTK") || is("PLOV") || is("PUSKEL") || is("VORKEN") || is("FANTOREK") || is("TOZ")
                                    || is("ZEMORK") || is("ZUNT") || is("739QUELD") || is("TARNWICK") || is("GOLVER")
                                    || is("HALMIREN");
        b.salaryMonthText = is("PEXRO");
        b.accountDescription = is("739QUELD");
        using C = LineBuilderVariants::Category;
        b.category = is("VRESK")  ? C::CentreSection
                     : is("DURIMP") ? C::CompanyCentre
                     : is("VOR")    ? C::CompanyCentreCategory
                     : is("POLDE")  ? C::CentreCategoryGrade
                                    : C::Standard;
        b.centrePrefixChar1 = is("VRESK");
        b.categoryMapChar1 = is("KEVACC");
        b.allocationDepartmentCodes = is("ZQJ");
        b.lineTextAndCentre = is("PLUD") || is("ZQJ") || is("PLOV") || is("KEVACC");
        b.lineTextOnly = is("KOSH") || is("WABLE");
        b.profitCentreDepartment = is("PUSKEL");
        b.centrePartCodes = is("TOZ");
        b.headerProfitCentreCodes = is("XW");
        b.employeeCodeOr42 = is("YEK");
        b.monthLineAndCentreText = is("VOSTRAME");
        using R = PosterVariants::Rule;
        PosterVariants& pv = v.poster;
        pv.rule = is("QH")         ? R::BalanceSheetAssignment
                  : is("FELDOR")   ? R::SectionMappedCodes
                  : is("CALDRIAN") ? R::SectionClaimCodes
                  : is("STAVERIN") ? R::CategoryAndCompanyMap
                  : is("TOPH")     ? R::CompanyDivisionSection
                  : is("KWANEW")   ? R::SectionBranchCentre
                  : is("MULVEN")   ? R::AccountTextCentreCodes
                  : is("POLDE")    ? R::UserMappedText
                  : is("DORVEK")   ? R::DepartmentSegments
                                   : R::None;
        auto layoutIs = [&](const char* c) { return formatId == QLatin1String(c); };
        using PL = PosterVariants::Layout;
        pv.layout = layoutIs("NEH")        ? PL::CostCentreTexts
                    : layoutIs("SKARB")    ? PL::PeriodPosting
                    : layoutIs("MEPRA")    ? PL::CasualLabour
                    : layoutIs("VORKENNW") ? PL::CompanyLine
                    : layoutIs("BLENOVUM") ? PL::AccountDescription
                    : layoutIs("BLIQ")     ? PL::DivisionActivity
                    : layoutIs("GESTRIN")  ? PL::LocationFormula
                    : layoutIs("ZOLT")     ? PL::PaymentModeLines
                                           : PL::None;
        pv.centreSegments = is("TOZ");
        pv.divisionCentre = is("KOSHREL");
        pv.currency = is("HULPE")    ? PosterVariants::Currency::AllocationMapped
                      : is("BERULK") ? PosterVariants::Currency::AllocationFipp
                                     : PosterVariants::Currency::Standard;
        b.controlDepartmentCodes = is("TANME1") || is("TANME2");
        b.companyMapAndNumbering = is("TANME2");
        b.divisionAndMiscCodes = is("PLOV");
        b.char1LineText = is("BLASKERIN");
        b.nameOrLineCodes = is("POZ");
        b.lineControlCodes = is("VORKEN");
        b.accountTypePostingKeys = is("PEY");
        b.lineAndCentreText = is("MONDRIK");
        b.boolean1CentreCodes = is("GOLVER");
        b.taxCodeCentreCodes = is("ZARVO");
        b.payRunCentre = is("QZW") || is("JEX");
        using T = LineBuilderVariants::PayRunText;
        b.payRunText = is("QZW") || is("JEX") ? T::PayRunOrAccruedOt : is("GEL") ? T::PayRunByLine : T::None;
        b.glAccountCentreText = is("KOLPNEW");
        b.departmentCentreAndOccupation = is("FANSIDE");
        b.payrollMonthColumns = is("SKEVIN");
        b.occupationEmployeeColumns = is("TARNWICK");
        b.platformGeographyCodes = is("HALMIREN");
        b.employeeDepartmentOnBalanceSheet = is("ZUNT");
        b.headerCodes = is("BLENO");
        b.sectionInAccount = is("NARPIS");
        b.companyDepartmentCentre = is("GRTK");
        using PC = PostingVariants::Category;
        PostingVariants& pg = v.posting;
        pg.category = is("HEPRU")      ? PC::AllocationDepartment
                      : is("TOPH")     ? PC::CompanyCentreDivisionSection
                      : is("PALUDERO") ? PC::CompanyDepartment
                      : is("DURIMP")   ? PC::CompanyCentre
                      : is("VRESK")    ? PC::CentreSection
                      : is("QZW")      ? PC::CategorySectionCentre
                      : is("JEX")      ? PC::SectionCategoryCentre
                      : is("GEL")      ? PC::Centre
                      : is("VOR")      ? PC::CompanyCentreCategory
                      : is("POLDE")    ? PC::CentreCategoryLevel
                                       : PC::Standard;
        using PF = PostingVariants::Fallback;
        pg.fallback = is("PLOV")                        ? PF::Classification
                      : is("TOLVAN") || is("PRILMOTE")  ? PF::Division
                      : is("VORKEN")                    ? PF::Branch
                      : is("ZOB")                       ? PF::Company
                      : is("PEY")                       ? PF::DivisionByClassElseEmployee
                      : is("MEV")                       ? PF::DivisionByClass
                      : is("PLOMIR")                    ? PF::Category
                                                        : PF::Standard;
        pg.groupingFieldAsCategory = is("MOXU2");
        pg.nettZeroOnSpecialRun = is("SKARB");
        pg.flexiLessVariable = is("NARPIS");
        using PCC = PostingVariants::Centre;
        pg.centre = is("JQ") || is("FAZ") ? PCC::Allocation
                    : is("WEZRAN")        ? PCC::MiscCentreCurrency
                    : is("BLENO")         ? PCC::AllocationPayDepartment
                    : is("JIV")           ? PCC::AllocationDepartmentText
                    : is("MOXU")          ? PCC::PayDepartmentText
                    : is("TRELVO")        ? PCC::ProjectBusinessType
                    : is("VUN")           ? PCC::AllocationPayDepartmentButBalance
                                          : PCC::Standard;
        using PW = PostingVariants::WorkingDepartment;
        pg.workingDepartment = is("ZOT") ? PW::AllocationCentre : is("KRA") ? PW::AllocationDepartment : PW::None;
        pg.lineDepartment = is("VUN") || is("WEZRAN");
        using OL = PostingVariants::OwnLine;
        pg.ownLine = is("TRELVO")              ? OL::Project
                     : is("HEPRU")             ? OL::MappedCentres
                     : is("ZOB") || is("KRA")  ? OL::Department
                     : is("ZOT")               ? OL::CentreAsDepartment
                     : is("YUPH")              ? OL::LineAndDepartment
                                               : OL::None;
        pg.projectCodes = is("TRELVO");
        pg.basicByPayItem = is("TRELVO");
        pg.negativeDeductionPositive = is("VUN");
        pg.trialAllocationCentre = is("ZOT");
        pg.runMarkCondition = is("TRELVO");
        using LC = PostingVariants::LineColumns;
        pg.lineColumns = is("GEL") ? LC::LineRunText : is("MAVRI") ? LC::DivisionCategory : is("PLOMIR") ? LC::CategoryText : LC::None;
        using LK = PostingVariants::LineCodes;
        pg.lineCodes = is("JOC") ? LK::ItemTexts : is("MUPO") ? LK::LocationDivision : is("WEZRAN") ? LK::MiscChar8 : LK::None;
        pg.lineProfitCentreMapped = is("PRILMOTE");
        pg.lineTextOfGlLine = is("FJX");
        pg.lineSectionAndEmployee = is("LUZP");
        b.bonusCpfByLayout = is("TANME1") || is("TANME2") || is("VORKEN") || is("PLUD");
        b.datedCentresAndOffsets = is("ZEMORK");
        b.payItemAnalysisTexts = is("FANBOSKI");
        b.itemTextAndAssignment = is("BRAXOLT");
        b.char1Segments = is("TRENKO");
        b.referenceLines = is("MOXU2");
        using LE = LedgerEmitterVariants::Emitter;
        LedgerEmitterVariants& le = v.ledger;
        le.emitter = is("JQ") || is("FAZ") ? LE::MonthLedger
                     : is("BORVINTA")       ? LE::CompanyTax
                     : is("TOLVAN")         ? LE::ProfitCentre
                                            : LE::None;
        le.monthLedger = is("JQ")    ? LedgerEmitterVariants::MonthLedger::CostReport
                         : is("FAZ") ? LedgerEmitterVariants::MonthLedger::CategoryCost
                                     : LedgerEmitterVariants::MonthLedger::Other;
        le.signedEmployeeCpf = is("JQ");
        using GL = GlTypeVariants::Layout;
        v.glType.layout = layoutIs("PEY")       ? GL::Itemised
                          : layoutIs("YUPH")    ? GL::Converted
                          : layoutIs("KU")      ? GL::EmployeeCodes
                          : layoutIs("KOSHREL") ? GL::GstType
                                                : GL::Standard;
        v.glType.monthTexts = is("ZQJ");
        v.glType.employeeRowFirst = is("PEY") || is("YUPH");
        v.mergeKeyWithChar3Char5 = is("NEH") || is("CALDRIAN");
        v.noCostCentreSplit = is("GRTK") || is("TRELVO");
        v.noCostCentreCheck = is("ZEMORK") || is("JEX") || is("QZW") || is("GEL");
        v.noFinishing = is("KEDRIL");
        v.unmappedItemsDoNotStop = is("FENDU") || is("CALVERD") || is("BRIL") || is("PILVO") || is("BUXARN");
        v.nettWholeToBank = is("KOLP") || is("TRELVO");
        v.numberProjectLines = is("TRELVO");
        v.statWordsByTag = is("GEL");
        v.statLineDescOnly = is("QH");
        v.statNoLineDesc = is("GEL") || is("JEX");
        v.statCostCentreRowAlways = is("JEX") || is("QZW");
        v.statTagFromAccountControl = is("TANME1") || is("TANME2");
        v.statCompanyMapChar2 = is("TANME2");
    v.sdfByGroup = is("MOXU2");
        v.sdfSummaryLines = is("NARPIS");
    v.numberLines = is("ZN");
        v.levyLineZero = formatId == QLatin1String("ZOLT");
        v.divisionMapCode = is("KOSHREL");
    v.excelMap = is("JQ") || is("FAZ");
    v.excelMapBonusLine = is("JQ");
        v.layout = is("DAROST")                             ? LineLayout::EmpMiscChar
                   : is("MILDANT")                            ? LineLayout::MappedSegment
                   : is("WOSLIP")                             ? LineLayout::SubAccount
                   : is("MOXU")                               ? LineLayout::ProjectSegment
                   : is("OSKE")                               ? LineLayout::CompanyFlag
                   : is("HOQ")                                ? LineLayout::PayCode
                   : is("TWEMBO")                             ? LineLayout::PeriodStamp
                   : is("JIV")                                ? LineLayout::MappedCentre
                                                              : LineLayout::None;
        v.layoutBonusText = is("HOQ");
        v.layoutLeavesEmployerCpf = is("DAROST") || is("HOQ");
        if (is("HOQ"))
            v.layoutLeavesLine = QStringLiteral("CPFE");
        // The free-field layout, as the employer CPF's bonus split uses it
        // for these GL IDs too.
        v.layoutNoLineNorChars = is("FJX");
        v.layoutNoChars = is("VORKEN");
        if (is("JIV"))
            v.layoutFirstCentreMessage = QStringLiteral("JIV  CTR :");
        v.accountPairLines = is("FENDU") || is("U5R");
        v.currencyPairLines = is("BRIL") || is("QAR-P") || is("CALVERD") || is("FARNEB");
        v.glFileSkipsEmployerItems = is("ZN");
        v.glFileSectionDepartments = is("FENDU");
        v.glFileMappedChar1 = is("U5R");
        v.glFileCurrencyConversion = is("CALVERD");
        v.glFileDualCurrency = is("FARNEB");
        v.glFileNoEmployeeOnLines = is("BRIL");
        v.glFileItemAsCurrency = is("QAR-P");
        v.glFileClassified = is("FENDU") || is("U5R") || is("CALVERD") || is("BRIL");
        v.glFileItemProgressText = is("BRIL");
        v.glFileByCurrentClassification = is("CALVERD");
        v.glFileClaimGstPairs = is("ZN");
        v.glFileTypeByCostCentre = is("GIW");
        v.publicHolidayAccrual = is("FANSIDE");
        v.workedHoursStatistic = is("BUXARN");
        v.controlTotals = is("YUPH");
        v.gstSplit = is("ZEBO");
        v.templateJournal = is("BRAXOLT");
        v.employerCpfByItem = is("NARPIS");
        v.cycleCpfSplit = is("PLOV");
        v.bonusCpfShareOnBonusLine = layoutIs("FJX") || layoutIs("PLOV");
        v.nettWagePaymentLines = is("JQ") || is("FAZ");
        v.paymentCategoryNone = is("FAZ");
        v.classificationHeadcount = is("KEDRIL");
        v.expandedAmountText = is("WIBLO");
        v.claimJournal = is("DAMPRIK") ? ClaimJournal::Project
            : is("POZ2")               ? ClaimJournal::Wbs
            : is("ZARVO2")             ? ClaimJournal::Transferred
                                       : ClaimJournal::None;
        v.approvedClaimsJournal = is("PEY");
        v.debtorAndAssetAccountTypes = is("PEY");
        v.vesselCostJournal = is("TURBES2");
        v.casualCostCodes = is("BLUCA");
        v.manualGlLines = is("TWEMBO");
        v.costingRowsAlways = is("TAK");
        v.costingRowsLineControl = layoutIs("SIMBELOT");
        v.claimGstLines = is("KU");
        v.codedItemLines = is("KU");
        v.vacationAccrual = is("ZUNT");
        using CF = ClaimVariants::Format;
        v.claims.format = is("ZIRP")     ? CF::PosterLine
                          : is("MULVEN") ? CF::Detailed
                          : is("GRTK")   ? CF::Whole
                          : is("KIRB")   ? CF::SapReference
                                         : CF::Standard;
        v.claims.withoutOption = is("ZN");
        v.claims.taxCoded = is("PEY");
        v.claims.gstByBusinessType = is("TRELVO");
        // Its cost centres are the departments worked, never the employee's
        // own: the check would fail every employee.
        v.noCostCentreCheck = v.noCostCentreCheck || v.casualCostCodes;
        v.eventJournal = is("KESTRO") ? EventJournal::OtTrans : is("ZOLBRAK") ? EventJournal::ClTrans : EventJournal::None;
        v.reportTypes = is("GEL")                       ? ReportTypes::Gel
            : is("QZW")                                 ? ReportTypes::Qzw
            : is("JEX")                                 ? ReportTypes::Jex
            : is("TANME1") || is("TANME2")              ? ReportTypes::Provisions
            : is("QH")                                  ? ReportTypes::GradeAccruals
            : is("BLUCA")                               ? ReportTypes::CasualHours
                                                        : ReportTypes::Standard;
        v.longLeaveExclusions = is("QZW");
        v.managementPayDaysOnly = is("QZW");
        v.provisionChar2Cleared = is("TANME1");
        v.claimDialogGlId = is("PEY") ? QStringLiteral("PEY")
            : is("ZARVO")             ? QStringLiteral("ZARVO2")
            : is("DAMPRIK")           ? QStringLiteral("DAMPRIK")
                                      : QStringLiteral("POZ2");
        return v;
    }
};

} // namespace velto::journal
