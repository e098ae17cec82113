#include "platform/script/engine.h"

#include "platform/script/nodes.h"

namespace velto::script {

namespace engine_detail {
enum NameKind { FunctionName, ConstantName, VariableName };
}

Engine::Engine()
{
    registerStandardFunctions(*this);
}

Engine::~Engine() = default;

void Engine::checkFree(const QString& upperName, int kind) const
{
    using namespace engine_detail;
    const bool taken = (kind != FunctionName && functions_.count(upperName))
        || (kind != ConstantName && constants_.count(upperName))
        || (kind != VariableName && variables_.count(upperName));
    if (taken) throw Error(QStringLiteral("The script name '%1' is already registered as something else").arg(upperName));
}

void Engine::registerFunction(const QString& name, int minArgs, int maxArgs, NativeFunction fn)
{
    const QString up = name.toUpper();
    checkFree(up, engine_detail::FunctionName);
    auto& slot = functions_[up];
    // An entry keeps its address: read scripts point at it.
    if (!slot) slot = std::make_unique<NativeEntry>();
    slot->name = name;
    slot->minArgs = minArgs;
    slot->maxArgs = maxArgs;
    slot->fn = std::move(fn);
    clearCache();
}

void Engine::registerConstant(const QString& name, const Value& value)
{
    const QString up = name.toUpper();
    checkFree(up, engine_detail::ConstantName);
    constants_[up] = value;
    clearCache();
}

Value& Engine::registerVariable(const QString& name, const Value& initial, bool readOnly)
{
    const QString up = name.toUpper();
    checkFree(up, engine_detail::VariableName);
    auto& entry = variables_[up];
    if (!entry.value) entry.value = std::make_unique<Value>();
    *entry.value = initial;
    entry.readOnly = readOnly;
    clearCache();
    return *entry.value;
}

Value* Engine::findVariable(const QString& name)
{
    auto it = variables_.find(name.toUpper());
    return it == variables_.end() ? nullptr : it->second.value.get();
}

const NativeEntry* Engine::findFunction(const QString& upperName) const
{
    auto it = functions_.find(upperName);
    return it == functions_.end() ? nullptr : it->second.get();
}

const Value* Engine::findConstant(const QString& upperName) const
{
    auto it = constants_.find(upperName);
    return it == constants_.end() ? nullptr : &it->second;
}

const Engine::VariableEntry* Engine::findVariableEntry(const QString& upperName) const
{
    auto it = variables_.find(upperName);
    return it == variables_.end() ? nullptr : &it->second;
}

void Engine::clearCache()
{
    cache_.clear();
    cacheOrder_.clear();
}

std::shared_ptr<const Program> Engine::compile(const QString& text)
{
    if (auto it = cache_.find(text); it != cache_.end()) return it->second;
    std::shared_ptr<const Program> program = parseProgram(text, *this);
    if (cacheCapacity_ <= 0) return program;
    if (int(cache_.size()) >= cacheCapacity_) {
        // Drop the older half; the scripts of one run repeat, so what was
        // read recently is what is needed next.
        const size_t drop = cacheOrder_.size() / 2 + 1;
        for (size_t i = 0; i < drop && i < cacheOrder_.size(); ++i) cache_.erase(cacheOrder_[i]);
        cacheOrder_.erase(cacheOrder_.begin(), cacheOrder_.begin() + qMin(drop, cacheOrder_.size()));
    }
    cache_.emplace(text, program);
    cacheOrder_.push_back(text);
    return program;
}

Value Engine::call(const Program& program, const QString& function, const std::vector<Value>& args)
{
    const FunctionDef* fn = program.function(function.toUpper());
    // Reported at the start: the missing function has no place of its own.
    if (!fn) throw ScriptError(1, 1, QStringLiteral("The script has no function '%1'").arg(function));
    if (int(args.size()) != fn->paramCount)
        throw ScriptError(fn->line, fn->column,
                          QStringLiteral("'%1' takes %2 parameters, called with %3")
                              .arg(fn->name).arg(fn->paramCount).arg(args.size()));
    std::vector<Value> globals = program.initialGlobals;
    ExecContext cx;
    cx.globals = globals.data();
    cx.stepLimit = stepLimit_;
    cx.stepsLeft = stepLimit_;
    cx.textLimit = textLimit_;
    if (program.mainBlock) program.mainBlock->exec(cx);
    Node at;
    at.line = fn->line;
    at.column = fn->column;
    return callFunction(*fn, args, cx, at);
}

QString Engine::evaluate(const QString& text, const QString& function)
{
    const auto program = compile(text);
    return call(*program, function).toText();
}

} // namespace velto::script
