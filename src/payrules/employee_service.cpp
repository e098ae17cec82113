/*
 * Reads an employee's service data and derives from it the service start date and the leave scheme
 * that applies. LoadEmployee fills the public fields in one go, using the two options the caller
 * has set beforehand, and ServiceStartDate then works from those fields rather than the database.
 * PayEmployees and FclScheme run their own queries and neither use nor change the loaded employee.
 */
#include "payrules/employee_service.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrules {

// Both ends count as inside the range.
bool DateWithinRange(QDate date, QDate low, QDate high) { return low <= date && date <= high; }
bool DateIsLater(QDate first, QDate second) { return first > second; }
bool DateIsEarlier(QDate first, QDate second) { return first < second; }
bool DateIsEarlierWhen(const QString& text, QDate first, QDate second) { return !text.isEmpty() && first < second; }

EmployeeServiceData::EmployeeServiceData(db::Database& db)
    : db_(db)
{
}

bool EmployeeServiceData::LoadEmployee(const QString& code)
{
    // The original hire date column is named in the query only when asked for, so the read of
    // serviceBaseDate below has to test the same flag.
    db::Query q(db_, QStringLiteral("SELECT EMP_NO,EMP_NAME,PAY_GROUP,FUND_CLASS,OLD_LVSCHEME,%1CHANGE_DATE,HIRED_DATE,"
                                    "TERMINATION_DATE,LEAVE_SCHEME,JOB_GRADE_CODE,CATEGORY_CODE FROM EMPLOYEE WHERE EMP_NO=:EMP_NO")
                         .arg(useOriginalHireDate ? QStringLiteral("ORIGINAL_HIRED_DATE,") : QString()));
    q.bind(QStringLiteral("EMP_NO"), code);
    q.open();
    if (q.eof()) {
        // Every loaded field is emptied, so an object reused for several employees doesn't keep
        // the previous one's data after a failed load.
        terminationDate = serviceBaseDate = changeDate = QDate();
        leaveScheme.clear();
        categoryCode.clear();
        jobGradeCode.clear();
        oldLeaveScheme.clear();
        payGroup.clear();
        fundClass.clear();
        employeeCode.clear();
        employeeName.clear();
        return false;
    }
    employeeCode = q.text(QStringLiteral("EMP_NO"));
    employeeName = q.text(QStringLiteral("EMP_NAME"));
    payGroup = q.text(QStringLiteral("PAY_GROUP"));
    fundClass = q.text(QStringLiteral("FUND_CLASS"));
    oldLeaveScheme = q.text(QStringLiteral("OLD_LVSCHEME"));
    changeDate = q.date(QStringLiteral("CHANGE_DATE"));
    terminationDate = q.date(QStringLiteral("TERMINATION_DATE"));
    // Asked for, the original hire date counts even when it is empty.
    serviceBaseDate = useOriginalHireDate ? q.date(QStringLiteral("ORIGINAL_HIRED_DATE")) : q.date(QStringLiteral("HIRED_DATE"));
    jobGradeCode = q.text(QStringLiteral("JOB_GRADE_CODE"));
    categoryCode = q.text(QStringLiteral("CATEGORY_CODE"));
    // This must come after oldLeaveScheme, changeDate and serviceBaseDate are set, because
    // ServiceStartDate reads all three.
    leaveScheme = LeaveSchemeForDate(q.text(QStringLiteral("LEAVE_SCHEME")), ServiceStartDate());
    // The code read back must equal the requested one exactly. If the database matched it more
    // loosely, for instance ignoring case, the result is false although the fields are filled.
    return employeeCode == code;
}

QDate EmployeeServiceData::ServiceStartDate() const
{
    if (oldLeaveScheme.isEmpty() && changeDate.isValid())
        return changeDate;
    return serviceBaseDate;
}

QString EmployeeServiceData::LeaveSchemeForDate(const QString& scheme, QDate date) const
{
    // In the July mode a scheme "X" stays "X" for 30 June and becomes "X_2" from 1 July. An
    // invalid date keeps the plain scheme.
    if (cutOffMode == QLatin1String("CUTOFFJULY") && date.isValid() && date.month() > 6)
        return scheme + QStringLiteral("_2");
    return scheme;
}

QStringList EmployeeServiceData::PayEmployees(const QString& period, const QString& userId, const common::SqlFilter& filter1,
                                              const common::SqlFilter& filter2)
{
    // The filters are joined to the WHERE clause with only a space, so a filter that isn't empty
    // has to bring its own leading AND. Its parameter names must differ from PERIOD and USERID,
    // which are bound separately.
    common::SqlFilter where;
    where.appendText(QStringLiteral(" "));
    where.append(filter1);
    where.appendText(QStringLiteral(" "));
    where.append(filter2);
    // Grouping by employee code lists an employee once even with several pay records in the
    // period.
    db::Query q(db_, QStringLiteral("SELECT P_HTRX.EMPCODE FROM EMPLOYEE, P_HTRX, EMPSERV WHERE P_HTRX.EMPCODE=EMPLOYEE.EMP_NO "
                                    "AND P_HTRX.PERIOD=:PERIOD AND EMPSERV.USERID=:USERID AND EMPLOYEE.EMP_NO=EMPSERV.EMP_NO")
                         + where.sql + QStringLiteral(" GROUP BY P_HTRX.EMPCODE ORDER BY P_HTRX.EMPCODE"));
    q.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("USERID"), userId);
    for (const auto& p : where.params)
        q.bind(p.first, p.second);
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("EMPCODE"));
    return out;
}

FclScheme::FclScheme(db::Database& db)
    : db_(db)
{
}

double FclScheme::FclValue(const db::Record& employee)
{
    const QDate original = employee.date(QStringLiteral("ORIGINAL_HIRED_DATE"));
    const QDate service = original.isValid() ? original : employee.date(QStringLiteral("HIRED_DATE"));
    if (!service.isValid() || service < QDate(2007, 1, 1))
        return 0;
    db::Query q(db_, QStringLiteral("SELECT ELIGIBILTY, [VALUE] FROM FCL_SCHEME WHERE COMPANY_CODE=:COMPANY_CODE "
                                    "AND SECTION_CODE=:SECTION_CODE ORDER BY RID"));
    q.bind(QStringLiteral("COMPANY_CODE"), employee.text(QStringLiteral("COMPANY_CODE")));
    q.bind(QStringLiteral("SECTION_CODE"), employee.text(QStringLiteral("SECTION_CODE")));
    q.open();
    // Only the first row by RID decides: when it is not eligible the result is 0, whatever later
    // rows hold.
    if (q.eof() || !q.boolean(QStringLiteral("ELIGIBILTY")))
        return 0;
    return q.dbl(QStringLiteral("VALUE"));
}

} // namespace velto::payrules
