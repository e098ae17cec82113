#pragma once
// Reference rows that the roll-over into a new year writes: the built-in
// Singapore public holidays and the copy of the foreign-worker levy rows.

#include <QDate>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}
namespace velto::common {
class CustomerProfile;
}

namespace velto::newyear {

struct BuiltInHoliday {
    QString year;    // FINPERIOD
    QDate date;
    QChar mode;      // 'U' writes the row, 'D' deletes it
    QString name;
};
// The built-in list, in the order it is written.
const QList<BuiltInHoliday>& BuiltInHolidays();

// One `PUBLIC` row of the year and date without a state code: mode "D"
// deletes it, any other mode writes it (added when missing, name always
// set). A failure is shown and goes no further.
void StoreHoliday(db::Database& db, ui::Prompt& prompt, const QString& year, const QString& name, QChar mode, QDate date);

// Writes the whole built-in list, unless the customer's holidays are not
// Singapore's or the roll-over's "Initialize Singapore Public Holiday?" box
// is unticked.
void LoadPublicHolidays(db::Database& db, ui::Prompt& prompt, const common::CustomerProfile& customer, bool initialiseHolidays);

// Adds the built-in holidays (the rows the list writes, every year of it)
// that the company lacks; rows it holds, a user's included, stay as they
// are and nothing is deleted. One transaction. Returns the rows added.
int AddMissingHolidays(db::Database& db);

// Copies the `FW_LEVY` rows of the session year into the next year, row by
// row in its own transaction (a row that fails is rolled back and skipped).
// Each row of a class and category takes the amounts of its latest part of
// the session year, the rate in force at the year's end; the S Pass amounts
// that changed during 2023 and in 2024 are then applied.
void CopyLevyTable(db::Database& db, int sessionYear);

} // namespace velto::newyear
