#include "common/records/retirement_age.h"

#include "common/audit/audit.h"
#include "common/values/date_routines.h"
#include "common/session/session.h"
#include "platform/db/query.h"

namespace velto::common {

QDate RetirementAgeDate(QDate dob, int age)
{
    const QDate d = dob.isValid() ? dob : QDate(1899, 12, 30);
    return AddYearsClamped(age, d).addDays(-1);
}

void UpdateRetirementAge(Session& session, int age, const std::function<void(const QString&)>& log)
{
    db::Database& db = session.database();
    db::Query employees(db, QStringLiteral("SELECT RID, EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, DOB, RETIRE_AGE, "
                                           "RETIRE_AGE_DATE FROM EMPLOYEE WHERE TERMINATION_DATE IS NULL "
                                           "ORDER BY EMP_NO"));
    db::Query update(db, QStringLiteral("UPDATE EMPLOYEE SET RETIRE_AGE = :A, RETIRE_AGE_DATE = :D WHERE RID = :RID"));
    for (employees.open(); !employees.eof(); employees.next()) {
        const QString empNo = employees.text(QStringLiteral("EMP_NO"));
        log(QStringLiteral("Updating Employee :") + empNo);
        const db::Value before = employees.value(QStringLiteral("RETIRE_AGE_DATE"));
        const QDate after = RetirementAgeDate(employees.date(QStringLiteral("DOB")), age);
        update.bind(QStringLiteral("A"), age);
        update.bind(QStringLiteral("D"), after);
        update.bind(QStringLiteral("RID"), employees.integer(QStringLiteral("RID")));
        update.exec();
        AuditFieldChange(session, QStringLiteral("Change Retired Age"), QStringLiteral("RETIRE_AGE_DATE"), empNo,
                         before, after, true);
    }
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET RETIRE_AGE = :AGE"), {{QStringLiteral("AGE"), age}});
    log(QStringLiteral("- completed -"));
}

} // namespace velto::common
