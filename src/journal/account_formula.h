#pragma once
// The cost-centre formula of an account (GLCODE FORMULA): an expression of
// the formula language the pay formulas are written in, for example
//
//   CATEGORY + '-' + Copy(LOCATION, 1, 3)
//
// read over the employee's codes and the line being posted. The formula
// reaches nothing but these named values and the language's standard
// functions: no table, file or command, and a formula that loops or grows
// a text without end stops with an error.

#include "platform/money.h"

#include <QString>

#include <memory>

namespace velto::script {
class Engine;
class Value;
}

namespace velto::journal {

// The named values a formula reads (all read-only).
struct AccountFormulaValues {
    QString category, location, section;   // CATEGORY, LOCATION, SECTION: the employee's codes
    QString costCentre, account;           // COSTCENTRE, ACCOUNT: the line's
    Money amount;                          // AMOUNT: the amount posted
};

class AccountFormula {
public:
    AccountFormula();
    ~AccountFormula();
    AccountFormula(const AccountFormula&) = delete;
    AccountFormula& operator=(const AccountFormula&) = delete;

    // The formula's result as text. Raises script::ScriptError (a
    // velto::Error) for a formula that does not read or fails.
    QString evaluate(const QString& formula, const AccountFormulaValues& values);
    // Empty when the formula reads, else why not and where in the formula
    // ("Column 12: ..." or "At the end: ...").
    QString check(const QString& formula);

private:
    std::unique_ptr<script::Engine> engine_;
    script::Value *category_, *location_, *section_, *costCentre_, *account_, *amount_;
};

} // namespace velto::journal
