#pragma once
// The CPF steps of the CPF adjustment run: it goes through a year's stored
// pay records employee by employee and period by period, recomputes the
// CPF each period should have carried under the ceilings of the whole
// year, and records the differences as records of cycle "C" marked CPFADJ.
//
// Cycle "C" is also the first claim run. A claim record (a cycle "C" row
// without the mark) is never edited or cleared here: the adjustment of
// that employee and period is logged and left out.

#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace velto::db {
class Database;
}

namespace velto::payrun {

class StatutorySteps;

// What the adjustment run holds for one employee and period.
struct CpfAdjustmentPeriod {
    // Sums of the period's stored year-to-date rows.
    Money storedOw, storedAw, storedActualAwPaid, storedEmployeeCpf, storedEmployerCpf;
    // The period's OW and AW collected from the stored pay records (the OW
    // prorated where permanent residence began in the period).
    Money collectedOw, collectedAw;
    // The AW the recomputation charged, recorded by WriteAdjustmentRecords.
    Money awToRecord;
    // Handed back by the recomputation: the recomputed less the stored CPF.
    Money employeeDifference, employerDifference;
};

class CpfAdjustmentSteps {
public:
    // cpf: the statutory steps of the adjustment's year, whose CPF
    // computation the recomputation runs.
    CpfAdjustmentSteps(db::Database& db, StatutorySteps& cpf);
    ~CpfAdjustmentSteps();
    CpfAdjustmentSteps(const CpfAdjustmentSteps&) = delete;
    CpfAdjustmentSteps& operator=(const CpfAdjustmentSteps&) = delete;

    // The cycles a period's stored wages are collected from, in order.
    static const QStringList& StoredCycles();

    // Adds one stored record's (pay.key.Period, cycle, pay.key.EmpCode) CPF wages to
    // CpfOrdinaryWage, CpfAdditionalWage and CpfTotalWage, by the CPF
    // classification (IS_FUND) of its overtime, shift, rest-day and
    // allowance rows. Nothing without the record.
    void CollectStoredCycleWages(const RecordKey& key, CpfState& cpf, const QString& cycle);
    // The same for every cycle of StoredCycles().
    void CollectStoredWages(const RecordKey& key, CpfState& cpf);

    // AwCeilingRemaining for pay.key.Period: the year's OW+AW limit less the
    // year's capped OW and AW paid, at most the period's own AW. Leaves
    // pay.key.Period as it found it; the wage fields hold December's collection.
    void ComputeAdjustmentAwCeiling(const RecordKey& key, CpfState& cpf, OtherCycleTotals& otherCycles);

    // Whether the year's stored OW (each month capped) plus actual AW paid
    // has reached the year's OW+AW limit.
    bool YearReachedOwAwLimit(const RecordKey& key);

    // The run window of the loaded period from the employee's pay group, and the
    // period's OW prorated from the permanent-residence date when that lies
    // in the window. A window without working days is not prorated (logged).
    void AdjustmentPayGroupDates(EmployeeServices& env, EmployeeInputs& loaded, CpfState& cpf, CpfAdjustmentPeriod& v);

    // CpfCategory (and PrYears, CpfBand) from the fund class.
    void AdjustmentCpfCategory(const RecordKey& key, CpfState& cpf);

    // The period's CPF on its collected wages (the statutory steps'
    // computation in its adjustment mode), with the differences to the
    // stored CPF in v. False, and nothing changed, when the rate table has
    // no row for the category and cpf.AgeYears.
    bool RecomputeCpfForAdjustment(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds,
                                   OtherCycleTotals& otherCycles, const QString& category, CpfAdjustmentPeriod& v);

    // Writes the differences as the cycle "C" pay header and year-to-date
    // row of (pay.key.EmpCode, pay.key.Period), marked CPFADJ. A claim record of cycle
    // "C", or a locked adjustment record, is logged and left unchanged
    // (false). Clears v.awToRecord.
    bool WriteAdjustmentRecords(payrules::PayLog& notices, const RecordKey& key, const CpfState& cpf, CpfAdjustmentPeriod& v);

    struct ClearResult {
        int cleared = 0;        // employees whose adjustment rows were removed
        QStringList locked;     // employees whose adjustment record is locked
    };
    // Removes the adjustment rows (CPFADJ) of the period for the employees,
    // one transaction each; claim rows of cycle "C" stay, and so do the
    // rows of a locked adjustment record.
    static ClearResult ClearAdjustmentRecords(db::Database& db, const QString& period, const QStringList& employees);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velto::payrun
