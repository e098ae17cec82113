#pragma once
// Reading a number typed as text, the same way wherever the program reads
// one: plain digits only.

#include <QString>

namespace velto {

// An optional sign, ASCII digits with at most one point, and an optional
// exponent; blanks around it are ignored. No "inf", "nan", hex or other
// scripts' digits, which QString::toDouble would take. False when the text
// is not such a number or does not fit a double.
bool parseDecimalText(const QString& text, double& out);

} // namespace velto
