#pragma once
// The pay-header rows the basic-pay step reads and writes, through
// statements prepared once per run and reused for every employee.

#include "payrules/career_salary.h"
#include "platform/db/query.h"

#include <optional>

namespace velto::payengine {

class PayHeaderStore {
public:
    explicit PayHeaderStore(db::Database& db);

    bool exists(const QString& period, const QString& cycle, const QString& empCode);
    // BASIC and PAYDAY of the employee's mid-month ("M") header of the period.
    std::optional<payrules::MidMonthRecord> midMonthRecord(const QString& period, const QString& empCode);
    // Finds or appends the header and writes the day and hour rates, to cents.
    void writeRates(const QString& period, const QString& cycle, const QString& empCode, Money dailyRate,
                    Money hourlyRate);
    void writePayDay(const QString& period, const QString& cycle, const QString& empCode, payrules::DayCount payDays);

private:
    db::Database& db_;
    db::Query find_;
    db::Query insert_;
    db::Query rates_;
    db::Query payDay_;
};

// Keeps the retro history row of a pay code of the run: written with the
// amount, and removed again when the amount is 0.
void PostRetroHistoryRow(db::Database& db, const QString& empCode, const QString& period, const QString& cycle,
                         const QString& payCode, Money rate, Money frequency, Money amount);

} // namespace velto::payengine
