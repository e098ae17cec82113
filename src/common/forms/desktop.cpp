#include "common/forms/desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace velto::common {

void OpenInExcel(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString BrowseForFolder(const QString& title, const QString& initialFolder, QWidget* parent)
{
    return QFileDialog::getExistingDirectory(parent, title, initialFolder, QFileDialog::ShowDirsOnly);
}

} // namespace velto::common
