#include "platform/script/lexer.h"

#include "platform/script/script_error.h"

#include <cmath>

namespace velto::script {

namespace lexer_detail {

class Scanner {
public:
    explicit Scanner(const QString& text) : s_(text), n_(int(text.size())) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            skipBlanksAndComments();
            Token t;
            t.line = line_;
            t.column = col_;
            if (i_ >= n_) {
                out.push_back(t);
                return out;
            }
            const QChar c = s_[i_];
            if (isNameStart(c)) name(t);
            else if (isDigit(c)) number(t);
            else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) text(t);
            else symbol(t);
            out.push_back(std::move(t));
        }
    }

private:
    static bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
    static bool isNameStart(QChar c)
    {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || c == QLatin1Char('_');
    }
    static bool isNamePart(QChar c) { return isNameStart(c) || isDigit(c); }

    QChar at(int k) const { return k < n_ ? s_[k] : QChar(); }

    void advance()
    {
        if (s_[i_] == QLatin1Char('\n')) {
            ++line_;
            col_ = 1;
        } else if (s_[i_] == QLatin1Char('\r')) {
            // "\r\n" counts once, at the "\n"; a lone "\r" ends a line too.
            if (at(i_ + 1) != QLatin1Char('\n')) {
                ++line_;
                col_ = 1;
            }
        } else {
            ++col_;
        }
        ++i_;
    }

    [[noreturn]] void fail(int line, int column, const QString& what) const { throw ScriptError(line, column, what); }

    void skipBlanksAndComments()
    {
        while (i_ < n_) {
            const QChar c = s_[i_];
            if (c.isSpace()) {
                advance();
            } else if (c == QLatin1Char('/') && at(i_ + 1) == QLatin1Char('/')) {
                while (i_ < n_ && s_[i_] != QLatin1Char('\n') && s_[i_] != QLatin1Char('\r')) advance();
            } else if (c == QLatin1Char('{')) {
                const int l = line_, k = col_;
                while (i_ < n_ && s_[i_] != QLatin1Char('}')) advance();
                if (i_ >= n_) fail(l, k, QStringLiteral("Unterminated comment"));
                advance();
            } else if (c == QLatin1Char('(') && at(i_ + 1) == QLatin1Char('*')) {
                const int l = line_, k = col_;
                advance();
                advance();
                while (i_ < n_ && !(s_[i_] == QLatin1Char('*') && at(i_ + 1) == QLatin1Char(')'))) advance();
                if (i_ >= n_) fail(l, k, QStringLiteral("Unterminated comment"));
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    void name(Token& t)
    {
        const int start = i_;
        while (i_ < n_ && isNamePart(s_[i_])) advance();
        t.kind = Token::Kind::Name;
        t.text = s_.mid(start, i_ - start);
        t.upper = t.text.toUpper();
    }

    void number(Token& t)
    {
        const int start = i_;
        bool real = false;
        while (i_ < n_ && isDigit(s_[i_])) advance();
        // "1..5" is a range, not the number "1." followed by ".5".
        if (at(i_) == QLatin1Char('.') && isDigit(at(i_ + 1))) {
            real = true;
            advance();
            while (i_ < n_ && isDigit(s_[i_])) advance();
        }
        if (at(i_) == QLatin1Char('e') || at(i_) == QLatin1Char('E')) {
            int k = i_ + 1;
            if (at(k) == QLatin1Char('+') || at(k) == QLatin1Char('-')) ++k;
            if (isDigit(at(k))) {
                real = true;
                while (i_ < k) advance();
                while (i_ < n_ && isDigit(s_[i_])) advance();
            }
        }
        t.text = s_.mid(start, i_ - start);
        bool ok = false;
        if (!real) {
            t.intValue = t.text.toLongLong(&ok);
            if (ok) {
                t.kind = Token::Kind::Int;
                return;
            }
        }
        t.realValue = t.text.toDouble(&ok);
        if (!ok || !std::isfinite(t.realValue)) fail(t.line, t.column, QStringLiteral("Invalid number '%1'").arg(t.text));
        t.kind = Token::Kind::Real;
    }

    // 'it''s' and character codes such as #13, which may be joined:
    // 'a'#13#10'b'.
    void text(Token& t)
    {
        t.kind = Token::Kind::Text;
        while (i_ < n_) {
            if (s_[i_] == QLatin1Char('\'')) {
                const int l = line_, k = col_;
                advance();
                for (;;) {
                    if (i_ >= n_ || s_[i_] == QLatin1Char('\n') || s_[i_] == QLatin1Char('\r'))
                        fail(l, k, QStringLiteral("Unterminated string"));
                    if (s_[i_] == QLatin1Char('\'')) {
                        if (at(i_ + 1) == QLatin1Char('\'')) {
                            t.text += QLatin1Char('\'');
                            advance();
                            advance();
                            continue;
                        }
                        advance();
                        break;
                    }
                    t.text += s_[i_];
                    advance();
                }
            } else if (s_[i_] == QLatin1Char('#')) {
                const int l = line_, k = col_;
                advance();
                const int start = i_;
                while (i_ < n_ && isDigit(s_[i_])) advance();
                bool ok = false;
                const int code = s_.mid(start, i_ - start).toInt(&ok);
                if (!ok || code > 0xFFFF) fail(l, k, QStringLiteral("Invalid character code"));
                t.text += QChar(char16_t(code));
            } else {
                return;
            }
        }
    }

    void symbol(Token& t)
    {
        static const char* const twoChar[] = {":=", "<=", ">=", "<>", ".."};
        t.kind = Token::Kind::Symbol;
        for (const char* two : twoChar) {
            if (s_[i_] == QLatin1Char(two[0]) && at(i_ + 1) == QLatin1Char(two[1])) {
                t.text = t.upper = QString::fromLatin1(two);
                advance();
                advance();
                return;
            }
        }
        static const QString single = QStringLiteral("+-*/=<>(),;:.[]");
        const QChar c = s_[i_];
        if (!single.contains(c)) fail(t.line, t.column, QStringLiteral("Illegal character '%1'").arg(c));
        t.text = t.upper = QString(c);
        advance();
    }

    const QString& s_;
    const int n_;
    int i_ = 0;
    int line_ = 1;
    int col_ = 1;
};

} // namespace lexer_detail

std::vector<Token> tokenize(const QString& text)
{
    return lexer_detail::Scanner(text).run();
}

} // namespace velto::script
