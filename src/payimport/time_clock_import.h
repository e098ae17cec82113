#pragma once
// The two customers' own time-clock files, read by the pay-run form
// itself: the comma-delimited file (employee, item, value per line) and
// the fixed-column file (employee, item and value in fixed columns, the
// value in hundredths). Their lines change the overtime hours, shift
// counts, pay days and lateness of the run's existing records; the records
// touched are recalculated afterwards.

#include "platform/money.h"

#include <QString>
#include <QStringList>

namespace velto::common {
class CustomerProfile;
}
namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::payrun {

// A line of the comma-delimited file: three fields, each normally ended
// by a comma. A value whose closing comma is missing is still read; text
// after the third comma is not.
struct DelimitedTimeClockLine {
    QString empCode;
    QString item;
    QString value;
};
DelimitedTimeClockLine ParseDelimitedTimeClockLine(const QString& line);

// A line of the fixed-column file, each field blank-trimmed: employee code
// in columns 1 to 6, item code in 23 to 27, value in 29 to 35.
struct FixedTimeClockLine {
    QString empCode;
    QString item;
    QString value;
};
FixedTimeClockLine ParseFixedTimeClockLine(const QString& line);

// A shift count of the delimited file as it is stored: the flat shifts of
// status 5 and 6 are capped at 64.29 and 68.75.
Money CappedShiftCount(int shiftStatus, Money count);

// Where the lines go: the run's records, for the employees of the
// selection only (other lines are passed over). Each employee named by an
// applied line gets one of the user's MEMO rows, which the recalculation
// afterwards walks.
struct TimeClockImportTarget {
    QString userId;
    QString period;
    QString runCode;
    QStringList selection;
};

// What a file came to: its lines read (blank ones not counted) and those
// whose value went into a record.
struct TimeClockFileCount {
    int read = 0;
    int imported = 0;
    bool operator==(const TimeClockFileCount&) const = default;
};
// The run window's line of the count: "Time-clock file: 9 line(s) read, 5
// imported." (a file with the wrong delimiter reads lines and imports 0).
QString TimeClockCountText(const TimeClockFileCount& count);

// Reads and applies the comma-delimited file. The user's MEMO rows are
// emptied first. A value that is not a number, hours or a shift count
// outside 0 to 744 (common::ImportLineError, naming the line, employee and
// value) and a NUL character raise InputError; the caller's transaction
// then keeps nothing of the file.
TimeClockFileCount ImportDelimitedTimeClockFile(db::Database& db, const TimeClockImportTarget& target,
                                                const QString& fileName, ui::Progress& progress);

// Reads and applies the fixed-column file, one progress step a line; a
// stop asked for in the progress window ends the reading and keeps the
// lines read so far. Its values are checked as the delimited file's.
TimeClockFileCount ImportFixedTimeClockFile(db::Database& db, const TimeClockImportTarget& target,
                                            const QString& fileName, ui::Progress& progress);

// The employees of the selection, in its order, that have a MEMO row of
// the user and a pay header of the run: the records to recalculate.
QStringList TimeClockRecordsToRecalculate(db::Database& db, const TimeClockImportTarget& target);

// The time-clock interface's file name as the company parameters keep it
// (PAYPARA TIMECLKFILE), C:\BREVANIX\LV5\SALARY.TXT when none is kept.
QString StoredTimeClockFileName(db::Database& db);
// Keeps the name for the next time (on the company's parameter row).
void StoreTimeClockFileName(db::Database& db, const QString& fileName);
// The run kind of the customer's time-clock file: "QUARVE" (CUSTOMID2),
// "YJZ" (the customer code) or the layout-driven "TIMECLK".
QString TimeClockKindOf(const common::CustomerProfile& customer);

} // namespace velto::payrun
