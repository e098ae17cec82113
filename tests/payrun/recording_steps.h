#pragma once
// Step implementations for driver tests: every call is recorded as
// "<EMP>:<step>" in order; a step can be told to throw for one employee;
// the recurring step posts the employee's EMP_ALW amounts as pay items and
// the assembly writes the header basic and a year-to-date row, so the
// driver's transaction has rows of several tables to keep or roll back.

#include "payengine/item_steps.h"
#include "payrun/pay_run.h"
#include "payengine/recurring_item_steps.h"
#include "platform/db/query.h"

#include <QMap>
#include <QStringList>

namespace velto::test {

struct AssembledValues {
    Money runBasic;
    Money payDays;
    Money dailyRate;
    Money hourlyRate;
    QString fundClass;
    QString terminationCode;
};

class RecordingSteps : public payrun::RecurringItemSteps, public payrun::ItemSteps {
public:
    QStringList calls;
    QMap<QString, AssembledValues> assembled; // by employee
    QString failStep;                          // throw in this step ...
    QString failEmployee;                      // ... for this employee
    QString failWriteStep;                     // or leave a notice and a write the key refuses in this step
    bool writeYearToDate = true;               // the assembly writes the YTDEMPL row
    Money headerEmployeeCpf;                   // CPFEMPEE the assembly writes (the YTD row keeps 0)

    payrun::PayRunSteps steps() { return {*this, *this}; }
    QStringList callsOf(const QString& emp) const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(emp + QLatin1Char(':')))
                out << c.mid(emp.size() + 1);
        return out;
    }

    bool PostRecurringAllowances(payrun::EmployeeServices& env, payrun::RecordKey& key, const payrun::RunDates&,
                                 bool checkOnly) override
    {
        note(env, key, checkOnly ? "PostRecurringAllowances(check)" : "PostRecurringAllowances");
        if (checkOnly)
            return false;
        db::Query items(env.database(), QStringLiteral("SELECT ALLOW_CODE, AMT FROM EMP_ALW WHERE EMP_NO=:E ORDER BY ALLOW_CODE"));
        items.bind(QStringLiteral("E"), key.EmpCode);
        for (items.open(); !items.eof(); items.next())
            db::Query::run(env.database(),
                           QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                          "VALUES (:P, :C, :E, :CODE, 1, :A)"),
                           {{QStringLiteral("P"), key.Period}, {QStringLiteral("C"), key.RunCode}, {QStringLiteral("E"), key.EmpCode},
                            {QStringLiteral("CODE"), items.text(QStringLiteral("ALLOW_CODE"))},
                            {QStringLiteral("A"), items.money(QStringLiteral("AMT"))}});
        return false;
    }
    void RecomputeVariableItems(payrun::EmployeePay& pay) override { note(pay, "RecomputeVariableItems"); }

    bool ResetComputedAllowanceRows(payrun::EmployeeServices& env, const payrun::EmployeeInputs& in) override
    {
        note(env, in, "ResetComputedAllowanceRows");
        return false;
    }
    void AllowanceAmount(payrun::EmployeeServices& env, const payrun::EmployeeInputs& in, const payrun::RecordMode&,
                         payrun::RateState&, payrun::OtState&, payrun::NplState&, payrun::PayTotals&, payrun::CpfState&,
                         payrun::FundState&, bool) override
    {
        note(env, in, "AllowanceAmount");
    }
    void ProcessBonusRunItems(payrun::EmployeeServices& env, const payrun::EmployeeInputs& in, const payrun::RecordMode&,
                              payrun::RateState&, payrun::OtState&, payrun::NplState&, payrun::PayTotals&, payrun::CpfState&,
                              payrun::FundState&, payrun::StepFlags&, const QString&) override
    {
        note(env, in, "ProcessBonusRunItems");
    }
    void ProcessSpecialRunItems(payrun::EmployeeServices& env, const payrun::EmployeeInputs& in, const payrun::RecordMode&,
                                payrun::RateState&, payrun::OtState&, payrun::NplState&, payrun::PayTotals&, payrun::CpfState&,
                                payrun::FundState&, payrun::StepFlags&, const QString&) override
    {
        note(env, in, "ProcessSpecialRunItems");
    }
    void ComputeRateBases(payrun::EmployeeServices& env, const payrun::EmployeeInputs& in, payrun::RateState&, payrun::OtState&,
                          payrun::NplState&, payrun::PayTotals&, payrun::CpfState&, payrun::FundState&, const QString& mode,
                          bool) override
    {
        note(env, in, mode.isEmpty() ? "ComputeRateBases" : "ComputeRateBases(OTNPL)");
    }
    void PostLoanRepayments(payrun::EmployeeServices& env, const payrun::EmployeeInputs& in) override { note(env, in, "PostLoanRepayments"); }
    void AssemblePayRecord(payrun::EmployeePay& pay, const QString&) override
    {
        note(pay, "AssemblePayRecord");
        assembled[pay.key.EmpCode] = {pay.totals.RunBasic, pay.totals.PayDays, pay.rates.DailyRate, pay.rates.HourlyRate, pay.cpf.FundClass, pay.employee.TerminationCode};
        const std::initializer_list<std::pair<QString, db::Value>> key = {
            {QStringLiteral("P"), pay.key.Period}, {QStringLiteral("C"), pay.key.RunCode}, {QStringLiteral("E"), pay.key.EmpCode}};
        db::Query::run(pay.database(), QStringLiteral("UPDATE P_HTRX SET BASIC=:B, CPFEMPEE=:CPF WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                       {{QStringLiteral("B"), pay.totals.RunBasic}, {QStringLiteral("CPF"), headerEmployeeCpf}, {QStringLiteral("P"), pay.key.Period},
                        {QStringLiteral("C"), pay.key.RunCode}, {QStringLiteral("E"), pay.key.EmpCode}});
        if (!writeYearToDate)
            return;
        db::Query::run(pay.database(), QStringLiteral("DELETE FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C"), key);
        db::Query::run(pay.database(), QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE) VALUES (:E, :P, :C)"), key);
    }

private:
    void note(payrun::EmployeePay& pay, const char* step) { note(pay, pay.key, step); }
    void note(payrun::EmployeeServices& env, const payrun::EmployeeInputs& in, const char* step) { note(env, in.key, step); }
    void note(payrun::EmployeeServices& env, const payrun::RecordKey& key, const char* step)
    {
        calls << key.EmpCode + QLatin1Char(':') + QLatin1String(step);
        if (key.EmpCode == failEmployee && failStep == QLatin1String(step))
            throw Error(QStringLiteral("Shift table unreadable for ") + key.EmpCode);
        if (key.EmpCode == failEmployee && failWriteStep == QLatin1String(step)) {
            env.LogMessage(QStringLiteral("Notice of ") + key.EmpCode);
            // The header of the run exists: its unique key refuses a second
            // one (PostgreSQL tells only at the employee's next exchange).
            db::Query twice(env.database(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE) VALUES (:P, :C, :E)"));
            twice.bind(QStringLiteral("P"), key.Period).bind(QStringLiteral("C"), key.RunCode).bind(QStringLiteral("E"), key.EmpCode);
            twice.exec();
        }
    }
};

} // namespace velto::test
