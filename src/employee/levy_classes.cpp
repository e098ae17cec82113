#include "employee/levy_classes.h"

#include "employee/employee_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::employee {

int levyClassYear(int loginYear)
{
    return loginYear >= 2006 && loginYear <= 2008 ? loginYear + 1 : loginYear;
}

LevyClassList LevyClassList::load(db::Database& db, int loginYear)
{
    QList<LevyClass> out;
    db::Query q(db, QStringLiteral("SELECT CLASS, [DESC], CATEGORY, MIN(MAX_PER_MTH) AS TIER1, MAX(MAX_PER_MTH) AS TIER2 "
                                   "FROM FW_LEVY WHERE [YEAR] = :Y GROUP BY CLASS, [DESC], CATEGORY ORDER BY CLASS"));
    q.bind(QStringLiteral("Y"), QString::number(levyClassYear(loginYear)));
    for (q.open(); !q.eof(); q.next()) {
        LevyClass c;
        c.cls = q.text(QStringLiteral("CLASS")).trimmed();
        c.desc = q.text(QStringLiteral("DESC")).trimmed();
        c.category = q.text(QStringLiteral("CATEGORY")).trimmed();
        c.tier1 = q.money(QStringLiteral("TIER1"));
        c.tier2 = q.money(QStringLiteral("TIER2"));
        out << c;
    }
    return LevyClassList(out);
}

std::optional<LevyClass> LevyClassList::find(const QString& cls) const
{
    const QString key = cls.trimmed();
    for (const LevyClass& c : classes_)
        if (c.cls == key)
            return c;
    return std::nullopt;
}

bool LevyClassList::isForeignWorkerLevy(const QString& cls) const
{
    const auto c = find(cls);
    return c && c->isForeignWorkerLevy();
}

bool LevyClassList::isLevyWithTier(const QString& cls) const
{
    const auto c = find(cls);
    return c && c->isForeignWorkerLevy() && c->tier1 > Money();
}

void LevyClassList::checkFundLevy(const QString& cls) const
{
    if (cls.trimmed().isEmpty())
        throw EmployeeError(QStringLiteral("Fund/Levy code cannot be blank !"));
    if (!find(cls))
        throw EmployeeError(QStringLiteral("Invalid fund/Levy code !"));
}

void LevyClassList::checkTypedClass(const QString& cls) const
{
    if (!find(cls))
        throw EmployeeError(QStringLiteral("Invalid Fund Code !"));
}

QString LevyClassList::ir21Notice(const QString& cls, QDate termination, QDate storedTermination) const
{
    if (!isForeignWorkerLevy(cls) || !termination.isValid() || termination == storedTermination)
        return QString();
    return QStringLiteral("Form IR21 has to be prepared and submitted to IRAS when a foreign employee ceases employment.");
}

} // namespace velto::employee
