#pragma once
// Entry values remembered per bank format (PAYPARA6, PARA1..PARA4).

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

// Sets the named column (PARA1..PARA4) of the format's row, creating the
// row when the format has none.
void SetBankFormatSetting(db::Database& db, const QString& code, const QString& column, const QString& value);
// The named column of the format's row; an empty row is stored first when
// the format has none.
QString GetBankFormatSetting(db::Database& db, const QString& code, const QString& column);

} // namespace velto::bankfile
