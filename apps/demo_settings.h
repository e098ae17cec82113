#pragma once
// The settings file of a demo installation.

#include <QString>

namespace velto::app {

// Writes <folder>/VELTO.ini for a demo installation: the data folder
// <folder>/data/ (made when missing) and new random installation secrets.
// The file is readable by its owner only from its first byte, and a file
// or link already under its name is replaced, never written through.
// Raises velto::Error when it cannot be written.
void WriteDemoSettings(const QString& folder);

} // namespace velto::app
