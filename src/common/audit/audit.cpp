#include "common/audit/audit.h"
#include "common/customer_variants.h"

#include "common/values/text_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "common/sql/run_step.h"

#include <algorithm>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>
#include <utility>
#include <optional>

namespace velto::common {

namespace {

QString auditErrorText(const std::exception& e)
{
    if (auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return dbe->driverMessage();
    if (auto* ve = dynamic_cast<const velto::Error*>(&e))
        return ve->message();
    return QString::fromUtf8(e.what());
}

// Text values longer than the column are cut to its width.
QString auditCut(const QString& table, const QString& column, const QString& text)
{
    if (const db::TableDef* def = db::Catalogue::instance().find(table))
        if (const db::ColumnDef* c = def->column(column))
            if (c->type == 'C' && c->width > 0 && text.size() > c->width)
                return text.left(c->width);
    return text;
}

void auditSetText(db::Table& t, const QString& column, const QString& text)
{
    t.setValue(column, auditCut(t.tableName(), column, text));
}

QString auditMoneyText(const db::Value& v)
{
    return v.isNull() ? QString() : v.asMoney().toString(2);
}

// Text of a field of a record, as the record writers compare it.
QString auditFieldText(const AuditField& f, const db::Value& v)
{
    if (v.isNull())
        return QString();
    if (f.type == '$')
        return auditMoneyText(v);
    return AuditValueText(v);
}

bool auditIsSkippedKey(const QString& name)
{
    const QString n = name.toUpper();
    return n == QLatin1String("EMP_CODE") || n == QLatin1String("EMP_NO") || n == QLatin1String("EMPCODE");
}

// Appends a field row directly (the whole-record writer records every
// field that has a value, changed or not).
void auditAppendDetailRow(db::Table& detail, AuditActionTable& action, const QString& field,
                          const QString& oldValue, const QString& newValue)
{
    action.setDetailWritten(true);
    detail.append();
    detail.setValue(QStringLiteral("TRNNO"), action.currentTrnNo());
    auditSetText(detail, QStringLiteral("FIELD"), field);
    auditSetText(detail, QStringLiteral("OLD_VALUE"), oldValue);
    auditSetText(detail, QStringLiteral("NEW_VALUE"), newValue);
    detail.post();
}

// Removes the action row just appended when no field row followed it.
void auditDropEmptyAction(AuditActionTable& action)
{
    if (action.detailWritten())
        return;
    db::Query::run(action.database(), QStringLiteral("DELETE FROM AUDITDET WHERE TRNNO = :TRNNO"),
                   {{QStringLiteral("TRNNO"), action.currentTrnNo()}});
}

QString auditIndexFor(const QString& table, bool transactionWriter)
{
    const QString t = table.toUpper();
    if (t == QLatin1String("EMPLOYEE") || t == QLatin1String("EMPLOYMT") || t == QLatin1String("EMPMISC"))
        return QStringLiteral("EMP_NO");
    if (t == QLatin1String("EMP_ALW"))
        return QStringLiteral("EMP_NO;ID");
    if (t == QLatin1String("EMP_PROS"))
        return QStringLiteral("EMP_CODE;ID");
    if (transactionWriter && t == QLatin1String("EMPLEAVE"))
        return QStringLiteral("EMPCODE;ID");
    return QString();
}

// The action-row text of a claim or leave record by mode letter.
QString auditClaimLeaveAction(const QString& mode, const QString& what)
{
    if (mode == QLatin1String("D"))
        return QStringLiteral("Delete ") + what;
    if (mode == QLatin1String("N"))
        return QStringLiteral("Create ") + what;
    return QStringLiteral("Update ") + what;
}

// Field rows for a fixed list of fields (claims and leave records).
void auditListedFields(db::Table& detail, AuditActionTable& action, const EditedRecord& edited,
                       const QStringList& names, const QString& mode)
{
    for (const QString& name : names) {
        const AuditField* f = edited.field(name);
        if (!f)
            continue;
        const QString before = auditFieldText(*f, f->oldValue);
        const QString now = auditFieldText(*f, f->newValue);
        if (mode == QLatin1String("C"))
            AppendAuditDtl(detail, action, name, before, now);
        else if (mode == QLatin1String("D"))
            AppendAuditDtl(detail, action, name, now, QString());
        else if (mode == QLatin1String("N"))
            AppendAuditDtl(detail, action, name, QString(), now);
    }
}

// Per-field rows of the transaction writer, comparing the edited record
// with the stored row (when there is one).
void auditPerFieldRows(db::Table& detail, AuditActionTable& action, const EditedRecord& edited,
                       const db::Table* stored, const QString& mode)
{
    for (const AuditField& f : edited.fields) {
        const QString n = f.name.toUpper();
        if (f.hiddenFromAudit || f.calculated || f.type == 'B' || n == QLatin1String("CPF_MAX")
            || n == QLatin1String("EMP_NO") || n == QLatin1String("EMP_CODE"))
            continue;
        try {
            QString before;
            if (!edited.inserting() && stored)
                before = auditFieldText(f, stored->value(f.name));
            const QString now = auditFieldText(f, f.newValue);
            if (mode == QLatin1String("N"))
                AppendAuditDtl(detail, action, f.displayLabel(), before, now);
            else if (mode == QLatin1String("D"))
                AppendAuditDtl(detail, action, f.displayLabel(), QString(), now);
            else
                AppendAuditDtl(detail, action, f.displayLabel(), before, now);
        } catch (const AuditError&) {
            throw;
        } catch (const std::exception& e) {
            throw AuditError(auditErrorText(e) + QStringLiteral("FIELD : ") + f.displayLabel());
        }
    }
}

QString auditMonthYear(const db::Value& month, const db::Value& year)
{
    const qint64 m = month.asInt();
    const QString mm = m >= 10 ? QString::number(m) : QStringLiteral("0") + QString::number(m);
    return mm + year.asString();
}

QString auditCycleText(const db::Value& v, const QString& emptyMeans)
{
    const QString s = v.asString();
    if (s.isEmpty())
        return emptyMeans;
    return s == QLatin1String("T") ? QStringLiteral("MONTHLY") : QStringLiteral("SEMI MONTHLY");
}

struct AuditAllowanceTexts {
    QString code, start, end, startDate, effDate, endDate, freq, amt, cycle;
};

AuditAllowanceTexts auditAllowanceFrom(const std::function<db::Value(const char*)>& get, const QString& emptyCycle)
{
    AuditAllowanceTexts t;
    t.code = get("ALLOW_CODE").asString();
    t.start = auditMonthYear(get("START_MTH"), get("START_YEAR"));
    t.end = auditMonthYear(get("END_MTH"), get("END_YEAR"));
    t.startDate = AuditValueText(get("STARTDATE"));
    t.effDate = AuditValueText(get("EFFDATE"));
    t.endDate = AuditValueText(get("ENDDATE"));
    t.freq = AuditValueText(get("REPAYMENT_TIMES"));
    t.amt = auditMoneyText(get("AMT"));
    t.cycle = auditCycleText(get("IS_PAY_MONTHLY"), emptyCycle);
    return t;
}

void auditAllowanceRows(db::Table& detail, AuditActionTable& action, const EditedRecord& edited,
                        db::Table& stored, const QString& mode)
{
    const bool found = stored.findKey({edited.value(QStringLiteral("EMP_NO")), edited.value(QStringLiteral("ID"))});
    auto fromEdited = [&](const char* c) { return edited.value(QString::fromLatin1(c)); };
    auto fromStored = [&](const char* c) { return stored.value(QString::fromLatin1(c)); };
    auto rows = [&](const QString& prefix, const AuditAllowanceTexts& o, const AuditAllowanceTexts& n, const QString& code) {
        AppendAuditDtl(detail, action, prefix + QStringLiteral("CHANGE CODE "), o.code, n.code);
        AppendAuditDtl(detail, action, prefix + code + QStringLiteral(" : START PERIOD"), o.start, n.start);
        AppendAuditDtl(detail, action, prefix + code + QStringLiteral(" : END PERIOD"), o.end, n.end);
        AppendAuditDtl(detail, action, prefix + code + QStringLiteral(" : START DATE"), o.startDate, n.startDate);
        AppendAuditDtl(detail, action, prefix + code + QStringLiteral(" : EFFECITVE DATE"), o.effDate, n.effDate);
        AppendAuditDtl(detail, action, prefix + code + QStringLiteral(" : END DATE"), o.endDate, n.endDate);
        AppendAuditDtl(detail, action, prefix + code + QStringLiteral(" : FREQ"), o.freq, n.freq);
        AppendAuditDtlWithHide(detail, action, prefix + code + QStringLiteral(" : AMT"), o.amt, n.amt, QStringLiteral("T"));
        AppendAuditDtl(detail, action, prefix + code + QStringLiteral(" : CYCLE"), o.cycle, n.cycle);
    };
    if (mode == QLatin1String("C")) {
        if (!found)
            return;
        const AuditAllowanceTexts n = auditAllowanceFrom(fromEdited, QStringLiteral("SEMI MONTHLY"));
        rows(QString(), auditAllowanceFrom(fromStored, QStringLiteral("SEMI MONTHLY")), n, n.code);
    } else if (mode == QLatin1String("I")) {
        const AuditAllowanceTexts n = auditAllowanceFrom(fromEdited, QStringLiteral("MONTHLY"));
        rows(QString(), AuditAllowanceTexts(), n, n.code);
    } else if (mode == QLatin1String("D")) {
        if (!found)
            return;
        const AuditAllowanceTexts o = auditAllowanceFrom(fromStored, QStringLiteral("MONTHLY"));
        rows(QStringLiteral("DELETE "), o, AuditAllowanceTexts(), o.code);
    }
}

// A field "has no value" for the whole-record writer: our numeric and
// logical columns hold 0 / false where the field was never filled.
bool auditIsBlank(const QString& text, char type)
{
    if (text.isEmpty())
        return true;
    switch (type) {
    case '$': case 'N': case 'Z': case 'I': case 'S':
        return text.toDouble() == 0.0;
    case 'L':
        return text == QLatin1String("FALSE");
    default:
        return false;
    }
}

// The stored-row field rows of the whole-record writer.
void auditWholeRecordRows(db::Database& db, db::Table& detail, AuditActionTable& action, db::Table& stored,
                          const EditedRecord& edited, bool compareWithEdited)
{
    for (const db::ColumnInfo& c : db.columnInfo(stored.tableName())) {
        if (c.type == '+' || auditIsSkippedKey(c.name))
            continue;
        const AuditField* f = edited.field(c.name);
        if (f && (f->calculated || f->hiddenFromAudit))
            continue;
        AuditField shape;
        shape.name = c.name;
        shape.type = c.type;
        const QString before = auditFieldText(shape, stored.value(c.name));
        const QString now = compareWithEdited ? (f ? auditFieldText(shape, f->newValue) : QString()) : before;
        if (auditIsBlank(before, c.type) && auditIsBlank(now, c.type))
            continue;
        auditAppendDetailRow(detail, action, f ? f->displayLabel() : c.name, before, now);
    }
}

} // namespace

// ---------------------------------------------------------- AuditActionTable

AuditActionTable::AuditActionTable(db::Database& db)
    : db_(db), table_(db, QStringLiteral("AUDITDET"))
{
    table_.setIndex(QStringLiteral("USERID"));
    table_.open();
}

qint64 AuditActionTable::currentTrnNo() const
{
    return table_.integer(QStringLiteral("TRNNO"));
}

AuditTables::AuditTables(db::Database& db)
    : TableAuditHD(db), TableAuditDet(db, QStringLiteral("AUDITDTL"))
{
    TableAuditDet.setIndex(QStringLiteral("TRNNO_ID"));
    TableAuditDet.open();
}

// -------------------------------------------------------------- EditedRecord

const AuditField* EditedRecord::field(const QString& name) const
{
    for (const AuditField& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

AuditField* EditedRecord::field(const QString& name)
{
    for (AuditField& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

db::Value EditedRecord::value(const QString& name) const
{
    const AuditField* f = field(name);
    return f ? f->newValue : db::Value();
}

db::Value EditedRecord::oldValue(const QString& name) const
{
    const AuditField* f = field(name);
    return f ? f->oldValue : db::Value();
}

void EditedRecord::set(const QString& name, const db::Value& v)
{
    if (AuditField* f = field(name)) {
        f->newValue = v;
        return;
    }
    AuditField f;
    f.name = name.toUpper();
    f.newValue = v;
    fields.append(f);
}

EditedRecord EditedRecord::capture(db::Database& db, db::Table& table)
{
    EditedRecord r;
    r.state = State::Edit;
    for (const db::ColumnInfo& c : db.columnInfo(table.tableName())) {
        AuditField f;
        f.name = c.name;
        f.type = c.type;
        f.oldValue = table.value(c.name);
        f.newValue = f.oldValue;
        r.fields.append(f);
    }
    return r;
}

EditedRecord EditedRecord::blank(db::Database& db, const QString& table)
{
    EditedRecord r;
    r.state = State::Insert;
    for (const db::ColumnInfo& c : db.columnInfo(table)) {
        AuditField f;
        f.name = c.name;
        f.type = c.type;
        r.fields.append(f);
    }
    return r;
}

QString AuditValueText(const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Null:
        return QString();
    case db::Value::Kind::Date:
        return v.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    case db::Value::Kind::Time:
        return v.asTime().toString(QStringLiteral("HH:mm:ss"));
    case db::Value::Kind::DateTime:
        return v.asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case db::Value::Kind::Bool:
        return v.asBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return v.asString();
    }
}

// ------------------------------------------------------- action and field rows

void AppendAuditDet(AuditActionTable& action, const UserContext& user, const PeriodContext& period,
                    const QString& operation, const QString& employee, const QString& periodText,
                    const QString& cycle, const QString& userId)
{
    action.setDetailWritten(false);
    db::Table& t = action.table();
    const QDateTime now = QDateTime::currentDateTime();
    t.append();
    auditSetText(t, QStringLiteral("USERID"), userId.isEmpty() ? user.userId : userId);
    auditSetText(t, QStringLiteral("PERIOD"), periodText.isEmpty() ? period.editPeriod : periodText);
    auditSetText(t, QStringLiteral("CYCLE"), cycle.isEmpty() ? period.editCycle : cycle);
    auditSetText(t, QStringLiteral("OPERATION"), operation);
    auditSetText(t, QStringLiteral("EMPCODE"), employee);
    t.setValue(QStringLiteral("DATE"), now.date());
    t.setValue(QStringLiteral("TIME"), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    t.post();
}

void AppendAuditDetForUser(AuditActionTable& action, const UserContext& user, const QString& operation,
                           const QString& employee, const QString& period, const QString& cycle)
{
    db::Table& t = action.table();
    const QDateTime now = QDateTime::currentDateTime();
    t.append();
    auditSetText(t, QStringLiteral("USERID"), user.userId);
    auditSetText(t, QStringLiteral("PERIOD"), period);
    auditSetText(t, QStringLiteral("CYCLE"), cycle);
    auditSetText(t, QStringLiteral("OPERATION"), operation);
    auditSetText(t, QStringLiteral("EMPCODE"), employee);
    t.setValue(QStringLiteral("DATE"), now.date());
    t.setValue(QStringLiteral("TIME"), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    t.post();
}

void AppendAuditDtl(db::Table& detail, AuditActionTable& action, const QString& field,
                    const QString& oldValue, const QString& newValue)
{
    if (TrimControl(oldValue) == TrimControl(newValue))
        return;
    try {
        auditAppendDetailRow(detail, action, field, oldValue, newValue);
    } catch (const std::exception& e) {
        if (detail.state() != db::Table::State::Browse)
            detail.cancel();
        throw AuditError(auditErrorText(e) + QStringLiteral(" Field : ") + field);
    }
}

void AppendAuditDtlWithHide(db::Table& detail, AuditActionTable& action, const QString& field,
                            const QString& oldValue, const QString& newValue, const QString& wageFlag)
{
    if (TrimControl(oldValue) == TrimControl(newValue))
        return;
    try {
        const bool hasHide = action.database().columnExists(QStringLiteral("AUDITDTL"), QStringLiteral("HIDEWAGE"));
        detail.append();
        detail.setValue(QStringLiteral("TRNNO"), action.currentTrnNo());
        auditSetText(detail, QStringLiteral("FIELD"), field);
        auditSetText(detail, QStringLiteral("OLD_VALUE"), oldValue);
        auditSetText(detail, QStringLiteral("NEW_VALUE"), newValue);
        if (hasHide)
            auditSetText(detail, QStringLiteral("HIDEWAGE"), wageFlag);
        detail.post();
    } catch (const std::exception& e) {
        if (detail.state() != db::Table::State::Browse)
            detail.cancel();
        throw AuditError(auditErrorText(e) + QStringLiteral(" Field : ") + field);
    }
}

void WriteAuditDtl(AuditActionTable& action, const QString& field, const QString& oldValue, const QString& newValue,
                   const QString* wageFlag)
{
    if (TrimControl(oldValue) == TrimControl(newValue))
        return;
    db::Database& db = action.database();
    const QString table = QStringLiteral("AUDITDTL");
    const bool hide = wageFlag && db.columnExists(table, QStringLiteral("HIDEWAGE"));
    if (!wageFlag)
        action.setDetailWritten(true);
    db::Query q(db, hide ? QStringLiteral("INSERT INTO AUDITDTL (TRNNO, FIELD, OLD_VALUE, NEW_VALUE, HIDEWAGE) "
                                          "VALUES (:N, :F, :O, :V, :H)")
                         : QStringLiteral("INSERT INTO AUDITDTL (TRNNO, FIELD, OLD_VALUE, NEW_VALUE) VALUES (:N, :F, :O, :V)"));
    q.bind(QStringLiteral("N"), action.currentTrnNo());
    q.bind(QStringLiteral("F"), auditCut(table, QStringLiteral("FIELD"), field));
    q.bind(QStringLiteral("O"), auditCut(table, QStringLiteral("OLD_VALUE"), oldValue));
    q.bind(QStringLiteral("V"), auditCut(table, QStringLiteral("NEW_VALUE"), newValue));
    if (hide)
        q.bind(QStringLiteral("H"), auditCut(table, QStringLiteral("HIDEWAGE"), *wageFlag));
    q.exec();
}

void AuditFieldChange(db::Database& db, const AuditTablesSource& source, const UserContext& user,
                      const PeriodContext& period, const QString& operation, const QString& fieldName,
                      const QString& employee, const db::Value& oldValue, const db::Value& newValue, bool dateField)
{
    // A change that cannot be logged does not stop the change itself; the
    // savepoint takes back the half-written rows and keeps the caller's
    // transaction usable on PostgreSQL.
    tryInSavepoint(db, [&] {
        auto text = [dateField](const db::Value& v) {
            if (v.isNull())
                return QString();
            return dateField ? v.asDate().toString(QStringLiteral("dd/MM/yyyy")) : AuditValueText(v);
        };
        const QString before = text(oldValue);
        const QString now = text(newValue);
        if (before == now)
            return;
        AuditTables& tables = source();
        AppendAuditDet(tables.TableAuditHD, user, period, operation, employee);
        AppendAuditDtl(tables.TableAuditDet, tables.TableAuditHD, fieldName, before, now);
    });
}

// ------------------------------------------------------------ field-change log

QString UserAuditKind(const QString& tableLabel, const QString& operation)
{
    if (tableLabel == QLatin1String("LEAVESET") || tableLabel == QLatin1String("EMPLEAVE")
        || tableLabel == QLatin1String("EMPENT") || tableLabel == QLatin1String("EMPADJU"))
        return QStringLiteral("L");
    if (tableLabel == QLatin1String("CPFWAGES"))
        return QStringLiteral("W");
    if (tableLabel == QLatin1String("EMPCLD"))
        return QStringLiteral("D");
    if (tableLabel == QLatin1String("PAY"))
        return QStringLiteral("Y");
    if (tableLabel == QLatin1String("ALLOWNCE"))
        return QStringLiteral("A");
    if (operation == QLatin1String("RENAME"))
        return QStringLiteral("R");
    if (tableLabel == QLatin1String("PAYPARA1"))
        return QStringLiteral("P");
    return QString();
}

namespace {

// The columns of one USERAUDIT row as WriteUserAudit fills them; nothing
// when the values do not differ.
std::optional<QList<std::pair<QString, db::Value>>> userAuditRow(const QString& user, const QString& operation,
                                                                 const QString& tableLabel, const QString& fieldName,
                                                                 const db::Value& oldValue, const db::Value& newValue,
                                                                 const QString* empNo, const QString* empName,
                                                                 const QDateTime* givenStamp = nullptr)
{
    const QString before = AuditValueText(oldValue);
    const QString now = AuditValueText(newValue);
    if (TrimControl(before) == TrimControl(now) && operation != QLatin1String("RENAME")
        && operation != QLatin1String("NEW"))
        return std::nullopt;
    const QDateTime stamp = givenStamp ? *givenStamp : QDateTime::currentDateTime();
    const QString table = QStringLiteral("USERAUDIT");
    QList<std::pair<QString, db::Value>> row{
        {QStringLiteral("OPERATION"), auditCut(table, QStringLiteral("OPERATION"), operation)},
        {QStringLiteral("USERID"), auditCut(table, QStringLiteral("USERID"), user)},
        {QStringLiteral("TABLE_NAME"), auditCut(table, QStringLiteral("TABLE_NAME"), tableLabel)},
        {QStringLiteral("FIELD_NAME"), auditCut(table, QStringLiteral("FIELD_NAME"), fieldName)},
        {QStringLiteral("OLD_VALUE"), auditCut(table, QStringLiteral("OLD_VALUE"), before)},
        {QStringLiteral("NEW_VALUE"), auditCut(table, QStringLiteral("NEW_VALUE"), now)},
        {QStringLiteral("CREATION_DATE"), stamp.date()},
        {QStringLiteral("CREATION_TIMES"), QTime(stamp.time().hour(), stamp.time().minute(), stamp.time().second())}};
    if (fieldName == QLatin1String("NEW_SALARY"))
        row.append({QStringLiteral("HIDEWAGE"), QStringLiteral("T")});
    if (tableLabel == QLatin1String("LEAVESET")) {
        row.append({QStringLiteral("EMP_NAME"), QStringLiteral("NONE")});
        row.append({QStringLiteral("EMP_NO"), QStringLiteral("NONE")});
    } else if (empNo) {
        row.append({QStringLiteral("EMP_NAME"), auditCut(table, QStringLiteral("EMP_NAME"), empName ? *empName : QString())});
        row.append({QStringLiteral("EMP_NO"), auditCut(table, QStringLiteral("EMP_NO"), *empNo)});
    }
    const QString kind = UserAuditKind(tableLabel, operation);
    if (!kind.isEmpty())
        row.append({QStringLiteral("SALARY_FIELD"), kind});
    return row;
}

// Character columns are stored without trailing blanks, as the cursor
// stores them.
db::Value auditStored(const db::Value& v)
{
    if (v.kind() != db::Value::Kind::Text)
        return v;
    QString s = v.asString();
    int end = int(s.size());
    while (end > 0 && s[end - 1] == u' ')
        --end;
    s.truncate(end);
    return db::Value(std::move(s));
}

} // namespace

void WriteUserAudit(const QString& user, const QString& operation, const QString& tableLabel,
                    const QString& fieldName, const db::Value& oldValue, const db::Value& newValue,
                    db::Table& audit, const db::Record* employee)
{
    try {
        if (!audit.isOpen())
            audit.open();
        QString empNo, empName;
        if (employee) {
            empNo = employee->text(QStringLiteral("emp_no"));
            empName = employee->text(QStringLiteral("EMP_NAME"));
        }
        const auto row = userAuditRow(user, operation, tableLabel, fieldName, oldValue, newValue,
                                      employee ? &empNo : nullptr, &empName);
        if (!row)
            return;
        audit.append();
        for (const auto& [column, value] : *row)
            audit.setValue(column, value);
        audit.post();
    } catch (const std::exception& e) {
        if (audit.isOpen() && audit.state() != db::Table::State::Browse)
            audit.cancel();
        throw AuditError(auditErrorText(e) + QStringLiteral(" Field : ") + fieldName);
    }
}

UserAuditWriter::UserAuditWriter(db::Database& db)
    : db_(db)
{
}

UserAuditWriter::~UserAuditWriter() = default;

namespace {

// Every column the cursor may fill is named: those a row leaves unset take
// the column's default ('' for text), as the cursor's do.
const char* const kUserAuditColumns[] = {"OPERATION", "USERID", "TABLE_NAME", "FIELD_NAME", "OLD_VALUE", "NEW_VALUE",
                                         "CREATION_DATE", "CREATION_TIMES", "HIDEWAGE", "EMP_NAME", "EMP_NO",
                                         "SALARY_FIELD"};

} // namespace

void UserAuditWriter::write(const QString& user, const QString& operation, const QString& tableLabel,
                            const QString& fieldName, const db::Value& oldValue, const db::Value& newValue,
                            const QString* empNo, const QString* empName)
{
    // The rows of one change carry one time: reading the clock in local
    // time is dear.
    if (!stamp_.isValid())
        stamp_ = QDateTime::currentDateTime();
    const auto row = userAuditRow(user, operation, tableLabel, fieldName, oldValue, newValue, empNo, empName, &stamp_);
    if (!row)
        return;
    Pending p;
    p.field = fieldName;
    p.values.reserve(int(std::size(kUserAuditColumns)));
    for (const char* c : kUserAuditColumns) {
        const QLatin1String column(c);
        db::Value v;
        bool set = false;
        for (const auto& [name, value] : *row)
            if (name == column) {
                v = auditStored(value);
                set = true;
            }
        if (!set && column != QLatin1String("CREATION_DATE") && column != QLatin1String("CREATION_TIMES"))
            v = db::Value(QString());
        p.values.append(v);
    }
    pending_.append(p);
}

void UserAuditWriter::flush()
{
    if (pending_.isEmpty())
        return;
    const QList<Pending> rows = std::exchange(pending_, {});
    // The next change takes its own time.
    stamp_ = QDateTime();
    // Lines of many changes go a few hundred a statement, well within
    // either engine's count of parameters.
    constexpr int kRowsPerStatement = 256;
    const int columns = int(std::size(kUserAuditColumns));
    for (int first = 0; first < rows.size(); first += kRowsPerStatement) {
        const int count = int(std::min<qsizetype>(kRowsPerStatement, rows.size() - first));
        try {
            auto st = statements_.find(count);
            if (st == statements_.end()) {
                QStringList names;
                for (const char* c : kUserAuditColumns)
                    names << QLatin1String(c);
                Statement made;
                QString values;
                for (int r = 0; r < count; ++r) {
                    const QString row = QStringLiteral("P") + QString::number(r) + QLatin1Char('_');
                    values += r ? QStringLiteral(",(") : QStringLiteral("(");
                    for (int c = 0; c < columns; ++c) {
                        made.params << row + QString::number(c);
                        if (c)
                            values += QLatin1Char(',');
                        values += QLatin1Char(':') + made.params.last();
                    }
                    values += QLatin1Char(')');
                }
                made.query = std::make_unique<db::Query>(
                    db_, QStringLiteral("INSERT INTO USERAUDIT (") + names.join(u',') + QStringLiteral(") VALUES ") + values);
                st = statements_.emplace(count, std::move(made)).first;
            }
            db::Query& q = *st->second.query;
            for (int r = 0; r < count; ++r)
                for (int c = 0; c < columns; ++c)
                    q.bind(st->second.params[r * columns + c], rows[first + r].values[c]);
            q.exec();
        } catch (const std::exception& e) {
            throw AuditError(auditErrorText(e) + QStringLiteral(" Field : ") + rows[first].field);
        }
    }
}

void AuditChangedFields(db::Database& db, const UserContext& user, const QString& operation, const QString& tableLabel,
                        db::Table& audit, const EditedRecord& record)
{
    if (!audit.isOpen())
        audit.open();
    const AuditField* idField = record.field(QStringLiteral("ID"));
    const QString id = idField ? AuditValueText(idField->oldValue.isNull() ? idField->newValue : idField->oldValue)
                               : QString();
    for (const AuditField& f : record.fields) {
        // A field that cannot be logged is passed over; its savepoint keeps
        // the caller's transaction usable.
        const bool written = tryInSavepoint(db, [&] {
            QString before = AuditValueText(f.oldValue);
            QString now = AuditValueText(f.newValue);
            if (before == now)
                return;
            // A password never leaves the record: only its length shows.
            if (f.name.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0) {
                before = QString(qMin<qsizetype>(before.size(), 255), QLatin1Char('*'));
                now = QString(qMin<qsizetype>(now.size(), 255), QLatin1Char('*'));
            }
            const QString fieldName = f.name.compare(QLatin1String("PASS_NAME"), Qt::CaseInsensitive) == 0
                                          ? QStringLiteral("USER NAME") : f.name;
            const QDateTime stamp = QDateTime::currentDateTime();
            audit.append();
            auditSetText(audit, QStringLiteral("OPERATION"), operation);
            auditSetText(audit, QStringLiteral("USERID"), user.userId);
            auditSetText(audit, QStringLiteral("TABLE_NAME"), tableLabel);
            auditSetText(audit, QStringLiteral("FIELD_NAME"), fieldName);
            auditSetText(audit, QStringLiteral("EMP_NO"), id);
            auditSetText(audit, QStringLiteral("OLD_VALUE"), before);
            auditSetText(audit, QStringLiteral("NEW_VALUE"), now);
            audit.setValue(QStringLiteral("HR_CHECKED"), QStringLiteral("F"));
            audit.setValue(QStringLiteral("SALARY_FIELD"), QStringLiteral("X"));
            audit.setValue(QStringLiteral("CREATION_DATE"), stamp.date());
            audit.setValue(QStringLiteral("CREATION_TIMES"),
                           QTime(stamp.time().hour(), stamp.time().minute(), stamp.time().second()));
            audit.post();
        });
        if (!written && audit.state() != db::Table::State::Browse)
            audit.cancel();
    }
}

// ----------------------------------------------------------------- record writers

void AuditEmployeeRecord(const AuditContext& context, const QString& employee, const EditedRecord& edited,
                         const QString& table, const QString& mode)
{
    db::Database& db = context.db;
    try {
        db::Table stored(db, table);
        stored.setIndex(auditIndexFor(table, false));
        stored.open();
        AuditActionTable action(db);
        db::Table detail(db, QStringLiteral("AUDITDTL"));
        detail.setIndex(QStringLiteral("TRNNO"));
        detail.open();

        const QString verb = mode == QLatin1String("N") ? QStringLiteral("Create ")
                             : mode == QLatin1String("E") ? QStringLiteral("Update ")
                                                          : QStringLiteral("Delete ");
        AppendAuditDet(action, context.user, context.period, verb + table, employee);

        stored.setRange({db::Value(employee)}, {db::Value(employee)});
        const QString t = table.toUpper();
        if (t == QLatin1String("EMP_ALW")) {
            for (stored.first(); !stored.eof(); stored.next())
                auditWholeRecordRows(db, detail, action, stored, edited, false);
        } else if (t == QLatin1String("EMP_PROS")) {
            if (!stored.isEmpty()) {
                stored.last();
                auditWholeRecordRows(db, detail, action, stored, edited, false);
            }
        } else {
            if (!stored.isEmpty()) {
                stored.first();
                auditWholeRecordRows(db, detail, action, stored, edited, true);
            } else {
                // A new employee has no stored row yet: every edited value is new.
                for (const AuditField& f : edited.fields) {
                    if (f.calculated || f.hiddenFromAudit || f.type == '+' || auditIsSkippedKey(f.name))
                        continue;
                    const QString now = auditFieldText(f, f.newValue);
                    if (!auditIsBlank(now, f.type))
                        auditAppendDetailRow(detail, action, f.displayLabel(), QString(), now);
                }
            }
        }
    } catch (const AuditError&) {
        throw;
    } catch (const std::exception& e) {
        throw AuditError(auditErrorText(e) + QStringLiteral(" [LOGAUDIT]  Table Name : ") + table);
    }
}

void AuditTransactionRecord(const AuditContext& context, const QString& employee, const EditedRecord& edited,
                            const QString& table, const QString& mode)
{
    db::Database& db = context.db;
    try {
        const QString t = table.toUpper();
        std::unique_ptr<db::Table> stored;
        const QString index = auditIndexFor(t, true);
        if (!index.isEmpty()) {
            stored = std::make_unique<db::Table>(db, table);
            stored->setIndex(index);
            stored->open();
        }
        AuditActionTable action(db);
        db::Table detail(db, QStringLiteral("AUDITDTL"));
        detail.setIndex(QStringLiteral("TRNNO"));
        detail.open();

        // Employee-record rows: one action row, the per-field rows, and the
        // action row removed again when nothing changed.
        auto employeeRecordRows = [&]() {
            bool found = false;
            if (edited.inserting()) {
                AppendAuditDet(action, context.user, context.period, QStringLiteral("Create Employee Record"), employee);
            } else if (edited.editing()) {
                found = stored && stored->findKey({db::Value(employee)});
                if (!found)
                    throw velto::Error(QStringLiteral("ERR#1000. System is unable to locate Employee record!. Employee#")
                                       + employee + QStringLiteral(" TableName : ") + table);
                AppendAuditDet(action, context.user, context.period, QStringLiteral("Update Employee Record"), employee);
            } else {
                found = stored && stored->findKey({db::Value(employee)});
                AppendAuditDet(action, context.user, context.period, QStringLiteral("Delete Employee Record"), employee);
            }
            auditPerFieldRows(detail, action, edited, found ? stored.get() : nullptr, mode);
            auditDropEmptyAction(action);
        };

        if (t == QLatin1String("MEDICAL")) {
            AppendAuditDet(action, context.user, context.period, auditClaimLeaveAction(mode, QStringLiteral("Claim Record")), employee);
            auditListedFields(detail, action, edited,
                              {QStringLiteral("MEDICAL_CODE"), QStringLiteral("MEDICAL_DATE"), QStringLiteral("CLAIM_AMOUNT"),
                               QStringLiteral("EMPLOYER_AMOUNT"), QStringLiteral("CLAIM_APPROVED"),
                               QStringLiteral("PERIOD_TO_TRANSFER"), QStringLiteral("CYCLE"), QStringLiteral("ALLW_DED_CODE"),
                               QStringLiteral("SUBCODE"), QStringLiteral("SECTOR_CODE")},
                              mode);
        } else if (t == QLatin1String("EMPLEAVE")) {
            AppendAuditDet(action, context.user, context.period, auditClaimLeaveAction(mode, QStringLiteral("Leave Record")), employee);
            auditListedFields(detail, action, edited,
                              {QStringLiteral("LEAVE_CODE"), QStringLiteral("START_DATE"), QStringLiteral("END_DATE"),
                               QStringLiteral("DAY"), QStringLiteral("HOUR"), QStringLiteral("APRROVED"),
                               QStringLiteral("REMARKS"), QStringLiteral("REFERENCE"), QStringLiteral("AMPM")},
                              mode);
        } else if (t == QLatin1String("EMP_ALW")) {
            AppendAuditDet(action, context.user, context.period, QStringLiteral("Update Allowance"), employee);
            auditAllowanceRows(detail, action, edited, *stored, mode);
        } else if (t == QLatin1String("EMP_PROS")) {
            bool found = false;
            if (mode == QLatin1String("E")) {
                found = stored->findKey({edited.value(QStringLiteral("emp_CODE")), edited.value(QStringLiteral("id"))});
                if (!found)
                    throw velto::Error(QStringLiteral("System is unable to locate career record!. Employee#") + employee
                                       + QStringLiteral("ID ") + edited.value(QStringLiteral("id")).asString());
                AppendAuditDet(action, context.user, context.period, QStringLiteral("Update Career record"), employee);
            } else if (mode == QLatin1String("D")) {
                AppendAuditDet(action, context.user, context.period, QStringLiteral("Delete Career record"), employee);
            } else if (mode == QLatin1String("N")) {
                AppendAuditDet(action, context.user, context.period, QStringLiteral("Create Career record"), employee);
            } else {
                found = stored->findKey({edited.value(QStringLiteral("emp_CODE")), edited.value(QStringLiteral("id"))});
                AppendAuditDet(action, context.user, context.period, QStringLiteral("Update Career record"), employee);
            }
            auditPerFieldRows(detail, action, edited, found ? stored.get() : nullptr, mode);
            auditDropEmptyAction(action);
        } else if (t == QLatin1String("EMPLOYEE")) {
            employeeRecordRows();
        } else if (t == QLatin1String("EMPLOYMT")) {
            AppendAuditDet(action, context.user, context.period, QStringLiteral("Update Employment"), employee);
            employeeRecordRows();
        } else if (t == QLatin1String("EMPMISC")) {
            AppendAuditDet(action, context.user, context.period, QStringLiteral("Update Empmisc"), employee);
            employeeRecordRows();
        }
    } catch (const AuditError&) {
        throw;
    } catch (const std::exception& e) {
        throw AuditError(auditErrorText(e) + QStringLiteral(" Table Name : ") + table);
    }
}

void RecordLastUpdate(const AuditContext& context, const EditedRecord& record, const QString& table,
                      const QString& employeeColumn)
{
    if (!Variants::of(context.customer).keepsLastUpdateRecord)
        return;
    db::Database& db = context.db;
    const QString t = table.toUpper();
    const QString fgAct = t == QLatin1String("EMPLOYEE") ? (record.inserting() ? QStringLiteral("NEW") : QStringLiteral("EDIT"))
                                                         : QString();
    // An allowance's own new/edit state only decides its row id below;
    // `FgAct` is kept for employee rows alone.
    const bool allowance = t == QLatin1String("EMP_ALW");
    const QString empNo = record.value(employeeColumn).asString();
    const QDate today = QDate::currentDate();

    qint64 idAlw = 0;
    if (allowance) {
        if (record.inserting())
            idAlw = db::Query::scalar(db, QStringLiteral("SELECT MAX(ID) FROM EMP_ALW")).asInt() + 1;
        else
            idAlw = record.value(QStringLiteral("ID")).asInt();
    }

    for (const AuditField& f : record.fields) {
        // One field that cannot be recorded does not stop the others; its
        // savepoint keeps the caller's transaction usable.
        tryInSavepoint(db, [&] {
            const QString now = AuditValueText(f.newValue);
            if (AuditValueText(f.oldValue) == now)
                return;
            QString where = QStringLiteral("EMP_NO = :EMP AND TABLE_NAME = :TBL AND FIELD_NAME = :FLD");
            QList<std::pair<QString, db::Value>> key{{QStringLiteral("EMP"), empNo},
                                                     {QStringLiteral("TBL"), t},
                                                     {QStringLiteral("FLD"), f.name}};
            if (allowance) {
                where += QStringLiteral(" AND IDALW = :IDALW");
                key.append({QStringLiteral("IDALW"), idAlw});
            }
            db::Query find(db, QStringLiteral("SELECT COUNT(*) FROM LASTUPDREC WHERE ") + where);
            for (const auto& p : key)
                find.bind(p.first, p.second);
            find.open();
            const bool exists = find.value(0).asInt() > 0;
            find.close();

            db::Query w(db);
            if (!exists) {
                w.setSql(QStringLiteral("INSERT INTO LASTUPDREC (EMP_NO, TABLE_NAME, FIELD_NAME, LASTVALUE, MODIFIED_DATE, FGACT, IDALW) "
                                        "VALUES (:EMP, :TBL, :FLD, :VAL, :DT, :ACT, :IDALW)"));
                w.bind(QStringLiteral("IDALW"), allowance ? db::Value(idAlw) : db::Value());
            } else {
                w.setSql(QStringLiteral("UPDATE LASTUPDREC SET LASTVALUE = :VAL, MODIFIED_DATE = :DT, FGACT = :ACT WHERE ") + where);
                if (allowance)
                    w.bind(QStringLiteral("IDALW"), idAlw);
            }
            w.bind(QStringLiteral("EMP"), empNo);
            w.bind(QStringLiteral("TBL"), t);
            w.bind(QStringLiteral("FLD"), f.name);
            w.bind(QStringLiteral("VAL"), now);
            w.bind(QStringLiteral("DT"), today);
            w.bind(QStringLiteral("ACT"), fgAct);
            w.exec();

            if (t == QLatin1String("EMPLOYEE") && record.inserting() && f.name.compare(QLatin1String("EMP_NO"), Qt::CaseInsensitive) == 0) {
                db::Query u(db, QStringLiteral("UPDATE LASTUPDREC SET FIRST_REC_DATE = :DT WHERE ") + where);
                for (const auto& p : key)
                    u.bind(p.first, p.second);
                u.bind(QStringLiteral("DT"), today);
                u.exec();
            }
            if (t == QLatin1String("EMP_PROS")) {
                db::Query u(db, QStringLiteral("UPDATE LASTUPDREC SET EFF_DATE = :DT WHERE ") + where);
                for (const auto& p : key)
                    u.bind(p.first, p.second);
                u.bind(QStringLiteral("DT"), record.value(QStringLiteral("Pay_effective_Date")).asDate());
                u.exec();
            }
        });
    }

    if (t == QLatin1String("EMP_PROS")) {
        db::Query::run(db, QStringLiteral("UPDATE LASTUPDREC SET EFF_DATE = :DT WHERE EMP_NO = :EMP AND TABLE_NAME = :TBL "
                                          "AND (EFF_DATE IS NULL OR EFF_DATE < :Y1900)"),
                       {{QStringLiteral("DT"), record.value(QStringLiteral("Pay_effective_Date")).asDate()},
                        {QStringLiteral("EMP"), empNo},
                        {QStringLiteral("TBL"), t},
                        {QStringLiteral("Y1900"), QDate(1900, 1, 1)}});
    }
}

} // namespace velto::common
