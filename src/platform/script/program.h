#pragma once
// The tree a script is read into, and its evaluation. Names are resolved
// while reading: a variable becomes a slot of its frame or a pointer to the
// host's value, a call a pointer to its function, so evaluation does no
// name lookups.

#include "platform/script/engine.h"
#include "platform/script/script_error.h"
#include "platform/script/value.h"

#include <QHash>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

namespace velto::script {

struct FunctionDef;

// State of one call of Engine::call.
struct ExecContext {
    Value* frame = nullptr;    // locals of the running function
    Value* globals = nullptr;  // the script's own top-level variables
    qint64 stepsLeft = 0;
    qint64 stepLimit = 0;
    qsizetype textLimit = 0;   // characters; 0: none
    int depth = 0;
};

enum class Flow { Normal, Break, Continue, Exit };

struct Node {
    int line = 0;
    int column = 0;
    virtual ~Node() = default;
    // An error raised without a place gets this node's place.
    [[noreturn]] void fail(const QString& description) const { throw ScriptError(line, column, description); }
    [[noreturn]] void rethrowHere(const Error& e) const;
};

struct Expr : Node {
    // Height of the expression's tree; evaluation recurses this deep, so
    // the reader bounds it.
    int depth = 1;
    virtual Value eval(ExecContext& cx) const = 0;
    // The storage an assignment writes; nullptr when the expression is not
    // assignable (checked while reading, so never at run time).
    virtual Value* target(ExecContext&) const { return nullptr; }
    virtual bool assignable() const { return false; }
};

struct Stmt : Node {
    virtual Flow exec(ExecContext& cx) const = 0;
    // Counts one step; raises the step-limit error at this statement.
    void step(ExecContext& cx) const
    {
        if (--cx.stepsLeft < 0)
            fail(QStringLiteral("Script stopped after %1 steps (endless loop?)").arg(cx.stepLimit));
    }
};

using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;

struct FunctionDef {
    QString name;
    bool isFunction = true;      // false: a procedure (no Result)
    int paramCount = 0;          // slots 1..paramCount
    std::vector<Value> initialLocals;   // slot 0 is Result
    StmtPtr body;
    int line = 0;
    int column = 0;
};

class Program {
public:
    const FunctionDef* function(const QString& upperName) const
    {
        auto it = byName_.find(upperName);
        return it == byName_.end() ? nullptr : it->second;
    }

    std::vector<std::unique_ptr<FunctionDef>> functions;
    std::unordered_map<QString, FunctionDef*> byName_;
    std::vector<Value> initialGlobals;
    StmtPtr mainBlock;   // statements outside any function, run before each call; may be null
};

// Evaluates a call of a script function with evaluated arguments.
Value callFunction(const FunctionDef& fn, std::vector<Value> args, ExecContext& cx, const Node& at);

// Operators, shared by the tree and the tests of the reader.
enum class BinaryOp { Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Shl, Shr, Eq, Ne, Lt, Le, Gt, Ge };
Value applyBinary(BinaryOp op, const Value& a, const Value& b);
// -1, 0, 1; raises ScriptError when the two cannot be compared.
int compareValues(const Value& a, const Value& b);

// Reads a script against the engine's registered names. Raises ScriptError.
std::unique_ptr<Program> parseProgram(const QString& text, const Engine& engine);

} // namespace velto::script
