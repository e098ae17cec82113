#include "payengine/claim_overtime_passes.h"

#include "payengine/claim_overtime.h"
#include "payengine/employee_pay.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

Money SalaryAsAt(db::Database& db, const RecordKey& key, QDate date)
{
    db::Query q(db, QStringLiteral("SELECT PAY_EFFECTIVE_DATE, NEW_SALARY FROM EMP_PROS WHERE EMP_CODE=:EMPCODE "
                                              "AND PAY_EFFECTIVE_DATE<=:DATE ORDER BY PAY_EFFECTIVE_DATE DESC, RID DESC"));
    q.bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("DATE"), date);
    q.open();
    return q.eof() ? Money() : q.money(QStringLiteral("NEW_SALARY"));
}

void PostClaimOvertimeItems(EmployeeServices& env, const EmployeeInputs& in)
{
    db::Database& db = env.database();
    if (db.columnInfo(QStringLiteral("MEDICAL")).isEmpty())
        return;
    const Money hoursPerYear = env.employeeRow.money(QStringLiteral("HRS_WORK_PERYEAR"));
    QList<payengine::ClaimOvertimeHours> claims;
    {
        db::Query q(db, QStringLiteral("SELECT EMPCODE, MEDICAL_DATE, OT_1 AS OT1, OT_2 AS OT15, OT_3 AS OT20 FROM MEDICAL "
                                       "WHERE PERIOD_TO_TRANSFER=:PERIOD AND EMPCODE=:EMPCODE AND CYCLE=:CYCLE "
                                       "AND CLAIM_APPROVED=:YES ORDER BY EMPCODE, MEDICAL_DATE, RID"));
        q.bind(QStringLiteral("PERIOD"), in.key.Period).bind(QStringLiteral("EMPCODE"), in.key.EmpCode);
        q.bind(QStringLiteral("CYCLE"), in.key.RunCode).bind(QStringLiteral("YES"), true);
        for (q.open(); !q.eof(); q.next())
            claims.append({q.date(QStringLiteral("MEDICAL_DATE")), Money(), q.money(QStringLiteral("OT1")),
                           q.money(QStringLiteral("OT15")), q.money(QStringLiteral("OT20"))});
    }
    bool anyHours = false;
    for (payengine::ClaimOvertimeHours& c : claims) {
        if (c.ot10.isZero() && c.ot15.isZero() && c.ot20.isZero())
            continue;
        anyHours = true;
        c.salary = SalaryAsAt(env.database(), in.key, c.date);
    }
    // Without working hours a year the hours have no rate: they are paid
    // nothing, and the log says why.
    if (anyHours && hoursPerYear.raw() <= 0)
        env.LogMessage(QStringLiteral("Employee# ") + in.key.EmpCode
                      + QStringLiteral(" Hours worked per year is 0: the overtime of the claims is paid at rate 0."));

    const std::initializer_list<std::pair<QString, db::Value>> key = {
        {QStringLiteral("PERIOD"), in.key.Period}, {QStringLiteral("CYCLE"), in.key.RunCode}, {QStringLiteral("EMPCODE"), in.key.EmpCode}};
    db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE AND [NO]=:NO"),
                   {{QStringLiteral("PERIOD"), in.key.Period}, {QStringLiteral("CYCLE"), in.key.RunCode},
                    {QStringLiteral("EMPCODE"), in.key.EmpCode}, {QStringLiteral("NO"), payengine::kClaimOvertimeItemNo}});
    db::Query find(db, QStringLiteral("SELECT RID FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                      "AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"));
    db::Query update(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT, RATE=:RATE, FREQUENCY=:FREQ WHERE RID=:RID"));
    db::Query insert(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT, RATE, FREQUENCY) "
                                        "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :NO, :AMOUNT, :RATE, :FREQ)"));
    for (const payengine::ClaimOvertimeItem& item : payengine::ClaimOvertimeItems(claims, in.window.RunStartDate, hoursPerYear)) {
        for (const auto& [name, value] : key)
            find.bind(name, value);
        find.bind(QStringLiteral("CODE"), item.code);
        find.open();
        const std::optional<qint64> rid = find.eof() ? std::nullopt : std::optional<qint64>(find.integer(QStringLiteral("RID")));
        find.close();
        db::Query& write = rid ? update : insert;
        if (rid) {
            update.bind(QStringLiteral("RID"), *rid);
        } else {
            for (const auto& [name, value] : key)
                insert.bind(name, value);
            insert.bind(QStringLiteral("CODE"), item.code).bind(QStringLiteral("NO"), payengine::kClaimOvertimeItemNo);
        }
        write.bind(QStringLiteral("AMOUNT"), item.amount).bind(QStringLiteral("RATE"), item.rate);
        write.bind(QStringLiteral("FREQ"), item.hours);
        write.exec();
    }
}

} // namespace velto::payrun
