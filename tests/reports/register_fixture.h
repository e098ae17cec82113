#pragma once
// A company month for the payroll register tests, on either engine: March
// 2020, two departments, a full-month employee, a hire, a cash payee who
// left on 5 March, a cheque payee whose pay went negative in cash, and an
// employee whose wages are hidden from users in hide-wage mode "T".

#include "reports/register_selection.h"
#include "platform/money.h"
#include "support/db_fixture.h"

#include <QString>

namespace velto::test {

// An amount from its text: mm("123.75").
inline Money mm(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

struct RegisterPay {
    QString emp, cycle = QStringLiteral("E");
    const char* basic = "0";
    const char* allowance = "0";
    const char* deduction = "0";
    const char* cpfEe = "0";
    const char* cpfEr = "0";
    const char* sdf = "0";
    const char* fwl = "0";
    const char* nett = "0";
    const char* cash = "0";
    const char* cheque = "0";
    const char* bank = "0";
    const char* ot = "0";
    const char* npl = "0";
    const char* cpfWage = "0";
};

class RegisterDbTest : public DbTest {
protected:
    void SetUp() override;

    void addEmployee(const QString& emp, const QString& name, const QString& dept, const QString& bankId,
                     const QString& bankAc, QDate hired = QDate(2015, 1, 5), QDate terminated = QDate(),
                     const QString& hideWage = QStringLiteral("F"), const QString& category = QStringLiteral("C1"));
    void addPay(const RegisterPay& p, const QString& period = QStringLiteral("202003"));
    void addItem(const QString& emp, const QString& code, const char* amount, const QString& period = QStringLiteral("202003"),
                 const QString& cycle = QStringLiteral("E"));
    void addAllowanceCode(const QString& code, const QString& desc, const QString& isFund = QStringLiteral("Y"),
                          const QString& isAbsent = QString());
    // Moves the employee's service row to another cost centre (the
    // fixture's cost centres are its departments).
    void setCostCentre(const QString& emp, const QString& costCentre);
    void setCustom(const QString& module, const QString& parameter, const QString& value);
    // The month of the tests: E001 .. E006 with their pay.
    void addMonth();

    // Every employee and department, the month's end-of-month run, hide-wage mode "T".
    reports::RegisterSelection selection(const QString& key = QStringLiteral("Pay-Detail"));
};

} // namespace velto::test
