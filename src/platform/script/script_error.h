#pragma once
// Errors of the formula language: a syntax error found while reading a
// script, or a run-time error while evaluating it. The message names the
// line and column (both from 1) of the place in the script text:
// "Line 3, column 12: Undeclared identifier: 'FOO'".

#include "platform/error.h"

namespace velto::script {

class ScriptError : public Error {
public:
    // Without a place (raised by conversions and functions; the
    // interpreter gives it the place of the expression being evaluated).
    explicit ScriptError(const QString& description);
    ScriptError(int line, int column, const QString& description);

    int line() const { return line_; }       // 0 when not known
    int column() const { return column_; }
    const QString& description() const { return description_; }
    bool hasPlace() const { return line_ > 0; }

private:
    int line_ = 0;
    int column_ = 0;
    QString description_;
};

} // namespace velto::script
