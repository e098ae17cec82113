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
Money otherRunsAmount(EmployeePay& pay, const QString& code)
{
    db::Query q(pay.database(), QStringLiteral("SELECT CYCLE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                              "AND ALLW_DED_CODE=:CODE"));
    q.bind(QStringLiteral("EMPCODE"), pay.key.EmpCode).bind(QStringLiteral("PERIOD"), pay.key.Period).bind(QStringLiteral("CODE"), code);
    Money sum;
    for (q.open(); !q.eof(); q.next())
        if (q.text(QStringLiteral("CYCLE")) != pay.key.RunCode)
            sum += q.money(QStringLiteral("AMOUNT"));
    return sum;
}

Money runAmount(EmployeePay& pay, const QString& code)
{
    return db::Query::scalar(pay.database(),
                             QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                            "AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"),
                             {{QStringLiteral("PERIOD"), pay.key.Period}, {QStringLiteral("CYCLE"), pay.key.RunCode},
                              {QStringLiteral("EMPCODE"), pay.key.EmpCode}, {QStringLiteral("CODE"), code}})
        .asMoney();
}

Money overtime(EmployeePay& pay, bool thisRun)
{
    return db::Query::scalar(pay.database(),
                             QStringLiteral("SELECT SUM(OTAMT) FROM P_DTRXOT WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE%1:CYCLE")
                                 .arg(thisRun ? QStringLiteral("=") : QStringLiteral("<>")),
                             {{QStringLiteral("EMPCODE"), pay.key.EmpCode}, {QStringLiteral("PERIOD"), pay.key.Period},
                              {QStringLiteral("CYCLE"), pay.key.RunCode}})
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
    in.runOt = overtime(pay, true);
    in.otherRunsOt = overtime(pay, false);
    in.runOtAllowance = runAmount(pay, otAllowance);
    in.otherRunsOtAllowance = otherRunsAmount(pay, otAllowance);
    in.otherRunsTopUps = otherRunsAmount(pay, topUpCode);
    PayPosting(db).PostAllowanceDetailAmount({pay.key.Period, pay.key.RunCode, pay.key.EmpCode}, payrules::GuaranteedOtTopUp(in), topUpCode);
}

} // namespace velto::payrun
