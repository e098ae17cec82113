#include "common/records/retirement_age.h"

#include "common/audit/audit.h"
#include "common/values/date_routines.h"
#include "platform/db/query.h"

#include <array>

namespace velto::common {

StatutoryRetirement StatutoryRetirementOn(QDate date)
{
    // Dated rows of the Retirement and Re-employment Act, oldest first.
    struct Row { QDate from; int age; };
    static const std::array<Row, 3> rows{{{QDate(2012, 1, 1), 62}, {QDate(2022, 7, 1), 63}, {QDate(2026, 7, 1), 64}}};
    StatutoryRetirement s{rows[0].age, rows[0].from, rows[0].age};
    for (const Row& r : rows) {
        if (date < r.from)
            break;
        s.earlierAge = s.age;
        s.age = r.age;
        s.from = r.from;
    }
    return s;
}

QDate RetirementAgeDate(QDate dob, int age)
{
    const QDate d = dob.isValid() ? dob : QDate(1899, 12, 30);
    return AddYearsClamped(age, d).addDays(-1);
}

void UpdateRetirementAge(db::Database& db, const AuditTablesSource& audit, const UserContext& user, const PeriodContext& period,
                         QDate asOf, const std::function<void(const QString&)>& log)
{
    const StatutoryRetirement law = StatutoryRetirementOn(asOf);
    const int age = law.age;
    db::Query employees(db, QStringLiteral("SELECT RID, EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, DOB, RETIRE_AGE, "
                                           "RETIRE_AGE_DATE FROM EMPLOYEE WHERE TERMINATION_DATE IS NULL "
                                           "ORDER BY EMP_NO"));
    db::Query update(db, QStringLiteral("UPDATE EMPLOYEE SET RETIRE_AGE = :A, RETIRE_AGE_DATE = :D WHERE RID = :RID"));
    for (employees.open(); !employees.eof(); employees.next()) {
        const QString empNo = employees.text(QStringLiteral("EMP_NO"));
        const db::Value before = employees.value(QStringLiteral("RETIRE_AGE_DATE"));
        const QDate dob = employees.date(QStringLiteral("DOB"));
        // Reached the earlier age before this one came into force: he
        // retired (or was re-employed) under it, the higher age is not his.
        if (dob.isValid() && law.earlierAge != age && AddYearsClamped(law.earlierAge, dob) < law.from)
            continue;
        const QDate after = RetirementAgeDate(dob, age);
        if (!before.isNull() && before.asDate() == after && employees.integer(QStringLiteral("RETIRE_AGE")) == age)
            continue;
        log(QStringLiteral("Updating Employee :") + empNo);
        update.bind(QStringLiteral("A"), age);
        update.bind(QStringLiteral("D"), after);
        update.bind(QStringLiteral("RID"), employees.integer(QStringLiteral("RID")));
        update.exec();
        AuditFieldChange(db, audit, user, period, QStringLiteral("Change Retired Age"), QStringLiteral("RETIRE_AGE_DATE"),
                         empNo, before, after, true);
    }
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET RETIRE_AGE = :AGE"), {{QStringLiteral("AGE"), age}});
    log(QStringLiteral("- completed -"));
}

} // namespace velto::common
