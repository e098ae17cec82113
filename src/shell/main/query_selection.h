#pragma once
// The current employee query of the main window: choosing a stored query
// (or the user's ad-hoc condition) in "Query Selection", and what the
// choice makes of the session's query fields and status text.
#include "common/sql/query_condition.h"
#include "common/sql/sql_filter.h"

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

// After the ad-hoc selection form applied a selection (its EmployeeFilter
// is the selection followed by the company selection): the query fields
// and the status text.
struct AdhocOutcome {
    common::SqlFilter employeeFilter;
    common::SqlFilter querySelectionFilter;
    common::SqlFilter companySelectionFilter;
    QString queryDescription;   // the filter as text
    QString statusText;         // "Query : ADHOC"
};
// overrideCompany: the customer setting CUSTOMID1 "OVERRIDECO", under which
// an ad-hoc selection replaces the company selection.
AdhocOutcome AdhocQueryApplied(const common::SqlFilter& employeeFilter, const common::SqlFilter& companySelectionFilter,
                               bool multiCompanyMode, bool overrideCompany);

// The forms of the report-writer subsystem that the query menu and the
// report-writer menu open, by the names they register in the command
// table; the ad-hoc selection form reports an applied selection by setting
// the argument "tag" to 99.
namespace QueryForms {
inline constexpr const char* AdhocSelection = "TFormACQuery";
inline constexpr const char* QueryGenerator = "TFormQuery";
inline constexpr const char* ReportGenerator = "Treportform";
inline constexpr const char* CustomReport = "TFormPrnRpt";
}

} // namespace velto::shell
