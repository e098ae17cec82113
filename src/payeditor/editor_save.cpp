#include "payeditor/editor_statements.h"

namespace velto::payrun {

// The statements of the save's audit, prepared once for the editor's
// session: the action row ("Modify Transaction record") and its field rows,
// as the common audit writers fill them. On PostgreSQL the field rows take
// the action row's number from the sequence its insert has just drawn from
// in this session, so that no insert waits for an answer: they all go with
// the commit's exchange.
// SQLite numbers a self-numbering column after the insert, by a trigger
// that writes the row again with the next number (the column's highest and
// one); the insert here gives the same number itself, which spares that
// second write of the row.
#define SQLITE_NEXT(column, table) "(SELECT COALESCE(MAX(" column "), 0) + 1 FROM " table ")"
#define PG_ACTION_ROW "currval(pg_get_serial_sequence('AUDITDET', 'trnno'))"

struct PayRecordEditor::AuditStatements {
    explicit AuditStatements(db::Database& database)
        : db(database)
        , pg(database.engine() == db::Engine::PostgreSQL)
        , header(database, pg ? editorQ("INSERT INTO AUDITDET (USERID, PERIOD, CYCLE, OPERATION, EMPCODE, [DATE], [TIME]) "
                                        "VALUES (:U, :P, :C, :O, :E, :D, :T)")
                              : editorQ("INSERT INTO AUDITDET (USERID, PERIOD, CYCLE, OPERATION, EMPCODE, [DATE], [TIME], TRNNO) "
                                        "VALUES (:U, :P, :C, :O, :E, :D, :T, " SQLITE_NEXT("TRNNO", "AUDITDET") ") RETURNING TRNNO"))
        , line(database, pg ? editorQ("INSERT INTO AUDITDTL (TRNNO, FIELD, OLD_VALUE, NEW_VALUE) "
                                      "VALUES (" PG_ACTION_ROW ", :F, :O, :V)")
                            : editorQ("INSERT INTO AUDITDTL (TRNNO, ID, FIELD, OLD_VALUE, NEW_VALUE) "
                                      "VALUES (:N, " SQLITE_NEXT("ID", "AUDITDTL") ", :F, :O, :V)"))
        , hiddenLine(database, pg ? editorQ("INSERT INTO AUDITDTL (TRNNO, FIELD, OLD_VALUE, NEW_VALUE, HIDEWAGE) "
                                            "VALUES (" PG_ACTION_ROW ", :F, :O, :V, :H)")
                                  : editorQ("INSERT INTO AUDITDTL (TRNNO, ID, FIELD, OLD_VALUE, NEW_VALUE, HIDEWAGE) "
                                            "VALUES (:N, " SQLITE_NEXT("ID", "AUDITDTL") ", :F, :O, :V, :H)"))
        , userWidth(widthOf("AUDITDET", "USERID"))
        , periodWidth(widthOf("AUDITDET", "PERIOD"))
        , cycleWidth(widthOf("AUDITDET", "CYCLE"))
        , operationWidth(widthOf("AUDITDET", "OPERATION"))
        , employeeWidth(widthOf("AUDITDET", "EMPCODE"))
        , fieldWidth(widthOf("AUDITDTL", "FIELD"))
        , oldWidth(widthOf("AUDITDTL", "OLD_VALUE"))
        , newWidth(widthOf("AUDITDTL", "NEW_VALUE"))
        , hiddenFlag(cut(widthOf("AUDITDTL", "HIDEWAGE"), editorQ("T"), false))
    {
    }

    // The width a text column cuts its values to, or -1: looked up once
    // for the session, not for every field row.
    static int widthOf(const char* table, const char* column)
    {
        if (const db::TableDef* def = db::Catalogue::instance().find(editorQ(table)))
            if (const db::ColumnDef* c = def->column(editorQ(column)))
                if (c->type == 'C' && c->width > 0)
                    return c->width;
        return -1;
    }

    // Text cut to the column's width; a cursor's text column also drops
    // trailing blanks.
    static QString cut(int width, const QString& text, bool asCursor)
    {
        QString out = text;
        if (asCursor) {
            qsizetype end = out.size();
            while (end > 0 && out[end - 1] == u' ')
                --end;
            out.truncate(end);
        }
        if (width >= 0 && out.size() > width)
            out.truncate(width);
        return out;
    }

    // The action row's values; writeHeader() writes it.
    void bindHeader(const QString& user, const QString& period, const QString& cycle, const QString& operation,
                    const QString& employee)
    {
        const QDateTime now = QDateTime::currentDateTime();
        header.bind(editorQ("U"), cut(userWidth, user, true))
            .bind(editorQ("P"), cut(periodWidth, period, true))
            .bind(editorQ("C"), cut(cycleWidth, cycle, true))
            .bind(editorQ("O"), cut(operationWidth, operation, true))
            .bind(editorQ("E"), cut(employeeWidth, employee, true))
            .bind(editorQ("D"), now.date())
            .bind(editorQ("T"), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        written = false;
        trnNo.reset();
    }
    void writeHeader()
    {
        if (written)
            return;
        if (pg) {
            header.exec();
        } else {
            header.open();
            trnNo = header.value(0).asInt();
            header.close();
        }
        written = true;
    }
    // A field row, when the texts differ.
    void writeLine(const QString& field, const QString& oldValue, const QString& newValue, bool hide)
    {
        if (common::TrimControl(oldValue) == common::TrimControl(newValue))
            return;
        const bool hidden = hide && db.columnExists(editorQ("AUDITDTL"), editorQ("HIDEWAGE"));
        db::Query& q = hidden ? hiddenLine : line;
        if (!pg)
            q.bind(editorQ("N"), *trnNo);
        q.bind(editorQ("F"), cut(fieldWidth, field, false))
            .bind(editorQ("O"), cut(oldWidth, oldValue, false))
            .bind(editorQ("V"), cut(newWidth, newValue, false));
        if (hidden)
            q.bind(editorQ("H"), hiddenFlag);
        q.exec();
    }

    db::Database& db;
    const bool pg;
    db::Query header, line, hiddenLine;
    const int userWidth, periodWidth, cycleWidth, operationWidth, employeeWidth, fieldWidth, oldWidth, newWidth;
    const QString hiddenFlag;
    bool written = false;
    std::optional<qint64> trnNo;   // SQLite: the action row's number
};

#undef SQLITE_NEXT
#undef PG_ACTION_ROW

// ---- save -------------------------------------------------------------------

void PayRecordEditor::deleteStoredRecord()
{
    for (const EditorTable& et : editorTables())
        if (hasCopy(et.name))
            db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE EMPCODE=:E AND CYCLE=:C AND PERIOD=:P").arg(et.name),
                           {{editorQ("E"), empCode_}, {editorQ("C"), options_.runCode}, {editorQ("P"), period_}});
}

PayRecordEditor::AuditStatements& PayRecordEditor::auditStatements()
{
    if (!audit_)
        audit_ = std::make_unique<AuditStatements>(db_);
    return *audit_;
}

namespace {

// The amount texts of two values are the same: the same amount (either
// text is "0.00" for NULL).
bool editorSameAmount(const db::Value& a, const db::Value& b) { return a.asMoney() == b.asMoney(); }

} // namespace

void PayRecordEditor::writeAudit(const EditorRecordRows& before, const EditorRecordRows& after)
{
    using namespace Qt::Literals::StringLiterals;
    AuditStatements& audit = auditStatements();
    audit.writeHeader();
    // The field-change log of the customers who keep one.
    const bool changeLog = Variants::of(session_.customer).editorChangeLog;
    std::unique_ptr<db::Table> userAudit;
    std::unique_ptr<db::Query> employee;
    if (changeLog) {
        userAudit = std::make_unique<db::Table>(db_, u"USERAUDIT"_s);
        employee = std::make_unique<db::Query>(db_, u"SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO=:E"_s);
        employee->bind(u"E"_s, empCode_);
        employee->open();
    }
    const auto logChange = [&](const QString& operation, const QString& tableLabel, const QString& fieldName,
                               const QString& oldValue, const QString& newValue) {
        if (changeLog && !fieldName.isEmpty())
            common::WriteUserAudit(options_.userId, operation, tableLabel, fieldName, oldValue, newValue, *userAudit,
                                   employee->eof() ? nullptr : employee.get());
    };
    // The field rows are written by plain inserts that read nothing back:
    // on PostgreSQL they go with the commit's exchange. An amount that did
    // not change writes no field row and logs nothing (the texts alike), so
    // its texts are not made.
    const auto line = [&](const QString& field, const QString& oldValue, const QString& newValue, bool hide,
                          const QString& logName = QString()) {
        audit.writeLine(field, oldValue, newValue, hide);
        logChange(u"EDIT"_s, u"PAY"_s, logName, oldValue, newValue);
    };
    const QList<EditorRowValues> oldHeader = before.value(u"P_HTRX"_s);
    const QList<EditorRowValues> newHeader = after.value(u"P_HTRX"_s);
    // The names come as literals, whose texts are not built at each save.
    const auto headerLine = [&](const QString& column, const QString& field, bool hide, const QString& logName = QString()) {
        if (oldHeader.isEmpty())
            return;
        const db::Value was = oldHeader.first().value(column);
        const db::Value now = newHeader.isEmpty() ? db::Value() : newHeader.first().value(column);
        if (editorSameAmount(was, now))
            return;
        line(field, editorAmountText(was), editorAmountText(now), hide, logName);
    };
    const auto rowsLine = [&](const QString& table, const QString& keyColumn, const QString& quantityColumn,
                              const QString& label, const QString& logPrefix) {
        const QList<EditorRowValues> stored = before.value(table);
        if (stored.isEmpty())
            return;
        // The stored rows' keys, taken once (not again for every row saved);
        // a key given twice finds its first row.
        QVarLengthArray<QString, 16> storedKeys;
        for (const EditorRowValues& r : stored)
            storedKeys.append(r.value(keyColumn).asString().trimmed());
        for (const EditorRowValues& row : after.value(table)) {
            const QString rowKey = row.value(keyColumn).asString().trimmed();
            const EditorRowValues* old = nullptr;
            for (qsizetype i = 0; i < storedKeys.size() && !old; ++i)
                if (storedKeys[i] == rowKey)
                    old = &stored[i];
            if (!old)
                continue;
            const db::Value was = old->value(quantityColumn);
            const db::Value now = row.value(quantityColumn);
            if (editorSameAmount(was, now))
                continue;
            const QString name = row.value(label).asString().trimmed();
            line(name, editorAmountText(was), editorAmountText(now), false, logPrefix + name);
        }
    };
    rowsLine(u"P_DTRXND"_s, u"NPL_DAY_TYPE"_s, u"FREQUENCY"_s, u"NPL_DAY_TYPE"_s, u"[Modify] NPLDay -"_s);
    headerLine(u"NPL_AMT"_s, u"NPL AMOUNT"_s, true);
    rowsLine(u"P_DTRXNH"_s, u"NPL_HOUR_TYPE"_s, u"FREQUENCY"_s, u"NPL_HOUR_TYPE"_s, u"[Modify] NPLHOUR-"_s);
    headerLine(u"LATENESS_AMT"_s, u"NPL HOUR AMOUNT"_s, true);
    headerLine(u"PAYDAY"_s, u"PAYDAY"_s, false, u"[Modify] P_HTRX -PAYDAY"_s);
    rowsLine(u"P_DTRXAS"_s, u"ABSENT_TYPE"_s, u"FREQUENCY"_s, u"ABSENT_TYPE"_s, u"[Modify] ABSENT-"_s);
    headerLine(u"ABSENT_AMT"_s, u"ABSENT AMOUNT"_s, true);
    rowsLine(u"P_DTRXOT"_s, u"OTTYPE"_s, u"OTHRS"_s, u"OT_DESC"_s, u"[Modify] OVERTIME-"_s);
    headerLine(u"OTAMT"_s, u"OT AMOUNT"_s, true);
    rowsLine(u"P_DTRXSF"_s, u"SHIFT_STATUS"_s, u"SHIFT_NO"_s, u"SHIFT_DESC"_s, u"[Modify] SHIFT -"_s);
    headerLine(u"SHIFTAMT"_s, u"SHIFT AMOUNT"_s, true);
    rowsLine(u"P_DTRXRD"_s, u"RESTDAY_TYPE"_s, u"FREQUENCY"_s, u"RESTDAY_TYPE"_s, u"[Modify] RD-"_s);
    headerLine(u"RESTAMT"_s, u"REST DAY AMOUNT"_s, false);

    // Allowance rows by code and number; a row renumbered by the
    // computation is still found by its code.
    const QList<EditorRowValues> storedItems = before.value(u"P_DTRXAW"_s);
    const QList<EditorRowValues> newItems = after.value(u"P_DTRXAW"_s);
    const QString codeColumn = u"ALLW_DED_CODE"_s, noColumn = u"NO"_s, amountColumn = u"AMOUNT"_s;
    const auto code = [&](const EditorRowValues& r) { return r.value(codeColumn).asString().trimmed(); };
    const auto partner = [&](const EditorRowValues& row, const QList<EditorRowValues>& in) -> const EditorRowValues* {
        const EditorRowValues* byCode = nullptr;
        int sameCode = 0;
        const QString rowCode = code(row);
        for (const EditorRowValues& r : in) {
            if (code(r) != rowCode)
                continue;
            if (r.value(noColumn).asInt() == row.value(noColumn).asInt())
                return &r;
            byCode = &r;
            ++sameCode;
        }
        return sameCode == 1 ? byCode : nullptr;
    };
    for (const EditorRowValues& old : storedItems) {
        if (partner(old, newItems))
            continue;
        const QString desc = AllowanceDescription(code(old));
        if (!desc.isEmpty())
            line(u"DELETE *"_s + desc, editorAmountText(old.value(amountColumn)), u"0.00"_s, true);
        logChange(u"DELETE"_s, u"PAY"_s, u"[Modify] ALW/DED -"_s + code(old),
                  editorAmountText(old.value(amountColumn)), u"0.00"_s);
    }
    for (const EditorRowValues& row : newItems) {
        const EditorRowValues* old = partner(row, storedItems);
        if (old && editorSameAmount(old->value(amountColumn), row.value(amountColumn)))
            continue;
        const QString desc = AllowanceDescription(code(row));
        const QString logName = u"[Modify] ALW/DED -"_s + code(row);
        if (old)
            line(desc, editorAmountText(old->value(amountColumn)), editorAmountText(row.value(amountColumn)), false, logName);
        else
            line(desc, u"0.00"_s, editorAmountText(row.value(amountColumn)), true, logName);
    }
    if (!oldHeader.isEmpty()) {
        const db::Value oldBasic = oldHeader.first().value(u"BASIC"_s);
        const db::Value newBasic = newHeader.isEmpty() ? db::Value() : newHeader.first().value(u"BASIC"_s);
        if (!editorSameAmount(oldBasic, newBasic)) {
            audit.writeLine(u"Paid Wage"_s, editorAmountText(oldBasic), editorAmountText(newBasic), true);
            // The salary log takes the stored basic as a plain number.
            logChange(u"EDIT"_s, u"SALARY"_s, u"[Modify] P_HTRX-BASIC$"_s,
                      oldBasic.isNull() ? u"0"_s
                                        : oldBasic.asMoney().toString(4).remove(QRegularExpression(u"\\.?0+$"_s)),
                      editorAmountText(newBasic));
        }
        // The CPF figures the user typed.
        for (const QString& column : cpfBoxColumns()) {
            if (!auditCpfBox_)
                break;
            const db::Value now = newHeader.isEmpty() ? db::Value() : newHeader.first().value(column);
            const QString oldText = editorAmountText(oldHeader.first().value(column));
            audit.writeLine(column, oldText, editorAmountText(now), true);
            if (oldText != editorAmountText(now))
                logChange(u"EDIT"_s, u"PAY"_s, u"[Modify] P_HTRX-"_s + column, oldText, editorAmountText(now));
        }
        // The payment split, when the user changed it.
        for (const char* column : {"CASHAMT", "CHEQAMT", "BANKAMT"}) {
            if (!splitEdited_)
                break;
            const db::Value now = newHeader.isEmpty() ? db::Value() : newHeader.first().value(editorQ(column));
            const QString oldText = editorAmountText(oldHeader.first().value(editorQ(column)));
            audit.writeLine(editorQ(column), oldText, editorAmountText(now), true);
            logChange(u"EDIT"_s, u"SALARY"_s, u"[Modify] P_HTRX-"_s + editorQ(column), oldText,
                      editorAmountText(now));
        }
    }
}

common::Actor PayRecordEditor::actor() const
{
    return {options_.userId.isEmpty() ? options_.user.userId : options_.userId, options_.user.userRole, {}};
}

bool PayRecordEditor::Save()
{
    common::RequireRight(db_, actor(), EditorWriteRight(options_.runCode));
    requireEditable();
    const QString emp = empCode_;
    // Every check comes before the first write.
    if (!cleared_) {
        if (!hasRecord()) {
            prompt_.info(editorQ("No Record Save !"));
            return false;
        }
        const QString headerPeriod = headerValue(editorQ("PERIOD")).asString().trimmed();
        if (headerPeriod != period_)
            throw EditorRefused(editorQ("ERROR Code : 1000 Logon Period is not tally. System Period : [") + period_
                                + editorQ("] Logon Period [") + headerPeriod + editorQ("]"));
    }
    const EditorEmployee* current = currentEmployeeRow();
    if (!current || current->empNo != emp)
        throw EditorRefused(editorQ("Error Code 1000. Unable to save record!. Please select employee record and modify the payroll again."));
    if (emp == options_.accessLock && !options_.ownRecordUnderAccessLock)
        throw EditorRefused(editorQ("Save Record is denied by access control !"));

    auditCpfBox_ = cpfBoxOpen();
    // Right after a recalculation, with nothing written since and the same
    // typed figures, the record is not computed again: the computation over
    // the same rows would give the same record.
    const bool reuse = !cleared_ && computed_ && sideSteps_.isEmpty() && db_.writeSequence() == computed_->writeSequence
                       && recalculationInput().signature == computed_->signature;
    // PostgreSQL, a save that computes nothing, the stored record's
    // versions known from the load, with nothing written by this connection
    // since: the save goes in one exchange, its writes composed over the
    // record as loaded and preceded by the header's lock and a statement
    // that fails when the record is not as loaded. That failure undoes the
    // whole transaction (nothing of it reached the stored tables or the
    // working copy); the save then reads the record under the lock and
    // compares it, which refuses or saves as always.
    if (db_.engine() == db::Engine::PostgreSQL && (reuse || cleared_) && storedMark_ && storedMark_->versions
        && ownRecordChanges() == storedMark_->ownChanges) {
        try {
            return saveRecord(true, reuse);
        } catch (const db::DbError& e) {
            if (!unchangedCheck_ || e.sql() != unchangedCheck_->sql())
                throw;
        }
        storedMark_.reset();
    }
    return saveRecord(false, reuse);
}

bool PayRecordEditor::saveRecord(bool assumeLoaded, bool reuse)
{
    const QString emp = empCode_;
    db::Transaction t(db_);
    // The stored header first (the first table read), so that two saves of
    // one record take turns; SQLite's transaction holds the write lock. On
    // SQLite the years of the CPF ceiling rows a reused result writes are
    // read with it.
    const bool writesCpfMax = reuse && !computed_->cpfMax.isEmpty() && db_.engine() != db::Engine::PostgreSQL;
    db::Query cpfMaxYears(db_, editorQ("SELECT [YEAR] FROM CPFMAX WHERE EMPCODE=:E"));
    std::vector<db::Query*> withStored;
    QSet<QString> years;
    if (writesCpfMax) {
        cpfMaxYears.bind(editorQ("E"), emp);
        withStored.push_back(&cpfMaxYears);
    }
    // Nobody changed the stored record since the load (or the last save)
    // read it when nobody committed since and this connection did not
    // write it: it is not read again.
    // PostgreSQL locks the stored header and reads the versions of the
    // stored rows for that.
    const bool pg = db_.engine() == db::Engine::PostgreSQL;
    const std::optional<qint64> others = statements_->othersCommits();
    std::optional<QString> versions;
    if (pg && storedMark_ && storedMark_->versions) {
        if (!lockHeader_)
            lockHeader_ = std::make_unique<db::Query>(
                db_, editorQ("SELECT RID FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E ORDER BY RID FOR UPDATE"));
        lockHeader_->bind(editorQ("P"), period_).bind(editorQ("C"), options_.runCode).bind(editorQ("E"), emp);
        if (assumeLoaded) {
            // Both wait for the commit's exchange. The check is a statement
            // of its own after the lock: under READ COMMITTED it reads the
            // rows as committed when it starts, after the lock was granted,
            // so a save that held the lock before is seen whole.
            lockHeader_->openAhead();
            storedUnchangedCheck().openAhead();
        } else {
            std::vector<db::Query*> lockAndVersions{lockHeader_.get(), &storedVersions()};
            lockAndVersions.insert(lockAndVersions.end(), withStored.begin(), withStored.end());
            db::Query::openTogether(lockAndVersions);
            withStored.clear();
            lockHeader_->close();
            versions = versionsRead(*versions_);
        }
    }
    EditorRecordRids beforeRids;
    EditorRecordRows before;
    if (assumeLoaded) {
        before = loadedRecord_;
        beforeRids = loadedRids_;
    } else if (storedAsLoaded(others, versions)) {
        before = loadedRecord_;
        beforeRids = loadedRids_;
        if (writesCpfMax && !pg)
            cpfMaxYears.open();
    } else {
        before = readRecordTables(false, pg, withStored, {}, &beforeRids, nullptr, &loadedRecord_);
    }
    if (writesCpfMax) {
        for (; !cpfMaxYears.eof(); cpfMaxYears.next())
            years.insert(cpfMaxYears.value(0).asString().trimmed());
        cpfMaxYears.close();
    }
    if (!sameStoredRecord(before, loadedRecord_))
        throw EditorRefused(editorQ("Employee# ") + emp
                            + editorQ(": another user changed this pay record after you opened it; your changes were not saved."));
    // The recalculation wrote over the stored rows by the ids the load
    // read: rows written again since under other ids (with the same
    // values) are computed again here.
    for (auto it = loadedRids_.cbegin(); reuse && it != loadedRids_.cend(); ++it)
        reuse = beforeRids.value(it.key()) == it.value();
    EditorRecordRows after, working;
    EditorRecordRids afterRids;
    // The audit's action row, written after every check.
    AuditStatements& audit = auditStatements();
    audit.bindHeader(options_.userId.isEmpty() ? options_.user.userId : options_.userId,
                     period_.isEmpty() ? options_.periodContext.editPeriod : period_,
                     options_.runCode.isEmpty() ? options_.periodContext.editCycle : options_.runCode,
                     editorQ("Modify Transaction record"), emp);
    if (cleared_) {
        deleteStoredRecord();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            after.insert(it.key(), {});
            afterRids.insert(it.key(), {});
        }
    } else {
        // Nothing was written since the recalculation left its rows in the
        // working copy.
        working = reuse ? computed_->rows : readWorkingCopy();
        QSet<QString> exact, inPlace;
        quint64 since = 0;
        if (reuse) {
            // The working copy is what the recalculation computed.
            exact = writeWorkingToStored(working, &before, true, &beforeRids, &inPlace);
            since = db_.writeSequence();
            // PostgreSQL writes the ceiling rows by their key without the
            // years read first.
            writeComputedBeside(*computed_, pg ? nullptr : &years);
        } else {
            // What the single steps wrote outside the record is written for
            // good now; the record's own rows are then the working copy's.
            if (!sideSteps_.isEmpty()) {
                ensureRecalculation();
                for (const EditorStep step : sideSteps_)
                    recalc_->RunEditorStep(emp, step);
            }
            exact = writeWorkingToStored(working, sideSteps_.isEmpty() ? &before : nullptr, true, &beforeRids, &inPlace);
            since = db_.writeSequence();
            headerWritten(working, exact, beforeRids);
            if (sideSteps_.isEmpty())
                itemsWritten(working, exact, inPlace, beforeRids);
            recalculateOnStored(recalculationInput());
        }
        // The stored nett wage must be the working copy's: PostgreSQL takes
        // the header as the record's other tables, read again when it cannot
        // be known (a header written over the stored one as it was read under
        // its lock, in the columns that differ, is the working copy's), SQLite
        // asks for the one value.
        after = readStoredRecord(working, exact, since, {}, &afterRids);
        // A table taken as written keeps the ids of the rows it was
        // written over; one with rows added has ids nobody read.
        for (const QString& table : inPlace)
            if (after.contains(table) && !afterRids.contains(table) && beforeRids.contains(table))
                afterRids.insert(table, beforeRids.value(table));
        replaceWorkingCopy(after, &working);
        const QList<EditorRowValues> storedHeader = after.value(editorQ("P_HTRX"));
        const db::Value stored
            = pg ? (storedHeader.isEmpty() ? db::Value() : storedHeader.first().value(editorQ("NETT_WAGE")))
                 : db::Query::scalar(db_, editorQ("SELECT NETT_WAGE FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                                     {{editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), emp}});
        const db::Value copy = headerValue(editorQ("NETT_WAGE"));
        if (stored.isNull() || stored.asMoney() != copy.asMoney())
            throw EditorRefused(editorQ("NETT_WAGE not tally in P_HTRX.ADT ! TableName  P_HTRX"));
    }
    writeAudit(before, after);
    t.commit();
    if (assumeLoaded) {
        // Their answers came with the commit's.
        for (db::Query* q : {lockHeader_.get(), unchangedCheck_.get()}) {
            q->takeAhead();
            q->close();
        }
    }
    // On PostgreSQL the versions would have to be read before the rows the
    // save took as written: the next save reads the record again.
    storedMark_.reset();
    if (others)
        storedMark_ = StoredMark{others, std::nullopt, ownRecordChanges()};

    const bool wasCleared = cleared_;
    computed_.reset();
    sideSteps_.clear();
    cleared_ = false;
    dirty_ = false;
    splitEdited_ = false;
    // What was committed is what the stored record now holds.
    loadedRecord_ = after;
    loadedRids_ = afterRids;
    loadPanels();
    if (!wasCleared && !ytdRow())
        prompt_.info(editorQ("Employee# ") + emp + editorQ(" Unable to locate YTDEMPL record!. Recalculate & save the record again."));
    return true;
}

} // namespace velto::payrun
