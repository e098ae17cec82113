#pragma once
// What the engine's tests compute one employee in without a driver: the run
// he is computed in, attached the one way a driver attaches its own, and the
// record's key, run year and calendar month (the mid-month date on the
// 15th).

#include "payengine/employee_pay.h"
#include "payengine/pay_passes.h"

#include <QDate>
#include <QString>

#include <deque>
#include <stdexcept>

namespace velto::test {

// The runs of a fixture's pays, one for each pay attached, kept for as long
// as the fixture: the engine reads a run const, the test sets its choices
// before the pay is computed.
class TestRuns {
public:
    payrun::RunContext& attach(payrun::EmployeePay& pay, const QString& period, const QString& runCode,
                               const QString& kind = QString())
    {
        payrun::RunContext& run = runs_.emplace_back(payrun::RunContext::forRun(pay.setup(), period, runCode, kind, false));
        pay.attachRun(run);
        return run;
    }
    // The run the pay was attached to here.
    payrun::RunContext& of(const payrun::EmployeePay& pay)
    {
        for (payrun::RunContext& run : runs_)
            if (&run == &pay.run())
                return run;
        throw std::logic_error("the pay was not attached to a run of this fixture");
    }

private:
    std::deque<payrun::RunContext> runs_;
};

inline void SetRunMonth(TestRuns& runs, payrun::EmployeePay& pay, const QString& empCode, const QString& period,
                        const QString& runCode)
{
    runs.attach(pay, period, runCode).choices.RunYear = period.left(4).toInt();
    pay.load().key.EmpCode = empCode;
    pay.load().key.Period = period;
    pay.load().key.RunCode = runCode;
    pay.load().key.PeriodYear = pay.run().choices.RunYear;
    pay.load().key.PeriodMonth = period.mid(4, 2).toInt();
    const QDate first(pay.key.PeriodYear, pay.key.PeriodMonth, 1);
    pay.load().window.RunStartDate = first;
    pay.load().window.RunMidDate = first.addDays(14);
    pay.load().window.RunEndDate = first.addDays(first.daysInMonth() - 1);
}

} // namespace velto::test
