// Reads a script into the tree of program.h: a recursive-descent reader with
// the operator priorities of Pascal (not, unary minus; * / div mod and shl
// shr; + - or xor; comparisons), names resolved as they are read.

#include "platform/script/lexer.h"
#include "platform/script/nodes.h"

#include <QSet>
#include <QStringList>
#include <unordered_map>

namespace velto::script {

namespace parser_detail {

constexpr int kMaxNesting = 200;

const QSet<QString>& reservedWords()
{
    static const QSet<QString> words = {
        QStringLiteral("AND"), QStringLiteral("ARRAY"), QStringLiteral("BEGIN"), QStringLiteral("CASE"),
        QStringLiteral("CONST"), QStringLiteral("DIV"), QStringLiteral("DO"), QStringLiteral("DOWNTO"),
        QStringLiteral("ELSE"), QStringLiteral("END"), QStringLiteral("FOR"), QStringLiteral("FUNCTION"),
        QStringLiteral("IF"), QStringLiteral("MOD"), QStringLiteral("NOT"), QStringLiteral("OF"),
        QStringLiteral("OR"), QStringLiteral("PROCEDURE"), QStringLiteral("REPEAT"), QStringLiteral("SHL"),
        QStringLiteral("SHR"), QStringLiteral("THEN"), QStringLiteral("TO"), QStringLiteral("UNTIL"),
        QStringLiteral("VAR"), QStringLiteral("WHILE"), QStringLiteral("XOR")};
    return words;
}

// Declared types give a variable its starting value; values keep their own
// kind afterwards.
bool initialValueOf(const QString& upperType, Value& out)
{
    static const QStringList whole = {QStringLiteral("INTEGER"), QStringLiteral("LONGINT"), QStringLiteral("INT64"),
                                      QStringLiteral("CARDINAL"), QStringLiteral("WORD"), QStringLiteral("BYTE"),
                                      QStringLiteral("SMALLINT"), QStringLiteral("SHORTINT"), QStringLiteral("LONGWORD")};
    static const QStringList real = {QStringLiteral("EXTENDED"), QStringLiteral("DOUBLE"), QStringLiteral("REAL"),
                                     QStringLiteral("SINGLE"), QStringLiteral("CURRENCY"), QStringLiteral("TDATETIME")};
    static const QStringList text = {QStringLiteral("STRING"), QStringLiteral("ANSISTRING"),
                                     QStringLiteral("WIDESTRING"), QStringLiteral("CHAR")};
    if (whole.contains(upperType)) out = Value::fromInt(0);
    else if (real.contains(upperType)) out = Value::fromReal(0.0);
    else if (text.contains(upperType)) out = Value::fromText(QString());
    else if (upperType == QLatin1String("BOOLEAN")) out = Value::fromBool(false);
    else if (upperType == QLatin1String("VARIANT")) out = Value();
    else return false;
    return true;
}

class Parser {
public:
    Parser(const QString& text, const Engine& engine) : engine_(engine), toks_(tokenize(text)) {}

    std::unique_ptr<Program> run()
    {
        prog_ = std::make_unique<Program>();
        while (!atEnd()) {
            if (isWord("FUNCTION") || isWord("PROCEDURE")) {
                parseFunction();
            } else if (isWord("VAR")) {
                parseVarSection();
            } else if (isWord("CONST")) {
                parseConstSection();
            } else if (isWord("BEGIN")) {
                if (prog_->mainBlock) failHere(QStringLiteral("Unexpected '%1' after the end of the script").arg(cur().text));
                prog_->mainBlock = parseCompound();
                if (isSymbol(".") || isSymbol(";")) next();
            } else {
                failHere(QStringLiteral("'function' or 'begin' expected but %1 found").arg(describe(cur())));
            }
        }
        for (UserCall* call : pending_) {
            const FunctionDef* fn = prog_->function(call->name.toUpper());
            if (!fn) call->fail(QStringLiteral("Undeclared identifier: '%1'").arg(call->name));
            checkArgCount(*call, fn->name, int(call->args.size()), fn->paramCount, fn->paramCount);
            call->fn = fn;
        }
        return std::move(prog_);
    }

private:
    struct Scope {
        FunctionDef* fn = nullptr;
        QString upperName;
        std::unordered_map<QString, int> locals;
        std::unordered_map<QString, Value> consts;
    };

    // ---- tokens ----------------------------------------------------------
    const Token& cur() const { return toks_[pos_]; }
    const Token& peek(int k = 1) const { return toks_[std::min(pos_ + size_t(k), toks_.size() - 1)]; }
    bool atEnd() const { return cur().kind == Token::Kind::End; }
    void next() { if (!atEnd()) ++pos_; }
    bool isWord(const char* w) const { return cur().kind == Token::Kind::Name && cur().upper == QLatin1String(w); }
    bool isSymbol(const char* s) const { return cur().kind == Token::Kind::Symbol && cur().upper == QLatin1String(s); }

    static QString describe(const Token& t)
    {
        if (t.kind == Token::Kind::End) return QStringLiteral("end of script");
        if (t.kind == Token::Kind::Text) return QStringLiteral("string constant");
        return QLatin1Char('\'') + t.text + QLatin1Char('\'');
    }

    [[noreturn]] void failAt(const Token& t, const QString& what) const { throw ScriptError(t.line, t.column, what); }
    [[noreturn]] void failHere(const QString& what) const { failAt(cur(), what); }
    [[noreturn]] void expected(const QString& what) const
    {
        failHere(QStringLiteral("%1 expected but %2 found").arg(what, describe(cur())));
    }

    void expectSymbol(const char* s)
    {
        if (!isSymbol(s)) expected(QLatin1Char('\'') + QLatin1String(s) + QLatin1Char('\''));
        next();
    }
    void expectWord(const char* w)
    {
        if (!isWord(w)) expected(QLatin1Char('\'') + QString::fromLatin1(w).toLower() + QLatin1Char('\''));
        next();
    }
    const Token& expectName()
    {
        if (cur().kind != Token::Kind::Name || reservedWords().contains(cur().upper)) expected(QStringLiteral("Identifier"));
        const Token& t = cur();
        next();
        return t;
    }

    template <class N>
    std::unique_ptr<N> make(const Token& at)
    {
        auto n = std::make_unique<N>();
        n->line = at.line;
        n->column = at.column;
        return n;
    }

    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser) : p(parser)
        {
            if (++p.depth_ > kMaxNesting) p.failHere(QStringLiteral("Script nested too deeply"));
        }
        ~DepthGuard() { --p.depth_; }
    };

    // ---- declarations ----------------------------------------------------
    bool nameTaken(const QString& upper) const
    {
        if (scope_) return scope_->locals.count(upper) || scope_->consts.count(upper);
        return globals_.count(upper) || globalConsts_.count(upper);
    }

    Value parseType()
    {
        const Token& t = expectName();
        Value v;
        if (!initialValueOf(t.upper, v)) failAt(t, QStringLiteral("Unknown type '%1'").arg(t.text));
        return v;
    }

    int addVariable(const Token& name, const Value& initial)
    {
        if (nameTaken(name.upper)) failAt(name, QStringLiteral("Identifier redeclared: '%1'").arg(name.text));
        if (scope_) {
            const int slot = int(scope_->fn->initialLocals.size());
            scope_->fn->initialLocals.push_back(initial);
            scope_->locals.emplace(name.upper, slot);
            return slot;
        }
        const int slot = int(prog_->initialGlobals.size());
        prog_->initialGlobals.push_back(initial);
        globals_.emplace(name.upper, slot);
        return slot;
    }

    // Declares into the function being read, or the script when outside one.
    void parseVarSection()
    {
        expectWord("VAR");
        do {
            std::vector<Token> names{expectName()};
            while (isSymbol(",")) {
                next();
                names.push_back(expectName());
            }
            expectSymbol(":");
            const Value initial = parseType();
            expectSymbol(";");
            for (const Token& n : names) addVariable(n, initial);
        } while (cur().kind == Token::Kind::Name && !reservedWords().contains(cur().upper));
    }

    void parseConstSection()
    {
        expectWord("CONST");
        do {
            const Token& name = expectName();
            if (nameTaken(name.upper)) failAt(name, QStringLiteral("Identifier redeclared: '%1'").arg(name.text));
            expectSymbol("=");
            const Token& valueAt = cur();
            ExprPtr e = parseExpression();
            if (!isConstant(*e)) failAt(valueAt, QStringLiteral("Constant expression expected"));
            ExecContext cx;
            cx.stepsLeft = cx.stepLimit = 1000;
            Value v;
            try {
                v = e->eval(cx);
            } catch (const Error& err) {
                e->rethrowHere(err);
            }
            expectSymbol(";");
            if (scope_) scope_->consts.emplace(name.upper, v);
            else globalConsts_.emplace(name.upper, v);
        } while (cur().kind == Token::Kind::Name && !reservedWords().contains(cur().upper));
    }

    static bool isConstant(const Expr& e)
    {
        if (dynamic_cast<const ConstExpr*>(&e)) return true;
        if (auto* u = dynamic_cast<const UnaryExpr*>(&e)) return isConstant(*u->operand);
        if (auto* b = dynamic_cast<const BinaryExpr*>(&e)) return isConstant(*b->left) && isConstant(*b->right);
        return false;
    }

    void parseFunction()
    {
        const bool isFunction = isWord("FUNCTION");
        next();
        const Token& name = expectName();
        if (prog_->function(name.upper)) failAt(name, QStringLiteral("Function '%1' is declared twice").arg(name.text));
        auto fn = std::make_unique<FunctionDef>();
        fn->name = name.text;
        fn->isFunction = isFunction;
        fn->line = name.line;
        fn->column = name.column;
        fn->initialLocals.push_back(Value());   // Result

        Scope scope;
        scope.fn = fn.get();
        scope.upperName = name.upper;
        scope_ = &scope;

        if (isSymbol("(")) {
            next();
            if (!isSymbol(")")) {
                for (;;) {
                    if (isWord("VAR") || isWord("CONST")) next();
                    std::vector<Token> names{expectName()};
                    while (isSymbol(",")) {
                        next();
                        names.push_back(expectName());
                    }
                    Value initial;
                    if (isSymbol(":")) {
                        next();
                        initial = parseType();
                    }
                    for (const Token& n : names) addVariable(n, initial);
                    fn->paramCount += int(names.size());
                    if (!isSymbol(";")) break;
                    next();
                }
            }
            expectSymbol(")");
        }
        if (isFunction) {
            expectSymbol(":");
            fn->initialLocals[0] = parseType();
        }
        expectSymbol(";");

        FunctionDef* raw = fn.get();
        prog_->byName_.emplace(name.upper, raw);
        prog_->functions.push_back(std::move(fn));

        while (isWord("VAR") || isWord("CONST")) {
            if (isWord("VAR")) parseVarSection();
            else parseConstSection();
        }
        if (!isWord("BEGIN")) expected(QStringLiteral("'begin'"));
        raw->body = parseCompound();
        if (isSymbol(";")) next();
        scope_ = nullptr;
    }

    // ---- statements ------------------------------------------------------
    StmtPtr parseCompound()
    {
        auto block = make<CompoundStmt>(cur());
        expectWord("BEGIN");
        parseStatementList(block->body);
        expectWord("END");
        return block;
    }

    // Statements separated by ";" up to "end" or "until" (not consumed).
    void parseStatementList(std::vector<StmtPtr>& out)
    {
        for (;;) {
            if (StmtPtr s = parseStatement()) out.push_back(std::move(s));
            if (isSymbol(";")) {
                next();
                if (isWord("ELSE")) failHere(QStringLiteral("';' not allowed before 'else'"));
                continue;
            }
            if (isWord("END") || isWord("UNTIL")) return;
            expected(QStringLiteral("';'"));
        }
    }

    bool startsEmptyStatement() const
    {
        return isSymbol(";") || isWord("END") || isWord("ELSE") || isWord("UNTIL") || atEnd();
    }

    StmtPtr parseStatement()
    {
        DepthGuard guard(*this);
        const Token& at = cur();
        if (startsEmptyStatement()) return nullptr;
        if (isWord("BEGIN")) return parseCompound();
        if (isWord("IF")) return parseIf();
        if (isWord("WHILE")) return parseWhile();
        if (isWord("REPEAT")) return parseRepeat();
        if (isWord("FOR")) return parseFor();
        if (isWord("CASE")) return parseCase();
        if (at.kind == Token::Kind::Name && !reservedWords().contains(at.upper) && !isDeclared(at.upper)) {
            Flow flow = Flow::Normal;
            if (at.upper == QLatin1String("EXIT")) flow = Flow::Exit;
            else if (at.upper == QLatin1String("BREAK")) flow = Flow::Break;
            else if (at.upper == QLatin1String("CONTINUE")) flow = Flow::Continue;
            if (flow != Flow::Normal) {
                if (flow != Flow::Exit && loops_ == 0)
                    failAt(at, QStringLiteral("'%1' outside a loop").arg(at.text));
                next();
                auto j = make<JumpStmt>(at);
                j->flow = flow;
                return j;
            }
        }
        if (at.kind != Token::Kind::Name || reservedWords().contains(at.upper))
            failHere(QStringLiteral("Statement expected but %1 found").arg(describe(at)));

        // The function's own name on the left of ":=" is its result.
        if (scope_ && scope_->fn->isFunction && at.upper == scope_->upperName && peek().kind == Token::Kind::Symbol
            && peek().upper == QLatin1String(":=") && !scope_->locals.count(at.upper)) {
            next();
            auto target = make<LocalVar>(at);
            target->slot = 0;
            return finishAssignment(at, std::move(target));
        }

        ExprPtr e = parseDesignator();
        if (isSymbol(":=")) {
            if (auto* call = dynamic_cast<UserCall*>(e.get()); call && !call->fn && call->args.empty())
                failAt(at, QStringLiteral("Undeclared identifier: '%1'").arg(at.text));
            if (!e->assignable()) failAt(at, QStringLiteral("Cannot assign to '%1'").arg(at.text));
            return finishAssignment(at, std::move(e));
        }
        if (!dynamic_cast<NativeCall*>(e.get()) && !dynamic_cast<UserCall*>(e.get())) {
            if (isSymbol("=")) failHere(QStringLiteral("':=' expected but '=' found"));
            failAt(at, QStringLiteral("Statement expected but expression found"));
        }
        auto s = make<CallStmt>(at);
        s->call = std::move(e);
        return s;
    }

    StmtPtr finishAssignment(const Token& at, ExprPtr target)
    {
        expectSymbol(":=");
        auto s = make<AssignStmt>(at);
        s->target = std::move(target);
        s->value = parseExpression();
        return s;
    }

    StmtPtr parseIf()
    {
        auto s = make<IfStmt>(cur());
        next();
        s->condition = parseExpression();
        expectWord("THEN");
        s->thenPart = parseStatement();
        if (isWord("ELSE")) {
            next();
            s->elsePart = parseStatement();
        }
        return s;
    }

    StmtPtr parseWhile()
    {
        auto s = make<WhileStmt>(cur());
        next();
        s->condition = parseExpression();
        expectWord("DO");
        ++loops_;
        s->body = parseStatement();
        --loops_;
        return s;
    }

    StmtPtr parseRepeat()
    {
        auto s = make<RepeatStmt>(cur());
        next();
        ++loops_;
        parseStatementList(s->body);
        --loops_;
        expectWord("UNTIL");
        s->condition = parseExpression();
        return s;
    }

    StmtPtr parseFor()
    {
        auto s = make<ForStmt>(cur());
        next();
        const Token& name = cur();
        ExprPtr v = parseDesignator();
        if (auto* call = dynamic_cast<UserCall*>(v.get()); call && !call->fn && call->args.empty())
            failAt(name, QStringLiteral("Undeclared identifier: '%1'").arg(name.text));
        if (!dynamic_cast<LocalVar*>(v.get()) && !dynamic_cast<GlobalVar*>(v.get()))
            failAt(name, QStringLiteral("A variable of the script expected as the loop counter"));
        s->variable = std::move(v);
        expectSymbol(":=");
        s->from = parseExpression();
        if (isWord("DOWNTO")) s->down = true;
        else if (!isWord("TO")) expected(QStringLiteral("'to'"));
        next();
        s->to = parseExpression();
        expectWord("DO");
        ++loops_;
        s->body = parseStatement();
        --loops_;
        return s;
    }

    StmtPtr parseCase()
    {
        auto s = make<CaseStmt>(cur());
        next();
        s->selector = parseExpression();
        expectWord("OF");
        while (!isWord("ELSE") && !isWord("END")) {
            CaseBranch branch;
            for (;;) {
                CaseLabel label;
                label.low = parseExpression();
                if (isSymbol("..")) {
                    next();
                    label.high = parseExpression();
                }
                branch.labels.push_back(std::move(label));
                if (!isSymbol(",")) break;
                next();
            }
            expectSymbol(":");
            branch.body = parseStatement();
            s->branches.push_back(std::move(branch));
            if (!isSymbol(";")) break;
            next();
        }
        if (isWord("ELSE")) {
            auto elseBlock = make<CompoundStmt>(cur());
            next();
            parseStatementList(elseBlock->body);
            s->elsePart = std::move(elseBlock);
        }
        expectWord("END");
        return s;
    }

    // ---- expressions -----------------------------------------------------
    static bool relational(const Token& t, BinaryOp& op)
    {
        if (t.kind != Token::Kind::Symbol) return false;
        if (t.upper == QLatin1String("=")) op = BinaryOp::Eq;
        else if (t.upper == QLatin1String("<>")) op = BinaryOp::Ne;
        else if (t.upper == QLatin1String("<")) op = BinaryOp::Lt;
        else if (t.upper == QLatin1String("<=")) op = BinaryOp::Le;
        else if (t.upper == QLatin1String(">")) op = BinaryOp::Gt;
        else if (t.upper == QLatin1String(">=")) op = BinaryOp::Ge;
        else return false;
        return true;
    }

    static bool additive(const Token& t, BinaryOp& op)
    {
        if (t.kind == Token::Kind::Symbol && t.upper == QLatin1String("+")) op = BinaryOp::Add;
        else if (t.kind == Token::Kind::Symbol && t.upper == QLatin1String("-")) op = BinaryOp::Sub;
        else if (t.kind == Token::Kind::Name && t.upper == QLatin1String("OR")) op = BinaryOp::Or;
        else if (t.kind == Token::Kind::Name && t.upper == QLatin1String("XOR")) op = BinaryOp::Xor;
        else return false;
        return true;
    }

    static bool multiplicative(const Token& t, BinaryOp& op)
    {
        if (t.kind == Token::Kind::Symbol && t.upper == QLatin1String("*")) op = BinaryOp::Mul;
        else if (t.kind == Token::Kind::Symbol && t.upper == QLatin1String("/")) op = BinaryOp::Div;
        else if (t.kind != Token::Kind::Name) return false;
        else if (t.upper == QLatin1String("DIV")) op = BinaryOp::IntDiv;
        else if (t.upper == QLatin1String("MOD")) op = BinaryOp::Mod;
        else if (t.upper == QLatin1String("AND")) op = BinaryOp::And;
        else if (t.upper == QLatin1String("SHL")) op = BinaryOp::Shl;
        else if (t.upper == QLatin1String("SHR")) op = BinaryOp::Shr;
        else return false;
        return true;
    }

    ExprPtr binary(const Token& at, BinaryOp op, ExprPtr l, ExprPtr r)
    {
        auto b = make<BinaryExpr>(at);
        b->op = op;
        setDepth(*b, {l.get(), r.get()});
        b->left = std::move(l);
        b->right = std::move(r);
        return b;
    }

    void setDepth(Expr& e, std::initializer_list<const Expr*> children) const
    {
        for (const Expr* c : children) e.depth = std::max(e.depth, c->depth + 1);
        if (e.depth > kMaxNesting) e.fail(QStringLiteral("Script nested too deeply"));
    }

    void setCallDepth(Expr& call, const std::vector<ExprPtr>& args) const
    {
        for (const auto& a : args) setDepth(call, {a.get()});
    }

    ExprPtr parseExpression()
    {
        DepthGuard guard(*this);
        ExprPtr left = parseSimple();
        BinaryOp op;
        if (relational(cur(), op)) {
            const Token& at = cur();
            next();
            left = binary(at, op, std::move(left), parseSimple());
        }
        return left;
    }

    ExprPtr parseSimple()
    {
        ExprPtr left = parseTerm();
        BinaryOp op;
        while (additive(cur(), op)) {
            const Token& at = cur();
            next();
            left = binary(at, op, std::move(left), parseTerm());
        }
        return left;
    }

    ExprPtr parseTerm()
    {
        ExprPtr left = parseFactor();
        BinaryOp op;
        while (multiplicative(cur(), op)) {
            const Token& at = cur();
            next();
            left = binary(at, op, std::move(left), parseFactor());
        }
        return left;
    }

    ExprPtr parseFactor()
    {
        DepthGuard guard(*this);
        const Token& at = cur();
        switch (at.kind) {
        case Token::Kind::Int: {
            auto c = make<ConstExpr>(at);
            c->value = Value::fromInt(at.intValue);
            next();
            return c;
        }
        case Token::Kind::Real: {
            auto c = make<ConstExpr>(at);
            c->value = Value::fromReal(at.realValue);
            next();
            return c;
        }
        case Token::Kind::Text: {
            auto c = make<ConstExpr>(at);
            c->value = Value::fromText(at.text);
            next();
            return c;
        }
        case Token::Kind::Symbol:
            if (at.upper == QLatin1String("(")) {
                next();
                ExprPtr e = parseExpression();
                expectSymbol(")");
                return e;
            }
            if (at.upper == QLatin1String("-") || at.upper == QLatin1String("+")) {
                next();
                auto u = make<UnaryExpr>(at);
                u->op = at.upper == QLatin1String("-") ? UnaryOp::Neg : UnaryOp::Plus;
                u->operand = parseFactor();
                setDepth(*u, {u->operand.get()});
                return u;
            }
            break;
        case Token::Kind::Name:
            if (at.upper == QLatin1String("NOT")) {
                next();
                auto u = make<UnaryExpr>(at);
                u->op = UnaryOp::Not;
                u->operand = parseFactor();
                setDepth(*u, {u->operand.get()});
                return u;
            }
            if (!reservedWords().contains(at.upper)) return parseDesignator();
            break;
        case Token::Kind::End:
            break;
        }
        failHere(QStringLiteral("Expression expected but %1 found").arg(describe(at)));
    }

    bool isDeclared(const QString& upper) const
    {
        if (scope_ && (scope_->locals.count(upper) || scope_->consts.count(upper))) return true;
        return globals_.count(upper) || globalConsts_.count(upper);
    }

    std::vector<ExprPtr> parseArguments()
    {
        std::vector<ExprPtr> args;
        if (!isSymbol("(")) return args;
        next();
        if (!isSymbol(")")) {
            for (;;) {
                args.push_back(parseExpression());
                if (!isSymbol(",")) break;
                next();
            }
        }
        expectSymbol(")");
        return args;
    }

    void checkArgCount(const Node& at, const QString& name, int given, int min, int max) const
    {
        if (given < min) at.fail(QStringLiteral("Not enough actual parameters for '%1'").arg(name));
        if (given > max) at.fail(QStringLiteral("Too many actual parameters for '%1'").arg(name));
    }

    void noMember(const Token& name) const
    {
        if (isSymbol(".")) failAt(peek(), QStringLiteral("'%1' has no member '%2'").arg(name.text, peek().text));
    }

    // A name: a variable, constant or call, resolved innermost first:
    // the function's locals, the script's own variables and constants,
    // True/False, the host's variables, constants and functions.
    ExprPtr parseDesignator()
    {
        const Token& name = expectName();
        const QString& up = name.upper;
        if (scope_) {
            if (up == QLatin1String("RESULT") && !scope_->locals.count(up)) {
                if (!scope_->fn->isFunction) failAt(name, QStringLiteral("'Result' is only defined in functions"));
                auto v = make<LocalVar>(name);
                v->slot = 0;
                noMember(name);
                return v;
            }
            if (auto it = scope_->locals.find(up); it != scope_->locals.end()) {
                auto v = make<LocalVar>(name);
                v->slot = it->second;
                noMember(name);
                return v;
            }
            if (auto it = scope_->consts.find(up); it != scope_->consts.end()) {
                auto c = make<ConstExpr>(name);
                c->value = it->second;
                noMember(name);
                return c;
            }
        }
        if (auto it = globals_.find(up); it != globals_.end()) {
            auto v = make<GlobalVar>(name);
            v->slot = it->second;
            noMember(name);
            return v;
        }
        if (auto it = globalConsts_.find(up); it != globalConsts_.end()) {
            auto c = make<ConstExpr>(name);
            c->value = it->second;
            noMember(name);
            return c;
        }
        if (up == QLatin1String("TRUE") || up == QLatin1String("FALSE")) {
            auto c = make<ConstExpr>(name);
            c->value = Value::fromBool(up == QLatin1String("TRUE"));
            noMember(name);
            return c;
        }
        if (const auto* var = engine_.findVariableEntry(up)) {
            auto v = make<HostVar>(name);
            v->value = var->value.get();
            v->readOnly = var->readOnly;
            if (isSymbol(".")) {
                next();
                const Token& member = expectName();
                if (member.upper != QLatin1String("VALUE"))
                    failAt(member, QStringLiteral("'%1' has no member '%2'").arg(name.text, member.text));
            }
            return v;
        }
        if (const Value* c = engine_.findConstant(up)) {
            auto e = make<ConstExpr>(name);
            e->value = *c;
            noMember(name);
            return e;
        }
        if (const FunctionDef* fn = prog_->function(up)) {
            auto call = make<UserCall>(name);
            call->name = name.text;
            call->fn = fn;
            call->args = parseArguments();
            setCallDepth(*call, call->args);
            checkArgCount(*call, fn->name, int(call->args.size()), fn->paramCount, fn->paramCount);
            return call;
        }
        if (const NativeEntry* fn = engine_.findFunction(up)) {
            auto call = make<NativeCall>(name);
            call->fn = fn;
            call->args = parseArguments();
            setCallDepth(*call, call->args);
            checkArgCount(*call, fn->name, int(call->args.size()), fn->minArgs, fn->maxArgs);
            return call;
        }
        if (isSymbol(".")) failAt(name, QStringLiteral("Undeclared identifier: '%1'").arg(name.text));
        // Possibly a function declared further down; settled at the end.
        auto call = make<UserCall>(name);
        call->name = name.text;
        call->args = parseArguments();
        setCallDepth(*call, call->args);
        pending_.push_back(call.get());
        return call;
    }

    const Engine& engine_;
    std::vector<Token> toks_;
    size_t pos_ = 0;
    std::unique_ptr<Program> prog_;
    Scope* scope_ = nullptr;
    std::unordered_map<QString, int> globals_;
    std::unordered_map<QString, Value> globalConsts_;
    std::vector<UserCall*> pending_;
    int loops_ = 0;
    int depth_ = 0;
};

} // namespace parser_detail

std::unique_ptr<Program> parseProgram(const QString& text, const Engine& engine)
{
    return parser_detail::Parser(text, engine).run();
}

} // namespace velto::script
