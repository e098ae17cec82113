#pragma once
// Named employee queries and the users' query profiles: the headers
// (`QUERYHD`, `PQUERYHD`) and their condition rows (`QUERY`, `PQUERY`,
// `CQUERY`) as the query editor keeps them, the test that a query runs, and
// what choosing it makes of the session's employee query.
//
// A query is kept as structured rows (field, operator, value, brackets,
// AND/OR); the condition that selections append is built from them by
// common::BuildUserQueryFilter with checked column names and bound values,
// never from text a user typed.

#include "common/sql/query_condition.h"
#include "common/sql/sql_filter.h"
#include "platform/error.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::employee {

// A refusal of the query editor (the system's message).
class QueryError : public velto::InputError {
public:
    using InputError::InputError;
};

// Which tables the editor keeps.
enum class QueryTables {
    Named,      // QUERYHD / QUERY: the named queries
    Profile,    // PQUERYHD / PQUERY: a user's login employee filter
    HideWage,   // PQUERYHD / CQUERY: the employees whose pay a user may not see
};

// What the editor takes from the session.
struct QueryEditorContext {
    QString userId;                          // the logged-on user
    // Changes and deletes every query it lists, not only the user's own.
    bool queryAdmin = false;
    common::QueryConditionContext condition; // login period, date format
    common::SqlFilter loginEmployeeFilter;   // the user's query profile (empty: none)
    QString loginYear() const { return condition.period.left(4); }
};

struct QueryHeader {
    QString code;
    QString description;
    QString userId;   // the creator
    QString option;   // "E" exclusive, empty shared
    bool exclusive() const { return option == QLatin1String("E"); }
};

struct QueryRow {
    qint64 id = 0;    // 0: not stored yet
    QString status;   // opening brackets
    int fieldNo = 0;
    QString description;
    QString field;
    QString type;
    QString op;
    QString value;
    QString status2;  // closing brackets
    QString relation; // "AND", "OR" or empty
    bool blank() const { return fieldNo == 0 && value.trimmed().isEmpty(); }
};

// A field the queries may compare: an `RTABLE` row of EMPLOYEE or EMPSERV.
struct DictionaryField {
    int no = 0;
    QString heading;
    QString field;
    QString type;
};

// What "Use Query" makes of the session's employee query.
struct QueryActivation {
    QString code;            // the query's code
    QString activeCode;      // the code, with " (AR)" when the user has a login employee filter
    QString statusText;      // "Query: " + activeCode
    common::SqlFilter condition;   // the query's condition (without the company selection)
    QString description;     // the description box's text
};

// The choices of the value picker for a condition row.
struct ValueChoices {
    enum class Kind { None, Calendar, List };
    Kind kind = Kind::None;
    QStringList columns;           // titles
    QList<QStringList> rows;
    int valueColumn = 0;           // the column whose text becomes VALUE
};

// An employee of the query listing.
struct QueryListedEmployee {
    QString empNo, empName, payGroup, department, category;
    QDate hiredDate, lastPaymentDate, terminationDate;
};

// Field numbers from here on stand for the catalogue's own employee
// columns, which the company's dictionary does not name.
inline constexpr int kCatalogueFieldBase = 10000;
// The employee columns a condition may name, numbered from
// kCatalogueFieldBase in the catalogue's order.
QList<DictionaryField> CatalogueFields();

// The codes whose meaning is fixed; none of them has condition rows.
bool IsReservedQueryCode(const QString& code);

class QueryDefinitions {
public:
    // profileUserId: the user whose profile rows are edited (Profile and
    // HideWage); ignored for Named.
    QueryDefinitions(db::Database& db, QueryEditorContext ctx, QueryTables tables = QueryTables::Named,
                     QString profileUserId = {});

    QueryTables tables() const { return tables_; }
    const QueryEditorContext& context() const { return ctx_; }
    QString rowTable() const;

    // The field dictionary in field-number order.
    QList<DictionaryField> fields() const;
    std::optional<DictionaryField> field(int no) const;

    // ---- headers -------------------------------------------------------
    // Named: the user's own exclusive queries, every shared query and every
    // query without an owner, without the fixed codes; Profile: the user's
    // header.
    QList<QueryHeader> headers() const;
    std::optional<QueryHeader> header(const QString& code) const;
    // Whether the user may change or delete the query: its creator, a
    // query administrator, anyone for a query without a creator.
    bool mayChange(const QueryHeader& h) const;
    // A new query under the code typed, owned by the user and exclusive.
    // "AD-HOC", a blank code and a code already stored are refused.
    QueryHeader createQuery(const QString& code);
    // "&Save ": the description and (its creator only) the access option;
    // the rows are rewritten with the header's owner and option.
    void saveQuery(const QString& code, const QString& description, bool exclusive);
    // "&Save As": the answer's first 8 characters upper-cased become a copy
    // of the query (header and rows, the creator kept). Returns the code.
    QString saveQueryAs(const QString& code, const QString& answer);
    // Deletes the query's rows and header; nothing for an empty or unknown
    // code.
    void deleteQuery(const QString& code);
    // Profile modes: the user's `PQUERYHD` row, added when missing.
    void ensureProfileHeader();

    // ---- condition rows ------------------------------------------------
    QList<QueryRow> rows(const QString& code) const;
    // Stores the row (a new one when its id is 0) and returns its id. A row
    // whose field number is in the dictionary takes its heading, column and
    // type from there.
    qint64 postRow(const QString& code, QueryRow row);
    void deleteRow(const QString& code, qint64 id);

    // ---- the condition -------------------------------------------------
    // The condition the query's rows stand for. A last row that keeps AND
    // or OR joins nothing and is refused.
    common::SqlFilter condition(const QString& code) const;
    // Deletes the rows with neither field number nor value, then runs the
    // user's employee select with the condition; raises QueryError with the
    // message when it does not run. False (no message) when the condition
    // is empty.
    bool testQuery(const QString& code);
    QueryActivation useQuery(const QString& code, const QString& description) const;

    // ---- value picker and listing --------------------------------------
    ValueChoices valueChoices(const QueryRow& row, ui::Prompt& prompt) const;
    // The employees the query selects, for the listing, by number or name;
    // employees outside the login year (the activity filter) left out.
    QList<QueryListedEmployee> listing(const QString& code, bool orderByName, ui::Prompt& prompt,
                                  QString* sqlText = nullptr) const;

private:
    bool rowsHave(const QString& column) const;
    QList<QStringList> visibleEmployees(bool byName, ui::Prompt& prompt) const;
    QString rowCode(const QString& code) const;
    void requireChange(const QString& code) const;

    db::Database& db_;
    QueryEditorContext ctx_;
    QueryTables tables_;
    QString profileUserId_;
};

// The "Query Listing" of the employees a query selects.
report::PreparedReport QueryListingReport(const QList<QueryListedEmployee>& employees, const QString& companyName,
                                          const QString& title, const QString& dateFormat);

} // namespace velto::employee
