#include "reports/forms/report_delivery.h"

#include "common/report/report_output.h"
#include "platform/report/output.h"

namespace velto::reports {

void DeliverReport(const ReportParams& params, ReportRunContext& ctx, const report::Document& doc, const QString& copyName)
{
    switch (params.output) {
    case ReportOutput::Print: report::print(doc, params.printerName); break;
    case ReportOutput::Pdf: report::savePdf(doc, params.pdfPath); break;
    case ReportOutput::Preview:
        if (!report::show(doc, ctx.viewer, ctx.parent) || copyName.isEmpty())
            return;
        common::PrintReportToPdfFile([&doc] { return doc; }, ctx.session.reportRoot, ctx.session.period.companyCode,
                                     params.loginPeriod.isEmpty() ? ctx.session.period.editPeriod : params.loginPeriod,
                                     copyName.trimmed() + QStringLiteral(".pdf"));
        break;
    }
}

} // namespace velto::reports
