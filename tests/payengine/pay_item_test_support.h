#pragma once
// Helpers of the pay-item tests: amounts from text and a log that keeps
// what the rules wrote to the run's error log.

#include "payrules/pay_rule_context.h"
#include "platform/money.h"

#include <QStringList>

namespace velto::payengine::testing {

inline Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

struct RecordingLog : payrules::PayLog {
    QStringList messages;
    void logMessage(const QString& message) override { messages << message; }
};

} // namespace velto::payengine::testing
