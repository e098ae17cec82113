#pragma once
// The current employee query of the main window: choosing a stored query
// (or the user's ad-hoc condition) in "Query Selection", and what the
// choice makes of the session's query fields and status text.
#include "common/query_condition.h"
#include "common/sql_filter.h"

#include <QList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

struct StoredQuery {
    QString code;
    QString description;
    QString userId;   // who changed it last
};

// The stored queries (`QUERYHD`) by code.
QList<StoredQuery> StoredQueries(db::Database& company);

struct QueryChoiceContext {
    QString userId;
    bool multiCompanyMode = false;
    common::SqlFilter companySelectionFilter;
    bool hasQueryProfile = false;   // the user's query profile is not empty
    common::QueryConditionContext condition;
};

// The session's query fields after a choice.
struct QueryState {
    common::SqlFilter employeeFilter;
    std::optional<common::SqlFilter> querySelectionFilter;   // none: left as it was
    QString queryCode;
    QString queryDescription;
    QString queryTitle;
    QString statusText;   // status-bar panel 4
};

// The choice of a stored query, or nullopt when the lookup was closed
// without one (the query goes back to "ALL"). "AD-HOC" takes the user's
// stored ad-hoc condition (`ADHOC`), checked, and says so through prompt.
// A stored query whose lines cannot be written as a condition, or an
// ad-hoc condition outside the accepted form, raises QueryConditionError.
QueryState ChooseQuery(db::Database& company, const QueryChoiceContext& ctx, const std::optional<StoredQuery>& chosen,
                       ui::Prompt& prompt);

} // namespace velto::shell
