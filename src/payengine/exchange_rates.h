#pragma once
// The exchange rates of a run (EXRATE): the rate of a foreign currency to
// the pay currency for the period, the run code and the employee. A
// company that keeps rates per employee has the columns CYCLE and EMP_NO;
// its rows for every employee carry EMP_NO "NONE". Older tables key the
// rate by cycle alone, or by period alone.

#include "payengine/recurring_items.h"

#include <QString>

#include <memory>
#include <optional>

namespace velto::db {
class Database;
class Query;
}

namespace velto::payrun {

// How the company's EXRATE is keyed, read from the table's columns.
enum class ExchangeRateKeying {
    None,         // no EXRATE table: no rate is ever found
    Period,       // CURR;EXCODE;PERIOD
    Cycle,        // CURR;EXCODE;PERIOD;CYCLE
    Employee,     // CURR;EXCODE;PERIOD;CYCLE;EMP_NO, with the company row "NONE"
};

struct ExchangeRateLookup {
    std::optional<double> rate;  // EX_RATE of the row found
    // The notice of a missing rate ("ERR 9000. Unable to locate exchange
    // rate. ..."); empty when found, and for the table keyed by period
    // alone, which reports nothing.
    QString notice;
};

class ExchangeRates : public ExchangeRateSource {
public:
    // How EXRATE is keyed is read once, at the first lookup.
    explicit ExchangeRates(db::Database& db);
    ~ExchangeRates() override;
    ExchangeRates(const ExchangeRates&) = delete;
    ExchangeRates& operator=(const ExchangeRates&) = delete;

    ExchangeRateKeying keying();

    // The rate of currency to code for the run and employee: the
    // employee's own row before the company row, of the same cycle. The
    // row taken must carry a rate above zero.
    ExchangeRateLookup Find(const QString& currency, const QString& code, const QString& period, const QString& runCode,
                            const QString& empCode);

    // Find for the scope's period, run code and employee; a notice goes to
    // the log.
    std::optional<double> LocateExchangeRate(const QString& currency, const QString& transactionCode,
                                             const PayItemScope& scope, payrules::PayLog* log) override;

private:
    void prepare();

    db::Database& db_;
    bool prepared_ = false;
    ExchangeRateKeying keying_ = ExchangeRateKeying::None;
    std::unique_ptr<db::Query> find_;
};

} // namespace velto::payrun
