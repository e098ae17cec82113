#pragma once
// The XML payment files: the pacs.008 credit transfer with its business
// application header ("SVENSKA"), the pain.001 credit transfer initiation
// ("COMMERZ") and the layouts built from a format's template rows
// (BANKFORMAT "XML"). Each reads the salary payment source, builds the
// document in memory, and writes it in UTF-8 under a temporary name that
// is put in place only when the whole document is built: a stop leaves no
// file.

#include "bankfile/bank_params.h"
#include "platform/money.h"

#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::bankfile {

class PaymentSource;
struct PaymentRow;

// The next message number of an XML format (kept per format code in
// BANKMSGNO), taken in a transaction of its own so two users' files never
// share one.
qint64 NextBankMessageNumber(db::Database& db, const QString& code);
// A message id unique per file: the base (cut to make room) followed by
// the number as six digits, at most 35 characters.
QString UniqueMessageId(const QString& base, qint64 number);

// True for a text an ISO 20022 BIC element takes: 8 or 11 characters, bank
// and country letters, location and branch letters or digits.
bool IsBicCode(const QString& text);

// The trimmed BIC of a bank id (CODE rows of CATEGORY "BIC"); empty when
// the bank has none.
QString BankBicCode(db::Database& db, const QString& bankId);

// The creditor's account: branch code and account number for the banks
// that need both, else the account number; trimmed parts or as stored.
QString CreditorAccountText(const QString& bankId, const QString& branch, const QString& account, bool trimmed);

// The pacs.008 control sum over the rows that are not skipped.
qint64 AccountHashTotal(PaymentSource& source);
// The sum of every row's account amount (skipped rows included).
Money SourcePaymentTotal(PaymentSource& source);

class BankXmlWriter {
public:
    BankXmlWriter(db::Database& db, const BankExportParams& params, ui::Prompt& prompt, ui::Progress& progress);

    // kind: "PACS008", "PAIN001" or "TEMPLATE". Returns the file written;
    // a stop raises velto::Error and leaves no file.
    QString write(const QString& kind);

    QString writePacs008File();
    QString writePain001File();
    QString writeTemplateXmlFile();

private:
    db::Database& db_;
    const BankExportParams& p_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
};

} // namespace velto::bankfile
