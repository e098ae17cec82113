#pragma once
// The regular run of April 2026 over a benchmark company's employees with
// the program's own steps, timed: the per-employee rate that the editor and
// import benchmarks print their figures beside.

#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace velto::bench {

// The benchmark user's session of 2026.
inline payrun::PayRunSession aprilSession()
{
    payrun::PayRunSession session;
    session.userId = QStringLiteral("BENCH");
    session.sessionYear = session.leaveYear = QStringLiteral("2026");
    return session;
}

// The regular cycle of April 2026 over the given employees.
inline payrun::PayRunOptions aprilOptions(const QStringList& codes)
{
    payrun::PayRunOptions o;
    o.period = QStringLiteral("202604");
    o.runCode = QStringLiteral("E");
    o.runYear = 2026;
    o.employeeCodes = codes;
    return o;
}

// Employees a second; says so when the run left some out.
inline double aprilRunRate(db::Database& db, const QStringList& codes)
{
    ui::ScriptedPrompt prompt;
    const payrun::PayRunSession session = aprilSession();
    payrun::PayRunOptions o = aprilOptions(codes);
    o.askBeforeRerun = false;
    ui::CountingProgress progress;
    payrun::ProgramPayRunSteps steps(db, prompt);
    QElapsedTimer t;
    t.start();
    const payrun::PayRunResult r = payrun::runPayroll(db, session, o, steps.steps(), prompt, progress);
    const double rate = r.processed / (t.nsecsElapsed() / 1e9);
    if (r.processed != codes.size())
        std::printf("  (the run processed %d of %lld)\n", r.processed, static_cast<long long>(codes.size()));
    return rate;
}

} // namespace velto::bench
