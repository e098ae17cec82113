#include "common/report/report_output.h"
#include "platform/report/output.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace velto::common {

QString PrintReportToPdfFile(const std::function<report::Document()>& producer, const QString& reportRoot,
                             const QString& company, const QString& folder, const QString& fileName)
{
    if (reportRoot.isEmpty() || !QFileInfo(reportRoot).isDir())
        return QString();
    QString name = company;
    name.remove(QLatin1Char('\\'));
    name.remove(QLatin1Char('/'));
    const QString path = ConfinedReportFile(ReportCompanyFolder(reportRoot, name, folder), fileName);
    report::savePdf(producer(), path);
    return path;
}

} // namespace velto::common
