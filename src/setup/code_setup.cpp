#include "setup/code_setup.h"

#include "common/audit.h"
#include "common/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

namespace velto::setup {

namespace {

bool codeExists(db::Database& db, const QString& category, const QString& code)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = :C AND CODE = :K"),
                             {{QStringLiteral("C"), category}, {QStringLiteral("K"), code}})
               .asInt() > 0;
}

void ensureCheckRow(db::Database& db, const QString& category, const QString& table, const QString& field)
{
    db::Query::run(db, QStringLiteral("INSERT INTO CHECKCODE (CODE, TABLENAME, FIELDNAME) VALUES (:C, :T, :F)"),
                   {{QStringLiteral("C"), category}, {QStringLiteral("T"), table}, {QStringLiteral("F"), field}});
}

} // namespace

bool IsReservedLeaveCode(const QString& code)
{
    static const QStringList reserved{"ANNU", "SICK", "HOSP", "INFANT", "COMP", "CHILDLVE", "ECHILD", "ACHILD", "SPATE",
                                      "PATE", "LIEU", "NSP", "NPL", "NPLHOUR", "ABSENT", "MATE", "EMATE"};
    return reserved.contains(code);
}

void CheckNewCode(db::Database& db, const QString& category, const QString& code)
{
    if (category == QLatin1String("HO1")) return;
    if (code.contains(QLatin1Char('\''))) throw velto::Error(QStringLiteral("' character is not allowed ! "));
    if (codeExists(db, category, code)) throw velto::Error(QStringLiteral("Duplicate code ") + code);
}

void CheckLeaveCodeFields(db::Database& db, const db::Record& row)
{
    const QString code = row.text(QStringLiteral("CODE"));
    const QString group = row.text(QStringLiteral("N1CLAIM"));
    if (!group.isEmpty()) {
        if ((code == QLatin1String("SICK") && group != QLatin1String("HOSP")) || code == QLatin1String("ANNU")
            || code == QLatin1String("HOSP"))
            throw velto::Error(QStringLiteral("Not applicable for the leave code!"));
        if (!codeExists(db, QStringLiteral("LEA"), group)) throw velto::Error(QStringLiteral("Invalid Leave Code !"));
    }
    const QString scheme = row.text(QStringLiteral("N2CLAIM"));
    if (!scheme.isEmpty() && !codeExists(db, QStringLiteral("LSC"), scheme))
        throw velto::Error(QStringLiteral("Invalid Leave Scheme !"));
    if (!row.money(QStringLiteral("MAXBF")).isZero()) {
        if (code == QLatin1String("ANNU")) throw velto::Error(QStringLiteral("Not applicable for Annual Leave!"));
        if (code == QLatin1String("HOSP")) throw velto::Error(QStringLiteral("Not applicable for Hospitalization leave!"));
    }
    if (row.integer(QStringLiteral("SATNUM")) != 0 && row.text(QStringLiteral("METHOD")) == QLatin1String("C"))
        throw velto::Error(QStringLiteral("Please define the leave code to the working day method!"));
    const QString gender = row.text(QStringLiteral("FIL"));
    if (gender != QLatin1String("B") && gender != QLatin1String("M") && gender != QLatin1String("F"))
        throw velto::Error(QStringLiteral("Invalid Gender Code!"));
    static const QStringList noDays{"NPL", "LIEU", "ABSENT", "NSP"};
    if (noDays.contains(code) && !row.money(QStringLiteral("DAY")).isZero())
        throw velto::Error(QStringLiteral("Entitle Days should not be grant to this Leave Code"));
}

void CheckLeaveDeductionCode(const QString& allowCode)
{
    if (!allowCode.isEmpty() && !allowCode.startsWith(QLatin1Char('%')) && !allowCode.startsWith(QLatin1Char('&')))
        throw velto::Error(QStringLiteral("Please select code with prefix & or % character!"));
}

void CheckCodeBeforePost(db::Database& db, const QString& category, const db::Record& row, bool inserting)
{
    const QString code = row.text(QStringLiteral("CODE"));
    if (code.trimmed().isEmpty()) throw velto::Error(QStringLiteral("Invalid blank code!"));
    if (inserting) CheckNewCode(db, category, code);
    if (category == QLatin1String("LEA")) {
        if (row.text(QStringLiteral("N1CLAIM")) == code)
            throw velto::Error(QStringLiteral("Leave Group code must not same as leave Code!"));
        CheckLeaveCodeFields(db, row);
        CheckLeaveDeductionCode(row.text(QStringLiteral("ALLOW_CODE")));
    }
    if ((category == QLatin1String("MED") || category == QLatin1String("SUB")) && !row.text(QStringLiteral("MAPFIELD")).isEmpty()
        && !row.text(QStringLiteral("APY_MSG")).isEmpty())
        throw velto::Error(QStringLiteral("Benefit in kind option is enabled. Allowance Code must be empty!"));
}

void CheckCodeBeforeDelete(db::Database& db, const QString& category, const QString& code)
{
    if (category == QLatin1String("LEA") && IsReservedLeaveCode(code))
        throw velto::Error(QStringLiteral("Cannot delete reserved code !"));
    const qint64 known = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CHECKCODE WHERE CODE = :C"),
                                           {{QStringLiteral("C"), category}})
                             .asInt();
    if (known == 0) {
        if (category == QLatin1String("PRO")) {
            ensureCheckRow(db, category, QStringLiteral("EMP_PROS"), QStringLiteral("CODE"));
        } else if (category == QLatin1String("LEA")) {
            ensureCheckRow(db, category, QStringLiteral("EMPLEAVE"), QStringLiteral("LEAVE_CODE"));
            ensureCheckRow(db, category, QStringLiteral("EMPLIEU"), QStringLiteral("LEAVE_CODE"));
        }
    }
    QList<std::pair<QString, QString>> uses;
    db::Query q(db, QStringLiteral("SELECT TABLENAME, FIELDNAME FROM CHECKCODE WHERE CODE = :C ORDER BY RID"));
    q.bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next()) uses.append({q.text(QStringLiteral("TABLENAME")).trimmed(), q.text(QStringLiteral("FIELDNAME")).trimmed()});
    q.close();
    for (const auto& [table, field] : uses) {
        // The names come from data: only a table and column the database
        // has reach the SQL text; the code itself is bound.
        if (!db::isSafeIdentifier(table) || !db::isSafeIdentifier(field))
            throw velto::Error(QStringLiteral("Invalid table or field in CHECKCODE : ") + table + QLatin1Char('.') + field);
        if (!db.tableExists(table) || !db.columnExists(table, field)) continue;
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :CODE")
                                .arg(db.dialect().quote(table.toUpper()), db.dialect().quote(field.toUpper()));
        if (db::Query::scalar(db, sql, {{QStringLiteral("CODE"), code}}).asInt() > 0)
            throw velto::Error(QStringLiteral("Code already existed in the Table : ") + table);
    }
}

void CheckBicCodeDeletion(db::Database& db, const QString& code)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = :B"), {{QStringLiteral("B"), code}}).asInt() > 0)
        throw velto::Error(QStringLiteral("Record exists in the Bank Code Table. Delete the BIC Code is not allowed!"));
}

void EnsureSetCodeRows(db::Database& db)
{
    const QList<std::pair<QString, QString>> rows{{QStringLiteral("CO1"), QStringLiteral("PAST JOB-HISTORY -COMPANY")},
                                                  {QStringLiteral("ILL"), QStringLiteral("MEDICAL ILLNESS")}};
    for (const auto& [code, desc] : rows) {
        if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM SETCODE WHERE CODE = :C"), {{QStringLiteral("C"), code}}).asInt() == 0)
            db::Query::run(db, QStringLiteral("INSERT INTO SETCODE (CODE, DESCRIPTION) VALUES (:C, :D)"),
                           {{QStringLiteral("C"), code}, {QStringLiteral("D"), desc}});
    }
}

void SyncGstCodes(db::Database& db)
{
    db::Transaction tx(db);
    QList<std::pair<QString, QString>> claims;
    db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = 'MED' ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next()) claims.append({q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC"))});
    q.close();
    for (const auto& [code, desc] : claims) {
        const int n = db::Query::run(db, QStringLiteral("UPDATE CODE SET [DESC] = :D WHERE CATEGORY = 'GST' AND CODE = :C"),
                                     {{QStringLiteral("C"), code}, {QStringLiteral("D"), desc}});
        if (n == 0)
            db::Query::run(db, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('GST', :C, :D)"),
                           {{QStringLiteral("C"), code}, {QStringLiteral("D"), desc}});
    }
    tx.commit();
}

void CodeRules::newRecord(db::Table& t)
{
    t.setValue(QStringLiteral("CATEGORY"), category_);
    if (category_ == QLatin1String("LEA")) {
        t.setValue(QStringLiteral("METHOD"), QStringLiteral("W"));
        t.setValue(QStringLiteral("FIL"), QStringLiteral("B"));
    }
}

void CodeRules::beforePost(db::Table& t)
{
    t.setValue(QStringLiteral("CATEGORY"), category_);
    t.setValue(QStringLiteral("CODE"), t.text(QStringLiteral("CODE")).toUpper());
    CheckCodeBeforePost(db_, category_, t, t.state() == db::Table::State::Insert);
}

void CodeRules::beforeDelete(db::Table& t)
{
    const QString code = t.text(QStringLiteral("CODE"));
    CheckCodeBeforeDelete(db_, category_, code);
    if (category_ == QLatin1String("BIC")) {
        CheckBicCodeDeletion(db_, code);
        if (!prompt_.confirm(QStringLiteral("Warning,Delete the BIC code may causes the Bank submission error?")))
            throw velto::Error(QString());
    }
}

void CodeRules::audit(const QString& code, const QString& operation, const QList<ui::FieldChange>& changes)
{
    if (!session_ || changes.isEmpty()) return;
    db::Table audit(session_->database(), QStringLiteral("USERAUDIT"));
    for (const ui::FieldChange& c : changes)
        common::WriteUserAudit(session_->UserId, operation, QStringLiteral("CODE"),
                               code + QStringLiteral(" [") + c.field + QLatin1Char(']'), c.before, c.after, audit);
}

void CodeRules::afterPost(db::Table& t, const QList<ui::FieldChange>& changes, bool inserted)
{
    daysChanged_ = false;
    for (const ui::FieldChange& c : changes)
        if (c.field == QLatin1String("DAY") && !(c.before == c.after)) daysChanged_ = true;
    audit(t.text(QStringLiteral("CODE")), inserted ? QStringLiteral("NEW") : QStringLiteral("EDIT"), changes);
}

void CodeRules::afterDelete(const QList<ui::FieldChange>& changes)
{
    QString code;
    for (const ui::FieldChange& c : changes)
        if (c.field == QLatin1String("CODE")) code = c.before.asString();
    audit(code, QStringLiteral("DELETE"), changes);
}

void CodeRules::afterWrite(const QString& code, bool daysChanged)
{
    static const QStringList noRecalc{"NPL", "NSP", "ANNU", "NPLHOUR", "ABSENT"};
    if (category_ != QLatin1String("LEA") || !daysChanged || noRecalc.contains(code)) return;
    if (prompt_.ask(QStringLiteral("Do you want to recalculate the leave entitlement ?"), {ui::Button::Yes, ui::Button::No},
                    ui::Button::No, ui::Icon::Information) != ui::Button::Yes)
        return;
    if (leave_) leave_->recalculate(code);
}

} // namespace velto::setup
