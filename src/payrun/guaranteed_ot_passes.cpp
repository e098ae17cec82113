#include "payrun/guaranteed_ot_passes.h"
#include "payrun/employee_time_rows.h"

#include "payrules/guaranteed_ot.h"
#include "payrun/ot_passes.h"
#include "payrun/pay_computation.h"
#include "payrun/pay_posting.h"
#include "payrun/run_setup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

namespace {

// AMOUNT of the employee's items of the code in the period's runs other
// than this one.
Money otherRunsAmount(PayComputation& pc, const QString& code)
{
    db::Query q(pc.database(), QStringLiteral("SELECT CYCLE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                              "AND ALLW_DED_CODE=:CODE"));
    q.bind(QStringLiteral("EMPCODE"), pc.key.EmpCode).bind(QStringLiteral("PERIOD"), pc.key.Period).bind(QStringLiteral("CODE"), code);
    Money sum;
    for (q.open(); !q.eof(); q.next())
        if (q.text(QStringLiteral("CYCLE")) != pc.key.RunCode)
            sum += q.money(QStringLiteral("AMOUNT"));
    return sum;
}

Money runAmount(PayComputation& pc, const QString& code)
{
    return db::Query::scalar(pc.database(),
                             QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                            "AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"),
                             {{QStringLiteral("PERIOD"), pc.key.Period}, {QStringLiteral("CYCLE"), pc.key.RunCode},
                              {QStringLiteral("EMPCODE"), pc.key.EmpCode}, {QStringLiteral("CODE"), code}})
        .asMoney();
}

Money overtime(PayComputation& pc, bool thisRun)
{
    return db::Query::scalar(pc.database(),
                             QStringLiteral("SELECT SUM(OTAMT) FROM P_DTRXOT WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE%1:CYCLE")
                                 .arg(thisRun ? QStringLiteral("=") : QStringLiteral("<>")),
                             {{QStringLiteral("EMPCODE"), pc.key.EmpCode}, {QStringLiteral("PERIOD"), pc.key.Period},
                              {QStringLiteral("CYCLE"), pc.key.RunCode}})
        .asMoney();
}

} // namespace

void ApplyGuaranteedOt(PayComputation& pc)
{
    if (!pc.switches.guaranteedOt)
        return;
    ComputeOvertimePay(pc);
    db::Database& db = pc.database();
    if (!db.tableExists(QStringLiteral("EMPMISC")))
        return;
    const SetupRow* misc = pc.timeRows().misc(pc);
    const db::Value numeric1 = misc ? misc->value(QStringLiteral("NUMERIC1")) : db::Value();
    const Money guaranteed = Money::fromDouble(numeric1.asDouble());
    if (guaranteed.isZero())
        return;
    const QString& topUpCode = pc.switches.guaranteedOtCode;
    if (topUpCode.isEmpty()) {
        pc.LogMessage(QStringLiteral("Employee Code [") + pc.key.EmpCode
                      + QStringLiteral(" ] - guaranteed OT not paid: no pay item code (CUSTOM PAYROLL/GUARENTEEDCD)."));
        return;
    }
    const QString otAllowance = QStringLiteral("OTALLW");
    payrules::GuaranteedOtInputs in;
    in.guaranteed = guaranteed;
    in.runOt = overtime(pc, true);
    in.otherRunsOt = overtime(pc, false);
    in.runOtAllowance = runAmount(pc, otAllowance);
    in.otherRunsOtAllowance = otherRunsAmount(pc, otAllowance);
    in.otherRunsTopUps = otherRunsAmount(pc, topUpCode);
    PayPosting(db).PostAllowanceDetailAmount({pc.key.Period, pc.key.RunCode, pc.key.EmpCode}, payrules::GuaranteedOtTopUp(in), topUpCode);
}

} // namespace velto::payrun
