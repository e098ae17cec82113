#pragma once
// The formula variables: the columns of the user's `FORTRX` row (A01 ...
// A80, B01 ... B12, DAILY_RATE, HOURLY_RATE, OTRATE), offered to formulas
// by name. A formula reads them as A01 or A01.Value.

#include "platform/db/value.h"
#include "platform/money.h"
#include "platform/script/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace velto::db {
class Database;
}
namespace velto::script {
class Engine;
}

namespace velto::payrules {

// The variable columns of FORTRX, in table order (USERID and RUNID
// excluded).
const QStringList& formulaVariableNames();

// The key of a run's own FORTRX row: unique to the run, whoever else runs
// at the same time under the same user.
QString NewFormulaRunId();

// A FORTRX row of variables as the table gives it back: the values by
// upper-case column name, each of the kind its column stores (text for B01
// and B02, a real for the day and hour rates, an amount for the others); a
// column not in it holds 0 or "".
using FormulaVariableRow = QHash<QString, db::Value>;

// The variables as one formula engine sees them: registered into the engine
// when constructed (0, or "" for the text columns B01 and B02), loaded from
// the user's row before an employee's formulas run.
class FormulaVariables {
public:
    explicit FormulaVariables(script::Engine& engine);

    // The user's FORTRX row of the run (runId empty: the user's row outside
    // a run); every variable 0 / "" when there is none.
    void load(db::Database& db, const QString& userId, const QString& runId = QString());
    // The same from a row held in memory (none: every variable 0 / "").
    void load(const FormulaVariableRow* row);
    // Raises InputError for a name that is not a formula variable.
    void set(const QString& name, const script::Value& value);
    script::Value get(const QString& name) const;
    // SetVariableValue (below) that the formulas of this engine see at once.
    void SetVariableValue(db::Database& db, const QString& userId, const QString& name, Money amount,
                          const QString& runId = QString());

private:
    // Each variable from its column's value as the row gives it back.
    template <class ValueOf>
    void assign(bool found, ValueOf&& valueOf);
    script::Value& slot(const QString& name) const;
    std::vector<std::pair<QString, script::Value*>> vars_;   // upper-case name, engine's value
};

// Sets one column of the user's FORTRX row of the run to the amount and
// writes it; without a row one is added (USERID and RUNID set, the rest
// empty). Raises InputError for a name that is not a formula variable.
void SetVariableValue(db::Database& db, const QString& userId, const QString& name, Money amount,
                      const QString& runId = QString());

} // namespace velto::payrules
