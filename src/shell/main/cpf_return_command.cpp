/*
 * Builds the two summary queries behind the CPF return and hands them, still open, to the printer.
 * Both query builders share selectionFilters() and sortLine(), so employee rows and allowance rows
 * start from the same selection and follow the same sort choice. USERID and PERIOD stay as named
 * placeholders in the SQL, and run() binds them after the filter text has been applied. run()
 * stores the dialog's FWL choice, stops on Cancel, converts the typed amounts, refreshes the
 * status rows, then opens both queries and prints.
 */
#include "shell/main/cpf_return_command.h"

#include "common/values/date_routines.h"
#include "common/sql/employee_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <optional>

namespace velto::shell {

using common::SqlFilter;
using db::Query;

namespace {

// Values other than 0 and 1, such as the dialog's -1 for no choice, fall back to the caller's own
// employee-code column. The leading space matters because the callers' text ends in ORDER BY with
// nothing after it.
QString sortLine(int sort, const QString& none)
{
    if (sort == 0)
        return QStringLiteral(" EMPLOYEE.FUND_AC_NO");
    if (sort == 1)
        return QStringLiteral(" EMPLOYEE.EMP_NAME");
    return none;
}

// The user's selection, the query profile, the hidden wages and the chosen
// CPF reference, in that order.
SqlFilter selectionFilters(const CpfReturnContext& ctx)
{
    SqlFilter f;
    f.appendText(QStringLiteral(" "));
    f.append(ctx.filters.employeeFilter);
    f.appendText(QStringLiteral(" "));
    f.append(ctx.filters.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(common::HideWageFilter(ctx.user.hideWage, ctx.filters.hideWageCondition));
    return f;
}

} // namespace

SqlFilter cpfReturnEmployeeQuery(const CpfReturnContext& ctx, CpfReturnVariant v, int sort)
{
    QString sql = QStringLiteral(
        "SELECT P_HTRX.PERIOD, P_HTRX.EMPCODE, Sum(P_HTRX.BASIC) as BASIC, Sum(P_HTRX.CPFEMPEE) as CPFEMPEE, "
        "Sum(P_HTRX.CPFEMPER) as CPFEMPER, Sum(P_HTRX.GROSS_WAGE) as GROSS_WAGE, Sum(P_HTRX.CPF_WAGE) as CPF_WAGE, "
        "Sum(P_HTRX.NETT_WAGE) as NETT_WAGE, Sum(P_HTRX.VOLCPFER)+Sum(P_HTRX.VOLCPFEE) as VOLCPF, ");
    // TOTAL_CPF is the one column whose source depends on the variant: the voluntary contributions
    // of both sides, ANLV_BAL, or the stored total. The alias stays the same, so the result has
    // the same columns in each case.
    switch (v) {
    case CpfReturnVariant::Voluntary: sql += QStringLiteral("Sum(P_HTRX.VOLCPFER)+Sum(P_HTRX.VOLCPFEE) as TOTAL_CPF, "); break;
    case CpfReturnVariant::Mso: sql += QStringLiteral("Sum(P_HTRX.ANLV_BAL) as TOTAL_CPF, "); break;
    case CpfReturnVariant::Ordinary: sql += QStringLiteral("Sum(P_HTRX.TOTAL_CPF) as TOTAL_CPF, "); break;
    }
    sql += QStringLiteral(
        "Sum(YTDEMPL.CPFOWWAGE) as CPFOWWAGE, Sum(YTDEMPL.CPFAWWAGE) as CPFAWWAGE, EMPLOYEE.HIRED_DATE, "
        "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.PAY_GROUP, EMPLOYEE.FUND_AC_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_LEVY, "
        "EMPSERV.EMP_STATUS, EMPLOYEE.LAST_PAYMENT_DATE "
        "FROM EMPSERV EMPSERV, EMPLOYEE EMPLOYEE, P_HTRX P_HTRX, YTDEMPL YTDEMPL "
        "WHERE ( EMPSERV.EMP_NO = EMPLOYEE.EMP_NO ) and ( P_HTRX.EMPCODE = EMPLOYEE.EMP_NO ) "
        "and ( P_HTRX.EMPCODE = YTDEMPL.EMPCODE ) and ( P_HTRX.CYCLE = YTDEMPL.CYCLE ) "
        "and ( P_HTRX.PERIOD = YTDEMPL.PERIOD ) and EMPSERV.USERID = :USERID and P_HTRX.PERIOD = :PERIOD");
    SqlFilter f = SqlFilter::constant(sql);
    f.append(selectionFilters(ctx));
    if (v == CpfReturnVariant::Voluntary)
        // An employee without a category holds '' here, not NULL: both mean none.
        f.appendText(QStringLiteral(" and ((P_HTRX.VOLCPFER <> 0 or P_HTRX.VOLCPFEE <> 0 ) or (EMPLOYEE.CATEGORY <> ''))"));
    else if (v == CpfReturnVariant::Mso)
        f.appendText(QStringLiteral(" and P_HTRX.ANLV_BAL <> 0 "));
    if (ctx.variants.cpfReturnLeavesOutZeroCpf)
        f.appendText(QStringLiteral(" and (P_HTRX.CPFEMPEE <> 0 or P_HTRX.CPFEMPER <> 0) "));
    f.appendText(QStringLiteral(" "));
    f.append(ctx.filters.cpfRefFilter);
    // Each selected column that is not summed is repeated in this GROUP BY. A plain column added
    // to the SELECT has to be added here too, or the grouped query is no longer valid SQL.
    f.appendText(QStringLiteral(
        " GROUP BY P_HTRX.PERIOD, P_HTRX.EMPCODE, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, EMPLOYEE.HIRED_DATE, "
        "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.PAY_GROUP, EMPSERV.EMP_STATUS, EMPLOYEE.FUND_LEVY, EMPLOYEE.LAST_PAYMENT_DATE "
        "ORDER BY"));
    f.appendText(sortLine(sort, QStringLiteral(" P_HTRX.EMPCODE")));
    return f;
}

// Groups by ALLW_DED_CODE as well, so an employee with three codes gives three rows. The variant
// is not a parameter here, so rows can come back for employees whom the variant conditions of the
// employee query leave out.
SqlFilter cpfReturnAllowanceQuery(const CpfReturnContext& ctx, int sort)
{
    SqlFilter f = SqlFilter::constant(QStringLiteral(
        "SELECT P_DTRXAW.PERIOD, P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE, Sum(P_DTRXAW.AMOUNT) as AMOUNT, "
        "EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO FROM EMPLOYEE EMPLOYEE, P_DTRXAW P_DTRXAW, EMPSERV EMPSERV "
        "WHERE ( P_DTRXAW.EMPCODE = EMPLOYEE.EMP_NO ) and ( EMPSERV.EMP_NO = EMPLOYEE.EMP_NO ) "
        "and EMPSERV.USERID = :USERID and P_DTRXAW.PERIOD = :PERIOD"));
    f.append(selectionFilters(ctx));
    f.appendText(QStringLiteral(" "));
    f.append(ctx.filters.cpfRefFilter);
    f.appendText(QStringLiteral(" GROUP BY P_DTRXAW.PERIOD, P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE, EMPLOYEE.EMP_NAME, "
                                "EMPLOYEE.FUND_AC_NO ORDER BY"));
    f.appendText(sortLine(sort, QStringLiteral(" P_DTRXAW.EMPCODE")));
    return f;
}

Money interestFromText(const QString& text)
{
    // Read as a decimal number straight into money: going through a binary
    // fraction would turn an amount such as 0.00005 into the wrong cent.
    // Thousands separators were never part of these texts.
    const std::optional<Money> v = text.contains(QLatin1Char(',')) ? std::nullopt : Money::parse(text.trimmed());
    if (!v)
        throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *v;
}

CpfReturnCommand::CpfReturnCommand(db::Database& db, CpfReturnContext context, CpfReturnPrinter& printer,
                                   std::function<void()> refreshStatus)
    : db_(db), ctx_(std::move(context)), printer_(printer), refreshStatus_(std::move(refreshStatus))
{
}

bool CpfReturnCommand::run(CpfReturnVariant variant,
                           const std::function<CpfReturnDialogResult(bool storedExcludeFwl)>& dialog)
{
    const CpfReturnDialogResult r = dialog(true);
    // The box's state is the company's stored choice, also after Cancel.
    Query::run(db_, QStringLiteral("UPDATE PAYPARA SET BOOLEAN5 = :B"), {{"B", r.excludeFwl}});
    if (r.cancelled)
        return false;

    CpfReturnData data;
    // These conversions throw InputError on unreadable text before the status refresh and the
    // queries, but the FWL choice above is already stored by then.
    data.fwlInterest = interestFromText(r.fwlInterest);
    data.cpfInterest = interestFromText(r.cpfInterest);
    data.fwl = interestFromText(r.fwl);
    data.duplex = r.duplex;
    data.excludeFwl = r.excludeFwl;
    data.outputLetter = r.outputLetter;
    data.variantText = variant == CpfReturnVariant::Voluntary ? QStringLiteral("VOL")
                     : variant == CpfReturnVariant::Mso       ? QStringLiteral("MSO")
                                                              : QString();
    // editPeriod has the form yyyyMM: for 202405, mid(4, 2) gives month 5 and left(4) gives 2024.
    data.monthTitle = QStringLiteral(" ") + common::MonthName(ctx_.period.editPeriod.mid(4, 2).toInt()).toUpper()
        + QStringLiteral(" ") + ctx_.period.editPeriod.left(4);

    // Both queries join EMPSERV on the user's id, so the status rows must be up to date before
    // either one opens. An empty callback skips the refresh.
    if (refreshStatus_)
        refreshStatus_();
    Query employees(db_);
    cpfReturnEmployeeQuery(ctx_, variant, r.sort).applyTo(employees);
    employees.bind("USERID", ctx_.user.userId).bind("PERIOD", ctx_.period.editPeriod);
    employees.open();
    Query allowances(db_);
    cpfReturnAllowanceQuery(ctx_, r.sort).applyTo(allowances);
    allowances.bind("USERID", ctx_.user.userId).bind("PERIOD", ctx_.period.editPeriod);
    allowances.open();
    // The printer gets pointers to two local queries, so it must finish reading them inside
    // print(); they are gone once run() returns.
    data.employees = &employees;
    data.allowances = &allowances;
    printer_.print(data);
    return true;
}

} // namespace velto::shell
