#include "payengine/run_rules.h"

#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::payrun {

namespace {

// Dates as the rules compare them: an empty date counts as day 0.
qint64 dv(QDate d) { return d.isValid() ? QDate(1899, 12, 30).daysTo(d) : 0; }

bool semiMonthly(const SetupRow& employeeRow) { return employeeRow.text(QStringLiteral("IS_SEMI_MTH")) == QLatin1String("T"); }

} // namespace

QString GetTerminationCode(const RecordKey& key, const RunDates& window, const SetupRow& employeeRow, const Variants& variants)
{
    const SetupRow& e = employeeRow;
    const qint64 t = dv(e.date(QStringLiteral("TERMINATION_DATE")));
    const qint64 l = dv(e.date(QStringLiteral("LAST_PAYMENT_DATE")));
    const qint64 h = dv(e.date(QStringLiteral("HIRED_DATE")));
    const qint64 s = dv(window.RunStartDate), m = dv(window.RunMidDate), en = dv(window.RunEndDate);
    if (key.RunCode == QLatin1String("E") && semiMonthly(employeeRow) && s <= t && t <= m && m < l && l <= en)
        return QStringLiteral("NT");
    if (t != 0 && t < s)
        return l >= s ? QStringLiteral("NT") : QStringLiteral("T");
    if (h > m && key.RunCode == QLatin1String("M"))
        return variants.basicByHalfMonthWorkingDays ? QStringLiteral("C") : QStringLiteral("NA");
    if (h > en)
        return QStringLiteral("NA");
    if (s <= t && t <= m)
        return QStringLiteral("M");
    if (s <= h && h <= en)
        return QStringLiteral("C");
    return QStringLiteral("N");
}

bool TerminatedInRunPeriod(const RecordKey& key, const RunDates& window, const SetupRow& employeeRow)
{
    const qint64 t = dv(employeeRow.date(QStringLiteral("TERMINATION_DATE")));
    const qint64 s = dv(window.RunStartDate), m = dv(window.RunMidDate), e = dv(window.RunEndDate);
    if (!semiMonthly(employeeRow))
        return s <= t && t <= e;
    if (key.RunCode == QLatin1String("M"))
        return s <= t && t <= m;
    if (key.RunCode == QLatin1String("E"))
        return m < t && t <= e;
    return false;
}

bool IsNotSemiMonthly(const SetupRow& employeeRow) { return !semiMonthly(employeeRow); }

bool IsPaymentStopped(const SetupRow& employeeRow) { return employeeRow.text(QStringLiteral("STOP_IND")) == QLatin1String("E"); }

QString GetRecordLockStatus(db::Database& db, const RunSetup& setup, const RecordKey& key)
{
    if (const auto& company = setup.companyParameters) {
        if (company->text(QStringLiteral("LOCK")) == QLatin1String("T")
            && company->text(QStringLiteral("LOCKPERIOD")).trimmed().toInt() >= key.Period.toInt())
            return QStringLiteral("Y");
    }
    db::Query q(db, QStringLiteral("SELECT ISLOCK FROM P_HTRX WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE"));
    q.bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("CYCLE"), key.RunCode);
    q.open();
    return !q.eof() && q.boolean(QStringLiteral("ISLOCK")) ? QStringLiteral("Y") : QStringLiteral("N");
}

void ConvertFundClassToPr(db::Database& db, const RecordKey& key, SetupRow& employeeRow, CpfState& cpf)
{
    static const QStringList kept = {"NONE", "PR_ER", "PR", "PENSION", "CSM", "MPF", "FIX", "VOL1", "VOL2", "VOL3",
                                     "VOL4", "VOL5", "PEN", "NPE", "CLASS1", "COW"};
    QDate p = employeeRow.date(QStringLiteral("PR_APPROVE_DATE"));
    const QDate levyToPr = employeeRow.date(QStringLiteral("FWL_TO_PR_DATE"));
    if (p.isValid() && cpf.FundClass == QLatin1String("NONE")) {
        // approved PR
    } else if (levyToPr.isValid() && !kept.contains(cpf.FundClass)) {
        p = levyToPr;
    } else {
        return;
    }
    // The month of the date itself keeps the old class.
    if (key.Period <= p.toString(QStringLiteral("yyyyMM")))
        return;
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET FUND_LEVY='PR' WHERE EMP_NO=:EMP"),
                   {{QStringLiteral("EMP"), key.EmpCode}});
    employeeRow.set(QStringLiteral("FUND_LEVY"), QStringLiteral("PR"));
    cpf.FundClass = QStringLiteral("PR");
}

void LoadSdfParameters(const EmployeeServices& env, const EmployeeInputs& in, FundState& funds, ui::Prompt& prompt)
{
    const RunSetup& s = env.setup();
    const SetupRow current = s.companyParameters.value_or(SetupRow());
    auto take = [&funds](const SetupRow& r) {
        funds.SdfWageCeiling = r.money(QStringLiteral("SDF_MAX"));
        funds.SdfRate = r.money(QStringLiteral("SDF"));
        funds.SdfMinimum = r.money(QStringLiteral("SDF_MIN"));
    };
    const QString& period = in.key.Period;
    const QString invalidYear = QStringLiteral("Invalid Database Year !");
    auto yearDiffers = [&env](const SetupRow& r) { return r.text(QStringLiteral("YEAR")) != env.sessionYear; };
    if (period >= QLatin1String("200810")) {
        take(current);
        if (funds.SdfRate.raw() > 0) {
            funds.SdfWageCeiling = Money::fromUnits(4500);
            funds.SdfRate = Money::fromRaw(2500);
            funds.SdfMinimum = Money::fromUnits(2);
        }
    } else if ((period >= QLatin1String("200509") && period <= QLatin1String("200512"))
               || (period >= QLatin1String("200407") && period <= QLatin1String("200412"))) {
        const bool y2005 = period >= QLatin1String("200509");
        const Money ceiling = Money::fromUnits(y2005 ? 2000 : 1800);
        take(s.nextYearParameters.value_or(SetupRow()));
        if (funds.SdfRate == Money::fromUnits(1) && funds.SdfWageCeiling != ceiling)
            prompt.info(y2005 ? QStringLiteral("SDF Ceiling must set to 2000 !") : QStringLiteral("SDF Ceiling must set to 1800 !"));
        if (yearDiffers(current))
            prompt.info(invalidYear);
    } else if (period >= QLatin1String("200001") && period <= QLatin1String("200006")) {
        take(s.previousYearParameters.value_or(SetupRow()));
        if (yearDiffers(current))
            prompt.info(invalidYear);
    } else if (yearDiffers(current)) {
        prompt.info(QStringLiteral("Error Code : 100 Invalid Database year found ! ") + env.sessionYear);
    } else {
        take(current);
    }
}

} // namespace velto::payrun
