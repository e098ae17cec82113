#pragma once
// The company template archives: a template company database in a zip
// archive whose entries are protected with AES-256 under the installation's
// default database password.
#include <QString>

namespace velto::shell {

// Writes archive (replacing it) with one entry entryName holding the file.
// Raises velto::Error with the zip library's message.
void WriteTemplateArchive(const QString& archive, const QString& file, const QString& entryName,
                          const QString& password);

} // namespace velto::shell
