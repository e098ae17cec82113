#pragma once
// The node kinds of a read script (see program.h).

#include "platform/script/program.h"

namespace velto::script {

struct ConstExpr : Expr {
    Value value;
    Value eval(ExecContext&) const override { return value; }
};

struct LocalVar : Expr {
    int slot = 0;
    Value eval(ExecContext& cx) const override { return cx.frame[slot]; }
    Value* target(ExecContext& cx) const override { return &cx.frame[slot]; }
    bool assignable() const override { return true; }
};

struct GlobalVar : Expr {
    int slot = 0;
    Value eval(ExecContext& cx) const override { return cx.globals[slot]; }
    Value* target(ExecContext& cx) const override { return &cx.globals[slot]; }
    bool assignable() const override { return true; }
};

struct HostVar : Expr {
    Value* value = nullptr;
    bool readOnly = false;
    Value eval(ExecContext&) const override { return *value; }
    Value* target(ExecContext&) const override { return value; }
    bool assignable() const override { return !readOnly; }
};

enum class UnaryOp { Neg, Plus, Not };

struct UnaryExpr : Expr {
    UnaryOp op = UnaryOp::Neg;
    ExprPtr operand;
    Value eval(ExecContext& cx) const override;
};

struct BinaryExpr : Expr {
    BinaryOp op = BinaryOp::Add;
    ExprPtr left, right;
    Value eval(ExecContext& cx) const override;
};

struct NativeCall : Expr {
    const NativeEntry* fn = nullptr;
    std::vector<ExprPtr> args;
    Value eval(ExecContext& cx) const override;
};

struct UserCall : Expr {
    QString name;                    // as written, for messages
    const FunctionDef* fn = nullptr; // set once the whole script is read
    std::vector<ExprPtr> args;
    Value eval(ExecContext& cx) const override;
};

struct CompoundStmt : Stmt {
    std::vector<StmtPtr> body;
    Flow exec(ExecContext& cx) const override;
};

struct EmptyStmt : Stmt {
    Flow exec(ExecContext& cx) const override { step(cx); return Flow::Normal; }
};

struct AssignStmt : Stmt {
    ExprPtr target, value;
    Flow exec(ExecContext& cx) const override;
};

struct CallStmt : Stmt {
    ExprPtr call;
    Flow exec(ExecContext& cx) const override;
};

struct IfStmt : Stmt {
    ExprPtr condition;
    StmtPtr thenPart, elsePart;
    Flow exec(ExecContext& cx) const override;
};

struct WhileStmt : Stmt {
    ExprPtr condition;
    StmtPtr body;
    Flow exec(ExecContext& cx) const override;
};

struct RepeatStmt : Stmt {
    std::vector<StmtPtr> body;
    ExprPtr condition;
    Flow exec(ExecContext& cx) const override;
};

struct ForStmt : Stmt {
    ExprPtr variable, from, to;
    bool down = false;
    StmtPtr body;
    Flow exec(ExecContext& cx) const override;
};

struct CaseLabel {
    ExprPtr low, high;   // high null: a single value
};

struct CaseBranch {
    std::vector<CaseLabel> labels;
    StmtPtr body;
};

struct CaseStmt : Stmt {
    ExprPtr selector;
    std::vector<CaseBranch> branches;
    StmtPtr elsePart;
    Flow exec(ExecContext& cx) const override;
};

struct JumpStmt : Stmt {
    Flow flow = Flow::Exit;
    Flow exec(ExecContext& cx) const override { step(cx); return flow; }
};

} // namespace velto::script
