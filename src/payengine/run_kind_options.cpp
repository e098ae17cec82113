#include "payengine/run_kind_options.h"

#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

BonusDefinition ReadBonusDefinition(db::Database& db, const QString& code)
{
    BonusDefinition d;
    d.code = code;
    db::Query q(db, QStringLiteral("SELECT * FROM BOTABLE WHERE CODE=:CODE ORDER BY RID"));
    q.bind(QStringLiteral("CODE"), code);
    q.open();
    if (q.eof())
        return d;
    const auto text = [&](const char* c) { return q.text(QLatin1String(c)).trimmed(); };
    const auto number = [&](const char* c) { return common::RoundDec(4, q.money(QLatin1String(c))); };
    d.year = int(q.integer(QStringLiteral("YEAR")));
    d.month = int(q.integer(QStringLiteral("MONTH")));
    d.year2 = int(q.integer(QStringLiteral("YEAR2")));
    d.month2 = int(q.integer(QStringLiteral("MONTH2")));
    d.factor = number("FACTOR");
    d.bonusPayment = int(q.integer(QStringLiteral("BONUS_PAYMENT")));
    d.bonusAmount = common::RoundDec(2, q.money(QStringLiteral("BONUS_AMT")));
    d.rounding = int(q.integer(QStringLiteral("ROUNDING")));
    d.hiredBefore = q.date(QStringLiteral("HIRED_BEFORE"));
    d.terminateAfter = q.date(QStringLiteral("TERMINATE_AFTER"));
    d.unionTable = text("UNIONTABLE") == QLatin1String("T");
    d.unionCode = text("UNIONCODE");
    d.varBonus1 = text("VARBONUS1");
    d.varBonus2 = text("VARBONUS2");
    return d;
}

AdvanceRunOptions ReadAdvanceRunOptions(db::Database& db)
{
    AdvanceRunOptions o;
    db::Query q(db, QStringLiteral("SELECT * FROM PAYPARA ORDER BY RID"));
    q.open();
    if (q.eof())
        return o;
    const auto text = [&](const char* c) { return q.text(QLatin1String(c)).trimmed(); };
    o.vizMonths = text("VIZ_MONTH").toInt();
    o.vizCode = text("CVPCODE");
    o.serviceAwardCode = text("SVSCODE");
    o.cfCode = text("CFCODE");
    o.cfAmount = q.money(QStringLiteral("CFAMOUNT"));
    o.baseType = text("STYPE");
    o.payMode = text("PAYMODE");
    o.payAmount = q.money(QStringLiteral("PAYAMT"));
    o.advanceCode = text("ALWCODE1");
    o.repaymentCode = text("ALWCODE2");
    o.deductionCycle = text("CYCLE");
    o.repaymentMonths = text("REPAYMTH").toInt();
    o.specialAdvanceCode = text("ADVCODE");
    o.specialAdvanceAmount = q.money(QStringLiteral("ADVANCE_AMOUNT"));
    return o;
}

QString AdvanceRunOptionsProblem(const AdvanceRunOptions& o, const QString& kind,
                                 const std::function<bool(const QString&)>& codeExists)
{
    const auto exists = [&](const QString& code) { return !code.isEmpty() && (!codeExists || codeExists(code)); };
    if (kind == QLatin1String("VIZ")) {
        if (o.vizMonths != 6 && o.vizMonths != 7)
            return QStringLiteral("Invalid VIZ month !");
        if (!exists(o.vizCode))
            return QStringLiteral("Invalid Allowance code !");
    } else if (kind == QLatin1String("SVS")) {
        if (!exists(o.serviceAwardCode))
            return QStringLiteral("Invalid Allowance code !");
    } else if (kind == QLatin1String("ADV")) {
        if (o.repaymentMonths < 1 || o.repaymentMonths > 5)
            return QStringLiteral("Invalid repayment frequency !");
        if (o.baseType != QLatin1String("B") && o.baseType != QLatin1String("G") && o.baseType != QLatin1String("M"))
            return QStringLiteral("Invalid Advance Calculation By Indicator!");
        if (o.deductionCycle != QLatin1String("E") && o.deductionCycle != QLatin1String("S"))
            return QStringLiteral("Invalid deduction cycle !");
        if (!exists(o.advanceCode))
            return QStringLiteral("Invalid Allowance code !");
        if (!exists(o.repaymentCode))
            return QStringLiteral("Invalid Deduction code !");
    }
    return QString();
}

} // namespace velto::payrun
