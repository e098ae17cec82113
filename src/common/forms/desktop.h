#pragma once
// Calls into the desktop: the program associated with a file, the folder
// choice dialog.

#include <QString>

class QWidget;

namespace velto::common {

// Opens the file in the spreadsheet program the desktop associates with it;
// the result is not examined.
void OpenInExcel(const QString& path);

// The folder-choice dialog centred on the screen with the initial folder
// preselected; the chosen folder, or empty when cancelled.
QString BrowseForFolder(const QString& title, const QString& initialFolder, QWidget* parent = nullptr);

} // namespace velto::common
