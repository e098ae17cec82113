/*
 * Holds the checks and lookups behind the company parameter form, with small reads and writes on
 * PAYPARA1. The rule classes near the end run the checks when a row is posted: beforePost throws
 * velto::Error to refuse the row, and for PAYPARA1 afterPost then passes the field changes to the
 * audit. The functions that follow a choice on the form change the open row themselves, after
 * asking a callback to begin the edit. PAYPARA1 rows are picked by YEAR, which callers pass as
 * text.
 */
#include "setup/company_parameters.h"

#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "setup/record_audit.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

namespace velto::setup {

void CheckParameterYear(const QString& year, const QString& loginYear)
{
    if (year != loginYear) throw velto::Error(QStringLiteral("Invalid Year ") + year + QStringLiteral(" Unable to post the record!"));
}

void CheckCpfAccountNo(const QString& accountNo)
{
    // The character codes are compared directly, so lower-case letters, punctuation and digits of
    // other scripts are refused. An empty number runs no iteration and passes.
    for (QChar c : accountNo) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || u == ' '))
            throw velto::Error(QStringLiteral("CPF Account No. only accept 0-9 / A-Z / SPACE !"));
    }
}

bool IsValidCompanyBank(db::Database& db, const QString& bankCode, const QString& branch)
{
    // Accepted with whatever branch is given, before PAY_BANK is asked.
    if (bankCode == QLatin1String(kNoCompanyBank)) return true;
    // Both must be empty to pass here; a bank without a branch, or a branch without a bank, still
    // has to match a PAY_BANK row.
    if (bankCode.isEmpty() && branch.isEmpty()) return true;
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = :B AND BANK_BRANCH = :R"),
                             {{QStringLiteral("B"), bankCode}, {QStringLiteral("R"), branch}})
               .asInt() > 0;
}

LookupRows CompanyBankLookup(db::Database& db)
{
    LookupRows r{{QStringLiteral("BANK_ID"), QStringLiteral("BANK_BRANCH"), QStringLiteral("BANK_NAME")}, {}};
    db::Query q(db, QStringLiteral("SELECT BANK_ID, BANK_BRANCH, BANK_NAME FROM PAY_BANK ORDER BY BANK_ID, BANK_BRANCH"));
    for (q.open(); !q.eof(); q.next())
        r.rows.append({q.text(QStringLiteral("BANK_ID")), q.text(QStringLiteral("BANK_BRANCH")), q.text(QStringLiteral("BANK_NAME"))});
    return r;
}

LookupRows AllowanceCodeLookup(db::Database& db, const QString& year, bool withFlags)
{
    LookupRows r{{QStringLiteral("Code"), QStringLiteral("Description")}, {}};
    if (withFlags) r.headers << QStringLiteral("TAX") << QStringLiteral("CPF") << QStringLiteral("OT") << QStringLiteral("NPL") << QStringLiteral("GRP");
    db::Query q(db, QStringLiteral("SELECT * FROM ALLOWNCE WHERE YEAR = :Y ORDER BY ALLOW_CODE"));
    q.bind(QStringLiteral("Y"), year);
    for (q.open(); !q.eof(); q.next()) {
        QStringList row{q.text(QStringLiteral("ALLOW_CODE")), q.text(QStringLiteral("DESC"))};
        // The values go in the order of the titles added above, so IS_FUND stands under CPF; a
        // change to one list has to be made in the other.
        if (withFlags)
            for (const char* c : {"IS_TAX", "IS_FUND", "IS_OT", "IS_NPL", "IS_GRP"}) row << q.text(QLatin1String(c));
        r.rows.append(row);
    }
    return r;
}

int ProrateDaysAfterFormula(const QString& formula, int days) { return formula == QLatin1String("5") ? days : 0; }

bool FollowProrateFormula(db::Table& para1, const QString& formula, const std::function<bool()>& beginEdit)
{
    const int days = int(para1.integer(QStringLiteral("PRORATE_ALLW_DAY")));
    const int kept = ProrateDaysAfterFormula(formula, days);
    // The comparison comes first so that an unchanged number does not put the record in edit: with
    // formula "3", 22 days become 0 and beginEdit is asked, while 0 days return at once.
    if (kept == days || !beginEdit())
        return false;
    para1.setValue(QStringLiteral("PRORATE_ALLW_DAY"), kept);
    return true;
}

bool SetMidMonthFactor(db::Table& para1, bool doubled, const std::function<bool()>& beginEdit)
{
    // Asked even when the factor already has the wanted value, unlike in FollowProrateFormula.
    if (!beginEdit())
        return false;
    para1.setValue(QStringLiteral("ISINCPREFIXS"), doubled ? QStringLiteral("2") : QStringLiteral("1"));
    return true;
}

void CheckChildCareMethod(const QString& method)
{
    if (method != QLatin1String("Y") && method != QLatin1String("D") && method != QLatin1String("M"))
        throw velto::Error(QStringLiteral("Undefined Child Care method [CHILDCARE_MTH]!"));
}

void CheckCustomDescription(const QString& desc)
{
    if (desc.trimmed().isEmpty()) throw velto::Error(QStringLiteral("Blank Description is not allowed!"));
}

SchemeCaptions SchemeCaptionsFor(const QString& oeaIra)
{
    // Only "3" gives the PMBS captions; other values, the empty one included, get those of MSO.
    if (oeaIra == QLatin1String("3")) return {QStringLiteral("PMBS%"), QStringLiteral("PMBS Max Cap"), QStringLiteral("PMBS A/C#")};
    return {QStringLiteral("MSO  Max$"), QStringLiteral("MSO  Add.Max$"), QStringLiteral("MSO A/C#")};
}

bool PrepareParameterYear(db::Database& db, const QString& loginYear)
{
    // Counted first because the update below cannot tell a missing year from a row whose CODE12 is
    // already filled. True means that the year exists, whether or not CODE12 was changed.
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE YEAR = :Y"), {{QStringLiteral("Y"), loginYear}}).asInt() == 0)
        return false;
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET CODE12 = '2' WHERE YEAR = :Y AND (CODE12 IS NULL OR CODE12 = '')"),
                   {{QStringLiteral("Y"), loginYear}});
    return true;
}

ui::RecordRights CompanyParameterRights(db::Database& db, const common::UserContext& user)
{
    ui::RecordRights r;
    // A view-only user is settled without asking for the menu access. Deleting has no right of its
    // own and follows the write right.
    r.write = !user.viewsOnly()
              && common::CheckMenuAccess(db, user, false, QStringLiteral("Company Profiles"), QStringLiteral("Profiles"), QStringLiteral("W"));
    r.remove = r.write;
    return r;
}

bool CustomSettingsEditable(const common::UserContext& user, const QString& masterUserId, const QString& maintenanceUserId)
{
    const QString u = user.userId;
    // An id that is not set must not match: without the empty tests, a user without an id would
    // equal an unset master or maintenance id.
    return !u.isEmpty() && ((!masterUserId.isEmpty() && u == masterUserId) || (!maintenanceUserId.isEmpty() && u == maintenanceUserId));
}

void AuditParameterChanges(db::Database& db, const common::UserContext& user, const QString& table,
                           const QList<ui::FieldChange>& changes)
{
    AuditRecordChanges(db, user, table, QStringLiteral("CHANGE"), changes);
}

void PayPara1Rules::beforePost(db::Table& t)
{
    // The first check that fails throws and the rest are not reached; the bank check, which reads
    // the database, comes last.
    CheckParameterYear(t.text(QStringLiteral("YEAR")), loginYear_);
    CheckCpfAccountNo(t.text(QStringLiteral("CFUND_NO")));
    if (!IsValidCompanyBank(db_, t.text(QStringLiteral("CBANK_CODE")), t.text(QStringLiteral("CBANK_BRANCH"))))
        throw velto::Error(QStringLiteral("Invalid Bank code !"));
}

void PayPara1Rules::afterPost(db::Table&, const QList<ui::FieldChange>& changes, bool)
{
    if (auditUser_) AuditParameterChanges(db_, *auditUser_, QStringLiteral("PAYPARA1"), changes);
}

void PayParaRules::beforePost(db::Table& t) { CheckChildCareMethod(t.text(QStringLiteral("CHILDCARE_MTH"))); }

void CustomRules::beforePost(db::Table& t) { CheckCustomDescription(t.text(QStringLiteral("DESC"))); }

bool CompanyYearDefined(db::Database& db, const QString& year)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE YEAR = :Y"), {{QStringLiteral("Y"), year}}).asInt() > 0;
}

bool PublicHolidaysOff(db::Database& db, const QString& year)
{
    // Only the exact text "T" counts as on; "F" or an empty value reads as off.
    return db::Query::scalar(db, QStringLiteral("SELECT SATURDAY_FULL FROM PAYPARA1 WHERE YEAR = :Y"), {{QStringLiteral("Y"), year}})
               .asString() == QLatin1String("T");
}

void SetPublicHolidaysOff(db::Database& db, const QString& year, bool on)
{
    // An update alone: a year without a PAYPARA1 row gets none here. CompanyYearDefined can tell
    // beforehand.
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET SATURDAY_FULL = :V WHERE YEAR = :Y"),
                   {{QStringLiteral("V"), on ? QStringLiteral("T") : QStringLiteral("F")}, {QStringLiteral("Y"), year}});
}

} // namespace velto::setup
