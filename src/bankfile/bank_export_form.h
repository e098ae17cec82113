#pragma once
// The data the bank export form shows and the few values it keeps: the
// template list, the company parameter row, the error-log switch and the
// cycle-lock setting. The form's widgets stay in TFormOutDisk.

#include "bankfile/bank_params.h"
#include "bankfile/field_codes.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

struct BankTemplateEntry {
    QString code;
    QString desc;
};

// The templates of the list in CODE order: those the list filter lets
// through, or only the DBS listing's own format for the DBS listing command.
QList<BankTemplateEntry> ListBankTemplates(db::Database& db, bool dbsListingOnly, const BankFormats& formats);

// Creation of the form: an empty PAYPARA.BANK_ERROR_LOG becomes "Y".
void OutDiskFormCreate(db::Database& db);
bool BankErrorLogFlag(db::Database& db);
void SetBankErrorLogFlag(db::Database& db, bool on);

bool CompanyParameterRowExists(db::Database& db, const QString& year);

struct OutDiskCompany {
    QString company, cbankCode, cbankBranch, cbankAccountNo;
};
// companyCode: the code chosen at logon, empty when none.
OutDiskCompany LoadOutDiskCompany(db::Database& db, const QString& year, const QString& companyCode = QString());

// The company parameter row of a bank run: with a company code chosen at
// logon that has a `PAYPARA2` row, that row, else the `PAYPARA1` row of the
// year (the logon chooses the company's own code, which has none).
// The company date format is always the year's. found is false when the
// row is missing; MissingCompanyRowMessage says so in the run's words.
CompanyParams LoadRunCompanyParams(db::Database& db, const QString& year, const QString& companyCode);
CompanyParams LoadRunCompanyParams(db::Database& db, const BankExportParams& p);
QString MissingCompanyRowMessage(const QString& companyCode);

// Setting PAYROLL/CHECK_NRIC "YES": "Process" runs through the cycle lock.
bool OutDiskCycleLockInForce(db::Database& db);

} // namespace velto::bankfile
