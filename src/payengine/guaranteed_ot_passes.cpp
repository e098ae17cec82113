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

void ApplyGuaranteedOt(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                       CpfState& cpf, FundState& funds, const StepFlags& flags)
{
    if (!env.switches.guaranteedOt)
        return;
    ComputeOvertimePay(env, in, mode, rates, ot, cpf, funds, flags.FormulaPassDone);
    db::Database& db = env.database();
    if (!db.tableExists(QStringLiteral("EMPMISC")))
        return;
    const SetupRow* misc = env.timeRows().misc(env, in);
    const db::Value numeric1 = misc ? misc->value(QStringLiteral("NUMERIC1")) : db::Value();
    const Money guaranteed = Money::fromDouble(numeric1.asDouble());
    if (guaranteed.isZero())
        return;
    const QString& topUpCode = env.switches.guaranteedOtCode;
    if (topUpCode.isEmpty()) {
        env.LogMessage(QStringLiteral("Employee Code [") + in.key.EmpCode
                      + QStringLiteral(" ] - guaranteed OT not paid: no pay item code (CUSTOM PAYROLL/GUARENTEEDCD)."));
        return;
    }
    const QString otAllowance = QStringLiteral("OTALLW");
    payrules::GuaranteedOtInputs given;
    given.guaranteed = guaranteed;
    given.runOt = overtime(env.database(), in.key, true);
    given.otherRunsOt = overtime(env.database(), in.key, false);
    given.runOtAllowance = runAmount(env.database(), in.key, otAllowance);
    given.otherRunsOtAllowance = otherRunsAmount(env.database(), in.key, otAllowance);
    given.otherRunsTopUps = otherRunsAmount(env.database(), in.key, topUpCode);
    PayPosting(db).PostAllowanceDetailAmount({in.key.Period, in.key.RunCode, in.key.EmpCode}, payrules::GuaranteedOtTopUp(given), topUpCode);
}

} // namespace velto::payrun
