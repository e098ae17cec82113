#pragma once
// The salary-scale limit check of a career record: the salary against the
// scale's limits for the employee's statutory class, and the increment a
// promotion takes.

#include "platform/money.h"

#include <QString>
#include <optional>

namespace velto::ui {
class Prompt;
}

namespace velto::common {

// One WageCode row's limits, by class.
struct WageScaleLimits {
    Money cpfMin, cpfMax, cpfIncre;
    Money levyMin, levyMax, levyIncre;
    Money nMin, nMax, nIncre;
};

struct SalaryRangeInput {
    QString careerCode;                      // "PROMO": promotion mode
    QString scaleCode;
    QString sex;
    Money salary;
    std::optional<WageScaleLimits> scale;    // the (scale, sex) row, if any
    std::optional<QString> levyCategory;     // CATEGORY of the employee's class, if listed
    bool masterUser = false;
};

// Promotion mode: the increment to apply; otherwise 0. A salary outside the
// limits raises velto::InputError, except for the master user, who is told
// and goes on.
Money CheckSalaryRange(const SalaryRangeInput& in, ui::Prompt& prompt);

} // namespace velto::common
