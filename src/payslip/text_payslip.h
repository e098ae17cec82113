#pragma once
// What the text payslip writers read: the run's choices, the unit state of
// one run, and the current employee's rows. The run fills them; the
// writers (header, detail lines, summary box, sections) only read them,
// apart from the running totals and the overtime dates.

#include "common/session/customer_profile.h"
#include "payslip/customer_variants.h"
#include "payslip/text_layout.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::payslip {

// The pay-period choices of the payslip form, by item position.
enum class SlipPayPeriod {
    MidMonth = 0,
    EndMonth = 1,
    SpecialPeriod = 2,
    BonusPeriod = 3,
    MidAndEndMonth = 4,
    FirstClaim = 5,
    SecondClaim = 6,
    Week1 = 7, Week2, Week3, Week4, Week5,
    AllRun = 12
};

// The printer (output type) choices, by item position.
enum class SlipPrinter {
    Epson15 = 0,       // "Dot-Matrix -Epson 15cpi"
    Epson12 = 1,       // "Dot-Matrix -Epson 12cpi"
    IbmProprinter12 = 2,   // "Dot-Matrix -IBM 12cpi"
    Graphical = 3,     // "Graphical"
    EpsonLx300 = 4     // "Dot-Matrix -Epson LX-300+II"
};

// The CPF option of the form, by item position.
enum class SlipCpfOption {
    CurErYtdEr = 0,    // "Cur Er/YTD Er CPF?"
    CurErYtdEe = 1,    // "Cur Er/YTD Ee CPF?"
    Total = 2,
    BothEeEr = 3       // "Print Both EE.CPF/ ER.CPF"
};

// The choices of a text payslip run that the writers read.
struct TextSlipChoices {
    int pitch = 12;                  // 15 or 12
    int controlSize = 29;            // 17, 22 or 29
    SlipPrinter printer = SlipPrinter::Epson12;
    SlipPayPeriod payPeriod = SlipPayPeriod::EndMonth;
    int sortChoice = 0;              // 0 "Employee No" .. 11 "Section+Name"
    QString fromEmployee, toEmployee;   // range on the sort column, both empty: all
    bool bonus = false, special = false, firstClaim = false, secondClaim = false;
    bool weeks[5] = {false, false, false, false, false};
    QDate payDate;

    bool removeLines = false;        // "Remove Payslip Lines ?"
    bool printYtd = false;           // "Print YTD Details ?"
    bool oldFormat = false;          // "Old Payslip format?"
    bool excludeFwl = false;         // "Exclude  FWL Details ?"
    SlipCpfOption cpfOption = SlipCpfOption::Total;
    bool printAnnualLeave = false;
    bool printSickLeave = false;
    bool currentMonthBalance = false;    // "Print Current Month Balance Leave ?"
    bool ytdWithoutCurrentTaken = false; // "Print YTD Balance  Leave  W/O Cur Mth Taken ?"
    bool printSdf = false;
    bool printMedisave = false;
    bool printBankAmount = false;    // "Print Bank Payment Amount ?"
    bool printBankCode = true;       // "Print Bank and A/C No ?"
    bool printThirdBank = false;     // "Print 3nd Bank Payment?"
    bool printEPassword = false;     // "Print E.Password on the message footer?"
    bool printOvertimePeriod = false;    // "Print Overtime Period"
    bool printApproval = false;      // "Print Approval by, received by line ?"
    bool printBasic = false;         // "Print (Basic) ?"
    bool printWorkingDays = false;   // "Print Working Days?"
    bool printNplRate = false;       // "Print  NPL Rate?"
    bool printOtRates = false;       // "Print OT-Rates ?"
    bool printCategoryCode = false;  // "Print Category Code ?"
    bool printOccupation = false;    // "Print Occupation ?"
    bool printMidAdvance = false;    // "Print Mid Month Advance?"
    bool printOldSalary = false;     // "Print Old Salary in  the footer ?"
    bool messageFromEmployee = false;    // "Payslip Msg from:" on "Employee"
    bool excludeNonPositive = false; // "Excludes Net Salaries <= 0 ?"
    bool newPagePerEmployee = false;
    bool generateEPayslip = true;    // "Generate E. Payslip Document?"
    QString mvcOption;               // "", "MVC", "MVC%"
    bool customFormat = false;       // Format choice item 1 "Custom"
    bool midMonthFormat = false;     // Format choice "MID MTH"
    QString thirdLine;               // PAYPARA CHAR5
    QString balanceCaption;          // PAYPARA FIELD2
    int payslipGap = 0;              // PAYPARA1 PAYSLIP_GAP
    int payslipCtrlSize = 29;        // PAYPARA1 PAYSLIP_CTRL_SIZE
    QString payMessage1, payMessage2;   // PAYPARA1 PAY_MESSAGE1/2
    QString oeaIra;                  // PAYPARA1 OEA_IRA
    bool lqEpson300 = false;         // "Select LQ Epson 300?"
    int paperChoice = -1;            // shown paper choice: 0, 1 the two sheet sizes, 2 "Presealed envelop"; -1 hidden
};

// One row of the run's payslip selection: the employee and the sums of
// the pay records of the period's selected cycles.
struct SlipEmployee {
    QString empCode, name, payType, isSemiMonthly, newIc, incomeTaxNo, fcurrCode, localCurrCode;
    QString payGroup, leaveScheme, benefitScheme, addr1, addr2, addr3, postalCode;
    QString jobGradeCode, branchCode, divisionCode, supervisorCode, message1, message2, ePass;
    QString companyCode, departmentCode, categoryCode, sectionCode, costCentreCode, occupationCode;
    QDate hiredDate, terminationDate, changeDate;
    Money newSalary, oldSalary;
    Money basic, totalNpl, cpfEmployee, cpfEmployer, fwl, sdf, grossWage, cpfWage, nettWage;
    Money bankAmount, chequeAmount, cashAmount, otAmount, anlvBal, totalCpf, totalDeduction;
};

// The employee's year-to-date sums (first period of the year to the
// period, all cycles).
struct SlipYtd {
    Money cpfEmployee, cpfEmployer, grossWage, cpfWage, nettWage, fwl, totalCpf;
};

// The employee's mid-month pay record of the period, when there is one.
struct SlipMidMonth {
    Money nettWage, grossWage, cpfWage, cpfEmployer, totalCpf, fwl, payDay, bankAmount, chequeAmount, cashAmount;
};

struct SlipBankAccount {
    QString bankId, branch, accountNo, bankCode;
    Money percent, amount;
};

// One stored payslip line with the pay-record fields of its join.
struct SlipDetailRow {
    QString prtLine, desc1, type1, desc2, type2, isOt;
    QString rate1, rate2;            // rates as stored (text); blank: none
    // Counts and amounts; nullopt when the line has none (a stored 0 count
    // is no count).
    std::optional<Money> hours, days, amt1, amt2;
    QString payType;
    Money dailyRate, hourlyRate;
};

// Descriptions of the employee's codes (the CODE table's DESC, else the
// code itself), by kind: "DEP", "OCU", "SEC", "BRH", "CST", "CAT", "DIV",
// "COM", "JOB".
class SlipCodeDescriptions {
public:
    virtual ~SlipCodeDescriptions() = default;
    virtual QString describe(const QString& kind, const QString& code) = 0;
};

// The customer's own summary-box lines, asked of the customer profile once
// per run from its variants (SlipSummaryVariantsOf); the writers read only this.
enum class SlipLeaveSlots {
    Standard,
    Loan,          // CUSTOMID2 "LOAN": the loan movements
    Vostrakel,     // giro and cheque lines
    Kvelu,         // entitlement headings
    Broskane,
    Quardelinth,   // provident top-up
    Tolvex         // salary with and without benefits
};
enum class SlipSecondSlots {
    None,
    Davuvevi,      // CUSTOMID6: days worked
    Keldinoth,     // CUSTOMID2: the pay-code claim line
    Porli,         // time off and public holidays
    Espp           // CUSTOMID2: the ESPP line
};
struct SlipSummaryVariants {
    SlipLeaveSlots leave = SlipLeaveSlots::Standard;
    SlipSecondSlots second = SlipSecondSlots::None;
    bool claimSection = false;   // customer "CLAIMFMT"
    bool leaveSection = false;   // customer "LEAVEFMT"
    bool plombSection = false;   // customer "PAYSLIP_PLOMB"
    bool trelvoLine = false;     // CUSTOMID2 "TRELVO": company, UEN and EAN
    bool zjk = false;            // location "ZJK": transport, commission, bonus
};
SlipSummaryVariants SlipSummaryVariantsOf(const Variants& flags, const QString& location);

// One claim line of the claim section.
struct SlipClaimLine {
    QString description;             // the claim code's description, else the code
    Money entitled, taken;
    bool empty = false;              // a claim code that is not set: frame only
};

// The annual-leave line of the leave section.
struct SlipLeaveLine {
    Money broughtForward, entitled, taken, adjustment, balance;
};

// The leave-days block of the branch layout.
struct SlipPlombLeave {
    Money nplMonth, nplYear;
    Money sickMonth, sickYear, sickBalance;
    Money annualMonth, annualYear, annualBalance;
    Money extraMonth, extraYear;
    Money otherMonth, otherYear;
    Money forfeitMonth, forfeitYear;
    Money lieuMonth, lieuYear, lieuBalance;
    QString employerCpfCell;         // 13 characters
};

// The giro and cheque lines of an employee with one bank account.
struct SlipGiroCheque {
    bool employeeFound = false;
    QString bankId, accountNo, particulars;   // the EMPLOYEE row's
    Money midNett;                   // the mid-month record's nett wage
    Money otherNett;                 // nett wage of the period's other cycles
};

// The provident top-up: part A and part B, this period and accumulated.
struct SlipTopUp {
    Money currentA, currentB, ytdA, ytdB;
};

// The employee's figures of the customer lines and sections; the run reads
// only those its variants print.
struct SlipSummaryExtras {
    Money loanDeduction, loanAddition, loanBroughtForward, loanCarriedForward;
    Money esppCurrent, esppYtd;
    Money reportCodeSums[6];         // kinds "1".."6": transport, commission, bonus
    SlipTopUp topUp;
    std::optional<SlipGiroCheque> giro;
    Money daysWorked;
    Money wbSalary;
    QList<SlipClaimLine> claims;
    SlipLeaveLine annualLeave;
    SlipPlombLeave plomb;
    QString payCodeClaimDescription;
    Money payCodeClaimMonth, payCodeClaimYear;
    Money bonusCurrent, bonusYtd;    // the leave layout's CPF-wage cells: bonus items ("BONU...")
};

// Everything one run's writers read, and the per-employee state they keep.
struct TextSlipState {
    TextSlipChoices choices;
    common::CustomerProfile customer;
    Variants flags;                  // what the customer codes change, asked once per run
    SlipTextLabels labels;
    QString period;                  // "YYYYMM"
    QString sessionCycle;            // the logon cycle
    QString companyName;             // the logon company name
    QDate periodStart, periodEnd;    // the session month
    bool showFull = false;           // PAYSLIP / SHOW_FULL "YES"
    bool ePayslip = false;
    QString location;                // "ZJK" or empty
    int detailCapacity = 12;
    QString maskedIcPrefixes = QStringLiteral("ST");
    SlipSummaryVariants variants;
    QString trelvoCompany, trelvoUen, trelvoEan;   // PAYSLIP / COM, UEN, EAN, trimmed

    // Current employee.
    SlipEmployee emp;
    std::optional<SlipYtd> ytd;
    std::optional<SlipMidMonth> mid;
    QList<SlipBankAccount> banks;
    QList<Money> chequeNumbers;      // CHEQNO of the period's selected records
    Money medisave;                  // MEDISAVE of the period, 0 without a row
    QDate slipStart, slipEnd;        // header period dates
    QDate otStart, otEnd;            // overtime period
    SlipTotals totals;
    SlipSummaryExtras extras;
    SlipCodeDescriptions* codes = nullptr;

    PitchWidths widths() const { return WidthsForPitch(choices.pitch); }
    SlipFrame frame() const { return SlipFrame::forLines(choices.removeLines); }
    QString payCurrency() const;
    QString describe(const QString& kind, const QString& code) const;
};

} // namespace velto::payslip
