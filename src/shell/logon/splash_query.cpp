#include "shell/logon/splash_query.h"

namespace velto::shell {

common::SqlFilter SplashEmployeeSql(const common::SqlFilter& queryProfile)
{
    common::SqlFilter sql = common::SqlFilter::constant(QStringLiteral(
        "SELECT ORIGINAL_HIRED_DATE,FUND_INITIAL,EMPLOYEE.FCURR_CODE,EMPLOYEE.EMP_NO,EMPLOYEE.TERMINATION_DATE,DOB,"
        "INC_DATE,IS_SOCSO_OLD,PR_APPROVE_DATE,CATEGORY_CODE,\n"
        "DIVISION_CODE,LOCAL_CURR_CODE,EMPLOYEE.PAY_GROUP,EMPLOYEE.HIRED_DATE,EMPLOYEE.LAST_PAYMENT_DATE,FUND_LEVY\n"
        "FROM EMPLOYEE \n"));
    const common::SqlFilter profile = queryProfile.trimmed();
    if (!profile.mentions(QStringLiteral("EMPSERV.")) && !profile.sql.isEmpty()) {
        common::SqlFilter condition = profile;
        condition.sql = condition.sql.mid(4);   // its leading "AND "
        sql.appendText(QStringLiteral("WHERE "));
        sql.append(condition);
    }
    return sql;
}

} // namespace velto::shell
