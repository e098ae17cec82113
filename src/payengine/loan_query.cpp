#include "payengine/loan_query.h"

#include "platform/db/database.h"

namespace velto::payrun {

LoanQuery LoanRepaymentQuery(db::Database& db, const Variants& variants, const QString& sessionPeriod,
                             const QString& sessionCycle, const QString& runCode)
{
    LoanQuery q;
    if (variants.loanRepaymentsByAdjustmentForm) {
        q.sql = QStringLiteral("SELECT LOANS_RED.* ,LOANS.EMP_NO, LOANS.ALLOW_CODE "
                               "FROM LOANS_RED,LOANS "
                               "WHERE LOANS.ID=LOANS_RED.LINKID AND LOANS.EMP_NO=LOANS_RED.EMP_NO AND LOANS.TRANSFER_TO_PAY='YES' "
                               "ORDER BY LOANS.EMP_NO,PERIOD ");
        return q;
    }
    if (db.columnExists(QStringLiteral("LOANS_RED"), QStringLiteral("ADJUST_AMT1")))
        q.sql = QStringLiteral("SELECT LOANS_RED.TOTAL_MONTHLY_PAY AS AMOUNT ,LOANS.EMP_NO, LOANS.ALLOW_CODE "
                               ",LOANS_RED.ADJUST_AMT1,LOANS_RED.ADJUST_AMT2,LOANS_RED.ADJUST_AMT3,LOANS_RED.INTEREST_AMT "
                               "FROM LOANS_RED,LOANS "
                               "WHERE LOANS_RED.PERIOD=:PERIOD AND LOANS.EMP_NO=LOANS_RED.EMP_NO AND LOANS.ID=LOANS_RED.LINKID "
                               "AND LOANS.TRANSFER_TO_PAY='YES' "
                               "AND PAY_PERIOD=:CYCLE "
                               "ORDER BY LOANS.EMP_NO ");
    else
        q.sql = QStringLiteral("SELECT LOANS_RED.TOTAL_MONTHLY_PAY AS AMOUNT ,LOANS.EMP_NO, LOANS.ALLOW_CODE "
                               "FROM LOANS_RED,LOANS "
                               "WHERE LOANS_RED.PERIOD=:PERIOD AND LOANS.ID=LOANS_RED.LINKID AND LOANS.TRANSFER_TO_PAY='YES' "
                               "AND PAY_PERIOD=:CYCLE "
                               "ORDER BY LOANS.EMP_NO ");
    const QString cycle = runCode == QLatin1String("S") ? QStringLiteral("SPE")
        : sessionCycle == QLatin1String("E")            ? QStringLiteral("END")
                                                        : QStringLiteral("MID");
    q.parameters = {{QStringLiteral("PERIOD"), sessionPeriod}, {QStringLiteral("CYCLE"), cycle}};
    return q;
}

} // namespace velto::payrun
