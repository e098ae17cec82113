#include "payengine/loan_source.h"

#include "payengine/loan_query.h"
#include "payengine/employee_pay.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

using payengine::LoanInstalment;

RunLoanInstalments::RunLoanInstalments(db::Database& db)
    : db_(db)
{
}

QList<LoanInstalment> RunLoanInstalments::operator()(const EmployeeServices& env, const RecordKey& key)
{
    load(env, key);
    return byEmployee_.value(key.EmpCode);
}

void RunLoanInstalments::load(const EmployeeServices& env, const RecordKey& key)
{
    // The rows are read again for every run (the loans may have changed
    // between two runs of one period) and for another period or cycle.
    const QString loaded = env.runId() + QLatin1Char('|') + key.Period + QLatin1Char('|') + key.RunCode;
    if (loaded == loadedKey_)
        return;
    loadedKey_ = loaded;
    byEmployee_.clear();
    if (!db_.tableExists(QStringLiteral("LOANS")) || !db_.tableExists(QStringLiteral("LOANS_RED")))
        return;

    // The run's own cycle stands for the session's: a run is started on it.
    const LoanQuery lq = LoanRepaymentQuery(db_, env.variants, key.Period, key.RunCode, key.RunCode);
    db::Query q(db_, lq.sql);
    for (const auto& [name, value] : lq.parameters)
        q.bind(name, value);
    const bool perPeriodForm = lq.parameters.isEmpty();
    for (q.open(); !q.eof(); q.next()) {
        LoanInstalment row;
        row.empNo = q.text(QStringLiteral("EMP_NO"));
        row.allowCode = q.text(QStringLiteral("ALLOW_CODE"));
        if (perPeriodForm) {
            row.amount = q.money(QStringLiteral("TOTAL_MONTHLY_PAY"));
            row.period = q.text(QStringLiteral("PERIOD"));
            row.adjustMid = q.money(QStringLiteral("ADJUST_MID"));
            row.adjustEnd = q.money(QStringLiteral("ADJUST_END"));
        } else {
            row.amount = q.money(QStringLiteral("AMOUNT"));
            if (q.hasColumn(QStringLiteral("ADJUST_AMT1"))) {
                row.adjustAmt1 = q.money(QStringLiteral("ADJUST_AMT1"));
                row.adjustAmt2 = q.money(QStringLiteral("ADJUST_AMT2"));
                row.adjustAmt3 = q.money(QStringLiteral("ADJUST_AMT3"));
            }
        }
        byEmployee_[row.empNo].append(row);
    }
}

} // namespace velto::payrun
