/*
 * Adds and redeclares table columns, reads and writes the version markers in PAYPARA, and
 * registers columns in GTABLE and GLOCHG. Both AlterTableField overloads end in the one that takes
 * a trace, which compares the existing column with the wanted one, then adds it, redeclares it or
 * leaves it, and turns an Error into a message and false. The two marker functions check the
 * column name first and then use the PAYPARA row with the lowest RID, so one reads back what the
 * other wrote. Nothing is kept between calls except in the database.
 */
#include "dbupgrade/schema_primitives.h"

#include "dbupgrade/schema_ops.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <optional>

namespace velto::dbupgrade {

using db::Query;

namespace {

// The column type a letter stands for; nullopt for "AS" (no add clause).
std::optional<db::ColumnDef> columnFor(const QString& column, const QString& letter, const QString& size)
{
    // toInt gives 0 for text that is not a number, and qMax lifts anything below 1, so " 30 "
    // gives 30 and "x" gives 1. Only the text letters use the width.
    const int width = qMax(1, size.trimmed().toInt());
    if (letter == QLatin1String("C") || letter == QLatin1String("AS")) return db::ColumnDef(column, 'C', width);
    if (letter.size() == 1) {
        switch (letter.at(0).toLatin1()) {
        case '$': return db::ColumnDef(column, '$');
        case 'Z': return db::ColumnDef(column, 'Z');
        case 'I': return db::ColumnDef(column, 'I');
        case 'L': return db::ColumnDef(column, 'L');
        case 'D': return db::ColumnDef(column, 'D');
        case 'T': return db::ColumnDef(column, 'T');
        case '+': return db::ColumnDef(column, '+');
        case 'B': return db::ColumnDef(column, 'B');
        case 'M': return db::ColumnDef(column, 'M');
        }
    }
    // Letters are case-sensitive, so "c" ends here. Every other path has returned a definition,
    // which is why the caller can dereference the result without testing it.
    throw Error(QStringLiteral("Unknown column type letter %1").arg(letter));
}

} // namespace

bool AlterTableField(db::Database& db, ui::Prompt& prompt, const QString& table, const QString& column,
                     const QString& typeLetter, const QString& size, bool encryptedTable,
                     const QString& contextText1, const QString& contextText2, const QString& errorId)
{
    // The trace passed on is empty, and the other overload tests it before each call.
    return AlterTableField(TableOpenTrace(), db, prompt, table, column, typeLetter, size, encryptedTable, contextText1,
                           contextText2, errorId);
}

// An existing column is left alone unless "AS" or size "0" asks for it again. Take a text column
// of width 8: "C" with "12" returns true and changes nothing, while "AS" with "12" wants width 12,
// differs from 8 and redeclares it. The same "AS" call repeated finds 12 equal to 12 and stops
// there.
bool AlterTableField(const TableOpenTrace& trace, db::Database& db, ui::Prompt& prompt, const QString& table,
                     const QString& column, const QString& typeLetter, const QString& size, bool encryptedTable,
                     const QString& contextText1, const QString& contextText2, const QString& errorId)
{
    Q_UNUSED(encryptedTable);
    if (!UpgradeTableExists(db, table)) return true;
    auto tell = [&](bool opened, bool exclusive) {
        if (trace) trace(table, opened, exclusive);
    };
    QString sqlText;
    try {
        // Lives inside the try block, so it is destroyed before the catch block runs and the
        // message box does not extend its lifetime.
        LockWait wait(db);
        tell(false, false);
        const db::ColumnInfo* existing = nullptr;
        for (const db::ColumnInfo& c : db.columnInfo(table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) existing = &c;
        tell(true, false);
        const bool redeclare = existing && (typeLetter == QLatin1String("AS") || size.trimmed() == QLatin1String("0"));
        if (existing && !redeclare) return true;
        // From here on the table is opened for a column change, which the trace hears as
        // exclusive; a column that needs nothing has already returned.
        tell(false, true);
        // "AS" can only redeclare, so a missing column is an error here, shown by the catch block
        // like a failure from the engine.
        if (!existing && typeLetter == QLatin1String("AS"))
            throw Error(QStringLiteral("Column not found: %1").arg(column));
        // Built only once a change is possible: for an existing column that is not to be
        // redeclared, the type letter is never looked at, not even an unknown one.
        const db::ColumnDef want = *columnFor(column, typeLetter, size);
        if (redeclare) {
            // Already right: same type, and for text the same width. An
            // identical declaration changes nothing, so it is not repeated.
            const bool sameType = existing->type == want.type;
            // Width counts for text alone, so a '$' column that is already '$' matches whatever
            // width the catalogue reports.
            const bool sameWidth = want.type != 'C' || existing->width == want.width;
            if (sameType && sameWidth) return true;
            // Statements that no longer fit the data are refused by the
            // engine and reported below.
            redeclareColumn(db, table, want);
        } else {
            db.addColumn(table, want);
        }
        tell(true, true);
        return true;
    } catch (const Error& e) {
        QString text;
        // A database error carries the driver's own text and the statement, and both go into the
        // message. Other errors have only their message, so sqlText stays empty and the SQL line
        // is left out.
        if (auto* dbe = dynamic_cast<const db::DbError*>(&e)) {
            text = dbe->driverMessage();
            sqlText = dbe->sql();
        } else {
            text = e.message();
        }
        QString msg = QStringLiteral("Problem \n\r") + text + QStringLiteral("\n\r") + QStringLiteral("Table Name ")
            + table + QStringLiteral("\r\n") + QStringLiteral("Field : ") + column + contextText1 + contextText2;
        if (!errorId.isEmpty()) msg += QStringLiteral("\n\r\n\rApplication Error ID #") + errorId;
        if (!sqlText.isEmpty()) msg += QStringLiteral("\n\rSQL : ") + sqlText;
        prompt.error(msg);
        return false;
    }
}

bool UpgradeTableExists(db::Database& db, const QString& table, bool passwordFlag)
{
    Q_UNUSED(passwordFlag);
    try {
        return db.tableExists(table);
    } catch (const Error&) {
        return false;
    }
}

namespace {

void checkMarkerColumn(db::Database& db, const QString& column)
{
    // The callers put the column name straight into their SQL, because a bound parameter cannot
    // stand for an identifier. The name test comes first, so a malformed name never reaches the
    // catalogue lookup.
    if (!db::isSafeIdentifier(column) || !db.columnExists(QStringLiteral("PAYPARA"), column))
        throw db::DbError(QStringLiteral("Column not found: ") + column, QStringLiteral("PAYPARA"));
}

} // namespace

Money ReadDatabaseVersion(db::Database& db, const QString& column)
{
    checkMarkerColumn(db, column);
    Query q(db, QStringLiteral("SELECT [%1] FROM PAYPARA ORDER BY RID").arg(column) + db.dialect().limit(1));
    q.open();
    // A PAYPARA without rows reads as a default Money instead of raising an error.
    return q.eof() ? Money() : q.value(0).asMoney();
}

void WriteDatabaseVersion(db::Database& db, const QString& column, Money value)
{
    checkMarkerColumn(db, column);
    Query q(db, QStringLiteral("SELECT RID, [%1] FROM PAYPARA ORDER BY RID").arg(column) + db.dialect().limit(1));
    q.open();
    if (q.eof()) {
        // With no row to update, one is added that names this marker alone; the other columns get
        // whatever the table gives by default.
        Query::run(db, QStringLiteral("INSERT INTO PAYPARA ([%1]) VALUES (:V)").arg(column), {{QStringLiteral("V"), value}});
        return;
    }
    // NULL is tested apart from the value, so a marker that was never set is still written when
    // the new value is 0.
    if (!q.value(1).isNull() && q.value(1).asMoney() == value) return;
    const qint64 rid = q.value(0).asInt();
    // The row id is taken before the query closes, and the query closes before the same row is
    // updated.
    q.close();
    Query::run(db, QStringLiteral("UPDATE PAYPARA SET [%1] = :V WHERE RID = :R").arg(column),
               {{QStringLiteral("V"), value}, {QStringLiteral("R"), rid}});
}

void RegisterGlobalChangeField(db::Database& db, const QString& number, const QString& table,
                               const QString& column, const QString& description)
{
    // Number and table together are the key. Registering a second column of the same table under
    // the same number therefore replaces the first in FIELD; if duplicates exist, the lowest RID
    // is the one updated.
    const db::Value rid = Query::scalar(db, QStringLiteral("SELECT RID FROM GTABLE WHERE [NO] = :NO AND DATABASE1 = :T ORDER BY RID")
                                                + db.dialect().limit(1),
                                        {{QStringLiteral("NO"), number}, {QStringLiteral("T"), table}});
    if (rid.isNull())
        Query::run(db, QStringLiteral("INSERT INTO GTABLE ([NO], DATABASE1, [DESC], FIELD) VALUES (:NO, :T, :D, :F)"),
                   {{QStringLiteral("NO"), number}, {QStringLiteral("T"), table}, {QStringLiteral("D"), description},
                    {QStringLiteral("F"), column}});
    else
        Query::run(db, QStringLiteral("UPDATE GTABLE SET [DESC] = :D, FIELD = :F WHERE RID = :R"),
                   {{QStringLiteral("D"), description}, {QStringLiteral("F"), column}, {QStringLiteral("R"), rid}});
    const db::Value menu = Query::scalar(db, QStringLiteral("SELECT RID FROM GLOCHG WHERE NO1 = :NO") + db.dialect().limit(1),
                                         {{QStringLiteral("NO"), number}});
    // One row serves the number for all its tables: number "12" registered for two tables gives
    // two GTABLE rows but one GLOCHG row, which keeps the description it was first given.
    if (menu.isNull())
        Query::run(db, QStringLiteral("INSERT INTO GLOCHG (NO1, DESC1) VALUES (:NO, :D)"),
                   {{QStringLiteral("NO"), number}, {QStringLiteral("D"), description}});
}

void ShowUpgradeStep(ui::Progress& window, const QString& text)
{
    window.setText(text);
    window.step();
}

} // namespace velto::dbupgrade
