#include "reports/leave/claim_report_run.h"

#include "common/sql/employee_sql.h"
#include "platform/error.h"

namespace velto::reports {

namespace {

QString t(const char* s) { return QString::fromLatin1(s); }

// The employee conditions of the window: ticked rows, else the ranges.
common::SqlFilter employeeConditions(const ReportCriteria& c)
{
    common::SqlFilter f;
    const auto ticked = [&f](const QStringList& codes, const char* category) {
        if (!codes.isEmpty())
            f.append(common::AppendSelectedCodesFilter(codes, t(category), t("AND")));
    };
    ticked(c.selectedEmployees, "EMP_NO");
    ticked(c.selectedCompanies, "COM");
    ticked(c.selectedDepartments, "DEP");
    ticked(c.selectedCostCentres, "CST");
    if (c.selectedDepartments.isEmpty()) {
        f.appendText(t(" AND (EMPLOYEE.DEPARTMENT_CODE >= ") + f.addParam(c.departments.from));
        f.appendText(t(" AND EMPLOYEE.DEPARTMENT_CODE <= ") + f.addParam(c.departments.last()) + t(") "));
    }
    if (c.selectedEmployees.isEmpty()) {
        f.appendText(t(" AND (EMPLOYEE.EMP_NO >= ") + f.addParam(c.employees.from));
        f.appendText(t(" AND EMPLOYEE.EMP_NO <= ") + f.addParam(c.employees.last()) + t(") "));
    }
    return f;
}

bool datesInUse(const ReportCriteria& c) { return c.printByText == QLatin1String("DATE RANGE"); }

} // namespace

claims::ClaimListingParams ClaimListingParamsFrom(const ReportCriteria& c, const QString& companyName,
                                                  const QString& queryCode, const QString& loginYear)
{
    claims::ClaimListingParams p;
    p.codeFrom = c.codes.from;
    p.codeTo = c.codes.to;
    p.criteria = c.printByText.isEmpty() ? t("ALL RECORD") : c.printByText;
    p.dateFrom = c.dateFrom;
    p.dateTo = c.dateTo;
    p.payPeriod = c.payPeriod;
    // "BY EMPLOYEE CODE", "BY EMPLOYEE NAME", "BY MEDICAL CODE".
    p.byName = c.group1Index == 1;
    p.byClaimCode = c.group1Index == 2;
    p.newPagePerGroup = c.newPageEmployee;
    p.summary = c.formatIndex == 1;
    p.selectedCodes = c.selectedCodes;
    p.employeeSelection = employeeConditions(c);
    p.withEntitlements = c.printClearLeave;
    p.entitlementCutOff = datesInUse(c) ? c.dateFrom : QDate(loginYear.toInt(), 1, 1);
    p.title = t("Claims Details Report");
    p.companyName = companyName;
    p.queryName = queryCode;
    return p;
}

report::PreparedReport PrepareClaimReport(const claims::ClaimContext& ctx, const ReportCriteria& c)
{
    if (datesInUse(c) && c.dateTo < c.dateFrom)
        throw InputError(t("Invalid Date Range"));
    claims::ClaimListingReport listing(
        ctx, ClaimListingParamsFrom(c, ctx.period.companyName, ctx.filter.queryCode, ctx.period.periodYear));
    listing.build();
    return listing.prepare();
}

} // namespace velto::reports
