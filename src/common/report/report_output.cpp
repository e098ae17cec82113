#include "common/report/report_output.h"
#include "platform/report/output.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace velto::common {

namespace {

QString removeChars(QString s, const QString& chars)
{
    for (QChar c : chars)
        s.remove(c);
    return s;
}

// The folder root/company/folder, created; names from data must stay inside
// the root (no "..", no separators).
QString companyFolder(const QString& root, const QString& company, const QString& folder)
{
    for (const QString& part : {company, folder})
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
            || part.contains(QLatin1Char('/')) || part.contains(QLatin1Char('\\')))
            throw velto::InputError(QStringLiteral("Invalid report folder name: %1").arg(part));
    const QString path = QDir(root).filePath(company + QLatin1Char('/') + folder);
    if (!QDir().mkpath(path))
        throw velto::Error(QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(path)));
    return path;
}

QString confinedFile(const QString& folder, QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString full = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (name.isEmpty() || !full.startsWith(QDir::cleanPath(folder) + QLatin1Char('/')))
        throw velto::InputError(QStringLiteral("Invalid report file name: %1").arg(name));
    return full;
}

QString outputPath(const QString& root, const QString& company, const QString& folder, const QString& fileName,
                   bool whole)
{
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return fileName;
    const QString dir = companyFolder(root, removeChars(company, QStringLiteral("\\*$/")), folder);
    QString name = fileName;
    if (!whole) {
        // A Windows drive prefix ("C:\") is dropped as such; a path of this
        // system keeps only its file name.
        static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
        name = drive.match(name).hasMatch() ? name.mid(3) : QFileInfo(name).fileName();
    }
    return confinedFile(dir, name);
}

} // namespace

QString ReportOutputPath(const QString& reportRoot, const QString& company, const QString& folder,
                         const QString& fileName)
{
    return outputPath(reportRoot, company, folder, fileName, false);
}

QString ReportOutputPathFull(const QString& reportRoot, const QString& company, const QString& folder,
                             const QString& fileName)
{
    return outputPath(reportRoot, company, folder, fileName, true);
}

QString PrintReportToPdfFile(const std::function<report::Document()>& producer, const QString& reportRoot,
                             const QString& company, const QString& folder, const QString& fileName)
{
    if (reportRoot.isEmpty() || !QFileInfo(reportRoot).isDir())
        return QString();
    const QString dir = companyFolder(reportRoot, removeChars(company, QStringLiteral("\\/")), folder);
    const QString path = confinedFile(dir, fileName);
    report::savePdf(producer(), path);
    return path;
}

} // namespace velto::common
