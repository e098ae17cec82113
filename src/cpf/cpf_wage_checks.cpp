#include "cpf/cpf_wage_checks.h"

#include "common/audit/audit.h"
#include "common/sql/sql_filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/prompt.h"
#include "shell/logon/period_lock.h"

#include <QHash>

namespace velto::cpf {

namespace {

QString cpfCheckYearStart(const QString& period) { return period.left(4) + QStringLiteral("01"); }

bool cpfCheckPeriodLocked(db::Database& db, const QString& period)
{
    db::Query q(db, QStringLiteral("SELECT LOCK, LOCKPERIOD FROM PAYPARA1 WHERE YEAR = :Y"));
    q.bind(QStringLiteral("Y"), period.left(4));
    q.open();
    return !q.eof() && shell::IsPeriodLocked(q.text(QStringLiteral("LOCK")), q.text(QStringLiteral("LOCKPERIOD")), period);
}

// The user's employees within the session's selections.
common::SqlFilter cpfCheckEmployeeConditions(const CpfCheckContext& ctx)
{
    common::SqlFilter f;
    f.append(ctx.filters.employeeFilter);
    f.append(ctx.filters.queryProfileFilter);
    f.append(ctx.filters.hideWageCondition);
    return f;
}

} // namespace

Money CpfWageCheckThreshold()
{
    return Money::fromUnits(102000);
}

CpfConsistencyChecks::CpfConsistencyChecks(db::Database& company, CpfCheckContext context, ui::Prompt& prompt)
    : db_(company)
    , ctx_(std::move(context))
    , prompt_(prompt)
{
}

bool CpfConsistencyChecks::periodLocked() const
{
    return cpfCheckPeriodLocked(db_, ctx_.period);
}

void CpfConsistencyChecks::checkTables()
{
    db::Query q(db_, QStringLiteral(
        "SELECT P_HTRX.EMPCODE, P_HTRX.CYCLE, P_HTRX.CPFEMPEE, P_HTRX.CPFEMPER, YTDEMPL.EMPCODE AS YTD_EMPCODE, "
        "YTDEMPL.EMPLOYEECPF, YTDEMPL.EMPLOYERCPF FROM P_HTRX LEFT JOIN YTDEMPL ON YTDEMPL.EMPCODE = P_HTRX.EMPCODE "
        "AND YTDEMPL.PERIOD = P_HTRX.PERIOD AND YTDEMPL.CYCLE = P_HTRX.CYCLE WHERE P_HTRX.PERIOD = :P "
        "ORDER BY P_HTRX.EMPCODE, P_HTRX.CYCLE"));
    q.bind(QStringLiteral("P"), ctx_.period);
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.text(QStringLiteral("EMPCODE"));
        if (q.isNull(QStringLiteral("YTD_EMPCODE"))) {
            prompt_.info(QStringLiteral("Employee# ") + emp + QStringLiteral(" unable to locate on the YTDEMPL table."));
            continue;
        }
        const QString cycle = q.text(QStringLiteral("CYCLE"));
        if (q.money(QStringLiteral("CPFEMPEE")).toString(2) != q.money(QStringLiteral("EMPLOYEECPF")).toString(2))
            prompt_.info(QStringLiteral("Employee# ") + emp + QStringLiteral(" CPFEMPEE! cycle : ") + cycle);
        if (q.money(QStringLiteral("CPFEMPER")).toString(2) != q.money(QStringLiteral("EMPLOYERCPF")).toString(2))
            prompt_.info(QStringLiteral("Employee# ") + emp + QStringLiteral(" CPFEMPER cycle :") + cycle);
    }
    prompt_.info(QStringLiteral("-COMPLETE-"));
}

int CpfConsistencyChecks::repairYtdempl()
{
    if (periodLocked())
        throw Error(shell::PeriodLockedMessage());
    db::Transaction t(db_);
    const int added = db::Query::run(
        db_, QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF, EMPLOYERCPF) "
                            "SELECT P_HTRX.EMPCODE, P_HTRX.PERIOD, P_HTRX.CYCLE, P_HTRX.CPFEMPEE, P_HTRX.CPFEMPER "
                            "FROM P_HTRX WHERE P_HTRX.PERIOD = :P AND NOT EXISTS (SELECT 1 FROM YTDEMPL "
                            "WHERE YTDEMPL.EMPCODE = P_HTRX.EMPCODE AND YTDEMPL.PERIOD = P_HTRX.PERIOD "
                            "AND YTDEMPL.CYCLE = P_HTRX.CYCLE)"),
        {{QStringLiteral("P"), ctx_.period}});
    t.commit();
    prompt_.info(QStringLiteral("-YTDEMPL CHECKING COMPLETE-"));
    return added;
}

QList<CpfConsistencyChecks::SplitDifference> CpfConsistencyChecks::owAwDistribution()
{
    const db::Dialect& d = db_.dialect();
    const auto sum = [&](const char* column) { return d.moneySum(QString::fromLatin1(column)) + QStringLiteral(" AS ") + QString::fromLatin1(column); };
    db::Query q(db_, QStringLiteral("SELECT EMPCODE, PERIOD, ") + sum("OWCPFEMPEE") + QStringLiteral(", ") + sum("OWCPFEMPER") +
                         QStringLiteral(", ") + sum("AWCPFEMPEE") + QStringLiteral(", ") + sum("AWCPFEMPER") +
                         QStringLiteral(", ") + sum("EMPLOYEECPF") + QStringLiteral(", ") + sum("EMPLOYERCPF") +
                         QStringLiteral(" FROM YTDEMPL WHERE PERIOD >= :P GROUP BY EMPCODE, PERIOD ORDER BY EMPCODE, PERIOD"));
    q.bind(QStringLiteral("P"), cpfCheckYearStart(ctx_.period));
    QList<SplitDifference> out;
    for (q.open(); !q.eof(); q.next()) {
        SplitDifference r{q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("PERIOD")),
                          q.money(QStringLiteral("OWCPFEMPEE")), q.money(QStringLiteral("OWCPFEMPER")),
                          q.money(QStringLiteral("AWCPFEMPEE")), q.money(QStringLiteral("AWCPFEMPER")),
                          q.money(QStringLiteral("EMPLOYEECPF")), q.money(QStringLiteral("EMPLOYERCPF"))};
        if (r.owEmployee + r.awEmployee != r.employeeCpf || r.owEmployer + r.awEmployer != r.employerCpf)
            out.append(r);
    }
    prompt_.info(QStringLiteral("-YTDEMPL CHECKING COMPLETE-"));
    return out;
}

void CpfConsistencyChecks::runStatement(const QString& sql)
{
    db::Transaction t(db_);
    // The statement is kept whole: 50 characters a detail row.
    common::AuditActionTable action(db_);
    common::PeriodContext period;
    period.editPeriod = ctx_.period;
    common::AppendAuditDet(action, ctx_.user, period, QStringLiteral("SQL CONSOLE"), QString(), ctx_.period);
    db::Table detail(db_, QStringLiteral("AUDITDTL"));
    detail.open();
    // A stored value loses its trailing blanks: a piece ends on a character
    // that is not one, and the blanks go to the start of the next piece.
    for (int i = 0, n = 1; i < sql.size(); ++n) {
        int len = qMin(50, int(sql.size()) - i);
        while (len > 1 && i + len < sql.size() && sql.at(i + len - 1) == QLatin1Char(' '))
            --len;
        common::AppendAuditDtl(detail, action, QStringLiteral("STATEMENT %1").arg(n), QString(), sql.mid(i, len));
        i += len;
    }
    db::Query q(db_, sql);
    q.exec();
    t.commit();
}

CpfWageCheck::CpfWageCheck(db::Database& company, CpfCheckContext context)
    : db_(company)
    , ctx_(std::move(context))
{
}

QList<CpfWageEmployee> CpfWageCheck::employees() const
{
    const db::Dialect& d = db_.dialect();
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, ") + d.moneySum(QStringLiteral("P_HTRX.CPF_WAGE")) +
        QStringLiteral(" AS CPF_WAGE FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                       "AND EMPSERV.USERID = :CPF_USER JOIN P_HTRX ON P_HTRX.EMPCODE = EMPLOYEE.EMP_NO "
                       "AND P_HTRX.PERIOD >= :CPF_FROM AND P_HTRX.PERIOD <= :CPF_TO WHERE 1 = 1"));
    f.append(cpfCheckEmployeeConditions(ctx_));
    f.appendText(QStringLiteral(" GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME HAVING ") +
                 d.moneySum(QStringLiteral("P_HTRX.CPF_WAGE")) + QStringLiteral(" >= :CPF_LIMIT ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    f.applyTo(q);
    q.bind(QStringLiteral("CPF_USER"), ctx_.user.userId);
    q.bind(QStringLiteral("CPF_FROM"), cpfCheckYearStart(ctx_.period));
    q.bind(QStringLiteral("CPF_TO"), ctx_.period);
    q.bind(QStringLiteral("CPF_LIMIT"), CpfWageCheckThreshold());
    QList<CpfWageEmployee> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME")), q.money(QStringLiteral("CPF_WAGE"))});
    return out;
}

QList<CpfWageRow> CpfWageCheck::rows(const QString& empNo) const
{
    db::Query q(db_, QStringLiteral("SELECT PERIOD, CYCLE, EMPLOYEECPF, EMPLOYERCPF, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID "
                                    "FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD >= :F AND PERIOD <= :T ORDER BY PERIOD, CYCLE"));
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("F"), cpfCheckYearStart(ctx_.period));
    q.bind(QStringLiteral("T"), ctx_.period);
    QList<CpfWageRow> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("PERIOD")), q.text(QStringLiteral("CYCLE")), q.money(QStringLiteral("EMPLOYEECPF")),
                    q.money(QStringLiteral("EMPLOYERCPF")), q.money(QStringLiteral("CPFOWWAGE")),
                    q.money(QStringLiteral("CPFAWWAGE")), q.money(QStringLiteral("ACTUAL_AW_PAID"))});
    return out;
}

void CpfWageCheck::setEarnedAdditionalWage(const QString& currentEmpNo, const QString& rowEmpNo, const QString& period,
                                           const QString& cycle, Money earned)
{
    if (rowEmpNo != currentEmpNo)
        throw Error(QStringLiteral("Invalid Employee#!"));
    if (cpfCheckPeriodLocked(db_, period))
        throw Error(shell::PeriodLockedMessage());
    db::Transaction t(db_);
    db::Table ytd(db_, QStringLiteral("YTDEMPL"));
    ytd.setIndex(QStringLiteral("PRIMARY"));
    ytd.open();
    if (!ytd.findKey({rowEmpNo, period, cycle}))
        throw Error(QStringLiteral("Unable to locate Employee# ") + rowEmpNo);
    if (earned > ytd.money(QStringLiteral("CPFAWWAGE")))
        throw Error(QStringLiteral("Earned AW Wages must be equal to less than CPF Additional Wages!"));
    const Money before = ytd.money(QStringLiteral("ACTUAL_AW_PAID"));
    if (before == earned)
        return;
    ytd.edit();
    ytd.setValue(QStringLiteral("ACTUAL_AW_PAID"), earned);
    ytd.post();

    db::Query employee(db_, QStringLiteral("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"));
    employee.bind(QStringLiteral("E"), rowEmpNo);
    employee.open();
    db::Table audit(db_, QStringLiteral("USERAUDIT"));
    audit.open();
    const db::Record* emp = employee.eof() ? nullptr : &employee;
    common::WriteUserAudit(ctx_.user.userId, QStringLiteral("EDIT"), QStringLiteral("CPFWAGES"), QStringLiteral("PERIOD"),
                           period, QString(), audit, emp);
    common::WriteUserAudit(ctx_.user.userId, QStringLiteral("EDIT"), QStringLiteral("CPFWAGES"),
                           QStringLiteral("Earned CPF Wages"), before.toString(2), earned.toString(2), audit, emp);
    t.commit();
}

} // namespace velto::cpf
