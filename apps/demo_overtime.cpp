#include "demo_overtime.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::app {

namespace {

bool demoOvertimeRowExists(db::Database& db, const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params)
{
    return db::Query::scalar(db, sql, params).asInt() > 0;
}

} // namespace

void SeedDemoOvertime(db::Database& db, const DemoMonths& months)
{
    const QString y = QString::number(months.year);
    if (demoOvertimeRowExists(db, QStringLiteral("SELECT COUNT(*) FROM PPARA_OT WHERE [YEAR]=:Y"), {{QStringLiteral("Y"), y}}))
        return;
    db::Transaction t(db);
    // Overtime at 1.5 and 2 times the hourly rate, ordinary wage.
    for (const auto& [type, desc, factor] : {std::tuple{1, "OT 1.5", 1.5}, std::tuple{2, "OT 2.0", 2.0}})
        db::Query::run(db, QStringLiteral("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, OT_RATE, OT_STATUS, IS_FUND, IS_SOCSO, "
                                          "DESCRIPTION) VALUES (:Y, :T, :D, :F, 'C', 'O', 'F', :D)"),
                       {{QStringLiteral("Y"), y}, {QStringLiteral("T"), type}, {QStringLiteral("D"), QLatin1String(desc)},
                        {QStringLiteral("F"), factor}});
    // Employees of no classification ("NONE"): overtime on the salary up to 2,500.00.
    for (const char* type : {"1", "2"})
        db::Query::run(db, QStringLiteral("INSERT INTO OTCEILING (CODE, OTTYPE, OT_CEILING_BASIC, OT_CEILING_MAX, OT_CEILING_MIN) "
                                          "VALUES ('NONE', :T, '1', 2500, 0)"),
                       {{QStringLiteral("T"), QLatin1String(type)}});
    db::Query::run(db, QStringLiteral("INSERT INTO PPARA_SF ([YEAR], SHIFT_STATUS, SHIFT_DESC, RATE, IS_FUND, IS_OT, IS_GRP, IS_NPL, "
                                      "IS_SOCSO) VALUES (:Y, 1, 'NIGHT', 15, 'O', 'F', 'F', 'F', 'F')"),
                   {{QStringLiteral("Y"), y}});
    db::Query::run(db, QStringLiteral("INSERT INTO PPARA_RD ([YEAR], RD_STATUS, RESTDAY_TYPE, RESTDAY_DESC, RD_DESC, RESTDAY_FUND, "
                                      "RESTDAY_NPL, RESTDAY_OT, RESTDAY_MSO, RESTDAY_SALARY_TYPE, FORMULA, RESTDAY_RATE_TYPE, FACTOR, "
                                      "RESTDAY_GRP) VALUES (:Y, 1, '1.0DPH', 'PH 1.0Day-C', 'PH 1.0D-C', 'O', 'F', 'F', 'F', 'C', '1', "
                                      "'C', 1, 'F')"),
                   {{QStringLiteral("Y"), y}});
    // D003's overtime of the demo month: 10 hours at 1.5, 4 hours at 2.
    for (const auto& [type, hours] : {std::pair{1, 10.0}, std::pair{2, 4.0}})
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES (:P, 'E', 'D003', :T, :H)"),
                       {{QStringLiteral("P"), months.demoPeriod}, {QStringLiteral("T"), type}, {QStringLiteral("H"), hours}});
    t.commit();
}

} // namespace velto::app
