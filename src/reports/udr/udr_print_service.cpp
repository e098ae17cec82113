/*
 * Backs the print dialog: it lists reports and queries, fills in missing settings and turns the
 * dialog's choices into a run. Go loads the definition afresh from the database, checks the
 * choices against it, stores them in the report's header, resolves the query code into a filter
 * and hands the result to RunUserDefinedReport. No report state is kept between calls, so Go does
 * not depend on an earlier ShowReportSettings.
 */
#include "reports/udr/udr_print_service.h"

#include "common/sql/query_condition.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QDir>

namespace velto::reports::udr {

namespace {
QString S(const char* s) { return QString::fromLatin1(s); }
} // namespace

// db, prompt and progress are held by reference and must outlive the service.
UdrPrintService::UdrPrintService(db::Database& db, PrintContext ctx, ui::Prompt& prompt, ui::Progress& progress)
    : db_(db), ctx_(std::move(ctx)), prompt_(prompt), progress_(progress)
{
}

QList<ReportHeader> UdrPrintService::reports() const
{
    return ListReports(db_);
}

QList<QueryChoice> UdrPrintService::queries() const
{
    QList<QueryChoice> out;
    if (!db_.tableExists(S("QUERYHD"))) return out;
    db::Query q(db_, S("SELECT CODE, DESCRIPTION FROM QUERYHD ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next()) out.append({q.text(S("CODE")).trimmed(), q.text(S("DESCRIPTION"))});
    return out;
}

std::optional<ReportHeader> UdrPrintService::ShowReportSettings(const QString& code)
{
    std::optional<ReportHeader> h = LoadReportHeader(db_, code);
    if (!h) return h;
    // The header is written back only if a zero was replaced: sort 0 with size 12 is saved as 1
    // and 12.
    if (h->sortRep == 0 || h->fontSize == 0) {
        if (h->sortRep == 0) h->sortRep = 1;
        if (h->fontSize == 0) h->fontSize = 10;
        SaveReportHeader(db_, *h);
    }
    return h;
}

QList<ReportColumn> UdrPrintService::columns(const QString& code) const
{
    return LoadReportColumns(db_, code);
}

QString UdrPrintService::HeadingOf(const QList<ReportColumn>& columns, const QString& field2)
{
    const QString name = field2.trimmed();
    // A blank name stops here, so it cannot match a column whose own field2 is empty.
    if (name.isEmpty()) return QString();
    for (const ReportColumn& c : columns)
        if (c.field2.compare(name, Qt::CaseInsensitive) == 0) return c.heading;
    return QString();
}

common::SqlFilter UdrPrintService::QueryFilter(const QString& queryCode) const
{
    const QString code = queryCode.trimmed();
    // The match is case-sensitive after trimming: " ALL " means no filter, while "all" is looked
    // up as a stored query.
    if (code == QLatin1String("AD-HOC")) return ctx_.adHocFilter;
    if (code.isEmpty() || code == QLatin1String("ALL")) return {};
    common::QueryConditionContext qc;
    qc.period = ctx_.session.period.editPeriod;
    return common::BuildUserQueryFilter(db_, S("QUERY"), code, S("F"), qc);
}

std::optional<UdrRunResult> UdrPrintService::Go(const PrintChoices& choices)
{
    const QString code = choices.options.reportCode.trimmed();
    if (code.isEmpty()) return std::nullopt;
    const QList<ReportColumn> cols = LoadReportColumns(db_, code);
    std::optional<ReportHeader> header = LoadReportHeader(db_, code);
    if (!header) throw InputError(S("Invalid Report Selected !"));
    const auto isColumn = [&](const QString& name) {
        for (const ReportColumn& c : cols)
            if (c.field2.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    if (!choices.firstSortColumn.trimmed().isEmpty() && !isColumn(choices.firstSortColumn))
        throw InputError(S("Invalid first column sort !"));
    if (!choices.secondSortColumn.trimmed().isEmpty() && !isColumn(choices.secondSortColumn))
        throw InputError(S("Invalid second column sort !"));
    // The same 1 to 15 range that BuildWorkTableLayout demands; checking it here keeps a bad key
    // out of the stored header.
    if (choices.options.sortKey < 1 || choices.options.sortKey > 15) throw InputError(S("Sort report by cannot be blank !"));

    // The definition is checked before anything of it is kept or run: a
    // refused definition leaves the stored header as it was.
    header->sortRep = choices.options.sortKey;
    header->column1 = choices.firstSortColumn.trimmed();
    header->column2 = choices.secondSortColumn.trimmed();
    header->fontSize = choices.fontSize;
    CheckReportDefinition(*header, cols);
    SaveReportHeader(db_, *header);

    UdrRunOptions o = choices.options;
    // The run gets the code as the header holds it instead of the text typed.
    o.reportCode = header->code;
    if (!o.outputDir.trimmed().isEmpty()) QDir().mkpath(o.outputDir);
    CheckReportReadRights(db_, cols, ctx_.session.user.userId, ctx_.maintenanceUserId);
    o.queryFilter = QueryFilter(o.queryCode);
    // The preparer is owned here and lent to the run as a raw pointer, so it must live until the
    // run returns; it is null when the context has no factory.
    const std::unique_ptr<HrDataPreparer> hr = ctx_.makeHr ? ctx_.makeHr(db_, prompt_, progress_) : nullptr;
    return RunUserDefinedReport(db_, ctx_.session, o, prompt_, progress_, hr.get());
}

} // namespace velto::reports::udr
