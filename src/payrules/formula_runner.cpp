#include "payrules/formula_runner.h"

#include "payrules/formula_functions.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QSaveFile>

namespace velto::payrules {

namespace formula_runner_detail {

script::Engine& withFormulaNames(script::Engine& engine)
{
    registerFormulaNames(engine);
    return engine;
}

} // namespace formula_runner_detail

FormulaScriptRunner::FormulaScriptRunner()
    : variables_(formula_runner_detail::withFormulaNames(engine_))
{
}

QString FormulaScriptRunner::traceFilePath(const QString& workFolder)
{
    return QDir(workFolder).filePath(QStringLiteral("scripts.txt"));
}

bool FormulaScriptRunner::RunScript(const QString& script, QString& result, const FormulaRunContext& context)
{
    try {
        result = engine_.evaluate(script);
    } catch (const script::ScriptError& e) {
        scriptError_ = e.message();
        return false;
    }
    if (context.maintenanceUser && !context.workFolder.isEmpty()) {
        // A copy for looking at; a folder that cannot be written does not
        // change the formula's value.
        QSaveFile f(traceFilePath(context.workFolder));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(script.toUtf8());
            f.commit();
        }
    }
    return true;
}

QString FormulaScriptRunner::EvaluateFormulaScript(const QString& kind, const FormulaSources& sources,
                                                   const ItemAmountLookup& amountOf, const FormulaRunContext& context,
                                                   ui::Prompt& prompt)
{
    const FormulaScript script = ScriptForKind(kind, sources, amountOf);
    if (context.maintenanceUser && !script.maintenanceNote.isEmpty()) prompt.info(script.maintenanceNote);
    QString result = QStringLiteral("0.00");
    formulaError_.clear();
    if (script.text && !RunScript(*script.text, result, context)) {
        formulaError_ = scriptError_.isEmpty() ? QStringLiteral("Script failed") : scriptError_;
        // A failed script may have set the result before failing.
        result = QStringLiteral("0.00");
    }
    return result;
}

} // namespace velto::payrules
