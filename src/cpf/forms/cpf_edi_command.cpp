#include "cpf/forms/cpf_edi_command.h"

#include "common/forms/TFormViewer.h"
#include "common/report/report_output.h"
#include "common/session/session.h"
#include "cpf/cpf_edi_line_file.h"
#include "cpf/cpf_return_data.h"
#include "cpf/forms/TFormCPFlineDlg.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileInfo>

namespace velto::cpf {

QString CpfEdiDefaultPath(const QString& reportFolder, const QString& tempFolder, const QString& companyName,
                          const QString& period)
{
    const QString name = QStringLiteral("CPFLINE.TXT");
    if (!reportFolder.isEmpty() && QFileInfo(reportFolder).isDir())
        return common::ReportOutputPath(reportFolder, companyName, period, name);
    const QString folder = tempFolder.isEmpty() ? QDir::tempPath() : tempFolder;
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

QString WriteCpfEdiLineFile(CpfEdiCommandContext& ctx, const QString& kind)
{
    common::Session& s = ctx.session;
    db::Database& company = s.database();
    const QDate today = ctx.today.isValid() ? ctx.today : QDate::currentDate();

    CpfReturnData data(company, ctx.prompt);
    const CpfEmployer employer = data.readEmployer({s.PeriodYear, s.MultiCompanyMode, s.SelectedCompanyCode});

    // The dialog is gone before the file is written: the progress window
    // must not take it for its parent.
    CpfSubmissionParams params;
    {
        TFormCPFlineDlg dialog(company, ctx.prompt, kind, ctx.parent);
        dialog.setOutputPath(CpfEdiDefaultPath(ctx.reportFolder, ctx.tempFolder, s.CompanyName, s.EditPeriod));
        if (CpfEdiNeedsNewAccountReminder(employer.numberOfKind(kind), today))
            ctx.prompt.info(QString::fromLatin1(CpfEdiNewAccountReminder));
        if (dialog.exec() != QDialog::Accepted)
            return {};
        params = dialog.params(s.EditPeriod, today);
    }

    CpfEdiContext c;
    c.userId = s.UserId;
    c.userRole = s.UserRole;
    c.year = s.PeriodYear;
    c.multiCompanyMode = s.MultiCompanyMode;
    c.selectedCompanyCode = s.SelectedCompanyCode;
    c.maintenanceUser = ctx.maintenanceUser;
    c.customer = s.customer;
    c.filters = s.filterContext();
    CpfEdiLineFile writer(company, std::move(c), ctx.prompt, ctx.progress);
    const CpfEdiResult result = writer.write(params);
    if (ctx.showFile)
        ctx.showFile(result.path);
    else
        common::ShowReportViewer(QString::fromLatin1(common::ReportKindCustom), result.path, ctx.parent);
    return result.path;
}

} // namespace velto::cpf
