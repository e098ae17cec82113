#pragma once
// An SQL condition as it travels from the code that builds it to the queries
// that append it: text made only of checked column names and the program's
// own keywords, with every value held as a bound parameter. Employee
// visibility, query profiles and hide-wage conditions are kept in this form,
// never as text a user typed.

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <utility>

namespace velto::db {
class Query;
}

namespace velto::common {

struct SqlFilter {
    QString sql;
    QList<std::pair<QString, db::Value>> params;

    SqlFilter() = default;
    // Text written by the program itself (no outside input in it).
    static SqlFilter constant(const QString& sql) { SqlFilter f; f.sql = sql; return f; }

    bool isEmpty() const { return sql.trimmed().isEmpty() && params.isEmpty(); }
    void clear() { sql.clear(); params.clear(); }

    // Adds a value under the filter's next free name "SF_n" (n counts from 1
    // within this filter) and returns the reference to put in the text
    // (":SF_n"). The text therefore depends only on the filter's shape, and
    // rebuilding the same filter gives the same SQL, which a statement cache
    // can find again.
    QString addParam(const db::Value& v);

    // Appends another filter: its text and its parameters. The other
    // filter's "SF_n" names are numbered on after this filter's own, in its
    // text as well, so the two never clash. Filters are combined only this
    // way: two filters pasted into one text by hand would both hold ":SF_1".
    SqlFilter& append(const SqlFilter& other);
    // Appends program-written text (keywords, checked names, brackets).
    SqlFilter& appendText(const QString& text);
    SqlFilter& operator+=(const SqlFilter& other) { return append(other); }
    friend SqlFilter operator+(SqlFilter a, const SqlFilter& b) { a.append(b); return a; }

    // The text with leading and trailing blanks removed (parameters kept).
    SqlFilter trimmed() const;
    // Whether the text names the word (case-insensitive), e.g. "EMPSERV.".
    bool mentions(const QString& word) const { return sql.contains(word, Qt::CaseInsensitive); }

    // Binds every parameter on the query (whose text must contain this filter).
    void bindTo(db::Query& q) const;
    // Replaces the query's text by this filter's and binds its parameters.
    void applyTo(db::Query& q) const;

    bool operator==(const SqlFilter& o) const { return sql == o.sql && params == o.params; }

private:
    int nextParamIndex() const;
};

} // namespace velto::common
