#pragma once
// The offer to turn a pay record already computed as a cash or cheque
// payment into a bank payment, made when an employee's bank is set.

#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::employee {

struct PaymentModeContext {
    QString period;            // the session period "YYYYMM"
    QString cycle;             // the session cycle
    // Pay records of a locked period, or a user without the pay-record
    // right, are never rewritten from here.
    bool periodLocked = false;
    bool payRecordRight = true;
};

// Asks, for the session cycle, then the special and the bonus run, whether a
// pay record paid as cash or cheque should be paid into the bank; returns
// the number of pay records changed.
int OfferBankPaymentMode(db::Database& db, const QString& empNo, const QString& bankId,
                         const PaymentModeContext& ctx, ui::Prompt& prompt);

} // namespace velto::employee
