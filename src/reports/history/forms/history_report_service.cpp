#include "reports/history/forms/history_report_service.h"
#include "reports/forms/report_delivery.h"

#include "reports/customer_variants.h"
#include "reports/history/pay_history_portal.h"
#include "reports/history/pay_history_report.h"
#include "reports/history/variance_report.h"
#include "reports/history_table.h"
#include "reports/report_log.h"

#include "common/report/report_output.h"
#include "common/session/settings_file.h"
#include "platform/db/database.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace velto::reports {

QStringList PayHistoryKeys()
{
    return {QStringLiteral("Pay-History-ByEmp"), QStringLiteral("Pay-History-ByDept"),
            QStringLiteral("Pay-History-ByCostCentre"), QStringLiteral("Pay-History-ByCompany")};
}

QStringList VarianceKeys()
{
    return {QStringLiteral("VAR-BYEMP"), QStringLiteral("VAR-BYDEPT"), QStringLiteral("VAR-BYCO"),
            QStringLiteral("VAR-BYEMPBASIC"), QStringLiteral("VAR-BYALLW")};
}

QString HistoryStoppedMessage()
{
    return QStringLiteral("The report was stopped before it was complete: nothing was printed or filed.");
}

QString PublishedMessage(int stored, int employees)
{
    return QStringLiteral("E.Pay History published: %1 of %2 employee(s).").arg(stored).arg(employees);
}

namespace {

// Runs a report body, logging a failed statement to the user's own log.
template <class F> void logged(const ReportRunContext& ctx, F body)
{
    try {
        body();
    } catch (const db::DbError& e) {
        LogFailedSql(ctx.session, e.driverMessage(), e.sql());
        throw;
    }
}

// The customer statement's logo: the program folder's LOGO/<company
// name>.JPG, when there is one. The name only names a file in that folder.
QByteArray companyLogo(const ReportSession& s)
{
    if (!Variants::from(s.customer).annualIncomeStatement) return QByteArray();
    QString name = s.period.companyName.trimmed();
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) c = QLatin1Char('_');
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return QByteArray();
    QFile f(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("LOGO/") + name + QStringLiteral(".JPG")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeDocument(const report::PreparedReport& prepared, PortalDocumentKind kind, const QString& path)
{
    const report::Document doc = report::layout(prepared);
    if (kind == PortalDocumentKind::Pdf) report::savePdf(doc, path);
    else report::exportTo(doc, path, report::ExportFormat::Html);
}

} // namespace

void RunPayHistory(const ReportParams& given, ReportRunContext& ctx)
{
    logged(ctx, [&] {
        ReportParams params = given;
        // "Generate E.Pay History Report?" publishes instead of printing:
        // the documents are each employee's twelve-month history, whatever
        // print-by and format the form shows.
        const bool publish = params.costBreakVisible && params.newPageCostCentre;
        if (publish) {
            params.reportKey = QStringLiteral("Pay-History-ByEmp");
            params.printBy = 0;
            params.formatIndex = 1;
        }
        // The portal is reached before any work, so that an unreachable
        // one stops the run with its message.
        std::unique_ptr<db::Database> portal;
        if (publish) portal = OpenPortalDatabase(ctx.db, ctx.session);
        const HistoryResult prepared = PrepareHistoryTable(ctx.db, params, ctx.session, ctx.progress);
        if (prepared.cancelled) {
            ctx.prompt.info(HistoryStoppedMessage());
            return;
        }
        if (publish) {
            const PortalPublishResult r =
                PublishEPayHistory(ctx.db, portal.get(), params, ctx.session, ctx.progress, writeDocument,
                                   common::settings().tempFolder, companyLogo(ctx.session));
            ctx.prompt.info(PublishedMessage(r.stored, r.employees));
            return;
        }
        PayHistoryOptions options;
        options.logo = companyLogo(ctx.session);
        const report::Document doc = report::layout(PreparePayHistory(ctx.db, params, ctx.session, options));
        DeliverReport(params, ctx, doc, PayHistoryCopyName(params, ctx.session));
    });
}

void RunVarianceReport(const ReportParams& params, ReportRunContext& ctx)
{
    logged(ctx, [&] {
        const HistoryResult prepared = PrepareHistoryTable(ctx.db, params, ctx.session, ctx.progress);
        if (prepared.cancelled) {
            ctx.prompt.info(HistoryStoppedMessage());
            return;
        }
        const bool basic = params.reportKey == QLatin1String("VAR-BYEMPBASIC");
        const report::Document doc = report::layout(basic ? PrepareBasicVariance(ctx.db, params, ctx.session)
                                                          : PreparePaymentVariance(ctx.db, params, ctx.session));
        // The variance reports keep no copy in the report folder.
        DeliverReport(params, ctx, doc, QString());
    });
}

void AddHistoryReports(ReportRegistry& registry)
{
    registry.add(PayHistoryKeys(), RunPayHistory);
    registry.add(VarianceKeys(), RunVarianceReport);
}

} // namespace velto::reports
