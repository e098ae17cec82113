#pragma once
// The formula language: a small Pascal-like script language in which users
// write allowance, advance and report formulas, for example
//
//   function GetValue:String;
//   var rate: Double;
//   begin
//     rate := 10;
//     if A01.Value > 0 then Result := 2500.00 * rate / 100 else Result := 0;
//   end;
//
// A script is read once into a tree (cached by its text) and evaluated as
// often as needed. Scripts reach nothing outside the engine: no file,
// process, network or database; only the functions, constants and
// variables that the host registers. Every statement and loop turn counts
// against a step limit, so an endless loop ends with an error instead of
// hanging a pay run, and every text made counts against a size limit, so
// a text doubled in a loop ends with an error instead of taking the
// process's memory.
//
// Errors (ScriptError) name the line and column of the script text.

#include "platform/script/script_error.h"
#include "platform/script/value.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace velto::script {

class Program;

// A function the host offers to scripts. It receives the evaluated
// arguments (their count already checked) and may raise ScriptError or any
// velto::Error; the engine adds the place of the call.
using NativeFunction = std::function<Value(const std::vector<Value>& args)>;

// The names a host has registered. Internal to the engine's reader; the
// host uses Engine's register functions.
struct NativeEntry {
    QString name;
    int minArgs = 0;
    int maxArgs = 0;
    NativeFunction fn;
};

class Engine {
public:
    // An engine with the language's standard functions (Round, Trunc, Int,
    // Frac, Abs, Min, Max, IntToStr, FloatToStr, StrToFloat, StrToInt,
    // StrToIntDef, Copy, Length, Pos, UpperCase, LowerCase, Trim).
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Registration. Names ignore case. Registering a name again under the
    // same kind replaces the function or constant, or sets the variable;
    // under another kind raises velto::Error. Every registration empties
    // the cache of read scripts, which were resolved against the old names.
    void registerFunction(const QString& name, int minArgs, int maxArgs, NativeFunction fn);
    void registerConstant(const QString& name, const Value& value);
    // A variable shared by the host and the scripts; the reference stays
    // valid for the engine's life. Scripts read it as NAME or NAME.Value
    // (the form a formula uses for a variable row's column) and may assign
    // it unless it is read-only.
    Value& registerVariable(const QString& name, const Value& initial = Value(), bool readOnly = false);
    Value* findVariable(const QString& name);

    // Reads a script, or takes it from the cache. Raises ScriptError for a
    // syntax error. The program is valid while the engine lives.
    std::shared_ptr<const Program> compile(const QString& text);
    // Calls a function of the program (name ignoring case) with arguments.
    // Raises ScriptError for a run-time error, an unknown function or a
    // wrong number of arguments.
    Value call(const Program& program, const QString& function, const std::vector<Value>& args = {});
    // compile() + call(function) + the returned value as text.
    QString evaluate(const QString& text, const QString& function = QStringLiteral("GetValue"));

    // Statements and loop turns one call may run (default 1,000,000).
    void setStepLimit(qint64 steps) { stepLimit_ = steps; }
    qint64 stepLimit() const { return stepLimit_; }
    // The longest text a script may make, in characters (default
    // 1,000,000); past it the script stops with an error.
    void setTextLimit(qsizetype characters) { textLimit_ = characters; }
    qsizetype textLimit() const { return textLimit_; }
    // Read scripts kept (default 512); beyond it the oldest half is dropped.
    void setCacheCapacity(int entries) { cacheCapacity_ = entries; }
    int cachedScripts() const { return int(cache_.size()); }
    void clearCache();

    // Lookups for the script reader.
    const NativeEntry* findFunction(const QString& upperName) const;
    const Value* findConstant(const QString& upperName) const;
    struct VariableEntry {
        std::unique_ptr<Value> value;
        bool readOnly = false;
    };
    const VariableEntry* findVariableEntry(const QString& upperName) const;

private:
    void checkFree(const QString& upperName, int kind) const;

    std::unordered_map<QString, std::unique_ptr<NativeEntry>> functions_;
    std::unordered_map<QString, Value> constants_;
    std::unordered_map<QString, VariableEntry> variables_;
    std::unordered_map<QString, std::shared_ptr<const Program>> cache_;
    std::vector<QString> cacheOrder_;
    qint64 stepLimit_ = 1000000;
    qsizetype textLimit_ = 1000000;
    int cacheCapacity_ = 512;
};

// The standard functions, registered by Engine's constructor.
void registerStandardFunctions(Engine& engine);

} // namespace velto::script
