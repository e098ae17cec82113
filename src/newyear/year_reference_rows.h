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

// Copies the `FW_LEVY` rows of the session year into the next year, row by
// row in its own transaction (a row that fails is rolled back and skipped),
// and applies the S Pass levy amounts that changed in 2023 and 2024.
void CopyLevyTable(db::Database& db, int sessionYear);

} // namespace velto::newyear
