#include "common/report/report_paths.h"
#include "platform/error.h"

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

QString ReportOutputPathChosen(const QString& reportRoot, const QString& company, const QString& folder,
                               const QString& fileName)
{
    QString name = fileName.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        throw velto::InputError(QStringLiteral("Invalid report file name: %1").arg(fileName));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    const bool driveName = drive.match(name).hasMatch();
    if (!driveName && QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    if (reportRoot.isEmpty())
        return fileName;
    if (!QDir().mkpath(reportRoot))
        throw velto::Error(QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(reportRoot)));
    const QString dir = companyFolder(reportRoot, removeChars(company, QStringLiteral("\\*$/")), folder);
    const QString path = confinedFile(dir, driveName ? name.mid(3) : name);
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw velto::Error(QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(QFileInfo(path).path())));
    return path;
}

QString ConfinedReportFile(const QString& folder, const QString& name)
{
    return confinedFile(folder, name);
}

QString ReportCompanyFolder(const QString& root, const QString& company, const QString& folder)
{
    return companyFolder(root, company, folder);
}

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

} // namespace velto::common
