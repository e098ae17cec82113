/*
 * Turns a typed condition into a parameterised SQL filter in two passes. `tokenize` cuts the text
 * into tokens, then a recursive-descent parser walks them once, from `expression` through `term`
 * to `predicate`, and writes the filter as it goes. The methods share the position `pos_` in the
 * token list and the column catalogue read in the constructor. A failed check throws through
 * `refuse`, so a half-written filter never reaches the caller.
 */
#include "common/sql/adhoc_condition.h"

#include "platform/db/database.h"
#include "platform/db/schema.h"

#include <QDate>
#include <QHash>

namespace velto::common {

namespace {

// One piece of the typed text. The kind keeps a quoted 'AND' (Text) apart from the joining word
// AND (Word), so quoted content is never taken for a keyword or a column.
struct Token {
    enum Kind { Word, Text, Number, Symbol, End } kind = End;
    QString text;   // words upper case; texts unquoted
};

// Being noreturn, it lets the code after a failed check rely on the check having held.
[[noreturn]] void refuse(const QString& why)
{
    throw QueryConditionError(QStringLiteral("Invalid AD-HOC query condition: ") + why);
}

// Cuts the text from left to right. For example, name >= 'O''Neil' becomes Word NAME, Symbol >=,
// Text O'Neil and End.
QList<Token> tokenize(const QString& s)
{
    QList<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString t;
            ++i;
            // Reads up to the closing quote. A doubled quote stands for one quote character and
            // the text goes on; reaching the end of the input first is refused.
            for (;;) {
                if (i >= n)
                    refuse(QStringLiteral("a text is not closed"));
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        t += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t += s[i++];
            }
            // A minus belongs to the number only when a digit follows directly. There is no
            // arithmetic: 5-3 gives the numbers 5 and -3, and the parser then refuses the second.
            // The scan also takes several points, as in 1.2.3; `value` settles whether that fits
            // the column.
            out.append({Token::Text, t});
        } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            out.append({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            out.append({Token::Word, s.mid(i, j - i).toUpper()});
            i = j;
        } else {
            static const QStringList two = {"<>", "<=", ">=", "!="};
            // Two-character operators are tried first, otherwise <= would come out as < and = and
            // the parser would find a symbol where it wants a value.
            const QString pair = s.mid(i, 2);
            if (two.contains(pair)) {
                out.append({Token::Symbol, pair});
                i += 2;
            } else if (QStringLiteral("=<>(),.").contains(c)) {
                out.append({Token::Symbol, QString(c)});
                ++i;
            } else {
                refuse(QStringLiteral("the character ") + c + QStringLiteral(" is not allowed"));
            }
        }
    }
    // The closing End token lets the parser look at `tokens_[pos_]` without a bounds test, because
    // `pos_` only moves past tokens already recognised as something else.
    out.append({Token::End, QString()});
    return out;
}

class Parser {
public:
    // The text is cut up in the initialiser list, so a malformed one is refused before the
    // catalogue is read. Column names are stored in upper case to match the Word tokens.
    Parser(db::Database& db, const QString& text) : db_(db), tokens_(tokenize(text))
    {
        for (const char* table : {"EMPLOYEE", "EMPSERV"})
            if (db.tableExists(QLatin1String(table)))
                for (const db::ColumnInfo& c : db.columnInfo(QLatin1String(table)))
                    columns_[QLatin1String(table)].insert(c.name.toUpper(), c.type);
    }

    // Parses the whole text. A leading AND is dropped because the result brings its own; the
    // brackets keep a typed OR from reaching beyond the condition when it joins a larger WHERE
    // clause.
    SqlFilter parse()
    {
        if (peekWord("AND"))
            ++pos_;
        SqlFilter f = SqlFilter::constant(QStringLiteral(" and ("));
        expression(f);
        // Everything must be used up: in SEX = 'F') the surplus bracket is still waiting here and
        // is refused.
        if (tokens_[pos_].kind != Token::End)
            refuse(QStringLiteral("unexpected ") + describe(tokens_[pos_]));
        f.appendText(QStringLiteral(")"));
        return f;
    }

private:
    static QString describe(const Token& t)
    {
        return t.kind == Token::End ? QStringLiteral("end of the condition") : QLatin1Char('"') + t.text + QLatin1Char('"');
    }
    bool peekWord(const char* w) const { return tokens_[pos_].kind == Token::Word && tokens_[pos_].text == QLatin1String(w); }
    bool peekSymbol(const char* s) const { return tokens_[pos_].kind == Token::Symbol && tokens_[pos_].text == QLatin1String(s); }
    void expectSymbol(const char* s)
    {
        if (!peekSymbol(s))
            refuse(QStringLiteral("\"%1\" expected before %2").arg(QLatin1String(s), describe(tokens_[pos_])));
        ++pos_;
    }
    void expectWord(const char* w)
    {
        if (!peekWord(w))
            refuse(QStringLiteral("%1 expected before %2").arg(QLatin1String(w), describe(tokens_[pos_])));
        ++pos_;
    }

    // Copies AND and OR in the order typed and leaves their precedence to the database, so A OR B
    // AND C means A OR (B AND C). The AND inside a BETWEEN is consumed by `predicate` and doesn't
    // show up here.
    void expression(SqlFilter& f)
    {
        term(f);
        while (peekWord("AND") || peekWord("OR")) {
            f.appendText(QLatin1Char(' ') + tokens_[pos_++].text + QLatin1Char(' '));
            term(f);
        }
    }

    // Accepts one optional NOT, then a bracketed expression, which recurses into `expression`, or
    // a single predicate. A second NOT in a row would be read as a column name.
    void term(SqlFilter& f)
    {
        if (peekWord("NOT")) {
            ++pos_;
            f.appendText(QStringLiteral("NOT "));
        }
        if (peekSymbol("(")) {
            ++pos_;
            f.appendText(QStringLiteral("("));
            expression(f);
            expectSymbol(")");
            f.appendText(QStringLiteral(")"));
            return;
        }
        predicate(f);
    }

    // The checked column, written table-qualified; its type letter.
    std::pair<QString, char> column()
    {
        const Token& t = tokens_[pos_];
        if (t.kind != Token::Word)
            refuse(QStringLiteral("a column name expected before ") + describe(t));
        ++pos_;
        QString table, name = t.text;
        if (peekSymbol(".")) {
            ++pos_;
            const Token& c = tokens_[pos_];
            if (c.kind != Token::Word)
                refuse(QStringLiteral("a column name expected after ") + name + QLatin1Char('.'));
            ++pos_;
            table = name;
            name = c.text;
            // `columns_` has entries for EMPLOYEE and EMPSERV alone, and just for those found in
            // the database.
            if (!columns_.contains(table))
                refuse(QStringLiteral("the table ") + table + QStringLiteral(" cannot be used"));
        } else {
            // An unqualified name goes to EMPLOYEE when both tables have it. A name in neither
            // falls to EMPSERV and is refused by the check below.
            table = columns_.value(QStringLiteral("EMPLOYEE")).contains(name) ? QStringLiteral("EMPLOYEE") : QStringLiteral("EMPSERV");
        }
        const auto cols = columns_.value(table);
        // The name is written into the SQL as text, not bound, so it must be a known column and a
        // safe identifier too.
        if (!cols.contains(name) || !db::isSafeIdentifier(name))
            refuse(QStringLiteral("no column ") + name);
        return {table + QLatin1Char('.') + name, cols.value(name)};
    }

    // Converts the next token by the column's type letter. Quoted texts and numbers are both
    // taken, so '5' works for a whole-number column.
    db::Value value(char type)
    {
        const Token& t = tokens_[pos_];
        if (t.kind != Token::Text && t.kind != Token::Number)
            refuse(QStringLiteral("a value expected before ") + describe(t));
        ++pos_;
        switch (type) {
        // Dates have to be quoted: unquoted, 2024-01-31 is cut into 2024, -01 and -31, and 2024
        // alone is not a date.
        case 'D': {
            QDate d = QDate::fromString(t.text, Qt::ISODate);
            if (!d.isValid())
                d = QDate::fromString(t.text, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                refuse(QStringLiteral("not a date: ") + t.text);
            return d;
        }
        case 'I': case 'S': case '+': {
            bool ok = false;
            const qint64 v = t.text.toLongLong(&ok);
            if (!ok)
                refuse(QStringLiteral("not a whole number: ") + t.text);
            return v;
        }
        case '$': case 'N': case 'Z': {
            bool ok = false;
            const double v = t.text.toDouble(&ok);
            if (!ok)
                refuse(QStringLiteral("not a number: ") + t.text);
            return v;
        }
        default:
            return t.text;
        }
    }

    void predicate(SqlFilter& f)
    {
        const auto [name, type] = column();
        const Token& op = tokens_[pos_];
        if (op.kind == Token::Symbol && QStringList{"=", "<>", "!=", "<", ">", "<=", ">="}.contains(op.text)) {
            ++pos_;
            // Both spellings of "not equal" leave as <>.
            const QString sqlOp = op.text == QLatin1String("!=") ? QStringLiteral("<>") : op.text;
            const db::Value v = value(type);
            f.appendText(name + QLatin1Char(' ') + sqlOp + QLatin1Char(' '));
            f.appendText(f.addParam(v));
            return;
        }
        if (peekWord("IS")) {
            ++pos_;
            const bool negated = peekWord("NOT");
            if (negated)
                ++pos_;
            expectWord("NULL");
            f.appendText(name + (negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")));
            return;
        }
        // After this NOT only LIKE, BETWEEN or IN may follow; NAME NOT = 'X' ends in the refusal
        // at the bottom.
        const bool negated = peekWord("NOT");
        if (negated)
            ++pos_;
        const QString no = negated ? QStringLiteral("NOT ") : QString();
        if (peekWord("LIKE")) {
            ++pos_;
            // 'C' takes the default branch of `value`, so a pattern stays text whatever the
            // column's type; '2024%' on a date column isn't read as a date.
            const db::Value v = value('C');
            f.appendText(name + QLatin1Char(' ') + no + QStringLiteral("LIKE "));
            f.appendText(f.addParam(v));
        } else if (peekWord("BETWEEN")) {
            ++pos_;
            const db::Value low = value(type);
            // This AND separates the two bounds and must be taken here, or `expression` would
            // treat it as joining a new predicate.
            expectWord("AND");
            const db::Value high = value(type);
            f.appendText(name + QLatin1Char(' ') + no + QStringLiteral("BETWEEN "));
            f.appendText(f.addParam(low));
            f.appendText(QStringLiteral(" AND "));
            f.appendText(f.addParam(high));
        } else if (peekWord("IN")) {
            ++pos_;
            expectSymbol("(");
            f.appendText(name + QLatin1Char(' ') + no + QStringLiteral("IN ("));
            // A value is demanded on every round, so both IN () and IN (1,) are refused.
            for (bool first = true;; first = false) {
                const db::Value v = value(type);
                if (!first)
                    f.appendText(QStringLiteral(", "));
                f.appendText(f.addParam(v));
                if (peekSymbol(",")) {
                    ++pos_;
                    continue;
                }
                break;
            }
            expectSymbol(")");
            f.appendText(QStringLiteral(")"));
        } else {
            refuse(QStringLiteral("an operator expected before ") + describe(tokens_[pos_]));
        }
    }

    db::Database& db_;
    QList<Token> tokens_;
    int pos_ = 0;
    // Table name to column name to type letter, filled once in the constructor.
    QHash<QString, QHash<QString, char>> columns_;
};

} // namespace

// A blank text returns early, since the parser would otherwise refuse it for lacking a column
// name.
SqlFilter AdhocConditionFilter(db::Database& company, const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    return Parser(company, text).parse();
}

} // namespace velto::common
