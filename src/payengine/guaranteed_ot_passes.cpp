#include "payengine/guaranteed_ot_passes.h"
#include "payengine/employee_time_rows.h"

#include "payrules/guaranteed_ot.h"
#include "payengine/ot_passes.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_posting.h"
#include "payengine/run_setup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

namespace {

// AMOUNT of the employee's items of the code in the period's runs other
// than this one.
Money otherRunsAmount(db::Database& db, const RecordKey& key, const QString& code)
{
    db::Query q(db, QStringLiteral("SELECT CYCLE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                              "AND ALLW_DED_CODE=:CODE"));
    q.bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("CODE"), code);
    Money sum;
    for (q.open(); !q.eof(); q.next())
        if (q.text(QStringLiteral("CYCLE")) != key.RunCode)
            sum += q.money(QStringLiteral("AMOUNT"));
    return sum;
}

Money runAmount(db::Database& db, const RecordKey& key, const QString& code)
{
    return db::Query::scalar(db,
                             QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                            "AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"),
                             {{QStringLiteral("PERIOD"), key.Period}, {QStringLiteral("CYCLE"), key.RunCode},
                              {QStringLiteral("EMPCODE"), key.EmpCode}, {QStringLiteral("CODE"), code}})
        .asMoney();
}

Money overtime(db::Database& db, const RecordKey& key, bool thisRun)
{
    return db::Query::scalar(db,
                             QStringLiteral("SELECT SUM(OTAMT) FROM P_DTRXOT WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE%1:CYCLE")
                                 .arg(thisRun ? QStringLiteral("=") : QStringLiteral("<>")),
                             {{QStringLiteral("EMPCODE"), key.EmpCode}, {QStringLiteral("PERIOD"), key.Period},
                              {QStringLiteral("CYCLE"), key.RunCode}})
        .asMoney();
}

} // namespace

void ApplyGuaranteedOt(EmployeePay& pay)
{
    if (!pay.switches.guaranteedOt)
        return;
    ComputeOvertimePay(pay);
    db::Database& db = pay.database();
    if (!db.tableExists(QStringLiteral("EMPMISC")))
        return;
    const SetupRow* misc = pay.timeRows().misc(pay);
    const db::Value numeric1 = misc ? misc->value(QStringLiteral("NUMERIC1")) : db::Value();
    const Money guaranteed = Money::fromDouble(numeric1.asDouble());
    if (guaranteed.isZero())
        return;
    const QString& topUpCode = pay.switches.guaranteedOtCode;
    if (topUpCode.isEmpty()) {
        pay.LogMessage(QStringLiteral("Employee Code [") + pay.key.EmpCode
                      + QStringLiteral(" ] - guaranteed OT not paid: no pay item code (CUSTOM PAYROLL/GUARENTEEDCD)."));
        return;
    }
    const QString otAllowance = QStringLiteral("OTALLW");
    payrules::GuaranteedOtInputs in;
    in.guaranteed = guaranteed;
    in.runOt = overtime(pay.database(), pay.key, true);
    in.otherRunsOt = overtime(pay.database(), pay.key, false);
    in.runOtAllowance = runAmount(pay.database(), pay.key, otAllowance);
    in.otherRunsOtAllowance = otherRunsAmount(pay.database(), pay.key, otAllowance);
    in.otherRunsTopUps = otherRunsAmount(pay.database(), pay.key, topUpCode);
    PayPosting(db).PostAllowanceDetailAmount({pay.key.Period, pay.key.RunCode, pay.key.EmpCode}, payrules::GuaranteedOtTopUp(in), topUpCode);
}

} // namespace velto::payrun
