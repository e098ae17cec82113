#pragma once
// Money and text from literals for the tests of this folder.

#include "platform/money.h"

#include <QString>

namespace velto::test {

inline Money mm(const char* s) { return Money::parseOrThrow(QString::fromLatin1(s)); }
inline QString q(const char* s) { return QString::fromLatin1(s); }

} // namespace velto::test
