#include "common/records/salary_scale_check.h"

#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::common {

Money CheckSalaryRange(const SalaryRangeInput& in, ui::Prompt& prompt)
{
    if (!in.scale) {
        prompt.info(in.scaleCode + QStringLiteral(" Code not found! ") + in.sex);
        return Money();
    }
    if (!in.levyCategory)
        return Money();
    const WageScaleLimits& s = *in.scale;
    Money min = s.cpfMin, max = s.cpfMax, incre = s.cpfIncre;
    if (*in.levyCategory == QLatin1String("FWL")) {
        min = s.levyMin;
        max = s.levyMax;
        incre = s.levyIncre;
    } else if (*in.levyCategory == QLatin1String("NON")) {
        min = s.nMin;
        max = s.nMax;
        incre = s.nIncre;
    }
    auto refuse = [&](const QString& error, const QString& masterNote) {
        if (!in.masterUser)
            throw InputError(error);
        prompt.info(masterNote);
    };
    if (in.careerCode != QLatin1String("PROMO")) {
        if (in.salary > max)
            refuse(QStringLiteral("Max Salary exceed!"), QStringLiteral("Max Salary exceed!,press any key to continue."));
        else if (in.salary < min)
            refuse(in.salary.toString(2) + QStringLiteral(" is Below Min Salary ") + min.toString(2),
                   QStringLiteral("Salary Below Min Salary!,press any key to continue."));
        return Money();
    }
    if (in.salary + incre > max) {
        const Money room = max - in.salary;
        if (room.isNegative()) {
            refuse(QStringLiteral("Max Salary exceed!"), QStringLiteral("Max Salary exceed!,press any key to continue."));
            return Money();
        }
        return room;
    }
    return incre;
}

} // namespace velto::common
