#include "payeditor/editor_statements.h"

namespace velto::payrun {

namespace {

// The stored record's rows with their versions, each table numbered as
// the record's tables are listed: what the load reads and the one-exchange
// save checks.
template <class Tables>
QString StoredVersionRows(const Tables& recordTables)
{
    QStringList parts;
    for (const auto& [table, temp] : recordTables)
        parts << QStringLiteral("SELECT %1 AS T, RID, CAST(xmin AS TEXT) AS V FROM %2 WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E")
                     .arg(parts.size())
                     .arg(table);
    return parts.join(editorQ(" UNION ALL "));
}

} // namespace

db::Query& PayRecordEditor::storedVersions()
{
    if (!versions_) {
        versions_ = std::make_unique<db::Query>(db_, StoredVersionRows(recordTables_) + editorQ(" ORDER BY 1, 2"));
    }
    versions_->bind(editorQ("P"), period_).bind(editorQ("C"), options_.runCode).bind(editorQ("E"), empCode_);
    return *versions_;
}

db::Query& PayRecordEditor::storedUnchangedCheck()
{
    if (!unchangedCheck_) {
        // The versions listed as versionsRead() lists them; a difference
        // divides by zero, which fails the statement and the transaction
        // with it.
        unchangedCheck_ = std::make_unique<db::Query>(
            db_, QStringLiteral("SELECT 1 / CASE WHEN COALESCE((SELECT string_agg(CAST(T AS TEXT) || ':' || CAST(RID AS TEXT) || ':' "
                                "|| V || ';', '' ORDER BY T, RID) FROM (%1) R), '') = COALESCE(:V, '') THEN 1 ELSE 0 END")
                     .arg(StoredVersionRows(recordTables_)));
    }
    unchangedCheck_->bind(editorQ("P"), period_).bind(editorQ("C"), options_.runCode).bind(editorQ("E"), empCode_);
    unchangedCheck_->bind(editorQ("V"), storedMark_ ? storedMark_->versions.value_or(QString()) : QString());
    return *unchangedCheck_;
}

QString PayRecordEditor::versionsRead(db::Query& versions)
{
    QString out;
    for (; !versions.eof(); versions.next())
        appendEditorVersionEntry(out, int(versions.value(0).asInt()), versions.value(1).asInt(), versions.value(2).asString());
    versions.close();
    return out;
}

EditorRecordRows PayRecordEditor::readStoredRecord(bool lockHeader)
{
    return readRecordTables(false, lockHeader, {});
}

EditorRecordRows PayRecordEditor::readWorkingCopy()
{
    return readRecordTables(true, false, {});
}

// The record's tables (or their working copies) read together, with the
// extra queries after them; skip: tables not read (nor given).
EditorRecordRows PayRecordEditor::readRecordTables(bool working, bool lockHeader, const std::vector<db::Query*>& extra,
                                                   const QSet<QString>& skip, EditorRecordRids* rids,
                                                   db::Transaction* commitFirst, const EditorRecordRows* expected)
{
    std::vector<EditorStatements::ReadRequest> requests;
    std::vector<const QString*> names;
    requests.reserve(recordTables_.size());
    names.reserve(recordTables_.size());
    for (const auto& [table, temp] : recordTables_) {
        if (skip.contains(table))
            continue;
        requests.push_back({working ? temp : table, lockHeader && table == QLatin1String("P_HTRX")});
        names.push_back(&table);
        if (expected)
            if (const auto it = expected->constFind(table); it != expected->cend())
                requests.back().expected = &it.value();
    }
    std::vector<EditorStatements::ReadRequest*> pointers;
    for (EditorStatements::ReadRequest& r : requests)
        pointers.push_back(&r);
    statements_->readTogether(pointers, period_, options_.runCode, empCode_, extra, commitFirst);
    EditorRecordRows out;
    out.reserve(qsizetype(requests.size()));
    if (rids)
        rids->reserve(qsizetype(requests.size()));
    for (size_t i = 0; i < requests.size(); ++i) {
        out.insert(*names[i], requests[i].rows);
        if (rids)
            rids->insert(*names[i], requests[i].rids);
    }
    return out;
}

void PayRecordEditor::writeWorkingToStored() { writeWorkingToStored(readWorkingCopy(), nullptr); }

namespace {

} // namespace

// The working copy over the stored record of the editor's connection. A
// table whose stored rows (when given) are the working copy's already is
// left as it is. The tables whose stored rows are now the working copy's,
// row for row: those left, those replaced whole, and those updated where
// each working row met its own stored row (with no stored row left over);
// the others are known only by reading them.
// storedCurrent: the stored rows were read in this transaction, so a row
// whose key they hold is there to update, and the writes need not wait
// for their row counts.
QSet<QString> PayRecordEditor::writeWorkingToStored(const EditorRecordRows& working, const EditorRecordRows* stored,
                                                    bool storedCurrent, const EditorRecordRids* storedRids,
                                                    QSet<QString>* inPlace, std::vector<db::Query*>* unverified)
{
    QSet<QString> exact;
    for (const EditorTable& et : editorTables()) {
        const QString table = et.name;
        if (!hasCopy(table))
            continue;
        const QList<EditorRowValues> rows = working.value(table);
        const bool known = stored && stored->contains(table);
        const QList<EditorRowValues> was = known ? stored->value(table) : QList<EditorRowValues>();
        if (known && editorSameRows(rows, was)) {
            exact.insert(table);
            if (inPlace)
                inPlace->insert(table);
            continue;
        }
        const bool numbered = statements_->autoNumbered(table);
        switch (et.write) {
        case EditorWrite::ByKey:
        case EditorWrite::ByType: {
            const QStringList& key = et.rowKey.columns();
            bool matched = known && !numbered;
            std::optional<QStringList> mine, theirs;
            if (matched) {
                mine = et.rowKey.ofEach(rows);
                theirs = et.rowKey.ofEach(was);
                matched = mine && mine == theirs;
            }
            if (known && !numbered && mine && theirs) {
                // Each row that meets the stored row of its key writes what
                // differs from it; without a read in this transaction the
                // row count tells whether the row is still there.
                // PostgreSQL would wait for each count: a caller that reads
                // the counts once they came (unverified) has the writes go
                // with the next exchange instead, when every row meets its
                // stored row and each write has a statement of its own, whose
                // count is still there to read.
                if (!storedCurrent && unverified && db_.engine() == db::Engine::PostgreSQL) {
                    QList<QStringList> changes;
                    QSet<QString> statements;
                    bool own = true;
                    for (int i = 0; i < rows.size() && own; ++i) {
                        if (theirs->indexOf(mine->at(i)) < 0) {
                            own = false;
                            break;
                        }
                        changes << statements_->changedColumns(table, rows[i], was[theirs->indexOf(mine->at(i))]);
                        if (changes.last().isEmpty())
                            continue;
                        const QString name = changes.last().join(QLatin1Char(';'));
                        own = !statements.contains(name);
                        statements.insert(name);
                    }
                    if (own) {
                        for (int i = 0; i < rows.size(); ++i) {
                            if (changes[i].isEmpty())
                                continue;
                            QList<db::Value> keyValues;
                            for (const QString& k : key)
                                keyValues << rows[i].value(k);
                            db::Query* issued = nullptr;
                            statements_->updateColumns(table, rows[i], changes[i], key, keyValues, false, &issued);
                            unverified->push_back(issued);
                        }
                        if (matched)
                            exact.insert(table);
                        if (inPlace)
                            inPlace->insert(table);
                        break;
                    }
                }
                bool kept = true;
                for (int i = 0; i < rows.size(); ++i) {
                    const qsizetype j = theirs->indexOf(mine->at(i));
                    if (j < 0) {
                        statements_->insert(table, rows[i]);
                        kept = false;
                        continue;
                    }
                    const QStringList changed = statements_->changedColumns(table, rows[i], was[j]);
                    if (changed.isEmpty())
                        continue;
                    QList<db::Value> keyValues;
                    for (const QString& k : key)
                        keyValues << rows[i].value(k);
                    const int n = statements_->updateColumns(table, rows[i], changed, key, keyValues, !storedCurrent);
                    if (!storedCurrent) {
                        matched = matched && n == 1;
                        if (n == 0) {
                            statements_->insert(table, rows[i]);
                            kept = false;
                        }
                    }
                }
                if (matched)
                    exact.insert(table);
                if (kept && inPlace)
                    inPlace->insert(table);
                break;
            }
            for (const EditorRowValues& row : rows) {
                const int changed = statements_->update(table, row, key);
                matched = matched && changed == 1;
                if (changed == 0)
                    statements_->insert(table, row);
            }
            if (matched)
                exact.insert(table);
            break;
        }
        case EditorWrite::Replace: {
            // With the stored rows' ids known, the rows are written over
            // them in order and only where they differ; rows left over go,
            // and rows beyond them are added (after them, as a whole
            // replacement would add them).
            // Without a read in this transaction each write must find its
            // row, which the row count tells: in the process at no cost,
            // while PostgreSQL would wait for it and writes the rows whole.
            // A caller that reads the row counts once they came (unverified)
            // has PostgreSQL write the rows over their ids too, each write by
            // a statement of its own whose count is still there to read.
            const bool verify = !storedCurrent;
            const bool later = verify && db_.engine() == db::Engine::PostgreSQL;
            const auto ids = known && storedRids ? storedRids->constFind(table) : EditorRecordRids::const_iterator();
            if (known && storedRids && ids != storedRids->cend() && ids->size() == was.size() && !numbered
                && (!later || unverified)) {
                const qsizetype common = std::min(rows.size(), was.size());
                QList<QStringList> changes;
                // own: no two writes share a statement (the rows' changed
                // columns differ; one row at most goes).
                QSet<QString> statements;
                bool own = was.size() - common <= 1;
                for (qsizetype i = 0; i < common; ++i) {
                    changes << statements_->changedColumns(table, rows[i], was[i]);
                    if (changes.last().isEmpty())
                        continue;
                    const QString name = changes.last().join(QLatin1Char(';'));
                    own = own && !statements.contains(name);
                    statements.insert(name);
                }
                if ((!later || own) && (rows.size() <= 1 || !statements_->keysMayMeet(table, rows, was))) {
                    const QStringList& rowKey = et.rowKey.columns();
                    bool found = true;
                    db::Query* issued = nullptr;
                    for (qsizetype i = 0; i < common; ++i)
                        if (!changes[i].isEmpty()) {
                            found = statements_->updateColumns(table, rows[i], changes[i], rowKey,
                                                               {ids->at(i), period_, options_.runCode, empCode_},
                                                               verify && !later, &issued)
                                        != 0
                                    && found;
                            if (later)
                                unverified->push_back(issued);
                        }
                    for (qsizetype i = common; i < was.size(); ++i) {
                        found = statements_->removeRow(table, ids->at(i), period_, options_.runCode, empCode_,
                                                       verify && !later, &issued)
                                    != 0
                                && found;
                        if (later)
                            unverified->push_back(issued);
                    }
                    if (found) {
                        for (qsizetype i = common; i < rows.size(); ++i)
                            statements_->insert(table, rows[i]);
                        exact.insert(table);
                        if (inPlace && rows.size() <= was.size())
                            inPlace->insert(table);
                        break;
                    }
                    // Rows written again since the read: the record's rows
                    // are replaced whole.
                }
            }
            db::Query::write(db_, QStringLiteral("DELETE FROM %1 WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E").arg(table),
                           {{editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), empCode_}});
            for (const EditorRowValues& row : rows)
                statements_->insert(table, row);
            if (!numbered)
                exact.insert(table);
            break;
        }
        }
    }
    return exact;
}

// The stored record after writes whose effect on some tables is known:
// a table of exact that nothing wrote since the sequence number holds the
// known rows; the others are read.
EditorRecordRows PayRecordEditor::readStoredRecord(const EditorRecordRows& known, const QSet<QString>& exact, quint64 since,
                                                   const std::vector<db::Query*>& extra, EditorRecordRids* rids,
                                                   const EditorRecordRows* given)
{
    const QStringList written = db_.tablesWrittenSince(since);
    const bool anyWritten = written.contains(QString());
    QSet<QString> kept;
    for (const EditorTable& et : editorTables()) {
        const QString table = et.name;
        if (hasCopy(table) && !anyWritten && exact.contains(table) && known.contains(table) && !written.contains(table))
            kept.insert(table);
    }
    if (given)
        for (auto it = given->cbegin(); it != given->cend(); ++it)
            kept.insert(it.key());
    EditorRecordRows out = readRecordTables(false, false, extra, kept, rids, nullptr, &known);
    for (const QString& table : kept)
        out.insert(table, given && given->contains(table) ? given->value(table) : known.value(table));
    return out;
}

// The stored header as the computation's last write of it left it, when the
// steps hold it as the table now has it, with the copy's columns (those of
// the working header): it is not read back.
std::optional<QMap<QString, db::Value>> PayRecordEditor::computedHeader(const EditorRecordRows& working)
{
    const QString table = editorQ("P_HTRX");
    const QList<EditorRowValues> copy = working.value(table);
    if (copy.size() != 1 || statements_->autoNumbered(table) || !statements_->readsBack(editorTemp(table)))
        return std::nullopt;
    payengine::RunHeaderRow* held = steps_->items().runHeaderRow();
    if (!held || !held->holds(period_, options_.runCode, empCode_))
        return std::nullopt;
    const std::optional<payengine::RunHeaderRow::Row>& row = held->row(period_, options_.runCode, empCode_);
    if (!row || row->size() != copy.first().size() + 1 || !row->contains(editorQ("RID")))
        return std::nullopt;
    // The copy's row copied whole holds its columns in place: each takes
    // the held row's value where it is, with no map built column by column.
    EditorRowValues out = copy.first();
    for (auto it = out.begin(); it != out.end(); ++it) {
        const auto value = row->constFind(it.key());
        if (value == row->cend())
            return std::nullopt;
        it.value() = *value;
    }
    return out;
}

// The rows into the working copy; a table whose copy (when given) holds
// them already is left as it is.
void PayRecordEditor::replaceWorkingCopy(const EditorRecordRows& rows, const EditorRecordRows* working)
{
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (working && working->contains(it.key()) && editorSameRows(it.value(), working->value(it.key())))
            continue;
        statements_->fill(editorTemp(it.key()), it.value(), true);
    }
}

} // namespace velto::payrun
