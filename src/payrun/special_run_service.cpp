#include "payrun/special_run_service.h"

#include "common/audit/audit.h"
#include "payrun/pay_run_clear.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "shell/logon/period_lock.h"

namespace velto::payrun {

QString SpecialRunCode(const QString& payPeriod)
{
    if (payPeriod == QLatin1String("Mid Month"))
        return QStringLiteral("M");
    if (payPeriod == QLatin1String("End Month"))
        return QStringLiteral("E");
    if (payPeriod == QLatin1String("1st Claim"))
        return QStringLiteral("C");
    if (payPeriod == QLatin1String("2nd Claim"))
        return QStringLiteral("D");
    return QStringLiteral("S");
}

SpecialFundsChoice SpecialFundsChoiceFor(db::Database& db, const QString& period)
{
    SpecialFundsChoice f;
    db::Query q(db, QStringLiteral("SELECT DEDUCT_FUND FROM CYCLE WHERE PERIOD=:P AND CYCLE='S'"));
    q.bind(QStringLiteral("P"), period);
    q.open();
    if (!q.eof())
        f.contribute = q.text(QStringLiteral("DEDUCT_FUND")).trimmed() == QLatin1String("T");
    if (HasEndMonthCycle(db, period)) {
        f.contribute = true;
        f.locked = true;
    }
    return f;
}

PayRunOptions SpecialRunOptionsFor(const RunLogon& s, const SpecialRunChoices& c)
{
    PayRunOptions o = BaseRunOptions(s, SpecialRunCode(c.payPeriod), QStringLiteral("SPECIAL"),
                                     QStringLiteral(" - [Special Run]"));
    o.special.itemCode = c.code.trimmed();
    o.special.removeZeroValues = c.removeZeroValues;
    o.special.bonusPayment = c.paymentMethod;
    o.special.bonusAmount = c.amount;
    // "D" pays as the employee is paid; the others as named.
    if (c.salaryPaymentMode != QLatin1String("D"))
        o.specialRunPaymentMode = c.salaryPaymentMode;
    return o;
}

PayRunResult RunSpecial(RunStart& r, const SpecialRunChoices& c)
{
    const RunLogon& s = r.logon;
    db::Database& db = s.db;
    const bool fixedNothing = c.paymentMethod == 3 && c.amount.isZero();
    if (!fixedNothing && !IsAllowanceCodeOfYear(db, s.period.periodYear, c.code))
        throw InputError(QStringLiteral("Sorry,Invalid Code selected !"));
    common::AppendAuditDet(s.audit().TableAuditHD, s.user, s.period, QStringLiteral("Initialize Special Record Log in"), QString());
    PayRunOptions o = SpecialRunOptionsFor(s, c);
    o.employeeCodes = SelectFormEmployees(s);
    if (o.runCode == QLatin1String("S"))
        MarkRunCycle(db, s.period.editPeriod, QStringLiteral("S"), c.contributeFunds);
    shell::LockPriorPeriod(s.db, s.yearParameters(), s.audit, s.user, s.period);
    return runPayroll(db, s.run, o, r.steps, r.prompt, r.progress, r.window);
}

void CheckSpecialClearCode(db::Database& db, const QString& year, const QString& code)
{
    if (!IsAllowanceCodeOfYear(db, year, code))
        throw InputError(QStringLiteral("Sorry,Invalid Code selected !"));
}

QString NothingClearedNotice(const QString& what)
{
    return QStringLiteral("Nothing was cleared: ") + what + QStringLiteral(" records are not cleared from this form.");
}

SpecialClearOutcome ClearSpecial(RunStart& r, const SpecialRunChoices& c)
{
    const RunLogon& s = r.logon;
    db::Database& db = s.db;
    CheckSpecialClearCode(db, s.period.periodYear, c.code);
    const QString runCode = SpecialRunCode(c.payPeriod);
    SpecialClearOutcome out;
    // The claim cycles hold the claims of the period too; a clear of the
    // special item there would take them with it, so nothing is done and
    // no clear is recorded.
    if (runCode == QLatin1String("C") || runCode == QLatin1String("D")) {
        out.notice = NothingClearedNotice(QStringLiteral("the ") + c.payPeriod);
        return out;
    }
    common::AppendAuditDet(s.audit().TableAuditHD, s.user, s.period,
                           QStringLiteral("Clear Special Record Allowance code : ") + c.code.trimmed()
                               + QStringLiteral(" Log in"),
                           QString());
    const QStringList employees = SelectFormEmployees(s);
    LineCollector lines;
    RunWindow& window = r.window ? *r.window : lines;
    if (runCode == QLatin1String("S")) {
        PayRunClearing(r.prompt).ClearRun(s, s.period.editPeriod, QStringLiteral("S"), employees, window);
        if (HasEndMonthCycle(db, s.period.editPeriod))
            out.notice = QStringLiteral("Please double check the CPF contribution is correct as you have cleared the Special Runs!");
    } else {
        PayRunOptions o = BaseRunOptions(s, runCode, QString(), QString());
        o.employeeCodes = employees;
        ClearAllowanceCodeAndRecalculate(db, s.run, o, r.steps, r.prompt, c.code.trimmed(), window);
    }
    out.cleared = true;
    return out;
}

} // namespace velto::payrun
