#pragma once
// Runs formula scripts for a pay run, a pay-record edit or a report: one
// formula engine with the formula helpers, the `value` variable and the
// formula variables registered, kept for the whole run so that each
// distinct script is read only once.

#include "payrules/formula_text.h"
#include "payrules/formula_variables.h"
#include "platform/script/engine.h"

#include <QString>

namespace velto::ui {
class Prompt;
}

namespace velto::payrules {

// Where a maintenance user's copy of the last script goes.
struct FormulaRunContext {
    QString workFolder;            // the session's work folder; empty: no copy
    bool maintenanceUser = false;  // only the maintenance user gets the copy
};

class FormulaScriptRunner {
public:
    FormulaScriptRunner();

    script::Engine& engine() { return engine_; }
    FormulaVariables& variables() { return variables_; }

    // Runs GetValue of the script and sets result to its value as text.
    // On a syntax or run-time error returns false, leaves result as it
    // was and keeps the message (with line and column) in scriptError().
    // After a successful run the maintenance user finds the script in
    // "scripts.txt" of the work folder.
    bool RunScript(const QString& script, QString& result, const FormulaRunContext& context);
    const QString& scriptError() const { return scriptError_; }

    // An item's formula as text: the script of the kind (see ScriptForKind)
    // run, "0.00" when there is none or it fails. The maintenance user is
    // shown an advance's script and a code without an allowance row. The
    // caps of the result and the variables' loading are the caller's.
    // After a failure formulaError() holds the interpreter's message.
    QString EvaluateFormulaScript(const QString& kind, const FormulaSources& sources, const ItemAmountLookup& amountOf,
                                  const FormulaRunContext& context, ui::Prompt& prompt);
    // Why the last EvaluateFormulaScript paid 0.00 for a failed script;
    // empty when it ran (or there was no script).
    const QString& formulaError() const { return formulaError_; }

    // The file the maintenance user's copy is written to.
    static QString traceFilePath(const QString& workFolder);

private:
    script::Engine engine_;
    FormulaVariables variables_;
    QString scriptError_;
    QString formulaError_;
};

} // namespace velto::payrules
