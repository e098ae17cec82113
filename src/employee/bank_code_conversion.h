#pragma once
// Two banks moved their retail accounts to new bank codes (Citibank 7214 to
// 9201, Standard Chartered 7144 to 9496): the bank-code master gets the new
// codes, branches and BICs, and the employees' accounts follow.

#include "common/session/session_context.h"

#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::employee {

struct BankCodeConversionChoice {
    bool setupCitibank = false;   // "Setup Citibank new bank code - 9201"
    bool moveCitibank = false;    // "Change Employee bank code from 7214 to 9201"
    bool setupScb = false;        // "Setup SCB bank new bank code - 9496"
    bool moveScb = false;         // "Change Employee bank code from 7144 to 9496"
    bool any() const { return setupCitibank || moveCitibank || setupScb || moveScb; }
};

class BankCodeConversion {
public:
    // The moves are audited on audit; the employees moved are the user's
    // under the filters.
    BankCodeConversion(db::Database& db, const common::AuditTablesSource& audit, const common::UserContext& user,
                       const common::PeriodContext& period, const common::FilterContext& filters);

    // The BIC row of a bank code (CODE "BIC") and a branch (PAY_BANK): added,
    // or updated in place keeping the row's other columns.
    void upsertBankBic(const QString& bankId, const QString& name, const QString& bic);
    void upsertBankBranch(const QString& bankId, const QString& branch, const QString& name);
    void setupCitibankCodes();
    void setupScbCodes();

    // Moves the user's visible employees that still carry the old code, and
    // every EMP_BNK account of theirs at the old bank. Counts (into
    // processed()) those without a last payment date or paid on or after 1
    // April 2019. Stops before the next employee when the progress is
    // cancelled.
    void replaceEmployeeBankId(const QString& oldId, const QString& newId, ui::Progress& progress);

    int processed() const { return processed_; }
    void resetCount() { processed_ = 0; }

    // "Process": asks, then seeds and moves as chosen, with the completion
    // message after each move. False when nothing was chosen or the user
    // declined.
    bool process(const BankCodeConversionChoice& choice, ui::Prompt& prompt, ui::Progress& progress);

    // The completion message after a move.
    static QString completionMessage(int processed);

private:
    db::Database& db_;
    common::AuditTablesSource audit_;
    common::UserContext user_;
    common::PeriodContext period_;
    common::FilterContext filters_;
    int processed_ = 0;
};

} // namespace velto::employee
