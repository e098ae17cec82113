#include "bankfile/bank_export_form.h"
#include "bankfile/bank_format.h"
#include "bankfile/bank_cycle_lock.h"

#include "bankfile/bank_format_setup.h"
#include "bankfile/field_codes.h"
#include "common/session/stored_settings.h"
#include "platform/db/query.h"

namespace velto::bankfile {

QList<BankTemplateEntry> ListBankTemplates(db::Database& db, bool dbsListingOnly, const BankFormats& formats)
{
    QList<BankTemplateEntry> out;
    db::Query q(db, QStringLiteral("SELECT CODE, [DESC], INTERNAL FROM OUTDSK_H ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next()) {
        const QString code = q.text(QStringLiteral("CODE"));
        const bool listed = dbsListingOnly ? formats.of(code).dbsListing
                                           : IsListedBankTemplate(formats.of(code), q.text(QStringLiteral("INTERNAL")));
        if (listed)
            out.append({code, q.text(QStringLiteral("DESC"))});
    }
    return out;
}

void OutDiskFormCreate(db::Database& db)
{
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA SET BANK_ERROR_LOG = 'Y' WHERE COALESCE(BANK_ERROR_LOG, '') = ''"));
}

bool BankErrorLogFlag(db::Database& db)
{
    return db::Query::scalar(db, QStringLiteral("SELECT BANK_ERROR_LOG FROM PAYPARA")).asString() == QLatin1String("Y");
}

void SetBankErrorLogFlag(db::Database& db, bool on)
{
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA SET BANK_ERROR_LOG = :F"),
                   {{QStringLiteral("F"), on ? QStringLiteral("Y") : QStringLiteral("N")}});
}

bool CompanyParameterRowExists(db::Database& db, const QString& year)
{
    return LoadCompanyParams(db, year).found;
}

OutDiskCompany LoadOutDiskCompany(db::Database& db, const QString& year, const QString& companyCode)
{
    const CompanyParams p = LoadRunCompanyParams(db, year, companyCode);
    return {p.get("COMPANY"), p.get("CBANK_CODE"), p.get("CBANK_BRANCH"), p.get("CBANK_ACCOUNT_NO")};
}

CompanyParams LoadRunCompanyParams(db::Database& db, const QString& year, const QString& companyCode)
{
    CompanyParams yearRow = LoadCompanyParams(db, year);
    const QString code = companyCode.trimmed();
    if (code.isEmpty())
        return yearRow;
    CompanyParams c;
    c.dateFormat = yearRow.dateFormat;
    // A code names one company; should a section or CPF code share it,
    // the company's row is the one meant.
    db::Query q(db, QStringLiteral("SELECT * FROM PAYPARA2 WHERE CODE = :C ORDER BY CASE WHEN [TYPE] = 'COM' THEN 0 ELSE 1 END"));
    q.bind(QStringLiteral("C"), code);
    q.open();
    // The logon chooses the company's own code when it keeps no company
    // codes: without a row of its own the code stands for the company
    // itself, whose year row heads its files.
    if (q.eof())
        return yearRow;
    const QStringList cols = q.columnNames();
    c.found = true;
    for (int i = 0; i < cols.size(); ++i)
        c.columns.insert(cols.at(i).toUpper(), q.value(i).asString());
    return c;
}

CompanyParams LoadRunCompanyParams(db::Database& db, const BankExportParams& p)
{
    return LoadRunCompanyParams(db, p.period.left(4), p.companyCode);
}

QString MissingCompanyRowMessage(const QString& companyCode)
{
    return companyCode.trimmed().isEmpty() ? QStringLiteral("DATABASE YEAR NOT DEFINED !")
                                           : QStringLiteral("DATABASE YEAR NOT DEFINED!");
}

bool OutDiskCycleLockInForce(db::Database& db)
{
    return CycleLockInForce(db);
}

} // namespace velto::bankfile
