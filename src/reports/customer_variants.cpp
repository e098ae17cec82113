/*
 * Turns the customer profile's codes into the flags and values that reports can test by name. Each
 * member is worked out from the profile alone, so their order here does not matter, and one code
 * may set several flags.
 */
#include "reports/customer_variants.h"

namespace velto::reports {

Variants Variants::from(const common::CustomerProfile& c)
{
    Variants v;
    v.serviceFees = c.id3Is(QStringLiteral("SVSFEE"));
    v.netLessThreeItems = c.id2Is(QStringLiteral("ZQJ"));
    // Filled whether or not the flag above is set, so a list with entries does not mean the
    // deduction applies.
    v.netLessCodes = {c.CustomId3Value, c.CustomId2Value, c.CustomId4Value};
    v.msoReimbursement = c.id6Is(QStringLiteral("VOSKNEW"));
    v.msoClaimCode = c.CustomId6Value;
    if (c.id2Is(QStringLiteral("ISCURRENCY"))) v.headingCurrency = c.CustomId2Value;
    v.epayHistory = c.is(QStringLiteral("E-PAYSLIP"));
    v.portalPdf = c.CustomerIdValue == QLatin1String("PDF");
    v.annualIncomeStatement = c.id1Is(QStringLiteral("TARNWICK"));
    v.allowanceRateInSalary = c.id3Is(QStringLiteral("DORLAK"));
    v.workingDaysAlways = c.id4Is(QStringLiteral("SHOW_WKDAY"));
    v.employeeMiscInName = c.is(QStringLiteral("MOXU"));
    v.variableComponent = c.is(QStringLiteral("TALMERID"));
    v.udrLongNumbering = c.is(QStringLiteral("BRELLOXAN"));
    v.udrEmployeeBankTab = c.id6Is(QStringLiteral("QUENTARA"));
    v.profileGrossWage = c.is(QStringLiteral("BRELLOXAN"));
    v.levyByNric = c.id2Is(QStringLiteral("ZJK"));
    v.allowanceCheckShowsHiddenWages = c.is(QStringLiteral("MOLTEP"));
    // Code and value must both match; the same code with another value leaves the flag off.
    v.customerListingHeadings = c.id1Is(QStringLiteral("VOJ")) && c.CustomId1Value == QLatin1String("30");
    v.careerOwnBatchExcluded = c.is(QStringLiteral("KU"));
    v.leaveTakenWholeApplication = c.id1Is(QStringLiteral("Pendrix"));
    v.leaveTakenRemarksOnFirstLine = c.is(QStringLiteral("MOLTEP"));
    v.customerItemHeading = c.CustomerId;
    v.customerItemValue = c.CustomerIdValue;
    return v;
}

} // namespace velto::reports
