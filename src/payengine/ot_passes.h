#pragma once
// The overtime, shift and rest-day passes of one employee's run: each
// rates the run's detail rows of every type of the year's set-up (creating
// the rows the employee has none of), writes their amounts and adds them
// to the run's totals; and the monthly OT-hours ceiling, which cuts hours
// off the OT rows and pays them as the "OTALLW" item.

#include "payengine/employee_pay.h"
#include "payengine/pay_posting.h"
#include "payrules/overtime_rules.h"

#include <QHash>

#include <optional>
#include <vector>

namespace velto::payrun {

// What the overtime pass takes of the run's set-up (the company's OT
// figures, the OTCEILING table, the OT types), read once for the
// computation that holds it (EmployeeTimeRows::overtimeTables): the set-up
// stays as read for the computation's life. The ceilings are looked up by
// class (and OT type) as employees ask them.
struct OvertimeRunTables {
    payrules::OtCeilingLimits company;   // PAYPARA1 OT_CEILING_MAX, _MIN, _BASIC
    bool code1Previous = false;          // PAYPARA1 CODE1 "R": the OT wage of the previous period
    RateDecimals rateDecimals;           // of PAYPARA1 CODE5
    bool ceilingTable = false;           // OTCEILING is there
    bool ceilingByOtType = false;        // its rows have an OTTYPE
    // The class's row of the OT type (key: class, unit separator, type) and
    // the class's first row, as found.
    QHash<QString, std::optional<payrules::OtCeilingLimits>> ceilings;
    QHash<QString, std::optional<payrules::OtFixedRate>> fixedRates;
    // The year's OT types (PPARA_OT) in the set-up's order, as the pass
    // reads each.
    struct Type {
        int otType = 0;
        double factor = 0;   // OT_RATE
        QString status;      // OT_STATUS
        QString desc;        // OT_DESC
        QString fund;        // IS_FUND
        QString socso;       // IS_SOCSO
        Money sdfMin;        // SDF_MIN
    };
    std::vector<Type> types;
};

// The computation's tables, read at its first ask.
OvertimeRunTables& OvertimeTablesOf(EmployeeServices& env);

// Rates and amounts of the employee's OT rows (P_DTRXOT) of the run. Once
// the formula pass is done (formulaPassDone) the amounts count into the OT
// total and the wage classes.
void ComputeOvertimePay(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                        CpfState& cpf, FundState& funds, bool formulaPassDone);

// Cuts the OT hours above the company's monthly ceiling; what was cut is
// kept in OtExcessTable for PostOtAllowance.
void ApplyOtHoursCeiling(EmployeeServices& env, const EmployeeInputs& in, OtState& ot);

// Pays the cut hours at their rows' rates as the "OTALLW" item.
void PostOtAllowance(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot);

// The OT-capping customer's deductions of a recalculated record: "5018"
// from the basic and no-pay total, and "OTDED" for basic and overtime
// above 7,500.00.
void OtCappingDeductions(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot, const NplState& npl,
                         const PayTotals& totals, StepFlags& flags);

// One customer's variable pay component "VPC" of a special run: the
// header's PI above the end-of-month basic and overtime.
void VariablePayComponent(db::Database& db, const RecordKey& key, const Variants& variants);

// Rates and amounts of the employee's shift rows (P_DTRXSF) of the run.
void ComputeShiftAllowance(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, const RateState& rates,
                           OtState& ot);

// Rates and amounts of the employee's rest-day rows (P_DTRXRD) of the run.
void ComputeRestDayPay(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot);

// Whether the rest-day pass asks the employee's EMPMISC row: only his
// accumulated NVC, taken off the salary it rates for some, depends on it.
bool RestDayPayAsksMisc(const CareerState& career, const SetupRow& employeeRow);

// The average of the employee's group shift allowance over the months
// before the run (PAYPARA1 SHF_AVG_MTH), or of the run's own shift rows.
Money AverageShiftAllowance(EmployeeServices& env, const EmployeeInputs& in, OtState& ot);

} // namespace velto::payrun
