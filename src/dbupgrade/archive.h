#pragma once
// Unpacking of a password-protected zip archive (the company template
// archives) into a folder, with overall and per-file progress.

#include <QString>
#include <functional>

namespace velto::dbupgrade {

struct ExtractProgress {
    // Overall percentage 0..100.
    std::function<void(int)> overall;
    // Current file (name without folder) and its percentage 0..100.
    std::function<void(const QString&, int)> file;
};

// Extracts every file of the archive into the destination folder. Raises
// velto::Error "Backup file <archive> is not exist in Drive !" when the
// archive is missing, and "OnError event:  UnZipFile \r\rZip Filename: ..."
// with the zip library's message for any other failure (wrong password,
// damaged archive, a file that cannot be written). Entries whose names
// would land outside the destination are refused as damage, and so is an
// entry whose path below the destination is or passes through a symbolic
// link (it would be written where the link points). Returns the
// number of files written.
int ExtractArchive(const QString& destination, const QString& archive, const QString& password,
                   const ExtractProgress& progress = {});

} // namespace velto::dbupgrade
