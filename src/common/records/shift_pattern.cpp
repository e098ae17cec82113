#include "common/records/shift_pattern.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <array>
#include <vector>

namespace velto::common {

namespace {

bool shiftDateSet(const QDate& d) { return d.isValid() && d > QDate(1899, 12, 30); }

// Column of the pattern row for a weekday (1 = Monday).
const char* const kDayColumns[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

} // namespace

QString TmsWorkCode(db::Database& company, const QString& workGroup, const QString& shift)
{
    const QString code = db::Query::scalar(company,
                                           QStringLiteral("select WORK_CODE from TMS_SHIFT WHERE WORKGROUP=:WORKGROUP and SHIFT=:SHIFT ORDER BY RID")
                                               + company.dialect().limit(1),
                                           {{QStringLiteral("WORKGROUP"), workGroup}, {QStringLiteral("SHIFT"), shift}})
                             .asString();
    if (code.isEmpty())
        throw Error(QStringLiteral("ERR 3010. System unable to locate record. WORKGROUP : %1 SHIFT : %2").arg(workGroup, shift));
    return code;
}

void SetEmployeeShiftPattern(db::Database& company, const QString& empNo, const QString& workGroup,
                             const QString& patternCode)
{
    db::Query::run(company, QStringLiteral("UPDATE EMPLOYEE SET WORKGROUP = :G, PATTERN_CODE = :P WHERE EMP_NO = :E"),
                   {{QStringLiteral("G"), workGroup}, {QStringLiteral("P"), patternCode}, {QStringLiteral("E"), empNo}});
}

void WriteCalendarDay(db::Database& company, const CalendarDay& day, const QString& maintenanceUserId, ui::Prompt& prompt)
{
    if (!maintenanceUserId.isEmpty() && day.userId == maintenanceUserId)
        prompt.info(QStringLiteral("Employee : ") + day.empNo + QStringLiteral(" Date : ") + day.date.toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(" WORKCODE : ") + day.workCode + QStringLiteral(" WORKGROUP : ") + day.workGroup
                    + QStringLiteral(" SHIFTCODE : ") + day.shift);
    const std::initializer_list<std::pair<QString, db::Value>> values{{QStringLiteral("E"), day.empNo}, {QStringLiteral("D"), day.date},
                                 {QStringLiteral("W"), day.workCode}, {QStringLiteral("G"), day.workGroup},
                                 {QStringLiteral("S"), day.shift}};
    const int updated = db::Query::run(
        company, QStringLiteral("UPDATE EMP_CLD SET WORKCODE = :W, GROUP_CODE = :G, SHIFT = :S WHERE EMP_NO = :E AND DATE = :D"), values);
    if (updated == 0)
        db::Query::run(company,
                       QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, DATE, WORKCODE, GROUP_CODE, SHIFT) VALUES (:E, :D, :W, :G, :S)"),
                       values);
}

bool ApplyShiftPattern(db::Database& company, const ShiftPatternRun& run, ui::Prompt& prompt)
{
    bool open = false;
    try {
        if (!shiftDateSet(run.effectiveDate))
            throw Error(QStringLiteral("Invalid blank effective Date!"));
        if (!shiftDateSet(run.endDate))
            throw Error(QStringLiteral("Invalid blank end Date!"));
        if (run.effectiveDate > run.endDate)
            throw Error(QStringLiteral("Invalid Date Range"));

        if (db::Query::scalar(company,
                              QStringLiteral("select ID from TMS_SHIFT_PATTERN WHERE WORKGROUP=:WORKGROUP  and CODE=:CODE  and SORT_NO =:SORT_NO "),
                              {{QStringLiteral("WORKGROUP"), run.workGroup}, {QStringLiteral("CODE"), run.patternCode},
                               {QStringLiteral("SORT_NO"), run.startWeek}})
                .isNull())
            throw Error(QStringLiteral("Err 1001. Unable to locate TMS_SHIFT_PATTERN record!"));

        db::Query codes(company, QStringLiteral("select WORK_CODE from TMS_SHIFT WHERE WORKGROUP=:WORKGROUP   "));
        codes.bind(QStringLiteral("WORKGROUP"), run.workGroup);
        for (codes.open(); !codes.eof(); codes.next()) {
            const QString c = codes.text(QStringLiteral("WORK_CODE"));
            if (c != QLatin1String("F") && c != QLatin1String("H") && c != QLatin1String("O"))
                throw Error(QStringLiteral("Undefined WorkCode in the TMS_SHIFT Table!"));
        }

        // The pattern's weeks, read once: a row per week, a shift per day.
        std::vector<std::array<QString, 7>> weeks;
        std::size_t current = 0;
        bool started = false;
        db::Query pattern(company, QStringLiteral("select * from TMS_SHIFT_PATTERN WHERE WORKGROUP=:WORKGROUP and CODE=:CODE  order by SORT_NO, RID"));
        pattern.bind(QStringLiteral("WORKGROUP"), run.workGroup);
        pattern.bind(QStringLiteral("CODE"), run.patternCode);
        for (pattern.open(); !pattern.eof(); pattern.next()) {
            if (!started && pattern.integer(QStringLiteral("SORT_NO")) == run.startWeek) {
                current = weeks.size();
                started = true;
            }
            std::array<QString, 7> days;
            for (int d = 0; d < 7; ++d)
                days[d] = pattern.text(QLatin1String(kDayColumns[d]));
            weeks.push_back(days);
        }

        // Days are written in one transaction for speed; what was written
        // before a failure is kept.
        company.begin();
        open = true;
        for (QDate d = run.effectiveDate; d <= run.endDate; d = d.addDays(1)) {
            const QString shift = weeks[current][d.dayOfWeek() - 1];
            const QString code = TmsWorkCode(company, run.workGroup, shift);
            WriteCalendarDay(company, {run.userId, run.empNo, code, d, shift, run.workGroup}, run.maintenanceUserId, prompt);
            if (d.dayOfWeek() == Qt::Sunday)
                current = (current + 1) % weeks.size();
        }
        SetEmployeeShiftPattern(company, run.empNo, run.workGroup, run.patternCode);
        open = false;
        company.commit();
        return true;
    } catch (const Error& e) {
        if (open)
            company.commit();
        prompt.error(e.message());
        return false;
    }
}

} // namespace velto::common
