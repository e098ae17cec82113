#pragma once
// The rates of leave-linked pay items ("%" and "&" codes) for the employee
// being computed: the rate base of the current item code and its day rate,
// the pricing of the item's leave-detail row (P_DTRXLV), and the lookups
// those rates take from earlier months and the run's overtime rows.

#include "payengine/employee_pay.h"

#include <functional>

namespace velto::payrun {

// The item steps' rate-base pass of a mode ("" or "OTNPL").
using RateBasePass = std::function<void(const QString& mode)>;

// The day rate of a pay item code (empty: no row's own); sets
// RateBaseAmount. name: "GRP" for the group base, else empty; type: the TYPE
// of the leave-detail row priced. The group base rates the overtime first:
// formulaPassDone is whether it counts into the wage classes.
Money RateBaseByCode(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                     CpfState& cpf, FundState& funds, const QString& itemCode, const QString& name, const QString& type,
                     const RateBasePass& rateBases, bool formulaPassDone);

// Prices the leave-detail row of a pay item code (appending one when the
// run has none) and returns its AMOUNT.
Money PriceLeaveDetailRow(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                          CpfState& cpf, FundState& funds, const QString& itemCode, const RateBasePass& rateBases,
                          bool formulaPassDone);

// The six-month average of the allowances flagged IS_AVE_SHIFT, over the
// months the employee was paid; 0 without that column.
Money AverageShiftAllowanceByCodes(db::Database& db, const RunSetup& setup, const RecordKey& key);

// GRP_ALLOWANCE of the employee's end-of-month year-to-date row two
// periods back, or 0.
Money GroupAllowanceTwoMonthsBack(db::Database& db, const RecordKey& key);

// A column (OTHRS, OTRATE, OTAMT or OTFACTOR) of the run's OT row of a
// type, or 0.
Money OvertimeRowValue(db::Database& db, const RecordKey& key, const QString& otType, const QString& field);

} // namespace velto::payrun
