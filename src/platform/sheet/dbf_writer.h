#pragma once
// A dBASE III table file (.dbf): the 32-byte header, one 32-byte descriptor
// per field, the 0x0D terminator, fixed-width records each led by its
// deletion flag, and the 0x1A end mark. Character data are Windows-1252
// (language driver 0x03), numbers right-aligned with a point whatever the
// locale, dates YYYYMMDD. This is the table a user's database or
// spreadsheet program opens from a report's output folder.

#include "platform/error.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace velto::sheet {

struct DbfField {
    QString name;      // at most 10 characters; stored in upper case
    char type = 'C';   // 'C' character, 'N' numeric, 'D' date, 'L' logical
    int width = 10;    // 'C' 1..254, 'N' 1..20; 'D' is 8 and 'L' 1 whatever is given
    int decimals = 0;  // 'N' only
};

class DbfWriter {
public:
    // Throws Error for a field the format cannot hold (an empty, long or
    // repeated name, a width out of range, decimals that leave no digit).
    explicit DbfWriter(QList<DbfField> fields);

    // One value per field, in field order. A null or invalid value is
    // blank; a number too wide for its field is stored as asterisks, as
    // dBASE itself does, never cut to a different number; text longer
    // than its field is cut.
    void addRecord(const QList<QVariant>& values);

    int recordCount() const { return records_; }
    const QList<DbfField>& fields() const { return fields_; }
    // The whole file, dated lastUpdate in its header.
    QByteArray bytes(const QDate& lastUpdate) const;

private:
    QList<DbfField> fields_;
    int recordLength_ = 1;   // the deletion flag
    QByteArray data_;
    int records_ = 0;
};

} // namespace velto::sheet
