#pragma once
// Where copies of bank files, CPF files and reports go: per company and
// period under the report root (the settings' report folder), with the
// names that data, settings and users give kept inside their folders.

#include <QString>

namespace velto::common {

// root/<company without \ * $ />/<folder>/<file name without its drive
// prefix ("C:\") or folder>; the folders are created. The file name as given
// when the root does not exist.
QString ReportOutputPath(const QString& reportRoot, const QString& company, const QString& folder,
                         const QString& fileName);
// As ReportOutputPath with the whole file name.
QString ReportOutputPathFull(const QString& reportRoot, const QString& company, const QString& folder,
                             const QString& fileName);
// A file name someone chose (typed, a setting, a format's default) made
// safe: a name on a drive of the original platform ("A:\DBS.TXT",
// "C:\BANK\X.DAT") or a relative one goes inside root/<company without
// \ * $ />/<folder> with the folders it names (created); a path of this
// system lands where it points. A name that climbs with "..", a company or
// folder that is no folder name, or a name of no file is refused
// (InputError). Without a root only the ".." check applies.
QString ReportOutputPathChosen(const QString& reportRoot, const QString& company, const QString& folder,
                               const QString& fileName);
// name inside folder (its folders kept), or InputError when it would leave it.
QString ConfinedReportFile(const QString& folder, const QString& name);
// root/company/folder, created; a company or folder that is no folder
// name (empty, ".", "..", a separator) is refused (InputError).
QString ReportCompanyFolder(const QString& root, const QString& company, const QString& folder);

} // namespace velto::common
