#include "payrules/formula_variables.h"

#include "common/values/format.h"
#include "payrules/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/script/engine.h"

#include <QUuid>

namespace velto::payrules {

namespace formula_variables_detail {

bool isTextColumn(const QString& upperName)
{
    return upperName == QLatin1String("B01") || upperName == QLatin1String("B02");
}

script::Value emptyValueOf(const QString& upperName)
{
    return isTextColumn(upperName) ? script::Value::fromText(QString()) : script::Value::fromReal(0.0);
}

[[noreturn]] void unknownVariable(const QString& name)
{
    throw InputError(QStringLiteral("Unknown formula variable '%1'").arg(name));
}

} // namespace formula_variables_detail

using namespace formula_variables_detail;

const QStringList& formulaVariableNames()
{
    static const QStringList names = [] {
        registerTables();
        QStringList n;
        for (const db::ColumnDef& c : db::Catalogue::instance().get(QStringLiteral("FORTRX")).columns())
            if (c.name != QLatin1String("USERID") && c.name != QLatin1String("RUNID")) n << c.name.toUpper();
        return n;
    }();
    return names;
}

QString NewFormulaRunId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

FormulaVariables::FormulaVariables(script::Engine& engine)
{
    for (const QString& name : formulaVariableNames())
        vars_.emplace_back(name, &engine.registerVariable(name, emptyValueOf(name)));
}

script::Value& FormulaVariables::slot(const QString& name) const
{
    const QString up = name.trimmed().toUpper();
    for (const auto& [n, v] : vars_)
        if (n == up) return *v;
    unknownVariable(name);
}

void FormulaVariables::set(const QString& name, const script::Value& value)
{
    slot(name) = value;
}

script::Value FormulaVariables::get(const QString& name) const
{
    return slot(name);
}

void FormulaVariables::SetVariableValue(db::Database& db, const QString& userId, const QString& name, Money amount,
                                        const QString& runId)
{
    script::Value& v = slot(name);
    payrules::SetVariableValue(db, userId, name, amount, runId);
    if (v.isText()) v = script::Value::fromText(common::floatToStr(amount));
    else v = script::Value::fromReal(amount.toDouble());
}

template <class ValueOf>
void FormulaVariables::assign(bool found, ValueOf&& valueOf)
{
    for (auto& [name, v] : vars_) {
        if (!found) {
            *v = emptyValueOf(name);
        } else if (isTextColumn(name)) {
            *v = script::Value::fromText(valueOf(name).asString());
        } else if (name == QLatin1String("DAILY_RATE") || name == QLatin1String("HOURLY_RATE")) {
            *v = script::Value::fromReal(valueOf(name).asDouble());
        } else {
            *v = script::Value::fromReal(valueOf(name).asMoney().toDouble());
        }
    }
}

void FormulaVariables::load(db::Database& db, const QString& userId, const QString& runId)
{
    // Read for every evaluation of a run: one prepared statement rather
    // than a cursor opened on the table each time.
    db::Query t(db, QStringLiteral("SELECT * FROM FORTRX WHERE USERID=:USERID AND RUNID=:RUNID"));
    t.bind(QStringLiteral("USERID"), userId.left(8)); // stored cut to the column
    t.bind(QStringLiteral("RUNID"), runId);
    t.open();
    assign(!t.eof(), [&t](const QString& name) { return t.value(name); });
}

void FormulaVariables::load(const FormulaVariableRow* row)
{
    // A column the row leaves out is read as NULL: 0 or "".
    assign(row != nullptr, [row](const QString& name) {
        const auto it = row->constFind(name);
        return it == row->constEnd() ? db::Value() : *it;
    });
}

void SetVariableValue(db::Database& db, const QString& userId, const QString& name, Money amount, const QString& runId)
{
    const QString up = name.trimmed().toUpper();
    if (!formulaVariableNames().contains(up)) unknownVariable(name);
    db::Table t(db, QStringLiteral("FORTRX"));
    t.setIndex(QStringLiteral("USERID"));
    t.open();
    if (t.findKey({db::Value(userId), db::Value(runId)})) {
        t.edit();
    } else {
        t.append();
        t.setValue(QStringLiteral("USERID"), db::Value(userId));
        t.setValue(QStringLiteral("RUNID"), db::Value(runId));
    }
    // A text column takes the amount as the shortest number text.
    if (isTextColumn(up)) t.setValue(up, db::Value(common::floatToStr(amount)));
    else t.setValue(up, db::Value(amount));
    t.post();
}

} // namespace velto::payrules
