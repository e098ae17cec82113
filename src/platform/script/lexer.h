#pragma once
// Splits a script into tokens. Names are kept as written and in upper case
// (the language ignores case); comments ("//" to the end of the line,
// "{ }" and "(* *)") and blanks are skipped.

#include <QString>
#include <vector>

namespace velto::script {

struct Token {
    enum class Kind { End, Name, Int, Real, Text, Symbol };
    Kind kind = Kind::End;
    QString text;      // as written; for Text the string's value, quotes removed
    QString upper;     // Name: upper case; Symbol: the symbol
    qint64 intValue = 0;
    double realValue = 0;
    int line = 1;
    int column = 1;
};

// Raises ScriptError with the place of an unterminated string or comment,
// or of a character the language does not use.
std::vector<Token> tokenize(const QString& text);

} // namespace velto::script
