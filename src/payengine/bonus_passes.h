#pragma once
// The bonus and special-run amounts of one employee: the bonus of the
// run's definition over its qualifying window, written as the bonus item
// (and the variable bonus items) of the run and as the user's row of the
// bonus work table; in a trial only the work row, with the employer CPF the
// bonus would draw. A special run pays a percentage of salary or a fixed
// amount as the run's item.

#include "payengine/employee_state.h"
#include "payrules/bonus_rules.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace velto::db {
class Database;
}

namespace velto::payengine {
class PayItemStore;
}

namespace velto::payrun {

class EmployeeServices;
class StatutorySteps;

// The user's bonus factor rows (BONUSTRX) as every employee of a bonus run
// asks them: read once a transaction (the run's batch) while nothing wrote
// the table through the connection since, where each employee asked the
// server twice.
class BonusFactorRows {
public:
    explicit BonusFactorRows(db::Database& db);
    // The first row (in RID order) of the user's of the type, category and
    // employee, as the bonus computation matches them.
    std::optional<payrules::BonusOverride> find(const QString& user, const QString& type, const QString& category,
                                                const QString& empNo);

private:
    static QString keyOf(const QString& type, const QString& category, const QString& empNo);
    db::Database& db_;
    QString user_;
    quint64 transaction_ = 0;
    quint64 seq_ = 0;
    bool valid_ = false;
    // By type, category and employee: the first row's values.
    QHash<QString, payrules::BonusOverride> rows_;
};

// The bonus of the run's definition over its qualifying window: written
// as the bonus item (and the variable bonus items) of the run and as the
// user's work row, and kept as the record's bonus amount. items: the store
// the run's steps keep the employee's pay items in (none: the items are
// written through one of the computation's own).
void BonusAmountByServicePeriod(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals,
                                payengine::PayItemStore* items = nullptr);
// A bonus trial: the same bonus as the work row only, with the employer
// CPF it would draw; statutory computes that CPF (none: the trial's CPF is
// 0), which leaves the bonus's CPF wages in the CPF group.
void BonusTrialByServicePeriod(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, CpfState& cpf, FundState& funds,
                               OtherCycleTotals& otherCycles, StatutorySteps* statutory);

// "BONUS": the bonus with its items; "SPECIAL": the special amount as the
// run's item. Other kinds: nothing.
void RunBonusItems(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, const QString& kind,
                   payengine::PayItemStore* items = nullptr);

} // namespace velto::payrun
