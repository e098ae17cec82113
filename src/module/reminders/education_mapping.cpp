/*
 * Reads and updates the education code on EMPMISC2 survey rows. rows gathers them with employee
 * and code details, and setMapCode checks a new code with IsEducationMapCode before storing it.
 */
#include "module/reminders/education_mapping.h"

#include "platform/db/query.h"
#include "platform/error.h"

#include <algorithm>

namespace velto::module {

QString SurveyStatusText(int status)
{
    if (status == 1)
        return QStringLiteral("RETRENCHED");
    if (status == 2)
        return QStringLiteral("RELEASED EARLY DUE TO REDUNDANCY");
    return {};
}

bool IsEducationMapCode(int code)
{
    // The numbering has gaps, so a range test would not do: 13 and 21 are accepted, 14 and 20 are
    // not. Zero is refused too.
    static const int codes[] = {1,  2,  3,  4,  11, 12, 13, 21, 22, 23, 24, 31, 32, 33, 34, 35, 39, 41, 42, 43,
                                44, 45, 46, 47, 48, 49, 51, 52, 61, 62, 63, 64, 65, 69, 70, 81, 82, 83, 91, 92};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

QString InvalidEducationCodeMessage()
{
    return QStringLiteral("Invalid Education code !\n"
                          "Please refer to the Annex C (Education Classification) in the Labour Market Survey Form.");
}

QList<EducationMappingRow> EducationMapping::rows() const
{
    // The left joins keep survey rows without an employee record. EDUCATION_C0DE is spelled with a
    // digit zero and has to match the column.
    db::Query q(db_, QStringLiteral(
        "SELECT M.EMP_NO, M.SURVEY_FORM_STATUS, M.EDU_MAP_CODE, E.EMP_NO AS FOUND, E.EMP_NAME, E.TERMINATION_DATE, "
        "E.EDUCATION_C0DE, C.[DESC] AS DESCRIPTION FROM EMPMISC2 M "
        "LEFT JOIN EMPLOYEE E ON E.EMP_NO = M.EMP_NO "
        "LEFT JOIN CODE C ON C.CATEGORY = 'EDU' AND C.CODE = E.EDUCATION_C0DE "
        "WHERE M.SURVEY_FORM_STATUS IN (1, 2) ORDER BY M.EMP_NO"));
    QList<EducationMappingRow> out;
    for (q.open(); !q.eof(); q.next()) {
        EducationMappingRow r;
        r.empNo = q.value(QStringLiteral("EMP_NO")).asString();
        r.status = int(q.value(QStringLiteral("SURVEY_FORM_STATUS")).asInt());
        r.mapCode = int(q.value(QStringLiteral("EDU_MAP_CODE")).asInt());
        // FOUND is the employee table's own number, so NULL means no record matched and the
        // employee fields keep their defaults.
        if (!q.value(QStringLiteral("FOUND")).isNull()) {
            r.empName = q.value(QStringLiteral("EMP_NAME")).asString();
            r.terminated = q.value(QStringLiteral("TERMINATION_DATE")).asDate();
            r.educationCode = q.value(QStringLiteral("EDUCATION_C0DE")).asString();
            r.description = q.value(QStringLiteral("DESCRIPTION")).asString();
        }
        out.append(r);
    }
    return out;
}

void EducationMapping::setMapCode(const QString& empNo, int code)
{
    if (!IsEducationMapCode(code))
        throw InputError(InvalidEducationCodeMessage());
    // The match is on the employee number alone, whatever the survey status; with no such row
    // nothing changes and no error is raised here.
    db::Query::run(db_, QStringLiteral("UPDATE EMPMISC2 SET EDU_MAP_CODE = :C WHERE EMP_NO = :E"),
                   {{QStringLiteral("C"), code}, {QStringLiteral("E"), empNo}});
}

} // namespace velto::module
