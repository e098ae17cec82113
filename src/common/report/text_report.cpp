#include "common/report/text_report.h"

#include "platform/error.h"

#include <QFile>

namespace velto::common {

TextReport LoadTextReport(const QString& kind, const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Unable to open ") + filePath + QStringLiteral(" : ") + file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Unable to read ") + filePath + QStringLiteral(" : ") + file.errorString());
    TextReport r{kind, filePath, {}};
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.isEmpty())
        return r;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        r.lines.append(QString::fromLatin1(line));
    }
    return r;
}

bool ReportKindPrints(const QString& kind)
{
    return kind != QLatin1String(ReportKindCustom);
}

QList<QStringList> BankDiskPages(const QStringList& lines, int linesPerPage)
{
    const QStringList pageStart = {QString(), QString(), QString()};
    QList<QStringList> pages;
    QStringList page = pageStart;
    int counter = 3;
    for (const QString& l : lines) {
        page.append(l);
        ++counter;
        if (counter > linesPerPage - 10) {
            pages.append(page);
            page = pageStart;
            counter = 1;
        }
    }
    if (page.size() > pageStart.size() || pages.isEmpty())
        pages.append(page);
    return pages;
}

} // namespace velto::common
