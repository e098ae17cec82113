/*
 * Turns the user's choice of employee query into the filters and texts that the session shows and
 * applies. StoredQueries supplies the list; ChooseQuery builds the state for one entry of it, or
 * for none; AdhocQueryApplied does the same after an ad-hoc selection. None of them touches the
 * session: the caller stores the returned fields.
 */
#include "shell/main/query_selection.h"

#include "common/sql/adhoc_condition.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"
#include "shell/modules/module_host.h"

namespace velto::shell {

QList<StoredQuery> StoredQueries(db::Database& company)
{
    QList<StoredQuery> out;
    db::Query q(company, QStringLiteral("select * from QUERYHD ORDER BY CODE "));
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESCRIPTION")), q.text(QStringLiteral("USERID"))});
    return out;
}

QueryState ChooseQuery(db::Database& company, const QueryChoiceContext& ctx, const std::optional<StoredQuery>& chosen,
                       ui::Prompt& prompt)
{
    QueryState st;
    if (!chosen) {
        // Without a choice, employeeFilter stays empty and querySelectionFilter stays unset.
        st.queryCode = st.queryDescription = st.queryTitle = QStringLiteral("ALL");
        st.statusText = QStringLiteral("Query : ALL");
        return st;
    }
    const QString code = chosen->code;
    common::SqlFilter selection;
    if (code != QLatin1String("AD-HOC")) {
        selection = common::BuildUserQueryFilter(company, QStringLiteral("QUERY"), code, QStringLiteral("F"), ctx.condition);
    } else {
        const QString typed = db::Query::scalar(company, QStringLiteral("SELECT MEMO FROM ADHOC WHERE USERID=:USERID"),
                                                {{QStringLiteral("USERID"), ctx.userId}})
                                  .asString();
        selection = common::AdhocConditionFilter(company, typed);
        prompt.info(QStringLiteral("AD-HOC Query is selected.\n\r [") + typed + QStringLiteral("]"));
    }
    // The bare selection is kept apart, so the company condition ends up only in employeeFilter.
    st.querySelectionFilter = selection;
    st.employeeFilter = selection;
    if (ctx.multiCompanyMode)
        st.employeeFilter.append(ctx.companySelectionFilter);
    st.queryCode = code;
    st.statusText = QStringLiteral("Query : ") + code + (ctx.hasQueryProfile ? QStringLiteral(" (AR)") : QString());
    st.queryDescription = code;
    st.queryTitle = chosen->description;
    return st;
}

AdhocOutcome AdhocQueryApplied(const common::SqlFilter& employeeFilter, const common::SqlFilter& companySelectionFilter,
                               bool multiCompanyMode, bool overrideCompany)
{
    AdhocOutcome o;
    o.querySelectionFilter = employeeFilter;
    o.employeeFilter = employeeFilter;
    o.companySelectionFilter = companySelectionFilter;
    if (multiCompanyMode) {
        o.employeeFilter = companySelectionFilter;
        o.employeeFilter.append(o.querySelectionFilter);
    }
    // This runs after the multi-company step and undoes its combination, leaving the selection
    // alone.
    if (overrideCompany) {
        o.employeeFilter = o.querySelectionFilter;
        o.companySelectionFilter.clear();
    }
    // Taken last, so that the text describes the filter finally in force, with parameter values
    // written in.
    o.queryDescription = FilterAsLiteralSql(o.employeeFilter);
    o.statusText = QStringLiteral("Query : ADHOC");
    return o;
}

} // namespace velto::shell
