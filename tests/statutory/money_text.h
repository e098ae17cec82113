#pragma once
// Amounts in the tests are written as text, exactly as they read.

#include "platform/money.h"

#include <QString>

namespace velto::statutory::testing {

inline Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

} // namespace velto::statutory::testing
