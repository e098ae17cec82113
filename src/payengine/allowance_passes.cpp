/*
 * Gives pay items their amounts in steps that rewrite PayItemStore rows for one RunKey. The reset
 * zeroes computed rows, the allowance pass hands rows to caller-supplied hooks, and the formula
 * pass evaluates formula and advance codes. Leave-linked rows are priced in the allowance pass,
 * and the formula pass skips them. DetailDeleters stands apart and clears a run's rows from the
 * detail tables with prebuilt queries.
 */
#include "payengine/allowance_passes.h"

#include "common/rounding.h"
#include "platform/error.h"

namespace velto::payengine {

namespace {

bool hasFormula(const PayCodeTable* codes, const QString& code)
{
    // A missing table or an unknown code counts as having no formula.
    const PayCodeFlags* f = codes ? codes->find(code) : nullptr;
    return f && !f->formulaCode.isEmpty();
}

// A formula's value text as an amount to cents; text that is not a number
// stops the pass.
Money formulaValue(const QString& text)
{
    return common::RoundDec(2, Money::parseOrThrow(text));
}

} // namespace

bool IsLeaveLinkedCode(const QString& code)
{
    return code.startsWith(QLatin1Char('%')) || code.startsWith(QLatin1Char('&'));
}

bool ResetComputedAllowanceRows(PayItemStore& items, const RunKey& k, const ResetInputs& in)
{
    bool reset = false;
    const QList<PayItem> rows = items.items(k);
    for (const PayItem& row : rows) {
        // Zeroing these rows does not set reset, so alone they leave the return false and the fund
        // rows untouched.
        if ((row.code == QLatin1String("UNION") && in.nkNo == QLatin1String("T"))
            || (row.code == QLatin1String("ADJU") && in.audit))
            items.zeroRow(row.rid);
        if (in.advanceCodes.contains(row.code) || hasFormula(in.codes, row.code)) {
            items.zeroRow(row.rid);
            reset = true;
        }
    }
    // Has to follow the loop, which zeroes the ADJU rows under audit and would wipe this amount.
    if (in.audit && in.recurringAdjustment)
        items.setAmount(k, QStringLiteral("ADJU"), *in.recurringAdjustment);

    if (reset && (!in.rfundCode1.isEmpty() || !in.rfundCode2.isEmpty())) {
        static const QSet<QString> funds = {QStringLiteral("MOSQ"), QStringLiteral("SINDA"), QStringLiteral("CDAC"),
                                            QStringLiteral("EUCF")};
        for (const PayItem& row : rows) {
            if ((row.code == in.rfundCode1 || row.code == in.rfundCode2) && funds.contains(row.code))
                items.zeroRow(row.rid);
        }
    }
    return reset;
}

void AllowanceAmount(PayItemStore& items, const RunKey& k, const AllowancePassHooks& hooks)
{
    // Deletion comes before the rows are read, so the loop does not visit deleted rows.
    if (hooks.recomputeRecurringRows && hooks.deleteRebuiltRows)
        hooks.deleteRebuiltRows();
    bool leavePriced = false;
    for (const PayItem& row : items.items(k)) {
        if (!IsLeaveLinkedCode(row.code)) {
            if (hooks.recomputeRecurringRows && hooks.prorateAllowanceRow)
                hooks.prorateAllowanceRow(row);
            continue;
        }
        // Set by the presence of a leave-linked row, so even a price of 0 keeps groupRateBase from
        // running.
        leavePriced = true;
        const Money amount = hooks.priceLeaveDetailRow ? hooks.priceLeaveDetailRow(row) : Money();
        // A leave row priced at 0 keeps the amount it had.
        if (!amount.isZero())
            items.setRowAmount(row.rid, amount);
    }
    if (!leavePriced && hooks.groupRateBase)
        hooks.groupRateBase();
    if (hooks.recomputeRecurringRows && hooks.variableServicePoints && hooks.variableServiceIncrement)
        hooks.variableServiceIncrement();
}

Money AllowanceAmountWithFormula(PayItemStore& items, const RunKey& k, const FormulaPassInputs& in)
{
    Money result;
    const QString otAdjust = QStringLiteral("@$OTADJU");
    // The adjustment is evaluated on a default row carrying just the code, and its value is
    // returned without being stored in an item.
    if (in.otAdjustMode != 0 && hasFormula(in.codes, otAdjust)) {
        PayItem adjustment;
        adjustment.code = otAdjust;
        result = formulaValue(in.evaluate(QStringLiteral("FORMULA_CODE"), adjustment));
    }
    for (const PayItem& row : items.items(k)) {
        if (IsLeaveLinkedCode(row.code))
            continue;
        // Tested before the formula check, so an advance code uses the ADVANCE kind even when it
        // has a formula of its own.
        if (in.advanceCodes.contains(row.code)) {
            items.setRowAmount(row.rid, formulaValue(in.evaluate(QStringLiteral("ADVANCE"), row)));
            continue;
        }
        if (!hasFormula(in.codes, row.code))
            continue;
        const Money value = formulaValue(in.evaluate(QStringLiteral("FORMULA_CODE"), row));
        // The rate is already in cents when multiplied: 12.50 with frequency 3 stores 37.50. These
        // rows are not prorated.
        if (row.code.startsWith(QLatin1Char('$'))) {
            // A "$" code's formula gives a rate; the row's frequency counts it.
            items.setRowRateAndAmount(row.rid, value, common::RoundDec(2, value.mul(row.frequency.toDouble())));
            continue;
        }
        items.setRowAmount(row.rid, in.proration ? ProrateFormulaItem(*in.proration, row, value) : value);
    }
    return result;
}

namespace {
const QString deleterRunWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");
// The table name is joined into the text because a bound parameter cannot stand for an identifier.
QString deleteFrom(const char* table) { return QStringLiteral("DELETE FROM ") + QLatin1String(table) + deleterRunWhere; }
} // namespace

DetailDeleters::DetailDeleters(db::Database& db)
    : allowance_(db, deleteFrom("P_DTRXAW"))
    , overtime_(db, deleteFrom("P_DTRXOT"))
    , shift_(db, deleteFrom("P_DTRXSF"))
    , restDay_(db, deleteFrom("P_DTRXRD"))
    , nplDay_(db, deleteFrom("P_DTRXND"))
    , nplHour_(db, deleteFrom("P_DTRXNH"))
    , absent_(db, deleteFrom("P_DTRXAS"))
    , ytd_(db, deleteFrom("YTDEMPL"))
    , leave_(db, deleteFrom("P_DTRXLV"))
{
}

void DetailDeleters::run(db::Query& q, const RunKey& k)
{
    // The names must match the placeholders in deleterRunWhere, which every deleter query shares.
    q.bind(QStringLiteral("PERIOD"), k.period).bind(QStringLiteral("CYCLE"), k.cycle).bind(QStringLiteral("EMPCODE"), k.empCode);
    q.exec();
}

void DetailDeleters::DeleteYtdAndLeaveDetailRows(const RunKey& k)
{
    run(ytd_, k);
    run(leave_, k);
}

} // namespace velto::payengine
