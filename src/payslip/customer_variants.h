#pragma once
// What the customer codes change on the payslips, asked of the customer
// profile once where a payslip run or its form starts (Variants::of) and
// passed down with the run; the writers read these flags, never the codes.

#include "common/session/customer_profile.h"

namespace velto::payslip {

struct Variants {
    // --- the slip's layout --------------------------------------------
    // Days worked beside basic, BASIC for the salary, the old header, no
    // CPF-wage, FWL or overtime lines, no pay date, a no-signature footer.
    bool daysWorkedSlip = false;
    // Nett pay goes to the bank whole: bank amounts and fund lines shown,
    // no overtime total, no e-payslips, non-positive netts left out.
    bool bankOnlySlip = false;
    // The branch layout: its own header and the leave-days block.
    bool branchLeaveSlip = false;
    // A header with the employee's address.
    bool addressHeaderSlip = false;
    // The overtime period in the header and the salary beside basic days.
    bool overtimePeriodHeader = false;
    // The detail box grows by extraDetailLines (the gap layouts).
    int extraDetailLines = 0;
    // The pay grade in the header.
    bool gradeInHeader = false;
    // The company's own format: one detail line less.
    bool customFormatLineLess = false;
    // The second own format: one detail line less, no gap lines, no memo
    // footer, occupation printed.
    bool compactOwnFormat = false;
    // Fixed detail boxes of the customers' pre-printed forms.
    bool fourLinesShorterDetail = false;
    bool twentyOneLineDetail = false;
    bool lqPrinterForm = false;         // 17 lines, three lines of top margin, the LQ Epson choice
    bool fiveLineTopMargin = false;     // 18 lines
    bool ruledSummaryBox = false;       // 18 lines, one line of top margin
    bool nineteenLineThreeMargin = false; // 19 lines, three lines of top margin
    bool nineteenLineNoGraphicalGap = false; // the same, and no gap lines on the graphical printer
    // "EARNINGS + REIMBURSEMENT" headings.
    bool earningsWithReimbursement = false;
    // "TOTAL ENTITLED" labels and a narrower box rule.
    bool totalEntitledLabels = false;
    // Pension (MVP) instead of MVC labels, department instead of category.
    bool pensionSchemeLabels = false;

    // --- the summary box ----------------------------------------------
    bool loanMovements = false;         // the loan movements in the leave slots
    bool giroChequeLines = false;       // giro and cheque lines in the leave slots
    bool entitlementHeadings = false;   // entitlement headings in the leave slots
    bool hireAwareBankLines = false;    // bank lines that know a hire in the period
    bool providentTopUp = false;        // the provident top-up in the leave slots
    bool salaryWithBenefits = false;    // salary with and without benefits, the yearly earnings kept
    bool payCodeClaimLine = false;      // the pay-code claim line; claims read from pay items
    bool timeOffLines = false;          // time off and public holidays
    bool esppLine = false;              // the ESPP line
    QString esppItemPrefix;             // the first four letters of the ESPP items
    bool claimSection = false;          // the claim section
    bool leaveSection = false;          // the leave section
    bool companyUenLine = false;        // company, UEN and EAN; one detail line less
    bool grossAsSecondCpfWage = false;  // the second CPF wage in place of gross with both shares
    bool bankPaymentAmounts = false;    // bank amounts from the bank-payment rows
    bool alwaysShowsBankAmount = false; // the bank amount whatever the form's choice
    bool noChequeLines = false;         // paid by bank only: no cheque or cash lines
    bool chequeWithoutNumbers = false;  // the cheque amount without the cheque numbers
    bool midMonthNettDeducted = false;  // the end-month nett less the mid-month nett

    // --- the detail lines ---------------------------------------------
    bool hourlyStaffByRate = false;     // hourly staff: the rate line, their own currency
    bool workingDaysWithSalary = false; // salaried staff: working days beside the salary
    bool showsLateness = false;         // lateness and undertime as no-pay lines
    bool fullRecurringBeforeNoPay = false; // recurring amounts before no-pay, no hour labels
    bool overtimeWithShiftLines = false; // no overtime total line
    bool skipsMvcForSchemeT = false;    // no MVC lines for employees on scheme "T"
    bool overtimeListingCapped = false; // the overtime list only when it adds up to the record
    bool overtimeOneDescription = false; // every overtime line reads "Overtime"
    bool noAllowanceRates = false;      // allowance lines without rates

    // The dot-matrix job ends its 81st line with a form feed.
    bool formFeedAfterLine81 = false;

    // --- the run ------------------------------------------------------
    // The e-payslip maker runs without the generate choice.
    bool ePayslipMakerAlways = false;
    // Employees marked in EMPMISC get no e-payslip row.
    bool withholdsMarkedEPayslips = false;

    static Variants of(const common::CustomerProfile& customer);
};

} // namespace velto::payslip
