#include "payrun/supplementary_run_service.h"

#include "common/session/session.h"
#include "payrun/pay_run_start.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/logon/period_lock.h"

namespace velto::payrun {

namespace {

bool supplementaryWeekCycle(const QString& c)
{
    return c.size() == 1 && c.at(0) >= QLatin1Char('1') && c.at(0) <= QLatin1Char('5');
}

QString supplementaryPeriodCode(const QString& payPeriod)
{
    if (payPeriod == QLatin1String("Mid Month"))
        return QStringLiteral("M");
    if (payPeriod == QLatin1String("End Month"))
        return QStringLiteral("E");
    return QStringLiteral("S");
}

// The last day of the login month as a date.
QDate supplementaryMonthEnd(const QString& period)
{
    const QDate first(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    return first.addMonths(1).addDays(-1);
}

} // namespace

SupplementaryParameters ReadSupplementaryParameters(db::Database& db)
{
    SupplementaryParameters p;
    db::Query q(db, QStringLiteral("SELECT * FROM PAYPARA ORDER BY RID"));
    q.open();
    if (q.eof())
        return p;
    const auto text = [&](const char* c) { return q.text(QLatin1String(c)).trimmed(); };
    p.annualCode = text("ANNUALCODE");
    p.dayEncash = text("DAYENCASH");
    p.encashMethod = text("ENCASH_MTD");
    p.cycle = text("CYCLE");
    p.advanceCode = text("ALWCODE1");
    p.deductionCode = text("ALWCODE2");
    p.festival = text("FESTIVAL");
    p.payMode = text("PAYMODE");
    p.payAmount = q.money(QStringLiteral("PAYAMT"));
    p.repayMonths = text("REPAYMTH");
    p.baseType = text("STYPE");
    p.vizCode = text("CVPCODE");
    p.vizMonth = text("VIZ_MONTH");
    p.serviceAwardCode = text("SVSCODE");
    p.cfCode = text("CFCODE");
    p.cfAmount = q.money(QStringLiteral("CFAMOUNT"));
    return p;
}

void SaveSupplementaryParameters(db::Database& db, const SupplementaryParameters& p)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAYPARA")).asInt() == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO PAYPARA (ANNUALCODE) VALUES ('')"));
    db::Query u(db, QStringLiteral(
        "UPDATE PAYPARA SET ANNUALCODE=:ANNUALCODE, DAYENCASH=:DAYENCASH, ENCASH_MTD=:ENCASH_MTD, CYCLE=:CYCLE, "
        "ALWCODE1=:ALWCODE1, ALWCODE2=:ALWCODE2, FESTIVAL=:FESTIVAL, PAYMODE=:PAYMODE, PAYAMT=:PAYAMT, "
        "REPAYMTH=:REPAYMTH, STYPE=:STYPE, CVPCODE=:CVPCODE, VIZ_MONTH=:VIZ_MONTH, SVSCODE=:SVSCODE, "
        "CFCODE=:CFCODE, CFAMOUNT=:CFAMOUNT WHERE RID=(SELECT MIN(RID) FROM PAYPARA)"));
    u.bind(QStringLiteral("ANNUALCODE"), p.annualCode.left(8))
        .bind(QStringLiteral("DAYENCASH"), p.dayEncash.left(3))
        .bind(QStringLiteral("ENCASH_MTD"), p.encashMethod.left(1))
        .bind(QStringLiteral("CYCLE"), p.cycle.left(1))
        .bind(QStringLiteral("ALWCODE1"), p.advanceCode.left(8))
        .bind(QStringLiteral("ALWCODE2"), p.deductionCode.left(8))
        .bind(QStringLiteral("FESTIVAL"), p.festival.left(1))
        .bind(QStringLiteral("PAYMODE"), p.payMode.left(1))
        .bind(QStringLiteral("PAYAMT"), p.payAmount)
        .bind(QStringLiteral("REPAYMTH"), p.repayMonths.left(1))
        .bind(QStringLiteral("STYPE"), p.baseType.left(1))
        .bind(QStringLiteral("CVPCODE"), p.vizCode.left(8))
        .bind(QStringLiteral("VIZ_MONTH"), p.vizMonth.left(1))
        .bind(QStringLiteral("SVSCODE"), p.serviceAwardCode.left(8))
        .bind(QStringLiteral("CFCODE"), p.cfCode.left(8))
        .bind(QStringLiteral("CFAMOUNT"), p.cfAmount);
    u.exec();
}

SupplementaryParameters WithOpeningDefaults(SupplementaryParameters p, const QString& kind)
{
    p.baseType = QStringLiteral("B");
    if (kind == QLatin1String("ENC")) {
        if (p.dayEncash.isEmpty())
            p.dayEncash = QStringLiteral("0");
        if (p.encashMethod.isEmpty())
            p.encashMethod = QStringLiteral("C");
        if (p.cycle.isEmpty())
            p.cycle = QStringLiteral("S");
        if (p.annualCode.isEmpty())
            p.annualCode = QStringLiteral("&ANL");
    }
    return p;
}

QString SupplementaryRunKind(const SupplementaryChoices& c)
{
    if (c.kind == QLatin1String("LEA"))
        return QStringLiteral("LV");
    if (c.kind == QLatin1String("ENC") && c.paymentMode == QLatin1String("D"))
        return QStringLiteral("DEDLV");
    return c.kind;
}

QString SupplementaryRunCode(const SupplementaryChoices& c, const QString& loginCycle)
{
    if (c.kind == QLatin1String("MED") && !supplementaryWeekCycle(loginCycle))
        return supplementaryPeriodCode(c.claimPayPeriod);
    if (c.kind == QLatin1String("ADV"))
        return supplementaryPeriodCode(c.festivalPayPeriod);
    return loginCycle;
}

QString SupplementaryCaption(const QString& kind, const QString& period)
{
    if (kind == QLatin1String("VIZ"))
        return QStringLiteral("VIZ Processing for period ") + period;
    if (kind == QLatin1String("LEA"))
        return QStringLiteral("Leave Transfer for period ") + period;
    if (kind == QLatin1String("ENC"))
        return QStringLiteral("Leave Encashment for period ") + period;
    if (kind == QLatin1String("MED"))
        return QStringLiteral("Medical Claim Transfer for period ") + period;
    if (kind == QLatin1String("ADV"))
        return QStringLiteral("Festival advance for period ") + period;
    if (kind == QLatin1String("SVS"))
        return QStringLiteral("Service Award for period ") + period;
    return QStringLiteral("Leave Transfer");
}

QString SupplementaryParametersProblem(db::Database& db, const QString& year, const QString& kind,
                                       const SupplementaryParameters& p)
{
    const auto code = [&](const QString& c) { return IsAllowanceCodeOfYear(db, year, c); };
    const auto oneOf = [](const QString& v, const char* letters) {
        return v.size() == 1 && QString::fromLatin1(letters).contains(v.at(0));
    };
    if (kind == QLatin1String("SVS")) {
        if (!code(p.serviceAwardCode))
            return QStringLiteral("Invalid Allowance code !");
    } else if (kind == QLatin1String("VIZ")) {
        if (!code(p.vizCode))
            return QStringLiteral("Invalid Allowance code !");
        if (p.vizMonth != QLatin1String("6") && p.vizMonth != QLatin1String("7"))
            return QStringLiteral("Invalid VIZ month !");
    } else if (kind == QLatin1String("ADV")) {
        if (!code(p.advanceCode))
            return QStringLiteral("Invalid Allowance code !");
        if (!code(p.deductionCode))
            return QStringLiteral("Invalid Deduction code !");
        if (!oneOf(p.festival, "CXDH"))
            return QStringLiteral("Invalid Festival Advance code !");
        if (!oneOf(p.cycle, "ES"))
            return QStringLiteral("Invalid deduction cycle !");
        // Compared as text, as stored: "1" to "5".
        if (p.repayMonths < QLatin1String("1") || p.repayMonths > QLatin1String("5"))
            return QStringLiteral("Invalid repayment frequency !");
        if (!oneOf(p.baseType, "BGM"))
            return QStringLiteral("Invalid Advance Calculation By Indicator!");
    }
    return QString();
}

PayRunOptions SupplementaryRunOptionsFor(common::Session& s, const SupplementaryChoices& c,
                                         const SupplementaryParameters& p)
{
    PayRunOptions o = BaseRunOptions(s, SupplementaryRunCode(c, s.EditCycle), SupplementaryRunKind(c),
                                     QStringLiteral(" - [Process : ") + c.kind + QStringLiteral(" ]"));
    o.recomputeRecurringRows = c.prorate;
    AdvanceRunOptions& a = o.advance;
    a.rounding = c.rounding - 1;
    a.vizMonths = p.vizMonth.toInt();
    a.vizCode = p.vizCode;
    a.serviceAwardCode = p.serviceAwardCode;
    a.cfCode = p.cfCode;
    a.cfAmount = p.cfAmount;
    a.baseType = p.baseType;
    a.payMode = p.payMode;
    a.payAmount = p.payAmount;
    a.advanceCode = p.advanceCode;
    a.repaymentCode = p.deductionCode;
    a.deductionCycle = p.cycle;
    a.repaymentMonths = p.repayMonths.toInt();
    if (c.kind == QLatin1String("ENC")) {
        EncashmentOptions& e = o.encashment;
        e.period = c.cutOffPeriod;
        e.byPercentage = c.encashBy == QLatin1String("P") ? Money::fromUnits(1) : Money();
        Money days = Money::parse(p.dayEncash).value_or(Money());
        if (days.isNegative())
            days = -days;
        // A deduction takes the days away, however they were typed.
        e.days = c.paymentMode == QLatin1String("D") ? -days : days;
        e.terminationMarker = c.paymentMode == QLatin1String("D") ? c.servicePointChoice : p.encashMethod;
        e.itemCode = p.annualCode;
    }
    return o;
}

PayRunResult RunSupplementary(RunStart& r, const SupplementaryChoices& c, const SupplementaryParameters& p)
{
    common::Session& s = r.session;
    db::Database& db = s.database();
    if (!HasYearParameters(s))
        r.prompt.info(QStringLiteral("Database Year not defined ! "));
    common::SqlFilter extra;
    if (c.kind == QLatin1String("ADV")) {
        extra.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO IN (SELECT EMPLOYMT.EMP_NO FROM EMPLOYMT WHERE "
                                        "EMPLOYMT.FESTIVAL_ADVANCE = "));
        extra.appendText(extra.addParam(p.festival) + QStringLiteral(")"));
        if (c.processOption == QLatin1String("E")) {
            extra.appendText(QStringLiteral(" AND (EMPLOYEE.CONFIRM_ON_DATE IS NOT NULL AND EMPLOYEE.CONFIRM_ON_DATE <= "));
            extra.appendText(extra.addParam(supplementaryMonthEnd(s.EditPeriod)) + QStringLiteral(")"));
        }
    }
    if (s.customer.is(QStringLiteral("VIZ")))
        extra.appendText(QStringLiteral(" AND EMPLOYEE.VIZ_SCHEME='T'"));
    PayRunOptions o = SupplementaryRunOptionsFor(s, c, p);
    o.employeeCodes = SelectFormEmployees(s, extra);
    shell::LockPriorPeriod(s);
    if (c.kind == QLatin1String("SVS") || c.kind == QLatin1String("ENC"))
        SaveSupplementaryParameters(db, p);
    const QString problem = SupplementaryParametersProblem(db, s.PeriodYear, c.kind, p);
    if (!problem.isEmpty())
        throw InputError(problem);
    if (c.kind == QLatin1String("ADV")) {
        SaveSupplementaryParameters(db, p);
        MarkRunCycle(db, s.EditPeriod, o.runCode, c.contributeFunds, QStringLiteral("C"));
        if (c.processOption == QLatin1String("E")) {
            // The confirmation test of the run reads the login month.
            o.runYear = s.PeriodYear.toInt();
        }
    }
    if (c.kind == QLatin1String("SVS") && db.tableExists(QStringLiteral("AUTOSET"))) {
        db::Query m(db, QStringLiteral("SELECT ENABLED, [VALUE] FROM AUTOSET WHERE RPTTYPE='SVS' ORDER BY REPCODE"));
        for (m.open(); !m.eof(); m.next())
            o.advance.milestones.push_back({m.value(QStringLiteral("ENABLED")).asBool(),
                                            int(m.integer(QStringLiteral("VALUE")))});
    }
    return runPayroll(db, RunSessionOf(s), o, r.steps, r.prompt, r.progress, r.window);
}

} // namespace velto::payrun
