#include "employee/salary_scale_rules.h"
#include "employee/customer_variants.h"

#include "common/records/salary_scale_check.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDate>

namespace velto::employee {

using db::Query;

QString SalaryScaleYear(db::Database& db, const QString& loginPeriod)
{
    const QDate first(loginPeriod.left(4).toInt(), qMax(1, loginPeriod.mid(4, 2).toInt()), 1);
    if (db.tableExists(QStringLiteral("LEAVESET"))) {
        Query q(db, QStringLiteral("SELECT PERIOD FROM LEAVESET WHERE START_DATE <= :D AND END_DATE >= :D ORDER BY PERIOD"));
        q.bind(QStringLiteral("D"), first);
        q.open();
        if (!q.eof() && !q.text(QStringLiteral("PERIOD")).trimmed().isEmpty())
            return q.text(QStringLiteral("PERIOD")).trimmed();
    }
    return loginPeriod.left(4);
}

std::optional<QString> ApplySalaryScaleStep(db::Database& db, const QString& year, const QString& scale, qint64 step,
                                            CareerFigures& f)
{
    if (scale.trimmed().isEmpty() || step == 0)
        return std::nullopt;
    Query q(db, QStringLiteral("SELECT [VALUE] FROM SCALETBL WHERE NYEAR = :Y AND CODE = :C AND STEP = :S"));
    q.bind(QStringLiteral("Y"), year);
    q.bind(QStringLiteral("C"), scale.trimmed());
    q.bind(QStringLiteral("S"), step);
    q.open();
    if (q.eof())
        return QStringLiteral("System unable to locate SALARY SCALE : ") + scale.trimmed() + QStringLiteral("STEP : ")
               + QString::number(step);
    const Money value = q.money(QStringLiteral("VALUE"));
    if (!f.oldSalary.isZero()) {
        f.incrementAmt = value - f.oldSalary;
        f.newSalary = f.oldSalary + f.incrementAmt;
    } else {
        f.oldSalary = value;
        f.newSalary = value;
        f.incrementAmt = Money();
    }
    return std::nullopt;
}

bool SalaryScaleCheckActive(db::Database& db)
{
    if (!db.tableExists(QStringLiteral("WAGECODE")))
        return false;
    Query q(db, QStringLiteral("SELECT WAGE_CODE FROM WAGECODE"));
    q.open();
    return !q.eof();
}

namespace {

std::optional<common::WageScaleLimits> scaleBandOf(db::Database& db, const QString& scale, const QString& sex)
{
    Query q(db, QStringLiteral("SELECT * FROM WAGECODE WHERE WAGE_CODE = :W AND SEX = :S ORDER BY [FROM], [TO]"));
    q.bind(QStringLiteral("W"), scale);
    q.bind(QStringLiteral("S"), sex);
    q.open();
    if (q.eof())
        return std::nullopt;
    // Float columns: amounts are read at cents.
    const auto amount = [&](const char* c) { return q.value(QLatin1String(c)).asMoney().rounded(2); };
    common::WageScaleLimits l;
    l.cpfMin = amount("CPF_MIN");
    l.cpfMax = amount("CPF_MAX");
    l.cpfIncre = amount("CPF_INCRE");
    l.levyMin = amount("LEVY_MIN");
    l.levyMax = amount("LEVY_MAX");
    l.levyIncre = amount("LEVY_INCRE");
    l.nMin = amount("N_MIN");
    l.nMax = amount("N_MAX");
    l.nIncre = amount("N_INCRE");
    return l;
}

std::optional<QString> levyCategoryOf(db::Database& db, const QString& fundLevy, int year)
{
    if (!db.tableExists(QStringLiteral("FW_LEVY")))
        return std::nullopt;
    Query q(db, QStringLiteral("SELECT CATEGORY FROM FW_LEVY WHERE [YEAR] = :Y AND CLASS = :C ORDER BY CATEGORY"));
    q.bind(QStringLiteral("Y"), QString::number(year));
    q.bind(QStringLiteral("C"), fundLevy);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.text(QStringLiteral("CATEGORY")).trimmed();
}

bool isOptionalProgressionCode(db::Database& db, const QString& code)
{
    if (code == QLatin1String("PROMO"))
        return false;
    Query q(db, QStringLiteral("SELECT SELECTED FROM CODE WHERE CATEGORY = 'PRO' AND CODE = :C"));
    q.bind(QStringLiteral("C"), code);
    q.open();
    return !q.eof() && q.text(QStringLiteral("SELECTED")).trimmed() != QLatin1String("Y");
}

} // namespace

bool CheckCareerSalaryScale(db::Database& db, const SalaryScaleCheck& in, const MvcSettings& mvc, CareerFigures& f,
                            ui::Prompt& prompt)
{
    if (in.sex.trimmed().isEmpty())
        return false;
    if (Variants::of(in.customer).optionalProgressionWithoutScale && isOptionalProgressionCode(db, f.code))
        return false;
    const QString scale = in.scale.trimmed();
    common::SalaryRangeInput range;
    range.scaleCode = scale;
    range.sex = in.sex.trimmed();
    range.scale = scaleBandOf(db, scale, range.sex);
    if (!range.scale) {
        prompt.info(scale + QStringLiteral(" Unable to locate in the Salary Scale Table!") + QStringLiteral("\n\r")
                    + QStringLiteral("To deactivate the checking, make sure WageCode setup has empty record"));
        return false;
    }
    range.levyCategory = levyCategoryOf(db, in.fundLevy.trimmed(), in.year);
    range.masterUser = in.masterUser;
    range.careerCode = f.code;
    const bool promotion = f.code == QLatin1String("PROMO");
    range.salary = promotion ? f.oldSalary : f.newSalary;
    const Money proposed = common::CheckSalaryRange(range, prompt);
    if (!promotion)
        return false;
    Money increment = proposed;
    if (in.masterUser && !(!proposed.isZero() && proposed >= f.incrementAmt)
        && prompt.confirm(QStringLiteral("Do you wish to overide increment amount?")))
        increment = f.incrementAmt;
    const bool changed = increment != f.incrementAmt;
    f.incrementAmt = increment;
    applyIncrementAmount(f, mvc);
    range.careerCode.clear();
    range.salary = f.newSalary;
    common::CheckSalaryRange(range, prompt);
    return changed;
}

} // namespace velto::employee
