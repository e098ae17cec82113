/*
 * Carries one employee's share of a global change from the definition to the database. apply()
 * chooses the routine by page and, for a field change, by the table and column of the catalogue
 * entry that the constructor looked up. The field routines read the current row, convert the
 * user's text with typed(), log the difference and then write through setColumns() or setById(),
 * which first pass the old row to the last-update record where the customer keeps one. Audit and
 * last-update steps depend on old values, so they must come before the write. No transaction is
 * opened here, so several tables may already be written when an error is thrown, and the caller
 * has to roll back.
 */
#include "employee/global_change_work.h"

#include "common/audit/audit.h"
#include "employee/employee_calendar.h"
#include "employee/employee_rules.h"
#include "employee/pay_group_calendar.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::employee {

GlobalChangeRun::Impl::Impl(GlobalChangeRun& r, const GlobalChangeDefinition& d, ui::Prompt& p)
    : run(r)
    , def(d)
    , prompt(p)
    , db(r.ctx_.db)
    , s(r.ctx_)
    , year(r.ctx_.period.periodYear)
    , variants(Variants::of(r.ctx_.customer))
{
    // Looked up for the field page alone. On other pages, or when the number has no catalogue row,
    // entry stays empty; the field routines dereference it untested and rely on apply() returning
    // first.
    if (def.page == GlobalChangePage::ChangeField)
        entry = FindGlobalChangeField(db, def.fieldNo);
}

// Compares the upper-cased argument with the names as columnInfo() gives them. An unknown column
// throws instead of yielding a default type, so a bad catalogue row stops the employee's change
// before anything is written to that column.
const db::ColumnInfo& GlobalChangeRun::Impl::columnOf(const QString& table, const QString& column)
{
    for (const db::ColumnInfo& c : db.columnInfo(table))
        if (c.name == column.toUpper())
            return c;
    throw EmployeeError(QStringLiteral("Field ") + column + QStringLiteral(" not found in table ") + table);
}

char GlobalChangeRun::Impl::columnType(const QString& table, const QString& column)
{
    return columnOf(table, column).type;
}

// Turns the user's text into a value of the column's own type, so that the same input cell can
// serve dates, numbers, flags and texts. Blanks around the text are dropped first. Text that does
// not fit a date, number or sized text column throws with a message for the user.
db::Value GlobalChangeRun::Impl::typed(const QString& table, const QString& column, const QString& text)
{
    const char type = columnType(table, column);
    const QString t = text.trimmed();
    switch (type) {
    case 'D': case 'T': case '@': {
        // An empty date is a real instruction: it becomes null and clears the column.
        if (t.isEmpty())
            return db::Value();
        // The company's format is tried before ISO, so a text that both could read takes the
        // company's meaning. ISO is the fallback for values not typed in that format, such as
        // 2025-03-01.
        QDate d = QDate::fromString(t, common::QtDateFormatOf(s.company.shortDateFormat));
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            throw EmployeeError(QStringLiteral("'") + t + QStringLiteral("' is not a valid date"));
        return d;
    }
    case '$': case 'Z': case 'N': case 'I': case 'S': case '+': {
        // An empty number becomes zero, not null, in the Money or integer form that the column
        // type calls for.
        if (t.isEmpty())
            return type == '$' || type == 'Z' || type == 'N' ? db::Value(Money()) : db::Value(0);
        const auto m = Money::parse(t);
        if (!m)
            throw EmployeeError(QStringLiteral("'") + t + QStringLiteral("' is not a valid number"));
        // Integer columns go through the same Money parser, so bad text is refused alike, and then
        // store units() as a plain integer.
        if (type == 'I' || type == 'S' || type == '+')
            return db::Value(qint64(m->units()));
        return db::Value(*m);
    }
    case 'L':
        // Exactly T, Y or 1 is true. Everything else, including empty text and a lower-case t, is
        // false and raises no error.
        return db::Value(t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String("1"));
    default: {
        // Both engines refuse, alike, a text longer than the column.
        const int width = columnOf(table, column).width;
        // A width of zero or less means no limit is known and the check is skipped. With width 10,
        // ten characters pass and eleven are refused.
        if (width > 0 && t.size() > width)
            throw EmployeeError(QStringLiteral("'") + t + QStringLiteral("' is longer than ") + column + QStringLiteral(" takes (")
                                + QString::number(width) + QStringLiteral(")"));
        return db::Value(t);
    }
    }
}

bool GlobalChangeRun::Impl::isDate(const QString& table, const QString& column)
{
    const char type = columnType(table, column);
    return type == 'D' || type == 'T' || type == '@';
}

// Logs one changed field under the employee. Both values are compared as audit text, so two values
// that print alike leave no entry, not even a header.
void GlobalChangeRun::Impl::audit(const QString& table, const QString& field, const db::Value& newValue, const db::Value& oldValue,
           const QString& empNo)
{
    // The existence test must stay first: isDate() throws for an unknown column, whereas a field
    // name absent from the table is simply logged as a non-date.
    const bool date = db.columnExists(table, field) && isDate(table, field);
    const QString n = gcAuditText(newValue, date), o = gcAuditText(oldValue, date);
    if (n == o)
        return;
    common::AuditTables& a = s.audit();
    common::AppendAuditDet(a.TableAuditHD, s.user, s.period, QStringLiteral("Global Change"), empNo);
    // A failing detail line is shown to the user and the change goes on. The header call stands
    // outside the try, so its failure does reach the caller.
    try {
        common::AppendAuditDtl(a.TableAuditDet, a.TableAuditHD, field, o, n);
    } catch (const velto::Error& e) {
        prompt.error(QString::fromUtf8(e.what()) + QStringLiteral(" Field : ") + field);
    }
}

// An empty result has two meanings: no such employee, or one not active in the period year while
// resigned staff are excluded. Callers treat both as nothing to do and return without an error.
std::optional<GcRow> GlobalChangeRun::Impl::employeeRow(const QString& empNo)
{
    db::Query q(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (q.eof())
        return std::nullopt;
    if (!def.includeResigned && !common::EmployeeActiveInYear(&db, q, year))
        return std::nullopt;
    return gcReadRow(q);
}

// True when the customer's variant asks for it and the table is one of these four. For the rest,
// lastUpdateBefore() returns before running any query.
bool GlobalChangeRun::Impl::keepsLastUpdate(const QString& table) const
{
    static const QStringList tables{QStringLiteral("EMPLOYEE"), QStringLiteral("EMPLOYMT"), QStringLiteral("EMP_PROS"),
                                    QStringLiteral("EMP_ALW")};
    return variants.keepsLastUpdateRecord && tables.contains(table.toUpper());
}

// Describes the whole record, not just the change: a column missing from values gets its old value
// as the new one. For an insert the old side is null throughout, so columns not supplied are null
// on both sides. Keys in values must match the column names exactly, case included.
void GlobalChangeRun::Impl::recordLastUpdate(const QString& table, const Row& before, const Row& values, bool inserting)
{
    common::EditedRecord rec;
    rec.state = inserting ? common::EditedRecord::State::Insert : common::EditedRecord::State::Edit;
    for (const db::ColumnInfo& c : db.columnInfo(table)) {
        if (c.name == QLatin1String("RID"))
            continue;
        common::AuditField f;
        f.name = c.name;
        f.type = c.type;
        f.oldValue = inserting ? db::Value() : before.value(c.name);
        f.newValue = values.contains(c.name) ? values.value(c.name) : f.oldValue;
        rec.fields.append(f);
    }
    // The career table holds the employee number in EMP_CODE, the other recorded tables in EMP_NO.
    const QString empColumn = table.toUpper() == QLatin1String("EMP_PROS") ? QStringLiteral("EMP_CODE") : QStringLiteral("EMP_NO");
    common::RecordLastUpdate(common::AuditContext{s.db, s.user, s.period, s.customer}, rec, table.toUpper(), empColumn);
}

// Has to run before the UPDATE, because it reads the old values from the table itself. The
// condition may match several rows, and one record is made for each of them.
void GlobalChangeRun::Impl::lastUpdateBefore(const QString& table, const QString& where, const db::Value& key, const Row& values)
{
    if (!keepsLastUpdate(table))
        return;
    db::Query q(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY").arg(table, where));
    q.bind(QStringLiteral("KEY"), key);
    QList<Row> rows;
    for (q.open(); !q.eof(); q.next())
        rows.append(gcReadRow(q));
    // The rows are collected and the query closed first, so no read is open on the table while the
    // records are written.
    q.close();
    for (const Row& before : rows)
        recordLastUpdate(table, before, values, false);
}

// Updates the rows whose key column equals key. values must not be empty, since the SET list would
// then be empty and the statement invalid. For BANK_ID the text becomes "[BANK_ID] = :V_BANK_ID";
// the V_ prefix keeps column parameters apart from :KEY.
void GlobalChangeRun::Impl::setColumns(const QString& table, const QString& keyColumn, const QString& key, const Row& values)
{
    lastUpdateBefore(table, keyColumn, key, values);
    QStringList sets;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Column names go into the SQL text and cannot be bound like values, so each is tested
        // before use.
        if (!db::isSafeColumnName(it.key()))
            throw EmployeeError(QStringLiteral("Invalid field name ") + it.key());
        sets << QStringLiteral("[%1] = :V_%1").arg(it.key());
    }
    db::Query q(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :KEY").arg(table, sets.join(QStringLiteral(", ")), keyColumn));
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(QStringLiteral("V_") + it.key(), it.value());
    q.bind(QStringLiteral("KEY"), key);
    q.exec();
}

// Updates a single row by RID, for tables where an employee can have several rows and just the one
// already chosen may change. As in setColumns(), values must hold at least one column.
void GlobalChangeRun::Impl::setById(const QString& table, qint64 rid, const Row& values)
{
    lastUpdateBefore(table, QStringLiteral("RID"), db::Value(rid), values);
    QStringList sets;
    for (auto it = values.begin(); it != values.end(); ++it)
        sets << QStringLiteral("[%1] = :V_%1").arg(it.key());
    db::Query q(db, QStringLiteral("UPDATE %1 SET %2 WHERE RID = :RID").arg(table, sets.join(QStringLiteral(", "))));
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(QStringLiteral("V_") + it.key(), it.value());
    q.bind(QStringLiteral("RID"), rid);
    q.exec();
}

// The newest career row by pay effective date. The CASE puts undated rows last whatever the
// engine's own null order, and ID settles equal dates. With ID 5 and ID 7 both on 1 January 2024
// and an undated ID 9, the result is ID 7.
std::optional<GcRow> GlobalChangeRun::Impl::lastCareer(const QString& empNo)
{
    return gcFetch(db,
                   QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E ORDER BY CASE WHEN PAY_EFFECTIVE_DATE IS NULL "
                                  "THEN 0 ELSE 1 END DESC, PAY_EFFECTIVE_DATE DESC, ID DESC")
                       + db.dialect().limit(1),
                   {{QStringLiteral("E"), empNo}});
}

// ----- ChangeEmployeeField
void GlobalChangeRun::Impl::changeEmployeeField(const QString& empNo, const QString& suffix)
{
    // The special cases below test the catalogue name, while the value goes to that name plus
    // suffix. The suffix is empty for an EMPLOYEE entry and "_CODE" when apply() repeats a career
    // change on the employee record. The branches gather columns in set, which is written once at
    // the end.
    const QString field = entry->field;
    const QString column = field + suffix;
    auto emp = employeeRow(empNo);
    if (!emp)
        return;
    Row set;
    if (field == QLatin1String("RETIRE_AGE")) {
        const db::Value age = typed(QStringLiteral("EMPLOYEE"), column, def.value);
        set.insert(column, age);
        const QDate dob = emp->value(QStringLiteral("DOB")).asDate();
        if (dob.isValid()) {
            // The retirement date is the day before the birthday at that age, with the day first
            // cut to the month's length. Born 29 February 1964 with age 55: 2019 has no such day,
            // so 28 February 2019 is used and the result is 27 February 2019. Without a valid
            // birth date the age alone is stored.
            const int y = dob.year() + int(age.asInt());
            const QDate first(y, dob.month(), 1);
            const QDate at(y, dob.month(), std::min(dob.day(), first.daysInMonth()));
            const QDate retire = at.addDays(-1);
            audit(QStringLiteral("EMPLOYEE"), QStringLiteral("RETIRE_AGE_DATE"), retire,
                  emp->value(QStringLiteral("RETIRE_AGE_DATE")), empNo);
            set.insert(QStringLiteral("RETIRE_AGE_DATE"), retire);
        }
    } else if (field == QLatin1String("HIDE_WAGE") || field == QLatin1String("IS_SEMI_MTH")
               || field == QLatin1String("IS_CHG_FUND")) {
        const QString v = def.value.trimmed();
        // Anything but an exact T or F, empty text included, leaves the employee unchanged without
        // a message.
        if (v != QLatin1String("T") && v != QLatin1String("F"))
            return;
        audit(QStringLiteral("EMPLOYEE"), column, v, emp->value(column), empNo);
        set.insert(column, v);
    } else if (field == QLatin1String("PROBATION_PRD")) {
        const db::Value months = typed(QStringLiteral("EMPLOYEE"), column, def.value);
        const QDate hired = emp->value(QStringLiteral("HIRED_DATE")).asDate();
        // Hired on 31 August 2024 with 6 months gives confirmation on 28 February 2025 and a due
        // date of 27 February 2025. Without a valid hire date just the months are stored and both
        // dates keep their old values.
        if (hired.isValid()) {
            // QDate::addMonths keeps the day within the target month.
            const QDate confirm = hired.addMonths(int(months.asInt()));
            set.insert(QStringLiteral("CONFIRM_ON_DATE"), confirm);
            set.insert(QStringLiteral("CONFIRM_DUE_DATE"), confirm.addDays(-1));
        }
        set.insert(column, months);
    } else if (field == QLatin1String("TERMINATION_DATE")) {
        // Three columns move together. An empty value gives a null date, which also clears the
        // last payment date and sets the status back to F, so the same entry can undo a
        // termination.
        const db::Value d = typed(QStringLiteral("EMPLOYEE"), column, def.value);
        audit(QStringLiteral("EMPLOYEE"), column, d, emp->value(column), empNo);
        set.insert(column, d);
        set.insert(QStringLiteral("LAST_PAYMENT_DATE"), d);
        set.insert(QStringLiteral("TERMINATION_STATUS"), d.isNull() ? QStringLiteral("F") : QStringLiteral("T"));
    } else if (field == QLatin1String("JOBGRADE")) {
        // The employee record names this column differently from the catalogue, so neither the
        // field name nor the suffix is used.
        set.insert(QStringLiteral("JOB_GRADE_CODE"), def.value.trimmed());
    } else {
        const db::Value v = typed(QStringLiteral("EMPLOYEE"), column, def.value);
        audit(QStringLiteral("EMPLOYEE"), column, v, emp->value(column), empNo);
        set.insert(column, v);
    }
    // One factor is the value just typed, taken from set, and the other comes from the row read
    // earlier, which still holds the old figures. The amount times 100 serves as the percentage:
    // 12 points at 5.00 are 500 percent of 12, which is 60.
    if (field == QLatin1String("SERVICE_POINT") || field == QLatin1String("POINT_AMT")) {
        const Money point = (field == QLatin1String("SERVICE_POINT") ? set.value(column) : emp->value(QStringLiteral("SERVICE_POINT"))).asMoney();
        const Money amount = (field == QLatin1String("POINT_AMT") ? set.value(column) : emp->value(QStringLiteral("POINT_AMT"))).asMoney();
        const Money total = gcPercentOf(point, amount.mul(qint64(100)));
        set.insert(QStringLiteral("TOTAL_SERVAMT"), total);
        // The latest career row carries the same total and must follow it. SVC is touched only
        // when the points themselves changed. Without a career row the employee record is still
        // updated.
        if (auto last = lastCareer(empNo)) {
            Row c{{QStringLiteral("SVCTOTAL"), total}};
            if (field == QLatin1String("SERVICE_POINT"))
                c.insert(QStringLiteral("SVC"), point);
            setById(QStringLiteral("EMP_PROS"), last->value(QStringLiteral("RID")).asInt(), c);
        }
    }
    setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo, set);
}

// ----- EMPLOYMT / EMPMISC / APPR
void GlobalChangeRun::Impl::changeRowField(const QString& table, const QString& empNo)
{
    // An absent table or an employee without a row in it means nothing to change, not an error.
    // The column type is taken from the table passed in, and the row fetched here is the one
    // updated, by its RID.
    if (!db.tableExists(table))
        return;
    auto row = gcFetch(db, QStringLiteral("SELECT * FROM %1 WHERE EMP_NO = :E").arg(table), {{QStringLiteral("E"), empNo}});
    if (!row)
        return;
    const db::Value v = typed(table, entry->field, def.value);
    audit(table, entry->field, v, row->value(entry->field), empNo);
    setById(table, row->value(QStringLiteral("RID")).asInt(), Row{{entry->field, v}});
}

// Changes the latest appraisal alone and leaves earlier ones as history. Equal appraisal dates are
// settled by DATE_SERIALNUM and then by NEXT_APPR_DATE. This table keys the employee by EMP_CODE.
void GlobalChangeRun::Impl::changeAppraisalField(const QString& empNo)
{
    if (!db.tableExists(QStringLiteral("APPR")))
        return;
    auto row = gcFetch(db,
                       QStringLiteral("SELECT * FROM APPR WHERE EMP_CODE = :E ORDER BY APPRAISAL_DATE DESC, "
                                      "DATE_SERIALNUM DESC, NEXT_APPR_DATE DESC")
                           + db.dialect().limit(1),
                       {{QStringLiteral("E"), empNo}});
    if (!row)
        return;
    const db::Value v = typed(QStringLiteral("APPR"), entry->field, def.value);
    audit(QStringLiteral("APPR"), entry->field, v, row->value(entry->field), empNo);
    setById(QStringLiteral("APPR"), row->value(QStringLiteral("RID")).asInt(), Row{{entry->field, v}});
}

// ----- ChangeCareerField
void GlobalChangeRun::Impl::changeCareerField(const QString& empNo)
{
    const QString field = entry->field;
    auto last = lastCareer(empNo);
    // These two fields do not follow the name plus "_CODE" pattern closely enough to share one
    // path, so both tables are written here and apply() leaves out its second step for them. The
    // employee record is updated even when there is no career row.
    if (field == QLatin1String("JOBGRADE") || field == QLatin1String("COMPANY")) {
        if (last)
            setById(QStringLiteral("EMP_PROS"), last->value(QStringLiteral("RID")).asInt(),
                    Row{{field, def.value.trimmed()}});
        const QString column = field == QLatin1String("JOBGRADE") ? QStringLiteral("JOB_GRADE_CODE") : QStringLiteral("COMPANY_CODE");
        if (auto emp = employeeRow(empNo)) {
            audit(QStringLiteral("EMPLOYEE"), column, def.value.trimmed(), emp->value(column), empNo);
            setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo, Row{{column, def.value.trimmed()}});
        }
        return;
    }
    if (!last)
        return;
    const db::Value v = typed(QStringLiteral("EMP_PROS"), field, def.value);
    // The log uses the employee record's name for an organisation field, while type and old value
    // come from the plain career column. audit() takes one name for both purposes, hence the
    // direct calls; here a failing detail line is not caught.
    const QString auditName = gcOrganisationFields().contains(field) ? field + QStringLiteral("_CODE") : field;
    const bool date = isDate(QStringLiteral("EMP_PROS"), field);
    const QString o = gcAuditText(last->value(field), date), n = gcAuditText(v, date);
    if (o != n) {
        common::AuditTables& a = s.audit();
        common::AppendAuditDet(a.TableAuditHD, s.user, s.period, QStringLiteral("Global Change"), empNo);
        common::AppendAuditDtl(a.TableAuditDet, a.TableAuditHD, auditName, o, n);
    }
    setById(QStringLiteral("EMP_PROS"), last->value(QStringLiteral("RID")).asInt(), Row{{field, v}});
}

// ----- ChangePayGroup
void GlobalChangeRun::Impl::changePayGroup(const QString& empNo)
{
    auto emp = employeeRow(empNo);
    if (!emp)
        return;
    const QString group = def.value.trimmed();
    Row set{{QStringLiteral("PAY_GROUP"), group}};
    audit(QStringLiteral("EMPLOYEE"), QStringLiteral("PAY_GROUP"), group, emp->value(QStringLiteral("PAY_GROUP")), empNo);
    // Set beforehand by the run, according to the user's answer to the formula question. The
    // formulas come from the group's header for the period year; without such a header only the
    // group itself changes.
    if (run.updateFormulas_) {
        if (auto hdr = gcFetch(db, QStringLiteral("SELECT * FROM PGRP_HDR WHERE PAY_GROUP = :G AND [YEAR] = :Y"),
                               {{QStringLiteral("G"), group}, {QStringLiteral("Y"), year.toInt()}})) {
            set.insert(QStringLiteral("DAYRATE_FMLR_CODE"), hdr->value(QStringLiteral("DAILR_RATE_FORMULA")).asString().trimmed());
            set.insert(QStringLiteral("NPLRATE_FMLR_CODE"), hdr->value(QStringLiteral("NPL_FORMULA")).asString().trimmed());
            const QString ot = hdr->value(QStringLiteral("OT_FORMULA")).asString().trimmed();
            // Code 1 takes the hours from the group header, codes 2 to 4 a fixed figure. Any other
            // code, or none, leaves the employee's present hours in place.
            if (ot == QLatin1String("1"))
                set.insert(QStringLiteral("HRS_WORK_PERYEAR"), hdr->value(QStringLiteral("HOUR_WORKPERYEAR")));
            else if (ot == QLatin1String("2"))
                set.insert(QStringLiteral("HRS_WORK_PERYEAR"), 2288);
            else if (ot == QLatin1String("3"))
                set.insert(QStringLiteral("HRS_WORK_PERYEAR"), 2496);
            else if (ot == QLatin1String("4"))
                set.insert(QStringLiteral("HRS_WORK_PERYEAR"), 2080);
        }
    }
    setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo, set);

    SetupPayGroupCalendar source(db);
    copyWeekPattern(db, source, empNo, group, year.toInt());
    auto employment = gcFetch(db, QStringLiteral("SELECT STATE FROM EMPLOYMT WHERE EMP_NO = :E"), {{QStringLiteral("E"), empNo}});
    // The message does not end the change: the calendar is still generated, with an empty state.
    if (!employment)
        prompt.error(QStringLiteral("Error 1022. Unable to locate Employee#") + empNo);
    // The calendar is requested from month 1 of the period year, whatever effective date the
    // definition holds. Holidays are applied only when the year's SATURDAY_FULL setting is exactly
    // T.
    CalendarRequest req;
    req.empNo = empNo;
    req.payGroup = group;
    req.state = employment ? employment->value(QStringLiteral("STATE")).asString().trimmed() : QString();
    req.year = year.toInt();
    req.firstMonth = 1;
    req.applyHolidays = db::Query::scalar(db, QStringLiteral("SELECT SATURDAY_FULL FROM PAYPARA1 WHERE [YEAR] = :Y"),
                                          {{QStringLiteral("Y"), year}})
                            .asString()
                        == QLatin1String("T");
    generateEmployeeCalendar(db, source, req);
}

// ----- ChangeCalendarDay
void GlobalChangeRun::Impl::changeCalendarDay(const QString& empNo)
{
    // The date selects the day to change, so it is required here. An employee without a calendar
    // row for that day is left as is, because nothing is inserted.
    if (!def.effectiveDate.isValid())
        throw EmployeeError(QStringLiteral("Invalid Date Selection !"));
    db::Query::run(db, QStringLiteral("UPDATE EMP_CLD SET WORKCODE = :W WHERE EMP_NO = :E AND [DATE] = :D"),
                   {{QStringLiteral("W"), def.value.trimmed().toUpper()}, {QStringLiteral("E"), empNo},
                    {QStringLiteral("D"), def.effectiveDate}});
}

// ----- Bank
void GlobalChangeRun::Impl::changeBank(const QString& empNo)
{
    auto emp = employeeRow(empNo);
    if (!emp)
        return;
    // The main bank is held twice, in the employee record and in the EMP_BNK row whose BANK_CODE
    // equals the employee number. Both must be changed together.
    setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo,
               Row{{QStringLiteral("BANK_ID"), def.bankId}, {QStringLiteral("BANK_BRANCH_CODE"), def.bankBranch}});
    const int changed = db::Query::run(db,
                                       QStringLiteral("UPDATE EMP_BNK SET BANK_ID = :B, BANK_BRANCH = :BR WHERE EMP_CODE = :E "
                                                      "AND BANK_CODE = :E"),
                                       {{QStringLiteral("B"), def.bankId}, {QStringLiteral("BR"), def.bankBranch}, {QStringLiteral("E"), empNo}});
    // The count of updated rows decides whether the main account row exists. A new one takes the
    // account number from the employee record and 100 percent of the pay.
    if (changed == 0)
        db::Query::run(db,
                       QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, [PERCENT]) "
                                      "VALUES (:E, :E, :B, :BR, :AC, 100)"),
                       {{QStringLiteral("E"), empNo}, {QStringLiteral("B"), def.bankId}, {QStringLiteral("BR"), def.bankBranch},
                        {QStringLiteral("AC"), emp->value(QStringLiteral("BANK_AC_NO"))}});
}

// ----- Calendars
void GlobalChangeRun::Impl::copyCalendarFromEmployee(const QString& empNo)
{
    // The source is upper-cased to match stored numbers, and skipped when its own turn comes.
    const QString source = def.sourceEmployee.trimmed().toUpper();
    if (empNo == source)
        return;
    // Copies day by day from the effective date onwards. The EXISTS condition is needed because
    // the subquery gives null for a day the source lacks, which would wipe the work code; such
    // days keep their present code.
    db::Query::run(db,
                   QStringLiteral("UPDATE EMP_CLD SET WORKCODE = (SELECT s.WORKCODE FROM EMP_CLD s WHERE s.EMP_NO = :S "
                                  "AND s.[DATE] = EMP_CLD.[DATE]) WHERE EMP_NO = :E AND [DATE] >= :D AND EXISTS "
                                  "(SELECT 1 FROM EMP_CLD s WHERE s.EMP_NO = :S AND s.[DATE] = EMP_CLD.[DATE])"),
                   {{QStringLiteral("S"), source}, {QStringLiteral("E"), empNo}, {QStringLiteral("D"), def.effectiveDate}});
}

void GlobalChangeRun::Impl::updateShiftWorkerCalendar(const QString& empNo)
{
    // Row numbers are collected and the query goes out of scope before the updates begin, so the
    // rows being changed are not also being read.
    QList<qint64> rids;
    {
        db::Query q(db, QStringLiteral("SELECT RID FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= :F AND [DATE] <= :T ORDER BY [DATE]"));
        q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("F"), QDate(year.toInt(), 1, 1)).bind(QStringLiteral("T"), QDate(year.toInt(), 12, 31));
        for (q.open(); !q.eof(); q.next())
            rids << q.integer(QStringLiteral("RID"));
    }
    db::Query up(db, QStringLiteral("UPDATE EMP_CLD SET WORKCODE = :W WHERE RID = :R"));
    // The pattern advances by calendar row, not by date, and starts afresh with the year. In a
    // full 365-day year 9 January has index 8 and gets DAY1 again, while 31 December has index 364
    // and gets DAY5. A missing day moves all later ones forward in the pattern.
    for (int i = 0; i < rids.size(); ++i) {
        up.bind(QStringLiteral("W"), def.shiftPattern[std::size_t(i % 8)]).bind(QStringLiteral("R"), rids[i]);
        up.exec();
    }
}

// ----- Allowances
void GlobalChangeRun::Impl::applyAllowanceChanges(const QString& empNo)
{
    const QList<GlobalAllowanceLine> lines = run.allowanceLines();
    for (const GlobalAllowanceLine& l : lines) {
        // VIZ is handled apart: an update keeps the employee's own amount, and a delete takes the
        // row with the highest ID instead of the lowest. With IDs 3 and 8, deleting VIZ removes 8
        // and deleting another code removes 3. One row per line is affected; further rows of the
        // code stay.
        const bool viz = l.allowCode == QLatin1String("VIZ");
        const QString order = viz && def.allowanceOperation == AllowanceOperation::Delete ? QStringLiteral("DESC") : QString();
        auto row = gcFetch(db, QStringLiteral("SELECT RID, AMT FROM EMP_ALW WHERE EMP_NO = :E AND ALLOW_CODE = :C ORDER BY ID ") + order
                                   + db.dialect().limit(1),
                           {{QStringLiteral("E"), empNo}, {QStringLiteral("C"), l.allowCode}});
        if (def.allowanceOperation == AllowanceOperation::Delete) {
            if (row)
                db::Query::run(db, QStringLiteral("DELETE FROM EMP_ALW WHERE RID = :R"), {{QStringLiteral("R"), row->value(QStringLiteral("RID"))}});
            continue;
        }
        if (def.allowanceOperation != AllowanceOperation::Update)
            continue;
        // With no existing row there is no amount to keep, so VIZ is not inserted. The next
        // statement also reads the row without testing it.
        if (viz && !row)
            continue;
        const Money amount = viz ? row->value(QStringLiteral("AMT")).asMoney() : l.amt;
        Row set{{QStringLiteral("AMT"), amount},
                {QStringLiteral("START_MTH"), l.startMonth},
                {QStringLiteral("START_YEAR"), l.startYear},
                {QStringLiteral("END_MTH"), l.endMonth},
                {QStringLiteral("END_YEAR"), l.endYear},
                {QStringLiteral("REPAYMENT_TIMES"), l.repaymentTimes},
                {QStringLiteral("TAMT"), viz ? amount : l.totalAmt},
                {QStringLiteral("IS_PAY_MONTHLY"), l.isPayMonthly},
                {QStringLiteral("IS_PCB"), l.isPcb},
                {QStringLiteral("STARTDATE"), l.startDate},
                {QStringLiteral("EFFDATE"), l.effDate},
                {QStringLiteral("ENDDATE"), l.endDate}};
        if (row) {
            setById(QStringLiteral("EMP_ALW"), row->value(QStringLiteral("RID")).asInt(), set);
        } else {
            set.insert(QStringLiteral("EMP_NO"), empNo);
            set.insert(QStringLiteral("ALLOW_CODE"), l.allowCode);
            QStringList cols, params;
            for (auto it = set.begin(); it != set.end(); ++it) {
                cols << QStringLiteral("[%1]").arg(it.key());
                params << QStringLiteral(":V_") + it.key();
            }
            // setById() makes this record for an update; the insert bypasses it and has to make
            // its own, with an empty row as the old state.
            if (keepsLastUpdate(QStringLiteral("EMP_ALW")))
                recordLastUpdate(QStringLiteral("EMP_ALW"), Row(), set, true);
            db::Query ins(db, QStringLiteral("INSERT INTO EMP_ALW (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
            for (auto it = set.begin(); it != set.end(); ++it)
                ins.bind(QStringLiteral("V_") + it.key(), it.value());
            ins.exec();
        }
    }
}

// ----- Dispatcher (ApplyGlobalChangeToEmployee)
void GlobalChangeRun::Impl::apply(const QString& empNo)
{
    // Pages other than the field page are complete after one call and return here. The flag given
    // to applyIncrement() tells the increment page (true) from an increment entered as a field
    // change (false).
    switch (def.page) {
    case GlobalChangePage::ShiftPattern: updateShiftWorkerCalendar(empNo); return;
    case GlobalChangePage::GlobalIncrement: applyIncrement(empNo, true); return;
    case GlobalChangePage::GlobalCalendar: copyCalendarFromEmployee(empNo); return;
    case GlobalChangePage::Bank: changeBank(empNo); return;
    case GlobalChangePage::UpdateAllowance: applyAllowanceChanges(empNo); return;
    case GlobalChangePage::ChangeField: break;
    }
    if (!entry)
        return;
    const QString table = entry->table.toUpper();
    const QString field = entry->field;
    // The pay group must be tested before the general EMPLOYEE branch at the end, which would
    // store the code but leave formulas and calendar untouched. Tables not named in this chain are
    // passed over silently.
    if (table == QLatin1String("EMPLOYEE") && field == QLatin1String("PAY_GROUP"))
        changePayGroup(empNo);
    else if (table == QLatin1String("EMP_CLD"))
        changeCalendarDay(empNo);
    else if (table == QLatin1String("EMPLOYMT") || table == QLatin1String("EMPMISC"))
        changeRowField(table, empNo);
    else if (table == QLatin1String("APPR"))
        changeAppraisalField(empNo);
    else if (table == QLatin1String("EMP_PROS")) {
        // The review date exists for this purpose on the career row alone, so the employee record
        // is not touched. Organisation fields are held in both places: the career row is changed
        // first, then the matching "_CODE" column. Career fields that match no branch are ignored.
        if (field == QLatin1String("INCRE_REVIEW_DATE")) {
            changeCareerField(empNo);
        } else if (gcOrganisationFields().contains(field)) {
            changeCareerField(empNo);
            if (field != QLatin1String("JOBGRADE") && field != QLatin1String("COMPANY"))
                changeEmployeeField(empNo, QStringLiteral("_CODE"));
        } else if (field == QLatin1String("INCREMENT_PERCENT") || field == QLatin1String("INCREMENT_AMT")) {
            applyIncrement(empNo, false);
        } else if (field == QLatin1String("CAREER_RECORD")) {
            deleteLastCareerRecord(empNo);
        }
    } else if (table == QLatin1String("EMPLOYEE")) {
        changeEmployeeField(empNo, QString());
    }
}

} // namespace velto::employee
