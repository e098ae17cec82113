#pragma once
// The generic search over a query: the user picks a column and types a
// text; the rows whose column contains it (without regard to case) are
// listed, ordered by that column.
#include <QString>
#include <QStringList>

namespace velto::common {

struct SearchSpec {
    QString baseSql;         // SELECT ... FROM ... (no WHERE, no ORDER BY), given by the program
    QString resultColumn;    // the column whose value the search returns
    QStringList fields;      // the columns the user may search in
};

// The search statement for a column of the dialog's fields: the base SQL,
// "WHERE UPPER(<column>) LIKE :PATTERN ORDER BY <column>". A column that is
// not one of the fields, or not a plain identifier, raises InputError.
QString SearchSql(const SearchSpec& spec, const QString& column);
// The pattern bound to :PATTERN: "%" + the text in capitals + "%".
QString SearchPattern(const QString& text);

} // namespace velto::common
