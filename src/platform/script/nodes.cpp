#include "platform/script/nodes.h"

#include <cmath>
#include <limits>

namespace velto::script {

namespace nodes_detail {

constexpr int kMaxCallDepth = 100;

// Whole-number arithmetic stays whole while it fits; an overflow goes on in
// real numbers rather than wrapping.
Value addValues(const Value& a, const Value& b)
{
    if ((a.isText() || a.isEmpty()) && (b.isText() || b.isEmpty()) && (a.isText() || b.isText()))
        return Value::fromText(a.toText() + b.toText());
    if (a.kind() == Value::Kind::Int && b.kind() == Value::Kind::Int) {
        qint64 r = 0;
        if (!__builtin_add_overflow(a.intPart(), b.intPart(), &r)) return Value::fromInt(r);
    }
    if ((a.isEmpty() && b.kind() == Value::Kind::Int) || (b.isEmpty() && a.kind() == Value::Kind::Int))
        return a.isEmpty() ? b : a;
    if (a.isEmpty() && b.isEmpty()) return Value::fromInt(0);
    return Value::fromReal(a.toReal() + b.toReal());
}

Value subValues(const Value& a, const Value& b)
{
    if (a.kind() == Value::Kind::Int && b.kind() == Value::Kind::Int) {
        qint64 r = 0;
        if (!__builtin_sub_overflow(a.intPart(), b.intPart(), &r)) return Value::fromInt(r);
    }
    return Value::fromReal(a.toReal() - b.toReal());
}

Value mulValues(const Value& a, const Value& b)
{
    if (a.kind() == Value::Kind::Int && b.kind() == Value::Kind::Int) {
        qint64 r = 0;
        if (!__builtin_mul_overflow(a.intPart(), b.intPart(), &r)) return Value::fromInt(r);
    }
    return Value::fromReal(a.toReal() * b.toReal());
}

bool bothWhole(const Value& a, const Value& b)
{
    return a.kind() == Value::Kind::Int && b.kind() == Value::Kind::Int;
}

// Texts grow only by joining and by what host functions give back; a
// script that doubles a text in a loop would otherwise take the process's
// memory long before its step limit.
void checkTextSize(const Value& v, const ExecContext& cx)
{
    if (v.isText() && cx.textLimit > 0 && v.textPart().size() > cx.textLimit)
        throw ScriptError(QStringLiteral("Text longer than %1 characters").arg(cx.textLimit));
}

bool conditionOf(const Expr& e, ExecContext& cx)
{
    const Value v = e.eval(cx);
    try {
        return v.toBool();
    } catch (const Error& err) {
        e.rethrowHere(err);
    }
}

} // namespace nodes_detail

using namespace nodes_detail;

void Node::rethrowHere(const Error& e) const
{
    if (auto* se = dynamic_cast<const ScriptError*>(&e)) {
        if (se->hasPlace()) throw *se;
        fail(se->description());
    }
    fail(e.message());
}

int compareValues(const Value& a, const Value& b)
{
    if ((a.isText() || a.isEmpty()) && (b.isText() || b.isEmpty())) {
        const int c = a.toText().compare(b.toText());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.kind() == Value::Kind::Bool || b.kind() == Value::Kind::Bool) {
        if (a.kind() != b.kind())
            throw ScriptError(QStringLiteral("Cannot compare %1 with %2")
                                  .arg(Value::kindName(a.kind()), Value::kindName(b.kind())));
        return int(a.boolPart()) - int(b.boolPart());
    }
    if (bothWhole(a, b)) return a.intPart() < b.intPart() ? -1 : (a.intPart() > b.intPart() ? 1 : 0);
    const double x = a.toReal(), y = b.toReal();
    return x < y ? -1 : (x > y ? 1 : 0);
}

Value applyBinary(BinaryOp op, const Value& a, const Value& b)
{
    switch (op) {
    case BinaryOp::Add: return addValues(a, b);
    case BinaryOp::Sub: return subValues(a, b);
    case BinaryOp::Mul: return mulValues(a, b);
    case BinaryOp::Div: {
        const double d = b.toReal();
        if (d == 0.0) throw ScriptError(QStringLiteral("Division by zero"));
        return Value::fromReal(a.toReal() / d);
    }
    case BinaryOp::IntDiv:
    case BinaryOp::Mod: {
        const qint64 x = a.toInt(), y = b.toInt();
        if (y == 0) throw ScriptError(QStringLiteral("Division by zero"));
        // The one quotient a whole number cannot hold; the processor traps
        // on it for the remainder too, so both are refused alike.
        if (y == -1 && x == std::numeric_limits<qint64>::min()) throw ScriptError(QStringLiteral("Integer overflow"));
        if (y == -1) return Value::fromInt(op == BinaryOp::Mod ? 0 : -x);
        return Value::fromInt(op == BinaryOp::Mod ? x % y : x / y);
    }
    case BinaryOp::And:
        if (bothWhole(a, b)) return Value::fromInt(a.intPart() & b.intPart());
        return Value::fromBool(a.toBool() && b.toBool());
    case BinaryOp::Or:
        if (bothWhole(a, b)) return Value::fromInt(a.intPart() | b.intPart());
        return Value::fromBool(a.toBool() || b.toBool());
    case BinaryOp::Xor:
        if (bothWhole(a, b)) return Value::fromInt(a.intPart() ^ b.intPart());
        return Value::fromBool(a.toBool() != b.toBool());
    case BinaryOp::Shl:
    case BinaryOp::Shr: {
        const qint64 x = a.toInt(), n = b.toInt();
        if (n < 0 || n > 63) return Value::fromInt(0);
        return Value::fromInt(op == BinaryOp::Shl ? qint64(quint64(x) << n) : qint64(quint64(x) >> n));
    }
    case BinaryOp::Eq: return Value::fromBool(compareValues(a, b) == 0);
    case BinaryOp::Ne: return Value::fromBool(compareValues(a, b) != 0);
    case BinaryOp::Lt: return Value::fromBool(compareValues(a, b) < 0);
    case BinaryOp::Le: return Value::fromBool(compareValues(a, b) <= 0);
    case BinaryOp::Gt: return Value::fromBool(compareValues(a, b) > 0);
    case BinaryOp::Ge: return Value::fromBool(compareValues(a, b) >= 0);
    }
    return Value();
}

Value UnaryExpr::eval(ExecContext& cx) const
{
    const Value v = operand->eval(cx);
    try {
        switch (op) {
        case UnaryOp::Neg:
            if (v.kind() == Value::Kind::Int && v.intPart() != std::numeric_limits<qint64>::min())
                return Value::fromInt(-v.intPart());
            if (v.isEmpty()) return Value::fromInt(0);
            return Value::fromReal(-v.toReal());
        case UnaryOp::Plus:
            if (v.kind() == Value::Kind::Int) return v;
            if (v.isEmpty()) return Value::fromInt(0);
            return Value::fromReal(v.toReal());
        case UnaryOp::Not:
            if (v.kind() == Value::Kind::Int) return Value::fromInt(~v.intPart());
            return Value::fromBool(!v.toBool());
        }
    } catch (const Error& e) {
        rethrowHere(e);
    }
    return Value();
}

Value BinaryExpr::eval(ExecContext& cx) const
{
    const Value a = left->eval(cx);
    try {
        // Truth values short-circuit, as the original evaluated them.
        if ((op == BinaryOp::And || op == BinaryOp::Or) && a.kind() != Value::Kind::Int) {
            const bool x = a.toBool();
            if (op == BinaryOp::And && !x) return Value::fromBool(false);
            if (op == BinaryOp::Or && x) return Value::fromBool(true);
            return Value::fromBool(conditionOf(*right, cx));
        }
        const Value b = right->eval(cx);
        Value r = applyBinary(op, a, b);
        checkTextSize(r, cx);
        return r;
    } catch (const Error& e) {
        rethrowHere(e);
    }
}

Value NativeCall::eval(ExecContext& cx) const
{
    std::vector<Value> values;
    values.reserve(args.size());
    for (const auto& a : args) values.push_back(a->eval(cx));
    try {
        Value r = fn->fn(values);
        checkTextSize(r, cx);
        return r;
    } catch (const Error& e) {
        rethrowHere(e);
    }
}

Value UserCall::eval(ExecContext& cx) const
{
    std::vector<Value> values;
    values.reserve(args.size());
    for (const auto& a : args) values.push_back(a->eval(cx));
    return callFunction(*fn, std::move(values), cx, *this);
}

Value callFunction(const FunctionDef& fn, std::vector<Value> args, ExecContext& cx, const Node& at)
{
    if (cx.depth >= kMaxCallDepth) at.fail(QStringLiteral("Too many nested calls (endless recursion?)"));
    std::vector<Value> frame = fn.initialLocals;
    for (size_t i = 0; i < args.size() && int(i) < fn.paramCount; ++i) frame[i + 1] = std::move(args[i]);
    Value* saved = cx.frame;
    cx.frame = frame.data();
    ++cx.depth;
    struct Restore {
        ExecContext& cx;
        Value* saved;
        ~Restore() { cx.frame = saved; --cx.depth; }
    } restore{cx, saved};
    fn.body->exec(cx);
    return std::move(frame[0]);
}

Flow CompoundStmt::exec(ExecContext& cx) const
{
    step(cx);
    for (const auto& s : body) {
        const Flow f = s->exec(cx);
        if (f != Flow::Normal) return f;
    }
    return Flow::Normal;
}

Flow AssignStmt::exec(ExecContext& cx) const
{
    step(cx);
    Value v = value->eval(cx);
    *target->target(cx) = std::move(v);
    return Flow::Normal;
}

Flow CallStmt::exec(ExecContext& cx) const
{
    step(cx);
    call->eval(cx);
    return Flow::Normal;
}

Flow IfStmt::exec(ExecContext& cx) const
{
    step(cx);
    if (conditionOf(*condition, cx)) return thenPart ? thenPart->exec(cx) : Flow::Normal;
    return elsePart ? elsePart->exec(cx) : Flow::Normal;
}

Flow WhileStmt::exec(ExecContext& cx) const
{
    step(cx);
    // A loop turn counts through its body's statements; an empty body
    // counts the turn itself.
    while (conditionOf(*condition, cx)) {
        if (!body) step(cx);
        const Flow f = body ? body->exec(cx) : Flow::Normal;
        if (f == Flow::Break) break;
        if (f == Flow::Exit) return f;
    }
    return Flow::Normal;
}

Flow RepeatStmt::exec(ExecContext& cx) const
{
    step(cx);
    for (;;) {
        if (body.empty()) step(cx);
        Flow f = Flow::Normal;
        for (const auto& s : body) {
            f = s->exec(cx);
            if (f != Flow::Normal) break;
        }
        if (f == Flow::Break) break;
        if (f == Flow::Exit) return f;
        if (conditionOf(*condition, cx)) break;
    }
    return Flow::Normal;
}

Flow ForStmt::exec(ExecContext& cx) const
{
    step(cx);
    qint64 first = 0, last = 0;
    {
        const Value a = from->eval(cx);
        const Value b = to->eval(cx);
        try {
            first = a.toInt();
            last = b.toInt();
        } catch (const Error& e) {
            rethrowHere(e);
        }
    }
    if (down ? first < last : first > last) return Flow::Normal;
    for (qint64 i = first;; down ? --i : ++i) {
        if (!body) step(cx);
        *variable->target(cx) = Value::fromInt(i);
        const Flow f = body ? body->exec(cx) : Flow::Normal;
        if (f == Flow::Break) break;
        if (f == Flow::Exit) return f;
        if (i == last) break;
    }
    return Flow::Normal;
}

Flow CaseStmt::exec(ExecContext& cx) const
{
    step(cx);
    const Value v = selector->eval(cx);
    for (const auto& branch : branches) {
        for (const auto& label : branch.labels) {
            const Value low = label.low->eval(cx);
            bool hit = false;
            try {
                if (label.high) {
                    const Value high = label.high->eval(cx);
                    hit = compareValues(v, low) >= 0 && compareValues(v, high) <= 0;
                } else {
                    hit = compareValues(v, low) == 0;
                }
            } catch (const Error& e) {
                label.low->rethrowHere(e);
            }
            if (hit) return branch.body ? branch.body->exec(cx) : Flow::Normal;
        }
    }
    return elsePart ? elsePart->exec(cx) : Flow::Normal;
}

} // namespace velto::script
