#include "module/maintenance/company_codes.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"

namespace velto::module {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

// Every field the set-up edits, in the table's order.
const QStringList& editedFields()
{
    static const QStringList f{q("CODE"),         q("CO_REG"),       q("COMPANY"),      q("CFUND_NO"),
                               q("CINCOME_TAX_NO"), q("CBANK_CODE"), q("CBANK_BRANCH"), q("CBANK_ACCOUNT_NO"),
                               q("CSOCSO_NO"),    q("OTH_ACCT_NO2"), q("SWIFT_CODE"),   q("CADDR1"),
                               q("CADDR2"),       q("CADDR3"),       q("CPOSTAL_CODE"), q("CTEL_NO"),
                               q("PAY_MESSAGE1"), q("PAY_MESSAGE2"), q("EMAIL"),        q("RDO"),
                               q("ENTITYTYPE")};
    return f;
}

} // namespace

CompanyCodeKind CompanyCodeKindOf(const QString& type)
{
    if (type == QLatin1String("COM"))
        return {type, q("Company Code Setup"), q("COM"), true};
    if (type == QLatin1String("CPF"))
        return {type, q("CPF Account Code Setup"), q("CPF"), false};
    if (type == QLatin1String("BRH"))
        return {type, q("Bank Account Code Setup by Branch Code"), q("BRH"), false};
    return {type, q("Section Code Setup"), q("SEC"), true};
}

const QList<CompanyCodeColumn>& CompanyCodeColumns(bool phil)
{
    static const QList<CompanyCodeColumn> standard{
        {q("CODE"), 8, q("CODE")},
        {q("CO_REG"), 20, q("RCB No#")},
        {q("COMPANY"), 40, q("Company")},
        {q("CFUND_NO"), 18, q("CPF Account#")},
        {q("CINCOME_TAX_NO"), 16, q("Income Tax No#")},
        {q("CBANK_CODE"), 8, q("Bank ID")},
        {q("CBANK_BRANCH"), 11, q("Bank Branch")},
        {q("CBANK_ACCOUNT_NO"), 21, q("Account No#")},
        {q("CSOCSO_NO"), 18, q("MSO#")},
        {q("OTH_ACCT_NO2"), 18, q("Voluntory CPF#")},
        {q("SWIFT_CODE"), 23, q("Swift Code")}};
    static const QList<CompanyCodeColumn> philippine{
        {q("CODE"), 10, q("Code")},
        {q("CO_REG"), 25, q("CO REG")},
        {q("COMPANY"), 30, q("Company")},
        {q("CBANK_CODE"), 8, q("BankId")},
        {q("CBANK_BRANCH"), 8, q("Bank Branch")},
        {q("CBANK_ACCOUNT_NO"), 20, q("Account No#")},
        {q("CINCOME_TAX_NO"), 20, q("TIN No#")},
        {q("RDO"), 3, q("RDO#")},
        {q("ENTITYTYPE"), 10, q("ENTITY TYPE#")}};
    return phil ? philippine : standard;
}

CompanyCodes::CompanyCodes(db::Database& db, QString type, bool mayWrite)
    : db_(db), kind_(CompanyCodeKindOf(type)), write_(mayWrite)
{
}

void CompanyCodes::requireWrite() const
{
    if (!write_)
        throw InputError(q("Sorry, Access Denied!"));
}

bool CompanyCodes::hasColumn(const QString& field) const { return db_.columnExists(q("PAYPARA2"), field); }

bool CompanyCodes::showsPayMessages() const
{
    return kind_.type == QLatin1String("COM") && hasColumn(q("PAY_MESSAGE1"));
}

QStringList CompanyCodes::fields() const
{
    QStringList out;
    for (const QString& f : editedFields())
        if (hasColumn(f))
            out << f;
    return out;
}

QList<CompanyCodeRow> CompanyCodes::rows() const
{
    const QStringList f = fields();
    QStringList cols;
    for (const QString& c : f)
        cols << QLatin1Char('[') + c + QLatin1Char(']');
    db::Query r(db_, q("SELECT RID, ") + cols.join(q(", ")) + q(" FROM PAYPARA2 WHERE [TYPE] = :TYPE ORDER BY CODE, RID"));
    r.bind(q("TYPE"), kind_.type);
    QList<CompanyCodeRow> out;
    for (r.open(); !r.eof(); r.next()) {
        CompanyCodeRow row;
        row.rid = r.integer(q("RID"));
        for (const QString& c : f)
            row.values.insert(c, r.text(c));
        out.append(row);
    }
    return out;
}

QList<LibraryCode> CompanyCodes::codes() const { return LibraryCodes(db_, kind_.codeCategory); }

QList<CompanyBank> CompanyCodes::banks() const
{
    db::Query r(db_, q("SELECT BANK_ID, BANK_BRANCH, BANK_NAME FROM PAY_BANK ORDER BY BANK_ID, BANK_BRANCH"));
    QList<CompanyBank> out;
    for (r.open(); !r.eof(); r.next())
        out.append({r.text(q("BANK_ID")), r.text(q("BANK_BRANCH")), r.text(q("BANK_NAME"))});
    return out;
}

QString CompanyCodes::branchOf(const QString& bankId) const
{
    const db::Value v = db::Query::scalar(db_, q("SELECT BANK_BRANCH FROM PAY_BANK WHERE BANK_ID = :B ORDER BY BANK_BRANCH"),
                                          {{q("B"), bankId.trimmed()}});
    return v.isNull() ? QString() : v.asString();
}

QHash<QString, QString> CompanyCodes::checked(const QHash<QString, QString>& values) const
{
    const QStringList known = fields();
    const db::TableDef* def = db::Catalogue::instance().find(q("PAYPARA2"));
    QHash<QString, QString> out;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!known.contains(it.key()))
            throw Error(q("Unknown field : ") + it.key());
        QString v = it.value();
        if (const db::ColumnDef* c = def ? def->column(it.key()) : nullptr; c && c->width > 0)
            v = v.left(c->width);
        out.insert(it.key(), v);
    }
    return out;
}

qint64 CompanyCodes::add(const QHash<QString, QString>& values)
{
    requireWrite();
    const QHash<QString, QString> v = checked(values);
    QStringList cols{q("[TYPE]")}, refs{q(":TYPE")};
    for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
        cols << QLatin1Char('[') + it.key() + QLatin1Char(']');
        refs << q(":F_") + it.key();
    }
    db::Query w(db_, q("INSERT INTO PAYPARA2 (") + cols.join(q(", ")) + q(") VALUES (") + refs.join(q(", ")) + q(")")
                         + db::Query::returningRid(db_));
    w.bind(q("TYPE"), kind_.type);
    for (auto it = v.constBegin(); it != v.constEnd(); ++it)
        w.bind(q("F_") + it.key(), it.value());
    return w.execInsert()->value();
}

void CompanyCodes::update(qint64 rid, const QHash<QString, QString>& values)
{
    requireWrite();
    const QHash<QString, QString> v = checked(values);
    if (v.isEmpty())
        return;
    QStringList sets;
    for (auto it = v.constBegin(); it != v.constEnd(); ++it)
        sets << QLatin1Char('[') + it.key() + q("] = :F_") + it.key();
    db::Query w(db_, q("UPDATE PAYPARA2 SET ") + sets.join(q(", ")) + q(" WHERE RID = :RID AND [TYPE] = :TYPE"));
    for (auto it = v.constBegin(); it != v.constEnd(); ++it)
        w.bind(q("F_") + it.key(), it.value());
    w.bind(q("RID"), rid).bind(q("TYPE"), kind_.type);
    w.exec();
}

void CompanyCodes::remove(qint64 rid)
{
    requireWrite();
    db::Query::run(db_, q("DELETE FROM PAYPARA2 WHERE RID = :RID AND [TYPE] = :TYPE"),
                   {{q("RID"), rid}, {q("TYPE"), kind_.type}});
}

} // namespace velto::module
