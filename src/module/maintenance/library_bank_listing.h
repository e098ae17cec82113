#pragma once
// "Bank Listing": the company's bank codes (PAY_BANK) of a range of bank
// ids with their branch, name, telephone, fax and contact person.

#include "platform/report/report.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::module {

struct BankCodeRow {
    QString bankId, branch, name;
};
// Every bank row by bank id and branch (the From and To lists).
QList<BankCodeRow> BankCodeRows(db::Database& db);

struct BankListingParams {
    QString fromBank, toBank;   // both included; From after To lists nothing
    QString companyHeading;
    QDateTime printedAt;        // invalid: now
};
report::PreparedReport LibraryBankListing(db::Database& db, const BankListingParams& p);

} // namespace velto::module
