#pragma once
// The options the run form fills for a regular run of a month of 2026 over
// the listed employees, with the rerun question already answered, so that a
// test's run differs from the form's only where the test says so.

#include "payrun/pay_run.h"

#include <QStringList>

namespace velto::test {

inline payrun::PayRunOptions monthRunOptions(const QStringList& codes, const char* period = "202604", const char* runCode = "E")
{
    payrun::PayRunOptions o;
    o.period = QString::fromLatin1(period);
    o.runCode = QString::fromLatin1(runCode);
    o.runYear = o.period.left(4).toInt();
    o.processDescription = QStringLiteral(" - [Process :  ]");
    o.employeeCodes = codes;
    o.askBeforeRerun = false;
    return o;
}

} // namespace velto::test
