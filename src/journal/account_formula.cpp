#include "journal/account_formula.h"

#include "platform/script/engine.h"

#include <algorithm>

namespace velto::journal {

namespace account_formula {

// The formula as the body of the function the language evaluates, as the
// pay formulas are.
constexpr QStringView kResultPrefix = u"Result := ";
constexpr int kFormulaLine = 3;
QString scriptOf(const QString& formula)
{
    return QStringLiteral("function GetValue:String; \nbegin \n") + kResultPrefix.toString() + formula + QStringLiteral("\nend;");
}

// A formula has a line's worth of work: far fewer steps and characters
// than a pay formula may take.
constexpr qint64 kSteps = 10000;
constexpr qsizetype kTextLimit = 1000;

} // namespace account_formula

AccountFormula::AccountFormula() : engine_(std::make_unique<script::Engine>())
{
    engine_->setStepLimit(account_formula::kSteps);
    engine_->setTextLimit(account_formula::kTextLimit);
    auto named = [&](const char* name) {
        return &engine_->registerVariable(QLatin1String(name), script::Value::fromText(QString()), true);
    };
    category_ = named("CATEGORY");
    location_ = named("LOCATION");
    section_ = named("SECTION");
    costCentre_ = named("COSTCENTRE");
    account_ = named("ACCOUNT");
    amount_ = &engine_->registerVariable(QStringLiteral("AMOUNT"), script::Value::fromReal(0), true);
}

AccountFormula::~AccountFormula() = default;

QString AccountFormula::evaluate(const QString& formula, const AccountFormulaValues& v)
{
    *category_ = script::Value::fromText(v.category);
    *location_ = script::Value::fromText(v.location);
    *section_ = script::Value::fromText(v.section);
    *costCentre_ = script::Value::fromText(v.costCentre);
    *account_ = script::Value::fromText(v.account);
    *amount_ = script::Value::fromReal(v.amount.toDouble());
    return engine_->evaluate(account_formula::scriptOf(formula));
}

QString AccountFormula::check(const QString& formula)
{
    try {
        engine_->compile(account_formula::scriptOf(formula));
    } catch (const script::ScriptError& e) {
        // The place in the formula as typed, not in the function around it.
        if (e.hasPlace() && e.line() == account_formula::kFormulaLine)
            return QStringLiteral("Column %1: %2")
                .arg(std::max(1, e.column() - int(account_formula::kResultPrefix.size())))
                .arg(e.description());
        return QStringLiteral("At the end: ") + e.description();
    }
    return {};
}

} // namespace velto::journal
