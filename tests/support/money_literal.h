#pragma once
// Amounts in tests are written as the text they stand for.

#include "platform/money.h"

#include <QString>

namespace velto::test {

inline Money money(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

} // namespace velto::test
