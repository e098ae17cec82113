#pragma once
// Code-table (CODE) rows the program carries, added to a company where it
// lacks them: the employee form's default codes (built_in_codes.csv.inc)
// and, through AddMissingCodeRows, the rows other subsystems carry.

#include "platform/money.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::setup {

struct BuiltInCodeRow {
    QString category, code, desc;
    // Leave codes: DAY, FIL, METHOD, N1CLAIM (empty: the column stays at
    // its default).
    Money day;
    QString fil, method, n1Claim;
};
// The employee form's default codes and the races of the self-help funds.
const QList<BuiltInCodeRow>& BuiltInDefaultCodes();

// Adds each row whose CATEGORY and CODE the company lacks; a row it holds,
// whatever it says, stays. One transaction. Returns the rows added.
int AddMissingCodeRows(db::Database& db, const QList<BuiltInCodeRow>& rows);

// Splits a data file of "CATEGORY|CODE|DESC[|DAY|FIL|METHOD|N1CLAIM]" lines
// ('#' starts a comment line); raises velto::Error naming a bad line.
QList<BuiltInCodeRow> ParseBuiltInCodeRows(const QString& text, const QString& what);

} // namespace velto::setup
