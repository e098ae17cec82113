#pragma once
// The script texts that allowance, advance and named formulas are run as.
// A formula refers to the employee's other pay items by code in brackets;
// before the script is read each bracketed code is replaced by that item's
// amount of the run, so the script sees plain numbers.

#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velto::payrules {

// The amount of the employee's pay item of the run with the code, or
// nullopt when the employee has no such item.
using ItemAmountLookup = std::function<std::optional<Money>(const QString& code)>;

// Copies the line, replacing every code between brackets by its amount
// written "#0.00" ("0.00" when there is no item). Mode "T": "[" and "]";
// any other mode: "<" and ">". A code whose closing bracket ends the line
// is replaced too. An opening bracket that is never closed is copied with
// the rest of the line as written, so the script reports it.
QString SubstituteItemAmounts(const QString& mode, const QString& line, const ItemAmountLookup& amountOf);

// The script of an allowance code's formula or of a named formula (kind
// "FORMULA"): GetValue returns the formula, its codes in "<" ">".
QString FormulaScriptText(const QString& formula, const ItemAmountLookup& amountOf);
// The script of an advance code: GetValue's header followed by the memo (a
// "BEGIN" ... "END" block, with its own variables if it declares any), its
// codes in "[" "]", line by line.
QString AdvanceScriptText(const QString& memo, const ItemAmountLookup& amountOf);

// Where the script of a formula comes from.
struct FormulaSources {
    QString itemCode;                       // the pay item being computed
    QString formulaText;                    // kind "FORMULA": the caller's formula
    std::optional<QString> advanceMemo;     // the ADVANCE memo of the item's code, when the code has one
    std::optional<QString> actualFormula;   // ACTUAL_FORMULA of the item's ALLOWNCE code, when the code exists
};

struct FormulaScript {
    std::optional<QString> text;   // nullopt: nothing to evaluate (the formula is "0.00")
    QString maintenanceNote;       // shown to the maintenance user only; may be empty
};

// The script for a kind: "FORMULA" (the caller's formula), "ADVANCE" (the
// item's advance memo) or any other kind (the item's allowance formula).
FormulaScript ScriptForKind(const QString& kind, const FormulaSources& sources, const ItemAmountLookup& amountOf);

} // namespace velto::payrules
