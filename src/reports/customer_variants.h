#pragma once
// What the customer codes change in the payroll reports, asked once and
// carried as named flags.

#include "common/session/customer_profile.h"

#include <QString>
#include <QStringList>

namespace velto::reports {

struct Variants {
    // Service fees instead of salary: "SVS FEES", "Gross Svs Fees", "Nett
    // Svs Fees" in the history rows.
    bool serviceFees = false;
    // Net pay in the history rows less three items (the codes in order).
    bool netLessThreeItems = false;
    QStringList netLessCodes;
    // The unutilised MSO reimbursement claims (medical code) in the history rows.
    bool msoReimbursement = false;
    QString msoClaimCode;
    // The report company heading carries this currency while the report
    // parameter form is open; empty: none.
    QString headingCurrency;
    // The pay history offers its e-pay history publishing.
    bool epayHistory = false;
    // The customer id's value asks for PDF documents in the employee
    // portal (otherwise HTML, unless the PDF setting asks for PDF).
    bool portalPdf = false;
    // The twelve-month pay history prints as an annual income statement.
    bool annualIncomeStatement = false;
    // The registers' salary column shows the allowance rate, as this
    // customer pays allowances by rate.
    bool allowanceRateInSalary = false;
    // The registers always show the working days, ticked or not.
    bool workingDaysAlways = false;
    // The registers print the employee's free fields after the name.
    bool employeeMiscInName = false;
    // The landscape register may show the monthly variable component (when
    // the year's MVC setting also asks for it).
    bool variableComponent = false;
    // The user-defined report designs number the pay items past 1499 by
    // their own catalogue numbers (long numbering) whatever the item count.
    bool udrLongNumbering = false;
    // The Report Generator offers the employees' bank accounts (EMP_BNK).
    bool udrEmployeeBankTab = false;

    // The employee profile shows the employee's gross wages.
    bool profileGrossWage = false;
    // The levy report lists the NRIC instead of the employee number and
    // heads its wage column "Total Wages".
    bool levyByNric = false;

    // The allowance and deduction checking report lists the employees
    // whose wages are hidden from the user as well.
    bool allowanceCheckShowsHiddenWages = false;
    // The bank listings head their columns for this customer's customers
    // ("Cust-No", "Customer Name", "Total Customer Count").
    bool customerListingHeadings = false;
    // The career progression report leaves out the employees of the
    // batch of the user's own employee record (not for MASTER).
    bool careerOwnBatchExcluded = false;

    // The leave taken report prints each application's whole days and
    // hours and totals nothing.
    bool leaveTakenWholeApplication = false;
    // The leave taken report prints the remarks at the end of the first line.
    bool leaveTakenRemarksOnFirstLine = false;

    // The user-defined reports' customer item (9900): its heading is the
    // customer code, its value the code's value.
    QString customerItemHeading;
    QString customerItemValue;

    static Variants from(const common::CustomerProfile& c);
};

} // namespace velto::reports
